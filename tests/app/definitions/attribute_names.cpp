// User attribute names: kept clear of the keys of the object clauses, and renamed from a type
// editor's "Attributes" list.
#include "definitions_fixture.h"

#include "controls/qzListBox.h"
#include "windows/qzDialogBox.h"

using namespace deftests;

namespace {

struct NameTests : Fixture {
    NameTests() : Fixture("definitions-names") {}
};

// FixReservedAttributeName changes the name in place, so a literal has to be copied to a writable
// buffer first. The terminator is added by hand because the string's range leaves it out.
std::string Fixed(const char* name)
{
    std::string copy(name);
    std::vector<char> buffer(copy.begin(), copy.end());
    buffer.push_back('\0');
    FixReservedAttributeName(buffer.data());
    return buffer.data();
}

std::vector<std::string> Rows(qzListBox* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->Number(); i++)
        rows.push_back(list->GetString(i));
    return rows;
}

}  // namespace

TEST_CASE("a reserved key as an attribute name gets an upper-case first letter; other names stay")
{
    const char* cases[][2] = {
        {"type", "Type"},
        {"id", "Id"},
        {"card", "Card"},
        {"arcs", "Arcs"},
        {"images", "Images"},
        {"connections", "Connections"},
        {"user_attributes", "User_attributes"},
        // Written after the attribute values too: such an attribute read back as the object's own.
        {"format_string", "Format_string"},
        {"arc_image_type", "Arc_image_type"},
        {"Type", "Type"},
        {"types", "types"},
        {"_type", "_type"},
        {"TYPE", "TYPE"},
        {"", ""},
    };
    // The match is on the whole name and on case: "types", "_type" and "TYPE" stay as they are.
    // Only the first letter changes, so the length never does and the buffer needs no spare room.
    for (auto& c : cases) {
        CAPTURE(c[0]);
        CHECK(Fixed(c[0]) == c[1]);
    }
    // There is nothing to compare here: the call only has to return when given null.
    FixReservedAttributeName(nullptr);
}

TEST_CASE_FIXTURE(NameTests, "renaming an attribute from a type editor's list")
{
    vkDiagramDefinition definition;
    definition.SetName("Flow");
    vkNodeDefinition* node = new vkNodeDefinition(&definition);
    node->SetTypeName("Step");
    node->attributes.Add("name");
    node->attributes.Add("cost");
    node->attributes.Add("owner");
    definition.AddNodeDefinition(node);

    qzDialogBox* editor = new qzDialogBox(nullptr, "Node Type Editor", FALSE, 10, 10, 300, 300);
    qzListBox* list = new qzListBox(editor, nullptr, "Attributes", qzSINGLE, -1, -1, 150, 100);
    // The list shows the attributes in the order of the type's own list, so a selected row and an
    // attribute share one index.
    for (const char* name : {"name", "cost", "owner"})
        list->Append(name);
    Boxes boxes;
    // Reads the attributes afresh at each call, so the checks see the state after the rename.
    auto attributes = [&] { return Strings(node->attributes); };

    SUBCASE("no selection does nothing")
    {
        // 1 is returned here, after Cancel and after a name clash as well. It does not tell
        // whether anything was renamed.
        CHECK(node->RenameAttribute(list, editor) == 1);
        CHECK(boxes.seen.empty());
    }
    SUBCASE("the new name replaces the old one, passed through the reserved-name rule")
    {
        list->SetSelection(1);
        boxes.answers = {Type("type")};
        CHECK(node->RenameAttribute(list, editor) == 1);
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].caption == "Text input");
        CHECK(boxes.seen[0].text.find("Edit attribute name") != std::string::npos);
        CHECK(attributes() == std::vector<std::string>{"name", "Type", "owner"});
        // The dialog's list has to follow the type's list, including the changed capital: both
        // show Type, not the typed type.
        CHECK(Rows(list) == attributes());
    }
    SUBCASE("Cancel changes nothing")
    {
        list->SetSelection(0);
        boxes.answers = {Press("Cancel")};
        CHECK(node->RenameAttribute(list, editor) == 1);
        CHECK(boxes.seen.size() == 1);
        CHECK(attributes() == std::vector<std::string>{"name", "cost", "owner"});
    }
    SUBCASE("a name the type has already is refused")
    {
        list->SetSelection(0);
        boxes.answers = {Type("owner")};
        CHECK(node->RenameAttribute(list, editor) == 1);
        // The input box comes first and the warning after it, so the warning is the last text.
        CHECK(boxes.Texts().back() == "Warning: That name has already been used.");
        CHECK(attributes() == std::vector<std::string>{"name", "cost", "owner"});
        // Its own name is no clash.
        boxes.seen.clear();
        boxes.answers = {Type("name")};
        CHECK(node->RenameAttribute(list, editor) == 1);
        CHECK(boxes.seen.size() == 1);
        CHECK(attributes() == std::vector<std::string>{"name", "cost", "owner"});
    }
    SUBCASE("refused while a card of the type exists, an expansion card too")
    {
        FakeDiagramCard card("Flow", vkKIND_EXPANSION_CARD);
        // The list keeps the address of a card local to this block. It is cleared below before the
        // card goes out of scope, and the arc type's rename after the subcases would otherwise
        // meet a type in use.
        CardList.Append(&card);
        list->SetSelection(2);
        // A definition in use is the one case here that returns 0, and it is refused before any
        // input box opens.
        CHECK(node->RenameAttribute(list, editor) == 0);
        CHECK(boxes.Texts() ==
              std::vector<std::string>{"Morva Warning: Cannot edit this attribute since the definition is in use."});
        CHECK(attributes() == std::vector<std::string>{"name", "cost", "owner"});
        CardList.Clear();
    }
    // Arc types rename the same way.
    vkArcDefinition* arc = new vkArcDefinition(&definition);
    // This part runs after whichever subcase was entered, so it refills the list and clears the
    // recorded boxes before it starts.
    arc->attributes.Add("label");
    definition.AddArcDefinition(arc);
    list->Clear();
    list->Append("label");
    list->SetSelection(0);
    boxes.seen.clear();
    boxes.answers = {Type("id")};
    CHECK(arc->RenameAttribute(list, editor) == 1);
    CHECK(Strings(arc->attributes) == std::vector<std::string>{"Id"});
    // The list was created as a child of the dialog, so deleting the dialog takes the list with
    // it.
    delete editor;
}
