// Icon files: read as an icon, as an image, as a cursor and as a mask, and drawn.
#include "fuzz_harness.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzDIB.h"

namespace {

const char* const dictionary[] = {"\x00\x00\x01\x00", "\x00\x00\x02\x00", "\x01\x00", "\x10\x10", "\x20\x20",
                                  "\x00\x00", "\x28\x00\x00\x00", "\x01\x00\x04\x00", "\x01\x00\x20\x00", nullptr};

void Run(fuzz::Input& input)
{
    const char* path = input.File();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    qzMemoryDC& canvas = fuzz::DrawingContext();

    qzIcon icon;
    // A file that does not load as an icon is marked refused, but there is no return: the cursor
    // and mask conversions below still get the same file.
    if (icon.LoadFile(path, qzBITMAP_TYPE_ICO))
        canvas.DrawIcon(&icon, 0, 0);
    else
        input.Refused();

    int width = 0, height = 0;
    // A cursor that comes back belongs to this function and is destroyed at once; a null one skips
    // the branch.
    if (HCURSOR cursor = CursorFromICOFile(path, instance, 3, 4, &width, &height))
        DestroyCursor(cursor);
    unsigned char* mask = nullptr;
    // On success the mask is an array the caller must release with delete[].
    if (IconFileToMask(TRUE, path, instance, &mask, &width, &height))
        delete[] mask;
}

const fuzz::Reader reader = {"ico", ".ico", 1500, nullptr, "tests/graphics/fixtures/*.ico;windows/res/*.ico", dictionary, Run,
                             nullptr, nullptr, false};
fuzz::Registration registration(reader);

}  // namespace
