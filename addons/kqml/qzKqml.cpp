/*
 * Carries KQML messages over DDE as plain text. Incoming execute and advise data go through
 * Receive, which parses the text, refuses what is not a performative and lends the tree to a
 * handler; outgoing calls print a tree or pass text on. Servers hold query results in a list,
 * which their connections search when a peer requests an item named by a query id. Connections
 * keep a bare pointer to their owner, so a list of live servers, kept by the server constructor
 * and destructor, is consulted before that pointer is used as a server.
 */
#include "addons/kqml/qzKqml.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addons/kqml/KifParse.h"
#include "addons/kqml/qzKqmlMessage.h"

namespace {

// Every live KQML server, so that a connection reads pending results only from one.
qzList& LiveServers()
{
    // Allocated once and never deleted, so a server destroyed during program exit can still take
    // itself off the list.
    static qzList* servers = new qzList;
    return *servers;
}

// The reply of OnRequest for text results, shared by every connection; the DDE layer copies it
// before the next transaction can run.
qzString& ReplyText()
{
    static qzString* reply = new qzString;
    return *reply;
}

// The query id an item names: the decimal number it starts with, else 0.
long QueryIdOf(const char* item)
{
    long queryId = 0;
    // "%ld" stops at the first character that is not part of the number: "42" and "42abc" both
    // give 42, while "abc" gives 0.
    if (!item || std::sscanf(item, "%ld", &queryId) != 1)
        return 0;
    return queryId;
}

qzString ItemOf(long queryId)
{
    return qzString("%ld", queryId);
}

// The expression's text as a string.
qzString TextOf(KifObject* expression)
{
    char* text = expression ? expression->ToText() : nullptr;
    qzString result(text ? text : "");
    delete[] text;
    return result;
}

// The notice text with the server name between double quotes, its "\" and '"' escaped so that
// the name stays one string of the message whatever it holds.
qzString Notice(const char* performative, const qzString& serverName)
{
    qzString notice("(%s :server-name \"", performative);
    for (const char* c = serverName.Chars(); *c; c++) {
        // The backslash goes in just before the character it escapes. For "tell-started" and the
        // name a"b the notice is (tell-started :server-name "a\"b").
        if (*c == '\\' || *c == '"')
            notice += '\\';
        notice += *c;
    }
    notice += "\")";
    return notice;
}

int NotifyTaskManager(const char* performative, const qzString& serverName, const qzString& service)
{
    qzKqmlClient client;
    qzConnectionBase* base = client.MakeConnection(nullptr, service.Chars(), "ANY");
    if (!base)
        return 0;
    // The cast holds because qzKqmlClient::OnMakeConnection creates nothing but qzKqmlConnection
    // objects.
    qzKqmlConnection* connection = static_cast<qzKqmlConnection*>(base);
    // The result of the send is not looked at: the 1 returned below says that a conversation was
    // opened, not that the notice was acknowledged.
    connection->SendKqmlText(Notice(performative, serverName));
    connection->Disconnect();
    delete connection;
    return 1;
}

}  // namespace

qzString qzKqmlStatusText(int code)
{
    switch (code) {
    case qzKQML_OK:
        return "ok";
    case qzKQML_SYNTAX_ERROR:
        return "syntax error";
    case qzKQML_NOT_PERFORMATIVE:
        return "not a performative";
    case qzKQML_NO_QUERY_ID:
        return "no query id";
    case qzKQML_NO_CONTENT:
        return "no content";
    case qzKQML_BAD_TOPIC:
        return "bad topic";
    case qzKQML_UNSUPPORTED:
        return "unsupported";
    case qzKQML_RESULT_NOT_FOUND:
        return "result not found";
    case qzKQML_BUFFER_OVERFLOW:
        return "buffer overflow";
    default:
        return "unknown error";
    }
}

// ---- Pending results ----

qzKqmlPendingResult::qzKqmlPendingResult(KifObject* theResult, long theQueryId)
    : result(theResult), queryId(theQueryId), fetched(0)
{
}

qzKqmlPendingResult::~qzKqmlPendingResult() { KifDelete(result); }

// ---- Server ----

qzKqmlServer::qzKqmlServer() : maxPendingResults(1) { LiveServers().Append(this); }

qzKqmlServer::~qzKqmlServer()
{
    // Leaves the live list first, so that IsKqmlServer no longer vouches for this server once its
    // results are being freed.
    LiveServers().DeleteObject(this);
    ClearPendingResults();
}

Bool qzKqmlServer::IsKqmlServer(const qzObject* object)
{
    return object && LiveServers().Member(const_cast<qzObject*>(object)) ? TRUE : FALSE;
}

qzConnectionBase* qzKqmlServer::OnAcceptConnection(const char*)
{
    return new qzKqmlConnection(this);
}

void qzKqmlServer::AddPendingResult(KifObject* expression, long queryId)
{
    pendingResults.Append(new qzKqmlPendingResult(expression, queryId));
    // The new record is appended before the count is checked: with the initial maximum of 1, a
    // second result makes the count 2 and the first one is deleted with its expression. Pointers
    // to it obtained from FindPendingResult are then dead.
    if (pendingResults.Number() > maxPendingResults) {
        qzNode* oldest = pendingResults.First();
        delete (qzKqmlPendingResult*)oldest->Data();
        pendingResults.DeleteNode(oldest);
    }
}

KifObject* qzKqmlServer::FindPendingResult(long queryId)
{
    for (qzNode* node = pendingResults.First(); node; node = node->Next()) {
        qzKqmlPendingResult* record = (qzKqmlPendingResult*)node->Data();
        if (record->queryId == queryId) {
            // Marking does not remove the record, so a peer can ask again; it stays until it is
            // removed, purged, cleared or pushed out by newer results. Records may share a query
            // id, and the oldest one answers.
            record->fetched = 1;
            return record->result;
        }
    }
    return nullptr;
}

int qzKqmlServer::RemovePendingResult(KifObject* expression)
{
    for (qzNode* node = pendingResults.First(); node; node = node->Next()) {
        qzKqmlPendingResult* record = (qzKqmlPendingResult*)node->Data();
        // Compares addresses, not contents: an equal but separate tree is not found. On a match
        // the caller's pointer is dead after this call.
        if (record->result == expression) {
            delete record;
            pendingResults.DeleteNode(node);
            return 1;
        }
    }
    return 0;
}

void qzKqmlServer::ClearPendingResults()
{
    // Takes the head afresh each round, since the node just handled is gone.
    while (qzNode* node = pendingResults.First()) {
        delete (qzKqmlPendingResult*)node->Data();
        pendingResults.DeleteNode(node);
    }
}

void qzKqmlServer::PurgeFetchedResults()
{
    qzNode* node = pendingResults.First();
    while (node) {
        // The successor is read now because the node may be deleted below.
        qzNode* next = node->Next();
        qzKqmlPendingResult* record = (qzKqmlPendingResult*)node->Data();
        if (record->fetched) {
            delete record;
            pendingResults.DeleteNode(node);
        }
        node = next;
    }
}

// ---- Client ----

qzConnectionBase* qzKqmlClient::OnMakeConnection()
{
    return new qzKqmlConnection(this);
}

// ---- Connection ----

qzKqmlConnection::qzKqmlConnection(qzObject* owner) : status(qzKQML_OK), kqmlOwner(owner) {}

int qzKqmlConnection::Receive(const qzString& text, Bool advise)
{
    // KifParse refuses a text longer than it reads rather than reading it cut.
    KifObject* expression = KifParse(KIF_READ_TERM, text.Chars());
    if (!expression) {
        status = qzKQML_SYNTAX_ERROR;
        return 0;
    }
    if (!qzKqmlIsPerformative(expression)) {
        status = qzKQML_NOT_PERFORMATIVE;
        KifDelete(expression);
        return 0;
    }
    // The handler only borrows the tree, which is freed right after it returns.
    int result = advise ? OnKqmlAdvise(expression) : OnKqmlExecute(expression);
    KifDelete(expression);
    // Set after the handler, replacing any status it left. OK means that a performative was parsed
    // and handed over, even if the handler returned 0; a refusal shows only in the return value.
    status = qzKQML_OK;
    return result;
}

Bool qzKqmlConnection::OnExecute(const char*, char* data, int, int)
{
    // Goes through the virtual ReceiveKqml, so a derived class can see the raw text before it is
    // parsed.
    return ReceiveKqml(qzString(data)) ? TRUE : FALSE;
}

Bool qzKqmlConnection::OnAdvise(const char*, const char*, char* data, int, int)
{
    return ReceiveKqmlAdvise(qzString(data)) ? TRUE : FALSE;
}

// The default handlers return 0, so a message is not acknowledged unless a derived class overrides
// them.
int qzKqmlConnection::OnKqmlExecute(KifObject*) { return 0; }
int qzKqmlConnection::OnKqmlAdvise(KifObject*) { return 0; }
int qzKqmlConnection::ReceiveKqml(const qzString& text) { return Receive(text, FALSE); }
int qzKqmlConnection::ReceiveKqmlAdvise(const qzString& text) { return Receive(text, TRUE); }

char* qzKqmlConnection::OnRequest(const char*, const char* item, int* size, int)
{
    long queryId = QueryIdOf(item);
    qzString text = GetTextResult(queryId);
    if (text.Length() > 0) {
        // The returned pointer must outlive this call, which the local string does not, so the
        // text moves to the shared reply.
        ReplyText() = text;
        *size = text.Length();
        return ReplyText().GetData();
    }
    KifObject* expression = GetPendingResult(queryId);
    if (!expression) {
        status = qzKQML_OK;
        return nullptr;
    }
    char* printed = expression->ToText();
    if (!printed) {
        status = qzKQML_SYNTAX_ERROR;
        return nullptr;
    }
    size_t length = std::strlen(printed);
    // The terminating zero needs room too: a text of 100 characters fits only if bufferSize is at
    // least 101. A longer one is refused whole rather than cut.
    if (!buffer || length + 1 > (size_t)bufferSize) {
        status = qzKQML_BUFFER_OVERFLOW;
        delete[] printed;
        return nullptr;
    }
    std::memcpy(buffer, printed, length + 1);
    delete[] printed;
    return buffer;
}

KifObject* qzKqmlConnection::GetPendingResult(long queryId)
{
    // The owner may be a client, null or a server already destroyed; the cast below is valid only
    // after this check.
    if (!qzKqmlServer::IsKqmlServer(kqmlOwner))
        return nullptr;
    return static_cast<qzKqmlServer*>(kqmlOwner)->FindPendingResult(queryId);
}

// The empty default makes OnRequest go on to the pending results.
qzString qzKqmlConnection::GetTextResult(long) { return qzString(); }

int qzKqmlConnection::SendKqml(KifObject* expression)
{
    status = qzKQML_OK;
    char* text = expression ? expression->ToText() : nullptr;
    // A null expression, or one that gives no text, sends nothing and returns 0 with the status
    // still OK.
    if (!text)
        return 0;
    int result = Execute(text, -1, qzIPC_TEXT);
    delete[] text;
    return result;
}

int qzKqmlConnection::SendKqmlText(const qzString& text)
{
    status = qzKQML_OK;
    return Execute(text.Chars(), -1, qzIPC_TEXT);
}

const char* qzKqmlConnection::RequestReply(long queryId)
{
    int size = 0;
    // Id 42 requests the item "42", which QueryIdOf turns back into 42 at the other end. The
    // temporary string lives until the whole statement ends, so its characters stay valid during
    // the request.
    const char* data = Request(ItemOf(queryId).Chars(), &size, qzIPC_TEXT);
    // A reply that filled the transfer buffer was cut: never taken for the whole.
    if (data && qzIPCReplyCut(this, data, size))
        return nullptr;
    return data;
}

KifObject* qzKqmlConnection::RequestKqml(long queryId)
{
    status = qzKQML_OK;
    const char* data = RequestReply(queryId);
    if (!data)
        return nullptr;
    KifObject* expression = KifParse(KIF_READ_TERM, data);
    // The status tells the two null results apart: OK when no whole reply came, a syntax error
    // when one came but KifParse refused it, for instance for exceeding KIF_TEXT_LIMIT.
    // RequestKqmlText returns such a long reply unparsed.
    if (!expression)
        status = qzKQML_SYNTAX_ERROR;
    return expression;
}

qzString qzKqmlConnection::RequestKqmlText(long queryId)
{
    status = qzKQML_OK;
    const char* data = RequestReply(queryId);
    // A missing reply and an empty one look the same to the caller.
    return qzString(data ? data : "");
}

int qzKqmlConnection::StartAdviseKqml(KifObject* expression)
{
    // The printed message itself serves as the advise item, so StopAdviseKqml needs an expression
    // that prints the same text to name the same item.
    return StartAdviseKqmlText(TextOf(expression));
}

int qzKqmlConnection::StartAdviseKqmlText(const qzString& text)
{
    status = qzKQML_OK;
    return StartAdvise(text.Chars());
}

int qzKqmlConnection::StopAdviseKqml(KifObject* expression)
{
    return StopAdviseKqmlText(TextOf(expression));
}

int qzKqmlConnection::StopAdviseKqmlText(const qzString& text)
{
    status = qzKQML_OK;
    return StopAdvise(text.Chars());
}

int qzKqmlConnection::AdviseKqml(KifObject* expression, long queryId)
{
    status = qzKQML_OK;
    qzString text = TextOf(expression);
    // Here the item is the query id and the message is the data, unlike StartAdviseKqml, where the
    // message is the item.
    return Advise(ItemOf(queryId).Chars(), text.Chars(), -1, qzIPC_TEXT);
}

int qzKqmlConnection::AdviseTask(const qzString& text, int)
{
    status = qzKQML_OK;
    return Advise("TASK", text.Chars(), -1, qzIPC_TEXT);
}

int qzKqmlConnection::NotifyTaskStarted(long taskId)
{
    // Task 7 is announced as (started-task :task-id 7).
    return AdviseTask(qzString("(started-task :task-id %ld)", taskId));
}

int qzKqmlConnection::NotifyTaskFinished(long taskId)
{
    return AdviseTask(qzString("(finished-task :task-id %ld)", taskId));
}

// ---- Task manager ----

int qzKqmlNotifyTaskManagerStarted(const qzString& serverName, const qzString& service)
{
    return NotifyTaskManager("tell-started", serverName, service);
}

int qzKqmlNotifyTaskManagerFinished(const qzString& serverName, const qzString& service)
{
    return NotifyTaskManager("tell-finished", serverName, service);
}
