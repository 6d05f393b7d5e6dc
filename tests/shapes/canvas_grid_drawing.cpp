// The shape canvas's grid, and what shapes leave on the paper when they draw, erase, flash and are
// dragged.
#include "shape_fixture.h"

using namespace shapetest;

namespace {

// 20 x 20 boxes at the places (entries with a name, x and y), listed on the canvas in order.
template <class Places> std::vector<Box*> PlaceBoxes(ObjectCanvas* canvas, const Places& places)
{
    std::vector<Box*> boxes;
    for (const auto& p : places) {
        boxes.push_back(new Box(p.name, 20, 20));
        boxes.back()->SetX(p.x);
        boxes.back()->SetY(p.y);
        boxes.back()->AddToCanvas(canvas);
    }
    return boxes;
}

void RemoveBoxes(ObjectCanvas* canvas, const std::vector<Box*>& boxes)
{
    for (Box* box : boxes) {
        box->RemoveFromCanvas(canvas);
        delete box;
    }
}

}  // namespace

TEST_CASE("Snap moves each coordinate to the grid, truncating towards zero")
{
    ShapeRun run;
    struct Case {
        float spacing, in, out;
    };
    const Case cases[] = {
        {5, 12.4f, 10}, {5, 12.5f, 15}, {5, -7, 0},      {5, -2.4f, 0},  {5, 2.4f, 0},
        {5, -12.5f, -10}, {5, -13, -10}, {10, 14.9f, 10}, {10, 15, 20},  {5, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.spacing);
        CAPTURE(c.in);
        run.canvas->SetGridSpacing(c.spacing);
        float x = c.in, y = c.in;
        run.canvas->Snap(&x, &y);
        CHECK(x == c.out);
        CHECK(y == c.out);
    }
    run.canvas->SetSnapToGrid(FALSE);
    float x = 12.4f, y = -7;
    run.canvas->Snap(&x, &y);
    CHECK(x == 12.4f);
    CHECK(y == -7.0f);
    // Coordinates far beyond any integer stay finite.
    run.canvas->SetSnapToGrid(TRUE);
    x = 3e30f;
    y = -3e30f;
    run.canvas->Snap(&x, &y);
    CHECK(std::isfinite(x));
    CHECK(std::isfinite(y));
}

TEST_CASE("a shape draws nothing until it is shown; the canvas redraws only shapes without a parent")
{
    ShapeRun run;
    Paper paper(100, 100);
    Composite group("group", 80, 80);
    Box part("part", 20, 20);
    group.Adopt(&part);
    group.AddToCanvas(run.canvas);
    SetShapesDC(run.canvas->GetShapeList(), &paper.dc, FALSE);
    CHECK(part.IsShown());
    CHECK(part.GetDC() == &paper.dc);
    CHECK(!part.GetDrawHandles());

    group.Show(FALSE);
    part.SetX(50);
    part.SetY(50);
    part.Draw();
    CHECK(part.draws == 0);
    CHECK(paper.Read().CountOf(kWhite) == 100u * 100u);

    group.Show(TRUE);
    qzCursor* cursor = run.canvas->GetCursor();
    run.canvas->Redraw();
    CHECK(part.draws == 1);  // once, by its parent: the canvas skips it
    CHECK(group.draws == 0);
    CHECK(run.canvas->GetCursor() == cursor);
    part.Draw();
    CHECK(part.draws == 2);
    const Extent e = ExtentOfNot(paper.Read(), kWhite);
    CheckExtent(e, 40, 40, 59, 59);
}

TEST_CASE("the canvas redraws only shapes that may show in the area their context reaches")
{
    ShapeRun run;
    Paper paper(100, 100);
    struct Placed {
        const char* name;
        float x, y;
        bool drawn;  // at 1:1 on the 100 x 100 paper
    };
    // Within 100 units of the paper's edge counts as showing: text and arrowheads reach past a box.
    const Placed placed[] = {{"inside", 50, 50, true},    {"in the margin", 190, 50, true},
                             {"right", 400, 50, false},    {"below", 50, 400, false},
                             {"above left", -300, -300, false}};
    std::vector<Box*> boxes = PlaceBoxes(run.canvas, placed);
    // Lines go by their points: one crossing the paper with both ends far outside shows, one
    // wholly elsewhere does not, one without points always draws.
    Segment across("across", -1000, 50, 1000, 50), away("away", 800, 800, 900, 900), bare("bare", 0, 0, 0, 0);
    SetPoints(across, {{-1000, 50}, {1000, 50}});
    SetPoints(away, {{800, 800}, {900, 900}});
    for (Segment* line : {&across, &away, &bare})
        line->AddToCanvas(run.canvas);
    SetShapesDC(run.canvas->GetShapeList(), &paper.dc, FALSE);

    run.canvas->Redraw();
    for (size_t i = 0; i < boxes.size(); i++) {
        CAPTURE(placed[i].name);
        CHECK(boxes[i]->draws == (placed[i].drawn ? 1 : 0));
    }
    CHECK(across.draws == 1);
    CHECK(away.draws == 0);
    CHECK(bare.draws == 1);
    CHECK(ExtentOfNot(paper.Read(), kWhite).y1 <= 50);

    // Scaled down, the same paper reaches every shape right of and below its origin.
    paper.dc.SetUserScale(0.05f, 0.05f);
    run.canvas->Redraw();
    for (size_t i = 0; i < boxes.size(); i++) {
        CAPTURE(placed[i].name);
        CHECK(boxes[i]->draws == (placed[i].drawn ? 2 : placed[i].x > 0 ? 1 : 0));
    }
    CHECK(away.draws == 1);
    RemoveBoxes(run.canvas, boxes);
    for (Segment* line : {&across, &away, &bare})
        line->RemoveFromCanvas(run.canvas);
}

TEST_CASE("an erased area drawn again brings back the shapes in it and those over them, in their order")
{
    ShapeRun run;
    Paper paper(200, 200);
    struct Placed {
        const char* name;
        float x, y;
        int draws;
    };
    // The area meets "in it" only; "below" overlaps it from under (listed before), "over" from
    // above (listed after) and comes back over it; "apart" meets nothing drawn again.
    const Placed placed[] = {{"below", 50, 65, 0}, {"in it", 50, 50, 1}, {"over", 65, 50, 1}, {"apart", 150, 150, 0}};
    std::vector<Box*> boxes = PlaceBoxes(run.canvas, placed);
    SetShapesDC(run.canvas->GetShapeList(), &paper.dc, FALSE);
    DrawnBox area;
    run.canvas->RedrawArea(area);  // an empty area: nothing
    area.Add(35, 42, 45, 50);
    run.canvas->RedrawArea(area);
    for (size_t i = 0; i < boxes.size(); i++) {
        CAPTURE(placed[i].name);
        CHECK(boxes[i]->draws == placed[i].draws);
    }
    RemoveBoxes(run.canvas, boxes);
}

TEST_CASE("erasing fills the shape's largest box with white, widened by 2 and the pen's width")
{
    struct Case {
        const char* what;
        int penWidth;
        int shadow;
        Extent cleared;
    };
    const Case cases[] = {
        {"pen of width 1", 1, 0, {37, 42, 61, 56}},
        {"pen of width 3", 3, 0, {35, 40, 61, 56}},
        {"shadow on", 1, 1, {34, 39, 64, 59}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ShapeRun run;
        Paper paper(100, 100);
        paper.dc.SetPen(BlackPen);
        paper.dc.SetBrush(BlackBrush);
        paper.dc.DrawRectangle(0, 0, 100, 100);
        // A box of 20 x 10 at (50, 50).
        Box box("box", 20, 10);
        box.SetX(50);
        box.SetY(50);
        box.SetDC(&paper.dc);
        box.SetPen(c.penWidth == 3 ? RedPen : BlackPen);
        box.SetShadowMode(c.shadow);
        box.Erase();  // hidden: nothing happens
        CHECK(paper.Read().CountOf(kBlack) == 100u * 100u);
        box.Show(TRUE);
        box.Erase();
        const Extent e = ExtentOfNot(paper.Read(), kBlack);
        CheckExtent(e, c.cleared.x1, c.cleared.y1, c.cleared.x2, c.cleared.y2);
        CHECK(paper.Read().CountOf(kWhite) ==
              size_t(c.cleared.x2 - c.cleared.x1 + 1) * size_t(c.cleared.y2 - c.cleared.y1 + 1));
    }
}

TEST_CASE("a drag outline is a black dashed box drawn with the inverting function: drawn twice, it is gone")
{
    ShapeRun run;
    Paper paper(120, 100);
    Box box("box", 20, 20);
    run.Place(&box, 50, 50);
    box.SetDC(&paper.dc);
    box.Draw();

    box.OnBeginDragLeft(50, 50, 0, 0);  // erases the shape, draws the outline where it was
    const morvatest::Pixels outline = paper.Read();
    const size_t black = outline.CountOf(kBlack);
    CHECK(black > 20u);
    CHECK(black < 80u);  // dashed: gaps in the 80 pixels of the outline
    for (int y = 0; y < outline.height; ++y)
        for (int x = 0; x < outline.width; ++x)
            if (outline.At(x, y) != kWhite) {
                CAPTURE(x);
                CAPTURE(y);
                CHECK(outline.At(x, y) == kBlack);
                CHECK(((x == 40 || x == 60) || (y == 40 || y == 60)));
            }

    box.OnDragLeft(FALSE, 50, 50, 0, 0);
    CHECK(paper.Read().CountOf(kWhite) == 120u * 100u);
    box.OnDragLeft(TRUE, 80, 61, 0, 0);  // the outline follows the pointer, snapped
    const Extent moved = ExtentOfNot(paper.Read(), kWhite);
    CHECK(moved.x1 == 70);
    CHECK(moved.y1 == 50);
    box.OnDragLeft(FALSE, 80, 61, 0, 0);
    CHECK(paper.Read().CountOf(kWhite) == 120u * 100u);

    box.OnEndDragLeft(80, 61, 0, 0);
    CHECK(box.GetX() == 80.0f);
    CHECK(box.GetY() == 60.0f);
    const Extent drawn = ExtentOfNot(paper.Read(), kWhite);
    CheckExtent(drawn, 70, 50, 89, 69);
}

TEST_CASE("a flash leaves the shape drawn as usual; the rubber band takes the dashed pen and no fill")
{
    ShapeRun run;
    Paper plain(60, 60), flashed(60, 60);
    Box a("a", 20, 20), b("b", 20, 20);
    for (auto [box, paper] : {std::pair{&a, &plain}, std::pair{&b, &flashed}}) {
        box->SetX(30);
        box->SetY(30);
        box->SetBrush(BlueBrush);
        box->SetDC(&paper->dc);
        box->Show(TRUE);
    }
    a.Draw();
    b.Flash();
    CHECK(b.draws == 2);
    CHECK(plain.Read().rgb == flashed.Read().rgb);
    CHECK(flashed.dc.GetLogicalFunction() == qzCOPY);

    auto* dc = run.canvas->GetDC();
    dc->SetLogicalFunction(qzXOR);
    run.canvas->DrawOutline(10, 10, 50, 40);
    CHECK(dc->GetPen() == BlackDashPen);
    CHECK(dc->GetBrush() == TransparentBrush);
    CHECK(dc->GetLogicalFunction() == qzXOR);
    dc->SetLogicalFunction(qzCOPY);
}
