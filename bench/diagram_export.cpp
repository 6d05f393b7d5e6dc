// Exporting and printing diagram cards: 10 and 20 shown cards of 500 "Process" nodes each, written
// one PostScript file per card and printed one page per card into a PostScript file (time per card
// and the ratio of the per-card times), and a bitmap export of one card of 1,000 and of 10,000
// nodes (the ratio of the times, for ten times the nodes). Per-card costs that stay flat show that
// neither the export nor the printout walks more than the card it draws.
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/diagrams/CardPrinting.h"
#include "controls/qzPrintSetup.h"
#include "foundation/qzUtilities.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<vkDiagramCard*> cards;
std::string folder;

// A shown card with the nodes in rows of 50, 60 units apart across and 40 down.
vkDiagramCard* CardOf(int nodes)
{
    vkDiagramCard* card = (vkDiagramCard*)CreateNewCard("Flow");
    card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    card->SetSaveMode(2);
    for (int i = 0; i < nodes; i++) {
        CanvasObject* shape = card->CreateNodeImage("Process");
        if (!shape)
            break;
        shape->Move(40.0f + 60.0f * (i % 50), 30.0f + 40.0f * (i / 50), FALSE);
    }
    return card;
}

void MakeCards(int count, int nodes)
{
    for (int i = 0; i < count; i++)
        cards.push_back(CardOf(nodes));
}

void DropCards()
{
    for (vkDiagramCard* card : cards)
        DestroyCard(card, TRUE, 0);
    cards.clear();
    qzTheApp->DeletePendingObjects();
}

void ExportAll()
{
    for (size_t i = 0; i < cards.size(); i++) {
        std::string path = folder + "card" + std::to_string(i) + ".ps";
        delete[] cards[i]->printFile;
        cards[i]->printFile = qzCopyString(path.c_str());
        cards[i]->ExportPostScript(FALSE);
    }
}

void Report(const char* what, int count, double seconds, double* previous)
{
    double each = seconds / count;
    std::printf("  %2d cards: %.1f ms, %.1f ms per card", count, seconds * 1e3, each * 1e3);
    if (*previous > 0)
        std::printf(", per-card ratio %.2f", each / *previous);
    std::printf(" (%s)\n", what);
    *previous = each;
}

}  // namespace

int main()
{
    shapebench::Running running;
    if (!diagrambench::StartFlow())
        return 1;
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    folder = std::string(temp) + "morva-bench-export\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    qzTheApp->SetPrintMode(2);
    qzSetPrinterFile((folder + "printed.ps").c_str());

    std::printf("cards of 500 nodes written as PostScript files, and printed\n");
    double previousExport = 0, previousPrint = 0;
    for (int count : {10, 20}) {
        double s = morvabench::Seconds([&] { MakeCards(count, 500); }, [] { ExportAll(); }, [] { DropCards(); }, 3);
        Report("export", count, s, &previousExport);
        s = morvabench::Seconds([&] { MakeCards(count, 500); }, [] { PrintCards(0, -1, -1); }, [] { DropCards(); }, 3);
        Report("print", count, s, &previousPrint);
    }

    std::printf("a bitmap of one card\n");
    double previous = 0;
    int previousCount = 0;
    for (int count : {1000, 10000}) {
        int written = 0;
        double s = morvabench::Seconds([&] { cards.push_back(CardOf(count)); },
                                       [&] { written = cards[0]->SaveBitmap((folder + "card.bmp").c_str()); },
                                       [] { DropCards(); }, 3);
        if (!written)
            std::printf("  the bitmap of %d nodes was not written\n", count);
        std::printf("  %5d nodes: %.1f ms", count, s * 1e3);
        if (previous > 0)
            std::printf(", ratio %.2f for %.0fx the nodes", s / previous, double(count) / previousCount);
        std::printf("\n");
        previous = s;
        previousCount = count;
    }
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}
