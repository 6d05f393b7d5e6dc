// The enhanced text window: a media canvas over a rich-text buffer of its own, with typed blocks
// on top of the text. A block is a stretch of text that carries a block type (an entry of a font
// mapping, applied once to the text as styles) and an id by which a media card hangs link items
// on it.
//
// Blocks are not markup in the text. A block remembers the snip ids of the first and last text
// snip of its range (its marks); the buffer keeps those ids through saving and loading, and the
// list of blocks travels in the media file as the special header "ENHMEDIA". A block whose marks
// can no longer both be found is redundant and is dropped when the buffer is next saved.
//
// The window also offers the text operations the media card and its script functions use, each
// forwarded to the buffer.
#ifndef MORVA_TEXTWIDGETS_ENHANCED_QZENHTEXTWINDOW_H
#define MORVA_TEXTWIDGETS_ENHANCED_QZENHTEXTWINDOW_H

#include "foundation/qzList.h"
#include "textwidgets/media/qzMediaCanvas.h"
#include "textwidgets/media/qzMediaTextBuffer.h"

class qzEnhBlockIndex;
class qzEnhTextWindow;
class qzFontMapping;
class qzKeyEvent;
class qzMouseEvent;
class qzSnip;

// The name of the special header that carries the blocks in a media file.
#define qzENHMEDIA_HEADER_NAME "ENHMEDIA"
#define qzENHMEDIA_HEADER_VERSION 1

// One block.
class qzEnhTextBlock : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzEnhTextBlock)
public:
    qzEnhTextBlock(int id = 0, int startMark = 0, int endMark = 0, int type = 0, int extraValue = 0)
        : id(id), startMark(startMark), endMark(endMark), type(type), extraValue(extraValue)
    {
    }

    // Unique within its window.
    int id;
    // Snip ids of the first and last text snip of the range (the last one included). Change them
    // through the window (AddOrUpdateBlock), which keeps its lookups in step.
    int startMark;
    int endMark;
    // The key of the block type in the window's font mapping.
    int type;
    // 1 for blocks made by applying a block type; stored with the block, used by nothing else.
    int extraValue;
};

// The window's buffer: line spacing 1.0, no tab stops. It writes the window's blocks as its
// special header and reads them back.
class qzEnhMediaBuffer : public qzMediaTextBuffer
{
    QZ_DECLARE_ABSTRACT_CLASS(qzEnhMediaBuffer)
public:
    explicit qzEnhMediaBuffer(qzEnhTextWindow* window);

    // "ENHMEDIA": the blocks of the file replace the window's. Other names go to the base.
    int ReadHeader(qzMediaReader& reader, const char* name) override;
    // The base's headers, then "ENHMEDIA" with the blocks that are not redundant.
    int WriteHeaders(qzMediaWriter& writer) override;

    qzEnhTextWindow* GetWindow() const { return window; }
    // The window lets go of its buffer before the canvas deletes it.
    void ForgetWindow() { window = nullptr; }

private:
    qzEnhTextWindow* window;
};

class qzEnhTextWindow : public qzMediaCanvas
{
    QZ_DECLARE_ABSTRACT_CLASS(qzEnhTextWindow)
public:
    // A media canvas with a 100-step horizontal page showing a new buffer of its own; the style
    // is not used. The media editor is set up when it is not yet; the block types are the shared
    // default mapping.
    qzEnhTextWindow(qzWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1, long style = 0,
                    const char* name = "enhTextWindow");
    // Deletes the blocks, then the canvas deletes the buffer it alone shows.
    ~qzEnhTextWindow() override;

    // ---- Hooks of subclasses (the media card takes the block click) ----

    // A new record for a block; the window owns it.
    virtual qzEnhTextBlock* NewBlockRecord(int id, int startMark, int endMark, int type, int extraValue);
    // 0 when the click was handled. Here a shift-click with the left button selects the block.
    virtual int OnBlockClick(qzEnhTextBlock* block, int position, qzMouseEvent* event);
    // Non-zero when the window may delete the block.
    virtual int CanDeleteBlock(qzEnhTextBlock* block);
    // 0 when the click was handled: a snip inside a block hands the click to OnBlockClick.
    virtual int OnSnipClick(qzSnip* snip, int position, qzMouseEvent* event);

    // ---- Window events ----

    // A press on an item of the text is offered to OnSnipClick first.
    void OnEvent(qzMouseEvent* event) override;
    void OnPaint() override;
    void OnChar(qzKeyEvent* event) override;
    // Deletes the selected text, then the deletable blocks.
    void Clear() override;

    // ---- Block types and the buffer ----

    // Not owned; none applies no block types.
    void SetFontMapping(qzFontMapping* mapping) { fontMapping = mapping; }
    qzFontMapping* GetFontMapping() const { return fontMapping; }
    // The text buffer the window shows, none when it shows none.
    qzMediaTextBuffer* GetMediaBuffer() const;

    // ---- Text operations (positions are the buffer's) ----

    // By the file's first bytes: a media stream, else plain text. Without a name the buffer's own
    // file, or the user's choice. 0 on failure.
    int LoadFile(const char* name);
    // In the media stream format; 0 on failure.
    int SaveFile(const char* name);
    // Deletes the selected text.
    void ClearSelection();
    void Copy();
    void Cut();
    void Paste();
    void Undo();
    void Redo();
    // The byte at the position, 0 at or past the end.
    int GetCharacter(int position);
    // New strings (delete[]), none without a buffer. The plain text is the buffer's; GetText has
    // one character per position, "." for items that are not text.
    char* GetPlainText();
    char* GetText(int start, int end);
    void SetModified(Bool flag);
    Bool IsModified();
    // Forward from start towards end for a direction of 0 or more, else backward; start -1 is the
    // selection's start, end -1 the end of the text in that direction. Forward it answers the
    // match's first position, backward the position after the match; -1 for none.
    int FindString(const char* text, int start, int end, Bool caseSensitive, int direction);
    int GetLastPosition();
    int GetNumberOfLines();
    int GetLineLength(int line);
    int GetPositionForLine(int line);
    int GetLineForPosition(int position);
    // Scrolls to show the selection.
    void SetSelection(int start, int end);
    void GetSelection(int* start, int* end);
    // (-1, -1): the selection, or the item before the caret; else the range.
    void Delete(int start, int end);
    void ScrollToPosition(int position);
    // Each one undoable step. A negative position is the selection.
    void InsertText(const char* text, int position);
    void AppendText(const char* text);
    // An image snip of a BMP file.
    void InsertImage(const char* fileName, int position);

    // ---- Blocks ----

    qzEnhTextBlock* FindBlock(int id);
    // The text snip that carries the id, or none.
    qzSnip* FindMark(int mark);
    // -1 when there is no such block.
    int GetBlockType(int id);
    // 0 when there is no such block; the text keeps its look.
    int SetBlockType(int id, int type);
    // Where the block's start mark is; -1 when the block or the mark is missing.
    int GetBlockPosition(int id);
    // Block ids in the order of their start marks in the text; -1 at the end.
    int GetFirstBlock();
    int GetNextBlock();
    // With flag 0 only forgets the current block. With 1 selects the block's range (scrolling to
    // it) and makes it current, when both marks are found.
    void SelectBlock(qzEnhTextBlock* block, Bool flag);
    // Applies the named block type to the range (-1, -1: the selection) and, with makeBlock, makes
    // the range a new block: its id. 0 when no block is made, -1 without a mapping or a type of
    // that name.
    int ApplyBlockType(const char* typeName, int start, int end, Bool makeBlock);
    // The user picks a block type, which is applied with a new block: its id, -1 when nothing was
    // chosen or there is no mapping.
    int ChooseBlockType(int start, int end, qzWindow* parent);
    // One style change over the range (missing positions as the buffer's ApplyStyle).
    void ApplyForegroundColour(const char* colourName, int start, int end);
    void ApplyFamily(int family, int start, int end);
    void ApplyPointSize(int size, int start, int end);
    void ApplyStyle(int style, int start, int end);
    void ApplyUnderline(Bool flag, int start, int end);
    void ApplyWeight(int weight, int start, int end);
    // Deletes the deletable blocks and strips every style: the text is put back as plain text
    // in "Standard", in one step that cannot be undone (the undo history is emptied). The
    // buffer keeps its file name. 1 when done, 0 without a buffer or when the buffer refuses.
    int ClearAllBlocks();
    // Deletes every block that CanDeleteBlock allows.
    void DeleteAllBlocks();
    int NewBlockId();
    // The block with that id gets the marks; else a new one (extra value 1) is appended.
    void AddOrUpdateBlock(int id, int startMark, int endMark, int type);
    // The innermost block around the snip, or none.
    qzEnhTextBlock* FindBlockForSnip(qzSnip* snip);
    // Deletes (when allowed) every block whose marks are not both in the text, telling the debug
    // output.
    void EliminateRedundantBlocks();

    // ---- State ----

    // Keys are block ids, data the blocks, in the order they were added.
    qzList* GetBlockList() { return &blocks; }
    int GetCurrentBlockId() const { return currentBlock; }
    // The last block id given out.
    int GetBlockIdCounter() const { return blockIdCounter; }
    // Raises the counter to the id when it is larger (ids read from a file).
    void RaiseBlockIdCounter(int id);
    // Appends a block read from a file (the list owns it).
    void AppendBlock(qzEnhTextBlock* block);

protected:
    // The text buffer shown, or none; every text operation checks it.
    qzMediaTextBuffer* Text() const { return GetMediaBuffer(); }
    // The block list changed: the lookups by mark are made again when next needed.
    void BlocksChanged();
    // Takes the block out of the list and deletes it.
    void RemoveBlock(qzNode* node);
    // The first block (in list order) whose start mark or end mark is the id.
    qzEnhTextBlock* BlockStartingAt(int mark);
    qzEnhTextBlock* BlockEndingAt(int mark);

    qzEnhMediaBuffer* enhBuffer;
    qzFontMapping* fontMapping;
    qzList blocks;
    int currentBlock;
    // Where GetNextBlock goes on: the position of the next snip to look at, -1 at the end. A
    // position rather than a snip, so that an edit between two calls leaves nothing dangling.
    int blockCursor;
    int blockIdCounter;

private:
    qzEnhBlockIndex* Index();

    qzEnhBlockIndex* index;
};

#endif
