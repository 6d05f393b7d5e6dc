/*
 * Builds a run-time registry of classes from static records that link themselves into one global
 * list as they are constructed. Base classes are known only by name until InitializeClasses turns
 * the names into pointers, which the kind-of tests then follow. Creation by name searches the list
 * and calls the record's factory.
 */
#include "foundation/qzObject.h"

#include <cstring>
#include <ostream>

#include "foundation/qzHashTable.h"

// A constant initial value is in place before any record's constructor runs, so records in
// different source files can register in any order.
qzClassRecord* qzClassRecord::listHead = nullptr;

// The root registers with no base.
qzClassRecord qzObject::classRecord("qzObject", nullptr, nullptr, (int)sizeof(qzObject), nullptr);

qzObject::~qzObject() {}

qzClassRecord* qzObject::GetClassInfo() const
{
    return &qzObject::classRecord;
}

std::istream& qzObject::LoadObject(std::istream& stream)
{
    return stream;
}

std::ostream& qzObject::SaveObject(std::ostream& stream)
{
    return stream;
}

// GetClassInfo is virtual, so a class without a record of its own prints the name of its nearest
// base that has one.
void qzObject::Dump(std::ostream& stream)
{
    qzClassRecord* info = GetClassInfo();
    if (info && info->GetClassName())
        stream << info->GetClassName();
    else
        stream << "unknown object class";
}

Bool qzObject::IsKindOf(const qzClassRecord* info) const
{
    qzClassRecord* own = GetClassInfo();
    if (!own)
        return FALSE;
    return own->IsKindOf(info);
}

// The names are kept as pointers, not copied, so they must outlive the record.
qzClassRecord::qzClassRecord(const char* name, const char* baseName1, const char* baseName2, int size,
                             qzObjectConstructorFn constructor)
    : className(name), baseClassName1(baseName1), baseClassName2(baseName2), objectSize(size),
      objectConstructor(constructor), baseInfo1(nullptr), baseInfo2(nullptr), next(listHead)
{
    listHead = this;
}

qzObject* qzClassRecord::CreateObject() const
{
    if (!objectConstructor)
        return nullptr;
    return objectConstructor();
}

// Climbs both base branches recursively. Until the base pointers are resolved, only the exact
// class matches.
Bool qzClassRecord::IsKindOf(const qzClassRecord* info) const
{
    if (!info)
        return FALSE;
    if (this == info)
        return TRUE;
    if (baseInfo1 && baseInfo1->IsKindOf(info))
        return TRUE;
    if (baseInfo2)
        return baseInfo2->IsKindOf(info);
    return FALSE;
}

qzClassRecord* qzClassRecord::FindClass(const char* name)
{
    if (!name)
        return nullptr;
    for (qzClassRecord* record = listHead; record; record = record->next)
        if (record->className && strcmp(record->className, name) == 0)
            return record;
    return nullptr;
}

void qzClassRecord::InitializeClasses()
{
    // A lookup returns the first entry stored under a key, and records go in
    // from the head, so a shared name resolves to the newest record.
    qzHashTable table(qzListKeyString, 1000);
    // Every name goes in before any base is looked up, since a base may be registered before or
    // after its derived class.
    for (qzClassRecord* record = listHead; record; record = record->next)
        if (record->className)
            table.Put(record->className, (qzObject*)record);
    for (qzClassRecord* record = listHead; record; record = record->next) {
        if (record->baseClassName1)
            record->baseInfo1 = (qzClassRecord*)table.Get(record->baseClassName1);
        if (record->baseClassName2)
            record->baseInfo2 = (qzClassRecord*)table.Get(record->baseClassName2);
    }
}

// Gives null for an unknown name or a class without a factory; otherwise the caller owns the new
// object.
qzObject* qzCreateObjectByName(const char* name)
{
    qzClassRecord* record = qzClassRecord::FindClass(name);
    return record ? record->CreateObject() : nullptr;
}
