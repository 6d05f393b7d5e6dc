// The text buffer's layout: lines wrapped and measured through the line tree, positions mapped to
// buffer coordinates and back, scrolling the host to a range or a snip, and the scroll steps a
// canvas counts in.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "graphics/qzDC.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzWordBreakMap.h"

#include <algorithm>
#include <cfloat>

template <class T> static void qzGive(T* out, T value)
{
    if (out)
        *out = value;
}

// ---- Laying out ----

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

void qzMediaTextBuffer::InvalidateSizes()
{
    if (layoutInvalid < 1)
        layoutInvalid = 1;
    recalcAll = TRUE;
    if (wrapWidth > 0)
        reflowAll = TRUE;
    snipSizesInvalid = TRUE;
}

void qzMediaTextBuffer::LayOutLines(qzDC* dc, Bool)
{
    Lines();
    if (snipSizesInvalid)
        for (qzSnip* s = firstSnip; s; s = s->next)
            s->InvalidateSize();
    float savedWrap = wrapWidth;
    // Wrapping switched off: one pass at an unbounded width takes the soft breaks away.
    if (reflowAll && wrapWidth <= 0)
        wrapWidth = FLT_MAX;
    if (recalcAll || reflowAll || snipSizesInvalid)
        for (qzLineRecord* line = firstLine; line; line = line->next) {
            line->MarkSizeDirty();
            if (reflowAll)
                line->MarkFlowDirty();
        }
    busy = TRUE;
    Bool changed = FALSE;
    if (wrapWidth > 0) {
        Bool rewrapped = FALSE;
        while (qzLineRecord::ReflowDirty(Lines(), this, wrapWidth - 2, dc))
            rewrapped = TRUE;
        if (rewrapped) {
            changed = TRUE;
            refreshEverything = TRUE;
            firstLine = qzLineRecord::Leftmost(Lines());
            lastLine = qzLineRecord::Rightmost(Lines());
            lineCount = qzLineRecord::CountLines(Lines());
        }
    }
    wrapWidth = savedWrap;
    if (qzLineRecord::ResizeDirty(Lines(), this, dc))
        changed = TRUE;
    if (changed || layoutInvalid == -1) {
        float height = lastLine->Top() + lastLine->height;
        UpdateExtraLine();
        extraLineHeight = extraLine ? lastLine->lastSnipHeight + lineSpacing : 0;
        height += extraLineHeight;
        qzLineRecord* widest = qzLineRecord::Widest(Lines());
        float width = (qzLineRecord::IsNone(widest) ? 0 : widest->width) + 2;
        if (minWidth > 0 && width < minWidth)
            width = minWidth;
        if (minHeight > 0 && height < minHeight)
            height = minHeight;
        if (maxHeight > 0 && height > maxHeight)
            height = maxHeight;
        float descent = lastLine->height - lastLine->baseline;
        float topSpace = lastLine->topSpace;
        Bool resized = width != totalWidth || height != totalHeight || descent != lastDescent ||
                       topSpace != lastTopSpace;
        totalWidth = width;
        totalHeight = height;
        lastDescent = descent;
        lastTopSpace = topSpace;
        if (resized && host)
            host->ContentResized(FALSE);
        recalcAll = reflowAll = snipSizesInvalid = FALSE;
        offscreenValid = FALSE;
    }
    layoutInvalid = 0;
    busy = FALSE;
}

void qzMediaTextBuffer::GetTotalSize(float* width, float* height)
{
    CheckLayout(TRUE);
    if (width)
        *width = totalWidth;
    if (height)
        *height = totalHeight;
}

float qzMediaTextBuffer::GetLastDescent()
{
    CheckLayout(TRUE);
    return lastDescent;
}

float qzMediaTextBuffer::GetLastTopSpace()
{
    CheckLayout(TRUE);
    return lastTopSpace;
}

// ---- What the line tree asks of its buffer ----

// The totals still hold the extent from before the pass.
void qzMediaTextBuffer::PreviousExtent(float* bottom, float* width)
{
    *bottom = totalHeight;
    *width = totalWidth;
}

void qzMediaTextBuffer::MarkAreaForRedraw(float x, float y, float width, float height)
{
    AddRefreshBox(x, y, width, height);
}

// ---- Wrapping ----

namespace {

// The width a snip takes at x, measured only as far as the room needs: a long run of text is
// measured by prefixes of doubling length, so that finding where a huge paragraph overflows
// costs what the line does, not what the paragraph does. Answers whether it passes the room, and
// the width when it does not.
Bool SnipPasses(qzSnip* s, qzDC* dc, float x, float y, float room, float* width)
{
    const int probe = 128;
    if (s->flags & qzSNIP_WIDTH_DEPENDS_ON_X)
        s->InvalidateSize();
    if ((s->flags & qzSNIP_IS_TEXT) && !(s->flags & qzSNIP_INVISIBLE) && s->count > 2 * probe)
        for (int n = probe; n < s->count; n *= 2)
            if (s->GetPrefixWidth(dc, x, y, n) > room)
                return TRUE;
    float w = 0;
    s->GetExtent(dc, x, y, &w, nullptr, nullptr, nullptr, nullptr, nullptr);
    *width = w;
    return w > room;
}

}  // namespace

int qzMediaTextBuffer::PositionInSnip(qzDC* dc, float x, float y, qzSnip* snip, float targetX)
{
    if (targetX < 0)
        return 0;
    float w = 0;
    if (!SnipPasses(snip, dc, x, y, targetX, &w) && w <= targetX)
        return snip->count;
    // The offset o with width(o) <= targetX < width(o + 1): first a bound by doubling, then
    // bisection, so the cost grows with the offset rather than with the snip.
    int low = 0, high = 1;
    while (high < snip->count && snip->GetPrefixWidth(dc, x, y, high) <= targetX) {
        low = high;
        high = high > snip->count / 2 ? snip->count : 2 * high;
    }
    // width(low) <= targetX; width(high) > targetX or high is the count (which passes).
    while (high - low > 1) {
        int middle = low + (high - low) / 2;
        if (snip->GetPrefixWidth(dc, x, y, middle) <= targetX)
            low = middle;
        else
            high = middle;
    }
    return low;
}

void qzMediaTextBuffer::SetSoftBreakAt(int p)
{
    MakeBoundaries(p, p);
    qzSnip* before = SnipAt(p, qzSNIP_AT_END_EXACTLY);
    if (before)
        before->flags |= qzSNIP_NEWLINE;
}

Bool qzMediaTextBuffer::CheckLineBreaks(float maxWidth, qzDC* dc, float top, int position, qzSnip* first)
{
    if (!first)
        return FALSE;
    // Where the line ends now, and whether that end is a soft break.
    qzLineRecord* line = LineOf(first);
    int lineEnd = position + line->length;
    Bool endsSoftly = line->lastSnip && (line->lastSnip->flags & qzSNIP_NEWLINE) &&
                      !(line->lastSnip->flags & qzSNIP_HARD_NEWLINE);
    // The walk takes the soft breaks off what fits; any other than the line's own end is a change.
    Bool otherRemoved = FALSE, ownRemoved = FALSE;
    float x = 0;
    int sStart = position;
    qzSnip* s = first;
    for (; s; s = s->next) {
        float w = 0;
        if (SnipPasses(s, dc, x, top, maxWidth - x, &w))
            break;
        if ((s->flags & qzSNIP_NEWLINE) && !(s->flags & qzSNIP_HARD_NEWLINE)) {
            if (sStart + s->count == lineEnd && endsSoftly)
                ownRemoved = TRUE;
            else
                otherRemoved = TRUE;
            s->flags &= ~qzSNIP_NEWLINE;
        }
        x += w;
        sStart += s->count;
        if ((s->flags & qzSNIP_HARD_NEWLINE) || !s->next) {
            // The paragraph fits from here on.
            Bool changed = ownRemoved || otherRemoved;
            if (changed)
                refreshEverything = TRUE;
            return changed;
        }
    }
    if (!s)
        return ownRemoved || otherRemoved;
    // s overflows: where inside it does the room end, and where does that word start?
    qzSnip* overflow = s;
    int offset = PositionInSnip(dc, x, top, overflow, maxWidth - x);
    if (offset >= overflow->count)
        offset = overflow->count - 1;
    int wordStart = sStart + offset + 1;
    WordBounds(&wordStart, nullptr, qzWORD_BREAK_FOR_LINE);
    int k = wordStart - sStart;
    Bool softBefore = first->previous && (first->previous->flags & qzSNIP_NEWLINE) &&
                      !(first->previous->flags & qzSNIP_HARD_NEWLINE);
    // The old break was just before the overflow snip.
    Bool breakJustBefore = ownRemoved && lineEnd == sStart;
    int breakAt;
    if (k >= 1)
        breakAt = wordStart;
    else if (wordStart <= position && softBefore && offset != 0)
        breakAt = sStart + offset;
    else if ((breakJustBefore && (wordStart == sStart || wordStart <= position)) ||
             (wordStart == sStart && overflow != first))
        breakAt = sStart;
    else if (wordStart > position)
        breakAt = wordStart;
    else
        breakAt = sStart + offset;
    if (breakAt <= position) {
        // Not even the line's first item fits: the line takes its first word whole, with what
        // separates it from the next.
        int wordEnd = position;
        WordBounds(nullptr, &wordEnd, qzWORD_BREAK_FOR_LINE);
        int nextEnd = wordEnd;
        WordBounds(nullptr, &nextEnd, qzWORD_BREAK_FOR_LINE);
        int nextStart = nextEnd;
        WordBounds(&nextStart, nullptr, qzWORD_BREAK_FOR_LINE);
        breakAt = nextStart > wordEnd ? nextStart : wordEnd;
        if (breakAt <= position)
            breakAt = position + 1;
        // Nothing follows in the paragraph: its own line end is the break.
        if (breakAt >= length || CharAt(breakAt) == '\n') {
            Bool changed = ownRemoved || otherRemoved;
            if (changed)
                refreshEverything = TRUE;
            return changed;
        }
    }
    if (breakAt == lineEnd && endsSoftly && !otherRemoved) {
        // The same break as before: its mark goes back.
        qzSnip* before = SnipAt(breakAt, qzSNIP_AT_END_EXACTLY);
        if (before)
            before->flags |= qzSNIP_NEWLINE;
        return FALSE;
    }
    SetSoftBreakAt(breakAt);
    refreshEverything = TRUE;
    return TRUE;
}

// ---- Geometry ----

float qzMediaTextBuffer::SnipTopInLine(qzSnip* snip, qzLineRecord* line, float lineTop, float h, float descent,
                                       float space)
{
    int alignment = snip->style ? snip->style->Alignment() : qzALIGN_BOTTOM;
    if (alignment == qzALIGN_TOP)
        return lineTop + line->topSpace - space;
    if (alignment == qzALIGN_MIDDLE) {
        // The snip's ascent centred between the line's top space and its baseline.
        float ascent = h - descent - space;
        float middle = lineTop + (line->topSpace + line->baseline) / 2;
        return middle - ascent / 2 - space;
    }
    return lineTop + line->baseline - (h - descent);
}

float qzMediaTextBuffer::LinesBottom()
{
    Lines();
    return lastLine->Top() + lastLine->height;
}

int qzMediaTextBuffer::LineAtHeight(float y, Bool* onIt)
{
    qzGive(onIt, (Bool)FALSE);
    if (!CheckLayout(TRUE))
        return 0;
    if (y <= 0) {
        qzGive(onIt, (Bool)(y == 0));
        return 0;
    }
    if (y >= LinesBottom())
        return extraLine ? lineCount : lineCount - 1;
    qzGive(onIt, (Bool)TRUE);
    return Lines()->LineAtY(y)->Number();
}

float qzMediaTextBuffer::XInLine(qzDC* dc, qzLineRecord* line, int position)
{
    Lines();
    float x = 0;
    int start = line->StartPosition();
    float top = line->Top();
    for (qzSnip* s = line->firstSnip; s; s = s->next) {
        if (position <= start)
            break;
        if (position < start + s->count)
            return x + s->GetPrefixWidth(dc, x, top, position - start);
        float w = 0;
        s->GetExtent(dc, x, top, &w, nullptr, nullptr, nullptr, nullptr, nullptr);
        x += w;
        start += s->count;
        if (s == line->lastSnip)
            break;
    }
    return x;
}

int qzMediaTextBuffer::PositionAtX(int lineNumber, float x, Bool* atLineEnd, Bool* onIt)
{
    qzGive(atLineEnd, (Bool)FALSE);
    qzGive(onIt, (Bool)FALSE);
    if (lineNumber < 0)
        return 0;
    if (lineNumber >= lineCount || !CheckLayout(TRUE))
        return length;
    qzDC* dc = GetDrawingContext();
    qzLineRecord* line = Lines()->LineAt(lineNumber);
    int start = line->StartPosition(), end = start + line->length;
    if (x <= 0)
        return LineStart(lineNumber, TRUE);
    int p;
    if (x >= line->width)
        p = end;
    else {
        qzGive(onIt, (Bool)TRUE);
        float left = 0, top = line->Top();
        p = start;
        for (qzSnip* s = line->firstSnip; s; s = s->next) {
            float w = 0;
            s->GetExtent(dc, left, top, &w, nullptr, nullptr, nullptr, nullptr, nullptr);
            if (x < left + w || s == line->lastSnip) {
                p += PositionInSnip(dc, left, top, s, x - left);
                break;
            }
            left += w;
            p += s->count;
        }
    }
    // At a snip's end, step back over what ends the line unseen (the newline).
    qzSnip* before = p > start ? SnipAt(p, qzSNIP_AT_END_EXACTLY) : nullptr;
    while (before && p > start && (before->flags & qzSNIP_INVISIBLE)) {
        p -= before->count;
        before = before == line->firstSnip ? nullptr : before->previous;
    }
    // The end of a wrapped line is also the next line's start: the caret stays on this one.
    if (p == end && end < length)
        qzGive(atLineEnd, (Bool)TRUE);
    return p;
}

int qzMediaTextBuffer::PositionAtPoint(float x, float y, Bool* atLineEnd, Bool* onIt)
{
    qzGive(atLineEnd, (Bool)FALSE);
    qzGive(onIt, (Bool)FALSE);
    Bool onLine = FALSE, onX = FALSE;
    int lineNumber = LineAtHeight(y, &onLine);
    if (lineNumber >= lineCount)
        return length;
    int p = PositionAtX(lineNumber, x, atLineEnd, &onX);
    qzGive(onIt, (Bool)(onLine && onX));
    return p;
}

void qzMediaTextBuffer::CaretPlace(int position, Bool atLineEnd, float* x, float* top, float* bottom)
{
    if (position >= length && extraLine && !atLineEnd) {
        *x = 0;
        *top = LinesBottom();
        *bottom = *top + extraLineHeight;
        return;
    }
    qzLineRecord* line = Lines()->LineAt(LineOfPosition(position, atLineEnd));
    *x = XInLine(GetDrawingContext(), line, position);
    *top = line->Top();
    *bottom = *top + line->height;
}

void qzMediaTextBuffer::LocatePosition(int position, float* x, float* y, Bool top, Bool atLineEnd, Bool wholeLine)
{
    if (!CheckLayout(TRUE))
        return;
    if (position < 0)
        position = 0;
    if (position > length)
        position = length;
    float px = 0, lineTop = 0, lineBottom = 0;
    CaretPlace(position, atLineEnd, &px, &lineTop, &lineBottom);
    float py = top ? lineTop : lineBottom;
    if (!wholeLine && !(position >= length && extraLine && !atLineEnd)) {
        // The top or bottom of the item at the position, placed in its line as drawing places it.
        qzLineRecord* line = Lines()->LineAt(LineOfPosition(position, atLineEnd));
        int start = 0;
        qzSnip* s = SnipAt(position, position > line->StartPosition() ? qzSNIP_BEFORE : qzSNIP_AFTER, &start);
        if (s) {
            float w = 0, h = 0, d = 0, sp = 0;
            s->GetExtent(GetDrawingContext(), px, lineTop, &w, &h, &d, &sp, nullptr, nullptr);
            float snipTop = SnipTopInLine(s, line, lineTop, h, d, sp);
            py = top ? snipTop : snipTop + h;
        }
    }
    qzGive(x, px);
    qzGive(y, py);
}

float qzMediaTextBuffer::LineY(int lineNumber, Bool top)
{
    if (!CheckLayout(TRUE))
        return 0;
    if (lineNumber < 0)
        return 0;
    if (lineNumber >= lineCount) {
        if (lineNumber == lineCount && extraLine)
            return top ? LinesBottom() : LinesBottom() + extraLineHeight;
        return totalHeight;
    }
    qzLineRecord* line = Lines()->LineAt(lineNumber);
    return top ? line->Top() : line->Top() + line->height;
}

Bool qzMediaTextBuffer::LocateSnip(qzSnip* snip, float* x, float* y)
{
    if (!snip || GetSnipPosition(snip) < 0 || !CheckLayout(TRUE))
        return FALSE;
    qzLineRecord* line = (qzLineRecord*)snip->line;
    qzDC* dc = GetDrawingContext();
    float left = 0, top = line->Top();
    for (qzSnip* s = line->firstSnip; s && s != snip; s = s->next) {
        float w = 0;
        s->GetExtent(dc, left, top, &w, nullptr, nullptr, nullptr, nullptr, nullptr);
        left += w;
    }
    float w = 0, h = 0, d = 0, sp = 0;
    snip->GetExtent(dc, left, top, &w, &h, &d, &sp, nullptr, nullptr);
    qzGive(x, left);
    qzGive(y, SnipTopInLine(snip, line, top, h, d, sp));
    return TRUE;
}

// ---- Scrolling ----

int qzMediaTextBuffer::ScrollToRange(int start, Bool atLineEnd, Bool refresh, int end, int bias)
{
    if (busy)
        return 0;
    if (end < start)
        end = start;
    if (batchDepth > 0) {
        scrollPending = start;
        scrollPendingEnd = end;
        scrollPendingAtLineEnd = atLineEnd;
        scrollPendingBias = bias;
        snipScrollPending = FALSE;
        return 0;
    }
    // A later request replaces one still waiting (one made while the buffer had no host would
    // otherwise move the view when a host comes).
    scrollPending = -1;
    snipScrollPending = FALSE;
    if (!host || !CheckLayout(TRUE))
        return 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LocatePosition(start, &x1, &y1, TRUE, atLineEnd, TRUE);
    LocatePosition(end, &x2, &y2, FALSE, atLineEnd, TRUE);
    float left = std::min(x1, x2), right = std::max(x1, x2);
    return host->ScrollIntoView(left, y1, right - left, std::max(0.0f, y2 - y1), refresh, bias);
}

int qzMediaTextBuffer::ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                                          int bias)
{
    if (batchDepth > 0) {
        snipScrollPending = TRUE;
        scrollSnip = snip;
        scrollSnipX = x;
        scrollSnipY = y;
        scrollSnipW = width;
        scrollSnipH = height;
        scrollPendingBias = bias;
        scrollPending = -1;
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
    float x = 0, y = 0, w = 0, h = 0;
    if (host)
        host->GetVisibleArea(&x, &y, &w, &h, FALSE);
    qzGive(start, PositionAtPoint(x, y, nullptr, nullptr));
    qzGive(end, PositionAtPoint(x + w, y + h, nullptr, nullptr));
}

void qzMediaTextBuffer::VisibleLines(int* first, int* last)
{
    float x = 0, y = 0, w = 0, h = 0;
    if (host)
        host->GetVisibleArea(&x, &y, &w, &h, FALSE);
    qzGive(first, LineAtHeight(y, nullptr));
    qzGive(last, LineAtHeight(y + h, nullptr));
}

// ---- Scroll steps ----

int qzMediaTextBuffer::CountScrollSteps()
{
    CheckLayout(TRUE);
    Lines();
    return lastLine->StartScroll() + lastLine->scrollCount + (extraLine ? 1 : 0);
}

float qzMediaTextBuffer::ScrollStepY(int step)
{
    CheckLayout(TRUE);
    if (step <= 0)
        return 0;
    Lines();
    int linesEnd = lastLine->StartScroll() + lastLine->scrollCount;
    if (step >= linesEnd)
        return step == linesEnd ? LinesBottom() : totalHeight;
    qzLineRecord* line = Lines()->LineAtScroll(step);
    int first = line->StartScroll();
    float y = line->Top();
    if (step > first)
        y += line->ScrollStepY(step - first);
    return y;
}

int qzMediaTextBuffer::ScrollStepAtY(float y)
{
    CheckLayout(TRUE);
    if (y <= 0)
        return 0;
    if (y >= LinesBottom())
        return lastLine->StartScroll() + lastLine->scrollCount;
    qzLineRecord* line = Lines()->LineAtY(y);
    int step = line->StartScroll();
    if (line->scrollCount >= 2)
        step += line->ScrollStepAtY(y - line->Top());
    return step;
}
