// Node images on a shown diagram card: creating 1,000 and 10,000 of them (time per image and the
// ratio of the two per-image costs), and deleting all of 1,000, 5,000 and 10,000 at once (the
// ratio per step). Each image is a "Process" node on a plain box symbol with two text regions,
// registered in the index object table with its item, as a user's diagram has them; the script
// engine runs with the diagram type's (empty) handler table, so every image raises its events.
// Per-image costs that stay flat show that neither the making nor the deleting scans what is
// already on the card.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/EventHandlers.h"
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
#include "scripthost/ScriptEngine.h"
#include "shapes/ObjectRegion.h"

#include <cstdio>
#include <string>

namespace {

const char* const FlowTypes =
    "diagram_definition(type = \"Flow\").\n"
    "node_definition(type = \"Process\", library_name = \"Bench\", symbol_name = \"Box\","
    " attributes = [\"name\", \"notes\"], format_string = \"%1\", abbreviation_format_string = \"%1\","
    " region1 = [\"Name\", \"%1\", 1, 14, 74, 90, 92, \"GREEN\"], region2 = [\"Notes\", \"%2\", 2, 10, 74, 90, 90, "
    "\"BLUE\"]).\n";

// The library "Bench" with the symbol "Box": a 40 x 20 rectangle with the regions "Name" and "Notes".
vkSymbolLibrary* MakeLibrary()
{
    vkSymbolLibrary* library = new vkSymbolLibrary("Bench");
    CanvasObject* box = vkSymbolLibrary::CreateShape("rectangle");
    box->SetSize(40.0f, 20.0f);
    box->ClearRegions();
    for (const char* name : {"Name", "Notes"}) {
        ObjectRegion* region = new ObjectRegion;
        region->SetName(name);
        box->AddRegion(region);
    }
    library->AddSymbol("Box", box);
    return library;
}

// The "Flow" type read from its file; null when it cannot be read.
vkDiagramDefinition* ReadFlow()
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "morva-bench-flow.def";
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return nullptr;
    fputs(FlowTypes, file);
    fclose(file);
    vkDiagramDefinition* flow = new vkDiagramDefinition;
    flow->SetFileName(path.c_str());
    int read = flow->ReadDefinition(nullptr);
    DeleteFileA(path.c_str());
    if (read != 1) {
        delete flow;
        return nullptr;
    }
    return flow;
}

vkDiagramCard* card = nullptr;

void ShowCard()
{
    card = (vkDiagramCard*)CreateNewCard("Flow");
    card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    // The card goes without a save question.
    card->SetSaveMode(2);
}

// How many images were made; short of the count when one could not be.
int Fill(int count)
{
    for (int i = 0; i < count; i++)
        if (!card->CreateNodeImage("Process"))
            return i;
    return count;
}

void DropCard()
{
    DestroyCard(card, TRUE, 0);
    card = nullptr;
    qzTheApp->DeletePendingObjects();
}

// Top-level shapes left on the card.
int Shapes()
{
    int shapes = 0;
    qzList* list = card->GetShapes();
    for (qzNode* node = list ? list->First() : nullptr; node; node = node->Next())
        shapes += ((CanvasObject*)node->Data())->GetParent() == nullptr;
    return shapes;
}

}  // namespace

int main()
{
    shapebench::Running running;
    MakeContainerRegionDefinition();
    CreateIndexObjectTable();
    RegisterStandardTypes();
    if (!StartScriptEngine())
        return 1;
    RebuildEventHandlerRegistry();
    AddEventHandlerTable("Flow");
    StartSymbolLibrarian();
    SymbolLibrarianInstance->AddLibrary(MakeLibrary());
    vkDiagramDefinition* flow = ReadFlow();
    if (!flow) {
        std::printf("the diagram type could not be read\n");
        return 1;
    }
    GlobalDefinitionList.Append(flow);
    InstallItemAndLinkMakers();
    InstallDiagramCards();
    EditLevel = 3;
    MdiMode = 0;

    std::printf("creating node images on a shown card\n");
    double previous = 0;
    for (int count : {1000, 10000}) {
        int made = 0;
        double s = morvabench::Seconds([] { ShowCard(); }, [&] { made = Fill(count); }, [] { DropCard(); }, 3);
        if (made != count)
            std::printf("  only %d of %d images were made\n", made, count);
        double each = s / count;
        std::printf("  %5d images: %.1f ms, %.1f us per image", count, s * 1e3, each * 1e6);
        if (previous > 0)
            std::printf(", per-image ratio %.2f", each / previous);
        std::printf("\n");
        previous = each;
    }

    std::printf("DeleteAllImages\n");
    previous = 0;
    int previousCount = 0;
    for (int count : {1000, 5000, 10000}) {
        int left = 0;
        double s = morvabench::Seconds(
            [&] {
                ShowCard();
                Fill(count);
            },
            [] { card->DeleteAllImages(); },
            [&] {
                left = Shapes() + card->GetNodeObjects().Number();
                DropCard();
            },
            3);
        if (left)
            std::printf("  %d shapes or objects were left\n", left);
        std::printf("  %5d images: %.1f ms, %.1f us per image", count, s * 1e3, s / count * 1e6);
        if (previous > 0)
            std::printf(", ratio %.2f for %.0fx the images", s / previous, double(count) / previousCount);
        std::printf("\n");
        previous = s;
        previousCount = count;
    }
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}
