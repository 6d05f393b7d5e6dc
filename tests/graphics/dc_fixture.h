// Shared set-up of the device-context tests: the stock objects and a memory bitmap to draw on.
#ifndef MORVA_TESTS_GRAPHICS_DC_FIXTURE_H
#define MORVA_TESTS_GRAPHICS_DC_FIXTURE_H

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzBrush.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "support/bitmap_dump.h"

namespace dctest {

const unsigned kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

// The colour database and stock objects, made once for the whole test program.
void EnsureStockObjects();

// A memory context with a white bitmap of the given size selected, black pen, no brush fill.
struct Canvas {
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // What the bitmap holds now (selected out for the read and back in).
    morvatest::Pixels Read();

    qzBitmap bitmap;
    qzMemoryDC dc;
};

// Bounding rectangle of the pixels that differ from the colour: x1, y1, x2, y2 inclusive;
// x1 = -1 when every pixel has the colour.
struct Box {
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};
Box BoxOfNot(const morvatest::Pixels& pixels, unsigned colour);


inline void EnsureStockObjects()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qzClassRecord::InitializeClasses();
    qzInitializeGraphicsObjects();
}

inline Canvas::Canvas(int width, int height) : bitmap(width, height, 0)
{
    EnsureStockObjects();
    dc.SelectObject(&bitmap);
    dc.SetBackground(StockWhiteBrush);
    dc.Clear();
    dc.SetPen(StockBlackPen);
    dc.SetBrush(StockTransparentBrush);
}

inline Canvas::~Canvas()
{
    dc.SelectObject(nullptr);
}

inline morvatest::Pixels Canvas::Read()
{
    dc.SelectObject(nullptr);
    morvatest::Pixels pixels = morvatest::ReadBitmap((HBITMAP)bitmap.GetHBITMAP());
    dc.SelectObject(&bitmap);
    return pixels;
}

inline Box BoxOfNot(const morvatest::Pixels& pixels, unsigned colour)
{
    Box box;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.At(x, y) == colour)
                continue;
            if (box.x1 < 0) {
                box.x1 = box.x2 = x;
                box.y1 = box.y2 = y;
            }
            box.x1 = x < box.x1 ? x : box.x1;
            box.x2 = x > box.x2 ? x : box.x2;
            box.y1 = y < box.y1 ? y : box.y1;
            box.y2 = y > box.y2 ? y : box.y2;
        }
    return box;
}

}  // namespace dctest

#endif
