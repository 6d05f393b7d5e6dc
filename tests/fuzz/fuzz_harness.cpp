// The harness's program: runs one reader over its fixtures, its seeds and a numbered series of
// mutants, watching for crashes, hangs, heap damage and failed checks.
//
//   fuzz_readers list
//   fuzz_readers run READER [--iterations N | --short] [--seed S] [--first I] [--timeout MS]
//                [--source DIR] [--fixtures DIR] [--findings DIR] [--stderr-log FILE]
//   fuzz_readers replay READER FILE...      (one run of each file, every detector on)
//   fuzz_readers mutant READER SEED ITERATION FILE [--source DIR]   (writes that mutant)
//
// Paths are Windows paths. Wine's heap checker writes its warnings to the process's standard
// error, which a Windows program cannot read; the runner (tests/fuzz/run_fuzz.sh) sends it to a
// file and names it with --stderr-log, and a heap line there after an input is that input's
// finding. Exit status: 0 no finding, 1 a finding, 2 a usage or set-up error.
#include "fuzz_harness.h"
#include "fuzz_mutator.h"

#include "foundation/qzPooledBlocks.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "support/dialog_answerer.h"
#include "windows/qzApp.h"

#include <windows.h>

#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <exception>
#include <map>

namespace fuzz {

// ---------------------------------------------------------------------------------------------
// Registry

namespace {
std::map<std::string, const Reader*>& Table()
{
    static std::map<std::string, const Reader*> table;
    return table;
}
}  // namespace

Registration::Registration(const Reader& reader) { Table()[reader.name] = &reader; }

std::vector<const Reader*> Readers()
{
    std::vector<const Reader*> all;
    for (auto& entry : Table())
        all.push_back(entry.second);
    return all;
}

namespace {
qzBitmap* bitmap = nullptr;
qzMemoryDC* dc = nullptr;

void ReleaseDrawingContext()
{
    if (dc)
        dc->SelectObject(nullptr);
    delete dc;
    delete bitmap;
    dc = nullptr;
    bitmap = nullptr;
}
}  // namespace

qzMemoryDC& DrawingContext()
{
    if (!dc) {
        bitmap = new qzBitmap(64, 64, 0);
        dc = new qzMemoryDC;
        dc->SelectObject(bitmap);
    }
    dc->SetBackground(StockWhiteBrush);
    dc->Clear();
    dc->SetPen(StockBlackPen);
    dc->SetBrush(StockTransparentBrush);
    return *dc;
}

// ---------------------------------------------------------------------------------------------
// The state the detectors read: the watchdog thread reports from it while the reading thread is
// stopped, crashed or hung.

namespace {

struct State {
    const Reader* reader = nullptr;
    unsigned long long seed = 1;
    char label[200] = "";           // "iteration 1234", "seed 3", "fixture x.bmp"
    bool saveFindings = true;       // false while replaying saved files
    std::string findingsDir;        // Windows path
    std::string scratchDir;
    // Well above the slowest sound input: an image near the size limit from a few bytes takes
    // seconds to make, many times that on a loaded machine.
    DWORD timeoutMs = 30000;

    unsigned char* guardBase = nullptr;  // committed pages, then one no-access page
    size_t guardCapacity = 0;
    const unsigned char* inputData = nullptr;
    size_t inputSize = 0;

    volatile LONG running = 0;
    volatile DWORD startTick = 0;
    HANDLE readingThread = nullptr;
    HANDLE crashEvent = nullptr;
    volatile DWORD crashCode = 0;
    void* volatile crashAddress = nullptr;

    HANDLE stderrLog = INVALID_HANDLE_VALUE;
    LONGLONG stderrSeen = 0;

    long refused = 0, boxes = 0, boxesRefused = 0;
    HHOOK refuseBoxes = nullptr;
} state;

// Output without the C library's locks: the watchdog may speak while the reading thread is
// stopped inside them.
void Say(const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0)
        return;
    if (n >= (int)sizeof text)
        n = (int)sizeof text - 1;
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)n, &written, nullptr);
}

bool SaveFile(const std::string& path, const void* data, size_t size)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(f, data, (DWORD)size, &written, nullptr);
    CloseHandle(f);
    return ok && written == size;
}

bool LoadFile(const std::string& path, Bytes& out)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart < (1 << 26);
    if (ok) {
        out.resize((size_t)size.QuadPart);
        DWORD got = 0;
        ok = out.empty() || (ReadFile(f, &out[0], (DWORD)out.size(), &got, nullptr) && got == out.size());
    }
    CloseHandle(f);
    return ok;
}

// The files a wildcard names, in name order (full paths).
std::vector<std::string> Files(const std::string& wildcard)
{
    std::vector<std::string> names;
    std::string dir = wildcard.substr(0, wildcard.find_last_of("\\/") + 1);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(wildcard.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(dir + found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// Prints the finding, saves the input beside the others and ends the process with status 1. The
// watchdog calls it while the reading thread is stopped, perhaps inside the C library's heap with
// its lock held (a crash in free), so nothing here takes memory from that heap.
[[noreturn]] void Finding(const char* kind, const char* detail)
{
    Say("FINDING reader=%s kind=%s %s seed=%llu: %s\n", state.reader->name, kind, state.label, state.seed,
        detail);
    if (state.saveFindings && state.inputData) {
        char name[400];
        snprintf(name, sizeof name, "%s-%s-s%llu-%s%s", state.reader->name, kind, state.seed, state.label,
                 state.reader->extension);
        for (char* c = name; *c; c++)
            if (*c == ' ')
                *c = '-';
        const char* dir = state.findingsDir.empty() ? state.scratchDir.c_str() : state.findingsDir.c_str();
        char path[MAX_PATH + 400];
        snprintf(path, sizeof path, "%s\\%s", dir, name);
        CreateDirectoryA(state.findingsDir.c_str(), nullptr);
        HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        BOOL saved = f != INVALID_HANDLE_VALUE &&
                     WriteFile(f, state.inputData, (DWORD)state.inputSize, &written, nullptr) &&
                     written == state.inputSize;
        if (f != INVALID_HANDLE_VALUE)
            CloseHandle(f);
        if (saved)
            Say("  input saved: %s (%lu bytes)\n  replay: tools/fuzz.sh --replay %s <that file>\n", path,
                (unsigned long)state.inputSize, state.reader->name);
        else
            Say("  the input could not be saved to %s\n", path);
    }
    TerminateProcess(GetCurrentProcess(), 1);
    for (;;)
        Sleep(INFINITE);
}

// ---- Detectors ----

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* info)
{
    // As little as possible here: the stack may be all but gone. The watchdog reports.
    state.crashCode = info->ExceptionRecord->ExceptionCode;
    state.crashAddress = info->ExceptionRecord->ExceptionAddress;
    SetEvent(state.crashEvent);
    for (;;)
        Sleep(INFINITE);
}

void OnAbort(int) { Finding("abort", "the program was aborted (abort or an uncaught C++ exception)"); }
void OnTerminate() { Finding("abort", "std::terminate was called"); }
void OnFatalError(const char* text) { Finding("fatal", text ? text : "a fatal error ended the program"); }

// "module+offset" of a code address, for addr2line and the debugger (into the caller's buffer:
// see Finding).
void Place(const void* address, char* text, size_t size)
{
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)address, &module)) {
        GetModuleFileNameA(module, name, sizeof name);
    }
    const char* base = strrchr(name, '\\');
    snprintf(text, size, "%s+0x%lx", base ? base + 1 : name, (unsigned long)((const char*)address - (const char*)module));
}

// Where the stopped reading thread was.
void ReadingThreadPlace(char* text, size_t size)
{
    CONTEXT context;
    memset(&context, 0, sizeof context);
    context.ContextFlags = CONTEXT_CONTROL;
    if (!GetThreadContext(state.readingThread, &context)) {
        snprintf(text, size, "?");
        return;
    }
#if defined(_WIN64)
    Place((const void*)context.Rip, text, size);
#else
    Place((const void*)context.Eip, text, size);
#endif
}

DWORD WINAPI Watchdog(void*)
{
    HANDLE waits[2] = {state.crashEvent, state.readingThread};
    for (;;) {
        DWORD r = WaitForMultipleObjects(2, waits, FALSE, 50);
        if (r == WAIT_OBJECT_0) {
            SuspendThread(state.readingThread);
            char place[MAX_PATH + 32], detail[MAX_PATH + 64];
            Place(state.crashAddress, place, sizeof place);
            snprintf(detail, sizeof detail, "exception %08lX at %s", (unsigned long)state.crashCode, place);
            Finding("crash", detail);
        }
        if (r == WAIT_OBJECT_0 + 1) {
            if (state.running)
                Finding("crash", "the reading thread ended in the middle of a run");
            return 0;
        }
        // The start is read before the clock: the reading thread may begin its next run between
        // the two reads, and a start later than the clock would wrap round to a false hang.
        DWORD start = state.startTick;
        DWORD now = GetTickCount();
        if (state.running && (LONG)(now - start) > (LONG)state.timeoutMs && state.startTick == start) {
            SuspendThread(state.readingThread);
            char place[MAX_PATH + 32], detail[MAX_PATH + 64];
            ReadingThreadPlace(place, sizeof place);
            snprintf(detail, sizeof detail, "still running after %lu ms, at %s", (unsigned long)state.timeoutMs, place);
            Finding("hang", detail);
        }
    }
}

// A heap the checker finds damaged, or a heap line the checker printed since the last look.
void CheckHeaps()
{
    HANDLE heaps[256];
    DWORD n = GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < n && i < 256; i++)
        if (!HeapValidate(heaps[i], 0, nullptr))
            Finding("heap", "a heap of the process is damaged (HeapValidate)");
    if (state.stderrLog == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(state.stderrLog, &size) || size.QuadPart <= state.stderrSeen)
        return;
    LARGE_INTEGER at;
    at.QuadPart = state.stderrSeen;
    SetFilePointerEx(state.stderrLog, at, nullptr, FILE_BEGIN);
    std::string text((size_t)std::min<LONGLONG>(size.QuadPart - state.stderrSeen, 1 << 20), '\0');
    DWORD got = 0;
    ReadFile(state.stderrLog, &text[0], (DWORD)text.size(), &got, nullptr);
    text.resize(got);
    state.stderrSeen += got;
    size_t hit = text.find("heap:");
    if (hit == std::string::npos)
        return;
    size_t start = text.rfind('\n', hit);
    start = start == std::string::npos ? 0 : start + 1;
    std::string line = text.substr(start, text.find('\n', hit) - start);
    Finding("heap", line.c_str());
}

// ---- Running one input ----

void PlaceInput(const Bytes& bytes)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    size_t page = info.dwPageSize;
    if (bytes.size() > state.guardCapacity) {
        if (state.guardBase)
            VirtualFree(state.guardBase, 0, MEM_RELEASE);
        state.guardCapacity = (bytes.size() + page - 1) / page * page + page;
        state.guardBase = (unsigned char*)VirtualAlloc(nullptr, state.guardCapacity + page, MEM_RESERVE | MEM_COMMIT,
                                                       PAGE_READWRITE);
        if (!state.guardBase) {
            Say("fuzz: no memory for an input of %lu bytes\n", (unsigned long)bytes.size());
            ExitProcess(2);
        }
        DWORD old;
        VirtualProtect(state.guardBase + state.guardCapacity, page, PAGE_NOACCESS, &old);
    }
    DWORD old;
    VirtualProtect(state.guardBase, state.guardCapacity, PAGE_READWRITE, &old);
    unsigned char* at = state.guardBase + state.guardCapacity - bytes.size();
    if (!bytes.empty())
        memcpy(at, bytes.data(), bytes.size());
    VirtualProtect(state.guardBase, state.guardCapacity, PAGE_READONLY, &old);
    state.inputData = at;
    state.inputSize = bytes.size();
}

void RunOne(const Bytes& bytes, const char* label)
{
    snprintf(state.label, sizeof state.label, "%s", label);
    PlaceInput(bytes);
    Input input;
    input.data = state.inputData;
    input.size = state.inputSize;
    state.startTick = GetTickCount();
    state.running = 1;
    try {
        state.reader->run(input);
    } catch (...) {
        Finding("exception", "a C++ exception left the reader");
    }
    state.running = 0;
    if (!input.failure.empty())
        Finding("check", input.failure.c_str());
    CheckHeaps();
    state.refused += input.refused;
}

}  // namespace

std::string ScratchPath(const char* name) { return state.scratchDir + "\\" + name; }

namespace {
LRESULT CALLBACK RefuseBox(int code, WPARAM wParam, LPARAM lParam)
{
    char name[64] = "";
    if (code == HCBT_CREATEWND && GetClassNameA((HWND)wParam, name, sizeof name) && strcmp(name, "#32770") == 0) {
        state.boxesRefused++;
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

void RefuseBoxes()
{
    if (!state.refuseBoxes)
        state.refuseBoxes = SetWindowsHookExA(WH_CBT, RefuseBox, nullptr, GetCurrentThreadId());
}

const char* Input::File()
{
    if (file.empty())
        file = state.scratchDir + "\\fuzz-" + state.reader->name + "-" + std::to_string(GetCurrentProcessId()) +
               state.reader->extension;
    if (!written) {
        if (!SaveFile(file, data, size))
            Fail("the scratch file %s could not be written", file.c_str());
        written = true;
    }
    return file.c_str();
}

const char* Input::OutputFile()
{
    if (outputFile.empty())
        outputFile = state.scratchDir + "\\fuzz-" + state.reader->name + "-" + std::to_string(GetCurrentProcessId()) +
                     "-out" + state.reader->extension;
    return outputFile.c_str();
}

void Input::Fail(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (failure.empty())
        failure = text;
}

}  // namespace fuzz

// ---------------------------------------------------------------------------------------------
// The program

using namespace fuzz;

namespace {

struct NoWindowApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

int Usage()
{
    Say("usage: fuzz_readers list | run READER [options] | replay READER FILE... | mutant READER SEED ITERATION FILE\n"
        "readers:");
    for (const Reader* r : Readers())
        Say(" %s%s", r->name, r->selfTest ? "(self-test)" : "");
    Say("\n");
    return 2;
}

std::vector<Bytes> Seeds(const Reader* reader, const std::string& source)
{
    std::vector<Bytes> seeds;
    if (reader->seeds)
        reader->seeds(seeds);
    std::string wildcards = reader->seedFiles && !source.empty() ? reader->seedFiles : "";
    while (!wildcards.empty()) {
        size_t end = wildcards.find(';');
        std::string wildcard = source + "\\" + wildcards.substr(0, end);
        wildcards = end == std::string::npos ? "" : wildcards.substr(end + 1);
        std::replace(wildcard.begin(), wildcard.end(), '/', '\\');
        for (const std::string& path : Files(wildcard)) {
            Bytes bytes;
            if (LoadFile(path, bytes))
                seeds.push_back(bytes);
        }
    }
    return seeds;
}

size_t MaxSize(const std::vector<Bytes>& seeds)
{
    size_t largest = 0;
    for (const Bytes& s : seeds)
        largest = std::max(largest, s.size());
    return std::min<size_t>(std::max<size_t>(largest * 4, 4096), 1 << 20);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "list") {
        for (const Reader* r : Readers())
            if (!r->selfTest)
                Say("%s\n", r->name);
        return 0;
    }
    if (argc < 3 || !Table().count(argv[2]))
        return Usage();
    state.reader = Table()[argv[2]];
    // A pooled object read after its deletion finds nonsense, as one from the heap does under
    // the heap checker, rather than what it held.
    qzPoisonFreedBlocks(true);

    long iterations = 1000;
    unsigned long long first = 0;
    std::string source, fixtures, stderrLog, scratchOption;
    std::vector<std::string> positional;
    for (int i = 3; i < argc; i++) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--short")
            iterations = state.reader->shortRun;
        else if (a == "--iterations" && more)
            iterations = atol(argv[++i]);
        else if (a == "--seed" && more)
            state.seed = strtoull(argv[++i], nullptr, 10);
        else if (a == "--first" && more)
            first = strtoull(argv[++i], nullptr, 10);
        else if (a == "--timeout" && more)
            state.timeoutMs = (DWORD)atol(argv[++i]);
        else if (a == "--source" && more)
            source = argv[++i];
        else if (a == "--fixtures" && more)
            fixtures = argv[++i];
        else if (a == "--findings" && more)
            state.findingsDir = argv[++i];
        else if (a == "--stderr-log" && more)
            stderrLog = argv[++i];
        else if (a == "--scratch" && more)
            scratchOption = argv[++i];
        else if (a.compare(0, 2, "--") == 0)
            return Usage();
        else
            positional.push_back(a);
    }

    char temp[MAX_PATH];
    const char* scratch = scratchOption.empty() ? getenv("MORVA_TEST_SCRATCH") : scratchOption.c_str();
    if (!scratch) {
        GetTempPathA(sizeof temp, temp);
        temp[strlen(temp) ? strlen(temp) - 1 : 0] = '\0';
        scratch = temp;
    }
    state.scratchDir = scratch;

    std::vector<Bytes> seeds;
    if (command == "mutant") {
        if (positional.size() != 3)
            return Usage();
        NoWindowApp app;
        qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE);
        seeds = Seeds(state.reader, source);
        if (seeds.empty())
            return 2;
        Random random = Random::ForIteration(strtoull(positional[0].c_str(), nullptr, 10),
                                             strtoull(positional[1].c_str(), nullptr, 10));
        Bytes bytes = Mutate(seeds, state.reader->dictionary, random, MaxSize(seeds));
        int status = SaveFile(positional[2], bytes.data(), bytes.size()) ? 0 : 2;
        qzEntryCleanUp();
        return status;
    }
    if (command != "run" && command != "replay")
        return Usage();

    // Boxes nobody expects (a reader's message with no hook) are answered, so that a run never
    // waits for a person; their count is in the summary.
    static std::string firstBox;
    morvatest::DialogAnswerer answerer([](HWND box) {
        if (!state.boxes++) {
            morvatest::SeenDialog seen = morvatest::DialogAnswerer::Describe(box);
            firstBox = " (the first: \"" + seen.caption + "\": " + seen.text.substr(0, 100) + ")";
        }
        // Yes to "Continue?", else OK, else Cancel.
        for (int id : {IDYES, IDOK, IDCANCEL})
            if (GetDlgItem(box, id)) {
                morvatest::DialogAnswerer::Press(box, id);
                break;
            }
    });

    NoWindowApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE)) {
        Say("fuzz: the class library did not start\n");
        return 2;
    }
    if (state.reader->setUp)
        state.reader->setUp();

    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &state.readingThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    state.crashEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetUnhandledExceptionFilter(CrashFilter);
    signal(SIGABRT, OnAbort);
    std::set_terminate(OnTerminate);
    qzFatalErrorHook = OnFatalError;
    CloseHandle(CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr));
    if (!stderrLog.empty()) {
        state.stderrLog = CreateFileA(stderrLog.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
        if (state.stderrLog == INVALID_HANDLE_VALUE) {
            Say("fuzz: cannot read %s\n", stderrLog.c_str());
            return 2;
        }
        LARGE_INTEGER size;
        if (GetFileSizeEx(state.stderrLog, &size))
            state.stderrSeen = size.QuadPart;
    }

    DWORD started = GetTickCount();
    long fixturesRun = 0;
    if (command == "replay") {
        state.saveFindings = false;
        for (const std::string& path : positional) {
            Bytes bytes;
            if (!LoadFile(path, bytes)) {
                Say("fuzz: cannot read %s\n", path.c_str());
                return 2;
            }
            RunOne(bytes, ("file " + path).c_str());
        }
        Say("fuzz %s: %lu files replayed, no findings\n", state.reader->name, (unsigned long)positional.size());
    } else {
        seeds = Seeds(state.reader, source);
        if (seeds.empty()) {
            Say("fuzz: the reader %s has no seeds\n", state.reader->name);
            return 2;
        }
        // Saved findings first: each was a fault once and must stay mended.
        if (!fixtures.empty()) {
            for (const std::string& path : Files(fixtures + "\\" + state.reader->name + "\\*")) {
                Bytes bytes;
                if (LoadFile(path, bytes)) {
                    RunOne(bytes, ("fixture " + path.substr(path.find_last_of('\\') + 1)).c_str());
                    fixturesRun++;
                }
            }
        }
        for (size_t i = 0; i < seeds.size(); i++)
            RunOne(seeds[i], ("seed " + std::to_string(i)).c_str());
        size_t maxSize = MaxSize(seeds);
        for (unsigned long long i = first; i < first + (unsigned long long)iterations; i++) {
            Random random = Random::ForIteration(state.seed, i);
            Bytes bytes = Mutate(seeds, state.reader->dictionary, random, maxSize);
            RunOne(bytes, ("iteration " + std::to_string(i)).c_str());
        }
        double seconds = (GetTickCount() - started) / 1000.0;
        Say("fuzz %s: %ld mutants (seed %llu, from %llu) after %ld fixtures and %lu seeds in %.1f s, %.0f per "
            "second; %ld refused cleanly, %ld boxes answered%s%s; no findings\n",
            state.reader->name, iterations, state.seed, first, fixturesRun, (unsigned long)seeds.size(), seconds,
            seconds > 0 ? iterations / seconds : 0.0, state.refused, state.boxes, firstBox.c_str(),
            state.boxesRefused ? (", " + std::to_string(state.boxesRefused) + " refused unopened").c_str() : "");
    }
    if (state.reader->tearDown)
        state.reader->tearDown();
    if (state.refuseBoxes)
        UnhookWindowsHookEx(state.refuseBoxes);
    ReleaseDrawingContext();
    qzFatalErrorHook = nullptr;
    SetUnhandledExceptionFilter(nullptr);
    qzEntryCleanUp();
    CheckHeaps();
    if (state.boxes)
        Say("fuzz: %ld boxes answered in all%s\n", state.boxes, firstBox.c_str());
    return 0;
}
