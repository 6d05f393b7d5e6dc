// The HTML viewer's GIF reader on a 2000 x 2000 picture of 200 colours: decoding it into a palette
// image against reading the same file into memory, and against ImageMagick decoding it. The
// picture is made by ImageMagick, run as a native program through a native shell; ImageMagick's
// time is that of converting the picture to nothing less that of converting a 1 x 1 GIF (its
// start-up). Without a native shell or ImageMagick only the first ratio is shown.
#include "bench/bench.h"

#include "addons/html/qzHtmlImage.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

typedef char*(CDECL* ToUnixFn)(const WCHAR*);
typedef WCHAR*(CDECL* ToDosFn)(const char*);

// Runs shell scripts natively and reads back the nanoseconds they report.
class NativeShell
{
public:
    explicit NativeShell(const std::string& folder) : folder(folder)
    {
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        ToUnixFn toUnix = (ToUnixFn)(void*)GetProcAddress(kernel, "wine_get_unix_file_name");
        ToDosFn toDos = (ToDosFn)(void*)GetProcAddress(kernel, "wine_get_dos_file_name");
        if (!toUnix || !toDos)
            return;
        for (const char* tool : {"/bin/sh", "/usr/bin/convert", "/bin/date"}) {
            WCHAR* name = toDos(tool);
            const bool there = name && GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
            if (there && std::string(tool) == "/bin/sh")
                shell = name;
            if (name)
                HeapFree(GetProcessHeap(), 0, name);
            if (!there) {
                shell.clear();
                return;
            }
        }
        std::wstring wide(folder.begin(), folder.end());
        if (char* name = toUnix(wide.c_str())) {
            unixFolder = name;
            HeapFree(GetProcessHeap(), 0, name);
        }
    }
    bool Ok() const { return !shell.empty() && !unixFolder.empty(); }
    const std::string& UnixFolder() const { return unixFolder; }

    // Runs the commands timed; their nanoseconds, or -1. Wine cannot wait for a native program:
    // the time is written to a file that appears, renamed into place, once the commands are done.
    long long Timed(const std::string& commands)
    {
        const std::string result = folder + "\\time.ns";
        DeleteFileA(result.c_str());
        const std::string u = unixFolder + "/time";
        const std::string script = "t0=$(date +%s%N); " + commands + " >/dev/null 2>&1; t1=$(date +%s%N); echo $((t1 - t0)) >" +
                                   u + ".tmp; mv " + u + ".tmp " + u + ".ns";
        std::wstring line = L"sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi;
        if (!CreateProcessW(shell.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return -1;
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        for (int waited = 0; GetFileAttributesA(result.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 5) {
            if (waited > 300000)
                return -1;
            Sleep(5);
        }
        long long ns = -1;
        if (FILE* f = std::fopen(result.c_str(), "r")) {
            if (std::fscanf(f, "%lld", &ns) != 1)
                ns = -1;
            std::fclose(f);
        }
        DeleteFileA(result.c_str());
        return ns;
    }

private:
    std::string folder, unixFolder;
    std::wstring shell;
};

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0)
            bytes.append(block, n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "morva-html-gif-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string big = folder + "\\big.gif", small = folder + "\\small.gif";
    NativeShell shell(folder);
    if (!shell.Ok()) {
        std::printf("no native shell with ImageMagick: nothing to decode\n");
        return 0;
    }
    const std::string u = shell.UnixFolder();
    shell.Timed("/usr/bin/convert -seed 1 -size 2000x2000 plasma:fractal -colors 200 " + u + "/big.gif; /usr/bin/convert -size 1x1 xc:red " +
                u + "/small.gif");
    const std::string bytes = ReadAll(big);
    if (bytes.empty()) {
        std::printf("ImageMagick made no picture\n");
        return 1;
    }

    long long check = 0;
    const double read = morvabench::Seconds([&] { check += (long long)ReadAll(big).size(); }, 9);
    int width = 0, height = 0;
    const double decode = morvabench::Seconds(
        [&] {
            qzHtmlFileImage image(big.c_str());
            width = image.GetWidth();
            height = image.GetHeight();
            check += image.GetPixelIndex(1000, 1000);
        },
        5);
    morvabench::Keep(check);
    if (width != 2000 || height != 2000) {
        std::printf("the picture did not decode (%d x %d)\n", width, height);
        return 1;
    }
    double magick = 1e30;
    for (int i = 0; i < 3; i++) {
        const long long whole = shell.Timed("/usr/bin/convert " + u + "/big.gif null:");
        const long long start = shell.Timed("/usr/bin/convert " + u + "/small.gif null:");
        if (whole > 0 && start >= 0 && double(whole - start) * 1e-9 < magick)
            magick = double(whole - start) * 1e-9;
    }
    DeleteFileA(big.c_str());
    DeleteFileA(small.c_str());
    RemoveDirectoryA(folder.c_str());

    std::printf("GIF 2000 x 2000 (%zu bytes): read %.2f ms, decoded %.2f ms, ImageMagick %.2f ms\n", bytes.size(),
                read * 1e3, decode * 1e3, magick * 1e3);
    std::printf("decode / read into memory: %.1f\n", decode / read);
    if (magick < 1e29 && magick > 0)
        std::printf("decode / ImageMagick: %.2f\n", decode / magick);
    return 0;
}
