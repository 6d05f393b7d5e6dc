// The media buffer base: what the text buffer and the pasteboard share. A buffer is shown through
// a buffer host (a canvas, or the snip it is embedded in), holds its snips in one style list,
// routes keys and clicks through its keymap, keeps the caret, records its changes in undo and
// redo rings, and frames its content in the media stream layout (qzMediaFile.h).
//
// Its snips reach it only through its snip host.
#ifndef MORVA_TEXTWIDGETS_MEDIA_QZMEDIABUFFER_H
#define MORVA_TEXTWIDGETS_MEDIA_QZMEDIABUFFER_H

#include "foundation/qzList.h"
#include "textwidgets/media/qzUndo.h"

#include <cstdio>

class qzBitmap;
class qzCursor;
class qzDC;
class qzKeyEvent;
class qzKeymap;
class qzMediaBuffer;
class qzMediaReader;
class qzMediaWriter;
class qzMemoryDC;
class qzMenu;
class qzMouseEvent;
class qzSnip;
class qzSnipClass;
class qzSnipData;
class qzStyle;
class qzStyleAdjustment;
class qzStyleList;

// What a buffer knows of its whole chain of snips without walking it: how many there are and
// every class any of them may have (a class listed may have no snip left; none is missing). A
// write of the chain then looks only as far as the first snip of each class listed.
struct qzSnipCensus {
    int count;
    int classCount;
    qzSnipClass* const* classes;
};

// What shows a buffer: a canvas's host, or the snip host of an embedded buffer.
class qzBufferHost : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzBufferHost)
public:
    qzBufferHost() : standalone(1) {}

    // The drawing context and the buffer's origin in it.
    virtual qzDC* GetBufferDC(float* x, float* y) = 0;
    virtual void GetVisibleArea(float* x, float* y, float* width, float* height, Bool full) = 0;
    // 1 when it scrolled.
    virtual int ScrollIntoView(float x, float y, float width, float height, Bool refresh, int bias) = 0;
    virtual void TakeFocus() = 0;
    virtual void ContentResized(Bool redrawNow) = 0;
    virtual void InvalidateArea(float x, float y, float width, float height) = 0;
    virtual void SetPointer(qzCursor* cursor) = 0;

    // 0 for the host of an embedded buffer, 1 for a canvas that alone shows its buffer, -1 for a
    // canvas among several or one that shows the caret unfocused.
    int32_t standalone;
};

// A snip's way to what holds it.
class qzSnipHost : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzSnipHost)
public:
    virtual qzMediaBuffer* GetBuffer() = 0;
    virtual qzDC* GetDrawingContext() = 0;
    virtual void GetVisibleSize(float* width, float* height) = 0;
    virtual int ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                                   int bias) = 0;
    virtual int GiveCaretToSnip(qzSnip* snip) = 0;
    virtual void SnipResized(qzSnip* snip, Bool redrawNow) = 0;
    virtual void SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height) = 0;
    // Non-zero when the holder let go of the snip.
    virtual int ReleaseSnip(qzSnip* snip) = 0;
    virtual void SetPointer(qzCursor* cursor) = 0;
};

// The host each buffer gives its snips: every call goes to the buffer.
class qzStandardSnipHost : public qzSnipHost
{
    QZ_DECLARE_ABSTRACT_CLASS(qzStandardSnipHost)
public:
    explicit qzStandardSnipHost(qzMediaBuffer* buffer) : buffer(buffer) {}

    qzMediaBuffer* GetBuffer() override { return buffer; }
    qzDC* GetDrawingContext() override;
    void GetVisibleSize(float* width, float* height) override;
    int ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                           int bias) override;
    int GiveCaretToSnip(qzSnip* snip) override;
    void SnipResized(qzSnip* snip, Bool redrawNow) override;
    void SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height) override;
    int ReleaseSnip(qzSnip* snip) override;
    // To the buffer's own host, when it has one.
    void SetPointer(qzCursor* cursor) override;

private:
    qzMediaBuffer* buffer;
};

// Buffer kinds.
#define qzMEDIA_TEXT_BUFFER 1
#define qzMEDIA_PASTEBOARD 2

class qzMediaBuffer : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzMediaBuffer)
public:
    // A keymap holding the buffer functions, a style list with "Standard", undo limit 500.
    qzMediaBuffer();
    ~qzMediaBuffer() override;
    qzMediaBuffer(const qzMediaBuffer&) = delete;
    qzMediaBuffer& operator=(const qzMediaBuffer&) = delete;

    // ---- What each buffer kind supplies ----

    // A snip just read from a stream, to be put in; 0 fails the read (the snip is then not the
    // buffer's: the reader deletes it).
    virtual int ReadInsertSnip(qzSnip* snip) = 0;
    // A copied snip with its data list (lent: the buffer copies what it keeps of it).
    virtual int ReadInsertSnipWithData(qzSnip* snip, qzSnipData* data) = 0;
    virtual int ReadInsertText(const char* text) = 0;
    // Before the host changes.
    virtual void OnHostChange(qzBufferHost* host);
    // From the host; to the caret snip, else HandleMouse / HandleKey.
    virtual void OnMouse(qzMouseEvent* event) = 0;
    virtual void OnKey(qzKeyEvent* event) = 0;
    virtual void PaintArea(float left, float top, float width, float height, Bool showCaret) = 0;
    // The buffer gains or loses the caret (SetCaretOwned does the shared part).
    virtual void SetFocused(Bool flag) = 0;
    virtual void InvalidateSizes() = 0;
    virtual void GetTotalSize(float* width, float* height) = 0;
    // What the keymap did not take.
    virtual void HandleMouseDefault(qzMouseEvent* event) = 0;
    // The keymap first; what it does not handle breaks off a pending key sequence and goes to
    // the default handling.
    virtual void HandleMouse(qzMouseEvent* event);
    virtual void HandleKeyDefault(qzKeyEvent* event) = 0;
    virtual void HandleKey(qzKeyEvent* event);
    // The host's device context; none without a host.
    virtual qzDC* GetDrawingContext();
    // The size of the host's view; 0 and 0 without a host.
    virtual void GetVisibleSize(float* width, float* height);
    virtual int ScrollSnipIntoView(qzSnip* snip, float x, float y, float width, float height, Bool refresh,
                                   int bias) = 0;
    // MoveCaretToSnip does the shared part.
    virtual int GiveCaretToSnip(qzSnip* snip) = 0;
    virtual void SnipResized(qzSnip* snip, Bool redrawNow) = 0;
    virtual void SnipNeedsRedraw(qzSnip* snip, float x, float y, float width, float height) = 0;
    // Takes the snip's positions out of the buffer; 0 when the buffer kind cannot.
    virtual int RemoveSnip(qzSnip* snip) = 0;
    virtual float ScrollStepY(int step) = 0;
    virtual int CountScrollSteps() = 0;
    virtual int ScrollStepAtY(float y) = 0;
    // A new empty buffer of the same kind and settings.
    virtual qzMediaBuffer* Duplicate() = 0;
    virtual float GetLastDescent() = 0;
    virtual float GetLastTopSpace() = 0;
    // A new string (delete[]).
    virtual char* GetPlainText() = 0;
    virtual void ApplyStyle(qzStyleAdjustment* delta) = 0;
    // Deletes the selection.
    virtual void Clear() = 0;
    virtual void Cut(Bool extend, long time) = 0;
    virtual void Copy(Bool extend, long time) = 0;
    virtual void Paste(long time) = 0;
    // Cuts to the end of the line.
    virtual void CutLine(long time) = 0;
    virtual void InsertSnip(qzSnip* snip) = 0;
    // FALSE when the snip is not in the buffer; the outputs may be null.
    virtual Bool LocateSnip(qzSnip* snip, float* x, float* y) = 0;
    // The buffer body of the stream layout.
    virtual int WriteContent(qzMediaWriter& writer) = 0;
    virtual int ReadContent(qzMediaReader& reader) = 0;
    // Special sections the kind knows. The base warns about the unknown name and answers 1 (its
    // bytes are skipped); it writes none.
    virtual int ReadHeader(qzMediaReader& reader, const char* name);
    virtual int ReadFooter(qzMediaReader& reader, const char* name);
    virtual int WriteHeaders(qzMediaWriter& writer);
    virtual int WriteFooters(qzMediaWriter& writer);
    // Takes a use of the new list (making "Standard" when it lacks one) and lets go of the old.
    virtual void MoveToStyleList(qzStyleList* list);
    // A style changed; none at the end of a batch of changes.
    virtual void OnStyleChanged(qzStyle* style) = 0;
    // Changes nest between these; a batch begun as not undoable records nothing (SetUndoOff).
    virtual void BeginBatch(Bool undoable) = 0;
    virtual void EndBatch() = 0;
    virtual void SetWrapWidth(float width) = 0;
    virtual void SetMinimumWidth(float width) = 0;
    virtual float GetWrapWidth() = 0;
    virtual float GetMinimumWidth() = 0;
    virtual void SetMinimumHeight(float height) = 0;
    virtual void SetMaximumHeight(float height) = 0;
    virtual float GetMinimumHeight() = 0;
    virtual float GetMaximumHeight() = 0;
    // Before and after the buffer draws.
    virtual void OnDrawHook(Bool before, qzDC* dc, float left, float top, float right, float bottom, float dx,
                            float dy, Bool showCaret);
    // A negative width or height reaches the buffer's edge.
    virtual void RefreshArea(float x, float y, float width, float height) = 0;
    virtual void Print(qzDC* dc) = 0;
    virtual void SetFilePath(const char* name, Bool temporary) = 0;
    // The data list written with the snip (lent; none in the base).
    virtual qzSnipData* SnipExtraData(qzSnip* snip);
    // The data list read for a snip (lent: deleted after the call; nothing in the base).
    virtual void AttachSnipData(qzSnip* snip, qzSnipData* data);
    virtual void AfterChangeShown() = 0;
    virtual void MarkModified(Bool flag);
    // The tab stops of a text buffer (a tab snip asks): none in the base, spacing 20 in units.
    virtual const float* GetTabStops(int* count, float* spacing, Bool* inUnits);

    // ---- Shared operations ----

    // Tells the buffer first; a buffer without a host cannot own the caret.
    void SetHost(qzBufferHost* host);
    qzBufferHost* GetHost() const { return host; }
    // Takes a use of the new keymap and lets go of the old one (deleted when nothing uses it).
    void SetKeymap(qzKeymap* keymap);
    qzKeymap* GetKeymap() const { return keymap; }
    qzStyleList* GetStyleList() const { return styleList; }
    Bool IsModified() const { return modified; }
    // The file name (none when there is none) and whether it is a temporary file.
    const char* GetFilename(Bool* temporary = nullptr) const;
    // Buffer coordinates to the host's device context and back.
    void LocalToGlobal(float* x, float* y);
    void GlobalToLocal(float* x, float* y);
    // The lock of the text buffer; the base does not read it.
    void SetOptionFlag(int flag) { optionFlag = flag; }
    int GetOptionFlag() const { return optionFlag; }
    int GetKind() const { return kind; }
    Bool OwnsCaret() const { return caretOwned; }
    qzSnip* GetCaretSnip() const { return caretSnip; }
    // The host the buffer gives its snips.
    qzSnipHost* GetSnipHost() { return &snipHost; }

    // Registers the buffer functions ("copy-clipboard", "undo", ...) in a keymap.
    static void AddBufferFunctions(qzKeymap* keymap);

    // ---- The clipboard (qzMediaClipboard.cpp) ----

    // After a copy filled the clipboard's lists: the buffer's style list goes with them and the
    // media editor owns the clipboard.
    void BeginCopyToClipboard(long time);
    // The clipboard's content through the read-insert operations: the editor's own copied snips
    // (copied again), else "QZME" data, else the clipboard's text.
    void DoPaste(long time);

    // ---- Menus, boxes, images and printing (qzMediaBufferMenus.cpp) ----

    // The edit menu, ids counted from the first: 1 "Undo", 2 "Redo", 3 "Clear", 5 "Copy", 4 "Cut",
    // 6 "Paste", 8 "Insert Text Box", 9 "Insert Graphic Box", 10 "Insert Image...". Answers the
    // first id plus 12.
    int AppendEditItems(qzMenu* menu, int firstId);
    // The edit command of an offset (7 cuts to the line end); from a menu it goes to the caret
    // snip when there is one.
    void DoEditCommand(int offset, Bool fromMenu, long time);
    // The submenus "Face", "Size", "Style", "Weight", "Underline", "Alignment", "Color" and
    // "Background", ids first id + 0 to 68. Answers the first id plus 69.
    int AppendFontItems(qzMenu* menu, int firstId);
    // The font command of an offset as a style change of the selection; from a menu it goes to
    // the caret snip when there is one.
    void DoFontCommand(int offset, Bool fromMenu);
    // An embedded box (qzMEDIA_TEXT_BUFFER or qzMEDIA_PASTEBOARD) at the selection, given the
    // caret; nothing while qzMediaBoxSnipHook is unset.
    void InsertBox(int boxKind);
    // An image snip of the file at the selection. Without a name the user picks the file; a type
    // other than BMP, GIF, XBM or XPM is asked for, the file's extension preselected.
    void InsertImage(const char* fileName = nullptr, long type = 0, Bool relative = FALSE);
    // Prints the buffer. Without a name, the print-to-file mode asks for the file first; the
    // other modes write a temporary file, removed afterwards.
    void PrintToPostScript(const char* fileName = nullptr, Bool interactive = TRUE);

    // ---- Undo ----

    // Files a change record: into the recording list while recording, the redo ring while
    // undoing, nowhere while undo is off, else the undo ring (emptying the redo ring unless a
    // redo runs). The buffer owns the record from here on.
    void PushUndoRecord(qzUndoRecord* record);
    // Whether PushUndoRecord would keep a record now: a change need not make one that would be
    // thrown away (a load inserts and erases snip by snip with undo off).
    Bool KeepsUndoRecords() const { return (recording && recordingList) || undoing || !undoOff; }
    // Take back the newest chain of records.
    void Undo();
    void Redo();
    void ClearUndoRings();
    // The content was just saved: the records that would mark the buffer unmodified lead back to
    // states that the file no longer holds, so they leave the flag alone from now on.
    void ContentSaved();
    // Records the changes that follow into a private list instead of the rings.
    void StartRecording();
    // Ends the recording and hands the list over (none when not recording).
    qzUndoList* StopRecording();
    // Takes the records of such a list back, last first, removing each it takes; stops after a
    // record that does not continue. The list stays the caller's.
    void TakeBackList(qzUndoList* list);
    // Both rings get room for n - 1 records, keeping the newest (not while undoing or redoing).
    void SetUndoLimit(int n);
    int GetUndoLimit() const { return undoLimit; }
    // The buffer kinds switch undo off for a batch begun as not undoable.
    void SetUndoOff(Bool off) { undoOff = off; }
    Bool IsUndoOff() const { return undoOff; }
    Bool IsUndoing() const { return undoing; }
    Bool IsRedoing() const { return redoing; }
    int CountUndoRecords() const { return undoRing.Count(); }
    int CountRedoRecords() const { return redoRing.Count(); }

    // ---- The stream layout of the buffer body (qzMediaFile.cpp) ----

    // The special headers or footers: a count, then each section that the kind writes between
    // BeginSpecialSection and EndSpecialSection.
    int WriteSpecialSections(qzMediaWriter& writer, Bool header);
    void BeginSpecialSection(qzMediaWriter& writer, const char* name, long* position);
    void EndSpecialSection(qzMediaWriter& writer, long position);
    // Hands each section to ReadHeader or ReadFooter and goes on after it whatever they read.
    int ReadSpecialSections(qzMediaReader& reader, Bool header);
    // The style list, the class headers and the snip records: the snips from first to last (none:
    // to the end of the chain), or those of a list of snips. Data lists come from the parallel
    // list when given, else from the buffer's SnipExtraData.
    static int WriteSnipsToStream(qzMediaWriter& writer, qzStyleList* styles, qzSnip* first, qzSnip* last,
                                  qzList* dataLists, qzMediaBuffer* buffer, const qzSnipCensus* census = nullptr);
    static int WriteSnipsToStream(qzMediaWriter& writer, qzStyleList* styles, qzList* snips, qzList* dataLists,
                                  qzMediaBuffer* buffer);
    // A whole body into the buffer (ReadInsertSnip takes the snips).
    int ReadBodyContents(qzMediaReader& reader);
    static int WriteSnipDataList(qzMediaWriter& writer, qzSnipData* first);
    // A new list (the caller owns it), or none.
    static qzSnipData* ReadSnipDataList(qzMediaReader& reader);

    // A media file: "QZME", format and version, the stream header and the content. A file to be
    // committed to the disk afterwards (a save's replacement) is committed as it is written.
    int WriteStreamFile(FILE* file, Bool committed = FALSE);
    // The file's prefix: 1 for "QZME" with a known format and version (kept in
    // qzMediaFileFormat and qzMediaFileVersion); 0 for an unknown format or version (told to the
    // user); -1 without the magic (nothing said: the caller decides).
    static int ReadStreamFilePrefix(FILE* file);
    // The rest of a media file after its prefix: the style list starts afresh and "Standard" is
    // there afterwards.
    int ReadStreamFile(FILE* file);
    // The buffer as a media file after its prefix, in memory (new[], its length in *length), for
    // ReadStreamBlock to read back as ReadStreamFile reads a file; null when it did not write.
    // With capacity, written into a block a load kept (qzTakeLoadBlock), the block's capacity there.
    char* WriteStreamBlock(int* length, size_t* capacity = nullptr);
    int ReadStreamBlock(const char* data, long length);
    // The clipboard block (new[], its length in *length), none when writing the snips failed.
    static char* WriteClipboardBlock(qzStyleList* styles, qzList* snips, qzList* dataLists,
                                     qzSnipData* bufferData, int* length);
    // Reads a clipboard block through ReadContent; the buffer data read after it goes to
    // *bufferData (the caller owns it).
    int ReadClipboardBlock(const char* data, long length, qzSnipData** bufferData);

protected:
    // The shared part of SetFocused: answers whether the change counted (no caret snip, and the
    // flag differs); the buffer kinds redraw when it did.
    Bool SetCaretOwned(Bool flag);
    // The shared part of GiveCaretToSnip.
    int MoveCaretToSnip(qzSnip* snip);
    // Replaces the file name (a copy).
    void StoreFilename(const char* name, Bool temporary);
    // Makes the offscreen bitmap selected into the memory context large enough for width by
    // height and the fractions that aligning to whole pixels adds; *heldWidth and *heldHeight keep
    // its size (0 when none could be made). TRUE when a new bitmap replaced the old.
    static Bool GrowOffscreen(qzBitmap*& bitmap, qzMemoryDC* dc, int* heldWidth, int* heldHeight, float width,
                              float height);

    qzBufferHost* host;
    qzKeymap* keymap;
    Bool caretOwned;
    qzSnip* caretSnip;
    qzStyleList* styleList;
    int watcherId;
    char* fileName;
    Bool tempFile;
    int optionFlag;
    Bool modified;
    int undoLimit;
    qzUndoRing undoRing;
    qzUndoRing redoRing;
    qzUndoList* recordingList;
    Bool undoing;
    Bool redoing;
    Bool recording;
    Bool undoOff;
    int kind;
    int specialSectionCount;

private:
    // Undo and redo: the flag says which runs.
    void TakeBackRing(Bool& flag, qzUndoRing& ring);
    void WatchStyleList();
    void ReleaseStyleList();

    qzStandardSnipHost snipHost;
};

// Makes an embedded box of a kind: the snip holding a new buffer, and that buffer in *inner. Set
// by the library of embedded boxes; unset, a buffer inserts no boxes.
extern qzSnip* (*qzMediaBoxSnipHook)(int kind, qzMediaBuffer** inner);

// The media editor's clipboard: the copied snips and, in parallel, their snip-data lists (an
// entry may be none). Made by the first buffer; emptied and deleted when the media library cleans
// up.
extern qzList* qzMediaClipboardSnips;
extern qzList* qzMediaClipboardSnipData;
void qzCleanUpMediaClipboard();
// Deletes the copied snips, their data lists and the data of the copied range.
void qzEmptyMediaClipboard();
// The data of the copied range (the clipboard takes it over, replacing what it had).
void qzSetMediaClipboardBufferData(qzSnipData* data);
qzSnipData* qzMediaClipboardBufferData();

#endif
