// Hypertext files: what the reader makes of lines, markup and the index section, and what the
// writer gives back, byte for byte, through real files.
#include "hypertext_fixture.h"

#include "foundation/qzHashTable.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzUtilities.h"

using namespace hypertest;

namespace {

// Feeds hypertext to the reader, from real files in the scratch directory named here or straight
// from memory, and checks the resulting chunks, index entries and title as well as the bytes the
// writer returns. Structure spells out the chunks, and Written gives the text as the writer would
// put it in a file. Several cases use one window or text object for many inputs, so they also
// depend on each read replacing the text before it. The last cases cover block ids, failed loads
// and saves, and generated input that must settle after one writing.
std::string Scratch()
{
    return morvatest::ScratchDir("hypertext_file_format");
}

}  // namespace

TEST_CASE("files round trip through LoadFile and SaveFile, byte for byte or in canonical form")
{
    HyperRun run;
    const std::string dir = Scratch();
    // Lines and blocks of 10,000 characters make sure that no fixed line length cuts or splits the
    // text.
    const std::string longLine(10000, 'w');
    const std::string longBlock = "\\hy-4{90}{" + std::string(10000, 'q') + "}" + std::string(5000, 'r');
    struct Case {
        const char* what;
        std::string in, out;
    };
    // The reader takes one character after the id, whatever it is, and then needs an opening
    // brace: in "\hy-3{12x{Intro}" the x stands where "}" would. The writer puts "}" there, so
    // this input comes back changed. Markup that fails any part of the pattern, such as a number
    // above 2147483647, stays text and is written as it was read.
    const Case cases[] = {
        {"a block", "\\hy-3{12}{Intro}", "\\hy-3{12}{Intro}"},
        {"a file ending with CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"an empty file", "", ""},
        {"a plain group", "{a}", "{a}"},
        {"any character after the id, written canonical", "\\hy-3{12x{Intro}", "\\hy-3{12}{Intro}"},
        {"no dash: plain text with groups", "\\hy3{1}{a}", "\\hy3{1}{a}"},
        {"no type: plain text with groups", "\\hy-{1}{a}", "\\hy-{1}{a}"},
        {"a block spanning lines", "x \\hy-2{7}{one\r\ntwo\r\nthree} y", "x \\hy-2{7}{one\r\ntwo\r\nthree} y"},
        {"nested blocks and groups", "\\hy-1{1}{a {b \\hy-2{2}{c}} d}", "\\hy-1{1}{a {b \\hy-2{2}{c}} d}"},
        {"a stray closing brace", "a}b", "a}b"},
        {"a stray brace after a group", "{a}}b\r\n}", "{a}}b\r\n}"},
        {"a block left open", "\\hy-1{3}{open\r\nstill", "\\hy-1{3}{open\r\nstill"},
        {"a line of 10,000 characters", longLine + "\r\n" + longLine, longLine + "\r\n" + longLine},
        {"a block of 10,000 characters", longBlock, longBlock},
        {"an id of 11 digits stays text", "\\hy-3{12345678901}{a}", "\\hy-3{12345678901}{a}"},
        {"an id above 2147483647 stays text", "\\hy-3{2147483648}{a}", "\\hy-3{2147483648}{a}"},
        {"a type above 2147483647 stays text", "\\hy-2147483648{1}{a}", "\\hy-2147483648{1}{a}"},
        {"the largest id is a block", "\\hy-3{2147483647}{a}", "\\hy-3{2147483647}{a}"},
        {"a backslash that starts nothing", "a\\b \\hy-3{1}", "a\\b \\hy-3{1}"},
        {"bare line feeds are written as CR LF", "a\nb\n", "a\r\nb\r\n"},
        {"a carriage return alone is text", "a\rb", "a\rb"},
        {"the index section is not written", "A\r\n\\hyindex{\r\n\"T\"\r\n5 7\r\n}\r\nB", "A\r\nB"},
    };
    int n = 0;
    for (const Case& c : cases) {
        CAPTURE(c.what);
        const std::string in = dir + "\\in" + std::to_string(n) + ".hyp";
        // The number goes up only here, after both names are built, so the input and output files
        // of a case share it.
        const std::string out = dir + "\\out" + std::to_string(n++) + ".hyp";
        REQUIRE(morvatest::WriteFile(in, c.in));
        REQUIRE(run.window->LoadFile(in.c_str()));
        REQUIRE(run.window->SaveFile(out.c_str()));
        CHECK(morvatest::ReadFile(out) == c.out);
        // What is written reads back the same.
        REQUIRE(run.window->LoadFile(out.c_str()));
        // The second pass compares with the expected output and not with the input, as canonical
        // form must no longer change when it is read.
        CHECK(Written(*run.window) == c.out);
    }
}

TEST_CASE("the reader's chunks: blocks, groups, stray braces and long numbers")
{
    qzHyperTextBase text;
    struct Case {
        const char* in;
        const char* chunks;
    };
    // L starts a line, B gives a block's type and id, G opens a plain group, and E ends either. A
    // block's markup is left out of the chunk texts, while a group keeps its braces there. The
    // text after a closing brace belongs to the E chunk, as in E7' y'. In "\hy-1{1}{a {b} c}" the
    // first "}" ends the inner group and the second ends block 1. A stray "}" also makes an E
    // chunk, but without an id.
    const Case cases[] = {
        {"\\hy-3{12}{Intro}", "L0'' B3#12'Intro' E12''"},
        {"\\hy-3{12x{Intro}", "L0'' B3#12'Intro' E12''"},
        {"\\hy3{1}{a}", "L0'\\hy3' G'{1' E'}' G'{a' E'}'"},
        {"\\hy-{1}{a}", "L0'\\hy-' G'{1' E'}' G'{a' E'}'"},
        {"{a}", "L0'' G'{a' E'}'"},
        {"a}b", "L0'a' E'}b'"},
        {"x \\hy-2{7}{one\ntwo} y", "L0'x ' B2#7'one' L1'two' E7' y'"},
        {"\\hy-1{1}{a {b} c}", "L0'' B1#1'a ' G'{b' E'} c' E1''"},
        {"\\hy-3{12345678901}{a}", "L0'\\hy-3' G'{12345678901' E'}' G'{a' E'}'"},
        {"\\hy-3{1}", "L0'\\hy-3' G'{1' E'}'"},
        {"\\hy-3{1}{", "L0'' B3#1''"},
        {"", "L0''"},
        {"a\r\n", "L0'a' L1''"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.in);
        // Bytes and length are passed separately, and the name stands for the file the bytes would
        // have come from.
        text.ReadBytes(c.in, strlen(c.in), "f.hyp");
        CHECK(Structure(text) == c.chunks);
    }
    // The characters of a line are those of its chunk texts: all of them, braces included.
    text.ReadBytes("\\hy3{1}{a}", 10, "f.hyp");
    // The chunk texts "\hy3", "{1", "}", "{a" and "}" have 4, 2, 1, 2 and 1 characters, which
    // makes 10.
    CHECK(text.GetLineLength(0) == 10);
}

TEST_CASE("the index section: title, entries, what is passed over and the text around it")
{
    qzHyperTextBase text;
    // An entry needs two numbers, with a space or a comma between them, and may name a file. "x 9"
    // lacks the first number, "10" and "11 y" lack the second, and 99999999999 is too large, so
    // these four lines are passed over without ending the section.
    const std::string file = "top\r\n"
                             "\\hyindex{ anything here\r\n"
                             "\"The title\" and more\r\n"
                             "5 7\r\n"
                             "6 8 other.hyp\r\n"
                             "x 9\r\n"
                             "10\r\n"
                             "11 y\r\n"
                             "99999999999 1\r\n"
                             "12,13\r\n"
                             "}\r\n"
                             "after";
    text.ReadBytes(file.data(), file.size(), "mine.hyp");
    CHECK(std::string(text.GetTitle()) == "The title");
    CHECK(text.GetLineCount() == 2);
    CHECK(Structure(text) == "L0'top' L1'after'");
    struct Entry {
        int source, target;
        const char* file;
    };
    // An entry without a file name gets the name given to ReadBytes, so 5 and 12 point into
    // mine.hyp.
    const Entry entries[] = {{5, 7, "mine.hyp"}, {6, 8, "other.hyp"}, {12, 13, "mine.hyp"}};
    int count = 0;
    text.indexTable.BeginFind();
    while (text.indexTable.Next())
        count++;
    // Counting the table shows that the lines passed over left no entries, which looking up the
    // three good ones would not reveal.
    CHECK(count == 3);
    for (const Entry& e : entries) {
        CAPTURE(e.source);
        // Entries are keyed by the source id, and the item holds the target.
        HypertextItem* item = (HypertextItem*)text.indexTable.Get((intptr_t)e.source);
        REQUIRE(item);
        CHECK(item->targetId == e.target);
        CHECK(std::string(item->fileName) == e.file);
    }

    // A file without an index section leaves the title and replaces the entries.
    text.ReadBytes("plain", 5, "p.hyp");
    CHECK(std::string(text.GetTitle()) == "The title");
    CHECK(text.indexTable.Get((intptr_t)5) == nullptr);
    // An empty title sets nothing; a title without its closing quote runs to the line's end.
    const std::string empty = "\\hyindex{\r\n\"\"\r\n}\r\n";
    text.ReadBytes(empty.data(), empty.size(), "e.hyp");
    CHECK(std::string(text.GetTitle()) == "The title");
    const std::string open = "\\hyindex{\r\n\"" + std::string(1000, 't') + "\r\n}";
    text.ReadBytes(open.data(), open.size(), "o.hyp");
    CHECK(std::string(text.GetTitle()) == std::string(1000, 't'));
    // The section takes up the whole input, so no line remains, not even an empty one.
    CHECK(text.GetLineCount() == 0);
    CHECK(Written(text).empty());
}

TEST_CASE("block ids read are registered, so new ids are higher")
{
    qzHyperTextBase text;
    long before = qzGetCurrentId();
    const std::string file = "\\hy-1{" + std::to_string(before + 5000) + "}{a}";
    // The id lies 5000 above the current one, so the check passes only if reading the block moved
    // the counter past it. Otherwise a new block could get an id that the file already uses.
    text.ReadBytes(file.data(), file.size(), "f.hyp");
    CHECK(text.NewBlockId() > before + 5000);
}

TEST_CASE("a file that does not open, or cannot be written, keeps what there is")
{
    HyperRun run;
    const std::string dir = Scratch();
    const std::string good = dir + "\\good.hyp";
    REQUIRE(morvatest::WriteFile(good, "one\r\n\\hyindex{\r\n\"T\"\r\n1 2\r\n}"));
    REQUIRE(run.window->LoadFile(good.c_str()));
    CHECK(run.window->indexTable.Get((intptr_t)1) != nullptr);
    CHECK_FALSE(run.window->LoadFile(nullptr));
    CHECK_FALSE(run.window->LoadFile((dir + "\\missing.hyp").c_str()));
    // Nothing changes unless the file was read: the text, the title and the index stay.
    CHECK(Structure(*run.window) == "L0'one'");
    CHECK(std::string(run.window->GetTitle()) == "T");
    HypertextItem* kept = (HypertextItem*)run.window->indexTable.Get((intptr_t)1);
    REQUIRE(kept);
    CHECK(kept->targetId == 2);

    // A save that cannot be made leaves the modified flag set and the old file whole.
    run.window->SetBlockType(12345, 1);
    CHECK(run.window->IsModified());
    CHECK_FALSE(run.window->SaveFile((dir + "\\no such folder\\x.hyp").c_str()));
    CHECK_FALSE(run.window->SaveFile(""));
    CHECK(run.window->IsModified());
    REQUIRE(run.window->SaveFile(good.c_str()));
    CHECK_FALSE(run.window->IsModified());
    // The save replaced the file, and the index section is gone from it. The line break before the
    // section is gone too, as breaks are written only between lines.
    CHECK(morvatest::ReadFile(good) == "one");
    // Nor does a save onto a disk with no room.
    run.window->SetBlockType(12345, 1);
    qzSetReplacementDevice(morvatest::FullDevice());
    // This is a CHECK and not a REQUIRE, so a failure does not leave the case before the next line
    // puts the normal device back. Later file work would otherwise still meet the full one.
    CHECK_FALSE(run.window->SaveFile(good.c_str()));
    qzSetReplacementDevice(nullptr);
    CHECK(run.window->IsModified());
    CHECK(morvatest::ReadFile(good) == "one");
    // The failed save must not leave a file with the added ending ".$$$" beside the old one.
    CHECK(GetFileAttributesA((good + ".$$$").c_str()) == INVALID_FILE_ATTRIBUTES);
}

TEST_CASE("any bytes read: what is written once reads back and writes the same")
{
    // Bytes rich in markup, seeded so that a failure can be repeated.
    const char* const pieces[] = {"\\hy-", "\\hy-1{", "\\hy-2{5}{", "\\hy-3{70x{", "}{", "{", "}", "}", "0",
                                  "12",    "99999999999", "x", " ", "\r\n", "\n", "\r", "\"", "\\",
                                  "\\hyindex{"};
    // The loop draws from count + 3 choices, 19 pieces and 3 more that add a byte of any value,
    // zero included. The closing brace is listed twice and so comes up twice as often.
    const unsigned count = sizeof pieces / sizeof pieces[0];
    qzHyperTextBase text;
    unsigned seed = 12345;
    int blocks = 0;
    for (int round = 0; round < 400; round++) {
        std::string bytes;
        int length = (int)(seed % 120);
        for (int i = 0; i < length; i++) {
            seed = seed * 1103515245u + 12345u;
            // The pick uses the upper bits of the seed, since the low bits of such a generator
            // repeat after short periods. Unsigned arithmetic lets the product wrap without
            // undefined behaviour.
            unsigned pick = (seed >> 16) % (count + 3);
            if (pick < count)
                bytes += pieces[pick];
            else
                bytes += (char)((seed >> 8) & 0xFF);
        }
        // One round in ten starts inside an index section, so the rest of its bytes are read as
        // title and entries until a closing brace ends the section.
        if (round % 10 == 0)
            bytes = "\\hyindex{\r\n" + bytes;
        CAPTURE(round);
        Read(text, bytes);
        const std::string once = Written(text);
        // Every query stays within the text.
        char span[64];
        // The end line is the line count, one past the last index, and the buffer holds only 64
        // bytes, so the query has to keep to the end of the text and to the buffer's size.
        text.GetSpanText(span, sizeof span, 0, 0, text.GetLineCount(), 0, TRUE);
        int line = 0, ch = 0;
        text.StringSearch("}{", &line, &ch, TRUE);
        // The block search keeps its place between calls and ends with -1; reading a block's text
        // in between must not disturb it.
        for (int id = text.GetFirstBlock(); id != -1; id = text.GetNextBlock()) {
            text.GetBlockText(span, sizeof span, id);
            blocks++;
        }
        Read(text, once);
        // The comparison is with the first writing and not with the random bytes, because those
        // may hold bare line feeds, an index section or markup that is not canonical.
        CHECK(Written(text) == once);
    }
    // Without enough blocks among the random bytes, the rounds would test little more than plain
    // text.
    CHECK(blocks > 50);
}
