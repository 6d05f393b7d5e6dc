// DDE between scripts: 1,000 "connection-execute" calls of a client script against a server
// script in another process (this program started with "serve"), whose "OnExecute" callback
// answers each, against the same callback command evaluated 1,000 times in this process.
#include "bench/bench.h"

#include "bindings/ScriptBindings.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "windows/qzApp.h"

#include <cstring>
#include <string>

namespace {

// Measures what a script's execute costs across processes. The client starts this same program as
// a server, retries until it connects, then times a script loop whose executes each come back as 1
// from the peer's callback. The same callback is then evaluated here with equal arguments, and the
// two tallies must both come out exact for a zero exit code. Both roles load the same constructs,
// but each process has its own script globals.
const int count = 1000;

struct PlainApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// The server's callbacks; the client's loop. (quit) ends the serving process.
const char* const constructs[] = {
    "(defglobal ?*served* = 0 ?*quit* = 0)",
    "(deffunction on-execute (?c ?event ?topic ?item ?data)"
    "  (bind ?*served* (+ ?*served* 1))"
    "  (if (eq ?data \"quit\") then (bind ?*quit* 1))"
    "  (if (> (str-length ?data) 0) then 1 else 0))",
    "(deffunction on-accept (?server ?topic ?connection)"
    "  (object-add-callback ?connection OnExecute on-execute) 1)",
    "(deffunction executes (?k ?n)"
    "  (bind ?acknowledged 0)"
    "  (loop-for-count ?n (bind ?acknowledged (+ ?acknowledged (connection-execute ?k \"(tell :content (ok))\"))))"
    "  ?acknowledged)",
};

// The unnamed parameter makes the caller construct the application object before the library is
// initialised.
bool Start(PlainApp&)
{
    if (!qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_HIDE))
        return false;
    InstallScriptBindings();
    // The event invokers, then the engine, as the program starts them.
    RegisterEventInvokers();
    if (!ScriptEnvironment())
        return false;
    // The globals are built first, since CLIPS rejects a function that refers to an undefined
    // defglobal.
    for (const char* construct : constructs)
        EvaluateScriptCommand(construct);
    return true;
}

// Clears the shared result before evaluating, so an expression that yields no integer gives -1
// instead of the previous answer.
long Integer(const std::string& expression)
{
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand(("(return-result " + expression + ")").c_str());
    return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : -1;
}

int Serve(const std::string& service)
{
    PlainApp app;
    if (!Start(app))
        return 1;
    EvaluateScriptCommand(("(object-add-callback (server-create \"" + service + "\") OnAcceptConnection on-accept)").c_str());
    // The flag is read again after each dispatched message, so the execute carrying "quit" ends
    // the loop once its callback has run.
    while (Integer("?*quit*") != 1) {
        MSG msg;
        // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the serving.
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0)
            break;
        DispatchMessageA(&msg);
    }
    qzEntryCleanUp();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "serve") == 0)
        return Serve(argv[2]);

    PlainApp app;
    if (!Start(app))
        return 1;
    // The process id keeps the service names of simultaneous runs apart.
    std::string service = "DDESCRIPTBENCH" + std::to_string(GetCurrentProcessId());
    PROCESS_INFORMATION pi;
    if (!morvabench::StartSelf("serve " + service, &pi))
        return 1;
    EvaluateScriptCommand("(defglobal ?*client* = (client-create) ?*k* = 0)");
    const std::string connect = "(bind ?*k* (client-make-connection ?*client* \"\" \"" + service + "\" \"bench\"))";
    DWORD start = GetTickCount();
    // The new process needs time to register its service, so a connection of 0 is tried again for
    // up to 30 seconds. The unsigned subtraction stays right when the tick count wraps.
    while (Integer(connect) == 0 && GetTickCount() - start < 30000)
        Sleep(100);
    if (Integer("?*k*") == 0) {
        std::printf("the serving process did not answer\n");
        TerminateProcess(pi.hProcess, 1);
        return 1;
    }
    long acknowledged = 0;
    const std::string executes = "(executes ?*k* " + std::to_string(count) + ")";
    // Adds up over all runs: 5 runs of 1,000 executes, each acknowledged with 1, make 5,000. The
    // run count here must match the factor in the final check.
    double remote = morvabench::Seconds([&] { acknowledged += Integer(executes); }, 5);
    long local = 0;
    double inProcess = morvabench::Seconds(
        [&] {
            for (int i = 0; i < count; i++) {
                CallbackResult.type = ScriptResultNone;
                EvaluateScriptCommand("(return-result (on-execute 1 OnExecute \"bench\" \"no item\" "
                                      "\"(tell :content (ok))\"))");
                local += CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : 0;
            }
        },
        5);
    // Sent after the timing and left out of the tally.
    Integer("(connection-execute ?*k* \"quit\")");
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    std::printf("%d executes answered by an OnExecute callback\n", count);
    morvabench::Ratio("script executes to another process / the callback evaluated here", remote, inProcess);
    std::printf("  (%.1f us per execute over DDE, %.1f us per local evaluation)\n", remote * 1e6 / count,
                inProcess * 1e6 / count);
    bool wrong = acknowledged != 5L * count || local != 5L * count;
    if (wrong)
        std::printf("acknowledged %ld of %d executes, %ld of %d local answers\n", acknowledged, 5 * count, local,
                    5 * count);
    qzEntryCleanUp();
    return wrong ? 1 : 0;
}
