// The line's own operations: its points (straightening, inserting, deleting), the hit test, the
// end nearest a point, drawing, and its clause and copy.
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/RectangleObject.h"

using namespace shapetest;

// Exercises a LineObject, mostly on its own. Each test opens a ShapeRun, gives the line points
// through SetPoints or MakeLineControlPoints, and compares them as the text PointsOf returns. The
// drawing test paints on a Paper and reads its pixels back, and the clause tests go through
// ClauseText and ReadClause. A line that was joined to shapes on the stack is unlinked before the
// test ends.
TEST_CASE("a new line: three label regions, clicks only, no points")
{
    ShapeRun run;
    LineObject line;
    REQUIRE(line.GetNumberOfTextRegions() == 3);
    CHECK(std::string(line.GetRegionName(0)) == "Middle");
    CHECK(std::string(line.GetRegionName(2)) == "End");
    CHECK(line.GetSensitivityFilter() == (OP_CLICK_LEFT | OP_CLICK_RIGHT));
    CHECK(!line.Draggable());
    CHECK(line.GetLineControlPoints() == nullptr);
    CHECK(std::string(line.GetFunctor()) == "arc_image");
    float w = 1, h = 1;
    line.GetOwnSize(&w, &h);
    CHECK((w == 0.0f && h == 0.0f));
    int attachment;
    float distance;
    // A line without a point list has to answer a miss; the two outputs are uninitialised here and
    // are not read.
    CHECK(!line.HitTest(0, 0, &attachment, &distance));

    line.MakeLineControlPoints(3);
    CHECK(PointsOf(line) == "(-999,-999) (-999,-999) (-999,-999)");
    line.SetEnds(10, 20, 30, 60);
    // The line's own position is the midpoint of its ends: (10 + 30) / 2 = 20 and (20 + 60) / 2 =
    // 40.
    CHECK((line.GetX() == 20.0f && line.GetY() == 40.0f));
    // The interior point still holds -999 from its creation; this call moves it to the middle of
    // the ends.
    line.InitialiseLineControlPoints();
    CHECK(PointsOf(line) == "(10,20) (20,40) (30,60)");
    // No shape is joined at either end, so null is passed; with three points the neighbour of
    // either end is the same middle point.
    CHECK(line.GetNextControlPoint(nullptr)->x == 20.0f);
}

TEST_CASE("straightening squares the interior segments and leaves the ends")
{
    ShapeRun run;
    struct Case {
        std::initializer_list<std::pair<float, float>> before;
        const char* after;
    };
    // A segment counts as horizontal or vertical by its longer extent. In the first case
    // (0,0)-(10,2) is horizontal, so the middle point takes y = 0, and (10,2)-(20,30) is vertical,
    // so it takes x = 20. In the third case the last segment is horizontal as well, which gives
    // the third point y = 52 from the fixed end.
    const Case cases[] = {
        {{{0, 0}, {10, 2}, {20, 30}}, "(0,0) (20,0) (20,30)"},
        {{{0, 0}, {0, 10}, {20, 30}}, "(0,0) (0,30) (20,30)"},  // a vertical step stays put
        {{{0, 0}, {40, 5}, {45, 50}, {100, 52}}, "(0,0) (40,0) (40,52) (100,52)"},
        {{{0, 0}, {50, 50}}, "(0,0) (50,50)"},  // two points: nothing to straighten
    };
    for (const Case& c : cases) {
        LineObject line;
        SetPoints(line, c.before);
        line.Straighten();
        CHECK(PointsOf(line) == c.after);
    }
}

TEST_CASE("inserting and deleting interior points")
{
    ShapeRun run;
    LineObject line;
    SetPoints(line, {{0, 0}, {20, 10}});
    // Two points are the minimum, so there is no interior point to delete.
    CHECK(!line.DeleteLineControlPoint());
    CHECK(PointsOf(line) == "(0,0) (20,10)");
    qzNode* node = line.InsertLineControlPoint();
    REQUIRE(node);
    CHECK(((qzPoint*)node->Data())->x == 10.0f);
    // A new point halves the last segment: first (10,5) between the ends, then (15,7.5) between
    // (10,5) and (20,10). Deleting takes the point before the last, so it undoes the latest
    // insertion.
    line.InsertLineControlPoint();
    CHECK(PointsOf(line) == "(0,0) (10,5) (15,7.5) (20,10)");
    CHECK(line.DeleteLineControlPoint());
    CHECK(PointsOf(line) == "(0,0) (10,5) (20,10)");

    LineObject empty;
    CHECK(empty.InsertLineControlPoint() == nullptr);
    CHECK(!empty.DeleteLineControlPoint());
}

TEST_CASE("the hit test: strictly inside a segment's widened box, or on a label with text")
{
    ShapeRun run;
    LineObject line;
    SetPoints(line, {{10, 10}, {50, 10}, {50, 80}});
    struct Case {
        float x, y;
        bool hit;
        float distance;
    };
    // Each segment's box is widened by 4 and its edge is outside: the first spans x 6 to 54 and y
    // 6 to 14, so y = 13 hits and y = 14 misses. The distance is to the middle of the segment hit:
    // (53.9, 40) lies 3.9 and 5 away from (50, 45), about 6.34.
    const Case cases[] = {
        {30, 13, true, 3},    {30, 14, false, 0}, {54, 10, false, 0}, {53.9f, 40, true, 6.34f},
        {6.1f, 6.1f, true, 24.1f}, {30, 60, false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        // Starts at 9 so that the later check for 0 proves the hit test wrote it.
        int attachment = 9;
        float distance = 0;
        CHECK(bool(line.HitTest(c.x, c.y, &attachment, &distance)) == c.hit);
        if (c.hit) {
            CHECK(attachment == 0);
            CHECK(distance == doctest::Approx(c.distance).epsilon(0.01));
        }
    }
    // The middle label sits at the middle of the middle segment (here the first), plus its offset.
    ObjectRegion* middle = (ObjectRegion*)line.GetRegions().First()->Data();
    // Centred 50 below (30, 10), the label covers y 50 to 70, clear of both segments, so a hit at
    // (30, 60) can come from the label alone. Its lower edge at y = 70 is already a miss.
    middle->SetSize(40, 20);
    middle->SetPosition(0, 50);
    int attachment;
    float distance;
    CHECK(!line.HitTest(30, 60, &attachment, &distance));  // no text yet
    middle->GetFormattedText().Append(new ObjectTextLine(0, 0, "label"));
    CHECK(line.HitTest(30, 60, &attachment, &distance));
    CHECK(distance == doctest::Approx(50));  // from the first segment's box
    CHECK(!line.HitTest(30, 70, &attachment, &distance));

    float x = -1, y = -1;
    line.GetLabelPosition(0, &x, &y);
    CHECK((x == 30.0f && y == 10.0f));
    // Region 2 sits at the last point, and a region number out of range, such as 7, falls back to
    // the same place.
    line.GetLabelPosition(2, &x, &y);
    CHECK((x == 50.0f && y == 80.0f));
    line.GetLabelPosition(7, &x, &y);
    CHECK((x == 50.0f && y == 80.0f));
    // With four segments the middle one is the second, (10,0)-(10,10), whose midpoint is (10, 5).
    SetPoints(line, {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}});
    line.GetLabelPosition(0, &x, &y);
    CHECK((x == 10.0f && y == 5.0f));
}

TEST_CASE("the end or middle nearest a point")
{
    ShapeRun run;
    LineObject line;
    line.MakeLineControlPoints(2);
    line.SetEnds(0, 0, 100, 0);
    // The answer 2 means the middle, 0 the first end and 1 the last; here (50, 5) is 5 from the
    // middle and about 50 from either end.
    CHECK(line.FindLinePosition(50, 5) == 2);
    CHECK(line.FindLinePosition(10, 0) == 0);
    CHECK(line.FindLinePosition(90, 0) == 1);
    line.SetEnds(5, 5, 5, 5);
    CHECK(line.FindLinePosition(9, 9) == 1);  // a tie goes to the last point
}

TEST_CASE("drawing: the pen along the points, erasing in white, the dashed outline")
{
    ShapeRun run;
    Paper paper(120, 80);
    LineObject line;
    line.SetDC(&paper.dc);
    line.Show(TRUE);
    SetPoints(line, {{10, 10}, {100, 10}, {100, 60}});
    line.SetEnds(10, 10, 100, 60);
    line.SetPen(RedPen);
    line.Draw();
    morvatest::Pixels pixels = paper.Read();
    CHECK(pixels.At(50, 10) == 0xFF0000);
    CHECK(pixels.At(100, 40) == 0xFF0000);
    CHECK(pixels.At(50, 40) == kWhite);

    // A wide pen is erased by painting its box.
    line.Erase();
    CheckExtent(ExtentOfNot(paper.Read(), kWhite), -1, -1, -1, -1);

    // Also when the points' box is not centred on the midpoint of the ends, and with the whole
    // width of a thick pen.
    SetPoints(line, {{10, 10}, {100, 10}, {100, 30}, {20, 30}});
    // The midpoint of these ends is (15, 20), while the points reach x = 100. A box 90 wide
    // centred on that midpoint would stop at x = 60 and leave the right-hand segment on the paper.
    line.SetEnds(10, 10, 20, 30);
    for (int width : {3, 9}) {
        CAPTURE(width);
        line.SetPen(GlobalPenList->FindOrCreatePen("RED", width, qzSOLID));
        line.Draw();
        CHECK(paper.Read().At(100, 20) == 0xFF0000);
        line.Erase();
        CheckExtent(ExtentOfNot(paper.Read(), kWhite), -1, -1, -1, -1);
    }
    SetPoints(line, {{10, 10}, {100, 10}, {100, 60}});
    line.SetEnds(10, 10, 100, 60);

    // The outline is the line itself, dashed, whatever the box asked for.
    line.SetPen(BlackPen);
    line.OnDrawOutline(0, 0, 5, 5);
    // The dashed pen is only borrowed for the outline; the line must have its own pen back
    // afterwards.
    CHECK(line.GetPen() == BlackPen);
    pixels = paper.Read();
    Extent e = ExtentOfNot(pixels, kWhite);
    CHECK((e.x1 == 10 && e.y1 == 10 && e.x2 == 100));
    CHECK(e.y2 > 50);  // where the last dash ends
    // Counts white pixels along the top segment; a solid line would leave none.
    int gaps = 0;
    for (int x = 10; x < 100; ++x)
        gaps += pixels.At(x, 10) == kWhite;
    CHECK(gaps > 10);

    // A thin line is erased by drawing it again in white.
    line.OnErase();
    CHECK(line.GetPen() == BlackPen);
    CheckExtent(ExtentOfNot(paper.Read(), kWhite), -1, -1, -1, -1);
}

TEST_CASE("a line's clause: ends, attachments and controls")
{
    ShapeRun run;
    SUBCASE("five control pairs make a five-point line; from and to are left to the file's owner")
    {
        LineObject line;
        // Starting from two points shows that reading replaces the list instead of adding to it.
        line.MakeLineControlPoints(2);
        ReadClause(line, "arc_image(id = 9, from = 1, to = 2, attachment_to = 2, "
                         "controls = [[0, 0], [10, 0], [10.5, 10], [20, 10], [20, 20]]).");
        CHECK(PointsOf(line) == "(0,0) (10,0) (10.5,10) (20,10) (20,20)");
        CHECK(line.GetFrom() == nullptr);
        CHECK(line.GetTo() == nullptr);
        CHECK(line.GetAttachmentTo() == 2);
        CHECK(line.GetAttachmentFrom() == 0);
    }
    SUBCASE("a line writes its shapes' ids and leaves out zero attachments")
    {
        RectangleObject a(10, 10), b(10, 10);
        a.SetId(11);
        b.SetId(12);
        LineObject line;
        line.SetId(13);
        a.AddLine(&line, &b, 0, 3);
        const std::string text = ClauseText(line);
        CHECK(Keys(text) ==
              "id sensitivity region1 text1 region2 text2 region3 text3 from to attachment_to is_spline controls");
        CHECK(ValueText(text, "controls") == "[]");
        CHECK(ValueText(text, "from") == "11");
        LineObject read;
        // The clause has no key for the zero from attachment, so reading must reset this 4 to 0
        // rather than keep it.
        read.SetAttachments(4, 4);
        ReadClause(read, text);
        CHECK(read.GetAttachmentFrom() == 0);
        CHECK(read.GetAttachmentTo() == 3);
        // An empty controls list still creates a point list, with no entries, rather than leaving
        // it null.
        REQUIRE(read.GetLineControlPoints());
        CHECK(read.GetLineControlPoints()->Number() == 0);
        line.Unlink();
    }
}

TEST_CASE("a copied line keeps its points, spline and alignment but joins no shapes")
{
    ShapeRun run;
    RectangleObject a(10, 10), b(10, 10);
    LineObject line;
    SetPoints(line, {{0, 0}, {5, 5}, {10, 0}});
    a.AddLine(&line, &b, 1, 2);
    line.SetSpline(TRUE);
    line.SetAlignmentType(FALSE, 2);
    line.SetAlignmentFlag(TRUE, TRUE);
    line.SetKeepLinesStraight(TRUE);
    line.SetIgnoreArrowOffsets(TRUE);
    line.FormatText("", 1);
    line.SetRegionName("renamed", 1);

    CanvasObject* copy = line.Clone();
    REQUIRE(copy->IsKindOf(QZ_CLASSINFO(LineObject)));
    LineObject* other = (LineObject*)copy;
    CHECK(PointsOf(*other) == "(0,0) (5,5) (10,0)");
    // The points are copied, not shared, so moving a point of one line leaves the other alone.
    CHECK(other->GetLineControlPoints()->First()->Data() != line.GetLineControlPoints()->First()->Data());
    CHECK(other->IsSpline());
    CHECK(other->GetAlignmentType(FALSE) == 2);
    CHECK(other->GetAlignmentFlag(TRUE));
    CHECK(other->GetKeepLinesStraight());
    // Unlike the other settings checked here, this one is not carried over to the copy.
    CHECK(!other->GetIgnoreArrowOffsets());
    CHECK(other->GetFrom() == nullptr);
    CHECK(other->GetTo() == nullptr);
    CHECK(other->GetAttachmentFrom() == 0);
    CHECK(std::string(other->GetRegionName(1)) == "renamed");
    CHECK(other->GetNumberOfTextRegions() == 3);
    // The copy is joined to no shape, so it can be deleted without unlinking; the original must
    // leave the lists of both shapes first.
    delete copy;
    line.Unlink();
}
