// Morva's side of the peer comparison that bench/diagram_peers runs: one diagram of N labelled
// boxes and N lines, read from an edge list the script writes (first line N, then "a b" per line),
// laid out on the script's grid, saved as a Morva diagram file, and then timed, best of 3: reading
// that file into a clause database alone (hashed on "id", as the card's reader does), loading it
// into a new card, saving it, a 1:1 redraw of a 1920 x 1080 view through the canvas, a redraw of
// the whole scene fitted into 1920 x 1080, PostScript export and bitmap export. Every card holds
// the diagram once (checked). Prints one "morva <operation> <seconds>" line per operation for the
// script to set beside its peers.
// Run alone (as tools/bench.sh does) it only says how it is meant to be run.
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramCanvas.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "shapes/LineObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

const int ViewWidth = 1920, ViewHeight = 1080;

bool ReadEdges(const char* path, int* n, std::vector<std::pair<int, int>>* edges)
{
    FILE* file = fopen(path, "r");
    if (!file)
        return false;
    bool ok = fscanf(file, "%d", n) == 1 && *n > 0;
    int a = 0, b = 0;
    while (ok && fscanf(file, "%d %d", &a, &b) == 2)
        edges->emplace_back(a, b);
    fclose(file);
    return ok && (int)edges->size() == *n;
}

// A shown card with the nodes (80 x 40, top-left corners on the grid) and the lines between them.
vkDiagramCard* MakeDiagram(int n, const std::vector<std::pair<int, int>>& edges)
{
    vkDiagramCard* card = diagrambench::ShowFlowCard();
    int columns = (int)std::ceil(std::sqrt((double)n));
    std::vector<CanvasObject*> nodes;
    for (int i = 0; i < n; i++) {
        CanvasObject* node = card->CreateNodeImage("Process");
        if (!node)
            return nullptr;
        node->SetSize(80.0f, 40.0f);
        node->SetBrush(StockWhiteBrush);
        node->Move(60.0f + 120 * (i % columns), 40.0f + 80 * (i / columns), FALSE);
        auto* record = (vkImageRecord*)node->GetClientData();
        record->object->ReplaceValue("name", ("n" + std::to_string(i)).c_str());
        record->object->FormatText(FALSE);
        nodes.push_back(node);
    }
    for (auto& edge : edges) {
        if (!diagrambench::LinkImages(card, nodes[edge.first], nodes[edge.second]))
            return nullptr;
    }
    // The lines run centre to centre, cut at the boxes' outlines.
    for (CanvasObject* node : nodes)
        node->OnMoveLinks();
    return card;
}

// A card holding the diagram of the file once: a card shown reads its file when it opens, so the
// file is named only after its window is up.
vkDiagramCard* LoadCard(const std::string& path, int shown, int n)
{
    auto* card = (vkDiagramCard*)CreateNewCard("Flow");
    card->SetSaveMode(2);
    if (shown)
        card->Display(nullptr, FALSE, 0, 0, ViewWidth + 64, ViewHeight + 128, nullptr);
    card->SetFilename(path.c_str());
    if (!card->LoadDiagram()) {
        std::printf("the diagram file %s could not be loaded\n", path.c_str());
        return nullptr;
    }
    if (card->GetNodeObjects().Number() != n || card->GetArcObjects().Number() != n)
        std::printf("the card holds %d nodes and %d arcs, not %d of each\n", card->GetNodeObjects().Number(),
                    card->GetArcObjects().Number(), n);
    return card;
}

void Drop(vkDiagramCard*& card)
{
    if (card)
        DestroyCard(card, TRUE, 0);
    card = nullptr;
    qzTheApp->DeletePendingObjects();
}

// The canvas redraws the card's shapes into a 1920 x 1080 bitmap at the scale given, its view at
// the origin; 1 when the bitmap could be made.
int RedrawView(vkDiagramCard* card, float scale, const std::string& keep = "")
{
    vkDiagramCanvas* canvas = card->GetDiagramCanvas();
    if (!canvas)
        return 0;
    qzBitmap bitmap(ViewWidth, ViewHeight, -1);
    if (!bitmap.Ok())
        return 0;
    qzMemoryDC memory;
    memory.SetUserScale(scale, scale);
    memory.SelectObject(&bitmap);
    memory.Clear();
    SetShapesDC(card->GetShapes(), &memory, FALSE);
    if (qzCanvasDC* context = canvas->GetDC())
        context->SetUserScale(scale, scale);
    canvas->Redraw();
    memory.SelectObject(nullptr);
    card->GiveShapesBack();
    return keep.empty() || qzSaveBitmap(keep.c_str(), &bitmap, nullptr);
}

void Say(const char* operation, double seconds) { std::printf("morva %s %.4f\n", operation, seconds); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("run by bench/diagram_peers: bench_diagram_peers.exe EDGES FOLDER (Windows paths)\n");
        return 0;
    }
    shapebench::Running running;
    if (!diagrambench::StartFlow())
        return 1;
    int n = 0;
    std::vector<std::pair<int, int>> edges;
    if (!ReadEdges(argv[1], &n, &edges)) {
        std::printf("the edge list %s could not be read\n", argv[1]);
        return 1;
    }
    std::string folder = argv[2];
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += "\\";
    std::string diagram = folder + "anchor" + std::to_string(n) + ".dia";
    std::string saved = folder + "anchor" + std::to_string(n) + "-saved.dia";

    vkDiagramCard* card = MakeDiagram(n, edges);
    if (!card || !card->SaveDiagram(diagram.c_str())) {
        std::printf("the diagram of %d nodes could not be made and saved\n", n);
        return 1;
    }
    Drop(card);

    int ok = 1;
    Say("clause-read", morvabench::Seconds([&] {
        PrologDatabase database(PrologHashInteger, "id", 500);
        ok &= database.Read(diagram.c_str()) ? 1 : 0;
    }, 3));
    vkDiagramCard* reader = nullptr;
    Say("load", morvabench::Seconds([] {}, [&] { ok &= (reader = LoadCard(diagram, 0, n)) != nullptr; },
                                    [&] { Drop(reader); }, 3));
    card = LoadCard(diagram, 1, n);
    if (!card)
        return 1;
    Say("save", morvabench::Seconds([&] { ok &= card->SaveDiagram(saved.c_str()); }, 3));
    Say("redraw-1:1", morvabench::Seconds([&] { ok &= RedrawView(card, 1.0f); }, 3));
    int columns = (int)std::ceil(std::sqrt((double)n)), rows = (n + columns - 1) / columns;
    float fit = std::min(ViewWidth / (40.0f + 120 * columns), ViewHeight / (40.0f + 80 * rows));
    Say("redraw-fitted", morvabench::Seconds([&] { ok &= RedrawView(card, fit); }, 3));
    // The views as drawn, for a look.
    ok &= RedrawView(card, 1.0f, folder + "view" + std::to_string(n) + ".bmp");
    ok &= RedrawView(card, fit, folder + "fitted" + std::to_string(n) + ".bmp");
    delete[] card->printFile;
    card->printFile = qzCopyString((folder + "anchor" + std::to_string(n) + ".ps").c_str());
    Say("export-ps", morvabench::Seconds([&] { ok &= card->ExportPostScript(FALSE); }, 3));
    Say("export-bmp",
        morvabench::Seconds([&] { ok &= card->SaveBitmap((folder + "anchor" + std::to_string(n) + ".bmp").c_str()); }, 3));
    if (!ok)
        std::printf("an operation failed\n");
    Drop(card);
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return ok ? 0 : 1;
}
