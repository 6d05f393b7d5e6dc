// Output-only stream buffer whose text goes to the debugger.
#ifndef QZ_FOUNDATION_QZDEBUGSTREAMBUF_H
#define QZ_FOUNDATION_QZDEBUGSTREAMBUF_H

#include <streambuf>

class qzDebugStreamBuf : public std::streambuf
{
public:
    qzDebugStreamBuf();
    ~qzDebugStreamBuf() override;

    qzDebugStreamBuf(const qzDebugStreamBuf&) = delete;
    qzDebugStreamBuf& operator=(const qzDebugStreamBuf&) = delete;

    // Where the text goes; null (the default) sends it to the debugger.
    // Tests and the debug context may redirect it.
    static void (*outputHook)(const char* text);

protected:
    int sync() override;
    int_type overflow(int_type c) override;
    int_type underflow() override;

private:
    void SendPending();

    enum { reserveSize = 512 };
    char* reserve;
};

#endif
