// The development window's costs: DDE "E (+ 1 2)" transactions sent by a client process to the
// development server (the median transaction against the median of the same evaluation made
// locally), and lines of output into the open console (against the same lines written straight
// into the console's text control).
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

    qzTextWindow* console = DeveloperFrame()->GetConsole();
    const char* line = "f-1     (colour red)\n";
    double throughHost = morvabench::Seconds(
        [&] {
            console->Clear();
            for (int i = 0; i < lines; i++)
                WriteDeveloperOutput(line);
        },
        3);
    double direct = morvabench::Seconds(
        [&] {
            console->Clear();
            for (int i = 0; i < lines; i++) {
                console->SetInsertionPointEnd();
                console->WriteText(line);
            }
        },
        3);
    morvabench::Ratio("10,000 output lines into the console vs straight into the control", throughHost, direct);
    std::printf("  per line through the host: %.1f us\n", throughHost / lines * 1e6);

    CloseDeveloperWindow();
    ExitScriptHost();
    return 0;
}
