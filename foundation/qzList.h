// Doubly linked, counted list of nodes, each holding one data object and an
// optional integer or string key; and the list of owned text strings.
#ifndef QZ_FOUNDATION_QZLIST_H
#define QZ_FOUNDATION_QZLIST_H

#include "foundation/qzObject.h"

// Key types of a list. Only one thing depends on it: nodes of a
// qzListKeyString list free their string keys when deleted.
enum
{
    qzListKeyNone = 0,
    qzListKeyInteger = 1,
    qzListKeyString = 2
};

class qzList;

// A node's key: an integer, or a string owned by the node; zero when none.
// Integer keys are pointer-sized so that native handles fit.
union qzKeyValue
{
    intptr_t integer;
    char* string;
};

typedef void (*qzListIterateFn)(qzObject* data);
typedef int (*qzListTestFn)(qzObject* data);
// qsort-style: receives the addresses of two cells, each holding a data pointer.
typedef int (*qzListCompareFn)(const void* one, const void* two);

class qzNode : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzNode)
public:
    qzNode(qzList* list = nullptr, qzNode* previous = nullptr, qzNode* next = nullptr,
           qzObject* data = nullptr);
    qzNode(qzList* list, qzNode* previous, qzNode* next, qzObject* data, intptr_t key);
    qzNode(qzList* list, qzNode* previous, qzNode* next, qzObject* data, const char* key);
    ~qzNode() override;

    // Nodes come from a pool of their own: lists of clauses and their index
    // make them by the hundred thousand.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, size_t size);

    qzObject* Data() const { return data; }
    qzNode* Next() const { return next; }
    qzNode* Previous() const { return previous; }
    void SetData(qzObject* object) { data = object; }
    qzList* GetList() const { return list; }

    // True when the key holds a string (so key.string is valid).
    Bool HasStringKey() const { return keyIsString; }

    // Read directly by users walking keyed lists and hash tables.
    qzKeyValue key;

private:
    friend class qzList;
    void Link(qzList* owner, qzNode* before, qzNode* after, qzObject* object);

    qzObject* data;
    qzNode* next;
    qzNode* previous;
    qzList* list;
    Bool keyIsString;
};

class qzList : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzList)
public:
    constexpr qzList()
        : count(0), deleteContents(FALSE), firstNode(nullptr), lastNode(nullptr),
          keyType(qzListKeyNone)
    {
    }
    explicit constexpr qzList(int theKeyType)
        : count(0), deleteContents(FALSE), firstNode(nullptr), lastNode(nullptr),
          keyType(theKeyType)
    {
    }
    qzList(int n, qzObject* objects[]);
    // The first object always becomes an element (even null); the rest up to the first null.
    qzList(qzObject* first, ...);
    ~qzList() override;

    qzList(const qzList&) = delete;
    qzList& operator=(const qzList&) = delete;

    int Number() const { return count; }
    qzNode* First() const { return firstNode; }
    qzNode* Last() const { return lastNode; }
    int GetKeyType() const { return keyType; }
    Bool GetDeleteContents() const { return deleteContents; }

    qzNode* Append(qzObject* object);
    qzNode* Append(intptr_t key, qzObject* object);
    qzNode* Append(const char* key, qzObject* object);
    qzNode* Insert(qzObject* object);
    // Before the given node of this list; a null position appends.
    qzNode* Insert(qzNode* position, qzObject* object);

    qzNode* Nth(int index) const;
    qzNode* Find(intptr_t key) const;
    qzNode* Find(const char* key) const;
    qzNode* Member(qzObject* object) const;

    Bool DeleteNode(qzNode* node);
    Bool DeleteObject(qzObject* object);
    void Clear();
    void DeleteContents(Bool flag) { deleteContents = flag; }

    void ForEach(qzListIterateFn fn);
    qzObject* FirstThat(qzListTestFn fn);
    qzObject* LastThat(qzListTestFn fn);
    // Sorts the data pointers; nodes (and their keys) stay in place.
    void Sort(qzListCompareFn compare);

protected:
    friend class qzNode;
    qzNode* AddNode(qzNode* node);

    int count;
    Bool deleteContents;
    qzNode* firstNode;
    qzNode* lastNode;
    int keyType;
};

// List of text strings; the list copies the strings in and frees them itself.
// Data pointers are char* stored as qzObject*; read them with StringAt.
class qzStringList : public qzList
{
    QZ_DECLARE_DYNAMIC_CLASS(qzStringList)
public:
    qzStringList() {}
    // Copies of the texts up to the first null; a null first text gives an empty list.
    qzStringList(const char* first, ...);
    ~qzStringList() override;

    virtual qzNode* Add(const char* text);
    virtual void Delete(const char* text);
    // New array (delete[]) of Number() strings; copies (delete[]) when copy is TRUE.
    virtual char** ListToArray(Bool copy = FALSE);
    // Ascending by unsigned byte comparison; the nodes are made anew.
    virtual void Sort();
    virtual Bool Member(const char* text);

    using qzList::Sort;

    static char* StringAt(const qzNode* node) { return node ? (char*)node->Data() : nullptr; }
};

#endif
