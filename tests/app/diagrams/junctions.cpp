// Arcs through junctions: when connecting makes one, where it stands and which way it faces, the
// attachments of its stem and outputs, dog-legs, and what deleting a branch or the stem leaves.
#include "diagrams_fixture.h"

#include "app/definitions/ArcDefinition.h"
#include "app/diagrams/Containment.h"
#include "app/diagrams/ImageEvents.h"
#include "app/diagrams/Junctions.h"
#include "graphics/qzPoint.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"

#include <cmath>

using namespace diagtest;

namespace {

// Five different numbers, none of them 0, so a line's attachment tells which role it was given,
// and one left at 0 cannot pass for any of them.
enum { INPUT = 5, ONE = 1, TWO1 = 2, TWO2 = 3, THREE = 4 };

// "Link" arcs meet in the fixture library's "Spot" junction; the source A stands above B and C.
struct Junctions : TwoProcesses {
    // The definition in use, not a copy, so a test can switch two-way or dog-leg behaviour halfway
    // and the next call obeys it.
    vkArcDefinition* link = nullptr;
    CanvasObject* c = nullptr;

    Junctions() : TwoProcesses("diagrams-junctions")
    {
        link = flow->FindArcDefinition("Link");
        // Library and symbol are what give "Link" arcs a junction to draw.
        link->SetJunctionLibrary("Fixture");
        link->SetJunctionSymbol("Spot");
        link->junctionWidth = 16;
        link->junctionHeight = 12;
        link->junctionAttachmentInput = INPUT;
        link->junctionAttachmentOne = ONE;
        link->junctionAttachmentTwo1 = TWO1;
        link->junctionAttachmentTwo2 = TWO2;
        link->junctionAttachmentThree = THREE;
        // Two-way junctions and dog-legs start switched off, so a fork has straight outputs and
        // folds up at its last one. Tests that need otherwise set the flag themselves.
        link->junctionUseTwoWay = 0;
        link->junctionAutoDogleg = 0;
        c = card->CreateNodeImage("Process");
        // A stands midway between B and C, since (120 + 280) / 2 = 200, and above both. A junction
        // for the two therefore comes straight below A and faces south.
        a->Move(200, 40, FALSE);
        b->Move(120, 200, FALSE);
        c->Move(280, 220, FALSE);
    }
    // No type is named, but "Link" is the only legal one here, so no choice box opens. Which
    // targets are joined depends on what is selected at the time of the call.
    LineObject* Connect(CanvasObject* to) { return CreateArcImage(RecordOf(a), a, to, 0, 0, nullptr, nullptr); }
    std::vector<CanvasObject*> JunctionsOnCanvas()
    {
        std::vector<CanvasObject*> found;
        for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next())
            if (IsJunctionImage((CanvasObject*)node->Data()))
                found.push_back((CanvasObject*)node->Data());
        return found;
    }
    // The line at the shape that leaves the junction for it.
    LineObject* OutputTo(CanvasObject* junction, CanvasObject* target)
    {
        // The junction's list holds the stem as well as the outputs. Testing both ends leaves the
        // stem out, and null means that no output leads to this target.
        for (qzNode* node = junction->GetLines().First(); node; node = node->Next()) {
            auto* line = (LineObject*)node->Data();
            if (line->GetFrom() == junction && line->GetTo() == target)
                return line;
        }
        return nullptr;
    }
    LineObject* Stem(CanvasObject* junction)
    {
        // The stem is known by ending at the junction. A line from the junction to itself would
        // match as well, so this is for junctions without a loop.
        for (qzNode* node = junction->GetLines().First(); node; node = node->Next())
            if (((LineObject*)node->Data())->GetTo() == junction)
                return (LineObject*)node->Data();
        return nullptr;
    }
    // Facing south, each output to the targets runs level from the junction and turns towards its
    // target, whose outline it ends on.
    void CheckSouthBends(CanvasObject* junction, std::initializer_list<CanvasObject*> targets)
    {
        for (CanvasObject* target : targets) {
            LineObject* output = OutputTo(junction, target);
            REQUIRE(output != nullptr);
            qzList* points = output->GetLineControlPoints();
            // Start, one bend and end. With the junction at (200, 120) and B at (120, 200), the
            // line runs level to B's side and then straight down to it.
            REQUIRE(points->Number() == 3);
            auto* start = (qzPoint*)points->First()->Data();
            auto* bend = (qzPoint*)points->First()->Next()->Data();
            auto* end = (qzPoint*)points->Last()->Data();
            CHECK(bend->y == doctest::Approx(start->y));
            // The last stretch is upright: the bend shares its height with the start and its x
            // with the end.
            CHECK(bend->x == doctest::Approx(end->x));
            // The end may lie anywhere on the target's outline, so it is checked against the
            // bounds, with 1 unit allowed for rounding.
            CHECK(end->x >= EdgesOf(target).left - 1);
            CHECK(end->x <= EdgesOf(target).right + 1);
            CHECK(end->y >= EdgesOf(target).top - 1);
            CHECK(end->y <= EdgesOf(target).bottom + 1);
        }
    }
    // A to B with C selected: a junction with two outputs.
    CanvasObject* Fork()
    {
        // The selected node is taken as a further target beside the one named in the call, and two
        // targets are what call for a junction.
        c->Select(TRUE);
        REQUIRE(Connect(b) != nullptr);
        std::vector<CanvasObject*> found = JunctionsOnCanvas();
        // Fork expects to find just its own junction, so it must start on a canvas without any. A
        // test that wants a second one has to make it another way.
        REQUIRE(found.size() == 1);
        return found[0];
    }
};

}  // namespace

TEST_CASE_FIXTURE(Junctions, "A to B alone is a plain line; with C selected a junction with a stem and two outputs")
{
    LineObject* plain = Connect(b);
    REQUIRE(plain != nullptr);
    CHECK(plain->GetFrom() == a);
    CHECK(JunctionsOnCanvas().empty());
    // The plain line is removed first, so the counts below belong to the fork alone.
    card->DeleteImage(plain, TRUE);
    REQUIRE(Lines() == 0);

    CanvasObject* junction = Fork();
    LineObject* stem = Stem(junction);
    LineObject* toB = OutputTo(junction, b);
    LineObject* toC = OutputTo(junction, c);
    REQUIRE(stem != nullptr);
    REQUIRE(toB != nullptr);
    REQUIRE(toC != nullptr);
    CHECK(stem->GetFrom() == a);
    // The stem takes the input number at the junction, and the two outputs take the numbers meant
    // for a pair, not those for a single or a third one.
    CHECK(stem->GetAttachmentTo() == INPUT);
    CHECK(toB->GetAttachmentFrom() == TWO1);
    CHECK(toC->GetAttachmentFrom() == TWO2);
    // Connecting uses up the selection, so a second call would not take C as a target again by
    // accident.
    CHECK(!c->Selected());
    // Three arc objects: the stem's, without a connection, and one per output from A to its target.
    CHECK(Lines() == 3);
    auto* stemArc = (vkArcObject*)RecordOf(stem)->object;
    auto* cArc = (vkArcObject*)RecordOf(toC)->object;
    // A connection records which nodes an arc joins. The stem ends at a junction and has none,
    // while each output's arc goes from A to its target as if no junction stood between.
    CHECK(stemArc->connections.Number() == 0);
    REQUIRE(cArc->connections.Number() == 1);
    auto* connection = (vkArcConnection*)cArc->connections.First()->Data();
    CHECK(connection->from == (vkNodeObject*)RecordOf(a)->object);
    CHECK(connection->to == (vkNodeObject*)RecordOf(c)->object);
    // The arc is also listed at the node's object, so code that walks the objects finds it without
    // looking at the drawing.
    CHECK(((vkNodeObject*)RecordOf(c)->object)->arcs.Member(cArc));

    // The walks over lines see the junction's lines from the source.
    qzList lines;
    CollectLinesThroughJunctions(a, &lines);
    // The stem and both outputs, whereas the direct walk below stops at the junction and gives
    // just the stem.
    CHECK(lines.Number() == 3);
    qzList direct;
    CollectLines(a, &direct);
    CHECK(direct.Number() == 1);
    CHECK(HasLineTo(a, junction));
    // HasLineTo looks at a single line and does not pass through junctions, so A has a line to the
    // junction but none to B.
    CHECK(!HasLineTo(a, b));
}

TEST_CASE_FIXTURE(Junctions, "targets below give a south-facing junction halfway to the highest target, above a north-facing one")
{
    CanvasObject* junction = Fork();
    // Facings are quarter turns, and south is one of them, pi / 2.
    CHECK(junction->GetRotation() == doctest::Approx(3.1415927 / 2));
    CHECK(junction->GetX() == doctest::Approx(200));
    // B at y 200 is higher than C at y 220 and sets the distance. Halfway to the targets' common
    // centre at 210 would have given 125 instead of 120.
    CHECK(junction->GetY() == doctest::Approx((40 + 200) / 2.0));

    struct Case {
        float fx, fy, cx, cy, minX, minY, maxX, maxY;
        int orientation;
        float x, y;
    };
    // Each row gives the source, the targets' centre and their bounds. The junction stands halfway
    // to the nearest bound: facing north, (300 + 120) / 2 = 210; facing east, x is (40 + 200) / 2
    // = 120 and y lies midway between 100 and 110, at 105.
    const Case cases[] = {
        {200, 40, 200, 210, 120, 200, 280, 220, vkJUNCTION_SOUTH, 200, 120},
        {200, 300, 200, 100, 120, 80, 280, 120, vkJUNCTION_NORTH, 200, 210},
        {40, 100, 240, 110, 200, 60, 280, 160, vkJUNCTION_EAST, 120, 105},
        {300, 100, 100, 110, 60, 60, 140, 160, vkJUNCTION_WEST, 220, 105},
    };
    for (const Case& k : cases) {
        CAPTURE(k.orientation);
        // Starts at a value that no row expects, so a facing that is never written fails the
        // check.
        int orientation = -1;
        float x = 0, y = 0;
        PlaceJunction(k.fx, k.fy, k.cx, k.cy, k.minX, k.minY, k.maxX, k.maxY, &orientation, &x, &y);
        CHECK(orientation == k.orientation);
        CHECK(x == doctest::Approx(k.x));
        CHECK(y == doctest::Approx(k.y));
    }
}

TEST_CASE_FIXTURE(Junctions, "an existing junction is reused for a selected new target; its outputs dog-leg, and a lone one straightens")
{
    CanvasObject* junction = Fork();
    CanvasObject* d = card->CreateNodeImage("Process");
    d->Move(200, 240, FALSE);
    // Switched on after the fork was made, so the outputs to B and C were laid without it and have
    // to be bent by the next connection.
    link->junctionAutoDogleg = 1;
    // Selecting the junction is what asks for its reuse. D becomes a third output of it, and the
    // canvas still holds one junction.
    junction->Select(TRUE);
    REQUIRE(Connect(d) != nullptr);
    REQUIRE(JunctionsOnCanvas().size() == 1);
    LineObject* toD = OutputTo(junction, d);
    REQUIRE(toD != nullptr);
    CHECK(toD->GetAttachmentFrom() == THREE);
    // All three are checked, not just the new one, because adding an output lays the others afresh
    // too.
    CheckSouthBends(junction, {b, c, d});

    // Two-way junctions keep a single output; doglegging then straightens it.
    link->junctionUseTwoWay = 1;
    // With the two-way flag set, the junction outlives both deletions. Without it, going from two
    // outputs to one would remove it, as the next test shows.
    card->DeleteImage(OutputTo(junction, c), TRUE);
    card->DeleteImage(OutputTo(junction, d), TRUE);
    LineObject* lone = OutputTo(junction, b);
    REQUIRE(lone != nullptr);
    // Deleting the others leaves this line's bend in place; only the call to DoglegJunctionLines
    // takes it out.
    REQUIRE(lone->GetLineControlPoints()->Number() == 3);
    DoglegJunctionLines(junction);
    CHECK(lone->GetLineControlPoints()->Number() == 2);
}

TEST_CASE_FIXTURE(Junctions, "deleting one of two outputs joins the other to the stem's source; deleting the stem takes everything")
{
    CanvasObject* junction = Fork();
    // Read before the deletion, because the stem is gone afterwards and the joined line has to
    // take over its attachment at A.
    int stemAttachment = Stem(junction)->GetAttachmentFrom();
    LineObject* toB = OutputTo(junction, b);
    card->DeleteImage(OutputTo(junction, c), TRUE);
    CHECK(JunctionsOnCanvas().empty());
    // The remaining line is the same object as before, now starting at A, so a pointer to it stays
    // valid across the fold. The stem, the junction and the other output go, which brings three
    // arcs down to one.
    CHECK(toB->GetFrom() == a);
    CHECK(toB->GetAttachmentFrom() == stemAttachment);
    CHECK(Lines() == 1);

    card->DeleteImage(toB, TRUE);
    REQUIRE(Lines() == 0);
    // Fork can run again because the nodes are still there and neither a junction nor an arc is
    // left.
    junction = Fork();
    card->DeleteImage(Stem(junction), TRUE);
    CHECK(Lines() == 0);
    CHECK(JunctionsOnCanvas().empty());
    // The nodes' own lists are checked as well, since a line left there would be a pointer to a
    // deleted shape.
    CHECK(a->GetLines().Number() == 0);
    CHECK(b->GetLines().Number() == 0);
    CHECK(c->GetLines().Number() == 0);
}

TEST_CASE_FIXTURE(Junctions, "the stem's object goes inside the fold its last output makes, and is not read after")
{
    // Through the card, alone and with every image; heard, so that the lines go one by one.
    for (bool all : {false, true}) {
        // The pass that deletes every image has to come second: it takes the nodes as well, and
        // Fork needs them.
        CAPTURE(all);
        CanvasObject* junction = Fork();
        card->DeselectAll();
        if (all)
            Listen({"DeleteArcImage"});
        std::vector<long> ids;
        // Ids are gathered while the lines still exist, since the pointers cannot be used after
        // the deletion.
        for (qzNode* node = junction->GetLines().First(); node; node = node->Next()) {
            vkImageRecord* record = RecordOf((CanvasObject*)node->Data());
            ids.push_back(((CanvasObject*)node->Data())->GetId());
            ids.push_back(record->object->GetId());
        }
        // Three lines, the stem and two outputs, each with the id of its image and of its object.
        REQUIRE(ids.size() == 6);
        {
            // In force only while the images are deleted, after the ids are read and before the
            // checks look them up.
            PoisonFreed poisoned;
            if (all)
                REQUIRE(card->DeleteAllImages() == 1);
            else
                card->DeleteImage(Stem(junction), TRUE);
        }
        CHECK(Lines() == 0);
        CHECK(JunctionsOnCanvas().empty());
        // The lookup goes by number and touches no deleted object. Null shows that the entry was
        // taken out of the index as well.
        for (long id : ids)
            CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)id) == nullptr);
        if (all)
            CHECK(card->GetNodeObjects().Number() == 0);
    }
}

TEST_CASE_FIXTURE(Junctions, "deleting every image, unheard: junctions, loops, parallel and linked lines all go, and "
                             "an item linked from another card loses only the link")
{
    // Two junctions (one with a loop through it), a self-link, two lines between the same nodes, a
    // line whose item links to another card's item, and a line into a node held by a container.
    CanvasObject* first = Fork();
    // A selected node would count as a target of the next connection, so the selection is emptied
    // before D is chosen.
    card->DeselectAll();
    CanvasObject* d = card->CreateNodeImage("Process");
    d->Move(420, 220, FALSE);
    d->Select(TRUE);
    // With D selected, connecting B to C makes a second junction with outputs to both.
    REQUIRE(CreateArcImage(RecordOf(b), b, c, 0, 0, nullptr, nullptr) != nullptr);
    std::vector<CanvasObject*> junctions = JunctionsOnCanvas();
    REQUIRE(junctions.size() == 2);
    // The order of shapes on the canvas is not relied on: the second junction is whichever of the
    // two is not the first.
    CanvasObject* second = junctions[0] == first ? junctions[1] : junctions[0];
    card->DeselectAll();
    // Builds a line from its parts, past CreateArcImage, so that no question, selection or
    // junction rule steps in. That is how a loop on a junction and parallel lines can be made
    // here.
    auto join = [&](CanvasObject* from, CanvasObject* to) {
        auto* arc = new vkArcObject(flow, "Link", card);
        arc->SetId(qzNewId());
        LineObject* line = arc->CreateImage(card, nullptr, nullptr);
        REQUIRE(line != nullptr);
        from->AddLine(line, to);
        // Connections join node objects, and a junction is not one, so the loop on the junction
        // gets none.
        if (RecordOf(from)->kind == vkIMAGE_NODE && RecordOf(to)->kind == vkIMAGE_NODE)
            arc->AddConnection((vkNodeObject*)RecordOf(from)->object, (vkNodeObject*)RecordOf(to)->object, line);
        return line;
    };
    join(second, second);
    join(c, c);
    join(a, d);
    join(a, d);
    LineObject* linked = join(d, c);
    auto* group = (CompositeObject*)card->CreateNodeImage("Group");
    auto* division = (CompositeObject*)group->GetDivisions().First()->Data();
    CanvasObject* held = card->CreateNodeImage("Process");
    // The node leaves the card's shapes, gets its parent and is then added again, so it comes back
    // to the card already inside the region.
    card->RemoveShape(held);
    division->AddChild(held);
    card->AddShape(held);
    join(d, held);

    vkDiagramCard* other = NewCard();
    CanvasObject* elsewhere = other->CreateNodeImage("Process");
    vkItem* otherItem = RecordOf(elsewhere)->item;
    auto* link = new vkLink;
    link->SetTypeName("Default link");
    link->Connect(RecordOf(linked)->item, otherItem, nullptr);
    link->SetId(qzNewId());
    // The link is listed at its far end too, and that is the entry that has to go when this card's
    // images do.
    REQUIRE(otherItem->GetLinks()->Number() == 1);

    std::vector<long> ids;
    // Collects the ids of images, objects and items alike, as each has its own entry in the index
    // and each entry has to disappear.
    for (qzNode* node = card->GetShapes()->First(); node; node = node->Next()) {
        auto* shape = (CanvasObject*)node->Data();
        ids.push_back(shape->GetId());
        if (RecordOf(shape) && RecordOf(shape)->object)
            ids.push_back(RecordOf(shape)->object->GetId());
        if (RecordOf(shape) && RecordOf(shape)->item)
            ids.push_back(RecordOf(shape)->item->GetId());
    }
    // The first fork's three lines and the six joins already make nine, before the second
    // junction's own are counted.
    REQUIRE(Lines() >= 9);
    // A closed card's images go from its stored list.
    bool shown = true;
    // The test runs from its start once for each subcase, so both begin with the full set of
    // images.
    SUBCASE("shown") {}
    SUBCASE("closed")
    {
        shown = false;
        REQUIRE(card->Quit(2) == 1);
    }
    // The return value tells whether the card was shown: 1 when it was, 0 when closed. The images
    // are deleted in both cases.
    REQUIRE(card->DeleteAllImages() == (shown ? 1 : 0));
    CHECK(card->GetShapes()->Number() == 0);
    CHECK(Lines() == 0);
    CHECK(card->GetNodeObjects().Number() == 0);
    CHECK(card->GetItems()->Number() == 1);  // the special item alone
    for (long id : ids)
        CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)id) == nullptr);
    // Only the link goes from the other card. Its item, its one shape and the shape's index entry
    // stay as they were.
    CHECK(otherItem->GetLinks()->Number() == 0);
    CHECK(other->GetShapes()->Number() == 1);
    CHECK(FindIndexObject((int32_t)other->GetId(), (int32_t)elsewhere->GetId()) == elsewhere);
}

TEST_CASE_FIXTURE(Junctions, "a self-link never goes through a junction")
{
    // With C selected, a connection from A to B would make a junction. Here the selection must
    // have no effect, as both ends of the line are A.
    c->Select(TRUE);
    boxes.answers.push_back(deftests::Press("Yes"));
    LineObject* loop = CreateArcImage(RecordOf(a), a, a, 0, 0, nullptr, nullptr);
    REQUIRE(loop != nullptr);
    CHECK(loop->GetFrom() == a);
    CHECK(loop->GetTo() == a);
    CHECK(JunctionsOnCanvas().empty());
}

TEST_CASE_FIXTURE(Junctions, "a junction: a click shows Junction and raises nothing, a right drag onto it makes nothing, a group drag moves it silently")
{
    CanvasObject* junction = Fork();
    Listen({"NodeLeftClick", "NodeMovePre", "NodeMovePost", "RightDragNodeToNode"});
    // The number of arcs before the drop, to show afterwards that dropping on a junction adds
    // none.
    int lines = Lines();
    Click(junction->GetX(), junction->GetY());
    CHECK(std::string(Status()) == "Junction");
    // Dropped on the junction: the handlers hear of it, and no arc is made.
    Mouse(qzEVENT_TYPE_RIGHT_DOWN, b->GetX(), b->GetY(), false, true, 0);
    Mouse(qzEVENT_TYPE_MOTION, b->GetX() + 5, b->GetY(), false, true, 0);
    Mouse(qzEVENT_TYPE_MOTION, junction->GetX(), junction->GetY(), false, true, 0);
    Mouse(qzEVENT_TYPE_RIGHT_UP, junction->GetX(), junction->GetY(), false, false, 0);
    CHECK(Lines() == lines);
    // The left click on the junction came earlier in this same log, so a click event raised for it
    // would show here.
    CHECK(Heard().find("NodeLeftClick") == std::string::npos);

    Forget();
    // Both are selected, so dragging B takes the junction along as part of the group.
    junction->Select(TRUE);
    b->Select(TRUE);
    float jx = junction->GetX();
    Mouse(qzEVENT_TYPE_LEFT_DOWN, b->GetX(), b->GetY(), true, false, 0);
    Mouse(qzEVENT_TYPE_MOTION, b->GetX() + 5, b->GetY(), true, false, 0);
    Mouse(qzEVENT_TYPE_MOTION, b->GetX() + 25, b->GetY(), true, false, 0);
    Mouse(qzEVENT_TYPE_LEFT_UP, b->GetX() + 25, b->GetY(), false, false, 0);
    // The drag starts 5 to the right of the press and ends at 25, so the group moves by 20.
    CHECK(junction->GetX() == doctest::Approx(jx + 20));
    std::string heard = Heard();
    CHECK(heard.find("NodeMovePre " + CardId() + " " + Id(b)) != std::string::npos);
    // The spaces around the id keep a longer number that contains it from matching. Handlers thus
    // hear of B's move but not of the junction's.
    CHECK(heard.find(" " + Id(junction) + " ") == std::string::npos);
}

TEST_CASE_FIXTURE(Junctions, "after Format Tree and Format Graph the outputs of a doglegging junction bend where they now run")
{
    // Set before the fork, so the outputs are bent from the start and the first check gives the
    // state that both layouts have to reach again.
    link->junctionAutoDogleg = 1;
    CanvasObject* junction = Fork();
    // The captured text is read when a check fails, so the message names the stage even though
    // CheckSouthBends is the same code each time.
    std::string step = "made";
    CAPTURE(step);
    CheckSouthBends(junction, {b, c});
    card->LayoutTree(a, 0);
    step = "Format Tree";
    CheckSouthBends(junction, {b, c});
    // A is put below and to the right of B, so the bends made by Format Tree cannot still fit when
    // the graph is laid out.
    a->Move(500, 500, FALSE);
    b->Move(40, 450, FALSE);
    card->LayoutGraph();
    step = "Format Graph";
    // The same junction and lines are checked throughout, so the layouts have to move the existing
    // bends along with the shapes.
    CheckSouthBends(junction, {b, c});
}
