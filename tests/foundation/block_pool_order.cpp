#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/qzBlockPool.h"

namespace {

// Pools are never destroyed (OrderFreedBlocks walks every pool that took memory): the tests' own
// live as long as the program.
qzBlockPool scrambledPool(48);
qzBlockPool mixedPool(24);
qzBlockPool foreignPool(40);
qzBlockPool widePool(1520);
qzBlockPool runPool(24);

// A fixed shuffle, so that a failure repeats.
void Scramble(std::vector<void*>& blocks)
{
    unsigned long state = 7;
    for (size_t i = blocks.size(); i > 1; --i) {
        state = state * 1103515245UL + 12345UL;
        std::swap(blocks[i - 1], blocks[(state >> 8) % i]);
    }
}

std::vector<void*> TakeAll(qzBlockPool& pool, size_t count)
{
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) {
        void* block = pool.Take();
        REQUIRE(block != nullptr);
        blocks.push_back(block);
    }
    return blocks;
}

// The blocks given back in a shuffled order, the freed blocks ordered, and as many taken again.
std::vector<void*> GiveOrderTake(qzBlockPool& pool, std::vector<void*> given)
{
    Scramble(given);
    for (void* block : given)
        pool.Give(block);
    qzBlockPool::OrderFreedBlocks();
    return TakeAll(pool, given.size());
}

std::vector<void*> Sorted(std::vector<void*> blocks)
{
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

// Each block once.
bool Distinct(const std::vector<void*>& blocks)
{
    std::vector<void*> sorted = Sorted(blocks);
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Each block once, and the same blocks in both.
bool SameBlocks(const std::vector<void*>& one, const std::vector<void*>& two)
{
    return Distinct(one) && Sorted(one) == Sorted(two);
}

bool Ascending(const std::vector<void*>& blocks)
{
    for (size_t i = 1; i < blocks.size(); ++i)
        if ((uintptr_t)blocks[i - 1] >= (uintptr_t)blocks[i])
            return false;
    return true;
}

}  // namespace

TEST_CASE("blocks given back in any order are taken again in address order, each once")
{
    // More than one chunk, so that the order spans chunks the heap placed apart.
    const size_t count = 80000;
    std::vector<void*> blocks = TakeAll(scrambledPool, count);
    std::vector<void*> again = GiveOrderTake(scrambledPool, blocks);
    CHECK(Ascending(again));
    // Every block came back: the pool starts its chunks afresh, and the chunk it was carving when
    // they came back may lie below others, so the blocks taken may end in another chunk.
    CHECK(Distinct(again));
    // Once the freed ones are used up, the pool goes on with fresh memory.
    void* fresh = scrambledPool.Take();
    CHECK(fresh != nullptr);
    CHECK(std::find(again.begin(), again.end(), fresh) == again.end());
    scrambledPool.Give(fresh);
    for (void* block : again)
        scrambledPool.Give(block);
}

TEST_CASE("a second batch is ordered together with the ordered blocks below it")
{
    std::vector<void*> blocks = TakeAll(mixedPool, 90000);
    std::vector<void*> firstBatch(blocks.begin(), blocks.begin() + 40000);
    std::vector<void*> secondBatch(blocks.begin() + 40000, blocks.end());
    Scramble(firstBatch);
    Scramble(secondBatch);
    for (void* block : firstBatch)
        mixedPool.Give(block);
    qzBlockPool::OrderFreedBlocks();
    // Some of the ordered ones taken and given back in between.
    std::vector<void*> some = TakeAll(mixedPool, 3000);
    CHECK(Ascending(some));
    for (void* block : some)
        mixedPool.Give(block);
    for (void* block : secondBatch)
        mixedPool.Give(block);
    qzBlockPool::OrderFreedBlocks();
    std::vector<void*> again = TakeAll(mixedPool, blocks.size());
    CHECK(Ascending(again));
    CHECK(std::set<void*>(again.begin(), again.end()) == std::set<void*>(blocks.begin(), blocks.end()));
    for (void* block : again)
        mixedPool.Give(block);
}

TEST_CASE("blocks the pool never made or off a block's place are handed out again, each once")
{
    // A block of the heap and one inside a chunk but off a block's place: whichever way the
    // ordering goes, every block given back comes out again exactly once.
    std::vector<void*> blocks = TakeAll(foreignPool, 50000);
    void* heapBlock = malloc(40);
    REQUIRE(heapBlock != nullptr);
    void* offPlace = (char*)blocks[0] + 8;
    std::vector<void*> given(blocks.begin() + 1, blocks.end());
    given.push_back(heapBlock);
    given.push_back(offPlace);
    std::vector<void*> again = GiveOrderTake(foreignPool, given);
    CHECK(std::multiset<void*>(again.begin(), again.end()) == std::multiset<void*>(given.begin(), given.end()));
    // Without the strangers, the pool's own blocks are put in address order again.
    std::vector<void*> own;
    for (void* block : again)
        if (block != heapBlock && block != offPlace)
            own.push_back(block);
    free(heapBlock);
    own.push_back(blocks[0]);
    std::vector<void*> ordered = GiveOrderTake(foreignPool, own);
    CHECK(Ascending(ordered));
    CHECK(std::set<void*>(ordered.begin(), ordered.end()) == std::set<void*>(blocks.begin(), blocks.end()));
    for (void* block : ordered)
        foreignPool.Give(block);
}

TEST_CASE("large blocks over many chunks, every third kept, come out in address order, none lost or made up")
{
    // An odd large size: the blocks' places lie far apart and the chunks the heap placed between
    // them leave long stretches where no block can be.
    std::vector<void*> blocks = TakeAll(widePool, 60000);
    std::vector<void*> given, kept;
    for (size_t i = 0; i < blocks.size(); ++i)
        (i % 3 == 1 ? kept : given).push_back(blocks[i]);
    std::vector<void*> again = GiveOrderTake(widePool, given);
    CHECK(Ascending(again));
    CHECK(std::set<void*>(again.begin(), again.end()) == std::set<void*>(given.begin(), given.end()));
    for (void* block : again)
        widePool.Give(block);
    for (void* block : kept)
        widePool.Give(block);
}

namespace {

qzBlockPool wholePool(32);
qzBlockPool keptPool(56);
qzBlockPool chainedPool(24);

}  // namespace

TEST_CASE("a pool given back every block it made hands its memory out again, lowest first, each block once")
{
    // Over many chunks, given back in a shuffled order and twice over: the memory is reused each time.
    const size_t count = 100000;
    std::vector<void*> blocks = TakeAll(wholePool, count);
    for (int round = 0; round < 2; ++round) {
        std::vector<void*> again = GiveOrderTake(wholePool, blocks);
        CHECK(Ascending(again));
        blocks = again;
    }
    // Past them, new memory; and a few given back go out again before any new.
    void* fresh = wholePool.Take();
    CHECK(std::find(blocks.begin(), blocks.end(), fresh) == blocks.end());
    wholePool.Give(blocks[5]);
    CHECK(wholePool.Take() == blocks[5]);
    wholePool.Give(fresh);
    for (void* block : blocks)
        wholePool.Give(block);
    qzBlockPool::OrderFreedBlocks();
}

TEST_CASE("a block still in use is never handed out again, whatever else is given back with the rest")
{
    // One block kept in a chunk whose every other block comes back, with a stranger making the count
    // of blocks given back equal to the pool's: a block of the heap, one off a block's place, or none.
    struct Case {
        const char* stranger;
    } cases[] = {{"none"}, {"heap"}, {"off place"}};
    for (const Case& c : cases) {
        CAPTURE(c.stranger);
        std::vector<void*> blocks = TakeAll(keptPool, 70000);
        void* kept = blocks[40000];
        memset(kept, 0x5A, 56);
        std::vector<void*> given;
        for (void* block : blocks)
            if (block != kept)
                given.push_back(block);
        void* heapBlock = malloc(56);
        REQUIRE(heapBlock != nullptr);
        std::string name = c.stranger;
        if (name == "heap")
            given.push_back(heapBlock);
        else if (name == "off place")
            given.push_back((char*)blocks[100] + 8);
        std::vector<void*> again = GiveOrderTake(keptPool, given);
        CHECK(std::find(again.begin(), again.end(), kept) == again.end());
        CHECK(Sorted(again) == Sorted(given));
        for (void* block : again)
            if (block != heapBlock && (name != "off place" || block != given.back()))
                memset(block, 0, 56);
        bool untouched = true;
        for (int i = 0; i < 56; ++i)
            untouched = untouched && ((unsigned char*)kept)[i] == 0x5A;
        CHECK(untouched);
        // Every block the pool made back, the stranger kept out.
        std::vector<void*> own;
        for (void* block : again)
            if (block != heapBlock && (name != "off place" || block != given.back()))
                own.push_back(block);
        own.push_back(kept);
        free(heapBlock);
        for (void* block : own)
            keptPool.Give(block);
        qzBlockPool::OrderFreedBlocks();
    }
}

namespace {

qzBlockPool spreadPool(1008);

}  // namespace

TEST_CASE("chunks the heap placed far apart, with the heap's blocks between them, come back in order")
{
    // Large heap blocks taken between the pool's chunks (a megabyte each, a thousand of these
    // blocks) push each chunk far from the last, and blocks of the heap inside the span go back
    // with the pool's own.
    std::vector<void*> blocks, gaps;
    for (int round = 0; round < 6; ++round) {
        std::vector<void*> some = TakeAll(spreadPool, 1100);
        blocks.insert(blocks.end(), some.begin(), some.end());
        void* gap = malloc((size_t)6 << 20);
        REQUIRE(gap != nullptr);
        gaps.push_back(gap);
    }
    const uintptr_t low = (uintptr_t)*std::min_element(blocks.begin(), blocks.end());
    const uintptr_t high = (uintptr_t)*std::max_element(blocks.begin(), blocks.end());
    CHECK(high - low > 4 * blocks.size() * spreadPool.BlockSize());
    // Every fifth kept; the strangers a small heap block, the heap's in the gaps, and the first
    // places of the large ones.
    std::vector<void*> given, kept, strangers;
    for (size_t i = 0; i < blocks.size(); ++i)
        (i % 5 == 2 ? kept : given).push_back(blocks[i]);
    void* small = malloc(1008);
    REQUIRE(small != nullptr);
    strangers.push_back(small);
    for (void* gap : gaps) {
        strangers.push_back(gap);
        strangers.push_back((char*)gap + ((size_t)3 << 20));
    }
    std::vector<void*> withStrangers = given;
    withStrangers.insert(withStrangers.end(), strangers.begin(), strangers.end());
    std::vector<void*> again = GiveOrderTake(spreadPool, withStrangers);
    CHECK(std::multiset<void*>(again.begin(), again.end()) ==
          std::multiset<void*>(withStrangers.begin(), withStrangers.end()));
    // Without them, ordered; and once all come back, the pool starts afresh with each once.
    std::vector<void*> ordered = GiveOrderTake(spreadPool, given);
    CHECK(Ascending(ordered));
    CHECK(SameBlocks(ordered, given));
    std::vector<void*> all = ordered;
    all.insert(all.end(), kept.begin(), kept.end());
    std::vector<void*> whole = GiveOrderTake(spreadPool, all);
    CHECK(Ascending(whole));
    CHECK(Distinct(whole));
    for (void* block : whole)
        spreadPool.Give(block);
    qzBlockPool::OrderFreedBlocks();
    free(small);
    for (void* gap : gaps)
        free(gap);
}

TEST_CASE("more blocks than the stack holds are kept, each once, ordered or not")
{
    std::vector<void*> blocks = TakeAll(chainedPool, 100000);
    // Given back and taken again without an ordering.
    std::vector<void*> given(blocks.begin(), blocks.begin() + 80000);
    Scramble(given);
    for (void* block : given)
        chainedPool.Give(block);
    std::vector<void*> again = TakeAll(chainedPool, given.size());
    CHECK(SameBlocks(again, given));
    void* fresh = chainedPool.Take();
    CHECK(std::find(blocks.begin(), blocks.end(), fresh) == blocks.end());
    chainedPool.Give(fresh);
    // With every tenth kept, ordered: lowest first across the stack and what lies past it.
    std::vector<void*> some, kept;
    for (size_t i = 0; i < blocks.size(); ++i)
        (i % 10 == 3 ? kept : some).push_back(blocks[i]);
    std::vector<void*> ordered = GiveOrderTake(chainedPool, some);
    CHECK(Ascending(ordered));
    CHECK(SameBlocks(ordered, some));
    for (void* block : ordered)
        chainedPool.Give(block);
    for (void* block : kept)
        chainedPool.Give(block);
    qzBlockPool::OrderFreedBlocks();
}

// A run is blocks one after another that its taker hands out itself: it never holds a block in
// use, it waits while freed blocks do, it ends at its chunk's end, and what is left of it goes
// back whole, taken again in place when nothing was carved after it, else as freed blocks.
TEST_CASE("runs of blocks hold no block in use, and their rest goes back to be taken again once")
{
    const size_t size = runPool.BlockSize();
    std::vector<void*> taken = TakeAll(runPool, 10);
    std::vector<void*> inUse = taken;
    auto TakeRun = [&](size_t want) {
        size_t count = want;
        char* first = runPool.TakeRun(count);
        CHECK(count <= want);
        std::vector<void*> run;
        for (size_t i = 0; first && i < count; ++i)
            run.push_back(first + i * size);
        return run;
    };
    // A run of that many: one cut short by its chunk's end is left in use.
    auto TakeWholeRun = [&](size_t want) {
        std::vector<void*> run = TakeRun(want);
        while (run.size() != want)
            run = TakeRun(want);
        return run;
    };

    // Carved after the blocks taken, and not past the chunk: runs over many chunks stop at each end.
    std::vector<void*> run = TakeRun(100);
    REQUIRE(run.size() == 100);
    std::vector<void*> all = inUse;
    all.insert(all.end(), run.begin(), run.end());
    CHECK(Distinct(all));
    size_t runs = 0, blocks = 0;
    std::vector<void*> many;
    while (blocks < 200000) {
        std::vector<void*> next = TakeRun(4096);
        REQUIRE(!next.empty());
        blocks += next.size();
        ++runs;
        many.insert(many.end(), next.begin(), next.end());
    }
    CHECK(runs > 200000 / 4096 + 1);  // some stopped short at a chunk's end
    all.insert(all.end(), many.begin(), many.end());
    CHECK(Distinct(all));

    // The rest of the last run, nothing carved after it: taken again in place.
    std::vector<void*> last = TakeWholeRun(50);
    runPool.GiveRun((char*)last[20], (char*)last[49] + size);
    for (size_t i = 20; i < 50; ++i)
        CHECK(runPool.Take() == last[i]);

    // The rest of a run with a block carved after it: freed blocks, taken again before new memory,
    // and no run while they wait.
    std::vector<void*> early = TakeWholeRun(40);
    void* after = runPool.Take();
    runPool.GiveRun((char*)early[10], (char*)early[39] + size);
    size_t none = 7;
    CHECK(runPool.TakeRun(none) == nullptr);
    CHECK(none == 0);
    std::vector<void*> again = TakeAll(runPool, 30);
    CHECK(SameBlocks(again, std::vector<void*>(early.begin() + 10, early.end())));
    CHECK(runPool.TakeRun(none = 3) != nullptr);
    CHECK(none == 3);
    runPool.Give(after);
    CHECK(runPool.TakeRun(none = 3) == nullptr);
    CHECK(runPool.Take() == after);
}
