// Script functions on calendar dates: creation from numbers, day numbers and text, day
// arithmetic, comparisons, parts and formatting.
//
// Dates are plain script-created objects: no events, no "OnDelete". "date-delete" frees the date
// as well as taking its id out of the table, so scripts that make dates in a loop can give them
// back.
#ifndef MORVA_BINDINGS_DATESCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_DATESCRIPTFUNCTIONS_H

// Registers the date family, the last of the class-library families.
void RegisterDateScriptFunctions();

#endif
