/*
 * Carries out the parts of a media buffer that do not depend on how its snips are laid out. Key
 * and mouse events try the keymap first, whose buffer functions come back through
 * RunBufferFunction to virtual operations such as Copy, or to Undo and Redo. Requests from snips
 * pass through the snip host to the buffer, which asks its own host for the drawing context and
 * visible area. Changes arrive as records in PushUndoRecord, where the recording, undoing and
 * undo-off flags choose their destination. Keymap and style list are shared by use count, so an
 * exchange takes the new one before letting the old go.
 */
#include "textwidgets/media/qzMediaBuffer.h"

#include "foundation/qzEvent.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "textwidgets/media/qzKeymap.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "windows/qzCommonDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzBufferHost, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzSnipHost, qzObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzStandardSnipHost, qzSnipHost)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzMediaBuffer, qzObject)

static const int qzDEFAULT_UNDO_LIMIT = 500;

// ---- The standard snip host ----

qzDC* qzStandardSnipHost::GetDrawingContext() { return buffer->GetDrawingContext(); }

void qzStandardSnipHost::GetVisibleSize(float* width, float* height) { buffer->GetVisibleSize(width, height); }

int qzStandardSnipHost::ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                                           int bias)
{
    return buffer->ScrollSnipIntoView(snip, x, y, width, height, refresh, bias);
}

int qzStandardSnipHost::GiveCaretToSnip(qzSnip* snip) { return buffer->GiveCaretToSnip(snip); }

void qzStandardSnipHost::SnipResized(qzSnip* snip, Bool redrawNow) { buffer->SnipResized(snip, redrawNow); }

void qzStandardSnipHost::SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height)
{
    buffer->SnipNeedsRedraw(snip, x, y, width, height);
}

int qzStandardSnipHost::ReleaseSnip(qzSnip* snip) { return buffer->RemoveSnip(snip); }

void qzStandardSnipHost::SetPointer(qzCursor* cursor)
{
    if (buffer->GetHost())
        buffer->GetHost()->SetPointer(cursor);
}

// ---- The buffer functions of every keymap ----

namespace {

enum BufferFunction { CopyNew, CopyAppend, CutNew, CutAppend, PasteHere, ClearHere, CutToLineEnd, UndoHere, RedoHere };

// Pairs each key function name with its operation; "delete-selection" and "clear-selection" are
// two names for the same one.
const struct {
    const char* name;
    BufferFunction function;
} bufferFunctions[] = {
    {"copy-clipboard", CopyNew},        {"copy-append-clipboard", CopyAppend}, {"cut-clipboard", CutNew},
    {"cut-append-clipboard", CutAppend}, {"paste-clipboard", PasteHere},        {"delete-selection", ClearHere},
    {"clear-selection", ClearHere},     {"delete-to-end-of-line", CutToLineEnd}, {"undo", UndoHere},
    {"redo", RedoHere},
};

// One key function for all of them: the registration's data says which.
int RunBufferFunction(qzMediaBuffer* b, qzKeyEvent* event, void* data)
{
    // Without an event the operation runs with time 0.
    long time = event ? event->timeStamp : 0;
    // The enumerator itself travels in the data pointer, so no storage has to outlive the
    // registration; CopyNew, being 0, arrives as a null pointer.
    switch ((BufferFunction)(intptr_t)data) {
    case CopyNew: b->Copy(FALSE, time); break;
    case CopyAppend: b->Copy(TRUE, time); break;
    case CutNew: b->Cut(FALSE, time); break;
    case CutAppend: b->Cut(TRUE, time); break;
    case PasteHere: b->Paste(time); break;
    case ClearHere: b->Clear(); break;
    case CutToLineEnd: b->CutLine(time); break;
    case UndoHere: b->Undo(); break;
    case RedoHere: b->Redo(); break;
    }
    return 1;
}

void ForwardStyleNotice(qzStyle* style, void* buffer) { ((qzMediaBuffer*)buffer)->OnStyleChanged(style); }

}  // namespace

void qzMediaBuffer::AddBufferFunctions(qzKeymap* map)
{
    if (!map)
        return;
    for (const auto& f : bufferFunctions)
        map->RegisterKeyFunction(f.name, RunBufferFunction, (void*)(intptr_t)f.function);
}

// ---- Construction ----

qzMediaBuffer::qzMediaBuffer()
    : host(nullptr), keymap(new qzKeymap), caretOwned(FALSE), caretSnip(nullptr), styleList(new qzStyleList),
      watcherId(0), fileName(nullptr), tempFile(FALSE), optionFlag(0), modified(FALSE),
      undoLimit(qzDEFAULT_UNDO_LIMIT), undoRing(qzDEFAULT_UNDO_LIMIT), redoRing(qzDEFAULT_UNDO_LIMIT),
      recordingList(nullptr), undoing(FALSE), redoing(FALSE), recording(FALSE), undoOff(FALSE), kind(0),
      specialSectionCount(0), snipHost(this)
{
    // This use is the buffer's own; SetKeymap(nullptr) in the destructor gives it back.
    keymap->AdjustUseCount(1);
    AddBufferFunctions(keymap);
    styleList->AddUse();
    styleList->AddNamed("Standard", styleList->RootStyle());
    WatchStyleList();
    // The clipboard lists are shared by all buffers, so a later buffer finds them made and leaves
    // their content alone.
    if (!qzMediaClipboardSnips) {
        qzMediaClipboardSnips = new qzList;
        qzMediaClipboardSnips->DeleteContents(TRUE);
        qzMediaClipboardSnipData = new qzList;
        qzMediaClipboardSnipData->DeleteContents(TRUE);
    }
}

qzMediaBuffer::~qzMediaBuffer()
{
    // Records may hold snips of this buffer's styles: they go first.
    ClearUndoRings();
    delete recordingList;
    // Drops the buffer's use of the keymap, deleting it only if no other user remains.
    SetKeymap(nullptr);
    ReleaseStyleList();
    delete[] fileName;
}

void qzMediaBuffer::WatchStyleList() { watcherId = styleList->AddWatcher(ForwardStyleNotice, this); }

void qzMediaBuffer::ReleaseStyleList()
{
    if (!styleList)
        return;
    // The watcher goes first: a list that others still use outlives this buffer and would
    // otherwise call OnStyleChanged on a destroyed object.
    styleList->RemoveWatcher(watcherId);
    styleList->DropUse();
    if (!styleList->InUse())
        delete styleList;
    styleList = nullptr;
}

// ---- Defaults of the virtual operations ----

void qzMediaBuffer::OnHostChange(qzBufferHost*) {}

void qzMediaBuffer::HandleMouse(qzMouseEvent* event)
{
    if (keymap && keymap->DispatchMouse(this, event))
        return;
    if (keymap)
        keymap->ClearPrefix();
    HandleMouseDefault(event);
}

void qzMediaBuffer::HandleKey(qzKeyEvent* event)
{
    if (keymap && keymap->DispatchKey(this, event))
        return;
    if (keymap)
        keymap->ClearPrefix();
    HandleKeyDefault(event);
}

qzDC* qzMediaBuffer::GetDrawingContext()
{
    float x, y;
    // The host hands out the origin along with the context; only the context is wanted here.
    return host ? host->GetBufferDC(&x, &y) : nullptr;
}

void qzMediaBuffer::GetVisibleSize(float* width, float* height)
{
    float x = 0, y = 0, w = 0, h = 0;
    if (host)
        host->GetVisibleArea(&x, &y, &w, &h, FALSE);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

static int qzUnknownSection(const char* name)
{
    // The name is cut to 100 characters; with the 56 of fixed text that makes at most 156, which
    // fits the array.
    char text[200];
    snprintf(text, sizeof text, "Unknown header data: \"%.100s\". The file will be loaded anyway.", name ? name : "");
    qzMediaMessage(text, "Warning", qzOK | qzCENTRE);
    return 1;
}

int qzMediaBuffer::ReadHeader(qzMediaReader&, const char* name) { return qzUnknownSection(name); }
int qzMediaBuffer::ReadFooter(qzMediaReader&, const char* name) { return qzUnknownSection(name); }
int qzMediaBuffer::WriteHeaders(qzMediaWriter&) { return 1; }
int qzMediaBuffer::WriteFooters(qzMediaWriter&) { return 1; }

void qzMediaBuffer::MoveToStyleList(qzStyleList* list)
{
    if (!list)
        return;
    // Moving to the list already held must not register a second watcher, yet "Standard" is still
    // ensured below.
    if (list != styleList) {
        // The new list is held before the old one is released, and the watcher is registered only
        // after styleList points to the new list, since WatchStyleList works on that field.
        list->AddUse();
        ReleaseStyleList();
        styleList = list;
        WatchStyleList();
    }
    if (!styleList->FindByName("Standard"))
        styleList->AddNamed("Standard", styleList->RootStyle());
}

void qzMediaBuffer::OnDrawHook(Bool, qzDC*, float, float, float, float, float, float, Bool) {}

qzSnipData* qzMediaBuffer::SnipExtraData(qzSnip*) { return nullptr; }

void qzMediaBuffer::AttachSnipData(qzSnip*, qzSnipData*) {}

void qzMediaBuffer::MarkModified(Bool flag) { modified = flag ? TRUE : FALSE; }

const float* qzMediaBuffer::GetTabStops(int* count, float* spacing, Bool* inUnits)
{
    if (count)
        *count = 0;
    if (spacing)
        *spacing = 20.0f;
    if (inUnits)
        *inUnits = TRUE;
    return nullptr;
}

// ---- Shared operations ----

void qzMediaBuffer::SetHost(qzBufferHost* newHost)
{
    // Called while the host field still holds the old host, so an override can compare or use
    // both.
    OnHostChange(newHost);
    host = newHost;
    if (!host)
        caretOwned = FALSE;
}

void qzMediaBuffer::SetKeymap(qzKeymap* map)
{
    // Setting the same keymap again returns early. Null is accepted and leaves the buffer without
    // one, which is why the event handlers test for it.
    if (map == keymap)
        return;
    if (map)
        map->AdjustUseCount(1);
    if (keymap) {
        keymap->AdjustUseCount(0);
        if (!keymap->IsInUse())
            delete keymap;
    }
    keymap = map;
}

const char* qzMediaBuffer::GetFilename(Bool* temporary) const
{
    if (temporary)
        *temporary = tempFile;
    return fileName;
}

void qzMediaBuffer::StoreFilename(const char* name, Bool temporary)
{
    // Copied before the old string is deleted, because the name passed in may be the very pointer
    // that GetFilename returned.
    char* copy = name ? qzCopyString(name) : nullptr;
    delete[] fileName;
    fileName = copy;
    tempFile = temporary ? TRUE : FALSE;
}

Bool qzMediaBuffer::GrowOffscreen(qzBitmap*& bitmap, qzMemoryDC* dc, int* heldWidth, int* heldHeight, float width,
                                  float height)
{
    // One pixel is kept spare in each direction: a bitmap 101 wide serves a width of 100, but
    // 100.5 needs a new one of 102.
    if (width <= *heldWidth - 1 && height <= *heldHeight - 1)
        return FALSE;
    // Neither side ever shrinks: holding 300 by 50, a request for 200 by 80 makes 300 by 81, so
    // alternating shapes do not force a new bitmap each time.
    int w = std::max((int)std::ceil(width) + 1, *heldWidth), h = std::max((int)std::ceil(height) + 1, *heldHeight);
    // The context must let go of the bitmap before it is deleted.
    if (bitmap)
        dc->SelectObject(nullptr);
    delete bitmap;
    // If the bitmap fails, both held sizes become 0, so the next request of non-negative size
    // fails the test above and tries again.
    bitmap = new qzBitmap(w, h);
    *heldWidth = bitmap->Ok() ? w : 0;
    *heldHeight = bitmap->Ok() ? h : 0;
    if (bitmap->Ok() && dc->Ok())
        dc->SelectObject(bitmap);
    return TRUE;
}

// Moves the point by the host's origin, times the sign.
static void qzShiftByOrigin(qzBufferHost* host, float* x, float* y, float sign)
{
    float ox = 0, oy = 0;
    if (!host)
        return;
    // Called for the origin alone; the returned context is ignored.
    host->GetBufferDC(&ox, &oy);
    if (x)
        *x += sign * ox;
    if (y)
        *y += sign * oy;
}

void qzMediaBuffer::LocalToGlobal(float* x, float* y) { qzShiftByOrigin(host, x, y, 1); }

void qzMediaBuffer::GlobalToLocal(float* x, float* y) { qzShiftByOrigin(host, x, y, -1); }

Bool qzMediaBuffer::SetCaretOwned(Bool flag)
{
    // Reduced to TRUE or FALSE so that the comparison with caretOwned does not see two different
    // non-zero values as a change.
    flag = flag ? TRUE : FALSE;
    // Worked out before caretOwned is overwritten. With a caret snip the answer is FALSE, since
    // the focus passes to that snip and the buffer's own caret does not change.
    Bool counted = !caretSnip && flag != caretOwned;
    caretOwned = flag;
    if (caretSnip)
        caretSnip->SetFocused(flag);
    // A half-typed key sequence is dropped when the buffer itself loses the caret, so it cannot be
    // completed after the focus returns.
    if (!flag && counted && keymap)
        keymap->ClearPrefix();
    return counted;
}

int qzMediaBuffer::MoveCaretToSnip(qzSnip* snip)
{
    if (snip == caretSnip)
        return 0;
    // Only a snip that handles events and is found in this buffer can take the caret.
    if (snip && (snip->flags & qzSNIP_HANDLES_EVENTS) && LocateSnip(snip, nullptr, nullptr)) {
        if (caretOwned) {
            // The batch holds both focus changes together, the old snip losing the focus before
            // the new one gains it.
            BeginBatch(TRUE);
            qzSnip* old = caretSnip;
            if (old)
                old->SetFocused(FALSE);
            caretSnip = snip;
            snip->SetFocused(TRUE);
            EndBatch();
            // Non-zero only when the caret came from the buffer itself; between two snips the
            // buffer's own caret state stays as it was.
            return old == nullptr;
        }
        // Without the caret, the snip is only remembered and the host asked for the focus. It is
        // stored first so that a SetCaretOwned(TRUE) that follows, even during TakeFocus, focuses
        // this snip.
        caretSnip = snip;
        if (host)
            host->TakeFocus();
        return 0;
    }
    if (snip && (snip->flags & qzSNIP_HANDLES_EVENTS))
        return 0;  // not in this buffer: refused
    // Reached with null or a snip that does not handle events: the caret returns to the buffer,
    // and 1 is answered only if a focused snip gave it up.
    int answer = 0;
    if (caretOwned && caretSnip) {
        caretSnip->SetFocused(FALSE);
        answer = 1;
    }
    caretSnip = nullptr;
    return answer;
}

// ---- Undo ----

void qzMediaBuffer::PushUndoRecord(qzUndoRecord* record)
{
    if (!record)
        return;
    // Recording comes before the other cases, so even records made during an undo go to the
    // private list.
    if (recording && recordingList) {
        recordingList->Append(record);
    } else if (undoing) {
        redoRing.Put(record);
    } else if (!undoOff) {
        // A fresh change makes the redo records obsolete. A running redo must keep them, as it is
        // still taking records from that ring.
        if (!redoing)
            redoRing.Clear();
        undoRing.Put(record);
    } else {
        delete record;
    }
}

// Takes records back, newest first, deleting each, until one does not continue.
template <class Take>
static void qzTakeBack(qzMediaBuffer* buffer, Take take)
{
    // Begun as undoable so that the reverse changes are recorded too, which is what lets an undo
    // be redone.
    buffer->BeginBatch(TRUE);
    // The record leaves its ring or list before it runs, and an empty source ends the loop.
    while (qzUndoRecord* record = take()) {
        // A non-zero answer joins a record to the next older one: if the newest three answer 1, 1
        // and 0, one Undo takes back all three and stops.
        int continues = record->TakeBack(buffer);
        delete record;
        if (!continues)
            break;
    }
    buffer->EndBatch();
}

void qzMediaBuffer::TakeBackRing(Bool& flag, qzUndoRing& ring)
{
    // An Undo or Redo called while a record is being taken back does nothing, so the flags never
    // show both running.
    if (undoing || redoing)
        return;
    flag = TRUE;
    qzTakeBack(this, [&] { return ring.TakeNewest(); });
    flag = FALSE;
}

void qzMediaBuffer::Undo() { TakeBackRing(undoing, undoRing); }

void qzMediaBuffer::Redo() { TakeBackRing(redoing, redoRing); }

void qzMediaBuffer::ClearUndoRings()
{
    undoRing.Clear();
    redoRing.Clear();
}

void qzMediaBuffer::ContentSaved()
{
    undoRing.ContentSaved();
    redoRing.ContentSaved();
}

void qzMediaBuffer::StartRecording()
{
    // Recordings do not nest: starting again discards the unfinished list with its records.
    delete recordingList;
    recordingList = new qzUndoList;
    recording = TRUE;
}

qzUndoList* qzMediaBuffer::StopRecording()
{
    qzUndoList* list = recordingList;
    recordingList = nullptr;
    recording = FALSE;
    return list;
}

void qzMediaBuffer::TakeBackList(qzUndoList* list)
{
    // Sets neither undoing nor redoing, so the reverse changes are filed by the usual rules,
    // normally as new undo records that empty the redo ring.
    if (list)
        qzTakeBack(this, [&] { return list->TakeLast(); });
}

void qzMediaBuffer::SetUndoLimit(int n)
{
    if (n < 0)
        n = 0;
    // The rings are not resized while one of them is being taken back; the call is then ignored
    // and the limit stays unchanged.
    if (undoing || redoing || n == undoLimit)
        return;
    undoRing.SetCapacity(n);
    redoRing.SetCapacity(n);
    undoLimit = n;
}
