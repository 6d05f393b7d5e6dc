// The generic toolbar: tool layout in rows and columns, separators, the pointer rules (press,
// drag across tools, release, toggles, disabled tools, the mouse-enter notice), the tool
// operations and what it draws.
#include <doctest/doctest.h>

#include "controls/qzToolBar.h"
#include "foundation/qzEvent.h"
#include "tooltest_support.h"

#include <memory>
#include <string>
#include <vector>

using namespace tooltest;

namespace {

// Exercises a toolbar through its public calls, through mouse events and window messages, and by
// reading window pixels. RecordingToolBar overrides the click, right-click and enter handlers, and
// each appends a Seen entry to one list, so a test can check the order, index and state of what
// was reported. Press, Release and Move go through Mouse into OnEvent, and the handlers run from
// there. The pointer tests aim at fixed coordinates, so Layout has to run before them. Library
// supplies the frame the bars sit on, and Pictures keeps the bitmaps alive while the tools show
// them.
struct Seen {
    std::string what;
    int index;
    int state;
};

class RecordingToolBar : public qzToolBar
{
public:
    // The count is tools per row when horizontal and per column when vertical. The 300 x 120 size
    // matters to the pointer tests: the point (200, 100) must lie inside the bar yet off its
    // tools.
    RecordingToolBar(qzWindow* parentWindow, long style, int orientation, int count)
        : qzToolBar(parentWindow, 0, 0, 300, 120, style, orientation, count)
    {
    }
    Bool OnLeftClick(int index, Bool state) override
    {
        // Recorded before the answer is given, so a refused click still counts as one.
        seen.push_back({"click", index, state});
        return accept;
    }
    void OnRightClick(int index, float x, float y) override
    {
        // Packs the position into one integer, x in the thousands: (56, 7) gives 56007. Fractions
        // are cut off, and y must stay below 1000 for the two to remain apart.
        seen.push_back({"right", index, (int)x * 1000 + (int)y});
    }
    // An index of -1 means the pointer has left the tools; the state carries nothing here and is
    // set to 0.
    void OnMouseEnter(int index) override { seen.push_back({"enter", index, 0}); }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.what == what;
        return n;
    }
    std::vector<Seen> seen;
    // What OnLeftClick answers; set it to FALSE before the release to refuse a toggle's change.
    Bool accept = TRUE;
};

// The bitmaps a test's tools show; the toolbar does not own them.
struct Pictures {
    // Holding pointers lets the vector grow without moving the bitmaps, so those already given to
    // tools keep their addresses.
    std::vector<std::unique_ptr<qzBitmap>> all;
    qzBitmap* Make(int w, int h, COLORREF c = RGB(255, 0, 0))
    {
        all.emplace_back(SolidBitmap(w, h, c));
        return all.back().get();
    }
};

// A mouse event as the window core builds it, handed to the toolbar.
void Mouse(qzToolBar* bar, int type, float x, float y, bool leftHeld)
{
    qzMouseEvent e(type);
    e.x = x;
    e.y = y;
    // The button state after the event: true on a press, false on a release. On a motion it tells
    // a drag from plain hovering.
    e.leftButtonDown = leftHeld;
    e.eventObject = bar;
    bar->OnEvent(&e);
}

void Press(qzToolBar* bar, float x, float y) { Mouse(bar, qzEVENT_TYPE_LEFT_DOWN, x, y, true); }
void Release(qzToolBar* bar, float x, float y) { Mouse(bar, qzEVENT_TYPE_LEFT_UP, x, y, false); }
void Move(qzToolBar* bar, float x, float y, bool held) { Mouse(bar, qzEVENT_TYPE_MOTION, x, y, held); }

}  // namespace

// doctest runs the body afresh for each subcase, so every one starts with a new library, frame and
// picture store.
TEST_CASE("layout places tools in cells of the largest tool, row by row or column by column")
{
    Library lib;
    Pictures pics;

    SUBCASE("horizontal, three to a row: five 24 x 24 tools")
    {
        RecordingToolBar* bar = new RecordingToolBar(lib.frame, 0, qzHORIZONTAL, 3);
        for (int i = 1; i <= 5; i++)
            bar->AddTool(i, pics.Make(24, 24));
        bar->Layout();
        // A 24 x 24 bitmap makes a 26 x 26 tool, and cells start 27 apart, which leaves a gap of
        // 1. The fourth tool opens the second row at (0, 27).
        const float xs[] = {0, 27, 54, 0, 27};
        const float ys[] = {0, 0, 0, 27, 27};
        for (int i = 1; i <= 5; i++) {
            CAPTURE(i);
            qzToolBarTool* t = bar->FindTool(i);
            CHECK(t->x == xs[i - 1]);
            CHECK(t->y == ys[i - 1]);
            CHECK(t->GetWidth() == 26);
            CHECK(t->GetHeight() == 26);
        }
        float w, h;
        bar->GetToolsExtent(&w, &h);
        // The width includes the gap after the third tool, 3 * 27 = 81, while the height stops at
        // the lower edge of the last row, 53.
        CHECK(w == 81);
        CHECK(h == 27 + 26);

        // Margins move every cell and count again at the end.
        bar->SetMargins(5, 3);
        // Layout has to place the tools anew from the margins, not add to their earlier positions.
        bar->Layout();
        CHECK(bar->FindTool(1)->x == 5);
        CHECK(bar->FindTool(1)->y == 3);
        // Tool 5 is in the second column and second row: 5 + 27 = 32 across and 3 + 27 = 30 down.
        CHECK(bar->FindTool(5)->x == 32);
        CHECK(bar->FindTool(5)->y == 30);
        bar->GetToolsExtent(&w, &h);
        CHECK(w == 86 + 5);
        CHECK(h == 30 + 26 + 3);
    }
    SUBCASE("vertical, two to a column, a smaller tool centred in its cell")
    {
        RecordingToolBar* bar = new RecordingToolBar(lib.frame, 0, qzVERTICAL, 2);
        bar->AddTool(1, pics.Make(24, 24));
        bar->AddTool(2, pics.Make(14, 10));
        bar->AddTool(3, pics.Make(24, 24));
        // The cell stays 26, the size of the largest tool, so a gap of 2 sets cells 28 apart.
        bar->SetToolGap(2);
        bar->Layout();
        CHECK(bar->FindTool(1)->x == 0);
        CHECK(bar->FindTool(1)->y == 0);
        CHECK(bar->FindTool(2)->x == 5);   // (26 - 16) / 2
        CHECK(bar->FindTool(2)->y == 28 + 7);  // (26 - 12) / 2
        CHECK(bar->FindTool(3)->x == 28);
        CHECK(bar->FindTool(3)->y == 0);
        float w, h;
        bar->GetToolsExtent(&w, &h);
        // Mirrors the horizontal case: the trailing gap is now counted in the height, 2 * 28 = 56,
        // and the width ends at the second column's edge, 54.
        CHECK(w == 28 + 26);
        CHECK(h == 56);
    }
    SUBCASE("a separator widens a row that has room, and moves down after a full row")
    {
        RecordingToolBar* bar = new RecordingToolBar(lib.frame, 0, qzHORIZONTAL, 3);
        bar->AddTool(1, pics.Make(24, 24));
        bar->AddSeparator();
        bar->AddTool(2, pics.Make(24, 24));
        bar->AddTool(3, pics.Make(24, 24));
        bar->AddSeparator();
        bar->AddTool(4, pics.Make(24, 24));
        bar->Layout();
        // The first separator follows one tool of three, so the rest of the row shifts right by 5.
        // The second follows a full row, so its 5 goes into the next row's y instead.
        CHECK(bar->FindTool(2)->x == 27 + 5);
        CHECK(bar->FindTool(3)->x == 54 + 5);
        CHECK(bar->FindTool(4)->x == 0);
        CHECK(bar->FindTool(4)->y == 5 + 27);
        // Separators sit in the same list as the tools: four tools and two separators.
        CHECK(bar->GetTools()->Number() == 6);
    }
}

TEST_CASE("pressing and releasing tools")
{
    Library lib;
    Pictures pics;
    RecordingToolBar* bar = new RecordingToolBar(lib.frame, 0, qzHORIZONTAL, 4);
    bar->AddTool(1, pics.Make(24, 24));
    bar->AddTool(2, pics.Make(24, 24), nullptr, TRUE);
    bar->AddTool(3, pics.Make(24, 24));
    // Each tool is 26 wide, so x = 5 hits tool 1, x = 30 hits tool 2, the toggle, and x = 56 to 60
    // hits tool 3.
    bar->Layout();  // tools at x 0, 27, 54

    SUBCASE("a plain button is down while pressed and reports its click with state 0")
    {
        Move(bar, 5, 5, false);
        Press(bar, 5, 5);
        CHECK(bar->GetToolState(1) == TRUE);
        Release(bar, 5, 5);
        CHECK(bar->GetToolState(1) == FALSE);
        REQUIRE(bar->Count("click") == 1);
        CHECK(bar->seen.back().index == 1);
        CHECK(bar->seen.back().state == 0);
    }
    SUBCASE("a toggle stays on after the click and goes off with the next")
    {
        // No motion comes first: a press must find the tool under the pointer by itself.
        Press(bar, 30, 5);
        Release(bar, 30, 5);
        CHECK(bar->GetToolState(2) == TRUE);
        CHECK(bar->seen.back().state == 1);
        Press(bar, 30, 5);
        Release(bar, 30, 5);
        CHECK(bar->GetToolState(2) == FALSE);
        CHECK(bar->seen.back().state == 0);
    }
    SUBCASE("a refused toggle click is undone")
    {
        bar->accept = FALSE;
        Press(bar, 30, 5);
        Release(bar, 30, 5);
        CHECK(bar->Count("click") == 1);
        CHECK(bar->GetToolState(2) == FALSE);
    }
    SUBCASE("leaving the tools with the button held releases the tool; no click follows")
    {
        Move(bar, 5, 5, false);
        Press(bar, 5, 5);
        Move(bar, 200, 100, true);
        CHECK(bar->GetToolState(1) == FALSE);
        // Leaving is reported as an enter notice with index -1, after the held tool has come up.
        CHECK(bar->seen.back().what == "enter");
        CHECK(bar->seen.back().index == -1);
        CHECK(bar->GetCurrentTool() == -1);
        Release(bar, 200, 100);
        CHECK(bar->Count("click") == 0);
    }
    SUBCASE("a release outside the tools releases the tool that was held")
    {
        Move(bar, 5, 5, false);
        Press(bar, 5, 5);
        // No motion reports the pointer leaving, so the release itself has to let tool 1 up, or it
        // would stay down.
        Release(bar, 200, 100);
        CHECK(bar->GetToolState(1) == FALSE);
        CHECK(bar->Count("click") == 0);
    }
    SUBCASE("dragging across tools carries the press along")
    {
        Move(bar, 5, 5, false);
        Press(bar, 5, 5);
        // One jump from tool 1 to tool 3, passing over tool 2. The click then belongs to the tool
        // under the release, not to the one first pressed.
        Move(bar, 60, 5, true);
        CHECK(bar->GetToolState(1) == FALSE);
        CHECK(bar->GetToolState(3) == TRUE);
        CHECK(bar->GetCurrentTool() == 3);
        Release(bar, 60, 5);
        REQUIRE(bar->Count("click") == 1);
        CHECK(bar->seen.back().index == 3);
        CHECK(bar->GetToolState(3) == FALSE);
    }
    SUBCASE("a disabled tool neither presses nor clicks, but is entered")
    {
        bar->EnableTool(1, FALSE);
        CHECK(bar->GetToolEnabled(1) == FALSE);
        Move(bar, 5, 5, false);
        // Being disabled blocks the press but not the tracking, so the tool still becomes the
        // current one.
        CHECK(bar->GetCurrentTool() == 1);
        CHECK(bar->seen.back().what == "enter");
        CHECK(bar->seen.back().index == 1);
        Press(bar, 5, 5);
        CHECK(bar->GetToolState(1) == FALSE);
        Release(bar, 5, 5);
        CHECK(bar->Count("click") == 0);
    }
    SUBCASE("the right button reports the tool and the position")
    {
        Mouse(bar, qzEVENT_TYPE_RIGHT_DOWN, 56, 7, false);
        REQUIRE(bar->Count("right") == 1);
        CHECK(bar->seen.back().index == 3);
        CHECK(bar->seen.back().state == 56007);
        CHECK(bar->GetToolState(3) == FALSE);
    }
    SUBCASE("losing the focus forgets the current tool")
    {
        Move(bar, 5, 5, false);
        bar->OnKillFocus();
        CHECK(bar->GetCurrentTool() == -1);
        CHECK(bar->seen.back().index == -1);
    }
    SUBCASE("button messages reach the toolbar through its window")
    {
        HWND h = bar->GetHWND();
        // SendMessageA returns only once the message has been handled, so the state can be checked
        // at once without pumping. The position is packed with x in the low word and y in the high
        // word.
        SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(57, 6));
        CHECK(bar->GetToolState(3) == TRUE);
        SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(57, 6));
        CHECK(bar->Count("click") == 1);
        CHECK(bar->GetToolState(3) == FALSE);
    }
}

TEST_CASE("tool operations, and what an index that names no tool answers")
{
    Library lib;
    Pictures pics;
    qzToolBar* bar = new qzToolBar(lib.frame, 0, 0, 200, 40, 0, qzHORIZONTAL, 5);
    qzObject data;
    // Layout is not called in this test, so the tool stays at the position given here.
    qzToolBarTool* t = bar->AddTool(7, pics.Make(16, 16), nullptr, FALSE, 10, 4, &data, "Open", "Opens a file");
    REQUIRE(t);
    CHECK(t->x == 10);
    CHECK(t->y == 4);
    float w, h;
    bar->GetToolsExtent(&w, &h);
    // Without a layout the extent is the position plus the bitmap's own size: 10 + 16 = 26 and 4 +
    // 16 = 20.
    CHECK(w == 26);
    CHECK(h == 20);
    CHECK(bar->GetToolClientData(7) == &data);
    CHECK(std::string(bar->GetToolShortHelp(7)) == "Open");
    CHECK(std::string(bar->GetToolLongHelp(7)) == "Opens a file");

    // Corners belong to the tool.
    CHECK(bar->FindToolAt(10, 4) == t);
    // The 16 x 16 bitmap makes an 18 x 18 tool, so the far corner is (10 + 18, 4 + 18) and still
    // counts as a hit; half a unit further misses.
    CHECK(bar->FindToolAt(28, 22) == t);
    CHECK(bar->FindToolAt(28.5f, 22) == nullptr);
    CHECK(bar->FindToolAt(9, 10) == nullptr);

    // The tool was added as a plain button, so toggling leaves its state alone until SetToolToggle
    // makes it a toggle.
    bar->ToggleTool(7, TRUE);
    CHECK(bar->GetToolState(7) == FALSE);
    bar->SetToolToggle(7, TRUE);
    bar->ToggleTool(7, TRUE);
    CHECK(bar->GetToolState(7) == TRUE);

    bar->SetToolShortHelp(7, "Open a file");
    CHECK(std::string(bar->GetToolShortHelp(7)) == "Open a file");
    // The new text is what the getter just returned. If that is the stored string itself, the
    // setter must not free it before copying.
    bar->SetToolShortHelp(7, bar->GetToolShortHelp(7));
    CHECK(std::string(bar->GetToolShortHelp(7)) == "Open a file");
    bar->SetToolLongHelp(7, nullptr);
    CHECK(bar->GetToolLongHelp(7) == nullptr);

    CHECK(bar->GetToolShortHelp(99) == nullptr);
    CHECK(bar->GetToolLongHelp(99) == nullptr);
    CHECK(bar->GetToolState(99) == FALSE);
    CHECK(bar->GetToolEnabled(99) == FALSE);
    CHECK(bar->GetToolClientData(99) == nullptr);
    // These two return nothing to check; they need only come back without touching a tool.
    bar->ReleaseTool(99);
    bar->EnableTool(99, FALSE);

    CHECK(bar->AddTool(8, nullptr) == nullptr);
    CHECK(bar->CreateTools() == TRUE);
    bar->ClearTools();
    CHECK(bar->GetTools()->Number() == 0);
    CHECK(bar->GetCurrentTool() == -1);
    CHECK(qzToolBarList.Member(bar) != nullptr);
    // Deleting the bar must also take it out of the global list, or the list would keep a dangling
    // pointer.
    delete bar;
    CHECK(qzToolBarList.Member(bar) == nullptr);

    qzObject* made = qzCreateObjectByName("qzToolBar");
    REQUIRE(made);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzPanel)));
    delete made;
    made = qzCreateObjectByName("qzToolBarTool");
    CHECK(made);
    delete made;
}

TEST_CASE("painting: pictures by state, the bevel of 3-D tools and the border lines")
{
    Library lib;
    Pictures pics;
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);

    SUBCASE("flat tools show their picture, the pushed picture, or the picture inverted")
    {
        qzToolBar* bar = new qzToolBar(lib.frame, 0, 0, 200, 60, 0, qzHORIZONTAL, 5);
        bar->AddTool(1, pics.Make(20, 20, red), nullptr, TRUE);
        bar->AddTool(2, pics.Make(20, 20, red), pics.Make(20, 20, blue), TRUE);
        bar->SetMargins(2, 4);
        bar->Layout();
        // UpdateWindow paints the invalid area at once, so pixels can be read without a message
        // loop.
        UpdateWindow(bar->GetHWND());
        HWND h = bar->GetHWND();
        int x1 = (int)bar->FindTool(1)->x, x2 = (int)bar->FindTool(2)->x, y = (int)bar->FindTool(1)->y;
        CHECK(PixelAt(h, x1 + 5, y + 5) == red);
        CHECK(PixelAt(h, x2 + 5, y + 5) == red);
        // No repaint is asked for after toggling: the pixel checks below require ToggleTool to
        // draw the new state itself.
        bar->ToggleTool(1, TRUE);
        bar->ToggleTool(2, TRUE);
        // Tool 1 has no pushed picture, so red is inverted channel by channel: (255, 0, 0) becomes
        // (0, 255, 255).
        CHECK(PixelAt(h, x1 + 5, y + 5) == RGB(0, 255, 255));
        CHECK(PixelAt(h, x2 + 5, y + 5) == blue);

        int cw, ch;
        bar->GetClientSize(&cw, &ch);
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
        // x = 100 lies right of both tools, which end at 47, so only the border lines are sampled.
        CHECK(PixelAt(h, 100, 0) == RGB(255, 255, 255));
        CHECK(PixelAt(h, 100, ch - 1) == RGB(0, 0, 0));
    }
    SUBCASE("3-D tools: the picture inside a white, grey and black bevel")
    {
        qzToolBar* bar = new qzToolBar(lib.frame, 0, 0, 200, 60, qzTB_3DBUTTONS, qzHORIZONTAL, 5);
        bar->AddTool(1, pics.Make(20, 20, red));
        bar->SetMargins(4, 6);
        bar->Layout();
        HWND h = bar->GetHWND();
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
        qzToolBarTool* t = bar->FindTool(1);
        // The 20 x 20 picture makes a 22 x 22 tool, and the bevel includes its far edge: from (4,
        // 6) to (26, 28). The black line lies on that edge and the grey one a pixel inside it.
        int x0 = (int)t->x, y0 = (int)t->y, x1 = x0 + 22, y1 = y0 + 22;
        // Samples are taken 5 along each side, away from the corners where the bevel colours meet.
        CHECK(PixelAt(h, x0, y0 + 5) == RGB(255, 255, 255));
        CHECK(PixelAt(h, x0 + 5, y0) == RGB(255, 255, 255));
        CHECK(PixelAt(h, x1 - 1, y0 + 5) == RGB(85, 85, 85));
        CHECK(PixelAt(h, x0 + 5, y1 - 1) == RGB(85, 85, 85));
        CHECK(PixelAt(h, x1, y0 + 5) == RGB(0, 0, 0));
        CHECK(PixelAt(h, x0 + 5, y1) == RGB(0, 0, 0));
        CHECK(PixelAt(h, x0 + 10, y0 + 10) == red);
        // Nothing outside the clipped cell.
        CHECK(PixelAt(h, x1 + 2, y0 + 5) != RGB(0, 0, 0));
    }
}
