// Pools of equal blocks for objects made and deleted by the hundred thousand
// (clause terms and their short texts, list nodes): taking and giving back a
// block costs a few instructions, and memory once taken is kept for the
// program's life, so a file read after another reuses it without going back
// to the heap (whose blocks cost far more, and whose freed pages may have to
// be faulted in again).
#ifndef QZ_FOUNDATION_QZBLOCKPOOL_H
#define QZ_FOUNDATION_QZBLOCKPOOL_H

#include <cstddef>

// Pools are made at constant initialisation (usable from any static
// constructor) and never destroyed. Single-threaded, like the library.
class qzBlockPool
{
public:
    constexpr explicit qzBlockPool(size_t blockSize)
        : size(blockSize < sizeof(void*) ? sizeof(void*) : blockSize), next(nullptr), chunkEnd(nullptr),
          freeBlocks(nullptr), freeCount(0), freeCapacity(0), overflow(nullptr)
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
            return freeBlocks[--freeCount];
        }
        if ((size_t)(chunkEnd - next) >= size) {
            void* block = next;
            next += size;
            return block;
        }
        return TakeSlow();
    }

    void Give(void* block)
    {
        if (freeCount < freeCapacity)
            freeBlocks[freeCount++] = block;
        else
            GiveSlow(block);
    }

private:
    static const size_t PrefetchDistance = 8;

    void* TakeSlow();
    void GiveSlow(void* block);

    // Freed blocks are kept as a stack of addresses rather than a chain
    // through the blocks, so taking one reads nothing from freed memory.
    size_t size;
    char* next;  // the unused rest of the newest chunk
    char* chunkEnd;
    void** freeBlocks;
    size_t freeCount;
    size_t freeCapacity;
    void* overflow;  // freed blocks chained through themselves when the stack cannot grow
};

#endif
