// Script functions on grids of text cells: creation on a window, the table, cells, labels,
// sizes, the cursor, painting and batching, with colours as packed integers and alignments and
// orientations by name.
//
// A script grid routes its paint and size events and the grid's own notices ("OnCellLeftClick",
// "OnCellRightClick", "OnChangeLabels", "OnChangeSelectionLabel", "OnCellChange"); a handled
// paint, size or label notice replaces the grid's own step, which "grid-on-paint" and
// "grid-on-size" run on request. The grid's edit item is known to scripts as a text item, but it
// is the grid's: scripts cannot delete it on its own.
#ifndef MORVA_BINDINGS_GRIDSCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_GRIDSCRIPTFUNCTIONS_H

#include "addons/grid/qzGenericGrid.h"
#include "bindings/ScriptRouting.h"

class ScriptGrid : public ScriptPaintSizeRouting<qzGenericGrid>
{
public:
    ScriptGrid(qzWindow* parent, int x, int y, int width, int height, long style, const char* name);
    ~ScriptGrid() override;

    void OnChangeLabels() override;
    void OnChangeSelectionLabel() override;
    void OnCellChange(int row, int column) override;
    void OnCellLeftClick(int row, int column, int x, int y, Bool control, Bool shift) override;
    void OnCellRightClick(int row, int column, int x, int y, Bool control, Bool shift) override;

private:
    void RouteCellClick(const char* eventName, int row, int column, int x, int y, Bool control, Bool shift);
};

// Registers the grid family.
void RegisterGridScriptFunctions();

#endif
