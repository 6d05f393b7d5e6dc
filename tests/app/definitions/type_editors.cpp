// What the Node and the Arc Type Editor do alike, checked on both: closing applies the name typed.
#include "type_editor_fixture.h"

#include "controls/qzText.h"

using namespace deftests;

namespace {

// Opens the editor on the type named "Kept", types a name, and closes it; the type's name after.
template <class Type>
std::string ClosedAfterTyping(TypeEditors& fixture, Type* type, const char* typed, bool inUse,
                              std::vector<std::string>* boxesSeen)
{
    type->SetTypeName("Kept");
    auto* editor = fixture.Open(type);
    editor->nameField->SetValue(typed);
    if (inUse)
        fixture.InUse();
    Boxes boxes;
    editor->Close(FALSE);
    *boxesSeen = boxes.Texts();
    CHECK(OpenTypeEditor(vkNODE_TYPE_EDITOR) == nullptr);
    CHECK(OpenTypeEditor(vkARC_TYPE_EDITOR) == nullptr);
    CardList.Clear();
    fixture.library.app.DeletePendingObjects();
    return Text(type->GetTypeName());
}

}  // namespace

TEST_CASE_FIXTURE(TypeEditors, "closing applies the typed name unless the type is in use or another of its kind has it")
{
    // "Holder" is a node type, "Flow" an arc type: each name is taken for its own kind only.
    const char* const inUseWarning = "Warning: Sorry, that name is in use.";
    const struct {
        bool node;
        const char* typed;
        bool inUse;
        const char* kept;
        const char* box;
    } rows[] = {
        {true, "Renamed", false, "Renamed", nullptr},
        {true, "Holder", false, "Kept", inUseWarning},
        {true, "Flow", false, "Flow", nullptr},
        {true, "Renamed", true, "Kept", nullptr},
        {false, "Renamed", false, "Renamed", nullptr},
        {false, "Other", false, "Kept", inUseWarning},
        {false, "Holder", false, "Holder", nullptr},
        {false, "Renamed", true, "Kept", nullptr},
    };
    auto* other = new vkArcDefinition(&definition);
    other->SetTypeName("Other");
    definition.arcDefinitions.Append(other);
    vkNodeDefinition* plain = Node("Plain");
    vkArcDefinition* flow = Arc("Flow");
    for (const auto& row : rows) {
        CAPTURE(row.node);
        CAPTURE(row.typed);
        std::vector<std::string> boxes;
        std::string kept = row.node ? ClosedAfterTyping(*this, plain, row.typed, row.inUse, &boxes)
                                    : ClosedAfterTyping(*this, flow, row.typed, row.inUse, &boxes);
        CHECK(kept == row.kept);
        CHECK(boxes == (row.box ? std::vector<std::string>{row.box} : std::vector<std::string>{}));
    }
}
