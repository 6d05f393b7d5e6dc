// The script engine's C interface, for the sources that call it. Headers of the script host
// do not include it: the engine's macros take common words (FLOAT, INTEGER, STRING, TRUE).
#ifndef MORVA_SCRIPTHOST_CLIPSENGINE_H
#define MORVA_SCRIPTHOST_CLIPSENGINE_H

// The system's headers first: the engine defines FLOAT, which they use as a type name.
#include <windows.h>

// The engine declares a GetFocus of its own, which the system already has.
#define GetFocus ClipsGetFocus
extern "C" {
#include <clips.h>
// The pieces of the engine's own command loop that the script host's router is built from.
#include <exprnops.h>
#include <factrhs.h>
#include <pprint.h>
#include <prcdrpsr.h>
#include <prntutil.h>
#include <scanner.h>
}
#undef GetFocus

#endif
