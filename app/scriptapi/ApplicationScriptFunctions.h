// The registration of every script function of the program, which the engine runs once while it
// starts: the script host's and the bindings' families first, then the application's families,
// then the application's own names, and last, while the compatibility names are on, their older
// names.
#ifndef MORVA_APP_SCRIPTAPI_APPLICATIONSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_APPLICATIONSCRIPTFUNCTIONS_H

// The application's families that register their current and older names themselves, in the
// order the engine receives them. Each family installs its registrar here at start-up, before
// the engine starts; a null entry is skipped.
struct ApplicationScriptFamilies {
    void (*hypertext)();     // hypertext cards
    void (*diagramCards)();  // diagram cards and their palettes
    void (*images)();        // diagram, node and arc images, container regions
    void (*objects)();       // diagram objects and node objects
    void (*definitions)();   // definition queries
    void (*media)();         // media cards
};
extern ApplicationScriptFamilies applicationScriptFamilies;

// The engine's user-function hook: RegisterGuiScriptFunctions, the families above, the own
// names of cards, items and links and the application, then their older names when
// CompatibilityNames is on.
void RegisterApplicationScriptFunctions();

// Points the engine's registration hook and the script server's connection maker here; the
// program calls it before the application starts.
void InstallApplicationScripting();

#endif
