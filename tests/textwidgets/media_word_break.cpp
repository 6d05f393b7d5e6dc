// The word-break map: the classes of a new map, use counting, and the standard word scan over
// plain strings for caret motion and for line breaking.
#include <doctest/doctest.h>

#include "textwidgets/media/qzWordBreakMap.h"

#include <string>

namespace {

int ReadString(void* data, int position)
{
    const std::string* text = (const std::string*)data;
    if (position < 0 || position >= (int)text->size())
        return -1;
    return (unsigned char)(*text)[(size_t)position];
}

int StartOf(const std::string& text, int position, int reason)
{
    qzGetDefaultWordBreakMap()->FindWordBounds(ReadString, (void*)&text, &position, nullptr, reason);
    return position;
}

int EndOf(const std::string& text, int position, int reason)
{
    qzGetDefaultWordBreakMap()->FindWordBounds(ReadString, (void*)&text, nullptr, &position, reason);
    return position;
}

}  // namespace

TEST_CASE("a new map: letters and digits inside words, punctuation only for line breaks, blanks and '-' outside")
{
    qzWordBreakMap map;
    struct {
        int code, value;
    } rows[] = {{'a', 7}, {'Z', 7}, {'5', 7}, {'.', 2}, {',', 2}, {' ', 0}, {'\t', 0},
                {'\n', 0}, {'\r', 0}, {'-', 0}, {0, 2}, {200, 2}, {255, 2}, {127, 2}};
    for (auto& row : rows) {
        CAPTURE(row.code);
        CHECK(map.GetClass(row.code) == row.value);
    }
    CHECK(map.GetClass(-1) == 0);
    CHECK(map.GetClass(256) == 0);
    map.SetClass('-', 7);
    map.SetClass(300, 7);
    CHECK(map.GetClass('-') == 7);
    // The default map starts as a new one.
    CHECK(qzGetDefaultWordBreakMap()->GetClass('-') == 0);
    CHECK(qzGetDefaultWordBreakMap()->GetClass('q') == 7);
}

TEST_CASE("use counting never goes below nothing")
{
    qzWordBreakMap map;
    CHECK_FALSE(map.IsInUse());
    map.AdjustUseCount(1);
    map.AdjustUseCount(1);
    map.AdjustUseCount(0);
    CHECK(map.IsInUse());
    map.AdjustUseCount(0);
    map.AdjustUseCount(0);
    CHECK_FALSE(map.IsInUse());
    map.AdjustUseCount(1);
    CHECK(map.IsInUse());
}

TEST_CASE("word starts and ends for caret motion and for line breaking")
{
    // 0         1         2
    // 0123456789012345678901234
    // "hello world, re-use it"
    const std::string text = "hello world, re-use it";
    struct {
        int position, reason, start, end;
    } rows[] = {
        {8, 1, 6, 11},   // inside a word: back to its start, on to its end
        {6, 1, 0, 11},   // at a word's start: the word before
        {5, 1, 0, 11},   // after a word: its start; the end skips the blank into the next word
        {22, 1, 20, 22}, // the end of the text
        {0, 1, 0, 5},    // nothing before the start
        {12, 1, 6, 15},  // the comma stops caret motion...
        {12, 2, 6, 15},  // ...and belongs to the word for line breaking
        {11, 2, 6, 12},
        {11, 1, 6, 15},
        {17, 1, 16, 19}, // the hyphen separates for every reason
        {17, 2, 16, 19},
        {16, 2, 13, 19},
    };
    for (auto& row : rows) {
        CAPTURE(row.position);
        CAPTURE(row.reason);
        CHECK(StartOf(text, row.position, row.reason) == row.start);
        CHECK(EndOf(text, row.position, row.reason) == row.end);
    }
}

TEST_CASE("a newline bounds the scan; caret motion may cross one")
{
    // "ab\n\ncd ef": paragraphs "ab", "" and "cd ef".
    const std::string text = "ab\n\ncd ef";
    // From the start of "cd" caret motion goes back over one newline only, onto the empty
    // paragraph: the word starts after its newline.
    CHECK(StartOf(text, 4, 1) == 4);
    CHECK(StartOf("one two-three four.five\nsecond  line\n\nlast", 38, 1) == 38);
    CHECK(StartOf("\nlast", 1, 1) == 1);
    CHECK(StartOf(text, 5, 1) == 4);
    // Line breaking stays in the paragraph.
    CHECK(StartOf(text, 4, 2) == 4);
    CHECK(StartOf(text, 6, 2) == 4);
    // Forward from the end of "ab": one newline for the caret, none for line breaking.
    CHECK(EndOf(text, 2, 1) == 3);
    CHECK(EndOf(text, 2, 2) == 2);
    // A position before the newline that ends a paragraph does not see the newline as its word.
    CHECK(StartOf(text, 2, 2) == 0);
    // Blanks at a paragraph's start: the scan stops at the paragraph's start, not after them.
    CHECK(StartOf("x\n  ab", 4, 2) == 2);
    CHECK(StartOf("x\n  ab", 4, 1) == 0);
    CHECK(StartOf("  ab", 2, 1) == 0);
}

TEST_CASE("reason 4 does not step back over what separates words")
{
    const std::string text = "one  two";
    CHECK(StartOf(text, 5, 4) == 5);
    CHECK(StartOf(text, 5, 1) == 0);
    CHECK(StartOf(text, 7, 4) == 5);
}
