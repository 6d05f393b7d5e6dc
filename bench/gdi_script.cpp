// The drawing-tool script functions against the engine's own arithmetic, 100,000 evaluations
// each: "(colour-red 33023)", which touches no object, and "(icon-get-width i)" with 10 and with
// 10,000 live icons. An icon is found by its id in the script object table, so the icon ratio
// should stay about the same however many icons there are (the last line, near 1).
#include "bench/bench.h"

#include "bindings/ScriptBindings.h"
#include "foundation/qzGlobals.h"
#include "scripthost/ClipsEngine.h"
#include "bench/bench_script.h"
#include "scripthost/ScriptEngine.h"
#include "windows/qzApp.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const int calls = 100000;

struct PlainApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

long Evaluate(void* env, const std::string& expression)
{
    DATA_OBJECT result;
    EnvEval(env, expression.c_str(), &result);
    return result.type == INTEGER ? DOToLong(result) : -1;
}

double Against(void* env, const std::string& call, const char* what)
{
    double function = morvabench::Evaluations(env, call, calls);
    double arithmetic = morvabench::Evaluations(env, "(+ 1 1)", calls);
    morvabench::Ratio(what, function, arithmetic);
    return function / arithmetic;
}

// The cost of "(icon-get-width i)" over that of "(+ 1 1)" with that many icons alive.
double IconRatio(void* env, int icons)
{
    const std::string load = "(icon-load-from-file \"" MORVA_GRAPHICS_FIXTURES "/icon_32_pal.ico\")";
    std::vector<long> ids;
    for (int i = 0; i < icons; i++)
        ids.push_back(Evaluate(env, load));
    long middle = ids[ids.size() / 2];
    std::string call = "(icon-get-width " + std::to_string(middle) + ")";
    if (Evaluate(env, call) != 32)
        std::printf("%s answered wrongly\n", call.c_str());
    char what[80];
    std::snprintf(what, sizeof what, "icon-get-width / (+ 1 1), %d icons", icons);
    double ratio = Against(env, call, what);
    for (long id : ids)
        Evaluate(env, "(icon-delete " + std::to_string(id) + ")");
    return ratio;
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
    std::printf("%d evaluations each\n", calls);
    if (Evaluate(env, "(colour-red 33023)") != 255)
        std::printf("(colour-red 33023) answered wrongly\n");
    Against(env, "(colour-red 33023)", "colour-red / (+ 1 1)");
    double few = IconRatio(env, 10);
    double many = IconRatio(env, 10000);
    std::printf("%-60s ratio %.2f\n", "the icon ratio with 10,000 icons / with 10 icons", few > 0 ? many / few : 0.0);
    app.DeletePendingObjects();
    qzEntryCleanUp();
    return 0;
}
