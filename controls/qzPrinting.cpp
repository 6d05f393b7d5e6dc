// Printouts, the printer's job loop, the abort dialog and the abort procedure.
#include "controls/qzPrinting.h"

#include "controls/qzButton.h"
#include "controls/qzMessage.h"
#include "controls/qzPrintSetup.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzPostScriptDC.h"
#include "graphics/qzPrinterDC.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"

// Drives a printout through a device: Print settles the page range, obtains a device context,
// tells the printout its resolution and page size, and then runs the copies and pages. While it
// runs, a modeless dialog offers Cancel. The static abortFlag and abortWindow connect the job
// loop, the Cancel callback and the abort procedure that Windows calls during printing. The small
// page helpers hide the difference between a Windows printer and other device contexts.
QZ_IMPLEMENT_ABSTRACT_CLASS(qzPrintout, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzPrinter, qzObject, (nullptr))

Bool qzPrinter::abortFlag = FALSE;
// Static because the callbacks receive no printer object. All printers therefore share one flag
// and one dialog, which allows one job at a time.
qzDialogBox* qzPrinter::abortWindow = nullptr;

// ---------------------------------------------------------------------------------------------
// Printout

qzPrintout::qzPrintout(const char* title)
    : printoutTitle(title ? qzCopyString(title) : nullptr), printoutDC(nullptr), pageWidthPixels(0),
      pageHeightPixels(0), pageWidthMM(0), pageHeightMM(0), screenPPIX(0), screenPPIY(0), printerPPIX(0),
      printerPPIY(0), isPreview(FALSE)
{
}

qzPrintout::~qzPrintout() { delete[] printoutTitle; }

Bool qzPrintout::OnBeginDocument(int, int)
{
    // Print does not call StartDoc itself, so an override must call this version or start the
    // document on its own. FALSE makes Print report that printing could not start.
    return printoutDC ? printoutDC->StartDoc("Printing") : FALSE;
}

void qzPrintout::OnEndDocument()
{
    if (printoutDC)
        printoutDC->EndDoc();
}

// By default one page is selected. 32000 is just a ceiling: if the user widens the range, HasPage
// ends the run.
void qzPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = 32000;
    *pageFrom = 1;
    *pageTo = 1;
}

// ---------------------------------------------------------------------------------------------
// Abort dialog and procedure

BOOL CALLBACK qzAbortProc(HDC, int)
{
    // Cancel takes the dialog away: the flag alone still tells the system to stop.
    if (!qzPrinter::abortWindow)
        return !qzPrinter::abortFlag;
    MSG message;
    // Keeps the Cancel button alive while the system is printing. PeekMessageA does not wait, so
    // an empty queue ends the loop, and so does a Cancel handled in one of its passes.
    while (!qzPrinter::abortFlag && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The main loop must still see it.
            PostQuitMessage((int)message.wParam);
            // Without leaving the loop, the next pass would fetch the reposted WM_QUIT again,
            // without end.
            break;
        }
        // Read anew on each pass, since a dispatched message can clear abortWindow.
        HWND dialog = qzPrinter::abortWindow ? qzPrinter::abortWindow->GetHWND() : nullptr;
        // A message that IsDialogMessageA handled has already been processed and must not be
        // dispatched a second time.
        if (!dialog || !IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return !qzPrinter::abortFlag;
}

void qzAbortCancelProc(qzWindow&, qzCommandEvent&)
{
    qzPrinter::abortFlag = TRUE;
    qzDialogBox* dialog = qzPrinter::abortWindow;
    // Cleared before the dialog closes, so that neither the abort procedure nor the clean-up in
    // Print touches a dialog that is going away.
    qzPrinter::abortWindow = nullptr;
    // The button's own callback is running: the dialog is hidden now and deleted in idle time.
    if (dialog)
        dialog->Close(TRUE);
}

qzDialogBox* qzPrinter::CreateAbortWindow(qzWindow* parent, qzPrintout*)
{
    // FALSE makes it modeless; a modal dialog would hold up the job it belongs to.
    qzDialogBox* dialog = new qzDialogBox(parent, "Printing", FALSE, -1, -1, -1, -1, 0x20001800, "dialog");
    if (!dialog->GetHWND()) {
        delete dialog;
        return nullptr;
    }
    new qzMessage(dialog, "Please wait, printing...");
    dialog->NewLine();
    qzButton* cancel = new qzButton(dialog, qzAbortCancelProc, "Cancel");
    dialog->Fit();
    // Centred after Fit, which settles the dialog's final size.
    cancel->Centre(qzHORIZONTAL);
    dialog->Centre(qzBOTH);
    return dialog;
}

// ---------------------------------------------------------------------------------------------
// Printer

qzPrinter::qzPrinter(qzPrintData* data) : lpAbortProc(qzAbortProc)
{
    if (data)
        printData = *data;
    abortFlag = FALSE;
    abortWindow = nullptr;
}

qzPrinter::~qzPrinter() {}

void qzPrinter::ReportError(qzWindow* parent, qzPrintout*, const char* message)
{
    qzMessageBox(message, "Printing Error", qzOK, parent);
}

// Shared by PrintDialog and Setup, which differ in the setup flag. A cancelled dialog copies
// nothing back.
Bool qzPrinter::RunDialog(qzWindow* parent, Bool setup)
{
    qzPrintDialog* dialog = new qzPrintDialog(parent, &printData);
    if (setup)
        dialog->GetPrintData().SetSetupDialog(TRUE);
    Bool accepted = dialog->Show(TRUE);
    if (accepted) {
        // The choices stay with the printer; the setup flag was only for this dialog.
        printData = dialog->GetPrintData();
        if (setup)
            printData.SetSetupDialog(FALSE);
    }
    delete dialog;
    return accepted;
}

Bool qzPrinter::PrintDialog(qzWindow* parent) { return RunDialog(parent, FALSE); }

Bool qzPrinter::Setup(qzWindow* parent) { return RunDialog(parent, TRUE); }

namespace {

// Both tests are needed: a printer context without a Windows handle has to take the generic path.
Bool IsNativePrinterDC(qzDC* dc)
{
    return dc->IsKindOf(QZ_CLASSINFO(qzPrinterDC)) && dc->nativeDC;
}

// A page is started on the device; FALSE when the device refused it.
Bool StartPageOn(qzDC* dc)
{
    if (IsNativePrinterDC(dc)) {
        Bool started = ::StartPage(dc->nativeDC) > 0;
        // Some systems reset the context's state at a page boundary.
        dc->RefreshNativeState();
        return started;
    }
    dc->StartPage();
    if (dc->IsKindOf(QZ_CLASSINFO(qzPostScriptDC)))
        return ((qzPostScriptDC*)dc)->IsDocumentOpen();
    return TRUE;
}

Bool EndPageOn(qzDC* dc)
{
    if (IsNativePrinterDC(dc)) {
        Bool ended = ::EndPage(dc->nativeDC) > 0;
        dc->RefreshNativeState();
        // After Cancel the system may refuse to end the page. That is not counted as a failure;
        // the page loop sees the flag next and stops.
        return ended || qzPrinter::abortFlag;
    }
    dc->EndPage();
    return TRUE;
}

// A document that was begun but will not be ended leaves no half job in the spooler.
void AbandonDocument(qzDC* dc)
{
    if (IsNativePrinterDC(dc))
        ::AbortDoc(dc->nativeDC);
}

}  // namespace

// The printout stays the caller's. FALSE covers a cancelled print dialog as well as errors, while
// Cancel during the job does not by itself turn the result to FALSE.
Bool qzPrinter::Print(qzWindow* parent, qzPrintout* printout, Bool prompt)
{
    abortFlag = FALSE;
    abortWindow = nullptr;
    if (!printout)
        return FALSE;
    printout->SetIsPreview(FALSE);
    // Runs before GetPageInfo, so a printout can work out its page count here.
    printout->OnPreparePrinting();
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout->GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    if (maxPage == 0)
        return FALSE;

    printData.SetMinPage(minPage);
    printData.SetMaxPage(maxPage);
    // Zero means the printout has no preference, and the value already in printData stays.
    if (fromPage != 0)
        printData.SetFromPage(fromPage);
    if (toPage != 0)
        printData.SetToPage(toPage);
    if (minPage != 0) {
        printData.EnablePageNumbers(TRUE);
        // Each end is clamped on its own, before any dialog shows: with pages 1 to 5, a stored
        // range of 8 to 9 becomes 5 to 5.
        if (printData.GetFromPage() < minPage)
            printData.SetFromPage(minPage);
        else if (printData.GetFromPage() > maxPage)
            printData.SetFromPage(maxPage);
        if (printData.GetToPage() > maxPage)
            printData.SetToPage(maxPage);
        else if (printData.GetToPage() < minPage)
            printData.SetToPage(minPage);
    } else {
        printData.EnablePageNumbers(FALSE);
    }

    Bool native = qzNativePrinting();
    qzDC* dc = nullptr;
    if (prompt) {
        qzPrintDialog* dialog = new qzPrintDialog(parent, &printData);
        if (dialog->Show(TRUE)) {
            // The context passes to this function, which deletes it on every later path. After a
            // cancelled dialog dc stays null and the check below ends the call.
            dc = dialog->GetPrintDC();
            printData = dialog->GetPrintData();
        }
        delete dialog;
    } else if (native) {
        dc = new qzPrinterDC(nullptr, nullptr, nullptr, FALSE);
    } else {
        dc = new qzPostScriptDC(qzGetPrinterFile(), FALSE, nullptr);
    }
    if (!dc || !dc->Ok()) {
        delete dc;
        return FALSE;
    }

    if (native) {
        HDC screen = ::GetDC(nullptr);
        int screenX = GetDeviceCaps(screen, LOGPIXELSX), screenY = GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        int printerX = dc->nativeDC ? GetDeviceCaps(dc->nativeDC, LOGPIXELSX) : 0;
        int printerY = dc->nativeDC ? GetDeviceCaps(dc->nativeDC, LOGPIXELSY) : 0;
        // A printout may scale by these figures, for example 600 / 96 = 6.25 from screen to
        // printer, so a zero is refused.
        if (printerX == 0 || printerY == 0) {
            delete dc;
            return FALSE;
        }
        printout->SetScreenPixelsPerInch(screenX, screenY);
        printout->SetPrinterPixelsPerInch(printerX, printerY);
    } else {
        // Equal figures give a screen-to-printer ratio of 1.
        printout->SetScreenPixelsPerInch(100, 100);
        printout->SetPrinterPixelsPerInch(100, 100);
    }
    printout->SetDC(dc);
    float width = 0, height = 0;
    dc->GetSize(&width, &height);
    printout->SetPageSizePixels((int)width, (int)height);
    dc->GetSizeMM(&width, &height);
    printout->SetPageSizeMM((int)width, (int)height);

    qzBeginBusyCursor();
    abortWindow = CreateAbortWindow(parent, printout);
    qzYield();
    // Windows needs the abort procedure set before StartDoc, which comes later through
    // OnBeginDocument.
    if (dc->nativeDC)
        SetAbortProc(dc->nativeDC, lpAbortProc);
    if (!abortWindow) {
        qzEndBusyCursor();
        qzMessageBox("Sorry, could not create an abort dialog.", "Print Error", qzOK, parent);
        // The printout must not keep a pointer to the context deleted next.
        printout->SetDC(nullptr);
        delete dc;
        return FALSE;
    }
    abortWindow->Show(TRUE);
    qzYield();
    printout->OnBeginPrinting();

    Bool failed = FALSE;
    // Tells whether the busy cursor is still on. A failed start ends it early for the message box,
    // and it must not be ended twice.
    Bool busy = TRUE;
    int copies = printData.GetNoCopies();
    // Every copy is a document of its own, with its own begin and end.
    for (int copy = 1; copy <= copies && !failed; ++copy) {
        if (!printout->OnBeginDocument(printData.GetFromPage(), printData.GetToPage())) {
            qzEndBusyCursor();
            busy = FALSE;
            qzMessageBox("Could not start printing.", "Print Error", qzOK, parent);
            failed = TRUE;
            break;
        }
        if (abortFlag) {
            // OnEndDocument is skipped on this path, so the begun job is discarded instead.
            AbandonDocument(dc);
            break;
        }
        // HasPage can end the range early: from 1 to 32000 with page 4 missing prints pages 1 to
        // 3.
        for (int page = printData.GetFromPage(); page <= printData.GetToPage() && printout->HasPage(page); ++page) {
            if (abortFlag)
                break;
            if (!StartPageOn(dc)) {
                failed = TRUE;
                break;
            }
            printout->OnPrintPage(page);
            if (!EndPageOn(dc)) {
                failed = TRUE;
                break;
            }
        }
        // Also reached after a refused page or a Cancel between pages, so the begun document is
        // still closed.
        printout->OnEndDocument();
        // Asked after the end of the document, when its outcome is known.
        if (dc->IsKindOf(QZ_CLASSINFO(qzPostScriptDC)) && !((qzPostScriptDC*)dc)->LastDocumentOk())
            failed = TRUE;
    }
    // Pairs with OnBeginPrinting, also after a failed start or a Cancel.
    printout->OnEndPrinting();

    // Null after Cancel: that dialog is deleted in idle time, and a delete here would be the
    // second one.
    if (abortWindow) {
        abortWindow->Show(FALSE);
        delete abortWindow;
        abortWindow = nullptr;
    }
    if (busy)
        qzEndBusyCursor();
    printout->SetDC(nullptr);
    delete dc;
    return !failed;
}
