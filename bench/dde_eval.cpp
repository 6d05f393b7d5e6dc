// The script-evaluation DDE server seen from another program: 1,000 pairs of an execute of
// "(+ 1 2)" and a request of its value, against the same evaluations and readings of the result
// made in this process. Morva is started on a service name of its own, with its settings put back
// afterwards.
#include "bench/bench.h"

#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "support/morva_driver.h"
#include "support/settings_guard.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

const int pairs = 1000;
const char* const expression = "(+ 1 2)";

}  // namespace

int main()
{
    morvatest::SettingsGuard settings;
    std::string service = morvatest::UniqueService();
    // What the program needs beside it: its default definition list, found on PATH.
    std::vector<std::pair<std::string, std::string>> environment;
    morvatest::PutProgramFolderOnPath(&environment);
    morvatest::ProgramRun run(morvatest::ProgramPath("morva.exe"), "-nobanner -server -port " + service, environment);
    morvatest::DdeClient client;
    if (!run.Started() || !morvatest::WaitForWindow(run.Pid(), "Morva", 60000) ||
        !client.Connect(service, "morva", 30000)) {
        std::printf("Morva did not start or serve\n");
        return 1;
    }
    int wrong = 0;
    auto remote = [&] {
        for (int i = 0; i < pairs; i++) {
            std::string value;
            if (!client.Execute(expression) || !client.Request("value", &value) || value != "3")
                wrong++;
        }
    };
    StartScriptEngine();
    char reply[1000];
    auto local = [&] {
        for (int i = 0; i < pairs; i++) {
            CallbackResult.type = ScriptResultNone;
            EvaluateScriptCommand("(return-result (+ 1 2))");
            std::snprintf(reply, sizeof reply, "%ld", CallbackResult.integer);
            if (CallbackResult.type != ScriptResultInteger || strcmp(reply, "3") != 0)
                wrong++;
        }
    };
    double overDde = morvabench::Seconds(remote, 5);
    double inProcess = morvabench::Seconds(local, 5);
    std::printf("%d execute-and-request pairs of %s\n", pairs, expression);
    morvabench::Ratio("DDE peer's pairs / evaluations in the process", overDde, inProcess);
    std::printf("  (%.1f us per pair over DDE)\n", overDde * 1e6 / pairs);
    if (wrong)
        std::printf("%d answers were wrong\n", wrong);
    client.Execute("(quit 2)");
    client.Disconnect();
    run.WaitExit(30000);
    return wrong ? 1 : 0;
}
