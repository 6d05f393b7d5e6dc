// System services of the class library: the user and the machine, starting programs, files and
// directories, profile (INI) settings, the busy cursor, the operating-system kind, debug output,
// the error boxes and the fatal end of the program.
//
// These are free functions without objects. Texts returned "in the shared text buffer" stay valid
// only until the next library routine that uses that buffer; copy them to keep them.
#ifndef MORVA_FOUNDATION_QZSYSUTILS_H
#define MORVA_FOUNDATION_QZSYSUTILS_H

#include "foundation/qzDefs.h"

// Same Windows header set-up as the root object's header, whichever comes first.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef GetClassInfo
#undef GetClassName

class qzCursor;

// ---------------------------------------------------------------------------------------------
// What the upper layers hand down.
//
// The foundation cannot see the application object (windows layer) or the cursor class (graphics
// layer), so they fill in these globals at start-up. Every one works when left alone, which is the
// state of the foundation tests.
//
// For the windows layer (application object, start-up):
//   qzSharedTextBuffer  the library's 1500-byte scratch buffer. The foundation gives it static
//                       storage, so it is never null and needs no allocation; start-up may point it
//                       at its own buffer, and must call qzResetSharedTextBuffer() before freeing it.
//   qzDebugFlagHook     answers the application object's debug flag. Null (no application object):
//                       qzDebugMsg writes nothing.
//   qzFatalExitHook     qzFatalExit (OnExit, qzCleanUp, then the fatal application exit). Null: the
//                       process ends through FatalAppExit with "Fatal error: exiting".
//   qzTopWindowHook     native handle of the application's top window, or null; the owner of
//                       programs that qzExecute starts.
//   qzYieldHook         qzYield; qzExecute pumps messages through it while it waits. Null: a plain
//                       message pump.
//   qzReadOsVersionOverrideWhenAsked() is to be called once by start-up (the first
//   qzGetOsVersion then reads WIN.INI "Vintrel" "OsVersion"), and qzSetLanguage (foundation/qzStandardText.h) with the application's language.
//   qzYieldWindow takes the native handle; a form taking a qzWindow belongs to the windows layer.
// For the graphics layer:
//   qzCursorHandleHook  the native handle of a qzCursor, for qzBeginBusyCursor.
// ---------------------------------------------------------------------------------------------

const int qzSHARED_TEXT_BUFFER_SIZE = 1500;
extern char* qzSharedTextBuffer;
void qzResetSharedTextBuffer();
// The shared text buffer as library routines use it: the static storage while the pointer is null.
char* qzGetSharedTextBuffer();

extern Bool (*qzDebugFlagHook)();
extern void (*qzFatalExitHook)();
extern HWND (*qzTopWindowHook)();
extern void (*qzYieldHook)();
extern HCURSOR (*qzCursorHandleHook)(qzCursor* cursor);

// Test seams. qzDebugOutputHook receives what qzDebugMsg would send to the debugger (null: the
// debugger). qzFatalErrorHook receives the text of qzFatalError in place of the fatal application
// exit (null: the process ends); when a hook returns, qzFatalError returns too - tests only.
extern void (*qzDebugOutputHook)(const char* text);
extern void (*qzFatalErrorHook)(const char* text);

// Captions of the library's own boxes.
#define qzERROR_TITLE "Vintrel Error"
#define qzINTERNAL_ERROR_TITLE "Vintrel Internal Error"
#define qzFATAL_ERROR_TITLE "Vintrel Fatal Error"

// ---- Diagnostics and ending ----
// Debug output (at most 1024 characters) while the application's debug flag is set.
void qzDebugMsg(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// The continuable error box: "<message>\nContinue?" with Yes and No, error icon, no owner.
// No ends the program (qzFatalExitHook); Yes returns.
void qzError(const char* message, const char* title = qzINTERNAL_ERROR_TITLE);
// Ends the process at once with the fatal-application-exit box "<title>: <message>".
void qzFatalError(const char* message, const char* title = qzFATAL_ERROR_TITLE);
// A plain error box with an OK button (error icon, no owner); the program goes on.
void qzErrorBox(const char* message, const char* title = qzERROR_TITLE);

// ---- Profile settings ----
// A null file means WIN.INI, else the named private INI file. Writes return the system's result; a
// null text deletes the entry (a null entry the section). Section, entry and text holding a line
// break are refused (FALSE): they would inject entries or sections; so is an entry holding '=',
// which would be read back as another key.
Bool qzWriteResource(const char* section, const char* entry, const char* text, const char* file = nullptr);
Bool qzWriteResource(const char* section, const char* entry, double value, const char* file = nullptr);
Bool qzWriteResource(const char* section, const char* entry, float value, const char* file = nullptr);
Bool qzWriteResource(const char* section, const char* entry, long value, const char* file = nullptr);
Bool qzWriteResource(const char* section, const char* entry, int value, const char* file = nullptr);
// Reads a value (at most 1000 characters). Missing, empty or "$$default": FALSE and the output
// unchanged. Otherwise the text form frees the old *value (delete[]) and stores a new copy.
Bool qzGetResource(const char* section, const char* entry, char** value, const char* file = nullptr);
Bool qzGetResource(const char* section, const char* entry, float* value, const char* file = nullptr);
Bool qzGetResource(const char* section, const char* entry, long* value, const char* file = nullptr);
Bool qzGetResource(const char* section, const char* entry, int* value, const char* file = nullptr);
// The names of the section's entries in file order, each ended by a null character and the list by
// a second one: a new copy the caller frees (delete[]); null when the section has none.
char* qzGetResourceEntries(const char* section, const char* file = nullptr);

// ---- Busy cursor ----
// Nesting: only the outermost begin remembers the cursor that was current, and the end that brings
// the count back to 0 restores it. A null qzCursor (or one the graphics layer cannot resolve)
// shows the system's wait cursor.
void qzBeginBusyCursor(qzCursor* cursor = nullptr);
void qzBeginBusyCursor(HCURSOR cursor);
void qzEndBusyCursor();
Bool qzIsBusy();

// ---- User and machine ----
// The value of a variable of the process environment into the buffer. FALSE when it is not set or
// does not fit (the buffer is then empty); tooLong, when given, tells the second case.
Bool qzGetEnv(const char* name, char* buffer, int size, Bool* tooLong = nullptr);
// The user id comes from the environment (USER, LOGNAME) or WIN.INI and anyone can set it: use it
// for display and defaults only, never to decide what someone may do.
Bool qzGetComputerName(char* buffer, int size);
Bool qzGetUserId(char* buffer, int size);
Bool qzGetUserName(char* buffer, int size);
Bool qzGetEmailAddress(char* buffer, int size);
// Home directory of the user (null: the current user): HOME with '/' turned into '\' in the shared
// text buffer, a temporary directory for "anonymous", or null when unknown.
char* qzGetUserHome(const char* user = nullptr);

// ---- Programs ----
// Runs one program with an argument vector (null-terminated; entry 0 the program). Each argument
// is quoted for the program's command line; no command interpreter is involved, and batch files
// are refused. The program is a full path, a path with a directory (relative to the working
// directory) or a bare name searched in the program's own directory, the system directories and
// PATH - never the working directory.
// Returns TRUE when started without wait, 0 after the program ended with wait, 0 when it could not
// be started (or the vector is empty), -1 when no work buffer could be obtained.
int qzExecute(const char* const* argv, Bool wait = FALSE);
// Opens a program or document through the shell. The program is the text before the first blank,
// or the text between leading double quotes; the rest are its parameters. Same results.
int qzExecute(const char* command, Bool wait = FALSE);
// Runs a command through the command interpreter (COMSPEC). Only for text the user typed as a
// command: never hand it data from files, DDE or scripts. Empty: the interpreter itself.
int qzShell(const char* command = nullptr);
// The absolute path of a program as qzExecute finds it (see above) into out; batch files only when
// allowed. FALSE when not found.
Bool qzResolveProgram(const char* name, char* out, int size, Bool allowBatch);

// ---- Files and directories ----
Bool qzRemoveFile(const char* path);
Bool qzMkdir(const char* path);
Bool qzRmdir(const char* path, int flags = 0);
Bool qzDirExists(const char* path);
// A unique new (empty) file in the temporary directory; into the buffer (at least MAX_PATH
// characters), or a new heap copy (qzCopyString) when the buffer is null. Null on failure.
char* qzGetTempFileName(const char* prefix, char* buffer = nullptr);
// Directory listing, one process-wide search. Flags: 1 files, 2 directories (0 = files only).
// Results "<directory part>\<name>" in the shared text buffer; null at the end.
#define qzFILE 1
#define qzDIR 2
char* qzFindFirstFile(const char* pattern, int flags = 0);
char* qzFindNextFile();
// The working directory; a null buffer gives a new 1000-character buffer the caller frees
// (delete[]).
char* qzGetWorkingDirectory(char* buffer = nullptr, int size = 1000);
Bool qzSetWorkingDirectory(const char* path);

// A whole file seen in memory, read only, without copying it: its bytes followed by at least one
// zero byte (the rest of its last page), as readers that stop at a zero byte want them. Not
// Ok (and nothing held) when the file cannot be opened or mapped, is empty or fills its last page
// exactly; the caller then reads the file as usual. Other programs may read the file but not
// write it while the view lasts, so its bytes cannot change or vanish under the reader.
class qzFileView
{
public:
    explicit qzFileView(const char* path);
    ~qzFileView();
    qzFileView(const qzFileView&) = delete;
    qzFileView& operator=(const qzFileView&) = delete;

    Bool Ok() const { return bytes != nullptr; }
    const char* Bytes() const { return bytes; }
    size_t Length() const { return length; }

private:
    HANDLE file;
    const char* bytes;
    size_t length;
};

// ---- Operating system ----
// Kind codes of qzGetOsVersion.
#define qzWINDOWS 8
#define qzWINDOWS_NT 10
#define qzWIN32S 11
#define qzWIN95 12
int qzGetOsVersion(int* major = nullptr, int* minor = nullptr);
// The override text ("Windows", "WinNT", "Win32s", "Win95"), read from WIN.INI "Vintrel"
// "OsVersion": at once, or by the next qzGetOsVersion (start-up does not wait on the file for a
// value few runs ask for). A null text removes it; a text set wins over a read still to come.
void qzReadOsVersionOverride();
void qzReadOsVersionOverrideWhenAsked();
void qzSetOsVersionOverride(const char* text);
long qzGetFreeMemory();
void qzSleep(int seconds);
void qzBell();
// Dispatches every waiting message of one window. Null: internal-error box and FALSE.
Bool qzYieldWindow(HWND window);
// A new heap copy (delete[]) of a resource of the program's own module as text; null when missing.
char* qzLoadUserResource(const char* name, const char* type);

#endif
