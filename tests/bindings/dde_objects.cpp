// DDE servers, clients and conversations made by scripts, two parties in two processes: the
// client script runs here, the server script (fixtures/dde.clp) in this test program started on
// the child test case, which writes down what its callbacks saw and what it wrote to the script
// error stream. The child case does nothing unless MORVA_DDE_SCRIPT_LOG is set.
#include "scripthost/script_fixture.h"

#include <string>

#include "bindings/ScriptBindings.h"
#include "foundation/qzDDE.h"
#include "support/dde_test_support.h"
#include "support/test_paths.h"

using ddetest::Env;
using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

const char* const logVariable = "MORVA_DDE_SCRIPT_LOG";
const char* const suffixVariable = "MORVA_DDE_SCRIPT_SUFFIX";

struct Installed {
    Installed() { InstallScriptBindings(); }
};
Installed installed;

struct Running {
    scripttest::Engine engine;
    Running()
    {
        REQUIRE(qzIPCInitialize());
        EvaluateScriptCommand("(load \"" MORVA_BINDINGS_FIXTURES "/dde.clp\")");
        engine.Clear();
    }
};

// The child's log entries ("a;b;") as lines.
std::vector<std::string> Entries(const std::string& log)
{
    std::vector<std::string> entries;
    std::string entry;
    for (char c : log) {
        if (c == ';') {
            entries.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    return entries;
}

}  // namespace

TEST_CASE("dde script child: server" * doctest::skip(Env(logVariable).empty()))
{
    Running run;
    EvaluateScriptCommand(("(start-servers \"" + Env(suffixVariable) + "\")").c_str());
    std::string log = Env(logVariable);
    // The parent connects once this file is there: before, its attempts only tell that the
    // servers are not up yet, and a loaded machine can take long to start this process.
    REQUIRE(morvatest::WriteFile(log + ".ready", ""));
    // Read without "return-result", which would overwrite the result record between transactions.
    ddetest::PumpUntil([&] {
        DATA_OBJECT quit;
        EnvEval(run.engine.env, "?*quit*", &quit);
        return GetType(quit) == INTEGER && DOToLong(quit) == 1;
    }, 120000);
    REQUIRE(morvatest::WriteFile(log, Text("?*log*")));
    REQUIRE(morvatest::WriteFile(log + ".errors", scriptErrors));
}

TEST_CASE("dde scripts: a client script and a server script in another process")
{
    Running run;
    std::string dir = morvatest::ScratchDir("dde_objects");
    std::string log = dir + "\\server.log";
    DeleteFileA(log.c_str());
    DeleteFileA((log + ".ready").c_str());
    std::string suffix = std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA(logVariable, log.c_str());
    SetEnvironmentVariableA(suffixVariable, suffix.c_str());
    ddetest::Child child("dde script child: server");
    SetEnvironmentVariableA(logVariable, nullptr);
    REQUIRE(child.Started());

    auto connect = [&](const std::string& service) {
        return Integer(("(client-make-connection ?*client* \"\" \"" + service + suffix + "\" \"t1\")").c_str());
    };
    EvaluateScriptCommand("(defglobal ?*client* = (client-create) ?*k* = 0)");
    REQUIRE(Integer("?*client*") != 0);
    // The bounds only guard against hanging: starting a process and a conversation can take many
    // seconds while other programs keep the machine busy.
    REQUIRE(ddetest::PumpUntil([&] { return ddetest::FileExists(log + ".ready") || child.Ended(); }, 120000));
    REQUIRE_FALSE(child.Ended());
    long k = 0;
    ddetest::PumpUntil([&] { return (k = connect("P5SVC")) != 0 || child.Ended(); }, 60000);
    REQUIRE(k != 0);
    EvaluateScriptCommand(("(bind ?*k* " + std::to_string(k) + ")").c_str());

    // Data with a double quote and a final backslash arrives as it was sent.
    CHECK(Integer("(connection-execute ?*k* \"a\\\"b\\\\\")") == 1);
    CHECK(Text("(connection-request ?*k* \"x\")") == "got:a\"b\\");
    // Answers of the wrong type: the execute is not acknowledged, the request gets no data.
    CHECK(Integer("(connection-execute ?*k* \"answer-true\")") == 0);
    CHECK(Text("(connection-request ?*k* \"int\")") == "");
    // An advise loop started from this script; the server's script advises on it, this side's
    // callback hears the data; a loop on an item the server refuses is not started.
    CHECK(Integer("(object-add-callback ?*k* OnAdvise on-advised)") == 1);
    CHECK(Integer("(connection-start-advise ?*k* \"price\")") == 1);
    CHECK(Integer("(connection-start-advise ?*k* \"refused\")") == 0);
    // The advise reaches this side while it still waits for the execute's answer, which Wine's
    // DDEML then reports as not acknowledged: the data and the server's log tell what happened.
    Integer("(connection-execute ?*k* \"advise\")");
    CHECK(ddetest::PumpUntil([] { return Text("?*log*").find("OnAdvise price 42;") != std::string::npos; }, 10000));
    CHECK(Integer("(connection-stop-advise ?*k* \"price\")") == 1);
    scriptErrors.clear();
    CHECK(Integer("(connection-start-advise 99 \"x\")") == 0);
    CHECK(Integer("(connection-stop-advise 99 \"x\")") == 0);
    CHECK(Integer("(connection-advise 99 \"x\" \"y\")") == 0);
    CHECK(scriptErrors == "Error in connection-start-advise: could not find connection 99.\n"
                          "Error in connection-stop-advise: could not find connection 99.\n"
                          "Error in connection-advise: could not find connection 99.\n");
    // A callback that fails before "return-result" does not pass for the one before it.
    CHECK(Integer("(connection-execute ?*k* \"break\")") == 1);
    CHECK(Integer("(connection-execute ?*k* \"after\")") == 0);

    // Conversations the server refuses, serves with a connection of its own making, or cannot serve.
    scriptErrors.clear();
    CHECK(connect("NOSUCH") == 0);
    CHECK(connect("REFUSE") == 0);
    long ex = connect("EX");
    CHECK(ex != 0);
    CHECK(Integer(("(connection-execute " + std::to_string(ex) + " \"via-ex\")").c_str()) == 1);
    CHECK(connect("EXBAD") == 0);
    CHECK(scriptErrors.empty());

    // Ids that name no connection.
    CHECK(Integer("(connection-execute 99 \"x\")") == 0);
    CHECK(scriptErrors == "Error in connection-execute: could not find connection 99.\n");
    scriptErrors.clear();
    CHECK(Integer("(connection-poke ?*client* \"i\" \"x\")") == 0);
    CHECK(scriptErrors == "Type error: qzClient found where qzConnection expected.\n"
                          "Error in connection-poke: could not find connection " +
                              std::to_string(Integer("?*client*")) + ".\n");
    scriptErrors.clear();
    CHECK(Text("(connection-request 99 \"x\")") == "");
    CHECK(Integer("(client-make-connection 99 \"\" \"P5SVC\" \"t\")") == 0);
    CHECK(Integer("(connection-disconnect 99)") == 0);
    CHECK(scriptErrors == "Error in connection-request: could not find connection 99.\n"
                          "Error in client-make-connection: could not find client 99.\n"
                          "Error in connection-disconnect: could not find connection 99.\n");

    // A task manager: notices parse as one message whatever the server name holds.
    CHECK(Integer("(kqml-notify-task-manager-started \"agent1\")") == 1);
    CHECK(Integer("(kqml-notify-task-manager-finished \"ag\\\"ent\\\\\")") == 1);
    CHECK(Integer(("(kqml-notify-task-manager-started \"agent1\" \"NOBODY" + suffix + "\")").c_str()) == 0);

    CHECK(Integer("(connection-disconnect ?*k*)") == 1);
    long quit = connect("P5SVC");
    CHECK(Integer(("(connection-execute " + std::to_string(quit) + " \"quit\")").c_str()) == 1);
    REQUIRE(child.Wait() == 0);

    std::string serverLog = morvatest::ReadFile(log);
    std::string serverErrors = morvatest::ReadFile(log + ".errors");
    INFO(serverLog);
    INFO(serverErrors);
    auto entries = Entries(serverLog);
    const std::vector<std::string> expected = {
        "accept t1 TRUE",
        "OnExecute t1 no item a\"b\\",
        "OnRequest t1 x no data",
        "OnExecute t1 no item answer-true",
        "OnRequest t1 int no data",
        "OnStartAdvise t1 price no data",
        "OnStartAdvise t1 refused no data",
        "OnExecute t1 no item advise",
        "advised 1",
        "OnStopAdvise t1 price no data",
        "OnExecute t1 no item break",
        "refuse t1",
        "deleted",
        "OnExecute t1 no item via-ex",
        "notice ANY tell-started agent1",
        "notice ANY tell-finished ag\\\"ent\\\\",
        "accept t1 TRUE",
        "OnExecute t1 no item quit",
    };
    CHECK(entries == expected);
    CHECK(serverErrors ==
          "Connection OnExecute callback function should return an integer (0 or 1).\n"
          "Connection OnRequest callback function should return a string.\n"
          "Connection OnExecute callback function should return an integer (0 or 1).\n"
          "Server OnAcceptConnectionEx callback function should return the id of a free connection made by "
          "connection-create; 12345 is none: the conversation is refused.\n");
}
