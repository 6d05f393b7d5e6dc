// Clause terms, attributes, call checks, finds and the hash index of the
// clause database.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/qzAttributeNames.h"
#include "foundation/qzClauseKeys.h"
#include "foundation/qzProlog.h"
#include "foundation/qzPrologPool.h"
#include "foundation/qzUtilities.h"

namespace {

PrologTerm* Clause(const char* functor, long id)
{
    PrologTerm* c = new PrologTerm(functor);
    c->AddAttributeValue("id", id);
    return c;
}

std::string Text(char* owned)
{
    std::string s = owned ? owned : "(none)";
    delete[] owned;
    return s;
}

}  // namespace

TEST_CASE("term values and conversions")
{
    PrologTerm real(-2.7f), integer(3L), word(PrologWord, "w"), str(PrologString, "s");
    CHECK(real.IntegerValue() == -2);
    CHECK(integer.RealValue() == 3.0f);
    CHECK(word.IntegerValue() == 0);
    CHECK(word.RealValue() == 0.0f);
    CHECK(std::string(word.WordValue()) == "w");
    CHECK(std::string(str.StringValue()) == "s");
    CHECK(integer.StringValue() == nullptr);
    CHECK(integer.Number() == 0);
    CHECK(integer.GetFirst() == nullptr);
    CHECK(integer.Functor() == nullptr);

    // A text taken over rather than copied.
    char* owned = qzCopyString("mine");
    PrologTerm taken(PrologString, owned, FALSE);
    CHECK(taken.StringValue() == owned);

    int marker;
    integer.SetClientData(&marker);
    CHECK(integer.GetClientData() == &marker);
}

TEST_CASE("list operations")
{
    PrologTerm list(PrologList, nullptr, FALSE);
    CHECK(list.Number() == 0);
    list.Append(new PrologTerm(1L));
    list.Append(new PrologTerm(PrologWord, "two"));
    list.Insert(new PrologTerm(PrologWord, "zero"));
    CHECK(list.Number() == 3);
    CHECK(std::string(list.Nth(0)->WordValue()) == "zero");
    CHECK(list.Nth(1)->IntegerValue() == 1);
    CHECK(list.Nth(3) == nullptr);
    CHECK(list.Nth(-1) == nullptr);
    CHECK(list.NthOfType(PrologWord, 0) == list.Nth(0));
    CHECK(list.NthOfType(PrologWord, 1) == list.Nth(0));
    CHECK(list.NthOfType(PrologInteger, 2) == list.Nth(1));
    CHECK(list.NthOfType(PrologWord, 2) == nullptr);
    CHECK(std::string(list.Functor()) == "zero");
    CHECK(list.IsFunctor("zero"));
    CHECK_FALSE(list.IsFunctor("two"));
    CHECK(IsFunctor(&list, "zero"));
    CHECK_FALSE(IsFunctor(nullptr, "zero"));
    // Append after Insert into an empty list keeps the last element right.
    PrologTerm other(PrologList, nullptr, FALSE);
    other.Insert(new PrologTerm(1L));
    other.Append(new PrologTerm(2L));
    CHECK(other.Nth(1)->IntegerValue() == 2);

    PrologTerm* clause = PrologTerm::MakeClause("call", new PrologTerm(1L), new PrologTerm(PrologString, "s"),
                                                (PrologTerm*)nullptr);
    CHECK(clause->Number() == 3);
    CHECK(clause->IsFunctor("call"));
    PrologTerm* copy = clause->Copy();
    delete clause;
    CHECK(copy->Number() == 3);
    CHECK(std::string(copy->Nth(2)->StringValue()) == "s");
    delete copy;

    PrologTerm* wrapped = new PrologTerm(new qzList);
    CHECK(wrapped->Number() == 1);
    CHECK(wrapped->GetFirst()->Type() == PrologList);
    delete wrapped;
    PrologTerm* holder = new PrologTerm("h");
    qzList* owned = new qzList;
    owned->Append(reinterpret_cast<qzObject*>(new PrologTerm(1L)));
    owned->Append(reinterpret_cast<qzObject*>(new PrologTerm(2L)));
    holder->AddAttributeValue("l", owned);
    CHECK(holder->AttributeValue("l")->Type() == PrologList);
    CHECK(holder->AttributeValue("l")->GetFirst()->Number() == 2);
    delete holder;
}

TEST_CASE("attributes")
{
    PrologTerm c("node");
    c.AddAttributeValue("x", 1L);
    c.AddAttributeValue("x", 2L);
    c.AddAttributeValue("r", 2.5f);
    c.AddAttributeValueString("s", "text");
    c.AddAttributeValueString("none", nullptr);
    c.AddAttributeValueWord("w", "word");
    qzStringList names("a", "b", (const char*)nullptr);
    c.AddAttributeValueStringList("names", &names);
    CHECK(c.AttributeValue("none") == nullptr);
    CHECK(c.AttributeValue("x")->IntegerValue() == 1);

    long l = -1;
    int i = -1;
    float f = -1;
    double d = -1;
    c.GetAttributeValue("r", l);
    c.GetAttributeValue("r", i);
    c.GetAttributeValue("x", f);
    c.GetAttributeValue("r", d);
    CHECK(l == 2);
    CHECK(i == 2);
    CHECK(f == 1.0f);
    CHECK(d == 2.5);
    c.GetAttributeValue("s", l);  // a string: unchanged
    CHECK(l == 2);

    char* text = qzCopyString("old");
    c.GetAttributeValue("x", text);  // an integer: the old text stays
    CHECK(std::string(text) == "old");
    c.GetAttributeValue("w", text);
    CHECK(std::string(text) == "word");
    delete[] text;

    PrologTerm* term = nullptr;
    c.GetAttributeValue("missing", term);
    CHECK(term == nullptr);
    c.GetAttributeValue("s", term);
    CHECK(term == c.AttributeValue("s"));

    qzStringList out;
    c.GetAttributeValueStringList("names", &out);
    REQUIRE(out.Number() == 2);
    CHECK(std::string(qzStringList::StringAt(out.First())) == "a");

    // One walk finds what a search for each name finds: the first of two, none for a name
    // missing, and the first of a name even when it has no value.
    PrologTerm* bare = new PrologTerm(PrologList, nullptr, FALSE);
    bare->Append(new PrologTerm(PrologWord, "="));
    bare->Append(new PrologTerm(PrologWord, "s"));
    PrologTerm withBare("node");
    withBare.Append(bare);
    withBare.AddAttributeValueString("s", "later");
    withBare.AddAttributeValue("x", 3L);
    for (PrologTerm* clause : {&c, &withBare}) {
        const char* const wanted[] = {"w", "missing", "x", "s", "names"};
        PrologTerm* found[5];
        clause->AttributeValues(wanted, 5, found);
        for (int k = 0; k < 5; k++)
            CHECK(found[k] == clause->AttributeValue(wanted[k]));
    }
    CHECK(withBare.AttributeValue("s") == nullptr);

    // Deleting removes the first of two and keeps the list's end right.
    c.DeleteAttribute("x");
    CHECK(c.AttributeValue("x")->IntegerValue() == 2);
    c.DeleteAttribute("names");
    c.AddAttributeValue("tail", 9L);
    CHECK(c.Nth(c.Number() - 1)->Nth(2)->IntegerValue() == 9);
    c.DeleteAttribute("tail");
    c.AddAttributeValue("tail2", 10L);
    CHECK(c.AttributeValue("tail2")->IntegerValue() == 10);
    c.DeleteAttribute("nothing");
    CHECK(c.Number() == 6);

    // Not a list: nothing happens.
    PrologTerm n(5L);
    n.AddAttributeValue("x", 1L);
    CHECK(n.AttributeValue("x") == nullptr);
}

TEST_CASE("clause keys answer what the clause's own search answers")
{
    // Three hundred names fill the keys' slots many times over, so that slots reached by one name
    // and by several both occur; a name twice, one without a value and an element that is no
    // attribute stand among them.
    PrologTerm c("image");
    for (int k = 0; k < 300; k++)
        c.AddAttributeValue(("k" + std::to_string(k)).c_str(), (long)k);
    c.AddAttributeValue("k7", 70L);
    PrologTerm* bare = new PrologTerm(PrologList, nullptr, FALSE);
    bare->Append(new PrologTerm(PrologWord, "="));
    bare->Append(new PrologTerm(PrologWord, "bare"));
    c.Append(bare);
    c.AddAttributeValue("bare", 1L);
    PrologTerm* other = new PrologTerm(PrologList, nullptr, FALSE);
    other->Append(new PrologTerm(PrologWord, "+"));
    other->Append(new PrologTerm(PrologWord, "plus"));
    other->Append(new PrologTerm(5L));
    c.Append(other);
    c.AddAttributeValueString("s", "text");
    c.AddAttributeValue("r", 2.5f);

    const qzClauseKeys keys(&c);
    for (int k = 0; k < 600; k++) {
        std::string name = "k" + std::to_string(k);
        CAPTURE(name);
        CHECK(keys.Value(name.c_str()) == c.AttributeValue(name.c_str()));
    }
    for (const char* name : {"bare", "plus", "s", "r", "missing", "K7", "", "image"}) {
        CAPTURE(name);
        CHECK(keys.Value(name) == c.AttributeValue(name));
    }
    CHECK(keys.Value("k7")->IntegerValue() == 7);

    // Get changes the value only for a value of its kind, as the clause's GetAttributeValue does.
    long l = -1;
    float f = -1;
    char* text = nullptr;
    PrologTerm* term = nullptr;
    keys.Get("r", l);
    keys.Get("k9", f);
    keys.Get("s", text);
    keys.Get("missing", term);
    CHECK(l == 2);
    CHECK(f == 9.0f);
    REQUIRE(text);
    CHECK(std::string(text) == "text");
    CHECK(term == nullptr);
    keys.Get("s", f);
    keys.Get("k3", text);
    CHECK(f == 9.0f);
    CHECK(std::string(text) == "text");
    delete[] text;

    const qzClauseKeys none(nullptr);
    CHECK(none.Value("k1") == nullptr);
}

namespace {

// Asks each clause lent for a few names, in one finder and in the clause's own walk.
struct NameAsker
{
    static const int Count = 5;
    const char* const* names = nullptr;
    qzAttributeNames* finder = nullptr;
    int clauses = 0, differing = 0, found = 0;

    static void Take(void* asker, PrologTerm* clause)
    {
        NameAsker* a = (NameAsker*)asker;
        PrologTerm* mine[Count];
        PrologTerm* own[Count];
        a->finder->Values(clause, mine);
        clause->AttributeValues(a->names, Count, own);
        a->clauses++;
        for (int i = 0; i < Count; i++) {
            a->differing += mine[i] != own[i];
            a->found += own[i] != nullptr;
        }
    }
};

}  // namespace

TEST_CASE("a finder of attribute names answers what the clause's own walk answers, whatever the order")
{
    // Long names are never shared, so each clause's copy of one lies where the clause before kept
    // its copy of another of that length: a name known by its address alone would be taken for
    // the other. Quoted names, with escapes or without, a name twice, names without a value (the
    // first of a name holds all the same) and elements that are no attribute stand among shared
    // names in every order.
    const std::string longA(48, 'a'), longB = std::string(47, 'a') + "b";
    const std::vector<std::string> pool = {"id", "type", longA, longB, "kind", "x", "'k\\x69nd'", "'kind'",
                                           "y", "id", "['=', kind]", "['=', x]", "[p, 3]", "5"};
    std::string text;
    unsigned seed = 7;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int c = 0; c < 3000; c++) {
        text += c % 3 ? "item(" : "card(";
        int count = 1 + (int)next(8);
        for (int k = 0; k < count; k++) {
            const std::string& name = pool[next((unsigned)pool.size())];
            if (k)
                text += ", ";
            text += name[0] == '[' || name[0] == '5' ? name : name + " = " + std::to_string(c * 10 + k);
        }
        text += ").\n";
    }
    static const char* const names[NameAsker::Count] = {"id", "kind", longA.c_str(), "x", "missing"};
    for (bool arena : {true, false}) {
        CAPTURE(arena);
        qzAttributeNames finder(names, NameAsker::Count);
        NameAsker asker;
        asker.names = names;
        asker.finder = &finder;
        PrologDatabase database;
        if (arena)
            database.UseArena();
        database.SetClauseSink(NameAsker::Take, &asker);
        CHECK(database.ReadFromString(text.c_str()));
        database.SetClauseSink(nullptr, nullptr);
        CHECK(asker.clauses == 3000);
        CHECK(asker.differing == 0);
        CHECK(asker.found > 3000);
    }

    // Clauses made by hand: names of their own copies, and no clause at all.
    static const char* const two[] = {"kind", "id"};
    qzAttributeNames finder(two, 2);
    PrologTerm made("link");
    PrologTerm* own = new PrologTerm(PrologList, nullptr, FALSE);
    own->Append(new PrologTerm(PrologWord, "="));
    own->Append(new PrologTerm(PrologWord, "id"));
    own->Append(new PrologTerm(4L));
    made.Append(own);
    made.AddAttributeValue("id", 5L);
    made.AddAttributeValueString("kind", "k");
    PrologTerm* values[2];
    for (int twice = 0; twice < 2; twice++) {
        finder.Values(&made, values);
        REQUIRE(values[1]);
        CHECK(values[1]->IntegerValue() == 4);
        REQUIRE(values[0]);
        CHECK(std::string(values[0]->StringValue()) == "k");
    }
    finder.Values(nullptr, values);
    CHECK(values[0] == nullptr);
    CHECK(values[1] == nullptr);
}

TEST_CASE("type checks of calls")
{
    PrologTerm* call = PrologTerm::MakeClause("f", new PrologTerm(1L), new PrologTerm(PrologString, "x"),
                                              (PrologTerm*)nullptr);
    CHECK(Text(PrologTerm::CheckArguments(call, PrologInteger, PrologWord, 0)) == "string found where word expected");
    CHECK(Text(PrologTerm::CheckArguments(call, PrologInteger, 0)) == "Too many arguments");
    CHECK(Text(PrologTerm::CheckArguments(call, PrologInteger, PrologString, PrologReal, 0)) == "(none)");
    PrologTerm empty(PrologList, nullptr, FALSE);
    CHECK(Text(PrologTerm::CheckArguments(&empty, 0)) == "Ill-formed procedure call");
    CHECK(Text(PrologTerm::CheckArguments(nullptr, 0)) == "Ill-formed procedure call");

    qzList codes;
    codes.Append((qzObject*)(intptr_t)PrologWord);
    codes.Append((qzObject*)(intptr_t)PrologInteger);
    CHECK(Text(PrologTerm::CheckArgumentList(call, &codes)) == "Too many arguments");
    codes.Append((qzObject*)(intptr_t)PrologString);
    CHECK(Text(PrologTerm::CheckArgumentList(call, &codes)) == "(none)");
    codes.Append((qzObject*)(intptr_t)PrologList);
    CHECK(Text(PrologTerm::CheckArgumentList(call, &codes)) == "Too few arguments");
    qzList wrong;
    wrong.Append((qzObject*)(intptr_t)PrologReal);
    CHECK(Text(PrologTerm::CheckArgumentList(call, &wrong)) == "word found where real expected");
    qzList unknown;
    unknown.Append((qzObject*)(intptr_t)9);
    CHECK(Text(PrologTerm::CheckArgumentList(call, &unknown)) == "word found where unknown expected");
    delete call;
}

TEST_CASE("finds walk the clauses from the cursor")
{
    PrologDatabase db;
    CHECK(std::string(db.GetClassInfo()->GetClassName()) == "PrologDatabase");
    db.ReadFromString("node(id = 1, name = \"a\", r = 1.5). arc(id = 2, name = a). node(id = 3, name = b, r = 2). "
                      "[1, 2]. node(id = seven).");
    REQUIRE(db.Number() == 5);
    db.BeginFind();
    CHECK(db.FindClauseByFunctor("node")->AttributeValue("id")->IntegerValue() == 1);
    CHECK(db.FindClauseByFunctor("node")->AttributeValue("id")->IntegerValue() == 3);
    CHECK(db.FindClauseByFunctor("node")->AttributeValue("id")->Type() == PrologWord);
    CHECK(db.FindClauseByFunctor("node") == nullptr);
    CHECK(db.FindClauseByFunctor("node") == nullptr);

    db.BeginFind();
    CHECK(db.FindClause(2L)->IsFunctor("arc"));
    CHECK(db.FindClause(1L) == nullptr);  // the cursor has passed it
    db.BeginFind();
    CHECK(db.FindClause("name", "a")->AttributeValue("id")->IntegerValue() == 1);
    CHECK(db.FindClause("name", "a")->AttributeValue("id")->IntegerValue() == 2);
    CHECK(db.FindClause("name", "a") == nullptr);
    db.BeginFind();
    CHECK(db.FindClause("r", 1.5f)->AttributeValue("id")->IntegerValue() == 1);
    CHECK(db.FindClause("r", 2.0f) == nullptr);  // an integer 2 is not the real 2
    db.BeginFind();
    CHECK(db.FindClause("r", 2L)->AttributeValue("id")->IntegerValue() == 3);
}

// A reader that finds its clauses itself indexes the database only when something searches it.
TEST_CASE("a database indexed after its read answers as one indexed from the start")
{
    const char* text = "node(id = 7, n = 1). arc(id = 7, n = 2). node(id = 7, n = 3). node(id = seven, n = 4).\n"
                       "node(n = 5). [id = 9]. node(id = 8, id = 9, n = 6). node(id = 2.5, n = 7).\n";
    PrologDatabase indexed(PrologHashInteger, "id", 3);
    PrologDatabase later;
    REQUIRE(indexed.ReadFromString(text));
    REQUIRE(later.ReadFromString(text));
    CHECK(later.HashFind("node", 7L) == nullptr);
    later.Index(PrologHashInteger, "id", 3);
    auto n = [](const PrologTerm* clause) { return clause ? clause->AttributeValue("n")->IntegerValue() : 0L; };
    struct {
        const char* functor;
        long id;
        long n;
    } cases[] = {{"node", 7, 1}, {"arc", 7, 2}, {"node", 8, 6}, {"node", 9, 0}, {"arc", 8, 0}, {"link", 7, 0}};
    for (const auto& c : cases) {
        CAPTURE(c.functor);
        CAPTURE(c.id);
        CHECK(n(indexed.HashFind(c.functor, c.id)) == c.n);
        CHECK(n(later.HashFind(c.functor, c.id)) == c.n);
    }
    // Clauses appended later are indexed as they come; a second index is not made.
    later.Append(Clause("arc", 8));
    later.Index(PrologHashString, "n", 10);
    CHECK(later.HashFind("arc", 8L) != nullptr);
    CHECK(std::string(later.GetHashAttribute()) == "id");
}

TEST_CASE("the hash index compares functor and value")
{
    PrologDatabase db(PrologHashInteger, "id", 500);
    db.Append(Clause("node", 7));
    db.Append(Clause("arc", 7));
    PrologTerm* word = new PrologTerm("node");
    word->AddAttributeValueWord("id", "seven");
    db.Append(word);
    db.Append(new PrologTerm("noid"));
    CHECK(db.HashFind("node", 7L)->IsFunctor("node"));
    CHECK(db.HashFind("arc", 7L)->IsFunctor("arc"));
    CHECK(db.HashFind("link", 7L) == nullptr);
    CHECK(db.HashFind("node", 8L) == nullptr);
    CHECK(db.HashFind("node", "seven") == nullptr);

    // "ab" and "ba" sum alike: one bucket, so only comparing the functor
    // tells these apart (ba + 7 lands where ab + 7 does).
    db.Append(Clause("ab", 7));
    db.Append(Clause("ba", 7));
    CHECK(db.HashFind("ba", 7L)->IsFunctor("ba"));
    // The first clause appended under a key wins.
    PrologTerm* second = Clause("node", 7);
    db.Append(second);
    CHECK(db.HashFind("node", 7L) != second);

    PrologDatabase byName(PrologHashString, "name", 10);
    byName.ReadFromString("card(name = \"x\", n = 1). item(name = \"x\", n = 2). card(name = x, n = 3).");
    CHECK(byName.HashFind("item", "x")->AttributeValue("n")->IntegerValue() == 2);
    CHECK(byName.HashFind("card", "x")->AttributeValue("n")->IntegerValue() == 1);
    CHECK(byName.HashFind("card", "y") == nullptr);
    CHECK(byName.HashFind("card", 1L) == nullptr);

    // Grown far past its first size, the index still answers the clause appended first.
    PrologDatabase grown(PrologHashInteger, "id", 1);
    for (long n = 0; n < 1000; n++) {
        PrologTerm* c = Clause("node", n % 50);
        c->AddAttributeValue("n", n);
        grown.Append(c);
    }
    for (long k = 0; k < 50; k++)
        CHECK(grown.HashFind("node", k)->AttributeValue("n")->IntegerValue() == k);

    PrologDatabase none(2, "id", 10);
    none.Append(Clause("node", 1));
    CHECK(none.GetHashTable() == nullptr);
    CHECK(none.HashFind("node", 1L) == nullptr);

    db.ClearDatabase();
    CHECK(db.Number() == 0);
    CHECK(db.HashFind("node", 7L) == nullptr);
    db.Append(Clause("node", 7));
    CHECK(db.HashFind("node", 7L) != nullptr);
}

TEST_CASE("clearing removes clauses and templates and resets the count")
{
    PrologDatabase db;
    db.ReadFromString("a(1). x = .");
    db.AddTemplate(new FactTemplate("a"));
    CHECK(db.GetErrorCount() == 2);
    db.ClearDatabase();
    CHECK(db.Number() == 0);
    CHECK(db.GetErrorCount() == 0);
    CHECK(db.FindTemplate("a") == nullptr);
    CHECK(db.ReadFromString("b(2)."));
    CHECK(db.Number() == 1);

    qzObject* made = qzCreateObjectByName("PrologDatabase");
    REQUIRE(made);
    CHECK(made->IsKindOf(QZ_CLASSINFO(PrologDatabase)));
    delete made;
}

namespace {

// Keeps every tenth clause handed over and deletes the others at once, as a reader that makes
// objects from clauses does.
struct Keeper
{
    std::vector<PrologTerm*> kept;
    int seen = 0;
    static void Take(void* keeper, PrologTerm* clause)
    {
        Keeper* k = (Keeper*)keeper;
        if (k->seen++ % 10 == 0)
            k->kept.push_back(clause);
        else
            delete clause;
    }
};

std::string ManyClauses(int count, const char* tag)
{
    std::string text;
    for (int n = 0; n < count; n++)
        text += "c(id = " + std::to_string(n) + ", name = \"" + tag + " " + std::to_string(n) +
                "\", kind = '" + tag + "', at = [" + std::to_string(n) + ", 2.5]).\n";
    return text;
}

}  // namespace

// A cleared database gives its nodes back in the order of its buckets: the read after it must
// find them in address order again, not take one scattered node per clause.
TEST_CASE("the read after a large database is cleared takes its nodes in address order")
{
    std::string text = ManyClauses(3000, "order");
    for (bool arena : {false, true}) {
        CAPTURE(arena);
        PrologDatabase first(PrologHashInteger, "id", 97);
        if (arena)
            first.UseArena();
        REQUIRE(first.ReadFromString(text.c_str()));
        first.ClearDatabase();
        PrologDatabase next(PrologHashInteger, "id", 97);
        if (arena)
            next.UseArena();
        REQUIRE(next.ReadFromString(text.c_str()));
        REQUIRE(next.Number() == 3000);
        int descending = 0;
        for (qzNode* node = next.First(); node && node->Next(); node = node->Next())
            if ((uintptr_t)node->Next() < (uintptr_t)node)
                ++descending;
        CHECK(descending == 0);
        CHECK(next.HashFind("c", 2999L) == (PrologTerm*)next.Last()->Data());
    }
}

// Each read clause is owned alone: one kept past its database, edited and deleted keeps its
// terms while every other clause of the read is deleted and the memory taken again by later reads.
TEST_CASE("a read clause outlives its database and the reads after it")
{
    Keeper keeper;
    {
        PrologDatabase db;
        db.SetClauseSink(Keeper::Take, &keeper);
        CHECK(db.ReadFromString(ManyClauses(5000, "first").c_str()));
        db.SetClauseSink(nullptr, nullptr);
    }
    REQUIRE(keeper.kept.size() == 500);
    for (int round = 0; round < 3; round++) {
        PrologDatabase later(PrologHashInteger, "id", 97);
        CHECK(later.ReadFromString(ManyClauses(5000, "later").c_str()));
        CHECK(later.Number() == 5000);
        CHECK(std::string(later.HashFind("c", 4999L)->AttributeValue("name")->StringValue()) == "later 4999");
    }
    for (size_t i = 0; i < keeper.kept.size(); i++) {
        PrologTerm* clause = keeper.kept[i];
        long n = (long)i * 10;
        CHECK(clause->AttributeValue("id")->IntegerValue() == n);
        CHECK(std::string(clause->AttributeValue("name")->StringValue()) == "first " + std::to_string(n));
        CHECK(std::string(clause->AttributeValue("kind")->WordValue()) == "first");
        PrologTerm* at = clause->AttributeValue("at");
        CHECK(at->Number() == 2);
        CHECK(at->Nth(1)->RealValue() == 2.5f);
        // Edited: a term of the read deleted, terms of the caller's added, in a nested list too.
        clause->DeleteAttribute("kind");
        clause->AddAttributeValueString("note", "added");
        at->Append(new PrologTerm(7L));
        CHECK(clause->AttributeValue("kind") == nullptr);
        CHECK(at->Number() == 3);
    }
    PrologTerm* copy = keeper.kept[1]->Copy();
    for (PrologTerm* clause : keeper.kept)
        delete clause;
    CHECK(std::string(copy->AttributeValue("name")->StringValue()) == "first 10");
    CHECK(std::string(copy->AttributeValue("note")->StringValue()) == "added");

    delete copy;
}

namespace {

std::string Written(PrologDatabase& db)
{
    std::ostringstream out;
    db.Write(out);
    return out.str();
}

// Clauses of every kind of term, texts of every size (one past an arena chunk's quarter) and a
// syntax error in the middle.
std::string MixedClauses()
{
    std::string text = ManyClauses(3000, "mixed");
    text += "q('it\\'s', \"say \\\"hi\\\"\", -4, 1.5e3, [[], [a, [b]]], f(g(1))).\n";
    text += "broken(id = 1, = ).\n";
    for (size_t length : {0, 7, 8, 4095, 4096, 70000, 300000})
        text += "long(id = " + std::to_string(length) + ", text = \"" + std::string(length, 'x') + "\").\n";
    return text + ManyClauses(50, "tail");
}

}  // namespace

// A database whose terms come from an arena reads what one from the pools reads, and its terms go
// back only with it: deleting some of them, adding the caller's and reading other databases
// meanwhile leaves its clauses whole, and a copy outlives it and the arenas after it.
TEST_CASE("an arena database reads as the pools do and frees its terms only with it")
{
    const std::string text = MixedClauses();
    // The first clause c of a database edited: terms of the read deleted, the caller's added.
    auto edit = [](PrologDatabase& db) {
        db.BeginFind();
        PrologTerm* first = db.FindClauseByFunctor("c");
        REQUIRE(first);
        first->DeleteAttribute("kind");
        first->DeleteAttribute("at");
        first->AddAttributeValueString("kind", "edited");
        first->AddAttributeValue("at", new PrologTerm(PrologList, nullptr, FALSE));
    };
    PrologDatabase plain;
    CHECK_FALSE(plain.ReadFromString(text.c_str()));
    const int errors = plain.GetErrorCount();
    CHECK(errors > 0);
    const std::string expected = Written(plain);
    edit(plain);
    const std::string edited = Written(plain);
    CHECK(edited != expected);

    PrologTerm* copy = nullptr;
    for (int round = 0; round < 3; round++) {
        PrologDatabase arena;
        arena.Append(Clause("before", 1));
        arena.UseArena();
        CHECK_FALSE(arena.ReadFromString(text.c_str()));
        CHECK(arena.GetErrorCount() == errors);
        arena.Append(Clause("after", 2));
        CHECK(Written(arena) == "before(id = 1).\n\n" + expected + "after(id = 2).\n\n");

        edit(arena);
        for (int other = 0; other < 2; other++) {
            PrologDatabase pooled;
            CHECK(pooled.ReadFromString(ManyClauses(3000, "other").c_str()));
        }
        CHECK(Written(arena) == "before(id = 1).\n\n" + edited + "after(id = 2).\n\n");
        arena.BeginFind();
        PrologTerm* longest = nullptr;
        while (PrologTerm* found = arena.FindClauseByFunctor("long"))
            longest = found;
        REQUIRE(longest);
        delete copy;
        copy = longest->Copy();

        // Cleared and read again: the arena's chunks taken again.
        arena.ClearDatabase();
        CHECK(arena.Number() == 0);
        CHECK_FALSE(arena.ReadFromString(text.c_str()));
        CHECK(Written(arena) == expected);
    }
    CHECK(copy->AttributeValue("text")->StringValue() == std::string(300000, 'x'));
    delete copy;
}

namespace {

// Looks at each clause lent by an arena database and keeps every tenth, as a reader that makes
// objects of most clauses and keeps a few to place later does; at one clause it reads a file of
// its own into another arena database meanwhile.
struct Lender
{
    PrologDatabase* database = nullptr;
    std::vector<std::string> seen;  // each clause as written while it was lent
    std::vector<const PrologTerm*> at;  // where each clause lay
    int readInside = -1;  // the clause at which the sink reads another database
    std::string insideWritten;

    static void Take(void* lender, PrologTerm* clause)
    {
        Lender* l = (Lender*)lender;
        std::ostringstream text;
        clause->WriteClause(text);
        if ((int)l->seen.size() == l->readInside) {
            PrologDatabase inside;
            inside.UseArena();
            CHECK(inside.ReadFromString(ManyClauses(2000, "inside").c_str()));
            l->insideWritten = Written(inside);
        }
        if (l->seen.size() % 10 == 0)
            l->database->Keep(clause);
        l->seen.push_back(text.str());
        l->at.push_back(clause);
    }
};

}  // namespace

// A clause lent to the sink of an arena database stays whole while the sink looks at it; those it
// keeps stay whole to the end, long texts and all, and the room of the others is read into again
// by the clauses after them. A sink reading another arena database meanwhile leaves the read
// going on in its own.
TEST_CASE("an arena database lends its sink each clause and keeps only those the sink keeps")
{
    const std::string text = MixedClauses();
    PrologDatabase plain;
    CHECK_FALSE(plain.ReadFromString(text.c_str()));
    std::vector<std::string> expected;
    PrologDatabase everyTenth;
    int n = 0;
    for (qzNode* node = plain.First(); node; node = node->Next(), n++) {
        std::ostringstream clause;
        ((PrologTerm*)node->Data())->WriteClause(clause);
        expected.push_back(clause.str());
        if (n % 10 == 0)
            everyTenth.Append(((PrologTerm*)node->Data())->Copy());
    }
    REQUIRE(expected.size() > 3000);
    PrologDatabase inside;
    CHECK(inside.ReadFromString(ManyClauses(2000, "inside").c_str()));
    const std::string insideExpected = Written(inside);

    for (int readInside : {-1, 1, 2, 1505}) {
        CAPTURE(readInside);
        PrologDatabase lent;
        lent.UseArena();
        Lender lender;
        lender.database = &lent;
        lender.readInside = readInside;
        lent.SetClauseSink(Lender::Take, &lender);
        CHECK_FALSE(lent.ReadFromString(text.c_str()));
        lent.SetClauseSink(nullptr, nullptr);
        CHECK(lent.GetErrorCount() == plain.GetErrorCount());
        CHECK(lender.seen == expected);
        CHECK(Written(lent) == Written(everyTenth));
        if (readInside >= 0)
            CHECK(lender.insideWritten == insideExpected);
        // A clause let go makes room for the next: the two after a kept one lie at one place.
        CHECK(lender.at[1] == lender.at[2]);
        CHECK(lender.at[11] == lender.at[12]);
        CHECK(lender.at[11] != lender.at[1]);
    }
}

namespace {

// Every term under a term, itself included.
void AllTerms(PrologTerm* term, std::vector<PrologTerm*>& terms)
{
    terms.push_back(term);
    for (PrologTerm* element = term->GetFirst(); element; element = element->GetNext())
        AllTerms(element, terms);
}

// The bytes a term's block holds: a narrow term has nothing past its next link.
size_t BlockBytes(const PrologTerm* term)
{
    return term->IsWide() ? sizeof(PrologTerm) : offsetof(PrologTerm, clientData);
}

// How many of the terms' blocks overlap the next one up.
size_t Overlapping(const std::vector<PrologTerm*>& terms)
{
    std::vector<std::pair<uintptr_t, size_t>> blocks;
    for (PrologTerm* term : terms)
        blocks.push_back({(uintptr_t)term, BlockBytes(term)});
    std::sort(blocks.begin(), blocks.end());
    size_t overlapping = 0;
    for (size_t i = 1; i < blocks.size(); i++)
        overlapping += blocks[i - 1].first + blocks[i - 1].second > blocks[i].first;
    return overlapping;
}

}  // namespace

// Numbers, words and strings of a read or of the database's own makers are narrow and have no
// client data; lists, a clause's functor word and terms made by new have it, as a loader that
// marks a clause through its functor needs. Read, made and copied clauses alike take appends,
// inserts and deletes, in nested lists too.
TEST_CASE("lists and functors keep client data and last elements; numbers, words and strings of a read are narrow")
{
    const char* text = "c(id = 1, name = \"n\", kind = k, at = [1, 2.5, [w, \"s\"]], f(g(1))).\n";
    struct Source
    {
        const char* name;
        int made;  // 0 read into the pools, 1 read into an arena, 2 made by calls, 3 a copy of a read
    };
    for (Source source : {Source{"pools", 0}, Source{"arena", 1}, Source{"made", 2}, Source{"copied", 3}}) {
        CAPTURE(source.name);
        PrologDatabase db;
        if (source.made == 1)
            db.UseArena();
        PrologTerm* clause = nullptr;
        PrologTerm* copy = nullptr;
        if (source.made == 2) {
            clause = new PrologTerm("c");
            clause->AddAttributeValue("id", 1L);
            clause->AddAttributeValueString("name", "n");
            clause->AddAttributeValueWord("kind", "k");
            PrologTerm* at = new PrologTerm(PrologList, nullptr, FALSE);
            at->Append(new PrologTerm(1L));
            at->Append(new PrologTerm(2.5f));
            PrologTerm* inner = new PrologTerm(PrologList, nullptr, FALSE);
            inner->Append(new PrologTerm(PrologWord, "w"));
            inner->Append(new PrologTerm(PrologString, "s"));
            at->Append(inner);
            clause->AddAttributeValue("at", at);
            clause->Append(PrologTerm::MakeClause("f", PrologTerm::MakeClause("g", new PrologTerm(1L), nullptr), nullptr));
            db.Append(clause);
        } else {
            REQUIRE(db.ReadFromString(text));
            clause = (PrologTerm*)db.First()->Data();
            if (source.made == 3)
                clause = copy = clause->Copy();
        }
        std::ostringstream written;
        clause->WriteClause(written);
        CHECK(written.str() == "c(id = 1,\n  name = \"n\",\n  kind = k,\n  at = [1, 2.5, [w, \"s\"]],\n  [f, [g, 1]]).\n\n");

        std::vector<PrologTerm*> terms;
        AllTerms(clause, terms);
        int marker[64];
        REQUIRE(terms.size() <= 64);
        for (size_t i = 0; i < terms.size(); i++) {
            PrologTerm* term = terms[i];
            CAPTURE(i);
            if (term->Type() == PrologList || term == clause->GetFirst())
                CHECK(term->IsWide());
            else if (source.made != 2)
                CHECK_FALSE(term->IsWide());
            CHECK(term->GetClientData() == nullptr);
            term->SetClientData(&marker[i]);
        }
        for (size_t i = 0; i < terms.size(); i++)
            CHECK(terms[i]->GetClientData() == (terms[i]->IsWide() ? &marker[i] : nullptr));
        // Values read the same through every accessor whatever the width.
        CHECK(clause->AttributeValue("id")->IntegerValue() == 1);
        CHECK(clause->AttributeValue("id")->RealValue() == 1.0f);
        CHECK(clause->AttributeValue("id")->StringValue() == nullptr);
        CHECK(clause->AttributeValue("id")->GetFirst() == nullptr);
        CHECK(clause->AttributeValue("id")->Number() == 0);
        CHECK(std::string(clause->AttributeValue("name")->StringValue()) == "n");
        CHECK(std::string(clause->AttributeValue("kind")->WordValue()) == "k");
        CHECK(clause->AttributeValue("kind")->Nth(0) == nullptr);
        PrologTerm* at = clause->AttributeValue("at");
        CHECK(at->Nth(1)->RealValue() == 2.5f);
        CHECK(at->NthOfType(PrologList, 3) == at->Nth(2));

        // Appends and inserts on the clause and its nested lists, deletes of narrow terms.
        at->Nth(2)->Append(new PrologTerm(3L));
        at->Nth(2)->Insert(new PrologTerm(PrologWord, "first"));
        at->Append(new PrologTerm(PrologList, nullptr, FALSE));
        at->Nth(3)->Append(new PrologTerm(4L));
        clause->DeleteAttribute("name");
        clause->AddAttributeValue("last", 9L);
        clause->Insert(new PrologTerm(PrologWord, "x"));
        std::ostringstream edited;
        clause->WriteClause(edited);
        CHECK(edited.str() ==
              "x(c,\n  id = 1,\n  kind = k,\n  at = [1, 2.5, [first, w, \"s\", 3], [4]],\n  [f, [g, 1]],\n  last = 9).\n\n");
        delete copy;
    }
}

// Narrow and wide blocks go back to pools of their own: what is made after a read is deleted
// never lies across another term, whichever of the two kinds of block it took.
TEST_CASE("the blocks of deleted narrow and wide terms are taken again at their own sizes")
{
    std::string text = ManyClauses(2000, "blocks");
    PrologDatabase first;
    REQUIRE(first.ReadFromString(text.c_str()));
    first.ClearDatabase();
    // Wide terms made by new, and a read making narrow and wide ones, from the blocks given back.
    std::vector<PrologTerm*> made;
    for (int n = 0; n < 20000; n++)
        made.push_back(new PrologTerm((long)n));
    PrologDatabase second;
    REQUIRE(second.ReadFromString(text.c_str()));
    std::vector<PrologTerm*> terms = made;
    for (qzNode* node = second.First(); node; node = node->Next())
        AllTerms((PrologTerm*)node->Data(), terms);
    CHECK(Overlapping(terms) == 0);
    int changed = 0;
    for (int n = 0; n < 20000; n++)
        changed += made[n]->IntegerValue() != n;
    CHECK(changed == 0);
    PrologDatabase third;
    REQUIRE(third.ReadFromString(text.c_str()));
    CHECK(Written(second) == Written(third));
    for (PrologTerm* term : made)
        delete term;
}

namespace {

// Keeps each clause a read hands it in its database; at some clauses it reads another database
// from inside the read, at others it makes terms of its own or deletes a clause kept before, so
// that others take and give back blocks of the term pools while the read takes its own.
struct Meddler
{
    PrologDatabase* database = nullptr;
    int seen = 0;
    std::vector<PrologTerm*> made;
    std::vector<std::string> insideWritten;

    static void Take(void* meddler, PrologTerm* clause)
    {
        Meddler* m = (Meddler*)meddler;
        int n = m->seen++;
        if (n % 3 == 1 || n % 700 == 5)
            m->made.push_back(new PrologTerm((long)n));
        if (n % 700 == 5) {
            // Short reads end with the rest of the runs they share with this one, made after the
            // term just made; long ones take runs of their own.
            PrologDatabase inside;
            CHECK(inside.ReadFromString(ManyClauses(n % 1400 == 5 ? 300 : 2, "inside").c_str()));
            m->insideWritten.push_back(Written(inside));
        }
        if (n % 5 == 2) {
            PrologTerm* list = new PrologTerm(PrologList, nullptr, FALSE);
            list->Append(new PrologTerm(PrologWord, "m"));
            m->made.push_back(list);
        }
        m->database->Keep(clause);
        if (n % 400 == 399) {
            qzNode* first = m->database->First();
            PrologTerm* gone = (PrologTerm*)first->Data();
            m->database->DeleteNode(first);
            delete gone;
        }
    }
};

}  // namespace

// The reader cuts its terms from runs of blocks it takes from the term pools: reads inside its
// sink, terms made and clauses deleted meanwhile take and give back blocks of the same pools, and
// no term of any of them may share a block with another or lose its value.
TEST_CASE("reads inside a read, and terms made and freed meanwhile, take each block once")
{
    const std::string text = MixedClauses();
    PrologDatabase plain;
    CHECK_FALSE(plain.ReadFromString(text.c_str()));
    PrologDatabase inside;
    CHECK(inside.ReadFromString(ManyClauses(300, "inside").c_str()));
    const std::string insideExpected = Written(inside);
    PrologDatabase shortInside;
    CHECK(shortInside.ReadFromString(ManyClauses(2, "inside").c_str()));
    const std::string shortExpected = Written(shortInside);

    for (int round = 0; round < 2; round++) {
        CAPTURE(round);
        // Blocks freed by the tests before wait in the pools and go first: taken out of the way,
        // the read cuts its terms from runs.
        std::vector<std::pair<qzBlockPool*, void*>> waiting;
        for (qzBlockPool* pool : {&qzprolog::termPool, &qzprolog::narrowTermPool})
            while (pool->HasFreed())
                waiting.push_back({pool, pool->Take()});
        PrologDatabase db;
        Meddler meddler;
        meddler.database = &db;
        db.SetClauseSink(Meddler::Take, &meddler);
        CHECK_FALSE(db.ReadFromString(text.c_str()));
        db.SetClauseSink(nullptr, nullptr);
        REQUIRE(meddler.insideWritten.size() > 3);
        for (size_t i = 0; i < meddler.insideWritten.size(); i++)
            CHECK(meddler.insideWritten[i] == (i % 2 ? shortExpected : insideExpected));
        // The clauses left are the read's but the first few, deleted as it went.
        int deleted = meddler.seen / 400;
        CHECK(db.Number() == plain.Number() - deleted);
        qzNode* expected = plain.First();
        for (int i = 0; i < deleted; i++)
            expected = expected->Next();
        std::string left, plainLeft;
        for (qzNode* node = db.First(); node; node = node->Next(), expected = expected->Next()) {
            std::ostringstream one, two;
            ((PrologTerm*)node->Data())->WriteClause(one);
            ((PrologTerm*)expected->Data())->WriteClause(two);
            left += one.str();
            plainLeft += two.str();
        }
        CHECK(left == plainLeft);

        std::vector<PrologTerm*> terms;
        for (qzNode* node = db.First(); node; node = node->Next())
            AllTerms((PrologTerm*)node->Data(), terms);
        for (PrologTerm* term : meddler.made)
            AllTerms(term, terms);
        CHECK(Overlapping(terms) == 0);
        for (size_t i = 0; i < meddler.made.size(); i++) {
            PrologTerm* term = meddler.made[i];
            PrologTerm* first = term->GetFirst();
            if (term->Type() == PrologList)
                CHECK((first && first->Type() == PrologWord && std::string(first->WordValue()) == "m"));
            delete term;
        }
        for (auto& block : waiting)
            block.first->Give(block.second);
    }
}
