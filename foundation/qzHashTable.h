// Fixed array of buckets, each a qzList made the first time something is
// stored in it, mapping integer or string keys to objects.
#ifndef QZ_FOUNDATION_QZHASHTABLE_H
#define QZ_FOUNDATION_QZHASHTABLE_H

#include "foundation/qzList.h"

class qzHashTable : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzHashTable)
public:
    // keyType is kept for information; each store picks its bucket list's key
    // type by its own argument form.
    qzHashTable(int keyType = qzListKeyInteger, int size = 1000);
    ~qzHashTable() override;

    qzHashTable(const qzHashTable&) = delete;
    qzHashTable& operator=(const qzHashTable&) = delete;

    // Only for a table without entries.
    Bool Create(int keyType = qzListKeyInteger, int size = 1000);

    // Stores never replace: a second store under one key adds a second entry
    // behind the first.
    void Put(long value, intptr_t key, qzObject* object);
    void Put(long value, const char* key, qzObject* object);
    void Put(intptr_t key, qzObject* object);
    void Put(const char* key, qzObject* object);

    qzObject* Get(long value, intptr_t key) const;
    qzObject* Get(long value, const char* key) const;
    qzObject* Get(intptr_t key) const;
    qzObject* Get(const char* key) const;

    // Remove the oldest matching entry and return its object (not deleted
    // unless the bucket list deletes its contents); null when absent.
    qzObject* Delete(long value, intptr_t key);
    qzObject* Delete(long value, const char* key);
    qzObject* Delete(intptr_t key);
    qzObject* Delete(const char* key);

    // Sum of the string's bytes taken as unsigned.
    static long MakeKey(const char* string);

    // Iteration: BeginFind, then Next until null; no stores or deletes meanwhile.
    void BeginFind();
    qzNode* Next();

    // Affects only the bucket lists that exist now.
    void DeleteContents(Bool flag);
    void Clear();

    int GetSize() const { return size; }
    int GetKeyType() const { return keyType; }

    int size;
    int currentBucket;
    qzNode* currentNode;
    int keyType;
    qzList** hashTable;

private:
    int BucketOf(long value) const;
    int BucketOfKey(intptr_t key) const;
    qzList* MakeBucket(int bucket, int listKeyType);
    qzNode* FindNode(int bucket, intptr_t key) const;
    qzNode* FindNode(int bucket, const char* key) const;
};

#endif
