// Media types: their definition files, the block types a new type starts with, and their place in
// definition lists. Boxes are answered by the fixture's DialogAnswerer, checking their text.
#include "media_type_fixture.h"

#include "foundation/qzProlog.h"

using namespace deftest;
using namespace hypertest;
using namespace mediatest;

// The whole file text is compared, line ends and blank lines included, so a moved, added or
// dropped line fails here. The body runs anew for each SUBCASE, so both start from a fresh
// definition with only its name set.
TEST_CASE_FIXTURE(MediaTypes, "a media definition is written byte for byte, underline before attribute")
{
    vkMediaDefinition definition;
    definition.SetName("Report");
    std::string path = dir + "\\report.def";
    CHECK(definition.GetBlockTypes() == nullptr);
    CHECK(std::string(definition.GetCategory()) == "No category");
    CHECK(std::string(definition.GetFileExtension()) == "def");
    CHECK(definition.IsCardType() == 1);
    CHECK(definition.IsUserDefined() == 1);

    SUBCASE("block types, the reserved entry left out, with category and custom menu")
    {
        definition.SetCategory("Writing");
        definition.SetCustomMenuName("&Report");
        definition.customMenuItems.Add("&Count words");
        qzFontMapping* blockTypes = new qzFontMapping;
        // Size 12, family 75, style 93 and weight 91 each have a value of their own, so two of
        // them written under each other's names would show. The quotes in the name must come out
        // escaped with a backslash in the file.
        blockTypes->AddMapping(4, 12, 75, 93, 91, "FOREST GREEN", "Green \"quoted\"", 1, 1);
        // Type 9999 stands between two ordinary entries: it must leave no clause behind, and the
        // writer must still go on to "Plain".
        blockTypes->AddMapping(9999, -1, -1, -1, -1, nullptr, "RESERVED", -1, -1);
        // The numeric fields at -1 are still written as -1, while the null colour leaves out its
        // whole line.
        blockTypes->AddMapping(20, -1, -1, -1, -1, nullptr, "Plain", -1, -1);
        definition.SetBlockTypes(blockTypes);
        REQUIRE(WriteDefinitionFile(&definition, path.c_str()));
        CHECK(morvatest::ReadFile(path) == "media_definition(type = \"Report\",\r\n"
                                           "  category = \"Writing\",\r\n"
                                           "  morva_version = 1.87,\r\n"
                                           "  custom_menu_name = \"&Report\",\r\n"
                                           "  custom_menu_strings = [\"&Count words\"]).\r\n"
                                           "\r\n"
                                           "media_block_type(name = \"Green \\\"quoted\\\"\",\r\n"
                                           "  type = 4,\r\n"
                                           "  size = 12,\r\n"
                                           "  family = 75,\r\n"
                                           "  style = 93,\r\n"
                                           "  weight = 91,\r\n"
                                           "  colour = \"FOREST GREEN\",\r\n"
                                           "  underline = 1,\r\n"
                                           "  attribute = 1).\r\n"
                                           "\r\n"
                                           "media_block_type(name = \"Plain\",\r\n"
                                           "  type = 20,\r\n"
                                           "  size = -1,\r\n"
                                           "  family = -1,\r\n"
                                           "  style = -1,\r\n"
                                           "  weight = -1,\r\n"
                                           "  underline = -1,\r\n"
                                           "  attribute = -1).\r\n"
                                           "\r\n");
    }
    SUBCASE("a type without block types writes the one clause")
    {
        // A null category drops its line, and so does the custom menu name that was never set. The
        // menu strings are written even when there are none, as [].
        definition.SetCategory(nullptr);
        REQUIRE(WriteDefinitionFile(&definition, path.c_str()));
        CHECK(morvatest::ReadFile(path) == "media_definition(type = \"Report\",\r\n"
                                           "  morva_version = 1.87,\r\n"
                                           "  custom_menu_strings = []).\r\n"
                                           "\r\n");
    }
}

TEST_CASE_FIXTURE(MediaTypes, "a media definition read back keeps every block type and its underline")
{
    vkMediaDefinition written;
    written.SetName("Report");
    written.SetCategory("Writing");
    written.SetCustomMenuName("&Report");
    written.customMenuItems.Add("&Count");
    written.SetBlockTypes(NewDefaultMediaBlockTypes());
    // One added type and one altered default both carry underline 1, so the underline is tried on
    // an entry from each source.
    written.GetBlockTypes()->AddMapping(15, 16, -1, -1, 92, "BLUE", "Link", 1, 1);
    written.GetBlockTypes()->FindByName("Red")->underline = 1;
    std::string path = dir + "\\report.def";
    REQUIRE(WriteDefinitionFile(&written, path.c_str()));

    vkMediaDefinition read;
    ReadHeaderBack(read, dir, "report.def", "Report", "&Report");
    REQUIRE(read.GetBlockTypes() != nullptr);
    // Entries lists nine fields of each block type in the mapping's own order, so the reader must
    // also keep the order of the clauses.
    CHECK(Entries(read.GetBlockTypes()) == Entries(written.GetBlockTypes()));
    // The comparison above would also hold if the underline had been lost before writing, on both
    // sides alike, so its value is checked by itself.
    CHECK(read.GetBlockTypes()->FindByName("Red")->underline == 1);
    CHECK(read.GetBlockTypes()->FindByType(15)->underline == 1);
    CheckWrittenAgain(read, dir, path);
}

TEST_CASE_FIXTURE(MediaTypes, "reading media definition files")
{
    // The file is named without a directory below, so it has to be found through the search path.
    AddSearchDirectory(dir.c_str());
    AnsweredBoxes boxes;
    vkMediaDefinition definition;

    SUBCASE("what a block type leaves out reads -1, underline included; other clauses are ignored")
    {
        // A clause of another kind stands between the two media clauses: its name and its type 1
        // must not turn up among the block types.
        Write("old.def", "media_definition(type = \"Old\").\n"
                         "hypertext_block_type(name = \"Elsewhere\", type = 1).\n"
                         "media_block_type(name = \"Red\", type = 2, colour = \"RED\", attribute = 1).\n");
        definition.SetFileName("old.def");
        CHECK(definition.ReadDefinition(nullptr) == 1);
        REQUIRE(definition.GetBlockTypes() != nullptr);
        // The fields after the name run size, family, style, weight, colour, underline, section.
        // The file gives only colour and attribute, so the numbers read -1 but for section, which
        // takes the attribute's 1.
        CHECK(Entries(definition.GetBlockTypes()) == std::vector<Entry>{{2, "Red", -1, -1, -1, -1, "RED", -1, 1}});
        CHECK(std::string(definition.GetCategory()) == "No category");
        CHECK(definition.GetCustomMenuName() == nullptr);
    }
}

TEST_CASE_FIXTURE(MediaTypes, "the block types of a new media type are copies of the default media block types")
{
    qzFontMapping* defaults = qzGetDefaultFontMapping();
    std::vector<Entry> before = Entries(defaults);
    qzFontMapping* copy = NewDefaultMediaBlockTypes();
    CHECK(Entries(copy) == before);
    CHECK(copy != defaults);
    CHECK(copy->FindByType(2) != defaults->FindByType(2));
    // The pointers are compared, not the text: with a shared colour string, deleting the copy
    // could free memory the defaults still use.
    CHECK(copy->FindByType(2)->colourName != defaults->FindByType(2)->colourName);
    // Changing and dropping the copy leaves the shared defaults as they were.
    copy->FindByType(2)->underline = 1;
    copy->DeleteEntry(copy->FindByName("Blue"));
    copy->AddMapping(15, -1, -1, -1, -1, nullptr, "More", -1, -1);
    delete copy;
    CHECK(Entries(qzGetDefaultFontMapping()) == before);
}

TEST_CASE_FIXTURE(MediaTypes, "definition lists read and write media types")
{
    Write("report.def", "media_definition(type = \"Report\", category = \"Writing\").\n"
                        "media_block_type(name = \"Red\", type = 2, colour = \"RED\", underline = 1).\n");
    // One of the two files named does not exist. That costs one warning box, but the other type is
    // still loaded and LoadList answers 1.
    std::string list = Write("types.def", "definitions(morva_version = 1.87).\n"
                                          "media_definition(file = \"report.def\").\n"
                                          "media_definition(file = \"missing.def\").\n");
    AddSearchDirectory(dir.c_str());
    AnsweredBoxes boxes;
    CHECK(GlobalDefinitionList.LoadList(list.c_str()) == 1);
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Warning: Cannot find media type definition missing.def"});
    auto* report = (vkMediaDefinition*)GlobalDefinitionList.FindDefinition("Report", QZ_CLASSINFO(vkMediaDefinition));
    REQUIRE(report != nullptr);
    // The list gives a bare file name; the definition keeps the full path at which it was found.
    CHECK(std::string(report->GetFileName()) == dir + "\\report.def");
    CHECK(Entries(report->GetBlockTypes()) == std::vector<Entry>{{2, "Red", -1, -1, -1, -1, "RED", 1, -1}});
    CheckListSaved(dir, "media_definition", "report.def");
}
