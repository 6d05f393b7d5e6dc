// KIF expressions: what the two readings build, how each node prints back, the text utilities,
// variable collection and ownership.
#include <doctest/doctest.h>

#include "addons/kqml/KifObject.h"
#include "addons/kqml/KifParse.h"
#include "kif_fixture.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Exercises the KIF expression tree from parse to release: text becomes a node, the node prints to
// an allocated text, and the caller frees both. The replaced allocation operators change one
// shared counter, which holds its zero before dynamic initialisation runs, so early allocations
// are counted too. The ownership tests note the counter, build and release their trees, then
// expect the noted value again; only the difference matters, since std::string allocates through
// the same operators. KifDelete releases a tree, KifDeleteCells only the cells of a variable list,
// and delete[] the texts.
long heapcount::live = 0;

void* operator new(size_t size)
{
    // malloc(0) may return null, which the next check would take for a lack of memory; asking for
    // one byte gives a size of 0 a real block.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    // Counted only once malloc has succeeded, so a throw leaves the counter as it was.
    ++heapcount::live;
    return block;
}
void* operator new[](size_t size)
{
    // Goes through the single-object operator, which does the counting, so an array adds 1
    // whatever its number of elements.
    return operator new(size);
}
void operator delete(void* block) noexcept
{
    // Deleting null is allowed and has no block behind it; without this test the count would drop
    // by one for nothing.
    if (block) {
        --heapcount::live;
        std::free(block);
    }
}
void operator delete[](void* block) noexcept
{
    operator delete(block);
}
// The compiler may choose the sized form where it knows the size. It must end in the same free and
// the same decrement, or the count would depend on that choice.
void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}
void operator delete[](void* block, size_t) noexcept
{
    operator delete(block);
}

namespace {

// The text read in the reading and printed back; "<null>" when it does not parse.
std::string Reprinted(int reading, const char* text)
{
    KifObject* node = KifParse(reading, text);
    if (!node)
        return "<null>";
    // The text is copied into a std::string here, so the result outlives the node deleted next.
    std::string result = Printed(node);
    KifDelete(node);
    return result;
}

struct Case {
    int reading;
    const char* text;
    const char* printed;
};

}  // namespace

TEST_CASE("each reading prints back as KIF, with keywords in capitals")
{
    const int F = KIF_READ_FORM, T = KIF_READ_TERM;
    // A reversed form moves its first operand to the end and keeps the others in their written
    // order: (<= (q) (p1) (p2)) prints as (=> (p1) (p2) (q)).
    const Case cases[] = {
        // quantifiers: the variables always in parentheses of their own
        {F, "(forall ?x (=> (apple ?x) (red ?x)))", "(FORALL (?x) (=> (apple ?x) (red ?x)))"},
        {F, "(exists ?x (and (apple ?x) (red ?x)))", "(EXISTS (?x) (AND (apple ?x) (red ?x)))"},
        {F, "(EXISTS (?x ?y) (q ?x ?y))", "(EXISTS (?x ?y) (q ?x ?y))"},
        // definitions, with and without a definition part
        {F, "(defrelation bachelor (?x) := (and (man ?x) (not (married ?x))))",
         "(DEFRELATION bachelor (?x) := (AND (man ?x) (NOT (married ?x))))"},
        {F, "(defrelation r (?x ?y))", "(DEFRELATION r (?x ?y))"},
        {F, "(defobject a)", "(DEFOBJECT a)"},
        {F, "(defobject a := b)", "(DEFOBJECT a := b)"},
        {F, "(deffunction f (?x) := (g ?x))", "(DEFFUNCTION f (?x) := (g ?x))"},
        {F, "(deffunction f (?x))", "(DEFFUNCTION f (?x))"},
        // implications and rules print forwards, whichever way they were written
        {F, "(<= (grandparent ?x ?z) (parent ?x ?y) (parent ?y ?z))",
         "(=> (parent ?x ?y) (parent ?y ?z) (grandparent ?x ?z))"},
        {F, "(<= (q) (p1) (p2))", "(=> (p1) (p2) (q))"},
        {F, "(<<= (q) (p))", "(=>> (p) (q))"},
        {F, "(=>> (p) (consis (r)) (q))", "(=>> (p) (CONSIS (r)) (q))"},
        {F, "(<<= (q) (consis (r)) (p))", "(=>> (CONSIS (r)) (p) (q))"},
        // the other sentences
        {F, "(= (f ?x) (g 1.5e3 \"s\"))", "(= (f ?x) (g 1.5e3 \"s\"))"},
        {F, "(/= a b)", "(/= a b)"},
        {F, "(<=> (p) (q))", "(<=> (p) (q))"},
        {F, "(or (p) (q))", "(OR (p) (q))"},
        {F, "(NOT (p))", "(NOT (p))"},
        {F, "true", "TRUE"},
        {F, "FALSE", "FALSE"},
        {F, "(p)", "(p)"},
        {F, "(true a)", "(true a)"},  // the relation as it was written
        {F, "(TRUE a)", "(TRUE a)"},
        {F, "(Or (p))", "(Or (p))"},  // a word, not the keyword
        // terms
        {T, "(f ?x 12)", "(f ?x 12)"},
        {T, "(f)", "(f)"},
        {T, "(f @rest a)", "(f @rest a)"},
        {T, "(listof)", "(LISTOF)"},
        {T, "(listof @x)", "(LISTOF @x)"},
        {T, "(setof a b)", "(SETOF a b)"},
        {T, "(quote x)", "(QUOTE x)"},
        {T, "(quote ')", "(QUOTE ')"},
        {T, "(if (p) a)", "(IF (p) a)"},
        {T, "(if (p) a b)", "(IF (p) a b)"},
        {T, "(setofall ?x (p ?x))", "(setofall ?x (p ?x))"},
        {T, "(SETOFALL ?x (p ?x))", "(setofall ?x (p ?x))"},
        // a string's characters stand as they stood between the quotes, escapes included
        {T, "(f \"a \\\"q\\\" (b)\\\\\" \"\")", "(f \"a \\\"q\\\" (b)\\\\\" \"\")"},
        // blanks, tabs and newlines between tokens become single blanks
        {T, "( f\t a\n\n  b )", "(f a b)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        // The left side is a std::string, so this compares characters and not pointers.
        CHECK(Reprinted(c.reading, c.text) == c.printed);
    }
}

// Two kinds of absence occur here: a null pointer, as for the else part of the first node, and the
// shared KifNull, as for the arguments of f. Neither leaves a stray blank, so a negation over null
// gives (NOT).
TEST_CASE("nodes made directly print as the reader's nodes do")
{
    // An absent child prints nothing; empty variables print as "()".
    KifObject* nodes[] = {
        new KifIfTerm(new KifRelSent(new KifRelConst("p"), nullptr), new KifObjConst("a"), nullptr),
        new KifUniverSent(KifNull, new KifLogConst(0)),
        new KifList(KifNull),
        new KifList(new KifSequence(new KifString("s"))),
        new KifObjectDef(new KifObjConst("a"), KifNull),
        new KifFuncTerm(new KifFunConst("f"), KifNull),
        new KifNegation(nullptr),
    };
    // Matched to the nodes by index, so a node added above needs its text at the same place here;
    // the loop's bound comes from the nodes alone.
    const char* printed[] = {"(IF (p) a)", "(FORALL () FALSE)", "()", "(\"s\")", "(DEFOBJECT a)", "(f)", "(NOT)"};
    for (size_t i = 0; i < sizeof nodes / sizeof nodes[0]; ++i) {
        CHECK(Printed(nodes[i]) == printed[i]);
        // The nodes at 1, 2, 4 and 5 were given the same KifNull, so deleting one must leave it
        // usable for those printed after it.
        KifDelete(nodes[i]);
    }
}

TEST_CASE("the text utilities take the texts they are given")
{
    // A null pointer and an empty text are separate rows because both must count as nothing to
    // join: the blank appears only when both sides have characters.
    struct JoinCase {
        const char* first;
        const char* second;
        const char* joined;
    } joins[] = {{"a", "b", "a b"}, {"a", "", "a"}, {"", "b", "b"}, {"", "", ""}, {nullptr, "b", "b"}, {nullptr, nullptr, ""}};
    long before = heapcount::live;
    for (const JoinCase& j : joins) {
        // KifJoin takes over both arguments, so each needs a copy of its own from new[] and only
        // the result is freed here. Null is passed on as null, because KifCopyText would turn it
        // into an empty text.
        char* joined = KifJoin(j.first ? KifCopyText(j.first) : nullptr, j.second ? KifCopyText(j.second) : nullptr);
        CHECK(std::string(joined) == j.joined);
        delete[] joined;
    }
    char* empty = KifParenthesize(nullptr);
    char* around = KifParenthesize(KifCopyText("x y"));
    CHECK(std::string(empty) == "()");
    CHECK(std::string(around) == "(x y)");
    delete[] empty;
    delete[] around;
    char* copied = KifCopyText(nullptr);
    CHECK(std::string(copied).empty());
    delete[] copied;
    // Proves that the arguments handed to KifJoin and KifParenthesize were freed as well, as the
    // test itself deletes only the results.
    CHECK(heapcount::live == before);
}

TEST_CASE("sequences: Append fills an empty slot first, KifConcat links chains")
{
    KifSequence* list = new KifSequence(nullptr);
    CHECK(list->GetFirst() == KifNull);
    list->Append(new KifObjConst("a"));  // into the empty slot
    list->Append(new KifObjConst("b"));
    list->Append(new KifObjConst("c"));
    CHECK(Printed(list) == "a b c");
    // The third cell holds c, so the first Append filled the existing cell instead of adding one.
    CHECK(Printed(list->GetRest()->GetRest()) == "c");

    KifObject* other = new KifSequence(new KifObjConst("d"));
    // With KifNull on either side the other chain comes back as the same pointer, not a copy.
    CHECK(KifConcat(KifNull, other) == other);
    CHECK(KifConcat(other, KifNull) == other);
    KifObject* joined = KifConcat(list, other);
    // The chains are linked in place: the result is the first one, now ending in the cell of d.
    // Deleting joined therefore frees other too, which must not be deleted again.
    CHECK(joined == list);
    CHECK(Printed(joined) == "a b c d");
    KifDelete(joined);
}

TEST_CASE("a long chain prints and is freed without one nested call per cell")
{
    long before = heapcount::live;
    KifSequence* first = new KifSequence(new KifNumber("0"));
    // Keeping the last cell at hand makes each link a single step; finding the end anew for 50000
    // cells would walk the chain each time.
    KifSequence* last = first;
    for (int i = 1; i < 50000; ++i) {
        KifSequence* cell = new KifSequence(new KifNumber("1"));
        last->SetRest(cell);
        last = cell;
    }
    KifObject* term = new KifListTerm(first);
    char* text = term->ToText();
    // 50000 digits with 49999 blanks between them make 99999 characters, and the 9 of "(LISTOF )"
    // bring the text to 100008.
    CHECK(std::strlen(text) == 2 * 50000 - 1 + std::strlen("(LISTOF )"));
    delete[] text;
    KifDelete(term);
    CHECK(heapcount::live == before);
}

TEST_CASE("CollectVariables gives the variables themselves in order, in cells of their own")
{
    long before = heapcount::live;
    KifObject* equation = KifParse(KIF_READ_FORM, "(= (f ?x) ?y)");
    REQUIRE(equation);
    KifObject* found = equation->CollectVariables();
    REQUIRE(found->GetKind() == KIF_SEQUENCE);
    // Pointer comparison: the list must refer to the variable node inside (f ?x), not to an equal
    // copy.
    CHECK(found->GetFirst() == equation->GetTerm1()->GetArguments()->GetFirst());
    CHECK(found->GetRest()->GetFirst() == equation->GetTerm2());
    CHECK(Printed(found) == "?x ?y");
    CHECK(found->GetRest()->GetRest() == KifNull);
    // Frees the cells only. KifDelete would take the variables along, which the equation still
    // owns and frees below.
    KifDeleteCells(found);
    CHECK(Printed(equation) == "(= (f ?x) ?y)");  // the variables are still the tree's
    KifDelete(equation);

    // Conjunctions, relational sentences and list terms are searched; a disjunction is not.
    const struct {
        const char* text;
        const char* variables;
    } cases[] = {{"(and (p ?x) (q (listof ?y ?x)))", "?x ?y ?x"}, {"(or (p ?x))", ""}, {"(not (p ?x))", ""}};
    for (const auto& c : cases) {
        KifObject* sentence = KifParse(KIF_READ_FORM, c.text);
        REQUIRE(sentence);
        // Repeats are kept: (and (p ?x) (q (listof ?y ?x))) gives ?x ?y ?x, one cell for each
        // occurrence.
        KifObject* variables = sentence->CollectVariables();
        CHECK(Printed(variables) == c.variables);
        // An empty print alone would not show which node came back; it has to be KifNull itself,
        // which KifDeleteCells then accepts.
        if (!*c.variables)
            CHECK(variables == KifNull);
        KifDeleteCells(variables);
        KifDelete(sentence);
    }
    CHECK(heapcount::live == before);
}

TEST_CASE("the shared empty node survives the trees that hold it")
{
    KifObject* held[] = {KifParse(KIF_READ_TERM, "(listof)"), KifParse(KIF_READ_TERM, "(if (p) a)"),
                         KifParse(KIF_READ_FORM, "(defobject a)"), KifParse(KIF_READ_TERM, "(f)")};
    for (KifObject* node : held) {
        REQUIRE(node);
        KifDelete(node);
    }
    // Deleting the shared node directly must do nothing, as the reads that follow still use it.
    KifDelete(KifNull);
    CHECK(KifNull->GetKind() == KIF_KIFNULLOBJ);
    CHECK(std::string(KifTypeName(KifNull)) == "KIFNULLOBJ");
    // Its first and rest are the node itself, so a walk that steps past the end of a list stays on
    // KifNull instead of meeting a null pointer.
    CHECK(KifNull->GetFirst() == KifNull);
    CHECK(KifNull->GetRest() == KifNull);
    CHECK(KifNull->GetName() == nullptr);
    CHECK(Printed(KifNull).empty());
    // and it still ends the lists of the next trees
    CHECK(Reprinted(KIF_READ_TERM, "(setof)") == "(SETOF)");
}

TEST_CASE("kind names")
{
    // A null pointer has a kind name of its own, distinct from the KIFNULLOBJ of the shared empty
    // node.
    CHECK(std::string(KifTypeName(nullptr)) == "NULL");
    const struct {
        int reading;
        const char* text;
        const char* kind;
    } cases[] = {{KIF_READ_TERM, "12", "NUMBER_"},        {KIF_READ_TERM, "\"s\"", "STRING_"},
                 {KIF_READ_TERM, "?x", "INDVAR_"},        {KIF_READ_TERM, "a", "OBJCONST"},
                 {KIF_READ_TERM, "(tell)", "FUNCTERM"},   {KIF_READ_TERM, "(quote x)", "QUOTERM"},
                 {KIF_READ_TERM, "(if (p) a)", "IFTERM"}, {KIF_READ_TERM, "(setofall a (p))", "SETOFALLTERM"},
                 {KIF_READ_FORM, "(p)", "RELSENT"},       {KIF_READ_FORM, "(=>> (p) (q))", "RULE"},
                 {KIF_READ_FORM, "(forall ?x (p))", "UNIVERSENT"}, {KIF_READ_FORM, "(deffunction f (?x))", "FUNCTIONDEF"}};
    for (const auto& c : cases) {
        CAPTURE(c.text);
        KifObject* node = KifParse(c.reading, c.text);
        REQUIRE(node);
        CHECK(std::string(KifTypeName(node)) == c.kind);
        KifDelete(node);
    }
}

TEST_CASE("every node and text of a parse is freed once, also when the parse fails")
{
    const char* texts[] = {
        "(tell :sender a :content (price x) :language KIF :task-id 17)",
        "(advertise :content (ask-one :content (PRICE IBM ?price) :receiver stock-server) :sender s)",
        "(quote (=>> (p ?x) (consis (q)) (<= (r) (s \"t\" 1.5 @u))))",
        "(f (listof (setof ?a) (if (p) b c)) (setofall ?x (and (p ?x) (= ?x 2))))",
        "(f a (g b (h c",           // fails at the end, after building much
        "(f a (= b c))",            // fails in the middle
        "(quote (defrelation r (?x) := (exists (?y) (not (p ?x ?y))))) x",  // fails after the whole term
    };
    long before = heapcount::live;
    for (const char* text : texts) {
        // Both readings are tried on each text, 14 parses in all, and a null result is expected
        // among them, hence the plain if in place of REQUIRE.
        for (int reading : {KIF_READ_TERM, KIF_READ_FORM}) {
            KifObject* node = KifParse(reading, text);
            if (node) {
                char* printed = node->ToText();
                delete[] printed;
                KifObject* variables = node->CollectVariables();
                KifDeleteCells(variables);
                KifDelete(node);
            }
        }
    }
    // Checked once after the loops, so a difference tells that something leaked or was freed
    // twice, but not which text caused it.
    CHECK(heapcount::live == before);
}
