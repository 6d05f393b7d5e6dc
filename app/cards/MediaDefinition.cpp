#include "app/cards/MediaDefinition.h"

#include "app/cards/TypeRegistry.h"
#include "foundation/qzProlog.h"
#include "textwidgets/enhanced/qzFontMapping.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkMediaDefinition, vkTypeDefinition)

vkHeldDefinitionHook MediaCardDefinitionHook = nullptr;

namespace {

const vkCardTypeFile mediaFile = {
    "media_definition",
    "Wrong file type for media definition!",
    "Delete existing media cards before reloading their type definition.",
    MediaCardsOfTypeExist,
};

// One block type of a definition file: what the clause leaves out stays -1 (no colour).
qzFontMappingStructure* ReadBlockType(PrologTerm* clause)
{
    qzFontMappingStructure* entry = new qzFontMappingStructure;
    clause->GetAttributeValue("name", entry->name);
    clause->GetAttributeValue("type", entry->blockType);
    clause->GetAttributeValue("size", entry->pointSize);
    clause->GetAttributeValue("family", entry->family);
    clause->GetAttributeValue("style", entry->style);
    clause->GetAttributeValue("weight", entry->weight);
    clause->GetAttributeValue("colour", entry->colourName);
    clause->GetAttributeValue("underline", entry->underline);
    clause->GetAttributeValue("attribute", entry->sectionFlag);
    return entry;
}

}  // namespace

vkMediaDefinition::vkMediaDefinition() : blockTypes(nullptr) {}

vkMediaDefinition::~vkMediaDefinition()
{
    delete blockTypes;
}

void vkMediaDefinition::SetBlockTypes(qzFontMapping* mapping)
{
    if (mapping == blockTypes)
        return;
    delete blockTypes;
    blockTypes = mapping;
}

int vkMediaDefinition::WriteDefinition(std::ostream& stream)
{
    PrologDatabase database;
    database.Append(MakeCardTypeHeader(this, mediaFile.functor));
    for (qzNode* node = blockTypes ? blockTypes->First() : nullptr; node; node = node->Next()) {
        qzFontMappingStructure* entry = (qzFontMappingStructure*)node->Data();
        if (entry->name && strcmp(entry->name, qzRESERVED_BLOCK_NAME) == 0)
            continue;
        PrologTerm* clause = MakeBlockTypeClause("media_block_type", entry->name, entry->blockType, entry->pointSize,
                                                 entry->family, entry->style, entry->weight, entry->colourName);
        clause->AddAttributeValue("underline", entry->underline);
        clause->AddAttributeValue("attribute", entry->sectionFlag);
        database.Append(clause);
    }
    database.Write(stream);
    return 1;
}

int vkMediaDefinition::ReadDefinition(qzStringList* namesInUse)
{
    SetBlockTypes(new qzFontMapping);
    PrologDatabase database;
    if (!ParseCardTypeFile(this, mediaFile, database))
        return 0;
    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
        if (clause->IsFunctor("media_block_type"))
            blockTypes->AddEntry(ReadBlockType(clause));
        else if (clause->IsFunctor(mediaFile.functor) && !TakeCardTypeHeader(this, clause, namesInUse))
            return 0;
    }
    return 1;
}

qzFontMapping* NewDefaultMediaBlockTypes()
{
    qzFontMapping* copy = new qzFontMapping;
    for (qzNode* node = qzGetDefaultFontMapping()->First(); node; node = node->Next())
        copy->AddEntry(((qzFontMappingStructure*)node->Data())->Copy());
    return copy;
}

Bool MediaCardsOfTypeExist(const char* typeName, const vkTypeDefinition* definition)
{
    return CardsOfTypeExist(vkKIND_MEDIA_CARD, typeName, definition, MediaCardDefinitionHook);
}
