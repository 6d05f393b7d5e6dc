// KQML over DDE: 1,000 executes of KQML messages from this process to a server in another
// process (this program started with "serve"), against 1,000 receives of the same texts by a
// connection in this process (parsed and handed to the same handler, without DDE).
#include "bench/bench.h"

#include "addons/kqml/qzKqml.h"
#include "addons/kqml/qzKqmlMessage.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// One program plays both sides. Started with "serve" it runs a message loop that feeds incoming
// executes to a CountingConnection. Otherwise it builds the texts, starts itself again as that
// server, connects, and times sending all the texts, then times giving them to a local
// CountingConnection. A last "(quit)" ends the child, and the exit code is 1 if a text was
// refused.
const int count = 1000;

// Counts the tells it is handed; "(quit)" ends the serving process.
class CountingConnection : public qzKqmlConnection
{
public:
    explicit CountingConnection(qzObject* owner = nullptr) : qzKqmlConnection(owner) {}
    int OnKqmlExecute(KifObject* performative) override
    {
        if (qzKqmlGetPerformative(performative) == "quit")
            quit = true;
        handled++;
        return 1;
    }
    // Static because Serve holds no pointer to the connection that OnAcceptConnection creates, yet
    // its loop must see the request to stop.
    static bool quit;
    long handled = 0;
};
bool CountingConnection::quit = false;

class CountingServer : public qzKqmlServer
{
public:
    qzConnectionBase* OnAcceptConnection(const char*) override { return new CountingConnection(this); }
};

int Serve(const char* service)
{
    if (!qzIPCInitialize())
        return 1;
    CountingServer server;
    if (!server.Create(service))
        return 1;
    // DDE transactions arrive as window messages, so the handler gets its turn through this
    // dispatching. The flag is tested between messages, so the dispatch that set it finishes
    // first.
    while (!CountingConnection::quit) {
        MSG msg;
        // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0)
            break;
        DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "serve") == 0)
        return Serve(argv[2]);

    std::vector<std::string> messages;
    for (int i = 0; i < count; i++)
        messages.push_back("(tell :sender agent-" + std::to_string(i % 7) + " :receiver stock-server :language KIF "
                           ":content (PRICE IBM " + std::to_string(i) + ".5 \"quote\") :task-id " +
                           std::to_string(i) + ")");

    if (!qzIPCInitialize())
        return 1;
    // The process id keeps the service names of two benches running at once apart.
    std::string service = "KQMLBENCH" + std::to_string(GetCurrentProcessId());
    PROCESS_INFORMATION pi;
    if (!morvabench::StartSelf("serve " + service, &pi))
        return 1;
    qzKqmlClient client;
    qzConnectionBase* base = nullptr;
    DWORD start = GetTickCount();
    // The child needs time to register its service, so failed connects are repeated every 100 ms
    // for up to 30 seconds. The unsigned subtraction stays right when the tick count wraps.
    while (!base && GetTickCount() - start < 30000) {
        base = client.MakeConnection("", service.c_str(), "bench");
        if (!base)
            Sleep(100);
    }
    if (!base) {
        std::printf("the serving process did not answer\n");
        TerminateProcess(pi.hProcess, 1);
        return 1;
    }
    auto* connection = static_cast<qzKqmlConnection*>(base);
    int refused = 0;
    double remote = morvabench::Seconds(
        [&] {
            for (const std::string& message : messages)
                if (!connection->SendKqmlText(message.c_str()))
                    refused++;
        },
        5);
    CountingConnection local;
    double inProcess = morvabench::Seconds(
        [&] {
            for (const std::string& message : messages)
                if (!local.ReceiveKqml(message.c_str()))
                    refused++;
        },
        5);
    // The quit text needs the open conversation, so it goes before Disconnect; the wait then gives
    // the child up to 10 seconds to leave.
    connection->SendKqmlText("(quit)");
    connection->Disconnect();
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);

    std::printf("%d KQML messages of about %d characters\n", count, (int)messages[count / 2].size());
    morvabench::Ratio("executes to another process / receives in this process", remote, inProcess);
    // Both times cover all the texts: 0.05 s for 1,000 gives 50 us each.
    std::printf("  (%.1f us per execute over DDE, %.1f us per local receive)\n", remote * 1e6 / count,
                inProcess * 1e6 / count);
    if (refused)
        std::printf("%d messages were refused\n", refused);
    return refused ? 1 : 0;
}
