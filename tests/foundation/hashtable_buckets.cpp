/*
 * Exercises qzHashTable: how a key or a caller's hash value becomes a bucket, how entries sharing
 * a bucket are told apart, how iteration walks the buckets, and who deletes the stored objects.
 * Lookups are checked by comparing the pointers that Get and Delete hand back with the Items put
 * in. The ownership case instead allocates Items and reads the shared counter Item::live, which
 * must stand at zero when that case begins.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "foundation/qzHashTable.h"

namespace {

struct Item : qzObject
{
    explicit Item(int v = 0) : value(v) { live++; }
    ~Item() override { live--; }
    int value;
    static int live;
};
int Item::live = 0;

int ValueOf(qzObject* o)
{
    return o ? static_cast<Item*>(o)->value : -1;
}

} // namespace

TEST_CASE("integer keys are stored by their absolute value")
{
    qzHashTable table(qzListKeyInteger, 10);
    Item a(1), b(2);
    table.Put((intptr_t)-5, &a);
    CHECK(table.Get((intptr_t)5) == &a);
    CHECK(table.Get((intptr_t)-5) == &a);
    CHECK(table.Get((intptr_t)15) == nullptr); // same bucket, other key
    table.Put((intptr_t)15, &b);
    CHECK(table.Get((intptr_t)15) == &b);
    // The entry is kept under 5, so deleting by -5 removes it and returns its data; the entry for
    // 15 in the same bucket must survive.
    CHECK(table.Delete((intptr_t)-5) == &a);
    CHECK(table.Get((intptr_t)5) == nullptr);
    CHECK(table.Delete((intptr_t)5) == nullptr);
    CHECK(table.Get((intptr_t)15) == &b);

    // The most negative key must not overflow the bucket computation.
    Item c(3);
    // INTPTR_MIN has no positive counterpart in intptr_t, so a plain negation would overflow.
    table.Put((intptr_t)INTPTR_MIN, &c);
    CHECK(table.Get((intptr_t)INTPTR_MIN) == &c);
}

TEST_CASE("a caller's hash value picks the bucket by its absolute value")
{
    qzHashTable table(qzListKeyString, 7);
    Item a(1), b(2);
    table.Put(-3L, "key", &a);
    // With 7 buckets both entries land in bucket 3, and the key then tells them apart. The bytes
    // of "key" add up to 107 + 101 + 121 = 329, a multiple of 7, so the plain lookup goes to
    // bucket 0 instead.
    table.Put(-3L, (intptr_t)42, &b);
    CHECK(table.Get(3L, "key") == &a);
    CHECK(table.Get(-10L, "key") == &a); // bucket 3 again
    CHECK(table.Get(4L, "key") == nullptr);
    CHECK(table.Get(3L, (intptr_t)42) == &b);
    // The plain string lookup hashes the key itself, elsewhere.
    CHECK(table.Get("key") == nullptr);
    CHECK(table.Delete(-3L, "key") == &a);
    CHECK(table.Get(3L, "key") == nullptr);
    CHECK(table.Delete(-3L, (intptr_t)42) == &b);
}

TEST_CASE("a second store under one key queues behind the first")
{
    qzHashTable table(qzListKeyString, 100);
    Item first(1), second(2);
    table.Put("name", &first);
    table.Put("name", &second);
    CHECK(table.Get("name") == &first);
    CHECK(table.Delete("name") == &first);
    CHECK(table.Get("name") == &second);
    CHECK(table.Delete("name") == &second);
    CHECK(table.Delete("name") == nullptr);
}

TEST_CASE("string keys: byte-sum buckets, anagrams stay distinct")
{
    CHECK(qzHashTable::MakeKey("") == 0);
    CHECK(qzHashTable::MakeKey("ab") == 'a' + 'b');
    // As signed chars the bytes would add up to -1 + 1 = 0 rather than 255 + 1 = 256.
    CHECK(qzHashTable::MakeKey("\xff\x01") == 256); // bytes are unsigned
    qzHashTable table(qzListKeyString, 1000);
    Item a(1), b(2);
    // Both keys add up to 195 and share a bucket, so the lookup has to compare the text itself.
    table.Put("ab", &a);
    table.Put("ba", &b);
    CHECK(table.Get("ab") == &a);
    CHECK(table.Get("ba") == &b);
    CHECK(table.Get("AB") == nullptr);
    int n = 0;
    table.BeginFind();
    while (qzNode* node = table.Next()) {
        CHECK(node->HasStringKey());
        n++;
    }
    CHECK(n == 2);
}

TEST_CASE("iteration goes bucket by bucket, in storing order, and restarts after the end")
{
    qzHashTable table(qzListKeyInteger, 5);
    table.BeginFind();
    CHECK(table.Next() == nullptr);

    Item a(1), b(2), c(3), d(4);
    table.Put((intptr_t)7, &a);  // bucket 2
    table.Put((intptr_t)1, &b);  // bucket 1
    table.Put((intptr_t)12, &c); // bucket 2, behind 7
    table.Put((intptr_t)4, &d);  // bucket 4
    std::vector<int> seen;
    std::vector<intptr_t> keys;
    table.BeginFind();
    while (qzNode* node = table.Next()) {
        seen.push_back(ValueOf(node->Data()));
        keys.push_back(node->key.integer);
    }
    // Bucket 1 gives value 2, bucket 2 gives 1 and then 3 because 12 % 5 = 2, and bucket 4 gives
    // 4.
    CHECK(seen == std::vector<int>{2, 1, 3, 4});
    CHECK(keys == std::vector<intptr_t>{1, 7, 12, 4});
    CHECK(table.Next() != nullptr); // a new pass
    // The check above already took the first entry of the new pass, so the walk is rewound before
    // the next loop.
    table.BeginFind();

    // A bucket emptied by deletion is skipped.
    table.Delete((intptr_t)1);
    seen.clear();
    while (qzNode* node = table.Next())
        seen.push_back(ValueOf(node->Data()));
    CHECK(seen == std::vector<int>{1, 3, 4});
}

TEST_CASE("delete contents reaches only the buckets that exist")
{
    REQUIRE(Item::live == 0);
    Item* survivor = new Item(9);
    {
        qzHashTable table(qzListKeyInteger, 10);
        table.Put((intptr_t)1, new Item(1));
        table.Put((intptr_t)2, new Item(2));
        table.DeleteContents(TRUE);
        table.Put((intptr_t)3, survivor); // new bucket, not owning
        table.Put((intptr_t)11, new Item(11)); // existing bucket 1, owning
        table.Clear();
        // Four Items were alive; Clear deletes 1, 2 and 11 from the owning buckets and merely
        // unlinks the survivor in bucket 3.
        CHECK(Item::live == 1);
        CHECK(table.Get((intptr_t)1) == nullptr);
        CHECK(table.Get((intptr_t)3) == nullptr);

        // Stored again after clearing: bucket 1 still owns, the table's end deletes it.
        table.Put((intptr_t)1, new Item(100));
    }
    CHECK(Item::live == 1);
    delete survivor;
}

TEST_CASE("Create remakes an empty table")
{
    qzHashTable table(qzListKeyInteger, 3);
    CHECK(table.Create(qzListKeyString, 50));
    CHECK(table.GetSize() == 50);
    CHECK(table.GetKeyType() == qzListKeyString);
    Item a(1);
    table.Put("x", &a);
    CHECK(table.Get("x") == &a);
}

TEST_CASE("a string lookup in a bucket holding integer entries is no match")
{
    // 'a' is 97, the same bucket as the integer key 97.
    qzHashTable table(qzListKeyInteger, 100);
    Item a(1), b(2);
    table.Put((intptr_t)97, &a);
    table.Put("a", &b);
    // The integer entry 97 was stored first in this bucket and has to be passed over to reach the
    // string entry.
    CHECK(table.Get("a") == &b);
    CHECK(table.Get((intptr_t)97) == &a);
    CHECK(table.Delete("a") == &b);
}
