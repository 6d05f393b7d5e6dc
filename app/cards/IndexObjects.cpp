#include "app/cards/IndexObjects.h"

#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzString.h"
#include "scripthost/ScriptErrorStream.h"

#include <cstdio>

namespace {

// The key text: "card*object", decimal, e.g. "17*-1".
struct IndexKey {
    char text[32];
    long bucketValue;
    IndexKey(int32_t cardId, int32_t objectId)
    {
        snprintf(text, sizeof text, "%ld*%ld", (long)cardId, (long)objectId);
        // The byte sum of such keys falls in a few hundred values, crowding large indexes into
        // few buckets; the bucket comes from the two numbers mixed instead. The key text still
        // decides what matches.
        uint32_t h = (uint32_t)cardId * 2654435761u;
        h ^= (uint32_t)objectId + 0x9e3779b9u + (h << 6) + (h >> 2);
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        bucketValue = (long)(h & 0x7fffffff);
    }
};

qzHashTable& Table()
{
    CreateIndexObjectTable();
    return *IndexObjectTable;
}

const char* KindName(int kind)
{
    const char* name = GetObjectKindName(kind);
    return name ? name : "unknown";
}

}  // namespace

void CreateIndexObjectTable()
{
    // Large indexes hold a hundred thousand keys: 65,536 buckets keep each bucket's list short.
    // The bucket lists are made when first used.
    if (!IndexObjectTable)
        IndexObjectTable = new qzHashTable(qzListKeyString, 65536);
}

void AddIndexObject(int32_t cardId, int32_t objectId, qzObject* object, int kind)
{
    IndexKey key(cardId, objectId);
    vkIndexObjectEntry* old = (vkIndexObjectEntry*)Table().Get(key.bucketValue, key.text);
    if (old) {
        WriteScriptOutput(qzString("Warning: hash table clash, card = %ld, item = %ld, old type = %s, new type = %s\n",
                                   (long)cardId, (long)objectId, KindName(old->kind), KindName(kind))
                              .Chars());
        return;
    }
    Table().Put(key.bucketValue, key.text, new vkIndexObjectEntry(kind, object));
}

void RemoveIndexObject(int32_t cardId, int32_t objectId)
{
    IndexKey key(cardId, objectId);
    delete (vkIndexObjectEntry*)Table().Delete(key.bucketValue, key.text);
}

qzObject* FindIndexObject(int32_t cardId, int32_t objectId, int* kind)
{
    IndexKey key(cardId, objectId);
    vkIndexObjectEntry* entry = (vkIndexObjectEntry*)Table().Get(key.bucketValue, key.text);
    if (!entry)
        return nullptr;
    if (kind)
        *kind = entry->kind;
    return entry->object;
}

void ClearIndexObjects()
{
    qzHashTable& table = Table();
    table.DeleteContents(TRUE);
    table.Clear();
    table.DeleteContents(FALSE);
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
