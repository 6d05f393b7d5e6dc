/*
 * Maps integer or string keys to objects through an array of lists, each made at the first store
 * into its bucket. Calls with a separate value pick the bucket by that value and match the key
 * inside the list; calls with a key alone derive the bucket from the key. Stores, lookups and
 * removals must therefore use the same form of call to meet the same entry. The position of a walk
 * is kept in the table itself, so one walk can run at a time.
 */
#include "foundation/qzHashTable.h"

#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzHashTable, qzObject, (qzListKeyInteger, 1000))

// Absolute value without overflow on the most negative number.
static uintptr_t qzMagnitude(intptr_t value)
{
    // Negated as unsigned, where wrapping is defined: -7 gives 7, and the most negative value
    // gives its true magnitude.
    return value < 0 ? (uintptr_t)0 - (uintptr_t)value : (uintptr_t)value;
}

qzHashTable::qzHashTable(int theKeyType, int theSize)
    : size(0), currentBucket(-1), currentNode(nullptr), keyType(theKeyType), hashTable(nullptr)
{
    Create(theKeyType, theSize);
}

qzHashTable::~qzHashTable()
{
    if (hashTable) {
        for (int i = 0; i < size; i++)
            delete hashTable[i];
        delete[] hashTable;
    }
}

// Frees the old array of pointers but not the lists they point to. A size of 0 or less leaves no
// array at all.
Bool qzHashTable::Create(int theKeyType, int theSize)
{
    size = theSize;
    keyType = theKeyType;
    BeginFind();
    delete[] hashTable;
    hashTable = nullptr;
    if (size > 0) {
        hashTable = new qzList*[size];
        for (int i = 0; i < size; i++)
            hashTable[i] = nullptr;
    }
    return TRUE;
}

// The size must be positive, as the remainder divides by it. With 1000 buckets, -1003 and 1003
// both go to bucket 3.
int qzHashTable::BucketOf(long value) const
{
    return (int)(qzMagnitude(value) % (uintptr_t)size);
}

int qzHashTable::BucketOfKey(intptr_t key) const
{
    return (int)(qzMagnitude(key) % (uintptr_t)size);
}

// Order does not count: "ab" and "ba" both give 195 and share a bucket, where the list's own key
// comparison tells them apart. Null gives 0.
long qzHashTable::MakeKey(const char* string)
{
    // Summed as unsigned 32 bits: long text cannot overflow a signed sum.
    uint32_t sum = 0;
    if (string)
        for (const unsigned char* p = (const unsigned char*)string; *p; p++)
            sum += *p;
    return (long)(int32_t)sum;
}

// The key type matters only when the list is made; a later call gets the existing list as it is.
qzList* qzHashTable::MakeBucket(int bucket, int listKeyType)
{
    if (!hashTable[bucket])
        hashTable[bucket] = new qzList(listKeyType);
    return hashTable[bucket];
}

qzNode* qzHashTable::FindNode(int bucket, intptr_t key) const
{
    qzList* list = hashTable ? hashTable[bucket] : nullptr;
    return list ? list->Find(key) : nullptr;
}

qzNode* qzHashTable::FindNode(int bucket, const char* key) const
{
    qzList* list = hashTable ? hashTable[bucket] : nullptr;
    return list ? list->Find(key) : nullptr;
}

void qzHashTable::Put(long value, intptr_t key, qzObject* object)
{
    MakeBucket(BucketOf(value), qzListKeyInteger)->Append(key, object);
}

void qzHashTable::Put(long value, const char* key, qzObject* object)
{
    MakeBucket(BucketOf(value), qzListKeyString)->Append(key, object);
}

// The entry is kept under the key's magnitude, which Get and Delete by key alone look up too, so
// -5 and 5 name the same entry.
void qzHashTable::Put(intptr_t key, qzObject* object)
{
    MakeBucket(BucketOfKey(key), qzListKeyInteger)->Append((intptr_t)qzMagnitude(key), object);
}

void qzHashTable::Put(const char* key, qzObject* object)
{
    MakeBucket(BucketOf(MakeKey(key)), qzListKeyString)->Append(key, object);
}

qzObject* qzHashTable::Get(long value, intptr_t key) const
{
    qzNode* node = FindNode(BucketOf(value), key);
    return node ? node->Data() : nullptr;
}

qzObject* qzHashTable::Get(long value, const char* key) const
{
    qzNode* node = FindNode(BucketOf(value), key);
    return node ? node->Data() : nullptr;
}

qzObject* qzHashTable::Get(intptr_t key) const
{
    qzNode* node = FindNode(BucketOfKey(key), (intptr_t)qzMagnitude(key));
    return node ? node->Data() : nullptr;
}

qzObject* qzHashTable::Get(const char* key) const
{
    qzNode* node = FindNode(BucketOf(MakeKey(key)), key);
    return node ? node->Data() : nullptr;
}

static qzObject* qzTakeNode(qzNode* node)
{
    if (!node)
        return nullptr;
    qzObject* data = node->Data();
    delete node;
    return data;
}

qzObject* qzHashTable::Delete(long value, intptr_t key)
{
    return qzTakeNode(FindNode(BucketOf(value), key));
}

qzObject* qzHashTable::Delete(long value, const char* key)
{
    return qzTakeNode(FindNode(BucketOf(value), key));
}

qzObject* qzHashTable::Delete(intptr_t key)
{
    return qzTakeNode(FindNode(BucketOfKey(key), (intptr_t)qzMagnitude(key)));
}

qzObject* qzHashTable::Delete(const char* key)
{
    return qzTakeNode(FindNode(BucketOf(MakeKey(key)), key));
}

void qzHashTable::BeginFind()
{
    currentBucket = -1;
    currentNode = nullptr;
}

// The bucket index starts at -1, so the first step lands on bucket 0; missing and empty lists are
// skipped. After the last entry the position is reset, and a further call starts again from the
// front.
qzNode* qzHashTable::Next()
{
    if (currentNode)
        currentNode = currentNode->Next();
    while (!currentNode) {
        currentBucket++;
        if (currentBucket >= size) {
            BeginFind();
            return nullptr;
        }
        if (hashTable[currentBucket])
            currentNode = hashTable[currentBucket]->First();
    }
    return currentNode;
}

void qzHashTable::DeleteContents(Bool flag)
{
    for (int i = 0; i < size; i++)
        if (hashTable[i])
            hashTable[i]->DeleteContents(flag);
}

// The lists themselves stay in the array, so later stores go into the same ones.
void qzHashTable::Clear()
{
    for (int i = 0; i < size; i++)
        if (hashTable[i])
            hashTable[i]->Clear();
}
