/*
 * Collects characters in a 512-byte reserve and hands them on as one zero-terminated text when the
 * reserve fills, the stream is flushed or the buffer is destroyed.
 */
#include "foundation/qzDebugStreamBuf.h"

#include <cstring>

#include "foundation/qzObject.h"

void (*qzDebugStreamBuf::outputHook)(const char* text) = nullptr;

qzDebugStreamBuf::qzDebugStreamBuf() : reserve(new char[reserveSize])
{
    setp(reserve, reserve + reserveSize);
}

qzDebugStreamBuf::~qzDebugStreamBuf()
{
    SendPending();
    delete[] reserve;
}

void qzDebugStreamBuf::SendPending()
{
    std::ptrdiff_t n = pptr() - pbase();
    if (n > 0) {
        // A full reserve has no room for the terminator, hence the longer copy.
        char* text = new char[n + 1];
        memcpy(text, pbase(), n);
        text[n] = 0;
        if (outputHook)
            outputHook(text);
        else
            OutputDebugStringA(text);
        delete[] text;
    }
    setp(reserve, reserve + reserveSize);
}

int qzDebugStreamBuf::sync()
{
    SendPending();
    return 0;
}

qzDebugStreamBuf::int_type qzDebugStreamBuf::overflow(int_type c)
{
    SendPending();
    // An eof argument only flushes; a real character becomes the first one in the emptied reserve.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

qzDebugStreamBuf::int_type qzDebugStreamBuf::underflow()
{
    return traits_type::eof();
}
