// Finding the shape under a point, and the shape canvas's list of shapes.
#include "shape_fixture.h"

using namespace shapetest;

TEST_CASE("FindShape: lines first, a line on a shape's face wins, one crossing its edge loses")
{
    ShapeRun run;
    // A big rectangle; line "inner" lies within its box, line "across" leaves it through the right
    // edge; "far" runs 2 units beside "near" (above it in the list), "tie" on top of "same".
    Box big("big", 200, 100);
    Segment inner("inner", 60, 80, 140, 80);
    Segment across("across", 150, 120, 250, 120);
    Segment nearLine("near", 20, 250, 120, 250);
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
        {60, 250.5f, "near"}, // both lines hit: the nearer wins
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
