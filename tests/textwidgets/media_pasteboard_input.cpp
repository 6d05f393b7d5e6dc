// The pasteboard's answers to the user and its drawing: the rubber band, dragging the selection
// (made without records, done again once with them), resizing by a handle (a handle is hit up to
// 2 pixels before and 3 after its point), the arrow keys and the delete keys, the caret given to a
// snip that takes events by a double click, redraw requests gathered per batch, and the handles
// painted over the selection.
#include "media_pasteboard_fixture.h"

#include "textwidgets/media/qzKeymap.h"

using namespace mediatest;

namespace {

std::string Place(Board& b, qzSnip* s) { return Describe(b.At(s)); }

// A box that takes events and counts the presses it is given.
struct EventBox : BoxSnip {
    int presses = 0;
    EventBox() : BoxSnip(40, 40) { flags |= qzSNIP_HANDLES_EVENTS; }
    void OnMouse(qzDC*, float, float, float, float, qzMouseEvent* event) override
    {
        if (event->ButtonDown())
            presses++;
    }
};

}  // namespace

TEST_CASE("a rubber band from (10, 10) to (60, 40) selects every snip it meets; Shift keeps the selection")
{
    MediaRun run;
    for (Bool shift : {FALSE, TRUE}) {
        CAPTURE(shift);
        Board b;
        // The band's edges count: a snip touching one is met.
        BoxSnip* left = b.Add(0, 12, 10, 5);
        BoxSnip* corner = b.Add(60, 40, 10, 10);
        BoxSnip* inside = b.Add(20, 20, 5, 5);
        BoxSnip* right = b.Add(61, 20, 10, 10);
        BoxSnip* below = b.Add(30, 41, 5, 5);
        b.Settle();
        b.b.SelectOnly(right);
        b.Press(10, 10, shift);
        CHECK(b.b.IsSelected(right) == shift);
        b.DragTo(30, 30);
        b.DragTo(60, 40);
        b.Release(60, 40);
        CHECK(b.b.IsSelected(left));
        CHECK(b.b.IsSelected(corner));
        CHECK(b.b.IsSelected(inside));
        CHECK(b.b.IsSelected(right) == shift);
        CHECK_FALSE(b.b.IsSelected(below));
        // Nothing moved, nothing to undo.
        CHECK(b.b.CountUndoRecords() == 0);
    }
}

TEST_CASE("a drag of the selection moves it without records while it lasts; the release leaves one action")
{
    MediaRun run;
    Board b;
    BoxSnip* one = b.Add(10, 10, 20, 20);
    BoxSnip* two = b.Add(100, 10, 20, 20);
    BoxSnip* still = b.Add(10, 100, 20, 20);
    b.b.SelectOnly(one);
    b.b.AddToSelection(two);
    b.Settle();
    b.Press(15, 15);
    b.DragTo(25, 15);
    b.DragTo(45, 18);
    CHECK(Place(b, one) == "20x20 at 40,13");
    CHECK(b.b.CountUndoRecords() == 0);
    b.Release(45, 18);
    CHECK(Place(b, one) == "20x20 at 40,13");
    CHECK(Place(b, two) == "20x20 at 130,13");
    CHECK(Place(b, still) == "20x20 at 10,100");
    // One move record a selected snip.
    CHECK(b.b.CountUndoRecords() == 2);
    b.b.Undo();
    CHECK(Place(b, one) == "20x20 at 10,10");
    CHECK(Place(b, two) == "20x20 at 100,10");
    CHECK(b.b.CountUndoRecords() == 0);
    b.b.Redo();
    CHECK(Place(b, one) == "20x20 at 40,13");
    CHECK(Place(b, two) == "20x20 at 130,13");

    // A press on an unselected snip selects it alone and drags it.
    b.Press(15, 105);
    CHECK(b.Selected() == std::vector<qzSnip*>{still});
    b.DragTo(20, 105);
    b.Release(20, 105);
    CHECK(Place(b, still) == "20x20 at 15,100");
}

TEST_CASE("the left handle of a 100-wide snip at x 50 dragged 120 to the right gives width 0 at x 150")
{
    MediaRun run;
    Board b;
    BoxSnip* s = b.Add(50, 50, 100, 40);
    b.b.SelectOnly(s);
    b.Settle();
    // The middle of the left side.
    b.Press(50, 70);
    b.DragTo(110, 70);
    CHECK(Place(b, s) == "40x40 at 110,50");
    b.DragTo(170, 70);
    CHECK(Place(b, s) == "0x40 at 150,50");
    CHECK(b.b.CountUndoRecords() == 0);
    b.Release(170, 70);
    CHECK(Place(b, s) == "0x40 at 150,50");
    CHECK(b.b.CountUndoRecords() == 2);
    b.b.Undo();
    CHECK(Place(b, s) == "100x40 at 50,50");
    b.b.Redo();
    CHECK(Place(b, s) == "0x40 at 150,50");
}

TEST_CASE("a handle is hit from 2 pixels before its point to 3 after: 3 pixels out hits, 4 misses")
{
    MediaRun run;
    Board b;
    BoxSnip* s = b.Add(50, 50, 100, 40);
    qzSnipPlacement* at = b.At(s);
    const struct {
        float x, y;
        bool hit;
        float fx, fy;
    } cases[] = {
        {153, 70, true, 1, 0},   {154, 70, false, 0, 0}, {48, 48, true, -1, -1}, {47, 70, false, 0, 0},
        {100, 48, true, 0, -1},  {100, 47, false, 0, 0}, {153, 93, true, 1, 1},  {100, 70, false, 0, 0},
        {52, 70, true, -1, 0},   {50, 94, false, 0, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        float fx = 9, fy = 9;
        CHECK(bool(qzMediaGraphicBuffer::HandleAt(at, c.x, c.y, &fx, &fy)) == c.hit);
        if (c.hit) {
            CHECK(fx == c.fx);
            CHECK(fy == c.fy);
        }
    }
    // Outside the box a handle counts only on a selected snip.
    CHECK(b.b.FindSnipAt(153, 70) == nullptr);
    b.b.SelectOnly(s);
    CHECK(b.b.FindSnipAt(153, 70) == s);
    CHECK(b.b.FindSnipAt(154, 70) == nullptr);

    // Pressed 3 pixels out, the right handle resizes; 4 pixels out the press is on empty space.
    b.Press(153, 70);
    b.DragTo(163, 70);
    b.Release(163, 70);
    CHECK(Place(b, s) == "110x40 at 50,50");
    b.Press(164, 70);
    CHECK_FALSE(b.b.IsSelected(s));
    b.Release(164, 70);
    CHECK(Place(b, s) == "110x40 at 50,50");
}

TEST_CASE("the arrow keys move the selection by one; Backspace and Delete remove it and one undo restores it")
{
    MediaRun run;
    const struct {
        long code;
        const char* place;
    } moves[] = {{QZK_LEFT, "10x10 at 9,20"}, {QZK_UP, "10x10 at 10,19"}, {QZK_RIGHT, "10x10 at 11,20"},
                 {QZK_DOWN, "10x10 at 10,21"}};
    for (const auto& m : moves) {
        CAPTURE(m.code);
        Board b;
        BoxSnip* a = b.Add(10, 20, 10, 10);
        BoxSnip* c = b.Add(10, 20, 10, 10);
        BoxSnip* still = b.Add(50, 50, 10, 10);
        b.b.SelectOnly(a);
        b.b.AddToSelection(c);
        b.Settle();
        b.Key(m.code);
        CHECK(Place(b, a) == m.place);
        CHECK(Place(b, c) == m.place);
        CHECK(Place(b, still) == "10x10 at 50,50");
        b.b.Undo();
        CHECK(Place(b, a) == "10x10 at 10,20");
        CHECK(Place(b, c) == "10x10 at 10,20");
    }
    for (long code : {(long)QZK_BACK, (long)QZK_DELETE}) {
        CAPTURE(code);
        Board b;
        BoxSnip* a = b.Add(0, 0, 10, 10);
        BoxSnip* c = b.Add(20, 0, 10, 10);
        BoxSnip* d = b.Add(40, 0, 10, 10);
        b.b.SelectOnly(a);
        b.b.AddToSelection(d);
        b.Settle();
        b.Key(code);
        CHECK(b.Stack() == std::vector<qzSnip*>{c});
        b.b.Undo();
        CHECK(b.Stack() == std::vector<qzSnip*>{d, c, a});
        CHECK(Place(b, a) == "10x10 at 0,0");
        CHECK(Place(b, d) == "10x10 at 40,0");
        CHECK(b.b.CountUndoRecords() == 0);
        // With nothing selected the key removes nothing and leaves nothing to undo.
        b.b.DeselectAll();
        b.Key(code);
        CHECK(b.b.CountSnips() == 3);
        CHECK(b.b.CountUndoRecords() == 0);
    }
}

TEST_CASE("a double click on a selected snip that takes events gives it the caret, and its events")
{
    MediaRun run;
    Board b;
    EventBox* box = new EventBox;
    b.b.InsertSnipOnTop(box, 10, 10);
    BoxSnip* plain = b.Add(100, 100, 20, 20);
    // Whatever WIN.INI says: presses 15 ms apart make a double click, 1 s apart do not.
    b.b.GetKeymap()->SetMultiClickTime(400);
    // Two presses far apart: the box is selected, not given the caret.
    b.Press(20, 20);
    b.Release(20, 20);
    b.Press(20, 20);
    b.Release(20, 20);
    CHECK(b.b.GetCaretSnip() == nullptr);
    CHECK(box->presses == 0);
    // Quickly again: the caret.
    b.Press(20, 20, FALSE, 5);
    CHECK(b.b.GetCaretSnip() == box);
    CHECK_FALSE(b.b.IsSelected(box));
    b.Release(20, 20);
    b.Press(25, 25);
    CHECK(box->presses == 1);
    b.Release(25, 25);
    // A press elsewhere takes the caret back.
    b.Press(200, 150);
    CHECK(b.b.GetCaretSnip() == nullptr);
    b.Release(200, 150);

    // Without dragging a press only gives the caret to what is under it.
    b.b.SetDragEnabled(FALSE);
    b.Press(20, 20);
    CHECK(b.b.GetCaretSnip() == box);
    b.Press(110, 110);
    CHECK(b.b.GetCaretSnip() == nullptr);
    CHECK(b.Selected().empty());
    b.DragTo(150, 150);
    CHECK(Place(b, plain) == "20x20 at 100,100");
}

TEST_CASE("redraw requests in one batch reach the host once, as the rectangle around them")
{
    MediaRun run;
    Board b;
    b.Settle();
    b.b.BeginBatch(TRUE);
    b.b.AddUpdateArea(0, 0, 10, 10);
    b.b.BeginBatch(TRUE);
    b.b.AddUpdateArea(50, 0, 10, 40);
    b.b.EndBatch();
    CHECK(b.host.invalidated.empty());
    b.b.EndBatch();
    CHECK(b.host.invalidated == std::vector<BoardHost::Box>{{0, 0, 60, 40}});

    // Outside a batch a request goes at once; "everything" reaches the content's size.
    b.Add(100, 50, 20, 30);
    b.Settle();
    b.b.AddUpdateArea(5, 6, 7, 8);
    b.b.UpdateAll();
    CHECK(b.host.invalidated == std::vector<BoardHost::Box>{{5, 6, 7, 8}, {0, 0, 125, 85}});
    // A move redraws the old and the new box with their handles in one request.
    b.Settle();
    b.b.MoveSnipTo(b.b.GetFirstSnip(), 110, 50);
    CHECK(b.host.invalidated == std::vector<BoardHost::Box>{{98, 48, 35, 35}});
}

TEST_CASE("painting draws the handles of the selection only while the pasteboard has the caret")
{
    MediaRun run;
    Board b;
    BoxSnip* s = b.Add(50, 50, 100, 40);
    b.b.SelectOnly(s);
    auto dark = [&](float x, float y) {
        qzColour colour;
        b.host.dc.GetPixel(x, y, &colour);
        return colour.Red() == 0 && colour.Green() == 0 && colour.Blue() == 0;
    };
    b.b.PaintArea(0, 0, 300, 200, TRUE);
    // The corners and the middles of the sides; not the middle of the box.
    for (auto p : {std::pair<float, float>{50, 50}, {100, 50}, {150, 50}, {150, 70}, {150, 90}, {100, 90}, {50, 90},
                   {50, 70}})
        CHECK(dark(p.first, p.second));
    CHECK_FALSE(dark(100, 70));
    CHECK_FALSE(dark(53, 53));
    b.b.SetFocused(FALSE);
    b.b.PaintArea(0, 0, 300, 200, TRUE);
    CHECK_FALSE(dark(50, 50));
}
