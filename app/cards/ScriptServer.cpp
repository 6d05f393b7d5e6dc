#include "app/cards/ScriptServer.h"

#include "app/cards/MorvaGlobals.h"

#include <cstring>

qzConnectionBase* (*ScriptConnectionMaker)(const char* topic) = nullptr;

// Topic names reach the server in whatever case the system's string handle kept, so "STDIO" is
// recognised in any case.
qzConnectionBase* vkDdeServer::OnAcceptConnection(const char* topic)
{
    if (!topic || (_stricmp(topic, "STDIO") == 0 && !StdioTopicAllowed) || !ScriptConnectionMaker)
        return nullptr;
    return ScriptConnectionMaker(topic);
}
