// The diagram image, node image and arc image functions run from scripts on real "Flow" cards:
// colours and texts seen on the canvas, visibility, shadow and drawing order, selection and
// moving, deletion, the card, object and expansions of an image, node images made by type and by
// object, the order of arcs at an attachment point, children and parents, and arcs with their
// ends, control points, alignment and junctions.

#include "diagram_fixture.h"
#include "marks_fixture.h"

#include "app/cards/ItemSelection.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramDefinition.h"
#include "graphics/qzColour.h"
#include "graphics/qzPen.h"
#include "graphics/qzPoint.h"
#include "graphics/qzStockObjects.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"

#include <sstream>

using apitest::Diagrams;
using apitest::RecordOf;

namespace {

// Pixels of the card's canvas in device units (the canvas keeps its own, scaled context).
struct CanvasPixels {
    HWND window;
    HDC context;
    int saved;
    explicit CanvasPixels(vkDiagramCard* card) : window(card->GetDiagramCanvas()->GetHWND())
    {
        context = GetDC(window);
        saved = SaveDC(context);
        SetMapMode(context, MM_TEXT);
        SetWindowOrgEx(context, 0, 0, nullptr);
        SetViewportOrgEx(context, 0, 0, nullptr);
    }
    ~CanvasPixels()
    {
        RestoreDC(context, saved);
        ReleaseDC(window, context);
    }
    COLORREF At(int x, int y) { return GetPixel(context, x, y); }
    int Count(COLORREF colour, int left, int top, int right, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                count += GetPixel(context, x, y) == colour;
        return count;
    }
};

std::string Two(const std::string& card, CanvasObject* image) { return card + " " + Diagrams::Id(image); }

const char* RegionText(CanvasObject* shape, int region)
{
    qzNode* node = shape->GetRegions().Nth(region);
    return node ? ((ObjectRegion*)node->Data())->GetText() : nullptr;
}

std::string Text(const char* text) { return text ? text : "(none)"; }

}  // namespace

TEST_CASE("Image colours: a red pen shows red, unknown colours give the stock pen, a shape without a brush keeps none")
{
    Diagrams d("scriptapi_image_colours");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 40);
    CanvasObject* b = d.Node(card, 200, 40);
    LineObject* line = d.Link(a, b);
    std::string c = d.Id(card);
    card->GetDiagramCanvas()->Redraw();
    int left = (int)(a->GetX() - 60), right = (int)(a->GetX() + 60);
    CHECK(CanvasPixels(card).Count(RGB(255, 0, 0), left, 0, right, 100) == 0);

    CHECK(d.Integer("(diagram-image-set-pen-colour " + Two(c, a) + " \"RED\")") == 1);
    CHECK(CanvasPixels(card).Count(RGB(255, 0, 0), left, 0, right, 100) > 100);
    CHECK(d.Text("(diagram-image-get-pen-colour " + Two(c, a) + ")") == "RED");
    CHECK(d.Integer("(set-image-brush-colour " + Two(c, a) + " \"CYAN\")") == 1);
    CHECK(d.Text("(diagram-image-get-brush-colour " + Two(c, a) + ")") == "CYAN");

    // A colour the database lacks: the stock black pen of width 1.
    CHECK(d.Integer("(diagram-image-set-pen-colour " + Two(c, a) + " \"NO SUCH COLOUR\")") == 1);
    CHECK(a->GetPen() == StockBlackPen);
    CHECK(StockBlackPen->GetWidth() == 1);
    // A pen of a colour without a name reads as "".
    qzColour odd(1, 2, 3);
    a->SetPen(GlobalPenList->FindOrCreatePen(&odd, 1, 100));
    CHECK(d.Text("(diagram-image-get-pen-colour " + Two(c, a) + ")").empty());
    // A shape without a brush gets none.
    b->SetBrush(nullptr);
    CHECK(d.Integer("(diagram-image-set-brush-colour " + Two(c, b) + " \"RED\")") == 1);
    CHECK(b->GetBrush() == nullptr);
    CHECK(d.Text("(diagram-image-get-brush-colour " + Two(c, b) + ")").empty());
    CHECK(d.Integer("(diagram-image-set-pen-colour " + Two(c, line) + " \"BLUE\")") == 1);
    CHECK(d.Text("(diagram-image-get-pen-colour " + Two(c, line) + ")") == "BLUE");
    CHECK(d.TakeConsole().empty());

    CHECK(d.Integer("(diagram-image-set-pen-colour " + c + " 987654 \"RED\")") == 0);
    CHECK(d.Text("(str-cat (diagram-image-get-x " + c + " 987654))") == "0.0");
    CHECK(d.TakeConsole() == "Error in MorvaDiagramImageSetPenColour: could not find image 987654\n"
                             "Error in MorvaDiagramImageGetX: could not find image 987654\n");
}

TEST_CASE("Image texts: the default region, a named region of a composite's part, and a region that is not there")
{
    Diagrams d("scriptapi_image_texts");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* process = d.Node(card, 60, 40);
    CanvasObject* holder = d.Node(card, 200, 120, "Holder");
    std::string c = d.Id(card);
    REQUIRE(holder->GetChildren().Number() > 0);
    CanvasObject* body = (CanvasObject*)holder->GetChildren().First()->Data();

    CHECK(d.Integer("(diagram-image-draw-text " + Two(c, process) + " \"Alpha\" \"Name\")") == 1);
    int id = process->GetRegionId("Name");
    CHECK(Text(RegionText(process, id)) == "Alpha");
    CHECK(d.Integer("(draw-image-text " + Two(c, holder) + " \"Inside\" \"Title\")") == 1);
    CHECK(Text(RegionText(body, body->GetRegionId("Title"))) == "Inside");
    CHECK(d.Integer("(diagram-image-set-text-colour " + Two(c, holder) + " \"RED\" \"Title\")") == 1);
    CHECK(d.Text("(diagram-image-get-text-colour " + Two(c, holder) + " \"Title\")") == "RED");
    // The default region "0" of the composite itself.
    int zero = -1;
    REQUIRE(holder->FindRegion("0", &zero) == holder);
    CHECK(d.Integer("(diagram-image-draw-text " + Two(c, holder) + " \"Whole\")") == 1);
    CHECK(Text(RegionText(holder, zero)) == "Whole");

    // No such region: nothing changes, and the answer is 1.
    CHECK(d.Integer("(diagram-image-draw-text " + Two(c, process) + " \"Lost\" \"Nowhere\")") == 1);
    CHECK(d.Integer("(diagram-image-set-text-colour " + Two(c, process) + " \"BLUE\" \"Nowhere\")") == 1);
    CHECK(Text(RegionText(process, id)) == "Alpha");
    CHECK(d.Text("(diagram-image-get-text-colour " + Two(c, process) + " \"Nowhere\")").empty());
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("Visibility, shadow and order: show sets the flag only, erase and draw, shadow offsets, the front image")
{
    Diagrams d("scriptapi_image_visibility");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 40);
    std::string c = d.Id(card);
    card->GetDiagramCanvas()->Redraw();
    const COLORREF yellow = RGB(255, 255, 0);
    int x = (int)a->GetX(), y = (int)a->GetY() - 10;
    REQUIRE(CanvasPixels(card).At(x, y) == yellow);

    CHECK(d.Integer("(diagram-image-show " + Two(c, a) + " 0)") == 1);
    CHECK_FALSE(a->IsShown());
    CHECK(d.Integer("(diagram-image-is-shown " + Two(c, a) + ")") == 0);
    CHECK(CanvasPixels(card).At(x, y) == yellow);
    CHECK(d.Integer("(diagram-image-show " + Two(c, a) + " 1)") == 1);
    CHECK(d.Integer("(erase-image " + Two(c, a) + ")") == 1);
    CHECK(CanvasPixels(card).At(x, y) == RGB(255, 255, 255));
    CHECK(d.Integer("(draw-image " + Two(c, a) + ")") == 1);
    CHECK(CanvasPixels(card).At(x, y) == yellow);

    float width = (float)d.Integer("(integer (diagram-image-get-width " + Two(c, a) + "))");
    CHECK(d.Integer("(diagram-image-set-shadow-mode " + Two(c, a) + " 1 9 4)") == 1);
    float sx = 0, sy = 0;
    a->GetShadowOffsets(&sx, &sy);
    CHECK(sx == 9.0f);
    CHECK(d.Integer("(integer (get-image-width " + Two(c, a) + "))") == (long)width + 9);
    CHECK(d.Integer("(diagram-image-set-shadow-mode " + Two(c, a) + " 0 0 0)") == 1);
    a->GetShadowOffsets(&sx, &sy);
    CHECK(sx == 9.0f);
    CHECK(sy == 4.0f);
    CHECK(d.Integer("(integer (diagram-image-get-width " + Two(c, a) + "))") == (long)width);

    // Two overlapping nodes: the one put to the front shows where they overlap.
    CanvasObject* b = d.Node(card, 100, 50);
    CHECK(d.Integer("(diagram-image-set-brush-colour " + Two(c, b) + " \"CYAN\")") == 1);
    int ox = 85, oy = 45;
    CHECK(d.Integer("(diagram-image-put-to-front " + Two(c, a) + ")") == 1);
    card->GetDiagramCanvas()->Redraw();
    CHECK(CanvasPixels(card).At(ox, oy) == yellow);
    CHECK(d.Integer("(diagram-image-put-to-front " + Two(c, a) + " 0)") == 1);
    card->GetDiagramCanvas()->Redraw();
    CHECK(CanvasPixels(card).At(ox, oy) == RGB(0, 255, 255));
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("Selecting and moving images: the item selection and its event, a NodeMovePre veto, another card's image")
{
    Diagrams d("scriptapi_image_move");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 40);
    std::string c = d.Id(card);
    d.Listen({"SelectNodeImage", "NodeMovePre"});

    CHECK(d.Integer("(diagram-image-select " + Two(c, a) + " 1)") == 1);
    CHECK(ItemSelection.Member(RecordOf(a)->item));
    CHECK(d.Heard() == "| SelectNodeImage " + c + " " + d.Id(a) + " 1");
    CHECK(d.Integer("(image-selected " + Two(c, a) + ")") == 1);
    CHECK(d.Integer("(select-image " + Two(c, a) + " 0)") == 1);
    CHECK_FALSE(ItemSelection.Member(RecordOf(a)->item));
    CHECK(d.Integer("(diagram-image-selected " + c + " 987654)") == 0);

    CHECK(d.Integer("(diagram-image-move " + Two(c, a) + " 150.0 90.0)") == 1);
    CHECK(a->GetX() == 150.0f);
    CHECK(d.Text("(str-cat (get-image-x " + Two(c, a) + ") \" \" (diagram-image-get-y " + Two(c, a) + "))") ==
          "150.0 90.0");
    d.Answer(0);
    CHECK(d.Integer("(move-image " + Two(c, a) + " 10.0 10.0)") == 1);
    CHECK(a->GetX() == 150.0f);
    CHECK(a->GetY() == 90.0f);

    long expansion = d.Integer("(diagram-card-create-expansion " + Two(c, a) + ")");
    CanvasObject* b = d.Node((vkDiagramCard*)d.Card(expansion), 50, 50);
    CHECK(d.Integer("(diagram-image-move " + Two(c, b) + " 1.0 1.0)") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramImageMove: could not find image " + d.Id(b) + "\n");
    CHECK(d.Integer("(diagram-image-resize " + Two(c, a) + " 80.0 30.0)") == 1);
    CHECK(d.Integer("(integer (diagram-image-get-height " + Two(c, a) + "))") == 30);
}

TEST_CASE("Deleting images and their relations: pending deletes, expansions, objects, items and cards")
{
    Diagrams d("scriptapi_image_relations");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 40);
    CanvasObject* b = d.Node(card, 200, 40);
    std::string c = d.Id(card);
    EvaluateScriptCommand("(defglobal ?*pending* = (create$))");
    EvaluateScriptCommand(("(deffunction note-delete (?card ?image $?more) (bind ?*pending* (create$ ?*pending* "
                           "(diagram-image-pending-delete ?card ?image) (diagram-image-pending-delete ?card " +
                           d.Id(b) + "))) 1)")
                              .c_str());
    FindEventHandlerTable("Flow")->RegisterHandler("DeleteNodeImagePre", "note-delete");

    long whole = d.Integer("(create-expansion-card " + c + ")");
    long ofA = d.Integer("(diagram-card-create-expansion " + Two(c, a) + ")");
    REQUIRE(whole > 0);
    REQUIRE(ofA > 0);
    CHECK(d.Integer("(diagram-image-get-first-expansion " + c + " -1)") == whole);
    CHECK(d.Integer("(diagram-image-get-next-expansion)") == -1);
    CHECK(d.Integer("(get-first-image-expansion " + Two(c, a) + ")") == ofA);
    CHECK(d.Integer("(diagram-image-get-first-expansion " + Two(c, b) + ")") == -1);
    CanvasObject* deep = d.Node((vkDiagramCard*)d.Card(ofA), 70, 70);
    CHECK(d.Integer("(diagram-image-get-card " + c + " " + d.Id(deep) + ")") == ofA);
    CHECK(d.Integer("(get-card-for-image " + Two(c, a) + ")") == std::stol(c));
    CHECK(d.Integer("(diagram-image-get-card " + c + " 987654)") == -1);

    CHECK(d.Integer("(diagram-image-get-object " + Two(c, a) + ")") == RecordOf(a)->object->GetId());
    long item = d.Integer("(diagram-image-get-item " + Two(c, a) + ")");
    CHECK(item == RecordOf(a)->item->GetId());
    CHECK(d.Integer("(get-item-image " + c + " " + d.Str(item) + ")") == a->GetId());
    CHECK(d.Integer("(diagram-item-get-image " + c + " " + d.Str(card->GetSpecialItem()->GetId()) + ")") == -1);
    CHECK(d.Integer("(diagram-item-get-image " + c + " 987654)") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramItemGetImage: could not find item 987654\n");

    // An image with an expansion card goes without the warning box.
    CHECK(d.Integer("(diagram-image-pending-delete " + Two(c, a) + ")") == 0);
    CHECK(d.Integer("(diagram-image-delete " + Two(c, a) + ")") == 1);
    CHECK(d.boxes.empty());
    CHECK(d.Integer("(diagram-image-is-shown " + Two(c, a) + ")") == 0);
    CHECK(d.Text("(implode$ ?*pending*)") == "1 0");
    CHECK(d.TakeConsole() == "Error in MorvaDiagramImageIsShown: could not find image " + d.Id(a) + "\n");
}

// A deletion handler that deletes the image it hears about: the deletion under way is the only
// one; the handler's call is refused while the image is still there and finds nothing after.
TEST_CASE("a deletion handler deleting its own image, or its card's images, leaves one deletion and nothing freed behind")
{
    struct Case {
        const char* event;
        const char* victim;   // the image the handler deletes (?i: the one it hears about)
        const char* trigger;  // what starts the deletion
        const char* answers;  // what the handler's deletions answered, in turn
    };
    const Case cases[] = {
        {"DeleteNodeImagePre", "?i", "(diagram-image-delete ?*c* ?*a*)", "0"},
        {"DeleteNodeImage", "?i", "(diagram-image-delete ?*c* ?*a*)", "0"},
        {"DeleteNodeImagePost", "?i", "(diagram-image-delete ?*c* ?*a*)", "0"},
        {"DeleteNodeImagePre", "?i", "(diagram-card-delete-all-images ?*c*)", "0 0 0"},
        {"DeleteNodeImage", "?i", "(diagram-card-delete-all-images ?*c*)", "0 0 0"},
        {"DeleteNodeImage", "?i", "(card-delete ?*c*)", "0 0 0"},
        {"DeleteArcImage", "?i", "(diagram-image-delete ?*c* ?*l*)", "0"},
        {"DeleteArcImage", "?i", "(diagram-image-delete ?*c* ?*a*)", "0"},
        {"DeleteArcImagePost", "?i", "(diagram-image-delete ?*c* ?*l*)", "0"},
        {"DeleteArcImage", "?i", "(card-delete ?*c*)", "0"},
        // The node a line's deletion is heard from, while that node's deletion takes the line.
        {"DeleteArcImage", "?*a*", "(diagram-image-delete ?*c* ?*a*)", "0"},
        // An end of the line whose deletion is heard: refused while the line is there, and once
        // it has gone the end goes.
        {"DeleteArcImage", "?*a*", "(diagram-image-delete ?*c* ?*l*)", "0"},
        {"DeleteArcImagePost", "?*a*", "(diagram-image-delete ?*c* ?*l*)", "1"},
        // Each node's deletion deletes the other, itself taking the line between them along.
        {"DeleteNodeImagePre", "(if (= ?i ?*a*) then ?*b* else ?*a*)", "(diagram-image-delete ?*c* ?*a*)", "0 1"},
        {"DeleteNodeImage", "(if (= ?i ?*a*) then ?*b* else ?*a*)", "(diagram-image-delete ?*c* ?*a*)", "0 1"},
    };
    for (const Case& test : cases) {
        std::string described = std::string(test.event) + ": " + test.victim + " by " + test.trigger;
        CAPTURE(described);
        Diagrams d("scriptapi_image_self_delete");
        vkDiagramCard* card = d.NewCard();
        CanvasObject* a = d.Node(card, 60, 40);
        CanvasObject* b = d.Node(card, 200, 40);
        LineObject* line = d.Link(a, b);
        d.Node(card, 60, 200);
        std::string c = d.Id(card);
        EvaluateScriptCommand(("(defglobal ?*c* = " + c + " ?*a* = " + d.Id(a) + " ?*b* = " + d.Id(b) +
                               " ?*l* = " + d.Id(line) + " ?*answers* = (create$))")
                                  .c_str());
        // Each image is deleted by the handler once at most, so that no deletion calls itself for ever.
        EvaluateScriptCommand((std::string("(deffunction delete-again (?c ?i $?rest) (bind ?v ") + test.victim +
                               ") (if (not (member$ (sym-cat v ?v) ?*answers*)) then (bind ?*answers* (create$ ?*answers* "
                               "(sym-cat v ?v))) (bind ?r (diagram-image-delete ?c ?v)) (bind ?*answers* "
                               "(create$ ?*answers* ?r))) 1)")
                                  .c_str());
        FindEventHandlerTable("Flow")->RegisterHandler(test.event, "delete-again");
        EvaluateScriptCommand(test.trigger);
        hosttest::App().DeletePendingObjects();
        // Only the answers, the images' names left out.
        std::string only;
        std::istringstream words(d.Text("(implode$ ?*answers*)"));
        for (std::string word; words >> word;)
            if (word[0] != 'v')
                only += (only.empty() ? "" : " ") + word;
        CHECK(only == test.answers);
        if (d.Card(std::stol(c))) {
            // What is left reads whole: every image on the card is listed, and each listed one is there.
            for (long id : d.Walk("(diagram-card-get-first-node-image " + c + " 0 0)",
                                  "(diagram-card-get-next-node-image)"))
                CHECK(d.Integer("(diagram-image-get-card " + c + " " + d.Str(id) + ")") == std::stol(c));
            CHECK(d.Integer("(card-delete " + c + ")") == 1);
        }
        CHECK(d.Integer("(diagram-image-get-card " + c + " " + d.Id(b) + ")") == -1);
        d.TakeConsole();
    }
}

// A handler told of an image being made that deletes it: the image goes as a vetoed one does,
// and what made it answers so, reading nothing of it afterwards.
TEST_CASE("a creation handler deleting the image it is told of: the image is gone, as when vetoed")
{
    struct Case {
        const char* event;
        const char* trigger;  // answers the new image's id, or -1
        long nodesAfter;      // node images left on the card
    };
    const Case cases[] = {
        {"CreateNodeImagePre", "(node-image-create ?*c* Process)", 2},
        {"CreateNodeImage", "(node-image-create ?*c* Process)", 2},
        {"CreateArcImagePre", "(arc-image-create ?*c* Link ?*a* ?*b*)", 2},
        {"CreateArcImage", "(arc-image-create ?*c* Link ?*a* ?*b*)", 2},
        // A paste of both nodes: each pasted image is deleted as it is made.
        {"CreateNodeImage", "(progn (card-select-all ?*c*) (diagram-card-copy ?*c*) (diagram-card-paste ?*c*) -1)", 2},
        {"CreateNodeImagePre", "(progn (card-select-all ?*c*) (diagram-card-copy ?*c*) (diagram-card-paste ?*c*) -1)", 2},
    };
    for (const Case& test : cases) {
        std::string described = std::string(test.event) + " by " + test.trigger;
        CAPTURE(described);
        Diagrams d("scriptapi_image_made_deleted");
        vkDiagramCard* card = d.NewCard();
        CanvasObject* a = d.Node(card, 60, 40);
        CanvasObject* b = d.Node(card, 200, 40);
        std::string c = d.Id(card);
        EvaluateScriptCommand(("(defglobal ?*c* = " + c + " ?*a* = " + d.Id(a) + " ?*b* = " + d.Id(b) +
                               " ?*answers* = (create$))")
                                  .c_str());
        EvaluateScriptCommand("(deffunction delete-new (?c ?i $?rest) (bind ?*answers* (create$ ?*answers* "
                              "(diagram-image-delete ?c ?i))) 1)");
        FindEventHandlerTable("Flow")->RegisterHandler(test.event, "delete-new");
        CHECK(d.Integer(test.trigger) == -1);
        hosttest::App().DeletePendingObjects();
        std::string answers = d.Text("(implode$ ?*answers*)");
        CHECK(answers.find('1') != std::string::npos);
        CHECK(answers.find('0') == std::string::npos);
        std::vector<long> left =
            d.Walk("(diagram-card-get-first-node-image " + c + " 0 0)", "(diagram-card-get-next-node-image)");
        CHECK((long)left.size() == test.nodesAfter);
        for (long id : left)
            CHECK(d.Integer("(diagram-image-get-card " + c + " " + d.Str(id) + ")") == std::stol(c));
        CHECK(d.Walk("(diagram-card-get-first-arc-image " + c + " 0)", "(diagram-card-get-next-arc-image)").empty());
        CHECK(d.Integer("(card-delete " + c + ")") == 1);
        d.TakeConsole();
    }
}

TEST_CASE("node-image-create and duplicate: unknown types, a CreateNodeImagePre veto, another hierarchy's node")
{
    Diagrams d("scriptapi_node_create");
    vkDiagramCard* closed = (vkDiagramCard*)CreateNewCard("Flow");
    std::string c = d.Id(closed);
    CHECK(d.Integer("(node-image-create " + c + " \"Nothing\")") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaNodeImageCreate: could not find node type Nothing in diagram definition.\n");
    CHECK(closed->GetFrame() == nullptr);

    long made = d.Integer("(create-node-image " + c + " \"Process\")");
    REQUIRE(made > 0);
    CHECK(closed->GetFrame() != nullptr);
    d.Listen({"CreateNodeImagePre", "CreateNodeImage"});
    d.Answer(0);
    size_t objects = closed->GetNodeObjects().Number();
    CHECK(d.Integer("(node-image-create " + c + " \"Process\")") == -1);
    CHECK(d.Heard().find("CreateNodeImagePre " + c) != std::string::npos);
    CHECK(d.Heard().find("| CreateNodeImage ") == std::string::npos);
    CHECK(closed->GetNodeObjects().Number() == objects);
    d.Answer(1);

    // A further image of the node on an expansion card of the hierarchy.
    long object = d.Integer("(diagram-image-get-object " + c + " " + d.Str(made) + ")");
    long expansion = d.Integer("(diagram-card-create-expansion " + c + ")");
    long again = d.Integer("(duplicate-node-image " + d.Str(expansion) + " " + d.Str(object) + ")");
    REQUIRE(again > 0);
    CHECK(d.Integer("(diagram-image-get-object " + d.Str(expansion) + " " + d.Str(again) + ")") == object);
    // Another hierarchy does not know the node.
    vkDiagramCard* other = d.NewCard();
    CHECK(d.Integer("(node-image-duplicate " + d.Id(other) + " " + d.Str(object) + ")") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaNodeImageDuplicate: could not find node " + d.Str(object) + "\n");
}

TEST_CASE("node-image-order-arcs, arc and child walks, parents, composites and junctions")
{
    Diagrams d("scriptapi_node_arcs");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* hub = d.Node(card, 200, 60);
    CanvasObject* one = d.Node(card, 100, 200);
    CanvasObject* two = d.Node(card, 200, 200);
    CanvasObject* three = d.Node(card, 300, 200);
    std::string c = d.Id(card);
    LineObject* l1 = d.Link(hub, one);
    LineObject* l2 = d.Link(hub, two);
    LineObject* l3 = d.Link(hub, three);
    auto order = [&]() {
        std::string ids;
        for (qzNode* node = hub->GetLines().First(); node; node = node->Next())
            ids += " " + d.Id((CanvasObject*)node->Data());
        return ids;
    };
    std::string before = order();
    CHECK(d.Text("(implode$ (create$ (node-image-get-first-arc-image " + Two(c, hub) + ") (node-image-get-next-arc-image)"
                 " (get-next-node-image-arc) (node-image-get-next-arc-image)))") == before.substr(1) + " -1");

    CHECK(d.Integer("(node-image-order-arcs " + Two(c, hub) + " 0 (create$ " + d.Id(l3) + " oops))") == 0);
    CHECK(d.TakeConsole() == "Error in node-image-order-arcs: multifield element 2 must be a number.\n");
    CHECK(d.Integer("(node-image-order-arcs " + Two(c, hub) + " 0 12)") == 0);
    CHECK(d.TakeConsole() == "Error in node-image-order-arcs: 4th argument must be a multifield of arc image ids.\n");
    CHECK(order() == before);
    CHECK(d.Integer("(node-image-order-arcs " + Two(c, hub) + " 0 (create$ " + d.Id(l3) + ".0 " + d.Id(l2) + "))") ==
          1);
    CHECK(order() == " " + d.Id(l3) + " " + d.Id(l2) + " " + d.Id(l1));
    CHECK(d.Integer("(node-image-order-arcs " + Two(c, hub) + " 0 (create$ 987654))") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaNodeImageOrderArcs: could not find arc image 987654\n");

    // A container with a node in its region.
    CanvasObject* holder = d.Node(card, 120, 330, "Holder");
    CanvasObject* region = nullptr;
    for (qzNode* node = holder->GetChildren().First(); node; node = node->Next())
        if (((CanvasObject*)node->Data())->IsKindOf(QZ_CLASSINFO(DivisionObject)))
            region = (CanvasObject*)node->Data();
    REQUIRE(region != nullptr);
    CHECK(d.Integer("(node-image-is-composite " + Two(c, holder) + ")") == 1);
    CHECK(d.Integer("(node-image-is-composite " + Two(c, region) + ")") == 1);
    CHECK(d.Integer("(node-image-is-composite " + Two(c, one) + ")") == 0);
    CHECK(d.Integer("(node-image-get-parent " + Two(c, region) + ")") == holder->GetId());
    CHECK(d.Integer("(node-image-get-parent " + Two(c, one) + ")") == 0);
    std::string children = d.Text("(implode$ (create$ (node-image-get-first-child " + Two(c, holder) +
                                  ") (node-image-get-next-child) (node-image-get-next-child)))");
    CHECK(children.find(d.Id(region)) != std::string::npos);
    CHECK(d.Integer("(node-image-get-first-child " + Two(c, one) + ")") == -1);
    CHECK(d.Integer("(node-image-get-next-child)") == -1);
    CHECK(d.Integer("(node-image-is-junction " + Two(c, one) + ")") == 0);
    CHECK(d.Integer("(node-image-get-parent " + c + " 987654)") == -1);
    CHECK(d.Integer("(node-image-is-composite " + c + " 987654)") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaNodeImageGetParent: could not find node image 987654\n"
                             "Error in MorvaNodeImageIsComposite: could not find image 987654\n");
}

TEST_CASE("Arc images: creation refused, control points, ends and attachments, alignment, spline")
{
    Diagrams d("scriptapi_arc_images");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 60, 60);
    CanvasObject* b = d.Node(card, 260, 60);
    std::string c = d.Id(card);

    d.answer = IDNO;
    CHECK(d.Integer("(arc-image-create " + c + " \"Link\" " + d.Id(a) + " " + d.Id(a) + ")") == -1);
    CHECK(d.boxes == std::vector<std::string>{"Arc linking: Link node to itself?"});
    d.answer = IDOK;
    CHECK(d.Integer("(arc-image-create " + c + " \"Wire\" " + d.Id(a) + " " + d.Id(b) + ")") == -1);
    CHECK(d.Integer("(arc-image-create " + c + " \"Link\" " + d.Id(a) + " 987654)") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaArcImageCreate: could not find arc type Wire in diagram definition.\n"
                             "Error in MorvaArcImageCreate: could not find one or both node images to link.\n");
    long arc = d.Integer("(create-arc-image " + c + " \"Link\" " + d.Id(a) + " " + d.Id(b) + ")");
    REQUIRE(arc > 0);
    std::string ca = c + " " + d.Str(arc);
    CHECK(d.Integer("(arc-image-get-image-from " + ca + ")") == a->GetId());
    CHECK(d.Integer("(get-arc-image-to " + ca + ")") == b->GetId());

    struct Step {
        const char* call;
        long result;
        long count;
    };
    const Step steps[] = {
        {"arc-image-control-point-count", 2, 2}, {"arc-image-control-point-add", 1, 3},
        {"arc-image-control-point-remove", 1, 2}, {"arc-image-control-point-remove", 1, 2},
    };
    for (const Step& step : steps) {
        CAPTURE(step.call);
        CHECK(d.Integer(std::string("(") + step.call + " " + ca + ")") == step.result);
        CHECK(d.Integer("(arc-image-control-point-count " + ca + ")") == step.count);
    }
    LineObject* line = (LineObject*)FindIndexObject((int32_t)card->GetId(), (int32_t)arc);
    REQUIRE(line != nullptr);
    qzPoint* first = (qzPoint*)line->GetLineControlPoints()->First()->Data();
    qzPoint* last = (qzPoint*)line->GetLineControlPoints()->Last()->Data();
    auto close = [&](const std::string& call, float value) {
        return d.Text("(sym-cat (< (abs (- " + call + " " + std::to_string(value) + ")) 0.01))") == "TRUE";
    };
    CHECK(close("(arc-image-control-point-x " + ca + " 1)", first->x));
    CHECK(close("(arc-image-control-point-y " + ca + " 2)", last->y));
    CHECK(d.Integer("(arc-image-control-point-move " + ca + " 2 300.0 90.0)") == 1);
    CHECK(last->x == 300.0f);
    CHECK(d.Text("(str-cat (arc-image-control-point-x " + ca + " 3))") == "0.0");
    CHECK(d.Text("(str-cat (arc-image-control-point-y " + ca + " 0))") == "0.0");
    CHECK(d.Text("(str-cat (arc-image-control-point-x " + ca + " -1))") == "0.0");
    CHECK(d.TakeConsole() == "Error in MorvaArcImageControlPointX: invalid point id (bigger than number of points).\n"
                             "Error in MorvaArcImageControlPointY: point id must not be zero.\n");

    CHECK(d.Integer("(arc-image-set-alignment-type " + ca + " 1 \"ALIGN_TO_NEXT_HANDLE\")") == 1);
    CHECK(d.Text("(arc-image-get-alignment-type " + ca + " 1)") == "ALIGN_TO_NEXT_HANDLE");
    CHECK(d.Text("(arc-image-get-alignment-type " + ca + " 0)") == "ALIGN_NONE");
    CHECK(d.Integer("(arc-image-set-alignment-type " + ca + " 1 \"align_none\")") == 0);
    CHECK(d.Text("(arc-image-get-alignment-type " + ca + " 1)") == "ALIGN_TO_NEXT_HANDLE");
    CHECK(d.TakeConsole() ==
          "Error in MorvaArcImageSetAlignmentType: type should be ALIGN_TO_NEXT_HANDLE or ALIGN_NONE.\n");

    CHECK(d.Integer("(arc-image-set-spline " + ca + " 1)") == -1);
    CHECK(d.Integer("(arc-image-is-spline " + ca + ")") == 1);
    CHECK(d.Integer("(arc-image-is-stem " + ca + ")") == 0);
    CHECK(d.Integer("(arc-image-is-leg " + ca + ")") == 0);
    CHECK(d.Integer("(arc-image-is-stem " + c + " 987654)") == 0);
    CHECK(d.Integer("(arc-image-control-point-count " + c + " 987654)") == 0);
    CHECK(d.TakeConsole() == "Error in MorvaArcImageIsStem: could not find arc image 987654\n"
                             "Error in MorvaArcImageControlPointCount: could not find arc image 987654\n");
}

TEST_CASE("arc-image-change-attachment places the arc among the others at the attachment point")
{
    Diagrams d("scriptapi_arc_attachment");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* hub = d.Node(card, 200, 60);
    std::string c = d.Id(card);
    std::vector<LineObject*> lines;
    for (int i = 0; i < 4; i++)
        lines.push_back(d.Link(hub, d.Node(card, 60.0f + 90 * i, 220)));
    // Three arcs at attachment 2 of the hub, the fourth elsewhere.
    for (int i = 0; i < 3; i++)
        CHECK(d.Integer("(arc-image-change-attachment " + Two(c, lines[i]) + " 0 2)") == 1);
    auto atTwo = [&]() {
        std::vector<LineObject*> found;
        for (qzNode* node = hub->GetLines().First(); node; node = node->Next()) {
            LineObject* line = (LineObject*)node->Data();
            if (line->GetFrom() == hub && line->GetAttachmentFrom() == 2)
                found.push_back(line);
        }
        return found;
    };
    REQUIRE(atTwo().size() == 3);
    CHECK(d.Integer("(arc-image-change-attachment " + Two(c, lines[3]) + " 0 2 1)") == 1);
    CHECK(d.Integer("(arc-image-get-attachment-from " + Two(c, lines[3]) + ")") == 2);
    CHECK(atTwo() == std::vector<LineObject*>{lines[0], lines[3], lines[1], lines[2]});
    CHECK(d.Integer("(arc-image-change-attachment " + Two(c, lines[0]) + " 0 2 9)") == 1);
    CHECK(atTwo() == std::vector<LineObject*>{lines[3], lines[1], lines[2], lines[0]});
    CHECK(d.Integer("(arc-image-change-attachment " + Two(c, lines[2]) + " 0 2 0)") == 1);
    CHECK(atTwo().front() == lines[2]);
    // The to end.
    CHECK(d.Integer("(arc-image-change-attachment " + Two(c, lines[1]) + " 1 3)") == 1);
    CHECK(d.Integer("(get-arc-image-to-attachment " + Two(c, lines[1]) + ")") == 3);
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("Junctions: a stem and its legs, and a junction has no object")
{
    Diagrams d("scriptapi_junctions");
    vkDiagramCard* card = d.NewCard();
    CanvasObject* a = d.Node(card, 200, 40);
    CanvasObject* b = d.Node(card, 120, 200);
    CanvasObject* c3 = d.Node(card, 280, 220);
    std::string c = d.Id(card);
    // A to B with C selected goes through a junction.
    CHECK(d.Integer("(diagram-image-select " + Two(c, c3) + " 1)") == 1);
    long arc = d.Integer("(arc-image-create " + c + " \"Feed\" " + d.Id(a) + " " + d.Id(b) + ")");
    REQUIRE(arc > 0);
    CanvasObject* junction = nullptr;
    for (qzNode* node = card->GetDiagramCanvas()->GetShapeList()->First(); node; node = node->Next())
        if (IsJunctionImage((CanvasObject*)node->Data()))
            junction = (CanvasObject*)node->Data();
    REQUIRE(junction != nullptr);
    std::string j = d.Id(junction);
    CHECK(d.Integer("(node-image-is-junction " + c + " " + j + ")") == 1);
    CHECK(d.Integer("(diagram-image-get-object " + c + " " + j + ")") == -1);
    CHECK(d.TakeConsole() == "Error in MorvaDiagramImageGetObject: image " + j + " does not have an object\n");
    int stems = 0, legs = 0;
    std::string lines = d.Text("(implode$ (create$ (node-image-get-first-arc-image " + c + " " + j +
                               ") (node-image-get-next-arc-image) (node-image-get-next-arc-image)))");
    std::istringstream ids(lines);
    for (std::string id; ids >> id;) {
        stems += (int)d.Integer("(arc-image-is-stem " + c + " " + id + ")");
        legs += (int)d.Integer("(arc-image-is-leg " + c + " " + id + ")");
    }
    CHECK(stems == 1);
    CHECK(legs == 2);
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("A node type whose name holds a quote and a backslash reaches the CreateNodeImagePre handler as it is")
{
    Diagrams d("scriptapi_escaping");
    REQUIRE(d.flow->FindNodeDefinition("a\"b\\") != nullptr);
    vkDiagramCard* card = d.NewCard();
    EvaluateScriptCommand("(defglobal ?*type* = nothing)");
    EvaluateScriptCommand("(deffunction keep-type (?card ?image ?type) (bind ?*type* ?type) 1)");
    FindEventHandlerTable("Flow")->RegisterHandler("CreateNodeImagePre", "keep-type");
    long image = d.Integer("(node-image-create " + d.Id(card) + " " + apitest::Quoted("a\"b\\") + ")");
    CHECK(image > 0);
    CHECK(d.Text("?*type*") == "a\"b\\");
    CHECK(d.Text("(str-cat (type ?*type*))") == "STRING");
    CHECK(d.TakeConsole().empty());
}

TEST_CASE("The diagram families' names: older names share the wrapper; wrong argument counts give the failure values")
{
    Diagrams d("scriptapi_diagram_names");
    void* env = ScriptEnvironment();
    struct Name {
        const char* current;
        const char* older;
        const char* actualName;
        char returnType;
    };
    const Name names[] = {
        {"diagram-card-create", "create-diagram-card", "clipsDiagramCardCreate", 'l'},
        {"diagram-card-get-scale", nullptr, "clipsDiagramCardGetScale", 'd'},
        {"diagram-card-get-first-node", "get-first-card-node", "clipsDiagramCardGetFirstNodeObject", 'l'},
        {"diagram-card-save-metafile", "diagram-save-metafile", "clipsDiagramCardSaveMetafile", 'l'},
        {"diagram-image-get-pen-colour", nullptr, "clipsDiagramImageGetPenColour", 's'},
        {"diagram-image-get-width", "get-image-width", "clipsDiagramImageGetWidth", 'd'},
        {"diagram-item-get-image", "get-item-image", "clipsDiagramItemGetImage", 'l'},
        {"node-image-get-first-arc-image", "get-first-node-image-arc", "clipsNodeImageGetFirstArcImage", 'l'},
        {"arc-image-get-attachment-to", "get-arc-image-to-attachment", "clipsArcImageGetAttachmentTo", 'l'},
        {"arc-image-get-alignment-type", nullptr, "clipsArcImageGetAlignmentType", 's'},
    };
    for (const Name& n : names) {
        INFO(n.current);
        struct FunctionDefinition* current = FindFunction(env, n.current);
        REQUIRE(current);
        CHECK(std::string(current->actualFunctionName) == n.actualName);
        CHECK(current->returnValueType == n.returnType);
        if (n.older) {
            struct FunctionDefinition* older = FindFunction(env, n.older);
            REQUIRE(older);
            CHECK((void*)older->functionPointer == (void*)current->functionPointer);
        }
    }
    struct Count {
        const char* call;
        long value;
    };
    const Count counts[] = {
        {"(diagram-card-create 1)", -1},        {"(diagram-card-get-next-node-image 1)", -1},
        {"(node-image-is-composite 1)", -1},    {"(node-image-is-junction 1 2 3)", -1},
        {"(arc-image-set-spline 1 2)", -1},     {"(arc-image-is-stem 1)", -1},
        {"(diagram-image-move 1 2 3.0)", 0},    {"(diagram-image-get-card 1)", -1},
    };
    for (const Count& c : counts) {
        INFO(c.call);
        apitest::Kept value = d.ValueOf(c.call);
        CHECK(value.type == INTEGER);
        CHECK(value.integer == c.value);
    }
    CHECK(d.TakeConsole().find("expected exactly") != std::string::npos);
}

TEST_CASE("node-image-get-parent of an annotation is its composite; a node in a container region has none")
{
    apitest::Marks m("scriptapi_image_parents");
    vkDiagramCard* card = m.NewMarksCard();
    std::string c = m.Id(card);
    CanvasObject* tagged = m.Node(card, 250, 160, "Tagged");
    long flag = m.Integer("(diagram-image-add-annotation " + Two(c, tagged) + " \"Flag\" \"Top\")");
    REQUIRE(flag > 0);
    CHECK(m.Integer("(node-image-get-parent " + c + " " + m.Str(flag) + ")") == tagged->GetId());
    CHECK(m.Integer("(node-image-get-parent " + Two(c, tagged) + ")") == 0);
    // A task put into a region of the twin container.
    CanvasObject* twin = m.Node(card, 120, 300, "Twin");
    CanvasObject* task = m.Node(card, 60, 60, "Task");
    long region = m.Integer("(node-image-get-first-container-region " + Two(c, twin) + ")");
    REQUIRE(region > 0);
    CHECK(m.Integer("(container-region-add-node-image " + c + " " + m.Str(region) + " " + m.Id(task) + " 100.0 300.0)") ==
          1);
    CHECK(m.Integer("(node-image-get-container-parent " + Two(c, task) + ")") == region);
    CHECK(m.Integer("(node-image-get-parent " + Two(c, task) + ")") == 0);
    CHECK(m.Integer("(node-image-is-composite " + c + " " + m.Str(region) + ")") == 1);
    CHECK(m.TakeConsole().empty());
}
