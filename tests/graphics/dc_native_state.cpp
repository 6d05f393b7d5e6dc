// What a device context remembers of its native context: settings already in place are not made
// again, a context changed through its handle is put right after a refresh, two contexts on one
// native context each draw with their own objects, and text widens the bounding box exactly as
// its measured extent says, measured or not.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "dc_fixture.h"
#include "graphics/qzMetaFile.h"
#include "graphics/qzPoint.h"

using dctest::Canvas;
using dctest::kRed;

namespace {

const unsigned kBlue = 0x0000FF;

// A recorded metafile's records: function number and the first four bytes of the parameters.
struct Record {
    unsigned function, parameter;
};

std::vector<Record> Records(HMETAFILE metafile)
{
    UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<unsigned char> bytes(size + 4);
    GetMetaFileBitsEx(metafile, size, bytes.data());
    auto word = [&](size_t at) { return (unsigned)(bytes[at] | (bytes[at + 1] << 8)); };
    std::vector<Record> records;
    size_t pos = 2 * word(2);
    while (pos + 6 <= size) {
        unsigned length = word(pos) | (word(pos + 2) << 16), f = word(pos + 4);
        if (f == 0 || length < 3)
            break;
        records.push_back({f, word(pos + 6) | (word(pos + 8) << 16)});
        pos += 2 * length;
    }
    return records;
}

int Count(const std::vector<Record>& records, unsigned function)
{
    int n = 0;
    for (const Record& r : records)
        n += r.function == function;
    return n;
}

const unsigned kSelectObject = 0x012D, kSetTextColor = 0x0209, kSetBkMode = 0x0102, kSetROP2 = 0x0104,
               kSetBkColor = 0x0201;

}  // namespace

TEST_CASE("selections and settings already in place reach the native context once")
{
    dctest::EnsureStockObjects();
    qzPen red("RED", 1, qzSOLID), blue("BLUE", 1, qzSOLID);
    qzBrush fill("YELLOW", qzSOLID);
    qzFont font(10, qzSWISS, qzNORMAL, qzNORMAL);
    qzColour ink(255, 0, 0), paper(255, 255, 255);
    qzMetaFileDC recorder;
    // Drawing code that sets everything before every shape, as shapes do.
    for (int i = 0; i < 3; ++i) {
        recorder.SetPen(&red);
        recorder.SetBrush(&fill);
        recorder.SetLogicalFunction(qzCOPY);
        recorder.DrawRectangle(10.0f * i, 0, 8, 8);  // reselects its pen: in place already
        recorder.DrawLine(0, 20, 30, 20);
        recorder.SetFont(&font);
        recorder.SetTextForeground(&ink);
        recorder.SetTextBackground(&paper);  // the native background colour is white already
        recorder.SetBackgroundMode(qzTRANSPARENT);
        recorder.DrawText("abc", 10.0f * i, 30);
    }
    // A change is made, and going back is a change too.
    recorder.SetPen(&blue);
    recorder.DrawLine(0, 40, 30, 40);
    recorder.SetPen(&red);
    recorder.DrawLine(0, 50, 30, 50);
    qzMetaFile* made = recorder.Close();
    REQUIRE(made);
    std::vector<Record> records = Records((HMETAFILE)made->GetHMETAFILE());
    // Pen, brush and font, blue and red again, and Close's giving back of the three first ones.
    CHECK(Count(records, kSelectObject) == 5 + 3);
    CHECK(Count(records, kSetTextColor) == 1);
    CHECK(Count(records, kSetBkMode) == 1);
    CHECK(Count(records, kSetROP2) == 1);
    // The white text background is set for the first text and the background put back after it;
    // from then on both are white.
    CHECK(Count(records, kSetBkColor) == 2);
    delete made;
}

TEST_CASE("a recording gets the library's background colour back after a text background")
{
    dctest::EnsureStockObjects();
    qzMetaFileDC recorder;
    qzColour yellow(255, 255, 0);
    recorder.SetTextBackground(&yellow);
    recorder.DrawText("one", 0, 0);
    recorder.DrawText("two", 0, 20);
    qzMetaFile* made = recorder.Close();
    REQUIRE(made);
    // A recording context cannot tell its colour: what goes back is the background brush's white.
    std::vector<unsigned> colours;
    for (const Record& r : Records((HMETAFILE)made->GetHMETAFILE()))
        if (r.function == kSetBkColor)
            colours.push_back(r.parameter);
    std::vector<unsigned> expected = {RGB(255, 255, 0), RGB(255, 255, 255), RGB(255, 255, 0), RGB(255, 255, 255)};
    CHECK(colours == expected);
    delete made;
}

// Pixels of the rectangle whose colour leans to blue, and those that lean to red.
void CountLeaning(const morvatest::Pixels& p, int x1, int y1, int x2, int y2, int* blue, int* red)
{
    *blue = *red = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            unsigned v = p.At(x, y), r = v >> 16, b = v & 0xFF;
            *blue += b > r;
            *red += r > b;
        }
}

TEST_CASE("a context changed through its handle draws with its own objects again after a refresh")
{
    Canvas c(60, 50);
    qzPen red("RED", 3, qzSOLID);
    qzColour ink(255, 0, 0);
    // Everything set before each drawing, as drawing code does.
    auto draw = [&](float y) {
        c.dc.SetPen(&red);
        c.dc.SetFont(StockSwiss12Font);
        c.dc.SetTextForeground(&ink);
        c.dc.SetBackgroundMode(qzTRANSPARENT);
        c.dc.DrawLine(0, y, 60, y);
        c.dc.DrawText("M", 10, y + 2);
    };
    draw(5);
    HDC native = c.dc.nativeDC;
    HPEN foreign = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    HGDIOBJ other = GetStockObject(ANSI_FIXED_FONT);

    auto changeBehindItsBack = [&](HDC dc) {
        SelectObject(dc, foreign);
        SelectObject(dc, other);
        SetTextColor(dc, RGB(0, 0, 255));
        SetBkMode(dc, OPAQUE);
    };
    SUBCASE("changed directly: RefreshNativeState, then the next calls put everything back")
    {
        changeBehindItsBack(native);
        c.dc.RefreshNativeState();
    }
    SUBCASE("changed through AcquireHDC: nothing more to do")
    {
        HDC taken = c.dc.AcquireHDC();
        REQUIRE(taken == native);
        changeBehindItsBack(taken);
        c.dc.ReleaseAcquiredHDC(taken);
    }
    draw(30);  // the same pen, font, colour and mode as before
    CHECK(GetCurrentObject(native, OBJ_PEN) == red.GetNativeHandle());
    CHECK(GetCurrentObject(native, OBJ_FONT) == StockSwiss12Font->GetNativeHandle());
    CHECK(GetBkMode(native) == TRANSPARENT);
    morvatest::Pixels p = c.Read();
    CHECK(p.At(40, 30) == kRed);
    int blue = 0, reddish = 0;
    CountLeaning(p, 0, 0, 60, 50, &blue, &reddish);
    CHECK(blue == 0);
    CHECK(reddish > 2 * 3 * 60);
    c.dc.SetPen(StockBlackPen);
    DeleteObject(foreign);
}

TEST_CASE("two contexts on one native context each draw with their own pen, font and colours")
{
    Canvas c(80, 60);
    qzCanvasDC second;  // draws on the first one's native context, as two contexts of one window do
    second.nativeDC = c.dc.nativeDC;
    qzPen redPen("RED", 1, qzSOLID), bluePen("BLUE", 1, qzSOLID);
    qzColour redInk(255, 0, 0), blueInk(0, 0, 255);
    c.dc.SetPen(&redPen);
    c.dc.SetTextForeground(&redInk);
    c.dc.SetFont(StockSwiss12Font);
    second.SetPen(&bluePen);
    second.SetTextForeground(&blueInk);
    second.SetFont(StockSwiss10Font);
    float heights[3] = {};
    for (int row = 0; row < 3; ++row) {
        qzDC& dc = row % 2 ? (qzDC&)second : (qzDC&)c.dc;
        dc.DrawLine(0, 2.0f + row, 80, 2.0f + row);
        dc.SetBackgroundMode(qzTRANSPARENT);
        dc.DrawText("MW", 2, 8.0f + 16 * row);
        float w = 0;
        dc.GetTextExtent("MW", &w, &heights[row]);
    }
    CHECK(heights[0] == heights[2]);
    CHECK(heights[1] < heights[0]);
    morvatest::Pixels p = c.Read();
    CHECK(p.At(40, 2) == kRed);
    CHECK(p.At(40, 3) == kBlue);
    CHECK(p.At(40, 4) == kRed);
    int blue = 0, red = 0;
    CountLeaning(p, 0, 8, 80, 24, &blue, &red);
    CHECK(blue == 0);
    CHECK(red > 0);
    CountLeaning(p, 0, 24, 80, 40, &blue, &red);
    CHECK(red == 0);
    CHECK(blue > 0);
    CountLeaning(p, 0, 40, 80, 60, &blue, &red);
    CHECK(blue == 0);
    CHECK(red > 0);
    // The second context lets go of its uses and leaves the native context to its owner.
    second.SelectOldObjects(nullptr);
    second.nativeDC = nullptr;
    c.dc.SetPen(StockBlackPen);
}

TEST_CASE("text widens the bounding box by its measured extent, whether measured or not")
{
    dctest::EnsureStockObjects();
    qzFont light(8, qzSWISS, qzNORMAL, qzNORMAL), bold(14, qzROMAN, qzITALIC, qzBOLD);
    struct Step {
        qzFont* font;
        const char* text;
        float x, y;
    };
    // Texts inside the box, reaching past its right side, past its bottom, in two fonts; some
    // of them the same text again where the box holds it already.
    const Step steps[] = {
        {&light, "WWWWWWWWWW", 0, 0},      {&light, "iii", 2, 1},       {&light, "WWWWWWWWWWW", 3, 2},
        {&bold, "Mg", 5, 3},               {&light, "Mg", 5, 3},        {&bold, "Mg", 5, 3},
        {&light, "a much longer label", 40, 30}, {&light, "x", 60, 31},  {&bold, "", 1, 45},
        {&bold, "@@@", 200, 10},           {&light, "@@@", 199, 10},    {&light, "tail", -5, -7},
    };
    const float scales[] = {1.0f, 2.0f, 0.5f};
    for (float scale : scales) {
        CAPTURE(scale);
        qzBitmap bitmap(400, 200, 0);
        qzMemoryDC dc;
        dc.SelectObject(&bitmap);
        dc.SetUserScale(scale, scale);
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const Step& s : steps) {
            CAPTURE(s.text);
            CAPTURE(s.x);
            dc.SetFont(s.font);
            dc.DrawText(s.text, s.x, s.y);
            float w = 0, h = 0;
            dc.GetTextExtent(s.text, &w, &h);
            minX = s.x < minX ? s.x : minX;
            minY = s.y < minY ? s.y : minY;
            maxX = s.x + w > maxX ? s.x + w : maxX;
            maxY = s.y + h > maxY ? s.y + h : maxY;
            CHECK(dc.GetMinX() == minX);
            CHECK(dc.GetMinY() == minY);
            CHECK(dc.GetMaxX() == maxX);
            CHECK(dc.GetMaxY() == maxY);
        }
        dc.SetFont(nullptr);
        dc.SelectObject(nullptr);
    }
}

// Text is measured by summing the widths of its bytes where that gives what the system measures:
// the same extent, height and descent as the native measurement in every font, scaled or not,
// and a font deleted and made again measures as the new font.
TEST_CASE("measured text has the extent the system measures, in every font and scale")
{
    Canvas c(200, 100);
    qzDC& dc = c.dc;
    const char* texts[] = {"", "The quick brown fox jumps over the lazy dog", "AVAWAV Ty To ffi",
                           "caf\xe9 \xfc\xe8 \xa9 \xb5", "tab\there", "1234567890.,;:!?"};
    struct Face {
        int size, family, style, weight;
        Bool underline;
        const char* face;
    } faces[] = {{10, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr},
                 {14, qzROMAN, qzITALIC, qzBOLD, FALSE, nullptr},
                 {9, qzMODERN, qzNORMAL, qzNORMAL, TRUE, "Courier New"},
                 {24, qzDEFAULT, qzNORMAL, qzBOLD, FALSE, "Times New Roman"},
                 {12, qzSWISS, qzNORMAL, qzLIGHT, FALSE, "Arial"},
                 {8, qzDECORATIVE, qzNORMAL, qzNORMAL, FALSE, nullptr}};
    for (float scale : {1.0f, 2.0f}) {
        dc.SetUserScale(scale, scale);
        for (const Face& f : faces) {
            qzFont* font = new qzFont(f.size, f.family, f.style, f.weight, f.underline, f.face);
            for (int round = 0; round < 2; ++round) {
                for (const char* text : texts) {
                    CAPTURE(scale);
                    CAPTURE(f.size);
                    CAPTURE(text);
                    float w = -1, h = -1, descent = -1, leading = -1;
                    dc.GetTextExtent(text, &w, &h, &descent, &leading, font);
                    // The system's own measurement of the same text in the same context.
                    HDC native = dc.AcquireHDC();
                    HGDIOBJ previous = SelectObject(native, (HGDIOBJ)font->GetNativeHandle());
                    SIZE size = {};
                    GetTextExtentPoint32A(native, text, (int)strlen(text), &size);
                    TEXTMETRICA tm = {};
                    GetTextMetricsA(native, &tm);
                    SelectObject(native, previous);
                    dc.ReleaseAcquiredHDC(native);
                    CHECK(w == (float)size.cx);
                    CHECK(h == (float)size.cy);
                    CHECK(descent == (float)tm.tmDescent);
                    CHECK(leading == (float)tm.tmExternalLeading);
                }
            }
            delete font;
            // Its handle may come back for the next font: that one is measured as itself.
        }
    }
    dc.SetUserScale(1, 1);
}

namespace {

// Lines of several pens among a box, texts in two fonts, a line in XOR mode, a dashed and a wide
// line, a clipped line and lines at fractional places: each tool change between the lines.
struct MixedTools {
    qzPen black{"BLACK", 1, qzSOLID}, red{"RED", 1, qzSOLID}, blue{"BLUE", 1, qzSOLID}, wide{"BLUE", 3, qzSOLID},
        dashed{"BLACK", 1, qzSHORT_DASH};
    qzBrush yellow{"YELLOW", qzSOLID};
    qzColour ink{0, 128, 0};
};

void DrawMixed(qzDC& dc, MixedTools& t, int* waited)
{
    qzPoint across[2] = {{0, 5}, {119, 75}}, back[3] = {{119, 5}, {60, 40}, {0, 78}};
    qzPoint flat[2] = {{5, 40.6f}, {115, 40.2f}};
    dc.SetPen(&t.black);
    dc.DrawLines(2, across);
    dc.DrawLines(3, back);
    *waited = dc.WaitingLines();
    dc.SetPen(&t.red);
    dc.DrawLines(2, flat, 0.5f, 3);
    dc.DrawLines(2, across, 4, 0);
    dc.SetBrush(&t.yellow);
    dc.DrawRectangle(30, 20, 40, 30);
    dc.SetPen(&t.red);
    dc.DrawLines(3, back, 2, 2);
    dc.SetFont(StockSwiss12Font);
    dc.SetTextForeground(&t.ink);
    dc.SetBackgroundMode(qzTRANSPARENT);
    dc.DrawText("Mw", 40, 30);
    dc.SetPen(&t.blue);
    dc.DrawLines(2, flat, 0, -6);
    dc.SetFont(StockSwiss10Font);
    dc.DrawText("Mw", 10, 50);
    dc.SetPen(&t.wide);
    dc.DrawLines(2, across, 0, 8);
    dc.DrawLines(3, back, 0, -8);
    dc.SetLogicalFunction(qzXOR);
    dc.SetPen(&t.black);
    dc.DrawLines(2, across, 0, 2);
    dc.DrawLines(2, flat);
    dc.SetLogicalFunction(qzCOPY);
    dc.SetPen(&t.dashed);
    dc.DrawLines(3, back, 3, 0);
    dc.DrawLines(2, flat, 0, 10);
    dc.SetPen(&t.black);
    dc.SetClippingRegion(20, 10, 50, 40);
    dc.DrawLines(3, back, -4, 0);
    dc.DestroyClippingRegion();
    dc.DrawLines(2, across, -6, 0);
    dc.SetPen(StockBlackPen);
    dc.SetBrush(StockWhiteBrush);
}

}  // namespace

TEST_CASE("lines that wait to be drawn together leave the pixels and box of lines drawn one by one")
{
    dctest::EnsureStockObjects();
    MixedTools tools;
    Canvas plain(120, 80), together(120, 80);
    int waited = -1;
    DrawMixed(plain.dc, tools, &waited);
    CHECK(waited == 0);  // not between BeginDrawing and EndDrawing
    together.dc.SetLinesWait(TRUE);
    together.dc.BeginDrawing();
    DrawMixed(together.dc, tools, &waited);
    CHECK(waited == 2);
    together.dc.EndDrawing();
    CHECK(together.dc.WaitingLines() == 0);
    const morvatest::Pixels a = plain.Read(), b = together.Read();
    CHECK(a.rgb == b.rgb);
    CHECK(plain.dc.GetMinX() == together.dc.GetMinX());
    CHECK(plain.dc.GetMaxX() == together.dc.GetMaxX());
    CHECK(plain.dc.GetMinY() == together.dc.GetMinY());
    CHECK(plain.dc.GetMaxY() == together.dc.GetMaxY());
    together.dc.SetLinesWait(FALSE);
}

TEST_CASE("waiting lines are drawn before another context draws on the same native context")
{
    Canvas c(40, 20);
    qzCanvasDC second;
    second.nativeDC = c.dc.nativeDC;
    qzPen black("BLACK", 1, qzSOLID), red("RED", 1, qzSOLID);
    c.dc.SetLinesWait(TRUE);
    c.dc.BeginDrawing();
    c.dc.SetPen(&black);
    qzPoint line[2] = {{0, 10}, {40, 10}};
    c.dc.DrawLines(2, line);
    CHECK(c.dc.WaitingLines() == 1);
    second.SetPen(&red);
    second.DrawLine(20, 0, 20, 20);
    second.DrawLine(0, 10, 10, 10);
    c.dc.EndDrawing();
    morvatest::Pixels p = c.Read();
    CHECK(p.At(5, 10) == kRed);   // drawn by the second after the first's line
    CHECK(p.At(30, 10) == 0);     // the first's line, black
    CHECK(p.At(20, 10) == kRed);
    second.SelectOldObjects(nullptr);
    second.nativeDC = nullptr;
    c.dc.SetPen(StockBlackPen);
    c.dc.SetLinesWait(FALSE);
}
