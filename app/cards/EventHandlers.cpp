/*
 * Keeps, for each event class, a table from event name to script function name, and turns a raised
 * event into the text of a script call given to EvaluateScriptCommand. RaiseCall builds that text
 * from a printf format and serves the three format-based routines; RaiseScriptNotification builds
 * a clause term instead and leaves the writing to RunHandlerCall. Handlers and callers share
 * CallbackResult: an answering raise clears it, the script fills it, and the ScriptAnswer
 * functions read it, so an answer has to be read before another event is raised.
 */
#include "app/cards/EventHandlers.h"

#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptEvaluation.h"

#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

qzList EventHandlerRegistry(qzListKeyString);

// ---- Entries and tables ----

vkEventHandlerEntry::vkEventHandlerEntry(const char* event, const char* function)
    : eventName(qzCopyString(event)), functionName(qzCopyString(function))
{
}

vkEventHandlerEntry::~vkEventHandlerEntry()
{
    delete[] eventName;
    delete[] functionName;
}

vkEventHandlerTable::vkEventHandlerTable() : qzList(qzListKeyString) {}

vkEventHandlerTable::~vkEventHandlerTable()
{
    DeleteHandlers();
}

int vkEventHandlerTable::RegisterHandler(const char* eventName, const char* functionName)
{
    if (!eventName)
        eventName = "";
    // The old entry is deleted before the new one copies its names, so neither argument may point
    // into the entry being replaced.
    if (qzNode* old = Find(eventName)) {
        delete old->Data();
        DeleteNode(old);
    }
    Append(eventName, new vkEventHandlerEntry(eventName, functionName));
    return 1;
}

// The pointer returned belongs to the entry and dies when the event is registered again or the
// table is cleared. A null name finds nothing, although RegisterHandler files a null name under
// the empty text.
const char* vkEventHandlerTable::FindHandler(const char* eventName)
{
    qzNode* node = eventName ? Find(eventName) : nullptr;
    return node ? ((vkEventHandlerEntry*)node->Data())->functionName : nullptr;
}

int vkEventHandlerTable::RunHandlerCall(PrologTerm* call)
{
    if (!call)
        return 1;
    // Written whole, however long: the writer quotes and escapes the strings, so a text from a
    // file or a menu stays one argument.
    std::ostringstream text;
    call->WriteLispExpr(text);
    // The written text holds the whole call by now, so the term can go before the script runs.
    delete call;
    EvaluateScriptCommand(text.str().c_str());
    return 1;
}

void vkEventHandlerTable::DeleteHandlers()
{
    while (qzNode* node = First()) {
        delete node->Data();
        DeleteNode(node);
    }
}

// ---- The registry ----

vkEventHandlerTable* FindEventHandlerTable(const char* eventClass)
{
    qzNode* node = eventClass ? EventHandlerRegistry.Find(eventClass) : nullptr;
    return node ? (vkEventHandlerTable*)node->Data() : nullptr;
}

vkEventHandlerTable* AddEventHandlerTable(const char* eventClass)
{
    vkEventHandlerTable* table = new vkEventHandlerTable;
    EventHandlerRegistry.Append(eventClass ? eventClass : "", table);
    return table;
}

void CreateStandardEventHandlerTables()
{
    AddEventHandlerTable("Text card");
    AddEventHandlerTable("Hypertext card");
    AddEventHandlerTable("Toplevel");
}

void ClearEventHandlerRegistry()
{
    while (qzNode* node = EventHandlerRegistry.First()) {
        delete (vkEventHandlerTable*)node->Data();
        EventHandlerRegistry.DeleteNode(node);
    }
}

// Tables added for other event classes go too, and their owners must add them again; a table
// pointer kept across this call is dangling.
void RebuildEventHandlerRegistry()
{
    ClearEventHandlerRegistry();
    CreateStandardEventHandlerTables();
}

const char* FindEventHandler(const char* eventClass, const char* eventName)
{
    vkEventHandlerTable* table = FindEventHandlerTable(eventClass);
    return table ? table->FindHandler(eventName) : nullptr;
}

// ---- Raising ----

namespace {

// Formats in two passes: the first only measures, on a copy, because a va_list can be walked just
// once. "%ld" with 42 measures 2, takes a buffer of 3 for the terminator and gives "42". A failed
// or empty formatting gives the empty text.
std::string FormatArguments(const char* format, va_list arguments)
{
    if (!format || !*format)
        return std::string();
    va_list copy;
    va_copy(copy, arguments);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::vector<char> text((size_t)n + 1);
    vsnprintf(text.data(), text.size(), format, arguments);
    return std::string(text.data(), (size_t)n);
}

// With a handler "on-menu" and the arguments "42" the script is "(on-menu 42)", or "(return-result
// (on-menu 42))" when answering. The argument text goes in as formed, so a format that passes
// strings must write their quotes itself.
Bool RaiseCall(const char* eventClass, const char* eventName, Bool answering, const char* format, va_list arguments)
{
    const char* handler = FindEventHandler(eventClass, eventName);
    if (!handler)
        return FALSE;
    // The handler's name is copied: the call may re-register the event and free the entry.
    std::string call = "(";
    call += handler;
    std::string text = FormatArguments(format, arguments);
    if (!text.empty()) {
        call += ' ';
        call += text;
    }
    call += ')';
    if (answering) {
        call = "(return-result " + call + ")";
        // Only the type is reset; the old integer stays, which is why the readers test the type
        // first. Without a handler this is not reached and the record keeps its earlier answer, so
        // callers test the returned value before the answer.
        CallbackResult.type = ScriptResultNone;
    }
    EvaluateScriptCommand(call.c_str());
    return TRUE;
}

}  // namespace

Bool RaiseScriptEventV(const char* eventClass, const char* eventName, Bool answering, const char* argumentFormat,
                       va_list arguments)
{
    return RaiseCall(eventClass, eventName, answering, argumentFormat, arguments);
}

Bool RaiseScriptEvent(const char* eventClass, const char* eventName, const char* argumentFormat, ...)
{
    va_list arguments;
    va_start(arguments, argumentFormat);
    Bool raised = RaiseCall(eventClass, eventName, TRUE, argumentFormat, arguments);
    va_end(arguments);
    return raised;
}

Bool RaiseScriptEventCall(const char* eventClass, const char* eventName, const char* argumentFormat, ...)
{
    va_list arguments;
    va_start(arguments, argumentFormat);
    Bool raised = RaiseCall(eventClass, eventName, FALSE, argumentFormat, arguments);
    va_end(arguments);
    return raised;
}

Bool RaiseScriptNotification(const char* eventClass, const char* eventName, PrologTerm* firstArgument, ...)
{
    vkEventHandlerTable* table = FindEventHandlerTable(eventClass);
    const char* handler = table ? table->FindHandler(eventName) : nullptr;
    // The arguments go into the call, or are deleted unheard, as they are taken: most events have
    // no handler, and a list of them took heap blocks for every event raised.
    PrologTerm* call = handler ? new PrologTerm(handler) : nullptr;
    va_list arguments;
    va_start(arguments, firstArgument);
    // The list must end in a null pointer, not a plain 0, since va_arg reads a pointer here. A
    // null first argument means a call without arguments.
    for (PrologTerm* term = firstArgument; term; term = va_arg(arguments, PrologTerm*)) {
        if (call)
            call->Append(term);
        else
            delete term;
    }
    va_end(arguments);
    if (!call)
        return FALSE;
    // A call exists only when a handler was found, so the table cannot be null here.
    table->RunHandlerCall(call);
    return TRUE;
}

Bool HasScriptHandler(const char* eventClass, const char* eventName)
{
    vkEventHandlerTable* table = FindEventHandlerTable(eventClass);
    return table && table->FindHandler(eventName) ? TRUE : FALSE;
}

Bool ScriptAnswerIs(long value)
{
    return CallbackResult.type == ScriptResultInteger && CallbackResult.integer == value;
}

long ScriptAnswerId()
{
    // An answer of 0 and no integer answer look the same to the caller.
    return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : 0;
}
