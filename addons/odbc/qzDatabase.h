// A connection to one ODBC data source. Every database of the process shares one ODBC
// environment, which the first database allocates and the last one frees. A database keeps the
// return code of its last ODBC call and the details of the last error recorded on it (its own or
// one of its record sets'); failures are reported by returning 0 or null and print nothing.
#ifndef MORVA_ADDONS_ODBC_QZDATABASE_H
#define MORVA_ADDONS_ODBC_QZDATABASE_H

#include "foundation/qzList.h"
#include "foundation/qzObject.h"
#include "foundation/qzString.h"

#include <sql.h>
#include <sqlext.h>

class qzRecordSet;

// An ODBC call succeeded: SQL_SUCCESS or SQL_SUCCESS_WITH_INFO.
inline bool qzOdbcSucceeded(SQLRETURN code)
{
    return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO;
}

class qzDatabase : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzDatabase)
public:
    qzDatabase();
    ~qzDatabase() override;
    qzDatabase(const qzDatabase&) = delete;
    qzDatabase& operator=(const qzDatabase&) = delete;

    // Connects to the data source; 1 on success. Fails at once (keeping the earlier names) when
    // already open. The exclusive and read-only flags are accepted and unused. The user name and
    // password are wiped and forgotten as soon as the connection attempt has used them.
    int Open(const char* dataSourceName, Bool exclusive = FALSE, Bool readOnly = TRUE,
             const char* userName = "ODBC", const char* password = "");
    // Drops the record sets' statements and disconnects; 0 when there is no connection or the
    // disconnect is refused (the database then stays open).
    int Close();
    int IsOpen() const { return openFlag; }

    void SetUserName(const char* text);
    void SetPassword(const char* text);
    void SetDataSourceName(const char* text);
    const char* GetDataSourceName() const { return dataSourceName; }
    // Whether a user name or password is still held (only between setting and the next open).
    Bool HoldsCredentials() const { return userName != nullptr || password != nullptr; }

    // The data source's database name, owned by the database until the next call; null when the
    // call fails or the name is empty.
    const char* GetDatabaseName();
    // One SQLGetInfo call; 1 unless the driver manager answers SQL_ERROR. The text form empties
    // the buffer first, so a call that writes nothing never shows an earlier answer; a size of
    // -1 means 4.
    int GetInfo(SQLUSMALLINT infoType, int32_t* value);
    int GetInfo(SQLUSMALLINT infoType, char* buffer, int size);
    // The ODBC version of the driver manager ("03.52"); without it the version this class was
    // written for, "02.50" and 2.5. Empty text and 0.0 when the connection cannot answer.
    qzString GetODBCVersionString(Bool fromDriverManager = TRUE);
    double GetODBCVersionFloat(Bool fromDriverManager = TRUE);

    int ErrorOccurred() const { return errorFlag; }
    const char* GetErrorMessage() const { return errorMessage; }
    long GetErrorNumber() const { return (long)nativeError; }
    int GetErrorCode() const { return lastReturnCode; }
    const char* GetSQLState() const { return sqlState; }
    // Records the pending error of the statement, or of the connection when it is null.
    void RecordError(SQLHSTMT statement);

    SQLHDBC GetConnection() const { return connection; }
    static SQLHENV GetEnvironment() { return environment; }
    qzList& GetRecordSets() { return recordSets; }
    void FreeRecordSetStatements();
    void DeleteRecordSets();

    // Connection handles allocated and not yet freed, over every database of the process.
    static int ConnectionHandlesHeld() { return connectionsHeld; }

private:
    static SQLHENV environment;
    static int32_t databaseCount;
    static int connectionsHeld;

    void ForgetCredentials();

    SQLHDBC connection;
    char* userName;
    char* password;
    char* dataSourceName;
    char* databaseName;
    int openFlag;
    int16_t lastReturnCode;
    char sqlState[6];
    char errorMessage[512];
    int32_t nativeError;
    int errorFlag;
    qzList recordSets;
};

#endif
