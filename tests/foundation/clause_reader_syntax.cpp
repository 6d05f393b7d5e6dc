// The clause reader: syntax accepted, values built, syntax errors counted and
// recovered from, limits.
#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/qzProlog.h"
#include "foundation/qzPrologParse.h"
#include "support/test_paths.h"

namespace {

struct Result
{
    std::string written;  // the clauses read, written back
    int errors;
    Bool ok;
    int clauses;
};

Result Parse(const std::string& text)
{
    PrologDatabase db;
    Result r;
    r.ok = db.ReadFromBuffer(text.data(), text.size());
    r.errors = db.GetErrorCount();
    r.clauses = db.Number();
    std::ostringstream out;
    db.Write(out);
    r.written = out.str();
    return r;
}

std::string Written(PrologDatabase& db)
{
    std::ostringstream out;
    db.Write(out);
    return out.str();
}

// The single clause read from the text (caller deletes), or null.
PrologTerm* ReadOne(const char* text)
{
    PrologDatabase db;
    db.ReadFromString(text);
    if (db.Number() != 1)
        return nullptr;
    PrologTerm* clause = reinterpret_cast<PrologTerm*>(db.First()->Data());
    PrologTerm* copy = clause->Copy();
    return copy;
}

// A text, the syntax errors it makes and its clauses written back.
struct TextCase
{
    const char* what;
    const char* text;
    int errors;
    const char* written;
};

template <size_t N> void CheckTexts(const TextCase (&cases)[N])
{
    for (const TextCase& c : cases) {
        CAPTURE(c.what);
        Result r = Parse(c.text);
        CHECK(r.errors == c.errors);
        CHECK(r.ok == (c.errors == 0));
        CHECK(r.written == c.written);
    }
}

std::vector<std::pair<int, std::string>> reports;
void Collect(int level, char* message)
{
    reports.emplace_back(level, message);
}

}  // namespace

TEST_CASE("accepted syntax")
{
    struct Case
    {
        const char* text;
        const char* written;
    } cases[] = {
        {"node(id = 5, label = a).", "node(id = 5,\n  label = a).\n\n"},
        {"node(id = 5, label = \"a\").", "node(id = 5,\n  label = \"a\").\n\n"},
        {"go.", "go().\n\n"},
        {"go().", "go().\n\n"},
        {"'Hello World'(x = 1).", "'Hello World'(x = 1).\n\n"},
        {"f(x = 2.50).", "f(x = 2.5).\n\n"},
        {"f(x = -1.5).", "f(x = -1.5).\n\n"},
        {"f(x = 1e+006, y = 1.0e+006, z = 2 e 3).", "f(x = 1e+006,\n  y = 1e+006,\n  z = 2000).\n\n"},
        {"f(x = 1.05, y = 1.5e-007).", "f(x = 1.05,\n  y = 1.5e-007).\n\n"},
        {"f(x = -0.5, y = +7).", "f(x = -0.5,\n  y = 7).\n\n"},
        {"f(ex = 1).", "f(ex = 1).\n\n"},
        {"f(a,). [a,].", "f(a).\n\na().\n\n"},
        {"[a, b].", "a(b).\n\n"},
        {"f(x = colour(r = 1), l = [1, [2, []], \"s\"]).",
         "f(x = [colour, r = 1],\n  l = [1, [2, []], \"s\"]).\n\n"},
        {"f(plain, g(1), [x]).", "f(plain,\n  [g, 1],\n  [x]).\n\n"},
        {"  /* comment */ a(1). /* another ** one **/\n\tb(2).\n", "a(1).\n\nb(2).\n\n"},
        {"a(1). /* not closed", "a(1).\n\n"},
        {"f(s = \"a \\\"q\\\" b\\\\\").", "f(s = \"a \\\"q\\\" b\\\\\").\n\n"},
        {"f(s = \"two\nlines\").", "f(s = \"two\nlines\").\n\n"},
        {"f(w = 'it\\'s', v = 'a\\\\b', e2 = 'e', n = '123', q = '').",
         "f(w = 'it\\'s',\n  v = 'a\\\\b',\n  e2 = 'e',\n  n = '123',\n  q = '').\n\n"},
        {"f(x = -2147483648, y = 2147483647).", "f(x = -2147483648,\n  y = 2147483647).\n\n"},
        {"", ""},
    };
    for (Case& c : cases) {
        CAPTURE(c.text);
        Result r = Parse(c.text);
        CHECK(r.errors == 0);
        CHECK(r.ok);
        CHECK(r.written == c.written);
    }
}

TEST_CASE("values are built with their types")
{
    PrologTerm* clause = ReadOne("node(id = 5, label = a, text = \"a\", r = 2.5, big = 1e+006, l = [1, x]).");
    REQUIRE(clause);
    CHECK(clause->Number() == 7);
    CHECK(std::string(clause->Functor()) == "node");
    CHECK(clause->AttributeValue("id")->Type() == PrologInteger);
    CHECK(clause->AttributeValue("label")->Type() == PrologWord);
    CHECK(clause->AttributeValue("text")->Type() == PrologString);
    CHECK(clause->AttributeValue("r")->Type() == PrologReal);
    CHECK(clause->AttributeValue("r")->RealValue() == 2.5f);
    CHECK(clause->AttributeValue("big")->Type() == PrologReal);
    CHECK(clause->AttributeValue("big")->RealValue() == 1000000.0f);
    CHECK(clause->AttributeValue("l")->Number() == 2);
    delete clause;

    // A string ending in a backslash, with further strings on later lines.
    clause = ReadOne("f(a = \"dir\\\\\",\n  b = \"x\\\"\",\n  c = \"\\n stays\").");
    REQUIRE(clause);
    CHECK(std::string(clause->AttributeValue("a")->StringValue()) == "dir\\");
    CHECK(std::string(clause->AttributeValue("b")->StringValue()) == "x\"");
    CHECK(std::string(clause->AttributeValue("c")->StringValue()) == "\\n stays");
    delete clause;

    // A long token is one token, whatever its length.
    std::string longText(100000, 'x');
    clause = ReadOne(("f(s = \"" + longText + "\", w = " + longText + ").").c_str());
    REQUIRE(clause);
    CHECK(strlen(clause->AttributeValue("s")->StringValue()) == 100000);
    CHECK(strlen(clause->AttributeValue("w")->WordValue()) == 100000);
    delete clause;
}

TEST_CASE("syntax errors are counted and the neighbouring clauses survive")
{
    struct Case
    {
        const char* text;
        int errors;
        const char* written;
    } cases[] = {
        {"a(1). f(x = 1e6). b(2).", 2, "a(1).\n\nb(2).\n\n"},
        {"f(e = 1). b(2).", 2, "b(2).\n\n"},
        {"f(x = a-5). b(2).", 2, "b(2).\n\n"},
        {"a(1).\r\nb(2).", 2, "a(1).\n\n"},
        {"x = 1. b(2).", 2, "b(2).\n\n"},
        {"5. b(2).", 2, "b(2).\n\n"},
        {"f(a. b(2).", 2, "b(2).\n\n"},
        {"f(a]. b(2).", 2, "b(2).\n\n"},
        {"f(,). b(2).", 2, "b(2).\n\n"},
        {"f(a,,b). b(2).", 2, "b(2).\n\n"},
        {"f(a) b(2).", 2, ""},
        {"f(x = 1.). b(2).", 2, "b(2).\n\n"},
        {"f(x = 2147483648). b(2).", 2, "b(2).\n\n"},
        {"f(x = 1e+400). b(2).", 2, "b(2).\n\n"},
        {"a(1). b(2)", 1, "a(1).\n\n"},
        // Two bad commands in a row: the second comes within three tokens of
        // the first recovery, so only its closing "." is counted.
        {"a(1). x = 1. y = 2. b(2).", 3, "a(1).\n\nb(2).\n\n"},
        {"x = 1. a(1). y = 2. b(2).", 4, "a(1).\n\nb(2).\n\n"},
        // After a recovery, the next command's error counts only once it has shifted two
        // tokens (the "." was the first of three): failing at its first, second or third
        // token, after words, quoted words, lists and numbers, and after a command read whole.
        {"x = 1. = . b(2).", 3, "b(2).\n\n"},
        {"x = 1. . b(2).", 3, "b(2).\n\n"},
        {"x = 1. y = . b(2).", 3, "b(2).\n\n"},
        {"x = 1. 'q' z. b(2).", 3, "b(2).\n\n"},
        {"x = 1. [ = . b(2).", 3, "b(2).\n\n"},
        {"x = 1. . . b(2).", 4, "b(2).\n\n"},
        {"x = 1. f(= . b(2).", 4, "b(2).\n\n"},
        {"x = 1. [] = . b(2).", 4, "b(2).\n\n"},
        {"x = 1. f(1 2). b(2).", 4, "b(2).\n\n"},
        {"x = 1. f(x = 1.5e). b(2).", 4, "b(2).\n\n"},
        {"x = 1. f('a\nb' = ). b(2).", 4, "b(2).\n\n"},
        {"x = 1. y = 2. = . b(2).", 4, "b(2).\n\n"},
        {"x = 1. a. y = 2. b(2).", 4, "a().\n\nb(2).\n\n"},
        {"f(). . g(1). = h. b(2).", 4, "f().\n\ng(1).\n\nb(2).\n\n"},
    };
    for (Case& c : cases) {
        CAPTURE(c.text);
        Result r = Parse(c.text);
        CHECK(r.errors == c.errors);
        CHECK_FALSE(r.ok);
        CHECK(r.written == c.written);
    }

    const char* strays[] = {"#", "|", "%", "\\", "*", "/", "+", "-", "\f", "\r", "!", "{", ";", "\x01", "\xff"};
    for (const char* stray : strays) {
        CAPTURE(stray);
        Result r = Parse(std::string("a(1). f(x = ") + stray + "). b(2).");
        CHECK(r.errors == 2);
        CHECK(r.written == "a(1).\n\nb(2).\n\n");
    }

    // A zero byte cannot be held by a term text.
    static const char withZero[] = "a(1). f(s = \"a\0b\"). b(2).";
    Result zero = Parse(std::string(withZero, sizeof(withZero) - 1));
    CHECK(zero.errors >= 1);
    CHECK(zero.written.rfind("a(1).\n\n", 0) == 0);
}

TEST_CASE("a quote with no closing quote is one stray character: later clauses survive")
{
    const TextCase cases[] = {
        {"string", "a(x = 1).\nb(label = \"abc).\nc(z = 3).", 2, "a(x = 1).\n\nc(z = 3).\n\n"},
        {"quoted word", "a(x = 1).\nb(label = 'abc).\nc(z = 3).", 2, "a(x = 1).\n\nc(z = 3).\n\n"},
        {"quoted functor", "a(1). 'b(x = 1). c(2).", 2, "a(1).\n\nc(2).\n\n"},
        // The input ends while the error is being recovered from: one count.
        {"quote last in the file", "a(1). b(2). \"", 1, "a(1).\n\nb(2).\n\n"},
        {"quote last in a clause", "a(1). b(x = ')", 1, "a(1).\n\n"},
        {"inside a list", "a(1). b(l = [1, \"x, 2], m = 3). c(3).", 2, "a(1).\n\nc(3).\n\n"},
        {"two open quotes", "a(x = \"abc). b(1). c(y = 'def). d(2).", 4, "b(1).\n\nd(2).\n\n"},
        // The second " is escaped as seen from the first, so it has no
        // closing quote either.
        {"an escaped quote after an open one", "a(x = \"abc\\\"). b(1). c(2).", 2, "b(1).\n\nc(2).\n\n"},
        // A stray quote in a word, then escaped quotes in a string: the quote no longer pairs
        // with the next clause's quote through them.
        // (e is the exponent mark: the last clause is an error of its own.)
        {"stray quote before escaped ones", "a(x = 1).\nb(y = p'q, t = \"a\\\"b\").\nc(z = 3).\nd(w = 'k').\ne(v = 5).",
         4, "a(x = 1).\n\nc(z = 3).\n\nd(w = k).\n\n"},
        // A later quote of the same kind closes an open one, whatever lies between.
        {"closed by the next clause's quote", "a(x = \"abc). b(y = \"def\"). c(z = 3).", 2, "c(z = 3).\n\n"},
    };
    CheckTexts(cases);
}

TEST_CASE("a quoted word may span lines; where its command does not parse, words end on their line there")
{
    const TextCase cases[] = {
        // Read whole, the line end part of the word.
        {"word", "a(k = 'line\nbreak').\nb(1).", 0, "a(k = 'line\\nbreak').\n\nb(1).\n\n"},
        {"functor", "'Two\nlines'(x = 1). b(1).", 0, "'Two\\nlines'(x = 1).\n\nb(1).\n\n"},
        {"backslash pair before the line end", "a(1). b(x = 'p\\'q\nr'). c(2).", 0,
         "a(1).\n\nb(x = 'p\\'q\\nr').\n\nc(2).\n\n"},
        {"string", "a(x = \"two\nlines\"). b(1).", 0, "a(x = \"two\nlines\").\n\nb(1).\n\n"},
        // A word that spans lines and leaves a command that parses is what the text says.
        {"word through the next clause", "a(x = 'foo).\nb(y = ').\nc(1).", 0,
         "a(x = 'foo).\\nb(y = ').\n\nc(1).\n\n"},
        // A stray quote pairs with the next clause's quote and its command fails: read again with
        // words ending on their line, only that command is lost.
        {"stray quote in a word", "a(x = lay'out).\nb(y = 'z').\nc(2).", 2, "b(y = z).\n\nc(2).\n\n"},
        {"stray quote in a functor", "a(1).\n'b(x = 1).\nc(y = 'z').\nd(2).", 2,
         "a(1).\n\nc(y = z).\n\nd(2).\n\n"},
        // The multi-line word is met while recovering from another error.
        {"met in error recovery", "a(1).\nb(x = \\'y).\nc(2).\nd(w = 'k').\n", 2,
         "a(1).\n\nc(2).\n\nd(w = k).\n\n"},
        {"a failing command after the fallback", "a(x = p'q).\nb(e = 1).\nc(y = 'k').\n", 4, "c(y = k).\n\n"},
        // A word running to the end of the text has no closing quote: its quote is stray.
        {"no closing quote", "a(1).\nb(x = 'open\nc(2).\nd(3).", 2, "a(1).\n\nd(3).\n\n"},
    };
    CheckTexts(cases);

    PrologTerm* word = ReadOne("a(k = 'line\nbreak', t = 'two\n\nends').");
    REQUIRE(word);
    CHECK(std::string(word->AttributeValue("k")->WordValue()) == "line\nbreak");
    CHECK(std::string(word->AttributeValue("t")->WordValue()) == "two\n\nends");
    delete word;
}

TEST_CASE("damaged quotes pairing across many lines keep every sound clause")
{
    // Each damaged word's quote pairs with the next line's: every command holding one is read
    // again, and the sound clauses between them stay.
    std::string pairs;
    for (int n = 0; n < 2000; ++n)
        pairs += "f(x = lay'out). g(n = " + std::to_string(n) + ").\n";
    Result r = Parse(pairs);
    CHECK(r.clauses == 2000);
    CHECK(r.errors == 4000);
    CHECK(r.written.find("g(n = 1999).") != std::string::npos);

    // Escaped quotes that one late quote closes, with a long tail after it: the readings that
    // fail cost more than the text, so words end on their line for the rest of it, with the
    // same clauses kept.
    std::string tail = "f(\\'1). g(n = 0).\n";
    for (int n = 1; n < 5000; ++n)
        tail += "f(\\'1). g(n = " + std::to_string(n) + ").\n";
    tail += "'";
    for (int n = 0; n < 30000; ++n)
        tail += ", c = 1";
    Result t = Parse(tail);
    CHECK(t.clauses == 5000);
    CHECK(t.written.find("g(n = 4999).") != std::string::npos);
}

TEST_CASE("a file's CR LF pairs are line ends, in strings too; a lone CR is a stray character")
{
    std::string path = morvatest::ScratchDir("clause_line_ends") + "\\lines.ind";
    REQUIRE(morvatest::WriteFile(path, "a(s = \"one\r\ntwo\r\r\n\",\r\n  w = 'x\ry').\r\n\r\nb(1).\r\n"));
    PrologDatabase db;
    CHECK(db.Read(path.c_str()));
    REQUIRE(db.Number() == 2);
    PrologTerm* a = reinterpret_cast<PrologTerm*>(db.First()->Data());
    CHECK(std::string(a->AttributeValue("s")->StringValue()) == "one\ntwo\r\n");
    CHECK(std::string(a->AttributeValue("w")->WordValue()) == "x\ry");
    // A quoted word spans a CR LF line end as a line feed; where its command fails, it ends there.
    REQUIRE(morvatest::WriteFile(path, "a(w = 'x\r\ny').\r\nb(1).\r\n"));
    PrologDatabase split;
    CHECK(split.Read(path.c_str()));
    REQUIRE(split.Number() == 2);
    CHECK(std::string(reinterpret_cast<PrologTerm*>(split.First()->Data())->AttributeValue("w")->WordValue()) ==
          "x\ny");
    REQUIRE(morvatest::WriteFile(path, "a(w = x'y).\r\nb(v = 'z').\r\nc(1).\r\n"));
    PrologDatabase stray;
    CHECK_FALSE(stray.Read(path.c_str()));
    CHECK(stray.Number() == 2);

    REQUIRE(morvatest::WriteFile(path, "a(1).\r\nb(x = 1,\r  y = 2).\r\nc(3).\r\n"));
    PrologDatabase lone;
    CHECK_FALSE(lone.Read(path.c_str()));
    CHECK(lone.GetErrorCount() == 2);
    CHECK(lone.Number() == 2);
}

// Quoted texts are scanned and copied many bytes at a time: an escape, a line end or the closing
// quote at any place in such a step, and a text ending right at the end of the input, must read
// as one character at a time would.
TEST_CASE("escapes and line ends read the same wherever they fall in a long quoted text")
{
    struct Escape
    {
        const char* what;
        char quote;
        const char* written;  // as it stands between the quotes
        const char* read;
        bool fileText;  // read from a file, where CR LF is a line end
    } escapes[] = {
        {"escaped quote", '"', "\\\"", "\"", false},
        {"escaped backslash", '"', "\\\\", "\\", false},
        {"backslash before another letter", '"', "\\n", "\\n", false},
        {"backslash before a quote of the other kind", '"', "\\'", "\\'", false},
        {"line feed", '"', "\n", "\n", false},
        {"CR LF in a file", '"', "\r\n", "\n", true},
        {"lone CR in a file", '"', "\rz", "\rz", true},
        {"CR LF outside a file", '"', "\r\n", "\r\n", false},
        {"escaped quote in a word", '\'', "\\'", "'", false},
        {"new line in a word", '\'', "\\n", "\n", false},
        {"escaped backslash in a word", '\'', "\\\\", "\\", false},
        {"double quote in a word", '\'', "\"", "\"", false},
    };
    std::string path = morvatest::ScratchDir("clause_escapes") + "\\escapes.ind";
    for (const Escape& e : escapes) {
        CAPTURE(e.what);
        for (size_t before = 0; before <= 40; ++before) {
            CAPTURE(before);
            // Every length of text after it that is copied in pieces shorter than sixteen
            // bytes, and longer; no two bytes alike nearby, so a piece out of place shows.
            for (size_t after = 0; after <= 34; after += after < 18 ? 1 : 16) {
                CAPTURE(after);
                std::string head, tail;
                for (size_t i = 0; i < before; ++i)
                    head += (char)('a' + i % 13);
                for (size_t i = 0; i < after; ++i)
                    tail += (char)('A' + i % 26);
                std::string quoted = std::string(1, e.quote) + head + e.written + tail + e.quote;
                std::string text = "f(v = " + quoted + ", w = 1).";
                std::string expected = head + e.read + tail;
                PrologDatabase db;
                if (e.fileText) {
                    REQUIRE(morvatest::WriteFile(path, text));
                    CHECK(db.Read(path.c_str()));
                } else
                    CHECK(db.ReadFromBuffer(text.data(), text.size()));
                REQUIRE(db.Number() == 1);
                PrologTerm* clause = reinterpret_cast<PrologTerm*>(db.First()->Data());
                PrologTerm* v = clause->AttributeValue("v");
                REQUIRE(v);
                CHECK(v->Type() == (e.quote == '"' ? PrologString : PrologWord));
                const char* read = e.quote == '"' ? v->StringValue() : v->WordValue();
                CHECK(std::string(read) == expected);
                // The text closes where it should: the attribute after it reads.
                CHECK(clause->Number() == 3);
                PrologTerm* w = clause->AttributeValue("w");
                REQUIRE(w);
                CHECK(w->IntegerValue() == 1);
            }
        }
    }
}

// A text whose last token ends at its very last byte, with no room after it: every kind of
// token, read from a buffer of exactly its size.
TEST_CASE("a token at the very end of the text reads whole")
{
    const char* lasts[] = {"abcdefghijklmnopqrstuvwxyz", "a", "abcdefgh", "abcdefghi", "\"0123456789abcdefghij\"",
                           "'0123456789abcdefghij'", "\"x\\\"y\"", "1234567890", "-21", "1.5e+10"};
    for (const char* last : lasts) {
        CAPTURE(last);
        std::string text = std::string("f(x = 1). g(v = ") + last + ").";
        // The clause is cut before its close: one error, the clause before it stays.
        std::string cut = text.substr(0, text.size() - 2);
        Result r = Parse(cut);
        CHECK(r.errors == 1);
        CHECK(r.clauses == 1);
        Result whole = Parse(text);
        CHECK(whole.errors == 0);
        CHECK(whole.clauses == 2);
    }
}

TEST_CASE("integers at the ends of their range, with signs and leading zeros")
{
    struct Case
    {
        const char* text;
        bool read;
        long value;
    } cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+2147483647", true, 2147483647L},
        {"-2147483648", true, -2147483647L - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"4294967296", false, 0},
        {"4294967297", false, 0},
        {"-4294967295", false, 0},
        {"1099511627776", false, 0},
        // Twelve characters and thirteen, with and without a sign: longer integers take their
        // value another way.
        {"002147483647", true, 2147483647L},
        {"-02147483648", true, -2147483647L - 1},
        {"+002147483647", true, 2147483647L},
        {"-002147483648", true, -2147483647L - 1},
        {"0002147483648", false, 0},
        {"-0000000000001", true, -1},
        {"99999999999999999999999999", false, 0},
        {"000000000000000000000000002147483647", true, 2147483647L},
        {"-00000000000000000000000000002147483648", true, -2147483647L - 1},
        {"0000000000000000000000000000000000000007", true, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        std::string text = std::string("f(n = ") + c.text + "). g(1).";
        PrologDatabase db;
        db.ReadFromString(text.c_str());
        if (!c.read) {
            CHECK(db.GetErrorCount() == 2);
            CHECK(db.Number() == 1);
            continue;
        }
        CHECK(db.GetErrorCount() == 0);
        REQUIRE(db.Number() == 2);
        PrologTerm* n = reinterpret_cast<PrologTerm*>(db.First()->Data())->AttributeValue("n");
        REQUIRE(n);
        CHECK(n->Type() == PrologInteger);
        CHECK(n->IntegerValue() == c.value);
    }
}

// Words of equal text share one copy, whether the reader met them or a clause was made with them:
// words of every length up to the longest shared.
TEST_CASE("words read and words made share one copy of their text")
{
    std::string text;
    std::vector<std::string> words;
    for (size_t n = 1; n <= 40; ++n) {
        std::string word;
        for (size_t i = 0; i < n; ++i)
            word += (char)('a' + (i * 7 + n) % 26);
        word[0] = 'q';
        words.push_back(word);
        text += "f(" + word + ", '" + word + "', v = " + word + ").\n";
    }
    PrologDatabase db;
    REQUIRE(db.ReadFromString(text.c_str()));
    REQUIRE(db.Number() == (int)words.size());
    qzNode* node = db.First();
    for (const std::string& word : words) {
        CAPTURE(word);
        PrologTerm* clause = reinterpret_cast<PrologTerm*>(node->Data());
        node = node->Next();
        PrologTerm made(word.c_str());
        const char* shared = made.Functor();
        CHECK(std::string(shared) == word);
        PrologTerm* bare = clause->GetFirst()->GetNext();
        CHECK(bare->WordValue() == shared);
        CHECK(bare->GetNext()->WordValue() == shared);
        CHECK(clause->AttributeValue("v")->WordValue() == shared);
    }
}

// The reader finds a short word by its length and bytes: a word made first is found so, and words
// alike but for one byte or their length stay apart, wherever that byte lies in the eight.
TEST_CASE("short words made before they are read are shared, and words alike but for one byte are not")
{
    std::vector<std::string> words;
    for (size_t n = 1; n <= 9; ++n) {
        std::string word(n, 'k');
        word[0] = 'w';
        words.push_back(word);
        for (size_t at = 1; at < n; ++at) {
            std::string other = word;
            other[at] = 'z';
            words.push_back(other);
        }
    }
    // Made first (each made word keeps its text shared for the program's life), then read.
    std::vector<const char*> shared;
    std::string text;
    for (const std::string& word : words) {
        PrologTerm made(word.c_str());
        shared.push_back(made.Functor());
        text += "f(" + word + ").\n";
    }
    PrologDatabase db;
    REQUIRE(db.ReadFromString(text.c_str()));
    REQUIRE(db.Number() == (int)words.size());
    qzNode* node = db.First();
    for (size_t i = 0; i < words.size(); ++i, node = node->Next()) {
        CAPTURE(words[i]);
        PrologTerm* read = reinterpret_cast<PrologTerm*>(node->Data())->GetFirst()->GetNext();
        CHECK(std::string(read->WordValue()) == words[i]);
        CHECK(read->WordValue() == shared[i]);
    }
}

TEST_CASE("the error handler hears each syntax error")
{
    reports.clear();
    PrologDatabase db(Collect);
    CHECK_FALSE(db.ReadFromString("a(1). x = 1. b(2)."));
    CHECK(db.GetErrorCount() == 2);
    REQUIRE(reports.size() == 2);
    CHECK(reports[0].first == 2);
    CHECK(reports[0].second == "syntax error");
    // A later read starts a new count.
    CHECK(db.ReadFromString("c(3)."));
    CHECK(db.GetErrorCount() == 0);
    CHECK(db.Number() == 3);
    PrologDatabase quiet;  // the last constructed database's handler is the one used
    reports.clear();
    quiet.ReadFromString("x = 1.");
    CHECK(reports.empty());
}

TEST_CASE("long argument lists read; only nesting is bounded")
{
    // Far more attributes and list elements than a fixed parse stack allowed.
    std::string text = "big(";
    for (int i = 0; i < 5000; ++i)
        text += "a" + std::to_string(i) + " = " + std::to_string(i) + ", ";
    text += "l = [";
    for (int i = 0; i < 5000; ++i)
        text += (i ? ", " : "") + std::to_string(i) + ".5";
    text += "]).";
    PrologDatabase db;
    CHECK(db.ReadFromString(text.c_str()));
    REQUIRE(db.Number() == 1);
    PrologTerm* clause = reinterpret_cast<PrologTerm*>(db.First()->Data());
    CHECK(clause->Number() == 5002);
    CHECK(clause->AttributeValue("l")->Number() == 5000);
    long v = 0;
    clause->GetAttributeValue("a4999", v);
    CHECK(v == 4999);

    auto nested = [](int depth) {
        std::string s = "a(1). f(x = ";
        s += std::string(depth, '[');
        s += "1";
        s += std::string(depth, ']');
        s += "). b(2).";
        return s;
    };
    Result fine = Parse(nested(400));
    CHECK(fine.errors == 0);
    CHECK(fine.clauses == 3);
    Result deep = Parse(nested(100000));
    CHECK(deep.errors == 2);
    CHECK(deep.written == "a(1).\n\nb(2).\n\n");
}

TEST_CASE("reading appends, and absent input changes nothing")
{
    PrologDatabase db;
    CHECK(db.ReadFromString("a(1)."));
    CHECK(db.ReadFromString("b(2)."));
    CHECK(db.Number() == 2);
    CHECK_FALSE(db.ReadFromString(nullptr));
    CHECK_FALSE(db.Read("Z:\\no\\such\\folder\\file.ind"));
    CHECK_FALSE(db.Read(nullptr));
    CHECK(db.GetErrorCount() == 0);
    CHECK(db.Number() == 2);
}

TEST_CASE("reals read as the C library converts their text")
{
    // Short decimals take a quick path; long ones and large exponents the
    // library's conversion. Both must agree with it to the last bit.
    std::string text = "r(";
    std::vector<std::string> numbers;
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
    for (int i = 0; i < 4000; ++i) {
        std::string whole = std::to_string(next() % (i % 3 ? 1000 : 100000000));
        std::string fraction = std::to_string(next());
        fraction = std::string(next() % 4, '0') + fraction.substr(0, 1 + next() % 12);
        std::string n = (i % 2 ? "-" : "") + whole + "." + fraction;
        if (i % 4 == 0)
            n += "e" + std::string(i % 8 ? "-" : "+") + std::to_string(next() % 30);
        numbers.push_back(n);
        text += (i ? ", " : "") + n;
    }
    // Where the quick path ends: twelve digits a side and fifteen in all, four of exponent, and a
    // power of ten past 22 once the fraction's last zeros are left out.
    const char* edges[] = {"999999999999.999",  "1234567890123.5",  "123456789012.1234", "0.123456789012",
                           "0.1234567890123",   "-0.0",             "+0.000e+0000",      "1.0e+22",
                           "1.00e+23",          "1.0e+00023",       "10.00e-21",         "1.5e-22",
                           "1.5e-23",           "12.3400e-0020",    "7.0e+0012",        "3.4028234e+038",
                           "1.5e-045",          "000000000001.5",   "0000000000001.5",   "-100000000000.000"};
    for (const char* edge : edges) {
        numbers.push_back(edge);
        text += std::string(", ") + edge;
    }
    numbers.push_back("0.000000000000000000000000000000000000000001");
    text += ", 0.000000000000000000000000000000000000000001).";
    PrologDatabase db;
    REQUIRE(db.ReadFromString(text.c_str()));
    PrologTerm* clause = reinterpret_cast<PrologTerm*>(db.First()->Data());
    PrologTerm* element = clause->GetFirst()->GetNext();
    for (const std::string& n : numbers) {
        CAPTURE(n);
        REQUIRE(element);
        CHECK(element->RealValue() == (float)strtod(n.c_str(), nullptr));
        element = element->GetNext();
    }
}

TEST_CASE("a diagram file with one damaged byte loses only the clause that holds it")
{
    std::string file = R"(diagram(id = 1,
  parent = 1,
  title = "Pumps \"north\"",
  scale = 1,
  print_file = "C:\\out\\pumps.ps",
  snap_to_grid = "true",
  layout_width = 600,
  layout_height = 600,
  show_palette = 1).

node(type = 'Process',
  id = 2,
  name = "Main \"A\" pump",
  images = [3]).

node_image(id = 3,
  type = 'Process',
  x = 100,
  y = 50,
  text = "C:\\models\\pump.txt").

node(type = 'Tank',
  id = 4,
  images = [5]).

node_image(id = 5,
  type = 'Tank',
  x = 200,
  y = 50).

arc(type = 'Flow',
  id = 6,
  connections = [2, 4],
  images = [7]).

arc_image(id = 7,
  from = 3,
  to = 5,
  label = "to \"tank\"").

node(type = 'Valve',
  id = 8,
  images = [9]).

node_image(id = 9,
  type = 'Valve',
  x = 300,
  y = 50).

'Card Note'(id = 10,
  text = "end").
)";
    PrologDatabase whole;
    REQUIRE(whole.ReadFromBuffer(file.data(), file.size()));
    REQUIRE(whole.Number() == 10);

    size_t at = file.find("layout_height");
    REQUIRE(at != std::string::npos);
    file[at + 3] = '\'';  // lay'out_height
    Result r = Parse(file);
    CHECK_FALSE(r.ok);
    CHECK(r.clauses == 9);
    std::ostringstream rest;
    for (qzNode* node = whole.First()->Next(); node; node = node->Next())
        reinterpret_cast<PrologTerm*>(node->Data())->WriteClause(rest);
    CHECK(r.written == rest.str());
}

// A file is read a piece at a time: wherever a piece ends (inside a word, a number, a quote, an
// escape, a CR LF pair, a comment, a damaged command), the clauses, the errors and whether the
// text ended in a comment are those of the whole text read at once.
TEST_CASE("a file read a piece at a time reads as its whole text, wherever the pieces end")
{
    std::string longString(300, 'x');
    std::string deep, deepEnd;
    for (int d = 0; d < 40; ++d) {
        deep += "[n" + std::to_string(d) + ", ";
        deepEnd += "]";
    }
    const std::string body = "/* a comment / * with stars ** */index(version = 3, top_card = 1).\r\n"
                             "card(id = 2147483647, low = -2147483648, r = 3.4028234e+038, tiny = 1.5e-045,\r\n"
                             "  x = 1.25e+3, neg = -0.5, name = \"say \\\"hi\\\"\\\\ \\n\r\nnext\",\r\n"
                             "  'quoted word' = 'it\\'s', list = [a, [b, c], []]).\r\n"
                             "long(text = \"" + longString + "\", deep = " + deep + "leaf" + deepEnd + ").\r\n"
                             "over(n = 2147483648). big(r = 1e+039). after(ok).\r\n"
                             "spans('a word\r\nover lines', 'x). ok(1).\r\n"
                             "stray(\\\"x). bad(,). g(n = 1). -. \x1a mid(1).\r\n";
    struct Case {
        std::string what;
        std::string text;
    } cases[] = {
        {"sound and damaged clauses", body},
        {"a final Ctrl-Z", body + "end(1).\x1a"},
        {"ends inside a comment", body + "end(1). /* open"},
        {"ends inside a quote", body + "end(1). tail(x = \"abc"},
        {"ends inside a clause", body + "end(1). tail(x = 12"},
        {"ends with a lone CR", body + "end(1).\r"},
    };
    std::string path = morvatest::ScratchDir("clause_pieces") + "\\file.ind";
    for (const Case& c : cases) {
        CAPTURE(c.what);
        REQUIRE(morvatest::WriteFile(path, c.text));
        std::string whole = c.text;
        if (!whole.empty() && whole.back() == '\x1a')
            whole.pop_back();
        PrologDatabase expected;
        bool expectedComment = false;
        int expectedResult = PrologParse(&expected, whole.c_str(), whole.size(), true, &expectedComment);
        int expectedErrors = expected.GetErrorCount();
        CHECK(expected.Number() >= 5);
        CHECK(expectedErrors >= 5);
        std::string written = Written(expected);
        std::vector<size_t> chunks = {100, 257, 1000, PrologReadChunk};
        for (size_t chunk = 1; chunk <= 70; ++chunk)
            chunks.push_back(chunk);
        for (size_t chunk : chunks) {
            CAPTURE(chunk);
            FILE* file = fopen(path.c_str(), "rb");
            REQUIRE(file);
            PrologDatabase read;
            bool comment = false, failed = true;
            CHECK(PrologParseFile(&read, file, chunk, &comment, &failed) == expectedResult);
            fclose(file);
            CHECK_FALSE(failed);
            CHECK(comment == expectedComment);
            CHECK(read.GetErrorCount() == expectedErrors);
            CHECK(Written(read) == written);
        }
    }
    // Quotes that no quote closes, over more than a megabyte: each is looked for to the end of
    // the file, past what the buffer held.
    std::string open;
    for (int n = 0; n < 60000; ++n)
        open += "f(x = \\\"a). g(n = " + std::to_string(n) + ").\r\n";
    REQUIRE(morvatest::WriteFile(path, open));
    PrologDatabase whole, pieces;
    PrologParse(&whole, open.c_str(), open.size(), true);
    FILE* file = fopen(path.c_str(), "rb");
    REQUIRE(file);
    bool failed = true;
    PrologParseFile(&pieces, file, PrologReadChunk, nullptr, &failed);
    fclose(file);
    CHECK_FALSE(failed);
    CHECK(whole.Number() == 60000);
    CHECK(pieces.GetErrorCount() == whole.GetErrorCount());
    CHECK(Written(pieces) == Written(whole));
}
