// The text buffer's selection and its styles over ranges.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"

#include <algorithm>

void qzMediaTextBuffer::SetSelection(int start, int end, Bool atLineEnd, Bool scroll)
{
    SetSelectionBiased(0, start, end, atLineEnd, scroll);
}

void qzMediaTextBuffer::SetSelectionBiased(int bias, int start, int end, Bool atLineEnd, Bool scroll)
{
    if (busy)
        return;
    EndRuns(1);
    if (start < 0 || (end != -1 && end < start))
        return;
    if (end == -1)
        end = start;
    start = std::min(start, length);
    end = std::min(end, length);
    // Only a caret right after a visible snip that ends a wrapped line can sit at that line's end.
    if (atLineEnd) {
        qzSnip* before = start == end ? SnipAt(start, qzSNIP_AT_END_EXACTLY) : nullptr;
        atLineEnd = before && (before->flags & qzSNIP_NEWLINE) && !(before->flags & qzSNIP_INVISIBLE);
    }
    int oldStart = selStart, oldEnd = selEnd;
    Bool changed = start != oldStart || end != oldEnd || atLineEnd != caretAtLineEnd;
    if (changed) {
        // Runs split for the selection join up again behind it.
        MergeAt(oldStart);
        if (oldEnd != oldStart)
            MergeAt(oldEnd);
        caretStyle = nullptr;
        selStart = start;
        selEnd = end;
        caretAtLineEnd = atLineEnd;
    }
    if (scroll) {
        int scrolled;
        if (bias < -1)
            scrolled = ScrollToRange(start, atLineEnd, TRUE, start, 0);
        else if (bias > 1)
            scrolled = ScrollToRange(end, atLineEnd, TRUE, end, 0);
        else
            scrolled = ScrollToRange(start, atLineEnd, TRUE, end, bias);
        if (scrolled)
            return;
    }
    if (!changed)
        return;
    if (host && host->standalone == 1 && !batchDepth && oldStart == oldEnd && start == end && caretDrawn &&
        caretX >= 0 && ToggleCaret()) {
        caretX = -1;
        DrawCaret();
        return;
    }
    if (start < oldEnd && oldStart < end) {
        if (start != oldStart)
            QueueRangeRedraw(std::min(start, oldStart), std::max(start, oldStart));
        if (end != oldEnd)
            QueueRangeRedraw(std::min(end, oldEnd), std::max(end, oldEnd));
    } else {
        QueueRangeRedraw(oldStart, oldEnd);
        QueueRangeRedraw(start, end);
    }
}

void qzMediaTextBuffer::GetSelection(int* start, int* end) const
{
    if (start)
        *start = selStart;
    if (end)
        *end = selEnd;
}

void qzMediaTextBuffer::ApplyStyle(qzStyleAdjustment*) {}

void qzMediaTextBuffer::MoveToStyleList(qzStyleList* list)
{
    if (list && list != styleList) {
        for (qzSnip* s = firstSnip; s; s = s->next)
            s->style = list->Adopt(s->style);
        caretStyle = nullptr;
    }
    qzMediaBuffer::MoveToStyleList(list);
    InvalidateSizes();
    QueueRangeRedraw(-1, -1);
}

void qzMediaTextBuffer::OnStyleChanged(qzStyle* style)
{
    if (!style) {
        QueueRangeRedraw(-1, -1);
        return;
    }
    for (qzSnip* s = firstSnip; s; s = s->next)
        if (s->style == style) {
            s->InvalidateSize();
            MarkLineChanged(LineOf(s));
        }
}
