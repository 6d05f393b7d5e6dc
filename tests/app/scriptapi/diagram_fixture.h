// Diagram cards for the script function tests: the Symbol Librarian with the definitions tests'
// "Fixture" library, the diagram type "Flow" of fixtures/flow.def ("Process" nodes on a box
// with a "Name" region, "Holder" nodes on the composite container symbol, "Link" arcs), its
// handler table, and cards made and filled as a user would have drawn them.
#ifndef MORVA_TESTS_APP_SCRIPTAPI_DIAGRAM_FIXTURE_H
#define MORVA_TESTS_APP_SCRIPTAPI_DIAGRAM_FIXTURE_H

#include "script_api_fixture.h"

#include "app/definitions/type_symbols.h"

#include "app/cards/EventHandlers.h"
#include "app/diagrams/DiagramObject.h"
#include "app/diagrams/ImageEvents.h"
#include "foundation/qzPathUtils.h"
#include "shapes/ShapeLibrary.h"

namespace apitest {

inline vkImageRecord* RecordOf(CanvasObject* shape) { return (vkImageRecord*)shape->GetClientData(); }

struct Diagrams : Scripts {
    std::string dir;
    vkDiagramDefinition* flow = nullptr;

    explicit Diagrams(const char* scratch)
    {
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        MakeContainerRegionDefinition();
        ClearSearchPath();
        dir = morvatest::ScratchDir(scratch);
        AddSearchDirectory(dir.c_str());
        StartSymbolLibrarian();
        SymbolLibrarianInstance->AddLibrary(deftests::MakeFixtureLibrary());
        flow = new vkDiagramDefinition;
        flow->SetFileName((std::string(MORVA_SCRIPTAPI_FIXTURES) + "/flow.def").c_str());
        REQUIRE(flow->ReadDefinition(nullptr) == 1);
        GlobalDefinitionList.Append(flow);
        AddEventHandlerTable("Flow");
        InstallDiagramCards();
        EvaluateScriptCommand("(defglobal ?*heard* = (create$) ?*answer* = 1)");
        EvaluateScriptCommand(
            "(deffunction hear ($?args) (bind ?*heard* (create$ ?*heard* (sym-cat \"|\") ?args)) ?*answer*)");
    }
    ~Diagrams()
    {
        DeselectAllItems();
        ClearIndex();
        App().DeletePendingObjects();
        EndSymbolLibrarian();
        GlobalDefinitionList.DeleteContents(TRUE);
        GlobalDefinitionList.Clear();
        GlobalDefinitionList.DeleteContents(FALSE);
        DeleteContainerRegionDefinition();
        CleanUpObjectGraphics();
        ClearSearchPath();
        KindMakers = vkKindMakers();
    }

    // The "Flow" handlers of the events record what they hear and answer ?*answer*.
    void Listen(std::initializer_list<const char*> events)
    {
        for (const char* event : events) {
            std::string function = std::string("hear-") + event;
            EvaluateScriptCommand(("(deffunction " + function + " ($?args) (hear " + event + " ?args))").c_str());
            FindEventHandlerTable("Flow")->RegisterHandler(event, function.c_str());
        }
    }
    std::string Heard() { return Text("(implode$ ?*heard*)"); }
    void Answer(int value) { EvaluateScriptCommand(("(bind ?*answer* " + Str(value) + ")").c_str()); }
    void Forget() { EvaluateScriptCommand("(bind ?*heard* (create$))"); }

    // A shown "Flow" card made by script.
    vkDiagramCard* NewCard(int x = 10, int y = 10)
    {
        long id = Integer("(diagram-card-create -1 \"Flow\" 0 " + Str(x) + " " + Str(y) + " 400 300)");
        REQUIRE(id > 0);
        return (vkDiagramCard*)Card(id);
    }
    // A node of the type placed at (x, y) without asking any handler.
    static CanvasObject* Node(vkDiagramCard* card, float x, float y, const char* type = "Process")
    {
        CanvasObject* image = card->CreateNodeImage(type);
        REQUIRE(image != nullptr);
        image->Move(x, y, FALSE);
        return image;
    }
    static LineObject* Link(CanvasObject* from, CanvasObject* to)
    {
        LineObject* line = CreateArcImage((vkImageRecord*)from->GetClientData(), from, to, 0, 0, "Link", nullptr);
        REQUIRE(line != nullptr);
        return line;
    }
    std::string Path(const std::string& file) const { return dir + "\\" + file; }
    static std::string Id(CanvasObject* shape) { return Str(shape->GetId()); }
    static std::string Id(vkCard* card) { return Str(card->GetId()); }
    // The ids a walk gives, "first" call then "next" calls to the end.
    static std::vector<long> Walk(const std::string& first, const std::string& next)
    {
        std::vector<long> ids;
        for (long id = Integer(first); id != -1 && ids.size() < 1000; id = Integer(next))
            ids.push_back(id);
        return ids;
    }
};

}  // namespace apitest

#endif
