// Print data over the system's print-dialog structure or plain fields, and the print dialog.
#include "controls/qzPrintDialog.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzChoice.h"
#include "controls/qzMessage.h"
#include "controls/qzPrintSetup.h"
#include "controls/qzRadioBox.h"
#include "controls/qzText.h"
#include "windows/qzCommonDialogs.h"
#include "graphics/qzPostScriptDC.h"
#include "graphics/qzPrinterDC.h"
#include "windows/qzApp.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzPrintData, qzObject)
QZ_IMPLEMENT_DYNAMIC_CLASS(qzPrintDialog, qzDialogBox)

Bool qzNativePrinting()
{
    // Before the application object exists, native printing is assumed. The mode is asked for
    // again at each access and nothing is carried between the two sets of fields, so values set in
    // one mode are not seen after switching to the other.
    return !qzTheApp || qzTheApp->GetPrintMode() == 1;
}

// ---------------------------------------------------------------------------------------------
// Print data

qzPrintData::qzPrintData()
    : printData(new PRINTDLGA), printFromPage(0), printToPage(0), printMinPage(0), printMaxPage(0), printNoCopies(1),
      printAllPages(FALSE), printCollate(FALSE), printToFile(FALSE), printEnableSelection(FALSE),
      printEnablePageNumbers(TRUE), printEnableHelp(FALSE), printEnablePrintToFile(TRUE), printSetupDialog(FALSE)
{
    // A plain new leaves the structure uninitialised, and PrintDlgA reads its handles and
    // pointers, so everything is cleared before the size and the defaults go in.
    memset(printData, 0, sizeof *printData);
    printData->lStructSize = sizeof *printData;
    // PD_RETURNDC makes the system dialog deliver the device context that qzPrintDialog::Show
    // needs. Page numbers start disabled in these flags, whereas the plain field for them starts
    // enabled.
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

// Copies only the set of fields the current print mode uses; the other set keeps its values. Each
// object keeps its own structure, and the device names and device context are left out of the
// copy: the destructor frees the names, so sharing that handle would free it twice.
qzPrintData& qzPrintData::operator=(const qzPrintData& other)
{
    if (this == &other)
        return *this;
    if (qzNativePrinting()) {
        printData->lStructSize = other.printData->lStructSize;
        printData->hwndOwner = other.printData->hwndOwner;
        // Only the handle is copied, so both objects now refer to the same device-mode memory.
        // That is why the destructor must not free it.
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
    // Clamping avoids a silent wrap: 70000 becomes 65535 instead of 4464, and -5 becomes 0.
    return page < 0 ? 0 : page > 0xFFFF ? 0xFFFF : (WORD)page;
}

int qzPrintData::GetFromPage() { return qzNativePrinting() ? printData->nFromPage : printFromPage; }
int qzPrintData::GetToPage() { return qzNativePrinting() ? printData->nToPage : printToPage; }
int qzPrintData::GetMinPage() { return qzNativePrinting() ? printData->nMinPage : printMinPage; }
int qzPrintData::GetMaxPage() { return qzNativePrinting() ? printData->nMaxPage : printMaxPage; }
int qzPrintData::GetNoCopies() { return qzNativePrinting() ? printData->nCopies : printNoCopies; }

// Only the native structure limits the number; the plain field takes any int unchanged. The same
// holds for the other page setters and for the number of copies.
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

// PD_ALLPAGES has the value 0 and cannot be tested as a bit, so natively "all pages" means that
// neither a page range nor a selection is chosen.
Bool qzPrintData::GetAllPages()
{
    if (qzNativePrinting())
        return !Flag(PD_PAGENUMS) && !Flag(PD_SELECTION);
    return printAllPages;
}

// Turning this off natively means a page range, never a selection, because the selection bit is
// cleared in both cases.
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

// The system's bit says "disable", so the flag is inverted on the way in and again in
// GetEnablePrintToFile. The bits for the selection and the page numbers work the same way, while
// the one for help is positive.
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

// Natively the bit makes PrintDlgA itself show the setup dialog; otherwise qzPrintDialog::Show
// reads the field and picks the dialog to run.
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

// The dialog works on its own copy of the data, so what the user chooses is not written back to
// the caller's object.
qzPrintDialog::qzPrintDialog(qzWindow* parentWindow, qzPrintData* data)
    : printerDC(nullptr), destroyDC(TRUE), dialogParent(parentWindow)
{
    if (data)
        printData = *data;
    // This has to follow the copy, which brings along the owner window of the other data.
    if (qzNativePrinting())
        printData.printData->hwndOwner = parentWindow ? parentWindow->GetHWND() : nullptr;
}

qzPrintDialog::~qzPrintDialog()
{
    // The context is deleted only while this dialog still owns it; GetPrintDC gives that ownership
    // away.
    if (destroyDC)
        delete printerDC;
}

// Answers TRUE only when the user accepted. Natively a cancelled dialog and a failed one look the
// same, as both leave without a new context and keep the earlier printerDC.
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
        // A second successful run replaces the context of the first, unless a caller has taken
        // that one through GetPrintDC and is now responsible for it.
        if (destroyDC)
            delete printerDC;
        printerDC = new qzPrinterDC(pd->hDC);
        destroyDC = TRUE;
        return TRUE;
    }
    // The setup dialog changes the global settings, while the print dialog below changes this
    // object's own printData.
    if (printData.GetSetupDialog())
        return qzRunGenericPrintSetupDialog(dialogParent, qzThePrintSetupData);
    return qzRunGenericPrintDialog(dialogParent, &printData);
}

// The caller owns the result in both modes. Natively it is the context of the last successful
// Show, null if there was none, and repeated calls return the same pointer, so it must be deleted
// only once. In the other mode each call makes a new PostScript context.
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

QZ_IMPLEMENT_ABSTRACT_CLASS(qzGenericPrintDialog, qzDialogBox)
QZ_IMPLEMENT_ABSTRACT_CLASS(qzGenericPrintSetupDialog, qzDialogBox)

Bool qzGenericPrintDialog::cancelled = FALSE;
// Static, so one flag serves all dialogs of the class. The callbacks set it before hiding the
// dialog, and the run function reads it as soon as Show returns.
Bool qzGenericPrintSetupDialog::cancelled = FALSE;

namespace {

// The casts are unchecked: these callbacks may be given only to items whose direct parent is the
// matching dialog.
qzGenericPrintDialog* PrintDialogOf(qzWindow& item) { return (qzGenericPrintDialog*)item.GetParent(); }
qzGenericPrintSetupDialog* SetupDialogOf(qzWindow& item) { return (qzGenericPrintSetupDialog*)item.GetParent(); }

void SetNumber(qzText* text, int value)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%d", value);
    text->SetValue(buffer);
}

void PrintOkProc(qzWindow& item, qzCommandEvent&)
{
    qzGenericPrintDialog* dialog = PrintDialogOf(item);
    // Accept refuses when no output file was chosen. The dialog then stays open with its entries,
    // and the user can try again or cancel.
    if (!dialog->Accept())
        return;
    qzGenericPrintDialog::cancelled = FALSE;
    dialog->Show(FALSE);
}

// Cancel hides the dialog from inside its own button's callback; the one who showed it deletes it.
void PrintCancelProc(qzWindow& item, qzCommandEvent&)
{
    qzGenericPrintDialog::cancelled = TRUE;
    PrintDialogOf(item)->Show(FALSE);
}

void PrintSetupProc(qzWindow& item, qzCommandEvent&)
{
    // The setup dialog writes to the global settings as soon as it is accepted, so cancelling the
    // print dialog afterwards does not undo them.
    qzRunGenericPrintSetupDialog(PrintDialogOf(item), qzThePrintSetupData);
}

void RangeProc(qzWindow& item, qzCommandEvent&)
{
    qzGenericPrintDialog* dialog = PrintDialogOf(item);
    // Index 1 is "Pages" in the constructor's list of ranges; the From and To fields are enabled
    // only for that choice.
    Bool pages = dialog->rangeRadioBox->GetSelection() == 1;
    dialog->fromText->Enable(pages);
    dialog->toText->Enable(pages);
}

void SetupOkProc(qzWindow& item, qzCommandEvent&)
{
    qzGenericPrintSetupDialog* dialog = SetupDialogOf(item);
    // The flag is set before the dialog is hidden, because hiding it lets the run function go on
    // and read the answer.
    qzGenericPrintSetupDialog::cancelled = FALSE;
    dialog->Accept();
    dialog->Show(FALSE);
}

void SetupCancelProc(qzWindow& item, qzCommandEvent&)
{
    qzGenericPrintSetupDialog::cancelled = TRUE;
    SetupDialogOf(item)->Show(FALSE);
}

// OK and Cancel of both dialogs: 65 by 25 pixels; OK is the default. It takes the focus when the
// dialog is first activated: focusing it now would activate the hidden, half-built dialog.
qzButton* AddAnswerButtons(qzDialogBox* dialog, qzFunction ok, qzFunction cancel)
{
    qzButton* okButton = new qzButton(dialog, ok, "OK", -1, -1, 65, 25);
    new qzButton(dialog, cancel, "Cancel", -1, -1, 65, 25);
    okButton->SetDefault();
    return okButton;
}

}  // namespace

// Builds the items row by row, sizes the dialog around them and only then fills them from the
// data. It works on a copy, so cancelling leaves the caller's data alone.
qzGenericPrintDialog::qzGenericPrintDialog(qzWindow* parent, qzPrintData* data)
    : qzDialogBox(parent, "Print", TRUE, 0, 0, 600, 600, qzDEFAULT_DIALOG_STYLE, "dialog"), rangeRadioBox(nullptr),
      fromText(nullptr), toText(nullptr), noCopiesText(nullptr), printToFileCheckBox(nullptr), initialFocus(nullptr)
{
    if (data)
        printData = *data;
    cancelled = FALSE;
    // Without a window the item pointers all stay null. The run function checks for this and
    // deletes the dialog without showing it.
    if (!GetHWND())
        return;
    SetLabelPosition(qzHORIZONTAL);
    initialFocus = AddAnswerButtons(this, PrintOkProc, PrintCancelProc);
    new qzButton(this, PrintSetupProc, "Setup...", -1, -1, 65, 25);
    NewLine();
    new qzMessage(this, "PostScript printer");
    NewLine();
    char* ranges[] = {(char*)"All", (char*)"Pages"};
    rangeRadioBox = new qzRadioBox(this, RangeProc, "Print Range", -1, -1, -1, -1, 2, ranges, 2, 1);
    rangeRadioBox->SetSelection(1);
    NewLine();
    fromText = new qzText(this, nullptr, "From:", "", -1, -1, 100);
    toText = new qzText(this, nullptr, "To:", "", -1, -1, 100);
    noCopiesText = new qzText(this, nullptr, "Copies:", "", -1, -1, 100);
    NewLine();
    printToFileCheckBox = new qzCheckBox(this, nullptr, "Print to File");
    Fit();
    Centre(qzBOTH);

    // With page numbers disabled, the choice is fixed to "All" and "Pages" is greyed out, so
    // Accept then always stores all pages.
    if (printData.GetEnablePageNumbers()) {
        fromText->Enable(TRUE);
        toText->Enable(TRUE);
        SetNumber(fromText, printData.GetFromPage());
        SetNumber(toText, printData.GetToPage());
        rangeRadioBox->SetSelection(printData.GetAllPages() ? 0 : 1);
    } else {
        fromText->Enable(FALSE);
        toText->Enable(FALSE);
        rangeRadioBox->SetSelection(0);
        rangeRadioBox->Enable(1, FALSE);
    }
    SetNumber(noCopiesText, printData.GetNoCopies());
    printToFileCheckBox->SetValue(printData.GetPrintToFile());
    printToFileCheckBox->Enable(printData.GetEnablePrintToFile());
}

qzGenericPrintDialog::~qzGenericPrintDialog() {}

void qzGenericPrintDialog::OnActivate(Bool active)
{
    qzDialogBox::OnActivate(active);
    // The pointer is cleared after its first use. Otherwise each return from the setup dialog or
    // the file selector would pull the focus away from the field the user was in.
    if (active && initialFocus) {
        initialFocus->SetFocus();
        initialFocus = nullptr;
    }
}

// Closing the window counts as Cancel. The dialog is only hidden, because the run function still
// uses it after Show and deletes it itself.
Bool qzGenericPrintDialog::OnClose()
{
    cancelled = TRUE;
    Show(FALSE);
    return FALSE;
}

// A field that does not start with a number, or a number below the least, keeps the value before.
static int ReadWholeNumber(const char* text, int least, int before)
{
    // Text after the digits is ignored, so "12abc" reads as 12. "abc", an empty field and 40000
    // all keep the earlier value, and a number too long for strtol comes back as its limit, which
    // is refused or out of range as well.
    char* end = nullptr;
    long number = text ? strtol(text, &end, 10) : 0;
    if (!text || end == text || number < least || number > 32000)
        return before;
    return (int)number;
}

// Moves the fields into the dialog's own printData and sets the global printer mode. FALSE means
// the dialog must stay open; the caller's data is still untouched then, since the run function
// copies it only after an accepted dialog.
Bool qzGenericPrintDialog::Accept()
{
    // Disabled page fields are not read, so the numbers in the data stay as they were.
    if (printData.GetEnablePageNumbers()) {
        printData.SetFromPage(ReadWholeNumber(fromText->GetValue(), 0, printData.GetFromPage()));
        printData.SetToPage(ReadWholeNumber(toText->GetValue(), 0, printData.GetToPage()));
    }
    printData.SetAllPages(rangeRadioBox->GetSelection() == 0);
    // No copies at all would print nothing and still answer success.
    printData.SetNoCopies(ReadWholeNumber(noCopiesText->GetValue(), 1, printData.GetNoCopies()));
    printData.SetPrintToFile(printToFileCheckBox->GetValue() != 0);
    if (!printData.GetPrintToFile()) {
        qzSetPrinterMode(qzPS_SEND_TO_PRINTER);
        return TRUE;
    }
    qzSetPrinterMode(qzPS_PRINT_TO_FILE);
    // The directory and the name of the current output file start the selector.
    char directory[MAX_PATH] = "";
    const char* current = qzGetPrinterFile();
    const char* name = current;
    if (current) {
        // Splits after the last separator: "C:\out\job.ps" gives the name "job.ps" and the 7
        // characters "C:\out\" as directory. A name without a separator has length 0 and leaves
        // the directory empty.
        for (const char* p = current; *p; ++p)
            if (*p == '\\' || *p == '/' || *p == ':')
                name = p + 1;
        size_t length = (size_t)(name - current);
        // The strict comparison keeps a byte for the terminator. A directory too long for the
        // buffer is dropped rather than cut, and the selector gets null for it.
        if (length < sizeof directory) {
            memcpy(directory, current, length);
            directory[length] = 0;
        }
    }
    const char* chosen = qzFileSelector("PostScript file", directory[0] ? directory : nullptr, name, "ps", "*.ps", 0,
                                        this);
    if (!chosen || !*chosen)
        return FALSE;
    qzSetPrinterFile(chosen);
    return TRUE;
}

// Like the print dialog, this one edits a private copy of the settings, which the run function
// copies back only when OK was pressed.
qzGenericPrintSetupDialog::qzGenericPrintSetupDialog(qzWindow* parent, qzPrintSetupData* data)
    : qzDialogBox(parent, "Print Setup", TRUE, 0, 0, 600, 600, qzDEFAULT_DIALOG_STYLE, "dialog"),
      printData(new qzPrintSetupData), paperTypeChoice(nullptr), colourCheckBox(nullptr),
      orientationRadioBox(nullptr), printerCommandText(nullptr), printerOptionsText(nullptr), initialFocus(nullptr)
{
    if (data)
        *printData = *data;
    cancelled = FALSE;
    if (!GetHWND())
        return;
    SetLabelPosition(qzHORIZONTAL);
    initialFocus = AddAnswerButtons(this, SetupOkProc, SetupCancelProc);
    NewLine();
    new qzMessage(this, "PostScript print setup");
    NewLine();

    // The paper list has to be filled before it is counted and walked below.
    qzInitializePaperDatabase(TRUE);
    int count = qzThePrintPaperDatabase->Number();
    char** names = new char*[count > 0 ? count : 1];
    // A paper name that is missing from the list, or no name at all, leaves the first entry
    // selected.
    int selection = 0, i = 0;
    const char* wanted = printData->GetPaperName();
    for (qzNode* node = qzThePrintPaperDatabase->First(); node; node = node->Next(), ++i) {
        // Only the pointer is stored; the string stays with the paper entry, so the array alone is
        // freed below.
        names[i] = ((qzPrintPaperType*)node->Data())->pageName;
        if (wanted && strcmp(names[i], wanted) == 0)
            selection = i;
    }
    paperTypeChoice = new qzChoice(this, nullptr, "Paper type", -1, -1, 300, -1, count, names);
    delete[] names;
    if (count > 0)
        paperTypeChoice->SetSelection(selection);
    colourCheckBox = new qzCheckBox(this, nullptr, "Print in colour");
    NewLine();
    char* orientations[] = {(char*)"Portrait", (char*)"Landscape"};
    orientationRadioBox = new qzRadioBox(this, nullptr, "Orientation", -1, -1, -1, -1, 2, orientations, 2, 1);
    orientationRadioBox->SetSelection(0);
    NewLine();
    printerCommandText = new qzText(this, nullptr, "Printer command:", "", -1, -1, 220);
    printerOptionsText = new qzText(this, nullptr, "Printer options:", "", -1, -1, 220);
    NewLine();
    Fit();
    Centre(qzBOTH);

    if (printData->GetPrinterCommand())
        printerCommandText->SetValue(printData->GetPrinterCommand());
    if (printData->GetPrinterOptions())
        printerOptionsText->SetValue(printData->GetPrinterOptions());
    colourCheckBox->SetValue(printData->GetColour());
    // Any orientation other than 0 is shown as "Landscape", and Accept writes it back as 1.
    if (printData->GetPrinterOrientation() != 0)
        orientationRadioBox->SetSelection(1);
}

qzGenericPrintSetupDialog::~qzGenericPrintSetupDialog() { delete printData; }

void qzGenericPrintSetupDialog::OnActivate(Bool active)
{
    qzDialogBox::OnActivate(active);
    if (active && initialFocus) {
        // Done on the first activation only, so later ones leave the focus where the user had put
        // it.
        initialFocus->SetFocus();
        initialFocus = nullptr;
    }
}

Bool qzGenericPrintSetupDialog::OnClose()
{
    cancelled = TRUE;
    Show(FALSE);
    return FALSE;
}

void qzGenericPrintSetupDialog::Accept()
{
    printData->SetPrinterCommand(printerCommandText->GetValue());
    printData->SetPrinterOptions(printerOptionsText->GetValue());
    printData->SetColour(colourCheckBox->GetValue() != 0);
    printData->SetPrinterOrientation(orientationRadioBox->GetSelection() == 1 ? 1 : 0);
    // With no paper selected, as when the list is empty, the earlier paper name is kept.
    const char* paper = paperTypeChoice->GetStringSelection();
    if (paper && *paper)
        printData->SetPaperName(paper);
}

// Runs the dialog from creation to deletion and answers whether it was accepted. It relies on Show
// not returning until the user has answered. With null data the answer is still right, but the
// entries are lost.
Bool qzRunGenericPrintDialog(qzWindow* parent, qzPrintData* data)
{
    qzGenericPrintDialog* dialog = new qzGenericPrintDialog(parent, data);
    if (!dialog->GetHWND()) {
        delete dialog;
        return FALSE;
    }
    dialog->Show(TRUE);
    Bool accepted = !qzGenericPrintDialog::cancelled;
    // The assignment copies only the fields of the current print mode, and it must happen before
    // the dialog and its printData are deleted.
    if (accepted && data)
        *data = dialog->printData;
    delete dialog;
    return accepted;
}

// Works like qzRunGenericPrintDialog, with one difference: callers here pass the global settings,
// so an accepted dialog changes them for all later PostScript printing.
Bool qzRunGenericPrintSetupDialog(qzWindow* parent, qzPrintSetupData* settings)
{
    qzGenericPrintSetupDialog* dialog = new qzGenericPrintSetupDialog(parent, settings);
    if (!dialog->GetHWND()) {
        delete dialog;
        return FALSE;
    }
    dialog->Show(TRUE);
    Bool accepted = !qzGenericPrintSetupDialog::cancelled;
    // The dialog holds its settings through a pointer that its destructor deletes, so the contents
    // are copied here, not the pointer.
    if (accepted && settings)
        *settings = *dialog->printData;
    delete dialog;
    return accepted;
}
