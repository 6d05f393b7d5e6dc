// A dialog box with every control type built from a resource file, its controls read back from
// their native windows; bitmap buttons and messages share one bitmap per entry.
#include <doctest/doctest.h>

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzGauge.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzMultiText.h"
#include "controls/qzRadioBox.h"
#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "controls/zYzGauge.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzFont.h"
#include "resource_fixture.h"
#include "support/test_paths.h"
#include "windows/qzDialogBox.h"
#include "windows/qzWindowLists.h"

#include <string>
#include <vector>

using namespace restest;

namespace {

// Sends back at most 299 characters, because the size given to GetWindowTextA includes the
// terminator. The buffer starts as an empty string, so a window without text and a call that fails
// both give "". For a control of this same process the call works through WM_GETTEXT, which is why
// it also reads what an edit field holds.
std::string NativeText(HWND h)
{
    char text[300] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// Gives the window class name as it was registered, so the comparisons further down are
// case-sensitive. A failed call leaves the empty start value and shows up as a mismatch against
// the expected class.
std::string ClassOf(HWND h)
{
    char name[64] = "";
    GetClassNameA(h, name, sizeof name);
    return name;
}

// The control's top-left corner in the dialog's client coordinates.
POINT PlaceIn(HWND control, HWND dialog)
{
    RECT r;
    // GetWindowRect answers in screen coordinates and ScreenToClient rewrites the point in place.
    // With the dialog's client area starting at (28, 61) on the screen, a control at (38, 71)
    // comes out as (10, 10), the numbers its resource entry gives.
    GetWindowRect(control, &r);
    POINT p = {r.left, r.top};
    ScreenToClient(dialog, &p);
    return p;
}

// Walks the child list in order and returns the first child with that name. Children without a
// name are passed over before the comparison, since building a std::string from null is undefined.
// The cast is unchecked and null means no match, so callers put a REQUIRE on the result before
// using it and must themselves know the type.
qzItem* ItemNamed(qzWindow* dialog, const char* name)
{
    for (qzNode* node = dialog->GetChildren()->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        if (child->GetName() && std::string(child->GetName()) == name)
            return (qzItem*)child;
    }
    return nullptr;
}

// Doubles each backslash, so that C:\tmp becomes C:\\tmp, and copies the other characters
// unchanged. It is needed for a path placed inside a clause string, where the clause reader turns
// a doubled backslash back into one.
std::string Escaped(const std::string& path)
{
    std::string out;
    for (char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

}  // namespace

TEST_CASE("a dialog box with every control type from a resource file")
{
    // Declared before the table so that it is destroyed after it; locals go in reverse order of
    // declaration.
    Library library;
    std::string dir = morvatest::ScratchDir("resource_dialog");
    {
        // The bitmap lives in a block of its own and is gone once the file is saved. The picture
        // seen later through the entry therefore comes from pic.bmp, and its width of 30 proves
        // that the file was read.
        qzBitmap picture(30, 12, -1);
        REQUIRE(qzSaveBitmap((dir + "\\pic.bmp").c_str(), &picture));
    }
    // Backslashes are doubled for the clause string; the file's quoted text keeps them as they stand.
    std::string file =
        "/* Every control type. */\n"
        "#define idm_unused 1\n"
        "static char *pic = \"bitmap(name = 'pic', bitmap = [\\\"" + Escaped(dir) +
        "\\\\pic.bmp\\\", 'qzBITMAP_TYPE_BMP', 'windows']).\";\n"
        "static char *everything = \"dialog(name = 'everything', title = 'Every control', x = 20, y = 30,\\\n"
        "  width = 520, height = 420, style = 'qzDEFAULT_DIALOG_STYLE',\\\n"
        "  control = [qzButton, 'Press', '', 'press', 10, 10, 80, 24, [12, 'qzMODERN']],\\\n"
        "  control = [qzButton, '', '', 'picButton', 100, 10, -1, -1, pic],\\\n"
        "  control = [qzMessage, 'Hello there', '', 'hello', 200, 10],\\\n"
        "  control = [qzMessage, '', '', 'picMessage', 300, 10, -1, -1, 'pic'],\\\n"
        "  control = [qzText, 'Name', '', 'name', 10, 50, 200, -1, 'Fred', [11, 'qzROMAN']],\\\n"
        "  control = [qzMultiText, 'Notes', '', 'notes', 10, 90, 200, 60, 'line one'],\\\n"
        "  control = [qzCheckBox, 'Tick', '', 'tick', 260, 50, -1, -1, 1],\\\n"
        "  control = [qzRadioButton, 'Radio', '', 'radio', 260, 80, -1, -1, 1],\\\n"
        "  control = [qzGauge, 'Progress', '', 'gauge', 260, 110, 150, 20, 30, 200],\\\n"
        "  control = [qzSlider, 'Level', '', 'slider', 10, 170, 150, -1, 5, 1, 10],\\\n"
        "  control = [qzScrollBar, '', 'qzVERTICAL', 'scroll', 480, 10, 20, 150, 5, 10, 100, 20],\\\n"
        "  control = [qzGroupBox, 'Group', '', 'group', 250, 160, 200, 80],\\\n"
        "  control = [qzListBox, 'List', '', 'list', 10, 210, 120, 80, [one, two, three], qzMULTIPLE],\\\n"
        "  control = [qzChoice, 'Pick', '', 'pick', 200, 260, 100, -1, [red, green]],\\\n"
        "  control = [qzRadioBox, 'Box', '', 'box', 10, 310, -1, -1, [x, y, z], 1],\\\n"
        "  control = [qzUnknownThing, 'Never', '', 'never', 0, 0]).\";\n";
    REQUIRE(morvatest::WriteFile(dir + "\\every.wxr", file));
    qzResourceTable table;
    // The lambda runs the parse while Warnings collects its messages. The REQUIRE inside it makes
    // a failed read end the test before the table is looked at.
    std::vector<std::string> warnings =
        Warnings([&] { REQUIRE(qzResourceParseFile((dir + "\\every.wxr").c_str(), &table)); });
    CHECK(warnings.empty());
    qzItemResource* entry = table.FindResource("everything");
    REQUIRE(entry);
    // The text has sixteen control clauses. The one of unknown type is already dropped while
    // reading, without a warning, so fifteen child entries remain and Child indices count only the
    // kept ones.
    REQUIRE(entry->GetChildren().Number() == 15);

    qzDialogBox* dialog = new qzDialogBox;
    REQUIRE(dialog->LoadFromResource(nullptr, "everything", &table));
    // This handle is the reference for each PlaceIn call below, which makes the expected positions
    // independent of where the dialog opened on the screen.
    HWND box = dialog->GetHWND();
    REQUIRE(box);
    CHECK(NativeText(box) == "Every control");
    // The unknown type makes no item; the others are all there, in order.
    CHECK(dialog->GetChildren()->Number() == 15);
    CHECK(ItemNamed(dialog, "never") == nullptr);

    qzButton* press = (qzButton*)ItemNamed(dialog, "press");
    REQUIRE(press);
    CHECK(press->IsKindOf(QZ_CLASSINFO(qzButton)));
    CHECK(NativeText(press->GetHWND()) == "Press");
    CHECK(PlaceIn(press->GetHWND(), box).x == 10);
    CHECK(PlaceIn(press->GetHWND(), box).y == 10);
    {
        RECT r;
        // The rectangle is in screen coordinates, but the differences give the outer size, 80 by
        // 24, wherever the window stands.
        GetWindowRect(press->GetHWND(), &r);
        CHECK(r.right - r.left == 80);
        CHECK(r.bottom - r.top == 24);
    }
    // The button font reached the native control.
    qzFont* modern = GlobalFontList->FindOrCreateFont(12, qzMODERN, qzNORMAL, qzNORMAL, FALSE, nullptr);
    // Comparing pointers is enough because the global list hands out the same font object for the
    // same description. The next check asks the native window itself, since the item could hold
    // the right font without having passed it on.
    CHECK(press->GetButtonFont() == modern);
    CHECK((HFONT)SendMessageA(press->GetHWND(), WM_GETFONT, 0, 0) == modern->GetHFONT());

    qzButton* picButton = (qzButton*)ItemNamed(dialog, "picButton");
    REQUIRE(picButton);
    // Index 1 is the second control clause, counted from zero. Loading leaves the bitmap on this
    // child entry, and the item's label must be that same object, not an equal copy.
    qzItemResource* picButtonEntry = Child(entry, 1);
    REQUIRE(picButtonEntry->GetBitmap());
    CHECK(picButton->GetBitmapLabel() == picButtonEntry->GetBitmap());
    CHECK(picButtonEntry->GetBitmap()->GetWidth() == 30);
    CHECK(ClassOf(picButton->GetHWND()) == "FafaButton");

    qzMessage* hello = (qzMessage*)ItemNamed(dialog, "hello");
    REQUIRE(hello);
    CHECK(NativeText(hello->GetHWND()) == "Hello there");
    CHECK(PlaceIn(hello->GetHWND(), box).x == 200);
    qzMessage* picMessage = (qzMessage*)ItemNamed(dialog, "picMessage");
    REQUIRE(picMessage);
    // Index 3 is the fourth clause. Its bitmap name is quoted while the button's is a bare word,
    // and both must lead to the bitmap resource named pic.
    CHECK(picMessage->GetBitmapLabel() == Child(entry, 3)->GetBitmap());

    qzText* name = (qzText*)ItemNamed(dialog, "name");
    REQUIRE(name);
    CHECK(ClassOf(name->GetHWND()) == "Edit");
    CHECK(NativeText(name->GetHWND()) == "Fred");
    // A text item owns two native windows: the edit field behind GetHWND and the label behind
    // GetLabelHWND. The title and the entry's single font go to the label, the value Fred goes to
    // the field.
    CHECK(NativeText(name->GetLabelHWND()) == "Name");
    qzFont* roman = GlobalFontList->FindOrCreateFont(11, qzROMAN, qzNORMAL, qzNORMAL, FALSE, nullptr);
    CHECK((HFONT)SendMessageA(name->GetLabelHWND(), WM_GETFONT, 0, 0) == roman->GetHFONT());

    qzMultiText* notes = (qzMultiText*)ItemNamed(dialog, "notes");
    REQUIRE(notes);
    CHECK(notes->IsKindOf(QZ_CLASSINFO(qzMultiText)));
    CHECK(NativeText(notes->GetHWND()) == "line one");
    CHECK((GetWindowLongA(notes->GetHWND(), GWL_STYLE) & ES_MULTILINE) != 0);

    qzCheckBox* tick = (qzCheckBox*)ItemNamed(dialog, "tick");
    REQUIRE(tick);
    CHECK(SendMessageA(tick->GetHWND(), BM_GETCHECK, 0, 0) == BST_CHECKED);
    CHECK(NativeText(tick->GetHWND()) == "Tick");

    qzRadioButton* radio = (qzRadioButton*)ItemNamed(dialog, "radio");
    REQUIRE(radio);
    CHECK(SendMessageA(radio->GetHWND(), BM_GETCHECK, 0, 0) == BST_CHECKED);

    qzGauge* gauge = (qzGauge*)ItemNamed(dialog, "gauge");
    REQUIRE(gauge);
    CHECK(ClassOf(gauge->GetHWND()) == "zYzGauge");
    // The entry ends in 30, 200, read as position first and range second; swapped numbers would
    // fail both checks.
    CHECK(SendMessageA(gauge->GetHWND(), ZGM_GETRANGE, 0, 0) == 200);
    CHECK(SendMessageA(gauge->GetHWND(), ZGM_GETPOSITION, 0, 0) == 30);

    qzSlider* slider = (qzSlider*)ItemNamed(dialog, "slider");
    REQUIRE(slider);
    CHECK(slider->IsKindOf(QZ_CLASSINFO(qzSlider)));
    // The three numbers 5, 1, 10 are value, minimum and maximum in that order. The value must
    // agree in three places: the item, the native scroll position and the text of the separate
    // value window.
    CHECK(slider->GetValue() == 5);
    CHECK(slider->GetMin() == 1);
    CHECK(slider->GetMax() == 10);
    CHECK(GetScrollPos(slider->GetHWND(), SB_CTL) == 5);
    CHECK(NativeText(slider->valueBox) == "5");

    // The position and the range the entry asks for: object length 100 less view length 20.
    qzScrollBar* scroll = (qzScrollBar*)ItemNamed(dialog, "scroll");
    REQUIRE(scroll);
    CHECK((GetWindowLongA(scroll->GetHWND(), GWL_STYLE) & SBS_VERT) != 0);
    // The entry's last four numbers, 5, 10, 100, 20, are position, page length, object length and
    // view length.
    CHECK(scroll->GetPageLength() == 10);
    CHECK(scroll->GetViewLength() == 20);
    SCROLLINFO info = {};
    // GetScrollInfo fails unless cbSize is set before the call.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    REQUIRE(GetScrollInfo(scroll->GetHWND(), SB_CTL, &info));
    CHECK(info.nPos == 5);
    CHECK(info.nMin == 0);
    CHECK(info.nMax == 80);

    qzGroupBox* group = (qzGroupBox*)ItemNamed(dialog, "group");
    REQUIRE(group);
    CHECK(NativeText(group->GetHWND()) == "Group");
    // BS_GROUPBOX is the value 7, made of several bits, so the whole value is compared. A test for
    // non-zero would also accept an auto radio button, whose style 9 shares bit 1 with it.
    CHECK((GetWindowLongA(group->GetHWND(), GWL_STYLE) & BS_GROUPBOX) == BS_GROUPBOX);

    qzListBox* list = (qzListBox*)ItemNamed(dialog, "list");
    REQUIRE(list);
    CHECK(SendMessageA(list->GetHWND(), LB_GETCOUNT, 0, 0) == 3);
    char line[50] = "";
    // LB_GETTEXT takes no buffer size and writes the text with its terminator, so the buffer must
    // be larger than the longest string, here "three" with 6 bytes. Index 2 is the third string.
    SendMessageA(list->GetHWND(), LB_GETTEXT, 2, (LPARAM)line);
    CHECK(std::string(line) == "three");
    CHECK((GetWindowLongA(list->GetHWND(), GWL_STYLE) & LBS_MULTIPLESEL) != 0);
    CHECK(list->GetSelectionMode() == 1);

    qzChoice* pick = (qzChoice*)ItemNamed(dialog, "pick");
    REQUIRE(pick);
    CHECK(SendMessageA(pick->GetHWND(), CB_GETCOUNT, 0, 0) == 2);
    SendMessageA(pick->GetHWND(), CB_GETLBTEXT, 1, (LPARAM)line);
    CHECK(std::string(line) == "green");

    qzRadioBox* radioBox = (qzRadioBox*)ItemNamed(dialog, "box");
    REQUIRE(radioBox);
    CHECK(radioBox->Number() == 3);
    // Needed before the handle is used: a missing third button should stop the test here.
    REQUIRE(radioBox->GetButtonHWND(2));
    CHECK(NativeText(radioBox->GetButtonHWND(0)) == "x");
    CHECK(NativeText(radioBox->GetButtonHWND(2)) == "z");
    // One column: the buttons stand one above the other.
    CHECK(PlaceIn(radioBox->GetButtonHWND(1), box).x == PlaceIn(radioBox->GetButtonHWND(0), box).x);
    // Client y grows downwards, so a larger y means the second button is below the first.
    CHECK(PlaceIn(radioBox->GetButtonHWND(1), box).y > PlaceIn(radioBox->GetButtonHWND(0), box).y);

    // A second dialog from the same entry reuses the bitmap made for the first.
    qzBitmap* made = picButtonEntry->GetBitmap();
    qzDialogBox* second = new qzDialogBox;
    REQUIRE(second->LoadFromResource(nullptr, "everything", &table));
    qzButton* secondPic = (qzButton*)ItemNamed(second, "picButton");
    REQUIRE(secondPic);
    CHECK(picButtonEntry->GetBitmap() == made);
    CHECK(secondPic->GetBitmapLabel() == made);
    delete second;
    delete dialog;
    // The list is global, so whatever stayed in it would be carried over into the next test case.
    qzModelessWindows.Clear();
}

TEST_CASE("controls from entries: fonts, missing bitmaps and unknown types")
{
    Library library;
    qzResourceTable table;
    // This call takes bare clauses, with no "static char *" declaration around them, so the quotes
    // need no escaping for a second reader.
    REQUIRE(qzResourceParseData(
        "panel(name = p, width = 300, height = 200,\n"
        "  control = [qzButton, 'No picture', '', 'nopic', 5, 5, -1, -1, nosuchbitmap],\n"
        "  control = [qzMessage, 'No picture', '', 'nopicmsg', 5, 5, -1, -1, nosuchbitmap],\n"
        "  control = [qzCheckBox, 'Fonted', '', 'fonted', 5, 40, -1, -1, 0, [14, 'qzSWISS', 'qzNORMAL', 'qzBOLD']],\n"
        "  control = [qzText, 'Plain', '', '', 5, 80]).\n",
        &table));
    qzDialogBox* host = new qzDialogBox(nullptr, "Host", FALSE, 0, 0, 320, 240);
    qzPanel* panel = new qzPanel;
    std::vector<std::string> warnings;
    warnings = Warnings([&] { REQUIRE(panel->LoadFromResource(host, "p", &table)); });
    // Each bitmap item warns about its unknown bitmap and makes nothing.
    CHECK(warnings == std::vector<std::string>{"Bitmap resource specification nosuchbitmap not found.",
                                                "Bitmap resource specification nosuchbitmap not found."});
    // Four clauses less the two whose bitmap is unknown leave two children, so child 0 is the
    // check box of the third clause.
    REQUIRE(panel->GetChildren()->Number() == 2);
    qzCheckBox* fonted = (qzCheckBox*)panel->GetChild(0);
    REQUIRE(fonted);
    CHECK(SendMessageA(fonted->GetHWND(), BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    // The arguments follow the order of the entry's font list: size 14, family, style, then
    // weight. Bold is the fourth term, not the third.
    qzFont* bold = GlobalFontList->FindOrCreateFont(14, qzSWISS, qzNORMAL, qzBOLD, FALSE, nullptr);
    CHECK(fonted->GetLabelFont() == bold);

    // The panel's own CreateItemFromResource goes to the table; a control of no known type gives null.
    qzItemResource unknown;
    unknown.SetType("qzNothing");
    CHECK(panel->CreateItemFromResource(&unknown, &table) == nullptr);
    qzItemResource message;
    message.SetType("qzMessage");
    message.SetTitle("Added later");
    message.SetSize(5, 150, -1, -1);
    qzWindow* added = panel->CreateItemFromResource(&message, &table);
    REQUIRE(added);
    CHECK(NativeText(added->GetHWND()) == "Added later");
    // The entry was given no name, so the name comes from the message item's own default.
    CHECK(std::string(added->GetName()) == "message");
    delete host;
    qzModelessWindows.Clear();
}
