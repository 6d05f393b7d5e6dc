// Record sets, their result columns and values.
#include "addons/odbc/qzRecordSet.h"

#include "foundation/qzUtilities.h"

#include <cstring>
#include <string>

// Runs SQL and catalog queries on a database's connection and keeps the resulting rows in memory,
// column by column. ExecuteSQL and the catalog calls take a fresh statement, make one ODBC call
// and pass its code to Finish, which reads the rows through GetResultSet; Query stops once the
// statement has executed. GetResultSet describes the columns and binds buffers that the driver
// fills on each fetch, and CopyRow copies them into one new field per column. The cursor methods
// then only move currentRecord over those copies. Errors are recorded on the database, so a later
// failure there replaces an earlier one.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzQueryField, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzQueryCol, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzRecordSet, qzObject)

namespace {

// Buffer bytes of a type's layout; 0 for a type without a buffer.
long LayoutSize(int type, long size)
{
    // Text needs one byte more than its length for the terminator: size 10 takes 11 bytes, and a
    // negative size counts as empty.
    if (qzQueryField::IsTextType(type))
        return size < 0 ? 1 : size + 1;
    switch (type) {
    case SQL_INTEGER:
    case SQL_REAL:
        return 4;
    case SQL_SMALLINT:
        return 2;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return 8;
    // A type without a layout gets no buffer, so its column is left unbound and its fields have no
    // data.
    default:
        return 0;
    }
}

// The C type a column is fetched as, so that its value arrives in the layout it is read in.
SQLSMALLINT FetchType(int type)
{
    // The C types must have the widths LayoutSize gives, since the driver writes them straight
    // into buffers of that size. A type added to one switch needs its entry in the other.
    switch (type) {
    case SQL_INTEGER:
        return SQL_C_SLONG;
    case SQL_SMALLINT:
        return SQL_C_SSHORT;
    case SQL_REAL:
        return SQL_C_FLOAT;
    // SQL_FLOAT is double precision in ODBC, like SQL_DOUBLE; the single precision type is
    // SQL_REAL.
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return SQL_C_DOUBLE;
    // Numeric and decimal values also arrive as characters, which keeps their digits exact.
    default:
        return SQL_C_CHAR;
    }
}

// Text columns wider than this are read in pieces rather than through a buffer of their width.
const SQLULEN widestBoundText = 8000;

// A whole text value read in pieces after a fetch; false when the value is NULL or on failure
// (the return code tells which).
bool ReadWholeText(SQLHSTMT statement, SQLUSMALLINT column, std::string& text, SQLRETURN& code)
{
    char piece[1024];
    text.clear();
    for (;;) {
        SQLLEN indicator = 0;
        // Repeated calls for the same column continue where the last piece ended.
        code = SQLGetData(statement, column, SQL_C_CHAR, piece, sizeof piece, &indicator);
        if (code == SQL_NO_DATA)
            return !text.empty();
        if (!qzOdbcSucceeded(code))
            return false;
        if (indicator == SQL_NULL_DATA)
            return false;
        // The indicator gives the bytes that were left before this call. A text of 2500 bytes
        // reports 2500, 1477 and 454: the first two pieces add 1023 bytes each, as the last byte
        // of the piece is the terminator, and the third fits and ends the loop. A driver that
        // cannot tell the length answers SQL_NO_TOTAL, which also means more follows.
        bool more = code == SQL_SUCCESS_WITH_INFO &&
                    (indicator == SQL_NO_TOTAL || indicator >= (SQLLEN)sizeof piece);
        text.append(piece, more ? sizeof piece - 1 : strnlen(piece, sizeof piece - 1));
        if (!more)
            return true;
    }
}

}  // namespace

// ---- qzQueryField ----

bool qzQueryField::IsTextType(int type)
{
    // Numeric and decimal count as text because FetchType asks for them as characters.
    return type == SQL_CHAR || type == SQL_NUMERIC || type == SQL_DECIMAL ||
           type == SQL_VARCHAR || type == SQL_LONGVARCHAR;
}

qzQueryField::~qzQueryField()
{
    delete[] buffer;
}

int qzQueryField::AllocData()
{
    long bytes = LayoutSize(sqlType, size);
    if (bytes == 0)
        return 0;
    // The trailing parentheses zero the buffer, so a new text reads as empty and a new number as
    // 0.
    char* fresh = new (std::nothrow) char[bytes]();
    if (!fresh)
        return 0;
    delete[] buffer;
    buffer = fresh;
    return 1;
}

int qzQueryField::SetSize(long newSize)
{
    // The size of a text leaves out its terminator. Setting it replaces the buffer, so the earlier
    // contents are gone.
    size = (int32_t)newSize;
    return AllocData();
}

int qzQueryField::SetData(const void* bytes, long newSize)
{
    size = (int32_t)newSize;
    // Null bytes answer 0, but still leave a zeroed buffer of the new size behind.
    if (!AllocData() || !bytes)
        return 0;
    if (IsTextType(sqlType)) {
        // The source needs no terminator, as it is added here: 3 bytes "abc" fill a buffer of 4.
        memcpy(buffer, bytes, (size_t)(size < 0 ? 0 : size));
        buffer[size < 0 ? 0 : size] = 0;
    } else {
        // For numbers the type's width is copied whatever size was passed, so the source must hold
        // that many bytes.
        memcpy(buffer, bytes, (size_t)LayoutSize(sqlType, size));
    }
    return 1;
}

void qzQueryField::ClearData()
{
    if (buffer)
        memset(buffer, 0, (size_t)LayoutSize(sqlType, size));
}

// ---- qzQueryCol ----

qzQueryCol::~qzQueryCol()
{
    // The column owns its fields, one for each record, and frees them here.
    for (qzQueryField* field : values)
        delete field;
    delete[] name;
}

void qzQueryCol::SetName(const char* text)
{
    delete[] name;
    name = text ? qzCopyString(text) : nullptr;
}

void* qzQueryCol::BindVar(void* variable, long variableSize)
{
    void* previous = var;
    // Only the pointer is kept: the variable stays the caller's and must live as long as it is
    // bound.
    var = variable;
    varSize = variableSize;
    return previous;
}

qzQueryField* qzQueryCol::GetField(int record) const
{
    // The cursor positions before the first and after the last record fall outside this range and
    // so give null.
    return record >= 0 && record < (int)values.size() ? values[(size_t)record] : nullptr;
}

void qzQueryCol::FillVar(int record)
{
    qzQueryField* field = GetField(record);
    if (var && field && field->GetData()) {
        // Copies the smaller of the two sizes. The field's size leaves out the terminator, so
        // "abc" in a variable of 10 bytes writes 3 bytes and touches no others.
        long bytes = field->GetSize() < varSize ? field->GetSize() : varSize;
        if (bytes > 0)
            memcpy(var, field->GetData(), (size_t)bytes);
    }
}

int qzQueryCol::AppendField(const void* bytes, long fieldSize)
{
    qzQueryField* field = new qzQueryField;
    // The type has to be set before the data, because SetData chooses the layout by it.
    field->SetType(sqlType);
    // The field is added even if storing its data fails, so that the same index means the same
    // record in every column.
    values.push_back(field);
    return field->SetData(bytes, fieldSize);
}

int qzQueryCol::SetFieldData(int record, const void* bytes, long fieldSize)
{
    qzQueryField* field = GetField(record);
    return field ? field->SetData(bytes, fieldSize) : 0;
}

void qzQueryCol::SetFieldDirty(int record, int flag)
{
    if (qzQueryField* field = GetField(record))
        field->SetDirty(flag);
}

int qzQueryCol::IsFieldDirty(int record) const
{
    qzQueryField* field = GetField(record);
    return field ? field->IsDirty() : 0;
}

void* qzQueryCol::GetData(int record) const
{
    qzQueryField* field = GetField(record);
    return field ? field->GetData() : nullptr;
}

long qzQueryCol::GetSize(int record) const
{
    qzQueryField* field = GetField(record);
    return field ? field->GetSize() : 0;
}

// ---- qzRecordSet: life and statements ----

qzRecordSet::qzRecordSet(qzDatabase* theDatabase, int theOpenType, int theOptions)
    : currentRecord(0), openType(theOpenType), options(theOptions), statement(SQL_NULL_HSTMT),
      recordCount(0), columnCount(0), tableName(nullptr), database(theDatabase),
      lastReturnCode(0)
{
    // Being in the database's list lets the database drop this statement before it disconnects.
    if (database)
        database->GetRecordSets().Append(this);
}

qzRecordSet::~qzRecordSet()
{
    // The statement goes first: it may still point to the binding buffers that DeleteColumns frees
    // at the end, and a failed drop is reported through the database.
    FreeStatement();
    if (database)
        database->GetRecordSets().DeleteObject(this);
    delete[] tableName;
    DeleteColumns();
}

void qzRecordSet::SetTableName(const char* text)
{
    delete[] tableName;
    tableName = text ? qzCopyString(text) : nullptr;
}

void qzRecordSet::RecordError(SQLHSTMT failed)
{
    if (database)
        database->RecordError(failed);
}

int qzRecordSet::FreeStatement()
{
    // Having no statement counts as success, so this can be called repeatedly.
    if (statement == SQL_NULL_HSTMT)
        return 1;
    lastReturnCode = SQLFreeStmt(statement, SQL_DROP);
    // After a failed drop the handle is kept, because the error is read from it.
    if (lastReturnCode == SQL_ERROR) {
        RecordError(statement);
        return 0;
    }
    statement = SQL_NULL_HSTMT;
    return 1;
}

int qzRecordSet::FreshStatement()
{
    // Dropping the old statement closes its cursor and ends its bindings, which must happen before
    // GetResultSet deletes the buffers they point to.
    if (statement != SQL_NULL_HSTMT) {
        lastReturnCode = SQLFreeStmt(statement, SQL_DROP);
        if (lastReturnCode == SQL_ERROR) {
            RecordError(statement);
            return 0;
        }
        statement = SQL_NULL_HSTMT;
    }
    if (!database)
        return 0;
    lastReturnCode = SQLAllocStmt(database->GetConnection(), &statement);
    if (lastReturnCode != SQL_SUCCESS) {
        statement = SQL_NULL_HSTMT;
        // No statement exists at this point, so the error is read from the connection.
        RecordError(SQL_NULL_HSTMT);
        return 0;
    }
    return 1;
}

int qzRecordSet::OpenStatement()
{
    // Without a connection this answers 0 before any ODBC call, leaving the recorded error as it
    // was.
    if (!database || database->GetConnection() == SQL_NULL_HDBC)
        return 0;
    return FreshStatement();
}

int qzRecordSet::Finish(SQLRETURN code)
{
    lastReturnCode = code;
    if (qzOdbcSucceeded(code))
        return GetResultSet();
    // The statement is still held here, as its error can only be read while it exists.
    RecordError(statement);
    return 0;
}

int qzRecordSet::ExecuteSQL(const char* text)
{
    // A null text is turned down before FreshStatement runs, so the held statement and its results
    // survive.
    if (!text || !FreshStatement())
        return 0;
    return Finish(SQLExecDirect(statement, (SQLCHAR*)text, SQL_NTS));
}

int qzRecordSet::Query(const char* columnList, const char* table, const char* filter)
{
    if (!table)
        table = tableName;
    if (!table || !columnList)
        return 0;
    // The parts are joined as given, the filter without its keyword: "name", "staff" and "id = 7"
    // make SELECT name FROM staff WHERE id = 7.
    std::string text = std::string("SELECT ") + columnList + " FROM " + table;
    if (filter)
        text += std::string(" WHERE ") + filter;
    // A fresh statement, as every other operation starts with: the one held may still have an
    // open cursor, and a new record set holds none.
    if (!FreshStatement())
        return 0;
    lastReturnCode = SQLPrepare(statement, (SQLCHAR*)text.c_str(), (SQLINTEGER)text.size());
    if (!qzOdbcSucceeded(lastReturnCode)) {
        RecordError(statement);
        return 0;
    }
    lastReturnCode = SQLExecute(statement);
    if (!qzOdbcSucceeded(lastReturnCode)) {
        RecordError(statement);
        return 0;
    }
    return 1;
}

int qzRecordSet::GetTables()
{
    if (!FreshStatement())
        return 0;
    // Null for all four arguments sets no restriction, so the tables of every kind the source
    // reports are listed.
    return Finish(SQLTables(statement, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
}

int qzRecordSet::GetColumns(const char* table)
{
    if (!table)
        table = tableName;
    if (!table || !FreshStatement())
        return 0;
    // SQLColumns takes the table name as a search pattern, in which % and _ match other
    // characters; SQLPrimaryKeys below takes it literally.
    return Finish(SQLColumns(statement, nullptr, 0, nullptr, 0, (SQLCHAR*)table,
                             (SQLSMALLINT)strlen(table), nullptr, 0));
}

int qzRecordSet::GetPrimaryKeys(const char* table)
{
    if (!table)
        table = tableName;
    if (!table || !FreshStatement())
        return 0;
    return Finish(SQLPrimaryKeys(statement, nullptr, 0, nullptr, 0, (SQLCHAR*)table, SQL_NTS));
}

int qzRecordSet::GetForeignKeys(const char* primaryKeyTable, const char* foreignKeyTable)
{
    // The set's own table stands in only when both names are missing. With just the primary key
    // table, ODBC lists the foreign keys that refer to it; with just the foreign key table, the
    // foreign keys it contains; with both, those from the second to the first.
    if (!primaryKeyTable && !foreignKeyTable)
        primaryKeyTable = tableName;
    if (!primaryKeyTable && !foreignKeyTable)
        return 0;
    if (!FreshStatement())
        return 0;
    return Finish(SQLForeignKeys(statement, nullptr, 0, nullptr, 0, (SQLCHAR*)primaryKeyTable,
                                 primaryKeyTable ? SQL_NTS : 0, nullptr, 0, nullptr, 0,
                                 (SQLCHAR*)foreignKeyTable, foreignKeyTable ? SQL_NTS : 0));
}

// ---- qzRecordSet: reading results ----

void qzRecordSet::DeleteColumns()
{
    for (qzQueryCol* column : columns)
        delete column;
    columns.clear();
    for (Binding& binding : bindings)
        delete binding.buffer;
    bindings.clear();
}

int qzRecordSet::CopyRow()
{
    std::string text;
    for (size_t i = 0; i < bindings.size(); ++i) {
        Binding& binding = bindings[i];
        qzQueryField* buffer = binding.buffer;
        // One new field per column is appended for the row, and recordCount goes up only after the
        // last column, so a row that failed halfway is not counted.
        qzQueryField* value = new qzQueryField;
        value->SetType(buffer->GetType());
        columns[i]->AppendField(value);
        if (binding.readInPieces) {
            SQLRETURN code = SQL_SUCCESS;
            bool present = ReadWholeText(statement, (SQLUSMALLINT)(i + 1), text, code);
            // A NULL value also makes ReadWholeText answer false, so the return code, not the
            // result, decides whether this is a failure.
            if (!qzOdbcSucceeded(code) && code != SQL_NO_DATA) {
                lastReturnCode = code;
                RecordError(statement);
                return 0;
            }
            // NULL reads as the empty text, as a bound text column's does.
            value->SetData(present ? text.data() : "", present ? (long)text.size() : 0);
        } else if (buffer->GetData()) {
            // Text values keep their length; numbers their width.
            long size = LayoutSize(buffer->GetType(), 0);
            // The buffer has the column's full width, so the real length is measured: "Oslo" in a
            // column of width 20 is stored with size 4.
            if (qzQueryField::IsTextType(buffer->GetType()))
                size = (long)strnlen((const char*)buffer->GetData(), (size_t)buffer->GetSize());
            value->SetData(buffer->GetData(), size);
            // For a NULL the driver sets only the indicator and leaves the buffer alone. Without
            // this clearing, the value of the row before would show up again in its place.
            buffer->ClearData();
        }
    }
    ++recordCount;
    return 1;
}

int qzRecordSet::GetResultSet()
{
    SQLSMALLINT count = columnCount;
    lastReturnCode = SQLNumResultCols(statement, &count);
    if (qzOdbcSucceeded(lastReturnCode))
        columnCount = count;
    // A statement without result columns, such as an UPDATE, is done here and counts as a success.
    if (columnCount == 0)
        return 1;

    DeleteColumns();
    recordCount = 0;
    currentRecord = 0;
    // The driver writes into the bindings' indicators: the vector must not move them.
    bindings.reserve((size_t)columnCount);
    for (SQLUSMALLINT i = 1; i <= (SQLUSMALLINT)columnCount; ++i) {
        char name[512] = {0};
        SQLSMALLINT nameLength = 0, type = 0, scale = 0, nullable = 0;
        SQLULEN precision = 0;
        // The limit of 511 leaves the last byte of the zeroed name as its terminator.
        lastReturnCode = SQLDescribeCol(statement, i, (SQLCHAR*)name, 511, &nameLength, &type,
                                        &precision, &scale, &nullable);
        if (!qzOdbcSucceeded(lastReturnCode)) {
            RecordError(statement);
            return 0;
        }
        qzQueryCol* column = new qzQueryCol;
        column->SetName(name);
        column->SetType(type);
        column->SetNullable(nullable);
        columns.push_back(column);

        Binding binding = {new qzQueryField, 0, false};
        binding.buffer->SetType(type);
        bool text = qzQueryField::IsTextType(type);
        // Long text may report a huge width or none that is useful, so it gets no buffer here and
        // CopyRow reads it after each fetch. A VARCHAR of 9000 goes the same way, while one of
        // 8000 is still bound.
        if (type == SQL_LONGVARCHAR || (text && precision > widestBoundText)) {
            binding.readInPieces = true;
        } else {
            // Numeric and decimal texts also need room for a sign and a decimal point.
            long width = (long)precision + ((type == SQL_NUMERIC || type == SQL_DECIMAL) ? 2 : 0);
            // DECIMAL(10,2) has precision 10 and gets width 12, just enough for -12345678.90; the
            // terminator makes it 13 bytes. For number types the width has no effect on the
            // buffer.
            binding.buffer->SetSize(width);
        }
        bindings.push_back(binding);
        if (!binding.readInPieces) {
            // The address of the indicator inside the vector is handed to the driver, so the
            // binding has to be in its final place before SQLBindCol.
            Binding& bound = bindings.back();  // no reallocation: reserved above
            void* data = bound.buffer->GetData();
            // The length passed includes room for the terminator. For a type without a layout the
            // data pointer is null, which ODBC takes as leaving the column unbound.
            SQLLEN bytes = data ? (SQLLEN)LayoutSize(type, bound.buffer->GetSize()) : 0;
            lastReturnCode =
                SQLBindCol(statement, i, FetchType(type), data, bytes, &bound.indicator);
        }
    }

    SQLRETURN code;
    if (openType == qzOPEN_TYPE_SNAPSHOT) {
        while (qzOdbcSucceeded(code = SQLFetch(statement))) {
            if (!CopyRow())
                return 0;
        }
    } else if (openType == qzOPEN_TYPE_DYNASET) {
        // A dynaset reads just its first row, and Moves then refuses to leave it.
        code = SQLFetch(statement);
        if (qzOdbcSucceeded(code)) {
            if (!CopyRow())
                return 0;
            // One row read is a complete result here, so the code is set to what the shared end
            // test below expects.
            code = SQL_NO_DATA;
        }
    } else {
        return 0;
    }
    lastReturnCode = code;
    // Running out of rows is the normal end, so an empty result also succeeds, with recordCount 0.
    if (code != SQL_NO_DATA) {
        RecordError(statement);
        return 0;
    }
    FillBoundVariables(0);
    return 1;
}

void qzRecordSet::FillBoundVariables(int record)
{
    for (qzQueryCol* column : columns)
        column->FillVar(record);
}

int qzRecordSet::GetDataSources()
{
    currentRecord = 0;
    for (qzQueryCol* column : columns)
        delete column;
    columns.clear();
    recordCount = 0;
    // The whole list is held in memory, so the set becomes a snapshot; the cursor could not move
    // through it otherwise.
    openType = qzOPEN_TYPE_SNAPSHOT;
    const char* names[] = {"Name", "Description"};
    for (const char* title : names) {
        qzQueryCol* column = new qzQueryCol;
        column->SetName(title);
        column->SetType(SQL_CHAR);
        columns.push_back(column);
    }
    columnCount = 2;

    char name[64], description[512];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        nameLength = descriptionLength = 0;
        // Data sources are listed from the shared environment, so no open connection is needed.
        // The first call restarts the list and the later ones continue it.
        lastReturnCode = SQLDataSources(qzDatabase::GetEnvironment(), direction, (SQLCHAR*)name,
                                        63, &nameLength, (SQLCHAR*)description, 511,
                                        &descriptionLength);
        if (!qzOdbcSucceeded(lastReturnCode))
            break;
        ++recordCount;
        // The reported length can exceed the buffer when the text was cut: a description of 600
        // characters is taken as 511, so the copy stays inside the array.
        columns[0]->AppendField(name, nameLength < 0 ? 0 : nameLength > 63 ? 63 : nameLength);
        columns[1]->AppendField(description, descriptionLength < 0 ? 0
                                             : descriptionLength > 511 ? 511
                                                                       : descriptionLength);
        direction = SQL_FETCH_NEXT;
    }
    if (lastReturnCode == SQL_NO_DATA) {
        currentRecord = 0;
        return 1;
    }
    RecordError(SQL_NULL_HSTMT);
    return 0;
}

// ---- qzRecordSet: the cursor ----

bool qzRecordSet::Moves()
{
    // With no records there is no row to stand on, so the position becomes -1 for any open type. A
    // dynaset with a row keeps its position, but the move still fails.
    if (recordCount == 0) {
        currentRecord = -1;
        return false;
    }
    return openType == qzOPEN_TYPE_SNAPSHOT;
}

int qzRecordSet::Land(long target)
{
    // Targets outside the rows stop one place beyond them: with 5 records, -3 becomes -1 and 7
    // becomes 5. Neither is a record, so there are no current values until the cursor moves back.
    if (target < 0) {
        currentRecord = -1;
        return 0;
    }
    if (target > recordCount - 1) {
        currentRecord = recordCount;
        return 0;
    }
    currentRecord = (int)target;
    return 1;
}

int qzRecordSet::Move(long count)
{
    // Since positions are limited, moving by 10 in a set of 5 stops at 5, and moving by -1 from
    // there lands on the last record, 4.
    return Moves() ? Land((long)currentRecord + count) : 0;
}

int qzRecordSet::Goto(long index)
{
    return Moves() ? Land(index) : 0;
}

int qzRecordSet::MoveFirst()
{
    return Moves() ? Land(0) : 0;
}

int qzRecordSet::MoveLast()
{
    return Moves() ? Land(recordCount - 1) : 0;
}

int qzRecordSet::MoveNext()
{
    return Moves() ? Land((long)currentRecord + 1) : 0;
}

int qzRecordSet::MovePrev()
{
    if (!Moves())
        return 0;
    // Stepping back from the first row stays on it, unlike Move (-1), and answers 0: a loop
    // stepping back while the step succeeds ends there.
    if (currentRecord <= 0) {
        // This also brings a cursor standing at -1 onto the first record, though the answer is
        // still 0.
        currentRecord = 0;
        return 0;
    }
    return Land((long)currentRecord - 1);
}

// ---- qzRecordSet: columns and the current values ----

qzQueryCol* qzRecordSet::Column(int column) const
{
    return column >= 0 && column < (int)columns.size() ? columns[(size_t)column] : nullptr;
}

int qzRecordSet::ColumnNumber(const char* column) const
{
    // The comparison is case sensitive and the first of several equal names wins. The -1 for a
    // null or unknown name is turned down by Column, so it can be passed on without a test.
    if (column)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i]->GetName() && strcmp(columns[i]->GetName(), column) == 0)
                return (int)i;
    return -1;
}

qzQueryField* qzRecordSet::Current(int column, int sqlType) const
{
    qzQueryCol* found = Column(column);
    // The type must match exactly unless anyType is asked for: SQL_VARCHAR finds nothing in an
    // SQL_CHAR column.
    if (!found || (sqlType != anyType && found->GetType() != sqlType))
        return nullptr;
    qzQueryField* field = found->GetField(currentRecord);
    return field && field->GetData() ? field : nullptr;
}

const char* qzRecordSet::GetColName(int column) const
{
    qzQueryCol* found = Column(column);
    return found ? found->GetName() : nullptr;
}

int qzRecordSet::GetColType(int column) const
{
    qzQueryCol* found = Column(column);
    return found ? found->GetType() : 0;
}

void* qzRecordSet::GetFieldDataPtr(int column, int sqlType) const
{
    qzQueryField* field = Current(column, sqlType);
    // The pointer leads into the record set's own buffer and is valid until the field is filled
    // again or the columns are deleted.
    return field ? field->GetData() : nullptr;
}

int qzRecordSet::GetFieldData(int column, int sqlType, void* destination) const
{
    qzQueryField* field = Current(column, sqlType);
    if (!field || !destination)
        return 0;
    // Text is copied with its terminator, so "Oslo" needs 5 bytes at the destination; numbers need
    // the width of their type.
    long bytes = qzQueryField::IsTextType(sqlType) ? field->GetSize() + 1 : LayoutSize(sqlType, 0);
    memcpy(destination, field->GetData(), (size_t)bytes);
    return 1;
}

int qzRecordSet::IsFieldDirty(int column) const
{
    qzQueryField* field = Current(column, anyType);
    return field ? field->IsDirty() : 0;
}

void qzRecordSet::SetFieldDirty(int column, int flag)
{
    if (qzQueryField* field = Current(column, anyType))
        field->SetDirty(flag);
}

void qzRecordSet::SetFieldDirty(const char* column, int flag)
{
    SetFieldDirty(ColumnNumber(column), flag);
}

int qzRecordSet::IsFieldNull(int column) const
{
    // Answers 1 when there is no data at the current position: a column out of range, a cursor
    // outside the records, or a field without a buffer.
    return Current(column, anyType) ? 0 : 1;
}

int qzRecordSet::IsColNullable(int column) const
{
    qzQueryCol* found = Column(column);
    return found ? found->IsNullable() : 0;
}

void* qzRecordSet::BindVar(int column, void* variable, long size)
{
    qzQueryCol* found = Column(column);
    // Null means either an unknown column or that no variable was bound to it before.
    return found ? found->BindVar(variable, size) : nullptr;
}
