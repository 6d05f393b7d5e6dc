// Rectangles, rounded rectangles, text shapes, ellipses and circles: their sizes, outlines,
// attachment points, drawing (checked by pixels) and their own keys in files.
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/EllipseObject.h"
#include "shapes/RectangleObject.h"

using namespace shapetest;

TEST_CASE("the factories and sizes of the four classes")
{
    // ShapeRun comes first in the tests that need the shape library running, and as a local
    // declared before the shapes it is destroyed after them.
    ShapeRun run;
    struct Case {
        qzClassRecord* shapeClass;
        const char* base;
        float width, height;        // as the factory makes it
        float smallW, smallH;       // after SetSize(0.5, 0)
    };
    // SetSize(0.5, 0) separates the two families: rectangles and text shapes raise each side to at
    // least 1, while ellipses and circles store what they are given, even a height of 0. The
    // circle's factory makes it 100 x 100 where the others are 100 x 50.
    const Case cases[] = {
        {QZ_CLASSINFO(RectangleObject), "CanvasObject", 100, 50, 1, 1},
        {QZ_CLASSINFO(TextObject), "RectangleObject", 100, 50, 1, 1},
        {QZ_CLASSINFO(EllipseObject), "CanvasObject", 100, 50, 0.5f, 0},
        {QZ_CLASSINFO(CircleObject), "EllipseObject", 100, 100, 0.5f, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.shapeClass->GetClassName()));
        CHECK(std::string(c.shapeClass->GetBaseClassInfo1()->GetClassName()) == c.base);
        // Each shape is made through its class record, as code that knows only the class would
        // make it, so the size checked next is the factory's own. The test owns the result and
        // deletes it at the end of the pass.
        CanvasObject* shape = (CanvasObject*)c.shapeClass->CreateObject();
        float w, h;
        shape->GetOwnSize(&w, &h);
        CHECK((w == c.width && h == c.height));
        // The default region takes the size.
        ((ObjectRegion*)shape->GetRegions().First()->Data())->GetSize(&w, &h);
        CHECK((w == c.width && h == c.height));
        shape->SetSize(0.5f, 0);
        shape->GetOwnSize(&w, &h);
        CHECK((w == c.smallW && h == c.smallH));
        delete shape;
    }
}

TEST_CASE("perimeter points")
{
    ShapeRun run;
    // Centred at (100, 100), this box covers x 50 to 150 and y 75 to 125. Each call gives a line's
    // two ends and gets back the point where it meets the outline.
    RectangleObject box(100, 50);
    box.SetX(100);
    box.SetY(100);
    float x, y;
    // From inside the box: the centre.
    CHECK(box.GetPerimeterPoint(100, 100, 110, 105, &x, &y));
    CHECK((x == 100.0f && y == 100.0f));
    box.GetPerimeterPoint(100, 100, 100, 300, &x, &y);
    CHECK((x == 100.0f && y == doctest::Approx(125)));
    // The diagonal reaches the bottom side, 25 below the centre, before the right side, 50 away.
    // It has moved 25 in x by then, hence (125, 125).
    box.GetPerimeterPoint(100, 100, 300, 300, &x, &y);
    CHECK((x == doctest::Approx(125) && y == doctest::Approx(125)));

    // Same box as before, so the half axes are 50 and 25: a level line to the left ends at 100 -
    // 50 = 50, a vertical one upwards at 100 - 25 = 75.
    EllipseObject ellipse(100, 50);
    ellipse.SetX(100);
    ellipse.SetY(100);
    ellipse.GetPerimeterPoint(100, 100, 0, 100, &x, &y);
    CHECK((x == doctest::Approx(50) && y == doctest::Approx(100)));
    ellipse.GetPerimeterPoint(100, 100, 100, 0, &x, &y);
    CHECK((x == doctest::Approx(100) && y == doctest::Approx(75)));
    // Almost vertical: x changes by 0.01 while y changes by 400, a slope of about 40000. The
    // result must still settle at the lower tip, 100 + 25, and not drift through rounding.
    ellipse.GetPerimeterPoint(100, 100, 100.01f, 500, &x, &y);
    CHECK(y == doctest::Approx(125));

    // A circle given two sizes draws as an ellipse but meets lines at the radius of its width.
    CircleObject circle(40);
    circle.SetX(100);
    circle.SetY(100);
    circle.SetSize(40, 20);
    // The width of 40 gives a radius of 20, so the line stops at y 120, although the drawn outline
    // ends near 110.
    circle.GetPerimeterPoint(100, 100, 100, 300, &x, &y);
    CHECK((x == doctest::Approx(100) && y == doctest::Approx(120)));
    // A line of no length has no direction to follow, so the answer is the centre.
    circle.GetPerimeterPoint(100, 100, 100, 100, &x, &y);
    CHECK((x == 100.0f && y == 100.0f));
    Paper paper(200, 200);
    circle.SetDC(&paper.dc);
    circle.Show(TRUE);
    circle.Draw();
    // The drawing does use both sizes: 40 x 20 around (100, 100) fills x 80 to 119 and y 90 to
    // 109.
    CheckExtent(ExtentOfNot(paper.Read(), kWhite), 80, 90, 119, 109);
}

TEST_CASE("side attachment points of ellipses")
{
    ShapeRun run;
    EllipseObject ellipse(100, 50);
    ellipse.SetX(200);
    ellipse.SetY(100);
    float x, y;
    ellipse.GetAttachmentPosition(1, &x, &y, 0, 1, nullptr);
    CHECK((x == 200.0f && y == 100.0f));  // attachment mode off: the centre
    ellipse.SetAttachmentMode(TRUE);
    struct Case {
        int attachment, nth, count;
        float x, y;
    };
    // Sides run 0 top, 1 right, 2 bottom, 3 left. Line nth of count sits at (nth + 1) / (count +
    // 1) along the side, then moves onto the curve. For {0, 0, 3}, x = 150 + 100 / 4 = 175, half
    // the half width from the centre, so y = 100 - 25 * sqrt(1 - 0.25) = 78.349. For {3, 2, 3}, y
    // = 75 + 50 * 3 / 4 = 112.5 and x = 200 - 50 * sqrt(0.75) = 156.699.
    const Case cases[] = {
        {0, 0, 1, 200, 75},   {1, 0, 1, 250, 100},        {2, 0, 1, 200, 125},
        {3, 0, 1, 150, 100},  {0, 0, 3, 175, 78.349f},   {3, 2, 3, 156.699f, 112.5f},
    };
    for (const Case& c : cases) {
        CAPTURE(c.attachment);
        CAPTURE(c.nth);
        CHECK(ellipse.GetAttachmentPosition(c.attachment, &x, &y, c.nth, c.count, nullptr));
        CHECK(x == doctest::Approx(c.x));
        CHECK(y == doctest::Approx(c.y));
    }
    // With spacing off, the first of three lines goes to the middle of the top, (200, 75), instead
    // of x 175.
    ellipse.SetSpaceAttachments(FALSE);
    ellipse.GetAttachmentPosition(0, &x, &y, 0, 3, nullptr);
    CHECK((x == doctest::Approx(200) && y == doctest::Approx(75)));
    // An attachment number that is not one of the sides is reported by a false return.
    CHECK(!ellipse.GetAttachmentPosition(8, &x, &y, 0, 1, nullptr));
}

TEST_CASE("an ellipse without area keeps its lines on its box's sides")
{
    // Flat and thin ellipses are their box's middle line: a line at either end meets its tip,
    // not the centre.
    ShapeRun run;
    struct Case {
        float width, height;
        int attachment, nth, count;
        float x, y;
    };
    // A half axis of 0 cannot be used as a divisor in the ellipse equation, so these rows need
    // finite points from the box alone. Spacing still counts: {0, 50, 1, 0, 3} gives y = 75 + 50 /
    // 4 = 87.5. The last row has no size at all and falls on the centre.
    const Case cases[] = {
        {100, 0, 0, 0, 1, 200, 100}, {100, 0, 2, 1, 3, 200, 100}, {100, 0, 1, 0, 1, 250, 100},
        {100, 0, 3, 0, 1, 150, 100}, {0, 50, 0, 0, 1, 200, 75},   {0, 50, 1, 0, 3, 200, 87.5f},
        {0, 50, 2, 0, 1, 200, 125},  {0, 50, 3, 0, 1, 200, 100},  {0, 0, 1, 0, 1, 200, 100},
    };
    for (const Case& c : cases) {
        CAPTURE(c.width);
        CAPTURE(c.height);
        CAPTURE(c.attachment);
        EllipseObject ellipse(c.width, c.height);
        ellipse.SetX(200);
        ellipse.SetY(100);
        ellipse.SetAttachmentMode(TRUE);
        float x, y;
        CHECK(ellipse.GetAttachmentPosition(c.attachment, &x, &y, c.nth, c.count, nullptr));
        CHECK(x == doctest::Approx(c.x));
        CHECK(y == doctest::Approx(c.y));
    }
}

TEST_CASE("drawing: body, shadow, outline and rounded corners by pixels")
{
    ShapeRun run;
    Paper paper(200, 120);
    // Clears the paper before each drawing, so the pixels returned belong to one shape only. A 40
    // x 20 shape centred at (50, 40) covers x 30 to 69 and y 30 to 49.
    auto draw = [&](CanvasObject& shape) {
        paper.dc.Clear();
        shape.SetDC(&paper.dc);
        shape.Show(TRUE);
        shape.SetX(50);
        shape.SetY(40);
        shape.Draw();
        return paper.Read();
    };
    RectangleObject box(40, 20);
    morvatest::Pixels pixels = draw(box);
    CheckExtent(ExtentOfNot(pixels, kWhite), 30, 30, 69, 49);
    CHECK(pixels.At(30, 30) == kBlack);  // a square corner
    CHECK(pixels.At(50, 40) == kWhite);  // the white brush

    box.SetShadowMode(1);
    box.SetShadowOffsets(6, 4);
    pixels = draw(box);
    // The body's last pixels, 69 and 49, move by the offsets 6 and 4 to 75 and 53; without an
    // outline the shadow ends one short, at 74 and 52.
    CheckExtent(ExtentOfNot(pixels, kWhite), 30, 30, 74, 52);  // no pen: one pixel less
    CHECK(pixels.At(73, 52) == kBlack);  // the shadow
    CHECK(pixels.At(50, 40) == kWhite);  // covered by the body

    // A pen of width 0 draws no outline.
    box.SetShadowMode(0);
    box.SetPen(GlobalPenList->FindOrCreatePen("BLACK", 0, qzSOLID));
    box.SetBrush(RedBrush);
    pixels = draw(box);
    // With an outline this corner would be black, as it was above; red shows that the fill reaches
    // it.
    CHECK(pixels.At(30, 30) == 0xFF0000);
    // The box is drawn again below and the checks there expect a black outline on white.
    box.SetPen(BlackPen);
    box.SetBrush(WhiteBrush);

    box.SetCornerRadius(-0.4f);
    pixels = draw(box);
    CHECK(pixels.At(30, 30) == kWhite);  // rounded off
    // Halfway down the left side, where the outline is still straight and touches the box's edge.
    CHECK(pixels.At(30, 40) == kBlack);

    // A text shape shows neither outline, fill nor shadow.
    TextObject text(40, 20);
    text.SetBrush(RedBrush);
    text.SetShadowMode(1);
    pixels = draw(text);
    // An extent of -1 means that no pixel differs from white.
    CheckExtent(ExtentOfNot(pixels, kWhite), -1, -1, -1, -1);

    EllipseObject ellipse(40, 20);
    ellipse.SetBrush(RedBrush);
    pixels = draw(ellipse);
    CheckExtent(ExtentOfNot(pixels, kWhite), 30, 30, 69, 49);
    // The extent equals the rectangle's, so this corner pixel is what tells an ellipse from a box.
    CHECK(pixels.At(30, 30) == kWhite);
    CHECK(pixels.At(50, 40) == 0xFF0000);
}

TEST_CASE("the keys of rectangles and ellipses")
{
    ShapeRun run;
    RectangleObject box(60, 30);
    box.SetId(1);
    // A square corner is the default and is not written; ValueText gives an empty string for a key
    // that is absent.
    CHECK(ValueText(ClauseText(box), "corner") == "");
    box.SetCornerRadius(-0.4f);
    const std::string text = ClauseText(box);
    CHECK(ValueText(text, "corner") == "-0.4");
    RectangleObject read(10, 10);
    ReadClause(read, text);
    CHECK(read.GetCornerRadius() == -0.4f);

    // One region takes the shape's size; a missing key keeps the current value.
    RectangleObject sized(10, 10);
    // The region's own 5 x 5 gives way to the shape's size: width 80 from the clause, height 10
    // left from the constructor.
    ReadClause(sized, "node_image(id = 2, width = 80, region1 = [\"0\", \"\", 0, 0, 5, 5]).");
    float w, h;
    sized.GetOwnSize(&w, &h);
    CHECK((w == 80.0f && h == 10.0f));
    ((ObjectRegion*)sized.GetRegions().First()->Data())->GetSize(&w, &h);
    CHECK((w == 80.0f && h == 10.0f));

    EllipseObject ellipse(30, 20);
    ellipse.SetId(3);
    // The whole list is compared in order, so an extra key or a changed order fails here. Ellipses
    // add no key of their own.
    CHECK(Keys(ClauseText(ellipse)) == "id region1 text1 x y width height");
    CircleObject circle(30);
    // Reading does not force a circle's width and height to be equal.
    ReadClause(circle, "node_image(id = 4, x = 5, width = 12, height = 8).");
    circle.GetOwnSize(&w, &h);
    CHECK((w == 12.0f && h == 8.0f));
    CHECK(circle.GetX() == 5.0f);
}
