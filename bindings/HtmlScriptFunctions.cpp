/*
 * Gives scripts an HTML viewer by two paths that meet in ScriptHtml. Script calls come in through
 * the clipsHtml wrappers, which check the argument count, find the viewer by its id and call the
 * matching qzHtml method. Events go the other way: the overrides offer them to a script callback
 * by name and run the qzHtml step when no callback takes over. The wrappers become callable once
 * RegisterHtmlScriptFunctions has run.
 */
#include "bindings/HtmlScriptFunctions.h"

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"
#include "windows/qzFrame.h"

// ---- The routing viewer ----

ScriptHtml::ScriptHtml(qzWindow* parent, int x, int y, int width, int height, long, const char*)
    : ScriptSizeRouting<qzHtml>(parent, x, y, width, height)
{
    // The object is entered as a qzHtml, the same record that both event overrides pass when they
    // route. This stands in the body because GetDC() needs the finished base window.
    EnterRoutingObject(this, QZ_CLASSINFO(qzHtml), GetDC());
}

// Leaving happens before the base destructor runs, while GetDC() can still be asked of the window.
ScriptHtml::~ScriptHtml() { LeaveRoutingObject(this, GetDC()); }


void ScriptHtml::OnSetStatusText(const char* text)
{
    ScriptEventArgs args;
    args.texts[0] = text;
    // The base call is qualified with qzHtml:: because a plain OnSetStatusText would dispatch back
    // to this override and recurse.
    RouteOrRunBase(this, QZ_CLASSINFO(qzHtml), "OnSetStatusText", args, [&] {
        qzHtml::OnSetStatusText(text);
        return 0L;
    });
}

// A callback's 0 refuses the open; without one the open goes on.
Bool ScriptHtml::OnOpenURL(const char* url)
{
    ScriptEventArgs args;
    args.texts[0] = url;
    // The base's Bool travels as a long and is turned back by the test against 0, so every nonzero
    // result counts as TRUE.
    return RouteOrRunBase(this, QZ_CLASSINFO(qzHtml), "OnOpenURL", args,
                          [&] { return (long)qzHtml::OnOpenURL(url); }) != 0;
}

namespace {

// The viewer of the first argument after the argument-count check; null on either failure.
qzHtml* ViewerArgument(void* env, const char* wrapper, int count, const char* function)
{
    return ScriptObjectArgument<qzHtml>(env, wrapper, EXACTLY, count, function, "html");
}

long clipsHtmlCreate(void* env)
{
    return CreateScriptWindow(env, "clipsHtmlCreate", -1, "html-create",
                              QZ_CLASSINFO(qzFrame), "", "grid", MakeScriptWindow<ScriptHtml>);
}

// The functions of a viewer and a text (URL or file name): 0 without a message when the text is
// missing.
template <class Operation>
long WithText(void* env, const char* wrapper, const char* function, Operation operation)
{
    // The viewer lookup comes first because it also checks the count; argument 2 is touched only
    // once two arguments are known to be there.
    qzHtml* viewer = ViewerArgument(env, wrapper, 2, function);
    if (!viewer || !ScriptArgumentIsText(env, 2))
        return 0;
    qzString text = EnvRtnLexeme(env, 2);
    // A 0 therefore means a failed check or an operation that itself reported failure.
    return operation(viewer, text.Chars()) ? 1 : 0;
}

long clipsHtmlOpenURL(void* env)
{
    return WithText(env, "clipsHtmlOpenURL", "html-open-url",
                    [](qzHtml* viewer, const char* url) { return viewer->OpenURL(url, FALSE); });
}

long clipsHtmlOpenFile(void* env)
{
    return WithText(env, "clipsHtmlOpenFile", "html-open-file",
                    [](qzHtml* viewer, const char* file) { return viewer->OpenFile(file); });
}

long clipsHtmlSaveFile(void* env)
{
    return WithText(env, "clipsHtmlSaveFile", "html-save-file",
                    [](qzHtml* viewer, const char* file) { return viewer->SaveFile(file); });
}

void* clipsHtmlGetCurrentURL(void* env)
{
    qzHtml* viewer = ViewerArgument(env, "clipsHtmlGetCurrentURL", 1, "html-get-current-url");
    return ScriptSymbol(env, viewer ? viewer->GetCurrentURL() : nullptr);
}

void clipsHtmlResize(void* env)
{
    if (qzHtml* viewer = ViewerArgument(env, "clipsHtmlResize", 1, "html-resize"))
        viewer->Resize();
}

void clipsHtmlBack(void* env)
{
    if (qzHtml* viewer = ViewerArgument(env, "clipsHtmlBack", 1, "html-back"))
        viewer->Back();
}

void clipsHtmlClearCache(void* env)
{
    if (qzHtml* viewer = ViewerArgument(env, "clipsHtmlClearCache", 1, "html-clear-cache"))
        viewer->ClearCache();
}

void clipsHtmlCancel(void* env)
{
    if (qzHtml* viewer = ViewerArgument(env, "clipsHtmlCancel", 1, "html-cancel"))
        viewer->Cancel();
}

// The viewer's own size step, which a script's "OnSize" callback replaces.
void clipsHtmlOnSize(void* env)
{
    // The qualified call bypasses the routing override. Through the virtual call, an "OnSize"
    // callback that uses html-on-size would be invoked again from within itself.
    if (qzHtml* viewer = ViewerArgument(env, "clipsHtmlOnSize", 3, "html-on-size"))
        viewer->qzHtml::OnSize((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3));
}

}  // namespace

void RegisterHtmlScriptFunctions()
{
    // Each letter must agree with its wrapper's return type: 'l' for long, 's' for the void* of a
    // symbol, 'v' for void.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("html-create", 'l', clipsHtmlCreate),
        SCRIPT_FUNCTION("html-open-url", 'l', clipsHtmlOpenURL),
        SCRIPT_FUNCTION("html-open-file", 'l', clipsHtmlOpenFile),
        SCRIPT_FUNCTION("html-save-file", 'l', clipsHtmlSaveFile),
        SCRIPT_FUNCTION("html-get-current-url", 's', clipsHtmlGetCurrentURL),
        SCRIPT_FUNCTION("html-resize", 'v', clipsHtmlResize),
        SCRIPT_FUNCTION("html-back", 'v', clipsHtmlBack),
        SCRIPT_FUNCTION("html-clear-cache", 'v', clipsHtmlClearCache),
        SCRIPT_FUNCTION("html-cancel", 'v', clipsHtmlCancel),
        SCRIPT_FUNCTION("html-on-size", 'v', clipsHtmlOnSize),
    };
    DefineScriptFunctions(functions);
}
