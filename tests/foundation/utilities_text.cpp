#include <doctest/doctest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "foundation/qzUtilities.h"

TEST_CASE("qzCopyString makes fresh copies, an empty one for null")
{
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

TEST_CASE("the object-id counter")
{
    // Nothing else in this program draws ids before this test.
    CHECK(qzGetCurrentId() == 100);
    CHECK(qzNewId() == 100);
    CHECK(qzNewId() == 101);
    CHECK(qzGetCurrentId() == 102);
    qzRegisterId(500);
    CHECK(qzNewId() == 501);
    qzRegisterId(50);
    CHECK(qzGetCurrentId() == 502);
    qzRegisterId(502); // equal to the counter: moves past it
    CHECK(qzNewId() == 503);
}

TEST_CASE("parsing numbers leaves the output alone for empty or null text")
{
    long l = 7;
    int i = 7;
    float f = 7;
    double d = 7;
    qzStringToLong("", &l);
    qzStringToLong(nullptr, &l);
    qzStringToLong("12", nullptr);
    CHECK(l == 7);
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
    CHECK(std::string(qzFloatToString(1.5f, "%.2f")) == "1.50");
    CHECK(std::string(qzDoubleToString(-0.125, "%g")) == "-0.125");
    CHECK(std::string(qzIntToString(-2147483647 - 1)) == "-2147483648");
    CHECK(std::string(qzLongToString(123456789L)) == "123456789");
    // A long result is cut to the buffer, not written past it.
    std::string wide = qzDoubleToString(1.0, "%0300.1f");
    CHECK(wide.size() == 255);
}

TEST_CASE("hexadecimal pairs")
{
    CHECK(qzHexToByte("7F") == 127);
    CHECK(qzHexToByte("00") == 0);
    CHECK(qzHexToByte("FF") == 255);
    CHECK(qzHexToByte("A0") == 160);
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

TEST_CASE("menu labels lose their mnemonics and accelerator text")
{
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
    stripped = qzStripMenuCodes("trailing&");
    CHECK(std::string(stripped) == "trailing");
    delete[] stripped;
}

TEST_CASE("qzNow gives the 24-character date form")
{
    const char* now = qzNow();
    REQUIRE(now != nullptr);
    std::string text = now;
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
