// Where the index's cards, items and links live: blocks from pools kept for the program's life,
// and type names kept once for all the objects that carry them. An index of many thousand cards
// loads and clears without a heap block per object or per type name, and the pages a cleared
// index leaves serve the next one instead of going back to the system to be faulted in again.
#ifndef MORVA_APP_CARDS_INDEX_MEMORY_H
#define MORVA_APP_CARDS_INDEX_MEMORY_H

#include <cstddef>
#include <new>

// A block of at least the size, null when no memory is left; and its return with the same size.
void* TakeIndexBlock(size_t size);
void GiveIndexBlock(void* block, size_t size);
// The block, or the failure of new when no memory is left.
void* TakeIndexBlockOrFail(size_t size);

// The class-wide new and delete of a kind whose objects come from the index blocks; the size
// delete is given is that of the object's own class, however it is deleted.
#define VK_INDEX_BLOCKS                                                                                            \
    static void* operator new(size_t size) { return TakeIndexBlockOrFail(size); }                                  \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return TakeIndexBlock(size); }        \
    static void operator delete(void* block, size_t size) { GiveIndexBlock(block, size); }

// The one copy of the name, kept for the program's life (null for null): type names are few,
// and every card, item and link of a type points at the same text.
const char* SharedTypeName(const char* name);

#endif
