// The help client: the native help engine's calls (seen through the engine seam, and once for
// real with the engine's own box answered), and the viewer protocol against a stand-in viewer
// process that records the commands it receives.
//
// The viewer's service is always "4000", so every case that talks to a viewer lives in this one
// file: its cases run one after another.
#include <doctest/doctest.h>

#include "support/dde_test_support.h"
#include "env_guard.h"
#include "foundation/qzHelp.h"
#include "foundation/qzStandardText.h"
#include "foundation/qzSysUtils.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

#include <cstring>
#include <string>
#include <vector>

using ddetest::HasLine;
using ddetest::Lines;

namespace {

// ---- The help engine seam ----

struct EngineCall {
    HWND window;
    std::string path;
    UINT command;
    ULONG_PTR data;
    std::string keyword;
};
std::vector<EngineCall> engineCalls;
HWND topWindow = nullptr;

BOOL recordEngine(HWND window, const char* path, UINT command, ULONG_PTR data)
{
    EngineCall call{window, path, command, data, ""};
    if (command == HELP_PARTIALKEY)
        call.keyword = reinterpret_cast<const char*>(data);
    engineCalls.push_back(call);
    return TRUE;
}

HWND theTopWindow()
{
    return topWindow;
}

struct NativeFixture {
    HWND (*oldTop)() = qzTopWindowHook;
    NativeFixture()
    {
        topWindow = CreateWindowExA(0, "STATIC", "help test", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
        qzTopWindowHook = theTopWindow;
        qzWinHelpHook = recordEngine;
        engineCalls.clear();
    }
    ~NativeFixture()
    {
        qzWinHelpHook = nullptr;
        qzTopWindowHook = oldTop;
        DestroyWindow(topWindow);
        topWindow = nullptr;
    }
};

}  // namespace

TEST_CASE_FIXTURE(NativeFixture, "help: native mode forms the help path and calls the engine")
{
    struct Case {
        const char* file;
        const char* path;
    };
    const Case cases[] = {
        {"guide", "guide.hlp"},
        {"guide.hlp", "guide.hlp"},
        {"guide.HLP", "guide.HLP.hlp"},  // only the exact lower-case extension counts
        {"c:\\help\\a.hl", "c:\\help\\a.hl.hlp"},
        {".hlp", ".hlp"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.file);
        qzHelpInstance help(TRUE);
        CHECK(help.Initialize(c.file));
        CHECK(help.GetHost() == nullptr);  // native mode has no viewer
        engineCalls.clear();
        CHECK(help.DisplayContents());
        REQUIRE(engineCalls.size() == 1);
        CHECK(engineCalls[0].path == c.path);
        CHECK(engineCalls[0].command == (UINT)HELP_FINDER);
        CHECK(engineCalls[0].window == topWindow);
    }

    qzHelpInstance help(TRUE);
    help.Initialize("manual");
    engineCalls.clear();
    CHECK(help.DisplayBlock(42));
    CHECK(help.KeywordSearch("trees"));
    CHECK_FALSE(help.DisplaySection(3));  // no sections in the help engine
    CHECK(help.LoadFile("other"));         // native: nothing to load
    CHECK(help.DisplayContents());
    REQUIRE(engineCalls.size() == 3);
    CHECK(engineCalls[0].command == (UINT)HELP_CONTEXT);
    CHECK(engineCalls[0].data == 42);
    CHECK(engineCalls[1].command == (UINT)HELP_PARTIALKEY);
    CHECK(engineCalls[1].keyword == "trees");
    CHECK(engineCalls[2].path == "other.hlp");
    CHECK(help.Quit());  // never connected
    CHECK_FALSE(help.IsConnected());
}

TEST_CASE_FIXTURE(NativeFixture, "help: native mode refuses without a file, a top window or room")
{
    qzHelpInstance noFile(TRUE);
    CHECK_FALSE(noFile.DisplayContents());
    CHECK_FALSE(noFile.DisplayBlock(1));
    CHECK_FALSE(noFile.KeywordSearch("x"));

    qzHelpInstance tooLong(TRUE);
    tooLong.Initialize(std::string(qzHELP_BUFFER_SIZE - 4, 'a').c_str());  // no room for ".hlp"
    CHECK_FALSE(tooLong.DisplayContents());

    qzHelpInstance help(TRUE);
    help.Initialize("manual");
    qzTopWindowHook = nullptr;
    CHECK_FALSE(help.DisplayContents());
    CHECK(engineCalls.empty());
}

namespace {

struct BoxOf {
    DWORD pid;
    HWND found;
};

// A box of the help engine: the process that owns the engine's window "MS_WINHELP".
BOOL CALLBACK findBoxOf(HWND h, LPARAM p)
{
    auto* b = reinterpret_cast<BoxOf*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char cls[64];
    GetClassNameA(h, cls, sizeof cls);
    if (pid == b->pid && std::string(cls) == "#32770" && IsWindowVisible(h)) {
        b->found = h;
        return FALSE;
    }
    return TRUE;
}

DWORD helpEnginePid()
{
    DWORD pid = 0;
    if (HWND engine = FindWindowA("MS_WINHELP", nullptr))
        GetWindowThreadProcessId(engine, &pid);
    return pid;
}

struct EngineWatch {
    BoxOf box{0, nullptr};
    morvatest::SeenDialog seen;
    // Opened while the box shows: a process id alone may name another program once the engine ends.
    HANDLE engine = nullptr;
    volatile LONG stop = 0;
};

DWORD WINAPI watchEngine(LPVOID p)
{
    auto* w = static_cast<EngineWatch*>(p);
    for (int i = 0; i < 600 && !w->stop; i++) {  // a bound against hanging
        BoxOf box{helpEnginePid(), nullptr};
        if (box.pid)
            EnumWindows(findBoxOf, reinterpret_cast<LPARAM>(&box));
        if (box.found) {
            morvatest::SeenDialog seen = morvatest::DialogAnswerer::Describe(box.found);
            if (!seen.text.empty()) {  // else still being built
                w->box = box;
                w->seen = seen;
                w->engine = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, box.pid);
                morvatest::DialogAnswerer::Press(box.found, IDNO);
                return 0;
            }
        }
        Sleep(50);
    }
    return 0;
}

}  // namespace

TEST_CASE("help: the real help engine is called with the top window")
{
    HWND window = CreateWindowExA(0, "STATIC", "help owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND (*oldTop)() = qzTopWindowHook;
    topWindow = window;
    qzTopWindowHook = theTopWindow;
    std::string dir = morvatest::ScratchDir("help_engine");
    qzHelpInstance help(TRUE);
    help.Initialize((dir + "\\missing").c_str());

    // The engine runs as its own program and reports the missing file in a box of its own, which
    // may hold up the call: a second thread answers it.
    EngineWatch watch;
    HANDLE watcher = CreateThread(nullptr, 0, watchEngine, &watch, 0, nullptr);
    REQUIRE(watcher != nullptr);
    CHECK(help.DisplayContents());
    ddetest::PumpUntil([&] { return WaitForSingleObject(watcher, 0) == WAIT_OBJECT_0; }, 15000);
    InterlockedExchange(&watch.stop, 1);
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    // The engine got the help path, ".hlp" added: its box names the file it cannot find.
    CHECK(watch.box.found != nullptr);
    CHECK(watch.box.pid != GetCurrentProcessId());
    CHECK(watch.seen.text.find("help_engine\\missing.hlp") != std::string::npos);

    // End the engine this test started.
    if (watch.engine) {
        TerminateProcess(watch.engine, 0);
        WaitForSingleObject(watch.engine, 5000);
        CloseHandle(watch.engine);
    }
    qzTopWindowHook = oldTop;
    topWindow = nullptr;
    DestroyWindow(window);
}

namespace {

// ---- The viewer ----

// Lines the stand-in viewer wrote.
struct ViewerLog {
    std::string path;
    std::vector<std::string> Read() const { return Lines(morvatest::ReadFile(path)); }
    bool Has(const std::string& line) const { return HasLine(Read(), line); }
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& l : Read())
            if (l.compare(0, prefix.size(), prefix) == 0)
                n++;
        return n;
    }
    // The process ids of every start.
    std::vector<DWORD> Pids() const
    {
        std::vector<DWORD> out;
        for (const auto& l : Read())
            if (l.compare(0, 6, "start ") == 0)
                out.push_back((DWORD)strtoul(l.c_str() + 6, nullptr, 10));
        return out;
    }
};

// Sets up a folder holding the stand-in under the viewer's name, on the search path; at the end
// ends every viewer it started that still runs.
struct ViewerFixture {
    morvatest::EnvGuard env;
    std::string dir;
    ViewerLog log;

    explicit ViewerFixture(const char* name, const char* mode = nullptr)
    {
        dir = morvatest::ScratchDir(name);
        std::string program = ddetest::ThisProgram();
        std::string standIn = program.substr(0, program.rfind('\\') + 1) + "sorbel_standin.exe";
        CopyFileA(standIn.c_str(), (dir + "\\sorbel.exe").c_str(), FALSE);
        log.path = dir + "\\viewer.log";
        env.Set("PATH", (dir + ";" + ddetest::Env("PATH")).c_str());
        env.Set("MORVA_SORBEL_LOG", log.path.c_str());
        env.Set("MORVA_SORBEL_MODE", mode);
    }
    ~ViewerFixture()
    {
        for (DWORD pid : log.Pids()) {
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
            if (!process)
                continue;
            // A viewer that ended long ago may have left its id to another program.
            if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0 && IsViewer(process)) {
                TerminateProcess(process, 0);
                WaitForSingleObject(process, 5000);
            }
            CloseHandle(process);
        }
        qzIPCCleanUp();
    }
    static bool IsViewer(HANDLE process)
    {
        // Looked up: the headers' target system predates the call.
        typedef BOOL(WINAPI * ImageName)(HANDLE, DWORD, LPSTR, PDWORD);
        static const ImageName query = reinterpret_cast<ImageName>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA")));
        char image[MAX_PATH];
        DWORD size = sizeof image;
        if (!query || !query(process, 0, image, &size))
            return false;
        std::string name(image, size);
        return name.size() >= 10 && _stricmp(name.c_str() + name.size() - 10, "sorbel.exe") == 0;
    }
    bool StandInPresent() { return ddetest::FileExists(dir + "\\sorbel.exe"); }
    bool WaitEnded(DWORD pid)
    {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (!process)
            return true;
        bool ended = ddetest::PumpUntil([process] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; });
        CloseHandle(process);
        return ended;
    }
};

class CountingHelp : public qzHelpInstance
{
public:
    void OnQuit() override { quits++; }
    int quits = 0;
};

}  // namespace

TEST_CASE("help: the viewer is started, driven, and found again after it quits")
{
    ViewerFixture viewer("help_viewer");
    REQUIRE(viewer.StandInPresent());

    CountingHelp help;
    CHECK_FALSE(help.IsNative());
    CHECK(help.GetPort() == -1);
    CHECK(help.Initialize("manual", 1234));
    CHECK(std::string(help.GetHost()) == "dummy");
    CHECK(help.GetPort() == 1234);

    // The first command starts the viewer; every command after goes down the same conversation.
    CHECK(help.LoadFile());
    CHECK(help.IsConnected());
    CHECK(help.GetPort() == 4000);  // whatever was asked for
    REQUIRE(help.GetConnection() != nullptr);
    CHECK(std::string(help.GetConnection()->GetTopicName()) == "SORBEL");
    CHECK(help.DisplayContents());
    CHECK(help.DisplaySection(3));
    CHECK(help.DisplayBlock(77L));
    CHECK(help.KeywordSearch("trees and shrubs"));
    CHECK(help.LoadFile("second.hyp"));
    CHECK(std::string(help.GetHelpFile()) == "second.hyp");
    // One line per command: a line break could smuggle in another command, a cut name ask for
    // another file.
    CHECK_FALSE(help.KeywordSearch("x\nf evil"));
    CHECK_FALSE(help.KeywordSearch(std::string(qzHELP_BUFFER_SIZE, 'k').c_str()));

    auto lines = viewer.log.Read();
    REQUIRE(viewer.log.Pids().size() == 1);
    DWORD firstPid = viewer.log.Pids()[0];
    CHECK(HasLine(lines, "start " + std::to_string(firstPid) + " -server 4000"));
    const std::vector<std::string> expected = {"cmd f manual", "cmd s -1", "cmd s 3", "cmd b 77",
                                               "cmd k trees and shrubs", "cmd f second.hyp"};
    std::vector<std::string> commands;
    for (const auto& l : lines)
        if (l.compare(0, 4, "cmd ") == 0)
            commands.push_back(l);
    CHECK(commands == expected);

    // The viewer quits: the client hears of it and forgets the conversation.
    CHECK(help.KeywordSearch("quit-viewer"));
    CHECK(ddetest::PumpUntil([&] { return !help.IsConnected(); }));
    CHECK(help.quits == 1);
    CHECK(help.GetConnection() == nullptr);
    CHECK(help.GetPort() == -1);
    CHECK(help.connections.Number() == 0);
    CHECK(viewer.WaitEnded(firstPid));

    // So the next command starts a new viewer.
    CHECK(help.DisplayContents());
    CHECK(help.IsConnected());
    REQUIRE(viewer.log.Pids().size() == 2);
    CHECK(viewer.log.Count("cmd s -1") == 2);

    // Quit ends the conversation and forgets it too; the viewer stays, and the next command
    // finds it again without starting another.
    CHECK(help.Quit());
    CHECK_FALSE(help.IsConnected());
    CHECK(help.GetConnection() == nullptr);
    CHECK(help.connections.Number() == 0);
    CHECK(ddetest::PumpUntil([&] { return viewer.log.Count("disconnect") >= 2; }));
    CHECK(help.DisplayBlock(5L));
    CHECK(viewer.log.Has("cmd b 5"));
    CHECK(viewer.log.Pids().size() == 2);
    CHECK(help.Quit());
    CHECK(help.Quit());  // nothing left to end
}

TEST_CASE("help: a viewer that is not on the search path is not started")
{
    ViewerFixture viewer("help_viewer_missing");
    // The stand-in sits in the working directory only: never run from there.
    std::string elsewhere = morvatest::ScratchDir("help_viewer_cwd");
    CopyFileA((viewer.dir + "\\sorbel.exe").c_str(), (elsewhere + "\\sorbel.exe").c_str(), FALSE);
    DeleteFileA((viewer.dir + "\\sorbel.exe").c_str());
    char oldDir[MAX_PATH];
    GetCurrentDirectoryA(sizeof oldDir, oldDir);
    SetCurrentDirectoryA(elsewhere.c_str());

    qzHelpInstance help;
    help.Initialize("manual");
    {
        morvatest::DialogAnswerer none(IDOK);
        CHECK_FALSE(help.DisplayContents());
        CHECK(none.Count() == 0);  // not startable: no message
    }
    CHECK_FALSE(help.IsConnected());
    CHECK(viewer.log.Pids().empty());
    SetCurrentDirectoryA(oldDir);

    qzHelpInstance noFile;
    noFile.Initialize(nullptr);
    CHECK_FALSE(noFile.Run());
    CHECK_FALSE(noFile.DisplayContents());
}

TEST_CASE("help: a viewer that never answers gives the time-out box")
{
    ViewerFixture viewer("help_viewer_silent", "silent");
    REQUIRE(viewer.StandInPresent());
    qzSetLanguage(qzLANGUAGE_ENGLISH);
    qzHelpInstance help;
    help.Initialize("manual");
    morvatest::DialogAnswerer ok(IDOK);
    CHECK_FALSE(help.DisplayContents());
    REQUIRE(ok.Count() == 1);
    CHECK(ok.Seen()[0].caption == "Error");
    CHECK(ok.Seen()[0].text.find("Connection to Sorbel timed out in 15 seconds") != std::string::npos);
    CHECK_FALSE(help.IsConnected());
    CHECK(viewer.log.Pids().size() == 1);
}

TEST_CASE("help: the class record makes a viewer-mode instance")
{
    qzClassRecord::InitializeClasses();
    qzObject* made = qzCreateObjectByName("qzHelpInstance");
    REQUIRE(made != nullptr);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzClient)));
    CHECK_FALSE(static_cast<qzHelpInstance*>(made)->IsNative());
    delete made;
    CHECK(qzCreateObjectByName("qzHelpConnection") == nullptr);
}
