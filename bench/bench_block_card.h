// What the hypertext and media card benchmarks share: files of 1,000 and 10,000 blocks loaded into
// a shown card of the kind, with the ratio per step; the first load gives every block its item, a
// reload finds every block's item again.
#ifndef MORVA_BENCH_BENCH_BLOCK_CARD_H
#define MORVA_BENCH_BENCH_BLOCK_CARD_H

#include "bench/bench.h"

#include "app/cards/Card.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzUtilities.h"
#include "windows/qzApp.h"

#include <cstdio>
#include <string>

namespace morvabench {

// A card of the kind (the type registry's name) shown in its frame without a file, and dropped.
struct ShownBlockCard {
    const char* typeName;
    vkCard* card = nullptr;

    // The file is set for the load measured.
    void Show(const std::string& path)
    {
        card = CreateNewCard(typeName);
        card->Display(nullptr, FALSE, 0, 0, 400, 300, nullptr);
        card->SetFilename(path.c_str());
    }
    void Drop()
    {
        DestroyCard(card, TRUE);
        card = nullptr;
        qzTheApp->DeletePendingObjects();
    }
};

// The index and the registry's kinds, with the kind's makers installed.
inline void SetUpBlockCards(void (*installMakers)())
{
    CreateIndexObjectTable();
    RegisterStandardTypes();
    InstallItemAndLinkMakers();
    installMakers();
}

// The loads and reloads of the file that writeFile(count) gives for 1,000 and 10,000 blocks, each
// file written just before its loads and deleted after them.
template <class WriteFile> void MeasureBlockLoads(ShownBlockCard& shown, WriteFile writeFile)
{
    for (bool reload : {false, true}) {
        std::printf("%s\n", reload ? "loading again: every block has its item" : "loading: every block gets its item");
        double previous = 0;
        for (int count : {1000, 10000}) {
            std::string path = writeFile(count);
            double s = Seconds(
                [&] {
                    shown.Show(path);
                    if (reload)
                        shown.card->LoadFile(0);
                },
                [&] { shown.card->LoadFile(0); }, [&] { shown.Drop(); }, 3);
            // What a load gives, checked once outside the timing.
            shown.Show(path);
            shown.card->LoadFile(0);
            int items = shown.card->GetItems()->Number() - 1;
            shown.Drop();
            DeleteFileA(path.c_str());
            std::printf("  %5d blocks (%d items): %.1f ms", count, items, s * 1e3);
            if (previous > 0)
                std::printf(", ratio %.2f", s / previous);
            std::printf("\n");
            previous = s;
        }
    }
}

}  // namespace morvabench

#endif
