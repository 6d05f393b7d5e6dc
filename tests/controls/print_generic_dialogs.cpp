// The library's own print and print-setup dialogs of PostScript mode, answered headless: how they
// are filled, what OK stores, print to file with its file selector, and printing through them.
#include "print_fixture.h"

#include <string.h>

#include "controls/qzPrintSetup.h"
#include "graphics/qzPostScriptDC.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

using printtest::RecordingPrintout;
using printtest::Children;
using printtest::Control;
using printtest::Running;

namespace {

// A label that matches no button gives a null handle, which counts as unchecked.
bool Checked(HWND dialog, const char* label) { return printtest::Checked(Control(dialog, label)); }

// A null handle counts as disabled, so a missing control reads the same as a greyed one.
bool Enabled(HWND h) { return h && IsWindowEnabled(h); }

// Reads the content of an edit box as well as a window title, because GetWindowText asks controls
// of its own process for their text. Anything beyond 255 characters is cut off.
std::string Text(HWND h)
{
    char text[256] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// SendMessage returns after the dialog has handled the click, including any modal dialog opened by
// it. After OK or Cancel the dialog may be gone, so a handler should click those last.
void Click(HWND dialog, const char* label)
{
    HWND h = Control(dialog, label);
    REQUIRE(h != nullptr);
    SendMessageA(h, BM_CLICK, 0, 0);
}

std::string Caption(HWND dialog) { return Text(dialog); }

}  // namespace

TEST_CASE("the print dialog: filled from the print data, OK reads the range, copies and sends to the printer")
{
    Running run(2);
    // Set to something other than the expected result, so that the send-to-printer mode found at
    // the end must come from OK.
    qzSetPrinterMode(qzPS_PREVIEW_ONLY);
    qzPrintData data;
    data.SetFromPage(2);
    data.SetToPage(3);
    std::vector<std::string> shown;
    // Each flag starts as the opposite of what is expected, so a handler that never ran fails the
    // checks.
    bool pagesChecked = false, fromEnabled = false, fileChecked = true;
    // The handler runs inside Show and writes to the locals above by reference, so they are
    // declared before the answerer and outlive it.
    morvatest::DialogAnswerer answer([&](HWND d) {
        // Children lists in creation order, which makes these the From, To and Copies boxes. The
        // other handlers index them in the same way.
        std::vector<HWND> edits = Children(d, "Edit");
        REQUIRE(edits.size() == 3);
        for (HWND e : edits)
            shown.push_back(Text(e));
        pagesChecked = Checked(d, "Pages");
        fromEnabled = Enabled(edits[0]);
        fileChecked = Checked(d, "Print to File");
        CHECK(Control(d, "Setup...") != nullptr);
        // The boxes are overwritten after their first contents were read, so shown holds what the
        // dialog filled in.
        SetWindowTextA(edits[0], "4");
        SetWindowTextA(edits[1], "6");
        SetWindowTextA(edits[2], "2");
        Click(d, "OK");
    });
    qzPrintDialog dialog(nullptr, &data);
    CHECK(dialog.Show(TRUE));
    REQUIRE(answer.Count() == 1);
    CHECK(answer.Seen()[0].caption == "Print");
    CHECK(answer.Seen()[0].text.find("PostScript printer") != std::string::npos);
    // The last value is the default of one copy, which the test never set.
    CHECK(shown == std::vector<std::string>{"2", "3", "1"});
    CHECK(pagesChecked);
    CHECK(fromEnabled);
    CHECK_FALSE(fileChecked);
    qzPrintData& result = dialog.GetPrintData();
    CHECK(result.GetFromPage() == 4);
    CHECK(result.GetToPage() == 6);
    CHECK(result.GetNoCopies() == 2);
    CHECK_FALSE(result.GetAllPages());
    CHECK_FALSE(result.GetPrintToFile());
    CHECK(qzGetPrinterMode() == qzPS_SEND_TO_PRINTER);
    // The context writes to the settings' output file.
    qzDC* dc = dialog.GetPrintDC();
    REQUIRE(dc != nullptr);
    CHECK(dc->IsKindOf(QZ_CLASSINFO(qzPostScriptDC)));
    delete dc;
}

TEST_CASE("the print dialog: a range or copies field that is no number, or no copies, keeps the value before")
{
    Running run(2);
    qzSetPrinterMode(qzPS_PREVIEW_ONLY);
    // Each row starts from pages 2 to 3 and 3 copies. "abc", "x9" and an empty box keep the old
    // value, while "0" and "-2" are numbers but too few copies, so 3 stays. "4 copies" counts as
    // 4, because a leading number is enough.
    struct Case {
        const char *from, *to, *copies;
        int fromOut, toOut, copiesOut;
    } cases[] = {
        {"abc", "7", "0", 2, 7, 3},
        {"", "x9", "-2", 2, 3, 3},
        {"5", "5", "4 copies", 5, 5, 4},
    };
    for (const Case& c : cases) {
        CAPTURE(c.from);
        // Made anew for each row, so the fallback is always 2, 3, 3 and not the result of the row
        // before.
        qzPrintData data;
        data.SetFromPage(2);
        data.SetToPage(3);
        data.SetNoCopies(3);
        morvatest::DialogAnswerer answer([&](HWND d) {
            std::vector<HWND> edits = Children(d, "Edit");
            REQUIRE(edits.size() == 3);
            SetWindowTextA(edits[0], c.from);
            SetWindowTextA(edits[1], c.to);
            SetWindowTextA(edits[2], c.copies);
            Click(d, "OK");
        });
        qzPrintDialog dialog(nullptr, &data);
        CHECK(dialog.Show(TRUE));
        qzPrintData& result = dialog.GetPrintData();
        CHECK(result.GetFromPage() == c.fromOut);
        CHECK(result.GetToPage() == c.toOut);
        CHECK(result.GetNoCopies() == c.copiesOut);
    }
}

TEST_CASE("the print dialog without page numbers: All chosen, Pages and the range disabled; Cancel answers FALSE")
{
    Running run(2);
    qzPrintData data;
    data.EnablePageNumbers(FALSE);
    data.EnablePrintToFile(FALSE);
    bool allChecked = false, pagesEnabled = true, fromEnabled = true, fileEnabled = true;
    morvatest::DialogAnswerer answer([&](HWND d) {
        // The data was never told to use all pages, and in this mode it starts with that off. The
        // dialog picks All because the range cannot be chosen.
        allChecked = Checked(d, "All");
        pagesEnabled = Enabled(Control(d, "Pages"));
        fromEnabled = Enabled(Children(d, "Edit")[0]);
        fileEnabled = Enabled(Control(d, "Print to File"));
        Click(d, "Cancel");
    });
    qzPrintDialog dialog(nullptr, &data);
    CHECK_FALSE(dialog.Show(TRUE));
    CHECK(answer.Count() == 1);
    CHECK(allChecked);
    CHECK_FALSE(pagesEnabled);
    CHECK_FALSE(fromEnabled);
    CHECK_FALSE(fileEnabled);
}

TEST_CASE("print to file: a cancelled file selector keeps the dialog open; a chosen file becomes the output file")
{
    Running run(2);
    std::string dir = morvatest::ScratchDir("print_generic_file");
    std::string old = dir + "\\old.ps";
    REQUIRE(morvatest::WriteFile(old, "%!PS\n"));
    qzSetPrinterFile(old.c_str());
    qzSetPrinterMode(qzPS_PREVIEW_ONLY);

    // First the selector is cancelled: the print dialog stays, with the mode already set.
    std::vector<std::string> order;
    int modeWhileOpen = -1;
    // One handler serves both kinds of dialog and is entered again while its own OK click is still
    // running: Print arrives first (size 1), then the selector inside that click (size 2). The
    // selector's answer is posted rather than sent, so the handler can return before the
    // selector's loop acts on it.
    morvatest::DialogAnswerer answer([&](HWND d) {
        std::string caption = Caption(d);
        order.push_back(caption);
        if (caption == "Print") {
            if (order.size() == 1) {
                Click(d, "Print to File");
                // Typed so that the check after Cancel means something: the 3 must not reach the
                // caller's data, though OK was clicked once.
                SetWindowTextA(Children(d, "Edit")[2], "3");
                Click(d, "OK");
                // The selector ran inside the click and was cancelled: still here.
                CHECK(IsWindowVisible(d));
                // The mode is a global setting and is already changed when the selector opens;
                // cancelling the selector does not put it back.
                modeWhileOpen = qzGetPrinterMode();
                Click(d, "Cancel");
            } else {
                // The second run clicks only OK, since SetPrintToFile(TRUE) has already ticked the
                // box.
                Click(d, "OK");
            }
        } else {
            // The file selector: Cancel the first time, OK on the proposed name the second.
            PostMessageA(d, WM_COMMAND, order.size() == 2 ? IDCANCEL : IDOK, 0);
        }
    });
    qzPrintData data;
    CHECK_FALSE(qzRunGenericPrintDialog(nullptr, &data));
    CHECK(modeWhileOpen == qzPS_PRINT_TO_FILE);
    CHECK(data.GetNoCopies() == 1);  // cancelled: the caller's data is as it was
    REQUIRE(order.size() >= 2);
    CHECK(order[1] != "Print");

    // Now the selector is answered with the name it proposes.
    order.clear();
    // With this filler the Print dialog brings the size to 2 and takes the plain OK branch, and
    // the selector brings it to 3 and gets IDOK. Without it the sizes would be 1 and 2, and the
    // selector would be cancelled again.
    order.push_back("-");  // the next Print dialog is not the first
    data.SetPrintToFile(TRUE);
    CHECK(qzRunGenericPrintDialog(nullptr, &data));
    CHECK(data.GetPrintToFile());
    CHECK(qzGetPrinterMode() == qzPS_PRINT_TO_FILE);
    REQUIRE(qzGetPrinterFile() != nullptr);
    // Case is ignored, as Windows does for file names, because the selector may return the path in
    // another case.
    CHECK(_stricmp(qzGetPrinterFile(), old.c_str()) == 0);
}

TEST_CASE("the print-setup dialog: the papers in order, the settings shown, OK stores them in the global settings")
{
    Running run(2);
    // Letter is third in the list, so index 2. Tabloid is not in the list, and the dialog falls
    // back to the first paper instead of showing no selection.
    struct Case {
        const char* paper;
        int selected;
    } cases[] = {{"Letter 8 1/2 x 11 in", 2}, {"Tabloid", 0}};
    for (const Case& c : cases) {
        CAPTURE(c.paper);
        qzThePrintSetupData->SetPaperName(c.paper);
        // Reset for each case, because the settings are global and the previous OK left landscape
        // in them.
        qzThePrintSetupData->SetPrinterOrientation(0);
        qzThePrintSetupData->SetPrinterFile("keep.ps");
        std::vector<std::string> papers;
        int selected = -1;
        std::vector<std::string> fields;
        bool colour = false, portrait = false;
        morvatest::DialogAnswerer answer([&](HWND d) {
            HWND combo = Children(d, "ComboBox").at(0);
            int n = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
            for (int i = 0; i < n; ++i) {
                char text[128] = "";
                // CB_GETLBTEXT is not told the buffer size, so the array has to be longer than the
                // longest paper name.
                SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
                papers.push_back(text);
            }
            selected = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
            for (HWND e : Children(d, "Edit"))
                fields.push_back(Text(e));
            colour = Checked(d, "Print in colour");
            portrait = Checked(d, "Portrait");
            // Choose A3, landscape, no colour and another command.
            SendMessageA(combo, CB_SETCURSEL, 1, 0);
            Click(d, "Landscape");
            // A click toggles the box, so this means "no colour" only while colour was on before.
            Click(d, "Print in colour");
            SetWindowTextA(Children(d, "Edit").at(0), "lpr");
            SetWindowTextA(Children(d, "Edit").at(1), "-P laser");
            Click(d, "OK");
        });
        qzPrintDialog dialog(nullptr, nullptr);
        dialog.GetPrintData().SetSetupDialog(TRUE);
        CHECK(dialog.Show(TRUE));
        REQUIRE(answer.Count() == 1);
        CHECK(answer.Seen()[0].caption == "Print Setup");
        CHECK(papers == std::vector<std::string>{"A4 210 x 297 mm", "A3 297 x 420 mm", "Letter 8 1/2 x 11 in",
                                                 "Legal 8 1/2 x 14 in"});
        CHECK(selected == c.selected);
        CHECK(fields == std::vector<std::string>{"print", ""});
        CHECK(colour);
        CHECK(portrait);
        qzPrintSetupData* s = qzThePrintSetupData;
        // CB_SETCURSEL sends the dialog no selection-change notice, so A3 arriving here shows that
        // the choice is taken from the combo box itself.
        CHECK(strcmp(s->GetPaperName(), "A3 297 x 420 mm") == 0);
        CHECK(s->GetPrinterOrientation() == 1);
        CHECK_FALSE(s->GetColour());
        CHECK(strcmp(s->GetPrinterCommand(), "lpr") == 0);
        CHECK(strcmp(s->GetPrinterOptions(), "-P laser") == 0);
        CHECK(strcmp(s->GetPrinterFile(), "keep.ps") == 0);  // the output file is not the dialog's
        // Puts back what the next case expects to be shown: colour on, the command "print" and no
        // options. The null options appear there as an empty box.
        s->SetColour(TRUE);
        s->SetPrinterCommand("print");
        s->SetPrinterOptions(nullptr);
    }

    // Cancel stores nothing.
    morvatest::DialogAnswerer cancel([&](HWND d) {
        // Makes a change for Cancel to discard. The handler runs later, during the call below,
        // when the orientation has been set back to 0.
        Click(d, "Landscape");
        Click(d, "Cancel");
    });
    qzThePrintSetupData->SetPrinterOrientation(0);
    CHECK_FALSE(qzRunGenericPrintSetupDialog(nullptr, qzThePrintSetupData));
    CHECK(qzThePrintSetupData->GetPrinterOrientation() == 0);
}

TEST_CASE("printing with the prompt in PostScript mode goes through the library's print dialog")
{
    Running run(2);
    std::string path = morvatest::ScratchDir("print_generic_job") + "\\job.eps";
    qzSetPrinterFile(path.c_str());
    RecordingPrintout printout;
    // The printout itself offers pages 1 to 3, so printing just 2 and 3 shows that the range typed
    // into the dialog wins.
    printout.maxPage = 3;
    printout.toPage = 3;
    printout.lastPage = 3;
    morvatest::DialogAnswerer answer([&](HWND d) {
        if (Caption(d) != "Print")
            return;  // the abort dialog
        std::vector<HWND> edits = Children(d, "Edit");
        REQUIRE(edits.size() == 3);
        SetWindowTextA(edits[0], "2");
        SetWindowTextA(edits[1], "3");
        Click(d, "OK");
    });
    qzPrinter printer;
    CHECK(printer.Print(nullptr, &printout, TRUE));
    REQUIRE(answer.Count() >= 1);
    CHECK(answer.Seen()[0].caption == "Print");
    std::vector<std::string> pages;
    // Searching backwards from position 0 can match only at the very start, so this keeps the page
    // calls and skips entries such as "begin-printing".
    for (const std::string& call : printout.calls)
        if (call.rfind("page ", 0) == 0)
            pages.push_back(call);
    CHECK(pages == std::vector<std::string>{"page 2", "page 3"});
    // The PostScript header counts the pages printed, two here, and not the highest page number,
    // which is 3.
    CHECK(morvatest::ReadFile(path).find("%%Pages: 2") != std::string::npos);
}
