// Start-up: "morva.exe -nobanner" against a bare Win32 window (bench_bare_window.exe: a window
// class, a shown window and a message loop, linking no library of the program), both timed by one
// timer from CreateProcess until a visible top-level window of the new process answers a message.
// Goal: the program within 1.5x the bare window. A dialog box does not count as the window: a
// start that shows one instead is reported. Best of eleven runs of each, taken in turns, each
// process ended once it answered. MORVA_BENCH_VERBOSE set prints every round (a loaded machine
// gives runs of two speeds).
#include "bench/bench.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Search {
    DWORD pid;
    HWND found;
    HWND box;
};

// A dialog box is not the program's window: a start that stops at a box (a definition list not
// found) has not shown its window, and is reported instead of timed.
BOOL CALLBACK FindShown(HWND window, LPARAM data)
{
    Search* s = reinterpret_cast<Search*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != s->pid || !IsWindowVisible(window))
        return TRUE;
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770") {
        s->box = window;
        return TRUE;
    }
    s->found = window;
    return FALSE;
}

// Seconds from starting the command line until a shown top-level window of the process answers;
// negative when it never did within 30 seconds.
double TimeToFirstWindow(const std::string& commandLine)
{
    LARGE_INTEGER freq, a, b;
    QueryPerformanceFrequency(&freq);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string line = commandLine;
    QueryPerformanceCounter(&a);
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    double seconds = -1;
    for (;;) {
        Search s = {pi.dwProcessId, nullptr, nullptr};
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&s));
        if (s.box && !s.found) {
            char caption[128] = "", text[512] = "";
            GetWindowTextA(s.box, caption, sizeof caption);
            GetDlgItemTextA(s.box, 0xFFFF, text, sizeof text);
            std::printf("start-up stopped at a box \"%s\": %s\n", caption, text);
            break;
        }
        DWORD_PTR answer = 0;
        if (s.found && SendMessageTimeoutA(s.found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) {
            QueryPerformanceCounter(&b);
            seconds = double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
            break;
        }
        QueryPerformanceCounter(&b);
        if (double(b.QuadPart - a.QuadPart) / double(freq.QuadPart) > 30 ||
            WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
            break;
        Sleep(1);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return seconds;
}

double Best(const std::string& commandLine, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        double s = TimeToFirstWindow(commandLine);
        if (s < 0)
            return -1;
        if (s < best)
            best = s;
    }
    return best;
}

}  // namespace

int main()
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string folder(self);
    folder.erase(folder.find_last_of("\\/") + 1);
    std::string bare = "\"" + folder + "bench_bare_window.exe\"";
    std::string morva = "\"" + folder + "morva.exe\" -nobanner";
    // The program starts as tools/run.sh starts it: "MORVA" names the folder of the user's files,
    // seeded from the files shipped beside the program, so that it reads its definition list.
    SetEnvironmentVariableA("MORVA", folder.substr(0, folder.size() - 1).c_str());
    // The first runs warm the file cache and Wine's server for both.
    Best(bare, 1);
    Best(morva, 1);
    double bareTime = 1e30, morvaTime = 1e30;
    for (int round = 0; round < 11; ++round) {
        double b = Best(bare, 1), m = Best(morva, 1);
        if (b < 0 || m < 0) {
            std::printf("a program showed no answering window (bare %.3f s, morva %.3f s)\n", b, m);
            return 1;
        }
        if (getenv("MORVA_BENCH_VERBOSE"))
            std::printf("  round %d: bare %.1f ms, morva %.1f ms\n", round, b * 1e3, m * 1e3);
        bareTime = b < bareTime ? b : bareTime;
        morvaTime = m < morvaTime ? m : morvaTime;
    }
    morvabench::Goal("morva.exe -nobanner / a bare Win32 window, to first answer", morvaTime, bareTime, 1.5);
    return 0;
}
