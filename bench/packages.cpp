// Unpacking a package of 1,000 text files and 10 MB (read whole, checked, each file written
// through a temporary file) against writing the same bytes straight into the same files.
#include "bench/bench.h"

#include "app/cards/PackageFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int fileCount = 1000;
const size_t fileBytes = 10 * 1024;

// Adds whole rules until the text reaches fileBytes, so a file ends with a complete line and runs
// slightly over: file 0 has 164 lines and 10,276 bytes.
std::string FileText(int n)
{
    std::string text;
    for (int line = 0; text.size() < fileBytes; line++)
        text += "(defrule rule-" + std::to_string(n) + "-" + std::to_string(line) +
                " (card ?c) => (printout t \"line " + std::to_string(line) + "\" crlf))\r\n";
    return text;
}

// Empties the folder depth first, because RemoveDirectoryA removes only an empty one. A folder
// that does not exist is no error: the search finds nothing and the last call just fails.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            // Following these two entries would recurse into the folder itself without end, or
            // climb into its parent.
            if (name == "." || name == "..")
                continue;
            std::string path = folder + "\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &data));
        // An open search handle can keep the folder in use, so it is closed before the folder is
        // removed.
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string root = std::string(temp) + "morva-bench-packages";
    // Clears what an interrupted run may have left behind.
    RemoveTree(root);
    CreateDirectoryA(root.c_str(), nullptr);
    std::string target = root + "\\target";
    std::string packageName = root + "\\app.mpk";

    vkPackageWriter writer;
    writer.AddAssociation("app,Application,-f {MORVADIR}app.ind");
    std::vector<std::string> paths, contents;
    size_t total = 0;
    for (int n = 0; n < fileCount; n++) {
        paths.push_back("dir" + std::to_string(n % 10) + "\\file" + std::to_string(n) + ".clp");
        // What unpacking writes: the file and the line end the package adds.
        std::string text = FileText(n);
        contents.push_back(text + "\r\n");
        // Counts the text without the added line end, so the printed size is 2,000 bytes less than
        // the plain writes put out.
        total += text.size();
        if (!writer.AddFile(paths.back().c_str(), text, n == 0)) {
            std::printf("file %d was not packaged\n", n);
            return 1;
        }
    }
    std::string bytes = writer.Bytes();
    FILE* out = std::fopen(packageName.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        std::printf("could not write %s\n", packageName.c_str());
        return 1;
    }
    // Closing flushes the buffered bytes, which must be on disk before the package is read back by
    // name.
    std::fclose(out);

    bool failed = false;
    double unpack = morvabench::Seconds(
        [&] {
            // Fresh objects make each run read and check the package again; a step that fails
            // skips those after it.
            std::string read, message;
            vkPackage package;
            if (!ReadPackageBytes(packageName.c_str(), read) || !package.Read(read.data(), read.size()) ||
                !UnpackPackage(package, target.c_str(), TRUE, message))
                failed = true;
        },
        5);
    // Must follow the unpacking: fopen makes no folders, so these writes rely on the dir0 to dir9
    // folders already being under the target. Binary mode keeps each line end as the two bytes it
    // has in contents.
    double copy = morvabench::Seconds(
        [&] {
            for (int n = 0; n < fileCount; n++) {
                FILE* file = std::fopen((target + "\\" + paths[n]).c_str(), "wb");
                if (!file || std::fwrite(contents[n].data(), 1, contents[n].size(), file) != contents[n].size())
                    failed = true;
                if (file)
                    std::fclose(file);
            }
        },
        5);
    // Comes before the test of failed so that the folder goes either way.
    RemoveTree(root);
    if (failed) {
        std::printf("unpacking or copying failed\n");
        return 1;
    }
    std::printf("package of %d files, %.1f MB: unpack %.3f s, plain writes %.3f s, ratio %.2f\n", fileCount,
                total / 1048576.0, unpack, copy, unpack / copy);
    return 0;
}
