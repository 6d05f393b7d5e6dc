// The handles of a selected line, dragged with the mouse: interior points bend the line, end
// points move along their shape (left) or to another attachment (right).
#include <string>

#include "shape_fixture.h"
#include "shapes/ControlPoint.h"
#include "shapes/RectangleObject.h"

using namespace shapetest;

namespace {

// A line that records the application's hook and counts its re-routings.
class Connector : public LineObject
{
public:
    explicit Connector(Log* arcLog) : log(arcLog) {}
    void OnMoveControlPoint(int index, float x, float y) override
    {
        log->Add("MoveControlPoint(" + std::to_string(index) + Fmt(",%g,%g)", x, y));
    }
    void OnMoveLink(Bool moveControlPoints) override
    {
        ++reroutes;
        LineObject::OnMoveLink(moveControlPoints);
    }
    Log* log;
    int reroutes = 0;
};

const qzPoint& PointOf(LineObject& line, int i)
{
    return *(const qzPoint*)line.GetLineControlPoints()->Nth(i)->Data();
}

LineObjectControlPoint* HandleOf(LineObject& line, int i)
{
    qzNode* node = line.GetControlPoints().Nth(i);
    REQUIRE(node != nullptr);
    return (LineObjectControlPoint*)node->Data();
}

// Shapes on a canvas over paper and the lines between them; all deleted at the end.
struct Scene : PaperRun {
    std::vector<CanvasObject*> shapes;
    std::vector<Connector*> lines;
    ~Scene()
    {
        for (Connector* line : lines) {
            line->Select(FALSE);
            line->Unlink();
            delete line;
        }
        for (CanvasObject* shape : shapes)
            delete shape;
    }
    RectangleObject* Box(float x, float y, float w, float h)
    {
        RectangleObject* box = Place(new RectangleObject(w, h), x, y);
        shapes.push_back(box);
        return box;
    }
    // A line of n points between the shapes, routed.
    Connector* Connect(CanvasObject* from, CanvasObject* to, int n, int fromAttachment = 0, int toAttachment = 0)
    {
        Connector* line = new Connector(&log);
        line->MakeLineControlPoints(n);
        line->SetEnds(from->GetX(), from->GetY(), to->GetX(), to->GetY());
        line->InitialiseLineControlPoints();
        from->AddLine(line, to, fromAttachment, toAttachment);
        line->AddToCanvas(canvas);
        line->Show(TRUE);
        line->OnMoveLink(TRUE);
        lines.push_back(line);
        return line;
    }
};

}  // namespace

TEST_CASE("a selected line has a handle on each point: the from end, the interior points, the to end")
{
    Scene scene;
    RectangleObject* a = scene.Box(50, 150, 40, 40);
    RectangleObject* b = scene.Box(350, 150, 40, 40);
    struct Case {
        int points;
        std::vector<int> kinds;
    };
    const Case cases[] = {{2, {5, 4}}, {4, {5, 6, 6, 4}}};
    for (const Case& c : cases) {
        CAPTURE(c.points);
        Connector* line = scene.Connect(a, b, c.points);
        line->Select(TRUE);
        REQUIRE(line->GetControlPoints().Number() == c.points);
        for (int i = 0; i < c.points; ++i) {
            LineObjectControlPoint* handle = HandleOf(*line, i);
            CHECK(handle->GetKind() == c.kinds[size_t(i)]);
            CHECK(handle->GetPoint() == &PointOf(*line, i));
            CHECK((handle->GetX() == PointOf(*line, i).x && handle->GetY() == PointOf(*line, i).y));
            // Its class record is the resize handle's.
            CHECK(handle->GetClassInfo() == QZ_CLASSINFO(ControlPoint));
            CHECK(scene.canvas->GetShapeList()->Member(handle) != nullptr);
        }
        // Moving the line brings the handles along.
        line->Move(line->GetX() + 10, line->GetY(), FALSE);
        CHECK(HandleOf(*line, 0)->GetX() == PointOf(*line, 0).x);
        line->Select(FALSE);
        CHECK(line->GetControlPoints().Number() == 0);
    }
    CHECK(scene.canvas->GetShapeList()->Number() == 4);

    // No handles on a canvas without a device context.
    scene.canvas->DrawOn(nullptr);
    RectangleObject* c = scene.Box(50, 250, 40, 40);
    RectangleObject* d = scene.Box(350, 250, 40, 40);
    Connector* line = scene.Connect(c, d, 2);
    line->Select(TRUE);
    CHECK(line->Selected());
    CHECK(line->GetControlPoints().Number() == 0);
}

TEST_CASE("an interior point follows the pointer on the grid, with the labels hidden until the release")
{
    Scene scene;
    RectangleObject* a = scene.Box(50, 150, 40, 40);
    RectangleObject* b = scene.Box(350, 150, 40, 40);
    Connector* line = scene.Connect(a, b, 3);
    CHECK(PointsOf(*line) == "(70,150) (200,150) (330,150)");
    // A label box that leaves the interior point's handle uncovered: label shapes lie on top.
    ((ObjectRegion*)line->GetRegions().First()->Data())->SetSize(80, 30);
    line->SetTextColour("RED", 0);
    line->FormatText("Label", 0);
    line->Select(TRUE);
    const morvatest::Pixels before = scene.Fresh();
    CHECK(before.CountOf(0xFF0000) > 0);

    scene.log.Clear();
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 200, 150, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 150, 100, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 101, 52, true);
    // The point is on the grid; the text is neither drawn nor drawn inverted.
    CHECK(PointOf(*line, 1).x == 100.0f);
    CHECK(PointOf(*line, 1).y == 50.0f);
    CHECK(line->GetTextSuppressed());
    const morvatest::Pixels during = scene.paper.Read();
    CHECK(line->GetLabelShape(0) != nullptr);
    CHECK(during.CountOf(0xFF0000) == 0);
    CHECK(during.CountOf(0x00FFFF) == 0);
    // The dashed outline of the bent line shows, not that of the first step.
    int handlePixels = 0;
    for (int y = 47; y <= 53; ++y)
        for (int x = 97; x <= 103; ++x)
            handlePixels += during.At(x, y) != kWhite;
    CHECK(handlePixels > 25);
    CHECK(during.At(150, 100) == kWhite);
    CHECK(line->reroutes > 0);

    // The drop at (13, 27) puts the point on the grid point (15, 25).
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 13, 27, true);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 13, 27);
    CHECK(PointOf(*line, 1).x == 15.0f);
    CHECK(PointOf(*line, 1).y == 25.0f);
    CHECK((HandleOf(*line, 1)->GetX() == 15.0f && HandleOf(*line, 1)->GetY() == 25.0f));
    CHECK(!line->GetTextSuppressed());
    CHECK(scene.log.Joined() == "MoveControlPoint(2,15,25); canvas.Redraw");
    // The ends left their shapes towards the new point, and the canvas is as a redraw shows it,
    // labels included, with nothing left of the drag.
    CHECK(PointOf(*line, 0).y < 150.0f);
    const morvatest::Pixels after = scene.paper.Read();
    CHECK(after.CountOf(0xFF0000) > 0);
    CHECK(after.rgb == scene.Fresh().rgb);
}

TEST_CASE("an end dropped with the left button takes its place among the lines of its attachment")
{
    Scene scene;
    RectangleObject* s = scene.Box(200, 100, 100, 40);
    s->SetAttachmentMode(TRUE);
    Connector* lines[3];
    for (int i = 0; i < 3; ++i) {
        RectangleObject* t = scene.Box(120 + 80 * i, 250, 30, 30);
        t->SetAttachmentMode(TRUE);
        lines[i] = scene.Connect(s, t, 2, 2, 0);
    }
    s->MoveLinks();
    // The three ends share the bottom side at 175, 200 and 225.
    CHECK(PointOf(*lines[2], 0).x == 225.0f);
    lines[2]->Select(TRUE);
    scene.log.Clear();

    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 225, 120, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 190, 120, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 181, 120, true);
    // The handle follows the pointer, unsnapped, under the bull's-eye cursor.
    CHECK(HandleOf(*lines[2], 0)->GetX() == 181.0f);
    CHECK(scene.canvas->GetCursor() == LineDragCursor);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 161, 120, true);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 161, 120);
    CHECK(scene.canvas->GetCursor() != LineDragCursor);
    CHECK(scene.log.Joined() == "MoveControlPoint(1,161,120); canvas.Redraw");
    // Dropped before the first end: first along the side, still at the bottom.
    CHECK(s->GetLines().First()->Data() == lines[2]);
    CHECK(lines[2]->GetAttachmentFrom() == 2);
    CHECK(PointOf(*lines[2], 0).x == 175.0f);
    CHECK(PointOf(*lines[0], 0).x == 200.0f);
    CHECK(scene.paper.Read().rgb == scene.Fresh().rgb);

    // The to end: dropped on its own shape, it stays put among its single line.
    scene.log.Clear();
    Drag(scene.canvas, PointOf(*lines[2], 1).x, PointOf(*lines[2], 1).y, 275, 240);
    CHECK(scene.log.Joined() == "MoveControlPoint(2,275,240); canvas.Redraw");
    CHECK(lines[2]->GetAttachmentTo() == 0);
    CHECK(PointOf(*lines[2], 1).y == 235.0f);
}

TEST_CASE("an end dropped with the right button takes the attachment its shape finds there")
{
    Scene scene;
    RectangleObject* s = scene.Box(200, 100, 100, 40);
    RectangleObject* t = scene.Box(200, 250, 30, 30);
    s->SetAttachmentMode(TRUE);
    t->SetAttachmentMode(TRUE);
    Connector* line = scene.Connect(s, t, 2, 2, 0);
    line->Select(TRUE);
    CHECK(PointsOf(*line) == "(200,120) (200,235)");

    // Near the right side: attachment 1.
    scene.log.Clear();
    Drag(scene.canvas, 200, 120, 247, 102, true);
    CHECK(scene.log.Joined() == "MoveControlPoint(1,247,102); canvas.Redraw");
    CHECK(line->GetAttachmentFrom() == 1);
    CHECK(PointOf(*line, 0).x == 250.0f);
    CHECK(PointOf(*line, 0).y == 100.0f);
    CHECK(scene.paper.Read().rgb == scene.Fresh().rgb);

    // Off the shape: the attachment stays, but the lines are routed again.
    const int reroutes = line->reroutes;
    Drag(scene.canvas, 250, 100, 330, 180, true);
    CHECK(line->GetAttachmentFrom() == 1);
    CHECK(line->reroutes > reroutes);
    CHECK(PointOf(*line, 0).x == 250.0f);
    CHECK(HandleOf(*line, 0)->GetX() == 250.0f);  // back on its point after the redraw

    // The to end, to the left side of its shape.
    Drag(scene.canvas, 200, 235, 186, 250, true);
    CHECK(line->GetAttachmentTo() == 3);
    CHECK(PointOf(*line, 1).x == 185.0f);
    CHECK(scene.paper.Read().rgb == scene.Fresh().rgb);
}

TEST_CASE("a right drag of an interior point, an end without a shape, and quick-edit mode")
{
    Scene scene;
    RectangleObject* a = scene.Box(50, 150, 40, 40);
    RectangleObject* b = scene.Box(350, 150, 40, 40);
    Connector* line = scene.Connect(a, b, 3);
    line->Select(TRUE);
    const std::string points = PointsOf(*line);

    // A right drag of an interior point moves nothing but still tells the line.
    scene.log.Clear();
    Drag(scene.canvas, 200, 150, 240, 100, true);
    CHECK(PointsOf(*line) == points);
    CHECK(HandleOf(*line, 1)->GetX() == 200.0f);
    CHECK(scene.log.Joined() == "MoveControlPoint(2,240,100); canvas.Redraw");

    // In quick-edit mode nothing is redrawn after a drop.
    scene.canvas->SetQuickEditMode(TRUE);
    scene.log.Clear();
    Drag(scene.canvas, 200, 150, 200, 100);
    CHECK(scene.log.Joined() == "MoveControlPoint(2,200,100)");
    CHECK(PointOf(*line, 1).y == 100.0f);
    scene.canvas->SetQuickEditMode(FALSE);

    // A line without shapes: the dropped end handle moves alone.
    Connector* loose = new Connector(&scene.log);
    scene.lines.push_back(loose);
    loose->MakeLineControlPoints(2);
    loose->SetEnds(100, 250, 300, 250);
    loose->AddToCanvas(scene.canvas);
    loose->Show(TRUE);
    loose->Select(TRUE);
    scene.log.Clear();
    Drag(scene.canvas, 100, 250, 120, 280);
    CHECK(PointsOf(*loose) == "(100,250) (300,250)");
    CHECK(HandleOf(*loose, 0)->GetX() == 120.0f);
    CHECK(scene.log.Joined() == "MoveControlPoint(1,120,280); canvas.Redraw");
}
