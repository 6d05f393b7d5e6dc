/*
 * Checks the foundation's run-time class records, its global window lists and its debug stream
 * buffer. Objects are made from a class name, compared with the record that name finds, and
 * deleted through a base or concrete pointer. One object built during static construction uses a
 * global list before main and stores what it saw, and a later test reads that value. The stream
 * buffer test routes text through a static hook into a shared vector, so the hook is set before
 * use and reset afterwards.
 */
#include <doctest/doctest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/qzDebugStreamBuf.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzRectangle.h"
#include "foundation/qzSystemEventStruc.h"
#include "foundation/qzUtilities.h"

namespace {

// Made during static construction, before any other code runs: the global
// lists must already work then.
struct EarlyUser
{
    EarlyUser()
    {
        qzTopLevelWindows.Append(&marker);
        countAtStart = qzTopLevelWindows.Number();
        // The marker is taken out again because a later test expects this list to be empty.
        qzTopLevelWindows.DeleteObject(&marker);
    }
    qzObject marker;
    int countAtStart = 0;
};
EarlyUser earlyUser;

} // namespace

TEST_CASE("the foundation's classes register and create by name")
{
    qzClassRecord::InitializeClasses();
    struct Row
    {
        const char* name;
        const char* base;
    };
    const Row rows[] = {
        {"qzList", "qzObject"},      {"qzNode", "qzObject"},
        {"qzHashTable", "qzObject"}, {"qzStringList", "qzList"},
        {"qzRectangle", "qzObject"}, {"qzSystemEventClassStruc", "qzObject"},
        {"qzSystemEventNameStruc", "qzObject"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        qzClassRecord* record = qzClassRecord::FindClass(row.name);
        REQUIRE(record != nullptr);
        CHECK(std::string(record->GetBaseClassName1()) == row.base);
        CHECK(record->GetBaseClassName2() == nullptr);
        // For qzStringList the direct base is qzList, so the next check has to climb two levels to
        // reach qzObject.
        CHECK(record->IsKindOf(qzClassRecord::FindClass(row.base)));
        CHECK(record->IsKindOf(QZ_CLASSINFO(qzObject)));
        qzObject* made = qzCreateObjectByName(row.name);
        REQUIRE(made != nullptr);
        // Compares addresses: the object must report the very record found by name, not an equal
        // one.
        CHECK(made->GetClassInfo() == record);
        delete made;
    }
    CHECK(QZ_CLASSINFO(qzStringList)->IsKindOf(QZ_CLASSINFO(qzList)));
    CHECK_FALSE(QZ_CLASSINFO(qzList)->IsKindOf(QZ_CLASSINFO(qzStringList)));
    CHECK(QZ_CLASSINFO(qzObject)->GetBaseClassName1() == nullptr);
}

TEST_CASE("a hash table made by name has 1000 integer-keyed buckets")
{
    qzHashTable* table = static_cast<qzHashTable*>(qzCreateObjectByName("qzHashTable"));
    REQUIRE(table != nullptr);
    CHECK(table->GetSize() == 1000);
    CHECK(table->GetKeyType() == qzListKeyInteger);
    table->BeginFind();
    CHECK(table->Next() == nullptr);
    qzObject item;
    // The key is larger than the 1000 buckets, so it cannot be a bucket index as it stands.
    table->Put((intptr_t)1999, &item);
    CHECK(table->Get((intptr_t)1999) == &item);
    // The item is on the stack, so this delete must leave the table's contents alone.
    delete table;

    qzNode* node = static_cast<qzNode*>(qzCreateObjectByName("qzNode"));
    REQUIRE(node != nullptr);
    CHECK(node->Data() == nullptr);
    CHECK(node->Next() == nullptr);
    CHECK(node->Previous() == nullptr);
    CHECK(node->GetList() == nullptr);
    delete node;

    qzRectangle* rect = static_cast<qzRectangle*>(qzCreateObjectByName("qzRectangle"));
    REQUIRE(rect != nullptr);
    CHECK(rect->x == 0);
    CHECK(rect->height == 0);
    qzRectangle other;
    other.x = 3;
    other.width = 9;
    *rect = other;
    CHECK(rect->x == 3);
    CHECK(rect->width == 9);
    delete rect;
}

TEST_CASE("event registry entries free their names")
{
    qzSystemEventNameStruc* entry = new qzSystemEventNameStruc;
    entry->eventClass = 34;
    entry->eventType = 10001;
    // The entry takes ownership of this heap copy, so a string literal must not be assigned here.
    entry->name = qzCopyString("qzEVENT_TYPE_BUTTON_COMMAND");
    delete entry; // a heap checker sees a leak or double free here
    qzSystemEventClassStruc* cls = new qzSystemEventClassStruc;
    CHECK(cls->name == nullptr);
    delete cls;
}

TEST_CASE("the global window lists are plain lists usable from static construction")
{
    CHECK(earlyUser.countAtStart == 1);
    CHECK(qzTopLevelWindows.Number() == 0);
    CHECK(qzTopLevelWindows.GetKeyType() == qzListKeyNone);
    CHECK_FALSE(qzTopLevelWindows.GetDeleteContents());
    CHECK(qzPendingDelete.Number() == 0);
    CHECK_FALSE(qzPendingDelete.GetDeleteContents());
    // Not owning: removing a window leaves it alive.
    qzObject window;
    qzPendingDelete.Append(&window);
    // Were the list to delete its contents, this would free a stack object.
    qzPendingDelete.Clear();
    CHECK(window.GetClassInfo() == QZ_CLASSINFO(qzObject));
}

namespace {
std::vector<std::string> debugLines;
// Adds one element per call, so the vector's size counts how often the buffer sent text.
void RecordDebug(const char* text) { debugLines.push_back(text); }
} // namespace

TEST_CASE("the debug stream buffer sends its text on flush and when full")
{
    qzDebugStreamBuf::outputHook = RecordDebug;
    debugLines.clear();
    {
        qzDebugStreamBuf buffer;
        std::ostream out(&buffer);
        out << "value " << 42;
        CHECK(debugLines.empty()); // nothing sent before synchronisation
        out.flush();
        REQUIRE(debugLines.size() == 1);
        CHECK(debugLines[0] == "value 42");
        out.flush();
        CHECK(debugLines.size() == 1); // nothing pending, nothing sent

        // More than the reserve area: sent in pieces, nothing lost.
        std::string big(2000, 'x');
        // A different last character makes a lost or misplaced tail show up in the comparison.
        big[1999] = 'y';
        out << big << std::flush;
        std::string joined;
        // Starts at 1 because element 0 is still "value 42" from the first flush.
        for (size_t i = 1; i < debugLines.size(); i++)
            joined += debugLines[i];
        CHECK(joined == big);
        // More than two elements means the long text took at least two sends after that first one.
        CHECK(debugLines.size() > 2);

        CHECK(buffer.sgetc() == std::char_traits<char>::eof());
    }
    // The hook is static and would outlive this test, so it is cleared once the buffer is gone.
    qzDebugStreamBuf::outputHook = nullptr;
}
