// The list part of the block-type mappings of the hypertext window and of the enhanced text
// window: entries keyed by block type, in the order they were added. Lookups by type find the
// first entry of that type, lookups by name the first entry of exactly that name. The list owns
// its entries.
//
// Entry is a qzObject with the fields `name` (a string or null) and `blockType`.
#ifndef MORVA_TEXTWIDGETS_QZBLOCKTYPELIST_H
#define MORVA_TEXTWIDGETS_QZBLOCKTYPELIST_H

#include "foundation/qzList.h"

#include <string.h>

// The name of the entries that ClearMappings keeps.
#define qzRESERVED_BLOCK_NAME "RESERVED"

template <class Entry> class qzBlockTypeList : public qzList
{
public:
    qzBlockTypeList() : qzList(qzListKeyInteger), cursor(nullptr) {}
    // Deletes every entry.
    ~qzBlockTypeList() override
    {
        for (qzNode* node = First(); node; node = node->Next())
            delete node->Data();
    }

    Entry* FindByType(int blockType) const
    {
        qzNode* node = Find((intptr_t)blockType);
        return node ? (Entry*)node->Data() : nullptr;
    }
    // Entries without a name never match.
    Entry* FindByName(const char* name) const
    {
        if (!name)
            return nullptr;
        for (qzNode* node = First(); node; node = node->Next()) {
            Entry* entry = (Entry*)node->Data();
            if (entry->name && strcmp(entry->name, name) == 0)
                return entry;
        }
        return nullptr;
    }
    // The name of the first entry of the type, null when there is none.
    const char* GetTypeName(int blockType) const
    {
        Entry* entry = FindByType(blockType);
        return entry ? entry->name : nullptr;
    }
    // Deletes every entry but those named "RESERVED".
    void ClearMappings()
    {
        qzNode* node = First();
        while (node) {
            qzNode* next = node->Next();
            Entry* entry = (Entry*)node->Data();
            if (!entry->name || strcmp(entry->name, qzRESERVED_BLOCK_NAME) != 0) {
                DeleteNode(node);
                delete entry;
            }
            node = next;
        }
        cursor = nullptr;
    }
    // Takes the entry out of the list and deletes it; nothing for one that is not in the list.
    void DeleteEntry(Entry* entry)
    {
        qzNode* node = entry ? Member(entry) : nullptr;
        if (!node)
            return;
        if (cursor == node)
            cursor = node->Next();
        DeleteNode(node);
        delete entry;
    }
    // Gives the entry another block type in place: it keeps its place in the list, and lookups by
    // type find it under the new type at once, agreeing with what the owner writes out and reads
    // back.
    void SetEntryType(Entry* entry, int blockType)
    {
        entry->blockType = blockType;
        if (qzNode* node = Member(entry))
            node->key.integer = blockType;
    }
    // The block types in list order; -1 at the end.
    int GetFirstType()
    {
        cursor = First();
        return GetNextType();
    }
    int GetNextType()
    {
        if (!cursor)
            return -1;
        int type = ((Entry*)cursor->Data())->blockType;
        cursor = cursor->Next();
        return type;
    }

    // Appends the entry (the list owns it) under its type; one of a type already present stays
    // behind the earlier.
    void AppendEntry(Entry* entry) { Append((intptr_t)entry->blockType, entry); }

protected:
    qzNode* cursor;
};

#endif
