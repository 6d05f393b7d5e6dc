/*
 * Gives CLIPS scripts access to parsed KQML messages through integer ids. A parsed text enters
 * through AddMessage, which makes its id the owner of every part id handed out later. Each wrapper
 * checks its argument count, turns an id back into a node, calls the library, and answers a
 * symbol, a number or, through IdOf, the id of another node. Two tables carry this state between
 * calls: one from id to node, one from message to its nodes. They must change together, since
 * DeleteMessage relies on the second to find what to remove from the first.
 */
#include "bindings/KqmlScriptFunctions.h"

#include <unordered_map>

#include "addons/kqml/qzKqml.h"
#include "addons/kqml/qzKqmlMessage.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"

namespace {

// ---- The ids scripts see ----

struct Handle {
    KifObject* node;
    // For the top node of a message this is the message's own id, so a part and its whole answer
    // the same value from MessageOf.
    long message;  // the id of the message the node belongs to; 0 for the shared empty node
};

// Id -> node, for every id given out and not yet taken back.
std::unordered_map<long, Handle>& Handles()
{
    // Allocated once and never destroyed, so the table stays usable while other static objects are
    // being torn down at exit.
    static auto* handles = new std::unordered_map<long, Handle>;
    return *handles;
}

// Message id -> the ids of its nodes (the message's own included), so that a node keeps its id
// and all go with the message.
std::unordered_map<long, std::unordered_map<const KifObject*, long>>& Messages()
{
    static auto* messages = new std::unordered_map<long, std::unordered_map<const KifObject*, long>>;
    return *messages;
}

// One counter serves messages, parts and the empty node, and it only goes up, so a stale id is not
// handed out again for another node. The first id is 1, which leaves 0 free to mean no expression.
long lastId = 0;
// Stays 0 until a script first meets the empty node.
long emptyId = 0;

// Enters a node under the next id. A message of 0 means the node is itself a whole message, which
// then becomes its own owner: if the counter stands at 4, NewId(node, 0) stores message 5 under id
// 5, while NewId(part, 5) stores message 5 under id 6.
long NewId(KifObject* node, long message)
{
    long id = ++lastId;
    Handles()[id] = Handle{node, message ? message : id};
    return id;
}

// The node of an id; null for 0 and for ids not (or no longer) given out.
KifObject* NodeOf(long id)
{
    auto found = Handles().find(id);
    return found == Handles().end() ? nullptr : found->second.node;
}

// Answers 0 both for an unknown id and for the empty node, and no message is ever filed under 0.
long MessageOf(long id)
{
    auto found = Handles().find(id);
    return found == Handles().end() ? 0 : found->second.message;
}

// The id of a node that belongs to the message; 0 for null.
long IdOf(KifObject* node, long message)
{
    if (!node)
        return 0;
    // The empty node is shared by all messages, so it is kept out of every message's list.
    // Otherwise deleting one message would take back an id that others still use.
    if (node == KifNull) {
        if (!emptyId) {
            emptyId = ++lastId;
            Handles()[emptyId] = Handle{KifNull, 0};
        }
        return emptyId;
    }
    // Without a live message there is nothing to tie the node's lifetime to, so no id is given.
    auto found = Messages().find(message);
    if (found == Messages().end())
        return 0;
    // The lookup inserts 0 for a node not seen before, which is the sign to make an id. The
    // reference stays good across NewId because that touches only the other table. Asking twice
    // for the same part therefore gives the same number.
    long& id = found->second[node];
    if (!id)
        id = NewId(node, message);
    return id;
}

// A new message owned by the script.
long AddMessage(KifObject* expression)
{
    if (!expression)
        return 0;
    long id = NewId(expression, 0);
    // The top node is listed among its own parts, so an accessor that returns it yields the
    // message's id, and deletion takes that id back with the rest.
    Messages()[id][expression] = id;
    return id;
}

// Deletes a whole message and takes back the ids of its nodes; an id of a part does nothing.
void DeleteMessage(long id)
{
    auto found = Messages().find(id);
    if (found == Messages().end())
        return;
    // The node must be fetched before the loop below, which erases the message's own handle too.
    // For message 1 with parts 2 and 3, all three ids go, and the next id given is still 4.
    KifObject* expression = NodeOf(id);
    for (const auto& part : found->second)
        Handles().erase(part.second);
    Messages().erase(found);
    // Comes last, once no id leads to the nodes any more.
    KifDelete(expression);
}

// ---- Wrappers ----

void* Symbol(void* env, const qzString& text)
{
    // Texts of any length are given whole.
    return EnvAddSymbol(env, text.Chars());
}

// The expression of argument position (null for 0 and unknown ids), and its message's id.
KifObject* Expression(void* env, int position, long* message = nullptr)
{
    // An unknown id gives a null node and message 0, so callers that look for null need no
    // separate check of the id.
    long id = ScriptIdArgument(env, position);
    if (message)
        *message = MessageOf(id);
    return NodeOf(id);
}

// An argument that is not text becomes the empty string, so the library is never handed a null
// keyword.
qzString Text(void* env, int position)
{
    const char* text = EnvRtnLexeme(env, position);
    return qzString(text ? text : "");
}

// One wrapper shape per argument list: (id), (keyword, id) and (index, id).
template <qzString (*accessor)(KifObject*)> void* StringOfId(void* env, const char* wrapper)
{
    // After a failed count check the arguments must not be read, so the wrapper leaves with an
    // answer of its declared type.
    if (EnvArgCountCheck(env, wrapper, EXACTLY, 1) == -1)
        return EnvAddSymbol(env, "");
    return Symbol(env, accessor(Expression(env, 1)));
}

// Unlike the string shapes, this one stops at a null expression and does not call the accessor.
// The part found is filed under the message of the argument, so parts of parts also belong to the
// whole message: content 2 of message 1 has its own parts owned by 1.
template <KifObject* (*accessor)(KifObject*)> long IdOfId(void* env, const char* wrapper)
{
    if (EnvArgCountCheck(env, wrapper, EXACTLY, 1) == -1)
        return 0;
    long message = 0;
    KifObject* expression = Expression(env, 1, &message);
    return expression ? IdOf(accessor(expression), message) : 0;
}

// The index goes to the accessor as given, narrowed to int; no range is checked here.
template <qzString (*accessor)(int, KifObject*)> void* StringOfIndex(void* env, const char* wrapper)
{
    if (EnvArgCountCheck(env, wrapper, EXACTLY, 2) == -1)
        return EnvAddSymbol(env, "");
    return Symbol(env, accessor((int)EnvRtnLong(env, 1), Expression(env, 2)));
}

// Combines the index of the first argument with the ownership rule of IdOfId, taking the message
// from the second argument. An accessor that answers the empty node yields the shared id, not 0.
template <KifObject* (*accessor)(int, KifObject*)> long IdOfIndex(void* env, const char* wrapper)
{
    if (EnvArgCountCheck(env, wrapper, EXACTLY, 2) == -1)
        return 0;
    long message = 0;
    KifObject* expression = Expression(env, 2, &message);
    return expression ? IdOf(accessor((int)EnvRtnLong(env, 1), expression), message) : 0;
}

void clipsKQMLDeleteExpression(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLDeleteExpression", EXACTLY, 1) == -1)
        return;
    DeleteMessage(ScriptIdArgument(env, 1));
}

long clipsKQMLIsPerformative(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLIsPerformative", EXACTLY, 1) == -1)
        return 0;
    return qzKqmlIsPerformative(Expression(env, 1));
}

void* clipsKQMLGetPerformative(void* env)
{
    return StringOfId<qzKqmlGetPerformative>(env, "clipsKQMLGetPerformative");
}

void* clipsKQMLGetFunctor(void* env) { return StringOfId<qzKqmlGetFunctor>(env, "clipsKQMLGetFunctor"); }

void* clipsKQMLGetKeywordValueString(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLGetKeywordValueString", EXACTLY, 2) == -1)
        return EnvAddSymbol(env, "");
    return Symbol(env, qzKqmlGetKeywordValueString(Text(env, 1), Expression(env, 2)));
}

long clipsKQMLGetKeywordValue(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLGetKeywordValue", EXACTLY, 2) == -1)
        return 0;
    // The message id is needed beside the node, because the value found is a part that must be
    // filed under its owner.
    long message = 0;
    KifObject* expression = Expression(env, 2, &message);
    return expression ? IdOf(qzKqmlGetKeywordValue(Text(env, 1), expression), message) : 0;
}

long clipsKQMLGetTaskId(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLGetTaskId", EXACTLY, 1) == -1)
        return 0;
    return qzKqmlGetTaskId(Expression(env, 1));
}

long clipsKQMLGetContent(void* env) { return IdOfId<qzKqmlGetContent>(env, "clipsKQMLGetContent"); }

void* clipsKQMLGetCapability(void* env)
{
    return StringOfId<qzKqmlGetCapability>(env, "clipsKQMLGetCapability");
}

void* clipsKQMLGetFunction(void* env) { return StringOfId<qzKqmlGetFunction>(env, "clipsKQMLGetFunction"); }

void* clipsKQMLGetInputDataString(void* env)
{
    return StringOfIndex<qzKqmlGetInputDataString>(env, "clipsKQMLGetInputDataString");
}

long clipsKQMLGetInputData(void* env) { return IdOfIndex<qzKqmlGetInputData>(env, "clipsKQMLGetInputData"); }

long clipsKQMLGetInputArgCount(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLGetInputArgCount", EXACTLY, 1) == -1)
        return 0;
    return qzKqmlGetInputArgCount(Expression(env, 1));
}

long clipsKQMLGetOutputData(void* env) { return IdOfId<qzKqmlGetOutputData>(env, "clipsKQMLGetOutputData"); }

void* clipsKQMLGetOutputDataString(void* env)
{
    return StringOfId<qzKqmlGetOutputDataString>(env, "clipsKQMLGetOutputDataString");
}

void* clipsKQMLGetLanguage(void* env) { return StringOfId<qzKqmlGetLanguage>(env, "clipsKQMLGetLanguage"); }

void* clipsKQMLMakeString(void* env) { return StringOfId<qzKqmlMakeString>(env, "clipsKQMLMakeString"); }

long clipsKQMLMakeExpression(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLMakeExpression", EXACTLY, 1) == -1)
        return 0;
    // Text is read directly and not through Text, so that an argument of the wrong type gives 0
    // instead of parsing an empty string. AddMessage also gives 0 when parsing yields null.
    const char* text = EnvRtnLexeme(env, 1);
    return text ? AddMessage(qzKqmlMakeExpression(text)) : 0;
}

long clipsKQMLGetNth(void* env) { return IdOfIndex<qzKqmlGetNth>(env, "clipsKQMLGetNth"); }

void* clipsKQMLGetNthString(void* env) { return StringOfIndex<qzKqmlGetNthString>(env, "clipsKQMLGetNthString"); }

long clipsKQMLGetLength(void* env)
{
    if (EnvArgCountCheck(env, "clipsKQMLGetLength", EXACTLY, 1) == -1)
        return 0;
    KifObject* expression = Expression(env, 1);
    return expression ? qzKqmlGetLength(expression) : 0;
}

void* clipsKQMLGetType(void* env) { return StringOfId<qzKqmlGetType>(env, "clipsKQMLGetType"); }

// The server name, and the task manager's service when given; either given as no text sends
// nothing (the engine has written its line).
long Notify(void* env, const char* wrapper, int (*notify)(const qzString&, const qzString&))
{
    if (EnvArgCountCheck(env, wrapper, AT_LEAST, 1) == -1)
        return 0;
    const char* server = EnvRtnLexeme(env, 1);
    // Left out, the service defaults to the name given here; null means an argument was given that
    // is not text.
    const char* service = OptionalLexeme(env, 2, "TASK MANAGER");
    if (!server || !service)
        return 0;
    qzString serverName = server, serviceName = service;
    // Runs before each notification, after the arguments have been accepted, so a bad call does
    // not start IPC.
    qzIPCInitialize();
    return notify(serverName, serviceName);
}

long clipsKQMLNotifyTaskManagerStarted(void* env)
{
    return Notify(env, "clipsKQMLNotifyTaskManagerStarted", qzKqmlNotifyTaskManagerStarted);
}

long clipsKQMLNotifyTaskManagerFinished(void* env)
{
    return Notify(env, "clipsKQMLNotifyTaskManagerFinished", qzKqmlNotifyTaskManagerFinished);
}

}  // namespace

void RegisterKqmlScriptFunctions()
{
    // The letter states what the wrapper returns and must match its C++ type: 'v' for void, 'l'
    // for long, 's' for a symbol returned as void*.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("kqml-delete-expression", 'v', clipsKQMLDeleteExpression),
        SCRIPT_FUNCTION("kqml-is-performative", 'l', clipsKQMLIsPerformative),
        SCRIPT_FUNCTION("kqml-get-performative", 's', clipsKQMLGetPerformative),
        SCRIPT_FUNCTION("kqml-get-functor", 's', clipsKQMLGetFunctor),
        SCRIPT_FUNCTION("kqml-get-keyword-value-string", 's', clipsKQMLGetKeywordValueString),
        SCRIPT_FUNCTION("kqml-get-keyword-value", 'l', clipsKQMLGetKeywordValue),
        SCRIPT_FUNCTION("kqml-get-task-id", 'l', clipsKQMLGetTaskId),
        SCRIPT_FUNCTION("kqml-get-content", 'l', clipsKQMLGetContent),
        SCRIPT_FUNCTION("kqml-get-capability", 's', clipsKQMLGetCapability),
        SCRIPT_FUNCTION("kqml-get-function", 's', clipsKQMLGetFunction),
        SCRIPT_FUNCTION("kqml-get-input-data-string", 's', clipsKQMLGetInputDataString),
        SCRIPT_FUNCTION("kqml-get-input-data", 'l', clipsKQMLGetInputData),
        SCRIPT_FUNCTION("kqml-get-input-arg-count", 'l', clipsKQMLGetInputArgCount),
        SCRIPT_FUNCTION("kqml-get-output-data", 'l', clipsKQMLGetOutputData),
        SCRIPT_FUNCTION("kqml-get-output-data-string", 's', clipsKQMLGetOutputDataString),
        SCRIPT_FUNCTION("kqml-get-language", 's', clipsKQMLGetLanguage),
        SCRIPT_FUNCTION("kqml-make-string", 's', clipsKQMLMakeString),
        SCRIPT_FUNCTION("kqml-make-expression", 'l', clipsKQMLMakeExpression),
        SCRIPT_FUNCTION("kqml-get-nth", 'l', clipsKQMLGetNth),
        SCRIPT_FUNCTION("kqml-get-nth-string", 's', clipsKQMLGetNthString),
        SCRIPT_FUNCTION("kqml-get-length", 'l', clipsKQMLGetLength),
        SCRIPT_FUNCTION("kqml-get-type", 's', clipsKQMLGetType),
        SCRIPT_FUNCTION("kqml-notify-task-manager-started", 'l', clipsKQMLNotifyTaskManagerStarted),
        SCRIPT_FUNCTION("kqml-notify-task-manager-finished", 'l', clipsKQMLNotifyTaskManagerFinished),
    };
    DefineScriptFunctions(functions);
}
