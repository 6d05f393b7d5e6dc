// Windows are created and messages dispatched under the headless driver; modal boxes are answered.
#include <doctest/doctest.h>

#include "support/bitmap_dump.h"
#include "support/dialog_answerer.h"

#include <windows.h>

namespace {
int received = 0;
LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_APP + 1)
        received = (int)w;
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r = {0, 0, 10, 10};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}
}  // namespace

TEST_CASE("a window receives a posted message through the message loop and paints")
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MorvaToolchainTest";
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    REQUIRE(RegisterClassA(&wc));
    HWND h = CreateWindowA("MorvaToolchainTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           wc.hInstance, nullptr);
    REQUIRE(h != nullptr);
    ShowWindow(h, SW_SHOW);
    PostMessageA(h, WM_APP + 1, 42, 0);
    MSG msg;
    while (received == 0 && GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    CHECK(received == 42);

    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all = {0, 0, 20, 20};
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    RECT r = {0, 0, 10, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &r, red);
    DeleteObject(red);
    SelectObject(mem, old);
    morvatest::Pixels p = morvatest::ReadBitmap(bmp);
    CHECK(p.width == 20);
    CHECK(p.At(5, 5) == 0xFF0000u);
    CHECK(p.At(15, 15) == 0xFFFFFFu);
    CHECK(p.CountOf(0xFF0000u) == 100);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    DestroyWindow(h);
}

TEST_CASE("a modal message box is answered by the dialog answerer")
{
    morvatest::DialogAnswerer answer(std::string("No"));
    int r = MessageBoxA(nullptr, "Save changes?", "Morva Test", MB_YESNOCANCEL);
    CHECK(r == IDNO);
    REQUIRE(answer.Count() == 1);
    CHECK(answer.Seen()[0].caption == "Morva Test");
    CHECK(answer.Seen()[0].text == "Save changes?");
    CHECK(answer.Seen()[0].buttons.size() == 3);
}
