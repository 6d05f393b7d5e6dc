// Pasteboards for the tests: a canvas-like host over a memory bitmap that logs the areas it is
// asked to redraw, box snips of a fixed size that resize as asked (with a snip class of their own,
// so they go through files), and a pasteboard with events that carry made-up time stamps.
#ifndef MORVA_TESTS_TEXTWIDGETS_MEDIA_PASTEBOARD_FIXTURE_H
#define MORVA_TESTS_TEXTWIDGETS_MEDIA_PASTEBOARD_FIXTURE_H

#include "media_fixture.h"

#include "foundation/qzEvent.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "textwidgets/media/qzMediaGraphicBuffer.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzSnip.h"
#include "textwidgets/media/qzSnipClass.h"
#include "windows/qzKeyCodes.h"

#include <string>
#include <vector>

namespace mediatest {

// The view's origin is the buffer point at the window's top-left, as on a canvas.
struct BoardHost : qzBufferHost {
    int viewWidth, viewHeight;
    qzBitmap bitmap;
    qzMemoryDC dc;
    float viewX = 0, viewY = 0;
    struct Box {
        float x, y, w, h;
        bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    };
    std::vector<Box> invalidated;
    int resized = 0;

    explicit BoardHost(int width = 300, int height = 200) : viewWidth(width), viewHeight(height), bitmap(width, height)
    {
        standalone = 1;
        dc.SelectObject(&bitmap);
    }
    ~BoardHost() override { dc.SelectObject(nullptr); }

    qzDC* GetBufferDC(float* x, float* y) override
    {
        *x = viewX;
        *y = viewY;
        return &dc;
    }
    void GetVisibleArea(float* x, float* y, float* w, float* h, Bool) override
    {
        *x = viewX;
        *y = viewY;
        *w = (float)viewWidth;
        *h = (float)viewHeight;
    }
    int ScrollIntoView(float, float, float, float, Bool, int) override { return 0; }
    void TakeFocus() override {}
    void ContentResized(Bool) override { resized++; }
    void InvalidateArea(float x, float y, float w, float h) override { invalidated.push_back({x, y, w, h}); }
    void SetPointer(qzCursor*) override {}
};

// A box of a fixed size; it takes any size it is given.
struct BoxSnip : qzSnip {
    float width, height;
    BoxSnip(float width, float height);
    void GetExtent(qzDC*, float, float, float* w, float* h, float* descent, float* space, float* leftSpace,
                   float* rightSpace) override
    {
        for (float* zero : {descent, space, leftSpace, rightSpace})
            if (zero)
                *zero = 0;
        if (w)
            *w = width;
        if (h)
            *h = height;
    }
    int Resize(float w, float h) override
    {
        width = w;
        height = h;
        if (host)
            host->SnipResized(this, TRUE);
        return 1;
    }
    qzSnip* Copy() override
    {
        BoxSnip* copy = new BoxSnip(width, height);
        CopyBaseTo(copy);
        return copy;
    }
    void Write(qzMediaWriter& writer) override { writer.WriteFloat(width).WriteFloat(height); }
};

struct BoxSnipClass : qzSnipClass {
    BoxSnipClass() { SetName("testbox"); }
    qzSnip* Read(qzMediaReader& reader) override
    {
        float w = 0, h = 0;
        reader.ReadFloat(w).ReadFloat(h);
        return new BoxSnip(w, h);
    }
};

// Registered once: the registry keeps its classes to the end of the program.
inline qzSnipClass* BoxClass()
{
    static BoxSnipClass* boxClass = nullptr;
    if (!boxClass) {
        boxClass = new BoxSnipClass;
        qzGetSnipClassList()->Add(boxClass);
    }
    return boxClass;
}

inline BoxSnip::BoxSnip(float width, float height) : width(width), height(height) { snipClass = BoxClass(); }

// "width x height at x,y".
inline std::string Describe(qzSnipPlacement* at)
{
    char text[80];
    snprintf(text, sizeof text, "%gx%g at %g,%g", at->width, at->height, at->x, at->y);
    return text;
}

// Each snip of the stack, top first, as "width x height at x,y".
inline std::vector<std::string> Layout(qzMediaGraphicBuffer& b)
{
    std::vector<std::string> out;
    for (qzSnip* s = b.GetFirstSnip(); s; s = s->GetNext())
        out.push_back(Describe(b.FindLocation(s)));
    return out;
}

// A pasteboard (of the kind given) shown in a host, focused, with presses whose time stamps are
// far apart unless asked.
template <class Buffer>
struct BoardOf {
    BoardHost host;
    Buffer b;
    long now = 1000;

    explicit BoardOf(int width = 300, int height = 200) : host(width, height)
    {
        b.SetHost(&host);
        b.SetFocused(TRUE);
    }
    ~BoardOf() { b.SetHost(nullptr); }

    BoxSnip* Add(float x, float y, float w, float h)
    {
        BoxSnip* s = new BoxSnip(w, h);
        b.InsertSnipOnTop(s, x, y);
        return s;
    }
    // A fresh start for the test: no history.
    void Settle()
    {
        b.ClearUndoRings();
        host.invalidated.clear();
    }
    void Mouse(int type, float x, float y, Bool held, Bool shift = FALSE, long gap = 1000)
    {
        qzMouseEvent e(type);
        e.x = x - host.viewX;
        e.y = y - host.viewY;
        e.leftButtonDown = held;
        e.shiftDown = shift;
        e.timeStamp = now += gap;
        b.OnMouse(&e);
    }
    void Press(float x, float y, Bool shift = FALSE, long gap = 1000)
    {
        Mouse(qzEVENT_TYPE_LEFT_DOWN, x, y, TRUE, shift, gap);
    }
    void DragTo(float x, float y) { Mouse(qzEVENT_TYPE_MOTION, x, y, TRUE); }
    // Soon after the press.
    void Release(float x, float y) { Mouse(qzEVENT_TYPE_LEFT_UP, x, y, FALSE, FALSE, 10); }
    void Key(long code)
    {
        qzKeyEvent e(qzEVENT_TYPE_CHAR);
        e.keyCode = code;
        e.timeStamp = now += 50;
        b.OnKey(&e);
    }
    qzSnipPlacement* At(qzSnip* s) { return b.FindLocation(s); }
    std::vector<qzSnip*> Selected()
    {
        std::vector<qzSnip*> out;
        for (qzSnip* s = b.FindSelected(nullptr); s; s = b.FindSelected(s))
            out.push_back(s);
        return out;
    }
    std::vector<qzSnip*> Stack()
    {
        std::vector<qzSnip*> out;
        for (qzSnip* s = b.GetFirstSnip(); s; s = s->GetNext())
            out.push_back(s);
        return out;
    }
};

using Board = BoardOf<qzMediaGraphicBuffer>;

}  // namespace mediatest

#endif
