#include "app/scriptapi/ScriptEvalConnection.h"

#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptHost.h"

#include <cstdio>
#include <cstring>
#include <string>

qzList ScriptEvalConnections;

namespace {

const int transferSize = 4000;
// Shared by every conversation, made with the first and kept.
char* transferBuffer = nullptr;
char* replyBuffer = nullptr;

char* Reply()
{
    if (!replyBuffer)
        replyBuffer = new char[1000];
    return replyBuffer;
}

}  // namespace

qzConnectionBase* MakeScriptEvalConnection(const char*)
{
    if (!transferBuffer)
        transferBuffer = new char[transferSize];
    vkDdeConnection* connection = new vkDdeConnection(transferBuffer, transferSize);
    // The engine's scanner takes time in the square of a token's length: a text of some
    // megabytes would keep the program from its windows and peers for minutes. Ordinary scripts
    // stay far below the bound; the setting "largestExecute" moves it (0 or less: none).
    connection->SetLargestData(scriptHostSettings->largestExecute);
    return connection;
}

vkDdeConnection::vkDdeConnection(char* buffer, int size) : qzConnection(buffer, size)
{
    ScriptEvalConnections.Append(this);
}

vkDdeConnection::~vkDdeConnection()
{
    ScriptEvalConnections.DeleteObject(this);
}

Bool vkDdeConnection::OnExecute(const char*, char* data, int, int)
{
    Reply();
    CallbackResult.type = ScriptResultNone;
    // The DDE layer hands over the whole text, whatever its length: it is evaluated as sent.
    std::string command = "(return-result ";
    command += data ? data : "";
    command += ')';
    EvaluateScriptCommand(command.c_str());
    return TRUE;
}

// Item names are compared without regard to case: DDE hands them over as the system's string
// handles, which keep the case of whichever program first used the name.
char* vkDdeConnection::OnRequest(const char*, const char* item, int*, int)
{
    if (!item)
        return nullptr;
    if (_stricmp(item, "type") == 0) {
        switch (CallbackResult.type) {
        case ScriptResultString:
            return (char*)"string";
        case ScriptResultFloat:
            return (char*)"double";
        case ScriptResultInteger:
            return (char*)"long";
        default:
            return (char*)"unknown";
        }
    }
    if (_stricmp(item, "value") == 0) {
        switch (CallbackResult.type) {
        case ScriptResultString:
            return CallbackResult.text;
        case ScriptResultFloat:
            snprintf(Reply(), 1000, "%.4f", CallbackResult.real);
            return Reply();
        case ScriptResultInteger:
            snprintf(Reply(), 1000, "%ld", CallbackResult.integer);
            return Reply();
        default:
            return nullptr;
        }
    }
    return nullptr;
}

Bool vkDdeConnection::OnPoke(const char*, const char*, char*, int, int)
{
    return TRUE;
}
