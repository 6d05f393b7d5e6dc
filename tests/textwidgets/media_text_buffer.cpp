// The text buffer's model: the empty buffer, snips and lines after insertion, the line queries
// and the extra line after a final newline, finding snips by position, merging runs when the
// selection leaves them, and the settings.
#include "media_text_fixture.h"

using namespace mediatest;

TEST_CASE("an empty buffer holds one empty \"Standard\" snip in one line")
{
    // Each case here declares its MediaRun first, so it is constructed before the buffers and
    // destroyed after them.
    MediaRun run;
    TextBuffer b;
    CHECK(b.GetLength() == 0);
    REQUIRE(b.CountSnips() == 1);
    CHECK(b.FirstSnip()->count == 0);
    CHECK(b.FirstSnip()->style == b.GetStyleList()->FindByName("Standard"));
    CHECK(b.CountLines() == 1);
    CHECK(b.LastLineNumber() == 0);
    CHECK(b.LineOfPosition(0) == 0);
    CHECK(b.LineStart(3) == 0);
    CHECK(b.LineEnd(0) == 0);
    CHECK(Text(b) == "");
    CHECK(b.GetKind() == qzMEDIA_TEXT_BUFFER);
    CHECK(ModelFault(b) == "");
}

TEST_CASE("\"ab\", a newline and \"cd\" make three snips in two lines")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("ab");
    b.InsertText("\n");
    b.InsertText("cd");
    CHECK(Snips(b) == "ab|\n|cd");
    CHECK(ModelFault(b) == "");
    CHECK(b.CountLines() == 2);
    CHECK(b.LineOfPosition(3) == 1);
    CHECK(b.LineOfPosition(3, TRUE) == 0);
    CHECK(b.LineOfPosition(2) == 0);
    CHECK(b.LineStart(1) == 3);
    // TRUE gives the visible end, before the newline (2); FALSE counts the newline as part of the
    // line (3).
    CHECK(b.LineEnd(0, TRUE) == 2);
    CHECK(b.LineEnd(0, FALSE) == 3);
    CHECK(b.LineEnd(1) == 5);
    CHECK(b.LineLength(0) == 3);
    // Unlike LineStart, a length asked for past the last line is 0 and does not fall back on the
    // last line.
    CHECK(b.LineLength(2) == 0);
    CHECK(b.LastLineNumber() == 1);
    CHECK_FALSE(b.HasExtraLine());
    // The newline is an invisible, hard line end that merges with nothing.
    qzSnip* newline = b.FirstSnip()->GetNext();
    // The whole flag word is compared, so an additional flag on the newline would fail here too.
    CHECK(newline->flags == (qzSNIP_IS_TEXT | qzSNIP_INVISIBLE | qzSNIP_NEWLINE | qzSNIP_HARD_NEWLINE | qzSNIP_OWNED));
}

TEST_CASE("a final newline is followed by an extra empty line")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("ab\n");
    CHECK(ModelFault(b) == "");
    CHECK(b.CountLines() == 1);
    CHECK(b.HasExtraLine());
    // CountLines leaves the extra line out while LastLineNumber takes it in: with "ab\n" both are
    // 1. Without an extra line the last number is one less than the count.
    CHECK(b.LastLineNumber() == b.CountLines());
    CHECK(b.LineOfPosition(3) == 1);
    CHECK(b.LineOfPosition(3, TRUE) == 0);
    CHECK(b.LineStart(1) == 3);
    CHECK(b.LineEnd(1) == 3);
    CHECK(b.LineStart(7) == 3);
    // A line that holds only its newline ends, visibly, where it starts.
    b.InsertText("\n");
    CHECK(b.LineStart(1) == 3);
    CHECK(b.LineEnd(1, TRUE) == 3);
    CHECK(b.LineEnd(1, FALSE) == 4);
}

TEST_CASE("snips found by position in every direction")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("ab\ncd");
    REQUIRE(Snips(b) == "ab|\n|cd");
    // The snips cover 0-2, 2-3 and 3-5, so at 2 the direction decides: BEFORE gives "ab", AFTER
    // the newline. At the buffer's ends plain BEFORE and AFTER fall back on the first or last
    // snip, even for 9, where the _OR_NONE forms give null. AT_END_EXACTLY needs a snip that ends
    // right there, so 1 finds none.
    struct Case {
        int position, direction;
        const char* snip;  // none: nullptr
        // Compared only where a snip is expected; the loop skips it for the rows with none.
        int start;
    } cases[] = {
        {0, qzSNIP_AT_END_EXACTLY, nullptr, 0}, {2, qzSNIP_AT_END_EXACTLY, "ab", 0},
        {1, qzSNIP_AT_END_EXACTLY, nullptr, 0}, {3, qzSNIP_AT_END_EXACTLY, "\n", 2},
        {5, qzSNIP_AT_END_EXACTLY, "cd", 3},    {0, qzSNIP_BEFORE, "ab", 0},
        {0, qzSNIP_BEFORE_OR_NONE, nullptr, 0}, {2, qzSNIP_BEFORE, "ab", 0},
        {3, qzSNIP_BEFORE, "\n", 2},            {4, qzSNIP_BEFORE, "cd", 3},
        {2, qzSNIP_AFTER, "\n", 2},             {3, qzSNIP_AFTER, "cd", 3},
        {5, qzSNIP_AFTER, "cd", 3},             {5, qzSNIP_AFTER_OR_NONE, nullptr, 5},
        {9, qzSNIP_AFTER, "cd", 3},             {1, qzSNIP_AFTER_OR_NONE, "ab", 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.position);
        CAPTURE(c.direction);
        int start = -1;
        qzSnip* s = b.SnipAt(c.position, c.direction, &start);
        if (!c.snip) {
            CHECK(s == nullptr);
            continue;
        }
        REQUIRE(s);
        CHECK(SnipText(s) == c.snip);
        CHECK(start == c.start);
    }
    // Positions of snips: this buffer's only.
    int expected[] = {0, 2, 3};
    int i = 0;
    // The index has no bound of its own: expected needs one entry for each snip, which the REQUIRE
    // on the three snips above ensures.
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext())
        CHECK(b.GetSnipPosition(s) == expected[i++]);
    TextBuffer other;
    other.InsertText("xyz");
    CHECK(b.GetSnipPosition(other.FirstSnip()) == -1);
    qzTextSnip loose;
    CHECK(b.GetSnipPosition(&loose) == -1);
    CHECK(b.GetSnipPosition(nullptr) == -1);
}

TEST_CASE("runs split at the selection join again when it leaves them, never across a line end")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("abcd\nef");
    b.SetSelection(0);
    REQUIRE(Snips(b) == "abcd|\n|ef");
    // Splitting at 1 and 3 turns "abcd" into "a", "bc" and "d". Selecting that same range keeps
    // the splits, because the joining happens when the selection moves off them.
    b.MakeBoundaries(1, 3);
    b.SetSelection(1, 3);
    CHECK(Snips(b) == "a|bc|d|\n|ef");
    CHECK(ModelFault(b) == "");
    // Leaving the range joins the runs at both of its ends.
    b.SetSelection(5);
    CHECK(Snips(b) == "abcd|\n|ef");
    CHECK(ModelFault(b) == "");

    // Another style stays apart.
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaMakeBold);
    qzStyle* strong = b.GetStyleList()->StyleFor(b.FirstSnip()->style, bold);
    b.MakeBoundaries(2, 2);
    b.FirstSnip()->style = strong;
    // The caret is put on the split and then moved away, which would join "ab" and "cd" if their
    // styles were equal.
    b.SetSelection(2);
    b.SetSelection(0);
    CHECK(Snips(b) == "ab|cd|\n|ef");

    // A run that ends a wrapped line keeps apart from the next line's run.
    TextBuffer w;
    w.InsertText("abcd");
    w.MakeBoundaries(2, 2);
    // The flag is set by hand, without qzSNIP_HARD_NEWLINE, to stand for a wrapped line. Text kind
    // and style still match, and the same MergeAt joins the runs once the flag is cleared, so the
    // flag alone keeps them apart.
    w.FirstSnip()->flags |= qzSNIP_NEWLINE;
    w.MergeAt(2);
    CHECK(Snips(w) == "ab|cd");
    w.FirstSnip()->flags &= ~qzSNIP_NEWLINE;
    w.MergeAt(2);
    CHECK(Snips(w) == "abcd");
}

TEST_CASE("paragraph breaks found backward and forward")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("ab\ncd\nef");
    // The newlines stand at 2 and 5. Backward, the result is the position just after a newline (5
    // gives 3, and 3 gives 3 itself); forward, it is the newline's own position (3 gives 5). An
    // end of -1 sets no limit. A forward end is exclusive: from 0 to 2 the newline at 2 is not
    // found. No break gives -1.
    struct Case {
        int direction, start, end, found;
    } cases[] = {
        {-1, 5, -1, 3}, {-1, 3, -1, 3}, {-1, 2, -1, -1}, {-1, 8, -1, 6}, {-1, 8, 7, -1},
        {1, 0, -1, 2},  {1, 2, -1, 2},  {1, 3, -1, 5},   {1, 6, -1, -1}, {1, 0, 2, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.direction);
        CAPTURE(c.start);
        CHECK(b.FindLineBreak(c.direction, c.start, c.end) == c.found);
    }
}

TEST_CASE("settings: wrap width, size limits, tab stops, save format")
{
    MediaRun run;
    TextBuffer b;
    CHECK(b.GetWrapWidth() == -1);
    // A small positive width is raised to 3, but 0 is kept as it is.
    b.SetWrapWidth(1.5f);
    CHECK(b.GetWrapWidth() == 3);
    b.SetWrapWidth(0);
    CHECK(b.GetWrapWidth() == 0);
    b.SetMinimumWidth(40);
    b.SetMinimumHeight(30);
    b.SetMaximumHeight(90);
    CHECK(b.GetMinimumWidth() == 40);
    CHECK(b.GetMinimumHeight() == 30);
    CHECK(b.GetMaximumHeight() == 90);

    // The starting values differ from the expected ones, so the checks show that GetTabStops
    // writes all three results even when it returns null for no stops.
    int count = -1;
    float spacing = 0;
    Bool pixels = FALSE;
    CHECK(b.GetTabStops(&count, &spacing, &pixels) == nullptr);
    CHECK(count == 0);
    CHECK(spacing == 20);
    CHECK(pixels);
    // The same pointer comes back below, so the buffer keeps this array and not a copy; the test
    // does not delete it.
    float* stops = new float[2]{10, 50};
    // The spacing of 0.5 is not taken and stays 20, while the stops, the count and the unit from
    // the same call are.
    b.SetTabStops(stops, 2, 0.5f, FALSE);
    CHECK(b.GetTabStops(&count, &spacing, &pixels) == stops);
    CHECK(count == 2);
    CHECK(spacing == 20);
    CHECK_FALSE(pixels);

    CHECK(b.GetSaveFormat() == qzMEDIA_FORMAT_STREAM);
    b.SetSaveFormat(3);
    // Neither 4 nor 0 is accepted: each leaves the earlier 3 in place.
    b.SetSaveFormat(4);
    b.SetSaveFormat(0);
    CHECK(b.GetSaveFormat() == 3);
}

TEST_CASE("a duplicate holds a copy of the content and the settings")
{
    MediaRun run;
    TextBuffer b(2.0f);
    b.InsertText("one\ttwo\nthree");
    b.SetWrapWidth(120);
    qzMediaTextBuffer* copy = (qzMediaTextBuffer*)b.Duplicate();
    REQUIRE(copy);
    CHECK(Text(*copy) == "one\ttwo\nthree");
    CHECK(Snips(*copy) == Snips(b));
    CHECK(copy->GetWrapWidth() == 120);
    CHECK(copy->GetLineSpacing() == 2.0f);
    CHECK(ModelFault(*copy) == "");
    // The second snip follows "one" and must still be a tab snip; comparing text alone would not
    // show a tab copied as plain text.
    CHECK(copy->FirstSnip()->GetNext()->IsKindOf(&qzTabSnip::classRecord));
    delete copy;
}

TEST_CASE("a canvas host shows the text pointer while it shows the buffer; an embedding host none")
{
    MediaRun run;
    TextHost first, second, embedding;
    embedding.standalone = 0;
    TextBuffer b;
    b.SetHost(&first);
    REQUIRE(first.pointers.size() == 1);
    qzCursor* text = first.pointers[0];
    CHECK(text != nullptr);
    b.SetHost(&second);
    // Changing hosts sends the old one a second pointer, different from the text pointer, and
    // gives the new one the text pointer exactly once.
    REQUIRE(first.pointers.size() == 2);
    CHECK(first.pointers[1] != text);
    CHECK(second.pointers == std::vector<qzCursor*>{text});
    b.SetHost(&embedding);
    CHECK(second.pointers.size() == 2);
    CHECK(embedding.pointers.empty());
    b.SetHost(nullptr);
    // The embedding host is sent nothing on detaching either, so there is no pointer to take back
    // from it.
    CHECK(embedding.pointers.empty());
}

TEST_CASE("read-insert operations put what a stream or a paste gives at the read position")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("ab");
    b.SetReadPosition(1);
    CHECK(b.ReadInsertText("xy\r\nz"));
    // The five characters go in as four, since CR LF becomes one newline: 1 + 4 = 5. The tab then
    // moves the read position on by one, to 6.
    CHECK(b.GetReadPosition() == 5);
    qzTabSnip* tab = new qzTabSnip;
    tab->InsertText("\t", 1, 0);
    CHECK(b.ReadInsertSnip(tab));
    CHECK(b.GetReadPosition() == 6);
    CHECK(Text(b) == "axy\nz\tb");
    // A snip the buffer cannot take stays the caller's.
    qzTextSnip* empty = new qzTextSnip;
    // No text was put into this snip, unlike the tab above, and the buffer refuses it.
    CHECK_FALSE(b.ReadInsertSnip(empty));
    CHECK_FALSE(empty->IsOwned());
    delete empty;
    b.EraseAll();
    CHECK(b.GetLength() == 0);
    CHECK(ModelFault(b) == "");
}
