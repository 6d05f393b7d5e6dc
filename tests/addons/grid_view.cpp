// The grid on screen: its pixels after a paint, the cursor frame, batching, the scroll bars and
// scrolling, and mouse and key input posted to the real window: clicks, divider drags, and
// typing into the edit item.
#include "addons/grid/qzGenericGrid.h"
#include "controls/qzScrollBar.h"
#include "foundation/qzEvent.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "grid_fixture.h"

using gridtest::Pump;
using gridtest::Running;

namespace {

// UpdateWindow has the paint handled before it returns, and Pump then deals with whatever was
// posted meanwhile.
void Repaint(HWND window)
{
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    Pump();
}

// The coordinates are relative to the client area, as in the mouse messages.
COLORREF PixelAt(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// How many pixels of the colour lie inside the rectangle (and how many outside it, within the
// given extent).
int CountIn(HWND window, const qzRectangle& r, COLORREF colour, int width, int height, int* outside)
{
    HDC dc = GetDC(window);
    int in = 0, out = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if (GetPixel(dc, x, y) == colour) {
                // Both edges count as inside, so a rectangle of width w covers w + 1 columns of
                // pixels.
                if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height)
                    in++;
                else
                    out++;
            }
    ReleaseDC(window, dc);
    *outside = out;
    return in;
}

// PlaceCellRect sets the grid's one current rectangle. Returning a copy lets a test hold the
// rectangles of several cells at once.
qzRectangle CellRect(qzGenericGrid& g, int row, int column)
{
    g.PlaceCellRect(row, column);
    return g.GetCellRect();
}

// The message goes through the queue like real input and has been handled when this returns.
void Post(HWND window, UINT message, WPARAM keys, int x, int y)
{
    PostMessageA(window, message, keys, MAKELPARAM(x, y));
    Pump();
}

// Motion reaches a window only with the pointer over it (or while it has the mouse captured).
void Move(qzWindow& window, WPARAM keys, int x, int y)
{
    POINT p = {x, y};
    // SetCursorPos takes screen coordinates, while the message below carries client ones. The real
    // pointer moves, so these tests need a desktop.
    ClientToScreen(window.GetHWND(), &p);
    SetCursorPos(p.x, p.y);
    Post(window.GetHWND(), WM_MOUSEMOVE, keys, x, y);
}

}  // namespace

// Cells are read back from the screen. After SetGridCursor there is no repaint, so the frame has
// to be drawn and removed by the call itself.
TEST_CASE("a cell's text is drawn in its colour inside its rectangle, and the cursor frame inverts")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 4));
    g.SetCellTextColour(*StockRedColour, 1, 2);
    g.SetCellValue("WWWW", 1, 2);
    g.SetCellBackgroundColour(qzColour(0, 0, 255), 0, 0);
    Repaint(r.Handle());
    int outside = 0;
    // How many pixels are pure red depends on the font, so a lower bound is enough. None may lie
    // outside the cell.
    CHECK(CountIn(r.Handle(), CellRect(g, 1, 2), RGB(255, 0, 0), 400, 300, &outside) > 10);
    CHECK(outside == 0);

    // The frame of the cursor at (0, 0) is the inverse of the blue background.
    const qzRectangle first = CellRect(g, 0, 0);
    // One pixel below the top edge lies on the frame, five pixels below it inside: blue (0, 0,
    // 255) inverts to yellow (255, 255, 0).
    CHECK(PixelAt(r.Handle(), first.x + 10, first.y + 1) == RGB(255, 255, 0));
    CHECK(PixelAt(r.Handle(), first.x + 10, first.y + 5) == RGB(0, 0, 255));
    // Moving the cursor takes the frame along.
    g.SetGridCursor(1, 1);
    CHECK(PixelAt(r.Handle(), first.x + 10, first.y + 1) == RGB(0, 0, 255));
    const qzRectangle next = CellRect(g, 1, 1);
    // This cell has the white background, so its frame is black.
    CHECK(PixelAt(r.Handle(), next.x + 10, next.y + 1) == RGB(0, 0, 0));
    // Another cell's change does not leave a stray frame where it was drawn.
    g.SetCellValue("x", 2, 3);
    g.SetGridCursor(0, 0);
    // The frame was at (1, 1) when another cell was redrawn. Both places must be white once it has
    // moved on.
    CHECK(PixelAt(r.Handle(), next.x + 10, next.y + 1) == RGB(255, 255, 255));
    const qzRectangle last = CellRect(g, 2, 3);
    CHECK(PixelAt(r.Handle(), last.x + 10, last.y + 1) == RGB(255, 255, 255));
}

TEST_CASE("a cell's bitmap is drawn in place of its text, placed by the cell's alignment")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(2, 2));
    // The grid keeps a pointer to this bitmap and not a copy, as the check after SetCellBitmap
    // shows.
    qzBitmap picture(10, 8, -1);
    {
        qzMemoryDC paint;
        paint.SelectObject(&picture);
        paint.SetPen(StockRedPen);
        paint.SetBrush(StockRedBrush);
        paint.DrawRectangle(0, 0, 10, 8);
        // A bitmap can be selected into one device context at a time, so it is released before the
        // grid draws it.
        paint.SelectObject(nullptr);
    }
    // The text gets a colour found nowhere else in the cell, so counting blue pixels shows whether
    // it was drawn.
    g.SetCellTextColour(qzColour(0, 0, 255), 1, 1);
    g.SetCellValue("WWWW", 1, 1);
    g.SetCellAlignment(qzGRID_RIGHT, 1, 1);
    g.SetCellBitmap(&picture, 1, 1);
    CHECK(g.GetCellBitmap(1, 1) == &picture);
    Repaint(r.Handle());
    const qzRectangle rect = CellRect(g, 1, 1);
    // Right-aligned in the cell's inner box (3 in from the left, 2 from the top, 5 and 4 smaller).
    const int left = rect.x + 3 + (rect.width - 5) - 10 - 1, top = rect.y + 2 + (rect.height - 4 - 8) / 2;
    // In a cell 80 wide and 20 high the bitmap starts 3 + 75 - 10 - 1 = 67 from the left and 2 +
    // (20 - 4 - 8) / 2 = 6 from the top. The first two points lie near opposite corners of it, the
    // third two pixels to its left.
    CHECK(PixelAt(r.Handle(), left + 1, top + 1) == RGB(255, 0, 0));
    CHECK(PixelAt(r.Handle(), left + 8, top + 6) == RGB(255, 0, 0));
    CHECK(PixelAt(r.Handle(), left - 2, top + 4) == RGB(255, 255, 255));
    int outside = 0;
    CHECK(CountIn(r.Handle(), rect, RGB(0, 0, 255), 400, 300, &outside) == 0);  // no text
    // `picture` is destroyed before the grid, being declared later, so the grid must let go of it
    // first.
    g.SetCellBitmap(nullptr, 1, 1);
}

TEST_CASE("inside a batch a changed cell is drawn only by the next paint")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 3));
    // Puts the unchanged grid on screen, so red pixels found later can come only from the change
    // below.
    Repaint(r.Handle());
    g.BeginBatch();
    g.SetCellTextColour(*StockRedColour, 2, 2);
    g.SetCellValue("WWWW", 2, 2);
    // The value is stored at once; it is the drawing that waits.
    CHECK(std::string(g.GetCellValue(2, 2)) == "WWWW");
    int outside = 0;
    const qzRectangle rect = CellRect(g, 2, 2);
    CHECK(CountIn(r.Handle(), rect, RGB(255, 0, 0), 400, 300, &outside) == 0);
    g.EndBatch();
    Repaint(r.Handle());
    CHECK(CountIn(r.Handle(), rect, RGB(255, 0, 0), 400, 300, &outside) > 10);
}

TEST_CASE("the horizontal bar shows once the columns pass the client width, and scrolls by columns")
{
    Running r(200, 300);
    qzGenericGrid& g = *r.grid;
    int w = 0, h = 0;
    g.GetClientSize(&w, &h);
    // The sums below hold for a client width of exactly 200.
    REQUIRE(w == 200);
    REQUIRE(g.CreateGrid(2, 4, nullptr, nullptr, 40, 20));
    g.AdjustScrollbars();
    // 40 for the row labels and 4 * 40 for the columns. That equals the client width without
    // passing it, so no bar shows.
    CHECK(g.GetTotalWidth() == 200);
    CHECK(!g.GetHorizontalScrollBar()->IsShown());
    CHECK(!g.GetVerticalScrollBar()->IsShown());

    REQUIRE(g.AppendCols(6));
    // Appended columns come with the default width, so they are narrowed to match the first four.
    for (int c = 4; c < 10; c++)
        g.SetColumnWidth(c, 40);
    g.AdjustScrollbars();
    CHECK(g.GetHorizontalScrollBar()->IsShown());
    // The columns end at 80, 120, 160 and 200, so three of them fit within 184.
    CHECK(g.GetHorizontalScrollBar()->GetViewLength() == 1 + 3);  // columns ending within 184

    // The bar's command scrolls: column 3 comes first, right of the row labels.
    qzCommandEvent event(qzEVENT_TYPE_SCROLLBAR_COMMAND);
    event.commandInt = 3;
    // Called directly with the position in the event, which saves finding the bar's thumb on
    // screen.
    qzGenericGrid::ScrollHandler(*g.GetHorizontalScrollBar(), event);
    CHECK(g.GetScrollPosX() == 3);
    g.SetCellBackgroundColour(qzColour(0, 0, 255), 1, 3);
    // An empty label leaves no black text in the first visible column label, which tells it apart
    // from the next one.
    g.SetLabelValue(qzHORIZONTAL, "", 3);
    Repaint(r.Handle());
    const qzRectangle rect = CellRect(g, 1, 3);
    CHECK(rect.x == 40);
    CHECK(PixelAt(r.Handle(), 45, rect.y + 5) == RGB(0, 0, 255));
    int row = -1, column = -1;
    // The same point is mapped back to a cell, so hit testing must take the scrolling into account
    // as well.
    REQUIRE(g.HitCell(45, rect.y + 5, &row, &column));
    CHECK(column == 3);
    // The labels follow: the emptied label of column 3 is drawn first, the next one beside it.
    int blackInFirst = 0, blackInSecond = 0;
    // Stays a few pixels inside the label so that its border lines are not counted as text. The
    // second label lies 40 further right.
    for (int x = 42; x < 78; x++)
        for (int y = g.GetTopMargin() + 3; y < g.GetTopMargin() + 18; y++) {
            blackInFirst += PixelAt(r.Handle(), x, y) == RGB(0, 0, 0);
            blackInSecond += PixelAt(r.Handle(), x + 40, y) == RGB(0, 0, 0);
        }
    CHECK(blackInFirst == 0);
    CHECK(blackInSecond > 0);
    // Hidden again, the bar puts the view back at the first column.
    REQUIRE(g.DeleteCols(4, 6));
    CHECK(!g.GetHorizontalScrollBar()->IsShown());
    CHECK(g.GetScrollPosX() == 0);
}

TEST_CASE("clicks select cells in order of their hooks; a right click leaves the cursor")
{
    Running r;
    gridtest::RecordingGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 4));
    g.SetCellValue("hi", 1, 2);
    Repaint(r.Handle());
    // The top left corner of the first cell lies below the edit area and the column labels and to
    // the right of the row labels.
    const int top = g.GetTopMargin() + g.GetLabelSize(qzHORIZONTAL);
    const int left = g.GetLabelSize(qzVERTICAL);

    // The boundary between rows 0 and 1 belongs to row 0.
    Post(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, left + 10, top + 20);
    Post(r.Handle(), WM_LBUTTONUP, 0, left + 10, top + 20);
    CHECK(g.GetCursorRow() == 0);
    // Rows are 20 high, so an offset of 20 still belongs to row 0 and 21 is the first of row 1.
    Post(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, left + 10, top + 21);
    Post(r.Handle(), WM_LBUTTONUP, 0, left + 10, top + 21);
    CHECK(g.GetCursorRow() == 1);

    // Drops what the clicks above recorded, so the indices below start at this click.
    g.events.clear();
    const qzRectangle cell = CellRect(g, 1, 2);
    Post(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL | MK_SHIFT, cell.x + 10, cell.y + 5);
    Post(r.Handle(), WM_LBUTTONUP, 0, cell.x + 10, cell.y + 5);
    // Guards the indexing below.
    REQUIRE(g.events.size() >= 3);
    CHECK(g.events[0] == "label");
    CHECK(g.events[1] == "change 1 2");
    CHECK(g.events[2] == "left 1 2 8 4");
    CHECK(g.GetCursorRow() == 1);
    CHECK(g.GetCursorColumn() == 2);
    CHECK(std::string(g.GetTextItem()->GetValue()) == "hi");
    CHECK(std::string(g.GetTextItem()->GetLabel()) == "C2");

    g.events.clear();
    const qzRectangle other = CellRect(g, 0, 0);
    Post(r.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, other.x + 10, other.y + 5);
    // Comparing the whole list also shows that no label or change hook ran.
    CHECK(g.events == std::vector<std::string>{"right 0 0"});
    CHECK(g.GetCursorRow() == 1);
    CHECK(g.GetCursorColumn() == 2);

    // Outside the cells nothing is selected.
    g.events.clear();
    // x 5 lies within the row labels, beside the cells.
    Post(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 5, top + 5);
    Post(r.Handle(), WM_LBUTTONUP, 0, 5, top + 5);
    CHECK(g.events.empty());
}

// The messages follow a real drag: the pointer comes to the divider, presses, moves with the
// button down and releases.
TEST_CASE("dragging a column divider resizes the column; left of its left edge it stays")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 4));
    Repaint(r.Handle());
    const int labelY = g.GetTopMargin() + 10;
    const int left = g.GetLabelSize(qzVERTICAL);
    const int divider = left + g.GetColumnWidth(0);

    Move(g, 0, divider + 1, labelY);  // the pointer enters
    Move(g, 0, divider + 1, labelY);
    Post(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, divider + 1, labelY);
    Move(g, MK_LBUTTON, divider + 2, labelY);
    Move(g, MK_LBUTTON, divider + 20, labelY);
    Post(r.Handle(), WM_LBUTTONUP, 0, divider + 30, labelY);
    // The last move was at + 20 and the release at + 30, so it is the release that sets the width:
    // 80 + 30 = 110.
    CHECK(g.GetColumnWidth(0) == divider + 30 - left);
    CHECK(g.GetColumnWidth(1) == 80);

    // The divider has moved with the column, so the second drag starts from its new place.
    const int moved = left + g.GetColumnWidth(0);
    Move(g, 0, moved - 2, labelY);
    Post(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, moved - 2, labelY);
    Move(g, MK_LBUTTON, moved - 3, labelY);
    // Released 5 left of where the column begins, which would make the width negative. The column
    // keeps its 110.
    Post(r.Handle(), WM_LBUTTONUP, 0, left - 5, labelY);
    CHECK(g.GetColumnWidth(0) == moved - left);

    // Row dividers in the row label column resize rows.
    const int rowEdge = g.GetTopMargin() + g.GetLabelSize(qzHORIZONTAL) + g.GetRowHeight(0);
    // x 10 lies in the row label column, on the lower edge of row 0.
    Move(g, 0, 10, rowEdge);
    Post(r.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 10, rowEdge);
    Move(g, MK_LBUTTON, 10, rowEdge + 1);
    Post(r.Handle(), WM_LBUTTONUP, 0, 10, rowEdge + 15);
    CHECK(g.GetRowHeight(0) == 20 + 15);
}

TEST_CASE("typing stores into the current cell; focus changes do not copy the shown text")
{
    Running r;
    gridtest::RecordingGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 3));
    Repaint(r.Handle());
    g.SetCellValue("a", 0, 0);
    g.SetCellValue("b", 1, 1);
    // The cursor is at (0, 0), so the edit item shows that cell and the value stored at (1, 1)
    // does not replace it.
    CHECK(std::string(g.GetTextItem()->GetValue()) == "a");
    // The cursor moves without the edit item, which still shows "a".
    g.SetGridCursor(1, 1);
    CHECK(std::string(g.GetTextItem()->GetValue()) == "a");
    // Takes the focus away from the edit item and gives it back. If that stored the shown text,
    // "a" would overwrite the "b" of the current cell.
    SetFocus(r.app.frame->GetHWND());
    Pump();
    g.GetTextItem()->SetFocus();
    Pump();
    CHECK(std::string(g.GetCellValue(1, 1)) == "b");
    CHECK(std::string(g.GetCellValue(0, 0)) == "a");
    // Activation loads the current cell into the edit item, not the other way round.
    g.OnActivate(TRUE);
    CHECK(std::string(g.GetTextItem()->GetValue()) == "b");
    CHECK(std::string(g.GetCellValue(1, 1)) == "b");

    // Typed characters reach the cell at once.
    g.events.clear();
    HWND edit = g.GetTextItem()->GetHWND();
    // Sent straight to the control's own window, so it does not depend on which window has the
    // focus.
    SendMessageA(edit, WM_CHAR, 'c', 0);
    Pump();
    // Where the character lands depends on the caret, so the cell is compared with the shown text
    // and searched for the character instead of expecting a fixed string.
    CHECK(std::string(g.GetCellValue(1, 1)) == std::string(g.GetTextItem()->GetValue()));
    CHECK(std::string(g.GetCellValue(1, 1)).find('c') != std::string::npos);
    REQUIRE(!g.events.empty());
    // The last event must name the cursor's cell and not the one whose text was shown first.
    CHECK(g.events.back() == "change 1 1");
}

TEST_CASE("without the edit item the labels move to the top")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(2, 2));
    // Remembered so that the check at the end can show that turning editing on again restores the
    // same margin.
    const int top = g.GetTopMargin();
    CHECK(top > 0);
    g.SetEditable(FALSE);
    CHECK(g.GetTopMargin() == 0);
    CHECK(!g.GetTextItem()->IsShown());
    // With no margin left, the first row starts directly below the column labels.
    CHECK(CellRect(g, 0, 0).y == g.GetLabelSize(qzHORIZONTAL));
    g.SetEditable(TRUE);
    CHECK(g.GetTopMargin() == top);
    CHECK(g.GetTextItem()->IsShown());
}
