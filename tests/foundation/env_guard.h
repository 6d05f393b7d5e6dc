// Sets environment variables of the process for one test and puts the old values back.
#ifndef MORVA_TESTS_FOUNDATION_ENV_GUARD_H
#define MORVA_TESTS_FOUNDATION_ENV_GUARD_H

#include <windows.h>

#include <string>
#include <vector>

namespace morvatest {

// Set stacks up what it replaces, and the destructor unwinds that stack.
class EnvGuard {
public:
    ~EnvGuard()
    {
        // Newest first, so a variable set twice ends with its value from before the first Set; a
        // null value removes it.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            SetEnvironmentVariableA(it->name.c_str(), it->had ? it->value.c_str() : nullptr);
    }
    void Set(const char* name, const char* value)
    {
        Saved s{name, "", false};
        char buf[4096];
        SetLastError(0);
        DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
        if (n > 0 && n < sizeof buf) {
            s.had = true;
            s.value = buf;
        } else if (n == 0 && GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
            // Length 0 without the not-found error means set but empty, hence SetLastError(0)
            // above.
            s.had = true;
        }
        saved.push_back(s);
        SetEnvironmentVariableA(name, value);
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved;
};

}  // namespace morvatest

#endif
