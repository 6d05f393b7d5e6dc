// What mouse actions on the images of a diagram card do: the events the card's handlers hear and
// the built-in behaviour that follows unless a handler answers 0. Driven through the canvas's mouse
// events, as the user's presses and drags arrive.
#include "diagrams_fixture.h"

#include "app/cards/ItemSelection.h"
#include "app/cards/Preferences.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/diagrams/ImageEvents.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"

using namespace diagtest;

namespace {

// Each is a single bit of the keys argument, so a test can check it with & and pass 0 for no key
// held.
enum { SHIFT = KEY_SHIFT, CONTROL = KEY_CTRL };

// The tests start with A centred at (60, 60) and B at (200, 60), both processes on one card, and
// the coordinates used below rely on that. The destructor restores the click preference, so a test
// may set it freely.
struct Events : TwoProcesses {
    // Read after the base fixture is built and before the test body runs, so it holds the value
    // the test found.
    int savedClickToSelect = Preferences.clickToSelect;

    Events() : TwoProcesses("diagrams-events") {}
    // Runs also when a REQUIRE fails, because that throws out of the test body and the fixture is
    // still destroyed.
    ~Events() { Preferences.clickToSelect = savedClickToSelect; }

    // A drag past the threshold, in two steps: it starts 5 to the right of the press, and what it
    // moves moves by the distance from there.
    void Drag(bool right, float x1, float y1, float x2, float y2, int keys = 0)
    {
        // The two flags say which button is held: left for a plain drag, right for a connecting
        // one. They stay set through both motions, as a motion with no button down would be no
        // drag.
        Mouse(right ? qzEVENT_TYPE_RIGHT_DOWN : qzEVENT_TYPE_LEFT_DOWN, x1, y1, !right, right, keys);
        // This small step makes the press a drag and becomes its starting point. A drag from x 60
        // to x 100 therefore moves a node by 100 - 65 = 35, not by 40.
        Mouse(qzEVENT_TYPE_MOTION, x1 + 5, y1, !right, right, keys);
        Mouse(qzEVENT_TYPE_MOTION, x2, y2, !right, right, keys);
        // The release reports both buttons as up, at the same point as the last motion, so the
        // drop happens where the drag ended.
        Mouse(right ? qzEVENT_TYPE_RIGHT_UP : qzEVENT_TYPE_LEFT_UP, x2, y2, false, false, keys);
    }
    // Links A's item to a new card that is not shown: following the link shows it.
    vkDiagramCard* LinkA()
    {
        // Earlier links go first, so the item has exactly one link and following it leads to the
        // card made by this call.
        RecordOf(a)->item->DeleteLinks();
        vkDiagramCard* other = NewCard(false);
        vkLink* link = new vkLink;
        link->Connect(RecordOf(a)->item, other->GetSpecialItem(), "Link");
        // Clears what was heard while the card and link were made, so the caller's next Heard()
        // holds only its own action.
        Forget();
        return other;
    }
};

}  // namespace

TEST_CASE_FIXTURE(Events, "a node image vetoed as it is made takes its new object along, which is not read after")
{
    Listen({"CreateNodeImagePre"});
    Answer(0);
    // Both counts are taken before the attempt, as the object and its shape have to be gone again
    // after the veto.
    size_t objects = card->GetNodeObjects().Number();
    size_t shapes = card->GetShapes()->Number();
    {
        // The scope covers the vetoed creation alone, so the poisoning is in force while the
        // refused object is deleted and the call returns.
        PoisonFreed poisoned;
        CHECK(card->CreateNodeImage("Process") == nullptr);
    }
    // The call returns null, so the refused image's id is not known here. The check therefore
    // looks for the event and the card's id instead of comparing the whole log.
    CHECK(Heard().find("CreateNodeImagePre " + CardId()) != std::string::npos);
    CHECK(card->GetNodeObjects().Number() == objects);
    CHECK(card->GetShapes()->Number() == shapes);
    // The same handler now lets the creation through, which shows that the null above came from
    // its answer and not from the type.
    Answer(1);
    CHECK(card->CreateNodeImage("Process") != nullptr);
    CHECK(card->GetNodeObjects().Number() == objects + 1);
}

TEST_CASE_FIXTURE(Events, "a left click on a node: event, status line, then selection, editor or link by keys and preference")
{
    Listen({"NodeLeftClick"});
    // The handlers now answer the symbol FALSE, which is not the integer 0, so the built-in
    // behaviour goes on after each event.
    EvaluateScriptCommand("(bind ?*answer* FALSE)");
    struct Case {
        int clickToSelect, keys;
        bool toggles, follows;
    };
    // The preference swaps the meaning of a plain click and a Shift click. With 0 a plain click
    // follows the link and Shift toggles the selection; with 1 it is the other way round. Control
    // does neither, whatever the preference.
    const Case cases[] = {
        {0, 0, false, true}, {0, SHIFT, true, false}, {0, CONTROL, false, false},
        {1, 0, true, false}, {1, SHIFT, false, true}, {1, CONTROL, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.clickToSelect);
        CAPTURE(c.keys);
        Preferences.clickToSelect = c.clickToSelect;
        // A row that toggles leaves A selected, and the next toggling click would then deselect
        // it. Starting each row unselected makes c.toggles the expected state after one click.
        a->Select(FALSE);
        // A fresh card for each row, since one that an earlier row opened would already have a
        // canvas and pass the last check without a click.
        vkDiagramCard* other = LinkA();
        // One unit off A's centre, so the event's 61.0 61.0 can only be the click point and not
        // the node's position.
        Click(61, 61, c.keys);
        // The whole log is compared, so a second event or a wrong argument fails too. The last two
        // numbers are the Shift and Control states: a Shift click ends in "1 0".
        CHECK(Heard() == "| NodeLeftClick " + CardId() + " " + Id(a) + " 61.0 61.0 " +
                             std::to_string(c.keys & SHIFT ? 1 : 0) + " " + std::to_string(c.keys & CONTROL ? 1 : 0));
        CHECK(std::string(Status()) == "Process");
        CHECK(a->Selected() == c.toggles);
        // The linked card was made without being shown, so it has a canvas only if this click
        // followed the link.
        CHECK((other->GetCanvas() != nullptr) == c.follows);
    }
    // A second toggling click deselects.
    Preferences.clickToSelect = 1;
    // The last row was a Control click, which left A unselected, so the first click here selects
    // and the second deselects.
    Click(61, 61);
    CHECK(a->Selected());
    Click(61, 61);
    CHECK(!a->Selected());
}

TEST_CASE_FIXTURE(Events, "only the integer 0 vetoes a click; with no handler table the click acts as with a handler answering 1")
{
    // With this value a plain click selects, so A's selection tells whether the built-in behaviour
    // ran.
    Preferences.clickToSelect = 1;
    Listen({"NodeLeftClick"});
    Answer(0);
    Click(61, 61);
    CHECK(!a->Selected());
    // The veto comes before the status line is written as well as before the selection, so the
    // line is still empty.
    CHECK(std::string(Status()) == "");

    EvaluateScriptCommand("(bind ?*answer* FALSE)");
    Click(61, 61);
    CHECK(a->Selected());

    // This takes away the handlers that Listen set up, leaving the click with no table to ask.
    RebuildEventHandlerRegistry();
    // The previous click selected A, and a further one would toggle it off. It has to be
    // unselected for the next check to mean anything.
    a->Select(FALSE);
    Click(61, 61);
    CHECK(a->Selected());
    CHECK(std::string(Status()) == "Process");
}

TEST_CASE_FIXTURE(Events, "selecting images selects their items and raises SelectNodeImage and SelectArcImage")
{
    Listen({"SelectNodeImage", "SelectArcImage"});
    // Naming the type keeps the call from searching for legal ones and asking, and the two zeros
    // are the attachments at A and B.
    LineObject* line = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    REQUIRE(line != nullptr);
    Forget();
    a->Select(TRUE);
    // Selecting the image on the canvas also makes its item the selected one, which other code
    // reads through GetSelectedItem().
    CHECK(GetSelectedItem() == RecordOf(a)->item);
    line->Select(TRUE);
    a->Select(FALSE);
    // The last argument is the new state, 1 for selected and 0 for deselected, so deselecting
    // raises the same event as selecting. The order follows the three calls above.
    CHECK(Heard() == "| SelectNodeImage " + CardId() + " " + Id(a) + " 1 | SelectArcImage " + CardId() + " " + Id(line) +
                         " 1 | SelectNodeImage " + CardId() + " " + Id(a) + " 0");
    // Deselecting A does not clear the selected item, because by then it is the line's and no
    // longer A's.
    CHECK(GetSelectedItem() == RecordOf(line)->item);
}

TEST_CASE_FIXTURE(Events, "right clicks on nodes and arcs raise their events")
{
    Listen({"NodeRightClick", "ArcRightClick", "ArcLeftClick"});
    LineObject* line = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    REQUIRE(line != nullptr);
    Forget();
    RightClick(61, 62, SHIFT);
    // (130, 60) lies on the line between A and B: it runs level at y 60 from A's edge at x 110 to
    // B's edge at x 150, so no node is under the pointer.
    RightClick(130, 60, CONTROL);
    // With this value the plain left click on the arc selects it, which the check after the log
    // relies on.
    Preferences.clickToSelect = 1;
    Click(130, 60);
    // Both kinds of image report the same arguments in the same order: card, image, click point,
    // then Shift and Control. The left click appears once and last, so the right clicks raised no
    // left-click event.
    CHECK(Heard() == "| NodeRightClick " + CardId() + " " + Id(a) + " 61.0 62.0 1 0 | ArcRightClick " + CardId() +
                         " " + Id(line) + " 130.0 60.0 0 1 | ArcLeftClick " + CardId() + " " + Id(line) +
                         " 130.0 60.0 0 0");
    CHECK(line->Selected());
    CHECK(std::string(Status()) == "Link");
}

TEST_CASE_FIXTURE(Events, "dragging a node moves it with its move events and marks the card modified; a veto keeps it")
{
    Listen({"NodeMovePre", "NodeMovePost"});
    // The drag counts from (65, 60), so A moves by (35, 80) and ends at (95, 140), not at the
    // pointer's (100, 140).
    Drag(false, 60, 60, 100, 140);
    CHECK(a->GetX() == doctest::Approx(95));
    CHECK(a->GetY() == doctest::Approx(140));
    // Both events give the new position first and the old one after it. The old one is still 60.0
    // 60.0 in the Post event, when the node has already moved.
    CHECK(Heard() == "| NodeMovePre " + CardId() + " " + Id(a) + " 95.0 140.0 60.0 60.0 | NodeMovePost " +
                         CardId() + " " + Id(a) + " 95.0 140.0 60.0 60.0");
    CHECK(card->IsModified());

    Forget();
    Answer(0);
    // Starts from where the first drag left A, since a press at the old place would miss it.
    // Without the veto A would go to (145, 200).
    Drag(false, 95, 140, 150, 200);
    CHECK(a->GetX() == doctest::Approx(95));
    CHECK(a->GetY() == doctest::Approx(140));
    // A vetoed move ends after its Pre event, so handlers of NodeMovePost can take it that the
    // node has moved.
    CHECK(Heard().find("NodeMovePost") == std::string::npos);
}

TEST_CASE_FIXTURE(Events, "a group drag moves the selected nodes, keeps a selected line's bends and re-routes an unselected one")
{
    LineObject* kept = CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    CanvasObject* c = card->CreateNodeImage("Process");
    // C stands straight below A and is left unselected, so one of the two lines leads out of the
    // dragged group.
    c->Move(60, 200, FALSE);
    LineObject* rerouted = CreateArcImage(RecordOf(a), a, c, 0, 0, "Link", nullptr);
    REQUIRE(kept != nullptr);
    REQUIRE(rerouted != nullptr);
    for (LineObject* line : {kept, rerouted}) {
        // A new line has only its two ends. The added point comes between them, so it is second in
        // the list, and both lines get the same bend at (130, 150).
        line->InsertLineControlPoint();
        qzPoint* bend = (qzPoint*)line->GetLineControlPoints()->First()->Next()->Data();
        bend->x = 130;
        bend->y = 150;
    }
    a->Select(TRUE);
    b->Select(TRUE);
    // A line's own selection decides whether its bends travel with the group; having both end
    // nodes selected is not what is tested here.
    kept->Select(TRUE);
    Preferences.clickToSelect = 1;
    // The group moves by (80 - 65, 90 - 60) = (15, 30). That takes A to x 75, B to (215, 90) and
    // the selected line's bend from (130, 150) to (145, 180).
    Drag(false, 60, 60, 80, 90);
    CHECK(a->GetX() == doctest::Approx(75));
    CHECK(b->GetX() == doctest::Approx(215));
    CHECK(b->GetY() == doctest::Approx(90));
    // C stays where it was, as only selected images move with the dragged one.
    CHECK(c->GetY() == doctest::Approx(200));
    auto bend = [](LineObject* line) { return (qzPoint*)line->GetLineControlPoints()->First()->Next()->Data(); };
    CHECK(bend(kept)->x == doctest::Approx(145));
    CHECK(bend(kept)->y == doctest::Approx(180));
    // The unselected line keeps its bend where it was, though its end at A has moved.
    CHECK(bend(rerouted)->x == doctest::Approx(130));
    CHECK(bend(rerouted)->y == doctest::Approx(150));
}

TEST_CASE_FIXTURE(Events, "connecting A to B: the events in order, the status, and a veto that takes the arc away")
{
    // Listening to moves and control points as well shows the steps inside the connection, not
    // just its start and end.
    Listen({"RightDragNodeToNode", "NodeMovePre", "NodeMovePost", "ArcMoveControlPoint", "CreateArcImagePre",
            "CreateArcImage", "DeleteArcImage", "DeleteArcImagePost"});
    Drag(true, 60, 60, 200, 60);
    REQUIRE(Lines() == 1);
    auto* arc = (vkArcObject*)card->GetArcObjects().First()->Data();
    LineObject* line = (LineObject*)arc->GetImages().First()->Data();
    std::string c = CardId(), l = Id(line);
    // The two zeros in the first event are the attachments. Each node is then moved to its own
    // position, which sets the line's end there: point 1 at 60 + 50 = 110 and point 2 at 200 - 50
    // = 150, on the nodes' edges. The new arc is offered to CreateArcImagePre only after that,
    // already in place.
    CHECK(Heard() == "| RightDragNodeToNode " + c + " " + Id(a) + " 0 " + Id(b) + " 0 200.0 60.0 0 0" +
                         " | NodeMovePre " + c + " " + Id(a) + " 60.0 60.0 60.0 60.0" +
                         " | NodeMovePost " + c + " " + Id(a) + " 60.0 60.0 60.0 60.0" +
                         " | ArcMoveControlPoint " + c + " \"Link\" " + l + " 1 110.0 60.0" +
                         " | NodeMovePre " + c + " " + Id(b) + " 200.0 60.0 200.0 60.0" +
                         " | NodeMovePost " + c + " " + Id(b) + " 200.0 60.0 200.0 60.0" +
                         " | ArcMoveControlPoint " + c + " \"Link\" " + l + " 2 150.0 60.0" +
                         " | CreateArcImagePre " + c + " " + l + " \"Link\" | CreateArcImage " + c + " " + l +
                         " \"Link\"");
    CHECK(std::string(Status()) == "Linked a Process to a Process with a Link.");
    CHECK(card->IsModified());
    CHECK(line->GetFrom() == a);
    CHECK(line->GetTo() == b);

    Forget();
    // Only this one handler is replaced. Answer(0) would make the others answer 0 too, and the
    // drag would be refused before an arc was made.
    FindEventHandlerTable("Flow")->RegisterHandler("CreateArcImagePre", "hear-CreateArcImagePre");
    // It still records the call before answering 0, so the veto can be found in the log.
    EvaluateScriptCommand("(deffunction hear-CreateArcImagePre ($?args) (hear CreateArcImagePre ?args) 0)");
    Drag(true, 200, 60, 60, 60);
    CHECK(Lines() == 1);
    std::string heard = Heard();
    size_t pre = heard.find("CreateArcImagePre");
    CHECK(pre != std::string::npos);
    // The search starts at the veto, so the deletion must come after it. The trailing space keeps
    // DeleteArcImagePost from matching in place of DeleteArcImage.
    CHECK(heard.find("DeleteArcImage ", pre) != std::string::npos);
    CHECK(heard.find("DeleteArcImagePost", pre) != std::string::npos);
    // The space after the name matters here too: CreateArcImagePre was heard, and only the event
    // for a finished arc must be missing.
    CHECK(heard.find("| CreateArcImage ") == std::string::npos);
}

TEST_CASE_FIXTURE(Events, "right drags released on the canvas, an arc or the node itself")
{
    Listen({"RightDragNodeToCanvas", "RightDragNodeToNode"});
    // No image stands at the drop point, so the event names only the source, its attachment, the
    // point and the keys. Nothing is built in for this drop, hence no arc.
    Drag(true, 60, 60, 300, 250, SHIFT);
    CHECK(Heard() == "| RightDragNodeToCanvas " + CardId() + " " + Id(a) + " 0 300.0 250.0 1 0");
    CHECK(Lines() == 0);

    CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr);
    REQUIRE(Lines() == 1);
    // Dropped at the middle of the arc, between the edges at x 110 and x 150. An arc is no end for
    // another arc, so the count stays at one.
    Drag(true, 60, 60, 130, 60);
    CHECK(Lines() == 1);

    // A self-link is asked for; No makes none, Yes a loop above the node.
    boxes.answers.push_back(deftests::Press("No"));
    // The pointer leaves the press by 5 and comes back to (62, 66), still inside A, so this is a
    // drag onto itself and not a click. The answer has to be queued beforehand, as the question is
    // put during the drag.
    Drag(true, 60, 60, 62, 66);
    CHECK(Lines() == 1);
    CHECK(boxes.Texts().back() == "Arc linking: Link node to itself?");
    boxes.answers.push_back(deftests::Press("Yes"));
    Drag(true, 60, 60, 62, 66);
    REQUIRE(Lines() == 2);
    // The arc from A to B is first in the list, so the loop is taken from the end.
    auto* arc = (vkArcObject*)card->GetArcObjects().Last()->Data();
    LineObject* loop = (LineObject*)arc->GetImages().First()->Data();
    CHECK(loop->GetFrom() == a);
    CHECK(loop->GetTo() == a);
    // Two ends and two bends, the fewest points that can carry the line out of the node and back.
    CHECK(loop->GetLineControlPoints()->Number() == 4);
}

TEST_CASE_FIXTURE(Events, "CreateArcImage: no legal type, a named type that does not exist")
{
    CanvasObject* group = card->CreateNodeImage("Group");
    group->Move(100, 200, FALSE);
    // A null type means that the legal ones are looked up. None leads from a Group to a Process,
    // so there is no choice to offer and the status line gives the reason.
    CHECK(CreateArcImage(RecordOf(group), group, a, 0, 0, nullptr, nullptr) == nullptr);
    CHECK(std::string(Status()) == "No legal arcs from a Group to a Process.");
    // A named type skips that search, so a name with no definition is reported in an error box and
    // not in the status line.
    CHECK(CreateArcImage(RecordOf(a), a, b, 0, 0, "Nothing", nullptr) == nullptr);
    CHECK(boxes.Texts().back().find("Error: cannot find arc definition for Nothing") != std::string::npos);
    CHECK(Lines() == 0);
}

TEST_CASE_FIXTURE(Events, "dragging nodes into and out of a container region, as the types and handlers allow")
{
    Listen({"ContainerAddPre", "ContainerAddPost", "ContainerRemovePre", "ContainerRemovePost"});
    auto* group = (CompositeObject*)card->CreateNodeImage("Group");
    REQUIRE(group != nullptr);
    group->Move(200, 200, FALSE);
    CanvasObject* region = (CanvasObject*)group->GetDivisions().First()->Data();
    // Read after the group has moved, because its region moves along with it.
    float rx = region->GetX(), ry = region->GetY();
    Forget();

    // Refused by a handler, then by the user: A stays outside (put back where it started, since a
    // node left over the region would take the next press from it).
    Answer(0);
    // A refusal at the Pre event stops the rest: the log has no Post event, and A keeps having no
    // parent.
    Drag(false, 60, 60, rx, ry);
    CHECK(a->GetParent() == nullptr);
    // The arguments are the card, the container, the image being added and the region it was
    // dropped on.
    CHECK(Heard() == "| ContainerAddPre " + CardId() + " " + Id(group) + " " + Id(a) + " " + Id(region));
    Answer(1);
    // The handler now agrees, so the question to the user is reached. Both have to consent before
    // A gets a parent.
    boxes.answers.push_back(deftests::Press("No"));
    a->Move(60, 60, FALSE);
    Drag(false, 60, 60, rx, ry);
    CHECK(a->GetParent() == nullptr);
    CHECK(boxes.Texts().back() == "Containment: Put image(s) in container?");

    boxes.answers.push_back(deftests::Press("Yes"));
    Forget();
    a->Move(60, 60, FALSE);
    Drag(false, 60, 60, rx, ry);
    // The parent is the region and not the group, so later code has to go through the region to
    // reach the container.
    CHECK(a->GetParent() == region);
    CHECK(Heard() == "| ContainerAddPre " + CardId() + " " + Id(group) + " " + Id(a) + " " + Id(region) +
                         " | ContainerAddPost " + CardId() + " " + Id(group) + " " + Id(a) + " " + Id(region));

    // A group is no legal content of a group.
    auto* other = card->CreateNodeImage("Group");
    other->Move(60, 250, FALSE);
    Drag(false, 60, 250, rx, ry);
    CHECK(other->GetParent() == nullptr);
    CHECK(boxes.Texts().back() == "Containment: Not a legal container for this image.");
    other->Move(60, 250, FALSE);

    // One selected node inside and one outside cannot be dragged together.
    a->Select(TRUE);
    b->Select(TRUE);
    float ax = a->GetX(), bx = b->GetX();
    // B is the one under the pointer, but A is selected too and sits in the region while B has no
    // parent. The whole drag is refused, and neither of them moves.
    Drag(false, b->GetX(), b->GetY(), b->GetX() + 40, b->GetY() + 40);
    CHECK(boxes.Texts().back() == "Warning: Cannot group-drag images with differing containment!");
    CHECK(a->GetX() == doctest::Approx(ax));
    CHECK(b->GetX() == doctest::Approx(bx));
    // Both are deselected so that the next drag concerns A alone and does not meet the same
    // warning.
    a->Select(FALSE);
    b->Select(FALSE);

    // Out again to the empty canvas, asked first.
    boxes.answers.push_back(deftests::Press("No"));
    Drag(false, a->GetX(), a->GetY(), 330, 40);
    CHECK(a->GetParent() == region);
    CHECK(boxes.Texts().back() == "Containment: Remove image(s) from their container?");
    boxes.answers.push_back(deftests::Press("Yes"));
    Forget();
    // Starts from A's current position, wherever the refused drag left it, so the press surely
    // lands on A.
    Drag(false, a->GetX(), a->GetY(), 330, 40);
    CHECK(a->GetParent() == nullptr);
    // Comparing with 0 means that the log has to begin with these two events, one right after the
    // other.
    CHECK(Heard().find("| ContainerRemovePre " + CardId() + " " + Id(group) + " " + Id(a) + " " + Id(region) +
                       " | ContainerRemovePost") == 0);
}

TEST_CASE_FIXTURE(Events, "several legal arc types are asked for; a cancelled choice makes no arc")
{
    // A second type that joins a Process to a Process. With "Link" alone there would be just one
    // legal type and nothing to choose between.
    auto* wire = new vkArcDefinition(flow);
    wire->SetTypeName("Wire");
    wire->canConnectFrom.Add("Process");
    wire->canConnectTo.Add("Process");
    flow->AddArcDefinition(wire);
    boxes.answers.push_back(deftests::Press("Cancel"));
    // The null type sets off the search for legal types, and cancelling the choice ends the call
    // with no arc and no error.
    CHECK(CreateArcImage(RecordOf(a), a, b, 0, 0, nullptr, nullptr) == nullptr);
    REQUIRE(!boxes.seen.empty());
    CHECK(boxes.seen.back().caption == "Choice");
    CHECK(boxes.seen.back().text.find("Choose an arc type") != std::string::npos);
    CHECK(Lines() == 0);
}

TEST_CASE_FIXTURE(Events, "a right drag from a part of a node whose type forces top-level arcs connects from the whole node")
{
    auto* holder = (CompositeObject*)card->CreateNodeImage("Holder");
    REQUIRE(holder != nullptr);
    holder->Move(200, 200, FALSE);
    // Set on the type after the image was made, and still obeyed, because it is read when an arc
    // is connected.
    flow->FindNodeDefinition("Holder")->forceTopLevelArcs = 1;
    CanvasObject* region = (CanvasObject*)holder->GetDivisions().First()->Data();
    // "Link" arcs start at processes only: from B to the holder's region, ending on the whole holder.
    Listen({"RightDragNodeToNode"});
    // The drop point is the centre of the region, so without the flag the region itself would be
    // the image hit.
    Drag(true, 200, 60, region->GetX(), region->GetY());
    REQUIRE(Lines() == 1);
    auto* arc = (vkArcObject*)card->GetArcObjects().First()->Data();
    auto* line = (LineObject*)arc->GetImages().First()->Data();
    CHECK(line->GetFrom() == b);
    CHECK(line->GetTo() == holder);
}

TEST_CASE_FIXTURE(Events, "a self-link from the bottom attachment of a node that uses attachments loops one node height below it")
{
    a->SetAttachmentMode(TRUE);
    float x = 0, y = 0, w = 0, h = 0;
    // The expected bends are worked out from this point and the node's own height, so the test
    // does not depend on the size of a process.
    REQUIRE(a->GetAttachmentPosition(2, &x, &y));
    a->GetBoundingBoxMax(&w, &h);
    boxes.answers.push_back(deftests::Press("Yes"));
    LineObject* loop = CreateArcImage(RecordOf(a), a, a, 2, 2, "Link", nullptr);
    REQUIRE(loop != nullptr);
    CHECK(boxes.Texts().back() == "Arc linking: Link node to itself?");
    qzList* points = loop->GetLineControlPoints();
    REQUIRE(points->Number() == 4);
    auto* p = (qzPoint*)points->First()->Next()->Data();
    auto* q = (qzPoint*)points->First()->Next()->Next()->Data();
    // The second and third points are the bends, 20 to either side of the attachment. As y grows
    // downwards, y + h puts both one node height below it.
    CHECK(p->x == doctest::Approx(x - 20));
    CHECK(p->y == doctest::Approx(y + h));
    CHECK(q->x == doctest::Approx(x + 20));
    CHECK(q->y == doctest::Approx(y + h));
}

TEST_CASE_FIXTURE(Events, "a click on a container region with the palette's node tool chosen puts a new node of that type inside")
{
    // The palette's answers are a global set of functions, so the whole set is kept here and put
    // back at the end.
    vkPaletteQueries saved = PaletteQueries;
    // Stands in for a palette with its process tool chosen. The other two functions answer 0, so
    // no annotation comes into play.
    PaletteQueries.selectedNodeType = [](vkDiagramCard*) -> const char* { return "Process"; };
    PaletteQueries.annotationSelected = [](vkDiagramCard*) { return 0; };
    PaletteQueries.addSelectedNodeAnnotations = [](vkDiagramCard*, CanvasObject*) { return 0; };
    Preferences.clickToSelect = 0;
    auto* group = (CompositeObject*)card->CreateNodeImage("Group");
    REQUIRE(group != nullptr);
    group->Move(200, 200, FALSE);
    CanvasObject* region = (CanvasObject*)group->GetDivisions().First()->Data();
    // Counted after the group was made, so the difference at the end is the new process alone.
    int before = card->GetNodeObjects().Number();
    // A node placed by a click goes through the same containment question as one dragged in, so it
    // needs an answer too.
    boxes.answers.push_back(deftests::Press("Yes"));
    Click(region->GetX(), region->GetY());
    CHECK(boxes.Texts().back() == "Containment: Put image(s) in container?");
    REQUIRE(region->GetChildren().Number() == 1);
    auto* inside = (CanvasObject*)region->GetChildren().First()->Data();
    // The child is a full node with a record and an object of the palette's type, and the card
    // counts it like any other.
    CHECK(std::string(DiagramObjectTypeName(RecordOf(inside)->object)) == "Process");
    CHECK(card->GetNodeObjects().Number() == before + 1);
    PaletteQueries = saved;
}
