/*
 * Reads the arguments of script calls into objects, texts and window placements, writing the error
 * line when a lookup fails. Window creators run through CreateScriptWindow: it checks the count,
 * has WindowCreatorArguments read the placement, which asks ParentWindowArgument for the parent,
 * and then passes the result to the maker. The header's templates only add the cast to the typed
 * lookups.
 */
#include "bindings/ScriptArguments.h"

#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"
#include "windows/qzWindow.h"

qzObject* FindScriptObjectOrReport(long id, const qzClassRecord* classRecord, const char* function, const char* kind)
{
    qzObject* object = FindScriptObjectOfClass(id, classRecord);
    if (!object)
        scriptErrorStream << "Error in " << function << ": could not find " << kind << " " << id << ".\n";
    return object;
}

qzObject* ScriptObjectArgumentOrReport(void* env, const char* check, int relation, int count,
                                       const qzClassRecord* classRecord, const char* function, const char* kind)
{
    if (EnvArgCountCheck(env, check, relation, count) == -1)
        return nullptr;
    return FindScriptObjectOrReport(ScriptIdArgument(env, 1), classRecord, function, kind);
}

Bool CopiedTextArgument(void* env, int position, qzString* text)
{
    const char* value = EnvRtnLexeme(env, position);
    if (!value)
        return FALSE;
    *text = value;
    return TRUE;
}

int ScriptArgumentType(void* env, int position)
{
    DATA_OBJECT value;
    // Fetches the argument whatever its type, so a wrapper can look at the type before it picks a
    // typed reader.
    EnvRtnUnknown(env, position, &value);
    return GetType(value);
}

Bool ScriptArgumentIsText(void* env, int position)
{
    int type = ScriptArgumentType(env, position);
    return type == SYMBOL || type == STRING;
}

Bool ParentWindowArgument(void* env, const qzClassRecord* classRecord, const char* function, qzWindow** parent)
{
    // Callers must go by the return value, not by a null parent: id 0 gives null with TRUE, an
    // unknown id gives null with FALSE.
    long id = ScriptIdArgument(env, 1);
    *parent = id ? (qzWindow*)FindScriptObjectOfClass(id, classRecord) : nullptr;
    if (id && !*parent) {
        scriptErrorStream << "Error in " << function << ": could not find parent window " << id << ".\n";
        return FALSE;
    }
    return TRUE;
}

Bool WindowCreatorArguments(void* env, const char* function, const qzClassRecord* parentClass, const char* defaultStyle,
                            const char* defaultName, ScriptWindowPlacement* at, int namePosition)
{
    at->x = (int)OptionalInteger(env, 2, -1);
    at->y = (int)OptionalInteger(env, 3, -1);
    at->width = (int)OptionalInteger(env, 4, -1);
    at->height = (int)OptionalInteger(env, 5, -1);
    const char* style = OptionalLexeme(env, 6, defaultStyle);
    const char* name = OptionalLexeme(env, namePosition, defaultName);
    // A null default makes its text required, since leaving it out then ends here. The texts are
    // tested before the parent, so a bad style gives no parent line.
    if (!style || !name)
        return FALSE;
    if (!ParentWindowArgument(env, parentClass, function, &at->parent))
        return FALSE;
    // Name and style are filled in last; the placement is complete only when the answer is TRUE.
    at->name = name;
    at->style = ParseStyleFlags(style);
    return TRUE;
}

long CreateScriptWindow(void* env, const char* check, long countFailure, const char* function,
                        const qzClassRecord* parentClass, const char* defaultStyle, const char* defaultName,
                        qzWindow* (*make)(const ScriptWindowPlacement& at))
{
    // Only the parent id is required. A family picks its own answer for a wrong count, which may
    // differ from the 0 given for bad arguments.
    if (EnvArgCountCheck(env, check, AT_LEAST, 1) == -1)
        return countFailure;
    ScriptWindowPlacement at;
    if (!WindowCreatorArguments(env, function, parentClass, defaultStyle, defaultName, &at))
        return 0;
    return ScriptObjectId(make(at));
}

void* EmptyScriptSymbol(void* env) { return EnvAddSymbol(env, ""); }

void* ScriptSymbol(void* env, const char* text) { return EnvAddSymbol(env, text ? text : ""); }
