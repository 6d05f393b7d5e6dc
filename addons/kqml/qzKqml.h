// KQML over DDE: agents exchange KQML messages as plain-text DDE data.
//
// An agent derives from these classes and overrides the two message handlers (OnKqmlExecute for
// executes, OnKqmlAdvise for advise data) and, where it answers queries with text, GetTextResult.
// A server keeps the results of queries (pending results) until peers fetch them by query id: a
// peer requests the item named by the query id in decimal. Task notices travel as advise data on
// the item "TASK"; a task manager is told of a server's start and end on the topic "ANY".
//
// DDE tells nothing of who the partner is, so a server takes every conversation; what protects
// it is that received texts are read strictly (KifParse refuses what is too long or malformed)
// and that handlers get only parsed messages.
#ifndef MORVA_ADDONS_KQML_QZKQML_H
#define MORVA_ADDONS_KQML_QZKQML_H

#include "addons/kqml/KifObject.h"
#include "foundation/qzDDE.h"
#include "foundation/qzString.h"

// Status codes of the last operation of a connection.
enum {
    qzKQML_OK = 1,
    qzKQML_SYNTAX_ERROR = 2,
    qzKQML_NOT_PERFORMATIVE = 3,
    qzKQML_NO_QUERY_ID = 4,
    qzKQML_NO_CONTENT = 5,
    qzKQML_BAD_TOPIC = 7,
    qzKQML_UNSUPPORTED = 8,
    qzKQML_RESULT_NOT_FOUND = 9,
    qzKQML_BUFFER_OVERFLOW = 10
};

// The text of a status code; "unknown error" for codes outside the table.
qzString qzKqmlStatusText(int code);

// One result kept for peers: the expression (owned) under its query id.
class qzKqmlPendingResult : public qzObject
{
public:
    qzKqmlPendingResult(KifObject* result, long queryId);
    ~qzKqmlPendingResult() override;

    KifObject* result;
    long queryId;
    int fetched;  // 1 once a peer or the agent has looked it up
};

class qzKqmlServer : public qzServer
{
public:
    qzKqmlServer();
    ~qzKqmlServer() override;

    // A new qzKqmlConnection owned by this server, for every topic.
    qzConnectionBase* OnAcceptConnection(const char* topic) override;

    // Takes the expression. With more results than the maximum, the oldest goes.
    void AddPendingResult(KifObject* expression, long queryId);
    // The expression of the oldest record with the query id (marked fetched), or null; it stays
    // the server's.
    KifObject* FindPendingResult(long queryId);
    // Deletes the record holding the expression (and the expression): 1, or 0 when none does.
    int RemovePendingResult(KifObject* expression);
    void ClearPendingResults();
    void PurgeFetchedResults();

    int GetMaxPendingResults() const { return maxPendingResults; }
    void SetMaxPendingResults(int maximum) { maxPendingResults = maximum; }
    qzList& GetPendingResults() { return pendingResults; }

    // TRUE while the object is a live KQML server (connections ask before reading its results).
    static Bool IsKqmlServer(const qzObject* object);

private:
    int maxPendingResults;
    qzList pendingResults;  // of qzKqmlPendingResult, oldest first
};

class qzKqmlConnection : public qzConnection
{
public:
    // The owner is the object that made the connection (not owned); the status starts at 1.
    explicit qzKqmlConnection(qzObject* owner = nullptr);

    Bool OnExecute(const char* topic, char* data, int size, int format) override;
    char* OnRequest(const char* topic, const char* item, int* size, int format) override;
    Bool OnAdvise(const char* topic, const char* item, char* data, int size, int format) override;

    // The handler of a received message (borrowed for the call: copy what is kept). Non-zero
    // acknowledges the transaction.
    virtual int OnKqmlExecute(KifObject* performative);
    // Parses the text and hands a performative to OnKqmlExecute; the status tells the outcome.
    virtual int ReceiveKqml(const qzString& text);
    // The owner server's pending result for the query id, or null (for a client's conversation).
    virtual KifObject* GetPendingResult(long queryId);
    // A text answer to a query; one that is not empty wins over a pending result.
    virtual qzString GetTextResult(long queryId);
    virtual int SendKqml(KifObject* expression);
    virtual int SendKqmlText(const qzString& text);
    // The reply to a query, parsed (the caller owns it), or null.
    virtual KifObject* RequestKqml(long queryId);
    virtual qzString RequestKqmlText(long queryId);
    virtual int StartAdviseKqml(KifObject* expression);
    virtual int StartAdviseKqmlText(const qzString& text);
    virtual int StopAdviseKqml(KifObject* expression);
    virtual int StopAdviseKqmlText(const qzString& text);
    virtual int AdviseKqml(KifObject* expression, long queryId);
    virtual int AdviseTask(const qzString& text, int unused = 0);
    virtual int NotifyTaskStarted(long taskId);
    virtual int NotifyTaskFinished(long taskId);
    virtual int OnKqmlAdvise(KifObject* performative);
    virtual int ReceiveKqmlAdvise(const qzString& text);

    int GetStatus() const { return status; }
    void SetStatus(int code) { status = code; }
    qzObject* GetKqmlOwner() const { return kqmlOwner; }

private:
    // Parses a received text and runs the handler (OnKqmlExecute or OnKqmlAdvise).
    int Receive(const qzString& text, Bool advise);
    // The reply to a request on the query id's item, whole, or null.
    const char* RequestReply(long queryId);

    int status;
    qzObject* kqmlOwner;
};

class qzKqmlClient : public qzClient
{
public:
    // A new qzKqmlConnection owned by this client.
    qzConnectionBase* OnMakeConnection() override;
};

// Tells the task manager reached through the service that the named server has started or
// finished: 1 when the task manager was reached, 0 otherwise.
int qzKqmlNotifyTaskManagerStarted(const qzString& serverName, const qzString& service = "TASK MANAGER");
int qzKqmlNotifyTaskManagerFinished(const qzString& serverName, const qzString& service = "TASK MANAGER");

#endif
