// What the hypertext and the media types share: the block types they own (a mapping of the kind's
// window), and their file of a header clause and one clause per block type.
#ifndef MORVA_APP_CARDS_BLOCKTYPEDEFINITION_H
#define MORVA_APP_CARDS_BLOCKTYPEDEFINITION_H

#include "app/cards/TypeDefinition.h"
#include "foundation/qzProlog.h"
#include "textwidgets/qzBlockTypeList.h"

#include <cstring>
#include <ostream>

// Mapping: the kind's list of block types, a qzBlockTypeList of Entry.
template <class Mapping, class Entry>
class vkBlockTypeDefinition : public vkTypeDefinition
{
public:
    explicit vkBlockTypeDefinition(Mapping* types) : blockTypes(types) {}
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

    Mapping* blockTypes;

protected:
    // The header clause and one clause of the functor per block type in list order, the reserved
    // entries left out, each with the values both kinds have and then the kind's own; 1.
    int WriteBlockTypes(std::ostream& stream, const vkCardTypeFile& file, const char* blockFunctor,
                        void (*addOwn)(PrologTerm* clause, Entry* entry))
    {
        PrologDatabase database;
        database.Append(MakeCardTypeHeader(this, file.functor));
        for (qzNode* node = blockTypes ? blockTypes->First() : nullptr; node; node = node->Next()) {
            Entry* entry = (Entry*)node->Data();
            if (entry->name && strcmp(entry->name, qzRESERVED_BLOCK_NAME) == 0)
                continue;
            PrologTerm* clause = MakeBlockTypeClause(blockFunctor, entry->name, entry->blockType, entry->pointSize,
                                                     entry->family, entry->style, entry->weight, entry->colourName);
            addOwn(clause, entry);
            database.Append(clause);
        }
        database.Write(stream);
        return 1;
    }
    // The file parsed, its header taken, and each clause of the functor read into the block types
    // by read; 0 when ParseCardTypeFile or TakeCardTypeHeader refuses.
    int ReadBlockTypes(qzStringList* namesInUse, const vkCardTypeFile& file, const char* blockFunctor,
                       void (*read)(Mapping* blockTypes, PrologTerm* clause))
    {
        PrologDatabase database;
        if (!ParseCardTypeFile(this, file, database))
            return 0;
        for (qzNode* node = database.First(); node; node = node->Next()) {
            PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
            if (clause->IsFunctor(blockFunctor))
                read(blockTypes, clause);
            else if (clause->IsFunctor(file.functor) && !TakeCardTypeHeader(this, clause, namesInUse))
                return 0;
        }
        return 1;
    }
};

#endif
