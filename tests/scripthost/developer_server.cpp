// The development DDE command server, switched on, against a client in another process: this
// test program run on the client's test case, which sends the commands and writes down what
// each transaction answered.
#include "host_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/qzDDE.h"
#include "scripthost/DeveloperServer.h"
#include "support/dde_test_support.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

using ddetest::Lines;
using hosttest::Console;
using hosttest::Host;
using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

namespace {

// Both names are set by the server's test in its own environment before it starts the client
// process, which reads them there. A non-empty log path is also what keeps the client's test case
// from being skipped.
const char* const logVariable = "MORVA_DEV_SERVER_LOG";
const char* const fileVariable = "MORVA_DEV_SERVER_FILES";

// Rewrites the whole log for each line and leaves nothing buffered, so the lines before a failed
// REQUIRE in the client are still there for the other process to read.
void Log(const std::string& line)
{
    std::string path = ddetest::Env(logVariable);
    std::string text = morvatest::ReadFile(path) + line + "\n";
    morvatest::WriteFile(path, text);
}

// ---- The application's steps of "R", seen by the test ----

std::vector<std::string> restartCalls;
// Even values accept the reset and odd ones refuse it. The test sets this to 0 first, so its first
// "R" goes through and its second is refused.
int resets = 0;
// Splits the command line at blanks behind a fixed first word: "-f index.idx" gives morva, -f,
// index.idx and a count of 3. An empty line gives a count of 1.
char** BuildVector(int* count, const char* commandLine)
{
    // The vector's entries point into this buffer, so it has to outlive the call. The next call
    // overwrites it, and with it the words of an earlier vector.
    static std::string words;
    words = commandLine;
    char** vector = new char*[50];
    int n = 0;
    vector[n++] = (char*)"morva";
    char* word = strtok(&words[0], " ");
    // Stopping at 49 keeps the last of the 50 slots for the closing null, so at most 48 words
    // follow the first entry.
    while (word && n < 49) {
        vector[n++] = word;
        word = strtok(nullptr, " ");
    }
    vector[n] = nullptr;
    *count = n;
    return vector;
}
void ShowMain() { restartCalls.push_back("show"); }
int Reset()
{
    restartCalls.push_back("reset");
    // Every second reset is refused.
    return resets++ % 2 == 0;
}
// Records the arguments as they arrive, so the test can tell that the vector and count made by
// BuildVector reach this step unchanged.
int Parse(int count, char** vector)
{
    std::string call = "parse";
    for (int i = 0; i < count; i++)
        call += std::string(" ") + vector[i];
    restartCalls.push_back(call);
    return 1;
}
int Load(int startup)
{
    restartCalls.push_back("load " + std::to_string(startup));
    return 1;
}

}  // namespace

// The client's side, run only as the child of the test below.
TEST_CASE("dde client of the development server" * doctest::skip(ddetest::Env(logVariable).empty()))
{
    REQUIRE(qzIPCInitialize());
    std::string files = ddetest::Env(fileVariable);
    qzClient client, second, other;
    qzConnectionBase* connection = client.MakeConnection("", "MORVA", "MORVA");
    Log(std::string("connect ") + (connection ? "1" : "0"));
    REQUIRE(connection);
    // The first conversation is still open here, so the expected answer is 0. The same client
    // object is used again further down, when the server is free.
    Log(std::string("second ") + (second.MakeConnection("", "MORVA", "MORVA") ? "1" : "0"));
    Log(std::string("other topic ") + (other.MakeConnection("", "MORVA", "OTHER") ? "1" : "0"));
    // Over the bound (1 MB): not processed, and the next command is served.
    std::string huge = "E (printout t " + std::string(1100 * 1024, '1') + " crlf)";
    // The text holds 1,126,400 digits, more than the 1,048,576 bytes of 1 MB.
    Log(std::string("huge ") + (connection->Execute(huge.c_str()) ? "1" : "0"));
    Log(std::string("after huge ") + (connection->Execute("E (printout t after crlf)") ? "1" : "0"));
    // The order matters: defs.clp must be loaded before twice is called, the two "R" commands meet
    // an accepted and then a refused reset, and "C" comes last because it empties the console the
    // other process is reading.
    const std::string commands[] = {
        "E (+ 1 2)",
        "E (printout t hello crlf)",
        "E (printout t \"no line end\")",
        "B " + files + "/steps.clp",
        "L " + files + "/defs.clp",
        "E (printout t (twice 21) crlf)",
        "Q",
        "X",
        "E", "B", "L ", "",
        "R -f index.idx",
        "R -f other.idx",
        "C",
    };
    for (const std::string& command : commands)
        Log("execute [" + command + "] " + (connection->Execute(command.c_str()) ? "1" : "0"));
    char* answer = connection->Request("anything");
    // Keeps an empty answer, logged as "[]", apart from a null one, logged as "none". The test
    // expects the empty one.
    Log(std::string("request ") + (answer ? "[" + std::string(answer) + "]" : "none"));
    Log(std::string("poke ") + (connection->Poke("anything", "data") ? "1" : "0"));
    connection->Disconnect();
    delete connection;
    // Once the open conversation has gone, a new one is accepted.
    DWORD start = GetTickCount();
    qzConnectionBase* again = nullptr;
    // The server sits in another process and may not have dealt with the disconnect yet, so a
    // refusal is tried again for up to five seconds. The unsigned difference stays right even if
    // the tick count wraps.
    while (!again && GetTickCount() - start < 5000) {
        again = second.MakeConnection("", "MORVA", "MORVA");
        // The condition is never true, so this only keeps messages moving for a while between two
        // attempts.
        if (!again)
            ddetest::PumpUntil([] { return false; }, 50);
    }
    Log(std::string("again ") + (again ? "1" : "0"));
    if (again) {
        again->Disconnect();
        delete again;
    }
    // Shows the other process that the client got through every step and did not stop at a failed
    // REQUIRE.
    Log("end");
}

// This process is the server. It starts the client as a child, pumps messages until the child
// ends, and then checks four records: the client's log, the console text, the dialogs seen and the
// restart steps called.
TEST_CASE("development server: commands from a client process, one conversation on the topic MORVA")
{
    Host host;
    std::string dir = morvatest::ScratchDir("developer_server");
    std::string files = dir;
    // The client puts this path into its "B" and "L" commands and logs them, and the expected
    // lines below are built from the same string, so both sides must use the same slashes.
    for (char& c : files)
        if (c == '\\')
            c = '/';
    REQUIRE(morvatest::WriteFile(dir + "\\steps.clp", "(printout t \"from batch\" crlf)\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\defs.clp", "(deffunction twice (?n) (* 2 ?n))\n"));
    std::string log = dir + "\\client.log";
    // Must be set before the child starts, as a process gets its environment at creation. The
    // client's test case in this process stays skipped, because its skip condition was worked out
    // when the test cases were registered.
    SetEnvironmentVariableA(logVariable, log.c_str());
    SetEnvironmentVariableA(fileVariable, files.c_str());

    // The hooks are global, so they are put back after the client has ended. The next test case
    // relies on the application's steps being absent.
    ScriptHostApplicationHooks savedHooks = scriptHostApplication;
    scriptHostApplication.buildArgumentVector = BuildVector;
    scriptHostApplication.showMainFrame = ShowMain;
    scriptHostApplication.resetApplication = Reset;
    scriptHostApplication.parseCommandLine = Parse;
    scriptHostApplication.loadStartupFiles = Load;
    restartCalls.clear();
    resets = 0;

    CHECK(!DeveloperServerRunning());
    REQUIRE(StartDeveloperServer());
    ShowDeveloperWindow();
    std::vector<SeenDialog> boxes;
    // Answers each message box with OK, since nobody is there to close it while the client waits.
    // The handler writes into boxes, which is declared first and so outlives it.
    DialogAnswerer answerer([&](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const SeenDialog& seen) {
            boxes.push_back(seen);
            DialogAnswerer::Press(shown, IDOK);
        });
    });
    std::string consoleBeforeClear;
    {
        // The name must match the client's test case exactly, as it selects what the child runs.
        ddetest::Child client("dde client of the development server");
        REQUIRE(client.Started());
        // The console is read just before the client's last command clears it.
        CHECK(ddetest::PumpUntil([&] {
            // Keeps the latest text that was not empty, so the empty console left by "C" does not
            // replace what the earlier commands printed.
            std::string text = Console();
            if (!text.empty())
                consoleBeforeClear = text;
            return client.Ended();
        }));
    }
    SetEnvironmentVariableA(logVariable, nullptr);
    scriptHostApplication = savedHooks;
    StopDeveloperServer();
    CHECK(!DeveloperServerRunning());

    std::vector<std::string> lines = Lines(morvatest::ReadFile(log));
    // Comparing the whole list checks the order too. An unknown command still answers 1, while the
    // refused reset makes the second "R" answer 0.
    CHECK(lines == std::vector<std::string>{
                       "connect 1",
                       "second 0",
                       "other topic 0",
                       "huge 0",
                       "after huge 1",
                       "execute [E (+ 1 2)] 1",
                       "execute [E (printout t hello crlf)] 1",
                       "execute [E (printout t \"no line end\")] 1",
                       "execute [B " + files + "/steps.clp] 1",
                       "execute [L " + files + "/defs.clp] 1",
                       "execute [E (printout t (twice 21) crlf)] 1",
                       "execute [Q] 1",
                       "execute [X] 1",
                       "execute [E] 1",
                       "execute [B] 1",
                       "execute [L ] 1",
                       "execute [] 1",
                       "execute [R -f index.idx] 1",
                       "execute [R -f other.idx] 0",
                       "execute [C] 1",
                       "request []",
                       "poke 1",
                       "again 1",
                       "end",
                   });
    // "E" is silent: only what the commands print shows, each flushed at once.
    CHECK(consoleBeforeClear.find("3\n") == std::string::npos);
    CHECK(consoleBeforeClear.find("hello\nno line end") != std::string::npos);
    CHECK(consoleBeforeClear.find("from batch\n") != std::string::npos);
    // 42 is twice 21, which can only be printed if "L" had defined the function from defs.clp.
    CHECK(consoleBeforeClear.find("42\n") != std::string::npos);
    CHECK(consoleBeforeClear.find("after\n") != std::string::npos);
    CHECK(Console() == "");
    // "X" and the empty text are unknown commands; the others never reached past their end.
    REQUIRE(boxes.size() == 2);
    for (const SeenDialog& box : boxes) {
        CHECK(box.caption == "Morva");
        CHECK(box.text == "Received unknown DDE command.");
    }
    // The first "R" runs all four steps. The second stops at the refused reset, so no parse or
    // load follows it.
    CHECK(restartCalls == std::vector<std::string>{"show", "reset", "parse morva -f index.idx", "load 0", "show",
                                                   "reset"});
}

TEST_CASE("development server: off unless switched on; without the application's steps \"R\" answers 0")
{
    Host host;
    CHECK(!DeveloperServerRunning());
    // Calls the command directly, with no server or conversation. "R" needs the hooks and fails
    // without them, while "Q" succeeds.
    CHECK(RunDeveloperCommand("R -f index.idx") == FALSE);
    CHECK(RunDeveloperCommand("Q") == TRUE);
}

TEST_CASE("development server: a command longer than the library's strings hold is run whole")
{
    Host host;
    // The length of a string of 70,000 characters.
    std::string sum = "(str-length \"" + std::string(70000, 'x') + "\")";
    // A length can't be -1, so the global keeps this value unless the long command below is parsed
    // and run to its end.
    CHECK(RunDeveloperCommand("E (defglobal ?*sum* = -1)") == TRUE);
    CHECK(RunDeveloperCommand(("E (bind ?*sum* " + sum + ")").c_str()) == TRUE);
    // Cleared first, so that a result left by an earlier evaluation can't pass for this one.
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand("(return-result ?*sum*)");
    // A part of the command would not parse and leave the global as it was.
    CHECK(CallbackResult.type == ScriptResultInteger);
    CHECK(CallbackResult.integer == 70000);
}
