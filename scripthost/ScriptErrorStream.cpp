/*
 * Each insertion operator turns its value into text for WriteScriptOutput, which picks the
 * destination, and returns the stream so that a chain can go on.
 */
#include "scripthost/ScriptErrorStream.h"

#include <cstring>

#include "foundation/qzString.h"

ScriptErrorStream scriptErrorStream;

// InitScriptHost sets this and ExitScriptHost leaves it set: HostScriptOutput then drops late text
// but still answers its length.
long (*ScriptOutputSink)(const char* text) = nullptr;

long WriteScriptOutput(const char* text)
{
    if (!text)
        return 0;
    if (ScriptOutputSink)
        return ScriptOutputSink(text);
    // Reports no length itself, so it is counted below.
    OutputDebugStringA(text);
    return (long)strlen(text);
}

ScriptErrorStream& ScriptErrorStream::operator<<(const char* text)
{
    WriteScriptOutput(text ? text : "");
    return *this;
}

ScriptErrorStream& ScriptErrorStream::operator<<(char c)
{
    char text[2] = {c, '\0'};
    WriteScriptOutput(text);
    return *this;
}

// Numbers are formatted at their full length: "%.2f" of a large double runs to hundreds of
// characters.
ScriptErrorStream& ScriptErrorStream::operator<<(int value)
{
    WriteScriptOutput(qzString("%d", value));
    return *this;
}

ScriptErrorStream& ScriptErrorStream::operator<<(long value)
{
    WriteScriptOutput(qzString("%ld", value));
    return *this;
}

ScriptErrorStream& ScriptErrorStream::operator<<(double value)
{
    WriteScriptOutput(qzString("%.2f", value));
    return *this;
}

ScriptErrorStream& ScriptErrorStream::operator<<(float value)
{
    // The cast selects the double overload; without it this operator would call itself endlessly.
    return *this << (double)value;
}
