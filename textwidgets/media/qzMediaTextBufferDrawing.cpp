// The text buffer's refresh and drawing: what must be redrawn after a change, the caret, and
// printing.
//
// For now the pending range and box are gathered and handed to the host as the whole view;
// nothing is drawn or printed yet.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "textwidgets/media/qzSnip.h"

#include <algorithm>

static float qzPrintMarginX = 36, qzPrintMarginY = 36;

void qzMediaTextBuffer::GetPrintMargins(float* horizontal, float* vertical)
{
    if (horizontal)
        *horizontal = qzPrintMarginX;
    if (vertical)
        *vertical = qzPrintMarginY;
}

void qzMediaTextBuffer::SetPrintMargins(float horizontal, float vertical)
{
    if (horizontal >= 0)
        qzPrintMarginX = horizontal;
    if (vertical >= 0)
        qzPrintMarginY = vertical;
}

void qzMediaTextBuffer::QueueRangeRedraw(int start, int end)
{
    if (rangeUnset) {
        refreshStart = start;
        refreshEnd = end;
        rangeUnset = FALSE;
    } else {
        refreshStart = std::min(refreshStart, start);
        if (refreshEnd != -1)
            refreshEnd = end == -1 ? -1 : std::max(refreshEnd, end);
    }
    offscreenValid = FALSE;
    if (!batchDepth)
        RedrawPending();
    else if (host && host->standalone == 0)
        host->ContentResized(FALSE);
}

void qzMediaTextBuffer::RefreshAfterChange()
{
    if (!layoutInvalid)
        layoutInvalid = 1;
    offscreenValid = FALSE;
    if (!batchDepth)
        RedrawPending();
    else if (host && host->standalone == 0)
        host->ContentResized(FALSE);
}

void qzMediaTextBuffer::RefreshCaret()
{
    if (selStart == selEnd)
        QueueRangeRedraw(selStart, selEnd);
}

void qzMediaTextBuffer::AddRefreshBox(float x, float y, float width, float height)
{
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
    if (width < 0)
        width = totalWidth - x;
    if (height < 0)
        height = totalHeight - y;
    AddRefreshBox(x, y, width, height);
    if (!batchDepth)
        RedrawPending();
}

void qzMediaTextBuffer::SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height)
{
    float sx = 0, sy = 0;
    if (!LocateSnip(snip, &sx, &sy))
        return;
    AddRefreshBox(sx + x, sy + y, width, height);
    if (!batchDepth)
        RedrawPending();
}

void qzMediaTextBuffer::SnipResized(qzSnip* snip, Bool redrawNow)
{
    if (GetSnipPosition(snip) < 0)
        return;
    MarkLineChanged(LineOf(snip));
    if (!redrawNow)
        batchDepth++;
    RefreshAfterChange();
    if (!redrawNow)
        batchDepth--;
}

void qzMediaTextBuffer::RedrawPending()
{
    if (busy || !host || !GetDrawingContext())
        return;
    CheckLayout();
    if (scrollPending >= 0) {
        int start = scrollPending;
        scrollPending = -1;
        if (ScrollToRange(start, scrollPendingAtLineEnd, FALSE, scrollPendingEnd, scrollPendingBias))
            refreshEverything = TRUE;
    } else if (snipScrollPending) {
        snipScrollPending = FALSE;
        if (scrollSnip && ScrollSnipIntoView(scrollSnip, scrollSnipX, scrollSnipY, scrollSnipW, scrollSnipH, FALSE,
                                             scrollPendingBias))
            refreshEverything = TRUE;
        scrollSnip = nullptr;
    }
    Bool any = refreshEverything || !rangeUnset || !boxUnset;
    rangeUnset = boxUnset = TRUE;
    refreshEverything = FALSE;
    if (any) {
        float x = 0, y = 0, w = 0, h = 0;
        host->GetVisibleArea(&x, &y, &w, &h, TRUE);
        host->InvalidateArea(x, y, w, h);
    }
}

void qzMediaTextBuffer::PaintArea(float, float, float, float, Bool)
{
    caretX = -1;
    caretDrawn = FALSE;
    if (changedSinceNotice) {
        changedSinceNotice = FALSE;
        AfterChangeShown();
    }
}

void qzMediaTextBuffer::DrawLines(qzDC*, float, float, float, float, float, float, Bool) {}

int qzMediaTextBuffer::ToggleCaret() { return 0; }

void qzMediaTextBuffer::DrawCaret() {}

void qzMediaTextBuffer::Print(qzDC*) {}
