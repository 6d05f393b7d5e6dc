// The help engine as the script host's tests see it: each call of the help client is written
// down in place of reaching the system's help program.
#ifndef MORVA_TESTS_SCRIPTHOST_HELP_CALLS_H
#define MORVA_TESTS_SCRIPTHOST_HELP_CALLS_H

#include <windows.h>

#include <string>
#include <vector>

namespace hosttest {

// "<file> <command>", with the keyword after it for a keyword search.
inline std::vector<std::string> helpCalls;

inline BOOL RecordHelp(HWND, const char* path, UINT command, ULONG_PTR data)
{
    std::string call = std::string(path) + " " + std::to_string(command);
    if (command == HELP_PARTIALKEY)
        call += std::string(" ") + reinterpret_cast<const char*>(data);
    helpCalls.push_back(call);
    return TRUE;
}

}  // namespace hosttest

#endif
