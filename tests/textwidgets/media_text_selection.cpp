// The text buffer's selection and styles: positions clamped or refused, the caret's place at the
// end of a wrapped line, styles over ranges with their undo, a style waiting at the caret for the
// next typed character, the temporary selection ended by its timer through the message loop, and
// moving to another style list.
#include "media_text_fixture.h"

#include "graphics/qzGDIObject.h"

#include <windows.h>

using namespace mediatest;

namespace {

using Delta = qzStyleAdjustment;

// Dispatches the thread's messages until the condition holds (the limit only keeps a broken timer
// from hanging the test).
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (!done())
            Sleep(1);
    }
    return true;
}

// Each snip's text with '*' after a bold one: "ab|cd*|ef".
std::string BoldSnips(qzMediaTextBuffer& b)
{
    std::string out;
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext()) {
        if (s != b.FirstSnip())
            out += '|';
        out += SnipText(s);
        if (s->style->Weight() == qzBOLD)
            out += '*';
    }
    return out;
}

// A buffer shown in a host, holding the text, unmodified and without undo history.
struct Shown {
    TextHost host;
    TextBuffer b;
    explicit Shown(const char* text)
    {
        b.SetHost(&host);
        b.InsertText(text, 0);
        b.ClearUndoRings();
        b.MarkModified(FALSE);
        b.SetSelection(0);
    }
    ~Shown() { b.SetHost(nullptr); }
};

}  // namespace

TEST_CASE("a selection outside the text is clamped; a negative start or an end before the start is ignored")
{
    MediaRun run;
    Shown s("abc");
    s.b.SetSelection(1, 2);
    struct Row {
        int start, end, wantStart, wantEnd;
    } rows[] = {
        {5, -1, 3, 3}, {2, 1, 1, 2}, {-1, 2, 1, 2}, {-3, -1, 1, 2}, {1, 10, 1, 3}, {0, 0, 0, 0}, {2, -1, 2, 2},
    };
    for (const Row& row : rows) {
        CAPTURE(row.start);
        CAPTURE(row.end);
        s.b.SetSelection(1, 2);
        s.b.SetSelection(row.start, row.end);
        CHECK(s.b.SelectionStart() == row.wantStart);
        CHECK(s.b.SelectionEnd() == row.wantEnd);
    }
}

TEST_CASE("the caret keeps its place at the end of a wrapped line only where a visible snip ends that line")
{
    MediaRun run;
    Shown s("one two three\nfour");
    // Narrow enough that "one two three" wraps after "one ".
    float x4 = 0;
    s.b.LocatePosition(4, &x4, nullptr);
    s.b.SetWrapWidth(x4 + 6);
    s.b.CheckLayout(TRUE);
    REQUIRE(s.b.LineStart(1, FALSE) == 4);
    s.b.SetSelection(4, -1, TRUE);
    CHECK(s.b.CaretAtLineEnd());
    CHECK(s.b.LineOfPosition(4, s.b.CaretAtLineEnd()) == 0);
    // Not a caret; not a soft break; after the newline (invisible) that ends a line.
    s.b.SetSelection(3, 4, TRUE);
    CHECK_FALSE(s.b.CaretAtLineEnd());
    s.b.SetSelection(2, -1, TRUE);
    CHECK_FALSE(s.b.CaretAtLineEnd());
    s.b.SetSelection(14, -1, TRUE);
    CHECK_FALSE(s.b.CaretAtLineEnd());
}

TEST_CASE("a style over a range changes only its snips, and one undo takes it back")
{
    MediaRun run;
    Shown s("abcdef");
    Delta bold(Delta::DeltaMakeBold);
    s.b.ApplyStyle(&bold, 2, 4);
    CHECK(BoldSnips(s.b) == "ab|cd*|ef");
    CHECK(s.b.IsModified());
    CHECK(ModelFault(s.b) == "");
    // A style over a part of it and beyond: only what changes is recorded.
    Delta italic(Delta::DeltaMakeItalic);
    s.b.ApplyStyle(&italic, 3, 6);
    CHECK(Snips(s.b) == "ab|c|d|ef");
    CHECK(s.b.FirstSnip()->GetNext()->GetNext()->style->FontStyle() == qzITALIC);
    CHECK(s.b.FirstSnip()->GetNext()->GetNext()->style->Weight() == qzBOLD);
    s.b.Undo();
    CHECK(BoldSnips(s.b) == "ab|cd*|ef");
    // The first change of the unmodified buffer: undone, the buffer is unmodified again.
    s.b.Undo();
    CHECK(BoldSnips(s.b) == "abcdef");
    CHECK_FALSE(s.b.IsModified());
    s.b.Redo();
    CHECK(BoldSnips(s.b) == "ab|cd*|ef");
    CHECK(ModelFault(s.b) == "");

    // Undoing a change of a modified buffer selects the range it restyled.
    s.b.SetSelection(0);
    s.b.ApplyNamedStyle(nullptr, 0, 6);
    CHECK(BoldSnips(s.b) == "ab|cd|ef");
    s.b.Undo();
    CHECK(BoldSnips(s.b) == "ab|cd*|ef");
    CHECK(s.b.SelectionStart() == 0);
    CHECK(s.b.SelectionEnd() == 6);
}

TEST_CASE("styles that cannot be applied change nothing")
{
    MediaRun run;
    Shown s("abcdef");
    qzStyleList other;
    qzStyle* foreign = other.AddNamed("Standard", other.RootStyle());
    Delta bold(Delta::DeltaMakeBold);
    Delta nothing;
    s.b.ApplyNamedStyle(foreign, 0, 6);
    s.b.ApplyStyle(&bold, 4, 2);
    s.b.ApplyStyle(&nothing, 0, 6);
    s.b.SetOptionFlag(1);
    s.b.ApplyStyle(&bold, 0, 6);
    s.b.SetOptionFlag(0);
    CHECK(BoldSnips(s.b) == "abcdef");
    CHECK_FALSE(s.b.IsModified());
    CHECK(s.b.CountUndoRecords() == 0);
    // Past the end: clamped.
    s.b.ApplyStyle(&bold, 4, 60);
    CHECK(BoldSnips(s.b) == "abcd|ef*");
}

TEST_CASE("a style at the caret changes no snip; the next typed character takes it")
{
    MediaRun run;
    Shown s("abc");
    s.b.SetSelection(2);
    Delta bold(Delta::DeltaMakeBold), italic(Delta::DeltaMakeItalic);
    s.b.ApplyStyle(&bold);
    CHECK(Snips(s.b) == "abc");
    CHECK(s.b.CountUndoRecords() == 0);
    CHECK_FALSE(s.b.IsModified());
    REQUIRE(s.b.GetCaretStyle());
    // A second delta at the caret adds to the first, as over text.
    s.b.ApplyStyle(&italic);
    s.b.TypeChar('x');
    CHECK(BoldSnips(s.b) == "ab|x*|c");
    CHECK(s.b.FirstSnip()->GetNext()->style->FontStyle() == qzITALIC);
    // Typing on continues in that style.
    s.b.TypeChar('y');
    CHECK(BoldSnips(s.b) == "ab|xy*|c");

    // Moving the caret forgets a waiting style.
    s.b.SetSelection(1);
    s.b.ApplyStyle(&bold);
    s.b.SetSelection(0);
    CHECK(s.b.GetCaretStyle() == nullptr);
    s.b.TypeChar('z');
    CHECK(Text(s.b) == "zabxyc");
    CHECK(s.b.FirstSnip()->style->Weight() != qzBOLD);
    // A named style at the caret.
    qzStyle* big = s.b.GetStyleList()->AddNamed("Big", s.b.GetStyleList()->StyleFor(nullptr, Delta(Delta::DeltaGrow, 8)));
    s.b.SetSelection(6);
    s.b.ApplyNamedStyle(big);
    s.b.TypeChar('!');
    CHECK(s.b.LastSnip()->style == big);
    CHECK(ModelFault(s.b) == "");
}

TEST_CASE("a temporary selection of 500 ms ends at the first tick of its timer and the selection is drawn again")
{
    MediaRun run;
    Shown s("hello world");
    s.b.SetSelection(2);
    s.host.invalidated.clear();
    s.b.ShowTemporarySelection(6, 11, FALSE, FALSE, 500);
    CHECK(s.b.TemporarySelectionShown());
    // The real selection stays as it was; the temporary one is drawn in its place.
    CHECK(s.b.SelectionStart() == 2);
    CHECK(s.b.SelectionEnd() == 2);
    CHECK_FALSE(s.host.invalidated.empty());
    s.host.invalidated.clear();
    DWORD shown = GetTickCount();
    CHECK(PumpUntil([&] { return !s.b.TemporarySelectionShown(); }));
    // Not before the timer's time (the tick may come a little early by the clock's granularity).
    CHECK(GetTickCount() - shown >= 400);
    CHECK_FALSE(s.host.invalidated.empty());
    CHECK(s.b.SelectionStart() == 2);
    CHECK(s.b.SelectionEnd() == 2);
}

TEST_CASE("a temporary selection with a timer ends at the next command; one without stays until ended")
{
    MediaRun run;
    Shown s("hello world");
    s.b.SetSelection(2);
    s.b.ShowTemporarySelection(6, 11, FALSE, FALSE, 60000);
    s.b.TypeChar('x');
    CHECK_FALSE(s.b.TemporarySelectionShown());
    CHECK(Text(s.b) == "hexllo world");

    // Without a timer: selection changes go on underneath it.
    s.b.ShowTemporarySelection(0, 5);
    s.b.SetSelection(4);
    s.b.TypeChar('y');
    CHECK(s.b.TemporarySelectionShown());
    CHECK(s.b.SelectionStart() == 5);
    s.b.EndTemporarySelection();
    CHECK_FALSE(s.b.TemporarySelectionShown());
    CHECK(s.b.SelectionStart() == 5);

    // Shown over the selection itself, it still ends.
    s.b.ShowTemporarySelection(5, 5, FALSE, FALSE, 60000);
    CHECK(s.b.TemporarySelectionShown());
    s.b.SetSelection(1);
    CHECK_FALSE(s.b.TemporarySelectionShown());
}

TEST_CASE("a buffer moved to another style list keeps its styles by name and by delta")
{
    MediaRun run;
    Shown s("abcdef");
    Delta bold(Delta::DeltaMakeBold);
    s.b.ApplyStyle(&bold, 2, 4);
    qzStyleList* list = new qzStyleList;
    s.b.MoveToStyleList(list);
    CHECK(s.b.GetStyleList() == list);
    for (qzSnip* snip = s.b.FirstSnip(); snip; snip = snip->GetNext())
        CHECK(list->Holds(snip->style));
    CHECK(BoldSnips(s.b) == "ab|cd*|ef");
    CHECK(s.b.FirstSnip()->style == list->FindByName("Standard"));
    // The old list is gone, and the records that held its styles with it.
    CHECK(s.b.CountUndoRecords() == 0);
    s.b.Undo();
    CHECK(BoldSnips(s.b) == "ab|cd*|ef");
    s.b.ApplyStyle(&bold, 0, 2);
    // The two bold runs join.
    CHECK(BoldSnips(s.b) == "abcd*|ef");
    CHECK(ModelFault(s.b) == "");
}

TEST_CASE("a style of the list changed: its text is measured again")
{
    MediaRun run;
    Shown s("abc\ndef");
    qzStyleList* list = s.b.GetStyleList();
    qzStyle* title = list->AddNamed("Title", list->FindByName("Standard"));
    s.b.ApplyNamedStyle(title, 0, 3);
    float before = s.b.LineY(0, FALSE);
    list->ReplaceNamed("Title", list->StyleFor(list->FindByName("Standard"), Delta(Delta::DeltaGrow, 12)));
    s.b.CheckLayout(TRUE);
    CHECK(s.b.LineY(0, FALSE) > before + 6);
    CHECK(s.b.FirstSnip()->style == title);
}
