// Pixel checks in tests: read back what was drawn and write it to a file to look at.
#ifndef MORVA_TESTS_BITMAP_DUMP_H
#define MORVA_TESTS_BITMAP_DUMP_H

#include <windows.h>

#include <string>
#include <vector>

namespace morvatest {

// The pixels of a bitmap as 0x00RRGGBB values, row by row from the top.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned> rgb;
    unsigned At(int x, int y) const { return rgb[size_t(y) * width + x]; }
    // Number of pixels equal to the colour.
    size_t CountOf(unsigned colour) const;
};

Pixels ReadBitmap(HBITMAP bitmap);
// What a window shows now (through PrintWindow, which works under the null driver).
Pixels ReadWindow(HWND window);

// Writes the pixels as a binary PPM (P6) or a 24-bit BMP, chosen by the extension.
bool DumpPixels(const Pixels& pixels, const std::string& path);

}  // namespace morvatest

#endif
