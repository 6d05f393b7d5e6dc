// The grid's table: creation, insertion and deletion of rows and columns, default labels, cell
// properties and their defaults, refusal of indices outside the table, and cell ownership.
#include "addons/grid/qzGenericGrid.h"
#include "graphics/qzStockObjects.h"
#include "grid_fixture.h"

using gridtest::LiveCells;
using gridtest::Running;

namespace {

// Gathers the whole row of labels so that one comparison checks both their number and their texts.
std::vector<std::string> ColumnLabels(qzGenericGrid& g)
{
    std::vector<std::string> labels;
    for (int c = 0; c < g.GetCols(); c++)
        labels.push_back(g.GetLabelValue(qzHORIZONTAL, c));
    return labels;
}

}  // namespace

TEST_CASE("a new grid has no table and makes no cell when read")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    CHECK(g.GetRows() == 0);
    CHECK(g.GetCols() == 0);
    CHECK(std::string(g.GetCellValue(0, 0)).empty());
    CHECK(g.GetCellAlignment(0, 0) == qzGRID_LEFT);
    // The reads above lie outside the empty table and must answer with defaults without making a
    // cell.
    CHECK(LiveCells() == 0);
    CHECK(g.GetEditable());
    CHECK(g.GetTextItem() != nullptr);
    CHECK(g.GetTopMargin() > 5);
    CHECK(!g.DeleteRows(0, 0));  // nothing to delete from
}

TEST_CASE("the default labels run A to Z, then doubled letters; rows count from 1")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 30));
    // Builds 26 single letters and 4 doubled ones, one for each of the 30 columns.
    std::vector<std::string> expected;
    for (char c = 'A'; c <= 'Z'; c++)
        expected.push_back(std::string(1, c));
    for (const char* s : {"AA", "BB", "CC", "DD"})
        expected.push_back(s);
    CHECK(ColumnLabels(g) == expected);
    CHECK(std::string(g.GetLabelValue(qzVERTICAL, 0)) == "1");
    CHECK(std::string(g.GetLabelValue(qzVERTICAL, 2)) == "3");
    // Row 3 is the first past the end.
    CHECK(std::string(g.GetLabelValue(qzVERTICAL, 3)).empty());
    CHECK(std::string(g.GetTextItem()->GetLabel()) == "A1");
    CHECK(LiveCells() == 3 + 30);  // the labels only: cells come when needed

    // Far columns get long labels without limit.
    REQUIRE(g.AppendCols(2600 - 30));
    // The letter follows the index modulo 26 and the length grows by one every 26 columns: 2599 =
    // 99 * 26 + 25 gives Z a hundred times, and 2574 = 99 * 26 gives A a hundred times.
    CHECK(std::string(g.GetLabelValue(qzHORIZONTAL, 2599)) == std::string(100, 'Z'));
    CHECK(std::string(g.GetLabelValue(qzHORIZONTAL, 2574)) == std::string(100, 'A'));
}

TEST_CASE("insertions make a table when there is none and open rows and columns in place")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    // Columns alone are asked for, yet the new table also gets one row.
    REQUIRE(g.AppendCols(2, TRUE));
    CHECK(g.GetRows() == 1);
    CHECK(g.GetCols() == 2);
    CHECK(g.GetColumnWidth(0) == 80);
    CHECK(g.GetColumnWidth(1) == 80);
    CHECK(g.GetRowHeight(0) == 20);
    CHECK(ColumnLabels(g) == std::vector<std::string>{"A", "B"});
    CHECK(std::string(g.GetLabelValue(qzVERTICAL, 0)) == "1");

    // Three rows with their values; two rows opened at 1 without relabelling.
    REQUIRE(g.AppendRows(2));
    for (int row = 0; row < 3; row++)
        g.SetCellValue(std::to_string(row).c_str(), row, 1);
    // An unusual height marks old row 1, so the checks can follow it to row 3 when two rows are
    // opened before it.
    g.SetRowHeight(1, 33);
    REQUIRE(g.InsertRows(1, 2, FALSE));
    CHECK(g.GetRows() == 5);
    CHECK(g.GetRowHeight(1) == 20);
    CHECK(g.GetRowHeight(2) == 20);
    CHECK(g.GetRowHeight(3) == 33);
    CHECK(std::string(g.GetCellValue(3, 1)) == "1");
    CHECK(std::string(g.GetCellValue(4, 1)) == "2");
    CHECK(std::string(g.GetCellValue(1, 1)).empty());
    CHECK(std::string(g.GetLabelValue(qzVERTICAL, 3)) == "2");  // old texts kept
    CHECK(std::string(g.GetLabelValue(qzVERTICAL, 1)).empty());
    // Numbers the rows afresh, so the last of the five, which had kept its old text "3", now reads
    // "5".
    g.OnChangeLabels();
    CHECK(std::string(g.GetLabelValue(qzVERTICAL, 4)) == "5");

    // A column opened in the middle moves the later ones up.
    g.SetColumnWidth(1, 45);
    // Old column 1 becomes column 2 and must take its width of 45 and its values along.
    REQUIRE(g.InsertCols(1, 1));
    CHECK(g.GetCols() == 3);
    CHECK(g.GetColumnWidth(2) == 45);
    CHECK(std::string(g.GetCellValue(3, 2)) == "1");
    CHECK(!g.InsertCols(4, 1));  // past the count
    CHECK(g.GetCols() == 3);
}

TEST_CASE("deletions refuse ranges past the end and free what they remove")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(2, 6));
    // Puts a to f in row 0, so that the text left in a column tells which one survived.
    for (int c = 0; c < 6; c++)
        g.SetCellValue(std::string(1, char('a' + c)).c_str(), 0, c);
    const int before = LiveCells();
    // 2 + 5 = 7 lies past the 6 columns. The call must refuse as a whole and not delete the four
    // that do exist.
    CHECK(!g.DeleteCols(2, 5, TRUE));
    CHECK(g.GetCols() == 6);
    CHECK(LiveCells() == before);
    // Takes out b to e. The old last column moves to index 1 with its value "f", but relabelling
    // names it B.
    REQUIRE(g.DeleteCols(1, 4, TRUE));
    CHECK(g.GetCols() == 2);
    CHECK(std::string(g.GetCellValue(0, 1)) == "f");
    CHECK(ColumnLabels(g) == std::vector<std::string>{"A", "B"});
    REQUIRE(g.DeleteRows(0, 1));
    CHECK(g.GetRows() == 1);
    g.ClearGrid();
    CHECK(g.GetRows() == 0);
    CHECK(g.GetCols() == 0);
    // Label cells are counted too, so zero means that the labels went with the table.
    CHECK(LiveCells() == 0);
}

TEST_CASE("a second table frees the first, and the grid frees its cells when destroyed")
{
    // Starts at -1 so that the final check cannot pass without the count having been taken.
    int afterDelete = -1;
    {
        Running r;
        qzGenericGrid& g = *r.grid;
        REQUIRE(g.CreateGrid(4, 4));
        g.SetCellAlignment(qzGRID_RIGHT);  // makes every cell
        // 4 * 4 cells plus 4 row and 4 column labels.
        CHECK(LiveCells() == 16 + 8);
        REQUIRE(g.CreateGrid(2, 2));
        // Just the 2 + 2 labels of the new table; the 24 cells of the old one are gone.
        CHECK(LiveCells() == 4);
        CHECK(std::string(g.GetCellValue(1, 1)).empty());
        // Reading a cell inside the table makes it, unlike a read outside.
        CHECK(LiveCells() == 5);
        delete r.grid;
        // Taken before the fixture cleans up, so the count shows what deleting the grid frees by
        // itself.
        afterDelete = LiveCells();
    }
    CHECK(afterDelete == 0);
}

TEST_CASE("indices outside the table, negative ones included, change nothing")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 4));
    // A value that must still be there after all the refused calls.
    g.SetCellValue("keep", 0, 0);
    const int before = LiveCells();
    struct Place {
        int row, column;
    };
    // For a table of 3 by 4 these are the places just before the first and just past the last
    // index on each axis, and one far outside on both.
    for (Place p : {Place{-1, 0}, Place{0, -1}, Place{3, 0}, Place{0, 4}, Place{-5, -5}}) {
        CAPTURE(p.row);
        CAPTURE(p.column);
        g.SetCellValue("x", p.row, p.column);
        g.SetCellTextColour(*StockRedColour, p.row, p.column);
        g.SetCellAlignment(qzGRID_RIGHT, p.row, p.column);
        CHECK(std::string(g.GetCellValue(p.row, p.column)).empty());
        CHECK(g.GetCellAlignment(p.row, p.column) == qzGRID_LEFT);
        CHECK(g.GetCellTextColour(p.row, p.column).Red() == 0);
        CHECK(g.GetCellBitmap(p.row, p.column) == nullptr);
        g.SetGridCursor(p.row, p.column);
        CHECK(g.GetCursorRow() == 0);
        CHECK(g.GetCursorColumn() == 0);
    }
    // Neither the setters nor the getters made a cell for a refused place.
    CHECK(LiveCells() == before);
    // The columns run from 0 to 3, so these are the nearest indices outside.
    for (int i : {-1, 4}) {
        g.SetColumnWidth(i, 50);
        CHECK(g.GetColumnWidth(i) == 0);
        g.SetLabelValue(qzHORIZONTAL, "Q", i);
        CHECK(std::string(g.GetLabelValue(qzHORIZONTAL, i)).empty());
    }
    CHECK(g.GetRowHeight(-1) == 0);
    // From here on a bad start or a negative count has to be refused, with the table's size
    // unchanged at the end.
    CHECK(!g.InsertRows(-1, 2));
    CHECK(!g.InsertCols(0, -2));
    CHECK(!g.DeleteRows(-1, 1));
    CHECK(!g.DeleteCols(1, -1));
    CHECK(!g.DeleteCols(2, 0x7fffffff));  // the end is not computed past the int range
    CHECK(g.GetRows() == 3);
    CHECK(g.GetCols() == 4);
    CHECK(std::string(g.GetCellValue(0, 0)) == "keep");
}

TEST_CASE("cell properties: defaults, whole-grid settings and 16-bit sizes")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(2, 2));
    CHECK(g.GetCellAlignment(0, 0) == qzGRID_LEFT);
    g.SetCellAlignment(qzGRID_CENTRE);
    CHECK(g.GetCellAlignment(1, 1) == qzGRID_CENTRE);
    // Cells made later take the whole-grid setting.
    REQUIRE(g.AppendRows(1));
    // Row 2 was appended after the setting was made.
    CHECK(g.GetCellAlignment(2, 0) == qzGRID_CENTRE);
    g.SetCellTextColour(*StockRedColour, 0, 1);
    CHECK(g.GetCellTextColour(0, 1).Red() == 255);
    CHECK(g.GetCellTextColour(0, 0).Red() == 0);
    // Without a row and column the colour goes to the whole grid, and the getter without them
    // returns the same default.
    g.SetCellBackgroundColour(*StockBlueColour);
    CHECK(g.GetCellBackgroundColour(2, 1).Blue() == 255);
    CHECK(g.GetCellBackgroundColour().Blue() == 255);
    g.SetColumnWidth(0, 70000);
    // The width is kept in 16 bits: 70000 - 65536 = 4464.
    CHECK(g.GetColumnWidth(0) == short(70000));
    g.SetLabelSize(qzHORIZONTAL, 30);
    g.SetLabelSize(qzVERTICAL, 50);
    CHECK(g.GetLabelSize(qzHORIZONTAL) == 30);
    CHECK(g.GetLabelSize(qzVERTICAL) == 50);

    // Batches nest, so one end after two begins leaves one open.
    g.BeginBatch();
    g.BeginBatch();
    g.EndBatch();
    CHECK(g.GetBatchCount() == 1);
}

TEST_CASE("the edit item's label names the current cell while the name is short")
{
    Running r;
    qzGenericGrid& g = *r.grid;
    REQUIRE(g.CreateGrid(3, 3));
    CHECK(std::string(g.GetTextItem()->GetLabel()) == "A1");
    g.SetLabelValue(qzHORIZONTAL, "LONGNAME", 1);
    g.SetGridCursor(1, 1);
    // The hook is called directly. The name joins the column and row labels, and when it is too
    // long the old text must stay.
    g.OnChangeSelectionLabel();  // "LONGNAME2" is too long
    CHECK(std::string(g.GetTextItem()->GetLabel()) == "A1");
    g.SetGridCursor(1, 2);
    g.OnChangeSelectionLabel();
    CHECK(std::string(g.GetTextItem()->GetLabel()) == "C2");
}

TEST_CASE("the class record makes a grid without a window that can be deleted")
{
    // Made from its class name alone, with no parent, so there is no window and no edit item
    // either.
    qzObject* made = qzCreateObjectByName("qzGenericGrid");
    REQUIRE(made != nullptr);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzPanel)));
    qzGenericGrid* grid = static_cast<qzGenericGrid*>(made);
    CHECK(grid->GetRows() == 0);
    CHECK(grid->GetTextItem() == nullptr);
    // Deleted through the base pointer, which relies on the virtual destructor.
    delete made;
}
