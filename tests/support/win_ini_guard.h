// Puts a WIN.INI entry back as it was when the test is done.
#ifndef MORVA_TESTS_SUPPORT_WIN_INI_GUARD_H
#define MORVA_TESTS_SUPPORT_WIN_INI_GUARD_H

#include <windows.h>

#include <string>

namespace morvatest {

class WinIniGuard {
public:
    WinIniGuard(const char* section, const char* entry) : section(section), entry(entry)
    {
        char buf[1024];
        GetProfileStringA(section, entry, "\x01missing", buf, sizeof buf);
        had = std::string(buf) != "\x01missing";
        value = buf;
    }
    ~WinIniGuard() { WriteProfileStringA(section.c_str(), entry.c_str(), had ? value.c_str() : nullptr); }
    WinIniGuard(const WinIniGuard&) = delete;
    WinIniGuard& operator=(const WinIniGuard&) = delete;

    // A null text removes the entry.
    void Set(const char* text) { WriteProfileStringA(section.c_str(), entry.c_str(), text); }

private:
    std::string section, entry, value;
    bool had;
};

}  // namespace morvatest

#endif
