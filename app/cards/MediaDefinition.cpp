#include "app/cards/MediaDefinition.h"

#include "app/cards/TypeRegistry.h"
#include "foundation/qzProlog.h"
#include "textwidgets/enhanced/qzFontMapping.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkMediaDefinition, vkTypeDefinition)

vkHeldDefinitionHook MediaCardDefinitionHook = nullptr;

namespace {

// One block type of a definition file: what the clause leaves out stays -1 (no colour).
void ReadBlockType(qzFontMapping* blockTypes, PrologTerm* clause)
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
    blockTypes->AddEntry(entry);
}

// What a media block type has of its own: the underlining and the section flag.
void WriteOwnValues(PrologTerm* clause, qzFontMappingStructure* entry)
{
    clause->AddAttributeValue("underline", entry->underline);
    clause->AddAttributeValue("attribute", entry->sectionFlag);
}

const vkBlockTypeFile<qzFontMapping, qzFontMappingStructure> mediaFile = {
    {
        "media_definition",
        "Wrong file type for media definition!",
        "Delete existing media cards before reloading their type definition.",
        MediaCardsOfTypeExist,
    },
    "media_block_type",
    WriteOwnValues,
    ReadBlockType,
    TRUE,
};

}  // namespace

vkMediaDefinition::vkMediaDefinition() : vkBlockTypeDefinition(nullptr, mediaFile) {}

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
