// Diagram files (".dia"): the file read into a new diagram card of the type "Flow" (expansion
// cards made, objects, images, items and links), which is then written, read into another card
// and written again; the two later writings must hold the same clauses, and each must load.
// At the end every card is deleted in turn, with its images, lines, items and links, and the
// index must be empty then.
#include "fuzz_harness.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "app/diagrams/DiagramCard.h"
#include "foundation/qzProlog.h"
#include "shapes/ArrowHead.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectRegion.h"
#include "shapes/ShapeLibrary.h"

#include <sstream>
#include <string>

namespace {

const char* const dictionary[] = {"diagram(", "card(", "node(", "arc(", "node_image(", "arc_image(",
                                  "type = \"Flow\"", "type = \"Process\"", "type = \"Holder\"", "type = \"Link\"",
                                  "type = \"composite\"", "type = \"division\"", "type = \"line\"", "images = [",
                                  "item_id = ", "expansion_card = ", "parent = ", "special = true", "is_junction = 1",
                                  "from = ", "to = ", "arcs = [", "divisions = [", "card = ", "id = ", "-1", "0",
                                  "2147483647", "[]", nullptr};

const char* const types =
    "diagram_definition(type = \"Flow\").\n"
    "node_definition(type = \"Process\", library_name = \"Fuzz\", symbol_name = \"Box\", attributes = [\"name\"],"
    " format_string = \"%1\", region1 = [\"Name\", \"%1\", 1, 14, 74, 90, 92, \"GREEN\"]).\n"
    "node_definition(type = \"Holder\", library_name = \"Fuzz\", symbol_name = \"Box\", containable = [\"*\"]).\n"
    "arc_definition(type = \"Link\", attributes = [\"label\"], can_connect_from = [\"*\"], can_connect_to = [\"*\"],"
    " junction_library = \"Fuzz\", junction_symbol = \"Spot\","
    " arc_image1 = [\"Plain\", \"\", \"\", \"BLACK\", \"Fuzz\", \"P\", \"BLACK\", \"\", \"\", \"BLACK\","
    " \"BLACK\", \"Solid\", 1, 0, 0, 0, 1]).\n";

#define REGION "region1 = [\"Name\", \"\", 0, 0, 40, 20, 5, 5, -1, -1, 1, 10, 74, 90, 90, \"BLACK\", \"BLACK\", 100]"

void Seeds(std::vector<fuzz::Bytes>& out)
{
    // A root with an expansion of node A, an arc from A to B with a drawn arrowhead, and C on the
    // expansion.
    out.push_back(
        "diagram(type = \"Flow\", morva_version = 1.87).\n"
        "card(id = 100, parent = 100, title = \"Top\", scale = 0.5, snap_to_grid = \"false\").\n"
        "card(id = 200, parent = 100, title = \"Detail\").\n"
        "card(id = 210, parent = 100, special = true).\n"
        "node(type = \"Process\", id = 300, name = \"A\", images = [400], arcs = [320]).\n"
        "node(type = \"Process\", id = 301, name = \"B\", images = [401], arcs = [320]).\n"
        "node(type = \"Process\", id = 302, name = \"C\", images = [402]).\n"
        "arc(type = \"Link\", id = 320, label = \"go\", images = [420], connections = [[300, 301]]).\n"
        "node_image(type = \"rectangle\", id = 400, item_id = 9000, x = 50, y = 50, width = 40, height = 20,"
        " arcs = [420], " REGION ", text1 = [[0, 0, \"A\"]], card = 100, expansion_card = 200).\n"
        "node_image(type = \"rectangle\", id = 401, x = 150, y = 50, width = 40, height = 20, arcs = [420],"
        " " REGION ", card = 100).\n"
        "node_image(type = \"rectangle\", id = 402, x = 50, y = 80, width = 40, height = 20, card = 200).\n"
        "arc_image(type = \"line\", id = 420, from = 400, to = 401, controls = [[70, 50], [100, 70], [130, 50]],"
        " arrows = [[20, 1, 0, 10, \"p\", 421, 0, 5]], card = 100).\n");
    // A container holding a node, and a junction with a stem from A and branches to B and C.
    out.push_back(
        "diagram(type = \"Flow\").\n"
        "card(id = 1, parent = 1).\n"
        "node(type = \"Holder\", id = 10, images = [11]).\n"
        "node(type = \"Container region\", id = 12, images = [13]).\n"
        "node(type = \"Process\", id = 20, name = \"A\", images = [21]).\n"
        "node(type = \"Process\", id = 22, name = \"B\", images = [23]).\n"
        "node(type = \"Process\", id = 24, name = \"C\", images = [25]).\n"
        "arc(type = \"Link\", id = 30, images = [31, 32, 33]).\n"
        "node_image(type = \"composite\", id = 11, x = 100, y = 100, width = 80, height = 60, divisions = [13],"
        " card = 1).\n"
        "node_image(type = \"division\", id = 13, parent = 11, x = 100, y = 100, width = 80, height = 60).\n"
        "node_image(type = \"rectangle\", id = 21, parent = 13, x = 100, y = 100, width = 20, height = 10,"
        " arcs = [31], card = 1).\n"
        "node_image(type = \"rectangle\", id = 23, x = 200, y = 50, arcs = [32], card = 1).\n"
        "node_image(type = \"rectangle\", id = 25, x = 200, y = 150, arcs = [33], card = 1).\n"
        "node_image(type = \"drawn\", id = 26, x = 160, y = 100, is_junction = 1, arcs = [31, 32, 33], card = 1).\n"
        "arc_image(type = \"line\", id = 31, from = 21, to = 26, card = 1).\n"
        "arc_image(type = \"line\", id = 32, from = 26, to = 23, card = 1).\n"
        "arc_image(type = \"line\", id = 33, from = 26, to = 25, card = 1).\n");
}

void SetUp()
{
    // A damaged file is reported box by box, and each box cost Wine more than the whole reading.
    fuzz::RefuseBoxes();
    InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
    MakeContainerRegionDefinition();
    CreateIndexObjectTable();
    RegisterStandardTypes();
    StartSymbolLibrarian();
    vkSymbolLibrary* library = new vkSymbolLibrary("Fuzz");
    CanvasObject* box = vkSymbolLibrary::CreateShape("rectangle");
    box->SetSize(40, 20);
    box->ClearRegions();
    ObjectRegion* region = new ObjectRegion;
    region->SetName("Name");
    box->AddRegion(region);
    library->AddSymbol("Box", box);
    auto* spot = (DrawnObject*)vkSymbolLibrary::CreateShape("drawn");
    spot->GetMetaFile().AddOp(new OpDraw(DRAWOP_DRAW_LINE, -5, -5, 5, 5));
    spot->GetMetaFile().SetExtent(10, 10);
    spot->SetSize(10, 10);
    library->AddSymbol("Spot", spot);
    auto* line = (LineObject*)vkSymbolLibrary::CreateShape("line");
    auto* picture = new DrawnMetaFile;
    picture->AddOp(new OpDraw(DRAWOP_DRAW_LINE, 0, 0, 10, 5));
    picture->SetExtent(10, 5);
    line->AddArrow(ARROW_METAFILE, ARROW_POSITION_END, 10, 0, "p", picture);
    library->AddSymbol("P", line);
    SymbolLibrarianInstance->AddLibrary(library);
    PrologDatabase database;
    database.ReadFromString(types);
    auto* flow = new vkDiagramDefinition;
    flow->ReadClauses(database, vkDiagramDefinition::FindHeader(database), nullptr);
    GlobalDefinitionList.Append(flow);
    InstallItemAndLinkMakers();
    InstallDiagramCards();
}

void TearDown()
{
    ClearIndex();
    EndSymbolLibrarian();
    GlobalDefinitionList.DeleteContents(TRUE);
    GlobalDefinitionList.Clear();
    GlobalDefinitionList.DeleteContents(FALSE);
    KindMakers = vkKindMakers();
    DeleteContainerRegionDefinition();
    CleanUpObjectGraphics();
}

// A new card of the index reads the file; null, with the card gone, when it does not load.
vkDiagramCard* Load(const char* path)
{
    auto* card = (vkDiagramCard*)CreateNewCard("Flow");
    if (!card)
        return nullptr;
    card->SetSaveMode(2);
    card->SetFilename(path);
    if (card->LoadDiagram())
        return card;
    DestroyCard(card, TRUE, 0);
    return nullptr;
}

// The clauses the card writes, without their values (ids are new in every card).
std::string Written(vkDiagramCard* card, std::string* text)
{
    PrologDatabase* database = card->WriteDiagram();
    std::ostringstream out;
    database->Write(out);
    std::string functors;
    for (qzNode* node = database->First(); node; node = node->Next())
        functors += std::string(((PrologTerm*)node->Data())->Functor()) + " ";
    delete database;
    *text = out.str();
    return functors;
}

bool WriteFile(const char* path, const std::string& text)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    fwrite(text.data(), 1, text.size(), file);
    return fclose(file) == 0;
}

// Deletes every card one by one, as the user would: nothing of them may stay in the index, where
// an entry left would name a freed object.
void DeleteCards(fuzz::Input& input)
{
    while (qzNode* node = CardList.First())
        DestroyCard((vkCard*)node->Data(), TRUE);
    if (size_t left = CountIndexObjects())
        input.Fail("%d entries left in the index once every card was deleted", (int)left);
    ClearIndex();
}

void Run(fuzz::Input& input)
{
    // Most mutants do not parse, and the clause reader's own fuzzing covers parsing: such a
    // mutant is refused here, by the same reader, without making and deleting a card for it.
    {
        PrologDatabase clauses;
        if (!clauses.Read(input.File())) {
            input.Refused();
            return;
        }
    }
    vkDiagramCard* card = Load(input.File());
    if (!card) {
        input.Refused();
        DeleteCards(input);
        return;
    }
    std::string first, second, third;
    Written(card, &first);
    vkDiagramCard* again = WriteFile(input.OutputFile(), first) ? Load(input.OutputFile()) : nullptr;
    if (!again) {
        input.Fail("a diagram written from a read file does not load again: %.300s", first.c_str());
        DeleteCards(input);
        return;
    }
    std::string settled = Written(again, &second);
    vkDiagramCard* third_card = WriteFile(input.OutputFile(), second) ? Load(input.OutputFile()) : nullptr;
    if (!third_card)
        input.Fail("a diagram written twice does not load again: %.300s", second.c_str());
    else if (Written(third_card, &third) != settled)
        input.Fail("a diagram changed in writing and reading again: %.300s\nthen: %.300s", second.c_str(),
                   third.c_str());
    DeleteCards(input);
}

const fuzz::Reader reader = {"diagram_file", ".dia", 300, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace
