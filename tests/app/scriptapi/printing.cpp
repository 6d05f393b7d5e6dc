// The printing functions run from scripts on "Flow" cards: printing one card or a range of them as
// PostScript, an "OnPrintPage" handler drawing its own page, the preview frame, and the page
// layout's texts, margins and rules. Ghostscript reads the printed files (printing_check.sh).
#include "diagram_fixture.h"

#include "app/diagrams/CardPrinting.h"
#include "app/diagrams/PageLayout.h"
#include "controls/qzPrintSetup.h"
#include "windows/qzApp.h"

using apitest::App;
using apitest::Diagrams;

namespace {

struct Printing : Diagrams {
    std::string folder = morvatest::ScratchDir("scriptapi_printing");
    // The printer's "Please wait, printing..." window goes by itself; pressing a button on it would
    // cancel the job. Other boxes are recorded and answered as the base's answerer does.
    morvatest::DialogAnswerer printingAnswerer{[this](HWND dialog) {
        morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [this](HWND shown, const morvatest::SeenDialog& d) {
            if (d.caption == "Printing")
                return;
            boxes.push_back(d.caption + ": " + d.text);
            morvatest::DialogAnswerer::Press(shown, GetDlgItem(shown, IDOK) ? IDOK : IDYES);
        });
    }};
    Printing() : Diagrams("scriptapi_printing_cards")
    {
        thePageLayout.SetDefaults();
        for (int i = 0; i < vkHEADER_FOOTER_COUNT; ++i)
            thePageLayout.SetHeaderFooter(nullptr, i);
        thePageLayout.SetTitle(nullptr);
        Load("printing.clp");
    }
    ~Printing()
    {
        App().DeletePendingObjects();
        thePageLayout.SetDefaults();
        thePageLayout.SetTitle(nullptr);
        thePageLayout.headerFont = nullptr;
        thePageLayout.titleFont = nullptr;
        App().SetPrintMode(1);
    }
    // The next print job goes to a PostScript file of the scratch folder read by ghostscript.
    std::string PrintTo(const char* name, const std::string& into = "")
    {
        App().SetPrintMode(2);
        std::string path = (into.empty() ? folder : into) + "\\" + name;
        DeleteFileA(path.c_str());
        qzSetPrinterFile(path.c_str());
        return path;
    }
    // A shown "Flow" card with a title and one named node.
    vkDiagramCard* TitledCard(const char* title)
    {
        vkDiagramCard* card = NewCard();
        card->SetTitle(title);
        Node(card, 100, 80);
        return card;
    }
    // Runs a print call. The printer (also asked for its page when printing PostScript) may still be
    // busy with another test's job for a moment: printing fails then with a box, and the call is
    // made again.
    void Print(const std::string& call, const char* beforeEach = nullptr)
    {
        for (DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
            boxes.clear();
            if (beforeEach)
                EvaluateScriptCommand(beforeEach);
            CHECK(Integer(call) == 1);
            if (boxes.empty())
                break;
            MESSAGE("printing again after: " << boxes.front());
            Sleep(200);
        }
        INFO((boxes.empty() ? std::string() : boxes.front()));
        CHECK(boxes.empty());
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

}  // namespace

TEST_CASE_FIXTURE(Printing, "morva-print-diagram-card prints one page with the card's title; a text card is refused")
{
    vkDiagramCard* card = TitledCard("Order handling");
    TitledCard("Second chart");
    std::string path = PrintTo("one_card.ps", morvatest::ScratchDir("scriptapi_print_readers_card"));
    Print("(morva-print-diagram-card " + Id(card) + " 0)");
    std::string ps = morvatest::ReadFile(path);
    CHECK(Count(ps, "showpage") == 1);
    CHECK(ps.find("Order handling") != std::string::npos);
    CHECK(ps.find("Second chart") == std::string::npos);

    vkCard* text = CreateNewCard("Text card");
    REQUIRE(text != nullptr);
    CHECK(Integer("(morva-print-diagram-card " + Id(text) + " 0)") == 0);
    CHECK(TakeConsole() == "Type error: text card found where diagram card expected.\n"
                           "Error in MorvaPrintDiagramCard: could not find card " + Id(text) + "\n");
    CHECK(Integer("(morva-print-diagram-card 999999 0)") == 0);
    CHECK(TakeConsole() == "Error in MorvaPrintDiagramCard: could not find card 999999\n");
}

TEST_CASE_FIXTURE(Printing, "with prompt 0 the test printer prints the card's page without a dialog")
{
    vkDiagramCard* card = TitledCard("Printed on paper");
    App().SetPrintMode(1);
    std::string out = morvatest::PrinterOutputPath();
    DeleteFileA(out.c_str());
    Print("(morva-print-diagram-card " + Id(card) + " 0)");
    std::string ps = morvatest::FinishedPrinterOutput(out);
    CHECK(Count(ps, "%%Page: ") == 1);
    // Wine's driver writes the page's text as glyphs; ghostscript reads it back.
    std::string copy = morvatest::ScratchDir("scriptapi_print_readers_printer") + "\\printer.ps";
    CHECK(CopyFileA(out.c_str(), copy.c_str(), FALSE));
}

TEST_CASE_FIXTURE(Printing, "morva-print-all with pages 1 to 2 prints the first two of three diagram cards")
{
    TitledCard("First");
    TitledCard("Second");
    TitledCard("Third");
    std::string path = PrintTo("two_of_three.ps");
    Print("(morva-print-all 0 1 2)");
    std::string ps = morvatest::ReadFile(path);
    CHECK(Count(ps, "showpage") == 2);
    CHECK(ps.find("(First)") != std::string::npos);
    CHECK(ps.find("(Second)") != std::string::npos);
    CHECK(ps.find("(Third)") == std::string::npos);
}

TEST_CASE_FIXTURE(Printing, "an OnPrintPage handler draws its text, the header and footer set by script and the diagram")
{
    vkDiagramCard* card = TitledCard("Handled");
    // Outside printing each drawing function answers 0.
    CHECK(Text("(implode$ (draw-outside " + Id(card) + "))") == "0 0 0 0");
    CHECK(TakeConsole() == "");

    CHECK(Integer("(use-own-pages " + Id(card) + ")") == 1);
    std::string path = PrintTo("own_page.ps", morvatest::ScratchDir("scriptapi_print_readers_page"));
    Print("(morva-print-diagram-card " + Id(card) + " 0)", "(bind ?*drawn* (create$))");
    CHECK(Text("(implode$ ?*drawn*)") == "1 1 1 1");
    CHECK(Text("(str-cat (> ?*scale* 0.0))") == "TRUE");
    std::string ps = morvatest::ReadFile(path);
    CHECK(Count(ps, "showpage") == 1);
    for (const char* text : {"Quarterly flow", "Left top", "Footer page 1"})
        CHECK_MESSAGE(ps.find(text) != std::string::npos, text);
    // The handler answered 1: the standard page with the card's title was not drawn.
    CHECK(ps.find("(Handled)") == std::string::npos);
    CHECK(TakeConsole() == "");
}

TEST_CASE_FIXTURE(Printing, "morva-preview-diagram-card opens the preview frame; a missing card gives its line")
{
    vkDiagramCard* card = TitledCard("Previewed");
    CHECK(Integer("(morva-preview-diagram-card " + Id(card) + ")") == 1);
    HWND frame = FindWindowA(nullptr, "Morva Print Preview");
    CHECK(frame != nullptr);
    if (frame)
        SendMessageA(frame, WM_CLOSE, 0, 0);
    morvatest::Pump();
    CHECK(Integer("(morva-preview-diagram-card 999999)") == 0);
    CHECK(TakeConsole() == "Error in MorvaPreviewDiagramCard: could not find card 999999\n");
}

TEST_CASE_FIXTURE(Printing, "page layout keys, title and header and footer texts")
{
    CHECK(Text("(str-cat (morva-print-get-info \"TEXTSCALE\"))") == "0.0");
    CHECK(TakeConsole() == "Error in MorvaPrintGetInfo: could not get information for key 'TEXTSCALE'.\n");

    struct Case {
        const char* key;
        const char* set;
        const char* read;
    } cases[] = {
        {"LEFTMARGIN", "12.7", "12.0"}, {"RIGHTMARGIN", "8", "8.0"},   {"TOPMARGIN", "0.9", "0.0"},
        {"BOTTOMMARGIN", "30.2", "30.0"}, {"HEADERRULE", "0", "0.0"}, {"FOOTERRULE", "1", "1.0"},
    };
    for (const Case& c : cases) {
        std::string key = std::string("\"") + c.key + "\"";
        CHECK_MESSAGE(Integer("(morva-print-set-info " + key + " " + c.set + ")") == 1, c.key);
        CHECK_MESSAGE(Text("(str-cat (morva-print-get-info " + key + "))") == c.read, c.key);
    }
    CHECK(thePageLayout.GetLeftMargin() == 12);

    for (const char* key : {"TEXTSCALE", "leftmargin"}) {
        CHECK(Integer(std::string("(morva-print-set-info \"") + key + "\" 2.0)") == 0);
        CHECK(TakeConsole() == std::string("Error in MorvaPrintSetInfo: could not set information for key '") + key + "'.\n");
    }
    CHECK(Text("(str-cat (morva-print-get-info \"leftmargin\"))") == "0.0");
    CHECK(TakeConsole() == "Error in MorvaPrintGetInfo: could not get information for key 'leftmargin'.\n");

    CHECK(Integer("(morva-print-set-title \"Annual report\")") == 1);
    CHECK(std::string(thePageLayout.GetTitle()) == "Annual report");

    // Six texts numbered 1 to 6; other numbers are refused and change nothing.
    CHECK(Text("(morva-print-get-header-footer 3)") == "");
    CHECK(Integer("(morva-print-set-header-footer \"Right footer\" 6)") == 1);
    CHECK(Integer("(morva-print-set-header-footer \"Left header\" 1)") == 1);
    CHECK(Text("(morva-print-get-header-footer 6)") == "Right footer");
    CHECK(std::string(thePageLayout.GetRightFooter()) == "Right footer");
    CHECK(std::string(thePageLayout.GetLeftHeader()) == "Left header");
    for (const char* number : {"0", "7", "-1"}) {
        CHECK_MESSAGE(Integer(std::string("(morva-print-set-header-footer \"Nowhere\" ") + number + ")") == 0, number);
        CHECK_MESSAGE(Text(std::string("(morva-print-get-header-footer ") + number + ")") == "", number);
    }
    for (int i = 0; i < vkHEADER_FOOTER_COUNT; ++i) {
        const char* text = thePageLayout.GetHeaderFooter(i);
        CHECK(std::string(text ? text : "") != "Nowhere");
    }
    CHECK(TakeConsole() == "");
}
