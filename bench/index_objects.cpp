// The index object table and card deletion.
//
// Lookups among 1,000, 10,000 and 100,000 index-like keys (a card with its items: (card, -1)
// and (card, item)): with keys spread over the buckets the time per lookup should hardly grow
// (ratio near 1 per step; the byte sum of such keys alone would crowd them into a few hundred
// buckets and grow about tenfold). Deleting a card whose items hold 100 to 100,000 links should
// cost about ten times as much per step: each link leaves its items' lists and its card's ordered
// links through the places it keeps in them, never by a search (a step that leaves the
// processor's caches can cost a little more).
#include "bench/bench.h"
#include "bench/bench_card.h"

#include "app/cards/Card.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"

#include <random>
#include <vector>

namespace {

using morvabench::BenchCard;

double PerLookup(int keys)
{
    ClearIndexObjects();
    static qzObject object;
    const int perCard = 10;
    for (int i = 0; i < keys; i++)
        AddIndexObject(1000 + i / perCard, i % perCard == 0 ? -1 : 500000 + i, &object, 20);
    const int lookups = 200000;
    double s = morvabench::Seconds([&] {
        std::mt19937 random(5);
        long long found = 0;
        for (int n = 0; n < lookups; n++) {
            int i = int(random() % unsigned(keys));
            found += FindIndexObject(1000 + i / perCard, i % perCard == 0 ? -1 : 500000 + i) != nullptr;
        }
        morvabench::Keep(found);
    }, 3);
    ClearIndexObjects();
    return s / lookups;
}

BenchCard* first = nullptr;
BenchCard* second = nullptr;

void MakeLinkedCards(int links)
{
    first = new BenchCard;
    second = new BenchCard;
    first->SetId(1);
    second->SetId(2);
    std::vector<vkItem*> ends[2];
    for (int c = 0; c < 2; c++)
        for (int i = 0; i < 10; i++) {
            vkItem* item = new vkItem;
            item->card = c ? second : first;
            item->SetId(10 + c * 10 + i);
            item->card->AddItem(item);
            ends[c].push_back(item);
        }
    for (int i = 0; i < links; i++) {
        vkLink* link = new vkLink;
        link->Connect(ends[0][i % 10], ends[1][(i / 10) % 10], nullptr);
        link->SetId(1000 + i);
    }
}

}  // namespace

int main()
{
    std::printf("index object table lookups\n");
    double previous = 0;
    for (int keys : {1000, 10000, 100000}) {
        double each = PerLookup(keys);
        std::printf("  %6d keys: %.1f ns per lookup", keys, each * 1e9);
        if (previous > 0)
            std::printf(", ratio %.2f", each / previous);
        std::printf("\n");
        previous = each;
    }
    std::printf("deleting a card with linked items\n");
    previous = 0;
    for (int links : {100, 1000, 10000, 100000}) {
        double s = morvabench::Seconds([&] { MakeLinkedCards(links); }, [&] { delete first; },
                                       [&] {
                                           delete second;
                                           ClearIndexObjects();
                                       },
                                       3);
        std::printf("  %5d links: %.3f ms", links, s * 1e3);
        if (previous > 0)
            std::printf(", ratio %.2f", s / previous);
        std::printf("\n");
        previous = s;
    }
    return 0;
}
