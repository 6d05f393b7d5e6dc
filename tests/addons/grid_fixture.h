// A running application with a frame holding one grid that records its hooks, and a cell class
// that counts the cells alive, so tests can see which operations make and free cells.
#ifndef MORVA_TESTS_ADDONS_GRID_FIXTURE_H
#define MORVA_TESTS_ADDONS_GRID_FIXTURE_H

#include <doctest/doctest.h>

#include "addons/grid/qzGenericGrid.h"
#include "controls/qzText.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

#include <string>
#include <vector>

namespace gridtest {

// A static inside an inline function gives one counter to all test files that include this header.
// The reference lets the fixture reset it.
inline int& LiveCells()
{
    static int live = 0;
    return live;
}

class CountedCell : public qzGridEntry
{
public:
    explicit CountedCell(qzGenericGrid* grid) : qzGridEntry(grid) { LiveCells()++; }
    ~CountedCell() override { LiveCells()--; }
};

class RecordingGrid : public qzGenericGrid
{
public:
    RecordingGrid(qzWindow* parent, int width, int height) : qzGenericGrid(parent, 0, 0, width, height) {}
    qzGridEntry* NewCell() override { return new CountedCell(this); }
    // Calls the base version because that one updates the edit item's label. The other hooks here
    // just record.
    void OnChangeSelectionLabel() override
    {
        events.push_back("label");
        qzGenericGrid::OnChangeSelectionLabel();
    }
    void OnCellChange(int row, int column) override
    {
        events.push_back("change " + std::to_string(row) + " " + std::to_string(column));
    }
    void OnCellLeftClick(int row, int column, int, int, Bool control, Bool shift) override
    {
        // Control is written as 8 and shift as 4, so a click on row 1, column 2 with both held
        // gives "left 1 2 8 4".
        events.push_back("left " + std::to_string(row) + " " + std::to_string(column) + " " +
                         std::to_string(control ? 8 : 0) + " " + std::to_string(shift ? 4 : 0));
    }
    void OnCellRightClick(int row, int column, int, int, Bool, Bool) override
    {
        events.push_back("right " + std::to_string(row) + " " + std::to_string(column));
    }
    std::vector<std::string> events;
};

class GridApp : public qzApp
{
public:
    qzWindow* OnInit() override
    {
        frame = new qzFrame(nullptr, "Grid", 20, 20, 480, 400);
        return frame;
    }
    qzFrame* frame = nullptr;
};

// Several rounds, since handling one message can post another.
inline void Pump()
{
    for (int i = 0; i < 20; i++)
        qzYield();
}

// `app` is a member so that it exists before qzEntryInit runs in the constructor and still exists
// when the destructor cleans up.
struct Running {
    GridApp app;
    RecordingGrid* grid = nullptr;
    explicit Running(int width = 400, int height = 300)
    {
        // The counter outlives a test case, so each one starts it from zero.
        LiveCells() = 0;
        // REQUIRE stops the test here on failure, before `app.frame` is used.
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        app.frame->Show(TRUE);
        grid = new RecordingGrid(app.frame, width, height);
        // The frame gives its only child its whole client area.
        app.frame->SetClientSize(width, height);
        grid->SetSize(0, 0, width, height, 0);
        Pump();
    }
    ~Running() { qzEntryCleanUp(); }
    HWND Handle() const { return grid->GetHWND(); }
};

}  // namespace gridtest

#endif
