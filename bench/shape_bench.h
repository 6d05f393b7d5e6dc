// What the shape benchmarks share: the libraries started with a shape canvas on a hidden frame,
// and two plain shapes (a box, and a straight line hit within 3 units).
#ifndef MORVA_BENCH_SHAPE_BENCH_H
#define MORVA_BENCH_SHAPE_BENCH_H

#include <cmath>

#include "shapes/LineObject.h"
#include "shapes/ObjectCanvas.h"
#include "shapes/ShapeLibrary.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

namespace shapebench {

struct NoWindowApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// The libraries are up, with a canvas, for as long as the object lives.
struct Running {
    NoWindowApp app;
    qzFrame* frame = nullptr;
    ObjectCanvas* canvas = nullptr;
    Running()
    {
        qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE);
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        frame = new qzFrame(nullptr, "bench", 0, 0, 400, 300);
        canvas = new ObjectCanvas(frame, 0, 0, 400, 300);
    }
    ~Running()
    {
        delete frame;
        CleanUpObjectGraphics();
        qzEntryCleanUp();
    }
};

class Box : public CanvasObject
{
public:
    Box(float w, float h) : width(w), height(h) { SizeDefaultRegion(); }
    void GetOwnSize(float* w, float* h) override
    {
        *w = width;
        *h = height;
    }
    void SetSize(float w, float h, Bool) override
    {
        width = w;
        height = h;
        SizeDefaultRegion();
    }
    CanvasObject* Clone() override { return new Box(width, height); }
    float width, height;
};

class Segment : public LineObject
{
public:
    Segment(float ax, float ay, float bx, float by) : x1(ax), y1(ay), x2(bx), y2(by)
    {
        SetX((ax + bx) / 2);
        SetY((ay + by) / 2);
    }
    void GetOwnSize(float* w, float* h) override
    {
        *w = std::fabs(x2 - x1);
        *h = std::fabs(y2 - y1);
    }
    Bool HitTest(float x, float y, int* attachment, float* distance) override
    {
        const float dx = x2 - x1, dy = y2 - y1;
        const float l2 = dx * dx + dy * dy;
        float t = l2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / l2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const float d = std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
        if (d > 3)
            return FALSE;
        *attachment = 0;
        *distance = d;
        return TRUE;
    }
    void OnMoveLink(Bool) override {}
    CanvasObject* Clone() override { return new Segment(x1, y1, x2, y2); }
    float x1, y1, x2, y2;
};

}  // namespace shapebench

#endif
