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
    // blocks' distances below the highest (a comparison sort of the hundreds of thousands of
    // blocks a large card gives back cost a third of its deletion), in passes of at most 8 bits:
    // each pass's scatter writes to as many places at once as it has buckets, and with a few
    // thousand of them every write missed the cache (a large card's pools took half as long again
    // in passes of 11 or 12 bits). Blocks lie at least their size
    // apart, so the distances' bits below the largest power of two within the size tell no two
    // apart and are left out of the key.
    const uintptr_t low = (uintptr_t)lowest, high = (uintptr_t)highest;
    int skipped = 0;
    while (((size_t)2 << skipped) <= size)
        ++skipped;
    const int MostBits = 8;
    int keyBits = 0;
    for (uintptr_t span = (high - low) >> skipped; span; span >>= 1)
        ++keyBits;
    const int passes = (keyBits + MostBits - 1) / MostBits;
    const int bits = passes ? (keyBits + passes - 1) / passes : 0;
    const size_t buckets = (size_t)1 << bits;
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
        const int shift = skipped + pass * bits;
        size_t counts[(size_t)1 << MostBits] = {};
        for (size_t i = 0; i < freeCount; ++i)
            ++counts[((high - (uintptr_t)from[i]) >> shift) & (buckets - 1)];
        size_t place = 0;
        for (size_t b = 0; b < buckets; ++b) {
            size_t here = counts[b];
            counts[b] = place;
            place += here;
        }
        for (size_t i = 0; i < freeCount; ++i)
            to[counts[((high - (uintptr_t)from[i]) >> shift) & (buckets - 1)]++] = from[i];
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
