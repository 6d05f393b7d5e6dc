// Moving a shape whose lines all share one attachment: 10, 100 and 500 lines leave the top side of
// a rectangle for as many small rectangles above it. Each move erases the shape with its lines,
// moves it and re-routes and redraws every line into a memory bitmap. The time per move is
// printed with the time per line; the ratios compare the time per line at each size with that at
// the smaller size before it, so a value near 1 shows a move linear in its lines (placing each
// line among the others of its side must not cost time in proportion to their number).
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include <cstdio>
#include <vector>

#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "shapes/RectangleObject.h"

namespace {

// Seconds per move of a shape holding n lines on its top side.
double PerMove(qzDC* dc, int n)
{
    qzList shapes;
    RectangleObject* hub = new RectangleObject(600, 60);
    hub->SetX(400);
    hub->SetY(500);
    hub->SetAttachmentMode(TRUE);
    shapes.Append(hub);
    std::vector<RectangleObject*> ends;
    std::vector<LineObject*> lines;
    for (int i = 0; i < n; ++i) {
        RectangleObject* end = new RectangleObject(6, 6);
        end->SetX(10.0f + 780.0f * i / n);
        end->SetY(40.0f + (i % 7) * 20);
        ends.push_back(end);
        shapes.Append(end);
        LineObject* line = new LineObject;
        line->MakeLineControlPoints(2);
        hub->AddLine(line, end, 0, 0);
        lines.push_back(line);
        shapes.Append(line);
    }
    SetShapesDC(&shapes, dc, FALSE);
    hub->MoveLinks();

    const int moves = n < 250 ? 5000 / n : 20;
    float step = 1;
    const double seconds = morvabench::Seconds([&] {
        for (int i = 0; i < moves; ++i) {
            hub->Erase();
            hub->Move(hub->GetX() + step, hub->GetY());
            step = -step;
        }
    }, 5);
    for (LineObject* line : lines) {
        line->Unlink();
        delete line;
    }
    for (RectangleObject* end : ends)
        delete end;
    delete hub;
    return seconds / moves;
}

}  // namespace

int main()
{
    shapebench::Running running;
    qzBitmap bitmap(800, 600, 0);
    qzMemoryDC dc;
    dc.SelectObject(&bitmap);
    dc.SetBackground(WhiteBrush);
    dc.Clear();

    const int sizes[] = {10, 100, 500};
    double perLine[3];
    for (int i = 0; i < 3; ++i) {
        const double perMove = PerMove(&dc, sizes[i]);
        perLine[i] = perMove / sizes[i];
        std::printf("moving a shape with %3d lines on one side: %8.3f ms per move, %6.2f us per line\n", sizes[i],
                    perMove * 1e3, perLine[i] * 1e6);
    }
    for (int i = 1; i < 3; ++i)
        std::printf("time per line, %d lines / %d lines: ratio %.2f  (%.2f us / %.2f us)\n", sizes[i], sizes[i - 1],
                    perLine[i] / perLine[i - 1], perLine[i] * 1e6, perLine[i - 1] * 1e6);
    dc.SelectObject(nullptr);
    return 0;
}
