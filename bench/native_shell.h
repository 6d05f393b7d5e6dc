// Native programs timed from a benchmark that runs under Wine (ImageMagick, Graphviz's dot): a
// native shell runs them. Wine cannot wait for a native program, so the shell times the commands
// with the system clock and writes the time to a file that appears, renamed into place, once
// they are done. Elsewhere (no Wine, or a tool missing) there is nothing to run.
#ifndef MORVA_BENCH_NATIVE_SHELL_H
#define MORVA_BENCH_NATIVE_SHELL_H

#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace morvabench {

class NativeShell
{
public:
    // Works in the folder (a Windows path) when the shell, date and every named tool exist.
    NativeShell(const std::string& folder, std::initializer_list<const char*> tools) : folder(folder)
    {
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        toUnix = (ToUnixFn)(void*)GetProcAddress(kernel, "wine_get_unix_file_name");
        toDos = (ToDosFn)(void*)GetProcAddress(kernel, "wine_get_dos_file_name");
        if (!toUnix || !toDos)
            return;
        shell = DosName("/bin/sh");
        bool all = !DosName("/bin/date").empty();
        for (const char* tool : tools)
            all = all && !DosName(tool).empty();
        if (!all)
            shell.clear();
        std::wstring wide(folder.begin(), folder.end());
        if (char* name = toUnix(wide.c_str())) {
            unixFolder = name;
            HeapFree(GetProcessHeap(), 0, name);
        }
    }
    bool Ok() const { return !shell.empty() && !unixFolder.empty(); }
    // The folder as native programs name it.
    const std::string& UnixFolder() const { return unixFolder; }

    // Runs the shell commands; the nanoseconds they took, or -1. The time passes through the
    // file NAME.ns of the folder.
    long long Timed(const std::string& commands, const std::string& name = "time")
    {
        const std::string result = folder + "\\" + name + ".ns";
        DeleteFileA(result.c_str());
        const std::string u = unixFolder + "/" + name;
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
        for (int waited = 0; GetFileAttributesA(result.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 2) {
            if (waited > 600000)
                return -1;
            Sleep(2);
        }
        long long nanoseconds = -1;
        if (FILE* f = std::fopen(result.c_str(), "r")) {
            if (std::fscanf(f, "%lld", &nanoseconds) != 1)
                nanoseconds = -1;
            std::fclose(f);
        }
        DeleteFileA(result.c_str());
        return nanoseconds;
    }

private:
    typedef char*(CDECL* ToUnixFn)(const WCHAR*);
    typedef WCHAR*(CDECL* ToDosFn)(const char*);

    // The Windows name of an existing Unix file, else empty.
    std::wstring DosName(const char* path)
    {
        WCHAR* name = toDos(path);
        if (!name)
            return L"";
        std::wstring result = GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES ? name : L"";
        HeapFree(GetProcessHeap(), 0, name);
        return result;
    }

    ToUnixFn toUnix = nullptr;
    ToDosFn toDos = nullptr;
    std::wstring shell;
    std::string folder, unixFolder;
};

}  // namespace morvabench

#endif
