// One conversation with the script-evaluation DDE server: the peer sends script expressions
// (Execute) and asks for the value of the last result (Request of "type" or "value").
#ifndef MORVA_APP_SCRIPTAPI_SCRIPTEVALCONNECTION_H
#define MORVA_APP_SCRIPTAPI_SCRIPTEVALCONNECTION_H

#include "foundation/qzDDE.h"

class vkDdeConnection : public qzConnection
{
public:
    // Joins the list of open connections; leaves it when destroyed.
    vkDdeConnection(char* buffer, int size);
    ~vkDdeConnection() override;

    // Evaluates "(return-result <data>)" with the result record cleared first; always TRUE.
    Bool OnExecute(const char* topic, char* data, int size, int format) override;
    // "type": "string", "double", "long" or "unknown"; "value": the result's text, "%.4f" of a
    // float, "%ld" of an integer, or no data; any other item: no data. Names in any case.
    char* OnRequest(const char* topic, const char* item, int* size, int format) override;
    // The data are ignored; TRUE.
    Bool OnPoke(const char* topic, const char* item, char* data, int size, int format) override;
};

// The open conversations, in the order they were accepted (not owned).
extern qzList ScriptEvalConnections;

// The server's connection maker (ScriptConnectionMaker): a new conversation on the shared
// 4000-byte transfer buffer, taking executes and pokes up to the script host's bound
// ("largestExecute", 1 MB unless set).
qzConnectionBase* MakeScriptEvalConnection(const char* topic);

#endif
