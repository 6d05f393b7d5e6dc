// The shape canvas's grid, and what shapes leave on the paper when they draw, erase, flash and are
// dragged.
#include "shape_fixture.h"
#include "shapes/ArrowHead.h"
#include "shapes/ObjectRegion.h"
#include "shapes/RectangleObject.h"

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

namespace {

// A box that, drawn for the first time, moves another shape out of sight and redraws the canvas.
class RedrawingBox : public Box
{
public:
    RedrawingBox(ObjectCanvas* theCanvas, CanvasObject* theMoved)
        : Box("redrawing", 20, 20), canvasToRedraw(theCanvas), moved(theMoved)
    {
    }
    void OnDraw() override
    {
        Box::OnDraw();
        if (draws == 1) {
            moved->Move(5000, 5000, FALSE);
            canvasToRedraw->Redraw();
        }
    }
    ObjectCanvas* canvasToRedraw;
    CanvasObject* moved;
};

}  // namespace

TEST_CASE("a redraw started by a shape the canvas draws leaves the first redraw its own findings")
{
    ShapeRun run;
    Paper paper(100, 100);
    Box first("first", 20, 20), last("last", 20, 20);
    RedrawingBox redrawing(run.canvas, &last);
    first.SetX(20);
    first.SetY(20);
    redrawing.SetX(50);
    redrawing.SetY(50);
    last.SetX(80);
    last.SetY(80);
    for (CanvasObject* shape : {(CanvasObject*)&first, (CanvasObject*)&redrawing, (CanvasObject*)&last})
        shape->AddToCanvas(run.canvas);
    SetShapesDC(run.canvas->GetShapeList(), &paper.dc, FALSE);
    run.canvas->Redraw();
    // The inner redraw finds the last box gone and draws the other two again; the outer one goes
    // on to the last box, which it found in sight.
    CHECK(first.draws == 2);
    CHECK(redrawing.draws == 2);
    CHECK(last.draws == 1);
    for (CanvasObject* shape : {(CanvasObject*)&first, (CanvasObject*)&redrawing, (CanvasObject*)&last})
        shape->RemoveFromCanvas(run.canvas);
}

namespace {

// A plain rectangle that counts its drawings, and those made while its context clips (it
// answers with the rectangle's class).
class CountedBox : public RectangleObject
{
public:
    CountedBox(float w, float h) : RectangleObject(w, h) {}
    void OnDraw() override
    {
        ++draws;
        clippedDraws += GetDC() && GetDC()->clipping;
        RectangleObject::OnDraw();
    }
    int draws = 0, clippedDraws = 0;
};

// A plain line through two points.
LineObject* StraightLine(float x1, float y1, float x2, float y2)
{
    LineObject* line = new LineObject;
    line->MakeLineControlPoints(2);
    line->SetEnds(x1, y1, x2, y2);
    line->SetX((x1 + x2) / 2);
    line->SetY((y1 + y2) / 2);
    return line;
}

}  // namespace

TEST_CASE("a redraw leaves the pixels of every shape drawn in order, though it passes over shapes painted over")
{
    PaperRun run;
    qzColour black(0, 0, 0), red(200, 0, 0), green(0, 150, 0), blue(0, 0, 220), grey(128, 128, 128);
    qzPen* thin = GlobalPenList->FindOrCreatePen(&black, 1, qzSOLID);
    qzPen* wide = GlobalPenList->FindOrCreatePen(&red, 3, qzSOLID);
    qzPen* none = GlobalPenList->FindOrCreatePen(&black, 0, qzSOLID);
    qzPen* dashed = GlobalPenList->FindOrCreatePen(&blue, 1, qzDOT);
    qzBrush* fills[] = {GlobalBrushList->FindOrCreateBrush(&green, qzSOLID),
                        GlobalBrushList->FindOrCreateBrush(&grey, qzSOLID),
                        GlobalBrushList->FindOrCreateBrush(&blue, qzCROSS_HATCH), TransparentBrush};
    std::vector<CanvasObject*> shapes;
    // A line listed first, under a box listed after it.
    shapes.push_back(StraightLine(70.5f, 230.5f, 110.5f, 240.5f));
    // A crowded strip, as a layout scaled into a wide box leaves it: boxes two or three units
    // apart in y, at fractional places, in pens of no, one and three pixels, solid, hatched and
    // transparent brushes or none, some with rounded corners, a shadow or a text longer than the box.
    std::vector<CountedBox*> boxes;
    for (int i = 0; i < 90; i++) {
        CountedBox* box = new CountedBox(i % 4 == 0 ? 60 : 40, i % 5 == 0 ? 30 : 20);
        box->SetX(20 + (float)(i * 53 % 330) + 0.37f * (float)(i % 3));
        box->SetY(40 + (float)(i % 9) * 2.3f);
        qzPen* pens[] = {thin, thin, none, wide, dashed};
        box->SetPen(pens[i % 5]);
        // Every 19th has no brush of its own and fills with the one drawn before it.
        box->SetBrush(i % 19 == 18 ? nullptr : fills[i % 7 == 6 ? 3 : i % 11 == 10 ? 2 : i % 2]);
        if (i % 13 == 12)
            box->SetCornerRadius(-0.3f);
        if (i % 17 == 16)
            box->SetShadowMode(2, FALSE);
        boxes.push_back(box);
        shapes.push_back(box);
    }
    // A box wholly under one listed two later, and between them one without a brush of its own,
    // which fills with the brush of the box before it whether or not that box is drawn.
    qzColour orange(255, 128, 0);
    const struct {
        float x, y, w, h;
        qzBrush* brush;
    } trio[] = {{300, 240, 30, 20, GlobalBrushList->FindOrCreateBrush(&orange, qzSOLID)},
                {350, 200, 30, 20, nullptr},
                {300, 240, 50, 40, fills[1]}};
    CountedBox* under = nullptr;
    for (const auto& t : trio) {
        CountedBox* box = new CountedBox(t.w, t.h);
        box->SetX(t.x);
        box->SetY(t.y);
        box->SetPen(thin);
        box->SetBrush(t.brush);
        boxes.push_back(box);
        shapes.push_back(box);
        if (!under)
            under = box;
    }
    // Two boxes under a third with a text: the first's region with a font of its own, the others'
    // with none (their default taken away). The text takes the first's font, though the first
    // two are passed over, and the second selects the text's colour after it.
    CountedBox* fontless = nullptr;
    for (int i = 0; i < 3; i++) {
        CountedBox* box = new CountedBox(i == 2 ? 60 : 40, i == 2 ? 40 : 20);
        box->SetX(45);
        box->SetY(275);
        box->SetPen(thin);
        box->SetBrush(fills[i % 2]);
        ((ObjectRegion*)box->GetRegions().First()->Data())
            ->SetFont(i == 0 ? GlobalFontList->FindOrCreateFont(20, qzDECORATIVE, qzNORMAL, qzBOLD) : nullptr);
        boxes.push_back(box);
        shapes.push_back(box);
        fontless = box;
    }
    // Pairs of boxes, the second over the first, in each pen: of the same place and size at whole
    // and at fractional places, and with the second a unit smaller to the right and below. Only a
    // plain one-pixel pen paints over every pixel of an outline where the first's lies.
    qzPen* pairPens[] = {thin, none, dashed, wide};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 2; k++) {
                const float smaller = j == 2 && k == 1 ? 1.0f : 0.0f;
                CountedBox* box = new CountedBox(30 - smaller, 20 - smaller);
                box->SetX(40 + 60 * (float)i + (j == 1 ? 0.5f : 0) - smaller / 2);
                box->SetY(130 + 30 * (float)j + (j == 1 ? 0.25f : 0) - smaller / 2);
                box->SetPen(k == 0 ? GlobalPenList->FindOrCreatePen(&red, 1, qzSOLID) : pairPens[i]);
                box->SetBrush(fills[k]);
                boxes.push_back(box);
                shapes.push_back(box);
            }
    // Boxes over the first line, and reaching past each edge of the paper.
    const float edges[][2] = {{90, 235}, {-5, 150}, {398, 150}, {200, -3}, {200, 303}};
    for (const auto& at : edges) {
        CountedBox* box = new CountedBox(80, 40);
        box->SetX(at[0]);
        box->SetY(at[1]);
        box->SetPen(thin);
        box->SetBrush(fills[0]);
        boxes.push_back(box);
        shapes.push_back(box);
    }
    // Large boxes each mostly under the next, in each pen, one with a text and one with a shadow:
    // where logical units are pixels, each is drawn clipped to the part of it that shows.
    std::vector<CountedBox*> stack;
    for (int i = 0; i < 6; i++) {
        CountedBox* box = new CountedBox(110, 60);
        box->SetX(250 + 22 * (float)i + (i == 3 ? 0.5f : 0));
        box->SetY(150 + (i == 5 ? 0.25f : 0));
        qzPen* pens[] = {thin, wide, none, thin, dashed, thin};
        box->SetPen(pens[i]);
        box->SetBrush(fills[i % 2]);
        if (i == 4)
            box->SetShadowMode(2, FALSE);
        boxes.push_back(box);
        stack.push_back(box);
        shapes.push_back(box);
    }
    // Lines over everything: across the strip with arrowheads and a label, and steep and short.
    LineObject* across = StraightLine(5.5f, 30.25f, 390.5f, 70.75f);
    across->AddArrow(ARROW_ARROW, ARROW_POSITION_END, 10, 0, "end");
    across->SetPen(thin);
    across->SetBrush(fills[1]);
    shapes.push_back(across);
    shapes.push_back(StraightLine(150, 10, 152, 120));
    for (CanvasObject* shape : shapes)
        shape->AddToCanvas(run.canvas);
    SetShapesDC(run.canvas->GetShapeList(), &run.paper.dc, FALSE);
    // Fonts in some of the strip's regions, none in the others: a text without a font of its own
    // takes the one selected last, though the boxes that selected it are passed over.
    qzFont* fonts[] = {GlobalFontList->FindOrCreateFont(14, qzROMAN, qzITALIC, qzBOLD),
                       GlobalFontList->FindOrCreateFont(7, qzSWISS, qzNORMAL, qzNORMAL)};
    for (int i = 0; i < 90; i++)
        if (i % 6 == 1 || i % 6 == 4)
            ((ObjectRegion*)boxes[(size_t)i]->GetRegions().First()->Data())->SetFont(fonts[i % 6 == 4]);
    boxes[3]->FormatText("a text far longer than its box, in several lines of words");
    stack[0]->FormatText("a text across the box and under the next ones");
    for (int i : {20, 45, 62, 87})
        boxes[(size_t)i]->FormatText("words");
    fontless->FormatText("Wide");
    across->FormatText("label", 0);

    struct View {
        float scale, originX, originY;
    };
    for (const View& view : {View{1, 0, 0}, View{1, 7, -4}, View{0.5f, 0, 0}, View{1.3f, 0, 0}, View{2, 3, 2}}) {
        CAPTURE(view.scale);
        CAPTURE(view.originX);
        run.paper.dc.SetUserScale(view.scale, view.scale);
        run.paper.dc.SetLogicalOrigin(view.originX, view.originY);
        for (CountedBox* box : boxes)
            box->draws = box->clippedDraws = 0;
        const morvatest::Pixels redrawn = run.Fresh();
        int skipped = 0;
        for (CountedBox* box : boxes)
            skipped += box->draws == 0;
        const bool underDrawn = under->draws > 0;
        int stackDraws = 0, clipped = 0;
        for (CountedBox* box : stack) {
            stackDraws += box->draws;
            clipped += box->clippedDraws;
        }
        run.paper.dc.Clear();
        for (CanvasObject* shape : shapes)
            shape->Draw();
        const morvatest::Pixels all = run.paper.Read();
        size_t differing = 0;
        for (size_t i = 0; i < all.rgb.size(); i++)
            differing += all.rgb[i] != redrawn.rgb[i];
        CHECK(differing == 0);
        // Much of the strip lies under boxes listed after it.
        if (view.scale == 1) {
            CHECK(skipped >= 10);
            CHECK(!underDrawn);
        }
        // Those whose part that shows is much smaller than their box were clipped to it (a box
        // whose pen reaches past the next one's, or with a shadow, shows along its whole width).
        if (view.scale == 1) {
            CHECK(stackDraws == 6);
            CHECK(clipped == 2);
        } else {
            CHECK(clipped == 0);
        }
    }
    for (CanvasObject* shape : shapes) {
        shape->RemoveFromCanvas(run.canvas);
        delete shape;
    }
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
