// Finding windows of the running program by the text of their label or by their name, and a
// menu command's id by the texts of its menu and item. Scripts and the application reach windows
// and commands with them that they did not make themselves. Nothing here keeps state.
#ifndef MORVA_WINDOWS_QZWINDOWLOOKUP_H
#define MORVA_WINDOWS_QZWINDOWLOOKUP_H

class qzWindow;
class qzFrame;

// The first window, depth first and parents before their children, whose label contains the
// text regardless of letter case; within the given window's tree, or else within the trees of
// the top-level windows in list order. Null when none matches.
qzWindow* qzFindWindowByLabel(const char* label, qzWindow* parent = nullptr);
// The same with the window's name. Without a window, a name that no tree holds is looked for
// among the labels.
qzWindow* qzFindWindowByName(const char* name, qzWindow* parent = nullptr);
// The command id of the item in the frame's menu bar; -1 without a bar or a match.
int qzFindMenuItemId(qzFrame* frame, const char* menuTitle, const char* itemLabel);

#endif
