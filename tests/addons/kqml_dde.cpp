// KQML agents talking over DDE: a server here, and a client in another process (this test
// program run on the child test case), which writes down what each operation answered. The
// child case does nothing unless MORVA_KQML_CHILD_LOG is set.
#include <doctest/doctest.h>

#include "addons/kqml/KifParse.h"
#include "addons/kqml/qzKqml.h"
#include "addons/kqml/qzKqmlMessage.h"
#include "support/dde_test_support.h"
#include "support/test_paths.h"

#include <string>
#include <vector>

using ddetest::Env;
using ddetest::HasLine;
using ddetest::Lines;

namespace {

const char* const logVariable = "MORVA_KQML_CHILD_LOG";
const char* const serviceVariable = "MORVA_KQML_SERVICE";

std::string S(const qzString& text)
{
    return std::string(text.Chars(), text.Length());
}

// ---- The client's side (child process) ----

std::vector<std::string> childLog;

class ChildConnection : public qzKqmlConnection
{
public:
    explicit ChildConnection(qzObject* owner) : qzKqmlConnection(owner) {}
    Bool OnAdvise(const char* topic, const char* item, char* data, int size, int format) override
    {
        childLog.push_back(std::string("advise ") + item + " [" + data + "]");
        return qzKqmlConnection::OnAdvise(topic, item, data, size, format);
    }
    int OnKqmlAdvise(KifObject* performative) override
    {
        advised = S(qzKqmlGetPerformative(performative)) + " " + std::to_string(qzKqmlGetTaskId(performative));
        return 1;
    }
    std::string advised;
};

class ChildClient : public qzKqmlClient
{
public:
    qzConnectionBase* OnMakeConnection() override { return new ChildConnection(this); }
};

std::string Shown(const char* data)
{
    return data ? "[" + std::string(data) + "]" : "none";
}

// ---- The server's side (this process) ----

// What the server's connections saw, one line per transaction.
std::vector<std::string> serverLog;

class TestServer;

class TestConnection : public qzKqmlConnection
{
public:
    explicit TestConnection(TestServer* owner);
    Bool OnExecute(const char* topic, char* data, int size, int format) override
    {
        Bool acknowledged = qzKqmlConnection::OnExecute(topic, data, size, format);
        serverLog.push_back(std::string("execute [") + data + "] ack " + std::to_string(acknowledged) + " status " +
                            std::to_string(GetStatus()));
        return acknowledged;
    }
    char* OnRequest(const char* topic, const char* item, int* size, int format) override
    {
        char* answer = qzKqmlConnection::OnRequest(topic, item, size, format);
        serverLog.push_back(std::string("request ") + item + " " + Shown(answer) + " status " +
                            std::to_string(GetStatus()));
        return answer;
    }
    int OnKqmlExecute(KifObject* performative) override;
    qzString GetTextResult(long queryId) override
    {
        serverLog.push_back("text result asked for " + std::to_string(queryId));
        if (queryId == 7)
            return "(seven)";
        if (queryId == 6 && textFor6)
            return "(text-wins)";
        return qzString();
    }

    TestServer* server;
    static bool textFor6;
    static TestConnection* notifyWanted;
};

bool TestConnection::textFor6 = false;
TestConnection* TestConnection::notifyWanted = nullptr;

class TestServer : public qzKqmlServer
{
public:
    qzConnectionBase* OnAcceptConnection(const char*) override { return new TestConnection(this); }
};

TestConnection::TestConnection(TestServer* owner) : qzKqmlConnection(owner), server(owner) {}

KifObject* Parsed(const char* text)
{
    KifObject* expression = KifParse(KIF_READ_TERM, text);
    REQUIRE(expression);
    return expression;
}

// A result whose text is longer than the transfer buffer: (big "xxx...").
KifObject* BigResult()
{
    std::string letters(qzIPC_BUFFER_SIZE + 100, 'x');
    return new KifFuncTerm(new KifFunConst("big"), new KifSequence(new KifString(letters.c_str())));
}

int TestConnection::OnKqmlExecute(KifObject* performative)
{
    std::string capability = S(qzKqmlGetCapability(performative));
    serverLog.push_back("handler " + S(qzKqmlGetPerformative(performative)) + " " + capability);
    SetStatus(qzKQML_BAD_TOPIC);  // the receive puts it back to 1
    if (capability == "text-on")
        textFor6 = true;
    else if (capability == "big")
        server->AddPendingResult(BigResult(), 9);
    else if (capability == "notify")
        notifyWanted = this;
    return 1;
}

}  // namespace

TEST_CASE("kqml child: client" * doctest::skip(Env(logVariable).empty()))
{
    REQUIRE(qzIPCInitialize());
    std::string service = Env(serviceVariable);
    ChildClient client;
    auto* c = static_cast<ChildConnection*>(client.MakeConnection("", service.c_str(), "agents"));
    childLog.push_back(std::string("connect ") + (c ? "1" : "0"));
    if (c) {
        auto send = [&](const char* text) {
            int acknowledged = c->SendKqmlText(text);
            childLog.push_back(std::string("send ") + text + " " + std::to_string(acknowledged));
        };
        auto request = [&](long queryId) {
            childLog.push_back("request " + std::to_string(queryId) + " [" + S(c->RequestKqmlText(queryId)) + "]");
        };
        send("(tell :content (ok))");
        send("(tell");
        send("tell");
        request(5);
        request(6);
        childLog.push_back(std::string("item 7abc ") + Shown(c->Request("7abc")));
        childLog.push_back(std::string("item abc ") + Shown(c->Request("abc")));
        send("(tell :content (text-on))");
        request(6);
        KifObject* parsed = c->RequestKqml(6);
        childLog.push_back("parsed " + S(qzKqmlGetPerformative(parsed)));
        KifDelete(parsed);
        send("(tell :content (big))");
        request(9);
        childLog.push_back("start advise " + std::to_string(c->StartAdviseKqmlText("TASK")));
        send("(tell :content (notify))");
        ddetest::PumpUntil([&] { return !c->advised.empty(); }, 10000);
        childLog.push_back("advised " + c->advised);
        c->Disconnect();
        delete c;
    }
    std::string text;
    for (const std::string& line : childLog)
        text += line + "\n";
    REQUIRE(morvatest::WriteFile(Env(logVariable), text));
}

TEST_CASE("kqml over dde: a client process sends, requests results and is told of a task")
{
    REQUIRE(qzIPCInitialize());
    std::string dir = morvatest::ScratchDir("kqml_dde");
    std::string log = dir + "\\client.log";
    DeleteFileA(log.c_str());
    std::string service = "KQML" + std::to_string(GetCurrentProcessId());
    SetEnvironmentVariableA(logVariable, log.c_str());
    SetEnvironmentVariableA(serviceVariable, service.c_str());

    TestServer server;
    REQUIRE(server.Create(service.c_str()));
    CHECK(server.GetMaxPendingResults() == 1);
    server.AddPendingResult(Parsed("(reply :content (five))"), 5);
    server.AddPendingResult(Parsed("(reply :content (six))"), 6);
    CHECK(server.GetPendingResults().Number() == 1);  // 5 was pushed out

    ddetest::Child child("kqml child: client");
    REQUIRE(child.Started());
    bool childEnded = ddetest::PumpUntil([&] {
        if (TestConnection::notifyWanted) {
            // Outside the transaction that asked for it, as an agent's loop does.
            CHECK(TestConnection::notifyWanted->NotifyTaskStarted(42) != 0);
            TestConnection::notifyWanted = nullptr;
        }
        return child.Ended();
    }, 60000);
    REQUIRE(childEnded);
    SetEnvironmentVariableA(logVariable, nullptr);

    std::string clientText = morvatest::ReadFile(log);
    auto client = Lines(clientText);
    INFO(clientText);
    std::string shownServer;
    for (const auto& line : serverLog)
        shownServer += line + "\n";
    INFO(shownServer);

    CHECK(HasLine(client, "connect 1"));
    // A performative reaches the handler and is acknowledged; the status is 1 whatever the handler set.
    CHECK(HasLine(client, "send (tell :content (ok)) 1"));
    CHECK(HasLine(serverLog, "handler tell ok"));
    CHECK(HasLine(serverLog, "execute [(tell :content (ok))] ack 1 status 1"));
    // A text that does not parse, and a word that is no performative: not acknowledged.
    CHECK(HasLine(client, "send (tell 0"));
    CHECK(HasLine(serverLog, "execute [(tell] ack 0 status 2"));
    CHECK(HasLine(client, "send tell 0"));
    CHECK(HasLine(serverLog, "execute [tell] ack 0 status 3"));

    // Only the newest of two results is kept: 5 gives no data, status 1.
    CHECK(HasLine(client, "request 5 []"));
    CHECK(HasLine(serverLog, "request 5 none status 1"));
    CHECK(HasLine(client, "request 6 [(reply :content (six))]"));
    // Items are read as the number they start with.
    CHECK(HasLine(serverLog, "text result asked for 7"));
    CHECK(HasLine(client, "item 7abc [(seven)]"));
    CHECK(HasLine(serverLog, "text result asked for 0"));
    CHECK(HasLine(client, "item abc none"));
    // A text result wins over the pending expression of the same query id, and parses.
    CHECK(HasLine(client, "request 6 [(text-wins)]"));
    CHECK(HasLine(client, "parsed text-wins"));
    // A result longer than the transfer buffer: no data, status 10.
    CHECK(HasLine(client, "request 9 []"));
    CHECK(HasLine(serverLog, "request 9 none status 10"));
    // The task notice arrives as advise data on the item "TASK".
    CHECK(HasLine(client, "start advise 1"));
    CHECK(HasLine(client, "advise TASK [(started-task :task-id 42)]"));
    CHECK(HasLine(client, "advised started-task 42"));
}

TEST_CASE("kqml: pending results, status texts and a request on a client's conversation")
{
    qzKqmlServer server;
    server.SetMaxPendingResults(3);
    KifObject* one = Parsed("(reply :content (one))");
    server.AddPendingResult(one, 1);
    server.AddPendingResult(Parsed("(reply :content (two))"), 2);
    server.AddPendingResult(Parsed("(reply :content (first-two))"), 2);
    CHECK(S(qzKqmlGetCapability(server.FindPendingResult(2))) == "two");  // the oldest of the id
    CHECK(server.FindPendingResult(3) == nullptr);
    server.PurgeFetchedResults();
    CHECK(server.GetPendingResults().Number() == 2);
    CHECK(server.RemovePendingResult(one) == 1);
    CHECK(server.RemovePendingResult(one) == 0);
    CHECK(server.GetPendingResults().Number() == 1);

    // A client's conversation has no pending results.
    qzKqmlClient client;
    qzKqmlConnection connection(&client);
    CHECK(connection.GetPendingResult(2) == nullptr);
    qzKqmlConnection orphan;
    CHECK(orphan.GetPendingResult(2) == nullptr);
    int size = -1;
    CHECK(orphan.OnRequest("t", "2", &size, qzIPC_TEXT) == nullptr);
    CHECK(orphan.GetStatus() == qzKQML_OK);

    const struct {
        int code;
        const char* text;
    } rows[] = {{1, "ok"}, {2, "syntax error"}, {3, "not a performative"}, {4, "no query id"}, {5, "no content"},
                {6, "unknown error"}, {7, "bad topic"}, {8, "unsupported"}, {9, "result not found"},
                {10, "buffer overflow"}, {0, "unknown error"}};
    for (const auto& row : rows)
        CHECK(S(qzKqmlStatusText(row.code)) == row.text);

    // A text longer than the reader takes is refused, never read cut.
    std::string longText = "(tell :content (" + std::string(KIF_TEXT_LIMIT, 'a') + "))";
    CHECK(orphan.ReceiveKqml(longText.c_str()) == 0);
    CHECK(orphan.GetStatus() == qzKQML_SYNTAX_ERROR);
}
