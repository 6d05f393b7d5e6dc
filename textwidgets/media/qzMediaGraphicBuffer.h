// The pasteboard: the media buffer whose snips lie freely at x and y positions, stacked in an
// order, instead of flowing as text. The user selects snips by clicking and with a rubber band,
// moves them by dragging or with the arrow keys, resizes one by its handles, deletes the selection
// and gives the caret to a nested box by a double click. Every change leaves a change record, so
// one undo takes back one user action.
//
// The stack is the snips' own chain: the first snip is on top (drawn last, hit first). Each snip
// also has a placement in the location table, kept in insertion order; the table is indexed by
// snip, so finding a snip's placement does not walk it.
//
// The class is one family in two files:
//   qzMediaGraphicBuffer.cpp          the model, its changes and records, the clipboard and files
//   qzMediaGraphicBufferDrawing.cpp   events, the selection and drag machine, redraws, painting
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIAGRAPHICBUFFER_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIAGRAPHICBUFFER_H

#include "textwidgets/media/qzMediaBuffer.h"

#include <unordered_map>

class qzBitmap;
class qzLocationSnipData;
class qzMemoryDC;
class PasteboardDeleteRecord;
class PasteboardRecord;

// Where a snip lies on a pasteboard. Its box runs from (x, y) to (right, bottom), edges included.
class qzSnipPlacement : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzSnipPlacement)
public:
    qzSnipPlacement(qzSnip* snip, float x, float y);

    // Moves the box, keeping its size.
    void MoveTo(float newX, float newY);
    // The size measured anew (right, bottom and the centres follow).
    void SetSize(float newWidth, float newHeight);

    float x, y, width, height, right, bottom, centreX, centreY;
    int32_t selected;
    // Width and height must be measured again.
    int32_t sizeDirty;
    qzSnip* snip;
};

class qzMediaGraphicBuffer : public qzMediaBuffer
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMediaGraphicBuffer)
public:
    qzMediaGraphicBuffer();
    // Deletes its snips.
    ~qzMediaGraphicBuffer() override;

    // ---- What the buffer base asks of a buffer kind ----

    // At the bottom of the stack, at the centre point.
    int ReadInsertSnip(qzSnip* snip) override;
    // On top, then moved to the data's "qzloc" place.
    int ReadInsertSnipWithData(qzSnip* snip, qzSnipData* data) override;
    int ReadInsertText(const char* text) override;
    // qzMediaGraphicBufferDrawing.cpp: to the caret snip, else through the keymap.
    void OnMouse(qzMouseEvent* event) override;
    void OnKey(qzKeyEvent* event) override;
    void PaintArea(float left, float top, float width, float height, Bool showCaret) override;
    // The handles of the selection appear or go.
    void SetFocused(Bool flag) override;
    void InvalidateSizes() override;
    void GetTotalSize(float* width, float* height) override;
    // The selection and drag machine; Backspace and Delete, the arrow keys.
    void HandleMouseDefault(qzMouseEvent* event) override;
    void HandleKeyDefault(qzKeyEvent* event) override;
    // Never scrolls; with refresh the snip's box is redrawn. Answers 0.
    int ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                           int bias) override;
    int GiveCaretToSnip(qzSnip* snip) override;
    void SnipResized(qzSnip* snip, Bool redrawNow) override;
    void SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height) override;
    // A snip cannot take itself out of a pasteboard: 0.
    int RemoveSnip(qzSnip* snip) override;
    // Steps are hundredths of the view's height.
    float ScrollStepY(int step) override;
    // The smallest whole number not below total height x 100 / view height, at least 1 (1 for a
    // view without height).
    int CountScrollSteps() override;
    int ScrollStepAtY(float y) override;
    qzMediaBuffer* Duplicate() override;
    float GetLastDescent() override { return 0.0f; }
    float GetLastTopSpace() override { return 0.0f; }
    // Every snip's flattened text, top snip first.
    char* GetPlainText() override;
    // The selected snips.
    void ApplyStyle(qzStyleAdjustment* delta) override;
    void Clear() override;
    void Cut(Bool extend, long time) override;
    void Copy(Bool extend, long time) override;
    // The pasted snips become the selection, centred on the view.
    void Paste(long time) override;
    void CutLine(long time) override;
    // On top, at the centre point.
    void InsertSnip(qzSnip* snip) override;
    Bool LocateSnip(qzSnip* snip, float* x, float* y) override;
    int WriteContent(qzMediaWriter& writer) override;
    int ReadContent(qzMediaReader& reader) override;
    void OnStyleChanged(qzStyle* style) override;
    // Redraw requests wait for the end of the outermost batch.
    void BeginBatch(Bool undoable) override;
    void EndBatch() override;
    // A pasteboard has no size limits: the setters do nothing and the getters answer 0.
    void SetWrapWidth(float) override {}
    void SetMinimumWidth(float) override {}
    float GetWrapWidth() override { return 0.0f; }
    float GetMinimumWidth() override { return 0.0f; }
    void SetMinimumHeight(float) override {}
    void SetMaximumHeight(float) override {}
    float GetMinimumHeight() override { return 0.0f; }
    float GetMaximumHeight() override { return 0.0f; }
    void RefreshArea(float x, float y, float width, float height) override;
    void Print(qzDC*) override {}
    void SetFilePath(const char* name, Bool temporary) override;
    // The snip's place, as "qzloc" (lent: valid until the next call).
    qzSnipData* SnipExtraData(qzSnip* snip) override;
    void AttachSnipData(qzSnip* snip, qzSnipData* data) override;
    void AfterChangeShown() override {}

    // ---- Hooks of derived pasteboards: the questions answer 1, the notices do nothing ----

    virtual Bool MayInsertSnip(qzSnip* snip, qzSnip* before, float x, float y);
    virtual void SnipInserted(qzSnip* snip, qzSnip* before, float x, float y);
    virtual Bool MayDeleteSnip(qzSnip* snip);
    virtual void SnipDeleted(qzSnip* snip);
    virtual Bool MayMoveSnip(qzSnip* snip, float x, float y, Bool dragging);
    virtual void SnipMoved(qzSnip* snip, float x, float y, Bool dragging);
    virtual Bool MayResizeSnip(qzSnip* snip, float width, float height);
    virtual void SnipSizeChanged(qzSnip* snip, float width, float height, Bool resized);

    // ---- Content ----

    // Before the given snip when it is in the stack, else at the bottom. An owned snip is
    // refused; a snip without a class is warned about and put in anyway.
    void InsertSnipAt(qzSnip* snip, qzSnip* before, float x, float y);
    void InsertSnipOnTop(qzSnip* snip, float x, float y);
    void InsertSnipBefore(qzSnip* snip, qzSnip* before);
    // Removals that one undo takes back; the record keeps the snips until then.
    void DeleteSelected();
    void EraseAll();
    void DeleteSnip(qzSnip* snip);
    // Takes the snip out (into the record when there is one).
    void RemoveSnipCore(qzSnip* snip, PasteboardDeleteRecord* record);
    void MoveSnipTo(qzSnip* snip, float x, float y);
    void MoveSnipBy(qzSnip* snip, float dx, float dy);
    void MoveSelectedBy(float dx, float dy);
    // 1 when the snip took the size.
    int ResizeSnip(qzSnip* snip, float width, float height);
    // The given style, else the delta over each snip's style, else "Standard"; for the snip, or
    // without one the selection.
    void ChangeStyle(qzStyle* style, qzStyleAdjustment* delta, qzSnip* snip);
    void ChangeSnipStyle(qzStyle* style, qzSnip* snip) { ChangeStyle(style, nullptr, snip); }
    void ChangeSnipStyleDelta(qzStyleAdjustment* delta, qzSnip* snip) { ChangeStyle(nullptr, delta, snip); }
    // Files the record of a change and, when the change altered the content, marks the pasteboard
    // modified. The first such change of an unmodified pasteboard is filed after a record that
    // marks it unmodified again, and continues into it: undoing back to the state last loaded or
    // saved clears the flag.
    void FileChange(PasteboardRecord* record, Bool changes = TRUE);

    // ---- The selection ----

    void SelectOnly(qzSnip* snip);
    void AddToSelection(qzSnip* snip);
    // Every snip whose box meets the rectangle (a negative size reaches left or up).
    void AddToSelectionInRect(float x, float y, float width, float height);
    void DeselectAll();
    Bool IsSelected(qzSnip* snip);
    // The first selected snip below the given one (none: from the top).
    qzSnip* FindSelected(qzSnip* start);
    qzSnip* GetFirstSnip() const { return firstSnip; }
    qzSnip* GetLastSnip() const { return lastSnip; }
    int CountSnips() const { return locations.Number(); }
    // The snip's placement, none when it is not on this pasteboard.
    qzSnipPlacement* FindLocation(qzSnip* snip) const;

    // ---- Hit test, redraws and size (qzMediaGraphicBufferDrawing.cpp) ----

    // From the top: the first snip whose box holds the point, or a selected snip with a handle
    // there.
    qzSnip* FindSnipAt(float x, float y);
    // Whether the point is on one of the placement's handles, and which: the factors say how the
    // pointer's motion moves the left (-1) or right (1) edge and the top (-1) or bottom (1).
    static Bool HandleAt(qzSnipPlacement* location, float x, float y, float* xFactor, float* yFactor);
    // The box with its handles; measures a placement whose size is dirty.
    void UpdateLocation(qzSnipPlacement* location);
    void UpdateSelected();
    // Everything up to the needed size.
    void UpdateAll();
    // Gathered into one rectangle, passed to the host at the end of the outermost batch. A
    // negative width or height reaches at least that far and up to the needed size.
    void AddUpdateArea(float x, float y, float width, float height);
    void RecalcSize();
    void ResizeToPoint(float x, float y);
    // The contents drawn in the dc moved by (dx, dy).
    void DrawContents(qzDC* dc, float dx, float dy, float left, float top, float width, float height, Bool showCaret);

    // ---- Settings and files ----

    Bool GetDragEnabled() const { return dragEnabled; }
    void SetDragEnabled(Bool flag) { dragEnabled = flag ? TRUE : FALSE; }
    // The file selector without a name. A file that is not a media file of a known format
    // changes nothing; the name is taken only when the whole file read. 1 on success; failures
    // are told in a box.
    int LoadFile(const char* name = nullptr);
    // Written beside the target, which it replaces only when complete; the name is taken only
    // then.
    int SaveFile(const char* name = nullptr);

    int BatchDepth() const { return batchDepth; }

protected:
    // Runs over the selected placements in the table's order; the one given may be removed.
    template <class Each>
    void ForEachSelected(Each each)
    {
        for (qzNode* node = locations.First(); node;) {
            qzSnipPlacement* location = (qzSnipPlacement*)node->Data();
            node = node->Next();
            if (location->selected)
                each(location);
        }
    }
    // Where pasted and inserted snips go: the middle of the view, or of the content.
    void CentrePoint(float* x, float* y);
    // Width and height from the snip's extent in the host's context.
    void MeasureLocation(qzSnipPlacement* location);
    // The continue flag for the next record; after the first record of a batch the rest continue.
    int NextContinues();
    // Draws the selection rectangle with XOR in the host's context (a second drawing erases it).
    void DrawRubberBand(float x, float y, float width, float height);
    // The place of the view's origin in the buffer, and the host's context.
    qzDC* ViewOrigin(float* x, float* y);

    Bool dragEnabled;
    qzSnip* firstSnip;
    qzSnip* lastSnip;
    // The placements in insertion order (owned), and each snip's node in it.
    qzList locations;
    std::unordered_map<qzSnip*, qzNode*> locationIndex;
    long lastClickTime;
    float dragStartX, dragStartY;
    float lastX, lastY;
    float pressX, pressY, pressWidth, pressHeight;
    Bool moving;
    Bool dragging;
    Bool rubberBand;
    Bool sizesChanged;
    qzSnip* resizingSnip;
    float resizeXFactor, resizeYFactor;
    float totalWidth, totalHeight;
    float neededWidth, neededHeight;
    float pendingLeft, pendingRight, pendingTop, pendingBottom;
    Bool areaPending;
    Bool sizesInvalid;
    Bool drawing;
    int batchDepth;
    int continueFlag;
    Bool changed;
    qzBitmap* offscreen;
    qzMemoryDC* offscreenDC;
    int offscreenHeight, offscreenWidth;
    // What SnipExtraData lends.
    qzLocationSnipData* extraData;
};

// A change record of a pasteboard. Its continue flag says whether the record filed before it
// belongs to the same action.
class PasteboardRecord : public qzUndoRecord
{
public:
    explicit PasteboardRecord(int continues) : continues(continues) {}
    // The record before this one is taken back with it.
    void Continue() { continues = 1; }

protected:
    int continues;
};

// Taking an insertion back deletes the snip.
class PasteboardInsertRecord : public PasteboardRecord
{
public:
    PasteboardInsertRecord(qzSnip* snip, int continues) : PasteboardRecord(continues), snip(snip) {}
    int TakeBack(qzMediaBuffer* buffer) override;

private:
    qzSnip* snip;
};

// Taking a deletion back puts its snips in again where they stood. Until then the record owns them.
class PasteboardDeleteRecord : public PasteboardRecord
{
public:
    explicit PasteboardDeleteRecord(int continues) : PasteboardRecord(continues), takenBack(FALSE) {}
    ~PasteboardDeleteRecord() override;
    int TakeBack(qzMediaBuffer* buffer) override;
    void AddEntry(qzSnip* snip, qzSnip* before, float x, float y);
    Bool IsEmpty() const { return entries.Number() == 0; }

private:
    qzList entries;
    Bool takenBack;
};

// Taking a style change back gives each snip its old style.
class PasteboardStyleRecord : public PasteboardRecord
{
public:
    explicit PasteboardStyleRecord(int continues) : PasteboardRecord(continues) { entries.DeleteContents(TRUE); }
    int TakeBack(qzMediaBuffer* buffer) override;
    void AddEntry(qzSnip* snip, qzStyle* style);
    Bool IsEmpty() const { return entries.Number() == 0; }

private:
    qzList entries;
};

class PasteboardMoveRecord : public PasteboardRecord
{
public:
    PasteboardMoveRecord(qzSnip* snip, float x, float y, Bool relative, int continues)
        : PasteboardRecord(continues), snip(snip), x(x), y(y), relative(relative)
    {
    }
    int TakeBack(qzMediaBuffer* buffer) override;

private:
    qzSnip* snip;
    float x, y;
    Bool relative;
};

class PasteboardResizeRecord : public PasteboardRecord
{
public:
    PasteboardResizeRecord(qzSnip* snip, float width, float height, int continues)
        : PasteboardRecord(continues), snip(snip), width(width), height(height)
    {
    }
    int TakeBack(qzMediaBuffer* buffer) override;

private:
    qzSnip* snip;
    float width, height;
};

#endif
