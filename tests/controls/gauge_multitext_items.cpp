// Gauge items (defaults, orientation, colours, label layout) and multi-line texts (sizes, line
// operations, writing with line breaks, and the whole text in their commands).
#include "item_fixture.h"

#include "controls/qzGauge.h"
#include "controls/qzMultiText.h"
#include "controls/zYzGauge.h"

#include <cstring>
#include <string>

using namespace itemtest;

// The same "no size" reaches the gauge by two routes, arguments left out at creation and explicit
// zeros to SetSize, and each has its own default, so the window is measured after both.
TEST_CASE("a gauge without size or label is 50 by 50; empty sizes give 200 by 80")
{
    Running run;
    qzGauge* gauge = new qzGauge(run.panel, nullptr, 100, 10, 10);
    RECT r = ChildRect(gauge->GetHWND());
    CHECK(r.left == 10);
    CHECK(Width(r) == 50);
    CHECK(Height(r) == 50);
    CHECK(gauge->GetRange() == 100);
    CHECK(gauge->GetValue() == 0);
    gauge->SetSize(10, 10, 0, 0, 3);
    r = ChildRect(gauge->GetHWND());
    CHECK(Width(r) == 200);
    CHECK(Height(r) == 80);

    gauge->SetRange(40);
    gauge->SetValue(30);
    CHECK(gauge->GetRange() == 40);
    CHECK(gauge->GetValue() == 30);
    gauge->SetShadowWidth(3);
    gauge->SetBezelFace(5);
    CHECK(gauge->GetShadowWidth() == 3);
    CHECK(gauge->GetBezelFace() == 5);
    // A gauge only shows: a command does nothing.
    qzCommandEvent event(qzEVENT_TYPE_SLIDER_COMMAND);
    // Nine lies within the range of 40 and differs from the current 30, so a Command that did set
    // the value would fail the check below.
    event.commandInt = 9;
    CHECK(gauge->Command(event) == 0);
    CHECK(gauge->GetValue() == 30);
    CHECK(Records().size() == 2);  // the two OnItemSize of creation and SetSize
}

TEST_CASE("gauge orientation and colours")
{
    Running run;
    // The panel gets its colour before the gauges are made; a gauge that took over its parent's
    // background would turn out dark blue instead of white.
    run.panel->SetBackgroundColour(qzColour(0, 0, 128));
    qzGauge* upward = new qzGauge(run.panel, nullptr, 100, 10, 10);
    qzGauge* across = new qzGauge(run.panel, nullptr, 100, 80, 10, -1, -1, qzHORIZONTAL);
    CHECK(SendMessageA(upward->GetHWND(), ZGM_GETORIENTATION, 0, 0) == ZGO_BOTTOM_TO_TOP);
    CHECK(SendMessageA(across->GetHWND(), ZGM_GETORIENTATION, 0, 0) == ZGO_LEFT_TO_RIGHT);
    // Whatever the panel's background, a new gauge's is white.
    CHECK((COLORREF)SendMessageA(upward->GetHWND(), ZGM_GETBACKCOLOUR, 0, 0) == RGB(255, 255, 255));

    // This is a copy, not the pointer: compared through the pointer, a changed colour object would
    // equal itself and the check below would prove nothing.
    qzColour before = *upward->GetButtonColour();
    upward->SetButtonColour(qzColour(200, 10, 20));
    CHECK((COLORREF)SendMessageA(upward->GetHWND(), ZGM_GETBARCOLOUR, 0, 0) == RGB(200, 10, 20));
    // SetButtonColour reaches the native bar only; the colour object that the item reports keeps
    // its old red. The background below behaves alike: the window has red 1, the item still says
    // 255.
    CHECK(upward->GetButtonColour()->Red() == before.Red());
    upward->SetBackgroundColour(qzColour(1, 2, 3));
    CHECK((COLORREF)SendMessageA(upward->GetHWND(), ZGM_GETBACKCOLOUR, 0, 0) == RGB(1, 2, 3));
    CHECK(upward->GetBackgroundColour()->Red() == 255);
}

TEST_CASE("a gauge's label stands beside it, or above it with no gap")
{
    Running run;
    qzGauge* beside = new qzGauge(run.panel, "Done", 100, 10, 10, 200, 30, qzHORIZONTAL);
    RECT label = ChildRect(beside->GetLabelHWND());
    RECT bar = ChildRect(beside->GetHWND());
    CHECK(label.left == 10);
    CHECK(bar.top == 10);
    CHECK(bar.left > label.right);
    // The width covers label and bar together: 10 + 200 = 210, so a wider label makes the bar
    // shorter.
    CHECK(bar.right == 210);
    int w, h;
    beside->GetSize(&w, &h);
    CHECK(w == 200);
    CHECK(h == 30);

    // The label position is taken from the panel when an item is made, so it has to be set before
    // the next gauge.
    run.panel->SetLabelPosition(qzVERTICAL);
    qzGauge* above = new qzGauge(run.panel, "Done", 100, 10, 100, 200, 60, qzHORIZONTAL);
    label = ChildRect(above->GetLabelHWND());
    bar = ChildRect(above->GetHWND());
    CHECK(bar.left == 10);
    CHECK(bar.top == label.bottom);
    // The label's height is taken out of the 60 asked for, so the bar still ends at 100 + 60 =
    // 160.
    CHECK(bar.bottom == 160);
}

TEST_CASE("a multi-line text without size or label is 200 by 50")
{
    Running run;
    qzMultiText* text = new qzMultiText(run.panel, nullptr, nullptr, nullptr, 10, 10);
    RECT r = ChildRect(text->GetHWND());
    CHECK(Width(r) == 200);
    CHECK(Height(r) == 50);
    CHECK((GetWindowLongA(text->GetHWND(), GWL_STYLE) & ES_MULTILINE) != 0);
    CHECK(text->IsKindOf(QZ_CLASSINFO(qzText)));
    // A null initial value reads back as an empty string, not as a null pointer.
    CHECK(std::string(text->GetValue()) == "");
}

TEST_CASE("a label above leaves the control what remains, or 80 when nothing does")
{
    Running run;
    run.panel->SetLabelPosition(qzVERTICAL);
    qzMultiText* probe = new qzMultiText(run.panel, nullptr, "Notes", nullptr, 10, 10, 150, 100);
    // The label is measured with the item's own label font, so the expected heights follow the
    // fonts of the machine instead of being fixed numbers.
    float tw, th;
    probe->GetTextExtent("Notes", &tw, &th, nullptr, nullptr, probe->GetLabelFont());
    int labelHeight = (int)th;
    RECT label = ChildRect(probe->GetLabelHWND());
    RECT box = ChildRect(probe->GetHWND());
    CHECK(box.top == label.top + labelHeight + 3);
    CHECK(Height(box) == 100 - labelHeight - 3);

    // After the label and the gap of 3, a height of labelHeight + 4 leaves 1 pixel, the smallest
    // remainder that is used as it is.
    qzMultiText* thin = new qzMultiText(run.panel, nullptr, "Notes", nullptr, 200, 10, 150, labelHeight + 4);
    CHECK(Height(ChildRect(thin->GetHWND())) == 1);
    // One pixel less leaves 0, and the control falls back to 80, which makes the whole item taller
    // than the height asked for.
    qzMultiText* none = new qzMultiText(run.panel, nullptr, "Notes", nullptr, 200, 60, 150, labelHeight + 3);
    CHECK(Height(ChildRect(none->GetHWND())) == 80);

    run.panel->SetLabelPosition(qzHORIZONTAL);
    qzMultiText* beside = new qzMultiText(run.panel, nullptr, "Notes", nullptr, 10, 200, 300, 60);
    box = ChildRect(beside->GetHWND());
    CHECK(box.top == 200);
    CHECK(box.right == 310);
    CHECK(box.left > ChildRect(beside->GetLabelHWND()).right);
}

TEST_CASE("writing text with bare line feeds makes lines of the control")
{
    Running run;
    qzMultiText* text = new qzMultiText(run.panel, nullptr, nullptr, "first", 10, 10, 300, 100);
    text->SetInsertionPointEnd();
    text->WriteText("\nsecond\nthird");
    CHECK(text->GetNumberOfLines() == 3);
    char line[129];
    CHECK(text->GetLineText(1, line) == 6);
    CHECK(std::string(line) == "second");
    // Each break is stored as two characters, and the positions further down count both of them.
    CHECK(std::string(text->GetValue()) == "first\r\nsecond\r\nthird");
    // A text that already has its carriage returns keeps one each.
    text->WriteText("\r\nfourth");
    CHECK(text->GetNumberOfLines() == 4);
    CHECK(std::string(text->GetValue()) == "first\r\nsecond\r\nthird\r\nfourth");

    CHECK(text->XYToPosition(2, 1) == 9);
    long column = -1, row = -1;
    CHECK(text->PositionToXY(10, &column, &row) == 1);
    CHECK(column == 3);
    CHECK(row == 1);
    CHECK(text->GetLineLength(2) == 5);

    // The limit passed to GetValue counts characters without the terminator, so the buffer needs
    // one byte more than the 3.
    char small[4];
    CHECK(text->GetValue(small, 3) == 3);
    CHECK(std::string(small) == "fir");
}

TEST_CASE("line text is cut at 128 characters; values come back whole, each call replacing the last")
{
    Running run;
    std::string longLine(300, 'x');
    // Scrolling sideways, so that the long line is not wrapped into several.
    qzMultiText* text = new qzMultiText(run.panel, Callback, nullptr, nullptr, 10, 10, 300, 100, qzHSCROLL);
    text->SetValue((longLine + "\nend").c_str());
    char line[129];
    // With the buffer full of 'y', strlen can only give 128 if GetLineText itself writes the
    // terminator into the last of the 129 bytes.
    std::memset(line, 'y', sizeof line);
    CHECK(text->GetLineText(0, line) == 128);
    CHECK(std::strlen(line) == 128);

    char* first = text->GetValue();
    // 300 for the long line, 2 for the break made from the bare line feed and 3 for "end" give
    // 305.
    CHECK(std::strlen(first) == 305);
    // The next GetValue replaces the shared buffer, so a caller who wants to keep a value has to
    // copy it first.
    std::string copy = first;
    char* second = text->GetValue();
    CHECK(std::string(second) == copy);
    CHECK(second == qzMultiTextValueBuffer);

    // A change reports the whole text, beyond what a single-line text would read.
    Records().clear();
    // The empty selection at 0 makes the replacement a plain insertion at the front, so the 305
    // characters become 306.
    SendMessageA(text->GetHWND(), EM_SETSEL, 0, 0);
    SendMessageA(text->GetHWND(), EM_REPLACESEL, TRUE, (LPARAM) "z");
    Pump();
    const Record* changed = Last("callback");
    REQUIRE(changed);
    CHECK(changed->type == qzEVENT_TYPE_TEXT_COMMAND);
    CHECK(changed->text.size() == 306);
}

TEST_CASE("ShowPosition makes the position's line the first one shown, up or down")
{
    Running run;
    qzMultiText* text = new qzMultiText(run.panel, nullptr, nullptr, nullptr, 10, 10, 200, 60);
    std::string many;
    for (int i = 0; i < 40; i++)
        many += "line " + std::to_string(i) + "\n";
    text->SetValue(many.c_str());
    HWND h = text->GetHWND();
    text->ShowPosition(text->XYToPosition(0, 20));
    CHECK(SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0) == 20);
    // This time the text scrolls back up, and column 2 shows that any position within the line
    // will do.
    text->ShowPosition(text->XYToPosition(2, 5));
    CHECK(SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0) == 5);
}

TEST_CASE("Return in a multi-line text reaches the control as a line break")
{
    Running run;
    qzMultiText* text = new qzMultiText(run.panel, Callback, nullptr, "ab", 10, 10, 200, 60);
    // The caret stands between the two letters, so the break splits "ab" into two lines.
    SendMessageA(text->GetHWND(), EM_SETSEL, 1, 1);
    Records().clear();
    SendMessageA(text->GetHWND(), WM_CHAR, '\r', 0);
    Pump();
    CHECK(text->GetNumberOfLines() == 2);
    // Other records, such as the change of the text, are allowed here; only the text-enter command
    // that a single-line text sends must be missing.
    for (const Record& r : Records())
        CHECK(r.type != qzEVENT_TYPE_TEXT_ENTER_COMMAND);
}
