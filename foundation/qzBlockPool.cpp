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
        --overflowCount;
        orderedOverflow = orderedOverflow < overflowCount ? orderedOverflow : overflowCount;
        return block;
    }
    // The next chunk kept from before the pool started afresh, or a new one: a small first chunk
    // for pools that stay small, then large ones.
    Chunk* chunk = current ? current->next : chunks;
    if (!chunk) {
        size_t bytes = chunks ? 1 << 20 : 1 << 14;
        if (bytes < ChunkHead + size)
            bytes = ChunkHead + size;
        chunk = (Chunk*)malloc(bytes);
        if (!chunk)
            return nullptr;
        chunk->next = nullptr;
        chunk->blocks = (bytes - ChunkHead) / size;
        if (!chunks) {
            nextPool = poolsInUse;
            poolsInUse = this;
            chunks = smallChunk = chunk;
            lowest = FirstBlock(chunk);
            highest = (char*)chunk + bytes;
        } else {
            Chunk* last = current;
            while (last->next)
                last = last->next;
            last->next = chunk;
        }
        chunkBits |= (uintptr_t)FirstBlock(chunk);
        lowest = std::min(lowest, FirstBlock(chunk));
        highest = std::max(highest, (char*)chunk + bytes);
    }
    if (current)
        carved += current->blocks;
    current = chunk;
    next = FirstBlock(chunk) + size;
    chunkEnd = FirstBlock(chunk) + chunk->blocks * size;
    return FirstBlock(chunk);
}

char* qzBlockPool::TakeRun(size_t& count)
{
    if (freeCount || overflow || !count) {
        count = 0;
        return nullptr;
    }
    if ((size_t)(chunkEnd - next) < size) {
        // The next chunk: its first block is taken as any take does, and left to the run.
        if (!TakeSlow()) {
            count = 0;
            return nullptr;
        }
        next -= size;
    }
    size_t room = (size_t)(chunkEnd - next) / size;
    if (count > room)
        count = room;
    char* first = next;
    next += count * size;
    return first;
}

void qzBlockPool::GiveRun(char* from, char* end)
{
    // Nothing carved since the run: its rest is carved again. Else its blocks are freed blocks.
    if (end == next && from < end) {
        next = from;
        return;
    }
    for (; from < end; from += size)
        Give(from);
}

void qzBlockPool::GiveSlow(void* block)
{
    if (freeCapacity < MostStacked) {
        size_t capacity = freeCapacity ? freeCapacity * 2 : 1024;
        void** bigger = (void**)realloc(freeBlocks, capacity * sizeof(void*));
        if (bigger) {
            freeBlocks = bigger;
            freeCapacity = capacity;
            freeBlocks[freeCount++] = block;
            return;
        }
    }
    *(void**)block = overflow;
    overflow = block;
    ++overflowCount;
}

void qzBlockPool::OrderFreed()
{
    // As many given back as lie ordered below them at the least: cards deleted one after another
    // sort the whole stack again only when it has doubled.
    size_t given = freeCount - orderedCount + overflowCount - orderedOverflow;
    if (given < OrderedBatch || given < orderedCount + orderedOverflow)
        return;
    if (!OrderFreedByMarks())
        OrderFreedByRadix();
}

void qzBlockPool::StartChunksAfresh()
{
    // The chunks relinked lowest first (a large pool has a few hundred).
    Chunk* sorted = nullptr;
    while (Chunk* chunk = chunks) {
        chunks = chunk->next;
        Chunk** place = &sorted;
        while (*place && (uintptr_t)*place < (uintptr_t)chunk)
            place = &(*place)->next;
        chunk->next = *place;
        *place = chunk;
    }
    chunks = sorted;
    current = nullptr;
    carved = 0;
    next = chunkEnd = nullptr;
    freeCount = orderedCount = 0;
    overflow = nullptr;
    overflowCount = orderedOverflow = 0;
}

bool qzBlockPool::OrderFreedByMarks()
{
    // The blocks' distances above the lowest first block share the low zero bits of the first blocks'
    // addresses and of the size (blocks lie whole sizes apart): those bits are left out, and what is
    // left numbers each block's bit.
    const uintptr_t shared = chunkBits | (uintptr_t)size;
    int shift = 0;
    while (shift < 12 && !(shared & ((uintptr_t)1 << shift)))
        ++shift;
    const uintptr_t offPlace = ((uintptr_t)1 << shift) - 1;
    const size_t count = freeCount + overflowCount;
    // The bits of a stretch of addresses each: the small first chunk apart from the large ones when
    // the heap placed it far from them, lest the bitmap span the distance between.
    struct Stretch
    {
        uintptr_t low, high;
        size_t firstBit;
    } stretches[2];
    int stretchCount = 1;
    stretches[0] = {(uintptr_t)lowest, (uintptr_t)highest, 0};
    uintptr_t largeLow = UINTPTR_MAX, largeHigh = 0;
    for (Chunk* chunk = chunks; chunk; chunk = chunk->next)
        if (chunk != smallChunk) {
            largeLow = std::min(largeLow, (uintptr_t)FirstBlock(chunk));
            largeHigh = std::max(largeHigh, (uintptr_t)FirstBlock(chunk) + chunk->blocks * size);
        }
    const uintptr_t smallLow = (uintptr_t)FirstBlock(smallChunk), smallHigh = smallLow + smallChunk->blocks * size;
    const size_t wholeWords = (size_t)((stretches[0].high - stretches[0].low) >> shift) / 64 + 1;
    if (largeHigh && wholeWords > count / 2 && (smallHigh <= largeLow || smallLow >= largeHigh)) {
        stretchCount = 2;
        const Stretch small = {smallLow, smallHigh, 0}, large = {largeLow, largeHigh, 0};
        stretches[0] = smallLow < largeLow ? small : large;
        stretches[1] = smallLow < largeLow ? large : small;
    }
    size_t words = 0;
    for (int i = 0; i < stretchCount; ++i) {
        stretches[i].firstBit = words * 64;
        words += (size_t)((stretches[i].high - stretches[i].low) >> shift) / 64 + 1;
    }
    // A bitmap far wider than the blocks (a pool whose chunks lie among other memory) costs more to
    // clear and read than sorting them would, and is new memory as large as the sort's.
    if (words > count / 2)
        return false;
    if (markCapacity < words) {
        // What the marks held is cleared below: a new block, not a copy.
        free(marks);
        marks = (uint64_t*)malloc(words * sizeof(uint64_t));
        markCapacity = marks ? words : 0;
        if (!marks)
            return false;
    }
    memset(marks, 0, words * sizeof(uint64_t));
    // The bit of a block, or SIZE_MAX outside the chunks or off a block's place (a block the pool
    // never made).
    auto bitOf = [&](uintptr_t block) {
        for (int i = 0; i < stretchCount; ++i) {
            const uintptr_t distance = block - stretches[i].low;
            if (distance < stretches[i].high - stretches[i].low)
                return distance & offPlace ? SIZE_MAX : stretches[i].firstBit + (size_t)(distance >> shift);
        }
        return SIZE_MAX;
    };
    auto marked = [&](size_t bit) { return (marks[bit / 64] >> (bit & 63)) & 1; };
    auto mark = [&](void* block) {
        const size_t bit = bitOf((uintptr_t)block);
        // A stranger, or a block given back twice.
        if (bit == SIZE_MAX || marked(bit))
            return false;
        marks[bit / 64] |= (uint64_t)1 << (bit & 63);
        return true;
    };
    for (size_t i = 0; i < freeCount; ++i)
        if (!mark(freeBlocks[i]))
            return false;
    for (void* block = overflow; block; block = *(void**)block)
        if (!mark(block))
            return false;
    if (count == CarvedBlocks()) {
        // As many as the pool carved, none twice: all of them when each carved place is marked
        // (a block of the heap given back instead of one still in use must not start it afresh).
        bool all = true;
        for (Chunk* chunk = chunks; chunk && all; chunk = chunk == current ? nullptr : chunk->next) {
            const size_t step = size >> shift;
            const size_t places = chunk == current ? (size_t)(next - FirstBlock(chunk)) / size : chunk->blocks;
            size_t bit = places ? bitOf((uintptr_t)FirstBlock(chunk)) : 0;
            for (size_t place = 0; place < places && all; ++place, bit += step)
                all = marked(bit);
        }
        if (all) {
            StartChunksAfresh();
            return true;
        }
    }
    // Read back lowest first onto the top of the stack, which is taken first, and past what the
    // stack holds, onto the chain in address order.
    const size_t stacked = count < freeCapacity ? count : freeCapacity;
    size_t place = stacked, read = 0;
    void** tail = &overflow;
    for (int i = 0; i < stretchCount; ++i) {
        const size_t end = i + 1 < stretchCount ? stretches[i + 1].firstBit / 64 : words;
        for (size_t word = stretches[i].firstBit / 64; word < end; ++word)
            for (uint64_t bits = marks[word]; bits; bits &= bits - 1) {
                const size_t bit = word * 64 + (size_t)__builtin_ctzll(bits) - stretches[i].firstBit;
                void* block = (void*)(stretches[i].low + ((uintptr_t)bit << shift));
                if (read++ < stacked)
                    freeBlocks[--place] = block;
                else {
                    *tail = block;
                    tail = (void**)block;
                }
            }
    }
    *tail = nullptr;
    freeCount = stacked;
    orderedCount = freeCount;
    overflowCount = orderedOverflow = count - stacked;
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
    // The chain stays as it is: not sorted again until more are given back.
    orderedOverflow = overflowCount;
}

void qzBlockPool::OrderFreedBlocks()
{
    for (qzBlockPool* pool = poolsInUse; pool; pool = pool->nextPool)
        pool->OrderFreed();
}
