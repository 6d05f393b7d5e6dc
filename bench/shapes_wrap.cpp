// Formatting shape text: 10 KB of text in one region against 1,000 regions of 100 characters
// each (the same amount of text): the time per character of each, and their ratio. Wrapping
// measures each line as it grows, so one large region should cost per character about what many
// small ones do when the lines are as long.
#include "bench/bench.h"
#include "bench/shape_bench.h"

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"

namespace {

// Words of 1 to 9 letters separated by blanks, with a line break now and then.
std::string Text(size_t length, unsigned seed)
{
    std::string text;
    while (text.size() < length) {
        seed = seed * 1103515245u + 12345u;
        const int letters = 1 + int((seed >> 10) % 9u);
        for (int i = 0; i < letters; ++i)
            text += char('a' + (seed >> (i + 3)) % 26u);
        text += (seed >> 20) % 40u == 0 ? "%n" : " ";
    }
    text.resize(length);
    return text;
}

}  // namespace

int main()
{
    shapebench::Running run;
    qzBitmap bitmap(400, 300, -1);
    qzMemoryDC dc;
    dc.SelectObject(&bitmap);

    const std::string big = Text(10000, 7);
    shapebench::Box one(120, 100000);  // as wide as the small ones: lines of the same length
    one.SetDC(&dc);
    const double bigSeconds = morvabench::Seconds([&] { one.FormatText(big.c_str()); }, 5);

    std::vector<std::string> smallTexts;
    std::vector<shapebench::Box*> boxes;
    for (int i = 0; i < 1000; ++i) {
        smallTexts.push_back(Text(100, 100 + unsigned(i)));
        boxes.push_back(new shapebench::Box(120, 200));
        boxes.back()->SetDC(&dc);
    }
    const double smallSeconds = morvabench::Seconds([&] {
        for (int i = 0; i < 1000; ++i)
            boxes[size_t(i)]->FormatText(smallTexts[size_t(i)].c_str());
    }, 5);
    for (shapebench::Box* b : boxes)
        delete b;
    dc.SelectObject(nullptr);

    std::printf("FormatText, one region of 10 KB: %.3f us per character\n", bigSeconds / 10000 * 1e6);
    std::printf("FormatText, 1,000 regions of 100 characters: %.3f us per character\n",
                smallSeconds / 100000 * 1e6);
    morvabench::Ratio("per character, one 10 KB region / 1,000 regions of 100", bigSeconds / 10000,
                      smallSeconds / 100000);
    return 0;
}
