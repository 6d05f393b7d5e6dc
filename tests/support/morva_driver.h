// Driving a program of the build from a test in another process: starting it in the test
// prefix, talking to its DDE servers, and watching the desktop for its windows and boxes.
#ifndef MORVA_TESTS_SUPPORT_MORVA_DRIVER_H
#define MORVA_TESTS_SUPPORT_MORVA_DRIVER_H

#include "foundation/qzDDE.h"
#include "support/dialog_answerer.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace morvatest {

// A program beside the test program (in the build's bin folder).
std::string ProgramPath(const std::string& exeName);
// Puts the folder of the build's programs in front of PATH in the environment for a child
// (unless it names PATH itself), so that the default definition list beside morva.exe is found
// whatever "MORVA" names.
void PutProgramFolderOnPath(std::vector<std::pair<std::string, std::string>>* environment);
// A DDE service name no other test process uses at the same time.
std::string UniqueService();

// One run of a program. Environment entries replace (or add) variables for the child only; an
// empty value sets the variable empty.
class ProgramRun {
public:
    ProgramRun(const std::string& program, const std::string& arguments,
               const std::vector<std::pair<std::string, std::string>>& environment = {});
    // Ends the program when it is still running.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return process != nullptr; }
    // Why the program did not start (the system's error code), 0 when it did.
    DWORD StartError() const { return process ? 0 : startError; }
    DWORD Pid() const { return pid; }
    bool Running() const;
    // Waits for the program to end, dispatching this thread's messages; FALSE on time-out.
    bool WaitExit(DWORD ms, DWORD* exitCode = nullptr);
    void Kill();

private:
    HANDLE process = nullptr;
    DWORD pid = 0;
    DWORD startError = 0;
};

// A DDE conversation of this process as client, through the class library's DDE client (which
// knows the quirks of Wine's DDEML).
class DdeClient {
public:
    DdeClient();
    ~DdeClient();
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    // Tries until a server answers or waitMs pass (0: once).
    bool Connect(const std::string& service, const std::string& topic, DWORD waitMs = 0);
    bool Connected() const { return connection != nullptr; }
    void Disconnect();
    // TRUE when the server acknowledged the text.
    bool Execute(const std::string& text);
    // FALSE when the server gave no data.
    bool Request(const std::string& item, std::string* answer);
    // The DDEML error of the last request that gave no data (a refusal, a time-out).
    UINT LastError() const { return lastError; }
    // TRUE when the server acknowledged the data.
    bool Poke(const std::string& item, const std::string& text);

private:
    qzClient* client;
    qzConnectionBase* connection = nullptr;
    UINT lastError = 0;
};

// ---- The desktop watcher ----

DWORD WindowProcess(HWND window);
// Visible top-level windows, of one process or (pid 0) of all.
std::vector<HWND> TopWindows(DWORD pid = 0);
// Every descendant window, in the order the system lists them.
std::vector<HWND> ChildWindows(HWND parent);
// Dispatches this thread's messages until the condition holds or ms pass; answers the condition.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);
// The first visible top-level window of the process (0: any) with the title and (when given) the
// window class, waiting up to ms; null when none showed.
HWND WaitForWindow(DWORD pid, const std::string& title, DWORD ms, const std::string& windowClass = "");
// A message box or dialog box ("#32770") of the process (0: any) whose caption is the one given,
// waiting up to ms. Its description is read once its text is in place.
HWND WaitForBox(DWORD pid, const std::string& caption, DWORD ms, SeenDialog* seen = nullptr);
// Presses the button with the label (case and '&' aside); FALSE when the box has none.
bool PressButton(HWND box, const std::string& label);
// Waits until the window is gone.
bool WaitGone(HWND window, DWORD ms);

}  // namespace morvatest

#endif
