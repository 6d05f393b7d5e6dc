// Benchmark helpers: best-of-N timing and ratio printing.
#ifndef MORVA_BENCH_H
#define MORVA_BENCH_H

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <io.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace morvabench {

// No benchmark waits on a box: a dialog box of the benchmark or of a program it started that
// stays up for five seconds is reported with its caption and text, the started program is ended
// and the benchmark ends with status 3. Every benchmark includes this header, so each one runs
// the watch.
class BoxWatch {
public:
    BoxWatch() { CloseHandle(CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr)); }

private:
    static const DWORD patience = 5000;

    static DWORD ParentOf(DWORD pid)
    {
        DWORD parent = 0;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return 0;
        PROCESSENTRY32 entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
            if (entry.th32ProcessID == pid)
                parent = entry.th32ParentProcessID;
        CloseHandle(snapshot);
        return parent;
    }

    // The first visible dialog box of this process or of one it started.
    static BOOL CALLBACK Look(HWND window, LPARAM data)
    {
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        if (!IsWindowVisible(window) || std::string(name) != "#32770")
            return TRUE;
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        DWORD self = GetCurrentProcessId();
        if (pid != self && ParentOf(pid) != self)
            return TRUE;
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
    }

    static DWORD WINAPI Watch(void*)
    {
        HWND watched = nullptr;
        DWORD since = 0;
        for (;;) {
            Sleep(250);
            HWND box = nullptr;
            EnumWindows(Look, reinterpret_cast<LPARAM>(&box));
            if (box != watched) {
                watched = box;
                since = GetTickCount();
                continue;
            }
            if (!box || GetTickCount() - since < patience)
                continue;
            char caption[256] = "", text[1024] = "";
            GetWindowTextA(box, caption, sizeof caption);
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            std::printf("benchmark stopped: a box \"%s\" waits for an answer: %s\n", caption, text);
            std::fflush(stdout);
            DWORD pid = 0;
            GetWindowThreadProcessId(box, &pid);
            if (pid != GetCurrentProcessId()) {
                if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid)) {
                    TerminateProcess(process, 3);
                    CloseHandle(process);
                }
            }
            ExitProcess(3);
        }
    }
};
inline BoxWatch boxWatch;

inline volatile long long sink;
inline void Keep(long long v) { sink = v; }

// Bytes in use in the process's heaps (the runtime keeps a heap of its own).
inline size_t HeapBytesInUse()
{
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    size_t bytes = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        PROCESS_HEAP_ENTRY entry = {};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

// The best of several runs, in seconds.
template <class F> double Seconds(F f, int runs = 7)
{
    LARGE_INTEGER freq, a, b;
    QueryPerformanceFrequency(&freq);
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QueryPerformanceCounter(&a);
        f();
        QueryPerformanceCounter(&b);
        double s = double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
        if (s < best)
            best = s;
    }
    return best;
}

// The best of several runs of f, each after an untimed setup and followed
// by an untimed teardown.
template <class S, class F, class T> double Seconds(S setup, F f, T teardown, int runs = 7)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        setup();
        double s = Seconds(f, 1);
        teardown();
        if (s < best)
            best = s;
    }
    return best;
}

// The time of one call alone, after an untimed preparation (such as clearing a bitmap).
template <class Prepare, class F> double Once(Prepare prepare, F f)
{
    LARGE_INTEGER freq, a, b;
    QueryPerformanceFrequency(&freq);
    prepare();
    QueryPerformanceCounter(&a);
    f();
    QueryPerformanceCounter(&b);
    return double(b.QuadPart - a.QuadPart) / double(freq.QuadPart);
}

// The pixels of a bitmap (not selected into any context), 0x00RRGGBB from the top row down.
inline std::vector<unsigned> Pixels(HBITMAP bitmap, int width, int height)
{
    std::vector<unsigned> pixels((size_t)width * height);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// How many pixels differ in colour.
inline size_t Differing(const std::vector<unsigned>& one, const std::vector<unsigned>& two)
{
    size_t differ = 0;
    for (size_t i = 0; i < one.size() && i < two.size(); ++i)
        differ += (one[i] & 0xFFFFFF) != (two[i] & 0xFFFFFF);
    return differ;
}

inline void Ratio(const char* what, double measured, double baseline)
{
    std::printf("%-60s ratio %.2f  (%.3f ms / %.3f ms)\n", what, baseline > 0 ? measured / baseline : 0.0,
                measured * 1e3, baseline * 1e3);
}

// The ratio with its goal and whether it is met; TRUE when met.
inline bool Goal(const char* what, double measured, double baseline, double goal)
{
    double ratio = baseline > 0 ? measured / baseline : 0.0;
    bool met = baseline > 0 && ratio <= goal;
    std::printf("%-60s ratio %.2f  goal <= %.2f  %s  (%.3f ms / %.3f ms)\n", what, ratio, goal,
                met ? "met" : "MISSED", measured * 1e3, baseline * 1e3);
    return met;
}

// What the new pages of a fresh buffer of the size cost alone: memory committed for the run, a
// byte written to each 4 KB page, then freed. A new page costs a hundred times more on some
// virtual machines than on plain hardware, and the fresh floors carry that cost: the note says
// how much of a floor it is, to read the ratios against another machine's.
inline double FreshPages(size_t bytes, int runs = 7)
{
    return Seconds(
        [&] {
            char* pages = static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
            if (!pages)
                return;
            for (size_t at = 0; at < bytes; at += 4096)
                pages[at] = 1;
            Keep((long long)pages[bytes / 2]);
            VirtualFree(pages, 0, MEM_RELEASE);
        },
        runs);
}

inline void FreshPagesNote(const char* floor, size_t bytes, double seconds)
{
    double pages = FreshPages(bytes);
    std::printf("  of the %s (%.3f ms), its new pages alone take %.3f ms: %.2f us per 4 KB page here\n", floor,
                seconds * 1e3, pages * 1e3, bytes ? pages * 1e6 / ((bytes + 4095) / 4096) : 0.0);
}

// The seconds a new 4 KB page costs here, from the fresh pages of a block of that size.
inline double FreshPageSeconds(size_t bytes) { return bytes ? FreshPages(bytes) / ((bytes + 4095) / 4096) : 0.0; }

// The whole of a file, read in 64 KB pieces (the kernel's process files tell no size ahead).
inline std::string ReadWhole(const std::string& path)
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

namespace pagefaults {

// The minor faults in a kernel process status line (the tenth field, after the name in brackets).
inline long long MinorFaults(const std::string& stat)
{
    size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return -1;
    unsigned long long faults = 0;
    if (std::sscanf(stat.c_str() + name + 1, " %*c %*d %*d %*d %*d %*d %*u %llu", &faults) != 1)
        return -1;
    return (long long)faults;
}

inline std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name)
        c = (char)std::tolower((unsigned char)c);
    return name;
}

// Wine answers no page faults: its process is a process of the kernel below, whose status file
// counts them. The process file system is read through the drive that maps the root; "self" there
// would be Wine's server, which opens files for its processes, so this process is found among
// those running its program as the one whose count grows by the fresh pages it touches.
inline std::string KernelStatusPath()
{
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string program = BaseName(module);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &found);
    if (find == INVALID_HANDLE_VALUE)
        return "";
    std::vector<std::string> candidates;
    do {
        if (!std::isdigit((unsigned char)found.cFileName[0]))
            continue;
        std::string folder = std::string("Z:\\proc\\") + found.cFileName + "\\";
        std::string command = ReadWhole(folder + "cmdline");
        if (BaseName(command.c_str()) == program)
            candidates.push_back(folder + "stat");
    } while (FindNextFileA(find, &found));
    FindClose(find);
    const size_t touched = 256;
    for (const std::string& stat : candidates) {
        long long before = MinorFaults(ReadWhole(stat));
        char* pages = static_cast<char*>(VirtualAlloc(nullptr, touched * 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!pages)
            return "";
        for (size_t at = 0; at < touched * 4096; at += 4096)
            pages[at] = 1;
        VirtualFree(pages, 0, MEM_RELEASE);
        long long after = MinorFaults(ReadWhole(stat));
        if (before >= 0 && after - before >= (long long)touched && after - before < (long long)touched * 4)
            return stat;
    }
    return "";
}

}  // namespace pagefaults

// The page faults of this process so far (-1 when nothing counts them): the system's count, or
// under Wine, which keeps none, the kernel's.
inline long long PageFaults()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) && counters.PageFaultCount)
        return counters.PageFaultCount;
    static std::string stat = pagefaults::KernelStatusPath();
    return stat.empty() ? -1 : pagefaults::MinorFaults(ReadWhole(stat));
}

inline size_t FileBytes(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return 0;
    return (size_t)data.nFileSizeLow | ((size_t)((unsigned long long)data.nFileSizeHigh << 32));
}

// The floor of reading a file: a buffer allocated for the run and filled from the file by one
// fread, then freed. No buffer is kept from run to run, so its pages are new to every run as they
// are to a reader that allocates what it reads into.
inline double FreshRead(const char* path, int runs = 7)
{
    size_t size = FileBytes(path);
    return Seconds(
        [&] {
            FILE* f = std::fopen(path, "rb");
            if (!f)
                return;
            char* bytes = static_cast<char*>(std::malloc(size + 1));
            size_t n = bytes ? std::fread(bytes, 1, size, f) : 0;
            std::fclose(f);
            Keep((long long)n + (n ? bytes[n - 1] : 0));
            std::free(bytes);
        },
        runs);
}

// Reading a file into a buffer kept warm from run to run: a second figure beside the fresh read.
inline double WarmRead(const char* path, int runs = 7)
{
    std::vector<char> bytes(FileBytes(path) + 1);
    return Seconds(
        [&] {
            FILE* f = std::fopen(path, "rb");
            if (!f)
                return;
            Keep((long long)std::fread(bytes.data(), 1, bytes.size(), f));
            std::fclose(f);
        },
        runs);
}

// The bytes written by one fwrite into a new file, then committed to the disk when asked. A fresh
// write first allocates a buffer for the run and fills it with the bytes, as a writer that makes
// its bytes in memory does; otherwise they go from the caller's buffer, warm from run to run.
inline double TimedWrite(const char* path, const std::string& bytes, bool commit, bool fresh, int runs)
{
    return Seconds(
        [&] {
            FILE* f = std::fopen(path, "wb");
            if (!f)
                return;
            const char* from = bytes.data();
            char* made = nullptr;
            if (fresh) {
                made = static_cast<char*>(std::malloc(bytes.size() + 1));
                if (made)
                    std::memcpy(made, bytes.data(), bytes.size());
                from = made;
            }
            Keep((long long)(from ? std::fwrite(from, 1, bytes.size(), f) : 0));
            if (commit) {
                std::fflush(f);
                _commit(_fileno(f));
            }
            std::fclose(f);
            std::free(made);
        },
        runs);
}

// The floor of writing a file: a buffer allocated for the run and filled with the bytes, written
// by one fwrite into a new file, then freed (the write's twin of the fresh read).
inline double FreshWrite(const char* path, const std::string& bytes, int runs = 7)
{
    return TimedWrite(path, bytes, false, true, runs);
}

// The bytes written by one fwrite from a buffer kept warm from run to run: a second figure beside
// the fresh write.
inline double WarmWrite(const char* path, const std::string& bytes, int runs = 7)
{
    return TimedWrite(path, bytes, false, false, runs);
}

// A fresh write whose bytes are then committed to the disk (the flush a safe save makes before
// it puts its file in place): a further figure, splitting a save's cost.
inline double FreshWriteFlushed(const char* path, const std::string& bytes, int runs = 7)
{
    return TimedWrite(path, bytes, true, true, runs);
}

// The bytes of a file.
inline std::string FileText(const char* path)
{
    std::string bytes(FileBytes(path), '\0');
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return std::string();
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

// This benchmark program started again with the arguments, as the other party of a conversation
// between two processes; FALSE when it could not be started. The caller closes the handles.
inline bool StartSelf(const std::string& arguments, PROCESS_INFORMATION* process)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string line = "\"" + std::string(path) + "\" " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    *process = {};
    return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, process) != 0;
}

}  // namespace morvabench

#endif
