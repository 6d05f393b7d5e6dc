// The text buffer's files: loading, laying out and saving a 1 MB text file of 20,000 lines, and
// the same content as a media stream file, each against reading the file's bytes with one fread.
// Loading inserts the text in blocks at the caret and reads the stream snip by snip; both should
// stay within a small multiple of the plain read (ratios near 10, not 1000).
#include "bench/bench.h"
#include "bench/bench_media_host.h"

#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "windows/qzApp.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct BenchApp : qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// Says nothing: a box would stop the run.
int Quiet(const char* text, const char*, long)
{
    std::printf("message: %s\n", text);
    return 0;
}

long FileSize(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fclose(f);
    return n;
}

// The whole file in one read.
double PlainRead(const char* path)
{
    std::vector<char> bytes((size_t)FileSize(path));
    return morvabench::Seconds([&] {
        FILE* f = std::fopen(path, "rb");
        morvabench::Keep((long long)std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    });
}

// Loads, lays out and saves the file in its own format, printing each step against the plain read.
void Measure(const char* what, const char* path, const char* savedPath)
{
    double plain = PlainRead(path);
    double megabytes = FileSize(path) / 1e6;
    morvabench::MemoryHost host;
    qzMediaTextBuffer buffer;
    buffer.SetHost(&host);
    int loaded = 0;
    double load = morvabench::Seconds([&] { loaded = buffer.LoadFile(path, 0); }, 5);
    double layout = morvabench::Seconds([&] { buffer.InvalidateSizes(); },
                                        [&] {
                                            float w, h;
                                            buffer.GetTotalSize(&w, &h);
                                        },
                                        [] {}, 5);
    int saved = 0;
    double save = morvabench::Seconds([&] { saved = buffer.SaveFile(savedPath, 0); }, 5);
    std::printf("%s: %.2f MB, %d lines, loaded %d, saved %d\n", what, megabytes, buffer.CountLines(), loaded, saved);
    std::printf("  plain read %.0f MB/s, load %.1f MB/s, layout %.1f MB/s, save %.1f MB/s\n", megabytes / plain,
                megabytes / load, megabytes / layout, megabytes / save);
    std::string label = std::string(what) + ": ";
    morvabench::Ratio((label + "load / plain read").c_str(), load, plain);
    morvabench::Ratio((label + "layout / plain read").c_str(), layout, plain);
    morvabench::Ratio((label + "save / plain read").c_str(), save, plain);
    buffer.SetHost(nullptr);
}

}  // namespace

int main()
{
    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    qzInitializeMediaLibrary();
    qzMediaMessageHook = Quiet;
    const char* text = "bench-text-file.txt";
    const char* stream = "bench-text-file.med";
    const char* saved = "bench-text-file-saved";
    {
        // 20,000 lines of 49 characters and a line end.
        std::string line = "The quick brown fox jumps over the lazy dog again\n";
        std::string all;
        for (int i = 0; i < 20000; ++i)
            all += line;
        FILE* f = std::fopen(text, "wt");
        std::fwrite(all.data(), 1, all.size(), f);
        std::fclose(f);
        qzMediaTextBuffer buffer;
        buffer.LoadFile(text, 0);
        buffer.SaveFile(stream, qzMEDIA_FORMAT_STREAM);
    }
    Measure("text file", text, saved);
    Measure("stream file", stream, saved);
    std::remove(text);
    std::remove(stream);
    std::remove(saved);
    qzMediaMessageHook = nullptr;
    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}
