// The shape canvas's mouse handling: which clicks and drags the shapes and the canvas receive for
// a sequence of mouse events.
#include "shape_fixture.h"

using namespace shapetest;

namespace {

// One step of a sequence: L left press, M motion with the left button held, U left release,
// R right press, N motion with the right button held, V right release, P plain motion,
// D left double click, W middle press.
struct Step {
    char kind;
    float x, y;
};

void Play(ObjectCanvas* canvas, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        switch (s.kind) {
        case 'L': Mouse(canvas, qzEVENT_TYPE_LEFT_DOWN, s.x, s.y, true); break;
        case 'M': Mouse(canvas, qzEVENT_TYPE_MOTION, s.x, s.y, true); break;
        case 'U': Mouse(canvas, qzEVENT_TYPE_LEFT_UP, s.x, s.y); break;
        case 'R': Mouse(canvas, qzEVENT_TYPE_RIGHT_DOWN, s.x, s.y, false, true); break;
        case 'N': Mouse(canvas, qzEVENT_TYPE_MOTION, s.x, s.y, false, true); break;
        case 'V': Mouse(canvas, qzEVENT_TYPE_RIGHT_UP, s.x, s.y); break;
        case 'P': Mouse(canvas, qzEVENT_TYPE_MOTION, s.x, s.y); break;
        case 'D': Mouse(canvas, qzEVENT_TYPE_LEFT_DCLICK, s.x, s.y, true); break;
        case 'W': Mouse(canvas, qzEVENT_TYPE_MIDDLE_DOWN, s.x, s.y); break;
        default: FAIL("unknown step");
        }
    }
}

// Box A at (50, 50) and box B at (150, 50), both 40 x 40; a line from (50, 150) to (150, 150);
// the background elsewhere, for instance at (300, 250).
struct Scene : ShapeRun {
    Box a{"A", 40, 40, &log};
    Box b{"B", 40, 40, &log};
    Segment line{"line", 50, 150, 150, 150, &log};
    Scene()
    {
        Place(&a, 50, 50);
        Place(&b, 150, 50);
        Place(&line, 100, 150);
    }
};

}  // namespace

TEST_CASE("the drag state machine: event sequences and the calls they make")
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* calls;
    };
    const Case cases[] = {
        {"a press and a release on a shape click it, on release",
         {{'L', 50, 50}, {'U', 51, 50}},
         "A.LeftClick(51,50)[0,0]"},
        {"3 device pixels in x and in y start no drag",
         {{'L', 50, 50}, {'M', 53, 53}, {'M', 47, 47}, {'U', 53, 53}},
         "A.LeftClick(53,53)[0,0]"},
        {"4 pixels in x start a drag; it ends with an erasing step before the end handler",
         {{'L', 50, 50}, {'M', 54, 50}, {'U', 54, 50}},
         "A.BeginDragLeft(54,50); A.DragLeft-(54,50); A.EndDragLeft(54,50); A.ResetControlPoints; "
         "A.Moved(50,50); canvas.Redraw"},
        {"4 pixels in y start a drag; each step erases at the last point and draws at the new one",
         {{'L', 50, 50}, {'M', 50, 46}, {'M', 50, 30}, {'U', 50, 31}},
         "A.BeginDragLeft(50,46); A.DragLeft-(50,46); A.DragLeft+(50,30); A.DragLeft-(50,30); "
         "A.EndDragLeft(50,31); A.ResetControlPoints; A.Moved(50,35); canvas.Redraw"},
        {"press on A and release on B clicks neither", {{'L', 50, 50}, {'U', 150, 50}}, ""},
        {"press on a shape and release on the background clicks the canvas",
         {{'L', 50, 50}, {'U', 300, 250}},
         "canvas.LeftClick"},
        {"press on the background and release on a shape clicks nothing", {{'L', 300, 250}, {'U', 50, 50}}, ""},
        {"a click on a line reaches the line", {{'L', 100, 150}, {'U', 100, 150}}, "line.LeftClick(100,150)[0,0]"},
        {"a drag starting on a line is a background drag",
         {{'L', 100, 150}, {'M', 110, 150}, {'M', 120, 150}, {'U', 120, 150}},
         "canvas.BeginDragLeft(110,150); canvas.DragLeft-(110,150); canvas.DragLeft+(120,150); "
         "canvas.DragLeft-(120,150); canvas.EndDragLeft(120,150)"},
        {"a drag on the background",
         {{'L', 300, 250}, {'M', 290, 250}, {'U', 280, 250}},
         "canvas.BeginDragLeft(290,250); canvas.DragLeft-(290,250); canvas.EndDragLeft(280,250)"},
        {"a right click on a shape", {{'R', 150, 50}, {'V', 150, 50}}, "B.RightClick[0,0]"},
        {"a right drag of a shape",
         {{'R', 150, 50}, {'N', 160, 50}, {'V', 161, 50}},
         "B.BeginDragRight(160,50); B.DragRight-(160,50); B.EndDragRight(161,50)"},
        {"a right click and a right drag on the background",
         {{'R', 300, 250}, {'V', 300, 250}, {'R', 300, 250}, {'N', 300, 240}, {'V', 300, 240}},
         "canvas.RightClick; canvas.BeginDragRight; canvas.DragRight-; canvas.EndDragRight"},
        {"plain motion, double clicks and middle presses do nothing",
         {{'P', 50, 50}, {'D', 50, 50}, {'W', 50, 50}},
         ""},
        {"motion with a button held but no press seen does nothing", {{'M', 50, 50}, {'M', 80, 80}}, ""},
        {"a release after a drag's end is a plain release",
         {{'L', 300, 250}, {'M', 310, 250}, {'U', 310, 250}, {'U', 310, 250}},
         "canvas.BeginDragLeft(310,250); canvas.DragLeft-(310,250); canvas.EndDragLeft(310,250); canvas.LeftClick"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Scene scene;
        Play(scene.canvas, c.steps);
        CHECK(scene.log.Joined() == c.calls);
        CHECK(scene.canvas->GetDragState() == DRAG_IDLE);
    }
}

TEST_CASE("the drag tolerance counts device pixels, so a scaled canvas starts drags sooner")
{
    Scene scene;
    scene.canvas->GetDC()->SetUserScale(2, 2);
    Play(scene.canvas, {{'L', 50, 50}, {'M', 51.5f, 50}});
    CHECK(scene.log.Joined() == "");  // 1.5 units: 2 pixels
    Play(scene.canvas, {{'M', 52, 50}});  // 2 units: 4 pixels
    CHECK(scene.log.Joined() == "A.BeginDragLeft(52,50)");
    CHECK(scene.canvas->GetDragState() == DRAG_LEFT_DRAGGING);
}

TEST_CASE("a drag moves the shape with the pointer from where the drag began, snapped to the grid")
{
    Scene scene;
    // The drag begins at (70, 62), 20 and 12 units from A's centre: the release at (79, 72) puts
    // the centre at (59, 60), which snaps to (60, 60).
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 57, 50, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 70, 62, true);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 79, 72);
    CHECK(scene.a.GetX() == 60.0f);
    CHECK(scene.a.GetY() == 60.0f);

    scene.canvas->SetSnapToGrid(FALSE);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 62, 60, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 70, 60, true);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 83.5f, 71);
    CHECK(scene.a.GetX() == 73.5f);
    CHECK(scene.a.GetY() == 71.0f);

    // Shift and control arrive as the keys 1 and 2.
    scene.log.Clear();
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 150, 50, true, false, KEY_SHIFT | KEY_CTRL);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 150, 50, false, false, KEY_SHIFT | KEY_CTRL);
    CHECK(scene.log.Joined() == "B.LeftClick(150,50)[3,0]");
}

TEST_CASE("a second press replaces the pressed shape; a deleted shape receives no more of its drag")
{
    Scene scene;
    // Left press on A, then a right press on B: the right release clicks B, not A.
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 50, 50, true);
    Mouse(scene.canvas, qzEVENT_TYPE_RIGHT_DOWN, 150, 50, true, true);
    Mouse(scene.canvas, qzEVENT_TYPE_RIGHT_UP, 150, 50, true);
    CHECK(scene.log.Joined() == "B.RightClick[0,0]");
    scene.log.Clear();

    Box* doomed = scene.Place(new Box("C", 20, 20, &scene.log), 250, 50);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 250, 50, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 260, 50, true);
    delete doomed;
    CHECK(scene.canvas->GetDragState() == DRAG_IDLE);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 270, 50, true);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 270, 50);
    // The rest of the drag is ignored; the release over empty space is a click of the canvas.
    CHECK(scene.log.Joined() == "C.BeginDragLeft(260,50); canvas.LeftClick");
}
