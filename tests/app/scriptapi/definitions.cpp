// The definition queries run from a script: the loaded diagram types, their node and arc types and
// the attribute names of a type, with a hypertext and a media type loaded before them.
#include "diagram_fixture.h"

#include "app/cards/HypertextDefinition.h"
#include "app/cards/MediaDefinition.h"

using apitest::Diagrams;

namespace {

// The list: a hypertext type, a media type, then "Flow" (fixtures/flow.def) and "Circuit".
struct Definitions : Diagrams {
    Definitions() : Diagrams("scriptapi_definitions")
    {
        auto* hypertext = new vkHypertextDefinition;
        hypertext->SetName("Notes");
        auto* media = new vkMediaDefinition;
        media->SetName("Clips");
        GlobalDefinitionList.Insert(media);
        GlobalDefinitionList.Insert(hypertext);
        auto* circuit = new vkDiagramDefinition;
        circuit->SetFileName((std::string(MORVA_SCRIPTAPI_FIXTURES) + "/circuit.def").c_str());
        REQUIRE(circuit->ReadDefinition(nullptr) == 1);
        GlobalDefinitionList.Append(circuit);
        Load("definitions.clp");
    }
};

}  // namespace

TEST_CASE_FIXTURE(Definitions, "every next before its first is empty; the diagram types come in list order, the others skipped")
{
    for (const char* next : {"morva-get-next-diagram-definition", "morva-diagram-definition-get-next-node-type",
                             "morva-diagram-definition-get-next-arc-type", "morva-object-type-get-next-attribute-name"})
        CHECK_MESSAGE(Text(std::string("(") + next + ")") == "", next);

    CHECK(Text("(diagram-types)") == "Flow Circuit");
    CHECK(Text("(morva-get-next-diagram-definition)") == "");
    CHECK(Text("(morva-get-first-diagram-definition)") == "Flow");
    CHECK(Text("(morva-get-first-diagram-definition)") == "Flow");  // first starts again
    CHECK(Text("(morva-get-next-diagram-definition)") == "Circuit");
    CHECK(TakeConsole() == "");
}

TEST_CASE_FIXTURE(Definitions, "node and arc types in definition order; an unknown type leaves the running walk")
{
    CHECK(Text("(node-types Circuit)") == "Gate Wire Pin");
    CHECK(Text("(arc-types Circuit)") == "Wire Bus");
    CHECK(Text("(morva-diagram-definition-get-first-node-type Flow)") == "Process");
    // A hypertext type's name is no diagram type.
    CHECK(Text("(node-types Notes)") == "");

    CHECK(Text("(morva-diagram-definition-get-first-node-type Circuit)") == "Gate");
    CHECK(Text("(morva-diagram-definition-get-first-node-type Nothing)") == "");
    CHECK(Text("(morva-diagram-definition-get-next-node-type)") == "Wire");
    CHECK(Text("(morva-diagram-definition-get-first-arc-type Circuit)") == "Wire");
    CHECK(Text("(morva-diagram-definition-get-first-arc-type circuit)") == "");
    CHECK(Text("(morva-diagram-definition-get-next-arc-type)") == "Bus");
    CHECK(Text("(morva-diagram-definition-get-next-arc-type)") == "");
    CHECK(TakeConsole() == "");
}

TEST_CASE_FIXTURE(Definitions, "attribute names of a node or arc type chosen by the third argument")
{
    struct Case {
        const char* call;
        const char* names;
    } cases[] = {
        {"(attributes Circuit Wire)", "colour gauge"},  // both kinds: the node type wins
        {"(attributes Circuit Wire any)", "colour gauge"},
        {"(attributes Circuit Wire node)", "colour gauge"},
        {"(attributes Circuit Wire arc)", "length"},
        {"(attributes Circuit Gate arc)", ""},
        {"(attributes Circuit Bus)", ""},  // an arc type without attributes
        {"(attributes Circuit Bus arc)", ""},
        {"(attributes Flow Process)", "name"},
        {"(attributes Flow Link)", "label"},
        {"(attributes Circuit Wire Node)", ""},
        {"(attributes Circuit Wire ARC)", ""},
        {"(attributes Nothing Wire)", ""},
    };
    for (const Case& c : cases)
        CHECK_MESSAGE(Text(c.call) == c.names, c.call);

    // A type found starts a new walk (the built-in container region has none); one not found
    // ("Node", an unknown diagram type) leaves the running walk where it was.
    CHECK(Text("(morva-object-type-get-first-attribute-name Circuit Gate)") == "kind");
    CHECK(Text("(morva-object-type-get-first-attribute-name Circuit Gate Node)") == "");
    CHECK(Text("(morva-object-type-get-first-attribute-name Elsewhere Gate)") == "");
    CHECK(Text("(morva-object-type-get-next-attribute-name)") == "delay");
    CHECK(Text("(morva-object-type-get-first-attribute-name Circuit Gate)") == "kind");
    CHECK(Text("(morva-object-type-get-first-attribute-name Circuit \"Container region\" node)") == "");
    CHECK(Text("(morva-object-type-get-next-attribute-name)") == "");
    CHECK(Text("(morva-object-type-get-first-attribute-name Circuit Gate)") == "kind");
    CHECK(Text("(morva-object-type-get-first-attribute-name Circuit \"Container region\" arc)") == "");
    CHECK(Text("(morva-object-type-get-next-attribute-name)") == "delay");

    // The built-in container region is a node type of every diagram type.
    ContainerRegionDefinition->attributes.Add("area");
    CHECK(Text("(attributes Circuit \"Container region\" node)") == "area");
    CHECK(Text("(attributes Flow \"Container region\")") == "area");
    CHECK(Text("(attributes Circuit \"Container region\" arc)") == "");
    CHECK(TakeConsole() == "");
}
