// Scanning a directory of 500 of the system's files for the file browser, quick and detailed.
//
// The files are a hundred of each kind the main window's browser lists (diagram files, index
// files, diagram and hypertext definitions, symbol libraries), each some 3 to 6 KB, so the quick
// reading parses only the first clauses of each while the detailed one parses every file whole.
// Printed: the time per file of each mode, the ratio of detailed to quick, and as a baseline the
// time of listing the directory and reading every file whole with no parsing.
#include "bench/bench.h"

#include "app/cards/FileBrowser.h"
#include "app/cards/Preferences.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Numbered(const char* format, int i)
{
    char text[200];
    snprintf(text, sizeof text, format, i, i);
    return text;
}

std::string Repeat(const char* format, int count)
{
    std::string out;
    for (int i = 0; i < count; i++)
        out += Numbered(format, i);
    return out;
}

std::string Contents(int kind, int i)
{
    switch (kind) {
    case 0:
        return "diagram(type = \"Plan\", version = 2).\n" +
               Repeat("card(id = %d, title = \"A view of the plan, part %d\").\n", 20) +
               Repeat("node(id = %d, type = \"Process\", x = 10.0, y = 20.0, label = \"Step %d\").\n", 40);
    case 1:
        return "header(morva_version = 1.87, top_card = 1, no_cards = 60, no_links = 0).\n" +
               Repeat("card(id = %d, type = \"Text card\", title = \"Card number %d\").\n", 60);
    case 2:
        return Numbered("diagram_definition(type = \"Type %d\", category = \"Group %d\").\n", i) +
               Repeat("node_definition(type = \"Node type %d\", colour = \"WHITE\", text_size = %d).\n", 30) +
               Repeat("arc_definition(type = \"Arc type %d\", colour = \"BLACK\", text_size = %d).\n", 20);
    case 3:
        return Numbered("hypertext_definition(type = \"Notes %d\", category = \"Group %d\").\n", i) +
               Repeat("hypertext_block_type(type = %d, name = \"Block type %d\", font_size = 10).\n", 50);
    default:
        return Numbered("symbol_library(name = \"Library %d\", version = %d).\n", i) +
               Repeat("node_image(id = %d, symbol_name = \"Symbol %d\", parent = -1, width = 40.0).\n", 30) +
               Repeat("arc_image(id = %d, symbol_name = \"Arc %d\", width = 1.0).\n", 20);
    }
}

}  // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + "morva-bench-browser";
    CreateDirectoryA(dir.c_str(), nullptr);
    const char* const extensions[] = {"dia", "ind", "def", "def", "slb"};
    const int count = 500;
    size_t bytes = 0;
    for (int i = 0; i < count; i++) {
        int kind = i % 5;
        std::string text = Contents(kind, i);
        bytes += text.size();
        std::string path = dir + "\\file" + std::to_string(i) + "." + extensions[kind];
        FILE* file = fopen(path.c_str(), "wb");
        if (!file)
            return 1;
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    Preferences.browseFlags = vkBROWSE_MAIN_KINDS;

    std::printf("scanning %d files of %zu bytes on average\n", count, bytes / count);
    double seconds[2];
    for (int detail : {0, 1}) {
        seconds[detail] = morvabench::Seconds(
            [&] { ScanDirectory(dir.c_str(), vkBROWSE_MAIN_KINDS, nullptr, 0, detail); }, 5);
        std::printf("  %s: %d listed, %.1f ms, %.1f us per file\n", detail ? "detailed" : "quick",
                    FileRecords.Number(), seconds[detail] * 1e3, seconds[detail] * 1e6 / count);
    }
    std::printf("  ratio detailed / quick %.2f\n", seconds[1] / seconds[0]);
    std::vector<char> buffer(1 << 16);
    double plain = morvabench::Seconds(
        [&] {
            WIN32_FIND_DATAA data;
            HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &data);
            size_t read = 0;
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    if (FILE* file = fopen((dir + "\\" + data.cFileName).c_str(), "rb")) {
                        read += fread(buffer.data(), 1, buffer.size(), file);
                        fclose(file);
                    }
                } while (FindNextFileA(search, &data));
                FindClose(search);
            }
            morvabench::Keep((long long)read);
        },
        5);
    std::printf("  listing and reading the files: %.1f us per file; quick %.2fx, detailed %.2fx that\n",
                plain * 1e6 / count, seconds[0] / plain, seconds[1] / plain);

    while (qzNode* node = FileRecords.First()) {
        delete (vkFileRecord*)node->Data();
        FileRecords.DeleteNode(node);
    }
    for (int i = 0; i < count; i++)
        DeleteFileA((dir + "\\file" + std::to_string(i) + "." + extensions[i % 5]).c_str());
    RemoveDirectoryA(dir.c_str());
    return 0;
}
