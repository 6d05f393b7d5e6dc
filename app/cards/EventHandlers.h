// Event-handler tables: the script functions that scripts attach to named events.
//
// Each event class ("Text card", "Hypertext card", "Toplevel", or the type name of a diagram,
// hypertext or media type) has a table from event name to the name of a script function. Every
// place at which scripts may take part raises its event through one of the routines below:
//
//     if (RaiseScriptEvent("Toplevel", "OnMenuCommand", "%ld", (long)id) && ScriptAnswerIs(0))
//         return;  // vetoed
//
// The answering form clears the result record before it evaluates, so a handler that stores no
// answer never inherits one stored by an earlier handler.
#ifndef MORVA_APP_CARDS_EVENTHANDLERS_H
#define MORVA_APP_CARDS_EVENTHANDLERS_H

#include "foundation/qzList.h"

#include <cstdarg>

class PrologTerm;

// One registered handler: the event's name and the script function's name (owned copies).
class vkEventHandlerEntry : public qzObject
{
public:
    // A null name is copied as the empty text.
    vkEventHandlerEntry(const char* eventName, const char* functionName);
    ~vkEventHandlerEntry() override;
    vkEventHandlerEntry(const vkEventHandlerEntry&) = delete;
    vkEventHandlerEntry& operator=(const vkEventHandlerEntry&) = delete;

    const char* GetEventName() const { return eventName; }
    const char* GetFunctionName() const { return functionName; }

    char* eventName;
    char* functionName;
};

// The handlers of one event class, keyed by event name (at most one per name). The table owns
// its entries.
class vkEventHandlerTable : public qzList
{
public:
    vkEventHandlerTable();
    ~vkEventHandlerTable() override;

    // Replaces a handler of the same event name; always 1.
    int RegisterHandler(const char* eventName, const char* functionName);
    // The function name (the entry's own text), or null when the event has no handler.
    const char* FindHandler(const char* eventName);
    // Evaluates a call written from the clause term (function name and arguments between one
    // pair of parentheses, strings quoted and escaped), not wrapped in "return-result". Takes the
    // term over and deletes it; always 1.
    int RunHandlerCall(PrologTerm* call);
    // Deletes every entry and node.
    void DeleteHandlers();
};

// The tables keyed by event class. Lookups take the first node whose key equals the name
// exactly. The registry does not delete its tables by itself.
extern qzList EventHandlerRegistry;

// The first table of the event class, or null.
vkEventHandlerTable* FindEventHandlerTable(const char* eventClass);
// Appends a new empty table under the name, also when the name has one already (lookups go on
// finding the first).
vkEventHandlerTable* AddEventHandlerTable(const char* eventClass);
// Appends "Text card", "Hypertext card" and "Toplevel", in this order.
void CreateStandardEventHandlerTables();
// Deletes every table with its handlers and empties the registry.
void ClearEventHandlerRegistry();
// The reset: every table goes, then the three standard ones are made again.
void RebuildEventHandlerRegistry();

// The handler's function name for the event of the class, or null (no table, no handler).
const char* FindEventHandler(const char* eventClass, const char* eventName);

// The answering form: with a handler, clears CallbackResult and evaluates
// "(return-result (<handler> <arguments>))", the arguments formed printf-style from the format
// (null: none). Answers TRUE when a handler was called; its answer is then in CallbackResult.
Bool RaiseScriptEvent(const char* eventClass, const char* eventName, const char* argumentFormat = nullptr, ...)
    __attribute__((format(printf, 3, 4)));
// The same call without "return-result" around it; nothing is read back.
Bool RaiseScriptEventCall(const char* eventClass, const char* eventName, const char* argumentFormat = nullptr, ...)
    __attribute__((format(printf, 3, 4)));
// Both forms with the arguments as a va_list (answering: with "return-result", clearing the record).
Bool RaiseScriptEventV(const char* eventClass, const char* eventName, Bool answering, const char* argumentFormat,
                       va_list arguments);
// The notification form: the handler is called with the argument terms (a null-terminated list,
// taken over; deleted also when there is no handler) through RunHandlerCall.
Bool RaiseScriptNotification(const char* eventClass, const char* eventName, PrologTerm* firstArgument, ...);
// Whether a handler would hear the event: a caller raising many notifications (every image of a
// card deleted) makes their argument terms only then.
Bool HasScriptHandler(const char* eventClass, const char* eventName);

// TRUE when the result record holds the integer value (the veto is ScriptAnswerIs(0)).
Bool ScriptAnswerIs(long value);
// The integer in the result record when it is a non-zero integer, else 0 (the script id answered
// by "OnCreateMenuBar" and "OnCreateToolBar").
long ScriptAnswerId();

#endif
