/*
 * Runs a Windows program around one application object: start-up, the message loop and the
 * teardown. The object registers itself in qzTheApp when it is constructed, before qzEntry runs,
 * and hooks let the lower layers reach it without depending on this code. qzEntryInit sets up the
 * library, fills in name and arguments and calls OnInit; qzEntryRun loops over DoMessage, which
 * offers a message to the window peers before dispatching it; qzEntryCleanUp deletes the top
 * window and then undoes the set-up. Clean-up resets the globals to null so that the start-up can
 * run again in one process.
 */
#include "windows/qzApp.h"

#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzStandardText.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzGDIObject.h"
#include "graphics/qzPostScriptDC.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzControlServices.h"
#include "windows/qzCtl3d.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzWindow.h"
#include "windows/qzWindowPeer.h"

#include <commctrl.h>

#include <cstring>
#include <string>

qzApp* qzTheApp = nullptr;
HINSTANCE qzhInstance = nullptr;
long qzLastMessageTime = 0;
HFONT qzStatusLineFont = nullptr;
HHOOK qzKeyboardHook = nullptr;

// Keeps the start-up allocation apart from qzSharedTextBuffer, so that clean-up frees this very
// array whatever the shared pointer holds by then.
static char* qzOwnTextBuffer = nullptr;

HINSTANCE qzGetInstance() { return qzhInstance ? qzhInstance : GetModuleHandleA(nullptr); }

// ---------------------------------------------------------------------------------------------
// What the lower layers ask of the application object

static BOOL qzAppDebugFlag() { return qzTheApp && qzTheApp->GetDebugFlag(); }

static HWND qzAppTopWindowHandle()
{
    qzWindow* top = qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
    return top ? top->GetHWND() : nullptr;
}

// Fits qzYield to the hook's signature by dropping its answer, which is always TRUE.
static void qzAppYield() { qzYield(); }

// A request made while no application object exists is dropped, since the pending flag lives in
// that object.
static void qzAppGDICleanupPending(Bool pending)
{
    if (qzTheApp)
        qzTheApp->SetGDICleanupPending(pending);
}

// The PostScript context asks the user for its output file and reports its failures through
// these; without them "Print to File" had no way to ask and wrote nothing.
static const char* qzAppPostScriptFile(const char* what, const char* extension, const char* defaultName,
                                       qzWindow* parent)
{
    return qzSaveFileSelector(what, extension, defaultName, parent);
}

static int qzAppPostScriptMessage(const char* text, const char* caption, int style, qzWindow* parent)
{
    return qzMessageBox(text, caption, style, parent);
}

// Null until qzEntryInit has built the argument list, and null again once qzEntryCleanUp has set
// argc to 0.
static const char* qzAppProgramPath()
{
    return qzTheApp && qzTheApp->argc > 0 && qzTheApp->argv ? qzTheApp->argv[0] : nullptr;
}

static void qzInstallGraphicsHooks()
{
    qzPostScriptUser.saveFileSelector = qzAppPostScriptFile;
    qzPostScriptUser.messageBox = qzAppPostScriptMessage;
    qzPostScriptUser.programPath = qzAppProgramPath;
}

// Called both by the qzApp constructor and by qzInitializeModules, so the hooks are also in place
// when the library is started without an application object. Repeating it just stores the same
// pointers.
static void qzInstallFoundationHooks()
{
    qzGDICleanupPendingHook = qzAppGDICleanupPending;
    qzDebugFlagHook = qzAppDebugFlag;
    qzFatalExitHook = qzFatalExit;
    qzTopWindowHook = qzAppTopWindowHandle;
    qzYieldHook = qzAppYield;
}

// ---------------------------------------------------------------------------------------------
// qzAppBase

qzAppBase::qzAppBase(int theLanguage)
    : debugFlag(TRUE), language(theLanguage), className(nullptr), appName(nullptr), topWindow(nullptr), argc(0),
      argv(nullptr), exitOnFrameDelete(TRUE), printMode(1), showFrameOnInit(TRUE), idleCallback(nullptr)
{
}

qzAppBase::~qzAppBase()
{
    delete[] className;
    delete[] appName;
}

// With this default there is no top window, so qzEntryRun skips the loop and answers 1.
qzWindow* qzAppBase::OnInit() { return nullptr; }
int qzAppBase::OnExit() { return 0; }
Bool qzAppBase::Initialized() { return FALSE; }

const char* qzAppBase::GetAppName()
{
    if (appName)
        return appName;
    return className;
}

void qzAppBase::SetAppName(const char* name)
{
    // Setting the stored pointer to itself must stop here: the delete below would free the string
    // before it is copied.
    if (name == appName)
        return;
    delete[] appName;
    appName = name ? qzCopyString(name) : nullptr;
}

const char* qzAppBase::GetClassName() { return className; }

void qzAppBase::SetClassName(const char* name)
{
    if (name == className)
        return;
    delete[] className;
    className = name ? qzCopyString(name) : nullptr;
}

qzWindow* qzAppBase::GetTopWindow() { return topWindow; }

void qzAppBase::DeletePendingObjects()
{
    // Takes the first node afresh on each turn instead of stepping to the next, because a
    // destructor run here may itself change the list.
    while (qzNode* node = qzPendingDelete.First()) {
        qzObject* object = node->Data();
        delete object;
        // The window's destructor normally takes it off the list.
        if (qzPendingDelete.First() && qzPendingDelete.Member(object))
            qzPendingDelete.DeleteNode(qzPendingDelete.First());
    }
}

// ---------------------------------------------------------------------------------------------
// qzApp

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzApp, qzObject, (2))

qzApp::qzApp(int theLanguage)
    : qzAppBase(theLanguage), instance(nullptr), currentMessage(), keepGoing(FALSE), gdiCleanupEnabled(TRUE),
      gdiCleanupPending(FALSE), showCommand(0)
{
    qzTheApp = this;
    qzInstallFoundationHooks();
}

qzApp::~qzApp()
{
    // A later application object may have taken over qzTheApp; destroying an earlier one must
    // leave that pointer alone.
    if (qzTheApp == this)
        qzTheApp = nullptr;
}

Bool qzApp::Initialized() { return topWindow != nullptr; }

// An OnIdle override that answers TRUE is called again and again until a message arrives. Once it
// answers FALSE, DoMessage blocks in GetMessage, so an idle program uses no processor time.
// ExitMainLoop takes effect between messages, after the current one has been handled.
int qzApp::MainLoop()
{
    keepGoing = TRUE;
    while (keepGoing) {
        // Idle processing runs once each time the queue is found empty (OnIdle answers FALSE).
        while (!PeekMessageA(&currentMessage, nullptr, 0, 0, PM_NOREMOVE) && OnIdle()) {
        }
        if (!DoMessage())
            keepGoing = FALSE;
    }
    // After a quit message wParam holds the exit code that was given to PostQuitMessage.
    return (int)currentMessage.wParam;
}

Bool qzApp::Pending()
{
    OnIdle();
    // Peeks into a local message so that currentMessage still describes the one being handled when
    // this is called from inside a handler.
    MSG waiting;
    return PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) ? TRUE : FALSE;
}

void qzApp::Dispatch()
{
    if (!DoMessage())
        keepGoing = FALSE;
}

Bool qzApp::DoMessage()
{
    if (GetMessageA(&currentMessage, nullptr, 0, 0) == 0)
        return FALSE;
    // A message that a peer takes is neither translated nor dispatched, so a key used as a
    // shortcut yields no character message as well.
    if (!ProcessMessage(&currentMessage)) {
        TranslateMessage(&currentMessage);
        qzLastMessageTime = (long)currentMessage.time;
        DispatchMessageA(&currentMessage);
    }
    return TRUE;
}

// Asks the innermost window first and then its parents; handles without a peer are passed over.
// For a button in a panel in the top frame the order is button, panel, frame, and the walk ends at
// the frame so that it is not asked twice. When the walk never meets the top window, or the
// message has no window, the top window is asked last.
Bool qzApp::ProcessMessage(MSG* message)
{
    qzWindow* top = topWindow;
    for (HWND h = message->hwnd; h; h = GetParent(h)) {
        qzWindowPeer* peer = qzFindPeer(h);
        if (!peer)
            continue;
        if (peer->PreTranslate(message))
            return TRUE;
        if (top && peer->GetWindow() == top)
            return FALSE;
    }
    if (top && top->GetWindowPeer())
        return top->GetWindowPeer()->PreTranslate(message);
    return FALSE;
}

Bool qzApp::OnIdle()
{
    // With clean-up disabled the pending flag stays set, so the work is done on the first idle
    // pass after it is enabled again.
    if (gdiCleanupEnabled && gdiCleanupPending)
        CleanupGDIObjects();
    DeletePendingObjects();
    if (idleCallback)
        idleCallback(this);
    return FALSE;
}

Bool qzApp::OnCharHook(qzKeyEvent* event)
{
    qzWindow* active = qzGetActiveWindow();
    return active ? active->GetEventHandler()->OnCharHook(event) : FALSE;
}

void qzApp::CleanupGDIObjects()
{
    // Native fonts, pens and brushes that no device context holds.
    qzFreeUnusedGDIObjects();
    gdiCleanupPending = FALSE;
}

// ---------------------------------------------------------------------------------------------
// Start-up and clean-up

static const char* const qzWindowClassNames[] = {"qzFrameClass", "qzMDIFrameClass", "qzMDIChildFrameClass",
                                                 "qzPanelClass", "qzCanvasClass"};

// The class names, the failure texts and the cases of the switch share one index, so their orders
// must agree.
static void qzRegisterWindowClasses(HINSTANCE instance)
{
    static const char* const failures[] = {"Can't register Frame Window class", "Can't register MDI Frame window class",
                                           "Can't register MDI child frame window class",
                                           "Can't register Panel Window class", "Can't register Canvas class"};
    for (int i = 0; i < 5; i++) {
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = qzWndProc;
        wc.cbClsExtra = 0;
        // Room for the peer pointer.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = instance;
        wc.lpszClassName = qzWindowClassNames[i];
        switch (i) {
        case 0:
        case 1:
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            // Windows takes a system colour as a class background when it is given as the colour's
            // index plus one.
            wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
            break;
        case 2:
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            break;
        case 3:
            // This class gets no cursor, so Windows sets none by itself when the mouse enters such
            // a window.
            wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
            break;
        default:
            // Canvases also receive double-click messages, and each canvas window keeps a device
            // context of its own, whose settings last between uses.
            wc.style |= CS_DBLCLKS | CS_OWNDC;
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            break;
        }
        if (!RegisterClassA(&wc))
            qzFatalError(failures[i], qzFATAL_ERROR_TITLE);
    }
}

// The part of the start-up that needs no instance handle. The hooks and the shared text buffer are
// set before the class records, graphics objects and events are initialised, so those steps can
// already use them. Entries of qzControlLayer may be null and are tested before each call.
void qzInitializeModules()
{
    qzInstallFoundationHooks();
    qzInstallGraphicsHooks();
    qzOwnTextBuffer = new char[qzSHARED_TEXT_BUFFER_SIZE];
    qzOwnTextBuffer[0] = '\0';
    qzSharedTextBuffer = qzOwnTextBuffer;
    qzClassRecord::InitializeClasses();
    qzReadOsVersionOverrideWhenAsked();
    qzInitializeGraphicsObjects();
    qzInitializeEvents();
    if (qzControlLayer.initializePrintSetupData)
        qzControlLayer.initializePrintSetupData(TRUE);
    if (qzControlLayer.paperDatabase)
        qzControlLayer.paperDatabase(TRUE);
}

void qzInitialize(HINSTANCE instance)
{
    qzInitializeModules();
    InitCommonControls();
    if (!Ctl3dRegister(instance))
        qzFatalError("Cannot register CTL3D", qzFATAL_ERROR_TITLE);
    Ctl3dAutoSubclass(instance);
    if (qzControlLayer.fafaInitialize)
        qzControlLayer.fafaInitialize(instance);
    qzStatusLineFont = CreateFontA(16, 0, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, "Arial");
    qzRegisterWindowClasses(instance);
    // Made only when absent, so a table that already exists keeps its entries.
    if (!qzWindowHandleTable)
        qzWindowHandleTable = new qzList(qzListKeyInteger);
    // Comes last because from here on a key press can run qzKeyboardHookProc, which builds events
    // and calls into the application object.
    qzSetKeyboardHook(TRUE);
}

void qzCleanUpModules()
{
    if (qzControlLayer.clearResourceTable)
        qzControlLayer.clearResourceTable();
    qzDeleteGraphicsObjects();
    if (qzControlLayer.initializePrintSetupData)
        qzControlLayer.initializePrintSetupData(FALSE);
    if (qzControlLayer.paperDatabase)
        qzControlLayer.paperDatabase(FALSE);
    qzCleanUpEvents();
    // The shared pointer was aimed at this buffer at start-up, so it is reset before the memory
    // goes.
    qzResetSharedTextBuffer();
    delete[] qzOwnTextBuffer;
    qzOwnTextBuffer = nullptr;
}

namespace {

const char* const frameIconNames[qzFRAME_ICON_KINDS] = {"qzSTD_FRAME",     "qzSTD_MDIPARENTFRAME",     "qzSTD_MDICHILDFRAME",
                                                       "qzDEFAULT_FRAME", "qzDEFAULT_MDIPARENTFRAME", "qzDEFAULT_MDICHILDFRAME"};
HICON frameIcons[qzFRAME_ICON_KINDS] = {};
// Whether the kind's resource was looked for: one that is missing is not looked for again.
Bool frameIconsSought[qzFRAME_ICON_KINDS] = {};

}  // namespace

// The kind indexes the names, the handles and the sought flags alike, so the names must follow the
// order of qzFrameIconKind. Values outside it, qzFRAME_ICON_KINDS included, give null.
HICON qzFrameIcon(int kind)
{
    if (kind < 0 || kind >= qzFRAME_ICON_KINDS)
        return nullptr;
    if (!frameIconsSought[kind]) {
        frameIconsSought[kind] = TRUE;
        frameIcons[kind] = LoadIconA(qzGetInstance(), frameIconNames[kind]);
    }
    return frameIcons[kind];
}

void qzCleanUp()
{
    // Removed first, so that no key reaches the library while its events and graphics objects are
    // being taken down.
    qzSetKeyboardHook(FALSE);
    qzCleanUpModules();
    for (int kind = 0; kind < qzFRAME_ICON_KINDS; kind++) {
        if (frameIcons[kind])
            DestroyIcon(frameIcons[kind]);
        frameIcons[kind] = nullptr;
        frameIconsSought[kind] = FALSE;
    }
    if (qzStatusLineFont)
        DeleteObject(qzStatusLineFont);
    qzStatusLineFont = nullptr;
    Ctl3dUnregister(qzGetInstance());
    if (qzControlLayer.fafaTerminate)
        qzControlLayer.fafaTerminate();
    qzDeleteSubclassedControlTable();
    delete qzWindowHandleTable;
    qzWindowHandleTable = nullptr;
    // Unregistered so that the library can start again in the same process (test programs).
    for (const char* name : qzWindowClassNames)
        UnregisterClassA(name, qzGetInstance());
}

// ---------------------------------------------------------------------------------------------
// The entry

namespace {

Bool IsArgumentSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One word of the command line at *p, read as Windows programs read theirs: quotes group blanks
// and are dropped; a backslash is literal unless a run of them stands before a quote, where each
// pair gives one backslash and an odd one out makes the quote literal; "" inside quotes is a
// literal quote. Moves *p past the word.
std::string ReadArgument(const char** p)
{
    // The caller has skipped the separators and stands on a character, so at least one character
    // is used up and its loop moves on. A word of just two quotes gives an empty argument, and an
    // unclosed quote runs to the end of the line.
    std::string word;
    Bool quoted = FALSE;
    const char* q = *p;
    while (*q && (quoted || !IsArgumentSeparator(*q))) {
        if (*q == '\\') {
            size_t run = 0;
            while (q[run] == '\\')
                run++;
            if (q[run] == '"') {
                // Three backslashes before a quote give one backslash and a literal quote. Four
                // give two backslashes and leave the quote for the next turn, where it opens or
                // closes a group.
                word.append(run / 2, '\\');
                q += run;
                if (run % 2) {
                    word += '"';
                    q++;
                }
            } else {
                word.append(run, '\\');
                q += run;
            }
        } else if (*q == '"') {
            if (quoted && q[1] == '"') {
                word += '"';
                q += 2;
            } else {
                quoted = !quoted;
                q++;
            }
        } else {
            word += *q++;
        }
    }
    *p = q;
    return word;
}

}  // namespace

char** qzBuildArguments(const char* modulePath, const char* commandLine, int* count)
{
    // Entry 0 is the path, entries 1 to 48 can hold words and entry 49 is kept for the null. With
    // 60 words the count comes out as 49; the remaining words are still read, but not stored.
    const int room = 50;
    char** argv = new char*[room];
    int n = 0;
    char path[200];
    strncpy(path, modulePath ? modulePath : "", sizeof path - 1);
    // strncpy writes no terminator when the path fills the space, so paths are cut at 199
    // characters and ended here.
    path[sizeof path - 1] = '\0';
    argv[n++] = qzCopyString(path);
    const char* p = commandLine ? commandLine : "";
    for (;;) {
        while (IsArgumentSeparator(*p))
            p++;
        if (!*p)
            break;
        std::string word = ReadArgument(&p);
        // The last cell holds the terminating null; further words are dropped.
        if (n < room - 1)
            argv[n++] = qzCopyString(word.c_str());
    }
    argv[n] = nullptr;
    if (count)
        *count = n;
    return argv;
}

void qzFreeArguments(char** argv)
{
    if (!argv)
        return;
    // Stops at the null entry, not at a count, so a vector passed here must be null-terminated.
    for (char** p = argv; *p; p++)
        delete[] *p;
    delete[] argv;
}

Bool qzEntryInit(HINSTANCE instance, LPSTR commandLine, int showCommand)
{
    // Stored before qzInitialize so that whatever calls qzGetInstance during start-up gets this
    // instance.
    qzhInstance = instance;
    qzInitialize(instance);
    if (!qzTheApp) {
        MessageBoxA(nullptr, "You have to define an instance of qzApp!", qzERROR_TITLE, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    qzSetLanguage(qzTheApp->GetLanguage());

    char path[200];
    DWORD n = GetModuleFileNameA(instance, path, 199);
    path[n < 199 ? n : 199] = '\0';
    // The application name is the module's file name without its extension.
    const char* base = path;
    // Leaves base just after the last separator: C:\apps\demo.exe gives demo.exe, and cutting at
    // the last dot gives demo. The cut is made in a copy because the whole path is still needed
    // for entry 0 of the arguments.
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':')
            base = p + 1;
    char* name = qzCopyString(base);
    if (char* dot = strrchr(name, '.'))
        *dot = '\0';
    qzTheApp->SetAppName(name);
    delete[] name;

    // Frees the list of an earlier start; on the first one argv is null and nothing happens.
    qzFreeArguments(qzTheApp->argv);
    qzTheApp->argv = qzBuildArguments(path, commandLine, &qzTheApp->argc);
    qzTheApp->instance = instance;
    qzTheApp->showCommand = showCommand;
    // Runs last, when name, arguments, instance and show command are all in place for it to read.
    // Its result replaces any top window that OnInit set itself.
    qzTheApp->topWindow = qzTheApp->OnInit();
    return TRUE;
}

int qzEntryRun()
{
    int result = 1;
    qzWindow* top = qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
    if (top && top->GetWindowPeer()) {
        // A show command of 0 is SW_HIDE: the window stays hidden, but the loop still runs.
        if (qzTheApp->GetShowFrameOnInit() && qzTheApp->showCommand != 0)
            top->Show(TRUE);
        result = qzTheApp->MainLoop();
    }
    return result;
}

void qzEntryCleanUp()
{
    if (qzTheApp && qzTheApp->GetTopWindow()) {
        qzWindow* top = qzTheApp->GetTopWindow();
        // The answer of OnClose is not consulted here: the window is deleted whether or not it
        // agrees to close.
        top->GetEventHandler()->OnClose();
        // The loop is over: the window is no longer the top window, so its deletion posts no
        // quit message that would end the next loop of a host that starts the library again.
        qzTheApp->topWindow = nullptr;
        delete top;
    }
    qzCleanUp();
    if (qzTheApp) {
        qzFreeArguments(qzTheApp->argv);
        qzTheApp->argv = nullptr;
        qzTheApp->argc = 0;
    }
}

int qzEntry(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand, Bool enterLoop)
{
    if (!qzEntryInit(instance, commandLine, showCommand))
        return 0;
    // The library stays initialised on this path; the caller goes on with qzEntryRun and
    // qzEntryCleanUp itself.
    if (!enterLoop)
        return 0;
    int result = qzEntryRun();
    qzEntryCleanUp();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Free functions

Bool qzYield()
{
    MSG waiting;
    // A quit message stays in the queue for the main loop.
    while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) && waiting.message != WM_QUIT) {
        // With an application object the message takes the same way as in the main loop, through
        // the peers' PreTranslate; without one it is simply translated and dispatched.
        if (qzTheApp) {
            if (!qzTheApp->DoMessage())
                break;
        } else if (PeekMessageA(&waiting, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&waiting);
            DispatchMessageA(&waiting);
        }
    }
    return TRUE;
}

void qzFatalExit()
{
    // OnExit comes before the clean-up so that it can still use the library.
    if (qzTheApp)
        qzTheApp->OnExit();
    qzCleanUp();
    FatalAppExitA(0, "Fatal error: exiting");
}

qzWindow* qzGetActiveWindow()
{
    qzWindowPeer* peer = qzFindPeer(GetActiveWindow());
    return peer ? peer->GetWindow() : nullptr;
}

LRESULT CALLBACK qzKeyboardHookProc(int code, WPARAM virtualKey, LPARAM keyData)
{
    // Keys going down or repeating, when the message is really taken from the queue.
    if (code >= 0 && code != HC_NOREMOVE && !(keyData & 0x80000000)) {
        int keyCode = qzKeyCodeFromVirtualKey(LOWORD(virtualKey));
        // A zero key code means no event is made, and the key goes on as an ordinary message.
        if (keyCode) {
            qzKeyEvent event(10050);
            event.keyCode = keyCode;
            // Bit 29 of the key data is the context code, set while Alt is held down.
            event.altDown = (keyData & (1 << 29)) != 0;
            event.SetTimestamp(qzLastMessageTime);
            if (qzTheApp && qzTheApp->OnCharHook(&event))
                return 1;
        }
    }
    return CallNextHookEx(qzKeyboardHook, code, virtualKey, keyData);
}

void qzSetKeyboardHook(Bool install)
{
    if (install) {
        // The thread id limits the hook to the calling thread, so this has to run on the thread
        // that reads the messages. The handle check keeps a second install from adding another
        // hook.
        if (!qzKeyboardHook)
            qzKeyboardHook = SetWindowsHookExA(WH_KEYBOARD, qzKeyboardHookProc, nullptr, GetCurrentThreadId());
    } else if (qzKeyboardHook) {
        UnhookWindowsHookEx(qzKeyboardHook);
        qzKeyboardHook = nullptr;
    }
}
