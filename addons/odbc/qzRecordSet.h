// Record sets: SQL statements and catalogue queries run on one database's connection, their
// whole result held in memory as typed columns (qzQueryCol) of values (qzQueryField), one value
// per row, with a current-record cursor. Moving the cursor never touches the data source.
#ifndef MORVA_ADDONS_ODBC_QZRECORDSET_H
#define MORVA_ADDONS_ODBC_QZRECORDSET_H

#include "addons/odbc/qzDatabase.h"

#include <vector>

// Open types and options, fixed at construction. A code of 0 (no name known) reads no rows,
// like forward-only.
enum
{
    qzOPEN_TYPE_DYNASET = 1,       // a result keeps its first row only
    qzOPEN_TYPE_SNAPSHOT = 2,      // every row is read and the cursor moves
    qzOPEN_TYPE_FORWARD_ONLY = 3,  // no row is read
    qzOPTION_DEFAULT = 1,
    qzOPTION_APPEND_ONLY = 2,
    qzOPTION_READ_ONLY = 3
};

// One value. The SQL type chooses the buffer: text types (char, numeric, decimal, varchar and
// long varchar) size + 1 bytes, integer and real 4, smallint 2, float and double 8; any other
// type holds nothing.
class qzQueryField : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzQueryField)
public:
    qzQueryField() : buffer(nullptr), sqlType(0), size(0), dirty(0) {}
    ~qzQueryField() override;
    qzQueryField(const qzQueryField&) = delete;
    qzQueryField& operator=(const qzQueryField&) = delete;

    void SetType(int type) { sqlType = (int16_t)type; }
    int GetType() const { return sqlType; }
    // Stores the size and allocates the buffer for it.
    int SetSize(long newSize);
    long GetSize() const { return size; }
    void* GetData() const { return buffer; }
    // A new zeroed buffer of the type's layout: 1, or 0 for a type without one.
    int AllocData();
    // Copies the value (text: size bytes and a terminator); 0 when there is no buffer or no bytes.
    int SetData(const void* bytes, long newSize);
    void ClearData();
    void SetDirty(int flag) { dirty = flag; }
    int IsDirty() const { return dirty; }

    // Whether values of the type are text.
    static bool IsTextType(int type);

private:
    char* buffer;
    int16_t sqlType;
    int32_t size;
    int dirty;
};

// One result column with its values, one per row held. Values are kept in an array so that a
// row is reached by index.
class qzQueryCol : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzQueryCol)
public:
    qzQueryCol() : sqlType(0), name(nullptr), nullable(0), varSize(0), var(nullptr) {}
    ~qzQueryCol() override;
    qzQueryCol(const qzQueryCol&) = delete;
    qzQueryCol& operator=(const qzQueryCol&) = delete;

    void SetName(const char* text);
    const char* GetName() const { return name; }
    void SetType(int type) { sqlType = (int16_t)type; }
    int GetType() const { return sqlType; }
    void SetNullable(int code) { nullable = code; }
    int IsNullable() const { return nullable; }

    // Binds the caller's variable (not owned); returns the one bound before.
    void* BindVar(void* variable, long variableSize);
    // Copies the record's value into the bound variable, at most the variable's size.
    void FillVar(int record);
    // A new value of the column's type, appended; the result of its SetData.
    int AppendField(const void* bytes, long fieldSize);
    // Takes a value made elsewhere (owned from now on).
    void AppendField(qzQueryField* field) { values.push_back(field); }
    int SetFieldData(int record, const void* bytes, long fieldSize);
    void SetFieldDirty(int record, int flag);
    int IsFieldDirty(int record) const;
    // The record's value, or null past the rows held.
    qzQueryField* GetField(int record) const;
    void* GetData(int record) const;
    long GetSize(int record) const;
    int NumberValues() const { return (int)values.size(); }

private:
    int16_t sqlType;
    char* name;
    int nullable;
    long varSize;
    void* var;
    std::vector<qzQueryField*> values;
};

class qzRecordSet : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzRecordSet)
public:
    // Lists itself on the database (which destroys it with itself) when there is one.
    qzRecordSet(qzDatabase* database = nullptr, int openType = qzOPEN_TYPE_DYNASET,
                int options = qzOPTION_DEFAULT);
    ~qzRecordSet() override;
    qzRecordSet(const qzRecordSet&) = delete;
    qzRecordSet& operator=(const qzRecordSet&) = delete;

    // Drops the statement; 0 (the statement kept, the error recorded) when the driver refuses.
    int FreeStatement();
    // Drops any statement and allocates a fresh one on the database's connection.
    int OpenStatement();

    // Each returns 1 on success, 0 on failure (details on the database).
    int ExecuteSQL(const char* text);
    // Runs "SELECT columns FROM table [WHERE filter]" on a fresh statement; GetResultSet reads
    // the rows. The texts go into the statement as they are: callers must not paste outside
    // input into them.
    int Query(const char* columns, const char* table = nullptr, const char* filter = nullptr);
    int GetResultSet();
    int GetTables();
    int GetColumns(const char* table = nullptr);
    int GetPrimaryKeys(const char* table = nullptr);
    int GetForeignKeys(const char* primaryKeyTable = nullptr,
                       const char* foreignKeyTable = nullptr);
    // Lists the data sources ("Name", "Description"); needs no connection. Makes a snapshot.
    int GetDataSources();

    virtual int Move(long count);
    virtual int MoveFirst();
    virtual int MoveLast();
    virtual int MoveNext();
    virtual int MovePrev();
    virtual int Goto(long index);
    // A set without rows is at both ends, wherever the cursor stands (0 on a fresh set, -1 after
    // a move): a loop reading until the end stops on an empty result.
    int IsBOF() const { return recordCount <= 0 || currentRecord < 0; }
    int IsEOF() const { return recordCount <= 0 || currentRecord >= recordCount; }
    int IsDeleted() const { return 0; }
    int GetCurrentRecord() const { return currentRecord; }

    // Columns by 0-based number or by name (exact match, the first winning).
    const char* GetColName(int column) const;
    int GetColType(int column) const;
    int GetColType(const char* column) const { return GetColType(ColumnNumber(column)); }
    // The current value's buffer when the column has the type; null otherwise or without one.
    void* GetFieldDataPtr(int column, int sqlType) const;
    void* GetFieldDataPtr(const char* column, int sqlType) const
    {
        return GetFieldDataPtr(ColumnNumber(column), sqlType);
    }
    int GetFieldData(int column, int sqlType, void* destination) const;
    int GetFieldData(const char* column, int sqlType, void* destination) const
    {
        return GetFieldData(ColumnNumber(column), sqlType, destination);
    }
    int IsFieldDirty(int column) const;
    int IsFieldDirty(const char* column) const { return IsFieldDirty(ColumnNumber(column)); }
    virtual void SetFieldDirty(const char* column, int flag);
    virtual void SetFieldDirty(int column, int flag);
    int IsFieldNull(int column) const;
    int IsFieldNull(const char* column) const { return IsFieldNull(ColumnNumber(column)); }
    int IsColNullable(int column) const;
    int IsColNullable(const char* column) const { return IsColNullable(ColumnNumber(column)); }
    void* BindVar(int column, void* variable, long size);
    void* BindVar(const char* column, void* variable, long size)
    {
        return BindVar(ColumnNumber(column), variable, size);
    }
    // The number of the first column of that name; -1 when there is none.
    int ColumnNumber(const char* column) const;
    void FillBoundVariables(int record);

    int GetNumberRecords() const { return recordCount; }
    int GetNumberCols() const { return columnCount; }
    int GetNumberFields() const { return 0; }
    int GetNumberParams() const { return 0; }
    const char* GetFilter() const { return nullptr; }
    const char* GetSortString() const { return nullptr; }
    const char* GetTableName() const { return tableName; }
    void SetTableName(const char* text);
    qzDatabase* GetDatabase() const { return database; }
    int GetErrorCode() const { return lastReturnCode; }
    int IsOpen() const { return database ? database->IsOpen() : 0; }
    int GetOpenType() const { return openType; }
    void SetOpenType(int code) { openType = code; }
    int GetOptions() const { return options; }
    void SetOptions(int code) { options = code; }

private:
    // A bound column: where SQLFetch writes, with its length or null indicator. Long text
    // columns are not bound but read whole with SQLGetData after each fetch.
    struct Binding {
        qzQueryField* buffer;
        SQLLEN indicator;
        bool readInPieces;
    };

    int FreshStatement();
    // The end of every statement-running operation: the call's own return code.
    int Finish(SQLRETURN code);
    void RecordError(SQLHSTMT statement);
    void DeleteColumns();
    int CopyRow();
    qzQueryCol* Column(int column) const;
    // The column's current value when it has the type (anyType: whatever it has) and a buffer.
    static const int anyType = 0x7fff;
    qzQueryField* Current(int column, int sqlType) const;
    int Land(long target);
    // A snapshot with rows; an empty record set also puts its cursor before the start.
    bool Moves();

    int currentRecord;
    int openType;
    int options;
    SQLHSTMT statement;
    int recordCount;
    int16_t columnCount;
    char* tableName;
    qzDatabase* database;
    int16_t lastReturnCode;
    std::vector<qzQueryCol*> columns;
    std::vector<Binding> bindings;
};

#endif
