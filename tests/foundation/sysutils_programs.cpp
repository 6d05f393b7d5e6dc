// Starting programs, and the fatal ends of the program seen from outside (child processes).
//
// The children are this test program itself, started with a test-case filter and an environment
// variable that tells the child case what to do; without the variable the child cases do nothing.
#include <doctest/doctest.h>

#include "child_run.h"
#include "env_guard.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

#include <shellapi.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace {

std::string childVar(const char* name)
{
    char buf[MAX_PATH];
    return qzGetEnv(name, buf, sizeof buf) ? std::string(buf) : std::string();
}

// The arguments the child saw, split the way its runtime splits them.
std::vector<std::string> splitCommandLine(const std::string& line)
{
    std::wstring wide(line.begin(), line.end());
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(wide.c_str(), &count);
    std::vector<std::string> out;
    for (int i = 0; i < count; i++) {
        std::wstring w(args[i]);
        out.push_back(std::string(w.begin(), w.end()));
    }
    LocalFree(args);
    return out;
}

bool waitForFile(const std::string& path)
{
    for (int i = 0; i < 600; i++) {  // a bound against hanging, not a speed check
        if (qzFileExists(path.c_str()))
            return true;
        Sleep(50);
    }
    return false;
}

int yields = 0;
void countYield()
{
    yields++;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

int timerTicks = 0;
void CALLBACK countTick(HWND, UINT, UINT_PTR, DWORD) { timerTicks++; }

// In the child: answers every box (No to "Continue?", OK to the rest) and appends each box's text
// to a file, so the parent sees what the child showed before it ended. The answer comes from a
// timer in the box's own loop: Wine fills in the fatal exit's text only after activating the box.
std::string childLog;
HWND childBox = nullptr;

void CALLBACK answerChildBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    std::string text = morvatest::DialogAnswerer::Describe(childBox).text;
    FILE* f = fopen(childLog.c_str(), "ab");
    if (f) {
        fprintf(f, "%s|", text.c_str());
        fclose(f);
    }
    bool question = text.find("Continue?") != std::string::npos;
    morvatest::DialogAnswerer::Press(childBox, question ? IDNO : IDOK);
}

struct ChildAnswerer {
    explicit ChildAnswerer(const std::string& log)
        : answerer([](HWND box) {
              childBox = box;
              SetTimer(nullptr, 0, 50, answerChildBox);
          })
    {
        childLog = log;
    }
    morvatest::DialogAnswerer answerer;
};

}  // namespace

// ---- Child cases ----

TEST_CASE("sysutils child: record the command line")
{
    std::string out = childVar("MORVA_SYSUTILS_CHILD_OUT");
    if (out.empty())
        return;
    morvatest::WriteFile(out + ".tmp", GetCommandLineA());
    MoveFileA((out + ".tmp").c_str(), out.c_str());
}

TEST_CASE("sysutils child: fatal error")
{
    std::string marker = childVar("MORVA_SYSUTILS_CHILD_MARK");
    if (marker.empty())
        return;
    ChildAnswerer answer(marker + ".boxes");
    // The real exit, box and all, is what the parent looks for.
    qzFatalErrorHook = nullptr;
    qzFatalError("boom", qzFATAL_ERROR_TITLE);
    morvatest::WriteFile(marker, "returned");
}

TEST_CASE("sysutils child: error answered No")
{
    std::string marker = childVar("MORVA_SYSUTILS_CHILD_MARK");
    if (marker.empty())
        return;
    ChildAnswerer answer(marker + ".boxes");
    qzError("cannot go on", qzINTERNAL_ERROR_TITLE);
    morvatest::WriteFile(marker, "returned");
}

// ---- Parent cases ----

TEST_CASE("qzExecute with an argument vector passes each argument intact and waits")
{
    std::string dir = morvatest::ScratchDir("sysutils_exec_argv");
    std::string out = dir + "\\cmdline.txt";
    morvatest::EnvGuard env;
    env.Set("MORVA_SYSUTILS_CHILD_OUT", out.c_str());

    std::string program = morvatest::ThisProgram();
    const char* args[] = {program.c_str(),
                          "--test-case=sysutils child: record the command line",
                          "--no-version",
                          "two words",
                          "quote\"inside",
                          "trailing\\",
                          "back\\\\\"slashes",
                          "",
                          "& echo injected | x > y",
                          nullptr};
    CHECK(qzExecute(args, TRUE) == 0);
    // Waiting means the child has finished writing before qzExecute returns.
    REQUIRE(qzFileExists(out.c_str()));
    std::vector<std::string> seen = splitCommandLine(morvatest::ReadFile(out));
    REQUIRE(seen.size() == 9);
    CHECK(_stricmp(seen[0].c_str(), program.c_str()) == 0);
    for (int i = 1; i < 9; i++)
        CHECK(seen[i] == args[i]);
}

TEST_CASE("qzExecute with a command string, quoted program path, wait and no wait")
{
    std::string dir = morvatest::ScratchDir("sysutils_exec_cmd");
    std::string out = dir + "\\cmdline.txt";
    morvatest::EnvGuard env;
    env.Set("MORVA_SYSUTILS_CHILD_OUT", out.c_str());

    std::string command = "\"" + morvatest::ThisProgram() + "\" \"--test-case=sysutils child: record*\" --no-version plain";
    // While it waits, the program's messages are served through the yield hook.
    yields = 0;
    qzYieldHook = countYield;
    timerTicks = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 10, countTick);
    CHECK(qzExecute(command.c_str(), TRUE) == 0);
    KillTimer(nullptr, timer);
    qzYieldHook = nullptr;
    REQUIRE(qzFileExists(out.c_str()));
    CHECK(yields > 0);
    CHECK(timerTicks > 0);
    std::vector<std::string> seen = splitCommandLine(morvatest::ReadFile(out));
    REQUIRE(seen.size() >= 2);
    CHECK(seen.back() == "plain");

    qzRemoveFile(out.c_str());
    CHECK(qzExecute(command.c_str(), FALSE) == TRUE);
    CHECK(waitForFile(out));
}

TEST_CASE("qzShell hands the command to COMSPEC with /c")
{
    std::string dir = morvatest::ScratchDir("sysutils_shell_comspec");
    std::string out = dir + "\\cmdline.txt";
    morvatest::EnvGuard env;
    env.Set("MORVA_SYSUTILS_CHILD_OUT", out.c_str());
    env.Set("COMSPEC", morvatest::ThisProgram().c_str());
    CHECK(qzShell("\"--test-case=sysutils child: record*\" --no-version") == TRUE);
    REQUIRE(waitForFile(out));
    std::vector<std::string> seen = splitCommandLine(morvatest::ReadFile(out));
    REQUIRE(seen.size() == 4);
    CHECK(seen[1] == "/c");
    CHECK(seen[2] == "--test-case=sysutils child: record*");
}

TEST_CASE("qzShell runs the command interpreter")
{
    std::string dir = morvatest::ScratchDir("sysutils_shell");
    std::string out = dir + "\\shell.txt";
    std::string command = "echo shelled> \"" + out + "\"";
    CHECK(qzShell(command.c_str()) == TRUE);
    REQUIRE(waitForFile(out));
    for (int i = 0; i < 100 && morvatest::ReadFile(out).find("shelled") == std::string::npos; i++)
        Sleep(50);
    CHECK(morvatest::ReadFile(out).find("shelled") != std::string::npos);
}

TEST_CASE("program lookup never uses the working directory")
{
    std::string dir = morvatest::ScratchDir("sysutils_resolve");
    REQUIRE(morvatest::WriteFile(dir + "\\qzplanted.exe", "MZ"));
    REQUIRE(morvatest::WriteFile(dir + "\\cmd.exe", "MZ"));
    REQUIRE(morvatest::WriteFile(dir + "\\run.bat", "@echo off\r\n"));
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof saved, saved);
    REQUIRE(SetCurrentDirectoryA(dir.c_str()));
    morvatest::EnvGuard env;
    char path[4096];
    GetEnvironmentVariableA("PATH", path, sizeof path);
    env.Set("PATH", (std::string(".;") + path).c_str());

    char found[MAX_PATH];
    CHECK_FALSE(qzResolveProgram("qzplanted", found, sizeof found, TRUE));
    CHECK_FALSE(qzResolveProgram("qzplanted.exe", found, sizeof found, TRUE));
    CHECK(qzExecute("qzplanted", FALSE) == 0);
    REQUIRE(qzResolveProgram("cmd", found, sizeof found, TRUE));
    CHECK(_stricmp(qzPathOnly(found), dir.c_str()) != 0);
    CHECK(qzIsAbsolutePath(found));
    // Naming the directory is explicit and allowed.
    REQUIRE(qzResolveProgram(".\\qzplanted", found, sizeof found, TRUE));
    CHECK(_stricmp(found, (dir + "\\qzplanted.exe").c_str()) == 0);
    // Batch files go through the interpreter: never with an argument vector.
    CHECK(qzResolveProgram(".\\run.bat", found, sizeof found, TRUE));
    CHECK_FALSE(qzResolveProgram(".\\run.bat", found, sizeof found, FALSE));
    const char* batch[] = {".\\run.bat", "x", nullptr};
    CHECK(qzExecute(batch, FALSE) == 0);
    SetCurrentDirectoryA(saved);

    const char* empty[] = {nullptr};
    CHECK(qzExecute(empty, FALSE) == 0);
    CHECK(qzExecute((const char*)nullptr, FALSE) == 0);
    CHECK(qzExecute("", FALSE) == 0);
    CHECK(qzExecute("no-such-program-anywhere arg", TRUE) == 0);
}

TEST_CASE("qzFatalError ends the process with the fatal box")
{
    std::string dir = morvatest::ScratchDir("sysutils_fatal");
    std::string marker = dir + "\\returned.txt";
    morvatest::EnvGuard env;
    env.Set("MORVA_SYSUTILS_CHILD_MARK", marker.c_str());
    DWORD code = morvatest::RunChildCase("sysutils child: fatal error");
    CHECK(code != 0);
    CHECK_FALSE(qzFileExists(marker.c_str()));
    CHECK(morvatest::ReadFile(marker + ".boxes") == "Vintrel Fatal Error: boom|");
}

TEST_CASE("answering No to the error box ends the program")
{
    std::string dir = morvatest::ScratchDir("sysutils_fatal_no");
    std::string marker = dir + "\\returned.txt";
    morvatest::EnvGuard env;
    env.Set("MORVA_SYSUTILS_CHILD_MARK", marker.c_str());
    DWORD code = morvatest::RunChildCase("sysutils child: error answered No");
    CHECK(code != 0);
    CHECK_FALSE(qzFileExists(marker.c_str()));
    CHECK(morvatest::ReadFile(marker + ".boxes") == "cannot go on\nContinue?|Fatal error: exiting|");
}
