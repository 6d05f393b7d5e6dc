// Small-caption tool frames: the bar's geometry, the client area it takes, non-client hit
// testing, and the system-menu and minimise buttons driven by real messages.
#include "frametest_support.h"

#include "windows/qzTinyCaption.h"

using namespace frametest;

namespace {

const long toolButtons = qzSYSTEM_MENU | qzMINIMIZE_BOX | qzMAXIMIZE_BOX;

LRESULT HitAt(HWND h, int x, int y) { return SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }

POINT Middle(const RECT& r) { return {(r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2}; }

}  // namespace

TEST_CASE("a horizontal small caption: bar thickness, buttons at both ends, client area below")
{
    Library library;
    RecordingFrame* frame =
        new RecordingFrame(nullptr, "Palette", 50, 50, 300, 200, toolButtons | qzCAPTION | qzTINY_CAPTION_HORIZ);
    HWND h = frame->GetHWND();
    REQUIRE(qzHasTinyCaption(h));
    int s = GetSystemMetrics(SM_CYCAPTION) / 2 + 1;
    // The standard caption is gone, the border stays.
    LONG_PTR style = GetWindowLongPtrA(h, GWL_STYLE);
    CHECK((style & WS_DLGFRAME) == 0);
    CHECK((style & WS_BORDER) != 0);
    CHECK((style & qzIBS_HORZCAPTION) != 0);

    RECT window, bar, menu, minimise, maximise;
    GetWindowRect(h, &window);
    qzTinyCaptionBarRect(h, &bar);
    qzTinyCaptionSysMenuRect(h, &menu);
    qzTinyCaptionMinimizeRect(h, &minimise);
    qzTinyCaptionMaximizeRect(h, &maximise);
    // Without a thick frame the frame is a one-pixel border.
    int fx = GetSystemMetrics(SM_CXBORDER), fy = GetSystemMetrics(SM_CYBORDER);
    CHECK(bar.left == window.left + fx);
    CHECK(bar.top == window.top + fy);
    CHECK(bar.bottom - bar.top == s);
    CHECK(bar.right == window.right - fx);
    // System-menu button s-1 square at the start; maximise the last s-1 pixels, minimise before it.
    CHECK(menu.left == bar.left);
    CHECK(menu.right - menu.left == s - 1);
    CHECK(menu.bottom - menu.top == s - 1);
    int E = bar.right;
    CHECK(maximise.left == E - s + 1);
    CHECK(maximise.right == E);
    CHECK(minimise.left == E - 2 * s + 1);
    CHECK(minimise.right == E - s);
    CHECK(maximise.bottom - maximise.top == s);
    if (GetSystemMetrics(SM_CYCAPTION) == 18) {
        CHECK(s == 10);
        CHECK(maximise.left == E - 9);
        CHECK(minimise.left == E - 19);
        CHECK(minimise.right == E - 10);
    }

    // The client area starts below the bar.
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    CHECK(origin.y == bar.bottom);
    CHECK(origin.x == window.left + fx);

    struct Probe {
        POINT at;
        LRESULT hit;
    } probes[] = {
        {Middle(menu), HTSYSMENU},
        {Middle(minimise), HTMINBUTTON},
        {Middle(maximise), HTMAXBUTTON},
        {{(bar.left + bar.right) / 2, bar.top + 1}, HTCAPTION},
        {{origin.x + 20, origin.y + 20}, HTCLIENT},
    };
    for (const Probe& p : probes) {
        CAPTURE(p.at.x);
        CAPTURE(p.at.y);
        CHECK(HitAt(h, p.at.x, p.at.y) == p.hit);
    }

    // The caption size: read as the thickness plus one, refused at 0.
    CHECK(qzGetTinyCaptionSize(h) == s + 1);
    CHECK_FALSE(qzSetTinyCaptionSize(h, 0));
    CHECK(qzSetTinyCaptionSize(h, 15));
    CHECK(qzGetTinyCaptionSize(h) == 15);
    ClientToScreen(h, &(origin = {0, 0}));
    CHECK(origin.y == window.top + fy + 14);

    // The client rectangle grown back gives the window rectangle.
    RECT grown;
    GetClientRect(h, &grown);
    MapWindowPoints(h, nullptr, (POINT*)&grown, 2);
    qzTinyCaptionAdjustWindowRect(h, &grown);
    GetWindowRect(h, &window);
    CHECK(grown.top == window.top);
    CHECK(grown.left == window.left);

    // Painting the bar in both states does not disturb the frame.
    SendMessageA(h, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(h, WM_NCACTIVATE, FALSE, 0);
    RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    CHECK(IsWindow(h));
    delete frame;
}

TEST_CASE("a vertical small caption runs down the left side with its buttons at the bottom")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Strip", 50, 50, 200, 300,
                                               qzSYSTEM_MENU | qzMINIMIZE_BOX | qzTINY_CAPTION_VERT);
    HWND h = frame->GetHWND();
    int s = GetSystemMetrics(SM_CYCAPTION) / 2 + 1;
    RECT bar, menu, minimise, maximise;
    qzTinyCaptionBarRect(h, &bar);
    qzTinyCaptionSysMenuRect(h, &menu);
    qzTinyCaptionMinimizeRect(h, &minimise);
    qzTinyCaptionMaximizeRect(h, &maximise);
    CHECK(bar.right - bar.left == s);
    CHECK(menu.top == bar.top);
    CHECK(menu.bottom - menu.top == s - 1);
    // Without a maximise box the minimise button takes the last slot.
    CHECK(IsRectEmpty(&maximise));
    CHECK(minimise.bottom == bar.bottom);
    CHECK(minimise.top == bar.bottom - s + 1);
    POINT origin = {0, 0};
    ClientToScreen(h, &origin);
    CHECK(origin.x == bar.right);
    CHECK(HitAt(h, Middle(minimise).x, Middle(minimise).y) == HTMINBUTTON);
    CHECK(HitAt(h, Middle(menu).x, Middle(menu).y) == HTSYSMENU);
    CHECK(HitAt(h, bar.left + 1, (bar.top + bar.bottom) / 2) == HTCAPTION);

    // With a thick frame the smallest tracking size keeps the bar's buttons.
    delete frame;
    frame = new RecordingFrame(nullptr, "Sizable strip", 50, 50, 200, 300,
                               qzSYSTEM_MENU | qzMINIMIZE_BOX | qzTHICK_FRAME | qzTINY_CAPTION_VERT);
    h = frame->GetHWND();
    qzTinyCaptionMinimizeRect(h, &minimise);
    MINMAXINFO info = {};
    SendMessageA(h, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    CHECK(info.ptMinTrackSize.x == 2 * GetSystemMetrics(SM_CXFRAME) + s - 1);
    CHECK(info.ptMinTrackSize.y == 2 * s + (s - 1) + 2 * (minimise.right - minimise.left));
    delete frame;
}

TEST_CASE("a frame without the small-caption style has no bar")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Plain", 50, 50, 200, 150);
    RECT bar;
    qzTinyCaptionBarRect(frame->GetHWND(), &bar);
    CHECK(IsRectEmpty(&bar));
    CHECK_FALSE(qzHasTinyCaption(frame->GetHWND()));
    delete frame;
}

TEST_CASE("small-caption buttons: a double click on the system-menu button closes, a release outside does nothing")
{
    Library library;
    RecordingFrame* frame =
        new RecordingFrame(nullptr, "Tool", 50, 50, 300, 200, toolButtons | qzTINY_CAPTION_HORIZ);
    frame->Show(TRUE);
    Pump();
    HWND h = frame->GetHWND();
    RECT minimise;
    qzTinyCaptionMinimizeRect(h, &minimise);
    POINT inside = Middle(minimise);

    // Pressed on the minimise button, released over the client area: nothing.
    PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    SendMessageA(h, WM_NCLBUTTONDOWN, HTMINBUTTON, MAKELPARAM(inside.x, inside.y));
    CHECK_FALSE(IsIconic(h));
    CHECK(GetCapture() != h);

    // Released over the button: minimised.
    POINT client = inside;
    ScreenToClient(h, &client);
    PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM((WORD)(short)client.x, (WORD)(short)client.y));
    SendMessageA(h, WM_NCLBUTTONDOWN, HTMINBUTTON, MAKELPARAM(inside.x, inside.y));
    CHECK(IsIconic(h));
    ShowWindow(h, SW_RESTORE);
    Pump();

    // A hit test anywhere else than the system-menu button clears the pending press.
    SetPropA(h, "ibFlag", (HANDLE)1);
    HitAt(h, inside.x, inside.y);
    CHECK(GetPropA(h, "ibFlag") == nullptr);

    bool deleted = false;
    int closes = 0;
    frame->deleted = &deleted;
    frame->closesWhenDeleted = &closes;
    RECT menu;
    qzTinyCaptionSysMenuRect(h, &menu);
    POINT m = Middle(menu);
    PostMessageA(h, WM_NCLBUTTONDBLCLK, HTSYSMENU, MAKELPARAM(m.x, m.y));
    Pump();
    CHECK(deleted);
    CHECK(closes == 1);
    CHECK_FALSE(IsWindow(h));
}
