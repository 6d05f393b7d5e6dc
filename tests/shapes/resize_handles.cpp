// The eight handles of a selected shape and sizing by dragging them with the mouse: the corner,
// edge, ratio and fixed-size rules, the inverted outline, and sizing without erasing.
#include "shape_fixture.h"
#include "shapes/ControlPoint.h"
#include "shapes/RectangleObject.h"

using namespace shapetest;

namespace {

// A rectangle that records showing, erasing and the end of a resize.
class Noted : public RectangleObject
{
public:
    Noted(float w, float h, Log* shapeLog) : RectangleObject(w, h), log(shapeLog) {}
    void Show(Bool show) override
    {
        log->Add(show ? "Show(1)" : "Show(0)");
        RectangleObject::Show(show);
    }
    void Erase() override
    {
        log->Add("Erase");
        RectangleObject::Erase();
    }
    void OnEndSize(float w, float h) override { log->Add(Fmt("EndSize(%g,%g)", w, h)); }
    Log* log;
};

ControlPoint* HandleOf(CanvasObject& shape, int i)
{
    qzNode* node = shape.GetControlPoints().Nth(i);
    REQUIRE(node != nullptr);
    return (ControlPoint*)node->Data();
}

// Where the handle stands on the canvas.
void HandlePosition(CanvasObject& shape, int i, float* x, float* y)
{
    ControlPoint* handle = HandleOf(shape, i);
    *x = shape.GetX() + handle->GetXOffset();
    *y = shape.GetY() + handle->GetYOffset();
}

// The handle indexes: corners 0 top-left, 2 top-right, 4 bottom-right, 6 bottom-left; edges 1 top,
// 3 right, 5 bottom, 7 left.
enum { TOP_LEFT = 0, RIGHT = 3, BOTTOM_RIGHT = 4, BOTTOM = 5 };

}  // namespace

TEST_CASE("a selected shape has eight handles around it and its shadow, on top of it on the canvas")
{
    PaperRun run;
    RectangleObject* box = run.Place(new RectangleObject(100, 50), 100, 100);
    box->SetShadowMode(1);
    box->Select(TRUE);
    REQUIRE(box->GetControlPoints().Number() == 8);
    // Left and top at -(w + 8) / 2 and -(h + 8) / 2; right and bottom add the shadow's 6.
    const float expected[8][3] = {{-54, -29, 3}, {0, -29, 1}, {60, -29, 3}, {60, 0, 2},
                                  {60, 35, 3},   {0, 35, 1},  {-54, 35, 3}, {-54, 0, 2}};
    qzList* shapes = run.canvas->GetShapeList();
    for (int i = 0; i < 8; ++i) {
        CAPTURE(i);
        ControlPoint* handle = HandleOf(*box, i);
        CHECK(handle->GetXOffset() == expected[i][0]);
        CHECK(handle->GetYOffset() == expected[i][1]);
        CHECK(handle->GetKind() == int(expected[i][2]));
        CHECK(handle->GetShape() == box);
        CHECK(handle->IsKindOf(QZ_CLASSINFO(ControlPoint)));
        CHECK(shapes->Nth(i + 1)->Data() == handle);
        int attachment;
        float hx = 0, hy = 0;
        HandlePosition(*box, i, &hx, &hy);
        CHECK(run.canvas->FindShape(hx, hy, &attachment) == handle);
        float ax = 0, ay = 0;
        CHECK(handle->GetAttachmentPosition(0, &ax, &ay));
        CHECK((ax == hx && ay == hy));
    }
    // Drawn as black 6 x 6 squares: the bottom-right one centred on (160, 135).
    const morvatest::Pixels pixels = run.paper.Read();
    CHECK(pixels.At(158, 133) == kBlack);
    CHECK(pixels.At(162, 137) == kBlack);

    // A new size places them anew.
    box->SetSize(40, 20);
    box->ResetControlPoints();
    CHECK(HandleOf(*box, BOTTOM_RIGHT)->GetXOffset() == 6 + 24.0f);
    CHECK(HandleOf(*box, BOTTOM_RIGHT)->GetYOffset() == 6 + 14.0f);

    // Deselecting deletes them and takes them off the canvas.
    box->Select(FALSE);
    CHECK(box->GetControlPoints().Number() == 0);
    CHECK(shapes->Number() == 1);

    // A shape deleted while selected takes its handles with it.
    box->Select(TRUE);
    CHECK(shapes->Number() == 9);
    delete box;
    CHECK(shapes->Number() == 0);
}

TEST_CASE("dragging a handle sizes the shape by the corner, edge, ratio and fixed-size rules")
{
    // A 100 x 50 rectangle centred on (100, 100): the box (50, 75)-(150, 125).
    struct Case {
        const char* what;
        int handle;
        bool centreResize;
        bool fixedWidth, fixedHeight;
        int keys;
        float toX, toY;
        float width, height, x, y;
    };
    const Case cases[] = {
        {"a corner against the opposite corner", BOTTOM_RIGHT, false, false, false, 0, 180, 140, 130, 65, 115, 107.5f},
        {"a corner about the centre", BOTTOM_RIGHT, true, false, false, 0, 180, 140, 160, 80, 100, 100},
        {"the top-left corner keeps the bottom-right one", TOP_LEFT, false, false, false, 0, 30, 60, 120, 65, 90,
         92.5f},
        {"past the fixed corner the box is mirrored", BOTTOM_RIGHT, false, false, false, 0, 20, 40, 30, 35, 35,
         57.5f},
        {"past the centre the size stays positive", BOTTOM_RIGHT, true, false, false, 0, 20, 40, 160, 120, 100, 100},
        {"shift keeps the ratio at a corner", BOTTOM_RIGHT, false, false, false, KEY_SHIFT, 180, 200, 130, 65, 115,
         107.5f},
        {"shift keeps the ratio about the centre", BOTTOM_RIGHT, true, false, false, KEY_SHIFT, 200, 110, 200, 100,
         100, 100},
        {"without shift the ratio goes", BOTTOM_RIGHT, true, false, false, 0, 200, 110, 200, 20, 100, 100},
        {"an edge changes one side; shift does nothing there", RIGHT, false, false, false, KEY_SHIFT, 180, 300, 130,
         50, 115, 100},
        {"a bottom edge changes the height only", BOTTOM, false, false, false, 0, 500, 140, 100, 65, 100, 107.5f},
        {"a fixed width ignores the width; the centre follows the pointer", RIGHT, false, true, false, 0, 180, 100,
         100, 50, 115, 100},
        {"a fixed height ignores the height", BOTTOM_RIGHT, false, false, true, 0, 180, 140, 130, 50, 115, 107.5f},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ShapeRun run;
        RectangleObject* box = run.Place(new RectangleObject(100, 50), 100, 100);
        box->SetCentreResize(c.centreResize);
        box->SetFixedSize(c.fixedWidth, c.fixedHeight);
        box->Select(TRUE);
        float hx = 0, hy = 0;
        HandlePosition(*box, c.handle, &hx, &hy);
        run.log.Clear();
        Drag(run.canvas, hx, hy, c.toX, c.toY, false, c.keys);
        float w = 0, h = 0;
        box->GetOwnSize(&w, &h);
        CHECK(w == c.width);
        CHECK(h == c.height);
        CHECK(box->GetX() == c.x);
        CHECK(box->GetY() == c.y);
        CHECK(run.log.Joined() == "canvas.Redraw");
        CHECK(run.canvas->GetDC()->GetLogicalFunction() == qzCOPY);
        // The handles stand around the new box.
        CHECK(HandleOf(*box, BOTTOM_RIGHT)->GetXOffset() == (w + 8) / 2);
        box->Select(FALSE);
        delete box;
    }
}

TEST_CASE("the sizing outline is inverted: each step removes the last, and the drop leaves a clean canvas")
{
    PaperRun run;
    RectangleObject* box = run.Place(new RectangleObject(100, 50), 100, 100);
    RectangleObject* other = run.Place(new RectangleObject(40, 40), 300, 200);
    box->SetCentreResize(FALSE);
    box->Select(TRUE);
    run.canvas->Redraw();
    float hx = 0, hy = 0;
    HandlePosition(*box, BOTTOM_RIGHT, &hx, &hy);

    Mouse(run.canvas, qzEVENT_TYPE_LEFT_DOWN, hx, hy, true);
    Mouse(run.canvas, qzEVENT_TYPE_MOTION, 170, 135, true);
    Mouse(run.canvas, qzEVENT_TYPE_MOTION, 180, 140, true);
    morvatest::Pixels during = run.paper.Read();
    // The shape and its handles are erased; the outline from (50, 75) to (180, 140) shows.
    const Extent outline = ExtentOfNot(during, kWhite);
    CHECK(outline.x1 == 50);
    CHECK(outline.y1 == 75);
    // Nothing left of the shape's old right edge or of the first outline's (x 150 and 170).
    int oldEdges = 0, newEdge = 0;
    for (int y = 80; y < 120; ++y) {
        oldEdges += during.At(150, y) != kWhite;
        oldEdges += during.At(170, y) != kWhite;
        newEdge += during.At(180, y) != kWhite;
    }
    CHECK(oldEdges == 0);
    CHECK(newEdge > 10);  // dashed

    Mouse(run.canvas, qzEVENT_TYPE_LEFT_UP, 180, 140);
    const morvatest::Pixels after = run.paper.Read();
    CHECK(after.rgb == run.Fresh().rgb);
    box->Select(FALSE);
    delete box;
    delete other;
}

TEST_CASE("with a fixed width the outline keeps the width but follows the computed centre")
{
    PaperRun run;
    RectangleObject* box = run.Place(new RectangleObject(100, 50), 100, 100);
    box->SetCentreResize(FALSE);
    box->SetFixedSize(TRUE, FALSE);
    box->Select(TRUE);
    run.canvas->Redraw();
    float hx = 0, hy = 0;
    HandlePosition(*box, RIGHT, &hx, &hy);
    Mouse(run.canvas, qzEVENT_TYPE_LEFT_DOWN, hx, hy, true);
    Mouse(run.canvas, qzEVENT_TYPE_MOTION, 170, 100, true);
    Mouse(run.canvas, qzEVENT_TYPE_MOTION, 180, 100, true);
    // The box from 50 to 180 would be centred on 115: 100 wide there, from 65 to 165.
    const Extent outline = ExtentOfNot(run.paper.Read(), kWhite);
    CHECK(outline.x1 == 65);
    CHECK(std::abs(outline.x2 - 165) <= 1);
    CHECK(outline.y1 == 75);
    Mouse(run.canvas, qzEVENT_TYPE_LEFT_UP, 180, 100);
    float w = 0, h = 0;
    box->GetOwnSize(&w, &h);
    CHECK((w == 100.0f && h == 50.0f));
    CHECK(run.paper.Read().rgb == run.Fresh().rgb);
    box->Select(FALSE);
    delete box;
}

TEST_CASE("a handle that does not erase its shape hides and shows it instead, and leaves the canvas alone")
{
    ShapeRun run;
    Noted* box = run.Place(new Noted(100, 50, &run.log), 100, 100);
    box->SetCentreResize(FALSE);
    box->Select(TRUE);
    for (qzNode* node = box->GetControlPoints().First(); node; node = node->Next())
        ((ControlPoint*)node->Data())->SetEraseObject(FALSE);
    float hx = 0, hy = 0;
    HandlePosition(*box, BOTTOM_RIGHT, &hx, &hy);
    run.log.Clear();
    Drag(run.canvas, hx, hy, 180, 140);
    CHECK(run.log.Joined() == "Show(0); Show(1); EndSize(130,65)");
    CHECK(box->IsShown());
    CHECK(box->GetX() == 115.0f);

    // Erasing handles erase the shape and redraw the canvas. (The owner of a shape sized without
    // erasing draws it again, and the handles take their places there.)
    run.canvas->Redraw();
    for (qzNode* node = box->GetControlPoints().First(); node; node = node->Next())
        ((ControlPoint*)node->Data())->SetEraseObject(TRUE);
    HandlePosition(*box, BOTTOM_RIGHT, &hx, &hy);
    run.log.Clear();
    Drag(run.canvas, hx, hy, 200, 160);
    CHECK(run.log.Joined() == "Erase; EndSize(150,85); canvas.Redraw");
    box->Select(FALSE);
    delete box;
}
