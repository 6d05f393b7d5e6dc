// Arrowheads on lines: stacking and proportional offsets, displacement across the line, middle
// arrowheads, the line's list operations, the kinds drawn (by pixels), drawn arrowheads turned
// with the line, and the "arrows" key of the line's clause.
#include <cmath>
#include <limits>

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/ArrowHead.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"

using namespace shapetest;

namespace {

const unsigned kRed = 0xFF0000, kBlue = 0x0000FF;

// A line through the given points that notes where each arrowhead is placed.
class ArrowLine : public LineObject
{
public:
    explicit ArrowLine(std::initializer_list<float> xy)
    {
        MakeLineControlPoints(int(xy.size() / 2));
        qzNode* node = GetLineControlPoints()->First();
        for (auto it = xy.begin(); it != xy.end(); it += 2, node = node->Next()) {
            ((qzPoint*)node->Data())->x = it[0];
            ((qzPoint*)node->Data())->y = it[1];
        }
    }
    struct Placed {
        std::string name;
        float offset;
        bool proportional;
        float tipX, tipY, baseX, baseY;
    };
    std::vector<Placed> placed;
    void DrawArrow(ArrowHead* arrow, float offset, Bool proportional) override
    {
        Placed p{arrow->GetName() ? arrow->GetName() : "", offset, proportional != 0, 0, 0, 0, 0};
        GetArrowEnds(arrow, offset, proportional, &p.baseX, &p.baseY, &p.tipX, &p.tipY);
        placed.push_back(p);
        LineObject::DrawArrow(arrow, offset, proportional);
    }
    void SetErasing(Bool flag) { erasing = flag; }
};

// Red pen, blue brush, drawing on the paper.
void Tools(LineObject& line, Paper& paper)
{
    qzColour red(255, 0, 0), blue(0, 0, 255);
    line.SetPen(GlobalPenList->FindOrCreatePen(&red, 1, qzSOLID));
    line.SetBrush(GlobalBrushList->FindOrCreateBrush(&blue, qzSOLID));
    line.SetDC(&paper.dc);
}

// A picture 10 wide and 4 high centred on the origin: a filled box drawn as a polygon, which
// turns whole (a rectangle operation turns its corner only).
DrawnMetaFile* SmallPicture()
{
    DrawnMetaFile* picture = new DrawnMetaFile;
    qzColour blue(0, 0, 255);
    picture->GetGDIObjects().push_back(GlobalBrushList->FindOrCreateBrush(&blue, qzSOLID));
    picture->AddOp(new OpSetGDI(DRAWOP_SET_BRUSH, picture, 0));
    qzPoint* corners = new qzPoint[4];
    corners[0] = qzPoint(-5, -2);
    corners[1] = qzPoint(5, -2);
    corners[2] = qzPoint(5, 2);
    corners[3] = qzPoint(-5, 2);
    picture->AddOp(new OpPolyDraw(DRAWOP_DRAW_POLYGON, 4, corners));
    picture->SetExtent(10, 4);
    return picture;
}

}  // namespace

TEST_CASE("stacked and proportional end arrowheads")
{
    ShapeRun run;
    ArrowLine line({0, 50, 40, 50, 100, 50});
    line.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "first");
    line.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 8, 0, "second");
    line.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 6, 0.5f, "half");
    line.AddArrow(ARROW_ARROW, ARROW_POSITION_START, 7, 0, "start");
    line.AddArrow(4, ARROW_POSITION_END, 4, 0, "unknown type");
    line.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 3, 0, "last");
    line.DrawArrows();
    REQUIRE(line.placed.size() == 6);
    // Tips 0 and 15 (10 + 5) back from the end; the proportional one halfway along the last
    // segment, outside the stack; the unknown type keeps its place in it (28 back), and the last
    // comes after it (37 back).
    CHECK((line.placed[0].tipX == 100.0f && line.placed[0].baseX == 40.0f));
    CHECK(line.placed[1].tipX == 85.0f);
    CHECK((line.placed[2].proportional && line.placed[2].tipX == 70.0f));
    CHECK((line.placed[3].tipX == 0.0f && line.placed[3].baseX == 40.0f));
    CHECK(line.placed[4].tipX == 72.0f);
    CHECK(line.placed[5].tipX == 63.0f);

    // A line that ignores the offsets stacks the proportional one too.
    line.placed.clear();
    line.SetIgnoreArrowOffsets(TRUE);
    line.DrawArrows();
    CHECK((!line.placed[2].proportional && line.placed[2].tipX == 72.0f));
    CHECK(line.placed[4].tipX == 61.0f);
}

TEST_CASE("middle arrowheads")
{
    ShapeRun run;
    // Two points: at the middle, pointing towards the end.
    ArrowLine two({0, 0, 100, 0});
    two.AddArrow(ARROW_ARROW, ARROW_POSITION_MIDDLE, 10, 0, "m1");
    two.AddArrow(ARROW_ARROW, ARROW_POSITION_MIDDLE, 6, 0, "m2");
    two.DrawArrows();
    REQUIRE(two.placed.size() == 2);
    CHECK((two.placed[0].tipX == 50.0f && two.placed[0].baseX == 0.0f));
    // Stacked behind it; the offset kept is where it was drawn.
    CHECK(two.placed[1].tipX == 35.0f);
    CHECK(((ArrowHead*)two.GetArrows().Nth(1)->Data())->GetXOffset() == 15.0f);
    CHECK(((ArrowHead*)two.GetArrows().First()->Data())->GetXOffset() == 0.0f);

    // Several points: the middle of the last segment.
    ArrowLine several({0, 0, 50, 0, 50, 100});
    several.AddArrow(ARROW_ARROW, ARROW_POSITION_MIDDLE, 10, 0, "m");
    several.DrawArrows();
    CHECK((several.placed[0].tipX == 50.0f && several.placed[0].tipY == 50.0f));
    CHECK(several.placed[0].baseY == 0.0f);
    // Drawn again on a line that does not ignore offsets: still stacked from the middle.
    several.placed.clear();
    several.DrawArrows();
    CHECK(several.placed[0].tipY == 50.0f);
}

TEST_CASE("circles and triangles by pixels, and displacement across the line")
{
    ShapeRun run;
    SUBCASE("hollow and filled circles; a triangle with its point at the tip")
    {
        Paper paper(120, 60);
        ArrowLine line({10, 30, 110, 30});
        Tools(line, paper);
        line.AddArrow(ARROW_HOLLOW_CIRCLE, ARROW_POSITION_END, 10, 0, "hollow");
        line.AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_END, 10, 0, "filled");
        line.AddArrow(ARROW_ARROW, ARROW_POSITION_START, 30, 0, "triangle");
        line.DrawArrows();
        morvatest::Pixels pixels = paper.Read();
        // Hollow: 100..110, ring red, centre white. Filled: 85..95, centre blue.
        CHECK(pixels.At(105, 30) == kWhite);
        CHECK(pixels.At(100, 30) == kRed);
        CHECK(pixels.At(90, 30) == kBlue);
        CHECK(pixels.At(85, 30) == kRed);
        CHECK(pixels.At(97, 30) == kWhite);
        // The triangle: point at (10, 30), base 30 along at x 40, corners 10 either side.
        CHECK(pixels.At(11, 30) != kWhite);
        CHECK(pixels.At(35, 30) == kBlue);
        CHECK(pixels.At(38, 22) == kBlue);
        CHECK(pixels.At(20, 22) == kWhite);
        Extent e = ExtentOfNot(pixels, kWhite);
        CHECK((e.x1 == 10 && e.y1 == 20 && e.y2 == 40));
    }
    SUBCASE("a y offset of 4: up on a horizontal segment, right on a vertical one")
    {
        Paper paper(120, 80);
        ArrowLine across({10, 30, 60, 30});
        Tools(across, paper);
        ArrowHead* arrow = across.AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_END, 10, 0, "a");
        arrow->SetYOffset(4);
        across.DrawArrows();
        morvatest::Pixels pixels = paper.Read();
        Extent e = ExtentOfNot(pixels, kWhite);
        CheckExtent(e, 50, 21, 59, 30);

        Paper down(120, 80);
        ArrowLine vertical({30, 10, 30, 60});
        Tools(vertical, down);
        vertical.AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_END, 10, 0, "b")->SetYOffset(4);
        vertical.DrawArrows();
        CheckExtent(ExtentOfNot(down.Read(), kWhite), 29, 50, 38, 59);

        // A line that ignores offsets ignores the y offset as well.
        Paper plain(120, 80);
        across.SetDC(&plain.dc);
        across.SetIgnoreArrowOffsets(TRUE);
        across.DrawArrows();
        CheckExtent(ExtentOfNot(plain.Read(), kWhite), 50, 25, 59, 34);
    }
}

TEST_CASE("drawn arrowheads: sized, turned with the line, erased by their box")
{
    ShapeRun run;
    ArrowHead arrow(ARROW_METAFILE, ARROW_POSITION_END, 10, 0, "pic", SmallPicture());
    arrow.SetSize(20);
    CHECK(arrow.GetMetaFile()->GetWidth() == 20.0f);
    OpPolyDraw* box = (OpPolyDraw*)arrow.GetMetaFile()->GetOps().Nth(1)->Data();
    CHECK((box->points[0].x == -10.0f && box->points[0].y == -4.0f && box->points[2].x == 10.0f));
    arrow.SetSize(20);  // the same size again: unchanged
    CHECK(box->points[2].x == 10.0f);

    Paper paper(100, 100);
    ArrowLine line({50, 10, 50, 90});
    Tools(line, paper);
    line.GetArrows().Append(new ArrowHead(arrow));
    line.DrawArrows();
    DrawnMetaFile* drawn = ((ArrowHead*)line.GetArrows().First()->Data())->GetMetaFile();
    CHECK(drawn->GetRotation() == doctest::Approx(3.1415927 / 2));
    // Pointing down: centred 10 back from the tip at (50, 90), the 20 x 8 box now 8 x 20.
    CheckExtent(ExtentOfNot(paper.Read(), kWhite), 46, 70, 54, 90);

    // Turned back when the line points up, left and right (the turn cases).
    struct Turn {
        float points[4];
        double angle;
    };
    const Turn turns[] = {{{50, 90, 50, 10}, 3 * 3.1415927 / 2},
                          {{90, 50, 10, 50}, 3.1415927},
                          {{10, 50, 90, 50}, 0},
                          {{10, 90, 90, 10}, 7 * 3.1415927 / 4},
                          {{10, 10, 90, 90}, 3.1415927 / 4}};
    for (const Turn& t : turns) {
        ArrowLine turned({t.points[0], t.points[1], t.points[2], t.points[3]});
        Paper other(100, 100);
        Tools(turned, other);
        turned.GetArrows().Append(new ArrowHead(arrow));
        turned.DrawArrows();
        CHECK(((ArrowHead*)turned.GetArrows().First()->Data())->GetMetaFile()->GetRotation() ==
              doctest::Approx(t.angle));
    }

    // While the line erases, the box of the drawing widened by 2 is painted in the current tools.
    Paper erase(100, 100);
    line.SetDC(&erase.dc);
    line.SetErasing(TRUE);
    erase.dc.SetPen(BlackPen);
    erase.dc.SetBrush(BlackBrush);
    line.DrawArrows();
    CheckExtent(ExtentOfNot(erase.Read(), kWhite), 44, 68, 55, 91);
    line.SetErasing(FALSE);

    // A direction that is not a number draws nothing and ends nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ArrowLine broken({nan, 10, 50, nan});
    Paper none(100, 100);
    Tools(broken, none);
    broken.GetArrows().Append(new ArrowHead(arrow));
    void (*oldHook)(const char*) = qzFatalErrorHook;
    static int fatal = 0;
    qzFatalErrorHook = [](const char*) { ++fatal; };
    broken.DrawArrows();
    qzFatalErrorHook = oldHook;
    CHECK(fatal == 0);
    CHECK(ExtentOfNot(none.Read(), kWhite).x1 == -1);
}

TEST_CASE("the line's arrowhead list: finding, deleting, clearing, minimum width")
{
    ShapeRun run;
    ArrowLine line({0, 0, 10, 0});
    CHECK(line.FindMinimumWidth() == 20.0f);
    float x1, y1, x2, y2;
    line.GetEnds(&x1, &y1, &x2, &y2);
    CHECK((x1 == 0 && x2 == 20.0f && y2 == 0));

    ArrowHead* a = line.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "a");
    line.AddArrow(ARROW_ARROW, ARROW_POSITION_START, 10, 0, "b");
    CHECK(line.FindMinimumWidth() == doctest::Approx(35.0));
    line.GetEnds(&x1, &y1, &x2, &y2);
    CHECK(x2 == doctest::Approx(35.0));

    ArrowHead* c = line.AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_MIDDLE, 4, 0, "c");
    line.AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_END, 4, 0, nullptr);
    CHECK(line.FindArrowHead(-1, "c") == c);
    CHECK(line.FindArrowHead(ARROW_POSITION_END, "c") == nullptr);
    CHECK(line.FindArrowHead(-1, "A") == nullptr);  // case-sensitive
    CHECK(line.FindArrowHead(-1, "") == nullptr);   // no name never matches
    CHECK(line.FindArrowHeadById(a->GetId()) == a);
    CHECK(line.FindArrowHeadById(-5) == nullptr);

    line.ClearArrowsAtPosition(3);
    line.ClearArrowsAtPosition(-2);
    CHECK(line.GetArrows().Number() == 4);
    CHECK(line.DeleteArrowHead(ARROW_POSITION_START, "a") == FALSE);
    CHECK(line.DeleteArrowHeadById(a->GetId()));
    CHECK(line.DeleteArrowHeadByName("c"));
    CHECK(!line.DeleteArrowHeadByName("c"));
    CHECK(line.GetArrows().Number() == 2);
    line.ClearArrowsAtPosition(ARROW_POSITION_END);
    CHECK(line.GetArrows().Number() == 1);
    CHECK(line.DeleteArrowHead(-1, "b"));
    line.AddArrow(ARROW_ARROW, 0, 1, 0, "x");
    line.AddArrow(ARROW_ARROW, 2, 1, 0, "y");
    line.ClearArrowsAtPosition(-1);
    CHECK(line.GetArrows().Number() == 0);
}

TEST_CASE("AddArrowOrdered keeps the order of the reference list")
{
    ShapeRun run;
    qzList reference;
    for (const char* name : {"A", "B", "C", "D"})
        reference.Append(new ArrowHead(ARROW_ARROW, ARROW_POSITION_END, 10, 0, name));
    auto names = [](LineObject& line) {
        std::string out;
        for (qzNode* node = line.GetArrows().First(); node; node = node->Next()) {
            const char* name = ((ArrowHead*)node->Data())->GetName();
            out += name ? name : "-";
        }
        return out;
    };
    ArrowLine line({0, 0, 10, 0});
    line.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "D");
    CHECK(line.AddArrowOrdered(new ArrowHead(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "B"), reference, 1));
    CHECK(names(line) == "BD");
    CHECK(line.AddArrowOrdered(new ArrowHead(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "C"), reference, 1));
    CHECK(names(line) == "BCD");
    CHECK(line.AddArrowOrdered(new ArrowHead(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "A"), reference, 1));
    CHECK(names(line) == "ABCD");
    // A name the reference does not hold goes to the end.
    CHECK(line.AddArrowOrdered(new ArrowHead(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "Z"), reference, 1));
    CHECK(names(line) == "ABCDZ");

    // Without a name or a reference nothing is inserted.
    ArrowHead unnamed(ARROW_ARROW, ARROW_POSITION_END, 10, 0, nullptr);
    CHECK(!line.AddArrowOrdered(&unnamed, reference, 1));
    qzList empty;
    ArrowHead named(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "B");
    CHECK(!line.AddArrowOrdered(&named, empty, 1));
    CHECK(names(line) == "ABCDZ");

    // Arrowheads at another position do not count as placed in the order.
    ArrowLine mixed({0, 0, 10, 0});
    mixed.AddArrow(ARROW_ARROW, ARROW_POSITION_START, 10, 0, "B");
    mixed.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "D");
    CHECK(mixed.AddArrowOrdered(new ArrowHead(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "C"), reference, 1));
    CHECK(names(mixed) == "CBD");

    for (qzNode* node = reference.First(); node; node = node->Next())
        delete node->Data();
}

TEST_CASE("arrowheads in the line's clause, and in copies")
{
    ShapeRun run;
    ArrowLine line({0, 0, 10, 0});
    CHECK(ValueText(ClauseText(line), "arrows") == "");
    ArrowHead* named = line.AddArrow(ARROW_FILLED_CIRCLE, ARROW_POSITION_MIDDLE, 12.5f, 0.25f, "dot", nullptr, 987654);
    named->SetYOffset(3);
    named->SetSpacing(2);
    line.AddArrow(ARROW_METAFILE, ARROW_POSITION_START, 10, 0, nullptr, SmallPicture());
    const std::string text = ClauseText(line);
    const std::string unnamedId = std::to_string(((ArrowHead*)line.GetArrows().Last()->Data())->GetId());
    CHECK(ValueText(text, "arrows") ==
          "[[2, 2, 0.25, 12.5, \"dot\", 987654, 3, 2], [20, 0, 0, 10, \"\", " + unnamedId + ", 0, 5]]");

    ArrowLine loaded({0, 0, 10, 0});
    loaded.AddArrow(ARROW_ARROW, ARROW_POSITION_END, 1, 0, "replaced");
    ReadClause(loaded, text);
    REQUIRE(loaded.GetArrows().Number() == 2);
    ArrowHead* dot = loaded.FindArrowHeadById(987654);
    REQUIRE(dot);
    CHECK((dot->GetArrowType() == 2 && dot->GetPosition() == 2 && dot->GetSize() == 12.5f));
    CHECK((dot->GetXOffset() == 0.25f && dot->GetYOffset() == 3.0f && dot->GetSpacing() == 2.0f));
    // The id read is registered: new ids come after it.
    CHECK(qzNewId() > 987654);
    // The unnamed one comes back named "", and the metafile is not part of the clause.
    ArrowHead* empty = loaded.FindArrowHead(-1, "");
    REQUIRE(empty);
    CHECK(empty->GetMetaFile() == nullptr);

    // Missing elements take their defaults; -1 takes a fresh id.
    ArrowLine defaults({0, 0, 10, 0});
    ReadClause(defaults, "arc_image(arrows = [[], [1, 1, 0.5, 6, \"n\", -1]]).");
    REQUIRE(defaults.GetArrows().Number() == 2);
    ArrowHead* first = (ArrowHead*)defaults.GetArrows().First()->Data();
    CHECK((first->GetArrowType() == 3 && first->GetPosition() == 0 && first->GetSize() == 0.0f));
    CHECK((first->GetName() == nullptr && first->GetSpacing() == 5.0f && first->GetYOffset() == 0.0f));
    ArrowHead* second = (ArrowHead*)defaults.GetArrows().Last()->Data();
    CHECK(second->GetId() > 987654);

    // A copy of the line has equal arrowheads with new ids and their own pictures.
    LineObject* copy = (LineObject*)line.Clone();
    REQUIRE(copy->GetArrows().Number() == 2);
    ArrowHead* copied = copy->FindArrowHead(-1, "dot");
    REQUIRE(copied);
    CHECK(copied->GetId() != 987654);
    CHECK((copied->GetSize() == 12.5f && copied->GetYOffset() == 3.0f && copied->GetSpacing() == 2.0f));
    ArrowHead* picture = (ArrowHead*)copy->GetArrows().Last()->Data();
    REQUIRE(picture->GetMetaFile());
    CHECK(picture->GetMetaFile() != ((ArrowHead*)line.GetArrows().Last()->Data())->GetMetaFile());
    CHECK(picture->GetMetaFile()->GetOps().Number() == 2);
    delete copy;
}
