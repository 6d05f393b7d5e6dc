// Finding the shape under a point, and the shape canvas's list of shapes.
#include "shape_fixture.h"
#include "shapes/ControlPoint.h"
#include "shapes/EllipseObject.h"
#include "shapes/PolygonObject.h"
#include "shapes/RectangleObject.h"

#include <memory>
#include <set>

using namespace shapetest;

TEST_CASE("FindShape: lines first, a line on a shape's face wins, one crossing its edge loses")
{
    ShapeRun run;
    // A big rectangle; line "inner" lies within its box, line "across" leaves it through the right
    // edge; "far" runs 2 units beside "nearby" (above it in the list), "tie" on top of "same".
    Box big("big", 200, 100);
    Segment inner("inner", 60, 80, 140, 80);
    Segment across("across", 150, 120, 250, 120);
    Segment nearLine("nearby", 20, 250, 120, 250);
    Segment farLine("far", 20, 252, 120, 252);
    Segment same("same", 200, 250, 300, 250);
    Segment tie("tie", 200, 250, 300, 250);
    run.Place(&big, 100, 100);
    for (Segment* s : {&inner, &across, &nearLine, &farLine, &same, &tie})
        run.Place(s, s->GetX(), s->GetY());

    struct Probe {
        float x, y;
        const char* found;
    };
    const Probe probes[] = {
        {100, 80, "inner"},   // on the inner line and on the rectangle: the line lies on the face
        {100, 90, "big"},     // on the rectangle only
        {190, 120, "big"},    // on the crossing line and the rectangle: the rectangle wins
        {230, 120, "across"}, // on the crossing line only
        {60, 250.5f, "nearby"}, // both lines hit: the nearer wins
        {60, 251.5f, "far"},
        {250, 250, "tie"},    // equal distance: the upper of the two
        {300, 200, "none"},
    };
    for (const Probe& p : probes) {
        CAPTURE(p.x);
        CAPTURE(p.y);
        int attachment = -1;
        CHECK(NameOf(run.canvas->FindShape(p.x, p.y, &attachment)) == p.found);
        CHECK(attachment == 0);
    }

    // The class filter and the exclusion look at lines and shapes alike.
    int attachment;
    CHECK(run.canvas->FindShape(190, 120, &attachment, QZ_CLASSINFO(LineObject)) == &across);
    CHECK(run.canvas->FindShape(100, 90, &attachment, QZ_CLASSINFO(LineObject)) == nullptr);
    CHECK(run.canvas->FindShape(100, 80, &attachment, nullptr, &inner) == &big);
    CHECK(run.canvas->FindShape(250, 250, &attachment, nullptr, &tie) == &same);
    // Hidden shapes are not found.
    inner.Show(FALSE);
    CHECK(run.canvas->FindShape(100, 80, &attachment) == &big);
}

TEST_CASE("FindShape: composites are found through their parts, divisions themselves")
{
    ShapeRun run;
    Composite group("group", 200, 100);
    Box left("left", 40, 40), right("right", 40, 40);
    group.Adopt(&left, 50, 100);
    group.Adopt(&right, 150, 100);
    run.Place(&group, 100, 100);

    Division cell("cell", 100, 100);
    Box inside("inside", 20, 20);
    cell.Adopt(&inside, 300, 100);
    run.Place(&cell, 300, 100);
    Segment line("line", 260, 130, 380, 130);  // crosses the division's right edge
    run.Place(&line, line.GetX(), line.GetY());

    int attachment;
    CHECK(run.canvas->FindShape(50, 100, &attachment) == &left);
    CHECK(run.canvas->FindShape(150, 100, &attachment) == &right);
    CHECK(run.canvas->FindShape(100, 100, &attachment) == nullptr);  // the composite between its parts
    CHECK(run.canvas->FindShape(280, 70, &attachment) == &cell);
    CHECK(run.canvas->FindShape(300, 100, &attachment) == &inside);
    CHECK(run.canvas->FindShape(280, 130, &attachment) == &line);  // a line beats a division
    // The class filter: only divisions; and excluding the composite excludes its parts.
    CHECK(run.canvas->FindShape(300, 100, &attachment, QZ_CLASSINFO(DivisionObject)) == &cell);
    CHECK(run.canvas->FindShape(50, 100, &attachment, nullptr, &group) == nullptr);
    CHECK(run.canvas->FindShape(300, 100, &attachment, nullptr, &cell) == nullptr);
}

TEST_CASE("FindShape answers the nearest attachment; FindFirstSensitiveShape climbs to a sensitive ancestor")
{
    ShapeRun run;
    Composite group("group", 100, 100);
    Box part("part", 60, 60);
    group.Adopt(&part, 100, 100);
    run.Place(&group, 100, 100);
    // Attachments 0 to 3 at the sides of the composite and of the part.
    for (CanvasObject* s : {(CanvasObject*)&group, (CanvasObject*)&part}) {
        float w, h;
        s->GetOwnSize(&w, &h);
        s->SetAttachmentMode(TRUE);
        s->GetAttachments().Append(new AttachmentPoint(0, 0, -h / 2));
        s->GetAttachments().Append(new AttachmentPoint(1, w / 2, 0));
        s->GetAttachments().Append(new AttachmentPoint(2, 0, h / 2));
        s->GetAttachments().Append(new AttachmentPoint(3, -w / 2, 0));
    }

    int attachment = -1;
    CHECK(run.canvas->FindShape(125, 100, &attachment) == &part);
    CHECK(attachment == 1);
    CHECK(run.canvas->FindShape(100, 80, &attachment) == &part);
    CHECK(attachment == 0);

    // The part takes no right click: its parent does, with its own attachment at the point.
    part.SetSensitivityFilter(OP_ALL & ~OP_CLICK_RIGHT);
    CHECK(run.canvas->FindFirstSensitiveShape(100, 78, &attachment, OP_CLICK_RIGHT) == &group);
    CHECK(attachment == 0);
    CHECK(run.canvas->FindFirstSensitiveShape(78, 100, &attachment, OP_CLICK_LEFT) == &part);
    CHECK(attachment == 3);
    group.SetSensitivityFilter(0);
    CHECK(run.canvas->FindFirstSensitiveShape(100, 78, &attachment, OP_CLICK_RIGHT) == nullptr);
    CHECK(run.canvas->FindFirstSensitiveShape(300, 200, &attachment, OP_CLICK_LEFT) == nullptr);
}

TEST_CASE("the shape list: adding after a shape, inserting, removing, children following their parents")
{
    ShapeRun run;
    ObjectCanvas* canvas = run.canvas;
    Box a("a", 10, 10), b("b", 10, 10), c("c", 10, 10);
    auto order = [&]() {
        std::string names;
        for (qzNode* n = canvas->GetShapeList()->First(); n; n = n->Next())
            names += NameOf((CanvasObject*)n->Data());
        return names;
    };
    a.AddToCanvas(canvas);
    b.AddToCanvas(canvas);
    c.AddToCanvas(canvas, &a);
    CHECK(order() == "acb");
    CHECK(c.GetCanvas() == canvas);
    CHECK(c.GetDC() == canvas->GetDC());

    // A listed shape stays where it is and keeps its DC.
    Paper paper(10, 10);
    c.SetDC(&paper.dc);
    canvas->AddShape(&c, &b);
    CHECK(order() == "acb");
    CHECK(c.GetDC() == &paper.dc);
    // After the last shape is an append.
    canvas->RemoveShape(&c);
    canvas->AddShape(&c, &b);
    CHECK(order() == "abc");

    // A composite's parts follow it; inserting puts it first and its parts after it.
    Composite group("g", 50, 50);
    Box p("p", 10, 10), q("q", 10, 10);
    group.Adopt(&p);
    group.Adopt(&q);
    group.AddToCanvas(canvas, &a);
    CHECK(order() == "agpqbc");
    group.RemoveFromCanvas(canvas);
    CHECK(order() == "abc");
    group.InsertInCanvas(canvas);
    CHECK(order() == "gpqabc");
    CHECK(q.GetCanvas() == canvas);

    // Removing a selected shape deselects it first.
    group.log = &run.log;
    group.Select(TRUE);
    run.log.Clear();
    group.RemoveFromCanvas(canvas);
    CHECK(!group.Selected());
    CHECK(run.log.Joined() == "g.DeleteControlPoints");

    // Removing every shape deletes none and leaves each its canvas.
    canvas->RemoveAllShapes();
    CHECK(canvas->GetShapeList()->Number() == 0);
    CHECK(a.GetCanvas() == canvas);
    // ShowAll reaches the listed shapes.
    a.AddToCanvas(canvas);
    canvas->ShowAll(TRUE);
    CHECK(a.IsShown());
    CHECK(!b.IsShown());
}

TEST_CASE("shapes outlive their canvas: a deleted canvas leaves them no canvas and no DC")
{
    ShapeRun run;
    Composite* group = new Composite("g", 50, 50);
    Box* part = new Box("p", 10, 10);
    group->Adopt(part);
    run.Place(group, 100, 100);
    delete run.canvas;  // the window goes; the shapes stay with their owner
    CHECK(group->GetCanvas() == nullptr);
    CHECK(part->GetCanvas() == nullptr);
    CHECK(part->GetDC() == nullptr);
    part->Draw();  // draws nothing, reaches nothing freed
    delete part;
    CHECK(group->GetChildren().Number() == 0);
    delete group;
}

namespace {

// The list read both ways agrees with itself and with the canvas's record of each node; returns
// the names of the listed test shapes (handles are counted, not named).
std::string CheckedOrder(ObjectCanvas* canvas, int* handles)
{
    qzList* list = canvas->GetShapeList();
    std::vector<CanvasObject*> forward, backward;
    for (qzNode* n = list->First(); n; n = n->Next()) {
        CHECK(canvas->FindShapeNode((CanvasObject*)n->Data()) == n);
        forward.push_back((CanvasObject*)n->Data());
    }
    for (qzNode* n = list->Last(); n; n = n->Previous())
        backward.insert(backward.begin(), (CanvasObject*)n->Data());
    CHECK(forward == backward);
    CHECK((int)forward.size() == list->Number());
    // The canvas's selection is the list's selected shapes, in list order.
    std::vector<CanvasObject*> selected, scanned;
    canvas->GetSelectedShapes(selected);
    for (CanvasObject* shape : forward)
        if (shape->Selected())
            scanned.push_back(shape);
    CHECK(selected == scanned);
    std::string names;
    *handles = 0;
    for (CanvasObject* shape : forward) {
        if (shape->IsKindOf(QZ_CLASSINFO(ControlPoint)))
            ++*handles;
        else
            names += NameOf(shape);
    }
    return names;
}

}  // namespace

TEST_CASE("taking shapes off the canvas in any order keeps the list and the selection consistent")
{
    ShapeRun run;
    ObjectCanvas* canvas = run.canvas;
    // Each order takes all six shapes off, half of them selected (eight handles each), by one of
    // three means: removal, deletion, or deselection followed by removal.
    struct Case {
        const char* order;  // indexes of the shapes in the order they leave
        int means;          // 0 RemoveFromCanvas, 1 delete, 2 Select(FALSE) then RemoveShape
    };
    const Case cases[] = {
        {"012345", 0}, {"543210", 0}, {"250341", 0}, {"012345", 1},
        {"543210", 1}, {"314052", 1}, {"135024", 2}, {"420531", 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.order);
        CAPTURE(c.means);
        const char* const names[] = {"a", "b", "c", "d", "e", "f"};
        RectangleObject* boxes[6];
        for (int i = 0; i < 6; ++i) {
            boxes[i] = new RectangleObject(10, 10);
            boxes[i]->SetClientData((void*)names[i]);
            run.Place(boxes[i], 20.0f + 30 * i, 50);
        }
        for (int i = 0; i < 6; i += 2)
            boxes[i]->Select(TRUE);
        int handles = 0;
        std::string listed = CheckedOrder(canvas, &handles);
        CHECK(listed == "abcdef");
        CHECK(handles == 24);
        for (const char* step = c.order; *step; ++step) {
            const int i = *step - '0';
            RectangleObject* box = boxes[i];
            if (c.means == 1) {
                delete box;
                boxes[i] = nullptr;
            } else if (c.means == 2) {
                box->Select(FALSE);
                canvas->RemoveShape(box);
            } else {
                box->RemoveFromCanvas(canvas);
            }
            CHECK(canvas->FindShapeNode(box) == nullptr);
            listed.erase(listed.find(names[i]), 1);
            int selectedLeft = 0;
            for (RectangleObject* other : boxes)
                if (other && other->Selected() && canvas->FindShapeNode(other))
                    ++selectedLeft;
            CHECK(CheckedOrder(canvas, &handles) == listed);
            CHECK(handles == 8 * selectedLeft);
        }
        CHECK(canvas->GetShapeList()->Number() == 0);
        for (RectangleObject* box : boxes)
            delete box;
    }
}

TEST_CASE("a shape is listed once: inserting a listed shape moves it, a list given twice a shape keeps one")
{
    ShapeRun run;
    ObjectCanvas* canvas = run.canvas;
    Box a("a", 10, 10), b("b", 10, 10);
    Box* c = new Box("c", 10, 10);
    a.AddToCanvas(canvas);
    b.AddToCanvas(canvas);
    c->AddToCanvas(canvas);
    int handles = 0;
    canvas->InsertShape(c);
    CHECK(CheckedOrder(canvas, &handles) == "cab");
    // AppendNewShape of a listed shape moves it to the end.
    canvas->AppendNewShape(c);
    CHECK(CheckedOrder(canvas, &handles) == "abc");
    // Deleted, it leaves no node naming it.
    delete c;
    CHECK(CheckedOrder(canvas, &handles) == "ab");

    // The list leaves the canvas whole; given back with a shape twice, the shape is listed once.
    qzList* taken = canvas->TakeShapes();
    CHECK(canvas->GetShapeList()->Number() == 0);
    CHECK(canvas->FindShapeNode(&a) == nullptr);
    taken->Append(&a);
    canvas->PutShapes(taken);
    CHECK(CheckedOrder(canvas, &handles) == "ab");
    canvas->RemoveShape(&a);
    CHECK(CheckedOrder(canvas, &handles) == "b");
    canvas->RemoveAllShapes();
    CHECK(canvas->FindShapeNode(&b) == nullptr);
}

namespace {

// Every point of the area, 2 units apart, finds the same shape with the same attachment through
// the canvas's grid as through its whole list; returns the names of the shapes found.
std::set<std::string> CheckGridAgainstList(ObjectCanvas* canvas, qzClassRecord* classInfo = nullptr,
                                           CanvasObject* exclude = nullptr)
{
    std::set<std::string> found;
    int differing = 0;
    std::string firstDifference;
    for (float y = -40; y <= 340; y += 2)
        for (float x = -40; x <= 440; x += 2) {
            int listAttachment = -1, gridAttachment = -1;
            canvas->SetSpatialIndex(FALSE);
            CanvasObject* byList = canvas->FindShape(x, y, &listAttachment, classInfo, exclude);
            canvas->SetSpatialIndex(TRUE);
            CanvasObject* byGrid = canvas->FindShape(x, y, &gridAttachment, classInfo, exclude);
            if (byList != byGrid || listAttachment != gridAttachment) {
                if (differing++ == 0)
                    firstDifference = Fmt("(%g,%g): ", x, y) + NameOf(byList) + " by the list, " + NameOf(byGrid) +
                                      " by the grid";
            }
            if (byList)
                found.insert(byList->GetClientData() ? NameOf(byList) : "unnamed");
        }
    CAPTURE(firstDifference);
    CHECK(differing == 0);
    return found;
}

// The names of the shapes whose centres lie in the area, from the shapes the grid gives for it,
// checked against those the whole list gives.
std::string InArea(ObjectCanvas* canvas, float left, float top, float right, float bottom)
{
    std::string names[2];
    for (int byGrid = 0; byGrid < 2; ++byGrid) {
        canvas->SetSpatialIndex(byGrid);
        std::vector<CanvasObject*> nearby;
        canvas->ShapesInArea(left, top, right, bottom, nearby);
        for (CanvasObject* shape : nearby) {
            const float x = shape->GetX(), y = shape->GetY();
            if (shape->GetClientData() && x >= left && x <= right && y >= top && y <= bottom)
                names[byGrid] += NameOf(shape);
        }
    }
    CHECK(names[0] == names[1]);
    return names[1];
}

}  // namespace

TEST_CASE("the canvas's grid finds what a search of the whole list finds, as shapes move, grow, hide and go")
{
    ShapeRun run;
    ObjectCanvas* canvas = run.canvas;
    // Overlapping boxes across the grid's cells, one hidden, one larger than the grid files
    // (tried everywhere), an ellipse, a triangle, a composite with two parts, a division, a bent
    // line with a label and a straight one; one box selected, so its handles are on the canvas.
    RectangleObject a(100, 60), b(90, 90), hidden(50, 50), huge(3000, 40), selected(30, 30);
    EllipseObject ellipse(70, 40);
    PolygonObject triangle;
    triangle.Create(new qzList(new qzPoint(0, -30), new qzPoint(30, 20), new qzPoint(-30, 20), nullptr));
    Composite group("g", 80, 50);
    Box p("p", 30, 30), q("q", 30, 30);
    group.Adopt(&p, -20, 0);
    group.Adopt(&q, 20, 0);
    Division division("d", 60, 40);
    LineObject bent, straight;
    bent.MakeLineControlPoints(3);
    straight.MakeLineControlPoints(2);
    const char* names[] = {"a", "b", "hidden", "huge", "selected", "ellipse", "triangle", "bent", "straight"};
    CanvasObject* named[] = {&a, &b, &hidden, &huge, &selected, &ellipse, &triangle, &bent, &straight};
    for (int i = 0; i < 9; ++i)
        named[i]->SetClientData((void*)names[i]);
    run.Place(&a, 60, 60);
    run.Place(&b, 100, 80);
    run.Place(&hidden, 70, 70);
    hidden.Show(FALSE);
    run.Place(&huge, 200, 250);
    run.Place(&selected, 300, 40);
    run.Place(&ellipse, 250, 120);
    run.Place(&triangle, 320, 180);
    run.Place(&group, 180, 40);
    group.Show(TRUE);
    run.Place(&division, 60, 180);
    bent.AddToCanvas(canvas);
    bent.Show(TRUE);
    bent.SetEnds(20, 150, 380, 300);
    ((qzPoint*)bent.GetLineControlPoints()->First()->Next()->Data())->x = 200;
    ((qzPoint*)bent.GetLineControlPoints()->First()->Next()->Data())->y = 130;
    bent.BoundsChanged();
    bent.FormatText("middle label", 0);
    straight.AddToCanvas(canvas);
    straight.Show(TRUE);
    straight.SetEnds(0, 100, 400, 100);
    selected.Select(TRUE);
    bent.Select(TRUE);  // its handles, and a label shape for its text

    std::set<std::string> found = CheckGridAgainstList(canvas);
    for (const char* name : {"a", "b", "huge", "selected", "ellipse", "triangle", "bent", "straight", "p", "q", "d"})
        CHECK(found.count(name) == 1);
    CHECK(found.count("hidden") == 0);
    CHECK(found.count("unnamed") == 1);  // handles and the label shape
    CheckGridAgainstList(canvas, QZ_CLASSINFO(RectangleObject), &group);

    // Moved, grown, rerouted, shown, hidden and taken off: found where they now are.
    a.Move(330, 260, FALSE);  // moved without drawing, as a script moves them
    b.SetSize(200, 30);
    triangle.Move(40, 280, FALSE);
    group.Move(300, 140, FALSE);
    hidden.Show(TRUE);
    ellipse.Show(FALSE);
    bent.SetEnds(380, 20, 10, 290);
    bent.OnMoveLink(FALSE);
    straight.RemoveFromCanvas(canvas);
    selected.Select(FALSE);
    found = CheckGridAgainstList(canvas);
    CHECK(found.count("straight") == 0);
    CHECK(found.count("hidden") == 1);

    // A rubber band's area gives every shape whose centre lies in it, in drawing order.
    CHECK(InArea(canvas, -60, -30, 60, 30) == "pq");
    CHECK(InArea(canvas, 300, 230, 360, 290) == "a");
    CHECK(InArea(canvas, 40, 40, 120, 100) == "bhidden");

    // Most of the canvas moved at once (as a layout moves it), so that the grid is filed afresh,
    // then one shape alone: found where they stand, the hidden one and the huge one included.
    for (CanvasObject* shape : {(CanvasObject*)&a, (CanvasObject*)&b, (CanvasObject*)&hidden, (CanvasObject*)&huge,
                                (CanvasObject*)&selected, (CanvasObject*)&ellipse, (CanvasObject*)&triangle,
                                (CanvasObject*)&group, (CanvasObject*)&division})
        shape->Move(shape->GetX() + 37, shape->GetY() + 23, FALSE);
    bent.SetEnds(30, 300, 400, 10);
    bent.OnMoveLink(FALSE);
    found = CheckGridAgainstList(canvas);
    CHECK(found.count("huge") == 1);
    CHECK(InArea(canvas, 340, 260, 400, 310) == "a");
    a.Move(60, 60, FALSE);
    found = CheckGridAgainstList(canvas);
    CHECK(InArea(canvas, 40, 40, 90, 90) == "a");
    CHECK(InArea(canvas, 340, 260, 400, 310) == "");
}

TEST_CASE("a redraw that follows a move of most shapes leaves their filing to the next search, which finds them")
{
    // Drawn on paper: a redraw reaches the paper's area alone, and files none of the shapes out
    // of its sight as it draws them.
    PaperRun run;
    ObjectCanvas* canvas = run.canvas;
    // Four rows of ten boxes, 40 apart in a row and 60 between rows.
    std::vector<std::unique_ptr<Box>> boxes;
    std::string rows[4];
    for (int i = 0; i < 40; i++) {
        boxes.push_back(std::make_unique<Box>(std::string(1, (char)('0' + i)).c_str(), 20, 20));
        run.Place(boxes.back().get(), 20.0f + 40 * (float)(i % 10), 30.0f + 60 * (float)(i / 10));
        rows[i / 10] += boxes.back()->name;
    }
    auto moveAll = [&](float dx, float dy) {
        for (auto& box : boxes)
            box->Move(box->GetX() + dx, box->GetY() + dy, FALSE);
    };
    // A row searched in a band of fewer cells than there are shapes, so that the grid answers.
    auto row = [&](int r, float dx, float dy) {
        const float y = 30.0f + 60 * (float)r + dy;
        return InArea(canvas, dx, y - 5, 400 + dx, y + 5);
    };
    // Out of sight, back into sight and drawn twice (the second redraw files them), out again
    // with one box moved alone between two redraws, and one more box moved after a search.
    moveAll(600, 500);
    canvas->Redraw();
    for (int r = 0; r < 4; r++) {
        CAPTURE(r);
        CHECK(row(r, 600, 500) == rows[r]);
        CHECK(row(r, 0, 0) == "");
    }
    moveAll(-600, -500);
    canvas->Redraw();
    canvas->Redraw();
    CheckGridAgainstList(canvas);
    for (int r = 0; r < 4; r++)
        CHECK(row(r, 0, 0) == rows[r]);
    moveAll(600, 500);
    canvas->Redraw();
    boxes[0]->Move(20, 30, FALSE);
    canvas->Redraw();
    for (int r = 0; r < 4; r++)
        CHECK(row(r, 600, 500) == (r == 0 ? rows[0].substr(1) : rows[r]));
    CHECK(InArea(canvas, 0, 20, 60, 40) == "0");
    boxes[1]->Move(60, 30, FALSE);
    canvas->Redraw();
    CHECK(InArea(canvas, 0, 20, 100, 40) == "01");
    for (auto& box : boxes)
        box->RemoveFromCanvas(canvas);
}
