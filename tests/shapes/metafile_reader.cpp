// The metafile reader and the conversion of metafiles into drawn pictures: the placeable box and
// the scaling to a width, the records it keeps, the object table, damaged files (a table of
// crafted ones and a seeded run of damaged recordings), and a platform recording whose conversion
// libwmf's converter checks (metafile_convert_check.sh).
#include <cstdlib>
#include <fstream>
#include <random>

#include "graphics/qzFont.h"
#include "graphics/qzPoint.h"
#include "metafile_bytes.h"
#include "shape_fixture.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"
#include "shapes/MetaFileReader.h"
#include "support/test_paths.h"

using namespace shapetest;

namespace {

// The picture converted from the bytes at the requested width; FALSE when the reader refused them.
bool Convert(const Bytes& bytes, DrawnMetaFile& picture, float width = 0, float* height = nullptr)
{
    // Reading and converting are separate steps: ReadBytes alone decides whether the file is
    // acceptable, and on refusal neither the picture nor the caller's height has been touched.
    MetaFileReader reader;
    if (!reader.ReadBytes(bytes.data(), bytes.size()))
        return false;
    // ConvertMetaFile takes both sizes by pointer, so it works on local copies. The height goes
    // back only to a caller that passed one, which lets a test see whether the conversion changed
    // it.
    float w = width, h = height ? *height : 0;
    picture.ConvertMetaFile(reader, &w, &h);
    if (height)
        *height = h;
    return true;
}

DrawOp* OpNumber(DrawnMetaFile& picture, int n)
{
    // n counts from 0. The REQUIRE ends the test on a number past the end, so the Data call never
    // follows a null node. Callers cast the result to the concrete operation type themselves, so
    // the kind at that position has to be known first, usually from Kinds.
    qzNode* node = picture.GetOps().Nth(n);
    REQUIRE(node);
    return (DrawOp*)node->Data();
}

// The kinds of the picture's operations, blank-separated.
std::string Kinds(DrawnMetaFile& picture)
{
    // A picture without operations gives an empty string. The order is the order of drawing, so
    // comparing the whole string checks kinds, count and sequence at once.
    std::string out;
    for (qzNode* node = picture.GetOps().First(); node; node = node->Next())
        out += (out.empty() ? "" : " ") + std::to_string(((DrawOp*)node->Data())->GetKind());
    return out;
}

}  // namespace

TEST_CASE("the placeable box centres the picture and scales it to the requested width")
{
    ShapeRun run;
    MetaBuilder file;
    file.Rectangle(0, 0, 200, 100);
    DrawnMetaFile picture;
    // Starts at a value that neither conversion would compute, so a height that was set can be
    // told from one left alone.
    float height = 7;
    // The box is 200 wide and 50 is asked for, a scale of 0.25, so the height becomes 100 * 0.25 =
    // 25. Centred on the origin, the rectangle then runs from -25 to 25 across and from -12.5 to
    // 12.5 down.
    REQUIRE(Convert(file.Placeable(0, 0, 200, 100), picture, 50, &height));
    CHECK(height == 25.0f);
    CHECK(picture.GetWidth() == 50.0f);
    CHECK(picture.GetHeight() == 25.0f);
    float x1, y1, x2, y2;
    picture.GetBounds(&x1, &y1, &x2, &y2);
    CHECK((x1 == -25.0f && x2 == 25.0f && y1 == -12.5f && y2 == 12.5f));

    // Without the placeable header the box is empty: neither moved nor scaled, width 0.
    DrawnMetaFile plain;
    height = 7;
    REQUIRE(Convert(file.Finish(), plain, 50, &height));
    CHECK(height == 7.0f);
    CHECK(plain.GetWidth() == 0.0f);
    plain.GetBounds(&x1, &y1, &x2, &y2);
    CHECK((x1 == 0.0f && y1 == 0.0f && x2 == 200.0f && y2 == 100.0f));
}

TEST_CASE("lines, boxes, pixels, text and point lists become drawing operations")
{
    ShapeRun run;
    MetaBuilder file;
    // The move makes no operation of its own; it only sets where the first line starts. Each line
    // then leaves the current point at its end, so the second runs from (20, 10) to (20, 20).
    file.MoveTo(10, 10).LineTo(20, 10).LineTo(20, 20);
    file.Ellipse(1, 2, 11, 22);
    // Parameters stand in the file's order, last argument first: corner height, corner width,
    // bottom, right, top, left.
    file.Record(0x061C, {6, 8, 40, 30, 20, 10});  // ROUNDRECT (10, 20)-(30, 40), corner 8 x 6
    file.Record(0x041F, {0x00FF, 0x0000, 7, 5});   // SETPIXEL (5, 7), red
    file.TextOut(3, 4, "odd");                      // a filler byte follows the three letters
    file.TextOut(6, 9, "even");
    // The order here is y, x, length, options, box, letters. Option 0x0004 (clipped) means that
    // the four box words come before the text, so the reader must step over them. The word 0x6968
    // is stored low byte first, as 0x68 0x69, which is "hi".
    file.Record(0x0A32, {9, 8, 2, 0x0004, 0, 0, 5, 5, 0x6968});  // EXTTEXTOUT "hi" at (8, 9), clipped
    file.Polyline(0x0325, {0, 0, 5, 5, 10, 0});
    file.Polyline(0x0324, {-1, -2, 3, -4, 5, 6});
    // A colour takes two words, red in the low byte of the first. 0x3412 therefore holds red 0x12
    // and green 0x34, and the second word holds blue.
    file.Record(0x0201, {0x3412, 0x56});  // SETBKCOLOR (0x12, 0x34, 0x56)
    file.Record(0x0209, {0x0201, 0x03});  // SETTEXTCOLOR (1, 2, 3)
    file.Record(0x0102, {2});             // SETBKMODE OPAQUE
    file.Record(0x0102, {1});             // SETBKMODE TRANSPARENT
    file.Record(0x0103, {8});             // SETMAPMODE: kept, converts to nothing
    file.Record(0x0416, {1, 2, 3, 4});    // INTERSECTCLIPRECT: likewise
    file.Record(0x0626, {1, 2, 3, 4, 5}); // unknown to the reader: skipped whole
    DrawnMetaFile picture;
    REQUIRE(Convert(file.Finish(), picture));
    // Eighteen records give fourteen operations: the move, the map mode, the clip rectangle and
    // the unknown record add none.
    CHECK(Kinds(picture) == "20 20 25 24 26 28 28 28 21 22 5 4 6 6");

    OpDraw* line = (OpDraw*)OpNumber(picture, 0);
    CHECK((line->x1 == 10 && line->y1 == 10 && line->x2 == 20 && line->y2 == 10));
    line = (OpDraw*)OpNumber(picture, 1);
    CHECK((line->x1 == 20 && line->y1 == 10 && line->x2 == 20 && line->y2 == 20));
    OpDraw* ellipse = (OpDraw*)OpNumber(picture, 2);
    // For an ellipse x2 and y2 hold the width and height, not the far corner: 11 - 1 = 10 and 22 -
    // 2 = 20. For the lines above they are the end point.
    CHECK((ellipse->x1 == 1 && ellipse->y1 == 2 && ellipse->x2 == 10 && ellipse->y2 == 20));
    OpDraw* rounded = (OpDraw*)OpNumber(picture, 3);
    // Again a size, 20 by 20, rather than the corner (30, 40). The radius is half the corner width
    // of 8.
    CHECK((rounded->x1 == 10 && rounded->y1 == 20 && rounded->x2 == 20 && rounded->y2 == 20 && rounded->radius == 4));
    OpDraw* pixel = (OpDraw*)OpNumber(picture, 4);
    CHECK((pixel->x1 == 5 && pixel->y1 == 7));
    OpDraw* text = (OpDraw*)OpNumber(picture, 5);
    CHECK(std::string(text->text) == "odd");
    CHECK((text->x1 == 3 && text->y1 == 4));
    text = (OpDraw*)OpNumber(picture, 6);
    CHECK(std::string(text->text) == "even");
    CHECK((text->x1 == 6 && text->y1 == 9));
    text = (OpDraw*)OpNumber(picture, 7);
    CHECK(std::string(text->text) == "hi");
    CHECK((text->x1 == 8 && text->y1 == 9));
    OpPolyDraw* polyline = (OpPolyDraw*)OpNumber(picture, 8);
    REQUIRE(polyline->numberOfPoints == 3);
    CHECK((polyline->points[1].x == 5 && polyline->points[1].y == 5));
    OpPolyDraw* polygon = (OpPolyDraw*)OpNumber(picture, 9);
    REQUIRE(polygon->numberOfPoints == 3);
    // Coordinates are signed 16-bit words: -1 is stored as 0xFFFF and must not come back as 65535.
    CHECK((polygon->points[0].x == -1 && polygon->points[0].y == -2 && polygon->points[2].y == 6));
    OpSetGDI* background = (OpSetGDI*)OpNumber(picture, 10);
    CHECK((background->red == 0x12 && background->green == 0x34 && background->blue == 0x56));
    OpSetGDI* foreground = (OpSetGDI*)OpNumber(picture, 11);
    CHECK((foreground->red == 1 && foreground->green == 2 && foreground->blue == 3));
    // The operation carries 100 for opaque and 106 for transparent, not the record's own values 2
    // and 1.
    CHECK(((OpSetGDI*)OpNumber(picture, 12))->mode == 100);
    CHECK(((OpSetGDI*)OpNumber(picture, 13))->mode == 106);
}

TEST_CASE("pens, brushes and fonts: their shared objects, slots and selections")
{
    ShapeRun run;
    SUBCASE("a freed slot is taken by the next object; the pen's entry stays in the list")
    {
        MetaBuilder file;
        // The pen gets slot 0, the delete frees it and the brush takes it over, so the select of
        // slot 0 means the brush.
        file.Pen(0, 3, 0x0000FF).Delete(0).Brush(0, 0x00FF00).Select(0);
        DrawnMetaFile picture;
        REQUIRE(Convert(file.Finish(), picture));
        // Slots and this list are numbered apart: slots are reused, while the list only grows. The
        // brush sits in slot 0 but is entry 1, and the operation must carry the list index.
        REQUIRE(picture.GetGDIObjects().size() == 2);
        CHECK(picture.GDIObjectAt(0)->IsKindOf(QZ_CLASSINFO(qzPen)));
        CHECK(picture.GDIObjectAt(1)->IsKindOf(QZ_CLASSINFO(qzBrush)));
        CHECK(Kinds(picture) == "2");
        CHECK(((OpSetGDI*)OpNumber(picture, 0))->gdiIndex == 1);
    }
    SUBCASE("the styles, colours and font attributes of the created objects")
    {
        MetaBuilder file;
        file.Pen(2, 4, 0x00332211);  // PS_DOT
        file.Pen(1, 1, 0);           // PS_DASH
        file.Pen(5, 1, 0);           // PS_NULL
        file.Pen(3, 1, 0);           // PS_DASHDOT: solid
        file.Brush(2, 0x000000FF, 3);  // hatched, HS_BDIAGONAL
        file.Brush(2, 0x000000FF, 5);  // HS_DIAGCROSS
        file.Brush(2, 0x000000FF, 9);  // an unknown hatch: cross
        file.Brush(1, 0);              // BS_NULL: hollow
        // Heights become point sizes at 72 to 100, so 100 gives 72 and 50 gives 36. The weights
        // 700, 300 and 400 stand for bold, light and normal, and the last argument holds the
        // family.
        file.Font(-100, 700, true, true, 0x20);  // a negative height counts by its size
        file.Font(50, 300, false, false, 0x30);
        file.Font(50, 400, false, false, 0x50);
        // Written through Record, so the builder's object count stays at eleven. The palette still
        // takes slot 11, after four pens, four brushes and three fonts.
        file.Record(0x00F7, {1, 2});  // CREATEPALETTE: a slot and a null entry
        // Nothing has been deleted, so the slots match the order of creation and also the indexes
        // in the picture's list.
        for (int slot = 0; slot < 12; ++slot)
            file.Select(slot);
        DrawnMetaFile picture;
        REQUIRE(Convert(file.Finish(), picture));
        REQUIRE(picture.GetGDIObjects().size() == 12);
        qzPen* dotted = (qzPen*)picture.GDIObjectAt(0);
        CHECK((dotted->GetStyle() == qzDOT && dotted->GetWidth() == 4));
        CHECK((dotted->GetColour().Red() == 0x11 && dotted->GetColour().Green() == 0x22 &&
               dotted->GetColour().Blue() == 0x33));
        CHECK(((qzPen*)picture.GDIObjectAt(1))->GetStyle() == qzSHORT_DASH);
        CHECK(((qzPen*)picture.GDIObjectAt(2))->GetStyle() == qzTRANSPARENT);
        CHECK(((qzPen*)picture.GDIObjectAt(3))->GetStyle() == qzSOLID);
        CHECK(((qzBrush*)picture.GDIObjectAt(4))->GetStyle() == qzBDIAGONAL_HATCH);
        CHECK(((qzBrush*)picture.GDIObjectAt(5))->GetStyle() == qzCROSSDIAG_HATCH);
        CHECK(((qzBrush*)picture.GDIObjectAt(6))->GetStyle() == qzCROSS_HATCH);
        CHECK(((qzBrush*)picture.GDIObjectAt(7))->GetStyle() == qzTRANSPARENT);
        qzFont* bold = (qzFont*)picture.GDIObjectAt(8);
        CHECK(bold->GetPointSize() == 72);
        CHECK((bold->GetFamily() == qzSWISS && bold->GetStyle() == qzITALIC && bold->GetWeight() == qzBOLD));
        CHECK(bold->GetUnderlined());
        qzFont* light = (qzFont*)picture.GDIObjectAt(9);
        CHECK((light->GetPointSize() == 36 && light->GetFamily() == qzMODERN && light->GetWeight() == qzLIGHT));
        CHECK(!light->GetUnderlined());
        qzFont* plain = (qzFont*)picture.GDIObjectAt(10);
        CHECK((plain->GetFamily() == qzDECORATIVE && plain->GetWeight() == qzNORMAL && plain->GetStyle() == qzNORMAL));
        // The null entry keeps list and slots in step. Selecting it must make no operation, since
        // drawing would have no object to select.
        CHECK(picture.GDIObjectAt(11) == nullptr);
        // The selections: four pens, four brushes, three fonts, nothing for the palette.
        CHECK(Kinds(picture) == "1 1 1 1 2 2 2 2 3 3 3");
    }
    SUBCASE("a pen wider than any screen is kept at the widest a picture keeps")
    {
        // A damaged file's pen, 32,767 units round a 32,000-unit ellipse, took minutes to draw.
        MetaBuilder file;
        // Covers both sides of the limit: the first pen is cut down to WMF_MAX_PEN_WIDTH, the
        // second is already there and must stay as it is. The first one draws the ellipse.
        file.Pen(0, 32767, 0x0000FF).Pen(0, WMF_MAX_PEN_WIDTH, 0).Select(0).Ellipse(0, 0, 32000, 32000);
        DrawnMetaFile picture;
        REQUIRE(Convert(file.Finish(), picture));
        CHECK(((qzPen*)picture.GDIObjectAt(0))->GetWidth() == WMF_MAX_PEN_WIDTH);
        CHECK(((qzPen*)picture.GDIObjectAt(1))->GetWidth() == WMF_MAX_PEN_WIDTH);
        Paper paper(16, 16);
        // There is no placeable box, so the coordinates are unscaled and the ellipse's leftmost
        // point is (0, 16000). The offset of -16000 brings that point to the paper's top left
        // corner, where the wide outline covers all 16 by 16 pixels.
        picture.Draw(&paper.dc, 0, -16000);
        CHECK(paper.Read().CountOf(0xFF0000) == 16 * 16);  // the ellipse's left side, under the pen
    }
    SUBCASE("a select of an empty or unknown slot selects nothing")
    {
        MetaBuilder file;
        // The selects try a slot that was emptied, one that was never filled and one far outside
        // the table. The delete index 60000 fits an unsigned word but would be -5536 if read as
        // signed.
        file.Pen(0, 1, 0).Delete(0).Select(0).Select(1).Select(4000).Delete(60000);
        DrawnMetaFile picture;
        REQUIRE(Convert(file.Finish(), picture));
        CHECK(picture.GetOps().Number() == 0);
    }
    SUBCASE("a hundred live objects are read; one more makes the file unreadable")
    {
        MetaBuilder full;
        // Fills slots 0 to 99, the whole table.
        for (int i = 0; i < 100; ++i)
            full.Pen(0, 1, 0);
        full.Select(99);
        DrawnMetaFile picture;
        REQUIRE(Convert(full.Finish(), picture));
        CHECK(((OpSetGDI*)OpNumber(picture, 0))->gdiIndex == 99);
        // Deleting one makes room again.
        MetaBuilder reused = full;
        // The copy already ends with the select of slot 99, which accounts for the "1" below. The
        // brush goes into the freed slot 50 but becomes entry 100 of the list, behind the hundred
        // pens.
        reused.Delete(50).Brush(0, 0).Select(50);
        REQUIRE(Convert(reused.Finish(), picture));
        // The same picture object is converted into a second time. The result is "1 2" and not "1
        // 1 2", so a conversion replaces the earlier operations instead of adding to them.
        CHECK(Kinds(picture) == "1 2");
        CHECK(((OpSetGDI*)OpNumber(picture, 1))->gdiIndex == 100);
        // The deletion was made in the copy, so full still has a hundred live pens and this one is
        // the 101st.
        full.Pen(0, 1, 0);
        CHECK(!Convert(full.Finish(), picture));
    }
}

TEST_CASE("loading from a file: missing and refused files leave the picture alone")
{
    ShapeRun run;
    const std::string dir = morvatest::ScratchDir("metafile_load");
    MetaBuilder file;
    file.Rectangle(0, 0, 20, 10);
    REQUIRE(WriteBytes(dir + "\\box.wmf", file.Placeable(0, 0, 20, 10)));
    Bytes badType = file.Finish();
    // The header's first word is the file type, which Finish writes as 1.
    badType[0] = 3;
    REQUIRE(WriteBytes(dir + "\\type.wmf", badType));
    Bytes badVersion = file.Finish();
    badVersion[5] = 2;  // 0x200
    REQUIRE(WriteBytes(dir + "\\version.wmf", badVersion));

    DrawnMetaFile picture;
    float w = 40, h = 0;
    // A box of 20 by 10 loaded at width 40 is doubled, so the height comes back as 20.
    REQUIRE(picture.LoadFromMetaFile((dir + "\\box.wmf").c_str(), &w, &h));
    CHECK((w == 40.0f && h == 20.0f));
    CHECK(picture.GetOps().Number() == 1);
    // The picture still holds the rectangle from the load that succeeded. Each failure must keep
    // that one operation and leave both sizes as they were passed in.
    for (const char* name : {"\\missing.wmf", "\\type.wmf", "\\version.wmf"}) {
        CAPTURE(name);
        w = 40;
        h = 3;
        CHECK(!picture.LoadFromMetaFile((dir + name).c_str(), &w, &h));
        CHECK((w == 40.0f && h == 3.0f));
        CHECK(picture.GetOps().Number() == 1);
    }
    MetaFileReader reader((dir + "\\box.wmf").c_str());
    CHECK(reader.GetOk());
    CHECK((reader.GetRight() == 20.0f && reader.GetBottom() == 10.0f));
    CHECK(!reader.SetClipboard());
    CHECK(!MetaFileReader((dir + "\\missing.wmf").c_str()).GetOk());

    // The drawn shape takes the picture at its width; the height follows the picture.
    DrawnObject shape;
    REQUIRE(shape.LoadFromMetaFile((dir + "\\box.wmf").c_str()));
    float sw, sh;
    shape.GetOwnSize(&sw, &sh);
    // The shape is 100 wide without being told a size, and the 2 to 1 box makes it 50 high.
    CHECK((sw == 100.0f && sh == 50.0f));
    CHECK(!shape.LoadFromMetaFile((dir + "\\type.wmf").c_str()));
}

TEST_CASE("the reader replays moves, lines and rectangles on a device context")
{
    ShapeRun run;
    MetaBuilder file;
    // The last record is a rounded rectangle from (60, 40) to (70, 50), its parameters again in
    // the file's reversed order.
    file.MoveTo(10, 10).LineTo(50, 10).Rectangle(20, 20, 40, 30).Record(0x061C, {10, 10, 50, 70, 40, 60});
    Bytes bytes = file.Finish();
    MetaFileReader reader;
    REQUIRE(reader.ReadBytes(bytes.data(), bytes.size()));
    Paper paper(80, 60);
    // The file selects no pen or brush, so the replay draws with what the context already has. The
    // black brush is what turns the middles of both boxes black.
    paper.dc.SetPen(BlackPen);
    paper.dc.SetBrush(BlackBrush);
    CHECK(reader.Play(&paper.dc));
    morvatest::Pixels pixels = paper.Read();
    CHECK(pixels.At(30, 10) == kBlack);
    CHECK(pixels.At(30, 25) == kBlack);
    CHECK(pixels.At(65, 45) == kBlack);
    // Lies below the rectangle and left of the rounded one, so it shows that nothing is painted
    // outside the shapes.
    CHECK(pixels.At(30, 40) == kWhite);
}

TEST_CASE("truncated and garbled metafiles answer false or a partial picture")
{
    ShapeRun run;
    MetaBuilder good;
    good.Rectangle(0, 0, 10, 10).Ellipse(0, 0, 5, 5);
    const Bytes whole = good.Finish();
    // The standard header is 9 words, 18 bytes. The rectangle record has 3 words of size and
    // function plus 4 parameters, 14 bytes in all, so the ellipse starts at byte 32.
    const size_t firstRecord = 18, secondRecord = 18 + 14;

    struct Case {
        const char* name;
        Bytes bytes;
        bool read;   // whether the reader accepts the file
        int ops;     // operations converted when it does
    };
    auto cut = [&](size_t n) { return Bytes(whole.begin(), whole.begin() + long(n)); };
    // Overwrites bytes in a copy without changing the length, so the other records stay where they
    // were.
    auto patched = [&](size_t at, std::initializer_list<unsigned char> values) {
        Bytes b = whole;
        for (unsigned char v : values)
            b[at++] = v;
        return b;
    };
    auto records = [](MetaBuilder b) { return b.Finish(); };

    // Damage in the header refuses the file. Behind a good header, a record whose size is below
    // its own 3 words or runs past the end stops the reading, and what came before is kept: cut at
    // 32 + 8 = 40 bytes, the ellipse is lost and the rectangle stays. A record with a sound size
    // but bad parameters is only skipped, so the ellipse after it still converts. Size 0x7FFFFFFF
    // doubles to 0xFFFFFFFE bytes, more than a signed 32-bit number holds.
    std::vector<Case> cases = {
        {"empty file", {}, false, 0},
        {"half a standard header", cut(10), false, 0},
        {"placeable magic alone", PlaceableHeader(0, 0, 1, 1), false, 0},
        {"placeable header cut short", [] { Bytes b = PlaceableHeader(0, 0, 1, 1); b.resize(12); return b; }(), false, 0},
        {"header only", cut(18), true, 0},
        {"first record cut in its size", cut(firstRecord + 3), true, 0},
        {"first record cut in its parameters", cut(firstRecord + 10), true, 0},
        {"second record cut", cut(secondRecord + 8), true, 1},
        {"record size 0", patched(firstRecord, {0, 0, 0, 0}), true, 0},
        {"record size 2", patched(firstRecord, {2, 0, 0, 0}), true, 0},
        {"record size past the end", patched(firstRecord, {0xFF, 0xFF, 0xFF, 0x7F}), true, 0},
        {"rectangle with no parameters", records(MetaBuilder().Record(0x041B, {}).Ellipse(0, 0, 1, 1)), true, 1},
        {"polygon count beyond its record", records(MetaBuilder().Record(0x0324, {60000, 1, 2}).Ellipse(0, 0, 1, 1)), true, 1},
        {"polyline of no points", records(MetaBuilder().Record(0x0325, {0})), true, 0},
        {"text length beyond its record", records(MetaBuilder().Record(0x0521, {9, 0x4141, 1, 2})), true, 0},
        {"extended text beyond its record", records(MetaBuilder().Record(0x0A32, {1, 2, 50, 0, 0x4141})), true, 0},
        {"extended text without room for its box", records(MetaBuilder().Record(0x0A32, {1, 2, 0, 4, 0})), true, 0},
        {"text without its position", records(MetaBuilder().Record(0x0521, {2, 0x4141})), true, 0},
        {"select without its index", records(MetaBuilder().Record(0x012D, {})), true, 0},
        {"pen too short to make", records(MetaBuilder().Record(0x02FA, {0}).Select(0)), true, 0},
        {"font too short to make", records(MetaBuilder().Record(0x02FB, {10, 0}).Select(0)), true, 0},
        {"no closing record", good.Finish(false), true, 2},
        {"records after the closing one", [&] { Bytes b = whole; Bytes more = records(MetaBuilder().Rectangle(1, 1, 2, 2)); b.insert(b.end(), more.begin() + 18, more.end()); return b; }(), true, 2},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        DrawnMetaFile picture;
        // None of the accepted cases has a placeable header, so the width of 10 scales nothing
        // here.
        CHECK(Convert(c.bytes, picture, 10) == c.read);
        CHECK(picture.GetOps().Number() == c.ops);
    }
}

TEST_CASE("a seeded run of damaged recordings never crashes or hangs")
{
    ShapeRun run;
    const Bytes recorded = RecordPlatformMetaFile([](HDC dc) {
        HPEN pen = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
        HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 0, 200));
        HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, FF_ROMAN, nullptr);
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        SelectObject(dc, font);
        Rectangle(dc, 1, 1, 30, 20);
        Ellipse(dc, 5, 5, 25, 15);
        RoundRect(dc, 2, 2, 28, 18, 6, 6);
        POINT points[] = {{0, 0}, {10, 5}, {20, 0}, {30, 9}};
        Polyline(dc, points, 4);
        Polygon(dc, points, 4);
        MoveToEx(dc, 3, 3, nullptr);
        LineTo(dc, 9, 9);
        TextOutA(dc, 2, 2, "abc", 3);
        SetPixel(dc, 4, 4, RGB(1, 2, 3));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
        DeleteObject(brush);
        DeleteObject(font);
    });
    // A failed recording comes back empty; the rounds would then damage little more than the
    // placeable header.
    REQUIRE(recorded.size() > 100);
    Bytes placeable = PlaceableHeader(0, 0, 30, 20);
    placeable.insert(placeable.end(), recorded.begin(), recorded.end());

    // The fixed seed gives the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(20261215);
    Paper paper(40, 30);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = placeable;
        switch (random() % 4) {
        case 0:  // cut short
            // The remainder is below the full size, so at least one byte goes and the file may end
            // up empty.
            damaged.resize(random() % damaged.size());
            break;
        case 1:  // a few bytes overwritten
            for (int n = int(random() % 6) + 1; n > 0; --n)
                damaged[random() % damaged.size()] = (unsigned char)random();
            break;
        case 2: {  // a 16-bit word made extreme (sizes, counts, indices)
            // Picks an even offset whose second byte is still inside: with 301 bytes the highest
            // is 149 * 2 = 298. The placeable header is 22 bytes long, so even offsets are also
            // word boundaries in the recording behind it.
            const size_t at = (random() % (damaged.size() / 2)) * 2;
            const unsigned values[] = {0, 1, 2, 0x7FFF, 0x8000, 0xFFFF};
            damaged[at] = (unsigned char)(values[random() % 6] & 0xFF);
            damaged[at + 1] = (unsigned char)(values[random() % 6] >> 8);
            break;
        }
        default:  // a stretch of noise
            // The length is 0 to 39 bytes and stops at the end of the file. A length of 0 leaves
            // the recording whole.
            for (size_t at = random() % damaged.size(), n = random() % 40; n > 0 && at < damaged.size(); --n, ++at)
                damaged[at] = (unsigned char)random();
            break;
        }
        DrawnMetaFile picture;
        // The counter is tested before it grows, so the first accepted picture is drawn, then the
        // 26th, and so on.
        if (Convert(damaged, picture, 40)) {
            // Drawing (new fonts of any size, mostly) costs far more than reading: one in 25 is drawn.
            if (accepted++ % 25 == 0)
                picture.Draw(&paper.dc, 20, 15);
            // The values are not checked; the call only has to come back for whatever the damage
            // left in the operations.
            float x1, y1, x2, y2;
            picture.GetBounds(&x1, &y1, &x2, &y2);
        }
    }
    // Had the reader refused each round, the loop would have tested no conversion or drawing at
    // all.
    CHECK(accepted > 0);
}

TEST_CASE("a platform recording converts to what libwmf reads from it")
{
    ShapeRun run;
    const Bytes recorded = RecordPlatformMetaFile([](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        HGDIOBJ oldPen = SelectObject(dc, red);
        HGDIOBJ oldBrush = SelectObject(dc, blue);
        Rectangle(dc, 10, 10, 60, 40);
        // The second pen and brush are made while the first pair is still selected, and the first
        // pair is deleted only after being replaced. The font further down is created after those
        // deletions, when there are freed slots to take.
        HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
        HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
        SelectObject(dc, green);
        SelectObject(dc, yellow);
        DeleteObject(red);
        DeleteObject(blue);
        Ellipse(dc, 70, 10, 130, 50);
        RoundRect(dc, 140, 10, 190, 50, 20, 20);
        POINT zigzag[] = {{10, 60}, {30, 80}, {50, 60}, {70, 80}};
        Polyline(dc, zigzag, 4);
        POINT triangle[] = {{100, 60}, {130, 90}, {80, 90}};
        Polygon(dc, triangle, 3);
        MoveToEx(dc, 150, 60, nullptr);
        LineTo(dc, 190, 95);
        HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, FF_SWISS,
                                 nullptr);
        SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 128));
        TextOutA(dc, 12, 45, "Morva", 5);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(green);
        DeleteObject(yellow);
        DeleteObject(font);
    });
    REQUIRE(!recorded.empty());
    // The box starts at (0, 0) and takes in everything drawn, which lies between 10 and 190 across
    // and 10 and 95 down.
    Bytes file = PlaceableHeader(0, 0, 200, 100, 96);
    file.insert(file.end(), recorded.begin(), recorded.end());
    const std::string dir = morvatest::ScratchDir("shapes_wmf");
    REQUIRE(WriteBytes(dir + "\\fixture.wmf", file));

    // Loaded at the box's own width the picture is only moved by half the box: (100, 50) back.
    DrawnMetaFile picture;
    float w = 200, h = 0;
    REQUIRE(picture.LoadFromMetaFile((dir + "\\fixture.wmf").c_str(), &w, &h));
    CHECK(h == 100.0f);
    picture.Translate(100, 50);

    // One line per drawing operation, with the pen and brush selected when it is drawn:
    // "kind numbers... stroke RRGGBB fill RRGGBB|none".
    std::ofstream out(dir + "\\fixture.expect");
    // What a new device context has before anything is selected: a black pen, a white brush and
    // black text.
    std::string stroke = "000000", fill = "FFFFFF", text = "000000";
    // Takes a non-const reference, so a colour built from numbers needs a named variable first.
    // Six digits and the closing zero fit into the 8 bytes.
    auto hex = [](qzColour& c) {
        char text[8];
        std::snprintf(text, sizeof text, "%02X%02X%02X", c.Red(), c.Green(), c.Blue());
        return std::string(text);
    };
    int drawn = 0;
    for (qzNode* node = picture.GetOps().First(); node; node = node->Next()) {
        DrawOp* op = (DrawOp*)node->Data();
        const long kind = op->GetKind();
        // The operations that set something write no line. They only update the running values,
        // which later drawing operations put into theirs.
        if (kind == DRAWOP_SET_PEN)
            stroke = hex(((qzPen*)picture.GDIObjectAt(((OpSetGDI*)op)->gdiIndex))->GetColour());
        if (kind == DRAWOP_SET_BRUSH)
            fill = hex(((qzBrush*)picture.GDIObjectAt(((OpSetGDI*)op)->gdiIndex))->GetColour());
        if (kind == DRAWOP_SET_TEXT_COLOUR) {
            qzColour colour(((OpSetGDI*)op)->red, ((OpSetGDI*)op)->green, ((OpSetGDI*)op)->blue);
            text = hex(colour);
        }
        // The setting operations have kinds below the first drawing kind, so this leaves only
        // those that put something on the page.
        if (kind < DRAWOP_DRAW_LINE)
            continue;
        ++drawn;
        out << kind;
        if (kind == DRAWOP_DRAW_POLYLINE || kind == DRAWOP_DRAW_POLYGON) {
            OpPolyDraw* poly = (OpPolyDraw*)op;
            for (long i = 0; i < poly->numberOfPoints; ++i)
                out << " " << poly->points[i].x << " " << poly->points[i].y;
        } else {
            OpDraw* draw = (OpDraw*)op;
            out << " " << draw->x1 << " " << draw->y1;
            // Text has a position but no second pair of numbers, and is painted in the text
            // colour, so its line ends here without stroke or fill.
            if (kind == DRAWOP_DRAW_TEXT) {
                out << " " << draw->text << " colour " << text << "\n";
                continue;
            }
            // An end point for a line, but a width and height for the closed shapes: the ellipse
            // from (70, 10) to (130, 50) is written as 70 10 60 40.
            out << " " << draw->x2 << " " << draw->y2;
        }
        // Lines and polylines enclose nothing, so the brush selected at that moment is left out
        // for them.
        out << " stroke " << stroke << " fill " << (kind == DRAWOP_DRAW_LINE || kind == DRAWOP_DRAW_POLYLINE ? "none" : fill)
            << "\n";
    }
    out.close();
    // Rectangle, ellipse, rounded rectangle, polyline, polygon, line and text. The text counts
    // too, since the counter grows before its early continue.
    CHECK(drawn == 7);
    // The red pen and the blue brush must be selected in that order directly before the rectangle,
    // with nothing in between.
    CHECK(Kinds(picture).find("1 2 23") != std::string::npos);
}
