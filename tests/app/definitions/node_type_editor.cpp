// The Node Type Editor on the fixture's types: the symbol taken from the librarian by a click, its
// regions and their highlight, the attribute list, the region dialog, and what closing applies.
#include "type_editor_fixture.h"

#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/NodeTypeEditor.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzFont.h"
#include "windows/qzApp.h"
#include "graphics/qzBitmap.h"

#include <memory>

using namespace deftests;

namespace {

// A selection set from code does not make Windows notify the parent, so the LBN_SELCHANGE command
// is sent by hand after the row is set. Without it the editor's reaction to a chosen row would not
// run. The order matters, since a handler that reads the selection must find the new row.
void Select(qzListBox* list, int row)
{
    list->SetSelection(row, TRUE);
    HWND handle = list->GetHWND();
    SendMessageA(list->GetParent()->GetHWND(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle), LBN_SELCHANGE),
                 (LPARAM)handle);
}

// The text the image shows in its region of the name.
std::string RegionText(CanvasObject* image, const char* name)
{
    int id = 0;
    // The call returns the object that holds the region and puts the region's position in that
    // object's own list into id, so the lookup below must use the holder's list and not the
    // image's.
    CanvasObject* holder = image->FindRegion(name, &id);
    REQUIRE(holder != nullptr);
    auto* region = (ObjectRegion*)holder->GetRegions().Nth(id)->Data();
    // A region without text and one with empty text both come back as "", so checks cannot tell
    // them apart.
    return region->GetText() ? region->GetText() : "";
}

using Editor = TypeEditors;

}  // namespace

TEST_CASE_FIXTURE(Editor, "a click on the empty canvas takes the chosen symbol, its regions, and drops the drop sites")
{
    auto* bare = new vkNodeDefinition(&definition);
    bare->SetTypeName("Bare");
    definition.AddNodeDefinition(bare);
    // Put there so the test can see whether a symbol change removes it: a click on the canvas
    // does, while a refused click and a click on an existing image do not.
    bare->AddDropSite(new vkDropSite);
    vkNodeTypeEditor* editor = Open(bare);
    CHECK(std::string(editor->GetTitle()) == "Node Type Editor");
    CHECK(editor->image == nullptr);
    CHECK(editor->regionList->Number() == 0);
    CHECK(std::string(editor->nameField->GetValue()) == "Bare");
    CHECK(editor->canvas->GetCursor() == HandCursor);

    // A line symbol chosen is not taken; the cursor stays.
    Choose("P");
    CHECK(editor->canvas->GetCursor() == HandCursor);
    editor->canvas->OnLeftClick(5, 5, 0);
    CHECK(editor->image == nullptr);

    Choose("Box");
    CHECK(editor->canvas->GetCursor() == CrossCursor);
    // doctest runs the whole test body again for each subcase, so both start with a fresh "Bare"
    // type, one drop site and "Box" chosen.
    SUBCASE("taken")
    {
        editor->canvas->OnLeftClick(5, 5, 0);
        REQUIRE(editor->image != nullptr);
        CHECK(Text(bare->GetSymbolName()) == "Box");
        CHECK(Text(bare->GetLibraryName()) == "Fixture");
        CHECK(Rows(editor->regionList) == std::vector<std::string>{"Region Name", "Region Notes"});
        CHECK(bare->dropSites.Number() == 0);
        // Taking the symbol uses up the choice: the librarian has nothing selected and the cursor
        // returns to the hand, so another symbol must be chosen before the next change.
        CHECK(SymbolLibrarianInstance->GetSelectedSymbol() == nullptr);
        CHECK(editor->canvas->GetCursor() == HandCursor);
        CHECK(GetImageRecord(editor->image)->mode == vkIMAGE_MODE_TYPE_EDITOR);

        // A click on the image with another symbol chosen keeps the drop sites (the container's
        // division has a region too).
        bare->AddDropSite(new vkDropSite);
        Choose("Holder");
        // Goes through the image's click handler instead of the canvas's. The symbol and the
        // region list are replaced as before, but the drop site added just above survives.
        NodeTypeEditorLeftClick(editor->image, 0, 0, 0, 0);
        CHECK(Text(bare->GetSymbolName()) == "Holder");
        CHECK(Rows(editor->regionList) == std::vector<std::string>{"Region 0", "Region Title"});
        CHECK(bare->dropSites.Number() == 1);

        // Reopened, the regions stay those of the symbol taken.
        editor->Close(FALSE);
        // The old pointer is not used after Close. The new editor has to build its list from what
        // the type stored, which shows that the regions were kept there and not just in the
        // window.
        editor = Open(bare);
        CHECK(Rows(editor->regionList) == std::vector<std::string>{"Region 0", "Region Title"});
    }
    SUBCASE("refused while the type is in use")
    {
        // Must come before the click, because the refusal depends on the type being in use at that
        // moment.
        InUse();
        Boxes boxes;
        editor->canvas->OnLeftClick(5, 5, 0);
        CHECK(boxes.Texts() ==
              std::vector<std::string>{
                  "Morva Warning: Cannot change the node type image since the definition is in use."});
        // A refusal leaves everything as it was: no symbol name is set and the drop site is still
        // there.
        CHECK(bare->GetSymbolName() == nullptr);
        CHECK(bare->dropSites.Number() == 1);
    }
}

TEST_CASE_FIXTURE(Editor, "the chosen region shows its name in the image; regions the symbol lacks are dropped")
{
    vkNodeDefinition* plain = Node("Plain");
    auto* gone = new vkRegionDefinition;
    gone->SetName("Gone");
    // The "Box" symbol has the regions "Name" and "Notes" only. Opening the editor removes this
    // extra one from the type itself and marks the definition as modified.
    plain->AddRegion(gone);
    vkNodeTypeEditor* editor = Open(plain);
    REQUIRE(editor->image != nullptr);
    CHECK(Rows(editor->regionList) == std::vector<std::string>{"Region Name", "Region Notes"});
    CHECK(plain->FindRegion("Gone") == nullptr);
    CHECK(definition.modified == 1);
    CHECK(editor->canvas->CaptionText() == "Node image: Box (Fixture)");

    Select(editor->regionList, 0);
    CHECK(RegionText(editor->image, "Name") == "Name");
    Select(editor->regionList, 1);
    // Choosing another row must also clear the text that the previous choice put into the image,
    // so just one region is marked at a time.
    CHECK(RegionText(editor->image, "Name") == "");
    CHECK(RegionText(editor->image, "Notes") == "Notes");
}

TEST_CASE_FIXTURE(Editor, "attributes: reserved names change case, a name is taken once, deleting waits for no use")
{
    vkNodeDefinition* plain = Node("Plain");
    vkNodeTypeEditor* editor = Open(plain);
    Boxes boxes;
    // Four calls use five answers. "id" is stored as "Id", "Colour" is taken, and the second
    // "Colour" brings up a warning that OK closes; the fourth prompt is cancelled. The warning is
    // therefore the fourth box, at index 3.
    boxes.answers = {Type("id"), Type("Colour"), Type("Colour"), Press(IDOK), Press("Cancel")};
    for (int i = 0; i < 4; i++)
        NodeTypeEditorAddAttribute(plain, editor->attributeList, editor);
    CHECK(Strings(plain->attributes) == std::vector<std::string>{"Id", "Colour"});
    CHECK(Rows(editor->attributeList) == std::vector<std::string>{"Id", "Colour"});
    CHECK(boxes.Texts()[3] == "Warning: That name has already been used.");

    // Row 0 is "Id". The selection is made once and has to outlast the refused deletion, since the
    // second attempt relies on it.
    Select(editor->attributeList, 0);
    InUse();
    NodeTypeEditorDeleteAttribute(plain, editor->attributeList, editor);
    CHECK(boxes.Texts().back() == "Morva Warning: Cannot delete an attribute since the definition is in use.");
    // Emptying the card list ends the use set up by InUse(), so the same call now succeeds.
    CardList.Clear();
    NodeTypeEditorDeleteAttribute(plain, editor->attributeList, editor);
    CHECK(Strings(plain->attributes) == std::vector<std::string>{"Colour"});
}

TEST_CASE("the region dialog's names turn into codes and back")
{
    // Each row carries its own pair of functions, which lets one loop cover format modes,
    // families, styles and weights. The value 90 appears twice because it reads "Normal" both as a
    // style and as a weight.
    const struct {
        const char* (*name)(int);
        int (*code)(const char*);
        int value;
        const char* text;
    } rows[] = {
        {RegionFormatModeName, RegionFormatModeCode, 1, "Centre horizontally"},
        {RegionFormatModeName, RegionFormatModeCode, 2, "Centre vertically"},
        {RegionFormatModeName, RegionFormatModeCode, 3, "Centre both"},
        {RegionFormatModeName, RegionFormatModeCode, 0, "None"},
        {RegionFontFamilyName, RegionFontFamilyCode, 71, "Decorative"},
        {RegionFontFamilyName, RegionFontFamilyCode, 72, "Roman"},
        {RegionFontFamilyName, RegionFontFamilyCode, 73, "Script"},
        {RegionFontFamilyName, RegionFontFamilyCode, 74, "Swiss"},
        {RegionFontFamilyName, RegionFontFamilyCode, 75, "Modern"},
        {RegionFontStyleName, RegionFontStyleCode, 93, "Italic"},
        {RegionFontStyleName, RegionFontStyleCode, 94, "Slant"},
        {RegionFontStyleName, RegionFontStyleCode, 90, "Normal"},
        {RegionFontWeightName, RegionFontWeightCode, 91, "Light"},
        {RegionFontWeightName, RegionFontWeightCode, 92, "Bold"},
        {RegionFontWeightName, RegionFontWeightCode, 90, "Normal"},
    };
    for (const auto& row : rows) {
        CAPTURE(row.text);
        CHECK(std::string(row.name(row.value)) == row.text);
        CHECK(row.code(row.text) == row.value);
    }
    // Codes without a name show the default; unknown names give the default code.
    CHECK(std::string(RegionFormatModeName(7)) == "None");
    // The defaults agree in both directions: an unnamed family code shows "Swiss", and an unknown
    // family name gives 74, the code of "Swiss".
    CHECK(std::string(RegionFontFamilyName(70)) == "Swiss");
    CHECK(RegionFontFamilyCode("Fancy") == 74);
    CHECK(RegionFontWeightCode(nullptr) == 90);
}

TEST_CASE_FIXTURE(Editor, "the region dialog keeps fit-to-contents apart from the mode and rebuilds the font")
{
    vkRegionDefinition* region = Node("Plain")->FindRegion("Name");
    REQUIRE(region != nullptr);
    // The value is 6: mode 2, "Centre vertically", plus the fit-to-contents bit 4. The modes 0 to
    // 3 fill the two low bits, so the flag can sit beside any of them. The dialog must split the
    // two and join them again on OK; losing the flag would leave 2.
    region->formatMode = 2 | 4;
    // The values are size 14, Script, Slant and Light. None of them is "Swiss" or "Normal", so a
    // dialog that fell back to those instead of reading the font would fail the checks below.
    region->font = GlobalFontList->FindOrCreateFont(14, 73, 94, 91, FALSE);
    std::string title;
    morvatest::DialogAnswerer answerer([&](HWND handle) {
        // The dialog is described and answered in the inner callback, so OK is pressed there and
        // not as soon as the window is first seen.
        morvatest::DialogAnswerer::DescribeWhenFilled(handle, [&](HWND dialog, const morvatest::SeenDialog& d) {
            title = d.caption;
            HWND ok = morvatest::DialogAnswerer::FindButton(dialog, "OK");
            morvatest::DialogAnswerer::Press(dialog, GetDlgCtrlID(ok));
        });
    });
    CHECK(EditRegionProperties(region, nullptr) == 1);
    CHECK(title == "Properties for region Name");
    CHECK(region->formatMode == (2 | 4));
    // The pointer is read again from the region, because OK may have given it another font object.
    REQUIRE(region->font != nullptr);
    CHECK(region->font->GetPointSize() == 14);
    CHECK(region->font->GetFamily() == 73);
    CHECK(region->font->GetStyle() == 94);
    CHECK(region->font->GetWeight() == 91);
    // This test sets neither the format string nor the colour, so these checks cover fields it
    // leaves alone.
    CHECK(Text(region->GetFormatString()) == "%1");
    CHECK(Text(region->GetTextColour()) == "GREEN");
}

// The frame holds the panel and, below it, the canvas where the symbol is chosen; the image stays
// in the canvas's middle when the frame is made larger.
TEST_CASE_FIXTURE(Editor, "the editor opens with its canvas below the panel; the image keeps to the canvas's middle")
{
    vkNodeTypeEditor* editor = Open(Node("Plain"));
    REQUIRE(editor->image != nullptr);
    CheckCanvasBelowPanel(editor, editor->panel, editor->canvas, NodeTypeCanvasHeight);
    int canvasWidth = 0, canvasHeight = 0, frameWidth = 0, frameHeight = 0;
    editor->canvas->GetClientSize(&canvasWidth, &canvasHeight);
    // Dividing by 2.0 keeps the half pixel of an odd size: a width of 301 gives 150.5.
    CHECK(editor->image->GetX() == doctest::Approx(canvasWidth / 2.0));
    CHECK(editor->image->GetY() == doctest::Approx(canvasHeight / 2.0));

    editor->GetClientSize(&frameWidth, &frameHeight);
    editor->SetClientSize(frameWidth + 120, frameHeight + 80);
    editor->canvas->GetClientSize(&canvasWidth, &canvasHeight);
    CHECK(canvasWidth == frameWidth + 120);
    // The canvas takes all the added height and the panel none: 80 more in the frame is 80 more
    // here.
    CHECK(canvasHeight == NodeTypeCanvasHeight + 80);
    // The image has to move with the resize: with 120 more in width and 80 more in height, its
    // centre shifts by 60 and 40.
    CHECK(editor->image->GetX() == doctest::Approx(canvasWidth / 2.0));
    CHECK(editor->image->GetY() == doctest::Approx(canvasHeight / 2.0));
}
