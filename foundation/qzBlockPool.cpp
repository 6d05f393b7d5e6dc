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
// The marks of the ordering by marks, shared by the pools and kept for the next ordering.
uint64_t* marks = nullptr;
size_t markCapacity = 0;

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
    chunkBits |= (uintptr_t)chunk;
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
    if (!OrderFreedByMarks())
        OrderFreedByRadix();
}

bool qzBlockPool::OrderFreedByMarks()
{
    // The blocks' distances above the lowest chunk share the low zero bits of the chunks' addresses
    // and of the size (chunks start aligned, blocks lie whole sizes apart): those bits are left
    // out, and what is left numbers each block's bit.
    const uintptr_t low = (uintptr_t)lowest, high = (uintptr_t)highest;
    const uintptr_t shared = chunkBits | (uintptr_t)size;
    int shift = 0;
    while (shift < 12 && !(shared & ((uintptr_t)1 << shift)))
        ++shift;
    const uintptr_t offPlace = ((uintptr_t)1 << shift) - 1;
    // A bitmap far wider than the blocks (a pool whose few chunks the heap placed far apart) costs
    // more to clear and read than sorting them would.
    const size_t bits = (size_t)((high - low) >> shift) + 1;
    const size_t words = (bits + 63) / 64;
    if (words > 8 * freeCount)
        return false;
    if (markCapacity < words) {
        uint64_t* bigger = (uint64_t*)realloc(marks, words * sizeof(uint64_t));
        if (!bigger)
            return false;
        marks = bigger;
        markCapacity = words;
    }
    memset(marks, 0, words * sizeof(uint64_t));
    for (size_t i = 0; i < freeCount; ++i) {
        const uintptr_t distance = (uintptr_t)freeBlocks[i] - low;
        // Outside the chunks or off a block's place (a block the pool never made), or given back
        // twice.
        if (distance >= high - low || (distance & offPlace))
            return false;
        const size_t bit = (size_t)(distance >> shift);
        const uint64_t mask = (uint64_t)1 << (bit & 63);
        if (marks[bit / 64] & mask)
            return false;
        marks[bit / 64] |= mask;
    }
    // Read back lowest first onto the top of the stack, which is taken first.
    size_t place = freeCount;
    for (size_t word = 0; word < words; ++word)
        for (uint64_t marked = marks[word]; marked; marked &= marked - 1) {
            const size_t bit = word * 64 + (size_t)__builtin_ctzll(marked);
            freeBlocks[--place] = (void*)(low + ((uintptr_t)bit << shift));
        }
    orderedCount = freeCount;
    return true;
}

void qzBlockPool::OrderFreedByRadix()
{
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
