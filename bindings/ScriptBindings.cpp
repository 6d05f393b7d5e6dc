#include "bindings/ScriptBindings.h"

#include "bindings/ScriptRouting.h"

void InstallScriptBindings()
{
    InstallScriptObjectDeleter();
}
