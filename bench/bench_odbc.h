// The ODBC benchmarks' SQLite data sources, described by files the benchmark writes into the
// folder that ODBCSYSINI and ODBCINI name (tools/bench.sh).
#ifndef MORVA_BENCH_ODBC_H
#define MORVA_BENCH_ODBC_H

#include <windows.h>

#include <cstdio>
#include <string>

namespace morvabench {

// The table both benchmarks read: 50,000 rows of five columns (INTEGER, DOUBLE, three VARCHAR(20)).
const char* const odbcTableSql = "CREATE TABLE r(id INTEGER, amount DOUBLE, a VARCHAR(20), b VARCHAR(20), c VARCHAR(20))";
const char* const odbcRowsSql =
    "INSERT INTO r SELECT i, i * 0.5, 'alpha ' || i, 'beta ' || i, 'gamma ' || i FROM (WITH RECURSIVE n(i) AS "
    "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) SELECT i FROM n)";

inline bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// Writes the driver and data source files for one data source on a new, empty database file of
// the folder (a Unix path); prints why and answers false when they cannot be written.
inline bool WriteDataSource(const std::string& unixFolder, const char* driver, const std::string& name,
                            const std::string& databaseFile)
{
    std::string folder = "Z:" + unixFolder;
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA((folder + "/" + databaseFile).c_str());
    if (!WriteText(folder + "/odbcinst.ini", std::string("[SQLite3]\nDriver=") + driver + "\n") ||
        !WriteText(folder + "/odbc.ini",
                   "[" + name + "]\nDriver=SQLite3\nDatabase=" + unixFolder + "/" + databaseFile + "\n")) {
        std::printf("cannot write the data source files in %s\n", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace morvabench

#endif
