#include "scripthost/DeveloperServer.h"

#include <cstring>
#include <string>

#include "foundation/qzString.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/DeveloperWindow.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptHost.h"
#include "windows/qzCommonDialogs.h"

#include "controls/qzTextWindow.h"

namespace {

const char* const serviceName = "MORVA";

vkDeveloperServer* server = nullptr;
vkDeveloperConnection* openConnection = nullptr;

// "R": a new start of the application with the words of the argument as its command line.
Bool Restart(const char* commandLine)
{
    ScriptHostApplicationHooks& app = scriptHostApplication;
    if (!app.buildArgumentVector || !app.resetApplication || !app.parseCommandLine)
        return FALSE;
    int count = 0;
    char** vector = app.buildArgumentVector(&count, commandLine);
    if (!vector)
        return TRUE;
    if (app.showMainFrame)
        app.showMainFrame();
    Bool done = app.resetApplication() != 0;
    if (done && app.parseCommandLine(count, vector) && app.loadStartupFiles)
        app.loadStartupFiles(0);
    delete[] vector;
    return done;
}

}  // namespace

qzConnectionBase* vkDeveloperServer::OnAcceptConnection(const char* topic)
{
    // DDE compares names without regard to case.
    if (!topic || _stricmp(topic, serviceName) != 0 || openConnection)
        return nullptr;
    vkDeveloperConnection* connection = new vkDeveloperConnection;
    // The engine's scanner would take minutes over a command of some megabytes.
    connection->SetLargestData(scriptHostSettings->largestExecute);
    return connection;
}

vkDeveloperConnection::vkDeveloperConnection()
{
    openConnection = this;
}

vkDeveloperConnection::~vkDeveloperConnection()
{
    if (openConnection == this)
        openConnection = nullptr;
}

Bool vkDeveloperConnection::OnExecute(const char*, char* data, int, int)
{
    // The data is terminated by the DDE layer, whatever the partner sent.
    return RunDeveloperCommand(data ? data : "");
}

char* vkDeveloperConnection::OnRequest(const char*, const char*, int*, int)
{
    static char empty[1] = "";
    return empty;
}

Bool vkDeveloperConnection::OnPoke(const char*, const char*, char*, int, int)
{
    return TRUE;
}

Bool RunDeveloperCommand(const char* text)
{
    // Copied: a command may run DDE transactions that reuse the transfer buffer. Into a standard
    // string: a command may be longer than the library's strings hold.
    std::string copy(strlen(text) >= 3 ? text + 2 : "");
    const char* argument = copy.c_str();
    void* env = ScriptEnvironment();
    switch (text[0]) {
    case 'B':
        if (!copy.empty())
            RunBatchFile(argument);
        FlushDeveloperOutput();
        return TRUE;
    case 'C':
        ClearDeveloperConsole();
        return TRUE;
    case 'E':
        if (!copy.empty())
            EvaluateScriptCommand(argument);
        FlushDeveloperOutput();
        return TRUE;
    case 'L':
        if (env && !copy.empty()) {
            SetPrintWhileLoading(env, TRUE);
            LoadScriptConstructs(argument);
            SetPrintWhileLoading(env, FALSE);
            CleanScriptGarbage();
        }
        FlushDeveloperOutput();
        return TRUE;
    case 'Q':
        return TRUE;
    case 'R':
        return Restart(argument);
    default:
        qzMessageBox("Received unknown DDE command.", "Morva", qzOK, nullptr);
        return TRUE;
    }
}

Bool StartDeveloperServer()
{
    if (server)
        return TRUE;
    if (!qzIPCInitialize())
        return FALSE;
    server = new vkDeveloperServer;
    if (!server->Create(serviceName)) {
        // The library has shown its DDE error box; the server serves nothing.
        delete server;
        server = nullptr;
        return FALSE;
    }
    return TRUE;
}

void StopDeveloperServer()
{
    delete server;
    server = nullptr;
}

Bool DeveloperServerRunning()
{
    return server != nullptr;
}
