// List boxes filled and walked by a script: 1,000 and 10,000 entries appended with
// "list-box-append", every other one selected with "list-box-set-selection", and the selection
// walked with "list-box-get-first-selection" and "list-box-get-next-selection". Each step's time
// per entry should not grow with the size of the list.
#include "bench/bench.h"
#include "bench/bench_script.h"

#include "bindings/ScriptBindings.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "windows/qzApp.h"

#include <cstdio>
#include <string>
#include <algorithm>

namespace {

// Starts the application and the script engine, defines three script functions (fill,
// select-every-other, walk) and has Measure time each on list boxes inside one dialog. Measure
// returns the best time per entry for each step, and main divides the figures for 10,000 entries
// by those for 1,000, so a ratio near 1 means the cost per entry did not grow.
struct PlainApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

using morvabench::EvaluateInteger;

struct Steps {
    double append = 0, select = 0, walk = 0;
};

// The best of three runs of each step on a fresh list box of n entries, per entry.
Steps Measure(void* env, long dialog, int n)
{
    // Starting values above any real time, so the first run replaces them.
    Steps best = {1e30, 1e30, 1e30};
    std::string size = std::to_string(n);
    for (int run = 0; run < 3; run++) {
        long list = EvaluateInteger(env, "(list-box-create " + std::to_string(dialog) + " \"\" \"List\" 1 0 0 200 300)");
        std::string l = std::to_string(list);
        // The steps build on each other: select needs the filled list and walk needs the
        // selection. The fill is timed once per list, as a second pass would append the entries
        // again.
        double append = morvabench::Seconds([&] { EvaluateInteger(env, "(fill " + l + " " + size + ")"); }, 1);
        double select = morvabench::Seconds([&] { EvaluateInteger(env, "(select-every-other " + l + " " + size + ")"); }, 1);
        long walked = 0;
        double walk = morvabench::Seconds([&] { walked = EvaluateInteger(env, "(walk " + l + ")"); }, 1);
        // Indices 0, 2, 4 and so on are selected, so 1,000 entries give 500. The check relies on n
        // being even.
        if (walked != n / 2)
            std::printf("the walk of %d entries gave %ld selected, not %d\n", n, walked, n / 2);
        best.append = std::min(best.append, append / n);
        best.select = std::min(best.select, select / n);
        // Divided by all n entries although the walk visits only the selected half; both sizes are
        // treated alike, so the ratio is unaffected.
        best.walk = std::min(best.walk, walk / n);
        EvaluateInteger(env, "(window-delete " + l + ")");
    }
    return best;
}

}  // namespace

int main()
{
    PlainApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    InstallScriptBindings();
    if (!StartScriptEngine())
        return 1;
    void* env = ScriptEnvironment();
    // loop-for-count includes both ends, so this appends e1 to en. The closing 1 gives
    // EvaluateInteger an integer to return.
    EnvBuild(env, "(deffunction fill (?l ?n) (loop-for-count (?i 1 ?n) (list-box-append ?l (str-cat e ?i))) 1)");
    EnvBuild(env, "(deffunction select-every-other (?l ?n) "
                  "(loop-for-count (?i 0 (- ?n 1)) (if (= (mod ?i 2) 0) then (list-box-set-selection ?l ?i))) 1)");
    // The call for the next selection names no list: it carries on from the last call for the
    // first one, so no other walk may start in between. An index of -1 ends the loop.
    EnvBuild(env, "(deffunction walk (?l) (bind ?count 0) (bind ?i (list-box-get-first-selection ?l)) "
                  "(while (<> ?i -1) (bind ?count (+ ?count 1)) (bind ?i (list-box-get-next-selection))) ?count)");
    long dialog = EvaluateInteger(env, "(dialog-box-create 0 \"Lists\" 0 0 0 300 400)");
    if (dialog <= 0)
        return 1;
    Steps small = Measure(env, dialog, 1000);
    Steps large = Measure(env, dialog, 10000);
    std::printf("per entry, 1,000 / 10,000 entries: append %.2f / %.2f us, select %.2f / %.2f us, walk %.2f / %.2f us\n",
                small.append * 1e6, large.append * 1e6, small.select * 1e6, large.select * 1e6, small.walk * 1e6,
                large.walk * 1e6);
    morvabench::Ratio("append per entry, 10,000 / 1,000 entries", large.append, small.append);
    morvabench::Ratio("select per entry, 10,000 / 1,000 entries", large.select, small.select);
    morvabench::Ratio("walk per entry, 10,000 / 1,000 entries", large.walk, small.walk);
    EvaluateInteger(env, "(window-delete " + std::to_string(dialog) + ")");
    // Comes after the dialog's deletion and before the clean-up, so objects still waiting to be
    // deleted go while the application is up.
    app.DeletePendingObjects();
    qzEntryCleanUp();
    return 0;
}
