// The diagram card functions run from scripts on real "Flow" cards: creating cards and expansion
// cards, the hierarchy, saving and loading, selection, the walks over images and objects, layout,
// grid, scale and the popup menu.

#include "diagram_fixture.h"

#include "app/cards/ItemSelection.h"
#include "windows/qzMenu.h"

using apitest::Diagrams;
using apitest::RecordOf;

namespace {

struct Box {
    float left, top, right, bottom;
};
Box BoxOf(CanvasObject* shape)
{
    float w = 0, h = 0;
    shape->GetBoundingBoxMax(&w, &h);
    return {shape->GetX() - w / 2, shape->GetY() - h / 2, shape->GetX() + w / 2, shape->GetY() + h / 2};
}

std::string Ids(std::initializer_list<CanvasObject*> shapes)
{
    std::string text;
    for (CanvasObject* shape : shapes)
        text += " " + std::to_string(shape->GetId());
    return text;
}

}  // namespace

TEST_CASE("diagram-card-create: a type that does not exist makes no card; a parent that names no card links nothing")
{
    Diagrams d("scriptapi_diagram_create");
    CHECK(d.Integer("(diagram-card-create 0 \"Nothing\")") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramCardCreate: could not create new diagram card\n");
    CHECK(CardList.Number() == 0);

    long orphan = d.Integer("(create-diagram-card 999999 \"Flow\" 1)");
    REQUIRE(orphan > 0);
    vkDiagramCard* card = (vkDiagramCard*)d.Card(orphan);
    CHECK(std::string(card->GetDiagramType()) == "Flow");
    CHECK(TopCard == card);
    CHECK(card->GetSpecialItem()->GetLinks()->Number() == 0);
    REQUIRE(apitest::FrameWindow(card));
    CHECK(IsIconic(apitest::FrameWindow(card)));

    // A real parent gets a link to its child; the top card stays.
    long child = d.Integer("(diagram-card-create " + d.Str(orphan) + " \"Flow\")");
    REQUIRE(child > 0);
    REQUIRE(d.Card(child)->GetSpecialItem()->GetLinks()->Number() == 1);
    vkLink* link = (vkLink*)d.Card(child)->GetSpecialItem()->GetLinks()->First()->Data();
    CHECK(link->GetFromItem() == card->GetSpecialItem());
    CHECK(TopCard == card);
    CHECK(d.TakeConsole().empty());
    CHECK(d.boxes.empty());
}

TEST_CASE("Expansion cards: parents, roots and descendants of an image's expansion and of a whole card's")
{
    Diagrams d("scriptapi_diagram_expansions");
    d.Load("diagrams.clp");
    vkDiagramCard* root = d.NewCard();
    CanvasObject* a = d.Node(root, 60, 60);
    std::string r = d.Id(root);

    long expansion = d.Integer("(diagram-card-create-expansion " + r + " " + d.Id(a) + ")");
    REQUIRE(expansion > 0);
    long whole = d.Integer("(create-expansion-card " + r + ")");
    REQUIRE(whole > 0);
    vkDiagramCard* expansionCard = (vkDiagramCard*)d.Card(expansion);
    CanvasObject* b = d.Node(expansionCard, 80, 80);
    long grand = d.Integer("(diagram-card-create-expansion " + d.Str(expansion) + " " + d.Id(b) + ")");
    REQUIRE(grand > 0);

    CHECK(d.Text("(family " + r + ")") == r + " -1 -1");
    CHECK(d.Text("(family " + d.Str(expansion) + ")") == r + " " + r + " " + d.Id(a));
    CHECK(d.Text("(family " + d.Str(whole) + ")") == r + " " + r + " -1");
    CHECK(d.Text("(family " + d.Str(grand) + ")") == r + " " + d.Str(expansion) + " " + d.Id(b));
    // The special item comes first among the root's items, so the whole-card expansion leads.
    CHECK(d.Text("(descendants " + r + ")") ==
          " " + d.Str(whole) + " " + d.Str(expansion) + " " + d.Str(grand));
    CHECK(d.Text("(descendants " + d.Str(grand) + ")").empty());
    // Both cards of the hierarchy list the root's objects, b's included.
    std::string objects = d.Text("(node-objects " + r + ")");
    CHECK(objects == " " + d.Str(RecordOf(a)->object->GetId()) + " " + d.Str(RecordOf(b)->object->GetId()));
    CHECK(d.Text("(node-objects " + d.Str(grand) + ")") == objects);
    CHECK(d.TakeConsole().empty());

    CHECK(d.Integer("(diagram-card-create-expansion 0)") == -1);
    CHECK(d.Integer("(diagram-card-create-expansion " + r + " 987654)") == -1);
    CHECK(d.Integer("(diagram-card-get-parent-card 987654)") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramCardCreateExpansion: could not find parent card 0\n"
                             "Error in MorvaDiagramCardCreateExpansion: could not find image 987654\n"
                             "Error in MorvaDiagramCardGetParentCard: could not find card 987654\n");
}

// A handler that deletes the card (clears the index, or reads a diagram file into it) while the
// card, or one deleted with it, is being deleted or saved or hears of its images: refused, with
// the error line; the deletion under way ends as it would have, and nothing of the cards stays
// behind it.
TEST_CASE("a handler deleting the card whose deletion, or whose image's, it hears about, or reading a file into it, "
          "is refused")
{
    struct Case {
        const char* event;
        const char* call;     // ?c: the card the handler hears of; ?*c* the root, ?*e* its expansion
        const char* trigger;  // what starts it
        const char* answer;   // what the handler's call answered
        bool rootStays;
    };
    const Case cases[] = {
        {"DeleteNodeImagePre", "(card-delete ?c)", "(diagram-image-delete ?*c* ?*a*)", "0", true},
        {"DeleteNodeImage", "(card-delete ?c)", "(diagram-image-delete ?*c* ?*a*)", "0", true},
        {"DeleteNodeImagePost", "(card-delete ?c)", "(diagram-image-delete ?*c* ?*a*)", "0", true},
        {"DeleteArcImage", "(card-delete ?c)", "(diagram-image-delete ?*c* ?*a*)", "0", true},
        {"DeleteArcImagePost", "(card-delete ?c)", "(diagram-image-delete ?*c* ?*l*)", "0", true},
        {"DeleteNodeImage", "(card-delete ?c)", "(diagram-card-delete-all-images ?*c*)", "0", true},
        {"DeleteNodeImage", "(card-delete ?c)", "(card-delete ?*c*)", "0", false},
        {"CreateNodeImage", "(card-delete ?c)", "(node-image-create ?*c* Process)", "0", true},
        {"DeleteNodeImage", "(morva-clear-index)", "(diagram-image-delete ?*c* ?*a*)", "0", true},
        {"DeleteCard", "(card-delete ?c)", "(card-delete ?*c*)", "0", false},
        {"DeleteCard", "(morva-clear-index)", "(card-delete ?*c*)", "0", false},
        // The card being saved.
        {"SaveDiagram", "(card-delete ?c)", "(diagram-card-save-file ?*c* ?*f*)", "0", true},
        {"SaveDiagram", "(card-delete ?*e*)", "(diagram-card-save-file ?*e* ?*f*)", "0", true},
        {"SaveDiagram", "(card-delete ?*c*)", "(diagram-card-save-file ?*e* ?*f*)", "0", true},
        // The root takes its expansion along, whose deletion (or whose image's) is under way.
        {"DeleteCard", "(card-delete ?*c*)", "(card-delete ?*e*)", "0", true},
        {"DeleteNodeImage", "(card-delete ?*c*)", "(diagram-image-delete ?*e* ?*x*)", "0", true},
        // The expansion is no part of the image's deletion on the root.
        {"DeleteNodeImage", "(card-delete ?*e*)", "(diagram-image-delete ?*c* ?*b*)", "1", true},
        // The file holds the hierarchy: read into a card being deleted, its expansion would be
        // deleted in turn, and a handler reading it every time would never end.
        {"DeleteCard", "(diagram-card-load-file ?c ?*f*)", "(card-delete ?*c*)", "0", false},
        {"DeleteCard", "(diagram-card-load-file ?*c* ?*f*)", "(card-delete ?*e*)", "0", true},
        {"SaveDiagram", "(diagram-card-load-file ?c ?*f*)", "(diagram-card-save-file ?*c* ?*f*)", "0", true},
        {"DeleteNodeImage", "(diagram-card-load-file ?c ?*f*)", "(diagram-image-delete ?*c* ?*b*)", "0", true},
    };
    for (const Case& test : cases) {
        std::string described = std::string(test.event) + ": " + test.call + " by " + test.trigger;
        CAPTURE(described);
        Diagrams d("scriptapi_card_self_delete");
        vkDiagramCard* card = d.NewCard();
        CanvasObject* a = d.Node(card, 60, 40);
        CanvasObject* b = d.Node(card, 200, 40);
        LineObject* line = d.Link(a, b);
        std::string c = d.Id(card);
        long expansion = d.Integer("(diagram-card-create-expansion " + c + " " + d.Id(a) + ")");
        REQUIRE(expansion > 0);
        CanvasObject* x = d.Node((vkDiagramCard*)d.Card(expansion), 70, 70);
        const std::string images[] = {d.Id(a), d.Id(b), d.Id(line), d.Id(x)};
        EvaluateScriptCommand(("(defglobal ?*c* = " + c + " ?*a* = " + d.Id(a) + " ?*b* = " + d.Id(b) +
                               " ?*l* = " + d.Id(line) + " ?*e* = " + d.Str(expansion) + " ?*x* = " + d.Id(x) +
                               " ?*f* = " + apitest::Quoted(d.Path("saved.dia")) + " ?*answers* = (create$))")
                                  .c_str());
        REQUIRE(d.Integer("(diagram-card-save-file ?*c* ?*f*)") == 1);
        // The handler asks once: the calls it makes raise the event again.
        EvaluateScriptCommand((std::string("(deffunction card-gone ($?args) (bind ?c (nth$ 1 ?args)) (if (= "
                                           "(length$ ?*answers*) 0) then (bind ?*answers* (create$ asked)) (bind "
                                           "?*answers* (create$ ") +
                               test.call + "))) 1)")
                                  .c_str());
        FindEventHandlerTable("Flow")->RegisterHandler(test.event, "card-gone");
        EvaluateScriptCommand(test.trigger);
        hosttest::App().DeletePendingObjects();
        CHECK(d.Text("(implode$ ?*answers*)") == test.answer);
        if (std::string(test.answer) == "0")
            CHECK(d.TakeConsole().find("is being deleted, saved or translated, or its images are being made or deleted; try again once it is done") !=
                  std::string::npos);
        CHECK((d.Card(std::stol(c)) != nullptr) == test.rootStays);
        if (test.rootStays)
            CHECK(d.Integer("(card-delete " + c + ")") == 1);
        // An expansion of a deleted image stays a card of its own.
        if (d.Card(expansion))
            CHECK(d.Integer("(card-delete " + d.Str(expansion) + ")") == 1);
        // Nothing of the hierarchy is left.
        CHECK(d.Card(std::stol(c)) == nullptr);
        CHECK(d.Card(expansion) == nullptr);
        CHECK(CardList.Number() == 0);
        for (const std::string& image : images)
            CHECK(d.Integer("(diagram-image-get-card " + c + " " + image + ")") == -1);
        d.TakeConsole();
    }
}

// A deletion handler that makes an image on the card whose images are all being deleted (its
// deletion, or the deletion of all images) is refused with the error line: the new image would be
// deleted in turn and its handler make another, without end. One image's deletion refuses nothing.
TEST_CASE("a deletion handler making images while all of its card's images are being deleted is refused")
{
    struct Case {
        const char* call;  // ?c: the card; ?*o* the object of the first node
        const char* trigger;
        bool refused;
    };
    const Case cases[] = {
        {"(diagram-card-paste ?c)", "(card-delete ?*c*)", true},
        {"(diagram-card-paste ?c)", "(diagram-card-delete-all-images ?*c*)", true},
        {"(node-image-create ?c Process)", "(card-delete ?*c*)", true},
        {"(node-image-create ?c Process)", "(diagram-card-delete-all-images ?*c*)", true},
        {"(node-image-duplicate ?c ?*o*)", "(diagram-card-delete-all-images ?*c*)", true},
        {"(diagram-card-paste ?c)", "(diagram-image-delete ?*c* ?*b*)", false},
    };
    for (const Case& test : cases) {
        std::string described = std::string(test.call) + " by " + test.trigger;
        CAPTURE(described);
        Diagrams d("scriptapi_delete_all_makers");
        vkDiagramCard* card = d.NewCard();
        CanvasObject* a = d.Node(card, 60, 40);
        CanvasObject* b = d.Node(card, 200, 40);
        d.Link(a, b);
        std::string c = d.Id(card);
        EvaluateScriptCommand(("(defglobal ?*c* = " + c + " ?*b* = " + d.Id(b) + " ?*o* = " +
                               d.Str(RecordOf(a)->object->GetId()) + " ?*answers* = (create$))")
                                  .c_str());
        REQUIRE(d.Integer("(card-select-all ?*c*)") == 1);
        REQUIRE(d.Integer("(diagram-card-copy ?*c*)") == 1);
        REQUIRE(d.Integer("(card-deselect-all ?*c*)") == 1);
        // Every deletion the handler hears of makes an image.
        EvaluateScriptCommand((std::string("(deffunction remake ($?args) (bind ?c (nth$ 1 ?args)) (bind ?*answers* "
                                           "(create$ ?*answers* ") +
                               test.call + ")) 1)")
                                  .c_str());
        FindEventHandlerTable("Flow")->RegisterHandler("DeleteNodeImage", "remake");
        EvaluateScriptCommand(test.trigger);
        hosttest::App().DeletePendingObjects();
        std::string answers = d.Text("(implode$ ?*answers*)");
        std::string console = d.TakeConsole();
        bool said = console.find("are all being deleted; try again once it is done") != std::string::npos;
        CHECK(said == test.refused);
        if (test.refused) {
            // Each call failed: 0 for the paste, -1 for the makers of one image.
            CHECK(!answers.empty());
            for (size_t at = 0; at < answers.size();) {
                size_t end = std::min(answers.find(' ', at), answers.size());
                std::string answer = answers.substr(at, end - at);
                CHECK((answer == "0" || answer == "-1"));
                at = end + 1;
            }
            // Nothing is left: the card is gone or holds no image.
            if (d.Card(std::stol(c)))
                CHECK(d.Walk("(diagram-card-get-first-node-image ?*c* 0 0)", "(diagram-card-get-next-node-image)")
                          .empty());
        } else {
            // The deleted node's handler pasted both copied nodes: a and the two copies are left.
            CHECK(answers == "1");
            CHECK(d.Walk("(diagram-card-get-first-node-image ?*c* 0 0)", "(diagram-card-get-next-node-image)")
                      .size() == 3);
        }
        EvaluateScriptCommand("(deffunction remake ($?args) 1)");
        if (d.Card(std::stol(c)))
            CHECK(d.Integer("(card-delete " + c + ")") == 1);
        CHECK(CardList.Number() == 0);
        d.TakeConsole();
    }
}

TEST_CASE("diagram-card-save-file and load-file: a fresh card reads the same images, ids and attributes back")
{
    Diagrams d("scriptapi_diagram_files");
    d.Load("diagrams.clp");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 60);
    CanvasObject* b = d.Node(card, 200, 60);
    d.Link(a, b);
    RecordOf(a)->object->ReplaceValue("name", "Alpha");
    std::string file = d.Path("flow.dia");
    std::string c = d.Id(card);
    std::string nodes = d.Text("(node-images " + c + " 0 0)");
    std::string arcs = d.Text("(arc-images " + c + ")");
    long objectA = RecordOf(a)->object->GetId();

    CHECK(d.Integer("(diagram-card-save-file " + c + " " + apitest::Quoted(file) + ")") == 1);
    std::string first = morvatest::ReadFile(file);
    REQUIRE(!first.empty());
    d.Node(card, 120, 160);
    CHECK(d.Integer("(save-diagram " + c + " " + apitest::Quoted(file) + ")") == 1);
    CHECK(morvatest::ReadFile(file + ".bak") == first);

    // A "SaveDiagram" handler answering 0 keeps the file as it was.
    std::string second = morvatest::ReadFile(file);
    d.Listen({"SaveDiagram"});
    d.Answer(0);
    CHECK(d.Integer("(diagram-card-save-file " + c + " " + apitest::Quoted(d.Path("other.dia")) + ")") == 0);
    CHECK(GetFileAttributesA(d.Path("other.dia").c_str()) == INVALID_FILE_ATTRIBUTES);
    CHECK(morvatest::ReadFile(file) == second);

    // The first file into a fresh index.
    DeselectAllItems();
    ClearIndex();
    std::string fresh = d.Id(d.NewCard());
    CHECK(d.Integer("(diagram-card-load-file " + fresh + " " + apitest::Quoted(d.Path("flow.dia.bak")) + ")") == 1);
    CHECK(d.Text("(node-images " + fresh + " 0 0)") == nodes);
    CHECK(d.Text("(arc-images " + fresh + ")") == arcs);
    vkDiagramObject* loaded = ((vkDiagramCard*)d.Card(std::stol(fresh)))->FindObject(objectA);
    REQUIRE(loaded != nullptr);
    CHECK(std::string(loaded->ValueOf("name")) == "Alpha");
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("card-select-all raises SelectNodeImage once per node image; the selected walk keeps the order of choosing")
{
    Diagrams d("scriptapi_diagram_select");
    d.Load("diagrams.clp");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 60);
    CanvasObject* b = d.Node(card, 200, 60);
    CanvasObject* c = d.Node(card, 120, 160);
    d.Link(a, b);
    std::string id = d.Id(card);
    d.Listen({"SelectNodeImage", "SelectArcImage"});

    CHECK(d.Integer("(card-select-all " + id + ")") == 1);
    std::string heard = d.Heard();
    for (CanvasObject* node : {a, b, c})
        CHECK(heard.find("SelectNodeImage " + id + " " + d.Id(node) + " 1") != std::string::npos);
    size_t count = 0;
    for (size_t at = heard.find("SelectNodeImage"); at != std::string::npos; at = heard.find("SelectNodeImage", at + 1))
        count++;
    CHECK(count == 3);

    CHECK(d.Integer("(deselect-all " + id + ")") == 1);
    CHECK(ItemSelection.Number() == 0);
    c->Select(TRUE);
    a->Select(TRUE);
    b->Select(TRUE);
    CHECK(d.Text("(node-images " + id + " 0 1)") == Ids({c, a, b}));
    CHECK(d.Text("(node-images " + id + " " + d.Str(RecordOf(a)->object->GetId()) + " 1)") == Ids({a}));
    CHECK(d.Text("(node-images " + id + " 0 0)") == Ids({a, b, c}));
    CHECK(d.TakeConsole().empty());
}

// A SelectNodeImage handler hears of an image's (de)selection before the image shows it.
// card-select-all selects the images there when it began: a handler pasting at each selection
// adds none for it to select. A cut asked by the handler of a deselection that a cut makes is left
// to that cut: it would see the image still selected and deselect it again, without end. Both hold
// the card, as card-deselect-all does: a handler deleting it is refused.
TEST_CASE("a selection handler pasting under card-select-all, or cutting under a cut, ends; one deleting the card is "
          "refused")
{
    struct Case {
        const char* call;
        const char* trigger;  // with every image selected first, or none
        bool selected;
        int calls;  // the handler's
        int nodes;  // left on the card
        bool refused;
    };
    const Case cases[] = {
        // Each of the two nodes selected pastes the two copied nodes.
        {"(diagram-card-paste ?c)", "(card-select-all ?*c*)", false, 2, 6, false},
        // The cut deselects each node once; the cuts their handlers ask for do nothing.
        {"(diagram-card-cut ?c)", "(diagram-card-cut ?*c*)", true, 2, 0, false},
        {"(card-delete ?c)", "(card-select-all ?*c*)", false, 2, 2, true},
        {"(card-delete ?c)", "(diagram-card-cut ?*c*)", true, 2, 0, true},
        {"(card-delete ?c)", "(card-deselect-all ?*c*)", true, 2, 2, true},
    };
    for (const Case& test : cases) {
        std::string described = std::string(test.call) + " by " + test.trigger;
        CAPTURE(described);
        Diagrams d("scriptapi_select_makers");
        vkDiagramCard* card = d.NewCard();
        d.Link(d.Node(card, 60, 40), d.Node(card, 200, 40));
        EvaluateScriptCommand(("(defglobal ?*c* = " + d.Id(card) + " ?*calls* = (create$))").c_str());
        REQUIRE(d.Integer("(card-select-all ?*c*)") == 1);
        REQUIRE(d.Integer("(diagram-card-copy ?*c*)") == 1);
        if (!test.selected)
            REQUIRE(d.Integer("(card-deselect-all ?*c*)") == 1);
        EvaluateScriptCommand((std::string("(deffunction on-select ($?args) (bind ?c (nth$ 1 ?args)) (bind ?*calls* "
                                           "(create$ ?*calls* ") +
                               test.call + ")) 1)")
                                  .c_str());
        FindEventHandlerTable("Flow")->RegisterHandler("SelectNodeImage", "on-select");
        EvaluateScriptCommand(test.trigger);
        EvaluateScriptCommand("(deffunction on-select ($?args) 1)");
        CHECK(d.Integer("(length$ ?*calls*)") == test.calls);
        CHECK(d.Walk("(diagram-card-get-first-node-image ?*c* 0 0)", "(diagram-card-get-next-node-image)").size() ==
              (size_t)test.nodes);
        CHECK(d.boxes.empty());
        std::string console = d.TakeConsole();
        if (test.refused)
            CHECK(console.find("is being deleted, saved or translated, or its images are being made or deleted") !=
                  std::string::npos);
        else
            CHECK(console.empty());
    }
}

TEST_CASE("Image walks hold ids: a deleted image is still given, and a failed first call leaves the walk running")
{
    Diagrams d("scriptapi_diagram_walks");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 60);
    CanvasObject* b = d.Node(card, 200, 60);
    long bId = b->GetId();
    std::string id = d.Id(card);

    CHECK(d.Integer("(diagram-card-get-first-node-image " + id + ")") == a->GetId());
    card->DeleteImage(b, TRUE);
    CHECK(d.Integer("(diagram-card-get-first-node-image 987654)") == -1);
    CHECK(d.Integer("(diagram-card-get-first-node-image " + id + " 987654)") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramCardGetFirstNodeImage: could not find card 987654\n"
                             "Error in MorvaDiagramCardGetFirstNodeImage: could not find node object 987654\n");
    CHECK(d.Integer("(diagram-card-get-next-node-image)") == bId);
    CHECK(d.Integer("(diagram-card-get-next-node-image)") == -1);
    CHECK(d.Integer("(diagram-card-get-next-node-image)") == -1);
    CHECK(d.Integer("(diagram-card-get-next-descendant)") == -1);
    // A text card is no diagram card.
    long text = d.Integer("(card-create 0 \"Text card\" 1)");
    CHECK(d.Integer("(diagram-card-get-first-arc-object " + d.Str(text) + ")") == -1);
    CHECK(d.TakeConsole() == "Type error: text card found where diagram card expected.\n"
                             "Error in MorvaDiagramCardGetFirstArcObject: could not find card " + d.Str(text) + "\n");
}

TEST_CASE("diagram-card-layout-tree and layout-graph: the layout's spacing and orientation, and a NodeMovePre veto")
{
    Diagrams d("scriptapi_diagram_layout");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 300, 200);
    CanvasObject* b = d.Node(card, 40, 250);
    d.Link(a, b);
    std::string id = d.Id(card);

    CHECK(d.Integer("(diagram-card-set-layout-parameters " + id + " 20.0 30.0 600.0 600.0 50.0 25.0)") == 1);
    CHECK(d.Integer("(diagram-card-layout-tree " + id + " " + d.Id(a) + ")") == 1);
    CHECK(BoxOf(a).left == doctest::Approx(20));
    CHECK(BoxOf(b).left == doctest::Approx(BoxOf(a).right + 50));
    CHECK(d.Integer("(diagram-layout-tree " + id + " " + d.Id(a) + " 1)") == 1);
    CHECK(BoxOf(a).top == doctest::Approx(30));
    CHECK(BoxOf(b).top == doctest::Approx(BoxOf(a).bottom + 25));

    CHECK(d.Integer("(diagram-card-layout-tree " + id + " 987654)") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramCardLayoutTree: could not find root image 987654\n");

    // The graph layout moves nodes as a drag would: a handler may keep one in place.
    d.Listen({"NodeMovePre"});
    d.Answer(0);
    float x = a->GetX(), y = a->GetY();
    CHECK(d.Integer("(diagram-card-layout-graph " + id + ")") == 1);
    CHECK(d.Heard().find("NodeMovePre " + id + " " + d.Id(a)) != std::string::npos);
    CHECK(a->GetX() == x);
    CHECK(a->GetY() == y);
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("Grid spacing, scale and print sizes")
{
    Diagrams d("scriptapi_diagram_settings");
    vkDiagramCard* card = d.NewCard();
    std::string id = d.Id(card);
    vkDiagramCanvas* canvas = card->GetDiagramCanvas();

    CHECK(d.Integer("(diagram-card-set-grid-spacing " + id + " 12)") == 1);
    CHECK(d.Integer("(diagram-card-get-grid-spacing " + id + ")") == 12);
    CHECK(canvas->GetSnapToGrid());
    CHECK(canvas->GetGridSpacing() == 12.0f);
    CHECK(d.Integer("(diagram-card-set-grid-spacing " + id + " 0)") == 1);
    CHECK(d.Integer("(diagram-card-get-grid-spacing " + id + ")") == 0);
    CHECK(card->gridSpacing == 1.0f);
    CHECK_FALSE(canvas->GetSnapToGrid());
    CHECK_FALSE(card->IsModified());

    card->printWidth = 321.9f;
    card->printHeight = 123.4f;
    CHECK(d.Integer("(get-card-print-width " + id + ")") == 321);
    CHECK(d.Integer("(diagram-card-get-print-height " + id + ")") == 123);
    CHECK(d.Integer("(diagram-card-get-print-height 987654)") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramCardGetPrintHeight: could not find card 987654\n");
}

TEST_CASE("diagram-card-set-scale 2: the next redraw draws the diagram twice as large")
{
    Diagrams d("scriptapi_diagram_scale");
    vkDiagramCard* card = d.NewCard();
    d.Node(card, 60, 40);
    std::string id = d.Id(card);
    HWND window = card->GetDiagramCanvas()->GetHWND();
    // The width of what is drawn, in canvas pixels.
    auto drawnWidth = [&]() {
        CHECK(d.Integer("(diagram-card-clear-canvas " + id + ")") == 1);
        CHECK(d.Integer("(redraw-diagram " + id + ")") == 1);
        RECT client;
        GetClientRect(window, &client);
        // The canvas keeps its own context, scaled: pixels are read in device units.
        HDC context = GetDC(window);
        int saved = SaveDC(context);
        SetMapMode(context, MM_TEXT);
        SetWindowOrgEx(context, 0, 0, nullptr);
        SetViewportOrgEx(context, 0, 0, nullptr);
        int left = client.right, right = -1;
        for (int y = 0; y < client.bottom; y++)
            for (int x = 0; x < client.right; x++)
                if (GetPixel(context, x, y) == RGB(0, 0, 0)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        RestoreDC(context, saved);
        ReleaseDC(window, context);
        return right - left + 1;
    };
    int plain = drawnWidth();
    REQUIRE(plain > 10);
    CHECK(d.Integer("(diagram-card-set-scale " + id + " 2.0)") == 1);
    CHECK(d.Text("(str-cat (diagram-card-get-scale " + id + "))") == "2.0");
    int doubled = drawnWidth();
    CHECK(doubled >= 2 * plain - 3);
    CHECK(doubled <= 2 * plain + 3);
}

TEST_CASE("diagram-card-popup-menu: a menu id that names no menu; a card that is not shown")
{
    Diagrams d("scriptapi_diagram_popup");
    vkDiagramCard* shown = d.NewCard();
    CHECK(d.Integer("(diagram-card-popup-menu " + d.Id(shown) + " 424242 10.0 10.0)") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramCardPopupMenu: could not find menu 424242\n");

    vkCard* closed = CreateNewCard("Flow");
    REQUIRE(closed != nullptr);
    // A menu as a script holds it.
    qzMenu* menu = new qzMenu("Choose", nullptr);
    menu->Append(1, "One", nullptr, FALSE);
    long menuId = AddScriptObject(menu, QZ_CLASSINFO(qzMenu));
    REQUIRE(menuId > 0);
    CHECK(d.Integer("(diagram-card-popup-menu " + d.Id(closed) + " " + d.Str(menuId) + " 10.0 10.0)") == 0);
    CHECK(closed->GetFrame() == nullptr);
    CHECK(d.TakeConsole().empty());
    RemoveScriptObject(menuId);
    delete menu;
}

TEST_CASE("Functions that need the card's window open a closed card iconized")
{
    Diagrams d("scriptapi_diagram_open");
    vkDiagramCard* card = (vkDiagramCard*)CreateNewCard("Flow");
    REQUIRE(card != nullptr);
    REQUIRE(card->GetFrame() == nullptr);
    CHECK(d.Integer("(diagram-card-redraw " + d.Id(card) + ")") == 1);
    REQUIRE(apitest::FrameWindow(card));
    CHECK(IsIconic(apitest::FrameWindow(card)));
    // Setters of the grid leave a closed card closed.
    vkDiagramCard* other = (vkDiagramCard*)CreateNewCard("Flow");
    CHECK(d.Integer("(diagram-card-set-grid-spacing " + d.Id(other) + " 8)") == 1);
    CHECK(other->GetFrame() == nullptr);
    CHECK(other->gridSpacing == 8.0f);
    CHECK(d.Integer("(diagram-card-delete-all-images " + d.Id(other) + ")") == 1);
    CHECK(other->GetFrame() != nullptr);
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("diagram-card-copy, cut and paste: a copy marks the card modified; a cut and a paste give the images back under new ids")
{
    Diagrams d("scriptapi_diagram_clipboard");
    d.Load("diagrams.clp");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 60);
    CanvasObject* b = d.Node(card, 200, 60);
    d.Link(a, b);
    RecordOf(a)->object->ReplaceValue("name", "Alpha");
    std::string id = d.Id(card);
    card->SetModified(0);

    CHECK(d.Integer("(card-select-all " + id + ")") == 1);
    CHECK(d.Integer("(diagram-card-copy " + id + ")") == 1);
    CHECK(card->IsModified());
    std::string before = d.Text("(node-images " + id + " 0 0)");

    d.Listen({"DeleteNodeImagePre"});
    CHECK(d.Integer("(diagram-card-cut " + id + ")") == 1);
    CHECK(d.Heard().find("DeleteNodeImagePre " + id) != std::string::npos);
    CHECK(d.Text("(node-images " + id + " 0 0)").empty());
    CHECK(d.Text("(arc-images " + id + ")").empty());
    CHECK(d.Integer("(diagram-card-paste " + id + ")") == 1);
    std::string after = d.Text("(node-images " + id + " 0 0)");
    CHECK(std::count(after.begin(), after.end(), ' ') == 2);
    CHECK(after != before);
    CHECK(d.Text("(arc-images " + id + ")") != "");
    // The pasted nodes carry the copied values.
    bool alpha = false;
    for (qzNode* node = card->GetNodeObjects().First(); node; node = node->Next()) {
        const char* name = ((vkDiagramObject*)node->Data())->ValueOf("name");
        alpha = alpha || (name && std::string(name) == "Alpha");
    }
    CHECK(alpha);
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("diagram-card-save-bitmap, save-metafile and print-hierarchy write files other programs read")
{
    Diagrams d("scriptapi_diagram_export");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 40);
    std::string id = d.Id(card);
    Box box = BoxOf(a);

    std::string bitmap = d.Path("diagram.bmp");
    CHECK(d.Integer("(diagram-card-save-bitmap " + id + " " + apitest::Quoted(bitmap) + ")") == 1);
    std::string bytes = morvatest::ReadFile(bitmap);
    REQUIRE(bytes.size() > 54);
    auto dword = [&](size_t at) { return (long)((unsigned char)bytes[at] | (unsigned char)bytes[at + 1] << 8); };
    // The picture reaches 10 units past the drawing's right and bottom edges.
    long width = dword(18), height = dword(22);
    CHECK(width >= (long)box.right + 10);
    CHECK(width <= (long)box.right + 12);
    CHECK(height >= (long)box.bottom + 10);
    CHECK(height <= (long)box.bottom + 12);
    // ImageMagick reads it (export_check.sh): the node's fill inside it, white outside.
    std::string expected = "diagram.bmp " + std::to_string(width) + " " + std::to_string(height) + " " +
                           std::to_string((int)a->GetX()) + " " + std::to_string((int)box.top + 5) + " 255,255,0\n" +
                           "diagram.bmp " + std::to_string(width) + " " + std::to_string(height) + " 3 3 255,255,255\n";

    std::string metafile = d.Path("diagram.wmf");
    CHECK(d.Integer("(diagram-save-metafile " + id + " " + apitest::Quoted(metafile) + " 2.0)") == 1);
    std::string wmf = morvatest::ReadFile(metafile);
    REQUIRE(wmf.size() > 22);
    // A placeable header at 576 / 2 units per inch.
    CHECK((unsigned char)wmf[14] + 256 * (unsigned char)wmf[15] == 288);
    // The size the metafile's context reported is kept, and read back by script.
    card->printWidth = 345.6f;
    CHECK(d.Integer("(diagram-card-save-metafile " + id + " " + apitest::Quoted(metafile) + ")") == 1);
    CHECK(card->printWidth != 345.6f);
    CHECK(d.Integer("(diagram-card-get-print-width " + id + ")") == (long)card->printWidth);
    CHECK(d.Integer("(diagram-card-get-print-height " + id + ")") == (long)card->printHeight);

    // The hierarchy: the card and its expansion, each to its own print file.
    long expansion = d.Integer("(diagram-card-create-expansion " + id + " " + d.Id(a) + ")");
    REQUIRE(expansion > 0);
    card->printFile = qzCopyString(d.Path("root.ps").c_str());
    vkDiagramCard* child = (vkDiagramCard*)d.Card(expansion);
    child->printFile = qzCopyString(d.Path("child.ps").c_str());
    CHECK(d.Integer("(print-hierarchy-to-files " + id + ")") == 1);
    for (const char* file : {"root.ps", "child.ps"})
        CHECK(morvatest::ReadFile(d.Path(file)).substr(0, 4) == "%!PS");
    CHECK(d.boxes.empty());
    CHECK(morvatest::WriteFile(d.Path("expected.txt"), expected));

    CHECK(d.Integer("(diagram-card-save-bitmap 987654 \"x.bmp\")") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramCardSaveBitmap: could not find card 987654\n");
}

namespace {

// A card of two joined nodes saved to "flow.dia", with the ids of its images.
struct SavedFlow {
    Diagrams d;
    vkDiagramCard* card;
    std::string file, c, nodes, arcs;
    SavedFlow() : d("scriptapi_diagram_saved")
    {
        d.Load("diagrams.clp");
        card = d.NewCard();
        d.Link(d.Node(card, 60, 60), d.Node(card, 200, 60));
        file = d.Path("flow.dia");
        c = d.Id(card);
        nodes = d.Text("(node-images " + c + " 0 0)");
        arcs = d.Text("(arc-images " + c + ")");
        REQUIRE(d.Integer("(diagram-card-save-file " + c + " " + apitest::Quoted(file) + ")") == 1);
    }
};

}  // namespace

TEST_CASE_FIXTURE(SavedFlow, "diagram-card-load-file into a card that holds a diagram replaces it: no id is entered twice")
{
    d.Node(card, 120, 160);  // drawn since the save: the load puts the file's diagram back
    std::string fresh = d.Id(d.NewCard());
    for (const std::string& into : {c, fresh, fresh}) {
        CAPTURE(into);
        CHECK(d.Integer("(diagram-card-load-file " + into + " " + apitest::Quoted(file) + ")") == 1);
        CHECK(d.Text("(node-images " + into + " 0 0)") == nodes);
        CHECK(d.Text("(arc-images " + into + ")") == arcs);
        CHECK(d.TakeConsole().empty());
    }
}

TEST_CASE_FIXTURE(SavedFlow, "diagram-card-load-file of a file it cannot read keeps the card's own file: a save then "
                             "writes nothing over the file that failed")
{
    REQUIRE(d.Integer("(diagram-card-load-file " + c + " " + apitest::Quoted(file) + ")") == 1);
    const std::string own = card->GetFilename();
    const std::string notes = "Notes that are not a diagram.\n";
    REQUIRE(morvatest::WriteFile(d.Path("notes.txt"), notes));
    REQUIRE(morvatest::WriteFile(d.Path("untyped.dia"), "node(id = 1).\n"));
    for (std::string name : {"missing.dia", "untyped.dia", "notes.txt"}) {
        CAPTURE(name);
        CHECK(d.Integer("(diagram-card-load-file " + c + " " + apitest::Quoted(d.Path(name)) + ")") == 0);
        CHECK(std::string(card->GetFilename()) == own);
        CHECK(d.Text("(node-images " + c + " 0 0)") == nodes);
        CHECK(d.boxes.size() == 1);
        d.boxes.clear();
    }
    // The card's own save goes to its own file.
    CHECK(card->SaveDiagram(card->GetFilename()) == 1);
    CHECK(morvatest::ReadFile(d.Path("notes.txt")) == notes);

    // A card that had no file has none again.
    vkDiagramCard* fresh = d.NewCard();
    REQUIRE(fresh->GetFilename() == nullptr);
    CHECK(d.Integer("(diagram-card-load-file " + d.Id(fresh) + " " + apitest::Quoted(d.Path("notes.txt")) + ")") == 0);
    CHECK(fresh->GetFilename() == nullptr);
    d.boxes.clear();
    CHECK(d.TakeConsole().empty());
}

// The index's save and the card's Save command ask for the card's own name.
TEST_CASE_FIXTURE(SavedFlow, "a SaveDiagram handler renaming the card: the save writes the file it was asked for")
{
    REQUIRE(d.Integer("(diagram-card-load-file " + c + " " + apitest::Quoted(file) + ")") == 1);
    const std::string renamed = d.Path("renamed.dia");
    EvaluateScriptCommand(("(deffunction rename-card ($?args) (card-set-string-attribute (nth$ 1 ?args) \"filename\" " +
                           apitest::Quoted(renamed) + ") 1)")
                              .c_str());
    FindEventHandlerTable("Flow")->RegisterHandler("SaveDiagram", "rename-card");
    const std::string own = card->GetFilename();
    for (std::string how : {"index", "command"}) {
        CAPTURE(how);
        card->SetFilename(own.c_str());
        std::string added = d.Id(d.Node(card, 120, 160));
        if (how == "index")
            CHECK(d.Integer("(morva-save-index " + apitest::Quoted(d.Path("flow.ind")) + ")") == 1);
        else
            card->SaveDiagramFile(0);
        CHECK(d.boxes.empty());
        CHECK(morvatest::ReadFile(file).find("id = " + added + ",") != std::string::npos);
        CHECK(GetFileAttributesA(renamed.c_str()) == INVALID_FILE_ATTRIBUTES);
        CHECK(std::string(card->GetFilename()) == renamed);
        CHECK_FALSE(card->IsModified());
        d.boxes.clear();
    }
    CHECK(d.TakeConsole().empty());
}

TEST_CASE_FIXTURE(SavedFlow, "a script run while a card is being shown finds it busy: one frame, one reading, no id twice")
{
    REQUIRE(d.Integer("(card-quit " + c + " 2)") == 1);
    apitest::App().DeletePendingObjects();
    REQUIRE(card->GetFrame() == nullptr);

    // The tool bar's handler runs while the frame is being made: what a DDE peer served at that
    // moment would do to the same card, it does.
    card->showToolBar = 1;
    EvaluateScriptCommand("(defglobal ?*inside* = (create$))");
    EvaluateScriptCommand(("(deffunction busy-inside (?card ?frame) (bind ?*inside* (create$ (card-show ?card)"
                           " (diagram-card-load-file ?card " + apitest::Quoted(file) + ") (diagram-card-layout-graph ?card)"
                           " (card-delete ?card) (node-images ?card 0 0) (diagram-image-select ?card 1 1))) 0)").c_str());
    FindEventHandlerTable("Flow")->RegisterHandler("OnCreateToolBar", "busy-inside");
    int framesBefore = OpenCardFrames.Number();
    CHECK(d.Integer("(card-show " + c + ")") == 1);
    CHECK(d.Text("(implode$ ?*inside*)") == "0 0 0 0 \"\" 0");
    std::string busy = " card " + c + " is being shown or loaded; try again once it is done\n";
    CHECK(d.TakeConsole() == "Error in MorvaCardShow:" + busy + "Error in MorvaDiagramCardLoadFile:" + busy +
                                 "Error in MorvaDiagramCardLayoutGraph:" + busy + "Error in MorvaCardDelete:" + busy +
                                 "Error in MorvaDiagramCardGetFirstNodeImage:" + busy +
                                 "Error in MorvaDiagramImageSelect:" + busy);
    CHECK(OpenCardFrames.Number() == framesBefore + 1);
    CHECK(d.Text("(node-images " + c + " 0 0)") == nodes);
    CHECK(d.TakeConsole().empty());
}
