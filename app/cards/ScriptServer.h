// The script-evaluation DDE server: started at start-up with "-server" on the service named by
// "-port", it lets other programs evaluate script expressions and read back their results.
#ifndef MORVA_APP_CARDS_SCRIPTSERVER_H
#define MORVA_APP_CARDS_SCRIPTSERVER_H

#include "foundation/qzDDE.h"

// Accepts every topic except "STDIO", which it accepts only with "-pipe" (StdioTopicAllowed).
class vkDdeServer : public qzServer
{
public:
    qzConnectionBase* OnAcceptConnection(const char* topic) override;
};

// Makes the connection that evaluates a conversation's commands; the script functions' layer
// installs it when the program starts. Null: every conversation is refused.
extern qzConnectionBase* (*ScriptConnectionMaker)(const char* topic);

#endif
