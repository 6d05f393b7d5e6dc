// The text buffer's answers to the user: mouse and key events, selecting by dragging, click
// ranges, word boundaries and searching.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "foundation/qzEvent.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzWordBreakMap.h"
#include "windows/qzKeyCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

// ---- Events ----

// A press of any button; the second press of a double click comes as a double click.
static Bool qzPressed(qzMouseEvent* event) { return event->ButtonDown() || event->ButtonDClick(); }

// Where a snip that takes events is: on the view (as it is drawn) and in the buffer.
static void qzSnipPlace(qzMediaTextBuffer* buffer, qzSnip* snip, float* viewX, float* viewY, float* x, float* y)
{
    *x = *y = 0;
    buffer->LocateSnip(snip, x, y);
    float ox = 0, oy = 0;
    if (qzBufferHost* host = buffer->GetHost())
        host->GetBufferDC(&ox, &oy);
    *viewX = *x - ox;
    *viewY = *y - oy;
}

void qzMediaTextBuffer::OnMouse(qzMouseEvent* event)
{
    if (!host || !event)
        return;
    if (!event->Moving())
        EndRuns(2);
    if (qzPressed(event) && CheckLayout(TRUE)) {
        float ox = 0, oy = 0;
        host->GetBufferDC(&ox, &oy);
        Bool onIt = FALSE;
        int p = PositionAtPoint(event->x + ox, event->y + oy, nullptr, &onIt);
        qzSnip* under = onIt ? SnipAt(p, qzSNIP_AFTER_OR_NONE) : nullptr;
        // Only a snip that takes events can hold the caret.
        if (under && !(under->flags & qzSNIP_HANDLES_EVENTS))
            under = nullptr;
        if (under != caretSnip) {
            BeginBatch(TRUE);
            GiveCaretToSnip(under);
            EndBatch();
        }
    }
    if (caretSnip && (caretSnip->flags & qzSNIP_HANDLES_EVENTS)) {
        float vx, vy, x, y;
        qzSnipPlace(this, caretSnip, &vx, &vy, &x, &y);
        caretSnip->OnMouse(GetDrawingContext(), vx, vy, x, y, event);
        return;
    }
    HandleMouse(event);
}

void qzMediaTextBuffer::OnKey(qzKeyEvent* event)
{
    if (caretSnip && (caretSnip->flags & qzSNIP_HANDLES_EVENTS)) {
        float vx, vy, x, y;
        qzSnipPlace(this, caretSnip, &vx, &vy, &x, &y);
        caretSnip->OnKey(GetDrawingContext(), vx, vy, x, y, event);
        return;
    }
    HandleKey(event);
}

void qzMediaTextBuffer::SetFocused(Bool flag)
{
    if (SetCaretOwned(flag))
        RefreshCaret();
}

int qzMediaTextBuffer::GiveCaretToSnip(qzSnip* snip)
{
    qzSnip* old = caretSnip;
    int answer = MoveCaretToSnip(snip);
    if (old != caretSnip)
        RefreshCaret();
    return answer;
}

void qzMediaTextBuffer::HandleMouseDefault(qzMouseEvent* event)
{
    if (!host || !event || !CheckLayout(TRUE))
        return;
    float ox = 0, oy = 0;
    host->GetBufferDC(&ox, &oy);
    Bool atLineEnd = FALSE, onIt = FALSE;
    int p = PositionAtPoint(event->x + ox, event->y + oy, &atLineEnd, &onIt);
    // Only the text itself is clickable: not the blank beside a line's end.
    qzClickRange* under = onIt ? FindClickRange(p) : nullptr;

    if (qzPressed(event)) {
        if (under) {
            trackingClick = TRUE;
            trackedRange = under;
            ShowTextPointer(FALSE);
            HighlightClickRange(under, TRUE);
            return;
        }
        dragAnchor = p;
        if (event->ShiftDown())
            dragAnchor = selStart < p ? selStart : selEnd;
        dragging = TRUE;
        if (dragAnchor <= p)
            SetSelectionBiased(2, dragAnchor, p, atLineEnd, TRUE);
        else
            SetSelectionBiased(-2, p, dragAnchor, atLineEnd, TRUE);
    } else if (event->Dragging()) {
        if (dragging) {
            int start = std::min(dragAnchor, p), end = std::max(dragAnchor, p);
            if (start != selStart || end != selEnd)
                SetSelectionBiased(dragAnchor <= p ? 2 : -2, start, end, atLineEnd, TRUE);
        } else if (trackingClick && trackedRange) {
            Bool inside = onIt && p >= trackedRange->start && p <= trackedRange->end;
            if (inside != trackedRange->highlighted)
                HighlightClickRange(trackedRange, inside);
        }
    } else if (event->ButtonUp()) {
        if (dragging) {
            dragging = FALSE;
        } else if (trackingClick) {
            qzClickRange* range = trackedRange;
            trackingClick = FALSE;
            trackedRange = nullptr;
            ShowTextPointer(TRUE);
            // The release itself must lie on the range: no motion event need come between the
            // press and a release elsewhere.
            Bool inside = range && onIt && p >= range->start && p <= range->end;
            if (range && range->highlighted) {
                HighlightClickRange(range, FALSE);
                // Last: the callback may change the buffer and its ranges.
                if (inside && range->callback)
                    range->callback(this, range->start, range->end, range->data);
            }
        }
    } else if (event->Moving()) {
        ShowTextPointer(under == nullptr);
    }
}

void qzMediaTextBuffer::HandleKeyDefault(qzKeyEvent* event)
{
    long code = event ? event->KeyCode() : 0;
    if (code == 13 || code == 9 || (code >= 32 && code <= 126))
        TypeChar((int)code);
    else if (code == 8 || code == 127)
        DeleteKey();
    else if (code >= QZK_END && code <= QZK_DOWN)
        MoveCaret((int)code, event->ShiftDown(), 1);
}

// ---- Click ranges ----

QZ_IMPLEMENT_ABSTRACT_CLASS(qzClickRange, qzObject)

// The ranges of every buffer draw their serial numbers from one count.
static int qzClickRangeCount = 0;

qzClickRange::qzClickRange(int start, int end, qzClickRangeFunction callback, void* data, qzStyleAdjustment* delta)
    : start(start), end(end), callback(callback), data(data),
      delta(delta ? new qzStyleAdjustment(*delta) : new qzStyleAdjustment), highlighted(FALSE), records(nullptr),
      serial(++qzClickRangeCount)
{
}

qzClickRange::~qzClickRange()
{
    delete records;
    delete delta;
}

qzClickRange* qzMediaTextBuffer::AddClickRange(int start, int end, qzClickRangeFunction callback, void* data,
                                               qzStyleAdjustment* delta)
{
    qzClickRange* range = new qzClickRange(start, end, callback, data, delta);
    clickRanges.Append(range);
    return range;
}

void qzMediaTextBuffer::RemoveClickRange(int start, int end)
{
    for (qzNode* node = clickRanges.First(); node;) {
        qzNode* next = node->Next();
        qzClickRange* range = (qzClickRange*)node->Data();
        if (range->start == start && range->end == end) {
            if (range == trackedRange) {
                trackingClick = FALSE;
                trackedRange = nullptr;
            }
            HighlightClickRange(range, FALSE);
            clickRanges.DeleteNode(node);
        }
        node = next;
    }
}

qzClickRange* qzMediaTextBuffer::FindClickRange(int position)
{
    for (qzNode* node = clickRanges.First(); node; node = node->Next()) {
        qzClickRange* range = (qzClickRange*)node->Data();
        if (range->start <= position && position < range->end)
            return range;
    }
    return nullptr;
}

void qzMediaTextBuffer::RestoreClickRange(qzClickRange* range)
{
    if (range)
        clickRanges.Append(range);
}

qzClickRange* qzMediaTextBuffer::ClickRangeBySerial(int serial)
{
    for (qzNode* node = clickRanges.First(); node; node = node->Next()) {
        qzClickRange* range = (qzClickRange*)node->Data();
        if (range->serial == serial)
            return range;
    }
    return nullptr;
}

void qzMediaTextBuffer::MoveClickRange(qzClickRange* range, int start, int end)
{
    // The temporary selection is the pressed range's highlight: it must not stay behind.
    if (range->highlighted && tempOn && tempStart == range->start && tempEnd == range->end) {
        tempStart = start;
        tempEnd = end;
    }
    range->start = start;
    range->end = end;
}

void qzMediaTextBuffer::HighlightClickRange(qzClickRange* range, Bool on)
{
    on = on ? TRUE : FALSE;
    if (!range || range->highlighted == on)
        return;
    BeginBatch(TRUE);
    if (on) {
        // The highlight is styled text the range takes back itself: its records stay out of the
        // undo history, and they continue one another so that taking them back leaves the
        // selection where it is.
        StartRecording();
        ShowTemporarySelection(range->start, range->end, FALSE, FALSE, 0);
        batchContinues = TRUE;
        ApplyStyle(range->delta, range->start, range->end);
        range->records = StopRecording();
    } else {
        // Taking the records back makes records of its own: they are dropped as well.
        StartRecording();
        TakeBackList(range->records);
        delete StopRecording();
        delete range->records;
        range->records = nullptr;
        EndTemporarySelection();
    }
    range->highlighted = on;
    EndBatch();
}

Bool qzFollowEdit(int* spanStart, int* spanEnd, int start, int end, int change)
{
    int& s = *spanStart;
    int& e = *spanEnd;
    if (s >= start && e <= end)
        return FALSE;
    if (s >= end) {
        s += change;
        e += change;
    } else if (s <= start && e >= end) {
        e += change;
    } else if (s >= start) {
        s = start;
        e += change;
    } else if (e > start) {
        e = start;
    }
    return s < e;
}

void qzMediaTextBuffer::ShiftClickRanges(int start, int end, int change, TextDeleteRecord* record)
{
    for (qzNode* node = clickRanges.First(); node;) {
        qzNode* next = node->Next();
        qzClickRange* range = (qzClickRange*)node->Data();
        int followedStart = range->start, followedEnd = range->end;
        if (qzFollowEdit(&followedStart, &followedEnd, start, end, change)) {
            // The highlight's records are taken back on release: they must find the range's text
            // where it is then.
            if (range->highlighted && range->records)
                for (int i = 0; i < range->records->Number(); i++)
                    range->records->Nth(i)->FollowEdit(start, end, change);
            // The text a deletion's undo puts back would shift a range that starts after it,
            // but not undo a cut-off start or end, and it would join a range ending where it goes in.
            Bool undoMisses = record && range->start < end && range->end >= start;
            int oldStart = range->start, oldEnd = range->end;
            MoveClickRange(range, followedStart, followedEnd);
            if (undoMisses)
                record->AddMovedRange(range, oldStart, oldEnd);
        } else {
            if (range == trackedRange) {
                trackingClick = FALSE;
                trackedRange = nullptr;
            }
            if (range->highlighted) {
                // Its text is gone: the highlight is not taken back, and the temporary selection
                // that showed it ends at the next command.
                delete range->records;
                range->records = nullptr;
                range->highlighted = FALSE;
                if (tempOn && !tempAutoEnd)
                    tempAutoEnd = 1;
            }
            node->SetData(nullptr);
            clickRanges.DeleteNode(node);
            if (record)
                record->AddClickback(range);
            else
                delete range;
        }
        node = next;
    }
}

// ---- Words ----

static int qzReadBufferCharacter(void* data, int position)
{
    qzMediaTextBuffer* buffer = (qzMediaTextBuffer*)data;
    if (position < 0 || position >= buffer->GetLength())
        return -1;
    return buffer->CharAt(position) & 0xFF;
}

void qzMediaTextBuffer::WordBounds(int* start, int* end, int reason)
{
    int startIn = start ? *start : 0, endIn = end ? *end : 0;
    if (wordBreakFunction)
        wordBreakFunction(this, start, end, reason, wordBreakData);
    else {
        // The standard words: the classes of the buffer's word-break map.
        qzWordBreakMap* map = wordBreakMap ? wordBreakMap : qzGetDefaultWordBreakMap();
        map->FindWordBounds(qzReadBufferCharacter, this, start, end, reason);
    }
    if (start && *start > startIn)
        *start = startIn;
    if (end && *end < endIn)
        *end = endIn;
}

void qzMediaTextBuffer::UseWordBreakMap(qzWordBreakMap* map)
{
    if (map == wordBreakMap)
        return;
    if (map)
        map->AdjustUseCount(1);
    qzWordBreakMap* old = wordBreakMap;
    wordBreakMap = map;
    if (old) {
        old->AdjustUseCount(0);
        if (!old->IsInUse())
            delete old;
    }
}

// ---- Search ----

namespace {

// Only the ASCII letters have a lower case here.
inline int Folded(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The pattern in the search direction with its failure table, matched character by character;
// after a match it starts afresh, so matches do not overlap.
class PatternMatcher
{
public:
    PatternMatcher(const char* text, int direction, Bool caseSensitive)
        : fold(!caseSensitive), pattern(text, text + strlen(text)), failure(pattern.size(), 0), state(0)
    {
        for (char& c : pattern)
            c = (char)(fold ? Folded((unsigned char)c) : (unsigned char)c);
        if (direction < 0)
            std::reverse(pattern.begin(), pattern.end());
        for (size_t i = 1, k = 0; i < pattern.size(); i++) {
            while (k > 0 && pattern[i] != pattern[k])
                k = failure[k - 1];
            if (pattern[i] == pattern[k])
                k++;
            failure[i] = k;
        }
    }
    int Length() const { return (int)pattern.size(); }
    // TRUE when the character completes a match.
    Bool Take(unsigned char c)
    {
        char folded = (char)(fold ? Folded(c) : c);
        while (state > 0 && pattern[state] != folded)
            state = failure[state - 1];
        if (pattern[state] == folded)
            state++;
        if (state < pattern.size())
            return FALSE;
        state = 0;
        return TRUE;
    }

private:
    Bool fold;
    std::vector<char> pattern;
    std::vector<size_t> failure;
    size_t state;
};

// Reads the characters from start towards end through the snips' one-character forms, a piece of
// at most 255 at a time; found (position of the character that completed a match) answers FALSE
// to stop.
template <class Found>
void SearchBuffer(qzMediaTextBuffer* buffer, PatternMatcher& matcher, int direction, int start, int end, Found found)
{
    char piece[255];
    int at = 0;
    if (direction > 0) {
        qzSnip* s = buffer->SnipAt(start, qzSNIP_AFTER_OR_NONE, &at);
        int offset = start - at, position = start;
        while (s && position < end) {
            int n = std::min(std::min(s->count - offset, end - position), (int)sizeof piece);
            if (n > 0) {
                s->CopyTextInto(piece, offset, n);
                for (int i = 0; i < n; i++)
                    if (matcher.Take((unsigned char)piece[i]) && !found(position + i))
                        return;
                offset += n;
                position += n;
            }
            if (offset >= s->count) {
                s = s->next;
                offset = 0;
            }
        }
        return;
    }
    qzSnip* s = buffer->SnipAt(start, qzSNIP_BEFORE_OR_NONE, &at);
    int offset = start - at, position = start;
    while (s && position > end) {
        int n = std::min(std::min(offset, position - end), (int)sizeof piece);
        if (n > 0) {
            s->CopyTextInto(piece, offset - n, n);
            for (int i = n - 1; i >= 0; i--)
                if (matcher.Take((unsigned char)piece[i]) && !found(position - n + i))
                    return;
            offset -= n;
            position -= n;
        }
        if (offset <= 0) {
            s = s->previous;
            offset = s ? s->count : 0;
        }
    }
}

// The direction and the positions of a search made whole; FALSE when nothing can be found.
Bool SearchRange(qzMediaTextBuffer* buffer, const char* text, int* direction, int* start, int* end)
{
    *direction = *direction < 0 ? -1 : 1;
    if (*start < 0)
        *start = buffer->SelectionStart();
    if (*end < 0)
        *end = *direction < 0 ? 0 : buffer->GetLength();
    *start = std::min(*start, buffer->GetLength());
    *end = std::min(*end, buffer->GetLength());
    if (!text || !*text)
        return FALSE;
    return *direction > 0 ? *end >= *start : *end <= *start;
}

// The answer for the character that completed a match: forward the match's last character and
// backward its first, or with matchEnd the other end.
int MatchAnswer(int position, int direction, int length, Bool matchEnd)
{
    if (!matchEnd)
        return position;
    return direction > 0 ? position - length + 1 : position + length;
}

}  // namespace

int qzMediaTextBuffer::Search(const char* text, int direction, int start, int end, Bool matchEnd, Bool caseSensitive)
{
    if (!SearchRange(this, text, &direction, &start, &end))
        return -1;
    PatternMatcher matcher(text, direction, caseSensitive);
    int answer = -1;
    SearchBuffer(this, matcher, direction, start, end, [&](int position) {
        answer = MatchAnswer(position, direction, matcher.Length(), matchEnd);
        return FALSE;
    });
    return answer;
}

int* qzMediaTextBuffer::SearchAll(const char* text, int* count, int direction, int start, int end, Bool matchEnd,
                                  Bool caseSensitive)
{
    if (count)
        *count = 0;
    if (!SearchRange(this, text, &direction, &start, &end))
        return nullptr;
    PatternMatcher matcher(text, direction, caseSensitive);
    int room = 10, n = 0;
    int* found = nullptr;
    SearchBuffer(this, matcher, direction, start, end, [&](int position) {
        if (!found)
            found = new int[(size_t)room];
        else if (n == room) {
            int* grown = new int[(size_t)room * 2];
            memcpy(grown, found, sizeof(int) * (size_t)n);
            delete[] found;
            found = grown;
            room *= 2;
        }
        found[n++] = MatchAnswer(position, direction, matcher.Length(), matchEnd);
        return TRUE;
    });
    if (count)
        *count = n;
    return found;
}
