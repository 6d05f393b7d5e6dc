// The Node Type Editor's dialogs on a node type: "Node image properties", "Containment" and the
// opening of the drop sites, with a parent window and an image of the tests' own.
#include "type_symbols.h"

#include "app/cards/HelpForm.h"
#include "controls/qzChoice.h"
#include "controls/qzText.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzFrame.h"
#include "windows/qzWindowPeer.h"

#include <map>
#include <memory>

using namespace deftests;

namespace {

// The flag picks between the combo box and list box messages, which work alike here: ask for the
// count, then fetch each row by index. Rows come back in display order, so a test can compare the
// whole vector at once. An empty control, or one that answers the count with an error (-1), gives
// an empty vector.
std::vector<std::string> ControlTexts(HWND control, bool combo)
{
    std::vector<std::string> texts;
    int count = (int)SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        // Neither text message carries a buffer size, so a row must fit in 200 characters with its
        // terminator.
        char text[200] = "";
        SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, (LPARAM)text);
        texts.push_back(text);
    }
    return texts;
}

// Looks only at the direct children and returns the first whose class matches, or null, which
// callers have to check before sending messages to it.
HWND ChildOfClass(HWND dialog, const std::string& className)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (morvatest::WindowClass(child) == className)
            return child;
    return nullptr;
}

// Sends the dialog the same WM_COMMAND the button would send when clicked. SendMessage returns
// only after the dialog has handled it, so a caller can read the controls straight afterwards.
void Click(HWND dialog, const std::string& label)
{
    HWND button = morvatest::DialogAnswerer::FindButton(dialog, label);
    REQUIRE(button != nullptr);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
}

// The form items of a property dialog by label.
std::map<std::string, qzFormItem*> FormItems(HWND dialog)
{
    std::map<std::string, qzFormItem*> items;
    qzWindowPeer* peer = qzFindPeer(dialog);
    REQUIRE(peer != nullptr);
    // The cast is unchecked, so the handle must belong to a property dialog.
    auto* box = (vkPropertyDialog*)peer->GetWindow();
    for (qzNode* node = box->GetForm()->formItems.First(); node; node = node->Next()) {
        auto* item = (qzFormItem*)node->Data();
        // Items without a label are left out, and a repeated label would keep only the last item
        // that carries it.
        if (item->label)
            items[item->label] = item;
    }
    return items;
}

struct DialogTests : TypeSymbols {
    qzFrame* editor = new qzFrame(nullptr, "Node Type Editor", 20, 20, 300, 200);
    ~DialogTests()
    {
        // The frame goes first, then the pending deletions are carried out. Both happen before the
        // base fixture is torn down, because a derived destructor's body runs ahead of the base's.
        delete editor;
        library.app.DeletePendingObjects();
    }
};

}  // namespace

TEST_CASE("node image style names turn into codes and back")
{
    const struct {
        int code;
        const char* name;
    } pens[] = {{qzSOLID, "Solid"}, {qzDOT, "Dot"}, {qzLONG_DASH, "Long Dash"}, {qzSHORT_DASH, "Short Dash"},
                {qzDOT_DASH, "Dot Dash"}},
      brushes[] = {{qzSOLID, "Solid"},
                   {qzTRANSPARENT, "Transparent"},
                   {qzBDIAGONAL_HATCH, "Backward diagonal hatch"},
                   {qzFDIAGONAL_HATCH, "Forward diagonal hatch"},
                   {qzCROSS_HATCH, "Cross hatch"},
                   {qzHORIZONTAL_HATCH, "Horizontal hatch"},
                   {qzVERTICAL_HATCH, "Vertical hatch"}};
    // Each row is checked in both directions, so a name and its code cannot drift apart.
    for (const auto& row : pens) {
        CHECK(std::string(PenStyleName(row.code)) == row.name);
        CHECK(PenStyleFromName(row.name) == row.code);
    }
    for (const auto& row : brushes) {
        CHECK(std::string(BrushStyleName(row.code)) == row.name);
        CHECK(BrushStyleCode(row.name) == row.code);
    }
    // Codes the form does not offer show as "Solid"; unknown names are solid.
    CHECK(std::string(PenStyleName(105)) == "Solid");
    CHECK(std::string(BrushStyleName(112)) == "Solid");
    CHECK(BrushStyleCode("Dotted") == qzSOLID);
    // A null name is accepted and counts as unknown.
    CHECK(BrushStyleCode(nullptr) == qzSOLID);
}

TEST_CASE_FIXTURE(DialogTests, "Node image properties: Cancel changes nothing, OK restyles the editor's image")
{
    vkNodeDefinition* type = Node("Plain");
    // Neither 105 nor 112 has a name in the form, so both show as "Solid". If Cancel wrote the
    // form's values back, they would turn into qzSOLID and the checks below would notice.
    type->outlineStyle = 105;
    type->fillStyle = 112;
    std::unique_ptr<CanvasObject> image(CopyOf("Box"));
    // Kept to compare the pointer after Cancel: the image must still hold this very pen, not an
    // equal one.
    qzPen* pen = image->GetPen();
    std::map<std::string, bool> enabled;
    std::vector<std::string> shown;
    bool pressOk = false;
    // One handler serves all three openings in this test. It captures pressOk by reference, so
    // changing that variable between calls decides how the next dialog is answered.
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        std::map<std::string, qzFormItem*> items = FormItems(dialog);
        shown.clear();
        for (const auto& entry : items) {
            shown.push_back(entry.first);
            enabled[entry.first] = entry.second->GetControl()->IsEnabled();
        }
        // Unknown codes show as "Solid".
        CHECK(std::string(((qzChoice*)items["Outline style"]->GetControl())->GetStringSelection()) == "Solid");
        CHECK(std::string(((qzChoice*)items["Fill style"]->GetControl())->GetStringSelection()) == "Solid");
        if (pressOk) {
            // Only the outline style and the width are edited; every other item goes back as the
            // form showed it.
            auto* style = (qzChoice*)items["Outline style"]->GetControl();
            style->SetSelection(style->FindString("Dot Dash"));
            ((qzText*)items["Width"]->GetControl())->SetValue("70");
        }
        Click(dialog, pressOk ? "OK" : "Cancel");
    });
    type->EditImageProperties(editor, image.get());
    morvatest::Pump();
    CHECK(answerer.Seen().at(0).caption == "Node image properties");
    // The labels come from map keys, so these are 13 different ones.
    CHECK(shown.size() == 13);
    CHECK(enabled["Outline colour"]);
    // Cancelled: the type keeps the styles the form could not show, and the image is untouched.
    CHECK(type->outlineStyle == 105);
    CHECK(type->fillStyle == 112);
    CHECK(type->defaultWidth == doctest::Approx(80.0));
    CHECK(image->GetPen() == pen);

    pressOk = true;
    type->EditImageProperties(editor, image.get());
    morvatest::Pump();
    CHECK(type->outlineStyle == qzDOT_DASH);
    // Nobody touched this item. The form showed 112 as "Solid", and OK stored what was shown, so
    // the unknown code is replaced by qzSOLID.
    CHECK(type->fillStyle == qzSOLID);
    CHECK(type->defaultWidth == doctest::Approx(70.0));
    CHECK(image->GetPen()->GetStyle() == qzDOT_DASH);
    float width = 0, height = 0;
    // OK must reach the image as well as the type: the text "70" becomes the type's default width
    // and the image's own width.
    image->GetOwnSize(&width, &height);
    CHECK(width == doctest::Approx(70.0));

    // A composite image: the five outline and fill items are disabled.
    pressOk = false;
    // The map still holds the values from the Plain openings, where "Outline colour" was enabled,
    // so a false for it below can only come from this dialog.
    std::unique_ptr<CanvasObject> holder(CopyOf("Holder"));
    Node("Holder")->EditImageProperties(editor, holder.get());
    morvatest::Pump();
    for (const char* label : {"Outline colour", "Fill colour", "Outline width", "Outline style", "Fill style"}) {
        CAPTURE(label);
        CHECK(!enabled[label]);
    }
    CHECK(enabled["Width"]);
    CHECK(enabled["Abbreviation format string"]);
}

TEST_CASE_FIXTURE(DialogTests, "Containment offers the node types and then every type, and adds a name once")
{
    vkNodeDefinition* type = Node("Plain");
    std::vector<std::string> offered, listed;
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        HWND choice = ChildOfClass(dialog, "ComboBox");
        HWND list = ChildOfClass(dialog, "ListBox");
        REQUIRE(choice != nullptr);
        REQUIRE(list != nullptr);
        offered = ControlTexts(choice, true);
        // Row 2 is "*" and row 1 is "Holder". Adding "*" twice and then "Holder" should give two
        // rows, "*" and "Holder", and deleting row 0 leaves just "Holder". Had the second Add made
        // a duplicate, a "*" would remain. Setting the selection by message sends the dialog no
        // change notification, so Add has to work without one.
        SendMessageA(choice, CB_SETCURSEL, 2, 0);
        Click(dialog, "Add");
        Click(dialog, "Add");
        SendMessageA(choice, CB_SETCURSEL, 1, 0);
        Click(dialog, "Add");
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        Click(dialog, "Delete");
        // Read before Cancel, while the list box still exists.
        listed = ControlTexts(list, false);
        Click(dialog, "Cancel");
    });
    type->EditContainment(editor);
    morvatest::Pump();
    CHECK(answerer.Seen().at(0).caption == "Containment");
    CHECK(offered == std::vector<std::string>{"Plain", "Holder", "*"});
    CHECK(listed == std::vector<std::string>{"Holder"});
    // What Add and Delete did stays, also after Cancel.
    CHECK(Strings(type->containable) == std::vector<std::string>{"Holder"});
    CHECK(type->IsContainer());
}

TEST_CASE_FIXTURE(DialogTests, "drop sites are refused for an image that is not a composite")
{
    // Static so that the lambda below can use it without a capture.
    static vkNodeDefinition* opened = nullptr;
    // Replaces the opening of the drop site editor with a recorder, so the test sees which type
    // would have been opened.
    NodeTypeEditorLinks.openDropSites = [](qzWindow*, vkNodeDefinition* definition) { opened = definition; };
    std::unique_ptr<CanvasObject> box(CopyOf("Box"));
    std::unique_ptr<CanvasObject> holder(CopyOf("Holder"));
    Boxes boxes;
    // Without an image the call does nothing visible: no message here, and the later check that
    // opened is still null covers this call too.
    Node("Plain")->EditDropSites(editor, nullptr);
    CHECK(boxes.seen.empty());
    Node("Plain")->EditDropSites(editor, box.get());
    CHECK(boxes.Texts() == std::vector<std::string>{"Warning: Cannot add drop sites to a non-composite symbol."});
    CHECK(opened == nullptr);
    Node("Holder")->EditDropSites(editor, holder.get());
    CHECK(opened == Node("Holder"));
    // The links are global, so a default record is put back; otherwise later tests would call this
    // recorder.
    NodeTypeEditorLinks = vkNodeTypeEditorLinks();
}
