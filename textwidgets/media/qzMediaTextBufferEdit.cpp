// The text buffer's changes: insertion and deletion with their undo records, the clipboard,
// cutting to the end of a line, text extraction and edit batches.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "foundation/qzUtilities.h"
#include "textwidgets/media/qzKeymap.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "windows/qzCommonDialogs.h"

#include <cctype>
#include <cstring>
#include <new>

// ---- Undo records ----

int TextInsertRecord::TakeBack(qzMediaBuffer* buffer)
{
    qzMediaTextBuffer* text = (qzMediaTextBuffer*)buffer;
    text->Delete(start, end, TRUE);
    if (!continues)
        text->SetSelection(start, start, FALSE, TRUE);
    return continues;
}

TextDeleteRecord::~TextDeleteRecord()
{
    if (!takenBack) {
        snips.DeleteContents(TRUE);
        clickbacks.DeleteContents(TRUE);
    }
}

void TextDeleteRecord::AddMovedRange(qzClickRange* range, int rangeStart, int rangeEnd)
{
    moved.push_back({range->serial, rangeStart, rangeEnd, range->start, range->end});
}

int TextDeleteRecord::TakeBack(qzMediaBuffer* buffer)
{
    qzMediaTextBuffer* text = (qzMediaTextBuffer*)buffer;
    // Of the ranges the deletion moved, those still as it left them get their old positions back
    // (one changed or removed since is the user's doing, and stays so).
    std::vector<const MovedRange*> movedBack;
    for (const MovedRange& m : moved) {
        qzClickRange* range = text->ClickRangeBySerial(m.serial);
        if (range && range->start == m.afterStart && range->end == m.afterEnd)
            movedBack.push_back(&m);
    }
    // The snips were taken last first: each goes in at the start, before the one put in before.
    for (qzNode* node = snips.First(); node; node = node->Next()) {
        qzSnip* snip = (qzSnip*)node->Data();
        snip->flags &= ~qzSNIP_OWNED;
        text->InsertSnip(snip, start, -1);
        // One the buffer would not take (an empty run, a refusing hook) is not kept anywhere.
        if (snip->GetHost() != text->GetSnipHost())
            delete snip;
    }
    snips.Clear();
    // The click ranges the deletion took away come back with their text.
    for (qzNode* node = clickbacks.First(); node; node = node->Next())
        text->RestoreClickRange((qzClickRange*)node->Data());
    clickbacks.Clear();
    // After the text: putting it back moved them by the rule for insertions.
    for (const MovedRange* m : movedBack) {
        qzClickRange* range = text->ClickRangeBySerial(m->serial);
        if (range && m->end <= text->GetLength())
            text->MoveClickRange(range, m->start, m->end);
    }
    takenBack = TRUE;
    if (!continues)
        text->SetSelection(end, end, FALSE, TRUE);
    return continues;
}

// ---- Runs and batches ----

void qzMediaTextBuffer::EndRuns(int kindOfEnd)
{
    if (kindOfEnd != 2 && keymap)
        keymap->ClearPrefix();
    if (tempOn && tempAutoEnd == 1)
        EndTemporarySelection();
    typingRun = deletingRun = verticalRun = anchorOn = FALSE;
    if (kindOfEnd != 1)
        batchContinues = FALSE;
    killRun = FALSE;
}

void qzMediaTextBuffer::BeginBatch(Bool undoable)
{
    EndRuns(1);
    if (batchDepth == 0) {
        if (!undoable)
            SetUndoOff(TRUE);
        OnBatchStart();
    }
    batchDepth++;
}

void qzMediaTextBuffer::EndBatch()
{
    if (--batchDepth > 0)
        return;
    batchDepth = 0;
    EndRuns();
    RedrawPending();
    SetUndoOff(FALSE);
    OnBatchEnd();
}

// ---- Insertion ----

// Carriage returns become newlines, and a CR LF pair one newline: text from other programs ends
// its lines with both. Answers the text itself when it holds no carriage return.
static const char* qzUnifyLineEnds(const char* text, int* count, char** made)
{
    *made = nullptr;
    if (!memchr(text, '\r', (size_t)*count))
        return text;
    char* out = new (std::nothrow) char[(size_t)*count];
    if (!out)
        return nullptr;
    int n = 0;
    for (int i = 0; i < *count; i++) {
        if (text[i] == '\r') {
            out[n++] = '\n';
            if (i + 1 < *count && text[i + 1] == '\n')
                i++;
        } else {
            out[n++] = text[i];
        }
    }
    *count = n;
    *made = out;
    return out;
}

qzSnip* qzMediaTextBuffer::SnipBefore(int position, Bool atEnd, int* snipStart)
{
    if (!atEnd)
        return SnipAt(position, qzSNIP_BEFORE_OR_NONE, snipStart);
    qzSnip* before = position > 0 ? lastSnip : nullptr;
    *snipStart = before ? position - before->count : 0;
    return before;
}

qzSnip* qzMediaTextBuffer::InsertPlainRun(const char* text, int count, int position, qzStyle** style, Bool atEnd)
{
    int at = 0;
    qzSnip* before = SnipBefore(position, atEnd, &at);
    qzTextSnip* into = nullptr;
    int offset = 0;
    if (before && (before->flags & qzSNIP_IS_TEXT) && !caretStyle) {
        if ((before->flags & qzSNIP_CAN_MERGE) && before->IsKindOf(&qzTextSnip::classRecord) &&
            !before->IsKindOf(&qzTabSnip::classRecord) && (!*style || *style == before->style)) {
            into = (qzTextSnip*)before;
            offset = position - at;
        }
        if (!*style)
            *style = before->style;
    } else if (!*style) {
        *style = caretStyle ? caretStyle : StandardStyle();
        caretStyle = nullptr;
    }
    if (!into)
        into = MakeEmptyTextSnip(position, *style, atEnd ? count : 0, atEnd);
    if (!into->InsertText(text, count, offset))
        return nullptr;
    qzLineRecord* line = LineOf(into);
    line->RecountLength();
    MarkLineChanged(line);
    return into;
}

int qzMediaTextBuffer::InsertCore(qzSnip* snip, const char* text, int count, int start, int end, Bool typing)
{
    if (busy || IsLocked() || start < 0)
        return 0;
    if (!snip && (!text || count <= 0))
        return 0;
    if (start > length)
        start = length;
    if (!(start == selStart && (end < 0 || end == start)))
        caretStyle = nullptr;

    char* unified = nullptr;
    if (!snip) {
        text = qzUnifyLineEnds(text, &count, &unified);
        if (!text)
            return 0;
    }

    Bool replacing = end > start;
    if (replacing) {
        BeginBatch(TRUE);
        if (!Delete(start, end < length ? end : length, TRUE)) {
            EndBatch();
            delete[] unified;
            return 0;
        }
    }
    int oldSelStart = selStart;
    int oldLines = lineCount;
    int inserted = 0;

    if (snip) {
        if (snip->count <= 0 || snip->IsOwned() || !MayInsert(start, snip->count)) {
            if (replacing)
                EndBatch();
            return 0;
        }
        if (!snip->snipClass)
            qzMediaMessage("Inserting a snip without a class. Data will be lost if you try to save the file.",
                           "Warning", qzOK | qzCENTRE);
        AdoptSnip(snip);
        LinkSnipAt(snip, start, start == length);
        inserted = snip->count;
    } else {
        if (!MayInsert(start, count)) {
            if (replacing)
                EndBatch();
            delete[] unified;
            return 0;
        }
        // Runs of ordinary characters go into text snips; each newline and tab becomes a snip of
        // its own, all in the style the first run takes. Text that goes in at the end (a text
        // file as it loads) goes on at the end: nothing is looked for.
        qzStyle* style = nullptr;
        int position = start;
        Bool atEnd = start == length;
        for (int i = 0; i < count;) {
            int j = i;
            while (j < count && text[j] != '\n' && text[j] != '\t')
                j++;
            if (j > i) {
                if (!InsertPlainRun(text + i, j - i, position, &style, atEnd))
                    break;
                position += j - i;
            }
            if (j < count) {
                if (!style) {
                    // The first character is the newline or tab: it takes the style the run would.
                    int at = 0;
                    qzSnip* before = SnipBefore(position, atEnd, &at);
                    if (before && (before->flags & qzSNIP_IS_TEXT) && !caretStyle)
                        style = before->style;
                    else
                        style = caretStyle ? caretStyle : StandardStyle();
                    caretStyle = nullptr;
                }
                qzTextSnip* special;
                if (text[j] == '\t') {
                    special = new qzTabSnip;
                    special->InsertText("\t", 1, 0);
                } else {
                    special = qzTextSnip::WithRoom(1);
                    special->InsertText("\n", 1, 0);
                    special->flags = (special->flags | qzSNIP_INVISIBLE | qzSNIP_NEWLINE | qzSNIP_HARD_NEWLINE) &
                                     ~qzSNIP_CAN_MERGE;
                }
                special->AssignNewId();
                special->style = style;
                LinkSnipAt(special, position, atEnd);
                position++;
            }
            i = j + 1;
        }
        inserted = position - start;
    }
    delete[] unified;
    if (!inserted) {
        if (replacing)
            EndBatch();
        return 0;
    }

    length += inserted;
    ShiftClickRanges(start, start, inserted, nullptr);
    Bool wasModified = modified;
    if (KeepsUndoRecords()) {
        if (!wasModified)
            PushUndoRecord(new UnmodifyRecord);
        int continues = replacing || (typing && typingRun) || batchContinues || !wasModified;
        PushUndoRecord(new TextInsertRecord(start, inserted, continues));
    }
    if (batchDepth)
        batchContinues = TRUE;
    if (selStart >= start)
        selStart += inserted;
    if (selEnd >= start)
        selEnd += inserted;
    FinishChange(start, start == oldSelStart, oldLines, wasModified);
    int result = Inserted(start, inserted);
    if (replacing)
        EndBatch();
    return result;
}

void qzMediaTextBuffer::AdoptSnip(qzSnip* snip)
{
    if ((snip->flags & qzSNIP_NEWLINE) && !(snip->flags & qzSNIP_HARD_NEWLINE))
        snip->flags &= ~qzSNIP_NEWLINE;
    snip->style = snip->style ? styleList->Adopt(snip->style) : StandardStyle();
    snip->InvalidateSize();
}

void qzMediaTextBuffer::FinishChange(int start, Bool scroll, int oldLines, Bool wasModified, Bool redrawLater)
{
    UpdateExtraLine();
    if (scroll)
        DelayScroll(selStart, selEnd, caretAtLineEnd, 0);
    changedSinceNotice = TRUE;
    caretStyle = nullptr;
    // Lines added or taken away move everything below; a read appending snips moves nothing
    // below them, and one redraw from the first does for all (for every snip it was a redraw
    // queued again from the same place).
    if (redrawLater) {
        if (appendedFrom < 0)
            appendedFrom = start;
    } else if (lineCount != oldLines)
        QueueRangeRedraw(start, -1);
    else
        RefreshAfterChange();
    if (!wasModified)
        MarkModified(TRUE);
}

int qzMediaTextBuffer::InsertText(const char* text, int start, int end)
{
    return text ? InsertCore(nullptr, text, (int)strlen(text), start, end, FALSE) : 0;
}

int qzMediaTextBuffer::InsertText(const char* text) { return InsertText(text, selStart, selEnd); }

int qzMediaTextBuffer::InsertCount(int count, const char* text, int start, int end)
{
    return InsertCore(nullptr, text, count, start, end, FALSE);
}

int qzMediaTextBuffer::InsertCount(int count, const char* text) { return InsertCount(count, text, selStart, selEnd); }

int qzMediaTextBuffer::InsertSnip(qzSnip* snip, int start, int end)
{
    return snip ? InsertCore(snip, nullptr, 0, start, end, FALSE) : 0;
}

void qzMediaTextBuffer::InsertSnip(qzSnip* snip) { InsertSnip(snip, selStart, selEnd); }

int qzMediaTextBuffer::TypeChar(int character, int start, int end)
{
    Bool keep = typingRun;
    EndRuns();
    typingRun = keep;
    char c = (char)character;
    int result = InsertCore(nullptr, &c, 1, start, end, TRUE);
    typingRun = TRUE;
    return result;
}

int qzMediaTextBuffer::TypeChar(int character) { return TypeChar(character, selStart, selEnd); }

Bool qzMediaTextBuffer::AppendReadSnip(qzSnip* snip)
{
    // Anything an edit would have to follow (undo records, click ranges to move) goes the
    // general way.
    if (!appendingLines || readPosition != length || busy || IsLocked() || KeepsUndoRecords() ||
        clickRanges.First() || !snip->snipClass)
        return FALSE;
    int start = length, count = snip->count;
    if (start != selStart)
        caretStyle = nullptr;
    if (count <= 0 || snip->IsOwned() || !MayInsert(start, count))
        return TRUE;
    AdoptSnip(snip);
    LinkSnipAt(snip, start, TRUE);
    length += count;
    if (batchDepth)
        batchContinues = TRUE;
    Bool scroll = start == selStart;
    if (selStart >= start)
        selStart += count;
    if (selEnd >= start)
        selEnd += count;
    FinishChange(start, scroll, lineCount, modified, TRUE);
    Inserted(start, count);
    return TRUE;
}

int qzMediaTextBuffer::ReadInsertSnip(qzSnip* snip)
{
    if (!snip)
        return 0;
    int before = length;
    if (!AppendReadSnip(snip))
        InsertSnip(snip, readPosition, -1);
    // Once the buffer holds the snip it is the buffer's, whatever a hook answered.
    if (snip->GetHost() != GetSnipHost())
        return 0;
    readPosition += length - before;
    return 1;
}

int qzMediaTextBuffer::ReadInsertSnipWithData(qzSnip* snip, qzSnipData* data)
{
    if (!ReadInsertSnip(snip))
        return 0;
    if (data)
        AttachSnipData(snip, data);
    return 1;
}

int qzMediaTextBuffer::ReadInsertText(const char* text)
{
    if (!text || !*text)
        return 1;
    int before = length;
    InsertText(text, readPosition, -1);
    readPosition += length - before;
    return length > before;
}

void qzMediaTextBuffer::AttachPastedRangeData(qzSnipData* data) { AttachRangeData(readStart, readPosition, data); }

// ---- Deletion ----

// Deletes the lines after the first up to the stop (none: to the end; first none: from the
// first line).
static void qzDeleteLinesBetween(qzLineRecord*& root, qzLineRecord* first, qzLineRecord* stop)
{
    qzLineRecord* line = first ? first->next : qzLineRecord::Leftmost(root);
    while (line && line != stop) {
        qzLineRecord* next = line->next;
        qzLineRecord::DeleteLine(line, root);
        line = next;
    }
}

int qzMediaTextBuffer::DeleteCore(int start, int end, Bool undoable, qzSnip* keep)
{
    if (busy || IsLocked())
        return 0;
    if (end == -1) {
        if (start <= 0)
            return 0;
        end = start--;
    }
    if (start < 0 || start >= end || start >= length)
        return 0;
    if (end > length)
        end = length;
    if (!MayDelete(start, end - start))
        return 0;
    MakeBoundaries(start, end);

    Bool wasModified = modified;
    TextDeleteRecord* record = nullptr;
    if (undoable && KeepsUndoRecords()) {
        if (!wasModified)
            PushUndoRecord(new UnmodifyRecord);
        record = new TextDeleteRecord(start, end, deletingRun || batchContinues || !wasModified);
    }
    int oldLength = length;
    int oldLines = lineCount;

    // The range's snips, from the one ending at end back to the one starting at start. A range
    // from the start begins at the first snip with positions: a walk back to it from the end, a
    // wait on memory at every snip, cost erasing a whole text as much as its deletion.
    qzSnip* last = SnipAt(end, qzSNIP_AT_END_EXACTLY);
    qzSnip* first = last;
    if (start == 0) {
        for (first = firstSnip; first != last && first->count == 0;)
            first = first->next;
    } else {
        for (int got = last->count; got < end - start && first->previous; got += first->count)
            first = first->previous;
    }
    qzSnip* before = first->previous;
    qzSnip* after = last->next;
    qzLineRecord* beforeLine = before ? LineOf(before) : nullptr;
    qzLineRecord* afterLine = after ? LineOf(after) : nullptr;
    // Everything goes: the snips leave no line to mend on the way, and the lines go at once after
    // them (freed before the snips they lie among, they cost the heap far more to take back).
    Bool everything = !before && !after;
    for (qzSnip* s = last;;) {
        qzSnip* previous = s->previous;
        Bool done = s == first;
        if (everything)
            s->line = nullptr;
        UnlinkSnip(s);
        if (record)
            record->AddSnip(s);
        else if (s != keep)
            delete s;
        if (done)
            break;
        s = previous;
    }

    // The lines: those wholly inside the range go; the line around the range is joined up.
    qzLineRecord* holding;
    if (everything) {
        qzLineRecord::DeleteTree(Lines());
        MakeInitialSnip();
        holding = nullptr;
    } else if (!after) {
        beforeLine->lastSnip = before;
        qzDeleteLinesBetween(Lines(), beforeLine, nullptr);
        holding = beforeLine;
    } else if (!before) {
        afterLine->firstSnip = after;
        qzDeleteLinesBetween(Lines(), nullptr, afterLine);
        holding = afterLine;
    } else if (before->flags & qzSNIP_NEWLINE) {
        afterLine->firstSnip = after;
        qzDeleteLinesBetween(Lines(), beforeLine, afterLine);
        holding = afterLine;
    } else {
        if (afterLine != beforeLine) {
            beforeLine->lastSnip = afterLine->lastSnip;
            qzDeleteLinesBetween(Lines(), beforeLine, afterLine->next);
        }
        holding = beforeLine;
    }
    if (holding) {
        holding->scrollSnip = nullptr;
        for (qzSnip* s = holding->firstSnip; s; s = s->next) {
            s->line = holding;
            if (s == holding->lastSnip)
                break;
        }
        holding->RecountLength();
        MarkLineChanged(holding);
        qzLineRecord* previous = holding->previous;
        if (wrapWidth > 0 && previous && !(previous->lastSnip->flags & qzSNIP_HARD_NEWLINE))
            previous->MarkFlowDirty();
    }
    ReloadLineEnds();

    ShiftClickRanges(start, end, start - end, record);
    if (record)
        PushUndoRecord(record);
    if (batchDepth)
        batchContinues = TRUE;
    int size = end - start;
    length -= size;
    MergeAt(start);
    if (selStart >= end)
        selStart -= size;
    else if (selStart > start)
        selStart = start;
    if (selEnd >= end)
        selEnd -= size;
    else if (selEnd > start)
        selEnd = start;
    if (end == oldLength)
        layoutInvalid = -1;
    FinishChange(start, start == selStart, oldLines, wasModified);
    return Deleted(start, size);
}

int qzMediaTextBuffer::Delete(int start, int end, Bool undoable) { return DeleteCore(start, end, undoable, nullptr); }

void qzMediaTextBuffer::EraseAll()
{
    if (length > 0)
        Delete(0, length);
}

void qzMediaTextBuffer::Clear()
{
    EndRuns();
    if (selStart < selEnd)
        Delete(selStart, selEnd);
}

void qzMediaTextBuffer::DeleteKey()
{
    Bool caretOnly = selStart == selEnd;
    Bool keep = deletingRun;
    EndRuns();
    // A run of deletions at a caret is one action; a deleted selection is an action of its own.
    deletingRun = keep && caretOnly;
    if (caretOnly)
        Delete(selStart, -1);
    else
        Delete(selStart, selEnd);
    deletingRun = caretOnly;
}

int qzMediaTextBuffer::RemoveSnip(qzSnip* snip)
{
    int at = GetSnipPosition(snip);
    if (at < 0 || snip->count <= 0)
        return 0;
    DeleteCore(at, at + snip->count, FALSE, snip);
    return snip->GetHost() == GetSnipHost() ? 0 : 1;
}

// ---- The clipboard ----

// A copy of a data list through its stream form (the clipboard owns what it holds).
static qzSnipData* qzCopyDataList(qzSnipData* data)
{
    if (!data)
        return nullptr;
    qzMediaMemorySink sink;
    qzMediaWriter writer(&sink);
    qzMediaBuffer::WriteSnipDataList(writer, data);
    int n = 0;
    char* block = sink.GetString(n);
    qzSnipData* copy = nullptr;
    if (writer.IsOk() && block) {
        qzMediaMemorySource source(block, n);
        qzMediaReader reader(&source);
        copy = qzMediaBuffer::ReadSnipDataList(reader);
    }
    delete[] block;
    return copy;
}

Bool qzMediaTextBuffer::ClipboardRange(int* start, int* end)
{
    if (*start < 0)
        *start = selStart;
    if (*end < 0)
        *end = selEnd;
    if (*start < 0)
        *start = 0;
    if (*end > length)
        *end = length;
    return *start < *end;
}

void qzMediaTextBuffer::Copy(Bool append, long time, int start, int end)
{
    if (!ClipboardRange(&start, &end))
        return;
    if (!append)
        qzEmptyMediaClipboard();
    MakeBoundaries(start, end);
    if (qzSnipData* data = qzCopyDataList(RangeExtraData(start, end)))
        qzSetMediaClipboardBufferData(data);
    int at = 0;
    for (qzSnip* s = SnipAt(start, qzSNIP_AFTER_OR_NONE, &at); s && at < end; at += s->count, s = s->next) {
        if (s->count <= 0)
            continue;
        qzSnip* copy = s->Copy();
        copy->flags &= ~qzSNIP_OWNED;
        qzMediaClipboardSnips->Append(copy);
        qzMediaClipboardSnipData->Append(qzCopyDataList(SnipExtraData(s)));
    }
    BeginCopyToClipboard(time);
}

void qzMediaTextBuffer::Cut(Bool append, long time, int start, int end)
{
    if (!ClipboardRange(&start, &end))
        return;
    BeginBatch(TRUE);
    Copy(append, time, start, end);
    Delete(start, end);
    EndBatch();
}

void qzMediaTextBuffer::Paste(long time, int start, int end)
{
    if (start < 0) {
        start = selEnd;
        if (end < 0)
            end = start;
    } else if (end < 0) {
        end = start;
    }
    if (start < 0)
        start = 0;
    if (end > length)
        end = length;
    if (start > end)
        return;
    BeginBatch(TRUE);
    if (end > start)
        Delete(start, end);
    readStart = readPosition = start;
    // What goes in at the end of the selection extends it over the pasted items.
    DoPaste(time);
    EndBatch();
}

void qzMediaTextBuffer::Copy(Bool append, long time) { Copy(append, time, -1, -1); }
void qzMediaTextBuffer::Cut(Bool append, long time) { Cut(append, time, -1, -1); }
void qzMediaTextBuffer::Paste(long time) { Paste(time, -1, -1); }
void qzMediaTextBuffer::CutLine(long time) { CutLine(time, -1, -1); }

static Bool qzOnlyWhiteSpace(const char* text)
{
    for (; *text; text++)
        if (!isspace((unsigned char)*text))
            return FALSE;
    return TRUE;
}

void qzMediaTextBuffer::CutLine(long time, int start, int end)
{
    if ((start < 0) != (end < 0))
        return;
    Bool append = killRun;
    BeginBatch(TRUE);
    if (start < 0) {
        // To the visible end of the caret's line; at that end, the line break itself; over only
        // blanks, the blanks and the break.
        int lineEnd = LineEnd(LineOfPosition(selStart, caretAtLineEnd), TRUE);
        SetSelection(selStart, lineEnd > selStart ? lineEnd : selStart, FALSE, TRUE);
        if (selStart == selEnd) {
            if (selEnd < length)
                SetSelection(selStart, selEnd + 1, FALSE, TRUE);
        } else {
            char* text = ExtractText(selStart, selEnd, TRUE, FALSE);
            if (qzOnlyWhiteSpace(text) && selEnd < length)
                SetSelection(selStart, selEnd + 1, FALSE, TRUE);
            delete[] text;
        }
        start = selStart;
        end = selEnd;
    }
    Cut(append, time, start, end);
    EndBatch();
    killRun = TRUE;
}

// ---- Text ----

char* qzMediaTextBuffer::ExtractText(int start, int end, Bool flattened, Bool forceLineEnds)
{
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    if (end < 0 || end > length)
        end = length;
    if (end < start)
        end = start;
    int at = 0;
    qzSnip* s = start < end ? SnipAt(start, qzSNIP_AFTER_OR_NONE, &at) : nullptr;
    if (!flattened) {
        char* out = new char[(size_t)(end - start) + 1];
        int n = 0;
        for (; s && at < end; at += s->count, s = s->next) {
            int offset = start > at ? start - at : 0;
            int take = (at + s->count < end ? s->count : end - at) - offset;
            if (take > 0) {
                s->CopyTextInto(out + n, offset, take);
                n += take;
            }
        }
        out[n] = '\0';
        return out;
    }
    size_t room = (size_t)(end - start) + 16, n = 0;
    char* out = new char[room];
    auto add = [&](const char* piece, size_t size) {
        if (n + size + 1 > room) {
            while (n + size + 1 > room)
                room *= 2;
            char* grown = new char[room];
            memcpy(grown, out, n);
            delete[] out;
            out = grown;
        }
        memcpy(out + n, piece, size);
        n += size;
    };
    for (; s && at < end; at += s->count, s = s->next) {
        int offset = start > at ? start - at : 0;
        int take = (at + s->count < end ? s->count : end - at) - offset;
        if (take <= 0)
            continue;
        char* piece = s->GetText(offset, take, TRUE);
        if (piece)
            add(piece, strlen(piece));
        delete[] piece;
        if (forceLineEnds && offset + take == s->count && (s->flags & qzSNIP_NEWLINE) &&
            !(s->flags & qzSNIP_HARD_NEWLINE))
            add("\n", 1);
    }
    out[n] = '\0';
    return out;
}

char* qzMediaTextBuffer::GetPlainText() { return ExtractText(-1, -1, TRUE, FALSE); }

int qzMediaTextBuffer::CharAt(int position)
{
    if (position < 0)
        position = 0;
    if (position >= length)
        return 0;
    int at = 0;
    qzSnip* s = SnipAt(position, qzSNIP_AFTER_OR_NONE, &at);
    if (!s)
        return 0;
    char c = 0;
    s->CopyTextInto(&c, position - at, 1);
    return (unsigned char)c;
}
