/*
 * Keeps the program's one script environment, starts it at once or on first use, and registers
 * script functions in it. Creating the environment calls back into EnvUserFunctions, which runs
 * the registrar; its DefineScriptFunction calls find the unfinished environment through the same
 * shared pointer.
 */
#include "scripthost/ScriptEngine.h"

#include <stdint.h>

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptStackGuard.h"
#include "scripthost/GuiScriptFunctions.h"

#include <cstring>
#include <vector>

namespace {

void* scriptEnvironment = nullptr;
// Set by StartScriptEngineOnFirstUse until the engine starts: then called with it once.
Bool startOnFirstUse = FALSE;
void (*whenStarted)(void* environment) = nullptr;

// Built on first use, so it is ready whenever the first definition arrives.
std::vector<const char*>& ReplacedNames()
{
    static std::vector<const char*> names;
    return names;
}

}  // namespace

void (*ScriptFunctionRegistrar)() = RegisterGuiScriptFunctions;

// The engine's fixed-name hooks, called one after the other while an environment initialises.
// The functions are registered into the environment being made, found through the current
// environment.
extern "C" void UserFunctions(void)
{
}

extern "C" void EnvUserFunctions(void* environment)
{
    void* previous = scriptEnvironment;
    // Set before the registrar runs: DefineScriptFunction would otherwise find no environment, or
    // an older one. On a first start there is nothing to restore, and the pointer stays on the new
    // environment.
    scriptEnvironment = environment;
    if (ScriptFunctionRegistrar)
        ScriptFunctionRegistrar();
    if (previous)
        scriptEnvironment = previous;
}

Bool StartScriptEngine()
{
    if (!scriptEnvironment) {
        scriptEnvironment = CreateEnvironment();
        InstallScriptStackGuard(scriptEnvironment);
        void (*started)(void*) = whenStarted;
        startOnFirstUse = FALSE;
        // The waiting start is cleared before the function is called, so it runs once even if it
        // asks for the environment again.
        whenStarted = nullptr;
        if (scriptEnvironment && started)
            started(scriptEnvironment);
    }
    return scriptEnvironment != nullptr;
}

void StartScriptEngineOnFirstUse(void (*started)(void* environment))
{
    if (scriptEnvironment) {
        if (started)
            started(scriptEnvironment);
        return;
    }
    startOnFirstUse = started != nullptr;
    whenStarted = started;
}

void* ScriptEnvironment()
{
    if (!scriptEnvironment && startOnFirstUse)
        StartScriptEngine();
    return scriptEnvironment;
}

void* StartedScriptEnvironment()
{
    return scriptEnvironment;
}

Bool DefineScriptFunction(const char* name, int returnType, int (*function)(void*), const char* functionName,
                          const char* restrictions)
{
    void* env = ScriptEnvironment();
    if (!env || !name)
        return FALSE;
    // Looked up before the definition, since afterwards the name would always be found.
    if (FindFunction(env, name)) {
        std::vector<const char*>& names = ReplacedNames();
        Bool known = FALSE;
        for (const char* seen : names)
            known = known || strcmp(seen, name) == 0;
        // Names are the callers' literals, which live as long as the program.
        if (!known)
            names.push_back(name);
    }
    return EnvDefineFunction2(env, name, returnType, function, functionName, restrictions) != 0;
}

void DefineScriptFunctions(const ScriptFunctionEntry* entries, int count)
{
    for (int i = 0; i < count; i++)
        DefineScriptFunction(entries[i].name, entries[i].returnType, entries[i].function, entries[i].functionName);
}

const char* const* ReplacedScriptFunctions(int* count)
{
    *count = (int)ReplacedNames().size();
    return ReplacedNames().data();
}

// The range is checked before the value is narrowed: 4294967297 gives 0, where keeping only its
// low 32 bits would give 1 and name another object.
long ScriptIdArgument(void* environment, int position)
{
    long long value = EnvRtnLong(environment, position);
    return value < INT32_MIN || value > INT32_MAX ? 0 : (long)value;
}
