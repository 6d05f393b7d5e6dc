// The cost of the script host around the engine: an event round trip (a silent evaluation of a
// handler call wrapped in "return-result") against the engine's own evaluation of the same
// text, with every watch item off and on; and a loop of the engine with and without the
// periodic yield.
#include "bench/bench.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"

namespace {

// Output is dropped: the figures are the engine's and the host's, not a console's.
int SinkQuery(void*, const char* name)
{
    for (const char* own : {"stdout", "wtrace", "werror", "wwarning", "wdisplay", "wdialog", "wclips", "wagenda",
                            "wprompt"})
        if (strcmp(name, own) == 0)
            return 1;
    return 0;
}
long printed = 0;
int SinkPrint(void*, const char*, const char*)
{
    printed++;
    return 1;
}
int SinkGetc(void*, const char*) { return -1; }
int SinkUngetc(void*, int c, const char*) { return c; }
int SinkExit(void*, int) { return 1; }

// Best times of two cases measured in turns, so a burst of load on a shared machine hits both.
template <class F, class G> void Alternate(F f, G g, int runs, double* first, double* second)
{
    *first = *second = 1e30;
    for (int i = 0; i < runs; i++) {
        double a = morvabench::Seconds(f, 1), b = morvabench::Seconds(g, 1);
        *first = a < *first ? a : *first;
        *second = b < *second ? b : *second;
    }
}

const int calls = 20000;
const char* const call = "(return-result (h 1 2 3))";

}  // namespace

int main()
{
    RegisterEventInvokers();
    AddScriptYield();
    void* env = ScriptEnvironment();
    EnvAddRouter(env, "bench-sink", 50, SinkQuery, SinkPrint, SinkGetc, SinkUngetc, SinkExit);
    EvaluateScriptCommand("(deffunction h (?a ?b ?c) ?b)");

    auto roundTrip = [] {
        for (int i = 0; i < calls; i++)
            EvaluateScriptCommand(call);
        if (CallbackResult.type != ScriptResultInteger || CallbackResult.integer != 2)
            std::printf("round trip answered wrongly\n");
    };
    auto bare = [env] {
        DATA_OBJECT result;
        for (int i = 0; i < calls; i++)
            EnvEval(env, call, &result);
    };
    std::printf("%d evaluations of %s\n", calls, call);
    double host, engine;
    Alternate(roundTrip, bare, 9, &host, &engine);
    morvabench::Ratio("event round trip / engine evaluation, watch items off", host, engine);
    EnvWatch(env, "all");
    printed = 0;
    Alternate(roundTrip, bare, 5, &host, &engine);
    morvabench::Ratio("event round trip / engine evaluation, every watch item on", host, engine);
    std::printf("  (%ld pieces of trace output per evaluation, dropped)\n", printed / (10L * calls));
    EnvUnwatch(env, "all");

    EvaluateScriptCommand("(defglobal ?*x* = 0)");
    auto loop = [] { EvaluateScriptCommand("(loop-for-count (?i 1 100000) do (bind ?*x* (+ ?*x* 1)))"); };
    auto loopWithoutYield = [env, loop] {
        EnvRemovePeriodicFunction(env, "qzyield");
        loop();
        AddScriptYield();
    };
    double withYield, without;
    Alternate(loop, loopWithoutYield, 15, &withYield, &without);
    morvabench::Ratio("100,000-pass loop with the periodic yield / without", withYield, without);
    unsigned long interval = scriptYieldInterval;
    scriptYieldInterval = 0;
    double everyPass = morvabench::Seconds(loop, 3);
    scriptYieldInterval = interval;
    morvabench::Ratio("(the same, asking for messages at every pass) / without", everyPass, without);
    return 0;
}
