// The text buffer's layout: measuring and wrapping lines, positions to coordinates and back,
// scrolling and scroll steps.
//
// For now lines are measured but not wrapped, and positions are placed at the left of their line.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "textwidgets/media/qzSnip.h"

#include <algorithm>

int qzMediaTextBuffer::CheckLayout(Bool needLayout)
{
    if (busy)
        return 0;
    if (!needLayout || (!layoutInvalid && !recalcAll && !reflowAll && !snipSizesInvalid))
        return 1;
    qzDC* dc = GetDrawingContext();
    if (!dc)
        return 0;
    LayOutLines(dc);
    return 1;
}

void qzMediaTextBuffer::LayOutLines(qzDC* dc, Bool)
{
    if (snipSizesInvalid)
        for (qzSnip* s = firstSnip; s; s = s->next)
            s->InvalidateSize();
    if (recalcAll || reflowAll || snipSizesInvalid)
        for (qzLineRecord* line = firstLine; line; line = line->next)
            line->MarkSizeDirty();
    busy = TRUE;
    Bool changed = qzLineRecord::ResizeDirty(lineRoot, this, dc);
    if (changed || layoutInvalid == -1) {
        extraLineHeight = extraLine ? lastLine->lastSnipHeight + lineSpacing : 0;
        totalHeight = lastLine->Top() + lastLine->height + extraLineHeight;
        totalWidth = qzLineRecord::Widest(lineRoot)->width + 2;
        if (minWidth > 0 && totalWidth < minWidth)
            totalWidth = minWidth;
        if (minHeight > 0 && totalHeight < minHeight)
            totalHeight = minHeight;
        if (maxHeight > 0 && totalHeight > maxHeight)
            totalHeight = maxHeight;
        lastDescent = lastLine->height - lastLine->baseline;
        lastTopSpace = lastLine->topSpace;
        recalcAll = reflowAll = snipSizesInvalid = FALSE;
        offscreenValid = FALSE;
    }
    layoutInvalid = 0;
    busy = FALSE;
}

void qzMediaTextBuffer::InvalidateSizes()
{
    if (layoutInvalid < 1 && layoutInvalid != -1)
        layoutInvalid = 1;
    recalcAll = TRUE;
    if (wrapWidth > 0)
        reflowAll = TRUE;
    snipSizesInvalid = TRUE;
}

void qzMediaTextBuffer::GetTotalSize(float* width, float* height)
{
    CheckLayout();
    if (width)
        *width = totalWidth;
    if (height)
        *height = totalHeight;
}

float qzMediaTextBuffer::GetLastDescent()
{
    CheckLayout();
    return lastDescent;
}

float qzMediaTextBuffer::GetLastTopSpace()
{
    CheckLayout();
    return lastTopSpace;
}

void qzMediaTextBuffer::LocatePosition(int position, float* x, float* y, Bool top, Bool atLineEnd, Bool)
{
    int line = LineOfPosition(position, atLineEnd);
    if (x)
        *x = 0;
    if (y)
        *y = LineY(line, top);
}

int qzMediaTextBuffer::LineAtHeight(float y, Bool* onIt)
{
    if (onIt)
        *onIt = FALSE;
    CheckLayout();
    if (y <= 0)
        return 0;
    if (y >= totalHeight - extraLineHeight)
        return extraLine ? lineCount : lineCount - 1;
    if (onIt)
        *onIt = TRUE;
    return lineRoot->LineAtY(y)->Number();
}

int qzMediaTextBuffer::PositionAtX(int line, float, Bool* atLineEnd, Bool* onIt)
{
    if (atLineEnd)
        *atLineEnd = FALSE;
    if (onIt)
        *onIt = FALSE;
    if (line < 0)
        return 0;
    if (line >= lineCount)
        return length;
    return LineStart(line, TRUE);
}

int qzMediaTextBuffer::PositionAtPoint(float x, float y, Bool* atLineEnd, Bool* onIt)
{
    return PositionAtX(LineAtHeight(y, onIt), x, atLineEnd, nullptr);
}

float qzMediaTextBuffer::LineY(int line, Bool top)
{
    CheckLayout();
    if (line >= lineCount)
        return line == lineCount && extraLine && top ? totalHeight - extraLineHeight : totalHeight;
    qzLineRecord* record = LineRecord(line);
    return record->Top() + (top ? 0 : record->height);
}

int qzMediaTextBuffer::PositionInSnip(qzDC*, float, float, qzSnip*, float) { return 0; }

int qzMediaTextBuffer::ScrollToRange(int start, Bool atLineEnd, Bool refresh, int end, int bias)
{
    if (busy)
        return 0;
    if (end < start)
        end = start;
    if (batchDepth) {
        DelayScroll(start, end, atLineEnd, bias);
        return 0;
    }
    if (!host || !CheckLayout())
        return 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    LocatePosition(start, &x0, &y0, TRUE, atLineEnd);
    LocatePosition(end, &x1, &y1, FALSE, atLineEnd);
    return host->ScrollIntoView(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f), refresh, bias);
}

int qzMediaTextBuffer::ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                                          int bias)
{
    if (batchDepth) {
        scrollPending = -1;
        snipScrollPending = TRUE;
        scrollSnip = snip;
        scrollSnipX = x;
        scrollSnipY = y;
        scrollSnipW = width;
        scrollSnipH = height;
        scrollPendingBias = bias;
        return 0;
    }
    float sx = 0, sy = 0;
    if (!host || !LocateSnip(snip, &sx, &sy))
        return 0;
    int scrolled = host->ScrollIntoView(sx + x, sy + y, width, height, refresh, bias);
    if (scrolled && !refresh)
        refreshEverything = TRUE;
    return scrolled;
}

void qzMediaTextBuffer::VisiblePositions(int* start, int* end)
{
    if (start)
        *start = 0;
    if (end)
        *end = length;
}

void qzMediaTextBuffer::VisibleLines(int* first, int* last)
{
    if (first)
        *first = 0;
    if (last)
        *last = LastLineNumber();
}

Bool qzMediaTextBuffer::LocateSnip(qzSnip* snip, float* x, float* y)
{
    int at = GetSnipPosition(snip);
    if (at < 0)
        return FALSE;
    LocatePosition(at, x, y);
    return TRUE;
}

float qzMediaTextBuffer::ScrollStepY(int step)
{
    CheckLayout();
    if (step <= 0)
        return 0;
    qzLineRecord* line = lineRoot->LineAtScroll(step);
    return line->Top() + line->ScrollStepY(step - line->StartScroll());
}

int qzMediaTextBuffer::CountScrollSteps()
{
    CheckLayout();
    return lastLine->StartScroll() + lastLine->scrollCount + (extraLine ? 1 : 0);
}

int qzMediaTextBuffer::ScrollStepAtY(float y)
{
    CheckLayout();
    qzLineRecord* line = lineRoot->LineAtY(y < 0 ? 0 : y);
    return line->StartScroll() + (line->scrollCount > 1 ? line->ScrollStepAtY(y - line->Top()) : 0);
}

Bool qzMediaTextBuffer::CheckLineBreaks(float, qzDC*, float, int, qzSnip*) { return FALSE; }

void qzMediaTextBuffer::PreviousExtent(float* bottom, float* width)
{
    *bottom = totalHeight;
    *width = totalWidth;
}

void qzMediaTextBuffer::MarkAreaForRedraw(float x, float y, float width, float height)
{
    AddRefreshBox(x, y, width, height);
}
