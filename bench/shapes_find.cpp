// Finding the shape under the pointer on a canvas of 1,000 and of 10,000 shapes with as many
// lines: the time per probe, and how it grows with the number of shapes (the canvas's grid gives
// each probe the shapes near it, so ten times the shapes should cost at most twice as much).
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include <cstdio>
#include <vector>

namespace {

// n boxes of 20 x 20 on a grid 40 units apart, each joined to its right neighbour by a line.
struct Scene {
    std::vector<CanvasObject*> shapes;
    int columns;
    Scene(ObjectCanvas* canvas, int n)
    {
        columns = 100;
        for (int i = 0; i < n; ++i) {
            const float x = 40.0f * (i % columns), y = 40.0f * (i / columns);
            shapebench::Box* box = new shapebench::Box(20, 20);
            box->SetX(x);
            box->SetY(y);
            shapes.push_back(box);
            shapes.push_back(new shapebench::Segment(x + 10, y, x + 30, y));
        }
        for (CanvasObject* s : shapes) {
            s->AddToCanvas(canvas);
            s->Show(TRUE);
        }
    }
    ~Scene()
    {
        for (CanvasObject* s : shapes)
            delete s;
    }
};

// Seconds per probe over a fixed set of points spread over the scene (on boxes, on lines and on
// empty space).
double PerProbe(ObjectCanvas* canvas, int n)
{
    Scene scene(canvas, n);
    const int rows = (n + scene.columns - 1) / scene.columns;
    std::vector<std::pair<float, float>> probes;
    unsigned seed = 12345;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float x = float((seed >> 8) % (40u * unsigned(scene.columns)));
        seed = seed * 1103515245u + 12345u;
        const float y = float((seed >> 8) % (40u * unsigned(rows)));
        probes.emplace_back(x, y);
    }
    long found = 0;
    const double seconds = morvabench::Seconds([&] {
        for (auto [x, y] : probes) {
            int attachment;
            found += canvas->FindShape(x, y, &attachment) != nullptr;
        }
    }, 5);
    morvabench::Keep(found);
    return seconds / double(probes.size());
}

}  // namespace

int main()
{
    shapebench::Running run;
    const double small = PerProbe(run.canvas, 1000);
    const double large = PerProbe(run.canvas, 10000);
    std::printf("FindShape, 1,000 shapes and 1,000 lines: %.1f us per probe\n", small * 1e6);
    std::printf("FindShape, 10,000 shapes and 10,000 lines: %.1f us per probe\n", large * 1e6);
    morvabench::Goal("FindShape per probe, 10,000 / 1,000 shapes", large, small, 2.0);
    return 0;
}
