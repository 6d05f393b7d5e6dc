// The script host's general script functions: the result answer, objects and the application
// object, timers and time, event records, the help client and dialogs
// (RegisterGeneralScriptFunctions); strings and numbers, the system, files, directories, profile
// entries, resources, native windows, sound, batch files, the instance table and the fact test
// (RegisterGeneralScriptFunctions2).
//
// Each wrapper checks its argument count (the engine writes its own message, naming the check
// name), reads its arguments and answers the failure value of its return type (0, 0.0, the
// empty string or symbol, an empty multifield) when the count or an argument is wrong. Object
// arguments are ids of the script object table; a failed lookup writes "Error in <name>: could
// not find <kind> <id>.\n" on the script error stream.
#ifndef MORVA_SCRIPTHOST_GENERALSCRIPTFUNCTIONS_H
#define MORVA_SCRIPTHOST_GENERALSCRIPTFUNCTIONS_H

#include "foundation/qzObject.h"

class qzWindow;

void RegisterGeneralScriptFunctions();
void RegisterGeneralScriptFunctions2();

// ---- Helpers of the wrappers ----

// The optional text arguments of every family. Each answers the fallback when the call has
// fewer arguments; they differ only for an argument given as no symbol or string, for which the
// engine has already written its line.
// The argument as text; null for no text, on which the caller makes and changes nothing.
const char* OptionalLexeme(void* environment, int position, const char* fallback);
// The argument as text; the fallback for no text as well, where a default stands in for it.
const char* OptionalTextArgument(void* environment, int position, const char* fallback);
// A name that may be left out: null when left out, given empty or as no text.
const char* OptionalName(void* environment, int position);
// The integer argument at the position when present, else the fallback: the one reader of
// optional integers of every family. 32 bits, as ids are: a value beyond them is held at the
// nearest end of the 32-bit range.
long OptionalInteger(void* environment, int position, long fallback);
// The parent window of a dialog: null for an id of 0 or less; for a positive id the window, or
// null after "Error in <name>: could not find parent window <id>.\n" (*failed set).
qzWindow* FindParentWindow(long id, const char* scriptName, Bool* failed);
// The empty string and symbol, the failure answers of text functions.
void* EmptyScriptString(void* environment);

#endif
