// Puts the application's settings back as they were when the test is done: the section "morva"
// of WIN.INI, the two event sounds of its section "sounds" and "morva.ini" in the Windows
// directory. Tests holding one take the ctest lock morva_win_ini. WIN.INI is reached only through
// the profile calls, which see the sections the system keeps elsewhere.
#ifndef MORVA_TESTS_SUPPORT_SETTINGS_GUARD_H
#define MORVA_TESTS_SUPPORT_SETTINGS_GUARD_H

#include "support/test_paths.h"
#include "support/win_ini_guard.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace morvatest {

class SettingsGuard {
public:
    SettingsGuard()
    {
        std::vector<char> buf(65536);
        DWORD n = GetProfileSectionA("morva", buf.data(), (DWORD)buf.size());
        section.assign(buf.data(), n);
        hadIni = GetFileAttributesA(IniPath().c_str()) != INVALID_FILE_ATTRIBUTES;
        if (hadIni)
            ini = ReadFile(IniPath());
        sounds.emplace_back(new WinIniGuard("sounds", "MORVAStart"));
        sounds.emplace_back(new WinIniGuard("sounds", "MORVAExit"));
    }
    ~SettingsGuard()
    {
        WriteProfileStringA("morva", nullptr, nullptr);
        if (!section.empty()) {
            std::string block = section + '\0';
            WriteProfileSectionA("morva", block.c_str());
        }
        if (hadIni)
            WriteFile(IniPath(), ini);
        else
            DeleteFileA(IniPath().c_str());
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

    // Starts from no settings at all: WIN.INI's section emptied, no "morva.ini".
    void Clear()
    {
        WriteProfileStringA("morva", nullptr, nullptr);
        DeleteFileA(IniPath().c_str());
    }

    static std::string IniPath()
    {
        char dir[MAX_PATH];
        UINT n = GetWindowsDirectoryA(dir, sizeof dir);
        return std::string(dir, n) + "\\morva.ini";
    }

private:
    std::string section;  // entries separated by zeros, as the profile call gives them
    std::string ini;
    bool hadIni = false;
    std::vector<std::unique_ptr<WinIniGuard>> sounds;
};

}  // namespace morvatest

#endif
