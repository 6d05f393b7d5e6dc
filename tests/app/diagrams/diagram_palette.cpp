// The palette of a diagram type as the user meets it: the tools it builds from the type's node
// types, arc images and annotation symbols, their choosing by clicks on its tool bar window, the
// texts and cursors the type's open cards show, the card's palette operations, and what a chosen
// tool does to the next click or right drag on a card's canvas.
#include "diagrams_fixture.h"

#include "app/cards/Preferences.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramPalette.h"
#include "graphics/qzBitmap.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"
#include "support/library_fixture.h"

using namespace diagtest;

namespace {

// Node types A to E shown (with one hidden and one whose symbol is gone between them), arc types
// with one and with two images, a node annotation "Flag" at D's drop site, and the optional
// arrowheads of the divisible images as arc annotations (q is mandatory).
const char* const PaletteTypes =
    "diagram_definition(type = \"Pal\").\n"
    "node_definition(type = \"A\", library_name = \"Fixture\", symbol_name = \"Box\").\n"
    "node_definition(type = \"Hidden\", library_name = \"Fixture\", symbol_name = \"Box\", display_on_palette = 0).\n"
    "node_definition(type = \"B\", library_name = \"Fixture\", symbol_name = \"Box\").\n"
    "node_definition(type = \"Lost\", library_name = \"Fixture\", symbol_name = \"Nowhere\").\n"
    "node_definition(type = \"C\", library_name = \"Fixture\", symbol_name = \"Box\").\n"
    "node_definition(type = \"D\", library_name = \"Fixture\", symbol_name = \"Holder\","
    " drop_site1 = [\"Top\", \"Flag\", \"Spot\", \"Fixture\", \"RED\", 10, 10, 0, 1, []]).\n"
    "node_definition(type = \"E\", library_name = \"Fixture\", symbol_name = \"Box\").\n"
    "arc_definition(type = \"Link\", can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
    " arc_image1 = [\"Only\", \"\", \"\", \"BLACK\", \"Fixture\", \"P\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n"
    "arc_definition(type = \"Route\", can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
    " arc_image1 = [\"Plain\", \"\", \"\", \"BLACK\", \"Fixture\", \"PQR\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 1, 0, 1],"
    " annotation_properties1 = [[\"p\", \"first\", 1, 0], [\"q\", \"second\", 1, 1], [\"r\", \"third\", 1, 0]],"
    " arc_image2 = [\"Marked\", \"\", \"\", \"BLACK\", \"Fixture\", \"Mid\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 1, 0, 1], annotation_properties2 = [[\"m\", \"centre\", 1, 0]]).\n";

// Adds a second diagram type, read from the text above, to the one the base fixture offers as
// flow, and gives the tests helpers that act on a type's palette. The helpers are mostly static
// and take the type, so they serve both. The cursors and the bitmap size are program-wide, so the
// destructor puts them back.
struct Palette : Diagrams {
    vkDiagramDefinition* pal = nullptr;
    // Member initialisers run before the constructor's body, so this holds the size from before
    // the body changes it.
    int savedObjectSize = Preferences.objectBitmapSize;

    Palette() : Diagrams("diagrams-palette")
    {
        // The tests tell the cursors apart by pointer, so both must exist before a card's canvas
        // or a palette takes one of them up.
        HandCursor = new qzCursor(qzCURSOR_HAND);
        CrossCursor = new qzCursor(qzCURSOR_CROSS);
        // A fixed bitmap size makes tool positions predictable: the layout test counts on steps of
        // 2 + 32.
        Preferences.objectBitmapSize = 32;
        Write("pal.def", PaletteTypes);
        pal = new vkDiagramDefinition;
        REQUIRE(ReadInto(*pal, "pal.def") == 1);
        GlobalDefinitionList.Append(pal);
    }
    ~Palette()
    {
        // Objects waiting for deletion are disposed of while the cursors still exist, since
        // canvases hold pointers to them. The cursors are deleted after that and their globals set
        // to null, so nothing later finds a stale pointer there.
        ClearIndex();
        qzTheApp->DeletePendingObjects();
        Preferences.objectBitmapSize = savedObjectSize;
        delete HandCursor;
        delete CrossCursor;
        HandCursor = CrossCursor = nullptr;
    }
    // Gives a card that is already displayed, with its canvas in place. The palette is not asked
    // for here: a test shows it itself, which lets it open several cards first.
    vkDiagramCard* Open(const char* type)
    {
        auto* card = (vkDiagramCard*)CreateNewCard(type);
        REQUIRE(card != nullptr);
        card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
        REQUIRE(card->GetCanvas() != nullptr);
        return card;
    }
    // The bar is looked up on each call instead of being kept, because closing a palette clears
    // the type's pointer and showing it again builds another. A null here ends the test before it
    // is used.
    static vkPaletteCanvas* Bar(vkDiagramDefinition* type)
    {
        vkPaletteCanvas* bar = PaletteCanvasOf(type);
        REQUIRE(bar != nullptr);
        return bar;
    }
    // The index is the one given to the tool when the palette is built, not its place among the
    // visible tools: index 6 of "Pal" is only the fifth tool shown.
    static qzToolBarTool* Tool(vkDiagramDefinition* type, int index)
    {
        qzToolBarTool* tool = Bar(type)->FindTool(index);
        REQUIRE(tool != nullptr);
        return tool;
    }
    // The pointer moved onto the tool (or to a point off the tools): the motion the tool bar gets
    // once the window has found the pointer over it (the system's pointer cannot be moved here).
    static void Hover(vkDiagramDefinition* type, float x, float y)
    {
        qzMouseEvent motion(qzEVENT_TYPE_MOTION);
        motion.x = x;
        motion.y = y;
        Bar(type)->OnEvent(&motion);
    }
    // Aims at the tool's middle, well away from its borders: a tool at x = 2 with a width of 32 is
    // entered at x = 18.
    static void HoverTool(vkDiagramDefinition* type, int index)
    {
        qzToolBarTool* tool = Tool(type, index);
        Hover(type, tool->x + tool->width / 2, tool->y + tool->height / 2);
    }
    // A click on the tool.
    static void ClickTool(vkDiagramDefinition* type, int index)
    {
        // Unlike Hover, this goes through the window itself, with the position packed as Windows
        // mouse messages carry it: x in the low word and y in the high word.
        qzToolBarTool* tool = Tool(type, index);
        LPARAM at = MAKELPARAM(int(tool->x + tool->width / 2), int(tool->y + tool->height / 2));
        HWND bar = Bar(type)->GetHWND();
        // The move comes first so that the bar has seen the pointer over the tool before the
        // button goes down. SendMessage returns only when the window has handled the message, so
        // the effects of a click can be checked straight afterwards.
        SendMessageA(bar, WM_MOUSEMOVE, 0, at);
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(bar, WM_LBUTTONUP, 0, at);
    }
    // Lists the indices in the order of the bar's tools and not in the order of clicking, so a
    // test can compare with a fixed list.
    static std::vector<int> ToolsOn(vkDiagramDefinition* type)
    {
        std::vector<int> on;
        for (qzNode* node = Bar(type)->GetTools()->First(); node; node = node->Next())
            if (((qzToolBarTool*)node->Data())->toggleState)
                on.push_back((int)((qzToolBarTool*)node->Data())->index);
        return on;
    }
    // The kind is "Node", "Arc" or "Both", and the names come back in the order in which the card
    // adds them to the list.
    static std::vector<std::string> Selections(vkDiagramCard* card, const char* kind)
    {
        qzStringList list;
        card->GetPaletteAnnotationSelections(&list, kind);
        return deftests::Strings(list);
    }
    // A card without a status text may hold null, which is treated as empty here so that callers
    // can build a string from it.
    static const char* StatusOf(vkDiagramCard* card) { return card->statusText ? card->statusText : ""; }
    // The images of the card's node objects of the type, in the order made.
    static std::vector<CanvasObject*> NodesOf(vkDiagramCard* card, const char* type)
    {
        std::vector<CanvasObject*> images;
        for (qzNode* node = card->GetNodeObjects().First(); node; node = node->Next()) {
            auto* object = (vkNodeObject*)node->Data();
            // An object that has no image yet is skipped, because First would return null. Only
            // the first image of each object is taken, so the result has one entry per object.
            if (deftests::Text(object->GetTypeName()) == type && object->GetImages().First())
                images.push_back((CanvasObject*)object->GetImages().First()->Data());
        }
        return images;
    }
};

}  // namespace

// The palette is built once and examined in three ways: what each index stands for, where tools
// and headings are placed, and whether the frame has the size of the whole.
TEST_CASE_FIXTURE(Palette, "building: indices through nodes, arc images and annotations; four tools a row; headings")
{
    vkDiagramCard* card = Open("Pal");
    card->ShowPalette(TRUE);
    // There is exactly one warning, for the type whose symbol is missing. The hidden type uses a
    // symbol that exists and is left out silently.
    CHECK(boxes.Texts() == std::vector<std::string>{"Morva Warning: Cannot find symbol Nowhere, library Fixture!"});
    vkPaletteCanvas* bar = Bar(pal);
    CHECK(std::string(((vkPalette*)pal->palette)->GetTitle()) == "Palette");

    // What each index offers: a hidden type and a lost symbol keep their index without a tool.
    const struct {
        int index;
        const char* offers;
    } tools[] = {{0, "node A"},  {1, nullptr},        {2, "node B"},       {3, nullptr},   {4, "node C"},
                 {5, "node D"},  {6, "node E"},       {7, "arc Only"},     {8, "arc Plain"}, {9, "arc Marked"},
                 {10, "ann Flag"}, {11, "ann p"},     {12, "ann r"},       {13, "ann m"},  {14, nullptr}};
    // The three lookups are tried in turn and the first that answers names the offer. When none
    // does the text stays empty, which is what the null rows expect.
    for (const auto& t : tools) {
        CAPTURE(t.index);
        std::string offers;
        if (vkNodeDefinition* type = bar->NodeTypeOfTool(t.index))
            offers = std::string("node ") + type->GetTypeName();
        else if (vkArcImage* image = bar->ArcImageOfTool(t.index))
            offers = std::string("arc ") + image->GetName();
        else if (vkAnnotation* annotation = bar->AnnotationOfTool(t.index))
            offers = std::string("ann ") + annotation->name;
        CHECK(offers == (t.offers ? t.offers : ""));
    }
    // Indices 0 to 13 are used but 1 and 3 have no tool, so 14 less 2 leaves 12.
    CHECK(bar->GetTools()->Number() == 12);

    // Five node tools: four in the first row, the fifth below; "Arcs" under the second row.
    const float step = 2 + 32;
    qzToolBarTool* first = Tool(pal, 0);
    CHECK(first->x == doctest::Approx(2));
    // The first tool has to lie below y = 2, because that is where the heading of the nodes
    // stands.
    CHECK(first->y > 2.0f);
    // Index 5 is the fourth visible node tool, after 0, 2 and 4, so it ends the first row at 2 + 3
    // * 34 = 104. Index 6 then starts the second row at x = 2, one step of 34 further down.
    CHECK(Tool(pal, 5)->x == doctest::Approx(2 + 3 * step));
    CHECK(Tool(pal, 5)->y == doctest::Approx(first->y));
    CHECK(Tool(pal, 6)->x == doctest::Approx(2));
    CHECK(Tool(pal, 6)->y == doctest::Approx(first->y + step));
    CHECK(bar->nodesX == doctest::Approx(2));
    CHECK(bar->nodesY == doctest::Approx(2));
    CHECK(bar->arcsX == doctest::Approx(2));
    // Two rows of node tools take two steps, so the heading of the arcs stands 68 below the top of
    // the first tool, and the arc tools come below that heading.
    CHECK(bar->arcsY == doctest::Approx(first->y + 2 * step));
    CHECK(Tool(pal, 7)->y > bar->arcsY);
    CHECK(bar->annotationsY > Tool(pal, 7)->y);
    CHECK(Tool(pal, 10)->x == doctest::Approx(2));

    // The frame fits the tools.
    int width = 0, height = 0;
    // The tool bar keeps its extent as floats, while a window has whole pixels, hence the casts
    // before comparing.
    bar->frame->GetClientSize(&width, &height);
    CHECK(width == (int)bar->maxToolWidth);
    CHECK(height == (int)bar->maxToolHeight);
}

// A heading's x tells whether it was placed: 2 is the left margin, and -1 means that the palette
// has no such section.
TEST_CASE_FIXTURE(Palette, "building: without arc types no \"Arcs\", without annotation symbols no \"Annotations\"")
{
    vkDiagramCard* card = NewCard();  // "Flow": an arc type whose image is not divisible
    card->ShowPalette(TRUE);
    CHECK(Bar(flow)->arcsX == doctest::Approx(2));
    CHECK(Bar(flow)->annotationsX == doctest::Approx(-1));
    // The palette is taken down before the type changes and shown again afterwards, since its
    // tools and headings are worked out when it is built.
    card->ShowPalette(FALSE);
    // The first node is fetched anew on each round because the one just handled is gone. The
    // definition is deleted separately, before the list node that points to it.
    while (qzNode* node = flow->arcDefinitions.First()) {
        delete (vkArcDefinition*)node->Data();
        flow->arcDefinitions.DeleteNode(node);
    }
    card->ShowPalette(TRUE);
    CHECK(Bar(flow)->arcsX == doctest::Approx(-1));
    CHECK(Bar(flow)->nodesX == doctest::Approx(2));
    // The "Pal" type's annotation symbols follow its arc tools.
    vkDiagramCard* other = Open("Pal");
    other->ShowPalette(TRUE);
    CHECK(Bar(pal)->annotationsX == doctest::Approx(2));
}

// The line drawn on a tool is made directly, without opening a palette, so its arrowheads can be
// read by name. The same image is tried with the setting on and off.
TEST_CASE_FIXTURE(Palette, "an arc image with divisible annotations shows only its mandatory arrowheads on its tool")
{
    vkArcDefinition* route = pal->FindArcDefinition("Route");
    vkArcImage* plain = route->FindArcImage("Plain");
    CanvasObject* symbol = symbols->FindSymbol("PQR")->GetShape();
    // When the annotations can be chosen one by one, p and r have tools of their own and only q
    // belongs to the arc's tool. When they cannot, the arc brings all three.
    const struct {
        int divisible;
        std::vector<std::string> arrows;
    } rows[] = {{1, {"q"}}, {0, {"p", "q", "r"}}};
    for (const auto& row : rows) {
        CAPTURE(row.divisible);
        plain->SetAnnotationsDivisible(row.divisible);
        // A new line is made for each row because the setting takes effect while the line is
        // built. The test owns it and deletes it at the end of the round.
        LineObject* line = MakePaletteArcLine(route, plain, symbol);
        REQUIRE(line != nullptr);
        CHECK(deftests::ArrowNames(line, vkARC_END) == row.arrows);
        delete line;
    }
}

// The palette belongs to the type and not to the card that showed it. So a tool clicked there has
// to show in the selection and cursor of the second card as well, although that card never asked
// for a palette.
TEST_CASE_FIXTURE(Palette, "choosing tools: one node and one arc tool at a time, cursors of every open card of the type")
{
    vkDiagramCard* first = Open("Pal");
    vkDiagramCard* second = Open("Pal");
    first->ShowPalette(TRUE);
    CHECK(first->GetCanvas()->GetCursor() != CrossCursor);

    ClickTool(pal, 0);
    CHECK(deftests::Text(first->GetPaletteNodeSelection()->GetTypeName()) == "A");
    CHECK(first->GetCanvas()->GetCursor() == CrossCursor);
    CHECK(second->GetCanvas()->GetCursor() == CrossCursor);
    // Choosing B puts A off, and a second click on B puts B off too, which leaves no node tool
    // chosen and brings back the hand.
    ClickTool(pal, 2);
    CHECK(deftests::Text(second->GetPaletteNodeSelection()->GetTypeName()) == "B");
    CHECK(ToolsOn(pal) == std::vector<int>{2});
    ClickTool(pal, 2);
    CHECK(first->GetPaletteNodeSelection() == nullptr);
    CHECK(ToolsOn(pal).empty());
    CHECK(first->GetCanvas()->GetCursor() == HandCursor);

    // Arc tools exclude each other in the same way, but separately from node tools: a node tool
    // and an arc tool can be on together, as the list {6, 9} further down shows.
    ClickTool(pal, 8);
    ClickTool(pal, 9);
    CHECK(deftests::Text(first->GetPaletteArcSelection()->GetName()) == "Marked");
    CHECK(ToolsOn(pal) == std::vector<int>{9});
    CHECK(first->GetCanvas()->GetCursor() == HandCursor);  // arc tools leave the cursor

    // An annotation keeps the cross after the node tool goes off.
    ClickTool(pal, 13);
    ClickTool(pal, 0);
    ClickTool(pal, 0);
    CHECK(first->GetCanvas()->GetCursor() == CrossCursor);
    ClickTool(pal, 13);
    CHECK(first->GetCanvas()->GetCursor() == HandCursor);

    // The card's setters do what the clicks do.
    CHECK(first->SetPaletteNodeSelection("C", TRUE) == 1);
    CHECK(first->SetPaletteNodeSelection("E", TRUE) == 1);
    CHECK(ToolsOn(pal) == std::vector<int>{6, 9});
    // A type without a tool cannot be chosen through the setter either: "Hidden" is a known type,
    // but it gives 0 just as an unknown name does.
    CHECK(first->SetPaletteNodeSelection("Hidden", TRUE) == 0);
    CHECK(first->SetPaletteNodeSelection("Nothing", TRUE) == 0);
    // Without an image name the first image of the type is taken, "Plain" for Route. This also
    // puts off "Marked", chosen earlier by a click.
    CHECK(first->SetPaletteArcSelection("Route", nullptr, TRUE) == 1);
    CHECK(deftests::Text(first->GetPaletteArcSelection()->GetName()) == "Plain");
    CHECK(first->SetPaletteArcSelection("Route", "Plain", FALSE) == 1);
    CHECK(first->GetPaletteArcSelection() == nullptr);
    CHECK(ToolsOn(pal) == std::vector<int>{6});
}

TEST_CASE_FIXTURE(Palette, "the texts on mouse enter go to every open card; leaving the tools clears them")
{
    vkDiagramCard* first = Open("Pal");
    vkDiagramCard* second = Open("Pal");
    first->ShowPalette(TRUE);
    // The rows cover each form of text. An arc type with a single image shows its type name alone,
    // one with several adds the image's name, and an annotation shows its display name, "third"
    // and not "r".
    const struct {
        int index;
        const char* text;
    } rows[] = {{0, "A"}, {7, "Link"}, {9, "Route: Marked"}, {12, "third arc annotation"},
                {13, "centre arc annotation"}, {10, "Flag node annotation"}};
    for (const auto& row : rows) {
        CAPTURE(row.index);
        HoverTool(pal, row.index);
        CHECK(std::string(StatusOf(first)) == row.text);
        CHECK(std::string(StatusOf(second)) == row.text);
    }
    // A point 50 beyond the widest row lies on no tool. Leaving the last tool must clear the text
    // on both cards and not let it stand.
    Hover(pal, Bar(pal)->maxToolWidth + 50, 1);
    CHECK(std::string(StatusOf(first)).empty());
    CHECK(std::string(StatusOf(second)).empty());
}

TEST_CASE_FIXTURE(Palette, "annotation selections by kind in tool order; closing drops them; the last card closing hides it")
{
    vkDiagramCard* card = Open("Pal");
    // The list may be null when only the number is wanted, and a type whose palette is not open
    // counts as having nothing chosen.
    CHECK(card->GetPaletteAnnotationSelections(nullptr, "Both") == 0);
    card->ShowPalette(TRUE);
    // The tools are put on in the order 13, 10, 12, and the selections come back as 10, 12, 13.
    // Unlike node and arc tools, several annotations can be on at once.
    ClickTool(pal, 13);
    ClickTool(pal, 10);
    // The setter goes by the display name, so "third" reaches the arrowhead named r. An unknown
    // name gives 0 and changes nothing.
    CHECK(card->SetPaletteAnnotationSelection("third", TRUE) == 1);
    CHECK(card->SetPaletteAnnotationSelection("nothing", TRUE) == 0);
    CHECK(Selections(card, "Both") == std::vector<std::string>{"Flag", "third", "centre"});
    CHECK(Selections(card, "Node") == std::vector<std::string>{"Flag"});
    CHECK(Selections(card, "Arc") == std::vector<std::string>{"third", "centre"});
    CHECK(Bar(pal)->GetAnnotationSelections().Number() == 3);
    CHECK(PaletteAnnotationSelected(card) == 1);

    // Closed from its system menu: the selections go and the cards get the hand back.
    CHECK(card->GetCanvas()->GetCursor() == CrossCursor);
    vkPalette* frame = (vkPalette*)pal->palette;
    // The type's pointer is cleared during Close itself, before pending objects are deleted. Code
    // that asks for the palette right afterwards therefore finds none and not a frame on its way
    // out.
    frame->Close(FALSE);
    CHECK(pal->palette == nullptr);
    CHECK(card->GetCanvas()->GetCursor() == HandCursor);
    CHECK(PaletteAnnotationSelected(card) == 0);
    CHECK(card->GetPaletteAnnotationSelections(nullptr, "Both") == 0);
    qzTheApp->DeletePendingObjects();

    // Shown with the card when the card and the type ask for it; hidden when the last card closes.
    vkDiagramCard* other = (vkDiagramCard*)CreateNewCard("Pal");
    // The wish is set before Display, because that call is what opens the palette along with the
    // card.
    other->showPalette = 1;
    other->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    REQUIRE(pal->palette != nullptr);
    CHECK(pal->palette->IsShown());
    // The first card to close leaves another of the type open, so the palette stays. Pending
    // deletions are carried out after each Close so that a closed card is really gone before the
    // palette is looked at.
    card->GetFrame()->Close(FALSE);
    qzTheApp->DeletePendingObjects();
    CHECK(pal->palette != nullptr);
    other->GetFrame()->Close(FALSE);
    qzTheApp->DeletePendingObjects();
    CHECK(pal->palette == nullptr);
}

// Runs a whole click, from the mouse events to the finished node, and listens to the events raised
// on the way. The second half repeats it over a container, where the user is asked first.
TEST_CASE_FIXTURE(Palette, "a node tool and a click on the canvas make a node there, inside a container region when it falls in one")
{
    vkDiagramCard* card = NewCard();
    card->ShowPalette(TRUE);
    auto* canvas = card->GetDiagramCanvas();
    Listen({"CanvasLeftClick", "CreateNodeImagePre", "CreateNodeImage", "NodeMovePre", "NodeMovePost",
            "ContainerAddPre", "ContainerAddPost"});
    ClickTool(flow, 0);  // "Process"
    shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_DOWN, 120, 90, true, false, 0);
    shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_UP, 120, 90, false, false, 0);
    REQUIRE(NodesOf(card, "Process").size() == 1);
    CanvasObject* made = NodesOf(card, "Process")[0];
    CHECK(made->GetX() == doctest::Approx(120));
    CHECK(made->GetY() == doctest::Approx(90));
    std::string heard = Heard();
    // Searching from the place of the previous match checks the order as well as the presence of
    // the events. If one is missing the position stays where it was, so the later ones are still
    // tested. "CreateNodeImage " ends in a space so that it cannot match "CreateNodeImagePre".
    size_t at = 0;
    for (const char* event : {"| CanvasLeftClick", "| CreateNodeImagePre", "| CreateNodeImage ", "| NodeMovePre",
                              "| NodeMovePost"}) {
        CAPTURE(event);
        size_t found = heard.find(event, at);
        CHECK(found != std::string::npos);
        at = found == std::string::npos ? at : found;
    }

    // A click in a group's region with the tool still on puts the new node inside it, once asked.
    ClickTool(flow, 1);  // "Group"
    shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_DOWN, 250, 200, true, false, 0);
    shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_UP, 250, 200, false, false, 0);
    REQUIRE(NodesOf(card, "Group").size() == 1);
    auto* group = (CompositeObject*)NodesOf(card, "Group")[0];
    // The group's first division is its container region. Its own position is used for the click,
    // so the test does not depend on how the group is laid out.
    CanvasObject* region = (CanvasObject*)group->GetDivisions().First()->Data();
    ClickTool(flow, 0);
    // The events heard so far are dropped, so the container events found below can only come from
    // the next click.
    Forget();
    // The answer has to be queued before the click, because the question comes up while the click
    // is still being handled.
    boxes.answers.push_back(deftests::Press("Yes"));
    shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_DOWN, region->GetX(), region->GetY(), true, false, 0);
    shapetest::Mouse(canvas, qzEVENT_TYPE_LEFT_UP, region->GetX(), region->GetY(), false, false, 0);
    REQUIRE(NodesOf(card, "Process").size() == 2);
    // Nodes are listed in the order in which they were made, so the second entry is the new one.
    CanvasObject* inside = NodesOf(card, "Process")[1];
    CHECK(inside->GetParent() == region);
    CHECK(Heard().find("| ContainerAddPre") != std::string::npos);
    CHECK(Heard().find("| ContainerAddPost") != std::string::npos);
    CHECK(boxes.Texts().back() == "Containment: Put image(s) in container?");
}

TEST_CASE_FIXTURE(Palette, "a chosen arc image makes the next right drag's arc; a type not legal there leaves the choice to the user")
{
    // "Narrow" joins E to E only.
    auto* narrow = new vkArcDefinition(pal);
    narrow->SetTypeName("Narrow");
    narrow->canConnectFrom.Add("E");
    narrow->canConnectTo.Add("E");
    auto* image = new vkArcImage(narrow);
    image->SetName("Thin");
    image->SetEndLibrary("Fixture");
    image->SetEndSymbol("P");
    narrow->AddArcImage(image);
    // The type is added before the palette is built, so its image gets the next arc index, 10,
    // after Link and the two images of Route. The annotations move up by one: 10 is Flag in the
    // other tests.
    pal->arcDefinitions.Append(narrow);

    vkDiagramCard* card = Open("Pal");
    card->ShowPalette(TRUE);
    auto* canvas = card->GetDiagramCanvas();
    CanvasObject* a = card->CreateNodeImage("A");
    CanvasObject* b = card->CreateNodeImage("B");
    a->Move(60, 60, FALSE);
    b->Move(220, 60, FALSE);
    // The drag starts on A and ends on B. A short motion of 5 comes before the long one, so the
    // drag is under way on A before the pointer reaches the other node.
    auto rightDrag = [&]() {
        shapetest::Mouse(canvas, qzEVENT_TYPE_RIGHT_DOWN, 60, 60, false, true, 0);
        shapetest::Mouse(canvas, qzEVENT_TYPE_MOTION, 65, 60, false, true, 0);
        shapetest::Mouse(canvas, qzEVENT_TYPE_MOTION, 220, 60, false, true, 0);
        shapetest::Mouse(canvas, qzEVENT_TYPE_RIGHT_UP, 220, 60, false, false, 0);
    };

    // The count is taken after the palette has been built, so only boxes raised by the drags make
    // a difference below.
    size_t shown = boxes.seen.size();  // the lost symbol's warning
    // "Marked" is not Route's first image, so finding it on the new arc shows that the chosen
    // image was used and not merely the type's default.
    ClickTool(pal, 9);  // Route: Marked
    rightDrag();
    REQUIRE(card->GetArcObjects().Number() == 1);
    auto* arc = (vkArcObject*)card->GetArcObjects().Last()->Data();
    CHECK(deftests::Text(arc->GetTypeName()) == "Route");
    CHECK(deftests::Text(arc->GetArcImageType()) == "Marked");
    CHECK(boxes.seen.size() == shown);

    // The choice is not forced where it does not fit. The user gets the usual question instead,
    // and cancelling it leaves the one arc from the first drag.
    ClickTool(pal, 10);  // Narrow: Thin, not legal from A to B
    boxes.answers.push_back(deftests::Press("Cancel"));
    rightDrag();
    REQUIRE(boxes.seen.size() == shown + 1);
    CHECK(boxes.seen.back().caption == "Choice");
    CHECK(card->GetArcObjects().Number() == 1);
}

// The palette hides nothing of the card: it first opens beside the card's frame; once closed it
// opens where it was.
TEST_CASE_FIXTURE(Palette, "the palette first opens beside its card's frame, later where it was left")
{
    vkDiagramCard* card = Open("Pal");
    card->ShowPalette(TRUE);
    boxes.Texts();
    auto* palette = (vkPalette*)pal->palette;
    REQUIRE(palette != nullptr);
    RECT frame, tools, overlap;
    // Both rectangles are in screen coordinates, which makes them comparable although they belong
    // to different windows. IntersectRect returns zero when they have no area in common.
    GetWindowRect(card->GetFrame()->GetHWND(), &frame);
    GetWindowRect(palette->GetHWND(), &tools);
    CHECK_FALSE(IntersectRect(&overlap, &frame, &tools));
    CHECK(tools.left >= frame.right);
    CHECK(tools.top >= frame.top);
    CHECK(tools.top < frame.bottom);

    // Only the position matters here. It stands for the user moving the palette, and it has to
    // outlast the palette's being hidden.
    palette->SetSize(300, 250, -1, -1, 3);
    card->ShowPalette(FALSE);
    card->ShowPalette(TRUE);
    // The pointer is fetched again because the palette shown now need not be the frame that was
    // moved, so the position must have been kept somewhere other than in that frame.
    palette = (vkPalette*)pal->palette;
    REQUIRE(palette != nullptr);
    int x = 0, y = 0;
    palette->GetPosition(&x, &y);
    CHECK(x == 300);
    CHECK(y == 250);
}
