// The pasteboard's model: the stack of snips and their placements, insertion, removal, moves,
// resizes and style changes with their change records, the selection, the clipboard and files.
#include "textwidgets/media/qzMediaGraphicBuffer.h"

#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "textwidgets/media/qzMediaFile.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "windows/qzCommonDialogs.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzSnipPlacement, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzMediaGraphicBuffer, qzMediaBuffer)

// ---- Placements ----

qzSnipPlacement::qzSnipPlacement(qzSnip* snip, float x, float y)
    : x(x), y(y), width(0), height(0), right(x), bottom(y), centreX(x), centreY(y), selected(0), sizeDirty(1),
      snip(snip)
{
}

// SetSize runs with the unchanged size so that right, bottom and the centre follow the new corner:
// a snip 40 wide moved to x 100 gets right 140 and centreX 120. sizeDirty stays as it was, since a
// move does not make the size stale.
void qzSnipPlacement::MoveTo(float newX, float newY)
{
    x = newX;
    y = newY;
    SetSize(width, height);
}

// The edges and centre are derived from x and y, so the corner must be set before this runs.
// Clearing sizeDirty is left to the caller, as MeasureLocation does.
void qzSnipPlacement::SetSize(float newWidth, float newHeight)
{
    width = newWidth;
    height = newHeight;
    right = x + width;
    bottom = y + height;
    centreX = x + width / 2;
    centreY = y + height / 2;
}

// ---- Change records ----

int PasteboardInsertRecord::TakeBack(qzMediaBuffer* buffer)
{
    qzMediaGraphicBuffer* board = (qzMediaGraphicBuffer*)buffer;
    // The ordinary removal path is used, so MayDeleteSnip can still refuse and a delete record is
    // filed for this removal too.
    board->DeleteSnip(snip);
    // Once the snip is removed it has no placement, so SelectOnly just clears the selection; the
    // snip ends up selected if MayDeleteSnip kept it.
    if (!continues)
        board->SelectOnly(snip);
    return continues;
}

namespace {

// Where a removed snip stood.
class RemovedSnip : public qzObject
{
public:
    // before is the snip that followed this one when it was removed, null for the last in the
    // stack. It may itself be removed later in the same record, which is why TakeBack depends on
    // the order of the entries.
    RemovedSnip(qzSnip* snip, qzSnip* before, float x, float y) : snip(snip), before(before), x(x), y(y) {}
    qzSnip* snip;
    qzSnip* before;
    float x, y;
};

// The style is the one the snip had before the change; the entry holds plain pointers and frees
// neither.
class StyleEntry : public qzObject
{
public:
    StyleEntry(qzSnip* snip, qzStyle* style) : snip(snip), style(style) {}
    qzSnip* snip;
    qzStyle* style;
};

void Tell(const char* text, const char* caption) { qzMediaMessage(text, caption, qzOK | qzCENTRE); }

}  // namespace

// Until the record is taken back it is the sole holder of the removed snips and frees them here.
// After TakeBack they belong to the pasteboard again, or are already deleted, and just the entries
// go.
PasteboardDeleteRecord::~PasteboardDeleteRecord()
{
    for (qzNode* node = entries.First(); node; node = node->Next()) {
        RemovedSnip* entry = (RemovedSnip*)node->Data();
        if (!takenBack)
            delete entry->snip;
        delete entry;
    }
}

// Entries must arrive in the order of removal, because TakeBack walks them backwards.
void PasteboardDeleteRecord::AddEntry(qzSnip* snip, qzSnip* before, float x, float y)
{
    entries.Append(new RemovedSnip(snip, before, x, y));
}

// With a stack A, B, C erased from the top, the entries are A before B, B before C, and C before
// nothing. Taking back goes C, then B before C, then A before B. In the other order A would look
// for a B that is not there, and InsertSnipAt would put it at the end.
int PasteboardDeleteRecord::TakeBack(qzMediaBuffer* buffer)
{
    qzMediaGraphicBuffer* board = (qzMediaGraphicBuffer*)buffer;
    if (!continues)
        board->DeselectAll();
    // Last removed first: each snip's neighbour is then back in the stack before it, so the
    // stacking order comes back whole.
    for (qzNode* node = entries.Last(); node; node = node->Previous()) {
        RemovedSnip* entry = (RemovedSnip*)node->Data();
        // InsertSnipAt turns away a snip that is marked as owned.
        entry->snip->flags &= ~qzSNIP_OWNED;
        board->InsertSnipAt(entry->snip, entry->before, entry->x, entry->y);
        // One the pasteboard would not take back is kept nowhere else.
        if (!board->FindLocation(entry->snip)) {
            delete entry->snip;
            // The null keeps the selection loop below from looking up a freed pointer:
            // FindLocation answers null for it and AddToSelection returns.
            entry->snip = nullptr;
        }
    }
    if (!continues)
        for (qzNode* node = entries.First(); node; node = node->Next())
            board->AddToSelection(((RemovedSnip*)node->Data())->snip);
    // From here on the destructor must leave the snips alone, as the pasteboard holds them.
    takenBack = TRUE;
    return continues;
}

void PasteboardStyleRecord::AddEntry(qzSnip* snip, qzStyle* style) { entries.Append(new StyleEntry(snip, style)); }

// The order of entries does not matter here, unlike in the delete record: one snip's style does
// not depend on another's.
int PasteboardStyleRecord::TakeBack(qzMediaBuffer* buffer)
{
    qzMediaGraphicBuffer* board = (qzMediaGraphicBuffer*)buffer;
    if (!continues)
        board->DeselectAll();
    for (qzNode* node = entries.First(); node; node = node->Next()) {
        StyleEntry* entry = (StyleEntry*)node->Data();
        board->ChangeSnipStyle(entry->style, entry->snip);
        if (!continues)
            board->AddToSelection(entry->snip);
    }
    return continues;
}

// A relative record holds an offset, any other the position to return to. MoveSnipTo files the
// second kind, with the place the snip had before its move.
int PasteboardMoveRecord::TakeBack(qzMediaBuffer* buffer)
{
    qzMediaGraphicBuffer* board = (qzMediaGraphicBuffer*)buffer;
    if (relative)
        board->MoveSnipBy(snip, x, y);
    else
        board->MoveSnipTo(snip, x, y);
    return continues;
}

int PasteboardResizeRecord::TakeBack(qzMediaBuffer* buffer)
{
    ((qzMediaGraphicBuffer*)buffer)->ResizeSnip(snip, width, height);
    return continues;
}

// ---- Construction ----

qzMediaGraphicBuffer::qzMediaGraphicBuffer()
    : dragEnabled(TRUE), firstSnip(nullptr), lastSnip(nullptr), locations(qzListKeyInteger), lastClickTime(0),
      dragStartX(0), dragStartY(0), lastX(0), lastY(0), pressX(0), pressY(0), pressWidth(0), pressHeight(0),
      moving(FALSE), dragging(FALSE), rubberBand(FALSE), sizesChanged(FALSE), resizingSnip(nullptr),
      resizeXFactor(0), resizeYFactor(0), totalWidth(0), totalHeight(0), neededWidth(0), neededHeight(0),
      pendingLeft(0), pendingRight(0), pendingTop(0), pendingBottom(0), areaPending(FALSE), sizesInvalid(TRUE),
      drawing(FALSE), batchDepth(0), continueFlag(0), changed(FALSE), offscreen(nullptr),
      offscreenDC(new qzMemoryDC), offscreenHeight(0), offscreenWidth(0), extraData(nullptr)
{
    kind = qzMEDIA_PASTEBOARD;
    // The list owns the placements and nothing else here deletes one. locationIndex merely points
    // at the list's nodes, so the two must change together.
    locations.DeleteContents(TRUE);
}

qzMediaGraphicBuffer::~qzMediaGraphicBuffer()
{
    // Records may hold snips of this pasteboard's styles: they go before the snips and styles.
    ClearUndoRings();
    // Cleared before the loop so that caretSnip does not point at a deleted snip while the rest is
    // taken down.
    caretSnip = nullptr;
    for (qzSnip* s = firstSnip; s;) {
        // Read before the delete, since the link lives in the snip itself. The snips go directly,
        // without MayDeleteSnip or SnipDeleted being asked.
        qzSnip* next = s->next;
        delete s;
        s = next;
    }
    firstSnip = lastSnip = nullptr;
    locationIndex.clear();
    locations.Clear();
    // The bitmap must be out of the device context before it is deleted.
    if (offscreen)
        offscreenDC->SelectObject(nullptr);
    delete offscreen;
    delete offscreenDC;
    delete extraData;
}

// ---- Hooks ----

Bool qzMediaGraphicBuffer::MayInsertSnip(qzSnip*, qzSnip*, float, float) { return TRUE; }
// Called inside the batch, with the snip already linked, styled, recorded and given its host.
void qzMediaGraphicBuffer::SnipInserted(qzSnip*, qzSnip*, float, float) {}
// A FALSE keeps the snip in place; DeleteSelected and EraseAll then go on with the others.
Bool qzMediaGraphicBuffer::MayDeleteSnip(qzSnip*) { return TRUE; }
// The snip is still alive here but already out of the stack, with no placement and no host.
void qzMediaGraphicBuffer::SnipDeleted(qzSnip*) {}
// The last argument is TRUE while the user drags, and so is that of SnipMoved. MoveSnipTo files no
// record for such moves.
Bool qzMediaGraphicBuffer::MayMoveSnip(qzSnip*, float, float, Bool) { return TRUE; }
void qzMediaGraphicBuffer::SnipMoved(qzSnip*, float, float, Bool) {}
Bool qzMediaGraphicBuffer::MayResizeSnip(qzSnip*, float, float) { return TRUE; }
// Called even when the snip turned the resize down; the last argument tells whether it took the
// size.
void qzMediaGraphicBuffer::SnipSizeChanged(qzSnip*, float, float, Bool) {}

// ---- Placements and the stack ----

qzSnipPlacement* qzMediaGraphicBuffer::FindLocation(qzSnip* snip) const
{
    if (!snip)
        return nullptr;
    // The lookup goes by the pointer alone and never reads the snip, so it can be asked about a
    // snip that has left the pasteboard.
    auto found = locationIndex.find(snip);
    return found == locationIndex.end() ? nullptr : (qzSnipPlacement*)found->second->Data();
}

// Ties the records of one batch together. Three moves inside one outer batch get 0, 1 and 1;
// EndBatch sets the flag back to 0 when the outermost batch closes. Outside a batch each call
// answers 0, so each change stands alone.
int qzMediaGraphicBuffer::NextContinues()
{
    int continues = continueFlag;
    if (batchDepth)
        continueFlag = 1;
    return continues;
}

// Hands the record to the undo rings in either case; changes just decides whether the buffer also
// becomes modified.
void qzMediaGraphicBuffer::FileChange(PasteboardRecord* record, Bool changes)
{
    if (!changes) {
        PushUndoRecord(record);
        return;
    }
    Bool wasModified = modified;
    if (!wasModified) {
        // The first change to an unmodified buffer is preceded by a record of that state. The
        // change itself is then marked as continuing, so that taking it back goes on to the
        // unmodified state as well.
        PushUndoRecord(new UnmodifyRecord);
        record->Continue();
    }
    PushUndoRecord(record);
    if (!wasModified)
        MarkModified(TRUE);
}

void qzMediaGraphicBuffer::CentrePoint(float* x, float* y)
{
    if (host) {
        float vx = 0, vy = 0, w = 0, h = 0;
        host->GetVisibleArea(&vx, &vy, &w, &h, FALSE);
        *x = w / 2;
        *y = h / 2;
    } else {
        *x = totalWidth / 2;
        *y = totalHeight / 2;
    }
}

void qzMediaGraphicBuffer::MeasureLocation(qzSnipPlacement* location)
{
    // Without a drawing context the old size stays and sizeDirty stays set, so a later call can
    // still measure.
    qzDC* dc = GetDrawingContext();
    if (!dc)
        return;
    float w = 0, h = 0;
    location->snip->GetExtent(dc, location->x, location->y, &w, &h, nullptr, nullptr, nullptr, nullptr);
    location->SetSize(w, h);
    location->sizeDirty = 0;
}

// ---- Insertion ----

void qzMediaGraphicBuffer::InsertSnipAt(qzSnip* snip, qzSnip* before, float x, float y)
{
    // Refusal is silent. Callers that must know whether the snip was taken, and who has to free
    // it, ask FindLocation afterwards.
    if (!snip || snip->IsOwned() || FindLocation(snip))
        return;
    if (!snip->snipClass)
        Tell("Inserting a snip without a class. Data will be lost if you try to save the file.", "Warning");
    BeginBatch(TRUE);
    if (MayInsertSnip(snip, before, x, y)) {
        // A neighbour that is not in this pasteboard counts as none, and the snip goes to the end
        // of the stack, which is the bottom.
        if (before && !FindLocation(before))
            before = nullptr;
        // The snip's own links are set first, as the two lines that follow reach its neighbours
        // through them. Putting X before B in A, B gives X previous A and next B, then A's next
        // and B's previous become X; at either end firstSnip or lastSnip takes the neighbour's
        // part.
        snip->next = before;
        snip->previous = before ? before->previous : lastSnip;
        (snip->previous ? snip->previous->next : firstSnip) = snip;
        (before ? before->previous : lastSnip) = snip;
        // The placement starts with size 0 and sizeDirty set; its right and bottom mean little
        // until MeasureLocation has run.
        qzSnipPlacement* location = new qzSnipPlacement(snip, x, y);
        locationIndex[snip] = locations.Append((intptr_t)snip, location);
        sizesChanged = TRUE;

        // The snip may come from another buffer, so its style is first taken into this
        // pasteboard's list. A snip with no style, or with the bare root style, gets "Standard".
        qzStyle* style = snip->style ? styleList->Adopt(snip->style) : nullptr;
        if (!style || style == styleList->RootStyle())
            style = styleList->FindByName("Standard");
        snip->style = style;

        FileChange(new PasteboardInsertRecord(snip, NextContinues()));
        snip->SetHost(GetSnipHost());
        snip->InvalidateSize();
        SnipInserted(snip, before, x, y);
        changed = TRUE;
        UpdateLocation(location);
    }
    EndBatch();
}

// firstSnip is the top of the stack, so going before it puts the snip above the others.
void qzMediaGraphicBuffer::InsertSnipOnTop(qzSnip* snip, float x, float y) { InsertSnipAt(snip, firstSnip, x, y); }

void qzMediaGraphicBuffer::InsertSnipBefore(qzSnip* snip, qzSnip* before)
{
    float x, y;
    CentrePoint(&x, &y);
    InsertSnipAt(snip, before, x, y);
}

void qzMediaGraphicBuffer::InsertSnip(qzSnip* snip) { InsertSnipBefore(snip, firstSnip); }

// Appends at the bottom. WriteContent writes from firstSnip to lastSnip, so appending each snip as
// it is read rebuilds the same stacking order.
int qzMediaGraphicBuffer::ReadInsertSnip(qzSnip* snip)
{
    float x, y;
    CentrePoint(&x, &y);
    InsertSnipAt(snip, nullptr, x, y);
    // A snip the pasteboard did not take stays the reader's.
    return FindLocation(snip) ? 1 : 0;
}

// Goes on top of the stack, where Paste looks for new snips. The data is attached after the
// insertion because a position in it is applied by MoveSnipTo, which needs a placement. On 0 the
// snip is still the caller's to free.
int qzMediaGraphicBuffer::ReadInsertSnipWithData(qzSnip* snip, qzSnipData* data)
{
    InsertSnip(snip);
    if (!FindLocation(snip))
        return 0;
    AttachSnipData(snip, data);
    return 1;
}

int qzMediaGraphicBuffer::ReadInsertText(const char* text)
{
    if (!text)
        return 0;
    qzTextSnip* snip = new qzTextSnip(0);
    snip->InsertText(text, (int)strlen(text), 0);
    snip->AssignNewId();
    snip->style = styleList->FindByName("Standard");
    if (!ReadInsertSnipWithData(snip, nullptr)) {
        // Not taken, so the snip is still owned here.
        delete snip;
        return 0;
    }
    return 1;
}

// ---- Removal ----

void qzMediaGraphicBuffer::RemoveSnipCore(qzSnip* snip, PasteboardDeleteRecord* record)
{
    qzSnipPlacement* location = FindLocation(snip);
    if (!location)
        return;
    BeginBatch(TRUE);
    if (!MayDeleteSnip(snip)) {
        // The batch is already open, so a refusal has to close it too, or redraws would be held
        // back from then on.
        EndBatch();
        return;
    }
    // Marks the area while the placement still exists; it is gone a few lines below.
    UpdateLocation(location);
    qzSnip* before = snip->next;
    (snip->previous ? snip->previous->next : firstSnip) = snip->next;
    (snip->next ? snip->next->previous : lastSnip) = snip->previous;
    // Copied before DeleteNode, which takes the placement with it.
    float x = location->x, y = location->y;
    auto found = locationIndex.find(snip);
    locations.DeleteNode(found->second);
    locationIndex.erase(found);
    sizesChanged = TRUE;
    // With this the record becomes the snip's holder, and it has to remember the neighbour read
    // before the unlinking.
    if (record)
        record->AddEntry(snip, before, x, y);
    if (snip == caretSnip) {
        if (caretOwned)
            snip->SetFocused(FALSE);
        caretSnip = nullptr;
    }
    if (snip == resizingSnip)
        resizingSnip = nullptr;
    // Links, owned flag and host are cleared so that InsertSnipAt will accept the snip again when
    // the removal is taken back.
    snip->previous = snip->next = nullptr;
    snip->flags &= ~qzSNIP_OWNED;
    snip->SetHost(nullptr);
    SnipDeleted(snip);
    changed = TRUE;
    EndBatch();
}

// Removes the snips with one record that takes them all back.
template <class Each>
static void qzRemoveWithRecord(qzMediaGraphicBuffer* board, int continues, Each each)
{
    // The continues value is fetched by the caller before this batch opens. A removal inside a
    // larger batch thus joins that batch's records, while one on its own starts with 0.
    PasteboardDeleteRecord* record = new PasteboardDeleteRecord(continues);
    board->BeginBatch(TRUE);
    each(record);
    board->EndBatch();
    // Nothing removed leaves nothing to take back.
    if (record->IsEmpty())
        delete record;
    else
        board->FileChange(record);
}

void qzMediaGraphicBuffer::DeleteSelected()
{
    qzRemoveWithRecord(this, NextContinues(), [&](PasteboardDeleteRecord* record) {
        ForEachSelected([&](qzSnipPlacement* location) { RemoveSnipCore(location->snip, record); });
    });
}

void qzMediaGraphicBuffer::EraseAll()
{
    qzRemoveWithRecord(this, NextContinues(), [&](PasteboardDeleteRecord* record) {
        for (qzSnip* s = firstSnip; s;) {
            // Read first, since RemoveSnipCore clears the snip's links.
            qzSnip* next = s->next;
            RemoveSnipCore(s, record);
            s = next;
        }
    });
}

void qzMediaGraphicBuffer::DeleteSnip(qzSnip* snip)
{
    if (!FindLocation(snip))
        return;
    qzRemoveWithRecord(this, NextContinues(), [&](PasteboardDeleteRecord* record) { RemoveSnipCore(snip, record); });
}

// Leaves the snip in the pasteboard and answers 0; removal goes through DeleteSnip.
int qzMediaGraphicBuffer::RemoveSnip(qzSnip*) { return 0; }

// ---- Moves, resizes and styles ----

void qzMediaGraphicBuffer::MoveSnipTo(qzSnip* snip, float x, float y)
{
    qzSnipPlacement* location = FindLocation(snip);
    if (!location)
        return;
    BeginBatch(TRUE);
    if (MayMoveSnip(snip, x, y, dragging)) {
        // Marked at the old place here and at the new one after MoveTo, so that both are redrawn.
        // The record is filed in between because it takes the old position from the placement:
        // moving from 10, 10 to 30, 10 records 10, 10.
        UpdateLocation(location);
        // A move by nothing (a click on a snip ends in one) leaves the content as it was.
        if (!dragging)
            FileChange(new PasteboardMoveRecord(snip, location->x, location->y, FALSE, NextContinues()),
                       x != location->x || y != location->y);
        location->MoveTo(x, y);
        UpdateLocation(location);
        SnipMoved(snip, x, y, dragging);
        sizesChanged = TRUE;
    }
    EndBatch();
}

void qzMediaGraphicBuffer::MoveSnipBy(qzSnip* snip, float dx, float dy)
{
    if (qzSnipPlacement* location = FindLocation(snip))
        MoveSnipTo(snip, location->x + dx, location->y + dy);
}

// The shared batch gives one redraw and ties the moves together: for two selected snips the
// records get 0 and 1 when no batch is open around them.
void qzMediaGraphicBuffer::MoveSelectedBy(float dx, float dy)
{
    BeginBatch(TRUE);
    ForEachSelected([&](qzSnipPlacement* location) { MoveSnipBy(location->snip, dx, dy); });
    EndBatch();
}

int qzMediaGraphicBuffer::ResizeSnip(qzSnip* snip, float width, float height)
{
    qzSnipPlacement* location = FindLocation(snip);
    // A resize needs a host as well as a placement, and answers 0 without either.
    if (!host || !location)
        return 0;
    BeginBatch(TRUE);
    if (!MayResizeSnip(snip, width, height)) {
        EndBatch();
        return 0;
    }
    // The size to go back to is the one shown.
    if (location->sizeDirty)
        MeasureLocation(location);
    // Kept before Resize, as the snip may report its new size through SnipResized and make the
    // placement stale.
    float oldWidth = location->width, oldHeight = location->height;
    int resized = 0;
    if (snip->Resize(width, height)) {
        // A resize to the size the snip has (a click on a handle ends in one) leaves the content
        // as it was.
        if (!dragging)
            FileChange(new PasteboardResizeRecord(snip, oldWidth, oldHeight, NextContinues()),
                       width != oldWidth || height != oldHeight);
        resized = 1;
    }
    SnipSizeChanged(snip, width, height, resized);
    if (resized)
        changed = TRUE;
    EndBatch();
    return resized;
}

void qzMediaGraphicBuffer::SnipResized(qzSnip* snip, Bool redrawNow)
{
    qzSnipPlacement* location = FindLocation(snip);
    if (!location)
        return;
    // A level of its own holds the redraw back for a later flush.
    if (!redrawNow)
        batchDepth++;
    BeginBatch(TRUE);
    // The area is marked with the old size, then again once the size is marked stale, so that what
    // the snip no longer covers is redrawn too.
    UpdateLocation(location);
    location->sizeDirty = 1;
    sizesChanged = TRUE;
    UpdateLocation(location);
    EndBatch();
    // Lowered by hand: EndBatch at this level would send the pending area on and reset
    // continueFlag.
    if (!redrawNow)
        batchDepth--;
}

// A given style wins over delta, and with neither the snips get "Standard". A null snip means the
// whole selection; one that is not in the pasteboard changes nothing and files no record.
void qzMediaGraphicBuffer::ChangeStyle(qzStyle* style, qzStyleAdjustment* delta, qzSnip* snip)
{
    if (!style && !delta)
        style = styleList->FindByName("Standard");
    // A style of another list would not outlive it.
    if (style && !styleList->Holds(style))
        style = styleList->Adopt(style);
    PasteboardStyleRecord* record = new PasteboardStyleRecord(NextContinues());
    Bool restyled = FALSE;
    BeginBatch(TRUE);
    auto change = [&](qzSnipPlacement* location) {
        qzSnip* s = location->snip;
        // The entry must be made before the assignment below, as it keeps the style to go back to.
        record->AddEntry(s, s->style);
        qzStyle* old = s->style;
        // A delta is applied to each snip's own style, so snips that differed in other respects
        // still do.
        s->style = style ? style : styleList->StyleFor(s->style, *delta);
        // When no snip ends up with another style, the record is filed without marking the buffer
        // modified.
        if (s->style != old)
            restyled = TRUE;
        s->InvalidateSize();
        location->sizeDirty = 1;
        sizesChanged = TRUE;
        UpdateLocation(location);
    };
    if (snip) {
        if (qzSnipPlacement* location = FindLocation(snip))
            change(location);
    } else {
        ForEachSelected(change);
    }
    EndBatch();
    if (record->IsEmpty())
        delete record;
    else
        FileChange(record, restyled);
}

void qzMediaGraphicBuffer::ApplyStyle(qzStyleAdjustment* delta)
{
    // A null delta must stop here: ChangeStyle would read it as a request for "Standard".
    if (delta)
        ChangeStyle(nullptr, delta, nullptr);
}

void qzMediaGraphicBuffer::OnStyleChanged(qzStyle* style)
{
    if (!style)
        UpdateAll();
}

// ---- The selection ----

void qzMediaGraphicBuffer::AddToSelection(qzSnip* snip)
{
    qzSnipPlacement* location = FindLocation(snip);
    if (!location || location->selected)
        return;
    location->selected = 1;
    UpdateLocation(location);
}

void qzMediaGraphicBuffer::DeselectAll()
{
    BeginBatch(TRUE);
    ForEachSelected([&](qzSnipPlacement* location) {
        location->selected = 0;
        UpdateLocation(location);
    });
    EndBatch();
}

// One batch, so the cleared and the new selection are redrawn together. A snip that is not here
// leaves nothing selected.
void qzMediaGraphicBuffer::SelectOnly(qzSnip* snip)
{
    BeginBatch(TRUE);
    DeselectAll();
    AddToSelection(snip);
    EndBatch();
}

void qzMediaGraphicBuffer::AddToSelectionInRect(float x, float y, float width, float height)
{
    // A rectangle dragged leftwards or upwards is turned round: x 50 with width -20 becomes x 30
    // with width 20.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    float right = x + width, bottom = y + height;
    BeginBatch(TRUE);
    for (qzNode* node = locations.First(); node; node = node->Next()) {
        qzSnipPlacement* location = (qzSnipPlacement*)node->Data();
        // Touching is enough: a snip whose right edge equals x is taken. The sizes are those last
        // measured, so a snip not yet measured counts as a point at its corner.
        if (location->selected || location->x > right || location->y > bottom || location->right < x ||
            location->bottom < y)
            continue;
        location->selected = 1;
        UpdateLocation(location);
    }
    EndBatch();
}

Bool qzMediaGraphicBuffer::IsSelected(qzSnip* snip)
{
    qzSnipPlacement* location = FindLocation(snip);
    return location && location->selected;
}

// Walks the selection from the top: null gives the first selected snip, and passing each answer
// back gives the next. A start that has left the pasteboard ends the walk, so fetch the next one
// before removing a snip.
qzSnip* qzMediaGraphicBuffer::FindSelected(qzSnip* start)
{
    qzSnip* s = firstSnip;
    if (start)
        s = FindLocation(start) ? start->next : nullptr;
    for (; s; s = s->next)
        if (IsSelected(s))
            return s;
    return nullptr;
}

// Either pointer may be null; on FALSE neither value is written.
Bool qzMediaGraphicBuffer::LocateSnip(qzSnip* snip, float* x, float* y)
{
    qzSnipPlacement* location = FindLocation(snip);
    if (!location)
        return FALSE;
    if (x)
        *x = location->x;
    if (y)
        *y = location->y;
    return TRUE;
}

// ---- The buffer slots ----

void qzMediaGraphicBuffer::SetFocused(Bool flag)
{
    if (SetCaretOwned(flag))
        UpdateSelected();
}

void qzMediaGraphicBuffer::InvalidateSizes() { sizesInvalid = TRUE; }

void qzMediaGraphicBuffer::GetTotalSize(float* width, float* height)
{
    // Inserting, moving and resizing just set sizesChanged, so the totals have to be brought up to
    // date before they are read.
    RecalcSize();
    if (width)
        *width = totalWidth;
    if (height)
        *height = totalHeight;
}

// Does not scroll: it answers 0 and at most marks the snip for redrawing.
int qzMediaGraphicBuffer::ScrollSnipIntoView(qzSnip* snip, float, float, float, float, Bool refresh, int)
{
    if (refresh)
        if (qzSnipPlacement* location = FindLocation(snip))
            UpdateLocation(location);
    return 0;
}

int qzMediaGraphicBuffer::GiveCaretToSnip(qzSnip* snip)
{
    int answer = MoveCaretToSnip(snip);
    if (answer)
        UpdateAll();
    return answer;
}

void qzMediaGraphicBuffer::SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height)
{
    // The area comes relative to the snip: 5, 5 in a snip at 100, 50 is 105, 55 on the pasteboard.
    if (qzSnipPlacement* location = FindLocation(snip))
        AddUpdateArea(location->x + x, location->y + y, width, height);
}

// The view's height, 0 without a host.
static float qzViewHeight(qzMediaBuffer* buffer)
{
    float w = 0, h = 0;
    buffer->GetVisibleSize(&w, &h);
    return h;
}

// A step is a hundredth of the view's height: in a view 400 high, step 25 lies at 100.
float qzMediaGraphicBuffer::ScrollStepY(int step) { return step * qzViewHeight(this) / 100; }

int qzMediaGraphicBuffer::CountScrollSteps()
{
    float view = qzViewHeight(this);
    if (view <= 0)
        return 1;
    float total = 0;
    GetTotalSize(nullptr, &total);
    // A total of 1000 in a view of 400 gives 250 steps. Rounding up keeps a partial last step, and
    // the answer is at least 1, also for an empty pasteboard or one without a host.
    double steps = std::ceil((double)total * 100 / view);
    return steps < 1 ? 1 : (int)steps;
}

// The inverse of ScrollStepY, cut to a whole step: in a view 400 high, y 10 is 2.5 steps and
// answers 2, which lies at 8.
int qzMediaGraphicBuffer::ScrollStepAtY(float y)
{
    float view = qzViewHeight(this);
    return view <= 0 ? 0 : (int)(y * 100 / view);
}

qzMediaBuffer* qzMediaGraphicBuffer::Duplicate() { return new qzMediaGraphicBuffer; }

// The texts are joined from the top of the stack down with nothing added between them; a snip
// without text is skipped. The caller frees the result with delete[].
char* qzMediaGraphicBuffer::GetPlainText()
{
    std::string text;
    for (qzSnip* s = firstSnip; s; s = s->next) {
        char* piece = s->GetText(0, s->count, TRUE);
        if (piece)
            text += piece;
        delete[] piece;
    }
    char* out = new char[text.size() + 1];
    memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

void qzMediaGraphicBuffer::BeginBatch(Bool) { batchDepth++; }

void qzMediaGraphicBuffer::EndBatch()
{
    if (batchDepth > 0)
        batchDepth--;
    // Inner batches end here. Just the outermost lets the next change start a new undo group and
    // sends on the area gathered meanwhile.
    if (batchDepth > 0)
        return;
    continueFlag = 0;
    if (areaPending)
        AddUpdateArea(pendingLeft, pendingTop, 0, 0);
}

void qzMediaGraphicBuffer::RefreshArea(float x, float y, float width, float height)
{
    AddUpdateArea(x, y, width, height);
}

void qzMediaGraphicBuffer::SetFilePath(const char* name, Bool temporary)
{
    StoreFilename(name, temporary);
    // Snips that name files relative to the pasteboard's file find them again.
    for (qzSnip* s = firstSnip; s; s = s->next)
        if (s->flags & qzSNIP_USES_BUFFER_PATH)
            s->SetHost(GetSnipHost());
}

qzSnipData* qzMediaGraphicBuffer::SnipExtraData(qzSnip* snip)
{
    qzSnipPlacement* location = FindLocation(snip);
    if (!location)
        return qzMediaBuffer::SnipExtraData(snip);
    // One object serves every call and stays the pasteboard's: the answer holds until the next
    // call, and the caller must not free it.
    if (!extraData)
        extraData = new qzLocationSnipData;
    extraData->x = location->x;
    extraData->y = location->y;
    return extraData;
}

void qzMediaGraphicBuffer::AttachSnipData(qzSnip* snip, qzSnipData* data)
{
    for (qzSnipData* item = data; item; item = item->next) {
        // Both the class name and the actual type are checked before the cast. Other data in the
        // chain is passed over, and with several positions the last one counts.
        if (item->dataClass && item->dataClass->GetName() && strcmp(item->dataClass->GetName(), "qzloc") == 0 &&
            item->IsKindOf(QZ_CLASSINFO(qzLocationSnipData))) {
            qzLocationSnipData* place = (qzLocationSnipData*)item;
            MoveSnipTo(snip, place->x, place->y);
        }
    }
}

// ---- The clipboard ----

void qzMediaGraphicBuffer::Copy(Bool extend, long time)
{
    if (!extend)
        qzEmptyMediaClipboard();
    qzSetMediaClipboardBufferData(nullptr);
    ForEachSelected([&](qzSnipPlacement* location) {
        qzSnip* copy = location->snip->Copy();
        // The copy is freed from any owner and host, so that it can be inserted elsewhere.
        copy->flags &= ~qzSNIP_OWNED;
        copy->SetHost(nullptr);
        qzMediaClipboardSnips->Append(copy);
        // The two lists run in step: the data at one index belongs to the snip at the same index,
        // so each append to one needs its partner.
        qzMediaClipboardSnipData->Append(new qzLocationSnipData(location->x, location->y));
    });
    BeginCopyToClipboard(time);
}

void qzMediaGraphicBuffer::Clear() { DeleteSelected(); }

void qzMediaGraphicBuffer::Cut(Bool extend, long time)
{
    // Copying comes first, as deleting takes the snips out of the selection.
    Copy(extend, time);
    Clear();
}

// Cuts the selection afresh: a pasteboard has no lines to extend a cut over.
void qzMediaGraphicBuffer::CutLine(long time) { Cut(FALSE, time); }

void qzMediaGraphicBuffer::Paste(long time)
{
    // Pasted snips go on top, so the old top marks where they end. In an empty pasteboard it is
    // null and the whole stack counts as pasted.
    qzSnip* oldTop = firstSnip;
    float cx, cy;
    CentrePoint(&cx, &cy);
    BeginBatch(TRUE);
    DeselectAll();
    DoPaste(time);
    // What stands above the old top came from ReadInsertSnipWithData.
    std::vector<qzSnip*> pasted;
    for (qzSnip* s = firstSnip; s && s != oldTop; s = s->next)
        pasted.push_back(s);
    if (host && !pasted.empty()) {
        float left = 0, top = 0, right = 0, bottom = 0;
        for (size_t i = 0; i < pasted.size(); i++) {
            qzSnipPlacement* location = FindLocation(pasted[i]);
            // right and bottom enter the bounding box, so a stale size has to be measured first.
            if (location->sizeDirty)
                MeasureLocation(location);
            if (i == 0 || location->x < left)
                left = location->x;
            if (i == 0 || location->y < top)
                top = location->y;
            if (i == 0 || location->right > right)
                right = location->right;
            if (i == 0 || location->bottom > bottom)
                bottom = location->bottom;
        }
        for (qzSnip* s : pasted)
            AddToSelection(s);
        // Shifts the pasted snips as one, keeping their places relative to each other. If they
        // span x 0 to 200 and the centre asked for is 300, each moves by 200. DeselectAll above
        // ensures that nothing older is selected and moved along.
        MoveSelectedBy(cx - (left + right) / 2, cy - (top + bottom) / 2);
    } else {
        for (qzSnip* s : pasted)
            AddToSelection(s);
    }
    EndBatch();
}

// ---- Streams and files ----

int qzMediaGraphicBuffer::WriteContent(qzMediaWriter& writer)
{
    // The special sections enclose the snips, TRUE for those before and FALSE for those after. A
    // failure at any stage answers 0 and skips the stages that follow.
    if (!WriteSpecialSections(writer, TRUE))
        return 0;
    int ok;
    if (firstSnip) {
        ok = WriteSnipsToStream(writer, styleList, firstSnip, lastSnip, nullptr, this);
    } else {
        // An empty pasteboard still writes its snip part, from an empty list.
        qzList none;
        ok = WriteSnipsToStream(writer, styleList, &none, nullptr, this);
    }
    return ok && WriteSpecialSections(writer, FALSE);
}

int qzMediaGraphicBuffer::ReadContent(qzMediaReader& reader) { return ReadBodyContents(reader); }

int qzMediaGraphicBuffer::LoadFile(const char* name)
{
    std::string path;
    if (!qzChooseMediaFileName(this, name, FALSE, FALSE, path))
        return 0;
    FILE* file = qzOpenFileToLoad(path);
    if (!file)
        return 0;
    // The prefix decides before anything changes: a file that is not a media file of a known
    // format leaves the content, the name and the modified flag as they were.
    int prefix = ReadStreamFilePrefix(file);
    // A negative prefix shows both messages, 0 just the second.
    if (prefix <= 0) {
        fclose(file);
        if (prefix < 0)
            Tell("This is not a Tovren file.", "Error");
        Tell("There was an error loading the file.", "Error");
        return 0;
    }

    qzBeginBusyCursor();
    BeginBatch(TRUE);
    EraseAll();
    // The erased snips go while the styles they name are still there: reading starts the style
    // list afresh.
    ClearUndoRings();
    // Snips that name files relative to the pasteboard's file find them while they are read; the
    // name stays only when the whole file read.
    Bool wasTemporary = FALSE;
    const char* current = GetFilename(&wasTemporary);
    Bool hadName = current != nullptr;
    // Copied, because SetFilePath replaces the name that the pointer refers to.
    std::string previous = current ? current : "";
    SetFilePath(path.c_str(), FALSE);
    Bool error = !ReadStreamFile(file);
    if (fclose(file) != 0)
        error = TRUE;
    if (error) {
        Tell("There was an error loading the file.", "Error");
        // Back to the earlier name and its temporary state, or to no name if there was none.
        SetFilePath(hadName ? previous.c_str() : nullptr, wasTemporary);
    }
    EndBatch();
    // Reading inserts through InsertSnipAt, which files a record for each snip. These are dropped
    // so that an undo cannot take the loaded content apart.
    ClearUndoRings();
    qzEndBusyCursor();
    // A full load leaves the pasteboard unmodified. After a failed one the old content has been
    // erased, so it counts as modified.
    MarkModified(error);
    return error ? 0 : 1;
}

int qzMediaGraphicBuffer::SaveFile(const char* name)
{
    std::string path;
    if (!qzChooseMediaFileName(this, name, TRUE, FALSE, path))
        return 0;
    char temporary[MAX_PATH];
    FILE* file = qzOpenFileBeside(path, FALSE, temporary);
    if (!file) {
        Tell("Couldn't write the file.", "Error");
        return 0;
    }
    qzBeginBusyCursor();
    // WriteStreamFile runs first, as an argument, and its failure is passed on as the error. The
    // target is replaced after a complete write, so a failed save leaves the earlier file in
    // place.
    Bool error = !qzReplaceWithWritten(file, temporary, path, !WriteStreamFile(file, TRUE));
    if (!error) {
        // The new name is taken after the file is in place; a failed save keeps the old one.
        SetFilePath(path.c_str(), FALSE);
        ContentSaved();
    }
    qzEndBusyCursor();
    MarkModified(error);
    return error ? 0 : 1;
}
