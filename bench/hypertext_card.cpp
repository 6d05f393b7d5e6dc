// Loading hypertext files of 1,000 and 10,000 blocks into a shown hypertext card, with the ratio
// per step: the first load gives every block its item, a reload finds every block's item again,
// and every tenth block is linked from the file's index section. The items are looked up block by
// block through an index of the card's items made once per load, so both grow linearly.
#include "bench/bench_block_card.h"
#include "bench/shape_bench.h"

#include "app/cards/HypertextCard.h"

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

}  // namespace

int main()
{
    shapebench::Running running;
    morvabench::SetUpBlockCards(InstallHypertextCardMakers);
    morvabench::ShownBlockCard shown{"Hypertext card"};
    morvabench::MeasureBlockLoads(shown, WriteBlocks);
    return 0;
}
