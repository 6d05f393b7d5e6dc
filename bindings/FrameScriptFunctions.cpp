/*
 * Carries a frame's events to script callbacks and lets scripts create frames and change them.
 * Each overridden event packs its values and goes through RouteOrRunBase, with the qzFrame
 * handling as the fallback. The script functions take ids, turn them into objects through the
 * shared object table and answer 0 when an argument fails. Construction enters a frame in that
 * table and among the top-level windows, and destruction takes it out of both. Icons and menu bars
 * differ in ownership: an icon remains the script's, while a menu bar is handed over once the
 * frame shows it.
 */
#include "bindings/FrameScriptFunctions.h"

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "bindings/WindowScriptFunctions.h"
#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "graphics/qzBitmap.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"
#include "scripthost/ScriptTables.h"
#include "windows/qzMenu.h"

// Entered as a qzFrame and, unlike dialog boxes and panels, without a device context.
ScriptFrame::ScriptFrame(qzFrame* parent, const char* title, int x, int y, int width, int height, long style,
                         const char* name)
    : qzFrame(parent, title, x, y, width, height, style, name)
{
    EnterRoutingObject(this, QZ_CLASSINFO(qzFrame));
    AddScriptTopLevelWindow(this);
}

// The icon pointer has to be cleared here, before the qzFrame destructor runs and can reach it. A
// non-zero id means the icon is in the script object table; any other icon is left for the base to
// deal with.
ScriptFrame::~ScriptFrame()
{
    // An icon a script made stays the script's: "icon-delete" frees it, not the frame.
    if (icon && ScriptObjectId(icon))
        icon = nullptr;
    LeaveRoutingObject(this);
    RemoveScriptTopLevelWindow(this);
}

// The menu item's id is the callback's first value. OnMenuSelect below works the same way under
// its own event name.
void ScriptFrame::OnMenuCommand(int id)
{
    ScriptEventArgs args;
    args.values[0] = id;
    RouteOrRunBase(this, QZ_CLASSINFO(qzFrame), "OnMenuCommand", args, [&] {
        qzFrame::OnMenuCommand(id);
        return 0L;
    });
}

void ScriptFrame::OnMenuSelect(int id)
{
    ScriptEventArgs args;
    args.values[0] = id;
    RouteOrRunBase(this, QZ_CLASSINFO(qzFrame), "OnMenuSelect", args, [&] {
        qzFrame::OnMenuSelect(id);
        return 0L;
    });
}

// A callback takes the place of the base layout; it can still ask for that layout with
// "frame-on-size".
void ScriptFrame::OnSize(int width, int height)
{
    ScriptEventArgs args;
    args.values[0] = width;
    args.values[1] = height;
    RouteOrRunBase(this, QZ_CLASSINFO(qzWindow), "OnSize", args, [&] {
        qzFrame::OnSize(width, height);
        return 0L;
    });
}

// The key event goes along with its class. The Bool passes through the router as a long and is
// turned back by the comparison with 0.
Bool ScriptFrame::OnCharHook(qzKeyEvent* event)
{
    ScriptEventArgs args;
    return RouteOrRunBase(
               this, QZ_CLASSINFO(qzWindow), "OnCharHook", args, [&] { return (long)qzFrame::OnCharHook(event); },
               event, QZ_CLASSINFO(qzKeyEvent)) != 0;
}

Bool ScriptFrame::OnClose()
{
    ScriptEventArgs args;
    return DeferUserClose(this, RouteOrRunBase(this, QZ_CLASSINFO(qzWindow), "OnClose", args,
                                               [&] { return (long)qzFrame::OnClose(); }) != 0);
}

void ScriptFrame::OnActivate(Bool active)
{
    ScriptEventArgs args;
    // Any non-zero flag reaches the script as exactly 1.
    args.values[0] = active ? 1 : 0;
    RouteOrRunBase(this, QZ_CLASSINFO(qzFrame), "OnActivate", args, [&] {
        qzFrame::OnActivate(active);
        return 0L;
    });
}

Bool ScriptFrame::Close(Bool force)
{
    // Kept alive until the base close has returned, so an OnClose called from within it runs
    // inside the scope.
    ScriptCloseScope scope(this);
    return qzFrame::Close(force);
}

namespace {

// The argument check, then the frame named by the first argument; null when either fails.
qzFrame* FrameArgument(void* env, const char* check, int relation, int count, const char* function)
{
    return ScriptObjectArgument<qzFrame>(env, check, relation, count, function, "frame");
}

// Parent id 0 asks for a frame without a parent. With just 0 and "Main", position and size are all
// -1, the style is the default SDI frame and the name is "frame".
long clipsFrameCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsFrameCreate", AT_LEAST, 2) == -1)
        return 0;
    long parentId = ScriptIdArgument(env, 1);
    const char* title = EnvRtnLexeme(env, 2);
    int x = (int)OptionalInteger(env, 3, -1);
    int y = (int)OptionalInteger(env, 4, -1);
    int width = (int)OptionalInteger(env, 5, -1);
    int height = (int)OptionalInteger(env, 6, -1);
    const char* styleText = OptionalLexeme(env, 7, "qzSDI | qzDEFAULT_FRAME");
    const char* name = OptionalLexeme(env, 8, "frame");
    if (!title || !styleText || !name)
        return 0;
    // The style's complaints come first, even when the parent is wrong.
    long style = ParseStyleFlags(styleText);
    qzFrame* parent = nullptr;
    // A non-zero id must name an existing frame; it does not fall back to no parent.
    if (parentId != 0) {
        parent = FindScriptObjectAs<qzFrame>(parentId, "frame-create", "parent frame");
        if (!parent)
            return 0;
    }
    return ScriptObjectId(new ScriptFrame(parent, title, x, y, width, height, style, name));
}

long clipsFrameCreateStatusLine(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameCreateStatusLine", AT_LEAST, 1, "frame-create-status-line");
    if (!frame)
        return 0;
    // Without a second argument the count passed is 1. The name is fixed, so scripts cannot choose
    // it.
    frame->CreateStatusLine((int)OptionalInteger(env, 2, 1), "status_line");
    return 1;
}

long clipsFrameIconize(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameIconize", AT_LEAST, 2, "frame-iconize");
    if (!frame)
        return 0;
    // Zero restores the frame and any other number iconizes it.
    frame->Iconize(EnvRtnLong(env, 2) != 0);
    return 1;
}

// Answers 0 also when the frame is not found.
long clipsFrameIsIconized(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameIsIconized", EXACTLY, 1, "frame-is-iconized");
    return frame && frame->Iconized() ? 1 : 0;
}

long clipsFrameSetIcon(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameSetIcon", EXACTLY, 2, "frame-set-icon");
    if (!frame)
        return 0;
    qzIcon* icon = FindScriptObjectAs<qzIcon>(ScriptIdArgument(env, 2), "frame-set-icon", "icon");
    if (!icon)
        return 0;
    // The icon is not handed over: it keeps its id, and the ScriptFrame destructor lets go of it
    // without freeing it.
    frame->SetIcon(icon);
    return 1;
}

long clipsFrameSetMenuBar(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameSetMenuBar", EXACTLY, 2, "frame-set-menu-bar");
    if (!frame)
        return 0;
    long barId = ScriptIdArgument(env, 2);
    qzMenuBar* bar = FindScriptObjectAs<qzMenuBar>(barId, "frame-set-menu-bar", "menu bar");
    if (!bar)
        return 0;
    // SetMenuBar reports nothing, so the frame is asked afterwards which bar it has. Only when it
    // is this one does the script give it up. The answer is 1 either way.
    frame->SetMenuBar(bar);
    // A bar that another frame shows already stays there.
    if (frame->GetMenuBar() == bar)
        HandOverScriptObject(barId);
    return 1;
}

long clipsFrameSetToolBar(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameSetToolBar", EXACTLY, 2, "frame-set-tool-bar");
    if (!frame)
        return 0;
    // The lookup asks for a qzWindow, so the object need not be of a tool bar class; "toolbar" is
    // only the word used in the error.
    qzWindow* toolBar =
        FindScriptObjectAs<qzWindow>(ScriptIdArgument(env, 2), "frame-set-tool-bar", "toolbar");
    if (!toolBar)
        return 0;
    frame->SetToolBar(toolBar);
    return 1;
}

long clipsFrameSetStatusText(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameSetStatusText", AT_LEAST, 2, "frame-set-status-text");
    if (!frame)
        return 0;
    const char* text = EnvRtnLexeme(env, 2);
    if (!text)
        return 0;
    // Without a third argument the text goes to field 0.
    frame->SetStatusText(text, (int)OptionalInteger(env, 3, 0));
    return 1;
}

long clipsFrameSetTitle(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameSetTitle", EXACTLY, 2, "frame-set-title");
    if (!frame)
        return 0;
    const char* title = EnvRtnLexeme(env, 2);
    if (!title)
        return 0;
    frame->SetTitle(title);
    return 1;
}

// The qualified call is not virtual. A plain OnSize would go back to the script's callback, and a
// callback that uses this function for its layout would then call itself without end.
void clipsFrameOnSize(void* env)
{
    qzFrame* frame = FrameArgument(env, "clipsFrameOnSize", EXACTLY, 3, "frame-on-size");
    // The frame's own layout, past any "OnSize" callback.
    if (frame)
        frame->qzFrameBase::OnSize((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3));
}

// 'v' marks the one function without a result; the others answer a long.
const ScriptFunctionEntry frameFunctions[] = {
    SCRIPT_FUNCTION("frame-create", 'l', clipsFrameCreate),
    SCRIPT_FUNCTION("frame-create-status-line", 'l', clipsFrameCreateStatusLine),
    SCRIPT_FUNCTION("frame-iconize", 'l', clipsFrameIconize),
    SCRIPT_FUNCTION("frame-is-iconized", 'l', clipsFrameIsIconized),
    SCRIPT_FUNCTION("frame-set-icon", 'l', clipsFrameSetIcon),
    SCRIPT_FUNCTION("frame-set-menu-bar", 'l', clipsFrameSetMenuBar),
    SCRIPT_FUNCTION("frame-set-tool-bar", 'l', clipsFrameSetToolBar),
    SCRIPT_FUNCTION("frame-set-status-text", 'l', clipsFrameSetStatusText),
    SCRIPT_FUNCTION("frame-set-title", 'l', clipsFrameSetTitle),
    SCRIPT_FUNCTION("frame-on-size", 'v', clipsFrameOnSize),
};

}  // namespace

void RegisterFrameScriptFunctions()
{
    DefineScriptFunctions(frameFunctions);
}
