#include "app/cards/ScriptHostLink.h"

#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEvaluation.h"

void StartApplicationScriptHost()
{
    RegisterEventInvokers();
    AddScriptYield();
}

void StopApplicationScriptHost()
{
    HaltScriptEngine();
}

void CloseDevelopmentWindow() {}
