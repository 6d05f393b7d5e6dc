// Stand-in for the hypertext help viewer in the help-client tests. Started as
// "sorbel -server <port>", it serves the service <port> on the topic "SORBEL" (other topics are
// refused) and appends what it sees to the file named by MORVA_SORBEL_LOG, one line each:
//   "start <pid> <argument> ..."   when it starts
//   "cmd <text>"                   each execute received (control characters shown as '?')
//   "disconnect"                   a client ended its conversation
//   "end"                          on the way out
// MORVA_SORBEL_MODE=silent: it starts but never registers, like a viewer that does not answer.
// The command "k quit-viewer" ends it, and so does half a minute without a command.
#include "foundation/qzDDE.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string logPath;
bool quitting = false;
DWORD lastCommand = 0;

void logLine(const std::string& line)
{
    if (logPath.empty())
        return;
    FILE* f = fopen(logPath.c_str(), "ab");
    if (!f)
        return;
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
}

class ViewerConnection : public qzConnection
{
public:
    Bool OnExecute(const char*, char* data, int size, int) override
    {
        lastCommand = GetTickCount();
        if (size <= 0)
            return FALSE;
        std::string text(data);  // the buffer is terminated; the text may be shorter than size
        for (char& c : text)
            if ((unsigned char)c < 0x20)
                c = '?';
        logLine("cmd " + text);
        if (text == "k quit-viewer")
            quitting = true;
        return TRUE;
    }
    Bool OnDisconnect() override
    {
        logLine("disconnect");
        return qzConnection::OnDisconnect();
    }
};

class ViewerServer : public qzServer
{
public:
    qzConnectionBase* OnAcceptConnection(const char* topic) override
    {
        if (strcmp(topic, "SORBEL") != 0)
            return nullptr;
        return new ViewerConnection;
    }
};

bool isPort(const char* text)
{
    size_t n = strlen(text);
    if (n == 0 || n > 5)
        return false;
    for (size_t i = 0; i < n; i++)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    char value[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("MORVA_SORBEL_LOG", value, sizeof value);
    if (n > 0 && n < sizeof value)
        logPath = value;
    n = GetEnvironmentVariableA("MORVA_SORBEL_MODE", value, sizeof value);
    bool silent = n > 0 && n < sizeof value && strcmp(value, "silent") == 0;

    std::string start = "start " + std::to_string(GetCurrentProcessId());
    for (int i = 1; i < argc; i++)
        start += std::string(" ") + argv[i];
    logLine(start);

    ViewerServer* server = nullptr;
    if (!silent) {
        if (argc != 3 || strcmp(argv[1], "-server") != 0 || !isPort(argv[2]) || !qzIPCInitialize()) {
            logLine("bad start");
            return 2;
        }
        server = new ViewerServer;
        if (!server->Create(argv[2])) {
            logLine("no service");
            return 3;
        }
    }

    lastCommand = GetTickCount();
    while (!quitting && GetTickCount() - lastCommand < 30000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    delete server;
    qzIPCCleanUp();
    logLine("end");
    return 0;
}
