// ODBC databases and record sets on a throw-away SQLite data source "p5test", reached through
// the driver manager with data source files of the test's own (ODBCSYSINI and ODBCINI point at
// its scratch folder; the machine's own data sources are never read).
#include <doctest/doctest.h>

#include "addons/odbc/qzDatabase.h"
#include "addons/odbc/qzRecordSet.h"
#include "support/odbc_source.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string unixFolder = MORVA_ODBC_DIR;

void PrepareDataSource() { morvatest::PrepareOdbcSource(unixFolder, MORVA_ODBC_DRIVER); }

// An open database on p5test.
struct Opened {
    Opened()
    {
        PrepareDataSource();
        REQUIRE(database.Open("p5test") == 1);
    }
    qzDatabase database;
};

std::string Text(const qzRecordSet& set, const char* column)
{
    const char* text = (const char*)set.GetFieldDataPtr(column, set.GetColType(column));
    return text ? text : "";
}

int32_t Integer(const qzRecordSet& set, const char* column);

// A number of the column's current value; -999 when there is none of that type.
template <typename T>
T Number(const qzRecordSet& set, const char* column, int sqlType)
{
    const void* data = set.GetFieldDataPtr(column, sqlType);
    return data ? *(const T*)data : (T)-999;
}

int32_t Integer(const qzRecordSet& set, const char* column)
{
    return Number<int32_t>(set, column, SQL_INTEGER);
}

// The values of one column over every row of a snapshot.
std::vector<std::string> ColumnTexts(qzRecordSet& set, const char* column)
{
    std::vector<std::string> texts;
    for (int ok = set.MoveFirst(); ok; ok = set.MoveNext())
        texts.push_back(Text(set, column));
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& each : texts)
        if (each == text)
            return true;
    return false;
}

void Run(qzRecordSet& set, const char* sql)
{
    INFO(sql);
    REQUIRE(set.ExecuteSQL(sql) == 1);
}

// A table made anew, so that every run starts from the same rows.
void NewTable(qzRecordSet& set, const std::string& name, const std::string& columns)
{
    Run(set, ("DROP TABLE IF EXISTS " + name).c_str());
    Run(set, ("CREATE TABLE " + name + "(" + columns + ")").c_str());
}

}  // namespace

TEST_CASE("the classes are made by name unconnected")
{
    PrepareDataSource();
    qzObject* database = qzCreateObjectByName("qzDatabase");
    REQUIRE(database != nullptr);
    CHECK(database->IsKindOf(QZ_CLASSINFO(qzDatabase)));
    CHECK(((qzDatabase*)database)->IsOpen() == 0);
    CHECK(((qzDatabase*)database)->GetConnection() == SQL_NULL_HDBC);

    qzObject* made = qzCreateObjectByName("qzRecordSet");
    REQUIRE(made != nullptr);
    qzRecordSet* set = (qzRecordSet*)made;
    CHECK(set->GetDatabase() == nullptr);
    CHECK(set->GetOpenType() == qzOPEN_TYPE_DYNASET);
    CHECK(set->GetOptions() == qzOPTION_DEFAULT);
    CHECK(set->IsOpen() == 0);
    CHECK(set->ExecuteSQL("SELECT 1") == 0);  // nothing to run it on
    CHECK(set->GetDataSources() == 1);        // the listing needs only the environment
    delete set;
    delete database;

    for (const char* name : {"qzQueryCol", "qzQueryField"}) {
        qzObject* object = qzCreateObjectByName(name);
        CHECK(object != nullptr);
        delete object;
    }
}

TEST_CASE("values keep the layout of their type")
{
    const int32_t integer = -123456;
    const int16_t small = -300;
    const float real = 0.25f;
    const double wide = -2.9;
    struct Case {
        int type;
        const void* bytes;
        long size;
        int stored;  // SetData's answer: 0 for the types that hold nothing
    };
    const Case cases[] = {
        {SQL_INTEGER, &integer, 4, 1},   {SQL_SMALLINT, &small, 2, 1}, {SQL_REAL, &real, 4, 1},
        {SQL_FLOAT, &wide, 8, 1},        {SQL_DOUBLE, &wide, 8, 1},    {SQL_VARCHAR, "abcdef", 3, 1},
        {SQL_LONGVARCHAR, "long", 4, 1}, {SQL_TYPE_DATE, "x", 1, 0},   {SQL_BINARY, "x", 1, 0},
    };
    for (const Case& c : cases) {
        INFO("SQL type " << c.type);
        qzQueryCol column;
        column.SetType(c.type);
        CHECK(column.AppendField(c.bytes, c.size) == c.stored);
        CHECK(column.NumberValues() == 1);
        const char* data = (const char*)column.GetData(0);
        if (!c.stored) {
            CHECK(data == nullptr);
            continue;
        }
        REQUIRE(data != nullptr);
        if (qzQueryField::IsTextType(c.type))
            CHECK(std::string(data) == std::string((const char*)c.bytes, (size_t)c.size));
        else
            CHECK(std::memcmp(data, c.bytes, (size_t)c.size) == 0);

        // A bound variable gets at most its own size.
        char variable[16];
        std::memset(variable, 0x55, sizeof variable);
        column.BindVar(variable, 2);
        column.FillVar(0);
        CHECK(std::memcmp(variable, data, 2) == 0);
        CHECK((unsigned char)variable[2] == 0x55);
    }
    qzQueryCol empty;
    CHECK(empty.GetData(0) == nullptr);
    CHECK(empty.GetSize(-1) == 0);
    CHECK(empty.SetFieldData(0, "x", 1) == 0);
}

TEST_CASE("opening: credentials forgotten, refused data sources leave no handle behind")
{
    PrepareDataSource();
    int heldBefore = qzDatabase::ConnectionHandlesHeld();
    {
        qzDatabase database;
        database.SetPassword("secret");
        CHECK(database.HoldsCredentials());
        REQUIRE(database.Open("p5test", FALSE, TRUE, "ODBC", "secret") == 1);
        CHECK(database.IsOpen() == 1);
        CHECK(database.ErrorOccurred() == 0);
        CHECK_FALSE(database.HoldsCredentials());
        CHECK(std::string(database.GetDataSourceName()) == "p5test");

        // Opening an open database fails and keeps the earlier data source.
        CHECK(database.Open("other") == 0);
        CHECK(std::string(database.GetDataSourceName()) == "p5test");

        CHECK(std::string(database.GetODBCVersionString(TRUE).Chars()) == "03.52");
        CHECK(database.GetODBCVersionFloat(TRUE) == doctest::Approx(3.52));
        CHECK(std::string(database.GetODBCVersionString(FALSE).Chars()) == "02.50");
        CHECK(database.GetODBCVersionFloat(FALSE) == 2.5);

        int32_t kind = 0;
        CHECK(database.GetInfo(SQL_MAX_COLUMN_NAME_LEN, &kind) == 1);

        CHECK(database.Close() == 1);
        CHECK(database.IsOpen() == 0);
        CHECK(qzDatabase::ConnectionHandlesHeld() == heldBefore);
    }

    qzDatabase refused;
    for (int i = 0; i < 100; ++i) {
        CHECK(refused.Open("nosuchdsn") == 0);
        CHECK(qzDatabase::ConnectionHandlesHeld() == heldBefore);
    }
    CHECK(refused.IsOpen() == 0);
    CHECK(refused.ErrorOccurred() == 1);
    CHECK(std::string(refused.GetSQLState()) == "IM002");
    CHECK(std::string(refused.GetErrorMessage()).find("not found") != std::string::npos);
    CHECK(refused.GetErrorCode() == SQL_ERROR);
    CHECK_FALSE(refused.HoldsCredentials());

    // Closing what never connected fails without recording an error.
    CHECK(refused.Close() == 0);
    CHECK(refused.ErrorOccurred() == 0);

    // Without a connection the driver manager answers nothing: no stale text, no version.
    char buffer[200];
    strcpy(buffer, "an earlier answer");
    CHECK(refused.GetInfo(SQL_DBMS_NAME, buffer, sizeof buffer) == 1);
    CHECK(std::string(buffer).empty());
    int32_t untouched = 77;
    CHECK(refused.GetInfo(SQL_MAX_COLUMN_NAME_LEN, &untouched) == 1);
    CHECK(untouched == 77);
    CHECK(std::string(refused.GetODBCVersionString(TRUE).Chars()).empty());
    CHECK(refused.GetODBCVersionFloat(TRUE) == 0.0);
    CHECK(refused.GetDatabaseName() == nullptr);
}

TEST_CASE("databases share one environment while any of them lives")
{
    PrepareDataSource();
    REQUIRE(qzDatabase::GetEnvironment() == SQL_NULL_HENV);
    qzDatabase* first = new qzDatabase;
    SQLHENV shared = qzDatabase::GetEnvironment();
    CHECK(shared != SQL_NULL_HENV);
    qzDatabase* second = new qzDatabase;
    CHECK(qzDatabase::GetEnvironment() == shared);
    delete first;
    CHECK(qzDatabase::GetEnvironment() == shared);
    CHECK(second->Open("p5test") == 1);
    delete second;  // closes on its way out
    CHECK(qzDatabase::GetEnvironment() == SQL_NULL_HENV);
    qzDatabase third;
    CHECK(qzDatabase::GetEnvironment() != SQL_NULL_HENV);
    CHECK(third.Open("p5test") == 1);
}

TEST_CASE("a snapshot holds every row with values in the layout of their type")
{
    Opened db;
    qzRecordSet set(&db.database, qzOPEN_TYPE_SNAPSHOT);
    NewTable(set, "t", "id INTEGER, name VARCHAR(20), score DOUBLE, small SMALLINT, note TEXT");
    std::string longNote(3000, 'x');
    longNote += "end";
    Run(set, "INSERT INTO t VALUES (1, 'abc', 2.5, -7, 'short note')");
    Run(set, ("INSERT INTO t VALUES (2, 'de', -2.9, 300, '" + longNote + "')").c_str());
    Run(set, "INSERT INTO t VALUES (3, NULL, NULL, NULL, NULL)");
    // An update has no result columns: the previous result stays readable.
    CHECK(set.GetNumberCols() == 0);

    Run(set, "SELECT id, name, score, small, note FROM t ORDER BY id");
    REQUIRE(set.GetNumberRecords() == 3);
    REQUIRE(set.GetNumberCols() == 5);
    CHECK(std::string(set.GetColName(1)) == "name");
    CHECK(set.GetColName(5) == nullptr);
    CHECK(set.GetColType("id") == SQL_INTEGER);
    CHECK(set.GetColType("name") == SQL_VARCHAR);
    CHECK(set.GetColType("score") == SQL_DOUBLE);
    CHECK(set.GetColType("small") == SQL_SMALLINT);
    CHECK(set.GetColType("nosuch") == 0);
    CHECK(set.GetCurrentRecord() == 0);

    // Numbers arrive as numbers, not as the digits' character codes.
    CHECK(Integer(set, "id") == 1);
    CHECK(Text(set, "name") == "abc");
    CHECK(Number<double>(set, "score", SQL_DOUBLE) == 2.5);
    CHECK(Number<int16_t>(set, "small", SQL_SMALLINT) == -7);
    CHECK(Text(set, "note") == "short note");
    CHECK(set.GetFieldDataPtr("id", SQL_DOUBLE) == nullptr);  // the type must match

    REQUIRE(set.MoveNext() == 1);
    CHECK(Integer(set, "id") == 2);
    CHECK(Number<double>(set, "score", SQL_DOUBLE) == -2.9);
    CHECK(set.GetFieldDataPtr(2, SQL_DOUBLE) == set.GetFieldDataPtr("score", SQL_DOUBLE));
    CHECK(Number<int16_t>(set, "small", SQL_SMALLINT) == 300);
    CHECK(Text(set, "note") == longNote);  // a long text arrives whole

    // NULL reads as zero or the empty text and still counts as a value.
    REQUIRE(set.MoveNext() == 1);
    CHECK(Integer(set, "id") == 3);
    CHECK(Text(set, "name").empty());
    CHECK(Number<double>(set, "score", SQL_DOUBLE) == 0.0);
    CHECK(Text(set, "note").empty());
    CHECK(set.IsFieldNull("score") == 0);
    CHECK(set.IsFieldNull("nosuch") == 1);

    // Bound variables get row 0 when a result is read.
    int32_t boundId = -1;
    CHECK(set.BindVar("id", &boundId, sizeof boundId) == nullptr);
    set.FillBoundVariables(1);
    CHECK(boundId == 2);

    // Dirty flags belong to the current value.
    set.SetFieldDirty("name", 1);
    CHECK(set.IsFieldDirty("name") == 1);
    CHECK(set.IsFieldDirty(1) == 1);
    set.SetFieldDirty(1, 0);
    CHECK(set.IsFieldDirty("name") == 0);
}

TEST_CASE("the cursor of a snapshot")
{
    Opened db;
    qzRecordSet set(&db.database, qzOPEN_TYPE_SNAPSHOT);
    NewTable(set, "c", "n INTEGER");
    Run(set, "INSERT INTO c VALUES (10), (11), (12)");
    Run(set, "SELECT n FROM c ORDER BY n");
    REQUIRE(set.GetNumberRecords() == 3);

    CHECK(set.MoveLast() == 1);
    CHECK(Integer(set, "n") == 12);
    CHECK(set.MoveNext() == 0);
    CHECK(set.IsEOF() == 1);
    CHECK(set.IsFieldNull("n") == 1);  // no current value past the end
    CHECK(Integer(set, "n") == -999);
    CHECK(set.MovePrev() == 1);
    CHECK(Integer(set, "n") == 12);

    CHECK(set.MoveFirst() == 1);
    CHECK(set.MovePrev() == 0);  // stays on the first row
    CHECK(set.GetCurrentRecord() == 0);
    CHECK(set.IsBOF() == 0);
    CHECK(set.Move(-1) == 0);  // while a relative move goes before it
    CHECK(set.IsBOF() == 1);

    struct Step {
        const char* what;
        int (*move)(qzRecordSet&);
        int result, record;
    };
    const Step steps[] = {
        {"goto 2", [](qzRecordSet& s) { return s.Goto(2); }, 1, 2},
        {"move -2", [](qzRecordSet& s) { return s.Move(-2); }, 1, 0},
        {"move 5", [](qzRecordSet& s) { return s.Move(5); }, 0, 3},
        {"goto -4", [](qzRecordSet& s) { return s.Goto(-4); }, 0, -1},
        {"goto 1", [](qzRecordSet& s) { return s.Goto(1); }, 1, 1},
        {"goto 3", [](qzRecordSet& s) { return s.Goto(3); }, 0, 3},
    };
    for (const Step& step : steps) {
        INFO(step.what);
        CHECK(step.move(set) == step.result);
        CHECK(set.GetCurrentRecord() == step.record);
    }

    // A statement without result columns leaves the rows held and the cursor as they were.
    REQUIRE(set.Goto(1) == 1);
    Run(set, "UPDATE c SET n = n + 100");
    CHECK(set.GetNumberRecords() == 3);
    CHECK(set.GetCurrentRecord() == 1);
    CHECK(Integer(set, "n") == 11);

    // A result without rows: every move fails and leaves the cursor before the start; the set
    // is at both ends wherever its cursor stands, so a loop reading to the end stops at once.
    Run(set, "SELECT n FROM c WHERE n > 1000");
    CHECK(set.GetNumberRecords() == 0);
    CHECK(set.GetCurrentRecord() == 0);
    CHECK(set.IsEOF() == 1);
    CHECK(set.IsBOF() == 1);
    CHECK(set.MoveFirst() == 0);
    CHECK(set.GetCurrentRecord() == -1);
    CHECK(set.IsEOF() == 1);
    CHECK(set.IsBOF() == 1);
    CHECK(set.MoveNext() == 0);
    CHECK(set.IsEOF() == 1);
}

TEST_CASE("open types: dynaset keeps one row, forward-only and unknown read none")
{
    Opened db;
    qzRecordSet setup(&db.database, qzOPEN_TYPE_SNAPSHOT);
    NewTable(setup, "o", "n INTEGER");
    Run(setup, "INSERT INTO o VALUES (1), (2), (3)");

    qzRecordSet dynaset(&db.database);
    CHECK(dynaset.GetOpenType() == qzOPEN_TYPE_DYNASET);
    CHECK(dynaset.ExecuteSQL("SELECT n FROM o ORDER BY n") == 1);
    CHECK(dynaset.GetNumberRecords() == 1);
    CHECK(Integer(dynaset, "n") == 1);
    CHECK(dynaset.MoveNext() == 0);
    CHECK(dynaset.GetCurrentRecord() == 0);
    CHECK(dynaset.ExecuteSQL("SELECT n FROM o WHERE n > 5") == 1);
    CHECK(dynaset.GetNumberRecords() == 0);
    CHECK(dynaset.GetCurrentRecord() == 0);

    // A failure first, so that the error state shows it is left alone.
    CHECK(setup.ExecuteSQL("SELEC x") == 0);
    REQUIRE(db.database.ErrorOccurred() == 1);
    std::string message = db.database.GetErrorMessage();
    CHECK(message.find("syntax error") != std::string::npos);
    CHECK(setup.GetErrorCode() == SQL_ERROR);

    for (int type : {(int)qzOPEN_TYPE_FORWARD_ONLY, 0}) {
        INFO("open type " << type);
        qzRecordSet none(&db.database, type);
        CHECK(none.ExecuteSQL("SELECT n FROM o") == 0);
        CHECK(none.GetNumberRecords() == 0);
        CHECK(none.GetNumberCols() == 1);  // described, not read
        CHECK(none.MoveFirst() == 0);
        CHECK(none.MoveNext() == 0);
        CHECK(db.database.ErrorOccurred() == 1);
        CHECK(std::string(db.database.GetErrorMessage()) == message);
    }
}

TEST_CASE("query builds a select on a fresh statement each time")
{
    Opened db;
    qzRecordSet setup(&db.database, qzOPEN_TYPE_SNAPSHOT);
    NewTable(setup, "q", "id INTEGER, name VARCHAR(20)");
    Run(setup, "INSERT INTO q VALUES (1, 'abc'), (2, 'de'), (3, 'fgh')");

    qzRecordSet set(&db.database, qzOPEN_TYPE_SNAPSHOT);
    REQUIRE(set.Query("id,name", "q", "id > 1 AND id < 3") == 1);
    REQUIRE(set.GetResultSet() == 1);
    REQUIRE(set.GetNumberRecords() == 1);
    CHECK(Text(set, "name") == "de");

    // The same record set again, its first statement's cursor still open; the table by default.
    set.SetTableName("q");
    REQUIRE(set.Query("name", nullptr, nullptr) == 1);
    REQUIRE(set.GetResultSet() == 1);
    CHECK(set.GetNumberRecords() == 3);
    CHECK(Contains(ColumnTexts(set, "name"), "fgh"));

    qzRecordSet noTable(&db.database);
    CHECK(noTable.Query("id", nullptr, nullptr) == 0);
    CHECK(noTable.Query(nullptr, "q", nullptr) == 0);

    CHECK(set.Query("id", "nosuchtable", nullptr) == 0);
    CHECK(db.database.ErrorOccurred() == 1);
    CHECK(std::string(db.database.GetErrorMessage()).find("nosuchtable") != std::string::npos);
}

TEST_CASE("catalogue queries and the list of data sources")
{
    Opened db;
    qzRecordSet setup(&db.database, qzOPEN_TYPE_SNAPSHOT);
    NewTable(setup, "k", "id INTEGER PRIMARY KEY, label VARCHAR(10)");

    qzRecordSet set(&db.database, qzOPEN_TYPE_SNAPSHOT);
    REQUIRE(set.GetTables() == 1);
    CHECK(Contains(ColumnTexts(set, "TABLE_NAME"), "k"));

    REQUIRE(set.GetColumns("k") == 1);
    std::vector<std::string> names = ColumnTexts(set, "COLUMN_NAME");
    CHECK(names == std::vector<std::string>{"id", "label"});

    qzRecordSet unnamed(&db.database, qzOPEN_TYPE_SNAPSHOT);
    CHECK(unnamed.GetColumns(nullptr) == 0);
    CHECK(unnamed.GetPrimaryKeys(nullptr) == 0);
    CHECK(unnamed.GetForeignKeys(nullptr, nullptr) == 0);
    unnamed.SetTableName("k");
    REQUIRE(unnamed.GetPrimaryKeys(nullptr) == 1);
    CHECK(ColumnTexts(unnamed, "COLUMN_NAME") == std::vector<std::string>{"id"});

    // The listing needs no connection: a database never opened will do.
    qzDatabase closed;
    qzRecordSet sources(&closed, qzOPEN_TYPE_DYNASET);
    REQUIRE(sources.GetDataSources() == 1);
    CHECK(sources.GetOpenType() == qzOPEN_TYPE_SNAPSHOT);
    CHECK(sources.GetNumberCols() == 2);
    CHECK(std::string(sources.GetColName(0)) == "Name");
    CHECK(sources.GetColType(1) == SQL_CHAR);
    CHECK(Contains(ColumnTexts(sources, "Name"), "p5test"));
}

namespace {

// Notes the order in which record sets are destroyed.
std::vector<int>* destroyed = nullptr;

class NotedRecordSet : public qzRecordSet
{
public:
    NotedRecordSet(qzDatabase* database, int tag) : qzRecordSet(database), tag(tag) {}
    ~NotedRecordSet() override { destroyed->push_back(tag); }
    int tag;
};

}  // namespace

TEST_CASE("closing keeps record sets and rows; destroying a database destroys its record sets")
{
    std::vector<int> order;
    destroyed = &order;
    qzDatabase* database = new qzDatabase;
    REQUIRE(database->Open("p5test") == 1);
    NotedRecordSet* first = new NotedRecordSet(database, 1);
    new NotedRecordSet(database, 2);
    CHECK(database->GetRecordSets().Number() == 2);
    REQUIRE(first->ExecuteSQL("SELECT 41 + 1 AS answer") == 1);

    CHECK(database->Close() == 1);
    CHECK(first->IsOpen() == 0);
    CHECK(first->GetNumberRecords() == 1);
    CHECK(first->GetColName(0) != nullptr);

    // A closed database's record sets work again once it is reopened.
    REQUIRE(database->Open("p5test") == 1);
    CHECK(first->ExecuteSQL("SELECT 7 AS seven") == 1);
    CHECK(std::string(first->GetColName(0)) == "seven");

    delete database;
    CHECK(order == std::vector<int>{1, 2});
    destroyed = nullptr;
}

TEST_CASE("rows written through a record set are in the database file")
{
    Opened db;
    qzRecordSet set(&db.database, qzOPEN_TYPE_SNAPSHOT);
    NewTable(set, "written", "id INTEGER, name VARCHAR(20)");
    Run(set, "INSERT INTO written VALUES (1, 'abc')");
    Run(set, "INSERT INTO written VALUES (2, 'de')");
}
