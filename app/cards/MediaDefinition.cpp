/*
 * Describes media types to the shared block type code through one table: the file's clause names,
 * its messages and the functions for the underlining value. The constructor hands the table to the
 * base class. Separate functions copy the default block types and look for cards of a type.
 */
#include "app/cards/MediaDefinition.h"

#include "app/cards/TypeRegistry.h"
#include "foundation/qzProlog.h"
#include "textwidgets/enhanced/qzFontMapping.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkMediaDefinition, vkTypeDefinition)

vkHeldDefinitionHook MediaCardDefinitionHook = nullptr;

namespace {

// What a media block type has of its own: the underlining.
void WriteOwnValues(PrologTerm* clause, qzFontMappingStructure* entry)
{
    // The key must match the one ReadOwnValues asks for, or a written value would not be found
    // again.
    clause->AddAttributeValue("underline", entry->underline);
}

void ReadOwnValues(PrologTerm* clause, qzFontMappingStructure* entry)
{
    clause->GetAttributeValue("underline", entry->underline);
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
    ReadOwnValues,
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
    // The hook is read at each call, so one installed later still takes effect.
    return CardsOfTypeExist(vkKIND_MEDIA_CARD, typeName, definition, MediaCardDefinitionHook);
}
