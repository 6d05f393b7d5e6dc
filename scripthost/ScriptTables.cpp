#include "scripthost/ScriptTables.h"

#include <stdint.h>

#include "controls/qzResource.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzList.h"
#include "foundation/qzUtilities.h"
#include "windows/qzWindow.h"

namespace {

// Made on first use: scripts may fill the tables before the script host's start-up has run.
qzHashTable* instanceTable = nullptr;
qzResourceTable* resourceTable = nullptr;

qzHashTable& InstanceTable()
{
    if (!instanceTable)
        instanceTable = new qzHashTable(qzListKeyInteger, 1000);
    return *instanceTable;
}

}  // namespace

void AddInstanceTableEntry(long key, const char* instanceName)
{
    // The names are plain character arrays held as objects; the table never deletes them itself.
    InstanceTable().Put((intptr_t)key, (qzObject*)qzCopyString(instanceName));
}

const char* FindInstanceTableEntry(long key)
{
    return instanceTable ? (const char*)instanceTable->Get((intptr_t)key) : nullptr;
}

Bool DeleteInstanceTableEntry(long key)
{
    char* name = instanceTable ? (char*)instanceTable->Delete((intptr_t)key) : nullptr;
    if (!name)
        return FALSE;
    delete[] name;
    return TRUE;
}

qzResourceTable* ScriptResourceTable()
{
    if (!resourceTable)
        resourceTable = new qzResourceTable;
    return resourceTable;
}

qzList& ScriptTopLevelWindows()
{
    // Kept to the very end: a window with static storage may leave it while the program exits.
    static qzList* windows = new qzList;
    return *windows;
}

void AddScriptTopLevelWindow(qzWindow* window)
{
    if (window && !ScriptTopLevelWindows().Member(window))
        ScriptTopLevelWindows().Append(window);
}

void RemoveScriptTopLevelWindow(qzWindow* window)
{
    ScriptTopLevelWindows().DeleteObject(window);
}

void CleanScriptTopLevelWindows()
{
    qzList& windows = ScriptTopLevelWindows();
    while (qzNode* node = windows.First()) {
        qzWindow* window = (qzWindow*)node->Data();
        // Off the list before it goes, so a destructor that forgets to leave it cannot make the
        // loop delete the window twice.
        windows.DeleteNode(node);
        window->Show(FALSE);
        delete window;
    }
}

void DeleteScriptTables()
{
    if (instanceTable) {
        instanceTable->BeginFind();
        while (qzNode* node = instanceTable->Next())
            delete[] (char*)node->Data();
        delete instanceTable;
        instanceTable = nullptr;
    }
    if (resourceTable) {
        resourceTable->ClearTable();
        delete resourceTable;
        resourceTable = nullptr;
    }
}
