// The index object table: keys by (card id, object id), the clash rule, and the typed lookup
// that scripts use; and the blocks the id tables keep for the next table.
#include "cards_fixture.h"

#include "app/cards/IdTable.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"

using namespace cardstest;

namespace {

struct Table : Shell {
    Table()
    {
        RegisterStandardTypes();
        ClearIndexObjects();
        scripttest::scriptErrors.clear();
    }
    ~Table() { ClearIndexObjects(); }
};

}  // namespace

TEST_CASE_FIXTURE(Table, "cards, items and links with one number do not clash")
{
    qzObject card, item, link;
    struct {
        int32_t cardId, objectId;
        qzObject* object;
        int kind;
    } rows[] = {{5, -1, &card, 4}, {3, 5, &item, 20}, {0, 5, &link, 21}};
    for (auto& r : rows)
        AddIndexObject(r.cardId, r.objectId, r.object, r.kind);
    for (auto& r : rows) {
        int kind = -7;
        CHECK(FindIndexObject(r.cardId, r.objectId, &kind) == r.object);
        CHECK(kind == r.kind);
    }
    CHECK(scripttest::scriptErrors.empty());
    int kind = -7;
    CHECK(FindIndexObject(5, 5, &kind) == nullptr);
    CHECK(kind == -7);
    CHECK(FindIndexObject(-1, 5) == nullptr);
}

TEST_CASE_FIXTURE(Table, "the first object under a key keeps it and the clash is reported once")
{
    qzObject card, item;
    AddIndexObject(7, -1, &card, 1);
    AddIndexObject(7, -1, &item, 20);
    int kind = 0;
    CHECK(FindIndexObject(7, -1, &kind) == &card);
    CHECK(kind == 1);
    CHECK(scripttest::scriptErrors ==
          "Warning: hash table clash, card = 7, item = -1, old type = card, new type = hyperitem\n");

    // Removing takes the key away; an absent key is left alone.
    RemoveIndexObject(7, -1);
    RemoveIndexObject(7, -1);
    RemoveIndexObject(123, 456);
    CHECK(FindIndexObject(7, -1) == nullptr);
    AddIndexObject(7, -1, &item, 20);
    CHECK(FindIndexObject(7, -1) == &item);
}

TEST_CASE_FIXTURE(Table, "many keys stay findable and each removal takes only its own, made at once or put off")
{
    // Enough keys for the table to grow several times; removals in runs and alone, then the
    // removed keys entered again with other objects. Put off, the removals are made together at
    // the end of the batch, in another order than they were asked.
    const int count = 20000;
    static qzObject objects[count], others[count];
    auto gone = [](int i) { return i % 3 != 0 || (i / 100) % 2 == 0; };
    for (bool putOff : {false, true}) {
        CAPTURE(putOff);
        ClearIndexObjects();
        for (int i = 0; i < count; i++)
            AddIndexObject(i / 10, i % 10 - 1, &objects[i], 20);
        if (putOff)
            BeginIndexRemovals();
        // Some removals are asked twice, and some for another object than the key holds (which
        // spare it), whichever order the batch makes them in.
        for (int i = 0; i < count; i++) {
            if (gone(i))
                RemoveIndexObject(i / 10, i % 10 - 1);
            else if (i % 7 == 0)
                RemoveIndexObjectOf(i / 10, i % 10 - 1, &others[i]);
            if (gone(i) && i % 5 == 0)
                RemoveIndexObjectOf(i / 10, i % 10 - 1, &objects[i]);
        }
        if (putOff)
            EndIndexRemovals();
        for (int i = 0; i < count; i++)
            CHECK((FindIndexObject(i / 10, i % 10 - 1) == (gone(i) ? nullptr : &objects[i])));
        for (int i = 0; i < count; i++)
            if (gone(i))
                AddIndexObject(i / 10, i % 10 - 1, &others[i], 20);
        for (int i = 0; i < count; i++)
            CHECK((FindIndexObject(i / 10, i % 10 - 1) == (gone(i) ? &others[i] : &objects[i])));
        CHECK(scripttest::scriptErrors.empty());
    }
    // Cleared, the keys are free for new objects.
    ClearIndexObjects();
    CHECK(FindIndexObject(0, -1) == nullptr);
    AddIndexObject(0, -1, &others[0], 20);
    CHECK(FindIndexObject(0, -1) == &others[0]);
}

TEST_CASE_FIXTURE(Table, "removals put off: what is asked or entered meanwhile finds them made; one for an object spares another")
{
    qzObject a, b, c, d;
    AddIndexObject(1, 1, &a, 20);
    AddIndexObject(1, 2, &b, 20);
    AddIndexObject(1, 3, &c, 20);
    BeginIndexRemovals();
    BeginIndexRemovals();
    RemoveIndexObject(1, 1);
    RemoveIndexObjectOf(1, 2, &c);
    RemoveIndexObjectOf(1, 3, &c);
    EndIndexRemovals();
    CHECK(FindIndexObject(1, 1) == nullptr);
    CHECK(FindIndexObject(1, 2) == &b);
    CHECK(FindIndexObject(1, 3) == nullptr);
    // A key removed and entered again keeps its new entry; a removal of the old object put off
    // after that leaves it.
    RemoveIndexObject(1, 2);
    AddIndexObject(1, 2, &d, 20);
    RemoveIndexObjectOf(1, 2, &b);
    // Cleared meanwhile, nothing put off before is made afterwards.
    RemoveIndexObject(1, 4);
    ClearIndexObjects();
    AddIndexObject(1, 4, &a, 20);
    EndIndexRemovals();
    CHECK(FindIndexObject(1, 2) == nullptr);
    CHECK(FindIndexObject(1, 4) == &a);
    // Outside a batch a removal for another object leaves the entry.
    AddIndexObject(1, 5, &b, 20);
    RemoveIndexObjectOf(1, 5, &a);
    CHECK(FindIndexObject(1, 5) == &b);
    RemoveIndexObjectOf(1, 5, &b);
    CHECK(FindIndexObject(1, 5) == nullptr);
    CHECK(scripttest::scriptErrors.empty());
}

TEST_CASE_FIXTURE(Table, "entries put off: the first of each key keeps it and clashes are reported in the order entered")
{
    // Enough entries to be made by their places in the table, keys entered twice among them (a
    // later entry of another kind, of a key first entered much earlier or just before); made at
    // once or put off, the table and the warnings must be the same.
    const int count = 12000;
    static qzObject objects[count], seconds[count];
    auto twice = [](int i) { return i % 997 == 0 || i % 1500 == 3; };
    std::string made[2];
    for (bool putOff : {false, true}) {
        CAPTURE(putOff);
        ClearIndexObjects();
        scripttest::scriptErrors.clear();
        if (putOff)
            BeginIndexAdditions();
        for (int i = 0; i < count; i++) {
            AddIndexObject(i / 3, i % 3 - 1, &objects[i], 20);
            if (twice(count - 1 - i))
                AddIndexObject((count - 1 - i) / 3, (count - 1 - i) % 3 - 1, &seconds[i], 21);
        }
        if (putOff)
            EndIndexAdditions();
        for (int i = 0; i < count; i++) {
            int kind = 0;
            bool clashed = twice(i) && count - 1 - i < i;  // entered again before its own
            CHECK((FindIndexObject(i / 3, i % 3 - 1, &kind) == (clashed ? &seconds[count - 1 - i] : &objects[i])));
            CHECK(kind == (clashed ? 21 : 20));
        }
        CHECK(CountIndexObjects() == (size_t)count);
        made[putOff] = scripttest::scriptErrors;
    }
    CHECK(made[0].find("old type = hyperitem, new type = hyperlink") != std::string::npos);
    CHECK(made[0].find("old type = hyperlink, new type = hyperitem") != std::string::npos);
    CHECK(made[1] == made[0]);
}

TEST_CASE_FIXTURE(Table, "entries put off: a lookup, removal or clear meanwhile finds them made, and removals put off wait their turn")
{
    qzObject a, b, c, d;
    BeginIndexAdditions();
    BeginIndexAdditions();
    AddIndexObject(1, 1, &a, 20);
    AddIndexObject(1, 1, &b, 21);
    EndIndexAdditions();
    int kind = 0;
    CHECK(FindIndexObject(1, 1, &kind) == &a);
    CHECK(kind == 20);
    CHECK(scripttest::scriptErrors == "Warning: hash table clash, card = 1, item = 1, old type = hyperitem, new type = hyperlink\n");
    // An entry put off and then removed is gone; entered again, the new one holds.
    AddIndexObject(1, 2, &b, 20);
    RemoveIndexObjectOf(1, 2, &b);
    AddIndexObject(1, 2, &c, 20);
    CHECK(CountIndexObjects() == 2);
    // Removals put off meanwhile are made before the entries after them, and those before them
    // are made first.
    BeginIndexRemovals();
    AddIndexObject(1, 3, &d, 20);
    RemoveIndexObject(1, 3);
    RemoveIndexObject(1, 1);
    AddIndexObject(1, 1, &d, 20);
    EndIndexRemovals();
    CHECK(FindIndexObject(1, 1) == &d);
    CHECK(FindIndexObject(1, 2) == &c);
    CHECK(FindIndexObject(1, 3) == nullptr);
    // Cleared meanwhile, nothing put off before is entered afterwards.
    AddIndexObject(1, 4, &a, 20);
    ClearIndexObjects();
    AddIndexObject(1, 5, &a, 20);
    EndIndexAdditions();
    CHECK(FindIndexObject(1, 1) == nullptr);
    CHECK(FindIndexObject(1, 4) == nullptr);
    CHECK(FindIndexObject(1, 5) == &a);
    CHECK(scripttest::scriptErrors == "Warning: hash table clash, card = 1, item = 1, old type = hyperitem, new type = hyperlink\n");
}

TEST_CASE_FIXTURE(Table, "the typed lookup checks the kind tree")
{
    qzObject textCard;
    AddIndexObject(3, -1, &textCard, 4);
    CHECK(MorvaFindObject(3, -1, 1) == &textCard);
    CHECK(MorvaFindObject(3, -1, 0) == &textCard);
    CHECK(MorvaFindObject(3, -1, 4) == &textCard);
    CHECK(scripttest::scriptErrors.empty());

    CHECK(MorvaFindObject(3, -1, 20) == nullptr);
    CHECK(scripttest::scriptErrors == "Type error: text card found where hyperitem expected.\n");

    scripttest::scriptErrors.clear();
    CHECK(MorvaFindObject(99, -1, 20) == nullptr);
    CHECK(scripttest::scriptErrors.empty());
}

TEST_CASE("a large table's block let go serves the next table of its size empty, never two at once")
{
    // 40,000 addresses take 131,072 slots, a block kept when the table goes.
    const int count = 40000;
    static char marks[count];
    auto fill = [](vkAddressSet& set, int from, int to) {
        for (int i = from; i < to; i++)
            set.Insert(&marks[i]);
    };
    {
        vkAddressSet first;
        REQUIRE(first.Reserve(count));
        fill(first, 0, count);
        CHECK(first.Has(&marks[count - 1]));
    }
    // The next table of that size takes the kept block and finds none of the old addresses; one
    // made beside it gets a block of its own.
    vkAddressSet second, third;
    REQUIRE(second.Reserve(count));
    REQUIRE(third.Reserve(count));
    int left = 0;
    for (int i = 0; i < count; i++)
        left += second.Has(&marks[i]) || third.Has(&marks[i]);
    CHECK(left == 0);
    fill(second, 0, count / 2);
    fill(third, count / 2, count);
    int misplaced = 0;
    for (int i = 0; i < count; i++)
        misplaced += second.Has(&marks[i]) != (i < count / 2) || third.Has(&marks[i]) != (i >= count / 2);
    CHECK(misplaced == 0);
    // A table grown entry by entry keeps every address once.
    vkAddressSet grown;
    fill(grown, 0, count);
    int missing = 0;
    for (int i = 0; i < count; i++)
        missing += !grown.Has(&marks[i]);
    CHECK(missing == 0);
    CHECK_FALSE(grown.Insert(&marks[0]));
}
