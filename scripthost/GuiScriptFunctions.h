// The registration of every family of script functions, in the order the engine receives them.
//
// The families of the class-library bindings live in libraries above the script host; each
// installs its registrar in guiScriptFamilies at start-up, before the engine starts. Until a
// family is installed its entry registers nothing, except the window family, whose default
// registers the callback functions ("object-add-callback", "window-add-callback",
// "object-remove-callback", "window-remove-callback").
#ifndef MORVA_SCRIPTHOST_GUISCRIPTFUNCTIONS_H
#define MORVA_SCRIPTHOST_GUISCRIPTFUNCTIONS_H

struct GuiScriptFamilies {
    void (*gdi)();       // GDI objects: pens, brushes, fonts, bitmaps, colours
    void (*dde)();
    void (*dc)();        // device contexts
    void (*items)();     // panel items and menus
    void (*windows)();
    void (*toolbar)();
    void (*database)();
    void (*grid)();
    void (*html)();      // the HTML viewer
    void (*kqml)();
    void (*date)();
};
extern GuiScriptFamilies guiScriptFamilies;

// GDI objects, DDE, device contexts, panel items and menus, windows, toolbars, the script
// host's general functions (RegisterGeneralScriptFunctions, then RegisterGeneralScriptFunctions2),
// databases, grid, HTML viewer, KQML, dates. A null entry is skipped.
void RegisterGuiScriptFunctions();

#endif
