#include "bindings/ScriptArguments.h"

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

qzObject* FindScriptObjectOrReport(long id, const qzClassRecord* classRecord, const char* function, const char* kind)
{
    qzObject* object = FindScriptObjectOfClass(id, classRecord);
    if (!object)
        scriptErrorStream << "Error in " << function << ": could not find " << kind << " " << id << ".\n";
    return object;
}

int ScriptArgumentType(void* env, int position)
{
    DATA_OBJECT value;
    EnvRtnUnknown(env, position, &value);
    return GetType(value);
}

Bool ScriptArgumentIsText(void* env, int position)
{
    int type = ScriptArgumentType(env, position);
    return type == SYMBOL || type == STRING;
}

long OptionalLongArgument(void* env, int position, long fallback)
{
    return EnvRtnArgCount(env) >= position ? (long)EnvRtnLong(env, position) : fallback;
}

const char* OptionalTextArgument(void* env, int position, const char* fallback)
{
    if (EnvRtnArgCount(env) < position)
        return fallback;
    const char* text = EnvRtnLexeme(env, position);
    return text ? text : fallback;
}

ScriptWindowPlacement WindowPlacementArguments(void* env, const char* defaultName)
{
    ScriptWindowPlacement placement;
    placement.x = (int)OptionalLongArgument(env, 2, -1);
    placement.y = (int)OptionalLongArgument(env, 3, -1);
    placement.width = (int)OptionalLongArgument(env, 4, -1);
    placement.height = (int)OptionalLongArgument(env, 5, -1);
    qzString styleText = OptionalTextArgument(env, 6, "");
    placement.name = OptionalTextArgument(env, 7, defaultName);
    placement.style = ParseStyleFlags(styleText.Chars());
    return placement;
}

Bool ParentWindowArgument(void* env, const qzClassRecord* classRecord, const char* function, qzObject** parent)
{
    long id = ScriptIdArgument(env, 1);
    *parent = id ? FindScriptObjectOfClass(id, classRecord) : nullptr;
    if (id && !*parent) {
        scriptErrorStream << "Error in " << function << ": could not find parent window " << id << ".\n";
        return FALSE;
    }
    return TRUE;
}

void* EmptyScriptSymbol(void* env) { return EnvAddSymbol(env, ""); }

void* ScriptSymbol(void* env, const char* text) { return EnvAddSymbol(env, text ? text : ""); }
