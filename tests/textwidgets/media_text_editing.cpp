// The standard editing functions run by name through the text buffer's keymap: each motion and
// deletion over a small buffer, the compound deletions as one undo, and the functions refusing a
// buffer of another kind.
#include "media_test_buffer.h"
#include "media_text_fixture.h"

#include "textwidgets/media/qzKeymap.h"

using namespace mediatest;

namespace {

struct Row {
    const char* text;
    int start, end;
    const char* function;
    int wantStart, wantEnd;
    const char* wantText;  // none: the text stays
};

int Run(qzMediaTextBuffer& b, const char* name) { return b.GetKeymap()->RunKeyFunction(name, &b, nullptr); }

void CheckRows(const Row* rows, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        const Row& row = rows[i];
        std::string function = row.function;
        CAPTURE(function);
        CAPTURE(row.start);
        TextHost host(300, 200);
        TextBuffer b;
        b.SetHost(&host);
        b.InsertText(row.text, 0);
        b.SetSelection(row.start, row.end);
        CHECK(Run(b, row.function) == 1);
        int s = -1, e = -1;
        b.GetSelection(&s, &e);
        CHECK(s == row.wantStart);
        CHECK(e == row.wantEnd);
        CHECK(Text(b) == (row.wantText ? row.wantText : row.text));
        CHECK(ModelFault(b) == "");
        b.SetHost(nullptr);
    }
}

}  // namespace

TEST_CASE("motions by character, word, line end and buffer end")
{
    MediaRun run;
    // "one two\nthree four\nfive": "two" 4..7, newline 7, "three" 8..13, newline 18, "five" 19..23.
    const char* t = "one two\nthree four\nfive";
    const Row rows[] = {
        {t, 2, 2, "forward-character", 3, 3, nullptr},
        {t, 2, 2, "backward-character", 1, 1, nullptr},
        {t, 2, 5, "forward-character", 5, 5, nullptr},
        {t, 2, 5, "backward-character", 2, 2, nullptr},
        {t, 0, 0, "backward-character", 0, 0, nullptr},
        {t, 23, 23, "forward-character", 23, 23, nullptr},
        {t, 2, 2, "forward-select", 2, 3, nullptr},
        {t, 2, 2, "backward-select", 1, 2, nullptr},
        {t, 0, 0, "forward-word", 3, 3, nullptr},
        {t, 3, 3, "forward-word", 7, 7, nullptr},
        {t, 6, 6, "backward-word", 4, 4, nullptr},
        // Caret motion by words goes on into the paragraph before.
        {t, 8, 8, "backward-word", 4, 4, nullptr},
        // ...but not past an empty one: the word starts after its newline.
        {"one two-three four.five\nsecond  line\n\nlast", 38, 38, "backward-word", 38, 38, nullptr},
        {"one two-three four.five\nsecond  line\n\nlast", 40, 40, "backward-word", 38, 38, nullptr},
        {t, 0, 0, "forward-select-word", 0, 3, nullptr},
        {t, 6, 6, "backward-select-word", 4, 6, nullptr},
        {t, 10, 10, "beginning-of-file", 0, 0, nullptr},
        {t, 10, 10, "end-of-file", 23, 23, nullptr},
        {t, 10, 12, "select-to-beginning-of-file", 0, 12, nullptr},
        {t, 10, 12, "select-to-end-of-file", 10, 23, nullptr},
        {t, 10, 10, "beginning-of-line", 8, 8, nullptr},
        // The line's visible end: before its newline.
        {t, 10, 10, "end-of-line", 18, 18, nullptr},
        {t, 10, 10, "select-to-beginning-of-line", 8, 10, nullptr},
        {t, 10, 10, "select-to-end-of-line", 10, 18, nullptr},
        {t, 20, 20, "end-of-line", 23, 23, nullptr},
    };
    CheckRows(rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_CASE("motions by line keep the column; by page they move a view's height")
{
    MediaRun run;
    // Lines of the same letters, so a column is the same x on each.
    const char* t = "abcd\nabcd\nabcd";
    const Row rows[] = {
        {t, 7, 7, "previous-line", 2, 2, nullptr},
        {t, 7, 7, "next-line", 12, 12, nullptr},
        {t, 2, 2, "previous-line", 0, 0, nullptr},
        {t, 12, 12, "next-line", 14, 14, nullptr},
        {t, 7, 7, "select-up", 2, 7, nullptr},
        {t, 7, 7, "select-down", 7, 12, nullptr},
    };
    CheckRows(rows, sizeof(rows) / sizeof(rows[0]));

    TextHost host(300, 200);
    TextBuffer b;
    b.SetHost(&host);
    std::string many;
    for (int i = 0; i < 60; i++)
        many += "abcd\n";
    b.InsertText(many.c_str(), 0);
    float lineHeight = b.LineY(1) - b.LineY(0);
    REQUIRE(lineHeight > 0);
    b.SetSelection(2);
    Run(b, "next-page");
    int s = 0, e = 0;
    b.GetSelection(&s, &e);
    CHECK(s == e);
    CHECK(s % 5 == 2);
    // One view lower: the line whose box holds the point 200 pixels below the first line's top.
    int line = s / 5;
    CHECK(b.LineY(line) <= 200);
    CHECK(b.LineY(line, FALSE) > 200);
    Run(b, "previous-page");
    b.GetSelection(&s, &e);
    CHECK(s == 2);
    b.SetSelection(7);
    Run(b, "select-page-down");
    b.GetSelection(&s, &e);
    CHECK(s == 7);
    CHECK(e > 7 + 5 * 5);
    int down = e;
    Run(b, "select-page-up");
    b.GetSelection(&s, &e);
    // The start moves up a page (to the first line's column 2); the end stays.
    CHECK(s == 2);
    CHECK(e == down);
    b.SetHost(nullptr);
}

TEST_CASE("deletions: the character before or after, the selection, the whole buffer, words and lines")
{
    MediaRun run;
    const Row rows[] = {
        {"abcd", 2, 2, "delete-previous-character", 1, 1, "acd"},
        {"abcd", 0, 0, "delete-previous-character", 0, 0, "abcd"},
        {"abcd", 1, 1, "delete-next-character", 1, 1, "acd"},
        {"abcd", 4, 4, "delete-next-character", 4, 4, "abcd"},
        {"abcd", 1, 3, "delete-next-character", 1, 1, "ad"},
        {"abcd", 1, 3, "delete-previous-character", 1, 1, "ad"},
        {"ab\ncd", 2, 2, "clear-buffer", 0, 0, ""},
        {"one two three", 4, 4, "delete-next-word", 4, 4, "one  three"},
        {"one two three", 5, 5, "delete-next-word", 5, 5, "one t three"},
        {"one two three", 7, 7, "delete-previous-word", 4, 4, "one  three"},
        // The emptied line keeps its break; the caret stays at its start.
        {"ab\ncd\nef", 4, 4, "delete-line", 3, 3, "ab\n\nef"},
        {"ab\ncd", 4, 4, "delete-line", 3, 3, "ab\n"},
    };
    CheckRows(rows, sizeof(rows) / sizeof(rows[0]));
}

TEST_CASE("a compound deletion is one undo")
{
    MediaRun run;
    for (const char* name : {"delete-next-word", "delete-previous-word", "delete-line"}) {
        std::string function = name;
        CAPTURE(function);
        TextHost host(300, 200);
        TextBuffer b;
        b.SetHost(&host);
        b.InsertText("one two three\nfour", 0);
        b.SetSelection(6);
        Run(b, name);
        REQUIRE(Text(b) != "one two three\nfour");
        b.Undo();
        CHECK(Text(b) == "one two three\nfour");
        CHECK(ModelFault(b) == "");
        b.SetHost(nullptr);
    }
}

TEST_CASE("every editing function is registered; none acts on a buffer of another kind")
{
    MediaRun run;
    TextBuffer b;
    const char* names[] = {"forward-character", "backward-character", "previous-line", "next-line",
                           "previous-page", "next-page", "forward-word", "backward-word", "forward-select",
                           "backward-select", "select-down", "select-up", "select-page-up", "select-page-down",
                           "forward-select-word", "backward-select-word", "beginning-of-file", "end-of-file",
                           "beginning-of-line", "end-of-line", "select-to-beginning-of-file",
                           "select-to-end-of-file", "select-to-beginning-of-line", "select-to-end-of-line",
                           "delete-previous-character", "delete-next-character", "clear-buffer",
                           "delete-next-word", "delete-previous-word", "delete-line", "copy-clipboard", "undo"};
    // A keymap of the text buffer's functions, borrowed by a buffer of another kind.
    TestBuffer other;
    other.SetKeymap(b.GetKeymap());
    for (const char* name : names) {
        std::string function = name;
        CAPTURE(function);
        CHECK(Run(b, name) == 1);
        if (strcmp(name, "copy-clipboard") && strcmp(name, "undo"))
            CHECK(b.GetKeymap()->RunKeyFunction(name, &other, nullptr) == 0);
    }
    other.SetKeymap(nullptr);
}
