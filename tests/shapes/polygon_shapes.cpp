// Polygons: sizing from the original points, outlines met by lines, the four-ray hit test, the
// vertex handles driven by the mouse, drawing by pixels, and clauses written and read back.
#include "shape_clause.h"
#include "shape_fixture.h"
#include "graphics/qzPoint.h"
#include "shapes/PolygonObject.h"

using namespace shapetest;

namespace {

qzList* PointList(std::initializer_list<std::pair<float, float>> xy)
{
    qzList* list = new qzList;
    for (const auto& p : xy)
        list->Append(new qzPoint(p.first, p.second));
    return list;
}

std::string Vertices(const qzList* list)
{
    std::string out;
    for (qzNode* node = list->First(); node; node = node->Next()) {
        const qzPoint* p = (qzPoint*)node->Data();
        out += (out.empty() ? "" : " ") + Fmt("(%g,%g)", p->x, p->y);
    }
    return out;
}

// A diamond of the given size, as the application makes it.
PolygonObject* Diamond(float w, float h)
{
    PolygonObject* polygon = new PolygonObject;
    polygon->Create(PointList({{0, -h / 2}, {w / 2, 0}, {0, h / 2}, {-w / 2, 0}}));
    return polygon;
}

// A box with a slot entering from its top and turning right: (0, 5) lies in the slot, outside the
// polygon, yet every ray from it meets an edge.
PolygonObject* Slotted()
{
    PolygonObject* polygon = new PolygonObject;
    polygon->Create(PointList({{-50, -50}, {-40, -50}, {-40, 10}, {20, 10}, {20, 0}, {-30, 0}, {-30, -50},
                               {50, -50}, {50, 50}, {-50, 50}}));
    return polygon;
}

PolygonObjectControlPoint* VertexHandle(CanvasObject& shape, int i)
{
    qzNode* node = shape.GetControlPoints().Nth(i);
    REQUIRE(node != nullptr);
    return (PolygonObjectControlPoint*)node->Data();
}

}  // namespace

TEST_CASE("a polygon is sized from its original points, exactly and for negative sizes too")
{
    ShapeRun run;  // the stock pen every shape starts with
    PolygonObject* diamond = Diamond(100, 60);
    float w, h;
    diamond->GetOwnSize(&w, &h);
    CHECK((w == 100 && h == 60));
    diamond->SetSize(50, 30);
    CHECK(Vertices(diamond->GetPoints()) == "(0,-15) (25,0) (0,15) (-25,0)");
    CHECK(Vertices(diamond->GetOriginalPoints()) == "(0,-30) (50,0) (0,30) (-50,0)");
    diamond->SetSize(100, 60);
    CHECK(Vertices(diamond->GetPoints()) == "(0,-30) (50,0) (0,30) (-50,0)");
    diamond->SetSize(-50, -30);
    CHECK(Vertices(diamond->GetPoints()) == "(0,-15) (25,0) (0,15) (-25,0)");
    diamond->GetOwnSize(&w, &h);
    CHECK((w == 50 && h == 30));
    delete diamond;

    // Points on one line: the flat direction keeps its scale instead of becoming NaN.
    PolygonObject flat;
    flat.Create(PointList({{-20, 0}, {20, 0}}));
    flat.SetSize(80, 10);
    CHECK(Vertices(flat.GetPoints()) == "(-40,0) (40,0)");
}

TEST_CASE("vertices are added on the side after a vertex and deleted by number")
{
    ShapeRun run;  // the stock pen every shape starts with
    PolygonObject* diamond = Diamond(100, 60);
    diamond->AddPolygonPoint(3);  // the last vertex: the closing side's midpoint is appended
    CHECK(Vertices(diamond->GetPoints()) == "(0,-30) (50,0) (0,30) (-50,0) (-25,-15)");
    diamond->AddPolygonPoint(0);
    CHECK(Vertices(diamond->GetPoints()) == "(0,-30) (25,-15) (50,0) (0,30) (-50,0) (-25,-15)");
    CHECK(Vertices(diamond->GetOriginalPoints()) == Vertices(diamond->GetPoints()));
    diamond->DeletePolygonPoint(1);
    diamond->DeletePolygonPoint(9);  // no such vertex
    CHECK(Vertices(diamond->GetPoints()) == "(0,-30) (50,0) (0,30) (-50,0) (-25,-15)");
    CHECK(diamond->GetNumberOfAttachments() == 5);
    CHECK(diamond->AttachmentIsValid(4));
    CHECK_FALSE(diamond->AttachmentIsValid(5));
    delete diamond;
}

TEST_CASE("lines meet a polygon at its vertices or where they cross its outline")
{
    ShapeRun run;  // the stock pen every shape starts with
    PolygonObject* diamond = Diamond(100, 60);
    diamond->SetX(200);
    diamond->SetY(100);
    float x, y;
    // A vertical line downwards from the centre ends at the bottom vertex, upwards at the top one.
    diamond->GetPerimeterPoint(200, 100, 200, 300, &x, &y);
    CHECK((x == 200 && y == 130));
    diamond->GetPerimeterPoint(200, 100, 200, 0, &x, &y);
    CHECK((x == 200 && y == 70));
    // A slanted one crosses the side: half way along the lower right side.
    diamond->GetPerimeterPoint(200, 100, 300, 160, &x, &y);
    CHECK(x == doctest::Approx(225));
    CHECK(y == doctest::Approx(115));

    // With attachments on, each vertex is an attachment and every line at it meets there.
    diamond->SetAttachmentMode(TRUE);
    for (int nth = 0; nth < 5; ++nth) {
        CHECK(diamond->GetAttachmentPosition(2, &x, &y, nth, 5));
        CHECK((x == 200 && y == 130));
    }
    CHECK(diamond->GetAttachmentPosition(1, &x, &y));
    CHECK((x == 250 && y == 100));
    delete diamond;
}

TEST_CASE("the hit test takes a point whose four rays all meet the outline")
{
    ShapeRun run;  // the stock pen every shape starts with
    PolygonObject* slotted = Slotted();
    slotted->SetX(100);
    slotted->SetY(100);
    struct {
        float x, y;
        bool hit;
    } cases[] = {
        {100 + 40, 100 + 40, true},    // in the body
        {100 + 0, 100 + 5, true},      // in the slot's turn: every ray meets a wall
        {100 - 35, 100 - 20, false},   // in the slot's shaft: the upward ray leaves through the mouth
        {100 + 60, 100, false},        // beside the box
    };
    for (const auto& c : cases) {
        CAPTURE(c.x);
        CAPTURE(c.y);
        int attachment = -1;
        float distance = -1;
        CHECK(bool(slotted->HitTest(c.x, c.y, &attachment, &distance)) == c.hit);
    }
    int attachment = -1;
    float distance = 0;
    slotted->SetAttachmentMode(TRUE);
    REQUIRE(slotted->HitTest(145, 145, &attachment, &distance));
    CHECK(attachment == 8);  // the vertex (50, 50)
    CHECK(distance == doctest::Approx(std::sqrt(50.0)));
    delete slotted;
}

TEST_CASE("a polygon draws its outline and fill, and its shadow")
{
    PaperRun run;
    PolygonObject* diamond = run.Place(Diamond(100, 60), 150, 120);
    diamond->SetBrush(BlueBrush);
    const morvatest::Pixels pixels = run.Fresh();
    CheckExtent(ExtentOfNot(pixels, kWhite), 100, 90, 200, 150);
    CHECK(pixels.At(150, 120) != kWhite);
    CHECK(pixels.At(150, 120) != kBlack);
    CHECK(pixels.At(110, 95) == kWhite);  // outside the diamond, inside its box

    diamond->SetShadowMode(1);
    diamond->SetShadowOffsets(6, 6);
    // The shadow is filled without an outline, so its right and bottom edges stay unpainted.
    CheckExtent(ExtentOfNot(run.Fresh(), kWhite), 100, 90, 205, 155);
}

TEST_CASE("vertex handles: control moves one vertex, a plain drag scales about the centre")
{
    PaperRun run;
    PolygonObject* diamond = run.Place(Diamond(100, 60), 150, 120);
    diamond->Select(TRUE);
    REQUIRE(diamond->GetControlPoints().Number() == 4);
    CHECK(VertexHandle(*diamond, 1)->GetXOffset() == 50);
    CHECK(VertexHandle(*diamond, 1)->GetVertex() == diamond->GetPoints()->Nth(1)->Data());

    SUBCASE("control-drag of the right vertex moves it alone, then the polygon is centred again")
    {
        Drag(run.canvas, 200, 120, 220, 120, false, KEY_CTRL);
        // The vertices span 50 to 220 across, so the centre moves right by 10.
        CHECK(diamond->GetX() == 160);
        CHECK(diamond->GetY() == 120);
        CHECK(Vertices(diamond->GetPoints()) == "(-10,-30) (60,0) (-10,30) (-60,0)");
        CHECK(Vertices(diamond->GetOriginalPoints()) == Vertices(diamond->GetPoints()));
        CHECK(VertexHandle(*diamond, 1)->GetXOffset() == 60);
    }
    SUBCASE("a plain drag of the right vertex scales both ways by the distance ratio")
    {
        // The drag begins at the first motion, 100 from the centre, and ends 150 from it.
        Drag(run.canvas, 200, 120, 300, 120);
        CHECK((diamond->GetX() == 150 && diamond->GetY() == 120));
        CHECK(Vertices(diamond->GetPoints()) == "(0,-45) (75,0) (0,45) (-75,0)");
        CHECK(Vertices(diamond->GetOriginalPoints()) == "(0,-30) (50,0) (0,30) (-50,0)");
        float w, h;
        diamond->GetOwnSize(&w, &h);
        CHECK((w == 150 && h == 90));
    }
    SUBCASE("a drag starting at the centre divides by no zero")
    {
        PolygonObjectControlPoint* handle = VertexHandle(*diamond, 0);
        handle->OnBeginDragLeft(150, 120);
        handle->OnDragLeft(TRUE, 150, 120);
        handle->OnEndDragLeft(150, 120);
        for (qzNode* node = diamond->GetPoints()->First(); node; node = node->Next()) {
            CHECK(std::isfinite(((qzPoint*)node->Data())->x));
            CHECK(std::isfinite(((qzPoint*)node->Data())->y));
        }
    }
}

TEST_CASE("polygon clauses keep fractional vertices; a clause without points is the diamond")
{
    ShapeRun run;  // the stock pen every shape starts with
    PolygonObject polygon;
    polygon.Create(PointList({{12.7f, -12.7f}, {30, 5}, {-20.25f, 10}}));
    polygon.SetSize(polygon.GetOriginalWidth() * 2, polygon.GetOriginalHeight());
    polygon.SetX(40);
    polygon.SetY(50);
    const std::string text = ClauseText(polygon);
    CHECK(Keys(text).find("x y points original_points") != std::string::npos);

    PolygonObject read;
    ReadClause(read, text);
    CHECK(read.GetX() == 40);
    CHECK(Vertices(read.GetPoints()) == Vertices(polygon.GetPoints()));
    CHECK(Vertices(read.GetOriginalPoints()) == "(12.7,-12.7) (30,5) (-20.25,10)");
    CHECK(read.GetOriginalWidth() == doctest::Approx(50.25));
    // Sized again, it scales from the originals it read.
    read.SetSize(polygon.GetOriginalWidth(), polygon.GetOriginalHeight());
    CHECK(Vertices(read.GetPoints()) == "(12.7,-12.7) (30,5) (-20.25,10)");

    PolygonObject bare;
    ReadClause(bare, "node_image(x = 10, y = 20).");
    CHECK(Vertices(bare.GetPoints()) == "(0,-50) (50,0) (0,50) (-50,0) (0,-50)");
    CHECK(Vertices(bare.GetOriginalPoints()) == Vertices(bare.GetPoints()));
    CHECK((bare.GetOriginalWidth() == 100 && bare.GetOriginalHeight() == 100));

    // A copy owns copies of both lists.
    CanvasObject* copy = polygon.Clone();
    REQUIRE(copy->IsKindOf(QZ_CLASSINFO(PolygonObject)));
    PolygonObject* copied = (PolygonObject*)copy;
    CHECK(copied->GetPoints() != polygon.GetPoints());
    CHECK(Vertices(copied->GetPoints()) == Vertices(polygon.GetPoints()));
    CHECK(Vertices(copied->GetOriginalPoints()) == Vertices(polygon.GetOriginalPoints()));
    delete copy;
}
