// The text queries and edits that scripts make: line lengths, positions counted on across line
// ends, span texts, string search, text insertion, and the translation walk with its files.
#include "hypertext_fixture.h"

using namespace hypertest;

namespace {

// A model that records its translation events, optionally writing a tag for each to file 1.
class Recorder : public qzHyperTextBase
{
public:
    // Each hook call becomes one entry such as "1 3 #7". With tags set it also writes to file 1
    // while the walk is running, so the file shows where a block's start and end fall between the
    // pieces of text.
    void OnTranslate(int event, int type, int id) override
    {
        events.push_back(Fmt("%d %d #%d", event, type, id));
        if (tags && (event == 1 || event == 2))
            TranslatorOutput(1, Fmt(event == 1 ? "[%d:" : ":%d]", type).c_str());
    }
    std::vector<std::string> events;
    bool tags = false;
};

// size must not exceed the 200 bytes of the buffer. The buffer starts as "untouched" so that a
// call that writes nothing can be told from one that writes an empty string.
std::string Span(qzHyperTextBase& text, int l1, int c1, int l2, int c2, Bool blanks = TRUE, int size = 200)
{
    char buffer[200] = "untouched";
    text.GetSpanText(buffer, size, l1, c1, l2, c2, blanks);
    return buffer;
}

std::string Offset(qzHyperTextBase& text, int line, int ch, int count)
{
    int l = -9, c = -9;
    if (!text.GetOffsetPosition(line, ch, count, &l, &c))
        return "none";
    return Fmt("%d,%d", l, c);
}

// StringSearch takes its starting point from line and ch and leaves its result in them, so the
// returned text shows the position after a failed search too.
std::string Search(qzHyperTextBase& text, const char* pattern, int line, int ch, Bool ignoreCase)
{
    Bool found = text.StringSearch(pattern, &line, &ch, ignoreCase);
    return Fmt(found ? "found %d,%d" : "not found %d,%d", line, ch);
}

}  // namespace

TEST_CASE("positions and spans count characters exactly, also across line ends and blocks")
{
    qzHyperTextBase text;
    text.ReadBytes("abc", 3, "f.hyp");
    // The count includes the starting character: from char 1, the first is char 1 and the second
    // char 2. A span includes both its ends likewise.
    CHECK(Offset(text, 0, 1, 2) == "0,2");
    CHECK(Span(text, 0, 1, 0, 2) == "bc");

    // Lines "abc", "", "de\hy-1{5}{f}g" (defg) and "h".
    const std::string file = "abc\r\n\r\nde\\hy-1{5}{f}g\r\nh";
    text.ReadBytes(file.data(), file.size(), "f.hyp");
    struct LengthCase {
        int line, length;
    };
    const LengthCase lengths[] = {{0, 3}, {1, 0}, {2, 4}, {3, 1}, {4, -1}, {-1, -1}};
    for (const LengthCase& c : lengths) {
        CAPTURE(c.line);
        CHECK(text.GetLineLength(c.line) == c.length);
    }
    struct OffsetCase {
        int line, ch, count;
        const char* at;
    };
    // Line ends are not counted and empty lines are stepped over: from 0,1 a count of 3 takes "b",
    // "c" and the "d" at 2,0. The text has 3 + 0 + 4 + 1 = 8 characters, so count 8 reaches 3,0
    // and count 9 stays there. Count 0 gives the character before the start, and a missing start
    // line fails.
    const OffsetCase offsets[] = {
        {0, 0, 1, "0,0"}, {0, 1, 2, "0,2"}, {0, 1, 3, "2,0"}, {0, 0, 8, "3,0"}, {0, 0, 9, "3,0"},
        {1, 0, 1, "2,0"}, {0, 5, 1, "2,0"}, {2, 2, 2, "2,3"}, {2, 3, 2, "3,0"}, {2, 1, 0, "2,0"},
        {4, 0, 1, "none"},
    };
    for (const OffsetCase& c : offsets) {
        CAPTURE(c.line);
        CAPTURE(c.ch);
        CAPTURE(c.count);
        CHECK(Offset(text, c.line, c.ch, c.count) == c.at);
    }
    struct SpanCase {
        int l1, c1, l2, c2;
        Bool blanks;
        int size;
        const char* text;
    };
    // From 0,1 to 2,1 there are two line ends, so two blanks or two newlines stand between "bc"
    // and "de". An end beyond the text is cut to the last character. Size 4 holds three characters
    // and the terminating zero. An end before the start gives an empty string, while a missing
    // start line leaves the buffer as it was.
    const SpanCase spans[] = {
        {0, 1, 2, 1, TRUE, 200, "bc  de"},
        {0, 1, 2, 1, FALSE, 200, "bc\n\nde"},
        {2, 1, 2, 2, TRUE, 200, "ef"},
        {2, 2, 9, 0, TRUE, 200, "fg h"},
        {0, 0, 3, 99, TRUE, 200, "abc  defg h"},
        {0, 1, 2, 1, TRUE, 4, "bc "},
        {0, 2, 0, 1, TRUE, 200, ""},
        {7, 0, 8, 0, TRUE, 200, "untouched"},
    };
    for (const SpanCase& c : spans) {
        CAPTURE(c.l1);
        CAPTURE(c.c1);
        CHECK(Span(text, c.l1, c.c1, c.l2, c.c2, c.blanks, c.size) == c.text);
    }
}

TEST_CASE("string search: letter case, the next line, line ends as blanks, never past the text")
{
    qzHyperTextBase text;
    const std::string file = "Hello ab\r\nxx AB \\hy-2{3}{y}y\r\nab\r\n\r\nc d";
    text.ReadBytes(file.data(), file.size(), "f.hyp");
    struct Case {
        const char* pattern;
        int line, ch;
        Bool ignoreCase;
        const char* result;
    };
    const Case cases[] = {
        {"ab", 0, 0, TRUE, "found 0,6"},
        {"AB", 0, 0, TRUE, "found 0,6"},
        {"ab", 0, 7, TRUE, "found 1,3"},
        {"ab", 0, 7, FALSE, "found 2,0"},
        {"ab", 0, 8, FALSE, "found 2,0"},
        {"ab", 0, 50, FALSE, "found 2,0"},
        {"AB yy", 0, 0, FALSE, "found 1,3"},
        {"b xx", 0, 0, FALSE, "found 0,7"},
        {"ab  c", 0, 0, FALSE, "found 2,0"},
        {"c d", 0, 0, FALSE, "found 4,0"},
        {"c de", 0, 0, FALSE, "not found 4,3"},
        {"d ", 0, 0, FALSE, "not found 4,3"},
        {"zz", 0, 0, TRUE, "not found 4,3"},
        {"ab", 9, 0, TRUE, "not found 9,0"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CAPTURE(c.ch);
        CHECK(Search(text, c.pattern, c.line, c.ch, c.ignoreCase) == c.result);
    }
    // Lines of any length.
    const std::string longLine = std::string(20000, 'a') + "needle";
    text.ReadBytes(longLine.data(), longLine.size(), "f.hyp");
    CHECK(Search(text, "NEEDLE", 0, 0, TRUE) == "found 0,20000");
}

TEST_CASE("inserting text: newlines split lines, the given character is where it goes")
{
    qzHyperTextBase text;
    struct Case {
        const char* what;
        const char* file;
        int line, ch;
        const char* insert;
        const char* written;
        const char* end;
        int lines;
    };
    const Case cases[] = {
        {"a newline splits the line", "hello world\r\nnext", 0, 5, "X\nY", "helloX\r\nY world\r\nnext", "1,1", 3},
        {"into the last chunk at the given character", "\\hy-1{5}{ab}cd", 0, 3, "Z", "\\hy-1{5}{ab}cZd", "0,4", 1},
        {"at the line's end the text stays on the line", "abc\r\ndef", 0, 3, "X", "abcX\r\ndef", "0,4", 2},
        {"beyond the line's end: at its end", "abc\r\ndef", 0, 9, "X", "abcX\r\ndef", "0,4", 2},
        {"at a block's start: inside it", "a\\hy-1{5}{bc}d", 0, 1, "X", "a\\hy-1{5}{Xbc}d", "0,2", 1},
        {"at a block's end: after it", "a\\hy-1{5}{bc}d", 0, 3, "X", "a\\hy-1{5}{bc}Xd", "0,4", 1},
        {"before a group's closing brace: inside the group", "{ab}c", 0, 3, "X", "{abX}c", "0,4", 1},
        {"before a group's opening brace", "a{b}", 0, 1, "X", "aX{b}", "0,2", 1},
        {"a newline inside a block", "\\hy-1{5}{abcd}", 0, 2, "\n", "\\hy-1{5}{ab\r\ncd}", "1,0", 2},
        {"CR LF is one line end", "ab", 0, 1, "1\r\n2\r\n3", "a1\r\n2\r\n3b", "2,1", 3},
        {"a missing line is appended", "abc\r\ndef", 5, 2, "new", "abc\r\ndef\r\nnew", "2,3", 3},
        {"into an empty text", "", 0, 0, "x\n", "x\r\n", "1,0", 2},
        {"nothing to insert", "abc", 0, 1, "", "abc", "0,1", 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Read(text, c.file);
        int endLine = -1, endChar = -1;
        REQUIRE(text.InsertText(c.line, c.ch, &endLine, &endChar, c.insert));
        CHECK(Written(text) == c.written);
        CHECK(Fmt("%d,%d", endLine, endChar) == c.end);
        CHECK(text.GetLineCount() == c.lines);
        // This holds even for the row that inserts nothing. The flag is cleared afterwards so that
        // this row's mark cannot satisfy the next row's check.
        CHECK(text.IsModified());
        text.ClearModified();
        // The chunks stay consistent: styles computed again change nothing that is written.
        text.ComputeChunkStyles();
        CHECK(Written(text) == c.written);
    }
    // Later lines are numbered on.
    Read(text, "a\r\nb\r\nc");
    int endLine = 0, endChar = 0;
    REQUIRE(text.InsertText(0, 1, &endLine, &endChar, "\n\n"));
    // The two newlines make two empty lines, so the numbers stored in the chunks of "b" and "c"
    // must move from 1 and 2 to 3 and 4.
    CHECK(Structure(text) == "L0'a' L1'' L2'' L3'b' L4'c'");
    CHECK_FALSE(text.InsertText(0, 0, &endLine, &endChar, nullptr));
    CHECK_FALSE(text.InsertText(-1, 0, &endLine, &endChar, "x"));
}

TEST_CASE("blocks by id: adding, clearing, iterating, their type and text")
{
    qzHyperTextBase text;
    Read(text, "one two\r\nthree \\hy-3{7}{four {five}} six");
    // Adding checks both positions before it changes anything.
    CHECK_FALSE(text.AddBlock(0, 0, 2, 9, 1, 50));
    CHECK_FALSE(text.AddBlock(99, 1, 2, 1, 1, 50));
    CHECK_FALSE(text.AddBlock(5, 0, 2, 0, 1, 50));
    // AddBlock takes the char before the line in both positions. Type -1 is refused; GetBlockType
    // returns that value for a missing block.
    CHECK_FALSE(text.AddBlock(0, 0, 2, 0, -1, 50));
    CHECK(Written(text) == "one two\r\nthree \\hy-3{7}{four {five}} six");
    CHECK_FALSE(text.IsModified());
    REQUIRE(text.AddBlock(4, 0, 2, 1, 1, 50));
    CHECK(text.IsModified());
    CHECK(Written(text) == "one \\hy-1{50}{two\r\nthr}ee \\hy-3{7}{four {five}} six");
    // A char beyond its line counts on into the next.
    REQUIRE(text.AddBlock(7, 0, 7, 0, 2, 51));
    CHECK(Written(text) == "one \\hy-1{50}{two\r\n\\hy-2{51}{t}hr}ee \\hy-3{7}{four {five}} six");
    text.ComputeChunkStyles();

    std::vector<int> ids;
    // The walk keeps its place inside the text object, so two walks cannot be interleaved, and -1
    // ends it. Ids come in the order the blocks start in the text, not by value or order of
    // adding.
    for (int id = text.GetFirstBlock(); id != -1; id = text.GetNextBlock())
        ids.push_back(id);
    CHECK(ids == std::vector<int>{50, 51, 7});

    char buffer[64];
    text.GetBlockText(buffer, sizeof buffer, 7);
    CHECK(std::string(buffer) == "four {five}");
    text.GetBlockText(buffer, sizeof buffer, 50);
    // The line end inside the block leaves no trace here, where GetSpanText would put a blank or a
    // newline. The nested block 51 adds its text without markup: "two", "t", "hr".
    CHECK(std::string(buffer) == "twothr");
    // Whole chunk texts while they fit: "four " and "{five" take 10, "}" would make 11.
    text.GetBlockText(buffer, 11, 7);
    CHECK(std::string(buffer) == "four {five");
    text.GetBlockText(buffer, 10, 7);
    CHECK(std::string(buffer) == "four ");
    text.GetBlockText(buffer, sizeof buffer, 999);
    CHECK(std::string(buffer).empty());

    CHECK(text.GetBlockType(51) == 2);
    text.ClearModified();
    text.SetBlockType(51, 4);
    CHECK(text.GetBlockType(51) == 4);
    text.ClearModified();
    text.SetBlockType(999, 4);
    CHECK(text.IsModified());
    CHECK(text.GetBlockType(999) == -1);

    // Clearing takes the markup away and keeps the text; the selection forgets the block.
    text.SelectBlock(50, TRUE);
    REQUIRE(text.ClearBlock(50));
    CHECK_FALSE(text.IsSelected(50));
    CHECK(text.GetFirstSelection() == -1);
    // The nested block 51 keeps its markup, with the type 4 set above. Clearing 50 again fails
    // because no block has that id any more.
    CHECK(Written(text) == "one two\r\n\\hy-4{51}{t}hree \\hy-3{7}{four {five}} six");
    CHECK_FALSE(text.ClearBlock(50));
    REQUIRE(text.ClearBlock(7));
    REQUIRE(text.ClearBlock(51));
    CHECK(Written(text) == "one two\r\nthree four {five} six");
    CHECK(text.GetFirstBlock() == -1);

    // A block left open at the end of the text loses its start.
    Read(text, "a \\hy-1{9}{b\r\nc");
    REQUIRE(text.ClearBlock(9));
    CHECK(Written(text) == "a b\r\nc");
}

TEST_CASE("adding a block: a range that crosses the edge of a group or block is refused, the text kept")
{
    qzHyperTextBase text;
    struct Case {
        const char* file;
        int startChar, startLine, endChar, endLine;
        const char* written;  // null: refused, the file unchanged
    };
    // In "{a} b" the range 1 to 4 takes in the closing brace at 2 but not the opening one at 0, so
    // a block there would overlap the group instead of nesting, and it is refused. In
    // "\hy-1{5}{abc} def" the range 0 to 4 goes on past the "c" at 2 and wraps block 5, while 0 to
    // 2 covers just its text and goes inside.
    const Case cases[] = {
        // Out of a plain group, into one, over its closing or opening brace alone.
        {"{a} b", 1, 0, 4, 0, nullptr},
        {"a {b}", 0, 0, 3, 0, nullptr},
        {"{a} b", 2, 0, 4, 0, nullptr},
        {"a{b}", 0, 0, 1, 0, nullptr},
        // Out of a block, into one, and over a brace that closes nothing.
        {"\\hy-1{5}{abc} def", 1, 0, 5, 0, nullptr},
        {"ab \\hy-1{5}{cd}", 1, 0, 3, 0, nullptr},
        {"a}b", 0, 0, 2, 0, nullptr},
        // Across lines out of a block.
        {"\\hy-1{5}{ab\r\ncd} ef", 1, 0, 4, 1, nullptr},
        // Whole groups and blocks inside, or the range inside one, are blocks.
        {"{a} b", 0, 0, 4, 0, "\\hy-2{60}{{a} b}"},
        {"x {a}", 2, 0, 4, 0, "x \\hy-2{60}{{a}}"},
        {"{abc}", 1, 0, 2, 0, "{\\hy-2{60}{ab}c}"},
        // A block whose first or last character is a range's end is inside when the range goes
        // on past its other end, else the range is inside it.
        {"\\hy-1{5}{abc} def", 0, 0, 4, 0, "\\hy-2{60}{\\hy-1{5}{abc} d}ef"},
        {"\\hy-1{5}{abc} def", 0, 0, 2, 0, "\\hy-1{5}{\\hy-2{60}{abc}} def"},
        {"ab \\hy-1{5}{cd}", 0, 0, 4, 0, "\\hy-2{60}{ab \\hy-1{5}{cd}}"},
        {"\\hy-1{5}{ab\r\ncd} ef", 0, 0, 3, 1, "\\hy-2{60}{\\hy-1{5}{ab\r\ncd} e}f"},
        {"\\hy-1{5}{\\hy-2{6}{ab}} c", 0, 0, 3, 0, "\\hy-2{60}{\\hy-1{5}{\\hy-2{6}{ab}} c}"},
        {"a {b\r\nc} d", 2, 0, 1, 1, "a \\hy-2{60}{{b\r\nc}} d"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.file);
        CAPTURE(c.startChar);
        Read(text, c.file);
        text.ComputeChunkStyles();
        const std::string before = Written(text);
        Bool added = text.AddBlock(c.startChar, c.startLine, c.endChar, c.endLine, 2, 60);
        text.ComputeChunkStyles();
        if (!c.written) {
            CHECK_FALSE(added);
            CHECK(Written(text) == before);
            continue;
        }
        REQUIRE(added);
        CHECK(Written(text) == c.written);
        // What is written reads back the same, and clearing the block gives the text back.
        Read(text, c.written);
        text.ComputeChunkStyles();
        CHECK(Written(text) == c.written);
        // The block cleared here was made by reading the written bytes, not by AddBlock, so the
        // markup alone has to carry its id and extent.
        REQUIRE(text.ClearBlock(60));
        text.ComputeChunkStyles();
        CHECK(Written(text) == before);
    }
}

TEST_CASE("translation: events for the document, blocks and paragraphs; the text to the files")
{
    HyperRun run;
    const std::string dir = morvatest::ScratchDir("hypertext_translate");
    const std::string one = dir + "\\one.txt", two = dir + "\\two.txt";
    Recorder text;
    struct Case {
        const char* file;
        const char* events;
        const char* output;
    };
    // Events 3 and 4 enclose the document, 1 and 2 a block with its type and id, and 5 marks an
    // empty line with the id of the block around it, or -1. A single newline raises no event 5. A
    // plain group raises 1 and 2 with -1 for both values and keeps its braces in the output. Bare
    // newlines come out as CR LF.
    const Case cases[] = {
        {"A\nB", "3 0 #0; 4 0 #0", "A\r\nB"},
        {"A\n\nB", "3 0 #0; 5 -1 #-1; 4 0 #0", "A\r\n\r\nB"},
        {"\nB", "3 0 #0; 5 -1 #-1; 4 0 #0", "\r\nB"},
        {"x \\hy-3{7}{in} y {g} z", "3 0 #0; 1 3 #7; 2 3 #7; 1 -1 #-1; 2 -1 #-1; 4 0 #0", "x in y {g} z"},
        {"\\hy-3{7}{a\n\nb}", "3 0 #0; 1 3 #7; 5 -1 #7; 2 3 #7; 4 0 #0", "a\r\n\r\nb"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.file);
        Read(text, c.file);
        text.events.clear();
        REQUIRE(text.TranslatorOpenFile(1, one.c_str()));
        REQUIRE(text.TranslatorOpenFile(2, two.c_str()));
        text.Translate();
        text.TranslatorCloseFile(1);
        text.TranslatorCloseFile(2);
        CHECK(Join(text.events) == c.events);
        CHECK(morvatest::ReadFile(one) == c.output);
        CHECK(morvatest::ReadFile(two) == c.output);
    }

    // A block's end comes before the text after it, so a translator can close what it opened.
    text.tags = true;
    Read(text, "x \\hy-3{7}{in} y {g} z");
    REQUIRE(text.TranslatorOpenFile(1, one.c_str()));
    text.Translate();
    text.TranslatorCloseFile(1);
    // For the plain group the start event comes before its opening brace and the end event after
    // its closing one, so the tags enclose "{g}" whole.
    CHECK(morvatest::ReadFile(one) == "x [3:in:3] y [-1:{g}:-1] z");

    // The files: 1, 2 or both, only those open; opening again starts the file anew.
    REQUIRE(text.TranslatorOpenFile(1, one.c_str()));
    REQUIRE(text.TranslatorOpenFile(2, two.c_str()));
    text.TranslatorOutput(-1, "both ");
    text.TranslatorOutput(1, "one ");
    text.TranslatorOutput(2, "two ");
    text.TranslatorOutput(3, "none ");
    text.TranslatorCloseFile(2);
    text.TranslatorOutput(-1, "after");
    text.TranslatorCloseFile(1);
    CHECK(morvatest::ReadFile(one) == "both one after");
    CHECK(morvatest::ReadFile(two) == "both two ");
    CHECK_FALSE(text.TranslatorOpenFile(3, one.c_str()));
    CHECK_FALSE(text.TranslatorOpenFile(1, (dir + "\\no folder\\x.txt").c_str()));
    text.TranslatorOutput(-1, "nowhere");
    // The refused attempt to open one.txt as file 3 did not empty it, and output sent while no
    // file is open is dropped.
    CHECK(morvatest::ReadFile(one) == "both one after");

    // The window's own hook sees the same walk.
    run.Show("A\n\nB");
    // Emptied after Show, so that the log holds the entries of the walk alone.
    run.window->log.clear();
    run.window->Translate();
    CHECK(Join(run.window->log) == "t3 0 #0; t5 -1 #-1; t4 0 #0");
}
