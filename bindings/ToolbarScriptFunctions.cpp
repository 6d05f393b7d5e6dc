/*
 * Lets scripts create toolbars, fill them with tools and react to clicks on them. Two kinds exist,
 * the drawn ScriptToolBar and the native ScriptButtonBar, and one routing template serves both: an
 * event goes to the script's callback if there is one, else to the method of the bar's own base.
 * In the other direction each script function finds its bar by id as a qzToolBar, and the few that
 * depend on the kind test for qzButtonBar. A bar's constructor enters its device context in the
 * object table, "toolbar-create" enters the bar itself, and the destructor takes both out.
 */
#include "bindings/ToolbarScriptFunctions.h"

#include <cstring>

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

// ---- Routing ----

template <class Base> void ScriptToolRouting<Base>::OnPaint()
{
    ScriptEventArgs args;
    // The invoker is looked up under qzToolBar, whatever Base is, so callbacks for toolbars serve
    // button bars too. The fallback does use Base, so that a button bar without a callback paints
    // as a button bar.
    RouteOrRunBase(this, QZ_CLASSINFO(qzToolBar), "OnPaint", args, [&] {
        Base::OnPaint();
        return 0L;
    });
}

template <class Base> Bool ScriptToolRouting<Base>::OnLeftClick(int index, Bool toggleDown)
{
    ScriptEventArgs args;
    args.values[0] = index;
    args.values[1] = toggleDown ? 1 : 0;
    // The script's number and the base's Bool both travel as a long and become a Bool again here:
    // an answer of 5 counts as TRUE, 0 as FALSE.
    return RouteOrRunBase(this, QZ_CLASSINFO(qzToolBar), "OnLeftClick", args,
                          [&] { return (long)Base::OnLeftClick(index, toggleDown); }) != 0;
}

template <class Base> void ScriptToolRouting<Base>::OnRightClick(int index, float x, float y)
{
    ScriptEventArgs args;
    args.values[0] = index;
    // The position goes into the real slots, which keeps its fractions; the tool index stays with
    // the integers.
    args.reals[0] = x;
    args.reals[1] = y;
    RouteOrRunBase(this, QZ_CLASSINFO(qzToolBar), "OnRightClick", args, [&] {
        Base::OnRightClick(index, x, y);
        return 0L;
    });
}

template <class Base> void ScriptToolRouting<Base>::OnMouseEnter(int index)
{
    ScriptEventArgs args;
    args.values[0] = index;
    RouteOrRunBase(this, QZ_CLASSINFO(qzToolBar), "OnMouseEnter", args, [&] {
        Base::OnMouseEnter(index);
        return 0L;
    });
}

// The template's methods are defined in this source file, so each base has to be instantiated here
// for other sources to link against it. A further kind of bar needs a line of its own.
template class ScriptToolRouting<qzToolBar>;
template class ScriptToolRouting<qzButtonBar>;

// Enters just the device context, when there is one. The bar gets its id afterwards from
// EnterRoutingObject in clipsToolbarCreate, so code that makes a bar elsewhere has to take that
// step too, or scripts cannot find it.
ScriptToolBar::ScriptToolBar(qzWindow* parent, int x, int y, int width, int height, long style, int orientation,
                             int rowsOrColumns, const char* name)
    : ScriptToolRouting<qzToolBar>(parent, x, y, width, height, style, orientation, rowsOrColumns, name)
{
    if (GetDC())
        AddScriptObject(GetDC());
}

// Runs while the base is still whole, so GetDC still answers the context that the constructor
// entered and its id leaves the table together with the bar's.
ScriptToolBar::~ScriptToolBar() { LeaveRoutingObject(this, GetDC()); }

ScriptButtonBar::ScriptButtonBar(qzWindow* parent, int x, int y, int width, int height, long style, int orientation,
                                 int rowsOrColumns, const char* name)
    : ScriptToolRouting<qzButtonBar>(parent, x, y, width, height, style, orientation, rowsOrColumns, name)
{
    if (GetDC())
        AddScriptObject(GetDC());
}

ScriptButtonBar::~ScriptButtonBar() { LeaveRoutingObject(this, GetDC()); }

// ---- Script functions ----

namespace {

// Null after a wrong count or an id that names no toolbar. A button bar passes as a toolbar, which
// is why some functions below ask for its kind again.
qzToolBar* ToolBarArgument(void* env, const char* check, int relation, int count, const char* function)
{
    return ScriptObjectArgument<qzToolBar>(env, check, relation, count, function, "toolbar");
}

template <class Work> long OnToolBar(void* env, const char* check, int count, const char* function, Work work)
{
    qzToolBar* bar = ToolBarArgument(env, check, EXACTLY, count, function);
    if (!bar)
        return 0;
    work(bar);
    return 1;
}

// A missing bar answers 0, the same as a real 0: "toolbar-get-tool-state" gives 0 for a tool that
// is up and for an unknown toolbar id.
template <class Query> long AskToolBar(void* env, const char* check, int count, const char* function, Query query)
{
    qzToolBar* bar = ToolBarArgument(env, check, EXACTLY, count, function);
    return bar ? query(bar) : 0;
}

// A help text argument: none for an empty text.
const char* HelpArgument(void* env, int position)
{
    const char* text = OptionalLexeme(env, position, nullptr);
    return text && *text ? text : nullptr;
}

// The bar's id, the tool's index and the bitmap's id are required, the rest optional.
// (toolbar-add-tool 5 1 20) adds tool 1 with bitmap 20, no second bitmap, no toggling, -1 for x
// and y, client data 0 and no help texts. Every object named is looked up before AddTool runs, so
// a bad id adds nothing.
long clipsToolbarAddTool(void* env)
{
    qzToolBar* bar = nullptr;
    if (EnvArgCountCheck(env, "clipsToolbarAddTool", AT_LEAST, 3) == -1)
        return 0;
    const char* shortHelp = HelpArgument(env, 9);
    const char* longHelp = HelpArgument(env, 10);
    bar = FindScriptObjectAs<qzToolBar>(ScriptIdArgument(env, 1), "toolbar-add-tool",
                                               "toolbar");
    if (!bar)
        return 0;
    qzBitmap* bitmap = FindScriptObjectAs<qzBitmap>(ScriptIdArgument(env, 3), "toolbar-add-tool", "bitmap");
    if (!bitmap)
        return 0;
    long pushedId = OptionalInteger(env, 4, 0);
    qzBitmap* pushed = nullptr;
    // 0 means that no second bitmap was given and must not be looked up, as that would report an
    // error. Another id that finds no bitmap gives up the whole call.
    if (pushedId != 0) {
        pushed = FindScriptObjectAs<qzBitmap>(pushedId, "toolbar-add-tool", "bitmap");
        if (!pushed)
            return 0;
    }
    Bool toggle = OptionalInteger(env, 5, 0) != 0;
    float x = EnvRtnArgCount(env) >= 6 ? (float)EnvRtnDouble(env, 6) : -1.0f;
    float y = EnvRtnArgCount(env) >= 7 ? (float)EnvRtnDouble(env, 7) : -1.0f;
    // The client data is the script's integer, handed back as it was given.
    qzObject* clientData = (qzObject*)(intptr_t)OptionalInteger(env, 8, 0);
    bar->AddTool((int)EnvRtnLong(env, 2), bitmap, pushed, toggle, x, y, clientData, shortHelp, longHelp);
    return 1;
}

long clipsToolbarAddSeparator(void* env)
{
    return OnToolBar(env, "clipsToolbarAddSeparator", 1, "toolbar-add-separator",
                     [](qzToolBar* b) { b->AddSeparator(); });
}

long clipsToolbarClearTools(void* env)
{
    return OnToolBar(env, "clipsToolbarClearTools", 1, "toolbar-clear-tools", [](qzToolBar* b) { b->ClearTools(); });
}

long clipsToolbarCreateTools(void* env)
{
    return OnToolBar(env, "clipsToolbarCreateTools", 1, "toolbar-create-tools", [](qzToolBar* b) { b->CreateTools(); });
}

long clipsToolbarCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsToolbarCreate", AT_LEAST, 1) == -1)
        return 0;
    const char* orientationName = OptionalLexeme(env, 7, "qzVERTICAL");
    int rowsOrColumns = (int)OptionalInteger(env, 8, 2);
    Bool native = OptionalInteger(env, 9, 1) != 0;
    // Without a name strcmp below would read a null pointer.
    if (!orientationName)
        return 0;
    // Just the exact text "qzVERTICAL" gives a vertical bar; anything else, "qzvertical" included,
    // gives a horizontal one.
    int orientation = strcmp(orientationName, "qzVERTICAL") == 0 ? qzVERTICAL : qzHORIZONTAL;
    ScriptWindowPlacement at;
    if (!WindowCreatorArguments(env, "toolbar-create", QZ_CLASSINFO(qzWindow), "", "toolBar", &at, 10))
        return 0;
    // Argument 9 defaults to 1, so a script gets the native bar unless it passes 0. No device
    // context is handed to EnterRoutingObject because the constructor has entered it already.
    if (native)
        return EnterRoutingObject(new ScriptButtonBar(at.parent, at.x, at.y, at.width, at.height, at.style, orientation,
                                                      rowsOrColumns, at.name.Chars()),
                                  QZ_CLASSINFO(qzButtonBar));
    return EnterRoutingObject(new ScriptToolBar(at.parent, at.x, at.y, at.width, at.height, at.style, orientation,
                                                rowsOrColumns, at.name.Chars()),
                              QZ_CLASSINFO(qzToolBar));
}

long clipsToolbarEnableTool(void* env)
{
    return OnToolBar(env, "clipsToolbarEnableTool", 3, "toolbar-enable-tool",
                     [env](qzToolBar* b) { b->EnableTool((int)EnvRtnLong(env, 2), EnvRtnLong(env, 3) != 0); });
}

long clipsToolbarToggleTool(void* env)
{
    return OnToolBar(env, "clipsToolbarToggleTool", 3, "toolbar-toggle-tool",
                     [env](qzToolBar* b) { b->ToggleTool((int)EnvRtnLong(env, 2), EnvRtnLong(env, 3) != 0); });
}

long clipsToolbarGetToolState(void* env)
{
    return AskToolBar(env, "clipsToolbarGetToolState", 2, "toolbar-get-state",
                      [env](qzToolBar* b) { return b->GetToolState((int)EnvRtnLong(env, 2)) ? 1L : 0L; });
}

long clipsToolbarGetToolEnabled(void* env)
{
    return AskToolBar(env, "clipsToolbarGetToolEnabled", 2, "toolbar-get-enabled",
                      [env](qzToolBar* b) { return b->GetToolEnabled((int)EnvRtnLong(env, 2)) ? 1L : 0L; });
}

// The width or the height the laid-out tools need.
double ToolsExtent(void* env, const char* check, const char* function, Bool height)
{
    qzToolBar* bar = ToolBarArgument(env, check, EXACTLY, 1, function);
    if (!bar)
        return 0.0;
    float w = 0, h = 0;
    bar->GetToolsExtent(&w, &h);
    // One call measures both: tools that need 120 by 30 answer 120 for the maximum width and 30
    // for the maximum height.
    return height ? h : w;
}

double clipsToolbarGetMaxWidth(void* env)
{
    return ToolsExtent(env, "clipsToolbarGetMaxWidth", "toolbar-get-max-width", FALSE);
}

double clipsToolbarGetMaxHeight(void* env)
{
    return ToolsExtent(env, "clipsToolbarGetMaxHeight", "toolbar-get-max-height", TRUE);
}

long clipsToolbarGetToolClientData(void* env)
{
    // The pointer is the script's integer in disguise, so it is cast back and never followed as an
    // object.
    return AskToolBar(env, "clipsToolbarGetToolClientData", 2, "toolbar-get-tool-client-data",
                      [env](qzToolBar* b) { return (long)(intptr_t)b->GetToolClientData((int)EnvRtnLong(env, 2)); });
}

// The answer must be a CLIPS string even when there is nothing to say, so a missing bar and a tool
// without help both give the empty one.
void* HelpAnswer(void* env, const char* check, const char* function, Bool longHelp)
{
    qzToolBar* bar = ToolBarArgument(env, check, EXACTLY, 2, function);
    if (!bar)
        return EmptyScriptString(env);
    int index = (int)EnvRtnLong(env, 2);
    const char* help = longHelp ? bar->GetToolLongHelp(index) : bar->GetToolShortHelp(index);
    return help ? EnvAddSymbol(env, help) : EmptyScriptString(env);
}

void* clipsToolbarGetToolShortHelp(void* env)
{
    return HelpAnswer(env, "clipsToolbarGetToolShortHelp", "toolbar-get-tool-short-help", FALSE);
}

void* clipsToolbarGetToolLongHelp(void* env)
{
    return HelpAnswer(env, "clipsToolbarGetToolLongHelp", "toolbar-get-tool-long-help", TRUE);
}

// A third argument that is not text leaves the help as it was, yet the answer is still 1. Unlike
// in "toolbar-add-tool", an empty text is passed on as it is.
long clipsToolbarSetToolShortHelp(void* env)
{
    return OnToolBar(env, "clipsToolbarSetToolShortHelp", 3, "toolbar-set-tool-short-help", [env](qzToolBar* b) {
        const char* text = EnvRtnLexeme(env, 3);
        if (text)
            b->SetToolShortHelp((int)EnvRtnLong(env, 2), text);
    });
}

long clipsToolbarSetToolLongHelp(void* env)
{
    return OnToolBar(env, "clipsToolbarSetToolLongHelp", 3, "toolbar-set-tool-long-help", [env](qzToolBar* b) {
        const char* text = EnvRtnLexeme(env, 3);
        if (text)
            b->SetToolLongHelp((int)EnvRtnLong(env, 2), text);
    });
}

long clipsToolbarLayout(void* env)
{
    return OnToolBar(env, "clipsToolbarLayout", 1, "toolbar-layout", [](qzToolBar* b) { b->Layout(); });
}

long clipsToolbarOnPaint(void* env)
{
    // The toolbar's own painting, past any "OnPaint" callback.
    return OnToolBar(env, "clipsToolbarOnPaint", 1, "toolbar-on-paint", [](qzToolBar* b) {
        // A plain virtual call would land in the routed OnPaint and run the script's callback
        // again, without end if that callback is the caller. A qualified call no longer picks the
        // method by the object's kind, so the kind is tested by hand.
        if (b->IsKindOf(QZ_CLASSINFO(qzButtonBar)))
            ((qzButtonBar*)b)->qzButtonBar::OnPaint();
        else
            b->qzToolBar::OnPaint();
    });
}

long clipsToolbarSetMargins(void* env)
{
    return OnToolBar(env, "clipsToolbarSetMargins", 3, "toolbar-set-margins", [env](qzToolBar* b) {
        // The margins are read as reals and cut to whole numbers, so 5.9 becomes 5.
        b->qzToolBar::SetMargins((int)EnvRtnDouble(env, 2), (int)EnvRtnDouble(env, 3));
    });
}

long clipsToolbarSetDefaultSize(void* env)
{
    // A drawn toolbar ignores the size but still answers 1.
    return OnToolBar(env, "clipsToolbarSetDefaultSize", 3, "toolbar-set-default-size", [env](qzToolBar* b) {
        // The size of the native bar's bitmaps; a drawn toolbar takes each tool's own.
        if (b->IsKindOf(QZ_CLASSINFO(qzButtonBar)))
            ((qzButtonBar*)b)->SetDefaultSize((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3));
    });
}

// The letters follow the functions' return types, with d for the two that answer a double; a new
// entry has to keep the two in step.
const ScriptFunctionEntry toolbarFunctions[] = {
    SCRIPT_FUNCTION("toolbar-add-tool", 'l', clipsToolbarAddTool),
    SCRIPT_FUNCTION("toolbar-add-separator", 'l', clipsToolbarAddSeparator),
    SCRIPT_FUNCTION("toolbar-clear-tools", 'l', clipsToolbarClearTools),
    SCRIPT_FUNCTION("toolbar-create-tools", 'l', clipsToolbarCreateTools),
    SCRIPT_FUNCTION("toolbar-create", 'l', clipsToolbarCreate),
    SCRIPT_FUNCTION("toolbar-enable-tool", 'l', clipsToolbarEnableTool),
    SCRIPT_FUNCTION("toolbar-toggle-tool", 'l', clipsToolbarToggleTool),
    SCRIPT_FUNCTION("toolbar-get-tool-state", 'l', clipsToolbarGetToolState),
    SCRIPT_FUNCTION("toolbar-get-tool-enabled", 'l', clipsToolbarGetToolEnabled),
    SCRIPT_FUNCTION("toolbar-get-max-width", 'd', clipsToolbarGetMaxWidth),
    SCRIPT_FUNCTION("toolbar-get-max-height", 'd', clipsToolbarGetMaxHeight),
    SCRIPT_FUNCTION("toolbar-get-tool-client-data", 'l', clipsToolbarGetToolClientData),
    SCRIPT_FUNCTION("toolbar-get-tool-short-help", 's', clipsToolbarGetToolShortHelp),
    SCRIPT_FUNCTION("toolbar-get-tool-long-help", 's', clipsToolbarGetToolLongHelp),
    SCRIPT_FUNCTION("toolbar-set-tool-short-help", 'l', clipsToolbarSetToolShortHelp),
    SCRIPT_FUNCTION("toolbar-set-tool-long-help", 'l', clipsToolbarSetToolLongHelp),
    SCRIPT_FUNCTION("toolbar-layout", 'l', clipsToolbarLayout),
    SCRIPT_FUNCTION("toolbar-on-paint", 'l', clipsToolbarOnPaint),
    SCRIPT_FUNCTION("toolbar-set-margins", 'l', clipsToolbarSetMargins),
    SCRIPT_FUNCTION("toolbar-set-default-size", 'l', clipsToolbarSetDefaultSize),
};

}  // namespace

void RegisterToolbarScriptFunctions()
{
    DefineScriptFunctions(toolbarFunctions);
}
