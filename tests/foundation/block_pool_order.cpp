#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "foundation/qzBlockPool.h"

namespace {

// Pools are never destroyed (OrderFreedBlocks walks every pool that took memory): the tests' own
// live as long as the program.
qzBlockPool scrambledPool(48);
qzBlockPool mixedPool(24);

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
    Scramble(blocks);
    for (void* block : blocks)
        scrambledPool.Give(block);
    qzBlockPool::OrderFreedBlocks();
    std::vector<void*> again = TakeAll(scrambledPool, count);
    CHECK(Ascending(again));
    CHECK(std::set<void*>(again.begin(), again.end()) == std::set<void*>(blocks.begin(), blocks.end()));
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
