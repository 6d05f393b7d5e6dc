// Composites: sizing to and with their children, constraints kept while children leave, solving
// until nothing moves, copies that point only at copies, constraints read from a file, right
// clicks passed to divisions, and a drag that carries the children.
#include "shape_clause.h"
#include "shape_fixture.h"
#include "shapes/ObjectConstraint.h"
#include "shapes/RectangleObject.h"
#include "support/dialog_answerer.h"

using namespace shapetest;

namespace {

// A composite about (100, 100) holding two 20 x 10 rectangles, a at (80, 100) and b at (130, 100).
struct Pair {
    CompositeObject* group = new CompositeObject;
    RectangleObject* a = new RectangleObject(20, 10);
    RectangleObject* b = new RectangleObject(20, 10);
    // Both children sit level with the group's centre, 20 to the left and 30 to the right of it.
    // The uneven offsets make a wrong centre or scale show up in the x checks.
    Pair()
    {
        group->SetX(100);
        group->SetY(100);
        a->SetX(80);
        a->SetY(100);
        b->SetX(130);
        b->SetY(100);
        group->AddChild(a);
        group->AddChild(b);
    }
    // Only the group is deleted, so the children must still be in its child list at that point. A
    // test that deletes one itself has to empty the list first.
    ~Pair() { delete group; }
};

}  // namespace

TEST_CASE("a composite takes the box of its children; a childless one keeps the start values")
{
    ShapeRun run;
    CompositeObject empty;
    empty.CalculateSize();
    float w, h;
    empty.GetOwnSize(&w, &h);
    // With no child to narrow it, the box keeps its start limits, the low edge at +999999.875 and
    // the high edge at -999999.875. High minus low gives this negative size, and their midpoint
    // gives the centre 0.
    CHECK(w == -999999.875f - 999999.875f);
    CHECK(h == w);
    CHECK((empty.GetX() == 0 && empty.GetY() == 0));

    Pair pair;
    pair.group->CalculateSize();
    pair.group->GetOwnSize(&w, &h);
    // a covers x 70 to 90 and b covers 120 to 140, so the box runs from 70 to 140. Its width is 70
    // and its centre 105, which replaces the x of 100 set by Pair.
    CHECK((w == 70 && h == 10));
    CHECK((pair.group->GetX() == 105 && pair.group->GetY() == 100));
}

TEST_CASE("sizing a composite scales its children about its centre, keeping fixed sizes")
{
    ShapeRun run;
    Pair pair;
    pair.group->SetSize(100, 20, FALSE);  // no children touched: the first size is the base
    pair.group->SetSize(100, 20, FALSE);
    CHECK((pair.a->GetX() == 80 && pair.b->GetX() == 130));
    float w, h;
    pair.a->GetOwnSize(&w, &h);
    CHECK((w == 20 && h == 10));

    pair.b->SetFixedSize(TRUE, FALSE);
    // Against the base of 100 x 20 this doubles x and halves y. The offsets from the centre go
    // from -20 to -40 and from 30 to 60. Fixing b's width keeps it 20 wide but does not stop its
    // position from scaling, and its height still halves to 5.
    pair.group->SetSize(200, 10, TRUE);
    CHECK(pair.a->GetX() == 100 - 40);
    CHECK(pair.b->GetX() == 100 + 60);
    pair.a->GetOwnSize(&w, &h);
    CHECK((w == 40 && h == 5));
    pair.b->GetOwnSize(&w, &h);
    CHECK((w == 20 && h == 5));
}

TEST_CASE("constraints lose children that leave; solving stops once nothing moves, or at 500 passes")
{
    ShapeRun run;
    {
        Pair pair;
        ObjectConstraint* c = pair.group->AddConstraint(CONSTRAINT_RIGHT_OF, pair.a, pair.b);
        CHECK(c->id != 0);
        CHECK(pair.group->FindConstraint(c->id) == c);
        // The two roles differ: losing a constrained shape only shortens the constraint's list,
        // while losing the constraining shape drops the whole constraint from the group.
        pair.group->RemoveChild(pair.b);  // the last constrained shape: the constraint stays
        CHECK(pair.group->GetConstraints().Number() == 1);
        CHECK(c->constrainedObjects.Number() == 0);
        pair.group->RemoveChild(pair.a);  // the constraining shape: the constraint goes
        CHECK(pair.group->GetConstraints().Number() == 0);
        delete pair.a;
        delete pair.b;
        // a and b were deleted by hand just above, so the list is emptied before ~Pair deletes the
        // group, which must not meet them again.
        pair.group->GetChildren().Clear();
    }
    {
        Pair pair;
        pair.group->AddConstraint(CONSTRAINT_RIGHT_OF, pair.a, pair.b);
        CHECK(pair.group->Recompute());
        // With no spacing set, b is pulled in from 130 until it touches a: a's centre 80, plus
        // half of a's width, plus half of b's.
        CHECK(pair.b->GetX() == 80 + 10 + 10);
    }
    {
        // b both left and right of a: every pass moves it.
        Pair pair;
        pair.group->AddConstraint(CONSTRAINT_RIGHT_OF, pair.a, pair.b);
        pair.group->AddConstraint(CONSTRAINT_LEFT_OF, pair.a, pair.b);
        // The first constraint wants b at 100 and the second at 60, so no pass ends without a move
        // and Recompute gives up with FALSE.
        CHECK_FALSE(pair.group->Recompute());
    }
}

TEST_CASE("a copied composite's constraints and divisions point only at the copies")
{
    ShapeRun run;
    Pair pair;
    Division* cell = new Division("cell", 30, 30);
    pair.group->AddChild(cell);
    // A division is held in two lists, as a child and as a division, and the copy has to fill both
    // with the same new object.
    pair.group->GetDivisions().Append(cell);
    ObjectConstraint* c = pair.group->AddConstraint(CONSTRAINT_BELOW, pair.a, pair.b);
    c->SetSpacing(2, 3);

    CanvasObject* made = pair.group->CreateNewCopy();
    REQUIRE(made->IsKindOf(QZ_CLASSINFO(CompositeObject)));
    CompositeObject* copy = (CompositeObject*)made;
    REQUIRE(copy->GetChildren().Number() == 3);
    REQUIRE(copy->GetConstraints().Number() == 1);
    ObjectConstraint* copied = (ObjectConstraint*)copy->GetConstraints().First()->Data();
    // Children are copied in order, so positions 0, 1 and 2 stand for a, b and cell, and each
    // pointer in the copy can be checked by position.
    CHECK(copied->constrainingObject == copy->GetChildren().Nth(0)->Data());
    CHECK(copied->constrainedObjects.First()->Data() == copy->GetChildren().Nth(1)->Data());
    CHECK((copied->id == c->id && copied->kind == CONSTRAINT_BELOW && copied->ySpacing == 3));
    REQUIRE(copy->GetDivisions().Number() == 1);
    CHECK(copy->GetDivisions().First()->Data() == copy->GetChildren().Nth(2)->Data());
    CHECK(copy->GetDivisions().First()->Data() != cell);
    for (qzNode* node = copy->GetChildren().First(); node; node = node->Next())
        CHECK(((CanvasObject*)node->Data())->GetParent() == copy);
    delete copy;
}

TEST_CASE("constraints are written numbered and read back; a gap or a missing shape ends or skips them")
{
    ShapeRun run;
    Pair pair;
    // The written clause refers to shapes by id, so the ids are set before the text is made.
    pair.group->SetId(1);
    pair.a->SetId(2);
    pair.b->SetId(3);
    ObjectConstraint* c = pair.group->AddConstraint(CONSTRAINT_ALIGNED_TOP, pair.a, pair.b);
    c->SetSpacing(1.5f, 2.5f);
    const std::string text = ClauseText(*pair.group);
    CHECK(ValueText(text, "constraint1").find("[8, \"noname\", ") == 0);
    CHECK(ValueText(text, "children") == "[2, 3]");
    CHECK(ValueText(text, "divisions") == "");

    // Numbered 1, 3 and 2 -> only constraint1 is read; then a file naming shape 9 that is not there.
    const struct {
        const char* constraints;
        int read;
        // The number of message boxes expected. In the second case constraint1 names shape 9 as
        // the constraining one and constraint2 lists it as constrained; each brings up one box and
        // is skipped, and reading goes on to constraint3.
        size_t boxes;
    } cases[] = {
        {"constraint1 = [5, \"one\", 70, 1.5, 2.5, 2, [3]], constraint3 = [4, \"x\", 71, 0, 0, 2, [3]]", 1, 0},
        {"constraint1 = [5, \"one\", 70, 0, 0, 9, [3]], constraint2 = [6, \"two\", 72, 0, 0, 2, [9]], "
         "constraint3 = [7, \"three\", 73, 0, 0, 2, [3]]",
         1, 2},
    };
    for (const auto& k : cases) {
        CAPTURE(k.constraints);
        PrologDatabase database(PrologHashInteger, "id", 31);
        REQUIRE(database.ReadFromString(("node_image(id = 1, " + std::string(k.constraints) +
                                         ").\nnode_image(id = 2).\nnode_image(id = 3).\n")
                                            .c_str()));
        PrologTerm* clause = database.HashFind("node_image", 1L);
        REQUIRE(clause != nullptr);
        // The composite being read has no children of its own, so ids 2 and 3 can lead to a and b
        // only through the client data of their clauses.
        database.HashFind("node_image", 2L)->SetClientData(pair.a);
        database.HashFind("node_image", 3L)->SetClientData(pair.b);
        CompositeObject read;
        // The answerer has to exist before the read, because a message box would otherwise wait
        // for a user.
        morvatest::DialogAnswerer answerer(IDOK);
        read.ReadConstraints(clause, &database);
        CHECK(answerer.Count() == k.boxes);
        REQUIRE(read.GetConstraints().Number() == k.read);
        ObjectConstraint* first = (ObjectConstraint*)read.GetConstraints().First()->Data();
        CHECK(first->constrainingObject == pair.a);
        CHECK(first->constrainedObjects.First()->Data() == pair.b);
        // The constraint was fetched before the list is cleared and is deleted by hand afterwards,
        // so the destructor of read does not come across it.
        read.GetConstraints().Clear();
        delete first;
    }
}

TEST_CASE("a right click reaches a division only with control held")
{
    ShapeRun run;
    CompositeObject group;
    Division* cell = new Division("cell", 100, 100, &run.log);
    cell->SetX(50);
    cell->SetY(50);
    group.AddChild(cell);
    group.GetDivisions().Append(cell);
    group.OnRightClick(50, 50, KEY_SHIFT, 0);
    CHECK(run.log.Joined() == "");
    // Control is held, but the cell covers x 0 to 100 and the click at 500 misses it.
    group.OnRightClick(500, 50, KEY_CTRL, 0);
    CHECK(run.log.Joined() == "");
    // Control need not be the only key: adding shift still lets the click through.
    group.OnRightClick(50, 50, KEY_CTRL | KEY_SHIFT, 0);
    CHECK(run.log.Joined().find("cell.RightClick") == 0);
}

TEST_CASE("dragging a composite on the canvas moves it and its children")
{
    PaperRun run;
    // Declared after run, so the group is deleted while the canvas it was placed on still exists.
    Pair pair;
    CompositeObject* group = pair.group;
    RectangleObject *a = pair.a, *b = pair.b;
    group->CalculateSize();
    run.Place(group, group->GetX(), group->GetY());
    // Left dragging is left out of the children's filters, so a drag that begins on a, at (80,
    // 100), is handled by the group instead of moving a alone.
    a->SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT);
    b->SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT);

    // The drag starts at the first motion, half way: the group moves by (50, 20).
    Drag(run.canvas, 80, 100, 180, 140);
    CHECK(a->GetX() == 80 + 50);
    CHECK(a->GetY() == 100 + 20);
    CHECK(b->GetX() == 130 + 50);
    CHECK(group->GetX() == 105 + 50);
    // Drawn where it went: the two rectangles and nothing at the old place.
    const morvatest::Pixels pixels = run.Fresh();
    // a now covers x 120 to 140 and b 170 to 190, both y 115 to 125. The last drawn column and row
    // lie one pixel inside the right and bottom edges, hence 189 and 124.
    CheckExtent(ExtentOfNot(pixels, kWhite), 120, 115, 189, 124);
}
