// The throw-away SQLite data source "p5test" of the ODBC tests, described by files of the test's
// own in its scratch folder (ODBCSYSINI and ODBCINI point there; the machine's own data sources
// are never read).
#ifndef MORVA_TESTS_ODBC_SOURCE_H
#define MORVA_TESTS_ODBC_SOURCE_H

#include <doctest/doctest.h>

#include <string>

#include "support/test_paths.h"

namespace morvatest {

// Writes the data source files into the folder (a Unix path) and removes the database file, once
// per run.
inline void PrepareOdbcSource(const std::string& unixFolder, const char* driver)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::string folder = "Z:" + unixFolder;
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA((folder + "/p5test.db").c_str());
    REQUIRE(WriteFile(folder + "/odbcinst.ini", std::string("[SQLite3]\nDescription=SQLite 3\nDriver=") + driver + "\n"));
    REQUIRE(WriteFile(folder + "/odbc.ini", "[p5test]\nDescription=Morva test data\nDriver=SQLite3\nDatabase=" +
                                                unixFolder + "/p5test.db\n"));
}

}  // namespace morvatest

#endif
