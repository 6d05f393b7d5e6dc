// What the diagram card tests share: the Symbol Librarian with the definitions tests' "Fixture"
// library, a diagram type "Flow" in the definition list whose node types draw with it, the script
// engine with a table of "Flow" handlers that record what they hear, and diagram cards made by
// type name and shown in card frames.
#ifndef MORVA_TESTS_APP_DIAGRAMS_DIAGRAMS_FIXTURE_H
#define MORVA_TESTS_APP_DIAGRAMS_DIAGRAMS_FIXTURE_H

#include "app/definitions/type_symbols.h"

#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzPooledBlocks.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "scripthost/script_fixture.h"
#include "shapes/shape_fixture.h"
#include "windows/qzApp.h"

#include <sstream>
#include <string>
#include <vector>

namespace diagtest {

// "Process" nodes on the plain "Box" symbol with two attributes shown in its regions; "Group"
// contains processes but draws with the plain box (so it is wrapped); "Holder" draws with the
// composite container symbol; "Link" arcs join processes to anything.
const char* const FlowTypes =
    "diagram_definition(type = \"Flow\").\n"
    "node_definition(type = \"Process\", library_name = \"Fixture\", symbol_name = \"Box\","
    " attributes = [\"name\", \"notes\"], format_string = \"%1\", abbreviation_format_string = \"%1\","
    " region1 = [\"Name\", \"%1\", 1, 14, 74, 90, 92, \"GREEN\"], region2 = [\"Notes\", \"%2\", 2, 10, 74, 90, 90, \"BLUE\"]).\n"
    "node_definition(type = \"Group\", library_name = \"Fixture\", symbol_name = \"Box\","
    " attributes = [\"title\"], containable = [\"Process\"]).\n"
    "node_definition(type = \"Holder\", library_name = \"Fixture\", symbol_name = \"Holder\","
    " containable = [\"*\"]).\n"
    "arc_definition(type = \"Link\", attributes = [\"label\"], can_connect_from = [\"Process\"],"
    " can_connect_to = [\"*\"],"
    " arc_image1 = [\"Plain end\", \"\", \"\", \"BLACK\", \"Fixture\", \"P\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n";

struct Diagrams : deftests::Fixture, scripttest::Engine {
    vkSymbolLibrary* symbols = nullptr;
    vkDiagramDefinition* flow = nullptr;
    // "caption: text" of every box, in order.
    deftests::Boxes boxes;

    explicit Diagrams(const char* scratch) : Fixture(scratch)
    {
        CreateIndexObjectTable();
        RebuildEventHandlerRegistry();
        AddEventHandlerTable("Flow");
        StartSymbolLibrarian();
        symbols = deftests::MakeFixtureLibrary();
        SymbolLibrarianInstance->AddLibrary(symbols);
        Write("flow.def", FlowTypes);
        flow = new vkDiagramDefinition;
        REQUIRE(ReadInto(*flow, "flow.def") == 1);
        GlobalDefinitionList.Append(flow);
        InstallItemAndLinkMakers();
        InstallDiagramCards();
        ClearIndex();
        IndexModified = FALSE;
        EditLevel = 3;
        MdiMode = 0;
        EvaluateScriptCommand("(defglobal ?*heard* = (create$) ?*answer* = 1)");
        EvaluateScriptCommand("(deffunction hear ($?args) (bind ?*heard* (create$ ?*heard* (sym-cat \"|\") ?args)) ?*answer*)");
    }
    ~Diagrams()
    {
        ClearIndex();
        qzTheApp->DeletePendingObjects();
        IndexModified = FALSE;
        EndSymbolLibrarian();
        KindMakers = vkKindMakers();
        ArcCardLinks = vkArcCardLinks();
        DiagramObjectLinks = vkDiagramObjectLinks();
    }
    // Every call the handlers heard, each as "<event> args...".
    void Listen(std::initializer_list<const char*> events)
    {
        for (const char* event : events) {
            std::string function = std::string("hear-") + event;
            EvaluateScriptCommand(qzString("(deffunction %s ($?args) (hear %s ?args))", function.c_str(), event));
            FindEventHandlerTable("Flow")->RegisterHandler(event, function.c_str());
        }
    }
    std::string Heard() { return scripttest::Text("(implode$ ?*heard*)"); }
    void Answer(int value) { EvaluateScriptCommand(qzString("(bind ?*answer* %d)", value)); }
    void Forget() { EvaluateScriptCommand("(bind ?*heard* (create$))"); }

    // A "Flow" card made by type name; shown in a frame when asked.
    vkDiagramCard* NewCard(bool shown = true)
    {
        vkDiagramCard* card = (vkDiagramCard*)CreateNewCard("Flow");
        REQUIRE(card != nullptr);
        if (shown) {
            card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
            REQUIRE(card->GetCanvas() != nullptr);
        }
        return card;
    }
};

inline vkImageRecord* RecordOf(CanvasObject* shape) { return (vkImageRecord*)shape->GetClientData(); }

// A diagram card that records the commands it is sent instead of running them.
struct RecordingCard : vkDiagramCard {
    std::vector<int> commands;
    void OnMenuCommand(int id) override { commands.push_back(id); }
};

// Two "Process" nodes, A at (60, 60) and B at (200, 60), on a shown recording card; nothing heard
// yet. Mouse events go through the canvas's event handler, as the user's presses arrive.
struct TwoProcesses : Diagrams {
    RecordingCard* card = nullptr;
    vkDiagramCanvas* canvas = nullptr;
    CanvasObject* a = nullptr;
    CanvasObject* b = nullptr;

    explicit TwoProcesses(const char* scratch) : Diagrams(scratch)
    {
        KindMakers.diagramCard = [](const char* type) -> qzObject* {
            RecordingCard* made = new RecordingCard;
            made->SetTypeName(type);
            return made;
        };
        card = (RecordingCard*)NewCard();
        canvas = card->GetDiagramCanvas();
        a = card->CreateNodeImage("Process");
        b = card->CreateNodeImage("Process");
        REQUIRE(a != nullptr);
        REQUIRE(b != nullptr);
        a->Move(60, 60, FALSE);
        b->Move(200, 60, FALSE);
        card->SetModified(FALSE);
        Forget();
    }

    void Mouse(int type, float x, float y, bool left, bool right, int keys)
    {
        shapetest::Mouse(canvas, type, x, y, left, right, keys);
    }
    void Click(float x, float y, int keys = 0)
    {
        Mouse(qzEVENT_TYPE_LEFT_DOWN, x, y, true, false, keys);
        Mouse(qzEVENT_TYPE_LEFT_UP, x, y, false, false, keys);
    }
    void RightClick(float x, float y, int keys = 0)
    {
        Mouse(qzEVENT_TYPE_RIGHT_DOWN, x, y, false, true, keys);
        Mouse(qzEVENT_TYPE_RIGHT_UP, x, y, false, false, keys);
    }
    std::string Id(CanvasObject* shape) { return std::to_string(shape->GetId()); }
    std::string CardId() { return std::to_string(card->GetId()); }
    const char* Status() { return card->statusText ? card->statusText : ""; }
    int Lines() { return card->GetArcObjects().Number(); }
};

// While it lives, every pooled block given back holds a pattern: an object read after its
// deletion finds nonsense (and fails) rather than what it held.
struct PoisonFreed {
    PoisonFreed() { qzPoisonFreedBlocks(true); }
    ~PoisonFreed() { qzPoisonFreedBlocks(false); }
};

// The edges of an image's bounding box (its shadow included).
struct Edges {
    float left, top, right, bottom;
};
inline Edges EdgesOf(CanvasObject* shape)
{
    float w = 0, h = 0;
    shape->GetBoundingBoxMax(&w, &h);
    return {shape->GetX() - w / 2, shape->GetY() - h / 2, shape->GetX() + w / 2, shape->GetY() + h / 2};
}

// A clause as written, on one line.
inline std::string OneLine(const PrologTerm* clause)
{
    std::ostringstream out;
    clause->WriteClause(out);
    std::string text = out.str();
    for (size_t at; (at = text.find("\n  ")) != std::string::npos;)
        text.replace(at, 3, " ");
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

inline std::string ClauseOf(vkDiagramObject* object)
{
    PrologTerm* clause = object->WriteClause();
    std::string text = OneLine(clause);
    delete clause;
    return text;
}

}  // namespace diagtest

#endif
