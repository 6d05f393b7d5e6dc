// Annotations on a card's images, placed as the user places them: annotation tools chosen on the
// palette's tool bar, then clicks on a node or an arc. Node annotations sit at the drop sites of
// the node's composite symbol ("AddNodeAnnotation", "DeleteNodeAnnotation", choosing a drop site,
// constraints the symbol lacks, lines attached, saving and reading back); arc annotations are the
// divisible arc images' optional arrowheads ("AddArcAnnotation", "DeleteArcAnnotation").
#include "diagrams_fixture.h"

#include "app/cards/IndexObjects.h"
#include "app/cards/Preferences.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramPalette.h"
#include "app/diagrams/ImageEvents.h"
#include "shapes/ArrowHead.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectConstraint.h"

using namespace diagtest;

namespace {

// Tools of the "Tag" palette: the node type, the arc image, then the annotation symbols.
enum { TOOL_FLAG = 2, TOOL_PIN = 3, TOOL_ODD = 4, TOOL_P = 5, TOOL_R = 6, TOOL_M = 7 };

// Sets up a card of type "Tag" with its palette shown and one node on the canvas, so that each
// test starts unmodified, with no message boxes seen and nothing heard. A test picks a tool with
// ClickTool, clicks the canvas with Click or ClickNode, then looks up the outcome with Annotation,
// Heard and boxes. Listen has to come before the action whose events are wanted. The tool chosen
// stays chosen between clicks, and the calls that delete annotations depend on it too.
struct Annotations : Diagrams {
    vkDiagramDefinition* tag = nullptr;
    vkDiagramCard* card = nullptr;
    vkDiagramCanvas* canvas = nullptr;
    CanvasObject* node = nullptr;
    // The id AddConstraint gave, written into the definition's text so that the "Top" drop site
    // names a constraint the symbol really has.
    long constraintId = 0;

    // The order matters: the constraint's id must be known before the definition's text is put
    // together, and the definition must be read and listed before a "Tag" card is asked for.
    Annotations() : Diagrams("diagrams-annotations")
    {
        // "Tagged": a composite whose body centres what joins its constraint.
        auto* tagged = (CompositeObject*)deftests::MakeShape("composite");
        CanvasObject* body = deftests::MakeShape("rectangle");
        body->SetSize(60.0f, 40.0f);
        tagged->AddChild(body);
        qzList none;
        // The constraint starts with the body as the constraining shape and an empty list of
        // constrained ones; an annotation dropped at "Top" joins later and is centred on the body.
        constraintId = tagged->AddConstraint(new ObjectConstraint(CONSTRAINT_CENTRED_BOTH, body, none))->id;
        tagged->CalculateSize();
        symbols->AddSymbol("Tagged", tagged);
        // "Flag" at one drop site, "Pin" at two, "Odd" on a constraint the symbol lacks; arcs whose
        // divisible image has "m" in the middle and "p", "q" (mandatory) and "r" at the end.
        std::string types =
            "diagram_definition(type = \"Tag\").\n"
            "node_definition(type = \"T\", library_name = \"Fixture\", symbol_name = \"Tagged\","
            " drop_site1 = [\"Top\", \"Flag\", \"Spot\", \"Fixture\", \"RED\", 10, 10, 0, 1, [" +
            std::to_string(constraintId) +
            "]],"
            " drop_site2 = [\"Left\", \"Pin\", \"Spot\", \"Fixture\", \"RED\", 10, 10, 0, 1, []],"
            " drop_site3 = [\"Right\", \"Pin\", \"Spot\", \"Fixture\", \"RED\", 10, 10, 0, 1, []],"
            " drop_site4 = [\"Far\", \"Odd\", \"Spot\", \"Fixture\", \"RED\", 10, 10, 0, 1, [999]]).\n"
            "arc_definition(type = \"R\", can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
            " arc_image1 = [\"Marked\", \"\", \"\", \"BLACK\", \"Fixture\", \"PQR\", \"BLACK\", \"Fixture\", \"Mid\","
            " \"BLACK\", \"BLACK\", \"Solid\", 1, 0, 1, 0, 1],"
            " annotation_properties1 = [[\"m\", \"centre\", 2, 0], [\"p\", \"first\", 1, 0], [\"q\", \"second\", 1, 1],"
            " [\"r\", \"third\", 1, 0]]).\n";
        Write("tag.def", types);
        // The table has to exist before Listen runs, which uses what FindEventHandlerTable("Tag")
        // returns without testing it for null.
        AddEventHandlerTable("Tag");
        tag = new vkDiagramDefinition;
        REQUIRE(ReadInto(*tag, "tag.def") == 1);
        GlobalDefinitionList.Append(tag);
        card = (vkDiagramCard*)CreateNewCard("Tag");
        REQUIRE(card != nullptr);
        card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
        canvas = card->GetDiagramCanvas();
        REQUIRE(canvas != nullptr);
        // ClickTool needs the palette: PaletteCanvasOf must find a canvas for the definition, or
        // its REQUIRE ends the test.
        card->ShowPalette(TRUE);
        node = card->CreateNodeImage("T");
        REQUIRE(node != nullptr);
        node->Move(150, 100, FALSE);
        // Setting up must not count as a change: the tests read IsModified, the boxes and the
        // events heard as the result of their own clicks alone.
        card->SetModified(FALSE);
        boxes.seen.clear();
        Forget();
    }
    ~Annotations()
    {
        ClearIndex();
        qzTheApp->DeletePendingObjects();
    }
    // The handlers of the "Tag" type record what they hear, as Listen does for "Flow".
    void Listen(std::initializer_list<const char*> events)
    {
        Diagrams::Listen(events);
        // The handler's name is the event's with "hear-" in front, such as
        // "hear-AddNodeAnnotation".
        for (const char* event : events)
            FindEventHandlerTable("Tag")->RegisterHandler(event, (std::string("hear-") + event).c_str());
    }
    // Clicks the tool's centre with real window messages. SendMessage returns only once the window
    // has handled the message, so the choice is in force when this method ends.
    void ClickTool(int index)
    {
        vkPaletteCanvas* bar = PaletteCanvasOf(tag);
        REQUIRE(bar != nullptr);
        qzToolBarTool* tool = bar->FindTool(index);
        REQUIRE(tool != nullptr);
        LPARAM at = MAKELPARAM(int(tool->x + tool->width / 2), int(tool->y + tool->height / 2));
        SendMessageA(bar->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar->GetHWND(), WM_LBUTTONUP, 0, at);
    }
    // Press and release fall on the same point, so the canvas sees a click and not a drag.
    void Click(float x, float y)
    {
        shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_DOWN, x, y, true, false, 0);
        shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_UP, x, y, false, false, 0);
    }
    void ClickNode() { Click(node->GetX(), node->GetY()); }
    // Looks the image up afresh in the node's record and gives null when there is none, so it also
    // serves to check that an annotation was vetoed or removed.
    CanvasObject* Annotation(const char* name) { return RecordOf(node)->FindImageByName(name); }
    std::string CardId() { return std::to_string(card->GetId()); }
    static std::string Id(CanvasObject* shape) { return std::to_string(shape->GetId()); }
};

}  // namespace

TEST_CASE_FIXTURE(Annotations, "a symbol with one drop site is added at once, AddNodeAnnotation heard before the image is made")
{
    Listen({"AddNodeAnnotation"});
    ClickTool(TOOL_FLAG);
    // Taking an id uses it up, so the next one handed out is before + 1: if this call gives 50,
    // the annotation must get 51.
    long before = qzNewId();
    ClickNode();
    CanvasObject* flag = Annotation("Flag");
    REQUIRE(flag != nullptr);
    CHECK(flag->GetId() == before + 1);
    // The event carries the ids of the card, the node and the annotation to come, then the
    // annotation's name and its drop site. The image's id is therefore fixed before the handler is
    // asked.
    CHECK(Heard() == "| AddNodeAnnotation " + CardId() + " " + Id(node) + " " + Id(flag) + " \"Flag\" \"Top\"");
    CHECK(deftests::Text(RecordOf(flag)->GetDropName()) == "Top");
    // The annotation becomes a child of the node's composite and cannot be dragged by itself, so
    // it stays where its constraint puts it.
    CHECK(flag->GetParent() == GetNodeBodyShape(node));
    CHECK(!flag->IsDraggable());
    // The index finds the image by the pair of card id and image id, which later lookups and
    // removal depend on.
    CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)flag->GetId()) == (qzObject*)flag);
    CHECK(card->IsModified());
    // Held by the body's constraint: centred on the body.
    CHECK(flag->GetX() == doctest::Approx(node->GetX()).epsilon(0.02));
    // "Flag" is listed at one drop site only, so there was nothing to ask the user.
    CHECK(boxes.seen.empty());
}

TEST_CASE_FIXTURE(Annotations, "the handler's answer: 0 vetoes and the id stays used; 1, a symbol or nothing let it go on")
{
    Listen({"AddNodeAnnotation"});
    // Chosen once for all four rows, since adding an annotation does not release the tool.
    ClickTool(TOOL_FLAG);
    const struct {
        const char* answer;
        bool added;
    } rows[] = {{"0", false}, {"1", true}, {"yes", true}, {"(create$)", true}};
    for (const auto& row : rows) {
        CAPTURE(std::string(row.answer));
        // Sets the script global that the listening handler answers with. Only the number 0 is a
        // veto; the symbol "yes" and the empty multifield from (create$) both let the annotation
        // be added.
        EvaluateScriptCommand(qzString("(bind ?*answer* %s)", row.answer));
        long before = qzNewId();
        ClickNode();
        CanvasObject* flag = Annotation("Flag");
        CHECK((flag != nullptr) == row.added);
        // The id the event named stays used.
        CHECK(qzNewId() == before + 2);
        // Taken apart by hand so that the next row starts without a "Flag": out of the composite,
        // out of the index and off the canvas, and deleted only when those no longer refer to it.
        if (flag) {
            ((CompositeObject*)flag->GetParent())->RemoveChild(flag);
            card->UnregisterNodeImage(flag);
            flag->RemoveFromCanvas(canvas);
            delete flag;
        }
    }
    // Added by a script itself: no event, the same image.
    Forget();
    // While this is set, adding an annotation sends no event. It is put back to 0 straight after
    // the call, so that later additions would be heard again.
    card->annotationEventsSuppressed = 1;
    CHECK(card->AddNodeAnnotation((vkNodeDefinition*)RecordOf(node)->object->GetDefinition(), node, "Top") != nullptr);
    card->annotationEventsSuppressed = 0;
    CHECK(Heard().empty());
    // The last row's image was deleted in the loop, so one found here can only come from the
    // direct call.
    CHECK(Annotation("Flag") != nullptr);
}

TEST_CASE_FIXTURE(Annotations, "two drop sites ask which; Cancel adds nothing and leaves the card unmodified")
{
    ClickTool(TOOL_PIN);
    // The answer is queued before the click because the dialog opens and closes within ClickNode.
    boxes.answers.push_back(deftests::Press("Cancel"));
    ClickNode();
    REQUIRE(boxes.seen.size() == 1);
    CHECK(boxes.seen[0].caption == "Choice");
    CHECK(boxes.seen[0].text.find("Please select a drop site") != std::string::npos);
    CHECK(Annotation("Pin") == nullptr);
    CHECK(!card->IsModified());

    // OK is pressed without picking an entry, which takes the first site offering "Pin": "Left",
    // listed before "Right" in the definition.
    boxes.answers.push_back(deftests::Press("OK"));
    ClickNode();
    CanvasObject* pin = Annotation("Pin");
    REQUIRE(pin != nullptr);
    CHECK(deftests::Text(RecordOf(pin)->GetDropName()) == "Left");
}

TEST_CASE_FIXTURE(Annotations, "a constraint the symbol lacks is reported and the annotation added without it")
{
    ClickTool(TOOL_ODD);
    ClickNode();
    // The whole list is compared, so a second message would fail the test as well as a missing
    // one.
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Could not find constraint 999 to add annotation to."});
    CHECK(Annotation("Odd") != nullptr);
}

TEST_CASE_FIXTURE(Annotations, "removing: a line attached stops it, DeleteNodeAnnotation's 0 keeps it, otherwise it goes")
{
    ClickTool(TOOL_FLAG);
    ClickNode();
    CanvasObject* flag = Annotation("Flag");
    REQUIRE(flag != nullptr);
    // Kept as a number because the image is gone by the time the index is asked for it at the end.
    long flagId = flag->GetId();
    // Listening starts after the annotation was added, and for the delete event only, so adding it
    // leaves nothing in what is heard.
    Listen({"DeleteNodeAnnotation"});

    // A line at the annotation: nothing goes.
    auto* line = (LineObject*)deftests::MakeShape("line");
    // The line is only entered in the annotation's own list of lines, with no second node; one
    // entry there is enough to count as attached.
    flag->GetLines().Append(line);
    // Only the node is passed. Which annotation to remove follows from the tool still chosen on
    // the palette, "Flag".
    card->DeleteNodeAnnotation(node);
    // Taken off the list before it is deleted, so the annotation keeps no pointer to a dead line
    // and the next attempts are not stopped by it.
    flag->GetLines().DeleteObject(line);
    delete line;
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Error: Unlink annotations before deleting!"});
    // The attached line is found before the handlers are asked, so a removal that cannot happen is
    // not announced.
    CHECK(Heard().empty());
    CHECK(Annotation("Flag") == flag);

    Answer(0);
    card->DeleteNodeAnnotation(node);
    CHECK(Heard() == "| DeleteNodeAnnotation " + CardId() + " " + Id(node) + " " + std::to_string(flagId));
    CHECK(Annotation("Flag") == flag);

    Answer(1);
    // Adding the annotation marked the card as modified; this reset makes the check below speak
    // for the removal alone.
    card->SetModified(FALSE);
    card->DeleteNodeAnnotation(node);
    CHECK(Annotation("Flag") == nullptr);
    CHECK(FindIndexObject((int32_t)card->GetId(), (int32_t)flagId) == nullptr);
    CHECK(card->IsModified());
}

TEST_CASE_FIXTURE(Annotations, "after saving and reading back an annotation keeps its id and names and is removed by its symbol")
{
    ClickTool(TOOL_FLAG);
    ClickNode();
    CanvasObject* flag = Annotation("Flag");
    REQUIRE(flag != nullptr);
    // The numbers are copied now because ClearIndex does away with the card and its images; card,
    // node and flag must not be used after that.
    long flagId = flag->GetId(), cardId = card->GetId(), nodeId = node->GetId();
    std::string path = dir + "\\tag.dia";
    // Only the index file is read explicitly further down, so the diagram has to be reached
    // through the file name the card holds.
    card->SetFilename(path.c_str());
    REQUIRE(card->SaveDiagram(path.c_str()) == 1);
    TopCard = card;
    std::ostringstream text;
    REQUIRE(WriteIndexFile(text) == 1);
    Write("tag.ind", text.str());
    // Everything in memory is dropped, pending deletions included, so that whatever is found
    // afterwards came from the files.
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    REQUIRE(ReadIndexFile((dir + "\\tag.ind").c_str()) == 1);
    vkDiagramCard* again = nullptr;
    // The card read back is a new object, so it is found by its saved id and not by the old
    // pointer.
    for (qzNode* n = CardList.First(); n; n = n->Next())
        if (((vkCard*)n->Data())->GetId() == cardId)
            again = (vkDiagramCard*)n->Data();
    REQUIRE(again != nullptr);
    again->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    auto* image = (CanvasObject*)FindIndexObject((int32_t)cardId, (int32_t)nodeId);
    REQUIRE(image != nullptr);
    CanvasObject* loaded = RecordOf(image)->FindImageByName("Flag");
    REQUIRE(loaded != nullptr);
    CHECK(loaded->GetId() == flagId);
    CHECK(deftests::Text(RecordOf(loaded)->GetDropName()) == "Top");

    again->ShowPalette(TRUE);
    vkPaletteCanvas* bar = PaletteCanvasOf(tag);
    REQUIRE(bar != nullptr);
    // The tool has to be chosen again, as removal goes by the palette's choice. Finding the loaded
    // image this way shows that it is still tied to its symbol.
    REQUIRE(bar->Choose(TOOL_FLAG, TRUE));
    again->DeleteNodeAnnotation(image);
    CHECK(RecordOf(image)->FindImageByName("Flag") == nullptr);
}

TEST_CASE_FIXTURE(Annotations, "arc annotations: a click on the arc adds the chosen one where clicked, with AddArcAnnotation")
{
    CanvasObject* other = card->CreateNodeImage("T");
    // Level with the first node at 150, 100, so the arc runs straight across and its middle is at
    // 250, 100.
    other->Move(350, 100, FALSE);
    Listen({"AddArcAnnotation", "DeleteArcAnnotation"});
    // A new arc of the divisible image starts without its optional arrowheads and takes the chosen ones.
    ClickTool(TOOL_P);
    LineObject* line = CreateArcImage(RecordOf(node), node, other, 0, 0, "R", nullptr);
    REQUIRE(line != nullptr);
    // "p" was chosen and "q" is mandatory, so both are put on; "r" sits at the same end but is
    // neither, and stays off.
    CHECK(deftests::ArrowNames(line, vkARC_END) == std::vector<std::string>{"p", "q"});
    CHECK(deftests::ArrowNames(line, vkARC_MIDDLE).empty());
    // A second click on the same tool releases it, so that the clicks and removals below concern
    // "m" alone.
    ClickTool(TOOL_P);
    Forget();

    // The middle: "m" added, heard with its logical name and the end's name; a veto takes it off.
    ClickTool(TOOL_M);
    // Where the click falls on the arc decides the end that gets the annotation: (150 + 350) / 2 =
    // 250 lies in its middle section.
    float mx = (node->GetX() + other->GetX()) / 2, my = node->GetY();
    Answer(0);
    Click(mx, my);
    // Being found at position 0 makes this the first event heard; the annotation's logical name
    // and the end's name are looked for separately.
    CHECK(Heard().find("| AddArcAnnotation " + CardId() + " " + Id(line)) == 0);
    CHECK(Heard().find("\"centre\" \"Middle\"") != std::string::npos);
    CHECK(deftests::ArrowNames(line, vkARC_MIDDLE).empty());
    Answer(1);
    Click(mx, my);
    CHECK(deftests::ArrowNames(line, vkARC_MIDDLE) == std::vector<std::string>{"m"});

    // Removing: a veto keeps it; the mandatory "q" cannot be removed.
    auto* arcType = tag->FindArcDefinition("R");
    Answer(0);
    // Works on the annotations chosen on the palette, here "m", within the arc image called
    // "Marked".
    card->DeleteSelectedArcAnnotations(arcType, line, "Marked");
    CHECK(deftests::ArrowNames(line, vkARC_MIDDLE) == std::vector<std::string>{"m"});
    Answer(1);
    card->DeleteSelectedArcAnnotations(arcType, line, "Marked");
    CHECK(deftests::ArrowNames(line, vkARC_MIDDLE).empty());
    // Named directly, without the palette or a handler's veto, "q" is still refused: the last
    // value of its annotation properties is 1, where the optional ones have 0. The 0 returned
    // means nothing was removed.
    CHECK(arcType->DeleteArcAnnotation(line, "q", "Marked", vkARC_END, nullptr) == 0);
    CHECK(deftests::ArrowNames(line, vkARC_END) == std::vector<std::string>{"p", "q"});
}
