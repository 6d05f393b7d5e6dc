// The flowing-text buffer of the media editor: a chain of snips (styled runs of text, tabs,
// images, embedded buffers) divided into lines that wrap at an optional width, with a selection,
// a caret, styles over ranges and an undo history.
//
// A position runs from 0 to the buffer's length; each snip covers as many positions as its count
// (a text snip one per character, any other snip one), and position p lies between the p-th and
// the (p+1)-th item. The buffer never holds zero snips: an empty buffer has one empty text snip in
// "Standard" and one line. A newline character is a one-position text snip flagged invisible,
// line end and hard line end; a tab character is a tab snip.
//
// The lines live in the balanced line tree (qzLineRecord.h), so a line is found by number,
// position, y or scroll step in logarithmic time; without wrapping, positions map to lines without
// any layout.
//
// The class is one family spread over several files:
//   qzMediaTextBuffer.cpp           the model: snips, positions, lines, settings, life cycle
//   qzMediaTextBufferEdit.cpp       insertion, deletion, the clipboard, text extraction, batches
//   qzMediaTextBufferLayout.cpp     measuring and wrapping lines, geometry, scrolling
//   qzMediaTextBufferDrawing.cpp    refresh, drawing, the caret, printing
//   qzMediaTextBufferSelection.cpp  the selection and styles over ranges
//   qzMediaTextBufferInput.cpp      mouse and keys, word boundaries
//   qzMediaTextBufferEditing.cpp    caret motion and the standard editing functions
//   qzMediaTextBufferFile.cpp       loading and saving files, the content section of a stream
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIATEXTBUFFER_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIATEXTBUFFER_H

#include "textwidgets/media/qzLineRecord.h"
#include "textwidgets/media/qzMediaBuffer.h"
#include "textwidgets/media/qzSnip.h"

#include <vector>

class qzBitmap;
class qzClickRange;
class qzMediaTextBuffer;
class qzMemoryDC;
class qzTextSnip;
class qzTimer;
class qzUndoList;
class TextDeleteRecord;
class qzWordBreakMap;

// Finds the word around *start and *end for a reason (1 caret motion, 2 line wrapping).
typedef void (*qzWordBoundsFunction)(qzMediaTextBuffer* buffer, int* start, int* end, int reason, void* data);
// What a click range runs when it is clicked.
typedef void (*qzClickRangeFunction)(qzMediaTextBuffer* buffer, int start, int end, void* data);

// How a span of positions follows an insertion or deletion at start..end that changed the length
// by change (change = count for an insertion at start = end, start - end for a deletion). FALSE
// when the edit leaves nothing of it; its positions are then as they were, for an undo that puts
// the text back.
Bool qzFollowEdit(int* spanStart, int* spanEnd, int start, int end, int change);

// The file formats of the buffer's own files.
#define qzMEDIA_FORMAT_STREAM 1
#define qzMEDIA_FORMAT_TEXT 2
#define qzMEDIA_FORMAT_TEXT_WRAPPED 3
// Format arguments of LoadFile and SaveFile besides those.
#define qzMEDIA_FORMAT_CHOOSE 0
#define qzMEDIA_FORMAT_BUFFER 4

// SnipAt directions: the snip ending exactly at the position; the snip containing or ending at
// it (before); the snip containing or starting at it (after). Past the last snip, "after" gives
// the last snip and "after, none past the end" gives none; "before, none at 0" gives none at 0.
#define qzSNIP_AT_END_EXACTLY 0
#define qzSNIP_BEFORE (-1)
#define qzSNIP_BEFORE_OR_NONE (-2)
#define qzSNIP_AFTER 1
#define qzSNIP_AFTER_OR_NONE 2

class qzMediaTextBuffer : public qzMediaBuffer, public qzLineOwner
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMediaTextBuffer)
public:
    // The tab array (new[]) is the buffer's from here on; none for no stops.
    explicit qzMediaTextBuffer(float lineSpacing = 1.0f, float* tabs = nullptr, int tabCount = 0);
    ~qzMediaTextBuffer() override;

    // ---- What the buffer base asks of a buffer kind ----

    // Insert at readPosition and move it past what was inserted (qzMediaTextBufferEdit.cpp).
    int ReadInsertSnip(qzSnip* snip) override;
    int ReadInsertSnipWithData(qzSnip* snip, qzSnipData* data) override;
    int ReadInsertText(const char* text) override;
    void OnHostChange(qzBufferHost* newHost) override;
    // qzMediaTextBufferInput.cpp.
    void OnMouse(qzMouseEvent* event) override;
    void OnKey(qzKeyEvent* event) override;
    void SetFocused(Bool flag) override;
    void HandleMouseDefault(qzMouseEvent* event) override;
    void HandleKeyDefault(qzKeyEvent* event) override;
    int GiveCaretToSnip(qzSnip* snip) override;
    // qzMediaTextBufferDrawing.cpp.
    void PaintArea(float left, float top, float width, float height, Bool showCaret) override;
    void SnipResized(qzSnip* snip, Bool redrawNow) override;
    void SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height) override;
    void RefreshArea(float x, float y, float width, float height) override;
    void Print(qzDC* dc) override;
    // qzMediaTextBufferLayout.cpp.
    void InvalidateSizes() override;
    void GetTotalSize(float* width, float* height) override;
    int ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                           int bias) override;
    float ScrollStepY(int step) override;
    int CountScrollSteps() override;
    int ScrollStepAtY(float y) override;
    float GetLastDescent() override;
    float GetLastTopSpace() override;
    Bool LocateSnip(qzSnip* snip, float* x, float* y) override;
    // Takes the snip's positions out without an undo record; the snip is left to its caller.
    // 0 when the snip is not in this buffer.
    int RemoveSnip(qzSnip* snip) override;
    qzMediaBuffer* Duplicate() override;
    char* GetPlainText() override;
    // qzMediaTextBufferSelection.cpp.
    void ApplyStyle(qzStyleAdjustment* delta) override;
    void MoveToStyleList(qzStyleList* list) override;
    void OnStyleChanged(qzStyle* style) override;
    // The clipboard slots: -1 for both positions (the selection).
    void Clear() override;
    void Cut(Bool append, long time) override;
    void Copy(Bool append, long time) override;
    void Paste(long time) override;
    void CutLine(long time) override;
    void InsertSnip(qzSnip* snip) override;
    // qzMediaTextBufferFile.cpp. The whole buffer; reading inserts at the read position.
    int WriteContent(qzMediaWriter& writer) override;
    int ReadContent(qzMediaReader& reader) override;
    void BeginBatch(Bool undoable) override;
    void EndBatch() override;
    // A width above 0 and below 2 is stored as 3; 0 or less wraps nothing.
    void SetWrapWidth(float width) override;
    void SetMinimumWidth(float width) override;
    float GetWrapWidth() override { return wrapWidth; }
    float GetMinimumWidth() override { return minWidth; }
    void SetMinimumHeight(float height) override;
    void SetMaximumHeight(float height) override;
    float GetMinimumHeight() override { return minHeight; }
    float GetMaximumHeight() override { return maxHeight; }
    void SetFilePath(const char* name, Bool temporary) override;
    void AfterChangeShown() override;
    const float* GetTabStops(int* count, float* spacing, Bool* inUnits) override;

    // ---- Files (qzMediaTextBufferFile.cpp) ----

    // Format qzMEDIA_FORMAT_CHOOSE loads by the file's first bytes and saves in the buffer's
    // format, as qzMEDIA_FORMAT_BUFFER does. A null name is the buffer's file unless it has none
    // or that is temporary; an empty name, or no usable one, asks the user. 1 on success; a
    // failure is told in a box.
    int LoadFile(const char* name = nullptr, int format = qzMEDIA_FORMAT_CHOOSE);
    int SaveFile(const char* name = nullptr, int format = qzMEDIA_FORMAT_CHOOSE);
    // The whole snips over start..end (start below 0: 0; end below 0: the end).
    int WriteContent(qzMediaWriter& writer, int start, int end);
    // At the position (negative: the selection's start).
    int ReadContent(qzMediaReader& reader, int position);

    // ---- Hooks of subclasses: the buffer itself allows everything and does nothing ----

    virtual Bool MayInsert(int start, int length);
    // The result of the insertion.
    virtual int Inserted(int start, int length);
    virtual Bool MayDelete(int start, int length);
    virtual int Deleted(int start, int length);
    virtual void OnBatchStart();
    virtual void OnBatchEnd();
    // Extra data of a copied range, carried through the clipboard (lent; none here).
    virtual qzSnipData* RangeExtraData(int start, int end);
    virtual void AttachRangeData(int start, int end, qzSnipData* data);

    // ---- Snips and positions (qzMediaTextBuffer.cpp) ----

    // The snip at a position in a direction (qzSNIP_...); *snipStart gets where it starts.
    qzSnip* SnipAt(int position, int direction, int* snipStart = nullptr);
    // -1 when the snip is not in this buffer.
    int GetSnipPosition(qzSnip* snip);
    qzSnip* FirstSnip() const { return firstSnip; }
    qzSnip* LastSnip() const { return lastSnip; }
    int CountSnips() const { return snipCount; }

    // ---- Lines ----

    // Without wrapping a line ends only at a newline; with it, where the layout broke it.
    int LineOfPosition(int position, Bool atLineEnd = FALSE);
    int LineStart(int line, Bool visibleOnly = TRUE);
    int LineEnd(int line, Bool visibleOnly = TRUE);
    int LineLength(int line);
    int GetLength() const { return length; }
    // The last line's number, counting the empty line after a final newline.
    int LastLineNumber();
    // Backward: the start of the paragraph before start; forward: the next newline; -1 for none.
    int FindLineBreak(int direction, int start, int end = -1);
    int CountLines() const { return lineCount; }
    Bool HasExtraLine() const { return extraLine; }

    // ---- Settings ----

    // The buffer takes the array (new[]); a width below 1 is 20. GetTabStops answers them.
    void SetTabStops(float* tabs, int count, float width, Bool inPixels);
    int GetSaveFormat() const { return fileFormat; }
    // 1, 2 and 3 only.
    void SetSaveFormat(int format);
    void SetExtendMode(Bool flag) { anchorOn = flag ? TRUE : FALSE; }
    Bool GetExtendMode() const { return anchorOn; }
    void SetWordBoundsFunction(qzWordBoundsFunction function, void* data);
    qzWordBreakMap* WordBreakMapInUse() const { return wordBreakMap; }
    Bool IsLocked() const { return optionFlag != 0; }
    Bool IsBusy() const { return busy; }
    float GetLineSpacing() const { return lineSpacing; }

    // ---- Insertion and deletion (qzMediaTextBufferEdit.cpp) ----

    // With end above start the range start..end is replaced. Each answers Inserted's result, or
    // 0 when refused.
    int InsertText(const char* text, int start, int end = -1);
    int InsertText(const char* text);
    int InsertCount(int count, const char* text);
    int InsertCount(int count, const char* text, int start, int end = -1);
    int InsertSnip(qzSnip* snip, int start, int end = -1);
    // One character as part of a typing run.
    int TypeChar(int character, int start, int end = -1);
    int TypeChar(int character);
    // Calls AttachRangeData (readStart, readPosition, data).
    void AttachPastedRangeData(qzSnipData* data);
    void SetReadPosition(int position) { readStart = readPosition = position; }
    int GetReadPosition() const { return readPosition; }

    // End -1: the item before start. Answers Deleted's result, or 0 when refused.
    int Delete(int start, int end, Bool undoable = TRUE);
    void EraseAll();
    // The selection, or the item before the caret.
    void DeleteKey();

    // Missing positions (-1) are the selection.
    void Copy(Bool append, long time, int start, int end);
    void Cut(Bool append, long time, int start, int end);
    void Paste(long time, int start, int end = -1);
    // To the end of the line; a second one in a row appends to the clipboard.
    void CutLine(long time, int start, int end);

    // A new string (delete[]). Flattened: each snip's own text (a tab a tab); forceLineEnds adds
    // a newline after every wrapped line. Raw: one character per position.
    char* ExtractText(int start = -1, int end = -1, Bool flattened = TRUE, Bool forceLineEnds = FALSE);
    // 0 at or beyond the end.
    int CharAt(int position);

    // The editing runs end before every command. Kind 1 keeps batchContinues; kind 2 leaves the
    // keymap's pending key sequence alone.
    void EndRuns(int kind = 0);
    int BatchDepth() const { return batchDepth; }

    // ---- The selection (qzMediaTextBufferSelection.cpp) ----

    // The core of every caret move and selection change. End -1 is start; both are clamped.
    void SetSelection(int start, int end = -1, Bool atLineEnd = FALSE, Bool scroll = TRUE);
    void SetSelectionBiased(int bias, int start, int end = -1, Bool atLineEnd = FALSE, Bool scroll = TRUE);
    void GetSelection(int* start, int* end) const;
    int SelectionStart() const { return selStart; }
    int SelectionEnd() const { return selEnd; }
    Bool CaretAtLineEnd() const { return caretAtLineEnd; }
    qzStyle* GetCaretStyle() const { return caretStyle; }
    // Shows the range in place of the selection; with milliseconds above 0 it ends on the first
    // tick of a timer (or at the next break of the editing runs).
    void ShowTemporarySelection(int start, int end = -1, Bool atLineEnd = FALSE, Bool scroll = TRUE,
                                int milliseconds = 0);
    void EndTemporarySelection();
    Bool TemporarySelectionShown() const { return tempOn; }
    // A missing start (-1) is the selection start; a missing end is the start when a start was
    // given, else the selection end. At the caret the style waits for the next typed text.
    void ApplyStyle(qzStyleAdjustment* delta, int start, int end = -1);
    // A style of the buffer's list (none: "Standard").
    void ApplyNamedStyle(qzStyle* style, int start = -1, int end = -1);

    // ---- Search and click ranges (qzMediaTextBufferInput.cpp) ----

    // Direction 1 forward from start to end, -1 backward; missing positions (-1) are the
    // selection start and the buffer's end in that direction. Answers where the match ends in
    // the search direction (forward its last character, backward its first), or with matchEnd
    // its other end (forward its first position, backward the position after it); -1 for none.
    int Search(const char* text, int direction = 1, int start = -1, int end = -1, Bool matchEnd = TRUE,
               Bool caseSensitive = TRUE);
    // Every match, not overlapping, in a new array (delete[]); none and *count 0 when none.
    int* SearchAll(const char* text, int* count, int direction = 1, int start = -1, int end = -1,
                   Bool matchEnd = TRUE, Bool caseSensitive = TRUE);
    // The delta (copied; none for an empty one) is applied to the range while it is pressed.
    qzClickRange* AddClickRange(int start, int end, qzClickRangeFunction callback, void* data,
                                qzStyleAdjustment* delta = nullptr);
    // Deletes every range with exactly these positions.
    void RemoveClickRange(int start, int end);
    // The first range with start <= position < end.
    qzClickRange* FindClickRange(int position);
    void HighlightClickRange(qzClickRange* range, Bool on);
    // A range that a deletion took away comes back with its undo.
    void RestoreClickRange(qzClickRange* range);
    // The range with this serial number, none when it is gone.
    qzClickRange* ClickRangeBySerial(int serial);
    // New positions for a range; while it is pressed, the highlight shown for it goes along.
    void MoveClickRange(qzClickRange* range, int start, int end);

    // ---- Words (qzMediaTextBufferInput.cpp) ----

    // Runs the word-boundary function; never moves the start right nor the end left.
    void WordBounds(int* start, int* end, int reason);
    // Lets go of the map in use (deleted when nothing else uses it) and takes a use of this one.
    void UseWordBreakMap(qzWordBreakMap* map);

    // ---- Caret motion and the standard editing functions (qzMediaTextBufferEditing.cpp) ----

    // A key code among QZK_END, QZK_HOME, QZK_LEFT, QZK_UP, QZK_RIGHT and QZK_DOWN; kind 1 moves
    // by a character or line (or to the buffer's ends), 2 to the line's ends, 3 by a page, 4 by a
    // word. With extend the selection's moving end moves instead of the selection collapsing.
    void MoveCaret(int code, Bool extend, int kind);
    // The thirty editing functions ("forward-character", "delete-line", ...), then the buffer
    // functions of every buffer.
    static void AddEditingFunctions(qzKeymap* keymap);

    // ---- Layout and geometry (qzMediaTextBufferLayout.cpp) ----

    // 1 when the layout is valid afterwards (or none was needed).
    int CheckLayout(Bool needLayout = TRUE);
    void LayOutLines(qzDC* dc, Bool all = FALSE);
    void LocatePosition(int position, float* x, float* y, Bool top = TRUE, Bool atLineEnd = FALSE,
                        Bool wholeLine = FALSE);
    int LineAtHeight(float y, Bool* onIt = nullptr);
    int PositionAtX(int line, float x, Bool* atLineEnd = nullptr, Bool* onIt = nullptr);
    int PositionAtPoint(float x, float y, Bool* atLineEnd = nullptr, Bool* onIt = nullptr);
    float LineY(int line, Bool top = TRUE);
    int PositionInSnip(qzDC* dc, float x, float y, qzSnip* snip, float targetX);
    // Answers 1 when the host scrolled. Inside a batch the request waits for its end.
    int ScrollToRange(int start, Bool atLineEnd, Bool refresh, int end = -1, int bias = 0);
    void VisiblePositions(int* start, int* end);
    void VisibleLines(int* first, int* last);

    // ---- Refresh and drawing (qzMediaTextBufferDrawing.cpp) ----

    // -1 for start: from the view's top; -1 for end: to the view's bottom.
    void QueueRangeRedraw(int start, int end);
    void RefreshAfterChange();
    void RefreshCaret();
    void AddRefreshBox(float x, float y, float width, float height);
    // Carries out the delayed scroll and asks the host to redraw what waits.
    void RedrawPending();
    void DrawLines(qzDC* dc, float top, float bottom, float left, float right, float dy, float dx,
                   Bool showCaret);
    int ToggleCaret();
    void DrawCaret();
    static void GetPrintMargins(float* horizontal, float* vertical);
    static void SetPrintMargins(float horizontal, float vertical);

    // ---- The line owner (the tree's layout passes call these; qzMediaTextBufferLayout.cpp) ----

    Bool CheckLineBreaks(float maxWidth, qzDC* dc, float top, int position, qzSnip* first) override;
    qzSnip* FirstSnipOfBuffer() override { return firstSnip; }
    qzSnip* LastSnipOfBuffer() override { return lastSnip; }
    float LineSpacingOfBuffer() override { return lineSpacing; }
    void PreviousExtent(float* bottom, float* width) override;
    void MarkAreaForRedraw(float x, float y, float width, float height) override;

    // The line record of a line number (clamped), and the first and last.
    qzLineRecord* LineRecord(int line);
    qzLineRecord* FirstLine();
    qzLineRecord* LastLine();

protected:
    // ---- Model steps (qzMediaTextBuffer.cpp) ----

    // Splits the snip that holds the position inside it; answers the snip that starts there
    // afterwards (none at the end).
    qzSnip* SplitAt(int position);
    void MakeBoundaries(int start, int end);
    // Links the snip before the snip that starts at the position (or at the end), splitting a
    // snip there, and keeps the lines: a snip with a hard line end closes a line. atEnd says
    // that the position is the buffer's end, which then is not looked for.
    void LinkSnipAt(qzSnip* snip, int position, Bool atEnd = FALSE);
    // The last step of linking a snip in.
    void GiveHostToLinkedSnip(qzSnip* snip);
    // A new empty text snip of the style ("Standard" when none) at the position, with room for
    // that many characters; atEnd says that the position is the buffer's end.
    qzTextSnip* MakeEmptyTextSnip(int position, qzStyle* style, int room, Bool atEnd);
    // Joins the two snips around the position when they may (never across a line end).
    void MergeAt(int position);
    // Takes the snip out of the chain: the count drops, the host is cleared, the owned bit kept.
    void UnlinkSnip(qzSnip* snip);
    // The initial state: one empty "Standard" text snip in one line.
    void MakeInitialSnip();
    void DeleteAllSnips();
    // The class of a snip just linked into the chain, for linkedClasses.
    void NoteLinkedClass(qzSnipClass* c);
    // First and last line and the line count from the tree.
    void ReloadLineEnds();
    // While a read appends at the end, lines are only listed; they join the tree in one go when
    // the read ends, or before anything asks the tree. Lines() answers the whole tree.
    void BeginLineAppends();
    void EndLineAppends();
    void SettleLines();
    qzLineRecord*& Lines()
    {
        if (listedLines)
            SettleLines();
        return lineRoot;
    }
    // The extra empty line after a final line end.
    void UpdateExtraLine();
    qzStyle* StandardStyle();
    qzLineRecord* ClampedLine(int line);
    qzLineRecord* LineOf(qzSnip* snip) const { return (qzLineRecord*)snip->line; }
    // The line marked for remeasuring and, with wrapping, rewrapping.
    void MarkLineChanged(qzLineRecord* line);
    // Stores the scroll that the refresh at the end of the change carries out.
    void DelayScroll(int start, int end, Bool atLineEnd, int bias);
    // The host shows the text pointer or the arrow (only when that changes).
    void ShowTextPointer(Bool text);

    // ---- Selection, styles and click-range steps ----

    void ChangeSelection(Bool temporary, int bias, int start, int end, Bool atLineEnd, Bool scroll);
    // A given style, or the delta applied to each snip's style.
    void ApplyStyleCore(qzStyle* style, qzStyleAdjustment* delta, int start, int end);
    // After an insertion or deletion at start..end that changed the length by change; removed
    // ranges go into the record when there is one.
    void ShiftClickRanges(int start, int end, int change, TextDeleteRecord* record);

    // ---- Layout and drawing steps (qzMediaTextBufferLayout.cpp, qzMediaTextBufferDrawing.cpp) ----

    // A soft line end at position p (a snip boundary is made there).
    void SetSoftBreakAt(int p);
    // The top of a snip of height h placed in its line by its style's vertical alignment.
    float SnipTopInLine(qzSnip* snip, qzLineRecord* line, float lineTop, float h, float descent, float space);
    // The bottom of the last line, where the extra empty line starts.
    float LinesBottom();
    // The x of a position of the line.
    float XInLine(qzDC* dc, qzLineRecord* line, int position);
    // Where the caret at the position is drawn: its x and the top and bottom of its line.
    void CaretPlace(int position, Bool atLineEnd, float* x, float* top, float* bottom);
    // The end of every queued redraw: now outside a batch, else an embedded buffer's host hears.
    void RefreshTail();
    // Something waits to be drawn or scrolled to.
    Bool RedrawWaits() const;

    // ---- Edit steps (qzMediaTextBufferEdit.cpp) ----

    // The core of every insertion: a snip, or count characters.
    int InsertCore(qzSnip* snip, const char* text, int count, int start, int end, Bool typing);
    // A snip a read appends at the end while the lines are listed and nothing is recorded for
    // undo: InsertCore's steps for it, the redraw left to the end of the read. FALSE when the
    // buffer is not in that state (the caller inserts the snip as any other).
    Bool AppendReadSnip(qzSnip* snip);
    // The core of every deletion; keep is a snip handed back to its caller rather than deleted.
    int DeleteCore(int start, int end, Bool undoable, qzSnip* keep);
    // A snip going into the buffer takes its style from the buffer's list and is measured again.
    void AdoptSnip(qzSnip* snip);
    // What every insertion and deletion does last: the extra line, the scroll to the caret (when
    // asked), the refresh and the modified flag. A read's appended snip leaves the refresh to the
    // end of the read (redrawLater), queued once from the first of them.
    void FinishChange(int start, Bool scroll, int oldLines, Bool wasModified, Bool redrawLater = FALSE);
    // The range of a copy or cut: missing positions are the selection; FALSE when empty.
    Bool ClipboardRange(int* start, int* end);
    // The characters of a run (no newline or tab) at the position; answers the snip they went in.
    // atEnd says that the position is the buffer's end, which then is not looked for.
    qzSnip* InsertPlainRun(const char* text, int count, int position, qzStyle** style, Bool atEnd);
    // The snip ending at the position (none at 0): the last one at the buffer's end, else looked for.
    qzSnip* SnipBefore(int position, Bool atEnd, int* snipStart);

    // ---- Fields ----

    Bool busy;
    float lineSpacing;
    float wrapWidth;
    float minWidth, minHeight, maxHeight;
    Bool selectionVisible;
    int batchDepth;
    Bool changedSinceNotice;
    int length;
    int selStart, selEnd;
    Bool caretAtLineEnd;
    float motionX, motionEndX;
    Bool tempOn;
    int tempAutoEnd;
    qzTimer* tempTimer;
    int tempStart, tempEnd;
    Bool tempAtLineEnd;
    Bool tempScroll;
    qzSnip* firstSnip;
    qzSnip* lastSnip;
    int snipCount;
    // The classes of the snips linked since the chain last began afresh; -1 when a snip had no
    // class or there were more classes than this holds. A write of the whole chain trusts them.
    qzSnipClass* linkedClasses[8];
    int linkedClassCount;
    qzLineRecord* lineRoot;
    // The first of the lines listed at the end but not yet in the tree, and how many there are.
    qzLineRecord* listedLines;
    int listedLineCount;
    Bool appendingLines;
    // Where the snips a read appended without their redraw began (-1: none); the redraw from
    // there is queued when the read ends.
    int appendedFrom;
    qzLineRecord* firstLine;
    qzLineRecord* lastLine;
    int lineCount;
    Bool recalcAll, reflowAll, snipSizesInvalid;
    // 0 valid, 1 some lines need work, -1 the total size must be recomputed as well.
    int layoutInvalid;
    Bool extraLine;
    float extraLineHeight;
    float totalHeight, totalWidth;
    float lastDescent, lastTopSpace;
    qzStyle* caretStyle;
    Bool typingRun, deletingRun, batchContinues, verticalRun, killRun, anchorOn;
    Bool dragging;
    int dragAnchor;
    Bool trackingClick;
    qzClickRange* trackedRange;
    Bool pointerIsText;

    // Delayed scroll: a position range (scrollPending -1 = none) or a snip's box.
    int scrollPending, scrollPendingEnd;
    Bool scrollPendingAtLineEnd;
    Bool snipScrollPending;
    int scrollPendingBias;
    qzSnip* scrollSnip;
    float scrollSnipX, scrollSnipY, scrollSnipW, scrollSnipH;

    // Refresh state: a position range and a box that wait for redraw.
    Bool rangeUnset, boxUnset, refreshEverything;
    int refreshStart, refreshEnd;
    float boxLeft, boxTop, boxRight, boxBottom;
    Bool offscreenValid;
    float lastLeft, lastTop, lastRight, lastBottom;
    Bool lastShowCaret;
    Bool caretDrawn;
    // caretX -1: the caret's place is not computed.
    float caretX, caretTop, caretBottom;
    qzBitmap* offscreen;
    qzMemoryDC* offscreenDC;
    int offscreenHeight, offscreenWidth;

    qzList clickRanges;
    int fileFormat;
    float* tabStops;
    int tabCount;
    float tabWidth;
    Bool tabsInPixels;
    int readPosition, readStart;
    qzWordBoundsFunction wordBreakFunction;
    void* wordBreakData;
    qzWordBreakMap* wordBreakMap;
};

// Lets go of the pointers the text buffers share (the media library's clean-up).
void qzCleanUpTextBufferPointers();

// Taking an insertion back deletes its positions.
class TextInsertRecord : public qzUndoRecord
{
public:
    TextInsertRecord(int start, int count, int continues) : start(start), end(start + count), continues(continues) {}
    int TakeBack(qzMediaBuffer* buffer) override;

private:
    int start, end;
    int continues;
};

// Taking a deletion back puts its snips in again. Until then the record owns them.
class TextDeleteRecord : public qzUndoRecord
{
public:
    TextDeleteRecord(int start, int end, int continues)
        : continues(continues), start(start), end(end), takenBack(FALSE)
    {
    }
    ~TextDeleteRecord() override;
    int TakeBack(qzMediaBuffer* buffer) override;
    // Snips come in the order they were removed: last first.
    void AddSnip(qzSnip* snip) { snips.Append(snip); }
    void AddClickback(qzObject* range) { clickbacks.Append(range); }
    // A click range the deletion shrank or moved, with its positions before it: putting the text
    // back alone would leave it as it is now (or grow it when it ends where the text goes in).
    void AddMovedRange(qzClickRange* range, int rangeStart, int rangeEnd);

private:
    // Ranges are named by serial number: one can be removed before the undo comes.
    struct MovedRange {
        int serial;
        int start, end;            // before the deletion
        int afterStart, afterEnd;  // as the deletion left it
    };
    int continues;
    int start, end;
    qzList snips;
    qzList clickbacks;
    std::vector<MovedRange> moved;
    Bool takenBack;
};

// Taking a style change back gives each range its old style again.
class TextStyleRecord : public qzUndoRecord
{
public:
    TextStyleRecord(int start, int end, int continues) : continues(continues), start(start), end(end) {}
    ~TextStyleRecord() override;
    int TakeBack(qzMediaBuffer* buffer) override;
    // Ranges whose text is gone are dropped.
    void FollowEdit(int editStart, int editEnd, int change) override;
    // A range that follows the last one with the same style joins it.
    void AddRange(int rangeStart, int rangeEnd, qzStyle* previous);
    Bool IsEmpty() const { return ranges.Number() == 0; }

private:
    int continues;
    int start, end;
    qzList ranges;
};

// A range of positions that runs a callback when it is clicked, shown in its highlight style while
// the button is held on it. The buffer keeps its positions in step with insertions and deletions.
class qzClickRange : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzClickRange)
public:
    qzClickRange(int start, int end, qzClickRangeFunction callback, void* data, qzStyleAdjustment* delta);
    ~qzClickRange() override;
    qzClickRange(const qzClickRange&) = delete;
    qzClickRange& operator=(const qzClickRange&) = delete;

    int start, end;
    qzClickRangeFunction callback;
    void* data;
    // Never none: an empty delta when none was given.
    qzStyleAdjustment* delta;
    Bool highlighted;
    // While highlighted, the changes the highlight made (kept out of the undo history).
    qzUndoList* records;
    // Never used twice: undo records name the range by it.
    int serial;
};

#endif
