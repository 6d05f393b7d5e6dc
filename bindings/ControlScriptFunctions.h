// Script functions on the simple panel items: buttons, check boxes, messages, single- and
// multi-line text items, group boxes, sliders and gauges. Their creators make the routing items
// of ItemScriptFunctions.h on a script panel or dialog box.
#ifndef MORVA_BINDINGS_CONTROLSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_CONTROLSCRIPTFUNCTIONS_H

// Registered by RegisterItemScriptFunctions.
void RegisterControlScriptFunctions();

#endif
