// The example diagram types shipped with the program (app/morva/shipped) are in the form the
// program writes: each reads and writes back byte for byte, and every symbol they name is in the
// Standard library, so the first card of one draws.
#include "definitions_fixture.h"

#include "app/definitions/ArcDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "shapes/CanvasObject.h"

#include <sstream>

using namespace deftests;

namespace {

// The librarian with its Standard library, and the shipped files copied to the scratch folder.
struct ShippedTypes : Fixture {
    ShippedTypes() : Fixture("definitions-shipped")
    {
        StartSymbolLibrarian();
        for (const char* file : {"flowchart.def", "blocks.def"})
            Write(file, Shipped(file));
    }
    ~ShippedTypes() { EndSymbolLibrarian(); }
    static std::string Shipped(const char* file) { return morvatest::ReadFile(std::string(MORVA_SHIPPED) + "\\" + file); }
};

}  // namespace

TEST_CASE_FIXTURE(ShippedTypes, "the shipped example types read and write back the same, their symbols all found")
{
    struct Example {
        const char* file;
        const char* name;
        std::vector<std::string> nodes;
        std::vector<std::string> arcs;
    };
    const Example shipped[] = {
        {"flowchart.def", "Flow chart", {"Process", "Decision", "Store", "Terminal"}, {"Flow"}},
        {"blocks.def", "Block diagram", {"Group", "Block"}, {"Connection"}},
    };
    for (const Example& type : shipped) {
        CAPTURE(type.file);
        std::string text = Shipped(type.file);
        REQUIRE(!text.empty());
        vkDiagramDefinition definition;
        REQUIRE(ReadInto(definition, type.file) == 1);
        CHECK(Text(definition.GetName()) == type.name);
        CHECK(Text(definition.GetCategory()) == "Examples");
        std::ostringstream written;
        definition.WriteDefinition(written);
        // What the program writes is left beside the copy, to replace a shipped file that differs.
        Write(std::string(type.file) + ".written", written.str());
        CHECK(written.str() == text);

        std::vector<std::string> nodes, arcs;
        for (qzNode* node = definition.nodeDefinitions.First(); node; node = node->Next()) {
            auto* nodeType = (vkNodeDefinition*)node->Data();
            nodes.push_back(Text(nodeType->GetTypeName()));
            CHECK_MESSAGE(nodeType->GetSymbolShape() != nullptr, nodes.back());
        }
        for (qzNode* node = definition.arcDefinitions.First(); node; node = node->Next()) {
            auto* arcType = (vkArcDefinition*)node->Data();
            arcs.push_back(Text(arcType->GetTypeName()));
            for (qzNode* image = arcType->arcImages.First(); image; image = image->Next())
                CHECK_MESSAGE(((vkArcImage*)image->Data())->GetEndSymbolShape(1) != nullptr, arcs.back());
            if (arcType->GetJunctionSymbol()) {
                CanvasObject* junction = arcType->CreateJunctionImage(nullptr, nullptr);
                CHECK_MESSAGE(junction != nullptr, arcs.back());
                delete junction;
            }
        }
        CHECK(nodes == type.nodes);
        CHECK(arcs == type.arcs);
    }
}

TEST_CASE_FIXTURE(ShippedTypes, "the shipped flow chart's arrow passes through a junction; the block diagram's group contains")
{
    vkDiagramDefinition flow, blocks;
    REQUIRE(ReadInto(flow, "flowchart.def") == 1);
    REQUIRE(ReadInto(blocks, "blocks.def") == 1);
    CHECK(Text(flow.FindArcDefinition("Flow")->GetJunctionSymbol()) == "Circle");
    CHECK(blocks.FindNodeDefinition("Group")->IsContainer());
    CHECK_FALSE(blocks.FindNodeDefinition("Block")->IsContainer());
}
