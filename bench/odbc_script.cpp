// The database script functions at work: a script reads snapshots of 10,000 and 50,000 rows of
// five columns (INTEGER, DOUBLE and three VARCHAR(20)) from a SQLite data source, then walks
// every row with "recordset-move-next", reading a text value with "recordset-get-char-data".
// The time per row should not grow with the size of the result (ratio near 5 for five times the
// rows, where values reached by walking lists would come near 25); the memory a held row takes
// is printed.
#include "bench/bench.h"
#include "bench/bench_odbc.h"

#include <cstdio>
#include <string>

#include "bindings/ScriptBindings.h"
#include "foundation/qzObject.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"

namespace {

const std::string unixFolder = MORVA_BENCH_ODBC_DIR;

long Integer(const std::string& expression)
{
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand(("(return-result " + expression + ")").c_str());
    return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : -1;
}

}  // namespace

int main()
{
    // The data source files live in the folder that ODBCSYSINI and ODBCINI name (tools/bench.sh).
    if (!morvabench::WriteDataSource(unixFolder, MORVA_BENCH_ODBC_DRIVER, "morvascripts", "script-bench.db"))
        return 1;
    InstallScriptBindings();
    qzClassRecord::InitializeClasses();
    RegisterEventInvokers();
    ScriptEnvironment();
    EvaluateScriptCommand("(defglobal ?*db* = (database-create))");
    if (Integer("(database-open ?*db* morvascripts)") != 1) {
        std::printf("cannot open the data source (are ODBCSYSINI and ODBCINI set?)\n");
        return 1;
    }
    EvaluateScriptCommand("(defglobal ?*setup* = (recordset-create ?*db* qzOPEN_TYPE_SNAPSHOT))");
    const std::string run = "(recordset-execute-sql ?*setup* \"";
    if (Integer(run + morvabench::odbcTableSql + "\")") != 1 || Integer(run + morvabench::odbcRowsSql + "\")") != 1) {
        std::printf("cannot make the table\n");
        return 1;
    }
    // Reads the rows into a new snapshot and walks it; answers the text bytes read.
    EvaluateScriptCommand(
        "(deffunction read-and-walk (?rows)"
        "  (bind ?rs (recordset-create ?*db* qzOPEN_TYPE_SNAPSHOT))"
        "  (recordset-execute-sql ?rs (str-cat \"SELECT id, amount, a, b, c FROM r WHERE id <= \" ?rows))"
        "  (bind ?bytes 0)"
        "  (bind ?ok (recordset-move-first ?rs))"
        "  (while (= ?ok 1)"
        "    (bind ?bytes (+ ?bytes (str-length (recordset-get-char-data ?rs 3))))"
        "    (bind ?ok (recordset-move-next ?rs)))"
        "  (recordset-delete ?rs)"
        "  ?bytes)");
    long smallBytes = Integer("(read-and-walk 10000)");
    long largeBytes = Integer("(read-and-walk 50000)");
    if (smallBytes <= 0 || largeBytes <= smallBytes) {
        std::printf("the walk read nothing (%ld and %ld text bytes)\n", smallBytes, largeBytes);
        return 1;
    }
    double small = morvabench::Seconds([] { EvaluateScriptCommand("(read-and-walk 10000)"); }, 3);
    double large = morvabench::Seconds([] { EvaluateScriptCommand("(read-and-walk 50000)"); }, 3);
    std::printf("read and walked by a script: 10,000 rows %.3f s, 50,000 rows %.3f s\n", small, large);

    // Memory a held row takes: the heap bytes a script's snapshot holds over its rows.
    size_t before = morvabench::HeapBytesInUse();
    long held = Integer("(recordset-create ?*db* qzOPEN_TYPE_SNAPSHOT)");
    Integer("(recordset-execute-sql " + std::to_string(held) + " \"SELECT id, amount, a, b, c FROM r\")");
    size_t after = morvabench::HeapBytesInUse();
    long rows = Integer("(recordset-get-number-records " + std::to_string(held) + ")");
    std::printf("%ld rows held: %.0f bytes per row of five columns\n", rows, double(after - before) / rows);
    morvabench::Ratio("script read and walk of 50,000 rows / 10,000 rows", large, small);
    EvaluateScriptCommand("(database-delete ?*db*)");
    return 0;
}
