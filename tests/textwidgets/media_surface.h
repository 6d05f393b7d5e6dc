// A white memory bitmap to measure and draw snips on, with the black pen, and its pixels read back.
#ifndef MORVA_TESTS_TEXTWIDGETS_MEDIA_SURFACE_H
#define MORVA_TESTS_TEXTWIDGETS_MEDIA_SURFACE_H

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"

namespace mediatest {

struct Surface {
    qzBitmap bitmap{200, 100};
    qzMemoryDC dc;
    Surface()
    {
        dc.SelectObject(&bitmap);
        dc.SetBrush(StockWhiteBrush);
        dc.SetPen(StockTransparentPen);
        dc.DrawRectangle(0, 0, 200, 100);
        dc.SetPen(StockBlackPen);
    }
    ~Surface() { dc.SelectObject(nullptr); }
    bool Dark(float x, float y)
    {
        qzColour c;
        dc.GetPixel(x, y, &c);
        return c.Red() < 128;
    }
};

}  // namespace mediatest

#endif
