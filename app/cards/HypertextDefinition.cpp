#include "app/cards/HypertextDefinition.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzProlog.h"
#include "graphics/qzGDIObject.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(vkHypertextDefinition, vkTypeDefinition)

namespace {

const float definitionFileVersion = 1.87f;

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

// Sets the field from the attribute when the clause has it.
void TakeText(PrologTerm* clause, const char* attribute, void (vkTypeDefinition::*set)(const char*),
              vkTypeDefinition* definition)
{
    char* text = nullptr;
    clause->GetAttributeValue(attribute, text);
    if (text)
        (definition->*set)(text);
    delete[] text;
}

}  // namespace

vkHypertextDefinition::vkHypertextDefinition() : blockTypes(new qzHyperTextMapping) {}

vkHypertextDefinition::~vkHypertextDefinition()
{
    delete blockTypes;
}

void vkHypertextDefinition::SetBlockTypes(qzHyperTextMapping* mapping)
{
    if (mapping == blockTypes)
        return;
    delete blockTypes;
    blockTypes = mapping;
}

int vkHypertextDefinition::WriteDefinition(std::ostream& stream)
{
    PrologDatabase database;
    PrologTerm* header = new PrologTerm("hypertext_definition");
    header->AddAttributeValueString("type", name ? name : "");
    if (category)
        header->AddAttributeValueString("category", category);
    header->AddAttributeValue("morva_version", definitionFileVersion);
    if (customMenuName)
        header->AddAttributeValueString("custom_menu_name", customMenuName);
    header->AddAttributeValueStringList("custom_menu_strings", &customMenuItems);
    database.Append(header);
    for (qzNode* node = blockTypes->First(); node; node = node->Next()) {
        qzHTMappingStructure* entry = (qzHTMappingStructure*)node->Data();
        if (entry->name && strcmp(entry->name, qzRESERVED_BLOCK_NAME) == 0)
            continue;
        PrologTerm* clause = new PrologTerm("hypertext_block_type");
        clause->AddAttributeValueString("name", entry->name ? entry->name : "");
        clause->AddAttributeValue("type", entry->blockType);
        clause->AddAttributeValue("size", entry->pointSize);
        clause->AddAttributeValue("family", entry->family);
        clause->AddAttributeValue("style", entry->style);
        clause->AddAttributeValue("weight", entry->weight);
        if (entry->colourName)
            clause->AddAttributeValueString("colour", entry->colourName);
        clause->AddAttributeValue("attribute", entry->sectionFlag);
        database.Append(clause);
    }
    database.Write(stream);
    return 1;
}

int vkHypertextDefinition::ReadDefinition(qzStringList* namesInUse)
{
    if (!fileName)
        return 0;
    const char* found = SearchPath.FindValidPath(fileName);
    if (!found)
        return 0;
    SetFileName(found);

    PrologDatabase database;
    Bool parsed = database.Read(fileName);
    database.BeginFind();
    PrologTerm* header = parsed ? database.FindClauseByFunctor("hypertext_definition") : nullptr;
    if (!header) {
        ReportError("Wrong file type for hypertext definition!");
        return 0;
    }
    char* type = nullptr;
    header->GetAttributeValue("type", type);
    Bool inUse = type && HypertextCardsOfTypeExist(type);
    delete[] type;
    if (inUse) {
        ReportError("Delete existing hypertext cards before reloading their type definition.");
        return 0;
    }

    for (qzNode* node = database.First(); node; node = node->Next()) {
        PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
        if (clause->IsFunctor("hypertext_block_type")) {
            ReadBlockType(blockTypes, clause);
            continue;
        }
        if (!clause->IsFunctor("hypertext_definition"))
            continue;
        TakeText(clause, "type", &vkTypeDefinition::SetName, this);
        TakeText(clause, "category", &vkTypeDefinition::SetCategory, this);
        TakeText(clause, "custom_menu_name", &vkTypeDefinition::SetCustomMenuName, this);
        if (namesInUse && name && namesInUse->Member(name) &&
            qzMessageBox(qzString("Delete existing definition for %s? No to cancel operation.", name), "Message",
                         qzYES_NO) == qzNO)
            return 0;
        while (qzNode* item = customMenuItems.First()) {
            delete[] qzStringList::StringAt(item);
            customMenuItems.DeleteNode(item);
        }
        clause->GetAttributeValueStringList("custom_menu_strings", &customMenuItems);
        // The type's handlers go into a table of its own; scripts register them after the read.
        if (name)
            AddEventHandlerTable(name);
    }
    return 1;
}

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

Bool HypertextCardsOfTypeExist(const char* typeName)
{
    if (!typeName)
        return FALSE;
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        if (!IsObjectKindOf(card->kindCode, vkKIND_HYPERTEXT_CARD))
            continue;
        const char* own = card->GetHandlerTypeName();
        if (own && strcmp(own, typeName) == 0)
            return TRUE;
    }
    return FALSE;
}
