/*
 * Connects events raised by the class library to functions written in scripts. Two lookups meet
 * when an event is routed: the invoker table, keyed by event name and searched by class, decides
 * how the call is written, and the callback list kept under the object's id names the script
 * function. The invoker formats the call as text and has it evaluated; where the event wants an
 * answer, it then reads the shared result record. The table must be filled before events are
 * routed, since an event without an invoker is reported as not taken.
 */
#include "scripthost/ScriptCallbacks.h"

#include <cstring>
#include <initializer_list>

#include "controls/qzToolBar.h"
#include "foundation/qzDDE.h"
#include "foundation/qzEvent.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzTimer.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"
#include "windows/qzWindow.h"

#include "controls/qzItem.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(ScriptCallbackList, qzList)

ScriptCallbackList::ScriptCallbackList() : qzList(qzListKeyString) {}

// The nodes hold character arrays cast to qzObject pointers, so they are freed here as arrays and
// not left to the base list as objects.
ScriptCallbackList::~ScriptCallbackList()
{
    for (qzNode* node = First(); node; node = node->Next())
        delete[] (char*)node->Data();
}

// ---- Callback lists ----

void AddScriptCallback(long id, const char* eventName, const char* functionName)
{
    if (!eventName || !functionName)
        return;
    ScriptCallbackList* list = GetScriptObjectCallbacks(id);
    if (!list) {
        list = new ScriptCallbackList;
        // The new list belongs to this function until the object table accepts it for the id. When
        // the table refuses, the list is deleted here and no callback is stored.
        if (!SetScriptObjectCallbacks(id, list)) {
            delete list;
            return;
        }
    }
    // Stores a copy of the name, freed by RemoveScriptCallback or the list's destructor. The name
    // is not looked up here, so a script may attach a function before it defines it.
    list->Append(eventName, (qzObject*)qzCopyString(functionName));
}

// Uncovers the next callback for the same event: with "first" and then "second" attached to
// OnPaint, FindScriptCallback gives "first", and after one removal it gives "second".
void RemoveScriptCallback(long id, const char* eventName)
{
    ScriptCallbackList* list = GetScriptObjectCallbacks(id);
    qzNode* node = list && eventName ? list->Find(eventName) : nullptr;
    if (node) {
        // The text is freed while the node can still give its address.
        delete[] (char*)node->Data();
        list->DeleteNode(node);
    }
}

// The answer points at the list's own copy, so it holds only until that callback is removed or the
// list is deleted. A caller that runs a script must be done with the name before the script
// starts.
const char* FindScriptCallback(long id, const char* eventName)
{
    ScriptCallbackList* list = GetScriptObjectCallbacks(id);
    qzNode* node = list && eventName ? list->Find(eventName) : nullptr;
    return node ? (const char*)node->Data() : nullptr;
}

void DeleteScriptCallbacks(long id)
{
    ScriptCallbackList* list = GetScriptObjectCallbacks(id);
    if (list) {
        // Detached before the delete, so the object table never holds a pointer to a deleted list.
        SetScriptObjectCallbacks(id, nullptr);
        delete list;
    }
}

// ---- The invoker table ----

namespace {

// One row of the invoker table. A row made from a class name starts without a record and looks it
// up during searches, so it can be registered whether or not the program links the class.
class EventInvokerEntry : public qzObject
{
public:
    EventInvokerEntry(qzClassRecord* record, const char* name, ScriptEventInvoker theInvoker)
        : classRecord(record), className(name), invoker(theInvoker)
    {
    }
    // The record of a named class, once a program that links the class asks.
    qzClassRecord* Record()
    {
        // A failed search leaves the record null and is repeated on the next call, so a row whose
        // class is absent is passed over but stays in the table.
        if (!classRecord)
            classRecord = qzClassRecord::FindClass(className);
        return classRecord;
    }

    qzClassRecord* classRecord;
    // Kept as a pointer and not copied, so the name has to live as long as the table.
    const char* className;
    ScriptEventInvoker invoker;
};

// Event name -> list of entries in registration order; kept to the end like the object table.
qzHashTable& InvokerTable()
{
    // Allocated once and never freed, so objects destroyed late in the program's exit can still
    // route their deletion event.
    static qzHashTable* table = new qzHashTable(qzListKeyString, 1000);
    return *table;
}

void AddEntry(EventInvokerEntry* entry, const char* eventName)
{
    qzList* list = (qzList*)InvokerTable().Get(eventName);
    if (!list) {
        list = new qzList;
        // Makes the list the owner of its entries; the AddEventInvoker functions allocate them and
        // keep no pointer.
        list->DeleteContents(TRUE);
        InvokerTable().Put(eventName, list);
    }
    list->Append(entry);
}

// Borrowed, not owned: InvokeItemCommand sets it for the length of a callback and clears it
// afterwards.
qzCommandEvent* currentCommandEvent = nullptr;

}  // namespace

void AddEventInvoker(qzClassRecord* classRecord, const char* eventName, ScriptEventInvoker invoker)
{
    if (classRecord && eventName && invoker)
        AddEntry(new EventInvokerEntry(classRecord, classRecord->GetClassName(), invoker), eventName);
}

// The class is not searched for here, so a misspelt name gives no error; its row simply never
// matches.
void AddEventInvoker(const char* className, const char* eventName, ScriptEventInvoker invoker)
{
    if (className && eventName && invoker)
        AddEntry(new EventInvokerEntry(nullptr, className, invoker), eventName);
}

// Walks from the newest row to the oldest, so the latest matching registration wins, not the
// closest class. A row for a class derived from qzWindow must be added after the qzWindow row for
// the same event, or the general row hides it.
ScriptEventInvoker FindEventInvoker(const qzClassRecord* classRecord, const char* eventName)
{
    qzList* list = classRecord && eventName ? (qzList*)InvokerTable().Get(eventName) : nullptr;
    if (!list)
        return nullptr;
    for (qzNode* node = list->Last(); node; node = node->Previous()) {
        EventInvokerEntry* entry = (EventInvokerEntry*)node->Data();
        if (entry->Record() && classRecord->IsKindOf(entry->Record()))
            return entry->invoker;
    }
    return nullptr;
}

// Clearing *handled before the call lets an invoker leave it alone when the object has no
// callback. The pointer is written without a check, so it must not be null.
long RouteScriptEvent(qzObject* object, const char* eventName, ScriptEventArgs& args, Bool* handled)
{
    *handled = FALSE;
    ScriptEventInvoker invoker = object ? FindEventInvoker(object->GetClassInfo(), eventName) : nullptr;
    return invoker ? invoker(handled, object, eventName, args) : 0;
}

void RaiseScriptObjectDeletion(qzObject* object)
{
    if (!object)
        return;
    ScriptEventArgs args;
    Bool handled = FALSE;
    RouteScriptEvent(object, "OnDelete", args, &handled);
    // Comes last because InvokeDeletion reaches the callback list through the object's id, and the
    // script may use that id during its callback. It runs whether or not an invoker was found.
    RemoveScriptObject(object);
}

qzCommandEvent* CurrentScriptCommandEvent()
{
    return currentCommandEvent;
}

// Puts a backslash before each backslash and double quote and copies other characters unchanged:
// the five characters a"b\c become the seven characters a\"b\\c. A null text gives an empty
// string.
qzString QuoteScriptText(const char* text)
{
    qzString quoted;
    for (const char* c = text ? text : ""; *c; c++) {
        if (*c == '\\' || *c == '"')
            quoted += '\\';
        quoted += *c;
    }
    return quoted;
}

// ---- The invokers ----
//
// Each formats its row's text at full length (function names and outside texts have no limit)
// and evaluates it silently. "Answering" rows wrap the call in "return-result" and read the
// result record right afterwards.

namespace {

// Evaluates the object's callback for the event with the row's text; FALSE (and *handled left
// as it is) when the object has none.
template <typename... Rest>
Bool CallCallback(Bool* handled, qzObject* object, const char* eventName, const char* format, Rest... rest)
{
    // The function name and the id fill the first two places of the format, and the row's own
    // arguments follow. Each argument must have the type its specifier names, which is why rows
    // cast their long values to int for %d.
    long id = ScriptObjectId(object);
    const char* function = FindScriptCallback(id, eventName);
    if (!function)
        return FALSE;
    *handled = TRUE;
    // Formatted before the call runs: the callback may remove itself.
    EvaluateScriptCommand(qzString(format, function, id, rest...));
    return TRUE;
}

// The answering rows that clear the result record first, so an old answer cannot pass for the
// callback's.
template <typename... Rest>
Bool AskCallback(Bool* handled, qzObject* object, const char* eventName, const char* format, Rest... rest)
{
    // Looked up before the record is cleared, so an event without a callback leaves the result
    // record as it was.
    if (!FindScriptCallback(ScriptObjectId(object), eventName))
        return FALSE;
    CallbackResult.type = ScriptResultNone;
    return CallCallback(handled, object, eventName, format, rest...);
}

// Reads the record left by the callback just evaluated, so no other script may run in between. An
// integer is passed on unchanged, even when it is neither 0 nor 1; a missing answer or one of
// another type writes the complaint and gives the fallback.
long IntegerAnswer(const char* complaint, long fallback)
{
    if (CallbackResult.type == ScriptResultInteger)
        return CallbackResult.integer;
    scriptErrorStream << complaint;
    return fallback;
}

// The script receives the event only as this number, so the event has to stay registered in the
// object table until the callback returns.
long EventId(const ScriptEventArgs& args)
{
    return ScriptObjectId(args.event);
}

// Leaves the handled flag untouched, so deletion is never reported as taken. The list is dropped
// even when no OnDelete function is attached, and only after the function's name has been read
// from it.
long InvokeDeletion(Bool*, qzObject* object, const char*, ScriptEventArgs&)
{
    long id = ScriptObjectId(object);
    const char* function = FindScriptCallback(id, "OnDelete");
    if (function)
        EvaluateScriptCommand(qzString("(%s %ld)", function, id));
    DeleteScriptCallbacks(id);
    return 0;
}

long InvokeWithId(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs&)
{
    CallCallback(handled, object, eventName, "(%s %ld)");
    return 0;
}

// With function my-size, id 12 and values 640 and 480 the text is "(my-size 12 640 480)".
long InvokeSize(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %d %d)", (int)args.values[0], (int)args.values[1]);
    return 0;
}

long InvokeClose(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs&)
{
    // Always taken: without a callback the window may close, and the library is not asked.
    *handled = TRUE;
    if (!AskCallback(handled, object, eventName, "(return-result (%s %ld))"))
        return 1;
    // An integer 0 from the script keeps the window open. An answer of any other type counts as 1,
    // so a callback that forgets its answer does not block closing.
    return IntegerAnswer("OnClose callback should return an integer (1 or 0)!\n", 1);
}

// The script gets the value from values[0] first and the event's id after it.
long InvokeChar(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %ld %ld)", args.values[0], EventId(args));
    return 0;
}

long InvokeWithEvent(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %ld)", EventId(args));
    return 0;
}

// The item's id comes before the event's id, so the script can tell which item of the panel was
// used.
long InvokePanelCommand(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %ld %ld)", ScriptObjectId(args.other), EventId(args));
    return 0;
}

long InvokePanelDefaultAction(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %ld)", ScriptObjectId(args.other));
    return 0;
}

// Serves three frame events; the event name picks the callback, and the script function gets the
// same two arguments for each of them.
long InvokeFrameValue(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %d)", (int)args.values[0]);
    return 0;
}

// Without a callback the 0 comes with *handled FALSE, so the library's own click handling can run.
// With one the event is taken, and a wrong kind of answer counts as 0.
long InvokeToolLeftClick(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    if (!AskCallback(handled, object, eventName, "(return-result (%s %ld %ld %ld))", args.values[0],
                      args.values[1]))
        return 0;
    return IntegerAnswer("OnLeftClick callback for toolbar should return an integer (1 or 0)!\n", 0);
}

// The positions are written with two decimals, so 10.5 and 3 arrive as 10.50 and 3.00 and the
// script reads both as floats. The callback's answer is not read.
long InvokeToolRightClick(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(return-result (%s %ld %ld %.2f %.2f))", args.values[0],
                 args.reals[0], args.reals[1]);
    return 0;
}

long InvokeToolMouseEnter(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(return-result (%s %ld %ld))", args.values[0]);
    return 0;
}

// Items and menus: the command event is the current one while the callback runs.
long InvokeItemCommand(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    // Back to none afterwards, even inside an outer command's callback: a script reads its
    // command event first, before its own work can raise a nested command.
    currentCommandEvent = (qzCommandEvent*)args.event;
    CallCallback(handled, object, eventName, "(%s %ld)");
    currentCommandEvent = nullptr;
    return 0;
}

// DDE connections: topic, item and data come from another program.
long InvokeConnection(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    // Picks the texts by event: OnExecute has no item, and OnRequest and the two advise events
    // have no data. The fillers keep the argument count the same, so one script function can serve
    // all six events.
    Bool request = strcmp(eventName, "OnRequest") == 0;
    const char* item = strcmp(eventName, "OnExecute") == 0 ? "no item" : args.texts[1];
    const char* data = request || strcmp(eventName, "OnStartAdvise") == 0 || strcmp(eventName, "OnStopAdvise") == 0
                           ? "no data"
                           : args.texts[2];
    // Cleared first, so the caller finds null when there is no callback or when its answer is not
    // a string.
    args.answerText = nullptr;
    // The event name goes in unquoted, as a symbol, and the three texts as quoted strings:
    // "(return-result (my-dde 7 OnPoke "prices" "gold" "5"))". The quoted copies are temporaries
    // that last until this condition is evaluated, which covers the whole call.
    if (!AskCallback(handled, object, eventName, "(return-result (%s %ld %s \"%s\" \"%s\" \"%s\"))", eventName,
                     QuoteScriptText(args.texts[0]).Chars(), QuoteScriptText(item).Chars(),
                     QuoteScriptText(data).Chars()))
        return 0;
    if (request) {
        if (CallbackResult.type == ScriptResultString)
            args.answerText = CallbackResult.text;
        else
            scriptErrorStream << "Connection OnRequest callback function should return a string.\n";
        return 0;
    }
    return IntegerAnswer(qzString("Connection %s callback function should return an integer (0 or 1).\n", eventName),
                         0);
}

// The connection's id is passed along, so a script that accepts can attach callbacks to the new
// connection at once. Without a callback, or with an answer that is no integer, the result is 0.
long InvokeAcceptConnection(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    if (!AskCallback(handled, object, eventName, "(return-result (%s %ld \"%s\" %ld))",
                     QuoteScriptText(args.texts[0]).Chars(), ScriptObjectId(args.other)))
        return 0;
    return IntegerAnswer("Server OnAcceptConnection callback function should return an integer.\n", 0);
}

// Differs from InvokeAcceptConnection in passing only the topic, without the id of a connection.
long InvokeAcceptConnectionEx(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    if (!AskCallback(handled, object, eventName, "(return-result (%s %ld \"%s\"))",
                     QuoteScriptText(args.texts[0]).Chars()))
        return 0;
    return IntegerAnswer("Server OnAcceptConnectionEx callback function should return an integer.\n", 0);
}

long InvokeAppCharHook(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    // Taken only by an integer answer: anything else leaves the key to the window.
    *handled = FALSE;
    // Receives the TRUE that CallCallback sets once a callback is found, which keeps *handled
    // FALSE until the answer has proved to be an integer.
    Bool called = FALSE;
    if (!AskCallback(&called, object, eventName, "(return-result (%s %ld %ld))", EventId(args)))
        return 0;
    if (CallbackResult.type == ScriptResultInteger) {
        *handled = TRUE;
        return CallbackResult.integer;
    }
    scriptErrorStream << "OnCharHook callback should return an integer (1 or 0)!\n";
    return 0;
}

long InvokeWindowCharHook(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    // Taken once the callback is asked: an answer that is no integer ends the chain unconsumed.
    if (!AskCallback(handled, object, eventName, "(return-result (%s %ld %ld))", EventId(args)))
        return 0;
    return IntegerAnswer("OnCharHook callback should return an integer (1 or 0)!\n", 0);
}

// Passes all six values in order, so the code that raises the event must fill values[0] to
// values[5]; those it leaves out arrive as 0.
long InvokeGridCell(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %d %d %d %d %d %d)", (int)args.values[0], (int)args.values[1],
                 (int)args.values[2], (int)args.values[3], (int)args.values[4], (int)args.values[5]);
    return 0;
}

long InvokeGridCellChange(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld %d %d)", (int)args.values[0], (int)args.values[1]);
    return 0;
}

// A callback with a wrong kind of answer gives 1 with the event taken, while a missing callback
// gives 0 with the event left to the viewer. The URL is quoted because it comes from outside the
// program.
long InvokeOpenURL(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    if (!AskCallback(handled, object, eventName, "(return-result (%s %ld \"%s\"))",
                     QuoteScriptText(args.texts[0]).Chars()))
        return 0;
    return IntegerAnswer("OnOpenURL callback for html canvas should return an integer (1 or 0)!\n", 1);
}

long InvokeStatusText(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args)
{
    CallCallback(handled, object, eventName, "(%s %ld \"%s\")", QuoteScriptText(args.texts[0]).Chars());
    return 0;
}

// Asks the invoker of (class, event) with the key event registered for the call.
long AskKeyInvoker(qzClassRecord* classRecord, qzObject* object, qzKeyEvent* event, Bool* handled)
{
    // Searches by the class the caller names, not by the object's own class, so rows registered
    // for a class derived from qzWindow or qzApp are not considered here.
    ScriptEventInvoker invoker = FindEventInvoker(classRecord, "OnCharHook");
    if (!invoker)
        return 0;
    // Must stand before the invoker call and in the same scope: the invoker asks for the event's
    // id, and the registration ends when this function returns.
    ScriptEventRegistration registration(event, QZ_CLASSINFO(qzKeyEvent));
    ScriptEventArgs args;
    args.event = event;
    *handled = FALSE;
    return invoker(handled, object, "OnCharHook", args);
}

}  // namespace

void AddStandardEventInvokers()
{
    static Bool registered = FALSE;
    if (!registered) {
        // A second fill would append every row again, so later calls do nothing. The order of the
        // rows below matters where two classes share an event name, because the last matching row
        // wins.
        registered = TRUE;
        AddEventInvoker(QZ_CLASSINFO(qzObject), "OnDelete", InvokeDeletion);
        AddEventInvoker(QZ_CLASSINFO(qzTimer), "Notify", InvokeWithId);
        AddEventInvoker(QZ_CLASSINFO(qzWindow), "OnSize", InvokeSize);
        AddEventInvoker(QZ_CLASSINFO(qzWindow), "OnClose", InvokeClose);
        AddEventInvoker(QZ_CLASSINFO(qzWindow), "OnChar", InvokeChar);
        AddEventInvoker(QZ_CLASSINFO(qzWindow), "OnEvent", InvokeWithEvent);
        AddEventInvoker(QZ_CLASSINFO(qzWindow), "OnScroll", InvokeWithEvent);
        AddEventInvoker(QZ_CLASSINFO(qzWindow), "OnPaint", InvokeWithId);
        AddEventInvoker(QZ_CLASSINFO(qzPanel), "OnCommand", InvokePanelCommand);
        AddEventInvoker(QZ_CLASSINFO(qzPanel), "OnDefaultAction", InvokePanelDefaultAction);
        AddEventInvoker(QZ_CLASSINFO(qzFrame), "OnMenuCommand", InvokeFrameValue);
        AddEventInvoker(QZ_CLASSINFO(qzFrame), "OnMenuSelect", InvokeFrameValue);
        AddEventInvoker(QZ_CLASSINFO(qzFrame), "OnActivate", InvokeFrameValue);
        AddEventInvoker(QZ_CLASSINFO(qzToolBar), "OnLeftClick", InvokeToolLeftClick);
        AddEventInvoker(QZ_CLASSINFO(qzToolBar), "OnRightClick", InvokeToolRightClick);
        AddEventInvoker(QZ_CLASSINFO(qzToolBar), "OnMouseEnter", InvokeToolMouseEnter);
        AddEventInvoker(QZ_CLASSINFO(qzItem), "OnCommand", InvokeItemCommand);
        AddEventInvoker(QZ_CLASSINFO(qzMenu), "OnCommand", InvokeItemCommand);
        for (const char* event : {"OnAdvise", "OnExecute", "OnPoke", "OnRequest", "OnStartAdvise", "OnStopAdvise"})
            AddEventInvoker(QZ_CLASSINFO(qzConnection), event, InvokeConnection);
        AddEventInvoker(QZ_CLASSINFO(qzServer), "OnAcceptConnection", InvokeAcceptConnection);
        AddEventInvoker(QZ_CLASSINFO(qzServer), "OnAcceptConnectionEx", InvokeAcceptConnectionEx);
        AddEventInvoker(QZ_CLASSINFO(qzApp), "OnCharHook", InvokeAppCharHook);
        AddEventInvoker(QZ_CLASSINFO(qzWindow), "OnCharHook", InvokeWindowCharHook);
        // The grid and the HTML viewer are add-on libraries above the script host.
        AddEventInvoker("qzGenericGrid", "OnCellLeftClick", InvokeGridCell);
        AddEventInvoker("qzGenericGrid", "OnCellRightClick", InvokeGridCell);
        AddEventInvoker("qzGenericGrid", "OnChangeLabels", InvokeWithId);
        AddEventInvoker("qzGenericGrid", "OnChangeSelectionLabel", InvokeWithId);
        AddEventInvoker("qzGenericGrid", "OnCellChange", InvokeGridCellChange);
        AddEventInvoker("qzHtml", "OnOpenURL", InvokeOpenURL);
        AddEventInvoker("qzHtml", "OnSetStatusText", InvokeStatusText);
    }
}

void RegisterEventInvokers()
{
    // The table is filled before the engine starts, so scripts run by the engine find their events
    // already routable.
    AddStandardEventInvokers();
    StartScriptEngine();
}

// The window's turn ends the chain as soon as its callback has been asked: even an answer of 0
// returns here and the application is not asked. The application's turn comes when no window is
// active, the window is no script object, or it has no OnCharHook callback.
long ScriptCharHook(qzObject* application, qzKeyEvent* event)
{
    Bool handled = FALSE;
    qzWindow* active = qzGetActiveWindow();
    if (active && ScriptObjectId(active)) {
        long answer = AskKeyInvoker(QZ_CLASSINFO(qzWindow), active, event, &handled);
        if (handled)
            return answer;
    }
    long answer = AskKeyInvoker(QZ_CLASSINFO(qzApp), application, event, &handled);
    return handled ? answer : 0;
}

// ---- The callback script functions ----

long qzcObjectAddCallback(long id, const char* eventName, const char* functionName)
{
    if (!eventName || !functionName)
        return 0;
    // Any registered object will do, since every class allowed here is a kind of qzObject. This
    // check gives AddScriptCallback the registered id it relies on.
    if (FindScriptObjectOfClass(id, QZ_CLASSINFO(qzObject))) {
        AddScriptCallback(id, eventName, functionName);
        return 1;
    }
    scriptErrorStream << "Error in object-add-callback: could not find object " << id << ".\n";
    return 0;
}

long qzcObjectRemoveCallback(long id, const char* eventName)
{
    if (!eventName)
        return 0;
    if (FindScriptObjectOfClass(id, QZ_CLASSINFO(qzObject))) {
        RemoveScriptCallback(id, eventName);
        // Also the answer when the object is known but has no callback for the event.
        return 1;
    }
    scriptErrorStream << "Error in object-remove-callback: could not find object " << id << ".\n";
    return 0;
}

namespace {

long clipsObjectAddCallback(void* env)
{
    // With a wrong number of arguments nothing is attached and the script gets 0. Arguments are
    // counted from 1: id, event name, function name.
    if (EnvArgCountCheck(env, "qzcObjectAddCallback", EXACTLY, 3) == -1)
        return 0;
    long id = ScriptIdArgument(env, 1);
    const char* eventName = EnvRtnLexeme(env, 2);
    const char* functionName = EnvRtnLexeme(env, 3);
    return qzcObjectAddCallback(id, eventName, functionName);
}

long clipsObjectRemoveCallback(void* env)
{
    if (EnvArgCountCheck(env, "qzcObjectRemoveCallback", EXACTLY, 2) == -1)
        return 0;
    // An id outside the 32-bit range is read as 0.
    long id = ScriptIdArgument(env, 1);
    const char* eventName = EnvRtnLexeme(env, 2);
    return qzcObjectRemoveCallback(id, eventName);
}

}  // namespace

// The window names are second names for the same wrappers, so they accept any registered object
// too. The letter 'l' has to match the wrappers' long return type, because the engine calls them
// through it.
void RegisterCallbackScriptFunctions()
{
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("object-add-callback", 'l', clipsObjectAddCallback),
        SCRIPT_FUNCTION("window-add-callback", 'l', clipsObjectAddCallback),
        SCRIPT_FUNCTION("object-remove-callback", 'l', clipsObjectRemoveCallback),
        SCRIPT_FUNCTION("window-remove-callback", 'l', clipsObjectRemoveCallback),
    };
    DefineScriptFunctions(functions);
}
