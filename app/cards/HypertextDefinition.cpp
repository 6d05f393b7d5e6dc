#include "app/cards/HypertextDefinition.h"

#include "app/cards/TypeRegistry.h"
#include "foundation/qzProlog.h"
#include "graphics/qzGDIObject.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkHypertextDefinition, vkTypeDefinition)

vkHeldDefinitionHook HypertextCardDefinitionHook = nullptr;

namespace {

// One block type of a definition file: what the clause leaves out stays -1 (no colour).
void ReadBlockType(qzHyperTextMapping* blockTypes, PrologTerm* clause)
{
    int type = -1, size = -1, family = -1, style = -1, weight = -1, section = -1;
    char* name = nullptr;
    char* colour = nullptr;
    clause->GetAttributeValue("name", name);
    clause->GetAttributeValue("type", type);
    clause->GetAttributeValue("size", size);
    clause->GetAttributeValue("family", family);
    clause->GetAttributeValue("style", style);
    clause->GetAttributeValue("weight", weight);
    clause->GetAttributeValue("colour", colour);
    clause->GetAttributeValue("attribute", section);
    blockTypes->AddMapping(type, size, family, style, weight, colour, name, section, -1);
    delete[] name;
    delete[] colour;
}

// What a hypertext block type has of its own: the section flag.
void WriteOwnValues(PrologTerm* clause, qzHTMappingStructure* entry)
{
    clause->AddAttributeValue("attribute", entry->sectionFlag);
}

const vkBlockTypeFile<qzHyperTextMapping, qzHTMappingStructure> hypertextFile = {
    {
        "hypertext_definition",
        "Wrong file type for hypertext definition!",
        "Delete existing hypertext cards before reloading their type definition.",
        HypertextCardsOfTypeExist,
    },
    "hypertext_block_type",
    WriteOwnValues,
    ReadBlockType,
    FALSE,
};

}  // namespace

vkHypertextDefinition::vkHypertextDefinition() : vkBlockTypeDefinition(new qzHyperTextMapping, hypertextFile) {}

qzHyperTextMapping* DefaultHypertextBlockTypes()
{
    qzHyperTextMapping* mapping = new qzHyperTextMapping;
    mapping->AddMapping(1, -1, -1, -1, -1, nullptr, "Normal text", -1, -1);
    mapping->AddMapping(2, -1, -1, -1, -1, "RED", "Red", -1, -1);
    mapping->AddMapping(3, -1, -1, -1, -1, "BLUE", "Blue", -1, -1);
    mapping->AddMapping(4, -1, -1, -1, -1, "FOREST GREEN", "Green", -1, -1);
    mapping->AddMapping(5, 20, qzSWISS, qzNORMAL, qzBOLD, "BLACK", "Large heading", -1, -1);
    mapping->AddMapping(6, 14, qzSWISS, qzNORMAL, qzBOLD, "BLACK", "Small heading", -1, -1);
    mapping->AddMapping(7, -1, -1, qzITALIC, -1, nullptr, "Italic", -1, -1);
    mapping->AddMapping(8, -1, -1, -1, qzBOLD, nullptr, "Bold", -1, -1);
    mapping->AddMapping(13, -1, -1, qzITALIC, -1, "RED", "Red italic", -1, -1);
    // The marker's weight is the italic code, as stored files have it.
    mapping->AddMapping(9, -1, -1, -1, qzITALIC, "RED", "Invisible section marker", 1, 0);
    mapping->AddMapping(10, 20, -1, -1, qzBOLD, "BLACK", "Large visible section", 1, 1);
    mapping->AddMapping(11, 14, -1, -1, qzBOLD, "BLACK", "Small visible section", 1, 1);
    mapping->AddMapping(12, 10, -1, -1, -1, nullptr, "Small text", -1, -1);
    mapping->AddMapping(14, -1, qzMODERN, -1, -1, nullptr, "Teletype", -1, -1);
    return mapping;
}

Bool HypertextCardsOfTypeExist(const char* typeName, const vkTypeDefinition* definition)
{
    return CardsOfTypeExist(vkKIND_HYPERTEXT_CARD, typeName, definition, HypertextCardDefinitionHook);
}
