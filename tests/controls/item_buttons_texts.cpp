// Buttons, messages, single-line texts and check boxes: their natural sizes from the fonts, their
// labels, and the commands they send.
#include "item_fixture.h"

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzMessage.h"
#include "controls/qzText.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzFont.h"

#include <cstring>
#include <string>

using namespace itemtest;

namespace {

// The extent of a text and the average character width of a font, measured independently of
// the items on the display.
struct Metrics {
    int width, height, average;
};

// Gives pixel sizes as the display has them. With a null font the context's own default font is
// measured.
Metrics Measure(qzFont* font, const char* text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = nullptr;
    if (font) {
        // The native font has to exist before its handle can be selected into the context.
        font->CreateNative();
        old = SelectObject(dc, (HFONT)font->GetNativeHandle());
    }
    SIZE s = {0, 0};
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &s);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    // The borrowed context gets its former font back before it is released, so the measured font
    // is not left selected in it.
    if (old)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {s.cx, s.cy, tm.tmAveCharWidth};
}

RECT Rect(qzWindow* item) { return ChildRect(item->GetHWND()); }

}  // namespace

TEST_CASE("buttons: natural size, bitmap labels, the clicked notification and the default button")
{
    Running run;
    qzPanel* panel = run.panel;
    qzFont* font = panel->GetButtonFont();

    SUBCASE("a text button is three average characters wider than its text and 1.65 texts high")
    {
        qzButton* button = new qzButton(panel, Callback, "Apply changes");
        Metrics m = Measure(font, "Apply changes");
        RECT r = Rect(button);
        CHECK(Width(r) == m.width + 3 * m.average);
        // The cast drops the fraction: a text 16 pixels high gives 26.4 and so a button of 26.
        CHECK(Height(r) == (int)(m.height * 1.65));
        CHECK(std::string(button->GetLabel()) == "Apply changes");
        char cls[32];
        GetClassNameA(button->GetHWND(), cls, sizeof cls);
        CHECK(std::string(cls) == "Button");
    }

    SUBCASE("a bitmap button is five pixels larger than its bitmap; a text label removes the bitmap")
    {
        qzBitmap bitmap(30, 18, -1);
        REQUIRE(bitmap.Ok());
        qzButton* button = new qzButton(panel, Callback, &bitmap);
        RECT r = Rect(button);
        // 30 + 5 and 18 + 5; the margin is the same in both directions and does not depend on a
        // font.
        CHECK(Width(r) == 35);
        CHECK(Height(r) == 23);
        CHECK(button->GetBitmapLabel() == &bitmap);
        CHECK(button->isBitmap);
        char cls[32];
        GetClassNameA(button->GetHWND(), cls, sizeof cls);
        // A bitmap button is a window of another class than the "Button" of a text button, so code
        // that looks at class names must expect both.
        CHECK(std::string(cls) == "FafaButton");
        button->SetLabel("Text");
        CHECK(button->GetBitmapLabel() == nullptr);
        CHECK_FALSE(button->isBitmap);
        CHECK(std::string(button->GetLabel()) == "Text");
        delete button;  // before the bitmap goes
    }

    SUBCASE("only the clicked notification becomes a button command")
    {
        qzButton* button = new qzButton(panel, Callback, "OK");
        // The notification is passed in directly; the false answer means that it was not handled,
        // and no command may come of it.
        CHECK_FALSE(button->ControlCommand(BN_SETFOCUS, (int)button->GetId()));
        CHECK(Records().empty());
        // BM_CLICK makes the control behave as if clicked, so the command takes the whole way
        // through the native notification to the callback.
        SendMessageA(button->GetHWND(), BM_CLICK, 0, 0);
        Pump();
        REQUIRE(Count("callback") == 1);
        CHECK(Last("callback")->type == qzEVENT_TYPE_BUTTON_COMMAND);
        CHECK(Last("callback")->item == button);
        qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
        // Command runs the callback without any native click, which raises the count from 1 to 2.
        button->Command(event);
        CHECK(Count("callback") == 2);
    }

    SUBCASE("the default button: set on the panel and its window, pressed by the default action, cleared on delete")
    {
        // The default constructor gives an item with neither parent nor window, so SetDefault must
        // cope with both being missing.
        qzButton orphan;
        orphan.SetDefault();  // no parent: nothing happens
        CHECK(orphan.GetWindowKind() == qzWINDOW_KIND_OWN);
        CHECK(orphan.GetHWND() == nullptr);

        qzDialogBox* box = new qzDialogBox(run.app.frame, "Default", FALSE, 20, 20, 300, 200, qzCAPTION);
        qzButton* button = new qzButton(box, Callback, "OK");
        button->SetDefault();
        CHECK(box->GetDefaultItem() == button);
        // The reply holds the id in its low word and a marker in its high word, so only the low
        // word can be compared.
        CHECK(LOWORD(SendMessageA(box->GetHWND(), DM_GETDEFID, 0, 0)) == button->GetId());
        Records().clear();
        // The null argument names no item, so the command recorded below must come from the button
        // stored as default.
        box->OnDefaultAction(nullptr);
        REQUIRE(Count("callback") == 1);
        CHECK(Last("callback")->type == qzEVENT_TYPE_BUTTON_COMMAND);
        // The box keeps a pointer to its default button; if the delete did not clear it, the next
        // default action would use a freed item.
        delete button;
        CHECK(box->GetDefaultItem() == nullptr);
    }

    SUBCASE("a button made by class name has no window")
    {
        qzObject* made = qzCreateObjectByName("qzButton");
        REQUIRE(made);
        CHECK(made->IsKindOf(QZ_CLASSINFO(qzItem)));
        // Creation by name can pass no panel or label, so the object starts without a window, and
        // the caller has to delete it.
        CHECK(((qzButton*)made)->GetHWND() == nullptr);
        delete made;
    }
}

TEST_CASE("messages: one character wider than the text, ten wider after SetLabel, bitmaps at their own size")
{
    Running run;
    qzPanel* panel = run.panel;
    qzFont* font = panel->GetLabelFont();

    qzMessage* message = new qzMessage(panel, "Status text");
    Metrics m = Measure(font, "Status text");
    RECT r = Rect(message);
    // The margin here is one average character of the label font, while a later SetLabel uses
    // another rule.
    CHECK(Width(r) == m.width + m.average);
    CHECK(Height(r) == m.height);
    CHECK(std::string(message->GetLabel()) == "Status text");

    message->SetLabel("A much longer status text");
    Metrics longer = Measure(font, "A much longer status text");
    RECT after = Rect(message);
    // The window is resized for the new text in place, so its top left corner must not move.
    CHECK(after.left == r.left);
    CHECK(after.top == r.top);
    // The ten are pixels, not characters, and do not change with the font.
    CHECK(Width(after) == longer.width + 10);

    qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
    // A message only shows, so both ways of giving it a command answer 0 and leave no record.
    CHECK(message->Command(event) == 0);
    CHECK(message->ProcessCommand(event) == 0);
    CHECK_FALSE(message->ControlCommand(0, (int)message->GetId()));
    CHECK(Records().empty());

    qzBitmap bitmap(40, 12, -1);
    // The 300 by 300 asked for gives way to the bitmap's own 40 by 12.
    qzMessage* picture = new qzMessage(panel, &bitmap, 10, 100, 300, 300);
    RECT p = Rect(picture);
    CHECK(Width(p) == 40);
    CHECK(Height(p) == 12);
    CHECK(picture->IsBitmapLabel());
    CHECK(picture->GetBitmapLabel() == &bitmap);
    picture->SetLabel("now text");
    CHECK_FALSE(picture->IsBitmapLabel());
    // The bitmap is a local object, so the item that was made with it is deleted while it still
    // exists.
    delete picture;
}

TEST_CASE("texts: automatic width from the value and the label, labels beside or above")
{
    Running run;
    qzPanel* panel = run.panel;
    // Values are measured with the button font and labels with the label font; mixing them up
    // would spoil the expected widths.
    Metrics abc = Measure(panel->GetButtonFont(), "abc");

    qzText* bare = new qzText(panel, nullptr, nullptr, "abc");
    CHECK(Width(Rect(bare)) == abc.width + 2 * abc.average);

    qzText* labelled = new qzText(panel, nullptr, "Name:", "abc");
    Metrics label = Measure(panel->GetLabelFont(), "Name:");
    int w, h;
    labelled->GetSize(&w, &h);
    // The gap between label and control is one average character of the button font, not of the
    // label's own font.
    CHECK(w == abc.width + 2 * abc.average + label.width + abc.average);
    CHECK(std::string(labelled->GetLabel()) == "Name:");
    RECT labelRect = ChildRect(labelled->GetLabelHWND());
    RECT controlRect = Rect(labelled);
    CHECK(labelRect.right <= controlRect.left);

    qzText* empty = new qzText(panel, nullptr, nullptr, "");
    // An empty value offers nothing to measure, so the width falls back to 200 instead of
    // shrinking to the margin.
    CHECK(Width(Rect(empty)) == 200);

    panel->SetLabelPosition(qzVERTICAL);
    qzText* above = new qzText(panel, nullptr, "Above", "", 10, 200, 150, -1);
    RECT top = ChildRect(above->GetLabelHWND());
    RECT below = Rect(above);
    CHECK(below.top == top.top + Height(top) + 3);
    CHECK(below.left == top.left);
    // With the label above, the control keeps the full 150; beside it, the two would have to share
    // the width.
    CHECK(Width(below) == 150);

    SUBCASE("qzFIXED_LENGTH measures the label as a run of zeros and shows the label afterwards")
    {
        qzText* fixed = new qzText(panel, nullptr, "Wide", "", 10, 260, 200, -1, qzFIXED_LENGTH);
        // The zeros serve for measuring only and must not remain in the label.
        CHECK(std::string(fixed->GetLabel()) == "Wide");
    }
}

TEST_CASE("texts report changes and focus, and Command sets the value first")
{
    Running run;
    qzText* text = new qzText(run.panel, Callback, nullptr, "");
    Records().clear();
    // Setting the window text directly goes round SetValue, so the record must come from the
    // control's own change notification.
    SetWindowTextA(text->GetHWND(), "x");
    REQUIRE(Count("callback") == 1);
    CHECK(Last("callback")->type == qzEVENT_TYPE_TEXT_COMMAND);
    CHECK(Last("callback")->text == "x");
    // The focus notifications are passed in by hand, so the test does not depend on which window
    // is active.
    CHECK(text->ControlCommand(EN_SETFOCUS, (int)text->GetId()));
    CHECK(Last("callback")->type == qzEVENT_TYPE_SET_FOCUS);
    CHECK(text->ControlCommand(EN_KILLFOCUS, (int)text->GetId()));
    CHECK(Last("callback")->type == qzEVENT_TYPE_KILL_FOCUS);
    // A notification without an event of its own is answered with false.
    CHECK_FALSE(text->ControlCommand(EN_MAXTEXT, (int)text->GetId()));

    text->SetValue("abcdef");
    // The pair -1, -1 selects everything, here 0 to 6 for six letters.
    text->SetSelection(-1, -1);
    DWORD from = 0, to = 0;
    SendMessageA(text->GetHWND(), EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    CHECK(from == 0);
    CHECK(to == 6);
    text->SetInsertionPoint(2);
    CHECK(text->GetInsertionPoint() == 2);
    text->SetInsertionPointEnd();
    CHECK(text->GetInsertionPoint() == 6);
    text->SetEditable(FALSE);
    CHECK((GetWindowLongA(text->GetHWND(), GWL_STYLE) & ES_READONLY) != 0);
}

TEST_CASE("check boxes: sizes from the label, the check state in commands, the label as a new copy")
{
    Running run;
    qzPanel* panel = run.panel;
    qzFont* font = panel->GetLabelFont();

    qzCheckBox* empty = new qzCheckBox(panel, Callback, "");
    RECT e = Rect(empty);
    // An empty label leaves only the box of 20 by 20, whereas the null label below is measured as
    // one space and comes out wider.
    CHECK(Width(e) == 20);
    CHECK(Height(e) == 20);

    qzCheckBox* box = new qzCheckBox(panel, Callback, "Show grid");
    Metrics m = Measure(font, "Show grid");
    RECT r = Rect(box);
    CHECK(Width(r) == m.width + 20);
    // The 20 pixels of the box are the least height; a taller font raises it.
    CHECK(Height(r) == (m.height > 20 ? m.height : 20));

    // The cast picks the constructor for text, as a bare nullptr would fit the one for bitmaps
    // too.
    qzCheckBox* blank = new qzCheckBox(panel, Callback, (const char*)nullptr);
    Metrics space = Measure(font, " ");
    CHECK(Width(Rect(blank)) == space.width + 20);

    char* label = box->GetLabel();
    CHECK(std::string(label) == "Show grid");
    // Each GetLabel call makes a new array, which the caller has to free.
    delete[] label;

    Records().clear();
    CHECK(box->GetValue() == 0);
    SendMessageA(box->GetHWND(), BM_CLICK, 0, 0);
    Pump();
    CHECK(box->GetValue() == 1);
    REQUIRE(Count("callback") >= 1);
    CHECK(Last("callback")->type == qzEVENT_TYPE_CHECKBOX_COMMAND);
    // The number in the command is the check state after the click, so a callback need not ask the
    // item.
    CHECK(Last("callback")->number == 1);

    qzCommandEvent event(qzEVENT_TYPE_CHECKBOX_COMMAND);
    // Command sets the box from commandInt before the callback runs, so both the value and the
    // record show 0.
    event.commandInt = 0;
    box->Command(event);
    CHECK(box->GetValue() == 0);
    CHECK(Last("callback")->number == 0);
    box->SetValue(1);
    CHECK(box->GetValue() == 1);

    SUBCASE("the bitmap form is a 3-D check control five pixels larger than the bitmap")
    {
        qzBitmap bitmap(16, 16, -1);
        qzCheckBox* picture = new qzCheckBox(panel, Callback, &bitmap, 10, 200);
        CHECK(picture->threeD);
        // The width of the bitmap is kept apart from that of the window, which is 16 + 5 = 21.
        CHECK(picture->checkWidth == 16);
        RECT p = Rect(picture);
        CHECK(Width(p) == 21);
        CHECK(Height(p) == 21);
        picture->SetValue(1);
        CHECK(picture->GetValue() == 1);
        // As with the button, the item goes before the local bitmap it was made with.
        delete picture;
    }
}
