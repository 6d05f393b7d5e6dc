// The native button bar: the strip and button records it hands the system's toolbar control
// (separators, image numbers, toggle state), commands and tips coming back as the generic
// handlers, sizes, and bars with more tools than a fixed table would hold.
#include <doctest/doctest.h>

#include "controls/qzButtonBar.h"
#include "support/dialog_answerer.h"
#include "windows/qzControlServices.h"
#include "tooltest_support.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

using namespace tooltest;

namespace {

// Records what the bar's handlers receive, without calling the base class, so the tests can
// compare messages sent to the system control with the calls that come out. It asks for qzVERTICAL
// because a qzHORIZONTAL bar brings up a message box, as the last test shows.
class RecordingBar : public qzButtonBar
{
public:
    RecordingBar(qzWindow* parentWindow, int rows = 1)
        : qzButtonBar(parentWindow, 0, 0, 300, 40, 0, qzVERTICAL, rows)
    {
    }
    Bool OnLeftClick(int index, Bool state) override
    {
        clicks.push_back({index, state});
        return TRUE;
    }
    void OnMouseEnter(int index) override { entered.push_back(index); }
    void OnPaint() override { paints++; }
    std::vector<std::pair<int, int>> clicks;
    std::vector<int> entered;
    int paints = 0;
};

// Owns the bitmaps for the length of a test, while the tools are given plain pointers. The default
// of 16 by 15 is what the button and strip sizes below are worked out from.
struct Pictures {
    std::vector<std::unique_ptr<qzBitmap>> all;
    qzBitmap* Make(COLORREF c, int w = 16, int h = 15)
    {
        all.emplace_back(SolidBitmap(w, h, c));
        return all.back().get();
    }
};

// Looks a button up by its place in the bar, separators counted, and not by its command. The
// record is zeroed first, so a failed request gives zeros and not leftover memory.
TBBUTTON ButtonAt(HWND bar, int position)
{
    TBBUTTON b;
    ZeroMemory(&b, sizeof b);
    SendMessageA(bar, TB_GETBUTTON, (WPARAM)position, (LPARAM)&b);
    return b;
}

// GetPixel needs the bitmap selected into a device context. The old object is put back before the
// context is deleted, which leaves the strip free to be selected again for the next pixel.
COLORREF StripPixel(HBITMAP strip, int x, int y)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, strip);
    COLORREF c = GetPixel(memory, x, y);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return c;
}

}  // namespace

TEST_CASE("the control gets one picture per button and one record per tool")
{
    Library lib;
    Pictures pics;
    RecordingBar* bar = new RecordingBar(lib.frame);
    HWND h = bar->GetHWND();
    REQUIRE(h);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    bar->AddTool(10, pics.Make(colours[0]), nullptr, FALSE, -1, -1, nullptr, "Open");
    bar->AddSeparator();
    bar->AddTool(11, pics.Make(colours[1]), nullptr, TRUE);
    bar->AddSeparator();
    bar->AddTool(12, pics.Make(colours[2]));
    bar->EnableTool(12, FALSE);
    bar->SetToolToggle(11, TRUE);
    // Set directly on the tool before the control has any buttons, so the checked state found
    // after CreateTools must have been carried over from the tool's record.
    bar->FindTool(11)->toggleState = 1;
    // A button is larger than its picture by 8 in width and 7 in height: 16 + 8 = 24 and 15 + 7 =
    // 22.
    CHECK(bar->FindTool(10)->GetWidth() == 24);
    CHECK(bar->FindTool(10)->GetHeight() == 22);

    REQUIRE(bar->CreateTools());
    // Three tools and two separators.
    CHECK(SendMessageA(h, TB_BUTTONCOUNT, 0, 0) == 5);

    const int commands[] = {10, 0, 11, 0, 12};
    // Image numbers count tools only, so the tool at position 4 has image 2; -1 marks the
    // separators, whose command and image are not compared.
    const int images[] = {0, -1, 1, -1, 2};
    for (int i = 0; i < 5; i++) {
        CAPTURE(i);
        TBBUTTON b = ButtonAt(h, i);
        if (images[i] < 0) {
            CHECK((b.fsStyle & TBSTYLE_SEP) != 0);
            continue;
        }
        CHECK(b.idCommand == commands[i]);
        CHECK(b.iBitmap == images[i]);
    }
    CHECK((ButtonAt(h, 2).fsStyle & TBSTYLE_CHECK) != 0);
    CHECK(SendMessageA(h, TB_ISBUTTONCHECKED, 11, 0) != 0);
    CHECK(SendMessageA(h, TB_ISBUTTONENABLED, 12, 0) == 0);
    CHECK(SendMessageA(h, TB_ISBUTTONENABLED, 10, 0) != 0);

    // The strip: n pictures wide, the buttons' pictures side by side in button order.
    HBITMAP strip = bar->GetStrip();
    REQUIRE(strip);
    BITMAP info;
    GetObject(strip, sizeof info, &info);
    // The width allows for all five records, separators included, which gives 80 pixels, although
    // only the first three places hold pictures.
    CHECK(info.bmWidth == 5 * 16);
    CHECK(info.bmHeight == 15);
    // Samples the middle of each picture, at x = 8, 24 and 40, well away from the edges.
    for (int i = 0; i < 3; i++)
        CHECK(StripPixel(strip, i * 16 + 8, 7) == colours[i]);

    // Enabling and toggling reach the control.
    bar->EnableTool(12, TRUE);
    CHECK(SendMessageA(h, TB_ISBUTTONENABLED, 12, 0) != 0);
    bar->ToggleTool(11, FALSE);
    CHECK(SendMessageA(h, TB_ISBUTTONCHECKED, 11, 0) == 0);
    CHECK(bar->GetToolState(11) == FALSE);
    bar->ToggleTool(10, TRUE);  // not a toggle
    CHECK(SendMessageA(h, TB_ISBUTTONCHECKED, 10, 0) == 0);

    // A bar without tools builds nothing.
    RecordingBar* empty = new RecordingBar(lib.frame);
    CHECK(empty->CreateTools() == FALSE);
}

TEST_CASE("commands and tip requests from the control become the generic handlers")
{
    Library lib;
    Pictures pics;
    RecordingBar* bar = new RecordingBar(lib.frame);
    HWND h = bar->GetHWND();
    bar->AddTool(1, pics.Make(RGB(255, 0, 0)), nullptr, FALSE, -1, -1, nullptr, "Open");
    bar->AddTool(2, pics.Make(RGB(0, 255, 0)), nullptr, TRUE, -1, -1, nullptr, "Bold");
    bar->AddTool(3, pics.Make(RGB(0, 0, 255)));
    REQUIRE(bar->CreateTools());
    // Runs the frame's size handler and then the waiting messages, so that this is over before a
    // subcase asks for button positions.
    lib.frame->GetEventHandler()->OnSize(300, 200);
    Pump();

    SUBCASE("clicking the toggle in the control reports 1, clicking again 0")
    {
        RECT r;
        // This message takes a position counted from 0, so 1 means the second button, which is
        // tool 2.
        REQUIRE(SendMessageA(h, TB_GETITEMRECT, 1, (LPARAM)&r));
        LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The same point is clicked twice: the first click switches the toggle on, the second off.
        for (int expected : {1, 0}) {
            SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageA(h, WM_LBUTTONUP, 0, at);
            Pump();
            REQUIRE(!bar->clicks.empty());
            CHECK(bar->clicks.back().first == 2);
            CHECK(bar->clicks.back().second == expected);
            CHECK(bar->GetToolState(2) == expected);
        }
        CHECK(bar->clicks.size() == 2);
    }
    SUBCASE("a command names the tool; the toggle's state is read back from the control")
    {
        HWND frame = lib.frame->GetHWND();
        // Imitates the control notifying its parent: the low word holds the tool's number and the
        // last parameter the bar's window, through which the frame finds the bar. Tool 1 is no
        // toggle, so its state is 0.
        SendMessageA(frame, WM_COMMAND, MAKEWPARAM(1, 0), (LPARAM)h);
        REQUIRE(bar->clicks.size() == 1);
        CHECK(bar->clicks[0] == std::make_pair(1, 0));
        // Changes the control alone, behind the bar's back, so the 1 recorded below can only have
        // been read from the control.
        SendMessageA(h, TB_CHECKBUTTON, 2, MAKELONG(TRUE, 0));
        SendMessageA(frame, WM_COMMAND, MAKEWPARAM(2, 0), (LPARAM)h);
        REQUIRE(bar->clicks.size() == 2);
        CHECK(bar->clicks[1] == std::make_pair(2, 1));
        // No such tool: not handled, no click.
        CHECK(bar->ControlCommand(0, 77) == FALSE);
        CHECK(bar->clicks.size() == 2);
    }
    SUBCASE("a tip request gets the short help and reports the tool under the pointer")
    {
        HWND tips = (HWND)SendMessageA(h, TB_GETTOOLTIPS, 0, 0);
        NMTTDISPINFOA info;
        ZeroMemory(&info, sizeof info);
        // Falls back to the bar's own window if the control has no tip window.
        info.hdr.hwndFrom = tips ? tips : h;
        info.hdr.idFrom = 1;
        info.hdr.code = TTN_NEEDTEXTA;
        SendMessageA(lib.frame->GetHWND(), WM_NOTIFY, 1, (LPARAM)&info);
        REQUIRE(info.lpszText != nullptr);
        CHECK(std::string(info.lpszText) == "Open");
        REQUIRE(bar->entered.size() == 1);
        CHECK(bar->entered[0] == 1);

        // A tool without help is still reported; another code is not handled.
        ZeroMemory(&info.lpszText, sizeof info.lpszText);
        info.hdr.idFrom = 3;
        CHECK(bar->ControlNotify(3, (LPARAM)&info) == TRUE);
        CHECK(info.lpszText == nullptr);
        CHECK(bar->entered.back() == 3);
        info.hdr.code = NM_CLICK;
        // With any code other than the tip request the handler declines, though the tool number is
        // still valid.
        CHECK(bar->ControlNotify(3, (LPARAM)&info) == FALSE);
    }
    SUBCASE("the control paints, then the bar's handler")
    {
        // Cleared so that earlier painting does not count. UpdateWindow then delivers the paint
        // message at once instead of leaving it in the queue.
        bar->paints = 0;
        InvalidateRect(h, nullptr, TRUE);
        UpdateWindow(h);
        CHECK(bar->paints >= 1);
    }
}

TEST_CASE("sizes: button size, extent measured once, the window less two in height")
{
    Library lib;
    Pictures pics;
    RecordingBar* bar = new RecordingBar(lib.frame, 2);
    bar->AddTool(1, pics.Make(RGB(255, 0, 0)));
    // Affects tools added afterwards: tool 1 keeps its width of 24, while tool 2 gets 24 + 8 = 32
    // by 24 + 7 = 31.
    bar->SetDefaultSize(24, 24);
    bar->AddTool(2, pics.Make(RGB(255, 0, 0), 24, 24));
    CHECK(bar->FindTool(1)->GetWidth() == 24);
    CHECK(bar->FindTool(2)->GetWidth() == 32);
    CHECK(bar->FindTool(2)->GetHeight() == 31);

    float w = 0, h = 0;
    // The value -1 means not measured yet; the first GetToolsExtent call stores the width it
    // finds.
    CHECK(bar->maxToolWidth == -1);
    bar->GetToolsExtent(&w, &h);
    CHECK(w > 0);
    CHECK(h > 0);
    CHECK(bar->maxToolWidth == w);

    int ww, wh;
    bar->GetSize(&ww, &wh);
    RECT r;
    GetWindowRect(bar->GetHWND(), &r);
    CHECK(ww == r.right - r.left);
    // The bar reports two pixels less than its window's real height, while the width is reported
    // as it is.
    CHECK(wh == r.bottom - r.top - 2);

    bar->SetMargins(3.7f, 2.2f);
    // Fractions are dropped, not rounded: 3.7 becomes 3.
    CHECK(bar->xMargin == 3);
    CHECK(bar->yMargin == 2);

    // A frame lays its tool bar out at the bar's reported height.
    lib.frame->SetToolBar(bar);
    CHECK(lib.frame->GetToolBar() == bar);
    // The frame lets go of the bar before the bar is deleted below.
    lib.frame->SetToolBar(nullptr);

    // Kept in a variable because the bar cannot be asked after its deletion, when both the lookup
    // and the window must be gone.
    HWND handle = bar->GetHWND();
    CHECK(qzFindSubclassedControl(handle) == bar);
    delete bar;
    CHECK(qzFindSubclassedControl(handle) == nullptr);
    CHECK(!IsWindow(handle));
}

TEST_CASE("more tools than a fixed table of 50 records")
{
    Library lib;
    Pictures pics;
    RecordingBar* bar = new RecordingBar(lib.frame, 3);
    qzBitmap* picture = pics.Make(RGB(10, 20, 30));
    // A separator follows every tenth tool, so 70 tools bring 7 separators and 77 records. The
    // last separator is at position 76 and tool 70 at 75.
    for (int i = 1; i <= 70; i++) {
        bar->AddTool(i, picture);
        if (i % 10 == 0)
            bar->AddSeparator();
    }
    REQUIRE(bar->CreateTools());
    HWND h = bar->GetHWND();
    REQUIRE(SendMessageA(h, TB_BUTTONCOUNT, 0, 0) == 77);
    TBBUTTON last = ButtonAt(h, 75);
    CHECK((ButtonAt(h, 76).fsStyle & TBSTYLE_SEP) != 0);
    CHECK(last.idCommand == 70);
    // All the tools share one bitmap, yet each still gets its own image number, so the seventieth
    // has 69.
    CHECK(last.iBitmap == 69);
    // Tool 66 lies beyond the fiftieth record, so finding it shows that commands reach the later
    // tools as well.
    SendMessageA(lib.frame->GetHWND(), WM_COMMAND, MAKEWPARAM(66, 0), (LPARAM)h);
    REQUIRE(bar->clicks.size() == 1);
    CHECK(bar->clicks[0].first == 66);
}

TEST_CASE("a horizontal bar is reported, and kept as asked")
{
    Library lib;
    // Has to exist before the bar is made, because the constructor brings up the message box and
    // would otherwise wait for someone to answer it.
    morvatest::DialogAnswerer answer(IDOK);
    qzButtonBar* bar = new qzButtonBar(lib.frame, 0, 0, 200, 30, 0, qzHORIZONTAL, 2);
    REQUIRE(answer.Count() == 1);
    CHECK(answer.Seen()[0].caption == "qzButtonBar usage");
    // The message is only a report: the orientation stays as requested and the window is still
    // created.
    CHECK(bar->GetOrientation() == qzHORIZONTAL);
    CHECK(bar->GetHWND() != nullptr);

    qzObject* made = qzCreateObjectByName("qzButtonBar");
    REQUIRE(made);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzToolBar)));
    delete made;
}
