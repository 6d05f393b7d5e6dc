// Primitives drawn into memory bitmaps and read back pixel by pixel.
#include <doctest/doctest.h>

#include <string.h>

#include "dc_fixture.h"
#include "gfx_fixtures.h"
#include "graphics/qzPoint.h"

using dctest::Canvas;
using dctest::kBlack;
using dctest::kRed;
using dctest::kWhite;

namespace {

// Width and height are compared as well as the pixel data, because two blank images of 10 x 20 and
// 20 x 10 hold the same number of equal pixels and would otherwise pass as one picture.
bool SamePixels(const morvatest::Pixels& a, const morvatest::Pixels& b)
{
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

}  // namespace

TEST_CASE("Clear fills the selected bitmap with the background colour")
{
    Canvas c(30, 20);
    // Red comes first because a fresh canvas already reads as white; clearing to white at the
    // start would pass even if nothing were painted.
    c.dc.SetBackground(StockRedBrush);
    c.dc.Clear();
    CHECK(c.Read().CountOf(kRed) == 30u * 20u);
    c.dc.SetBackground(StockWhiteBrush);
    c.dc.Clear();
    CHECK(c.Read().CountOf(kWhite) == 30u * 20u);
    // The bounding box does not record a clear.
    CHECK(c.dc.GetMaxX() == 0);
}

TEST_CASE("lines truncate their ends; the real polyline floors them")
{
    Canvas a(10, 10), b(10, 10);
    // Truncation goes towards zero, so -0.9 becomes 0 where flooring would give -1. The two ways
    // differ for negative coordinates alone, which is why one end has a negative y.
    a.dc.DrawLine(0.9f, -0.9f, 5.5f, 5.5f);  // (0, 0) to (5, 5)
    morvatest::Pixels pa = a.Read();
    for (int i = 0; i < 5; ++i)
        CHECK(pa.At(i, i) == kBlack);
    CHECK(pa.At(5, 5) == kWhite);  // the native line leaves out its last point
    CHECK(a.dc.GetMinY() == 0);
    // The box takes the end point 5 although the pixel there stays unpainted.
    CHECK(a.dc.GetMaxX() == 5);

    qzPoint points[2] = {qzPoint(0.9f, -0.9f), qzPoint(5.5f, 5.5f)};
    // Flooring turns -0.9 into -1, so this line drops 6 rows over 5 columns and leaves the exact
    // diagonal drawn above.
    b.dc.DrawLines(2, points);  // (0, -1) to (5, 5)
    morvatest::Pixels pb = b.Read();
    CHECK_FALSE(SamePixels(pa, pb));
    CHECK(b.dc.GetMinY() == doctest::Approx(-0.9f));  // the box takes the unfloored points
}

TEST_CASE("rectangles cover x .. x + width - 1 with the pen, inside with the brush")
{
    Canvas c(40, 30);
    c.dc.SetBrush(StockRedBrush);
    c.dc.DrawRectangle(10, 5, 20, 10);
    morvatest::Pixels p = c.Read();
    CHECK(p.At(10, 5) == kBlack);
    // The last outlined pixel is 10 + 20 - 1 = 29 across and 5 + 10 - 1 = 14 down.
    CHECK(p.At(29, 14) == kBlack);
    CHECK(p.At(30, 15) == kWhite);
    CHECK(p.At(20, 10) == kRed);
    CHECK(p.At(9, 5) == kWhite);
    // The bounding box records x + width and y + height, 30 and 15, one beyond the last painted
    // pixel.
    CHECK(c.dc.GetMaxX() == 30);
    CHECK(c.dc.GetMaxY() == 15);
}

TEST_CASE("a negative corner radius is a proportion of the smaller side")
{
    Canvas proportional(110, 50), absolute(110, 50), square(110, 50);
    // The smaller side is 40, and 0.25 * 40 = 10, the radius passed outright to the second canvas.
    proportional.dc.DrawRoundedRectangle(5, 5, 100, 40, -0.25f);  // radius 10
    absolute.dc.DrawRoundedRectangle(5, 5, 100, 40, 10);
    square.dc.DrawRectangle(5, 5, 100, 40);
    morvatest::Pixels pp = proportional.Read();
    CHECK(SamePixels(pp, absolute.Read()));
    // Without this check, a radius ignored in both calls would still give two equal pictures.
    CHECK_FALSE(SamePixels(pp, square.Read()));
    CHECK(pp.At(5, 5) == kWhite);    // the corner is cut
    CHECK(pp.At(50, 5) == kBlack);   // the straight top edge
    CHECK(pp.At(5, 25) == kBlack);   // the straight left edge
}

TEST_CASE("an arc whose ends coincide is the full circle")
{
    Canvas arc(50, 50), ellipse(50, 50);
    arc.dc.DrawArc(35, 25, 35, 25, 25, 25);  // radius 10 around (25, 25)
    // Centre 25 less radius 10 gives the corner 15, and twice the radius gives the side 20, so
    // both shapes fill the same square.
    ellipse.dc.DrawEllipse(15, 15, 20, 20);
    CHECK(SamePixels(arc.Read(), ellipse.Read()));
}

TEST_CASE("an arc with a brush is a pie, with a transparent brush an outline")
{
    // A quarter from east (45, 25) counter-clockwise to north (25, 5) around (25, 25).
    Canvas pie(50, 50), outline(50, 50);
    pie.dc.SetBrush(StockRedBrush);
    pie.dc.DrawArc(45, 25, 25, 5, 25, 25);
    outline.dc.DrawArc(45, 25, 25, 5, 25, 25);
    morvatest::Pixels pp = pie.Read(), po = outline.Read();
    // The point lies 7 right of and 7 above the centre, about 9.9 away and well within the radius
    // of 20. The next check mirrors it through the centre.
    CHECK(pp.At(32, 18) == kRed);    // inside the upper right quarter
    CHECK(pp.At(18, 32) == kWhite);  // the opposite quarter stays empty
    CHECK(po.At(32, 18) == kWhite);
    CHECK(po.CountOf(kBlack) > 20);
    CHECK(po.CountOf(kRed) == 0);
    dctest::Box box = dctest::BoxOfNot(po, kWhite);
    // The quarter spans x 25 to 45 and y 5 to 25; the limits 24 and 26 leave one pixel of slack at
    // the centre lines.
    CHECK(box.x1 >= 24);  // only the upper right quarter is drawn
    CHECK(box.y2 <= 26);
    // The bounding box takes the whole circle's corners (and, as always, the origin).
    CHECK(outline.dc.GetMaxX() == 45);
    // 25 + 20 = 45, although the drawn quarter never goes below the centre line.
    CHECK(outline.dc.GetMaxY() == 45);
    // The minimum needs negative coordinates to show: the box includes the origin, so a circle
    // starting at 5 would still report 0. Here centre -20 less radius 10 gives -30.
    Canvas negative(10, 10);
    negative.dc.DrawArc(-10, -20, -20, -30, -20, -20);
    CHECK(negative.dc.GetMinX() == -30);
    CHECK(negative.dc.GetMinY() == -30);
}

TEST_CASE("flood fill: a surface of one colour, or everything up to a border")
{
    Canvas surface(40, 40), border(40, 40);
    for (Canvas* c : {&surface, &border}) {
        // The rectangle is drawn before the red brush is set, so its inside is still white when
        // the fill starts. Swapping the two calls would make the inside red without any flood
        // fill.
        c->dc.DrawRectangle(10, 10, 20, 20);
        c->dc.SetBrush(StockRedBrush);
    }
    qzColour white(255, 255, 255), black(0, 0, 0);
    // The colour means something different in the two modes: here it is the colour to be replaced,
    // in the border call the colour that stops the fill. The closed black outline makes both end
    // at the same place.
    surface.dc.FloodFill(20, 20, &white, qzFLOOD_SURFACE);
    border.dc.FloodFill(20, 20, &black, qzFLOOD_BORDER);
    for (Canvas* c : {&surface, &border}) {
        morvatest::Pixels p = c->Read();
        CHECK(p.At(20, 20) == kRed);
        CHECK(p.At(11, 11) == kRed);
        CHECK(p.At(10, 10) == kBlack);
        CHECK(p.At(5, 5) == kWhite);
        // The outline takes columns and rows 10 and 29, leaving 11 to 28, which is 18 each way.
        CHECK(p.CountOf(kRed) == 18u * 18u);
    }
}

TEST_CASE("points take the pen colour; GetPixel compares with it")
{
    Canvas c(10, 10);
    c.dc.SetPen(StockRedPen);
    c.dc.DrawPoint(3, 4);
    qzColour read;
    // The result is true because the pixel matches the current red pen; the colour itself comes
    // back through the pointer.
    CHECK(c.dc.GetPixel(3, 4, &read));
    CHECK(read.Red() == 255);
    CHECK(read.Green() == 0);
    // The neighbour is still white and differs from the red pen. The colour pointer may be null
    // when the comparison is all that is wanted.
    CHECK_FALSE(c.dc.GetPixel(4, 4, nullptr));
    // Without a pen the comparison colour is white.
    c.dc.SetPen(nullptr);
    CHECK(c.dc.GetPixel(4, 4, nullptr));
    c.dc.DrawPoint(5, 5);  // no pen: white
    CHECK(c.Read().At(5, 5) == kWhite);
}

TEST_CASE("polygons fill by the rule: odd-even leaves the overlap of a star empty")
{
    // A pentagram; its centre is inside twice.
    qzPoint star[5] = {qzPoint(30, 2), qzPoint(48, 56), qzPoint(2, 22), qzPoint(58, 22), qzPoint(12, 56)};
    Canvas oddEven(60, 60), winding(60, 60);
    for (Canvas* c : {&oddEven, &winding}) {
        c->dc.SetBrush(StockRedBrush);
        // A transparent pen leaves the filling to decide the pixels, with no black edges in the
        // picture.
        c->dc.SetPen(StockTransparentPen);
    }
    // Going right from (30, 32), a ray crosses two edges, near x = 40 and x = 44, both running
    // downwards. Two is even, so this rule counts the centre as outside; the winding number is 2,
    // not zero, so the other rule fills it.
    oddEven.dc.DrawPolygon(5, star, 0, 0, qzODDEVEN_RULE);
    winding.dc.DrawPolygon(5, star, 0, 0, qzWINDING_RULE);
    CHECK(oddEven.Read().At(30, 32) == kWhite);
    CHECK(winding.Read().At(30, 32) == kRed);
    // A count of 0 draws nothing and widens nothing.
    Canvas empty(10, 10);
    empty.dc.DrawPolygon(0, star);
    empty.dc.DrawLines(0, star);
    CHECK(empty.Read().CountOf(kWhite) == 100u);
    CHECK(empty.dc.GetMaxX() == 0);
}

TEST_CASE("text is drawn inside its measured extent, in the text colours")
{
    Canvas c(200, 60);
    // Descent and leading may rightly be 0, so they start at -1 to show that the call has written
    // them.
    float width = 0, height = 0, descent = -1, leading = -1;
    c.dc.SetFont(StockSwiss12Font);
    c.dc.GetTextExtent("Morva", &width, &height, &descent, &leading);
    CHECK(width > 0);
    CHECK(height > 0);
    CHECK(descent >= 0);
    CHECK(leading >= 0);
    // In this mode the cell behind the letters is not painted, so the box found below is that of
    // the strokes.
    c.dc.SetBackgroundMode(qzTRANSPARENT);
    c.dc.DrawText("Morva", 10, 10);
    morvatest::Pixels p = c.Read();
    dctest::Box box = dctest::BoxOfNot(p, kWhite);
    REQUIRE(box.x1 >= 0);
    CHECK(box.x1 >= 10);
    CHECK(box.y1 >= 10);
    // Strictly less, because the cell's last column is 10 + width - 1; the context's own bounding
    // box, checked below, goes to 10 + width.
    CHECK(box.x2 < 10 + width);
    CHECK(box.y2 < 10 + height);
    CHECK(c.dc.GetMaxX() == 10 + width);
    CHECK(c.dc.GetMaxY() == 10 + height);

    // An opaque background paints the whole cell in the text background colour.
    Canvas o(200, 60);
    o.dc.SetFont(StockSwiss12Font);
    qzColour red(255, 0, 0);
    // No background mode is set on this canvas, so the test relies on a new one starting out
    // opaque.
    o.dc.SetTextBackground(&red);
    o.dc.DrawText("Morva", 10, 10);
    morvatest::Pixels po = o.Read();
    CHECK(po.CountOf(kRed) > 0);
    CHECK(po.At(10, 10) == kRed);
    CHECK(po.At((int)(10 + width - 1), (int)(10 + height - 1)) == kRed);
    CHECK(po.At((int)(10 + width), 10) == kWhite);

    // The longer the text, the wider; a bigger font is taller.
    float w2 = 0, h2 = 0;
    c.dc.GetTextExtent("Morva Morva", &w2, &h2);
    CHECK(w2 > width);
    float w3 = 0, h3 = 0;
    // The font passed here serves this one measurement. The character height checked afterwards
    // still equals that of the 12 point font, so the selected font has not been replaced.
    c.dc.GetTextExtent("Morva", &w3, &h3, nullptr, nullptr, StockSwiss10Font);
    CHECK(h3 < height);
    CHECK(c.dc.GetCharHeight() == height);
    CHECK(c.dc.GetCharWidth() > 0);
}

TEST_CASE("the XOR function draws a visible outline that a second drawing erases")
{
    Canvas c(40, 40);
    c.dc.SetLogicalFunction(qzXOR);
    CHECK(c.dc.GetLogicalFunction() == qzXOR);
    c.dc.DrawRectangle(5, 5, 20, 20);
    morvatest::Pixels once = c.Read();
    CHECK(once.At(5, 5) == kBlack);
    // Four sides of 20 share their corners, giving 4 * 19 = 76 pixels. A corner drawn twice would
    // turn white again and lower the count.
    CHECK(once.CountOf(kBlack) == 4u * 19u);
    c.dc.DrawRectangle(5, 5, 20, 20);
    CHECK(c.Read().CountOf(kWhite) == 40u * 40u);
}

TEST_CASE("logical functions as raster operations: a table over pen and destination")
{
    // Expected result for (pen, destination) = (black, black), (black, white), (white, black),
    // (white, white), as 0 black and 1 white.
    struct Row {
        int function;
        // The index is 2 * pen + destination, with black as 0 and white as 1.
        int r[4];
    };
    // Go by the rows, not the names: qzCLEAR gives white and qzSET black whatever was there, and
    // qzXOR gives white where pen and destination are equal.
    const Row rows[] = {
        {qzCLEAR, {1, 1, 1, 1}},       {qzXOR, {1, 0, 0, 1}},        {qzINVERT, {1, 0, 1, 0}},
        {qzOR_REVERSE, {1, 0, 1, 1}},  {qzAND_REVERSE, {0, 0, 1, 0}}, {qzCOPY, {0, 0, 1, 1}},
        {qzAND, {0, 0, 0, 1}},         {qzAND_INVERT, {0, 1, 0, 0}}, {qzNO_OP, {0, 0, 1, 1}},
        {qzNOR, {0, 0, 1, 1}},         {qzEQUIV, {0, 0, 1, 1}},      {qzSRC_INVERT, {1, 1, 0, 0}},
        {qzOR_INVERT, {1, 1, 0, 1}},   {qzNAND, {0, 0, 1, 1}},       {qzOR, {0, 1, 1, 1}},
        {qzSET, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.function);
        int i = 0;
        // The nesting must follow the column order of the table: pen outside, destination inside,
        // black before white. Otherwise i would pick the wrong expectation.
        for (qzPen* pen : {StockBlackPen, StockWhitePen})
            for (qzBrush* background : {StockBlackBrush, StockWhiteBrush}) {
                Canvas c(4, 4);
                c.dc.SetBackground(background);
                // The destination is painted before the logical function is set, so the function
                // under test acts on the line alone.
                c.dc.Clear();
                c.dc.SetPen(pen);
                c.dc.SetLogicalFunction(row.function);
                c.dc.DrawLine(0, 2, 4, 2);
                morvatest::Pixels p = c.Read();
                CHECK(p.At(2, 2) == (row.r[i] ? kWhite : kBlack));
                ++i;
            }
    }
    // -1 is stored and leaves the native function alone.
    Canvas c(4, 4);
    // Inverting is set first so that the native function is not the default one; a reset to plain
    // copying by the -1 would then be noticed.
    c.dc.SetLogicalFunction(qzINVERT);
    c.dc.SetLogicalFunction(-1);
    CHECK(c.dc.GetLogicalFunction() == -1);
    CHECK(GetROP2(c.dc.nativeDC) == R2_NOT);
}

TEST_CASE("block transfer: each logical function as a table over source and destination")
{
    // Expected for (source, destination) = (black, black), (black, white), (white, black),
    // (white, white); the destination's brush (the pattern of MERGECOPY) is white.
    struct Row {
        int function;
        int r[4];
    };
    // The pen table cannot be reused here, since the same constant may give another result: qzXOR
    // is white for unequal colours here but for equal ones with a pen.
    const Row rows[] = {
        {qzCLEAR, {1, 1, 1, 1}},      {qzXOR, {0, 1, 1, 0}},  {qzINVERT, {1, 0, 1, 0}},
        {qzOR_REVERSE, {1, 1, 0, 1}}, {qzAND_REVERSE, {0, 0, 1, 0}}, {qzCOPY, {0, 0, 1, 1}},
        {qzAND, {0, 0, 1, 1}},        {qzSRC_INVERT, {1, 1, 0, 0}}, {qzOR, {1, 1, 0, 1}},
        {qzSET, {0, 0, 0, 0}},        {16, {0, 1, 1, 1}},    {17, {0, 0, 0, 1}},
        {qzNO_OP, {0, 0, 1, 1}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.function);
        int i = 0;
        for (qzBrush* source : {StockBlackBrush, StockWhiteBrush})
            for (qzBrush* destination : {StockBlackBrush, StockWhiteBrush}) {
                Canvas s(4, 4), d(4, 4);
                s.dc.SetBackground(source);
                s.dc.Clear();
                d.dc.SetBackground(destination);
                d.dc.Clear();
                // MERGECOPY ANDs the source with the brush, so a white brush lets the source
                // through unchanged; a black one would turn the result black.
                d.dc.SetBrush(StockWhiteBrush);
                CHECK(d.dc.Blit(0, 0, 2, 2, &s.dc, 0, 0, row.function));
                morvatest::Pixels p = d.Read();
                CHECK(p.At(1, 1) == (row.r[i] ? kWhite : kBlack));
                // The inner loop runs over the destination, so an odd i means a white one. The
                // block covers 0 and 1 each way, and (3, 3) must keep that colour.
                CHECK(p.At(3, 3) == (i % 2 ? kWhite : kBlack));  // outside the block
                ++i;
            }
    }
}

TEST_CASE("a block transfer copies from the source position to the destination position")
{
    Canvas s(20, 20), d(20, 20);
    s.dc.SetPen(StockRedPen);
    s.dc.DrawPoint(3, 4);
    // The fractions are dropped, giving (10, 11). The red point lies 1 right of and 1 below the
    // source position (2, 3), so it lands on (11, 12); rounding 10.9 up would move it to x = 12.
    CHECK(d.dc.Blit(10.9f, 11.2f, 5, 5, &s.dc, 2, 3));
    morvatest::Pixels p = d.Read();
    CHECK(p.At(11, 12) == kRed);
    CHECK(p.CountOf(kRed) == 1u);
    CHECK(d.dc.GetMaxX() == 0);  // no bounding box
}

TEST_CASE("icons are drawn with their top left corner at the point")
{
    Canvas c(64, 64);
    qzIcon icon(gfxtest::Fixture("icon_32_pal.ico").c_str(), qzBITMAP_TYPE_ICO);
    REQUIRE(icon.Ok());
    c.dc.DrawIcon(&icon, 8, 6);
    morvatest::Pixels p = c.Read();
    dctest::Box box = dctest::BoxOfNot(p, kWhite);
    REQUIRE(box.x1 >= 0);
    CHECK(box.x1 >= 8);
    CHECK(box.y1 >= 6);
    // The box takes in the given point, not the icon's size.
    CHECK(c.dc.GetMaxX() == 8);
    CHECK(c.dc.GetMaxY() == 6);
}

TEST_CASE("cross hairs span 2000 units each way")
{
    Canvas c(30, 30);
    c.dc.CrossHair(10, 20);
    morvatest::Pixels p = c.Read();
    CHECK(p.At(0, 20) == kBlack);
    CHECK(p.At(29, 20) == kBlack);
    CHECK(p.At(10, 0) == kBlack);
    CHECK(p.At(10, 29) == kBlack);
    CHECK(p.At(11, 21) == kWhite);
    // 10 - 2000 = -1990 and 20 + 2000 = 2020: the box keeps the full length, far outside the
    // bitmap.
    CHECK(c.dc.GetMinX() == -1990);
    CHECK(c.dc.GetMaxY() == 2020);
}

TEST_CASE("the elliptic arc draws nothing on a window-system context")
{
    Canvas c(20, 20);
    // The ellipse would fit the bitmap exactly, so anything drawn would show up in the count of 20
    // * 20 white pixels.
    c.dc.DrawEllipticArc(0, 0, 20, 20, 0, 90);
    CHECK(c.Read().CountOf(kWhite) == 400u);
    CHECK(c.dc.GetMaxX() == 0);
}
