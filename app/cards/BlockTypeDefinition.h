// What the hypertext and the media types share: the block types they own (a mapping of the kind's
// window), and their file of a header clause and one clause per block type.
#ifndef MORVA_APP_CARDS_BLOCKTYPEDEFINITION_H
#define MORVA_APP_CARDS_BLOCKTYPEDEFINITION_H

#include "app/cards/TypeDefinition.h"
#include "foundation/qzProlog.h"
#include "textwidgets/qzBlockTypeList.h"

#include <cstring>
#include <ostream>

// How a kind's block types stand in its definition file: the header clause, then one clause of
// the block functor per block type with the values both kinds have, the kind's own (when it has
// any) and the section flag ("attribute").
template <class Mapping, class Entry>
struct vkBlockTypeFile {
    vkCardTypeFile header;
    const char* blockFunctor;
    // The kind's own values of a block type to its clause, and from it; null when it has none.
    void (*writeOwn)(PrologTerm* clause, Entry* entry);
    void (*readOwn)(PrologTerm* clause, Entry* entry);
    Bool readsIntoNewList;  // a read starts from a new, empty list rather than the one held
};

// Mapping: the kind's list of block types, a qzBlockTypeList of Entry.
template <class Mapping, class Entry>
class vkBlockTypeDefinition : public vkTypeDefinition
{
public:
    vkBlockTypeDefinition(Mapping* types, const vkBlockTypeFile<Mapping, Entry>& fileFormat)
        : blockTypes(types), format(fileFormat)
    {
    }
    ~vkBlockTypeDefinition() override { delete blockTypes; }
    vkBlockTypeDefinition(const vkBlockTypeDefinition&) = delete;
    vkBlockTypeDefinition& operator=(const vkBlockTypeDefinition&) = delete;

    Mapping* GetBlockTypes() const { return blockTypes; }
    // Takes the mapping over, deleting the one held.
    void SetBlockTypes(Mapping* mapping)
    {
        if (mapping == blockTypes)
            return;
        delete blockTypes;
        blockTypes = mapping;
    }

    // The header clause and one block clause per block type in list order, the reserved entries
    // left out; 1.
    int WriteDefinition(std::ostream& stream) override
    {
        PrologDatabase database;
        database.Append(MakeCardTypeHeader(this, format.header.functor));
        for (qzNode* node = blockTypes ? blockTypes->First() : nullptr; node; node = node->Next()) {
            Entry* entry = (Entry*)node->Data();
            if (entry->name && strcmp(entry->name, qzRESERVED_BLOCK_NAME) == 0)
                continue;
            PrologTerm* clause = MakeBlockTypeClause(format.blockFunctor, entry->name, entry->blockType,
                                                     entry->pointSize, entry->family, entry->style, entry->weight,
                                                     entry->colourName);
            if (format.writeOwn)
                format.writeOwn(clause, entry);
            clause->AddAttributeValue("attribute", entry->sectionFlag);
            database.Append(clause);
        }
        database.Write(stream);
        return 1;
    }
    // Reads the file found through the search path; 1 on success, 0 when it is missing
    // (silently), is no definition of the kind, has cards of its type in the index, or the user
    // declines to replace a type whose name is in the list given.
    int ReadDefinition(qzStringList* namesInUse) override
    {
        if (format.readsIntoNewList)
            SetBlockTypes(new Mapping);
        PrologDatabase database;
        if (!ParseCardTypeFile(this, format.header, database))
            return 0;
        for (qzNode* node = database.First(); node; node = node->Next()) {
            PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
            if (clause->IsFunctor(format.blockFunctor))
                ReadBlockType(clause);
            else if (clause->IsFunctor(format.header.functor) && !TakeCardTypeHeader(this, clause, namesInUse))
                return 0;
        }
        return 1;
    }

    Mapping* blockTypes;

private:
    // One block type of the file, appended: what the clause leaves out stays -1 (no colour).
    void ReadBlockType(PrologTerm* clause)
    {
        Entry* entry = new Entry;
        clause->GetAttributeValue("name", entry->name);
        clause->GetAttributeValue("type", entry->blockType);
        clause->GetAttributeValue("size", entry->pointSize);
        clause->GetAttributeValue("family", entry->family);
        clause->GetAttributeValue("style", entry->style);
        clause->GetAttributeValue("weight", entry->weight);
        clause->GetAttributeValue("colour", entry->colourName);
        clause->GetAttributeValue("attribute", entry->sectionFlag);
        if (format.readOwn)
            format.readOwn(clause, entry);
        blockTypes->AppendEntry(entry);
    }

    const vkBlockTypeFile<Mapping, Entry>& format;
};

#endif
