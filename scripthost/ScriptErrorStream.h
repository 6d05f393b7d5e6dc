// The stream every script function writes its error lines to, and the output it feeds.
//
// The stream keeps nothing: each insertion formats its value and hands the text at once to
// WriteScriptOutput, so a line is written as a chain:
//     scriptErrorStream << "Error in timer-start: could not find timer " << id << ".\n";
#ifndef MORVA_SCRIPTHOST_SCRIPTERRORSTREAM_H
#define MORVA_SCRIPTHOST_SCRIPTERRORSTREAM_H

#include "foundation/qzObject.h"

class ScriptErrorStream
{
public:
    ScriptErrorStream& operator<<(const char* text);
    ScriptErrorStream& operator<<(char c);
    ScriptErrorStream& operator<<(int value);     // "%d"
    ScriptErrorStream& operator<<(long value);    // "%ld"
    ScriptErrorStream& operator<<(double value);  // "%.2f"
    ScriptErrorStream& operator<<(float value);   // "%.2f" of the value widened
};

extern ScriptErrorStream scriptErrorStream;

// Appends script output where the script programmer sees it; answers the text's length. The
// development window installs itself as the sink; until one is installed the text goes to the
// debugger output.
long WriteScriptOutput(const char* text);

// Receives every WriteScriptOutput text; null: the debugger output.
extern long (*ScriptOutputSink)(const char* text);

#endif
