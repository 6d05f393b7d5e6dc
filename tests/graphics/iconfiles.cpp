// Icon and cursor files: image selection, the pictures made from them, cursors and icons from
// bitmaps, and damaged files refused without a crash.
#include <doctest/doctest.h>

#include "gfx_fixtures.h"
#include "graphics/qzDIB.h"

#include <string>

using gfxtest::Fixture;

namespace {

// What the icon or cursor shows when drawn over a background colour.
morvatest::Pixels drawOver(HICON icon, int size, COLORREF background)
{
    // The bitmap is made from the screen's context, not from `mem`: a new memory context holds a
    // monochrome bitmap, and a bitmap compatible with it would lose the colours.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, size, size);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBRUSH brush = CreateSolidBrush(background);
    RECT r = {0, 0, size, size};
    FillRect(mem, &r, brush);
    DeleteObject(brush);
    DrawIconEx(mem, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // A bitmap still selected into a context cannot be deleted, and GDI does not allow GetDIBits
    // on it either, so it is taken out before both steps below.
    SelectObject(mem, old);
    morvatest::Pixels px = morvatest::ReadBitmap(bmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return px;
}

// Pixels hold 0xRRGGBB, while a COLORREF has red in the low byte, so a background of RGB(0, 0,
// 255) is compared with kBlue, not with its COLORREF value 0xFF0000.
const unsigned kRed = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0, kBlue = 0x0000FF;

}  // namespace

TEST_CASE("the image of the system's icon size is chosen, else the last one")
{
    // The size wanted comes from the system, so the expectations below hold only where icons are
    // 32 wide; elsewhere the case stops here.
    REQUIRE(GetSystemMetrics(SM_CXICON) == 32);
    int w = 0, h = 0;
    HGLOBAL image = ReadICOImage(Fixture("icon_16_32.ico").c_str(), &w, &h);
    REQUIRE(image);
    CHECK(w == 32);
    CHECK(h == 32);
    // The reader hands the global block over to its caller, who frees it with GlobalFree.
    GlobalFree(image);
    image = ReadICOImage(Fixture("icon_16.ico").c_str(), &w, &h);
    REQUIRE(image);
    CHECK(w == 16);
    CHECK(h == 16);
    GlobalFree(image);

    // The types must agree with the reader.
    CHECK(ReadCURImage(Fixture("icon_16.ico").c_str(), nullptr, &w, &h) == nullptr);
    CHECK(ReadICOImage(Fixture("cursor_32.cur").c_str(), &w, &h) == nullptr);
    POINT hot = {0, 0};
    image = ReadCURImage(Fixture("cursor_32.cur").c_str(), &hot, nullptr, nullptr);
    REQUIRE(image);
    CHECK(hot.x == 5);
    CHECK(hot.y == 7);
    GlobalFree(image);
    CHECK(ReadICOImage("Z:\\no\\such\\file.ico", &w, &h) == nullptr);
}

TEST_CASE("a file whose only image is larger than 32 x 32 is read, but makes no icon or cursor")
{
    // One 48 x 48 image of 24 bits: header, blue XOR rows, a clear AND mask.
    const int side = 48, xorRow = side * 3, andRow = 8;  // 6 mask bytes padded to 4
    // The 40 header bytes and 48 rows of 144 + 8 bytes give 7336; with the 22 bytes before them
    // the file is 7358 bytes long.
    const unsigned imageSize = 40 + unsigned(xorRow + andRow) * side;
    std::string data(6 + 16 + imageSize, '\0');
    gfxtest::Put16(data, 2, 1);
    gfxtest::Put16(data, 4, 1);
    data[6] = char(side);
    data[7] = char(side);
    gfxtest::Put16(data, 10, 1);
    gfxtest::Put16(data, 12, 24);
    gfxtest::Put32(data, 14, imageSize);
    gfxtest::Put32(data, 18, 22);
    gfxtest::Put32(data, 22, 40);
    gfxtest::Put32(data, 26, side);
    // The header's height counts the XOR and AND rows together, 96 for a picture of 48 rows.
    gfxtest::Put32(data, 30, 2 * side);
    gfxtest::Put16(data, 34, 1);
    gfxtest::Put16(data, 36, 24);
    // Pixels start at 22 + 40 = 62 and are stored blue, green, red. A row takes 144 bytes, already
    // a multiple of 4, so there is no padding and one running index reaches every pixel; pixel 48,
    // the first of the second row, is at 206.
    for (int i = 0; i < side * side; ++i)
        data[62 + 3 * i] = char(0xFF);
    const std::string path = morvatest::ScratchDir("icons_large") + "\\large.ico";
    REQUIRE(morvatest::WriteFile(path, data));

    int w = 0, h = 0;
    HGLOBAL image = ReadICOImage(path.c_str(), &w, &h);
    REQUIRE(image);
    CHECK(w == side);
    CHECK(h == side);
    CHECK(GlobalSize(image) >= imageSize);
    // The returned block begins at the bitmap header, without the file's directory, so the pixels
    // are at 40 rather than 62.
    const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(image));
    CHECK(reinterpret_cast<const BITMAPINFOHEADER*>(bytes)->biWidth == side);
    CHECK(bytes[40] == 0xFF);  // the first pixel's blue
    GlobalUnlock(image);

    // The native icon and cursor take at most 32 x 32.
    HINSTANCE self = GetModuleHandleA(nullptr);
    CHECK(IconFromImage(image, self) == nullptr);
    CHECK(CursorFromImage(image, POINT{0, 0}, self) == nullptr);
    // Refusing the image does not consume it: both calls leave the block to the caller.
    GlobalFree(image);
    CHECK(IconFromICOFile(path.c_str(), self, &w, &h) == nullptr);
    CHECK(CursorFromICOFile(path.c_str(), self, 0, 0, &w, &h) == nullptr);
    unsigned char* mask = nullptr;
    CHECK_FALSE(IconFileToMask(TRUE, path.c_str(), self, &mask, &w, &h));
    CHECK(mask == nullptr);
}

TEST_CASE("icons and cursors from files show their pictures")
{
    int w = 0, h = 0;
    SUBCASE("a 32 x 32 true-colour icon: red left half, white right half")
    {
        HICON icon = IconFromICOFile(Fixture("icon_16_32.ico").c_str(), GetModuleHandleA(nullptr), &w, &h);
        REQUIRE(icon);
        // The background is a third colour, so a pixel left transparent by mistake would show as
        // blue. Columns 15 and 16 lie on either side of the colour border.
        morvatest::Pixels px = drawOver(icon, 32, RGB(0, 0, 255));
        CHECK(px.At(3, 3) == kRed);
        CHECK(px.At(15, 31) == kRed);
        CHECK(px.At(16, 0) == kWhite);
        CHECK(px.At(31, 20) == kWhite);
        DestroyIcon(icon);
    }
    SUBCASE("a 16 x 16 icon keeps its mask rows apart")
    {
        HICON icon = IconFromICOFile(Fixture("icon_16.ico").c_str(), GetModuleHandleA(nullptr), &w, &h);
        REQUIRE(icon);
        morvatest::Pixels px = drawOver(icon, 16, RGB(0, 255, 0));
        // All 16 x 16 = 256 pixels must be blue; a single green one means that the mask let the
        // background through.
        CHECK(px.CountOf(kBlue) == 256);
        DestroyIcon(icon);
    }
    SUBCASE("a cursor made from an image is black and white")
    {
        int hx = 0, hy = 0;
        HCURSOR cursor = CursorFromCURFile(Fixture("cursor_32.cur").c_str(), GetModuleHandleA(nullptr), &w, &h, &hx, &hy);
        REQUIRE(cursor);
        CHECK(w == 32);
        CHECK(hx == 5);
        CHECK(hy == 7);
        morvatest::Pixels px = drawOver(cursor, 32, RGB(0, 0, 255));
        CHECK(px.At(3, 3) == kBlack);   // red is nearer black
        CHECK(px.At(20, 3) == kWhite);
        DestroyCursor(cursor);
        HICON icon = IconFromCURFile(Fixture("cursor_32.cur").c_str(), GetModuleHandleA(nullptr), &w, &h);
        CHECK(icon != nullptr);
        DestroyIcon(icon);
    }
    SUBCASE("the light pixels of an icon as a mask, eight to a byte")
    {
        unsigned char* mask = nullptr;
        REQUIRE(IconFileToMask(TRUE, Fixture("icon_32_pal.ico").c_str(), GetModuleHandleA(nullptr), &mask, &w, &h));
        REQUIRE(mask);
        CHECK(w == 32);
        CHECK(h == 32);
        // A row of 32 pixels takes 4 bytes, so row 17 starts at byte 68. The left 16 pixels are
        // dark and give two 0x00 bytes, the right 16 are light and give two 0xFF bytes.
        for (int y : {0, 17, 31}) {
            CAPTURE(y);
            CHECK(mask[y * 4 + 0] == 0x00);
            CHECK(mask[y * 4 + 1] == 0x00);
            CHECK(mask[y * 4 + 2] == 0xFF);
            CHECK(mask[y * 4 + 3] == 0xFF);
        }
        // The mask comes from new[] and belongs to the caller.
        delete[] mask;
        CHECK_FALSE(IconFileToMask(FALSE, Fixture("icon_32_pal.ico").c_str(), GetModuleHandleA(nullptr), &mask, &w, &h));
    }
}

TEST_CASE("cursors and icons made from bitmaps: grey is transparent, black shows white")
{
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(mem, bmp);
    auto fill = [mem](int x0, int y0, int x1, int y1, COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r = {x0, y0, x1, y1};
        FillRect(mem, &r, b);
        DeleteObject(b);
    };
    // The order matters: the grey covers the whole bitmap and the two patches are painted over it,
    // leaving black at x 0 to 9 and red at 10 to 19.
    fill(0, 0, 40, 40, RGB(191, 191, 191));
    fill(0, 0, 10, 10, RGB(0, 0, 0));
    fill(10, 0, 20, 10, RGB(255, 0, 0));
    // A bitmap can be selected into only one context at a time, so it is released here; otherwise
    // the functions below could not select it into a context of their own.
    SelectObject(mem, old);

    POINT hot = {40, 50};
    HCURSOR cursor = CursorFromBitmap(GetModuleHandleA(nullptr), bmp, &hot);
    REQUIRE(cursor);
    CHECK(hot.x == 32);  // clamped, and the caller sees it
    CHECK(hot.y == 32);
    morvatest::Pixels px = drawOver(cursor, 32, RGB(0, 255, 0));
    CHECK(px.At(5, 5) == kWhite);
    CHECK(px.At(15, 5) == kBlack);
    CHECK(px.At(25, 25) == 0x00FF00);
    DestroyCursor(cursor);

    HICON icon = IconFromBitmap(GetModuleHandleA(nullptr), bmp);
    REQUIRE(icon);
    px = drawOver(icon, 32, RGB(0, 255, 0));
    CHECK(px.At(5, 5) == kWhite);
    CHECK(px.At(15, 5) == kBlack);
    CHECK(px.At(25, 25) == 0x00FF00);
    DestroyIcon(icon);

    HBITMAP mono = MonochromeCopy(bmp);
    REQUIRE(mono);
    BITMAP bm;
    GetObjectA(mono, sizeof bm, &bm);
    CHECK(bm.bmBitsPixel == 1);
    CHECK(bm.bmWidth == 40);
    px = morvatest::ReadBitmap(mono);
    CHECK(px.At(5, 5) == kBlack);
    CHECK(px.At(30, 30) == kWhite);  // light grey is nearer white
    DeleteObject(mono);
    CHECK(MonochromeCopy(nullptr) == nullptr);
    CHECK(CursorFromBitmap(GetModuleHandleA(nullptr), nullptr, &hot) == nullptr);

    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

namespace {

// One row is one edit to one sound file, so a refusal can be put down to that edit alone.
struct IconDamage {
    const char* what;
    const char* fixture;
    size_t at;
    int width;  // 1, 2 or 4 bytes; 0: cut the file at `at`
    // Stored low byte first. Negative numbers are given as their 32-bit pattern, so 0xFFFFFFE0
    // puts -32 into the width. Heights count the XOR and AND rows together: 128 claims a picture
    // 64 high. Not used when the file is cut.
    unsigned value;
};

// Directory 0..5 (type at 2, count at 4), first entry 6..21 (width 6, height 7, reserved 9,
// size 14, offset 18), the image header of the one-image files at 22 (width 26, height 30,
// planes 34, bits 36, compression 38, colours used 54).
const IconDamage iconDamages[] = {
    {"type 0", "icon_32_pal.ico", 2, 2, 0},
    {"type 3", "icon_32_pal.ico", 2, 2, 3},
    {"no images", "icon_32_pal.ico", 4, 2, 0},
    {"more images than the file holds", "icon_32_pal.ico", 4, 2, 40},
    {"cursor reserved byte set", "cursor_32.cur", 9, 1, 1},
    {"image size 0", "icon_32_pal.ico", 14, 4, 0},
    {"image size 65536", "icon_32_pal.ico", 14, 4, 65536},
    {"image size past the file", "icon_32_pal.ico", 14, 4, 5000},
    {"image offset past the file", "icon_32_pal.ico", 18, 4, 100000},
    {"image offset huge", "icon_32_pal.ico", 18, 4, 0xFFFFFFF0u},
    {"image header size 12", "icon_32_pal.ico", 22, 4, 12},
    {"image header size huge", "icon_32_pal.ico", 22, 4, 0x7FFFFFFF},
    {"image wider than 32", "icon_32_pal.ico", 26, 4, 64},
    {"image width negative", "icon_32_pal.ico", 26, 4, 0xFFFFFFE0u},
    {"image taller than 32", "icon_32_pal.ico", 30, 4, 128},
    {"image height odd", "icon_32_pal.ico", 30, 4, 63},
    {"image height negative", "icon_32_pal.ico", 30, 4, 0xFFFFFFC0u},
    {"image planes 0", "icon_32_pal.ico", 34, 2, 0},
    {"image bit count 7", "icon_32_pal.ico", 36, 2, 7},
    {"image bit count 32 beyond the data", "icon_32_pal.ico", 36, 2, 32},
    {"image compressed", "icon_32_pal.ico", 38, 4, 1},
    {"image colours used 4000", "icon_32_pal.ico", 54, 4, 4000},
    {"PNG image", "icon_32_pal.ico", 22, 4, 0x474E5089u},
    {"cut in the directory", "icon_32_pal.ico", 4, 0, 0},
    {"cut in the entry", "icon_32_pal.ico", 15, 0, 0},
    {"cut in the image header", "icon_32_pal.ico", 40, 0, 0},
    {"cut in the AND mask", "icon_32_pal.ico", 300, 0, 0},
    {"cut in the second entry", "icon_16_32.ico", 30, 0, 0},
    {"cut in the chosen image", "icon_16_32.ico", 2000, 0, 0},
};

}  // namespace

TEST_CASE("damaged icon and cursor files give nothing")
{
    std::string dir = morvatest::ScratchDir("icons_damaged");
    HINSTANCE self = GetModuleHandleA(nullptr);
    for (const IconDamage& d : iconDamages) {
        const std::string what = d.what;
        CAPTURE(what);
        std::string data = morvatest::ReadFile(Fixture(d.fixture));
        // This leaves room for the widest write, 4 bytes, and makes sure that a cut shortens the
        // file; a fixture that reads as empty stops here instead of passing as a refusal. The cut
        // at 2000 needs a fixture of at least 2005 bytes.
        REQUIRE(data.size() > d.at + 4);
        if (d.width == 0)
            data.resize(d.at);
        else if (d.width == 1)
            data[d.at] = char(d.value);
        else if (d.width == 2)
            gfxtest::Put16(data, d.at, d.value);
        else
            gfxtest::Put32(data, d.at, d.value);
        // The fixture's name picks the extension and the set of readers, so a file is not refused
        // merely for being handed to the readers of the other type.
        const bool cur = std::string(d.fixture).find(".cur") != std::string::npos;
        std::string path = dir + (cur ? "\\damaged.cur" : "\\damaged.ico");
        REQUIRE(morvatest::WriteFile(path, data));
        // -1 is no size a picture can have, so the check after the branches shows whether the
        // width was touched.
        int w = -1, h = -1, hx = -1, hy = -1;
        if (cur) {
            CHECK(ReadCURImage(path.c_str(), nullptr, &w, &h) == nullptr);
            CHECK(CursorFromCURFile(path.c_str(), self, &w, &h, &hx, &hy) == nullptr);
            CHECK(IconFromCURFile(path.c_str(), self, &w, &h) == nullptr);
        } else {
            CHECK(ReadICOImage(path.c_str(), &w, &h) == nullptr);
            CHECK(IconFromICOFile(path.c_str(), self, &w, &h) == nullptr);
            CHECK(CursorFromICOFile(path.c_str(), self, 0, 0, &w, &h) == nullptr);
            unsigned char* mask = nullptr;
            CHECK_FALSE(IconFileToMask(TRUE, path.c_str(), self, &mask, &w, &h));
            CHECK(mask == nullptr);
        }
        CHECK(w == -1);  // nothing reported for a refused file
    }
    // Truncations of a small icon are refused too: at every length through the headers, then
    // spread over the pixels and the mask.
    std::string whole = morvatest::ReadFile(Fixture("icon_32_pal.ico"));
    int accepted = 0;
    // Lengths 0 to 79 go one by one, past the end of the headers at 62; from 80 on the step is 5.
    // The loop stops short of the full length because the whole file is sound.
    for (size_t n = 0; n < whole.size(); n += (n < 80 ? 1 : 5)) {
        REQUIRE(morvatest::WriteFile(dir + "\\cut.ico", whole.substr(0, n)));
        HGLOBAL image = ReadICOImage((dir + "\\cut.ico").c_str(), nullptr, nullptr);
        if (image) {
            ++accepted;
            GlobalFree(image);
        }
    }
    CHECK(accepted == 0);
}

TEST_CASE("image blocks that do not come from a file are checked as well")
{
    HINSTANCE self = GetModuleHandleA(nullptr);
    CHECK(IconFromImage(nullptr, self) == nullptr);
    // GHND gives zeroed, movable memory; 16 bytes cannot hold the 40-byte header, so the block's
    // size has to be checked before the header's fields are relied on.
    HGLOBAL tiny = GlobalAlloc(GHND, 16);
    CHECK(IconFromImage(tiny, self) == nullptr);
    CHECK(CursorFromImage(tiny, POINT{0, 0}, self) == nullptr);
    GlobalFree(tiny);
    // A header that claims a 32 x 32 picture in a block of 40 bytes.
    HGLOBAL shortBlock = GlobalAlloc(GHND, 40);
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(shortBlock));
    h->biSize = 40;
    h->biWidth = 32;
    h->biHeight = 64;
    h->biPlanes = 1;
    // With 1 bit per pixel the block would need 40 header bytes, 8 for two colours and 64 rows of
    // 4 bytes, 304 in all, against the 40 asked for.
    h->biBitCount = 1;
    GlobalUnlock(shortBlock);
    CHECK(IconFromImage(shortBlock, self) == nullptr);
    GlobalFree(shortBlock);
}
