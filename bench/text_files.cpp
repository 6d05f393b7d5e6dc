// The text buffer's files: loading, laying out and saving text files of 20,000 and 200,000 lines
// (1 and 10 MB), and the same content as media stream files, each load against a fresh-buffer read
// of the file (a buffer allocated and filled by one fread for each run) and each save against a
// fresh-buffer write of the bytes saved (a buffer allocated and filled with them for each run,
// written by one fwrite). Further figures split a save's cost: against the same write from a warm
// reused buffer; against the fresh write followed by the commit to the disk a save makes before
// it puts its file in place (what the save costs beyond the disk); and against the save's own file
// work with the bytes already made (written beside, committed, put in the file's place): what
// making the bytes costs. Loading inserts the text in blocks at the caret and reads the stream
// snip by snip. Goals for stream files: load within 10x the fresh read, save within 3x the fresh
// write, and the cost per byte the same at both sizes.
#include "bench/bench.h"
#include "bench/bench_media_host.h"

#include "foundation/qzPathUtils.h"
#include "textwidgets/media/qzMediaLibrary.h"
#include "textwidgets/media/qzMediaStream.h"
#include "textwidgets/media/qzMediaTextBuffer.h"
#include "windows/qzApp.h"

#include <algorithm>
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

// The whole of a save's file work with the bytes already made, done as a save does it: a
// replacement made beside the file, the bytes written by one fwrite, committed to the disk and put
// in the file's place (whose old copy goes). A further figure beside the fresh write: what a save
// costs beyond the file system's share.
double PlainWritePlaced(const char* path, const std::string& bytes, int runs)
{
    return morvabench::Seconds(
        [&] {
            char temporary[MAX_PATH];
            FILE* f = qzOpenReplacement(path, temporary);
            if (f)
                qzCommitReplacement(f, temporary, path, std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
        },
        runs);
}

struct Figures {
    double bytes, load, save;
};

// Loads, lays out and saves the file in its own format, printing each step against the fresh read
// (and the save against a fresh-buffer write of the bytes saved); with goals, each ratio with its goal.
Figures Measure(const char* what, const char* path, const char* savedPath, int format, bool goals)
{
    double plain = morvabench::FreshRead(path);
    double warm = morvabench::WarmRead(path);
    double megabytes = morvabench::FileBytes(path) / 1e6;
    morvabench::MemoryHost host;
    qzMediaTextBuffer buffer;
    buffer.SetHost(&host);
    int loaded = 0;
    double load = morvabench::Seconds([&] { loaded = buffer.LoadFile(path, 0); }, 5);
    // The load's own new pages: the fewest page faults over a few more loads, each into the
    // buffer the last one filled as the timed ones are.
    long long pages = -1;
    for (int run = 0; goals && run < 3; run++) {
        long long before = morvabench::PageFaults();
        buffer.LoadFile(path, 0);
        long long after = morvabench::PageFaults();
        if (before >= 0 && after >= before && (pages < 0 || after - before < pages))
            pages = after - before;
    }
    double layout = morvabench::Seconds([&] { buffer.InvalidateSizes(); },
                                        [&] {
                                            float w, h;
                                            buffer.GetTotalSize(&w, &h);
                                        },
                                        [] {}, 5);
    int saved = buffer.SaveFile(savedPath, format);
    std::string bytes = morvabench::FileText(savedPath);
    // The save and the writes it is held to take turns, each the best of its runs: the machine's
    // speed swings over a run (the disk's most of all), and all then see the same swings.
    double save = 1e30, write = 1e30, warmWrite = 1e30, flushed = 1e30, placed = 1e30;
    for (int run = 0; run < 7; run++) {
        save = std::min(save, morvabench::Seconds([&] { saved = buffer.SaveFile(savedPath, format); }, 1));
        write = std::min(write, morvabench::FreshWrite(savedPath, bytes, 1));
        warmWrite = std::min(warmWrite, morvabench::WarmWrite(savedPath, bytes, 1));
        flushed = std::min(flushed, morvabench::FreshWriteFlushed(savedPath, bytes, 1));
        placed = std::min(placed, PlainWritePlaced(savedPath, bytes, 1));
    }
    std::printf("%s: %.2f MB, %d lines, loaded %d, saved %d\n", what, megabytes, buffer.CountLines(), loaded, saved);
    std::printf("  fresh read %.0f MB/s, load %.1f MB/s, layout %.1f MB/s, save %.1f MB/s\n", megabytes / plain,
                megabytes / load, megabytes / layout, megabytes / save);
    std::string label = std::string(what) + ": ";
    if (goals)
        morvabench::Goal((label + "load / fresh-buffer read").c_str(), load, plain, 10);
    else
        morvabench::Ratio((label + "load / fresh-buffer read").c_str(), load, plain);
    morvabench::Ratio((label + "load / read into a warm reused buffer").c_str(), load, warm);
    if (goals) {
        morvabench::FreshPagesNote("fresh-buffer read", morvabench::FileBytes(path), plain);
        // What the load costs beyond its new pages, held to a read that touches none: the part
        // that does not hang on the machine's price of a page.
        double page = morvabench::FreshPageSeconds(morvabench::FileBytes(path));
        if (pages < 0) {
            std::printf("  of the load (%.3f ms), its own new pages are not counted here\n", load * 1e3);
        } else {
            double rest = std::max(load - pages * page, 0.0);
            std::printf("  of the load (%.3f ms), its own new pages: %lld, at %.2f us each %.3f ms; the rest %.3f ms is "
                        "%.2f x the read into a warm reused buffer, goal <= 10.00  %s\n",
                        load * 1e3, pages, page * 1e6, pages * page * 1e3, rest * 1e3, rest / warm,
                        rest <= 10 * warm ? "met" : "MISSED");
        }
    }
    morvabench::Ratio((label + "layout / fresh-buffer read").c_str(), layout, plain);
    if (goals)
        morvabench::Goal((label + "save / fresh-buffer write of its bytes").c_str(), save, write, 3);
    else
        morvabench::Ratio((label + "save / fresh-buffer write of its bytes").c_str(), save, write);
    morvabench::Ratio((label + "save / write from a warm reused buffer").c_str(), save, warmWrite);
    if (goals)
        morvabench::FreshPagesNote("fresh-buffer write", bytes.size(), write);
    morvabench::Ratio((label + "save / fresh-buffer write then flushed to disk").c_str(), save, flushed);
    morvabench::Ratio((label + "save / write beside, flushed, renamed in place").c_str(), save, placed);
    buffer.SetHost(nullptr);
    return {megabytes, load, save};
}

// A text file of the given lines of 49 characters and a line end, and the same text as a stream file.
void MakeFiles(const char* text, const char* stream, int lines)
{
    std::string line = "The quick brown fox jumps over the lazy dog again\n";
    std::string all;
    for (int i = 0; i < lines; ++i)
        all += line;
    FILE* f = std::fopen(text, "wt");
    std::fwrite(all.data(), 1, all.size(), f);
    std::fclose(f);
    qzMediaTextBuffer buffer;
    buffer.LoadFile(text, 0);
    buffer.SaveFile(stream, qzMEDIA_FORMAT_STREAM);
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
    // Stream files within 10x a fresh-buffer read to load and 3x a fresh-buffer write to save, and linear:
    // ten times the lines take ten times as long.
    Figures small = {}, large = {};
    for (int lines : {20000, 200000}) {
        MakeFiles(text, stream, lines);
        std::string size = " of " + std::to_string(lines) + " lines";
        Measure(("text file" + size).c_str(), text, saved, 0, false);
        Figures f = Measure(("stream file" + size).c_str(), stream, saved, qzMEDIA_FORMAT_STREAM, true);
        (lines == 20000 ? small : large) = f;
    }
    double scale = large.bytes / small.bytes;
    morvabench::Goal("stream file load: per byte, 200,000 lines / 20,000 (linear: 1)", large.load / scale, small.load,
                     1.5);
    morvabench::Goal("stream file save: per byte, 200,000 lines / 20,000 (linear: 1)", large.save / scale, small.save,
                     1.5);
    std::remove(text);
    std::remove(stream);
    std::remove(saved);
    qzMediaMessageHook = nullptr;
    qzCleanUpMediaLibrary();
    qzEntryCleanUp();
    return 0;
}
