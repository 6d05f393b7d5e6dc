/*
 * Builds the grid and keeps its table: a vector of rows of owned cell pointers, beside vectors of
 * labels, widths and heights that must stay the same length as the row and column counts.
 * Single-cell setters and getters go through CellAt, which answers null without a table or outside
 * it, so setters then do nothing and getters answer a default. Most single-cell setters end in
 * RefreshCell, which repaints the cell. Inserting and deleting edit the vectors first, then
 * renumber the labels if asked, remeasure the grid and readjust the scroll bars, in that order.
 * The cursor position and the working rectangle are shared with the painting and mouse code.
 */
#include "addons/grid/qzGenericGrid.h"

#include "controls/qzScrollBar.h"
#include "controls/qzText.h"
#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"

#include <string>

// The class record is what the static handlers test with IsKindOf before they cast a control's
// parent to a grid.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzGenericGrid, qzPanel)

namespace {

// What getters of a missing cell or label answer.
const char* const emptyText = "";

// The font comes from the global list, which hands the same object to whoever asks for the same
// attributes, so callers must not delete it.
qzFont* Swiss12(int weight) { return GlobalFontList->FindOrCreateFont(12, qzSWISS, qzNORMAL, weight); }

// Shared in the same way: cells of one colour hold one brush between them, and none of them owns
// it.
qzBrush* SolidBrush(const qzColour& colour) { return GlobalBrushList->FindOrCreateBrush(&colour, qzSOLID); }

// The column label of index i: one letter repeated once per full run of the alphabet.
std::string ColumnLabel(int i)
{
    // Index 0 gives A and 25 gives Z; 26 gives 26 / 26 + 1 = 2 letters of 'A' + 0, so AA, then 27
    // gives BB and 52 gives AAA. The index must not be negative.
    return std::string(size_t(i / 26 + 1), char('A' + i % 26));
}

}  // namespace

// ---- cells ----------------------------------------------------------------------------------

qzGridEntry::qzGridEntry()
    : font(Swiss12(qzNORMAL)), textColour(0, 0, 0), backgroundColour(255, 255, 255), backgroundBrush(nullptr),
      bitmap(nullptr), alignment(qzGRID_LEFT)
{
    backgroundBrush = SolidBrush(backgroundColour);
}

// Copies the grid's defaults as they are now. Changing a default later reaches this cell only
// because the grid-wide setters also visit the existing cells.
qzGridEntry::qzGridEntry(qzGenericGrid* grid)
    : font(grid->defaultCellFont), textColour(grid->defaultTextColour), backgroundColour(grid->defaultBackgroundColour),
      backgroundBrush(nullptr), bitmap(nullptr), alignment(grid->defaultCellAlignment)
{
    backgroundBrush = SolidBrush(backgroundColour);
}

// Nothing to free: the font, brush and bitmap are borrowed, so a bitmap must outlive the cells
// that show it.
qzGridEntry::~qzGridEntry() {}

void qzGridEntry::SetBackgroundColour(const qzColour& colour)
{
    // Colour and brush must change together, because painting fills with the brush and never looks
    // at the colour.
    backgroundColour = colour;
    backgroundBrush = SolidBrush(colour);
}

// ---- construction ---------------------------------------------------------------------------

void qzGenericGrid::InitFields()
{
    // Null controls mark a grid without a window. The methods that use the edit item or the scroll
    // bars test for null, so these must be set before any of them runs.
    textItem = nullptr;
    hScrollBar = vScrollBar = nullptr;
    cursorRow = cursorColumn = 0;
    cellRectVisible = FALSE;
    hasTable = FALSE;
    editable = TRUE;
    rowCount = columnCount = 0;
    scrollColumn = scrollRow = 0;
    leftMargin = topMargin = 0;
    visibleRight = visibleBottom = 0;
    totalWidth = totalHeight = 0;
    rowLabelWidth = 40;
    columnLabelHeight = 20;
    rowLabelAlignment = columnLabelAlignment = qzGRID_CENTRE;
    defaultCellAlignment = qzGRID_LEFT;
    scrollBarThickness = 16;
    defaultCellFont = nullptr;
    labelBackgroundBrush = nullptr;
    labelTextFont = nullptr;
    dividerPen = nullptr;
    editRect.x = 5;
    editRect.y = 1;
    editRect.width = 300;
    editRect.height = 0;
    dragMode = dragIndex = dragStart = dragPosition = 0;
    batchCount = 0;
    columnResizeCursor = rowResizeCursor = nullptr;
}

qzGenericGrid::qzGenericGrid() { InitFields(); }

qzGenericGrid::qzGenericGrid(qzWindow* parent, int x, int y, int width, int height, long style, const char* name)
    : qzPanel(parent, x, y, width, height, style, name)
{
    // Must come first, since the calls further down already read the margins, label sizes and
    // table flag set here.
    InitFields();
    defaultTextColour = qzColour("BLACK");
    defaultBackgroundColour = qzColour("WHITE");
    defaultCellFont = Swiss12(qzNORMAL);
    labelTextColour = qzColour("BLACK");
    labelTextFont = Swiss12(qzBOLD);
    dividerPen = GlobalPenList->FindOrCreatePen("LIGHT GREY", 1, qzSOLID);
    // The cursors belong to this grid: the graphics lists they would otherwise be kept in do not
    // outlive every grid.
    columnResizeCursor = new qzCursor(qzCURSOR_SIZEWE);
    rowResizeCursor = new qzCursor(qzCURSOR_SIZENS);
    SetLabelBackgroundColour(qzColour("LIGHT GREY"));
    // With no table yet this gives an empty rectangle at the label corner: x = 0 + 40, y = 0 + 20,
    // width and height 0.
    PlaceCellRect(0, 0);

    qzFont* small = GlobalFontList->FindOrCreateFont(10, qzSWISS, qzNORMAL, qzBOLD);
    SetButtonFont(small);
    SetLabelFont(small);
    // The first label only reserves the label's width.
    textItem = new qzText(this, EditHandler, "XXXX", "", 5, 1, 300, -1, 0, "text");
    textItem->Show(TRUE);
    textItem->SetLabel("");
    textItem->SetFocus();
    int w = 0, h = 0;
    // The item was made with height -1, so its real height is known only now. It is kept in
    // editRect, from which later layouts take it instead of measuring again.
    textItem->GetSize(&w, &h);
    editRect.height = h;
    // The strip above the table. UpdateDimensions works out the same sum while the grid is
    // editable, and 0 otherwise; an item 24 high gives 5 + 24 + 2 = 31.
    topMargin = 5 + h + 2;
    hScrollBar = new qzScrollBar(this, ScrollHandler, 0, 0, -1, -1, qzHORIZONTAL, "scrollBar");
    vScrollBar = new qzScrollBar(this, ScrollHandler, 0, 0, -1, -1, qzVERTICAL, "scrollBar");
    // Lays the bars out (hiding them while nothing needs scrolling) and widens the edit item.
    int cw = 0, ch = 0;
    GetClientSize(&cw, &ch);
    OnSize(cw, ch);
}

qzGenericGrid::~qzGenericGrid()
{
    // Frees the cells and labels, which the vectors hold as plain pointers and would not delete
    // themselves.
    ClearGrid();
    delete columnResizeCursor;
    delete rowResizeCursor;
}

// ---- table operations -----------------------------------------------------------------------

qzGridEntry* qzGenericGrid::NewCell() { return new qzGridEntry(this); }

std::vector<qzGridEntry*> qzGenericGrid::NewCells(int count)
{
    // Goes through the virtual NewCell, so a subclass that makes its own kind of cell gets it for
    // labels and inserted cells too. The caller takes ownership.
    std::vector<qzGridEntry*> made;
    made.reserve(size_t(count));
    for (int i = 0; i < count; i++)
        made.push_back(NewCell());
    return made;
}

qzGridEntry* qzGenericGrid::CellAt(int row, int column)
{
    if (!hasTable || !ValidRow(row) || !ValidColumn(column))
        return nullptr;
    // A reference to the table's slot, so that the cell made below is stored in the table and
    // found again by the next call. Even a getter can therefore allocate a cell.
    qzGridEntry*& entry = cells[size_t(row)][size_t(column)];
    if (!entry)
        entry = NewCell();
    return entry;
}

Bool qzGenericGrid::CreateGrid(int rows, int columns, qzString** values, short* widths, short defaultWidth,
                               short defaultHeight)
{
    // Refused before anything is cleared, so bad counts leave the old table intact. Zero rows or
    // columns are allowed.
    if (rows < 0 || columns < 0)
        return FALSE;
    ClearGrid();
    rowCount = rows;
    columnCount = columns;
    columnWidths.assign(size_t(columns), defaultWidth);
    // When given, widths must hold at least as many entries as there are columns, and values a
    // full rows by columns array; neither length can be checked here.
    if (widths)
        for (int c = 0; c < columns; c++)
            columnWidths[size_t(c)] = widths[c];
    rowHeights.assign(size_t(rows), defaultHeight);
    // The slots start null and CellAt fills them on demand, so a large table costs little until
    // its cells are shown or touched. Passing values makes all of them at once.
    cells.assign(size_t(rows), std::vector<qzGridEntry*>(size_t(columns), nullptr));
    hasTable = TRUE;
    if (values)
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < columns; c++) {
                qzGridEntry* cell = NewCell();
                cell->SetText(values[r][c]);
                cells[size_t(r)][size_t(c)] = cell;
            }
    rowLabels = NewCells(rows);
    columnLabels = NewCells(columns);
    cursorRow = cursorColumn = 0;
    PlaceCellRect(0, 0);
    UpdateDimensions();
    // The bars are null in a grid made by the default constructor.
    if (hScrollBar) {
        hScrollBar->SetViewLength(columns);
        hScrollBar->SetObjectLength(columns);
        hScrollBar->SetPageLength(1);
    }
    if (vScrollBar) {
        vScrollBar->SetViewLength(rows);
        vScrollBar->SetObjectLength(rows);
        vScrollBar->SetPageLength(1);
    }
    // The labels must be filled first, because the selection label is put together from the text
    // of the cursor's column and row labels.
    OnChangeLabels();
    OnChangeSelectionLabel();
    return TRUE;
}

void qzGenericGrid::ClearGrid()
{
    // Slots never filled are null, which delete accepts. Clearing the vectors and counts
    // afterwards makes a second call harmless, as when CreateGrid clears and the destructor clears
    // again.
    for (std::vector<qzGridEntry*>& row : cells)
        for (qzGridEntry* cell : row)
            delete cell;
    for (qzGridEntry* label : rowLabels)
        delete label;
    for (qzGridEntry* label : columnLabels)
        delete label;
    cells.clear();
    rowLabels.clear();
    columnLabels.clear();
    columnWidths.clear();
    rowHeights.clear();
    rowCount = columnCount = 0;
    hasTable = FALSE;
}

Bool qzGenericGrid::InsertCols(int position, int count, Bool relabel)
{
    // A position equal to the count is valid and appends. Without a table the count is 0, so only
    // position 0 passes and a new table of one row is made.
    if (position < 0 || count < 0 || position > columnCount)
        return FALSE;
    if (!hasTable)
        return CreateGrid(1, count, nullptr, nullptr, 80, 20);
    for (std::vector<qzGridEntry*>& row : cells) {
        // New cells are made for each row separately, since every slot owns its cell. Unlike those
        // of CreateGrid, inserted cells exist from the start.
        const std::vector<qzGridEntry*> added = NewCells(count);
        row.insert(row.begin() + position, added.begin(), added.end());
    }
    columnWidths.insert(columnWidths.begin() + position, size_t(count), short(80));
    const std::vector<qzGridEntry*> labels = NewCells(count);
    columnLabels.insert(columnLabels.begin() + position, labels.begin(), labels.end());
    columnCount += count;
    if (relabel)
        OnChangeLabels();
    // Totals first: AdjustScrollbars compares them with the client size to decide whether the bars
    // are shown.
    UpdateDimensions();
    AdjustScrollbars();
    return TRUE;
}

Bool qzGenericGrid::InsertRows(int position, int count, Bool relabel)
{
    if (position < 0 || count < 0 || position > rowCount)
        return FALSE;
    if (!hasTable)
        return CreateGrid(count, 1, nullptr, nullptr, 80, 20);
    // The rows are built complete, with one cell per existing column, before they enter the table,
    // which keeps the table rectangular.
    std::vector<std::vector<qzGridEntry*>> added;
    for (int r = 0; r < count; r++)
        added.push_back(NewCells(columnCount));
    cells.insert(cells.begin() + position, added.begin(), added.end());
    rowHeights.insert(rowHeights.begin() + position, size_t(count), short(20));
    const std::vector<qzGridEntry*> labels = NewCells(count);
    rowLabels.insert(rowLabels.begin() + position, labels.begin(), labels.end());
    rowCount += count;
    if (relabel)
        OnChangeLabels();
    UpdateDimensions();
    AdjustScrollbars();
    return TRUE;
}

Bool qzGenericGrid::DeleteCols(int position, int count, Bool relabel)
{
    // The sum is taken in long long so that a huge count cannot overflow int and slip through.
    // With 3 columns, position 1 and count 2 give 3 and pass; count 3 gives 4 and is refused.
    if (!hasTable || position < 0 || count < 0 || (long long)position + count > columnCount)
        return FALSE;
    for (std::vector<qzGridEntry*>& row : cells) {
        // The cells are deleted before the erase, which drops the pointers without freeing what
        // they point to.
        for (int c = position; c < position + count; c++)
            delete row[size_t(c)];
        row.erase(row.begin() + position, row.begin() + position + count);
    }
    for (int c = position; c < position + count; c++)
        delete columnLabels[size_t(c)];
    columnLabels.erase(columnLabels.begin() + position, columnLabels.begin() + position + count);
    columnWidths.erase(columnWidths.begin() + position, columnWidths.begin() + position + count);
    columnCount -= count;
    if (relabel)
        OnChangeLabels();
    UpdateDimensions();
    AdjustScrollbars();
    return TRUE;
}

Bool qzGenericGrid::DeleteRows(int position, int count, Bool relabel)
{
    if (!hasTable || position < 0 || count < 0 || (long long)position + count > rowCount)
        return FALSE;
    // Each row's cells and its label go before the vectors are cut, while the old indices still
    // name them.
    for (int r = position; r < position + count; r++) {
        for (qzGridEntry* cell : cells[size_t(r)])
            delete cell;
        delete rowLabels[size_t(r)];
    }
    cells.erase(cells.begin() + position, cells.begin() + position + count);
    rowLabels.erase(rowLabels.begin() + position, rowLabels.begin() + position + count);
    rowHeights.erase(rowHeights.begin() + position, rowHeights.begin() + position + count);
    rowCount -= count;
    if (relabel)
        OnChangeLabels();
    UpdateDimensions();
    AdjustScrollbars();
    return TRUE;
}

// ---- sizes ----------------------------------------------------------------------------------

void qzGenericGrid::SetColumnWidth(int column, int width)
{
    // Stores the width and no more. The caller must run UpdateDimensions and AdjustScrollbars
    // afterwards, as EndDrag does, or the measured edges stay those of the old width.
    if (ValidColumn(column))
        columnWidths[size_t(column)] = short(width);
}

void qzGenericGrid::SetRowHeight(int row, int height)
{
    if (ValidRow(row))
        rowHeights[size_t(row)] = short(height);
}

int qzGenericGrid::GetColumnWidth(int column) const { return ValidColumn(column) ? columnWidths[size_t(column)] : 0; }

int qzGenericGrid::GetRowHeight(int row) const { return ValidRow(row) ? rowHeights[size_t(row)] : 0; }

void qzGenericGrid::SetLabelSize(int orientation, int size)
{
    if (orientation == qzHORIZONTAL)
        columnLabelHeight = size;
    else
        rowLabelWidth = size;
    // The cursor rectangle is placed from the label sizes and margins, so it follows the
    // remeasuring.
    UpdateDimensions();
    PlaceCursorRect();
}

// ---- labels ---------------------------------------------------------------------------------

qzGridEntry* qzGenericGrid::LabelCellAt(int orientation, int index)
{
    // qzHORIZONTAL means the column labels and any other value the row labels. An index outside
    // the table gives null, which the callers turn into no action or an empty text.
    if (orientation == qzHORIZONTAL)
        return ValidColumn(index) && size_t(index) < columnLabels.size() ? columnLabels[size_t(index)] : nullptr;
    return ValidRow(index) && size_t(index) < rowLabels.size() ? rowLabels[size_t(index)] : nullptr;
}

void qzGenericGrid::SetLabelValue(int orientation, const char* text, int index)
{
    if (qzGridEntry* label = LabelCellAt(orientation, index))
        label->SetText(text ? text : "");
}

const char* qzGenericGrid::GetLabelValue(int orientation, int index)
{
    qzGridEntry* label = LabelCellAt(orientation, index);
    return label ? (const char*)label->GetText() : emptyText;
}

void qzGenericGrid::SetLabelAlignment(int orientation, int alignment)
{
    if (orientation == qzHORIZONTAL)
        columnLabelAlignment = alignment;
    else
        rowLabelAlignment = alignment;
    UpdateDimensions();
    PlaceCursorRect();
}

void qzGenericGrid::SetLabelBackgroundColour(const qzColour& colour)
{
    labelBackgroundColour = colour;
    labelBackgroundBrush = SolidBrush(colour);
}

void qzGenericGrid::OnChangeLabels()
{
    // Rows are numbered from 1 and columns lettered from A. This overwrites labels set by the
    // program, so pass relabel as FALSE when inserting or deleting to keep them.
    for (int r = 0; r < rowCount; r++)
        SetLabelValue(qzVERTICAL, std::to_string(r + 1).c_str(), r);
    for (int c = 0; c < columnCount; c++)
        SetLabelValue(qzHORIZONTAL, ColumnLabel(c).c_str(), c);
}

void qzGenericGrid::OnChangeSelectionLabel()
{
    if (!editable || !textItem)
        return;
    // The column comes first, so row index 2 in column index 1 reads B3. An empty name, or one
    // longer than 8 characters, leaves the previous label standing.
    std::string name = GetLabelValue(qzHORIZONTAL, cursorColumn);
    name += GetLabelValue(qzVERTICAL, cursorRow);
    if (!name.empty() && name.size() <= 8)
        textItem->SetLabel(name.c_str());
}

// ---- cells ----------------------------------------------------------------------------------

void qzGenericGrid::SetCellValue(const char* text, int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    if (!cell)
        return;
    cell->SetText(text ? text : "");
    // TRUE lets the edit item take the new text when this is the cursor's cell.
    RefreshCell(row, column, TRUE);
}

const char* qzGenericGrid::GetCellValue(int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    return cell ? (const char*)cell->GetText() : emptyText;
}

void qzGenericGrid::SetCellAlignment(int alignment, int row, int column)
{
    if (qzGridEntry* cell = CellAt(row, column))
        cell->SetAlignment(alignment);
}

void qzGenericGrid::SetCellAlignment(int alignment)
{
    defaultCellAlignment = alignment;
    // Visiting the cells through CellAt makes those still missing, so a grid-wide setter fills the
    // whole table. The default is set first so that new cells start with it. No repaint is
    // requested here.
    ForEveryCell([&](qzGridEntry* cell) { cell->SetAlignment(alignment); });
}

int qzGenericGrid::GetCellAlignment(int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    return cell ? cell->GetAlignment() : defaultCellAlignment;
}

void qzGenericGrid::SetCellTextColour(const qzColour& colour, int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    if (!cell)
        return;
    cell->SetTextColour(colour);
    RefreshCell(row, column);
}

void qzGenericGrid::SetCellTextColour(const qzColour& colour)
{
    defaultTextColour = colour;
    ForEveryCell([&](qzGridEntry* cell) { cell->SetTextColour(colour); });
}

qzColour& qzGenericGrid::GetCellTextColour(int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    // Outside the table the caller gets a reference to the grid's default itself, so writing
    // through it changes the default for later cells.
    return cell ? cell->GetTextColour() : defaultTextColour;
}

void qzGenericGrid::SetCellBackgroundColour(const qzColour& colour, int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    if (!cell)
        return;
    cell->SetBackgroundColour(colour);
    RefreshCell(row, column);
}

void qzGenericGrid::SetCellBackgroundColour(const qzColour& colour)
{
    defaultBackgroundColour = colour;
    ForEveryCell([&](qzGridEntry* cell) { cell->SetBackgroundColour(colour); });
}

qzColour& qzGenericGrid::GetCellBackgroundColour(int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    // Writing through this reference leaves the cell's brush as it was, and the brush is what gets
    // painted; change the colour with SetCellBackgroundColour instead.
    return cell ? cell->GetBackgroundColour() : defaultBackgroundColour;
}

void qzGenericGrid::SetCellTextFont(qzFont* font, int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    if (!cell)
        return;
    cell->SetFont(font);
    RefreshCell(row, column);
}

void qzGenericGrid::SetCellTextFont(qzFont* font)
{
    defaultCellFont = font;
    ForEveryCell([&](qzGridEntry* cell) { cell->SetFont(font); });
}

qzFont* qzGenericGrid::GetCellTextFont(int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    return cell ? cell->GetFont() : defaultCellFont;
}

void qzGenericGrid::SetCellBitmap(qzBitmap* bitmap, int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    if (!cell)
        return;
    // The cell keeps the bare pointer. While it is set, the bitmap is drawn in place of the cell's
    // text; null brings the text back.
    cell->SetBitmap(bitmap);
    RefreshCell(row, column);
}

qzBitmap* qzGenericGrid::GetCellBitmap(int row, int column)
{
    qzGridEntry* cell = CellAt(row, column);
    return cell ? cell->GetBitmap() : nullptr;
}
