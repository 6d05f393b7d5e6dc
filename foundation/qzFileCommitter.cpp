#include "foundation/qzFileCommitter.h"

#include "foundation/qzSysUtils.h"

namespace {

// One thread waiting until another makes a condition true. The writer spins a while first, since
// a commit mostly ends within a block's writing, and only then sleeps on an event: under Wine
// every event call is a round trip to the server, dearer than the spin. The committing thread
// sleeps at once: its next request is a step's writing away, and a spin would take the processor
// from the writer where the two share one.
struct Gate {
    HANDLE event = nullptr;
    volatile LONG sleeping = 0;

    template <class Ready> void Wait(Ready ready, bool spin)
    {
        LARGE_INTEGER now, until;
        QueryPerformanceFrequency(&until);
        until.QuadPart /= 2000;
        QueryPerformanceCounter(&now);
        until.QuadPart += now.QuadPart;
        for (int spins = 0; !ready(); spins++) {
            if (spin) {
                YieldProcessor();
                if (spins % 64 != 63)
                    continue;
                QueryPerformanceCounter(&now);
                if (now.QuadPart < until.QuadPart)
                    continue;
            }
            // The flag is set before the condition is asked again, and the other side makes the
            // condition true before it asks the flag: one of the two always sees the other.
            InterlockedExchange(&sleeping, 1);
            if (!ready())
                WaitForSingleObject(event, INFINITE);
            InterlockedExchange(&sleeping, 0);
        }
        MemoryBarrier();
    }
    // After the condition was made true (by an interlocked change).
    void Open()
    {
        if (InterlockedCompareExchange(&sleeping, 0, 0))
            SetEvent(event);
    }
};

// The thread and what it shares with the writer that has it. A writer asks again only once the
// last commit is done: each commit takes every byte written before it.
struct Committer {
    HANDLE thread = nullptr;
    volatile LONG ready = 0;
    volatile LONG stop = 0;
    // A writer has the thread.
    Bool taken = FALSE;
    // The thread waits on work for a request (or the stop), the writer on done for its end.
    Gate work, done;
    // The file's handle, set by the writer before its first request.
    HANDLE file = nullptr;
    volatile LONG asked = 0;
    volatile LONG served = 0;
    // A commit failed: kept, since the commit at the end might not be told of it again.
    volatile LONG failed = 0;

    Bool Busy() const { return asked != served; }
};

Committer shared;

DWORD WINAPI CommitThread(void*)
{
    Committer& c = shared;
    InterlockedExchange(&c.ready, 1);
    for (;;) {
        c.work.Wait([&] { return c.Busy() || c.stop; }, false);
        if (!c.Busy())
            return 0;
        if (!FlushFileBuffers(c.file))
            InterlockedExchange(&c.failed, 1);
        InterlockedIncrement(&c.served);
        c.done.Open();
    }
}

// Starts the thread when it was never started; answers whether it runs.
Bool Ready()
{
    Committer& c = shared;
    if (!c.thread) {
        c.work.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        c.done.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (c.work.event && c.done.event)
            c.thread = CreateThread(nullptr, 0, CommitThread, nullptr, 0, nullptr);
        if (!c.thread) {
            if (c.work.event)
                CloseHandle(c.work.event);
            if (c.done.event)
                CloseHandle(c.done.event);
            c.work.event = c.done.event = nullptr;
            return FALSE;
        }
    }
    return InterlockedCompareExchange(&c.ready, 0, 0) != 0;
}

}  // namespace

qzFileCommitter::qzFileCommitter(long step) : step(step), uncommitted(0), has(FALSE) {}

qzFileCommitter::~qzFileCommitter()
{
    if (has) {
        Wait();
        shared.file = nullptr;
        shared.taken = FALSE;
    }
}

void qzFileCommitter::Written(void* file, long bytes)
{
    uncommitted += bytes;
    if (step <= 0 || uncommitted < step || !file || file == INVALID_HANDLE_VALUE)
        return;
    Committer& c = shared;
    if (!has && !c.taken && Ready()) {
        // Through the system's handle: the run-time library's commit would hold the file's lock.
        c.taken = has = TRUE;
        c.file = (HANDLE)file;
        c.failed = 0;
    }
    if (has && !c.Busy()) {
        uncommitted = 0;
        InterlockedIncrement(&c.asked);
        c.work.Open();
    }
}

Bool qzFileCommitter::Wait()
{
    if (!has)
        return TRUE;
    Committer& c = shared;
    c.done.Wait([&] { return !c.Busy(); }, true);
    return !c.failed;
}

Bool qzFileCommitter::Start()
{
    while (!Ready()) {
        if (!shared.thread || WaitForSingleObject(shared.thread, 1) != WAIT_TIMEOUT)
            return Ready();
    }
    return TRUE;
}

void qzFileCommitter::Stop()
{
    Committer& c = shared;
    if (c.thread) {
        InterlockedExchange(&c.stop, 1);
        SetEvent(c.work.event);
        WaitForSingleObject(c.thread, INFINITE);
        CloseHandle(c.thread);
        CloseHandle(c.work.event);
        CloseHandle(c.done.event);
        c.thread = c.work.event = c.done.event = nullptr;
        c.ready = c.stop = 0;
    }
}
