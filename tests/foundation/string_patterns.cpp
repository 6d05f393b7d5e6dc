// Substring views and the pattern operations: extraction around matches in both directions,
// deletion, substitution, splitting, counting, stripping, view assignment and regular expressions.
#include <doctest/doctest.h>

#include "foundation/qzRegex.h"
#include "foundation/qzString.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The length has to be passed on: a view points into a longer text, which goes on after the view's
// last character.
std::string Text(const qzSubString& v)
{
    return std::string(v.Chars(), v.Length());
}

// One list receives the errors of strings and of regular expressions, in the order they occur. It
// is static because the handlers are plain function pointers without captures, and the destructor
// restores both saved handlers.
struct Recorder {
    static std::vector<std::string> seen;
    qzStringErrorFunc savedString;
    qzRegexErrorFunc savedRegex;
    Recorder() : savedString(qzStringErrorHandler), savedRegex(qzRegexErrorHandler)
    {
        seen.clear();
        // One function serves as both handlers, since each receives a kind and a message.
        qzStringErrorHandler = qzRegexErrorHandler = [](const char* kind, const char* msg) {
            seen.push_back(std::string(kind) + ": " + msg);
        };
    }
    ~Recorder()
    {
        qzStringErrorHandler = savedString;
        qzRegexErrorHandler = savedRegex;
    }
};
std::vector<std::string> Recorder::seen;

}  // namespace

TEST_CASE("Before, Through, After, From and At around every kind of pattern, both directions")
{
    qzString s("abcabc");
    qzString other("xcx");
    qzString cString("c");
    qzRegex cRegex("c");
    // The start selects which 'c' of "abcabc" is found, the one at 2 or the one at 5, and the five
    // texts follow from that. A negative start searches backwards: -1 begins at index 5, and -2 at
    // index 4, so the latter reaches the 'c' at 2.
    struct Row {
        int start;
        const char* before;
        const char* through;
        const char* after;
        const char* from;
        const char* at;
    } rows[] = {
        {0, "ab", "abc", "abc", "cabc", "c"},
        {2, "ab", "abc", "abc", "cabc", "c"},
        {3, "abcab", "abcabc", "", "c", "c"},
        {-1, "abcab", "abcabc", "", "c", "c"},  // backwards from the end
        {-2, "ab", "abc", "abc", "cabc", "c"},
    };
    for (const Row& r : rows) {
        CAPTURE(r.start);
        // Each kind of pattern goes through the same five comparisons, so a difference between
        // overloads shows up against the same row.
        auto check = [&](qzSubString before, qzSubString through, qzSubString after, qzSubString from,
                         qzSubString at) {
            CHECK(Text(before) == r.before);
            CHECK(Text(through) == r.through);
            CHECK(Text(after) == r.after);
            CHECK(Text(from) == r.from);
            CHECK(Text(at) == r.at);
        };
        int st = r.start;
        check(s.Before('c', st), s.Through('c', st), s.After('c', st), s.From('c', st), s.At('c', st));
        check(s.Before("c", st), s.Through("c", st), s.After("c", st), s.From("c", st), s.At("c", st));
        check(s.Before(cString, st), s.Through(cString, st), s.After(cString, st), s.From(cString, st),
              s.At(cString, st));
        // This pattern is a view of the middle character of "xcx". An overload that ignored the
        // view's length would look for "cx" and find nothing.
        qzSubString cView = other.At(1, 1);
        check(s.Before(cView, st), s.Through(cView, st), s.After(cView, st), s.From(cView, st),
              s.At(cView, st));
        check(s.Before(cRegex, st), s.Through(cRegex, st), s.After(cRegex, st), s.From(cRegex, st),
              s.At(cRegex, st));
    }

    CHECK(Text(s.Before("bc")) == "a");
    CHECK(Text(s.After("bc")) == "abc");
    // Searching backwards finds the "bc" at 4, so four characters come before it.
    CHECK(Text(s.Before("bc", -1)) == "abca");
    CHECK(Text(s.From("bc", -1)) == "bc");

    qzString n("ab-12cd");
    // The sign belongs to the number, so the text divides into "ab", "-12" and "cd".
    CHECK(Text(n.At(qzRxInt)) == "-12");
    CHECK(Text(n.Before(qzRxInt)) == "ab");
    CHECK(Text(n.Through(qzRxInt)) == "ab-12");
    CHECK(Text(n.After(qzRxInt)) == "cd");

    // By position.
    CHECK(Text(s.Before(2)) == "ab");
    // Through includes the character at the position and After begins behind it, whereas Before
    // stops ahead of it and From starts with it.
    CHECK(Text(s.Through(2)) == "abc");
    CHECK(Text(s.After(2)) == "abc");
    CHECK(Text(s.From(2)) == "cabc");
    CHECK(Text(s.At(1, 2)) == "bc");
    CHECK(Text(s(1, 2)) == "bc");
}

TEST_CASE("a pattern not found or a range outside the text gives the empty view on the empty string")
{
    qzString s("abc");
    // The first five look for patterns that are absent. Extract(2, 2) would end at 4 in a text of
    // 3, the next two have a negative position or length, and Before(7) lies past the end.
    qzSubString views[] = {s.After("x"), s.Before("x"), s.Through('x'), s.From(qzRxInt), s.At("x"),
                           s.Extract(2, 2), s.Extract(-1, 1), s.Extract(1, -1), s.Before(7)};
    for (const qzSubString& v : views) {
        CHECK(v.Length() == 0);
        // Comparing addresses shows that such a view belongs to the shared empty string and not to
        // s, so nothing done through it can reach s.
        CHECK(&v.String() == &qzEmptyString);
    }
    CHECK(Text(s.Extract(1, 2)) == "bc");
    // An empty range at the very end is still inside the text, so this view stays attached to s.
    CHECK(&s.Extract(3, 0).String() == &s);
    CHECK(Text(s.Before("")) == "");  // an empty pattern is never found
}

// The second argument is the length of text to consider. Search returns a position and Match
// returns the length matched, and both return -1 on failure. A negative start counts back from
// that length and reverses the direction.
TEST_CASE("search and match primitives")
{
    qzString s("abcabc");
    CHECK(s.Search(0, 6, 'c') == 2);
    CHECK(s.Search(3, 6, 'c') == 5);
    CHECK(s.Search(-1, 6, 'a') == 3);
    CHECK(s.Search(-4, 6, 'c') == 2);
    CHECK(s.Search(0, 0, 'a') == -1);
    CHECK(s.Search(0, 6, "ca") == 2);
    CHECK(s.Search(0, 4, "bc") == 1);
    CHECK(s.Search(2, 4, "bc") == -1);  // would end past the given length
    CHECK(s.Search(-1, 6, "ab") == 3);
    // Going backwards, the start limits where a match may end. -3 means index 3, and the "ab" at 3
    // ends at 4, so the one at 0 is found.
    CHECK(s.Search(-3, 6, "ab") == 0);
    CHECK(s.Search(0, 6, "") == -1);

    CHECK(s.Match(3, 6, 0, "abc") == 3);
    CHECK(s.Match(3, 6, 1, "abc") == 3);
    CHECK(s.Match(0, 6, 1, "abc") == -1);  // exact: must reach the end
    CHECK(s.Match(0, 6, 0, "abd") == -1);
    // Backwards, the match must end exactly at the start position: "bc" takes up indexes 4 and 5,
    // and -1 is index 5.
    CHECK(s.Match(-1, 6, 0, "bc") == 2);
    // -4 is index 2, where the first "abc" ends. That match begins at 0, so it passes the exact
    // test, while the "bc" on the next line begins at 4 and fails it.
    CHECK(s.Match(-4, 6, 1, "abc") == 3);  // exact backwards: must begin at 0
    CHECK(s.Match(-1, 6, 1, "bc") == -1);
    CHECK(s.Match(5, 6, 0, "cx") == -1);
}

// A range that is not wholly inside the text deletes nothing and is not cut to fit: 4 + 3 = 7 runs
// past the 6 characters of "abcdef".
TEST_CASE("deletion")
{
    struct {
        const char* text;
        int pos;
        int count;
        const char* result;
    } cases[] = {
        {"abcdef", 1, 2, "adef"}, {"abcdef", 0, 6, ""},      {"abcdef", 4, 3, "abcdef"},
        {"abcdef", -1, 2, "abcdef"}, {"abcdef", 2, 0, "abcdef"},
    };
    for (auto& c : cases) {
        qzString s(c.text);
        s.Delete(c.pos, c.count);
        CHECK(s == c.result);
    }
    qzString s("abcabc");
    // Only the first match goes, so the second "bc" remains.
    s.Delete("bc");
    CHECK(s == "aabc");
    s.Delete('c', -1);
    CHECK(s == "aab");
    s.Delete(qzString("zz"));
    CHECK(s == "aab");
    qzString n("a12b3");
    n.Delete(qzRxInt);
    CHECK(n == "ab3");
    // The start applies to patterns as well: in "ab3" the search from 2 finds the "3".
    n.Delete(qzRxInt, 2);
    CHECK(n == "ab");
}

// Matches are taken from left to right without overlap, and the return value counts them. "aaaa"
// holds two separate "aa", each of which becomes one "a".
TEST_CASE("global substitution")
{
    struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
        int count;
    } cases[] = {
        {"aaaa", "aa", "a", "aa", 2},
        {"aaa", "a", "aa", "aaaaaa", 3},
        {"hello world", "o", "0", "hell0 w0rld", 2},
        {"a.b.c", ".", "", "abc", 2},
        {"abc", "x", "y", "abc", 0},
        {"", "a", "b", "", 0},
        {"abc", "", "x", "abc", 0},
        {"a", "ab", "x", "a", 0},
        {"abab", "ab", "abab", "abababab", 2},  // the replacement is not searched again
    };
    for (auto& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.pattern);
        qzString s(c.text);
        CHECK(s.SubstituteAll(c.pattern, c.replacement) == c.count);
        CHECK(s == c.result);
    }

    qzString self("ab");
    // The replacement pointer leads into the string being edited. Its old text is "ab", so 'a'
    // becomes "ab" and the remaining 'b' follows.
    CHECK(self.SubstituteAll("a", self.Chars()) == 1);  // replacement read from the old text
    CHECK(self == "abb");

    qzString digits("a1b22c333");
    CHECK(digits.SubstituteAll(qzRxInt, "#") == 3);
    CHECK(digits == "a#b#c#");
    qzString keep("abc");
    // "x*" matches nothing at position 0. Replacing an empty match would not move the search
    // forward, so the operation ends with a count of 0.
    CHECK(keep.SubstituteAll(qzRegex("x*"), "y") == 0);  // stops at an empty match
    CHECK(keep == "abc");
    CHECK(keep.SubstituteAll(qzString("b"), qzString("BB")) == 1);
    CHECK(keep == "aBBc");
}

TEST_CASE("splitting keeps empty fields but no empty last one")
{
    qzString parts[10];
    // The leading comma gives an empty first field and the double comma an empty third one, but
    // nothing is stored for the end after the last comma.
    CHECK(qzSplit(qzString(",a,,b,"), parts, 10, qzString(",")) == 4);
    CHECK(parts[0] == "");
    CHECK(parts[1] == "a");
    CHECK(parts[2] == "");
    CHECK(parts[3] == "b");
    // The third argument is the number of results there is room for; fields beyond it are dropped.
    CHECK(qzSplit(qzString(",a,,b,"), parts, 2, qzString(",")) == 2);
    CHECK(parts[1] == "a");
    CHECK(qzSplit(qzString("a--b"), parts, 10, qzString("--")) == 2);
    CHECK(parts[1] == "b");
    // An empty separator is never found, so the whole text comes back as one field.
    CHECK(qzSplit(qzString("whole"), parts, 10, qzString()) == 1);
    CHECK(parts[0] == "whole");
    CHECK(qzSplit(qzString(""), parts, 10, qzString(",")) == 0);

    // The pattern takes a run of blanks as one separator, so two spaces make no empty field. The
    // newline at the end adds none either.
    CHECK(qzSplit(qzString("a  b\tc\n"), parts, 10, qzRxWhite) == 3);
    CHECK(parts[0] == "a");
    CHECK(parts[1] == "b");
    CHECK(parts[2] == "c");
    CHECK(qzSplit(qzString("ab"), parts, 3, qzRegex("x*")) == 3);  // empty matches until n
    CHECK(parts[2] == "");

    parts[0] = "x,y";
    // The first result overwrites the source itself, so the split must hold on to the old text
    // until it is done.
    CHECK(qzSplit(parts[0], parts, 3, qzString(",")) == 2);  // the source among the results
    CHECK(parts[0] == "x");
    CHECK(parts[1] == "y");
}

TEST_CASE("frequency counts overlapping occurrences; strip trims runs")
{
    qzString s("aaaa");
    // Occurrences are counted at 0, 1 and 2. Substitution, which does not let matches overlap,
    // would find only two.
    CHECK(s.Frequency("aa") == 3);
    CHECK(s.Frequency('a') == 4);
    CHECK(s.Frequency(qzString("aaa")) == 2);
    qzString other("xaa");
    CHECK(s.Frequency(other.From(1)) == 3);
    CHECK(s.Frequency("b") == 0);

    // The first argument of Strip selects the ends: 1 the front, 2 the back, 3 both and 0 neither.
    qzString padded("  x  ");
    CHECK(Text(padded.Strip(3)) == "x");
    CHECK(Text(padded.Strip(1)) == "x  ");
    CHECK(Text(padded.Strip(2)) == "  x");
    CHECK(Text(padded.Strip(0)) == "  x  ");
    // The view refers to a temporary string, which lives until the end of the whole expression;
    // Text copies the characters before that.
    CHECK(Text(qzString("--a-").Strip(3, '-')) == "a");
    qzString blanks("   ");
    // Trimming the front uses up all the blanks, which leaves an empty view at position 3, the end
    // of the text.
    qzSubString none = blanks.Strip(3);
    CHECK(none.Length() == 0);
    CHECK(none.Position() == 3);
}

TEST_CASE("assigning to a view edits its string")
{
    qzString s("hello world");
    // Each assignment works on the result of the one before. The replacements are as long as the
    // old text, then shorter, then longer, so the rest of the string stays put, moves down or
    // moves up.
    s.At("world") = "there";
    CHECK(s == "hello there");
    s.At("hello") = "hi";
    CHECK(s == "hi there");
    s.At("there") = "everyone";
    CHECK(s == "hi everyone");
    // The source "hi" lies in the block being edited, so it must be read before that text is moved
    // or released.
    s.At("everyone") = s.Before(2);  // characters from the string's own block
    CHECK(s == "hi hi");
    // An empty range replaces nothing, so the assignment inserts at its position.
    s.At(0, 0) = "oh ";
    CHECK(s == "oh hi hi");
    // The view runs from the first space to the end, so everything behind "oh" is replaced.
    s.From(' ') = qzString("!");
    CHECK(s == "oh!");

    qzString e;
    // The range lies inside e even though e is empty, so the view belongs to e and the text
    // arrives there. The failed match further down yields a view of the shared empty string
    // instead, and that assignment is lost.
    e.At(0, 0) = "new";
    CHECK(e == "new");

    s.At("zzz") = "q";  // the empty view on the shared empty string changes nothing
    CHECK(s == "oh!");
    CHECK(qzEmptyString.Length() == 0);
    CHECK(qzEmptyStringRep.len == 0);

    Recorder rec;
    qzString full = qzReplicate('a', qzStringMaxLength);
    // Removes any report made while building the long string, so that the list at the end holds
    // the refusal alone.
    Recorder::seen.clear();
    full.At(0, 1) = "bb";
    CHECK(full.Length() == qzStringMaxLength);
    // The result would be one character too long, so nothing is replaced, not even the first
    // character.
    CHECK(full[0] == 'a');
    CHECK(Recorder::seen == std::vector<std::string>{"qzString: Requested length out of range"});
}

TEST_CASE("views compare over the shorter length, then by length")
{
    qzString s("abcdef");
    qzSubString abc = s.At(0, 3);
    CHECK(abc == "abc");
    // The three shared characters are equal, so the lengths decide: 3 - 4 = -1.
    CHECK(qzStringCompare(abc, "abcd") == -1);
    CHECK(qzStringCompare(abc, "ab") > 0);
    CHECK(qzStringCompare(abc, "abd") < 0);
    // Against a null pointer a view returns its own length, whereas a whole string returns 1. Only
    // the sign is common to both.
    CHECK(qzStringCompare(abc, (const char*)nullptr) == 3);
    CHECK(qzStringCompare(abc, qzString("abcz")) == -1);
    CHECK(qzStringCompare(qzString("abd"), abc) == 1);
    CHECK(abc == qzString("abc"));
    CHECK(abc != s.At(1, 3));
    // Two views of different strings are compared by their characters; position and owner do not
    // count.
    CHECK(s.At(3, 3) == qzString("xdef").From(1));
    // Constructing a string from a view takes just the three characters of the view and not the
    // rest of s.
    qzString copy(abc);
    CHECK(copy == "abc");

    Recorder rec;
    CHECK(abc.IsValid());
    CHECK(Recorder::seen.empty());
}

TEST_CASE("regular expressions: groups, directions, compile errors")
{
    // Groups are written \( and \) in this syntax, and a plain parenthesis matches itself. The
    // backslashes are doubled for the C++ literal.
    qzRegex pair("\\([a-z]+\\)=\\([0-9]+\\)");
    const char* text = "x key=42 y";
    int len = (int)std::strlen(text);
    int mlen = -1;
    // Returns the position of the match and stores its length in mlen: "key=42" starts at 2 and
    // has 6 characters.
    CHECK(pair.Search(text, len, mlen) == 2);
    CHECK(mlen == 6);
    int start = -1, length = -1;
    // MatchInfo reads what the last search recorded, so it must be called before the pattern is
    // used again. Group 0 is the whole match, and the groups count from 1.
    CHECK(pair.MatchInfo(start, length, 0));
    CHECK(start == 2);
    CHECK(length == 6);
    CHECK(pair.MatchInfo(start, length, 1));
    CHECK(std::string(text + start, length) == "key");
    CHECK(pair.MatchInfo(start, length, 2));
    CHECK(std::string(text + start, length) == "42");
    CHECK_FALSE(pair.MatchInfo(start, length, 3));
    start = length = 77;
    // A group number beyond what can be recorded fails and leaves both outputs as they were.
    CHECK_FALSE(pair.MatchInfo(start, length, 10));
    CHECK(start == 77);
    CHECK(length == 77);
    // Starting inside the word gives the shorter match "ey=42". From 6 on there is no letter
    // before an '=', so the search fails and mlen becomes 0.
    CHECK(pair.Search(text, len, mlen, 3) == 3);
    CHECK(mlen == 5);
    CHECK(pair.Search(text, len, mlen, 6) < 0);
    CHECK(mlen == 0);

    CHECK(qzRxInt.Match("-42", 3, 0) == 3);
    CHECK(qzRxInt.Match("42x", 3, 0) == 2);
    CHECK(qzRxInt.Match("x42", 3, 0) == -1);
    CHECK(qzRxInt.Match("x42", 3, 1) == 2);
    CHECK(qzRxInt.Match("12345", 5, -2) == 3);  // only the first three characters
    CHECK(qzRxInt.Match("12", 2, 3) == -1);
    // A backward search tries start positions from the right and takes the first that matches. At
    // index 7 that is the single last '3' and not the whole "333".
    CHECK(qzRxInt.Search("1 22 333", 8, mlen, -1) == 7);  // backwards from the last character
    CHECK(mlen == 1);
    // -4 of 6 characters is index 2. The match found there still extends forwards, over both
    // digits.
    CHECK(qzRxInt.Search("1 22 x", 6, mlen, -4) == 2);  // the match starting there runs on
    CHECK(mlen == 2);

    // The table maps every byte value to the one used in comparisons. Small letters map to
    // capitals, so "abc" matches the pattern "ABC".
    unsigned char upper[256];
    for (int i = 0; i < 256; ++i)
        upper[i] = (unsigned char)((i >= 'a' && i <= 'z') ? i - 'a' + 'A' : i);
    qzRegex folded("ABC", 1, 40, (const char*)upper);
    CHECK(folded.Match("abc", 3, 0) == 3);

    Recorder rec;
    qzRegex broken("\\(unclosed");
    REQUIRE(Recorder::seen.size() == 1);
    // Only the prefix is compared, because the rest of the text comes from the pattern compiler.
    CHECK(Recorder::seen[0].rfind("qzRegex: ", 0) == 0);
    CHECK_FALSE(broken.IsValid());
    // IsValid adds a report of its own, so the last entry is no longer the compile error.
    CHECK(Recorder::seen.back() == "qzRegex: invariant failure");
    CHECK(broken.Search(text, len, mlen) < 0);  // a pattern that did not compile matches nothing
    CHECK(broken.Match(text, len, 0) == -1);
    // A failed compile must not disturb patterns that were compiled earlier.
    CHECK(pair.IsValid());
}

TEST_CASE("patterns nested too deeply for the compiler's stack are refused as compile errors")
{
    // Builds depth openings, the inner text and as many closings: depth 2 with \( and \) around
    // "a" gives \(\(a\)\).
    auto nested = [](int depth, const char* open, const char* close, const char* inner) {
        std::string p;
        for (int i = 0; i < depth; ++i)
            p += open;
        p += inner;
        for (int i = 0; i < depth; ++i)
            p += close;
        return p;
    };
    Recorder rec;
    int mlen = 0;

    // Thousands of levels overran the stack inside the library and ended the program.
    qzRegex deep(nested(6000, "\\(", "\\)", "a").c_str());
    // The constructor reports the refusal and returns, leaving an object that can be asked to
    // search but finds nothing.
    REQUIRE(Recorder::seen.size() == 1);
    CHECK(Recorder::seen[0] == "qzRegex: Regular expression nested too deeply");
    CHECK(deep.Search("xa", 2, mlen) < 0);
    CHECK_FALSE(deep.IsValid());

    // The limit itself compiles and matches, with its groups recorded.
    Recorder::seen.clear();
    qzRegex limit(nested(500, "\\(", "\\)", "a").c_str(), 1);
    CHECK(Recorder::seen.empty());
    CHECK(limit.Search("xxa", 3, mlen) == 2);
    CHECK(mlen == 1);
    int start = 0, len = 0;
    // All the groups enclose the same "a", so group 9, like the whole match, starts at 2.
    CHECK(limit.MatchInfo(start, len, 9));
    CHECK(start == 2);
    // One level more than the 500 accepted above is refused, which fixes the limit exactly.
    qzRegex over(nested(501, "\\(", "\\)", "a").c_str());
    CHECK(Recorder::seen.size() == 1);

    // Bracketed and escaped parentheses open no group: only real groups count.
    Recorder::seen.clear();
    // "[(]" is a set holding one parenthesis. In the inner set the ']' right after the '[' is an
    // ordinary member, so the depth check has to follow the rules for sets to see where each one
    // ends.
    qzRegex literal(nested(2000, "[(]", "[)]", "[]()[:alpha:]]").c_str());
    qzRegex escaped(nested(600, "(", ")", "a").c_str());  // plain parentheses match themselves
    CHECK(Recorder::seen.empty());
    // Both patterns compile, but they require hundreds of parentheses and the text has two on each
    // side.
    CHECK(escaped.Match("((a))", 5, 0) < 0);
    CHECK(literal.Match("((a))", 5, 0) < 0);
}

TEST_CASE("the predefined patterns match the spans grep -oE finds")
{
    // Each entry: offset+length of every match, left to right, as printed by
    // `LC_ALL=C grep -obE` with the same expressions in extended syntax.
    const qzRegex* patterns[] = {&qzRxWhite, &qzRxInt,       &qzRxDouble,   &qzRxAlpha,
                                 &qzRxLowercase, &qzRxUppercase, &qzRxAlphanum, &qzRxIdentifier};
    // The eight spans of a row stand in the order of the patterns array. In "1.2.3" the third, for
    // qzRxDouble, is "0+3 3+2": "1.2" at 0, then ".3" at 3.
    struct {
        const char* word;
        const char* spans[8];
    } table[] = {
    {"-42", {"", "0+3", "0+3", "", "", "", "1+2", ""}},
    {"42x", {"", "0+2", "0+2", "2+1", "2+1", "", "0+3", "2+1"}},
    {"3.14", {"", "0+1 2+2", "0+4", "", "", "", "0+1 2+2", ""}},
    {"-0.5e10", {"", "0+2 3+1 5+2", "0+7", "4+1", "4+1", "", "1+1 3+4", "4+3"}},
    {".5", {"", "1+1", "0+2", "", "", "", "1+1", ""}},
    {"5.", {"", "0+1", "0+2", "", "", "", "0+1", ""}},
    {"1e5", {"", "0+1 2+1", "0+3", "1+1", "1+1", "", "0+3", "1+2"}},
    {"1.2E-3", {"", "0+1 2+1 4+2", "0+6", "3+1", "", "3+1", "0+1 2+2 5+1", "3+1"}},
    {"1.2e+7x", {"", "0+1 2+1 5+1", "0+6", "3+1 6+1", "3+1 6+1", "", "0+1 2+2 5+2", "3+1 6+1"}},
    {"-.5", {"", "2+1", "0+3", "", "", "", "2+1", ""}},
    {"--7", {"", "1+2", "1+2", "", "", "", "2+1", ""}},
    {"12e", {"", "0+2", "0+2", "2+1", "2+1", "", "0+3", "2+1"}},
    {"e5", {"", "1+1", "1+1", "0+1", "0+1", "", "0+2", "0+2"}},
    {"1.2.3", {"", "0+1 2+1 4+1", "0+3 3+2", "", "", "", "0+1 2+1 4+1", ""}},
    {"x-1", {"", "1+2", "1+2", "0+1", "0+1", "", "0+1 2+1", "0+1"}},
    {"a+b", {"", "", "", "0+1 2+1", "0+1 2+1", "", "0+1 2+1", "0+1 2+1"}},
    {"abc_def9", {"", "7+1", "7+1", "0+3 4+3", "0+3 4+3", "", "0+3 4+4", "0+8"}},
    {"_x", {"", "", "", "1+1", "1+1", "", "1+1", "0+2"}},
    {"9lives", {"", "0+1", "0+1", "1+5", "1+5", "", "0+6", "1+5"}},
    {"Hello", {"", "", "", "0+5", "1+4", "0+1", "0+5", "0+5"}},
    {"WORLD", {"", "", "", "0+5", "", "0+5", "0+5", "0+5"}},
    {"mixedCase42", {"", "9+2", "9+2", "0+9", "0+5 6+3", "5+1", "0+11", "0+11"}},
    {"tabs\tand  spaces", {"4+1 8+2", "", "", "0+4 5+3 10+6", "0+4 5+3 10+6", "", "0+4 5+3 10+6", "0+4 5+3 10+6"}},
    {"a1b2c3", {"", "1+1 3+1 5+1", "1+1 3+1 5+1", "0+1 2+1 4+1", "0+1 2+1 4+1", "", "0+6", "0+6"}},
    {"__init__", {"", "", "", "2+4", "2+4", "", "2+4", "0+8"}},
    {"0x1F", {"", "0+1 2+1", "0+1 2+1", "1+1 3+1", "1+1", "3+1", "0+4", "1+3"}},
    {"-", {"", "", "", "", "", "", "", ""}},
    };
    for (auto& row : table) {
        for (int p = 0; p < 8; ++p) {
            CAPTURE(row.word);
            CAPTURE(p);
            std::string found;
            int n = (int)std::strlen(row.word);
            int pos = 0;
            int mlen = 0;
            while (pos < n) {
                int at = patterns[p]->Search(row.word, n, mlen, pos);
                // An empty match would leave pos where it is and the loop would never end, so it
                // stops the scan just as a failed search does.
                if (at < 0 || mlen <= 0)
                    break;
                // Writes each match in the table's form, with one space between entries, so a row
                // is checked by a single comparison of text.
                found += (found.empty() ? "" : " ") + std::to_string(at) + "+" + std::to_string(mlen);
                // The next search begins right behind the match, so the matches do not overlap.
                pos = at + mlen;
            }
            CHECK(found == row.spans[p]);
        }
    }
}
