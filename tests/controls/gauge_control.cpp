// The "zYzGauge" window class: its messages, the fill in each orientation, the percentage text
// and the 3-D bezel.
#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>

#include "fafa_fixture.h"

using namespace fafatest;

namespace {

const unsigned BLUE = 0x0000FF;  // the default bar colour as the pixel reader gives it
const unsigned WHITE = 0xFFFFFF;

HWND MakeGauge(Host& host, DWORD style, int width, int height)
{
    return host.Create("zYzGauge", "", style, 10, 10, width, height, 1);
}

// What the bar rectangle should show: the empty part in the background colour with the text in
// the bar colour, the filled part the other way round, the text centred over the whole bar.
morvatest::Pixels ExpectedBar(int W, int H, const RECT& filled, const char* text)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE s;
    GetTextExtentPoint32A(dc, text, (int)std::strlen(text), &s);
    int x = (W - s.cx) / 2, y = (H - s.cy) / 2;
    RECT all = {0, 0, W, H};
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 255, 255));
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &all, text, (int)std::strlen(text), nullptr);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 255));
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &filled, text, (int)std::strlen(text), nullptr);
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    morvatest::Pixels p = morvatest::ReadBitmap(bitmap);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return p;
}

// The bar rectangle of a gauge without bezel: inside the one-pixel black frame.
morvatest::Pixels BarOf(const morvatest::Pixels& shot)
{
    morvatest::Pixels bar;
    bar.width = shot.width - 2;
    bar.height = shot.height - 2;
    for (int y = 1; y < shot.height - 1; y++)
        for (int x = 1; x < shot.width - 1; x++)
            bar.rgb.push_back(shot.At(x, y));
    return bar;
}

}  // namespace

TEST_CASE("gauge messages: defaults, setters and getters, 16-bit values")
{
    Host host;
    REQUIRE(zYzGaugeInitialize(GetModuleHandleA(nullptr)));  // a second call answers 1 at once
    HWND gauge = MakeGauge(host, 0, 100, 20);
    REQUIRE(gauge);
    CHECK(SendMessageA(gauge, ZGM_GETRANGE, 0, 0) == 100);
    CHECK(SendMessageA(gauge, ZGM_GETPOSITION, 0, 0) == 0);
    CHECK(SendMessageA(gauge, ZGM_GETORIENTATION, 0, 0) == ZGO_LEFT_TO_RIGHT);
    CHECK(SendMessageA(gauge, ZGM_GETSHADOWWIDTH, 0, 0) == 2);
    CHECK(SendMessageA(gauge, ZGM_GETBEZELFACE, 0, 0) == 2);
    CHECK(SendMessageA(gauge, WM_GETFONT, 0, 0) == 0);
    CHECK((COLORREF)SendMessageA(gauge, ZGM_GETBARCOLOUR, 0, 0) == zYzGaugeDefaultBarColour);
    CHECK((COLORREF)SendMessageA(gauge, ZGM_GETBACKCOLOUR, 0, 0) == zYzGaugeDefaultBackColour);

    SendMessageA(gauge, ZGM_SETRANGE, 500, 0);
    SendMessageA(gauge, ZGM_SETPOSITION, 0x10000 + 7, 0);  // kept to 16 bits
    SendMessageA(gauge, ZGM_SETORIENTATION, ZGO_TOP_TO_BOTTOM, 0);
    SendMessageA(gauge, ZGM_SETSHADOWWIDTH, 3, 0);
    SendMessageA(gauge, ZGM_SETBEZELFACE, 4, 0);
    CHECK(SendMessageA(gauge, ZGM_GETRANGE, 0, 0) == 500);
    CHECK(SendMessageA(gauge, ZGM_GETPOSITION, 0, 0) == 7);
    CHECK(SendMessageA(gauge, ZGM_GETORIENTATION, 0, 0) == ZGO_TOP_TO_BOTTOM);
    CHECK(SendMessageA(gauge, ZGM_GETSHADOWWIDTH, 0, 0) == 3);
    CHECK(SendMessageA(gauge, ZGM_GETBEZELFACE, 0, 0) == 4);

    SendMessageA(gauge, ZGM_DELTAPOSITION, 10, 0);
    CHECK(SendMessageA(gauge, ZGM_GETPOSITION, 0, 0) == 17);
    SendMessageA(gauge, ZGM_DELTAPOSITION, 65535, 0);  // minus one, by wrap-around
    CHECK(SendMessageA(gauge, ZGM_GETPOSITION, 0, 0) == 16);
    SendMessageA(gauge, ZGM_SETPOSITION, 0, 0);
    SendMessageA(gauge, ZGM_DELTAPOSITION, 65535, 0);
    CHECK(SendMessageA(gauge, ZGM_GETPOSITION, 0, 0) == 65535);

    HFONT font = (HFONT)GetStockObject(ANSI_VAR_FONT);
    SendMessageA(gauge, WM_SETFONT, (WPARAM)font, 0);
    CHECK((HFONT)SendMessageA(gauge, WM_GETFONT, 0, 0) == font);
    SendMessageA(gauge, WM_SETFONT, 0, 1);
    CHECK(SendMessageA(gauge, WM_GETFONT, 0, 0) == 0);

    // The colours change without a repaint.
    UpdateWindow(gauge);
    SendMessageA(gauge, ZGM_SETBARCOLOUR, 0, RGB(0, 128, 0));
    CHECK_FALSE(GetUpdateRect(gauge, nullptr, FALSE));
    CHECK((COLORREF)SendMessageA(gauge, ZGM_GETBARCOLOUR, 0, 0) == RGB(0, 128, 0));
}

TEST_CASE("gauge fill and percentage text")
{
    Host host;
    const int W = 122, H = 26;  // bar rectangle 120 x 24
    struct Case {
        int range, position;
        int filledWidth;
        const char* text;
    };
    const Case cases[] = {
        {200, 50, 30, " 25%"},   // a quarter, padded with one blank
        {100, 0, 0, "  0%"},
        {0, 0, 0, "  0%"},       // a range of 0 counts as 1
        {0, 5, 120, "100%"},
        {100, 300, 120, "100%"}, // above the range: a full bar
        {3, 1, 40, " 33%"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.range);
        CAPTURE(c.position);
        HWND gauge = MakeGauge(host, 0, W, H);
        SendMessageA(gauge, ZGM_SETRANGE, c.range, 0);
        SendMessageA(gauge, ZGM_SETPOSITION, c.position, 0);
        morvatest::Pixels shot = Snapshot(gauge);
        // The black frame.
        CHECK(shot.At(0, 0) == 0);
        CHECK(shot.At(W - 1, H - 1) == 0);
        RECT filled = {0, 0, c.filledWidth, H - 2};
        morvatest::Pixels bar = BarOf(shot);
        morvatest::Pixels expected = ExpectedBar(W - 2, H - 2, filled, c.text);
        CHECK(bar.rgb == expected.rgb);
        // The fill edge away from the text.
        if (c.filledWidth > 0)
            CHECK(bar.At(c.filledWidth - 1, 0) == BLUE);
        if (c.filledWidth < W - 2)
            CHECK(bar.At(c.filledWidth, 0) == WHITE);
        CHECK(SendMessageA(gauge, ZGM_GETPOSITION, 0, 0) == c.position);
        DestroyWindow(gauge);
    }
}

TEST_CASE("gauge orientations")
{
    Host host;
    const int W = 62, H = 42;  // bar rectangle 60 x 40
    struct Case {
        int orientation;
        RECT filled;
    };
    // A quarter filled: 15 columns or 10 rows.
    const Case cases[] = {
        {ZGO_LEFT_TO_RIGHT, {0, 0, 15, 40}},
        {ZGO_RIGHT_TO_LEFT, {45, 0, 60, 40}},
        {ZGO_BOTTOM_TO_TOP, {0, 30, 60, 40}},
        {ZGO_TOP_TO_BOTTOM, {0, 0, 60, 10}},
        {7, {0, 0, 15, 40}},  // unknown orientations fill from the left
    };
    for (const Case& c : cases) {
        CAPTURE(c.orientation);
        HWND gauge = MakeGauge(host, 0, W, H);
        SendMessageA(gauge, ZGM_SETORIENTATION, c.orientation, 0);
        SendMessageA(gauge, ZGM_SETPOSITION, 25, 0);
        morvatest::Pixels bar = BarOf(Snapshot(gauge));
        CHECK(bar.rgb == ExpectedBar(W - 2, H - 2, c.filled, " 25%").rgb);
        DestroyWindow(gauge);
    }
}

TEST_CASE("the 3-D bezel: raised bevel, face band, sunken bevel and an inner frame")
{
    Host host;
    const int W = 100, H = 60;
    HWND gauge = MakeGauge(host, ZGS_3D, W, H);
    SendMessageA(gauge, ZGM_SETPOSITION, 100, 0);
    morvatest::Pixels shot = Snapshot(gauge);
    const unsigned grey = 0x808080, face = SysRGB(COLOR_BTNFACE);
    // Outer frame, then the raised bevel of width 2 from (1, 1).
    CHECK(shot.At(0, 30) == 0);
    CHECK(shot.At(1, 30) == WHITE);  // left edge raised: white
    CHECK(shot.At(2, 30) == WHITE);
    CHECK(shot.At(50, 1) == WHITE);  // top
    CHECK(shot.At(50, H - 3) == grey);  // bottom edge raised: grey
    CHECK(shot.At(W - 3, 30) == grey);  // right
    // The face band of width 2 starts at 1 + 2 + 1 = 4.
    CHECK(shot.At(4, 30) == face);
    CHECK(shot.At(5, 30) == face);
    CHECK(shot.At(50, 4) == face);
    // The sunken bevel from 4 + 2 + 1 = 7: left grey, right white.
    CHECK(shot.At(7, 30) == grey);
    CHECK(shot.At(50, 7) == grey);
    CHECK(shot.At(50, H - 9) == WHITE);
    // The inner frame at 7 + 2 + 1 = 10 and the full bar inside it.
    CHECK(shot.At(10, 30) == 0);
    CHECK(shot.At(11, 12) == BLUE);
    CHECK(shot.At(W - 12, H - 12) == BLUE);

    SUBCASE("no bezel where the display has fewer than 8 colours")
    {
        zYzGauge3DAllowed = FALSE;
        morvatest::Pixels flat = Snapshot(gauge);
        zYzGauge3DAllowed = TRUE;
        CHECK(flat.At(0, 30) == 0);
        CHECK(flat.At(1, 1) == BLUE);
        CHECK(flat.At(W - 2, H - 2) == BLUE);
    }
    SUBCASE("a shadow width of 0 leaves the bevels out")
    {
        SendMessageA(gauge, ZGM_SETSHADOWWIDTH, 0, 0);
        SendMessageA(gauge, ZGM_SETBEZELFACE, 0, 0);
        morvatest::Pixels thin = Snapshot(gauge);
        // Frame at 0, one-pixel gaps at 1 to 3, then the inner frame at 4.
        CHECK(thin.At(2, 30) == 0x010203);
        CHECK(thin.At(4, 30) == 0);
        CHECK(thin.At(5, 30) == BLUE);
    }
}

TEST_CASE("a new colour shows at the next repaint")
{
    Host host;
    HWND gauge = MakeGauge(host, 0, 50, 20);
    SendMessageA(gauge, ZGM_SETPOSITION, 100, 0);
    SendMessageA(gauge, ZGM_SETBARCOLOUR, 0, RGB(255, 0, 0));
    SendMessageA(gauge, ZGM_SETBACKCOLOUR, 0, RGB(0, 255, 0));
    morvatest::Pixels shot = Snapshot(gauge);
    CHECK(shot.At(2, 2) == 0xFF0000);
    SendMessageA(gauge, ZGM_SETPOSITION, 0, 0);
    CHECK(Snapshot(gauge).At(2, 2) == 0x00FF00);
}
