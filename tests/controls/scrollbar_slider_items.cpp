// Scroll bars and sliders: default sizes, ranges from object and view lengths, the panel's scroll
// messages (clamped on a bar, refused by a slider outside its range) and the slider's layout.
#include "item_fixture.h"

#include "controls/qzScrollBar.h"

#include <string>

using namespace itemtest;

namespace {

// A scroll message as the control sends it to the panel.
void Scroll(qzItem* item, int code, int thumb = 0)
{
    // The control's own SBS_VERT style picks the message, so one helper serves both orientations.
    // The message goes to the parent with the control's handle in lParam, as Windows does for a
    // scroll bar control. The thumb position has only the 16-bit high word of wParam to travel in.
    UINT message = (GetWindowLongA(item->GetHWND(), GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(item->GetParent()->GetHWND(), message, MAKEWPARAM(code, thumb), (LPARAM)item->GetHWND());
    Pump();
}

// Shared by the whole file, so a test that reads it must set it to 0 first.
int hooked = 0;
int CountingHook(qzEvent*, int)
{
    hooked++;
    return 0;
}

// The buffer starts empty, so a window without text gives "". Text beyond 63 characters is cut.
std::string WindowText(HWND h)
{
    char text[64] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

}  // namespace

TEST_CASE("scroll bars without a size take their orientation's default")
{
    Running run;
    // A width and height of -1 ask for the default size. Style 0 makes a 14 by 14 square that
    // still counts as vertical.
    struct Case {
        long style;
        int width, height;
        bool vertical;
    } cases[] = {{0, 14, 14, true}, {qzHORIZONTAL, 140, 14, false}, {qzVERTICAL, 14, 140, true}};
    int y = 10;
    for (const Case& c : cases) {
        qzScrollBar* bar = new qzScrollBar(run.panel, nullptr, 10, y, -1, -1, c.style);
        RECT r = ChildRect(bar->GetHWND());
        CAPTURE(c.style);
        CHECK(r.left == 10);
        CHECK(r.top == y);
        CHECK(Width(r) == c.width);
        CHECK(Height(r) == c.height);
        CHECK(((GetWindowLongA(bar->GetHWND(), GWL_STYLE) & SBS_VERT) != 0) == c.vertical);
        CHECK(bar->GetLabel() == nullptr);
        // The step of 150 is larger than the tallest bar, 140, so the bars never overlap.
        y += 150;
    }
}

TEST_CASE("the scroll range is the object length less the view length")
{
    Running run;
    qzScrollBar* bar = new qzScrollBar(run.panel, nullptr, 10, 10, -1, -1, qzHORIZONTAL);
    int position, view, maximum, page;
    bar->GetValues(&position, &view, &maximum, &page);
    CHECK(position == 0);
    CHECK(view == 1);
    CHECK(maximum == 1);
    CHECK(page == 1);

    // The view length has to be set first: SetObjectLength works out the maximum from the view
    // length in force at that moment, here 100 - 20 = 80.
    bar->SetViewLength(20);
    bar->SetObjectLength(100);
    bar->GetValues(&position, &view, &maximum, &page);
    CHECK(maximum == 80);
    // Changing the view length alone leaves the maximum at 80. It is not worked out again until
    // the next SetObjectLength.
    bar->SetViewLength(50);
    bar->GetValues(&position, &view, &maximum, &page);
    CHECK(view == 50);
    CHECK(maximum == 80);
    // 30 - 50 would be negative, so the maximum stops at 0.
    bar->SetObjectLength(30);
    bar->GetValues(&position, &view, &maximum, &page);
    CHECK(maximum == 0);
}

TEST_CASE("scroll bar steps are clamped to the range and still reported")
{
    Running run;
    hooked = 0;
    qzScrollBar* bar = new qzScrollBar(run.panel, Callback, 10, 10, 200, -1, qzHORIZONTAL);
    bar->SetViewLength(10);
    bar->SetObjectLength(60);  // 0 .. 50
    bar->SetPageLength(20);

    // The four steps give 0 + 20 = 20, then 21, then 45 from the thumb, then 45 + 20 = 65 cut back
    // to 50. Each one reports a command, hence the count of 4.
    Scroll(bar, SB_PAGEDOWN);
    CHECK(bar->GetValue() == 20);
    Scroll(bar, SB_LINEDOWN);
    CHECK(bar->GetValue() == 21);
    Scroll(bar, SB_THUMBTRACK, 45);
    CHECK(bar->GetValue() == 45);
    Scroll(bar, SB_PAGEDOWN);
    CHECK(bar->GetValue() == 50);
    REQUIRE(Count("callback") == 4);
    CHECK(Last("callback")->type == qzEVENT_TYPE_SCROLLBAR_COMMAND);
    CHECK(Last("callback")->number == 50);
    // At the maximum the arrow changes nothing but is still reported.
    Scroll(bar, SB_LINEDOWN);
    CHECK(bar->GetValue() == 50);
    CHECK(Count("callback") == 5);
    CHECK(Last("callback")->number == 50);
    // Pages of 20 go 50, 30, 10, and the third would reach -10 but stops at 0.
    Scroll(bar, SB_PAGEUP);
    Scroll(bar, SB_PAGEUP);
    Scroll(bar, SB_PAGEUP);
    CHECK(bar->GetValue() == 0);
    CHECK(Last("callback")->number == 0);
    // Codes that only report make no step and no command.
    int before = Count("callback");
    Scroll(bar, SB_ENDSCROLL);
    // Windows sends this code when the thumb is let go, after the SB_THUMBTRACK messages of the
    // drag. Acting on it as well would report the same move twice.
    Scroll(bar, SB_THUMBPOSITION, 30);
    CHECK(Count("callback") == before);
}

TEST_CASE("a scroll bar without a callback reports only to the command hooks")
{
    Running run;
    hooked = 0;
    qzScrollBar* bar = new qzScrollBar(run.panel, nullptr, 10, 10, -1, 100, qzVERTICAL);
    // The view length is still its initial 1, so the range is 0 to 9 and both values used below
    // fit in it.
    bar->SetObjectLength(10);
    // The hook is registered without naming a window, so it is removed straight after the one step
    // it should count.
    qzAddCommandHook(CountingHook, TRUE, FALSE, TRUE);
    Scroll(bar, SB_LINEDOWN);
    qzRemoveCommandHook(CountingHook, TRUE);
    CHECK(bar->GetValue() == 1);
    CHECK(hooked == 1);
    CHECK(Count("OnCommand") == 0);

    // Command applies commandInt to the bar itself, so a program can set the value through an
    // event.
    qzCommandEvent event(qzEVENT_TYPE_SCROLLBAR_COMMAND);
    event.commandInt = 5;
    bar->Command(event);
    CHECK(bar->GetValue() == 5);
}

TEST_CASE("a scroll message from a window no item knows is ignored")
{
    Running run;
    // A bare system control with no qzItem behind it. Being a child of the panel, it can send the
    // panel a scroll message that looks ordinary.
    HWND stray = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100, 14,
                                 run.panel->GetHWND(), nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(run.panel->GetHWND(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), (LPARAM)stray);
    Pump();
    CHECK(Records().empty());
    // The two handlers are also called directly, without the panel in between. Nothing is checked
    // afterwards: returning normally with an unknown handle is the expected result.
    qzScrollBarOnScroll(stray, SB_LINEDOWN, 0);
    qzSliderOnScroll(stray, SB_LINEDOWN, 0);
    DestroyWindow(stray);
}

TEST_CASE("slider steps stay inside the range and the value box follows")
{
    Running run;
    qzSlider* slider = new qzSlider(run.panel, Callback, "Level", 50, 0, 100, 300, 10, 10);
    // The page step fits a tenth of the range in whole numbers: 100 gives 10, and the range of 5
    // further down gives 0.
    CHECK(slider->GetPageStep() == 10);
    CHECK(slider->GetValue() == 50);
    CHECK(WindowText(slider->valueBox) == "50");
    CHECK(WindowText(slider->minimumText) == "0");
    CHECK(WindowText(slider->maximumText) == "100");

    Scroll(slider, SB_PAGEDOWN);
    CHECK(slider->GetValue() == 60);
    CHECK(WindowText(slider->valueBox) == "60");
    REQUIRE(Count("callback") == 1);
    CHECK(Last("callback")->type == qzEVENT_TYPE_SLIDER_COMMAND);
    CHECK(Last("callback")->number == 60);
    // The end of the range is itself a valid value, so 100 is accepted.
    Scroll(slider, SB_THUMBTRACK, 100);
    CHECK(slider->GetValue() == 100);
    // At the maximum a step further is refused without a command.
    Scroll(slider, SB_LINEDOWN);
    CHECK(slider->GetValue() == 100);
    CHECK(Count("callback") == 2);

    // SetRange updates the text at the end but keeps the page step from construction, so the next
    // page goes from 100 to 110 rather than to 200.
    slider->SetRange(0, 1000);
    CHECK(slider->GetPageStep() == 10);
    CHECK(WindowText(slider->maximumText) == "1000");
    Scroll(slider, SB_PAGEDOWN);
    CHECK(slider->GetValue() == 110);

    // With a page step of 0 a page move changes nothing and sends no command, while the arrows
    // still move by 1.
    qzSlider* small = new qzSlider(run.panel, Callback, nullptr, 2, 0, 5, 300, 10, 60);
    CHECK(small->GetPageStep() == 0);
    int before = Count("callback");
    Scroll(small, SB_PAGEDOWN);
    CHECK(small->GetValue() == 2);
    CHECK(Count("callback") == before);
    Scroll(small, SB_LINEUP);
    CHECK(small->GetValue() == 1);

    // Without a callback the command goes to the panel.
    qzSlider* quiet = new qzSlider(run.panel, nullptr, nullptr, 0, -10, 10, 300, 10, 110);
    // The high word is unsigned, so -4 travels as 65532. The slider must read it back as a signed
    // 16-bit number to arrive at -4.
    Scroll(quiet, SB_THUMBTRACK, (WORD)(short)-4);
    CHECK(quiet->GetValue() == -4);
    REQUIRE(Count("OnCommand") == 1);
    CHECK(Last("OnCommand")->number == -4);
    qzCommandEvent event(qzEVENT_TYPE_SLIDER_COMMAND);
    event.commandInt = 7;
    quiet->Command(event);
    CHECK(quiet->GetValue() == 7);
    CHECK(WindowText(quiet->valueBox) == "7");
}

TEST_CASE("a horizontal slider spans its width; a vertical one has a 100-pixel bar")
{
    Running run;
    qzSlider* slider = new qzSlider(run.panel, nullptr, "Level", 5, 0, 100, 300, 10, 10);
    // The parts run from left to right as label, value box, minimum, bar and maximum. The last one
    // ends at 10 + 300 = 310, so the width given covers all of them and not the bar alone.
    RECT label = ChildRect(slider->GetLabelHWND());
    RECT box = ChildRect(slider->valueBox);
    RECT low = ChildRect(slider->minimumText);
    RECT bar = ChildRect(slider->GetHWND());
    RECT high = ChildRect(slider->maximumText);
    CHECK(label.left == 10);
    CHECK(box.left > label.right);
    CHECK(low.left > box.right);
    CHECK(bar.left > low.right);
    CHECK(high.left > bar.right);
    CHECK(high.right == 310);
    int w, h, x, y;
    slider->GetSize(&w, &h);
    slider->GetPosition(&x, &y);
    CHECK(x == 10);
    CHECK(w == 300);
    // The value box and end texts are separate windows, yet the panel must trace each back to the
    // slider that owns it.
    CHECK(run.panel->FindItemByLabelHWND(slider->valueBox) == slider);
    CHECK(run.panel->FindItemByLabelHWND(slider->maximumText) == slider);

    // Too narrow for its parts: the bar keeps 100 pixels.
    qzSlider* narrow = new qzSlider(run.panel, nullptr, nullptr, 5, 0, 100, 50, 10, 60);
    CHECK(Width(ChildRect(narrow->GetHWND())) == 100);

    qzSlider* vertical = new qzSlider(run.panel, nullptr, "Up", 5, 0, 100, 50, 10, 100, qzVERTICAL);
    bar = ChildRect(vertical->GetHWND());
    CHECK(Height(bar) == 100);
    CHECK((GetWindowLongA(vertical->GetHWND(), GWL_STYLE) & SBS_VERT) != 0);
    // In a vertical slider the maximum stands directly below the bar, with no gap.
    CHECK(ChildRect(vertical->maximumText).top == bar.bottom);

    CHECK(std::string(slider->GetLabel()) == "Level");
    slider->SetLabel("Volume");
    CHECK(std::string(slider->GetLabel()) == "Volume");
    CHECK(narrow->GetLabel() == nullptr);
}
