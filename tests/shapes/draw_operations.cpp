// The recorded drawing operations of drawn pictures: what each kind draws (by pixels), how each is
// scaled, moved and rotated, its saved list, and the point texts of point lists.
#include <sstream>

#include "foundation/qzProlog.h"
#include "graphics/qzFont.h"
#include "graphics/qzPoint.h"
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"

using namespace shapetest;

namespace {

// Laid out as 0xRRGGBB, the form in which Pixels returns a pixel.
const unsigned kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// Takes over the list and deletes it, so it is meant for the fresh lists that WritePrologExpr
// returns. A list that belongs to a database must not be passed in.
std::string ListText(PrologTerm* list)
{
    std::ostringstream out;
    list->WriteValue(out);
    delete list;
    return out.str();
}

// A picture whose GDI list holds a red pen (0), a blue brush (1) and a 10-point font (2).
struct Picture {
    DrawnMetaFile picture;
    qzPen* red;
    qzBrush* blue;
    // Operations refer to pens, brushes and fonts by their place in this list, so the order of the
    // push_back calls matters. The two set operations come first in the replay, so later shapes
    // get a red outline and a blue filling unless a test changes that.
    Picture()
    {
        qzColour redColour(255, 0, 0), blueColour(0, 0, 255);
        red = GlobalPenList->FindOrCreatePen(&redColour, 1, qzSOLID);
        blue = GlobalBrushList->FindOrCreateBrush(&blueColour, qzSOLID);
        picture.GetGDIObjects().push_back(red);
        picture.GetGDIObjects().push_back(blue);
        picture.GetGDIObjects().push_back(GlobalFontList->FindOrCreateFont(10, qzSWISS, qzNORMAL, qzNORMAL));
        picture.AddOp(new OpSetGDI(DRAWOP_SET_PEN, &picture, 0));
        picture.AddOp(new OpSetGDI(DRAWOP_SET_BRUSH, &picture, 1));
    }
    void Add(DrawOp* op) { picture.AddOp(op); }
    // Draws on new paper at each call, so the results of two offsets never overlap.
    morvatest::Pixels Drawn(float ox, float oy)
    {
        Paper paper(80, 60);
        // Gives the context known objects of its own. Where an operation selects nothing, the
        // outline comes out black and the filling white, which the test of outline and fill
        // objects relies on.
        paper.dc.SetPen(BlackPen);
        paper.dc.SetBrush(WhiteBrush);
        picture.Draw(&paper.dc, ox, oy);
        return paper.Read();
    }
};

// Takes x and y in turn and needs an even count: the loop steps by two and would miss the end
// otherwise. The array comes from new[]; operations made with it take it over, other callers
// delete it.
qzPoint* Points(std::initializer_list<float> xy)
{
    qzPoint* points = new qzPoint[xy.size() / 2];
    size_t i = 0;
    for (auto it = xy.begin(); it != xy.end(); it += 2, ++i) {
        points[i].x = it[0];
        points[i].y = it[1];
    }
    return points;
}

}  // namespace

TEST_CASE("every kind of operation replayed on a bitmap, at an offset")
{
    ShapeRun run;
    SUBCASE("20 a line, both ends offset")
    {
        Picture p;
        p.Add(new OpDraw(DRAWOP_DRAW_LINE, 0, 0, 30, 0));
        morvatest::Pixels pixels = p.Drawn(10, 20);
        // The line runs from (10, 20) to (40, 20), and its last point is not drawn, hence 39. If
        // the second end were not offset too, the line would slant up to (30, 0).
        CheckExtent(ExtentOfNot(pixels, kWhite), 10, 20, 39, 20);
        CHECK(pixels.At(20, 20) == kRed);
    }
    SUBCASE("21 a polyline and 22 a filled polygon")
    {
        Picture p;
        p.Add(new OpPolyDraw(DRAWOP_DRAW_POLYLINE, 3, Points({0, 0, 20, 0, 20, 20})));
        p.Add(new OpPolyDraw(DRAWOP_DRAW_POLYGON, 3, Points({30, 0, 60, 0, 30, 30})));
        morvatest::Pixels pixels = p.Drawn(5, 5);
        // With the offset the polyline goes (5, 5), (25, 5), (25, 25); this pixel and the next lie
        // on its two segments.
        CHECK(pixels.At(15, 5) == kRed);
        CHECK(pixels.At(25, 15) == kRed);
        CHECK(pixels.At(10, 15) == kWhite);  // an open polyline is not filled or closed
        // The polygon's corners are (35, 5), (65, 5) and (35, 35) on the paper, so this point is
        // inside.
        CHECK(pixels.At(40, 12) == kBlue);
        CHECK(pixels.At(35, 20) == kRed);    // the polygon's outline in the selected pen
    }
    SUBCASE("23 a rectangle keeps its size at any offset; 24 rounds its corners; 25 an ellipse")
    {
        Picture p;
        p.Add(new OpDraw(DRAWOP_DRAW_RECT, 0, 0, 20, 10));
        // The last two numbers are a width and a height, outline included: 20 wide from 30 ends at
        // 49. Offsetting them like a line's second end would make the size depend on the place,
        // which the second offset checks.
        CheckExtent(ExtentOfNot(p.Drawn(30, 20), kWhite), 30, 20, 49, 29);
        CheckExtent(ExtentOfNot(p.Drawn(3, 40), kWhite), 3, 40, 22, 49);
        CHECK(p.Drawn(30, 20).At(40, 25) == kBlue);

        Picture rounded;
        rounded.Add(new OpDraw(DRAWOP_DRAW_ROUNDED_RECT, 0, 0, 40, 30, 10));
        morvatest::Pixels pixels = rounded.Drawn(10, 10);
        // The corner's circle has its centre at (20, 20) and a radius of 10. The pixel (11, 11) is
        // nearly 13 away from it, so it stays white.
        CHECK(pixels.At(11, 11) == kWhite);
        CHECK(pixels.At(30, 25) == kBlue);
        CHECK(pixels.At(30, 10) == kRed);

        Picture ellipse;
        ellipse.Add(new OpDraw(DRAWOP_DRAW_ELLIPSE, 0, 0, 40, 20));
        pixels = ellipse.Drawn(10, 10);
        CheckExtent(ExtentOfNot(pixels, kWhite), 10, 10, 49, 29);
        CHECK(pixels.At(11, 11) == kWhite);
        CHECK(pixels.At(30, 20) == kBlue);
    }
    SUBCASE("26 a point; 27 and 29 draw nothing")
    {
        Picture p;
        p.Add(new OpDraw(DRAWOP_DRAW_POINT, 3, 4, 0, 0));
        p.Add(new OpDraw(DRAWOP_DRAW_ARC, 10, 10, 20, 20));
        p.Add(new OpPolyDraw(DRAWOP_DRAW_SPLINE, 3, Points({0, 0, 20, 20, 40, 0})));
        // The point lands at 3 + 10 and 4 + 10. An arc or spline that drew anything would widen
        // this one-pixel extent.
        CheckExtent(ExtentOfNot(p.Drawn(10, 10), kWhite), 13, 14, 13, 14);
    }
    SUBCASE("28 text in the text colour (4), on the background colour (5) when opaque (6)")
    {
        Picture p;
        // Colour operations carry their own colour, set through SetColour, and need no index into
        // the GDI list.
        OpSetGDI* foreground = new OpSetGDI(DRAWOP_SET_TEXT_COLOUR, &p.picture);
        foreground->SetColour(255, 0, 0);
        OpSetGDI* background = new OpSetGDI(DRAWOP_SET_BK_COLOUR, &p.picture);
        background->SetColour(0, 255, 0);
        p.Add(new OpSetGDI(DRAWOP_SET_FONT, &p.picture, 2));
        p.Add(foreground);
        p.Add(background);
        p.Add(new OpSetGDI(DRAWOP_SET_BK_MODE, &p.picture, 0, 106));
        p.Add(new OpDraw(DRAWOP_DRAW_TEXT, 0, 0, 0, 0, 0, "MW"));
        morvatest::Pixels pixels = p.Drawn(10, 10);
        Extent e = ExtentOfNot(pixels, kWhite);
        // A lower bound only, because the first glyph may start a little to the right of the
        // text's own position.
        CHECK(e.x1 >= 10);
        CHECK(e.y1 >= 10);
        CHECK(pixels.CountOf(kRed) > 0);
        CHECK(pixels.CountOf(kBlack) == 0);  // not the context's text colour
        CHECK(pixels.CountOf(kGreen) == 0);  // transparent

        // Appended after the first text, which is still replayed in transparent mode. A mode holds
        // for the operations that follow it, so green can only come from the second text, at y 30
        // + 10.
        p.Add(new OpSetGDI(DRAWOP_SET_BK_MODE, &p.picture, 0, 100));
        p.Add(new OpDraw(DRAWOP_DRAW_TEXT, 0, 30, 0, 0, 0, "MW"));
        pixels = p.Drawn(10, 10);
        CHECK(pixels.CountOf(kGreen) > 10);
        CHECK(pixels.At(10, 40) == kGreen);  // the top left of the opaque text box
    }
    SUBCASE("7 clips at the offset; 8 ends the clipping")
    {
        Picture p;
        p.Add(new OpSetClipping(DRAWOP_SET_CLIPPING_RECT, 0, 0, 10, 10));
        p.Add(new OpDraw(DRAWOP_DRAW_RECT, -20, -20, 60, 60));
        // The rectangle alone would cover the paper from its top left corner; the clip leaves 10 x
        // 10 pixels from (20, 20).
        CheckExtent(ExtentOfNot(p.Drawn(20, 20), kWhite), 20, 20, 29, 29);
        p.Add(new OpSetClipping(DRAWOP_DESTROY_CLIPPING_RECT, 0, 0, 0, 0));
        p.Add(new OpDraw(DRAWOP_DRAW_LINE, -20, 30, 40, 30));
        // The line at y 50 reaches from 0 to 59 because clipping has ended by then. The rectangle
        // was replayed while the clip was on, so the top of the extent is still 20.
        CheckExtent(ExtentOfNot(p.Drawn(20, 20), kWhite), 0, 20, 59, 50);
    }
    SUBCASE("a GDI index out of range, or of the wrong kind of object, selects nothing")
    {
        Picture p;
        // The list has three entries, so 7 lies past its end and -1 before its start. The pen and
        // brush chosen by the Picture constructor must survive all five operations.
        p.Add(new OpSetGDI(DRAWOP_SET_PEN, &p.picture, 7));
        p.Add(new OpSetGDI(DRAWOP_SET_PEN, &p.picture, -1));
        p.Add(new OpSetGDI(DRAWOP_SET_PEN, &p.picture, 1));    // the brush
        p.Add(new OpSetGDI(DRAWOP_SET_BRUSH, &p.picture, 0));  // the pen
        p.Add(new OpSetGDI(DRAWOP_SET_FONT, &p.picture, 0));
        p.Add(new OpDraw(DRAWOP_DRAW_RECT, 0, 0, 20, 10));
        morvatest::Pixels pixels = p.Drawn(10, 10);
        CHECK(pixels.At(10, 15) == kRed);
        CHECK(pixels.At(20, 15) == kBlue);
    }
}

TEST_CASE("pen and brush operations follow the shape's pen and brush")
{
    ShapeRun run;
    Picture p;
    // The blue brush (1) is an outline object: parts filled with it take the outline colour.
    p.picture.GetOutlineObjects().push_back(0);
    p.picture.GetOutlineObjects().push_back(1);
    p.Add(new OpDraw(DRAWOP_DRAW_RECT, 0, 0, 20, 10));
    qzColour greenColour(0, 255, 0);
    // The set operations were added before the outline lists and this pen were filled in. The
    // green result shows that they are looked up when the picture is drawn, not when an operation
    // is made.
    p.picture.SetOutlinePen(GlobalPenList->FindOrCreatePen(&greenColour, 1, qzSOLID));
    morvatest::Pixels pixels = p.Drawn(10, 10);
    CHECK(pixels.At(10, 15) == kGreen);
    CHECK(pixels.At(20, 15) == kGreen);
    CHECK(pixels.CountOf(kBlue) == 0);

    // A fill object takes the shape's brush; without one set nothing is selected for it.
    Picture f;
    // Only the brush is listed here, so the pen keeps coming from the GDI list and the outline
    // stays red.
    f.picture.GetFillObjects().push_back(1);
    f.Add(new OpDraw(DRAWOP_DRAW_RECT, 0, 0, 20, 10));
    f.picture.SetFillBrush(GlobalBrushList->FindOrCreateBrush(&greenColour, qzSOLID));
    pixels = f.Drawn(10, 10);
    CHECK(pixels.At(20, 15) == kGreen);
    CHECK(pixels.At(10, 15) == kRed);
    f.picture.SetFillBrush(nullptr);
    CHECK(f.Drawn(10, 10).At(20, 15) == kWhite);  // the context's own brush stays

    // Without an outline pen an outline object selects nothing either.
    p.picture.SetOutlinePen(nullptr);
    pixels = p.Drawn(10, 10);
    // Both the pen and the brush are outline objects, so neither is selected, and the black pen
    // and white brush of the paper show.
    CHECK(pixels.At(10, 15) == kBlack);
    CHECK(pixels.At(20, 15) == kWhite);
}

TEST_CASE("scaling, moving and rotating each class of operation")
{
    ShapeRun run;
    const float pi = 3.14159265f;
    // Scale (2, 3), then translate (5, 7), then rotate a quarter turn about (1, 1).
    auto apply = [&](DrawOp* op) {
        op->Scale(2, 3);
        op->Translate(5, 7);
        // Rotate takes the centre, then the sine before the cosine. The cosine of a float quarter
        // turn is not exactly 0, which is why rotated coordinates are compared with Approx.
        op->Rotate(1, 1, std::sin(pi / 2), std::cos(pi / 2));
    };

    OpDraw line(DRAWOP_DRAW_LINE, 1, 2, 3, 4);
    apply(&line);
    // (1, 2) -> (2, 6) -> (7, 13) -> (1 - 12, 1 + 6); (3, 4) -> (6, 12) -> (11, 19) -> (-17, 11).
    CHECK((line.x1 == doctest::Approx(-11) && line.y1 == doctest::Approx(7)));
    CHECK((line.x2 == doctest::Approx(-17) && line.y2 == doctest::Approx(11)));

    OpDraw rounded(DRAWOP_DRAW_ROUNDED_RECT, 1, 2, 3, 4, 5);
    apply(&rounded);
    // Only the corner moves and turns; the size and radius scale.
    CHECK((rounded.x1 == doctest::Approx(-11) && rounded.y1 == doctest::Approx(7)));
    // The size becomes 3 * 2 and 4 * 3. The radius follows the horizontal factor: 5 * 2 = 10, not
    // 15.
    CHECK((rounded.x2 == 6 && rounded.y2 == 12 && rounded.radius == 10));

    OpDraw text(DRAWOP_DRAW_TEXT, 1, 2, 0, 0, 0, "t");
    apply(&text);
    CHECK((text.x1 == doctest::Approx(-11) && text.y1 == doctest::Approx(7)));

    OpPolyDraw poly(DRAWOP_DRAW_POLYGON, 2, Points({1, 2, 3, 4}));
    apply(&poly);
    CHECK((poly.points[0].x == doctest::Approx(-11) && poly.points[0].y == doctest::Approx(7)));
    CHECK((poly.points[1].x == doctest::Approx(-17) && poly.points[1].y == doctest::Approx(11)));

    OpSetClipping clip(DRAWOP_SET_CLIPPING_RECT, 1, 2, 3, 4);
    apply(&clip);
    // The corner is scaled and moved, to 1 * 2 + 5 = 7 and 2 * 3 + 7 = 13, but the turn leaves it
    // alone, so a clip stays an upright rectangle.
    CHECK((clip.x == 7 && clip.y == 13 && clip.width == 6 && clip.height == 12));

    DrawnMetaFile owner;
    OpSetGDI pen(DRAWOP_SET_PEN, &owner, 3);
    apply(&pen);
    // Operations that select an object have no coordinates, so all three calls must leave the
    // index as it was.
    CHECK(pen.gdiIndex == 3);

    // A rectangle drawn at an offset keeps its size; a moved line moves both ends.
    OpDraw rect(DRAWOP_DRAW_RECT, 0, 0, 20, 10);
    rect.Translate(300, 200);
    // x2 and y2 are the size here and must not move, whereas for the line below they are the
    // second end.
    CHECK((rect.x1 == 300 && rect.y1 == 200 && rect.x2 == 20 && rect.y2 == 10));
    OpDraw moved(DRAWOP_DRAW_LINE, 0, 0, 10, 10);
    moved.Translate(5, 5);
    CHECK((moved.x1 == 5 && moved.y1 == 5 && moved.x2 == 15 && moved.y2 == 15));
}

TEST_CASE("the saved lists of every kind, read back")
{
    ShapeRun run;
    DrawnMetaFile owner;
    OpSetGDI textColour(DRAWOP_SET_TEXT_COLOUR, &owner);
    textColour.SetColour(1, 2, 3);
    OpSetGDI bkColour(DRAWOP_SET_BK_COLOUR, &owner);
    bkColour.SetColour(250, 0, 9);
    struct Case {
        DrawOp* op;
        const char* text;
    };
    OpSetGDI pen(DRAWOP_SET_PEN, &owner, 4), brush(DRAWOP_SET_BRUSH, &owner, 0), font(DRAWOP_SET_FONT, &owner, 2);
    OpSetGDI mode(DRAWOP_SET_BK_MODE, &owner, 0, 106);
    OpSetClipping clip(DRAWOP_SET_CLIPPING_RECT, 1.5f, 2, 3, 4), noClip(DRAWOP_DESTROY_CLIPPING_RECT, 1, 1, 1, 1);
    OpDraw line(DRAWOP_DRAW_LINE, 1, 2, 3.25f, -4), rect(DRAWOP_DRAW_RECT, 1, 2, 3, 4),
        ellipse(DRAWOP_DRAW_ELLIPSE, 0, 0, 10, 5), rounded(DRAWOP_DRAW_ROUNDED_RECT, 1, 2, 3, 4, 2.5f),
        point(DRAWOP_DRAW_POINT, 7, 8, 9, 9), arc(DRAWOP_DRAW_ARC, 7, 8, 9, 9),
        text(DRAWOP_DRAW_TEXT, 5, 6, 0, 0, 0, "say \"hi\"");
    // A coordinate is stored as hundredths plus 32767 in four hex digits: 12.34 gives 1234 + 32767
    // = 34001, or 84D1, and 0 gives 7FFF. The spline's point holds the two ends of the range, 0000
    // and FFFF.
    OpPolyDraw polyline(DRAWOP_DRAW_POLYLINE, 2, Points({12.34f, -5, 0, 0})), polygon(DRAWOP_DRAW_POLYGON),
        spline(DRAWOP_DRAW_SPLINE, 1, Points({-327.67f, 327.68f}));
    // Each list starts with the number of its kind and holds just what that kind uses: the end of
    // clipping and the arc drop their coordinates, and the point drops its second pair.
    const Case cases[] = {
        {&pen, "[1, 4]"},
        {&brush, "[2, 0]"},
        {&font, "[3, 2]"},
        {&textColour, "[4, 1, 2, 3]"},
        {&bkColour, "[5, 250, 0, 9]"},
        {&mode, "[6, 106]"},
        {&clip, "[7, 1.5, 2, 3, 4]"},
        {&noClip, "[8]"},
        {&line, "[20, 1, 2, 3.25, -4]"},
        {&rect, "[23, 1, 2, 3, 4]"},
        {&ellipse, "[25, 0, 0, 10, 5]"},
        {&rounded, "[24, 1, 2, 3, 4, 2.5]"},
        {&point, "[26, 7, 8]"},
        {&arc, "[27]"},
        {&text, "[28, 5, 6, \"say \\\"hi\\\"\"]"},
        {&polyline, "[21, 2, \"84D17E0B7FFF7FFF\"]"},
        {&polygon, "[22, 0, \"\"]"},
        {&spline, "[29, 1, \"0000FFFF\"]"},
    };
    // Reals are written in their shortest form ("2" for 2.0); they read back as reals.
    for (const Case& c : cases) {
        const std::string written = ListText(c.op->WritePrologExpr(&owner));
        CAPTURE(written);
        CHECK(written == std::string(c.text));
        // Read into a fresh operation of the kind, it writes the same list again.
        PrologDatabase database;
        // The parser reads whole clauses, so the list is wrapped as the attribute x of a made-up
        // clause f.
        REQUIRE(database.ReadFromString(("f(x = " + written + ").").c_str()));
        // This list belongs to the database, so unlike the written ones it is not deleted here.
        PrologTerm* list = ((PrologTerm*)database.First()->Data())->AttributeValue("x");
        // Copy yields an operation of the right class without a switch over the kinds.
        DrawOp* copy = c.op->Copy(&owner);
        copy->ReadPrologExpr(&owner, list);
        CHECK(ListText(copy->WritePrologExpr(&owner)) == written);
        delete copy;
    }
}

TEST_CASE("point texts: the digits, lower case, the range and short texts")
{
    ShapeRun run;
    // One more than the four digits, and zeroed, so that the text is terminated whatever
    // EncodeHex4 does about it.
    char digits[5] = {};
    EncodeHex4(34001, digits);
    CHECK(std::string(digits) == "84D1");
    CHECK(DecodeHex4("84D1") == 34001u);
    CHECK(DecodeHex4("84d1") == 0x8401u);  // lower-case digits count 0
    // Characters that are not digits keep their place but count 0, so just the final 9 is left.
    CHECK(DecodeHex4("x0Z9") == 9u);

    // The database is gone when this returns, so the operation must own its points. The caller
    // deletes the operation. Reading a point list gets by without a picture, hence the nullptr.
    auto read = [](const std::string& list) {
        PrologDatabase database;
        REQUIRE(database.ReadFromString(("f(x = " + list + ").").c_str()));
        OpPolyDraw* op = new OpPolyDraw(DRAWOP_DRAW_POLYLINE);
        op->ReadPrologExpr(nullptr, ((PrologTerm*)database.First()->Data())->AttributeValue("x"));
        return op;
    };
    OpPolyDraw* op = read("[21, 1, \"84D17E0B\"]");
    REQUIRE(op->numberOfPoints == 1);
    CHECK(op->points[0].x == doctest::Approx(12.34));
    CHECK(op->points[0].y == doctest::Approx(-5.0));
    delete op;
    op = read("[21, 1, \"84d17E0B\"]");
    // With the d read as 0 the number is 0x8401 = 33793, and (33793 - 32767) / 100 = 10.26.
    CHECK(op->points[0].x == doctest::Approx(10.26));
    delete op;
    // A text holding fewer points than its count gives only the points it holds; a count beyond
    // them, negative or missing gives no more.
    op = read("[21, 5, \"84D17E0B7FFF7FFF7FF\"]");
    // The text has 19 digits and a point takes 8, so two points fit and the last three digits are
    // dropped, whatever the count of 5 says.
    CHECK(op->numberOfPoints == 2);
    delete op;
    op = read("[21, -3, \"84D17E0B\"]");
    CHECK(op->numberOfPoints == 0);
    delete op;
    op = read("[21]");
    CHECK(op->numberOfPoints == 0);
    delete op;

    // Coordinates outside the range are clamped, not wrapped.
    qzPoint* outside = Points({400, -400, 327.684f, -1e30f});
    // 400 and -400 end at FFFF and 0000. 327.684 lies less than one step above the top, and -1e30
    // is far beyond what an integer holds, so it must be clamped before the conversion.
    CHECK(EncodePoints(outside, 2) == "FFFF0000FFFF0000");
    // EncodePoints only reads the array, so it is still the test's to delete.
    delete[] outside;
}

TEST_CASE("a 500-point polyline survives save and load; load-save cycles leave the text alone")
{
    ShapeRun run;
    DrawnObject shape;
    qzPoint* points = new qzPoint[500];
    for (int i = 0; i < 500; ++i) {
        points[i].x = float(i) * 0.81f - 5.37f;  // up to 398.82, beyond the range from i = 411
        // Stays between -100 and 100, inside the range, so y values test rounding while large x
        // values test clamping.
        points[i].y = float((i * 37) % 601) / 3.0f - 100.0f;
    }
    // The operation takes the points over; they are not deleted here.
    shape.GetMetaFile().AddOp(new OpPolyDraw(DRAWOP_DRAW_POLYLINE, 500, points));
    const std::string text = ClauseText(shape);
    const std::string op = ValueText(text, "op1");
    // Eight digits a point make 4000 for 500 points, on top of the list's fixed part.
    CHECK(op.size() == std::string("[21, 500, \"\"]").size() + 4000);

    DrawnObject loaded;
    ReadClause(loaded, text);
    REQUIRE(loaded.GetMetaFile().GetOps().Number() == 1);
    OpPolyDraw* read = (OpPolyDraw*)loaded.GetMetaFile().GetOps().First()->Data();
    REQUIRE(read->numberOfPoints == 500);
    // 499 * 0.81 - 5.37 = 398.82 was clamped when it was saved, so the top of the range comes
    // back.
    CHECK(read->points[499].x == doctest::Approx(327.68));
    CHECK(read->points[400].x == doctest::Approx(318.63));
    // 370 / 3 - 100 = 23.333 comes back rounded to hundredths.
    CHECK(read->points[10].y == doctest::Approx(23.33));

    // A thousand load-save cycles write the same digits every time.
    std::string previous = ValueText(ClauseText(loaded), "op1");
    bool same = true;
    // Stops at the first difference. Most hundredths have no exact float, so encoding has to
    // round: cutting off instead could lower a value by one step in each cycle.
    for (int cycle = 0; cycle < 1000 && same; ++cycle) {
        DrawnObject next;
        // A new shape for each cycle, so the text is the only thing carried from one to the next.
        ReadClause(next, "node_image(op1 = " + previous + ").");
        const std::string again = ValueText(ClauseText(next), "op1");
        same = again == previous;
        previous = again;
    }
    CHECK(same);
}
