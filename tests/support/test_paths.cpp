/*
 * Supplies tests with folders, file reading and writing, and waits that end after a fixed time.
 * Locations come from environment variables through one helper, which falls back when a variable
 * is unset or empty. A scratch folder is cleared by a recursive delete before it is handed out,
 * and the small volume is recognised by marker files inside it. WaitForFile and RunOwnTestCase
 * keep dispatching this thread's messages, while FinishedPrinterOutput only sleeps between reads.
 */
#include "support/test_paths.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace morvatest {

namespace {
std::string envOr(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset, so callers can test the result with
    // empty().
    return v && *v ? v : fallback;
}

}  // namespace

void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            // Without this skip the recursion would enter the folder itself and then its parent.
            if (n == "." || n == "..")
                continue;
            std::string p = dir + "\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(p);
            else
                DeleteFileA(p.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    // Removes only an empty folder, hence the contents first. For a folder that does not exist
    // both calls just fail, which ScratchDir relies on.
    RemoveDirectoryA(dir.c_str());
}

std::string ScratchDir(const std::string& name)
{
    std::string root = envOr("MORVA_TEST_SCRATCH", "");
    if (root.empty()) {
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        // GetTempPathA ends its answer with a backslash, so the name is appended directly.
        root = std::string(tmp) + "morva-tests";
    }
    CreateDirectoryA(root.c_str(), nullptr);
    std::string dir = root + "\\" + name;
    RemoveTree(dir);
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string SmallVolume(std::string* why)
{
    std::string unixPath = envOr("MORVA_SMALL_VOLUME", "");
    if (unixPath.empty()) {
        *why = "no small volume was set up for this test (MORVA_SMALL_VOLUME)";
        return "";
    }
    // Wine maps Z: to the Unix root by default: "/mnt/small" becomes "Z:\mnt\small".
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (GetFileAttributesA((path + "\\mounted").c_str()) != INVALID_FILE_ATTRIBUTES)
        return path;
    *why = ReadFile(path + "\\skipped");
    if (why->empty())
        *why = "the small volume is not mounted";
    return "";
}

const char* FullDevice() { return "Z:\\dev\\full"; }

std::string PrinterOutputPath() { return envOr("MORVA_PRINTER_OUT", "printer-out.ps"); }

std::string FinishedPrinterOutput(const std::string& path)
{
    std::string ps;
    // The unsigned difference stays right when the tick count wraps. After 30 seconds the text
    // read last is returned, even without its end mark.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000; Sleep(100)) {
        ps = ReadFile(path);
        if (ps.find("%%EOF") != std::string::npos)
            break;
    }
    return ps;
}

std::string ReadFile(const std::string& path)
{
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

bool WriteFile(const std::string& path, const std::string& contents)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    // fclose comes first so that the file is closed after a short write too; a failure while
    // flushing also makes the result false.
    return std::fclose(f) == 0 && ok;
}

bool WaitForFile(const std::string& path)
{
    // 1200 rounds of 50 ms make about 60 seconds.
    for (int i = 0; i < 1200; i++) {  // a bound against hanging, not a speed check
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(50);
    }
    return false;
}

}  // namespace morvatest

int morvatest::RunOwnTestCase(const std::string& testCase, const char* variable, const std::string& value)
{
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string line = std::string("\"") + program + "\" --no-version --minimal \"--test-case=" + testCase + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The child inherits this process's environment, so the variable is set just around the start
    // and removed again before this process goes on.
    SetEnvironmentVariableA(variable, value.c_str());
    BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(variable, nullptr);
    if (!started)
        return -1;
    // Messages are handled meanwhile: the second process may send some to this one's windows
    // (the clipboard asks its owner for data it offered).
    DWORD code = (DWORD)-1;
    DWORD start = GetTickCount();
    DWORD waited = WAIT_TIMEOUT;
    while (waited != WAIT_OBJECT_0 && GetTickCount() - start < 60000) {
        // Wakes for the child's end or for a message; the 1000 ms limit lets the loop check its 60
        // seconds when neither comes.
        waited = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 1000, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    if (waited != WAIT_OBJECT_0 || !GetExitCodeProcess(process.hProcess, &code))
        code = (DWORD)-1;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return (int)code;
}
