#include "foundation/qzBlockPool.h"

#include <cstdlib>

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
