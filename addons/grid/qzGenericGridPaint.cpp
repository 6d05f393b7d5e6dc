// The grid on screen: geometry, painting, the scroll bars, the mouse and the edit item.
#include "addons/grid/qzGenericGrid.h"

#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"

namespace {

// Pixels on either side of a divider that still count as hitting it, giving a band 7 pixels wide.
const int dividerTolerance = 3;

qzRectangle Box(int x, int y, int width, int height)
{
    qzRectangle r;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
}

Bool Intersect(const qzRectangle& a, const qzRectangle& b, qzRectangle* result)
{
    // Boxes that merely touch count as meeting: x from 0 to 10 against 10 to 20 answers TRUE with
    // a result 0 wide.
    if (a.x + a.width >= b.x && b.x + b.width >= a.x && a.y + a.height >= b.y && b.y + b.height >= a.y) {
        int left = a.x > b.x ? a.x : b.x, top = a.y > b.y ? a.y : b.y;
        int right = a.x + a.width < b.x + b.width ? a.x + a.width : b.x + b.width;
        int bottom = a.y + a.height < b.y + b.height ? a.y + a.height : b.y + b.height;
        *result = Box(left, top, right - left, bottom - top);
        return TRUE;
    }
    *result = Box(0, 0, 0, 0);
    return FALSE;
}

// The box inside a cell or label in which its text is drawn.
qzRectangle Inner(const qzRectangle& r) { return Box(r.x + 3, r.y + 2, r.width - 5, r.height - 4); }

// Begins drawing clipped to the box within the clip already set (old receives that clip, all
// zeros for none); when the two do not meet, ends drawing again and answers FALSE.
Bool BeginBoxClip(qzDC* dc, const qzRectangle& box, qzRectangle* old)
{
    // Drawing is begun here and ended by EndBoxClip, so each call that answers TRUE needs exactly
    // one EndBoxClip. A FALSE answer has already ended drawing and must not be followed by one.
    dc->BeginDrawing();
    float cx = 0, cy = 0, cw = 0, ch = 0;
    dc->GetClippingRegion(&cx, &cy, &cw, &ch);
    *old = Box((int)cx, (int)cy, (int)cw, (int)ch);
    const Bool hadClip = old->x || old->y || old->width || old->height;
    qzRectangle clip = box;
    if (hadClip && !Intersect(box, *old, &clip)) {
        dc->EndDrawing();
        return FALSE;
    }
    // The new region already lies within the old one, so replacing the old clip cannot let the
    // content spill onto the edit item or the scroll bars.
    if (hadClip)
        dc->DestroyClippingRegion();
    dc->SetClippingRegion((float)clip.x, (float)clip.y, (float)clip.width, (float)clip.height);
    return TRUE;
}

// Puts the clip BeginBoxClip found back and ends drawing.
void EndBoxClip(qzDC* dc, const qzRectangle& old)
{
    dc->DestroyClippingRegion();
    // All zeros means there was no clip before, so none is set again.
    if (old.x || old.y || old.width || old.height)
        dc->SetClippingRegion((float)old.x, (float)old.y, (float)old.width, (float)old.height);
    dc->EndDrawing();
}

// Where content of the given extent starts in the box, by alignment.
void Place(const qzRectangle& box, float width, float height, int alignment, float* x, float* y)
{
    // In a box at x = 43, 75 wide, a text 25 wide starts at 43 + 75 - 25 - 1 = 92 on the right, 43
    // + 50 / 2 = 68 in the centre and 44 on the left. Content wider than the box starts left of it
    // when centred or right-aligned, and relies on the clip to cut it.
    if (alignment == qzGRID_RIGHT)
        *x = (float)box.x + (float)box.width - width - 1;
    else if (alignment == qzGRID_CENTRE)
        *x = (float)box.x + ((float)box.width - width) / 2;
    else
        *x = (float)box.x + 1;
    *y = (float)box.y + ((float)box.height - height) / 2;
}

}  // namespace

// ---- geometry -------------------------------------------------------------------------------

void qzGenericGrid::UpdateDimensions()
{
    int w = 0, h = 0;
    GetSize(&w, &h);
    // The edit item keeps the height measured when it was made (OnSize places it so).
    topMargin = editable && textItem ? editRect.x + editRect.height + 2 : 0;
    // The visible edges run from the first scrolled-to column and row and stop once past the
    // window, so they may lie beyond it. With labels 40 wide, columns of 80 and a width of 200 the
    // edge goes 40, 120, 200, 280 and stops there, if there are that many columns.
    visibleRight = leftMargin + rowLabelWidth;
    for (int c = scrollColumn; c < columnCount && visibleRight <= w; c++)
        visibleRight += columnWidths[size_t(c)];
    visibleBottom = topMargin + columnLabelHeight;
    for (int r = scrollRow; r < rowCount && visibleBottom <= h; r++)
        visibleBottom += rowHeights[size_t(r)];
    // The totals cover the whole table regardless of scrolling; they decide whether scroll bars
    // are needed.
    totalWidth = leftMargin + rowLabelWidth;
    for (short width : columnWidths)
        totalWidth += width;
    totalHeight = topMargin + columnLabelHeight;
    for (short height : rowHeights)
        totalHeight += height;
}

void qzGenericGrid::PlaceCellRect(int row, int column, int clientWidth, int clientHeight)
{
    // Sets cellRect, the one working rectangle shared by painting, refreshing and the cursor
    // frame. Whoever needs it on the cursor must put it back there first, as PlaceCursorRect does.
    int x = leftMargin + rowLabelWidth, y = topMargin + columnLabelHeight;
    for (int c = scrollColumn; c < column && c < columnCount; c++)
        x += columnWidths[size_t(c)];
    for (int r = scrollRow; r < row && r < rowCount; r++)
        y += rowHeights[size_t(r)];
    // A row or column outside the table gives a rectangle of no height or no width instead of
    // reading past the vectors.
    cellRect = Box(x, y, ValidColumn(column) ? columnWidths[size_t(column)] : 0,
                   ValidRow(row) ? rowHeights[size_t(row)] : 0);
    // A cell scrolled off to the left or top is not visible. The right and bottom are checked only
    // when a client size is passed, and against the cell's origin, so a partly shown cell still
    // counts as visible.
    cellRectVisible = !(row < scrollRow || column < scrollColumn ||
                        (clientWidth != -1 && clientHeight != -1 && (clientWidth < x || clientHeight < y)));
}

void qzGenericGrid::ClipToGrid(qzDC* dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // Shown scroll bars and the strip of the edit item stay outside the clip. Callers take the
    // region off again with DestroyClippingRegion.
    int v = vScrollBar && vScrollBar->IsShown() ? scrollBarThickness : 0;
    int hb = hScrollBar && hScrollBar->IsShown() ? scrollBarThickness : 0;
    dc->SetClippingRegion((float)leftMargin, (float)topMargin, (float)(w - v - leftMargin),
                          (float)(h - hb - topMargin));
}

// ---- scroll bars ----------------------------------------------------------------------------

void qzGenericGrid::AdjustScrollbars()
{
    if (!hScrollBar || !vScrollBar)
        return;
    // Relies on totalWidth and totalHeight being up to date, so UpdateDimensions has to run before
    // this after any change to the table or its sizes.
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    int L = leftMargin, T = topMargin, thick = scrollBarThickness;
    int hView = 0, vView = 0;
    if (totalWidth > w) {
        // The label strip counts as one unit, followed by each column that fits whole beside a
        // vertical bar. With a client width of 400, bars 16 thick, labels 40 and ten columns of
        // 80, the edge reaches 360 after four columns and 440 passes 384, so the view is 5.
        hView = rowLabelWidth > 0 ? 1 : 0;
        int edge = L + rowLabelWidth;
        for (int c = 0; c < columnCount; c++) {
            edge += columnWidths[size_t(c)];
            if (edge > w - thick)
                break;
            hView++;
        }
    }
    if (totalHeight > h) {
        vView = columnLabelHeight > 0 ? 1 : 0;
        int edge = T + columnLabelHeight;
        for (int r = 0; r < rowCount; r++) {
            edge += rowHeights[size_t(r)];
            if (edge > h - thick)
                break;
            vView++;
        }
    }
    Bool hShown = totalWidth > w, vShown = totalHeight > h;
    // A hidden bar cannot be used to scroll back, so its scroll position returns to 0 when
    // everything fits.
    hScrollBar->Show(hShown);
    if (!hShown)
        scrollColumn = 0;
    vScrollBar->Show(vShown);
    if (!vShown)
        scrollRow = 0;
    // Run again because a scroll position may just have been reset, and the visible edges are
    // measured from it.
    UpdateDimensions();

    hScrollBar->SetViewLength(hView > 1 ? hView : 1);
    hScrollBar->SetPageLength(1);
    // The label strip is counted here as it is in the view length. In the example of ten columns
    // that makes 11 units against a view of 5, and the difference of 6 is the number of columns
    // that do not fit.
    hScrollBar->SetObjectLength(columnCount + (rowLabelWidth != 0 ? 1 : 0));
    // Where both bars are shown, each stops short by the thickness of the other, so they do not
    // overlap in the corner.
    hScrollBar->SetSize(L, h - thick, w - (vShown ? thick : 0) - L, thick, 0);
    vScrollBar->SetViewLength(vView > 1 ? vView : 1);
    vScrollBar->SetPageLength(1);
    vScrollBar->SetObjectLength(rowCount + (columnLabelHeight != 0 ? 1 : 0));
    vScrollBar->SetSize(w - thick, T, thick, h - T - (hShown ? thick : 0), 0);
}

void qzGenericGrid::ScrollHandler(qzWindow& item, qzCommandEvent& event)
{
    // The callback is static and knows just the control, so the grid is found as its parent, and
    // the class is checked before the cast.
    qzWindow* parent = item.GetParent();
    if (!parent || !parent->IsKindOf(QZ_CLASSINFO(qzGenericGrid)))
        return;
    qzGenericGrid* grid = static_cast<qzGenericGrid*>(parent);
    if (&item == grid->hScrollBar)
        grid->scrollColumn = event.commandInt;
    else
        grid->scrollRow = event.commandInt;
    // The position counts whole columns or rows, not pixels. The visible edges and the cursor
    // rectangle both depend on it and must be renewed before anything is hit-tested or painted.
    grid->UpdateDimensions();
    grid->PlaceCursorRect();
    grid->Refresh(FALSE);
}

void qzGenericGrid::OnSize(int, int)
{
    // The size passed in is ignored; the client size is asked for where it is needed. The edit
    // item runs from its left offset to the right edge and keeps its measured height.
    AdjustScrollbars();
    if (textItem && textItem->IsShown()) {
        int w = 0, h = 0;
        GetClientSize(&w, &h);
        textItem->SetSize(editRect.x, editRect.y, w - editRect.x, editRect.height, 0);
    }
}

// ---- painting -------------------------------------------------------------------------------

void qzGenericGrid::OnPaint()
{
    qzDC* dc = GetDC();
    if (!dc)
        return;
    dc->BeginDrawing();
    // This clip stays set for the whole paint, and the text and bitmap painters narrow it further
    // for each box.
    ClipToGrid(dc);
    // Painted from back to front: the plain areas first, then labels and cells, and last the
    // rules, which must lie on top of the cell backgrounds.
    PaintLabelStrips(dc);
    PaintCellArea(dc);
    PaintColumnLabels(dc);
    PaintRowLabels(dc);
    PaintCells(dc);
    PaintRules(dc);
    // PaintCells leaves the working rectangle on the last cell it looked at, so it returns to the
    // cursor before the frame is drawn. The frame inverts pixels and has to come after everything
    // beneath it.
    PlaceCursorRect();
    if (cellRectVisible)
        ToggleCursorFrame(dc);
    dc->DestroyClippingRegion();
    dc->EndDrawing();
}

void qzGenericGrid::PaintLabelStrips(qzDC* dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    dc->SetPen(StockTransparentPen);
    dc->SetBrush(labelBackgroundBrush);
    // One pixel more than the strip, so that the colour also lies beneath the rule at its edge.
    dc->DrawRectangle((float)leftMargin, (float)topMargin, (float)(w - leftMargin), (float)(columnLabelHeight + 1));
    dc->DrawRectangle((float)leftMargin, (float)topMargin, (float)(rowLabelWidth + 1), (float)(h - topMargin));
}

void qzGenericGrid::PaintCellArea(qzDC* dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    dc->SetPen(StockTransparentPen);
    // Looked up at each paint, so a new default colour shows here without further work. Cells with
    // a colour of their own cover it afterwards.
    dc->SetBrush(GlobalBrushList->FindOrCreateBrush(&defaultBackgroundColour, qzSOLID));
    dc->DrawRectangle((float)(leftMargin + rowLabelWidth), (float)(topMargin + columnLabelHeight),
                      (float)(w - leftMargin - rowLabelWidth), (float)(h - topMargin - columnLabelHeight));
}

void qzGenericGrid::PaintColumnLabels(qzDC* dc)
{
    if (columnLabelHeight == 0)
        return;
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    dc->SetTextBackground(&labelBackgroundColour);
    dc->SetBackgroundMode(qzTRANSPARENT);
    // Labels start at the first scrolled-to column, and the loop ends at the first one beginning
    // beyond the client area; one that is partly visible is still painted.
    int x = leftMargin + rowLabelWidth;
    for (int c = scrollColumn; c < columnCount && x <= w; c++) {
        int width = columnWidths[size_t(c)];
        PaintColumnLabel(dc, Box(x + 1, topMargin + 1, width, columnLabelHeight - 1), c);
        x += width;
    }
}

void qzGenericGrid::PaintRowLabels(qzDC* dc)
{
    if (rowLabelWidth == 0)
        return;
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    dc->SetTextBackground(&labelBackgroundColour);
    dc->SetBackgroundMode(qzTRANSPARENT);
    // Walks down the same way, from the first scrolled-to row, so labels and cells line up as long
    // as both add up the same row heights.
    int y = topMargin + columnLabelHeight;
    for (int r = scrollRow; r < rowCount && y <= h; r++) {
        int height = rowHeights[size_t(r)];
        PaintRowLabel(dc, Box(leftMargin, y + 1, rowLabelWidth, height), r);
        y += height;
    }
}

void qzGenericGrid::PaintColumnLabel(qzDC* dc, const qzRectangle& box, int column)
{
    qzGridEntry* label = LabelCellAt(qzHORIZONTAL, column);
    if (!label)
        return;
    dc->SetTextForeground(&labelTextColour);
    dc->SetFont(labelTextFont);
    // Font and colour come from the grid, not from the label entry, so setting them on the entry
    // itself changes nothing on screen.
    PaintTextInBox(dc, label->GetText(), Inner(box), columnLabelAlignment);
}

void qzGenericGrid::PaintRowLabel(qzDC* dc, const qzRectangle& box, int row)
{
    qzGridEntry* label = LabelCellAt(qzVERTICAL, row);
    if (!label)
        return;
    dc->SetTextForeground(&labelTextColour);
    dc->SetFont(labelTextFont);
    PaintTextInBox(dc, label->GetText(), Inner(box), rowLabelAlignment);
}

void qzGenericGrid::PaintCells(qzDC* dc)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    for (int r = scrollRow; r < rowCount; r++) {
        for (int c = scrollColumn; c < columnCount; c++) {
            // Moves the shared working rectangle to each cell in turn, and the painters below
            // receive it by reference. An override that places the rectangle elsewhere, for
            // example through RefreshCell, changes the box it is painting in.
            PlaceCellRect(r, c, w, h);
            if (cellRectVisible) {
                PaintCellBackground(dc, cellRect, r, c);
                PaintCellContents(dc, cellRect, r, c);
            }
            // A cell starting beyond the right edge ends the row, and one starting beyond the
            // bottom ends the table. Cells out of view are therefore hardly touched, and those not
            // made yet mostly stay unmade.
            if (w < cellRect.x)
                break;
        }
        if (h < cellRect.y)
            break;
    }
    // The cell painters leave the background mode transparent, so it is set back for whatever
    // draws next.
    dc->SetBackgroundMode(qzSOLID);
    dc->SetPen(StockBlackPen);
}

void qzGenericGrid::PaintCellBackground(qzDC* dc, const qzRectangle& rect, int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    if (!cell)
        return;
    dc->SetBrush(cell->GetBackgroundBrush());
    dc->SetPen(StockTransparentPen);
    // Starts one pixel in from the cell's origin, which leaves the rules along its left and top
    // edges alone.
    dc->DrawRectangle((float)(rect.x + 1), (float)(rect.y + 1), (float)rect.width, (float)rect.height);
    dc->SetPen(StockBlackPen);
}

void qzGenericGrid::PaintCellContents(qzDC* dc, const qzRectangle& rect, int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    if (!cell)
        return;
    qzRectangle box = Inner(rect);
    // A bitmap takes the place of the text, though it is aligned like it.
    if (cell->GetBitmap()) {
        PaintBitmapInBox(dc, cell->GetBitmap(), box, cell->GetAlignment());
        return;
    }
    // The background has been filled already, so the text is drawn without a box of its own behind
    // the letters.
    dc->SetBackgroundMode(qzTRANSPARENT);
    dc->SetTextForeground(&cell->GetTextColour());
    dc->SetFont(cell->GetFont());
    PaintTextInBox(dc, cell->GetText(), box, cell->GetAlignment());
}

// Both boxed painters: clip to the box within the clip already set, place the content by its
// extent, draw it, and put the previous clip back.
void qzGenericGrid::PaintTextInBox(qzDC* dc, const char* text, const qzRectangle& box, int alignment)
{
    qzRectangle old;
    // When the box lies wholly outside the current clip nothing is drawn, and drawing has already
    // been ended, so returning at once keeps the calls balanced.
    if (!BeginBoxClip(dc, box, &old))
        return;
    float tw = 0, th = 0;
    dc->GetTextExtent(text, &tw, &th);
    float x = 0, y = 0;
    Place(box, tw, th, alignment, &x, &y);
    dc->DrawText(text, x, y);
    EndBoxClip(dc, old);
}

void qzGenericGrid::PaintBitmapInBox(qzDC* dc, qzBitmap* bitmap, const qzRectangle& box, int alignment)
{
    qzRectangle old;
    if (!BeginBoxClip(dc, box, &old))
        return;
    float bw = (float)bitmap->GetWidth(), bh = (float)bitmap->GetHeight();
    float x = 0, y = 0;
    Place(box, bw, bh, alignment, &x, &y);
    qzMemoryDC memory;
    memory.SelectObject(bitmap);
    dc->Blit(x, y, bw, bh, &memory, 0, 0, qzCOPY);
    // The bitmap is taken out of the memory context before that context is destroyed, since the
    // cell goes on using it.
    memory.SelectObject(nullptr);
    EndBoxClip(dc, old);
}

void qzGenericGrid::PaintRules(qzDC* dc)
{
    int W = 0, H = 0;
    GetClientSize(&W, &H);
    const float L = (float)leftMargin, T = (float)topMargin;
    const int RW = rowLabelWidth, CH = columnLabelHeight;
    // The row boundaries from the top of the first visible row.
    auto rowLines = [&](float from, float to) {
        // There is one more boundary than there are rows, so the loop runs to r == rowCount to
        // close the last row, and that last step has no height to add. Two rows of 20 starting at
        // 50 give lines at 50, 70 and 90.
        int y = topMargin + CH;
        for (int r = scrollRow; r <= rowCount && y <= H; r++) {
            dc->DrawLine(from, (float)y, to, (float)y);
            if (r < rowCount)
                y += rowHeights[size_t(r)];
        }
    };
    // A null divider pen turns off the lines between cells, while those around the labels are
    // drawn regardless.
    if (dividerPen) {
        dc->SetPen(dividerPen);
        rowLines(L, (float)W);
    }
    if (RW > 0) {
        dc->SetPen(StockBlackPen);
        // Drawn after the dividers, so black replaces the divider colour across the row labels.
        rowLines(L, (float)RW);
        dc->DrawLine(L + RW, T, L + RW, (float)H);
        dc->DrawLine(L, T, L, (float)H);
        // White lines just inside the top and left of each label, next to the black ones, make the
        // labels look raised.
        dc->SetPen(StockWhitePen);
        int y = topMargin + CH;
        for (int r = scrollRow; r < rowCount && y <= H; r++) {
            int height = rowHeights[size_t(r)];
            dc->DrawLine(L + 1, (float)(y + 1), (float)RW, (float)(y + 1));
            dc->DrawLine(L + 1, (float)(y + 1), L + 1, (float)(y + height - 1));
            y += height;
        }
        // After the loop y is the bottom of the last row drawn, so these highlights belong to the
        // empty strip below it.
        dc->DrawLine(L + 1, (float)(y + 1), (float)RW, (float)(y + 1));
        dc->DrawLine(L + 1, (float)(y + 1), L + 1, (float)H);
    }
    if (dividerPen) {
        dc->SetPen(dividerPen);
        int x = leftMargin + RW;
        for (int c = scrollColumn; c < columnCount && x <= W; c++) {
            // The left side of the first visible column is skipped because it falls on the edge of
            // the row labels. The lines end at visibleBottom, so they do not run on below the last
            // row.
            if (c != scrollColumn)
                dc->DrawLine((float)x, T + CH, (float)x, (float)visibleBottom);
            x += columnWidths[size_t(c)];
        }
        dc->DrawLine((float)x, T + CH, (float)x, (float)visibleBottom);
    }
    dc->SetPen(StockBlackPen);
    dc->DrawLine(L, T, (float)W, T);
    dc->DrawLine(L, T + CH, (float)W, T + CH);
    if (CH > 0) {
        int x = leftMargin + RW;
        for (int c = scrollColumn; c < columnCount && x <= W; c++) {
            dc->DrawLine((float)x, T, (float)x, T + CH);
            x += columnWidths[size_t(c)];
        }
        // Closes the right side of the last column label, which the loop leaves open because it
        // draws only left sides.
        dc->DrawLine((float)x, T, (float)x, T + CH);
        dc->SetPen(StockWhitePen);
        x = leftMargin + RW;
        for (int c = scrollColumn; c < columnCount && x <= W; c++) {
            int width = columnWidths[size_t(c)];
            dc->DrawLine((float)(x + 1), T + 1, (float)(x + width), T + 1);
            dc->DrawLine((float)(x + 1), T + 1, (float)(x + 1), T + CH);
            x += width;
        }
        // The highlight of the empty strip to the right of the last column label, running to the
        // edge of the window.
        dc->DrawLine((float)(x + 1), T + 1, (float)W, T + 1);
        dc->DrawLine((float)(x + 1), T + 1, (float)(x + 1), T + CH);
    }
}

void qzGenericGrid::ToggleCursorFrame(qzDC* dc)
{
    // Draws around cellRect, so the rectangle must already be on the cursor. Inverting twice
    // restores the pixels, so the same call shows and removes the frame, and a call too many or
    // too few leaves it wrong.
    const float x = (float)cellRect.x, y = (float)cellRect.y, w = (float)cellRect.width, h = (float)cellRect.height;
    dc->SetPen(StockBlackPen);
    dc->SetLogicalFunction(qzINVERT);
    dc->DrawLine(x + 1, y + 1, x + w - 1, y + 1);
    dc->DrawLine(x + w - 1, y + 1, x + w - 1, y + h - 1);
    dc->DrawLine(x + w - 1, y + h - 1, x + 1, y + h - 1);
    dc->DrawLine(x + 1, y + h - 1, x + 1, y + 1);
    // Back to plain copying, or everything drawn next would be inverted too.
    dc->SetLogicalFunction(qzCOPY);
}

void qzGenericGrid::RefreshCell(int row, int column, Bool setText)
{
    // During a batch nothing is painted, and EndBatch merely lowers the count, so the caller has
    // to refresh the grid when the batch is over.
    if (batchCount > 0)
        return;
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // Passing the client size rules out cells beyond the right and bottom edges as well. The
    // working rectangle stays on this cell afterwards and not on the cursor.
    PlaceCellRect(row, column, w, h);
    if (!cellRectVisible)
        return;
    // New text for the cursor's cell goes to the edit item when that is shown, and this method
    // then paints nothing itself. Other changes, such as a colour, pass setText as FALSE and are
    // painted below.
    if (row == cursorRow && column == cursorColumn && textItem && textItem->IsShown() && setText) {
        if (qzGridEntry* cell = CellAt(row, column))
            textItem->SetValue(cell->GetText());
        return;
    }
    qzDC* dc = GetDC();
    if (!dc)
        return;
    dc->BeginDrawing();
    PaintCellBackground(dc, cellRect, row, column);
    PaintCellContents(dc, cellRect, row, column);
    dc->EndDrawing();
}

// ---- the cursor -----------------------------------------------------------------------------

void qzGenericGrid::SetGridCursor(int row, int column)
{
    // A move to the current cell does nothing, since toggling the frame off and on would gain
    // nothing. Positions outside the table are ignored.
    if (!ValidRow(row) || !ValidColumn(column) || (row == cursorRow && column == cursorColumn))
        return;
    qzDC* dc = GetDC();
    if (!dc)
        return;
    dc->BeginDrawing();
    ClipToGrid(dc);
    // The frame stands at the cursor, wherever the working rectangle was left.
    PlaceCursorRect();
    // The old frame has to go while the cursor still holds the old position; only then is the
    // cursor moved and the frame drawn at its new place.
    if (cellRectVisible)
        ToggleCursorFrame(dc);
    cursorRow = row;
    cursorColumn = column;
    PlaceCursorRect();
    if (cellRectVisible)
        ToggleCursorFrame(dc);
    dc->DestroyClippingRegion();
    dc->EndDrawing();
}

void qzGenericGrid::ClickSelectCell(qzDC* dc, int row, int column)
{
    // The frame stands at the old cursor: remove it there.
    PlaceCursorRect();
    // The cursor changes here while the working rectangle still lies on the old cell. The
    // selection label can so read the new position, and the toggle below still removes the frame
    // from the old one.
    cursorRow = row;
    cursorColumn = column;
    OnChangeSelectionLabel();
    ClipToGrid(dc);
    if (cellRectVisible)
        ToggleCursorFrame(dc);
    PlaceCursorRect();
    // Loads the clicked cell into the edit item. The cursor already names this cell, so a text
    // command sent by the item is stored in the right place.
    if (qzGridEntry* cell = CellAt(row, column))
        if (textItem)
            textItem->SetValue(cell->GetText());
    ClipToGrid(dc);
    dc->DestroyClippingRegion();
    // Called last, when the cursor, the selection label and the edit item already stand for the
    // new cell.
    OnCursorMoved(row, column);
}

// ---- the edit item --------------------------------------------------------------------------

void qzGenericGrid::EditHandler(qzWindow& item, qzCommandEvent& event)
{
    qzWindow* parent = item.GetParent();
    if (!parent || !parent->IsKindOf(QZ_CLASSINFO(qzGenericGrid)))
        return;
    qzGenericGrid* grid = static_cast<qzGenericGrid*>(parent);
    qzGridEntry* cell = grid->CellAt(grid->cursorRow, grid->cursorColumn);
    grid->PlaceCursorRect();
    // Typing while the cursor's cell is scrolled off to the left or top stores nothing, nor does
    // typing without a table.
    if (!cell || !grid->cellRectVisible)
        return;
    // Only a change of the text is stored: the focus commands arrive while the edit item may
    // still show another cell's text.
    if (event.eventType == qzEVENT_TYPE_TEXT_COMMAND && grid->textItem)
        cell->SetText(grid->textItem->GetValue());
    qzDC* dc = grid->GetDC();
    if (dc) {
        dc->BeginDrawing();
        grid->ClipToGrid(dc);
        // Filling the background also wipes out the frame, which lies inside the filled area, so
        // the single toggle afterwards draws it anew instead of removing it.
        grid->PaintCellBackground(dc, grid->cellRect, grid->cursorRow, grid->cursorColumn);
        grid->PaintCellContents(dc, grid->cellRect, grid->cursorRow, grid->cursorColumn);
        grid->ToggleCursorFrame(dc);
        dc->DestroyClippingRegion();
        dc->EndDrawing();
    }
    // Comes after storing and painting, so an override reads the new text from the cell.
    grid->OnCellChange(grid->cursorRow, grid->cursorColumn);
}

void qzGenericGrid::SetEditable(Bool flag)
{
    editable = flag;
    if (textItem) {
        if (flag) {
            // Hiding the edit item gives its strip to the table, and showing it takes the strip
            // back.
            topMargin = editRect.x + editRect.height + 2;
            textItem->Show(TRUE);
            textItem->SetFocus();
        } else {
            topMargin = 0;
            textItem->Show(FALSE);
        }
    }
    UpdateDimensions();
    PlaceCursorRect();
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // The top margin moves the scroll bars, so they are laid out again. This follows the call to
    // Show because OnSize places the edit item only while it is shown.
    OnSize(w, h);
}

void qzGenericGrid::OnActivate(Bool active)
{
    if (!active || !textItem || !editable)
        return;
    // Keyboard input returns to the edit item when the grid is activated, with the text of the
    // cursor's cell loaded again. A grid that is not editable leaves the focus alone.
    textItem->SetFocus();
    if (qzGridEntry* cell = CellAt(cursorRow, cursorColumn))
        textItem->SetValue(cell->GetText());
}

// ---- the mouse ------------------------------------------------------------------------------

Bool qzGenericGrid::HitCell(int x, int y, int* row, int* column)
{
    // Label strips and the empty space past the last column or row are no cells. On a miss, row
    // and column are left unwritten.
    if (x < leftMargin + rowLabelWidth || y < topMargin + columnLabelHeight || x > visibleRight || y > visibleBottom)
        return FALSE;
    int foundRow = -1, foundColumn = -1;
    int top = topMargin + columnLabelHeight;
    for (int r = scrollRow; r < rowCount; r++) {
        int height = rowHeights[size_t(r)];
        // Both ends count, so a point on the line between two cells belongs to the upper or left
        // one: with rows of 20 from 50, y = 70 hits the first row.
        if (y >= top && y <= top + height) {
            foundRow = r;
            break;
        }
        top += height;
    }
    int left = leftMargin + rowLabelWidth;
    for (int c = scrollColumn; c < columnCount; c++) {
        int width = columnWidths[size_t(c)];
        if (x >= left && x <= left + width) {
            foundColumn = c;
            break;
        }
        left += width;
    }
    if (foundRow < 0 || foundColumn < 0)
        return FALSE;
    *row = foundRow;
    *column = foundColumn;
    return TRUE;
}

Bool qzGenericGrid::HitDivider(int x, int y, int* orientation, int* index, int* start)
{
    const int L = leftMargin, T = topMargin, RW = rowLabelWidth, CH = columnLabelHeight;
    // Column dividers are caught in the strip of column labels and row dividers in that of row
    // labels, not between the cells themselves.
    if (L + RW <= x && x <= visibleRight && T <= y && y <= T + CH) {
        int edge = L + RW;
        for (int c = scrollColumn; c < columnCount; c++) {
            int left = edge;
            edge += columnWidths[size_t(c)];
            // The divider is the right edge of column c, and start is its left edge, from which
            // the new width is measured. With labels 40 and a first column of 80, x from 117 to
            // 123 answers column 0 and start 40. Where narrow columns bring two dividers close
            // together, the left one wins.
            if (edge - dividerTolerance <= x && x <= edge + dividerTolerance) {
                *orientation = qzHORIZONTAL;
                *index = c;
                *start = left;
                return TRUE;
            }
        }
        return FALSE;
    }
    if (L <= x && x <= L + RW && T + CH <= y && y <= visibleBottom) {
        int edge = T + CH;
        for (int r = scrollRow; r < rowCount; r++) {
            int top = edge;
            edge += rowHeights[size_t(r)];
            // The same test on the bottom edge of each row, with start at the row's top.
            if (edge - dividerTolerance <= y && y <= edge + dividerTolerance) {
                *orientation = qzVERTICAL;
                *index = r;
                *start = top;
                return TRUE;
            }
        }
    }
    return FALSE;
}

void qzGenericGrid::DrawGuideLine(qzDC* dc, int at)
{
    // Inverts like the cursor frame, so a second call at the same position erases the line. It
    // reads dragMode for the direction, so the mode must not be cleared until the line has been
    // erased.
    dc->SetPen(StockBlackPen);
    dc->SetLogicalFunction(qzINVERT);
    if (dragMode == 1)
        dc->DrawLine((float)at, (float)topMargin, (float)at, (float)visibleBottom);
    else
        dc->DrawLine((float)leftMargin, (float)at, (float)visibleRight, (float)at);
    dc->SetLogicalFunction(qzCOPY);
}

void qzGenericGrid::EndDrag(int x, int y)
{
    // Kept aside because dragMode is cleared before the last use of the mode below.
    const int mode = dragMode;
    qzDC* dc = GetDC();
    if (dc) {
        dc->BeginDrawing();
        // Erases the line where it was last drawn, which need not be where the button came up.
        DrawGuideLine(dc, dragPosition);
        dc->EndDrawing();
    }
    ReleaseMouse();
    const int at = mode == 1 ? x : y;
    // The new size is the distance from the start edge: start 40 and release at 150 give a width
    // of 110. Releasing at or before that edge leaves the size as it was, so a drag cannot make it
    // zero or negative.
    if (dragStart < at) {
        if (mode == 1)
            SetColumnWidth(dragIndex, at - dragStart);
        else
            SetRowHeight(dragIndex, at - dragStart);
        // The size setters do not remeasure. The totals are renewed first because the scroll bars
        // are worked out from them.
        UpdateDimensions();
        AdjustScrollbars();
        Refresh(TRUE);
    }
    SetCursor(StockArrowCursor);
    dragMode = 0;
    if (mode == 1) {
        int w = 0, h = 0;
        GetClientSize(&w, &h);
        OnSize(w, h);
    }
}

void qzGenericGrid::OnEvent(qzMouseEvent* event)
{
    const int x = (int)event->x, y = (int)event->y;
    qzDC* dc = GetDC();
    if (!dc)
        return;
    int row = 0, column = 0;
    if (event->LeftDown()) {
        dc->BeginDrawing();
        if (HitCell(x, y, &row, &column)) {
            // The cursor moves before the click hook runs, so the hook finds the clicked cell
            // current.
            ClickSelectCell(dc, row, column);
            OnCellLeftClick(row, column, x, y, event->ControlDown(), event->ShiftDown());
        }
        dc->EndDrawing();
        return;
    }
    if (event->Dragging() && event->LeftIsDown()) {
        // A drag starts with the first motion that hits a divider while the left button is held,
        // not with the press. HitDivider writes the index and start edge straight into the drag
        // fields, and the later steps use them from there.
        if (dragMode == 0) {
            int orientation = 0;
            if (!HitDivider(x, y, &orientation, &dragIndex, &dragStart))
                return;
            dragMode = orientation == qzHORIZONTAL ? 1 : 2;
            SetCursor(dragMode == 1 ? columnResizeCursor : rowResizeCursor);
            dragPosition = dragMode == 1 ? x : y;
            dc->BeginDrawing();
            DrawGuideLine(dc, dragPosition);
            dc->EndDrawing();
            // Captured so that the motion and the release still arrive when the pointer leaves the
            // grid; EndDrag releases the mouse again.
            CaptureMouse();
            return;
        }
        dc->BeginDrawing();
        // Erase at the old position, move, draw at the new one. Changing dragPosition before the
        // first call would leave the old line on the screen.
        DrawGuideLine(dc, dragPosition);
        dragPosition = dragMode == 1 ? x : y;
        DrawGuideLine(dc, dragPosition);
        dc->EndDrawing();
        SetCursor(dragMode == 1 ? columnResizeCursor : rowResizeCursor);
        return;
    }
    if (event->Moving()) {
        // Plain motion only picks the cursor shape. Local variables receive the hit so that the
        // drag fields stay untouched.
        int orientation = 0, index = 0, start = 0;
        if (HitDivider(x, y, &orientation, &index, &start))
            SetCursor(orientation == qzHORIZONTAL ? columnResizeCursor : rowResizeCursor);
        else
            SetCursor(StockArrowCursor);
        return;
    }
    if (event->LeftUp()) {
        // Releasing the button after an ordinary click has no drag to finish.
        if (dragMode != 0)
            EndDrag(x, y);
        dragMode = 0;
        return;
    }
    // A right click is reported to the hook without moving the cursor.
    if (event->RightDown() && HitCell(x, y, &row, &column))
        OnCellRightClick(row, column, x, y, event->ControlDown(), event->ShiftDown());
}
