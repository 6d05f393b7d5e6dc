// The index object table: every card, item, link and diagram object that scripts and files name
// by number, found by the pair (card id, object id) together with its kind code.
//
// Keys: a card is (card id, -1), an item (its card's id, item id), a link (0, link id), the
// images and objects of a diagram card (card id, their id). The first object entered under a key
// keeps it; the table never owns the objects.
#ifndef MORVA_APP_CARDS_INDEXOBJECTS_H
#define MORVA_APP_CARDS_INDEXOBJECTS_H

#include "foundation/qzObject.h"

#include <cstdint>

// Makes the one table unless it exists.
void CreateIndexObjectTable();

// Enters the object. A taken key changes nothing and writes a clash warning naming both kinds
// to the development output.
void AddIndexObject(int32_t cardId, int32_t objectId, qzObject* object, int kind);
// Removes the entry under the key, if any; the object is untouched.
void RemoveIndexObject(int32_t cardId, int32_t objectId);
// Removes the entry under the key only when it holds that object.
void RemoveIndexObjectOf(int32_t cardId, int32_t objectId, qzObject* object);
// Between these two (they nest), removals are put off and made together at the end: deleting a
// large card removes its entries one by one in the order of its images, which lie apart in the
// table, and each removal waited on memory; made together, each starts loading entries further
// on. Any lookup or new entry meanwhile makes the removals put off first, so what the table
// answers is always as if they had been made at once.
void BeginIndexRemovals();
void EndIndexRemovals();
// The same for new entries (a loaded index enters its objects in the order of its file, which
// lie all over the table): made together, in the order of their places in the table. The first
// entry of a key keeps it and clashes are reported in the order of the entries, as when each is
// made at once.
void BeginIndexAdditions();
void EndIndexAdditions();
// The object under the key (its kind written through kind when given), or null.
qzObject* FindIndexObject(int32_t cardId, int32_t objectId, int* kind = nullptr);
// Starts loading the slot where the key is looked for: a reader that enters many objects whose
// ids lie apart in the table names the next ones ahead of their entries.
void PrefetchIndexObject(int32_t cardId, int32_t objectId);
// Removes every remaining entry, and drops the removals put off (the index is being cleared).
void ClearIndexObjects();
// The number of entries (removals put off made first).
size_t CountIndexObjects();

// The lookup scripts use: the object when its kind is the wanted one or descends from it (0
// accepts any); otherwise a type error on the script error stream and null. An absent key gives
// null silently.
qzObject* MorvaFindObject(int32_t cardId, int32_t objectId, int wantedKind);

#endif
