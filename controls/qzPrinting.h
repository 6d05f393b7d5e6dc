// The printing framework: a printout draws pages, a printer runs the job.
//
// The program derives its printouts from qzPrintout and hands them to qzPrinter::Print, which
// finds a device context (the print dialog's, the default printer's, or a PostScript file as the
// application's print mode says), runs the page loop for every copy and shows a modeless abort
// dialog whose Cancel stops the job after the current page. The print preview drives the same
// printout calls against a bitmap.
#ifndef MORVA_CONTROLS_QZPRINTING_H
#define MORVA_CONTROLS_QZPRINTING_H

#include <windows.h>

#include "controls/qzPrintDialog.h"

class qzDC;
class qzWindow;
class qzDialogBox;

class qzPrintout : public qzObject
{
    QZ_DECLARE_ABSTRACT_CLASS(qzPrintout)
public:
    explicit qzPrintout(const char* title = nullptr);
    ~qzPrintout() override;
    qzPrintout(const qzPrintout&) = delete;
    qzPrintout& operator=(const qzPrintout&) = delete;

    // Starts the document on the device context ("Printing"); its answer.
    virtual Bool OnBeginDocument(int startPage, int endPage);
    virtual void OnEndDocument();
    virtual void OnBeginPrinting() {}
    virtual void OnEndPrinting() {}
    virtual void OnPreparePrinting() {}
    // Page 1 only.
    virtual Bool HasPage(int page) { return page == 1; }
    virtual Bool OnPrintPage(int page) = 0;
    // 1, 32000, 1, 1.
    virtual void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo);
    virtual char* GetTitle() { return printoutTitle; }
    virtual Bool IsPreview() { return isPreview; }
    virtual void SetIsPreview(Bool flag) { isPreview = flag; }

    qzDC* GetDC() const { return printoutDC; }
    void SetDC(qzDC* dc) { printoutDC = dc; }
    void SetPageSizePixels(int width, int height)
    {
        pageWidthPixels = width;
        pageHeightPixels = height;
    }
    void GetPageSizePixels(int* width, int* height) const
    {
        *width = pageWidthPixels;
        *height = pageHeightPixels;
    }
    void SetPageSizeMM(int width, int height)
    {
        pageWidthMM = width;
        pageHeightMM = height;
    }
    void GetPageSizeMM(int* width, int* height) const
    {
        *width = pageWidthMM;
        *height = pageHeightMM;
    }
    void SetScreenPixelsPerInch(int x, int y)
    {
        screenPPIX = x;
        screenPPIY = y;
    }
    void GetScreenPixelsPerInch(int* x, int* y) const
    {
        *x = screenPPIX;
        *y = screenPPIY;
    }
    void SetPrinterPixelsPerInch(int x, int y)
    {
        printerPPIX = x;
        printerPPIY = y;
    }
    void GetPrinterPixelsPerInch(int* x, int* y) const
    {
        *x = printerPPIX;
        *y = printerPPIY;
    }

    char* printoutTitle;
    qzDC* printoutDC;
    int pageWidthPixels, pageHeightPixels;
    int pageWidthMM, pageHeightMM;
    int screenPPIX, screenPPIY;
    int printerPPIX, printerPPIY;
    Bool isPreview;
};

// The abort procedure handed to the system while a job spools: keeps the abort dialog alive;
// FALSE once the user cancelled.
BOOL CALLBACK qzAbortProc(HDC dc, int code);
// The abort dialog's Cancel: sets the abort flag, hides the dialog and leaves its deletion to idle
// time (the dialog is still inside its own callback).
void qzAbortCancelProc(qzWindow& button, qzCommandEvent& event);

class qzPrinter : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzPrinter)
public:
    // Starts from a copy of the data when one is given, else from the defaults.
    explicit qzPrinter(qzPrintData* data = nullptr);
    ~qzPrinter() override;

    // The print job. FALSE when nothing was printed or the device refused the document or a page;
    // TRUE when the job ran to its end or the user cancelled it.
    virtual Bool Print(qzWindow* parent, qzPrintout* printout, Bool prompt = TRUE);
    // The print dialog over a copy of the data; TRUE when accepted, and then the data takes the
    // choices.
    virtual Bool PrintDialog(qzWindow* parent);
    virtual qzDialogBox* CreateAbortWindow(qzWindow* parent, qzPrintout* printout);
    // The print-setup dialog, otherwise as PrintDialog.
    virtual Bool Setup(qzWindow* parent);
    virtual void ReportError(qzWindow* parent, qzPrintout* printout, const char* message);
    virtual qzPrintData& GetPrintData() { return printData; }
    virtual Bool GetAbort() { return abortFlag; }

    qzPrintData printData;
    ABORTPROC lpAbortProc;

    static Bool abortFlag;
    static qzDialogBox* abortWindow;

private:
    Bool RunDialog(qzWindow* parent, Bool setup);
};

#endif
