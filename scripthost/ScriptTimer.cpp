#include "scripthost/ScriptTimer.h"

#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptObjectTable.h"

ScriptTimer::ScriptTimer()
{
    AddScriptCreatedObject(this, QZ_CLASSINFO(qzTimer));
}

ScriptTimer::~ScriptTimer()
{
    // Stopped first: a tick must not reach a callback while the timer is half gone.
    Stop();
    RaiseScriptObjectDeletion(this);
}

void ScriptTimer::Notify()
{
    ScriptEventArgs args;
    Bool handled = FALSE;
    RouteScriptEvent(this, "Notify", args, &handled);
}
