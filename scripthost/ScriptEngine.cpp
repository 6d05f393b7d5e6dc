#include "scripthost/ScriptEngine.h"

#include <stdint.h>

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEvaluation.h"

namespace {

void* scriptEnvironment = nullptr;

}  // namespace

void (*ScriptFunctionRegistrar)() = RegisterApplicationScriptFunctions;

// The engine's fixed-name hooks, called one after the other while an environment initialises.
// The functions are registered into the environment being made, found through the current
// environment.
extern "C" void UserFunctions(void)
{
}

extern "C" void EnvUserFunctions(void* environment)
{
    void* previous = scriptEnvironment;
    scriptEnvironment = environment;
    if (ScriptFunctionRegistrar)
        ScriptFunctionRegistrar();
    if (previous)
        scriptEnvironment = previous;
}

Bool StartScriptEngine()
{
    if (!scriptEnvironment)
        scriptEnvironment = CreateEnvironment();
    return scriptEnvironment != nullptr;
}

void* ScriptEnvironment()
{
    return scriptEnvironment;
}

void RegisterApplicationScriptFunctions()
{
    RegisterHostScriptFunctions();
}

void RegisterHostScriptFunctions()
{
    RegisterResultScriptFunctions();
    RegisterCallbackScriptFunctions();
}

long ScriptIdArgument(void* environment, int position)
{
    long long value = EnvRtnLong(environment, position);
    return value < INT32_MIN || value > INT32_MAX ? 0 : (long)value;
}
