#include "foundation/qzDDE.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

#include <dde.h>

QZ_IMPLEMENT_ABSTRACT_CLASS(qzIPCObject, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzServer, qzIPCObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzClient, qzIPCObject)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzConnection, qzObject)

const char* (*qzAppNameHook)() = nullptr;

namespace {

// Names received from a partner: topics and services in connects, items in the rest.
const int kNameSize = 100;
const int kItemSize = 200;

DWORD ddeInstance = 0;
Bool ddeInitialised = FALSE;
qzList ipcObjects;
qzList stringHandles(qzListKeyString);  // name -> HSZ, stored in the data pointer
char* sharedBuffer = nullptr;
qzConnectionBase* pendingConnection = nullptr;

char* theSharedBuffer()
{
    if (!sharedBuffer) {
        sharedBuffer = new (std::nothrow) char[qzIPC_BUFFER_SIZE];
        if (sharedBuffer)
            sharedBuffer[0] = 0;
    }
    return sharedBuffer;
}

HSZ stringHandle(const char* name)
{
    if (!ddeInstance || !name)
        return 0;
    if (qzNode* node = stringHandles.Find(name))
        return reinterpret_cast<HSZ>(node->Data());
    HSZ handle = DdeCreateStringHandleA(ddeInstance, name, CP_WINANSI);
    if (handle)
        stringHandles.Append(name, reinterpret_cast<qzObject*>(handle));
    return handle;
}

// A name sent by the partner into buffer; FALSE when it does not fit whole (a cut name could
// match a service or item it is not).
Bool readName(HSZ handle, char* buffer, int size)
{
    buffer[0] = 0;
    if (!handle)
        return FALSE;
    DWORD length = DdeQueryStringA(ddeInstance, handle, nullptr, 0, CP_WINANSI);
    if ((int)length >= size)
        return FALSE;
    DdeQueryStringA(ddeInstance, handle, buffer, size, CP_WINANSI);
    buffer[size - 1] = 0;
    return TRUE;
}

// Copies received data into the connection's transfer buffer, cut so that a terminator always
// fits, and frees the handle. Answers the bytes copied.
int receiveData(char* buffer, int capacity, HDDEDATA data, Bool freeHandle)
{
    int copied = 0;
    if (buffer && capacity > 0) {
        DWORD total = data ? DdeGetData(data, nullptr, 0, 0) : 0;
        DWORD wanted = total < (DWORD)(capacity - 1) ? total : (DWORD)(capacity - 1);
        if (wanted > 0)
            copied = (int)DdeGetData(data, reinterpret_cast<LPBYTE>(buffer), wanted, 0);
        buffer[copied] = 0;
    }
    if (data && freeHandle)
        DdeFreeDataHandle(data);
    return copied;
}

// Data a partner sent to a server's handler: in the connection's transfer buffer when it fits,
// otherwise whole in a block of its own for the length of the call, so that a handler never
// takes a part of a command for the whole. Frees the handle.
struct ReceivedData {
    char* text = nullptr;
    int size = 0;
    char* own = nullptr;
    ~ReceivedData() { delete[] own; }
};

// FALSE when the data is larger than the connection takes, or a block for it could not be had:
// the transaction (named by what, for the debug output) is refused whole.
Bool receiveWhole(qzConnectionBase* connection, HDDEDATA data, ReceivedData* received, const char* what)
{
    DWORD total = data ? DdeGetData(data, nullptr, 0, 0) : 0;
    long largest = connection->GetLargestData();
    if (largest > 0 && total > (DWORD)largest) {
        qzDebugMsg("DDE: %s of %lu bytes not processed: larger than the %ld bytes the conversation takes\n", what,
                   (unsigned long)total, largest);
        DdeFreeDataHandle(data);
        return FALSE;
    }
    if (total < (DWORD)connection->GetBufferSize() || total >= (DWORD)INT_MAX) {
        if (total >= (DWORD)INT_MAX) {
            qzDebugMsg("DDE: %lu bytes of data refused; more than a transaction may carry\n", (unsigned long)total);
            if (data)
                DdeFreeDataHandle(data);
            return FALSE;
        }
        received->text = connection->GetBuffer();
        received->size = receiveData(received->text, connection->GetBufferSize(), data, TRUE);
        return TRUE;
    }
    received->own = new (std::nothrow) char[total + 1];
    if (!received->own) {
        qzDebugMsg("DDE: %lu bytes of data refused; no memory to hold them\n", (unsigned long)total);
        DdeFreeDataHandle(data);
        return FALSE;
    }
    received->text = received->own;
    received->size = receiveData(received->own, (int)total + 1, data, TRUE);
    return TRUE;
}

// Bytes sent for data of the given size: a negative size is the text's length; either way one
// more, the terminator.
DWORD bytesToSend(const char* data, int size)
{
    if (!data)
        return 0;
    if (size < 0)
        size = (int)strlen(data);
    return (DWORD)size + 1;
}

// The connection of a conversation and its entry: each IPC object in creation order, each
// connection in list order, first match.
qzConnectionBase* findConnection(HCONV conversation, qzIPCObject** ownerOut = nullptr, qzNode** entryOut = nullptr)
{
    if (!conversation)
        return nullptr;
    for (qzNode* o = ipcObjects.First(); o; o = o->Next()) {
        qzIPCObject* object = static_cast<qzIPCObject*>(o->Data());
        for (qzNode* c = object->connections.First(); c; c = c->Next()) {
            qzConnectionBase* connection = static_cast<qzConnectionBase*>(c->Data());
            if (connection && connection->conversation == conversation) {
                if (ownerOut)
                    *ownerOut = object;
                if (entryOut)
                    *entryOut = c;
                return connection;
            }
        }
    }
    return nullptr;
}

qzServer* findServer(const char* service)
{
    for (qzNode* o = ipcObjects.First(); o; o = o->Next()) {
        qzIPCObject* object = static_cast<qzIPCObject*>(o->Data());
        if (object->IsKindOf(QZ_CLASSINFO(qzServer)) && object->serviceName &&
            strcmp(object->serviceName, service) == 0 && static_cast<qzServer*>(object)->IsRegistered())
            return static_cast<qzServer*>(object);
    }
    return nullptr;
}

HDDEDATA onConnect(HSZ topicHandle, HSZ serviceHandle)
{
    char topic[kNameSize];
    char service[kNameSize];
    if (!readName(topicHandle, topic, sizeof topic) || !readName(serviceHandle, service, sizeof service))
        return (HDDEDATA)FALSE;
    qzServer* server = findServer(service);
    if (!server)
        return (HDDEDATA)FALSE;

    // A connection accepted earlier whose confirmation never came has no conversation: drop it.
    if (pendingConnection && !pendingConnection->conversation) {
        qzConnectionBase* orphan = pendingConnection;
        pendingConnection = nullptr;
        delete orphan;
    }

    qzConnectionBase* connection = server->OnAcceptConnection(topic);
    if (!connection)
        return (HDDEDATA)FALSE;
    connection->server = server;
    connection->owner = server;
    server->connections.Append(connection);
    connection->conversation = 0;
    delete[] connection->topicName;
    connection->topicName = qzCopyString(topic);
    pendingConnection = connection;
    return (HDDEDATA)TRUE;
}

HDDEDATA onDisconnect(HCONV conversation)
{
    qzIPCObject* owner = nullptr;
    qzNode* entry = nullptr;
    qzConnectionBase* connection = findConnection(conversation, &owner, &entry);
    if (!connection)
        return 0;
    // The conversation is over: nothing may end it again. The entry goes before the handler
    // runs, so a handler that deletes the object leaves nothing behind that points at it.
    connection->conversation = 0;
    owner->connections.DeleteNode(entry);
    connection->owner = nullptr;
    if (connection->OnDisconnect())
        return (HDDEDATA)TRUE;
    // The handler keeps the object: it stays listed.
    owner->connections.Append(connection);
    connection->owner = owner;
    return (HDDEDATA)FALSE;
}

// A conversation the partner has ended. Wine's DDEML tells the server side when a client ends a
// conversation but never tells a client that its server did; and a partner whose process died
// says nothing at all. Its window is gone then.
Bool conversationEnded(HCONV conversation)
{
    CONVINFO info;
    memset(&info, 0, sizeof info);
    info.cb = sizeof info;
    if (!DdeQueryConvInfo(conversation, QID_SYNC, &info))
        return TRUE;
    if (!(info.wStatus & ST_CONNECTED) || (info.wStatus & ST_TERMINATED))
        return TRUE;
    return info.hwndPartner && !IsWindow(info.hwndPartner);
}

// Ends a conversation. Wine's DDEML ends only conversations of the client side; for the server
// side the terminate message the protocol prescribes is sent to the partner directly, whose
// answer then ends the conversation here too.
Bool endConversationNow(HCONV conversation)
{
    CONVINFO info;
    memset(&info, 0, sizeof info);
    info.cb = sizeof info;
    Bool known = DdeQueryConvInfo(conversation, QID_SYNC, &info) != 0;
    if (DdeDisconnect(conversation))
        return TRUE;
    if (known && !(info.wStatus & ST_CLIENT) && (info.wStatus & ST_CONNECTED) && info.hwnd &&
        info.hwndPartner && IsWindow(info.hwndPartner))
        return PostMessageA(info.hwndPartner, WM_DDE_TERMINATE, (WPARAM)info.hwnd, 0) ? TRUE : FALSE;
    return FALSE;
}

Bool runningOnWine()
{
    static int known = -1;
    if (known < 0) {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        known = ntdll && GetProcAddress(ntdll, "wine_get_version") ? 1 : 0;
    }
    return known == 1;
}

// Wine's DDEML server follows the data of a request with a positive acknowledgement nobody asked
// for; the client's next transaction would take it for its own answer. With no transaction of
// ours outstanding, any acknowledgement from the partner is such a stray one: drop it, waiting
// up to waitMs for it to come. Its item atom is the one the data came with, already released:
// deleting it again would take a reference from every other program using that name (under load,
// peers' requests then failed for want of their item).
void dropStrayAcks(HCONV conversation, DWORD waitMs)
{
    if (!runningOnWine())
        return;
    CONVINFO info;
    memset(&info, 0, sizeof info);
    info.cb = sizeof info;
    if (!DdeQueryConvInfo(conversation, QID_SYNC, &info) || !info.hwnd)
        return;
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, info.hwnd, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE)) {
            if ((HWND)msg.wParam == info.hwndPartner) {
                FreeDDElParam(WM_DDE_ACK, msg.lParam);
                return;
            }
            DispatchMessageA(&msg);
            continue;
        }
        if (GetTickCount() - start >= waitMs)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_POSTMESSAGE);
    }
}

// Each conversation's own window (DDEML's) is watched, for two reasons.
// Wine's DDEML keeps a client conversation whose server ended it, and then refuses every new
// conversation with the same service and topic: when the partner's terminate comes to a client
// window, the conversation is ended from this side while DDEML still takes it for open (which
// frees it), and the handlers hear of it at once.
// And a handler may run a message loop (a script's yield, a box): a terminate from the partner
// dispatched there would end the conversation under the transaction DDEML is still serving, whose
// answer DDEML then posts through the freed conversation. While a handler of the conversation
// runs, the terminate is held back; it goes back in the queue once the handler has returned. So
// does an end asked for on this side (a handler that disconnects its own conversation).
const char* const kConversationProp = "qzDdeConversation";
const char* const kWindowProcProp = "qzDdeWindowProc";
// The depth of handlers of the conversation running, the partner of a held terminate, and an
// end asked for meanwhile.
const char* const kServingProp = "qzDdeServing";
const char* const kHeldTerminateProp = "qzDdeHeldTerminate";
const char* const kEndWantedProp = "qzDdeEndWanted";

// The message that ends a conversation asked to end while a handler of it ran.
UINT endMessage()
{
    static UINT message = RegisterWindowMessageA("qzDdeEndConversation");
    return message;
}

Bool endConversation(HCONV conversation);

void unwatchWindow(HWND window)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(window, kWindowProcProp));
    if (old)
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    RemovePropA(window, kWindowProcProp);
    RemovePropA(window, kConversationProp);
    RemovePropA(window, kServingProp);
    RemovePropA(window, kHeldTerminateProp);
    RemovePropA(window, kEndWantedProp);
}

LRESULT CALLBACK watchedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(window, kWindowProcProp));
    if (!old)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_DDE_TERMINATE && GetPropA(window, kServingProp)) {
        SetPropA(window, kHeldTerminateProp, reinterpret_cast<HANDLE>(wParam));
        return 0;
    }
    if (message == endMessage() && message) {
        if (HCONV conversation = reinterpret_cast<HCONV>(GetPropA(window, kConversationProp)))
            endConversation(conversation);
        return 0;
    }
    if (message == WM_DDE_TERMINATE && runningOnWine()) {
        HCONV conversation = reinterpret_cast<HCONV>(GetPropA(window, kConversationProp));
        CONVINFO info;
        memset(&info, 0, sizeof info);
        info.cb = sizeof info;
        if (conversation && DdeQueryConvInfo(conversation, QID_SYNC, &info) && (info.wStatus & ST_CLIENT) &&
            (info.wStatus & ST_CONNECTED) && (HWND)wParam == info.hwndPartner) {
            unwatchWindow(window);
            // The terminate goes back in the queue: it is the answer DdeDisconnect waits for.
            PostMessageA(window, WM_DDE_TERMINATE, wParam, lParam);
            DdeDisconnect(conversation);
            onDisconnect(conversation);
            return 0;
        }
    }
    if (message == WM_NCDESTROY)
        unwatchWindow(window);
    return CallWindowProcA(old, window, message, wParam, lParam);
}

// The conversation's window on this side, or null.
HWND conversationWindow(HCONV conversation)
{
    CONVINFO info;
    memset(&info, 0, sizeof info);
    info.cb = sizeof info;
    return conversation && DdeQueryConvInfo(conversation, QID_SYNC, &info) ? info.hwnd : nullptr;
}

// Answers the watched window, or null when the conversation has none.
HWND watchConversation(HCONV conversation)
{
    HWND window = conversationWindow(conversation);
    if (!window || GetPropA(window, kWindowProcProp))
        return window;
    LONG_PTR old = GetWindowLongPtrA(window, GWLP_WNDPROC);
    if (!old)
        return nullptr;
    SetPropA(window, kWindowProcProp, reinterpret_cast<HANDLE>(old));
    SetPropA(window, kConversationProp, reinterpret_cast<HANDLE>(conversation));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchedWindowProc));
    return window;
}

// TRUE while a handler of the conversation runs.
Bool conversationServing(HCONV conversation)
{
    HWND window = conversationWindow(conversation);
    return window && GetPropA(window, kServingProp) ? TRUE : FALSE;
}

// For the length of a handler's call: the partner's terminate waits until it has returned.
class Serving
{
public:
    explicit Serving(HCONV conversation) : window(watchConversation(conversation))
    {
        if (window)
            SetPropA(window, kServingProp, reinterpret_cast<HANDLE>(depth() + 1));
    }
    ~Serving()
    {
        // A window DDEML destroyed meanwhile (its instance ended) took its props along.
        if (!window || !IsWindow(window) || !GetPropA(window, kWindowProcProp))
            return;
        if (depth() > 1) {
            SetPropA(window, kServingProp, reinterpret_cast<HANDLE>(depth() - 1));
            return;
        }
        RemovePropA(window, kServingProp);
        // Queued, so DDEML has finished with the transaction before the conversation ends.
        if (HANDLE partner = RemovePropA(window, kHeldTerminateProp))
            PostMessageA(window, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(partner), 0);
        if (RemovePropA(window, kEndWantedProp))
            PostMessageA(window, endMessage(), 0, 0);
    }
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;

private:
    INT_PTR depth() const { return reinterpret_cast<INT_PTR>(GetPropA(window, kServingProp)); }
    HWND window;
};

// Ends a conversation; one whose handler runs ends once the handler has returned.
Bool endConversation(HCONV conversation)
{
    HWND window = conversationWindow(conversation);
    if (window && GetPropA(window, kServingProp)) {
        SetPropA(window, kEndWantedProp, reinterpret_cast<HANDLE>(1));
        return TRUE;
    }
    return endConversationNow(conversation);
}

HDDEDATA CALLBACK ddeCallback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                              ULONG_PTR, ULONG_PTR)
{
    int fmt = (int)(format & 0xFFFF);
    if (type == XTYP_CONNECT)
        return onConnect(hsz1, hsz2);
    if (type == XTYP_CONNECT_CONFIRM) {
        if (!pendingConnection)
            return (HDDEDATA)FALSE;
        pendingConnection->conversation = conversation;
        pendingConnection = nullptr;
        return (HDDEDATA)TRUE;
    }
    if (type == XTYP_DISCONNECT)
        return onDisconnect(conversation);

    qzConnectionBase* connection = findConnection(conversation);
    if (!connection)
        return 0;
    const char* topic = connection->topicName ? connection->topicName : "";
    char item[kItemSize];
    Serving serving(conversation);

    switch (type) {
    case XTYP_EXECUTE: {
        ReceivedData received;
        if (!receiveWhole(connection, data, &received, "an execute"))
            return (HDDEDATA)DDE_FNOTPROCESSED;
        return connection->OnExecute(topic, received.text, received.size, fmt) ? (HDDEDATA)DDE_FACK : 0;
    }
    case XTYP_REQUEST: {
        if (!readName(hsz2, item, sizeof item))
            return 0;
        int size = -1;
        char* answer = connection->OnRequest(topic, item, &size, fmt);
        if (!answer)
            return 0;
        return DdeCreateDataHandle(ddeInstance, reinterpret_cast<LPBYTE>(answer), bytesToSend(answer, size), 0,
                                   hsz2, format, 0);
    }
    case XTYP_POKE: {
        if (!readName(hsz2, item, sizeof item)) {
            if (data)
                DdeFreeDataHandle(data);
            return (HDDEDATA)DDE_FNOTPROCESSED;
        }
        ReceivedData received;
        if (!receiveWhole(connection, data, &received, "a poke"))
            return (HDDEDATA)DDE_FNOTPROCESSED;
        connection->OnPoke(topic, item, received.text, received.size, fmt);
        return (HDDEDATA)DDE_FACK;
    }
    case XTYP_ADVSTART:
        if (!readName(hsz2, item, sizeof item))
            return (HDDEDATA)FALSE;
        return (HDDEDATA)(intptr_t)(connection->OnStartAdvise(topic, item) ? TRUE : FALSE);
    case XTYP_ADVSTOP:
        if (!readName(hsz2, item, sizeof item))
            return (HDDEDATA)FALSE;
        return (HDDEDATA)(intptr_t)(connection->OnStopAdvise(topic, item) ? TRUE : FALSE);
    case XTYP_ADVREQ: {
        if (!connection->adviseData)
            return 0;
        HDDEDATA handle = DdeCreateDataHandle(ddeInstance, (LPBYTE)connection->adviseData,
                                              (DWORD)connection->adviseSize, 0, hsz2,
                                              (UINT)connection->adviseFormat, 0);
        connection->adviseData = nullptr;
        connection->adviseSize = 0;
        return handle;
    }
    case XTYP_ADVDATA: {
        if (!readName(hsz2, item, sizeof item)) {
            if (data)
                DdeFreeDataHandle(data);
            return 0;
        }
        ReceivedData received;
        if (!receiveWhole(connection, data, &received, "an advise"))
            return 0;
        return connection->OnAdvise(topic, item, received.text, received.size, fmt) ? (HDDEDATA)DDE_FACK : 0;
    }
    default:
        return 0;
    }
}

UINT_PTR checkTimer = 0;
const UINT kCheckPeriodMs = 500;

void CALLBACK checkTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    qzIPCCheckConversations();
}

// An acknowledged transaction (execute, poke, advise start and stop) succeeded when the partner
// said yes. Wine's DDEML hands back a result for a poke the partner refused: only the DDE_FACK
// flag of the answer tells.
Bool acknowledgedTransaction(HCONV conversation, HSZ item, const char* data, DWORD bytes, UINT format, UINT type)
{
    dropStrayAcks(conversation, 0);
    DWORD result = 0;
    HDDEDATA answer =
        DdeClientTransaction((LPBYTE)data, bytes, conversation, item, format, type, qzIPC_TIMEOUT, &result);
    return answer && (LOWORD(result) & DDE_FACK) ? TRUE : FALSE;
}

// A transaction about an item: poke (with data) or advise start and stop (without).
Bool itemTransaction(HCONV conversation, const char* item, const char* data, DWORD bytes, UINT format, UINT type)
{
    if (!conversation || !item)
        return FALSE;
    HSZ itemHandle = stringHandle(item);
    if (!itemHandle)
        return FALSE;
    return acknowledgedTransaction(conversation, itemHandle, data, bytes, format, type);
}

// Takes every connection off the object's list (the list first, so that handlers see a
// consistent state), and hands it to the function.
template <typename Fn>
void releaseConnections(qzIPCObject* object, Fn fn)
{
    while (qzNode* node = object->connections.First()) {
        qzConnectionBase* connection = static_cast<qzConnectionBase*>(node->Data());
        object->connections.DeleteNode(node);
        if (connection) {
            connection->owner = nullptr;
            fn(connection);
        }
    }
}

}  // namespace

// ---- Set-up ----

Bool qzIPCInitialize()
{
    if (ddeInitialised)
        return ddeInstance != 0;
    DWORD instance = 0;
    if (DdeInitializeA(&instance, ddeCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR)
        return FALSE;
    ddeInstance = instance;
    ddeInitialised = TRUE;
    // Partner disconnects the system does not report are found in the message loop instead.
    checkTimer = SetTimer(nullptr, 0, kCheckPeriodMs, checkTimerProc);
    return TRUE;
}

void qzIPCCheckConversations()
{
    static Bool checking = FALSE;
    if (checking || !ddeInstance)
        return;
    checking = TRUE;
    // A handler may change any list: start over after each disconnect delivered.
    Bool again = TRUE;
    while (again) {
        again = FALSE;
        for (qzNode* o = ipcObjects.First(); o && !again; o = o->Next()) {
            qzIPCObject* object = static_cast<qzIPCObject*>(o->Data());
            for (qzNode* c = object->connections.First(); c; c = c->Next()) {
                qzConnectionBase* connection = static_cast<qzConnectionBase*>(c->Data());
                // One whose handler runs ends once the handler has returned.
                if (connection && connection->conversation && !conversationServing(connection->conversation) &&
                    conversationEnded(connection->conversation)) {
                    HCONV ended = connection->conversation;
                    // A partner that vanished never said so: DDEML still holds the conversation.
                    DdeDisconnect(ended);
                    onDisconnect(ended);
                    again = TRUE;
                    break;
                }
            }
        }
    }
    checking = FALSE;
}

void qzIPCCleanUp()
{
    // Conversation handles die with the instance; no connection may use one afterwards.
    for (qzNode* o = ipcObjects.First(); o; o = o->Next()) {
        qzIPCObject* object = static_cast<qzIPCObject*>(o->Data());
        for (qzNode* c = object->connections.First(); c; c = c->Next())
            if (c->Data())
                static_cast<qzConnectionBase*>(c->Data())->conversation = 0;
    }
    pendingConnection = nullptr;
    if (checkTimer)
        KillTimer(nullptr, checkTimer);
    checkTimer = 0;
    if (ddeInstance)
        DdeUninitialize(ddeInstance);
    ddeInstance = 0;
    ddeInitialised = FALSE;
    stringHandles.Clear();
    delete[] sharedBuffer;
    sharedBuffer = nullptr;
}

DWORD qzIPCGetInstance()
{
    return ddeInstance;
}

const char* qzDDEErrorText(UINT error)
{
    switch (error) {
    case DMLERR_ADVACKTIMEOUT:
        return "A request for a synchronous advise transaction has timed out.";
    case DMLERR_BUSY:
        return "The response to the transaction caused the DDE_FBUSY bit to be set.";
    case DMLERR_DATAACKTIMEOUT:
        return "A request for a synchronous data transaction has timed out.";
    case DMLERR_DLL_NOT_INITIALIZED:
        return "A DDEML function was called without first calling the DdeInitialize function,\n\ror an invalid "
               "instance identifier\n\rwas passed to a DDEML function.";
    case DMLERR_DLL_USAGE:
        return "An application initialized as APPCLASS_MONITOR has\n\rattempted to perform a DDE transaction,\n\ror "
               "an application initialized as APPCMD_CLIENTONLY has \n\rattempted to perform server transactions.";
    case DMLERR_EXECACKTIMEOUT:
        return "A request for a synchronous execute transaction has timed out.";
    case DMLERR_INVALIDPARAMETER:
        return "A parameter failed to be validated by the DDEML.";
    case DMLERR_LOW_MEMORY:
        return "A DDEML application has created a prolonged race condition.";
    case DMLERR_MEMORY_ERROR:
        return "A memory allocation failed.";
    case DMLERR_NOTPROCESSED:
        return "A transaction failed.";
    case DMLERR_NO_CONV_ESTABLISHED:
        return "A client's attempt to establish a conversation has failed.";
    case DMLERR_POKEACKTIMEOUT:
        return "A request for a synchronous poke transaction has timed out.";
    case DMLERR_POSTMSG_FAILED:
        return "An internal call to the PostMessage function has failed. ";
    case DMLERR_REENTRANCY:
        return "Reentrancy problem.";
    case DMLERR_SERVER_DIED:
        return "A server-side transaction was attempted on a conversation\n\rthat was terminated by the client, or "
               "the server\n\rterminated before completing a transaction.";
    case DMLERR_SYS_ERROR:
        return "An internal error has occurred in the DDEML.";
    case DMLERR_UNADVACKTIMEOUT:
        return "A request to end an advise transaction has timed out.";
    case DMLERR_UNFOUND_QUEUE_ID:
        return "An invalid transaction identifier was passed to a DDEML function.\n\rOnce the application has "
               "returned from an XTYP_XACT_COMPLETE callback,\n\rthe transaction identifier for that callback is no "
               "longer valid.";
    default:
        return "Unrecognised error type.";
    }
}

void qzDDEPrintError()
{
    UINT error = ddeInstance ? DdeGetLastError(ddeInstance) : DMLERR_DLL_NOT_INITIALIZED;
    const char* title = qzAppNameHook ? qzAppNameHook() : nullptr;
    MessageBoxA(nullptr, qzDDEErrorText(error), title, MB_OK | MB_ICONINFORMATION);
}

int qzIPCCopyString(int offset, const char* text, char* buffer, int length)
{
    if (!text)
        text = "";
    if (length < 0)
        length = (int)strlen(text);
    memcpy(buffer + offset, text, (size_t)length);
    buffer[offset + length] = 0;
    return offset + length + 1;
}

const char* qzIPCNextString(const char* text)
{
    return text + strlen(text) + 1;
}

// ---- IPC objects ----

qzIPCObjectBase::qzIPCObjectBase() : serviceName(nullptr) {}

qzIPCObjectBase::~qzIPCObjectBase()
{
    delete[] serviceName;
    serviceName = nullptr;
}

qzIPCObject::qzIPCObject()
{
    ipcObjects.Append(this);
    serviceName = nullptr;
}

qzIPCObject::~qzIPCObject()
{
    // Connections still listed (a subclass that kept them) must not point back at this object.
    for (qzNode* c = connections.First(); c; c = c->Next())
        if (c->Data())
            static_cast<qzConnectionBase*>(c->Data())->owner = nullptr;
    connections.Clear();
    ipcObjects.DeleteObject(this);
}

qzList& qzIPCObject::AllObjects()
{
    return ipcObjects;
}

// ---- Servers ----

qzConnectionBase* qzServerBase::OnAcceptConnection(const char*)
{
    return new (std::nothrow) qzConnection();
}

qzServer::qzServer() : registered(FALSE) {}

qzServer::~qzServer()
{
    if (registered && ddeInstance) {
        HSZ name = stringHandle(serviceName);
        if (!DdeNameService(ddeInstance, name, 0, DNS_UNREGISTER))
            qzDDEPrintError();
    }
    registered = FALSE;
    ipcObjects.DeleteObject(this);
    releaseConnections(this, [](qzConnectionBase* connection) {
        if (connection == pendingConnection)
            pendingConnection = nullptr;
        if (!connection->OnDisconnect())
            delete connection;
    });
    delete[] serviceName;
    serviceName = nullptr;
}

Bool qzServer::Create(const char* service)
{
    if (!service)
        return FALSE;
    // The program's DDE instance starts with its first server or connection.
    qzIPCInitialize();
    delete[] serviceName;
    serviceName = qzCopyString(service);
    registered = FALSE;
    HSZ name = stringHandle(serviceName);
    if (!name || !DdeNameService(ddeInstance, name, 0, DNS_REGISTER)) {
        qzDDEPrintError();
        return FALSE;
    }
    registered = TRUE;
    return TRUE;
}

// ---- Clients ----

qzConnectionBase* qzClientBase::OnMakeConnection()
{
    return new (std::nothrow) qzConnection();
}

qzClient::qzClient() {}

qzClient::~qzClient()
{
    releaseConnections(this, [](qzConnectionBase* connection) { delete connection; });
}

Bool qzClient::ValidHost(const char*)
{
    return TRUE;
}

qzConnectionBase* qzClient::MakeConnection(const char*, const char* service, const char* topic)
{
    if (service && topic)
        qzIPCInitialize();
    if (!ddeInstance || !service || !topic)
        return nullptr;
    HSZ serviceHandle = stringHandle(service);
    HSZ topicHandle = stringHandle(topic);
    if (!serviceHandle || !topicHandle)
        return nullptr;
    HCONV conversation = DdeConnect(ddeInstance, serviceHandle, topicHandle, nullptr);
    if (!conversation)
        return nullptr;
    qzConnectionBase* connection = OnMakeConnection();
    if (!connection)
        return nullptr;
    connection->conversation = conversation;
    delete[] connection->topicName;
    connection->topicName = qzCopyString(topic);
    connection->owner = this;
    connections.Append(connection);
    watchConversation(conversation);
    return connection;
}

// ---- Connections ----

qzConnectionBase::qzConnectionBase()
    : buffer(nullptr), topicName(nullptr), bufferSize(0), server(nullptr), conversation(0), adviseData(nullptr),
      adviseSize(0), adviseFormat(0), owner(nullptr), largestData(0)
{
}

qzConnectionBase::~qzConnectionBase()
{
    if (pendingConnection == this)
        pendingConnection = nullptr;
    if (owner)
        owner->connections.DeleteObject(this);
    owner = nullptr;
    // A conversation nobody can answer any more would leave the partner waiting: end it.
    if (conversation && ddeInstance)
        endConversation(conversation);
    conversation = 0;
    delete[] topicName;
    topicName = nullptr;
}

Bool qzConnectionBase::OnExecute(const char*, char*, int, int)
{
    return FALSE;
}

char* qzConnectionBase::OnRequest(const char*, const char*, int*, int)
{
    return nullptr;
}

Bool qzConnectionBase::OnPoke(const char*, const char*, char*, int, int)
{
    return FALSE;
}

Bool qzConnectionBase::OnStartAdvise(const char*, const char*)
{
    return TRUE;
}

Bool qzConnectionBase::OnStopAdvise(const char*, const char*)
{
    return TRUE;
}

Bool qzConnectionBase::OnAdvise(const char*, const char*, char*, int, int)
{
    return FALSE;
}

Bool qzConnectionBase::OnDisconnect()
{
    delete this;
    return TRUE;
}

qzConnection::qzConnection(char* theBuffer, int size)
{
    if (theBuffer && size > 0) {
        buffer = theBuffer;
        bufferSize = size;
    } else {
        buffer = theSharedBuffer();
        bufferSize = buffer ? qzIPC_BUFFER_SIZE : 0;
    }
}

qzConnection::qzConnection()
{
    buffer = theSharedBuffer();
    bufferSize = buffer ? qzIPC_BUFFER_SIZE : 0;
}

Bool qzConnection::Execute(const char* data, int size, int format)
{
    if (!conversation || !data)
        return FALSE;
    return acknowledgedTransaction(conversation, 0, data, bytesToSend(data, size), (UINT)format, XTYP_EXECUTE);
}

char* qzConnection::Request(const char* item, int* size, int format)
{
    if (size)
        *size = 0;
    if (!conversation || !item)
        return nullptr;
    HSZ itemHandle = stringHandle(item);
    if (!itemHandle)
        return nullptr;
    // Callbacks run while the transaction waits; should the partner's disconnect delete this
    // object meanwhile, the reply still goes to the buffer, not into freed memory.
    char* target = buffer;
    int capacity = bufferSize;
    HCONV asked = conversation;
    dropStrayAcks(asked, 0);
    DWORD result = 0;
    HDDEDATA answer =
        DdeClientTransaction(nullptr, 0, asked, itemHandle, (UINT)format, XTYP_REQUEST, qzIPC_TIMEOUT, &result);
    if (!answer)
        return nullptr;
    dropStrayAcks(asked, 200);
    int copied = receiveData(target, capacity, answer, TRUE);
    if (size)
        *size = copied;
    return copied > 0 ? target : nullptr;
}

Bool qzConnection::Poke(const char* item, const char* data, int size, int format)
{
    if (!data)
        return FALSE;
    return itemTransaction(conversation, item, data, bytesToSend(data, size), (UINT)format, XTYP_POKE);
}

Bool qzConnection::StartAdvise(const char* item)
{
    return itemTransaction(conversation, item, nullptr, 0, qzIPC_TEXT, XTYP_ADVSTART);
}

Bool qzConnection::StopAdvise(const char* item)
{
    return itemTransaction(conversation, item, nullptr, 0, qzIPC_TEXT, XTYP_ADVSTOP);
}

Bool qzConnection::Advise(const char* item, const char* data, int size, int format)
{
    if (!ddeInstance || !item || !data || !topicName)
        return FALSE;
    adviseData = data;
    adviseSize = (int)bytesToSend(data, size);
    adviseFormat = format;
    Bool posted = DdePostAdvise(ddeInstance, stringHandle(topicName), stringHandle(item)) ? TRUE : FALSE;
    // DDEML asks for the data within the call; the pointer is the caller's and may not outlive it.
    adviseData = nullptr;
    adviseSize = 0;
    return posted;
}

Bool qzConnection::Disconnect()
{
    if (owner)
        owner->connections.DeleteObject(this);
    owner = nullptr;
    if (pendingConnection == this)
        pendingConnection = nullptr;
    if (!conversation)
        return FALSE;
    HCONV ended = conversation;
    conversation = 0;
    return endConversation(ended);
}

void qzConnection::Spare(int) {}
