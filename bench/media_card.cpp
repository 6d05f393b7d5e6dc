// Loading media files of 1,000 and 10,000 blocks into a shown media card, with the ratio per
// step: the first load gives every block its item, a reload finds every block's item again. The
// items are looked up block by block through an index of the card's items made once per load, and
// the blocks the window holds are gathered once, so both grow linearly.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MediaCard.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "foundation/qzUtilities.h"

#include <cstdio>
#include <string>

namespace {

vkMediaCard* card = nullptr;

// A card shown in its frame without a file; the file is set for the load measured.
void ShowCard(const std::string& path)
{
    card = (vkMediaCard*)CreateNewCard("Media card");
    card->Display(nullptr, FALSE, 0, 0, 400, 300, nullptr);
    card->SetFilename(path.c_str());
}

void DropCard()
{
    DestroyCard(card, TRUE);
    card = nullptr;
    qzTheApp->DeletePendingObjects();
}

// A media file of that many lines, each holding one "Red" block, written by a card's window.
std::string WriteBlocks(int count)
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "morva-bench-" + std::to_string(count) + ".med";
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "Line " + std::to_string(i) + " with a block in it\n";
    ShowCard("");
    qzEnhTextWindow* window = card->Window();
    window->InsertText(text.c_str(), 0);
    int line = 0;
    for (int i = 1; i <= count; i++) {
        int start = line + (int)("Line " + std::to_string(i) + " with ").size();
        window->ApplyBlockType("Red", start, start + 7, TRUE);
        line += (int)("Line " + std::to_string(i) + " with a block in it\n").size();
    }
    window->SaveFile(path.c_str());
    window->SetModified(FALSE);
    DropCard();
    return path;
}

}  // namespace

int main()
{
    shapebench::Running running;
    CreateIndexObjectTable();
    RegisterStandardTypes();
    InstallItemAndLinkMakers();
    InstallMediaCardMakers();

    std::string paths[2] = {WriteBlocks(1000), WriteBlocks(10000)};
    for (bool reload : {false, true}) {
        std::printf("%s\n", reload ? "loading again: every block has its item" : "loading: every block gets its item");
        double previous = 0;
        for (int step = 0; step < 2; step++) {
            const std::string& path = paths[step];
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
            std::printf("  %5d blocks (%d items): %.1f ms", step ? 10000 : 1000, items, s * 1e3);
            if (previous > 0)
                std::printf(", ratio %.2f", s / previous);
            std::printf("\n");
            previous = s;
        }
    }
    for (const std::string& path : paths)
        DeleteFileA(path.c_str());
    return 0;
}
