// The "window-" script functions, which act on every window a script can name (frames, dialog
// boxes, panels, canvases, text windows, toolbars, items, menus), and the registration of the
// whole window family.
//
// Only windows a script made can be deleted by one: "window-delete" refuses the program's own
// (its main frame, card frames), which scripts close with "window-close" instead. Child windows
// and parents that no script can name are passed over by "window-get-next-child" and give 0 from
// "window-get-parent".
#ifndef MORVA_BINDINGS_WINDOWSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_WINDOWSCRIPTFUNCTIONS_H

class qzWindow;

// The window of the id, or null after "Error in <function>: could not find window <id>.\n".
qzWindow* FindScriptWindow(long id, const char* function);

// Registers, in order, the canvas, dialog box, frame, panel and text window functions, the
// callback functions ("object-add-callback" and its kin) and the "window-" functions.
void RegisterWindowScriptFunctions();

#endif
