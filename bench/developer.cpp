// The development window's costs: DDE "E (+ 1 2)" transactions sent by a client process to the
// development server (the median transaction against the median of the same evaluation made
// locally), and 1,000 and 10,000 lines of output printed one by one into the open console
// (against the same lines appended one by one to a plain multi-line edit control), with the
// console's cost per line at 10,000 lines against its cost at 1,000.
//
// The program runs itself a second time as the client: bench_developer.exe --client <file>.
#include "bench/bench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "controls/qzTextWindow.h"
#include "foundation/qzDDE.h"
#include "scripthost/DeveloperWindow.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptHost.h"
#include "windows/qzApp.h"

namespace {

const int transactions = 1000;
const int lines = 10000;

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

double Now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The client: times each transaction and writes the median (seconds) to the file.
int RunClient(const char* resultFile)
{
    if (!qzIPCInitialize())
        return 1;
    qzClient client;
    qzConnectionBase* connection = client.MakeConnection("", "MORVA", "MORVA");
    if (!connection)
        return 2;
    std::vector<double> times;
    for (int i = 0; i < transactions; i++) {
        double start = Now();
        if (!connection->Execute("E (+ 1 2)"))
            return 3;
        times.push_back(Now() - start);
    }
    connection->Disconnect();
    delete connection;
    FILE* f = fopen(resultFile, "w");
    if (!f)
        return 4;
    fprintf(f, "%.9f\n", Median(times));
    fclose(f);
    return 0;
}

double ClientMedian()
{
    char program[MAX_PATH], folder[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    GetTempPathA(sizeof folder, folder);
    std::string result = std::string(folder) + "bench_developer_client.txt";
    DeleteFileA(result.c_str());
    std::string line = "\"" + std::string(program) + "\" --client \"" + result + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    // The server answers inside this loop.
    while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 60000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        qzYield();
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    double median = -1;
    if (FILE* f = fopen(result.c_str(), "r")) {
        if (fscanf(f, "%lf", &median) != 1)
            median = -1;
        fclose(f);
    }
    return median;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--client") == 0)
        return RunClient(argv[2]);

    BenchApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW))
        return 1;
    scriptHostSettings->devServer = 1;
    InitScriptHost();
    if (!DeveloperServerRunning())
        return 2;
    // Quiet: the start-up watches would trace every evaluation.
    EvaluateScriptCommand("(unwatch all)");
    ShowDeveloperWindow();

    std::vector<double> local;
    for (int i = 0; i < transactions; i++) {
        double start = Now();
        EvaluateScriptCommand("(+ 1 2)");
        local.push_back(Now() - start);
    }
    double remote = ClientMedian();
    if (remote < 0) {
        std::printf("the DDE client failed\n");
        return 3;
    }
    morvabench::Ratio("DDE \"E (+ 1 2)\": median transaction vs local evaluation", remote, Median(local));

    // Output: the same lines printed one by one into the console and into a plain multi-line
    // edit control of the same size beside it, each line appended at the control's end.
    qzTextWindow* console = DeveloperFrame()->GetConsole();
    int width = 0, height = 0;
    console->GetSize(&width, &height);
    HWND plain = CreateWindowExA(0, "EDIT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                 0, 0, width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(plain, EM_SETLIMITTEXT, 0, 0);
    const char* line = "f-1     (colour red)\n";
    const char* plainLine = "f-1     (colour red)\r\n";
    double perLine[2] = {0, 0};
    const int counts[2] = {1000, lines};
    for (int k = 0; k < 2; k++) {
        int count = counts[k];
        double throughHost = morvabench::Seconds(
            [&] {
                ClearDeveloperConsole();
                for (int i = 0; i < count; i++)
                    WriteDeveloperOutput(line);
                ShowDeveloperOutput();
            },
            3);
        // The plain control's appends grow slower as it fills: one run of the long case.
        double direct = morvabench::Seconds(
            [&] {
                SetWindowTextA(plain, "");
                for (int i = 0; i < count; i++) {
                    int end = GetWindowTextLengthA(plain);
                    SendMessageA(plain, EM_SETSEL, end, end);
                    SendMessageA(plain, EM_REPLACESEL, FALSE, (LPARAM)plainLine);
                }
            },
            count > 1000 ? 1 : 3);
        char what[100];
        std::snprintf(what, sizeof what, "%d output lines into the console vs a plain edit control", count);
        morvabench::Ratio(what, throughHost, direct);
        perLine[k] = throughHost / count;
        std::printf("  per line: %.1f us through the host, %.1f us into the plain control\n", perLine[k] * 1e6,
                    direct / count * 1e6);
    }
    morvabench::Ratio("console cost per line at 10,000 lines vs at 1,000", perLine[1], perLine[0]);
    DestroyWindow(plain);

    CloseDeveloperWindow();
    ExitScriptHost();
    return 0;
}
