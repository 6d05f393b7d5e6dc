// PostScript documents: the header, bounding box, page transform, pages, the joining of header and
// body, the output file chosen interactively, and failures.
#include <doctest/doctest.h>

#include <string.h>

#include "../foundation/env_guard.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "ps_fixture.h"

using pstest::Comment;
using pstest::Count;

namespace {

// The function-local static runs GhostscriptDir once, on the first call, so the tests that use it
// write into one folder and their file names must differ.
std::string GsDir()
{
    static std::string dir = pstest::GhostscriptDir("document");
    return dir;
}

// Compared byte for byte with the output, so the odd spacing counts: the space after "/xrad exch
// def" in ellipticarc, the one before /DrawSplineSection and the tabs must stay. DrawSplineSection
// turns a quadratic curve into a cubic one by moving each end point two thirds of the way to the
// middle point: x1 = 0 and x2 = 3 give xa = 2.
const char* const kProlog =
    "/ellipsedict 8 dict def\nellipsedict /mtrx matrix put\n/ellipse\n{ ellipsedict begin\n"
    "  /endangle exch def\n  /startangle exch def\n  /yrad exch def\n  /xrad exch def\n"
    "  /y exch def\n  /x exch def\n  /savematrix mtrx currentmatrix def\n  x y translate\n"
    "  xrad yrad scale\n  0 0 1 startangle endangle arc\n  savematrix setmatrix\n  end\n  } def\n"
    "/ellipticarcdict 8 dict def\nellipticarcdict /mtrx matrix put\n/ellipticarc\n"
    "{ ellipticarcdict begin\n  /do_fill exch def\n  /endangle exch def\n  /startangle exch def\n"
    "  /yrad exch def\n  /xrad exch def \n  /y exch def\n  /x exch def\n"
    "  /savematrix mtrx currentmatrix def\n  x y translate\n  xrad yrad scale\n"
    "  do_fill { 0 0 moveto } if\n  0 0 1 startangle endangle arc\n  savematrix setmatrix\n"
    "  do_fill { fill }{ stroke } ifelse\n  end\n} def\n"
    " /DrawSplineSection {\n\t/y3 exch def\n\t/x3 exch def\n\t/y2 exch def\n\t/x2 exch def\n"
    "\t/y1 exch def\n\t/x1 exch def\n\t/xa x1 x2 x1 sub 0.666667 mul add def\n"
    "\t/ya y1 y2 y1 sub 0.666667 mul add def\n\t/xb x3 x2 x3 sub 0.666667 mul add def\n"
    "\t/yb y3 y2 y3 sub 0.666667 mul add def\n\tx1 y1 lineto\n\txa ya xb yb x3 y3 curveto\n\t} def\n";

// A red rectangle filled without outline over x 72 to 144.5 and page y 600.2 to 700.
void FilledBox(qzPostScriptDC& dc)
{
    // With no pen the rectangle yields a fill and no stroke, which the exact body text in the
    // first test relies on.
    dc.SetPen(nullptr);
    dc.SetBrush(StockRedBrush);
    // The arguments are left, top, width and height with y growing downwards, and page y is 792 -
    // y. The top edge 92 becomes 700, the bottom edge 92 + 99.8 = 191.8 becomes 600.2, and the
    // right edge is 72 + 72.5 = 144.5.
    dc.DrawRectangle(72, 92, 72.5f, 99.8f);
}

// Builds the expected %%For line from the machine's own address and user name, so the exact
// comparison holds for whoever runs the test. With both it reads "%%For: address (name)", with one
// just that one, and with neither there is no line at all.
std::string ForLine()
{
    char email[256], name[256];
    // A call that succeeds but gives an empty string counts as having no value.
    Bool haveEmail = qzGetEmailAddress(email, sizeof email) && email[0];
    Bool haveName = qzGetUserName(name, sizeof name) && name[0];
    if (haveEmail)
        return std::string("%%For: ") + email + (haveName ? std::string(" (") + name + ")" : "") + "\n";
    return haveName ? std::string("%%For: ") + name + "\n" : "";
}

}  // namespace

TEST_CASE_FIXTURE(pstest::Fixture, "a portrait document: header, bounding box, prolog and body byte for byte")
{
    std::string path = morvatest::ScratchDir("ps_header") + "\\net.eps";
    qzPostScriptDC dc(path.c_str(), FALSE);
    REQUIRE(dc.Ok());
    CHECK(dc.IsKindOf(QZ_CLASSINFO(qzPostScriptDC)));
    CHECK(dc.deviceKind == qzDEVICE_POSTSCRIPT);
    CHECK(settings()->GetPrinterMode() == qzPS_FILE);  // creating sets "print to file"
    REQUIRE(dc.StartDoc("Net"));
    CHECK(dc.IsDocumentOpen());
    CHECK(strcmp(settings()->GetPrinterFile(), path.c_str()) == 0);
    dc.StartPage();
    FilledBox(dc);
    dc.EndPage();
    // EndDoc joins the header and body into the output file, so the file can be read only after
    // this call.
    dc.EndDoc();
    CHECK(dc.LastDocumentOk());
    CHECK(pstest::Reports().empty());

    std::string ps = morvatest::ReadFile(path);
    // The creation date is the clock's: check its form, then take it as it is.
    std::string date = Comment(ps, "%%CreationDate: ");
    // Only the length is compared, because the clock may have moved on since the header was
    // written. The date read from the file then goes into the expected text.
    CHECK(date.size() == strlen(qzNow()));
    // The bounding box is rounded outwards to whole points: 600.2 goes down to 600 and 144.5 up to
    // 145, so nothing drawn falls outside it. The commented path below it keeps the unrounded
    // corners. The scale and translate lines come a second time after showpage, since showpage
    // resets the transform.
    std::string expected = std::string("%!PS-Adobe-2.0 EPSF-2.0\n") + "%%Title: Net\n" +
                           "%%Creator: C:\\morva\\morva.exe\n" + "%%CreationDate: " + date + "\n" + ForLine() +
                           "%%BoundingBox: 72 600 145 700\n" + "%%Pages: 1\n" + "%%EndComments\n\n" +
                           "% newpath\n% 72 600.2 moveto\n% 144.5 600.2 lineto\n% 144.5 700 lineto\n" +
                           "% 72 700 lineto closepath stroke\n" + "1 1 scale\n0 0 translate\n" + kProlog +
                           // StartDoc: the black brush (the colour starts as yellow) and pen.
                           "0 0 0 setrgbcolor\n1 setlinewidth\n[] 0 setdash\n" + "%%Page: 1\n" +
                           "1 0 0 setrgbcolor\n" +
                           "newpath\n72 700 moveto\n144.5 700 lineto\n144.5 600.2 lineto\n72 600.2 lineto\n"
                           "closepath\nfill\n" +
                           "showpage\n1 1 scale\n0 0 translate\n";
    CHECK(ps == expected);
    // Nothing is left beside the output file.
    std::string dir = path.substr(0, path.rfind('\\'));
    int files = 0;
    for (char* f = qzFindFirstFile((dir + "\\*").c_str(), qzFILE); f; f = qzFindNextFile())
        ++files;
    // A count of one means that the separate header and body parts are gone once the document is
    // joined.
    CHECK(files == 1);
}

TEST_CASE_FIXTURE(pstest::Fixture, "pages, the empty document and a second document into the same file")
{
    std::string path = morvatest::ScratchDir("ps_pages") + "\\pages.eps";
    qzPostScriptDC dc(path.c_str(), FALSE);
    // A null title is allowed and leaves the %%Title line out, as checked below.
    REQUIRE(dc.StartDoc(nullptr));
    for (int page = 0; page < 2; ++page) {
        dc.StartPage();
        // The same pen is set on both pages, so a colour remembered from page one and not written
        // again would show up as a missing setrgbcolor on page two.
        dc.SetPen(StockRedPen);
        dc.DrawLine(100, 100, 200, 100);
        dc.EndPage();
    }
    dc.EndDoc();
    std::string ps = morvatest::ReadFile(path);
    CHECK(Comment(ps, "%%Pages: ") == "2");
    CHECK(ps.find("\n%%Page: 1\n") != std::string::npos);
    CHECK(ps.find("\n%%Page: 2\n") != std::string::npos);
    CHECK(ps.find("%%Title:") == std::string::npos);
    // showpage resets the interpreter's colour and dash: the second page sets them again.
    std::string body = pstest::BodyOf(ps);
    CHECK(Count(body, "1 0 0 setrgbcolor\n") == 2);
    CHECK(Count(body, "[] 0 setdash\n") == 3);
    // The search starts at the second page's marker, so the same text on page one cannot satisfy
    // it. The line's y of 100 appears as 792 - 100 = 692.
    CHECK(body.find("[] 0 setdash\n1 0 0 setrgbcolor\n1 setlinewidth\nnewpath\n100 692 moveto", body.find("%%Page: 2")) !=
          std::string::npos);

    // Nothing drawn: the start box stays (not the last document's); no pages.
    REQUIRE(dc.StartDoc("again"));
    dc.EndDoc();
    ps = morvatest::ReadFile(path);
    CHECK(Comment(ps, "%%Title: ") == "again");
    // The start box is inside out, with its lower corner at 1000 and its upper one at -1000. An
    // ordinary coordinate such as 72 lies below the first and above the second, so a first point
    // can set both. With nothing drawn it reaches the header unchanged.
    CHECK(Comment(ps, "%%BoundingBox: ") == "1000 1000 -1000 -1000");
    CHECK(Comment(ps, "%%Pages: ") == "0");
}

TEST_CASE_FIXTURE(pstest::Fixture, "landscape: the rotated transform, and a bounding box that holds the turned drawing")
{
    // The orientation is set before the context is created and stays in force for the second,
    // scaled document as well.
    settings()->SetPrinterOrientation(1);
    std::string path = GsDir() + "\\landscape_box.eps";
    qzPostScriptDC dc(path.c_str(), FALSE);
    REQUIRE(dc.StartDoc("landscape"));
    dc.StartPage();
    FilledBox(dc);
    dc.EndPage();
    dc.EndDoc();
    std::string ps = morvatest::ReadFile(path);
    // PostScript applies the last written operator to a point first: translate, then scale, then
    // rotate. The corner 72 700 moves to 72 0 and turns to 0 72, while 144.5 600.2 moves to 144.5
    // -99.8 and turns to 99.8 144.5.
    CHECK(ps.find("closepath stroke\n90 rotate\n1 1 scale\n0 -700 translate\n/ellipsedict") != std::string::npos);
    // showpage restores the initial matrix, so the whole transform has to follow it or a next page
    // would come out unturned.
    CHECK(ps.find("showpage\n90 rotate\n1 1 scale\n0 -700 translate\n") != std::string::npos);
    // x on the page is 700 - y (0 to 99.8), y on the page is x (72 to 144.5).
    CHECK(Comment(ps, "%%BoundingBox: ") == "0 72 100 145");

    // Scaled and moved as well.
    settings()->SetPrinterScaling(2, 0.5f);
    settings()->SetPrinterTranslation(10, -20);
    path = GsDir() + "\\landscape_scaled_box.eps";
    qzPostScriptDC scaled(path.c_str(), FALSE);
    REQUIRE(scaled.StartDoc("landscape scaled"));
    scaled.StartPage();
    FilledBox(scaled);
    scaled.EndPage();
    scaled.EndDoc();
    ps = morvatest::ReadFile(path);
    // The user's y translation is added to the landscape shift: -700 - 20 = -720. Because of the
    // rotation the x scale of 2 stretches the drawing up the page and the y scale of 0.5 shrinks
    // it across.
    CHECK(ps.find("closepath stroke\n90 rotate\n2 0.5 scale\n10 -720 translate\n") != std::string::npos);
    // x: -0.5 (y - 20 - 700) -> 10 to 59.9; y: 2 (x + 10) -> 164 to 309.
    CHECK(Comment(ps, "%%BoundingBox: ") == "10 164 60 309");
}

TEST_CASE_FIXTURE(pstest::Fixture, "portrait scaling and translation move the box as the file moves the drawing")
{
    settings()->SetPrinterScaling(0.5f, 2);
    settings()->SetPrinterTranslation(-20, 10);
    std::string path = GsDir() + "\\portrait_scaled_box.eps";
    qzPostScriptDC dc(path.c_str(), FALSE);
    REQUIRE(dc.StartDoc(nullptr));
    dc.StartPage();
    FilledBox(dc);
    dc.EndPage();
    dc.EndDoc();
    std::string ps = morvatest::ReadFile(path);
    CHECK(ps.find("closepath stroke\n0.5 2 scale\n-20 10 translate\n") != std::string::npos);
    // Translation comes before scaling, then the box is rounded outwards. For x, 0.5 * (72 - 20) =
    // 26 and 0.5 * (144.5 - 20) = 62.25, rounded to 63. For y, 2 * (600.2 + 10) = 1220.4, rounded
    // to 1220, and 2 * (700 + 10) = 1420.
    CHECK(Comment(ps, "%%BoundingBox: ") == "26 1220 63 1420");
}

TEST_CASE_FIXTURE(pstest::Fixture, "header lines from outside carry no line breaks")
{
    morvatest::EnvGuard env;
    // USER ends up in the %%For line. Left as it is, the text after each line break would stand on
    // a line of its own, where showpage would run as PostScript.
    env.Set("USER", "eve\n%%EOF\nshowpage");
    std::string path = morvatest::ScratchDir("ps_inject") + "\\inject.eps";
    qzPostScriptDC dc(path.c_str(), FALSE);
    REQUIRE(dc.StartDoc("Title\r\nerasepage\n%%Pages: 99\x7f"));
    dc.EndDoc();
    std::string ps = morvatest::ReadFile(path);
    // Each control character becomes one space, so CR LF leaves two, and the trailing 0x7f is
    // replaced as well.
    CHECK(Comment(ps, "%%Title: ") == "Title  erasepage %%Pages: 99 ");
    // Only the start is compared, up to the @, because the host part after it depends on the
    // machine.
    CHECK(Comment(ps, "%%For: ").find("eve %%EOF showpage@") == 0);
    CHECK(Count(ps, "%%Pages:") == 2);  // the real one and the one inside the title line
    CHECK(ps.find("\nerasepage") == std::string::npos);
    // No page is started in this document, so a line beginning with showpage could only have come
    // from USER.
    CHECK(ps.find("\nshowpage") == std::string::npos);
}

TEST_CASE_FIXTURE(pstest::Fixture, "paper sizes from the settings, falling back to A4")
{
    // Sizes can be asked for without a file name or an open document.
    qzPostScriptDC dc(nullptr, FALSE);
    float w, h;
    dc.GetSize(&w, &h);
    // Sizes are in points: 210 mm * 72 / 25.4 is 595.3 and 297 mm is 841.9.
    CHECK(w == 595);
    CHECK(h == 842);
    settings()->SetPaperName("A3 297 x 420 mm");
    // The paper name is looked up on each call, so the existing context follows a change in the
    // settings.
    dc.GetSize(&w, &h);
    CHECK(w == 842);
    CHECK(h == 1191);
    dc.GetSizeMM(&w, &h);
    CHECK(w == 297);
    CHECK(h == 420);
    settings()->SetPaperName("Letter 8 1/2 x 11 in");
    dc.GetSize(&w, &h);
    // 11 inches are exactly 792 points. 791 is what 279 whole millimetres come to, 790.9 rounded.
    CHECK(h == 791);
    settings()->SetPaperName("a4 210 x 297 mm");  // names match exactly
    dc.GetSize(&w, &h);
    CHECK(w == 595);
    CHECK(h == 842);
    settings()->SetPaperName(nullptr);
    dc.GetSizeMM(&w, &h);
    CHECK(w == 210);
    CHECK(h == 297);

    // Settings of the controls layer that know no paper at all.
    struct NoPaper : qzDefaultPostScriptSettings {
        // Refusing every name makes the A4 fallback fail too, which leads to the fixed 1000 by
        // 1000 below.
        Bool FindPaperType(const char*, qzPaperSize*) override { return FALSE; }
    } none;
    // The hook takes effect at once, even for a context created before it was set.
    qzPostScriptSettingsHook = &none;
    dc.GetSize(&w, &h);
    CHECK(w == 1000);
    CHECK(h == 1000);
}

namespace {
// A settings dialog that the test answers: it stores a mode, or cancels.
struct ScriptedSettings : qzDefaultPostScriptSettings {
    int answerMode = qzPS_PREVIEW;
    Bool confirm = TRUE;
    // Counts how often the dialog was asked for, to prove that one creation shows it once.
    int shown = 0;
    Bool ShowPrinterSettingsDialog(qzWindow*) override
    {
        ++shown;
        // Cancelling leaves the stored mode untouched, and the false result is what makes the
        // creation fail.
        if (confirm)
            SetPrinterMode(answerMode);
        return confirm;
    }
};

// Kept outside the function because the selector is a plain function pointer and can carry no
// state. An empty string stands for a user who cancels the file selector.
std::string chosenFile;
const char* ChooseFile(const char* what, const char* extension, const char* defaultName, qzWindow*)
{
    CHECK(strcmp(what, "PostScript") == 0);
    CHECK(strcmp(extension, "ps") == 0);
    CHECK(defaultName == nullptr);
    // The returned pointer refers to chosenFile itself, so it is valid only until that string is
    // next changed.
    return chosenFile.empty() ? nullptr : chosenFile.c_str();
}
}  // namespace

TEST_CASE_FIXTURE(pstest::Fixture, "interactive creation: preview files, chosen files and cancelling")
{
    // Doctest runs the test body again from the top for each subcase, so each one starts with
    // fresh answers and a count of zero. Being declared before the contexts, this object also
    // outlives them.
    ScriptedSettings scripted;
    qzPostScriptSettingsHook = &scripted;
    morvatest::EnvGuard env;
    char temp[MAX_PATH];
    // GetTempPathA returns the path with its closing backslash, so the names below are appended
    // without a separator.
    GetTempPathA(sizeof temp, temp);

    SUBCASE("preview: a unique file in the user's temporary directory, the user id made harmless")
    {
        env.Set("USER", "..\\..\\evil user/x:y");
        qzPostScriptDC first(nullptr, TRUE);
        REQUIRE(first.Ok());
        CHECK(scripted.shown == 1);
        REQUIRE(first.fileName);
        std::string name = first.fileName;
        // Dots, backslashes, the slash, the colon and the space each become an underscore. The six
        // characters of "..\..\" give six, which with the one after "preview" makes seven in a
        // row, and no path separator from USER survives.
        CHECK(name == std::string(temp) + "preview_______evil_user_x_y.ps");
        CHECK(strcmp(scripted.GetPrinterFile(), first.fileName) == 0);
        qzPostScriptDC second(nullptr, TRUE);
        REQUIRE(second.Ok());
        // The first name counts as taken from creation on, before any document is written to it,
        // so the second context gets the suffix _1.
        CHECK(std::string(second.fileName) == std::string(temp) + "preview_______evil_user_x_y_1.ps");
        // The preview really is written there.
        REQUIRE(first.StartDoc("preview"));
        first.EndDoc();
        CHECK(morvatest::ReadFile(name).find("%%Title: preview\n") != std::string::npos);
        // Both files must go, or the next run would find the plain name taken and get a numbered
        // one where this test expects none.
        qzRemoveFile(first.fileName);
        qzRemoveFile(second.fileName);
    }
    SUBCASE("an empty user id still gives a plain name")
    {
        env.Set("USER", "///");
        qzPostScriptDC dc(nullptr, TRUE);
        REQUIRE(dc.Ok());
        // Three slashes give three underscores after the one that belongs to the prefix.
        CHECK(std::string(dc.fileName) == std::string(temp) + "preview____.ps");
        qzRemoveFile(dc.fileName);
    }
    SUBCASE("print to file asks for the file")
    {
        scripted.answerMode = qzPS_FILE;
        qzPostScriptUser.saveFileSelector = ChooseFile;
        chosenFile = morvatest::ScratchDir("ps_chosen") + "\\chosen.ps";
        qzPostScriptDC dc(nullptr, TRUE);
        REQUIRE(dc.Ok());
        CHECK(std::string(dc.fileName) == chosenFile);
        CHECK(std::string(scripted.GetPrinterFile()) == chosenFile);
        // From here on ChooseFile returns null, as if the user had cancelled the file selector.
        // The dialog itself is still confirmed.
        chosenFile.clear();
        qzPostScriptDC none(nullptr, TRUE);
        CHECK_FALSE(none.Ok());
        // No file selector at all (no windows layer): nothing can be chosen.
        qzPostScriptUser.saveFileSelector = nullptr;
        // Create can be called again on a context whose construction failed, and it fails once
        // more here.
        CHECK_FALSE(none.Create(nullptr, TRUE, nullptr));
    }
    SUBCASE("a given file name is kept whatever the mode")
    {
        std::string path = morvatest::ScratchDir("ps_given") + "\\given.ps";
        // The scripted dialog answers with preview mode, which would pick a name in the temporary
        // directory if none had been given.
        qzPostScriptDC dc(path.c_str(), TRUE);
        REQUIRE(dc.Ok());
        CHECK(std::string(dc.fileName) == path);
    }
    SUBCASE("cancelling the dialog leaves the context unusable")
    {
        scripted.confirm = FALSE;
        qzPostScriptDC dc(nullptr, TRUE);
        CHECK_FALSE(dc.Ok());
        CHECK(dc.fileName == nullptr);
    }
}

TEST_CASE_FIXTURE(pstest::Fixture, "the default settings without the controls layer")
{
    qzPostScriptSettings* s = qzGetPostScriptSettings();
    CHECK(s == settings());
    CHECK(s->GetPrinterMode() == qzPS_PREVIEW);
    CHECK(s->GetPrinterOrientation() == 0);
    float x, y;
    s->GetPrinterScaling(&x, &y);
    CHECK((x == 1 && y == 1));
    s->GetPrinterTranslation(&x, &y);
    CHECK((x == 0 && y == 0));
    CHECK(strcmp(s->GetPaperName(), "A4 210 x 297 mm") == 0);
    CHECK(s->GetPrinterFile() == nullptr);
    const char* same = "same.ps";
    s->SetPrinterFile(same);
    const char* stored = s->GetPrinterFile();
    // Passing the stored pointer back is the delicate case: releasing the old string before
    // copying the new one would read freed memory. Pointer and text are both checked afterwards.
    s->SetPrinterFile(stored);  // the very string stored changes nothing
    CHECK(s->GetPrinterFile() == stored);
    CHECK(strcmp(stored, "same.ps") == 0);

    // The class factory's context is not usable until created.
    qzObject* made = qzCreateObjectByName("qzPostScriptDC");
    REQUIRE(made);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzDC)));
    // The cast relies on the class name given to the factory, as IsKindOf above only proves a
    // qzDC.
    CHECK_FALSE(((qzPostScriptDC*)made)->Ok());
    delete made;

    // Without a file name the document goes to a new temporary file.
    qzPostScriptDC dc;
    // This context was built without a file name, so StartDoc itself has to choose the file and
    // make the context usable.
    REQUIRE(dc.StartDoc(nullptr));
    CHECK(dc.Ok());
    REQUIRE(dc.fileName);
    std::string name = dc.fileName;
    dc.EndDoc();
    CHECK(morvatest::ReadFile(name).find("%!PS-Adobe-2.0 EPSF-2.0\n") == 0);
    qzRemoveFile(name.c_str());
}

TEST_CASE_FIXTURE(pstest::Fixture, "failures: an output that cannot be opened or replaced is reported and loses nothing")
{
    std::string dir = morvatest::ScratchDir("ps_failures");

    SUBCASE("a folder that does not exist")
    {
        qzPostScriptDC dc((dir + "\\missing\\x.eps").c_str(), FALSE);
        CHECK_FALSE(dc.StartDoc("x"));
        CHECK_FALSE(dc.Ok());
        REQUIRE(pstest::Reports().size() == 1);
        CHECK(pstest::Reports()[0] == "Cannot open file!");
        // The report count is taken again after these two calls, so neither drawing nor ending
        // without a document may add a second message.
        dc.DrawLine(0, 0, 10, 10);  // no document: nothing happens
        dc.EndDoc();
        CHECK(pstest::Reports().size() == 1);
    }
    SUBCASE("a read-only output file keeps its contents")
    {
        std::string path = dir + "\\readonly.eps";
        morvatest::WriteFile(path, "old");
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        qzPostScriptDC dc(path.c_str(), FALSE);
        // The refusal comes already at StartDoc, before any drawing is accepted.
        CHECK_FALSE(dc.StartDoc("x"));
        CHECK(pstest::Reports().size() == 1);
        // Without clearing the attribute the file could not be deleted or overwritten by a later
        // run.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        CHECK(morvatest::ReadFile(path) == "old");
    }
    SUBCASE("the join fails: the old file and both parts stay, and the failure is reported")
    {
        std::string path = dir + "\\join.eps";
        morvatest::WriteFile(path, "old");
        qzPostScriptDC dc(path.c_str(), FALSE);
        REQUIRE(dc.StartDoc("join"));
        dc.StartPage();
        dc.DrawLine(10, 10, 20, 20);
        dc.EndPage();
        // Something takes the output's place while the document is written.
        qzRemoveFile(path.c_str());
        // A folder now holds the output's name, so the joined document cannot be put there.
        // StartDoc had succeeded because the path was still an ordinary file then.
        REQUIRE(CreateDirectoryA(path.c_str(), nullptr));
        dc.EndDoc();
        // EndDoc's result is not returned here, so the failure is seen through LastDocumentOk and
        // the report.
        CHECK_FALSE(dc.LastDocumentOk());
        REQUIRE(pstest::Reports().size() == 1);
        std::string report = pstest::Reports()[0];
        CHECK(report.find("Cannot write the PostScript file " + path) == 0);
        // The report names the kept parts; both are still there and complete.
        size_t kept = report.find("kept in ") + 8;
        size_t and_ = report.find(" and its header in ");
        REQUIRE(and_ != std::string::npos);
        std::string body = report.substr(kept, and_ - kept);
        // The 19 is the length of " and its header in ", and the count is one less than what
        // remains, to drop the closing character of the sentence. With and_ at 60 in a report of
        // 100 characters, the path starts at 79 and takes 20 characters, up to 98.
        std::string header = report.substr(and_ + 19, report.size() - and_ - 20);
        CHECK(morvatest::ReadFile(body).find("showpage\n") != std::string::npos);
        CHECK(morvatest::ReadFile(header).find("%!PS-Adobe-2.0 EPSF-2.0\n") == 0);
        // After a failed join the parts are kept on purpose, so the test has to remove them and
        // the folder itself.
        qzRemoveFile(body.c_str());
        qzRemoveFile(header.c_str());
        RemoveDirectoryA(path.c_str());
    }
    SUBCASE("an abandoned document leaves the old file and no parts")
    {
        std::string path = dir + "\\abandoned.eps";
        morvatest::WriteFile(path, "old");
        {
            // The inner block destroys the context without EndDoc, so the destructor has to
            // discard the unfinished parts and leave the output alone.
            qzPostScriptDC dc(path.c_str(), FALSE);
            REQUIRE(dc.StartDoc("abandoned"));
            dc.DrawLine(10, 10, 20, 20);
        }
        CHECK(morvatest::ReadFile(path) == "old");
        int files = 0;
        for (char* f = qzFindFirstFile((dir + "\\*").c_str(), qzFILE); f; f = qzFindNextFile())
            ++files;
        // The one file is the old output. The count needs an empty scratch folder on each pass,
        // since the read-only subcase leaves its own file behind.
        CHECK(files == 1);
    }
}
