// Every class record of the script host. CMake compiles this table into each program that links the
// library, so that all of its classes are linked and can be made by name (QZ_CLASS_TABLE, qzObject.h).
// The script timer has no record of its own: scripts see it as the library's qzTimer.
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptObjectTable.h"

QZ_CLASS_TABLE(ScriptHost) = {
    QZ_CLASSINFO(ScriptCallbackList),
    QZ_CLASSINFO(ScriptObjectEntry),
};
