// Loading and saving generated indexes of 1,000, 10,000 and 50,000 cards (two items each, as many
// links as cards). Each step should cost about five (then ten) times the one before, and saving
// should not cost more than loading. Goals: loading within 2x reading the same file into a plain
// clause database at every size, and 50,000 cards in half a second at most; loading over a loaded
// index of the same size (the cards there are deleted first) within 2.5x that read.
#include "bench/bench.h"
#include "bench/bench_card.h"

#include "app/cards/Card.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using morvabench::BenchCard;

qzObject* MakeCard(const char* type)
{
    BenchCard* card = new BenchCard;
    card->kindCode = 4;
    card->SetTypeName(type);
    return card;
}

void Generate(int cards)
{
    ClearIndex();
    std::vector<vkCard*> made;
    for (int i = 0; i < cards; i++) {
        vkCard* card = CreateNewCard("Text card");
        card->SetTitle(("Card " + std::to_string(i)).c_str());
        vkItem* item = (vkItem*)CreateItemByTypeName("Default item");
        item->card = card;
        item->SetId(qzNewId());
        card->AddItem(item);
        made.push_back(card);
    }
    for (int i = 0; i < cards; i++) {
        vkItem* from = (vkItem*)made[i]->GetItems()->Nth(1)->Data();
        from->LinkToItem(made[(i + 1) % cards]->GetSpecialItem());
    }
    TopCard = made[0];
}

}  // namespace

int main()
{
    RegisterStandardTypes();
    InstallItemAndLinkMakers();
    KindMakers.textCard = MakeCard;
    const std::string path = "bench-index.ind";
    std::printf("index files of N cards with two items each and N links\n");
    double previousLoad = 0, previousSave = 0;
    for (int cards : {1000, 10000, 50000}) {
        Generate(cards);
        double save = morvabench::Seconds([&] {
            std::ofstream out(path.c_str(), std::ios::out | std::ios::trunc);
            morvabench::Keep(WriteIndexFile(out));
        }, 3);
        // The load and the clause read alone (its database made before and cleared after) take
        // turns, each the best of its runs: the machine's speed swings over a run, and both then
        // see the same swings.
        // A load over a loaded index (opening one index after another) deletes the cards there
        // first; the clearing alone is shown beside it.
        auto loaded = [&] {
            ClearIndex();
            morvabench::Keep(ReadIndexFile(path.c_str()));
        };
        double load = 1e30, over = 1e30, clear = 1e30, plain = 1e30;
        for (int run = 0; run < (cards < 50000 ? 7 : 5); run++) {
            load = std::min(load, morvabench::Seconds([&] { ClearIndex(); },
                                                      [&] { morvabench::Keep(ReadIndexFile(path.c_str())); }, [] {}, 1));
            over = std::min(over, morvabench::Seconds(
                                      loaded, [&] { morvabench::Keep(ClearIndex() && ReadIndexFile(path.c_str())); },
                                      [] {}, 1));
            clear = std::min(clear, morvabench::Seconds(loaded, [&] { morvabench::Keep(ClearIndex()); }, [] {}, 1));
            PrologDatabase* database = nullptr;
            plain = std::min(plain, morvabench::Seconds([&] { database = new PrologDatabase(PrologHashInteger, "id", 500); },
                                                        [&] { morvabench::Keep(database->Read(path.c_str())); },
                                                        [&] { delete database; }, 1));
        }
        std::printf("  %5d cards: load %.1f ms, over a loaded index %.1f ms (clearing it alone %.1f ms), save %.1f ms "
                    "(%.2f x the load)",
                    cards, load * 1e3, over * 1e3, clear * 1e3, save * 1e3, save / load);
        if (previousLoad > 0)
            std::printf(", step ratio load %.2f save %.2f", load / previousLoad, save / previousSave);
        std::printf("\n");
        std::string what = "  " + std::to_string(cards) + " cards: load / clause read of the file";
        morvabench::Goal(what.c_str(), load, plain, 2);
        what = "  " + std::to_string(cards) + " cards: load over a loaded index / clause read of the file";
        morvabench::Goal(what.c_str(), over, plain, 2.5);
        if (cards == 50000)
            morvabench::Goal("  50000 cards: load / half a second", load, 0.5, 1);
        previousLoad = load;
        previousSave = save;
    }
    ClearIndex();
    std::remove(path.c_str());
    return 0;
}
