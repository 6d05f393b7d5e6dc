/*
 * Gives CLIPS scripts a canvas window whose scroll events can be routed to them, and a set of
 * functions that create, query and change canvases. Scripts hold canvases, events and device
 * contexts as integer ids. A call enters through the function table, has its argument count
 * checked and its id turned into a pointer by a shared helper, and then runs a small lambda on the
 * canvas. The "canvas-on-" functions close the loop: a script callback uses them to run the
 * built-in handling of an event it was given. RegisterCanvasScriptFunctions hands the table to the
 * engine.
 */
#include "bindings/CanvasScriptFunctions.h"

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "foundation/qzEvent.h"
#include "graphics/qzCanvasDC.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

ScriptCanvas::ScriptCanvas(qzWindow* parent, int x, int y, int width, int height, long style, const char* name)
    : ScriptCanvasRouting(parent, x, y, width, height, style, name)
{
    // The canvas is entered together with its device context, and the destructor leaves with the
    // same pair. GetDC can be called here because the base constructor has already finished.
    EnterRoutingObject(this, QZ_CLASSINFO(qzCanvas), GetDC());
}

// This body runs before the base class destructors, so the canvas part and its GetDC still work
// while the entry is taken out.
ScriptCanvas::~ScriptCanvas() { LeaveRoutingObject(this, GetDC()); }

// Hands the event to the routing under the name "OnScroll", with the built-in scrolling passed
// along as a callable instead of being run here directly. The argument list goes over empty; the
// event travels separately, paired with its class.
void ScriptCanvas::OnScroll(qzCommandEvent* event)
{
    ScriptEventArgs args;
    RouteOrRunBase(
        this, QZ_CLASSINFO(qzCanvas), "OnScroll", args,
        [&] {
            // The qualified name reaches the base version. A plain OnScroll(event) would call this
            // override again without end.
            qzCanvas::OnScroll(event);
            return 0L;
        },
        event, QZ_CLASSINFO(qzCommandEvent));
}





namespace {

// The argument check, then the canvas of the first argument, or null after its line.
qzCanvas* CanvasArgument(void* env, const char* check, int count, const char* function)
{
    // The count is exact and includes the canvas itself, so a function taking a canvas and two
    // numbers passes 3.
    return ScriptObjectArgument<qzCanvas>(env, check, EXACTLY, count, function, "canvas");
}

// Runs an action on the canvas of the first argument. The result tells only whether a canvas was
// found: 0 if not, 1 once the work has run, whatever the work did. The lambda reads any further
// arguments itself, starting from position 2.
template <class Work> long OnCanvas(void* env, const char* check, int count, const char* function, Work work)
{
    qzCanvas* canvas = CanvasArgument(env, check, count, function);
    if (!canvas)
        return 0;
    work(canvas);
    return 1;
}

// Like OnCanvas, but takes the canvas as the sole argument and returns what the query gives. A
// missing canvas also yields 0, so a script can't tell it by value from a position or range that
// is really 0.
template <class Query> long AskCanvas(void* env, const char* check, const char* function, Query query)
{
    qzCanvas* canvas = CanvasArgument(env, check, 1, function);
    return canvas ? query(canvas) : 0;
}

// MakeScriptWindow<ScriptCanvas> supplies the class to construct, so canvases made by scripts are
// the routing kind and not plain qzCanvas objects.
long clipsCanvasCreate(void* env)
{
    return CreateScriptWindow(env, "clipsCanvasCreate", 0, "canvas-create",
                              QZ_CLASSINFO(qzWindow), "qzRETAINED", "canvas", MakeScriptWindow<ScriptCanvas>);
}

// Arguments 2 to 7 go to SetScrollbars in the order the script gives them. The last three
// parameters are fixed here and can't be set from a script.
long clipsCanvasSetScrollbars(void* env)
{
    return OnCanvas(env, "clipsCanvasSetScrollbars", 7, "canvas-set-scrollbars", [env](qzCanvas* c) {
        c->SetScrollbars((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3), (int)EnvRtnLong(env, 4),
                         (int)EnvRtnLong(env, 5), (int)EnvRtnLong(env, 6), (int)EnvRtnLong(env, 7), 0, 0, TRUE);
    });
}

long clipsCanvasScroll(void* env)
{
    return OnCanvas(env, "clipsCanvasScroll", 3, "canvas-scroll",
                    [env](qzCanvas* c) { c->Scroll((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3)); });
}

// The device context goes back as a script object id, never as a pointer.
long clipsCanvasGetDC(void* env)
{
    return AskCanvas(env, "clipsCanvasGetDC", "canvas-get-dc", [](qzCanvas* c) { return ScriptObjectId(c->GetDC()); });
}

// The "canvas-on-" functions: the canvas's own handling of an event a callback received. 1
// whatever was found; the lines say "not find".
template <class Event, class Work>
long OnCanvasEvent(void* env, const char* check, const char* function, const char* eventKind, Work work)
{
    // A wrong argument count is the one case that returns 0; it is tested before either id is
    // read.
    if (EnvArgCountCheck(env, check, EXACTLY, 2) == -1)
        return 0;
    long canvasId = ScriptIdArgument(env, 1), eventId = ScriptIdArgument(env, 2);
    // The lookup demands the class as well as the id, which is what the cast from the untyped
    // result relies on.
    qzCanvas* canvas = (qzCanvas*)FindScriptObjectOfClass(canvasId, QZ_CLASSINFO(qzCanvas));
    // The canvas is checked first, so when both ids are bad only the canvas line is written.
    if (!canvas) {
        scriptErrorStream << "Error in " << function << ": not find canvas " << canvasId << ".\n";
        return 1;
    }
    Event* event = (Event*)FindScriptObjectOfClass(eventId, QZ_CLASSINFO(Event));
    if (!event) {
        scriptErrorStream << "Error in " << function << ": not find " << eventKind << " " << eventId << ".\n";
        return 1;
    }
    work(canvas, event);
    return 1;
}

// The qualified call skips virtual dispatch, so a callback that asks for the default handling gets
// qzCanvas::OnChar and not an override that could call the script again.
long clipsCanvasOnChar(void* env)
{
    return OnCanvasEvent<qzKeyEvent>(env, "clipsCanvasOnChar", "canvas-on-char", "key event",
                                     [](qzCanvas* c, qzKeyEvent* e) { c->qzCanvas::OnChar(e); });
}

// Mouse events go to the qzEvtHandler version, unlike the key and scroll functions, which name
// qzCanvas.
long clipsCanvasOnEvent(void* env)
{
    return OnCanvasEvent<qzMouseEvent>(env, "clipsCanvasOnEvent", "canvas-on-event", "mouse event",
                                       [](qzCanvas* c, qzMouseEvent* e) { c->qzEvtHandler::OnEvent(e); });
}

// Runs the same base handling that ScriptCanvas::OnScroll passes to the routing, so a script
// callback can still have the canvas scroll.
long clipsCanvasOnScroll(void* env)
{
    return OnCanvasEvent<qzCommandEvent>(env, "clipsCanvasOnScroll", "canvas-on-scroll", "command event",
                                         [](qzCanvas* c, qzCommandEvent* e) { c->qzCanvas::OnScroll(e); });
}

// ViewStart fills both coordinates in one call, while a script function returns one number. The X
// and Y functions therefore each make the full call and keep their half.
long clipsCanvasViewStartX(void* env)
{
    return AskCanvas(env, "clipsCanvasViewStartX", "canvas-view-start-x", [](qzCanvas* c) {
        int x = 0, y = 0;
        c->ViewStart(&x, &y);
        return (long)x;
    });
}

long clipsCanvasViewStartY(void* env)
{
    return AskCanvas(env, "clipsCanvasViewStartY", "canvas-view-start-y", [](qzCanvas* c) {
        int x = 0, y = 0;
        c->ViewStart(&x, &y);
        return (long)y;
    });
}

// The setters of one orientation's scroll page, position or range ('v').
template <class Work> void SetOnCanvas(void* env, const char* check, const char* function, Work work)
{
    // OnCanvas's 0 or 1 is dropped, since these functions return nothing to the script. The value
    // is read only after the canvas is found. Capturing by reference works because OnCanvas runs
    // the lambda before it returns.
    OnCanvas(env, check, 2, function, [&](qzCanvas* c) { work(c, (int)EnvRtnLong(env, 2)); });
}

// For example, (canvas-set-scroll-page-x 12 5) finds the canvas with id 12 and calls
// SetScrollPage(qzHORIZONTAL, 5). The other five setters differ only in the method and
// orientation.
void clipsCanvasSetScrollPageX(void* env)
{
    SetOnCanvas(env, "clipsCanvasSetScrollPageX", "canvas-set-scroll-page-x",
                [](qzCanvas* c, int v) { c->SetScrollPage(qzHORIZONTAL, v); });
}

void clipsCanvasSetScrollPageY(void* env)
{
    SetOnCanvas(env, "clipsCanvasSetScrollPageY", "canvas-set-scroll-page-y",
                [](qzCanvas* c, int v) { c->SetScrollPage(qzVERTICAL, v); });
}

void clipsCanvasSetScrollPosX(void* env)
{
    SetOnCanvas(env, "clipsCanvasSetScrollPosX", "canvas-set-scroll-pos-x",
                [](qzCanvas* c, int v) { c->SetScrollPos(qzHORIZONTAL, v); });
}

void clipsCanvasSetScrollPosY(void* env)
{
    SetOnCanvas(env, "clipsCanvasSetScrollPosY", "canvas-set-scroll-pos-y",
                [](qzCanvas* c, int v) { c->SetScrollPos(qzVERTICAL, v); });
}

void clipsCanvasSetScrollRangeX(void* env)
{
    SetOnCanvas(env, "clipsCanvasSetScrollRangeX", "canvas-set-scroll-range-x",
                [](qzCanvas* c, int v) { c->SetScrollRange(qzHORIZONTAL, v); });
}

void clipsCanvasSetScrollRangeY(void* env)
{
    SetOnCanvas(env, "clipsCanvasSetScrollRangeY", "canvas-set-scroll-range-y",
                [](qzCanvas* c, int v) { c->SetScrollRange(qzVERTICAL, v); });
}

long clipsCanvasGetScrollPageX(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollPageX", "canvas-get-scroll-page-x",
                     [](qzCanvas* c) { return (long)c->GetScrollPage(qzHORIZONTAL); });
}

long clipsCanvasGetScrollPageY(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollPageY", "canvas-get-scroll-page-y",
                     [](qzCanvas* c) { return (long)c->GetScrollPage(qzVERTICAL); });
}

long clipsCanvasGetScrollPosX(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollPosX", "canvas-get-scroll-pos-x",
                     [](qzCanvas* c) { return (long)c->GetScrollPos(qzHORIZONTAL); });
}

long clipsCanvasGetScrollPosY(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollPosY", "canvas-get-scroll-pos-y",
                     [](qzCanvas* c) { return (long)c->GetScrollPos(qzVERTICAL); });
}

long clipsCanvasGetScrollRangeX(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollRangeX", "canvas-get-scroll-range-x",
                     [](qzCanvas* c) { return (long)c->GetScrollRange(qzHORIZONTAL); });
}

long clipsCanvasGetScrollRangeY(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollRangeY", "canvas-get-scroll-range-y",
                     [](qzCanvas* c) { return (long)c->GetScrollRange(qzVERTICAL); });
}

// As with the view start, both axes come back together and the other one is discarded.
long clipsCanvasGetScrollPixelsPerUnitX(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollPixelsPerUnitX", "canvas-get-scroll-pixels-per-unit-x",
                     [](qzCanvas* c) {
                         int x = 0, y = 0;
                         c->GetScrollPixelsPerUnit(&x, &y);
                         return (long)x;
                     });
}

long clipsCanvasGetScrollPixelsPerUnitY(void* env)
{
    return AskCanvas(env, "clipsCanvasGetScrollPixelsPerUnitY", "canvas-get-scroll-pixels-per-unit-y",
                     [](qzCanvas* c) {
                         int x = 0, y = 0;
                         c->GetScrollPixelsPerUnit(&x, &y);
                         return (long)y;
                     });
}

// The letter must agree with the C++ return type: 'l' for the functions returning long, 'v' for
// the void setters. Each script name is repeated in the function's own body for its messages, so a
// renamed function needs both changed.
const ScriptFunctionEntry canvasFunctions[] = {
    SCRIPT_FUNCTION("canvas-create", 'l', clipsCanvasCreate),
    SCRIPT_FUNCTION("canvas-set-scrollbars", 'l', clipsCanvasSetScrollbars),
    SCRIPT_FUNCTION("canvas-scroll", 'l', clipsCanvasScroll),
    SCRIPT_FUNCTION("canvas-get-dc", 'l', clipsCanvasGetDC),
    SCRIPT_FUNCTION("canvas-on-char", 'l', clipsCanvasOnChar),
    SCRIPT_FUNCTION("canvas-on-event", 'l', clipsCanvasOnEvent),
    SCRIPT_FUNCTION("canvas-on-scroll", 'l', clipsCanvasOnScroll),
    SCRIPT_FUNCTION("canvas-view-start-x", 'l', clipsCanvasViewStartX),
    SCRIPT_FUNCTION("canvas-view-start-y", 'l', clipsCanvasViewStartY),
    SCRIPT_FUNCTION("canvas-set-scroll-page-x", 'v', clipsCanvasSetScrollPageX),
    SCRIPT_FUNCTION("canvas-set-scroll-page-y", 'v', clipsCanvasSetScrollPageY),
    SCRIPT_FUNCTION("canvas-set-scroll-pos-x", 'v', clipsCanvasSetScrollPosX),
    SCRIPT_FUNCTION("canvas-set-scroll-pos-y", 'v', clipsCanvasSetScrollPosY),
    SCRIPT_FUNCTION("canvas-set-scroll-range-x", 'v', clipsCanvasSetScrollRangeX),
    SCRIPT_FUNCTION("canvas-set-scroll-range-y", 'v', clipsCanvasSetScrollRangeY),
    SCRIPT_FUNCTION("canvas-get-scroll-page-x", 'l', clipsCanvasGetScrollPageX),
    SCRIPT_FUNCTION("canvas-get-scroll-page-y", 'l', clipsCanvasGetScrollPageY),
    SCRIPT_FUNCTION("canvas-get-scroll-pos-x", 'l', clipsCanvasGetScrollPosX),
    SCRIPT_FUNCTION("canvas-get-scroll-pos-y", 'l', clipsCanvasGetScrollPosY),
    SCRIPT_FUNCTION("canvas-get-scroll-range-x", 'l', clipsCanvasGetScrollRangeX),
    SCRIPT_FUNCTION("canvas-get-scroll-range-y", 'l', clipsCanvasGetScrollRangeY),
    SCRIPT_FUNCTION("canvas-get-scroll-pixels-per-unit-x", 'l', clipsCanvasGetScrollPixelsPerUnitX),
    SCRIPT_FUNCTION("canvas-get-scroll-pixels-per-unit-y", 'l', clipsCanvasGetScrollPixelsPerUnitY),
};

}  // namespace

// The functions and the table are local to this file, so this call is the way they reach the
// engine. The table has static storage and stays valid after the call.
void RegisterCanvasScriptFunctions()
{
    DefineScriptFunctions(canvasFunctions);
}
