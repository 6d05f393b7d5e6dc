// The print job: page ranges, copies, cancelling through the abort dialog, failures of the device,
// and real output on the test printer and into PostScript files (ghostscript reads both:
// print_ghostscript_check.sh).
#include "print_fixture.h"

#include <stdlib.h>
#include <string.h>

#include "controls/qzPrintSetup.h"
#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "graphics/qzPostScriptDC.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"
#include "windows/qzDialogBox.h"

using printtest::RecordingPrintout;
using printtest::Running;

namespace {

typedef std::vector<std::string> Calls;

// A PostScript job into a file of the scratch folder.
std::string PostScriptTarget(const std::string& folder, const char* name)
{
    std::string path = morvatest::ScratchDir(folder) + "\\" + name;
    qzSetPrinterFile(path.c_str());
    return path;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST_CASE("page ranges: the printout's range is clamped into its limits and printed once per copy")
{
    Running run(2);
    PostScriptTarget("printing_job_ranges", "ranges.eps");
    struct Case {
        const char* name;
        int min, max, from, to;  // what the printout gives
        int dataFrom, dataTo;    // what the print data held before
        int lastPage;            // HasPage's limit (-1 the default rule: page 1 only)
        Calls pages;
        int resultFrom, resultTo;
    } cases[] = {
        {"the defaults print page 1", 1, 32000, 1, 1, 0, 0, -1, {"page 1"}, 1, 1},
        {"from below the minimum, to above the maximum", 2, 5, 1, 9, 0, 0, 99,
         {"page 2", "page 3", "page 4", "page 5"}, 2, 5},
        {"a range of 0 to 0 keeps the data's pages", 1, 5, 0, 0, 3, 4, 99, {"page 3", "page 4"}, 3, 4},
        {"from above the maximum is lowered to it", 1, 3, 7, 8, 0, 0, 99, {"page 3"}, 3, 3},
        {"HasPage ends the pages early", 1, 5, 1, 5, 0, 0, 2, {"page 1", "page 2"}, 1, 5},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RecordingPrintout printout;
        printout.minPage = c.min;
        printout.maxPage = c.max;
        printout.fromPage = c.from;
        printout.toPage = c.to;
        printout.lastPage = c.lastPage;
        qzPrintData data;
        data.SetFromPage(c.dataFrom);
        data.SetToPage(c.dataTo);
        qzPrinter printer(&data);
        CHECK(printer.Print(nullptr, &printout, FALSE));
        Calls pages;
        for (const std::string& call : printout.calls)
            if (call.rfind("page ", 0) == 0)
                pages.push_back(call);
        CHECK(pages == c.pages);
        CHECK(printer.GetPrintData().GetFromPage() == c.resultFrom);
        CHECK(printer.GetPrintData().GetToPage() == c.resultTo);
        CHECK(printer.GetPrintData().GetEnablePageNumbers());
        CHECK(printout.GetDC() == nullptr);  // the job's context is gone with the job
    }

    // A minimum page of 0 turns the page numbers off; a maximum of 0 prints nothing.
    RecordingPrintout none;
    none.minPage = 0;
    none.maxPage = 2;
    qzPrinter printer;
    CHECK(printer.Print(nullptr, &none, FALSE));
    CHECK_FALSE(printer.GetPrintData().GetEnablePageNumbers());
    RecordingPrintout empty;
    empty.maxPage = 0;
    CHECK_FALSE(printer.Print(nullptr, &empty, FALSE));
    CHECK(empty.calls == Calls{"prepare"});
    CHECK_FALSE(printer.Print(nullptr, nullptr, FALSE));
}

TEST_CASE("three copies run the document three times between one begin and one end of printing")
{
    Running run(2);
    std::string path = PostScriptTarget("printing_job_copies", "copies.eps");
    RecordingPrintout printout;
    printout.maxPage = 2;
    printout.toPage = 2;
    printout.lastPage = 2;
    qzPrintData data;
    data.SetNoCopies(3);
    qzPrinter printer(&data);
    CHECK(printer.Print(nullptr, &printout, FALSE));
    Calls once = {"begin-doc 1 2", "page 1", "page 2", "end-doc"};
    Calls expected = {"prepare", "begin-printing"};
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), once.begin(), once.end());
    expected.push_back("end-printing");
    CHECK(printout.calls == expected);
    CHECK(printout.IsPreview() == FALSE);
    int w = 0, h = 0;
    printout.GetPageSizePixels(&w, &h);
    CHECK(w == 595);  // A4 in points: PostScript pixels are points
    CHECK(h == 842);
    printout.GetPageSizeMM(&w, &h);
    CHECK(w == 210);
    printout.GetPrinterPixelsPerInch(&w, &h);
    CHECK(w == 100);
    CHECK(h == 100);
    // The last copy's document is the file.
    std::string ps = morvatest::ReadFile(path);
    CHECK(ps.find("%%Pages: 2") != std::string::npos);
    CHECK(qzPrinter::abortWindow == nullptr);
}

TEST_CASE("the abort dialog: a message and a centred Cancel button, modeless, gone after the job")
{
    Running run(2);
    PostScriptTarget("printing_job_abort", "abort.eps");
    RecordingPrintout printout;
    std::string caption, text;
    std::vector<std::string> buttons;
    int buttonLeft = -1, buttonRight = -1, dialogWidth = -1;
    printout.duringPage = [&](int) {
        REQUIRE(qzPrinter::abortWindow != nullptr);
        HWND dialog = qzPrinter::abortWindow->GetHWND();
        CHECK(IsWindowVisible(dialog));
        CHECK_FALSE(qzPrinter::abortWindow->IsModal());
        morvatest::SeenDialog seen = morvatest::DialogAnswerer::Describe(dialog);
        caption = seen.caption;
        text = seen.text;
        buttons = seen.buttons;
        HWND cancel = morvatest::DialogAnswerer::FindButton(dialog, "Cancel");
        REQUIRE(cancel != nullptr);
        RECT b, c;
        GetWindowRect(cancel, &b);
        MapWindowPoints(nullptr, dialog, (POINT*)&b, 2);
        GetClientRect(dialog, &c);
        buttonLeft = b.left;
        buttonRight = b.right;
        dialogWidth = c.right;
    };
    qzPrinter printer;
    CHECK(printer.Print(nullptr, &printout, FALSE));
    CHECK(caption == "Printing");
    CHECK(text.find("Please wait, printing...") != std::string::npos);
    CHECK(buttons == std::vector<std::string>{"Cancel"});
    // Centred: the same room on both sides, give or take a pixel of rounding.
    CHECK(abs(buttonLeft - (dialogWidth - buttonRight)) <= 1);
    CHECK(qzPrinter::abortWindow == nullptr);
    CHECK_FALSE(printer.GetAbort());
}

TEST_CASE("Cancel in the abort dialog during page 2 of the first of two copies stops the job there")
{
    Running run(2);
    PostScriptTarget("printing_job_cancel", "cancel.eps");
    RecordingPrintout printout;
    printout.maxPage = 4;
    printout.toPage = 4;
    printout.lastPage = 4;
    qzDialogBox* seen = nullptr;
    printout.duringPage = [&](int page) {
        if (page != 2)
            return;
        seen = qzPrinter::abortWindow;
        REQUIRE(seen != nullptr);
        HWND cancel = morvatest::DialogAnswerer::FindButton(seen->GetHWND(), "Cancel");
        REQUIRE(cancel != nullptr);
        // The user's click: the button's command reaches its callback.
        SendMessageA(cancel, BM_CLICK, 0, 0);
        // The dialog still exists after its own callback: hidden, deleted at idle time.
        CHECK(qzPrinter::abortFlag);
        CHECK(qzPrinter::abortWindow == nullptr);
        CHECK_FALSE(IsWindowVisible(seen->GetHWND()));
        CHECK(qzPendingDelete.Member((qzObject*)seen) != nullptr);
        // The spooler's abort procedure now tells the system to stop.
        CHECK_FALSE(qzAbortProc(nullptr, 0));
    };
    qzPrintData data;
    data.SetNoCopies(2);
    qzPrinter printer(&data);
    CHECK(printer.Print(nullptr, &printout, FALSE));
    CHECK(printer.GetAbort());
    Calls expected = {"prepare", "begin-printing", "begin-doc 1 4", "page 1", "page 2",
                      "end-doc", "begin-doc 1 4", "end-printing"};
    CHECK(printout.calls == expected);
    // The idle pass deletes the dialog.
    REQUIRE(seen != nullptr);
    qzTheApp->DeletePendingObjects();
    CHECK(qzPendingDelete.Member((qzObject*)seen) == nullptr);
}

TEST_CASE("a document the device cannot start: the error is shown and printing answers failure")
{
    Running run(2);
    std::string dir = morvatest::ScratchDir("printing_job_nodir");
    std::string path = dir + "\\missing\\folder\\out.eps";
    qzSetPrinterFile(path.c_str());
    RecordingPrintout printout;
    qzPrintData data;
    data.SetNoCopies(2);
    qzPrinter printer(&data);
    morvatest::DialogAnswerer ok(IDOK);
    CHECK_FALSE(printer.Print(nullptr, &printout, FALSE));
    bool told = false;
    for (const morvatest::SeenDialog& d : ok.Seen())
        told = told || d.caption == "Print Error";
    CHECK(told);
    // No page and no second copy; the end of printing still runs.
    Calls expected = {"prepare", "begin-printing", "begin-doc 1 1", "end-printing"};
    CHECK(printout.calls == expected);
}

TEST_CASE("a page the printer refuses makes printing answer failure")
{
    Running run(1);
    // The printout ends the document it has just begun, and answers that it began: the printer
    // then refuses the page.
    RecordingPrintout printout;
    printout.endAtOnce = TRUE;
    qzPrinter printer;
    CHECK_FALSE(printer.Print(nullptr, &printout, FALSE));
    CHECK(printout.calls.back() == "end-printing");
    for (const std::string& call : printout.calls)
        CHECK(call != "page 1");
}

TEST_CASE("a two-page printout reaches the test printer as two PostScript pages")
{
    Running run(1);
    std::string out = morvatest::PrinterOutputPath();
    DeleteFileA(out.c_str());
    RecordingPrintout printout("Morva two-page job");
    printout.maxPage = 2;
    printout.toPage = 2;
    printout.lastPage = 2;
    qzPrinter printer;
    Bool printed = FALSE;
    // The spooler's port may still be busy with another job for a moment.
    for (int i = 0; i < 20 && !printed; ++i) {
        printout.calls.clear();
        printed = printer.Print(nullptr, &printout, FALSE);
        if (!printed)
            Sleep(200);
    }
    REQUIRE(printed);
    int x = 0, y = 0;
    printout.GetPrinterPixelsPerInch(&x, &y);
    CHECK(x > 96);
    printout.GetScreenPixelsPerInch(&x, &y);
    CHECK(x > 0);
    std::string ps = printtest::FinishedPrinterOutput(out);
    CHECK(ps.rfind("%!PS-Adobe", 0) == 0);
    CHECK(Count(ps, "%%Page: ") == 2);
    // Ghostscript renders the copy kept in the scratch folder.
    std::string keep = morvatest::ScratchDir("print_ghostscript_printer") + "\\printer_2.ps";
    CHECK(morvatest::WriteFile(keep, ps));
}

TEST_CASE("a two-page printout in PostScript mode is written as a two-page file")
{
    Running run(2);
    std::string path = PostScriptTarget("print_ghostscript_postscript", "postscript_2.ps");
    RecordingPrintout printout("Morva PostScript job");
    printout.maxPage = 2;
    printout.toPage = 2;
    printout.lastPage = 2;
    qzPrinter printer;
    CHECK(printer.Print(nullptr, &printout, FALSE));
    std::string ps = morvatest::ReadFile(path);
    CHECK(ps.rfind("%!PS-Adobe", 0) == 0);
    CHECK(ps.find("%%Pages: 2") != std::string::npos);
    CHECK(Count(ps, "showpage") == 2);
}


TEST_CASE("native printing with the prompt: the system's print dialog chooses the printer and the range")
{
    Running run(1);
    RecordingPrintout printout("Morva prompted job");
    printout.maxPage = 3;
    printout.toPage = 3;
    printout.lastPage = 3;
    int answered = 0;
    morvatest::DialogAnswerer answer([&](HWND d) {
        char caption[64] = "";
        GetWindowTextA(d, caption, sizeof caption);
        if (strcmp(caption, "Printing") == 0)
            return;  // the abort dialog
        ++answered;
        SendMessageA(d, WM_COMMAND, IDOK, 0);
    });
    qzPrinter printer;
    Bool printed = printer.Print(nullptr, &printout, TRUE);
    CHECK(answered == 1);
    CHECK(printed);
    int pages = 0;
    for (const std::string& call : printout.calls)
        pages += call.rfind("page ", 0) == 0;
    CHECK(pages == 3);
    CHECK(printer.GetPrintData().GetMaxPage() == 3);

    // Setup and the print dialog keep the accepted choices; the setup flag was only for the dialog.
    CHECK(printer.Setup(nullptr));
    CHECK_FALSE(printer.GetPrintData().GetSetupDialog());
    CHECK(printer.PrintDialog(nullptr));
    CHECK(answered == 3);
}
