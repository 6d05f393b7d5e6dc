// BMP files: read into a bitmap and into a device-independent block, then drawn, as a picture
// shape or a toolbar button would be.
#include "fuzz_harness.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzDIB.h"

namespace {

const char* const dictionary[] = {"BM", "\x28\x00\x00\x00", "\x0C\x00\x00\x00", "\x7C\x00\x00\x00",
                                  "\x01\x00\x18\x00", "\x01\x00\x08\x00", "\x01\x00\x01\x00", "\x01\x00\x20\x00",
                                  "\x01\x00\x00\x00", "\x02\x00\x00\x00", "\x03\x00\x00\x00", "\x00\x01",
                                  nullptr};

void Run(fuzz::Input& input)
{
    const char* path = input.File();
    qzMemoryDC& canvas = fuzz::DrawingContext();

    qzBitmap bitmap;
    if (bitmap.LoadFile(path, qzBITMAP_TYPE_BMP)) {
        qzMemoryDC source;
        source.SelectObject(&bitmap);
        canvas.Blit(0, 0, (float)bitmap.GetWidth(), (float)bitmap.GetHeight(), &source, 0, 0);
        source.SelectObject(nullptr);
    } else {
        input.Refused();
    }

    HGLOBAL dib = ReadDIBFile(path);
    if (dib) {
        HDC screen = GetDC(nullptr);
        HPALETTE palette = nullptr;
        HBITMAP native = nullptr;
        if (DIBToBitmap(screen, dib, &palette, &native)) {
            // Back again, as the clipboard would take it.
            HGLOBAL again = BitmapToDIB(native, palette);
            if (again)
                GlobalFree(again);
            DeleteObject(native);
        }
        if (palette)
            DeleteObject(palette);
        ReleaseDC(nullptr, screen);
        GlobalFree(dib);
    }
}

const fuzz::Reader reader = {"bmp", ".bmp", 1500, nullptr, "tests/graphics/fixtures/*.bmp", dictionary, Run,
                             nullptr, nullptr, false};
fuzz::Registration registration(reader);

}  // namespace
