// The grid: a panel showing a table of text cells under a strip of column labels and beside a
// column of row labels, with an edit item above the table in which the current cell is edited
// and two scroll bars of its own that scroll by whole columns and rows. Cells come into being
// when first needed; subclasses follow clicks, label changes and cell changes through the hooks.
#ifndef MORVA_ADDONS_GRID_QZGENERICGRID_H
#define MORVA_ADDONS_GRID_QZGENERICGRID_H

#include "foundation/qzRectangle.h"
#include "foundation/qzString.h"
#include "graphics/qzColour.h"
#include "windows/qzPanel.h"

#include <vector>

class qzBitmap;
class qzBrush;
class qzCursor;
class qzFont;
class qzPen;
class qzScrollBar;
class qzText;
class qzGenericGrid;

// Cell alignments (drawing centres 512, right-aligns 2048 and left-aligns every other value).
#define qzGRID_LEFT 1024
#define qzGRID_RIGHT 2048
#define qzGRID_CENTRE 512

// One cell (and one label: of a label only the text is used).
class qzGridEntry : public qzObject
{
public:
    // Black on white, the 12-point Swiss font, left-aligned.
    qzGridEntry();
    // The grid's default text colour, background, font and alignment.
    explicit qzGridEntry(qzGenericGrid* grid);
    ~qzGridEntry() override;

    virtual qzString& GetText() { return text; }
    virtual void SetText(const qzString& newText) { text = newText; }

    qzFont* GetFont() const { return font; }
    void SetFont(qzFont* newFont) { font = newFont; }
    qzColour& GetTextColour() { return textColour; }
    void SetTextColour(const qzColour& colour) { textColour = colour; }
    qzColour& GetBackgroundColour() { return backgroundColour; }
    // Also takes the solid brush of the colour.
    void SetBackgroundColour(const qzColour& colour);
    qzBrush* GetBackgroundBrush() const { return backgroundBrush; }
    qzBitmap* GetBitmap() const { return bitmap; }
    void SetBitmap(qzBitmap* newBitmap) { bitmap = newBitmap; }
    int GetAlignment() const { return alignment; }
    void SetAlignment(int newAlignment) { alignment = newAlignment; }

    qzString text;
    qzFont* font;  // not owned
    qzColour textColour;
    qzColour backgroundColour;
    qzBrush* backgroundBrush;  // from the brush list
    qzBitmap* bitmap;          // not owned
    int alignment;
};

class qzGenericGrid : public qzPanel
{
    QZ_DECLARE_DYNAMIC_CLASS(qzGenericGrid)
public:
    // No window and no table (the class record's factory).
    qzGenericGrid();
    qzGenericGrid(qzWindow* parent, int x, int y, int width, int height, long style = 0,
                  const char* name = "grid");
    ~qzGenericGrid() override;

    // Window slots.
    void OnPaint() override;
    void OnSize(int width, int height) override;
    void OnEvent(qzMouseEvent* event) override;
    void OnActivate(Bool active) override;

    // The cell at (row, column), made when its entry is still empty; null outside the table.
    virtual qzGridEntry* CellAt(int row, int column);
    virtual void ClickSelectCell(qzDC* dc, int row, int column);
    virtual void OnCursorMoved(int, int) {}
    virtual qzGridEntry* NewCell();
    virtual void OnChangeLabels();
    virtual void OnChangeSelectionLabel();
    virtual void OnCellChange(int, int) {}
    virtual void OnCellLeftClick(int, int, int, int, Bool, Bool) {}
    virtual void OnCellRightClick(int, int, int, int, Bool, Bool) {}
    virtual Bool HitCell(int x, int y, int* row, int* column);
    // Orientation 1 for a column divider, 2 for a row divider; start is the left or top edge.
    virtual Bool HitDivider(int x, int y, int* orientation, int* index, int* start);
    virtual void PaintLabelStrips(qzDC* dc);
    virtual void PaintCellArea(qzDC* dc);
    virtual void PaintRules(qzDC* dc);
    virtual void PaintColumnLabels(qzDC* dc);
    virtual void PaintColumnLabel(qzDC* dc, const qzRectangle& box, int column);
    virtual void PaintRowLabels(qzDC* dc);
    virtual void PaintRowLabel(qzDC* dc, const qzRectangle& box, int row);
    virtual void PaintCells(qzDC* dc);
    virtual void PaintCellContents(qzDC* dc, const qzRectangle& rect, int row, int column);
    virtual void PaintCellBackground(qzDC* dc, const qzRectangle& rect, int row, int column);
    virtual void PaintTextInBox(qzDC* dc, const char* text, const qzRectangle& box, int alignment);
    virtual void PaintBitmapInBox(qzDC* dc, qzBitmap* bitmap, const qzRectangle& box, int alignment);

    // Table operations: 1 done, 0 refused.
    Bool CreateGrid(int rows, int columns, qzString** values = nullptr, short* widths = nullptr,
                    short defaultWidth = 80, short defaultHeight = 20);
    void ClearGrid();
    Bool InsertCols(int position = 0, int count = 1, Bool relabel = TRUE);
    Bool InsertRows(int position = 0, int count = 1, Bool relabel = TRUE);
    Bool AppendCols(int count = 1, Bool relabel = TRUE) { return InsertCols(columnCount, count, relabel); }
    Bool AppendRows(int count = 1, Bool relabel = TRUE) { return InsertRows(rowCount, count, relabel); }
    Bool DeleteCols(int position = 0, int count = 1, Bool relabel = TRUE);
    Bool DeleteRows(int position = 0, int count = 1, Bool relabel = TRUE);

    // Sizes.
    void SetColumnWidth(int column, int width);
    void SetRowHeight(int row, int height);
    int GetColumnWidth(int column) const;
    int GetRowHeight(int row) const;
    void SetLabelSize(int orientation, int size);
    int GetLabelSize(int orientation) const { return orientation == qzHORIZONTAL ? columnLabelHeight : rowLabelWidth; }
    void UpdateDimensions();
    void AdjustScrollbars();
    void PlaceCellRect(int row, int column, int clientWidth = -1, int clientHeight = -1);
    void ClipToGrid(qzDC* dc);
    void ToggleCursorFrame(qzDC* dc);

    // Labels.
    qzGridEntry* LabelCellAt(int orientation, int index);
    void SetLabelValue(int orientation, const char* text, int index);
    const char* GetLabelValue(int orientation, int index);
    void SetLabelAlignment(int orientation, int alignment);
    int GetLabelAlignment(int orientation) const
    {
        return orientation == qzHORIZONTAL ? columnLabelAlignment : rowLabelAlignment;
    }
    void SetLabelTextColour(const qzColour& colour) { labelTextColour = colour; }
    qzColour& GetLabelTextColour() { return labelTextColour; }
    void SetLabelBackgroundColour(const qzColour& colour);
    qzColour& GetLabelBackgroundColour() { return labelBackgroundColour; }
    void SetLabelTextFont(qzFont* font) { labelTextFont = font; }
    qzFont* GetLabelTextFont() const { return labelTextFont; }

    // Cells.
    void SetCellValue(const char* text, int row, int column);
    const char* GetCellValue(int row, int column);
    void SetCellAlignment(int alignment, int row, int column);
    void SetCellAlignment(int alignment);
    int GetCellAlignment(int row, int column);
    int GetCellAlignment() const { return defaultCellAlignment; }
    void SetCellTextColour(const qzColour& colour, int row, int column);
    void SetCellTextColour(const qzColour& colour);
    qzColour& GetCellTextColour(int row, int column);
    qzColour& GetCellTextColour() { return defaultTextColour; }
    void SetCellBackgroundColour(const qzColour& colour, int row, int column);
    void SetCellBackgroundColour(const qzColour& colour);
    qzColour& GetCellBackgroundColour(int row, int column);
    qzColour& GetCellBackgroundColour() { return defaultBackgroundColour; }
    void SetCellTextFont(qzFont* font, int row, int column);
    void SetCellTextFont(qzFont* font);
    qzFont* GetCellTextFont(int row, int column);
    qzFont* GetCellTextFont() const { return defaultCellFont; }
    void SetCellBitmap(qzBitmap* bitmap, int row, int column);
    qzBitmap* GetCellBitmap(int row, int column);
    void RefreshCell(int row, int column, Bool setText = FALSE);

    // Cursor, state and batching.
    void SetGridCursor(int row, int column);
    int GetCursorRow() const { return cursorRow; }
    int GetCursorColumn() const { return cursorColumn; }
    int GetRows() const { return rowCount; }
    int GetCols() const { return columnCount; }
    int GetScrollPosX() const { return scrollColumn; }
    int GetScrollPosY() const { return scrollRow; }
    void SetScrollPosX(int column) { scrollColumn = column; }
    void SetScrollPosY(int row) { scrollRow = row; }
    void SetEditable(Bool flag);
    Bool GetEditable() const { return editable; }
    qzText* GetTextItem() const { return textItem; }
    qzScrollBar* GetHorizontalScrollBar() const { return hScrollBar; }
    qzScrollBar* GetVerticalScrollBar() const { return vScrollBar; }
    void SetDividerPen(qzPen* pen) { dividerPen = pen; }
    qzPen* GetDividerPen() const { return dividerPen; }
    void BeginBatch() { batchCount++; }
    void EndBatch() { batchCount--; }
    int GetBatchCount() const { return batchCount; }
    const qzRectangle& GetCellRect() const { return cellRect; }
    Bool IsCellRectVisible() const { return cellRectVisible; }
    int GetTopMargin() const { return topMargin; }
    int GetVisibleRight() const { return visibleRight; }
    int GetVisibleBottom() const { return visibleBottom; }
    int GetTotalWidth() const { return totalWidth; }
    int GetTotalHeight() const { return totalHeight; }

    // The edit item's and the scroll bars' callbacks.
    static void EditHandler(qzWindow& item, qzCommandEvent& event);
    static void ScrollHandler(qzWindow& item, qzCommandEvent& event);

    qzText* textItem;
    qzScrollBar* hScrollBar;
    qzScrollBar* vScrollBar;
    int cursorRow, cursorColumn;
    qzRectangle cellRect;
    Bool cellRectVisible;
    // The table: one array of entries per row, each with one entry per column; an entry stays
    // null until its cell is first needed.
    Bool hasTable;
    std::vector<std::vector<qzGridEntry*>> cells;
    std::vector<qzGridEntry*> rowLabels;
    std::vector<qzGridEntry*> columnLabels;
    Bool editable;
    int rowCount, columnCount;
    int scrollColumn, scrollRow;
    int leftMargin, topMargin;
    int visibleRight, visibleBottom;
    int totalWidth, totalHeight;
    int rowLabelWidth, columnLabelHeight;
    int rowLabelAlignment, columnLabelAlignment;
    int defaultCellAlignment;
    std::vector<short> columnWidths;
    std::vector<short> rowHeights;
    int scrollBarThickness;
    qzColour defaultTextColour;
    qzColour defaultBackgroundColour;
    qzFont* defaultCellFont;
    qzColour labelTextColour;
    qzColour labelBackgroundColour;
    qzBrush* labelBackgroundBrush;
    qzFont* labelTextFont;
    qzPen* dividerPen;
    qzRectangle editRect;
    int dragMode;
    int dragIndex, dragStart, dragPosition;
    int batchCount;
    qzCursor* columnResizeCursor;
    qzCursor* rowResizeCursor;

private:
    void InitFields();
    // Calls f with every cell of the table, making the cells not made yet.
    template <class F>
    void ForEveryCell(F f)
    {
        for (int r = 0; r < rowCount; r++)
            for (int c = 0; c < columnCount; c++)
                f(CellAt(r, c));
    }
    // Count new cells made for this grid.
    std::vector<qzGridEntry*> NewCells(int count);
    // Whether the index names a row (a column) of the table; negative ones never do.
    Bool ValidRow(int row) const { return row >= 0 && row < rowCount; }
    Bool ValidColumn(int column) const { return column >= 0 && column < columnCount; }
    // The resize guide line of the current drag at that position, drawn by inversion.
    void DrawGuideLine(qzDC* dc, int at);
    void EndDrag(int x, int y);
    // Puts the working rectangle back on the cursor, where the frame stands.
    void PlaceCursorRect() { PlaceCellRect(cursorRow, cursorColumn); }
};

#endif
