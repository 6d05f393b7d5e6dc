/*
 * Checks the text helpers: copying and sharing strings, converting numbers and hexadecimal pairs,
 * comparing and wildcard matching, stripping menu labels, and the date text, along with the
 * object-id counter. Most cases compare results with fixed expected values, often in tables of
 * rows. Wildcard matching is also compared with a slow reference procedure on every short input,
 * and then run on long inputs that would defeat plain backtracking. The id case depends on order,
 * since the counter is shared by the whole program and has to be untouched when the case begins.
 */
#include <doctest/doctest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/qzPooledBlocks.h"
#include "foundation/qzUtilities.h"

TEST_CASE("qzCopyString makes fresh copies, an empty one for null")
{
    // Even the copy made for null is a real allocation, which the caller releases with delete[].
    char* empty = qzCopyString(nullptr);
    REQUIRE(empty != nullptr);
    CHECK(empty[0] == 0);
    delete[] empty;
    const char* text = "card";
    char* copy = qzCopyString(text);
    CHECK(copy != text);
    CHECK(std::string(copy) == "card");
    delete[] copy;
}

TEST_CASE("qzSharedText gives one copy per text, however the texts come in turn")
{
    // Up to twelve texts asked round and round (more than the ones remembered), and each once
    // after the others: every asking of a text gives the same copy, and other texts other copies.
    for (int count : {1, 5, 8, 9, 12}) {
        CAPTURE(count);
        std::vector<std::string> texts;
        // The count is part of the text, so each pass of the outer loop asks for texts that no
        // earlier pass has used.
        for (int i = 0; i < count; ++i)
            texts.push_back("shared-" + std::to_string(count) + "-" + std::to_string(i));
        std::vector<const char*> first;
        for (const std::string& text : texts)
            first.push_back(qzSharedText(text.c_str()));
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < count; ++i) {
                std::string asked = texts[i];  // a copy of its own: found by the text, not the address
                const char* shared = qzSharedText(asked.c_str());
                CHECK(shared == first[i]);
                CHECK(std::string(shared) == texts[i]);
            }
        for (int i = 1; i < count; ++i)
            CHECK(first[i] != first[i - 1]);
    }
    // Null stays null here, unlike in qzCopyString, which turns it into an empty text.
    CHECK(qzSharedText(nullptr) == nullptr);
    CHECK(std::string(qzSharedText("")).empty());
}

TEST_CASE("the object-id counter")
{
    // Nothing else in this program draws ids before this test.
    CHECK(qzGetCurrentId() == 100);
    CHECK(qzNewId() == 100);
    CHECK(qzNewId() == 101);
    CHECK(qzGetCurrentId() == 102);
    // Registering an id at or above the counter moves the counter to one past it: 500 makes the
    // next id 501. The lower id 50 then changes nothing, and the counter stays at 502.
    qzRegisterId(500);
    CHECK(qzNewId() == 501);
    qzRegisterId(50);
    CHECK(qzGetCurrentId() == 502);
    qzRegisterId(502); // equal to the counter: moves past it
    CHECK(qzNewId() == 503);
}

TEST_CASE("parsing numbers leaves the output alone for empty or null text")
{
    // The 7 is a marker: it survives empty text, null text and a null output pointer.
    long l = 7;
    int i = 7;
    float f = 7;
    double d = 7;
    qzStringToLong("", &l);
    qzStringToLong(nullptr, &l);
    qzStringToLong("12", nullptr);
    CHECK(l == 7);
    // Leading spaces are skipped and reading stops at the first character that is not part of the
    // number. Text with no number at all, such as "abc" below, stores 0 instead of leaving the
    // output alone.
    qzStringToLong("  -42xyz", &l);
    CHECK(l == -42);
    qzStringToInt("+17", &i);
    CHECK(i == 17);
    qzStringToInt("abc", &i);
    CHECK(i == 0);
    qzStringToFloat("1.5e1", &f);
    CHECK(f == doctest::Approx(15.0));
    qzStringToDouble("2.25 cm", &d);
    CHECK(d == doctest::Approx(2.25));
    qzStringToDouble("", &d);
    CHECK(d == doctest::Approx(2.25));
}

TEST_CASE("numbers to text in static buffers")
{
    // Each result is copied into a std::string straight away, because a static buffer may be
    // overwritten by a later call.
    CHECK(std::string(qzFloatToString(1.5f, "%.2f")) == "1.50");
    CHECK(std::string(qzDoubleToString(-0.125, "%g")) == "-0.125");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not be an int expression.
    CHECK(std::string(qzIntToString(-2147483647 - 1)) == "-2147483648");
    CHECK(std::string(qzLongToString(123456789L)) == "123456789");
    // A long result is cut to the buffer, not written past it.
    std::string wide = qzDoubleToString(1.0, "%0300.1f");
    // The format asks for 300 characters; 255 remain, which with the terminator makes 256.
    CHECK(wide.size() == 255);
}

TEST_CASE("hexadecimal pairs")
{
    CHECK(qzHexToByte("7F") == 127);
    CHECK(qzHexToByte("00") == 0);
    CHECK(qzHexToByte("FF") == 255);
    CHECK(qzHexToByte("A0") == 160);
    // Two digits and a terminator fill the array. It starts with no zero in it, so reading it as a
    // string works only if qzByteToHex writes the terminator.
    char buf[3] = {'x', 'x', 'x'};
    qzByteToHex(10, buf);
    CHECK(std::string(buf) == "0A");
    qzByteToHex(255, buf);
    CHECK(std::string(buf) == "FF");
    for (int b = 0; b < 256; b++) {
        qzByteToHex(b, buf);
        CHECK(qzHexToByte(buf) == b);
    }
}

TEST_CASE("qzStringMatch")
{
    struct Case
    {
        const char* one;
        const char* two;
        Bool sub, exact, expected;
    };
    // With sub set, the first text is looked for anywhere inside the second. With neither flag,
    // comparison ends with the shorter text, so "abc" matches "ab" and an empty text matches "x";
    // exact also demands equal lengths.
    const Case cases[] = {
        {"LAB", "Label", TRUE, FALSE, TRUE},
        {"bel", "LABEL", TRUE, FALSE, TRUE},
        {"Labels", "Label", TRUE, FALSE, FALSE}, // longer never matches
        {"", "x", TRUE, FALSE, TRUE},
        {"", "x", FALSE, FALSE, TRUE},
        {"abc", "ab", FALSE, TRUE, FALSE},
        {"abc", "ab", FALSE, FALSE, TRUE},
        {"ABC", "abc", FALSE, TRUE, TRUE},
        {"abd", "abc", FALSE, TRUE, FALSE},
        {"\xc9", "\xe9", FALSE, TRUE, FALSE}, // only A to Z fold
        {nullptr, "x", TRUE, FALSE, FALSE},
        {"x", nullptr, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        CAPTURE(c.one ? c.one : "(null)");
        CAPTURE(c.two ? c.two : "(null)");
        CHECK(qzStringMatch(c.one, c.two, c.sub, c.exact) == c.expected);
    }
    const char* same = "q";
    CHECK(qzStringMatch(same, same, FALSE, TRUE));
}

TEST_CASE("wildcards")
{
    CHECK(qzIsWild("a*"));
    CHECK(qzIsWild("?"));
    CHECK_FALSE(qzIsWild("plain"));
    CHECK_FALSE(qzIsWild(nullptr));

    struct Case
    {
        const char* pattern;
        const char* text;
        Bool expected;
    };
    // An empty pattern or text never matches, not even "*" against "". A star in the text is first
    // taken as a literal match for a star in the pattern: in "*x" against "*ax" the two stars pair
    // up, then 'x' meets 'a' and the match fails.
    const Case cases[] = {
        {"*.DIA", "card.dia", TRUE},
        {"a?c", "abc", TRUE},
        {"a?c", "ac", FALSE},
        {"abc*", "abc", TRUE},
        {"abc**", "abc", TRUE},
        {"*", "", FALSE},
        {"", "x", FALSE},
        {"*", "anything", TRUE},
        {"a*b", "axxbyb", TRUE},
        {"a*b", "axxbyc", FALSE},
        {"a*c*e", "abcdef", FALSE},
        {"a*c*f", "abcdef", TRUE},
        {"*x", "*ax", FALSE},
        {"abc", "abcd", FALSE},
        {"abcd", "abc", FALSE},
        {"?", "ab", FALSE},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CAPTURE(c.text);
        CHECK(qzMatchWild(c.pattern, c.text) == c.expected);
    }
    CHECK_FALSE(qzMatchWild(nullptr, "x"));
    CHECK_FALSE(qzMatchWild("x", nullptr));
}

namespace {

// The wildcard procedure exactly as specified, without memory: exponential,
// so only for short inputs. The library's answers must equal its answers.
int Fold(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
// Matches txt from t against pat from p. The flag m tells whether the latest step matched, and it
// starts false, so a call that begins at the end of either string fails.
bool ReferenceFrom(const std::string& pat, const std::string& txt, size_t t, size_t p)
{
    bool m = false;
    while (p < pat.size() && t < txt.size()) {
        // This test comes before the one for a star, so a '*' in the text uses up a '*' in the
        // pattern as an ordinary character.
        if (Fold((unsigned char)txt[t]) == Fold((unsigned char)pat[p]) || pat[p] == '?') {
            m = true;
            p++;
            t++;
        } else if (pat[p] == '*') {
            p++;
            // A star that ends the pattern takes all the remaining text.
            if (p == pat.size()) {
                m = true;
                t = txt.size();
            } else {
                m = false;
                // Tries the rest of the pattern at each remaining position, beginning with the
                // star taking nothing.
                for (; t < txt.size() && !m; t++)
                    m = ReferenceFrom(pat, txt, t, p);
                // Undoes the loop's last step. After a success t is back where the rest matched,
                // and the outer loop walks that stretch again; after a failure it is on the last
                // character, where the rest has already failed.
                t--;
            }
        } else {
            m = false;
            break;
        }
    }
    if (p == pat.size() && t == txt.size() && m)
        return true;
    // The text has run out first: leftover stars may match nothing, so "abc**" accepts "abc", but
    // any other leftover character fails.
    if (t == txt.size() && p < pat.size() && pat[p] == '*' && m)
        return pat.find_first_not_of('*', p) == std::string::npos;
    return false;
}

} // namespace

TEST_CASE("wildcard answers equal the plain procedure's on every small input")
{
    // All patterns and texts up to four characters over a small alphabet.
    const char alphabet[] = {'a', 'B', '*', '?'};
    // Each pass appends every letter to the words of the previous length, which lie from start to
    // end. With the empty word that makes 1 + 4 + 16 + 64 + 256 = 341 words, or 116281 pairs.
    std::vector<std::string> words = {""};
    for (size_t start = 0, len = 1; len <= 4; len++) {
        size_t end = words.size();
        for (size_t i = start; i < end; i++)
            for (char c : alphabet)
                words.push_back(words[i] + c);
        start = end;
    }
    int mismatches = 0;
    for (const std::string& pat : words)
        for (const std::string& txt : words) {
            bool expected = !pat.empty() && !txt.empty() && ReferenceFrom(pat, txt, 0, 0);
            if ((qzMatchWild(pat.c_str(), txt.c_str()) != FALSE) != expected) {
                // Only the first nine mismatches are printed, while the total is still checked at
                // the end.
                if (++mismatches < 10)
                    FAIL_CHECK("pattern '" << pat << "' text '" << txt << "' expected " << expected);
            }
        }
    CHECK(mismatches == 0);
}

TEST_CASE("many stars against a long text answer at once")
{
    // Plain backtracking would take longer than the test's time limit here.
    std::string text(3000, 'a');
    std::string pattern;
    for (int i = 0; i < 40; i++)
        pattern += "*a";
    // The text holds no 'b', so a plain search would try every way of sharing the letters among
    // the stars before giving up.
    CHECK(qzMatchWild((pattern + "*b").c_str(), text.c_str()) == FALSE);
    CHECK(qzMatchWild((pattern + "*").c_str(), text.c_str()) == TRUE);
    CHECK(qzMatchWild((pattern + "?").c_str(), (text + "z").c_str()) == TRUE);
    std::string mixed = text + "b" + text;
    CHECK(qzMatchWild((pattern + "*b*a").c_str(), mixed.c_str()) == TRUE);
    // The text has a single 'b' and the pattern asks for two, so this too fails only after the
    // stars before it have been placed.
    CHECK(qzMatchWild((pattern + "*b*b").c_str(), mixed.c_str()) == FALSE);
}

TEST_CASE("menu labels lose their mnemonics and accelerator text")
{
    // Without a buffer the result is a new array that the caller deletes; with one, the result is
    // written there and the same pointer is returned.
    char* stripped = qzStripMenuCodes("&File\tCtrl+F");
    CHECK(std::string(stripped) == "File");
    delete[] stripped;
    stripped = qzStripMenuCodes("Save && E&xit");
    CHECK(std::string(stripped) == "Save & Exit");
    delete[] stripped;
    char buffer[32];
    CHECK(qzStripMenuCodes("&Open...", buffer) == buffer);
    CHECK(std::string(buffer) == "Open...");
    CHECK(qzStripMenuCodes(nullptr) == nullptr);
    // A given size cuts the result to fit.
    char small[5] = {'#', '#', '#', '#', '#'};
    char guard[4] = {'g', 'g', 'g', 0};
    // The size includes the terminator, so 4 leaves room for "Win", and the fifth element must
    // keep its '#'.
    CHECK(std::string(qzStripMenuCodes("&Window && more", small, 4)) == "Win");
    CHECK(std::string(guard) == "ggg");
    CHECK(small[4] == '#');
    // The doubled ampersand becomes one before the cut: "a&&b" gives "a&b", and a size of 3 keeps
    // "a&".
    CHECK(std::string(qzStripMenuCodes("a&&b", small, 3)) == "a&");
    stripped = qzStripMenuCodes("trailing&");
    CHECK(std::string(stripped) == "trailing");
    delete[] stripped;
}

TEST_CASE("qzNow gives the 24-character date form")
{
    const char* now = qzNow();
    REQUIRE(now != nullptr);
    std::string text = now;
    // The form is that of ctime without its newline, as in "Mon Jan 15 13:05:09 2001": a space at
    // index 3, the first colon at 13 and the year from 20.
    CHECK(text.size() == 24);
    CHECK(text.find('\n') == std::string::npos);
    time_t t = time(nullptr);
    struct tm* local = localtime(&t);
    char year[8];
    strftime(year, sizeof year, "%Y", local);
    CHECK(text.substr(20) == year);
    CHECK(text[3] == ' ');
    CHECK(text[13] == ':');
}
