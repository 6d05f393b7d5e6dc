/*
 * Sends debug traces to a replaceable output stream and provides an allocator that detects damaged
 * or doubly freed memory. One static context holds the stream, the trace level and a doubly linked
 * list of live blocks. Each checked block consists of a header, a start guard, the data padded to
 * four bytes, and an end guard. qzDebugAlloc appends a block to the list; qzDebugFree validates
 * it, unlinks it, marks it as freed and holds it back in a ring before the system gets it. The
 * checks report through the same trace functions, so their findings go wherever the traces go.
 */
#include "foundation/qzDebugContext.h"

#include "foundation/qzDebugStreamBuf.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

// May stay null, or return null; qzPrintClasses then writes "application" as the name.
const char* (*qzApplicationNameHook)() = nullptr;

// ---- the debug context --------------------------------------------------------------------

namespace {

struct DebugContext
{
    std::streambuf* buffer;
    std::ostream* stream;
    int level;
    Bool checking;
    Bool checkAll;
    qzMemoryBlock* head;
    qzMemoryBlock* tail;
    qzMemoryBlock* checkpoint;

    DebugContext()
        : buffer(new qzDebugStreamBuf()), stream(nullptr), level(1), checking(TRUE), checkAll(FALSE),
          head(nullptr), tail(nullptr), checkpoint(nullptr)
    {
        stream = new std::ostream(buffer);
    }
    ~DebugContext() { Replace(nullptr, nullptr); }

    // Takes ownership of both arguments, which may be null. The old stream is flushed and deleted
    // first because flushing still writes into the old buffer; deleting a file buffer then closes
    // its file.
    void Replace(std::streambuf* newBuffer, std::ostream* newStream)
    {
        if (stream) {
            stream->flush();
            delete stream;
        }
        delete buffer;
        buffer = newBuffer;
        stream = newStream;
    }
};

DebugContext context;

}  // namespace

static void qzSendTrace(const char* text)
{
    // Each text is flushed at once, so it is already out if the program stops right afterwards.
    // With the context closed, the text goes straight to the system's debug output.
    if (context.stream) {
        *context.stream << text;
        context.stream->flush();
    } else {
        OutputDebugStringA(text);
    }
}

static void qzTraceV(const char* format, va_list args)
{
    // Shared by all traces; a formatted text longer than 1023 characters is cut.
    static char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    qzSendTrace(buffer);
}

void qzDebugTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    qzTraceV(format, args);
    va_end(args);
}

void qzDebugTraceLevel(int level, const char* format, ...)
{
    // Higher levels are more detailed: at the initial level 1, a trace of level 2 is dropped
    // before it is formatted.
    if (context.level < level)
        return;
    va_list args;
    va_start(args, format);
    qzTraceV(format, args);
    va_end(args);
}

int qzGetDebugLevel()
{
    return context.level;
}

void qzSetDebugLevel(int level)
{
    context.level = level;
}

Bool qzSetDebugFile(const char* fileName)
{
    if (!fileName)
        return FALSE;
    std::filebuf* file = new std::filebuf();
    // The new file is opened before the old output is given up, so a failure leaves the current
    // stream in use. An existing file is emptied.
    if (!file->open(fileName, std::ios::out | std::ios::trunc)) {
        delete file;
        return FALSE;
    }
    context.Replace(file, new std::ostream(file));
    return TRUE;
}

Bool qzSetDebugStreamToDebugger()
{
    qzDebugStreamBuf* buffer = new qzDebugStreamBuf();
    context.Replace(buffer, new std::ostream(buffer));
    return TRUE;
}

void qzCloseDebugContext()
{
    // Leaves the context without a stream: qzGetDebugStream then answers null and qzPrintClasses
    // FALSE, while traces still reach the debugger.
    context.Replace(nullptr, nullptr);
}

std::ostream* qzGetDebugStream()
{
    return context.stream;
}

Bool qzPrintClasses()
{
    if (!context.stream)
        return FALSE;
    std::ostream& out = *context.stream;
    const char* appName = qzApplicationNameHook ? qzApplicationNameHook() : nullptr;
    out << "Classes in " << (appName ? appName : "application") << ":\n\n";
    int visited = 0;
    for (qzClassRecord* record = qzClassRecord::listHead; record; record = record->GetNext()) {
        // Records without a class name are counted in the total although they are not listed.
        ++visited;
        if (!record->GetClassName())
            continue;
        out << record->GetClassName() << ' ';
        const char* base1 = record->GetBaseClassName1();
        const char* base2 = record->GetBaseClassName2();
        if (base1 && base2)
            out << "is a " << base1 << ", " << base2;
        else if (base1)
            out << "is a " << base1;
        // A class is marked dynamic when its record has a constructor function.
        out << (record->GetConstructor() ? ": dynamic\n" : "\n");
    }
    out << "\nThere are " << visited << " classes derived from qzObject.\n";
    out.flush();
    return TRUE;
}

// ---- checking allocator ---------------------------------------------------------------------

// Header, then the start guard just before the data; the data start stays aligned for any
// object.
static const size_t qzBlockPrefix = (sizeof(qzMemoryBlock) + sizeof(uint32_t) + 15) / 16 * 16;

static size_t qzRoundUp4(size_t n)
{
    return (n + 3) / 4 * 4;
}

static uint32_t qzReadGuard(const char* at)
{
    uint32_t value;
    // Copying the bytes avoids reading the caller's raw memory through a pointer of another type.
    std::memcpy(&value, at, sizeof value);
    return value;
}

static void qzWriteGuard(char* at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

static char* qzStartGuardOf(qzMemoryBlock* block)
{
    // The guard takes the last four bytes of the prefix, directly before the data, so even a write
    // one byte too low changes it.
    return (char*)block + qzBlockPrefix - sizeof(uint32_t);
}

static char* qzEndGuardOf(qzMemoryBlock* block)
{
    // The position follows from requestedSize in the header. For a 10-byte request the guard
    // begins at byte 12 of the data, and bytes 10 and 11 are padding.
    return (char*)block + qzBlockPrefix + qzRoundUp4((size_t)block->requestedSize);
}

qzMemoryBlock* qzMemoryBlockOf(void* data)
{
    // The reverse of the step that sets block->data; it holds only for memory handed out while
    // checking was on, since other memory has no header.
    return data ? (qzMemoryBlock*)((char*)data - qzBlockPrefix) : nullptr;
}

static const char* qzAddressText(const void* address)
{
    // Two hexadecimal digits for each byte and a NUL. The buffer is static, so the text must be
    // used before the next call.
    static char text[2 * sizeof(void*) + 1];
    uintptr_t value = (uintptr_t)address;
    char digits[2 * sizeof(void*) + 1];
    int n = 0;
    // Digits come out lowest first and are reversed below: 1A3 is collected as 3, A, 1. The test
    // at the end of the loop gives address zero its one digit.
    do {
        digits[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value);
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return text;
}

static void qzDescribeBlock(qzMemoryBlock* block)
{
    // The flag given at allocation decides whether the data may be read as a qzObject and asked
    // for its class.
    if (block->isObject) {
        qzClassRecord* record = ((qzObject*)block->data)->GetClassInfo();
        const char* name = record ? record->GetClassName() : nullptr;
        qzDebugTrace("%s", name ? name : "Object");
    } else {
        qzDebugTrace("Non-object data");
    }
    if (block->fileName)
        qzDebugTrace(" (%s %d)", block->fileName, block->lineNumber);
    qzDebugTrace(" at $%s, size %d\n", qzAddressText(block->data), block->requestedSize);
}

static void qzCheckingError(const char* text, qzMemoryBlock* block)
{
    qzDebugTrace("Vintrel memory checking error: %s\n", text);
    if (block)
        qzDescribeBlock(block);
}

static void qzOverwriteError(qzMemoryBlock* block)
{
    qzDebugTrace("Vintrel over/underwrite memory error: \n");
    qzDescribeBlock(block);
}

static bool qzBlockSound(const qzMemoryBlock* block)
{
    // The neighbours are looked at only once the block's own mark is right, because otherwise its
    // links may be garbage.
    return block->blockId == qzMEMORY_ID_LIVE &&
           (!block->previous || block->previous->blockId == qzMEMORY_ID_LIVE) &&
           (!block->next || block->next->blockId == qzMEMORY_ID_LIVE);
}

static int qzCheckGuards(qzMemoryBlock* block)
{
    // Counts the damaged guards, 0 to 3, and reports each one separately.
    int bad = 0;
    if (block->firstGuard != qzMEMORY_GUARD_FIRST)
        ++bad, qzOverwriteError(block);
    if (qzReadGuard(qzStartGuardOf(block)) != qzMEMORY_GUARD_START)
        ++bad, qzOverwriteError(block);
    if (qzReadGuard(qzEndGuardOf(block)) != qzMEMORY_GUARD_END)
        ++bad, qzOverwriteError(block);
    return bad;
}

static bool qzListSound()
{
    // Looks only at the two ends and their direct neighbours, so the cost does not grow with the
    // list; damage further inside is left to qzCheckBlocks or the check-all mode.
    if ((context.head && !qzBlockSound(context.head)) || (context.tail && !qzBlockSound(context.tail))) {
        qzCheckingError("Head or tail pointers trashed", nullptr);
        return false;
    }
    return true;
}

static bool qzAppendBlock(qzMemoryBlock* block)
{
    if (!qzListSound())
        return false;
    if (context.head) {
        block->previous = context.tail;
        context.tail->next = block;
        context.tail = block;
    } else if (context.tail) {
        qzCheckingError("Null list should have a null tail pointer", block);
        return false;
    } else {
        context.head = context.tail = block;
    }
    return true;
}

// One side of a block about to be unlinked: the neighbour must be sound and point back,
// and without a neighbour the block must be that end of the list.
static bool qzNeighbourSound(qzMemoryBlock* block, qzMemoryBlock* neighbour, qzMemoryBlock* backLink,
                             qzMemoryBlock* end, const char* trashedText, const char* missingText)
{
    if (!neighbour) {
        if (block == end)
            return true;
        qzCheckingError(missingText, block);
        return false;
    }
    if (!qzBlockSound(neighbour)) {
        qzCheckingError(trashedText, block);
        return false;
    }
    // backLink is the neighbour's own pointer towards this block, read by the caller.
    if (backLink != block) {
        qzCheckingError("List is inconsistent", block);
        return false;
    }
    return true;
}

static bool qzUnlinkBlock(qzMemoryBlock* block)
{
    if (!qzListSound())
        return false;
    if (!context.head) {
        qzCheckingError("Trying to remove node from empty list", block);
        return false;
    }
    qzMemoryBlock* previous = block->previous;
    qzMemoryBlock* next = block->next;
    // Both sides are checked before any link is changed, so a refusal leaves the list as it was.
    if (!qzNeighbourSound(block, previous, previous ? previous->next : nullptr, context.head,
                          "Trashed previous pointer", "No previous node for non-head node") ||
        !qzNeighbourSound(block, next, next ? next->previous : nullptr, context.tail, "Trashed next pointer",
                          "No next node for non-tail node"))
        return false;
    if (previous)
        previous->next = next;
    else
        context.head = next;
    if (next)
        next->previous = previous;
    else
        context.tail = previous;
    block->previous = block->next = nullptr;
    return true;
}

static bool qzValidateBlock(qzMemoryBlock* block)
{
    // Three outcomes: a live block between live neighbours has its guards checked, a block marked
    // as freed is reported as a second free, and anything else cannot be judged. In qzDebugFree a
    // false answer means the block is neither unlinked nor released.
    if (qzBlockSound(block)) {
        if (qzCheckGuards(block) == 0)
            return true;
        qzOverwriteError(block);
        return false;
    }
    if (block->blockId == qzMEMORY_ID_FREED) {
        qzCheckingError("Object already deleted", block);
        return false;
    }
    qzDebugTrace("Can't verify memory struct - all bets are off!\n");
    return false;
}

// Freed blocks are kept back for a while before they go to the system, so that a second
// free of the same block still finds its header marked as freed instead of reading memory
// that was handed out again.
static const int qzQuarantineSize = 256;
// A ring that starts out full of null pointers.
static qzMemoryBlock* qzQuarantine[qzQuarantineSize];
static int qzQuarantineNext = 0;

static void qzReleaseBlock(qzMemoryBlock* block)
{
    // Frees the oldest block to make room. Freeing null does nothing, so the first 256 releases
    // give nothing back, and the 257th frees the first.
    std::free(qzQuarantine[qzQuarantineNext]);
    qzQuarantine[qzQuarantineNext] = block;
    qzQuarantineNext = (qzQuarantineNext + 1) % qzQuarantineSize;
}

Bool qzGetMemoryChecking()
{
    return context.checking;
}

void qzSetMemoryChecking(Bool checking)
{
    // A block must be freed under the setting it was allocated with: qzDebugFree expects a header
    // exactly when checking is on, and qzDebugAlloc writes one only then.
    context.checking = checking;
}

void qzSetCheckAll(Bool all)
{
    // When on, each checked allocation first walks the live blocks, which narrows down when damage
    // happened but slows down as the list grows.
    context.checkAll = all;
}

void* qzDebugAlloc(size_t size, const char* fileName, int line, Bool isObject)
{
    if (!context.checking)
        return std::malloc(size);
    // A request of 10 bytes takes the prefix, 12 bytes of padded data and 4 bytes of end guard.
    size_t total = qzBlockPrefix + qzRoundUp4(size) + sizeof(uint32_t);
    qzMemoryBlock* block = (qzMemoryBlock*)std::malloc(total);
    if (!block) {
        qzDebugTrace("Call to malloc (%ld) failed.\n", (long)size);
        return nullptr;
    }
    block->firstGuard = qzMEMORY_GUARD_FIRST;
    block->fileName = fileName;
    block->lineNumber = line;
    block->requestedSize = (int)size;
    block->blockId = qzMEMORY_ID_LIVE;
    block->previous = nullptr;
    block->next = nullptr;
    block->data = (char*)block + qzBlockPrefix;
    block->isObject = isObject;
    // If the list is damaged, the block stays out of it but is still handed to the caller.
    if (!qzAppendBlock(block))
        qzCheckingError("Trying to append new node", block);
    if (context.checkAll) {
        // Stops short of the new block, whose guards are written only after this loop. An unsound
        // block ends the walk, as its next pointer may lead nowhere.
        for (qzMemoryBlock* earlier = context.head; earlier && earlier != block; earlier = earlier->next) {
            if (!qzBlockSound(earlier)) {
                qzCheckingError("Checking previous nodes", nullptr);
                break;
            }
            qzCheckGuards(earlier);
        }
    }
    qzWriteGuard(qzStartGuardOf(block), qzMEMORY_GUARD_START);
    qzWriteGuard(qzEndGuardOf(block), qzMEMORY_GUARD_END);
    return block->data;
}

void qzDebugFree(void* data)
{
    if (!data)
        return;
    if (!context.checking) {
        std::free(data);
        return;
    }
    qzMemoryBlock* block = qzMemoryBlockOf(data);
    if (!qzValidateBlock(block))
        return;
    // Has to come before unlinking, which clears block->previous. If the block was the first, the
    // checkpoint becomes null and checks start at the new head, which is the block that followed
    // it.
    if (context.checkpoint == block)
        context.checkpoint = block->previous;
    if (!qzUnlinkBlock(block))
        qzCheckingError("Unlinking deleted node", block);
    // Marked only after unlinking, because the list checks there expect the block still to be
    // live.
    block->blockId = qzMEMORY_ID_FREED;
    // Only the data is overwritten, so stale use shows a recognisable pattern while the header
    // keeps its freed mark for a second free to find.
    std::memset(block->data, 0xAF, (size_t)block->requestedSize);
    qzReleaseBlock(block);
}

void qzSetCheckpoint(Bool all)
{
    // Null makes checks start at the head; otherwise they cover only blocks allocated after this
    // call.
    context.checkpoint = all ? nullptr : context.tail;
}

int qzCheckBlocks()
{
    int bad = 0;
    qzMemoryBlock* block = context.checkpoint ? context.checkpoint->next : context.head;
    for (; block; block = block->next) {
        // -1 means the walk met a block without the live mark and gave up; otherwise the answer is
        // the number of damaged guards, 0 when none was found.
        if (block->blockId != qzMEMORY_ID_LIVE)
            return -1;
        bad += qzCheckGuards(block);
        if (block == context.tail)
            break;
    }
    return bad;
}

Bool qzDumpBlock(qzMemoryBlock* block)
{
    if (!block || !qzValidateBlock(block))
        return FALSE;
    if (block->isObject) {
        // Collected first and sent as one text, so Dump works even without an open stream and is
        // not cut to the length of the trace buffer.
        std::ostringstream text;
        if (block->fileName)
            text << "Item (" << block->fileName << ' ' << block->lineNumber << ')';
        else
            text << "Item";
        text << " at $" << qzAddressText(block->data) << ", size " << block->requestedSize << ": ";
        ((qzObject*)block->data)->Dump(text);
        text << '\n';
        qzSendTrace(text.str().c_str());
    } else {
        qzDebugTrace("Non-object data");
        if (block->fileName)
            qzDebugTrace(" (%s %d)", block->fileName, block->lineNumber);
        qzDebugTrace(" at $%s, size %d\n", qzAddressText(block->data), block->requestedSize);
    }
    return TRUE;
}

void qzTraverseBlocks(qzMemoryBlockFn operation, qzMemoryBlock* start)
{
    // A given start block is included, and the checkpoint plays no part. The link is read after
    // the operation has run, so an operation that frees its block ends the walk there, because
    // unlinking clears next.
    for (qzMemoryBlock* block = start ? start : context.head; block; block = block->next)
        operation(block);
}
