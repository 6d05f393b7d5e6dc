// Script functions on DDE servers, clients and conversations, and their routing subclasses.
//
// As a client a script makes a client, connects to a service and topic and then executes, pokes,
// requests and starts or stops advise loops. As a server it registers a service name and answers
// its peers through callbacks: "OnAcceptConnection" on the server receives the id of the
// connection that would carry a new conversation (attach the conversation's callbacks to it and
// answer 1), or "OnAcceptConnectionEx" answers the id of a connection the script made with
// "connection-create". The connection callbacks ("OnExecute", "OnRequest", "OnPoke",
// "OnStartAdvise", "OnStopAdvise", "OnAdvise") receive the connection id, the event, the topic,
// the item and the data, exactly as they came.
#ifndef MORVA_BINDINGS_DDESCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_DDESCRIPTFUNCTIONS_H

#include "foundation/qzDDE.h"

// A conversation made for a script: its transactions go to the script's callbacks first. Entered
// in the script object table as a qzConnection.
class ScriptConnection : public qzConnection
{
public:
    ScriptConnection();
    ~ScriptConnection() override;

    Bool OnExecute(const char* topic, char* data, int size, int format) override;
    char* OnRequest(const char* topic, const char* item, int* size, int format) override;
    Bool OnPoke(const char* topic, const char* item, char* data, int size, int format) override;
    Bool OnStartAdvise(const char* topic, const char* item) override;
    Bool OnStopAdvise(const char* topic, const char* item) override;
    Bool OnAdvise(const char* topic, const char* item, char* data, int size, int format) override;
};

// A client whose conversations are ScriptConnections; entered as a qzClient.
class ScriptClient : public qzClient
{
public:
    ScriptClient();
    ~ScriptClient() override;

    qzConnectionBase* OnMakeConnection() override;
};

// A server registered under the service name, entered as a qzServer. It refuses every
// conversation that neither of its accept callbacks takes.
class ScriptServer : public qzServer
{
public:
    explicit ScriptServer(const char* service);
    ~ScriptServer() override;

    qzConnectionBase* OnAcceptConnection(const char* topic) override;
};

// Registers the DDE family.
void RegisterDdeScriptFunctions();

#endif
