// Pools of equal blocks for objects made and deleted by the hundred thousand
// (clause terms and their short texts, list nodes): taking and giving back a
// block costs a few instructions, and memory once taken is kept for the
// program's life, so a file read after another reuses it without going back
// to the heap (whose blocks cost far more, and whose freed pages may have to
// be faulted in again).
#ifndef QZ_FOUNDATION_QZBLOCKPOOL_H
#define QZ_FOUNDATION_QZBLOCKPOOL_H

#include <cstddef>
#include <cstdint>

// Pools are made at constant initialisation (usable from any static
// constructor) and never destroyed. Single-threaded, like the library.
class qzBlockPool
{
public:
    constexpr explicit qzBlockPool(size_t blockSize)
        : size(blockSize < sizeof(void*) ? sizeof(void*) : blockSize), next(nullptr), chunkEnd(nullptr),
          freeBlocks(nullptr), freeCount(0), freeCapacity(0), overflow(nullptr), overflowCount(0),
          orderedOverflow(0), orderedCount(0), chunks(nullptr), smallChunk(nullptr), current(nullptr), carved(0), lowest(nullptr),
          highest(nullptr), chunkBits(0), nextPool(nullptr)
    {
    }

    size_t BlockSize() const { return size; }

    // A block, or null when no memory is left.
    void* Take()
    {
        if (freeCount) {
            // Freed blocks are usually out of the cache by now: ask for one a
            // few takes ahead, so the misses overlap.
            if (freeCount > PrefetchDistance)
                __builtin_prefetch(freeBlocks[freeCount - PrefetchDistance], 1);
            --freeCount;
            orderedCount = orderedCount < freeCount ? orderedCount : freeCount;
            return freeBlocks[freeCount];
        }
        // Blocks chained past the stack go before new memory.
        if ((size_t)(chunkEnd - next) >= size && !overflow) {
            void* block = next;
            next += size;
            return block;
        }
        return TakeSlow();
    }

    // Up to count blocks one after another, carved for a taker that hands them out itself (a
    // reader takes one for each of millions of terms): answers the first and sets count to how
    // many there are, or null and none while freed blocks wait (they go first: Take) or no memory
    // is left. The blocks not handed out go back by GiveRun.
    char* TakeRun(size_t& count);
    // The blocks [from, end) of a run, not handed out.
    void GiveRun(char* from, char* end);
    // Whether freed blocks wait to be taken again.
    bool HasFreed() const { return freeCount != 0; }

    void Give(void* block)
    {
        if (freeCount < freeCapacity)
            freeBlocks[freeCount++] = block;
        else
            GiveSlow(block);
    }

    // Freed blocks come back last-freed-first, and a large structure is freed in another order
    // than it was made (a card's images go in the canvas's order, with them their objects and
    // lines in the order of their arcs): what is made next from them lies scattered, one cache
    // line and more for every block, and every walk over it waits on memory. After a large batch
    // of frees (a card deleted), every pool that got many blocks back since it was last ordered
    // hands them out again in address order, so that what is made together lies together. A pool
    // whose every block has come back starts its chunks afresh, in address order, and keeps no
    // list of them.
    static void OrderFreedBlocks();

private:
    static const size_t PrefetchDistance = 8;
    // Fewer blocks freed than that since the last ordering are not worth it. A thousand are:
    // the lists a card of a thousand nodes makes again from them (the clauses of its file, its
    // items and objects) are walked node by node, and scattered nodes cost a miss of the cache
    // each (clearing the list of a load's 3,300 clauses took 0.3 ms, against 0.02 ms ordered).
    static const size_t OrderedBatch = (size_t)1 << 10;

    // A stack of more freed blocks than that would be new memory as large as a part of what the
    // blocks hold (a whole clause database given back is millions of terms): the blocks past it
    // are chained through themselves, whose pages are in memory already.
    static const size_t MostStacked = (size_t)1 << 20;

    // The head of each chunk: the chunks are kept, in the order they are carved.
    struct Chunk
    {
        Chunk* next;
        size_t blocks;  // the places for blocks it holds
    };
    static const size_t ChunkHead = 16;  // the first block's offset, keeping the heap's alignment
    char* FirstBlock(Chunk* chunk) const { return (char*)chunk + ChunkHead; }
    size_t CarvedBlocks() const { return carved + (current ? (size_t)(next - FirstBlock(current)) / size : 0); }

    void OrderFreed();
    // The freed blocks in address order by marking each in a bitmap of its chunk's places and
    // reading the marks back, or the chunks started afresh when every block the pool carved is
    // marked; FALSE (the freed blocks unchanged) when a block lies outside the chunks or twice,
    // the chunks are too many or too far apart for the blocks given back, or there was no room
    // for the marks.
    bool OrderFreedByMarks();
    void OrderFreedByRadix();
    // Every chunk unused again, the lowest first; no freed block is kept.
    void StartChunksAfresh();

    void* TakeSlow();
    void GiveSlow(void* block);

    // Freed blocks are kept as a stack of addresses rather than a chain
    // through the blocks, so taking one reads nothing from freed memory.
    size_t size;
    char* next;  // the unused rest of the chunk being carved
    char* chunkEnd;
    void** freeBlocks;
    size_t freeCount;
    size_t freeCapacity;
    void* overflow;  // freed blocks chained through themselves past the stack
    size_t overflowCount;
    size_t orderedOverflow;  // the end of the chain, in address order and not taken since
    size_t orderedCount;  // the bottom of the stack, in address order and not taken since
    Chunk* chunks;  // every chunk taken, the order they are carved in
    Chunk* smallChunk;  // the first taken, smaller than the others
    Chunk* current;  // the chunk being carved; those before it are carved whole
    size_t carved;  // the blocks of the chunks before the current one
    char* lowest;  // the lowest first block and the highest chunk end: every block lies in [lowest, highest)
    char* highest;
    uintptr_t chunkBits;  // the first blocks' addresses or-ed: their low zero bits are the alignment all share
    qzBlockPool* nextPool;  // the pools that took memory, chained for OrderFreedBlocks
};

#endif
