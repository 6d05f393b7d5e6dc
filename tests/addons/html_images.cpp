// The HTML viewer's images: GIF and BMP files read into palette images, checked pixel by pixel
// against python3-pil's decoding of the same fixtures; damaged files give empty images.
#include <doctest/doctest.h>

#include "addons/html/qzHtmlImage.h"
#include "addons/html/qzHtmlImageReader.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "support/test_paths.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string& name) { return std::string(MORVA_HTML_FIXTURES) + "/" + name; }

// The decoding python3-pil gave: width, height and indices, top row first.
struct Indices {
    int width = 0, height = 0;
    std::string data;
};

// Reads the .idx file beside the picture, so "gif_big.gif" leads to "gif_big.idx": a text line
// with width and height, then one raw byte a pixel. Data of another size stops the test here,
// before CheckPixels could index past it.
Indices Expected(const std::string& picture)
{
    Indices out;
    const std::string text = morvatest::ReadFile(Fixture(picture.substr(0, picture.rfind('.')) + ".idx"));
    // Only the first newline ends the header; a pixel of index 10 is the same byte and belongs to
    // the picture.
    const size_t line = text.find('\n');
    REQUIRE(line != std::string::npos);
    REQUIRE(std::sscanf(text.c_str(), "%d %d", &out.width, &out.height) == 2);
    out.data = text.substr(line + 1);
    REQUIRE(out.data.size() == size_t(out.width) * size_t(out.height));
    return out;
}

// Compares every pixel; the image's rows are stored bottom first.
void CheckPixels(qzHtmlDIB& image, const Indices& expected)
{
    // The sizes are required, not just checked, because the loop takes its bounds and its row
    // length from the expected picture.
    REQUIRE(image.GetWidth() == expected.width);
    REQUIRE(image.GetHeight() == expected.height);
    int wrong = 0;
    // y counts from the top, so the stored row is height - 1 - y: in a picture 3 high, row 0 of
    // the expected data is row 2 of the image. The cast keeps indices above 127 from turning
    // negative where char is signed.
    for (int y = 0; y < expected.height; y++)
        for (int x = 0; x < expected.width; x++)
            if (image.GetPixelIndex(x, expected.height - 1 - y) !=
                (unsigned char)expected.data[size_t(y) * size_t(expected.width) + size_t(x)]) {
                // Reports the first five differences only; the count still covers all of them, and
                // one check fails for the picture.
                if (wrong++ < 5)
                    MESSAGE("pixel " << x << "," << y << ": " << image.GetPixelIndex(x, expected.height - 1 - y));
            }
    CHECK(wrong == 0);
}

std::string Scratch(const std::string& name)
{
    // Made on the first call and then shared by the tests of this file, so a name used twice
    // overwrites the earlier file.
    static const std::string dir = morvatest::ScratchDir("html_images");
    return dir + "\\" + name;
}

// Gives a copy of the file's bytes, which the tests may damage freely without touching the
// fixture.
std::string Bytes(const std::string& fixture) { return morvatest::ReadFile(Fixture(fixture)); }

// Overwrites two bytes in place, low byte first as GIF and BMP store numbers. The string is not
// grown, so at + 1 must lie inside it.
void Put16(std::string& b, size_t at, unsigned v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
// Four bytes, low byte first, under the same precondition as Put16: 1000000 (0xF4240) is written
// as 40 42 0F 00.
void Put32(std::string& b, size_t at, unsigned long v)
{
    for (int i = 0; i < 4; i++)
        b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// Offset of the image descriptor of a GIF whose first block after the tables is the image or
// extensions.
size_t DescriptorOffset(const std::string& gif)
{
    // The signature and the screen descriptor take 13 bytes. If bit 0x80 is set, a table of 2 << n
    // colours of three bytes follows: n = 0 gives 6 bytes, so the search starts at 19.
    size_t i = 13 + ((gif[10] & 0x80) ? 3u * (2u << (gif[10] & 7)) : 0u);
    while ((unsigned char)gif[i] == 0x21) {
        // Steps over the extension's introducer and label to its first sub-block.
        i += 2;
        // Each sub-block is a length byte and that many bytes; a length of 0 ends the extension,
        // and the increment after the loop passes that last byte.
        while (gif[i])
            i += (unsigned char)gif[i] + 1u;
        i++;
    }
    // Callers write at fixed distances from this byte, so anything but an image descriptor here
    // must stop the test.
    REQUIRE((unsigned char)gif[i] == 0x2C);
    return i;
}

}  // namespace

TEST_CASE("GIF and BMP fixtures decode to python3-pil's palette indices")
{
    const char* pictures[] = {"gif_2colour.gif", "gif_interlaced3.gif", "gif_multi.gif", "gif_local.gif",
                              "gif_big.gif",     "bmp_os2.bmp",         "bmp_rle8.bmp",  "bmp_8bit.bmp",
                              "bmp_4bit.bmp"};
    for (const char* name : pictures) {
        CAPTURE(name);
        // No type is given, so the reader is picked by the file's extension; the next check
        // compares that choice with ImageTypeFromExtension.
        qzHtmlFileImage image(Fixture(name).c_str());
        CHECK(image.type == ImageTypeFromExtension(FileExtension(name)));
        CheckPixels(image, Expected(name));
        CHECK(image.GetPalette() != nullptr);
        // The inner parentheses give doctest one finished value; its macros take an expression
        // apart at the first operand and do not accept a bare & or &&.
        CHECK((image.flags & qzHTML_IMAGE_PALETTE));
    }

    // A bare DIB (no file header) reads like the BMP file it came from.
    qzHtmlFileImage bare(Fixture("dib_bare.dib").c_str(), qzHTML_IMAGE_BMP);
    // The type was passed by hand for the .dib name, and the indices must match those of the 8-bit
    // BMP.
    CheckPixels(bare, Expected("bmp_8bit.bmp"));
}

TEST_CASE("GIF specifics: two colours, the interlaced row order, the first of several images")
{
    qzHtmlFileImage two(Fixture("gif_2colour.gif").c_str());
    for (int y = 0; y < two.GetHeight(); y++)
        for (int x = 0; x < two.GetWidth(); x++) {
            // A pixel that could not be read would give -1 and fail here too.
            const int index = two.GetPixelIndex(x, y);
            CHECK((index == 0 || index == 1));
        }
    int red, green, blue;
    // Row height - 1 is the top one, as rows are stored bottom first. The three colours have no
    // initial value, so a failed read must end the test before they are compared.
    REQUIRE(two.GetPixelRGB(0, two.GetHeight() - 1, &red, &green, &blue));  // top left: (0,0,128) in the source
    CHECK(red == 0);
    CHECK(green == 0);
    CHECK(blue == 128);

    // Height 3 interlaced: the file holds rows 0, 2, 1. Read as a plain image the same bytes
    // land in the file's order, so the two readings differ exactly there.
    std::string interlaced = Bytes("gif_interlaced3.gif");
    const size_t d = DescriptorOffset(interlaced);
    std::string plain = interlaced;
    // Byte 9 of the descriptor holds its flags; clearing 0x40 drops the interlace mark and leaves
    // the compressed data as it was.
    plain[d + 9] = char(plain[d + 9] & ~0x40);
    const std::string path = Scratch("plain3.gif");
    REQUIRE(morvatest::WriteFile(path, plain));
    qzHtmlFileImage asStored(path.c_str());
    qzHtmlFileImage proper(Fixture("gif_interlaced3.gif").c_str());
    // The row arithmetic below is written for three rows.
    REQUIRE(asStored.GetHeight() == 3);
    // Interlacing stores rows 0, 8, 16..., then 4, 12..., then 2, 6..., then the odd ones. Of
    // three rows that leaves 0, 2, 1, so row 1 of the plain reading must equal row 2 of the proper
    // one.
    const int fileOrder[3] = {0, 2, 1};
    for (int i = 0; i < 3; i++)
        for (int x = 0; x < 9; x++)
            CHECK(asStored.GetPixelIndex(x, 2 - i) == proper.GetPixelIndex(x, 2 - fileOrder[i]));
}

TEST_CASE("files no reader serves give no image")
{
    // Covers extensions without a reader, a name without a dot and a name that ends in one.
    for (const char* name : {"a.jpg", "a.jpeg", "a.xpm", "a.png", "noextension", "a."}) {
        CAPTURE(name);
        // The bytes are a good GIF: only the name decides.
        const std::string path = Scratch(name);
        REQUIRE(morvatest::WriteFile(path, Bytes("gif_2colour.gif")));
        qzHtmlFileImage image(path.c_str());
        CHECK(image.GetWidth() == 0);
        CHECK(image.GetDIB() == nullptr);
    }
    CHECK(ImageTypeFromExtension("Gif") == qzHTML_IMAGE_GIF);
    CHECK(ImageTypeFromExtension("bmp") == qzHTML_IMAGE_BMP);
    // Having a type does not mean having a reader: a.xpm gave no image above although its
    // extension is known here, while jpeg has no type at all.
    CHECK(ImageTypeFromExtension("xpm") == qzHTML_IMAGE_XPM);
    CHECK(ImageTypeFromExtension("jpeg") == -1);
    // Only what follows the last dot counts, with its case kept. The std::string on the right
    // makes this a comparison of texts, not of pointers.
    CHECK(FileExtension("a.b/c.GIF") == std::string("GIF"));
    CHECK(FileExtension("dot.") == nullptr);

    qzHtmlFileImage missing(Scratch("missing.gif").c_str());
    CHECK(missing.GetWidth() == 0);
    qzHtmlFileImage missingBmp(Scratch("missing.bmp").c_str());
    CHECK(missingBmp.GetWidth() == 0);
}

TEST_CASE("damaged files give empty images")
{
    struct Damage {
        // Each row names a fixture and one change to its bytes, made in memory; the text
        // identifies the row when a check fails.
        const char* what;
        const char* fixture;
        // Lambdas without captures convert to this pointer. BMP rows write at offsets from the
        // file's start: 10 pixel offset, 14 header size, 18 width, 22 height, 28 depth, 30
        // compression, 34 image size, 46 colours used. In the shorter OS/2 header the depth is at
        // 24. Offsets 5, 7 and 10 past a GIF descriptor are width, height and, without a local
        // table, the code size.
        void (*change)(std::string& b);
    } damages[] = {
        {"GIF cut in its data", "gif_big.gif", [](std::string& b) { b.resize(b.size() / 2); }},
        {"GIF cut in its colour table", "gif_big.gif", [](std::string& b) { b.resize(40); }},
        {"GIF cut before its image", "gif_2colour.gif", [](std::string& b) { b.resize(13 + 6); }},
        {"GIF of 65535 x 65535", "gif_2colour.gif",
         [](std::string& b) {
             // Width and height both at their limit ask for 4294836225 pixels, more than a signed
             // 32-bit number holds.
             const size_t d = DescriptorOffset(b);
             Put16(b, d + 5, 65535);
             Put16(b, d + 7, 65535);
         }},
        {"GIF of width 0", "gif_2colour.gif", [](std::string& b) { Put16(b, DescriptorOffset(b) + 5, 0); }},
        {"GIF with code size 12", "gif_2colour.gif",
         [](std::string& b) { b[DescriptorOffset(b) + 10] = 12; }},
        {"GIF with code size 1", "gif_2colour.gif", [](std::string& b) { b[DescriptorOffset(b) + 10] = 1; }},
        {"not GIF8", "gif_2colour.gif", [](std::string& b) { b[3] = '7'; }},
        {"BMP cut in its pixels", "bmp_8bit.bmp", [](std::string& b) { b.resize(b.size() - 30); }},
        {"BMP cut in its header", "bmp_8bit.bmp", [](std::string& b) { b.resize(30); }},
        {"BMP of 10^6 colours", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 46, 1000000); }},
        {"BMP 4-bit with 17 colours", "bmp_4bit.bmp", [](std::string& b) { Put32(b, 46, 17); }},
        {"BMP of negative height", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 22, (unsigned long)-7); }},
        {"BMP of huge width", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"BMP of height 40000", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 22, 40000); }},
        {"BMP of depth 7", "bmp_8bit.bmp", [](std::string& b) { Put16(b, 28, 7); }},
        {"BMP pixel offset inside the header", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 10, 20); }},
        {"BMP pixel offset past the end", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 10, 0x7FFFFFF0); }},
        {"BMP with RLE data longer than the file", "bmp_rle8.bmp", [](std::string& b) { Put32(b, 34, 0x100000); }},
        {"BMP with an unknown compression", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 30, 4); }},
        {"OS/2 BMP of depth 3", "bmp_os2.bmp", [](std::string& b) { Put16(b, 24, 3); }},
        {"BMP header of 13 bytes", "bmp_8bit.bmp", [](std::string& b) { Put32(b, 14, 13); }},
    };
    for (const Damage& damage : damages) {
        CAPTURE(damage.what);
        // Read afresh for each row, so the changes do not add up.
        std::string bytes = Bytes(damage.fixture);
        damage.change(bytes);
        // Adds the last four characters of the fixture's name, ".gif" or ".bmp", since the
        // extension picks the reader. The rows of one kind therefore overwrite the same scratch
        // file.
        const std::string path = Scratch(std::string("damaged") + (damage.fixture + std::strlen(damage.fixture) - 4));
        REQUIRE(morvatest::WriteFile(path, bytes));
        qzHtmlFileImage image(path.c_str());
        CHECK(image.GetWidth() == 0);
        CHECK(image.GetDIB() == nullptr);
        CHECK(image.GetPalette() == nullptr);
    }
}

// Keeps the fixture's headers and colour table, shrinks the picture to 4 x 2 and puts hand-made
// runs in place of its pixels.
TEST_CASE("run-length data that runs off the image is clipped")
{
    // A 4 x 2 RLE8 picture whose runs go past the row end and past the last row.
    std::string b = Bytes("bmp_rle8.bmp");
    // Reads the low two bytes of the pixel offset, enough while the pixels start below 65536.
    const unsigned long offset = (unsigned char)b[10] | ((unsigned char)b[11] << 8);
    b.resize(offset);
    Put32(b, 18, 4);
    Put32(b, 22, 2);
    // The lengths are given because the data holds zero bytes, which would end a plain literal.
    // The run of 9 fills the four pixels of the bottom row and loses five; 00 00 goes to row 1; 00
    // 02 01 07 moves to column 1 of row 8; the run of 3 and the four literal pixels land above the
    // picture; 00 01 ends it.
    const std::string runs = std::string("\x09\x05", 2) + std::string("\x00\x00", 2) +  // 9 of index 5
                             std::string("\x00\x02\x01\x07", 4) +                           // move past the end
                             std::string("\x03\x06", 2) + std::string("\x00\x04\x01\x02\x03\x04", 6) +
                             std::string("\x00\x01", 2);
    b += runs;
    // The size field must follow the new data, 18 bytes here.
    Put32(b, 34, (unsigned long)runs.size());
    const std::string path = Scratch("clipped.bmp");
    REQUIRE(morvatest::WriteFile(path, b));
    qzHtmlFileImage image(path.c_str());
    REQUIRE(image.GetWidth() == 4);
    REQUIRE(image.GetHeight() == 2);
    for (int x = 0; x < 4; x++)
        CHECK(image.GetPixelIndex(x, 0) == 5);
    // The upper row was passed over without a write, so it keeps index 0.
    CHECK(image.GetPixelIndex(0, 1) == 0);
}

TEST_CASE("pixel access, palettes, drawing and saving")
{
    qzHtmlDIB image;
    // Create gives the bytes of a row: five 4-bit pixels need 3 bytes, padded to a multiple of 4.
    // On refusal it gives 0, as the calls further down show.
    CHECK(image.Create(5, 3, 4) == 4);
    CHECK(image.stride == 4);
    CHECK(image.GetPixelIndex(0, 0) == 0);
    CHECK(image.SetPixelIndex(3, 1, 9));
    // Columns 2 and 3 share a byte, so this write must leave the 9 set just before in place.
    CHECK(image.SetPixelIndex(2, 1, 6));
    CHECK(image.GetPixelIndex(3, 1) == 9);
    CHECK(image.GetPixelIndex(2, 1) == 6);
    CHECK(image.pixels[1 * 4 + 1] == 0x69);  // two pixels a byte, the first in the high half
    // Column 5 is one past the last: reads outside the image give -1 and writes give FALSE.
    CHECK(image.GetPixelIndex(5, 0) == -1);
    CHECK(!image.SetPixelIndex(0, 3, 1));
    CHECK(image.GetPixelIndex(-1, 0) == -1);
    // An empty side, a depth of 7 and a picture of 10^10 bytes are all refused.
    CHECK(image.Create(0, 3, 8) == 0);
    CHECK(image.Create(3, 3, 7) == 0);
    CHECK(image.Create(100000, 100000, 8) == 0);

    qzHtmlDIB deep;
    REQUIRE(deep.Create(2, 2, 24) == 8);
    CHECK(deep.flags == qzHTML_IMAGE_DEEP);
    // Three different values, so that red and blue swapped would show; a DIB stores blue first.
    CHECK(deep.SetPixelRGB(1, 1, 10, 20, 30));
    int r, g, b;
    CHECK(deep.GetPixelRGB(1, 1, &r, &g, &b));
    CHECK((r == 10 && g == 20 && b == 30));
    CHECK(deep.GetPixelIndex(0, 0) == -1);

    qzHtmlDIB paletted;
    REQUIRE(paletted.Create(4, 4, 8));
    // Red, green, blue for each entry: 0 is red, 1 green, 2 blue.
    const unsigned char triples[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    paletted.SetPaletteFromTriples(3, triples);
    CHECK(paletted.flags == (qzHTML_IMAGE_PALETTE | qzHTML_IMAGE_DEEP));
    CHECK(paletted.SetPixelRGB(2, 2, 0, 250, 5));  // nearest: green
    CHECK(paletted.GetPixelIndex(2, 2) == 1);

    // Drawn through the realised palette into a memory bitmap: the colours come out.
    qzHtmlFileImage two(Fixture("gif_2colour.gif").c_str());
    REQUIRE(two.GetWidth() == 13);
    qzBitmap target(20, 20);
    qzMemoryDC dc;
    dc.SelectObject(&target);
    two.Draw(&dc, 0, 0);
    // Drawn from row 10, clear of the first copy. The 26 columns run past the 20 of the target,
    // which cuts them.
    two.StretchDraw(&dc, 0, 10, 26, 7);
    HDC native = dc.AcquireHDC();
    CHECK(GetPixel(native, 0, 0) == RGB(0, 0, 128));
    CHECK(GetPixel(native, 0, 10) == RGB(0, 0, 128));
    CHECK(GetPixel(native, 1, 10) == RGB(0, 0, 128));  // doubled width
    // The handle goes back before the bitmap is taken out of the context.
    dc.ReleaseAcquiredHDC(native);
    dc.SelectObject(nullptr);

    // Saved as BMP with colours in the table, read back the same.
    const std::string saved = Scratch("saved.bmp");
    qzHtmlFileImage os2(Fixture("bmp_os2.bmp").c_str());
    REQUIRE(os2.Save(saved.c_str(), qzHTML_IMAGE_BMP));
    qzHtmlFileImage again(saved.c_str());
    CheckPixels(again, Expected("bmp_os2.bmp"));
    // Equal indices do not prove equal colours, so one pixel is also compared through the two
    // tables.
    int r1, g1, b1, r2, g2, b2;
    REQUIRE(os2.GetPixelRGB(3, 4, &r1, &g1, &b1));
    REQUIRE(again.GetPixelRGB(3, 4, &r2, &g2, &b2));
    CHECK((r1 == r2 && g1 == g2 && b1 == b2));
    CHECK(!two.Save(Scratch("no.gif").c_str()));  // GIF is read only

    // From a bitmap of the class library: its size, and its colours through the copy.
    qzColourMap* map = nullptr;
    // Hands out a bitmap and, through the second argument, its colour map; the test deletes both
    // at the end.
    qzBitmap* bitmap = qzLoadBitmap(saved.c_str(), &map);
    REQUIRE(bitmap);
    qzHtmlDIB fromBitmap(bitmap);
    CHECK(fromBitmap.GetWidth() == os2.GetWidth());
    CHECK(fromBitmap.GetHeight() == os2.GetHeight());
    int r3 = -1, g3 = -1, b3 = -1;
    CHECK(fromBitmap.GetPixelRGB(3, 4, &r3, &g3, &b3));
    CHECK((r3 == r1 && g3 == g1 && b3 == b1));
    delete bitmap;
    delete map;
}

namespace {

// The bytes of a DIB block from its colour table on: entries, then the pixels.
struct LockedDIB {
    HGLOBAL block;
    BITMAPINFOHEADER* header;
    // Keeps the block locked for the object's lifetime without owning it. The tests close the
    // scope before they map or free the block.
    explicit LockedDIB(HGLOBAL block) : block(block), header(static_cast<BITMAPINFOHEADER*>(GlobalLock(block))) {}
    ~LockedDIB() { GlobalUnlock(block); }
    RGBQUAD* Table() { return reinterpret_cast<RGBQUAD*>(reinterpret_cast<unsigned char*>(header) + 40); }
    // Depends on biClrUsed, so the address must be asked for again once the table has changed its
    // length.
    unsigned char* Pixels() { return reinterpret_cast<unsigned char*>(Table() + header->biClrUsed); }
};

}  // namespace

TEST_CASE("MapDIBToPalette: each colour to the palette's nearest, the table the palette's, the pixels moved and translated")
{
    // White, red, blue, black.
    const unsigned char reds[] = {255, 255, 0, 0}, greens[] = {255, 0, 0, 0}, blues[] = {255, 0, 255, 0};
    // Index 0 is white, 1 red, 2 blue and 3 black, which gives the translation 0 to 3, 9 to 1, 12
    // to 2 and 15 to 0.
    qzColourMap palette(4, reds, greens, blues);
    // In the standard table: 0 black, 9 red, 12 blue, 15 white.
    struct {
        const char* what;
        int depth;
        DWORD compression;
        // In 4-bit data both halves of a byte are translated: 0xF9 becomes 0x01. In run-length
        // data only indices change: the count 2 stays and its 12 becomes 2, then the literal 15,
        // 9, 0 become 0, 1, 3, while the padding byte and the end mark stay.
        std::vector<unsigned char> data, expected;
    } rows[] = {
        {"8-bit", 8, BI_RGB, {0, 12, 15, 9}, {3, 2, 0, 1}},
        {"4-bit", 4, BI_RGB, {0x0C, 0xF9, 0, 0}, {0x32, 0x01, 0x33, 0x33}},
        {"8-bit run-length", 8, BI_RLE8, {2, 12, 0, 3, 15, 9, 0, 0, 0, 1}, {2, 2, 0, 3, 0, 1, 3, 0, 0, 1}},
    };
    for (const auto& row : rows) {
        CAPTURE(row.what);
        // Room for the longest data; the image size set says how much of it is the image.
        HGLOBAL dib = qzHtmlDIBUtil::CreateDIBHeader(row.depth, 12, 1);
        REQUIRE(dib);
        {
            LockedDIB d(dib);
            d.header->biCompression = row.compression;
            d.header->biSizeImage = DWORD(row.data.size());
            std::memcpy(d.Pixels(), row.data.data(), row.data.size());
        }
        REQUIRE(qzHtmlDIBUtil::MapDIBToPalette(dib, &palette));
        {
            // Locked anew, since the pointers of the first lock do not outlive it.
            LockedDIB d(dib);
            CHECK(d.header->biClrUsed == 4);
            CHECK((d.Table()[1].rgbRed == 255 && d.Table()[1].rgbGreen == 0 && d.Table()[1].rgbBlue == 0));
            CHECK((d.Table()[2].rgbRed == 0 && d.Table()[2].rgbBlue == 255));
            // The pixels are read right behind the four-entry table, so this also proves that they
            // moved up to it.
            CHECK(std::vector<unsigned char>(d.Pixels(), d.Pixels() + row.expected.size()) == row.expected);
        }
        GlobalFree(dib);
    }

    // Nothing to map with or to: FALSE, the DIB as it was.
    HGLOBAL deep = qzHtmlDIBUtil::CreateDIBHeader(24, 2, 2);
    REQUIRE(deep);
    // A 24-bit DIB has no colour table to map.
    CHECK(!qzHtmlDIBUtil::MapDIBToPalette(deep, &palette));
    GlobalFree(deep);
    HGLOBAL plain = qzHtmlDIBUtil::CreateDIBHeader(8, 2, 2);
    CHECK(!qzHtmlDIBUtil::MapDIBToPalette(plain, nullptr));
    CHECK(LockedDIB(plain).header->biClrUsed == 256);
    GlobalFree(plain);
}

TEST_CASE("ResetSystemPalette leaves the screen with its own palette and no palette of its own behind")
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ before = GetCurrentObject(screen, OBJ_PAL);
    qzHtmlDIBUtil::ResetSystemPalette();
    // The screen context must have the same palette handle selected as before the call.
    CHECK(GetCurrentObject(screen, OBJ_PAL) == before);
    ReleaseDC(nullptr, screen);
}
