// The text buffer's drawing: what must be redrawn after a change, the lines drawn through one
// offscreen bitmap with the selection and the caret over them, the caret alone redrawn when that
// is enough, and printing page by page.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "controls/qzPrintSetup.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzPostScriptDC.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"

#include <algorithm>
#include <cmath>

// ---- Shared drawing objects ----

namespace {

// Set while printing and while drawing on PostScript: the page is not cleared first.
Bool noBackground = FALSE;
// File-wide rather than per buffer, so margins set through one buffer are used by every later
// Print. Print takes the vertical margin off both the top and the bottom of the page, while the
// horizontal one only shifts the text right.
float printMarginX = 36, printMarginY = 36;

qzPen* SolidPen() { return GlobalPenList->FindOrCreatePen("BLACK", 0, qzSOLID); }
qzPen* TransparentPen() { return GlobalPenList->FindOrCreatePen("BLACK", 0, qzTRANSPARENT); }
qzBrush* SolidBrush() { return GlobalBrushList->FindOrCreateBrush("BLACK", qzSOLID); }

}  // namespace

void qzMediaTextBuffer::GetPrintMargins(float* x, float* y)
{
    if (x)
        *x = printMarginX;
    if (y)
        *y = printMarginY;
}

// Each axis stands alone: a negative value leaves that margin as it was, and zero is accepted.
void qzMediaTextBuffer::SetPrintMargins(float x, float y)
{
    if (x >= 0)
        printMarginX = x;
    if (y >= 0)
        printMarginY = y;
}

// ---- Queuing redraws ----

void qzMediaTextBuffer::QueueRangeRedraw(int start, int end)
{
    // The queue holds one range, widened to cover each request: 10 to 20 joined with 5 to 12 gives
    // 5 to 20. An end of -1 means down to the bottom of the view, and once stored no later end may
    // replace it, since any real position would shrink the range.
    if (rangeUnset) {
        refreshStart = start;
        refreshEnd = end;
        rangeUnset = FALSE;
    } else {
        if (start < refreshStart)
            refreshStart = start;
        if (refreshEnd != -1 && (end == -1 || end > refreshEnd))
            refreshEnd = end;
    }
    RefreshTail();
}

void qzMediaTextBuffer::RefreshAfterChange()
{
    // Raised to at least 1 and never lowered, so a stronger mark already set survives.
    if (layoutInvalid < 1)
        layoutInvalid = 1;
    RefreshTail();
}

// Outside a batch the redraw happens now; inside one, an embedded buffer's host hears that the
// size may change, so that the buffer around it lays out again when its batch ends.
void qzMediaTextBuffer::RefreshTail()
{
    // Without this PaintArea could find the same area asked for again and copy the old picture.
    offscreenValid = FALSE;
    if (batchDepth == 0)
        RedrawPending();
    else if (host && host->standalone == 0)
        host->ContentResized(FALSE);
}

void qzMediaTextBuffer::AddRefreshBox(float x, float y, float width, float height)
{
    // The flag, not the coordinates, says whether a box is queued; the fields keep stale values
    // after a redraw. Later boxes are merged into one enclosing box: x 10 to 15 joined with x 30
    // to 40 gives 10 to 40, gap included.
    if (boxUnset) {
        boxLeft = x;
        boxTop = y;
        boxRight = x + width;
        boxBottom = y + height;
        boxUnset = FALSE;
    } else {
        boxLeft = std::min(boxLeft, x);
        boxTop = std::min(boxTop, y);
        boxRight = std::max(boxRight, x + width);
        boxBottom = std::max(boxBottom, y + height);
    }
    offscreenValid = FALSE;
}

void qzMediaTextBuffer::RefreshArea(float x, float y, float width, float height)
{
    // A negative width or height stands for the rest of the buffer from that corner, measured
    // against the total size at the time of the call.
    if (width < 0)
        width = totalWidth - x;
    if (height < 0)
        height = totalHeight - y;
    AddRefreshBox(x, y, width, height);
    if (batchDepth == 0)
        RedrawPending();
}

void qzMediaTextBuffer::SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height)
{
    // The caller's box is relative to the snip, so the snip's own place is added to get buffer
    // coordinates. If the snip can't be located, nothing is queued.
    float sx = 0, sy = 0;
    if (!LocateSnip(snip, &sx, &sy))
        return;
    AddRefreshBox(sx + x, sy + y, width, height);
    if (batchDepth == 0)
        RedrawPending();
}

void qzMediaTextBuffer::SnipResized(qzSnip* snip, Bool redrawNow)
{
    if (!snip || GetSnipPosition(snip) < 0)
        return;
    // Measured again, and with wrapping its line's breaks checked again.
    MarkLineChanged(LineOf(snip));
    // A level of its own holds the redraw back without ending the editing runs.
    if (!redrawNow)
        batchDepth++;
    // With the depth raised, RefreshTail skips RedrawPending, yet the layout is still marked stale
    // and an embedding buffer's host is still told of the resize.
    RefreshAfterChange();
    if (!redrawNow)
        batchDepth--;
}

void qzMediaTextBuffer::RefreshCaret()
{
    // Only a plain caret, shown directly in a standalone host with no batch open and no temporary
    // selection, can be changed by itself. Everything else goes through the queue.
    if (!host || host->standalone != 1 || batchDepth > 0 || selStart != selEnd || tempOn) {
        QueueRangeRedraw(selStart, selEnd);
        return;
    }
    // The caret is drawn with XOR, so a second drawing in the same place erases it. That is why
    // caretDrawn is tested before either call: an extra one would reverse the state.
    if (caretOwned) {
        if (!caretDrawn)
            DrawCaret();
    } else if (caretDrawn)
        ToggleCaret();
}

Bool qzMediaTextBuffer::RedrawWaits() const
{
    // ToggleCaret asks this before drawing, so that it does not XOR a caret onto a view that is
    // about to be repainted.
    return !rangeUnset || !boxUnset || refreshEverything || scrollPending >= 0 || snipScrollPending;
}

void qzMediaTextBuffer::RedrawPending()
{
    // While busy, or with no host, the queued range, box and scroll stay stored for a later call.
    if (busy || !host)
        return;
    float dx = 0, dy = 0;
    if (!host->GetBufferDC(&dx, &dy))
        return;
    CheckLayout(TRUE);
    if (scrollPending >= 0) {
        int start = scrollPending;
        // Taken out of the queue before the scroll, so a nested call made during it would not
        // start the same scroll again.
        scrollPending = -1;
        if (ScrollToRange(start, scrollPendingAtLineEnd, FALSE, scrollPendingEnd, scrollPendingBias))
            refreshEverything = TRUE;
    } else if (snipScrollPending) {
        snipScrollPending = FALSE;
        if (ScrollSnipIntoView(scrollSnip, scrollSnipX, scrollSnipY, scrollSnipW, scrollSnipH, FALSE,
                               scrollPendingBias))
            refreshEverything = TRUE;
    }
    float nx = 0, ny = 0;
    host->GetBufferDC(&nx, &ny);
    // The origin was read before the layout check and the scroll. If it differs now, the pixels on
    // screen belong to other buffer positions, and a partial redraw would leave them wrong.
    if (nx != dx || ny != dy)
        refreshEverything = TRUE;
    float vx = 0, vy = 0, vw = 0, vh = 0;
    host->GetVisibleArea(&vx, &vy, &vw, &vh, TRUE);
    float left = vx, top = vy, right = vx + vw, bottom = vy + vh;
    Bool draw = TRUE;
    // Nothing to narrow here: the area stays the whole visible view.
    if (refreshEverything) {
    } else if (rangeUnset && boxUnset)
        draw = FALSE;
    else if (rangeUnset) {
        left = std::max(left, boxLeft);
        top = std::max(top, boxTop);
        right = std::min(right, boxRight);
        bottom = std::min(bottom, boxBottom);
    } else {
        // Positions become rows, and a range redraw keeps the full width of the view. With a box
        // queued too, the two are joined vertically: rows 100 to 120 and a box from 50 to 80
        // redraw 50 to 120.
        float from = refreshStart < 0 ? vy : LineY(LineOfPosition(refreshStart, TRUE), TRUE);
        float to = refreshEnd < 0 ? vy + vh : LineY(LineOfPosition(refreshEnd, FALSE), FALSE);
        if (!boxUnset) {
            from = std::min(from, boxTop);
            to = std::max(to, boxBottom);
        }
        top = std::max(top, from);
        bottom = std::min(bottom, to);
    }
    // Emptied before InvalidateArea, so code run from that call no longer sees these requests as
    // pending.
    rangeUnset = boxUnset = TRUE;
    refreshEverything = FALSE;
    if (draw && right > left && bottom > top)
        host->InvalidateArea(left, top, right - left, bottom - top);
}

// ---- Drawing ----

void qzMediaTextBuffer::PaintArea(float left, float top, float width, float height, Bool showCaret)
{
    if (width <= 0 || height <= 0 || !host)
        return;
    float dx = 0, dy = 0;
    qzDC* dc = host->GetBufferDC(&dx, &dy);
    if (!dc)
        return;
    // PostScript output bypasses the bitmap, and the page is not cleared under the text.
    Bool postScript = dc->IsKindOf(QZ_CLASSINFO(qzPostScriptDC));
    if (!offscreenDC)
        offscreenDC = new qzMemoryDC;
    if (!postScript && GrowOffscreen(offscreen, offscreenDC, &offscreenWidth, &offscreenHeight, width, height))
        offscreenValid = FALSE;
    if (postScript || !offscreen || !offscreen->Ok() || !offscreenDC->Ok() || !offscreenWidth) {
        // The caret's remembered place is dropped before each drawing; DrawLines sets it again if
        // it draws one.
        caretX = -1;
        caretDrawn = FALSE;
        Bool saved = noBackground;
        if (postScript)
            noBackground = TRUE;
        DrawLines(dc, top, top + height, left, left + width, -dy, -dx, showCaret);
        noBackground = saved;
    } else {
        // Whole view pixels, so the copy lands where the text would have been drawn.
        float fx = (left - dx) - std::floor(left - dx), fy = (top - dy) - std::floor(top - dy);
        // For example, left 10.4 with dx 0.1 is 10.3 in the view; left moves to 10.1 and the width
        // grows by 0.3, so the copy starts at exactly 10 and the right edge stays put.
        left -= fx;
        top -= fy;
        width += fx;
        height += fy;
        // The bitmap is reused only for exactly the same area and caret setting, with nothing
        // changed since it was drawn.
        if (!(offscreenValid && lastLeft == left && lastTop == top && lastRight == left + width &&
              lastBottom == top + height && lastShowCaret == showCaret)) {
            caretX = -1;
            caretDrawn = FALSE;
            // Offsets of -top and -left put the area's corner at the bitmap's 0, 0, where the Blit
            // below reads from.
            DrawLines(offscreenDC, top, top + height, left, left + width, -top, -left, showCaret);
            lastLeft = left;
            lastTop = top;
            lastRight = left + width;
            lastBottom = top + height;
            lastShowCaret = showCaret;
            offscreenValid = TRUE;
        }
        dc->Blit(left - dx, top - dy, width, height, offscreenDC, 0, 0, qzCOPY);
    }
    if (changedSinceNotice) {
        // Cleared before the call, so a change made inside AfterChangeShown can raise it again for
        // the next paint.
        changedSinceNotice = FALSE;
        AfterChangeShown();
    }
}

namespace {

// The selection's part of one line, gathered while the line's snips are drawn.
struct Span {
    Bool on = FALSE;
    float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace

// The area is in buffer coordinates, and dx and dy are added to reach the device. Note the order:
// dy comes before dx, and top and bottom before left and right.
void qzMediaTextBuffer::DrawLines(qzDC* dc, float top, float bottom, float left, float right, float dy, float dx,
                                  Bool showCaret)
{
    if (busy || !dc)
        return;
    busy = TRUE;
    int rangeStart = tempOn ? tempStart : selStart;
    int rangeEnd = tempOn ? tempEnd : selEnd;
    Bool atLineEnd = tempOn ? tempAtLineEnd : caretAtLineEnd;
    // When a snip holds the caret, the buffer paints neither selection nor caret; that snip is
    // told to show its own through the last argument of Draw.
    Bool paintSelection = selectionVisible && showCaret && !caretSnip;
    Bool caret = rangeStart == rangeEnd;
    // A position at a line break could be shown on either of two lines; atLineEnd settles which,
    // so the caret is drawn once.
    int caretLine = paintSelection && caret ? LineOfPosition(rangeStart, atLineEnd) : -1;

    dc->SetBackgroundMode(qzSOLID);
    dc->BeginDrawing();
    if (!noBackground) {
        dc->SetLogicalFunction(qzCLEAR);
        dc->SetPen(TransparentPen());
        dc->DrawRectangle(left + dx, top + dy, right - left + 1, bottom - top + 1);
        dc->SetLogicalFunction(qzCOPY);
    }
    OnDrawHook(TRUE, dc, left, top, right, bottom, dx, dy, showCaret);

    qzStyle* previousStyle = nullptr;
    Bool allDrawn = TRUE;
    qzLineRecord* root = Lines();
    qzLineRecord* line = top > 0 ? root->LineAtY(top) : firstLine;
    for (; line; line = line->next) {
        float lineTop = line->Top();
        if (lineTop >= bottom) {
            // The end of the text was not reached, so the caret on the extra last line is not
            // considered.
            allDrawn = FALSE;
            break;
        }
        int lineStart = line->StartPosition(), lineEnd = lineStart + line->length;
        int lineNumber = -1;
        Span span;
        float x = 0;
        int p = lineStart;
        for (qzSnip* s = line->firstSnip; s; s = s->next) {
            float w = 0, h = 0, d = 0, sp = 0;
            s->GetExtent(dc, x, lineTop, &w, &h, &d, &sp, nullptr, nullptr);
            float snipTop = SnipTopInLine(s, line, lineTop, h, d, sp);
            if (s->style != previousStyle && s->style) {
                s->style->ApplyToDC(dc, previousStyle);
                previousStyle = s->style;
            }
            s->Draw(dc, x + dx, snipTop + dy, left + dx, top + dy, right + dx, bottom + dy, dx, dy,
                    showCaret && s == caretSnip);
            if (paintSelection && !caret && rangeStart < p + s->count && rangeEnd > p) {
                // With a snip at position 10 holding 5 items and a selection from 12 to 20, the
                // left edge is the width of its first 2 items, and the right edge is the snip's
                // end.
                float a = rangeStart > p ? x + s->GetPrefixWidth(dc, x, lineTop, rangeStart - p) : x;
                float b = rangeEnd < p + s->count ? x + s->GetPrefixWidth(dc, x, lineTop, rangeEnd - p) : x + w;
                // A selected line end reaches the right edge.
                if (s == line->lastSnip && rangeEnd >= lineEnd && ((s->flags & qzSNIP_HARD_NEWLINE) || rangeEnd > lineEnd))
                    b = right;
                // The first selected snip fixes the left edge and each later one moves the right,
                // giving one rectangle per line.
                if (!span.on) {
                    span.on = TRUE;
                    span.left = a;
                }
                span.right = b;
            }
            x += w;
            p += s->count;
            if (s == line->lastSnip)
                break;
        }
        if (paintSelection && caret) {
            if (lineNumber < 0)
                lineNumber = line->Number();
            if (lineNumber == caretLine) {
                span.on = TRUE;
                span.left = span.right = XInLine(dc, line, rangeStart);
            }
        }
        if (span.on) {
            span.top = lineTop;
            span.bottom = lineTop + line->height;
            if (span.left == span.right && caret) {
                // The line's own rows only (the pen's end point is not drawn): a row more would
                // reach into the next line, whose drawing covers it again.
                dc->SetPen(SolidPen());
                dc->SetLogicalFunction(qzXOR);
                dc->DrawLine(span.left + dx, span.top + dy, span.left + dx, span.bottom + dy);
                // Kept in buffer coordinates, without dx, so ToggleCaret can find the same place
                // through the view's own origin.
                caretX = span.left;
                caretTop = span.top;
                caretBottom = span.bottom;
                caretDrawn = TRUE;
            } else if (span.right > span.left) {
                dc->SetPen(TransparentPen());
                dc->SetBrush(SolidBrush());
                dc->SetLogicalFunction(qzXOR);
                dc->DrawRectangle(span.left + dx, span.top + dy, span.right - span.left + 1,
                                  span.bottom - span.top + 1);
            }
            // Back to plain copying, or the next line's snips would be combined with what is
            // already there.
            dc->SetLogicalFunction(qzCOPY);
        }
    }
    // The caret on the empty line after a final newline.
    if (allDrawn && paintSelection && caret && extraLine && rangeStart >= length && !atLineEnd) {
        // This empty line has no record for the loop to visit, so its place comes from the bottom
        // of the last line and its height from extraLineHeight.
        float y = LinesBottom();
        if (y < bottom) {
            dc->SetPen(SolidPen());
            dc->SetLogicalFunction(qzXOR);
            dc->DrawLine(dx, y + dy, dx, y + extraLineHeight + dy);
            dc->SetLogicalFunction(qzCOPY);
            caretX = 0;
            caretTop = y;
            caretBottom = y + extraLineHeight;
            caretDrawn = TRUE;
        }
    }
    OnDrawHook(FALSE, dc, left, top, right, bottom, dx, dy, showCaret);
    dc->EndDrawing();
    busy = FALSE;
}

int qzMediaTextBuffer::ToggleCaret()
{
    if (!CheckLayout(TRUE))
        return 0;
    // A waiting redraw is carried out in place of the toggle, and 0 tells DrawCaret not to mark
    // the caret as drawn.
    if (RedrawWaits()) {
        RedrawPending();
        return 0;
    }
    float dx = 0, dy = 0;
    qzDC* dc = host ? host->GetBufferDC(&dx, &dy) : nullptr;
    if (!dc)
        return 0;
    // A negative caretX means the place is unknown since the last drawing, so it is worked out
    // from the selection.
    if (caretX < 0)
        CaretPlace(selStart, caretAtLineEnd, &caretX, &caretTop, &caretBottom);
    float vx = 0, vy = 0, vw = 0, vh = 0;
    host->GetVisibleArea(&vx, &vy, &vw, &vh, TRUE);
    if (caretX < vx || caretX > vx + vw || caretBottom < vy || caretTop > vy + vh)
        return 1;
    float from = std::max(caretTop, vy), to = std::min(caretBottom, vy + vh);
    dc->SetPen(SolidPen());
    dc->SetLogicalFunction(qzXOR);
    dc->DrawLine(caretX - dx, from - dy, caretX - dx, to - dy);
    dc->SetLogicalFunction(qzCOPY);
    // The line went straight to the host's DC, so the bitmap no longer matches the screen.
    offscreenValid = FALSE;
    // Left false whether the XOR drew or erased; DrawCaret sets it true afterwards.
    caretDrawn = FALSE;
    return 1;
}

void qzMediaTextBuffer::DrawCaret()
{
    if (ToggleCaret())
        caretDrawn = TRUE;
}

// ---- Printing ----

void qzMediaTextBuffer::Print(qzDC* dc)
{
    if (!dc || busy)
        return;
    CheckLayout(TRUE);
    // Sizes measured for the screen don't hold for the printer, so they are dropped before laying
    // out on dc, and dropped again at the end so that printer sizes don't stay behind.
    InvalidateSizes();
    LayOutLines(dc);
    float pageWidth = 0, pageHeight = 0;
    dc->GetSize(&pageWidth, &pageHeight);
    if (pageWidth == 0 || pageHeight == 0) {
        pageWidth = 612;
        pageHeight = 792;
    }
    if (qzGetPrinterOrientation() == 1)
        std::swap(pageWidth, pageHeight);
    float areaHeight = pageHeight - 2 * printMarginY;
    Bool saved = noBackground;
    noBackground = TRUE;
    Lines();
    for (qzLineRecord* line = firstLine; line;) {
        float pageTop = line->Top(), used = 0;
        // Whole lines while they fit; the first line of a page always goes on it.
        do {
            used += line->height;
            line = line->next;
        } while (line && areaHeight - used > line->height);
        dc->StartPage();
        dc->DrawLine(0, 0, 0, 0);
        dc->DrawLine(pageWidth, pageHeight, pageWidth, pageHeight);
        // The vertical offset brings the page's first line to the margin: with pageTop 1440 and a
        // margin of 36, row 1440 lands at 36.
        DrawLines(dc, pageTop, pageTop + used, 0, totalWidth, printMarginY - pageTop, printMarginX, FALSE);
        dc->EndPage();
    }
    noBackground = saved;
    InvalidateSizes();
}
