/*
 * Lets scripts create, fill, query and edit text windows. A script call reaches one of the clips
 * functions, which checks the argument count, turns the id in the first argument into a
 * qzTextWindow through the script object table, and reads the other arguments by position. Small
 * templates hold the shared steps of running an action, answering a query and passing a file name.
 * Events travel the other way, from the window through its routing bases to a script callback, and
 * "text-window-on-char" lets that callback run the built-in key handling. The table at the end
 * gives the functions their script names.
 */
#include "bindings/TextWindowScriptFunctions.h"

#include <cstring>

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "foundation/qzEvent.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

// The window enters the table in the constructor body, once its text window base is complete, so
// its maker need not do it. It is entered as a qzTextWindow, the class the functions below look it
// up by.
ScriptTextWindow::ScriptTextWindow(qzWindow* parent, int x, int y, int width, int height, long style,
                                   const char* name)
    : ScriptKeyRouting<ScriptSizeRouting<qzTextWindow>>(parent, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzTextWindow));
}

// Runs before the base destructors, so an "OnDelete" callback still finds a complete text window
// behind the id.
ScriptTextWindow::~ScriptTextWindow() { LeaveRoutingObject(this); }


namespace {

// The argument check, then the text window of the first argument, or null after "Error in
// <function>: could not find <kind> <id>." (the family names it "text window" or "window").
qzTextWindow* TextWindowArgument(void* env, const char* check, int count, const char* function, const char* kind)
{
    return ScriptObjectArgument<qzTextWindow>(env, check, EXACTLY, count, function, kind);
}

// Runs an action on the window and answers 1, or answers 0 without running it when the count is
// wrong or the window is missing. The action reads its further arguments itself, after the exact
// count has been checked. The 1 says that the window was found, not that the action changed
// anything.
template <class Work>
long OnTextWindow(void* env, const char* check, int count, const char* function, const char* kind, Work work)
{
    qzTextWindow* window = TextWindowArgument(env, check, count, function, kind);
    if (!window)
        return 0;
    work(window);
    return 1;
}

// A query of one text window: its answer; 0 on a wrong argument count and the failure value
// when the window is not found.
template <class Query>
long AskTextWindow(void* env, const char* check, int count, const char* function, long failure, Query query)
{
    // Checked here as well as inside TextWindowArgument, whose null does not show which check
    // failed. With a failure value of -1, a call with too few arguments answers 0 and one with an
    // unknown id answers -1.
    if (EnvArgCountCheck(env, check, EXACTLY, count) == -1)
        return 0;
    qzTextWindow* window = TextWindowArgument(env, check, count, function, "window");
    return window ? query(window) : failure;
}

long clipsTextWindowCreate(void* env)
{
    return CreateScriptWindow(env, "clipsTextWindowCreate", 0, "text-window-create",
                              QZ_CLASSINFO(qzWindow), "qzNATIVE_IMPL", "textWindow", MakeScriptWindow<ScriptTextWindow>);
}

// A function of a file name: the load's or the save's answer; 0 when the name is missing.
template <class Work> long WithFileName(void* env, const char* check, const char* function, Work work)
{
    // A load or save that fails gives the same 0 as an unknown id or a file name that is not text.
    qzTextWindow* window = TextWindowArgument(env, check, 2, function, "text window");
    const char* file = window ? EnvRtnLexeme(env, 2) : nullptr;
    return file && work(window, file) ? 1 : 0;
}

long clipsTextWindowLoadFile(void* env)
{
    return WithFileName(env, "clipsTextWindowLoadFile", "text-window-load-file",
                        [](qzTextWindow* w, const char* file) { return w->LoadFile(file); });
}

long clipsTextWindowSaveFile(void* env)
{
    return WithFileName(env, "clipsTextWindowSaveFile", "text-window-save-file",
                        [](qzTextWindow* w, const char* file) { return w->SaveFile(file); });
}

// Handles the arguments after the id one by one. For (text-window-write 7 "n = " 3) the count is
// 3, so the loop takes positions 2 and 3 and text window 7 gains "n = 3". A call with the id alone
// looks nothing up, so it reports no error even for an unknown id.
void clipsTextWindowWrite(void* env)
{
    if (EnvArgCountCheck(env, "clipsTextWindowWrite", AT_LEAST, 1) == -1)
        return;
    long id = ScriptIdArgument(env, 1);
    int count = EnvRtnArgCount(env);
    // The window whose caret this call has already moved to the end. It starts null so that the
    // first value moves the caret; later values find the same window and go on where the last one
    // stopped. The pointer is compared, never followed.
    qzTextWindow* placed = nullptr;
    // Each value looks the window up again: a callback run by the writing may delete it.
    for (int i = 2; i <= count; i++) {
        qzTextWindow* window = (qzTextWindow*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzTextWindow));
        // The loop goes on after the message: a window deleted while the first of three values is
        // written is reported twice, once for each value left.
        if (!window) {
            scriptErrorStream << "Error in text-window-write: could not find text window " << id << ".\n";
            continue;
        }
        DATA_OBJECT value;
        EnvRtnUnknown(env, i, &value);
        // Written at the end of the text, wherever the user left the caret; each value leaves the
        // caret after itself.
        if (window != placed)
            window->SetInsertionPointEnd();
        placed = window;
        switch (GetType(value)) {
        case FLOAT:
            *window << DOToDouble(value);
            break;
        case INTEGER:
            *window << (long)DOToLong(value);
            break;
        case SYMBOL:
        case STRING:
            *window << DOToString(value);
            break;
        // Other types, a multifield for one, are reported and skipped; the values after them are
        // still written.
        default:
            scriptErrorStream << "Error in text-window-write: unrecognized type.\n";
            break;
        }
    }
}

long clipsTextWindowModified(void* env)
{
    qzTextWindow* window = TextWindowArgument(env, "clipsTextWindowModified", 1, "text-window-modified", "text window");
    // 0 stands for unmodified text and for a missing window alike; the error message is what tells
    // them apart.
    return window && window->Modified() ? 1 : 0;
}

long clipsTextWindowClear(void* env)
{
    return OnTextWindow(env, "clipsTextWindowClear", 1, "text-window-clear", "text window",
                        [](qzTextWindow* w) { w->Clear(); });
}

void clipsTextWindowDiscardEdits(void* env)
{
    OnTextWindow(env, "clipsTextWindowDiscardEdits", 1, "text-window-discard-edits", "text window",
                 [](qzTextWindow* w) { w->DiscardEdits(); });
}

long clipsTextWindowCopy(void* env)
{
    return OnTextWindow(env, "clipsTextWindowCopy", 1, "text-window-copy", "text window",
                        [](qzTextWindow* w) { w->Copy(); });
}

long clipsTextWindowCut(void* env)
{
    return OnTextWindow(env, "clipsTextWindowCut", 1, "text-window-cut", "text window",
                        [](qzTextWindow* w) { w->Cut(); });
}

long clipsTextWindowPaste(void* env)
{
    return OnTextWindow(env, "clipsTextWindowPaste", 1, "text-window-paste", "text window",
                        [](qzTextWindow* w) { w->Paste(); });
}

void* clipsTextWindowGetContents(void* env)
{
    qzTextWindow* window =
        TextWindowArgument(env, "clipsTextWindowGetContents", 1, "text-window-get-contents", "window");
    char* contents = window ? window->GetContents() : nullptr;
    if (!contents)
        return EmptyScriptString(env);
    // EnvAddSymbol keeps its own copy of the text in the symbol table, so the array, which belongs
    // to this function, can be freed right after the call but not before it.
    void* symbol = EnvAddSymbol(env, contents);
    delete[] contents;
    return symbol;
}

long clipsTextWindowSetEditable(void* env)
{
    return OnTextWindow(env, "clipsTextWindowSetEditable", 2, "text-window-set-editable", "window",
                        [env](qzTextWindow* w) { w->SetEditable(EnvRtnLong(env, 2) != 0); });
}

// The key event is in the table just while it is being routed, so this works from inside a
// callback; an event id kept for later ends in the key event message. A missing window or event
// still answers 1, and 0 is left for a wrong argument count.
long clipsTextWindowOnChar(void* env)
{
    if (EnvArgCountCheck(env, "clipsTextWindowOnChar", EXACTLY, 2) == -1)
        return 0;
    long windowId = ScriptIdArgument(env, 1), eventId = ScriptIdArgument(env, 2);
    qzTextWindow* window = (qzTextWindow*)FindScriptObjectOfClass(windowId, QZ_CLASSINFO(qzTextWindow));
    if (!window) {
        scriptErrorStream << "Error in text-window-on-char: not find text window " << windowId << ".\n";
        return 1;
    }
    qzKeyEvent* event = (qzKeyEvent*)FindScriptObjectOfClass(eventId, QZ_CLASSINFO(qzKeyEvent));
    if (!event) {
        scriptErrorStream << "Error in text-window-on-char: not find key event " << eventId << ".\n";
        return 1;
    }
    // The qualified name skips virtual dispatch. A plain OnChar call would enter the key routing
    // again, run the script's callback a second time and, when that callback calls this function,
    // never end.
    window->qzTextWindow::OnChar(event);
    return 1;
}

long clipsTextWindowReplace(void* env)
{
    // Arguments 2 and 3 give the range, 4 the new text. When 4 is not text an empty string takes
    // its place, so Replace gets no null pointer and the range is still replaced.
    return OnTextWindow(env, "clipsTextWindowReplace", 4, "text-window-replace", "window", [env](qzTextWindow* w) {
        const char* text = EnvRtnLexeme(env, 4);
        w->Replace(EnvRtnLong(env, 2), EnvRtnLong(env, 3), text ? text : "");
    });
}

long clipsTextWindowRemove(void* env)
{
    return OnTextWindow(env, "clipsTextWindowRemove", 3, "text-window-remove", "window",
                        [env](qzTextWindow* w) { w->Remove(EnvRtnLong(env, 2), EnvRtnLong(env, 3)); });
}

long clipsTextWindowSetSelection(void* env)
{
    return OnTextWindow(env, "clipsTextWindowSetSelection", 3, "text-window-set-selection", "window",
                        [env](qzTextWindow* w) { w->SetSelection(EnvRtnLong(env, 2), EnvRtnLong(env, 3)); });
}

long clipsTextWindowGetLastPosition(void* env)
{
    return AskTextWindow(env, "clipsTextWindowGetLastPosition", 1, "text-window-get-last-position", -1,
                         [](qzTextWindow* w) { return w->GetLastPosition(); });
}

long clipsTextWindowShowPosition(void* env)
{
    return OnTextWindow(env, "clipsTextWindowShowPosition", 2, "text-window-show-position", "window",
                        [env](qzTextWindow* w) { w->ShowPosition(EnvRtnLong(env, 2)); });
}

long clipsTextWindowPositionToLine(void* env)
{
    return AskTextWindow(env, "clipsTextWindowPositionToLine", 2, "text-window-position-to-line", 0,
                         [env](qzTextWindow* w) {
                             // PositionToXY fills in both parts at once; this function keeps the
                             // line and clipsTextWindowPositionToChar the column.
                             long column = 0, line = 0;
                             w->PositionToXY(EnvRtnLong(env, 2), &column, &line);
                             return line;
                         });
}

long clipsTextWindowPositionToChar(void* env)
{
    return AskTextWindow(env, "clipsTextWindowPositionToChar", 2, "text-window-position-to-char", 0,
                         [env](qzTextWindow* w) {
                             long column = 0, line = 0;
                             w->PositionToXY(EnvRtnLong(env, 2), &column, &line);
                             return column;
                         });
}

long clipsTextWindowSetInsertionPoint(void* env)
{
    if (EnvArgCountCheck(env, "clipsTextWindowSetInsertionPoint", EXACTLY, 2) == -1)
        return 0;
    // 1 whether or not the window was there.
    if (qzTextWindow* window = FindScriptObjectAs<qzTextWindow>(ScriptIdArgument(env, 1), "text-window-set-insertion-point", "window"))
        window->SetInsertionPoint(EnvRtnLong(env, 2));
    return 1;
}

long clipsTextWindowGetInsertionPoint(void* env)
{
    return AskTextWindow(env, "clipsTextWindowGetInsertionPoint", 1, "text-window-get-insertion-point", 0,
                         [](qzTextWindow* w) { return w->GetInsertionPoint(); });
}

long clipsTextWindowGetLineLength(void* env)
{
    return AskTextWindow(env, "clipsTextWindowGetLineLength", 2, "text-window-get-line-length", 0,
                         [env](qzTextWindow* w) { return (long)w->GetLineLength(EnvRtnLong(env, 2)); });
}

void* clipsTextWindowGetLineText(void* env)
{
    qzTextWindow* window =
        TextWindowArgument(env, "clipsTextWindowGetLineText", 2, "text-window-get-line-text", "window");
    if (!window)
        return EmptyScriptString(env);
    // The window fills up to its own line limit; what scripts get is cut to the family's 256
    // characters with its end, never written past.
    char line[qzTEXT_WINDOW_DRAWN_LINE + 1] = "";
    window->GetLineText(EnvRtnLong(env, 2), line);
    // A line of 300 characters comes back as its first 255; a shorter one has its own end earlier
    // and stays as it is.
    line[255] = 0;
    return EnvAddSymbol(env, line);
}

long clipsTextWindowGetNumberOfLines(void* env)
{
    return AskTextWindow(env, "clipsTextWindowGetNumberOfLines", 1, "text-window-get-number-of-lines", 0,
                         [](qzTextWindow* w) { return (long)w->GetNumberOfLines(); });
}

long clipsTextWindowXYToPosition(void* env)
{
    return AskTextWindow(env, "clipsTextWindowXYToPosition", 3, "text-window-XY-to-position", -1,
                         [env](qzTextWindow* w) { return w->XYToPosition(EnvRtnLong(env, 2), EnvRtnLong(env, 3)); });
}

// The letter is the CLIPS return code: l for a long, v for nothing, s for a string. It has to
// match the C++ return type, because the engine calls through a bare function pointer and goes by
// the letter alone.
const ScriptFunctionEntry textWindowFunctions[] = {
    SCRIPT_FUNCTION("text-window-clear", 'l', clipsTextWindowClear),
    SCRIPT_FUNCTION("text-window-create", 'l', clipsTextWindowCreate),
    SCRIPT_FUNCTION("text-window-load-file", 'l', clipsTextWindowLoadFile),
    SCRIPT_FUNCTION("text-window-save-file", 'l', clipsTextWindowSaveFile),
    SCRIPT_FUNCTION("text-window-modified", 'l', clipsTextWindowModified),
    SCRIPT_FUNCTION("text-window-discard-edits", 'v', clipsTextWindowDiscardEdits),
    SCRIPT_FUNCTION("text-window-write", 'v', clipsTextWindowWrite),
    SCRIPT_FUNCTION("text-window-copy", 'l', clipsTextWindowCopy),
    SCRIPT_FUNCTION("text-window-cut", 'l', clipsTextWindowCut),
    SCRIPT_FUNCTION("text-window-paste", 'l', clipsTextWindowPaste),
    SCRIPT_FUNCTION("text-window-get-contents", 's', clipsTextWindowGetContents),
    SCRIPT_FUNCTION("text-window-set-editable", 'l', clipsTextWindowSetEditable),
    SCRIPT_FUNCTION("text-window-on-char", 'l', clipsTextWindowOnChar),
    SCRIPT_FUNCTION("text-window-replace", 'l', clipsTextWindowReplace),
    SCRIPT_FUNCTION("text-window-remove", 'l', clipsTextWindowRemove),
    SCRIPT_FUNCTION("text-window-set-selection", 'l', clipsTextWindowSetSelection),
    SCRIPT_FUNCTION("text-window-get-last-position", 'l', clipsTextWindowGetLastPosition),
    SCRIPT_FUNCTION("text-window-show-position", 'l', clipsTextWindowShowPosition),
    SCRIPT_FUNCTION("text-window-position-to-line", 'l', clipsTextWindowPositionToLine),
    SCRIPT_FUNCTION("text-window-position-to-char", 'l', clipsTextWindowPositionToChar),
    SCRIPT_FUNCTION("text-window-set-insertion-point", 'l', clipsTextWindowSetInsertionPoint),
    SCRIPT_FUNCTION("text-window-get-insertion-point", 'l', clipsTextWindowGetInsertionPoint),
    SCRIPT_FUNCTION("text-window-get-line-length", 'l', clipsTextWindowGetLineLength),
    SCRIPT_FUNCTION("text-window-get-line-text", 's', clipsTextWindowGetLineText),
    SCRIPT_FUNCTION("text-window-get-number-of-lines", 'l', clipsTextWindowGetNumberOfLines),
    SCRIPT_FUNCTION("text-window-xy-to-position", 'l', clipsTextWindowXYToPosition),
};

}  // namespace

void RegisterTextWindowScriptFunctions()
{
    DefineScriptFunctions(textWindowFunctions);
}
