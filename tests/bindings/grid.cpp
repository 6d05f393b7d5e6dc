// Grid script functions, run from a script as a user's script runs them, on a grid inside a
// real frame: the table and its refusals, whole-grid settings, pixels, clicks posted to the
// window and the callbacks they raise, and the ids that go with the grid.

// The text item's headers come before the engine's, whose macros take some of their names.
#include "addons/grid/qzGenericGrid.h"
#include "controls/qzText.h"

#include <string>

namespace {
// Must stay above frame_fixture.h: after that include the engine's macros take the name GetValue,
// and a plain call like this one would no longer reach the text item's method. Code further down
// goes through this helper instead.
std::string EditText(qzGenericGrid* grid) { return grid->GetTextItem()->GetValue(); }
}  // namespace

#include "frame_fixture.h"

using bindingtest::Call;
using bindingtest::Pump;
using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

// The grid fixture loaded, in a frame of 480 x 400.
struct Running : bindingtest::WithFrame {
    Running() : WithFrame("grid.clp", 480, 400) {}
    // A 400 x 300 grid filling the frame's client area.
    long NewGrid()
    {
        // The client area gets the same 400 x 300 as the grid, so the whole grid shows in the
        // frame and CountPixels can scan that area with fixed bounds.
        frame->SetClientSize(400, 300);
        long id = Integer(("(grid-create " + std::to_string(frameId) + " 0 0 400 300)").c_str());
        Grid(id)->SetSize(0, 0, 400, 300, 0);
        Pump();
        return id;
    }
    // The lookup checks the class as well as the id. The result is used below without a null test,
    // so pass the id of a live grid.
    qzGenericGrid* Grid(long id) { return (qzGenericGrid*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzGenericGrid)); }
};

void Repaint(HWND window)
{
    // TRUE erases the background too, so pixels left by an earlier paint cannot be counted after a
    // repaint that draws nothing.
    InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow paints at once instead of waiting for the queue; Pump then handles whatever the
    // paint left posted.
    UpdateWindow(window);
    Pump();
}

// Counts exact matches only, so the blended edge pixels of smoothed text are left out. It reads
// what is on the screen now: call Repaint first unless the point is to see what has not been
// drawn.
int CountPixels(HWND window, COLORREF colour)
{
    // Pixels outside the visible part of the window read as CLR_INVALID, which equals no RGB
    // colour, so they add nothing to the count.
    HDC dc = GetDC(window);
    int count = 0;
    for (int y = 0; y < 300; y++)
        for (int x = 0; x < 400; x++)
            count += GetPixel(dc, x, y) == colour;
    ReleaseDC(window, dc);
    return count;
}

// The message goes through the queue and is dispatched by Pump, so its callbacks have run by the
// time this returns. The coordinates are relative to the window's client area.
void Post(HWND window, UINT message, WPARAM keys, int x, int y)
{
    PostMessageA(window, message, keys, MAKELPARAM(x, y));
    Pump();
}

// A point inside the cell, from the default sizes (80 x 20 cells, row labels 40 wide).
POINT InCell(qzGenericGrid* grid, int row, int column)
{
    // Row 1, column 2 gives x = 40 + 160 + 10 = 210, and y = the top margin plus the column label
    // height plus 25. The 10 and 5 keep the point off the cell's edges. It holds only for default
    // cell sizes and an unscrolled grid.
    return {grid->GetLabelSize(qzVERTICAL) + 80 * column + 10,
            grid->GetTopMargin() + grid->GetLabelSize(qzHORIZONTAL) + 20 * row + 5};
}

}  // namespace

TEST_CASE("a user's first grid: its table, cells, labels past Z, refusals, colours, alignments and batches")
{
    Running run;
    long userFrame = Integer("(frame-create 0 \"G\")");
    long grid = Integer(Call("first-grid", userFrame).c_str());
    CHECK(grid > 1);
    // Log hands over what the callbacks and script functions have written and starts afresh, so
    // each comparison covers just the steps since the last one.
    CHECK(run.Log() == "1 3 4 80 20;"
                       "D 1;"
                       "hi 0;"
                       "1 28 Z AA BB;"
                       "0 28 hi;"
                       "255 0;"
                       "qzLEFT;"
                       "qzRIGHT qzLEFT;"
                       "1;");
    // Unlike the log, scriptErrors keeps its text until it is cleared. Without the clear below,
    // this line would turn up again in the next comparison.
    CHECK(scriptErrors == "Error in grid-set-cell-alignment: alignment should be one of qzLEFT, qzRIGHT, qzCENTRE.\n");
    scriptErrors.clear();

    // Unknown grids: the line and the failure value; ids of another kind get the type error first.
    CHECK(Integer("(grid-get-rows 7)") == 0);
    CHECK(scriptErrors == "Error in grid-get-rows: could not find grid 7.\n");
    scriptErrors.clear();
    // The failure value depends on the function: qzLEFT for an alignment, -1 for the text item, 0
    // for a new grid. The three errors are left to pile up, so the comparison below also checks
    // their order.
    CHECK(Text(Call("grid-get-cell-alignment", 7, "0 0").c_str()) == "qzLEFT");
    CHECK(Integer(Call("grid-get-text-item", 7).c_str()) == -1);
    CHECK(Integer(Call("grid-create", 7).c_str()) == 0);
    CHECK(scriptErrors == "Error in grid-get-cell-alignment: could not find grid 7.\n"
                          "Error in grid-get-text-item: could not find grid 7.\n"
                          "Error in grid-create: could not find parent window 7.\n");
    scriptErrors.clear();
    // The frame's id names a live object of the wrong class, so two lines come out: one from the
    // class check, then the same "could not find" line that an unknown id gives.
    CHECK(Integer(Call("grid-get-cols", run.frameId).c_str()) == 0);
    CHECK(scriptErrors == "Type error: qzFrame found where qzGenericGrid expected.\n"
                          "Error in grid-get-cols: could not find grid " + std::to_string(run.frameId) + ".\n");
    scriptErrors.clear();

    // Tools by id: a pen or bitmap of 0 is none; a font id must name a font.
    long pen = Integer("(pen-create 255 1 \"qzSOLID\")");
    EvaluateScriptCommand(Call("grid-set-divider-pen", grid, std::to_string(pen)).c_str());
    // Compared by address: the grid uses the very object that the id names, not a copy of it.
    CHECK(run.Grid(grid)->GetDividerPen() == (qzPen*)FindScriptObject(pen));
    EvaluateScriptCommand(Call("grid-set-divider-pen", grid, "0").c_str());
    CHECK(run.Grid(grid)->GetDividerPen() == nullptr);
    // Font 0 is refused where pen 0 was accepted, and bitmap 99 fails because it is neither 0 nor
    // a known id.
    EvaluateScriptCommand(Call("grid-set-cell-text-font", grid, "0").c_str());
    EvaluateScriptCommand(Call("grid-set-cell-bitmap", grid, "99 0 0").c_str());
    CHECK(scriptErrors == "Error in grid-set-cell-text-font: could not find font 0.\n"
                          "Error in grid-set-cell-bitmap: could not find bitmap 99.\n");
    long bitmap = Integer("(bitmap-create 8 8)");
    // The two numbers after the bitmap are the row and column. Cell 2 3 then answers with the
    // bitmap's id, while cell 0 0 still answers 0.
    EvaluateScriptCommand(Call("grid-set-cell-bitmap", grid, std::to_string(bitmap) + " 2 3").c_str());
    CHECK(Integer(Call("grid-get-cell-bitmap", grid, "2 3").c_str()) == bitmap);
    CHECK(Integer(Call("grid-get-cell-bitmap", grid, "0 0").c_str()) == 0);
    long font = Integer("(font-create 10 \"qzSWISS\" \"qzNORMAL\" \"qzBOLD\" 0)");
    // With no position the font goes to the whole grid, read back here at cell 1 1. Further down,
    // the same call with 0 0 names one cell.
    EvaluateScriptCommand(Call("grid-set-cell-text-font", grid, std::to_string(font)).c_str());
    CHECK(run.Grid(grid)->GetCellTextFont(1, 1) == (qzFont*)FindScriptObject(font));
    EvaluateScriptCommand(Call("grid-set-cell-bitmap", grid, "0 2 3").c_str());
    EvaluateScriptCommand(Call("grid-set-cell-text-font", grid, std::to_string(font) + " 0 0").c_str());
    CHECK(run.Grid(grid)->GetCellTextFont(0, 0) == (qzFont*)FindScriptObject(font));
    CHECK(Integer(Call("window-delete", userFrame).c_str()) == 1);
    // The grid was the frame's child, so deleting the frame also took the grid's id out of the
    // table.
    CHECK(FindScriptObject(grid) == nullptr);
}

TEST_CASE("whole-grid settings, label settings, and negative positions that change nothing")
{
    Running run;
    long grid = run.NewGrid();
    EvaluateScriptCommand(Call("whole-grid", grid).c_str());
    CHECK(run.Log() == "16711680 16711680 qzCENTRE;"
                       "30 55;"
                       "qzRIGHT qzCENTRE;"
                       "first 32768 197121;");
    CHECK(scriptErrors == "Error in grid-set-label-alignment: alignment should be one of qzLEFT, qzRIGHT, qzCENTRE.\n");
    scriptErrors.clear();

    EvaluateScriptCommand(Call("negatives", grid).c_str());
    CHECK(run.Log() == "0 0 0 2 2;"
                       " 0 0 ;");
    // Negative positions are ignored silently: no error line is written, unlike the refusals of
    // unknown ids and alignments.
    CHECK(scriptErrors == "");
}

TEST_CASE("pixels: a red cell's text, nothing drawn inside a batch, and an OnPaint callback")
{
    Running run;
    long grid = run.NewGrid();
    HWND window = run.Grid(grid)->GetHWND();
    EvaluateScriptCommand(Call("grid-create-grid", grid, "3 4").c_str());
    // A colour is one integer with red in the low byte, so 255 is RGB(255, 0, 0), the value
    // CountPixels looks for. It is set before the cell has text, so red appears only once the text
    // is drawn.
    EvaluateScriptCommand(Call("grid-set-cell-text-colour", grid, "255 1 2").c_str());
    Repaint(window);
    CHECK(Integer(Call("grid-begin-batch", grid).c_str()) == 1);
    EvaluateScriptCommand(Call("grid-set-cell-value", grid, "\"WWWW\" 1 2").c_str());
    // The window is deliberately not repainted before this count: it shows that setting the value
    // inside the batch drew nothing by itself.
    CHECK(CountPixels(window, RGB(255, 0, 0)) == 0);
    CHECK(Integer(Call("grid-end-batch", grid).c_str()) == 1);
    Repaint(window);
    // A lower bound, since the number of fully red pixels depends on the font and its smoothing.
    CHECK(CountPixels(window, RGB(255, 0, 0)) > 10);

    // A paint callback replaces the grid's own paint unless it asks for it.
    EvaluateScriptCommand(Call("object-add-callback", grid, "OnPaint paint-nothing").c_str());
    Repaint(window);
    // Only the start of the log is compared, because the window may be painted more than once and
    // each paint adds another entry.
    CHECK(run.Log().find("paint;") == 0);
    // The repaint erased the background and the callback drew nothing, so the text that was red a
    // moment ago is gone.
    CHECK(CountPixels(window, RGB(255, 0, 0)) == 0);
    EvaluateScriptCommand(Call("object-remove-callback", grid, "OnPaint").c_str());
    EvaluateScriptCommand(Call("object-add-callback", grid, "OnPaint paint-twice").c_str());
    Repaint(window);
    CHECK(run.Log().find("paint;") == 0);
    // This callback asks for the grid's own paint, so the cell text is back although a callback is
    // still in place.
    CHECK(CountPixels(window, RGB(255, 0, 0)) > 10);
    CHECK(scriptErrors == "");
}

TEST_CASE("clicks raise the selection label, cell change and click callbacks in order")
{
    Running run;
    long grid = run.NewGrid();
    qzGenericGrid* g = run.Grid(grid);
    EvaluateScriptCommand(Call("grid-create-grid", grid, "3 4").c_str());
    Repaint(g->GetHWND());
    EvaluateScriptCommand(Call("watch-cells", grid).c_str());
    // Drops whatever the setup logged, so the next comparison holds the click's callbacks alone.
    run.Log();

    POINT cell = InCell(g, 1, 2);
    // Control and shift travel in the message's key flags. The 8 and 4 that end the "left" entry
    // below equal MK_CONTROL and MK_SHIFT.
    Post(g->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL | MK_SHIFT, cell.x, cell.y);
    Post(g->GetHWND(), WM_LBUTTONUP, 0, cell.x, cell.y);
    CHECK(run.Log() == "label;change 1 2;left 1 2 8 4;");
    CHECK(Integer(Call("grid-get-cursor-row", grid).c_str()) == 1);
    CHECK(Integer(Call("grid-get-cursor-column", grid).c_str()) == 2);

    // A right click reports its cell and leaves the cursor where it was.
    POINT other = InCell(g, 0, 0);
    Post(g->GetHWND(), WM_RBUTTONDOWN, MK_RBUTTON, other.x, other.y);
    Post(g->GetHWND(), WM_RBUTTONUP, 0, other.x, other.y);
    // 0 0 is the cell clicked and 1 2 is the cursor, still where the left click put it.
    CHECK(run.Log() == "right 0 0 1 2;");
    CHECK(scriptErrors == "");
}

TEST_CASE("an OnChangeLabels callback replaces the default labels")
{
    Running run;
    long grid = run.NewGrid();
    // Has to be added before the table is made, because grid-create-grid is what raises it here.
    EvaluateScriptCommand(Call("object-add-callback", grid, "OnChangeLabels own-labels").c_str());
    // Two rows and three columns, 50 wide and 30 high, as the width and height checks below
    // confirm.
    CHECK(Integer(Call("grid-create-grid", grid, "2 3 50 30").c_str()) == 1);
    CHECK(run.Log() == "own-labels;");
    CHECK(Text(Call("grid-get-label-value", grid, "qzHORIZONTAL 0").c_str()) == "Name");
    // The callback gave this column no label. An empty text, rather than a letter, shows that the
    // default labels were not filled in first.
    CHECK(Text(Call("grid-get-label-value", grid, "qzHORIZONTAL 2").c_str()) == "");
    CHECK(Integer(Call("grid-get-column-width", grid, "2").c_str()) == 50);
    CHECK(Integer(Call("grid-get-row-height", grid, "1").c_str()) == 30);
    // Appending with relabel off leaves the labels to the script.
    CHECK(Integer(Call("grid-append-cols", grid, "1 0").c_str()) == 1);
    CHECK(run.Log() == "");
}

TEST_CASE("the cursor set by a script survives the focus leaving and coming back")
{
    Running run;
    long grid = run.NewGrid();
    qzGenericGrid* g = run.Grid(grid);
    EvaluateScriptCommand(Call("grid-create-grid", grid, "3 3").c_str());
    // The two cells hold different texts, so edit text written back to the wrong cell during the
    // focus changes would show in one of them.
    EvaluateScriptCommand(Call("grid-set-cell-value", grid, "a 0 0").c_str());
    EvaluateScriptCommand(Call("grid-set-cell-value", grid, "b 1 1").c_str());
    EvaluateScriptCommand(Call("grid-set-grid-cursor", grid, "1 1").c_str());
    SetFocus(run.frame->GetHWND());
    Pump();
    g->GetTextItem()->SetFocus();
    Pump();
    EvaluateScriptCommand(Call("grid-on-activate", grid, "1").c_str());
    CHECK(Text(Call("grid-get-cell-value", grid, "1 1").c_str()) == "b");
    CHECK(Text(Call("grid-get-cell-value", grid, "0 0").c_str()) == "a");
    // The edit item must show the cursor's cell, 1 1, and not the first cell.
    CHECK(EditText(g) == "b");
}

TEST_CASE("the edit item is a text item of the grid's; deleting the grid takes every id with it")
{
    Running run;
    long grid = run.NewGrid();
    long item = Integer(Call("grid-get-text-item", grid).c_str());
    CHECK(item > 1);
    CHECK(FindScriptObjectOfClass(item, QZ_CLASSINFO(qzText)) == run.Grid(grid)->GetTextItem());
    // The grid owns its edit item, so a script cannot delete it by id. The call answers 0 and the
    // item stays usable, as the label calls below show.
    CHECK(Integer(Call("object-delete", item).c_str()) == 0);
    CHECK(scriptErrors == "Error in object-delete: cannot delete object " + std::to_string(item) + ".\n");
    scriptErrors.clear();
    // The grid's device context has an id of its own, kept here because it can no longer be asked
    // for once the grid is gone.
    long dc = ScriptObjectId(run.Grid(grid)->GetDC());
    CHECK(dc > 1);

    EvaluateScriptCommand(Call("object-add-callback", grid, "OnDelete on-delete").c_str());
    // The panel item functions take the edit item as a text item.
    EvaluateScriptCommand(Call("panel-item-set-label", item, "\"Cell\"").c_str());
    CHECK(Text(Call("panel-item-get-label", item).c_str()) == "Cell");
    CHECK(Integer(Call("window-delete", grid).c_str()) == 1);
    CHECK(run.Log() == "deleted;");
    for (long id : {grid, dc, item})
        CHECK(FindScriptObject(id) == nullptr);
    // A deleted grid's id behaves like one that never existed: the failure value and the "could
    // not find" line.
    CHECK(Integer(Call("grid-get-rows", grid).c_str()) == 0);
    CHECK(scriptErrors == "Error in grid-get-rows: could not find grid " + std::to_string(grid) + ".\n");

    // A grid without a parent holds a table all the same; a frame's deletion takes its grid along.
    long lone = Integer("(grid-create 0)");
    CHECK(Integer(Call("grid-create-grid", lone, "2 5").c_str()) == 1);
    CHECK(Integer(Call("grid-get-cols", lone).c_str()) == 5);
    CHECK(Integer(Call("object-delete", lone).c_str()) == 1);
    long child = run.NewGrid();
    EvaluateScriptCommand(Call("object-add-callback", child, "OnDelete on-delete").c_str());
    run.DeleteFrame();
    // Deleting the frame from C++ raises the child grid's OnDelete just as window-delete on the
    // grid did.
    CHECK(run.Log() == "deleted;");
    CHECK(FindScriptObject(child) == nullptr);
}
