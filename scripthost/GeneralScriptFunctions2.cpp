// The second general registrar: strings and numbers, the system, files and directories, profile
// entries, resources, native windows, sound, batch files, the instance table and the fact test.
#include "scripthost/GeneralScriptFunctions.h"

#include <stdint.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mmsystem.h>

#include "controls/qzResource.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptTables.h"
#include "windows/qzApp.h"
#include "windows/qzWindow.h"
#include "windows/qzWindowLookup.h"

namespace {

// ---- Strings and numbers ----
//
// A failed count check writes the engine's message, then the row's own.

Bool CheckOne(void* env, const char* checkName, const char* complaint)
{
    // The engine answers the argument count or -1, so the test is against -1 and the refusal path
    // falls through to the row's complaint, which follows the engine's own message on the error
    // stream.
    if (EnvArgCountCheck(env, checkName, EXACTLY, 1) != -1)
        return TRUE;
    scriptErrorStream << complaint;
    return FALSE;
}

// The decimal number at the start of the text (after blanks): sign, digits, a fraction and an
// exponent; nothing else is read, so "0x10" is 0 and "inf" is no number.
double LeadingDecimal(const char* text, Bool integerOnly)
{
    // The accepted characters are gathered one by one into number, and p stays on the first one
    // not yet taken. The text "  -12.5e3x" skips the blanks, collects "-12.5e3" and answers
    // -12500; the x is ignored.
    const char* p = text;
    // The casts to unsigned char matter here and below: the character tests are undefined for
    // negative values, which a plain char holds for letters beyond ASCII.
    while (isspace((unsigned char)*p))
        p++;
    // A filtered copy is converted instead of the text itself because strtod would also accept
    // hexadecimal, "inf" and "nan".
    qzString number;
    if (*p == '+' || *p == '-')
        number += *p++;
    Bool digits = FALSE;
    while (isdigit((unsigned char)*p)) {
        number += *p++;
        digits = TRUE;
    }
    // With integerOnly set the reading ends at the point, so "12.9" yields 12 with no rounding.
    if (!integerOnly && *p == '.') {
        number += *p++;
        // Digits after the point count as well, so ".5" is 0.5 and "3." is 3.
        while (isdigit((unsigned char)*p)) {
            number += *p++;
            digits = TRUE;
        }
    }
    // A lone sign, a lone point or a text without a leading number ends here, the same answer as
    // for a real "0".
    if (!digits)
        return 0.0;
    if (!integerOnly && (*p == 'e' || *p == 'E')) {
        // Looks ahead without moving p, because the e belongs to the number only when a digit
        // follows it, directly or after one sign. In "2e+" no digit follows, so the result is 2.
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            exponent++;
        if (isdigit((unsigned char)*exponent)) {
            number += *p++;
            // Copies the sign, if there was one: in "2e+5" p stands on the plus after the e was
            // taken, and exponent stands on the 5. Without a sign both are equal and nothing is
            // copied.
            while (p < exponent)
                number += *p++;
            while (isdigit((unsigned char)*p))
                number += *p++;
        }
    }
    return strtod(number, nullptr);
}

double clipsStringToFloat(void* env)
{
    if (!CheckOne(env, "clipsStringToFloat", "Error in string-to-float: one string argument required.\n"))
        return 0.0;
    const char* text = EnvRtnLexeme(env, 1);
    return text ? LeadingDecimal(text, FALSE) : 0.0;
}

long clipsStringToLong(void* env)
{
    if (!CheckOne(env, "clipsStringToLong", "Error in string-to-long: one string argument required.\n"))
        return 0;
    const char* text = EnvRtnLexeme(env, 1);
    // Going through double lets digits of any count be compared with the bounds before the cast:
    // "3000000000" becomes 3000000000.0 and is answered as 2147483647. Each 32-bit integer is
    // exact in a double, so values within the range lose nothing.
    double value = text ? LeadingDecimal(text, TRUE) : 0.0;
    // Script integers are 32 bits: a longer number is held at the nearest bound.
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : (long)value;
}

// Four decimals are written in each case: 2.5 becomes "2.5000" and 0.00001 becomes "0.0000". The
// engine copies the text into its symbol table, so the temporary string may end with the
// statement.
void* clipsFloatToString(void* env)
{
    if (!CheckOne(env, "clipsFloatToString", "Error in float-to-string: one floating point argument required.\n"))
        return EmptyScriptString(env);
    // Formatted at full length: "%.4f" of a large number runs to hundreds of characters.
    return EnvAddSymbol(env, qzString("%.4f", EnvRtnDouble(env, 1)));
}

void* clipsLongToString(void* env)
{
    if (!CheckOne(env, "clipsLongToString", "Error in long-to-string: one integer argument required.\n"))
        return EmptyScriptString(env);
    // The cast makes the argument match %lld whatever integer type the engine's reader returns.
    return EnvAddSymbol(env, qzString("%lld", (long long)EnvRtnLong(env, 1)));
}

// Has the same body as clipsSymbolToString: the engine keeps symbols and strings in one table, and
// the return letter in registrations ('w' here, 's' there) decides which of the two the script
// receives.
void* clipsStringToSymbol(void* env)
{
    if (!CheckOne(env, "clipsStringToSymbol", "Error in string-to-symbol: one string argument required.\n"))
        return EmptyScriptString(env);
    const char* text = EnvRtnLexeme(env, 1);
    return EnvAddSymbol(env, text ? text : "");
}

void* clipsSymbolToString(void* env)
{
    if (!CheckOne(env, "clipsSymbolToString", "Error in symbol-to-string: one symbol argument required.\n"))
        return EmptyScriptString(env);
    const char* text = EnvRtnLexeme(env, 1);
    return EnvAddSymbol(env, text ? text : "");
}

void clipsStringSort(void* env, DATA_OBJECT_PTR result)
{
    // Sets the empty multifield as the answer first, so each early return below leaves a valid
    // result. It is replaced only once the sorted multifield is complete.
    EnvSetMultifieldErrorValue(env, result);
    const char* notMultifield = "Error in string-sort: 1st argument must be a multifield of strings or symbols.\n";
    if (EnvArgCountCheck(env, "clipsStringSort", AT_LEAST, 1) == -1) {
        scriptErrorStream << notMultifield;
        return;
    }
    DATA_OBJECT list;
    EnvRtnUnknown(env, 1, &list);
    if (GetType(list) != MULTIFIELD) {
        scriptErrorStream << notMultifield;
        return;
    }
    qzStringList texts;
    // The value is a window onto a multifield, from begin to end inclusive, and need not start at
    // field 1. For an empty one the end lies before the begin and the loop does not run.
    for (long i = GetDOBegin(list); i <= GetDOEnd(list); i++) {
        int type = GetMFType(GetValue(list), i);
        if (type != STRING && type != SYMBOL) {
            // The position is reported relative to the window, counting from 1: with begin 2,
            // field 3 is named as element 2. One wrong element gives up the whole sort.
            scriptErrorStream << "Error in string-sort: multifield element " << i - GetDOBegin(list) + 1
                              << " must be a string or symbol.\n";
            return;
        }
        texts.Add(ValueToString(GetMFValue(GetValue(list), i)));
    }
    texts.Sort();
    long count = texts.Number();
    // The engine owns the new multifield and collects it, so nothing is freed here. Its fields
    // count from 1, and the loop must give each of them both a type and a value.
    void* sorted = EnvCreateMultifield(env, count);
    long index = 1;
    for (qzNode* node = texts.First(); node; node = node->Next(), index++) {
        // The original types are not kept through the sort: a symbol red comes back as the string
        // "red".
        SetMFType(sorted, index, STRING);
        SetMFValue(sorted, index, EnvAddSymbol(env, (const char*)node->Data()));
    }
    // The answer spans the whole new multifield. For an empty list the end is 0, before the begin
    // of 1, which is how the engine expresses an empty one.
    SetpType(result, MULTIFIELD);
    SetpValue(result, sorted);
    SetpDOBegin(result, 1);
    SetpDOEnd(result, count);
}

// ---- The system ----

void* clipsGetPlatform(void* env)
{
    // The answer is a constant and does not depend on the system; clipsGetOsVersion is the one
    // that asks qzGetOsVersion.
    return EnvAddSymbol(env, "Windows 3.1");
}

void* clipsGetOsVersion(void* env)
{
    // Indexed by the number from qzGetOsVersion, so the order of the names is fixed by that
    // numbering: 0 gives "qzCURSES", 12 gives "qzWIN95". The bound comes from the array's size, so
    // 14 or a negative number gives "Unknown" and an appended name needs no other change.
    static const char* const names[] = {"qzCURSES",    "qzXVIEW_X", "qzMOTIF_X",    "qzCOSE_X",   "qzNEXTSTEP",
                                        "qzMACINTOSH", "qzGEOS",    "qzOS2_PM",     "qzWINDOWS",  "qzPENWINDOWS",
                                        "qzWINDOWS_NT", "qzWIN32S", "qzWIN95",      "qzWIN386"};
    int kind = qzGetOsVersion();
    return EnvAddSymbol(env, kind >= 0 && kind < (int)(sizeof names / sizeof names[0]) ? names[kind] : "Unknown");
}

long clipsYield(void*)
{
    qzYield();
    return 1;
}

long clipsSleep(void* env)
{
    if (EnvArgCountCheck(env, "clipsSleep", EXACTLY, 1) == -1)
        return 0;
    qzSleep((int)EnvRtnLong(env, 1));
    return 1;
}

void clipsBell(void* env)
{
    // A correct call without arguments makes the check answer 0, so testing it for truth instead
    // of against -1 would refuse correct calls.
    if (EnvArgCountCheck(env, "clipsBell", EXACTLY, 0) != -1)
        qzBell();
}

long clipsDebugMsg(void* env)
{
    if (EnvArgCountCheck(env, "clipsDebugMsg", EXACTLY, 1) == -1)
        return 0;
    const char* text = EnvRtnLexeme(env, 1);
    if (!text)
        return 0;
    // The script's text is data, never a format.
    qzDebugMsg("%s", text);
    return 1;
}

long clipsExecute(void* env)
{
    if (EnvArgCountCheck(env, "clipsExecute", AT_LEAST, 1) == -1)
        return 0;
    const char* command = EnvRtnLexeme(env, 1);
    if (!command)
        return 0;
    // Left out, the second argument counts as 0 and the wait flag is FALSE; any other integer than
    // 0 sets it.
    Bool wait = OptionalInteger(env, 2, 0) != 0;
    return qzExecute(qzString(command), wait);
}

// An empty answer stands for success as well as for a wrong argument; other text describes why the
// command failed.
void* clipsMCISendString(void* env)
{
    if (EnvArgCountCheck(env, "clipsMCISendString", EXACTLY, 1) == -1)
        return EmptyScriptString(env);
    const char* command = EnvRtnLexeme(env, 1);
    if (!command)
        return EmptyScriptString(env);
    // No return buffer is handed over, so what a query command would report does not reach the
    // script; only the error code is used.
    MCIERROR error = mciSendStringA(command, nullptr, 0, nullptr);
    if (error == 0)
        return EmptyScriptString(env);
    // The size offered is one less than the buffer, so the last byte keeps its initial zero and
    // the text is ended in any case.
    char text[1001] = "";
    if (!mciGetErrorStringA(error, text, sizeof text - 1))
        return EnvAddSymbol(env, "Could not get error string");
    return EnvAddSymbol(env, text);
}

void clipsBatch(void* env)
{
    if (EnvArgCountCheck(env, "clipsBatch", EXACTLY, 1) == -1)
        return;
    const char* path = EnvRtnLexeme(env, 1);
    if (path)
        RunBatchFile(qzString(path));
}

void clipsBeginBusyCursor(void* env)
{
    if (EnvArgCountCheck(env, "clipsBeginBusyCursor", EXACTLY, 0) != -1)
        qzBeginBusyCursor(StockWaitCursor);
}

void clipsEndBusyCursor(void* env)
{
    if (EnvArgCountCheck(env, "clipsEndBusyCursor", EXACTLY, 0) != -1)
        qzEndBusyCursor();
}

// ---- Files and directories ----

// The one text argument of a file function, or null (count or type wrong).
const char* PathArgument(void* env, const char* checkName)
{
    return EnvArgCountCheck(env, checkName, EXACTLY, 1) == -1 ? nullptr : EnvRtnLexeme(env, 1);
}

long clipsChdir(void* env)
{
    const char* path = PathArgument(env, "clipsChdir");
    // The current directory belongs to the whole process, so relative paths used afterwards, by
    // scripts or by the program, are resolved from the new one.
    return path && SetCurrentDirectoryA(path) ? 1 : 0;
}

long clipsMkdir(void* env)
{
    const char* path = PathArgument(env, "clipsMkdir");
    return path ? qzMkdir(path) : 0;
}

long clipsRmdir(void* env)
{
    const char* path = PathArgument(env, "clipsRmdir");
    return path ? qzRmdir(path) : 0;
}

long clipsFileExists(void* env)
{
    const char* path = PathArgument(env, "clipsFileExists");
    return path ? qzFileExists(path) : 0;
}

long clipsDirExists(void* env)
{
    const char* path = PathArgument(env, "clipsDirExists");
    return path ? qzDirExists(path) : 0;
}

long clipsCopyFile(void* env)
{
    if (EnvArgCountCheck(env, "clipsCopyFile", EXACTLY, 2) == -1)
        return 0;
    // Both arguments are read before either is tested, so the engine can write its line for each
    // wrong one.
    const char* from = EnvRtnLexeme(env, 1);
    const char* to = EnvRtnLexeme(env, 2);
    return from && to ? qzCopyFile(qzString(from), qzString(to)) : 0;
}

long clipsWriteResource(void* env)
{
    if (EnvArgCountCheck(env, "clipsWriteResource", AT_LEAST, 3) == -1)
        return 0;
    const char* section = EnvRtnLexeme(env, 1);
    const char* entry = EnvRtnLexeme(env, 2);
    const char* value = EnvRtnLexeme(env, 3);
    const char* file = OptionalLexeme(env, 4, nullptr);
    // A null file has two meanings that only the argument count tells apart. With three arguments
    // it was left out and null is passed on; with four it was given but is no text, and the call
    // is refused so that nothing is written to a place the script did not ask for.
    if (!section || !entry || !value || (!file && EnvRtnArgCount(env) >= 4))
        return 0;
    // The temporary strings live until the end of the full expression, so the pointer from Chars()
    // holds for the duration of the call.
    return qzWriteResource(qzString(section), qzString(entry), qzString(value), file ? qzString(file).Chars() : nullptr);
}

void* clipsGetResource(void* env)
{
    if (EnvArgCountCheck(env, "clipsGetResource", AT_LEAST, 2) == -1)
        return EmptyScriptString(env);
    const char* section = EnvRtnLexeme(env, 1);
    const char* entry = EnvRtnLexeme(env, 2);
    const char* file = OptionalLexeme(env, 3, nullptr);
    if (!section || !entry || (!file && EnvRtnArgCount(env) >= 3))
        return EmptyScriptString(env);
    char* value = nullptr;
    // Named so that its characters outlive the call expression's parts, and built from "" when
    // there is no file. The call still passes null in that case, which keeps a left-out file
    // distinct from an empty name.
    qzString fileCopy(file ? file : "");
    if (!qzGetResource(qzString(section), qzString(entry), &value, file ? fileCopy.Chars() : nullptr) || !value)
        return EmptyScriptString(env);
    // The order matters: the engine copies the text into its symbol table, and only then is the
    // buffer released. The buffer from qzGetResource is the caller's to free, with delete[].
    void* answer = EnvAddSymbol(env, value);
    delete[] value;
    return answer;
}

long clipsLoadResourceFile(void* env)
{
    const char* path = PathArgument(env, "clipsLoadResourceFile");
    return path ? ScriptResourceTable()->ParseResourceFile(qzString(path)) : 0;
}

long clipsClearResources(void* env)
{
    if (EnvArgCountCheck(env, "clipsClearResources", EXACTLY, 0) == -1)
        return 0;
    // This is the same table that clipsLoadResourceFile fills, so what scripts loaded through it
    // is dropped too.
    ScriptResourceTable()->ClearTable();
    return 1;
}

// ---- Windows ----

// A window found by its name or label; answers its id when scripts can name it (registered),
// else 0.
long FindWindowBy(void* env, const char* checkName, const char* scriptName,
                  qzWindow* (*find)(const char*, qzWindow*))
{
    if (EnvArgCountCheck(env, checkName, AT_LEAST, 1) == -1)
        return 0;
    const char* text = EnvRtnLexeme(env, 1);
    long parentId = OptionalInteger(env, 2, 0);
    if (!text)
        return 0;
    qzWindow* parent = nullptr;
    // Id 0, also the value for a left-out argument, searches with no parent. Any other id,
    // negative ones included, must be found as a window, whereas FindParentWindow takes all ids of
    // 0 or less as no parent.
    if (parentId != 0) {
        parent = (qzWindow*)FindScriptObjectOfClass(parentId, QZ_CLASSINFO(qzWindow));
        if (!parent) {
            scriptErrorStream << "Error in " << scriptName << ": could not find parent window " << parentId << ".\n";
            return 0;
        }
    }
    return ScriptObjectId(find(qzString(text), parent));
}

long clipsFindWindowByName(void* env)
{
    return FindWindowBy(env, "clipsFindWindowByName", "find-window-by-name", qzFindWindowByName);
}

long clipsFindWindowByLabel(void* env)
{
    return FindWindowBy(env, "clipsFindWindowByLabel", "find-window-by-label", qzFindWindowByLabel);
}

// Native window handles travel as script integers of the handle's full width.
HWND HandleArgument(void* env, int position)
{
    return (HWND)(intptr_t)EnvRtnLong(env, position);
}

// Answers long long and is registered with 'g', because long has 32 bits on Windows and would cut
// a wider handle.
long long clipsHWNDFind(void* env)
{
    if (EnvArgCountCheck(env, "clipsHWNDFind", EXACTLY, 1) == -1)
        return 0;
    const char* title = EnvRtnLexeme(env, 1);
    // The null class name matches windows of any class. Only top-level windows are searched, and
    // the title must match in full, though not in case.
    return title ? (long long)(intptr_t)FindWindowA(nullptr, title) : 0;
}

// The handle of a native-window function with at least `arguments` arguments, or null.
HWND HandleOf(void* env, const char* checkName, int relation, int arguments)
{
    if (EnvArgCountCheck(env, checkName, relation, arguments) == -1)
        return nullptr;
    // A handle given as 0 comes out null like a failed count check, so the callers' single test
    // covers both.
    return HandleArgument(env, 1);
}

long clipsHWNDShow(void* env)
{
    HWND window = HandleOf(env, "clipsHWNDShow", AT_LEAST, 1);
    if (!window)
        return 0;
    // Left out, the second argument counts as 1 and the window is shown; 0 hides it.
    if (OptionalInteger(env, 2, 1)) {
        ShowWindow(window, SW_SHOW);
        // ShowWindow reports whether the window was visible before, not whether it worked, so the
        // answer when showing is taken from BringWindowToTop.
        return BringWindowToTop(window) ? 1 : 0;
    }
    // Here the earlier visibility is the answer: 1 when the window was visible until now, 0 when
    // it was hidden already.
    return ShowWindow(window, SW_HIDE) ? 1 : 0;
}

long clipsHWNDIconize(void* env)
{
    HWND window = HandleOf(env, "clipsHWNDIconize", AT_LEAST, 1);
    if (!window)
        return 0;
    // The result of ShowWindow is dropped since it only tells the earlier visibility; 1 means that
    // the request was made.
    ShowWindow(window, OptionalInteger(env, 2, 1) ? SW_MINIMIZE : SW_RESTORE);
    return 1;
}

long clipsHWNDRefresh(void* env)
{
    HWND window = HandleOf(env, "clipsHWNDRefresh", AT_LEAST, 1);
    if (!window)
        return 0;
    // The null rectangle marks the whole client area. The window repaints when it next handles its
    // paint message, and the optional argument says whether the background is erased first, which
    // is the default.
    InvalidateRect(window, nullptr, OptionalInteger(env, 2, 1) ? TRUE : FALSE);
    return 1;
}

long clipsHWNDMove(void* env)
{
    HWND window = HandleOf(env, "clipsHWNDMove", AT_LEAST, 5);
    if (!window)
        return 0;
    int x = (int)EnvRtnLong(env, 2), y = (int)EnvRtnLong(env, 3);
    int width = (int)EnvRtnLong(env, 4), height = (int)EnvRtnLong(env, 5);
    // The optional sixth argument, 1 when left out, asks for a repaint after the move.
    return MoveWindow(window, x, y, width, height, OptionalInteger(env, 6, 1) ? TRUE : FALSE) ? 1 : 0;
}

long clipsHWNDSendMessage(void* env)
{
    HWND window = HandleOf(env, "clipsHWNDSendMessage", EXACTLY, 4);
    if (!window)
        return 0;
    UINT message = (UINT)EnvRtnLong(env, 2);
    WPARAM first = (WPARAM)EnvRtnLong(env, 3);
    LPARAM second = (LPARAM)EnvRtnLong(env, 4);
    // The call returns after the window procedure has handled the message. Its result is not
    // passed on; the 1 only says that the message was sent.
    SendMessageA(window, message, first, second);
    return 1;
}

long clipsHWNDQuit(void* env)
{
    HWND window = HandleOf(env, "clipsHWNDQuit", EXACTLY, 1);
    if (!window)
        return 0;
    // The close message is a request that the window may decline, for instance after asking the
    // user, so the answer 1 does not prove that the window is gone.
    SendMessageA(window, WM_CLOSE, 0, 0);
    return 1;
}

// ---- Tables and facts ----

long clipsInstanceTableAddEntry(void* env)
{
    if (EnvArgCountCheck(env, "clipsInstanceTableAddEntry", EXACTLY, 2) == -1)
        return 0;
    long key = ScriptIdArgument(env, 1);
    const char* name = EnvRtnLexeme(env, 2);
    if (!name)
        return 0;
    AddInstanceTableEntry(key, name);
    return 1;
}

void* clipsInstanceTableGetInstance(void* env)
{
    if (EnvArgCountCheck(env, "clipsInstanceTableGetInstance", EXACTLY, 1) == -1)
        return EmptyScriptString(env);
    const char* name = FindInstanceTableEntry(ScriptIdArgument(env, 1));
    // A missing key gives the empty text. The letter 'o' in registrations makes the engine treat
    // the answer as an instance name and not as a string.
    return EnvAddSymbol(env, name ? name : "");
}

long clipsInstanceTableDeleteEntry(void* env)
{
    if (EnvArgCountCheck(env, "clipsInstanceTableDeleteEntry", EXACTLY, 1) == -1)
        return 0;
    return DeleteInstanceTableEntry(ScriptIdArgument(env, 1)) ? 1 : 0;
}

// Field by field: types and values (atoms are shared by the engine, so equal atoms are one
// value); multifields element by element.
Bool SameFields(struct multifield* one, struct multifield* two)
{
    // Equal lengths are settled first, so that one index is valid for both multifields in the
    // loop.
    if (GetMFLength(one) != GetMFLength(two))
        return FALSE;
    for (long i = 1; i <= GetMFLength(one); i++) {
        // The types must be compared as well as the values: the symbol red and the string "red"
        // share one atom, and only the type tells them apart.
        int type = GetMFType(one, i);
        if (type != GetMFType(two, i))
            return FALSE;
        void* a = GetMFValue(one, i);
        void* b = GetMFValue(two, i);
        // A nested multifield is no shared atom: two equal ones can lie at different addresses, so
        // they are compared by recursion and not by pointer.
        if (type == MULTIFIELD ? !SameFields((struct multifield*)a, (struct multifield*)b) : a != b)
            return FALSE;
    }
    return TRUE;
}

int FactStringExistp(void* env)
{
    if (EnvArgCountCheck(env, "FactStringExistp", EXACTLY, 1) == -1)
        return FALSE;
    const char* text = EnvRtnLexeme(env, 1);
    if (!text)
        return FALSE;
    // Built without being asserted; the fact list is not touched. A text that does not parse is
    // no fact of the list: the engine has said why, and the answer is a plain FALSE.
    int halted = GetHaltExecution(env), failed = GetEvaluationError(env);
    // The fact made here belongs to this function until ReturnFact gives it back, so a new exit
    // after this line must return it too.
    struct fact* wanted = StringToFact(env, qzString(text));
    if (!wanted) {
        // Parsing can raise the engine's halt and error flags. Putting back the earlier values
        // keeps a mere question from stopping the running rules, while a halt or error that was
        // already pending stays.
        SetHaltExecution(env, halted);
        SetEvaluationError(env, failed);
        return FALSE;
    }
    Bool found = FALSE;
    // A null start yields the first fact, and the search ends at the first match. Comparing the
    // template first makes sure that the slots correspond. For "(color red)" the engine holds one
    // multifield slot with the field red, so SameFields goes one level down to compare it.
    for (struct fact* f = (struct fact*)EnvGetNextFact(env, nullptr); f && !found;
         f = (struct fact*)EnvGetNextFact(env, f))
        found = f->whichDeftemplate == wanted->whichDeftemplate &&
                SameFields(&f->theProposition, &wanted->theProposition);
    ReturnFact(env, wanted);
    return found;
}

// The letter tells the engine how to call the wrapper and read its result, so it must agree with
// the C++ return type: 'd' double, 'l' long, 'g' long long, 'b' a truth value as int, 'v' nothing,
// 'm' a multifield through the result parameter, and 's', 'w' and 'o' an atom taken as string,
// symbol or instance name. The compiler may not notice a mismatch.
const ScriptFunctionEntry registrations[] = {
    SCRIPT_FUNCTION("string-to-float", 'd', clipsStringToFloat),
    SCRIPT_FUNCTION("string-to-long", 'l', clipsStringToLong),
    SCRIPT_FUNCTION("float-to-string", 's', clipsFloatToString),
    SCRIPT_FUNCTION("long-to-string", 's', clipsLongToString),
    SCRIPT_FUNCTION("string-to-symbol", 'w', clipsStringToSymbol),
    SCRIPT_FUNCTION("symbol-to-string", 's', clipsSymbolToString),
    SCRIPT_FUNCTION("string-sort", 'm', clipsStringSort),
    SCRIPT_FUNCTION("get-platform", 's', clipsGetPlatform),
    SCRIPT_FUNCTION("get-os-version", 's', clipsGetOsVersion),
    SCRIPT_FUNCTION("yield", 'l', clipsYield),
    SCRIPT_FUNCTION("sleep", 'l', clipsSleep),
    SCRIPT_FUNCTION("bell", 'v', clipsBell),
    SCRIPT_FUNCTION("debug-msg", 'l', clipsDebugMsg),
    SCRIPT_FUNCTION("execute", 'l', clipsExecute),
    SCRIPT_FUNCTION("mci-send-string", 's', clipsMCISendString),
    SCRIPT_FUNCTION("batch", 'v', clipsBatch),
    SCRIPT_FUNCTION("begin-busy-cursor", 'v', clipsBeginBusyCursor),
    SCRIPT_FUNCTION("end-busy-cursor", 'v', clipsEndBusyCursor),
    SCRIPT_FUNCTION("chdir", 'l', clipsChdir),
    SCRIPT_FUNCTION("mkdir", 'l', clipsMkdir),
    SCRIPT_FUNCTION("rmdir", 'l', clipsRmdir),
    SCRIPT_FUNCTION("file-exists", 'l', clipsFileExists),
    SCRIPT_FUNCTION("dir-exists", 'l', clipsDirExists),
    SCRIPT_FUNCTION("copy-file", 'l', clipsCopyFile),
    SCRIPT_FUNCTION("write-resource", 'l', clipsWriteResource),
    SCRIPT_FUNCTION("get-resource", 's', clipsGetResource),
    SCRIPT_FUNCTION("load-resource-file", 'l', clipsLoadResourceFile),
    SCRIPT_FUNCTION("clear-resources", 'l', clipsClearResources),
    SCRIPT_FUNCTION("find-window-by-name", 'l', clipsFindWindowByName),
    SCRIPT_FUNCTION("find-window-by-label", 'l', clipsFindWindowByLabel),
    SCRIPT_FUNCTION("hwnd-find", 'g', clipsHWNDFind),
    SCRIPT_FUNCTION("hwnd-show", 'l', clipsHWNDShow),
    SCRIPT_FUNCTION("hwnd-iconize", 'l', clipsHWNDIconize),
    SCRIPT_FUNCTION("hwnd-refresh", 'l', clipsHWNDRefresh),
    SCRIPT_FUNCTION("hwnd-move", 'l', clipsHWNDMove),
    SCRIPT_FUNCTION("hwnd-send-message", 'l', clipsHWNDSendMessage),
    SCRIPT_FUNCTION("hwnd-quit", 'l', clipsHWNDQuit),
    SCRIPT_FUNCTION("instance-table-add-entry", 'l', clipsInstanceTableAddEntry),
    SCRIPT_FUNCTION("instance-table-get-instance", 'o', clipsInstanceTableGetInstance),
    SCRIPT_FUNCTION("instance-table-delete-entry", 'l', clipsInstanceTableDeleteEntry),
    SCRIPT_FUNCTION("fact-string-existp", 'b', FactStringExistp),
};

}  // namespace

// The wrappers are local to this file, so scripts reach them only through the table handed over
// here; a new wrapper needs its own row.
void RegisterGeneralScriptFunctions2()
{
    DefineScriptFunctions(registrations);
}
