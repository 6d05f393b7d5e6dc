// Cursor files: read as a cursor (with its hot spot), as an icon and as a mask, and drawn.
#include "fuzz_harness.h"

#include "graphics/qzBitmap.h"
#include "graphics/qzDIB.h"

namespace {

const char* const dictionary[] = {"\x00\x00\x02\x00", "\x00\x00\x01\x00", "\x01\x00", "\x20\x20", "\x10\x10",
                                  "\x10\x00\x10\x00", "\x28\x00\x00\x00", "\x01\x00\x01\x00", nullptr};

// Three readers take the same file independently; a file refused as a cursor still goes on to the
// icon and mask readers.
void Run(fuzz::Input& input)
{
    const char* path = input.File();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    qzMemoryDC& canvas = fuzz::DrawingContext();

    qzCursor cursor(path, qzBITMAP_TYPE_CUR);
    if (!cursor.GetHCURSOR())
        input.Refused();

    int width = 0, height = 0;
    if (HICON icon = IconFromCURFile(path, instance, &width, &height)) {
        HDC native = canvas.AcquireHDC();
        if (native)
            DrawIcon(native, 0, 0, icon);
        canvas.ReleaseAcquiredHDC(native);
        // The icon belongs to this function, and is destroyed only after the drawing is done.
        DestroyIcon(icon);
    }
    unsigned char* mask = nullptr;
    if (IconFileToMask(FALSE, path, instance, &mask, &width, &height))
        delete[] mask;
}

// There is no seed function here, hence the null before the two file patterns, which a semicolon
// separates.
const fuzz::Reader reader = {"cur", ".cur", 1500, nullptr, "tests/graphics/fixtures/*.cur;graphics/res/*.cur", dictionary, Run,
                             nullptr, nullptr, false};
// Must stay below reader, since globals in one source file are initialised in order of definition.
fuzz::Registration registration(reader);

}  // namespace
