// Script functions on ODBC databases and their record sets: open a data source, read its error
// state and information, run statements and catalogue queries, move through the rows read and
// read their values by column number or name.
//
// Databases and record sets made by scripts are routing objects: each raises "OnDelete" once,
// and a database going takes its record sets along (the database first, then its record sets in
// the order they were made). ODBC failures print nothing; scripts ask the database for them.
#ifndef MORVA_BINDINGS_DATABASESCRIPTFUNCTIONS_H
#define MORVA_BINDINGS_DATABASESCRIPTFUNCTIONS_H

#include "addons/odbc/qzRecordSet.h"

class ScriptDatabase : public qzDatabase
{
public:
    ScriptDatabase();
    ~ScriptDatabase() override;
};

class ScriptRecordSet : public qzRecordSet
{
public:
    ScriptRecordSet(qzDatabase* database, int openType, int options);
    ~ScriptRecordSet() override;
};

// Registers the database family.
void RegisterDatabaseScriptFunctions();

#endif
