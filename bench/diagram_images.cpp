// Node images on a shown diagram card: creating 1,000 and 10,000 of them (time per image and the
// ratio of the two per-image costs), and deleting all of 1,000, 5,000 and 10,000 at once (the
// ratio per step). Each image is a "Process" node on a plain box symbol with two text regions,
// registered in the index object table with its item, as a user's diagram has them; the script
// engine runs with the diagram type's (empty) handler table, so every image raises its events.
// Per-image costs that stay flat show that neither the making nor the deleting scans what is
// already on the card.
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"

#include <cstdio>

namespace {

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
    if (!diagrambench::StartFlow())
        return 1;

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
