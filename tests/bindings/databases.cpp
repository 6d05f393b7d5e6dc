// Database and record set script functions, run from a script as a user's script runs them, on
// a throw-away SQLite data source "p5test" described by files of the test's own (ODBCSYSINI and
// ODBCINI point at its scratch folder; the machine's own data sources are never read).
#include "binding_fixture.h"

#include <string>

#include "addons/odbc/qzDatabase.h"
#include "bindings/ScriptBindings.h"
#include "support/odbc_source.h"

using bindingtest::CheckRows;
using bindingtest::Row;
using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

const std::string unixFolder = MORVA_ODBC_DIR;

// Has to run before the first database-open, which finds p5test through the files set up here.
void PrepareDataSource() { morvatest::PrepareOdbcSource(unixFolder, MORVA_ODBC_DRIVER); }

// The fixture loaded and a database opened on p5test, known to the script as ?*db*.
struct Running {
    // As a member, the engine is up before the constructor's body runs its first command and goes
    // down after the destructor's body, so the database can still be deleted by a script command.
    scripttest::Engine engine;
    long database = 0;
    Running()
    {
        InstallScriptBindings();
        PrepareDataSource();
        EvaluateScriptCommand("(load \"" MORVA_BINDINGS_FIXTURES "/databases.clp\")");
        database = Integer("(database-create)");
        // Without an open database no test here means anything, so a refused open ends the test at
        // once.
        REQUIRE(Integer(("(database-open " + std::to_string(database) + " p5test)").c_str()) == 1);
        // Drops what loading and opening may have written, and Log below empties ?*log*, so a test
        // sees its own errors and notes alone.
        engine.Clear();
        Log();
    }
    ~Running() { EvaluateScriptCommand(("(database-delete " + std::to_string(database) + ")").c_str()); }
    // Reading empties the log, so each call returns what was noted since the call before. A test
    // that wants to ignore earlier notes calls this and drops the result.
    std::string Log()
    {
        std::string log = Text("?*log*");
        EvaluateScriptCommand("(bind ?*log* \"\")");
        return log;
    }
    // Calls a script function with the fixture's database id as its one argument and returns what
    // the function noted. Notes from before the call are not removed first, so they would stand at
    // the front of the result.
    std::string Run(const char* function)
    {
        EvaluateScriptCommand(("(" + std::string(function) + " " + std::to_string(database) + ")").c_str());
        return Log();
    }
};

std::string Call(const char* name, long id, const std::string& rest = "")
{
    // Call("database-open", 5, "p5test") gives "(database-open 5 p5test)", and without a rest no
    // space is left before the bracket. The rest goes in unchanged, so a script string must bring
    // its own quotes.
    return "(" + std::string(name) + " " + std::to_string(id) + (rest.empty() ? "" : " " + rest) + ")";
}

}  // namespace

TEST_CASE("a user's first database: a table written, read back by columns and walked")
{
    Running run;
    // A second database, not the fixture's, because the script function opens this one itself.
    long db = Integer("(database-create)");
    EvaluateScriptCommand(Call("first-database", db).c_str());
    // Each piece up to a semicolon is compared literally, number formats included. The third piece
    // holds the database's own id, which is known only at run time and is therefore put together
    // here.
    CHECK(run.Log() == "1 1 0;"
                       "1 1 1 1;"
                       "1 2 2 name SQL_INTEGER SQL_VARCHAR " + std::to_string(db) + ";"
                       "1 abc 1 abc 1.0 0;"
                       "1 de 0 1 0 0;"
                       "1 1 1 2 1 1 2;");
    CHECK(scriptErrors == "");
    // The bindings' lines and the engine's own complaints are collected apart, so both must be
    // empty for a clean run.
    CHECK(scripttest::engineErr == "");
    // The password given to the open is not held past it.
    CHECK_FALSE(((qzDatabase*)FindScriptObject(db))->HoldsCredentials());
    // The fixture's destructor deletes its own database and no other, so this one has to be
    // deleted by the test.
    EvaluateScriptCommand(Call("database-delete", db).c_str());
}

TEST_CASE("numbers of each type, long text, null values and dirty flags")
{
    Running run;
    // The script function works on the fixture's open database. The whole log is compared as text,
    // so a number printed in another format fails just like a wrong value.
    CHECK(run.Run("numbers") == "2.5 2 first note 0 SQL_DOUBLE 0;"
                       "2 0 0;"
                       "-2 -2.9 third;"
                       "0 0 0;"
                       "0 1 1 1 0;");
    CHECK(scriptErrors == "");
}

TEST_CASE("failures print nothing; the database tells the error, and refused opens hold no handle")
{
    Running run;
    // Text evaluates the call, so the function's notes exist only after this line; the log must be
    // read second.
    std::string message = Text(Call("failures", run.database).c_str());
    std::string log = run.Log();
    // The failed statement's code is the record set's; the database's last call succeeded.
    CHECK(log == "0 1 SQL_SUCCESS SQL_ERROR;0 0 1;");
    CHECK(message.find("Data source name not found") != std::string::npos);
    // The script leaves the id of its other database in a global and does not delete it, so the
    // test can look into the C++ object and then delete it itself.
    long other = Integer("?*other*");
    // IM002 is ODBC's state for a data source name that is not found when there is no default
    // driver either.
    CHECK(std::string(((qzDatabase*)FindScriptObject(other))->GetSQLState()) == "IM002");
    CHECK(Integer(Call("database-delete", other).c_str()) == 1);
    // Each database keeps its own message: this one still tells of the syntax error while the
    // other one held the state of the missing source.
    CHECK(Text(Call("database-get-error-message", run.database).c_str()).find("syntax error") != std::string::npos);
    CHECK(scriptErrors == "");

    // The fixture's open database holds a handle of its own, so the count is compared with the one
    // taken before and not with 0. Refused opens that kept their handles would push it above this
    // number.
    int held = qzDatabase::ConnectionHandlesHeld();
    EvaluateScriptCommand("(open-nowhere 100)");
    CHECK(qzDatabase::ConnectionHandlesHeld() == held);
}

TEST_CASE("open types: the default keeps the first row, forward-only and unknown names read none")
{
    Running run;
    CHECK(run.Run("open-types") == "1 1 10 0;"
                                   "1 0;"
                                   "0 0;"
                                   "0 0 0 0 0 0;");
    CHECK(scriptErrors == "");
}

// The first four pieces are results without rows: 0 rows read, and "recordset-is-bof" true after
// the loop. The last piece, 2 rows and false, shows that the same loop does read rows when there
// are some.
TEST_CASE("the reading loop ends on every result without rows")
{
    Running run;
    // Rows read and "recordset-is-bof" once the loop ended.
    CHECK(run.Run("empty-results") == "0 1;0 1;0 1;0 1;2 0;");
    CHECK(scriptErrors == "");
}

TEST_CASE("queries from parts, the catalogue, data source names and ODBC versions")
{
    Running run;
    long db = Integer("(database-create)");
    // Run for the table it writes, which the later functions read through the fixture's own
    // database on the same source. Its notes are dropped by the Log call below, so they do not get
    // into the comparison.
    EvaluateScriptCommand(Call("first-database", db).c_str());
    run.Log();
    CHECK(run.Run("queries") == "1 1 1 de,;"
                                "1 1 abc,de,;");
    std::string log = run.Run("catalogue");
    // The catalogue is searched for parts and not compared whole, so the log is attached to show
    // what came back when one is missing.
    CAPTURE(log);
    // The commas on both sides make this match a whole entry, not a longer table name that merely
    // contains a t.
    CHECK(log.find(",t,") != std::string::npos);
    CHECK(log.find("1 id,name,;") != std::string::npos);
    CHECK(log.find("p5test,") != std::string::npos);
    // Each version comes as a string and then as a number, so 03.52 stands beside 3.52 and 02.50
    // beside 2.5: the number loses the outer zeros.
    CHECK(log.find(";03.52 3.52 02.50 2.5;") != std::string::npos);
    CHECK(scriptErrors == "");
    EvaluateScriptCommand(Call("database-delete", db).c_str());
}

TEST_CASE("every function on an unknown id gets the family's line and its failure value")
{
    Running run;
    // Hides the shared Row, whose result is an integer, because the answers here are of several
    // types and are compared as text.
    struct Row {
        const char* expression;
        const char* result;
        const char* line;
    };
    // The line does not always carry the name that was called. Most record set functions report as
    // "record-set-", the error code and column type functions add "-string", and
    // recordset-get-char-data adds "-pos" when the column is a number. database-error-occurred
    // answers 1, so an unknown id counts as an error. The id 42 must name nothing in this run.
    const Row rows[] = {
        {"(database-open 42 \"x\")", "0", "Error in database-open: could not find database 42.\n"},
        {"(recordset-get-tables 42)", "0", "Error in record-set-get-tables: could not find recordset 42.\n"},
        {"(database-get-error-code 42)", "SQL_UNKNOWN",
         "Error in database-get-error-code-string: could not find database 42.\n"},
        {"(database-error-occurred 42)", "1", "Error in database-error-occurred: could not find database 42.\n"},
        {"(recordset-create 42)", "0", "Error in record-set-create: could not find database 42.\n"},
        {"(recordset-delete 42)", "0", "Error in recordset-delete: could not find recordset 42.\n"},
        {"(recordset-get-col-type 42 1)", "", "Error in record-set-get-col-type-string: could not find recordset 42.\n"},
        {"(recordset-get-error-code 42)", "",
         "Error in record-set-get-error-code-string: could not find recordset 42.\n"},
        {"(recordset-get-char-data 42 0)", "", "Error in record-set-get-char-data-pos: could not find recordset 42.\n"},
        {"(recordset-get-char-data 42 name)", "", "Error in record-set-get-char-data: could not find recordset 42.\n"},
        {"(recordset-move-next 42)", "0", "Error in record-set-move-next: could not find recordset 42.\n"},
        {"(database-close 42)", "0", "Error in database-close: could not find database 42.\n"},
        {"(database-is-open 42)", "0", "Error in database-is-open: could not find database 42.\n"},
        {"(database-get-database-name 42)", "", "Error in database-get-database-name: could not find database 42.\n"},
        {"(database-get-error-message 42)", "", "Error in database-get-error-message: could not find database 42.\n"},
        {"(database-get-error-number 42)", "0", "Error in database-get-error-number: could not find database 42.\n"},
        {"(database-get-info-string 42 2)", "", "Error in database-get-info-string: could not find database 42.\n"},
        {"(database-get-info-integer 42 2)", "0", "Error in database-get-info-integer: could not find database 42.\n"},
        {"(database-get-odbc-version-string 42)", "", "Error in database-get-odbc-version-string: could not find database 42.\n"},
        {"(database-get-odbc-version-float 42)", "0.0", "Error in database-get-odbc-version-float: could not find database 42.\n"},
        {"(database-delete 42)", "0", "Error in database-delete: could not find database 42.\n"},
        {"(recordset-query 42 \"a\")", "0", "Error in record-set-query: could not find recordset 42.\n"},
        {"(recordset-get-result-set 42)", "0", "Error in record-set-get-result-set: could not find recordset 42.\n"},
        {"(recordset-execute-sql 42 \"x\")", "0", "Error in record-set-execute-sql: could not find recordset 42.\n"},
        {"(recordset-get-columns 42)", "0", "Error in record-set-get-columns: could not find recordset 42.\n"},
        {"(recordset-get-primary-keys 42)", "0", "Error in record-set-get-primary-keys: could not find recordset 42.\n"},
        {"(recordset-get-foreign-keys 42)", "0", "Error in record-set-get-foreign-keys: could not find recordset 42.\n"},
        {"(recordset-get-data-sources 42)", "0", "Error in record-set-get-data-sources: could not find recordset 42.\n"},
        {"(recordset-get-table-name 42)", "", "Error in record-set-get-table-name: could not find recordset 42.\n"},
        {"(recordset-set-table-name 42 t)", "0", "Error in record-set-set-table-name: could not find recordset 42.\n"},
        {"(recordset-get-database 42)", "0", "Error in record-set-get-database: could not find recordset 42.\n"},
        {"(recordset-is-open 42)", "0", "Error in record-set-is-open: could not find recordset 42.\n"},
        {"(recordset-get-number-fields 42)", "0", "Error in record-set-get-number-fields: could not find recordset 42.\n"},
        {"(recordset-get-number-params 42)", "0", "Error in record-set-get-number-params: could not find recordset 42.\n"},
        {"(recordset-get-filter 42)", "", "Error in record-set-get-filter: could not find recordset 42.\n"},
        {"(recordset-get-sort-string 42)", "", "Error in record-set-get-sort-string: could not find recordset 42.\n"},
        {"(recordset-get-number-records 42)", "0", "Error in record-set-get-number-records: could not find recordset 42.\n"},
        {"(recordset-get-number-cols 42)", "0", "Error in record-set-get-number-cols: could not find recordset 42.\n"},
        {"(recordset-get-col-name 42 0)", "", "Error in record-set-get-col-name: could not find recordset 42.\n"},
        {"(recordset-is-col-nullable 42 0)", "0", "Error in record-set-is-col-nullable: could not find recordset 42.\n"},
        {"(recordset-move 42 1)", "0", "Error in record-set-move: could not find recordset 42.\n"},
        {"(recordset-move-first 42)", "0", "Error in record-set-move-first: could not find recordset 42.\n"},
        {"(recordset-move-last 42)", "0", "Error in record-set-move-last: could not find recordset 42.\n"},
        {"(recordset-move-prev 42)", "0", "Error in record-set-move-prev: could not find recordset 42.\n"},
        {"(recordset-goto 42 0)", "0", "Error in record-set-goto: could not find recordset 42.\n"},
        {"(recordset-is-bof 42)", "0", "Error in record-set-is-bof: could not find recordset 42.\n"},
        {"(recordset-is-eof 42)", "0", "Error in record-set-is-eof: could not find recordset 42.\n"},
        {"(recordset-is-deleted 42)", "0", "Error in record-set-is-deleted: could not find recordset 42.\n"},
        {"(recordset-get-int-data 42 0)", "0", "Error in record-set-get-int-data: could not find recordset 42.\n"},
        {"(recordset-get-float-data 42 0)", "0.0", "Error in record-set-get-float-data: could not find recordset 42.\n"},
        {"(recordset-is-field-dirty 42 0)", "0", "Error in record-set-is-field-dirty: could not find recordset 42.\n"},
        {"(recordset-set-field-dirty 42 0)", "0", "Error in record-set-set-field-dirty: could not find recordset 42.\n"},
        {"(recordset-is-field-null 42 0)", "0", "Error in record-set-is-field-null: could not find recordset 42.\n"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.expression);
        scriptErrors.clear();
        // str-cat turns each answer into text, so integers, floats and strings fit one table: 0
        // becomes "0", 0.0 becomes "0.0" and an empty string stays empty.
        CHECK(Text(("(str-cat " + std::string(row.expression) + ")").c_str()) == row.result);
        CHECK(scriptErrors == row.line);
    }
    // A record set's id is no database.
    long set = Integer(Call("recordset-create", run.database).c_str());
    scriptErrors.clear();
    // The id is live but of another class. The lookup writes the type error first, then the
    // function treats the id like an unknown one, with the same line and the same 0.
    CHECK(Integer(Call("database-is-open", set).c_str()) == 0);
    CHECK(scriptErrors == "Type error: qzRecordSet found where qzDatabase expected.\n"
                          "Error in database-is-open: could not find database " + std::to_string(set) + ".\n");
}

TEST_CASE("deleting a database raises OnDelete for it, then for its record sets, and takes every id")
{
    Running run;
    long db = Integer("(database-create)");
    long first = Integer(Call("recordset-create", db).c_str());
    // One record set takes the default type and the other is a snapshot, so the deletion is tried
    // on both kinds.
    long second = Integer(Call("recordset-create", db, "qzOPEN_TYPE_SNAPSHOT").c_str());
    for (long id : {db, first, second})
        EvaluateScriptCommand(Call("object-add-callback", id, "OnDelete on-delete").c_str());
    // Gives the second record set a query of its own before the deletion, while the first has run
    // nothing.
    CHECK(Integer(Call("recordset-get-data-sources", second).c_str()) == 1);
    CHECK(Integer(Call("database-delete", db).c_str()) == 1);
    // The record sets follow their database in the order they were created. The ids are put in at
    // run time, so the order is checked exactly.
    CHECK(run.Log() == "deleted " + std::to_string(db) + ";deleted " + std::to_string(first) + ";deleted " +
                           std::to_string(second) + ";");
    // The test deleted only the database, yet the record sets' ids are gone too. A script must not
    // use a record set's id once its database is deleted.
    for (long id : {db, first, second})
        CHECK(FindScriptObject(id) == nullptr);
    CHECK(scriptErrors == "");
}

TEST_CASE("information, keys, nullable columns, the record set's fixed answers and closing, each also on an unknown id")
{
    Running run;
    // The rows below close this database, so it is not the fixture's.
    long db = Integer("(database-create)");
    REQUIRE(Integer(Call("database-open", db, "p5test").c_str()) == 1);
    long w = Integer(Call("recordset-create", db, "qzOPEN_TYPE_SNAPSHOT").c_str());
    // The drops let the test start over when tables are left from before, and kf goes first
    // because it refers to k. Each statement is wrapped in double quotes to form one script
    // string, which is why the SQL uses single quotes inside. The row's NULL sits in the one
    // column that allows it by declaration besides the key.
    for (const char* sql : {"DROP TABLE IF EXISTS kf", "DROP TABLE IF EXISTS k",
                            "CREATE TABLE k(id INTEGER PRIMARY KEY, name VARCHAR(10) NOT NULL, note TEXT)",
                            "CREATE TABLE kf(kid INTEGER REFERENCES k(id))", "INSERT INTO k VALUES (1, 'one', NULL)"})
        REQUIRE(Integer(Call("recordset-execute-sql", w, std::string("\"") + sql + "\"").c_str()) == 1);
    long rs = Integer(Call("recordset-create", db, "qzOPEN_TYPE_SNAPSHOT").c_str());
    // Columns are numbered from 0, so the 2 in the rows below means note. The query runs on a
    // second record set, apart from the one used to set up the tables.
    REQUIRE(Integer(Call("recordset-execute-sql", rs, "\"SELECT id, name, note FROM k\"").c_str()) == 1);
    const std::string d = std::to_string(db), r = std::to_string(rs);
    // The order matters. The key queries replace the SELECT's result in the same record set, so
    // the column rows come before them, and closing comes after everything that needs the
    // connection. Texts and truth values are turned into integers to fit a row: str-compare gives
    // 0 for equal strings, and the if forms give 1 or 0.
    CheckRows({
        {"(database-get-error-number " + d + ")", 0, ""},
        {"(if (str-index \"p5test.db\" (database-get-database-name " + d + ")) then 1 else 0)", 1, ""},
        {"(str-compare (database-get-info-string " + d + " 2) \"p5test\")", 0, ""},  // the data source's name
        // The longest column name the driver allows, a 16-bit number read into a zeroed 32-bit one.
        {"(if (> (database-get-info-integer " + d + " 30) 0) then 1 else 0)", 1, ""},
        // The driver reports each column of a SELECT as nullable, NOT NULL or not.
        {"(recordset-is-col-nullable " + r + " name)", 1, ""},
        {"(recordset-is-col-nullable " + r + " 2)", 1, ""},
        {"(recordset-is-col-nullable " + r + " nothing)", 0, ""},
        {"(recordset-is-open " + r + ")", 1, ""},
        {"(recordset-get-number-fields " + r + ")", 0, ""},
        {"(recordset-get-number-params " + r + ")", 0, ""},
        {"(str-length (recordset-get-filter " + r + "))", 0, ""},
        {"(str-length (recordset-get-sort-string " + r + "))", 0, ""},
        {"(recordset-is-deleted " + r + ")", 0, ""},
        {"(recordset-get-primary-keys " + r + " k)", 1, ""},
        {"(str-compare (column-texts " + r + " COLUMN_NAME) \"id,\")", 0, ""},
        {"(recordset-get-foreign-keys " + r + " k kf)", 1, ""},
        {"(str-compare (column-texts " + r + " FKCOLUMN_NAME) \"kid,\")", 0, ""},
        {"(database-close " + d + ")", 1, ""},
        {"(database-is-open " + d + ")", 0, ""},
        // Closed, the driver answers nothing: the zero the value started from.
        {"(database-get-info-integer " + d + " 30)", 0, ""},
        {"(recordset-is-open " + r + ")", 0, ""},
    });
    // Unknown ids: the failure value after the family's line.
    std::vector<Row> missing;
    for (const char* name : {"database-close", "database-get-error-number", "database-get-info-integer"}) {
        // The info function takes a second argument, the others do not: this gives
        // "(database-get-info-integer 42 2)" but "(database-close 42)".
        const std::string call = std::string("(") + name + " 42" + (std::string(name).find("info") != std::string::npos ? " 2)" : ")");
        missing.push_back({call, 0, std::string("Error in ") + name + ": could not find database 42.\n"});
    }
    // The answer is text, so its length stands in for it; 0 means the empty string.
    missing.push_back({"(str-length (database-get-database-name 42))", 0,
                       "Error in database-get-database-name: could not find database 42.\n"});
    missing.push_back({"(str-length (database-get-info-string 42 2))", 0,
                       "Error in database-get-info-string: could not find database 42.\n"});
    // The script name has no hyphen after "record" but the reported one does: "(recordset-is-open
    // 42)" writes "Error in record-set-is-open".
    for (const char* stem : {"is-open", "get-number-fields", "get-number-params", "is-deleted"})
        missing.push_back({std::string("(recordset-") + stem + " 42)", 0,
                           std::string("Error in record-set-") + stem + ": could not find recordset 42.\n"});
    for (const char* stem : {"get-filter", "get-sort-string"})
        missing.push_back({std::string("(str-length (recordset-") + stem + " 42))", 0,
                           std::string("Error in record-set-") + stem + ": could not find recordset 42.\n"});
    missing.push_back({"(recordset-is-col-nullable 42 0)", 0, "Error in record-set-is-col-nullable: could not find recordset 42.\n"});
    missing.push_back({"(recordset-get-primary-keys 42 k)", 0, "Error in record-set-get-primary-keys: could not find recordset 42.\n"});
    missing.push_back({"(recordset-get-foreign-keys 42 k)", 0, "Error in record-set-get-foreign-keys: could not find recordset 42.\n"});
    CheckRows(missing);
    // The rows have closed the connection, but the object and its id remain until this call, which
    // also takes the two record sets along.
    EvaluateScriptCommand(Call("database-delete", db).c_str());
}
