// The script-evaluation DDE server as another program sees it: expressions evaluated, their
// results read back by type and value, the topics it refuses, and a quit that ends the program.
#include "morva_fixture.h"

#include <cstring>

namespace {

// What one process sends to the debug output, read as a debugger-less listener reads it (the
// system's shared "DBWIN" buffer). Other processes' lines are passed over.
class DebugOutput
{
public:
    explicit DebugOutput(DWORD pid) : pid(pid)
    {
        // Made before the reader thread can start, since the thread takes this lock to append to
        // the text.
        InitializeCriticalSection(&guard);
        // Both events reset themselves when a wait succeeds, so one signal of "buffer ready"
        // admits one writer and one of "data ready" announces one message.
        bufferReady = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY");
        dataReady = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY");
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "DBWIN_BUFFER");
        view = mapping ? (const char*)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4096) : nullptr;
        // The thread starts last, when everything it reads is set; if an event or the view could
        // not be had, it is not started and Listening() answers false.
        if (bufferReady && dataReady && view)
            reader = CreateThread(nullptr, 0, &DebugOutput::Run, this, 0, nullptr);
    }
    ~DebugOutput()
    {
        // Read() looks at the flag at least after each 100 ms wait, so the join below is short.
        // The view and the lock may go only after that join, because the thread uses both.
        stop = 1;
        if (reader) {
            WaitForSingleObject(reader, INFINITE);
            CloseHandle(reader);
        }
        if (view)
            UnmapViewOfFile(view);
        for (HANDLE handle : {mapping, dataReady, bufferReady})
            if (handle)
                CloseHandle(handle);
        DeleteCriticalSection(&guard);
    }
    bool Listening() const { return reader != nullptr; }
    std::string Text()
    {
        // The reader may be appending at this moment, so the caller gets a copy made under the
        // lock.
        EnterCriticalSection(&guard);
        std::string copy = text;
        LeaveCriticalSection(&guard);
        return copy;
    }

private:
    static DWORD WINAPI Run(void* self)
    {
        ((DebugOutput*)self)->Read();
        return 0;
    }
    void Read()
    {
        while (!stop) {
            SetEvent(bufferReady);
            // The time-out is there for the loop to see "stop" even when no process writes
            // anything.
            if (WaitForSingleObject(dataReady, 100) != WAIT_OBJECT_0)
                continue;
            // The buffer starts with the writer's process id and the text follows it; the length
            // is bounded by the 4092 bytes left, should no terminator be found.
            if (*(const DWORD*)view == pid) {
                EnterCriticalSection(&guard);
                text.append(view + sizeof(DWORD), strnlen(view + sizeof(DWORD), 4096 - sizeof(DWORD)));
                LeaveCriticalSection(&guard);
            }
        }
    }
    DWORD pid;
    HANDLE bufferReady = nullptr, dataReady = nullptr, mapping = nullptr;
    const char* view = nullptr;
    volatile LONG stop = 0;
    HANDLE reader = nullptr;
    // Guards "text" alone: "pid" and "view" do not change once the thread runs.
    CRITICAL_SECTION guard;
    std::string text;
};

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "a peer evaluates expressions and reads their type and value")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    struct {
        const char* expression;
        const char* type;
        const char* value;
    } rows[] = {
        {"(+ 1 2)", "long", "3"},
        {"(/ 1 4)", "double", "0.2500"},
        {"(sym-cat morva -run)", "string", "morva-run"},
        {"\"a text\"", "string", "a text"},
        {"(no-such-function)", "unknown", "<no data>"},
    };
    for (const auto& row : rows) {
        std::string expression = row.expression;
        CAPTURE(expression);
        // Evaluated first, because "type" tells of the latest evaluation.
        CHECK(Eval(row.expression) == row.value);
        std::string type;
        CHECK(client.Request("type", &type));
        CHECK(type == row.type);
    }
    // Item names in any case: DDE's string handles keep the case of their first user.
    std::string type;
    // Nothing was evaluated since the last row, the unknown function, so its type is still the
    // answer.
    CHECK(client.Request("TYPE", &type));
    CHECK(type == "unknown");
    std::string other;
    CHECK_FALSE(client.Request("other", &other));
    CHECK_FALSE(client.Request("values", &other));
    // An expression longer than the program's shared text buffer (1,500 bytes) is evaluated whole.
    CHECK(Eval("(str-length \"" + std::string(2900, 'x') + "\")") == "2900");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "the topic \"STDIO\" is served only with \"-pipe\"")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect("anything"));
    client.Disconnect();
    // Without "-pipe" an arbitrary topic is accepted but this one is not; the connection after it
    // shows that the refusal leaves the server serving.
    CHECK_FALSE(client.Connect(service, "STDIO"));
    REQUIRE(Connect());
    CHECK(Quit());

    Start("-nobanner -server -pipe -port $SERVICE");
    REQUIRE(Connect("STDIO"));
    CHECK(Eval("(* 6 7)") == "42");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "\"-server\" without \"-port\" serves on 4242")
{
    Start("-nobanner -server");
    // The command line names no service here, so the one to connect to is set by hand.
    service = "4242";
    REQUIRE(Connect());
    CHECK(Eval("(+ 1 2)") == "3");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "an execute or poke above the bound is not processed, and the next one is served")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    // Listening must begin before the oversized requests, since debug output that nobody listens
    // for is lost; it needs the process id, so it comes after the start.
    DebugOutput debug(Pid());
    REQUIRE(debug.Listening());
    // Over a megabyte: the engine would take minutes to read it.
    std::string huge = "(str-length \"" + std::string(1100 * 1024, 'x') + "\")";
    CHECK_FALSE(client.Execute(huge));
    CHECK(Eval("(+ 1 2)") == "3");
    CHECK_FALSE(client.Poke("data", std::string(1100 * 1024, 'y')));
    CHECK(client.Poke("data", "small"));
    CHECK(Eval("(+ 2 3)") == "5");
    // The lines arrive through the reader thread, some time after the calls return. The poke was
    // sent last, so once its line is in, the execute's is too.
    morvatest::PumpUntil([&] { return debug.Text().find("a poke") != std::string::npos; }, 5000);
    std::string said = debug.Text();
    // The size reported counts the terminating null: 1,126,400 letters and 15 characters around
    // them make 1,126,415, reported as 1126416.
    CHECK(said.find("DDE: an execute of " + std::to_string(huge.size() + 1) +
                    " bytes not processed: larger than the 1048576 bytes the conversation takes\n") !=
          std::string::npos);
    CHECK(said.find("DDE: a poke of " + std::to_string(1100 * 1024 + 1) + " bytes not processed") != std::string::npos);
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "the setting \"largestExecute\" moves the bound of a peer's executes")
{
    // Written before the start, so that the program finds it whenever it reads its settings.
    WriteProfileStringA("morva", "largestExecute", "2000");
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    // With the 15 characters around the letters this is 2,115 long, above the 2,000 set; the next,
    // at 1,915, stays below it.
    CHECK_FALSE(client.Execute("(str-length \"" + std::string(2100, 'x') + "\")"));
    CHECK(Eval("(str-length \"" + std::string(1900, 'x') + "\")") == "1900");
    CHECK(Quit());
}
