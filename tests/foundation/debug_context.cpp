// The debug context: traces by level, the debug file, the class listing, and the checking
// allocator's detection of overwrites, double frees and header damage.
#include <doctest/doctest.h>

#include "foundation/qzDate.h"
#include "foundation/qzDebugContext.h"
#include "foundation/qzDebugStreamBuf.h"
#include "support/test_paths.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Damages heap blocks on purpose and drives the debug stream, then judges both by the text they
// produce. The CaptureTrace fixture routes debug output through Collect into `captured`, which the
// cases search or compare whole. The block list, the checkpoint and the checking switches are
// shared by the whole process, so the cases free what they allocate and the fixture puts the
// settings back. A block with broken guards or a broken header is refused by the free, so a case
// mends the bytes first and frees afterwards.
std::string captured;
void Collect(const char* text)
{
    captured += text;
}

// Debug output lands in `captured`: the debug stream is the debugger stream, whose text
// goes to the collector.
struct CaptureTrace
{
    // The capture is emptied first, so text from an earlier case cannot satisfy a check. Level 1
    // lets level 1 traces through and holds back level 2.
    CaptureTrace()
    {
        captured.clear();
        qzSetDebugStreamToDebugger();
        qzDebugStreamBuf::outputHook = Collect;
        qzSetDebugLevel(1);
    }
    // A case may leave the stream on a file or closed, the checkpoint moved, or a switch changed;
    // all of these are put back here so that the next case starts alike.
    ~CaptureTrace()
    {
        qzDebugStreamBuf::outputHook = nullptr;
        qzSetDebugStreamToDebugger();
        qzSetCheckpoint(TRUE);
        qzSetCheckAll(FALSE);
        qzSetMemoryChecking(TRUE);
    }
    // Searches the whole capture, so earlier text counts too; cases clear `captured` where only
    // new output may match.
    bool Saw(const char* text) const { return captured.find(text) != std::string::npos; }
};

int counted = 0;
// Adds to `counted` for each block a traversal visits; callers set it to 0 before they traverse.
void CountBlock(qzMemoryBlock*)
{
    ++counted;
}

}  // namespace

TEST_CASE_FIXTURE(CaptureTrace, "traces by level")
{
    // A trace is written when its level is not above the current one: 2 is dropped at level 1 and
    // passes once the level is 3.
    qzDebugTraceLevel(2, "hidden %d\n", 2);
    CHECK(captured.empty());
    qzDebugTraceLevel(1, "shown %d\n", 1);
    CHECK(captured == "shown 1\n");
    qzSetDebugLevel(3);
    qzDebugTraceLevel(2, "now %s\n", "too");
    CHECK(captured == "shown 1\nnow too\n");
    qzDebugTrace("%s", "plain");
    CHECK(Saw("plain"));
}

TEST_CASE_FIXTURE(CaptureTrace, "the debug file and the class listing")
{
    std::string dir = morvatest::ScratchDir("debug_context");
    std::string path = dir + "\\trace.txt";
    // The directory does not exist, so the file cannot be opened; the call fails and the stream in
    // use stays, as the next trace shows.
    CHECK_FALSE(qzSetDebugFile((dir + "\\missing\\trace.txt").c_str()));
    qzDebugTrace("still here\n");
    CHECK(captured == "still here\n");

    REQUIRE(qzSetDebugFile(path.c_str()));
    qzDebugTrace("to the file %d\n", 42);
    qzClassRecord::InitializeClasses();
    CHECK(qzPrintClasses());
    qzSetDebugStreamToDebugger();  // closes the file
    std::string text;  // the file is written in text mode: line ends are CR LF
    for (char c : morvatest::ReadFile(path))
        if (c != '\r')
            text += c;
    INFO(text.substr(0, 200));
    // Position 0 means that nothing was written to the file ahead of the first trace.
    CHECK(text.find("to the file 42\n") == 0);
    CHECK(text.find("Classes in application:\n\n") != std::string::npos);
    CHECK(text.find("qzDate is a qzObject: dynamic\n") != std::string::npos);
    // No "dynamic" here: qzEvent cannot be created by name, while qzMouseEvent can.
    CHECK(text.find("qzEvent is a qzObject\n") != std::string::npos);
    CHECK(text.find("qzMouseEvent is a qzEvent: dynamic\n") != std::string::npos);
    // The root has no base to name, so its line ends after the blank.
    CHECK(text.find("qzObject \n") != std::string::npos);
    // The expected total is counted from the live record list, so a new class does not break the
    // check.
    int records = 0;
    for (qzClassRecord* r = qzClassRecord::listHead; r; r = r->GetNext())
        ++records;
    CHECK(text.find("\nThere are " + std::to_string(records) + " classes derived from qzObject.\n") !=
          std::string::npos);
    // While the file was the stream, nothing reached the collector.
    CHECK(captured == "still here\n");

    qzCloseDebugContext();
    CHECK(qzGetDebugStream() == nullptr);
    CHECK_FALSE(qzPrintClasses());
    qzDebugTrace("to the debugger directly\n");
}

TEST_CASE_FIXTURE(CaptureTrace, "guards: overruns are counted, the rounding slack is not")
{
    // FALSE puts the checkpoint at the newest block, so the checks below cover only blocks
    // allocated from here on; TRUE returns to checking the whole list.
    qzSetCheckpoint(FALSE);
    char* exact = (char*)qzDebugAlloc(8, "exact.cpp", 10, FALSE);
    char* odd = (char*)qzDebugAlloc(5, nullptr, 0, FALSE);
    REQUIRE(exact != nullptr);
    REQUIRE(odd != nullptr);
    CHECK(qzMemoryBlockOf(exact)->requestedSize == 8);
    CHECK(qzCheckBlocks() == 0);

    // Five bytes round up to eight, so the end guard starts at offset 8 and this write stops just
    // short of it.
    std::memset(odd, 1, 8);  // bytes 6 to 8 are padding
    CHECK(qzCheckBlocks() == 0);
    CHECK(captured.empty());

    exact[8] = 'x';  // one past the end
    CHECK(qzCheckBlocks() == 1);
    CHECK(Saw("Vintrel over/underwrite memory error: \n"));
    CHECK(Saw("Non-object data (exact.cpp 10) at $"));
    CHECK(Saw(", size 8\n"));
    // This is the last byte of the start guard. The count rises to 2 for a single block because
    // each broken guard counts by itself.
    exact[-1] = 'y';  // and one before the start
    CHECK(qzCheckBlocks() == 2);

    // A damaged block is reported and kept, not released.
    captured.clear();
    qzDebugFree(exact);
    CHECK(Saw("Vintrel over/underwrite memory error"));
    counted = 0;
    qzTraverseBlocks(CountBlock);
    // Both blocks are still listed: the damaged one, whose free was refused, and `odd`.
    CHECK(counted == 2);

    // Mend it so it can go.
    qzMemoryBlock* block = qzMemoryBlockOf(exact);
    uint32_t start = qzMEMORY_GUARD_START, end = qzMEMORY_GUARD_END;
    // Each guard is four bytes long: the start guard lies at -4 and the end guard at +8, directly
    // after the data.
    std::memcpy(exact - 4, &start, 4);
    std::memcpy(exact + 8, &end, 4);
    CHECK(qzCheckBlocks() == 0);
    qzDebugFree(exact);
    qzDebugFree(odd);
    CHECK(block->blockId == qzMEMORY_ID_FREED);
    counted = 0;
    qzTraverseBlocks(CountBlock);
    CHECK(counted == 0);
}

TEST_CASE_FIXTURE(CaptureTrace, "a second free is reported and changes nothing")
{
    void* first = qzDebugAlloc(16, "twice.cpp", 3, FALSE);
    void* second = qzDebugAlloc(16, nullptr, 0, FALSE);
    qzDebugFree(first);
    CHECK(captured.empty());
    qzDebugFree(first);
    CHECK(Saw("Vintrel memory checking error: Object already deleted\n"));
    CHECK(Saw("(twice.cpp 3)"));
    qzSetCheckpoint(TRUE);
    CHECK(qzCheckBlocks() == 0);
    qzDebugFree(second);
    qzDebugFree(nullptr);
    CHECK(qzCheckBlocks() == 0);
}

TEST_CASE_FIXTURE(CaptureTrace, "a damaged header ends the check and blocks the free")
{
    qzSetCheckpoint(TRUE);
    CHECK(qzCheckBlocks() == 0);  // an empty list
    char* data = (char*)qzDebugAlloc(12, nullptr, 0, FALSE);
    qzMemoryBlock* block = qzMemoryBlockOf(data);
    // A header with an unknown id cannot be verified, so the check answers -1 instead of a count
    // of errors.
    block->blockId = 1;
    CHECK(qzCheckBlocks() == -1);
    qzDebugFree(data);
    CHECK(Saw("Can't verify memory struct - all bets are off!\n"));
    // With the live id back, the header verifies again and the free goes through.
    block->blockId = qzMEMORY_ID_LIVE;
    qzDebugFree(data);
    CHECK(qzCheckBlocks() == 0);
}

TEST_CASE_FIXTURE(CaptureTrace, "checkpoints limit the check to later blocks")
{
    char* before = (char*)qzDebugAlloc(4, nullptr, 0, FALSE);
    qzSetCheckpoint(FALSE);
    char* after = (char*)qzDebugAlloc(4, nullptr, 0, FALSE);
    // This damage lies in a block from before the checkpoint, so it is not counted until TRUE
    // widens the check: the results run 0, 1, 2.
    before[4] = 0;
    CHECK(qzCheckBlocks() == 0);
    after[4] = 0;
    CHECK(qzCheckBlocks() == 1);
    qzSetCheckpoint(TRUE);
    CHECK(qzCheckBlocks() == 2);
    uint32_t end = qzMEMORY_GUARD_END;
    std::memcpy(before + 4, &end, 4);
    std::memcpy(after + 4, &end, 4);
    // Freeing the checkpoint block moves the checkpoint back to its predecessor.
    qzSetCheckpoint(FALSE);
    char* last = (char*)qzDebugAlloc(4, nullptr, 0, FALSE);
    // `after` was the newest block when the checkpoint was set, so it is the checkpoint block;
    // once it is gone, `last` must still be covered.
    qzDebugFree(after);
    last[4] = 0;
    CHECK(qzCheckBlocks() == 1);
    std::memcpy(last + 4, &end, 4);
    qzDebugFree(last);
    qzDebugFree(before);
}

TEST_CASE_FIXTURE(CaptureTrace, "with check-all, each allocation checks the earlier blocks")
{
    qzSetCheckAll(TRUE);
    char* first = (char*)qzDebugAlloc(4, "early.cpp", 1, FALSE);
    // Offset 5 is the second byte of the end guard, which covers offsets 4 to 7. The next
    // allocation reports it without a call to qzCheckBlocks.
    first[5] = 0;
    void* second = qzDebugAlloc(4, nullptr, 0, FALSE);
    CHECK(Saw("over/underwrite"));
    CHECK(Saw("(early.cpp 1)"));
    uint32_t end = qzMEMORY_GUARD_END;
    std::memcpy(first + 4, &end, 4);
    qzDebugFree(second);
    qzDebugFree(first);
}

TEST_CASE_FIXTURE(CaptureTrace, "dumping object and plain blocks")
{
    // TRUE marks the block as holding an object, which is why the dump can name a class; the
    // qzDate is therefore constructed in it before the first dump.
    void* raw = qzDebugAlloc(sizeof(qzDate), "dates.cpp", 77, TRUE);
    qzDate* date = new (raw) qzDate(1, 1, 2000);
    CHECK(qzDumpBlock(qzMemoryBlockOf(date)));
    CHECK(Saw("Item (dates.cpp 77) at $"));
    CHECK(Saw(": qzDate\n"));
    void* plain = qzDebugAlloc(3, nullptr, 0, FALSE);
    captured.clear();
    CHECK(qzDumpBlock(qzMemoryBlockOf(plain)));
    CHECK(captured.find("Non-object data at $") == 0);
    CHECK(Saw(", size 3\n"));
    // An object's overrun names its class.
    captured.clear();
    char* bytes = (char*)raw;
    // The size rounded up to a multiple of 4 is the offset of the end guard: 13 would give 16, and
    // 16 stays 16. A second XOR with the same value restores the byte.
    bytes[(sizeof(qzDate) + 3) / 4 * 4] ^= 0x55;
    CHECK(qzCheckBlocks() == 1);
    CHECK(Saw("qzDate (dates.cpp 77)"));
    bytes[(sizeof(qzDate) + 3) / 4 * 4] ^= 0x55;
    // The object was placed in raw memory, so its destructor is called by hand before the block is
    // released.
    date->~qzDate();
    qzDebugFree(raw);
    qzDebugFree(plain);
}

TEST_CASE_FIXTURE(CaptureTrace, "with checking off, blocks are plain allocations")
{
    qzSetMemoryChecking(FALSE);
    CHECK_FALSE(qzGetMemoryChecking());
    void* data = qzDebugAlloc(32, nullptr, 0, FALSE);
    REQUIRE(data != nullptr);
    counted = 0;
    qzTraverseBlocks(CountBlock);
    CHECK(counted == 0);
    // Freed before the fixture turns checking on again, so that allocation and release run under
    // the same setting.
    qzDebugFree(data);
    CHECK(captured.empty());
}
