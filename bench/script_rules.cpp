// The rule workload of bench/clips/rules.clp in the embedded engine, with the periodic yield
// on, as the program runs rules; with "watch" after the runs, the script host is started as the
// program starts it (every watch item on, the trace going to its router while the development
// window is closed). bench/clips/native_compare.sh compares this time with the same engine
// source built for the machine itself and prints the ratio.
#include "bench/bench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptHost.h"
#include "windows/qzApp.h"

namespace {

int StdoutQuery(void*, const char* name)
{
    return strcmp(name, "stdout") == 0 || strcmp(name, "werror") == 0;
}
int StdoutPrint(void*, const char*, const char* text)
{
    std::fputs(text, stdout);
    return 1;
}
int NoGetc(void*, const char*) { return -1; }
int NoUngetc(void*, int c, const char*) { return c; }
int NoExit(void*, int) { return 1; }

struct BenchApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

}  // namespace

int main(int argc, char** argv)
{
    const char* rules = argc > 1 ? argv[1] : MORVA_BENCH_DIR "/clips/rules.clp";
    int runs = argc > 2 ? atoi(argv[2]) : 3;
    bool watch = argc > 3 && strcmp(argv[3], "watch") == 0;
    if (watch) {
        new BenchApp;  // the application object lives as long as the program
        if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
            return 1;
        InitScriptHost();
    } else {
        RegisterEventInvokers();
        AddScriptYield();
    }
    void* env = ScriptEnvironment();
    EnvAddRouter(env, "bench-stdout", 50, StdoutQuery, StdoutPrint, NoGetc, NoUngetc, NoExit);
    double best = 1e30;
    for (int i = 0; i < runs; i++) {
        EnvClear(env);
        if (EnvLoad(env, rules) != 1) {
            std::printf("cannot load %s\n", rules);
            return 1;
        }
        EnvReset(env);
        double seconds = morvabench::Seconds([] { EvaluateScriptCommand("(run)"); }, 1);
        if (seconds < best)
            best = seconds;
    }
    std::printf("embedded seconds %.6f\n", best);
    if (watch) {
        ExitScriptHost();
        qzEntryCleanUp();
    }
    return 0;
}
