// Script callbacks on objects and the event invokers that call them, through routing subclasses
// of the kind the script bindings make, and the application object's key hook.
#include "script_fixture.h"

#include <functional>
#include <string>

#include "controls/qzToolBar.h"
#include "foundation/qzDDE.h"
#include "foundation/qzEvent.h"
#include "foundation/qzString.h"
#include "scripthost/ScriptTimer.h"
#include "support/library_fixture.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzMenu.h"

using scripttest::scriptErrors;

namespace {

// The application object of the program: its key hook is the script host's.
struct HookApp : public qzApp {
    // Gives no main window; qzEntryInit still has to succeed, and tests make the frames they need.
    qzWindow* OnInit() override { return nullptr; }
    // Both ways a test presses a key, through qzTheApp and through qzKeyboardHookProc, end here. A
    // nonzero answer of the script host means the key is consumed.
    Bool OnCharHook(qzKeyEvent* event) override { return ScriptCharHook(this, event) != 0; }
};

// The base of nearly all the tests here: a started library, a script engine and a log that
// callbacks write to with note. Objects a test declares after its Running are destroyed before it,
// so their OnDelete callbacks still find an engine.
struct Running {
    HookApp app;
    scripttest::Engine engine;
    Running()
    {
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        EvaluateScriptCommand("(defglobal ?*log* = \"\")");
        // (note a b c) adds "a b c;" to the log.
        EvaluateScriptCommand("(deffunction note ($?what) (progn$ (?w ?what) (bind ?*log* (str-cat ?*log* (if (> "
                              "?w-index 1) then \" \" else \"\") ?w))) (bind ?*log* (str-cat ?*log* \";\")))");
    }
    // The body runs before the members are destroyed, so the engine is still there when
    // DeletePendingObjects deletes closed frames and their destructors raise OnDelete. The library
    // is cleaned up only after those windows have gone.
    ~Running()
    {
        morvatest::Pump();
        // Windows closed by a test leave at idle time, which only the main loop reaches.
        app.DeletePendingObjects();
        qzEntryCleanUp();
        MSG m;
        // Takes out any WM_QUIT still waiting on this thread, which would otherwise end the
        // message loop of a later test.
        while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // What the callbacks noted since the last call.
    std::string Log()
    {
        // Reading also empties the log, so each check sees only what was noted since the one
        // before, and an empty answer proves that no callback noted anything in between.
        std::string log = scripttest::Text("?*log*");
        EvaluateScriptCommand("(bind ?*log* \"\")");
        return log;
    }
};

// A frame whose own close handling refuses, so a close shows who decided.
class RefusingFrame : public qzFrame
{
public:
    RefusingFrame() : qzFrame(nullptr, "Routed", 40, 40, 240, 160) {}
    // Counts how often the library's own handling is reached and refuses, so a close that succeeds
    // must have been decided by the script route.
    Bool OnClose() override
    {
        libraryAsked++;
        return FALSE;
    }
    int libraryAsked = 0;
};

// Routes its events to script callbacks as the bindings' frames do.
class RoutedFrame : public RefusingFrame
{
public:
    // Registers the object for scripts as soon as it exists; id is the number that scripts and
    // callbacks know it by.
    RoutedFrame() { id = AddScriptObject(this); }
    // Runs the OnDelete callback and takes the id out of the registry. It is done in the outermost
    // destructor, while the frame is still whole and the callback can ask about it.
    ~RoutedFrame() override { RaiseScriptObjectDeletion(this); }
    Bool OnClose() override
    {
        ScriptEventArgs args;
        // Tells an answer of 0 from no answer at all: the library's own OnClose is asked only when
        // the route leaves this FALSE.
        Bool handled = FALSE;
        long answer = RouteScriptEvent(this, "OnClose", args, &handled);
        return handled ? answer != 0 : RefusingFrame::OnClose();
    }
    long id = 0;
};

class CountingToolBar : public qzToolBar
{
public:
    Bool OnLeftClick(int, Bool) override
    {
        ownClicks++;
        return TRUE;
    }
    int ownClicks = 0;
};

class RoutedToolBar : public CountingToolBar
{
public:
    RoutedToolBar() { id = AddScriptObject(this); }
    ~RoutedToolBar() override { RaiseScriptObjectDeletion(this); }
    // The order of values is the order of the callback's arguments after the toolbar's id: index 3
    // pressed down arrives as "3 1". An unhandled click goes to the base class, which counts it.
    Bool OnLeftClick(int index, Bool toggleDown) override
    {
        ScriptEventArgs args;
        args.values[0] = index;
        args.values[1] = toggleDown;
        Bool handled = FALSE;
        long answer = RouteScriptEvent(this, "OnLeftClick", args, &handled);
        return handled ? answer != 0 : CountingToolBar::OnLeftClick(index, toggleDown);
    }
    long id = 0;
};

// Fills in the id and up to two texts and answers the command's integer. A format that uses fewer
// of them ignores the rest, as printf does.
long Call(const char* format, long id, const char* a = "", const char* b = "")
{
    return scripttest::Integer(qzString(format, id, a, b));
}

}  // namespace

// The HTML viewer is an add-on above the script host; its invokers are registered by class name
// and found once a program has the class.
class qzHtml : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzHtml)
};
// Gives the class a record under the name qzHtml, the name by which the viewer's invokers are
// looked up.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzHtml, qzObject)

TEST_CASE("callbacks: the first of two is called; removing one lets the next answer")
{
    // The object- and window- forms of the functions work on the same list. Callbacks are kept in
    // the order they were added, and a removal takes out the first one for the event, so paint-two
    // answers after one removal and none after the next.
    Running run;
    RoutedFrame* frame = new RoutedFrame;
    EvaluateScriptCommand("(deffunction paint-one (?w) (note one ?w))");
    EvaluateScriptCommand("(deffunction paint-two (?w) (note two ?w))");
    CHECK(Call("(object-add-callback %ld OnPaint paint-one)", frame->id) == 1);
    CHECK(Call("(window-add-callback %ld OnPaint paint-two)", frame->id) == 1);
    ScriptEventArgs args;
    Bool handled = FALSE;
    RouteScriptEvent(frame, "OnPaint", args, &handled);
    CHECK(handled);
    CHECK(run.Log() == "one " + std::to_string(frame->id) + ";");
    CHECK(Call("(object-remove-callback %ld OnPaint)", frame->id) == 1);
    RouteScriptEvent(frame, "OnPaint", args, &handled);
    CHECK(run.Log() == "two " + std::to_string(frame->id) + ";");
    // Removing a callback the object does not have answers 1 and changes nothing.
    CHECK(Call("(window-remove-callback %ld OnSize)", frame->id) == 1);
    // Event names are case-sensitive: onpaint matches nothing, and the answer is still 1.
    CHECK(Call("(object-remove-callback %ld onpaint)", frame->id) == 1);
    RouteScriptEvent(frame, "OnPaint", args, &handled);
    CHECK(run.Log() == "two " + std::to_string(frame->id) + ";");
    CHECK(scriptErrors == "");
    // Without a callback the event is not taken.
    CHECK(Call("(object-remove-callback %ld OnPaint)", frame->id) == 1);
    // handled is still TRUE from the call before, so the check below also shows that the route
    // clears it when there is no callback.
    RouteScriptEvent(frame, "OnPaint", args, &handled);
    CHECK_FALSE(handled);
    delete frame;
}

TEST_CASE("the callback functions refuse unknown ids and names that are no text")
{
    Running run;
    CHECK(Call("(object-add-callback %ld OnPaint f)", 999999) == 0);
    CHECK(scriptErrors == "Error in object-add-callback: could not find object 999999.\n");
    scriptErrors.clear();
    CHECK(Call("(object-remove-callback %ld OnPaint)", 999999) == 0);
    CHECK(scriptErrors == "Error in object-remove-callback: could not find object 999999.\n");
    scriptErrors.clear();
    // An id beyond 32 bits names nothing, never the object its low bits would give.
    ScriptTimer timer;
    long id = ScriptObjectId(&timer);
    // 4294967296 is 2 to the power 32, so the low 32 bits of the sum are exactly the timer's id.
    // Cutting the number down to a long would add the callback to the timer.
    CHECK(scripttest::Integer(qzString("(object-add-callback (+ 4294967296 %ld) Notify f)", id)) == 0);
    CHECK(GetScriptObjectCallbacks(id) == nullptr);
    // A name of another type, or a missing argument, is the engine's complaint; nothing is added.
    scriptErrors.clear();
    scripttest::engineErr.clear();
    // 12 is an integer where an event name is expected, so the complaint comes from the engine,
    // under the function's script name. For the missing argument below it carries the C name,
    // qzcObjectAddCallback.
    EvaluateScriptCommand(qzString("(object-add-callback %ld 12 f)", id));
    CHECK(scripttest::engineErr.find("object-add-callback") != std::string::npos);
    EvaluateScriptCommand(qzString("(object-add-callback %ld Notify)", id));
    CHECK(scripttest::engineErr.find("qzcObjectAddCallback") != std::string::npos);
    CHECK(GetScriptObjectCallbacks(id) == nullptr);
    // Called from C++ with a null name, the functions answer 0 and report nothing to the script
    // errors.
    CHECK(qzcObjectAddCallback(id, nullptr, "f") == 0);
    CHECK(qzcObjectAddCallback(id, "Notify", nullptr) == 0);
    CHECK(qzcObjectRemoveCallback(id, nullptr) == 0);
    CHECK(GetScriptObjectCallbacks(id) == nullptr);
    CHECK(scriptErrors == "");
}

TEST_CASE("a close without a callback is allowed, 0 refuses, an answer that is no integer closes")
{
    Running run;
    EvaluateScriptCommand("(deffunction refuse (?w) (note refuse) 0)");
    EvaluateScriptCommand("(deffunction muddle (?w) (note muddle) yes)");

    // OnClose differs from OnPaint here: with no callback the route still takes the event and
    // answers yes, so Close() succeeds and the refusing library code is not asked. Closed frames
    // wait for deletion and must not be deleted by hand.
    RoutedFrame* plain = new RoutedFrame;
    CHECK(plain->Close());
    CHECK(plain->libraryAsked == 0);

    RoutedFrame* refusing = new RoutedFrame;
    Call("(object-add-callback %ld OnClose refuse)", refusing->id);
    CHECK_FALSE(refusing->Close());
    CHECK(refusing->libraryAsked == 0);
    CHECK(run.Log() == "refuse;");

    RoutedFrame* muddled = new RoutedFrame;
    Call("(object-add-callback %ld OnClose muddle)", muddled->id);
    // The symbol yes is no integer: the close goes ahead, and the mistake is reported.
    CHECK(muddled->Close());
    CHECK(run.Log() == "muddle;");
    CHECK(scriptErrors == "OnClose callback should return an integer (1 or 0)!\n");
    // Deletes plain and muddled, which were closed. The refusing frame stayed open, is not on the
    // pending list, and is deleted by hand.
    run.app.DeletePendingObjects();
    delete refusing;
}

TEST_CASE("a toolbar click without a callback falls through to the toolbar's own handling")
{
    Running run;
    RoutedToolBar toolbar;
    // With no callback a click is left unhandled, unlike a close, and reaches CountingToolBar.
    CHECK(toolbar.OnLeftClick(3, TRUE));
    CHECK(toolbar.ownClicks == 1);

    EvaluateScriptCommand("(deffunction tool (?tb ?tool ?down) (note tool ?tool ?down) 0)");
    EvaluateScriptCommand("(deffunction tool-muddle (?tb ?tool ?down) (note muddle) \"yes\")");
    Call("(object-add-callback %ld OnLeftClick tool)", toolbar.id);
    CHECK_FALSE(toolbar.OnLeftClick(3, TRUE));
    CHECK(toolbar.ownClicks == 1);
    CHECK(run.Log() == "tool 3 1;");
    // The first callback has to go before the second is added, because the earliest one added
    // would keep answering.
    Call("(object-remove-callback %ld OnLeftClick)", toolbar.id);
    Call("(object-add-callback %ld OnLeftClick tool-muddle)", toolbar.id);
    // An answer that is no integer counts as handled with 0, so the click gives FALSE and the
    // toolbar's own handling is not run. For OnClose the same mistake counts as yes.
    CHECK_FALSE(toolbar.OnLeftClick(4, FALSE));
    CHECK(toolbar.ownClicks == 1);
    CHECK(scriptErrors == "OnLeftClick callback for toolbar should return an integer (1 or 0)!\n");
}

TEST_CASE("deleting a script object runs its OnDelete callback while it is still registered")
{
    Running run;
    // object-class can answer only for an id that is still registered, so a class name in the log
    // proves the order: callback first, removal after. The routing subclasses show up under their
    // library class, qzTimer or qzFrame.
    EvaluateScriptCommand("(deffunction gone (?id) (note gone (object-class ?id)))");
    ScriptTimer* timer = new ScriptTimer;
    long timerId = ScriptObjectId(timer);
    Call("(object-add-callback %ld OnDelete gone)", timerId);
    delete timer;
    CHECK(run.Log() == "gone qzTimer;");
    CHECK(FindScriptObject(timerId) == nullptr);

    RoutedFrame* frame = new RoutedFrame;
    long frameId = frame->id;
    Call("(object-add-callback %ld OnDelete gone)", frameId);
    delete frame;
    CHECK(run.Log() == "gone qzFrame;");
    CHECK(FindScriptObject(frameId) == nullptr);
    // Without a callback the object simply leaves.
    ScriptTimer* quiet = new ScriptTimer;
    long quietId = ScriptObjectId(quiet);
    delete quiet;
    CHECK(FindScriptObject(quietId) == nullptr);
    CHECK(run.Log() == "");
}

TEST_CASE("the script timer's ticks reach its Notify callback")
{
    Running run;
    EvaluateScriptCommand("(deffunction tick (?t) (note tick (object-class ?t)))");
    ScriptTimer timer;
    CHECK(FindScriptObjectOfClass(ScriptObjectId(&timer), QZ_CLASSINFO(qzTimer)) == &timer);
    Call("(object-add-callback %ld Notify tick)", ScriptObjectId(&timer));
    REQUIRE(timer.Start(5, TRUE));
    std::string log;
    // Timer messages arrive through the message queue, so the loop has to pump. It sleeps for at
    // most 200 x 5 ms, about a second; if no tick comes, the check below fails instead of the test
    // hanging.
    for (int i = 0; i < 200 && log.empty(); i++) {
        Sleep(5);
        morvatest::Pump(2);
        log = run.Log();
    }
    CHECK(log == "tick qzTimer;");
}

TEST_CASE("key presses: the active script window's callback first, then the application's")
{
    Running run;
    // The application object is not registered by itself in this test; without an id it could have
    // no callback. It is removed again at the end.
    long appId = AddScriptObject(&run.app);
    EvaluateScriptCommand("(deffunction window-key (?w ?e) (note window (object-class ?e)) 1)");
    EvaluateScriptCommand("(deffunction window-key-zero (?w ?e) (note window-zero) 0)");
    EvaluateScriptCommand("(deffunction window-key-muddle (?w ?e) (note window-muddle) yes)");
    EvaluateScriptCommand("(defglobal ?*event* = 0)");
    EvaluateScriptCommand("(deffunction app-key (?a ?e) (bind ?*event* ?e) (note app (object-class ?a)) 1)");
    EvaluateScriptCommand("(deffunction app-key-muddle (?a ?e) (note app-muddle) yes)");

    RoutedFrame* frame = new RoutedFrame;
    frame->Show(TRUE);
    SetActiveWindow(frame->GetHWND());
    morvatest::Pump();
    // The hook asks the callback of the active window, so the steps below mean nothing if Windows
    // did not activate the frame.
    REQUIRE(qzGetActiveWindow() == frame);

    auto press = [] {
        qzKeyEvent event(10050);
        event.keyCode = QZK_F1;
        return qzTheApp->OnCharHook(&event);
    };
    // No callbacks: the key is not taken.
    CHECK_FALSE(press());
    CHECK(run.Log() == "");

    Call("(object-add-callback %ld OnCharHook app-key)", appId);
    Call("(object-add-callback %ld OnCharHook window-key)", frame->id);
    // Both callbacks are in place and the window answers 1: the log has no app entry, so a
    // consumed key stops at the window.
    CHECK(press());
    CHECK(run.Log() == "window qzKeyEvent;");
    // The window answers 0: the key goes on, and the application is not asked.
    Call("(object-remove-callback %ld OnCharHook)", frame->id);
    Call("(object-add-callback %ld OnCharHook window-key-zero)", frame->id);
    CHECK_FALSE(press());
    CHECK(run.Log() == "window-zero;");
    // An answer that is no integer ends the chain unconsumed.
    Call("(object-remove-callback %ld OnCharHook)", frame->id);
    Call("(object-add-callback %ld OnCharHook window-key-muddle)", frame->id);
    CHECK_FALSE(press());
    CHECK(run.Log() == "window-muddle;");
    CHECK(scriptErrors == "OnCharHook callback should return an integer (1 or 0)!\n");
    scriptErrors.clear();

    // Without a window callback the application's answers; the key event was registered for
    // the call only.
    Call("(object-remove-callback %ld OnCharHook)", frame->id);
    // Goes in by the Windows keyboard hook instead of press(); its answer 1 keeps the key from
    // going further. app-key stores the event's id in ?*event*, so the id can be looked up after
    // the call and found gone.
    CHECK(qzKeyboardHookProc(HC_ACTION, VK_F1, 0) == 1);
    CHECK(run.Log() == "app qzApp;");
    long eventId = scripttest::Integer("?*event*");
    CHECK(eventId > 1);
    CHECK(FindScriptObject(eventId) == nullptr);

    Call("(object-remove-callback %ld OnCharHook)", appId);
    Call("(object-add-callback %ld OnCharHook app-key-muddle)", appId);
    CHECK_FALSE(press());
    CHECK(run.Log() == "app-muddle;");
    CHECK(scriptErrors == "OnCharHook callback should return an integer (1 or 0)!\n");
    RemoveScriptObject(appId);
    delete frame;
}

TEST_CASE("texts from outside reach callbacks as strings and cannot add commands")
{
    Running run;
    EvaluateScriptCommand("(defglobal ?*pwned* = 0)");
    EvaluateScriptCommand("(deffunction on-dde (?c ?event ?topic ?item ?data) (note ?event ?topic ?item ?data) 1)");
    EvaluateScriptCommand("(deffunction on-request (?c ?event ?topic ?item ?data) (str-cat \"answer:\" ?item))");
    EvaluateScriptCommand("(deffunction on-url (?h ?url) (note ?url) 0)");
    // Closes the string and adds a command of its own, if it is formatted as it stands.
    const std::string hostile = "x\") (bind ?*pwned* 1) (note \"\\";

    qzConnection connection;
    long id = AddScriptObject(&connection);
    for (const char* event : {"OnExecute", "OnPoke", "OnAdvise"})
        Call("(object-add-callback %ld %s on-dde)", id, event);
    Call("(object-add-callback %ld OnRequest on-request)", id);
    ScriptEventArgs args;
    // texts holds the topic, the item and the data, in that order. The item ends in a backslash,
    // which would escape the closing quote if it were pasted into a command unchanged.
    args.texts[0] = hostile.c_str();
    args.texts[1] = "item\\";
    args.texts[2] = hostile.c_str();
    Bool handled = FALSE;
    CHECK(RouteScriptEvent(&connection, "OnPoke", args, &handled) == 1);
    CHECK(handled);
    CHECK(run.Log() == "OnPoke " + hostile + " item\\ " + hostile + ";");
    CHECK(RouteScriptEvent(&connection, "OnExecute", args, &handled) == 1);
    // For OnExecute the callback gets the words "no item", although texts[1] is set.
    CHECK(run.Log() == "OnExecute " + hostile + " no item " + hostile + ";");
    RouteScriptEvent(&connection, "OnRequest", args, &handled);
    // A request is answered with text, not a number, and it comes back in answerText. The REQUIRE
    // comes first because a std::string must not be built from a null pointer.
    REQUIRE(args.answerText != nullptr);
    CHECK(std::string(args.answerText) == "answer:item\\");
    CHECK(scripttest::Integer("?*pwned*") == 0);
    RemoveScriptObject(id);

    // Run before the viewer's first event, so that the class records are set up when the invoker
    // for qzHtml is looked up.
    qzClassRecord::InitializeClasses();
    qzHtml viewer;
    long viewerId = AddScriptObject(&viewer);
    Call("(object-add-callback %ld OnOpenURL on-url)", viewerId);
    // The URL is taken from texts[0], still the hostile text. The callback's answer is 0 and
    // handled is TRUE, so a refusal is not mistaken for a missing callback.
    CHECK(RouteScriptEvent(&viewer, "OnOpenURL", args, &handled) == 0);
    CHECK(handled);
    CHECK(run.Log() == hostile + ";");
    CHECK(scripttest::Integer("?*pwned*") == 0);
    RemoveScriptObject(viewerId);
}

TEST_CASE("the invoker of an event is the last registered one for the class or a base")
{
    scripttest::Engine engine;
    // Registered for qzWindow and found for qzFrame through its base, but not for qzTimer, which
    // is no window. The double brackets make doctest see a plain truth value instead of taking the
    // function pointers apart to print them.
    ScriptEventInvoker close = FindEventInvoker(QZ_CLASSINFO(qzWindow), "OnClose");
    CHECK((close != nullptr));
    CHECK((FindEventInvoker(QZ_CLASSINFO(qzFrame), "OnClose") == close));
    CHECK((FindEventInvoker(QZ_CLASSINFO(qzTimer), "OnClose") == nullptr));
    CHECK((FindEventInvoker(QZ_CLASSINFO(qzWindow), "NoSuchEvent") == nullptr));
    // Events of one name for several classes.
    ScriptEventInvoker appHook = FindEventInvoker(QZ_CLASSINFO(qzApp), "OnCharHook");
    ScriptEventInvoker windowHook = FindEventInvoker(QZ_CLASSINFO(qzFrame), "OnCharHook");
    CHECK((appHook != nullptr));
    CHECK((windowHook != nullptr));
    CHECK((appHook != windowHook));
    // Every object, of any class, has the deletion invoker.
    CHECK((FindEventInvoker(QZ_CLASSINFO(qzObject), "OnDelete") != nullptr));
    CHECK((FindEventInvoker(QZ_CLASSINFO(qzToolBar), "OnDelete") == FindEventInvoker(QZ_CLASSINFO(qzObject), "OnDelete")));
}

namespace {

// Lets a script ask for the id of the command event being handled, since a menu's callback is
// given only the menu's id.
long TestCurrentCommandEvent(void*)
{
    return ScriptObjectId(CurrentScriptCommandEvent());
}

}  // namespace

TEST_CASE("each row of the invoker table hands its callback the object's id and the event's arguments")
{
    Running run;
    EnvDefineFunction2(run.engine.env, "current-command-event", 'l', PTIEF TestCurrentCommandEvent,
                       "TestCurrentCommandEvent", "00");
    // Takes any number of arguments and notes them in order, so one callback serves every row and
    // the log shows exactly what the invoker passed.
    EvaluateScriptCommand("(deffunction args ($?a) (note $?a))");
    EvaluateScriptCommand("(deffunction item-command (?item) (note ?item (current-command-event)))");
    RoutedFrame* frame = new RoutedFrame;
    RoutedToolBar toolbar;
    qzMenu menu;
    long menuId = AddScriptObject(&menu);
    qzKeyEvent key(10050);
    qzMouseEvent mouse(10030);
    qzCommandEvent command(10009);
    std::string f = std::to_string(frame->id), t = std::to_string(toolbar.id);
    // One event to route: fill puts in the arguments and expected is the log afterwards. Values
    // arrive as integers and reals as floats, so a real 20 is noted as 20.0.
    struct Row {
        qzObject* object;
        const char* event;
        std::function<void(ScriptEventArgs&)> fill;
        std::string expected;  // "#" stands for the event record's id
    } rows[] = {
        {frame, "OnSize", [](ScriptEventArgs& a) { a.values[0] = 640, a.values[1] = 480; }, f + " 640 480;"},
        {frame, "OnMenuCommand", [](ScriptEventArgs& a) { a.values[0] = 7; }, f + " 7;"},
        {frame, "OnMenuSelect", [](ScriptEventArgs& a) { a.values[0] = 8; }, f + " 8;"},
        {frame, "OnActivate", [](ScriptEventArgs& a) { a.values[0] = 1; }, f + " 1;"},
        {frame, "OnChar", [&](ScriptEventArgs& a) { a.values[0] = 341, a.event = &key; }, f + " 341 #;"},
        {frame, "OnEvent", [&](ScriptEventArgs& a) { a.event = &mouse; }, f + " #;"},
        {frame, "OnScroll", [&](ScriptEventArgs& a) { a.event = &command; }, f + " #;"},
        {&toolbar, "OnRightClick", [](ScriptEventArgs& a) { a.values[0] = 2, a.reals[0] = 1.5, a.reals[1] = 20; },
         t + " 2 1.5 20.0;"},
        {&toolbar, "OnMouseEnter", [](ScriptEventArgs& a) { a.values[0] = 5; }, t + " 5;"},
        {&toolbar, "OnCommand", [&](ScriptEventArgs& a) { a.other = frame, a.event = &command; },
         t + " " + f + " #;"},
        {&toolbar, "OnDefaultAction", [&](ScriptEventArgs& a) { a.other = frame; }, t + " " + f + ";"},
    };
    for (Row& row : rows) {
        CAPTURE(row.event);
        long id = ScriptObjectId(row.object);
        Call("(object-add-callback %ld %s args)", id, row.event);
        ScriptEventArgs args;
        row.fill(args);
        // Holds an id for the event record until the end of the loop's round, so it must be made
        // before the event is routed. Rows without an event pass null and have no "#" to replace.
        ScriptEventRegistration registration(args.event, args.event ? args.event->GetClassInfo() : nullptr);
        Bool handled = FALSE;
        RouteScriptEvent(row.object, row.event, args, &handled);
        CHECK(handled);
        std::string expected = row.expected;
        size_t mark = expected.find('#');
        if (mark != std::string::npos)
            expected.replace(mark, 1, std::to_string(registration.Id()));
        CHECK(run.Log() == expected);
    }
    // A menu's command: the command event is the current one for the length of the call.
    Call("(object-add-callback %ld OnCommand item-command)", menuId);
    {
        // The event is registered first, so the id that the callback gets from
        // current-command-event can be compared with registration.Id(). After the call there is no
        // current command event any more, which is checked below the block.
        ScriptEventRegistration registration(&command, QZ_CLASSINFO(qzCommandEvent));
        ScriptEventArgs args;
        args.event = &command;
        Bool handled = FALSE;
        RouteScriptEvent(&menu, "OnCommand", args, &handled);
        CHECK(run.Log() == std::to_string(menuId) + " " + std::to_string(registration.Id()) + ";");
    }
    CHECK(CurrentScriptCommandEvent() == nullptr);
    RemoveScriptObject(menuId);
    delete frame;
}
