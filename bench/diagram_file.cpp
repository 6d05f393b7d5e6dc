// Saving and loading diagram files of 1,000, 5,000, 10,000 and 20,000 "Process" nodes with as many
// "Link" arcs (a random graph without loops or repeated pairs, nodes in a square grid): the time
// per element (node or arc) of SaveDiagram and of LoadDiagram into a new card of the index, the
// ratio of the per-element costs from one size to the next, and the load and the save against
// reading the same file into a clause database alone, and that clause read against a fresh-buffer
// read of the file (goal: within 2x). Per-element costs that stay flat show that
// neither the writer nor the reader's passes search what they have already made. The goal: load
// and save each within 2x the clause read. Beside them, with no goal, the first load in a process
// (a process started for it, which has read no file before): what a user who opens one diagram
// sees, its pools and the reader's memory all new pages, and how many pages it took.
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/definitions/ImageRecord.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "shapes/LineObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pairs of a random graph: n distinct pairs (a < b), from a fixed seed.
std::vector<std::pair<int, int>> RandomEdges(int n)
{
    unsigned long state = 1;
    auto next = [&state](int range) {
        state = state * 1103515245UL + 12345UL;
        return (int)((state >> 8) % (unsigned long)range);
    };
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> edges;
    while ((int)edges.size() < n) {
        int a = next(n), b = next(n);
        if (a == b)
            continue;
        std::pair<int, int> edge(std::min(a, b), std::max(a, b));
        if (seen.insert(edge).second)
            edges.push_back(edge);
    }
    return edges;
}

// A shown card holding the generated diagram; null when an image could not be made.
vkDiagramCard* MakeDiagram(int n)
{
    auto* card = (vkDiagramCard*)CreateNewCard("Flow");
    card->Display(nullptr, FALSE, 10, 10, 400, 300, nullptr);
    card->SetSaveMode(2);
    int columns = (int)std::ceil(std::sqrt((double)n));
    std::vector<CanvasObject*> nodes;
    for (int i = 0; i < n; i++) {
        CanvasObject* node = card->CreateNodeImage("Process");
        if (!node)
            return nullptr;
        node->Move(60.0f + 120 * (i % columns), 40.0f + 80 * (i / columns), FALSE);
        auto* record = (vkImageRecord*)node->GetClientData();
        record->object->ReplaceValue("name", ("n" + std::to_string(i)).c_str());
        nodes.push_back(node);
    }
    for (auto& edge : RandomEdges(n)) {
        if (!diagrambench::LinkImages(card, nodes[edge.first], nodes[edge.second]))
            return nullptr;
    }
    return card;
}

void Drop(vkDiagramCard*& card)
{
    if (card)
        DestroyCard(card, TRUE, 0);
    card = nullptr;
    qzTheApp->DeletePendingObjects();
}

const char* const FirstLoadSwitch = "-first-load";

// In a process started for it: one load of the file, its time, new pages and elements written to
// the result file.
int FirstLoad(const char* path, const char* result)
{
    vkDiagramCard* reader = (vkDiagramCard*)CreateNewCard("Flow");
    reader->SetSaveMode(2);
    reader->SetFilename(path);
    int loaded = 0;
    long long before = morvabench::PageFaults();
    double seconds = morvabench::Seconds([&] { loaded = reader->LoadDiagram(); }, 1);
    long long after = morvabench::PageFaults();
    int objects = reader->GetNodeObjects().Number() + reader->GetArcObjects().Number();
    Drop(reader);
    FILE* out = fopen(result, "w");
    if (!out)
        return 1;
    std::fprintf(out, "%.9f %lld %d\n", loaded ? seconds : -1.0,
                 before >= 0 && after >= before ? after - before : -1LL, objects);
    fclose(out);
    return 0;
}

// The first load of the file in a new process of this program: false when it could not be run.
bool FirstLoadElsewhere(const std::string& path, double& seconds, long long& faults, int& objects)
{
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string result = path + ".first";
    std::string line = std::string("\"") + program + "\" " + FirstLoadSwitch + " \"" + path + "\" \"" + result + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    DeleteFileA(result.c_str());
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    FILE* in = fopen(result.c_str(), "r");
    if (!in)
        return false;
    bool read = std::fscanf(in, "%lf %lld %d", &seconds, &faults, &objects) == 3 && seconds >= 0;
    fclose(in);
    DeleteFileA(result.c_str());
    return read;
}

}  // namespace

int main(int argc, char** argv)
{
    shapebench::Running running;
    if (!diagrambench::StartFlow())
        return 1;
    if (argc == 4 && std::string(argv[1]) == FirstLoadSwitch)
        return FirstLoad(argv[2], argv[3]);
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    std::string path = std::string(directory) + "morva-bench-diagram.dia";

    std::printf("diagram files of n nodes and n arcs: time per element (2n elements); goal: load and save each\n"
                "within 2x the clause read of the same file\n");
    double previousSave = 0, previousLoad = 0, firstClose = 0;
    for (int n : {1000, 5000, 10000, 20000}) {
        vkDiagramCard* card = MakeDiagram(n);
        if (!card) {
            std::printf("  the diagram of %d nodes could not be made\n", n);
            return 1;
        }
        // The save, the best of several runs: a few runs at the larger sizes let one slow run
        // decide its ratio to the clause read.
        int saved = 0;
        double save = morvabench::Seconds([] {}, [&] { saved = card->SaveDiagram(path.c_str()); }, [] {},
                                          n <= 5000 ? 9 : 7);
        Drop(card);
        double first = 0;
        long long firstFaults = -1;
        int firstObjects = 0;
        bool firstRun = FirstLoadElsewhere(path, first, firstFaults, firstObjects);
        int loaded = 0, objects = 0;
        vkDiagramCard* reader = nullptr;
        double close = 0;
        // The load and the clause read alone (its database made before and cleared after) take
        // turns, each the best of its runs: the machine's speed swings over a run, and both then
        // see the same swings.
        Bool parsed = FALSE;
        double load = 1e30, parse = 1e30;
        for (int run = 0; run < (n <= 5000 ? 9 : 5); run++) {
            load = std::min(load, morvabench::Seconds(
                                      [&] {
                                          reader = (vkDiagramCard*)CreateNewCard("Flow");
                                          reader->SetSaveMode(2);
                                          reader->SetFilename(path.c_str());
                                      },
                                      [&] { loaded = reader->LoadDiagram(); },
                                      [&] {
                                          objects = reader->GetNodeObjects().Number() +
                                                    reader->GetArcObjects().Number();
                                          // Deleting the loaded card: it deletes the images in the
                                          // canvas's order, and with them objects in another order
                                          // than their lists'. Each load gets the memory the last
                                          // one freed, as the clause read it is held to does.
                                          double once = morvabench::Seconds([&] { Drop(reader); }, 1);
                                          close = close == 0 || once < close ? once : close;
                                      },
                                      1));
            PrologDatabase* database = nullptr;
            parse = std::min(parse, morvabench::Seconds(
                                        [&] { database = new PrologDatabase(PrologHashInteger, "id", 500); },
                                        [&] { parsed = database->Read(path.c_str()); }, [&] { delete database; }, 1));
        }
        double fresh = morvabench::FreshRead(path.c_str());
        if (!saved || !loaded || !parsed || objects != 2 * n)
            std::printf("  n = %d: saved %d, loaded %d, parsed %d, %d objects read\n", n, saved, loaded, (int)parsed,
                        objects);
        double elements = 2.0 * n;
        std::printf("  n = %5d: save %7.1f ms (%.2f us each), load %7.1f ms (%.2f us each), clause read %7.1f ms,"
                    " load / read %.2f (%s), save / read %.2f (%s)",
                    n, save * 1e3, save / elements * 1e6, load * 1e3, load / elements * 1e6, parse * 1e3, load / parse,
                    load / parse <= 2 ? "met" : "MISSED", save / parse, save / parse <= 2 ? "met" : "MISSED");
        if (previousSave > 0)
            std::printf(", per-element ratios save %.2f load %.2f", save / elements / previousSave,
                        load / elements / previousLoad);
        std::printf("\n");
        std::printf("  n = %5d: deleting the loaded card %7.1f ms (%.2f us each)", n, close * 1e3,
                    close / elements * 1e6);
        if (firstClose > 0)
            std::printf(", per element against n = 1000: %.2f (%s, goal 1.5)", close / elements / firstClose,
                        close / elements / firstClose <= 1.5 ? "met" : "MISSED");
        else
            firstClose = close / elements;
        std::printf("\n");
        if (!firstRun || firstObjects != 2 * n)
            std::printf("  n = %5d: the first load in a process failed (%d objects read)\n", n, firstObjects);
        else {
            std::printf("  n = %5d: the first load in a process %7.1f ms, %.2f times the best load", n, first * 1e3,
                        first / load);
            if (firstFaults >= 0) {
                double bytes = (double)morvabench::FileBytes(path.c_str());
                std::printf(", %lld new pages (%.1f MB, %.1f times the file)", firstFaults,
                            firstFaults * 4096.0 / (1024 * 1024), firstFaults * 4096.0 / bytes);
            }
            std::printf("\n");
        }
        std::string what = "  n = " + std::to_string(n) + ": clause read / fresh-buffer read";
        morvabench::Goal(what.c_str(), parse, fresh, 2);
        morvabench::FreshPagesNote("fresh-buffer read", morvabench::FileBytes(path.c_str()), fresh);
        previousSave = save / elements;
        previousLoad = load / elements;
    }
    DeleteFileA(path.c_str());
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}
