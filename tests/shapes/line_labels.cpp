// The labels of a line: formatting into the three regions, where the texts stand, and the label
// shapes of a selected line, dragged and sized with the mouse.
#include <string>

#include "shape_fixture.h"
#include "shapes/ControlPoint.h"
#include "shapes/RectangleObject.h"

using namespace shapetest;

namespace {

// A line that records its clicks.
class Connector : public LineObject
{
public:
    explicit Connector(Log* connectorLog) : log(connectorLog) {}
    void OnLeftClick(float x, float y, int, int) override { log->Add("line.LeftClick" + Fmt("(%g,%g)", x, y)); }
    void OnRightClick(float x, float y, int, int) override { log->Add("line.RightClick" + Fmt("(%g,%g)", x, y)); }
    Log* log;
};

ObjectRegion* RegionOf(LineObject& line, int i)
{
    return (ObjectRegion*)line.GetRegions().Nth(i)->Data();
}

void SizeOf(ObjectRegion* region, float* w, float* h)
{
    region->GetSize(w, h);
}

// Two boxes on paper and a straight line from (70, 100) to (330, 100) between them.
struct Scene : PaperRun {
    RectangleObject a{40, 40}, b{40, 40};
    Connector line{&log};
    Scene()
    {
        Place(&a, 50, 100);
        Place(&b, 350, 100);
        line.MakeLineControlPoints(2);
        line.SetEnds(50, 100, 350, 100);
        a.AddLine(&line, &b);
        Place(&line, 200, 100);
        line.OnMoveLink(TRUE);
    }
    ~Scene()
    {
        line.Select(FALSE);
        line.Unlink();
        a.Select(FALSE);
        b.Select(FALSE);
    }
};

}  // namespace

TEST_CASE("a new line's regions and formatting into them")
{
    Scene scene;
    LineObject& line = scene.line;
    for (int i = 0; i < 3; ++i) {
        float w, h;
        SizeOf(RegionOf(line, i), &w, &h);
        CHECK((w == 150.0f && h == 50.0f));
        CHECK(RegionOf(line, i)->GetFormattedText().Number() == 0);
    }
    line.Select(TRUE);
    for (int i = 0; i < 3; ++i)
        CHECK(line.GetLabelShape(i) == nullptr);
    CHECK(scene.canvas->GetShapeList()->Number() == 5);  // the shapes, the line and its two handles
    line.Select(FALSE);

    // A region of no size takes 100 x 50 for a text before breaking it; an empty text leaves it.
    ObjectRegion* start = RegionOf(line, 1);
    start->SetSize(0, 0);
    line.FormatText("", 1);
    float w, h;
    SizeOf(start, &w, &h);
    CHECK((w == 0.0f && h == 0.0f));
    CHECK(start->GetFormattedText().Number() == 0);
    line.FormatText("x", 1);
    SizeOf(start, &w, &h);
    CHECK((w == 100.0f && h == 50.0f));
    CHECK(start->GetFormattedText().Number() == 1);
    CHECK(line.GetTextFormatted());

    // Words that do not fit the region less 5 wrap.
    line.FormatText("one two three four five six seven eight nine ten eleven", 1);
    CHECK(start->GetFormattedText().Number() > 1);

    // Without a device context nothing happens.
    LineObject loose;
    loose.FormatText("text", 0);
    CHECK(RegionOf(loose, 0)->GetText() == nullptr);
}

TEST_CASE("format bit 4 fits the region, and its label shape, to the text")
{
    Scene scene;
    LineObject& line = scene.line;
    ObjectRegion* middle = RegionOf(line, 0);
    line.FormatText("short", 0);
    line.Select(TRUE);
    LabelObject* label = line.GetLabelShape(0);
    REQUIRE(label != nullptr);
    CHECK(label->GetControlPoints().Number() == 8);

    line.SetFormatMode(FORMAT_SIZE_TO_CONTENTS | FORMAT_CENTRED, 0);
    line.FormatText("a considerably longer text than the region was made for", 0);
    float w, h;
    SizeOf(middle, &w, &h);
    CHECK(w > 150.0f);
    CHECK(h < 50.0f);
    CHECK(middle->GetFormattedText().Number() == 1);
    float lw, lh;
    label->GetOwnSize(&lw, &lh);
    CHECK((lw == w && lh == h));
    CHECK(label->Selected());
    CHECK(label->GetControlPoints().Number() == 8);

    // Selecting again makes the label shape anew, with one set of handles.
    line.Select(FALSE);
    line.Select(TRUE);
    CHECK(line.GetLabelShape(0)->GetControlPoints().Number() == 8);
    CHECK(scene.canvas->GetShapeList()->Number() == 5 + 1 + 8);
}

TEST_CASE("where the label texts stand on lines of two to five points")
{
    struct Case {
        std::initializer_list<std::pair<float, float>> points;
        float middleX, middleY;
    };
    const Case cases[] = {
        {{{0, 0}, {100, 40}}, 50, 20},
        {{{0, 0}, {100, 0}, {100, 100}}, 50, 0},                       // the first segment
        {{{0, 0}, {100, 0}, {100, 100}, {200, 100}}, 100, 50},         // the second of three
        {{{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 0}}, 100, 50},  // the second of four
    };
    PaperRun run;
    for (const Case& c : cases) {
        LineObject line;
        SetPoints(line, c.points);
        float x = -1, y = -1;
        line.GetLabelPosition(0, &x, &y);
        CHECK((x == c.middleX && y == c.middleY));
        line.GetLabelPosition(1, &x, &y);
        CHECK((x == 0.0f && y == 0.0f));
        line.GetLabelPosition(2, &x, &y);
        CHECK((x == c.points.end()[-1].first && y == c.points.end()[-1].second));
        x = 7;
        line.GetLabelPosition(3, &x, &y);
        CHECK(x == 7.0f);
    }

    // Drawn: a red text on a white box that hides the line, centred on the label point.
    PaperRun& paperRun = run;
    LineObject line;
    SetPoints(line, {{20, 40}, {120, 40}, {120, 140}, {220, 140}, {220, 40}});
    paperRun.Place(&line, 0, 0);
    line.SetTextColour("RED", 0);
    line.FormatText("Mid", 0);
    line.FormatText("S", 1);
    const morvatest::Pixels pixels = paperRun.Fresh();
    // The middle text sits around (120, 90); the line below it is hidden by its box.
    int redNear = 0;
    for (int y = 80; y <= 100; ++y)
        for (int x = 100; x <= 140; ++x)
            redNear += pixels.At(x, y) == 0xFF0000;
    CHECK(redNear > 10);
    CHECK(pixels.At(120, 70) == kWhite);
    CHECK(pixels.At(120, 120) == kBlack);
    // The start text's box covers the line around the first point.
    CHECK(pixels.At(40, 40) == kWhite);
    CHECK(pixels.At(110, 40) == kBlack);

    // Text suppressed: no boxes and no texts.
    line.SetTextSuppressed(TRUE);
    CHECK(paperRun.Fresh().At(40, 40) == kBlack);
}

TEST_CASE("label shapes: dragged, clicked, drawn only with handles, and deleted on deselection")
{
    Scene scene;
    LineObject& line = scene.line;
    ObjectRegion* middle = RegionOf(line, 0);
    middle->SetSize(80, 30);
    line.FormatText("Label", 0);
    line.Select(TRUE);
    LabelObject* label = line.GetLabelShape(0);
    REQUIRE(label != nullptr);
    CHECK(line.GetLabelShape(1) == nullptr);
    CHECK(label->GetLine() == &line);
    CHECK(label->GetRegion() == middle);
    CHECK(label->GetClassInfo() == QZ_CLASSINFO(LabelObject));
    CHECK((label->GetX() == 200.0f && label->GetY() == 100.0f));
    // On top of the line and its handles.
    CHECK(scene.canvas->GetShapeList()->Nth(5)->Data() == label);

    // A click on it is the line's, where it happened.
    scene.log.Clear();
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 230, 110, true);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 230, 110);
    Mouse(scene.canvas, qzEVENT_TYPE_RIGHT_DOWN, 190, 90, false, true);
    Mouse(scene.canvas, qzEVENT_TYPE_RIGHT_UP, 190, 90);
    CHECK(scene.log.Joined() == "line.LeftClick(230,110); line.RightClick(190,90)");

    // Dragged 20 to the right (from where the drag began): the text goes with it.
    scene.log.Clear();
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_DOWN, 226, 110, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 230, 110, true);
    Mouse(scene.canvas, qzEVENT_TYPE_MOTION, 250, 110, true);
    Mouse(scene.canvas, qzEVENT_TYPE_LEFT_UP, 250, 110);
    CHECK((label->GetX() == 220.0f && label->GetY() == 100.0f));
    float ox, oy;
    middle->GetPosition(&ox, &oy);
    CHECK((ox == 20.0f && oy == 0.0f));
    CHECK(scene.log.Joined() == "canvas.Redraw");
    CHECK(scene.paper.Read().rgb == scene.Fresh().rgb);

    // The line's end moves: the text keeps 20 to the right of the new middle.
    scene.b.Erase();
    scene.b.Move(350, 200);
    float mx = 0, my = 0;
    line.GetLabelPosition(0, &mx, &my);
    CHECK(my > 100.0f);
    CHECK(label->GetX() == doctest::Approx(mx + 20));
    CHECK(label->GetY() == doctest::Approx(my));
    middle->GetPosition(&ox, &oy);
    CHECK(ox == doctest::Approx(20));
    CHECK(oy == doctest::Approx(0));

    // Sized by its bottom-right handle, 4 units outside its corner, it sizes the region: the box
    // grows by 24 x 14 from the top-left corner.
    ControlPoint* corner = (ControlPoint*)label->GetControlPoints().Nth(4)->Data();
    label->SetCentreResize(FALSE);
    const float cornerX = label->GetX() + corner->GetXOffset(), cornerY = label->GetY() + corner->GetYOffset();
    Drag(scene.canvas, cornerX, cornerY, cornerX + 20, cornerY + 10);
    float w, h;
    middle->GetSize(&w, &h);
    CHECK((w == 104.0f && h == 44.0f));
    middle->GetPosition(&ox, &oy);
    CHECK(ox == doctest::Approx(32));
    CHECK(oy == doctest::Approx(7));
    CHECK(scene.paper.Read().rgb == scene.Fresh().rgb);

    // With handles off the texts show but not the dashed boxes.
    const float left = label->GetX() - w / 2;
    const int labelY = int(label->GetY());
    auto edgePixels = [&](const morvatest::Pixels& pixels) {
        int n = 0;
        for (int y = labelY - 15; y <= labelY + 15; ++y)
            n += pixels.At(int(left), y) != kWhite;
        return n;
    };
    morvatest::Pixels shown = scene.Fresh();
    CHECK(edgePixels(shown) > 5);
    line.SetDrawHandles(FALSE);
    morvatest::Pixels hidden = scene.Fresh();
    CHECK(edgePixels(hidden) == 0);
    CHECK(hidden.CountOf(kBlack) < shown.CountOf(kBlack));
    line.SetDrawHandles(TRUE);

    // Deselecting deletes the label shapes; the regions keep their sizes and offsets.
    line.Select(FALSE);
    CHECK(line.GetLabelShape(0) == nullptr);
    CHECK(scene.canvas->GetShapeList()->Number() == 3);
    middle->GetSize(&w, &h);
    CHECK((w == 104.0f && h == 44.0f));
    middle->GetPosition(&ox, &oy);
    CHECK(ox == doctest::Approx(32));
    CHECK(oy == doctest::Approx(7));
}
