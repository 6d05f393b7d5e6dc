// The card tree's rebuild, card creation, and clearing an index whose cards are shown.
//
// Redrawing the tree of 1,000 and 5,000 cards, as a star (every card linked from the top card) and
// as a chain, with the ratio per step: the tree's own lookups (placed cards, parents, children,
// lines) are indexed.
// Creating 1,000 cards in a loop is the baseline of plain index work. Clearing an index of 1,000
// and 5,000 shown cards clears the tree before each deletion, as the lifecycle does; after the
// first the tree is empty and clearing it costs nothing.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include "app/cards/Card.h"
#include "app/cards/CardTree.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "foundation/qzUtilities.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class BenchCard : public vkCard
{
public:
    explicit BenchCard(const char* text) { SetTitle(text); }
    qzWindow* CreateCanvas(vkCardFrame*) override { return nullptr; }
    int LoadFile(int) override { return 1; }
    int CloseFile() override { return 1; }
    qzMenuBar* CreateMenuBar() override { return nullptr; }
};

std::vector<BenchCard*> cards;

void MakeCards(int count)
{
    for (int i = 0; i < count; i++) {
        BenchCard* card = new BenchCard(("Card " + std::to_string(i)).c_str());
        card->SetId(qzNewId());
        CardList.Append(card);
        vkItem* special = new vkItem;
        special->card = card;
        special->SetId(qzNewId());
        card->AddItem(special);
        card->specialItem = special;
        cards.push_back(card);
    }
}

void MakeIndex(int count, bool star)
{
    MakeCards(count);
    for (int i = 1; i < count; i++) {
        vkLink* link = new vkLink;
        link->Connect(cards[star ? 0 : i - 1]->specialItem, cards[i]->specialItem, nullptr);
        link->SetId(qzNewId());
    }
    TopCard = cards[0];
}

void DeleteIndex()
{
    ClearCardTree();
    TopCard = nullptr;
    for (BenchCard* card : cards)
        delete card;
    cards.clear();
}

}  // namespace

int main()
{
    shapebench::Running running;
    CardTreeCanvas = new vkCardTreeCanvas(running.frame, 0, 0, 400, 300, 0);

    for (bool star : {true, false}) {
        std::printf("redrawing the tree of a %s\n", star ? "star" : "chain");
        double previous = 0;
        for (int count : {1000, 5000}) {
            MakeIndex(count, star);
            double s = morvabench::Seconds([] { RedrawCardTree(); }, 3);
            DeleteIndex();
            std::printf("  %5d cards: %.1f ms", count, s * 1e3);
            if (previous > 0)
                std::printf(", ratio %.2f", s / previous);
            std::printf("\n");
            previous = s;
        }
    }

    double create = morvabench::Seconds([] {}, [] { MakeCards(1000); }, [] { DeleteIndex(); }, 3);
    std::printf("creating 1,000 cards: %.1f ms\n", create * 1e3);

    std::printf("clearing an index of shown cards\n");
    double previous = 0;
    for (int count : {1000, 5000}) {
        double s = morvabench::Seconds(
            [&] {
                MakeIndex(count, true);
                RedrawCardTree();
            },
            [] {
                for (BenchCard* card : cards) {
                    ClearCardTree();
                    delete card;
                }
                cards.clear();
                TopCard = nullptr;
            },
            [] {}, 3);
        std::printf("  %5d cards: %.1f ms", count, s * 1e3);
        if (previous > 0)
            std::printf(", ratio %.2f", s / previous);
        std::printf("\n");
        previous = s;
    }
    delete CardTreeCanvas;
    return 0;
}
