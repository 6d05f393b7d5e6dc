// The hypertext window on generated files of 5,000 and 10,000 lines with nested blocks and a
// section every 100 lines: loading the file, the first drawing, a search for a word that is not
// there, and adding a block as a drag does (add, select, compute styles, restore the view). Each
// is timed on both files; the ratio of the two sizes shows how the work grows (linear: 2).
#include "bench/bench.h"

#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzStockObjects.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "textwidgets/hypertext/qzHyperTextWindow.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

#include <cstdio>
#include <string>

namespace {

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// Draws on a memory bitmap.
class PaperWindow : public qzHyperTextWindow
{
public:
    PaperWindow(qzWindow* parent, qzMemoryDC* paper) : qzHyperTextWindow(parent, 0, 0, 600, 400), dc(paper) {}
    qzCanvasDC* GetDC() override { return dc; }
    qzMemoryDC* dc;
};

std::string MakeFile(int lines)
{
    std::string text;
    int id = 1;
    char line[256];
    for (int i = 0; i < lines; i++) {
        if (i % 100 == 0) {
            snprintf(line, sizeof line, "\\hy-1{%d}{Section %d}\r\n", id++, i / 100);
            text += line;
            continue;
        }
        int outer = id++, inner = id++;
        snprintf(line, sizeof line,
                 "Line %d of the text with \\hy-2{%d}{a block \\hy-3{%d}{nested {group} here} more} and "
                 "some words after it.\r\n",
                 i, outer, inner);
        text += line;
    }
    return text;
}

struct Figures {
    double load, draw, search, add;
};

Figures Measure(PaperWindow* window, const std::string& path)
{
    Figures f;
    f.load = morvabench::Seconds([&] { window->LoadFile(path.c_str()); }, 5);
    f.draw = morvabench::Seconds([&] {
        window->DisplayBlock(-1, FALSE);
        window->Redraw();
    });
    f.search = morvabench::Seconds([&] {
        int line = 0, ch = 0;
        morvabench::Keep(window->StringSearch("absentword", &line, &ch, TRUE));
    }, 5);
    // The last line but one: the block goes through the whole text's styles.
    const int last = window->GetLineCount() - 2;
    f.add = morvabench::Seconds([&] {
        int id = window->NewBlockId();
        window->AddBlock(5, last, 12, last, qzRESERVED_BLOCK_TYPE, id);
        window->SelectBlock(id, TRUE);
        window->SaveViewPosition();
        window->ComputeChunkStyles();
        window->RestoreViewPosition();
    });
    return f;
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    {
        qzBitmap bitmap(600, 400, -1);
        qzMemoryDC paper;
        paper.SelectObject(&bitmap);
        paper.SetBackground(StockWhiteBrush);
        qzFrame* frame = new qzFrame(nullptr, "bench", 0, 0, 620, 440);
        PaperWindow* window = new PaperWindow(frame, &paper);
        qzHyperTextMapping mapping;
        mapping.AddMapping(1, 16, -1, -1, qzBOLD, "BLUE", "Section", 1, -1);
        mapping.AddMapping(2, -1, -1, qzITALIC, -1, "RED", "Link", -1, -1);
        mapping.AddMapping(3, -1, qzMODERN, -1, -1, nullptr, "Code", -1, -1);
        window->SetMapping(&mapping);

        char folder[MAX_PATH];
        GetTempPathA(sizeof folder, folder);
        const std::string small = std::string(folder) + "morva_bench_5000.hyp";
        const std::string large = std::string(folder) + "morva_bench_10000.hyp";
        for (const auto& [path, lines] : {std::pair<std::string, int>{small, 5000}, {large, 10000}}) {
            std::string text = MakeFile(lines);
            FILE* file = fopen(path.c_str(), "wb");
            fwrite(text.data(), 1, text.size(), file);
            fclose(file);
        }
        Figures a = Measure(window, small);
        Figures b = Measure(window, large);
        const char* names[] = {"load", "first drawing", "search for an absent word", "add a block"};
        double as[] = {a.load, a.draw, a.search, a.add};
        double bs[] = {b.load, b.draw, b.search, b.add};
        for (int i = 0; i < 4; i++) {
            std::printf("%-28s 5,000 lines %8.3f ms   10,000 lines %8.3f ms\n", names[i], as[i] * 1e3, bs[i] * 1e3);
            std::string what = std::string(names[i]) + ", 10,000 / 5,000 lines (linear: 2)";
            morvabench::Ratio(what.c_str(), bs[i], as[i]);
        }
        DeleteFileA(small.c_str());
        DeleteFileA(large.c_str());
        paper.SelectObject(nullptr);
        delete frame;
    }
    qzEntryCleanUp();
    return 0;
}
