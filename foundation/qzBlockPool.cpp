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
// Where each chunk's marks begin, and the chunks a megabyte window of the span meets, kept as well.
struct MarkStretch
{
    uintptr_t low, high;
    size_t firstBit;
};
struct MarkWindow
{
    uintptr_t split;  // the chunk starting inside the window, or UINTPTR_MAX
    uint32_t below, above;  // the chunks below and from the split
};
char* markPlaces = nullptr;
size_t markPlaceBytes = 0;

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
    // The blocks' distances above their chunk's first block share the low zero bits of the first
    // blocks' addresses and of the size (blocks lie whole sizes apart): those bits are left out,
    // and what is left numbers each block's bit.
    const uintptr_t shared = chunkBits | (uintptr_t)size;
    int shift = 0;
    while (shift < 12 && !(shared & ((uintptr_t)1 << shift)))
        ++shift;
    const uintptr_t offPlace = ((uintptr_t)1 << shift) - 1;
    const size_t count = freeCount + overflowCount;
    // Each chunk has bits of its own, in address order: the heap places a large pool's chunks
    // among other memory, hundreds of megabytes apart, and bits for the whole span between them
    // came to more than the blocks.
    size_t chunkCount = 0;
    for (Chunk* chunk = chunks; chunk; chunk = chunk->next)
        ++chunkCount;
    // A block's chunk is found by the megabyte window of the span it lies in: a window meets two
    // large chunks at most (they are a megabyte or more each), the one over its start and one
    // starting inside it; the small first chunk is looked at apart.
    const int WindowShift = 20;
    uintptr_t largeLow = UINTPTR_MAX, largeHigh = 0;
    for (Chunk* chunk = chunks; chunk; chunk = chunk->next)
        if (chunk != smallChunk) {
            largeLow = std::min(largeLow, (uintptr_t)FirstBlock(chunk));
            largeHigh = std::max(largeHigh, (uintptr_t)FirstBlock(chunk) + chunk->blocks * size);
        }
    const uintptr_t windowBase = largeHigh ? largeLow >> WindowShift << WindowShift : 0;
    const size_t windowCount = largeHigh ? (size_t)((largeHigh - 1 - windowBase) >> WindowShift) + 1 : 0;
    // Windows far more than the blocks (chunks lying gigabytes apart) cost more to set than
    // sorting would.
    if (windowCount > count / 16 + 64)
        return false;
    const size_t needed = chunkCount * sizeof(MarkStretch) + windowCount * sizeof(MarkWindow);
    if (markPlaceBytes < needed) {
        free(markPlaces);
        markPlaces = (char*)malloc(needed);
        markPlaceBytes = markPlaces ? needed : 0;
        if (!markPlaces)
            return false;
    }
    auto* stretches = (MarkStretch*)markPlaces;
    auto* windows = (MarkWindow*)(markPlaces + chunkCount * sizeof(MarkStretch));
    size_t small = 0;
    {
        size_t i = 0;
        for (Chunk* chunk = chunks; chunk; chunk = chunk->next, ++i)
            stretches[i] = {(uintptr_t)FirstBlock(chunk), (uintptr_t)FirstBlock(chunk) + chunk->blocks * size, 0};
        std::sort(stretches, stretches + chunkCount,
                  [](const MarkStretch& one, const MarkStretch& two) { return one.low < two.low; });
    }
    size_t words = 0;
    for (size_t i = 0; i < chunkCount; ++i) {
        stretches[i].firstBit = words * 64;
        words += (size_t)((stretches[i].high - stretches[i].low) >> shift) / 64 + 1;
        if (stretches[i].low == (uintptr_t)FirstBlock(smallChunk))
            small = i;
    }
    // A bitmap of more than two words for each block given back (few given back from many chunks)
    // costs more to clear and read than sorting them would, and is new memory twice the sort's.
    // Fewer are cheaper: a word is cleared and read in a few instructions, where the sort moves
    // each block in three passes (a pool of large blocks, a few to each 64 bits, gives that much).
    if (words > count * 2)
        return false;
    const uint32_t NoChunk = UINT32_MAX;
    for (size_t w = 0; w < windowCount; ++w)
        windows[w] = {UINTPTR_MAX, NoChunk, NoChunk};
    for (size_t i = 0; i < chunkCount; ++i) {
        if (i == small)
            continue;
        size_t w = (size_t)((stretches[i].low - windowBase) >> WindowShift);
        const size_t last = (size_t)((stretches[i].high - 1 - windowBase) >> WindowShift);
        if (stretches[i].low > windowBase + ((uintptr_t)w << WindowShift)) {
            windows[w].split = stretches[i].low;
            windows[w].above = (uint32_t)i;
            ++w;
        }
        for (; w <= last; ++w)
            windows[w].below = (uint32_t)i;
    }
    if (markCapacity < words) {
        // What the marks held is cleared below: a new block, not a copy.
        free(marks);
        marks = (uint64_t*)malloc(words * sizeof(uint64_t));
        markCapacity = marks ? words : 0;
        if (!marks)
            return false;
    }
    memset(marks, 0, words * sizeof(uint64_t));
    const MarkStretch smallStretch = stretches[small];
    // The bit of a block, or SIZE_MAX outside the chunks or off a block's place (a block the pool
    // never made).
    auto bitOf = [&](uintptr_t block) {
        const MarkStretch* stretch = &smallStretch;
        if (block - smallStretch.low >= smallStretch.high - smallStretch.low) {
            const size_t w = (size_t)((block - windowBase) >> WindowShift);
            if (w >= windowCount)
                return SIZE_MAX;
            const uint32_t i = block >= windows[w].split ? windows[w].above : windows[w].below;
            if (i == NoChunk)
                return SIZE_MAX;
            stretch = &stretches[i];
        }
        const uintptr_t distance = block - stretch->low;
        if (distance >= stretch->high - stretch->low || (distance & offPlace))
            return SIZE_MAX;
        return stretch->firstBit + (size_t)(distance >> shift);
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
    for (size_t i = 0; i < chunkCount; ++i) {
        const size_t end = i + 1 < chunkCount ? stretches[i + 1].firstBit / 64 : words;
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
