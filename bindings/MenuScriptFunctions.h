// Menus and menu bars made for scripts.
//
// A script menu shown as a popup reports its commands to its "OnCommand" script callback (the
// command event is the current one for the call); the items of a frame's menu bar go to the
// frame's "OnMenuCommand". A menu appended to a menu or a bar, and a bar given to a frame, belong
// to their new owner from then on: scripts still name them but cannot delete them.
#ifndef MORVA_BINDINGS_MENUSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_MENUSCRIPTFUNCTIONS_H

#include "windows/qzMenu.h"

class ScriptMenu : public qzMenu
{
public:
    explicit ScriptMenu(const char* title = nullptr, qzFunction callback = nullptr);
    ~ScriptMenu() override;
};

class ScriptMenuBar : public qzMenuBar
{
public:
    ScriptMenuBar();
    ~ScriptMenuBar() override;
};

// The callback function of a menu with a script callback: hands the command to the menu's
// "OnCommand" invoker.
void MenuCommandCallback(qzWindow& menu, qzCommandEvent& event);

// Registered by RegisterItemScriptFunctions, after the panel items.
void RegisterMenuScriptFunctions();

// The second form of "menu-append", which no script name reaches: menu id, item id, label, then
// optionally the help text and the checkable flag; appends a plain item. 1, or 0 (after "Error in
// menu-append: could not find menu " for a menu not found).
long clipsMenuAppendItem(void* env);

#endif
