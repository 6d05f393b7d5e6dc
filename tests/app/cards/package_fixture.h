// What the package tests share: listings of scratch folders, to show that nothing was written
// where it should not be.
#ifndef MORVA_TESTS_APP_CARDS_PACKAGE_FIXTURE_H
#define MORVA_TESTS_APP_CARDS_PACKAGE_FIXTURE_H

#include "support/test_paths.h"

#include <windows.h>

#include <set>
#include <string>

namespace packagetest {

// Every file and folder below the folder, with each file's size: "sub\", "sub\a.txt 12".
inline void ListInto(const std::string& folder, const std::string& prefix, std::set<std::string>& out)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = data.cFileName;
        if (name == "." || name == "..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out.insert(prefix + name + "\\");
            ListInto(folder + "\\" + name, prefix + name + "\\", out);
        } else
            out.insert(prefix + name + " " + std::to_string(data.nFileSizeLow));
    } while (FindNextFileA(h, &data));
    FindClose(h);
}

inline std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> out;
    ListInto(folder, "", out);
    return out;
}

}  // namespace packagetest

#endif
