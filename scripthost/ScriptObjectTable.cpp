#include "scripthost/ScriptObjectTable.h"

#include <stdint.h>

#include "foundation/qzHashTable.h"
#include "foundation/qzString.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptErrorStream.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(ScriptObjectEntry, qzObject)

void (*ScriptObjectDeleter)(qzObject* object) = nullptr;

ScriptObjectEntry::ScriptObjectEntry(qzObject* theObject, long theId)
    : object(theObject), callbacks(nullptr), id(theId), scriptCreated(FALSE)
{
}

namespace {

// Id -> entry, and the object's address -> the same entry. Made on first use and kept to the
// very end: objects with static storage may leave the table while the program exits.
qzHashTable& EntriesById()
{
    static qzHashTable* table = new qzHashTable(qzListKeyInteger, 1000);
    return *table;
}

qzHashTable& EntriesByAddress()
{
    static qzHashTable* table = new qzHashTable(qzListKeyInteger, 1000);
    return *table;
}

// The next id to give. 0 and 1 are the answers "vetoed" and "handled" that scripts return in
// the same places as ids, so ids begin above them.
long nextScriptId = 2;

ScriptObjectEntry* EntryOf(long id)
{
    return (ScriptObjectEntry*)EntriesById().Get((intptr_t)id);
}

ScriptObjectEntry* EntryOf(const qzObject* object)
{
    return object ? (ScriptObjectEntry*)EntriesByAddress().Get((intptr_t)object) : nullptr;
}

const char* ClassNameOf(const qzClassRecord* record)
{
    return record && record->GetClassName() ? record->GetClassName() : "unknown";
}

long NewScriptId()
{
    // Two thousand million registrations do not happen in one run; should the count ever
    // wrap, ids still in use are skipped.
    for (;;) {
        long id = nextScriptId;
        nextScriptId = nextScriptId >= INT32_MAX ? 2 : nextScriptId + 1;
        if (!EntryOf(id))
            return id;
    }
}

}  // namespace

long AddScriptObject(qzObject* object, qzClassRecord* classRecord)
{
    if (!object)
        return 0;
    if (!classRecord)
        classRecord = object->GetClassInfo();
    ScriptObjectEntry* old = EntryOf(object);
    if (old) {
        scriptErrorStream << "Warning: hash table clash, item = " << old->id << ", old type = "
                          << ClassNameOf(old->object->GetClassInfo()) << ", new type = "
                          << ClassNameOf(classRecord) << "\n";
        return old->id;
    }
    ScriptObjectEntry* entry = new ScriptObjectEntry(object, NewScriptId());
    EntriesById().Put((intptr_t)entry->id, entry);
    EntriesByAddress().Put((intptr_t)object, entry);
    return entry->id;
}

long AddScriptCreatedObject(qzObject* object, qzClassRecord* classRecord)
{
    // An object the program registered already stays the program's.
    Bool known = EntryOf(object) != nullptr;
    long id = AddScriptObject(object, classRecord);
    if (!known && id)
        EntryOf(id)->scriptCreated = TRUE;
    return id;
}

Bool IsScriptCreatedObject(long id)
{
    ScriptObjectEntry* entry = EntryOf(id);
    return entry && entry->scriptCreated;
}

void HandOverScriptObject(long id)
{
    if (ScriptObjectEntry* entry = EntryOf(id))
        entry->scriptCreated = FALSE;
}

void RemoveScriptObject(long id)
{
    ScriptObjectEntry* entry = EntryOf(id);
    if (!entry)
        return;
    EntriesById().Delete((intptr_t)id);
    EntriesByAddress().Delete((intptr_t)entry->object);
    // Normally the "OnDelete" invoker has deleted the list already; a list still attached
    // would be lost with its entry.
    delete entry->callbacks;
    delete entry;
}

void RemoveScriptObject(const qzObject* object)
{
    ScriptObjectEntry* entry = EntryOf(object);
    if (entry)
        RemoveScriptObject(entry->id);
}

qzObject* FindScriptObject(long id, qzClassRecord** classRecord)
{
    ScriptObjectEntry* entry = EntryOf(id);
    if (!entry)
        return nullptr;
    if (classRecord)
        *classRecord = entry->object->GetClassInfo();
    return entry->object;
}

qzObject* FindScriptObjectOfClass(long id, const qzClassRecord* expected)
{
    qzClassRecord* found = nullptr;
    qzObject* object = FindScriptObject(id, &found);
    if (!object)
        return nullptr;
    if (found && found->IsKindOf(expected))
        return object;
    scriptErrorStream << qzString("Type error: %s found where %s expected.\n", ClassNameOf(found),
                                  ClassNameOf(expected))
                             .Chars();
    return nullptr;
}

long ScriptObjectId(const qzObject* object)
{
    ScriptObjectEntry* entry = EntryOf(object);
    return entry ? entry->id : 0;
}

Bool SetScriptObjectCallbacks(long id, ScriptCallbackList* callbacks)
{
    ScriptObjectEntry* entry = EntryOf(id);
    if (!entry)
        return FALSE;
    entry->callbacks = callbacks;
    return TRUE;
}

ScriptCallbackList* GetScriptObjectCallbacks(long id)
{
    ScriptObjectEntry* entry = EntryOf(id);
    return entry ? entry->callbacks : nullptr;
}

ScriptEventRegistration::ScriptEventRegistration(qzObject* event, qzClassRecord* classRecord)
    : id(ScriptObjectId(event)), added(FALSE)
{
    // An event already registered by an outer call stays that call's.
    if (event && !id) {
        id = AddScriptObject(event, classRecord);
        added = TRUE;
    }
}

ScriptEventRegistration::~ScriptEventRegistration()
{
    if (added)
        RemoveScriptObject(id);
}
