// Root object of the class library and the run-time class registry.
//
// Every registering class owns a static `classRecord` and overrides GetClassInfo
// to return it; kind-of tests and creation by name go through these records in
// place of language-level type information.
//
// Registration pattern (header, inside the class body):
//     QZ_DECLARE_DYNAMIC_CLASS(qzFoo)          // creatable by name
//     QZ_DECLARE_ABSTRACT_CLASS(qzFoo)         // not creatable by name
// and in the class's .cpp file:
//     QZ_IMPLEMENT_DYNAMIC_CLASS(qzFoo, qzBase)               // factory: new qzFoo
//     QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzFoo, qzBase, (2, 1))  // factory: new qzFoo(2, 1)
//     QZ_IMPLEMENT_ABSTRACT_CLASS(qzFoo, qzBase)              // no factory
// Kind-of test: obj->IsKindOf(QZ_CLASSINFO(qzWindow)).
//
// A record inside a static library is linked only when the program refers to it, yet creation by
// name must find every class. So each library names all its records in one class table,
// <folder>/...Classes.cpp (foundation/qzFoundationClasses.cpp), which CMake compiles into every
// program that links the library (morva_library's PROGRAM_SOURCES):
//     QZ_CLASS_TABLE(qzFoundation) = {QZ_CLASSINFO(qzObject), QZ_CLASSINFO(qzList), ...};
#ifndef QZ_FOUNDATION_QZOBJECT_H
#define QZ_FOUNDATION_QZOBJECT_H

#ifdef _WIN32
// windows.h maps GetClassInfo and GetClassName to their A/W forms; both are
// member names of the root classes. Including it here first and dropping the
// two macros keeps the members' names the same in every file. Win32 callers
// use GetClassInfoA / GetClassNameA explicitly.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef GetClassInfo
#undef GetClassName
#endif

#include <iosfwd>
#include <new>

#include "foundation/qzDefs.h"

class qzObject;
class qzClassRecord;

// Factory of a class record: a new default-made instance, or null.
typedef qzObject* (*qzObjectConstructorFn)();

class qzObject
{
public:
    constexpr qzObject() : objectType(0) {}
    qzObject(const qzObject& other) : objectType(other.objectType) {}
    // Copies the type word and nothing else.
    qzObject& operator=(const qzObject& other)
    {
        objectType = other.objectType;
        return *this;
    }

    virtual ~qzObject();
    virtual qzClassRecord* GetClassInfo() const;
    virtual std::istream& LoadObject(std::istream& stream);
    virtual std::ostream& SaveObject(std::ostream& stream);
    virtual void Dump(std::ostream& stream);

    Bool IsKindOf(const qzClassRecord* info) const;

    static qzClassRecord classRecord;

    // Type word: 0 unless a subclass stores a kind code of its own here.
    int32_t objectType;
};

class qzClassRecord
{
public:
    qzClassRecord(const char* className, const char* baseName1, const char* baseName2, int size,
                  qzObjectConstructorFn constructor);
    qzClassRecord(const qzClassRecord&) = delete;
    qzClassRecord& operator=(const qzClassRecord&) = delete;

    qzObject* CreateObject() const;
    Bool IsKindOf(const qzClassRecord* info) const;

    const char* GetClassName() const { return className; }
    const char* GetBaseClassName1() const { return baseClassName1; }
    const char* GetBaseClassName2() const { return baseClassName2; }
    int GetSize() const { return objectSize; }
    qzObjectConstructorFn GetConstructor() const { return objectConstructor; }
    qzClassRecord* GetBaseClassInfo1() const { return baseInfo1; }
    qzClassRecord* GetBaseClassInfo2() const { return baseInfo2; }
    qzClassRecord* GetNext() const { return next; }

    static qzClassRecord* FindClass(const char* name);
    // Resolves every record's base names; run once by the library start-up.
    static void InitializeClasses();

    // Most recently registered record first.
    static qzClassRecord* listHead;

    const char* className;
    const char* baseClassName1;
    const char* baseClassName2;
    int objectSize;
    qzObjectConstructorFn objectConstructor;
    qzClassRecord* baseInfo1;
    qzClassRecord* baseInfo2;
    qzClassRecord* next;
};

qzObject* qzCreateObjectByName(const char* name);

#define QZ_CLASSINFO(name) (&name::classRecord)

#define QZ_DECLARE_ABSTRACT_CLASS(name)                                                             \
public:                                                                                             \
    static qzClassRecord classRecord;                                                               \
    qzClassRecord* GetClassInfo() const override { return &name::classRecord; }

#define QZ_DECLARE_DYNAMIC_CLASS(name) QZ_DECLARE_ABSTRACT_CLASS(name)

#define QZ_IMPLEMENT_ABSTRACT_CLASS(name, base)                                                     \
    qzClassRecord name::classRecord(#name, #base, nullptr, (int)sizeof(name), nullptr);

#define QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(name, base, args)                                           \
    static qzObject* qzConstructorFor##name() { return new (std::nothrow) name args; }             \
    qzClassRecord name::classRecord(#name, #base, nullptr, (int)sizeof(name), qzConstructorFor##name);

#define QZ_IMPLEMENT_DYNAMIC_CLASS(name, base) QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(name, base, ())

// Defines a library's class table; external, so the compiler keeps it and the linker brings in
// every record it names.
#define QZ_CLASS_TABLE(library)                                                                     \
    extern qzClassRecord* const library##ClassTable[];                                             \
    qzClassRecord* const library##ClassTable[]

#endif
