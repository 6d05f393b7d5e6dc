// The HTML viewer's shared strings and its attribute scanner.
#include <doctest/doctest.h>

#include "addons/html/qzHtmlString.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes the text by its Length(), not up to the first zero, so a wrong stored length shows in
// every comparison.
std::string S(const qzHtmlString& s) { return std::string(s.Chars(), size_t(s.Length())); }

}  // namespace

TEST_CASE("copies share a body until one of them changes")
{
    qzHtmlString first("page");
    qzHtmlString copy(first);
    // Copying takes no new text; the append after it must give the copy a body of its own and
    // leave the first string alone.
    CHECK(copy.SharesBody(first));
    copy += ".htm";
    CHECK(!copy.SharesBody(first));
    CHECK(S(first) == "page");
    CHECK(S(copy) == "page.htm");

    qzHtmlString shared = first;
    shared.UpperCase();  // copies the shared body first
    CHECK(S(shared) == "PAGE");
    CHECK(S(first) == "page");

    qzHtmlString alone("Mixed");
    // Kept as an address, not a text: an unchanged pointer shows that no new body was made.
    const char* before = alone.Chars();
    alone.LowerCase();  // no other holder: changed in place
    CHECK(alone.Chars() == before);
    CHECK(S(alone) == "mixed");

    // Appending a string to itself reads its text before the body goes.
    qzHtmlString twice("ab");
    // Source and target are the same body here, the hard case for an append that replaces it.
    twice += twice;
    CHECK(S(twice) == "abab");

    qzHtmlString assigned("x");
    assigned = first;
    CHECK(assigned.SharesBody(first));
    // Assigning a string to itself must not let go of its text.
    assigned = assigned;
    CHECK(S(assigned) == "page");
}

TEST_CASE("equality: a string without a body equals no text")
{
    // A string without a body still reads as empty text of length 0, yet it is not equal to "",
    // which has a body.
    qzHtmlString none;
    CHECK(none.Length() == 0);
    CHECK(std::string(none.Chars()).empty());
    CHECK(!(none == ""));
    CHECK(!none.NotEmpty());
    CHECK(none == qzHtmlString());  // two strings without a body
    CHECK(!(none == qzHtmlString("")));
    CHECK(qzHtmlString("") == "");
    CHECK(!qzHtmlString("").NotEmpty());
    CHECK(qzHtmlString("Abc") == "Abc");
    CHECK(!(qzHtmlString("Abc") == "abc"));  // case counts
    CHECK(qzHtmlString("Abc") == qzHtmlString("Abc"));
    CHECK(!(qzHtmlString("Abc") == qzHtmlString("Abcd")));
    // A null pointer makes a string with an empty body, unlike the default constructor.
    CHECK(qzHtmlString((const char*)nullptr) == "");
    CHECK(none[0] == 0);
    CHECK(qzHtmlString("ab")[1] == 'b');
    // Indices at or past the end and negative ones give 0.
    CHECK(qzHtmlString("ab")[2] == 0);
    CHECK(qzHtmlString("ab")[-1] == 0);
}

TEST_CASE("substrings keep to the text")
{
    const qzHtmlString text("abcdef");
    // A start before the text counts from 0 with the count unchanged, so -5, 2 gives "ab"; a count
    // past the end is cut, and a negative one gives nothing.
    struct Case {
        int position, count;
        const char* expected;
    } cases[] = {
        {0, 3, "abc"}, {2, 2, "cd"}, {4, 100, "ef"}, {6, 1, ""}, {100, 3, ""}, {-5, 2, "ab"}, {1, -1, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.position);
        CAPTURE(c.count);
        CHECK(S(text.Mid(c.position, c.count)) == c.expected);
    }
    CHECK(S(text.Left(2)) == "ab");
    CHECK(S(text.Left(10)) == "abcdef");
    CHECK(S(text.Right(2)) == "ef");
    CHECK(S(text.Right(6)) == "abcdef");
    CHECK(S(text.Right(60)) == "abcdef");
    CHECK(S(qzHtmlString("abcdef", 3)) == "abc");
    CHECK(S(qzHtmlString("ab", 30)) == "ab");
}

TEST_CASE("numbers, joins and the other changes")
{
    // The suffixes and the cast pick the constructor for each number type.
    CHECK(S(qzHtmlString(-12L)) == "-12");
    CHECK(S(qzHtmlString(65535u)) == "65535");
    CHECK(S(qzHtmlString((unsigned short)7)) == "7");
    CHECK(S(qzHtmlString(2.5)) == "2.5");
    CHECK(S(qzHtmlString('x')) == "x");
    CHECK(S('<' + qzHtmlString("b") + '>') == "<b>");
    CHECK(S("a" + qzHtmlString("b") + "c") == "abc");

    qzHtmlString padded("ab");
    // Pad takes the final length, not the number to add: 5 adds three dots to "ab", and 2 changes
    // nothing on a longer text.
    padded.Pad(5, '.');
    CHECK(S(padded) == "ab...");
    padded.Pad(2, '-');
    CHECK(S(padded) == "ab...");
    padded.TrimRight('.');
    CHECK(S(padded) == "ab");

    CHECK(S(qzHtmlString("\"a b\"").Unquote()) == "a b");
    CHECK(S(qzHtmlString("'x'").Unquote()) == "x");
    // A leading quote alone decides; a text that does not start with one is left as it is.
    CHECK(S(qzHtmlString("\"ab").Unquote()) == "a");  // the last character goes whatever it is
    CHECK(S(qzHtmlString("plain").Unquote()) == "plain");
    CHECK(S(qzHtmlString("\"").Unquote()) == "");

    const qzHtmlString blanks("a b\r\nc");
    const qzHtmlString escaped = blanks.EscapeBlanks();
    // Each blank becomes 0x10 and the character with its high bit set: 0x20 gives 0xA0, 0x0D gives
    // 0x8D, 0x0A gives 0x8A. The literals are split because a b or c right after \xA0 or \x8A
    // would be read as another hex digit.
    CHECK(S(escaped) == std::string("a\x10\xA0") + "b\x10\x8D\x10\x8A" + "c");
    CHECK(S(escaped.UnescapeBlanks()) == "a b\r\nc");
}

TEST_CASE("streams")
{
    std::ostringstream out;
    out << qzHtmlString("one") << '|' << qzHtmlString();
    CHECK(out.str() == "one|");

    std::istringstream in("  first\tsecond   ");
    qzHtmlString word;
    in >> word;
    CHECK(S(word) == "first");
    in >> word;
    CHECK(S(word) == "second");
    in >> word;
    // Only blanks were left, so the read fails and the word keeps its old text.
    CHECK(in.fail());
    CHECK(S(word) == "second");

    const std::string long_word(700, 'w');  // more than the reader's 256-byte steps
    std::istringstream big(long_word);
    qzHtmlString read;
    big >> read;
    CHECK(S(read) == long_word);
    // Reaching the end while reading a word sets the end mark but still delivers the word.
    CHECK(big.eof());
}

TEST_CASE("NextAttribute reads a tag's pairs")
{
    // Quotes do not hold a value together at a blank: "two words" gives the value two and then a
    // name words". Single quotes are kept as part of the value, and a name without '=' gets an
    // empty value.
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {"SRC = \"a.gif\" ALIGN=LEFT", {{"SRC", "a.gif"}, {"ALIGN", "LEFT"}}},
        {"ISMAP", {{"ISMAP", ""}}},
        {"=x", {{"", "x"}}},
        {"ISMAP SRC=b.gif", {{"ISMAP", ""}, {"SRC", "b.gif"}}},
        {"ALT=\"two words\" X=1", {{"ALT", "two"}, {"words\"", ""}, {"X", "1"}}},
        {"A='q' B=", {{"A", "'q'"}, {"B", ""}}},
        {"   ", {}},
        {"", {}},
        {"Width=10 height=\"20\"", {{"Width", "10"}, {"height", "20"}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        const char* cursor = c.text;
        qzHtmlString name, value;
        for (const auto& expected : c.pairs) {
            // Each call moves the cursor past the pair it read; the text itself is not changed.
            REQUIRE(NextAttribute(&cursor, name, value));
            CHECK(S(name) == expected.first);
            CHECK(S(value) == expected.second);
        }
        // After the last pair the call fails and clears both strings, so no old value is left in
        // them.
        CHECK(!NextAttribute(&cursor, name, value));
        CHECK(S(name).empty());
        CHECK(S(value).empty());
    }
}
