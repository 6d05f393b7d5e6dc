// Children of a test: this test program itself, started on one test case.
#ifndef MORVA_TESTS_FOUNDATION_CHILD_RUN_H
#define MORVA_TESTS_FOUNDATION_CHILD_RUN_H

#include <doctest/doctest.h>

#include <windows.h>

#include <string>

namespace morvatest {

inline std::string ThisProgram()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// Runs this program on one test case and returns its exit code (99 when it had to be ended).
inline DWORD RunChildCase(const char* testCase)
{
    std::string line = "\"" + ThisProgram() + "\" --no-version --minimal \"--test-case=" + testCase + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    REQUIRE(CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0)  // a bound against hanging
        TerminateProcess(pi.hProcess, 99);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

}  // namespace morvatest

#endif
