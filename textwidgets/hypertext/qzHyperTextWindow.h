// The hypertext window: a scrolling canvas that shows a hypertext model (qzHyperText.h) one
// section at a time, drawing each block in the appearance its type's mapping gives it, and lets
// the user click blocks, select them with Shift and, while editable, mark a new block by dragging
// a rectangle over the text. The hypertext card subclasses it and overrides the hooks.
#ifndef MORVA_TEXTWIDGETS_HYPERTEXT_QZHYPERTEXTWINDOW_H
#define MORVA_TEXTWIDGETS_HYPERTEXT_QZHYPERTEXTWINDOW_H

#include "textwidgets/hypertext/qzHyperText.h"
#include "windows/qzCanvas.h"

// Key bits of the block hooks.
enum { qzHT_KEY_SHIFT = 1, qzHT_KEY_CONTROL = 2 };

// Mouse states.
enum {
    qzHT_DRAG_IDLE = 0,
    qzHT_LEFT_PRESSED = 1,
    qzHT_LEFT_DRAGGING = 2,
    qzHT_RIGHT_PRESSED = 3,
    qzHT_RIGHT_DRAGGING = 4
};

// Lines drawn (and so found by the pointer) in one drawing at most.
const int qzHT_MAX_DRAWN_LINES = 500;
// Pixels per scroll unit; each unit scrolls one line, whatever its height.
const int qzHT_SCROLL_UNIT = 10;

class qzHyperTextWindow : public qzCanvas, public qzHyperTextBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzHyperTextWindow)
public:
    qzHyperTextWindow();
    // A canvas named "canvas", empty and editable; vertical scrolling repaints.
    qzHyperTextWindow(qzWindow* parent, int x = -1, int y = -1, int width = -1, int height = -1, long style = 0);
    ~qzHyperTextWindow() override;

    // Reads the file (see qzHyperTextBase::ReadBytes), computes styles and shows line 0; FALSE
    // without a name or when the file does not open (the text stays, the index is emptied).
    Bool LoadFile(const char* name);
    // Writes the text, replacing the file only once the whole text is written; clears the
    // modified flag. FALSE, the flag kept, when it cannot be written.
    Bool SaveFile(const char* name);

    // ---- Display ----
    void DisplayFirstSection();
    // Shows the section that holds the block (-1: the beginning of the text); with redraw, scrolls
    // the block's line to the top and draws.
    void DisplayBlock(int id, Bool redraw = TRUE);
    void NextSection();
    void PreviousSection();
    // Keep the section and scroll position across a change: save, change, ComputeChunkStyles,
    // restore.
    void SaveViewPosition();
    void RestoreViewPosition();
    // Draws the lines on show.
    virtual void Redraw();
    void SetMargins(float left, float top);
    // The character under a point of the last drawing: its char and line and its chunk's block.
    Bool FindPosition(float x, float y, int* ch, int* line, int* blockId);

    // ---- Hooks ----
    // Takes the focus; in an editable window Shift toggles the block's selection.
    virtual void OnBlockLeftClick(float x, float y, int ch, int line, int blockId, int keys);
    virtual void OnBlockRightClick(float x, float y, int ch, int line, int blockId, int keys);
    // The rubber band that marks a new block of the reserved type.
    virtual void OnBeginDragLeft(float x, float y, int blockId, int keys);
    virtual void OnDragLeft(Bool draw, float x, float y, int blockId, int keys);
    virtual void OnEndDragLeft(float x, float y, int blockId, int keys);
    virtual void OnBeginDragRight(float x, float y, int blockId, int keys);
    virtual void OnDragRight(Bool draw, float x, float y, int blockId, int keys);
    virtual void OnEndDragRight(float x, float y, int blockId, int keys);

    // ---- Window ----
    void OnPaint() override;
    void OnEvent(qzMouseEvent* event) override;
    // The title read from the file's index section.
    void SetTitle(const char* title) override;
    char* GetTitle() override;
    Bool IsColourDisplay() override;

    float leftMargin, topMargin;
    int dragState;
    int pressedBlock;
    float pressX, pressY;
    float lastDragX, lastDragY;
    int dragThreshold;  // device units
    float bandX, bandY;
    int bottomCount;
    float lineBottoms[qzHT_MAX_DRAWN_LINES];
    int drawnLines[qzHT_MAX_DRAWN_LINES];  // the line of each recorded bottom
    int savedScrollX, savedScrollY;

private:
    void Init();
    // Scroll bars for the displayed range.
    void SetRangeScrollbars();
    void DrawBand(float x1, float y1, float x2, float y2);
    Bool IsDrawn(const qzTextChunk* chunk) const { return chunk->visible || editable; }
};

#endif
