// The routing overhead of a script canvas: 10,000 repaints of a canvas whose "OnPaint" callback
// does nothing, against 10,000 direct evaluations of the same call. And a text window written
// by a script: 1,000 and 10,000 lines with "text-window-write" (time per line and the ratio).
#include "bench/bench.h"
#include "bench/bench_script.h"

#include "bindings/ScriptBindings.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzApp.h"
#include "windows/qzCanvas.h"

#include <cstdio>
#include <string>

namespace {

struct PlainApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

using morvabench::EvaluateInteger;

const int paints = 10000;

}  // namespace

int main()
{
    PlainApp app;
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return 1;
    InstallScriptBindings();
    // The event invokers first, as the program's start-up has them; this starts the engine.
    RegisterEventInvokers();
    if (!ScriptEnvironment())
        return 1;
    void* env = ScriptEnvironment();
    EnvBuild(env, "(defglobal ?*paints* = 0)");
    EnvBuild(env, "(deffunction on-paint (?canvas) (bind ?*paints* (+ ?*paints* 1)))");
    EnvBuild(env, "(deffunction write-lines (?w ?n) (loop-for-count (?i 1 ?n) (text-window-write ?w \"line \" ?i \"\n\")))");
    long frame = EvaluateInteger(env, "(frame-create 0 \"Bench\" 0 0 400 300)");
    long canvas = EvaluateInteger(env, "(canvas-create " + std::to_string(frame) + " 0 0 200 200)");
    qzCanvas* object = (qzCanvas*)FindScriptObjectOfClass(canvas, QZ_CLASSINFO(qzCanvas));
    if (!object || EvaluateInteger(env, "(object-add-callback " + std::to_string(canvas) + " OnPaint on-paint)") != 1)
        return 1;
    // The routed paint: the event method, its invoker, and the callback's evaluation.
    double routed = morvabench::Seconds([&] {
        for (int i = 0; i < paints; i++)
            object->OnPaint();
    }, 5);
    long ran = EvaluateInteger(env, "?*paints*");
    if (ran < paints)
        std::printf("the paint callback ran %ld times for %d paints\n", ran, paints);
    std::string command = "(on-paint " + std::to_string(canvas) + ")";
    double direct = morvabench::Seconds([&] {
        for (int i = 0; i < paints; i++)
            EvaluateScriptCommand(command.c_str());
    }, 5);
    std::printf("%d paints: %.3f s routed to the callback, %.3f s evaluating the call directly\n", paints, routed,
                direct);
    morvabench::Ratio("routed paint / direct evaluation of the callback", routed, direct);

    std::string window = std::to_string(EvaluateInteger(env, "(text-window-create " + std::to_string(frame) + " 0 0 300 200)"));
    double perLine[2] = {0, 0};
    const int counts[2] = {1000, 10000};
    for (int k = 0; k < 2; k++) {
        std::string n = std::to_string(counts[k]);
        perLine[k] = morvabench::Seconds([&] { EvaluateInteger(env, "(text-window-clear " + window + ")"); },
                                         [&] { EvaluateInteger(env, "(write-lines " + window + " " + n + ")"); }, [] {}, 3) /
                     counts[k];
    }
    std::printf("text-window-write per line: %.2f us at 1,000 lines, %.2f us at 10,000\n", perLine[0] * 1e6,
                perLine[1] * 1e6);
    morvabench::Ratio("text-window-write per line, 10,000 / 1,000 lines", perLine[1], perLine[0]);
    EvaluateInteger(env, "(window-delete " + std::to_string(frame) + ")");
    app.DeletePendingObjects();
    qzEntryCleanUp();
    return 0;
}
