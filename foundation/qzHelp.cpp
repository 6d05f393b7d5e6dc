/*
 * Shows help either through the Windows help engine (native) or through a separate viewer program
 * that takes one-line text commands over an IPC conversation. Display calls branch on that choice:
 * to CallHelpEngine, or to SendCommand, which calls Run to find or start the viewer when none is
 * connected. A help file must be set first, by Initialize or LoadFile, since both ways refuse
 * without one. Instance and connection point at each other, and whichever goes first clears the
 * other's pointer.
 */
#include "foundation/qzHelp.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/qzStandardText.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzHelpInstance, qzClient, (FALSE))
QZ_IMPLEMENT_ABSTRACT_CLASS(qzHelpConnection, qzConnection)

int (*qzHelpMessageBoxHook)(const char* message, const char* caption, int style) = nullptr;
// When set, this is called in place of WinHelpA.
BOOL (*qzWinHelpHook)(HWND window, const char* path, UINT command, ULONG_PTR data) = nullptr;

namespace {

// Message-box style of the library (qzOK | qzCENTRE); the windows layer defines the names.
const int kStyleOkCentred = 0x0001 | 0x0200;

const char* const kViewerProgram = "sorbel";
const char* const kViewerTopic = "SORBEL";

void showTimeOut()
{
    char text[qzHELP_BUFFER_SIZE];
    snprintf(text, sizeof text, qzStandardTextTable[qzSTD_HELP_TIMEOUT], qzHELP_VIEWER_WAIT_SECONDS);
    const char* caption = qzStandardTextTable[qzSTD_ERROR];
    if (qzHelpMessageBoxHook)
        qzHelpMessageBoxHook(text, caption, kStyleOkCentred);
    else
        MessageBoxA(nullptr, text, caption, MB_OK);
}

// A command argument must stay one line of text: a line break would let a file name or keyword
// smuggle in a second command.
Bool isOneLine(const char* text)
{
    // Read as unsigned bytes, so that letters above 0x7F pass; as signed values they would be
    // negative and count as control characters.
    for (const unsigned char* p = (const unsigned char*)text; *p; p++)
        if (*p < 0x20 || *p == 0x7F)
            return FALSE;
    return TRUE;
}

}  // namespace

// ---- qzHelpInstance ----

qzHelpInstance::qzHelpInstance(Bool isNative)
    : helpFile(nullptr), serverPort(-1), serverHost(nullptr), connected(FALSE), native(isNative),
      connection(nullptr)
{
}

qzHelpInstance::~qzHelpInstance()
{
    delete[] helpFile;
    helpFile = nullptr;
    delete[] serverHost;
    serverHost = nullptr;
    // The client's destructor deletes the connection and ends its conversation; it must not
    // reach back into this half-destroyed object.
    if (connection)
        connection->instance = nullptr;
    connection = nullptr;
    connected = FALSE;
}

// Only remembers the settings and prepares IPC; no viewer is started yet. The result of
// qzIPCInitialize is left to Run, which calls it again and gives up when it fails.
Bool qzHelpInstance::Initialize(const char* file, int port)
{
    delete[] helpFile;
    helpFile = file ? qzCopyString(file) : nullptr;
    if (!native) {
        delete[] serverHost;
        serverHost = qzCopyString("dummy");
        serverPort = port;
        qzIPCInitialize();
    }
    return TRUE;
}

// Adds ".hlp" unless the name ends in it: "guide" becomes "guide.hlp". A path that does not fit is
// refused and out emptied, so a cut name is never used.
Bool qzHelpInstance::MakeHelpPath(char* out, int size) const
{
    if (!helpFile || !out || size <= 0)
        return FALSE;
    size_t length = strlen(helpFile);
    Bool hasExtension = length >= 4 && strcmp(helpFile + length - 4, ".hlp") == 0;
    int written = snprintf(out, (size_t)size, "%s%s", helpFile, hasExtension ? "" : ".hlp");
    if (written < 0 || written >= size) {
        out[0] = 0;
        return FALSE;
    }
    return TRUE;
}

// Needs a top window to hand to the engine. TRUE means that the call was made, not that the engine
// showed anything.
Bool qzHelpInstance::CallHelpEngine(UINT command, ULONG_PTR data)
{
    char path[qzHELP_BUFFER_SIZE];
    if (!MakeHelpPath(path, sizeof path))
        return FALSE;
    HWND top = qzTopWindowHook ? qzTopWindowHook() : nullptr;
    if (!top)
        return FALSE;
    if (qzWinHelpHook)
        qzWinHelpHook(top, path, command, data);
    else
        WinHelpA(top, path, command, data);
    return TRUE;
}

// Clears the fields and deletes nothing: the connection's own destructor and OnDisconnect call
// this, and there the object is already on its way out.
void qzHelpInstance::ForgetConnection()
{
    connection = nullptr;
    connected = FALSE;
    serverPort = -1;
}

Bool qzHelpInstance::SendCommand(const char* command)
{
    if (!connected && !Run())
        return FALSE;
    if (!connection)
        return FALSE;
    if (connection->Execute(command, -1, qzIPC_TEXT))
        return TRUE;
    // The viewer may have quit since its end was last looked for: then find or start it again,
    // once.
    qzIPCCheckConversations();
    // Still being connected means that no end of the conversation was noticed, so the failure
    // stands and no second viewer is started.
    if (connected || !Run() || !connection)
        return FALSE;
    return connection->Execute(command, -1, qzIPC_TEXT);
}

Bool qzHelpInstance::SendCommand(const char* verb, const char* argument)
{
    if (!argument || !isOneLine(argument))
        return FALSE;
    char command[qzHELP_BUFFER_SIZE];
    int written = snprintf(command, sizeof command, "%s %s", verb, argument);
    // A cut file name or keyword would ask the viewer for something else.
    if (written < 0 || written >= (int)sizeof command)
        return FALSE;
    return SendCommand(command);
}

Bool qzHelpInstance::LoadFile(const char* file)
{
    if (file) {
        // Copied before the old name is freed, since file may point at that very name. A null file
        // keeps the current name and asks the viewer to load it again.
        char* copy = qzCopyString(file);
        delete[] helpFile;
        helpFile = copy;
    }
    if (native)
        return TRUE;
    if (!connected && !Run())
        return FALSE;
    return SendCommand("f", helpFile);
}

Bool qzHelpInstance::DisplayContents()
{
    if (native)
        return CallHelpEngine(HELP_FINDER, 0);
    // The contents are asked for as section -1, the same text that DisplaySection(-1) sends.
    return SendCommand("s -1");
}

Bool qzHelpInstance::DisplaySection(int section)
{
    if (native)
        return FALSE;
    char command[32];
    snprintf(command, sizeof command, "s %d", section);
    return SendCommand(command);
}

Bool qzHelpInstance::DisplayBlock(long block)
{
    if (native)
        return CallHelpEngine(HELP_CONTEXT, (ULONG_PTR)block);
    char command[32];
    snprintf(command, sizeof command, "b %ld", block);
    return SendCommand(command);
}

Bool qzHelpInstance::KeywordSearch(const char* keyword)
{
    if (!keyword)
        return FALSE;
    // The engine gets the keyword's address as its data, while the viewer gets the text itself,
    // which must be one line.
    if (native)
        return CallHelpEngine(HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(keyword));
    return SendCommand("k", keyword);
}

Bool qzHelpInstance::Quit()
{
    if (!connection) {
        ForgetConnection();
        return TRUE;
    }
    // Held in a local, as ForgetConnection clears the member before the object is deleted. Having
    // no connection counts as success.
    qzHelpConnection* ended = connection;
    Bool result = ended->Disconnect();
    // The conversation is gone: forget it, so that the next command finds or starts the viewer.
    ended->instance = nullptr;
    ForgetConnection();
    delete ended;
    return result;
}

// Tries a viewer that already runs before starting one, then tries to connect about once a second
// until one answers or the wait is over. Also answers FALSE when already connected, so callers
// test connected first.
Bool qzHelpInstance::Run()
{
    if (!helpFile || connected)
        return FALSE;
    if (!qzIPCInitialize())
        return FALSE;
    serverPort = qzHELP_VIEWER_PORT;
    char service[16];
    snprintf(service, sizeof service, "%d", serverPort);

    qzConnectionBase* made = MakeConnection(serverHost, service, kViewerTopic);
    if (!made) {
        // qzExecute finds the viewer by absolute path (program directory, system directories,
        // PATH), never in the working directory.
        const char* argv[] = {kViewerProgram, "-server", service, nullptr};
        if (qzExecute(argv, FALSE) != TRUE)
            return FALSE;
        time_t start = time(nullptr);
        time_t now = start;
        do {
            qzSleep(1);
            made = MakeConnection(serverHost, service, kViewerTopic);
            now = time(nullptr);
        } while (!made && now - start < qzHELP_VIEWER_WAIT_SECONDS);
        if (!made) {
            showTimeOut();
            return FALSE;
        }
    }
    // The cast is made only after the class check; for another class connection stays null, which
    // SendCommand tests apart from connected.
    if (made->IsKindOf(QZ_CLASSINFO(qzHelpConnection)))
        connection = static_cast<qzHelpConnection*>(made);
    connected = TRUE;
    return TRUE;
}

// Called by OnDisconnect before the connection is forgotten, so the instance still has it here.
void qzHelpInstance::OnQuit() {}

qzConnectionBase* qzHelpInstance::OnMakeConnection()
{
    // A failed allocation gives null here instead of an exception.
    return new (std::nothrow) qzHelpConnection(this);
}

// ---- qzHelpConnection ----

qzHelpConnection::qzHelpConnection(qzHelpInstance* theInstance) : instance(theInstance) {}

qzHelpConnection::~qzHelpConnection()
{
    // Compared with this, so that the end of an old connection does not drop a newer one.
    if (instance && instance->connection == this)
        instance->ForgetConnection();
    instance = nullptr;
}

// The object deletes itself, so it must come from new and must not be touched after this returns.
// The instance is cleared first, which leaves the destructor nothing to report back.
Bool qzHelpConnection::OnDisconnect()
{
    if (instance && instance->connection == this) {
        instance->OnQuit();
        instance->ForgetConnection();
    }
    instance = nullptr;
    delete this;
    return TRUE;
}
