// The application object, the library's entry, start-up, main loop and clean-up.
//
// A program defines one static object of a qzApp subclass and overrides OnInit to make its top
// window. WinMain calls qzEntry, which initialises the library, calls OnInit, runs the main loop
// and cleans up. Tests and other hosts without WinMain drive the same path in three steps:
// qzEntryInit (start-up and OnInit), qzEntryRun (show the top window and run the loop) and
// qzEntryCleanUp (close and delete the top window, clean up the library).
#ifndef MORVA_WINDOWS_QZAPP_H
#define MORVA_WINDOWS_QZAPP_H

#include "foundation/qzObject.h"
#include "foundation/qzStandardText.h"

#include <windows.h>

class qzWindow;
class qzKeyEvent;
class qzApp;

// The idle callback: called once per idle pass with the application object.
typedef void (*qzIdleCallback)(qzApp* app);

class qzAppBase : public qzObject
{
public:
    // The language code (qzLANGUAGE_...) chooses the library's message table at start-up.
    explicit qzAppBase(int language = qzLANGUAGE_ENGLISH);
    ~qzAppBase() override;

    virtual qzWindow* OnInit();
    virtual int OnExit();
    virtual int MainLoop() = 0;
    virtual Bool Initialized();
    virtual Bool Pending() = 0;
    virtual void Dispatch() = 0;
    virtual const char* GetAppName();
    virtual void SetAppName(const char* name);
    virtual const char* GetClassName();
    virtual void SetClassName(const char* name);
    virtual qzWindow* GetTopWindow();
    virtual void DeletePendingObjects();

    Bool GetShowFrameOnInit() const { return showFrameOnInit; }
    void SetShowFrameOnInit(Bool flag) { showFrameOnInit = flag; }
    Bool GetExitOnFrameDelete() const { return exitOnFrameDelete; }
    void SetExitOnFrameDelete(Bool flag) { exitOnFrameDelete = flag; }
    int GetPrintMode() const { return printMode; }
    void SetPrintMode(int mode) { printMode = mode; }
    int GetLanguage() const { return language; }
    Bool GetDebugFlag() const { return debugFlag; }
    void SetDebugFlag(Bool flag) { debugFlag = flag; }
    void SetTopWindow(qzWindow* window) { topWindow = window; }
    void SetIdleCallback(qzIdleCallback fn) { idleCallback = fn; }
    qzIdleCallback GetIdleCallback() const { return idleCallback; }

    Bool debugFlag;
    int language;
    char* className;
    char* appName;
    qzWindow* topWindow;
    int argc;
    char** argv;
    Bool exitOnFrameDelete;
    int printMode;
    Bool showFrameOnInit;
    qzIdleCallback idleCallback;
};

class qzApp : public qzAppBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzApp)
public:
    // Every constructor makes itself the application object (the last one wins).
    explicit qzApp(int language = qzLANGUAGE_ENGLISH);
    ~qzApp() override;

    int MainLoop() override;
    Bool Initialized() override;
    // Runs OnIdle once, then answers whether a message is waiting (it stays in the queue).
    Bool Pending() override;
    void Dispatch() override;
    // One message: FALSE on the quit message.
    virtual Bool DoMessage();
    // Offers a message to the window peers from its window up to the top window.
    virtual Bool ProcessMessage(MSG* message);
    // GDI clean-up, pending deletes, the idle callback; always FALSE.
    virtual Bool OnIdle();
    // The active window's event handler sees special keys first; TRUE swallows the key.
    virtual Bool OnCharHook(qzKeyEvent* event);

    void ExitMainLoop() { keepGoing = FALSE; }
    void SetGDICleanupPending(Bool flag) { gdiCleanupPending = flag; }
    Bool GetGDICleanupPending() const { return gdiCleanupPending; }
    void EnableGDICleanup(Bool flag) { gdiCleanupEnabled = flag; }
    void CleanupGDIObjects();
    const MSG& GetCurrentMessage() const { return currentMessage; }

    HINSTANCE instance;
    MSG currentMessage;
    Bool keepGoing;
    Bool gdiCleanupEnabled;
    Bool gdiCleanupPending;
    int showCommand;
};

// Library-wide state of the entry.
extern qzApp* qzTheApp;
extern HINSTANCE qzhInstance;
// The time of the message being dispatched; every mouse, key and hook event takes it.
extern long qzLastMessageTime;
// The frames' icons from the program's resources: the program's own ("qzSTD_FRAME", ...) and the
// library's defaults ("qzDEFAULT_FRAME", ...), each loaded on its first use (null when the
// resources hold none) and destroyed when the library cleans up.
enum qzFrameIconKind {
    qzSTD_FRAME_ICON,
    qzSTD_MDIPARENTFRAME_ICON,
    qzSTD_MDICHILDFRAME_ICON,
    qzDEFAULT_FRAME_ICON,
    qzDEFAULT_MDIPARENTFRAME_ICON,
    qzDEFAULT_MDICHILDFRAME_ICON,
    qzFRAME_ICON_KINDS
};
HICON qzFrameIcon(int kind);
// The font the frames' status lines paint with.
extern HFONT qzStatusLineFont;
extern HHOOK qzKeyboardHook;

// The instance the library registers its classes and loads its resources with: the one the
// entry stored, else the program's own module.
HINSTANCE qzGetInstance();

int qzEntry(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand, Bool enterLoop);
// qzEntry in three steps for hosts without WinMain. qzEntryInit answers FALSE when start-up
// stopped (no application object: the error box has been shown, nothing is to be cleaned up).
Bool qzEntryInit(HINSTANCE instance, LPSTR commandLine, int showCommand);
int qzEntryRun();
void qzEntryCleanUp();

void qzInitialize(HINSTANCE instance);
void qzCleanUp();
void qzInitializeModules();
void qzCleanUpModules();

// Dispatches waiting messages up to (not including) a quit message; always TRUE.
Bool qzYield();
// OnExit, clean-up, then the end of the process with "Fatal error: exiting".
void qzFatalExit();
qzWindow* qzGetActiveWindow();
void qzSetKeyboardHook(Bool install);
LRESULT CALLBACK qzKeyboardHookProc(int code, WPARAM virtualKey, LPARAM keyData);

// The argument list: entry 0 the module path, then the words of the command line split at
// blanks, tabs and line ends as Windows programs split theirs (quotes group words and are
// dropped, so a path that the shell passes quoted arrives as it is; \" is a literal quote);
// null after the last. Room for 50 entries; words
// beyond that are dropped. The vector and its entries are new heap copies (qzFreeArguments).
char** qzBuildArguments(const char* modulePath, const char* commandLine, int* count);
void qzFreeArguments(char** argv);

#endif
