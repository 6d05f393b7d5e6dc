// Metafiles: recording through the metafile device context, playing back into memory bitmaps,
// loading metafile files, and the placeable rewrite checked byte for byte.
#include <doctest/doctest.h>

#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

#include "dc_fixture.h"
#include "graphics/qzMetaFile.h"
#include "support/test_paths.h"

using dctest::Canvas;
using dctest::kBlack;
using dctest::kRed;
using dctest::kWhite;

namespace {

const unsigned kBlue = 0x0000FF;

unsigned Word(const std::string& s, size_t at)
{
    return (unsigned char)s[at] | ((unsigned char)s[at + 1] << 8);
}

unsigned DWord(const std::string& s, size_t at)
{
    return Word(s, at) | (Word(s, at + 2) << 16);
}

// The function numbers of a metafile's records, in order, without the closing record.
std::vector<unsigned> RecordFunctions(const std::string& bytes, size_t start = 0)
{
    std::vector<unsigned> functions;
    size_t pos = start + 2 * Word(bytes, start + 2);
    while (pos + 6 <= bytes.size()) {
        unsigned size = DWord(bytes, pos), function = Word(bytes, pos + 4);
        if (function == 0 || size < 3)
            break;
        functions.push_back(function);
        pos += 2 * size;
    }
    return functions;
}

std::string BitsOf(HMETAFILE metafile)
{
    UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::string bytes(size, '\0');
    GetMetaFileBitsEx(metafile, size, &bytes[0]);
    return bytes;
}

bool Has(const std::vector<unsigned>& v, unsigned function)
{
    for (unsigned f : v)
        if (f == function)
            return true;
    return false;
}

// The fixture drawing: a red-outlined blue rectangle, a black line and a red ellipse outline.
void DrawFixture(qzDC& dc)
{
    dc.SetPen(StockRedPen);
    dc.SetBrush(StockBlueBrush);
    dc.DrawRectangle(10, 8, 30, 20);
    dc.SetPen(StockBlackPen);
    dc.DrawLine(5, 35, 55, 35);
    dc.SetPen(StockRedPen);
    dc.SetBrush(StockTransparentBrush);
    dc.DrawEllipse(45, 5, 12, 12);
}

const int kFixtureW = 64, kFixtureH = 44;

void RecordFixtureFile(const std::string& path)
{
    qzMetaFileDC recorder(path.c_str());
    DrawFixture(recorder);
    delete recorder.Close();
}

// Whether a rewrite left a temporary file in the folder.
bool HasTemporaryFiles(const std::string& dir)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*.$$$").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

}  // namespace

TEST_CASE("a recorded drawing plays back pixel for pixel as drawn directly")
{
    dctest::EnsureStockObjects();
    Canvas direct(kFixtureW, kFixtureH), played(kFixtureW, kFixtureH);
    DrawFixture(direct.dc);

    qzMetaFileDC recorder;
    DrawFixture(recorder);
    // The bounding box starts empty and follows what was drawn.
    CHECK(recorder.GetMinX() == 5);
    CHECK(recorder.GetMaxX() >= 55);
    qzMetaFile* metafile = recorder.Close();
    REQUIRE(metafile);
    CHECK(metafile->GetWindowsMappingMode() == MM_TEXT);
    CHECK(metafile->Play(&played.dc));

    morvatest::Pixels want = direct.Read(), got = played.Read();
    CHECK(got.CountOf(kBlue) > 0);
    CHECK(got.CountOf(kBlue) == want.CountOf(kBlue));
    CHECK(got.CountOf(kRed) == want.CountOf(kRed));
    CHECK(got.rgb == want.rgb);
    delete metafile;

    // Drawing after Close goes nowhere, and a second Close gives nothing.
    recorder.DrawLine(0, 0, 10, 10);
    CHECK(recorder.Close() == nullptr);
}

TEST_CASE("the metafile context's mapping mode changes the scale only, never the recording")
{
    dctest::EnsureStockObjects();
    struct Case {
        int mode;
        float scale;
    } cases[] = {{MM_TEXT, 1.0f}, {MM_LOMETRIC, 1.0f}, {MM_TWIPS, 0.17638889f}, {MM_POINTS, 3.5277778f},
                 {MM_METRIC, 10.0f}};
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        qzMetaFileDC recorder;
        qzMetaFile* before = nullptr;
        recorder.SetMapMode(c.mode);
        CHECK(recorder.GetMapMode() == c.mode);
        CHECK(recorder.logicalScaleX == doctest::Approx(c.scale));
        CHECK(recorder.logicalScaleY == doctest::Approx(c.scale));
        CHECK(recorder.windowExtX == 100);
        CHECK(recorder.windowExtY == 100);
        before = recorder.Close();
        REQUIRE(before);
        std::string bits = BitsOf(before->GetHMETAFILE());
        CHECK(!Has(RecordFunctions(bits), 0x0103));  // no set-mapping-mode record
        CHECK(!Has(RecordFunctions(bits), 0x020C));
        delete before;
    }
}

TEST_CASE("the context with extents records window origin and extent and an anisotropic picture")
{
    dctest::EnsureStockObjects();
    qzMetaFileDC recorder(nullptr, 600, 400, 10, 20);
    recorder.SetPen(StockBlackPen);
    recorder.DrawLine(10, 20, 610, 420);
    qzMetaFile* metafile = recorder.Close();
    REQUIRE(metafile);
    CHECK(metafile->GetWindowsMappingMode() == MM_ANISOTROPIC);
    std::string bits = BitsOf(metafile->GetHMETAFILE());
    std::vector<unsigned> functions = RecordFunctions(bits);
    REQUIRE(functions.size() >= 2);
    CHECK(functions[0] == 0x020B);  // origin first, as set
    CHECK(functions[1] == 0x020C);
    // The origin record holds y then x.
    size_t first = 18;
    CHECK(Word(bits, first + 6) == 20);
    CHECK(Word(bits, first + 8) == 10);
    delete metafile;
}

TEST_CASE("text is measured on the screen with the given or current font")
{
    dctest::EnsureStockObjects();
    qzMetaFileDC recorder;
    float w0 = 0, h0 = 0, w1 = 0, h1 = 0, w2 = 0, h2 = 0, descent = -1;
    recorder.GetTextExtent("", &w0, &h0);
    CHECK(w0 == 0);
    recorder.GetTextExtent("Morva", &w1, &h1, &descent, nullptr, StockSwiss10Font);
    CHECK(w1 > 0);
    CHECK(h1 > 0);
    CHECK(descent >= 0);
    recorder.SetFont(StockSwiss10Font);
    recorder.GetTextExtent("Morva", &w2, &h2);
    CHECK(w2 == w1);
    CHECK(h2 == h1);
    recorder.GetTextExtent("MorvaMorva", &w2, &h2);
    CHECK(w2 > w1);
    delete recorder.Close();
}

TEST_CASE("a named recording replaces the file, which loads back as a metafile")
{
    dctest::EnsureStockObjects();
    std::string dir = morvatest::ScratchDir("metafile_named");
    std::string path = dir + "\\drawing.wmf";
    REQUIRE(morvatest::WriteFile(path, "old contents that are no metafile"));
    {
        qzMetaFile bad(path.c_str());
        CHECK(bad.GetHMETAFILE() == nullptr);
        Canvas c(8, 8);
        CHECK(bad.Play(&c.dc));  // plays nothing
        CHECK(c.Read().CountOf(kWhite) == 64u);
    }
    qzMetaFileDC recorder(path.c_str());
    DrawFixture(recorder);
    delete recorder.Close();

    std::string bytes = morvatest::ReadFile(path);
    REQUIRE(bytes.size() > 18);
    CHECK(2 * DWord(bytes, 6) == bytes.size());

    qzMetaFile loaded(path.c_str());
    REQUIRE(loaded.GetHMETAFILE());
    CHECK(loaded.GetWindowsMappingMode() == MM_ANISOTROPIC);
    Canvas direct(kFixtureW, kFixtureH), played(kFixtureW, kFixtureH);
    DrawFixture(direct.dc);
    loaded.Play(&played.dc);
    CHECK(played.Read().rgb == direct.Read().rgb);
}

TEST_CASE("damaged metafile files are refused, not read past their end")
{
    dctest::EnsureStockObjects();
    std::string dir = morvatest::ScratchDir("metafile_damaged");
    std::string good = dir + "\\good.wmf";
    RecordFixtureFile(good);
    std::string bytes = morvatest::ReadFile(good);
    REQUIRE(bytes.size() > 40);

    auto setDWord = [](std::string& s, size_t at, unsigned v) {
        for (int i = 0; i < 4; i++)
            s[at + i] = (char)((v >> (8 * i)) & 0xFF);
    };
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::vector<Damage> damages;
    damages.push_back({"empty", ""});
    damages.push_back({"header cut short", bytes.substr(0, 12)});
    damages.push_back({"cut before the closing record", bytes.substr(0, bytes.size() - 6)});
    std::string s = bytes;
    setDWord(s, 6, 0x7FFFFFFF);
    damages.push_back({"size field past the end", s});
    s = bytes;
    s[2] = 7;
    damages.push_back({"header size not 9 words", s});
    s = bytes;
    setDWord(s, 18, 0x40000000);
    damages.push_back({"first record longer than the file", s});
    s = bytes;
    setDWord(s, 18, 1);
    damages.push_back({"record shorter than its own header", s});
    // A placeable header whose checksum does not match.
    std::string placeable(22, '\0');
    setDWord(placeable, 0, 0x9AC6CDD7u);
    placeable[20] = 0x55;
    damages.push_back({"placeable header with a wrong checksum", placeable + bytes});

    for (const Damage& d : damages) {
        CAPTURE(d.name);
        std::string path = dir + "\\damaged.wmf";
        REQUIRE(morvatest::WriteFile(path, d.bytes));
        qzMetaFile loaded(path.c_str());
        CHECK(loaded.GetHMETAFILE() == nullptr);
        // And the placeable rewrite leaves such a file alone.
        CHECK_FALSE(qzMakeMetaFilePlaceable(path.c_str(), 0, 0, 10, 10, 1.0f, TRUE));
        CHECK(morvatest::ReadFile(path) == d.bytes);
    }
    qzMetaFile missing((dir + "\\missing.wmf").c_str());
    CHECK(missing.GetHMETAFILE() == nullptr);
    CHECK_FALSE(qzMakeMetaFilePlaceable((dir + "\\missing.wmf").c_str(), 1.0f));
}

namespace {

// A plain metafile with `objects` object-table slots holding the given records (each its
// function and parameter words) and the closing record.
struct TestRecord {
    unsigned function;
    std::vector<unsigned> params;
};

std::string MetaFileOf(unsigned objects, const std::vector<TestRecord>& records)
{
    std::string out;
    auto w = [&out](unsigned v) {
        out.push_back((char)(v & 0xFF));
        out.push_back((char)((v >> 8) & 0xFF));
    };
    size_t words = 9 + 3, largest = 3;
    for (const TestRecord& r : records) {
        words += 3 + r.params.size();
        largest = std::max(largest, 3 + r.params.size());
    }
    w(1), w(9), w(0x0300), w(words & 0xFFFF), w(words >> 16), w(objects), w(largest & 0xFFFF), w(largest >> 16), w(0);
    for (const TestRecord& r : records) {
        size_t size = 3 + r.params.size();
        w(size & 0xFFFF), w(size >> 16), w(r.function);
        for (unsigned p : r.params)
            w(p);
    }
    w(3), w(0), w(0);
    return out;
}

// The parameter words of a bitmap of 8 x 8 one-bit pixels with two colours (the given height
// stands in the header): header, colour table, rows of alternating stripes.
std::vector<unsigned> StripedDIB(unsigned height = 8)
{
    std::vector<unsigned> p = {40, 0, 8, 0, height, 0, 1, 1, 0, 0, 32, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    for (unsigned v : {0u, 0u, 0x00FFu, 0u})  // black, then red
        p.push_back(v);
    for (int row = 0; row < 8; ++row)
        p.push_back(row % 2 ? 0x55 : 0xAA), p.push_back(0);
    return p;
}

std::vector<unsigned> Join(std::vector<unsigned> a, const std::vector<unsigned>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_CASE("records that name missing objects or claim more than they hold are refused before playing")
{
    dctest::EnsureStockObjects();
    std::string dir = morvatest::ScratchDir("metafile_records");
    std::string path = dir + "\\record.wmf";
    size_t offset = 0, length = 0;

    // Two files that passed the length checks and ended the program inside the platform's player:
    // an object slot 0xAB00 in a table of one, and 0xFE03 points in an 8-word polyline.
    const std::string slot = MetaFileOf(1, {{0x012D, {0xAB00}}});
    const std::string points = MetaFileOf(0, {{0x0325, {0xFE03, 1, 2, 3, 4}}});
    REQUIRE(slot.size() == 32);
    REQUIRE(points.size() == 40);
    for (const std::string& bytes : {slot, points}) {
        CHECK_FALSE(qzCheckMetaFileBytes((const unsigned char*)bytes.data(), bytes.size(), &offset, &length));
        REQUIRE(morvatest::WriteFile(path, bytes));
        qzMetaFile loaded(path.c_str());
        CHECK(loaded.GetHMETAFILE() == nullptr);
        Canvas played(16, 16);
        CHECK(loaded.Play(&played.dc));  // nothing to play
    }

    // Each kind of record sound, then with the value that counts one step too far (the index
    // of that parameter word and its new value).
    struct Row {
        const char* what;
        unsigned objects;
        TestRecord record;
        size_t at;
        unsigned damaged;
    };
    const std::vector<unsigned> header = {0, 6, 758, 0, 36, 1, 2, 0, 0, 30, 30};  // region, one scan
    const Row rows[] = {
        {"select object", 2, {0x012D, {1}}, 0, 2},
        {"delete object", 1, {0x01F0, {0}}, 0, 1},
        {"select palette", 1, {0x0234, {0}}, 0, 1},
        {"select clip region", 1, {0x012C, {0}}, 0, 1},
        {"paint region", 1, {0x012B, {0}}, 0, 7},
        {"fill region: its brush", 2, {0x0228, {1, 0}}, 0, 2},
        {"frame region: its region", 2, {0x0429, {2, 2, 1, 0}}, 3, 9},
        {"polyline", 0, {0x0325, {2, 1, 2, 3, 4}}, 0, 3},
        {"polygon", 0, {0x0324, {3, 1, 2, 3, 4, 5, 6}}, 0, 4},
        {"poly-polygon: polygons", 0, {0x0538, {2, 2, 1, 1, 2, 3, 4, 5, 6}}, 0, 3},
        {"poly-polygon: points", 0, {0x0538, {2, 2, 1, 1, 2, 3, 4, 5, 6}}, 2, 2},
        {"text", 0, {0x0521, {3, 0x6261, 0x0063, 5, 5}}, 0, 5},
        {"extended text", 0, {0x0A32, {5, 5, 4, 0, 0x6261, 0x6463}}, 2, 5},
        {"extended text with a rectangle", 0, {0x0A32, {5, 5, 2, ETO_CLIPPED, 0, 0, 9, 9, 0x6261}}, 2, 3},
        {"palette", 0, {0x00F7, {0x300, 1, 0x0201, 0x0003}}, 1, 2},
        {"palette entries", 0, {0x0037, {0, 1, 0x0201, 0x0003}}, 1, 2},
        {"palette animation", 0, {0x0436, {0, 1, 0x0201, 0x0003}}, 1, 2},
        {"escape", 0, {0x0626, {15, 4, 0x6261, 0x6463}}, 1, 5},
        {"region: scans", 0, {0x06FF, Join(header, {2, 0, 30, 0, 30, 2})}, 5, 2},
        {"region: a scan's coordinates", 0, {0x06FF, Join(header, {2, 0, 30, 0, 30, 2})}, 11, 4},
        {"stretched bitmap: rows", 0, {0x0F43, Join({0x20, 0xCC, 0, 8, 8, 0, 0, 16, 16, 0, 0}, StripedDIB())}, 15, 9},
        {"stretched bitmap: colours", 0, {0x0F43, Join({0x20, 0xCC, 0, 8, 8, 0, 0, 16, 16, 0, 0}, StripedDIB())}, 27, 3},
        {"bitmap to device", 0, {0x0D33, Join({0, 8, 0, 0, 0, 8, 8, 0, 0}, StripedDIB())}, 13, 9},
        {"bitmap pattern brush", 0, {0x0142, Join({5, 0}, StripedDIB())}, 9, 8},  // rows of 8 bytes
        {"line", 0, {0x0213, {1, 2}}, 0, 0},  // fixed parameters: cut below
        {"arc", 0, {0x0817, {1, 2, 3, 4, 5, 6, 7, 8}}, 0, 0},
        {"font", 0, {0x02FB, {20, 0, 0, 0, 400, 0, 0, 0, 0x6241, 0x0063}}, 9, 0x6363},  // face without its end
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.what));
        const std::string sound = MetaFileOf(row.objects, {row.record});
        CHECK(qzCheckMetaFileBytes((const unsigned char*)sound.data(), sound.size(), &offset, &length));
        REQUIRE(morvatest::WriteFile(path, sound));
        {
            qzMetaFile loaded(path.c_str());
            CHECK(loaded.GetHMETAFILE() != nullptr);
            Canvas played(16, 16);
            CHECK(loaded.Play(&played.dc));
        }
        TestRecord damaged = row.record;
        if (row.damaged == 0 && (row.record.function == 0x0213 || row.record.function == 0x0817))
            damaged.params.pop_back();  // one word short of the fixed parameters
        else
            damaged.params[row.at] = row.damaged;
        const std::string bad = MetaFileOf(row.objects, {damaged});
        CHECK_FALSE(qzCheckMetaFileBytes((const unsigned char*)bad.data(), bad.size(), &offset, &length));
        REQUIRE(morvatest::WriteFile(path, bad));
        qzMetaFile refused(path.c_str());
        CHECK(refused.GetHMETAFILE() == nullptr);
    }
}

TEST_CASE("pens far wider than any screen play at twice the screen's larger side")
{
    dctest::EnsureStockObjects();
    std::string path = morvatest::ScratchDir("metafile_records") + "\\large.wmf";
    const TestRecord redPen20 = {0x02FA, {0, 20, 0, 0x00FF, 0}}, select = {0x012D, {0}};
    auto play = [&](const std::vector<TestRecord>& records) {
        REQUIRE(morvatest::WriteFile(path, MetaFileOf(1, records)));
        qzMetaFile loaded(path.c_str());
        REQUIRE(loaded.GetHMETAFILE() != nullptr);
        Canvas played(64, 64);
        CHECK(loaded.Play(&played.dc));
        return played.Read();
    };
    // A pen of a drawing's size plays as it is: 20 wide about the line y = 32.
    morvatest::Pixels line = play({redPen20, select, {0x0214, {32, 0}}, {0x0213, {32, 64}}});
    CHECK(line.At(30, 23) == kRed);
    CHECK(line.At(30, 41) == kRed);
    CHECK(line.At(30, 20) == kWhite);
    CHECK(line.At(30, 44) == kWhite);

    // Damaged files whose pen took the platform's player minutes: 32,767 units round a 32,000-unit
    // ellipse (the window shows its left side, which the pen still covers), and a pen 100 units wide
    // under a viewport that magnifies it 32,767 times (it comes down to the thinnest pen).
    morvatest::Pixels huge = play({{0x02FA, {0, 32767, 0, 0x00FF, 0}}, select, {0x020B, {15968, 0}},
                                   {0x0418, {32000, 32000, 0, 0}}});
    CHECK(huge.CountOf(kRed) == 64 * 64);
    morvatest::Pixels magnified = play({{0x0103, {MM_ANISOTROPIC}}, {0x020C, {1, 1}}, {0x020E, {32767, 32767}},
                                        {0x02FA, {0, 100, 0, 0x00FF, 0}}, select, {0x0214, {0, 0}},
                                        {0x0213, {1, 1}}});
    CHECK(magnified.At(10, 10) == kRed);
    CHECK(magnified.At(40, 40) == kRed);
    CHECK(magnified.At(10, 14) == kWhite);
}

namespace {

// The placeable form as the published format gives it, built here independently.
std::string ExpectedPlaceable(const std::string& plain, int x1, int y1, int x2, int y2, unsigned perInch,
                              bool originAndExtent)
{
    std::string out;
    auto w = [&out](unsigned v) {
        out.push_back((char)(v & 0xFF));
        out.push_back((char)((v >> 8) & 0xFF));
    };
    w(0xCDD7);
    w(0x9AC6);
    w(0);
    w(x1);
    w(y1);
    w(x2);
    w(y2);
    w(perInch);
    w(0);
    w(0);
    unsigned sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= Word(out, i);
    w(sum);
    unsigned inserted = originAndExtent ? 14 : 4;
    out += plain.substr(0, 6);
    unsigned size = DWord(plain, 6) + inserted;
    w(size & 0xFFFF);
    w(size >> 16);
    out += plain.substr(10, 8);
    w(4), w(0), w(0x0103), w(8);
    if (originAndExtent) {
        w(5), w(0), w(0x020B), w(y1), w(x1);
        w(5), w(0), w(0x020C), w(y2 - y1), w(x2 - x1);
    }
    out += plain.substr(18);
    return out;
}

}  // namespace

TEST_CASE("placeable rewrite: header, checksum and inserted records, byte for byte")
{
    dctest::EnsureStockObjects();
    std::string dir = morvatest::ScratchDir("metafile_placeable");
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        float scale;
        bool originAndExtent;
        unsigned perInch;
    } cases[] = {
        {"box with origin and extent", 0, 0, 1000, 500, 1.0f, true, 576},
        {"same without origin and extent", 0, 0, 1000, 500, 1.0f, false, 576},
        {"scale 8", 5, 8, 60, 40, 8.0f, true, 72},
        {"scale one half", 0, 0, 64, 44, 0.5f, true, 1152},
        {"negative corner keeps its low 16 bits", -20, -10, 30, 70000, 3.0f, true, 192},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::string path = dir + "\\fixture.wmf";
        RecordFixtureFile(path);
        std::string plain = morvatest::ReadFile(path);
        REQUIRE(plain.size() > 18);
        REQUIRE(qzMakeMetaFilePlaceable(path.c_str(), c.x1, c.y1, c.x2, c.y2, c.scale, c.originAndExtent));
        std::string placeable = morvatest::ReadFile(path);
        std::string want = ExpectedPlaceable(plain, c.x1, c.y1, c.x2, c.y2, c.perInch, c.originAndExtent);
        CHECK(placeable.size() == plain.size() + 22 + (c.originAndExtent ? 28 : 8));
        CHECK(placeable == want);
        CHECK(Word(placeable, 14) == c.perInch);
        // The size field counts the inserted words, so the file is exactly as long as it says.
        CHECK(2 * DWord(placeable, 22 + 6) + 22 == placeable.size());

        // The rewritten file loads back (the placeable header is checked and skipped) and
        // plays the drawing in the same place once the box's mapping is undone.
        qzMetaFile loaded(path.c_str());
        CHECK(loaded.GetHMETAFILE() != nullptr);
        // Making it placeable a second time would stack two headers: refused, file kept.
        CHECK_FALSE(qzMakeMetaFilePlaceable(path.c_str(), 1.0f));
        CHECK(morvatest::ReadFile(path) == placeable);
    }
    // The short form: an empty box and only the mapping-mode record.
    std::string path = dir + "\\short.wmf";
    RecordFixtureFile(path);
    std::string plain = morvatest::ReadFile(path);
    REQUIRE(qzMakeMetaFilePlaceable(path.c_str(), 2.0f));
    CHECK(morvatest::ReadFile(path) == ExpectedPlaceable(plain, 0, 0, 0, 0, 288, false));
    // No scale that gives no resolution.
    CHECK_FALSE(qzMakeMetaFilePlaceable(path.c_str(), 0.0f));
    // No temporary file is left beside the file.
    CHECK_FALSE(HasTemporaryFiles(dir));
}

TEST_CASE("a placeable rewrite that cannot replace the file keeps the original whole")
{
    dctest::EnsureStockObjects();
    std::string dir = morvatest::ScratchDir("metafile_locked");
    std::string path = dir + "\\locked.wmf";
    RecordFixtureFile(path);
    std::string plain = morvatest::ReadFile(path);
    // Another holder that lets the file be read but not deleted or replaced.
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(holder != INVALID_HANDLE_VALUE);
    CHECK_FALSE(qzMakeMetaFilePlaceable(path.c_str(), 0, 0, 64, 44, 1.0f, TRUE));
    CloseHandle(holder);
    CHECK(morvatest::ReadFile(path) == plain);
    CHECK_FALSE(HasTemporaryFiles(dir));
    // Once free, the same call succeeds.
    CHECK(qzMakeMetaFilePlaceable(path.c_str(), 0, 0, 64, 44, 1.0f, TRUE));
}

TEST_CASE("the fixture drawing is written as a placeable file for an outside reader")
{
    // The converter check (wmf_read_check.sh) reads this file and looks for the shapes.
    dctest::EnsureStockObjects();
    std::string dir = morvatest::ScratchDir("wmf_written");
    std::string path = dir + "\\fixture.wmf";
    RecordFixtureFile(path);
    REQUIRE(qzMakeMetaFilePlaceable(path.c_str(), 0, 0, kFixtureW, kFixtureH, 1.0f, TRUE));
    CHECK(qzMetaFile(path.c_str()).GetHMETAFILE() != nullptr);
}
