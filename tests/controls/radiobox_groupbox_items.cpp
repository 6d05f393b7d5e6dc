// Radio boxes laid out in rows and columns, their group rules and commands; radio buttons and
// group boxes and their automatic sizes.
#include "item_fixture.h"

#include "controls/qzFafa.h"
#include "controls/qzRadioBox.h"
#include "controls/qzText.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzFont.h"

#include <string>

using namespace itemtest;

namespace {

// Boxes with fewer buttons pass a smaller count and use only the first entries, so an index means
// the same text in every test here: index 2 is "three", index 3 is "four".
char* seven[] = {(char*)"one", (char*)"two", (char*)"three", (char*)"four", (char*)"five", (char*)"six",
                 (char*)"seven"};

// Button i's top-left in the panel.
POINT Corner(qzRadioBox* box, int i)
{
    // The rectangle is relative to the panel, not to the box's frame, so button positions compare
    // directly with the 10, 10 that the boxes are created at.
    RECT r = ChildRect(box->GetButtonHWND(i));
    return {r.left, r.top};
}

}  // namespace

TEST_CASE("radio box grid: rows and columns from the major dimension")
{
    // The major dimension counts columns when laying out in rows and counts rows with vertical
    // set; the other number is the count divided by it, rounded up. Six buttons by 3 give 3 x 2 or
    // 2 x 3, and seven need a third line for the last one. No buttons at all still give one
    // column, with zero rows.
    struct Case {
        int count, major;
        bool vertical;
        int columns, rows;
    } cases[] = {
        {7, 3, false, 3, 3}, {7, 3, true, 3, 3}, {6, 3, false, 3, 2}, {6, 3, true, 2, 3},
        {4, 4, false, 4, 1}, {4, 4, true, 1, 4}, {0, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        int columns, rows;
        qzRadioBoxGrid(c.count, c.major, c.vertical, &columns, &rows);
        CAPTURE(c.count);
        CAPTURE(c.major);
        CHECK(columns == c.columns);
        CHECK(rows == c.rows);
    }
}

TEST_CASE("seven buttons with major dimension 3 fill rows, or columns with qzVERTICAL")
{
    Running run;
    // doctest runs the whole test case again for each subcase, so every layout starts with a fresh
    // panel.
    SUBCASE("rows")
    {
        // Both sizes are -1, so the box works out its own width and height, which the frame checks
        // below rely on. No style is passed, which gives rows.
        qzRadioBox* box = new qzRadioBox(run.panel, nullptr, "Count", 10, 10, -1, -1, 7, seven, 3);
        POINT p0 = Corner(box, 0), p1 = Corner(box, 1), p2 = Corner(box, 2), p3 = Corner(box, 3), p6 = Corner(box, 6);
        CHECK(p1.y == p0.y);
        CHECK(p2.y == p0.y);
        CHECK(p1.x > p0.x);
        // The captions differ in length but the columns stand at equal distances, because the
        // widest button sets the step for all of them.
        CHECK(p2.x - p1.x == p1.x - p0.x);
        // Filling by rows of three, index 3 starts the second row and index 6 the third, so both
        // return to the x of button 0.
        CHECK(p3.x == p0.x);
        CHECK(p3.y > p0.y);
        CHECK(p6.x == p0.x);
        CHECK(p6.y - p3.y == p3.y - p0.y);
        // The frame holds three columns and three rows, the buttons one character in from it.
        int cw, ch;
        qzGetCharSize(box->GetHWND(), &cw, &ch, box->GetButtonFont());
        RECT frame = ChildRect(box->GetHWND());
        CHECK(frame.left == 10);
        CHECK(frame.top == 10);
        CHECK(p0.x == 10 + cw);
        CHECK(p0.y == 10 + ch);
        int step = p1.x - p0.x;  // widest button + one character
        // One character of margin on the left, then three columns that each include the gap after
        // the button: cw + 3 * step.
        CHECK(Width(frame) == 3 * step + cw);
        int rowHeight = p3.y - p0.y;
        // A full character height lies above the first row, where the caption stands, and half of
        // one below the last. The halving is an integer division, so an odd ch loses its
        // remainder.
        CHECK(Height(frame) == 3 * rowHeight + ch / 2 + ch);
        // A new box with choices starts with button 0 selected, in its own record and in the
        // native button alike.
        CHECK(box->GetSelection() == 0);
        CHECK(SendMessageA(box->GetButtonHWND(0), BM_GETCHECK, 0, 0) == BST_CHECKED);
    }
    SUBCASE("columns")
    {
        // The same seven buttons now run downwards: 0 to 2 fill the first column, 3 starts the
        // second and 6 the third.
        qzRadioBox* box = new qzRadioBox(run.panel, nullptr, "Count", 10, 10, -1, -1, 7, seven, 3, qzVERTICAL);
        POINT p0 = Corner(box, 0), p1 = Corner(box, 1), p2 = Corner(box, 2), p3 = Corner(box, 3), p6 = Corner(box, 6);
        CHECK(p1.x == p0.x);
        CHECK(p2.x == p0.x);
        CHECK(p1.y > p0.y);
        CHECK(p3.y == p0.y);
        CHECK(p3.x > p0.x);
        CHECK(p6.y == p0.y);
        CHECK(p6.x - p3.x == p3.x - p0.x);
    }
    SUBCASE("major dimension 0 makes one row")
    {
        qzRadioBox* box = new qzRadioBox(run.panel, nullptr, nullptr, 10, 10, -1, -1, 4, seven, 0);
        // Zero is replaced by the number of choices, here 4, so all of them fit on one line.
        CHECK(box->GetEffectiveMajorDimension() == 4);
        for (int i = 1; i < 4; i++)
            CHECK(Corner(box, i).y == Corner(box, 0).y);
    }
}

TEST_CASE("radio box groups: the first button starts one only for style 0, and a closing button ends it")
{
    Running run;
    // Major dimension and style are left to their defaults; this is the style 0 case, in which
    // button 0 carries WS_GROUP.
    qzRadioBox* first = new qzRadioBox(run.panel, nullptr, "A", 10, 10, -1, -1, 3, seven);
    CHECK((GetWindowLongA(first->GetButtonHWND(0), GWL_STYLE) & WS_GROUP) != 0);
    CHECK_FALSE((GetWindowLongA(first->GetButtonHWND(1), GWL_STYLE) & WS_GROUP) != 0);
    // The window after the last button is the group's closing button.
    HWND closing = GetWindow(first->GetButtonHWND(2), GW_HWNDNEXT);
    REQUIRE(closing);
    CHECK((GetWindowLongA(closing, GWL_STYLE) & WS_GROUP) != 0);
    // With zero width the closing button takes no visible room; it exists only for its place in
    // the window order and its group flag.
    CHECK(Width(ChildRect(closing)) == 0);

    qzRadioBox* second = new qzRadioBox(run.panel, nullptr, "B", 10, 150, -1, -1, 3, seven, 0, qzVERTICAL);
    // The non-zero style qzVERTICAL keeps the flag off the first button, so this box does not
    // start a group of its own.
    CHECK_FALSE((GetWindowLongA(second->GetButtonHWND(0), GWL_STYLE) & WS_GROUP) != 0);
    // Its group begins at the closing button of the box before.
    HWND start = second->GetButtonHWND(0);
    // Walk back through the sibling windows to the nearest one with WS_GROUP, which is where
    // Windows takes the group to begin. The test for null ends the loop if there is none.
    while (start && !(GetWindowLongA(start, GWL_STYLE) & WS_GROUP))
        start = GetWindow(start, GW_HWNDPREV);
    CHECK(start == closing);
}

TEST_CASE("a click on a radio box button sends its index; SetSelection does not")
{
    Running run;
    qzRadioBox* box = new qzRadioBox(run.panel, Callback, "Pick", 10, 10, -1, -1, 4, seven, 2);
    box->SetSelection(3);
    CHECK(box->GetSelection() == 3);
    CHECK(SendMessageA(box->GetButtonHWND(3), BM_GETCHECK, 0, 0) == BST_CHECKED);
    CHECK(SendMessageA(box->GetButtonHWND(0), BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    // Only 0 to 3 are valid here; an index past the end or below zero is ignored and the selection
    // stays at 3.
    box->SetSelection(9);
    box->SetSelection(-1);
    CHECK(box->GetSelection() == 3);
    CHECK(Count("callback") == 0);

    // BM_CLICK goes through the same path as a user's click, so this time the callback runs, with
    // the button's index as its number.
    SendMessageA(box->GetButtonHWND(2), BM_CLICK, 0, 0);
    Pump();
    REQUIRE(Count("callback") == 1);
    CHECK(Last("callback")->type == qzEVENT_TYPE_RADIOBOX_COMMAND);
    CHECK(Last("callback")->number == 2);
    CHECK(Last("callback")->item == box);
    CHECK(box->GetSelection() == 2);
    CHECK(std::string(box->GetStringSelection()) == "three");
    CHECK(box->FindString("four") == 3);
    // The search is case-sensitive and gives -1 for no match.
    CHECK(box->FindString("Four") == -1);
    // Index 4 is one past the last of the four buttons and yields null rather than a string.
    CHECK(box->GetString(4) == nullptr);

    // The panel finds the box through any of its buttons.
    CHECK(run.panel->FindItemByHWND(box->GetButtonHWND(1)) == box);
    // The control identifier of a single button leads to the box as well, so both the handle and
    // the id of a notification can be traced to the item.
    CHECK(run.panel->FindItem(GetDlgCtrlID(box->GetButtonHWND(1))) == box);

    qzCommandEvent event(qzEVENT_TYPE_RADIOBOX_COMMAND);
    event.commandInt = 1;
    // Command takes the selection from commandInt and then calls the callback, which raises the
    // count to 2; SetSelection does only the first half.
    box->Command(event);
    CHECK(box->GetSelection() == 1);
    CHECK(Count("callback") == 2);
}

TEST_CASE("a new button text is measured at the next layout; labels and fonts of the box")
{
    Running run;
    qzRadioBox* box = new qzRadioBox(run.panel, nullptr, "Size", 10, 10, -1, -1, 2, seven);
    int before = Width(ChildRect(box->GetButtonHWND(1)));
    box->SetLabel(1, "a considerably longer button text");
    // SetLabel changes the text alone. The window keeps the width measured for "two" until SetSize
    // lays the buttons out again.
    CHECK(Width(ChildRect(box->GetButtonHWND(1))) == before);
    box->SetSize(-1, -1, -1, -1, 3);
    CHECK(Width(ChildRect(box->GetButtonHWND(1))) > before);
    CHECK(std::string(box->GetLabel(1)) == "a considerably longer button text");
    CHECK(std::string(box->GetLabel()) == "Size");
    // A null label is ignored and the old caption stays.
    box->SetLabel(nullptr);
    CHECK(std::string(box->GetLabel()) == "Size");
    box->SetLabel("Sizes");
    CHECK(std::string(box->GetLabel()) == "Sizes");

    qzFont* font = new qzFont(16, qzSWISS, qzNORMAL, qzBOLD);
    box->SetButtonFont(font);
    font->CreateNative();
    // The handles themselves are compared, so the button must be using this very font object's
    // HFONT, not merely one that looks alike.
    CHECK((HFONT)SendMessageA(box->GetButtonHWND(0), WM_GETFONT, 0, 0) == (HFONT)font->GetNativeHandle());

    box->Show(FALSE);
    CHECK_FALSE(IsWindowVisible(box->GetButtonHWND(0)));
    CHECK_FALSE(IsWindowVisible(box->GetHWND()));
    // With an index, Show acts on a single button; without one, as above, it covers the frame and
    // the buttons.
    box->Show(1, TRUE);
    CHECK(IsWindowVisible(box->GetButtonHWND(1)));
    // -1 does not name one button: button 0, hidden since Show(FALSE), is visible again.
    box->Show(-1, TRUE);
    CHECK(IsWindowVisible(box->GetButtonHWND(0)));
    box->Enable(FALSE);
    CHECK_FALSE(IsWindowEnabled(box->GetButtonHWND(1)));
    box->Enable(1, TRUE);
    CHECK(IsWindowEnabled(box->GetButtonHWND(1)));
    // Index 7 is outside the two buttons. Nothing is checked afterwards; the call only has to
    // return.
    box->Enable(7, TRUE);
    // The box goes first because its buttons still hold the HFONT that belongs to the font.
    delete box;
    delete font;
}

TEST_CASE("a radio box without choices is only its frame")
{
    Running run;
    // The cast picks the constructor for texts; a bare nullptr would fit the one for pictures
    // equally well.
    qzRadioBox* box = new qzRadioBox(run.panel, nullptr, "Empty", 10, 10, -1, -1, 0, (char**)nullptr);
    CHECK(box->Number() == 0);
    CHECK(box->GetSelection() == -1);
    int w, h;
    box->GetSize(&w, &h);
    CHECK(w > 0);
    // There is no button to take the focus, so the call must cope with an empty box.
    box->SetFocus();
    delete box;
}

TEST_CASE("radio buttons: automatic sizes, value and group flag")
{
    Running run;
    qzRadioButton* bare = new qzRadioButton(run.panel, nullptr, "", FALSE, 10, 10);
    RECT r = ChildRect(bare->GetHWND());
    // With an empty caption the size is the fixed 20 x 20.
    CHECK(Width(r) == 20);
    CHECK(Height(r) == 20);

    qzFont* small = new qzFont(6, qzSWISS, qzNORMAL, qzNORMAL);
    // The font must be set before the next button is created, as its automatic size is measured
    // with the panel's label font at that moment.
    run.panel->SetLabelFont(small);
    qzRadioButton* labelled = new qzRadioButton(run.panel, nullptr, "Tiny", TRUE, 10, 40, -1, -1, qzRB_GROUP);
    float tw, th;
    labelled->GetTextExtent("Tiny", &tw, &th, nullptr, nullptr, small);
    // The text has to be lower than 20, or the height check below would measure the text instead
    // of the minimum height.
    REQUIRE(th < 20);
    r = ChildRect(labelled->GetHWND());
    // The text width plus 20 is cut to a whole number after adding: 18.6 would give 38.
    CHECK(Width(r) == (int)(tw + 20));
    CHECK(Height(r) == 20);
    CHECK(labelled->GetValue());
    CHECK((GetWindowLongA(labelled->GetHWND(), GWL_STYLE) & WS_GROUP) != 0);
    CHECK_FALSE((GetWindowLongA(bare->GetHWND(), GWL_STYLE) & WS_GROUP) != 0);
    labelled->SetValue(FALSE);
    CHECK_FALSE(labelled->GetValue());
    CHECK(std::string(labelled->GetLabel()) == "Tiny");
    labelled->SetLabel("Small");
    CHECK(std::string(labelled->GetLabel()) == "Small");
    // A radio button reports nothing itself.
    SendMessageA(labelled->GetHWND(), BM_CLICK, 0, 0);
    Pump();
    CHECK(labelled->GetValue());
    CHECK(Count("OnCommand") == 0);
    // Button, panel setting and font are undone in this order so that nothing still refers to the
    // font when it is deleted.
    delete labelled;
    run.panel->SetLabelFont(nullptr);
    delete small;
}

TEST_CASE("group boxes size themselves around their caption")
{
    Running run;
    qzGroupBox* box = new qzGroupBox(run.panel, "Options", 10, 10);
    int cw, ch;
    qzGetCharSize(box->GetHWND(), &cw, &ch, box->GetButtonFont());
    float tw, th;
    box->GetTextExtent("Options", &tw, &th, nullptr, nullptr, box->GetButtonFont());
    RECT r = ChildRect(box->GetHWND());
    // Three average characters are added to the caption's width and the sum is truncated: cw 7 and
    // a width of 45.5 would give 66.
    CHECK(Width(r) == (int)(3 * cw + tw));
    CHECK(Height(r) == (int)(1.5 * th));
    // Explicit sizes replace the automatic ones, without regard to the caption.
    box->SetSize(30, 40, 200, 100, 3);
    r = ChildRect(box->GetHWND());
    CHECK(r.left == 30);
    CHECK(Width(r) == 200);
    CHECK(Height(r) == 100);
    box->SetLabel("More");
    CHECK(std::string(box->GetLabel()) == "More");
    // Command does nothing on a group box.
    qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
    CHECK(box->Command(event) == 0);
    CHECK(Count("OnCommand") == 0);
}

TEST_CASE("every item of this family can be made by class name, empty, and deleted again")
{
    Running run;
    const char* names[] = {"qzListBox", "qzChoice", "qzMultiText", "qzRadioBox", "qzRadioButton",
                           "qzGroupBox", "qzScrollBar", "qzSlider", "qzGauge"};
    for (const char* name : names) {
        CAPTURE(name);
        qzObject* object = qzCreateObjectByName(name);
        REQUIRE(object);
        // The class check comes before the cast below, which itself checks nothing.
        CHECK(object->IsKindOf(QZ_CLASSINFO(qzItem)));
        qzItem* item = (qzItem*)object;
        // An object made by name has neither window nor parent, so its destructor must manage
        // without a native handle.
        CHECK(item->GetHWND() == nullptr);
        CHECK(item->GetParent() == nullptr);
        CHECK(item->GetWindowKind() == qzWINDOW_KIND_OWN);
        delete object;
    }
    qzObject* text = qzCreateObjectByName("qzMultiText");
    CHECK(text->IsKindOf(QZ_CLASSINFO(qzText)));
    delete text;
}

TEST_CASE("a radio box of pictures: 3-D toggles of the pictures' size + 5, checked through their own messages")
{
    Running run;
    // The middle picture is larger than the other two, which lets the checks tell each toggle's
    // own size from the shared column and row steps.
    qzBitmap a(24, 16, -1), b(30, 20, -1), c(24, 16, -1);
    qzBitmap* pictures[] = {&a, &b, &c};
    qzRadioBox* box = new qzRadioBox(run.panel, Callback, "Tools", 10, 10, -1, -1, 3, pictures, 2);
    char className[32];
    GetClassNameA(box->GetButtonHWND(0), className, sizeof className);
    // The buttons are of the 3-D control class, so their state is read with FAFA_GETCHECK instead
    // of BM_GETCHECK.
    CHECK(std::string(className) == "FafaCheck");
    RECT r0 = ChildRect(box->GetButtonHWND(0)), r1 = ChildRect(box->GetButtonHWND(1)),
         r2 = ChildRect(box->GetButtonHWND(2));
    CHECK(Width(r0) == 29);
    CHECK(Height(r0) == 21);
    CHECK(Width(r1) == 35);
    CHECK(Height(r1) == 25);
    int cw, ch;
    qzGetCharSize(box->GetHWND(), &cw, &ch, box->GetButtonFont());
    // Two to a row; the rows of pictures stand half a line apart.
    CHECK(r1.top == r0.top);
    // The step comes from the widest toggle, 30 + 5 = 35, and not from button 0 with its 29.
    CHECK(r1.left - r0.left == 35 + cw);
    CHECK(r2.left == r0.left);
    // The row is as high as its tallest toggle, 20 + 5 = 25, though the button directly above is
    // only 21 high.
    CHECK(r2.top - r0.top == 25 + ch / 2);
    CHECK(SendMessageA(box->GetButtonHWND(0), FAFA_GETCHECK, 0, 0) != 0);
    box->SetSelection(2);
    CHECK(SendMessageA(box->GetButtonHWND(0), FAFA_GETCHECK, 0, 0) == 0);
    CHECK(SendMessageA(box->GetButtonHWND(2), FAFA_GETCHECK, 0, 0) != 0);
    // A picture has no text, so the button gets a made-up name ending in its index.
    CHECK(std::string(box->GetString(1)) == "Toggle1");

    qzRadioButton* single = new qzRadioButton(run.panel, nullptr, &b, TRUE, 200, 10);
    RECT r = ChildRect(single->GetHWND());
    CHECK(Width(r) == 35);
    CHECK(Height(r) == 25);
    CHECK(single->GetValue());
    single->SetValue(FALSE);
    CHECK_FALSE(single->GetValue());
    // Both items are deleted while the bitmaps they show, locals of this test, still exist.
    delete box;
    delete single;
}
