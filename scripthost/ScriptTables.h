// The script host's tables that scripts fill: the instance table of "instance-table-add-entry",
// the resource table of "load-resource-file", and the list of top-level windows that scripts
// created, which "clean-windows" empties.
#ifndef MORVA_SCRIPTHOST_SCRIPTTABLES_H
#define MORVA_SCRIPTHOST_SCRIPTTABLES_H

#include "foundation/qzObject.h"

class qzList;
class qzResourceTable;
class qzWindow;

// Any integer a script chooses (normally an object id) -> owned copies of instance names. A
// second entry under a key stands behind the first.
void AddInstanceTableEntry(long key, const char* instanceName);
// The first name under the key, or null.
const char* FindInstanceTableEntry(long key);
// Removes and frees the first name under the key; FALSE when there is none.
Bool DeleteInstanceTableEntry(long key);

// The resource table of the script functions, made on first use.
qzResourceTable* ScriptResourceTable();

// Frames and dialog boxes made by scripts, in creation order: their routing constructors append
// them and their destructors remove them.
void AddScriptTopLevelWindow(qzWindow* window);
void RemoveScriptTopLevelWindow(qzWindow* window);
// The list itself (not owned by the caller); it lives as long as the program.
qzList& ScriptTopLevelWindows();
// Hides and deletes each window of the list, first to last, until the list is empty.
void CleanScriptTopLevelWindows();

// Empties the instance table and deletes the resource table (the script host's exit).
void DeleteScriptTables();

#endif
