#include "bindings/ScriptArguments.h"

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"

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

void* EmptyScriptSymbol(void* env) { return EnvAddSymbol(env, ""); }

void* ScriptSymbol(void* env, const char* text) { return EnvAddSymbol(env, text ? text : ""); }
