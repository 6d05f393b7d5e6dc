// The diagram card script functions: converting a 10 MB bitmap into an RTF picture group against
// reading the same file (the conversion writes two hex characters a byte through a replacement
// file it flushes to the disk, while the read comes from the file cache), and a script walk of a card's node images ("diagram-card-get-first-node-image"
// and 10,000 "next" calls on a card of 10,000 images) against 10,000 evaluations of "(+ 1 1)":
// the walk's snapshot is taken once, so each step should cost about one evaluation.
#include "bench/bench.h"
#include "bench/diagram_bench.h"
#include "bench/shape_bench.h"

#include "app/cards/CardLifecycle.h"
#include "app/cards/IndexFile.h"
#include "app/scriptapi/ApplicationScriptFunctions.h"
#include "app/scriptapi/RtfPictures.h"
#include "bench/bench_script.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string TempPath(const char* name)
{
    char directory[MAX_PATH];
    GetTempPathA(sizeof directory, directory);
    return std::string(directory) + name;
}

// A 24-bit bitmap of 1,824 x 1,824 pixels (about 10 MB); false when it could not be written.
bool WriteBitmap(const std::string& path)
{
    const unsigned side = 1824, row = side * 3;
    std::vector<unsigned char> bytes(54 + (size_t)row * side);
    auto put = [&](size_t at, unsigned value, int size) {
        for (int i = 0; i < size; i++)
            bytes[at + i] = (unsigned char)(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, (unsigned)bytes.size(), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, side, 4);
    put(22, side, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (size_t i = 54; i < bytes.size(); i++)
        bytes[i] = (unsigned char)(i * 31);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

size_t ReadWhole(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    static std::vector<char> buffer(1 << 16);
    size_t total = 0, got;
    while ((got = fread(buffer.data(), 1, buffer.size(), file)) > 0)
        total += got;
    fclose(file);
    return total;
}

}  // namespace

int main()
{
    shapebench::Running running;
    InstallApplicationScripting();
    if (!diagrambench::StartFlow())
        return 1;
    void* env = ScriptEnvironment();

    std::string bitmap = TempPath("morva-bench-picture.bmp");
    std::string rtf = TempPath("morva-bench-picture.rtf");
    if (!WriteBitmap(bitmap)) {
        std::printf("the bitmap could not be written\n");
        return 1;
    }
    size_t bytes = 0;
    double reading = morvabench::Seconds([&] { bytes = ReadWhole(bitmap); }, 5);
    int converted = 0;
    double converting = morvabench::Seconds([&] { converted = ConvertBitmapToRtfFile(bitmap.c_str(), rtf.c_str()); }, 5);
    if (!converted)
        std::printf("the conversion failed\n");
    std::printf("a bitmap of %.1f MB\n", bytes / 1048576.0);
    morvabench::Ratio("convert-bitmap-to-rtf / reading the file", converting, reading);
    DeleteFileA(bitmap.c_str());
    DeleteFileA(rtf.c_str());

    const int images = 10000;
    vkDiagramCard* card = diagrambench::ShowFlowCard();
    for (int i = 0; i < images; i++)
        if (!card->CreateNodeImage("Process")) {
            std::printf("only %d images were made\n", i);
            break;
        }
    // Both loops run in deffunctions, as a user's script would; they differ only in the call.
    EnvBuild(env, "(deffunction bench-walk (?card) (bind ?n 0) (bind ?i (diagram-card-get-first-node-image ?card))"
                  " (while (<> ?i -1) (bind ?n (+ ?n 1)) (bind ?i (diagram-card-get-next-node-image))) ?n)");
    EnvBuild(env, "(deffunction bench-sums (?count) (bind ?n 0) (bind ?i 0)"
                  " (while (< ?n ?count) (bind ?n (+ ?n 1)) (bind ?i (+ 1 1))) ?n)");
    std::string walk = "(bench-walk " + std::to_string(card->GetId()) + ")";
    std::string sums = "(bench-sums " + std::to_string(images) + ")";
    DATA_OBJECT result;
    EnvEval(env, walk.c_str(), &result);
    if (result.type != INTEGER || DOToLong(result) != images)
        std::printf("the walk gave %ld images\n", result.type == INTEGER ? (long)DOToLong(result) : -1L);
    double walking = morvabench::Seconds([&] { EnvEval(env, walk.c_str(), &result); }, 5);
    double adding = morvabench::Seconds([&] { EnvEval(env, sums.c_str(), &result); }, 5);
    morvabench::Ratio("walk of 10,000 node images / 10,000 (+ 1 1) in the same loop", walking, adding);

    diagrambench::DropCard(card);
    ClearIndex();
    qzTheApp->DeletePendingObjects();
    EndSymbolLibrarian();
    return 0;
}
