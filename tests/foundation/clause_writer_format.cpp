// The clause writers byte for byte: clause layout, values, quoting, reals,
// S-expressions and CLIPS facts and templates.
#include <doctest/doctest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"

namespace {

// Returns a new heap term that belongs to the caller. Value, Lisp and Clause below delete the term
// they are given, so a term made inline in such a call needs no variable.
PrologTerm* Word(const char* text)
{
    return new PrologTerm(PrologWord, text);
}

PrologTerm* String(const char* text)
{
    return new PrologTerm(PrologString, text);
}

// Starts without elements; tests fill it with Append. Left empty it is written as [] in a clause
// value, as () in an S-expression, and as nothing when written as a clause.
PrologTerm* List()
{
    return new PrologTerm(PrologList, nullptr, FALSE);
}

// Written form of one value; the term is deleted.
std::string Value(PrologTerm* term)
{
    std::ostringstream out;
    term->WriteValue(out);
    // The text is already in the stream, so the term can go here. A caller must not use the term
    // after the call, nor pass one that something else still owns.
    delete term;
    return out.str();
}

std::string Lisp(PrologTerm* term)
{
    std::ostringstream out;
    term->WriteLispExpr(out);
    delete term;
    return out.str();
}

// Takes over the term as Value does. The result includes the closing full stop and the blank line
// after it, or is empty when the term is no clause.
std::string Clause(PrologTerm* term)
{
    std::ostringstream out;
    term->WriteClause(out);
    delete term;
    return out.str();
}

// Two attributes are the fewest that show the layout: the first stays on the functor's line, the
// second starts an indented line. Each call builds a fresh term, so one test can delete its term
// or hand it over without touching another's.
PrologTerm* NodeClause()
{
    PrologTerm* clause = new PrologTerm("node");
    clause->AddAttributeValue("id", 5L);
    clause->AddAttributeValue("x", 10L);
    return clause;
}

}  // namespace

TEST_CASE("values are written in the clause format")
{
    // The terms are created with the array, and the loop deletes each through Value, so a row can
    // be used once. The smallest integer is spelled -2147483647L - 1 because 2147483648 does not
    // fit a 32-bit long before the minus is applied. Reals keep six significant digits: 1000000
    // needs seven and so gets an exponent.
    struct Case
    {
        PrologTerm* term;
        const char* written;
    } cases[] = {
        {new PrologTerm(5L), "5"},
        {new PrologTerm(-12L), "-12"},
        {new PrologTerm(-2147483647L - 1), "-2147483648"},
        {new PrologTerm(2.0f), "2"},
        {new PrologTerm(0.1f), "0.1"},
        {new PrologTerm(-2.5f), "-2.5"},
        {new PrologTerm(1000000.0f), "1e+006"},
        {new PrologTerm(1.5e-7f), "1.5e-007"},
        {new PrologTerm(123456789.0f), "1.23457e+008"},
        {new PrologTerm(3.0e38f), "3e+038"},
        {Word("node"), "node"},
        {Word("x_1"), "x_1"},
        {Word("_tmp"), "_tmp"},
        {Word("ex"), "ex"},
        // Plain words of any length; a character that needs quotes even far into a long word.
        {Word("words_of_thirty_two_characters__"), "words_of_thirty_two_characters__"},
        {Word("a_plain_word_longer_than_thirty_two_characters"), "a_plain_word_longer_than_thirty_two_characters"},
        {Word("a_word_of_thirty_two_characters-"), "'a_word_of_thirty_two_characters-'"},
        {Word("a_word_longer_than_thirty_two_characters-x"), "'a_word_longer_than_thirty_two_characters-x'"},
        {Word("Node"), "'Node'"},
        {Word(""), "''"},
        {Word("two words"), "'two words'"},
        {Word("a-b"), "'a-b'"},
        {Word("caf\xe9"), "'caf\xe9'"},
        // Words that would not read back bare are quoted, with ' and \ escaped.
        {Word("e"), "'e'"},
        {Word("123"), "'123'"},
        {Word("1abc"), "'1abc'"},
        {Word("it's"), "'it\\'s'"},
        {Word("a\\b"), "'a\\\\b'"},
        // A quoted word ends on its line: its line ends are written as \n.
        {Word("two\nlines\n"), "'two\\nlines\\n'"},
        {Word("a\\n"), "'a\\\\n'"},
        {String("hi"), "\"hi\""},
        {String("\"hi\""), "\"\\\"hi\\\"\""},
        {String("back\\slash\\"), "\"back\\\\slash\\\\\""},
        {String("two\nlines\ttab 'q'"), "\"two\nlines\ttab 'q'\""},
        {String(""), "\"\""},
        {List(), "[]"},
    };
    for (Case& c : cases) {
        // The expected text identifies the row in a failure message; the term itself is gone once
        // Value has run.
        CAPTURE(c.written);
        CHECK(Value(c.term) == c.written);
    }
}

TEST_CASE("reals are written as the C library writes them with six digits")
{
    // The library's "%.6g" with the exponent in three digits; a negative zero is written 0, since
    // "-0" reads back as the integer 0 and would be written 0 the next time.
    auto expected = [](float f) {
        // Negative zero also compares equal to 0, so both zeros leave here as "0" before snprintf
        // could produce "-0".
        if (f == 0)
            return std::string("0");
        char buf[40];
        snprintf(buf, sizeof(buf), "%.6g", (double)f);
        std::string s = buf;
        // "%g" writes an exponent when, after rounding to six digits, it is below -4 or at least
        // 6. Other reals contain no 'e' and are already in their final form.
        size_t e = s.find('e');
        if (e == std::string::npos)
            return s;
        // Skips the 'e' and its sign. For 1000000 the library may give "1e+06": e is 1, digits is
        // "06", the second loop pads it to "006", and the result is "1e+006".
        std::string digits = s.substr(e + 2);
        // Together the two loops bring the exponent to three digits whatever width the C library
        // uses; one that already prints three digits passes through unchanged.
        while (digits.size() > 3 && digits[0] == '0')
            digits.erase(0, 1);
        while (digits.size() < 3)
            digits.insert(0, "0");
        return s.substr(0, e + 2) + digits;
    };
    // Picked around the places where rounding changes the form: 999999.0 stays whole while
    // 999999.5 rounds up to 1e+006, and 1234565 and 1234575 lie exactly halfway between two
    // six-digit values, so the tie rule shows. 1e-45 is below the normal range.
    std::vector<float> values = {0.0f,       -0.0f,      1.0f,       -1.0f,      0.5f,        9.999995f,
                                 9.9999949f, 99999.95f,  999999.5f,  1234565.0f, 1234575.0f,  100000.5f,
                                 0.0001f,    0.00001f,   0.000099999f, 999999.0f, 1e22f,      9.9999e21f,
                                 1e-17f,     1.17549e-38f, 1e-45f,   3.40282e38f, 16777216.0f, 0.30000001f};
    // Every binary exponent, with random mantissas.
    uint32_t seed = 2463534242u;
    for (int i = 0; i < 20000; ++i) {
        // An xorshift step. Started from a nonzero seed it never reaches zero, and the fixed start
        // gives the same reals on each run, so a failure can be repeated.
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // Keeps the sign bit and the 23 mantissa bits and clears the exponent, which the next line
        // fills in.
        uint32_t bits = seed & 0x807fffffu;
        // The exponent field runs from 1 to 254, leaving out 0 (zero and subnormals) and 255
        // (infinity and NaN). For example, i = 126 gives 127, which is a magnitude from 1 up to
        // but not including 2.
        bits |= (uint32_t)(i % 254 + 1) << 23;
        float f;
        memcpy(&f, &bits, sizeof(f));
        values.push_back(f);
        // The limit keeps f * 1000 inside the range of a float. Tiny reals round to 0 or -0 here,
        // which the first branch of expected covers.
        if (std::fabs(f) < 1e30f)
            values.push_back(std::round(f * 1000.0f) / 1000.0f);  // the short decimals files hold
    }
    int wrong = 0;
    for (float f : values) {
        std::string want = expected(f);
        std::string got = Value(new PrologTerm(f));
        // The counter moves only on a mismatch, and the first ten are reported in detail. Later
        // ones are just counted, so a general error does not flood the output with thousands of
        // messages; the final check still shows the total.
        if (got != want && ++wrong <= 10) {
            CAPTURE(want);
            CHECK(got == want);
        }
    }
    CHECK(wrong == 0);
}

TEST_CASE("integers of every length and sign are written as the C library writes them")
{
    // Each power of ten, one below and one above, of both signs, up to the ends of the range;
    // and the same whole values as reals below a million, which are written as integers.
    std::vector<long> values = {0L, 2147483647L, -2147483647L - 1, -2147483647L};
    for (long power = 1; power <= 1000000000L; power *= 10)
        for (long n : {power - 1, power, power + 1})
            for (long sign : {1L, -1L})
                values.push_back(sign * n);
    // The neighbours of a power of ten are where the number of digits changes: 99 has two, 100 has
    // three. Duplicates such as 0 do no harm.
    for (long n : values) {
        char want[24];
        snprintf(want, sizeof want, "%ld", n);
        CAPTURE(n);
        CHECK(Value(new PrologTerm(n)) == want);
        // Both bounds are exclusive because 1000000 as a real is written 1e+006. Whole numbers of
        // this size are held exactly by a float, so the cast does not change the digits.
        if (n > -1000000L && n < 1000000L && n != 0)
            CHECK(Value(new PrologTerm((float)n)) == want);
    }
}

TEST_CASE("lists, attributes and nested terms")
{
    PrologTerm* list = List();
    list->Append(Word("a"));
    list->Append(new PrologTerm(1L));
    list->Append(String("s"));
    list->Append(List());
    CHECK(Value(list) == "[a, 1, \"s\", []]");

    // A nested term is written as a list, which reads back as the same term.
    PrologTerm* colour = new PrologTerm("colour");
    colour->AddAttributeValue("r", 1L);
    PrologTerm* clause = new PrologTerm("pen");
    // The functor of the nested term becomes the first element of the list, and its attributes
    // follow in the name = value form.
    clause->AddAttributeValue("colour", colour);
    clause->AddAttributeValue("empty", List());
    CHECK(Clause(clause) == "pen(colour = [colour, r = 1],\n  empty = []).\n\n");

    // A list headed by "=" that is no proper attribute stays a list.
    PrologTerm* odd = List();
    // An attribute is a list of "=", a word as its name, and a value. This one lacks the value, so
    // it is written element by element, with "=" quoted like other words that cannot stand bare.
    odd->Append(Word("="));
    odd->Append(Word("x"));
    CHECK(Value(odd) == "['=', x]");
    // Has three elements, but the name is a string and not a word, so this is no attribute either.
    PrologTerm* stringName = List();
    stringName->Append(Word("="));
    stringName->Append(String("x"));
    stringName->Append(new PrologTerm(1L));
    CHECK(Value(stringName) == "['=', \"x\", 1]");
}

TEST_CASE("clause layout")
{
    CHECK(Clause(NodeClause()) == "node(id = 5,\n  x = 10).\n\n");
    CHECK(Clause(new PrologTerm("go")) == "go().\n\n");
    // The functor follows the same quoting rule as a word value: a capital first letter needs
    // single quotes. The string value keeps double quotes and escapes those inside it.
    PrologTerm* upper = new PrologTerm("Node");
    upper->AddAttributeValueString("label", "A \"quoted\" label");
    upper->AddAttributeValueWord("kind", "Big Box");
    CHECK(Clause(upper) == "'Node'(label = \"A \\\"quoted\\\" label\",\n  kind = 'Big Box').\n\n");
    // Not a list, or an empty list: nothing.
    CHECK(Clause(new PrologTerm(3L)) == "");
    CHECK(Clause(List()) == "");

    // A database writes its clauses in the order they were appended. The expected text is simply
    // the two single-clause texts above joined together.
    PrologDatabase db;
    db.Append(NodeClause());
    db.Append(new PrologTerm("go"));
    std::ostringstream out;
    db.Write(out);
    CHECK(out.str() == "node(id = 5,\n  x = 10).\n\ngo().\n\n");
}

// Clauses written straight as text and through terms: the same bytes. Each row writes its clauses
// to a writer; the terms go into a database written as a file is.
TEST_CASE("the text writer writes what the terms write, byte for byte")
{
    // Each function sees only the PrologClauseWriter interface, so the same calls can drive both
    // writers. The loop below runs it three times, which is why the rows build their own terms
    // inside the function instead of sharing them.
    struct Row
    {
        const char* what;
        void (*write)(PrologClauseWriter& out);
    } rows[] = {
        {"functors and names that need quotes",
         [](PrologClauseWriter& out) {
             // Each name serves as functor, attribute name and word value, since all three places
             // have to quote alike.
             for (const char* name : {"node", "Node", "", "e", "9lives", "two words", "it's", "a\\b", "_x", "=",
                                      "line\nend", "caf\xe9"}) {
                 out.Begin(name);
                 out.AddAttributeValue(name, 1L);
                 out.AddAttributeValueWord(name, name);
                 out.End();
             }
             // No particular text is demanded for a null functor, just that both writers treat it
             // the same way.
             out.Begin(nullptr);
             out.End();
         }},
        {"strings and words with quotes, backslashes and line ends",
         [](PrologClauseWriter& out) {
             out.Begin("texts");
             // The same text goes in as string and as word because the two escape differently: a
             // line end stays as it is in a string but becomes \n in a quoted word.
             for (const char* text : {"", "plain", "say \"hi\"", "it's", "back\\slash\\", "\\\"", "two\nlines",
                                      "cr\r\nlf", "tab\there", "'\"'"}) {
                 out.AddAttributeValueString("s", text);
                 out.AddAttributeValueWord("w", text);
             }
             out.End();
         }},
        {"texts far longer than the writer's batch, with and without quotes to escape",
         [](PrologClauseWriter& out) {
             // In the second text the quote comes after 200000 plain characters and the backslash
             // and line end come last, so escapes are met in the middle and at the very end of a
             // long run.
             std::string plain(200000, 'x');
             std::string quoted = plain + "\"" + plain + "\\\n";
             out.Begin("long");
             out.AddAttributeValueString("plain", plain.c_str());
             out.AddAttributeValueString("quoted", quoted.c_str());
             out.AddAttributeValueWord("word", quoted.c_str());
             out.BeginList("list");
             out.AppendString(quoted.c_str());
             out.EndList();
             out.End();
         }},
        {"numbers",
         [](PrologClauseWriter& out) {
             out.Begin("numbers");
             for (long n : {0L, 5L, -12L, -2147483647L - 1, 2147483647L})
                 out.AddAttributeValue("i", n);
             out.AddAttributeValue("int", -3);
             for (float f : {0.0f, -0.0f, 0.1f, -2.5f, 1000000.0f, 1.5e-7f, -123456789.0f, 3.0e38f, 1e-45f,
                             std::nanf(""), INFINITY, -INFINITY})
                 out.AddAttributeValue("r", f);
             out.AddAttributeValue("double", 2.25);
             out.End();
         }},
        {"runs of numbers: first in a list and after other elements, nested, outside lists, in a list for no name",
         [](PrologClauseWriter& out) {
             // The order matters, as slices are taken by offset below: reals + 4 starts at 0.1,
             // reals + 10 at -1e6, and integers + 5 at -1. New values belong at the end.
             const float reals[] = {0.0f,     -0.0f,     7.0f,        -3.0f,  0.1f,         -2.5f,       999999.0f,
                                    -999999.0f, 999999.5f, 1000000.0f, -1e6f, 1.5e-7f,    -123456789.0f, 3.0e38f,
                                    1e-45f,   std::nanf(""), INFINITY, -INFINITY, 100.0f, 12.75f};
             const long integers[] = {0L, 9L, 10L, 99L, 100L, -1L, -100L, 123456L, -2147483647L - 1, 2147483647L};
             const int realCount = (int)(sizeof reals / sizeof reals[0]);
             const int integerCount = (int)(sizeof integers / sizeof integers[0]);
             out.Begin("runs");
             // No list is open yet, so these runs stand directly in the clause.
             out.AppendNumbers(reals, 3);
             out.AppendNumbers(integers, 3);
             out.BeginList("reals");
             out.AppendNumbers(reals, realCount);
             out.EndList();
             out.BeginList("integers");
             out.AppendNumbers(integers, integerCount);
             out.EndList();
             out.BeginList("mixed");
             // A run of no numbers must not count as an element; otherwise a comma would appear
             // before "x".
             out.AppendNumbers(reals, 0);
             out.AppendString("x");
             out.AppendNumbers(reals + 4, 2);
             out.Append(1L);
             out.AppendNumbers(integers + 5, 2);
             out.BeginList();
             out.AppendNumbers(reals + 10, 4);
             out.EndList();
             out.BeginList();
             out.AppendNumbers(integers, 0);
             out.EndList();
             out.EndList();
             // Skipping has to follow the nesting: the EndList of "inner" must not end it, the one
             // after that must. The attribute "kept" shows that writing resumes.
             out.BeginList(nullptr);
             out.AppendNumbers(reals, realCount);
             out.BeginList("inner");
             out.AppendNumbers(integers, integerCount);
             out.EndList();
             out.EndList();
             out.AddAttributeValue("kept", 3L);
             out.End();
         }},
        {"empty and nested lists",
         [](PrologClauseWriter& out) {
             out.Begin("lists");
             out.BeginList("empty");
             out.EndList();
             out.BeginList("nested");
             out.BeginList();
             out.EndList();
             out.Append(-1L);
             out.BeginList();
             out.Append(2.5f);
             out.AppendString("a \"b\"\n");
             out.AppendString(nullptr);
             out.BeginList();
             out.Append(-0.0f);
             out.EndList();
             out.EndList();
             out.Append(7);
             out.Append(0.5);
             out.EndList();
             // Holds plain C strings cast to qzObject*, not real objects, so the entries must be
             // read as text and must not be deleted.
             qzList texts;
             texts.Append((qzObject*)"x");
             texts.Append((qzObject*)"it's \\ \"y\"");
             out.AddAttributeValueStringList("texts", &texts);
             out.End();
         }},
        {"terms made beforehand: values, elements and clauses",
         [](PrologClauseWriter& out) {
             out.Begin("made");
             // A value headed by "=" is a list, not an attribute.
             PrologTerm* odd = List();
             odd->Append(Word("="));
             odd->Append(Word("x"));
             odd->Append(new PrologTerm(1L));
             // A copy goes in because odd is used again further down. AddAttributeValue and
             // AddClause take over the term they get, whereas terms passed to AddElement and
             // AddAttributeCopy stay with the caller, who deletes them here.
             out.AddAttributeValue("odd", odd->Copy());
             PrologTerm* nested = new PrologTerm("colour");
             nested->AddAttributeValue("r", 1L);
             out.AddAttributeValue("colour", nested);
             PrologTerm* attribute = List();
             attribute->Append(Word("="));
             attribute->Append(Word("Name"));
             attribute->Append(String("v"));
             out.AddElement(attribute);
             delete attribute;
             PrologTerm* bare = new PrologTerm(4L);
             out.AddElement(bare);
             out.AddAttributeCopy("Copied", odd);
             out.AddAttributeCopy("bare", bare);
             out.AddAttributeCopy(nullptr, bare);
             out.AddAttributeCopy("none", nullptr);
             delete bare;
             delete odd;
             PrologTerm* list = List();
             list->Append(Word("tag"));
             out.AddElement(list);
             delete list;
             out.End();
             PrologTerm* clause = new PrologTerm("whole");
             clause->AddAttributeValueString("t", "q\"");
             out.AddClause(clause);
             // Read from a list whose head is no word: written as that list.
             PrologTerm* headless = List();
             headless->Append(new PrologTerm(1L));
             headless->Append(Word("b"));
             out.AddClause(headless);
         }},
        {"null names, texts and terms are skipped, lists for no name with all they hold",
         [](PrologClauseWriter& out) {
             out.Begin("skips");
             out.AddAttributeValue(nullptr, 1L);
             out.AddAttributeValue(nullptr, 1.5f);
             out.AddAttributeValue(nullptr, new PrologTerm(2L));
             out.AddAttributeValue("none", (PrologTerm*)nullptr);
             out.AddAttributeValueString("s", nullptr);
             out.AddAttributeValueString(nullptr, "s");
             out.AddAttributeValueWord("w", nullptr);
             out.AddAttributeValueStringList("list", nullptr);
             out.AddElement(nullptr);
             out.BeginList(nullptr);
             out.Append(1L);
             out.BeginList("inner");
             out.AppendString("x");
             out.EndList();
             out.EndList();
             out.AddAttributeValue("kept", 3L);
             out.End();
         }},
    };
    for (const Row& row : rows) {
        CAPTURE(row.what);
        PrologDatabase database;
        PrologTermWriter terms(&database);
        row.write(terms);
        std::ostringstream fromTerms;
        database.Write(fromTerms);
        std::ostringstream straight;
        PrologTextWriter text(straight);
        row.write(text);
        // The text writer collects its output in batches, so the stream is complete only after
        // Flush.
        text.Flush();
        CHECK(straight.str() == fromTerms.str());
        // Without this, a row for which both writers produced nothing would pass as equal.
        CHECK(!straight.str().empty());
        // With CR LF line ends: what text mode makes of the same bytes.
        std::string textMode;
        // A carriage return goes before each line end, even one that already has one: the text
        // "cr\r\nlf" ends up with \r\r\n.
        for (char c : fromTerms.str()) {
            if (c == '\n')
                textMode += '\r';
            textMode += c;
        }
        std::ostringstream withCrLf;
        PrologTextWriter crLf(withCrLf, true);
        row.write(crLf);
        crLf.Flush();
        CHECK(withCrLf.str() == textMode);
    }

    // The attributes of a clause made elsewhere go into it.
    PrologTerm* clause = new PrologTerm("node");
    // Needs no Begin or End, since the clause already exists. The clause stays with the test,
    // which passes it to Clause for writing and deletion.
    PrologTermWriter into(clause);
    into.AddAttributeValue("id", 5L);
    into.BeginList("xy");
    into.Append(1L);
    into.Append(2.5f);
    into.EndList();
    CHECK(Clause(clause) == "node(id = 5,\n  xy = [1, 2.5]).\n\n");
}

TEST_CASE("S-expressions escape strings and write odd words as strings")
{
    CHECK(Lisp(NodeClause()) == "(node (= id 5) (= x 10))");
    // More words stay bare here than in clauses: capitals, dashes, dots and "=" need no quotes.
    // Those the engine would read as a variable, a number or several tokens become strings.
    struct Case
    {
        PrologTerm* term;
        const char* written;
    } cases[] = {
        {new PrologTerm(7L), "7"},
        {new PrologTerm(1000000.0f), "1e+006"},
        {new PrologTerm(0.25f), "0.25"},
        {Word("Node"), "Node"},
        {Word("on-click"), "on-click"},
        {Word("="), "="},
        {Word("a.b"), "a.b"},
        {String("plain"), "\"plain\""},
        {String("say \"hi\" \\ bye"), "\"say \\\"hi\\\" \\\\ bye\""},
        // Not a symbol of the engine: written as a string.
        {Word("two words"), "\"two words\""},
        {Word(""), "\"\""},
        {Word("?var"), "\"?var\""},
        {Word("$?rest"), "\"$?rest\""},
        {Word("123"), "\"123\""},
        {Word("-1.5"), "\"-1.5\""},
        {Word("a)b"), "\"a)b\""},
        {Word("x;y"), "\"x;y\""},
        {Word("<tag"), "\"<tag\""},
        {Word("it\"s"), "\"it\\\"s\""},
        {List(), "()"},
    };
    for (Case& c : cases) {
        CAPTURE(c.written);
        CHECK(Lisp(c.term) == c.written);
    }

    PrologDatabase db;
    db.Append(NodeClause());
    PrologTerm* evil = new PrologTerm("card");
    // The value holds quotes and parentheses. With its quotes escaped it remains one string;
    // otherwise it would end early and the rest would be read as a second expression.
    evil->AddAttributeValueString("title", "x\") (system \"calc");
    db.Append(evil);
    std::ostringstream out;
    db.WriteLisp(out);
    CHECK(out.str() ==
          "(node (= id 5) (= x 10))\n\n"
          "(card (= title \"x\\\") (system \\\"calc\"))\n\n");
}

TEST_CASE("CLIPS facts without templates")
{
    PrologDatabase db;
    db.Append(NodeClause());
    std::ostringstream out;
    // Must be read before writing, because the fact takes this number for its name and moves the
    // counter on by one.
    long id = qzGetCurrentId();
    db.WriteClips(out);
    // Without a template the engine takes the fact as ordered and "(id 5)" as a
    // call of a function named id: slot names are written as strings there.
    std::string expected = "(deffacts fact-" + std::to_string(id) +
                           "\n (node\n   (\"id\" 5)\n   (\"x\" 10)\n ))\n\n";
    CHECK(out.str() == expected);
    CHECK(qzGetCurrentId() == id + 1);
}

TEST_CASE("CLIPS templates and facts")
{
    PrologDatabase db;
    FactTemplate* node = new FactTemplate("node");
    // The second argument is the default text, null for none, and the third makes the slot a
    // multifield.
    node->AddSlot("id", nullptr, FALSE);
    node->AddSlot("tags", "a b", TRUE);
    db.AddTemplate(node);
    CHECK(db.FindTemplate("node") == node);
    CHECK(db.FindTemplate("arc") == nullptr);
    CHECK(node->FindSlot("tags")->multiField);
    CHECK(node->FindSlot("none") == nullptr);

    PrologTerm* clause = NodeClause();
    PrologTerm* tags = List();
    tags->Append(Word("red"));
    tags->Append(String("big one"));
    tags->Append(new PrologTerm(3L));
    clause->AddAttributeValue("tags", tags);
    db.Append(clause);
    PrologTerm* arc = new PrologTerm("arc");
    arc->AddAttributeValue("id", 6L);
    db.Append(arc);

    const char* templateText = "(deftemplate node\n  (field id)\n  (multifield tags\n   (default a b))\n)\n\n";
    std::ostringstream filtered;
    long id = qzGetCurrentId();
    // Only what a template describes is written: the attribute x has no slot and arc has no
    // template, so both drop out. The multifield values stand side by side without parentheses of
    // their own.
    db.WriteClipsWithTemplates(filtered);
    CHECK(filtered.str() == std::string(templateText) + "(deffacts fact-" + std::to_string(id) +
                                "\n (node\n   (id 5)\n   (tags red \"big one\" 3)\n ))\n\n");

    // Unfiltered: every clause, every attribute; no multi-field treatment.
    std::ostringstream all;
    // Read again because the filtered output has used up a number.
    id = qzGetCurrentId();
    db.WriteClips(all);
    // Two facts take two consecutive numbers. Slot names stay bare for node, even x, since it has
    // a template, while those of arc become strings.
    CHECK(all.str() == std::string(templateText) + "(deffacts fact-" + std::to_string(id) +
                           "\n (node\n   (id 5)\n   (x 10)\n   (tags (\"red\" \"big one\" 3))\n ))\n\n" +
                           "(deffacts fact-" + std::to_string(id + 1) + "\n (arc\n   (\"id\" 6)\n ))\n\n");
}

TEST_CASE("CLIPS fact parts on their own")
{
    std::ostringstream out;
    PrologTerm* attr = List();
    attr->Append(Word("="));
    attr->Append(Word("size"));
    attr->Append(new PrologTerm(2.5f));
    attr->WriteClipsSlot(out, nullptr);
    CHECK(out.str() == "   (size 2.5)\n");
    delete attr;

    // Fewer than three elements: nothing.
    std::ostringstream none;
    PrologTerm* two = List();
    two->Append(Word("="));
    two->Append(Word("size"));
    two->WriteClipsSlot(none, nullptr);
    CHECK(none.str() == "");
    delete two;

    std::ostringstream multi;
    PrologTerm* list = List();
    list->Append(Word("a"));
    list->Append(Word("two words"));
    list->WriteClipsMultiField(multi);
    CHECK(multi.str() == "a \"two words\"");
    delete list;

    // A relation name with delimiters cannot become part of the construct.
    std::ostringstream fact;
    PrologTerm* clause = new PrologTerm("x) (assert (pwned");
    long id = qzGetCurrentId();
    // The five delimiters in the name each turn into an underscore: three after x and two after
    // assert. The result is then quoted as a single word.
    clause->WriteClipsFact(fact, FALSE, nullptr);
    CHECK(fact.str() == "(deffacts fact-" + std::to_string(id) + "\n ('x___assert__pwned'\n ))\n\n");
    delete clause;
}
