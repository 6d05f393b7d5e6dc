// Bitmaps and placeable metafiles converted into RTF picture groups by "convert-bitmap-to-rtf"
// and "convert-metafile-to-rtf": the opening control words, the hex lines and their bytes, and
// files that are not pictures. Each group is also written wrapped in an RTF document, which
// rtf_check.sh has Debian's unrtf read.

#include "script_api_fixture.h"

#include "support/test_paths.h"

using apitest::Quoted;
using apitest::Scripts;

namespace {

// Builds small bitmap and metafile files in memory, has the script functions turn them into RTF
// picture groups, and takes the output apart again to compare it with the source bytes. Bitmap and
// Metafile fill in headers through the low-byte-first writers, which need the string already long
// enough. Rtf.Convert runs one conversion inside the shared scratch folder, then Split and Decoded
// turn the written group back into an opening line, hex lines and raw bytes. The last case feeds
// in unreadable input and checks the error line and that the output is untouched.
void Put16(std::string& bytes, size_t at, unsigned value)
{
    bytes[at] = char(value & 255);
    bytes[at + 1] = char((value >> 8) & 255);
}
void Put32(std::string& bytes, size_t at, unsigned long value)
{
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, (value >> 16) & 0xFFFF);
}

// A bitmap file of the size and depth: the two headers, a grey palette up to 8 bits and rows
// padded to 4 bytes, filled with a pattern of every byte value.
std::string Bitmap(int width, int height, int bits)
{
    // The palette has one entry per possible pixel value, so 8 bits give 256 entries of 4 bytes
    // and 24 bits give none. Depth 0 also gives none, which lets the failing cases build such a
    // file.
    size_t colours = bits <= 8 && bits > 0 ? size_t(1) << bits : 0;
    // Rounds the row up to whole 32-bit units: 7 pixels at 4 bits are 28 bits, so 4 bytes, and 10
    // pixels at 24 bits are 240 bits, so 32 bytes.
    size_t row = ((size_t)width * bits + 31) / 32 * 4;
    std::string bytes(54 + colours * 4 + row * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, bytes.size());
    Put32(bytes, 10, 54 + colours * 4);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, width);
    Put32(bytes, 22, height);
    Put16(bytes, 26, 1);
    Put16(bytes, 28, bits);
    // The pattern covers palette and pixels alike. As 7 shares no factor with 256, any 256
    // consecutive bytes hold each value once.
    for (size_t i = 54; i < bytes.size(); i++)
        bytes[i] = char(i * 7 % 256);
    return bytes;
}

// A placeable metafile header with the bounds and units per inch, then a body of 150 bytes.
std::string Metafile(unsigned right, unsigned bottom, unsigned unitsPerInch)
{
    // Left, top and checksum stay zero, so the right and bottom values are also the width and
    // height.
    std::string bytes(22 + 150, '\0');
    Put32(bytes, 0, 0x9AC6CDD7ul);
    Put16(bytes, 10, right);
    Put16(bytes, 12, bottom);
    Put16(bytes, 14, unitsPerInch);
    for (size_t i = 22; i < bytes.size(); i++)
        bytes[i] = char(255 - i % 256);
    return bytes;
}

struct Group {
    std::string opening;             // the first line
    std::vector<std::string> lines;  // the hex lines
    std::string closing;             // what follows them
};

Group Split(const std::string& text)
{
    Group group;
    size_t end = text.find('\n');
    group.opening = text.substr(0, end);
    // Searching from the end finds the closing brace's own line. When no hex lines stand between
    // the opening and that brace, the loop below does not run and the list stays empty.
    size_t close = text.rfind("\n}\n");
    REQUIRE(close != std::string::npos);
    group.closing = text.substr(close);
    for (size_t at = end + 1; at < close;) {
        size_t next = text.find('\n', at);
        if (next == std::string::npos || next > close)
            next = close;
        group.lines.push_back(text.substr(at, next - at));
        at = next + 1;
    }
    return group;
}

// Joins the lines before pairing digits, so the result does not depend on where lines break. Both
// letter cases are accepted and an odd last digit is dropped.
std::string Decoded(const Group& group)
{
    std::string hex, bytes;
    for (const std::string& line : group.lines)
        hex += line;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

struct Rtf : Scripts {
    // One folder for every case of the file, which the unrtf check reads afterwards.
    std::string dir = Folder();
    // The static local makes the folder once per run although each test case builds its own Rtf.
    // File names must therefore differ between cases whose output should survive for unrtf.
    static std::string Folder()
    {
        static const std::string folder = morvatest::ScratchDir("scriptapi_rtf");
        return folder;
    }
    std::string Path(const std::string& name) { return dir + "\\" + name; }
    // Converts the file and, when it worked, leaves the group wrapped for unrtf as "<name>.doc.rtf".
    long Convert(const char* function, const std::string& input, const std::string& output)
    {
        // Quoted doubles the backslashes of the Windows paths, which the script engine would
        // otherwise take as escapes.
        long result = Integer(std::string("(") + function + " " + Quoted(Path(input)) + " " + Quoted(Path(output)) + ")");
        // A picture group alone is no RTF document, so it gets a header and a closing brace. The
        // suffix follows the full output name: b100x8.rtf gives b100x8.rtf.doc.rtf.
        if (result == 1)
            REQUIRE(morvatest::WriteFile(Path(output + ".doc.rtf"),
                                         "{\\rtf1\\ansi " + morvatest::ReadFile(Path(output)) + "\\par}"));
        return result;
    }
};

}  // namespace

TEST_CASE("convert-bitmap-to-rtf: the opening words, lines of the row's bytes and the bytes from the info header on")
{
    Rtf rtf;
    struct Case {
        int width, height, bits;
        const char* opening;
        // Source bytes per full hex line, taken from the unpadded row. With 10 pixels at 24 bits
        // that is 30, while the file's rows are 32 bytes, so hex lines and pixel rows drift apart.
        size_t lineBytes;
    };
    // The goal sizes are 15 twips per pixel, 1440 twips an inch at 96 pixels an inch: 100 pixels
    // give 1500.
    const Case cases[] = {
        {100, 50, 8,
         "{\\pict\\dibitmap\\picw100\\pich50\\wbmbitspixel8\\wbmplanes1\\wbmwidthbytes100\\picwgoal1500\\pichgoal750",
         100},
        // Below 8 bits the row's bytes are truncated: 20 pixels at 1 bit make 2.
        {20, 4, 1, "{\\pict\\dibitmap\\picw20\\pich4\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picwgoal300\\pichgoal60", 2},
        {7, 3, 4, "{\\pict\\dibitmap\\picw7\\pich3\\wbmbitspixel4\\wbmplanes1\\wbmwidthbytes3\\picwgoal105\\pichgoal45", 3},
        // Deeper bitmaps take width times bits / 8.
        {10, 2, 24, "{\\pict\\dibitmap\\picw10\\pich2\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes30\\picwgoal150\\pichgoal30",
         30},
        {5, 2, 16, "{\\pict\\dibitmap\\picw5\\pich2\\wbmbitspixel16\\wbmplanes1\\wbmwidthbytes10\\picwgoal75\\pichgoal30", 10},
    };
    for (const Case& c : cases) {
        CAPTURE(c.opening);
        std::string name = "b" + std::to_string(c.width) + "x" + std::to_string(c.bits);
        std::string source = Bitmap(c.width, c.height, c.bits);
        REQUIRE(morvatest::WriteFile(rtf.Path(name + ".bmp"), source));
        CHECK(rtf.Convert("convert-bitmap-to-rtf", name + ".bmp", name + ".rtf") == 1);
        Group group = Split(morvatest::ReadFile(rtf.Path(name + ".rtf")));
        CHECK(group.opening == c.opening);
        CHECK(group.closing == "\n}\n");
        REQUIRE(!group.lines.empty());
        // The last line holds the remainder and may be shorter. The 100 by 50 case has 40 + 1024 +
        // 5000 = 6064 bytes, so 60 lines of 100 bytes and one of 64.
        for (size_t i = 0; i + 1 < group.lines.size(); i++)
            CHECK(group.lines[i].size() == 2 * c.lineBytes);
        // The first 14 bytes are the file header, which a device-independent bitmap in RTF does
        // without. Palette and row padding must come through unchanged.
        CHECK(Decoded(group) == source.substr(14));
    }
    CHECK(rtf.TakeConsole().empty());
}

TEST_CASE("convert-metafile-to-rtf: the size in twips, 64-byte lines, upper-case hex of every byte after the header")
{
    Rtf rtf;
    // At 1440 units per inch one unit is one twip, so the bounds appear unchanged in the opening
    // words.
    std::string source = Metafile(1440, 720, 1440);
    // Bytes 10 and 255 of the body.
    source[22] = char(10);
    source[23] = char(255);
    REQUIRE(morvatest::WriteFile(rtf.Path("m.wmf"), source));
    CHECK(rtf.Convert("convert-metafile-to-rtf", "m.wmf", "m.rtf") == 1);
    Group group = Split(morvatest::ReadFile(rtf.Path("m.rtf")));
    CHECK(group.opening == "{\\pict\\wmetafile8\\picw1440\\pich720\\picwgoal1440\\pichgoal720");
    REQUIRE(group.lines.size() == 3);
    // Decoded reads either letter case, so this comparison is what pins the upper-case digits and
    // the leading zero of 0A.
    CHECK(group.lines[0].substr(0, 4) == "0AFF");
    CHECK(group.lines[0].size() == 128);
    // The 150 body bytes split into 64, 64 and 22, so the third line has 44 digits.
    CHECK(group.lines[2].size() == (150 - 128) * 2);
    CHECK(Decoded(group) == source.substr(22));

    // 576 units per inch: 1440 units are 3600 twips.
    REQUIRE(morvatest::WriteFile(rtf.Path("half.wmf"), Metafile(1440, 576, 576)));
    CHECK(rtf.Convert("convert-metafile-to-rtf", "half.wmf", "half.rtf") == 1);
    CHECK(Split(morvatest::ReadFile(rtf.Path("half.rtf"))).opening ==
          "{\\pict\\wmetafile8\\picw3600\\pich1440\\picwgoal3600\\pichgoal1440");
    CHECK(rtf.TakeConsole().empty());
}

TEST_CASE("A 24-bit bitmap ImageMagick wrote converts")
{
    Rtf rtf;
    std::string source = morvatest::ReadFile(std::string(MORVA_GRAPHICS_FIXTURES) + "/bmp_24bit.bmp");
    // Guards the header reads at offsets 18 and 19 below and ensures that there is data after the
    // headers.
    REQUIRE(source.size() > 54);
    REQUIRE(morvatest::WriteFile(rtf.Path("magick.bmp"), source));
    CHECK(rtf.Convert("convert-bitmap-to-rtf", "magick.bmp", "magick.rtf") == 1);
    Group group = Split(morvatest::ReadFile(rtf.Path("magick.rtf")));
    // The casts matter where char is signed: a width byte of 200 would otherwise count as -56.
    unsigned width = (unsigned char)source[18] + 256u * (unsigned char)source[19];
    // The backslash after the number stops a longer one from matching, such as 300 where 30 is
    // expected.
    CHECK(group.opening.find("\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes" + std::to_string(width * 3) + "\\") !=
          std::string::npos);
    CHECK(Decoded(group) == source.substr(14));
}

TEST_CASE("Files that are no pictures: the header line, and an existing output left byte for byte")
{
    Rtf rtf;
    const std::string old = "{\\rtf1 an older document}\n";
    struct Case {
        const char* function;
        std::string input;
        const char* line;
    };
    std::string notBitmap = Bitmap(4, 4, 8);
    notBitmap[0] = 'X';
    // The inputs fail on a wrong signature, depths 0 and 3, a file ending after two bytes, zero
    // units per inch, and a bitmap given to the metafile converter.
    const Case cases[] = {
        {"convert-bitmap-to-rtf", notBitmap, "Error in MorvaConvertBitmapToRTF: error reading bitmap header.\n"},
        {"convert-bitmap-to-rtf", Bitmap(4, 4, 0), "Error in MorvaConvertBitmapToRTF: error reading bitmap header.\n"},
        {"convert-bitmap-to-rtf", Bitmap(4, 4, 3), "Error in MorvaConvertBitmapToRTF: error reading bitmap header.\n"},
        {"convert-bitmap-to-rtf", "BM", "Error in MorvaConvertBitmapToRTF: error reading bitmap header.\n"},
        {"convert-metafile-to-rtf", Metafile(100, 100, 0),
         "Error in MorvaConvertMetafileToRTF: error reading metafile header.\n"},
        {"convert-metafile-to-rtf", Bitmap(4, 4, 8), "Error in MorvaConvertMetafileToRTF: error reading metafile header.\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        REQUIRE(morvatest::WriteFile(rtf.Path("bad.in"), c.input));
        REQUIRE(morvatest::WriteFile(rtf.Path("kept.rtf"), old));
        CHECK(rtf.Convert(c.function, "bad.in", "kept.rtf") == 0);
        CHECK(rtf.TakeConsole() == c.line);
        CHECK(morvatest::ReadFile(rtf.Path("kept.rtf")) == old);
        // Nothing is made where there was nothing.
        DeleteFileA(rtf.Path("none.rtf").c_str());
        CHECK(rtf.Convert(c.function, "bad.in", "none.rtf") == 0);
        CHECK(GetFileAttributesA(rtf.Path("none.rtf").c_str()) == INVALID_FILE_ATTRIBUTES);
        // Drops the second conversion's error line, which would otherwise stand before the next
        // round's expected one.
        rtf.TakeConsole();
    }

    DeleteFileA(rtf.Path("x.rtf").c_str());
    // Calls Integer directly because Convert would put the folder before the name, and the error
    // line must show the name exactly as the script gave it.
    CHECK(rtf.Integer("(convert-bitmap-to-rtf \"x\" " + Quoted(rtf.Path("x.rtf")) + ")") == 0);
    CHECK(rtf.TakeConsole() == "Error in MorvaConvertBitmapToRTF: file x not found.\n");
    CHECK(GetFileAttributesA(rtf.Path("x.rtf").c_str()) == INVALID_FILE_ATTRIBUTES);
    CHECK(rtf.Integer("(convert-metafile-to-rtf \"x.wmf\" " + Quoted(rtf.Path("x.rtf")) + ")") == 0);
    CHECK(rtf.TakeConsole() == "Error in MorvaConvertMetafileToRTF: file x.wmf not found.\n");
    // An output in a folder that does not exist.
    REQUIRE(morvatest::WriteFile(rtf.Path("ok.bmp"), Bitmap(4, 4, 8)));
    std::string nowhere = rtf.Path("no-such-folder\\out.rtf");
    // The input is a valid bitmap, so the failure comes from opening the output. The message shows
    // the path with single backslashes again.
    CHECK(rtf.Integer("(convert-bitmap-to-rtf " + Quoted(rtf.Path("ok.bmp")) + " " + Quoted(nowhere) + ")") == 0);
    CHECK(rtf.TakeConsole() == "Error in MorvaConvertBitmapToRTF: could not open file " + nowhere + ".\n");
}
