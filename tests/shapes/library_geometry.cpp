// The shape library's start (stock objects, the division menu, fonts by point size) and its
// geometry routines.
#include "shape_fixture.h"

#include "graphics/qzFont.h"
#include "shapes/ShapeGeometry.h"
#include "windows/qzMenu.h"

using namespace shapetest;

namespace {

// Asked of results where a division by zero could leave a NaN or an infinity, such as shapes
// without width and segments without length.
bool Finite(float a, float b)
{
    return std::isfinite(a) && std::isfinite(b);
}

}  // namespace

TEST_CASE("the stock objects: fonts, pens and brushes as the library makes them")
{
    ShapeRun run;
    struct FontCase {
        qzFont* font;
        int size, family, style;
    };
    // The rows copy the global font pointers as they stand at this moment, so the table has to
    // come after `run`. InitObjectGraphics can put new objects behind such globals, as the
    // second-start test shows with BlackPen.
    const FontCase fonts[] = {
        {NormalFont, 12, qzMODERN, qzNORMAL},  {ItalicFont, 12, qzROMAN, qzITALIC},
        {SwissFont4, 4, qzSWISS, qzNORMAL},    {SwissFont6, 6, qzSWISS, qzNORMAL},
        {SwissFont8, 8, qzSWISS, qzNORMAL},    {SwissFont10, 10, qzSWISS, qzNORMAL},
        {SwissFont12, 12, qzSWISS, qzNORMAL},  {SwissFont14, 14, qzSWISS, qzNORMAL},
        {SwissFont18, 18, qzSWISS, qzNORMAL},  {SwissFont24, 24, qzSWISS, qzNORMAL},
    };
    for (const FontCase& f : fonts) {
        CAPTURE(f.size);
        // REQUIRE ends the test on a null font, since the checks below dereference it.
        REQUIRE(f.font != nullptr);
        CHECK(f.font->GetPointSize() == f.size);
        CHECK(f.font->GetFamily() == f.family);
        CHECK(f.font->GetStyle() == f.style);
        // The weight is the same for each font, so it is checked here and has no column in the
        // table.
        CHECK(f.font->GetWeight() == qzNORMAL);
    }
    struct PenCase {
        qzPen* pen;
        unsigned char r, g, b;
        int width, style;
    };
    // Some pens differ in a single property: TransparentPen is as white and thin as
    // WhiteBackgroundPen and is told apart by its style alone, as BlackDashPen is from BlackPen.
    const PenCase pens[] = {
        {RedPen, 255, 0, 0, 3, qzSOLID},           {CyanPen, 0, 255, 255, 3, qzSOLID},
        {BlackPen, 0, 0, 0, 1, qzSOLID},           {WhiteBackgroundPen, 255, 255, 255, 1, qzSOLID},
        {TransparentPen, 255, 255, 255, 1, qzTRANSPARENT}, {BlackForegroundPen, 0, 0, 0, 1, qzSOLID},
        {BlackDashPen, 0, 0, 0, 1, qzSHORT_DASH},
    };
    for (const PenCase& p : pens) {
        REQUIRE(p.pen != nullptr);
        CHECK(p.pen->GetColour().Red() == p.r);
        CHECK(p.pen->GetColour().Green() == p.g);
        CHECK(p.pen->GetColour().Blue() == p.b);
        CHECK(p.pen->GetWidth() == p.width);
        CHECK(p.pen->GetStyle() == p.style);
    }
    CHECK(GreenPen != nullptr);
    CHECK(WhiteBrush->GetColour().Blue() == 255);
    CHECK(BlackBrush->GetColour().Red() == 0);
    CHECK(TransparentBrush->GetStyle() == qzTRANSPARENT);
    CHECK(WhiteBackgroundBrush->GetStyle() == qzSOLID);
    for (qzBrush* b : {BlueBrush, GreenBrush, CyanBrush, RedBrush})
        CHECK(b->GetStyle() == qzSOLID);
    CHECK(LineDragCursor != nullptr);
    CHECK(LineDragCursor->Ok());
    CHECK(ObjectScratchBuffer != nullptr);
}

TEST_CASE("GetFontForPointSize keeps seven sizes and gives 10 point for every other")
{
    ShapeRun run;
    // There is no rounding to the nearest size: 72 gives the 10 point font and not the 24 point
    // one, and -12 is not read as 12.
    const std::pair<int, qzFont*> cases[] = {
        {4, SwissFont4},  {6, SwissFont6},   {8, SwissFont8},   {12, SwissFont12}, {14, SwissFont14},
        {18, SwissFont18}, {24, SwissFont24}, {10, SwissFont10}, {11, SwissFont10}, {0, SwissFont10},
        {-12, SwissFont10}, {72, SwissFont10},
    };
    for (auto [size, font] : cases) {
        CAPTURE(size);
        // Pointers are compared, so the answer must be the stock object itself and not an equal
        // font made for the call.
        CHECK(GetFontForPointSize(size) == font);
    }
}

TEST_CASE("a second start makes new stock objects but no second division menu")
{
    ShapeRun run;
    // The menu, the buffer and the pen are remembered so that identity after the second start
    // shows which were kept and which were replaced.
    qzMenu* menu = DivisionMenu;
    REQUIRE(menu != nullptr);
    CHECK(menu->GetEntryCount() == 5);
    CHECK(menu->FindItem("Split horizontally") == 1);
    CHECK(menu->FindItem("Split vertically") == 2);
    CHECK(menu->FindItem("Edit left edge") == 3);
    CHECK(menu->FindItem("Edit top edge") == 4);
    char* buffer = ObjectScratchBuffer;
    qzPen* pen = BlackPen;
    qzFont* button = new qzFont(9, qzSWISS, qzNORMAL, qzNORMAL);
    // Started again with no clean-up in between: the menu and the scratch buffer must survive,
    // with the menu's entries not appended twice, while the pens are made anew. The button font is
    // kept as the pointer passed in, not as a copy.
    InitObjectGraphics(nullptr, "shapes.hlp", button, nullptr);
    CHECK(DivisionMenu == menu);
    CHECK(menu->GetEntryCount() == 5);
    CHECK(ObjectScratchBuffer == buffer);
    CHECK(BlackPen != pen);
    CHECK(ObjectButtonFont == button);
    CHECK(std::string(ObjectHelpFile) == "shapes.hlp");
    // The clean-up has to null both pointers as well as release what they held, because the next
    // start keeps a menu it finds and must make a new one here.
    CleanUpObjectGraphics();
    CHECK(DivisionMenu == nullptr);
    CHECK(ObjectScratchBuffer == nullptr);
    InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
    CHECK(DivisionMenu != nullptr);
    CHECK(std::string(ObjectHelpFile) == "shapes.hlp");  // kept when none is given
}

TEST_CASE("IntersectSegments answers the ratios of a crossing, 1 and 1 otherwise")
{
    struct Case {
        const char* what;
        float a[4], b[4];
        float ra, rb;
    };
    // ra is the fraction of the way along A and rb along B. In the third row A runs from y -5 to 5
    // and meets B at y 1, so ra is 6 / 10 and rb, halfway along B, is 0.5. A crossing at A's very
    // start does not count, and a B only 0.004 long must not be taken for parallel.
    const Case cases[] = {
        {"crossing in the middle", {0, 0, 10, 0}, {5, -5, 5, 5}, 0.5f, 0.5f},
        {"crossing off centre", {0, 0, 10, 10}, {0, 10, 10, 0}, 0.5f, 0.5f},
        {"B nearly level", {0, -5, 0, 5}, {-5, 1, 5, 1}, 0.6f, 0.5f},
        {"parallel", {0, 0, 10, 0}, {0, 1, 10, 1}, 1, 1},
        {"touching A's start", {0, 0, 10, 0}, {0, -5, 0, 5}, 1, 1},
        {"ending before B", {0, 0, 4, 0}, {5, -5, 5, 5}, 1, 1},
        {"missing B's span", {0, 0, 10, 0}, {5, 1, 5, 5}, 1, 1},
        {"B short and upright", {0, 0, 10, 0}, {5, -0.002f, 5, 0.002f}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // No row expects -1, so an output the routine leaves unwritten fails the checks.
        float ra = -1, rb = -1;
        IntersectSegments(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], &ra, &rb);
        CHECK(ra == doctest::Approx(c.ra));
        CHECK(rb == doctest::Approx(c.rb));
    }
}

TEST_CASE("where lines meet polygons, boxes, circles and ellipses")
{
    // A square of side 20 centred on the origin, given open (closed by the routine) and closed.
    const float openX[4] = {-10, 10, 10, -10}, openY[4] = {-10, -10, 10, 10};
    // The fifth point repeats the first. The open square leaves out its left side, x -10, so the
    // rows that enter it from the left depend on the edge the routine adds.
    const float closedX[5] = {-10, 10, 10, -10, -10}, closedY[5] = {-10, -10, 10, 10, -10};
    // Polygons ignore cx, cy, w and h. The box and the circle take only (x1, y1) and aim at their
    // centre, so x2 and y2 go unused there. For the circle w is the radius, while for the box and
    // the ellipse w and h are full extents.
    struct Case {
        const char* what;
        int kind;  // 0 open square, 1 closed square, 2 box 20 x 10, 3 circle of radius 10, 4 ellipse
        float cx, cy, w, h;
        float x1, y1, x2, y2;
        float x, y;
    };
    // A line that meets no outline answers its end point. For the circle, (30, 40) is 50 from the
    // centre, so it is scaled by 10 / 50 to (6, 8). For the ellipse with half axes 10 and 5, the
    // vertical line at x 6 meets it at 5 * sqrt(1 - 0.36) = 4.
    const Case cases[] = {
        {"from the left into the open square", 0, 0, 0, 0, 0, -50, 0, 0, 0, -10, 0},
        {"from below, closing edge", 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 10},
        {"from the left, closing edge of the open square", 0, 0, 0, 0, 0, -50, 5, 0, 5, -10, 5},
        {"from the right into the closed square", 1, 0, 0, 0, 0, 50, 0, 0, 0, 10, 0},
        {"inside to inside: the end point", 1, 0, 0, 0, 0, -2, -2, 3, 3, 3, 3},
        {"box from the right", 2, 0, 0, 20, 10, 100, 0, 0, 0, 10, 0},
        {"box from below", 2, 0, 0, 20, 10, 0, 100, 0, 0, 0, 5},
        {"box from inside", 2, 0, 0, 20, 10, 1, 1, 0, 0, 0, 0},
        {"circle", 3, 0, 0, 10, 10, 30, 40, 0, 0, 6, 8},
        {"circle from its centre", 3, 5, 5, 10, 10, 5, 5, 0, 0, 5, 5},
        {"ellipse from the right", 4, 0, 0, 20, 10, 100, 0, 0, 0, 10, 0},
        {"ellipse from the left", 4, 0, 0, 20, 10, -100, 0, 0, 0, -10, 0},
        {"ellipse, slanted line", 4, 0, 0, 20, 20, 30, 30, 0, 0, 7.0710678f, 7.0710678f},
        {"ellipse, vertical line heading down", 4, 0, 0, 20, 10, 0, -50, 0, 0, 0, -5},
        {"ellipse, vertical line heading up", 4, 0, 0, 20, 10, 0, 50, 0, 0, 0, 5},
        {"ellipse, vertical line off centre", 4, 0, 0, 20, 10, 6, 50, 6, 0, 6, 4},
        {"ellipse, vertical line beside it", 4, 0, 0, 20, 10, 20, -50, 20, 0, 20, 0},
        {"ellipse, level line missing it", 4, 0, 0, 20, 10, -50, 100, 50, 100, 50, 100},
        {"ellipse of no width", 4, 0, 0, 0, 10, 30, 0, 0, 0, 0, 0},
        {"ellipse of no width, vertical line", 4, 0, 0, 0, 10, 0, -30, 0, 7, 0, 7},
        {"ellipse of no size", 4, 5, 5, 0, 0, 30, 30, 5, 5, 5, 5},
        {"ellipse of no height", 4, 0, 0, 20, 0, 30, 1, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        float x = -999, y = -999;
        switch (c.kind) {
        case 0: IntersectLineWithPolygon(4, openX, openY, c.x1, c.y1, c.x2, c.y2, &x, &y); break;
        case 1: IntersectLineWithPolygon(5, closedX, closedY, c.x1, c.y1, c.x2, c.y2, &x, &y); break;
        case 2: IntersectLineWithBox(c.w, c.h, c.cx, c.cy, c.x1, c.y1, &x, &y); break;
        case 3: IntersectLineWithCircle(c.w, c.cx, c.cy, c.x1, c.y1, &x, &y); break;
        default: IntersectLineWithEllipse(c.cx, c.cy, c.w, c.h, c.x1, c.y1, c.x2, c.y2, &x, &y); break;
        }
        CHECK(Finite(x, y));
        // Approx scales its tolerance by 1 plus the larger magnitude, so an expected 0 still
        // allows 1e-4 and an expected 10 about 0.0011.
        CHECK(x == doctest::Approx(c.x).epsilon(1e-4));
        CHECK(y == doctest::Approx(c.y).epsilon(1e-4));
    }
    // A polygon of no points crosses nothing.
    float x, y;
    IntersectLineWithPolygon(0, openX, openY, 1, 2, 3, 4, &x, &y);
    CHECK(x == 3.0f);
    CHECK(y == 4.0f);
}

TEST_CASE("arrowheads: the tip at the end, the sides across the base; a zero-length segment stays finite")
{
    float tx, ty, s1x, s1y, s2x, s2y;
    // The arrow is 4 long and reaches 2 to either side of the line, so the base lies at x 10 - 4 =
    // 6 with its corners at y 2 and -2.
    ComputeArrowPoints(0, 0, 10, 0, 4, 2, &tx, &ty, &s1x, &s1y, &s2x, &s2y);
    CHECK(tx == 10.0f);
    CHECK(ty == 0.0f);
    CHECK(s1x == doctest::Approx(6));
    CHECK(s1y == doctest::Approx(2));
    CHECK(s2x == doctest::Approx(6));
    CHECK(s2y == doctest::Approx(-2));
    // Pointing towards smaller y, the first side moves to x +2. For a unit direction (dx, dy) it
    // lies along (-dy, dx), so the order of the sides turns with the line.
    ComputeArrowPoints(0, 10, 0, 0, 4, 2, &tx, &ty, &s1x, &s1y, &s2x, &s2y);
    CHECK(s1x == doctest::Approx(2));
    CHECK(s1y == doctest::Approx(4));
    CHECK(s2x == doctest::Approx(-2));
    CHECK(s2y == doctest::Approx(4));
    // A segment without length has no direction to divide out, so only finite sides are asked for,
    // not particular places; the tip still stands at the end point.
    ComputeArrowPoints(5, 5, 5, 5, 4, 2, &tx, &ty, &s1x, &s1y, &s2x, &s2y);
    CHECK(Finite(s1x, s1y));
    CHECK(Finite(s2x, s2y));
    CHECK(tx == 5.0f);
}
