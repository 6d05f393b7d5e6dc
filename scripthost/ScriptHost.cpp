#include "scripthost/ScriptHost.h"

#include <cstring>

#include "foundation/qzString.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/DeveloperServer.h"
#include "scripthost/DeveloperWindow.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptTables.h"

namespace {

ScriptHostSettings defaultSettings;

// Whole lines go to the console at once; a line longer than this goes in pieces.
const int lineLength = 200;

char* lineBuffer = nullptr;  // lineLength characters and the terminator, while the host runs
int pendingLength = 0;
Bool running = FALSE;
// From the start of ExitScriptHost on, output has nowhere to go: the halt and the "OnDelete"
// callbacks of objects deleted late still print.
Bool exiting = FALSE;

// The logical names the router takes: everything the engine prints for the programmer.
const char* const routedNames[] = {"wtrace", "stdout", "werror", "wclips", "wdisplay", "wagenda", "wdialog",
                                   // The engine's warnings (redefinitions among them).
                                   "wwarning"};

int RouterQuery(void*, const char* name)
{
    for (const char* routed : routedNames)
        if (strcmp(name, routed) == 0)
            return TRUE;
    return FALSE;
}

int RouterPrint(void*, const char* name, const char* text)
{
    if (exiting)
        return 1;
    if (strcmp(name, "werror") == 0 && !DeveloperWindowOpen() && scriptHostSettings->showErrors)
        ShowDeveloperWindow();
    if (DeveloperWindowOpen())
        WriteDeveloperOutput(text);
    return 1;
}

// Input never reaches this router: its query refuses every name but the output ones.
int RouterGetc(void*, const char*) { return 1; }
int RouterUngetc(void*, int, const char*) { return 1; }
int RouterExit(void*, int) { return 1; }

// What the script error stream writes opens the window.
long HostScriptOutput(const char* text)
{
    if (exiting)
        return (long)strlen(text);
    if (!DeveloperWindowOpen())
        ShowDeveloperWindow();
    return WriteDeveloperOutput(text);
}

// Every watch item is on after start-up.
const char* const startWatches[] = {"compilations", "facts", "rules", "activations", "statistics", "globals", "all",
                                    "compilations"};

// The host's part of a started engine: the periodic yield, its output router and every watch.
void SetUpEngine(void* env)
{
    AddScriptYield();
    EnvAddRouter(env, "qzrouter", 10, RouterQuery, RouterPrint, RouterGetc, RouterUngetc, RouterExit);
    for (const char* item : startWatches)
        EnvWatch(env, item);
}

// The pending characters as one text, the buffer emptied first: writing to the console may
// dispatch messages whose handlers print again.
void AppendPending()
{
    lineBuffer[pendingLength] = '\0';
    qzString line(lineBuffer);
    pendingLength = 0;
    AppendToDeveloperConsole(line);
}

}  // namespace

ScriptHostSettings* scriptHostSettings = &defaultSettings;
ScriptHostApplicationHooks scriptHostApplication;

void InitScriptHost()
{
    if (running)
        return;
    running = TRUE;
    exiting = FALSE;
    lineBuffer = new char[lineLength + 1];
    pendingLength = 0;
    ScriptOutputSink = HostScriptOutput;
    if (scriptHostSettings->devServer)
        StartDeveloperServer();
    AddStandardEventInvokers();
    // The engine and its script functions are made when something first needs them (a script
    // to run, an event a script handles, the development window); the developer's toolbar
    // pictures when that window first opens.
    StartScriptEngineOnFirstUse(SetUpEngine);
}

void ExitScriptHost()
{
    if (!running)
        return;
    exiting = TRUE;
    // Normally closed by the application already; a window left open goes without a say.
    CloseDeveloperWindow();
    // An engine that never started has nothing to halt, and is not made for it.
    StartScriptEngineOnFirstUse(nullptr);
    if (StartedScriptEnvironment())
        HaltScriptEngine();
    delete[] lineBuffer;
    lineBuffer = nullptr;
    pendingLength = 0;
    StopDeveloperServer();
    DeleteDeveloperToolBitmaps();
    DeleteScriptTables();
    running = FALSE;
}

Bool ScriptHostRunning()
{
    return running;
}

long WriteDeveloperOutput(const char* text)
{
    if (!text)
        return 0;
    long length = (long)strlen(text);
    if (exiting || !DeveloperWindowOpen())
        return length;
    if (!lineBuffer) {
        // Before start-up: no line buffer yet, so the text goes as it is.
        AppendToDeveloperConsole(text);
        return length;
    }
    for (const char* c = text; *c; c++) {
        lineBuffer[pendingLength++] = *c;
        if (*c == '\n' || pendingLength == lineLength)
            AppendPending();
        // The window may have gone while the console was written to.
        if (!DeveloperWindowOpen() || !lineBuffer)
            break;
    }
    return length;
}

void FlushDeveloperOutput()
{
    if (lineBuffer && pendingLength > 0 && !exiting)
        AppendPending();
    ShowDeveloperOutput();
}

void DropDeveloperOutput()
{
    pendingLength = 0;
}
