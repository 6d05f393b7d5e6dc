// Shared helpers of the graphics tests: fixture paths, expected pixels, damaged copies.
#ifndef MORVA_TESTS_GRAPHICS_GFX_FIXTURES_H
#define MORVA_TESTS_GRAPHICS_GFX_FIXTURES_H

#include "graphics/qzStockObjects.h"
#include "support/bitmap_dump.h"
#include "support/test_paths.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace gfxtest {

// The graphics objects as the library's start-up makes them, deleted again at the end.
struct GraphicsUp {
    GraphicsUp()
    {
        qzClassRecord::InitializeClasses();
        qzInitializeGraphicsObjects();
    }
    ~GraphicsUp() { qzDeleteGraphicsObjects(); }
};

inline std::string Fixture(const std::string& name) { return std::string(MORVA_GRAPHICS_FIXTURES) + "/" + name; }

// A binary PPM (P6, maxval 255) as written by ImageMagick.
inline morvatest::Pixels ReadPPM(const std::string& path)
{
    morvatest::Pixels px;
    std::string data = morvatest::ReadFile(path);
    int w = 0, h = 0, maxval = 0, used = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &used) != 3 || maxval != 255)
        return px;
    size_t at = size_t(used) + 1;  // one white-space character ends the header
    if (data.size() < at + size_t(w) * h * 3)
        return px;
    px.width = w;
    px.height = h;
    px.rgb.resize(size_t(w) * h);
    for (size_t i = 0; i < px.rgb.size(); ++i) {
        const unsigned char* c = reinterpret_cast<const unsigned char*>(data.data()) + at + 3 * i;
        px.rgb[i] = (unsigned(c[0]) << 16) | (unsigned(c[1]) << 8) | c[2];
    }
    return px;
}

// First pixel where the two differ, as "x,y: got 0x.. want 0x..", or empty when equal.
inline std::string Difference(const morvatest::Pixels& got, const morvatest::Pixels& want)
{
    char buf[128];
    if (got.width != want.width || got.height != want.height) {
        std::snprintf(buf, sizeof buf, "size %dx%d, want %dx%d", got.width, got.height, want.width, want.height);
        return buf;
    }
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (got.At(x, y) != want.At(x, y)) {
                std::snprintf(buf, sizeof buf, "%d,%d: got 0x%06X want 0x%06X", x, y, got.At(x, y), want.At(x, y));
                return buf;
            }
    return "";
}

inline void Put16(std::string& s, size_t at, unsigned v)
{
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, size_t at, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace gfxtest

#endif
