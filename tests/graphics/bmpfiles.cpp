// BMP files: reading every kind the program meets, pixel for pixel against ImageMagick's decoding,
// writing, and refusing damaged files without a crash or a leaked handle.
#include <doctest/doctest.h>

#include "graphics/qzDIB.h"
#include "gfx_fixtures.h"
#include "support/dialog_answerer.h"

#include <string>
#include <vector>

using gfxtest::Fixture;

namespace {

// Loads a file through ReadBMPFile, copies its pixels out and frees both handles, so callers hold
// nothing to release. On failure *ok is false and the picture is empty, so ok has to be checked
// before the pixels mean anything.
morvatest::Pixels readThroughBitmap(const std::string& path, bool* ok)
{
    HBITMAP bmp = nullptr;
    HPALETTE pal = nullptr;
    *ok = ReadBMPFile(path.c_str(), &bmp, &pal) != 0;
    morvatest::Pixels px;
    if (*ok) {
        px = morvatest::ReadBitmap(bmp);
        DeleteObject(bmp);
        // For a file without a colour table the palette can be the stock one. GDI lets
        // DeleteObject be called on a stock object without harm, so no case needs to be told
        // apart.
        DeleteObject(pal);
    }
    return px;
}

// Copies the header so that callers can read it after the block is unlocked. The block itself
// stays with the caller, who still has to free it.
BITMAPINFOHEADER headerOf(HGLOBAL dib)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, GlobalLock(dib), sizeof h);
    GlobalUnlock(dib);
    return h;
}

}  // namespace

TEST_CASE("BMP files of every depth and header read pixel for pixel as ImageMagick reads them")
{
    // Each name stands for a pair of fixtures: the .bmp that is read and a .ppm holding the pixels
    // it should give.
    const char* names[] = {"bmp_1bit",       "bmp_4bit",      "bmp_8bit",          "bmp_24bit",
                           "bmp_32bit",      "bmp_32bit_v5",  "bmp_os2_8bit",      "bmp_os2_24bit",
                           "bmp_rle8",       "bmp_565",       "bmp_565_v5",        "bmp_topdown_24bit",
                           "bmp_topdown_8bit"};
    for (const char* name : names) {
        const std::string shown = name;
        CAPTURE(shown);
        morvatest::Pixels want = gfxtest::ReadPPM(Fixture(std::string(name) + ".ppm"));
        // A reference that didn't load would have no size, so the case stops here instead of
        // blaming the BMP reader.
        REQUIRE(want.width > 0);
        bool ok = false;
        morvatest::Pixels got = readThroughBitmap(Fixture(std::string(name) + ".bmp"), &ok);
        REQUIRE(ok);
        // Difference answers with an empty text when the pictures agree and with a description
        // otherwise, so comparing with "" puts the reason into the failure report.
        CHECK(gfxtest::Difference(got, want) == "");
    }
}

TEST_CASE("the DIB block has one shape whatever the file held")
{
    SUBCASE("a core header becomes a 40-byte header with four-byte colour entries")
    {
        // A core header stores its colours as three bytes each. After reading there are 256
        // entries of four bytes, which gives the 1024 checked below.
        HGLOBAL core = ReadDIBFile(Fixture("bmp_os2_8bit.bmp").c_str());
        REQUIRE(core);
        BITMAPINFOHEADER h = headerOf(core);
        CHECK(h.biSize == 40);
        CHECK(h.biBitCount == 8);
        CHECK(h.biClrUsed == 256);
        CHECK(DIBNumColours(&h) == 256);
        CHECK(DIBPaletteSize(&h) == 1024);
        // GlobalAlloc may round a block up, so the size is checked as a lower bound: header,
        // colour table and pixels must fit.
        CHECK(GlobalSize(core) >= 40 + 1024 + h.biSizeImage);
        GlobalFree(core);
    }
    SUBCASE("top-down rows are turned bottom-up: the block equals the bottom-up file's")
    {
        HGLOBAL up = ReadDIBFile(Fixture("bmp_24bit.bmp").c_str());
        HGLOBAL down = ReadDIBFile(Fixture("bmp_topdown_24bit.bmp").c_str());
        REQUIRE(up);
        REQUIRE(down);
        // The file stores a negative height for top-down rows. Once the rows are turned the height
        // must be positive, or they would be drawn upside down.
        CHECK(headerOf(down).biHeight == 9);
        // The sizes must agree before the comparison, because memcmp runs over the length of the
        // first block and could otherwise read beyond the second.
        REQUIRE(GlobalSize(up) == GlobalSize(down));
        CHECK(std::memcmp(GlobalLock(up), GlobalLock(down), GlobalSize(up)) == 0);
        GlobalUnlock(up);
        GlobalUnlock(down);
        GlobalFree(up);
        GlobalFree(down);
    }
    SUBCASE("bitfield masks of a V5 header follow the 40-byte header")
    {
        HGLOBAL dib = ReadDIBFile(Fixture("bmp_565_v5.bmp").c_str());
        REQUIRE(dib);
        // The pointer is valid only while the block is locked, so everything that looks through it
        // comes before the GlobalUnlock below.
        const unsigned char* p = static_cast<const unsigned char*>(GlobalLock(dib));
        BITMAPINFOHEADER h;
        std::memcpy(&h, p, sizeof h);
        // The three masks fill bytes 40 to 51. 0xF800, 0x07E0 and 0x001F are five bits of red, six
        // of green and five of blue.
        DWORD masks[3];
        std::memcpy(masks, p + 40, sizeof masks);
        CHECK(h.biSize == 40);
        CHECK(h.biCompression == BI_BITFIELDS);
        CHECK(masks[0] == 0xF800);
        CHECK(masks[1] == 0x07E0);
        CHECK(masks[2] == 0x001F);
        // With no colour table in the block the pixels start right after the masks, at 40 + 12 =
        // 52. A DIBBits that forgot the masks would answer 40 and take them for pixels.
        CHECK(DIBBits(const_cast<unsigned char*>(p)) == reinterpret_cast<const char*>(p) + 52);
        GlobalUnlock(dib);
        GlobalFree(dib);
    }
    SUBCASE("an image-size field of 0 and a pixel offset of 0 are worked out from the header")
    {
        // The fixture is changed in memory and written to a scratch folder, so the original stays
        // as it is. The info header starts at byte 14, so its image-size field, 20 bytes in, is at
        // byte 34 of the file.
        std::string data = morvatest::ReadFile(Fixture("bmp_8bit.bmp"));
        gfxtest::Put32(data, 10, 0);       // pixel offset
        gfxtest::Put32(data, 14 + 20, 0);  // image size
        std::string dir = morvatest::ScratchDir("bmp_zero_fields");
        REQUIRE(morvatest::WriteFile(dir + "\\z.bmp", data));
        bool ok = false;
        morvatest::Pixels got = readThroughBitmap(dir + "\\z.bmp", &ok);
        REQUIRE(ok);
        CHECK(gfxtest::Difference(got, gfxtest::ReadPPM(Fixture("bmp_8bit.ppm"))) == "");
    }
}

TEST_CASE("a 24-bit BMP has no colour table and gets the stock default palette")
{
    HGLOBAL dib = ReadDIBFile(Fixture("bmp_24bit.bmp").c_str());
    REQUIRE(dib);
    BITMAPINFOHEADER h = headerOf(dib);
    // At 24 bits the pixels hold their colours directly, so the count is 0 and MakeDIBPalette has
    // nothing to build from. It answers with the stock palette, which isn't a new object of the
    // caller's.
    CHECK(DIBNumColours(&h) == 0);
    CHECK(MakeDIBPalette(&h) == GetStockObject(DEFAULT_PALETTE));
    GlobalFree(dib);
}

TEST_CASE("written BMP files read back to the same pixels")
{
    std::string dir = morvatest::ScratchDir("bmp_write");
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 23, 11);
    HGDIOBJ old = SelectObject(mem, bmp);
    // Nearly every pixel gets its own colour, so shifted rows or swapped channels show up. The
    // factors keep each channel within a byte: the largest values are 22 * 11 = 242, 10 * 23 = 230
    // and 32 * 7 = 224.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 23; ++x)
            SetPixel(mem, x, y, RGB(x * 11, y * 23, (x + y) * 7));
    // The bitmap must be out of the device context before its bits are read, because GetDIBits
    // doesn't allow a selected one.
    SelectObject(mem, old);
    morvatest::Pixels drawn = morvatest::ReadBitmap(bmp);

    HGLOBAL dib = BitmapToDIB(bmp, nullptr);
    REQUIRE(dib);
    BITMAPINFOHEADER h = headerOf(dib);
    CHECK(h.biBitCount == 24);  // deep screen bitmaps become 24-bit DIBs
    std::string path = dir + "\\written.bmp";
    REQUIRE(WriteDIBFile(path.c_str(), dib));
    std::string file = morvatest::ReadFile(path);
    // Rows in a BMP file are padded to four bytes. 23 pixels take 69 bytes, padded to 72, and 11
    // rows take 792. With the two headers of 14 and 40 bytes the file has 846.
    const unsigned rowBytes = (23 * 3 + 3) & ~3u;
    REQUIRE(file.size() == 14 + 40 + rowBytes * 11);
    CHECK(file.substr(0, 2) == "BM");
    // The file size is stored low byte first from byte 2. Two bytes are enough to check here: 846
    // is 0x4E + (0x03 << 8).
    CHECK((unsigned char)file[2] + ((unsigned char)file[3] << 8) == file.size());
    // The pixel offset is 14 + 40 = 54, which shows that no colour table was written between
    // header and pixels.
    CHECK((unsigned char)file[10] == 54);

    bool ok = false;
    CHECK(gfxtest::Difference(readThroughBitmap(path, &ok), drawn) == "");
    CHECK(ok);
    // For the ImageMagick check that runs after this program (bmp_write_check.sh).
    morvatest::DumpPixels(drawn, dir + "\\written.ppm");

    // A write that cannot happen answers FALSE and keeps the old file.
    CHECK_FALSE(WriteDIBFile((dir + "\\no such folder\\x.bmp").c_str(), dib));
    // A null DIB must be refused before the file is opened for writing. The path is the good file
    // from above, and the next check compares it byte for byte.
    CHECK_FALSE(WriteDIBFile(path.c_str(), nullptr));
    CHECK(morvatest::ReadFile(path) == file);
    GlobalFree(dib);

    // A one-bit bitmap writes a two-colour table.
    HBITMAP mono = CreateBitmap(9, 5, 1, 1, nullptr);
    old = SelectObject(mem, mono);
    // White everywhere, then a black block of 3 by 2. These are the 6 black pixels counted after
    // reading back, which would come out differently if the two colours of the table were swapped.
    PatBlt(mem, 0, 0, 9, 5, WHITENESS);
    PatBlt(mem, 2, 1, 3, 2, BLACKNESS);
    SelectObject(mem, old);
    HGLOBAL d = BitmapToDIB(mono, nullptr);
    REQUIRE(d);
    CHECK(headerOf(d).biBitCount == 1);
    // DIBNumColours takes the locked block itself and finds the header at its start. The lock
    // taken inside the call is given back on the next line.
    CHECK(DIBNumColours(GlobalLock(d)) == 2);
    GlobalUnlock(d);
    std::string p1 = dir + "\\mono.bmp";
    REQUIRE(WriteDIBFile(p1.c_str(), d));
    GlobalFree(d);
    morvatest::Pixels back = readThroughBitmap(p1, &ok);
    REQUIRE(ok);
    CHECK(gfxtest::Difference(back, morvatest::ReadBitmap(mono)) == "");
    CHECK(back.CountOf(0) == 6);
    morvatest::DumpPixels(back, dir + "\\mono.ppm");
    DeleteObject(mono);

    // Both bitmaps were selected out of mem earlier. A bitmap still selected couldn't be deleted,
    // so that order matters for any drawing added here.
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST_CASE("a bitmap written straight to a file makes the file its whole DIB makes")
{
    std::string dir = morvatest::ScratchDir("bmp_bands");
    HDC screen = GetDC(nullptr);
    // One band; several, the last one short (a band holds about 4 MB of rows); a one-bit bitmap,
    // whose colour table comes from the conversion.
    struct Case {
        int width, height, bits;
    };
    // At 24 bits a row of 2001 pixels takes 6003 bytes, padded to 6004, and 1500 rows make about 9
    // million bytes. Bands of 4 MB hold 698 rows each, so two full bands are followed by a short
    // one of 104.
    for (Case c : {Case{23, 11, 0}, Case{2001, 1500, 0}, Case{9, 5, 1}}) {
        CAPTURE(c.width);
        // A bits value of 0 stands for the depth of the screen, and any other value makes a
        // one-bit bitmap.
        HBITMAP bmp = c.bits ? CreateBitmap(c.width, c.height, 1, 1, nullptr)
                             : CreateCompatibleBitmap(screen, c.width, c.height);
        REQUIRE(bmp);
        // The multiplication scatters the colours, so neighbouring rows look nothing alike and a
        // band written twice or in the wrong place changes the file. The result is the same on
        // each run. The mask keeps 24 bits of colour and clears the unused top byte.
        std::vector<uint32_t> pixels((size_t)c.width * c.height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
        // The pixels are handed over as a 32-bit DIB, whose rows need no padding at any width.
        // SetDIBits converts them to the depth of the bitmap and answers with the number of rows
        // it set, so anything less than the height is a failure.
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = c.width;
        h.biHeight = c.height;
        h.biPlanes = 1;
        h.biBitCount = 32;
        REQUIRE(SetDIBits(screen, bmp, 0, c.height, pixels.data(), (BITMAPINFO*)&h, DIB_RGB_COLORS) == c.height);

        HGLOBAL dib = BitmapToDIB(bmp, nullptr);
        REQUIRE(dib);
        const std::string whole = dir + "\\whole.bmp", straight = dir + "\\straight.bmp";
        REQUIRE(WriteDIBFile(whole.c_str(), dib));
        GlobalFree(dib);
        // The second path goes from the bitmap to the file without a DIB block made by the caller.
        // Only the bitmap and a null palette are passed, as in BitmapToDIB above.
        REQUIRE(WriteBitmapFile(straight.c_str(), bmp, nullptr));
        const std::string file = morvatest::ReadFile(straight);
        // ReadFile could give the same empty text for two missing files. Asking for more than the
        // 54 header bytes keeps the comparison below from passing on nothing.
        CHECK(file.size() > 54);
        CHECK(file == morvatest::ReadFile(whole));

        // A write that cannot happen answers FALSE and keeps the old file.
        CHECK_FALSE(WriteBitmapFile((dir + "\\no such folder\\x.bmp").c_str(), bmp, nullptr));
        // A null bitmap is aimed at the file just written, which must come through unchanged.
        CHECK_FALSE(WriteBitmapFile(straight.c_str(), nullptr, nullptr));
        CHECK(morvatest::ReadFile(straight) == file);
        DeleteObject(bmp);
    }
    ReleaseDC(nullptr, screen);
}

TEST_CASE("DIBs read from files are written back whole: colour masks, RLE data, converted tables")
{
    std::string dir = morvatest::ScratchDir("bmp_rewrite");
    // Each of these blocks differs from a plain bottom-up DIB in the file: by masks, packed rows,
    // a converted colour table, turned rows or a longer header. The block read from it has to be
    // complete enough to write a new file.
    for (const char* name : {"bmp_565_v5", "bmp_rle8", "bmp_os2_8bit", "bmp_topdown_8bit", "bmp_32bit_v5"}) {
        const std::string shown = name;
        CAPTURE(shown);
        HGLOBAL dib = ReadDIBFile(Fixture(shown + ".bmp").c_str());
        REQUIRE(dib);
        const std::string out = dir + "\\" + shown + ".bmp";
        REQUIRE(WriteDIBFile(out.c_str(), dib));
        GlobalFree(dib);
        bool ok = false;
        // The new file is compared with the reference pixels and not with the old file's bytes,
        // since header and row order may change on the way.
        morvatest::Pixels back = readThroughBitmap(out, &ok);
        REQUIRE(ok);
        // ImageMagick reads these files too, after this program (bmp_write_check.sh).
        CHECK(gfxtest::Difference(back, gfxtest::ReadPPM(Fixture(shown + ".ppm"))) == "");
    }
}

TEST_CASE("a missing BMP file is reported with its path; other failures are silent")
{
    // The answerer must exist before the first read, because the missing file brings up a box that
    // waits for OK.
    morvatest::DialogAnswerer answer(IDOK);
    HBITMAP bmp = nullptr;
    HPALETTE pal = nullptr;
    // The scratch folder exists and the file doesn't, so only the opening of the file can fail.
    // The blank in the name also shows that the path reaches the message whole.
    std::string missing = morvatest::ScratchDir("bmp_missing") + "\\nothing here.bmp";
    CHECK_FALSE(ReadBMPFile(missing.c_str(), &bmp, &pal));
    REQUIRE(answer.Count() >= 1);
    CHECK(answer.Seen()[0].caption == "Error");
    CHECK(answer.Seen()[0].text.find("Can't open file '" + missing + "'") != std::string::npos);
    CHECK(bmp == nullptr);

    std::string dir = morvatest::ScratchDir("bmp_notbmp");
    // These 35 bytes are more than the 14 of a file header, so the refusal comes from the type and
    // not from the file being short.
    REQUIRE(morvatest::WriteFile(dir + "\\x.bmp", "GIF89a and more bytes than a header"));
    // The count so far is kept instead of assuming 1, since the first box may have been counted
    // twice. What matters is that the second failure adds none.
    const size_t seen = answer.Count();
    CHECK_FALSE(ReadBMPFile((dir + "\\x.bmp").c_str(), &bmp, &pal));
    CHECK(answer.Count() == seen);
}

namespace {

// One way to spoil a good fixture. The test copies the fixture and changes a single field or cuts
// the file, so a refusal can be put down to that one change.
struct Damage {
    const char* what;
    const char* fixture;
    size_t at;    // offset of the field changed
    int width;    // 2 or 4 bytes, 0: cut the file at `at`
    // Written at the offset in 2 or 4 bytes, and not used when width is 0.
    unsigned value;
};

// Field offsets: file header 0..13, info header from 14 (size 14, width 18, height 22, planes 26,
// bits 28, compression 30, image size 34, colours used 46), colour table or masks from 54.
const Damage damages[] = {
    {"type is not BM", "bmp_8bit.bmp", 0, 2, 0x5842},
    {"header size 0", "bmp_8bit.bmp", 14, 4, 0},
    {"header size 39", "bmp_8bit.bmp", 14, 4, 39},
    {"header size 64 (OS/2 2.x)", "bmp_8bit.bmp", 14, 4, 64},
    {"header size past the file", "bmp_8bit.bmp", 14, 4, 100000},
    {"header size huge", "bmp_8bit.bmp", 14, 4, 0xFFFFFFF0u},
    {"width 0", "bmp_8bit.bmp", 18, 4, 0},
    {"width negative", "bmp_8bit.bmp", 18, 4, 0xFFFFFFFBu},
    {"width huge", "bmp_8bit.bmp", 18, 4, 0x7FFFFFFF},
    {"width larger than the pixels", "bmp_24bit.bmp", 18, 4, 500},
    {"height 0", "bmp_8bit.bmp", 22, 4, 0},
    {"height most negative", "bmp_8bit.bmp", 22, 4, 0x80000000u},
    {"height larger than the pixels", "bmp_8bit.bmp", 22, 4, 5000},
    {"height huge negative", "bmp_24bit.bmp", 22, 4, 0x80000001u},
    {"planes 2", "bmp_8bit.bmp", 26, 2, 2},
    {"bit count 0", "bmp_8bit.bmp", 28, 2, 0},
    {"bit count 3", "bmp_8bit.bmp", 28, 2, 3},
    {"bit count 64", "bmp_8bit.bmp", 28, 2, 64},
    {"bit count 32 with a small pixel block", "bmp_8bit.bmp", 28, 2, 32},
    {"compression JPEG", "bmp_24bit.bmp", 30, 4, 4},
    {"compression PNG", "bmp_24bit.bmp", 30, 4, 5},
    {"compression unknown", "bmp_24bit.bmp", 30, 4, 99},
    {"RLE8 on 24 bits", "bmp_24bit.bmp", 30, 4, 1},
    {"RLE4 on 8 bits", "bmp_8bit.bmp", 30, 4, 2},
    {"RLE top-down", "bmp_rle8.bmp", 22, 4, 0xFFFFFFF9u},
    {"RLE size 0", "bmp_rle8.bmp", 34, 4, 0},
    {"RLE size past the file", "bmp_rle8.bmp", 34, 4, 0x7FFFFFF0},
    {"bitfields on 8 bits", "bmp_8bit.bmp", 30, 4, 3},
    {"colours used 300", "bmp_8bit.bmp", 46, 4, 300},
    {"colours used huge", "bmp_8bit.bmp", 46, 4, 0x80000000u},
    {"colours used past 1 bit", "bmp_1bit.bmp", 46, 4, 3},
    {"pixel offset inside the header", "bmp_8bit.bmp", 10, 4, 20},
    {"pixel offset past the end", "bmp_8bit.bmp", 10, 4, 1000000},
    {"pixel offset huge", "bmp_8bit.bmp", 10, 4, 0xFFFFFFFFu},
    {"red mask zero", "bmp_565.bmp", 54, 4, 0},
    {"masks overlapping", "bmp_565.bmp", 58, 4, 0xF800},
    {"mask beyond 16 bits", "bmp_565.bmp", 62, 4, 0x1F0000},
    {"core header with 32 bits", "bmp_os2_24bit.bmp", 24, 2, 32},
    {"core header width 0", "bmp_os2_24bit.bmp", 18, 2, 0},
    {"cut in the file header", "bmp_8bit.bmp", 9, 0, 0},
    {"cut in the info header", "bmp_8bit.bmp", 30, 0, 0},
    {"cut in the colour table", "bmp_8bit.bmp", 300, 0, 0},
    {"cut in the pixels", "bmp_8bit.bmp", 1200, 0, 0},
    {"cut in the masks", "bmp_565.bmp", 60, 0, 0},
    {"cut in the core colour table", "bmp_os2_8bit.bmp", 100, 0, 0},
    {"cut in the RLE data", "bmp_rle8.bmp", 1300, 0, 0},
    {"empty file", "bmp_8bit.bmp", 0, 0, 0},
};

}  // namespace

TEST_CASE("damaged BMP files answer FALSE and leave nothing behind")
{
    std::string dir = morvatest::ScratchDir("bmp_damaged");
    std::string path = dir + "\\damaged.bmp";
    morvatest::DialogAnswerer answer(IDOK);  // none is expected; a box must not hang the test
    for (const Damage& d : damages) {
        const std::string what = d.what;
        CAPTURE(what);
        std::string data = morvatest::ReadFile(Fixture(d.fixture));
        // Checks that the fixture was read and that the change lies inside it, so a cut really
        // shortens the file and a written field doesn't run past its end. A damage nearer the end
        // than this needs a larger fixture.
        REQUIRE(data.size() > d.at + 4);
        // A cut keeps the first d.at bytes. For "cut in the masks" that is 60: the masks run from
        // 54 to 65, so one and a half of them are left.
        if (d.width == 0)
            data.resize(d.at);
        else if (d.width == 2)
            gfxtest::Put16(data, d.at, d.value);
        else
            gfxtest::Put32(data, d.at, d.value);
        REQUIRE(morvatest::WriteFile(path, data));
        // The handles start as a value that isn't null, because a reader that set them to null on
        // failure would go unnoticed if they began as null.
        HBITMAP bmp = reinterpret_cast<HBITMAP>(1);
        HPALETTE pal = reinterpret_cast<HPALETTE>(1);
        CHECK_FALSE(ReadBMPFile(path.c_str(), &bmp, &pal));
        CHECK(bmp == reinterpret_cast<HBITMAP>(1));  // out values untouched on failure
        // The block reader is called directly too, so the damage must be found while reading the
        // file and not first when a bitmap is made from it.
        CHECK(ReadDIBFile(path.c_str()) == nullptr);
    }
    // A damaged file isn't a missing one: it must be refused without a message to the user.
    CHECK(answer.Count() == 0);
}

TEST_CASE("every truncation of a BMP file is refused")
{
    std::string dir = morvatest::ScratchDir("bmp_truncated");
    std::string path = dir + "\\cut.bmp";
    morvatest::DialogAnswerer answer(IDOK);  // none is expected; a box must not hang the test
    // A colour table, a core header, bitfield masks and top-down rows each put something different
    // after the file header, so a cut falls into different structures.
    for (const char* name : {"bmp_4bit.bmp", "bmp_os2_8bit.bmp", "bmp_565_v5.bmp", "bmp_topdown_24bit.bmp"}) {
        std::string data = morvatest::ReadFile(Fixture(name));
        REQUIRE(!data.empty());
        // Accepted lengths are added up and checked once for each file. The lengths go 0, 1, 2 up
        // to 200, then 207, 214 and so on, and stop short of the full size, since the whole file
        // would rightly be read.
        int accepted = 0;
        // Every length through the headers and tables, then a spread of lengths in the pixels.
        for (size_t n = 0; n < data.size(); n += (n < 200 ? 1 : 7)) {
            REQUIRE(morvatest::WriteFile(path, data.substr(0, n)));
            HGLOBAL dib = ReadDIBFile(path.c_str());
            if (dib) {
                ++accepted;
                // A block that does come back is freed at once, so a failing run doesn't pile up
                // memory over hundreds of lengths.
                GlobalFree(dib);
            }
        }
        const std::string shown = name;
        CAPTURE(shown);
        CHECK(accepted == 0);
    }
    CHECK(answer.Count() == 0);
}
