// Loading hypertext files of 1,000 and 10,000 blocks into a shown hypertext card, with the ratio
// per step: the first load gives every block its item, a reload finds every block's item again,
// and every tenth block is linked from the file's index section. The items are looked up block by
// block through an index of the card's items made once per load, so both grow linearly.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzUtilities.h"

#include <cstdio>
#include <string>

namespace {

std::string WriteBlocks(int count)
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "morva-bench-" + std::to_string(count) + ".hyp";
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "Line " + std::to_string(i) + " with \\hy-2{" + std::to_string(i) + "}{block " + std::to_string(i) +
                "} in it\r\n";
    text += "\\hyindex{\r\n\"Bench\"\r\n";
    for (int i = 1; i + 1 <= count; i += 10)
        text += std::to_string(i) + " " + std::to_string(i + 1) + "\r\n";
    text += "}\r\n";
    FILE* file = fopen(path.c_str(), "wb");
    if (file) {
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    return path;
}

vkHyperTextCard* card = nullptr;

// A card shown in its frame without a file; the file is set for the load measured.
void ShowCard(const std::string& path)
{
    card = (vkHyperTextCard*)CreateNewCard("Hypertext card");
    card->Display(nullptr, FALSE, 0, 0, 400, 300, nullptr);
    card->SetFilename(path.c_str());
}

void DropCard()
{
    DestroyCard(card, TRUE);
    card = nullptr;
    qzTheApp->DeletePendingObjects();
}

}  // namespace

int main()
{
    shapebench::Running running;
    CreateIndexObjectTable();
    RegisterStandardTypes();
    InstallItemAndLinkMakers();
    InstallHypertextCardMakers();

    for (bool reload : {false, true}) {
        std::printf("%s\n", reload ? "loading again: every block has its item" : "loading: every block gets its item");
        double previous = 0;
        for (int count : {1000, 10000}) {
            std::string path = WriteBlocks(count);
            double s = morvabench::Seconds(
                [&] {
                    ShowCard(path);
                    if (reload)
                        card->LoadFile(0);
                },
                [] { card->LoadFile(0); }, [] { DropCard(); }, 3);
            // What a load gives, checked once outside the timing.
            ShowCard(path);
            card->LoadFile(0);
            int items = card->GetItems()->Number() - 1;
            DropCard();
            DeleteFileA(path.c_str());
            std::printf("  %5d blocks (%d items): %.1f ms", count, items, s * 1e3);
            if (previous > 0)
                std::printf(", ratio %.2f", s / previous);
            std::printf("\n");
            previous = s;
        }
    }
    return 0;
}
