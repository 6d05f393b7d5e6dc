/*
 * Lets scripts open ODBC databases, run statements on record sets and read the rows, with both
 * kinds of object known to scripts by numeric id. A wrapper checks its argument count, turns the
 * id in argument 1 into the object, calls the library and hands the answer back as a number or
 * symbol. A database comes first, since a record set is created on one and goes when that database
 * is deleted. Column functions share the Column type, which accepts a number or a name.
 * RegisterDatabaseScriptFunctions makes the wrappers callable, so it must run before scripts use
 * them.
 */
#include "bindings/DatabaseScriptFunctions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "bindings/ScriptArguments.h"
#include "bindings/ScriptRouting.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

// ---- Routing objects ----

ScriptDatabase::ScriptDatabase() { EnterRoutingObject(this, QZ_CLASSINFO(qzDatabase)); }

// "OnDelete" of the database comes first; its record sets then go with the base destructor.
ScriptDatabase::~ScriptDatabase() { LeaveRoutingObject(this); }

// The base class is built with the database, open type and options before the object is entered
// for routing, so what gets registered is already a complete qzRecordSet.
ScriptRecordSet::ScriptRecordSet(qzDatabase* database, int openType, int options)
    : qzRecordSet(database, openType, options)
{
    // Entered under the library's class, not under ScriptRecordSet. The lookups in this code ask
    // for qzRecordSet too.
    EnterRoutingObject(this, QZ_CLASSINFO(qzRecordSet));
}

// Undoes the constructor's registration. It runs before the base destructor, so the record set is
// still whole while it is being taken out of the routing.
ScriptRecordSet::~ScriptRecordSet() { LeaveRoutingObject(this); }

namespace {

// ---- Name tables ----

const char* ReturnCodeName(int code)
{
    // Gives scripts the spelled-out ODBC return code, so that rules can match on a symbol instead
    // of a number.
    switch (code) {
    case SQL_SUCCESS:
        return "SQL_SUCCESS";
    case SQL_SUCCESS_WITH_INFO:
        return "SQL_SUCCESS_WITH_INFO";
    case SQL_NEED_DATA:
        return "SQL_NEED_DATA";
    // Reported under the older ODBC name SQL_NO_DATA_FOUND. Scripts compare against that text, so
    // changing it to match the constant would break them.
    case SQL_NO_DATA:
        return "SQL_NO_DATA_FOUND";
    case SQL_ERROR:
        return "SQL_ERROR";
    case SQL_INVALID_HANDLE:
        return "SQL_INVALID_HANDLE";
    // Codes without a case, such as SQL_STILL_EXECUTING, end here. database-get-error-code also
    // gives this text for an id that finds no database.
    default:
        return "SQL_UNKNOWN";
    }
}

// One table serves open types and options, so an option name given as an open type gives its
// number; any other name gives 0.
int OpenTypeCode(const char* name)
{
    static const ScriptNamedValue names[] = {
        {"qzOPEN_TYPE_DYNASET", qzOPEN_TYPE_DYNASET}, {"qzOPEN_TYPE_SNAPSHOT", qzOPEN_TYPE_SNAPSHOT},
        {"qzOPEN_TYPE_FORWARD_ONLY", qzOPEN_TYPE_FORWARD_ONLY}, {"qzOPTION_DEFAULT", qzOPTION_DEFAULT},
        {"qzOPTION_APPEND_ONLY", qzOPTION_APPEND_ONLY}, {"qzOPTION_READ_ONLY", qzOPTION_READ_ONLY}};
    // The match is exact and respects case. A null name fails the test on every row and so reaches
    // the 0 below, like an unknown name; neither is reported to the script.
    for (const ScriptNamedValue& row : names)
        if (name && strcmp(row.name, name) == 0)
            return (int)row.value;
    return 0;
}

const char* SqlTypeName(int type)
{
    // Covers the types this code can read as numbers, plus char and varchar. Other types, such as
    // dates and decimals, give SQL_UNKNOWN, and so does long varchar, although
    // recordset-get-char-data can read it.
    switch (type) {
    case 0:
        return "SQL_TYPE_NULL";
    case SQL_CHAR:
        return "SQL_CHAR";
    case SQL_INTEGER:
        return "SQL_INTEGER";
    case SQL_SMALLINT:
        return "SQL_SMALLINT";
    case SQL_FLOAT:
        return "SQL_FLOAT";
    case SQL_REAL:
        return "SQL_REAL";
    case SQL_DOUBLE:
        return "SQL_DOUBLE";
    case SQL_VARCHAR:
        return "SQL_VARCHAR";
    default:
        return "SQL_UNKNOWN";
    }
}

// ---- Arguments ----

qzDatabase* FindDatabase(long id, const char* function)
{
    return FindScriptObjectAs<qzDatabase>(id, function, "database");
}

qzRecordSet* FindRecordSet(long id, const char* function)
{
    return FindScriptObjectAs<qzRecordSet>(id, function, "recordset");
}

// The database of the first argument after the argument-count check; null on either failure.
qzDatabase* DatabaseArgument(void* env, const char* wrapper, int check, int count, const char* function)
{
    // A wrong argument count and an unknown id both come back as null, so a wrapper using this has
    // one failure value for both. Wrappers that must tell them apart do the two steps themselves.
    if (EnvArgCountCheck(env, wrapper, check, count) == -1)
        return nullptr;
    return FindDatabase(ScriptIdArgument(env, 1), function);
}

qzRecordSet* RecordSetArgument(void* env, const char* wrapper, int check, int count, const char* function)
{
    // The counterpart of DatabaseArgument for record sets, with the same null for either failure.
    if (EnvArgCountCheck(env, wrapper, check, count) == -1)
        return nullptr;
    return FindRecordSet(ScriptIdArgument(env, 1), function);
}

// A table name that may be left out: the empty text when none; NoneIfEmpty hands it on.
qzString TableArgument(void* env, int position) { return OptionalTextArgument(env, position, ""); }
// The result points into the text passed in and is good only while that string lives. Callers use
// a named string or a temporary inside the same call. An empty string given by the script counts
// as left out.
const char* NoneIfEmpty(const qzString& text) { return text.Length() ? text.Chars() : nullptr; }

// A column argument: a number, or a name given as a symbol or string. Any other value names no
// column, and the function gives its failure value without a line.
struct Column {
    // FALSE when the argument was neither an integer nor text. Callers must test it before using
    // the rest, because the number is then still -1 and the name empty.
    Bool given = FALSE;
    // Decides which of the two fields below holds the column: the name when TRUE, the number when
    // FALSE. The number stays -1 for a column given by name.
    Bool byName = FALSE;
    int number = -1;
    qzString name;

    // The library has separate overloads for names and numbers, and this is where the choice
    // between them is made, so wrappers need not care how the script named the column.
    int Type(const qzRecordSet* set) const { return byName ? set->GetColType(name.Chars()) : set->GetColType(number); }
    void* Data(const qzRecordSet* set, int type) const
    {
        // The type should be the one Type gave for the same column, as the callers here do it,
        // because they cast the returned pointer according to that type.
        return byName ? set->GetFieldDataPtr(name.Chars(), type) : set->GetFieldDataPtr(number, type);
    }
    // For library calls that take only a number, such as IsColNullable and IsFieldDirty. A name is
    // looked up on each call and the answer is passed on without a check for an unknown name.
    int Number(const qzRecordSet* set) const { return byName ? set->ColumnNumber(name.Chars()) : number; }
};

// The integer 2 gives column number 2, and "NAME" or the symbol NAME gives a column by name. The
// float 2.0 gives neither and leaves given FALSE. A string of digits such as "2" counts as a name.
Column ColumnArgument(void* env, int position)
{
    Column column;
    int type = ScriptArgumentType(env, position);
    if (type == INTEGER) {
        column.given = TRUE;
        column.number = (int)EnvRtnLong(env, position);
    } else if (type == SYMBOL || type == STRING) {
        column.given = TRUE;
        column.byName = TRUE;
        column.name = EnvRtnLexeme(env, position);
    }
    return column;
}

// The record set and column of a column function (record set, column, ...): null without a line
// for a column of another type, else the lookup's answer.
qzRecordSet* ColumnFunctionArguments(void* env, const char* wrapper, int check, int count, const char* function,
                                     Column* column)
{
    if (EnvArgCountCheck(env, wrapper, check, count) == -1)
        return nullptr;
    *column = ColumnArgument(env, 2);
    // The column is judged before the record set is looked up, so an argument of the wrong type
    // ends here quietly, even when the record set id is also wrong.
    if (!column->given)
        return nullptr;
    return FindRecordSet(ScriptIdArgument(env, 1), function);
}

// ---- Databases ----

long clipsDatabaseCreate(void* env)
{
    if (EnvArgCountCheck(env, "clipsDatabaseCreate", EXACTLY, 0) == -1)
        return 0;
    // The pointer is not kept here; from now on the script reaches the database through this id,
    // and database-delete is what ends it.
    return ScriptObjectId(new ScriptDatabase());
}

long clipsDatabaseOpen(void* env)
{
    // Opens the data source with defaults for whatever is left out. Given only an id and a source,
    // it opens shared and read-only, as user "ODBC" with an empty password.
    qzDatabase* database = DatabaseArgument(env, "clipsDatabaseOpen", AT_LEAST, 2, "database-open");
    if (!database)
        return 0;
    int count = EnvRtnArgCount(env);
    // The source must be text, and so must user and password, but those two are tested only when
    // the script gave them. Any mismatch gives 0 before Open is tried.
    if (!ScriptArgumentIsText(env, 2) || (count >= 5 && !ScriptArgumentIsText(env, 5)) ||
        (count >= 6 && !ScriptArgumentIsText(env, 6)))
        return 0;
    qzString source = EnvRtnLexeme(env, 2);
    Bool exclusive = OptionalInteger(env, 3, 0) != 0;
    // The default is 1, so a script that wants to change data must pass 0 as argument 4, which
    // means giving argument 3 as well.
    Bool readOnly = OptionalInteger(env, 4, 1) != 0;
    qzString user = OptionalTextArgument(env, 5, "ODBC");
    // The copy of the password is wiped once the database has used it.
    const char* given = OptionalTextArgument(env, 6, "");
    // The extra 1 copies the closing zero, so the buffer is a proper C string, and even an empty
    // password yields one byte for data() to point at.
    std::vector<char> password(given, given + strlen(given) + 1);
    int opened = database->Open(source.Chars(), exclusive, readOnly, user.Chars(), password.data());
    std::fill(password.begin(), password.end(), '\0');
    return opened;
}

long clipsDatabaseClose(void* env)
{
    qzDatabase* database = DatabaseArgument(env, "clipsDatabaseClose", EXACTLY, 1, "database-close");
    return database ? database->Close() : 0;
}

long clipsDatabaseIsOpen(void* env)
{
    qzDatabase* database = DatabaseArgument(env, "clipsDatabaseIsOpen", EXACTLY, 1, "database-is-open");
    // A closed database and an id that finds none both give 0.
    return database ? database->IsOpen() : 0;
}

void* clipsDatabaseGetErrorCode(void* env)
{
    // Does the check and the lookup separately because they end differently: a wrong argument
    // count gives the empty symbol, an unknown database "SQL_UNKNOWN".
    if (EnvArgCountCheck(env, "clipsDatabaseGetErrorCode", EXACTLY, 1) == -1)
        return EmptyScriptSymbol(env);
    qzDatabase* database = FindDatabase(ScriptIdArgument(env, 1), "database-get-error-code-string");
    return ScriptSymbol(env, database ? ReturnCodeName(database->GetErrorCode()) : "SQL_UNKNOWN");
}

void* clipsDatabaseGetDatabaseName(void* env)
{
    qzDatabase* database =
        DatabaseArgument(env, "clipsDatabaseGetDatabaseName", EXACTLY, 1, "database-get-database-name");
    // Null is handed to ScriptSymbol when there is no database, so ScriptSymbol has to accept it.
    // The other name and message functions rely on the same thing.
    return ScriptSymbol(env, database ? database->GetDatabaseName() : nullptr);
}

void* clipsDatabaseGetErrorMessage(void* env)
{
    qzDatabase* database =
        DatabaseArgument(env, "clipsDatabaseGetErrorMessage", EXACTLY, 1, "database-get-error-message");
    return ScriptSymbol(env, database ? database->GetErrorMessage() : nullptr);
}

long clipsDatabaseErrorOccurred(void* env)
{
    // Kept apart from DatabaseArgument because the two failures have opposite answers: 0 for a
    // wrong argument count, but 1, meaning an error occurred, for an id that finds no database.
    if (EnvArgCountCheck(env, "clipsDatabaseErrorOccurred", EXACTLY, 1) == -1)
        return 0;
    qzDatabase* database = FindDatabase(ScriptIdArgument(env, 1), "database-error-occurred");
    return database ? database->ErrorOccurred() : 1;
}

long clipsDatabaseGetErrorNumber(void* env)
{
    qzDatabase* database =
        DatabaseArgument(env, "clipsDatabaseGetErrorNumber", EXACTLY, 1, "database-get-error-number");
    return database ? database->GetErrorNumber() : 0;
}

void* clipsDatabaseGetInfoString(void* env)
{
    static char buffer[200];
    qzDatabase* database = DatabaseArgument(env, "clipsDatabaseGetInfoString", EXACTLY, 2, "database-get-info-string");
    // The information number is read only once the database is known, and is cut to 16 bits by the
    // cast: 65537 would ask for item 1.
    if (!database || !database->GetInfo((SQLUSMALLINT)EnvRtnLong(env, 2), buffer, (int)sizeof buffer))
        return EmptyScriptSymbol(env);
    // Ends the text even if the answer filled the whole buffer, so a script gets at most 199
    // characters. The buffer is static and overwritten by the next call.
    buffer[sizeof buffer - 1] = 0;
    return ScriptSymbol(env, buffer);
}

long clipsDatabaseGetInfoInteger(void* env)
{
    qzDatabase* database =
        DatabaseArgument(env, "clipsDatabaseGetInfoInteger", EXACTLY, 2, "database-get-info-integer");
    // Starts at 0 because GetInfo's result is not tested: if the call writes nothing, the script
    // gets 0, and if it writes fewer than four bytes, the others are still zero.
    int32_t value = 0;
    if (database)
        database->GetInfo((SQLUSMALLINT)EnvRtnLong(env, 2), &value);
    return value;
}

void* clipsDatabaseGetODBCVersionString(void* env)
{
    static char version[50];
    qzDatabase* database =
        DatabaseArgument(env, "clipsDatabaseGetODBCVersionString", AT_LEAST, 1, "database-get-odbc-version-string");
    if (!database)
        return EmptyScriptSymbol(env);
    // The copy is kept in a local so that its characters stay alive for the strncpy below. The
    // optional second argument defaults to TRUE.
    qzString text = database->GetODBCVersionString(OptionalInteger(env, 2, 1) != 0);
    strncpy(version, text.Chars(), sizeof version - 1);
    // strncpy writes no closing zero when the source is as long as the limit. With a limit of 49,
    // this last byte ends the text in that case.
    version[sizeof version - 1] = 0;
    return ScriptSymbol(env, version);
}

double clipsDatabaseGetODBCVersionFloat(void* env)
{
    qzDatabase* database =
        DatabaseArgument(env, "clipsDatabaseGetODBCVersionFloat", AT_LEAST, 1, "database-get-odbc-version-float");
    return database ? database->GetODBCVersionFloat(OptionalInteger(env, 2, 1) != 0) : 0.0;
}

long clipsDatabaseDelete(void* env)
{
    qzDatabase* database = DatabaseArgument(env, "clipsDatabaseDelete", EXACTLY, 1, "database-delete");
    if (!database)
        return 0;
    // The destructor takes the database's record sets with it, so a script must not go on using
    // their ids after this call. The pointer is dead here too.
    DeleteScriptObject(database);
    return 1;
}

// ---- Record sets: creation, statements and catalogue ----

long clipsRecordSetCreate(void* env)
{
    qzDatabase* database = DatabaseArgument(env, "clipsRecordSetCreate", AT_LEAST, 1, "record-set-create");
    if (!database)
        return 0;
    // Type and options are given by name and go through the same table. A misspelled name does not
    // stop the creation: it becomes 0, and the record set is made with that.
    int openType = OpenTypeCode(OptionalTextArgument(env, 2, "qzOPEN_TYPE_DYNASET"));
    int options = OpenTypeCode(OptionalTextArgument(env, 3, "qzOPTION_DEFAULT"));
    // The record set is bound to this database for life, and the script may delete it earlier with
    // recordset-delete.
    return ScriptObjectId(new ScriptRecordSet(database, openType, options));
}

long clipsRecordSetDelete(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetDelete", AT_LEAST, 1, "recordset-delete");
    if (!set)
        return 0;
    // Deletes only the record set; its database stays as it was. Extra arguments are accepted by
    // the count check and ignored.
    DeleteScriptObject(set);
    return 1;
}

long clipsRecordSetQuery(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetQuery", AT_LEAST, 2, "record-set-query");
    if (!set || !ScriptArgumentIsText(env, 2))
        return 0;
    qzString columns = EnvRtnLexeme(env, 2);
    qzString table = OptionalTextArgument(env, 3, "");
    qzString filter = OptionalTextArgument(env, 4, "");
    // Whether table and filter are passed depends on the argument count, not on their being empty.
    // With "NAME" "PEOPLE" the call is Query("NAME", "PEOPLE", nullptr). A table given as "" is
    // passed as empty text, where recordset-get-columns would turn it into null.
    return set->Query(columns.Chars(), EnvRtnArgCount(env) >= 3 ? table.Chars() : nullptr,
                      EnvRtnArgCount(env) >= 4 ? filter.Chars() : nullptr);
}

// A record set operation of the record set alone: its answer, or 0 after a failed check or lookup.
template <class Operation>
long OnRecordSet(void* env, const char* wrapper, const char* function, Operation operation)
{
    // The common shape for functions whose only argument is the record set. The operation runs
    // only on a record set that was found; its answer is widened to long, so lambdas may return
    // Bool, int or long.
    qzRecordSet* set = RecordSetArgument(env, wrapper, EXACTLY, 1, function);
    return set ? (long)operation(set) : 0;
}

long clipsRecordSetGetResultSet(void* env)
{
    return OnRecordSet(env, "clipsRecordSetGetResultSet", "record-set-get-result-set",
                       [](qzRecordSet* s) { return s->GetResultSet(); });
}

long clipsRecordSetExecuteSql(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetExecuteSql", EXACTLY, 2, "record-set-execute-sql");
    // A statement that is not text gives 0 and is not executed, the same answer as for an unknown
    // record set.
    if (!set || !ScriptArgumentIsText(env, 2))
        return 0;
    qzString sql = EnvRtnLexeme(env, 2);
    return set->ExecuteSQL(sql.Chars());
}

long clipsRecordSetGetTables(void* env)
{
    return OnRecordSet(env, "clipsRecordSetGetTables", "record-set-get-tables",
                       [](qzRecordSet* s) { return s->GetTables(); });
}

long clipsRecordSetGetColumns(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetGetColumns", AT_LEAST, 1, "record-set-get-columns");
    if (!set)
        return 0;
    // The temporary string lives until the whole call has ended, so the pointer NoneIfEmpty takes
    // from it is still good inside GetColumns. Storing that pointer in a variable first would
    // leave it dangling.
    return set->GetColumns(NoneIfEmpty(TableArgument(env, 2)));
}

long clipsRecordSetGetPrimaryKeys(void* env)
{
    qzRecordSet* set =
        RecordSetArgument(env, "clipsRecordSetGetPrimaryKeys", AT_LEAST, 1, "record-set-get-primary-keys");
    if (!set)
        return 0;
    return set->GetPrimaryKeys(NoneIfEmpty(TableArgument(env, 2)));
}

long clipsRecordSetGetForeignKeys(void* env)
{
    qzRecordSet* set =
        RecordSetArgument(env, "clipsRecordSetGetForeignKeys", AT_LEAST, 1, "record-set-get-foreign-keys");
    if (!set)
        return 0;
    // Either table may be left out on its own by giving "" for it, since NoneIfEmpty treats each
    // separately. To name only the foreign table, a script passes "" as argument 2.
    qzString primary = TableArgument(env, 2), foreign = TableArgument(env, 3);
    return set->GetForeignKeys(NoneIfEmpty(primary), NoneIfEmpty(foreign));
}

long clipsRecordSetGetDataSources(void* env)
{
    return OnRecordSet(env, "clipsRecordSetGetDataSources", "record-set-get-data-sources",
                       [](qzRecordSet* s) { return s->GetDataSources(); });
}

void* clipsRecordSetGetTableName(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetTableName", EXACTLY, 1, "record-set-get-table-name");
    return ScriptSymbol(env, set ? set->GetTableName() : nullptr);
}

long clipsRecordSetSetTableName(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetTableName", EXACTLY, 2, "record-set-set-table-name");
    if (!set)
        return 0;
    set->SetTableName(EnvRtnLexeme(env, 2));
    return 1;
}

long clipsRecordSetGetDatabase(void* env)
{
    // Gives the id under which the script knows the database, or 0 when the record set has none.
    // The L makes both arms of the choice a long.
    return OnRecordSet(env, "clipsRecordSetGetDatabase", "record-set-get-database",
                       [](qzRecordSet* s) { return s->GetDatabase() ? ScriptObjectId(s->GetDatabase()) : 0L; });
}

void* clipsRecordSetGetErrorCode(void* env)
{
    qzRecordSet* set =
        RecordSetArgument(env, "clipsRecordSetGetErrorCode", EXACTLY, 1, "record-set-get-error-code-string");
    // An id that finds no record set gives the empty symbol here, not "SQL_UNKNOWN" as
    // database-get-error-code does.
    return set ? ScriptSymbol(env, ReturnCodeName(set->GetErrorCode())) : EmptyScriptSymbol(env);
}

long clipsRecordSetIsOpen(void* env)
{
    return OnRecordSet(env, "clipsRecordSetIsOpen", "record-set-is-open", [](qzRecordSet* s) { return s->IsOpen(); });
}
long clipsRecordSetGetNumberFields(void* env)
{
    return OnRecordSet(env, "clipsRecordSetGetNumberFields", "record-set-get-number-fields",
                       [](qzRecordSet* s) { return s->GetNumberFields(); });
}
long clipsRecordSetGetNumberParams(void* env)
{
    return OnRecordSet(env, "clipsRecordSetGetNumberParams", "record-set-get-number-params",
                       [](qzRecordSet* s) { return s->GetNumberParams(); });
}

void* clipsRecordSetGetFilter(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetGetFilter", EXACTLY, 1, "record-set-get-filter");
    return ScriptSymbol(env, set ? set->GetFilter() : nullptr);
}

void* clipsRecordSetGetSortString(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetGetSortString", EXACTLY, 1, "record-set-get-sort-string");
    return ScriptSymbol(env, set ? set->GetSortString() : nullptr);
}

// ---- Record sets: rows, columns and values ----

long clipsRecordSetGetNumberRecords(void* env)
{
    return OnRecordSet(env, "clipsRecordSetGetNumberRecords", "record-set-get-number-records",
                       [](qzRecordSet* s) { return s->GetNumberRecords(); });
}
long clipsRecordSetGetNumberCols(void* env)
{
    return OnRecordSet(env, "clipsRecordSetGetNumberCols", "record-set-get-number-cols",
                       [](qzRecordSet* s) { return s->GetNumberCols(); });
}

void* clipsRecordSetGetColName(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetGetColName", EXACTLY, 2, "record-set-get-col-name");
    // Takes the column by number only, as it is the function that turns numbers into names; the
    // other direction is handled by Column.
    return ScriptSymbol(env, set ? set->GetColName((int)EnvRtnLong(env, 2)) : nullptr);
}

void* clipsRecordSetGetColType(void* env)
{
    Column column;
    qzRecordSet* set =
        ColumnFunctionArguments(env, "clipsRecordSetGetColType", EXACTLY, 2, "record-set-get-col-type-string", &column);
    // A record set that is not null also means the column was given, because
    // ColumnFunctionArguments returns null otherwise. The other column functions lean on the same
    // guarantee.
    return set ? ScriptSymbol(env, SqlTypeName(column.Type(set))) : EmptyScriptSymbol(env);
}

long clipsRecordSetIsColNullable(void* env)
{
    Column column;
    qzRecordSet* set =
        ColumnFunctionArguments(env, "clipsRecordSetIsColNullable", EXACTLY, 2, "record-set-is-col-nullable", &column);
    // IsColNullable takes a number, so a column given by name is converted first.
    return set ? set->IsColNullable(column.Number(set)) : 0;
}

long clipsRecordSetMove(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetMove", EXACTLY, 2, "record-set-move");
    // The distance goes through with its sign, and no range is checked here. An unknown record set
    // gives 0.
    return set ? set->Move((long)EnvRtnLong(env, 2)) : 0;
}

long clipsRecordSetMoveFirst(void* env)
{
    return OnRecordSet(env, "clipsRecordSetMoveFirst", "record-set-move-first",
                       [](qzRecordSet* s) { return s->MoveFirst(); });
}
long clipsRecordSetMoveLast(void* env)
{
    return OnRecordSet(env, "clipsRecordSetMoveLast", "record-set-move-last",
                       [](qzRecordSet* s) { return s->MoveLast(); });
}
long clipsRecordSetMoveNext(void* env)
{
    return OnRecordSet(env, "clipsRecordSetMoveNext", "record-set-move-next",
                       [](qzRecordSet* s) { return s->MoveNext(); });
}
long clipsRecordSetMovePrev(void* env)
{
    return OnRecordSet(env, "clipsRecordSetMovePrev", "record-set-move-prev",
                       [](qzRecordSet* s) { return s->MovePrev(); });
}

long clipsRecordSetGoto(void* env)
{
    qzRecordSet* set = RecordSetArgument(env, "clipsRecordSetGoto", EXACTLY, 2, "record-set-goto");
    return set ? set->Goto((long)EnvRtnLong(env, 2)) : 0;
}

long clipsRecordSetIsBof(void* env)
{
    return OnRecordSet(env, "clipsRecordSetIsBof", "record-set-is-bof", [](qzRecordSet* s) { return s->IsBOF(); });
}
long clipsRecordSetIsEof(void* env)
{
    return OnRecordSet(env, "clipsRecordSetIsEof", "record-set-is-eof", [](qzRecordSet* s) { return s->IsEOF(); });
}
long clipsRecordSetIsDeleted(void* env)
{
    return OnRecordSet(env, "clipsRecordSetIsDeleted", "record-set-is-deleted",
                       [](qzRecordSet* s) { return s->IsDeleted(); });
}

// The current value as a number of the column's type; FALSE when the column holds no number or
// the cursor stands on no row.
Bool NumberValue(const qzRecordSet* set, const Column& column, double* number)
{
    // The type is fetched first because it decides both what Data is asked for and how the bytes
    // behind the pointer are read below.
    int type = column.Type(set);
    const void* data = column.Data(set, type);
    if (!data)
        return FALSE;
    switch (type) {
    // Read as exactly 32 bits. A plain long is 64 bits wide on some platforms and would take in
    // the bytes that follow the value.
    case SQL_INTEGER:
        *number = *(const int32_t*)data;
        return TRUE;
    case SQL_SMALLINT:
        *number = *(const int16_t*)data;
        return TRUE;
    case SQL_REAL:
        *number = *(const float*)data;
        return TRUE;
    // In ODBC, SQL_FLOAT is double precision like SQL_DOUBLE, and only SQL_REAL is a four-byte
    // float. Moving this case up to SQL_REAL would read half of the value.
    case SQL_FLOAT:
    case SQL_DOUBLE:
        *number = *(const double*)data;
        return TRUE;
    // Text, dates and the remaining types are not converted: a char column holding "42" gives
    // FALSE, and the number functions then answer 0.
    default:
        return FALSE;
    }
}

long clipsRecordSetGetIntData(void* env)
{
    Column column;
    qzRecordSet* set =
        ColumnFunctionArguments(env, "clipsRecordSetGetIntData", EXACTLY, 2, "record-set-get-int-data", &column);
    // A double holds every 32-bit integer exactly, so integer columns lose nothing by passing
    // through it on their way to the result.
    double number = 0;
    if (!set || !NumberValue(set, column, &number))
        return 0;
    return (long)number;  // floats truncated toward zero
}

double clipsRecordSetGetFloatData(void* env)
{
    Column column;
    qzRecordSet* set =
        ColumnFunctionArguments(env, "clipsRecordSetGetFloatData", EXACTLY, 2, "record-set-get-float-data", &column);
    double number = 0;
    // A stored zero, a column that is not numeric and an unknown record set all read as 0.0;
    // recordset-is-field-null helps to tell a null field apart.
    return set && NumberValue(set, column, &number) ? number : 0.0;
}

// Text columns: char, varchar, and the long varchar that drivers report for unbounded text.
Bool IsScriptTextType(int type) { return type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR; }

void* clipsRecordSetGetCharData(void* env)
{
    // Written out instead of using ColumnFunctionArguments because the function name passed to the
    // lookup depends on whether the column came by name or by number, which is known only after
    // the column has been read.
    if (EnvArgCountCheck(env, "clipsRecordSetGetCharData", EXACTLY, 2) == -1)
        return EmptyScriptSymbol(env);
    Column column = ColumnArgument(env, 2);
    if (!column.given)
        return EmptyScriptSymbol(env);
    qzRecordSet* set = FindRecordSet(ScriptIdArgument(env, 1),
                                     column.byName ? "record-set-get-char-data" : "record-set-get-char-data-pos");
    if (!set)
        return EmptyScriptSymbol(env);
    int type = column.Type(set);
    // The data is asked for only when the column holds text, since the bytes of a number would
    // make no sense as characters. Any other type leaves null, which goes to ScriptSymbol.
    const char* text = IsScriptTextType(type) ? (const char*)column.Data(set, type) : nullptr;
    return ScriptSymbol(env, text);
}

long clipsRecordSetIsFieldDirty(void* env)
{
    Column column;
    qzRecordSet* set =
        ColumnFunctionArguments(env, "clipsRecordSetIsFieldDirty", EXACTLY, 2, "record-set-is-field-dirty", &column);
    return set ? set->IsFieldDirty(column.Number(set)) : 0;
}

long clipsRecordSetSetFieldDirty(void* env)
{
    Column column;
    qzRecordSet* set =
        ColumnFunctionArguments(env, "clipsRecordSetSetFieldDirty", AT_LEAST, 2, "record-set-set-field-dirty", &column);
    if (!set)
        return 0;
    // With two arguments the field is marked dirty; the optional third carries the flag, so
    // passing 0 hands the library a cleared one.
    set->SetFieldDirty(column.Number(set), (int)OptionalInteger(env, 3, 1));
    return 1;
}

long clipsRecordSetIsFieldNull(void* env)
{
    Column column;
    qzRecordSet* set =
        ColumnFunctionArguments(env, "clipsRecordSetIsFieldNull", EXACTLY, 2, "record-set-is-field-null", &column);
    return set ? set->IsFieldNull(column.Number(set)) : 0;
}

}  // namespace

void RegisterDatabaseScriptFunctions()
{
    // The letter must fit the wrapper's return type: 'l' for long, 'd' for double, 's' for the
    // void* functions. A script therefore receives the latter as strings even though the wrappers
    // build them with ScriptSymbol.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("database-create", 'l', clipsDatabaseCreate),
        SCRIPT_FUNCTION("database-open", 'l', clipsDatabaseOpen),
        SCRIPT_FUNCTION("database-close", 'l', clipsDatabaseClose),
        SCRIPT_FUNCTION("database-is-open", 'l', clipsDatabaseIsOpen),
        SCRIPT_FUNCTION("database-get-error-code", 's', clipsDatabaseGetErrorCode),
        SCRIPT_FUNCTION("database-get-database-name", 's', clipsDatabaseGetDatabaseName),
        SCRIPT_FUNCTION("database-get-error-message", 's', clipsDatabaseGetErrorMessage),
        SCRIPT_FUNCTION("database-error-occurred", 'l', clipsDatabaseErrorOccurred),
        SCRIPT_FUNCTION("database-get-error-number", 'l', clipsDatabaseGetErrorNumber),
        SCRIPT_FUNCTION("database-get-info-string", 's', clipsDatabaseGetInfoString),
        SCRIPT_FUNCTION("database-get-info-integer", 'l', clipsDatabaseGetInfoInteger),
        SCRIPT_FUNCTION("database-get-odbc-version-string", 's', clipsDatabaseGetODBCVersionString),
        SCRIPT_FUNCTION("database-get-odbc-version-float", 'd', clipsDatabaseGetODBCVersionFloat),
        SCRIPT_FUNCTION("database-delete", 'l', clipsDatabaseDelete),
        SCRIPT_FUNCTION("recordset-create", 'l', clipsRecordSetCreate),
        SCRIPT_FUNCTION("recordset-delete", 'l', clipsRecordSetDelete),
        SCRIPT_FUNCTION("recordset-query", 'l', clipsRecordSetQuery),
        SCRIPT_FUNCTION("recordset-get-result-set", 'l', clipsRecordSetGetResultSet),
        SCRIPT_FUNCTION("recordset-execute-sql", 'l', clipsRecordSetExecuteSql),
        SCRIPT_FUNCTION("recordset-get-tables", 'l', clipsRecordSetGetTables),
        SCRIPT_FUNCTION("recordset-get-columns", 'l', clipsRecordSetGetColumns),
        SCRIPT_FUNCTION("recordset-get-primary-keys", 'l', clipsRecordSetGetPrimaryKeys),
        SCRIPT_FUNCTION("recordset-get-foreign-keys", 'l', clipsRecordSetGetForeignKeys),
        SCRIPT_FUNCTION("recordset-get-data-sources", 'l', clipsRecordSetGetDataSources),
        SCRIPT_FUNCTION("recordset-get-table-name", 's', clipsRecordSetGetTableName),
        SCRIPT_FUNCTION("recordset-set-table-name", 'l', clipsRecordSetSetTableName),
        SCRIPT_FUNCTION("recordset-get-database", 'l', clipsRecordSetGetDatabase),
        SCRIPT_FUNCTION("recordset-get-error-code", 's', clipsRecordSetGetErrorCode),
        SCRIPT_FUNCTION("recordset-is-open", 'l', clipsRecordSetIsOpen),
        SCRIPT_FUNCTION("recordset-get-number-fields", 'l', clipsRecordSetGetNumberFields),
        SCRIPT_FUNCTION("recordset-get-number-params", 'l', clipsRecordSetGetNumberParams),
        SCRIPT_FUNCTION("recordset-get-filter", 's', clipsRecordSetGetFilter),
        SCRIPT_FUNCTION("recordset-get-sort-string", 's', clipsRecordSetGetSortString),
        SCRIPT_FUNCTION("recordset-get-number-records", 'l', clipsRecordSetGetNumberRecords),
        SCRIPT_FUNCTION("recordset-get-number-cols", 'l', clipsRecordSetGetNumberCols),
        SCRIPT_FUNCTION("recordset-get-col-name", 's', clipsRecordSetGetColName),
        SCRIPT_FUNCTION("recordset-get-col-type", 's', clipsRecordSetGetColType),
        SCRIPT_FUNCTION("recordset-is-col-nullable", 'l', clipsRecordSetIsColNullable),
        SCRIPT_FUNCTION("recordset-move", 'l', clipsRecordSetMove),
        SCRIPT_FUNCTION("recordset-move-first", 'l', clipsRecordSetMoveFirst),
        SCRIPT_FUNCTION("recordset-move-last", 'l', clipsRecordSetMoveLast),
        SCRIPT_FUNCTION("recordset-move-next", 'l', clipsRecordSetMoveNext),
        SCRIPT_FUNCTION("recordset-move-prev", 'l', clipsRecordSetMovePrev),
        SCRIPT_FUNCTION("recordset-goto", 'l', clipsRecordSetGoto),
        SCRIPT_FUNCTION("recordset-is-bof", 'l', clipsRecordSetIsBof),
        SCRIPT_FUNCTION("recordset-is-eof", 'l', clipsRecordSetIsEof),
        SCRIPT_FUNCTION("recordset-is-deleted", 'l', clipsRecordSetIsDeleted),
        SCRIPT_FUNCTION("recordset-get-int-data", 'l', clipsRecordSetGetIntData),
        SCRIPT_FUNCTION("recordset-get-float-data", 'd', clipsRecordSetGetFloatData),
        SCRIPT_FUNCTION("recordset-get-char-data", 's', clipsRecordSetGetCharData),
        SCRIPT_FUNCTION("recordset-is-field-dirty", 'l', clipsRecordSetIsFieldDirty),
        SCRIPT_FUNCTION("recordset-set-field-dirty", 'l', clipsRecordSetSetFieldDirty),
        SCRIPT_FUNCTION("recordset-is-field-null", 'l', clipsRecordSetIsFieldNull),
    };
    // A wrapper missing from the table above compiles but cannot be called from scripts, so a new
    // one needs its row there.
    DefineScriptFunctions(functions);
}
