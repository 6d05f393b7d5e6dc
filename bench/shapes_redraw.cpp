// A full redraw of a diagram of 1,000 labelled rectangles and 1,000 lines joining them, drawn by
// the shapes into a memory bitmap, against the same primitives (the polylines, the rectangles and
// each label clipped to its box) drawn with plain GDI calls into the same kind of bitmap with the
// same pens, brush and font. The plain side selects an object only when it changes; the shapes
// set their tools for every shape, as they must. Both pictures must be identical pixel for pixel,
// or the run fails.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "shapes/ObjectRegion.h"
#include "shapes/RectangleObject.h"

namespace {

const int kWidth = 2048, kHeight = 800;
const int kColumns = 40, kRows = 25;

// The diagram as shapes: a grid of rectangles, each joined to its right neighbour, and the first
// ones to the rectangle below until there are 1,000 lines.
struct Diagram {
    std::vector<RectangleObject*> boxes;
    std::vector<LineObject*> lines;
    qzList drawingOrder;  // the lines first, then the rectangles

    explicit Diagram(qzDC* dc)
    {
        char label[16];
        for (int i = 0; i < kColumns * kRows; ++i) {
            RectangleObject* box = new RectangleObject(42, 20);
            box->SetX(30.0f + 50 * (i % kColumns));
            box->SetY(20.0f + 30 * (i / kColumns));
            std::snprintf(label, sizeof label, "N%d", i);
            box->SetDefaultRegionText(label);
            boxes.push_back(box);
        }
        for (int i = 0; i < kColumns * kRows; ++i)
            if ((i + 1) % kColumns != 0)
                Join(boxes[i], boxes[i + 1]);
        for (int i = 0; lines.size() < 1000; ++i)
            Join(boxes[i], boxes[i + kColumns]);
        for (LineObject* line : lines)
            drawingOrder.Append(line);
        for (RectangleObject* box : boxes)
            drawingOrder.Append(box);
        SetShapesDC(&drawingOrder, dc, FALSE);
        for (RectangleObject* box : boxes)
            box->MoveLinks();
    }
    ~Diagram()
    {
        for (LineObject* line : lines) {
            line->Unlink();
            delete line;
        }
        for (RectangleObject* box : boxes)
            delete box;
    }
    void Join(RectangleObject* from, RectangleObject* to)
    {
        LineObject* line = new LineObject;
        line->MakeLineControlPoints(2);
        from->AddLine(line, to);
        lines.push_back(line);
    }
    void Redraw()
    {
        for (qzNode* node = drawingOrder.First(); node; node = node->Next())
            ((CanvasObject*)node->Data())->Draw();
    }
};

// ---- plain GDI ----

struct PlainLine {
    POINT points[2];
};
struct PlainBox {
    RECT box;
    RECT clip;
    std::vector<std::pair<POINT, std::string>> texts;
};

struct Plain {
    HDC dc;
    HBITMAP bitmap, oldBitmap;
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    std::vector<PlainLine> lines;
    std::vector<PlainBox> boxes;

    // The primitives of the diagram as the shapes placed them (after their first drawing).
    explicit Plain(Diagram& diagram)
    {
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        dc = CreateCompatibleDC(nullptr);
        oldBitmap = (HBITMAP)SelectObject(dc, bitmap);
        pen = (HPEN)BlackPen->GetNativeHandle();
        brush = (HBRUSH)WhiteBrush->GetNativeHandle();
        font = (HFONT)NormalFont->GetNativeHandle();
        for (LineObject* line : diagram.lines) {
            float x1, y1, x2, y2;
            line->GetEnds(&x1, &y1, &x2, &y2);
            lines.push_back({{{(LONG)x1, (LONG)y1}, {(LONG)x2, (LONG)y2}}});
        }
        for (RectangleObject* shape : diagram.boxes) {
            float w, h;
            shape->GetOwnSize(&w, &h);
            const float left = shape->GetX() - w / 2, top = shape->GetY() - h / 2;
            PlainBox b;
            b.box = {(LONG)left, (LONG)top, (LONG)(left + w), (LONG)(top + h)};
            b.clip = b.box;
            ObjectRegion* region = (ObjectRegion*)shape->GetRegions().First()->Data();
            for (qzNode* node = region->GetFormattedText().First(); node; node = node->Next()) {
                const ObjectTextLine* text = (const ObjectTextLine*)node->Data();
                b.texts.push_back({{(LONG)(shape->GetX() + text->x), (LONG)(shape->GetY() + text->y)}, text->line});
            }
            boxes.push_back(b);
        }
    }
    ~Plain()
    {
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    void Clear()
    {
        RECT all = {0, 0, kWidth, kHeight};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    void Redraw()
    {
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        for (PlainLine& line : lines)
            Polyline(dc, line.points, 2);
        SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        for (const PlainBox& b : boxes) {
            Rectangle(dc, b.box.left, b.box.top, b.box.right, b.box.bottom);
            IntersectClipRect(dc, b.clip.left, b.clip.top, b.clip.right, b.clip.bottom);
            for (const auto& text : b.texts)
                TextOutA(dc, text.first.x, text.first.y, text.second.c_str(), (int)text.second.size());
            SelectClipRgn(dc, nullptr);
        }
    }
};

}  // namespace

int main()
{
    shapebench::Running running;
    bool same = true;
    {
        qzBitmap bitmap(kWidth, kHeight, 0);
        qzMemoryDC dc;
        dc.SelectObject(&bitmap);
        dc.SetBackground(WhiteBrush);
        {
            Diagram diagram(&dc);
            dc.Clear();
            diagram.Redraw();  // centres the labels
            Plain plain(diagram);

            double shapesBest = 1e30, plainBest = 1e30;
            for (int run = 0; run < 40; ++run) {
                const double p = morvabench::Once([&] { plain.Clear(); }, [&] { plain.Redraw(); });
                const double s = morvabench::Once([&] { dc.Clear(); }, [&] { diagram.Redraw(); });
                plainBest = p < plainBest ? p : plainBest;
                shapesBest = s < shapesBest ? s : shapesBest;
            }
            morvabench::Ratio("redraw of 1,000 labelled rectangles and 1,000 lines: shapes / plain GDI",
                              shapesBest, plainBest);

            dc.SelectObject(nullptr);
            std::vector<unsigned> mine = morvabench::Pixels((HBITMAP)bitmap.GetHBITMAP(), kWidth, kHeight);
            dc.SelectObject(&bitmap);
            SelectObject(plain.dc, plain.oldBitmap);
            std::vector<unsigned> theirs = morvabench::Pixels(plain.bitmap, kWidth, kHeight);
            SelectObject(plain.dc, plain.bitmap);
            if (const size_t differ = morvabench::Differing(mine, theirs)) {
                std::printf("  FAILED: the pictures differ in %zu pixels\n", differ);
                same = false;
            }
        }
        dc.SelectObject(nullptr);
    }
    return same ? 0 : 1;
}
