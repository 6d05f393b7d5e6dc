// Style flags and key codes by name.
//
// Scripts pass the library's style constants as text ("qzCAPTION | qzSYSTEM_MENU", "qzYES_NO",
// "qzSOLID") and receive key codes as names ("QZK_F1").
#ifndef MORVA_SCRIPTHOST_SCRIPTSTYLENAMES_H
#define MORVA_SCRIPTHOST_SCRIPTSTYLENAMES_H

#include "foundation/qzObject.h"

// One name of a table with its value.
struct ScriptNamedValue {
    const char* name;
    unsigned long value;  // 32 bits; style words use the top bit
};

// The OR of the values of the names in the text. Names are runs of ASCII letters, digits and
// "_" (compared exactly, case included), separated by blanks, "|" and ","; any other character
// ends the parse there, silently, so a text that begins with a separator gives 0. An unknown
// name writes "Unrecognised flag <name>" on the script error stream and adds nothing. A null or
// empty text gives 0.
long ParseStyleFlags(const char* text);

// The name at *position (advanced past it and the separators after it), or null when none
// begins there. The answer lives in one buffer that the next call reuses.
const char* NextStyleFlagName(const char* text, int* position);

// Binary search of a table sorted byte-wise by name: TRUE with *value for a name it holds;
// FALSE for a null, empty or absent name.
Bool FindNamedValue(const char* name, unsigned long* value, const ScriptNamedValue* table, int count);

// The name of a library key code ("QZK_F1" for 341), or null: printable characters keep their
// character codes and have no name.
const char* KeyCodeToName(long code);
// The key code of a name, or -1 when the name is null or unknown.
long KeyNameToCode(const char* name);

// The style table in its sorted order (for tests and listings).
const ScriptNamedValue* StyleFlagTable(int* count);

#endif
