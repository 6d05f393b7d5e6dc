// A hypertext type: the block types that hypertext cards of the type draw their blocks with (number,
// name, font, colour, section flag), kept in a definition file of its own:
//
//     hypertext_definition(type = "Notes", category = "Text", morva_version = 1.87,
//       custom_menu_name = "Notes", custom_menu_strings = ["&Count"]).
//     hypertext_block_type(name = "Red", type = 2, size = -1, family = -1, style = -1,
//       weight = -1, colour = "RED", attribute = -1).
//
// The visible flag of a block type is not in the file: read entries keep -1 for it.
#ifndef MORVA_APP_CARDS_HYPERTEXTDEFINITION_H
#define MORVA_APP_CARDS_HYPERTEXTDEFINITION_H

#include "app/cards/BlockTypeDefinition.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"

class vkHypertextDefinition : public vkBlockTypeDefinition<qzHyperTextMapping, qzHTMappingStructure>
{
    QZ_DECLARE_DYNAMIC_CLASS(vkHypertextDefinition)
public:
    // Block types holding only the reserved entry.
    vkHypertextDefinition();
};

// A new mapping (the caller owns it) holding the reserved entry and the fourteen block types a new
// hypertext type starts with.
qzHyperTextMapping* DefaultHypertextBlockTypes();

// The hypertext definition a hypertext card holds. The hypertext card installs this; until it does,
// cards are matched by their type name only.
extern vkHeldDefinitionHook HypertextCardDefinitionHook;

// Whether a hypertext card of the index is of the type: a card of the hypertext kind whose event
// class (vkCard::GetHandlerTypeName, the card's hypertext type name) is the name, or, when a
// definition is given, one that holds that definition (a type renamed since the card took it).
Bool HypertextCardsOfTypeExist(const char* typeName, const vkTypeDefinition* definition = nullptr);

#endif
