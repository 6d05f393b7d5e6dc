// Script callbacks of objects, and the event invokers that call them.
//
// A script attaches a function of its own to an event of an object it can name:
// "(object-add-callback <id> OnPaint my-paint)". When the object's event operation runs, the
// object's routing subclass asks RouteScriptEvent for the invoker of its class and event; the
// invoker formats a call of the attached function with the object's id and the event's
// arguments, evaluates it and reports whether a script took the event. When none did, the
// class library's own behaviour runs:
//
//     void ScriptCanvas::OnPaint()
//     {
//         ScriptEventArgs args;
//         Bool handled = FALSE;
//         RouteScriptEvent(this, "OnPaint", args, &handled);
//         if (!handled)
//             qzCanvas::OnPaint();
//     }
//
// Key, mouse, scroll and command events travel as event records registered in the script object
// table for the length of the call (ScriptEventRegistration), so script functions can read them
// by id.
#ifndef MORVA_SCRIPTHOST_SCRIPTCALLBACKS_H
#define MORVA_SCRIPTHOST_SCRIPTCALLBACKS_H

#include "foundation/qzList.h"
#include "foundation/qzString.h"

class qzCommandEvent;
class qzKeyEvent;

// An object's callbacks: event name -> the list's own copy of a script function name, in the
// order they were added. A second callback for an event stands behind the first.
class ScriptCallbackList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(ScriptCallbackList)
public:
    ScriptCallbackList();
    ~ScriptCallbackList() override;
};

// The caller has checked that the id is registered; the list is made on first use.
void AddScriptCallback(long id, const char* eventName, const char* functionName);
// Removes the first callback for the event (names compared exactly); nothing when none.
void RemoveScriptCallback(long id, const char* eventName);
// The function of the first callback for the event, or null.
const char* FindScriptCallback(long id, const char* eventName);
// Deletes the id's callback list (the id's entry stays).
void DeleteScriptCallbacks(long id);

// What an event hands its invoker besides the object. Each row of the invoker table reads the
// fields it needs (see RegisterEventInvokers).
struct ScriptEventArgs {
    long values[6] = {};             // integer arguments in the row's order
    double reals[2] = {};            // positions
    const char* texts[3] = {};       // text from outside: DDE topic, item and data; URL; status text
    qzObject* event = nullptr;       // the key, mouse, scroll or command event, registered
    qzObject* other = nullptr;       // the item of a panel command, the new connection of a server
    const char* answerText = nullptr;  // out: the answer of "OnRequest" (the result record's text)
};

// An invoker sets *handled when a script took the event and answers the script's answer where
// its row has one. It receives the event's name, so one invoker serves events of one form.
typedef long (*ScriptEventInvoker)(Bool* handled, qzObject* object, const char* eventName, ScriptEventArgs& args);

// Registers an invoker for the event of a class and of the classes derived from it. A class of
// a library above the script host is named, and found once a program links it.
void AddEventInvoker(qzClassRecord* classRecord, const char* eventName, ScriptEventInvoker invoker);
void AddEventInvoker(const char* className, const char* eventName, ScriptEventInvoker invoker);
// The invoker of the last registration whose class the given class is a kind of, or null.
ScriptEventInvoker FindEventInvoker(const qzClassRecord* classRecord, const char* eventName);

// Fills the invoker table (once).
void AddStandardEventInvokers();
// AddStandardEventInvokers, then starts the engine, which registers every script function.
void RegisterEventInvokers();

// The routing step of an event operation: with an invoker for the object's class, clears
// *handled and answers the invoker's answer; without one, *handled stays FALSE and the answer
// is 0.
long RouteScriptEvent(qzObject* object, const char* eventName, ScriptEventArgs& args, Bool* handled);

// The destructor step of a script object: its "OnDelete" callback runs while the object is
// still registered, its callbacks go, then the object leaves the script object table.
void RaiseScriptObjectDeletion(qzObject* object);

// The application object's key hook: the active window's "OnCharHook" callback first, when the
// window is a script object; then the application's. A non-zero answer consumes the key.
long ScriptCharHook(qzObject* application, qzKeyEvent* event);

// The command event of the panel item or menu whose "OnCommand" callback is running, or null.
qzCommandEvent* CurrentScriptCommandEvent();

// Copy of an outside text that stands inside a quoted script string: "\" and the double quote
// are escaped, so the text cannot end the string and add commands of its own.
qzString QuoteScriptText(const char* text);

// Registers "object-add-callback", "window-add-callback", "object-remove-callback" and
// "window-remove-callback".
void RegisterCallbackScriptFunctions();
// Their implementations: 1 on success; 0 for a missing name or an unknown id, which writes
// "Error in object-add-callback: could not find object <id>." (or object-remove-callback).
long qzcObjectAddCallback(long id, const char* eventName, const char* functionName);
long qzcObjectRemoveCallback(long id, const char* eventName);

#endif
