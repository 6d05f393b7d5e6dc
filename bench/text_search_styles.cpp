// Searching and styling the text buffer. A search for a string that is absent from 1 MB of text
// (20,000 lines) reads every character through the snips; it is compared with a plain scan of the
// same bytes in one string, so the ratio is the price of reading through the buffer. Then bold
// applied over text in many runs: 100,000 characters against 10,000 in runs of 10 characters in
// two styles, and 20,000 against 2,000 in runs that each have a style of their own (the style
// list grows with the text). A change looks each style up once, through the list's index, so the
// cost per character should not grow with the size (ratio near 1, not 10); in the second case
// every run also needs a font of its own, and the graphics' font list is searched for each.
#include "bench/bench.h"
#include "bench/bench_media_host.h"

#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStyle.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "windows/qzApp.h"

#include <memory>
#include <string>

namespace {

struct BenchApp : qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

std::string Lines(int lines)
{
    std::string line = "The quick brown fox jumps over the lazy dog again";
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += line + "\n";
    return text;
}

// characters of text in runs of 10, every other run italic, or each run a size of its own.
std::unique_ptr<qzMediaTextBuffer> RunsBuffer(int characters, bool ownStyles)
{
    std::unique_ptr<qzMediaTextBuffer> b(new qzMediaTextBuffer);
    std::string text((size_t)characters, 'x');
    // Lines of 50, so that positions are found through the line tree.
    for (int i = 49; i < characters; i += 50)
        text[(size_t)i] = '\n';
    b->InsertText(text.c_str(), 0);
    qzStyleAdjustment italic(qzStyleAdjustment::DeltaMakeItalic);
    for (int i = 0, run = 0; i < characters; i += 10, ++run) {
        if (ownStyles) {
            qzStyleAdjustment size(qzStyleAdjustment::DeltaSetSize, 6 + run);
            b->ApplyStyle(&size, i, i + 10);
        } else if (run % 2) {
            b->ApplyStyle(&italic, i, i + 10);
        }
    }
    b->ClearUndoRings();
    return b;
}

double Bold(int characters, bool ownStyles)
{
    std::unique_ptr<qzMediaTextBuffer> b;
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaMakeBold);
    return morvabench::Seconds([&] { b = RunsBuffer(characters, ownStyles); },
                               [&] { b->ApplyStyle(&bold, 0, characters); }, [&] { b.reset(); }, 3);
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();
    {
        morvabench::MemoryHost host;
        qzMediaTextBuffer buffer;
        std::string text = Lines(20000);
        buffer.InsertText(text.c_str(), 0);
        buffer.SetHost(&host);
        // Near misses all the way: many partial matches for the failure table.
        const char* absent = "the lazy dog again\nThe quick brown fax";
        int found = 0;
        double search = morvabench::Seconds([&] { found = buffer.Search(absent, 1, 0, -1, TRUE, TRUE); }, 5);
        size_t scanned = 0;
        double scan = morvabench::Seconds([&] { scanned = text.find(absent); }, 5);
        morvabench::Keep((long long)scanned);
        std::printf("search of %d characters: %s, %.1f MB/s\n", buffer.GetLength(), found < 0 ? "absent" : "FOUND",
                    text.size() / search / 1e6);
        morvabench::Ratio("absent string in 1 MB: buffer search / plain scan", search, scan);
        double folded = morvabench::Seconds([&] { found = buffer.Search(absent, -1, -1, 0, TRUE, FALSE); }, 5);
        morvabench::Ratio("the same backward ignoring case / plain scan", folded, scan);
        buffer.SetHost(nullptr);
    }
    for (bool ownStyles : {false, true}) {
        int small = ownStyles ? 2000 : 10000, large = ownStyles ? 20000 : 100000;
        double a = Bold(small, ownStyles), b = Bold(large, ownStyles);
        char what[120];
        std::snprintf(what, sizeof what, "bold, %s: %d chars / %d chars x %d", ownStyles ? "a style per run" : "two styles",
                      large, small, large / small);
        std::printf("bold over %d characters in runs of 10 (%s): %.1f ms\n", large,
                    ownStyles ? "a style each" : "two styles", b * 1e3);
        morvabench::Ratio(what, b, a * large / small);
    }
    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}
