// The script engine inside the program: its one environment and the registration of every
// script function.
//
// The engine calls the program's user-function hook while it initialises. The hook runs
// ScriptFunctionRegistrar, which the application points at its own registration; until it does,
// RegisterApplicationScriptFunctions registers the script host's own functions.
#ifndef MORVA_SCRIPTHOST_SCRIPTENGINE_H
#define MORVA_SCRIPTHOST_SCRIPTENGINE_H

#include "foundation/qzObject.h"

// Creates and initialises the engine once (later calls do nothing); TRUE when it runs.
Bool StartScriptEngine();
// The engine's environment; null before StartScriptEngine.
void* ScriptEnvironment();

// The engine's user-function hook: every script function of the program is registered here.
extern void (*ScriptFunctionRegistrar)();
// The registration the hook runs by default: the script host's functions ("return-result",
// "object-add-callback", "window-add-callback", "object-remove-callback",
// "window-remove-callback").
void RegisterApplicationScriptFunctions();
void RegisterHostScriptFunctions();

// An integer argument of a script function read as a 32-bit id: an argument outside the 32-bit
// range names no object and gives 0.
long ScriptIdArgument(void* environment, int position);

#endif
