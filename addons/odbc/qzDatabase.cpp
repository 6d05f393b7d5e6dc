// ODBC database: connection, information queries and the error state shared with record sets.
#include "addons/odbc/qzDatabase.h"

#include "addons/odbc/qzRecordSet.h"
#include "foundation/qzUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Manages ODBC connections through the ODBC 2 style handle calls. The constructor makes sure the
// shared environment exists, Open allocates a connection handle on it and connects, and Close
// undoes both steps after the record sets have dropped their statements. Return codes go to
// lastReturnCode, while RecordError fetches the text and state of a failure and must run while the
// failed handle still exists. Record sets enter themselves in the recordSets list, through which
// the database reaches them on closing and destruction.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzDatabase, qzObject)

SQLHENV qzDatabase::environment = SQL_NULL_HENV;
// Live database objects, connected or not; the environment is freed when this falls back to 0.
int32_t qzDatabase::databaseCount = 0;
int qzDatabase::connectionsHeld = 0;

namespace {

// Keeps an own copy of the text, so the caller's string may go away afterwards; null clears the
// field.
void ReplaceText(char*& field, const char* text)
{
    delete[] field;
    field = text ? qzCopyString(text) : nullptr;
}

// Overwrites a secret before its memory goes back to the heap.
void WipeText(char*& field)
{
    if (field) {
        // SecureZeroMemory is used because a plain memset just before delete[] may be optimised
        // away.
        SecureZeroMemory(field, strlen(field));
        delete[] field;
        field = nullptr;
    }
}

SQLSMALLINT TextLength(const char* text)
{
    return text ? (SQLSMALLINT)strlen(text) : 0;
}

}  // namespace

qzDatabase::qzDatabase()
    : connection(SQL_NULL_HDBC), userName(nullptr), password(nullptr), dataSourceName(nullptr),
      databaseName(nullptr), openFlag(0), lastReturnCode(0), nativeError(0), errorFlag(0)
{
    memset(sqlState, 0, sizeof sqlState);
    memset(errorMessage, 0, sizeof errorMessage);
    ++databaseCount;
    // After a failed allocation the environment stays null, so the next database constructed tries
    // again.
    if (environment == SQL_NULL_HENV) {
        lastReturnCode = SQLAllocEnv(&environment);
        if (!qzOdbcSucceeded(lastReturnCode))
            environment = SQL_NULL_HENV;
    }
}

qzDatabase::~qzDatabase()
{
    // The order matters: statements go before the connection, record sets are deleted while the
    // list they unlink themselves from still exists, and the environment goes last because it must
    // outlive its connections.
    Close();
    DeleteRecordSets();
    ForgetCredentials();
    delete[] dataSourceName;
    delete[] databaseName;
    if (--databaseCount == 0 && environment != SQL_NULL_HENV) {
        lastReturnCode = SQLFreeEnv(environment);
        environment = SQL_NULL_HENV;
    }
}

void qzDatabase::SetUserName(const char* text)
{
    // Wiping first leaves the field null, so ReplaceText never frees an old value that still holds
    // readable text.
    WipeText(userName);
    ReplaceText(userName, text);
}

void qzDatabase::SetPassword(const char* text)
{
    WipeText(password);
    ReplaceText(password, text);
}

void qzDatabase::SetDataSourceName(const char* text)
{
    ReplaceText(dataSourceName, text);
}

void qzDatabase::ForgetCredentials()
{
    WipeText(userName);
    WipeText(password);
}

int qzDatabase::Open(const char* dsn, Bool, Bool, const char* user, const char* secret)
{
    errorFlag = 0;
    // This test comes before the setters, which is why a refused second open leaves the data
    // source name as it was.
    if (openFlag)
        return 0;
    SetUserName(user ? user : "");
    SetPassword(secret ? secret : "");
    SetDataSourceName(dsn);
    if (environment == SQL_NULL_HENV) {
        ForgetCredentials();
        return 0;
    }
    lastReturnCode = SQLAllocConnect(environment, &connection);
    if (lastReturnCode != SQL_SUCCESS) {
        connection = SQL_NULL_HDBC;
        ForgetCredentials();
        return 0;
    }
    ++connectionsHeld;
    lastReturnCode = SQLConnect(connection, (SQLCHAR*)dataSourceName, TextLength(dataSourceName),
                                (SQLCHAR*)userName, TextLength(userName), (SQLCHAR*)password,
                                TextLength(password));
    // Only the connect reads the credentials: they are not kept in memory past it.
    ForgetCredentials();
    if (qzOdbcSucceeded(lastReturnCode)) {
        openFlag = 1;
        return 1;
    }
    // The error must be read before SQLFreeConnect, since it is stored with the connection handle.
    RecordError(SQL_NULL_HSTMT);
    // A handle that never connected cannot be disconnected later: release it now.
    SQLFreeConnect(connection);
    connection = SQL_NULL_HDBC;
    --connectionsHeld;
    return 0;
}

int qzDatabase::Close()
{
    // SQLDisconnect frees the statements still allocated on the connection, which would leave the
    // record sets with dead handles; they drop them first.
    FreeRecordSetStatements();
    errorFlag = 0;
    if (connection == SQL_NULL_HDBC)
        return 0;
    lastReturnCode = SQLDisconnect(connection);
    // After a refused disconnect the handle and openFlag are untouched, so Close can be tried
    // again.
    if (!qzOdbcSucceeded(lastReturnCode)) {
        RecordError(SQL_NULL_HSTMT);
        return 0;
    }
    lastReturnCode = SQLFreeConnect(connection);
    connection = SQL_NULL_HDBC;
    --connectionsHeld;
    openFlag = 0;
    return 1;
}

void qzDatabase::RecordError(SQLHSTMT statement)
{
    errorFlag = 1;
    SQLSMALLINT length = 0;
    SQLINTEGER native = 0;
    // SQLError reads from the most specific handle given: the statement, else the connection, else
    // the environment.
    SQLError(environment, connection, statement, (SQLCHAR*)sqlState, &native,
             (SQLCHAR*)errorMessage, (SQLSMALLINT)(sizeof errorMessage - 1), &length);
    nativeError = (int32_t)native;
    sqlState[sizeof sqlState - 1] = 0;
    if (length < 0)
        length = 0;
    // The driver reports the full message length even when it cut the text: 600 becomes 511, the
    // last index of the buffer, where the terminator goes. With no message the length stays 0 and
    // the text is empty.
    if (length > (SQLSMALLINT)(sizeof errorMessage - 1))
        length = (SQLSMALLINT)(sizeof errorMessage - 1);
    errorMessage[length] = 0;
}

const char* qzDatabase::GetDatabaseName()
{
    errorFlag = 0;
    if (connection == SQL_NULL_HDBC)
        return nullptr;
    char buffer[400] = {0};
    SQLSMALLINT length = 0;
    lastReturnCode = SQLGetInfo(connection, SQL_DATABASE_NAME, buffer, sizeof buffer, &length);
    if (!qzOdbcSucceeded(lastReturnCode))
        return nullptr;
    // A successful call frees the earlier name, so pointers returned before are no longer valid.
    delete[] databaseName;
    databaseName = nullptr;
    if (length > 0) {
        buffer[sizeof buffer - 1] = 0;
        databaseName = qzCopyString(buffer);
    }
    return databaseName;
}

int qzDatabase::GetInfo(SQLUSMALLINT infoType, int32_t* value)
{
    // Some information types answer with 16 bits and fill only two of the four bytes, so the
    // caller must set the value to 0 beforehand.
    lastReturnCode = SQLGetInfo(connection, infoType, value, 4, nullptr);
    return lastReturnCode != SQL_ERROR;
}

int qzDatabase::GetInfo(SQLUSMALLINT infoType, char* buffer, int size)
{
    if (size == -1)
        size = 4;
    if (buffer && size > 0)
        buffer[0] = 0;
    SQLSMALLINT length = 0;
    lastReturnCode = SQLGetInfo(connection, infoType, buffer, (SQLSMALLINT)size, &length);
    return lastReturnCode != SQL_ERROR;
}

qzString qzDatabase::GetODBCVersionString(Bool fromDriverManager)
{
    if (!fromDriverManager) {
        char text[16];
        // The three numbers 0, 2 and 50 print as "02.50".
        snprintf(text, sizeof text, "%d%d.%d", 0, 2, 50);
        return qzString(text);
    }
    char buffer[50] = {0};
    SQLSMALLINT length = 0;
    lastReturnCode = SQLGetInfo(connection, SQL_ODBC_VER, buffer, sizeof buffer, &length);
    if (!qzOdbcSucceeded(lastReturnCode))
        return qzString("");
    buffer[sizeof buffer - 1] = 0;
    return qzString(buffer);
}

double qzDatabase::GetODBCVersionFloat(Bool fromDriverManager)
{
    if (!fromDriverManager)
        return 2.5;
    char buffer[50] = {0};
    SQLSMALLINT length = 0;
    lastReturnCode = SQLGetInfo(connection, SQL_ODBC_VER, buffer, sizeof buffer, &length);
    if (!qzOdbcSucceeded(lastReturnCode))
        return 0.0;
    buffer[sizeof buffer - 1] = 0;
    // strtod skips the leading zero and stops at a second point: "03.52.0000" gives 3.52.
    return strtod(buffer, nullptr);
}

void qzDatabase::FreeRecordSetStatements()
{
    // FreeStatement leaves the record set in the list, so the node can still be followed
    // afterwards.
    for (qzNode* node = recordSets.First(); node; node = node->Next())
        ((qzRecordSet*)node->Data())->FreeStatement();
}

void qzDatabase::DeleteRecordSets()
{
    qzNode* node = recordSets.First();
    while (node) {
        // The next node is read before the delete, because the record set's destructor takes the
        // current node out of the list.
        qzNode* next = node->Next();
        delete (qzRecordSet*)node->Data();  // removes its own node
        node = next;
    }
}
