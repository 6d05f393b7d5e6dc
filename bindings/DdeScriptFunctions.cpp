/*
 * Connects scripts to DDE in both directions. Clients, servers and connections enter themselves
 * for event routing when constructed and leave it when destroyed. A connection's handlers offer
 * each event to the script and fall back on the base class when no script takes it, while the
 * server's handler lets script callbacks decide whether a conversation is accepted. The script
 * functions work the other way: they create these objects or find them by id and start
 * transactions. A transaction can run callbacks before it returns, which is why texts are copied
 * out of the engine first.
 */
#include "bindings/DdeScriptFunctions.h"

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "foundation/qzString.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"

namespace {

// Routes a connection event with the texts that came; the base handler's answer when no script
// takes it.
template <class BaseHandler>
long RouteConnectionEvent(qzConnection* connection, const char* eventName, const char* topic, const char* item,
                          const char* data, BaseHandler baseHandler)
{
    // The slots have fixed meanings: 0 is the topic, 1 the item and 2 the data. An event without
    // one of them passes null there and does not move the others up, so the data of OnExecute is
    // still in slot 2.
    ScriptEventArgs args;
    args.texts[0] = topic;
    args.texts[1] = item;
    args.texts[2] = data;
    return RouteOrRunBase(connection, QZ_CLASSINFO(qzConnection), eventName, args, baseHandler);
}

}  // namespace

// ---- Routing subclasses ----

ScriptConnection::ScriptConnection() { EnterRoutingObject(this, QZ_CLASSINFO(qzConnection)); }

// Leaving here keeps the table from naming a connection that is gone, whoever deletes it.
ScriptConnection::~ScriptConnection() { LeaveRoutingObject(this); }

Bool ScriptConnection::OnExecute(const char* topic, char* data, int size, int format)
{
    // The script sees the topic and data but not the size and format, which only the base handler
    // receives. The lambda can capture by reference because the call finishes before these
    // arguments go out of scope. Any nonzero answer counts as TRUE.
    return RouteConnectionEvent(this, "OnExecute", topic, nullptr, data, [&] {
               return (long)qzConnection::OnExecute(topic, data, size, format);
           }) != 0;
}

// Routes directly instead of through RouteConnectionEvent, because the answer is text and not a
// number. The handled flag alone decides whether the base handler runs; when a script took the
// event, size is left as the caller set it.
char* ScriptConnection::OnRequest(const char* topic, const char* item, int* size, int format)
{
    ScriptEventArgs args;
    args.texts[0] = topic;
    args.texts[1] = item;
    Bool handled = FALSE;
    RouteScriptObjectEvent(this, QZ_CLASSINFO(qzConnection), "OnRequest", args, &handled);
    if (!handled)
        return qzConnection::OnRequest(topic, item, size, format);
    // The result record's text, copied by the DDE layer before another evaluation can run.
    return const_cast<char*>(args.answerText);
}

Bool ScriptConnection::OnPoke(const char* topic, const char* item, char* data, int size, int format)
{
    return RouteConnectionEvent(this, "OnPoke", topic, item, data, [&] {
               return (long)qzConnection::OnPoke(topic, item, data, size, format);
           }) != 0;
}

// There is no data yet when an advise loop starts, so the third text is null.
Bool ScriptConnection::OnStartAdvise(const char* topic, const char* item)
{
    return RouteConnectionEvent(this, "OnStartAdvise", topic, item, nullptr, [&] {
               return (long)qzConnection::OnStartAdvise(topic, item);
           }) != 0;
}

Bool ScriptConnection::OnStopAdvise(const char* topic, const char* item)
{
    return RouteConnectionEvent(this, "OnStopAdvise", topic, item, nullptr, [&] {
               return (long)qzConnection::OnStopAdvise(topic, item);
           }) != 0;
}

Bool ScriptConnection::OnAdvise(const char* topic, const char* item, char* data, int size, int format)
{
    return RouteConnectionEvent(this, "OnAdvise", topic, item, data, [&] {
               return (long)qzConnection::OnAdvise(topic, item, data, size, format);
           }) != 0;
}

// DDE is started on first use, for programs that have not started it themselves.
ScriptClient::ScriptClient()
{
    qzIPCInitialize();
    EnterRoutingObject(this, QZ_CLASSINFO(qzClient));
}

ScriptClient::~ScriptClient() { LeaveRoutingObject(this); }

// Supplying a ScriptConnection makes the conversation's events reach scripts. Its constructor also
// enters it, which is how client-make-connection can answer with an id for it.
qzConnectionBase* ScriptClient::OnMakeConnection() { return new ScriptConnection; }

ScriptServer::ScriptServer(const char* service)
{
    qzIPCInitialize();
    // Entered before Create, so the server can already route events when the service becomes
    // available to clients.
    EnterRoutingObject(this, QZ_CLASSINFO(qzServer));
    Create(service);
}

ScriptServer::~ScriptServer() { LeaveRoutingObject(this); }

// Offers the conversation to two callbacks in turn. OnAcceptConnection receives a ready-made
// connection and answers yes or no; OnAcceptConnectionEx receives only the topic and answers with
// the id of a connection of its own. Null refuses the conversation.
qzConnectionBase* ScriptServer::OnAcceptConnection(const char* topic)
{
    ScriptEventArgs args;
    args.texts[0] = topic;
    Bool handled = FALSE;
    // The connection is built only when a callback is registered for this event, so none is made
    // and thrown away otherwise.
    if (FindEventInvoker(QZ_CLASSINFO(qzServer), "OnAcceptConnection")) {
        ScriptConnection* connection = new ScriptConnection;
        // The id is taken before the event because the pointer may be stale afterwards. The later
        // test only compares the pointer with what the table holds for the id and does not follow
        // it.
        long id = ScriptObjectId(connection);
        args.other = connection;
        long answer = RouteScriptObjectEvent(this, QZ_CLASSINFO(qzServer), "OnAcceptConnection", args, &handled);
        // The callback may have deleted the connection itself.
        Bool alive = FindScriptObject(id) == connection;
        if (handled && answer && alive)
            return connection;
        // A connection that was declined or not handled is deleted here, and the second callback
        // still gets its turn: an answer of 0 to the first event is not yet a refusal.
        if (alive)
            DeleteScriptObject(connection);
    }
    // The argument record is used again, so the connection offered before, which may now be
    // deleted, has to be cleared. The flag is reset too, or a handled first event would pass for
    // an answer to the second.
    args.other = nullptr;
    handled = FALSE;
    long answer = RouteScriptObjectEvent(this, QZ_CLASSINFO(qzServer), "OnAcceptConnectionEx", args, &handled);
    if (!handled || !answer)
        return nullptr;
    // The answer must name a connection a script made that carries no conversation yet: any other
    // number would be taken for an object it is not.
    qzObject* object = FindScriptObject(answer);
    // The tests run left to right: the object must exist before its class is asked for, and the
    // cast is valid only after IsKindOf has succeeded.
    qzConnection* connection = object && IsScriptCreatedObject(answer) && object->IsKindOf(QZ_CLASSINFO(qzConnection))
                                   ? static_cast<qzConnection*>(object)
                                   : nullptr;
    // A connection that already has a conversation or an owner is in use, so it is refused just
    // like an unknown id.
    if (!connection || connection->GetConversation() || connection->GetOwner()) {
        scriptErrorStream << "Server OnAcceptConnectionEx callback function should return the id of a free "
                             "connection made by connection-create; "
                          << answer << " is none: the conversation is refused.\n";
        return nullptr;
    }
    return connection;
}

// ---- Script functions ----

namespace {

// The wrapper's count checked under its name, the texts at the positions after the first copied
// for the call (transactions run callbacks that evaluate other commands), then the connection the
// first argument names; null after the engine's line or "Error in <function>: could not find
// connection <id>.".
qzConnection* ConnectionAndTexts(void* env, const char* check, int count, const char* function,
                                 qzString* first = nullptr, qzString* second = nullptr)
{
    if (EnvArgCountCheck(env, check, EXACTLY, count) == -1)
        return nullptr;
    // The positions are fixed: first is argument 2 and second is argument 3. A null pointer means
    // that the function takes no such text, and count has to cover the ones asked for.
    if ((first && !CopiedTextArgument(env, 2, first)) || (second && !CopiedTextArgument(env, 3, second)))
        return nullptr;
    return FindScriptObjectAs<qzConnection>(ScriptIdArgument(env, 1), function, "connection");
}

long clipsClientCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsClientCreate", EXACTLY, 0) == -1)
        return 0;
    // The pointer is not kept here: the constructor has entered the client, and from now on the id
    // is the script's hold on it.
    return ScriptObjectId(new ScriptClient);
}

long clipsClientMakeConnection(void* env)
{
    if (EnvArgCountCheck(env, "clipsClientMakeConnection", EXACTLY, 4) == -1)
        return 0;
    qzString host, service, topic;
    // All three texts are copied before the client is looked up, and the local strings keep them
    // valid until MakeConnection has returned, even if callbacks evaluate other commands
    // meanwhile.
    if (!CopiedTextArgument(env, 2, &host) || !CopiedTextArgument(env, 3, &service) ||
        !CopiedTextArgument(env, 4, &topic))
        return 0;
    qzClient* client = FindScriptObjectAs<qzClient>(ScriptIdArgument(env, 1), "client-make-connection", "client");
    if (!client)
        return 0;
    return ScriptObjectId(client->MakeConnection(host.Chars(), service.Chars(), topic.Chars()));
}

long clipsServerCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsServerCreate", EXACTLY, 1) == -1)
        return 0;
    qzString service;
    if (!CopiedTextArgument(env, 1, &service))
        return 0;
    // The constructor both enters the server and creates its service, so no separate start call is
    // needed.
    return ScriptObjectId(new ScriptServer(service.Chars()));
}

long clipsConnectionCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsConnectionCreate", EXACTLY, 0) == -1)
        return 0;
    return ScriptObjectId(new ScriptConnection);
}

long clipsConnectionAdvise(void* env)
{
    qzString item, data;
    qzConnection* connection = ConnectionAndTexts(env, "clipsConnectionAdvise", 3, "connection-advise", &item, &data);
    // The transaction's own result is the script's answer, and a failed lookup gives 0. Data
    // always goes out as text; scripts cannot choose another format.
    return connection ? connection->Advise(item.Chars(), data.Chars(), -1, qzIPC_TEXT) : 0;
}

long clipsConnectionExecute(void* env)
{
    qzString data;
    qzConnection* connection = ConnectionAndTexts(env, "clipsConnectionExecute", 2, "connection-execute", &data);
    return connection ? connection->Execute(data.Chars(), -1, qzIPC_TEXT) : 0;
}

long clipsConnectionDisconnect(void* env)
{
    qzConnection* connection = ConnectionAndTexts(env, "clipsConnectionDisconnect", 1, "connection-disconnect");
    return connection ? connection->Disconnect() : 0;
}

long clipsConnectionPoke(void* env)
{
    qzString item, data;
    qzConnection* connection = ConnectionAndTexts(env, "clipsConnectionPoke", 3, "connection-poke", &item, &data);
    return connection ? connection->Poke(item.Chars(), data.Chars(), -1, qzIPC_TEXT) : 0;
}

// Returns a symbol on every path, including failures, because the engine uses the pointer as a
// symbol and a null would not be one.
void* clipsConnectionRequest(void* env)
{
    qzString item;
    qzConnection* connection = ConnectionAndTexts(env, "clipsConnectionRequest", 2, "connection-request", &item);
    if (!connection)
        return EnvAddSymbol(env, "");
    int size = 0;
    const char* data = connection->Request(item.Chars(), &size, qzIPC_TEXT);
    // A reply longer than the transfer buffer arrives cut: the script gets no data rather than a part.
    if (!data || qzIPCReplyCut(connection, data, size))
        return EnvAddSymbol(env, "");
    // The engine keeps its own copy of the text in its symbol table, so the script's result does
    // not depend on the connection's buffer after this.
    return EnvAddSymbol(env, data);
}

long clipsConnectionStartAdvise(void* env)
{
    qzString item;
    qzConnection* connection =
        ConnectionAndTexts(env, "clipsConnectionStartAdvise", 2, "connection-start-advise", &item);
    return connection ? connection->StartAdvise(item.Chars()) : 0;
}

long clipsConnectionStopAdvise(void* env)
{
    qzString item;
    qzConnection* connection = ConnectionAndTexts(env, "clipsConnectionStopAdvise", 2, "connection-stop-advise", &item);
    return connection ? connection->StopAdvise(item.Chars()) : 0;
}

}  // namespace

void RegisterDdeScriptFunctions()
{
    // connection-request is the only entry with 's', since its wrapper returns an engine symbol;
    // the others return a long and use 'l'.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("client-create", 'l', clipsClientCreate),
        SCRIPT_FUNCTION("client-make-connection", 'l', clipsClientMakeConnection),
        SCRIPT_FUNCTION("server-create", 'l', clipsServerCreate),
        SCRIPT_FUNCTION("connection-create", 'l', clipsConnectionCreate),
        SCRIPT_FUNCTION("connection-advise", 'l', clipsConnectionAdvise),
        SCRIPT_FUNCTION("connection-execute", 'l', clipsConnectionExecute),
        SCRIPT_FUNCTION("connection-disconnect", 'l', clipsConnectionDisconnect),
        SCRIPT_FUNCTION("connection-poke", 'l', clipsConnectionPoke),
        SCRIPT_FUNCTION("connection-request", 's', clipsConnectionRequest),
        SCRIPT_FUNCTION("connection-start-advise", 'l', clipsConnectionStartAdvise),
        SCRIPT_FUNCTION("connection-stop-advise", 'l', clipsConnectionStopAdvise),
    };
    DefineScriptFunctions(functions);
}
