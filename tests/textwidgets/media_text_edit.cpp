// The text buffer's changes: random insertions and deletions against a plain string, undone and
// redone; typing runs and their undo; line ends from other programs; the delete keys; scrolling
// to the caret; joining lines; cutting lines, pasting over a selection and copying snips between
// buffers; text extraction; locks and hooks.
#include "media_text_fixture.h"

#include "foundation/qzEvent.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzClipboard.h"
#include "windows/qzCommonDialogs.h"

#include <random>

using namespace mediatest;

namespace {

void Key(qzMediaTextBuffer& b, long code)
{
    qzKeyEvent event(qzEVENT_TYPE_CHAR);
    event.keyCode = code;
    b.OnKey(&event);
}

std::string Unified(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                i++;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

TEST_CASE("random insertions and deletions keep snips, lines and positions in step with a string")
{
    MediaRun run;
    TextBuffer b;
    b.SetUndoLimit(20000);
    std::mt19937 random(44);
    auto below = [&](int n) { return n > 0 ? (int)(random() % (unsigned)n) : 0; };
    const char* pieces[] = {"a", "bc", "\n", "\t", "x\ny", "\r\n", "\r", "long run of words", "\n\n", "p\tq\r\nr"};
    std::string model;
    for (int step = 0; step < 1500; step++) {
        CAPTURE(step);
        int op = below(10);
        if (op < 5) {
            std::string piece = pieces[below(10)];
            int at = below((int)model.size() + 1);
            REQUIRE(b.InsertText(piece.c_str(), at));
            model.insert((size_t)at, Unified(piece));
        } else if (op < 8 && !model.empty()) {
            int at = below((int)model.size());
            int n = 1 + below(std::min(12, (int)model.size() - at));
            REQUIRE(b.Delete(at, at + n));
            model.erase((size_t)at, (size_t)n);
        } else if (op == 8) {
            int at = below((int)model.size() + 1);
            b.SetSelection(at, std::min((int)model.size(), at + below(5)));
        } else {
            int s = 0, e = 0;
            b.GetSelection(&s, &e);
            b.TypeChar('k');
            model.replace((size_t)s, (size_t)(e - s), "k");
        }
        REQUIRE(ModelFault(b) == "");
        REQUIRE(Text(b) == model);
        // Each line runs to the next newline of the model.
        int line = (int)std::count(model.begin(), model.end(), '\n');
        REQUIRE(b.LastLineNumber() == line);
    }
    // Everything undone leaves the empty, unmodified buffer; everything redone the last text.
    while (b.CountUndoRecords())
        b.Undo();
    CHECK(Text(b) == "");
    CHECK(ModelFault(b) == "");
    CHECK_FALSE(b.IsModified());
    while (b.CountRedoRecords())
        b.Redo();
    CHECK(Text(b) == model);
    CHECK(ModelFault(b) == "");
}

// Text that goes in at the end (a text file loads so, a block at a time) goes on from the last
// snip without looking it up: split anywhere, it makes the snips one piece makes, and takes the
// style of the text before it, or the caret's style where one waits.
TEST_CASE("text appended at the end makes the snips and styles of the same text inserted in one piece")
{
    MediaRun run;
    const std::string text = "ab\tc\n\nde\t\tf\ngh";
    TextBuffer whole;
    whole.InsertText(text.c_str());
    for (size_t k = 0; k <= text.size(); k++) {
        CAPTURE(k);
        TextBuffer b;
        b.InsertText(text.substr(0, k).c_str(), 0);
        b.InsertText(text.substr(k).c_str(), b.GetLength());
        CHECK(Snips(b) == Snips(whole));
        CHECK(ModelFault(b) == "");
        CHECK(b.LastLineNumber() == whole.LastLineNumber());
    }
    TextBuffer b;
    qzStyleList* list = b.GetStyleList();
    qzStyle* standard = list->FindByName("Standard");
    qzStyle* title = list->AddNamed("Title", standard);
    qzStyle* note = list->AddNamed("Note", standard);
    b.InsertText("head\n");
    b.ApplyNamedStyle(title, 0, 5);
    b.InsertText("more", b.GetLength());
    // After the title's newline the text goes into a new snip, in the newline's style.
    CHECK(Snips(b) == "head|\n|more");
    CHECK(b.LastSnip()->style == title);
    b.ApplyNamedStyle(note, 5, 9);
    b.InsertText("er\tx", b.GetLength());
    CHECK(Snips(b) == "head|\n|moreer|\t|x");
    for (qzSnip* s = b.LastSnip(); s && s != b.FirstSnip()->GetNext(); s = s->GetPrevious())
        CHECK(s->style == note);
    // A style waiting at the caret at the end goes to what is typed there.
    b.SetSelection(b.GetLength());
    b.ApplyNamedStyle(title);
    b.InsertText("!");
    CHECK(b.LastSnip()->style == title);
    CHECK(SnipText(b.LastSnip()) == "!");
    CHECK(ModelFault(b) == "");
}

TEST_CASE("typing runs: one undo takes back a run, a caret move starts another")
{
    MediaRun run;
    TextBuffer b;
    for (char c : std::string("abc"))
        b.TypeChar(c);
    CHECK(Text(b) == "abc");
    CHECK(b.IsModified());
    b.Undo();
    CHECK(Text(b) == "");
    CHECK_FALSE(b.IsModified());

    b.Redo();
    CHECK(Text(b) == "abc");
    b.MarkModified(FALSE);
    b.TypeChar('d');
    b.SetSelection(0);
    b.TypeChar('e');
    CHECK(Text(b) == "eabcd");
    b.Undo();
    CHECK(Text(b) == "abcd");
    CHECK(b.IsModified());
    b.Undo();
    CHECK(Text(b) == "abc");
    // The record filed before the first change of an unmodified buffer clears the flag again.
    CHECK_FALSE(b.IsModified());

    // A batch is one action too.
    b.BeginBatch(TRUE);
    b.InsertText("12", 0);
    b.Delete(3, 4);
    b.InsertText("\n", 1);
    b.EndBatch();
    CHECK(Text(b) == "1\n2ac");
    b.Undo();
    CHECK(Text(b) == "abc");
}

TEST_CASE("carriage returns are newlines, a CR LF pair one; tabs are tab snips")
{
    MediaRun run;
    struct Case {
        const char* in;
        const char* snips;
    } cases[] = {
        {"a\rb", "a|\n|b"},
        {"a\r\nb", "a|\n|b"},
        {"a\r\n\r\nb\r", "a|\n|\n|b|\n"},
        {"\r\n", "\n"},
        {"x\ty", "x|\t|y"},
        {"\t", "\t"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.in);
        TextBuffer b;
        b.InsertText(c.in);
        CHECK(Snips(b) == c.snips);
        CHECK(ModelFault(b) == "");
    }
    TextBuffer b;
    b.TypeChar('\r');
    b.TypeChar('\t');
    CHECK(Snips(b) == "\n|\t");
    CHECK(b.LastSnip()->IsKindOf(&qzTabSnip::classRecord));
    CHECK(b.LastSnip()->style == b.GetStyleList()->FindByName("Standard"));
    CHECK(b.CountLines() == 2);
}

TEST_CASE("the delete keys: nothing at 0, the item before the caret, or the selection")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("abc\nd");
    b.SetSelection(0);
    Key(b, 8);
    CHECK(Text(b) == "abc\nd");
    b.SetSelection(4);
    Key(b, 127);
    CHECK(Text(b) == "abcd");
    CHECK(b.CountLines() == 1);
    Key(b, 8);
    Key(b, 8);
    CHECK(Text(b) == "ad");
    // Deletions in a row at a caret come back with one undo.
    b.Undo();
    CHECK(Text(b) == "abc\nd");
    b.SetSelection(1, 3);
    b.DeleteKey();
    CHECK(Text(b) == "a\nd");
    CHECK(b.SelectionStart() == 1);
    // Typed characters, and a key that is not text, by their codes.
    Key(b, 'x');
    Key(b, 13);
    Key(b, 9);
    Key(b, 5);
    CHECK(Text(b) == "ax\n\t\nd");
}

TEST_CASE("deleting the only newline joins the two lines into one run")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("a\nb");
    REQUIRE(b.CountLines() == 2);
    b.Delete(1, 2);
    CHECK(Snips(b) == "ab");
    CHECK(b.CountLines() == 1);
    CHECK(ModelFault(b) == "");
    b.Delete(0, 2);
    CHECK(b.CountSnips() == 1);
    CHECK(b.FirstSnip()->count == 0);
    CHECK(ModelFault(b) == "");
    b.Undo();
    CHECK(Text(b) == "ab");
    b.Undo();
    CHECK(Text(b) == "a\nb");
    CHECK(ModelFault(b) == "");
}

TEST_CASE("an insertion at the caret scrolls to it; one elsewhere does not")
{
    MediaRun run;
    TextHost host(200, 40);
    TextBuffer b;
    b.SetHost(&host);
    for (int i = 0; i < 30; i++)
        b.InsertText("line\n");
    host.scrolls.clear();
    b.InsertText("x", 0);
    CHECK(host.scrolls.empty());
    b.InsertText("y");
    CHECK_FALSE(host.scrolls.empty());
    CHECK(host.viewY > 0);
    host.scrolls.clear();
    // Inside a batch the scroll waits for its end.
    b.BeginBatch(TRUE);
    b.InsertText("z");
    CHECK(host.scrolls.empty());
    b.EndBatch();
    CHECK(host.scrolls.size() == 1);
    b.SetHost(nullptr);
}

TEST_CASE("cutting lines: two in a row go to the clipboard together; at a line's end the break")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("one\ntwo\nthree");
    b.SetSelection(0);
    b.CutLine(0);
    CHECK(Text(b) == "\ntwo\nthree");
    b.CutLine(0);
    CHECK(Text(b) == "two\nthree");
    TextBuffer other;
    other.Paste(0);
    CHECK(Text(other) == "one\n");

    // At a line's end the line break alone goes.
    b.SetSelection(3);
    b.CutLine(0);
    CHECK(Text(b) == "twothree");
    // Blanks up to the end go with the break.
    TextBuffer c;
    c.InsertText("ab  \ncd");
    c.SetSelection(2);
    c.CutLine(0);
    CHECK(Text(c) == "abcd");
    // A cut line comes back with one undo.
    c.Undo();
    CHECK(Text(c) == "ab  \ncd");
}

TEST_CASE("pasting with a selection inserts after it and extends it over what was pasted")
{
    MediaRun run;
    TextBuffer from;
    from.InsertText("XY");
    from.Copy(FALSE, 0, 0, 2);
    TextBuffer b;
    b.InsertText("abcdefg");
    b.SetSelection(2, 5);
    b.Paste(0);
    CHECK(Text(b) == "abcdeXYfg");
    int s = 0, e = 0;
    b.GetSelection(&s, &e);
    CHECK(s == 2);
    CHECK(e == 7);
    // Explicit positions replace their range; a caret ends after the pasted items.
    b.Paste(0, 0, 2);
    CHECK(Text(b) == "XYcdeXYfg");
    b.SetSelection(9);
    b.Paste(0);
    CHECK(Text(b) == "XYcdeXYfgXY");
    CHECK(b.SelectionStart() == 11);
    b.Undo();
    CHECK(Text(b) == "XYcdeXYfg");
}

TEST_CASE("copy and paste of snips between buffers of the program, and from plain text")
{
    MediaRun run;
    TextBuffer a;
    a.InsertText("one\ttwo\nthree");
    a.Copy(FALSE, 0, 2, 9);
    TextBuffer b;
    b.Paste(0);
    CHECK(Text(b) == "e\ttwo\nt");
    CHECK(Snips(b) == "e|\t|two|\n|t");
    REQUIRE(b.FirstSnip()->GetNext());
    CHECK(b.FirstSnip()->GetNext()->IsKindOf(&qzTabSnip::classRecord));
    CHECK(ModelFault(b) == "");
    // Appending copies add to the clipboard.
    a.Copy(TRUE, 0, 0, 1);
    TextBuffer c;
    c.Paste(0);
    CHECK(Text(c) == "e\ttwo\nto");
    // The clipboard outlives the buffer it came from.
    {
        TextBuffer gone;
        gone.InsertText("kept");
        gone.Cut(FALSE, 0, 0, 4);
        CHECK(Text(gone) == "");
    }
    TextBuffer d;
    d.Paste(0);
    CHECK(Text(d) == "kept");

}

TEST_CASE("text extracted raw, flattened and with wrapped line ends; characters by position")
{
    MediaRun run;
    TextBuffer b;
    b.InsertText("ab\tc\nde");
    char* raw = b.ExtractText(1, 6, FALSE, FALSE);
    CHECK(std::string(raw) == "b\tc\nd");
    delete[] raw;
    char* all = b.ExtractText(-1, -1, TRUE, FALSE);
    CHECK(std::string(all) == "ab\tc\nde");
    delete[] all;
    char* none = b.ExtractText(5, 2, TRUE, FALSE);
    CHECK(std::string(none) == "");
    delete[] none;
    // A run that ends a wrapped line gets a newline of its own when asked for.
    b.LastSnip()->flags |= qzSNIP_NEWLINE;
    char* wrapped = b.ExtractText(0, 7, TRUE, TRUE);
    CHECK(std::string(wrapped) == "ab\tc\nde\n");
    delete[] wrapped;
    b.LastSnip()->flags &= ~qzSNIP_NEWLINE;
    CHECK(b.CharAt(2) == '\t');
    CHECK(b.CharAt(-3) == 'a');
    CHECK(b.CharAt(7) == 0);
    char* plain = b.GetPlainText();
    CHECK(std::string(plain) == "ab\tc\nde");
    delete[] plain;
}

namespace {

// Refuses what its flags say and logs what it was told.
struct HookedBuffer : TextBuffer {
    bool refuseInsert = false, refuseDelete = false;
    std::vector<std::string> log;
    Bool MayInsert(int start, int n) override
    {
        log.push_back("may insert " + std::to_string(start) + " " + std::to_string(n));
        return !refuseInsert;
    }
    int Inserted(int start, int n) override
    {
        log.push_back("inserted " + std::to_string(start) + " " + std::to_string(n));
        return 7;
    }
    Bool MayDelete(int start, int n) override
    {
        log.push_back("may delete " + std::to_string(start) + " " + std::to_string(n));
        return !refuseDelete;
    }
    void OnBatchStart() override { log.push_back("batch"); }
    void OnBatchEnd() override { log.push_back("batch end"); }
};

std::vector<std::string> messages;
int Collect(const char* text, const char* caption, long)
{
    messages.push_back(std::string(caption) + ": " + text);
    return qzOK;
}

}  // namespace

TEST_CASE("locks, hooks, snips that cannot go in, and a snip without a class")
{
    MediaRun run;
    HookedBuffer b;
    CHECK(b.InsertText("abc") == 7);
    CHECK(b.log == std::vector<std::string>{"may insert 0 3", "inserted 0 3"});
    b.refuseInsert = true;
    CHECK(b.InsertText("x", 1) == 0);
    b.refuseDelete = true;
    CHECK(b.Delete(0, 1) == 0);
    CHECK(Text(b) == "abc");
    b.refuseInsert = b.refuseDelete = false;
    b.log.clear();
    b.BeginBatch(TRUE);
    b.BeginBatch(TRUE);
    b.EndBatch();
    b.EndBatch();
    CHECK(b.log == std::vector<std::string>{"batch", "batch end"});

    b.SetOptionFlag(1);
    CHECK(b.InsertText("x", 1) == 0);
    CHECK(b.Delete(0, 1) == 0);
    b.SetOptionFlag(0);
    // Nothing for an empty range or position, or a snip already in a buffer.
    CHECK(b.Delete(2, 2) == 0);
    CHECK(b.Delete(0, -1) == 0);
    CHECK(b.Delete(3, 9) == 0);
    CHECK(b.InsertText("", 0) == 0);
    CHECK(b.InsertText("x", -1) == 0);
    CHECK(b.InsertSnip(b.FirstSnip(), 0) == 0);

    // A snip without a class goes in after a warning.
    messages.clear();
    qzMediaMessageHook = Collect;
    qzSnip* bare = new qzSnip;
    CHECK(b.InsertSnip(bare, 1) == 7);
    qzMediaMessageHook = nullptr;
    REQUIRE(messages.size() == 1);
    CHECK(messages[0] == "Warning: Inserting a snip without a class. Data will be lost if you try to save the file.");
    CHECK(b.GetSnipPosition(bare) == 1);
    // Taken out again with its host's release, the snip is its caller's.
    CHECK(bare->Release() == 1);
    CHECK_FALSE(bare->IsOwned());
    CHECK(Text(b) == "abc");
    CHECK(ModelFault(b) == "");
    delete bare;
}
