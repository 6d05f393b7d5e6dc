/*
 * Wraps the Win32 ANSI calls behind plain functions for messages, profile settings, the busy
 * cursor, user and machine names, starting programs, files, and version and memory queries.
 * Setting reads, home directory lookups and file searches all build their text in one shared
 * buffer, so a returned pointer must be used or copied before the next such call. The file search,
 * the busy cursor and the version override each keep one state for the whole process. Programs
 * start through qzResolveProgram, which yields an absolute path, and then finishStarted, which
 * waits if asked and closes the process handle. Hooks let other code take over some steps; where
 * one is null, a built-in behaviour applies.
 */
#include "foundation/qzSysUtils.h"

#include "foundation/qzPathUtils.h"
#include "foundation/qzUtilities.h"

#include <limits.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

// ---- Hooks and the shared text buffer ----

namespace {
char sharedTextStorage[qzSHARED_TEXT_BUFFER_SIZE];
}

// Can be pointed at another buffer. A replacement must hold at least qzSHARED_TEXT_BUFFER_SIZE
// characters, and at least the 1001 that readProfile passes, because the writers here use those
// limits whatever the pointer refers to.
char* qzSharedTextBuffer = sharedTextStorage;

void qzResetSharedTextBuffer()
{
    qzSharedTextBuffer = sharedTextStorage;
}

// Without this hook, or when it answers FALSE, qzDebugMsg drops its messages; the other hooks
// below are also optional and tested before use.
Bool (*qzDebugFlagHook)() = nullptr;
void (*qzFatalExitHook)() = nullptr;
HWND (*qzTopWindowHook)() = nullptr;
void (*qzYieldHook)() = nullptr;
HCURSOR (*qzCursorHandleHook)(qzCursor*) = nullptr;
void (*qzDebugOutputHook)(const char*) = nullptr;
void (*qzFatalErrorHook)(const char*) = nullptr;

// A null pointer falls back to the built-in storage, so the functions here can write to the result
// without testing it.
char* qzGetSharedTextBuffer()
{
    return qzSharedTextBuffer ? qzSharedTextBuffer : sharedTextStorage;
}

namespace {

char* sharedText()
{
    return qzGetSharedTextBuffer();
}

// Copies at most size - 1 characters and always terminates (size > 0).
void copyBounded(char* out, int size, const char* text)
{
    if (!out || size <= 0)
        return;
    // Null text counts as empty. With size 4, "abcdef" has n = 6, which is cut to 3, and the zero
    // goes to out[3].
    size_t n = text ? strlen(text) : 0;
    if (n > (size_t)(size - 1))
        n = (size_t)(size - 1);
    if (n)
        memcpy(out, text, n);
    out[n] = 0;
}

// A hook that returns lets control come back to the caller of qzError, so code after an error call
// must be able to run in that case.
void endProgram()
{
    if (qzFatalExitHook) {
        qzFatalExitHook();
        return;
    }
    FatalAppExitA(0, "Fatal error: exiting");
}

}  // namespace

// ---- Diagnostics and ending ----

void qzDebugMsg(const char* format, ...)
{
    if (!format || !qzDebugFlagHook || !qzDebugFlagHook())
        return;
    // Holds 1024 characters and the zero; longer messages are cut. It is static, so an output hook
    // that wants to keep the text must copy it before the next message.
    static char buffer[1025];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (qzDebugOutputHook)
        qzDebugOutputHook(buffer);
    else
        OutputDebugStringA(buffer);
}

// Asks whether to go on. No ends the program; any other answer, including the 0 of a box that
// could not be shown, returns to the caller.
void qzError(const char* message, const char* title)
{
    char text[2048];
    snprintf(text, sizeof text, "%s\nContinue?", message ? message : "");
    int answer = MessageBoxA(nullptr, text, title ? title : "", MB_ICONHAND | MB_YESNO);
    if (answer == IDNO)
        endProgram();
}

void qzFatalError(const char* message, const char* title)
{
    char text[2048];
    snprintf(text, sizeof text, "%s: %s", title ? title : "", message ? message : "");
    // The hook replaces the exit altogether: when it returns, so does this function. The text it
    // gets is a local array, gone after the call.
    if (qzFatalErrorHook) {
        qzFatalErrorHook(text);
        return;
    }
    FatalAppExitA(0, text);
}

void qzErrorBox(const char* message, const char* title)
{
    MessageBoxA(nullptr, message ? message : "", title ? title : "", MB_ICONHAND | MB_OK);
}

// ---- Profile settings ----

namespace {

// Null text has no line break, which lets a null value through writeProfile as a request to
// delete.
Bool hasLineBreak(const char* text)
{
    return text && strpbrk(text, "\r\n") != nullptr;
}

// Names the file format cannot hold: read back, a key would end at its '=', and a line whose
// first character (after blanks) is '[' or ';' is a section header or a comment, so the value
// would be lost; a section name ends at its first ']'.
Bool profileCanHold(const char* section, const char* entry)
{
    if (!section || hasLineBreak(section) || strchr(section, ']'))
        return FALSE;
    // A null entry is valid on writing: the system then removes the whole section.
    if (!entry)
        return TRUE;
    const char* first = entry + strspn(entry, " \t");
    return !hasLineBreak(entry) && !strchr(entry, '=') && *first != '[' && *first != ';';
}

Bool writeProfile(const char* section, const char* entry, const char* text, const char* file)
{
    // Line breaks are refused before anything is written, since a break in a value would start a
    // new line of the file. A null text passes and makes the system delete the entry.
    if (!profileCanHold(section, entry) || hasLineBreak(text))
        return FALSE;
    // Without a file name the setting goes to the system's own profile, WIN.INI.
    if (file)
        return WritePrivateProfileStringA(section, entry, text, file) != 0;
    return WriteProfileStringA(section, entry, text) != 0;
}

// The value in the shared text buffer, or null when missing, empty or "$$default".
const char* readProfile(const char* section, const char* entry, const char* file)
{
    // The system takes a null section or entry as a request to list names, which would come back
    // looking like a value.
    if (!section || !entry)
        return nullptr;
    char* out = sharedText();
    // The default doubles as the marker for a missing entry. The limit of 1001 below includes the
    // zero, so longer values are cut to 1000 characters.
    const char* fallback = "$$default";
    if (file)
        GetPrivateProfileStringA(section, entry, fallback, out, 1001, file);
    else
        GetProfileStringA(section, entry, fallback, out, 1001);
    if (!out[0] || strcmp(out, fallback) == 0)
        return nullptr;
    return out;
}

}  // namespace

Bool qzWriteResource(const char* section, const char* entry, const char* text, const char* file)
{
    return writeProfile(section, entry, text, file);
}

// Returns the entry names one after another, each ended by a zero, with an extra zero after the
// last. The caller frees the block with delete[]. Null means no names were found or they did not
// fit in 16 MB, the last size tried after 1024, 4096 and so on.
char* qzGetResourceEntries(const char* section, const char* file)
{
    if (!section)
        return nullptr;
    // The system answers size - 2 when the names did not fit.
    for (DWORD size = 1024; size <= (1u << 24); size *= 4) {
        char* names = new char[size];
        DWORD n = file ? GetPrivateProfileStringA(section, nullptr, "", names, size, file)
                       : GetProfileStringA(section, nullptr, "", names, size);
        // With size 1024 a cut list gives n = 1022, and 1022 + 2 is not below 1024, so the next
        // size is tried. At n = 1021 the list is accepted, and the two zeros written at 1021 and
        // 1022 stay inside the block.
        if (n + 2 < size) {
            if (n == 0) {
                delete[] names;
                return nullptr;
            }
            names[n] = names[n + 1] = '\0';
            return names;
        }
        delete[] names;
    }
    return nullptr;
}

Bool qzWriteResource(const char* section, const char* entry, double value, const char* file)
{
    char text[50];
    // Keeps four decimals, so 1.23456 is stored as "1.2346" and reads back rounded.
    snprintf(text, sizeof text, "%.4f", value);
    return writeProfile(section, entry, text, file);
}

Bool qzWriteResource(const char* section, const char* entry, float value, const char* file)
{
    return qzWriteResource(section, entry, (double)value, file);
}

Bool qzWriteResource(const char* section, const char* entry, long value, const char* file)
{
    char text[50];
    snprintf(text, sizeof text, "%ld", value);
    return writeProfile(section, entry, text, file);
}

Bool qzWriteResource(const char* section, const char* entry, int value, const char* file)
{
    char text[50];
    snprintf(text, sizeof text, "%d", value);
    return writeProfile(section, entry, text, file);
}

Bool qzGetResource(const char* section, const char* entry, char** value, const char* file)
{
    const char* text = readProfile(section, entry, file);
    if (!text || !value)
        return FALSE;
    // The old text is freed, so *value must be null or come from new[] on entry; an uninitialised
    // pointer would be deleted. When the setting is missing, *value keeps its old text.
    delete[] *value;
    *value = qzCopyString(text);
    return TRUE;
}

namespace {

// The number overloads: FALSE and the output unchanged when the value is missing.
template <typename T, typename Convert>
Bool readNumber(const char* section, const char* entry, T* value, const char* file, Convert convert)
{
    // The text is converted straight from the shared buffer. Text without a leading number still
    // counts as found: "abc" stores 0 and "12px" stores 12, both with TRUE.
    const char* text = readProfile(section, entry, file);
    if (!text || !value)
        return FALSE;
    *value = convert(text);
    return TRUE;
}

}  // namespace

Bool qzGetResource(const char* section, const char* entry, float* value, const char* file)
{
    return readNumber(section, entry, value, file, [](const char* t) { return (float)strtod(t, nullptr); });
}

Bool qzGetResource(const char* section, const char* entry, long* value, const char* file)
{
    // The base is fixed at 10, so "010" reads as 10 and not as octal.
    return readNumber(section, entry, value, file, [](const char* t) { return strtol(t, nullptr, 10); });
}

Bool qzGetResource(const char* section, const char* entry, int* value, const char* file)
{
    return readNumber(section, entry, value, file, [](const char* t) { return (int)strtol(t, nullptr, 10); });
}

// ---- Busy cursor ----

namespace {
// Depth of nested begin calls. busyRemembered is the cursor from before the outermost one and has
// meaning only while this is above 0.
int busyCount = 0;
HCURSOR busyRemembered = nullptr;
// The system's wait cursor, shared by the process and never freed: found once, since each
// LoadCursor costs round trips to the Wine server (some 0.1 ms, more than a small file's save
// takes for its cursor otherwise).
HCURSOR waitCursor = nullptr;
}

void qzBeginBusyCursor(HCURSOR cursor)
{
    if (!cursor) {
        if (!waitCursor)
            waitCursor = LoadCursor(nullptr, IDC_WAIT);
        cursor = waitCursor;
    }
    busyCount++;
    HCURSOR previous = SetCursor(cursor);
    // Only the outermost call records the previous cursor. In a nested call SetCursor returns the
    // busy cursor itself, and keeping that would leave it on screen after the last end.
    if (busyCount == 1)
        busyRemembered = previous;
}

// A null cursor, a missing hook or a hook that finds no handle all lead to a null handle, which
// the other overload turns into the wait cursor.
void qzBeginBusyCursor(qzCursor* cursor)
{
    HCURSOR handle = nullptr;
    if (cursor && qzCursorHandleHook)
        handle = qzCursorHandleHook(cursor);
    qzBeginBusyCursor(handle);
}

void qzEndBusyCursor()
{
    // An end without a begin is ignored; otherwise the count would go negative and the next begin
    // would not record the cursor.
    if (busyCount == 0)
        return;
    busyCount--;
    if (busyCount == 0) {
        SetCursor(busyRemembered);
        busyRemembered = nullptr;
    }
}

Bool qzIsBusy()
{
    return busyCount > 0;
}

// ---- User and machine ----

Bool qzGetEnv(const char* name, char* buffer, int size, Bool* tooLong)
{
    // Set before any return, so the caller can tell a value that did not fit from a variable that
    // is not set.
    if (tooLong)
        *tooLong = FALSE;
    if (!buffer || size <= 0)
        return FALSE;
    buffer[0] = 0;
    if (!name || !*name)
        return FALSE;
    // A result of 0 can mean a missing variable or an empty one, and the last error tells them
    // apart. It is cleared first so that an error left by an earlier call is not mistaken for this
    // one's.
    SetLastError(ERROR_SUCCESS);
    DWORD n = GetEnvironmentVariableA(name, buffer, (DWORD)size);
    if (n == 0)
        return GetLastError() != ERROR_ENVVAR_NOT_FOUND;  // set but empty
    // When the value does not fit, the system returns the size needed with the zero. With size 8,
    // seven characters return 7 and fit, while eight return 9; the buffer is then emptied, as its
    // content is not defined.
    if (n >= (DWORD)size) {
        buffer[0] = 0;
        if (tooLong)
            *tooLong = TRUE;
        return FALSE;
    }
    return TRUE;
}

Bool qzGetComputerName(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD n = sizeof name;
    if (!GetComputerNameA(name, &n))
        return FALSE;
    copyBounded(buffer, size, name);
    return TRUE;
}

Bool qzGetUserId(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    char id[qzSHARED_TEXT_BUFFER_SIZE];
    // The environment comes first, then the profile, whose default is "anonymous". A variable that
    // is set but empty counts as found, so an empty USER ends the search and the function answers
    // FALSE.
    if (qzGetEnv("USER", id, sizeof id) || qzGetEnv("LOGNAME", id, sizeof id))
        copyBounded(buffer, size, id);
    else
        GetProfileStringA("Vintrel", "UserId", "anonymous", buffer, (DWORD)size);
    return buffer[0] != 0;
}

Bool qzGetUserName(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    GetProfileStringA("Vintrel", "UserName", "Unknown User", buffer, (DWORD)size);
    return buffer[0] != 0;
}

Bool qzGetEmailAddress(char* buffer, int size)
{
    char id[64], host[64];
    if (!buffer || size <= 0 || !qzGetUserId(id, sizeof id) || !qzGetComputerName(host, sizeof host))
        return FALSE;
    // Room for the longest case: 63 characters, the '@', 63 more and the zero make 128.
    char joined[130];
    snprintf(joined, sizeof joined, "%s@%s", id, host);
    copyBounded(buffer, size, joined);
    return TRUE;
}

// Answers for the current user only: a null or empty name, or the current id in any case, gives
// HOME, and another name gives null. While the id is "anonymous", a named request first tries the
// temporary directories. The result lies in the shared text buffer.
char* qzGetUserHome(const char* user)
{
    char id[64];
    if (user && *user && qzGetUserId(id, sizeof id)) {
        if (_stricmp(id, "anonymous") == 0) {
            const char* names[] = {"TMP", "TMPDIR", "TEMP"};
            for (const char* name : names) {
                char* out = sharedText();
                if (qzGetEnv(name, out, qzSHARED_TEXT_BUFFER_SIZE)) {
                    if (!*out)
                        strcpy(out, "\\");
                    return out;
                }
            }
        }
        // The user's own name is treated like no name, so the test below lets it through to HOME.
        if (_stricmp(id, user) == 0)
            user = nullptr;
    }
    if (user && *user)
        return nullptr;
    char* out = sharedText();
    if (!qzGetEnv("HOME", out, qzSHARED_TEXT_BUFFER_SIZE))
        return nullptr;
    qzToDosPath(out);
    return out;
}

// ---- Programs ----

namespace {

Bool isFile(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    // A directory can be called "tools.exe" too, so existing is not enough.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

Bool hasExtension(const char* name)
{
    const char* base = qzFileNameFromPath(name);
    // Looks past the directories, so a dot in a directory name does not count. A dot anywhere in
    // the file name does: "tool.v2" is tried as it stands, without ".exe".
    return base && strchr(base, '.') != nullptr;
}

// Tries the name in one directory (null: the name is already a full path), as given and, when it
// has no extension, with the usual program extensions.
Bool tryProgram(const char* directory, const char* name, char* out, int size, Bool allowBatch)
{
    static const char* const extensions[] = {"", ".exe", ".com", ".bat", ".cmd"};
    // Picks how much of the table is used, so its order matters: the batch extensions must stay
    // last. "edit" without batch files tries "edit", "edit.exe" and "edit.com".
    int count = hasExtension(name) ? 1 : (allowBatch ? 5 : 3);
    for (int i = 0; i < count; i++) {
        char candidate[MAX_PATH];
        int n;
        if (directory) {
            size_t len = strlen(directory);
            const char* sep = (len && (directory[len - 1] == '\\' || directory[len - 1] == '/')) ? "" : "\\";
            n = snprintf(candidate, sizeof candidate, "%s%s%s%s", directory, sep, name, extensions[i]);
        } else {
            n = snprintf(candidate, sizeof candidate, "%s%s", name, extensions[i]);
        }
        // A path cut by snprintf would name a different file, so a candidate that does not fit is
        // skipped.
        if (n <= 0 || n >= (int)sizeof candidate || !isFile(candidate))
            continue;
        char full[MAX_PATH];
        // Makes the result independent of later changes of the working directory. On success m
        // leaves out the zero, so m below size means the strcpy fits.
        DWORD m = GetFullPathNameA(candidate, sizeof full, full, nullptr);
        if (m == 0 || m >= sizeof full || (int)m >= size)
            return FALSE;
        strcpy(out, full);
        return TRUE;
    }
    return FALSE;
}

Bool isBatch(const char* path)
{
    const char* dot = strrchr(qzFileNameFromPath(path), '.');
    return dot && (_stricmp(dot, ".bat") == 0 || _stricmp(dot, ".cmd") == 0);
}

}  // namespace

// Resolves a program name to an absolute path without looking in the working directory (a name
// found there first would let any file dropped into it run in the program's place).
Bool qzResolveProgram(const char* name, char* out, int size, Bool allowBatch)
{
    if (!name || !*name || !out || size <= 0)
        return FALSE;
    // A name with a separator or a drive colon is looked up at that path alone; the directories
    // below are not searched.
    if (strchr(name, '\\') || strchr(name, '/') || strchr(name, ':'))
        return tryProgram(nullptr, name, out, size, allowBatch) && (allowBatch || !isBatch(out));

    char directory[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, directory, sizeof directory);
    if (n > 0 && n < sizeof directory) {
        // Cuts the file name off the running program's path and leaves its directory with the
        // separator at the end. This directory comes first, then the system and Windows
        // directories, then PATH, so the program's own tools win over others of the same name.
        char* base = (char*)qzFileNameFromPath(directory);
        if (base)
            *base = 0;
        if (tryProgram(directory, name, out, size, allowBatch))
            return TRUE;
    }
    n = GetSystemDirectoryA(directory, sizeof directory);
    if (n > 0 && n < sizeof directory && tryProgram(directory, name, out, size, allowBatch))
        return TRUE;
    n = GetWindowsDirectoryA(directory, sizeof directory);
    if (n > 0 && n < sizeof directory && tryProgram(directory, name, out, size, allowBatch))
        return TRUE;

    // Static because 32 KB is a lot for the stack. A PATH that does not fit makes qzGetEnv fail,
    // and the search ends without it.
    static char pathValue[32768];
    const char* path = qzGetEnv("PATH", pathValue, sizeof pathValue) ? pathValue : nullptr;
    while (path && *path) {
        const char* end = strchr(path, ';');
        size_t len = end ? (size_t)(end - path) : strlen(path);
        // Empty entries, as in "a;;b", and entries too long for the buffer are skipped without
        // ending the search.
        if (len > 0 && len < sizeof directory) {
            memcpy(directory, path, len);
            directory[len] = 0;
            // Relative entries ("." and the like) would mean the working directory again.
            if (qzIsAbsolutePath(directory) && strlen(directory) > 2 &&
                tryProgram(directory, name, out, size, allowBatch))
                return TRUE;
        }
        path = end ? end + 1 : nullptr;
    }
    return FALSE;
}

namespace {

void pumpMessages()
{
    if (qzYieldHook) {
        qzYieldHook();
        return;
    }
    MSG msg;
    // Looks before removing, so that a quit message stays in the queue; removing it here would
    // hide the quit from the main loop.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            return;  // left for the main loop
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

Bool quitWaiting()
{
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

// Waits for the process to end while the program's windows stay served.
void waitForProcess(HANDLE process)
{
    for (;;) {
        DWORD r;
        // pumpMessages leaves a quit message in the queue, where it could end a wait for input at
        // once, again and again. A plain wait of at most 100 ms keeps the loop from spinning until
        // the process ends.
        if (quitWaiting())
            r = WaitForSingleObject(process, 100);
        else
            r = MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT);
        // A failed wait ends the loop too, since a bad handle would fail again each time round.
        if (r == WAIT_OBJECT_0 || r == WAIT_FAILED)
            return;
        pumpMessages();
    }
}

// Takes over the handle and closes it whether or not it waited; closing does not stop the process.
// A null handle is accepted, as a shell start may give none.
int finishStarted(HANDLE process, Bool wait)
{
    if (wait && process)
        waitForProcess(process);
    if (process)
        CloseHandle(process);
    return wait ? 0 : TRUE;
}

// Appends one argument quoted so that the program's runtime splits it back into the same text.
char* appendQuoted(char* out, const char* arg)
{
    *out++ = '"';
    // Backslashes are special only in front of a quote, so a run of them is counted first and
    // written once the next character is known. The text a\"b has one backslash before the quote
    // and gets 2 * 1 + 1 = 3, which gives "a\\\"b".
    for (const char* p = arg;; p++) {
        size_t slashes = 0;
        while (*p == '\\') {
            slashes++;
            p++;
        }
        if (!*p) {
            for (size_t i = 0; i < slashes * 2; i++)
                *out++ = '\\';
            break;
        }
        if (*p == '"') {
            for (size_t i = 0; i < slashes * 2 + 1; i++)
                *out++ = '\\';
        } else {
            for (size_t i = 0; i < slashes; i++)
                *out++ = '\\';
        }
        *out++ = *p;
    }
    *out++ = '"';
    // Points just past the closing quote. No zero is written, so the caller ends the line.
    return out;
}

}  // namespace

// Takes an array ended by a null pointer and passes each argument on as one piece, blanks and
// quotes included. Gives 0 when the program is not found or does not start and -1 when memory runs
// out.
int qzExecute(const char* const* argv, Bool wait)
{
    if (!argv || !argv[0] || !*argv[0])
        return 0;
    char program[MAX_PATH];
    if (!qzResolveProgram(argv[0], program, sizeof program, FALSE))
        return 0;

    // Worst case per argument: every character escaped, plus quotes and a blank.
    size_t size = strlen(program) * 2 + 4;
    // The 4 covers two quotes, the blank and one spare, which leaves room for the final zero. This
    // loop and the one that writes must go over the same arguments.
    for (int i = 1; argv[i]; i++)
        size += strlen(argv[i]) * 2 + 4;
    if (size > 32767)
        return 0;  // beyond what the system takes for a command line
    char* line = (char*)malloc(size);
    if (!line)
        return -1;
    char* out = appendQuoted(line, program);
    for (int i = 1; argv[i]; i++) {
        *out++ = ' ';
        out = appendQuoted(out, argv[i]);
    }
    *out = 0;

    STARTUPINFOA si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi;
    memset(&pi, 0, sizeof pi);
    // The resolved path is passed separately, so the system does not search for the program or
    // split the line to find its name. No handles are inherited.
    Bool started = CreateProcessA(program, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    free(line);
    if (!started)
        return 0;
    // The thread handle is not used and must be closed here; the process handle goes to
    // finishStarted.
    CloseHandle(pi.hThread);
    return finishStarted(pi.hProcess, wait);
}

// Takes a whole command line, splits off the program name and starts it through the shell, which
// also runs batch files. A path with blanks must be quoted: unquoted, C:\My Tools\x.exe would be
// looked up as "C:\My".
int qzExecute(const char* command, Bool wait)
{
    if (!command || !*command)
        return 0;
    char* work = (char*)malloc(strlen(command) + 1);
    if (!work)
        return -1;
    // Splitting writes zeros into the text, so it works on a copy. name and parameters point into
    // that copy, which must live until ShellExecuteExA has returned.
    strcpy(work, command);

    char* name = work;
    char* parameters = nullptr;
    if (*name == '"') {
        name++;
        // For "C:\My Tools\x.exe" -a the name ends at the second quote and the parameters become
        // -a. Without a closing quote, all the rest is taken as the name.
        char* close = strchr(name, '"');
        if (close) {
            *close = 0;
            parameters = close + 1;
        }
    } else {
        char* blank = strchr(name, ' ');
        if (blank) {
            *blank = 0;
            parameters = blank + 1;
        }
    }
    while (parameters && *parameters == ' ')
        parameters++;
    if (parameters && !*parameters)
        parameters = nullptr;

    char program[MAX_PATH];
    if (!qzResolveProgram(name, program, sizeof program, TRUE)) {
        free(work);
        return 0;
    }

    SHELLEXECUTEINFOA info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    // The first flag asks for the process handle, without which there would be nothing to wait
    // for. The second keeps the system from showing its own error box, so a failure shows only in
    // the result.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = qzTopWindowHook ? qzTopWindowHook() : nullptr;
    info.lpVerb = "open";
    info.lpFile = program;
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    Bool ok = ShellExecuteExA(&info);
    free(work);
    // The shell reports success with a value above 32 in hInstApp.
    if (!ok || (INT_PTR)info.hInstApp <= 32) {
        if (info.hProcess)
            CloseHandle(info.hProcess);
        return 0;
    }
    return finishStarted(info.hProcess, wait);
}

int qzShell(const char* command)
{
    char interpreter[MAX_PATH];
    if (!qzGetEnv("COMSPEC", interpreter, sizeof interpreter) || !interpreter[0])
        strcpy(interpreter, "\\COMMAND.COM");
    // The 8 covers two quotes, the four characters of " /c " and the zero, with one to spare.
    size_t size = strlen(interpreter) + (command ? strlen(command) : 0) + 8;
    char* text = (char*)malloc(size);
    if (!text)
        return -1;
    // The quotes let qzExecute find the end of an interpreter path that holds blanks. Without a
    // command the interpreter is started on its own.
    if (command && *command)
        snprintf(text, size, "\"%s\" /c %s", interpreter, command);
    else
        snprintf(text, size, "\"%s\"", interpreter);
    int result = qzExecute((const char*)text, FALSE);
    free(text);
    return result;
}

// ---- Files and directories ----

Bool qzRemoveFile(const char* path)
{
    return path && DeleteFileA(path);
}

Bool qzMkdir(const char* path)
{
    return path && CreateDirectoryA(path, nullptr);
}

// The second parameter is ignored. The system removes only an empty directory.
Bool qzRmdir(const char* path, int)
{
    return path && RemoveDirectoryA(path);
}

Bool qzDirExists(const char* path)
{
    if (!path || !*path)
        return FALSE;
    // A directory written with a separator at the end ("C:\\dir\\") matches no entry: the
    // separators go. A root ("C:\\", "\\") is no entry at all and is asked for as it stands.
    std::string name(path);
    // "C:\dir\\" loses both separators, while "C:\" keeps its one because a colon stands before
    // it; "C:" alone would mean the drive's current directory.
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/') && name[name.size() - 2] != ':')
        name.pop_back();
    if (name == "\\" || name == "/" || (name.size() <= 3 && name.size() >= 2 && name[1] == ':')) {
        DWORD attributes = GetFileAttributesA(name.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(name.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(h);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A buffer passed in must hold MAX_PATH characters, as its size is not checked. Without one the
// result is a new copy that belongs to the caller.
char* qzGetTempFileName(const char* prefix, char* buffer)
{
    char directory[MAX_PATH];
    char name[MAX_PATH];
    DWORD n = GetTempPathA(sizeof directory, directory);
    if (n == 0 || n >= sizeof directory)
        return nullptr;
    // With 0 as the number the system picks a free name and creates an empty file under it, which
    // reserves the name. The file stays until someone deletes it.
    if (!GetTempFileNameA(directory, prefix ? prefix : "", 0, name))
        return nullptr;
    if (buffer) {
        strcpy(buffer, name);
        return buffer;
    }
    return qzCopyString(name);
}

namespace {
// State of the one search that can be open at a time. The pattern is kept because the system
// returns bare names and searchResult needs its directory part.
char* searchPattern = nullptr;
int searchFlags = 0;
HANDLE searchHandle = INVALID_HANDLE_VALUE;
WIN32_FIND_DATAA searchData;

void closeSearch()
{
    if (searchHandle != INVALID_HANDLE_VALUE)
        FindClose(searchHandle);
    searchHandle = INVALID_HANDLE_VALUE;
}

Bool entryWanted()
{
    // Directories need qzDIR, and that includes the "." and ".." entries. Files come with qzFILE
    // or with no flags at all, so qzDIR alone leaves them out.
    if (searchData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return (searchFlags & qzDIR) != 0;
    return searchFlags == 0 || (searchFlags & qzFILE) != 0;
}

// "<directory part>\<name>" in the shared text buffer.
char* searchResult()
{
    char* out = sharedText();
    const char* directory = qzPathOnly(searchPattern);
    if (directory && *directory)
        snprintf(out, qzSHARED_TEXT_BUFFER_SIZE, "%s\\%s", directory, searchData.cFileName);
    else
        snprintf(out, qzSHARED_TEXT_BUFFER_SIZE, "%s", searchData.cFileName);
    return out;
}

char* nextWanted()
{
    while (searchHandle != INVALID_HANDLE_VALUE) {
        if (!FindNextFileA(searchHandle, &searchData)) {
            // Closing at the end resets the handle, so further calls return null instead of
            // searching on.
            closeSearch();
            return nullptr;
        }
        if (entryWanted())
            return searchResult();
    }
    return nullptr;
}
}  // namespace

char* qzFindFirstFile(const char* pattern, int flags)
{
    // A new search ends the one before it, even if that was not finished. A null pattern does just
    // this and frees the state.
    delete[] searchPattern;
    searchPattern = nullptr;
    closeSearch();
    if (!pattern)
        return nullptr;
    searchPattern = qzCopyString(pattern);
    searchFlags = flags;
    searchHandle = FindFirstFileA(pattern, &searchData);
    if (searchHandle == INVALID_HANDLE_VALUE)
        return nullptr;
    // The open call has already read the first entry; going straight to nextWanted would lose it.
    if (entryWanted())
        return searchResult();
    return nextWanted();
}

char* qzFindNextFile()
{
    return nextWanted();
}

char* qzGetWorkingDirectory(char* buffer, int size)
{
    // Without a buffer, size is ignored and a block of 1000 characters is allocated, which the
    // caller frees with delete[].
    if (!buffer) {
        size = 1000;
        buffer = new char[size];
    }
    if (size <= 0)
        return buffer;
    DWORD n = GetCurrentDirectoryA((DWORD)size, buffer);
    if (n == 0 || n >= (DWORD)size)
        buffer[0] = 0;  // an error or a directory too long for the buffer
    return buffer;
}

Bool qzSetWorkingDirectory(const char* path)
{
    return path && SetCurrentDirectoryA(path);
}

// Maps a file read-only. When it cannot be opened or mapped, bytes stays null and length 0, and
// the file must be read another way.
qzFileView::qzFileView(const char* path) : file(INVALID_HANDLE_VALUE), bytes(nullptr), length(0)
{
    if (!path)
        return;
    // Sharing for reading only keeps others from opening the file for writing while the view
    // exists.
    file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    // The page size decides whether a zero follows the text. The system fills the last page with
    // zeros, so a file of 5000 bytes with pages of 4096 has them from byte 5000 on. A file of
    // exactly 4096 bytes has no mapped byte after its end and is not mapped, nor is an empty one.
    DWORD page = system.dwPageSize ? system.dwPageSize : 4096;
    // A quarter of the address space at most: a larger file is read as usual, and fails there.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && (unsigned long long)size.QuadPart < (SIZE_MAX >> 2) &&
        size.QuadPart % page != 0) {
        if (HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
            bytes = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
            length = bytes ? (size_t)size.QuadPart : 0;
            CloseHandle(mapping);  // the view keeps it
        }
    }
    // Without a view there is no reason to hold the file, and keeping it open would block writers.
    // With one, the handle stays open until the destructor.
    if (!bytes) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
}

qzFileView::~qzFileView()
{
    if (bytes)
        UnmapViewOfFile(bytes);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

// ---- Operating system ----

namespace {
char osOverride[32];
Bool osOverrideSet = FALSE;
// Set while the profile still has to be read; qzGetOsVersion does that on its next call.
Bool osOverrideUnread = FALSE;
}

void qzSetOsVersionOverride(const char* text)
{
    // Cancels a pending read, so that an override set directly is not replaced by the profile's
    // later.
    osOverrideUnread = FALSE;
    osOverrideSet = text != nullptr;
    copyBounded(osOverride, sizeof osOverride, text);
}

void qzReadOsVersionOverride()
{
    char value[32];
    GetProfileStringA("Vintrel", "OsVersion", "", value, sizeof value);
    qzSetOsVersionOverride(value[0] ? value : nullptr);
}

// Puts off the cost of reading the profile until a version is asked for.
void qzReadOsVersionOverrideWhenAsked() { osOverrideUnread = TRUE; }

// An override that matches one of the four names decides the answer and leaves major and minor at
// 0. Any other text is passed over and the system is asked.
int qzGetOsVersion(int* major, int* minor)
{
    if (major)
        *major = 0;
    if (minor)
        *minor = 0;
    if (osOverrideUnread)
        qzReadOsVersionOverride();
    if (osOverrideSet) {
        if (strcmp(osOverride, "Win95") == 0)
            return qzWIN95;
        if (strcmp(osOverride, "Win32s") == 0)
            return qzWIN32S;
        if (strcmp(osOverride, "Windows") == 0)
            return qzWINDOWS;
        if (strcmp(osOverride, "WinNT") == 0)
            return qzWINDOWS_NT;
    }
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    DWORD version = GetVersion();
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    // The lowest byte is the major number and the next one the minor: a low word of 0x0A04 gives 4
    // and 10.
    int ma = version & 0xFF, mi = (version >> 8) & 0xFF;
    if (major)
        *major = ma;
    if (minor)
        *minor = mi;
    // Tested before the high bit, so any major number from 4 up answers qzWIN95 and the two
    // results below are left for smaller ones.
    if (ma >= 4)
        return qzWIN95;
    if (version & 0x80000000u)
        return qzWIN32S;
    return qzWINDOWS_NT;
}

long qzGetFreeMemory()
{
    MEMORYSTATUSEX status;
    // The system checks this size and fails the call if it is not set.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    // A long holds 32 bits here; more than that reads as the largest value.
    return status.ullAvailPhys > (DWORDLONG)LONG_MAX ? LONG_MAX : (long)status.ullAvailPhys;
}

// Blocks the calling thread, and its windows get no messages meanwhile. Zero and negative values
// return at once.
void qzSleep(int seconds)
{
    if (seconds > 0)
        Sleep((DWORD)seconds * 1000);
}

void qzBell()
{
    Beep(1000, 1000);
}

Bool qzYieldWindow(HWND window)
{
    if (!window) {
        qzError("wnd==NULL !!!", qzINTERNAL_ERROR_TITLE);
        return FALSE;
    }
    MSG msg;
    // Takes only messages for this window and its children, and returns once none are left; it
    // does not wait for new ones.
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return TRUE;
}

char* qzLoadUserResource(const char* name, const char* type)
{
    if (!name || !type)
        return nullptr;
    HRSRC found = FindResourceA(nullptr, name, type);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return nullptr;
    DWORD size = SizeofResource(nullptr, found);
    // Resource data carries no zero at its end, so the text is copied with one added. The copy
    // belongs to the caller, who frees it with delete[]; the resource itself stays with the
    // program's module and needs no release.
    char* text = new char[size + 1];
    memcpy(text, data, size);
    text[size] = 0;
    return text;
}
