// Laying out a text buffer: a 1 MB, 20,000-line buffer measured from scratch against a 100 KB one
// (per byte the ratio should stay near 1), the same wrapped at 200 pixels, a single 200 KB
// paragraph wrapped against a 20 KB one (each break reads only the words around it, so the ratio
// per byte stays near 1 rather than growing with the paragraph), and one keystroke at the start
// of those paragraphs with wrapping on, laid out again (a new line end rewraps only the lines
// that it moves).
#include "bench/bench.h"
#include "bench/bench_media_host.h"

#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "windows/qzApp.h"

#include <string>

namespace {

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// Lines of 49 characters and a newline.
std::string Lines(int count)
{
    std::string line = "The quick brown fox jumps over the lazy dog, 0123";
    std::string text;
    text.reserve((size_t)count * 50);
    for (int i = 0; i < count; i++)
        text += line + "\n";
    return text;
}

// One paragraph of words without a newline.
std::string Paragraph(int bytes)
{
    std::string text;
    const char* words[] = {"alpha ", "beta ", "gamma-ray ", "delta, ", "epsilon "};
    for (int i = 0; (int)text.size() < bytes; i++)
        text += words[i % 5];
    text.resize((size_t)bytes);
    return text;
}

struct Shown {
    morvabench::MemoryHost host;
    qzMediaTextBuffer buffer;
    Shown(const std::string& text, float wrap)
    {
        buffer.SetHost(&host);
        buffer.SetWrapWidth(wrap);
        buffer.InsertText(text.c_str(), 0);
        buffer.CheckLayout();
    }
    ~Shown() { buffer.SetHost(nullptr); }
    // Everything measured and wrapped again.
    double Relayout()
    {
        return morvabench::Seconds([&] {
            buffer.InvalidateSizes();
            buffer.CheckLayout();
            morvabench::Keep(buffer.CountLines());
        }, 5);
    }
    // A word typed at the start and taken out again, each laid out.
    double Keystroke()
    {
        return morvabench::Seconds([&] {
            buffer.InsertText("x ", 0);
            buffer.CheckLayout();
            buffer.Delete(0, 2, FALSE);
            buffer.CheckLayout();
            morvabench::Keep(buffer.CountLines());
        }, 9);
    }
};

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();
    {
        Shown large(Lines(20000), -1), small(Lines(2000), -1);
        morvabench::Ratio("lay out 1 MB in 20,000 lines / 100 KB, per byte", large.Relayout() / 10, small.Relayout());
    }
    {
        Shown large(Lines(20000), 200), small(Lines(2000), 200);
        std::printf("  (%d and %d lines when wrapped at 200 pixels)\n", large.buffer.CountLines(),
                    small.buffer.CountLines());
        morvabench::Ratio("wrap 1 MB in 20,000 lines at 200 px / 100 KB, per byte", large.Relayout() / 10,
                          small.Relayout());
    }
    {
        Shown large(Paragraph(200000), 300), small(Paragraph(20000), 300);
        morvabench::Ratio("wrap one 200 KB paragraph / one of 20 KB, per byte", large.Relayout() / 10,
                          small.Relayout());
        morvabench::Ratio("a keystroke at the start of the 200 KB paragraph / 20 KB", large.Keystroke(),
                          small.Keystroke());
        // The lines' sizes and breaks done again from nothing against laying out unwrapped text
        // of the same size.
        Shown plain(Paragraph(200000), -1);
        morvabench::Ratio("wrap 200 KB / measure it as one unwrapped line", large.Relayout(), plain.Relayout());
    }
    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}
