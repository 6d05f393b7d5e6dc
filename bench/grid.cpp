// The grid: filling a 50-column table inside a batch at 1,000 and at 10,000 rows (time per cell
// should not grow with the table), and painting the whole window at 100 and at 10,000 rows, at
// the top and scrolled to the middle (painting should cost what the window shows, not what the
// table holds).
#include "bench/bench.h"

#include <cstdio>
#include <string>

#include "addons/grid/qzGenericGrid.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

namespace {

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

const int kColumns = 50;

void Fill(qzGenericGrid* grid, int rows)
{
    grid->CreateGrid(rows, kColumns);
    grid->BeginBatch();
    char text[32];
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < kColumns; c++) {
            std::snprintf(text, sizeof text, "%d.%d", r, c);
            grid->SetCellValue(text, r, c);
        }
    grid->EndBatch();
}

// Seconds per cell of a filled table of that many rows (best of three).
double FillPerCell(qzGenericGrid* grid, int rows)
{
    double s = morvabench::Seconds([&] { Fill(grid, rows); }, 3);
    return s / (double(rows) * kColumns);
}

struct Paints {
    double top, middle;
};

Paints Paint(qzGenericGrid* grid, int rows)
{
    Fill(grid, rows);
    grid->AdjustScrollbars();
    Paints p;
    grid->SetScrollPosY(0);
    grid->UpdateDimensions();
    p.top = morvabench::Seconds([&] { grid->OnPaint(); }, 7);
    grid->SetScrollPosY(rows / 2);
    grid->UpdateDimensions();
    p.middle = morvabench::Seconds([&] { grid->OnPaint(); }, 7);
    grid->SetScrollPosY(0);
    return p;
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    {
        qzFrame* frame = new qzFrame(nullptr, "bench", 0, 0, 660, 520);
        qzGenericGrid* grid = new qzGenericGrid(frame, 0, 0, 640, 480);
        frame->SetClientSize(640, 480);
        frame->Show(TRUE);

        const double small = FillPerCell(grid, 1000), large = FillPerCell(grid, 10000);
        std::printf("fill in a batch, per cell      1,000 rows %8.3f us   10,000 rows %8.3f us\n", small * 1e6,
                    large * 1e6);
        morvabench::Ratio("fill per cell, 10,000 / 1,000 rows (flat: 1)", large, small);

        const Paints few = Paint(grid, 100), many = Paint(grid, 10000);
        std::printf("full paint at the top          100 rows %8.3f ms   10,000 rows %8.3f ms\n", few.top * 1e3,
                    many.top * 1e3);
        std::printf("full paint scrolled to middle  100 rows %8.3f ms   10,000 rows %8.3f ms\n", few.middle * 1e3,
                    many.middle * 1e3);
        morvabench::Ratio("paint at the top, 10,000 / 100 rows (flat: 1)", many.top, few.top);
        morvabench::Ratio("paint in the middle, 10,000 / 100 rows (flat: 1)", many.middle, few.middle);
        delete frame;
    }
    qzEntryCleanUp();
    return 0;
}
