/*
 * Supplies what sets the hypertext kind of block type definition apart: its file description, its
 * starting block types and its test for cards in use. The constructor hands the shared base an
 * empty-start mapping and that description, which carries the in-use test as a callback. The
 * default block types are built separately, so constructing a definition does not add them.
 */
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

// A hypertext block type has no values of its own beyond those every block type has.
const vkBlockTypeFile<qzHyperTextMapping, qzHTMappingStructure> hypertextFile = {
    {
        "hypertext_definition",
        "Wrong file type for hypertext definition!",
        "Delete existing hypertext cards before reloading their type definition.",
        HypertextCardsOfTypeExist,
    },
    "hypertext_block_type",
    nullptr,
    nullptr,
    FALSE,
};

}  // namespace

vkHypertextDefinition::vkHypertextDefinition() : vkBlockTypeDefinition(new qzHyperTextMapping, hypertextFile) {}

qzHyperTextMapping* DefaultHypertextBlockTypes()
{
    qzHyperTextMapping* mapping = new qzHyperTextMapping;
    // Arguments run number, size, family, style, weight, colour, name, section attribute, visible
    // flag; entry 5 below is thus size 20, swiss, normal, bold, black.
    mapping->AddMapping(1, -1, -1, -1, -1, nullptr, "Normal text", -1, -1);
    mapping->AddMapping(2, -1, -1, -1, -1, "RED", "Red", -1, -1);
    mapping->AddMapping(3, -1, -1, -1, -1, "BLUE", "Blue", -1, -1);
    mapping->AddMapping(4, -1, -1, -1, -1, "FOREST GREEN", "Green", -1, -1);
    mapping->AddMapping(5, 20, qzSWISS, qzNORMAL, qzBOLD, "BLACK", "Large heading", -1, -1);
    mapping->AddMapping(6, 14, qzSWISS, qzNORMAL, qzBOLD, "BLACK", "Small heading", -1, -1);
    mapping->AddMapping(7, -1, -1, qzITALIC, -1, nullptr, "Italic", -1, -1);
    mapping->AddMapping(8, -1, -1, -1, qzBOLD, nullptr, "Bold", -1, -1);
    // Each number is passed explicitly, so 13 standing before 9 shifts no other entry's number.
    mapping->AddMapping(13, -1, -1, qzITALIC, -1, "RED", "Red italic", -1, -1);
    // The marker's weight is the italic code, as stored files have it.
    mapping->AddMapping(9, -1, -1, -1, qzITALIC, "RED", "Invisible section marker", 1, 0);
    // The closing 1, 1 is a section that shows, against 1, 0 for the marker above; only the first
    // of the pair is kept in a definition file.
    mapping->AddMapping(10, 20, -1, -1, qzBOLD, "BLACK", "Large visible section", 1, 1);
    mapping->AddMapping(11, 14, -1, -1, qzBOLD, "BLACK", "Small visible section", 1, 1);
    mapping->AddMapping(12, 10, -1, -1, -1, nullptr, "Small text", -1, -1);
    mapping->AddMapping(14, -1, qzMODERN, -1, -1, nullptr, "Teletype", -1, -1);
    return mapping;
}

Bool HypertextCardsOfTypeExist(const char* typeName, const vkTypeDefinition* definition)
{
    // The hook is read at each call, so one installed after start-up takes effect from the next
    // check.
    return CardsOfTypeExist(vkKIND_HYPERTEXT_CARD, typeName, definition, HypertextCardDefinitionHook);
}
