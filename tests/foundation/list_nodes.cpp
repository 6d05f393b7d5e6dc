/*
 * Exercises qzList, qzNode and qzStringList: linking and unlinking, searching, keys, ownership of
 * data and key copies, sorting, and construction from arrays and argument lists. CheckLinks walks
 * a list in both directions and compares it with expected values, so a broken back link shows up
 * as well as a wrong order. Ownership is observed through static counters in the test objects,
 * which the cases relying on them check or reset at the start. The last case swaps the global
 * qzFatalErrorHook and has to put it back, since the hook is shared by the whole program.
 */
#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/qzList.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"

namespace {

// Counts its destructions so ownership can be seen.
struct Tracked : qzObject
{
    explicit Tracked(int v = 0) : value(v) { live++; }
    ~Tracked() override { live--; }
    int value;
    static int live;
};
int Tracked::live = 0;

// Checks count, ends and both link directions against the expected values.
void CheckLinks(const qzList& list, const std::vector<int>& expected)
{
    REQUIRE(list.Number() == (int)expected.size());
    std::vector<int> forward, backward;
    qzNode* prev = nullptr;
    for (qzNode* n = list.First(); n; n = n->Next()) {
        CHECK(n->Previous() == prev);
        forward.push_back(static_cast<Tracked*>(n->Data())->value);
        prev = n;
    }
    // After the walk prev is the last node visited, or null for an empty list, and Last has to
    // agree.
    CHECK(list.Last() == prev);
    for (qzNode* n = list.Last(); n; n = n->Previous())
        backward.insert(backward.begin(), static_cast<Tracked*>(n->Data())->value);
    CHECK(forward == expected);
    CHECK(backward == expected);
    if (expected.empty()) {
        CHECK(list.First() == nullptr);
        CHECK(list.Last() == nullptr);
    }
}

// Like a window leaving the window list it is being deleted from.
struct SelfRemoving : qzObject
{
    explicit SelfRemoving(qzList* l) : owner(l) {}
    ~SelfRemoving() override
    {
        // A false result shows that the list unlinks a node before deleting its data. Were the
        // node still linked, this call would find it and delete the same object again.
        CHECK_FALSE(owner->DeleteObject(this)); // its node is already unlinked
        deleted++;
    }
    qzList* owner;
    static int deleted;
};
int SelfRemoving::deleted = 0;

} // namespace

TEST_CASE("appending, inserting and deleting keep ends, count and links right")
{
    Tracked t1(1), t2(2), t3(3), t4(4), t0(0);
    qzList list;
    qzNode* n2 = list.Append(&t2);
    CHECK(list.First() == n2);
    CHECK(list.Last() == n2);
    list.Append(&t3);
    list.Insert(&t1);
    list.Insert(list.First(), &t0); // before the first: becomes first
    list.Insert((qzNode*)nullptr, &t4); // null position appends
    CheckLinks(list, {0, 1, 2, 3, 4});

    // doctest runs the whole case anew for each subcase, so each one starts from the list 0, 1, 2,
    // 3, 4 built above.
    SUBCASE("delete first, middle and last")
    {
        CHECK(list.DeleteNode(list.First()));
        CheckLinks(list, {1, 2, 3, 4});
        CHECK(list.DeleteNode(n2));
        CheckLinks(list, {1, 3, 4});
        CHECK(list.DeleteNode(list.Last()));
        CheckLinks(list, {1, 3});
        CHECK(list.DeleteObject(&t1));
        CHECK(list.DeleteObject(&t3));
        CheckLinks(list, {});
        CHECK_FALSE(list.DeleteObject(&t3));
        CHECK_FALSE(list.DeleteNode(nullptr));
    }
    SUBCASE("insert in the middle")
    {
        Tracked t9(9);
        list.Insert(n2, &t9);
        CheckLinks(list, {0, 1, 9, 2, 3, 4});
    }
    SUBCASE("clear")
    {
        list.Clear();
        CheckLinks(list, {});
        list.Append(&t1);
        CheckLinks(list, {1});
    }
}

TEST_CASE("Nth, Member and the search functions")
{
    Tracked a(10), b(20), c(30);
    qzList list;
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    CHECK(list.Nth(-1) == nullptr);
    CHECK(list.Nth(3) == nullptr);
    CHECK(list.Nth(2)->Data() == &c);
    CHECK(list.Nth(0)->Data() == &a);
    CHECK(list.Member(&b) == list.Nth(1));
    Tracked other(20);
    CHECK(list.Member(&other) == nullptr); // identity, not equality

    static int sum;
    sum = 0;
    list.ForEach([](qzObject* o) { sum += static_cast<Tracked*>(o)->value; });
    CHECK(sum == 60);
    auto over15 = [](qzObject* o) { return static_cast<Tracked*>(o)->value > 15 ? 1 : 0; };
    CHECK(list.FirstThat(over15) == &b);
    CHECK(list.LastThat(over15) == &c);
    CHECK(list.FirstThat([](qzObject*) { return 0; }) == nullptr);
}

TEST_CASE("delete contents decides whether data objects die with their nodes")
{
    REQUIRE(Tracked::live == 0);
    {
        qzList list;
        Tracked* kept = new Tracked(1);
        list.Append(kept);
        list.Append(new Tracked(2));
        CHECK(list.DeleteObject(kept));
        CHECK(Tracked::live == 2); // not owned
        delete kept;
        // Ownership also covers nodes already in the list: 2 was appended before this call, yet
        // deleting its node below destroys it. That takes live from 2 to 1, and the list's
        // destructor then deletes 3 and copes with the null data.
        list.DeleteContents(TRUE);
        list.Append(new Tracked(3));
        list.Append((qzObject*)nullptr);
        CHECK(list.DeleteNode(list.First()));
        CHECK(Tracked::live == 1);
    } // the destructor deletes the rest
    CHECK(Tracked::live == 0);
}

TEST_CASE("a data object whose destructor removes itself from the owning list")
{
    SelfRemoving::deleted = 0;
    {
        qzList list;
        list.DeleteContents(TRUE);
        for (int i = 0; i < 3; i++)
            list.Append(new SelfRemoving(&list));
        // Counts one destruction; Clear adds two and the list's own destructor one more, which
        // makes the 4 checked at the end.
        list.DeleteNode(list.Nth(1));
        CHECK(list.Number() == 2);
        list.Clear();
        CHECK(list.Number() == 0);
        list.Append(new SelfRemoving(&list));
    }
    CHECK(SelfRemoving::deleted == 4);
}

TEST_CASE("integer and string keys")
{
    Tracked a(1), b(2), c(3);
    qzList list(qzListKeyInteger);
    list.Append((intptr_t)7, &a);
    list.Append((intptr_t)-3, &b);
    list.Append((intptr_t)7, &c);
    // Two nodes carry key 7, and the search returns the one appended first.
    CHECK(list.Find((intptr_t)7)->Data() == &a);
    CHECK(list.Find((intptr_t)-3)->Data() == &b);
    CHECK(list.Find((intptr_t)8) == nullptr);

    qzList names(qzListKeyString);
    char key[] = "alpha";
    names.Append(key, &a);
    key[0] = 'X'; // the node holds its own copy
    names.Append("beta", &b);
    names.Append("", &c);
    CHECK(names.Find("alpha")->Data() == &a);
    CHECK(names.Find("beta")->Data() == &b);
    CHECK(names.Find("")->Data() == &c);
    CHECK(names.Find("Alpha") == nullptr);
    CHECK(names.Find("gamma") == nullptr);
    CHECK(std::string(names.First()->key.string) == "alpha");

    // A matching first node is found even though a keyless node follows.
    qzList mixed(qzListKeyString);
    mixed.Append("first", &a);
    mixed.Append(&b);
    CHECK(mixed.Find("first")->Data() == &a);

    // A string key of a null text is an empty text.
    qzList nullKey(qzListKeyString);
    nullKey.Append((const char*)nullptr, &a);
    CHECK(nullKey.Find("")->Data() == &a);
}

TEST_CASE("only a string-keyed list frees the key copies of its nodes")
{
    Tracked a(1);
    char* keptKey = nullptr;
    {
        qzList plain; // key type 0: the node's copy outlives it
        qzNode* node = plain.Append("kept", &a);
        // The pointer is taken while the node exists. Deleting the node from a list without a
        // string key type leaves the array to the caller, who frees it with delete[].
        keptKey = node->key.string;
        plain.DeleteNode(node);
    }
    CHECK(std::string(keptKey) == "kept");
    delete[] keptKey;
    // Key type 2 frees them; a leak or double free here shows under a heap checker.
    qzList owned(qzListKeyString);
    owned.Append("freed", &a);
    owned.DeleteObject(&a);
    CHECK(owned.Number() == 0);
}

TEST_CASE("sorting moves the data, not the nodes or keys")
{
    Tracked a(3), b(1), c(2);
    qzList list(qzListKeyInteger);
    qzNode* first = list.Append((intptr_t)100, &a);
    list.Append((intptr_t)200, &b);
    list.Append((intptr_t)300, &c);
    // The comparator gets the addresses of data pointers, hence the extra dereference. Subtraction
    // suits these small values, but could overflow for ints far apart.
    list.Sort([](const void* x, const void* y) {
        int vx = (*(Tracked* const*)x)->value, vy = (*(Tracked* const*)y)->value;
        return vx - vy;
    });
    CHECK(list.First() == first);
    CHECK(list.First()->key.integer == 100);
    CheckLinks(list, {1, 2, 3});
    // The smallest value, 1, moved into the first node, which kept key 100; that key now finds b
    // where it would have found a before.
    CHECK(list.Find((intptr_t)100)->Data() == &b);
}

TEST_CASE("list constructors from arrays and argument lists")
{
    Tracked a(1), b(2), c(3);
    qzObject* objects[] = {&a, &b, &c};
    qzList fromArray(3, objects);
    CheckLinks(fromArray, {1, 2, 3});
    CHECK(fromArray.GetKeyType() == qzListKeyNone);
    qzList none(0, objects);
    CHECK(none.Number() == 0);

    // The first null ends the arguments, so c is not added.
    qzList args(&a, &b, (qzObject*)nullptr, &c, (qzObject*)nullptr);
    CheckLinks(args, {1, 2});
    // A lone null is taken as data and gives one node, not an empty list.
    qzList justNull((qzObject*)nullptr);
    CHECK(justNull.Number() == 1);
    CHECK(justNull.First()->Data() == nullptr);
}

TEST_CASE("a free-standing node links itself between its neighbours")
{
    qzNode left, right;
    Tracked t(5);
    {
        // The constructor hooks the node between left and right, and its destructor joins the two
        // again at the end of the block. The neighbours are declared first and so outlive it.
        qzNode middle(nullptr, &left, &right, &t);
        CHECK(left.Next() == &middle);
        CHECK(right.Previous() == &middle);
        middle.SetData(nullptr);
        CHECK(middle.Data() == nullptr);
    }
    CHECK(left.Next() == &right);
    CHECK(right.Previous() == &left);
}

TEST_CASE("string lists own copies of their strings")
{
    qzStringList list("pear", "apple", "Zebra", "apple pie", (const char*)nullptr);
    REQUIRE(list.Number() == 4);
    // A separate array, so that a match shows comparison by content and not by address.
    char equal[] = "apple";
    CHECK(list.Member(equal));
    CHECK_FALSE(list.Member("APPLE"));

    list.Add(nullptr);
    CHECK(std::string(qzStringList::StringAt(list.Last())) == "");

    list.Sort();
    std::vector<std::string> sorted;
    for (qzNode* n = list.First(); n; n = n->Next())
        sorted.push_back(qzStringList::StringAt(n));
    // Byte order puts Z (90) before a (97), and a string before a longer one that starts with it.
    CHECK(sorted == std::vector<std::string>{"", "Zebra", "apple", "apple pie", "pear"});

    list.Delete(equal); // equal, not identical
    CHECK_FALSE(list.Member("apple"));
    CHECK(list.Member("apple pie"));
    list.Delete("absent");
    CHECK(list.Number() == 4);

    // With FALSE the array holds the list's own strings, so just the array is freed below; with
    // TRUE the strings are copies and each must be freed before the array.
    char** shared = list.ListToArray(FALSE);
    char** copies = list.ListToArray(TRUE);
    CHECK(shared[0] == qzStringList::StringAt(list.First()));
    CHECK(copies[0] != shared[0]);
    CHECK(std::string(copies[3]) == "pear");
    for (int i = 0; i < 4; i++)
        delete[] copies[i];
    delete[] copies;
    delete[] shared;

    // A null first argument ends the list at once, unlike the object list above, where it is
    // stored as data.
    qzStringList empty((const char*)nullptr, "ignored", (const char*)nullptr);
    CHECK(empty.Number() == 0);
}

TEST_CASE("string-list sorting compares bytes as unsigned")
{
    qzStringList list("\xe9t\xe9", "zoo", "a", (const char*)nullptr);
    list.Sort();
    // Byte 0xe9 is 233, above z at 122; read as a signed char it would be -23 and sort before a.
    CHECK(std::string(qzStringList::StringAt(list.First())) == "a");
    CHECK(std::string(qzStringList::StringAt(list.Last())) == "\xe9t\xe9");
}

namespace {
std::string fatalText;
// Appends rather than assigns, so the exact comparison below would also expose a second message.
void RecordFatal(const char* text) { fatalText += text; }
} // namespace

TEST_CASE("a string search that meets a keyless node ends the program")
{
    // The hook stands in for the fatal exit, which would end this test program.
    void (*oldHook)(const char*) = qzFatalErrorHook;
    qzFatalErrorHook = RecordFatal;
    fatalText.clear();
    Tracked a(1), b(2);
    qzList list(qzListKeyString);
    list.Append(&a); // appended without key
    list.Append("b", &b);
    list.Find("b");
    qzFatalErrorHook = oldHook;
    CHECK(fatalText == "Vintrel Fatal Error: qzList: string key not present, probably did not Append correctly!");

    // An integer key is no string: passed over, never read as text.
    fatalText.clear();
    qzFatalErrorHook = RecordFatal;
    qzList ints(qzListKeyInteger);
    // The integer node comes first, so the string search has to step past it to reach b; treating
    // 12345 as a text pointer would read an arbitrary address.
    ints.Append((intptr_t)12345, &a);
    ints.Append("b", &b);
    CHECK(ints.Find("b")->Data() == &b);
    CHECK(ints.Find((intptr_t)12345)->Data() == &a);
    qzFatalErrorHook = oldHook;
    CHECK(fatalText.empty());
}
