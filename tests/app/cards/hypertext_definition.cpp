// Hypertext types: their definition files, the block types a new type starts with, and their
// place in definition lists. Boxes are answered by the fixture's DialogAnswerer, checking their text.
#include "hypertext_fixture.h"

#include "foundation/qzProlog.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"

using namespace deftest;
using namespace hypertest;

namespace {

// Checks hypertext definitions in memory, as written text and after reading back. Entries turns
// the linked list of a mapping into plain values, so whole mappings are compared at once with
// literal rows, order included. The file cases write a definition or a text into the fixture's
// folder, then read it from there; a file named without its folder needs that folder among the
// search directories first. Reads also add handler tables to a global registry, which the fixture
// empties when a case ends.
struct Entry {
    int type;
    std::string name;
    int size, family, style, weight;
    std::string colour;  // "" for none
    int section, visible;
    bool operator==(const Entry& o) const
    {
        return type == o.type && name == o.name && size == o.size && family == o.family && style == o.style &&
               weight == o.weight && colour == o.colour && section == o.section && visible == o.visible;
    }
};

// Walks the nodes from first to last and copies each string, so the result follows the list's own
// order and stays usable after the mapping is deleted.
std::vector<Entry> Entries(const qzHyperTextMapping* mapping)
{
    std::vector<Entry> out;
    for (qzNode* node = mapping->First(); node; node = node->Next()) {
        auto* e = (qzHTMappingStructure*)node->Data();
        // A null name or colour is replaced first, because a std::string can't be built from a
        // null pointer. A null colour and an empty one therefore compare equal here. The values
        // must follow the order of Entry's members: several ints stand side by side, and two
        // swapped would still compile.
        out.push_back({e->blockType, e->name ? e->name : "(none)", e->pointSize, e->family, e->style, e->weight,
                       e->colourName ? e->colourName : "", e->sectionFlag, e->visible});
    }
    return out;
}

// Rows stand in list order, not by number: type 13 comes between 8 and 9. The reserved entry
// leads, so the fourteen types make fifteen rows. A -1 is also what a field left out of a
// definition file reads back as.
const std::vector<Entry> defaults = {
    {9999, "RESERVED", -1, -1, -1, -1, "", -1, -1},
    {1, "Normal text", -1, -1, -1, -1, "", -1, -1},
    {2, "Red", -1, -1, -1, -1, "RED", -1, -1},
    {3, "Blue", -1, -1, -1, -1, "BLUE", -1, -1},
    {4, "Green", -1, -1, -1, -1, "FOREST GREEN", -1, -1},
    {5, "Large heading", 20, 74, 90, 92, "BLACK", -1, -1},
    {6, "Small heading", 14, 74, 90, 92, "BLACK", -1, -1},
    {7, "Italic", -1, -1, 93, -1, "", -1, -1},
    {8, "Bold", -1, -1, -1, 92, "", -1, -1},
    {13, "Red italic", -1, -1, 93, -1, "RED", -1, -1},
    {9, "Invisible section marker", -1, -1, -1, 93, "RED", 1, 0},
    {10, "Large visible section", 20, -1, -1, 92, "BLACK", 1, 1},
    {11, "Small visible section", 14, -1, -1, 92, "BLACK", 1, 1},
    {12, "Small text", 10, -1, -1, -1, "", -1, -1},
    {14, "Teletype", -1, 75, -1, -1, "", -1, -1},
};

}  // namespace

TEST_CASE_FIXTURE(HypertextTypes, "a new hypertext type starts with the fourteen default block types in order")
{
    qzHyperTextMapping* mapping = DefaultHypertextBlockTypes();
    CHECK(Entries(mapping) == defaults);
    // Each call makes a mapping of its own.
    qzHyperTextMapping* other = DefaultHypertextBlockTypes();
    CHECK(other != mapping);
    // The entries must differ as well as the lists: with a shared entry, an edit to one type's
    // large heading would show in the other.
    CHECK(other->FindByType(5) != mapping->FindByType(5));
    delete mapping;
    delete other;

    vkHypertextDefinition empty;
    // A definition made directly holds the reserved entry alone; the fourteen defaults come in
    // only when SetBlockTypes is given them.
    CHECK(Entries(empty.GetBlockTypes()) == std::vector<Entry>{defaults[0]});
    CHECK(std::string(empty.GetCategory()) == "No category");
    CHECK(std::string(empty.GetFileExtension()) == "def");
    CHECK(empty.IsCardType() == 1);
    CHECK(empty.IsUserDefined() == 1);
}

TEST_CASE_FIXTURE(HypertextTypes, "a hypertext definition is written byte for byte, the reserved entry left out")
{
    vkHypertextDefinition definition;
    definition.SetName("Notes");
    definition.SetFileName("ignored.def");
    // The arguments end with the section flag and the visible flag. The first comes out as
    // attribute = 1, the second nowhere; the quotes in the name come out with a backslash before
    // each. The null colour of the next entry leaves out its whole colour line.
    definition.blockTypes->AddMapping(4, 12, 75, 93, 91, "FOREST GREEN", "Green \"quoted\"", 1, 0);
    definition.blockTypes->AddMapping(20, -1, -1, -1, -1, nullptr, "Plain", -1, 1);
    std::string path = dir + "\\notes.def";

    SUBCASE("with category and custom menu")
    {
        definition.SetCategory("Writing");
        definition.SetCustomMenuName("&Notes");
        definition.customMenuItems.Add("&Count words");
        definition.customMenuItems.Add("Sort");
        REQUIRE(WriteDefinitionFile(&definition, path.c_str()));
        CHECK(morvatest::ReadFile(path) == "hypertext_definition(type = \"Notes\",\r\n"
                                           "  category = \"Writing\",\r\n"
                                           "  morva_version = 1.87,\r\n"
                                           "  custom_menu_name = \"&Notes\",\r\n"
                                           "  custom_menu_strings = [\"&Count words\", \"Sort\"]).\r\n"
                                           "\r\n"
                                           "hypertext_block_type(name = \"Green \\\"quoted\\\"\",\r\n"
                                           "  type = 4,\r\n"
                                           "  size = 12,\r\n"
                                           "  family = 75,\r\n"
                                           "  style = 93,\r\n"
                                           "  weight = 91,\r\n"
                                           "  colour = \"FOREST GREEN\",\r\n"
                                           "  attribute = 1).\r\n"
                                           "\r\n"
                                           "hypertext_block_type(name = \"Plain\",\r\n"
                                           "  type = 20,\r\n"
                                           "  size = -1,\r\n"
                                           "  family = -1,\r\n"
                                           "  style = -1,\r\n"
                                           "  weight = -1,\r\n"
                                           "  attribute = -1).\r\n"
                                           "\r\n");
    }
    SUBCASE("without category or custom menu name")
    {
        // A new definition has the category "No category", so null has to be set to make the
        // category line go. The menu name was not set and is left out too, but the menu items are
        // written even when there are none, as [].
        definition.SetCategory(nullptr);
        definition.blockTypes->ClearMappings();
        REQUIRE(WriteDefinitionFile(&definition, path.c_str()));
        CHECK(morvatest::ReadFile(path) == "hypertext_definition(type = \"Notes\",\r\n"
                                           "  morva_version = 1.87,\r\n"
                                           "  custom_menu_strings = []).\r\n"
                                           "\r\n");
    }
}

TEST_CASE_FIXTURE(HypertextTypes, "a hypertext definition read back keeps every block type but the reserved one")
{
    vkHypertextDefinition written;
    written.SetName("Notes");
    written.SetCategory("Writing");
    written.SetCustomMenuName("&Notes");
    written.customMenuItems.Add("&Count");
    written.SetBlockTypes(DefaultHypertextBlockTypes());
    std::string path = dir + "\\notes.def";
    REQUIRE(WriteDefinitionFile(&written, path.c_str()));

    vkHypertextDefinition read;
    ReadHeaderBack(read, dir, "notes.def", "Notes", "&Notes");
    // The visible flags are not in the file: all come back as -1.
    std::vector<Entry> expected = defaults;
    // Only three rows change: type 9 goes from 0 to -1, types 10 and 11 from 1 to -1. The others
    // hold -1 already.
    for (Entry& e : expected)
        e.visible = -1;
    // The reserved entry is expected though the file does not have it: the definition read into
    // has its own from the start, and the types read come after it.
    CHECK(Entries(read.GetBlockTypes()) == expected);
    CheckWrittenAgain(read, dir, path);
}

TEST_CASE_FIXTURE(HypertextTypes, "reading hypertext definition files")
{
    AddSearchDirectory(dir.c_str());
    AnsweredBoxes boxes;
    vkHypertextDefinition definition;

    SUBCASE("two block types of one number are both kept; lookups find the first")
    {
        // One block type stands before the header clause and one after, and both are taken. Second
        // has no colour and First no size, which read back as an empty colour and -1.
        Write("twice.def", "hypertext_block_type(name = \"First\", type = 3, colour = \"RED\").\n"
                           "hypertext_definition(type = \"Twice\").\n"
                           "hypertext_block_type(name = \"Second\", type = 3, size = 8).\n");
        definition.SetFileName("twice.def");
        CHECK(definition.ReadDefinition(nullptr) == 1);
        CHECK(Entries(definition.GetBlockTypes()) ==
              std::vector<Entry>{defaults[0], {3, "First", -1, -1, -1, -1, "RED", -1, -1},
                                 {3, "Second", 8, -1, -1, -1, "", -1, -1}});
        CHECK(std::string(definition.GetBlockTypes()->GetTypeName(3)) == "First");
        CHECK(std::string(definition.GetCategory()) == "No category");
        CHECK(definition.GetCustomMenuName() == nullptr);
    }
}

TEST_CASE_FIXTURE(HypertextTypes, "each read of a hypertext type adds a handler table under its name")
{
    CreateStandardEventHandlerTables();
    AddSearchDirectory(dir.c_str());
    Write("notes.def", "hypertext_definition(type = \"Notes\").\n");
    vkEventHandlerTable* standard = FindEventHandlerTable("Hypertext card");
    // Counts by walking the registry, since a lookup by name gives one table and could not show a
    // second. The key is checked to be a string before it is read as one.
    auto tablesNamed = [](const char* name) {
        int count = 0;
        for (qzNode* node = EventHandlerRegistry.First(); node; node = node->Next())
            if (node->HasStringKey() && std::string(node->key.string) == name)
                count++;
        return count;
    };
    vkHypertextDefinition first, second;
    first.SetFileName("notes.def");
    second.SetFileName("notes.def");
    CHECK(first.ReadDefinition(nullptr) == 1);
    vkEventHandlerTable* table = FindEventHandlerTable("Notes");
    REQUIRE(table != nullptr);
    // Registered between the two reads to mark the first table: had the second read replaced it or
    // come before it in lookups, this handler would no longer be found.
    table->RegisterHandler("BlockLeftClick", "on-click");
    CHECK(second.ReadDefinition(nullptr) == 1);
    CHECK(tablesNamed("Notes") == 2);
    // Lookups go on finding the first table, whose handlers stay.
    CHECK(FindEventHandlerTable("Notes") == table);
    CHECK(std::string(FindEventHandler("Notes", "BlockLeftClick")) == "on-click");
    CHECK(FindEventHandlerTable("Hypertext card") == standard);
}

TEST_CASE_FIXTURE(HypertextTypes, "definition lists read and write hypertext types")
{
    Write("notes.def", "hypertext_definition(type = \"Notes\", category = \"Writing\").\n"
                       "hypertext_block_type(name = \"Red\", type = 2, colour = \"RED\").\n");
    std::string list = Write("types.def", "definitions(morva_version = 1.87).\n"
                                          "hypertext_definition(file = \"notes.def\").\n");
    // Needed before LoadList, because the list names notes.def without a folder. The definition
    // then keeps the full path, as checked below.
    AddSearchDirectory(dir.c_str());
    AnsweredBoxes boxes;
    CHECK(GlobalDefinitionList.LoadList(list.c_str()) == 1);
    CHECK(boxes.seen.empty());
    auto* notes = (vkHypertextDefinition*)GlobalDefinitionList.FindDefinition(
        "Notes", QZ_CLASSINFO(vkHypertextDefinition));
    REQUIRE(notes != nullptr);
    CHECK(std::string(notes->GetFileName()) == dir + "\\notes.def");
    CHECK(std::string(notes->GetBlockTypes()->GetTypeName(2)) == "Red");
    CheckListSaved(dir, "hypertext_definition", "notes.def");
}
