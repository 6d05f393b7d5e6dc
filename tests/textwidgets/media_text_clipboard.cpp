// The text buffer and the platform clipboard: a copy offers its text and its "QZME" block, and a
// paste in the same program takes the copied snips again; text that another program put there is
// pasted with its CR LF line ends as single newlines, and a "QZME" block from another program is
// read as snips.
#include "media_clipboard_run.h"
#include "media_text_fixture.h"

#include "graphics/qzClipboard.h"
#include "support/morva_driver.h"
#include "support/test_paths.h"

using namespace mediatest;

namespace {

std::string ClipboardText()
{
    char* text = GlobalClipboard->GetClipboardString(0);
    std::string t = text ? text : "";
    delete[] text;
    return t;
}

}  // namespace

TEST_CASE("a copy offers its text; a paste in the program takes the copied snips again")
{
    ClipboardRun run;
    TextBuffer a;
    a.InsertText("one\ttwo\nthree");
    a.Copy(FALSE, 0, 2, 9);
    // Other programs read line ends as CR LF.
    CHECK(ClipboardText() == "e\ttwo\r\nt");
    long size = 0;
    char* block = GlobalClipboard->GetClipboardData("QZME", &size, 0);
    CHECK(block != nullptr);
    CHECK(size > 0);
    delete[] block;
    // The copied snips themselves go in (a block would make the same snips): a changed copy shows it.
    ((qzTextSnip*)qzMediaClipboardSnips->First()->Data())->InsertText("E", 1, 0);
    TextBuffer b;
    b.Paste(0);
    CHECK(Text(b) == "Ee\ttwo\nt");
    CHECK(ModelFault(b) == "");
}

TEST_CASE("text from another program: its CR LF line ends become single newlines")
{
    ClipboardRun run;
    TextBuffer a;
    a.InsertText("mine");
    a.Copy(FALSE, 0, 0, 4);
    // Another program empties the clipboard and puts its text there.
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    char text[] = "p\r\nq\r\n\r\nr";
    qzSetClipboardData(qzCF_TEXT, text, 0, 0);
    qzCloseClipboard();
    TextBuffer b;
    b.Paste(0);
    CHECK(Text(b) == "p\nq\n\nr");
    CHECK(b.CountLines() == 4);
    CHECK(ModelFault(b) == "");
}

TEST_CASE("a \"QZME\" block from another program is read as snips")
{
    ClipboardRun run;
    // The block another program would make of "x", a tab and "y".
    TextBuffer source;
    source.InsertText("x\ty");
    qzList snips;
    snips.DeleteContents(TRUE);
    for (qzSnip* s = source.FirstSnip(); s; s = s->GetNext()) {
        qzSnip* copy = s->Copy();
        copy->flags &= ~qzSNIP_OWNED;
        snips.Append(copy);
    }
    int n = 0;
    char* block = qzMediaBuffer::WriteClipboardBlock(source.GetStyleList(), &snips, nullptr, nullptr, &n);
    REQUIRE(block);
    REQUIRE(qzOpenClipboard());
    qzEmptyClipboard();
    qzSetClipboardData(qzRegisterClipboardFormat("QZME"), block, n, 1);
    qzCloseClipboard();
    delete[] block;
    TextBuffer b;
    b.InsertText("ab");
    b.SetSelection(1);
    b.Paste(0);
    CHECK(Text(b) == "ax\tyb");
    CHECK(b.FirstSnip()->GetNext()->GetNext()->IsKindOf(&qzTabSnip::classRecord));
    CHECK(ModelFault(b) == "");
}

// Across two processes: the copying process is this test program itself, started on the copier
// case with an environment variable naming the folder where the two signal; without the variable
// that case does nothing. The clipboard's data lives only while the copier does: it stays until
// the paster is done.

namespace {

const char* const copierVariable = "MORVA_MEDIA_CLIPBOARD_COPIER_DIR";

// Plain, bold and red text over two lines.
void FillStyled(TextBuffer& b)
{
    b.InsertText("plain bold\nred line");
    qzStyleAdjustment bold(qzStyleAdjustment::DeltaMakeBold);
    b.ApplyStyle(&bold, 6, 10);
    qzStyleAdjustment red;
    red.SetForegroundColour("RED");
    b.ApplyStyle(&red, 11, 14);
}

// Each snip's text with its style's font and colours.
std::string StyledSnips(qzMediaTextBuffer& b)
{
    std::string out;
    for (qzSnip* s = b.FirstSnip(); s; s = s->GetNext()) {
        qzStyle* st = s->style;
        const qzColour& fg = st->Foreground();
        out += "[" + SnipText(s) + " " + std::to_string(st->PointSize()) + " " + std::to_string(st->Weight()) + " " +
               std::to_string(st->FontStyle()) + " " + std::to_string(fg.Red()) + "," + std::to_string(fg.Green()) +
               "," + std::to_string(fg.Blue()) + "]";
    }
    return out;
}

}  // namespace

TEST_CASE("media clipboard copier")
{
    char folder[MAX_PATH];
    if (!qzGetEnv(copierVariable, folder, sizeof folder))
        return;
    std::string dir = folder;
    ClipboardRun run;
    TextBuffer a;
    FillStyled(a);
    a.Copy(FALSE, 0, 0, a.GetLength());
    morvatest::WriteFile(dir + "\\ready", "1");
    morvatest::WaitForFile(dir + "\\done");
}

TEST_CASE("across processes: \"QZME\" brings the copied characters and styles, \"TEXT\" the text with CR LF")
{
    ClipboardRun run;
    std::string dir = morvatest::ScratchDir("media_clipboard_processes");
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    morvatest::ProgramRun copier(program, "--no-version --minimal \"--test-case=media clipboard copier\"",
                                 {{copierVariable, dir}});
    REQUIRE(copier.Started());
    bool ready = morvatest::WaitForFile(dir + "\\ready");
    CHECK(ready);
    if (ready) {
        CHECK(ClipboardText() == "plain bold\r\nred line");
        TextBuffer original;
        FillStyled(original);
        TextBuffer b;
        b.Paste(0);
        CHECK(StyledSnips(b) == StyledSnips(original));
        CHECK(Snips(b) == "plain |bold|\n|red| line");
        CHECK(ModelFault(b) == "");
    }
    morvatest::WriteFile(dir + "\\done", "1");
    DWORD code = 1;
    CHECK(copier.WaitExit(60000, &code));  // a bound against hanging
    CHECK(code == 0);
}
