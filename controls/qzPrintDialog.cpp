// Print data over the system's print-dialog structure or plain fields, and the print dialog.
#include "controls/qzPrintDialog.h"

#include <string.h>

#include "controls/qzPrintSetup.h"
#include "graphics/qzPostScriptDC.h"
#include "graphics/qzPrinterDC.h"
#include "windows/qzApp.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzPrintData, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPrintDialog, qzDialogBox)

Bool qzNativePrinting()
{
    return !qzTheApp || qzTheApp->GetPrintMode() == 1;
}

// ---------------------------------------------------------------------------------------------
// Print data

qzPrintData::qzPrintData()
    : printData(new PRINTDLGA), printFromPage(0), printToPage(0), printMinPage(0), printMaxPage(0), printNoCopies(1),
      printAllPages(FALSE), printCollate(FALSE), printToFile(FALSE), printEnableSelection(FALSE),
      printEnablePageNumbers(TRUE), printEnableHelp(FALSE), printEnablePrintToFile(TRUE), printSetupDialog(FALSE)
{
    memset(printData, 0, sizeof *printData);
    printData->lStructSize = sizeof *printData;
    printData->Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    printData->nCopies = 1;
}

qzPrintData::~qzPrintData()
{
    // The device-mode handle may be shared with copies of this data, so it stays; the device names
    // belong to this structure alone.
    if (printData->hDevNames)
        GlobalFree(printData->hDevNames);
    delete printData;
}

qzPrintData& qzPrintData::operator=(const qzPrintData& other)
{
    if (this == &other)
        return *this;
    if (qzNativePrinting()) {
        printData->lStructSize = other.printData->lStructSize;
        printData->hwndOwner = other.printData->hwndOwner;
        printData->hDevMode = other.printData->hDevMode;
        printData->Flags = other.printData->Flags;
        printData->nFromPage = other.printData->nFromPage;
        printData->nToPage = other.printData->nToPage;
        printData->nMinPage = other.printData->nMinPage;
        printData->nMaxPage = other.printData->nMaxPage;
        printData->nCopies = other.printData->nCopies;
        printData->hInstance = other.printData->hInstance;
    } else {
        printFromPage = other.printFromPage;
        printToPage = other.printToPage;
        printMinPage = other.printMinPage;
        printMaxPage = other.printMaxPage;
        printNoCopies = other.printNoCopies;
        printAllPages = other.printAllPages;
        printCollate = other.printCollate;
        printToFile = other.printToFile;
        printEnableSelection = other.printEnableSelection;
        printEnablePageNumbers = other.printEnablePageNumbers;
        printEnableHelp = other.printEnableHelp;
        printEnablePrintToFile = other.printEnablePrintToFile;
        printSetupDialog = other.printSetupDialog;
    }
    return *this;
}

void qzPrintData::SetFlag(DWORD bit, Bool on)
{
    if (on)
        printData->Flags |= bit;
    else
        printData->Flags &= ~bit;
}

// The system keeps page numbers in 16 bits.
static WORD PageWord(int page)
{
    return page < 0 ? 0 : page > 0xFFFF ? 0xFFFF : (WORD)page;
}

int qzPrintData::GetFromPage() { return qzNativePrinting() ? printData->nFromPage : printFromPage; }
int qzPrintData::GetToPage() { return qzNativePrinting() ? printData->nToPage : printToPage; }
int qzPrintData::GetMinPage() { return qzNativePrinting() ? printData->nMinPage : printMinPage; }
int qzPrintData::GetMaxPage() { return qzNativePrinting() ? printData->nMaxPage : printMaxPage; }
int qzPrintData::GetNoCopies() { return qzNativePrinting() ? printData->nCopies : printNoCopies; }

void qzPrintData::SetFromPage(int page)
{
    if (qzNativePrinting())
        printData->nFromPage = PageWord(page);
    else
        printFromPage = page;
}

void qzPrintData::SetToPage(int page)
{
    if (qzNativePrinting())
        printData->nToPage = PageWord(page);
    else
        printToPage = page;
}

void qzPrintData::SetMinPage(int page)
{
    if (qzNativePrinting())
        printData->nMinPage = PageWord(page);
    else
        printMinPage = page;
}

void qzPrintData::SetMaxPage(int page)
{
    if (qzNativePrinting())
        printData->nMaxPage = PageWord(page);
    else
        printMaxPage = page;
}

void qzPrintData::SetNoCopies(int copies)
{
    if (qzNativePrinting())
        printData->nCopies = PageWord(copies);
    else
        printNoCopies = copies;
}

Bool qzPrintData::GetAllPages()
{
    if (qzNativePrinting())
        return !Flag(PD_PAGENUMS) && !Flag(PD_SELECTION);
    return printAllPages;
}

void qzPrintData::SetAllPages(Bool flag)
{
    if (qzNativePrinting()) {
        SetFlag(PD_SELECTION, FALSE);
        SetFlag(PD_PAGENUMS, !flag);
    } else {
        printAllPages = flag;
    }
}

Bool qzPrintData::GetCollate() { return qzNativePrinting() ? Flag(PD_COLLATE) : printCollate; }
Bool qzPrintData::GetPrintToFile() { return qzNativePrinting() ? Flag(PD_PRINTTOFILE) : printToFile; }

void qzPrintData::SetCollate(Bool flag)
{
    if (qzNativePrinting())
        SetFlag(PD_COLLATE, flag);
    else
        printCollate = flag;
}

void qzPrintData::SetPrintToFile(Bool flag)
{
    if (qzNativePrinting())
        SetFlag(PD_PRINTTOFILE, flag);
    else
        printToFile = flag;
}

void qzPrintData::EnablePrintToFile(Bool flag)
{
    if (qzNativePrinting())
        SetFlag(PD_DISABLEPRINTTOFILE, !flag);
    else
        printEnablePrintToFile = flag;
}

void qzPrintData::EnableSelection(Bool flag)
{
    if (qzNativePrinting())
        SetFlag(PD_NOSELECTION, !flag);
    else
        printEnableSelection = flag;
}

void qzPrintData::EnablePageNumbers(Bool flag)
{
    if (qzNativePrinting())
        SetFlag(PD_NOPAGENUMS, !flag);
    else
        printEnablePageNumbers = flag;
}

void qzPrintData::EnableHelp(Bool flag)
{
    if (qzNativePrinting())
        SetFlag(PD_SHOWHELP, flag);
    else
        printEnableHelp = flag;
}

Bool qzPrintData::GetEnablePrintToFile()
{
    return qzNativePrinting() ? !Flag(PD_DISABLEPRINTTOFILE) : printEnablePrintToFile;
}
Bool qzPrintData::GetEnableSelection() { return qzNativePrinting() ? !Flag(PD_NOSELECTION) : printEnableSelection; }
Bool qzPrintData::GetEnablePageNumbers()
{
    return qzNativePrinting() ? !Flag(PD_NOPAGENUMS) : printEnablePageNumbers;
}
Bool qzPrintData::GetEnableHelp() { return qzNativePrinting() ? Flag(PD_SHOWHELP) : printEnableHelp; }

void qzPrintData::SetSetupDialog(Bool flag)
{
    if (qzNativePrinting())
        SetFlag(PD_PRINTSETUP, flag);
    else
        printSetupDialog = flag;
}

Bool qzPrintData::GetSetupDialog() { return qzNativePrinting() ? Flag(PD_PRINTSETUP) : printSetupDialog; }

// ---------------------------------------------------------------------------------------------
// Print dialog

qzPrintDialog::qzPrintDialog() : printerDC(nullptr), destroyDC(TRUE), dialogParent(nullptr) {}

qzPrintDialog::qzPrintDialog(qzWindow* parentWindow, qzPrintData* data)
    : printerDC(nullptr), destroyDC(TRUE), dialogParent(parentWindow)
{
    if (data)
        printData = *data;
    if (qzNativePrinting())
        printData.printData->hwndOwner = parentWindow ? parentWindow->GetHWND() : nullptr;
}

qzPrintDialog::~qzPrintDialog()
{
    if (destroyDC)
        delete printerDC;
}

Bool qzPrintDialog::Show(Bool flag)
{
    if (!flag)
        return FALSE;
    if (qzNativePrinting()) {
        PRINTDLGA* pd = printData.printData;
        // A context left from an earlier run goes first: the system hands out a new one.
        pd->hDC = nullptr;
        if (!PrintDlgA(pd) || !pd->hDC)
            return FALSE;
        if (destroyDC)
            delete printerDC;
        printerDC = new qzPrinterDC(pd->hDC);
        destroyDC = TRUE;
        return TRUE;
    }
    if (printData.GetSetupDialog())
        return qzRunGenericPrintSetupDialog(dialogParent, qzThePrintSetupData);
    return qzRunGenericPrintDialog(dialogParent, &printData);
}

qzDC* qzPrintDialog::GetPrintDC()
{
    if (qzNativePrinting()) {
        destroyDC = FALSE;
        return printerDC;
    }
    return new qzPostScriptDC(qzThePrintSetupData ? qzThePrintSetupData->GetPrinterFile() : nullptr, FALSE,
                              nullptr);
}

// ---------------------------------------------------------------------------------------------
// The library's own dialogs

Bool qzRunGenericPrintDialog(qzWindow*, qzPrintData*)
{
    // Built with the panel items.
    return FALSE;
}

Bool qzRunGenericPrintSetupDialog(qzWindow*, qzPrintSetupData*)
{
    return FALSE;
}
