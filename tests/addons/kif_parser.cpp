// The KIF reader: the scanner's tokens, the productions of both readings, the ambiguous cases,
// the errors that give null, and the limits of the input and of the parser's stack.
#include <doctest/doctest.h>

#include "addons/kqml/KifObject.h"
#include "addons/kqml/KifParse.h"
#include "kif_fixture.h"

#include <string>

namespace {

// "KIND name" of what the text reads as, or "<null>".
std::string ReadAs(int reading, const char* text)
{
    KifObject* node = KifParse(reading, text);
    if (!node)
        return "<null>";
    // The kind and the name are copied into the string before the node is deleted. The name is
    // optional: ?v reads as "INDVAR_ ?v", while (p a) has none and gives just "FUNCTERM".
    std::string result = KifTypeName(node);
    if (node->GetName())
        result += std::string(" ") + node->GetName();
    KifDelete(node);
    return result;
}

// Puts nothing between the parts, so the inner text joins the last opening: "(f", 2 and "x" give
// (f(fx)), where the innermost term is named fx. With levels 0 the inner text comes back alone; a
// negative value must not be passed, since append would take it as a huge count.
std::string Nested(const char* open, int levels, const char* inner)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += open;
    text += inner;
    text.append(levels, ')');
    return text;
}

}  // namespace

// The longest match explains most rows: in 12abc the number would end after 2 characters, but the
// word takes 5 and wins. At equal length the keyword wins, so forall is no word and gives null,
// while Forall matches no keyword and is an ordinary constant.
TEST_CASE("the scanner: one token per word, keywords only in one case, the longest match wins")
{
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"truex", "OBJCONST truex"},
        {"12abc", "OBJCONST 12abc"},
        {"1.", "OBJCONST 1."},
        {".5", "OBJCONST .5"},
        {"-", "OBJCONST -"},
        {"1e", "OBJCONST 1e"},
        {"?", "OBJCONST ?"},
        {"@", "OBJCONST @"},
        {"\"a\"b", "OBJCONST \"a\"b"},     // a string followed at once by a letter
        {"\"open", "OBJCONST \"open"},     // no closing quote
        {"Forall", "OBJCONST Forall"},
        {"forall", "<null>"},
        {"FORALL", "<null>"},
        {"-12.5e-3", "NUMBER_ -12.5e-3"},
        {"7E+2", "NUMBER_ 7E+2"},
        {"?x", "INDVAR_ ?x"},
        {"\"a b (c)\"", "STRING_ a b (c)"},
        {"\"a\\\"b\"", "STRING_ a\\\"b"},
        {"\"line\nbreak\"", "STRING_ line\nbreak"},
        {"caf\xc3\xa9", "OBJCONST caf\xc3\xa9"},  // bytes above 127 are word characters
        {"a\r", "OBJCONST a\r"},                 // so are carriage return and form feed
        {":T", "OBJCONST :T"},                    // inside a line
        {"\n:Tx", "OBJCONST :Tx"},
        {"\n:T", "<null>"},                       // after a newline it is the reading's prefix
        {"\n:F", "<null>"},
        {"(f a)\r\n", "<null>"},                 // so a message ending in CR LF does not parse
        {"a\r\n", "OBJCONST a\r"},
        {"", "<null>"},
        {" \t\n", "<null>"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CHECK(ReadAs(KIF_READ_TERM, c.text) == c.read);
    }
    // A string closed early keeps the rest as tokens of their own.
    KifObject* split = KifParse(KIF_READ_TERM, "(f \"a b\"c)");
    REQUIRE(split);
    // Here the word would stop at the blank, after 2 characters, while the string runs to its
    // closing quote, 5 characters, and wins. The c is left as a separate argument, and printing
    // puts a blank before it.
    CHECK(Printed(split) == "(f \"a b\" c)");
    KifDelete(split);
    // The first :T stands inside a line and is a word. The second follows a newline, but :Tx is
    // longer than the prefix :T, so it too is read as a word.
    KifObject* marked = KifParse(KIF_READ_TERM, "(f :T\n:Tx)");
    REQUIRE(marked);
    CHECK(Printed(marked) == "(f :T :Tx)");
    KifDelete(marked);
}

TEST_CASE("the term reading")
{
    // A message is an ordinary function term: tell is the function, and :content and its value are
    // simply two arguments in a row, with nothing in the tree tying them together.
    KifObject* tell = KifParse(KIF_READ_TERM, "(tell :content (p a))");
    REQUIRE(tell);
    CHECK(tell->GetKind() == KIF_FUNCTERM);
    CHECK(std::string(tell->GetFunction()->GetName()) == "tell");
    CHECK(tell->GetFunction()->GetKind() == KIF_FUNCONST);
    KifObject* first = tell->GetArguments()->GetFirst();
    KifObject* second = tell->GetArguments()->GetRest()->GetFirst();
    CHECK(first->GetKind() == KIF_OBJCONST);
    CHECK(std::string(first->GetName()) == ":content");
    // The same text (p a) is a relational sentence in the form reading; the reading decides, not
    // the text.
    CHECK(second->GetKind() == KIF_FUNCTERM);
    CHECK(Printed(second) == "(p a)");
    CHECK(tell->GetArguments()->GetRest()->GetRest() == KifNull);
    KifDelete(tell);

    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"word", "OBJCONST word"},
        {"?v", "INDVAR_ ?v"},
        {"@rest", "<null>"},
        {"true", "<null>"},
        {"false", "<null>"},
        {"(true a)", "<null>"},
        {"(p a)", "FUNCTERM"},
        {"(f a) b", "<null>"},  // one term only
        {"(listof @x)", "LISTTERM"},
        {"(= a b)", "<null>"},   // a sentence is no term
        {"(quote (= a b))", "QUOTERM"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        // The null rows show what is kept out of a bare term: sequence variables, logical
        // constants and sentences. A sentence gets in only under quote, as the last row shows.
        CHECK(ReadAs(KIF_READ_TERM, c.text) == c.read);
    }
    KifObject* list = KifParse(KIF_READ_TERM, "(listof @x)");
    REQUIRE(list);
    // A sequence variable is refused as a term by itself but accepted as an argument, where it
    // keeps a kind of its own.
    CHECK(list->GetArguments()->GetFirst()->GetKind() == KIF_SEQVAR);
    CHECK(list->GetArguments()->GetRest() == KifNull);
    KifDelete(list);
}

TEST_CASE("the form reading")
{
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {"(p a)", "RELSENT"},
        {"true", "LOGCONST"},
        {"(true a)", "RELSENT"},
        {"(false a)", "<null>"},
        {"(true)", "<null>"},
        {"word", "<null>"},
        {"?x", "<null>"},
        {"(and)", "<null>"},
        {"(=> (p))", "<null>"},   // antecedents are needed before the last sentence
        {"(=>> (p))", "<null>"},  // and premises before the conclusion
        {"(<= (p))", "<null>"},
        {"(<<= (p))", "<null>"},
        {"(=>> (p) (consis (q)))", "<null>"},  // the conclusion is a sentence
        {"(consis (p))", "<null>"},
        {"(if (p) a b c)", "<null>"},
        {"(not (p) (q))", "<null>"},
        {"(forall @x (p))", "<null>"},  // quantifiers take individual variables only
        {"(forall (?x @y) (p))", "<null>"},
        {"(forall () (p))", "<null>"},
        {"(= @x a)", "<null>"},
        {"(deffunction f () := a)", "<null>"},
        {"(defobject (a))", "<null>"},
        {"(defrelation r (?x) := a)", "<null>"},  // a relation is defined by a sentence
        {"(p a", "<null>"},
        {"(p a))", "<null>"},
        {"(p (= a b))", "<null>"},  // arguments are terms
        {"(p ')", "<null>"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        // Many rows fall one operand short or go one over: => needs at least two sentences, since
        // the last is the consequent and one must be left as antecedent, and not takes exactly
        // one.
        CHECK(ReadAs(KIF_READ_FORM, c.text) == c.read);
    }
    KifObject* relation = KifParse(KIF_READ_FORM, "(true a)");
    REQUIRE(relation);
    // As a relation, true keeps its written name, unlike the constant true, which prints in
    // capitals.
    CHECK(std::string(relation->GetRelation()->GetName()) == "true");
    KifDelete(relation);
    KifObject* implication = KifParse(KIF_READ_FORM, "(=> (a) (b) (c))");
    REQUIRE(implication);
    // The last sentence is the consequent and those before it form the antecedents, so three
    // operands split into two and one.
    CHECK(Printed(implication->GetAntecedents()) == "(a) (b)");
    CHECK(Printed(implication->GetConsequent()) == "(c)");
    KifDelete(implication);
    KifObject* rule = KifParse(KIF_READ_FORM, "(<<= (c) (a) (consis (b)))");
    REQUIRE(rule);
    // The reversed arrow puts the conclusion first in the text, yet the same getters apply: (c) is
    // the consequent, and (a) and the consis node are the antecedents in written order.
    CHECK(Printed(rule->GetConsequent()) == "(c)");
    CHECK(rule->GetAntecedents()->GetRest()->GetFirst()->GetKind() == KIF_CONSIS);
    KifDelete(rule);
}

TEST_CASE("inside quote: a parenthesised word is a relational sentence, operators are operator nodes")
{
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"(quote (p a))", "RELSENT"},
        {"(quote (p))", "RELSENT"},
        {"(quote p)", "OBJCONST p"},
        {"(quote true)", "LOGCONST"},
        {"(quote (listof a))", "LISTTERM"},
        {"(quote (defobject a))", "OBJECTDEF"},
        {"(quote (=>> (p) (q)))", "RULE"},
        {"(quote (forall ?x (p ?x)))", "UNIVERSENT"},
        {"(quote =>)", "SENTOP =>"},
        {"(quote AND)", "SENTOP AND"},
        {"(quote :=)", "DEFOP :="},
        {"(quote :&)", "DEFOP :&"},
        {"(quote defobject)", "DEFOP defobject"},
        {"(quote =>>)", "RULEOP =>>"},
        {"(quote consis)", "RULEOP consis"},
        {"(quote ')", "TERMOP '"},
        {"(quote setofall)", "TERMOP setofall"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        KifObject* quote = KifParse(KIF_READ_TERM, c.text);
        REQUIRE(quote);
        // The quoted node is looked at directly, because ReadAs would only name the outer QUOTERM.
        // It belongs to the quote, so its kind and name are read before the delete below.
        KifObject* quoted = quote->GetQuoted();
        std::string read = KifTypeName(quoted);
        if (quoted->GetName())
            read += std::string(" ") + quoted->GetName();
        CHECK(read == c.quoted);
        KifDelete(quote);
    }
    // With an operand, consis is accepted as a premise of a rule but not by itself under quote;
    // only the bare word is, as a RULEOP. Quote also takes exactly one expression.
    CHECK(ReadAs(KIF_READ_TERM, "(quote (consis (p)))") == "<null>");
    CHECK(ReadAs(KIF_READ_TERM, "(quote a b)") == "<null>");
    CHECK(ReadAs(KIF_READ_TERM, "(quote)") == "<null>");
}

TEST_CASE("limits: the text's length and the parser's stack")
{
    // (f a a ... a) padded to exactly the limit parses; one character more gives null, never a
    // cut message.
    std::string text = "(f";
    // Leaves room for one more " a" and the closing parenthesis. With a limit of 10 the size goes
    // 2, 4, 6, 8 and stops, as 8 + 3 exceeds 10; one blank and the parenthesis then make 10. With
    // an odd limit no blank is needed, and the padding count never falls below zero.
    while (text.size() + 3 <= size_t(KIF_TEXT_LIMIT))
        text += " a";
    text.append(KIF_TEXT_LIMIT - 1 - text.size(), ' ');
    text += ")";
    REQUIRE(text.size() == size_t(KIF_TEXT_LIMIT));
    KifObject* longest = KifParse(KIF_READ_TERM, text.c_str());
    CHECK(longest);
    KifDelete(longest);
    // The added blank brings no new token, so the length alone can be the reason for the null.
    CHECK(KifParse(KIF_READ_TERM, (text + " ").c_str()) == nullptr);
    CHECK(KifParse(KIF_READ_TERM, nullptr) == nullptr);

    // Each (f level holds two entries; the start state, the prefix and the innermost word three.
    const std::string fits = Nested("(f", 298, "x"), deeper = Nested("(f", 299, "x"),
                      deepest = Nested("(f", 340, "x"), relation = Nested("(p", 299, "x"),
                      negations = Nested("(not", 200, "true");
    // Taken after the test strings are built, so their buffers are in both readings of the counter
    // and cancel out.
    long before = heapcount::live;
    // By the count above, 298 levels need 2 * 298 + 3 = 599 entries and parse, while 299 need 601
    // and give null, so the two texts stand on either side of the limit.
    KifObject* deep = KifParse(KIF_READ_TERM, fits.c_str());
    CHECK(deep);
    KifDelete(deep);
    CHECK(KifParse(KIF_READ_TERM, deeper.c_str()) == nullptr);
    CHECK(KifParse(KIF_READ_TERM, deepest.c_str()) == nullptr);
    // Only the outermost (p is a sentence here; its arguments are terms, nested as in the term
    // reading, and the same depth is refused.
    CHECK(KifParse(KIF_READ_FORM, relation.c_str()) == nullptr);
    KifObject* negated = KifParse(KIF_READ_FORM, negations.c_str());
    CHECK(negated);
    KifDelete(negated);
    // Covers the refused texts too: what the parser had built before its stack ran out must have
    // been freed.
    CHECK(heapcount::live == before);
}

TEST_CASE("a failed parse leaves nothing behind for the next one")
{
    // The texts break off at different points: inside a word that began as a string, at a reading
    // prefix in mid-text, with one or two parentheses still open, and with one too many.
    const char* failing[] = {"(f \"open", "(f\n:T", "(f (g", "(quote (p a)", "(f a))"};
    for (const char* bad : failing) {
        CAPTURE(bad);
        CHECK(KifParse(KIF_READ_TERM, bad) == nullptr);
        KifObject* next = KifParse(KIF_READ_TERM, "(g \"b\")");
        REQUIRE(next);
        // A token, node or scanner state kept from the failed text would show up here as a null or
        // a different print.
        CHECK(Printed(next) == "(g \"b\")");
        KifDelete(next);
    }
}
