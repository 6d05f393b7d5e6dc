/*
 * Turns GDI bitmaps and windows into plain arrays of colour values and writes such arrays to image
 * files. A window is first printed into a bitmap of its own size, which then takes the same path
 * as any other bitmap. Both readers therefore give rows from the top with the unused byte cleared,
 * which the colour count and the file writer rely on.
 */
#include "support/bitmap_dump.h"

#include <cstdio>
#include <cstring>

namespace morvatest {

size_t Pixels::CountOf(unsigned colour) const
{
    size_t n = 0;
    for (unsigned p : rgb)
        n += (p == colour);
    return n;
}

Pixels ReadBitmap(HBITMAP bitmap)
{
    Pixels out;
    BITMAP bm;
    // A handle that is not a bitmap gives an empty result with width and height 0.
    if (!GetObjectA(bitmap, sizeof bm, &bm))
        return out;
    out.width = bm.bmWidth;
    out.height = bm.bmHeight;
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof bi);
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // Sized before the call, which writes straight into it. Rows of 32-bit pixels need no padding.
    out.rgb.resize(size_t(bm.bmWidth) * bm.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, bm.bmHeight, out.rgb.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    for (auto& p : out.rgb)
        p &= 0x00FFFFFF;  // DIB order is 0x00RRGGBB already
    return out;
}

Pixels ReadWindow(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    // An empty window still gets a bitmap of one pixel by one.
    HBITMAP bmp = CreateCompatibleBitmap(screen, w > 0 ? w : 1, h > 0 ? h : 1);
    HGDIOBJ old = SelectObject(mem, bmp);
    PrintWindow(window, mem, 0);
    // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
    // before reading.
    SelectObject(mem, old);
    Pixels p = ReadBitmap(bmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return p;
}

bool DumpPixels(const Pixels& pixels, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool bmp = path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".bmp") == 0;
    if (!bmp) {
        std::fprintf(f, "P6\n%d %d\n255\n", pixels.width, pixels.height);
        for (unsigned p : pixels.rgb) {
            unsigned char c[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            std::fwrite(c, 1, 3, f);
        }
    } else {
        // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up
        // to 16.
        int stride = (pixels.width * 3 + 3) & ~3;
        BITMAPFILEHEADER fh;
        BITMAPINFOHEADER ih;
        std::memset(&fh, 0, sizeof fh);
        std::memset(&ih, 0, sizeof ih);
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof ih;
        fh.bfSize = fh.bfOffBits + stride * pixels.height;
        ih.biSize = sizeof ih;
        ih.biWidth = pixels.width;
        ih.biHeight = pixels.height;
        ih.biPlanes = 1;
        ih.biBitCount = 24;
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&ih, sizeof ih, 1, f);
        std::vector<unsigned char> row(stride, 0);
        // A positive height means the rows are stored from the bottom up, each pixel as blue,
        // green, red.
        for (int y = pixels.height - 1; y >= 0; --y) {
            for (int x = 0; x < pixels.width; ++x) {
                unsigned p = pixels.At(x, y);
                row[x * 3] = (unsigned char)p;
                row[x * 3 + 1] = (unsigned char)(p >> 8);
                row[x * 3 + 2] = (unsigned char)(p >> 16);
            }
            std::fwrite(row.data(), 1, stride, f);
        }
    }
    // Closing flushes what is still buffered, so a late write error shows up here.
    return std::fclose(f) == 0;
}

}  // namespace morvatest
