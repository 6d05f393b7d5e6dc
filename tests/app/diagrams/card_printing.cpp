// Printing and previewing diagram cards: one page per diagram card in card order, what happens to
// the cards' frames meanwhile, the "Toplevel" hooks that may take pages over, the page range, the
// preview frame and the boxes shown when nothing can be printed. Ghostscript counts the pages
// written (export_readers_check.sh).
#include "printing_fixture.h"

#include "app/cards/TextCard.h"
#include "controls/qzPrintSetup.h"
#include "windows/qzApp.h"

using namespace printtest;

namespace {

// Fixture for the print tests. The constructor defines script functions that record each call with
// hear and answer from globals, but registers none of them; a test that wants the hooks calls
// Hooks() and then steers the answers with Set().
struct Printing : Charts {
    Printing() : Charts("diagrams-printing")
    {
        InstallTextCardMaker();
        InstallCardPrinting();
        thePageLayout.SetDefaults();
        // The page layout is a global that outlives the test, so its title is cleared here and
        // again in the destructor to keep one test's title out of the next.
        thePageLayout.SetTitle(nullptr);
        // -1 stands for "not answered", so with these starting values the hooks listen without
        // changing the print. ?*drawn* starts at 0, which likewise leaves the standard page to be
        // drawn.
        EvaluateScriptCommand("(defglobal ?*prepared* = -1 ?*min* = -1 ?*max* = -1 ?*from* = -1 ?*to* = -1"
                              " ?*has* = -1 ?*drawn* = 0)");
        EvaluateScriptCommand("(deffunction on-prepare () (hear OnPreparePrinting) ?*prepared*)");
        // Records the key and page first, then picks the global for that key. A key other than the
        // four range keys, here HASPAGE, falls through to ?*has*.
        EvaluateScriptCommand("(deffunction on-page-info (?key ?n) (hear OnGetPageInfo (sym-cat ?key) ?n)"
                              " (if (eq ?key \"MINPAGE\") then ?*min* else (if (eq ?key \"MAXPAGE\") then ?*max*"
                              " else (if (eq ?key \"PAGEFROM\") then ?*from* else (if (eq ?key \"PAGETO\")"
                              " then ?*to* else ?*has*)))))");
        // The device context's value differs from run to run, so the record holds the word dc or
        // no-dc instead and can be compared as fixed text.
        EvaluateScriptCommand("(deffunction on-print-page (?page ?dc ?w ?h ?wmm ?hmm)"
                              " (hear OnPrintPage ?page (if (> ?dc 0) then dc else no-dc) ?w ?h ?wmm ?hmm) ?*drawn*)");
        // Takes any number of arguments and returns an empty multifield, so it can stand in for
        // either hook as a handler that gives no value.
        EvaluateScriptCommand("(deffunction silent ($?args) (create$))");
    }
    ~Printing()
    {
        qzTheApp->DeletePendingObjects();
        thePageLayout.SetTitle(nullptr);
    }
    void Hooks()
    {
        vkEventHandlerTable* table = FindEventHandlerTable("Toplevel");
        REQUIRE(table != nullptr);
        table->RegisterHandler("OnPreparePrinting", "on-prepare");
        table->RegisterHandler("OnGetPageInfo", "on-page-info");
        table->RegisterHandler("OnPrintPage", "on-print-page");
    }
    // Takes the global's name without its stars: Set("min", 2) evaluates (bind ?*min* 2).
    void Set(const char* global, int value) { EvaluateScriptCommand(qzString("(bind ?*%s* %d)", global, value)); }
    // Three "Chart" cards titled A, B and C with a box each, and a text card between them.
    std::vector<vkDiagramCard*> ThreeCharts()
    {
        std::vector<vkDiagramCard*> cards;
        for (const char* title : {"A", "B", "C"}) {
            vkDiagramCard* card = NewChart();
            card->SetTitle(title);
            Box(card, "Blue", 20, 20, 60, 40);
            cards.push_back(card);
            // The text card is made right after A, so the creation order is A, text, B, C. A print
            // that failed to skip it would show up between the first two pages.
            if (cards.size() == 1)
                REQUIRE(CreateNewCard("Text card") != nullptr);
        }
        return cards;
    }
};

// The standard page's title, kept page by page.
struct TitlesPrintout : vkPrintout {
    std::vector<std::string> titles;
    // Optional callback, run after a page is printed but while the job is still going on, so a
    // test can look at the frames in mid-print.
    std::function<void(int)> during;
    TitlesPrintout() : vkPrintout("Morva printout") {}
    Bool OnPrintPage(int page) override
    {
        // Plants a marker before the base class prints. The standard page replaces it with the
        // card's title; if a script hook takes the page over, the marker stays and is what gets
        // recorded.
        thePageLayout.SetTitle("(unchanged)");
        Bool printed = vkPrintout::OnPrintPage(page);
        titles.push_back(thePageLayout.GetTitle());
        if (during)
            during(page);
        return printed;
    }
};

// A card without a frame counts as not visible. An iconised frame counts as visible, because
// IsWindowVisible looks at the window's visible style and not at its size.
bool Visible(vkDiagramCard* card) { return card->GetFrame() && IsWindowVisible(card->GetFrame()->GetHWND()); }

// A PostScript job into a file of the readers' folder.
std::string PostScriptFile(const char* folder, const char* name)
{
    // Mode and file name have to be set before Print() is called. The tests here that go to the
    // test printer or open the preview use mode 1 instead.
    qzTheApp->SetPrintMode(2);
    std::string path = Charts::ReaderFolder(folder) + "\\" + name;
    qzSetPrinterFile(path.c_str());
    return path;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches would count too; the
    // strings searched for here cannot overlap themselves.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST_CASE_FIXTURE(Printing, "three diagram cards and a text card print as three pages titled with the cards' titles, in order")
{
    std::vector<vkDiagramCard*> cards = ThreeCharts();
    cards[0]->GetFrame()->Iconize(TRUE);
    std::string path = PostScriptFile("print", "cards_3.ps");
    TitlesPrintout printout;
    // The flags are and-ed on every page, so a wrong state on a single page stays visible in the
    // checks after the job.
    bool iconicKept = true, othersHidden = true;
    printout.during = [&](int) {
        iconicKept = iconicKept && cards[0]->GetFrame()->Iconized() && Visible(cards[0]);
        othersHidden = othersHidden && !Visible(cards[1]) && !Visible(cards[2]);
    };
    qzPrinter printer;
    CHECK(printer.Print(nullptr, &printout, FALSE));
    CHECK(printout.titles == std::vector<std::string>{"A", "B", "C"});
    CHECK(iconicKept);
    CHECK(othersHidden);
    CHECK(Count(morvatest::ReadFile(path), "showpage") == 3);
    CHECK(CurrentPrintout == &printout);
    // Still hidden until the printout goes; then back, and the iconised one still iconised.
    CHECK_FALSE(Visible(cards[1]));
    // The frames come back in the printout's destructor, so it is run by hand to check the result
    // inside the test. The placement new then puts a live object back, because the variable is
    // destroyed once more at the end of the scope.
    printout.~TitlesPrintout();
    new (&printout) TitlesPrintout;
    CHECK(CurrentPrintout == nullptr);
    CHECK(Visible(cards[1]));
    CHECK(Visible(cards[2]));
    CHECK(cards[0]->GetFrame()->Iconized());
    // The shapes draw on their canvases again.
    CanvasObject* shape = (CanvasObject*)cards[1]->GetShapes()->First()->Data();
    CHECK(shape->GetDC() == cards[1]->GetDiagramCanvas()->GetDC());
}

TEST_CASE_FIXTURE(Printing, "the print command sends every diagram card to the test printer, one page each")
{
    ThreeCharts();
    qzTheApp->SetPrintMode(1);
    std::string out = morvatest::PrinterOutputPath();
    // Removes output left by an earlier job, so that what is read below comes from this one.
    DeleteFileA(out.c_str());
    PrintCards(0, -1, -1);
    // The conditional keeps front() from being called on an empty vector when no box was shown.
    CHECK_MESSAGE(seen.empty(), (seen.empty() ? std::string() : seen.front()));  // no box: printed
    std::string ps = morvatest::FinishedPrinterOutput(out);
    CHECK(ps.rfind("%!PS-Adobe", 0) == 0);
    // The colon and space matter: they keep a "%%Pages: 3" line from being counted as a page.
    CHECK(Count(ps, "%%Page: ") == 3);
    CHECK(morvatest::WriteFile(ReaderFolder("print_printer") + "\\printer_3.ps", ps));
}

TEST_CASE_FIXTURE(Printing, "the hooks in order: prepare, the page info until the first -1, then per page HASPAGE and the page")
{
    ThreeCharts();
    Hooks();
    std::string path = PostScriptFile("hooks", "hooks.ps");
    TitlesPrintout printout;
    qzPrinter printer;

    SUBCASE("unanswered: the standard pages")
    {
        CHECK(printer.Print(nullptr, &printout, FALSE));
        // MINPAGE is answered with -1, so the other range keys are not asked and the default range
        // 1 to 3 holds, which is why no fourth HASPAGE follows. The sizes agree: 210 x 297 mm is
        // 595 x 842 points at 72 to the inch.
        CHECK(Heard() == "| OnPreparePrinting | OnGetPageInfo MINPAGE 0"
                         " | OnGetPageInfo HASPAGE 1 | OnPrintPage 1 dc 595 842 210 297"
                         " | OnGetPageInfo HASPAGE 2 | OnPrintPage 2 dc 595 842 210 297"
                         " | OnGetPageInfo HASPAGE 3 | OnPrintPage 3 dc 595 842 210 297");
        CHECK(printout.titles == std::vector<std::string>{"A", "B", "C"});
    }
    SUBCASE("OnPrintPage answering 1 leaves the standard page undrawn; HASPAGE 0 ends the pages")
    {
        Set("drawn", 1);
        Set("min", 1);
        Set("max", 5);
        Set("from", 1);
        Set("to", 5);
        // Answers HASPAGE with 1 for pages 1 and 2 and with 0 for page 3, so the job stops after
        // two pages although the range given above runs to 5. Other keys go on to on-page-info.
        EvaluateScriptCommand("(deffunction on-has (?key ?n) (if (eq ?key \"HASPAGE\") then (if (< ?n 3) then 1 else 0)"
                              " else (on-page-info ?key ?n)))");
        FindEventHandlerTable("Toplevel")->RegisterHandler("OnGetPageInfo", "on-has");
        CHECK(printer.Print(nullptr, &printout, FALSE));
        CHECK(printout.titles == std::vector<std::string>{"(unchanged)", "(unchanged)"});
        CHECK(Count(morvatest::ReadFile(path), "showpage") == 2);
    }
    SUBCASE("OnPreparePrinting answering 1 leaves the print list as the script made it")
    {
        Set("prepared", 1);
        // With the hook answering 1 the list is not filled again, so the job finds it empty.
        // MINPAGE is still asked before Print() gives up and returns FALSE.
        PrintCardList.Clear();
        CHECK_FALSE(printer.Print(nullptr, &printout, FALSE));  // no pages: nothing printed
        CHECK(Heard() == "| OnPreparePrinting | OnGetPageInfo MINPAGE 0");
    }
    SUBCASE("a handler answering nothing counts as not answered")
    {
        FindEventHandlerTable("Toplevel")->RegisterHandler("OnGetPageInfo", "silent");
        FindEventHandlerTable("Toplevel")->RegisterHandler("OnPrintPage", "silent");
        CHECK(printer.Print(nullptr, &printout, FALSE));
        CHECK(printout.titles == std::vector<std::string>{"A", "B", "C"});
    }
}

TEST_CASE_FIXTURE(Printing, "the page info: all four answers, else all four defaults")
{
    ThreeCharts();
    Hooks();
    struct Case {
        const char* name;
        int min, max, from, to;
        // The expected minimum, maximum, from and to. One -1 discards the other answers as well:
        // 1, 7, 2, -1 gives 1, 3, 1, 3, where 3 is the number of charts.
        int want[4];
    } cases[] = {
        {"all answered", 2, 9, 3, 4, {2, 9, 3, 4}},
        {"only MAXPAGE", -1, 7, -1, -1, {1, 3, 1, 3}},
        {"all but PAGETO", 1, 7, 2, -1, {1, 3, 1, 3}},
        {"none", -1, -1, -1, -1, {1, 3, 1, 3}},
    };
    vkPrintout printout("Morva printout");
    // Called directly, as no printer runs here. It fills the print list that the default range and
    // HasPage() depend on; ?*prepared* is still -1, so the hook does not prevent that.
    printout.OnPreparePrinting();
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Set("min", c.min);
        Set("max", c.max);
        Set("from", c.from);
        Set("to", c.to);
        int got[4] = {0, 0, 0, 0};
        printout.GetPageInfo(&got[0], &got[1], &got[2], &got[3]);
        // Copied into vectors because comparing the bare arrays would compare their addresses.
        CHECK(std::vector<int>(got, got + 4) == std::vector<int>(c.want, c.want + 4));
    }
    // Beyond the list: no page, nothing drawn.
    CHECK_FALSE(printout.HasPage(4));
    // Pages count from 1, so 0 is outside the list just as 4 is. ?*has* is still -1, so the list
    // decides and not the hook.
    CHECK_FALSE(printout.HasPage(0));
}

TEST_CASE_FIXTURE(Printing, "the preview opens Morva Print Preview; its closing brings the hidden frames back")
{
    std::vector<vkDiagramCard*> cards = ThreeCharts();
    qzTheApp->SetPrintMode(1);
    PreviewDiagramCard(cards[1]);
    HWND preview = FindWindowA(nullptr, "Morva Print Preview");
    REQUIRE(preview != nullptr);
    // The preview takes just the card it was given, so B's frame is hidden while A's stays on the
    // screen.
    CHECK(PrintCardList.Number() == 1);
    CHECK_FALSE(Visible(cards[1]));
    CHECK(Visible(cards[0]));
    SendMessageA(preview, WM_CLOSE, 0, 0);
    // Runs the queued deletions, so the checks below see the state after the preview's objects are
    // gone.
    qzTheApp->DeletePendingObjects();
    CHECK(FindWindowA(nullptr, "Morva Print Preview") == nullptr);
    CHECK(Visible(cards[1]));
    CHECK(PrintSingleCard == nullptr);
}

TEST_CASE_FIXTURE(Printing, "with no diagram card there is nothing to print, and the boxes say so")
{
    REQUIRE(CreateNewCard("Text card") != nullptr);
    qzTheApp->SetPrintMode(1);
    PrintCards(0, -1, -1);
    // Stops the test here if no box was recorded, since seen[0] would then read past the end.
    REQUIRE(seen.size() == 1);
    CHECK(seen[0] == "Printing from Morva: There was a problem printing.\nPerhaps your current printer is not set correctly?");
    // Outside a print the drawing operations of scripts do nothing.
    CHECK(PrintDiagramPage(nullptr, 1) == 0);
    CHECK(PrintDiagramInBox(nullptr, 0, 0, 10, 10) == 0);
}
