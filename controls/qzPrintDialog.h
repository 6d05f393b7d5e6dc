// Print data and print dialogs.
//
// In native printing mode (the application's print mode 1, also the mode when there is no
// application object) the print data lives in the system's print-dialog structure and the dialogs
// are the system's. In PostScript mode it is kept in plain fields and the library shows its own
// dialogs, which also edit the global PostScript settings.
#ifndef MORVA_CONTROLS_QZPRINTDIALOG_H
#define MORVA_CONTROLS_QZPRINTDIALOG_H

#include <windows.h>

#include <commdlg.h>

#include "controls/qzPrintSetup.h"
#include "windows/qzDialogBox.h"

class qzDC;
class qzPrintSetupData;

// TRUE when printing goes through the system's printer drivers.
Bool qzNativePrinting();

class qzPrintData : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPrintData)
public:
    qzPrintData();
    ~qzPrintData() override;
    qzPrintData(const qzPrintData&) = delete;
    // Native mode: structure size, owner, device-mode handle (shared: both then refer to the same
    // device settings), flags, pages, copies and instance; PostScript mode: every field.
    qzPrintData& operator=(const qzPrintData& other);

    int GetFromPage();
    int GetToPage();
    int GetMinPage();
    int GetMaxPage();
    int GetNoCopies();
    Bool GetAllPages();
    Bool GetCollate();
    Bool GetPrintToFile();
    void SetFromPage(int page);
    void SetToPage(int page);
    void SetMinPage(int page);
    void SetMaxPage(int page);
    void SetNoCopies(int copies);
    // Native mode: all pages is the absence of the page-range and selection choices; setting it
    // clears both, clearing it chooses the page range.
    void SetAllPages(Bool flag);
    void SetCollate(Bool flag);
    void SetPrintToFile(Bool flag);

    void EnablePrintToFile(Bool flag);
    void EnableSelection(Bool flag);
    void EnablePageNumbers(Bool flag);
    void EnableHelp(Bool flag);
    Bool GetEnablePrintToFile();
    Bool GetEnableSelection();
    Bool GetEnablePageNumbers();
    Bool GetEnableHelp();

    void SetSetupDialog(Bool flag);
    Bool GetSetupDialog();

    // The system structure (native mode).
    PRINTDLGA* printData;

    // PostScript mode.
    int printFromPage;
    int printToPage;
    int printMinPage;
    int printMaxPage;
    int printNoCopies;
    Bool printAllPages;
    Bool printCollate;
    Bool printToFile;
    Bool printEnableSelection;
    Bool printEnablePageNumbers;
    Bool printEnableHelp;
    Bool printEnablePrintToFile;
    Bool printSetupDialog;

private:
    Bool Flag(DWORD bit) const { return (printData->Flags & bit) != 0; }
    void SetFlag(DWORD bit, Bool on);
};

class qzPrintDialog : public qzDialogBox
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPrintDialog)
public:
    qzPrintDialog();
    qzPrintDialog(qzWindow* parent, qzPrintData* data);
    ~qzPrintDialog() override;

    // Runs the system dialog (native) or the library's own (PostScript); TRUE when accepted.
    Bool Show(Bool flag) override;
    virtual qzPrintData& GetPrintData() { return printData; }
    // Native: the context made by Show, now the caller's, or null. PostScript: a new context writing
    // to the settings' output file.
    virtual qzDC* GetPrintDC();

    qzPrintData printData;
    qzDC* printerDC;
    Bool destroyDC;
    qzWindow* dialogParent;
};

class qzButton;
class qzCheckBox;
class qzChoice;
class qzRadioBox;
class qzText;

// The library's own print dialog (PostScript mode): range, copies and print to file; its Setup...
// button opens the print-setup dialog. Modal; its buttons and close box hide it, and whoever showed
// it deletes it afterwards.
class qzGenericPrintDialog : public qzDialogBox
{
    QZ_DECLARE_ABSTRACT_CLASS(qzGenericPrintDialog)
public:
    qzGenericPrintDialog(qzWindow* parent, qzPrintData* data);
    ~qzGenericPrintDialog() override;

    Bool OnClose() override;
    void OnActivate(Bool active) override;
    // OK: reads the controls into the data and the PostScript settings; FALSE (the dialog stays)
    // when print to file is chosen and no file is picked.
    Bool Accept();

    qzPrintData printData;
    qzRadioBox* rangeRadioBox;
    qzText* fromText;
    qzText* toText;
    qzText* noCopiesText;
    qzCheckBox* printToFileCheckBox;
    qzWindow* initialFocus;

    // Whether the last generic print dialog was cancelled.
    static Bool cancelled;
};

// The library's own print-setup dialog (PostScript mode): paper, colour, orientation, printer
// command and options.
class qzGenericPrintSetupDialog : public qzDialogBox
{
    QZ_DECLARE_ABSTRACT_CLASS(qzGenericPrintSetupDialog)
public:
    qzGenericPrintSetupDialog(qzWindow* parent, qzPrintSetupData* data);
    ~qzGenericPrintSetupDialog() override;

    Bool OnClose() override;
    void OnActivate(Bool active) override;
    // OK: reads the controls into the dialog's own settings.
    void Accept();

    qzPrintSetupData* printData;  // owned copy
    qzChoice* paperTypeChoice;
    qzCheckBox* colourCheckBox;
    qzRadioBox* orientationRadioBox;
    qzText* printerCommandText;
    qzText* printerOptionsText;
    qzWindow* initialFocus;

    // Whether the last generic print-setup dialog was cancelled.
    static Bool cancelled;
};

// Shows the library's print dialog over the data: TRUE and the data updated when accepted.
Bool qzRunGenericPrintDialog(qzWindow* parent, qzPrintData* data);
// Shows the library's print-setup dialog over the settings: TRUE and the settings updated when
// accepted.
Bool qzRunGenericPrintSetupDialog(qzWindow* parent, qzPrintSetupData* settings);

#endif
