// Canvases on the screen: their device context, scroll bars, scroll events, keys and drawing.
#include <doctest/doctest.h>

#include "foundation/qzEvent.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzApp.h"
#include "windows/qzCanvas.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzWindowPeer.h"
#include "wintest_windows.h"

using namespace wintest;

namespace {

// A canvas that counts its paints and records its mouse events.
class PaintCounter : public qzCanvas
{
public:
    PaintCounter(qzWindow* parent, int x, int y, int w, int h) : qzCanvas(parent, x, y, w, h) {}
    void OnPaint() override { paints++; }
    void OnEvent(qzMouseEvent* e) override
    {
        lastX = e->x;
        lastY = e->y;
        events++;
    }
    int paints = 0, events = 0;
    float lastX = -1, lastY = -1;
};

// The library started with a top window and a 400 x 300 canvas in it.
struct Running {
    TestApp app;
    PaintCounter* canvas = nullptr;
    Running()
    {
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        // Away from the corner where the pointer tests of other programs move the pointer.
        app.top->SetSize(560, 380, 450, 350, 0);
        app.top->Show(TRUE);
        canvas = new PaintCounter(app.top, 0, 0, 400, 300);
        Pump();
        canvas->paints = 0;
    }
    ~Running() { qzEntryCleanUp(); }
    HWND Handle() const { return canvas->GetHWND(); }
    qzWindowPeer* Peer() const { return canvas->GetWindowPeer(); }
    int Paints()
    {
        Pump();
        int n = canvas->paints;
        canvas->paints = 0;
        return n;
    }
};

void Position(qzCanvas* c, int* x, int* y)
{
    c->ViewStart(x, y);
}

}  // namespace

TEST_CASE("a canvas is a child window of its own class with its own device context")
{
    Running r;
    qzCanvas* c = r.canvas;
    REQUIRE(r.Handle() != nullptr);
    char className[64] = "";
    GetClassNameA(r.Handle(), className, sizeof className);
    CHECK(std::string(className) == "qzCanvasClass");
    CHECK(c->GetWindowKind() == qzWINDOW_KIND_PEER);
    CHECK(std::string(c->GetName()) == "canvas");
    CHECK(c->GetParent() == r.app.top);
    REQUIRE(c->GetDC() != nullptr);
    CHECK(c->GetDC()->window == c);
    CHECK(c->GetDC()->GetPen() == StockBlackPen);
    CHECK(c->GetDC()->GetBrush() == StockWhiteBrush);
    CHECK(c->IsKindOf(QZ_CLASSINFO(qzWindow)));
    int ppx = -1, ppy = -1;
    c->GetScrollPixelsPerUnit(&ppx, &ppy);
    CHECK(ppx == 0);
    CHECK(ppy == 0);
}

TEST_CASE("SetScrollbars stores units and pages and clips the start to the maximum")
{
    Running r;
    r.canvas->SetScrollbars(20, 10, 100, 200, 5, 4, 3, 5000);
    int x, y;
    Position(r.canvas, &x, &y);
    CHECK(x == 3);
    RECT outer;
    GetWindowRect(r.Handle(), &outer);
    CHECK(y == qzScrollbarsMaximum(200, 10, outer.bottom - outer.top));
    r.canvas->GetScrollUnitsPerPage(&x, &y);
    CHECK(x == 5);
    CHECK(y == 4);
    r.canvas->GetScrollPixelsPerUnit(&x, &y);
    CHECK(x == 20);
    CHECK(y == 10);
    r.canvas->GetVirtualSize(&x, &y);
    CHECK(x == 2000);
    CHECK(y == 2000);
    CHECK(r.canvas->GetScrollRange(qzVERTICAL) > 0);
    CHECK(r.Paints() >= 1);  // invalidated and updated at once

    // 0 units in a direction take its range away and put the position at 0; so do 0 pixels per
    // unit, which would otherwise divide by 0.
    r.canvas->SetScrollbars(0, 10, 100, 0, 5, 4, 7, 7);
    Position(r.canvas, &x, &y);
    CHECK(x == 0);
    CHECK(y == 0);
    CHECK(r.canvas->GetScrollRange(qzHORIZONTAL) == 0);
    CHECK(r.canvas->GetScrollRange(qzVERTICAL) == 0);
    r.canvas->SetSize(0, 0, 350, 250, 0);  // a resize with 0 pixels per unit divides nothing either
    Pump();
}

TEST_CASE("Scroll moves the view start and repaints only when something changes")
{
    Running r;
    r.canvas->SetScrollbars(10, 10, 100, 100, 5, 5, 0, 0);
    r.Paints();
    r.canvas->Scroll(-1, -1);
    CHECK(r.Paints() == 0);
    r.canvas->Scroll(0, 0);
    CHECK(r.Paints() == 0);
    r.canvas->Scroll(4, -1);
    int x, y;
    Position(r.canvas, &x, &y);
    CHECK(x == 4);
    CHECK(y == 0);
    CHECK(r.Paints() == 1);
    CHECK(GetScrollPos(r.Handle(), SB_HORZ) == 4);
    r.canvas->Scroll(-1, 6);
    Position(r.canvas, &x, &y);
    CHECK(x == 4);
    CHECK(y == 6);
}

TEST_CASE("scroll messages move the position by lines, pages and the thumb")
{
    Running r;
    r.canvas->SetScrollbars(10, 10, 100, 100, 5, 8, 0, 0);
    int cw, ch;
    r.canvas->GetClientSize(&cw, &ch);
    int maxY = qzResizeScrollMaximum(100, 10, ch);
    REQUIRE(maxY > 20);
    struct Step {
        WORD code, thumb;
        int y;
    };
    const Step steps[] = {
        {SB_LINEDOWN, 0, 1},   {SB_LINEDOWN, 0, 2},    {SB_PAGEDOWN, 0, 10}, {SB_LINEUP, 0, 9},
        {SB_PAGEUP, 0, 1},     {SB_PAGEUP, 0, 0},      {SB_LINEUP, 0, 0},    {SB_THUMBTRACK, 20, 20},
        {SB_THUMBPOSITION, 3, 20}, {SB_ENDSCROLL, 0, 20}, {SB_BOTTOM, 0, maxY}, {SB_LINEDOWN, 0, maxY},
        {SB_THUMBTRACK, 500, maxY}, {SB_TOP, 0, 0},
    };
    for (const Step& s : steps) {
        CAPTURE(s.code);
        SendMessageA(r.Handle(), WM_VSCROLL, MAKEWPARAM(s.code, s.thumb), 0);
        int x, y;
        Position(r.canvas, &x, &y);
        CHECK(y == s.y);
        CHECK(GetScrollPos(r.Handle(), SB_VERT) == s.y);
    }

    // Outside virtual-size mode the position stays within 0 .. units.
    r.Peer()->virtualSize = FALSE;
    SendMessageA(r.Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    int x, y;
    Position(r.canvas, &x, &y);
    CHECK(y == 100);
    SendMessageA(r.Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    Position(r.canvas, &x, &y);
    CHECK(y == 100);
}

TEST_CASE("a scroll that does not move contents invalidates the whole window instead")
{
    Running r;
    r.canvas->SetScrollbars(10, 10, 100, 100, 5, 5, 0, 0);
    Pump();
    RECT client, update;
    GetClientRect(r.Handle(), &client);
    qzCommandEvent event(qzEVENT_TYPE_SCROLL_LINEDOWN);
    event.extraLong = qzHORIZONTAL;
    r.canvas->HandleScroll(&event);  // contents move: only the uncovered strip needs painting
    GetUpdateRect(r.Handle(), &update, FALSE);
    CHECK(update.right - update.left < client.right - client.left);
    Pump();
    r.canvas->EnableScrolling(FALSE, TRUE);
    r.canvas->HandleScroll(&event);
    GetUpdateRect(r.Handle(), &update, FALSE);
    CHECK(update.left == 0);
    CHECK(update.right == client.right);
    int x, y;
    Position(r.canvas, &x, &y);
    CHECK(x == 2);
}

TEST_CASE("the default keys move the view start")
{
    Running r;
    r.canvas->SetScrollbars(10, 10, 100, 100, 5, 8, 0, 0);
    int lastRow = 100 - 8;
    struct Key {
        long code;
        int x, y;
    };
    const Key keys[] = {
        {QZK_NEXT, 0, 8},   {QZK_DOWN, 0, 9},  {QZK_UP, 0, 8},       {QZK_PRIOR, 0, 0},  {QZK_PRIOR, 0, 0},
        {QZK_UP, 0, 0},     {QZK_RIGHT, 1, 0}, {QZK_RIGHT, 2, 0},    {QZK_LEFT, 1, 0},   {QZK_END, 1, lastRow},
        {QZK_NEXT, 1, lastRow}, {QZK_DOWN, 1, lastRow}, {QZK_HOME, 0, 0}, {'a', 0, 0},
    };
    for (const Key& k : keys) {
        CAPTURE(k.code);
        qzKeyEvent event(qzEVENT_TYPE_CHAR);
        event.keyCode = k.code;
        r.canvas->OnChar(&event);
        int x, y;
        Position(r.canvas, &x, &y);
        CHECK(x == k.x);
        CHECK(y == k.y);
    }
}

TEST_CASE("drawing on a scrolled canvas is shifted by the scroll offset")
{
    Running r;
    r.canvas->SetScrollbars(10, 10, 100, 100, 5, 5, 0, 3);
    Pump();
    qzCanvasDC* dc = r.canvas->GetDC();
    dc->SetBrush(StockRedBrush);
    dc->SetPen(StockRedPen);
    dc->DrawRectangle(0, 50, 10, 10);  // at y 20 .. 30 on the window
    CHECK(dc->GetMaxY() == 30);
    dc->DrawPoint(0, 50);
    CHECK(dc->GetMaxY() == 50);  // points widen the box unscrolled
    HDC native = GetDC(r.Handle());
    CHECK(GetPixel(native, 5, 25) == RGB(255, 0, 0));
    CHECK(GetPixel(native, 5, 55) != RGB(255, 0, 0));
    ReleaseDC(r.Handle(), native);
    // A clipping box follows the scroll too.
    dc->SetClippingRegion(0, 40, 100, 10);
    dc->SetBrush(StockBlackBrush);
    dc->SetPen(StockBlackPen);
    dc->DrawRectangle(0, 30, 100, 100);
    native = GetDC(r.Handle());
    CHECK(GetPixel(native, 50, 15) == RGB(0, 0, 0));   // logical 45
    CHECK(GetPixel(native, 50, 25) != RGB(0, 0, 0));   // logical 55: clipped
    ReleaseDC(r.Handle(), native);
    dc->DestroyClippingRegion();
}

TEST_CASE("mouse positions pass through the canvas's mapping and scroll offset")
{
    Running r;
    r.canvas->SetScrollbars(10, 10, 100, 100, 5, 5, 2, 3);
    r.canvas->GetDC()->SetUserScale(2, 2);
    Pump();
    PostMessageA(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 60));
    Pump();
    REQUIRE(r.canvas->events >= 1);
    CHECK(r.canvas->lastX == 20 + 20);  // 40 / 2, then 2 units of 10 pixels
    CHECK(r.canvas->lastY == 30 + 30);
}

TEST_CASE("the background brush is what the canvas erases with")
{
    Running r;
    r.canvas->SetBackground(StockRedBrush);
    CHECK(r.Peer()->backgroundColour == RGB(255, 0, 0));
    InvalidateRect(r.Handle(), nullptr, TRUE);
    UpdateWindow(r.Handle());
    HDC native = GetDC(r.Handle());
    CHECK(GetPixel(native, 100, 100) == RGB(255, 0, 0));
    ReleaseDC(r.Handle(), native);
    r.canvas->Clear();
    native = GetDC(r.Handle());
    CHECK(GetPixel(native, 10, 10) == RGB(255, 0, 0));
    ReleaseDC(r.Handle(), native);
    r.canvas->SetBackground(StockTransparentBrush);
    CHECK(r.Peer()->transparentBackground);
}

TEST_CASE("deleting a canvas gives its drawing objects back")
{
    Running r;
    qzPen pen("BLUE", 1, qzSOLID);
    r.canvas->SetPen(&pen);
    r.canvas->DrawLine(0, 0, 10, 10);
    CHECK(pen.GetUsageCount() == 1);
    delete r.canvas;
    r.canvas = nullptr;
    CHECK(pen.GetUsageCount() == 0);
}

TEST_CASE("text measured through the canvas is its device context's")
{
    Running r;
    r.canvas->SetFont(StockSwiss12Font);
    CHECK(r.canvas->GetFont() == nullptr);  // the window's own font is untouched
    float w = 0, h = 0, dw = 0, dh = 0;
    r.canvas->GetTextExtent("Morva", &w, &h);
    r.canvas->GetDC()->GetTextExtent("Morva", &dw, &dh);
    CHECK(w == dw);
    CHECK(h == dh);
    CHECK(w > 0);
    CHECK(r.canvas->GetCharHeight() > 0);
}

TEST_CASE("two device contexts on one canvas each draw with their own pen and text colour")
{
    Running r;
    qzCanvasDC* own = r.canvas->GetDC();
    qzCanvasDC other(r.canvas);  // borrows the same native context of the canvas
    qzColour red(255, 0, 0), blue(0, 0, 255);
    own->SetPen(StockRedPen);
    own->SetTextForeground(&red);
    own->SetFont(StockSwiss12Font);
    other.SetTextForeground(&blue);
    other.SetFont(StockSwiss12Font);
    for (int row = 0; row < 3; ++row) {
        qzCanvasDC* dc = row % 2 ? &other : own;
        dc->DrawLine(0, 10.0f + row, 100, 10.0f + row);
        dc->SetBackgroundMode(qzTRANSPARENT);
        dc->DrawText("MMMM", 10, 20.0f + 20 * row);
    }
    HDC native = GetDC(r.Handle());
    CHECK(GetPixel(native, 50, 10) == RGB(255, 0, 0));
    CHECK(GetPixel(native, 50, 11) == RGB(0, 0, 0));
    CHECK(GetPixel(native, 50, 12) == RGB(255, 0, 0));
    // The text of each row leans to its context's colour.
    for (int row = 0; row < 3; ++row) {
        int reddish = 0, bluish = 0;
        for (int y = 20 + 20 * row; y < 40 + 20 * row; ++y)
            for (int x = 10; x < 80; ++x) {
                COLORREF v = GetPixel(native, x, y);
                reddish += GetRValue(v) > GetBValue(v);
                bluish += GetBValue(v) > GetRValue(v);
            }
        CAPTURE(row);
        CHECK((row % 2 ? bluish : reddish) > 0);
        CHECK((row % 2 ? reddish : bluish) == 0);
    }
    ReleaseDC(r.Handle(), native);
    other.SelectOldObjects(nullptr);
}
