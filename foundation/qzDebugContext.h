// Diagnostic output of the class library and the checking allocator.
//
// Debug text goes to the debug stream: the debugger output, or a file once one is set.
// The checking allocator wraps each block in a header and guard words and keeps every
// live block in a list, so overwrites, double frees and list damage are found; nothing
// allocates through it unless a build routes allocations there.
#ifndef MORVA_FOUNDATION_QZDEBUGCONTEXT_H
#define MORVA_FOUNDATION_QZDEBUGCONTEXT_H

#include "foundation/qzObject.h"

#include <stddef.h>
#include <stdint.h>

#include <iosfwd>

// Block ids and guard words.
#define qzMEMORY_ID_LIVE 26221
#define qzMEMORY_ID_FREED 175
#define qzMEMORY_GUARD_FIRST 9128
#define qzMEMORY_GUARD_START 41768
#define qzMEMORY_GUARD_END 35378

// Header of a checked block. The start guard sits just before the data, the end guard
// just after the data rounded up to a multiple of 4.
struct qzMemoryBlock
{
    uint32_t firstGuard;
    const char* fileName;  // may be null
    int lineNumber;
    int requestedSize;
    uint32_t blockId;
    qzMemoryBlock* previous;
    qzMemoryBlock* next;
    char* data;
    Bool isObject;  // the data is a qzObject
};

// The application's name for qzPrintClasses; the windows layer fills it in at start-up.
extern const char* (*qzApplicationNameHook)();

// ---- diagnostics ----
void qzDebugTrace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Only when the debug level is at least the given level.
void qzDebugTraceLevel(int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
int qzGetDebugLevel();
void qzSetDebugLevel(int level);
// Makes the file the debug stream; FALSE (the stream unchanged) when it cannot be opened.
Bool qzSetDebugFile(const char* fileName);
// Makes the debugger output the debug stream again.
Bool qzSetDebugStreamToDebugger();
// Flushes and removes the debug stream; traces then go to the debugger directly.
void qzCloseDebugContext();
std::ostream* qzGetDebugStream();
// Lists every named class record on the debug stream; FALSE when there is none.
Bool qzPrintClasses();

// ---- checking allocator ----
Bool qzGetMemoryChecking();
void qzSetMemoryChecking(Bool checking);
// Re-check every earlier block at each allocation.
void qzSetCheckAll(Bool all);
void* qzDebugAlloc(size_t size, const char* fileName, int line, Bool isObject);
void qzDebugFree(void* data);
// all TRUE: checks cover the whole list; otherwise only blocks made after this call.
void qzSetCheckpoint(Bool all);
// Number of damaged guards from the checkpoint on (each is reported); -1 when a block's
// header is damaged.
int qzCheckBlocks();
qzMemoryBlock* qzMemoryBlockOf(void* data);
Bool qzDumpBlock(qzMemoryBlock* block);
typedef void (*qzMemoryBlockFn)(qzMemoryBlock* block);
void qzTraverseBlocks(qzMemoryBlockFn operation, qzMemoryBlock* start = nullptr);

#endif
