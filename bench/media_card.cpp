// Loading media files of 1,000 and 10,000 blocks into a shown media card, with the ratio per
// step: the first load gives every block its item, a reload finds every block's item again. The
// items are looked up block by block through an index of the card's items made once per load, and
// the blocks the window holds are gathered once, so both grow linearly.
#include "bench/bench_block_card.h"
#include "bench/shape_bench.h"

#include "app/cards/MediaCard.h"

#include <string>

namespace {

morvabench::ShownBlockCard shown{"Media card"};

// A media file of that many lines, each holding one "Red" block, written by a card's window.
std::string WriteBlocks(int count)
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "morva-bench-" + std::to_string(count) + ".med";
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "Line " + std::to_string(i) + " with a block in it\n";
    shown.Show("");
    qzEnhTextWindow* window = ((vkMediaCard*)shown.card)->Window();
    window->InsertText(text.c_str(), 0);
    int line = 0;
    for (int i = 1; i <= count; i++) {
        int start = line + (int)("Line " + std::to_string(i) + " with ").size();
        window->ApplyBlockType("Red", start, start + 7, TRUE);
        line += (int)("Line " + std::to_string(i) + " with a block in it\n").size();
    }
    window->SaveFile(path.c_str());
    window->SetModified(FALSE);
    shown.Drop();
    return path;
}

}  // namespace

int main()
{
    shapebench::Running running;
    morvabench::SetUpBlockCards(InstallMediaCardMakers);
    morvabench::MeasureBlockLoads(shown, WriteBlocks);
    return 0;
}
