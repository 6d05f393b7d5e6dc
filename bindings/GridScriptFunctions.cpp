/*
 * Lets scripts create and drive a grid control and receive its events. ScriptGrid sends label,
 * cell and click events to script callbacks, running the library's behaviour where the event needs
 * a fallback. The "grid-" wrappers work in the other direction: they check the argument count,
 * turn argument 1 into a grid, convert the remaining arguments and call the matching grid method.
 * Small shared templates carry the repeated patterns, such as table changes, cell colours and
 * simple queries. Colours cross the boundary as packed integers, and fonts, pens and bitmaps as
 * ids from the same object table as the grid.
 */
#include "bindings/GridScriptFunctions.h"

#include <cstring>

#include "bindings/GdiScriptFunctions.h"
#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "controls/qzText.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

// ---- The routing grid ----

ScriptGrid::ScriptGrid(qzWindow* parent, int x, int y, int width, int height, long style, const char* name)
    : ScriptPaintSizeRouting<qzGenericGrid>(parent, x, y, width, height, style, name)
{
    // The grid is entered under the library's class record, which is the one FindGrid and the
    // event routing below use. Its device context is handed over with it, and the destructor
    // passes it again when leaving.
    EnterRoutingObject(this, QZ_CLASSINFO(qzGenericGrid), GetDC());
    // The edit item is the grid's: known as a text item, but not one scripts may delete.
    if (textItem)
        AddScriptObject(textItem, QZ_CLASSINFO(qzText));
}

// A derived destructor's body runs before the base class is torn down, so the device context and
// textItem can still be read here. The edit item was entered separately by the constructor and
// must be removed separately, or its id would remain after the grid.
ScriptGrid::~ScriptGrid()
{
    LeaveRoutingObject(this, GetDC());
    if (textItem)
        RemoveScriptObject(textItem);
}



void ScriptGrid::OnChangeLabels()
{
    ScriptEventArgs args;
    // The lambda is the fallback passed to RouteOrRunBase. Its call is qualified with
    // qzGenericGrid because an unqualified one would come back to this override and recurse. The
    // 0L only gives the fallback a long result; the event itself has none.
    RouteOrRunBase(this, QZ_CLASSINFO(qzGenericGrid), "OnChangeLabels", args, [&] {
        qzGenericGrid::OnChangeLabels();
        return 0L;
    });
}

void ScriptGrid::OnChangeSelectionLabel()
{
    ScriptEventArgs args;
    // Same arrangement as OnChangeLabels: no values are passed to the callback.
    RouteOrRunBase(this, QZ_CLASSINFO(qzGenericGrid), "OnChangeSelectionLabel", args, [&] {
        qzGenericGrid::OnChangeSelectionLabel();
        return 0L;
    });
}

void ScriptGrid::OnCellChange(int row, int column)
{
    ScriptEventArgs args;
    // The callback gets the row first and then the column, in the order of the method's own
    // parameters.
    args.values[0] = row;
    args.values[1] = column;
    RouteOrRunBase(this, QZ_CLASSINFO(qzGenericGrid), "OnCellChange", args, [&] {
        qzGenericGrid::OnCellChange(row, column);
        return 0L;
    });
}

// Shared by both click events, which differ only in the event name. The callback's values are row,
// column, x, y, control and shift.
void ScriptGrid::RouteCellClick(const char* eventName, int row, int column, int x, int y, Bool control, Bool shift)
{
    ScriptEventArgs args;
    args.values[0] = row;
    args.values[1] = column;
    args.values[2] = x;
    args.values[3] = y;
    // Each modifier has its own slot and its own nonzero value. A click on row 2, column 3 with
    // both keys held passes 2, 3, x, y, 8, 4; with neither held the last two are 0. Callbacks
    // should test for nonzero, not for 1.
    args.values[4] = control ? 8 : 0;
    args.values[5] = shift ? 4 : 0;
    // RouteScriptObjectEvent needs somewhere to report whether a callback ran; the answer is not
    // used.
    Bool handled = FALSE;
    RouteScriptObjectEvent(this, QZ_CLASSINFO(qzGenericGrid), eventName, args, &handled);
}

// The grid's own click notices do nothing, so a click a script does not take needs no fallback.
void ScriptGrid::OnCellLeftClick(int row, int column, int x, int y, Bool control, Bool shift)
{
    RouteCellClick("OnCellLeftClick", row, column, x, y, control, shift);
}

void ScriptGrid::OnCellRightClick(int row, int column, int x, int y, Bool control, Bool shift)
{
    RouteCellClick("OnCellRightClick", row, column, x, y, control, shift);
}

namespace {

// ---- Arguments ----

qzGenericGrid* FindGrid(long id, const char* function)
{
    // For wrappers that make their own argument-count check, because they return a special value
    // when it fails or check another argument before the grid.
    return FindScriptObjectAs<qzGenericGrid>(id, function, "grid");
}

// The grid of the first argument after the argument-count check; null on either failure.
qzGenericGrid* GridArgument(void* env, const char* wrapper, int check, int count, const char* function)
{
    // The usual entry for a wrapper. One null result covers both a wrong count and an unknown
    // grid, so the caller has a single test to make before it reads further arguments.
    return ScriptObjectArgument<qzGenericGrid>(env, wrapper, check, count, function, "grid");
}

// CLIPS hands integers over as long; grid positions and sizes are int, so the value is narrowed
// here.
int IntArgument(void* env, int position) { return (int)EnvRtnLong(env, position); }

// Inverse of Packed. For example, 33023 becomes red 255, green 128, blue 0. Bits above the three
// colour bytes are ignored.
qzColour Unpacked(long packed)
{
    return qzColour((unsigned char)PackedColourRed(packed), (unsigned char)PackedColourGreen(packed),
                    (unsigned char)PackedColourBlue(packed));
}

// Takes a non-const reference, so it accepts only a named or returned-by-reference colour. The
// getter lambdas further down are written to suit this.
long Packed(qzColour& colour) { return PackColour(colour.Red(), colour.Green(), colour.Blue()); }

// Alignment names, compared exactly; FALSE for any other text.
Bool AlignmentCode(const char* name, int* alignment)
{
    // *alignment is written only on a match, and a null name matches nothing, so callers may pass
    // the result of EnvRtnLexeme directly.
    static const ScriptNamedValue names[] = {{"qzLEFT", qzGRID_LEFT}, {"qzRIGHT", qzGRID_RIGHT}, {"qzCENTRE", qzGRID_CENTRE}};
    for (const ScriptNamedValue& row : names)
        if (name && strcmp(row.name, name) == 0) {
            *alignment = (int)row.value;
            return TRUE;
        }
    return FALSE;
}

const char* AlignmentName(int alignment)
{
    // The reverse of AlignmentCode, but without a failure case: any code other than centre or
    // right is shown as "qzLEFT".
    return alignment == qzGRID_CENTRE ? "qzCENTRE" : alignment == qzGRID_RIGHT ? "qzRIGHT" : "qzLEFT";
}

void WrongAlignment(const char* function)
{
    scriptErrorStream << "Error in " << function << ": alignment should be one of qzLEFT, qzRIGHT, qzCENTRE.\n";
}

// "qzHORIZONTAL" names the column labels; any other text the row labels.
int Orientation(void* env, int position)
{
    // A null name is handled like any other text and selects the row labels, so this function
    // cannot fail and reports nothing.
    const char* name = EnvRtnLexeme(env, position);
    return name && strcmp(name, "qzHORIZONTAL") == 0 ? qzHORIZONTAL : qzVERTICAL;
}

// A drawing tool argument of the class; *tool is null for the id 0 when none is allowed. FALSE
// after the family's line when the id names no such tool.
template <class Tool>
Bool ToolArgument(void* env, int position, qzClassRecord* classRecord, Bool noneAllowed, const char* function,
                  const char* kind, Tool** tool)
{
    // TRUE with a null tool and FALSE are different answers. With noneAllowed, id 0 gives TRUE and
    // null, and the caller goes on to pass null to the grid. FALSE means an error line was
    // requested and the caller must stop. *tool is set to null before either return, so it is
    // never left undefined.
    long id = ScriptIdArgument(env, position);
    *tool = nullptr;
    if (id == 0 && noneAllowed)
        return TRUE;
    *tool = (Tool*)FindScriptObjectOrReport(id, classRecord, function, kind);
    return *tool != nullptr;
}

// Both positions -1: the whole grid.
Bool WholeGrid(int row, int column) { return row == -1 && column == -1; }

// ---- Creation and structure ----

long clipsGridCreate(void* env)
{
    // The factory makes a ScriptGrid, not a bare qzGenericGrid; without that subclass the grid's
    // events would not reach script callbacks.
    return CreateScriptWindow(env, "clipsGridCreate", -1, "grid-create",
                              QZ_CLASSINFO(qzWindow), "", "grid", MakeScriptWindow<ScriptGrid>);
}

long clipsGridCreateGrid(void* env)
{
    // Three outcomes can be told apart: -1 for a wrong argument count, 0 for an unknown grid and 1
    // when the table was made.
    if (EnvArgCountCheck(env, "clipsGridCreateGrid", AT_LEAST, 3) == -1)
        return -1;
    qzGenericGrid* grid = FindGrid(ScriptIdArgument(env, 1), "grid-create-grid");
    if (!grid)
        return 0;
    int rows = IntArgument(env, 2), columns = IntArgument(env, 3);
    // Cell width and height are optional, 80 and 20 by default, and are narrowed to short for
    // CreateGrid. The two null arguments in the call below mean that a script cannot supply
    // anything for those parameters.
    short width = (short)OptionalInteger(env, 4, 80);
    short height = (short)OptionalInteger(env, 5, 20);
    grid->CreateGrid(rows, columns, nullptr, nullptr, width, height);
    return 1;
}

void clipsGridClearGrid(void* env)
{
    // The grid is declared in the condition, so a failed check or lookup simply skips the call.
    // Most wrappers without a result use this form.
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridClearGrid", EXACTLY, 1, "grid-clear-grid"))
        grid->ClearGrid();
}

// Insertions and deletions: position, count and the relabel flag (default 1).
template <class Operation>
long ChangeTable(void* env, const char* wrapper, const char* function, Operation operation)
{
    // Three arguments are required: grid, position and count. The operation is passed in so that
    // the four insert and delete wrappers share one set of checks.
    qzGenericGrid* grid = GridArgument(env, wrapper, AT_LEAST, 3, function);
    if (!grid)
        return 0;
    // Any nonzero fourth argument asks for relabelling, and so does leaving it out. The grid's
    // answer is reduced to 1 or 0. For example, (grid-insert-rows g 2 3) calls InsertRows(2, 3,
    // TRUE).
    return operation(grid, IntArgument(env, 2), IntArgument(env, 3), OptionalInteger(env, 4, 1) != 0) ? 1 : 0;
}

long clipsGridInsertCols(void* env)
{
    // The lambda's parameters follow the order ChangeTable passes them: position, count, relabel
    // flag.
    return ChangeTable(env, "clipsGridInsertCols", "grid-insert-cols",
                       [](qzGenericGrid* g, int at, int count, Bool relabel) { return g->InsertCols(at, count, relabel); });
}
long clipsGridInsertRows(void* env)
{
    return ChangeTable(env, "clipsGridInsertRows", "grid-insert-rows",
                       [](qzGenericGrid* g, int at, int count, Bool relabel) { return g->InsertRows(at, count, relabel); });
}
long clipsGridDeleteCols(void* env)
{
    return ChangeTable(env, "clipsGridDeleteCols", "grid-delete-cols",
                       [](qzGenericGrid* g, int at, int count, Bool relabel) { return g->DeleteCols(at, count, relabel); });
}
long clipsGridDeleteRows(void* env)
{
    return ChangeTable(env, "clipsGridDeleteRows", "grid-delete-rows",
                       [](qzGenericGrid* g, int at, int count, Bool relabel) { return g->DeleteRows(at, count, relabel); });
}

long clipsGridAppendCols(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridAppendCols", AT_LEAST, 2, "grid-append-cols");
    if (!grid)
        return 0;
    // An append has no position, so the count is argument 2 and the relabel flag argument 3, one
    // place earlier than for insertions. This is why ChangeTable is not used. The 1 returned means
    // that the grid was found.
    grid->AppendCols(IntArgument(env, 2), OptionalInteger(env, 3, 1) != 0);
    return 1;
}

long clipsGridAppendRows(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridAppendRows", AT_LEAST, 2, "grid-append-rows");
    if (!grid)
        return 0;
    // Same argument layout as grid-append-cols.
    grid->AppendRows(IntArgument(env, 2), OptionalInteger(env, 3, 1) != 0);
    return 1;
}

// ---- Cells ----

void clipsGridSetCellValue(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridSetCellValue", EXACTLY, 4, "grid-set-cell-value");
    // The text comes before the row and column in the script call. It is read only once the grid
    // is known, and a null text leaves the cell unchanged.
    const char* text = grid ? EnvRtnLexeme(env, 2) : nullptr;
    if (text)
        grid->SetCellValue(text, IntArgument(env, 3), IntArgument(env, 4));
}

void* clipsGridGetCellValue(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridGetCellValue", EXACTLY, 3, "grid-get-cell-value");
    // The result is wrapped in a symbol even after a failure, because the function is registered
    // as returning text and CLIPS needs a value to work with.
    return ScriptSymbol(env, grid ? grid->GetCellValue(IntArgument(env, 2), IntArgument(env, 3)) : "");
}

void clipsGridSetCellBitmap(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridSetCellBitmap", EXACTLY, 4, "grid-set-cell-bitmap");
    qzBitmap* bitmap = nullptr;
    // Id 0 is allowed and passes a null bitmap to the cell. An unknown nonzero id stops here after
    // its error line and leaves the cell as it was.
    if (grid && ToolArgument(env, 2, QZ_CLASSINFO(qzBitmap), TRUE, "grid-set-cell-bitmap", "bitmap", &bitmap))
        grid->SetCellBitmap(bitmap, IntArgument(env, 3), IntArgument(env, 4));
}

long clipsGridGetCellBitmap(void* env)
{
    // A wrong argument count returns -1; an unknown grid and a cell without a bitmap both return
    // 0.
    if (EnvArgCountCheck(env, "clipsGridGetCellBitmap", EXACTLY, 3) == -1)
        return -1;
    qzGenericGrid* grid = FindGrid(ScriptIdArgument(env, 1), "grid-get-cell-bitmap");
    qzBitmap* bitmap = grid ? grid->GetCellBitmap(IntArgument(env, 2), IntArgument(env, 3)) : nullptr;
    // Only the existing id is looked up; the bitmap is not entered in the table by this call.
    return bitmap ? ScriptObjectId(bitmap) : 0;
}

void clipsGridSetCellAlignment(void* env)
{
    if (EnvArgCountCheck(env, "clipsGridSetCellAlignment", EXACTLY, 4) == -1)
        return;
    const char* name = EnvRtnLexeme(env, 2);
    if (!name)
        return;
    int alignment = 0;
    // The alignment is checked before the grid is looked up, so a call wrong in both reports only
    // the alignment.
    if (!AlignmentCode(name, &alignment)) {
        WrongAlignment("grid-set-cell-alignment");
        return;
    }
    qzGenericGrid* grid = FindGrid(ScriptIdArgument(env, 1), "grid-set-cell-alignment");
    if (!grid)
        return;
    int row = IntArgument(env, 3), column = IntArgument(env, 4);
    // Both positions have to be -1 to reach the grid-wide overload. Row 2 and column 3 set that
    // one cell.
    if (WholeGrid(row, column))
        grid->SetCellAlignment(alignment);
    else
        grid->SetCellAlignment(alignment, row, column);
}

void* clipsGridGetCellAlignment(void* env)
{
    // The two failures answer differently: a wrong count gives the empty symbol, while an unknown
    // grid gives "qzLEFT" after its error line.
    if (EnvArgCountCheck(env, "clipsGridGetCellAlignment", EXACTLY, 3) == -1)
        return EmptyScriptSymbol(env);
    qzGenericGrid* grid = FindGrid(ScriptIdArgument(env, 1), "grid-get-cell-alignment");
    if (!grid)
        return ScriptSymbol(env, "qzLEFT");
    int row = IntArgument(env, 2), column = IntArgument(env, 3);
    // As with the setter, -1 for both positions selects the grid-wide value instead of a cell's.
    return ScriptSymbol(env, AlignmentName(WholeGrid(row, column) ? grid->GetCellAlignment()
                                                                   : grid->GetCellAlignment(row, column)));
}

// The cell colour setters: packed colour, then row and column (-1 each: the whole grid).
template <class WholeSetter, class CellSetter>
void SetCellColour(void* env, const char* wrapper, const char* function, WholeSetter whole, CellSetter cell)
{
    qzGenericGrid* grid = GridArgument(env, wrapper, AT_LEAST, 2, function);
    if (!grid)
        return;
    // Only a packed integer is taken here. To use a colour name, a script converts it first with
    // colour-create.
    qzColour colour = Unpacked((long)EnvRtnLong(env, 2));
    // Leaving out both positions gives -1 and -1, so (grid-set-cell-text-colour g 33023) colours
    // the whole grid, while adding 2 3 colours only row 2, column 3.
    int row = (int)OptionalInteger(env, 3, -1), column = (int)OptionalInteger(env, 4, -1);
    if (WholeGrid(row, column))
        whole(grid, colour);
    else
        cell(grid, colour, row, column);
}

template <class WholeGetter, class CellGetter>
long GetCellColour(void* env, const char* wrapper, const char* function, WholeGetter whole, CellGetter cell)
{
    // Mirrors SetCellColour without the colour argument, so row and column move up to positions 2
    // and 3. A failed check or lookup returns 0, which is also the packed value of black.
    qzGenericGrid* grid = GridArgument(env, wrapper, AT_LEAST, 1, function);
    if (!grid)
        return 0;
    int row = (int)OptionalInteger(env, 2, -1), column = (int)OptionalInteger(env, 3, -1);
    // Both getters return a reference of the same type, so the conditional expression is itself a
    // reference and can be passed to Packed.
    return Packed(WholeGrid(row, column) ? whole(grid) : cell(grid, row, column));
}

void clipsGridSetCellTextColour(void* env)
{
    // Two lambdas are needed because the grid-wide and the single-cell setter are overloads of one
    // name, and an overloaded name cannot be passed to a template on its own.
    SetCellColour(
        env, "clipsGridSetCellTextColour", "grid-set-cell-text-colour",
        [](qzGenericGrid* g, const qzColour& c) { g->SetCellTextColour(c); },
        [](qzGenericGrid* g, const qzColour& c, int row, int column) { g->SetCellTextColour(c, row, column); });
}

long clipsGridGetCellTextColour(void* env)
{
    // The explicit reference return types matter: without them the lambdas would return copies,
    // and Packed, which takes a non-const reference, would not accept the result.
    return GetCellColour(
        env, "clipsGridGetCellTextColour", "grid-get-cell-text-colour",
        [](qzGenericGrid* g) -> qzColour& { return g->GetCellTextColour(); },
        [](qzGenericGrid* g, int row, int column) -> qzColour& { return g->GetCellTextColour(row, column); });
}

void clipsGridSetCellBackgroundColour(void* env)
{
    SetCellColour(
        env, "clipsGridSetCellBackgroundColour", "grid-set-cell-background-colour",
        [](qzGenericGrid* g, const qzColour& c) { g->SetCellBackgroundColour(c); },
        [](qzGenericGrid* g, const qzColour& c, int row, int column) { g->SetCellBackgroundColour(c, row, column); });
}

long clipsGridGetCellBackgroundColour(void* env)
{
    // Written with reference returns for the same reason as the text colour getter.
    return GetCellColour(
        env, "clipsGridGetCellBackgroundColour", "grid-get-cell-background-colour",
        [](qzGenericGrid* g) -> qzColour& { return g->GetCellBackgroundColour(); },
        [](qzGenericGrid* g, int row, int column) -> qzColour& { return g->GetCellBackgroundColour(row, column); });
}

void clipsGridSetCellTextFont(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridSetCellTextFont", AT_LEAST, 2, "grid-set-cell-text-font");
    qzFont* font = nullptr;
    // A font is mandatory: id 0 is not accepted as "none" and is looked up like any other id. The
    // grid is tested first, so with an unknown grid the font is not looked up.
    if (!grid || !ToolArgument(env, 2, QZ_CLASSINFO(qzFont), FALSE, "grid-set-cell-text-font", "font", &font))
        return;
    int row = (int)OptionalInteger(env, 3, -1), column = (int)OptionalInteger(env, 4, -1);
    if (WholeGrid(row, column))
        grid->SetCellTextFont(font);
    else
        grid->SetCellTextFont(font, row, column);
}

// ---- Sizes and labels ----

void clipsGridSetColumnWidth(void* env)
{
    // Argument 2 is the column and argument 3 its width. Neither is range-checked here; both go to
    // the grid as given.
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridSetColumnWidth", EXACTLY, 3, "grid-set-column-width"))
        grid->SetColumnWidth(IntArgument(env, 2), IntArgument(env, 3));
}

long clipsGridGetColumnWidth(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridGetColumnWidth", EXACTLY, 2, "grid-get-column-width");
    // The 0 for a failed check or lookup shares its value with a width of 0; the row height and
    // label size getters answer in the same way.
    return grid ? grid->GetColumnWidth(IntArgument(env, 2)) : 0;
}

void clipsGridSetRowHeight(void* env)
{
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridSetRowHeight", EXACTLY, 3, "grid-set-row-height"))
        grid->SetRowHeight(IntArgument(env, 2), IntArgument(env, 3));
}

long clipsGridGetRowHeight(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridGetRowHeight", EXACTLY, 2, "grid-get-row-height");
    return grid ? grid->GetRowHeight(IntArgument(env, 2)) : 0;
}

void clipsGridSetLabelSize(void* env)
{
    // "qzHORIZONTAL" sets the size of the column labels; other text sets that of the row labels.
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridSetLabelSize", EXACTLY, 3, "grid-set-label-size"))
        grid->SetLabelSize(Orientation(env, 2), IntArgument(env, 3));
}

long clipsGridGetLabelSize(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridGetLabelSize", EXACTLY, 2, "grid-get-label-size");
    return grid ? grid->GetLabelSize(Orientation(env, 2)) : 0;
}

void clipsGridSetLabelAlignment(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridSetLabelAlignment", EXACTLY, 3, "grid-set-label-alignment");
    if (!grid)
        return;
    int alignment = 0;
    // The alignment is argument 3 and the orientation argument 2. The alignment is checked first
    // because it is the one that can be refused; Orientation accepts any text.
    if (!AlignmentCode(EnvRtnLexeme(env, 3), &alignment)) {
        WrongAlignment("grid-set-label-alignment");
        return;
    }
    grid->SetLabelAlignment(Orientation(env, 2), alignment);
}

void* clipsGridGetLabelAlignment(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridGetLabelAlignment", EXACTLY, 2, "grid-get-label-alignment");
    // An unknown grid gives the empty symbol here, whereas grid-get-cell-alignment answers
    // "qzLEFT" in that case.
    return grid ? ScriptSymbol(env, AlignmentName(grid->GetLabelAlignment(Orientation(env, 2))))
                : EmptyScriptSymbol(env);
}

void clipsGridSetLabelValue(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridSetLabelValue", EXACTLY, 4, "grid-set-label-value");
    // The label text is argument 3, between the orientation and the row or column number. As with
    // cell values, a null text changes nothing.
    const char* text = grid ? EnvRtnLexeme(env, 3) : nullptr;
    if (text)
        grid->SetLabelValue(Orientation(env, 2), text, IntArgument(env, 4));
}

void* clipsGridGetLabelValue(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridGetLabelValue", EXACTLY, 3, "grid-get-label-value");
    // Argument 3 is a column number for "qzHORIZONTAL" and a row number otherwise.
    return ScriptSymbol(env, grid ? grid->GetLabelValue(Orientation(env, 2), IntArgument(env, 3)) : "");
}

void clipsGridSetLabelTextColour(void* env)
{
    // Label colours take no orientation and no position, so one call covers the labels as a whole.
    // The colour is a packed integer, as for cells.
    if (qzGenericGrid* grid =
            GridArgument(env, "clipsGridSetLabelTextColour", EXACTLY, 2, "grid-set-label-text-colour"))
        grid->SetLabelTextColour(Unpacked((long)EnvRtnLong(env, 2)));
}

long clipsGridGetLabelTextColour(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridGetLabelTextColour", EXACTLY, 1, "grid-get-label-text-colour");
    // GetLabelTextColour must return a reference for Packed to accept it. A failure gives 0, the
    // same as black.
    return grid ? Packed(grid->GetLabelTextColour()) : 0;
}

void clipsGridSetLabelBackgroundColour(void* env)
{
    if (qzGenericGrid* grid =
            GridArgument(env, "clipsGridSetLabelBackgroundColour", EXACTLY, 2, "grid-set-label-background-colour"))
        grid->SetLabelBackgroundColour(Unpacked((long)EnvRtnLong(env, 2)));
}

long clipsGridGetLabelBackgroundColour(void* env)
{
    qzGenericGrid* grid =
        GridArgument(env, "clipsGridGetLabelBackgroundColour", EXACTLY, 1, "grid-get-label-background-colour");
    return grid ? Packed(grid->GetLabelBackgroundColour()) : 0;
}

void clipsGridSetLabelTextFont(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridSetLabelTextFont", EXACTLY, 2, "grid-set-label-text-font");
    qzFont* font = nullptr;
    // As for cell fonts, id 0 is not accepted, so a script cannot take the label font away, only
    // replace it.
    if (grid && ToolArgument(env, 2, QZ_CLASSINFO(qzFont), FALSE, "grid-set-label-text-font", "font", &font))
        grid->SetLabelTextFont(font);
}

// ---- Cursor, state, painting and batching ----

// A query of the grid alone: its answer, or 0 after a failed check or lookup.
template <class Query>
long AskGrid(void* env, const char* wrapper, const char* function, Query query)
{
    // The check is for exactly one argument, so only queries without further parameters can use
    // this helper.
    qzGenericGrid* grid = GridArgument(env, wrapper, EXACTLY, 1, function);
    // The cast lets the lambdas return int or Bool while the wrapper hands CLIPS a long.
    return grid ? (long)query(grid) : 0;
}

long clipsGridGetCursorRow(void* env)
{
    // Row 0 and a failed lookup give the same 0; only the error output tells them apart.
    return AskGrid(env, "clipsGridGetCursorRow", "grid-get-cursor-row", [](qzGenericGrid* g) { return g->GetCursorRow(); });
}
long clipsGridGetCursorColumn(void* env)
{
    return AskGrid(env, "clipsGridGetCursorColumn", "grid-get-cursor-column",
                   [](qzGenericGrid* g) { return g->GetCursorColumn(); });
}

void clipsGridSetGridCursor(void* env)
{
    // Row first, then column, matching the order of the cell functions.
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridSetGridCursor", EXACTLY, 3, "grid-set-grid-cursor"))
        grid->SetGridCursor(IntArgument(env, 2), IntArgument(env, 3));
}

long clipsGridGetRows(void* env)
{
    return AskGrid(env, "clipsGridGetRows", "grid-get-rows", [](qzGenericGrid* g) { return g->GetRows(); });
}
long clipsGridGetCols(void* env)
{
    return AskGrid(env, "clipsGridGetCols", "grid-get-cols", [](qzGenericGrid* g) { return g->GetCols(); });
}
long clipsGridGetScrollPosX(void* env)
{
    return AskGrid(env, "clipsGridGetScrollPosX", "grid-get-scroll-pos-x",
                   [](qzGenericGrid* g) { return g->GetScrollPosX(); });
}
long clipsGridGetScrollPosY(void* env)
{
    return AskGrid(env, "clipsGridGetScrollPosY", "grid-get-scroll-pos-y",
                   [](qzGenericGrid* g) { return g->GetScrollPosY(); });
}

void clipsGridSetEditable(void* env)
{
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridSetEditable", EXACTLY, 2, "grid-set-editable"))
        grid->SetEditable(EnvRtnLong(env, 2) != 0);
}

long clipsGridGetEditable(void* env)
{
    return AskGrid(env, "clipsGridGetEditable", "grid-get-editable", [](qzGenericGrid* g) { return g->GetEditable(); });
}

void clipsGridSetDividerPen(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridSetDividerPen", EXACTLY, 2, "grid-set-divider-pen");
    qzPen* pen = nullptr;
    // Id 0 is allowed and passes a null pen to the grid. An unknown nonzero id leaves the current
    // pen in place.
    if (grid && ToolArgument(env, 2, QZ_CLASSINFO(qzPen), TRUE, "grid-set-divider-pen", "pen", &pen))
        grid->SetDividerPen(pen);
}

void clipsGridAdjustScrollbars(void* env)
{
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridAdjustScrollbars", EXACTLY, 1, "grid-adjust-scrollbars"))
        grid->AdjustScrollbars();
}

void clipsGridUpdateDimensions(void* env)
{
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridUpdateDimensions", EXACTLY, 1, "grid-update-dimensions"))
        grid->UpdateDimensions();
}

void clipsGridOnActivate(void* env)
{
    // The qualified call bypasses virtual dispatch and runs the library's own handler. A script
    // callback can therefore use this function to get the default behaviour without being called
    // again itself. grid-on-size and grid-on-paint are built the same way.
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridOnActivate", EXACTLY, 2, "grid-on-activate"))
        grid->qzGenericGrid::OnActivate(EnvRtnLong(env, 2) != 0);
}

void clipsGridOnSize(void* env)
{
    // Width and height are passed on as given, without a check here.
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridOnSize", EXACTLY, 3, "grid-on-size"))
        grid->qzGenericGrid::OnSize(IntArgument(env, 2), IntArgument(env, 3));
}

void clipsGridOnPaint(void* env)
{
    // Qualified like the two above; an unqualified call would go to the routing override and from
    // there back to the script's callback.
    if (qzGenericGrid* grid = GridArgument(env, "clipsGridOnPaint", EXACTLY, 1, "grid-on-paint"))
        grid->qzGenericGrid::OnPaint();
}

long clipsGridGetTextItem(void* env)
{
    // Both a wrong count and an unknown grid return -1 here, so that 0 can mean a grid without an
    // edit item.
    if (EnvArgCountCheck(env, "clipsGridGetTextItem", EXACTLY, 1) == -1)
        return -1;
    qzGenericGrid* grid = FindGrid(ScriptIdArgument(env, 1), "grid-get-text-item");
    if (!grid)
        return -1;
    // The id is the one given when ScriptGrid's constructor entered the edit item. Scripts can use
    // it as a text item, but it goes away with the grid.
    return grid->GetTextItem() ? ScriptObjectId(grid->GetTextItem()) : 0;
}

long clipsGridBeginBatch(void* env)
{
    // Returns 1 when the grid was found and 0 otherwise. Nothing here pairs the calls: each
    // grid-begin-batch and grid-end-batch goes straight to the grid, so the script has to balance
    // them.
    qzGenericGrid* grid = GridArgument(env, "clipsGridBeginBatch", EXACTLY, 1, "grid-begin-batch");
    if (grid)
        grid->BeginBatch();
    return grid ? 1 : 0;
}

long clipsGridEndBatch(void* env)
{
    qzGenericGrid* grid = GridArgument(env, "clipsGridEndBatch", EXACTLY, 1, "grid-end-batch");
    if (grid)
        grid->EndBatch();
    return grid ? 1 : 0;
}

long clipsGridGetBatchCount(void* env)
{
    // Lets a script see the grid's own batch count, for instance to check that its begin and end
    // calls balance.
    return AskGrid(env, "clipsGridGetBatchCount", "grid-get-batch-count",
                   [](qzGenericGrid* g) { return g->GetBatchCount(); });
}

}  // namespace

void RegisterGridScriptFunctions()
{
    // The letter is the CLIPS return code and must match the wrapper: 'l' for one returning long,
    // 'v' for one returning nothing and 's' for one returning a text value as a void pointer. A
    // wrong letter would make CLIPS read the result as the wrong type, which the C++ compiler may
    // not notice.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("grid-create", 'l', clipsGridCreate),
        SCRIPT_FUNCTION("grid-create-grid", 'l', clipsGridCreateGrid),
        SCRIPT_FUNCTION("grid-clear-grid", 'v', clipsGridClearGrid),
        SCRIPT_FUNCTION("grid-insert-cols", 'l', clipsGridInsertCols),
        SCRIPT_FUNCTION("grid-insert-rows", 'l', clipsGridInsertRows),
        SCRIPT_FUNCTION("grid-append-cols", 'l', clipsGridAppendCols),
        SCRIPT_FUNCTION("grid-append-rows", 'l', clipsGridAppendRows),
        SCRIPT_FUNCTION("grid-delete-cols", 'l', clipsGridDeleteCols),
        SCRIPT_FUNCTION("grid-delete-rows", 'l', clipsGridDeleteRows),
        SCRIPT_FUNCTION("grid-set-cell-value", 'v', clipsGridSetCellValue),
        SCRIPT_FUNCTION("grid-get-cell-value", 's', clipsGridGetCellValue),
        SCRIPT_FUNCTION("grid-set-cell-bitmap", 'v', clipsGridSetCellBitmap),
        SCRIPT_FUNCTION("grid-get-cell-bitmap", 'l', clipsGridGetCellBitmap),
        SCRIPT_FUNCTION("grid-set-cell-alignment", 'v', clipsGridSetCellAlignment),
        SCRIPT_FUNCTION("grid-get-cell-alignment", 's', clipsGridGetCellAlignment),
        SCRIPT_FUNCTION("grid-set-cell-text-colour", 'v', clipsGridSetCellTextColour),
        SCRIPT_FUNCTION("grid-get-cell-text-colour", 'l', clipsGridGetCellTextColour),
        SCRIPT_FUNCTION("grid-set-cell-background-colour", 'v', clipsGridSetCellBackgroundColour),
        SCRIPT_FUNCTION("grid-get-cell-background-colour", 'l', clipsGridGetCellBackgroundColour),
        SCRIPT_FUNCTION("grid-set-cell-text-font", 'v', clipsGridSetCellTextFont),
        SCRIPT_FUNCTION("grid-set-column-width", 'v', clipsGridSetColumnWidth),
        SCRIPT_FUNCTION("grid-get-column-width", 'l', clipsGridGetColumnWidth),
        SCRIPT_FUNCTION("grid-set-row-height", 'v', clipsGridSetRowHeight),
        SCRIPT_FUNCTION("grid-get-row-height", 'l', clipsGridGetRowHeight),
        SCRIPT_FUNCTION("grid-set-label-size", 'v', clipsGridSetLabelSize),
        SCRIPT_FUNCTION("grid-get-label-size", 'l', clipsGridGetLabelSize),
        SCRIPT_FUNCTION("grid-set-label-alignment", 'v', clipsGridSetLabelAlignment),
        SCRIPT_FUNCTION("grid-get-label-alignment", 's', clipsGridGetLabelAlignment),
        SCRIPT_FUNCTION("grid-set-label-value", 'v', clipsGridSetLabelValue),
        SCRIPT_FUNCTION("grid-get-label-value", 's', clipsGridGetLabelValue),
        SCRIPT_FUNCTION("grid-set-label-text-colour", 'v', clipsGridSetLabelTextColour),
        SCRIPT_FUNCTION("grid-get-label-text-colour", 'l', clipsGridGetLabelTextColour),
        SCRIPT_FUNCTION("grid-set-label-background-colour", 'v', clipsGridSetLabelBackgroundColour),
        SCRIPT_FUNCTION("grid-get-label-background-colour", 'l', clipsGridGetLabelBackgroundColour),
        SCRIPT_FUNCTION("grid-set-label-text-font", 'v', clipsGridSetLabelTextFont),
        SCRIPT_FUNCTION("grid-get-cursor-row", 'l', clipsGridGetCursorRow),
        SCRIPT_FUNCTION("grid-get-cursor-column", 'l', clipsGridGetCursorColumn),
        SCRIPT_FUNCTION("grid-set-grid-cursor", 'v', clipsGridSetGridCursor),
        SCRIPT_FUNCTION("grid-get-rows", 'l', clipsGridGetRows),
        SCRIPT_FUNCTION("grid-get-cols", 'l', clipsGridGetCols),
        SCRIPT_FUNCTION("grid-get-scroll-pos-x", 'l', clipsGridGetScrollPosX),
        SCRIPT_FUNCTION("grid-get-scroll-pos-y", 'l', clipsGridGetScrollPosY),
        SCRIPT_FUNCTION("grid-set-editable", 'v', clipsGridSetEditable),
        SCRIPT_FUNCTION("grid-get-editable", 'l', clipsGridGetEditable),
        SCRIPT_FUNCTION("grid-set-divider-pen", 'v', clipsGridSetDividerPen),
        SCRIPT_FUNCTION("grid-adjust-scrollbars", 'v', clipsGridAdjustScrollbars),
        SCRIPT_FUNCTION("grid-update-dimensions", 'v', clipsGridUpdateDimensions),
        SCRIPT_FUNCTION("grid-on-activate", 'v', clipsGridOnActivate),
        SCRIPT_FUNCTION("grid-on-size", 'v', clipsGridOnSize),
        SCRIPT_FUNCTION("grid-on-paint", 'v', clipsGridOnPaint),
        SCRIPT_FUNCTION("grid-get-text-item", 'l', clipsGridGetTextItem),
        SCRIPT_FUNCTION("grid-begin-batch", 'l', clipsGridBeginBatch),
        SCRIPT_FUNCTION("grid-end-batch", 'l', clipsGridEndBatch),
        SCRIPT_FUNCTION("grid-get-batch-count", 'l', clipsGridGetBatchCount),
    };
    // Scripts can call the functions only after this has run.
    DefineScriptFunctions(functions);
}
