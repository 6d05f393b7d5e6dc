// Text buffers for the tests: a host over a memory bitmap with a fixed visible size that logs
// what the buffer asks of it, the buffer's snips and lines as strings, and a check of every rule
// that ties the snips, the lines and the positions together.
#ifndef MORVA_TESTS_TEXTWIDGETS_MEDIA_TEXT_FIXTURE_H
#define MORVA_TESTS_TEXTWIDGETS_MEDIA_TEXT_FIXTURE_H

#include "media_fixture.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"

#include <string>
#include <vector>

namespace mediatest {

// A canvas-like host: a memory bitmap of the visible size, the view at (viewX, viewY).
struct TextHost : qzBufferHost {
    int viewWidth, viewHeight;
    qzBitmap bitmap;
    qzMemoryDC dc;
    float viewX = 0, viewY = 0;
    struct Box {
        float x, y, w, h;
    };
    std::vector<Box> scrolls, invalidated;
    int resized = 0, focusTaken = 0;

    // The transparent pen lets the fill cover the bitmap in plain white without an outline. The
    // black pen is selected only afterwards, for whatever the buffer draws next.
    explicit TextHost(int width = 300, int height = 200) : viewWidth(width), viewHeight(height), bitmap(width, height)
    {
        standalone = 1;
        dc.SelectObject(&bitmap);
        dc.SetBrush(StockWhiteBrush);
        dc.SetPen(StockTransparentPen);
        dc.DrawRectangle(0, 0, (float)width, (float)height);
        dc.SetPen(StockBlackPen);
    }
    // Takes the bitmap out of the dc while both still exist; the members are destroyed only after
    // this body has run, dc first and then bitmap.
    ~TextHost() override { dc.SelectObject(nullptr); }

    // Hands out the view's origin negated, so a view at (2, 3) gives (-2, -3). CanvasHost
    // overrides this and hands it out with the sign unchanged.
    qzDC* GetBufferDC(float* x, float* y) override
    {
        *x = -viewX;
        *y = -viewY;
        return &dc;
    }
    void GetVisibleArea(float* x, float* y, float* w, float* h, Bool) override
    {
        *x = viewX;
        *y = viewY;
        *w = (float)viewWidth;
        *h = (float)viewHeight;
    }
    // Scrolls so that the box is in view, as a canvas would.
    int ScrollIntoView(float x, float y, float w, float h, Bool, int) override
    {
        // Logged before any test, so a request for a box already in view is recorded too.
        scrolls.push_back({x, y, w, h});
        float oldX = viewX, oldY = viewY;
        // Each axis moves by the least that shows the box. With the view 200 high at 0, a box at y
        // 190 of height 20 ends at 210, so viewY becomes 10.
        if (y < viewY)
            viewY = y;
        else if (y + h > viewY + viewHeight)
            viewY = y + h - viewHeight;
        if (x < viewX)
            viewX = x;
        else if (x + w > viewX + viewWidth)
            viewX = x + w - viewWidth;
        return oldX != viewX || oldY != viewY;
    }
    void TakeFocus() override { focusTaken++; }
    void ContentResized(Bool) override { resized++; }
    void InvalidateArea(float x, float y, float w, float h) override { invalidated.push_back({x, y, w, h}); }
    void SetPointer(qzCursor* cursor) override { pointers.push_back(cursor); }
    std::vector<qzCursor*> pointers;
};

// A buffer with the protected model steps open to the tests.
struct TextBuffer : qzMediaTextBuffer {
    using qzMediaTextBuffer::MakeBoundaries;
    using qzMediaTextBuffer::MergeAt;
    using qzMediaTextBuffer::qzMediaTextBuffer;
    Bool IsModifiedNow() const { return modified; }
    int SelectionStartNow() const { return selStart; }
};

inline std::string SnipText(qzSnip* s)
{
    // The array belongs to the caller, hence the delete[]; a null result reads as an empty string.
    char* text = s->GetText(0, s->count, TRUE);
    std::string t = text ? text : "";
    delete[] text;
    return t;
}

// "ab|\n|cd": each snip's text, with '|' between snips.
inline std::string Snips(qzMediaTextBuffer& b)
{
    std::string out;
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext()) {
        // The bar goes before each snip but the first, so a snip without text still shows, as two
        // bars in a row.
        if (s != b.FirstSnip())
            out += '|';
        out += SnipText(s);
    }
    return out;
}

inline std::string Text(qzMediaTextBuffer& b)
{
    char* text = b.ExtractText(-1, -1, TRUE, FALSE);
    std::string t = text;
    delete[] text;
    return t;
}

// The first rule the buffer breaks, or an empty string.
inline std::string ModelFault(qzMediaTextBuffer& b)
{
    // Three passes: the snip chain, the lines over it, then the selection. The order matters,
    // because the line checks rely on a chain already proved whole and not empty.
    int snips = 0, total = 0;
    qzSnip* previous = nullptr;
    for (qzSnip* s = b.FirstSnip(); s; previous = s, s = s->GetNext()) {
        snips++;
        total += s->count;
        if (s->GetPrevious() != previous)
            return "snip back link";
        if (s->GetHost() != b.GetSnipHost() || !s->IsOwned())
            return "snip host";
        if (!s->line)
            return "snip without a line";
    }
    // After the loop, previous is the last snip reached by the forward links.
    if (previous != b.LastSnip())
        return "last snip";
    if (snips != b.CountSnips() || snips == 0)
        return "snip count";
    if (total != b.GetLength())
        return "length";
    int lines = 0, position = 0;
    // The snip the next line has to start at; it is null once a line has taken the last snip.
    qzSnip* expected = b.FirstSnip();
    qzLineRecord* prevLine = nullptr;
    for (qzLineRecord* line = b.FirstLine(); line; prevLine = line, line = line->next) {
        if (line->previous != prevLine)
            return "line back link";
        if (line->firstSnip != expected)
            return "line " + std::to_string(lines) + " does not start after the line before";
        if (line->Number() != lines || line->StartPosition() != position)
            return "line number or start";
        int n = 0;
        for (qzSnip* s = line->firstSnip;; s = s->GetNext()) {
            if (!s)
                return "line runs past the last snip";
            if ((qzLineRecord*)s->line != line)
                return "snip points at another line";
            n += s->count;
            // Leaving before the flag test allows a newline on the line's last snip only.
            if (s == line->lastSnip)
                break;
            if ((s->flags & qzSNIP_NEWLINE))
                return "line end inside a line";
        }
        // Only the last line may lack a newline at its end.
        if (line->next && !(line->lastSnip->flags & qzSNIP_NEWLINE))
            return "line ends without a line end";
        if (n != line->length)
            return "line length";
        position += n;
        lines++;
        expected = line->lastSnip->GetNext();
    }
    if (expected)
        return "snips after the last line";
    if (prevLine != b.LastLine() || lines != b.CountLines())
        return "line count or last line";
    // The extra line after a final newline has no record in the list: with no snip left to start
    // at, one would have failed the walk above.
    if (b.HasExtraLine() != ((b.LastSnip()->flags & qzSNIP_NEWLINE) != 0))
        return "extra line";
    int s0 = 0, s1 = 0;
    b.GetSelection(&s0, &s1);
    // Equal ends are valid: that is a bare caret, which may also stand at the very end of the
    // text.
    if (s0 < 0 || s0 > s1 || s1 > b.GetLength())
        return "selection";
    return "";
}

}  // namespace mediatest

#endif
