// The host of the text buffer benchmarks: a 400 by 300 view over a memory bitmap; all the buffer
// needs of it is its drawing context and visible area.
#ifndef MORVA_BENCH_BENCH_MEDIA_HOST_H
#define MORVA_BENCH_BENCH_MEDIA_HOST_H

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "textwidgets/media/qzMediaTextBuffer.h"

namespace morvabench {

struct MemoryHost : qzBufferHost {
    qzBitmap bitmap{400, 300};
    qzMemoryDC dc;
    MemoryHost() { dc.SelectObject(&bitmap); }
    ~MemoryHost() override { dc.SelectObject(nullptr); }
    qzDC* GetBufferDC(float* x, float* y) override
    {
        *x = *y = 0;
        return &dc;
    }
    void GetVisibleArea(float* x, float* y, float* w, float* h, Bool) override
    {
        *x = *y = 0;
        *w = 400;
        *h = 300;
    }
    int ScrollIntoView(float, float, float, float, Bool, int) override { return 0; }
    void TakeFocus() override {}
    void ContentResized(Bool) override {}
    void InvalidateArea(float, float, float, float) override {}
    void SetPointer(qzCursor*) override {}
};

}  // namespace morvabench

#endif
