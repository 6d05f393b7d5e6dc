// Keystrokes in the text buffer: characters typed at the start, middle and end of a 1 MB buffer of
// 20,000 lines against the same in a 10 KB buffer of 200 lines. Lines are found through the
// balanced line tree and only the changed line is measured again, so the large buffer should cost
// about as much per keystroke as the small one (ratio near 1, not 100). Then typing into one
// paragraph of 200 KB with wrapping on, against one of 20 KB: only the changed paragraph is
// wrapped again.
#include "bench/bench.h"
#include "bench/bench_media_host.h"

#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "windows/qzApp.h"

#include <string>

namespace {

struct BenchApp : qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// lines lines of 49 characters and a newline, laid out once.
struct Document {
    morvabench::MemoryHost host;
    qzMediaTextBuffer buffer;
    Document(int lines, float wrap, bool oneParagraph)
    {
        std::string line = "The quick brown fox jumps over the lazy dog again";
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += line + (oneParagraph ? " " : "\n");
        buffer.SetWrapWidth(wrap);
        buffer.InsertText(text.c_str(), 0);
        buffer.SetHost(&host);
        float w, h;
        buffer.GetTotalSize(&w, &h);
        buffer.ClearUndoRings();
    }
    ~Document() { buffer.SetHost(nullptr); }
};

const int keystrokes = 200;

// Typing at a position, each keystroke with its layout and refresh; the typed text is taken out
// again untimed.
double Typing(Document& d, int position)
{
    return morvabench::Seconds([&] { d.buffer.SetSelection(position); },
                               [&] {
                                   for (int i = 0; i < keystrokes; ++i)
                                       d.buffer.TypeChar('x');
                               },
                               [&] {
                                   d.buffer.Delete(position, position + keystrokes, FALSE);
                                   d.buffer.ClearUndoRings();
                               },
                               5);
}

} // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();
    {
        Document small(200, -1, false), large(20000, -1, false);
        std::printf("buffers of %d and %d characters\n", small.buffer.GetLength(), large.buffer.GetLength());
        const char* where[] = {"start", "middle", "end"};
        for (int k = 0; k < 3; ++k) {
            double a = Typing(small, k * small.buffer.GetLength() / 2);
            double b = Typing(large, k * large.buffer.GetLength() / 2);
            char what[100];
            std::snprintf(what, sizeof what, "keystroke at the %s: 1 MB, 20,000 lines / 10 KB", where[k]);
            std::printf("%s: %.2f us per keystroke in 1 MB\n", where[k], b * 1e6 / keystrokes);
            morvabench::Ratio(what, b, a);
        }
    }
    {
        Document small(400, 380, true), large(4000, 380, true);
        double a = Typing(small, small.buffer.GetLength() / 2);
        double b = Typing(large, large.buffer.GetLength() / 2);
        std::printf("wrapped paragraph: %.2f us per keystroke in 200 KB\n", b * 1e6 / keystrokes);
        morvabench::Ratio("keystroke in a wrapped paragraph: 200 KB / 20 KB", b, a);
    }
    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}
