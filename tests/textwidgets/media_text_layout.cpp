// The text buffer's layout: wrapping at word starts (one word per line at a tiny width, a word
// wider than the line broken inside it), incremental rewrapping against a fresh layout, the extra
// line after a final newline, positions to points and back, scroll steps and scrolling to the
// caret.
#include "media_text_fixture.h"

#include "textwidgets/media/qzWordBreakMap.h"

#include <random>

using namespace mediatest;

namespace {

std::vector<int> LineStarts(qzMediaTextBuffer& b)
{
    float w = 0, h = 0;
    b.GetTotalSize(&w, &h);
    std::vector<int> starts;
    for (int i = 0; i < b.CountLines(); i++)
        starts.push_back(b.LineStart(i, FALSE));
    return starts;
}

std::string Wrapped(qzMediaTextBuffer& b)
{
    float w = 0, h = 0;
    b.GetTotalSize(&w, &h);
    char* text = b.ExtractText(-1, -1, TRUE, TRUE);
    std::string t = text;
    delete[] text;
    return t;
}

// The widest line of a laid-out buffer.
float WidestLine(qzMediaTextBuffer& b)
{
    float widest = 0;
    for (qzLineRecord* line = b.FirstLine(); line; line = line->next)
        widest = std::max(widest, line->width);
    return widest;
}

}  // namespace

TEST_CASE("at a tiny wrap width each line holds one word; without wrapping the soft breaks go")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    b.InsertText("aa bb cc\ndd", 0);
    b.SetWrapWidth(1.5);
    CHECK(b.GetWrapWidth() == 3);
    CHECK(Wrapped(b) == "aa \nbb \ncc\ndd");
    CHECK(b.LastLineNumber() == 3);
    CHECK(b.LineStart(1, FALSE) == 3);
    CHECK(b.LineStart(2, FALSE) == 6);
    CHECK(b.LineStart(3, FALSE) == 9);
    CHECK(ModelFault(b) == "");
    // The soft breaks are not text.
    CHECK(Text(b) == "aa bb cc\ndd");
    b.SetWrapWidth(-1);
    CHECK(Wrapped(b) == "aa bb cc\ndd");
    CHECK(b.LastLineNumber() == 1);
    CHECK(ModelFault(b) == "");
    b.SetHost(nullptr);
}

TEST_CASE("a word wider than the wrap width is broken inside it")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    b.InsertText("abcdefghijklmnopqrstuvwxyz", 0);
    float x10 = 0;
    b.LocatePosition(10, &x10, nullptr);
    REQUIRE(x10 > 10);
    // The room is the wrap width less 2: ten letters and a pixel.
    b.SetWrapWidth(x10 + 3);
    float w = 0, h = 0;
    b.GetTotalSize(&w, &h);
    CHECK(b.LineStart(1, FALSE) == 10);
    CHECK(b.LastLineNumber() >= 2);
    CHECK(WidestLine(b) <= x10 + 1);
    CHECK(Text(b) == "abcdefghijklmnopqrstuvwxyz");
    CHECK(ModelFault(b) == "");
    // After a blank the next word starts a line of its own when it does not fit.
    b.InsertText("xy ", 0);
    b.GetTotalSize(&w, &h);
    CHECK(b.LineStart(1, FALSE) == 3);
    CHECK(ModelFault(b) == "");
    b.SetHost(nullptr);
}

TEST_CASE("rewrapping after edits gives the lines a fresh layout gives")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    b.SetWrapWidth(120);
    std::mt19937 random(118);
    const char* words[] = {"a ", "quick ", "brown-fox ", "jumps, ", "over\n", "the ", "extraordinarily ",
                           "\t", "dog. ", "x"};
    std::string model;
    int compared = 0;
    for (int step = 0; step < 300; step++) {
        CAPTURE(step);
        if (random() % 3 || model.empty()) {
            const char* word = words[random() % 10];
            int at = (int)(random() % (model.size() + 1));
            b.InsertText(word, at);
            model.insert((size_t)at, word);
        } else {
            // A whole word with the blank after it, so words seldom grow past the room.
            size_t at = random() % model.size(), end = at;
            while (at > 0 && model[at - 1] != ' ')
                at--;
            while (end < model.size() && model[end] != ' ')
                end++;
            if (end < model.size())
                end++;
            int n = (int)(end - at);
            b.Delete((int)at, (int)end);
            model.erase(at, (size_t)n);
        }
        if (step % 10)
            continue;
        std::vector<int> incremental = LineStarts(b);
        REQUIRE(ModelFault(b) == "");
        TextHost freshHost;
        TextBuffer fresh;
        fresh.SetHost(&freshHost);
        fresh.SetWrapWidth(120);
        fresh.InsertText(model.c_str(), 0);
        // A word wider than the room is broken where the old break lay, so only texts without
        // such words must wrap alike.
        std::vector<int> starts = LineStarts(fresh);
        bool brokenWord = false;
        for (int start : starts)
            if (start > 0 && (qzGetDefaultWordBreakMap()->GetClass((unsigned char)model[(size_t)start - 1]) & 2))
                brokenWord = true;
        if (!brokenWord) {
            CHECK(starts == incremental);
            compared++;
        }
        // No line passes the room unless it is a single item.
        for (qzLineRecord* line = b.FirstLine(); line; line = line->next)
            if (line->length > 1)
                CHECK(line->width <= 118);
        fresh.SetHost(nullptr);
    }
    // Most of the texts had no word wider than the room.
    CHECK(compared >= 15);
    b.SetHost(nullptr);
}

TEST_CASE("the empty line after a final newline adds its height; the caret there is at its left")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    b.InsertText("ab", 0);
    float w = 0, oneLine = 0;
    b.GetTotalSize(&w, &oneLine);
    b.InsertText("\n", 2);
    float h = 0;
    b.GetTotalSize(&w, &h);
    float lineBottom = b.LineY(0, FALSE);
    CHECK(h > oneLine);
    CHECK(h == lineBottom + (h - lineBottom));
    CHECK(h - lineBottom > 0);
    float x = -1, y = -1;
    b.LocatePosition(3, &x, &y, TRUE);
    CHECK(x == 0);
    CHECK(y == lineBottom);
    b.LocatePosition(3, &x, &y, FALSE);
    CHECK(y == h);
    CHECK(b.LineAtHeight(h - 1) == 1);
    CHECK(b.PositionAtPoint(50, h - 1) == 3);
    // With the at-line-end flag the end belongs to the last real line.
    b.LocatePosition(3, &x, &y, TRUE, TRUE);
    CHECK(y == 0);
    b.SetHost(nullptr);
}

TEST_CASE("a line end is as tall as its own style, whatever the run before it")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    // Lines "ab" ending in a line end of the run's style, in a larger one, then one of the larger
    // style's run, and the last with no line end at all.
    b.InsertText("ab\nab\nab\nab", 0);
    qzStyleAdjustment big(qzStyleAdjustment::DeltaSetSize, 30);
    b.ApplyStyle(&big, 5, 6);
    b.ApplyStyle(&big, 6, 8);
    float w = 0, h = 0;
    b.GetTotalSize(&w, &h);
    REQUIRE(b.CountLines() == 4);
    auto height = [&](int line) { return b.LineY(line, FALSE) - b.LineY(line, TRUE); };
    float plain = height(3);
    CHECK(plain > 0);
    CHECK(height(0) == plain);
    CHECK(height(1) > plain);
    CHECK(height(2) == height(1));
    b.SetHost(nullptr);
}

TEST_CASE("positions to points and back, on every line and at line ends")
{
    MediaRun run;
    TextHost host;
    TextBuffer b;
    b.SetHost(&host);
    const char* text = "ab\tcd\nefg hij\n\nxyz";
    b.InsertText(text, 0);
    int n = b.GetLength();
    for (int p = 0; p <= n; p++) {
        CAPTURE(p);
        float x = 0, top = 0, bottom = 0;
        b.LocatePosition(p, &x, &top, TRUE, FALSE, TRUE);
        b.LocatePosition(p, nullptr, &bottom, FALSE, FALSE, TRUE);
        CHECK(bottom > top);
        Bool onIt = FALSE;
        CHECK(b.PositionAtPoint(x + 0.25f, (top + bottom) / 2, nullptr, &onIt) == p);
        int line = b.LineOfPosition(p);
        CHECK(b.LineAtHeight((top + bottom) / 2) == line);
    }
    // Left of a line: its start; right of it: its visible end; above everything: 0; below: the end.
    CHECK(b.PositionAtPoint(-5, b.LineY(1) + 1) == 6);
    CHECK(b.PositionAtPoint(1000, b.LineY(1) + 1) == 13);
    Bool onIt = TRUE;
    CHECK(b.PositionAtPoint(1000, b.LineY(1) + 1, nullptr, &onIt) == 13);
    CHECK_FALSE(onIt);
    CHECK(b.PositionAtPoint(3, -10) == 0);
    // Below the text: the last line's position at that x.
    CHECK(b.PositionAtPoint(3, 10000) == 15);
    CHECK(b.PositionAtPoint(1000, 10000) == n);
    b.SetHost(nullptr);
}

TEST_CASE("scroll steps are lines; scrolling brings the caret's line into view")
{
    MediaRun run;
    TextHost host(200, 60);
    TextBuffer b;
    b.SetHost(&host);
    std::string text;
    for (int i = 0; i < 30; i++)
        text += "line\n";
    b.InsertText(text.c_str(), 0);
    CHECK(b.CountScrollSteps() == 31);
    for (int k : {0, 1, 7, 29}) {
        CAPTURE(k);
        CHECK(b.ScrollStepY(k) == b.LineY(k));
        CHECK(b.ScrollStepAtY(b.LineY(k) + 1) == k);
    }
    CHECK(b.ScrollStepY(30) == b.LineY(30));
    host.scrolls.clear();
    b.SetSelection(5 * 20 + 2);
    REQUIRE(!host.scrolls.empty());
    TextHost::Box box = host.scrolls.back();
    CHECK(box.y == b.LineY(20));
    CHECK(box.h == b.LineY(20, FALSE) - b.LineY(20));
    // Inside a batch the scroll waits for the batch's end.
    host.scrolls.clear();
    b.BeginBatch(TRUE);
    b.SetSelection(5 * 3);
    CHECK(host.scrolls.empty());
    b.EndBatch();
    REQUIRE(!host.scrolls.empty());
    CHECK(host.scrolls.back().y == b.LineY(3));
    b.SetHost(nullptr);

    // Text put in without a host leaves a scroll to its end waiting; the caret moved afterwards
    // replaces it, so the host that comes later is not scrolled to the end.
    TextBuffer filled;
    filled.InsertText(text.c_str(), 0);
    filled.SetSelection(0);
    host.scrolls.clear();
    host.viewY = 0;
    filled.SetHost(&host);
    filled.SetFocused(TRUE);
    filled.RefreshArea(0, 0, -1, -1);
    CHECK(host.scrolls.empty());
    CHECK(host.viewY == 0);
    filled.SetHost(nullptr);
}
