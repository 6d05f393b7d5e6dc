// The library started for the toolbar, button bar and text window tests, a frame to put them
// on, and small helpers (solid bitmaps, pixels of a window, pumping messages).
#ifndef MORVA_TESTS_CONTROLS_TOOLTEST_SUPPORT_H
#define MORVA_TESTS_CONTROLS_TOOLTEST_SUPPORT_H

#include "graphics/qzBitmap.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

#include "support/library_fixture.h"

#include <doctest/doctest.h>

#include <windows.h>

namespace tooltest {

// The library is up for as long as the object lives, with one frame as the top window.
struct Library : morvatest::LibraryRun {
    qzFrame* frame = nullptr;
    explicit Library(int width = 400, int height = 300)
    {
        frame = new qzFrame(nullptr, "tools", 20, 20, width, height);
        app.SetTopWindow(frame);
        frame->Show(TRUE);
    }
    ~Library()
    {
        app.SetTopWindow(nullptr);
        delete frame;
    }
};

using morvatest::Pump;

// A bitmap of one colour.
inline qzBitmap* SolidBitmap(int width, int height, COLORREF colour)
{
    qzBitmap* bitmap = new qzBitmap(width, height, -1);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap->GetHBITMAP());
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// A pixel of what the window shows now.
inline COLORREF PixelAt(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

}  // namespace tooltest

#endif
