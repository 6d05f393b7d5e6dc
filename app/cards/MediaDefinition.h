// A media type: the block types that media cards of the type apply to their text (number, name,
// font, colour, underlining, section flag), kept in a definition file of its own:
//
//     media_definition(type = "Report", category = "Text", morva_version = 1.87,
//       custom_menu_name = "Report", custom_menu_strings = ["&Count"]).
//     media_block_type(name = "Red", type = 2, size = -1, family = -1, style = -1,
//       weight = -1, colour = "RED", underline = -1, attribute = -1).
//
// Cards of a type without block types (or without a definition) use the shared default media
// block types.
#ifndef MORVA_APP_CARDS_MEDIADEFINITION_H
#define MORVA_APP_CARDS_MEDIADEFINITION_H

#include "app/cards/BlockTypeDefinition.h"
#include "textwidgets/enhanced/qzFontMapping.h"

// Null block types when the type has none.
class vkMediaDefinition : public vkBlockTypeDefinition<qzFontMapping, qzFontMappingStructure>
{
    QZ_DECLARE_DYNAMIC_CLASS(vkMediaDefinition)
public:
    // No block types; a read starts from a new, empty list.
    vkMediaDefinition();
};

// A new mapping (the caller owns it) holding copies of the default media block types, so that
// changing it leaves the shared defaults alone.
qzFontMapping* NewDefaultMediaBlockTypes();

// The media definition a media card holds. The media card installs this; until it does, cards are
// matched by their type name only.
extern vkHeldDefinitionHook MediaCardDefinitionHook;

// Whether a media card of the index is of the type: its event class (the card's media type name) is
// the name, or, when a definition is given, it holds that definition (a type renamed since the card
// took it).
Bool MediaCardsOfTypeExist(const char* typeName, const vkTypeDefinition* definition = nullptr);

#endif
