#include "foundation/qzBlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The pools that have taken a chunk, newest first (pools are never destroyed).
qzBlockPool* poolsInUse = nullptr;
// The other half of the radix sort's passes, shared by the pools and kept for the next ordering.
void** scratch = nullptr;
size_t scratchCapacity = 0;

}  // namespace

void* qzBlockPool::TakeSlow()
{
    if (overflow) {
        void* block = overflow;
        overflow = *(void**)block;
        return block;
    }
    // A small first chunk for pools that stay small, then large ones.
    size_t bytes = chunkEnd ? 1 << 20 : 1 << 14;
    if (bytes < size)
        bytes = size;
    char* chunk = (char*)malloc(bytes);
    if (!chunk)
        return nullptr;
    if (!chunkEnd) {
        nextPool = poolsInUse;
        poolsInUse = this;
        lowest = chunk;
        highest = chunk + bytes;
    }
    lowest = std::min(lowest, chunk);
    highest = std::max(highest, chunk + bytes);
    next = chunk + size;
    chunkEnd = chunk + bytes / size * size;
    return chunk;
}

void qzBlockPool::GiveSlow(void* block)
{
    size_t capacity = freeCapacity ? freeCapacity * 2 : 1024;
    void** bigger = (void**)realloc(freeBlocks, capacity * sizeof(void*));
    if (!bigger) {
        // No memory for a longer stack: keep the block all the same.
        *(void**)block = overflow;
        overflow = block;
        return;
    }
    freeBlocks = bigger;
    freeCapacity = capacity;
    freeBlocks[freeCount++] = block;
}

void qzBlockPool::OrderFreed()
{
    // As many given back as lie ordered below them at the least: cards deleted one after another
    // sort the whole stack again only when it has doubled.
    size_t given = freeCount - orderedCount;
    if (given < OrderedBatch || given < orderedCount)
        return;
    // Taken from the top of the stack: the highest addresses go to the bottom. A radix sort on the
    // blocks' distances below the highest, 11 bits a pass (the counts stay in the first-level
    // cache): a comparison sort of the hundreds of thousands of blocks a large card gives back
    // cost a third of its deletion.
    const uintptr_t low = (uintptr_t)lowest, high = (uintptr_t)highest;
    // Blocks are at least a pointer apart: the low bits say nothing.
    const int Skipped = 3, Bits = 11;
    const size_t Buckets = (size_t)1 << Bits;
    int passes = 0;
    for (uintptr_t span = (high - low) >> Skipped; span; span >>= Bits)
        ++passes;
    if (scratchCapacity < freeCount) {
        void** bigger = (void**)realloc(scratch, freeCount * sizeof(void*));
        // Without room to sort they stay as they are: only the order of later takes suffers.
        if (!bigger)
            return;
        scratch = bigger;
        scratchCapacity = freeCount;
    }
    void** from = freeBlocks;
    void** to = scratch;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = Skipped + pass * Bits;
        size_t counts[Buckets] = {};
        for (size_t i = 0; i < freeCount; ++i)
            ++counts[((high - (uintptr_t)from[i]) >> shift) & (Buckets - 1)];
        size_t place = 0;
        for (size_t& count : counts) {
            size_t here = count;
            count = place;
            place += here;
        }
        for (size_t i = 0; i < freeCount; ++i)
            to[counts[((high - (uintptr_t)from[i]) >> shift) & (Buckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != freeBlocks)
        memcpy(freeBlocks, from, freeCount * sizeof(void*));
    orderedCount = freeCount;
}

void qzBlockPool::OrderFreedBlocks()
{
    for (qzBlockPool* pool = poolsInUse; pool; pool = pool->nextPool)
        pool->OrderFreed();
}
