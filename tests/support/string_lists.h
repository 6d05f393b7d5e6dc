// Lists of texts shown in doctest's failure messages as {"a", "b"}.
#ifndef MORVA_TESTS_SUPPORT_STRING_LISTS_H
#define MORVA_TESTS_SUPPORT_STRING_LISTS_H

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace doctest {
template <>
struct StringMaker<std::vector<std::string>> {
    static String convert(const std::vector<std::string>& texts)
    {
        std::string joined = "{";
        for (const std::string& text : texts)
            joined += (joined.size() > 1 ? ", \"" : "\"") + text + "\"";
        return (joined + "}").c_str();
    }
};
}  // namespace doctest

#endif
