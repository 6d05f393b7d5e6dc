// What the add-on families' wrappers share: the typed lookup that writes the family's
// "could not find" line, and what window creators read (the optional readers of every family are the
// script host's, in GeneralScriptFunctions.h).
#ifndef MORVA_BINDINGS_SCRIPTARGUMENTS_H
#define MORVA_BINDINGS_SCRIPTARGUMENTS_H

#include "foundation/qzObject.h"
#include "foundation/qzString.h"

class qzWindow;

// The object of the id when it is a kind of the class; otherwise null after the type-error line
// (for an object of another kind) and "Error in <function>: could not find <kind> <id>.".
qzObject* FindScriptObjectOrReport(long id, const qzClassRecord* classRecord, const char* function,
                                   const char* kind);
// The same as the class.
template <class Object>
Object* FindScriptObjectAs(long id, const char* function, const char* kind)
{
    return (Object*)FindScriptObjectOrReport(id, QZ_CLASSINFO(Object), function, kind);
}
// The argument-count check under the wrapper's name (relation: EXACTLY, AT_LEAST, ...), then the
// object the first argument names as a kind of the class; null after the engine's line or the
// lookup's.
qzObject* ScriptObjectArgumentOrReport(void* env, const char* check, int relation, int count,
                                       const qzClassRecord* classRecord, const char* function, const char* kind);
template <class Object>
Object* ScriptObjectArgument(void* env, const char* check, int relation, int count, const char* function,
                             const char* kind)
{
    return (Object*)ScriptObjectArgumentOrReport(env, check, relation, count, QZ_CLASSINFO(Object), function, kind);
}

// A text argument (a symbol or a string) copied for the call, whose callbacks may evaluate other
// commands meanwhile; FALSE when it is no text (the engine has written its line).
Bool CopiedTextArgument(void* env, int position, qzString* text);

// The engine's type code of an argument (INTEGER, FLOAT, SYMBOL, STRING, ...).
int ScriptArgumentType(void* env, int position);
// TRUE for a symbol or a string.
Bool ScriptArgumentIsText(void* env, int position);
// A creator's parent window (the first argument) as a kind of the class: null for the id 0;
// FALSE after the type-error line (for another kind) and "Error in <function>: could not find
// parent window <id>." for any other id that names none.
Bool ParentWindowArgument(void* env, const qzClassRecord* classRecord, const char* function, qzWindow** parent);

// What every window creator reads: the parent as ParentWindowArgument does, x, y, width and
// height (-1 when left out), the style text at 6 turned into flags (unknown names reported and
// skipped) and the window's name at namePosition, each text its default when left out. FALSE
// when there is nothing to make: a style or name given as no text (the engine has written its
// line), or no such parent.
struct ScriptWindowPlacement {
    qzWindow* parent;
    int x, y, width, height;
    long style;
    qzString name;
};
Bool WindowCreatorArguments(void* env, const char* function, const qzClassRecord* parentClass, const char* defaultStyle,
                            const char* defaultName, ScriptWindowPlacement* at, int namePosition = 7);

// A whole creator of a kind made from the placement alone: the check of at least one argument
// under the wrapper's name (countFailure when it fails), the arguments as above (0 when there is
// nothing to make), then the new window's id. The maker is MakeScriptWindow<Kind>.
long CreateScriptWindow(void* env, const char* check, long countFailure, const char* function,
                        const qzClassRecord* parentClass, const char* defaultStyle, const char* defaultName,
                        qzWindow* (*make)(const ScriptWindowPlacement& at));
template <class Kind> qzWindow* MakeScriptWindow(const ScriptWindowPlacement& at)
{
    return new Kind(at.parent, at.x, at.y, at.width, at.height, at.style, at.name.Chars());
}

// The empty symbol, and a text as a symbol (a null text as the empty one).
void* EmptyScriptSymbol(void* env);
void* ScriptSymbol(void* env, const char* text);

#endif
