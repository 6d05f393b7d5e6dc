// The text buffer's model: its snips, positions and lines, its settings and its life cycle.
#include "textwidgets/media/qzMediaTextBuffer.h"

#include "foundation/qzTimer.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "textwidgets/media/qzWordBreakMap.h"

#include <cstring>

// Keeps the text as a doubly linked chain of snips, with line records that point into it and sit
// in a tree. A position is resolved by finding its line in the tree and then adding up the counts
// of that line's snips. Insertion splits the snip at the place, links the new one and recounts the
// lines touched, while the line ends, line count and snip count are kept in step by hand. Layout
// is not done here: changes mark lines dirty, raise layoutInvalid or queue redraws. The chain must
// hold at least one snip, if only an empty one, whenever other methods run.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzMediaTextBuffer, qzMediaBuffer)

// The two pointers the buffers show, made once for the library.
static qzCursor* qzArrowPointer = nullptr;
static qzCursor* qzTextPointer = nullptr;

// Clearing both pointers lets qzPointer make the cursors again if one is asked for later, and
// makes a second call harmless.
void qzCleanUpTextBufferPointers()
{
    delete qzArrowPointer;
    delete qzTextPointer;
    qzArrowPointer = qzTextPointer = nullptr;
}

// The reference lets one function fill either static on first use; later calls give the same
// cursor, and their number is not looked at.
static qzCursor* qzPointer(qzCursor*& made, int number)
{
    if (!made)
        made = new qzCursor(number);
    return made;
}

// ---- Life cycle ----

qzMediaTextBuffer::qzMediaTextBuffer(float spacing, float* tabs, int tabN)
    : busy(FALSE), lineSpacing(spacing), wrapWidth(-1), minWidth(-1), minHeight(-1), maxHeight(-1),
      selectionVisible(TRUE), batchDepth(0), changedSinceNotice(FALSE), length(0), selStart(0), selEnd(0),
      caretAtLineEnd(FALSE), motionX(0), motionEndX(0), tempOn(FALSE), tempAutoEnd(0), tempTimer(nullptr),
      tempStart(0), tempEnd(0), tempAtLineEnd(FALSE), tempScroll(FALSE), firstSnip(nullptr), lastSnip(nullptr),
      snipCount(0), linkedClassCount(0), lineRoot(qzLineRecord::Sentinel()), listedLines(nullptr), listedLineCount(0),
      appendingLines(FALSE), appendedFrom(-1), firstLine(nullptr), lastLine(nullptr), lineCount(0),
      recalcAll(FALSE), reflowAll(FALSE), snipSizesInvalid(FALSE), layoutInvalid(1), extraLine(FALSE),
      extraLineHeight(0), totalHeight(0), totalWidth(0), lastDescent(0), lastTopSpace(0), caretStyle(nullptr),
      typingRun(FALSE), deletingRun(FALSE), batchContinues(FALSE), verticalRun(FALSE), killRun(FALSE),
      anchorOn(FALSE), dragging(FALSE), dragAnchor(0), trackingClick(FALSE), trackedRange(nullptr),
      pointerIsText(FALSE), scrollPending(-1), scrollPendingEnd(-1), scrollPendingAtLineEnd(FALSE),
      snipScrollPending(FALSE), scrollPendingBias(0), scrollSnip(nullptr), scrollSnipX(0), scrollSnipY(0),
      scrollSnipW(0), scrollSnipH(0), rangeUnset(TRUE), boxUnset(TRUE), refreshEverything(FALSE), refreshStart(0),
      refreshEnd(0), boxLeft(0), boxTop(0), boxRight(0), boxBottom(0), offscreenValid(FALSE), lastLeft(0),
      lastTop(0), lastRight(0), lastBottom(0), lastShowCaret(FALSE), caretDrawn(FALSE), caretX(-1), caretTop(0),
      caretBottom(0), offscreen(nullptr), offscreenDC(nullptr), offscreenHeight(0), offscreenWidth(0),
      fileFormat(qzMEDIA_FORMAT_STREAM), tabStops(tabs), tabCount(tabs ? tabN : 0), tabWidth(20),
      tabsInPixels(TRUE), readPosition(0), readStart(0), wordBreakFunction(nullptr), wordBreakData(nullptr),
      wordBreakMap(nullptr)
{
    kind = qzMEDIA_TEXT_BUFFER;
    clickRanges.DeleteContents(TRUE);
    // From here on there is a first and a last snip; SnipAt and LinkSnipAt read them without a
    // null test.
    MakeInitialSnip();
    AddEditingFunctions(keymap);
    // The shared map keeps one use of its own, so no buffer ever deletes it.
    qzWordBreakMap* shared = qzGetDefaultWordBreakMap();
    if (!shared->IsInUse())
        shared->AdjustUseCount(1);
    UseWordBreakMap(shared);
}

qzMediaTextBuffer::~qzMediaTextBuffer()
{
    // Records hold snips that point at this buffer's styles: they go before the snips.
    ClearUndoRings();
    DeleteAllSnips();
    UseWordBreakMap(nullptr);
    delete tempTimer;
    // The buffer owns the array given to the constructor or SetTabStops, so it must come from
    // new[] and the caller must not free it.
    delete[] tabStops;
    delete offscreenDC;
    delete offscreen;
}

// The style is looked up on each call and made like the root when the list has none, so it is
// there again even after the list was reset to its root.
qzStyle* qzMediaTextBuffer::StandardStyle()
{
    qzStyle* standard = styleList->FindByName("Standard");
    return standard ? standard : styleList->AddNamed("Standard", styleList->RootStyle());
}

// Leaves the buffer without any snip, which callers must end at once by linking one, as
// MakeInitialSnip and LinkSnipAt do. The length field is not touched.
void qzMediaTextBuffer::DeleteAllSnips()
{
    for (qzSnip* s = firstSnip; s;) {
        qzSnip* next = s->next;
        if (s == caretSnip)
            caretSnip = nullptr;
        delete s;
        s = next;
    }
    firstSnip = lastSnip = nullptr;
    snipCount = 0;
    linkedClassCount = 0;
    // A pending scroll to a snip would now point at a deleted one, so it is dropped.
    scrollSnip = nullptr;
    snipScrollPending = FALSE;
    qzLineRecord::DeleteTree(Lines());
    firstLine = lastLine = nullptr;
    lineCount = 0;
}

// Puts the buffer back to one line holding one snip of count 0. LinkSnipAt recognises this state
// and replaces the empty snip by the first real one.
void qzMediaTextBuffer::MakeInitialSnip()
{
    qzTextSnip* snip = new qzTextSnip(0);
    snip->AssignNewId();
    snip->style = StandardStyle();
    DeleteAllSnips();
    firstSnip = lastSnip = snip;
    snipCount = 1;
    NoteLinkedClass(snip->snipClass);
    qzLineRecord* line = qzLineRecord::InsertLine(qzLineRecord::Sentinel(), lineRoot, FALSE);
    line->firstSnip = line->lastSnip = snip;
    snip->line = line;
    snip->SetHost(GetSnipHost());
    ReloadLineEnds();
    MarkLineChanged(line);
    extraLine = FALSE;
}

// Takes the two line ends and the count afresh from the tree. It serves where the tree has just
// been started again; LinkSnipAt otherwise adjusts the three fields itself for the line it adds.
void qzMediaTextBuffer::ReloadLineEnds()
{
    firstLine = qzLineRecord::Leftmost(Lines());
    lastLine = qzLineRecord::Rightmost(lineRoot);
    lineCount = qzLineRecord::CountLines(lineRoot);
}

// Until EndLineAppends, a line started at the buffer's end is only chained behind the last one and
// counted in listedLineCount; SettleLines brings it into the tree.
void qzMediaTextBuffer::BeginLineAppends() { appendingLines = TRUE; }

void qzMediaTextBuffer::EndLineAppends()
{
    appendingLines = FALSE;
    SettleLines();
    if (appendedFrom >= 0) {
        int from = appendedFrom;
        // Put back to -1 before the redraw is queued, so one appended range is used once and an
        // EndLineAppends with nothing appended queues nothing.
        appendedFrom = -1;
        // Only 0 is raised to 1: a -1 set by qzSetLimit must stay, as it asks for the total size
        // to be computed again.
        if (!layoutInvalid)
            layoutInvalid = 1;
        QueueRangeRedraw(from, -1);
    }
}

// listedLines is the first line that is chained but not yet in the tree. lineCount includes the
// listed lines, so the difference of the two counts is what the tree holds.
void qzMediaTextBuffer::SettleLines()
{
    if (!listedLines)
        return;
    // Many lines listed against those in the tree: the whole tree is made again in one pass;
    // a few (something asked the tree between reads) join it one by one.
    if (listedLineCount >= lineCount - listedLineCount) {
        // With 1000 lines of which 600 are listed, 600 >= 400 and the tree is built from the whole
        // chain; with 10 listed, 10 < 990 and only those are added.
        lineRoot = qzLineRecord::BuildTree(firstLine, lineCount);
    } else {
        for (qzLineRecord* line = listedLines; line; line = line->next)
            qzLineRecord::AddToTree(line, lineRoot);
    }
    listedLines = nullptr;
    listedLineCount = 0;
}

qzLineRecord* qzMediaTextBuffer::FirstLine()
{
    Lines();
    return firstLine;
}

qzLineRecord* qzMediaTextBuffer::LastLine()
{
    Lines();
    return lastLine;
}

// Text that ends in a newline has one more, empty line after it without a record of its own. For a
// single line "ab" and its newline, lineCount is 1 and the extra line has number 1.
void qzMediaTextBuffer::UpdateExtraLine() { extraLine = lastSnip && (lastSnip->flags & qzSNIP_NEWLINE) ? TRUE : FALSE; }

void qzMediaTextBuffer::MarkLineChanged(qzLineRecord* line)
{
    if (!line || qzLineRecord::IsNone(line))
        return;
    line->MarkSizeDirty();
    // Without wrapping, a changed size cannot move a line break, so the flow marks are needed only
    // for a positive width.
    if (wrapWidth > 0) {
        line->MarkFlowDirty();
        // A change can make room for the start of this line at the end of a wrapped line before.
        qzLineRecord* before = line->previous;
        // Only a line with a soft end can take text back from the next one; a hard newline keeps
        // its break whatever the room.
        if (before && before->lastSnip && !(before->lastSnip->flags & qzSNIP_HARD_NEWLINE))
            before->MarkFlowDirty();
    }
    if (!layoutInvalid)
        layoutInvalid = 1;
}

void qzMediaTextBuffer::DelayScroll(int start, int end, Bool atLineEnd, int bias)
{
    scrollPending = start;
    scrollPendingEnd = end;
    scrollPendingAtLineEnd = atLineEnd;
    scrollPendingBias = bias;
    // The last request wins: a scroll to a range cancels one to a snip.
    snipScrollPending = FALSE;
}

qzMediaBuffer* qzMediaTextBuffer::Duplicate()
{
    // The new buffer takes over the array it is given, so it needs its own copy; sharing one would
    // have both destructors delete it.
    float* tabs = nullptr;
    if (tabCount > 0) {
        tabs = new float[(size_t)tabCount];
        memcpy(tabs, tabStops, sizeof(float) * (size_t)tabCount);
    }
    qzMediaTextBuffer* copy = new qzMediaTextBuffer(lineSpacing, tabs, tabCount);
    copy->tabWidth = tabWidth;
    copy->tabsInPixels = tabsInPixels;
    copy->wrapWidth = wrapWidth;
    copy->minWidth = minWidth;
    copy->minHeight = minHeight;
    copy->maxHeight = maxHeight;
    copy->fileFormat = fileFormat;
    copy->wordBreakFunction = wordBreakFunction;
    copy->wordBreakData = wordBreakData;
    // The copies go straight in: the clipboard of the user stays as it is.
    for (qzSnip* s = firstSnip; s; s = s->next) {
        // Empty snips are left out, as the copy already has its own from the constructor.
        if (s->count <= 0)
            continue;
        qzSnip* c = s->Copy();
        // A refused snip that did not get the copy's host belongs to nobody and is deleted here;
        // one that has the host is left to the copy.
        if (!copy->InsertSnip(c, copy->selStart, copy->selEnd) && c->GetHost() != copy->GetSnipHost())
            delete c;
    }
    copy->InvalidateSizes();
    return copy;
}

// ---- Snips and positions ----

qzSnip* qzMediaTextBuffer::SnipAt(int position, int direction, int* snipStart)
{
    if (position < 0)
        position = 0;
    // Nothing lies before position 0, so this direction answers none there instead of the first
    // snip.
    if (direction == qzSNIP_BEFORE_OR_NONE && position == 0) {
        if (snipStart)
            *snipStart = 0;
        return nullptr;
    }
    qzLineRecord* line = Lines()->LineHolding(position);
    int runStart = line->StartPosition();
    qzSnip* s = line->firstSnip;
    // A position at a line's start may also be the end of the line before.
    if (position == runStart && s && s->previous) {
        s = s->previous;
        runStart -= s->count;
    }
    for (; s; s = s->next) {
        // Take snips of 3 and 4 and position 3. In the first, d = 3 and n = 3: a negative
        // direction takes it, as does the exact end, while the other directions go on to the
        // second, where d = 0. For an exact end at position 5, the second gives d = 2 < 4 and the
        // search stops with none.
        int d = position - runStart, n = s->count;
        Bool found;
        if (direction == qzSNIP_AT_END_EXACTLY) {
            if (d < n)
                break;
            found = d == n;
        } else if (direction < 0) {
            found = d <= n;
        } else {
            found = d < n;
        }
        if (found) {
            if (snipStart)
                *snipStart = runStart;
            return s;
        }
        runStart += n;
    }
    // Here the walk ran out or stopped inside a snip. These two directions then answer none, with
    // the position itself as the start.
    if (direction == qzSNIP_AT_END_EXACTLY || direction == qzSNIP_AFTER_OR_NONE) {
        if (snipStart)
            *snipStart = position;
        return nullptr;
    }
    // The other directions fall back to the last snip: with length 7 and a last snip of 4, its
    // start is 3.
    if (snipStart)
        *snipStart = length - lastSnip->count;
    return lastSnip;
}

int qzMediaTextBuffer::GetSnipPosition(qzSnip* snip)
{
    // Answers -1 for none, for a snip of another host and for one not yet on a line.
    if (!snip || snip->GetHost() != GetSnipHost() || !snip->line)
        return -1;
    Lines();
    qzLineRecord* line = LineOf(snip);
    int position = line->StartPosition();
    for (qzSnip* s = line->firstSnip; s != snip; s = s->next) {
        // Snips know only their counts, so they are added up from the line's start. Passing the
        // line's last snip without meeting this one means it is not on the line, and the walk must
        // not run into the next.
        if (!s || s == line->lastSnip)
            return -1;
        position += s->count;
    }
    return position;
}

// Makes the position a snip boundary and answers the snip that starts there, or none at the end of
// the text. Positions and line lengths do not change, since the two pieces add up to the old
// count.
qzSnip* qzMediaTextBuffer::SplitAt(int position)
{
    int start = 0;
    qzSnip* s = SnipAt(position, qzSNIP_AFTER_OR_NONE, &start);
    if (!s || position <= start)
        return s;
    qzSnip* before = nullptr;
    qzSnip* rest = s;
    // For a snip starting at 10 and position 13, the first 3 go to the new piece and s keeps the
    // rest. As s stays the later piece, the line's lastSnip still holds.
    s->Split(position - start, &before, &rest);
    // Without a first piece nothing is relinked, and the snip answered still starts before the
    // position.
    if (!before)
        return s;
    // The first piece keeps the snip's kind of flags but not its line end, which stays behind.
    int owned = before->flags & qzSNIP_OWNED;
    before->flags = (s->flags & ~(qzSNIP_NEWLINE | qzSNIP_HARD_NEWLINE | qzSNIP_OWNED)) | owned;
    if (!before->style)
        before->style = s->style;
    qzLineRecord* line = LineOf(s);
    before->previous = s->previous;
    before->next = s;
    (s->previous ? s->previous->next : firstSnip) = before;
    s->previous = before;
    before->line = line;
    if (line->firstSnip == s)
        line->firstSnip = before;
    before->SetHost(GetSnipHost());
    snipCount++;
    NoteLinkedClass(before->snipClass);
    return s;
}

// Afterwards the range consists of whole snips. The second position stays valid after the first
// split, because splitting moves no text.
void qzMediaTextBuffer::MakeBoundaries(int start, int end)
{
    SplitAt(start);
    if (end != start)
        SplitAt(end);
}

// Links the snip into the chain, its line and the counts and then gives it the host. The length,
// the selection and extraLine are left to the caller. With atEnd the place is not looked up and
// the position is ignored.
void qzMediaTextBuffer::LinkSnipAt(qzSnip* snip, int position, Bool atEnd)
{
    // The buffer holds only its empty snip: the new snip takes its place in a fresh line.
    if (firstSnip == lastSnip && firstSnip->count == 0) {
        DeleteAllSnips();
        firstSnip = lastSnip = snip;
        snip->previous = snip->next = nullptr;
        snipCount = 1;
        NoteLinkedClass(snip->snipClass);
        qzLineRecord* line = qzLineRecord::InsertLine(qzLineRecord::Sentinel(), lineRoot, FALSE);
        line->firstSnip = line->lastSnip = snip;
        snip->line = line;
        line->RecountLength();
        MarkLineChanged(line);
        ReloadLineEnds();
        GiveHostToLinkedSnip(snip);
        return;
    }
    qzSnip* after = atEnd ? nullptr : SplitAt(position);
    // The new snip goes in front of this one and joins its line, even at the line's start.
    if (after) {
        qzLineRecord* line = LineOf(after);
        snip->previous = after->previous;
        snip->next = after;
        (after->previous ? after->previous->next : firstSnip) = snip;
        after->previous = snip;
        if (snip->flags & qzSNIP_HARD_NEWLINE) {
            // The line ends here: its snips up to the new one make a line of their own before it.
            qzLineRecord* head = qzLineRecord::InsertLine(line, Lines(), TRUE);
            if (line == firstLine)
                firstLine = head;
            lineCount++;
            // With snips A and B on a line and a newline put before B, the new line gets A and the
            // newline, and the old record keeps B. Put before A, the newline is a line by itself.
            head->firstSnip = line->firstSnip == after ? snip : line->firstSnip;
            head->lastSnip = snip;
            for (qzSnip* s = head->firstSnip; s; s = s->next) {
                // Each snip moved to the new record must point at it, since LineOf and
                // GetSnipPosition start from that link.
                s->line = head;
                if (s == snip)
                    break;
            }
            line->firstSnip = after;
            head->RecountLength();
            MarkLineChanged(head);
        } else {
            snip->line = line;
            if (line->firstSnip == after)
                line->firstSnip = snip;
        }
        line->RecountLength();
        MarkLineChanged(line);
    } else {
        qzSnip* before = lastSnip;
        qzLineRecord* line = LineOf(before);
        snip->previous = before;
        snip->next = nullptr;
        before->next = snip;
        lastSnip = snip;
        // After a hard newline the appended snip starts a new line; otherwise it lengthens the
        // last one.
        if (before->flags & qzSNIP_HARD_NEWLINE) {
            if (appendingLines) {
                line = qzLineRecord::AppendToList(line);
                // Only the first line of a run is kept; SettleLines reaches the others through
                // their next links.
                if (!listedLines)
                    listedLines = line;
                listedLineCount++;
            } else {
                line = qzLineRecord::InsertLine(line, Lines(), FALSE);
            }
            line->firstSnip = snip;
            lastLine = line;
            lineCount++;
        }
        line->lastSnip = snip;
        snip->line = line;
        line->RecountLength();
        MarkLineChanged(line);
    }
    // The line ends and the count follow the one line made, if any: finding them in the tree
    // again would cost three walks down it for every snip a load reads.
    snipCount++;
    NoteLinkedClass(snip->snipClass);
    GiveHostToLinkedSnip(snip);
}

// Keeps the set of snip classes linked so far. A count of -1 means the set is given up and stays
// so until DeleteAllSnips. Unlinking a snip removes no class, so the set may name classes that no
// snip has any more.
void qzMediaTextBuffer::NoteLinkedClass(qzSnipClass* c)
{
    if (linkedClassCount < 0)
        return;
    for (int i = 0; i < linkedClassCount; i++)
        if (linkedClasses[i] == c)
            return;
    const int room = (int)(sizeof linkedClasses / sizeof linkedClasses[0]);
    // A known class has returned above even when the array is full, so only a new one, or a snip
    // without a class, gives the set up.
    if (!c || linkedClassCount == room)
        linkedClassCount = -1;
    else
        linkedClasses[linkedClassCount++] = c;
}

void qzMediaTextBuffer::GiveHostToLinkedSnip(qzSnip* snip)
{
    // A snip may ask to be measured and redrawn as it gets its host (an image with a relative name
    // loads its file then): the redraw waits for the end of the insertion, when the positions
    // count the snip too.
    batchDepth++;
    snip->SetHost(GetSnipHost());
    batchDepth--;
}

qzTextSnip* qzMediaTextBuffer::MakeEmptyTextSnip(int position, qzStyle* style, int room, Bool atEnd)
{
    // At the end, where a text file's lines go as it loads, the room is in the snip's own block
    // from the pools: a heap block for each line cost the load more than the rest of its insertion.
    qzTextSnip* snip = atEnd ? qzTextSnip::WithRoom(room < 20 ? 20 : room) : new qzTextSnip(room);
    snip->AssignNewId();
    snip->style = style ? style : StandardStyle();
    LinkSnipAt(snip, position, atEnd);
    return snip;
}

// Takes the snip out of the chain without deleting it. The line's firstSnip and lastSnip are not
// adjusted, so the caller must move them off this snip, as MergeAt does first; the buffer's length
// is also the caller's.
void qzMediaTextBuffer::UnlinkSnip(qzSnip* snip)
{
    (snip->previous ? snip->previous->next : firstSnip) = snip->next;
    (snip->next ? snip->next->previous : lastSnip) = snip->previous;
    snipCount--;
    if (snip == caretSnip) {
        // The focus is taken away while the snip still has its host.
        snip->SetFocused(FALSE);
        caretSnip = nullptr;
    }
    if (snip == scrollSnip) {
        scrollSnip = nullptr;
        snipScrollPending = FALSE;
    }
    qzLineRecord* line = LineOf(snip);
    if (line && line->scrollSnip == snip) {
        line->scrollSnip = nullptr;
        line->MarkSizeDirty();
    }
    // The snip's host lets go only of a snip that is not owned; the mark stays for whoever keeps it.
    int owned = snip->flags & qzSNIP_OWNED;
    snip->flags &= ~qzSNIP_OWNED;
    snip->SetHost(nullptr);
    snip->flags |= owned;
}

// Joins the two snips that meet at the position when class, style and line agree, both may merge
// and the earlier is no newline. A position inside a snip, or at the end of the text, changes
// nothing. The loop repeats only after an empty snip was removed.
void qzMediaTextBuffer::MergeAt(int position)
{
    for (;;) {
        qzSnip* earlier = SnipAt(position, qzSNIP_AT_END_EXACTLY);
        qzSnip* later = earlier ? earlier->next : nullptr;
        if (!later || !earlier->snipClass || earlier->snipClass != later->snipClass || earlier->style != later->style)
            return;
        if ((earlier->flags & qzSNIP_NEWLINE) || !(earlier->flags & qzSNIP_CAN_MERGE) ||
            !(later->flags & qzSNIP_CAN_MERGE) || LineOf(earlier) != LineOf(later))
            return;
        qzLineRecord* line = LineOf(earlier);
        if (earlier->count == 0 || later->count == 0) {
            // An empty run simply goes; then the pair at the same place is tried again.
            qzSnip* empty = earlier->count == 0 ? earlier : later;
            // Both snips of the pair are on this line, so the neighbour that becomes its new end
            // is on it too and the line never becomes empty here.
            if (line->firstSnip == empty)
                line->firstSnip = empty->next;
            if (line->lastSnip == empty)
                line->lastSnip = empty->previous;
            UnlinkSnip(empty);
            delete empty;
            MarkLineChanged(line);
            continue;
        }
        // What is needed of the earlier snip is read before the merge, since it is not used after
        // a successful one.
        qzSnip* before = earlier->previous;
        Bool wasFirst = line->firstSnip == earlier;
        if (line->scrollSnip == earlier)
            line->scrollSnip = nullptr;
        if (earlier == scrollSnip) {
            scrollSnip = nullptr;
            snipScrollPending = FALSE;
        }
        // The later snip takes in the earlier one, so its own next link and the line's lastSnip
        // stay right; only the links in front are mended.
        if (!later->MergeWith(earlier))
            return;
        later->previous = before;
        (before ? before->next : firstSnip) = later;
        if (wasFirst)
            line->firstSnip = later;
        snipCount--;
        if (line->lastSnip == later || !line->scrollSnip) {
            line->MarkSizeDirty();
            if (!layoutInvalid)
                layoutInvalid = 1;
        }
        return;
    }
}

// ---- Lines ----

qzLineRecord* qzMediaTextBuffer::LineRecord(int line)
{
    if (line < 0)
        line = 0;
    return Lines()->LineAt(line);
}

int qzMediaTextBuffer::LineOfPosition(int position, Bool atLineEnd)
{
    if (position <= 0)
        return 0;
    if (position >= length)
        return extraLine && !atLineEnd ? lineCount : lineCount - 1;
    qzLineRecord* line = Lines()->LineHolding(position);
    int number = line->Number();
    if (atLineEnd && number > 0 && position == line->StartPosition())
        number--;
    return number;
}

// The line record of a line number clamped to the lines; none for the extra line (and past it,
// when there is one).
qzLineRecord* qzMediaTextBuffer::ClampedLine(int line)
{
    if (line < 0)
        line = 0;
    if (line >= lineCount) {
        if (extraLine)
            return nullptr;
        line = lineCount - 1;
    }
    return Lines()->LineAt(line);
}

int qzMediaTextBuffer::LineStart(int line, Bool visibleOnly)
{
    qzLineRecord* record = ClampedLine(line);
    // No record means the extra line, which is empty and starts at the end of the text.
    if (!record)
        return length;
    int start = record->StartPosition();
    if (!visibleOnly)
        return start;
    int position = start;
    for (qzSnip* s = record->firstSnip; s; s = s->next) {
        if (!(s->flags & qzSNIP_INVISIBLE))
            return position;
        position += s->count;
        if (s == record->lastSnip)
            break;
    }
    // A line of invisible snips only has no visible start, so its plain start is given.
    return start;
}

int qzMediaTextBuffer::LineEnd(int line, Bool visibleOnly)
{
    qzLineRecord* record = ClampedLine(line);
    if (!record)
        return length;
    int start = record->StartPosition();
    int end = start + record->length;
    // A line from 10 with five letters and an invisible newline ends at 16, and its visible end is
    // 15.
    if (!visibleOnly)
        return end;
    // Trailing invisible snips (the newline) are stepped back over, never past the line's start:
    // on a line that holds only its newline the visible end is the line's start.
    for (qzSnip* s = record->lastSnip; s && end > start && (s->flags & qzSNIP_INVISIBLE); s = s->previous) {
        end -= s->count;
        if (s == record->firstSnip)
            break;
    }
    return end < start ? start : end;
}

int qzMediaTextBuffer::LineLength(int line)
{
    // The extra line has the number lineCount, so it too has length 0.
    if (line < 0 || line >= lineCount)
        return 0;
    return Lines()->LineAt(line)->length;
}

int qzMediaTextBuffer::LastLineNumber() { return lineCount - 1 + (extraLine ? 1 : 0); }

// Forwards it answers the position before the newline, backwards the one after it; -1 means none
// in the range. For "ab", a newline and "cd", a search from 0 gives 2 and one back from 5 gives 3.
int qzMediaTextBuffer::FindLineBreak(int direction, int start, int end)
{
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    if (direction >= 0) {
        int limit = end < 0 || end > length ? length : end;
        int at = 0;
        qzSnip* s = SnipAt(start, qzSNIP_AFTER_OR_NONE, &at);
        for (; s && at < limit; at += s->count, s = s->next)
            if ((s->flags & qzSNIP_HARD_NEWLINE) && at >= start && at + s->count <= limit)
                return at;
        return -1;
    }
    // A negative end means back to the start of the text, and an end beyond start is cut to start,
    // which leaves nothing to find.
    int limit = end < 0 ? 0 : (end > start ? start : end);
    int at = 0;
    qzSnip* s = SnipAt(start, qzSNIP_BEFORE_OR_NONE, &at);
    for (; s && at + s->count > limit; s = s->previous) {
        if ((s->flags & qzSNIP_HARD_NEWLINE) && at + s->count <= start && at >= limit)
            return at + s->count;
        // The start is moved back by the previous snip's count before the loop steps to that snip,
        // so at and s keep matching.
        if (s->previous)
            at -= s->previous->count;
    }
    return -1;
}

// ---- Settings ----

void qzMediaTextBuffer::SetWrapWidth(float width)
{
    if (width == wrapWidth)
        return;
    // A width of 1 becomes 3 while 2 stays. Zero and negative widths pass unchanged and mean no
    // wrapping.
    if (width > 0 && width < 2)
        width = 3;
    wrapWidth = width;
    reflowAll = TRUE;
    if (!layoutInvalid)
        layoutInvalid = 1;
    QueueRangeRedraw(-1, -1);
}

// The size limits: a change makes the total size be computed again.
static void qzSetLimit(qzMediaTextBuffer* buffer, float& field, float value, int& layoutInvalid)
{
    if (value == field)
        return;
    field = value;
    // Set whatever the old value was, unlike the 1 used for changed lines, which goes only in
    // place of 0.
    layoutInvalid = -1;
    buffer->QueueRangeRedraw(-1, -1);
}

void qzMediaTextBuffer::SetMinimumWidth(float width) { qzSetLimit(this, minWidth, width, layoutInvalid); }
void qzMediaTextBuffer::SetMinimumHeight(float height) { qzSetLimit(this, minHeight, height, layoutInvalid); }
void qzMediaTextBuffer::SetMaximumHeight(float height) { qzSetLimit(this, maxHeight, height, layoutInvalid); }

void qzMediaTextBuffer::SetTabStops(float* tabs, int count, float width, Bool inPixels)
{
    // Takes the array over and deletes the old one, unless the caller hands back the one already
    // in use.
    if (tabs != tabStops)
        delete[] tabStops;
    tabStops = tabs;
    tabCount = tabs ? count : 0;
    // A spacing below 1 is replaced by the default of 20.
    tabWidth = width >= 1 ? width : 20;
    tabsInPixels = inPixels ? TRUE : FALSE;
    InvalidateSizes();
    QueueRangeRedraw(-1, -1);
}

// The array answered is still the buffer's own and lasts only until SetTabStops is given another
// or the buffer goes. Any of the three out pointers may be none.
const float* qzMediaTextBuffer::GetTabStops(int* count, float* spacing, Bool* inUnits)
{
    if (count)
        *count = tabCount;
    if (spacing)
        *spacing = tabWidth;
    if (inUnits)
        *inUnits = tabsInPixels;
    return tabStops;
}

void qzMediaTextBuffer::SetSaveFormat(int format)
{
    // A number outside these formats is ignored and the present format stays.
    if (format >= qzMEDIA_FORMAT_STREAM && format <= qzMEDIA_FORMAT_TEXT_WRAPPED)
        fileFormat = format;
}

void qzMediaTextBuffer::SetWordBoundsFunction(qzWordBoundsFunction function, void* data)
{
    wordBreakFunction = function;
    wordBreakData = data;
}

void qzMediaTextBuffer::SetFilePath(const char* name, Bool temporary)
{
    // The name is stored first, so that snips given their host again below find the new one.
    StoreFilename(name, temporary);
    // Snips that name files relative to the buffer's file find them again.
    for (qzSnip* s = firstSnip; s; s = s->next)
        if (s->flags & qzSNIP_USES_BUFFER_PATH)
            s->SetHost(GetSnipHost());
}

void qzMediaTextBuffer::OnHostChange(qzBufferHost* newHost)
{
    caretX = -1;
    // The host field still holds the old host here: it gets the arrow back before the new one gets
    // the text pointer.
    if (host && host->standalone && pointerIsText) {
        host->SetPointer(qzPointer(qzArrowPointer, qzCURSOR_ARROW));
        pointerIsText = FALSE;
    }
    if (newHost && newHost->standalone) {
        newHost->SetPointer(qzPointer(qzTextPointer, qzCURSOR_IBEAM));
        pointerIsText = TRUE;
    }
}

void qzMediaTextBuffer::ShowTextPointer(Bool text)
{
    // Any nonzero value becomes TRUE, so that the comparison with pointerIsText holds and an
    // unchanged pointer is not set again.
    text = text ? TRUE : FALSE;
    if (!host || text == pointerIsText)
        return;
    host->SetPointer(text ? qzPointer(qzTextPointer, qzCURSOR_IBEAM) : qzPointer(qzArrowPointer, qzCURSOR_ARROW));
    pointerIsText = text;
}

// ---- The hooks ----

Bool qzMediaTextBuffer::MayInsert(int, int) { return TRUE; }
int qzMediaTextBuffer::Inserted(int, int) { return 1; }
Bool qzMediaTextBuffer::MayDelete(int, int) { return TRUE; }
int qzMediaTextBuffer::Deleted(int, int) { return 1; }
void qzMediaTextBuffer::OnBatchStart() {}
void qzMediaTextBuffer::OnBatchEnd() {}
qzSnipData* qzMediaTextBuffer::RangeExtraData(int, int) { return nullptr; }
void qzMediaTextBuffer::AttachRangeData(int, int, qzSnipData*) {}
void qzMediaTextBuffer::AfterChangeShown() {}
