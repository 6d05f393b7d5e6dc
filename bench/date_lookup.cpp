// The cost of finding a date by its id: 100,000 calls of "date-get-day" from a script loop with
// 10 and with 10,000 live dates, against the same loop adding two numbers. The lookup should
// not grow with the number of dates.
#include "bench/bench.h"

#include <cstdio>
#include <string>

#include "bindings/ScriptBindings.h"
#include "foundation/qzObject.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"

int main()
{
    InstallScriptBindings();
    qzClassRecord::InitializeClasses();
    RegisterEventInvokers();
    ScriptEnvironment();
    // Each loop answers the sum of its calls, so a loop that did not run shows.
    EvaluateScriptCommand(
        "(deffunction days (?d ?n) (bind ?t 0) (loop-for-count ?n (bind ?t (+ ?t (date-get-day ?d)))) ?t)");
    EvaluateScriptCommand("(deffunction sums (?n) (bind ?t 0) (loop-for-count ?n (bind ?t (+ ?t (+ 1 1)))) ?t)");
    EvaluateScriptCommand("(deffunction make (?n) (loop-for-count ?n (date-create 1 1 2000)))");
    EvaluateScriptCommand("(defglobal ?*d* = (date-create 12 25 1995))");

    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand("(return-result (days ?*d* 4))");
    if (CallbackResult.type != ScriptResultInteger || CallbackResult.integer != 100) {
        std::printf("the date loop does not run\n");
        return 1;
    }
    double sums = morvabench::Seconds([] { EvaluateScriptCommand("(sums 100000)"); }, 5);
    EvaluateScriptCommand("(make 9)");
    double few = morvabench::Seconds([] { EvaluateScriptCommand("(days ?*d* 100000)"); }, 5);
    EvaluateScriptCommand("(make 9990)");
    double many = morvabench::Seconds([] { EvaluateScriptCommand("(days ?*d* 100000)"); }, 5);
    std::printf("100,000 calls: %.3f s (+ 1 1), %.3f s date-get-day with 10 dates, %.3f s with 10,000\n", sums,
                few, many);
    morvabench::Ratio("date-get-day with 10 live dates / (+ 1 1)", few, sums);
    morvabench::Ratio("date-get-day with 10,000 live dates / (+ 1 1)", many, sums);
    morvabench::Ratio("date-get-day with 10,000 live dates / with 10", many, few);
    return 0;
}
