// Calls of a script function with a wrong number of arguments, for the tables of argument checks.
#ifndef MORVA_TESTS_SUPPORT_WRONG_COUNTS_H
#define MORVA_TESTS_SUPPORT_WRONG_COUNTS_H

#include <string>
#include <vector>

namespace morvatest {

// A script function that takes a fixed number of arguments, and the name its count check gives.
struct FixedCount {
    const char* name;
    const char* check;
    int count;
};

// The calls of the function with one argument more and (when it takes any) one fewer than its
// count, each argument 0.
inline std::vector<std::string> WrongCountCalls(const char* name, int count)
{
    std::vector<std::string> calls;
    for (int given : {count + 1, count - 1}) {
        if (given < 0)
            continue;
        std::string call = std::string("(") + name;
        for (int i = 0; i < given; i++)
            call += " 0";
        calls.push_back(call + ")");
    }
    return calls;
}

}  // namespace morvatest

#endif
