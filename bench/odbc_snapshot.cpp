// Record set snapshots of 10,000 and 50,000 rows of five columns (INTEGER, DOUBLE and three
// VARCHAR(20)) from a SQLite data source, then a walk over every row reading a text value. The
// time per row should not grow with the size of the result (ratio near 5 for five times the
// rows, where a walk that searched lists for each value would come near 25), and the memory a
// held row takes is printed.
#include "bench/bench.h"
#include "bench/bench_odbc.h"

#include "addons/odbc/qzRecordSet.h"

#include <cstring>
#include <string>

namespace {

const std::string unixFolder = MORVA_BENCH_ODBC_DIR;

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
    if (!morvabench::WriteDataSource(unixFolder, MORVA_BENCH_ODBC_DRIVER, "morvabench", "bench.db"))
        return 1;
    qzDatabase database;
    if (database.Open("morvabench") != 1) {
        std::printf("cannot open the data source (are ODBCSYSINI and ODBCINI set?): %s\n",
                    database.GetErrorMessage());
        return 1;
    }
    qzRecordSet setup(&database, qzOPEN_TYPE_SNAPSHOT);
    if (!setup.ExecuteSQL(morvabench::odbcTableSql) || !setup.ExecuteSQL(morvabench::odbcRowsSql)) {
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
    size_t before = morvabench::HeapBytesInUse();
    {
        qzRecordSet held(&database, qzOPEN_TYPE_SNAPSHOT);
        held.ExecuteSQL("SELECT id, amount, a, b, c FROM r");
        size_t after = morvabench::HeapBytesInUse();
        std::printf("%d rows held: %.0f bytes per row of five columns\n", held.GetNumberRecords(),
                    double(after - before) / held.GetNumberRecords());
    }
    morvabench::Ratio("read and walk 50,000 rows / 10,000 rows", large, small);
    morvabench::Ratio("walk 50,000 rows / 10,000 rows", walkLarge, walkSmall);
    return 0;
}
