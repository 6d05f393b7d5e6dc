// Redrawing a picture through the library's device context against the same primitives drawn with
// plain GDI calls into the same kind of memory bitmap. Three scenes: 1,000 labelled rectangles
// joined by lines, the same with 10,000, and 10,000 short labels in two fonts and three colours.
// The library side sets its pen, brush, font and text colours before every shape, as drawing code
// that knows nothing of what was drawn before does; the plain side selects an object only when it
// changes. Both pictures must be identical pixel for pixel, or the run fails.
#include "bench/bench.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/qzObject.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"

namespace {

const int kWidth = 2048, kHeight = 1280;

struct Rgb {
    unsigned char r, g, b;
};
const Rgb kFills[4] = {{255, 255, 255}, {255, 255, 204}, {204, 229, 255}, {229, 255, 204}};
const Rgb kInk[3] = {{0, 0, 0}, {153, 0, 0}, {0, 0, 153}};
const Rgb kEdge = {96, 96, 96};

struct Node {
    int x, y, w, h;
    int fill;
    char label[12];
};
struct Edge {
    int x1, y1, x2, y2;
};
struct Label {
    int x, y;
    int font, ink;
    char text[12];
};

// A grid of nodes, each joined to its right and lower neighbours; past the bitmap's height the
// grid starts again a few pixels further on, so large diagrams overlap.
void MakeDiagram(int count, std::vector<Node>& nodes, std::vector<Edge>& edges)
{
    const int columns = 40, rows = 40, stepX = 50, stepY = 30;
    nodes.resize(count);
    for (int i = 0; i < count; ++i) {
        Node& n = nodes[i];
        int layer = i / (columns * rows);
        n.x = 4 + (i % columns) * stepX + layer * 7;
        n.y = 4 + ((i / columns) % rows) * stepY + layer * 5;
        n.w = 42;
        n.h = 20;
        n.fill = i % 4;
        std::snprintf(n.label, sizeof n.label, "N%d", i);
    }
    for (int i = 0; i < count; ++i) {
        const Node& a = nodes[i];
        if ((i + 1) % columns != 0 && i + 1 < count) {
            const Node& b = nodes[i + 1];
            edges.push_back({a.x + a.w, a.y + a.h / 2, b.x, b.y + b.h / 2});
        }
        if (i + columns < count && (i / columns) % rows != rows - 1) {
            const Node& b = nodes[i + columns];
            edges.push_back({a.x + a.w / 2, a.y + a.h, b.x + b.w / 2, b.y});
        }
    }
}

// Columns of labels: every tenth one a heading in the bold font, each group of ten in one ink.
void MakeLabels(int count, std::vector<Label>& labels)
{
    const int perColumn = 100, columns = 20;
    labels.resize(count);
    for (int i = 0; i < count; ++i) {
        Label& l = labels[i];
        int column = i / perColumn, layer = column / columns;
        l.x = 4 + (column % columns) * 100 + layer * 9;
        l.y = 4 + (i % perColumn) * 12 + layer * 3;
        l.font = i % 10 == 0 ? 1 : 0;
        l.ink = (i / 10) % 3;
        std::snprintf(l.text, sizeof l.text, i % 10 == 0 ? "Group %d" : "item %d", i);
    }
}

// ---- the library's way ----

struct Library {
    qzBitmap bitmap{kWidth, kHeight, 0};
    qzPen outline{qzColour(0, 0, 0), 1, qzSOLID};
    qzPen line{qzColour(kEdge.r, kEdge.g, kEdge.b), 1, qzSOLID};
    qzBrush* fills[4];
    qzColour inks[3];
    qzFont plain{8, qzSWISS, qzNORMAL, qzNORMAL};
    qzFont bold{8, qzSWISS, qzNORMAL, qzBOLD};
    qzMemoryDC dc;  // last, so that it lets go of the objects above before they go

    Library()
    {
        for (int i = 0; i < 4; ++i)
            fills[i] = new qzBrush(qzColour(kFills[i].r, kFills[i].g, kFills[i].b), qzSOLID);
        for (int i = 0; i < 3; ++i)
            inks[i].Set(kInk[i].r, kInk[i].g, kInk[i].b);
        dc.SelectObject(&bitmap);
        dc.SetBackground(StockWhiteBrush);
    }
    ~Library()
    {
        dc.SelectObject(nullptr);
        dc.SetBrush(nullptr);
        for (qzBrush* b : fills)
            delete b;
    }
    void Clear() { dc.Clear(); }

    void Diagram(const std::vector<Node>& nodes, const std::vector<Edge>& edges)
    {
        for (const Edge& e : edges) {
            dc.SetPen(&line);
            dc.DrawLine((float)e.x1, (float)e.y1, (float)e.x2, (float)e.y2);
        }
        for (const Node& n : nodes) {
            dc.SetPen(&outline);
            dc.SetBrush(fills[n.fill]);
            dc.DrawRectangle((float)n.x, (float)n.y, (float)n.w, (float)n.h);
            dc.SetFont(&plain);
            dc.SetTextForeground(&inks[0]);
            dc.SetBackgroundMode(qzTRANSPARENT);
            dc.DrawText(n.label, (float)(n.x + 4), (float)(n.y + 3));
        }
    }

    void Labels(const std::vector<Label>& labels)
    {
        for (const Label& l : labels) {
            dc.SetFont(l.font ? &bold : &plain);
            dc.SetTextForeground(&inks[l.ink]);
            dc.SetBackgroundMode(qzTRANSPARENT);
            dc.DrawText(l.text, (float)l.x, (float)l.y);
        }
    }
};

// ---- plain GDI ----

HFONT PlainFont(int weight)
{
    return CreateFontA(8 * 96 / 72, 0, 0, 0, weight, FALSE, 0, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | DEFAULT_PITCH, "Arial");
}

struct Plain {
    HDC dc;
    HBITMAP bitmap, oldBitmap;
    HPEN outline, line;
    HBRUSH fills[4];
    COLORREF inks[3];
    HFONT fonts[2];
    HGDIOBJ oldPen, oldBrush, oldFont;

    Plain()
    {
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        dc = CreateCompatibleDC(nullptr);
        oldBitmap = (HBITMAP)SelectObject(dc, bitmap);
        outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        line = CreatePen(PS_SOLID, 1, RGB(kEdge.r, kEdge.g, kEdge.b));
        for (int i = 0; i < 4; ++i)
            fills[i] = CreateSolidBrush(RGB(kFills[i].r, kFills[i].g, kFills[i].b));
        for (int i = 0; i < 3; ++i)
            inks[i] = RGB(kInk[i].r, kInk[i].g, kInk[i].b);
        fonts[0] = PlainFont(FW_NORMAL);
        fonts[1] = PlainFont(FW_BOLD);
        oldPen = SelectObject(dc, outline);
        oldBrush = SelectObject(dc, fills[0]);
        oldFont = SelectObject(dc, fonts[0]);
    }
    ~Plain()
    {
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(outline);
        DeleteObject(line);
        for (HBRUSH b : fills)
            DeleteObject(b);
        for (HFONT f : fonts)
            DeleteObject(f);
    }
    void Clear()
    {
        RECT all = {0, 0, kWidth, kHeight};
        FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }

    void Diagram(const std::vector<Node>& nodes, const std::vector<Edge>& edges)
    {
        SelectObject(dc, line);
        for (const Edge& e : edges) {
            MoveToEx(dc, e.x1, e.y1, nullptr);
            LineTo(dc, e.x2, e.y2);
        }
        SelectObject(dc, outline);
        SelectObject(dc, fonts[0]);
        SetTextColor(dc, inks[0]);
        SetBkMode(dc, TRANSPARENT);
        int fill = -1;
        for (const Node& n : nodes) {
            if (n.fill != fill) {
                fill = n.fill;
                SelectObject(dc, fills[fill]);
            }
            Rectangle(dc, n.x, n.y, n.x + n.w, n.y + n.h);
            TextOutA(dc, n.x + 4, n.y + 3, n.label, (int)std::strlen(n.label));
        }
    }

    void Labels(const std::vector<Label>& labels)
    {
        SetBkMode(dc, TRANSPARENT);
        int font = -1, ink = -1;
        for (const Label& l : labels) {
            if (l.font != font) {
                font = l.font;
                SelectObject(dc, fonts[font]);
            }
            if (l.ink != ink) {
                ink = l.ink;
                SetTextColor(dc, inks[ink]);
            }
            TextOutA(dc, l.x, l.y, l.text, (int)std::strlen(l.text));
        }
    }
};

// ---- measuring and comparing ----

// Runs both sides in turn, best of several runs each, checks the pictures and prints the ratio;
// FALSE when the pictures differ.
template <class LibDraw, class PlainDraw>
bool Scene(const char* what, Library& lib, Plain& plain, LibDraw libDraw, PlainDraw plainDraw, int runs)
{
    double libBest = 1e30, plainBest = 1e30;
    for (int run = 0; run < runs; ++run) {
        // The bitmap is cleared first, untimed: anti-aliased text drawn over itself is another picture.
        double p = morvabench::Once([&] { plain.Clear(); }, plainDraw);
        double l = morvabench::Once([&] { lib.Clear(); }, libDraw);
        plainBest = p < plainBest ? p : plainBest;
        libBest = l < libBest ? l : libBest;
    }
    // Both bitmaps hold the last run's picture; the library's is read with its bitmap selected out.
    lib.dc.SelectObject(nullptr);
    std::vector<unsigned> mine = morvabench::Pixels((HBITMAP)lib.bitmap.GetHBITMAP(), kWidth, kHeight);
    lib.dc.SelectObject(&lib.bitmap);
    SelectObject(plain.dc, plain.oldBitmap);
    std::vector<unsigned> theirs = morvabench::Pixels(plain.bitmap, kWidth, kHeight);
    SelectObject(plain.dc, plain.bitmap);
    const size_t differ = morvabench::Differing(mine, theirs);
    morvabench::Ratio(what, libBest, plainBest);
    if (differ) {
        std::printf("  FAILED: the pictures differ in %zu pixels\n", differ);
        return false;
    }
    return true;
}

}  // namespace

int main()
{
    qzClassRecord::InitializeClasses();
    qzInitializeGraphicsObjects();
    bool same = true;
    {
        Library lib;
        Plain plain;
        std::vector<Node> nodes;
        std::vector<Edge> edges;
        MakeDiagram(1000, nodes, edges);
        same &= Scene("1,000 labelled rectangles with lines: qzDC / plain GDI", lib, plain,
                      [&] { lib.Diagram(nodes, edges); }, [&] { plain.Diagram(nodes, edges); }, 60);
        nodes.clear();
        edges.clear();
        MakeDiagram(10000, nodes, edges);
        same &= Scene("10,000 labelled rectangles with lines: qzDC / plain GDI", lib, plain,
                      [&] { lib.Diagram(nodes, edges); }, [&] { plain.Diagram(nodes, edges); }, 20);
        std::vector<Label> labels;
        MakeLabels(10000, labels);
        same &= Scene("10,000 labels, two fonts, three colours: qzDC / plain GDI", lib, plain,
                      [&] { lib.Labels(labels); }, [&] { plain.Labels(labels); }, 20);
    }
    qzDeleteGraphicsObjects();
    return same ? 0 : 1;
}
