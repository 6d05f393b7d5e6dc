// Bitmaps, colour maps, icons and cursors: loading from files, resources and stock numbers,
// saving, the global bitmap list and the guard against deleting a selected bitmap.
#include <doctest/doctest.h>

#include "foundation/qzSysUtils.h"
#include "gfx_fixtures.h"
#include "graphics/qzStockObjects.h"
#include "support/dialog_answerer.h"

#include <memory>
#include <string>
#include <vector>

using gfxtest::Fixture;
using gfxtest::GraphicsUp;

namespace {

// The hook gets only the text, so keepFatal leaves it at file scope for the test to read
// afterwards. The text stays until overwritten, which is why the test clears it before installing
// the hook.
std::string fatalText;
void keepFatal(const char* text) { fatalText = text; }

// Reads the hot spot back from the system rather than from the cursor object. If the handle can't
// be queried the answer is (-1, -1), which no check below expects, so a bad cursor can't pass by
// accident. GetIconInfo makes new bitmaps for the caller, and these must be deleted here or each
// call would leak them.
POINT hotSpotOf(HCURSOR cursor)
{
    ICONINFO info = {};
    POINT p = {-1, -1};
    if (GetIconInfo(cursor, &info)) {
        p.x = LONG(info.xHotspot);
        p.y = LONG(info.yHotspot);
        DeleteObject(info.hbmMask);
        // A one-bit cursor has no colour bitmap, so this handle may be null while the mask is
        // still there to delete.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
    }
    return p;
}

}  // namespace

TEST_CASE("bitmaps load from BMP files with or without their palette")
{
    GraphicsUp up;
    qzBitmap eight(Fixture("bmp_8bit.bmp").c_str(), qzBITMAP_TYPE_BMP);
    REQUIRE(eight.Ok());
    CHECK(eight.GetWidth() == 21);
    CHECK(eight.GetHeight() == 7);
    CHECK(eight.GetDepth() == qzDisplayDepth());  // a bitmap compatible with the screen
    REQUIRE(eight.GetColourMap());
    CHECK(eight.GetColourMap()->GetNumberOfEntries() == 256);
    morvatest::Pixels want = gfxtest::ReadPPM(Fixture("bmp_8bit.ppm"));
    CHECK(gfxtest::Difference(morvatest::ReadBitmap(eight.GetHBITMAP()), want) == "");

    // The type one above plain BMP asks for the picture without its colour map: the same file
    // loads, but GetColourMap stays null.
    qzBitmap noPalette(Fixture("bmp_8bit.bmp").c_str(), qzBITMAP_TYPE_BMP + 1);
    CHECK(noPalette.Ok());
    CHECK(noPalette.GetColourMap() == nullptr);

    // The ANY type leaves the loader to deal with the file's kind. A 24-bit file carries no colour
    // table, yet the bitmap still gets a colour map object.
    qzBitmap any(Fixture("bmp_24bit.bmp").c_str(), qzBITMAP_TYPE_ANY);
    CHECK(any.Ok());
    REQUIRE(any.GetColourMap());  // the platform's default palette
    CHECK(any.GetColourMap()->GetHPALETTE() == GetStockObject(DEFAULT_PALETTE));

    // The file is a good BMP, so the refusal can only come from the type passed in. Each round
    // starts with a fresh bitmap, so Ok() tells about this load and not an earlier one.
    for (long type : {long(qzBITMAP_TYPE_XPM), long(qzBITMAP_TYPE_GIF), long(qzBITMAP_TYPE_XBM), 0L}) {
        CAPTURE(type);
        qzBitmap b;
        CHECK_FALSE(b.LoadFile(Fixture("bmp_8bit.bmp").c_str(), type));
        CHECK_FALSE(b.Ok());
    }
    // Reloading replaces the picture.
    CHECK(eight.LoadFile(Fixture("bmp_565.bmp").c_str(), qzBITMAP_TYPE_BMP));
    // The bitmap was 21 wide before, so 11 shows that the second load replaced the first one's
    // size as well as its handle.
    CHECK(eight.GetWidth() == 11);

    qzColourMap* map = nullptr;
    // The colour map comes back through the second argument, separate from the bitmap, and the
    // caller has to delete both.
    qzBitmap* loaded = qzLoadBitmap(Fixture("bmp_4bit.bmp").c_str(), &map);
    REQUIRE(loaded);
    REQUIRE(map);
    CHECK(loaded->GetColourMap() == nullptr);  // the caller's colour map, not the bitmap's
    delete map;
    delete loaded;
    std::string dir = morvatest::ScratchDir("bitmap_bad");
    REQUIRE(morvatest::WriteFile(dir + "\\bad.bmp", "BM not really"));
    // On entry map still holds the address deleted above. The failed load has to write null into
    // it, or the caller would be left with a pointer to a deleted colour map.
    CHECK(qzLoadBitmap((dir + "\\bad.bmp").c_str(), &map) == nullptr);
    CHECK(map == nullptr);
}

TEST_CASE("bitmaps load from the program's resources only when the resource exists")
{
    GraphicsUp up;
    qzBitmap res("TESTBITMAP", qzBITMAP_TYPE_RESOURCE);
    CHECK(res.Ok());
    CHECK(res.GetWidth() == 13);
    CHECK(res.GetHeight() == 9);
    CHECK(res.GetDepth() > 1);
    qzBitmap missing;
    // The file exists and is a BMP, but the resource flag is set as well, so the path is looked up
    // as a resource name. The load must fail and not fall back to reading the file.
    CHECK_FALSE(missing.LoadFile(Fixture("bmp_8bit.bmp").c_str(), qzBITMAP_TYPE_RESOURCE | qzBITMAP_TYPE_BMP));
    CHECK_FALSE(missing.Ok());
}

// Each slot of a strip holds the pixels of its resource loaded alone; a slot whose resource is
// missing stays black. The first strip is of 24-bit pictures with their rows bottom up, the
// second mixes in top-down rows, another depth and a missing name.
TEST_CASE("a strip of bitmap resources holds each picture as it loads alone")
{
    GraphicsUp up;
    const std::vector<std::vector<const char*>> strips = {
        {"TESTBITMAP", "STRIPUPSIDEDOWN", "TESTBITMAP"},
        {"STRIPUPSIDEDOWN", "STRIPTOPDOWN", "STRIPFOURBIT", "NOSUCHBITMAP", "TESTBITMAP"},
    };
    for (const std::vector<const char*>& names : strips) {
        CAPTURE(names.size());
        // The arguments are the names, their count and the size of one slot. Three names at 13 by
        // 9 give a strip 39 pixels wide and 9 high, and five names give 65. The caller owns the
        // strip.
        std::unique_ptr<qzBitmap> strip(qzLoadResourceStrip(names.data(), (int)names.size(), 13, 9));
        REQUIRE(strip);
        CHECK(strip->Ok());
        CHECK(strip->GetWidth() == 13 * (int)names.size());
        CHECK(strip->GetHeight() == 9);
        CHECK(strip->GetDepth() == qzDisplayDepth());
        morvatest::Pixels all = morvatest::ReadBitmap(strip->GetHBITMAP());
        for (size_t i = 0; i < names.size(); i++) {
            std::string name = names[i];
            CAPTURE(name);
            // The same resource loaded by itself is the reference. For a missing name this bitmap
            // isn't Ok, expected stays empty, and the loop below must compare with black instead
            // of reading from it.
            qzBitmap alone(names[i], qzBITMAP_TYPE_RESOURCE);
            morvatest::Pixels expected;
            if (alone.Ok())
                expected = morvatest::ReadBitmap(alone.GetHBITMAP());
            // Mismatches are counted and checked once for each slot, rather than once for each of
            // its 117 pixels. Slot i starts at column i * 13, so column 2 of slot 3 is column 41
            // of the strip.
            int differing = 0;
            for (int y = 0; y < 9; y++)
                for (int x = 0; x < 13; x++)
                    differing += all.At((int)i * 13 + x, y) != (alone.Ok() ? expected.At(x, y) : 0u);
            CHECK(differing == 0);
        }
    }
    const char* one[] = {"TESTBITMAP"};
    // A count of 0 or a slot width of 0 leaves nothing to build, and the answer is null rather
    // than an empty bitmap.
    CHECK(qzLoadResourceStrip(one, 0, 13, 9) == nullptr);
    CHECK(qzLoadResourceStrip(one, 1, 0, 9) == nullptr);
}

TEST_CASE("bitmaps are made empty in a depth, saved as BMP and read back")
{
    GraphicsUp up;
    // Depth 0 stands for the depth of the display, while the explicit 1 below gives a one-bit
    // bitmap on any screen.
    qzBitmap screen(100, 50, 0);
    CHECK(screen.Ok());
    CHECK(screen.GetDepth() == qzDisplayDepth());
    qzBitmap mono;
    CHECK(mono.Create(100, 50, 1));
    CHECK(mono.GetDepth() == 1);
    BITMAP bm;
    // GDI is asked as well, because GetDepth only reports what the object recorded. Bits per pixel
    // times planes gives the real depth of the native bitmap.
    GetObjectA(mono.GetHBITMAP(), sizeof bm, &bm);
    CHECK(bm.bmBitsPixel * bm.bmPlanes == 1);

    const char bits[] = {char(0xF0), 0, char(0x0F), 0};  // two rows of 8 pixels, rows padded to 16 bits
    qzBitmap fromBits(bits, 8, 2, 1);
    REQUIRE(fromBits.Ok());
    // A set bit is white. 0xF0 is 11110000, so row 0 starts white and ends black, and 0x0F turns
    // that round for row 1. Checking both ends of both rows catches a swapped bit order, swapped
    // rows, or a row step of one byte instead of two.
    morvatest::Pixels px = morvatest::ReadBitmap(fromBits.GetHBITMAP());
    CHECK(px.At(0, 0) == 0xFFFFFF);
    CHECK(px.At(7, 0) == 0);
    CHECK(px.At(0, 1) == 0);
    CHECK(px.At(7, 1) == 0xFFFFFF);

    std::string dir = morvatest::ScratchDir("bitmap_save");
    qzBitmap loaded(Fixture("bmp_24bit.bmp").c_str(), qzBITMAP_TYPE_BMP);
    // Loading accepts these two types but saving doesn't: of the three tried here, only plain BMP
    // writes a file.
    CHECK_FALSE(loaded.SaveFile((dir + "\\x.bmp").c_str(), qzBITMAP_TYPE_BMP + 1));
    CHECK_FALSE(loaded.SaveFile((dir + "\\x.bmp").c_str(), qzBITMAP_TYPE_ANY));
    REQUIRE(loaded.SaveFile((dir + "\\x.bmp").c_str(), qzBITMAP_TYPE_BMP));
    qzBitmap back((dir + "\\x.bmp").c_str(), qzBITMAP_TYPE_BMP);
    REQUIRE(back.Ok());
    // The saved copy is held against the reference picture of the original fixture, so a fault in
    // either the load or the save would show.
    CHECK(gfxtest::Difference(morvatest::ReadBitmap(back.GetHBITMAP()), gfxtest::ReadPPM(Fixture("bmp_24bit.ppm"))) == "");
}

TEST_CASE("the global bitmap list follows every bitmap, icon and cursor")
{
    GraphicsUp up;
    // Other objects may already be in the list, so the checks count from here and not from zero.
    const int before = GlobalBitmapList->Number();
    qzBitmap* b = new qzBitmap;
    qzIcon* i = new qzIcon;
    qzCursor* c = new qzCursor;
    CHECK(GlobalBitmapList->Number() == before + 3);
    // New objects join at the end of the list, so the cursor made last is the last node.
    CHECK(GlobalBitmapList->Last()->Data() == c);
    // A cursor made without arguments already has a width of 32, though nothing has been loaded
    // into it.
    CHECK(c->GetWidth() == 32);
    delete i;
    // The destructor takes the object out of the list. The address serves only as a key here and
    // isn't followed.
    CHECK(GlobalBitmapList->Member(i) == nullptr);
    delete b;
    delete c;
    CHECK(GlobalBitmapList->Number() == before);
}

TEST_CASE("deleting a bitmap still selected into a memory device context is fatal")
{
    GraphicsUp up;
    fatalText.clear();
    // The hook has to be in place before the delete below and is removed straight after it, so
    // that a fatal error in a later case doesn't end up unnoticed in fatalText.
    qzFatalErrorHook = keepFatal;
    qzBitmap* b = new qzBitmap(8, 8, 1);
    // No device context exists at this address. It may only be stored, compared and printed, and
    // its digits are looked for in the message below.
    qzMemoryDC* fakeDC = reinterpret_cast<qzMemoryDC*>(uintptr_t(0xABC0));
    b->SetSelectedInto(fakeDC);
    CHECK(b->GetSelectedInto() == fakeDC);
    // The destructor reports the error through the hook. keepFatal returns, so the program goes on
    // and the message can be examined.
    delete b;
    qzFatalErrorHook = nullptr;
    CHECK(fatalText.find("Vintrel Fatal Error") != std::string::npos);
    CHECK(fatalText.find("was deleted without selecting out of qzMemoryDC ABC0.") != std::string::npos);
    CHECK(fatalText.find("Bitmap ") != std::string::npos);
}

TEST_CASE("colour maps")
{
    // Read down the columns, the entries are red, green, blue and a dark grey of 10, 10, 10.
    const unsigned char r[] = {255, 0, 0, 10}, g[] = {0, 255, 0, 10}, b[] = {0, 0, 255, 10};
    qzColourMap map(4, r, g, b);
    REQUIRE(map.GetHPALETTE());
    CHECK_FALSE(map.Create(4, r, g, b));  // one palette only
    CHECK(map.GetNumberOfEntries() == 4);
    // GetPixel answers with the index of the nearest entry, and an exact match isn't needed: (250,
    // 5, 5) is closest to red at 0, (0, 0, 200) to blue at 2, and (12, 12, 12) to the grey at 3.
    CHECK(map.GetPixel(250, 5, 5) == 0);
    CHECK(map.GetPixel(0, 0, 200) == 2);
    CHECK(map.GetPixel(12, 12, 12) == 3);
    unsigned char rr = 0, gg = 0, bb = 0;
    CHECK(map.GetRGB(1, &rr, &gg, &bb));
    CHECK(int(gg) == 255);
    // The indexes -1 and 256 lie outside what a palette of bytes can have. 9 is a possible index,
    // but this map has only the entries 0 to 3, so the real count must be checked too.
    CHECK_FALSE(map.GetRGB(-1, &rr, &gg, &bb));
    CHECK_FALSE(map.GetRGB(256, &rr, &gg, &bb));
    CHECK_FALSE(map.GetRGB(9, &rr, &gg, &bb));  // no such entry
    // A colour map without a palette has no entries, so even index 0 is refused.
    CHECK_FALSE(qzColourMap().GetRGB(0, &rr, &gg, &bb));
}

TEST_CASE("icons load from resources, ICO files and BMP files")
{
    GraphicsUp up;
    qzIcon res("TESTICON", qzBITMAP_TYPE_ICO_RESOURCE);
    CHECK(res.Ok());
    REQUIRE(qzIsWindowsNT());  // the sizes of resource icons are read on the NT line
    CHECK(res.GetWidth() == 32);
    CHECK(res.GetHeight() == 32);

    qzIcon file(Fixture("icon_16_32.ico").c_str(), qzBITMAP_TYPE_ICO);
    CHECK(file.Ok());
    // An icon from an ICO file comes in the system's own icon size, so the expected width is asked
    // of the system and not written as a number.
    CHECK(file.GetWidth() == GetSystemMetrics(SM_CXICON));
    CHECK(file.GetHICON() != nullptr);

    qzIcon fromBmp(Fixture("bmp_24bit.bmp").c_str(), qzBITMAP_TYPE_BMP);
    CHECK(fromBmp.Ok());
    // An icon made from a BMP file is usable, but its width is left at 0, so code that lays out
    // icons can't rely on GetWidth here.
    CHECK(fromBmp.GetWidth() == 0);

    qzIcon missing("NOSUCHICON", qzBITMAP_TYPE_ICO_RESOURCE);
    CHECK_FALSE(missing.Ok());

    // This has to stand before the next constructor: the unsupported type opens a message box, and
    // without something to answer it the test would wait for ever.
    morvatest::DialogAnswerer answer(IDYES);
    qzIcon xbm(Fixture("icon_16.ico").c_str(), qzBITMAP_TYPE_XBM);
    CHECK_FALSE(xbm.Ok());
    REQUIRE(answer.Count() >= 1);  // a busy machine may report one box's activation twice
    CHECK(answer.Seen()[0].caption == "Vintrel Internal Error");
    CHECK(answer.Seen()[0].text.find("Unimplemented icon type") != std::string::npos);
}

TEST_CASE("cursors come from stock numbers, the program's resources and files")
{
    GraphicsUp up;
    HINSTANCE self = GetModuleHandleA(nullptr);
    // doctest runs the whole case again for each subcase, so every one of them starts with its own
    // GraphicsUp.
    SUBCASE("every stock number gives a cursor; the named ones are the program's own")
    {
        for (int n = 1; n <= 25; ++n) {
            CAPTURE(n);
            qzCursor c(n);
            CHECK(c.Ok());
            const char* resource = qzStockCursorResource(n);
            // LoadCursorA hands out the same shared handle each time for the same resource, so
            // comparing handles is enough to show where the cursor came from.
            if (resource)
                CHECK(c.GetHCURSOR() == LoadCursorA(self, resource));
        }
        // The resource names don't always follow the names of the stock numbers, so a cursor can't
        // be found by building its name from the constant.
        CHECK(std::string(qzStockCursorResource(qzCURSOR_PAINT_BRUSH)) == "qzCURSOR_PBRUSH");
        CHECK(std::string(qzStockCursorResource(qzCURSOR_SPRAYCAN)) == "qzCURSOR_ROLLER");
        CHECK(qzCursor(qzCURSOR_IBEAM).GetHCURSOR() == LoadCursorA(nullptr, IDC_IBEAM));
        // 99 is outside the stock numbers and still gives a usable cursor, the plain arrow. The
        // CHAR number falls back to the same arrow.
        CHECK(qzCursor(99).GetHCURSOR() == LoadCursorA(nullptr, IDC_ARROW));
        CHECK(qzCursor(qzCURSOR_CHAR).GetHCURSOR() == LoadCursorA(nullptr, IDC_ARROW));
        qzCursor brush(qzCURSOR_PAINT_BRUSH);
        ICONINFO info;
        REQUIRE(GetIconInfo(brush.GetHCURSOR(), &info));
        BITMAP bm;
        GetObjectA(info.hbmMask, sizeof bm, &bm);
        CHECK(bm.bmWidth == 32);
        CHECK(info.hbmColor == nullptr);  // one-bit
        DeleteObject(info.hbmMask);
    }
    SUBCASE("a CUR file gives its own size and hot spot")
    {
        // The 20, 20 passed here must lose against the hot spot stored in the file, which is 5, 7.
        qzCursor cur(Fixture("cursor_32.cur").c_str(), qzBITMAP_TYPE_CUR, 20, 20);
        REQUIRE(cur.Ok());
        CHECK(cur.GetWidth() == 32);
        CHECK(cur.GetHeight() == 32);
        POINT hot = hotSpotOf(cur.GetHCURSOR());
        CHECK(hot.x == 5);
        CHECK(hot.y == 7);
        qzCursor res("qzCURSOR_HAND", qzBITMAP_TYPE_CUR_RESOURCE);
        CHECK(res.Ok());
        qzCursor none("qzCURSOR_NOTHING", qzBITMAP_TYPE_CUR_RESOURCE);
        CHECK_FALSE(none.Ok());
    }
    SUBCASE("an ICO file and a BMP file take the given hot spot")
    {
        // An ICO file has no hot spot of its own, and neither has a BMP file, so for these the two
        // last arguments decide.
        qzCursor ico(Fixture("icon_32_pal.ico").c_str(), qzBITMAP_TYPE_ICO, 3, 4);
        REQUIRE(ico.Ok());
        POINT hot = hotSpotOf(ico.GetHCURSOR());
        CHECK(hot.x == 3);
        CHECK(hot.y == 4);
        qzCursor bmp(Fixture("bmp_24bit.bmp").c_str(), qzBITMAP_TYPE_BMP, 6, 2);
        REQUIRE(bmp.Ok());
        hot = hotSpotOf(bmp.GetHCURSOR());
        CHECK(hot.x == 6);
        CHECK(hot.y == 2);
        qzCursor bad(Fixture("bmp_24bit.bmp").c_str(), qzBITMAP_TYPE_TIF);
        CHECK_FALSE(bad.Ok());
    }
    SUBCASE("qzSetCursor makes a cursor current and ignores an empty one")
    {
        qzCursor cross(qzCURSOR_CROSS);
        qzSetCursor(&cross);
        CHECK(GetCursor() == cross.GetHCURSOR());
        qzCursor empty;
        // Neither an empty cursor nor a null pointer may change the current cursor, so the cross
        // set above has to survive both calls.
        qzSetCursor(&empty);
        qzSetCursor(nullptr);
        CHECK(GetCursor() == cross.GetHCURSOR());
        // The foundation's busy cursor reaches cursor objects through the graphics layer.
        qzBeginBusyCursor(StockWaitCursor);
        CHECK(GetCursor() == StockWaitCursor->GetHCURSOR());
        // Ending the busy state puts back the cursor that was current when it began, not a default
        // one.
        qzEndBusyCursor();
        CHECK(GetCursor() == cross.GetHCURSOR());
    }
}

TEST_CASE("screen queries")
{
    int w = 0, h = 0;
    qzDisplaySize(&w, &h);
    CHECK(w == GetSystemMetrics(SM_CXSCREEN));
    CHECK(h == GetSystemMetrics(SM_CYSCREEN));
    CHECK(qzDisplayDepth() >= 1);
    CHECK(qzColourDisplay() == (qzDisplayDepth() > 1));
}
