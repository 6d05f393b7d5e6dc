// Panel items in edit mode: selection handles, the routing of mouse input inside controls to the
// item under the pointer or to the panel, and moves and resizes with and without outlines.
#include "item_fixture.h"

#include "controls/qzButton.h"
#include "controls/qzText.h"
#include "support/bitmap_dump.h"

#include <cstdlib>
#include <vector>

using namespace itemtest;

namespace {

// The arguments of one SetSize call exactly as the caller passed them. The tests look at these
// rather than at the final geometry, which need not show a zero width or height that was asked
// for.
struct SizeCall {
    int x, y, w, h, flags;
};

// A text that records the sizes it is given once it exists.
class SizeRecordingText : public qzText
{
public:
    // A SetSize made while the base constructor runs goes to qzText's own version, since the
    // override is not in place yet. The list therefore starts empty, whatever sizing the
    // construction does.
    SizeRecordingText(qzPanel* panel, int x, int y, int w, int h) : qzText(panel, nullptr, nullptr, "", x, y, w, h) {}
    void SetSize(int x, int y, int w, int h, int flags) override
    {
        // The call is recorded first and then passed on, so the item is really resized and later
        // steps of a drag work from its new geometry.
        calls.push_back({x, y, w, h, flags});
        qzText::SetSize(x, y, w, h, flags);
    }
    std::vector<SizeCall> calls;
};

void Where(qzWindow* item, int* x, int* y) { item->GetPosition(x, y); }

// A client position of a control in its item's coordinates.
POINT InItem(qzItem* item, int cx, int cy)
{
    // The control's client origin is mapped to the panel's client area, and the item's position is
    // taken off to get the control's offset within its item. If the control began at panel point
    // 125, 32 and the item at 123, 30, client point 0, 0 would give 2, 2.
    POINT origin = {0, 0};
    MapWindowPoints(item->GetHWND(), item->GetParent()->GetHWND(), &origin, 1);
    int ix, iy;
    item->GetPosition(&ix, &iy);
    return POINT{origin.x + cx - ix, origin.y + cy - iy};
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// What the panel's surface shows now, the controls on it included.
morvatest::Pixels PanelPixels(qzPanel* panel)
{
    HWND h = panel->GetHWND();
    RECT r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    HDC mem = CreateCompatibleDC(dc);
    // The bitmap is made compatible with the window's DC, not with the memory DC. A new memory DC
    // holds a monochrome bitmap, and one made to match it would lose the colours that the
    // comparison needs.
    HBITMAP bmp = CreateCompatibleBitmap(dc, r.right, r.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before it is read and deleted: GDI does not read out
    // or delete a bitmap properly while it is selected.
    SelectObject(mem, old);
    morvatest::Pixels pixels = morvatest::ReadBitmap(bmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(h, dc);
    return pixels;
}

// Inside the item rectangles, the pixels that changed from `before` to `after`: those on the edges
// of the outline boxes (a pixel of slack) and those elsewhere.
struct Changes {
    int onOutlines = 0, elsewhere = 0;
};
Changes ChangesInside(const morvatest::Pixels& before, const morvatest::Pixels& after, const std::vector<RECT>& items,
                      const std::vector<RECT>& outlines)
{
    // A point is on an edge when it lies within one pixel of a side and also within that side's
    // length, so the prolongation of a side does not count. For the box 30, 45 to 129, 68 the
    // point 31, 50 is on the left edge, while 32, 50 is elsewhere.
    auto onEdge = [&](int x, int y) {
        for (const RECT& o : outlines) {
            bool inX = x >= o.left - 1 && x <= o.right + 1, inY = y >= o.top - 1 && y <= o.bottom + 1;
            if ((inY && (abs(x - o.left) <= 1 || abs(x - o.right) <= 1)) ||
                (inX && (abs(y - o.top) <= 1 || abs(y - o.bottom) <= 1)))
                return true;
        }
        return false;
    };
    Changes c;
    // The item rectangles exclude their right and bottom, as RECTs usually do. Pixels outside them
    // are not compared, so an outline drawn over bare panel adds to neither count.
    for (const RECT& r : items)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (before.At(x, y) != after.At(x, y))
                    ++(onEdge(x, y) ? c.onOutlines : c.elsewhere);
    return c;
}

// Unlike the item rectangles, a box names its last pixels: 30, 45, 100, 24 becomes 30, 45, 129,
// 68. The edge test measures distances to these inclusive coordinates.
RECT Box(int x, int y, int w, int h) { return RECT{x, y, x + w - 1, y + h - 1}; }

}  // namespace

TEST_CASE("edit mode: eight handles clockwise from the top centre, hit tests with both ends included")
{
    Running run;
    qzText* item = new qzText(run.panel, nullptr, nullptr, "", 20, 30, 100, 24);
    int x, y, w, h;
    item->GetPosition(&x, &y);
    item->GetSize(&w, &h);
    REQUIRE(x == 20);
    REQUIRE(y == 30);
    REQUIRE(w == 100);
    REQUIRE(h == 24);

    int xs[8], ys[8];
    item->GetSelectionHandles(xs, ys);
    // Entry i belongs to handle i + 1. With the item at 20, 30 and sized 100 by 24, the left
    // column is 20 - 7 = 13, the right 20 + 100 + 1 = 121 and the centre 20 + 50 - 3 = 67. The
    // rows follow in the same way: 23, 55 and 39.
    const int ex[8] = {67, 121, 121, 121, 67, 13, 13, 13};
    const int ey[8] = {23, 23, 39, 55, 55, 55, 39, 23};
    for (int i = 0; i < 8; i++) {
        CAPTURE(i);
        CHECK(xs[i] == ex[i]);
        CHECK(ys[i] == ey[i]);
    }
    CHECK(item->SelectionHandleHitTest(13, 23) == 8);
    // Handle 8 starts at 13, 23 and still answers at 19, 29, six pixels on. The next point, 20,
    // 30, is the item's own corner and belongs to no handle.
    CHECK(item->SelectionHandleHitTest(19, 29) == 8);
    CHECK(item->SelectionHandleHitTest(20, 30) == 0);
    CHECK(item->SelectionHandleHitTest(127, 61) == 4);
    CHECK(item->HitTest(20, 30));
    // The item's hit test takes in the far ends, 20 + 100 = 120 and 30 + 24 = 54, so one pixel
    // more to the right is the first miss.
    CHECK(item->HitTest(120, 54));
    CHECK_FALSE(item->HitTest(121, 54));
}

TEST_CASE("edit mode: a press inside a control goes to the item under it, or to the panel on a selected item's handle")
{
    Running run;
    RecordingPanel* panel = run.panel;
    qzText* left = new qzText(panel, Callback, nullptr, "", 20, 30, 100, 24);
    qzText* right = new qzText(panel, Callback, nullptr, "", 123, 30, 60, 24);
    panel->SetEditMode(TRUE);
    HWND control = right->GetHWND();
    // Client point of the right control that lies on the left item's right-centre handle.
    POINT p = InItem(right, 0, 0);
    // Panel point 125, 40 lies in the left item's handle 3, which starts at 121, 39, and also in
    // the right item, which starts at 123. Taking off the right item's position gives 2, 10 in
    // that item, and taking off the control's offset gives the client point to send.
    int cx = 125 - 123 - p.x, cy = 40 - 30 - p.y;
    Records().clear();

    // doctest runs the test case again from its top for each subcase, so each one starts with a
    // new panel, two unselected items and an empty record list.
    SUBCASE("unselected neighbour: the right item gets the press in its own coordinates")
    {
        CHECK(SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(cx, cy)) == 1);
        REQUIRE(Count("OnItemEvent") == 1);
        const Record* r = Last("OnItemEvent");
        CHECK(r->item == right);
        CHECK(r->type == qzEVENT_TYPE_LEFT_DOWN);
        CHECK(r->x == 2);
        CHECK(r->y == 10);
        CHECK(Count("OnEvent") == 0);
    }

    SUBCASE("selected neighbour: the press on its handle goes to the panel in panel coordinates")
    {
        // Selecting the left item is the one difference from the subcase before. The same client
        // point, still inside the right item's control, now belongs to the left item's handle.
        left->SetEditSelected(TRUE);
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(cx, cy));
        CHECK(Count("OnItemEvent") == 0);
        REQUIRE(Count("OnEvent") == 1);
        CHECK(Last("OnEvent")->x == 125);
        CHECK(Last("OnEvent")->y == 40);
        CHECK(panel->dragItem == left);
        CHECK(panel->dragHandle == 3);
        // The press has begun a drag on the panel, and this release ends it before the fixture
        // takes the windows down.
        SendMessageA(panel->GetHWND(), WM_LBUTTONUP, 0, At(125, 40));
    }

    SUBCASE("the move the system sends at the point of a press is not routed")
    {
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(5, 5));
        CHECK(Count("OnItemEvent") == 1);
        // No second item event was recorded, yet the item has noted a motion. The move was
        // therefore seen and held back because its point equals that of the press; one pixel
        // further, at 6, 5, a move is passed on.
        CHECK(right->lastMouseEventType == qzEVENT_TYPE_MOTION);
        SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(6, 5));
        CHECK(Count("OnItemEvent") == 2);
        SendMessageA(control, WM_LBUTTONUP, 0, At(6, 5));
    }

    SUBCASE("a click on a button operates nothing; the control answers the hit test as client area")
    {
        qzButton* button = new qzButton(panel, Callback, "Press", 20, 100);
        Records().clear();
        SendMessageA(button->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
        SendMessageA(button->GetHWND(), WM_LBUTTONUP, 0, At(3, 3));
        // Messages still waiting in the queue are handled before the counts are read, so a
        // callback that came late would be noticed too.
        Pump();
        CHECK(Count("callback") == 0);
        CHECK(Count("OnItemEvent") == 2);
        CHECK(SendMessageA(button->GetHWND(), WM_NCHITTEST, 0, 0) == HTCLIENT);
    }

    SUBCASE("outside edit mode the control works as usual")
    {
        panel->SetEditMode(FALSE);
        qzButton* button = new qzButton(panel, Callback, "Press", 20, 100);
        Records().clear();
        // BM_CLICK makes the native button go through a press and a release by itself, which ends
        // in the ordinary click notification to its parent.
        SendMessageA(button->GetHWND(), BM_CLICK, 0, 0);
        Pump();
        CHECK(Count("callback") == 1);
        CHECK(Count("OnItemEvent") == 0);
    }
}

TEST_CASE("edit mode drags: resizing by a handle, moving live or by outline together with the other selected items")
{
    // The first subcases call the drag methods directly, with panel coordinates. Handle 0 stands
    // for a move and 1 to 8 for a resize; the last subcase goes through real mouse messages
    // instead.
    Running run;
    RecordingPanel* panel = run.panel;
    SizeRecordingText* a = new SizeRecordingText(panel, 20, 30, 100, 24);
    qzText* b = new qzText(panel, nullptr, nullptr, "", 200, 30, 60, 24);
    qzDC* dc = panel->GetDC();
    a->SetEditSelected(TRUE);
    b->SetEditSelected(TRUE);
    Records().clear();

    SUBCASE("handle 4 dragged to the item's own top-left corner gives (x, y, 0, 0) with flags 3")
    {
        panel->SetDragOutline(FALSE);
        a->OnDragBegin(120, 54, 0, dc, 4);
        a->OnDragContinue(TRUE, 20, 30, 0, dc, 4);
        // Exactly one call in all means that OnDragBegin did not resize the item. The size comes
        // from the pointer less the fixed corner, 20 - 20 and 30 - 30, and the zeros reach SetSize
        // unchanged.
        REQUIRE(a->calls.size() == 1);
        CHECK(a->calls[0].x == 20);
        CHECK(a->calls[0].y == 30);
        CHECK(a->calls[0].w == 0);
        CHECK(a->calls[0].h == 0);
        CHECK(a->calls[0].flags == 3);
    }

    SUBCASE("the resize table for each handle")
    {
        panel->SetDragOutline(FALSE);
        // A handle moves just the sides it lies on, and the opposite ones stay at left 20, top 30,
        // right 120 or bottom 54. Handle 8 at 10, 20 gives width 120 - 10 = 110 and height 54 - 20
        // = 34. Handle 1 ignores the pointer's x of 50, and handle 3 its y of 99.
        struct {
            int handle, px, py, x, y, w, h;
        } cases[] = {{1, 50, 10, 20, 10, 100, 44}, {2, 150, 10, 20, 10, 130, 44}, {3, 150, 99, 20, 30, 130, 24},
                     {5, 0, 70, 20, 30, 100, 40},  {6, 10, 70, 10, 30, 110, 40}, {7, 10, 99, 10, 30, 110, 24},
                     {8, 10, 20, 10, 20, 110, 34}};
        for (auto& c : cases) {
            CAPTURE(c.handle);
            a->calls.clear();
            a->OnDragContinue(TRUE, c.px, c.py, 0, dc, c.handle);
            REQUIRE(a->calls.size() == 1);
            CHECK(a->calls[0].x == c.x);
            CHECK(a->calls[0].y == c.y);
            CHECK(a->calls[0].w == c.w);
            CHECK(a->calls[0].h == c.h);
            // Each row is worked out from the starting geometry, so it is restored here. The call
            // this adds to the list is dropped by the clear at the top of the loop.
            a->SetSize(20, 30, 100, 24, 3);
        }
    }

    SUBCASE("without outlines the dragged item follows the pointer and the others stay")
    {
        panel->SetDragOutline(FALSE);
        // The press is 5, 5 inside the item, and the drag keeps that distance: with the pointer at
        // 45, 55 the item stands at 40, 50.
        a->OnDragBegin(25, 35, 0, dc, 0);
        a->OnDragContinue(FALSE, 25, 35, 0, dc, 0);
        a->OnDragContinue(TRUE, 45, 55, 0, dc, 0);
        int x, y;
        Where(a, &x, &y);
        CHECK(x == 40);
        CHECK(y == 50);
        // Ending at the point already reached must not add the way a second time, so the position
        // is checked again after this call.
        a->OnDragEnd(45, 55, 0, dc, 0);
        Where(a, &x, &y);
        CHECK(x == 40);
        CHECK(y == 50);
        Where(b, &x, &y);
        CHECK(x == 200);
        CHECK(y == 30);
        REQUIRE(Count("OnItemMove") >= 1);
        const Record* first = nullptr;
        // Last finds the newest record, but here the earliest move counts, so the list is searched
        // from the front. The pointer holds because nothing is recorded after it is taken.
        for (const Record& r : Records())
            if (!first && r.what == "OnItemMove")
                first = &r;
        CHECK(first->item == a);
    }

    SUBCASE("with outlines nothing moves until the release, then every selected item by the same amount")
    {
        panel->SetDragOutline(TRUE);
        a->OnDragBegin(25, 35, 0, dc, 0);
        a->OnDragContinue(FALSE, 25, 35, 0, dc, 0);
        a->OnDragContinue(TRUE, 45, 55, 0, dc, 0);
        int x, y;
        Where(a, &x, &y);
        CHECK(x == 20);
        // The call with FALSE takes away the outline drawn at the same point by the call with
        // TRUE. It comes before the end of the drag, which is where the items really move.
        a->OnDragContinue(FALSE, 45, 55, 0, dc, 0);
        a->OnDragEnd(45, 55, 0, dc, 0);
        Where(a, &x, &y);
        CHECK(x == 40);
        CHECK(y == 50);
        Where(b, &x, &y);
        // Both items move by the pointer's way of 20, 20: this one from 200, 30 to 220, 50. One
        // move record for each of the two items follows.
        CHECK(x == 220);
        CHECK(y == 50);
        CHECK(Count("OnItemMove") == 2);
    }

    SUBCASE("a drag made of mouse messages inside the control moves the item by the pointer's way")
    {
        // With the other item unselected, just one item is dragged. Edit mode is needed here
        // because the drag has to come out of the routing of messages sent to the control.
        b->SetEditSelected(FALSE);
        panel->SetEditMode(TRUE);
        HWND control = a->GetHWND();
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(15, 10));
        SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(25, 25));
        SendMessageA(control, WM_LBUTTONUP, 0, At(25, 25));
        // The drag starts at the first move beyond the panel's tolerance: the item moves by the
        // way from there to the release.
        int x, y;
        Where(a, &x, &y);
        // From the move at 15, 10 to the release at 25, 25 is 10, 15, which takes the item from
        // 20, 30 to 30, 45. Counted from the press at 5, 5 it would have been 20, 20.
        CHECK(x == 30);
        CHECK(y == 45);
        CHECK(panel->dragState == 0);
    }
}

TEST_CASE("edit mode drags draw outlines only: the items keep their colours until the release")
{
    Running run;
    RecordingPanel* panel = run.panel;
    qzText* a = new qzText(panel, nullptr, nullptr, "Hello", 20, 30, 100, 24);
    qzButton* b = new qzButton(panel, nullptr, "Button", 200, 30, 80, 24);
    panel->SetEditMode(TRUE);
    a->SetEditSelected(TRUE);
    b->SetEditSelected(TRUE);
    panel->Refresh(TRUE);
    // Pending painting is done now, so the first picture already shows the selection. Painted
    // later, the handles would count as changes made by the drag.
    UpdateWindow(panel->GetHWND());
    const std::vector<RECT> items = {RECT{20, 30, 120, 54}, RECT{200, 30, 280, 54}};

    SUBCASE("a move: dashed boxes at the new place over both selected items, nothing filled")
    {
        morvatest::Pixels before = PanelPixels(panel);
        HWND control = a->GetHWND();
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
        SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(15, 10));
        SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(25, 25));
        morvatest::Pixels during = PanelPixels(panel);
        // The drag began at the first move past the tolerance: the boxes stand 10, 15 further on.
        Changes c = ChangesInside(before, during, items, {Box(30, 45, 100, 24), Box(210, 45, 80, 24)});
        // A filled or repainted item would change pixels away from the box edges. The lower limit
        // on the outline count makes sure that something was drawn at all.
        CHECK(c.elsewhere == 0);
        CHECK(c.onOutlines > 20);
        SendMessageA(control, WM_LBUTTONUP, 0, At(25, 25));
        int x, y;
        Where(b, &x, &y);
        CHECK(x == 210);
        CHECK(y == 45);
    }

    SUBCASE("a resize by a handle: the item's own box, its inside untouched")
    {
        qzDC* dc = panel->GetDC();
        b->SetEditSelected(FALSE);
        // Unselecting the second item changes what the panel shows, so it is painted again before
        // the reference picture is taken.
        panel->Refresh(TRUE);
        UpdateWindow(panel->GetHWND());
        morvatest::Pixels before = PanelPixels(panel);
        a->OnDragBegin(120, 54, 0, dc, 4);
        Changes begun = ChangesInside(before, PanelPixels(panel), {items[0]}, {Box(20, 30, 100, 24)});
        CHECK(begun.elsewhere == 0);
        a->OnDragContinue(FALSE, 120, 54, 0, dc, 4);  // the box taken away again
        a->OnDragContinue(TRUE, 140, 64, 0, dc, 4);
        // The size follows the pointer: 140 - 20 = 120 by 64 - 30 = 34. The grown box has its
        // right and bottom sides beyond the old item rectangle, so the pixels counted come from
        // its top and left sides.
        Changes grown = ChangesInside(before, PanelPixels(panel), {items[0]}, {Box(20, 30, 120, 34)});
        CHECK(grown.elsewhere == 0);
        CHECK(grown.onOutlines > 10);
        a->OnDragContinue(FALSE, 140, 64, 0, dc, 4);
        a->OnDragEnd(140, 64, 0, dc, 4);
        int w, h;
        a->GetSize(&w, &h);
        CHECK(w == 120);
        CHECK(h == 34);
    }
}
