// What the add-on families' wrappers share: the typed lookup that writes the family's
// "could not find" line, and optional trailing arguments with their defaults.
#ifndef MORVA_BINDINGS_SCRIPTARGUMENTS_H
#define MORVA_BINDINGS_SCRIPTARGUMENTS_H

#include "foundation/qzObject.h"
#include "foundation/qzString.h"

// The object of the id when it is a kind of the class; otherwise null after the type-error line
// (for an object of another kind) and "Error in <function>: could not find <kind> <id>.".
qzObject* FindScriptObjectOrReport(long id, const qzClassRecord* classRecord, const char* function,
                                   const char* kind);

// The engine's type code of an argument (INTEGER, FLOAT, SYMBOL, STRING, ...).
int ScriptArgumentType(void* env, int position);
// TRUE for a symbol or a string.
Bool ScriptArgumentIsText(void* env, int position);
// An optional integer argument: the fallback when the script gave fewer arguments.
long OptionalLongArgument(void* env, int position, long fallback);
// An optional text argument: the fallback when the script gave fewer arguments or no text.
const char* OptionalTextArgument(void* env, int position, const char* fallback);
// What a window creator reads after the parent id: x, y, width and height (-1 when left out), the
// style text turned into flags (unknown names reported and skipped), and the window's name.
struct ScriptWindowPlacement {
    int x, y, width, height;
    long style;
    qzString name;
};
ScriptWindowPlacement WindowPlacementArguments(void* env, const char* defaultName);

// A creator's parent window (the first argument) as a kind of the class: null for the id 0;
// FALSE after the type-error line (for another kind) and "Error in <function>: could not find
// parent window <id>." when it names none.
Bool ParentWindowArgument(void* env, const qzClassRecord* classRecord, const char* function, qzObject** parent);

// The empty symbol, and a text as a symbol (a null text as the empty one).
void* EmptyScriptSymbol(void* env);
void* ScriptSymbol(void* env, const char* text);

#endif
