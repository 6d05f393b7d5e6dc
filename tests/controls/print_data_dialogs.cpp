// Print data over the system's print-dialog structure and over plain fields, and the system's
// print and print-setup dialogs answered headless.
#include <doctest/doctest.h>

#include <string>

#include "controls/qzPrintDialog.h"
#include "graphics/qzDC.h"
#include "graphics/qzPrinterDC.h"
#include "support/dialog_answerer.h"
#include "windows/qzApp.h"

namespace {

// Stands in for a real application where a test needs just a print mode: OnInit hands back no
// window, and ModeApp never starts a message loop.
struct NoWindowApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// The application object for one test, in native mode (1) or PostScript mode.
struct ModeApp {
    NoWindowApp app;
    explicit ModeApp(int mode) { app.SetPrintMode(mode); }
    // The body runs before the member app is destroyed, so the global is cleared while the object
    // still exists and the next test finds no pointer to a dead application.
    ~ModeApp() { qzTheApp = nullptr; }
};

}  // namespace

TEST_CASE("native print data: the defaults and each flag set and cleared on its own")
{
    // The mode has to be set before the data is made, since it decides both the defaults and where
    // the setters store. With mode 2 the same class starts with page numbers enabled and leaves
    // Flags alone.
    ModeApp mode(1);
    qzPrintData data;
    CHECK(data.printData->Flags == (PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS));
    CHECK(data.printData->nCopies == 1);
    CHECK(data.printData->hwndOwner == nullptr);
    CHECK(data.printData->hDevMode == nullptr);
    CHECK(data.GetFromPage() == 0);
    CHECK(data.GetMaxPage() == 0);
    CHECK(data.GetNoCopies() == 1);
    CHECK_FALSE(data.GetEnablePageNumbers());
    CHECK_FALSE(data.GetEnableSelection());
    CHECK(data.GetEnablePrintToFile());
    CHECK(data.GetAllPages());

    // One row ties a flag bit to its setter and getter. bitMeansOn is FALSE for the bits that
    // Windows words as a refusal: EnableSelection(TRUE) has to clear PD_NOSELECTION, not set it.
    struct Flag {
        const char* name;
        DWORD bit;
        void (qzPrintData::*set)(Bool);
        Bool (qzPrintData::*get)();
        Bool bitMeansOn;
    } flags[] = {
        {"collate", PD_COLLATE, &qzPrintData::SetCollate, &qzPrintData::GetCollate, TRUE},
        {"print to file", PD_PRINTTOFILE, &qzPrintData::SetPrintToFile, &qzPrintData::GetPrintToFile, TRUE},
        {"print to file enabled", PD_DISABLEPRINTTOFILE, &qzPrintData::EnablePrintToFile,
         &qzPrintData::GetEnablePrintToFile, FALSE},
        {"selection enabled", PD_NOSELECTION, &qzPrintData::EnableSelection, &qzPrintData::GetEnableSelection,
         FALSE},
        {"page numbers enabled", PD_NOPAGENUMS, &qzPrintData::EnablePageNumbers,
         &qzPrintData::GetEnablePageNumbers, FALSE},
        {"help", PD_SHOWHELP, &qzPrintData::EnableHelp, &qzPrintData::GetEnableHelp, TRUE},
        {"setup dialog", PD_PRINTSETUP, &qzPrintData::SetSetupDialog, &qzPrintData::GetSetupDialog, TRUE},
    };
    for (const Flag& f : flags) {
        CAPTURE(f.name);
        // Going on, off and on again covers both directions whatever the default was, and leaves
        // each feature on, so later rows run with the earlier ones' bits already changed.
        for (Bool value : {TRUE, FALSE, TRUE}) {
            DWORD before = data.printData->Flags;
            (data.*f.set)(value);
            CHECK((data.*f.get)() == value);
            // The comparison with 0 turns a raw bit such as 0x10 for PD_COLLATE into 0 or 1, so
            // that it can be compared with a Bool.
            Bool bitSet = (data.printData->Flags & f.bit) != 0;
            CHECK(bitSet == (f.bitMeansOn ? value : !value));
            // No other bit moved.
            CHECK((data.printData->Flags & ~f.bit) == (before & ~f.bit));
        }
    }

    // All pages: neither a page range nor the selection is chosen.
    data.SetAllPages(FALSE);
    // Windows has no bit for all pages (PD_ALLPAGES is 0), so "not all" has to show up as
    // PD_PAGENUMS.
    CHECK((data.printData->Flags & PD_PAGENUMS) != 0);
    CHECK_FALSE(data.GetAllPages());
    // Raised directly in the structure so that both bits are on and SetAllPages(TRUE) has two to
    // clear.
    data.printData->Flags |= PD_SELECTION;
    data.SetAllPages(TRUE);
    CHECK((data.printData->Flags & (PD_PAGENUMS | PD_SELECTION)) == 0);
    CHECK(data.GetAllPages());

    // Pages go to the structure's 16-bit fields.
    data.SetFromPage(2);
    data.SetToPage(7);
    data.SetMinPage(1);
    data.SetMaxPage(9);
    data.SetNoCopies(3);
    CHECK(data.printData->nFromPage == 2);
    CHECK(data.printData->nToPage == 7);
    CHECK(data.printData->nMinPage == 1);
    CHECK(data.printData->nMaxPage == 9);
    CHECK(data.printData->nCopies == 3);
    // 70000 does not fit a WORD and has to stop at 65535. Plain truncation would give 70000 -
    // 65536 = 4464, which looks like a real page number.
    data.SetToPage(70000);
    CHECK(data.GetToPage() == 0xFFFF);
}

TEST_CASE("native print data: a copy takes pages, flags, owner and the shared device settings, not the names")
{
    ModeApp mode(1);
    qzPrintData a;
    a.SetFromPage(3);
    a.SetToPage(4);
    a.SetMinPage(1);
    a.SetMaxPage(8);
    a.SetNoCopies(2);
    a.SetCollate(TRUE);
    a.EnablePageNumbers(TRUE);
    a.printData->hwndOwner = GetDesktopWindow();
    HGLOBAL devMode = GlobalAlloc(GHND, sizeof(DEVMODEA));
    a.printData->hDevMode = devMode;
    a.printData->hDevNames = GlobalAlloc(GHND, 64);
    qzPrintData b;
    // This tests assignment, not the copy constructor: b already holds its own defaults, which the
    // copied values must replace.
    b = a;
    CHECK(b.GetFromPage() == 3);
    CHECK(b.GetToPage() == 4);
    CHECK(b.GetMinPage() == 1);
    CHECK(b.GetMaxPage() == 8);
    CHECK(b.GetNoCopies() == 2);
    CHECK(b.GetCollate());
    CHECK(b.GetEnablePageNumbers());
    CHECK(b.printData->hwndOwner == GetDesktopWindow());
    // The handle itself is shared, not the block duplicated, so two structures now refer to one
    // piece of global memory.
    CHECK(b.printData->hDevMode == devMode);
    CHECK(b.printData->hDevNames == nullptr);
    CHECK(b.printData->hDC == nullptr);
    // Both fields are emptied and the shared block is freed once, before the destructors run, so
    // neither object still holds the freed handle when it goes.
    a.printData->hDevMode = nullptr;
    GlobalFree(devMode);
    b.printData->hDevMode = nullptr;
}

TEST_CASE("PostScript print data: plain fields, page numbers enabled, every field copied")
{
    ModeApp mode(2);
    CHECK_FALSE(qzNativePrinting());
    qzPrintData a;
    CHECK(a.GetEnablePageNumbers());
    CHECK(a.GetNoCopies() == 1);
    // Unlike native mode, where a fresh object answers TRUE here.
    CHECK_FALSE(a.GetAllPages());
    CHECK(a.GetEnablePrintToFile());
    CHECK_FALSE(a.GetEnableSelection());
    // The native structure is not touched in this mode.
    DWORD nativeFlags = a.printData->Flags;
    a.SetCollate(TRUE);
    CHECK(a.GetCollate());
    // The values set from here on differ from the defaults checked above, such as 4 copies against
    // 1, so a field lost in the assignment would show up as b's own default.
    a.EnablePrintToFile(FALSE);
    CHECK_FALSE(a.GetEnablePrintToFile());
    a.SetAllPages(TRUE);
    a.SetPrintToFile(TRUE);
    a.SetSetupDialog(TRUE);
    a.EnableHelp(TRUE);
    a.EnableSelection(TRUE);
    a.SetFromPage(70000);  // no 16-bit limit here
    a.SetToPage(70001);
    a.SetMinPage(5);
    a.SetMaxPage(80000);
    a.SetNoCopies(4);
    CHECK(a.printData->Flags == nativeFlags);

    qzPrintData b;
    b = a;
    CHECK(b.GetCollate());
    CHECK_FALSE(b.GetEnablePrintToFile());
    CHECK(b.GetAllPages());
    CHECK(b.GetPrintToFile());
    CHECK(b.GetSetupDialog());
    CHECK(b.GetEnableHelp());
    CHECK(b.GetEnableSelection());
    CHECK(b.GetEnablePageNumbers());
    CHECK(b.GetFromPage() == 70000);
    CHECK(b.GetToPage() == 70001);
    CHECK(b.GetMinPage() == 5);
    CHECK(b.GetMaxPage() == 80000);
    CHECK(b.GetNoCopies() == 4);
}

TEST_CASE("the system print dialog: OK gives a context on the printer that the caller then owns")
{
    ModeApp mode(1);
    qzPrintData data;
    data.EnablePageNumbers(TRUE);
    data.SetMinPage(1);
    // Windows disables the Pages choice when the smallest and largest page are equal, so 1 to 5
    // leaves room for the range 2 to 3.
    data.SetMaxPage(5);
    data.SetFromPage(2);
    data.SetToPage(3);
    // Made on the heap so that the test can destroy the dialog while the context is still in use.
    qzPrintDialog* dialog = new qzPrintDialog(nullptr, &data);
    qzDC* dc = nullptr;
    {
        // Show is modal and returns once the dialog is answered, so the answerer has to exist
        // before the call.
        morvatest::DialogAnswerer ok(IDOK);
        CHECK(dialog->Show(TRUE));
        REQUIRE(ok.Count() == 1);
        // This is the window class Windows gives its own dialogs.
        CHECK(ok.Seen()[0].className == "#32770");
    }
    dc = dialog->GetPrintDC();
    REQUIRE(dc != nullptr);
    CHECK(dc->IsKindOf(QZ_CLASSINFO(qzPrinterDC)));
    CHECK(dc->Ok());
    // GetDeviceCaps answers 0 for an invalid handle, so a positive resolution shows a live device
    // context.
    CHECK(GetDeviceCaps(dc->nativeDC, LOGPIXELSX) > 0);
    CHECK(dialog->GetPrintData().GetFromPage() == 2);
    CHECK(dialog->GetPrintData().GetToPage() == 3);
    delete dialog;  // the context was handed over: it stays usable
    CHECK(GetDeviceCaps(dc->nativeDC, HORZRES) > 0);
    delete dc;

    // Show(FALSE) shows nothing.
    qzPrintDialog quiet(nullptr, nullptr);
    CHECK_FALSE(quiet.Show(FALSE));
    CHECK(quiet.GetPrintDC() == nullptr);
}

TEST_CASE("the system print and print-setup dialogs cancelled make no context")
{
    ModeApp mode(1);
    for (Bool setup : {FALSE, TRUE}) {
        CAPTURE(setup);
        qzPrintDialog dialog(nullptr, nullptr);
        // GetPrintData gives access to the dialog's own data, so the flag set here decides which
        // dialog Show opens.
        dialog.GetPrintData().SetSetupDialog(setup);
        morvatest::DialogAnswerer cancel(IDCANCEL);
        CHECK_FALSE(dialog.Show(TRUE));
        CHECK(cancel.Count() == 1);
        CHECK(dialog.GetPrintDC() == nullptr);
    }
}

TEST_CASE("the system print-setup dialog accepted")
{
    ModeApp mode(1);
    qzPrintDialog dialog(nullptr, nullptr);
    dialog.GetPrintData().SetSetupDialog(TRUE);
    morvatest::DialogAnswerer ok(IDOK);
    Bool accepted = dialog.Show(TRUE);
    REQUIRE(ok.Count() == 1);
    CHECK(accepted);
    qzDC* dc = dialog.GetPrintDC();
    // A null context is reported and the test goes on; deleting a null pointer does nothing.
    CHECK(dc != nullptr);
    delete dc;
}
