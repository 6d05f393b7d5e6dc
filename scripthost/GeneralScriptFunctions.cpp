// The first general registrar: results, objects and the application object, timers and time,
// event records, the help client and dialogs.
#include "scripthost/GeneralScriptFunctions.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "controls/qzTextDialogs.h"
#include "foundation/qzEvent.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "foundation/qzTimer.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"
#include "scripthost/ScriptTables.h"
#include "scripthost/ScriptTimer.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzWindow.h"

// ---- Helpers of the wrappers ----

const char* OptionalLexeme(void* env, int position, const char* fallback)
{
    // Positions count from 1. A call such as (message-box "Hi") has one argument, so position 2
    // returns the fallback. An argument that is given but is neither a symbol nor a string comes
    // back null, not as the fallback, and that is how callers tell a wrong type from an omission.
    return EnvRtnArgCount(env) >= position ? EnvRtnLexeme(env, position) : fallback;
}

// Unlike OptionalLexeme, this hides a wrong type: an argument that is given but is not text also
// yields the fallback. The result is null only if the fallback is, so a caller with a non-null
// fallback needs no check.
const char* OptionalTextArgument(void* env, int position, const char* fallback)
{
    const char* text = OptionalLexeme(env, position, fallback);
    return text ? text : fallback;
}

// An omitted argument, one of the wrong type and an empty string all come back as null, so the
// caller has a single "no name" case to handle.
const char* OptionalName(void* env, int position)
{
    const char* text = OptionalLexeme(env, position, nullptr);
    return text && *text ? text : nullptr;
}

// The argument is read as 64 bits and clamped before the cast, because long has only 32 bits on
// some platforms and a plain cast there could wrap. For example 3000000000 becomes 2147483647 and
// -3000000000 becomes -2147483648.
long OptionalInteger(void* env, int position, long fallback)
{
    if (EnvRtnArgCount(env) < position)
        return fallback;
    // Beyond 32 bits the value stands at the nearest end: a flag stays set, a size or position
    // stays out of range, an id names nothing, on every build.
    long long value = EnvRtnLong(env, position);
    return value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : (long)value);
}

// A null result has two meanings, so callers must test *failed and not the pointer. An id of 0 or
// less asks for no parent and succeeds with null; a positive id that names no window prints an
// error and sets *failed.
qzWindow* FindParentWindow(long id, const char* scriptName, Bool* failed)
{
    *failed = FALSE;
    if (id <= 0)
        return nullptr;
    // The lookup is restricted to the window class, which is what permits the cast; an id naming
    // some other kind of object counts as not found.
    qzWindow* window = (qzWindow*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzWindow));
    if (!window) {
        scriptErrorStream << "Error in " << scriptName << ": could not find parent window " << id << ".\n";
        *failed = TRUE;
    }
    return window;
}

// The answer of the text-returning wrappers when they fail. They must hand the engine a symbol, so
// an empty one stands in for null.
void* EmptyScriptString(void* env)
{
    return EnvAddSymbol(env, "");
}

namespace {

// A script-created object of the class, or null after "Error in <name>: could not find <kind>
// <id>.\n".
qzObject* FindOwn(long id, const qzClassRecord* classRecord, const char* scriptName, const char* kind)
{
    // Callers cast the result to the type whose class record they passed, so the record and the
    // cast have to be changed together. An id of the wrong class gives the same error line as an
    // unknown id.
    qzObject* object = FindScriptObjectOfClass(id, classRecord);
    if (!object)
        scriptErrorStream << "Error in " << scriptName << ": could not find " << kind << " " << id << ".\n";
    return object;
}

// Deletes an object a script made, and makes sure its id names nothing afterwards; refuses the
// program's own objects, which a script deleting would pull from under the program.
long DeleteScriptCreated(long id, qzObject* object, const char* scriptName, const char* kind)
{
    // This test comes before anything is destroyed, so a refused object stays alive and keeps its
    // id.
    if (!IsScriptCreatedObject(id)) {
        scriptErrorStream << "Error in " << scriptName << ": cannot delete " << kind << " " << id << ".\n";
        return 0;
    }
    // When a deleter hook is set it takes over the deletion entirely; the plain delete runs only
    // without one. In either case the object must not be touched afterwards, and only the id is
    // used from here on.
    if (ScriptObjectDeleter)
        ScriptObjectDeleter(object);
    else
        delete object;
    // Routing objects leave the table in their destructors; the others leave it here.
    RemoveScriptObject(id);
    return 1;
}

// ---- Results, objects, application ----

void* clipsObjectGetType(void* env)
{
    if (EnvArgCountCheck(env, "clipsObjectGetType", EXACTLY, 1) == -1)
        return EmptyScriptString(env);
    // The lookup fills in the class record through its second argument, so the record has to be
    // checked along with the object. An unknown id, or a record without a class name, gives the
    // empty string, and no error line is written here.
    qzClassRecord* record = nullptr;
    qzObject* object = FindScriptObject(ScriptIdArgument(env, 1), &record);
    return EnvAddSymbol(env, object && record && record->GetClassName() ? record->GetClassName() : "");
}

long clipsObjectDelete(void* env)
{
    if (EnvArgCountCheck(env, "clipsObjectDelete", EXACTLY, 1) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    // Asking for the root class leaves the kind of object open; whether the script may delete it
    // is decided afterwards in DeleteScriptCreated.
    qzObject* object = FindOwn(id, QZ_CLASSINFO(qzObject), "object-delete", "object");
    return object ? DeleteScriptCreated(id, object, "object-delete", "object") : 0;
}

long clipsBRINTLEObjectExists(void* env)
{
    if (EnvArgCountCheck(env, "clipsBRINTLEObjectExists", EXACTLY, 1) == -1)
        return 0;
    // A plain query: it does not go through FindOwn, so an id that names nothing answers 0 without
    // an error line. Scripts can use it to test an id before passing it on.
    return FindScriptObject(ScriptIdArgument(env, 1)) ? 1 : 0;
}

void clipsCleanWindows(void* env)
{
    if (EnvArgCountCheck(env, "clipsCleanWindows", EXACTLY, 0) == -1)
        return;
    CleanScriptTopLevelWindows();
}

// Nothing is constructed here: the call only gives the running application object an id. It
// returns 0 when the argument count is wrong or there is no application object yet.
long clipsAppCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsAppCreate", EXACTLY, 0) == -1 || !qzTheApp)
        return 0;
    // An id the application already has is reused if it still names an application object, so
    // repeated calls return the same id and do not enter the object again.
    long id = ScriptObjectId(qzTheApp);
    if (id && FindScriptObjectOfClass(id, QZ_CLASSINFO(qzApp)))
        return id;
    return AddScriptObject(qzTheApp);
}

// The application object named by an id; an id of 0 or less, or one naming no application
// object, means the program's own.
qzApp* ApplicationOf(long id)
{
    // An unknown id falls back silently, with no error line. The result is null only when the
    // program has no application object, which is why both callers still test it.
    qzApp* app = id > 0 ? (qzApp*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzApp)) : nullptr;
    return app ? app : qzTheApp;
}

void clipsAppSetShowFrameOnInit(void* env)
{
    if (EnvArgCountCheck(env, "clipsAppSetShowFrameOnInit", EXACTLY, 2) == -1)
        return;
    qzApp* app = ApplicationOf(ScriptIdArgument(env, 1));
    long flag = (long)EnvRtnLong(env, 2);
    if (app)
        app->SetShowFrameOnInit(flag != 0);
}

long clipsAppGetShowFrameOnInit(void* env)
{
    if (EnvArgCountCheck(env, "clipsAppGetShowFrameOnInit", EXACTLY, 1) == -1)
        return 0;
    qzApp* app = ApplicationOf(ScriptIdArgument(env, 1));
    return app && app->GetShowFrameOnInit() ? 1 : 0;
}

// It neither checks nor reads its arguments, so the call has no effect whatever a script passes to
// it.
void clipsDeclare(void*) {}

// ---- Timers and time ----

ScriptTimer* FindTimer(void* env, const char* scriptName, long* id)
{
    *id = ScriptIdArgument(env, 1);
    // The id is handed back as well as the object because deletion needs it to remove the table
    // entry; starting and stopping use only the pointer.
    return (ScriptTimer*)FindOwn(*id, QZ_CLASSINFO(qzTimer), scriptName, "timer");
}

long clipsTimerCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsTimerCreate", EXACTLY, 0) == -1)
        return 0;
    // The id is looked up for the new timer, not assigned here as clipsHelpCreate does for its
    // object. This relies on the timer having its id by the time its constructor returns.
    return ScriptObjectId(new ScriptTimer);
}

long clipsTimerStart(void* env)
{
    if (EnvArgCountCheck(env, "clipsTimerStart", EXACTLY, 2) == -1)
        return 0;
    long id = 0;
    qzTimer* timer = FindTimer(env, "timer-start", &id);
    long milliseconds = (long)EnvRtnLong(env, 2);
    // The timer's own answer is passed on, so 0 can mean either that no timer has this id or that
    // Start returned 0; only the first case prints an error line here.
    return timer ? timer->Start((int)milliseconds, FALSE) : 0;
}

long clipsTimerStop(void* env)
{
    if (EnvArgCountCheck(env, "clipsTimerStop", EXACTLY, 1) == -1)
        return 0;
    long id = 0;
    qzTimer* timer = FindTimer(env, "timer-stop", &id);
    if (!timer)
        return 0;
    // Stopping leaves the timer and its id in place, so a script can start it again; only
    // timer-delete ends its life. The 1 that follows means the timer was found.
    timer->Stop();
    return 1;
}

long clipsTimerDelete(void* env)
{
    if (EnvArgCountCheck(env, "clipsTimerDelete", EXACTLY, 1) == -1)
        return 0;
    long id = 0;
    qzTimer* timer = FindTimer(env, "timer-delete", &id);
    return timer ? DeleteScriptCreated(id, timer, "timer-delete", "timer") : 0;
}

// This clock takes no id and is separate from the timer objects above: start-timer and
// get-elapsed-time work without a timer-create.
void clipsStartTimer(void* env)
{
    if (EnvArgCountCheck(env, "clipsStartTimer", EXACTLY, 0) == -1)
        return;
    qzStartTimer();
}

long clipsGetElapsedTime(void* env)
{
    if (EnvArgCountCheck(env, "clipsGetElapsedTime", AT_LEAST, 0) == -1)
        return 0;
    // The argument is optional, hence AT_LEAST 0 in the check: leaving it out passes FALSE, and a
    // non-zero integer passes TRUE.
    return qzGetElapsedTime(OptionalInteger(env, 1, 0) != 0);
}

void* clipsNow(void* env)
{
    if (EnvArgCountCheck(env, "clipsNow", EXACTLY, 0) == -1)
        return EmptyScriptString(env);
    const char* now = qzNow();
    return EnvAddSymbol(env, now ? now : "");
}

// ---- Event records ----
//
// An event record names an id only while the invoker of its event runs; afterwards every
// function here reports that it could not find the event.

template <class Event>
Event* FindEvent(void* env, const char* checkName, const char* reportName, int arguments)
{
    // The count is checked before argument 1 is read, since a call without arguments has no id to
    // read. Callers get null for a wrong count as well as for an unknown event.
    if (EnvArgCountCheck(env, checkName, EXACTLY, arguments) == -1)
        return nullptr;
    long id = ScriptIdArgument(env, 1);
    // The template parameter supplies both the class looked up and the cast, so the two cannot
    // drift apart. The id of a mouse event passed to a key event function is therefore reported as
    // not found.
    return (Event*)FindOwn(id, QZ_CLASSINFO(Event), reportName, "event");
}

// One integer test of a mouse event, a key event or a command event.
template <class Event, class Test>
long EventTest(void* env, const char* checkName, const char* reportName, Test test)
{
    Event* event = FindEvent<Event>(env, checkName, reportName, 1);
    // Whatever non-zero value the test yields is turned into exactly 1, so scripts can compare the
    // result with 1. A missing event answers 0, the same as a test that is false.
    return event ? (test(event) ? 1 : 0) : 0;
}

// Serves mouse and key events alike, since both offer Position. Both coordinates are fetched in
// one call and one is returned. A missing event gives 0.0, which a script can tell from a real
// position of 0 only by the error line.
template <class Event>
double EventPosition(void* env, const char* checkName, const char* reportName, Bool wantY)
{
    Event* event = FindEvent<Event>(env, checkName, reportName, 1);
    if (!event)
        return 0.0;
    float x = 0, y = 0;
    event->Position(&x, &y);
    return wantY ? y : x;
}

// Maps event type numbers to the names scripts see. The names are spelled like the constants, so
// scripts depend on the exact text. A type without a row is reported as the empty string.
const ScriptNamedValue eventTypeNames[] = {
    {"qzEVENT_TYPE_BUTTON_COMMAND", qzEVENT_TYPE_BUTTON_COMMAND},
    {"qzEVENT_TYPE_CHECKBOX_COMMAND", qzEVENT_TYPE_CHECKBOX_COMMAND},
    {"qzEVENT_TYPE_CHOICE_COMMAND", qzEVENT_TYPE_CHOICE_COMMAND},
    {"qzEVENT_TYPE_LISTBOX_COMMAND", qzEVENT_TYPE_LISTBOX_COMMAND},
    {"qzEVENT_TYPE_TEXT_COMMAND", qzEVENT_TYPE_TEXT_COMMAND},
    {"qzEVENT_TYPE_MULTITEXT_COMMAND", qzEVENT_TYPE_MULTITEXT_COMMAND},
    {"qzEVENT_TYPE_MENU_COMMAND", qzEVENT_TYPE_MENU_COMMAND},
    {"qzEVENT_TYPE_SLIDER_COMMAND", qzEVENT_TYPE_SLIDER_COMMAND},
    {"qzEVENT_TYPE_RADIOBOX_COMMAND", qzEVENT_TYPE_RADIOBOX_COMMAND},
    {"qzEVENT_TYPE_TEXT_ENTER_COMMAND", qzEVENT_TYPE_TEXT_ENTER_COMMAND},
    {"qzEVENT_TYPE_SET_FOCUS", qzEVENT_TYPE_SET_FOCUS},
    {"qzEVENT_TYPE_KILL_FOCUS", qzEVENT_TYPE_KILL_FOCUS},
    {"qzEVENT_TYPE_LEFT_DOWN", qzEVENT_TYPE_LEFT_DOWN},
    {"qzEVENT_TYPE_LEFT_UP", qzEVENT_TYPE_LEFT_UP},
    {"qzEVENT_TYPE_MIDDLE_DOWN", qzEVENT_TYPE_MIDDLE_DOWN},
    // The middle button's release has no name.
    {"qzEVENT_TYPE_RIGHT_DOWN", qzEVENT_TYPE_RIGHT_DOWN},
    {"qzEVENT_TYPE_RIGHT_UP", qzEVENT_TYPE_RIGHT_UP},
    {"qzEVENT_TYPE_MOTION", qzEVENT_TYPE_MOTION},
    {"qzEVENT_TYPE_ENTER_WINDOW", qzEVENT_TYPE_ENTER_WINDOW},
    {"qzEVENT_TYPE_LEAVE_WINDOW", qzEVENT_TYPE_LEAVE_WINDOW},
    {"qzEVENT_TYPE_LEFT_DCLICK", qzEVENT_TYPE_LEFT_DCLICK},
    {"qzEVENT_TYPE_MIDDLE_DCLICK", qzEVENT_TYPE_MIDDLE_DCLICK},
    {"qzEVENT_TYPE_RIGHT_DCLICK", qzEVENT_TYPE_RIGHT_DCLICK},
};

void* clipsEventGetEventType(void* env)
{
    qzEvent* event = FindEvent<qzEvent>(env, "clipsGetEventType", "event-get-event-type", 1);
    // A missing event goes through the same search as type 0, so the table must not gain a row
    // with the value 0, or a failed lookup would come back with a name.
    int type = event ? event->GetEventType() : 0;
    for (const ScriptNamedValue& row : eventTypeNames)
        if ((int)row.value == type)
            return EnvAddSymbol(env, row.name);
    return EmptyScriptString(env);
}

// Generates one wrapper per test. #wrapper turns the function's own name into the name used in the
// argument check, and the test is an expression over e, the event, which becomes the body of a
// lambda.
#define MOUSE_TEST(wrapper, scriptName, test)                                                                   \
    long wrapper(void* env)                                                                                     \
    {                                                                                                           \
        return EventTest<qzMouseEvent>(env, #wrapper, scriptName, [](qzMouseEvent* e) { return test; });         \
    }

MOUSE_TEST(clipsMouseEventIsButton, "mouse-event-is-button", e->IsButton())
MOUSE_TEST(clipsMouseEventButtonDown, "mouse-event-button-down", e->ButtonDown(-1))
MOUSE_TEST(clipsMouseEventLeftDown, "mouse-event-left-down", e->LeftDown())
MOUSE_TEST(clipsMouseEventMiddleDown, "mouse-event-middle-down", e->MiddleDown())
MOUSE_TEST(clipsMouseEventRightDown, "mouse-event-right-down", e->RightDown())
MOUSE_TEST(clipsMouseEventLeftUp, "mouse-event-left-up", e->LeftUp())
MOUSE_TEST(clipsMouseEventMiddleUp, "mouse-event-middle-up", e->MiddleUp())
MOUSE_TEST(clipsMouseEventRightUp, "mouse-event-right-up", e->RightUp())
MOUSE_TEST(clipsMouseEventDragging, "mouse-event-dragging", e->Dragging())
MOUSE_TEST(clipsMouseEventControlDown, "mouse-event-control-down", e->ControlDown())
MOUSE_TEST(clipsMouseEventShiftDown, "mouse-event-shift-down", e->ShiftDown())

#undef MOUSE_TEST

long clipsMouseEventButton(void* env)
{
    // The count of 2 covers the event id and the button number. The button is read only once the
    // event has been found.
    qzMouseEvent* event = FindEvent<qzMouseEvent>(env, "clipsMouseEventButton", "mouse-event-button", 2);
    if (!event)
        return 0;
    return event->Button((int)EnvRtnLong(env, 2)) ? 1 : 0;
}

double clipsMouseEventPositionX(void* env)
{
    return EventPosition<qzMouseEvent>(env, "clipsMouseEventPositionX", "mouse-event-position-x", FALSE);
}

double clipsMouseEventPositionY(void* env)
{
    return EventPosition<qzMouseEvent>(env, "clipsMouseEventPositionY", "mouse-event-position-y", TRUE);
}

void* clipsKeyEventGetKeyCode(void* env)
{
    qzKeyEvent* event = FindEvent<qzKeyEvent>(env, "clipsKeyEventGetKeyCode", "key-event-key-code", 1);
    // The key code is reported by name, not number. A missing event and a key without a name both
    // give the empty string, but only the first prints an error line.
    const char* name = event ? KeyCodeToName(event->KeyCode()) : nullptr;
    return EnvAddSymbol(env, name ? name : "");
}

double clipsKeyEventPositionX(void* env)
{
    return EventPosition<qzKeyEvent>(env, "clipsKeyEventPositionX", "key-event-position", FALSE);
}

double clipsKeyEventPositionY(void* env)
{
    return EventPosition<qzKeyEvent>(env, "clipsKeyEventPositionY", "key-event-position", TRUE);
}

long clipsKeyEventControlDown(void* env)
{
    return EventTest<qzKeyEvent>(env, "clipsKeyEventControlDown", "key-event-control-down",
                                 [](qzKeyEvent* e) { return e->ControlDown(); });
}

long clipsKeyEventShiftDown(void* env)
{
    return EventTest<qzKeyEvent>(env, "clipsKeyEventShiftDown", "key-event-shift-down",
                                 [](qzKeyEvent* e) { return e->ShiftDown(); });
}

long clipsKeyEventAltDown(void* env)
{
    return EventTest<qzKeyEvent>(env, "clipsKeyEventAltDown", "key-event-alt-down",
                                 [](qzKeyEvent* e) { return e->AltDown(); });
}

long clipsCommandEventIsSelection(void* env)
{
    qzCommandEvent* event =
        FindEvent<qzCommandEvent>(env, "clipsCommandEventIsSelection", "command-event-is-selection", 1);
    return event ? event->IsSelection() : 0;
}

long clipsCommandEventGetSelection(void* env)
{
    qzCommandEvent* event =
        FindEvent<qzCommandEvent>(env, "clipsCommandEventGetSelection", "commandevent-get-selection", 1);
    // The selection is passed through unchanged, so an index of 0 looks the same to the script as
    // a missing event, apart from the error line.
    return event ? event->GetSelection() : 0;
}

// ---- The help client ----

qzHelpInstance* FindHelp(void* env, const char* checkName, const char* scriptName, int arguments, long* id)
{
    // On a wrong count this returns before *id is written, which is why each caller initialises
    // its id to 0. Both kinds of failure come back as null, and the callers answer 0.
    if (EnvArgCountCheck(env, checkName, EXACTLY, arguments) == -1)
        return nullptr;
    *id = ScriptIdArgument(env, 1);
    return (qzHelpInstance*)FindOwn(*id, QZ_CLASSINFO(qzHelpInstance), scriptName, "help instance");
}

long clipsHelpCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsHelpCreate", AT_LEAST, 0) == -1)
        return 0;
    // Omitting the argument passes TRUE to the constructor; only an explicit 0 passes FALSE.
    qzHelpInstance* help = new qzHelpInstance(OptionalInteger(env, 1, 1) != 0);
    // Entering it as a script-created object matters later: DeleteScriptCreated refuses objects
    // without that mark, so help-delete depends on it.
    return AddScriptCreatedObject(help, QZ_CLASSINFO(qzHelpInstance));
}

long clipsHelpDelete(void* env)
{
    long id = 0;
    qzHelpInstance* help = FindHelp(env, "clipsHelpDelete", "help-delete", 1, &id);
    return help ? DeleteScriptCreated(id, help, "help-delete", "help instance") : 0;
}

long clipsHelpLoadFile(void* env)
{
    long id = 0;
    qzHelpInstance* help = FindHelp(env, "clipsHelpLoadFile", "help-load-file", 2, &id);
    // The file name is read only if the help instance was found. A non-null file therefore implies
    // a non-null help, and the single test on the next line covers both. clipsHelpKeywordSearch
    // uses the same pattern.
    const char* file = help ? EnvRtnLexeme(env, 2) : nullptr;
    return file ? help->LoadFile(file) : 0;
}

long clipsHelpDisplayContents(void* env)
{
    long id = 0;
    qzHelpInstance* help = FindHelp(env, "clipsHelpDisplayContents", "help-display-contents", 1, &id);
    return help ? help->DisplayContents() : 0;
}

long clipsHelpDisplaySection(void* env)
{
    long id = 0;
    qzHelpInstance* help = FindHelp(env, "clipsHelpDisplaySection", "help-display-section", 2, &id);
    return help ? help->DisplaySection((int)EnvRtnLong(env, 2)) : 0;
}

long clipsHelpDisplayBlock(void* env)
{
    long id = 0;
    qzHelpInstance* help = FindHelp(env, "clipsHelpDisplayBlock", "help-display-block", 2, &id);
    return help ? help->DisplayBlock((long)EnvRtnLong(env, 2)) : 0;
}

long clipsHelpKeywordSearch(void* env)
{
    long id = 0;
    qzHelpInstance* help = FindHelp(env, "clipsHelpKeywordSearch", "help-keyword-search", 2, &id);
    const char* keyword = help ? EnvRtnLexeme(env, 2) : nullptr;
    return keyword ? help->KeywordSearch(keyword) : 0;
}

// ---- Dialogs ----

long MessageBoxStyle(const char* buttons)
{
    // The four short forms are matched exactly, including case; any other text is parsed as style
    // flag names. The argument must not be null, which clipsMessageBox ensures before calling.
    if (strcmp(buttons, "OK") == 0)
        return qzOK;
    if (strcmp(buttons, "OK-CANCEL") == 0)
        return qzOK | qzCANCEL;
    if (strcmp(buttons, "YES-NO") == 0)
        return qzYES_NO;
    if (strcmp(buttons, "YES-NO-CANCEL") == 0)
        return qzYES_NO | qzCANCEL;
    return ParseStyleFlags(buttons);
}

void* clipsMessageBox(void* env)
{
    if (EnvArgCountCheck(env, "clipsMessageBox", AT_LEAST, 1) == -1)
        return EmptyScriptString(env);
    const char* message = EnvRtnLexeme(env, 1);
    const char* buttons = OptionalLexeme(env, 2, "OK");
    long centre = OptionalInteger(env, 3, 1);
    long parentId = OptionalInteger(env, 4, 0);
    const char* caption = OptionalLexeme(env, 5, "Message");
    // The defaults are never null, so a null here means an argument was given with the wrong type.
    // The call then ends before a box is shown.
    if (!message || !buttons || !caption)
        return EmptyScriptString(env);
    Bool failed = FALSE;
    qzWindow* parent = FindParentWindow(parentId, "message-box", &failed);
    if (failed)
        return EmptyScriptString(env);
    // Centring is on unless argument 3 is 0. For (message-box "Save?" "YES-NO") the style is
    // therefore qzYES_NO | qzCENTRE.
    long style = MessageBoxStyle(buttons) | (centre ? qzCENTRE : 0);
    // Copies: the engine's symbols stay, but a box's nested evaluations may run the garbage
    // collector.
    qzString text(message), title(*caption ? caption : "Message");
    // Scripts branch on these words, so their spelling is part of the interface. Any other answer
    // from the box becomes ERROR, while a failure before the box opened gives the empty string.
    switch (qzMessageBox(text, title, style, parent, -1, -1)) {
    case qzOK:
        return EnvAddSymbol(env, "OK");
    case qzCANCEL:
        return EnvAddSymbol(env, "CANCEL");
    case qzYES:
        return EnvAddSymbol(env, "YES");
    case qzNO:
        return EnvAddSymbol(env, "NO");
    default:
        return EnvAddSymbol(env, "ERROR");
    }
}

void* clipsFileSelector(void* env)
{
    if (EnvArgCountCheck(env, "clipsFileSelector", NO_MORE_THAN, 7) == -1)
        return EmptyScriptString(env);
    // Each text given must be a symbol or string; the ones left out take their defaults.
    Bool bad = FALSE;
    // Every fallback used below is non-null, so a null value means that an argument was given with
    // the wrong type. bad stays set once it is set, which lets all the texts be read first and
    // checked once. The text is copied into a qzString, so nothing later depends on the engine's
    // pointer.
    auto text = [&](int position, const char* fallback) {
        const char* value = OptionalLexeme(env, position, fallback);
        bad = bad || (!value && EnvRtnArgCount(env) >= position);
        return qzString(value ? value : "");
    };
    qzString message = text(1, "Select a file"), directory = text(2, ""), file = text(3, ""),
             extension = text(4, ""), wildcard = text(5, "*.*");
    long parentId = OptionalInteger(env, 6, 0);
    qzString flags = text(7, "");
    // This test has to follow the last use of text, the flags in argument 7, or a wrong type there
    // would go unnoticed.
    if (bad)
        return EmptyScriptString(env);
    Bool failed = FALSE;
    qzWindow* parent = FindParentWindow(parentId, "file-selector", &failed);
    if (failed)
        return EmptyScriptString(env);
    // Turns an empty string into null for the three arguments that may be left unspecified. The
    // pointer it returns points into the qzString it was given, so those strings must stay alive
    // until the selector returns.
    auto orNone = [](const qzString& value) { return value.Length() > 0 ? value.Chars() : nullptr; };
    const char* path = qzFileSelector(message, orNone(directory), orNone(file), orNone(extension), wildcard,
                                      (int)ParseStyleFlags(flags), parent, -1, -1);
    // Without a chosen path the script gets the empty string, the same answer as for a wrong
    // argument or an unknown parent.
    return EnvAddSymbol(env, path ? path : "");
}

void* clipsGetTextFromUser(void* env)
{
    qzString message("Enter a string"), defaultText;
    long centre = 1, parentId = 0;
    // A failed count check does not end the call here, unlike in the other dialogs: the defaults
    // set above stand, and the user is still asked to "Enter a string", centred and without a
    // parent.
    if (EnvArgCountCheck(env, "clipsGetTextFromUser", AT_LEAST, 1) != -1) {
        const char* text = EnvRtnLexeme(env, 1);
        const char* given = OptionalLexeme(env, 2, "");
        if (!text || !given)
            return EmptyScriptString(env);
        message = text;
        defaultText = given;
        centre = OptionalInteger(env, 3, 1);
        parentId = OptionalInteger(env, 4, 0);
    }
    Bool failed = FALSE;
    qzWindow* parent = FindParentWindow(parentId, "get-text-from-user", &failed);
    if (failed)
        return EmptyScriptString(env);
    const char* answer = qzGetTextFromUser(message, "Input text", defaultText, parent, -1, -1, centre != 0);
    return EnvAddSymbol(env, answer ? answer : "");
}

void* clipsReadString(void* env)
{
    // Takes no arguments and does not check for them: prompt, title and empty default are fixed,
    // and the dialog has no parent.
    const char* answer = qzGetTextFromUser("Enter text", "Input Text", "", nullptr, -1, -1, TRUE);
    return EnvAddSymbol(env, answer ? answer : "");
}

void* clipsGetChoice(void* env)
{
    if (EnvArgCountCheck(env, "clipsGetChoice", AT_LEAST, 2) == -1)
        return EmptyScriptString(env);
    // A null message is not acted on until the list has been examined, so when both arguments are
    // wrong the script still gets the error line about the list.
    const char* message = EnvRtnLexeme(env, 1);
    DATA_OBJECT list;
    // Argument 2 is fetched without a type restriction so that the wrong type can be reported in
    // this function's own words.
    EnvRtnUnknown(env, 2, &list);
    if (GetType(list) != MULTIFIELD) {
        scriptErrorStream << "Error in get-choice: 2nd argument must be a multifield of strings.\n";
        return EmptyScriptString(env);
    }
    std::vector<qzString> choices;
    // Both bounds are inclusive, and a multifield value may be a slice that does not begin at 1,
    // so the error message counts from the slice's start: with begin 3 and end 5, a bad element at
    // i = 4 is reported as element 2. An empty multifield has its end below its beginning, so the
    // loop is skipped and the dialog gets a count of 0.
    for (long i = GetDOBegin(list); i <= GetDOEnd(list); i++) {
        int type = GetMFType(GetValue(list), i);
        if (type != STRING && type != SYMBOL) {
            scriptErrorStream << "Error in get-choice: 2nd argument, multifield element " << i - GetDOBegin(list) + 1
                              << " must be a string or symbol.\n";
            return EmptyScriptString(env);
        }
        // Each choice is copied, so the list no longer depends on the engine's value while the
        // dialog is open.
        choices.push_back(qzString(ValueToString(GetMFValue(GetValue(list), i))));
    }
    long centre = OptionalInteger(env, 3, 1);
    long parentId = OptionalInteger(env, 4, 0);
    if (!message)
        return EmptyScriptString(env);
    Bool failed = FALSE;
    qzWindow* parent = FindParentWindow(parentId, "get-choice", &failed);
    if (failed)
        return EmptyScriptString(env);
    // The dialog wants an array of plain pointers. They point into choices, so they are collected
    // only after that vector is complete: adding to it later could move the strings and leave the
    // pointers dangling. Both vectors must outlive the dialog call.
    std::vector<char*> pointers;
    for (qzString& choice : choices)
        pointers.push_back((char*)choice.Chars());
    qzString text(message);
    const char* answer = qzGetSingleChoice(text, "Menu", (int)pointers.size(), pointers.data(), parent, -1, -1,
                                           centre != 0, 200, 150);
    return EnvAddSymbol(env, answer ? answer : "");
}

// Each row ties a script name to its wrapper and the engine's code for the return type: 'l'
// integer, 'd' float, 's' string, 'w' symbol, 'v' nothing. The code must agree with the wrapper's
// C return type. message-box is the only 'w', so scripts compare its answer with the symbol OK,
// while the other text functions return strings.
const ScriptFunctionEntry registrations[] = {
    SCRIPT_FUNCTION("object-get-type", 's', clipsObjectGetType),
    SCRIPT_FUNCTION("object-delete", 'l', clipsObjectDelete),
    SCRIPT_FUNCTION("brintle-object-exists", 'l', clipsBRINTLEObjectExists),
    SCRIPT_FUNCTION("clean-windows", 'v', clipsCleanWindows),
    SCRIPT_FUNCTION("app-create", 'l', clipsAppCreate),
    SCRIPT_FUNCTION("app-set-show-frame-on-init", 'v', clipsAppSetShowFrameOnInit),
    SCRIPT_FUNCTION("app-get-show-frame-on-init", 'l', clipsAppGetShowFrameOnInit),
    SCRIPT_FUNCTION("declare", 'v', clipsDeclare),
    SCRIPT_FUNCTION("timer-create", 'l', clipsTimerCreate),
    SCRIPT_FUNCTION("timer-start", 'l', clipsTimerStart),
    SCRIPT_FUNCTION("timer-stop", 'l', clipsTimerStop),
    SCRIPT_FUNCTION("timer-delete", 'l', clipsTimerDelete),
    SCRIPT_FUNCTION("start-timer", 'v', clipsStartTimer),
    SCRIPT_FUNCTION("get-elapsed-time", 'l', clipsGetElapsedTime),
    SCRIPT_FUNCTION("now", 's', clipsNow),
    SCRIPT_FUNCTION("event-get-event-type", 's', clipsEventGetEventType),
    SCRIPT_FUNCTION("mouse-event-is-button", 'l', clipsMouseEventIsButton),
    SCRIPT_FUNCTION("mouse-event-button-down", 'l', clipsMouseEventButtonDown),
    SCRIPT_FUNCTION("mouse-event-button", 'l', clipsMouseEventButton),
    SCRIPT_FUNCTION("mouse-event-left-down", 'l', clipsMouseEventLeftDown),
    SCRIPT_FUNCTION("mouse-event-middle-down", 'l', clipsMouseEventMiddleDown),
    SCRIPT_FUNCTION("mouse-event-right-down", 'l', clipsMouseEventRightDown),
    SCRIPT_FUNCTION("mouse-event-left-up", 'l', clipsMouseEventLeftUp),
    SCRIPT_FUNCTION("mouse-event-middle-up", 'l', clipsMouseEventMiddleUp),
    SCRIPT_FUNCTION("mouse-event-right-up", 'l', clipsMouseEventRightUp),
    SCRIPT_FUNCTION("mouse-event-dragging", 'l', clipsMouseEventDragging),
    SCRIPT_FUNCTION("mouse-event-control-down", 'l', clipsMouseEventControlDown),
    SCRIPT_FUNCTION("mouse-event-shift-down", 'l', clipsMouseEventShiftDown),
    SCRIPT_FUNCTION("mouse-event-position-x", 'd', clipsMouseEventPositionX),
    SCRIPT_FUNCTION("mouse-event-position-y", 'd', clipsMouseEventPositionY),
    SCRIPT_FUNCTION("key-event-get-key-code", 's', clipsKeyEventGetKeyCode),
    SCRIPT_FUNCTION("key-event-get-position-x", 'd', clipsKeyEventPositionX),
    SCRIPT_FUNCTION("key-event-get-position-y", 'd', clipsKeyEventPositionY),
    SCRIPT_FUNCTION("key-event-control-down", 'l', clipsKeyEventControlDown),
    SCRIPT_FUNCTION("key-event-shift-down", 'l', clipsKeyEventShiftDown),
    SCRIPT_FUNCTION("key-event-alt-down", 'l', clipsKeyEventAltDown),
    SCRIPT_FUNCTION("command-event-is-selection", 'l', clipsCommandEventIsSelection),
    SCRIPT_FUNCTION("command-event-get-selection", 'l', clipsCommandEventGetSelection),
    SCRIPT_FUNCTION("help-create", 'l', clipsHelpCreate),
    SCRIPT_FUNCTION("help-delete", 'l', clipsHelpDelete),
    SCRIPT_FUNCTION("help-load-file", 'l', clipsHelpLoadFile),
    SCRIPT_FUNCTION("help-display-contents", 'l', clipsHelpDisplayContents),
    SCRIPT_FUNCTION("help-display-section", 'l', clipsHelpDisplaySection),
    SCRIPT_FUNCTION("help-display-block", 'l', clipsHelpDisplayBlock),
    SCRIPT_FUNCTION("help-keyword-search", 'l', clipsHelpKeywordSearch),
    SCRIPT_FUNCTION("message-box", 'w', clipsMessageBox),
    SCRIPT_FUNCTION("file-selector", 's', clipsFileSelector),
    SCRIPT_FUNCTION("get-text-from-user", 's', clipsGetTextFromUser),
    SCRIPT_FUNCTION("read-string", 's', clipsReadString),
    SCRIPT_FUNCTION("get-choice", 's', clipsGetChoice),
};

}  // namespace

// The script functions above can be called only after this has run. It registers the result
// functions first and then the table in this file.
void RegisterGeneralScriptFunctions()
{
    RegisterResultScriptFunctions();
    DefineScriptFunctions(registrations);
}
