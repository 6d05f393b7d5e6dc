// The media canvas: its scroll bars and margins over a text buffer, hidden bars, several canvases
// on one buffer, who deletes the buffer, the buffers it refuses, resizing, and a canvas on the
// screen that is clicked and typed into.
#include "media_text_fixture.h"

#include "foundation/qzEvent.h"
#include "support/paper.h"
#include "textwidgets/media/qzMediaCanvas.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzKeyCodes.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace mediatest;
using morvatest::Extent;
using morvatest::ExtentOfNot;
using morvatest::Paper;
using morvatest::Pump;

namespace {

const unsigned kWhite = 0xFFFFFF;

// A buffer that counts its paints and tells when it is deleted.
struct WatchedBuffer : TextBuffer {
    int paints = 0;
    std::vector<qzBufferHost*> paintedFor;
    bool* deleted = nullptr;
    ~WatchedBuffer() override
    {
        if (deleted)
            *deleted = true;
    }
    void PaintArea(float left, float top, float width, float height, Bool showCaret) override
    {
        paints++;
        paintedFor.push_back(host);
        TextBuffer::PaintArea(left, top, width, height, showCaret);
    }
};

// A canvas that draws on paper instead of its window.
class PaperCanvas : public qzMediaCanvas
{
public:
    PaperCanvas(qzWindow* parent, long style = 0, int width = 300, int height = 200, int stepsPerPage = 100)
        : qzMediaCanvas(parent, 0, 0, width, height, "canvas", style, stepsPerPage, nullptr), paper(400, 300)
    {
    }
    qzCanvasDC* GetDC() override { return &paper.dc; }
    Extent Drawn() { return ExtentOfNot(paper.Read(), kWhite); }
    void Wipe() { paper.dc.Clear(); }

    Paper paper;
};

// The library, the media editor and a hidden frame to hold canvases.
struct CanvasRun : MediaRun {
    qzFrame* frame = nullptr;
    long now = 1000;
    CanvasRun() { frame = new qzFrame(nullptr, "media canvas", 20, 20, 460, 380); }
    ~CanvasRun() { delete frame; }

    PaperCanvas* Canvas(long style = 0, int width = 300, int height = 200, int stepsPerPage = 100)
    {
        PaperCanvas* c = new PaperCanvas(frame, style, width, height, stepsPerPage);
        // The frame fits a lone child to its client area: the size asked for stands.
        c->SetSize(0, 0, width, height, 0);
        return c;
    }
    void Key(qzMediaCanvas* c, long code)
    {
        qzKeyEvent e(qzEVENT_TYPE_CHAR);
        e.keyCode = code;
        e.timeStamp = now += 50;
        c->OnChar(&e);
    }
};

std::string Lines(int n, const char* word = "line")
{
    std::string text;
    for (int i = 0; i < n; i++)
        text += std::string(i ? "\n" : "") + word + " " + std::to_string(i);
    return text;
}

TextBuffer* NewBuffer(const std::string& text)
{
    TextBuffer* b = new TextBuffer;
    b->InsertText(text.c_str(), 0);
    b->SetSelection(0);
    return b;
}

// A line wider than any view, then 40 short ones.
const std::string kWide(300, 'w');
TextBuffer* WideBuffer() { return NewBuffer(kWide + "\n" + Lines(40)); }

std::pair<int, int> Counts(qzMediaCanvas* c)
{
    int h = -1, v = -1;
    c->GetScrollCounts(&h, &v);
    return {h, v};
}

std::pair<int, int> Steps(qzMediaCanvas* c)
{
    int h = -1, v = -1;
    c->GetScrollSteps(&h, &v);
    return {h, v};
}

long NativeStyle(qzWindow* w) { return GetWindowLongA(w->GetHWND(), GWL_STYLE); }

}  // namespace

TEST_CASE("a buffer smaller than the view has no scroll range and is drawn 5 pixels inside the window")
{
    CanvasRun run;
    PaperCanvas* c = run.Canvas();
    c->SetBuffer(NewBuffer("Hello"));
    CHECK(Counts(c) == std::make_pair(0, 0));
    CHECK(c->GetScrollRange(qzHORIZONTAL) == 0);
    CHECK(c->GetScrollRange(qzVERTICAL) == 0);
    CHECK((NativeStyle(c) & (WS_HSCROLL | WS_VSCROLL)) == 0);
    int cw = 0, ch = 0;
    c->GetClientSize(&cw, &ch);
    float x = 0, y = 0, w = 0, h = 0;
    CHECK(c->GetBufferDC(&x, &y) == &c->paper.dc);
    CHECK(x == -5);
    CHECK(y == -5);
    c->GetVisibleArea(&x, &y, &w, &h, FALSE);
    CHECK(x == 0);
    CHECK(y == 0);
    CHECK(w == cw - 10);
    CHECK(h == ch - 10);
    c->GetVisibleArea(&x, &y, &w, &h, TRUE);
    CHECK(x == -5);
    CHECK(w == cw);

    // The same text drawn with the buffer's origin at the bitmap's corner, against the canvas.
    TextHost host(300, 200);
    TextBuffer plain;
    plain.SetHost(&host);
    plain.InsertText("Hello", 0);
    plain.PaintArea(0, 0, 300, 200, FALSE);
    host.dc.SelectObject(nullptr);
    Extent atCorner = ExtentOfNot(morvatest::ReadBitmap(host.bitmap.GetHBITMAP()), kWhite);
    host.dc.SelectObject(&host.bitmap);
    plain.SetHost(nullptr);
    c->Wipe();
    c->Repaint();
    Extent inCanvas = c->Drawn();
    REQUIRE(atCorner.x1 >= 0);
    CHECK(inCanvas.x1 == atCorner.x1 + 5);
    CHECK(inCanvas.y1 == atCorner.y1 + 5);
    CHECK(inCanvas.x2 == atCorner.x2 + 5);
    CHECK(inCanvas.y2 == atCorner.y2 + 5);

    // A client area of 10 pixels or less has nothing inside its margins.
    c->SetSize(0, 0, 12, 12, 0);
    c->GetVisibleArea(&x, &y, &w, &h, FALSE);
    CHECK(w == 0);
    CHECK(h == 0);
    c->Wipe();
    c->Repaint();
    CHECK(c->Drawn().x1 == -1);
}

TEST_CASE("vertical steps are the buffer's scroll steps: the count, the page and the drawing follow them")
{
    CanvasRun run;
    PaperCanvas* c = run.Canvas();
    TextBuffer* b = NewBuffer(Lines(100));
    c->SetBuffer(b);
    float vx = 0, vy = 0, vw = 0, vh = 0, totalW = 0, totalH = 0;
    c->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    b->GetTotalSize(&totalW, &totalH);
    REQUIRE(totalH > vh);
    int count = b->ScrollStepAtY((float)(int)(totalH - vh)) + 1;
    CHECK(Counts(c) == std::make_pair(0, count));
    int hPage = 0, vPage = 0;
    c->GetScrollPages(&hPage, &vPage);
    CHECK(hPage == 1);
    CHECK(vPage == std::max(1, (int)((b->CountScrollSteps() - 1) * vh / totalH) - 1));
    CHECK(vPage > 1);
    CHECK((NativeStyle(c) & WS_VSCROLL) != 0);
    CHECK((NativeStyle(c) & WS_HSCROLL) == 0);
    // The bar's thumb runs over the count.
    CHECK(c->GetScrollRange(qzVERTICAL) == count + vPage - 1);

    c->Scroll(-1, 10);
    CHECK(Steps(c) == std::make_pair(0, 10));
    float x = 0, y = 0;
    c->GetBufferDC(&x, &y);
    CHECK(y == b->ScrollStepY(10) - 5);
    // Past the count is the count.
    c->ScrollToSteps(-1, count + 50, FALSE);
    CHECK(Steps(c).second == count);

    // Moving the caret to the start scrolls back up; to the end, down until the last line shows.
    b->SetSelection(0);
    CHECK(Steps(c).second == 0);
    b->SetSelection(b->GetLength());
    c->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    float top = 0, bottom = 0;
    b->LocatePosition(b->GetLength(), nullptr, &top, TRUE);
    b->LocatePosition(b->GetLength(), nullptr, &bottom, FALSE);
    CHECK(top >= vy);
    CHECK(bottom <= vy + vh);
    CHECK(Steps(c).second > 0);
}

TEST_CASE("a hidden horizontal bar keeps its range and position in its record, and the view still scrolls sideways")
{
    CanvasRun run;
    PaperCanvas* c = run.Canvas(qzMCANVAS_HIDE_H_SCROLL);
    TextBuffer* b = WideBuffer();
    c->SetBuffer(b);
    qzHiddenScrollbar* record = c->GetHiddenScrollbar(qzHORIZONTAL);
    REQUIRE(record);
    CHECK(record->horizontal);
    CHECK(c->GetHiddenScrollbar(qzVERTICAL) == nullptr);
    float vx = 0, vy = 0, vw = 0, vh = 0, totalW = 0, totalH = 0;
    c->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    b->GetTotalSize(&totalW, &totalH);
    int step = (int)(vw / 100);
    if (step == 0)
        step = 2;
    CHECK(c->GetHStepPixels() == step);
    int overflow = ((int)(totalW - vw) + step - 1) / step * step;
    CHECK(record->range == overflow / step);
    CHECK(record->page == 100);
    CHECK(Counts(c).first == record->range);
    // No horizontal bar on the window; the vertical one is there.
    CHECK((NativeStyle(c) & WS_HSCROLL) == 0);
    CHECK(c->GetScrollRange(qzHORIZONTAL) == 0);
    CHECK((NativeStyle(c) & WS_VSCROLL) != 0);

    // The caret at the end of the wide line scrolls the view right.
    b->SetSelection((int)kWide.size());
    CHECK(record->position > 0);
    CHECK(Steps(c).first == record->position);
    float x = 0, y = 0;
    c->GetBufferDC(&x, &y);
    CHECK(x == (float)(step * record->position - 5));
    float caretX = 0;
    b->LocatePosition((int)kWide.size(), &caretX, nullptr);
    c->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    CHECK(caretX >= vx);
    CHECK(caretX <= vx + vw);
    // And the start of the line scrolls it back.
    b->SetSelection(0);
    CHECK(record->position == 0);

    // The record clamps what it is given.
    qzHiddenScrollbar bar(FALSE);
    bar.Set(10, 0, 20);
    CHECK(bar.range == 10);
    CHECK(bar.page == 1);
    CHECK(bar.position == 10);
    bar.Set(-1, 4, -1);
    CHECK(bar.range == 10);
    CHECK(bar.page == 4);
    bar.MoveTo(-3);
    CHECK(bar.position == 0);
}

TEST_CASE("steps per page below one are taken as one: a step is then the view's width")
{
    CanvasRun run;
    for (int steps : {0, -5}) {
        CAPTURE(steps);
        PaperCanvas* c = run.Canvas(qzMCANVAS_HIDE_H_SCROLL, 300, 200, steps);
        TextBuffer* b = WideBuffer();
        c->SetBuffer(b);
        qzHiddenScrollbar* record = c->GetHiddenScrollbar(qzHORIZONTAL);
        REQUIRE(record);
        float vx = 0, vy = 0, vw = 0, vh = 0, totalW = 0, totalH = 0;
        c->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
        b->GetTotalSize(&totalW, &totalH);
        CHECK(c->GetHStepPixels() == (int)vw);
        CHECK(record->page == 1);
        CHECK(record->range == ((int)(totalW - vw) + (int)vw - 1) / (int)vw);
        b->SetSelection((int)kWide.size());
        CHECK(record->position == record->range);
        c->SetBuffer(nullptr);
        delete b;
        delete c;
    }
}

TEST_CASE("a direction that does not scroll gets no range and is never scrolled")
{
    CanvasRun run;
    PaperCanvas* c = run.Canvas(qzMCANVAS_NO_H_SCROLL);
    TextBuffer* b = WideBuffer();
    c->SetBuffer(b);
    CHECK(Counts(c).first == 0);
    CHECK(Counts(c).second > 0);
    b->SetSelection((int)kWide.size());
    CHECK(Steps(c).first == 0);
    b->SetSelection(b->GetLength());
    CHECK(Steps(c).second > 0);

    // Neither direction: nothing scrolls and nothing has a range.
    PaperCanvas* fixed = run.Canvas(qzMCANVAS_NO_H_SCROLL | qzMCANVAS_NO_V_SCROLL);
    TextBuffer* other = NewBuffer(Lines(100));
    fixed->SetBuffer(other);
    CHECK(Counts(fixed) == std::make_pair(0, 0));
    CHECK(fixed->ScrollIntoView(0, 1000, 10, 10, TRUE, 0) == 0);
    other->SetSelection(other->GetLength());
    CHECK(Steps(fixed) == std::make_pair(0, 0));
}

TEST_CASE("ScrollIntoView: a box above or below the view is brought in; a box taller than the view shows the end its bias names")
{
    CanvasRun run;
    PaperCanvas* c = run.Canvas();
    TextBuffer* b = NewBuffer(Lines(200));
    c->SetBuffer(b);
    float vx = 0, vy = 0, vw = 0, vh = 0;
    c->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
    float line = b->LineY(1) - b->LineY(0);
    REQUIRE(line > 0);
    const float deep = b->LineY(100);
    struct Case {
        std::string what;
        int start;  // the vertical step before
        float y, h;
        int bias;
        int expected;  // the vertical step after
    };
    const int at100 = b->ScrollStepAtY(deep);
    const float top100 = b->ScrollStepY(at100);
    const Case cases[] = {
        {"a line in view stays", 0, line * 2, line, 0, 0},
        {"a line below: scrolled until its bottom shows", 0, deep, line, 0,
         b->ScrollStepAtY(deep + line - vh) + 1},
        {"a line above: scrolled to its top", at100, b->LineY(3), line, 0, b->ScrollStepAtY(b->LineY(3))},
        {"a tall box starting above, no bias: its start", at100, b->LineY(50), vh * 3, 0,
         b->ScrollStepAtY(b->LineY(50))},
        {"a tall box over the whole view, no bias: stays", at100, top100 - vh, vh * 3, 0, at100},
        {"a tall box over the whole view, bias to its start: its start", at100, top100 - vh, vh * 3, -1,
         b->ScrollStepAtY(top100 - vh)},
        {"a tall box over the whole view, bias to its end: its end", at100, top100 - vh, vh * 3, 1,
         b->ScrollStepAtY(top100 + vh) + 1},
        {"a tall box starting in view, no bias: stays", 0, b->LineY(5), vh * 2, 0, 0},
        {"a tall box starting in view, bias to its end: scrolled until its end shows", 0, b->LineY(5), vh * 2, 1,
         b->ScrollStepAtY(b->LineY(5) + vh * 2 - vh) + 1},
    };
    for (const Case& k : cases) {
        CAPTURE(k.what);
        c->ScrollToSteps(0, k.start, FALSE);
        REQUIRE(Steps(c).second == k.start);
        int scrolled = c->ScrollIntoView(0, k.y, 10, k.h, FALSE, k.bias);
        CHECK(Steps(c).second == k.expected);
        CHECK(scrolled == (k.expected != k.start));
    }
}

TEST_CASE("one buffer in two canvases: both hosts are shared, a caret move redraws the selection in both, and the text shows in both")
{
    CanvasRun run;
    PaperCanvas* a = run.Canvas();
    WatchedBuffer* b = new WatchedBuffer;
    b->InsertText("abcdef", 0);
    b->SetSelection(0);
    a->SetBuffer(b);
    CHECK(a->GetHost()->standalone == 1);
    CHECK(b->GetHost() == a->GetHost());
    a->SetFocused(TRUE);
    CHECK(b->OwnsCaret());
    // Alone and focused: the caret line alone moves, nothing is painted again.
    b->paints = 0;
    run.Key(a, QZK_RIGHT);
    CHECK(b->SelectionStart() == 1);
    CHECK(b->paints == 0);

    PaperCanvas* second = run.Canvas();
    second->SetBuffer(b);
    CHECK(second->GetBuffer() == b);
    CHECK(a->GetHost()->standalone == -1);
    CHECK(second->GetHost()->standalone == -1);
    CHECK(a->GetHost()->nextHost == second->GetHost());
    CHECK(second->GetHost()->prevHost == a->GetHost());
    // The first canvas's host stays the buffer's.
    CHECK(b->GetHost() == a->GetHost());
    b->paintedFor.clear();
    run.Key(a, QZK_RIGHT);
    CHECK(b->SelectionStart() == 2);
    auto paintedIn = [&](qzMediaCanvas* c) {
        return std::count(b->paintedFor.begin(), b->paintedFor.end(), (qzBufferHost*)c->GetHost());
    };
    CHECK(paintedIn(a) >= 1);
    CHECK(paintedIn(second) == paintedIn(a));
    CHECK(b->paintedFor.size() == size_t(2 * paintedIn(a)));
    CHECK(b->GetHost() == a->GetHost());

    // Typing in one canvas shows in the other.
    second->Wipe();
    int before = b->paints;
    run.Key(a, 'X');
    CHECK(Text(*b) == "abXcdef");
    CHECK(b->paints > before);
    CHECK(second->Drawn().x1 >= 5);
    // An event in the second canvas goes to the buffer with the second host current, and back.
    run.Key(second, QZK_END);
    CHECK(b->SelectionStart() == 7);
    CHECK(b->GetHost() == a->GetHost());

    // Alone again once the second one lets go; showing the caret unfocused shares as well.
    second->SetBuffer(nullptr);
    CHECK(a->GetHost()->standalone == 1);
    CHECK(a->GetHost()->nextHost == nullptr);
    a->SetShowCaretUnfocused(TRUE);
    CHECK(a->GetHost()->standalone == -1);
    a->SetShowCaretUnfocused(FALSE);
    CHECK(a->GetHost()->standalone == 1);
}

TEST_CASE("deleting the only canvas of a buffer deletes it; deleting one of two leaves it to the other")
{
    CanvasRun run;
    struct Case {
        std::string what;
        bool deleteFirstFirst;
    };
    for (const Case& k : {Case{"the canvas whose host is current goes first", true},
                          Case{"the other canvas goes first", false}}) {
        CAPTURE(k.what);
        bool deleted = false;
        WatchedBuffer* b = new WatchedBuffer;
        b->deleted = &deleted;
        b->InsertText("shared", 0);
        PaperCanvas* first = run.Canvas();
        PaperCanvas* second = run.Canvas();
        first->SetBuffer(b);
        second->SetBuffer(b);
        PaperCanvas* gone = k.deleteFirstFirst ? first : second;
        PaperCanvas* kept = k.deleteFirstFirst ? second : first;
        qzCanvasBufferHost* keptHost = kept->GetHost();
        delete gone;
        CHECK_FALSE(deleted);
        CHECK(b->GetHost() == keptHost);
        CHECK(keptHost->standalone == 1);
        CHECK(keptHost->prevHost == nullptr);
        CHECK(keptHost->nextHost == nullptr);
        // The one left still draws the buffer.
        kept->Wipe();
        kept->Repaint();
        CHECK(kept->Drawn().x1 >= 5);
        delete kept;
        CHECK(deleted);
    }

    // A buffer let go of is its caller's again, without a host.
    bool deleted = false;
    WatchedBuffer* b = new WatchedBuffer;
    b->deleted = &deleted;
    PaperCanvas* c = run.Canvas();
    c->SetBuffer(b);
    c->SetBuffer(nullptr);
    CHECK(b->GetHost() == nullptr);
    delete c;
    CHECK_FALSE(deleted);
    delete b;
    CHECK(deleted);
}

TEST_CASE("a canvas refuses a buffer that sits in a box, and shows nothing")
{
    CanvasRun run;
    PaperCanvas* c = run.Canvas();
    TextBuffer* before = NewBuffer(Lines(100));
    c->SetBuffer(before);
    CHECK(Counts(c).second > 0);

    // The host of a buffer embedded in a snip is not standalone.
    TextHost box(100, 50);
    box.standalone = 0;
    TextBuffer boxed;
    boxed.SetHost(&box);
    boxed.InsertText("inside", 0);
    c->SetBuffer(&boxed);
    CHECK(c->GetBuffer() == nullptr);
    CHECK(boxed.GetHost() == &box);
    CHECK(box.standalone == 0);
    CHECK(Counts(c) == std::make_pair(0, 0));
    CHECK(c->Drawn().x1 == -1);
    // The buffer shown before is its caller's again.
    CHECK(before->GetHost() == nullptr);
    delete before;
    boxed.SetHost(nullptr);
}

TEST_CASE("resizing the window keeps the scroll positions that still fit")
{
    CanvasRun run;
    PaperCanvas* c = run.Canvas(0, 300, 200);
    TextBuffer* b = NewBuffer(Lines(60, "a longer line of text"));
    c->SetBuffer(b);
    c->Scroll(-1, 20);
    REQUIRE(Steps(c).second == 20);
    float totalW = 0, totalH = 0;
    b->GetTotalSize(&totalW, &totalH);
    struct Case {
        std::string what;
        int width, height;
    };
    const Case cases[] = {
        {"a little taller", 300, 260},
        {"shorter", 300, 120},
        {"narrower: the text gets a horizontal range", 100, 200},
        {"so tall that every line shows", 300, (int)totalH + 40},
        {"back to the start size", 300, 200},
    };
    int expected = 20;
    for (const Case& k : cases) {
        CAPTURE(k.what);
        c->SetSize(0, 0, k.width, k.height, 0);
        int count = Counts(c).second;
        expected = std::min(expected, count);
        CHECK(Steps(c).second == expected);
        float vx = 0, vy = 0, vw = 0, vh = 0;
        c->GetVisibleArea(&vx, &vy, &vw, &vh, FALSE);
        CHECK((count > 0) == (totalH > vh));
        CHECK((Counts(c).first > 0) == (totalW > vw));
    }
    // Once every line showed the position went to 0, and stays there.
    CHECK(expected == 0);
}

TEST_CASE("a canvas on the screen: a click takes the focus and places the caret, keys type, the bar scrolls")
{
    CanvasRun run;
    run.frame->SetSize(200, 150, 420, 320, 0);
    run.frame->Show(TRUE);
    qzMediaCanvas* c = new qzMediaCanvas(run.frame, 0, 0, 300, 200);
    TextBuffer* b = NewBuffer("abcdef\n" + Lines(80));
    c->SetBuffer(b);
    SetForegroundWindow(run.frame->GetHWND());
    Pump();
    HWND h = c->GetHWND();
    // Positions of the buffer to points of the window.
    auto pointOf = [&](int position) {
        float x = 0, top = 0, bottom = 0, ox = 0, oy = 0;
        b->LocatePosition(position, &x, &top, TRUE);
        b->LocatePosition(position, nullptr, &bottom, FALSE);
        c->GetBufferDC(&ox, &oy);
        return MAKELPARAM((int)(x + 1 - ox), (int)((top + bottom) / 2 - oy));
    };
    // Made-up message times far apart: no two presses make a double click.
    auto send = [&](UINT message, WPARAM keys, LPARAM at) {
        qzLastMessageTime = run.now += 1000;
        SendMessageA(h, message, keys, at);
    };

    // The first visible pixels of the text are 5 inside the window.
    HDC screen = GetDC(h);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 100; x++)
            CHECK(GetPixel(screen, x, y) == RGB(255, 255, 255));
    bool dark = false;
    for (int y = 5; y < 25 && !dark; y++)
        for (int x = 5; x < 40 && !dark; x++)
            dark = GetPixel(screen, x, y) != RGB(255, 255, 255);
    CHECK(dark);
    ReleaseDC(h, screen);

    send(WM_LBUTTONDOWN, MK_LBUTTON, pointOf(3));
    send(WM_LBUTTONUP, 0, pointOf(3));
    Pump();
    CHECK(GetFocus() == h);
    CHECK(c->IsFocused());
    CHECK(b->OwnsCaret());
    CHECK(b->SelectionStart() == 3);
    CHECK(b->SelectionEnd() == 3);
    send(WM_CHAR, 'X', 1);
    send(WM_CHAR, 'Y', 1);
    CHECK(Text(*b).substr(0, 9) == "abcXYdef\n");
    CHECK(b->SelectionStart() == 5);
    // Shift and a click extend the selection.
    send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, pointOf(1));
    send(WM_LBUTTONUP, MK_SHIFT, pointOf(1));
    CHECK(b->SelectionStart() == 1);
    CHECK(b->SelectionEnd() == 5);

    // The scroll bar's arrow moves the view one step; the same point is now another position.
    send(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    CHECK(Steps(c).second == 1);
    float ox = 0, oy = 0;
    c->GetBufferDC(&ox, &oy);
    CHECK(oy == b->ScrollStepY(1) - 5);
    LPARAM firstLine = MAKELPARAM(20, 12);
    send(WM_LBUTTONDOWN, MK_LBUTTON, firstLine);
    send(WM_LBUTTONUP, 0, firstLine);
    CHECK(b->LineOfPosition(b->SelectionStart()) == 1);

    // The focus leaving takes the caret from the buffer.
    SetFocus(run.frame->GetHWND());
    Pump();
    CHECK_FALSE(c->IsFocused());
    CHECK_FALSE(b->OwnsCaret());
}
