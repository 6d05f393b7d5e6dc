// DDE conversations between two real processes: this test program and a copy of itself started
// on a child test case, which plays the server or the client. The child cases do nothing unless
// the variable MORVA_DDE_CHILD_DIR is set.
#include <doctest/doctest.h>

#include "support/dde_test_support.h"
#include "env_guard.h"
#include "foundation/qzDDE.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using ddetest::HasLine;
using ddetest::Lines;

namespace {

// ---------------------------------------------------------------------------------------------
// The child's server: serves the topics "T" and "T2", refuses the rest, writes what it is asked.
// Executes steer it: "quit", "disconnect" (ends this conversation from the server side) and
// "advise <item> <text>"; it refuses the execute "refuse" and advise links on the item "refused". Requests: "log" (all it noted), "big" (5000 bytes), "count" (its
// connections), anything else no data.

std::vector<std::string> childLog;

void note(const std::string& line)
{
    childLog.push_back(line);
}

// Each entry ends in a newline, so the reader can split the text back into the noted lines. The
// same text answers the request "log" and fills final.txt at the end.
std::string joinedLog()
{
    std::string out;
    for (const auto& l : childLog)
        out += l + "\n";
    return out;
}

// Holds copies of the item and text, since the command they were cut from is a local of the
// callback. The connection is a bare pointer that may be deleted before the loop gets to it, so
// stillListed is asked first.
struct PendingAdvise {
    qzConnectionBase* connection;
    std::string item, text;
};

class ChildServer;

// Shared by the connection callbacks, which only queue wishes here, and the loop of the server
// case, which carries them out once the callback has returned.
struct ChildState {
    bool quit = false;
    std::vector<PendingAdvise> advises;
    std::vector<qzConnectionBase*> disconnects;
    ChildServer* server = nullptr;
};
ChildState childState;

// Long data is noted by its length and its last characters.
std::string Shown(const std::string& data)
{
    // The log itself travels to the client through Request, which cuts at the transfer buffer, so
    // long data must stay short in it. A million characters become "(1000000 ending 12345)".
    // Anything up to 64 characters returns here, so the size() - 5 below cannot wrap.
    if (data.size() <= 64)
        return data;
    return "(" + std::to_string(data.size()) + " ending " + data.substr(data.size() - 5) + ")";
}

class ChildServerConnection : public qzConnection
{
public:
    Bool OnExecute(const char* topic, char* data, int size, int) override
    {
        // The text is read up to its terminator while the size is noted as it was received, so the
        // log shows both: an execute of "abc" with its terminator gives "execute T 4 abc".
        std::string command(data);
        note("execute " + std::string(topic) + " " + std::to_string(size) + " " + Shown(command));
        if (command == "refuse")
            return FALSE;
        // Ending the server here would destroy the connection whose callback is running. The flag
        // lets this execute be answered first; the loop sees it afterwards.
        if (command == "quit")
            childState.quit = true;
        else if (command == "disconnect")
            childState.disconnects.push_back(this);
        else if (command.compare(0, 7, "advise ") == 0) {
            // 7 is the length of "advise ". In "advise price 42" the next blank is at 12, so the
            // item is the 5 characters from 7, "price", and the text is "42". Without a second
            // blank nothing is queued, but the execute still succeeds.
            size_t blank = command.find(' ', 7);
            if (blank != std::string::npos)
                childState.advises.push_back({this, command.substr(7, blank - 7), command.substr(blank + 1)});
        }
        return TRUE;
    }
    // The text is kept in a member because the returned pointer is read after this function has
    // ended; a local would be gone. The next request on the same connection replaces it. The
    // request is noted before the log is joined, so a "log" answer contains its own request.
    char* OnRequest(const char*, const char* item, int*, int) override
    {
        std::string name(item);
        note("request " + name);
        if (name == "log")
            answer = joinedLog();
        else if (name == "big")
            answer = std::string(5000, 'x');
        else if (name == "count")
            answer = std::to_string(GetOwner() ? GetOwner()->connections.Number() : -1);
        else
            return nullptr;
        return &answer[0];
    }
    Bool OnPoke(const char*, const char* item, char* data, int size, int) override
    {
        note("poke " + std::string(item) + " " + std::to_string(size) + " " + Shown(data));
        return TRUE;
    }
    Bool OnStartAdvise(const char*, const char* item) override
    {
        note("advstart " + std::string(item));
        // FALSE refuses the link, which the client sees as a failed StartAdvise.
        return std::string(item) != "refused";
    }
    Bool OnStopAdvise(const char*, const char* item) override
    {
        note("advstop " + std::string(item));
        return std::string(item) != "refused";
    }
    Bool OnDisconnect() override
    {
        // The topic is read first: the default handler called next deletes this connection, so no
        // member may be touched after it.
        note("disconnected " + std::string(GetTopicName()));
        return qzConnection::OnDisconnect();
    }

private:
    std::string answer;
};

class ChildServer : public qzServer
{
public:
    // A null return refuses the conversation, and the client's MakeConnection then answers null. A
    // connection returned here belongs to the server's side: it goes with the default
    // OnDisconnect, with the server, or by the loop's own delete after Disconnect.
    qzConnectionBase* OnAcceptConnection(const char* topic) override
    {
        std::string name(topic);
        if (name == "T" || name == "T2")
            return new ChildServerConnection;
        note("refused " + name);
        return nullptr;
    }
};

// Looks the pointer up without following it, so it can be asked about a connection that was
// deleted since its action was queued.
bool stillListed(qzConnectionBase* connection)
{
    return childState.server && childState.server->connections.Member(connection);
}

}  // namespace

TEST_CASE("dde child: server")
{
    std::string dir = ddetest::Env("MORVA_DDE_CHILD_DIR");
    std::string service = ddetest::Env("MORVA_DDE_CHILD_SERVICE");
    if (dir.empty() || service.empty())
        return;
    REQUIRE(qzIPCInitialize());
    childState.server = new ChildServer;
    REQUIRE(childState.server->Create(service.c_str()));
    // Written only after the service is registered. The parent waits for this file, so its first
    // connection attempt cannot come too early.
    morvatest::WriteFile(dir + "\\ready", "ready");

    // The 60 seconds keep this process from staying behind when nobody sends "quit". The unsigned
    // subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it gives 0x200,
    // which is 512 ms.
    DWORD start = GetTickCount();
    while (!childState.quit && GetTickCount() - start < 60000) {
        // The condition is true at once, so the call is there to serve messages and not to wait.
        // DDE callbacks run while messages are served.
        ddetest::PumpUntil([] { return true; });
        // Actions asked for inside a callback run here, outside it.
        auto advises = childState.advises;
        // The queue is copied and emptied before the actions run, so a callback arriving during
        // Advise can queue more without disturbing the loop over the copy. What it adds is handled
        // on the next round.
        childState.advises.clear();
        for (auto& a : advises)
            if (stillListed(a.connection))
                note("advised " + a.item + " " +
                     std::to_string(a.connection->Advise(a.item.c_str(), a.text.c_str())));
        auto disconnects = childState.disconnects;
        childState.disconnects.clear();
        for (auto* c : disconnects)
            if (stillListed(c)) {
                // Disconnect leaves the object to its caller, unlike a partner's disconnect, where
                // the default handler deletes it. Hence the delete that follows, and the topic
                // name is read while the object still exists.
                note("ending " + std::string(c->GetTopicName()) + " " + std::to_string(c->Disconnect()));
                delete c;
            }
        // Sleeps until new input comes, so the loop does not spin. The 20 ms limit makes it look
        // again at the quit flag and the clock even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    // Counted before the server is deleted, since its destructor ends the connections that are
    // left. The parent expects 1, its own conversation on "T".
    note("connections at end " + std::to_string(childState.server->connections.Number()));
    delete childState.server;
    childState.server = nullptr;
    qzIPCCleanUp();
    // Must come after the server's deletion, whose "disconnected" notes belong in the log. Writing
    // under another name and renaming means final.txt appears with its whole content. MoveFileA
    // does not replace an existing file, so the name must be free.
    morvatest::WriteFile(dir + "\\final.tmp", joinedLog());
    MoveFileA((dir + "\\final.tmp").c_str(), (dir + "\\final.txt").c_str());
}

namespace {

// ---------------------------------------------------------------------------------------------
// This process as the client.

std::vector<std::string> clientEvents;

// Turns the callbacks on the client side into lines of clientEvents that the cases wait for, and
// counts destructions, so a case can tell whether a connection was deleted once, twice or not at
// all.
class RecordingConnection : public qzConnection
{
public:
    ~RecordingConnection() override { deleted++; }
    Bool OnAdvise(const char* topic, const char* item, char* data, int size, int format) override
    {
        // The size counts the terminator and the last number is the clipboard format. "42" sent on
        // "price" over "T" reads "advise T price 42 3 1", where 1 is CF_TEXT.
        clientEvents.push_back("advise " + std::string(topic) + " " + item + " " + data + " " + std::to_string(size) +
                               " " + std::to_string(format));
        // Disconnect is called while the library is still inside this object's handler, so the
        // object is not deleted here; the case that set the flag does that later.
        if (endOnAdvise)
            clientEvents.push_back("ending " + std::string(topic) + " " + std::to_string(Disconnect()));
        return TRUE;
    }
    Bool OnDisconnect() override
    {
        clientEvents.push_back("disconnected " + std::string(GetTopicName()));
        return qzConnection::OnDisconnect();
    }
    // Runs on across the test cases and is not reset, so a case compares it with a value saved
    // beforehand.
    static int deleted;
    // The advise handler ends its own conversation.
    static bool endOnAdvise;
};
int RecordingConnection::deleted = 0;
bool RecordingConnection::endOnAdvise = false;

class RecordingClient : public qzClient
{
public:
    qzConnectionBase* OnMakeConnection() override { return new RecordingConnection; }
};

// The process id keeps two runs of this program at the same time from reaching each other's
// servers.
std::string uniqueService(const char* stem)
{
    return std::string(stem) + std::to_string(GetCurrentProcessId());
}

// Runs the child server for one case. The caller must check Started and Ready before connecting,
// and may read FinalLog only after the child has ended, because the file is written as its last
// step.
struct ServerChild {
    std::string dir;
    morvatest::EnvGuard env;
    ddetest::Child* child = nullptr;

    ServerChild(const char* name, const std::string& service)
    {
        dir = morvatest::ScratchDir(name);
        env.Set("MORVA_DDE_CHILD_DIR", dir.c_str());
        env.Set("MORVA_DDE_CHILD_SERVICE", service.c_str());
        // Started last: a process receives its environment when it is created, so variables set
        // afterwards would not reach the child, and its case would return at once.
        child = new ddetest::Child("dde child: server");
    }
    ~ServerChild() { delete child; }
    bool Ready() { return ddetest::PumpUntil([this] { return ddetest::FileExists(dir + "\\ready"); }); }
    std::vector<std::string> FinalLog() { return Lines(morvatest::ReadFile(dir + "\\final.txt")); }
};

bool hasEvent(const std::string& e)
{
    return HasLine(clientEvents, e);
}

}  // namespace

TEST_CASE("dde: a client here talks to a server in another process")
{
    // doctest runs this case from the top again for each SUBCASE, each time with a new child,
    // client and conversation. The events are global and would otherwise still hold lines of the
    // previous run, which the waits below would take for new ones.
    clientEvents.clear();
    std::string service = uniqueService("MorvaDdeServe");
    ServerChild server("dde_client_side", service);
    REQUIRE(server.child->Started());
    REQUIRE(server.Ready());

    REQUIRE(qzIPCInitialize());
    DWORD instance = qzIPCGetInstance();
    CHECK(qzIPCInitialize());  // a second call keeps the one instance
    CHECK(qzIPCGetInstance() == instance);

    RecordingClient* client = new RecordingClient;
    // Two ways to fail, no such service and a topic the server refuses, must look alike here:
    // null, and nothing left in the client's list. The second one reaches the server, which the
    // "refused Unknown" line confirms later.
    CHECK(client->MakeConnection("", "MorvaNoSuchService", "T") == nullptr);
    CHECK(client->MakeConnection("", service.c_str(), "Unknown") == nullptr);
    CHECK(client->connections.Number() == 0);

    qzConnectionBase* conn = client->MakeConnection("somewhere", service.c_str(), "T");
    REQUIRE(conn != nullptr);
    CHECK(std::string(conn->GetTopicName()) == "T");
    CHECK(conn->GetConversation() != 0);
    // A connection made by a client has no server; its owner is the client. On the serving side
    // both answer the server, as a later case checks.
    CHECK(conn->GetServer() == nullptr);
    CHECK(conn->GetOwner() == client);
    CHECK(client->connections.Number() == 1);

    SUBCASE("execute, poke and request carry the data, the terminator counted")
    {
        CHECK(conn->Execute("abc"));
        CHECK(conn->Execute("abcdef", 2));  // size 2 sends 3 bytes
        CHECK(conn->Poke("item1", "hello"));
        // A value no request can give, so the check below proves that Request wrote the size.
        int size = -5;
        char* log = conn->Request("log", &size);
        REQUIRE(log != nullptr);
        CHECK(size == (int)strlen(log) + 1);
        auto lines = Lines(log);
        CHECK(HasLine(lines, "refused Unknown"));
        CHECK(HasLine(lines, "execute T 4 abc"));
        CHECK(HasLine(lines, "execute T 3 abc"));
        CHECK(HasLine(lines, "poke item1 6 hello"));
    }

    SUBCASE("what the server refuses answers FALSE here; the conversation goes on")
    {
        // An item name longer than the server reads whole is refused with "not processed".
        std::string longItem(230, 'i');
        CHECK_FALSE(conn->Poke(longItem.c_str(), "unread"));
        CHECK_FALSE(conn->Execute("refuse"));
        CHECK_FALSE(conn->StartAdvise("refused"));
        CHECK_FALSE(conn->StopAdvise("refused"));
        // Comes after four refusals in a row, to show that none of them broke the conversation.
        CHECK(conn->Poke("item2", "taken"));
        auto lines = Lines(conn->Request("log"));
        CHECK(HasLine(lines, "execute T 7 refuse"));
        CHECK(HasLine(lines, "advstart refused"));
        CHECK(HasLine(lines, "poke item2 6 taken"));
        // The poke with the long item must have been refused before its handler, which would have
        // noted the data even if it then failed.
        for (const auto& l : lines)
            CHECK(l.find("unread") == std::string::npos);
    }

    SUBCASE("execute and poke data longer than the transfer buffer reach the handler whole")
    {
        // With its terminator the first length fills the buffer exactly, the second is one byte
        // over, and the third is far beyond it.
        for (size_t length : {(size_t)qzIPC_BUFFER_SIZE - 1, (size_t)qzIPC_BUFFER_SIZE, (size_t)1000000}) {
            std::string data(length - 5, 'x');
            data += "12345";
            CHECK(conn->Execute(data.c_str()));
            CHECK(conn->Poke("whole", data.c_str()));
            auto lines = Lines(conn->Request("log"));
            // For 1000000 this is "1000001 (1000000 ending 12345)": the size with the terminator,
            // then the handler's short form. The known last five characters show that the tail
            // arrived, not just the right count.
            std::string shown = std::to_string(length + 1) + " (" + std::to_string(length) + " ending 12345)";
            CHECK(HasLine(lines, "execute T " + shown));
            CHECK(HasLine(lines, "poke whole " + shown));
        }
    }

    SUBCASE("requested data longer than the transfer buffer is cut and terminated")
    {
        int size = 0;
        char* big = conn->Request("big", &size);
        REQUIRE(big != nullptr);
        CHECK(big == conn->GetBuffer());
        // The server answers 5000 characters. The terminator sent with them is among the bytes cut
        // off, so this size counts text alone, unlike that of a short answer, and the terminator
        // at the last place of the buffer is added on this side.
        CHECK(size == qzIPC_BUFFER_SIZE - 1);
        CHECK(big[qzIPC_BUFFER_SIZE - 1] == 0);
        CHECK(strlen(big) == (size_t)qzIPC_BUFFER_SIZE - 1);
        CHECK(big[0] == 'x');
    }

    SUBCASE("requests leave the item's name to every other program that uses it")
    {
        // Item names travel as the system's global atoms, shared by every program; another
        // program holding the same name must keep it however many requests go by here.
        ATOM held = GlobalAddAtomA("big");
        REQUIRE(held != 0);
        // Global atoms count their references. If a request released one more than it took, the
        // reference held here would soon be used up and the name would vanish; forty rounds leave
        // room for that to show.
        for (int i = 0; i < 40; i++)
            REQUIRE(conn->Request("big") != nullptr);
        CHECK(GlobalFindAtomA("big") == held);
        CHECK(conn->Request("big") != nullptr);
        // Gives back the reference taken above, since global atoms outlive the process that added
        // them.
        GlobalDeleteAtom(held);
    }

    SUBCASE("a request that gets no data answers null and size 0")
    {
        // Starts as something other than 0 to show that the failed request resets it.
        int size = 7;
        CHECK(conn->Request("nothing-here", &size) == nullptr);
        CHECK(size == 0);
        CHECK(conn->Request("nothing-here") == nullptr);  // no size wanted
    }

    SUBCASE("advise: the server's data reaches the client while the link stands")
    {
        CHECK(conn->StartAdvise("price"));
        CHECK(conn->Execute("advise price 42"));
        // The execute only queues the advise in the child, which sends it after the execute was
        // answered. The data therefore comes later, and messages must be served here until it
        // does.
        CHECK(ddetest::PumpUntil([] { return hasEvent("advise T price 42 3 1"); }));
        CHECK(conn->StopAdvise("price"));
        auto lines = Lines(conn->Request("log"));
        CHECK(HasLine(lines, "advstart price"));
        CHECK(HasLine(lines, "advised price 1"));
        CHECK(HasLine(lines, "advstop price"));
    }

    SUBCASE("the server ends one conversation: the client forgets only that one")
    {
        qzConnectionBase* second = client->MakeConnection("", service.c_str(), "T2");
        REQUIRE(second != nullptr);
        CHECK(client->connections.Number() == 2);
        CHECK(second->GetConversation() != conn->GetConversation());
        int deletedBefore = RecordingConnection::deleted;
        // Succeeds although it asks for the end of its own conversation, because the child answers
        // the execute first and disconnects from its loop.
        CHECK(second->Execute("disconnect"));
        CHECK(ddetest::PumpUntil([] { return hasEvent("disconnected T2"); }));
        // From here on the pointer "second" is dangling; the remaining checks use the list and the
        // first connection.
        CHECK(RecordingConnection::deleted == deletedBefore + 1);  // the default handler deleted it
        CHECK(client->connections.Number() == 1);
        CHECK(client->connections.First()->Data() == conn);
        CHECK(conn->Execute("still here"));
    }

    SUBCASE("a handler that ends its own conversation: it ends once the handler has returned")
    {
        qzConnectionBase* second = client->MakeConnection("", service.c_str(), "T2");
        REQUIRE(second != nullptr);
        CHECK(second->StartAdvise("price"));
        // The flag is shared by the connections of this class, but only this one has an advise
        // link. It is cleared again below so that later advises do not end their conversations.
        RecordingConnection::endOnAdvise = true;
        CHECK(second->Execute("advise price 7"));
        CHECK(ddetest::PumpUntil([] { return hasEvent("ending T2 1"); }));
        RecordingConnection::endOnAdvise = false;
        CHECK(client->connections.Number() == 1);
        // The object outlives its conversation: Disconnect took it off the client's list and
        // cleared the handle, so deleting it is left to this case.
        CHECK(second->GetConversation() == 0);
        CHECK(ddetest::PumpUntil([conn] { return HasLine(Lines(conn->Request("log")), "disconnected T2"); }));
        CHECK(conn->Execute("still here"));
        delete second;
    }

    // The server quits: the partner's disconnect removes the last connection here.
    CHECK(conn->Execute("quit"));
    // The child deletes its server, and the default handler here then deletes the connection, so
    // "conn" must not be used after this wait.
    CHECK(ddetest::PumpUntil([] { return hasEvent("disconnected T"); }));
    CHECK(client->connections.Number() == 0);
    // The exit code of the child's test run, so a failed check over there fails this case too.
    CHECK(server.child->Wait() == 0);
    auto final = server.FinalLog();
    // One, in each run of the case: where a second conversation was opened, it had already ended
    // before the quit.
    CHECK(HasLine(final, "connections at end 1"));
    CHECK(HasLine(final, "disconnected T"));  // told by the server's destructor
    delete client;
    qzIPCCleanUp();
    // One clean-up ends the instance although qzIPCInitialize was called twice above.
    CHECK(qzIPCGetInstance() == 0);
}

TEST_CASE("dde: the first server or connection starts the instance a program has not started")
{
    // Earlier cases run in the same process, so the state without an instance is made here and not
    // assumed.
    qzIPCCleanUp();
    REQUIRE(qzIPCGetInstance() == 0);
    qzServer* server = new qzServer;
    CHECK(server->Create(uniqueService("MorvaDdeFirst").c_str()));
    CHECK(server->IsRegistered());
    CHECK(qzIPCGetInstance() != 0);
    delete server;
    qzIPCCleanUp();

    RecordingClient* client = new RecordingClient;
    // The attempt fails, yet it must start the instance, since there is no way to look for a
    // service without one.
    CHECK(client->MakeConnection("", "MorvaNoSuchService", "T") == nullptr);
    CHECK(qzIPCGetInstance() != 0);
    delete client;
    qzIPCCleanUp();
}

TEST_CASE("dde: deleting a client with open connections deletes each once and ends them")
{
    clientEvents.clear();
    std::string service = uniqueService("MorvaDdeDelete");
    ServerChild server("dde_client_delete", service);
    REQUIRE(server.child->Started());
    REQUIRE(server.Ready());
    REQUIRE(qzIPCInitialize());

    {
        // Made and destroyed without conversations.
        qzClient idle;
        // An object is listed from its construction, before it creates or connects anything. It
        // leaves the list at the end of this block, which the count of 0 further down relies on.
        CHECK(qzIPCObject::AllObjects().Member(&idle) != nullptr);
    }

    RecordingClient* client = new RecordingClient;
    REQUIRE(client->MakeConnection("", service.c_str(), "T") != nullptr);
    REQUIRE(client->MakeConnection("", service.c_str(), "T2") != nullptr);
    int deletedBefore = RecordingConnection::deleted;
    delete client;
    // Exactly two more: fewer would mean a leaked connection, more a double deletion.
    CHECK(RecordingConnection::deleted == deletedBefore + 2);
    CHECK(qzIPCObject::AllObjects().Number() == 0);

    // The server saw both conversations end.
    qzClient probe;
    qzConnectionBase* conn = probe.MakeConnection("", service.c_str(), "T");
    REQUIRE(conn != nullptr);
    // The child learns of the two ends in its own time, so the count is asked repeatedly until
    // only this probing conversation is left.
    CHECK(ddetest::PumpUntil([conn] {
        char* count = conn->Request("count");
        return count && std::string(count) == "1";
    }));
    auto lines = Lines(conn->Request("log"));
    // This conversation is on "T" as well but still open, so the line must come from the deleted
    // client.
    CHECK(HasLine(lines, "disconnected T"));
    CHECK(HasLine(lines, "disconnected T2"));
    CHECK(conn->Execute("quit"));
    CHECK(server.child->Wait() == 0);
    qzIPCCleanUp();
}

namespace {

// ---------------------------------------------------------------------------------------------
// This process as the server, the child as the client.

struct ServerSeen {
    std::vector<std::string> events;
    qzConnectionBase* adviseOn = nullptr;
};
ServerSeen serverSeen;

class HereServerConnection : public qzConnection
{
public:
    Bool OnExecute(const char* topic, char* data, int size, int) override
    {
        // The last part tells whether the connection already knew its conversation handle when the
        // execute arrived; the case expects "confirmed 1".
        serverSeen.events.push_back("execute " + std::string(topic) + " " + data + " " + std::to_string(size) +
                                    " confirmed " + std::to_string(GetConversation() != 0));
        // The client's word that its advise link stands and it listens.
        if (std::string(data) == "go")
            serverSeen.adviseOn = this;
        return TRUE;
    }
    char* OnRequest(const char*, const char* item, int*, int) override
    {
        serverSeen.events.push_back("request " + std::string(item));
        // Static because the pointer is read after the return. It holds 10 characters and the
        // terminator, hence the 11 in the client's "request the answer 11".
        static char answer[] = "the answer";
        return std::string(item) == "value" ? answer : nullptr;
    }
    Bool OnPoke(const char*, const char* item, char* data, int size, int) override
    {
        serverSeen.events.push_back("poke " + std::string(item) + " " + data + " " + std::to_string(size));
        return TRUE;
    }
    Bool OnStartAdvise(const char*, const char* item) override
    {
        serverSeen.events.push_back("advstart " + std::string(item));
        return TRUE;
    }
    Bool OnDisconnect() override
    {
        serverSeen.events.push_back("disconnected " + std::string(GetTopicName()));
        if (serverSeen.adviseOn == this)
            serverSeen.adviseOn = nullptr;
        return qzConnection::OnDisconnect();
    }
};

// Two of these take the same service name in one case; the name put in front of the event tells
// which one was asked.
class HereServer : public qzServer
{
public:
    explicit HereServer(const char* theName) : name(theName) {}
    qzConnectionBase* OnAcceptConnection(const char* topic) override
    {
        serverSeen.events.push_back(name + " accepts " + topic);
        if (std::string(topic) == "T")
            return new HereServerConnection;
        if (std::string(topic) == "D")
            return qzServer::OnAcceptConnection(topic);  // a plain connection: default handlers
        return nullptr;
    }
    std::string name;
};

std::vector<std::string> childResults;

void result(const std::string& line)
{
    childResults.push_back(line);
}

class ChildClientConnection : public qzConnection
{
public:
    // Sets the flag the client case waits on. The data "tock" with its terminator is noted as size
    // 5.
    Bool OnAdvise(const char*, const char* item, char* data, int size, int) override
    {
        result("advise " + std::string(item) + " " + data + " " + std::to_string(size));
        advised = true;
        return TRUE;
    }
    bool advised = false;
};

class ChildClient : public qzClient
{
public:
    qzConnectionBase* OnMakeConnection() override { return new ChildClientConnection; }
};

}  // namespace

TEST_CASE("dde child: client")
{
    std::string dir = ddetest::Env("MORVA_DDE_CHILD_DIR");
    std::string service = ddetest::Env("MORVA_DDE_CHILD_SERVICE");
    if (dir.empty() || service.empty())
        return;
    REQUIRE(qzIPCInitialize());
    ChildClient* client = new ChildClient;
    // The cast holds because ChildClient makes no other kind of connection, and a null from a
    // failed attempt stays null.
    auto* c = static_cast<ChildClientConnection*>(client->MakeConnection("", service.c_str(), "T"));
    result("connected " + std::to_string(c != nullptr));
    if (c) {
        result("execute " + std::to_string(c->Execute("abc")));
        result("poke " + std::to_string(c->Poke("item", "pokedata")));
        int size = 0;
        char* answer = c->Request("value", &size);
        result("request " + std::string(answer ? answer : "(null)") + " " + std::to_string(size));
        result("request other " + std::to_string(c->Request("other") != nullptr));
        result("startadvise " + std::to_string(c->StartAdvise("tick")));
        // Sent after the link is up. Until this word comes the server sends nothing, so its data
        // cannot be lost for want of a link.
        c->Execute("go");
        // The outcome of the wait is not looked at here: if no data came in 10 seconds, the
        // "advise" line is missing and the parent's check on it fails.
        ddetest::PumpUntil([c] { return c->advised; }, 10000);
        result("stopadvise " + std::to_string(c->StopAdvise("tick")));
    }
    qzConnectionBase* d = client->MakeConnection("", service.c_str(), "D");
    result("connected D " + std::to_string(d != nullptr));
    if (d) {
        result("default poke " + std::to_string(d->Poke("x", "y")));
        result("default execute " + std::to_string(d->Execute("z")));
    }
    result("connected X " + std::to_string(client->MakeConnection("", service.c_str(), "Elsewhere") != nullptr));
    if (c) {
        result("disconnect " + std::to_string(c->Disconnect()));
        // Disconnect has taken "T" off the list and "D" is still open, so 1 is expected. The
        // object itself remains and is deleted on the next line.
        result("listed after disconnect " + std::to_string(client->connections.Number()));
        delete c;
    }
    delete client;  // ends D
    qzIPCCleanUp();
    std::string text;
    for (const auto& l : childResults)
        text += l + "\n";
    morvatest::WriteFile(dir + "\\client.tmp", text);
    MoveFileA((dir + "\\client.tmp").c_str(), (dir + "\\client.txt").c_str());
}

TEST_CASE("dde: a server here serves a client in another process")
{
    // The record is global, so whatever an earlier use left is dropped before the servers start
    // filling it.
    serverSeen = ServerSeen();
    std::string service = uniqueService("MorvaDdeClient");
    REQUIRE(qzIPCInitialize());

    HereServer* first = new HereServer("first");
    HereServer* second = new HereServer("second");
    CHECK(qzIPCObject::AllObjects().Number() == 2);
    // Objects are listed in the order they were made, so the first server is the first entry.
    CHECK(qzIPCObject::AllObjects().First()->Data() == first);
    REQUIRE(first->Create(service.c_str()));
    CHECK(std::string(first->GetServiceName()) == service);
    {
        // Whether DDEML takes the name twice or not, the first server keeps the conversations.
        morvatest::DialogAnswerer ok(IDOK);
        // The answer is not checked because either outcome is allowed. What matters is tested
        // further down: no event starts with "second" and that server has no connections.
        second->Create(service.c_str());
    }

    std::string dir = morvatest::ScratchDir("dde_server_side");
    morvatest::EnvGuard env;
    env.Set("MORVA_DDE_CHILD_DIR", dir.c_str());
    env.Set("MORVA_DDE_CHILD_SERVICE", service.c_str());
    ddetest::Child child("dde child: client");
    REQUIRE(child.Started());

    int adviseResult = -1;
    int connectionsSeen = 0;
    // This process is the server, so the child gets its answers only while messages are served
    // here. The condition also does work on each look: it keeps the highest connection count and
    // sends the advise.
    ddetest::PumpUntil(
        [&] {
            connectionsSeen = std::max(connectionsSeen, first->connections.Number());
            // adviseResult starts at -1 and Advise answers 0 or more, so the data is sent once.
            // Sending from here and not from OnExecute keeps it outside the callback.
            if (serverSeen.adviseOn && adviseResult < 0) {
                qzConnectionBase* c = serverSeen.adviseOn;
                CHECK(c->GetServer() == first);
                CHECK(c->GetOwner() == first);
                CHECK(std::string(c->GetTopicName()) == "T");
                adviseResult = c->Advise("tick", "tock");
            }
            return child.Ended();
        },
        30000);
    CHECK(child.Wait() == 0);

    auto& ev = serverSeen.events;
    CHECK(HasLine(ev, "first accepts T"));
    CHECK(HasLine(ev, "first accepts D"));
    CHECK(HasLine(ev, "first accepts Elsewhere"));
    for (const auto& e : ev)
        CHECK(e.compare(0, 6, "second") != 0);
    CHECK(HasLine(ev, "execute T abc 4 confirmed 1"));
    CHECK(HasLine(ev, "poke item pokedata 9"));
    CHECK(HasLine(ev, "request value"));
    CHECK(HasLine(ev, "advstart tick"));
    CHECK(HasLine(ev, "disconnected T"));
    CHECK(adviseResult == TRUE);
    // The child opens "D" while "T" still stands, so both are listed for a time.
    CHECK(connectionsSeen >= 2);
    // Both conversations ended: the default handler deleted the plain connection too.
    CHECK(ddetest::PumpUntil([first] { return first->connections.Number() == 0; }));
    CHECK(second->connections.Number() == 0);

    auto results = Lines(morvatest::ReadFile(dir + "\\client.txt"));
    CHECK(HasLine(results, "connected 1"));
    CHECK(HasLine(results, "execute 1"));
    CHECK(HasLine(results, "poke 1"));
    CHECK(HasLine(results, "request the answer 11"));
    CHECK(HasLine(results, "request other 0"));
    CHECK(HasLine(results, "startadvise 1"));
    CHECK(HasLine(results, "advise tick tock 5"));
    CHECK(HasLine(results, "stopadvise 1"));
    CHECK(HasLine(results, "connected D 1"));
    CHECK(HasLine(results, "default poke 1"));     // acknowledged although nobody handles it
    CHECK(HasLine(results, "default execute 0"));  // refused by the default handler
    CHECK(HasLine(results, "connected X 0"));      // unknown topic refused
    CHECK(HasLine(results, "disconnect 1"));
    CHECK(HasLine(results, "listed after disconnect 1"));

    delete second;
    delete first;
    // The list must be empty once both servers are gone; "D" and "T" had left it already.
    CHECK(qzIPCObject::AllObjects().Number() == 0);
    qzIPCCleanUp();
}

namespace {

// The child's end of the case below: sends the execute "hold" without waiting for its answer,
// and once the server says its handler runs, ends the conversation; it writes what its
// disconnect answered.
const char* const kLeavingCase = "dde child: a client that leaves while its execute is served";

// A handler that runs a message loop (as a script's yield or a box does) until the client has
// left, and notes whether the conversation ended under it.
class HoldingConnection : public qzConnection
{
public:
    // Holds the execute open in three steps: tells the child the handler runs, serves messages
    // until the child says it is leaving, then gives the terminate a further second to arrive. The
    // last wait is expected to run its full time, since the conversation should not end under a
    // running handler.
    Bool OnExecute(const char*, char* data, int, int) override
    {
        if (std::string(data) != "hold")
            return FALSE;
        holding = true;
        morvatest::WriteFile(dir + "\\holding", "holding");
        ddetest::PumpUntil([] { return ddetest::FileExists(dir + "\\leaving"); });
        // The client's terminate follows its word at once.
        ddetest::PumpUntil([] { return disconnected; }, 1000);
        // Kept apart from "disconnected", which will become true anyway once the handler has
        // returned.
        endedInHandler = disconnected;
        holding = false;
        return TRUE;
    }
    Bool OnDisconnect() override
    {
        // Set before the default handler, which deletes the object. It is static so that the case
        // can still read it after that.
        disconnected = true;
        return qzConnection::OnDisconnect();
    }
    static std::string dir;
    static bool holding, disconnected, endedInHandler;
};
std::string HoldingConnection::dir;
bool HoldingConnection::holding = false;
bool HoldingConnection::disconnected = false;
bool HoldingConnection::endedInHandler = false;

class HoldingServer : public qzServer
{
public:
    qzConnectionBase* OnAcceptConnection(const char*) override { return new HoldingConnection; }
};

}  // namespace

TEST_CASE("dde child: a client that leaves while its execute is served")
{
    std::string dir = ddetest::Env("MORVA_DDE_CHILD_DIR");
    std::string service = ddetest::Env("MORVA_DDE_CHILD_SERVICE");
    if (dir.empty() || service.empty())
        return;
    REQUIRE(qzIPCInitialize());
    qzClient client;
    qzConnectionBase* connection = client.MakeConnection("", service.c_str(), "T");
    REQUIRE(connection);
    const char text[] = "hold";
    DWORD transaction = 0;
    // Calls DDEML directly because the connection's own Execute waits for the answer, and this
    // client has to leave before there is one. With TIMEOUT_ASYNC the call returns at once. The
    // size counts the terminator: 5 bytes for "hold".
    REQUIRE(DdeClientTransaction((LPBYTE)text, sizeof text, connection->GetConversation(), 0, CF_TEXT, XTYP_EXECUTE,
                                 TIMEOUT_ASYNC, &transaction));
    // Leaving earlier could end the conversation before the handler had started, and the case
    // would then show nothing.
    REQUIRE(ddetest::PumpUntil([&] { return ddetest::FileExists(dir + "\\holding"); }));
    // Written before the disconnect because the handler's one-second wait for the terminate starts
    // with this file.
    morvatest::WriteFile(dir + "\\leaving", "leaving");
    Bool left = connection->Disconnect();
    delete connection;
    qzIPCCleanUp();
    morvatest::WriteFile(dir + "\\left.tmp", "disconnect " + std::to_string(left));
    MoveFileA((dir + "\\left.tmp").c_str(), (dir + "\\left.txt").c_str());
}

TEST_CASE("dde: a partner that leaves while its execute is served: the conversation ends after the handler")
{
    // Set before the child starts, as the handler and the child meet through files in this
    // directory.
    HoldingConnection::dir = morvatest::ScratchDir("dde_leaving_client");
    HoldingConnection::disconnected = HoldingConnection::endedInHandler = false;
    std::string service = uniqueService("MorvaDdeLeaving");
    REQUIRE(qzIPCInitialize());
    HoldingServer server;
    REQUIRE(server.Create(service.c_str()));
    morvatest::EnvGuard env;
    env.Set("MORVA_DDE_CHILD_DIR", HoldingConnection::dir.c_str());
    env.Set("MORVA_DDE_CHILD_SERVICE", service.c_str());
    ddetest::Child child(kLeavingCase);
    REQUIRE(child.Started());
    // The execute is served in this process, so the child can finish only if messages are handled
    // during this wait.
    CHECK(child.Wait() == 0);
    CHECK_FALSE(HoldingConnection::endedInHandler);
    // The partner's end reached the handlers once the execute was answered; the partner heard
    // the answer to its terminate.
    CHECK(ddetest::PumpUntil([] { return HoldingConnection::disconnected; }));
    CHECK(server.connections.Number() == 0);
    // The 1 is the child's own Disconnect, which succeeded although it was called while its
    // execute was unanswered.
    CHECK(morvatest::ReadFile(HoldingConnection::dir + "\\left.txt") == "disconnect 1");
}

TEST_CASE("dde: texts, string helpers and class records")
{
    CHECK(std::string(qzDDEErrorText(DMLERR_NOTPROCESSED)) == "A transaction failed.");
    CHECK(std::string(qzDDEErrorText(DMLERR_REENTRANCY)) == "Reentrancy problem.");
    CHECK(std::string(qzDDEErrorText(12345)) == "Unrecognised error type.");

    char buffer[32];
    int offset = qzIPCCopyString(0, "one", buffer);
    offset = qzIPCCopyString(offset, "twofold", buffer, 3);
    // "one" and its terminator take 4 bytes. The limit of 3 then takes "two" from "twofold", and
    // with its terminator the offset is 8. The buffer holds two strings in a row, and
    // qzIPCNextString steps past the first terminator to the second.
    CHECK(offset == 8);
    CHECK(std::string(buffer) == "one");
    CHECK(std::string(qzIPCNextString(buffer)) == "two");

    // Needed before objects are created by name, which finds its classes through these records.
    qzClassRecord::InitializeClasses();
    qzObject* server = qzCreateObjectByName("qzServer");
    REQUIRE(server != nullptr);
    CHECK(server->IsKindOf(QZ_CLASSINFO(qzIPCObject)));
    delete server;
    qzObject* client = qzCreateObjectByName("qzClient");
    REQUIRE(client != nullptr);
    CHECK(client->IsKindOf(QZ_CLASSINFO(qzIPCObject)));
    delete client;
    // These two cannot be created by name, so the answer is null and not an object.
    CHECK(qzCreateObjectByName("qzConnection") == nullptr);
    CHECK(qzCreateObjectByName("qzIPCObject") == nullptr);
    CHECK(qzIPCObject::AllObjects().Number() == 0);
}
