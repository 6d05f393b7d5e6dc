// Dynamic data exchange through DDEML: servers that register a service name, clients that open
// conversations with a service on a topic, and the connection object that stands for one
// conversation on either side. Applications subclass the three classes and override the handlers.
//
// Everything runs on the GUI thread: DDEML calls back while messages are dispatched, also inside
// the nested loop of a synchronous transaction of this process (5000 ms time-out). A conversation
// ends only between its handlers' calls: the partner's end, or a Disconnect here, that comes while
// a handler of it runs a message loop takes effect once that handler has returned.
//
// DDE carries no identity of the partner: any program of the desktop may connect to a registered
// service. Servers exist only when the program creates them; handlers receive topic, item and data
// as untrusted text (received data is always NUL-terminated and whole: data longer than the
// transfer buffer comes in a block of its own for the handler's call), and a
// server's OnAcceptConnection is the place to refuse topics it does not serve.
#ifndef MORVA_FOUNDATION_QZDDE_H
#define MORVA_FOUNDATION_QZDDE_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"

#include <ddeml.h>

class qzConnection;
class qzConnectionBase;
class qzServer;

// Size of the transfer buffer shared by connections made without a buffer of their own.
const int qzIPC_BUFFER_SIZE = 4000;
// Clipboard format of text (CF_TEXT).
const int qzIPC_TEXT = 1;
// Time-out of every synchronous transaction, in milliseconds.
const int qzIPC_TIMEOUT = 5000;

// ---- What the application layer hands down ----
// The application's name, the title of the DDE error box. Null (no application object): the
// system's default title.
extern const char* (*qzAppNameHook)();

// ---- Process-wide set-up ----
// Initialises DDEML once (later calls do nothing); TRUE when an instance exists.
Bool qzIPCInitialize();
// Ends the DDEML instance, forgets the cached string handles and frees the shared buffer. Live
// connections lose their conversations (they are not told).
void qzIPCCleanUp();
// Delivers the partner disconnects the system did not report (OnDisconnect, as if the partner's
// end had been reported). A timer of the message loop calls it twice a second; callers that wait
// for a partner without a message loop may call it themselves.
void qzIPCCheckConversations();
// The DDEML instance identifier; 0 before qzIPCInitialize and after qzIPCCleanUp.
DWORD qzIPCGetInstance();

// Shows DDEML's last error for the instance in an information box.
void qzDDEPrintError();
// The text shown for a DDEML error code.
const char* qzDDEErrorText(UINT error);

// Building buffers of several NUL-terminated texts: copies the text (a negative length: all of
// it) into buffer at offset, adds a NUL and answers the offset after it. The caller sizes buffer.
int qzIPCCopyString(int offset, const char* text, char* buffer, int length = -1);
// The position just after the text's NUL.
const char* qzIPCNextString(const char* text);

// ---- IPC objects: the servers and clients of the process ----
class qzIPCObjectBase : public qzObject
{
public:
    qzIPCObjectBase();
    ~qzIPCObjectBase() override;

    const char* GetServiceName() const { return serviceName; }
    qzList& GetConnections() { return connections; }

    // Owned copy; null for clients and for servers before Create.
    char* serviceName;
    // The object's connections, not owned through the list.
    qzList connections;
};

class qzIPCObject : public qzIPCObjectBase
{
    QZ_DECLARE_ABSTRACT_CLASS(qzIPCObject)
public:
    // Appends itself to the process's list of IPC objects; destruction removes it.
    qzIPCObject();
    ~qzIPCObject() override;

    qzIPCObject(const qzIPCObject&) = delete;
    qzIPCObject& operator=(const qzIPCObject&) = delete;

    // Every live server and client in creation order.
    static qzList& AllObjects();
};

class qzServerBase : public qzIPCObject
{
public:
    virtual Bool Create(const char* service) = 0;
    // A new connection for a partner that asks for the topic, or null to refuse it. The default
    // accepts every topic with a plain qzConnection whose handlers refuse everything.
    virtual qzConnectionBase* OnAcceptConnection(const char* topic);
};

class qzServer : public qzServerBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzServer)
public:
    qzServer();
    // Unregisters the name, leaves the list of IPC objects, tells each connection OnDisconnect
    // (its conversation ends) and deletes those whose handler did not answer TRUE.
    ~qzServer() override;

    // Registers the service name with DDEML. FALSE (and the error box) when DDEML refuses.
    Bool Create(const char* service) override;
    // TRUE once Create succeeded: only then are conversations routed to this server.
    Bool IsRegistered() const { return registered; }

private:
    Bool registered;
};

class qzClientBase : public qzIPCObject
{
public:
    virtual Bool ValidHost(const char* host) = 0;
    virtual qzConnectionBase* MakeConnection(const char* host, const char* service, const char* topic) = 0;
    // The object for a new conversation; null leaves the conversation without one.
    virtual qzConnectionBase* OnMakeConnection();
};

class qzClient : public qzClientBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzClient)
public:
    qzClient();
    // Ends and deletes each of its connections once.
    ~qzClient() override;

    Bool ValidHost(const char* host) override;
    // The host is not used (DDE is local). Null when no server answers, or when OnMakeConnection
    // gave no object (the conversation then stays open, without an object).
    qzConnectionBase* MakeConnection(const char* host, const char* service, const char* topic) override;
};

// ---- Connections ----
class qzConnectionBase : public qzObject
{
public:
    qzConnectionBase();
    ~qzConnectionBase() override;

    qzConnectionBase(const qzConnectionBase&) = delete;
    qzConnectionBase& operator=(const qzConnectionBase&) = delete;

    // Handlers of transactions from the partner. Data, topic and item come from another program:
    // check them before use. Data is NUL-terminated; size counts the bytes received (the
    // terminator the partner sent included). Data is whole: in the transfer buffer when it fits,
    // otherwise in a block that lives for the call; when no block can be had the transaction is
    // refused before the handler is called.
    virtual Bool OnExecute(const char* topic, char* data, int size, int format);
    // Answers data for the item, or null. Leaving *size negative means a NUL-terminated text.
    virtual char* OnRequest(const char* topic, const char* item, int* size, int format);
    virtual Bool OnPoke(const char* topic, const char* item, char* data, int size, int format);
    virtual Bool OnStartAdvise(const char* topic, const char* item);
    virtual Bool OnStopAdvise(const char* topic, const char* item);
    virtual Bool OnAdvise(const char* topic, const char* item, char* data, int size, int format);
    // The partner ended the conversation. The default deletes this object and answers TRUE; an
    // override that answers TRUE must not touch the object afterwards either.
    virtual Bool OnDisconnect();

    // Transactions with the partner. A negative size means a NUL-terminated text; size + 1 bytes
    // are sent, so data must have one readable byte after size bytes (its terminator). Execute,
    // Poke, StartAdvise and StopAdvise answer TRUE only when the partner acknowledged the
    // transaction: one it refused, or one that failed or timed out, answers FALSE.
    virtual Bool Execute(const char* data, int size = -1, int format = qzIPC_TEXT) = 0;
    // The data in the transfer buffer (NUL-terminated, cut to fit), or null when none came.
    virtual char* Request(const char* item, int* size = nullptr, int format = qzIPC_TEXT) = 0;
    virtual Bool Poke(const char* item, const char* data, int size = -1, int format = qzIPC_TEXT) = 0;
    virtual Bool StartAdvise(const char* item) = 0;
    virtual Bool StopAdvise(const char* item) = 0;
    // Server side: offers data to the partners advised on the item of this topic. Data is
    // read during the call only.
    virtual Bool Advise(const char* item, const char* data, int size = -1, int format = qzIPC_TEXT) = 0;
    // Ends the conversation and leaves the owner's list; the object is not deleted.
    virtual Bool Disconnect() = 0;
    virtual void Spare(int value) = 0;

    const char* GetTopicName() const { return topicName; }
    qzServer* GetServer() const { return server; }
    HCONV GetConversation() const { return conversation; }
    char* GetBuffer() const { return buffer; }
    int GetBufferSize() const { return bufferSize; }
    // The server or client whose list holds this connection, or null.
    qzIPCObject* GetOwner() const { return owner; }
    // The most bytes an execute, poke or advise from the partner may carry (0: no bound). Larger
    // data is refused as not processed, with the reason on the debug output, before any handler
    // sees it: a server evaluating what it receives stays free for its other partners.
    void SetLargestData(long bytes) { largestData = bytes > 0 ? bytes : 0; }
    long GetLargestData() const { return largestData; }

    char* buffer;       // transfer buffer, not owned
    char* topicName;    // owned copy
    int bufferSize;
    qzServer* server;   // server side only
    HCONV conversation; // 0 until confirmed, and again once ended
    const char* adviseData;  // pending advise data, not owned; null when none
    int adviseSize;
    int adviseFormat;
    qzIPCObject* owner;
    long largestData;   // 0: any size
};

class qzConnection : public qzConnectionBase
{
    QZ_DECLARE_ABSTRACT_CLASS(qzConnection)
public:
    // A null buffer means the shared transfer buffer.
    qzConnection(char* buffer, int size);
    qzConnection();

    Bool Execute(const char* data, int size = -1, int format = qzIPC_TEXT) override;
    char* Request(const char* item, int* size = nullptr, int format = qzIPC_TEXT) override;
    Bool Poke(const char* item, const char* data, int size = -1, int format = qzIPC_TEXT) override;
    Bool StartAdvise(const char* item) override;
    Bool StopAdvise(const char* item) override;
    Bool Advise(const char* item, const char* data, int size = -1, int format = qzIPC_TEXT) override;
    Bool Disconnect() override;
    void Spare(int value) override;
};

// TRUE when the reply of a Request (data, and the size it gave) filled the transfer buffer
// without its terminator: the partner sent more than the buffer holds and the data is cut.
inline Bool qzIPCReplyCut(const qzConnectionBase* connection, const char* data, int size)
{
    return data && size > 0 && size >= connection->GetBufferSize() - 1 && data[size - 1] != 0;
}

#endif
