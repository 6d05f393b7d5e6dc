// Record set snapshots of 10,000 and 50,000 rows of five columns (INTEGER, DOUBLE and three
// VARCHAR(20)) from a SQLite data source, then a walk over every row reading a text value. The
// time per row should not grow with the size of the result (ratio near 5 for five times the
// rows, where a walk that searched lists for each value would come near 25), and the memory a
// held row takes is printed.
#include "bench/bench.h"

#include "addons/odbc/qzRecordSet.h"

#include <cstring>
#include <string>

namespace {

const std::string unixFolder = MORVA_BENCH_ODBC_DIR;

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// Bytes in use in the process's heaps (the runtime keeps a heap of its own).
size_t HeapBytes()
{
    HANDLE heaps[64];
    DWORD count = GetProcessHeaps(64, heaps);
    size_t bytes = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        PROCESS_HEAP_ENTRY entry = {};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

// Reads the table into a snapshot and walks it; the number of text bytes read.
long long ReadAndWalk(qzDatabase& database, int rows, double* walkSeconds)
{
    qzRecordSet set(&database, qzOPEN_TYPE_SNAPSHOT);
    std::string sql = "SELECT id, amount, a, b, c FROM r WHERE id <= " + std::to_string(rows);
    if (set.ExecuteSQL(sql.c_str()) != 1 || set.GetNumberRecords() != rows) {
        std::printf("reading %d rows failed: %s\n", rows, database.GetErrorMessage());
        std::exit(1);
    }
    long long bytes = 0;
    *walkSeconds = morvabench::Once([] {}, [&] {
        for (int ok = set.MoveFirst(); ok; ok = set.MoveNext()) {
            const char* text = (const char*)set.GetFieldDataPtr(3, SQL_VARCHAR);
            bytes += text ? (long long)std::strlen(text) : 0;
        }
    });
    return bytes;
}

}  // namespace

int main()
{
    // The data source files live in the folder that ODBCSYSINI and ODBCINI name (tools/bench.sh).
    std::string folder = "Z:" + unixFolder;
    CreateDirectoryA(folder.c_str(), nullptr);
    DeleteFileA((folder + "/bench.db").c_str());
    if (!WriteText(folder + "/odbcinst.ini", "[SQLite3]\nDriver=" MORVA_BENCH_ODBC_DRIVER "\n") ||
        !WriteText(folder + "/odbc.ini",
                   "[morvabench]\nDriver=SQLite3\nDatabase=" + unixFolder + "/bench.db\n")) {
        std::printf("cannot write the data source files in %s\n", folder.c_str());
        return 1;
    }
    qzDatabase database;
    if (database.Open("morvabench") != 1) {
        std::printf("cannot open the data source (are ODBCSYSINI and ODBCINI set?): %s\n",
                    database.GetErrorMessage());
        return 1;
    }
    qzRecordSet setup(&database, qzOPEN_TYPE_SNAPSHOT);
    if (!setup.ExecuteSQL("CREATE TABLE r(id INTEGER, amount DOUBLE, a VARCHAR(20), b VARCHAR(20), "
                          "c VARCHAR(20))") ||
        !setup.ExecuteSQL("INSERT INTO r SELECT i, i * 0.5, 'alpha ' || i, 'beta ' || i, "
                          "'gamma ' || i FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                          "SELECT i + 1 FROM n WHERE i < 50000) SELECT i FROM n)")) {
        std::printf("cannot make the table: %s\n", database.GetErrorMessage());
        return 1;
    }

    double walkSmall = 1e9, walkLarge = 1e9, walk = 0;
    double small = morvabench::Seconds([&] {
        morvabench::Keep(ReadAndWalk(database, 10000, &walk));
        walkSmall = walk < walkSmall ? walk : walkSmall;
    }, 3);
    double large = morvabench::Seconds([&] {
        morvabench::Keep(ReadAndWalk(database, 50000, &walk));
        walkLarge = walk < walkLarge ? walk : walkLarge;
    }, 3);

    // Memory a held row takes: the heap bytes the snapshot holds over its rows.
    size_t before = HeapBytes();
    {
        qzRecordSet held(&database, qzOPEN_TYPE_SNAPSHOT);
        held.ExecuteSQL("SELECT id, amount, a, b, c FROM r");
        size_t after = HeapBytes();
        std::printf("%d rows held: %.0f bytes per row of five columns\n", held.GetNumberRecords(),
                    double(after - before) / held.GetNumberRecords());
    }
    morvabench::Ratio("read and walk 50,000 rows / 10,000 rows", large, small);
    morvabench::Ratio("walk 50,000 rows / 10,000 rows", walkLarge, walkSmall);
    return 0;
}
