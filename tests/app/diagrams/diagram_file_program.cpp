// A diagram saved here is read by the program in a process of its own, from the index and the
// definitions saved with it, and written again from there: the same bytes.
#include "diagrams_fixture.h"

#include "../morva/morva_fixture.h"
#include "app/cards/TypeDefinition.h"
#include "app/diagrams/ImageEvents.h"
#include "support/test_paths.h"

using namespace diagtest;

// Builds a two-level diagram in this process, saves it with an index, symbol library and
// definitions, then has a separate process load and save it over a connection. The ids and file
// bytes kept from the first half are what the second half asks for and compares against. The order
// matters: the bytes are read before the program starts, and compared only after it has quit.
TEST_CASE("the program reads a saved hierarchy and writes the same bytes again")
{
    std::string dir, saved, index;
    long rootId = 0, detailId = 0;
    {
        // The fixture lives only in this block, so the directory, ids and bytes needed later are
        // copied to the variables outside it.
        Diagrams made("diagrams-program");
        dir = made.dir;
        vkDiagramCard* root = made.NewCard();
        CanvasObject* a = root->CreateNodeImage("Process");
        CanvasObject* b = root->CreateNodeImage("Process");
        // The extra parentheses make this one plain bool, since doctest can't take apart an
        // expression with &&.
        REQUIRE((a && b));
        b->Move(200, 80, FALSE);
        ((vkDiagramObject*)RecordOf(a)->object)->ReplaceValue("name", "caf\xe9 \"A\"");
        REQUIRE(CreateArcImage(RecordOf(a), a, b, 0, 0, "Link", nullptr) != nullptr);
        vkDiagramCard* detail = root->CreateExpansion(a, nullptr);
        REQUIRE(detail->CreateNodeImage("Process") != nullptr);
        root->SetFilename((dir + "\\flow.dia").c_str());
        REQUIRE(root->SaveDiagram(root->GetFilename()) == 1);
        saved = morvatest::ReadFile(dir + "\\flow.dia");
        rootId = root->GetId();
        detailId = detail->GetId();
        TopCard = root;
        std::ostringstream text;
        REQUIRE(WriteIndexFile(text) == 1);
        made.Write("flow.ind", text.str());
        REQUIRE(WriteDefinitionFile(made.symbols, (dir + "\\fixture.slb").c_str()));
        made.Write("types.def", "definitions(morva_version = 1.87).\n\nsymbol_library(file = \"fixture.slb\").\n\n"
                                "diagram_definition(file = \"flow.def\").\n");
    }

    morvarun::Morva program;
    program.Start("-nobanner -server -port $SERVICE -def types.def -f flow.ind", {{"MORVA", dir}});
    REQUIRE(program.Connect());
    // The expansion card opens its root first, which reads the file.
    CHECK(program.Eval("(card-show " + std::to_string(detailId) + ")") == "1");
    CHECK(program.Eval("(card-is-shown " + std::to_string(rootId) + ")") == "1");
    CHECK(program.Eval("(card-is-modified " + std::to_string(rootId) + ")") == "0");
    // Marking the expansion must mark the root too, as the next check shows.
    CHECK(program.Eval("(card-set-modified " + std::to_string(detailId) + " 1)") == "1");
    CHECK(program.Eval("(card-is-modified " + std::to_string(rootId) + ")") == "1");
    std::string again = dir + "\\again.ind";
    // Doubles each backslash for the quoted string in the command. Stepping by 2 passes the pair
    // just made: in a\b the match at 1 gives a\\b and the search resumes at 3, on b. A step of 1
    // would find the second backslash again and never end.
    for (size_t at = 0; (at = again.find('\\', at)) != std::string::npos; at += 2)
        again.insert(at, "\\");
    CHECK(program.Eval("(save-index \"" + again + "\")") == "1");
    CHECK(program.Quit());
    CHECK(morvatest::ReadFile(dir + "\\flow.dia") == saved);
    // The bytes above would also match if nothing had been written; the backup shows that the old
    // file was replaced.
    CHECK(morvatest::ReadFile(dir + "\\flow.dia.bak") == saved);
}
