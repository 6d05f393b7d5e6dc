// Committing a file to the disk while it is still being written. A writer that commits its file
// once every byte is written (a replacement, before it takes its destination's name) hands each
// block it writes to a committer, which has a thread of its own commit what is written so far
// whenever a step's worth gathered and the last commit is done: what the disk takes while the rest
// is still being made is not waited for at the end, where the writer's own commit then finds only
// what came after the last step. One writer at a time has the thread; another's file is committed
// at its end alone, as is every file while the thread has not yet started.
#ifndef MORVA_FOUNDATION_QZFILECOMMITTER_H
#define MORVA_FOUNDATION_QZFILECOMMITTER_H

#include "foundation/qzDefs.h"

// A step that pays: each commit costs the disk more than its bytes, and steps of 0.5 and 1 MB
// measured slower.
const long qzFILE_COMMIT_STEP = 2097152;

class qzFileCommitter
{
public:
    // Commits in steps of step bytes (none when 0 or less).
    explicit qzFileCommitter(long step);
    // Waits for a commit under way and gives the thread up.
    ~qzFileCommitter();
    qzFileCommitter(const qzFileCommitter&) = delete;
    qzFileCommitter& operator=(const qzFileCommitter&) = delete;

    // Counts in bytes that went into the file (its system handle); a commit is asked for when a
    // step has gathered since the last one asked for and that one is done.
    void Written(void* file, long bytes);
    // Waits for a commit under way: FALSE when one of this writer's commits failed.
    Bool Wait();

    // Starts the committing thread when it was never started and waits until it runs. FALSE when
    // it cannot start.
    static Bool Start();
    // Ends the committing thread (the library's clean-up).
    static void Stop();

private:
    long step;
    long uncommitted;
    // Whether this writer has the thread.
    Bool has;
};

#endif
