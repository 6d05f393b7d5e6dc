#include "app/cards/IndexObjects.h"

#include "app/cards/IdTable.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzString.h"
#include "scripthost/ScriptErrorStream.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Keys are equal when both numbers are, as their texts "card*object" are.
struct Slot {
    int32_t card;
    int32_t object;
    int kind;
    bool full;
    qzObject* value;  // not owned

    bool Used() const { return full; }
    bool SameKey(const Slot& other) const { return card == other.card && object == other.object; }
    // The two numbers mixed, but a card (object -1) and the objects of that card whose ids follow
    // its own, in one run of 4, stay side by side: a card and its items are made together, with
    // ids in a row, and the first of them make one miss of the cache rather than one each. Runs
    // of 16 filled whole blocks of slots wherever ids came in a row (a large diagram's images,
    // objects and items), and the blocks ran into each other: a lookup read some seven slots and
    // a removal moved entries along some twenty-four, against two or three and four or five now.
    size_t Hash() const
    {
        uint32_t run = object == -1 ? (uint32_t)card : (uint32_t)object;
        uint32_t h = (uint32_t)card * 2654435761u;
        h ^= (run >> 2) + 0x9e3779b9u + (h << 6) + (h >> 2);
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return ((size_t)h << 2) | (run & 3);
    }
};

vkIdTable<Slot> table;

Slot* Lookup(int32_t cardId, int32_t objectId)
{
    return table.Find(Slot{cardId, objectId, 0, true, nullptr});
}

// A removal or an entry put off: the key and the object (for a removal, the object the entry
// must hold, null for any), an entry's kind, and its place among the entries put off.
struct PendingChange {
    int32_t card;
    int32_t object;
    int kind;
    uint32_t order;
    qzObject* value;
};

// Kept from one batch for the next. Either removals or entries wait, never both: a change of the
// other sort makes those waiting first.
PendingChange* pending = nullptr;
size_t pendingCount = 0, pendingCapacity = 0;
bool pendingAdditions = false;
int removalDepth = 0, additionDepth = 0;

const char* KindName(int kind);

void RemoveNow(int32_t cardId, int32_t objectId, qzObject* object)
{
    Slot* found = Lookup(cardId, objectId);
    if (found && (!object || found->value == object))
        table.Remove(found);
}

// Many changes put off (a large card's removals, a loaded index's entries) are first dealt by
// where their entries lie into 256 stretches of the table, taken highest first: each stretch is
// read while it is in the caches, where the entries in the order of the changes lay all over a
// table of megabytes and every one was a miss of the cache and of the page table. Within a
// stretch they keep their order, or go last first. Null when there was no room for them so dealt.
PendingChange* sorted = nullptr;
size_t sortedCapacity = 0;

const PendingChange* ChangesByPlace(bool lastFirst)
{
    const size_t slots = table.SlotCount();
    const size_t fewest = 4096;
    if (pendingCount < fewest || slots < 512)
        return nullptr;
    if (sortedCapacity < pendingCount) {
        auto* bigger = (PendingChange*)realloc(sorted, pendingCount * sizeof(PendingChange));
        if (!bigger)
            return nullptr;
        sorted = bigger;
        sortedCapacity = pendingCount;
    }
    int shift = 0;
    while (((size_t)256 << shift) < slots)
        ++shift;
    auto stretch = [&](const PendingChange& change) {
        return (table.HomeOf(Slot{change.card, change.object, 0, true, nullptr}) >> shift) & 255;
    };
    size_t counts[256] = {};
    for (size_t i = 0; i < pendingCount; ++i)
        ++counts[stretch(pending[i])];
    size_t place = 0;
    for (size_t b = 256; b-- > 0;) {
        size_t here = counts[b];
        counts[b] = place;
        place += here;
    }
    if (lastFirst)
        for (size_t i = pendingCount; i-- > 0;)
            sorted[counts[stretch(pending[i])]++] = pending[i];
    else
        for (size_t i = 0; i < pendingCount; ++i)
            sorted[counts[stretch(pending[i])]++] = pending[i];
    return sorted;
}

// The removals put off, each starting the load of an entry some removals on. They go last first:
// the entries of objects made together have ids in a row and lie side by side in the table, and
// taking the first of such a run moved all after it back one slot, at each removal again. (Any
// order leaves the same entries: a new entry is only made after the removals put off, and of
// several removals of one key any that applies takes the one entry.)
void MakePendingRemovals()
{
    const size_t ahead = 16;
    if (const PendingChange* byPlace = ChangesByPlace(true)) {
        for (size_t i = 0; i < pendingCount; ++i) {
            if (i + ahead < pendingCount)
                table.Prefetch(Slot{byPlace[i + ahead].card, byPlace[i + ahead].object, 0, true, nullptr});
            RemoveNow(byPlace[i].card, byPlace[i].object, byPlace[i].value);
        }
        pendingCount = 0;
        return;
    }
    for (size_t i = pendingCount; i-- > 0;) {
        if (i >= ahead)
            table.Prefetch(Slot{pending[i - ahead].card, pending[i - ahead].object, 0, true, nullptr});
        RemoveNow(pending[i].card, pending[i].object, pending[i].value);
    }
    pendingCount = 0;
}

// Enters the object; false when the key was taken (the entry there stays, and its kind is put
// in oldKind).
bool AddNow(int32_t cardId, int32_t objectId, qzObject* object, int kind, int* oldKind)
{
    bool added = false;
    Slot* slot = table.Add(Slot{cardId, objectId, kind, true, object}, &added);
    if (slot && !added) {
        *oldKind = slot->kind;
        return false;
    }
    return true;
}

void WarnOfClash(int32_t cardId, int32_t objectId, int oldKind, int kind)
{
    WriteScriptOutput(qzString("Warning: hash table clash, card = %ld, item = %ld, old type = %s, new type = %s\n",
                               (long)cardId, (long)objectId, KindName(oldKind), KindName(kind))
                          .Chars());
}

// The entries put off, in their stretches of the table (the table given room for all first, so
// that it does not grow in between). The first of a key keeps it, as made one by one; each clash
// is reported in the order of the entries.
void MakePendingAdditions()
{
    const size_t ahead = 16;
    table.Reserve(table.Count() + pendingCount);
    const PendingChange* changes = ChangesByPlace(false);
    if (!changes)
        changes = pending;
    struct Clash {
        PendingChange change;
        int oldKind;
    };
    std::vector<Clash> clashes;
    for (size_t i = 0; i < pendingCount; ++i) {
        if (i + ahead < pendingCount)
            table.Prefetch(Slot{changes[i + ahead].card, changes[i + ahead].object, 0, true, nullptr});
        const PendingChange& change = changes[i];
        int oldKind = 0;
        if (!AddNow(change.card, change.object, change.value, change.kind, &oldKind))
            clashes.push_back({change, oldKind});
    }
    pendingCount = 0;
    std::sort(clashes.begin(), clashes.end(),
              [](const Clash& one, const Clash& two) { return one.change.order < two.change.order; });
    for (const Clash& clash : clashes)
        WarnOfClash(clash.change.card, clash.change.object, clash.oldKind, clash.change.kind);
}

void MakePendingChanges()
{
    if (pendingCount == 0)
        return;
    if (pendingAdditions)
        MakePendingAdditions();
    else
        MakePendingRemovals();
}

// Puts the change off when a batch of its sort is open and room is left; false when it must be
// made at once (after those put off, in order).
bool PutOff(bool addition, int32_t cardId, int32_t objectId, qzObject* object, int kind)
{
    if ((addition ? additionDepth : removalDepth) == 0 || pendingCount >= UINT32_MAX)
        return false;
    if (pendingCount > 0 && pendingAdditions != addition)
        MakePendingChanges();
    if (pendingCount == pendingCapacity) {
        size_t capacity = pendingCapacity ? pendingCapacity * 2 : 1024;
        auto* bigger = (PendingChange*)realloc(pending, capacity * sizeof(PendingChange));
        if (!bigger)
            return false;
        pending = bigger;
        pendingCapacity = capacity;
    }
    pendingAdditions = addition;
    pending[pendingCount] = PendingChange{cardId, objectId, kind, (uint32_t)pendingCount, object};
    ++pendingCount;
    return true;
}

void Remove(int32_t cardId, int32_t objectId, qzObject* object)
{
    if (PutOff(false, cardId, objectId, object, 0))
        return;
    MakePendingChanges();
    RemoveNow(cardId, objectId, object);
}

const char* KindName(int kind)
{
    const char* name = GetObjectKindName(kind);
    return name ? name : "unknown";
}

}  // namespace

void CreateIndexObjectTable()
{
    table.Reserve(2048);
}

void AddIndexObject(int32_t cardId, int32_t objectId, qzObject* object, int kind)
{
    if (PutOff(true, cardId, objectId, object, kind))
        return;
    MakePendingChanges();
    int oldKind = 0;
    if (!AddNow(cardId, objectId, object, kind, &oldKind))
        WarnOfClash(cardId, objectId, oldKind, kind);
}

void RemoveIndexObject(int32_t cardId, int32_t objectId) { Remove(cardId, objectId, nullptr); }

void RemoveIndexObjectOf(int32_t cardId, int32_t objectId, qzObject* object)
{
    if (object)
        Remove(cardId, objectId, object);
}

void BeginIndexRemovals() { ++removalDepth; }

void EndIndexRemovals()
{
    if (removalDepth > 0 && --removalDepth == 0 && !pendingAdditions)
        MakePendingChanges();
}

void BeginIndexAdditions() { ++additionDepth; }

void EndIndexAdditions()
{
    if (additionDepth > 0 && --additionDepth == 0 && pendingAdditions)
        MakePendingChanges();
}

qzObject* FindIndexObject(int32_t cardId, int32_t objectId, int* kind)
{
    MakePendingChanges();
    Slot* found = Lookup(cardId, objectId);
    if (!found)
        return nullptr;
    if (kind)
        *kind = found->kind;
    return found->value;
}

void PrefetchIndexObject(int32_t cardId, int32_t objectId)
{
    table.Prefetch(Slot{cardId, objectId, 0, true, nullptr});
}

size_t CountIndexObjects()
{
    MakePendingChanges();
    return table.Count();
}

void ClearIndexObjects()
{
    pendingCount = 0;
    table.Clear();
}

qzObject* MorvaFindObject(int32_t cardId, int32_t objectId, int wantedKind)
{
    int found = 0;
    qzObject* object = FindIndexObject(cardId, objectId, &found);
    if (!object)
        return nullptr;
    if (IsObjectKindOf(found, wantedKind))
        return object;
    scriptErrorStream << qzString("Type error: %s found where %s expected.\n", KindName(found), KindName(wantedKind))
                             .Chars();
    return nullptr;
}
