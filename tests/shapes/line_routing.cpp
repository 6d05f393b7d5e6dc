// Lines between shapes: where their ends meet the shapes (outlines, attachment points, spacing
// along a side, loops, alignment), and the base's bookkeeping of the lines at each attachment.
#include "shape_fixture.h"
#include "shapes/EllipseObject.h"
#include "shapes/RectangleObject.h"

using namespace shapetest;

namespace {

// A line that counts how often it is erased and drawn.
struct CountingLine : LineObject {
    int erased = 0, drawn = 0;
    void OnErase() override
    {
        // Counted before the base runs, so the number tells how often the call was made, whatever
        // the base then does with it.
        ++erased;
        LineObject::OnErase();
    }
    void Draw() override
    {
        ++drawn;
        LineObject::Draw();
    }
};

// A line of the given number of points from one shape to another, on the canvas and routed.
template <class L = LineObject>
L* Join(ShapeRun& run, CanvasObject* from, CanvasObject* to, int fromAttachment = 0, int toAttachment = 0,
        int pointCount = 2)
{
    // The line is allocated here and belongs to the caller, who hands it to Release.
    L* line = new L;
    line->MakeLineControlPoints(pointCount);
    from->AddLine(line, to, fromAttachment, toAttachment);
    // A line that skips this step has no device context and does not follow its shapes, which a
    // test below relies on.
    line->AddToCanvas(run.canvas);
    line->Show(TRUE);
    return line;
}

struct Ends {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Ends EndsOf(LineObject* line)
{
    Ends e;
    line->GetEnds(&e.x1, &e.y1, &e.x2, &e.y2);
    return e;
}

// Returns the line's own point, so writing through it changes the route. Points count from 0 with
// the ends included, and the index must exist, since the node found is used at once.
qzPoint* PointOf(LineObject* line, int i)
{
    return (qzPoint*)line->GetLineControlPoints()->Nth(i)->Data();
}

// Takes a joined line apart in order: out of the shapes' lists, off the canvas, then freed, so
// that neither is left with a pointer to a deleted line. The line must be on a canvas.
void Release(LineObject* line)
{
    line->Unlink();
    line->RemoveFromCanvas(line->GetCanvas());
    delete line;
}

// The line's order in the shape's list, by client data names.
std::string Order(CanvasObject* shape)
{
    std::string out;
    for (qzNode* node = shape->GetLines().First(); node; node = node->Next())
        out += (out.empty() ? "" : " ") + NameOf((CanvasObject*)node->Data());
    return out;
}

// A 100 x 50 hub at (200, 150) joined at its attachment 0 to three 20 x 20 shapes above it.
struct HubRun : ShapeRun {
    RectangleObject* hub;
    std::vector<CanvasObject*> others;
    std::vector<LineObject*> lines;
    // The hub can be placed in the initialiser because the ShapeRun base, which does the placing,
    // is already constructed. Its top side runs from x = 150 to 250 at y = 125.
    HubRun() : hub(Place(new RectangleObject(100, 50), 200, 150))
    {
        for (int i = 0; i < 3; ++i) {
            others.push_back(Place(new RectangleObject(20, 20), 100.0f + 100 * i, 30));
            lines.push_back(Join(*this, hub, others.back(), 0, 0));
        }
    }
    // Lines go first because they are linked to the hub and to the other shapes; the canvas in the
    // base outlives this body.
    ~HubRun()
    {
        for (LineObject* line : lines)
            Release(line);
        for (CanvasObject* shape : others)
            delete shape;
        delete hub;
    }
};

}  // namespace

TEST_CASE("a straight line runs centre to centre and stops at both outlines")
{
    struct Case {
        const char* kind;
        bool shadow;
        float fromEnd;  // x where the line leaves the shape at (100, 100), 100 wide and 50 high
    };
    // Without a shadow the right outline is at 100 + 50 = 150. The shadow offset of 12 widens the
    // shape, and half of it shows at this end, giving 156. The circle stays at 150 even with a
    // shadow.
    const Case cases[] = {
        {"rectangle", false, 150}, {"rectangle", true, 156}, {"ellipse", false, 150},
        {"ellipse", true, 156},    {"circle", false, 150},   {"circle", true, 150},
    };
    ShapeRun run;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.kind));
        CAPTURE(c.shadow);
        CanvasObject* shape = std::string(c.kind) == "rectangle" ? (CanvasObject*)new RectangleObject(100, 50)
                              : std::string(c.kind) == "ellipse" ? (CanvasObject*)new EllipseObject(100, 50)
                                                                 : (CanvasObject*)new CircleObject(100);
        run.Place(shape, 100, 100);
        shape->SetShadowMode(c.shadow ? 1 : 0);
        shape->SetShadowOffsets(12, 12);
        RectangleObject* target = run.Place(new RectangleObject(60, 40), 300, 100);
        LineObject* line = Join(run, shape, target);
        shape->MoveLinks();
        Ends e = EndsOf(line);
        CHECK(e.x1 == doctest::Approx(c.fromEnd));
        CHECK(e.y1 == doctest::Approx(100));
        // The target is 60 wide around x = 300, so its left outline is at 270. The line's own x is
        // then the midpoint of the two ends, such as (150 + 270) / 2 = 210.
        CHECK(e.x2 == doctest::Approx(270));
        CHECK(e.y2 == doctest::Approx(100));
        CHECK(line->GetX() == doctest::Approx((e.x1 + e.x2) / 2));
        Release(line);
        delete target;
        delete shape;
    }
}

TEST_CASE("line ends: bent lines, attachment points and lines without a context")
{
    ShapeRun run;
    RectangleObject* a = run.Place(new RectangleObject(100, 50), 100, 100);
    RectangleObject* b = run.Place(new RectangleObject(60, 40), 300, 100);

    SUBCASE("a bent line leaves each shape towards its first interior point")
    {
        LineObject* line = Join(run, a, b, 0, 0, 3);
        // The bend at (100, 300) is straight below the first shape, so the line leaves its bottom
        // at y = 125. From (300, 100) the way to the bend goes left and down equally, so it
        // crosses the bottom of the second shape 20 below and 20 left of its centre, at (280,
        // 120).
        PointOf(line, 1)->x = 100;
        PointOf(line, 1)->y = 300;
        a->MoveLinks();
        Ends e = EndsOf(line);
        CHECK(e.x1 == doctest::Approx(100));
        CHECK(e.y1 == doctest::Approx(125));
        CHECK(e.x2 == doctest::Approx(280));
        CHECK(e.y2 == doctest::Approx(120));
        Release(line);
    }
    SUBCASE("unset interior points go to the middle of the ends' box")
    {
        LineObject* line = Join(run, a, b, 0, 0, 3);
        // The interior point is still unset when the move starts, and these ends give it a box to
        // be centred in: x from 100 to 300 at y = 100, hence (200, 100).
        line->SetEnds(100, 100, 300, 100);
        a->MoveLinks();
        CHECK(PointOf(line, 1)->x == doctest::Approx(200));
        CHECK(PointOf(line, 1)->y == doctest::Approx(100));
        CHECK(EndsOf(line).x1 == doctest::Approx(150));
        Release(line);
    }
    SUBCASE("an attachment point overrides the outline, and the other end heads for it")
    {
        a->SetAttachmentMode(TRUE);
        // Attachment 2 is the middle of the bottom side, (100, 125). The other end aims from (300,
        // 100) at that point and not at the centre: on reaching the left side, 30 of the 200
        // across, it has dropped 25 * 30 / 200 = 3.75.
        LineObject* line = Join(run, a, b, 2, 0);
        a->MoveLinks();
        Ends e = EndsOf(line);
        CHECK(e.x1 == doctest::Approx(100));
        CHECK(e.y1 == doctest::Approx(125));
        CHECK(e.x2 == doctest::Approx(270));
        CHECK(e.y2 == doctest::Approx(103.75));
        Release(line);
    }
    SUBCASE("without a device context a line stays where it was")
    {
        // Built by hand instead of through Join, so it is never put on a canvas; that is also why
        // it is unlinked and deleted directly rather than through Release.
        LineObject* line = new LineObject;
        line->MakeLineControlPoints(2);
        line->SetEnds(1, 2, 3, 4);
        a->AddLine(line, b);
        a->MoveLinks();
        Ends e = EndsOf(line);
        CHECK((e.x1 == 1.0f && e.y2 == 4.0f));
        line->Unlink();
        delete line;
    }
    delete a;
    delete b;
}

TEST_CASE_FIXTURE(HubRun, "lines sharing a side are spread along it in the order of the shape's list")
{
    hub->SetAttachmentMode(TRUE);
    struct Case {
        bool spacing;
        float x[3];
    };
    // With spacing, n lines divide the side into n + 1 equal parts: 150 + 100 * (i + 1) / 4 gives
    // 175, 200 and 225. Without it they all meet the middle of the side.
    for (const Case& c : {Case{true, {175, 200, 225}}, Case{false, {200, 200, 200}}}) {
        CAPTURE(c.spacing);
        hub->SetSpaceAttachments(c.spacing);
        hub->MoveLinks();
        for (int i = 0; i < 3; ++i) {
            Ends e = EndsOf(lines[i]);
            CHECK(e.x1 == doctest::Approx(c.x[i]));
            CHECK(e.y1 == doctest::Approx(125));
        }
    }
    // The order of the list decides the places, whether the hub or a line's other end moves.
    hub->SetSpaceAttachments(TRUE);
    qzList none;
    hub->SortLines(0, none);  // no order given: unchanged
    qzList reversed;
    for (int i = 2; i >= 0; --i)
        reversed.Append(lines[i]);
    hub->SortLines(0, reversed);
    // The shape is moved to where it already stands, so the line is laid again and only the new
    // list order can change its end: now last of three, it goes to 225.
    others[0]->Move(100, 30);
    CHECK(EndsOf(lines[0]).x1 == doctest::Approx(225));
    hub->MoveLinks();
    CHECK(EndsOf(lines[2]).x1 == doctest::Approx(175));
    CHECK(EndsOf(lines[1]).x1 == doctest::Approx(200));
    // Outside a move the places are counted on the spot.
    int nth = -5, count = 0;
    // The return value is the number of lines on that side, and nth is the line's place from 0.
    // The last argument picks the end asked about: FALSE for lines leaving the shape, TRUE for
    // lines arriving at it.
    CHECK(lines[2]->FindNth(hub, &nth, &count, FALSE) == 3);
    CHECK(nth == 0);
    lines[0]->FindNth(hub, &nth, &count, FALSE);
    CHECK(nth == 2);
    lines[0]->FindNth(others[0], &nth, &count, TRUE);
    CHECK((nth == 0 && count == 1));
    // A line that is not joined to the shape gets the place -1, yet the count of the side is still
    // filled in.
    LineObject stranger;
    stranger.FindNth(hub, &nth, &count, FALSE);
    CHECK((nth == -1 && count == 3));
}

TEST_CASE_FIXTURE(HubRun, "places are counted at shapes with attachments only; one that takes attachments later counts then")
{
    hub->SetSpaceAttachments(TRUE);
    // Without attachments the hub's lines run towards its centre, whichever moves.
    hub->MoveLinks();
    others[0]->Move(100, 30);
    for (LineObject* line : lines)
        CHECK(EndsOf(line).y1 == doctest::Approx(125));
    // Aiming from the hub's centre (200, 150) at (100, 30), the line crosses the top side at about
    // 179, not at the spaced place 175.
    CHECK(EndsOf(lines[0]).x1 != doctest::Approx(175));
    // Taking attachments without a change of lines keeps the counts: the hub, never counted,
    // is counted when a neighbour's move lays a line, or when a line is laid alone.
    hub->SetAttachmentMode(TRUE);
    // This neighbour does not really change place; the move only makes its line be laid again,
    // which is when the hub's lines get counted.
    others[2]->Move(300, 30);
    CHECK(EndsOf(lines[2]).x1 == doctest::Approx(225));
    // Laying this one line, without any shape moving, must find its place among three as well.
    lines[0]->OnMoveLink(TRUE);
    CHECK(EndsOf(lines[0]).x1 == doctest::Approx(175));
    // Shapes moved with their lines waiting, the lines laid afterwards, each end counted as its
    // line is laid: the places of a move of the hub itself.
    CanvasObject::linesWait = TRUE;
    hub->Move(220, 170);
    others[1]->Move(220, 40);
    CanvasObject::linesWait = FALSE;
    CHECK(EndsOf(lines[1]).x1 == doctest::Approx(200));  // not laid yet
    qzList reversed;
    for (int i = 2; i >= 0; --i)
        reversed.Append(lines[i]);
    hub->SortLines(0, reversed);
    for (LineObject* line : lines) {
        // Counting comes right before laying, so each line takes its place from the list as it was
        // just sorted.
        line->CountPlacesAtEnds();
        line->OnMoveLink(TRUE);
    }
    // The hub's top side now runs from 170 to 270 at y = 145. In the reversed list the last line
    // comes first, at 195, and the first line comes last, at 245.
    const float spread[3] = {245, 220, 195};
    for (int i = 0; i < 3; ++i) {
        CAPTURE(i);
        CHECK(EndsOf(lines[i]).x1 == doctest::Approx(spread[i]));
        CHECK(EndsOf(lines[i]).y1 == doctest::Approx(145));
    }
}

TEST_CASE("a loop takes two neighbouring places and carries its interior points")
{
    ShapeRun run;
    RectangleObject* shape = run.Place(new RectangleObject(90, 60), 200, 200);
    shape->SetAttachmentMode(TRUE);
    LineObject* loop = Join(run, shape, shape, 0, 0, 4);
    PointOf(loop, 1)->x = 170;
    PointOf(loop, 1)->y = 100;
    PointOf(loop, 2)->x = 230;
    PointOf(loop, 2)->y = 100;
    // These are the places the loop should get: the top side runs from 155 to 245, and two ends
    // divide its 90 into thirds, at 185 and 215.
    loop->SetEnds(185, 170, 215, 170);
    shape->MoveLinks();
    // Both ends are on the same shape, but the shape lists the loop once; the side still counts
    // two places for it.
    CHECK(shape->GetLines().Number() == 1);
    Ends e = EndsOf(loop);
    CHECK(e.x1 == doctest::Approx(185));
    CHECK(e.x2 == doctest::Approx(215));
    CHECK(e.y1 == doctest::Approx(170));

    shape->Erase();
    // The move is by (10, 20), and the interior points must shift by the same amount, as they
    // would otherwise stay behind: (170, 100) becomes (180, 120).
    shape->Move(210, 220);
    CHECK(PointOf(loop, 1)->x == doctest::Approx(180));
    CHECK(PointOf(loop, 1)->y == doctest::Approx(120));
    CHECK(PointOf(loop, 2)->x == doctest::Approx(240));
    CHECK(EndsOf(loop).y2 == doctest::Approx(190));

    // A loop from the top side to the right side is placed on each side among that side's lines.
    RectangleObject* other = run.Place(new RectangleObject(20, 20), 400, 220);
    LineObject* right = Join(run, shape, other, 1, 0);
    // The from end stays on the top side and the to end goes to the right side, which now runs
    // from y = 190 to 250. The loop was joined before the other line, so it comes first there.
    loop->SetAttachments(0, 1);
    shape->MoveLinks();
    CHECK(EndsOf(loop).x1 == doctest::Approx(210));           // alone on the top side
    CHECK(EndsOf(loop).y2 == doctest::Approx(190 + 60 / 3.0));  // first of two on the right side
    CHECK(EndsOf(right).y1 == doctest::Approx(190 + 2 * 60 / 3.0));

    Release(right);
    Release(loop);
    delete other;
    delete shape;
}

TEST_CASE("an end aligned to its next point meets the side square, clamped to the corner")
{
    ShapeRun run;
    RectangleObject* shape = run.Place(new RectangleObject(100, 50), 200, 200);
    RectangleObject* other = run.Place(new RectangleObject(20, 20), 60, 40);
    shape->SetAttachmentMode(TRUE);
    LineObject* line = Join(run, shape, other, 0, 0, 3);
    // This x lies left of the top side, which runs from 150 to 250, so an end straight below the
    // point would miss the shape and is held at the corner, 150.
    PointOf(line, 1)->x = 120;
    PointOf(line, 1)->y = 40;
    // FALSE names the from end and TRUE the to end; type 2 aligns the end to its next point, and
    // setting it for one end leaves the other at 0.
    line->SetAlignmentType(FALSE, 2);
    CHECK(line->GetAlignmentType(FALSE) == 2);
    CHECK(line->GetAlignmentType(TRUE) == 0);
    shape->MoveLinks();
    Ends e = EndsOf(line);
    CHECK(e.x1 == doctest::Approx(150));
    CHECK(e.y1 == doctest::Approx(175));

    // Within the side the end sits right below the point.
    PointOf(line, 1)->x = 210;
    shape->MoveLinks();
    CHECK(EndsOf(line).x1 == doctest::Approx(210));
    Release(line);
    delete other;
    delete shape;
}

TEST_CASE("a line laid once both its shapes moved has the ends found twice from their new places")
{
    // Ends on outlines follow from the shapes' places and the interior points alone; an end at an
    // attachment aligned to its next point follows the other end, so its ends are found a second
    // time from the first answer.
    struct Case {
        const char* what;
        bool fromAttached, toAttached, aligned;
        int points;
    };
    const Case cases[] = {
        {"outline to outline", false, false, false, 2},
        {"outline to outline, bent", false, false, false, 3},
        {"outline to ellipse, bent twice", false, false, false, 4},
        {"attachment to outline", true, false, false, 2},
        {"aligned attachment to outline", true, false, true, 2},
        {"outline to aligned attachment", false, true, true, 2},
        {"attachment to attachment, bent", true, true, false, 3},
    };
    ShapeRun run;
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        RectangleObject* a = run.Place(new RectangleObject(100, 50), 100, 100);
        CanvasObject* b = c.points == 4 ? (CanvasObject*)run.Place(new EllipseObject(60, 40), 300, 110)
                                        : (CanvasObject*)run.Place(new RectangleObject(60, 40), 300, 110);
        a->SetAttachmentMode(c.fromAttached);
        b->SetAttachmentMode(c.toAttached);
        LineObject* line = Join(run, a, b, c.fromAttached ? 1 : 0, c.toAttached ? 3 : 0, c.points);
        // The attached end is the one aligned. The aligned cases have just one attached end, so
        // toAttached alone tells which it is.
        line->SetAlignmentType(c.toAttached, c.aligned ? 2 : 0);
        if (c.points > 2) {
            PointOf(line, 1)->x = 180;
            PointOf(line, 1)->y = 40;
        }
        if (c.points > 3) {
            PointOf(line, 2)->x = 260;
            PointOf(line, 2)->y = 60;
        }
        // Lays the line at the old places first, so that the later laying starts from real but
        // outdated ends.
        a->MoveLinks();
        // Both shapes move while the line waits without a context; an aligned end's side spans
        // the other end's old and new heights.
        qzDC* context = line->GetDC();
        // Without a context neither move lays the line, so it still has its old ends when both
        // shapes are in their new places.
        line->SetDC(nullptr);
        a->Move(140, 90);
        b->Move(360, 100);
        line->SetDC(context);
        const Ends before = EndsOf(line);
        line->OnMoveLink(TRUE);
        const Ends laid = EndsOf(line);
        // Puts the old ends back, so that the passes below start from the same state as OnMoveLink
        // did.
        line->SetEnds(before.x1, before.y1, before.x2, before.y2);
        Ends twice = before;
        // The second pass sees the ends that the first one set, which matters when an aligned end
        // follows the other end.
        for (int pass = 0; pass < 2; pass++) {
            line->FindLineEndPoints(&twice.x1, &twice.y1, &twice.x2, &twice.y2);
            line->SetEnds(twice.x1, twice.y1, twice.x2, twice.y2);
        }
        // Compared exactly, not approximately: laying the line once must give the very same
        // numbers as the two passes.
        CHECK(laid.x1 == twice.x1);
        CHECK(laid.y1 == twice.y1);
        CHECK(laid.x2 == twice.x2);
        CHECK(laid.y2 == twice.y2);
        CHECK(laid.x2 > 300);  // the ends left the old places
        Release(line);
        delete a;
        delete b;
    }
}

TEST_CASE("attachment counts, validity and positions of the base")
{
    struct Case {
        std::vector<int> ids;
        int count;
        bool valid3, valid5, validMinus1;
    };
    // The count is the highest id plus one, but at least 4: ids 0 and 7 give 8, and id 1 alone
    // gives 4. Validity does not follow from the count: 5 is below 8 and still invalid without a
    // point of that id, while -1 is valid once a point has it. The side number 3 is valid in every
    // case.
    const Case cases[] = {
        {{}, 4, true, false, false},
        {{0, 7}, 8, true, false, false},
        {{1}, 4, true, false, false},
        {{5, -1}, 6, true, true, true},
    };
    ShapeRun run;
    for (const Case& c : cases) {
        RectangleObject shape(40, 20);
        for (int id : c.ids)
            shape.GetAttachments().Append(new AttachmentPoint(id, 1, 2));
        CAPTURE(c.ids.size());
        CHECK(shape.GetNumberOfAttachments() == c.count);
        CHECK(bool(shape.AttachmentIsValid(3)) == c.valid3);
        CHECK(bool(shape.AttachmentIsValid(5)) == c.valid5);
        CHECK(bool(shape.AttachmentIsValid(-1)) == c.validMinus1);
    }

    RectangleObject shape(40, 20);
    shape.SetX(10);
    shape.SetY(20);
    shape.GetAttachments().Append(new AttachmentPoint(9, 5, -5));
    float x = 0, y = 0;
    // Attachment mode off: every attachment is the centre.
    for (int attachment : {0, 2, 9, 12}) {
        CHECK(shape.GetAttachmentPosition(attachment, &x, &y));
        CHECK((x == 10.0f && y == 20.0f));
    }
    shape.SetAttachmentMode(TRUE);
    // A user point is an offset from the centre: (10 + 5, 20 - 5) = (15, 15).
    CHECK(shape.GetAttachmentPosition(9, &x, &y));
    CHECK((x == 15.0f && y == 15.0f));
    // An unknown attachment is reported as a failure, but the outputs are still set, to the
    // centre.
    CHECK(!shape.GetAttachmentPosition(12, &x, &y));
    CHECK((x == 10.0f && y == 20.0f));

    // Scaling user points: by the ratio of sizes, not at all from a size of 0.
    shape.SetSize(80, 10);
    CHECK(((AttachmentPoint*)shape.GetAttachments().First()->Data())->x == 10.0f);
    CHECK(((AttachmentPoint*)shape.GetAttachments().First()->Data())->y == -2.5f);
    EllipseObject flat(0, 0);
    flat.GetAttachments().Append(new AttachmentPoint(4, 3, 3));
    // There is no ratio to a size of 0, so the point keeps its offset of 3.
    flat.SetSize(30, 30);
    CHECK(((AttachmentPoint*)flat.GetAttachments().First()->Data())->x == 3.0f);
}

TEST_CASE("adding and removing lines keeps one entry on each shape")
{
    ShapeRun run;
    RectangleObject a(10, 10), b(10, 10);
    LineObject line, loop;
    a.AddLine(&line, &b, 1, 3);
    // Joining the same line again must not list it twice; the shape ends up with two entries, this
    // line and the loop.
    a.AddLine(&line, &b, 1, 3);
    a.AddLine(&loop, &a);
    CHECK(a.GetLines().Number() == 2);
    CHECK(b.GetLines().Number() == 1);
    CHECK(line.GetFrom() == &a);
    CHECK(line.GetTo() == &b);
    CHECK(line.GetAttachmentFrom() == 1);
    CHECK(line.GetAttachmentTo() == 3);
    CHECK(line.IsEnd(&b));

    // Called on one shape, this takes the line out of the lists of both, while the line keeps its
    // pointers to them. Unlink, used on the loop below, clears the line's side as well.
    b.RemoveLine(&line);
    CHECK(a.GetLines().Number() == 1);
    CHECK(b.GetLines().Number() == 0);
    CHECK(line.GetFrom() == &a);  // the line itself is untouched
    loop.Unlink();
    CHECK(a.GetLines().Number() == 0);
    CHECK(loop.GetFrom() == nullptr);
}

TEST_CASE("a dropped line end takes its place among the lines of its side")
{
    struct Case {
        float x, y;
        const char* order;
    };
    // The shape spans x 0 to 40 with its top side at y = 25, where the other lines end at 10, 20
    // and 30. A drop at x = 15 falls between the first two, so the moved line goes right before
    // l20. The line on the other side, whose end has x = 0, takes no part in the comparison and
    // keeps its place.
    const Case cases[] = {
        {15, 30, "l10 side moved l20 l30"},
        {5, 30, "moved l10 side l20 l30"},
        {35, 30, "l10 side l20 l30 moved"},
        {100, 100, "l10 side l20 l30 moved"},  // off the shape: nothing changes
    };
    ShapeRun run;
    for (const Case& c : cases) {
        CAPTURE(c.x);
        RectangleObject* shape = run.Place(new RectangleObject(40, 40), 20, 45);
        RectangleObject* distant = run.Place(new RectangleObject(10, 10), 300, 250);
        std::vector<CountingLine*> lines;
        const char* names[] = {"l10", "side", "l20", "l30", "moved"};
        const float ends[] = {10, 0, 20, 30, 25};
        for (int i = 0; i < 5; ++i) {
            CountingLine* line = Join<CountingLine>(run, shape, distant, i == 1 ? 1 : 0, 0);
            line->SetClientData((void*)names[i]);
            // Ends are set by hand, so the order is judged from these values and not from a layout
            // of the lines.
            line->SetEnds(ends[i], 25, 300, 250);
            lines.push_back(line);
        }
        // The moved line ends at the shape (its to end) on the top side.
        lines[4]->Unlink();
        distant->AddLine(lines[4], shape, 0, 0);
        lines[4]->SetEnds(300, 250, 25, 25);
        // Taken out and appended so that the moved line starts last, wherever AddLine had put it;
        // the case that changes nothing depends on this starting order.
        shape->GetLines().DeleteObject(lines[4]);
        shape->GetLines().Append(lines[4]);

        shape->MoveLineToNewAttachment(lines[4], c.x, c.y);
        CHECK(Order(shape) == c.order);
        // An accepted drop erases the neighbouring line once, even when the order stays the same
        // as for x = 35; a drop off the shape erases nothing.
        CHECK(lines[0]->erased == (c.x == 100 ? 0 : 1));
        for (CountingLine* line : lines)
            Release(line);
        delete distant;
        delete shape;
    }
}

TEST_CASE("sorting the lines of an attachment ignores lines of other attachments")
{
    ShapeRun run;
    RectangleObject shape(40, 40), other(10, 10);
    LineObject l1, side, l2, l3;
    const char* names[] = {"l1", "side", "l2", "l3"};
    LineObject* lines[] = {&l1, &side, &l2, &l3};
    for (int i = 0; i < 4; ++i) {
        lines[i]->SetClientData((void*)names[i]);
        shape.AddLine(lines[i], &other, i == 1 ? 2 : 0, 0);
    }
    // The list names a line of another attachment and leaves out l2. The first is ignored and
    // stays ahead, the named lines follow in the given order, and l2 comes after them rather than
    // being lost.
    qzList ordered;
    ordered.Append(&l3);
    ordered.Append(&side);
    ordered.Append(&l1);
    shape.SortLines(0, ordered);
    CHECK(Order(&shape) == "side l3 l1 l2");
    for (LineObject* line : lines)
        line->Unlink();
}

TEST_CASE("the lines at an attachment are erased and drawn only on a shown shape")
{
    ShapeRun run;
    Composite* group = run.Place(new Composite("group", 100, 100), 100, 100);
    RectangleObject* part = new RectangleObject(20, 20);
    group->Adopt(part, 100, 100);
    part->AddToCanvas(run.canvas);
    part->Show(TRUE);
    RectangleObject* distant = run.Place(new RectangleObject(10, 10), 300, 100);
    CountingLine* top = Join<CountingLine>(run, group, distant, 0, 0);
    CountingLine* right = Join<CountingLine>(run, group, distant, 1, 0);
    CountingLine* inner = Join<CountingLine>(run, part, distant, 0, 0);

    // The first argument chooses the attachment and the second whether children are included, so
    // only the line at attachment 0 is erased.
    group->EraseLinks(0, FALSE);
    CHECK(top->erased == 1);
    CHECK(right->erased == 0);
    // Here -1 stands for all attachments, and TRUE takes in the child's line too.
    group->DrawLinks(-1, TRUE);
    CHECK(top->drawn == 1);
    CHECK(right->drawn == 1);
    CHECK(inner->drawn == 1);

    // From here on the counts must stay at 1, since a hidden shape neither erases nor draws its
    // lines.
    group->Show(FALSE);
    group->EraseLinks(-1, TRUE);
    group->DrawLinks(-1, TRUE);
    part->Show(TRUE);  // a shown child of a hidden shape is not visited
    group->DrawLinks(-1, TRUE);
    CHECK(top->erased == 1);
    CHECK(top->drawn == 1);
    CHECK(inner->drawn == 1);

    for (LineObject* line : {(LineObject*)top, (LineObject*)right, (LineObject*)inner})
        Release(line);
    // The part and the group are deleted separately, so the tie is cut on both sides first and
    // neither destructor finds the other.
    part->SetParent(nullptr);
    group->GetChildren().Clear();
    delete part;
    delete distant;
    delete group;
}
