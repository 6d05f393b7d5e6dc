// The text buffer's answers to the user: mouse and key events, and word boundaries.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "foundation/qzEvent.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzWordBreakMap.h"


void qzMediaTextBuffer::OnMouse(qzMouseEvent* event)
{
    if (host)
        HandleMouse(event);
}

void qzMediaTextBuffer::OnKey(qzKeyEvent* event)
{
    if (caretSnip && (caretSnip->flags & qzSNIP_HANDLES_EVENTS)) {
        float x = 0, y = 0;
        LocateSnip(caretSnip, &x, &y);
        float ex = x, ey = y;
        LocalToGlobal(&x, &y);
        caretSnip->OnKey(GetDrawingContext(), x, y, ex, ey, event);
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

void qzMediaTextBuffer::HandleMouseDefault(qzMouseEvent*) {}

void qzMediaTextBuffer::HandleKeyDefault(qzKeyEvent* event)
{
    long code = event ? event->KeyCode() : 0;
    if (code == 13 || code == 9 || (code >= 32 && code <= 126))
        TypeChar((int)code);
    else if (code == 8 || code == 127)
        DeleteKey();
}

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
