// The text buffer's selection, the temporary selection shown in its place, and styles over ranges.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "foundation/qzTimer.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"

#include <algorithm>
#include <unordered_map>

// ---- The selection ----

void qzMediaTextBuffer::SetSelection(int start, int end, Bool atLineEnd, Bool scroll)
{
    ChangeSelection(FALSE, 0, start, end, atLineEnd, scroll);
}

void qzMediaTextBuffer::SetSelectionBiased(int bias, int start, int end, Bool atLineEnd, Bool scroll)
{
    ChangeSelection(FALSE, bias, start, end, atLineEnd, scroll);
}

void qzMediaTextBuffer::ChangeSelection(Bool temporary, int bias, int start, int end, Bool atLineEnd, Bool scroll)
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
    Bool wasTemporary = tempOn;
    int oldStart = tempOn ? tempStart : selStart, oldEnd = tempOn ? tempEnd : selEnd;
    Bool oldAtLineEnd = tempOn ? tempAtLineEnd : caretAtLineEnd;
    if (!temporary && tempOn && tempAutoEnd) {
        tempOn = FALSE;
        tempAutoEnd = 0;
        delete tempTimer;
        tempTimer = nullptr;
    }
    Bool changed = start != oldStart || end != oldEnd || atLineEnd != oldAtLineEnd;
    if (changed) {
        // Runs split for the selection join up again behind it.
        MergeAt(selStart);
        if (selEnd != selStart)
            MergeAt(selEnd);
        if (temporary) {
            tempStart = start;
            tempEnd = end;
            tempAtLineEnd = atLineEnd;
        } else {
            caretStyle = nullptr;
            selStart = start;
            selEnd = end;
            caretAtLineEnd = atLineEnd;
        }
    } else if (temporary) {
        // Shown over an equal range it is still on, so that its end comes.
        tempStart = start;
        tempEnd = end;
        tempAtLineEnd = atLineEnd;
    }
    if (temporary)
        tempOn = TRUE;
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
    if (host && host->standalone == 1 && !batchDepth && oldStart == oldEnd && start == end && !temporary &&
        !wasTemporary && caretDrawn && caretX >= 0 && ToggleCaret()) {
        caretX = -1;
        DrawCaret();
        return;
    }
    if (start < oldEnd && oldStart < end) {
        // Overlapping: only what differs.
        if (start != oldStart)
            QueueRangeRedraw(std::min(start, oldStart), std::max(start, oldStart));
        if (end != oldEnd)
            QueueRangeRedraw(std::min(end, oldEnd), std::max(end, oldEnd));
        if (start == oldStart && end == oldEnd)
            QueueRangeRedraw(start, end);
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

// ---- The temporary selection ----

namespace {

// Ends its buffer's temporary selection at its first tick (which deletes the timer).
class TemporarySelectionTimer : public qzTimer
{
public:
    explicit TemporarySelectionTimer(qzMediaTextBuffer* buffer) : buffer(buffer) {}
    void Notify() override { buffer->EndTemporarySelection(); }

private:
    qzMediaTextBuffer* buffer;
};

}  // namespace

void qzMediaTextBuffer::ShowTemporarySelection(int start, int end, Bool atLineEnd, Bool scroll, int milliseconds)
{
    if (busy)
        return;
    ChangeSelection(TRUE, 0, start, end, atLineEnd, scroll);
    if (!tempOn)
        return;
    if (milliseconds > 0) {
        tempAutoEnd = 1;
        delete tempTimer;
        tempTimer = new TemporarySelectionTimer(this);
        tempTimer->Start(milliseconds, FALSE);
    }
    tempScroll = scroll;
}

void qzMediaTextBuffer::EndTemporarySelection()
{
    if (!tempOn)
        return;
    tempAutoEnd = -1;
    ChangeSelection(FALSE, 0, selStart, selEnd, caretAtLineEnd, tempScroll);
    // A busy buffer ignored the change: the temporary selection ends all the same.
    if (tempOn) {
        tempOn = FALSE;
        tempAutoEnd = 0;
        delete tempTimer;
        tempTimer = nullptr;
        QueueRangeRedraw(std::min(selStart, tempStart), std::max(selEnd, tempEnd));
    }
}

// ---- Styles ----

// The buffer whose style change is making the styles it needs: the list tells its watchers of
// each new style, which no snip uses yet, and the change measures its own snips again.
static qzMediaTextBuffer* qzStylingBuffer = nullptr;

TextStyleRecord::~TextStyleRecord() { ranges.DeleteContents(TRUE); }

namespace {

struct StyledRange : qzObject {
    StyledRange(int start, int end, qzStyle* style) : start(start), end(end), style(style) {}
    int start, end;
    qzStyle* style;
};

}  // namespace

void TextStyleRecord::AddRange(int rangeStart, int rangeEnd, qzStyle* previous)
{
    if (qzNode* last = ranges.Last()) {
        StyledRange* r = (StyledRange*)last->Data();
        if (r->end == rangeStart && r->style == previous) {
            r->end = rangeEnd;
            return;
        }
    }
    ranges.Append(new StyledRange(rangeStart, rangeEnd, previous));
}

void TextStyleRecord::FollowEdit(int editStart, int editEnd, int change)
{
    for (qzNode* node = ranges.First(); node;) {
        qzNode* next = node->Next();
        StyledRange* r = (StyledRange*)node->Data();
        if (!qzFollowEdit(&r->start, &r->end, editStart, editEnd, change))
            ranges.DeleteNode(node);
        node = next;
    }
    if (!qzFollowEdit(&start, &end, editStart, editEnd, change))
        start = end = editStart;
}

int TextStyleRecord::TakeBack(qzMediaBuffer* buffer)
{
    qzMediaTextBuffer* text = (qzMediaTextBuffer*)buffer;
    for (qzNode* node = ranges.First(); node; node = node->Next()) {
        StyledRange* r = (StyledRange*)node->Data();
        text->ApplyNamedStyle(r->style, r->start, r->end);
    }
    if (!continues)
        text->SetSelection(start, end, FALSE, TRUE);
    return continues;
}

void qzMediaTextBuffer::ApplyStyle(qzStyleAdjustment* delta) { ApplyStyle(delta, -1, -1); }

// Missing positions: the selection, or only the given start.
static void qzStyleRange(int selStart, int selEnd, int* start, int* end)
{
    if (*start < 0) {
        *start = selStart;
        if (*end < 0)
            *end = selEnd;
    } else if (*end < 0) {
        *end = *start;
    }
}

void qzMediaTextBuffer::ApplyStyle(qzStyleAdjustment* delta, int start, int end)
{
    qzStyleRange(selStart, selEnd, &start, &end);
    ApplyStyleCore(nullptr, delta, start, end);
}

void qzMediaTextBuffer::ApplyNamedStyle(qzStyle* style, int start, int end)
{
    qzStyleRange(selStart, selEnd, &start, &end);
    // None: "Standard" below.
    ApplyStyleCore(style, nullptr, start, end);
}

void qzMediaTextBuffer::ApplyStyleCore(qzStyle* style, qzStyleAdjustment* delta, int start, int end)
{
    if (busy || IsLocked() || (style && !styleList->Holds(style)))
        return;
    if (start < 0)
        start = 0;
    start = std::min(start, length);
    end = std::min(end, length);
    if (start > end)
        return;
    if (!style && !delta)
        style = StandardStyle();
    // A delta that changes nothing would only make a copy of each style.
    if (!style && delta->SameAs(qzStyleAdjustment()))
        return;

    if (start == end) {
        if (start != selStart || end != selEnd)
            return;
        // At the caret the style waits for the next typed text; deltas given one after the other
        // add up there as they would over text.
        if (style)
            caretStyle = style;
        else {
            qzStyle* current = caretStyle ? caretStyle : SnipAt(start, qzSNIP_BEFORE)->style;
            caretStyle = styleList->StyleFor(current, *delta);
        }
        return;
    }

    MakeBoundaries(start, end);
    Bool wasModified = modified;
    TextStyleRecord* record = new TextStyleRecord(start, end, batchContinues || !wasModified);
    // Text in many runs holds few styles: each is looked up in the list once.
    std::unordered_map<qzStyle*, qzStyle*> derived;
    qzMediaTextBuffer* outer = qzStylingBuffer;
    qzStylingBuffer = this;
    int at = 0;
    for (qzSnip* s = SnipAt(start, qzSNIP_AFTER_OR_NONE, &at); s && at < end; at += s->count, s = s->next) {
        qzStyle* target = style;
        if (!target) {
            auto found = derived.find(s->style);
            if (found != derived.end())
                target = found->second;
            else
                target = derived[s->style] = styleList->StyleFor(s->style, *delta);
        }
        if (target == s->style || s->count <= 0)
            continue;
        record->AddRange(at, at + s->count, s->style);
        s->style = target;
        s->InvalidateSize();
        MarkLineChanged(LineOf(s));
    }
    qzStylingBuffer = outer;
    if (record->IsEmpty()) {
        delete record;
        return;
    }
    if (!wasModified)
        PushUndoRecord(new UnmodifyRecord);
    PushUndoRecord(record);
    if (batchDepth)
        batchContinues = TRUE;
    MergeAt(start);
    MergeAt(end);
    changedSinceNotice = TRUE;
    if (!wasModified)
        MarkModified(TRUE);
    RefreshAfterChange();
}

void qzMediaTextBuffer::MoveToStyleList(qzStyleList* list)
{
    if (list && list != styleList) {
        // Each style once, in list order, so that bases are mapped before what derives from them.
        std::unordered_map<qzStyle*, qzStyle*> mapped;
        for (qzNode* node = styleList->First(); node; node = node->Next()) {
            qzStyle* old = (qzStyle*)node->Data();
            mapped[old] = list->Adopt(old);
        }
        for (qzSnip* s = firstSnip; s; s = s->next) {
            auto found = mapped.find(s->style);
            s->style = found != mapped.end() ? found->second : list->Adopt(s->style);
        }
        if (caretStyle) {
            auto found = mapped.find(caretStyle);
            caretStyle = found != mapped.end() ? found->second : nullptr;
        }
        // Records hold snips and styles of the old list, which goes with the last use.
        if (styleList->UseCount() <= 1)
            ClearUndoRings();
    }
    qzMediaBuffer::MoveToStyleList(list);
    InvalidateSizes();
    QueueRangeRedraw(-1, -1);
}

void qzMediaTextBuffer::OnStyleChanged(qzStyle* style)
{
    if (qzStylingBuffer == this)
        return;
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
