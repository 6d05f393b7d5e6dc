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

// The argument at the position as text when the call has that many arguments, else the
// fallback; null when it is there but no symbol or string (the engine has complained).
const char* OptionalLexeme(void* environment, int position, const char* fallback);
// The integer argument at the position when present, else the fallback (32 bits, as ids are).
long OptionalInteger(void* environment, int position, long fallback);
// The parent window of a dialog: null for an id of 0 or less; for a positive id the window, or
// null after "Error in <name>: could not find parent window <id>.\n" (*failed set).
qzWindow* FindParentWindow(long id, const char* scriptName, Bool* failed);
// The empty string and symbol, the failure answers of text functions.
void* EmptyScriptString(void* environment);

#endif
