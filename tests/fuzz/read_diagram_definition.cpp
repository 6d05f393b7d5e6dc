// Diagram definition files: the clauses read into a diagram type (its node and arc types, the
// header, the annotation table), written, read again and written again; both writes must agree.
#include "fuzz_harness.h"

#include "app/cards/EventHandlers.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "foundation/qzProlog.h"
#include "shapes/ShapeLibrary.h"

#include <sstream>

namespace {

const char* const dictionary[] = {"diagram_definition(", "node_definition(", "arc_definition(", "type = ",
                                  "region1 = ", "region2 = ", "drop_site1 = ", "arc_image1 = ",
                                  "annotation_properties1 = ", "[", "]", "[]", "\"\"", ", ", "-1", "2147483647",
                                  "1e+38", "image_type = \"Ellipse\"", "arrow_type = \"Both\"", nullptr};

// The seeds mix well-formed values with odd ones, such as a number where a list is usual, so that
// mutants start close to the unusual paths too.
void Seeds(std::vector<fuzz::Bytes>& out)
{
    out.push_back("diagram_definition(type = \"Flow\", category = \"C\", morva_version = 1.87,\n"
                  "  custom_menu_name = \"&F\", custom_menu_strings = [\"&A\"], show_toolbar = 0, show_palette = 1).\n"
                  "node_definition(type = \"Step\", format_string = \"%1\", attributes = [\"name\", \"cost\"],\n"
                  "  region1 = [\"Title\", \"%1\", 3, 12, 74, 90, 92, \"RED\"], region2 = 5,\n"
                  "  default_width = 120.5, library_name = \"L\", symbol_name = \"S\", force_top_level_arcs = 1,\n"
                  "  drop_site1 = [\"Top\", \"Flag\", \"F\", \"M\", \"RED\", 20.5, 30, 1, 0, [3, 7]],\n"
                  "  containable = [\"Step\", \"*\"]).\n");
    // Here the header clause comes second, while the other two seeds put it first.
    out.push_back("node_definition(type = \"Old\", image_type = \"Ellipse\", text_size = 14).\n"
                  "diagram_definition(type = \"T\").\n"
                  "arc_definition(type = \"A\", arrow_type = \"Start\", line_style = \"Dot\", width = 3,\n"
                  "  region1 = [\"a\"], region2 = [\"b\"]).\n");
    // Entries of uneven length: arc_image1 has 17 values and arc_image2 only two, and the
    // annotation list holds a full entry, a short one and a bare 7.
    out.push_back("diagram_definition(type = \"T\").\n"
                  "arc_definition(type = \"Next\", can_connect_to = [\"*\", \"B\"], can_connect_from = [\"A\"],\n"
                  "  junction_symbol = \"Dot\", junction_width = 12.5,\n"
                  "  arc_image1 = [\"Plain\", \"L\", \"S\", \"RED\", \"L\", \"E\", \"BLUE\", \"\", \"\", \"\",\n"
                  "    \"GREEN\", \"Long Dash\", 2, 1, 1, 1, 0],\n"
                  "  annotation_properties1 = [[\"Arrow\", \"Forward\", 1, 1], [\"Dot\"], 7],\n"
                  "  arc_image2 = [\"Short\", \"L\"]).\n");
}

// Only the parse result is reported through parsed. The definition is filled and written even when
// parsing failed, so whatever clauses were kept still pass through the reader and writer. Database
// and definition are local, so the second call starts from the text alone.
std::string ReadAndWrite(const char* text, size_t size, bool& parsed)
{
    PrologDatabase database;
    parsed = database.ReadFromBuffer(text, size);
    vkDiagramDefinition definition;
    definition.ReadClauses(database, vkDiagramDefinition::FindHeader(database), nullptr);
    std::ostringstream out;
    definition.WriteDefinition(out);
    return out.str();
}

// The comparison is between the first and second writing, not with the input, whose spacing and
// layout need not survive. A refused input is not let off: what was written from it must still
// parse and come out the same again.
void Run(fuzz::Input& input)
{
    bool parsed = false;
    std::string first = ReadAndWrite((const char*)input.data, input.size, parsed);
    if (!parsed)
        input.Refused();
    // Checked before the texts are compared, so that a parse failure is reported as such and not
    // as a changed definition.
    bool again = false;
    std::string second = ReadAndWrite(first.data(), first.size(), again);
    if (!again)
        input.Fail("the written definition does not read again: %.300s", first.c_str());
    else if (second != first)
        input.Fail("the definition changed in writing and reading again: %.300s", first.c_str());
    // Each read registers a handler table under the type's name.
    ClearEventHandlerRegistry();
}

void SetUp()
{
    InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
    // Paired with the deletion in TearDown; the definition is made once here rather than in each
    // Run.
    MakeContainerRegionDefinition();
}

void TearDown() { DeleteContainerRegionDefinition(); }

// Seeds come from the function above, so the field where other readers give a file pattern is
// null.
const fuzz::Reader reader = {"diagram_definition", ".def", 1500, Seeds, nullptr, dictionary, Run, SetUp, TearDown,
                             false};
// Takes reader in its constructor, so reader has to be defined first.
fuzz::Registration registration(reader);

}  // namespace
