// Drawing in tests: a white memory bitmap with a context to draw on, read back as pixels, and the
// box around what was drawn. For programs that link the graphics library.
#ifndef MORVA_TESTS_SUPPORT_PAPER_H
#define MORVA_TESTS_SUPPORT_PAPER_H

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "support/bitmap_dump.h"

namespace morvatest {

struct Paper {
    qzBitmap bitmap;
    qzMemoryDC dc;
    Paper(int width, int height) : bitmap(width, height, -1)
    {
        dc.SelectObject(&bitmap);
        dc.SetBackground(StockWhiteBrush);
        dc.Clear();
    }
    ~Paper() { dc.SelectObject(nullptr); }
    Pixels Read()
    {
        dc.SelectObject(nullptr);
        Pixels pixels = ReadBitmap(bitmap.GetHBITMAP());
        dc.SelectObject(&bitmap);
        return pixels;
    }
};

// Bounding box of the pixels that differ from the colour (x1 = -1 when none do).
struct Extent {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};
inline Extent ExtentOfNot(const Pixels& pixels, unsigned colour)
{
    Extent e;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.At(x, y) == colour)
                continue;
            if (e.x1 < 0 || x < e.x1)
                e.x1 = x;
            if (e.y1 < 0 || y < e.y1)
                e.y1 = y;
            if (x > e.x2)
                e.x2 = x;
            if (y > e.y2)
                e.y2 = y;
        }
    return e;
}

}  // namespace morvatest

#endif
