// A table of entries keyed by numbers (ids, addresses), for lookups among many thousands of entries.
#ifndef MORVA_APP_CARDS_ID_TABLE_H
#define MORVA_APP_CARDS_ID_TABLE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

// An address mixed for a table keyed by addresses (blocks are 16-byte aligned).
inline size_t vkAddressHash(const void* address)
{
    return (size_t)(((uint64_t)(uintptr_t)address >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}

// Open addressing with linear probing, kept at most half full: a lookup reads one or two
// neighbouring slots of one block, where bucket lists or a map of nodes go through scattered heap
// blocks. Removal moves the following entries of the run back into the gap, so no slot is ever
// marked deleted. An Entry is a small value whose default is an empty slot and which answers
// Used(), Hash() (its key mixed) and SameKey(other).
//
// The largest block of slots of a deleted table (of 256 KB or more) is kept for the next table of
// the kind that wants that many: the heap hands a block that large out as fresh pages, and the
// first touch of each page cost more than filling the table (a diagram load and the card it fills
// make tables of megabytes, and the next load or card wants the same again).
template <class Entry>
class vkIdTable
{
public:
    vkIdTable() = default;
    vkIdTable(const vkIdTable&) = delete;
    vkIdTable& operator=(const vkIdTable&) = delete;
    ~vkIdTable() { LetGo(slots, slots ? mask + 1 : 0); }

    // Room for that many entries without growing; FALSE when no memory was left (the table unchanged).
    bool Reserve(size_t entries)
    {
        size_t count = slots ? mask + 1 : 16;
        while (count < entries * 2)
            count *= 2;
        return (slots && count == mask + 1) || Rehash(count);
    }
    // The entry with the key of the one given, or null.
    Entry* Find(const Entry& key) const
    {
        if (!slots)
            return nullptr;
        for (size_t i = key.Hash() & mask; slots[i].Used(); i = (i + 1) & mask)
            if (slots[i].SameKey(key))
                return &slots[i];
        return nullptr;
    }
    // The number of slots, and the slot where a search for the key begins: callers with many keys
    // to look up can take them in the order of their places.
    size_t SlotCount() const { return slots ? mask + 1 : 0; }
    size_t Count() const { return used; }
    size_t HomeOf(const Entry& key) const { return key.Hash() & mask; }
    // Starts loading the slot where a search for the key begins and the two after it (a search
    // reads a few, and a removal moves the run after it back): a deletion of many entries that lie
    // apart in the table names them ahead of their removal.
    void Prefetch(const Entry& key) const
    {
        if (!slots)
            return;
        size_t i = key.Hash() & mask;
        __builtin_prefetch(&slots[i]);
        __builtin_prefetch(&slots[(i + 2) & mask]);
    }
    // Stores the entry unless one with its key is there already (that one stays, and added, when
    // given, is set FALSE); null only when no memory was left for it. Should memory run out, the
    // table fills past half, never full.
    Entry* Add(const Entry& entry, bool* added = nullptr)
    {
        if (added)
            *added = false;
        if (Entry* old = Find(entry))
            return old;
        if ((used + 1) * 2 > (slots ? mask + 1 : 0) && !Rehash(slots ? (mask + 1) * 2 : 16) &&
            (!slots || used + 1 > mask))
            return nullptr;
        size_t i = entry.Hash() & mask;
        while (slots[i].Used())
            i = (i + 1) & mask;
        slots[i] = entry;
        ++used;
        if (added)
            *added = true;
        return &slots[i];
    }
    // Takes out an entry Find answered.
    void Remove(Entry* found)
    {
        size_t gap = (size_t)(found - slots);
        for (size_t j = gap;;) {
            j = (j + 1) & mask;
            if (!slots[j].Used())
                break;
            // An entry whose home lies cyclically in (gap, j] stays; any other moves into the gap.
            size_t home = slots[j].Hash() & mask;
            bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
            if (stays)
                continue;
            slots[gap] = slots[j];
            gap = j;
        }
        slots[gap] = Entry();
        --used;
    }
    // Empties every slot, keeping their number.
    void Clear()
    {
        if (slots)
            std::fill(slots, slots + mask + 1, Entry());
        used = 0;
    }

private:
    // Kept until the program ends, like the largest table it stood for.
    struct Spare {
        Entry* slots;
        size_t count;
    };
    static Spare& TheSpare()
    {
        static Spare spare = {nullptr, 0};
        return spare;
    }
    static Entry* NewSlots(size_t count)
    {
        Spare& spare = TheSpare();
        if (spare.slots && spare.count == count) {
            Entry* kept = spare.slots;
            spare.slots = nullptr;
            std::fill(kept, kept + count, Entry());
            return kept;
        }
        return new (std::nothrow) Entry[count]();
    }
    static void LetGo(Entry* block, size_t count)
    {
        Spare& spare = TheSpare();
        if (block && count * sizeof(Entry) >= ((size_t)256 << 10) && count >= spare.count) {
            delete[] spare.slots;
            spare.slots = block;
            spare.count = count;
            return;
        }
        delete[] block;
    }

    bool Rehash(size_t count)
    {
        Entry* bigger = NewSlots(count);
        if (!bigger)
            return false;
        Entry* old = slots;
        size_t oldCount = old ? mask + 1 : 0;
        slots = bigger;
        mask = count - 1;
        for (size_t i = 0; i < oldCount; ++i) {
            if (!old[i].Used())
                continue;
            size_t j = old[i].Hash() & mask;
            while (slots[j].Used())
                j = (j + 1) & mask;
            slots[j] = old[i];
        }
        delete[] old;
        return true;
    }

    Entry* slots = nullptr;
    size_t mask = 0;  // the number of slots - 1
    size_t used = 0;
};

// Addresses, each held once: a set in one table, where a set of nodes took a heap block for each.
class vkAddressSet
{
public:
    // False when it held the address already, or had no room for it.
    bool Insert(const void* address)
    {
        bool added = false;
        table.Add(Slot{address}, &added);
        return added;
    }
    bool Has(const void* address) const { return table.Find(Slot{address}) != nullptr; }
    bool Reserve(size_t count) { return table.Reserve(count); }

private:
    struct Slot {
        const void* address = nullptr;

        bool Used() const { return address != nullptr; }
        bool SameKey(const Slot& other) const { return address == other.address; }
        size_t Hash() const { return vkAddressHash(address); }
    };
    vkIdTable<Slot> table;
};

#endif
