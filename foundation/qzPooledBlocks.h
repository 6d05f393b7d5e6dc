// Where objects made and deleted by the ten thousand live (the index's cards, items and links, a
// diagram's shapes, their regions and records): blocks from pools by size kept for the program's
// life, and names kept once for all the objects that carry them. A large index or diagram loads
// and clears without a heap block per object or per name, and the pages a cleared one leaves
// serve the next instead of going back to the system to be faulted in again.
#ifndef QZ_FOUNDATION_QZPOOLEDBLOCKS_H
#define QZ_FOUNDATION_QZPOOLEDBLOCKS_H

#include <cstddef>
#include <new>

// A block of at least the size, null when no memory is left; and its return with the same size.
void* qzTakeBlock(size_t size);
void qzGiveBlock(void* block, size_t size);
// The block, or the failure of new when no memory is left.
void* qzTakeBlockOrFail(size_t size);
// Fills every block given back with a pattern until turned off again: an object read after its
// deletion then finds nonsense rather than what it held (the fuzzing turns it on).
void qzPoisonFreedBlocks(bool on);

// The class-wide new and delete of a kind whose objects come from the pools; the size delete is
// given is that of the object's own class, however it is deleted (the destructor is virtual).
#define QZ_POOLED_BLOCKS                                                                                           \
    static void* operator new(size_t size) { return qzTakeBlockOrFail(size); }                                     \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return qzTakeBlock(size); }           \
    static void operator delete(void* block, size_t size) { qzGiveBlock(block, size); }

// The one copy of the text, kept for the program's life (null for null): for names that are few
// (type, region and colour names), every object that carries one points at the same text.
const char* qzSharedText(const char* text);

#endif
