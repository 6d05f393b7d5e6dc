// The development window's DDE command server: service and topic "MORVA", one conversation at a
// time, one-letter commands sent as executes (the letter, one separating character, then the
// argument):
//   "B <file>"  runs a batch file          "L <file>"  loads constructs
//   "E <text>"  evaluates silently         "C"         clears the console
//   "Q"         does nothing               "R <line>"  restarts the application with a new
//                                                       command line
// Any other text shows "Received unknown DDE command.". Every command answers success except an
// "R" whose reset the application refused.
//
// Any program of the desktop may connect to a DDE service, so the server runs only while the
// user has switched it on (the setting "devServer"; StartDeveloperServer in ScriptHost.h).
#ifndef MORVA_SCRIPTHOST_DEVELOPERSERVER_H
#define MORVA_SCRIPTHOST_DEVELOPERSERVER_H

#include "foundation/qzDDE.h"

class vkDeveloperServer : public qzServer
{
public:
    // "MORVA" only, and only while no conversation of this server is open.
    qzConnectionBase* OnAcceptConnection(const char* topic) override;
};

class vkDeveloperConnection : public qzConnection
{
public:
    // Records itself as the open conversation; the destructor clears that.
    vkDeveloperConnection();
    ~vkDeveloperConnection() override;

    Bool OnExecute(const char* topic, char* data, int size, int format) override;
    // The empty text.
    char* OnRequest(const char* topic, const char* item, int* size, int format) override;
    // Accepted.
    Bool OnPoke(const char* topic, const char* item, char* data, int size, int format) override;
};

// The command of an execute: the first character, the argument from the third (a text of fewer
// than three characters has none). Answers the transaction's success.
Bool RunDeveloperCommand(const char* text);

#endif
