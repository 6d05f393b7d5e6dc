/*
 * Shows the hypertext model on a scrolling canvas and turns mouse events into clicks, drags and
 * block selection. Redraw notes the bottom edge of every line it draws, and FindPosition reads
 * those notes to find the character under the pointer, so hits refer to the last drawing.
 * Navigation sets the range of lines on show, then the scroll bars, then redraws. Handlers that
 * change blocks call SaveViewPosition, ComputeChunkStyles and RestoreViewPosition in that order,
 * because the section list is rebuilt in between.
 */
#include "textwidgets/hypertext/qzHyperTextWindow.h"

#include "foundation/qzEvent.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzHyperTextWindow, qzCanvas)

namespace {

// The busy cursor on the window and as the current cursor, for as long as it lives.
class BusyCursor
{
public:
    explicit BusyCursor(qzWindow* w) : window(w)
    {
        qzBeginBusyCursor(StockWaitCursor);
        previous = window->SetCursor(StockWaitCursor);
    }
    ~BusyCursor()
    {
        // Undoes the constructor's steps in reverse order, on every way out of LoadFile and
        // SaveFile.
        window->SetCursor(previous);
        qzEndBusyCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    qzWindow* window;
    qzCursor* previous;
};

// Binary mode hands the line ends to ReadBytes unchanged. A file of 150000 bytes arrives as blocks
// of 65536, 65536 and 18928. fread gives 0 both at the end and on an error, so ferror decides;
// after a failure the string may hold part of the file.
Bool ReadWholeFile(const char* name, std::string* bytes)
{
    FILE* file = fopen(name, "rb");
    if (!file)
        return FALSE;
    char block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0)
        bytes->append(block, n);
    Bool ok = !ferror(file);
    fclose(file);
    return ok;
}

}  // namespace

qzHyperTextWindow::qzHyperTextWindow()
{
    Init();
}

qzHyperTextWindow::qzHyperTextWindow(qzWindow* parent, int x, int y, int width, int height, long style)
    : qzCanvas(parent, x, y, width, height, style, "canvas")
{
    Init();
    EnableScrolling(TRUE, FALSE);
}

void qzHyperTextWindow::Init()
{
    leftMargin = 10;
    topMargin = 5;
    dragState = qzHT_DRAG_IDLE;
    pressedBlock = -1;
    pressX = pressY = lastDragX = lastDragY = bandX = bandY = 0;
    dragThreshold = 3;
    // With no lines noted, FindPosition finds nothing until the first Redraw.
    bottomCount = 0;
    savedScrollX = savedScrollY = 0;
}

qzHyperTextWindow::~qzHyperTextWindow() {}

// ---------------------------------------------------------------------------------------------
// Files

Bool qzHyperTextWindow::LoadFile(const char* name)
{
    if (!name)
        return FALSE;
    BusyCursor busy(this);
    std::string bytes;
    if (!ReadWholeFile(name, &bytes))
        return FALSE;  // nothing of the window changes unless the file was read
    ReadBytes(bytes.data(), bytes.size(), name);
    Clear();
    // Must follow ReadBytes, which leaves the new chunks without fonts, colours and sections.
    ComputeChunkStyles();
    currentSection = -1;
    displayFirst = displayLast = 0;
    return TRUE;
}

Bool qzHyperTextWindow::SaveFile(const char* name)
{
    if (!name || !*name)
        return FALSE;
    BusyCursor busy(this);
    std::string bytes;
    WriteBytes(&bytes);
    // The modified flag is cleared only after a successful write, so a failed save leaves the text
    // marked as changed.
    if (!qzWriteFileReplacing(name, bytes.data(), bytes.size()))
        return FALSE;
    modified = FALSE;
    return TRUE;
}

void qzHyperTextWindow::SetTitle(const char* text)
{
    qzHyperTextBase::SetTitle(text);
}

char* qzHyperTextWindow::GetTitle()
{
    return qzHyperTextBase::GetTitle();
}

Bool qzHyperTextWindow::IsColourDisplay()
{
    qzCanvasDC* context = GetDC();
    // Without a drawing context the answer is colour, so styles computed then give selected blocks
    // a background rather than inversion.
    return context ? context->colour : TRUE;
}

// ---------------------------------------------------------------------------------------------
// Display

void qzHyperTextWindow::SetRangeScrollbars()
{
    SetScrollbars(qzHT_SCROLL_UNIT, qzHT_SCROLL_UNIT, 200, (displayLast - displayFirst + 1) + 50, 20, 20, 0, 0);
}

void qzHyperTextWindow::DisplayFirstSection()
{
    // With no sections, -1 asks for the beginning of the text.
    DisplayBlock(sections.empty() ? -1 : sections.front()->blockId, TRUE);
}

// Leaves the view alone when the block is missing. With redraw FALSE only the range and the scroll
// bars change, and the caller has to scroll and redraw.
void qzHyperTextWindow::DisplayBlock(int id, Bool redraw)
{
    int target = 0;
    if (!ComputeDisplayRange(id, &target))
        return;
    SetRangeScrollbars();
    if (redraw) {
        Scroll(0, std::max(0, target - displayFirst));
        Redraw();
    }
}

void qzHyperTextWindow::NextSection()
{
    if (sections.empty())
        return;
    // Stays put on the last section. A currentSection of -1, the text before any section, passes
    // and leads to index 0.
    if (currentSection >= 0 && (size_t)currentSection + 1 >= sections.size())
        return;
    DisplayBlock(sections[(size_t)(currentSection + 1)]->blockId, TRUE);
}

void qzHyperTextWindow::PreviousSection()
{
    if (currentSection < 0)
        return;
    // Before the first section lies the beginning of the text, reached with id -1; from there the
    // test above stops.
    if (currentSection == 0)
        DisplayBlock(-1, TRUE);
    else
        DisplayBlock(sections[(size_t)(currentSection - 1)]->blockId, TRUE);
}

void qzHyperTextWindow::SaveViewPosition()
{
    ViewStart(&savedScrollX, &savedScrollY);
    // The section is kept by its block id, not its index, because ComputeChunkStyles rebuilds the
    // list and may shift the indices.
    savedSectionId = currentSection >= 0 && (size_t)currentSection < sections.size()
                         ? sections[(size_t)currentSection]->blockId
                         : -1;
}

void qzHyperTextWindow::RestoreViewPosition()
{
    int target = 0;
    // Without a section the view was the beginning of the text, which is computed anew too.
    Bool known = savedSectionId == -1;
    for (const qzTextChunk* section : sections)
        known = known || section->blockId == savedSectionId;
    // When the saved block no longer begins a section, the range stays as it is rather than
    // jumping to whichever section now holds that block.
    if (known)
        ComputeDisplayRange(savedSectionId, &target);
    // The range may have grown (lines inserted), so the scroll bars follow it.
    SetRangeScrollbars();
    Scroll(savedScrollX, savedScrollY);
    Redraw();
}

void qzHyperTextWindow::SetMargins(float left, float top)
{
    leftMargin = left;
    topMargin = top;
}

void qzHyperTextWindow::OnPaint()
{
    Redraw();
}

void qzHyperTextWindow::Redraw()
{
    qzCanvasDC* context = GetDC();
    if (!context)
        return;
    // Reset before the test for empty text, so that lines drawn earlier can no longer be hit.
    bottomCount = 0;
    context->BeginDrawing();
    context->Clear();
    if (lineCount == 0) {
        context->EndDrawing();
        return;
    }
    int vx = 0, vy = 0;
    ViewStart(&vx, &vy);
    int line = std::max(0, std::min(displayFirst + vy, displayLast));
    // Drawing starts at the top of the scrolled view in logical coordinates, not at the summed
    // heights of the lines skipped.
    float y = (float)(vy * qzHT_SCROLL_UNIT) + topMargin;
    const Bool colourDisplay = context->colour;
    qzColour white(255, 255, 255);
    qzFont* lastFont = nullptr;
    context->SetBackgroundMode(qzSOLID);

    struct Piece {
        qzTextChunk* chunk;
        float width, height;
    };
    std::vector<Piece> pieces;
    // The inner loop leaves node on the next line start, so line and node advance together. The
    // count limits how many entries go into lineBottoms and drawnLines.
    for (qzNode* node = LineNode(line); node && line <= displayLast && bottomCount < qzHT_MAX_DRAWN_LINES; line++) {
        // The line's chunks with their extents; its height is that of its tallest drawn text.
        pieces.clear();
        float height = 0;
        qzTextChunk* lineStart = (qzTextChunk*)node->Data();
        // The body runs before the test because the first chunk is itself a line start, which
        // would end the loop at once.
        do {
            qzTextChunk* chunk = (qzTextChunk*)node->Data();
            Piece piece = {chunk, 0, 0};
            if (IsDrawn(chunk) && !chunk->text.empty()) {
                context->GetTextExtent(chunk->text.c_str(), &piece.width, &piece.height, nullptr, nullptr,
                                       chunk->font);
                height = std::max(height, piece.height);
            }
            pieces.push_back(piece);
            node = node->Next();
        } while (node && ((qzTextChunk*)node->Data())->kind != qzHT_LINE_START);
        // An empty or wholly hidden line still takes room: the height of an "X" in the font last
        // drawn, or in the line start's own font when nothing has been drawn yet.
        if (height < 0.1f) {
            float width = 0;
            context->GetTextExtent("X", &width, &height, nullptr, nullptr, lastFont ? lastFont : lineStart->font);
        }
        y += height;
        float x = leftMargin;
        lineBottoms[bottomCount] = y;
        drawnLines[bottomCount++] = line;
        for (const Piece& piece : pieces) {
            qzTextChunk* chunk = piece.chunk;
            context->SetTextForeground(&chunk->textColour);
            if (!IsDrawn(chunk) || chunk->text.empty())
                continue;
            if (chunk->font) {
                context->SetFont(chunk->font);
                lastFont = chunk->font;
            }
            context->SetTextBackground(chunk->textBackground.Ok() ? &chunk->textBackground : &white);
            // Chunks of different heights share the line's bottom edge: on a line ending at 37, a
            // chunk 12 high starts at 25.
            context->DrawText(chunk->text.c_str(), x, y - piece.height);
            // Text ignores the raster operation, so on a monochrome display an inverted chunk is
            // drawn plainly and its cell inverted afterwards.
            if (!colourDisplay && chunk->drawingFunction == qzINVERT) {
                context->SetLogicalFunction(qzINVERT);
                context->SetPen(StockTransparentPen);
                context->SetBrush(StockBlackBrush);
                context->DrawRectangle(x, y - piece.height, piece.width, piece.height);
                // Back to plain copying, or later drawing in this context would be inverted too.
                context->SetLogicalFunction(qzCOPY);
            }
            x += piece.width;
        }
    }
    context->EndDrawing();
}

// Finds the character under a point from the lines the last Redraw noted. The three results are
// written only on a hit; a point left of the text, beyond a line's end or below the last drawn
// line gives FALSE. A block id of -1 with TRUE means text outside any block.
Bool qzHyperTextWindow::FindPosition(float x, float y, int* ch, int* line, int* blockId)
{
    qzCanvasDC* context = GetDC();
    int vx = 0, vy = 0;
    ViewStart(&vx, &vy);
    if (!context || y < (float)(vy * qzHT_SCROLL_UNIT))
        return FALSE;
    int index = 0;
    // Takes the first line whose bottom is not above the point. With bottoms 17 and 37, y = 17 is
    // the first line and y = 18 the second; a point in the top margin counts as the first line.
    while (index < bottomCount && lineBottoms[index] < y)
        index++;
    if (index >= bottomCount)
        return FALSE;
    qzNode* node = LineNode(drawnLines[index]);
    if (!node)
        return FALSE;
    float left = leftMargin;
    int count = 0;
    do {
        qzTextChunk* chunk = (qzTextChunk*)node->Data();
        // Moves on before either continue, since continue jumps to the loop's test, which must
        // look at the following chunk.
        node = node->Next();
        // Hidden text is not drawn and takes no room, but its characters still count.
        if (!IsDrawn(chunk) || chunk->text.empty()) {
            count += chunk->GetLength();
            continue;
        }
        float width = 0, height = 0;
        context->GetTextExtent(chunk->text.c_str(), &width, &height, nullptr, nullptr, chunk->font);
        if (x >= left + width) {
            left += width;
            // The count runs over the whole line, not the chunk: after "see ", the first "e" of
            // "here" is character 4 + 1 = 5, and a hidden chunk of 3 characters between them makes
            // it 8.
            count += chunk->GetLength();
            continue;
        }
        char one[2] = {0, 0};
        for (char c : chunk->text) {
            one[0] = c;
            float w = 0;
            context->GetTextExtent(one, &w, &height, nullptr, nullptr, chunk->font);
            w = floorf(w);
            // The left edge belongs to the character and the right edge to the next one, so
            // neighbours never both match.
            if (x >= left && x < left + w) {
                *ch = count;
                *line = drawnLines[index];
                *blockId = chunk->blockId;
                return TRUE;
            }
            left += w;
            count++;
        }
    } while (node && ((qzTextChunk*)node->Data())->kind != qzHT_LINE_START);
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void qzHyperTextWindow::OnEvent(qzMouseEvent* event)
{
    float x = 0, y = 0;
    event->Position(&x, &y);
    int keys = (event->ShiftDown() ? qzHT_KEY_SHIFT : 0) | (event->ControlDown() ? qzHT_KEY_CONTROL : 0);

    if (event->Dragging()) {
        // No press on text came before, so there is nothing to drag.
        if (dragState == qzHT_DRAG_IDLE)
            return;
        // Within the threshold of the press (in device units) the pointer has not moved.
        qzCanvasDC* context = GetDC();
        float ax = fabsf(x - pressX), ay = fabsf(y - pressY);
        int dx = context ? context->LogicalToDeviceXRel(ax) : (int)ax;
        int dy = context ? context->LogicalToDeviceYRel(ay) : (int)ay;
        // With a threshold of 3, moving 3 units on both axes is ignored and 4 on either one
        // counts. The test also applies during a drag, so coming back close to the press leaves
        // the last band in place.
        if (dx <= dragThreshold && dy <= dragThreshold)
            return;
        switch (dragState) {
        case qzHT_LEFT_PRESSED:
            dragState = qzHT_LEFT_DRAGGING;
            OnBeginDragLeft(x, y, pressedBlock, keys);
            break;
        case qzHT_LEFT_DRAGGING:
            // FALSE goes to the old position to erase the band, then TRUE to the new one to draw
            // it.
            OnDragLeft(FALSE, lastDragX, lastDragY, pressedBlock, keys);
            OnDragLeft(TRUE, x, y, pressedBlock, keys);
            break;
        case qzHT_RIGHT_PRESSED:
            dragState = qzHT_RIGHT_DRAGGING;
            OnBeginDragRight(x, y, pressedBlock, keys);
            break;
        default:
            OnDragRight(FALSE, lastDragX, lastDragY, pressedBlock, keys);
            OnDragRight(TRUE, x, y, pressedBlock, keys);
            break;
        }
        // Stored after the begin call as well, so that the next event erases exactly what was
        // drawn last.
        lastDragX = x;
        lastDragY = y;
        return;
    }
    if ((event->LeftUp() && dragState == qzHT_LEFT_DRAGGING) ||
        (event->RightUp() && dragState == qzHT_RIGHT_DRAGGING)) {
        Bool left = dragState == qzHT_LEFT_DRAGGING;
        int block = pressedBlock;
        // The state is cleared before the handlers run, so they find the window idle; the block is
        // kept in a local for them.
        dragState = qzHT_DRAG_IDLE;
        pressedBlock = -1;
        if (left) {
            // Erases the band where it was last drawn, which may differ from the point of release.
            OnDragLeft(FALSE, lastDragX, lastDragY, block, keys);
            OnEndDragLeft(x, y, block, keys);
        } else {
            OnDragRight(FALSE, lastDragX, lastDragY, block, keys);
            OnEndDragRight(x, y, block, keys);
        }
        return;
    }
    if (!event->IsButton())
        return;
    int ch = 0, line = 0, block = -1;
    Bool hit = FindPosition(x, y, &ch, &line, &block);
    if (event->LeftDown() || event->RightDown()) {
        if (!hit)
            return;
        dragState = event->LeftDown() ? qzHT_LEFT_PRESSED : qzHT_RIGHT_PRESSED;
        // May be -1 for text outside any block; the press still counts.
        pressedBlock = block;
        pressX = x;
        pressY = y;
        return;
    }
    if (!event->LeftUp() && !event->RightUp())
        return;
    // A click counts on the block it was pressed on, with the button it was pressed with; any
    // release ends the press.
    int state = dragState, pressed = pressedBlock;
    dragState = qzHT_DRAG_IDLE;
    pressedBlock = -1;
    // Pressing on block 7 and releasing on block 8 does nothing. Pressing and releasing on text
    // outside any block compares -1 with -1 and is a click with id -1.
    if (!hit || block != pressed)
        return;
    if (event->LeftUp() && state == qzHT_LEFT_PRESSED)
        OnBlockLeftClick(x, y, ch, line, block, keys);
    else if (event->RightUp() && state == qzHT_RIGHT_PRESSED)
        OnBlockRightClick(x, y, ch, line, block, keys);
}

void qzHyperTextWindow::OnBlockLeftClick(float, float, int, int, int blockId, int keys)
{
    SetFocus();
    if (!editable || !(keys & qzHT_KEY_SHIFT) || blockId < 0)
        return;
    // Must come before ComputeChunkStyles, which replaces the list that currentSection indexes.
    // Deselecting a block of the reserved type removes its markup, so lines and styles are
    // computed anew before the redraw.
    SaveViewPosition();
    SelectBlock(blockId, !IsSelected(blockId));
    ComputeChunkStyles();
    RestoreViewPosition();
}

void qzHyperTextWindow::OnBlockRightClick(float, float, int, int, int, int)
{
    SetFocus();
}

void qzHyperTextWindow::DrawBand(float x1, float y1, float x2, float y2)
{
    qzCanvasDC* context = GetDC();
    if (!context)
        return;
    context->SetPen(StockBlackPen);
    context->SetBrush(StockTransparentBrush);
    // Combining with what is on screen lets a second call with the same corners restore it. The
    // function is set back to qzCOPY at the end so that later drawing is plain.
    context->SetLogicalFunction(qzXOR);
    context->DrawLine(x1, y1, x2, y1);
    context->DrawLine(x2, y1, x2, y2);
    context->DrawLine(x2, y2, x1, y2);
    context->DrawLine(x1, y2, x1, y1);
    context->SetLogicalFunction(qzCOPY);
}

void qzHyperTextWindow::OnBeginDragLeft(float x, float y, int, int)
{
    SetFocus();
    if (!editable)
        return;
    // The fixed corner is where the pointer crossed the threshold, not the point of the press. The
    // band starts with no size, and the first erasing call repeats that same point.
    bandX = x;
    bandY = y;
    DrawBand(x, y, x, y);
}

void qzHyperTextWindow::OnDragLeft(Bool, float x, float y, int, int)
{
    // Drawn twice, the band erases itself.
    if (editable)
        DrawBand(bandX, bandY, x, y);
}

void qzHyperTextWindow::OnEndDragLeft(float x, float y, int, int)
{
    if (!editable)
        return;
    // Sorts the corners so that the drag may go in any direction: from (80, 40) to (20, 10) gives
    // the start (20, 10) and the end (80, 40).
    float left = std::min(bandX, x), right = std::max(bandX, x);
    float top = std::min(bandY, y), bottom = std::max(bandY, y);
    int startChar = 0, startLine = 0, endChar = 0, endLine = 0, block = -1;
    // Both corners must lie on a character, or nothing is marked. The block then runs through the
    // text from one to the other, whole lines between included, not just the part inside the band.
    if (!FindPosition(left, top, &startChar, &startLine, &block) ||
        !FindPosition(right, bottom, &endChar, &endLine, &block))
        return;
    int id = NewBlockId();
    // A refused range changes nothing in the text, so no redraw is needed; the new id is simply
    // not used.
    if (!AddBlock(startChar, startLine, endChar, endLine, qzRESERVED_BLOCK_TYPE, id))
        return;
    // A marked block starts out selected; a later shift-click deselects it, which also takes its
    // markup away.
    SelectBlock(id, TRUE);
    SaveViewPosition();
    ComputeChunkStyles();
    RestoreViewPosition();
}

// Right drags have no effect here, but OnEvent still tracks them, so a right press that moves
// beyond the threshold does not end as a right click.
void qzHyperTextWindow::OnBeginDragRight(float, float, int, int) {}

void qzHyperTextWindow::OnDragRight(Bool, float, float, int, int) {}

void qzHyperTextWindow::OnEndDragRight(float, float, int, int) {}
