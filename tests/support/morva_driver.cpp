/*
 * Starts programs as child processes and drives them from outside, through DDE conversations and
 * through their windows. ProgramRun keeps the process handle and id, and the window searches use
 * such an id to pick out one program's windows. A typical path is to wait for a box, press one of
 * its buttons by label and wait until it is gone. The bounded waits for conditions run through
 * PumpUntil, so this thread goes on dispatching messages, which DDEML needs to deliver its
 * callbacks. A DdeClient must be connected before it can execute, request or poke.
 */
#include "support/morva_driver.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace morvatest {

std::string ProgramPath(const std::string& exeName)
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string self(path, n);
    size_t slash = self.find_last_of("\\/");
    // The separator is kept: from "C:\t\a.exe", the name "morva.exe" gives "C:\t\morva.exe".
    // Without a separator the bare name is returned.
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + exeName;
}

// Puts the test program's folder in front of the inherited PATH, so it is searched first. An entry
// "PATH" already in the list is left as it is.
void PutProgramFolderOnPath(std::vector<std::pair<std::string, std::string>>* environment)
{
    for (const auto& entry : *environment)
        if (entry.first == "PATH")
            return;
    std::string program = ProgramPath("morva.exe");
    std::string path = program.substr(0, program.find_last_of("\\/"));
    char old[8192] = "";
    DWORD n = GetEnvironmentVariableA("PATH", old, sizeof old);
    // When the buffer is too small the call returns the size needed, not a length. Such a PATH is
    // left out and the program's folder stands alone.
    if (n > 0 && n < sizeof old)
        path += std::string(";") + old;
    environment->push_back({"PATH", path});
}

std::string UniqueService()
{
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter separates
    // calls within one: process 1234 gets "morvatest1234x1", then "morvatest1234x2".
    return "morvatest" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(++counter);
}

// ---- ProgramRun ----

namespace {

// Windows ignores case in variable names. With this order a change to "PATH" replaces an inherited
// "Path" instead of adding a second entry, and the block comes out sorted by name.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return _stricmp(a.c_str(), b.c_str()) < 0; }
};

std::string EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& changes)
{
    std::map<std::string, std::string, NoCase> variables;
    char* strings = GetEnvironmentStringsA();
    // The strings lie end to end, each with its own terminator, and an empty string marks the end.
    for (const char* p = strings; p && *p; p += strlen(p) + 1) {
        // Searching from the second character splits "=C:=C:\dir" into the name "=C:" and the
        // value "C:\dir".
        const char* equals = strchr(p + 1, '=');  // names may start with '='
        if (equals)
            variables[std::string(p, equals)] = equals + 1;
    }
    if (strings)
        FreeEnvironmentStringsA(strings);
    // Applied after the inherited variables so that the changes win; of two changes to one name,
    // the later counts.
    for (const auto& change : changes)
        variables[change.first] = change.second;
    std::string block;
    for (const auto& v : variables) {
        block += v.first + "=" + v.second;
        block += '\0';
    }
    // The extra terminator closes the block: A=1 and B=2 become "A=1\0B=2\0\0".
    block += '\0';
    return block;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& program, const std::string& arguments,
                       const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::string line = "\"" + program + "\"";
    if (!arguments.empty())
        line += " " + arguments;
    std::string block = EnvironmentBlock(environment);
    // What the program prints (its script engine's echo) stays out of the test's output.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    // The handle has to be inheritable, and CreateProcessA must be told to inherit, or the child
    // could not use it as its standard handles.
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    PROCESS_INFORMATION pi;
    // CreateProcessA takes the command line as a writable buffer, hence this terminated copy.
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back(0);
    // On a loaded machine Wine now and then fails to start a process (its server busy); a few
    // tries a moment apart, and the last error kept for the test's report.
    BOOL made = FALSE;
    for (int attempt = 0; attempt < 4 && !made; attempt++) {
        // The pauses are 250, 500 and 750 ms, so four failed tries spend 1.5 seconds waiting. An
        // error from an early try stays in startError even if a later one succeeds.
        if (attempt > 0)
            Sleep(250 * attempt);
        made = CreateProcessA(program.c_str(), writable.data(), nullptr, nullptr, TRUE, 0, (LPVOID)block.data(),
                              nullptr, &si, &pi);
        if (!made)
            startError = GetLastError();
    }
    if (nul != INVALID_HANDLE_VALUE)
        CloseHandle(nul);
    if (made) {
        CloseHandle(pi.hThread);
        // Kept open for waiting and for the exit code; while it is open the system cannot give the
        // process id to another process.
        process = pi.hProcess;
        pid = pi.dwProcessId;
    }
}

ProgramRun::~ProgramRun()
{
    Kill();
    if (process)
        CloseHandle(process);
}

bool ProgramRun::Running() const
{
    return process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// The exit code is written only if the process ended within the bound; otherwise the caller's
// variable keeps its value.
bool ProgramRun::WaitExit(DWORD ms, DWORD* exitCode)
{
    if (!process)
        return false;
    bool ended = PumpUntil([this] { return !Running(); }, ms);
    if (ended && exitCode)
        GetExitCodeProcess(process, exitCode);
    return ended;
}

void ProgramRun::Kill()
{
    if (Running()) {
        TerminateProcess(process, 99);
        // TerminateProcess only begins the ending, so this waits up to five seconds for the
        // process to be gone.
        WaitForSingleObject(process, 5000);
    }
}

// ---- DdeClient ----

DdeClient::DdeClient()
{
    qzIPCInitialize();
    client = new qzClient;
}

DdeClient::~DdeClient()
{
    // The connection goes before the client that made it.
    Disconnect();
    delete client;
}

bool DdeClient::Connect(const std::string& service, const std::string& topic, DWORD waitMs)
{
    Disconnect();
    DWORD start = GetTickCount();
    for (;;) {
        connection = client->MakeConnection("", service.c_str(), topic.c_str());
        // Tested after the attempt, so even a bound of 0 gives one try.
        if (connection || GetTickCount() - start >= waitMs)
            break;
        // The condition never holds, which makes this a 100 ms pause that still dispatches
        // messages.
        PumpUntil([] { return false; }, 100);
    }
    return connection != nullptr;
}

void DdeClient::Disconnect()
{
    if (!connection)
        return;
    connection->Disconnect();
    delete connection;
    connection = nullptr;
}

bool DdeClient::Execute(const std::string& text)
{
    return connection && connection->Execute(text.c_str());
}

bool DdeClient::Request(const std::string& item, std::string* answer)
{
    char* data = connection ? connection->Request(item.c_str()) : nullptr;
    if (!data) {
        // Without a connection there was no DDE call to ask about, so the error is set by hand.
        lastError = connection ? DdeGetLastError(qzIPCGetInstance()) : DMLERR_NO_CONV_ESTABLISHED;
        return false;
    }
    if (answer)
        *answer = data;
    return true;
}

bool DdeClient::Poke(const std::string& item, const std::string& text)
{
    return connection && connection->Poke(item.c_str(), text.c_str());
}

// ---- The desktop watcher ----

DWORD WindowProcess(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

namespace {

struct TopSearch {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTop(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<TopSearch*>(data);
    // A process id of 0 matches the visible top windows of every process.
    if (IsWindowVisible(window) && (!search->pid || WindowProcess(window) == search->pid))
        search->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

}  // namespace

std::vector<HWND> TopWindows(DWORD pid)
{
    TopSearch search{pid, {}};
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Unlike TopWindows, this includes hidden windows, and it reaches children of children too.
std::vector<HWND> ChildWindows(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms)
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
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 it gives
        // 32 ms.
        if (GetTickCount() - start >= ms)
            return false;
        // Wakes at once for a new message, and after 20 ms at the latest because a condition such
        // as a process ending brings no message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// The title must match exactly, while an empty class accepts any. Null means the bound passed.
HWND WaitForWindow(DWORD pid, const std::string& title, DWORD ms, const std::string& windowClass)
{
    HWND found = nullptr;
    PumpUntil(
        [&] {
            for (HWND w : TopWindows(pid))
                if (WindowTitle(w) == title && (windowClass.empty() || WindowClass(w) == windowClass)) {
                    found = w;
                    return true;
                }
            return false;
        },
        ms);
    return found;
}

HWND WaitForBox(DWORD pid, const std::string& caption, DWORD ms, SeenDialog* seen)
{
    HWND box = WaitForWindow(pid, caption, ms, "#32770");
    if (!box)
        return nullptr;
    SeenDialog d;
    // A message box is shown before its text is in place.
    PumpUntil(
        [&] {
            d = DialogAnswerer::Describe(box);
            // A box that closes ends the wait early. One that never shows text costs the full two
            // seconds, on top of the caller's bound, and is still returned.
            return !d.text.empty() || !IsWindow(box);
        },
        2000);
    if (seen)
        *seen = d;
    return box;
}

bool PressButton(HWND box, const std::string& label)
{
    HWND button = DialogAnswerer::FindButton(box, label);
    if (!button)
        return false;
    int id = GetDlgCtrlID(button);
    // Posted, so a true result means the press is queued, not that the box has handled it.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return true;
}

// A window that is merely hidden counts as gone.
bool WaitGone(HWND window, DWORD ms)
{
    return PumpUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, ms);
}

}  // namespace morvatest
