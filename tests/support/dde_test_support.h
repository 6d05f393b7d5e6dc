// Helpers of the DDE and help-client tests: message pumping with a bound, child processes,
// little files.
#ifndef MORVA_TESTS_SUPPORT_DDE_TEST_SUPPORT_H
#define MORVA_TESTS_SUPPORT_DDE_TEST_SUPPORT_H

#include <windows.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ddetest {

// Dispatches messages (DDEML delivers its callbacks through them) until the condition holds or
// the bound passes; answers the condition. The bound only guards against hanging.
inline bool PumpUntil(const std::function<bool()>& done, DWORD boundMs = 20000)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start > boundMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

inline std::string Env(const char* name)
{
    char buf[1024];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

inline std::string ThisProgram()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

inline bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& wanted)
{
    for (const auto& l : lines)
        if (l == wanted)
            return true;
    return false;
}

// This test program run on one child test case (the environment is inherited). The destructor
// ends the child if it is still running.
class Child {
public:
    explicit Child(const char* testCase)
    {
        std::string line = "\"" + ThisProgram() + "\" --no-version --minimal \"--test-case=" + testCase + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
    }
    ~Child()
    {
        if (!started)
            return;
        if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 99);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return started; }
    bool Ended() const { return started && WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }
    // Pumps this process's messages while waiting; the exit code, or 99 when it did not end.
    DWORD Wait(DWORD boundMs = 30000)
    {
        if (!PumpUntil([this] { return Ended(); }, boundMs))
            return 99;
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }

private:
    bool started = false;
    PROCESS_INFORMATION pi = {};
};

}  // namespace ddetest

#endif
