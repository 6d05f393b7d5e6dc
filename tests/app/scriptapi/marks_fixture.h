// The diagram type "Marks" for the palette, container, annotation and object functions, beside
// "Flow" of the diagram card tests:
//
//   "Task"    box nodes with the attributes "name" and "notes" ("%1" in the "Name" region),
//             admitted by "Twin"
//   "Loose"   box nodes that no container admits
//   "Tagged"  composite nodes whose body centres what joins its constraint: drop sites "Top"
//             ("Flag", on the constraint) and "Left" ("Pin")
//   "Twin"    container with two regions side by side, admitting "Task"
//   "Line"    arcs from anything to anything; the divisible image "Marked" has the optional
//             arrowheads p ("origin") at the start, m ("centre") in the middle and p ("first"),
//             r ("third") at the end, q at the end being mandatory; the plain image "Plain"
//
// The palette's tools: the four node types, the two arc images, then the annotation symbols
// ("Flag", "Pin" of the drop sites; "p", "m", "r" of the arc image).
#ifndef MORVA_TESTS_APP_SCRIPTAPI_MARKS_FIXTURE_H
#define MORVA_TESTS_APP_SCRIPTAPI_MARKS_FIXTURE_H

#include "diagram_fixture.h"

#include "app/definitions/SymbolLibrary.h"
#include "app/diagrams/DiagramPalette.h"
#include "shapes/DivisionObject.h"
#include "shapes/ObjectConstraint.h"

#include <fstream>

namespace apitest {

struct Marks : Diagrams {
    vkDiagramDefinition* marks = nullptr;

    explicit Marks(const char* scratch) : Diagrams(scratch)
    {
        vkSymbolLibrary* library = SymbolLibrarianInstance->FindLibrary("Fixture");
        REQUIRE(library != nullptr);

        auto* tagged = (CompositeObject*)deftests::MakeShape("composite");
        CanvasObject* body = deftests::MakeShape("rectangle");
        body->SetSize(60.0f, 40.0f);
        tagged->AddChild(body);
        qzList none;
        long constraint = tagged->AddConstraint(new ObjectConstraint(CONSTRAINT_CENTRED_BOTH, body, none))->id;
        tagged->CalculateSize();
        library->AddSymbol("Tagged", tagged);

        auto* twin = (CompositeObject*)deftests::MakeShape("composite");
        CanvasObject* frame = deftests::MakeShape("rectangle");
        frame->SetSize(120.0f, 60.0f);
        twin->AddChild(frame);
        twin->CalculateSize();
        twin->MakeContainer();
        REQUIRE(((DivisionObject*)twin->GetDivisions().First()->Data())->Split(1));
        library->AddSymbol("Twin", twin);

        std::string types =
            "diagram_definition(type = \"Marks\").\n"
            "node_definition(type = \"Task\", library_name = \"Fixture\", symbol_name = \"Box\","
            " attributes = [\"name\", \"notes\"], format_string = \"%1\","
            " region1 = [\"Name\", \"%1\", 1, 14, 74, 90, 92, \"GREEN\"]).\n"
            "node_definition(type = \"Loose\", library_name = \"Fixture\", symbol_name = \"Box\").\n"
            "node_definition(type = \"Tagged\", library_name = \"Fixture\", symbol_name = \"Tagged\","
            " drop_site1 = [\"Top\", \"Flag\", \"Spot\", \"Fixture\", \"RED\", 10, 10, 0, 1, [" +
            std::to_string(constraint) +
            "]],"
            " drop_site2 = [\"Left\", \"Pin\", \"Spot\", \"Fixture\", \"RED\", 10, 10, 0, 1, []]).\n"
            "node_definition(type = \"Twin\", library_name = \"Fixture\", symbol_name = \"Twin\","
            " containable = [\"Task\"]).\n"
            "arc_definition(type = \"Line\", attributes = [\"label\"], can_connect_from = [\"*\"],"
            " can_connect_to = [\"*\"],"
            " arc_image1 = [\"Marked\", \"Fixture\", \"P\", \"BLACK\", \"Fixture\", \"PQR\", \"BLACK\", \"Fixture\","
            " \"Mid\", \"BLACK\", \"BLACK\", \"Solid\", 1, 0, 1, 0, 1],"
            " annotation_properties1 = [[\"p\", \"origin\", 0, 0], [\"m\", \"centre\", 2, 0], [\"p\", \"first\", 1, 0],"
            " [\"q\", \"second\", 1, 1], [\"r\", \"third\", 1, 0]],"
            " arc_image2 = [\"Plain\", \"\", \"\", \"BLACK\", \"Fixture\", \"P\", \"BLACK\", \"\", \"\", \"BLACK\","
            " \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n";
        std::string file = dir + "/marks.def";
        {
            std::ofstream out(file, std::ios::binary);
            out << types;
            REQUIRE(out.good());
        }
        marks = new vkDiagramDefinition;
        marks->SetFileName(file.c_str());
        REQUIRE(marks->ReadDefinition(nullptr) == 1);
        GlobalDefinitionList.Append(marks);
        AddEventHandlerTable("Marks");
    }

    // The "Marks" handlers of the events record what they hear and answer ?*answer*.
    void ListenOnMarks(std::initializer_list<const char*> events)
    {
        for (const char* event : events) {
            std::string function = std::string("hear-") + event;
            EvaluateScriptCommand(("(deffunction " + function + " ($?args) (hear " + event + " ?args))").c_str());
            FindEventHandlerTable("Marks")->RegisterHandler(event, function.c_str());
        }
    }

    // A shown "Marks" card made by script.
    vkDiagramCard* NewMarksCard()
    {
        long id = Integer("(diagram-card-create -1 \"Marks\" 0 10 10 500 400)");
        REQUIRE(id > 0);
        return (vkDiagramCard*)Card(id);
    }
    // An arc of the image between two nodes, made without asking any handler.
    static LineObject* Line(CanvasObject* from, CanvasObject* to, const char* image = "Marked")
    {
        LineObject* line = CreateArcImage((vkImageRecord*)from->GetClientData(), from, to, 0, 0, "Line", image);
        REQUIRE(line != nullptr);
        return line;
    }
    static std::string Names(const std::string& first, const std::string& next)
    {
        std::string names;
        for (std::string name = Text(first); !name.empty() && names.size() < 4000; name = Text(next))
            names += (names.empty() ? "" : " ") + name;
        return names;
    }
};

}  // namespace apitest

#endif
