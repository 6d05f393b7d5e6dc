/*
 * Gives CLIPS scripts their general window functions, by turning object ids into window pointers
 * and calling the window's own methods. Each row of the table at the end ties a script name to a
 * handler; CLIPS calls the handler with its environment, and the handler checks the argument
 * count, looks up the window and then acts or asks. The script object table is the shared state:
 * ids come from it, a delete takes its entry out, and parent and child queries may add to it.
 * Failure answers 0 in the acting functions and -1 in the child walk and the active window query.
 */
#include "bindings/WindowScriptFunctions.h"

#include <cstring>

#include "bindings/CanvasScriptFunctions.h"
#include "bindings/DialogScriptFunctions.h"
#include "bindings/FrameScriptFunctions.h"
#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "bindings/TextWindowScriptFunctions.h"
#include "foundation/qzRectangle.h"
#include "graphics/qzBitmap.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzApp.h"
#include "windows/qzMenu.h"
#include "windows/qzWindow.h"

qzWindow* FindScriptWindow(long id, const char* function)
{
    return FindScriptObjectAs<qzWindow>(id, function, "window");
}

namespace {

// The argument check, then the window named by the first argument; null when either fails.
qzWindow* WindowArgument(void* env, const char* check, int relation, int count, const char* function)
{
    return ScriptObjectArgument<qzWindow>(env, check, relation, count, function, "window");
}

// A function that acts on the window and answers 1, or 0 when the window is missing.
template <class Work>
long ActOnWindow(void* env, const char* check, int relation, int count, const char* function, Work work)
{
    // The work runs only after the count check and the lookup have passed, so a callback may read
    // every argument its relation and count guarantee. Arguments beyond an AT_LEAST count have to
    // go through the Optional readers.
    qzWindow* window = WindowArgument(env, check, relation, count, function);
    if (!window)
        return 0;
    work(window);
    return 1;
}

// A query of one window: its answer, or 0 when the window is missing.
template <class Query> long AskWindow(void* env, const char* check, const char* function, Query query)
{
    qzWindow* window = WindowArgument(env, check, EXACTLY, 1, function);
    // A failed lookup and a true answer of 0 share the same value: a window at x 0 answers what a
    // missing one does.
    return window ? query(window) : 0;
}

long clipsWindowDelete(void* env)
{
    // CLIPS answers -1 for a wrong number of arguments, and argument 1 may be read only once that
    // is ruled out.
    if (EnvArgCountCheck(env, "clipsWindowDelete", EXACTLY, 1) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    qzWindow* window = FindScriptWindow(id, "window-delete");
    if (!window)
        return 0;
    // The program's own windows (the main frame, a card's frame, a menu a bar owns) go only
    // through their owners' close sequences; deleting one here would lose what it holds.
    if (!IsScriptCreatedObject(id)) {
        scriptErrorStream << "Error in window-delete: cannot delete window " << id << ".\n";
        return 0;
    }
    // The object goes first and its entry after it. The id was read at the start, so dropping the
    // entry needs nothing from the deleted window.
    DeleteScriptObject(window);
    RemoveScriptObject(id);
    return 1;
}

// The id of a window no script may have entered (a card frame's canvas, status line or tool
// bar): entered now, as the program's, so the same window answers the same id for as long as it
// lives (the window's end drops the entry).
long EnteredWindowId(qzObject* window)
{
    // No window gives 0, which is how a window without a parent answers "window-get-parent".
    if (!window)
        return 0;
    // An id of 0 means the table does not hold the window yet. One entered here counts as the
    // program's, so "window-delete" goes on refusing it.
    long id = ScriptObjectId(window);
    return id ? id : AddScriptObject(window);
}

long clipsWindowGetParent(void* env)
{
    // Asking is not free of effects: a parent the table did not hold gets an entry, and a fresh
    // id, through this call.
    return AskWindow(env, "clipsWindowGetParent", "window-get-parent",
                     [](qzWindow* w) { return EnteredWindowId(w->GetParent()); });
}

long clipsWindowShow(void* env)
{
    // The flag is optional and defaults to 1, so a call with the window alone shows it and a
    // second argument of 0 hides it.
    return ActOnWindow(env, "clipsWindowShow", AT_LEAST, 1, "window-show",
                       [env](qzWindow* w) { w->Show(OptionalInteger(env, 2, 1) != 0); });
}

long clipsWindowEnable(void* env)
{
    // The same convention as "window-show": the window alone enables, an explicit 0 disables.
    return ActOnWindow(env, "clipsWindowEnable", AT_LEAST, 1, "window-enable",
                       [env](qzWindow* w) { w->Enable(OptionalInteger(env, 2, 1) != 0); });
}

void* clipsWindowGetName(void* env)
{
    // A missing window and a window without a name both answer the empty string, because a string
    // function has to hand CLIPS a symbol pointer and not null.
    qzWindow* window = WindowArgument(env, "clipsWindowGetName", EXACTLY, 1, "window-get-name");
    const char* name = window ? window->GetName() : nullptr;
    return name ? EnvAddSymbol(env, name) : EmptyScriptString(env);
}

// The child window of the node, entered when no script has; -1 at the end.
long NameableChild(qzNode* node)
{
    return node ? EnteredWindowId(node->Data()) : -1;
}

long clipsWindowGetNextChild(void* env)
{
    // A script walks the children by passing 0 first and then each answer in turn. With children A
    // and B, 0 gives A, A gives B and B gives -1. The place in the walk is found again from the
    // child's id on each call, so a script that deletes children must fetch the next one before it
    // deletes the current one.
    if (EnvArgCountCheck(env, "clipsWindowGetNextChild", EXACTLY, 2) == -1)
        return -1;
    qzWindow* window = FindScriptWindow(ScriptIdArgument(env, 1), "window-get-next-child");
    if (!window)
        return -1;
    qzList* children = window->GetChildren();
    if (!children)
        return -1;
    long childId = ScriptIdArgument(env, 2);
    if (childId == 0)
        return NameableChild(children->First());
    // An unknown id or a window that is not a child ends the walk, without a line.
    qzObject* child = FindScriptObject(childId);
    qzNode* node = child ? children->Member(child) : nullptr;
    return node ? NameableChild(node->Next()) : -1;
}

long clipsWindowGetX(void* env)
{
    // GetPosition fills both coordinates through pointers, so the unused one needs a variable too.
    // The zeros are what a script sees should the call write nothing.
    return AskWindow(env, "clipsWindowGetX", "window-get-x", [](qzWindow* w) {
        int x = 0, y = 0;
        w->GetPosition(&x, &y);
        return (long)x;
    });
}

long clipsWindowGetY(void* env)
{
    return AskWindow(env, "clipsWindowGetY", "window-get-y", [](qzWindow* w) {
        int x = 0, y = 0;
        w->GetPosition(&x, &y);
        return (long)y;
    });
}

long clipsWindowGetWidth(void* env)
{
    return AskWindow(env, "clipsWindowGetWidth", "window-get-width", [](qzWindow* w) {
        int width = 0, height = 0;
        w->GetSize(&width, &height);
        return (long)width;
    });
}

long clipsWindowGetHeight(void* env)
{
    return AskWindow(env, "clipsWindowGetHeight", "window-get-height", [](qzWindow* w) {
        int width = 0, height = 0;
        w->GetSize(&width, &height);
        return (long)height;
    });
}

long clipsWindowGetClientWidth(void* env)
{
    // Client size leaves out borders and other decoration, so it can be smaller than what
    // "window-get-width" answers for the same window.
    return AskWindow(env, "clipsWindowGetClientWidth", "window-get-client-width", [](qzWindow* w) {
        int width = 0, height = 0;
        w->GetClientSize(&width, &height);
        return (long)width;
    });
}

long clipsWindowGetClientHeight(void* env)
{
    return AskWindow(env, "clipsWindowGetClientHeight", "window-get-client-height", [](qzWindow* w) {
        int width = 0, height = 0;
        w->GetClientSize(&width, &height);
        return (long)height;
    });
}

long clipsWindowIsShown(void* env)
{
    return AskWindow(env, "clipsWindowIsShown", "window-is-shown", [](qzWindow* w) { return w->IsShown() ? 1L : 0L; });
}

long clipsWindowSetSize(void* env)
{
    // Exactly five arguments are required, so x, y, width and height are read without defaults.
    // The flags argument is fixed, and a script has no say in it.
    return ActOnWindow(env, "clipsWindowSetSize", EXACTLY, 5, "window-set-size", [env](qzWindow* w) {
        w->SetSize((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3), (int)EnvRtnLong(env, 4), (int)EnvRtnLong(env, 5),
                   3);
    });
}

long clipsWindowSetClientSize(void* env)
{
    return ActOnWindow(env, "clipsWindowSetClientSize", EXACTLY, 3, "window-set-client-size",
                       [env](qzWindow* w) { w->SetClientSize((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3)); });
}

long clipsWindowSetFocus(void* env)
{
    return ActOnWindow(env, "clipsWindowSetFocus", EXACTLY, 1, "window-set-focus", [](qzWindow* w) { w->SetFocus(); });
}

long clipsWindowSetCursor(void* env)
{
    // Window and cursor are both resolved before anything changes, so a bad cursor id leaves the
    // window with the cursor it had.
    qzWindow* window = WindowArgument(env, "clipsWindowSetCursor", EXACTLY, 2, "window-set-cursor");
    if (!window)
        return 0;
    qzCursor* cursor =
        FindScriptObjectAs<qzCursor>(ScriptIdArgument(env, 2), "window-set-cursor", "cursor");
    if (!cursor)
        return 0;
    window->SetCursor(cursor);
    return 1;
}

long clipsWindowCentre(void* env)
{
    if (EnvArgCountCheck(env, "clipsWindowCentre", AT_LEAST, 1) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    // A call without a direction centres both ways. The comparison below is exact, so "qzboth" is
    // refused.
    const char* direction = OptionalLexeme(env, 2, "qzBOTH");
    int code = 0;
    if (direction && strcmp(direction, "qzBOTH") == 0)
        code = qzBOTH;
    else if (direction && strcmp(direction, "qzHORIZONTAL") == 0)
        code = qzHORIZONTAL;
    else if (direction && strcmp(direction, "qzVERTICAL") == 0)
        code = qzVERTICAL;
    // Zero stands for "no name matched", which relies on none of the three direction constants
    // being 0.
    if (!code) {
        // The direction is judged before the window is looked up.
        scriptErrorStream << "Error in window-centre: unrecognised direction " << (direction ? direction : "")
                          << ".\nShould be qzHORIZONTAL, qzVERTICAL or qzBOTH.\n";
        return 0;
    }
    qzWindow* window = FindScriptWindow(id, "window-centre");
    if (!window)
        return 0;
    window->Centre(code);
    return 1;
}

long clipsWindowFit(void* env)
{
    return ActOnWindow(env, "clipsWindowFit", EXACTLY, 1, "window-fit", [](qzWindow* w) { w->Fit(); });
}

long clipsWindowMakeModal(void* env)
{
    // The flag is required here, unlike in "window-show": nonzero makes the window modal and 0
    // ends that.
    return ActOnWindow(env, "clipsWindowMakeModal", EXACTLY, 2, "window-modal",
                       [env](qzWindow* w) { w->MakeModal(EnvRtnLong(env, 2) != 0); });
}

long clipsWindowPopupMenu(void* env)
{
    qzWindow* window = WindowArgument(env, "clipsWindowPopupMenu", EXACTLY, 4, "window-popup-menu");
    if (!window)
        return 0;
    // The menu is named by its own id in the same object table as the window, so a script needs an
    // id for both.
    qzMenu* menu = FindScriptObjectAs<qzMenu>(ScriptIdArgument(env, 2), "window-popup-menu",
                                               "menu");
    if (!menu)
        return 0;
    // The position is read as doubles and narrowed to float. The answer reports whether the menu
    // was shown, so 0 can come from PopupMenu as well as from a failed lookup.
    return window->PopupMenu(menu, (float)EnvRtnDouble(env, 3), (float)EnvRtnDouble(env, 4)) ? 1 : 0;
}

long clipsWindowClose(void* env)
{
    qzWindow* window = WindowArgument(env, "clipsWindowClose", AT_LEAST, 1, "window-close");
    // The force flag is off unless the script passes a nonzero second argument. The answer is
    // Close's own, so a window that was found but did not close also gives 0.
    return window ? (window->Close(OptionalInteger(env, 2, 0) != 0) ? 1 : 0) : 0;
}

long clipsWindowRefresh(void* env)
{
    qzWindow* window = WindowArgument(env, "clipsWindowRefresh", AT_LEAST, 1, "window-refresh");
    if (!window)
        return 0;
    // Erasing is the default; only an explicit 0 keeps the old background.
    Bool erase = OptionalInteger(env, 2, 1) != 0;
    // Only a call with the whole rectangle names one; any -1 in it means the whole window.
    if (EnvRtnArgCount(env) == 6) {
        // The six arguments are the window, the erase flag, x, y, width and height. With three to
        // five arguments the incomplete rectangle is ignored and the whole window is refreshed.
        qzRectangle rectangle;
        rectangle.x = (int)EnvRtnLong(env, 3);
        rectangle.y = (int)EnvRtnLong(env, 4);
        rectangle.width = (int)EnvRtnLong(env, 5);
        rectangle.height = (int)EnvRtnLong(env, 6);
        if (rectangle.x != -1 && rectangle.y != -1 && rectangle.width != -1 && rectangle.height != -1) {
            window->Refresh(erase, &rectangle);
            return 1;
        }
    }
    window->Refresh(erase);
    return 1;
}

long clipsWindowSetSizeHints(void* env)
{
    // The increments (arguments 6 and 7) are read for their place only: the library's windows
    // size freely.
    return ActOnWindow(env, "clipsWindowSetSizeHints", AT_LEAST, 2, "window-set-size-hints", [env](qzWindow* w) {
        // Hints left out go in as -1: a call with the window and 100 passes 100, -1, -1, -1.
        w->SetSizeHints((int)OptionalInteger(env, 2, -1), (int)OptionalInteger(env, 3, -1),
                        (int)OptionalInteger(env, 4, -1), (int)OptionalInteger(env, 5, -1));
    });
}

long clipsGetActiveWindow(void* env)
{
    if (EnvArgCountCheck(env, "clipsWindowGetActiveWindow", EXACTLY, 0) == -1)
        return -1;
    // The active window is only looked up, not entered as a parent or child would be, so one
    // without an id answers -1.
    long id = ScriptObjectId(qzGetActiveWindow());
    return id ? id : -1;
}

// The letter tells CLIPS the handler's C return type and has to match it: 'l' for long, 's' for
// the symbol pointer that clipsWindowGetName returns. A new handler cannot be reached from scripts
// until it has a row here.
const ScriptFunctionEntry windowFunctions[] = {
    SCRIPT_FUNCTION("window-delete", 'l', clipsWindowDelete),
    SCRIPT_FUNCTION("window-get-parent", 'l', clipsWindowGetParent),
    SCRIPT_FUNCTION("window-show", 'l', clipsWindowShow),
    SCRIPT_FUNCTION("window-enable", 'l', clipsWindowEnable),
    SCRIPT_FUNCTION("window-get-name", 's', clipsWindowGetName),
    SCRIPT_FUNCTION("window-get-next-child", 'l', clipsWindowGetNextChild),
    SCRIPT_FUNCTION("window-get-x", 'l', clipsWindowGetX),
    SCRIPT_FUNCTION("window-get-y", 'l', clipsWindowGetY),
    SCRIPT_FUNCTION("window-get-width", 'l', clipsWindowGetWidth),
    SCRIPT_FUNCTION("window-get-height", 'l', clipsWindowGetHeight),
    SCRIPT_FUNCTION("window-get-client-width", 'l', clipsWindowGetClientWidth),
    SCRIPT_FUNCTION("window-get-client-height", 'l', clipsWindowGetClientHeight),
    SCRIPT_FUNCTION("window-is-shown", 'l', clipsWindowIsShown),
    SCRIPT_FUNCTION("window-set-size", 'l', clipsWindowSetSize),
    SCRIPT_FUNCTION("window-set-client-size", 'l', clipsWindowSetClientSize),
    SCRIPT_FUNCTION("window-set-focus", 'l', clipsWindowSetFocus),
    SCRIPT_FUNCTION("window-set-cursor", 'l', clipsWindowSetCursor),
    SCRIPT_FUNCTION("window-centre", 'l', clipsWindowCentre),
    SCRIPT_FUNCTION("window-fit", 'l', clipsWindowFit),
    SCRIPT_FUNCTION("window-make-modal", 'l', clipsWindowMakeModal),
    SCRIPT_FUNCTION("window-popup-menu", 'l', clipsWindowPopupMenu),
    SCRIPT_FUNCTION("window-close", 'l', clipsWindowClose),
    SCRIPT_FUNCTION("window-refresh", 'l', clipsWindowRefresh),
    SCRIPT_FUNCTION("window-set-size-hints", 'l', clipsWindowSetSizeHints),
    SCRIPT_FUNCTION("get-active-window", 'l', clipsGetActiveWindow),
};

}  // namespace

void RegisterWindowScriptFunctions()
{
    // The toolbar family is not part of this list; it has its own registration, which is to run
    // after this one.
    RegisterCanvasScriptFunctions();
    RegisterDialogBoxScriptFunctions();
    RegisterFrameScriptFunctions();
    RegisterPanelScriptFunctions();
    RegisterTextWindowScriptFunctions();
    RegisterCallbackScriptFunctions();
    DefineScriptFunctions(windowFunctions);
}
