/*
 * Keeps doubly linked lists whose nodes do most of the linking work. A new node hooks itself
 * between its neighbours, and AddNode then corrects the list's ends and count. The node's
 * destructor undoes all of this, so every removal here is a plain delete of a node. That
 * destructor also deletes the data when the list's deleteContents is set. String lists store char
 * pointers in the same nodes, so they rely on that flag staying off and free the texts themselves.
 */
#include "foundation/qzList.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/qzBlockPool.h"
#include "foundation/qzUtilities.h"
#include "foundation/qzSysUtils.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzNode, qzObject, (nullptr, nullptr, nullptr, nullptr))
QZ_IMPLEMENT_DYNAMIC_CLASS(qzList, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzStringList, qzList)

// ---- qzNode ----

namespace {

qzBlockPool nodePool(sizeof(qzNode));

}  // namespace

// A class-level operator new hides the global forms, and the class record's factory allocates with
// std::nothrow, so this form is needed beside the throwing one. Pool blocks fit exactly one
// qzNode; a larger derived node goes to malloc.
void* qzNode::operator new(size_t size, const std::nothrow_t&) noexcept
{
    return size == sizeof(qzNode) ? nodePool.Take() : malloc(size);
}

void* qzNode::operator new(size_t size)
{
    void* block = operator new(size, std::nothrow);
    if (!block)
        throw std::bad_alloc();
    return block;
}

// The virtual destructor makes size that of the object's real type, so each block returns to the
// source operator new took it from.
void qzNode::operator delete(void* block, size_t size)
{
    if (!block)
        return;
    if (size == sizeof(qzNode))
        nodePool.Give(block);
    else
        free(block);
}

// Only the neighbours are changed here. The owner's ends and count wait for AddNode, so a node
// built with a list must be passed to it next.
void qzNode::Link(qzList* owner, qzNode* before, qzNode* after, qzObject* object)
{
    data = object;
    list = owner;
    previous = before;
    next = after;
    keyIsString = FALSE;
    key.string = nullptr;
    key.integer = 0;
    if (before)
        before->next = this;
    if (after)
        after->previous = this;
}

qzNode::qzNode(qzList* owner, qzNode* before, qzNode* after, qzObject* object)
{
    Link(owner, before, after, object);
}

qzNode::qzNode(qzList* owner, qzNode* before, qzNode* after, qzObject* object, intptr_t theKey)
{
    Link(owner, before, after, object);
    key.integer = theKey;
}

qzNode::qzNode(qzList* owner, qzNode* before, qzNode* after, qzObject* object, const char* theKey)
{
    Link(owner, before, after, object);
    key.string = qzCopyString(theKey);
    keyIsString = TRUE;
}

qzNode::~qzNode()
{
    // Unlink first: the data's destructor may search or change this very list
    // (a window leaving the list it is being deleted from) and must not meet
    // this node half-destroyed.
    qzList* owner = list;
    // A missing neighbour means this node was an end, so the list's own pointer moves instead.
    // Deleting A from A, B sets B's previous to null and firstNode to B.
    if (next)
        next->previous = previous;
    else if (owner)
        owner->lastNode = previous;
    if (previous)
        previous->next = next;
    else if (owner)
        owner->firstNode = next;
    next = previous = nullptr;
    list = nullptr;

    // The data's destructor must not destroy the list itself, because the owner's keyType is read
    // afterwards.
    if (owner) {
        owner->count--;
        if (owner->deleteContents && data)
            delete data;
        // Only a string-keyed list owns its key copies; keys of other lists stay.
        if (owner->keyType == qzListKeyString && keyIsString && key.string)
            delete[] key.string;
    }
    data = nullptr;
}

// ---- qzList ----

qzList::qzList(int n, qzObject* objects[]) : qzList()
{
    for (int i = 0; i < n; i++)
        Append(objects[i]);
}

// The arguments must end with a null pointer, which is what stops the loop. A null first object
// returns before any further argument is read.
qzList::qzList(qzObject* first, ...) : qzList()
{
    Append(first);
    if (!first)
        return;
    va_list ap;
    va_start(ap, first);
    for (;;) {
        qzObject* object = va_arg(ap, qzObject*);
        if (!object)
            break;
        Append(object);
    }
    va_end(ap);
}

qzList::~qzList()
{
    // Each deletion re-reads the front, so a data destructor that removes
    // other nodes of this list does no harm.
    while (firstNode)
        delete firstNode;
    firstNode = lastNode = nullptr;
    count = 0;
}

// Expects a node already linked to its neighbours. In an empty list both are null, so the node
// becomes first and last at once.
qzNode* qzList::AddNode(qzNode* node)
{
    if (!node->previous)
        firstNode = node;
    if (!node->next)
        lastNode = node;
    count++;
    return node;
}

qzNode* qzList::Append(qzObject* object)
{
    return AddNode(new qzNode(this, lastNode, nullptr, object));
}

qzNode* qzList::Append(intptr_t key, qzObject* object)
{
    return AddNode(new qzNode(this, lastNode, nullptr, object, key));
}

qzNode* qzList::Append(const char* key, qzObject* object)
{
    return AddNode(new qzNode(this, lastNode, nullptr, object, key));
}

qzNode* qzList::Insert(qzObject* object)
{
    return AddNode(new qzNode(this, nullptr, firstNode, object));
}

qzNode* qzList::Insert(qzNode* position, qzObject* object)
{
    if (!position)
        return Append(object);
    // When position is the first node its previous is null, and AddNode then makes the new node
    // the first.
    return AddNode(new qzNode(this, position->previous, position, object));
}

// Counts from zero at the front, one step per index: with three nodes, Nth(2) takes two steps and
// Nth(3) gives null.
qzNode* qzList::Nth(int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    qzNode* node = firstNode;
    for (int i = 0; node && i < index; i++)
        node = node->next;
    return node;
}

// String keys are skipped because the union would show their pointer as an integer. Keyless nodes
// hold 0, so Find(0) returns the first of them.
qzNode* qzList::Find(intptr_t key) const
{
    for (qzNode* node = firstNode; node; node = node->next)
        if (!node->keyIsString && node->key.integer == key)
            return node;
    return nullptr;
}

qzNode* qzList::Find(const char* key) const
{
    for (qzNode* node = firstNode; node; node = node->next) {
        if (!node->keyIsString) {
            // A keyless node in a list searched by string: the list was built wrongly.
            if (node->key.integer == 0)
                qzFatalError("qzList: string key not present, probably did not Append correctly!",
                             "Vintrel Fatal Error");
            continue; // an integer key never equals a string
        }
        if (key && qzSameText(node->key.string, key))
            return node;
    }
    return nullptr;
}

qzNode* qzList::Member(qzObject* object) const
{
    for (qzNode* node = firstNode; node; node = node->next)
        if (node->data == object)
            return node;
    return nullptr;
}

Bool qzList::DeleteNode(qzNode* node)
{
    if (!node)
        return FALSE;
    delete node;
    return TRUE;
}

// Removes only the first node holding this object; the object itself is deleted only when
// deleteContents is set.
Bool qzList::DeleteObject(qzObject* object)
{
    qzNode* node = Member(object);
    if (!node)
        return FALSE;
    delete node;
    return TRUE;
}

void qzList::Clear()
{
    while (firstNode)
        delete firstNode;
    firstNode = lastNode = nullptr;
    count = 0;
}

// The next pointer is read after the call, so fn must not delete the node being visited.
void qzList::ForEach(qzListIterateFn fn)
{
    for (qzNode* node = firstNode; node; node = node->next)
        fn(node->data);
}

qzObject* qzList::FirstThat(qzListTestFn fn)
{
    for (qzNode* node = firstNode; node; node = node->next)
        if (fn(node->data))
            return node->data;
    return nullptr;
}

qzObject* qzList::LastThat(qzListTestFn fn)
{
    for (qzNode* node = lastNode; node; node = node->previous)
        if (fn(node->data))
            return node->data;
    return nullptr;
}

// Sorts a separate array and writes it back, so data moves between nodes while keys stay: keys 1,
// 2 holding B, A end up holding A, B. The order of equal elements is unspecified, as qsort is not
// stable.
void qzList::Sort(qzListCompareFn compare)
{
    if (count < 2)
        return;
    qzObject** cells = new qzObject*[count];
    int i = 0;
    for (qzNode* node = firstNode; node; node = node->next)
        cells[i++] = node->data;
    qsort(cells, count, sizeof(qzObject*), compare);
    i = 0;
    for (qzNode* node = firstNode; node; node = node->next)
        node->data = cells[i++];
    delete[] cells;
}

// ---- qzStringList ----

qzStringList::qzStringList(const char* first, ...)
{
    if (!first)
        return;
    Add(first);
    va_list ap;
    va_start(ap, first);
    for (;;) {
        const char* text = va_arg(ap, const char*);
        if (!text)
            break;
        Add(text);
    }
    va_end(ap);
}

qzStringList::~qzStringList()
{
    // The text pointer is fetched before its node goes. The base destructor then finds an empty
    // list.
    while (firstNode) {
        char* text = StringAt(firstNode);
        delete firstNode;
        delete[] text;
    }
}

qzNode* qzStringList::Add(const char* text)
{
    // The cast only stores the pointer; it is never a real qzObject, so nothing may delete it or
    // call its methods as one.
    return Append((qzObject*)qzCopyString(text));
}

// Removes the first match only. The pointer test comes first so that null matches a null entry
// without reaching strcmp.
void qzStringList::Delete(const char* text)
{
    for (qzNode* node = firstNode; node; node = node->Next()) {
        char* s = StringAt(node);
        if (s == text || (s && text && strcmp(s, text) == 0)) {
            delete node;
            delete[] s;
            return;
        }
    }
}

// At least one cell is allocated, so an empty list also yields an array to delete. Without copy,
// the strings still belong to the list.
char** qzStringList::ListToArray(Bool copy)
{
    char** array = new char*[count > 0 ? count : 1];
    int i = 0;
    for (qzNode* node = firstNode; node; node = node->Next())
        array[i++] = copy ? qzCopyString(StringAt(node)) : StringAt(node);
    return array;
}

// qsort passes the addresses of array cells, hence the extra dereference to reach each string.
static int qzCompareStrings(const void* one, const void* two)
{
    const unsigned char* a = *(const unsigned char* const*)one;
    const unsigned char* b = *(const unsigned char* const*)two;
    return strcmp((const char*)a, (const char*)b);
}

void qzStringList::Sort()
{
    // Saved now because deleting the nodes brings count down to 0 before the refill loop needs it.
    int n = count;
    if (n < 2)
        return;
    char** array = ListToArray(FALSE);
    qsort(array, n, sizeof(char*), qzCompareStrings);
    // The strings survive: this list never deletes its contents through nodes.
    while (firstNode)
        delete firstNode;
    // Append puts the same pointers back; Add would copy each string again and lose the original.
    for (int i = 0; i < n; i++)
        Append((qzObject*)array[i]);
    delete[] array;
}

Bool qzStringList::Member(const char* text)
{
    for (qzNode* node = firstNode; node; node = node->Next()) {
        char* s = StringAt(node);
        if (s == text || (s && text && strcmp(s, text) == 0))
            return TRUE;
    }
    return FALSE;
}
