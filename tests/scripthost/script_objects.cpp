// The general script functions of objects: deleting and naming them, the application object,
// timers and time, event records, the help client, the script-created top-level windows and
// finding windows.
#include "help_calls.h"
#include "script_fixture.h"

#include <string>
#include <vector>

#include "foundation/qzEvent.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "scripthost/ScriptTables.h"
#include "scripthost/ScriptTimer.h"
#include "support/library_fixture.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzKeyCodes.h"

using hosttest::helpCalls;
using hosttest::RecordHelp;
using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

// Checks the general object functions of scripts by evaluating script calls and comparing their
// answers, the scriptErrors text and the state on the C++ side. Objects are known to scripts by
// ids: a test makes or registers an object, puts its id into a call with Call or Say, and then
// looks at what the id still names. The engine is started once and shared by the tests, while the
// library's application object belongs to one Running, so a test takes back the registrations of
// objects it owns before they go. Script callbacks leave their traces in the global ?*log*.
struct Running {
    morvatest::LibraryRun library;
    scripttest::Engine engine;
    // The body runs after the engine member has evaluated (clear), which would otherwise remove
    // these definitions. note adds its text and a semicolon, so "a" and then "b" leave "a;b;".
    Running()
    {
        EvaluateScriptCommand("(defglobal ?*log* = \"\")");
        EvaluateScriptCommand("(deffunction note (?what) (bind ?*log* (str-cat ?*log* ?what \";\")))");
    }
    // A destructor's body runs before the members are destroyed, so waiting messages and pending
    // deletions are dealt with while the library and its application object still exist.
    ~Running()
    {
        morvatest::Pump();
        library.app.DeletePendingObjects();
    }
};

// Puts the id into the format and evaluates it for an integer: "(timer-stop %ld)" with 12 becomes
// (return-result (timer-stop 12)). The format needs a %ld for the long. A result of another type
// fails the check in Integer and gives -999999.
long Call(const char* format, long id)
{
    return Integer(qzString(format, id));
}

// The same for string answers. Functions that answer numbers are wrapped in str-cat by the caller,
// since Text accepts only a string result.
std::string Say(const char* format, long id)
{
    return Text(qzString(format, id));
}

// A frame of a script: registered as made for the script, on the top-level list while it lives,
// and it says when it goes.
int framesDeleted = 0;
class ScriptMadeFrame : public qzFrame
{
public:
    // The one text is passed both as title and as window name, so the frame can be found by label
    // and by name.
    explicit ScriptMadeFrame(const char* name) : qzFrame(nullptr, name, 10, 10, 200, 100, qzDEFAULT_FRAME, name)
    {
        // Registered as script-created, which is what sets it apart from frames added with
        // AddScriptObject; object-delete refuses those.
        id = AddScriptCreatedObject(this);
        AddScriptTopLevelWindow(this);
    }
    // The clean-up sits in the destructor, so the list and the script side hear of the deletion
    // whoever deletes the frame. The base class is still intact at this point.
    ~ScriptMadeFrame() override
    {
        framesDeleted++;
        RemoveScriptTopLevelWindow(this);
        RaiseScriptObjectDeletion(this);
    }
    long id = 0;
};

}  // namespace

TEST_CASE("object-delete: deletes what a script made, raising its OnDelete; refuses the program's own objects")
{
    Running run;
    long timer = Integer("(timer-create)");
    REQUIRE(timer > 1);
    CHECK(Say("(object-get-type %ld)", timer) == "qzTimer");
    CHECK(Call("(brintle-object-exists %ld)", timer) == 1);
    // The callback is handed the id of the object. For id 5 it notes gone-5, and the log becomes
    // "gone-5;".
    EvaluateScriptCommand("(deffunction timer-gone (?id) (note (str-cat gone- ?id)))");
    CHECK(Call("(object-add-callback %ld OnDelete timer-gone)", timer) == 1);
    CHECK(Call("(object-delete %ld)", timer) == 1);
    // An exact match, so the callback has run, and run just once.
    CHECK(Text("?*log*") == std::string(qzString("gone-%ld;", timer)));
    CHECK(Call("(brintle-object-exists %ld)", timer) == 0);
    CHECK(Say("(object-get-type %ld)", timer) == "");

    // A help client of "help-create" is no routing object: its id goes as it is deleted.
    long help = Integer("(help-create)");
    CHECK(Say("(object-get-type %ld)", help) == "qzHelpInstance");
    CHECK(Call("(object-delete %ld)", help) == 1);
    CHECK(Call("(brintle-object-exists %ld)", help) == 0);
    // Nothing has been cleared since the engine was set up, so this also covers the questions
    // about deleted ids: they answer 0 or an empty string without an error report.
    CHECK(scriptErrors.empty());

    // The application object, a frame of the program and an event record lent for one handler
    // call belong to the program.
    long app = Integer("(app-create)");
    qzFrame* frame = new qzFrame(nullptr, "the program's frame");
    // Gives the frame an id without marking it as made by a script.
    long frameId = AddScriptObject(frame);
    qzMouseEvent event(qzEVENT_TYPE_LEFT_DOWN);
    ScriptEventRegistration lent(&event, QZ_CLASSINFO(qzMouseEvent));
    // Each refusal must answer 0, name the id in its message and leave the object registered.
    for (long id : {app, frameId, lent.Id()}) {
        CAPTURE(id);
        scriptErrors.clear();
        CHECK(Call("(object-delete %ld)", id) == 0);
        CHECK(scriptErrors == std::string(qzString("Error in object-delete: cannot delete object %ld.\n", id)));
        CHECK(Call("(brintle-object-exists %ld)", id) == 1);
    }
    scriptErrors.clear();
    // An id that names nothing gets another message than an object that may not be deleted.
    CHECK(Call("(object-delete %ld)", 987654) == 0);
    CHECK(scriptErrors == "Error in object-delete: could not find object 987654.\n");
    // The test owns this frame, so its id is withdrawn before the memory goes.
    RemoveScriptObject(frame);
    delete frame;
    // The id would otherwise stay in the shared engine after this test's application object is
    // gone.
    RemoveScriptObject(app);
}

TEST_CASE("the application object: registered once, its show-frame flag read and set")
{
    Running run;
    long app = Integer("(app-create)");
    CHECK(app > 1);
    CHECK(Integer("(app-create)") == app);
    // The test's application class has no record of its own.
    CHECK(Say("(object-get-type %ld)", app) == "qzApp");
    // 0 names no application object, so the call falls back to the program's own; the C++ getter
    // confirms that the flag really changed there.
    EvaluateScriptCommand("(app-set-show-frame-on-init 0 0)");
    CHECK(!run.library.app.GetShowFrameOnInit());
    CHECK(Integer("(app-get-show-frame-on-init 0)") == 0);
    EvaluateScriptCommand(qzString("(app-set-show-frame-on-init %ld 1)", app));
    CHECK(run.library.app.GetShowFrameOnInit());
    CHECK(Call("(app-get-show-frame-on-init %ld)", app) == 1);
    // An id naming no application object means the program's own.
    CHECK(Integer("(app-get-show-frame-on-init 424242)") == 1);
    // A declare form evaluated as a command writes nothing to the script error stream.
    EvaluateScriptCommand("(declare anything (at all))");
    CHECK(scriptErrors.empty());
    RemoveScriptObject(app);
}

TEST_CASE("timers: a started timer ticks into its Notify callback until stopped; unknown timers are reported")
{
    Running run;
    EvaluateScriptCommand("(defglobal ?*ticks* = 0)");
    // The callback receives the timer's id and has to take it, though only the count matters.
    EvaluateScriptCommand("(deffunction tick (?id) (bind ?*ticks* (+ ?*ticks* 1)))");
    long timer = Integer("(timer-create)");
    CHECK(Call("(object-add-callback %ld Notify tick)", timer) == 1);
    CHECK(Call("(timer-start %ld 10)", timer) == 1);
    DWORD start = GetTickCount();
    // Ticks arrive through the message loop, so waiting has to pump. The limit makes a timer that
    // never ticks fail the check below and not hang the program; the unsigned difference stays
    // right when the tick count wraps.
    while (Integer("?*ticks*") < 3 && GetTickCount() - start < 10000)
        morvatest::Pump(1);
    CHECK(Integer("?*ticks*") >= 3);
    CHECK(Call("(timer-stop %ld)", timer) == 1);
    // Taken after the stop. The sleep gives further ticks time to fall due and the pump would
    // deliver them, so an unchanged count means the timer has stopped.
    long stopped = Integer("?*ticks*");
    Sleep(60);
    morvatest::Pump();
    CHECK(Integer("?*ticks*") == stopped);
    CHECK(Call("(timer-delete %ld)", timer) == 1);

    struct Case {
        const char* format;
        const char* message;
    };
    // The messages are formats too: the id of the timer deleted above fills both the call and the
    // expected report.
    const Case cases[] = {
        {"(timer-start %ld 10)", "Error in timer-start: could not find timer %ld.\n"},
        {"(timer-stop %ld)", "Error in timer-stop: could not find timer %ld.\n"},
        {"(timer-delete %ld)", "Error in timer-delete: could not find timer %ld.\n"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.format));
        scriptErrors.clear();
        CHECK(Call(c.format, timer) == 0);
        CHECK(scriptErrors == std::string(qzString(c.message, timer)));
    }
}

TEST_CASE("time: the elapsed time counts from start-timer and restarts when asked")
{
    Running run;
    EvaluateScriptCommand("(start-timer)");
    Sleep(300);
    // The argument 1 restarts the clock after the reading. The limit of 250 leaves slack for a
    // coarse clock around the 300 ms sleep.
    long first = Integer("(get-elapsed-time 1)");
    CHECK(first >= 250);
    // Counted from that restart, so it is far below the first reading.
    long second = Integer("(get-elapsed-time)");
    CHECK(second < first);
    Sleep(50);
    CHECK(Integer("(get-elapsed-time)") >= second);
    // The text changes with the moment, so only its length is checked.
    CHECK(Text("(now)").size() == 24);
}

TEST_CASE("event records: read while their handler runs, reported once it has returned")
{
    Running run;
    qzMouseEvent mouse(qzEVENT_TYPE_LEFT_DOWN);
    mouse.x = 12.5f;
    mouse.y = 40.0f;
    mouse.leftButtonDown = TRUE;
    mouse.shiftDown = TRUE;
    qzKeyEvent key(qzEVENT_TYPE_CHAR);
    key.keyCode = QZK_F1;
    key.controlDown = TRUE;
    key.x = 3;
    key.y = 4;
    // The list box command answers its selection from commandInt and whether it is a selection
    // from extraLong.
    qzCommandEvent command(qzEVENT_TYPE_LISTBOX_COMMAND);
    command.commandInt = 4;
    command.extraLong = 1;
    long mouseId = 0, keyId = 0, commandId = 0;
    {
        // The ids hold only while these three objects live. The inner block ends them as the
        // return of a handler would, and the ids are copied to variables outside it for the later
        // checks.
        ScriptEventRegistration m(&mouse, QZ_CLASSINFO(qzMouseEvent));
        ScriptEventRegistration k(&key, QZ_CLASSINFO(qzKeyEvent));
        ScriptEventRegistration c(&command, QZ_CLASSINFO(qzCommandEvent));
        mouseId = m.Id();
        keyId = k.Id();
        commandId = c.Id();
        struct Case {
            const char* format;
            long id;
            const char* answer;
        };
        // Numbers are compared as str-cat writes them: a whole float keeps its decimal, so 40.0f
        // reads "40.0" and the key's y of 4 reads "4.0".
        const Case cases[] = {
            {"(event-get-event-type %ld)", mouseId, "qzEVENT_TYPE_LEFT_DOWN"},
            {"(event-get-event-type %ld)", commandId, "qzEVENT_TYPE_LISTBOX_COMMAND"},
            {"(str-cat (mouse-event-left-down %ld))", mouseId, "1"},
            {"(str-cat (mouse-event-left-up %ld))", mouseId, "0"},
            {"(str-cat (mouse-event-is-button %ld))", mouseId, "1"},
            {"(str-cat (mouse-event-button-down %ld))", mouseId, "1"},
            {"(str-cat (mouse-event-button %ld 1))", mouseId, "1"},
            {"(str-cat (mouse-event-button %ld 3))", mouseId, "0"},
            {"(str-cat (mouse-event-shift-down %ld))", mouseId, "1"},
            {"(str-cat (mouse-event-control-down %ld))", mouseId, "0"},
            {"(str-cat (mouse-event-dragging %ld))", mouseId, "0"},
            {"(str-cat (mouse-event-position-x %ld))", mouseId, "12.5"},
            {"(str-cat (mouse-event-position-y %ld))", mouseId, "40.0"},
            {"(key-event-get-key-code %ld)", keyId, "QZK_F1"},
            {"(str-cat (key-event-control-down %ld))", keyId, "1"},
            {"(str-cat (key-event-alt-down %ld))", keyId, "0"},
            {"(str-cat (key-event-get-position-y %ld))", keyId, "4.0"},
            {"(str-cat (command-event-get-selection %ld))", commandId, "4"},
            {"(str-cat (command-event-is-selection %ld))", commandId, "1"},
        };
        for (const Case& c : cases) {
            INFO(std::string(c.format));
            CHECK(Say(c.format, c.id) == c.answer);
        }
        // The registration refers to the event itself, so a later change shows through the same
        // id. 'a' is code 97, which has no key name, and the answer is an empty string.
        key.keyCode = 'a';
        CHECK(Say("(key-event-get-key-code %ld)", keyId) == "");
        // This type gives no name, yet the predicate for it still recognises the event.
        mouse.eventType = qzEVENT_TYPE_MIDDLE_UP;
        CHECK(Say("(event-get-event-type %ld)", mouseId) == "");
        CHECK(Say("(str-cat (mouse-event-middle-up %ld))", mouseId) == "1");
        CHECK(scriptErrors.empty());
        // An event of another class: the type error first.
        CHECK(Say("(str-cat (key-event-shift-down %ld))", mouseId) == "0");
        CHECK(scriptErrors == std::string(qzString("Type error: qzMouseEvent found where qzKeyEvent expected.\n"
                                                   "Error in key-event-shift-down: could not find event %ld.\n",
                                                   mouseId)));
    }
    // The handler has returned: the ids name nothing. The reports use the functions' own names.
    struct Case {
        const char* format;
        long id;
        const char* answer;
        // Kept apart from the call because the two can differ: key-event-get-key-code reports
        // itself as key-event-key-code, and both position functions of keys as key-event-position.
        const char* reported;
    };
    // The events themselves still exist; only their registrations have ended. Each function keeps
    // its answer type on failure: "0" for integers, "0.0" for floats, an empty string for names.
    const Case after[] = {
        {"(str-cat (mouse-event-left-down %ld))", mouseId, "0", "mouse-event-left-down"},
        {"(str-cat (mouse-event-position-x %ld))", mouseId, "0.0", "mouse-event-position-x"},
        {"(event-get-event-type %ld)", mouseId, "", "event-get-event-type"},
        {"(key-event-get-key-code %ld)", keyId, "", "key-event-key-code"},
        {"(str-cat (key-event-get-position-x %ld))", keyId, "0.0", "key-event-position"},
        {"(str-cat (key-event-get-position-y %ld))", keyId, "0.0", "key-event-position"},
        {"(str-cat (command-event-get-selection %ld))", commandId, "0", "commandevent-get-selection"},
        {"(str-cat (command-event-is-selection %ld))", commandId, "0", "command-event-is-selection"},
    };
    for (const Case& c : after) {
        INFO(std::string(c.format));
        scriptErrors.clear();
        CHECK(Say(c.format, c.id) == c.answer);
        CHECK(scriptErrors == std::string(qzString("Error in %s: could not find event %ld.\n", c.reported, c.id)));
    }
}

TEST_CASE("the help client of scripts: its calls reach the help engine; unknown clients are reported")
{
    Running run;
    // Calls to the help engine now go into helpCalls, so no viewer has to open.
    qzWinHelpHook = RecordHelp;
    // The help engine is called for the program's top window.
    HWND top = CreateWindowExA(0, "STATIC", "help test", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    // The hook is a plain function pointer, and only a lambda without captures converts to one. A
    // static can be used without capturing it.
    static HWND theTop;
    theTop = top;
    HWND (*savedTop)() = qzTopWindowHook;
    qzTopWindowHook = [] { return theTop; };
    helpCalls.clear();
    long help = Integer("(help-create)");
    CHECK(Call("(help-load-file %ld \"guide\")", help) == 1);
    CHECK(Call("(help-keyword-search %ld \"Cards\")", help) == 1);
    CHECK(Call("(help-display-contents %ld)", help) == 1);
    // Sections are the viewer's; the help engine has none.
    CHECK(Call("(help-display-section %ld 3)", help) == 0);
    // The keyword is a number and not a string; no call to the help engine comes of it.
    EvaluateScriptCommand(qzString("(help-keyword-search %ld 12)", help));
    // Two entries for five calls: loading the file, asking for a section and the numeric keyword
    // add none. The name "guide" has gained its extension on the way.
    CHECK(helpCalls == std::vector<std::string>{"guide.hlp " + std::to_string(HELP_PARTIALKEY) + " Cards",
                                                "guide.hlp " + std::to_string(HELP_FINDER)});
    CHECK(Call("(help-delete %ld)", help) == 1);
    scriptErrors.clear();
    CHECK(Call("(help-keyword-search %ld \"Cards\")", help) == 0);
    CHECK(scriptErrors == std::string(qzString("Error in help-keyword-search: could not find help instance %ld.\n", help)));
    scriptErrors.clear();
    CHECK(Call("(help-delete %ld)", help) == 0);
    CHECK(scriptErrors == std::string(qzString("Error in help-delete: could not find help instance %ld.\n", help)));
    // Both hooks are global and would reach into later tests. The top window is destroyed only
    // once the hook no longer answers it.
    qzWinHelpHook = nullptr;
    qzTopWindowHook = savedTop;
    DestroyWindow(top);
}

TEST_CASE("clean-windows deletes every window scripts made; windows are found by name and label")
{
    Running run;
    // The counter is shared by all frames of this class, so it is set back before the count below.
    framesDeleted = 0;
    ScriptMadeFrame* first = new ScriptMadeFrame("first window");
    ScriptMadeFrame* second = new ScriptMadeFrame("second window");
    // Has an id but is not on the list of script windows, so clean-windows must leave it alone.
    qzFrame* own = new qzFrame(nullptr, "program window", 10, 10, 100, 100, qzDEFAULT_FRAME, "program");
    long ownId = AddScriptObject(own);

    // Part of a name is enough: "second" finds "second window". The label search below also
    // ignores case.
    CHECK(Integer("(find-window-by-name \"second\")") == second->id);
    CHECK(Integer("(find-window-by-label \"FIRST WIN\")") == first->id);
    CHECK(Integer("(find-window-by-name \"program\")") == ownId);
    CHECK(Integer("(find-window-by-name \"nothing like it\")") == 0);
    // The second argument limits the search to the children of that window, and the second frame
    // is not a child of the first.
    CHECK(Call("(find-window-by-name \"second\" %ld)", first->id) == 0);
    scriptErrors.clear();
    CHECK(Integer("(find-window-by-label \"first\" 31337)") == 0);
    CHECK(scriptErrors == "Error in find-window-by-label: could not find parent window 31337.\n");

    // Copied now, because the frames are gone after clean-windows and their members can't be read.
    long firstId = first->id, secondId = second->id;
    EvaluateScriptCommand("(clean-windows)");
    // Checked without pumping messages first: both destructors have run by the time the command
    // returns.
    CHECK(framesDeleted == 2);
    CHECK(ScriptTopLevelWindows().Number() == 0);
    CHECK(Call("(brintle-object-exists %ld)", firstId) == 0);
    CHECK(Call("(brintle-object-exists %ld)", secondId) == 0);
    CHECK(Call("(brintle-object-exists %ld)", ownId) == 1);
    RemoveScriptObject(own);
    delete own;
}
