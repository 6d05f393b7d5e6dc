// The text buffer's answers to keys and the mouse: motion with and without Shift, typing and the
// delete keys, selecting by dragging, click ranges (kept in step with edits, highlighted while
// pressed, run on release), a snip that takes events, and searching forward and backward.
#include "media_text_fixture.h"

#include "foundation/qzEvent.h"
#include "support/bitmap_dump.h"
#include "windows/qzKeyCodes.h"

#include <random>

using namespace mediatest;

namespace {

using Delta = qzStyleAdjustment;

// A canvas's host: the view's origin is the buffer point at the window's top-left.
struct CanvasHost : TextHost {
    qzDC* GetBufferDC(float* x, float* y) override
    {
        *x = viewX;
        *y = viewY;
        return &dc;
    }
};

// A buffer in a canvas host, with events that carry made-up time stamps.
struct Shown {
    CanvasHost host;
    TextBuffer b;
    long now = 1000;
    explicit Shown(const char* text)
    {
        b.SetHost(&host);
        b.SetFocused(TRUE);
        b.InsertText(text, 0);
        b.ClearUndoRings();
        b.MarkModified(FALSE);
        b.SetSelection(0);
    }
    ~Shown() { b.SetHost(nullptr); }

    void Key(long code, Bool shift = FALSE)
    {
        qzKeyEvent e(qzEVENT_TYPE_CHAR);
        e.keyCode = code;
        e.shiftDown = shift;
        e.timeStamp = now += 50;
        b.OnKey(&e);
    }
    // A point of the window inside the item after the position.
    void PointAt(int position, float* x, float* y)
    {
        float top = 0, bottom = 0;
        b.LocatePosition(position, x, &top, TRUE);
        b.LocatePosition(position, nullptr, &bottom, FALSE);
        *x += 1 - host.viewX;
        *y = (top + bottom) / 2 - host.viewY;
    }
    void Mouse(int type, int position, Bool held = FALSE, Bool shift = FALSE)
    {
        float x = 0, y = 0;
        PointAt(position, &x, &y);
        MouseAt(type, x, y, held, shift);
    }
    void MouseAt(int type, float x, float y, Bool held = FALSE, Bool shift = FALSE)
    {
        qzMouseEvent e(type);
        e.x = x;
        e.y = y;
        e.leftButtonDown = held;
        e.shiftDown = shift;
        // Far apart: no two presses make a double click.
        e.timeStamp = now += 1000;
        b.OnMouse(&e);
    }
    void Press(int position, Bool shift = FALSE) { Mouse(qzEVENT_TYPE_LEFT_DOWN, position, TRUE, shift); }
    void DragTo(int position) { Mouse(qzEVENT_TYPE_MOTION, position, TRUE); }
    void Release(int position) { Mouse(qzEVENT_TYPE_LEFT_UP, position); }
    std::pair<int, int> Selection() { return {b.SelectionStart(), b.SelectionEnd()}; }
    // The whole view drawn as the canvas would draw it now, read back.
    morvatest::Pixels Painted()
    {
        b.PaintArea(host.viewX, host.viewY, (float)host.viewWidth, (float)host.viewHeight, TRUE);
        host.dc.SelectObject(nullptr);
        morvatest::Pixels pixels = morvatest::ReadBitmap(host.bitmap.GetHBITMAP());
        host.dc.SelectObject(&host.bitmap);
        return pixels;
    }
};

std::pair<int, int> Range(int start, int end) { return {start, end}; }

// An edit made while a click range on "see the link here" at 8..12 is pressed, with the text and
// the range it leaves.
struct PressedEdit {
    const char* insert;  // none: delete start..end
    int start, end;
    const char* text;
    int rangeStart, rangeEnd;
    void MakeIn(qzMediaTextBuffer& b) const
    {
        if (insert)
            b.InsertText(insert, start);
        else
            b.Delete(start, end);
    }
};

struct Clicks {
    int count = 0, start = -1, end = -1;
};

void Clicked(qzMediaTextBuffer*, int start, int end, void* data)
{
    Clicks* c = (Clicks*)data;
    c->count++;
    c->start = start;
    c->end = end;
}

}  // namespace

TEST_CASE("arrow keys: Shift extends the selection item by item; without it a selection collapses")
{
    MediaRun run;
    // The same letters on both lines: a column is the same x on each.
    Shown s("abcdef\nabcd");
    s.b.SetSelection(4);
    s.Key(QZK_LEFT, TRUE);
    s.Key(QZK_LEFT, TRUE);
    CHECK(s.Selection() == Range(2, 4));
    s.Key(QZK_LEFT);
    CHECK(s.Selection() == Range(2, 2));
    s.Key(QZK_RIGHT, TRUE);
    CHECK(s.Selection() == Range(2, 3));
    s.Key(QZK_RIGHT);
    CHECK(s.Selection() == Range(3, 3));
    s.Key(QZK_DOWN);
    CHECK(s.Selection() == Range(10, 10));
    s.Key(QZK_UP, TRUE);
    CHECK(s.Selection() == Range(3, 10));
    s.Key(QZK_END);
    CHECK(s.Selection() == Range(11, 11));
    s.Key(QZK_HOME, TRUE);
    CHECK(s.Selection() == Range(0, 11));
    // The page keys are the keymap's: by themselves they do nothing.
    s.b.SetSelection(3);
    s.Key(QZK_PRIOR);
    s.Key(QZK_NEXT);
    CHECK(s.Selection() == Range(3, 3));
    CHECK(Text(s.b) == "abcdef\nabcd");
}

TEST_CASE("typed keys; Delete, like Backspace, deletes the selection or the item before the caret")
{
    MediaRun run;
    Shown s("abcd");
    s.b.SetSelection(2);
    s.Key(127);
    CHECK(Text(s.b) == "acd");
    CHECK(s.Selection() == Range(1, 1));
    s.Key(8);
    CHECK(Text(s.b) == "cd");
    s.Key(8);
    s.Key(127);
    CHECK(Text(s.b) == "cd");
    s.b.SetSelection(0, 2);
    s.Key(127);
    CHECK(Text(s.b) == "");
    for (long code : {(long)'x', 13L, 9L, (long)'~', 31L, 200L, 0L})
        s.Key(code);
    CHECK(Text(s.b) == "x\n\t~");
    CHECK(Snips(s.b) == "x|\n|\t|~");
    // One run of typing: one undo.
    s.b.Undo();
    CHECK(Text(s.b) == "");
    CHECK(ModelFault(s.b) == "");
}

TEST_CASE("dragging selects from where the button went down; Shift extends the selection")
{
    MediaRun run;
    Shown s("one two three");
    s.Press(4);
    CHECK(s.Selection() == Range(4, 4));
    s.DragTo(7);
    CHECK(s.Selection() == Range(4, 7));
    s.DragTo(1);
    CHECK(s.Selection() == Range(1, 4));
    s.Release(1);
    // Motion without a button selects nothing.
    s.Mouse(qzEVENT_TYPE_MOTION, 9);
    CHECK(s.Selection() == Range(1, 4));
    s.Press(9, TRUE);
    CHECK(s.Selection() == Range(1, 9));
    s.Release(9);
    s.Press(0, TRUE);
    CHECK(s.Selection() == Range(0, 9));
    s.Release(0);
    // Beyond the text: the end of the line.
    s.MouseAt(qzEVENT_TYPE_LEFT_DOWN, 290, 2, TRUE);
    CHECK(s.Selection() == Range(13, 13));
    s.MouseAt(qzEVENT_TYPE_LEFT_UP, 290, 2);
}

TEST_CASE("click ranges follow insertions and deletions; a deleted one comes back with the undo")
{
    MediaRun run;
    struct Row {
        int deleteStart, deleteEnd;  // after three characters inserted at 2
        int wantStart, wantEnd;      // -1: removed
    } rows[] = {
        {6, 16, -1, -1}, {10, 20, 8, 10}, {4, 11, 4, 6}, {8, 13, -1, -1}, {0, 3, 5, 10},
        {13, 20, 8, 13}, {9, 11, 8, 11}, {8, 9, 8, 12},
    };
    for (const Row& row : rows) {
        CAPTURE(row.deleteStart);
        CAPTURE(row.deleteEnd);
        Shown s("0123456789abcdefghijklmno");
        s.b.AddClickRange(5, 10, nullptr, nullptr);
        s.b.InsertText("xyz", 2);
        qzClickRange* range = s.b.FindClickRange(8);
        REQUIRE(range);
        CHECK(range->start == 8);
        CHECK(range->end == 13);
        CHECK(s.b.FindClickRange(7) == nullptr);
        CHECK(s.b.FindClickRange(13) == nullptr);
        s.b.Delete(row.deleteStart, row.deleteEnd);
        qzClickRange* after = nullptr;
        for (int p = 0; p < s.b.GetLength() && !after; p++)
            after = s.b.FindClickRange(p);
        if (row.wantStart < 0) {
            CHECK(after == nullptr);
            s.b.Undo();
            after = s.b.FindClickRange(8);
            REQUIRE(after);
            CHECK(after->start == 8);
            CHECK(after->end == 13);
        } else {
            REQUIRE(after);
            CHECK(after->start == row.wantStart);
            CHECK(after->end == row.wantEnd);
        }
    }
    // Removed without undo, a range is gone for good (the heap checker sees it freed).
    Shown s("0123456789");
    s.b.AddClickRange(2, 4, nullptr, nullptr);
    s.b.Delete(1, 6, FALSE);
    CHECK(s.b.FindClickRange(2) == nullptr);
}

TEST_CASE("undoing a deletion gives the click ranges it shrank or moved their old positions back")
{
    MediaRun run;
    const char* original = "0123456789abcdefghijklmno";
    struct Row {
        int deleteStart, deleteEnd;
        int afterStart, afterEnd;  // the range 8..13 once the deletion is made
    } rows[] = {
        {4, 11, 4, 6},    // over its start
        {10, 11, 8, 12},  // inside
        {10, 20, 8, 10},  // over its end
        {13, 20, 8, 13},  // right after it: the text put back must not join it
        {2, 8, 2, 7},     // right before it
        {0, 3, 5, 10},    // before it
    };
    for (const Row& row : rows) {
        CAPTURE(row.deleteStart);
        CAPTURE(row.deleteEnd);
        Shown s(original);
        qzClickRange* range = s.b.AddClickRange(8, 13, nullptr, nullptr);
        // A neighbour on each side keeps its place through it all.
        qzClickRange* left = s.b.AddClickRange(0, 2, nullptr, nullptr);
        qzClickRange* right = s.b.AddClickRange(21, 24, nullptr, nullptr);
        s.b.Delete(row.deleteStart, row.deleteEnd);
        REQUIRE(s.b.FindClickRange(row.afterStart) == range);
        CHECK(Range(range->start, range->end) == Range(row.afterStart, row.afterEnd));
        for (int pass = 0; pass < 2; pass++) {
            CAPTURE(pass);
            s.b.Undo();
            REQUIRE(Text(s.b) == original);
            REQUIRE(s.b.FindClickRange(8) == range);
            CHECK(Range(range->start, range->end) == Range(8, 13));
            CHECK(Range(left->start, left->end) == Range(0, 2));
            CHECK(Range(right->start, right->end) == Range(21, 24));
            // Redone, the deletion moves it as it did the first time.
            s.b.Redo();
            REQUIRE(s.b.FindClickRange(row.afterStart) == range);
            CHECK(Range(range->start, range->end) == Range(row.afterStart, row.afterEnd));
        }
    }

    // One undo over several deletions puts each range back, newest first; a range added after
    // the deletions is left where it is.
    Shown s(original);
    qzClickRange* range = s.b.AddClickRange(8, 13, nullptr, nullptr);
    s.b.BeginBatch(TRUE);
    s.b.Delete(10, 20);  // 8..10
    s.b.Delete(6, 9);    // 6..7
    s.b.EndBatch();
    CHECK(Range(range->start, range->end) == Range(6, 7));
    qzClickRange* later = s.b.AddClickRange(2, 4, nullptr, nullptr);
    s.b.Undo();
    REQUIRE(Text(s.b) == original);
    CHECK(Range(range->start, range->end) == Range(8, 13));
    CHECK(Range(later->start, later->end) == Range(2, 4));

    // A range removed after the deletion is not brought back by its undo.
    Shown gone(original);
    gone.b.AddClickRange(8, 13, nullptr, nullptr);
    gone.b.Delete(4, 11);
    gone.b.RemoveClickRange(4, 6);
    gone.b.Undo();
    REQUIRE(Text(gone.b) == original);
    for (int p = 0; p < gone.b.GetLength(); p++)
        CHECK(gone.b.FindClickRange(p) == nullptr);
}

TEST_CASE("click ranges are found from their start up to their end, and removed by their positions")
{
    MediaRun run;
    Shown s("0123456789");
    Clicks one, two;
    qzClickRange* a = s.b.AddClickRange(2, 4, Clicked, &one);
    s.b.AddClickRange(2, 4, Clicked, &two);
    qzClickRange* c = s.b.AddClickRange(3, 8, Clicked, &two);
    CHECK(s.b.FindClickRange(1) == nullptr);
    CHECK(s.b.FindClickRange(2) == a);
    CHECK(s.b.FindClickRange(3) == a);
    CHECK(s.b.FindClickRange(4) == c);
    CHECK(s.b.FindClickRange(8) == nullptr);
    s.b.RemoveClickRange(2, 5);
    CHECK(s.b.FindClickRange(2) == a);
    s.b.RemoveClickRange(2, 4);
    CHECK(s.b.FindClickRange(2) == nullptr);
    CHECK(s.b.FindClickRange(3) == c);
}

TEST_CASE("a click range: highlighted while pressed, run on release inside, not when released outside")
{
    MediaRun run;
    Shown s("see the link here");
    s.b.SetSelection(2);
    Clicks clicks;
    Delta underline(Delta::DeltaSetUnderline, 1);
    s.b.AddClickRange(8, 12, Clicked, &clicks, &underline);
    qzStyle* plain = s.b.FirstSnip()->style;
    auto styleAt = [&](int p) { return s.b.SnipAt(p, qzSNIP_AFTER)->style; };

    // The pointer shows where a click would go.
    s.host.pointers.clear();
    s.Mouse(qzEVENT_TYPE_MOTION, 9);
    s.Mouse(qzEVENT_TYPE_MOTION, 3);
    REQUIRE(s.host.pointers.size() == 2);
    CHECK(s.host.pointers[0] != s.host.pointers[1]);

    s.Press(9);
    CHECK(styleAt(9)->Underlined());
    CHECK_FALSE(styleAt(7)->Underlined());
    CHECK(s.b.TemporarySelectionShown());
    CHECK(s.Selection() == Range(2, 2));
    s.Release(10);
    CHECK(clicks.count == 1);
    CHECK(clicks.start == 8);
    CHECK(clicks.end == 12);
    // Nothing of the highlight stays: text, selection, undo history and modified flag.
    CHECK(styleAt(9) == plain);
    CHECK(Snips(s.b) == "see the link here");
    CHECK_FALSE(s.b.TemporarySelectionShown());
    CHECK(s.Selection() == Range(2, 2));
    CHECK(s.b.CountUndoRecords() == 0);
    CHECK_FALSE(s.b.IsModified());

    // Released outside: nothing runs.
    s.Press(8);
    s.DragTo(14);
    CHECK_FALSE(styleAt(9)->Underlined());
    s.Release(14);
    CHECK(clicks.count == 1);
    // Released outside with no motion between: the release position decides, not the highlight.
    for (int outside : {3, 14, 16}) {
        CAPTURE(outside);
        s.Press(9);
        s.Release(outside);
        CHECK(clicks.count == 1);
        CHECK_FALSE(styleAt(9)->Underlined());
        CHECK_FALSE(s.b.TemporarySelectionShown());
    }
    // Out and back in again: it runs. The range's end counts as inside while dragging.
    s.Press(11);
    s.DragTo(15);
    s.DragTo(12);
    CHECK(styleAt(9)->Underlined());
    s.Release(12);
    CHECK(clicks.count == 2);
    CHECK(s.Selection() == Range(2, 2));

    // In a modified buffer the highlight leaves the undo history alone as well.
    s.b.TypeChar('!', 0);
    int records = s.b.CountUndoRecords();
    s.Press(10);
    s.Release(10);
    CHECK(clicks.count == 3);
    CHECK(clicks.start == 9);
    CHECK(s.b.CountUndoRecords() == records);
    CHECK(s.b.IsModified());
    s.b.Undo();
    CHECK(Text(s.b) == "see the link here");
    CHECK(ModelFault(s.b) == "");
}

TEST_CASE("text inserted or deleted while a click range is pressed: the highlight comes off where the range is then")
{
    MediaRun run;
    const char* original = "see the link here";
    PressedEdit rows[] = {
        {"abc", 0, 0, "abcsee the link here", 11, 15},  // before the range
        {nullptr, 0, 4, "the link here", 4, 8},
        {"abc", 10, 10, "see the liabcnk here", 8, 15},  // inside
        {"abc", 12, 12, "see the linkabc here", 8, 15},  // at its end
        {"abc", 8, 8, "see the abclink here", 11, 15},   // at its start
        {nullptr, 6, 10, "see thnk here", 6, 8},          // over its start
        {nullptr, 10, 14, "see the liere", 8, 10},       // over its end
        {nullptr, 9, 11, "see the lk here", 8, 10},      // inside
        {"abc", 14, 14, "see the link habcere", 8, 12}, // after it
    };
    for (const PressedEdit& row : rows) {
        CAPTURE(row.text);
        Shown s(original);
        Clicks clicks;
        Delta underline(Delta::DeltaSetUnderline, 1);
        s.b.AddClickRange(8, 12, Clicked, &clicks, &underline);
        s.Press(9);
        REQUIRE(s.b.SnipAt(9, qzSNIP_AFTER)->style->Underlined());
        row.MakeIn(s.b);
        REQUIRE(Text(s.b) == row.text);
        qzClickRange* range = s.b.FindClickRange(row.rangeStart);
        REQUIRE(range);
        CHECK(range->start == row.rangeStart);
        CHECK(range->end == row.rangeEnd);
        s.Release(row.rangeStart);
        CHECK(clicks.count == 1);
        CHECK(clicks.start == row.rangeStart);
        CHECK(clicks.end == row.rangeEnd);
        // Nothing stays underlined, and the text around the range kept its style.
        qzStyle* plain = s.b.FirstSnip()->style;
        for (int p = 0; p < s.b.GetLength(); p++) {
            CAPTURE(p);
            CHECK(s.b.SnipAt(p, qzSNIP_AFTER)->style == plain);
        }
        CHECK(Text(s.b) == row.text);
        CHECK_FALSE(s.b.TemporarySelectionShown());
        // The buffer was not modified when pressed, but is now: taking the highlight off must not
        // say otherwise.
        CHECK(s.b.IsModified());
        // The edit itself undoes as it was made.
        s.b.Undo();
        CHECK(Text(s.b) == original);
        CHECK(ModelFault(s.b) == "");
    }
}

TEST_CASE("text inserted or deleted before a pressed click range: its highlight is drawn where the range is now")
{
    MediaRun run;
    PressedEdit rows[] = {
        {"abc", 0, 0, "abcsee the link here", 11, 15},
        {nullptr, 0, 4, "the link here", 4, 8},
        {nullptr, 6, 10, "see thnk here", 6, 8},  // over its start
        {"abc", 10, 10, "see the liabcnk here", 8, 15},
        {"abc\n", 4, 4, "see abc\nthe link here", 12, 16},  // a line more above it
    };
    Delta underline(Delta::DeltaSetUnderline, 1);
    for (const PressedEdit& row : rows) {
        CAPTURE(row.text);
        Shown s("see the link here");
        Clicks clicks;
        s.b.AddClickRange(8, 12, Clicked, &clicks, &underline);
        s.Press(9);
        row.MakeIn(s.b);
        REQUIRE(Text(s.b) == row.text);
        // The same text with the range pressed where it is now looks the same.
        Shown pressed(row.text);
        pressed.b.AddClickRange(row.rangeStart, row.rangeEnd, Clicked, &clicks, &underline);
        pressed.Press(row.rangeStart);
        REQUIRE(pressed.b.TemporarySelectionShown());
        CHECK(s.Painted().rgb == pressed.Painted().rgb);
        // Released there, both run with the same positions and show the same again.
        s.Release(row.rangeStart);
        pressed.Release(row.rangeStart);
        CHECK(clicks.count == 2);
        CHECK(Range(clicks.start, clicks.end) == Range(row.rangeStart, row.rangeEnd));
        pressed.b.SetSelection(s.b.SelectionStart(), s.b.SelectionEnd());
        CHECK(s.Painted().rgb == pressed.Painted().rgb);
    }
}

namespace {

struct TestSnipClass : qzSnipClass {
    qzSnip* Read(qzMediaReader&) override { return nullptr; }
};

// A snip that takes events, noting where it was told it is.
struct EventSnip : qzSnip {
    struct Seen {
        float x, y, editorX, editorY;
        int type;
    };
    std::vector<Seen> mouse, keys;
    explicit EventSnip(qzSnipClass* c)
    {
        flags = qzSNIP_HANDLES_EVENTS;
        snipClass = c;
    }
    void GetExtent(qzDC*, float, float, float* w, float* h, float* d, float* s, float*, float*) override
    {
        if (w)
            *w = 40;
        if (h)
            *h = 20;
        if (d)
            *d = 0;
        if (s)
            *s = 0;
    }
    void OnMouse(qzDC*, float x, float y, float ex, float ey, qzMouseEvent* event) override
    {
        mouse.push_back({x, y, ex, ey, event->GetEventType()});
    }
    void OnKey(qzDC*, float x, float y, float ex, float ey, qzKeyEvent* event) override
    {
        keys.push_back({x, y, ex, ey, (int)event->KeyCode()});
    }
};

}  // namespace

TEST_CASE("a press on a snip that takes events gives it the caret, its events and its keys")
{
    MediaRun run;
    TestSnipClass snipClass;
    Shown s("ab\ncd");
    EventSnip* snip = new EventSnip(&snipClass);
    REQUIRE(s.b.InsertSnip(snip, 4));
    s.b.CheckLayout(TRUE);
    float sx = 0, sy = 0;
    REQUIRE(s.b.LocateSnip(snip, &sx, &sy));
    // The view scrolled: the snip is drawn at its buffer place less the view's origin.
    s.host.viewX = 2;
    s.host.viewY = 3;
    s.MouseAt(qzEVENT_TYPE_LEFT_DOWN, sx + 10 - 2, sy + 5 - 3, TRUE);
    CHECK(s.b.GetCaretSnip() == snip);
    REQUIRE(snip->mouse.size() == 1);
    CHECK(snip->mouse[0].x == sx - 2);
    CHECK(snip->mouse[0].y == sy - 3);
    CHECK(snip->mouse[0].editorX == sx);
    CHECK(snip->mouse[0].editorY == sy);
    // Everything goes to it while it holds the caret, keys too.
    s.MouseAt(qzEVENT_TYPE_LEFT_UP, 200, 100);
    s.Key('q');
    CHECK(snip->mouse.size() == 2);
    REQUIRE(snip->keys.size() == 1);
    CHECK(snip->keys[0].type == 'q');
    CHECK(Text(s.b).find('q') == std::string::npos);
    // A press on the text takes the caret back.
    s.Press(1);
    CHECK(s.b.GetCaretSnip() == nullptr);
    CHECK(s.Selection() == Range(1, 1));
    s.Release(1);
    s.Key('q');
    CHECK(snip->keys.size() == 1);
    CHECK(Text(s.b).substr(0, 3) == "aqb");
}

namespace {

// Every match by a plain scan of the string, in the search's order and answers.
std::vector<int> Expected(const std::string& text, std::string pattern, int direction, int start, int end,
                          bool matchEnd, bool caseSensitive)
{
    std::string hay = text;
    auto fold = [](std::string& t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z')
                c = (char)(c + 32);
    };
    if (!caseSensitive) {
        fold(hay);
        fold(pattern);
    }
    int m = (int)pattern.size();
    std::vector<int> out;
    if (direction > 0) {
        for (int p = start; p + m <= end;) {
            if (hay.compare((size_t)p, (size_t)m, pattern) == 0) {
                out.push_back(matchEnd ? p : p + m - 1);
                p += m;
            } else
                p++;
        }
    } else {
        for (int q = start; q - m >= end;) {
            if (hay.compare((size_t)(q - m), (size_t)m, pattern) == 0) {
                out.push_back(matchEnd ? q : q - m);
                q -= m;
            } else
                q--;
        }
    }
    return out;
}

}  // namespace

TEST_CASE("searching forward and backward, with and without case, answering either end of a match")
{
    MediaRun run;
    Shown s("xx AB ab\nba");
    struct Row {
        const char* text;
        int direction, start, end;
        Bool matchEnd, caseSensitive;
        int want;
    } rows[] = {
        {"AB", 1, 0, -1, TRUE, FALSE, 3},
        {"AB", 1, 0, -1, FALSE, FALSE, 4},
        {"ab", 1, 0, -1, TRUE, TRUE, 6},
        {"AB", 1, 4, -1, TRUE, FALSE, 6},
        {"AB", 1, 4, 7, TRUE, FALSE, -1},
        {"ab", -1, 11, -1, TRUE, TRUE, 8},
        {"ab", -1, 11, -1, FALSE, TRUE, 6},
        {"AB", -1, 6, -1, FALSE, FALSE, 3},
        {"b\nb", 1, 0, -1, TRUE, TRUE, 7},
        {"AB", 0, 0, -1, TRUE, TRUE, 3},
        {"AB", 5, 0, -1, TRUE, TRUE, 3},
        {"AB", -9, 5, -1, TRUE, TRUE, 5},
        {"ab", 1, 8, 2, TRUE, TRUE, -1},
        {"ab", -1, 2, 8, TRUE, TRUE, -1},
        {"", 1, 0, -1, TRUE, TRUE, -1},
        {"abc", 1, 0, -1, TRUE, FALSE, -1},
        {"ab", 1, 20, -1, TRUE, TRUE, -1},
    };
    for (const Row& row : rows) {
        CAPTURE(row.text);
        CAPTURE(row.direction);
        CAPTURE(row.start);
        CAPTURE(row.end);
        CHECK(s.b.Search(row.text, row.direction, row.start, row.end, row.matchEnd, row.caseSensitive) == row.want);
    }
    // A missing start is the selection's start.
    s.b.SetSelection(5);
    CHECK(s.b.Search("ab") == 6);
    CHECK(s.b.Search("ab", -1, -1, -1, TRUE, FALSE) == 5);
    CHECK(s.b.Search(nullptr) == -1);
    int n = -1;
    CHECK(s.b.SearchAll("zz", &n) == nullptr);
    CHECK(n == 0);
}

TEST_CASE("searches agree with a plain scan over many runs, lines and long stretches")
{
    MediaRun run;
    std::mt19937 random(45);
    const char letters[] = "aAbB \n";
    for (int round = 0; round < 6; round++) {
        std::string text;
        int size = round < 3 ? 60 : 700;
        for (int i = 0; i < size; i++)
            text += letters[random() % (round % 2 ? 6 : 2)];
        Shown s(text.c_str());
        // Runs of other styles cut the text into snips at random places.
        Delta bold(Delta::DeltaMakeBold);
        for (int k = 0; k < 20; k++) {
            int a = (int)(random() % text.size());
            s.b.ApplyStyle(&bold, a, a + 1 + (int)(random() % 9));
        }
        REQUIRE(Text(s.b) == text);
        const char* patterns[] = {"a", "aa", "aab", "aAa", "ab\nb", "aaaaaa", "b a"};
        for (const char* pattern : patterns) {
            for (int direction : {1, -1}) {
                for (Bool caseSensitive : {TRUE, FALSE}) {
                    int start = direction > 0 ? (int)(random() % 20) : (int)text.size() - (int)(random() % 20);
                    int end = direction > 0 ? (int)text.size() - (int)(random() % 20) : (int)(random() % 20);
                    std::string p = pattern;
                    CAPTURE(p);
                    CAPTURE(direction);
                    CAPTURE(caseSensitive);
                    std::vector<int> want = Expected(text, pattern, direction, start, end, true, caseSensitive);
                    int n = 0;
                    int* all = s.b.SearchAll(pattern, &n, direction, start, end, TRUE, caseSensitive);
                    CHECK(std::vector<int>(all, all + n) == want);
                    delete[] all;
                    std::vector<int> lastChar =
                        Expected(text, pattern, direction, start, end, false, caseSensitive);
                    CHECK(s.b.Search(pattern, direction, start, end, FALSE, caseSensitive) ==
                          (lastChar.empty() ? -1 : lastChar[0]));
                }
            }
        }
    }
}
