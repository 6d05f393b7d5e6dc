// The script engine inside the program: its one environment and the registration of every
// script function.
//
// The engine calls the program's user-function hook while it initialises. The hook runs
// ScriptFunctionRegistrar, which the application points at its own registration (which calls
// RegisterGuiScriptFunctions first); until it does, RegisterGuiScriptFunctions registers every
// family of script functions the program has.
#ifndef MORVA_SCRIPTHOST_SCRIPTENGINE_H
#define MORVA_SCRIPTHOST_SCRIPTENGINE_H

#include "foundation/qzObject.h"

// Creates and initialises the engine once (later calls do nothing); TRUE when it runs.
Bool StartScriptEngine();
// Leaves the start to the first ScriptEnvironment call (a program that runs no script never pays
// for the engine), and calls started with the new environment then; at once when the engine runs
// already. A null started cancels a start still waiting.
void StartScriptEngineOnFirstUse(void (*started)(void* environment));
// The engine's environment, started now if its start waits for the first use; null before
// StartScriptEngine otherwise.
void* ScriptEnvironment();
// The environment if the engine has started, else null: for work that has nothing to do in an
// engine that never ran (clearing its garbage, halting it).
void* StartedScriptEnvironment();

// The engine's user-function hook: every script function of the program is registered here.
// By default RegisterGuiScriptFunctions (GuiScriptFunctions.h).
extern void (*ScriptFunctionRegistrar)();

// Registers a script function in the engine being initialised (EnvDefineFunction2). A name the
// engine has already is replaced: the engine finds the later definition. Answers FALSE when the
// engine refuses the definition.
Bool DefineScriptFunction(const char* name, int returnType, int (*function)(void*), const char* functionName,
                          const char* restrictions = nullptr);
// One row of a family's table of script functions: its script name, return type letter,
// wrapper and the wrapper's name. SCRIPT_FUNCTION("now", 's', clipsNow) makes one.
struct ScriptFunctionEntry {
    const char* name;
    int returnType;
    int (*function)(void*);
    const char* functionName;
};
// The engine calls each wrapper through the pointer type of its return type letter.
#define SCRIPT_FUNCTION(name, type, function) {name, type, (int (*)(void*))(void (*)())function, #function}
// DefineScriptFunction of each row, in order.
void DefineScriptFunctions(const ScriptFunctionEntry* entries, int count);
template <int count> void DefineScriptFunctions(const ScriptFunctionEntry (&entries)[count])
{
    DefineScriptFunctions(entries, count);
}

// The names DefineScriptFunction replaced, each once, in the order met.
const char* const* ReplacedScriptFunctions(int* count);

// An integer argument of a script function read as a 32-bit id: an argument outside the 32-bit
// range names no object and gives 0.
long ScriptIdArgument(void* environment, int position);

#endif
