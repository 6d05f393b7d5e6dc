// Printer device contexts.
#include "graphics/qzPrinterDC.h"

#include <commdlg.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/qzUtilities.h"
#include "graphics/qzStockObjects.h"

// Obtains a Windows printer context in one of three ways: from the print dialog, by driver and
// device name, or by wrapping a handle the caller already has. The non-interactive route falls
// back to the system default printer unless driver, device and file are all given. Each successful
// route ends by selecting MM_TEXT and the stock black brush and pen.
QZ_IMPLEMENT_ABSTRACT_CLASS(qzPrinterDC, qzDC)

HDC qzDefaultPrinterHDC()
{
    // PD_RETURNDEFAULT shows no dialog and requires hDevMode and hDevNames to be null on entry,
    // which the zeroed structure ensures.
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    pd.nCopies = 1;
    if (!PrintDlgA(&pd) || !pd.hDevNames) {
        if (pd.hDevMode)
            GlobalFree(pd.hDevMode);
        if (pd.hDevNames)
            GlobalFree(pd.hDevNames);
        return nullptr;
    }
    HDC dc = nullptr;
    DEVNAMES* names = (DEVNAMES*)GlobalLock(pd.hDevNames);
    if (names) {
        // DEVNAMES offsets count characters from the start of the structure, so the base is a char
        // pointer.
        const char* base = (const char*)names;
        const char* driver = base + names->wDriverOffset;
        const char* device = base + names->wDeviceOffset;
        const char* port = base + names->wOutputOffset;
        DEVMODEA* mode = pd.hDevMode ? (DEVMODEA*)GlobalLock(pd.hDevMode) : nullptr;
        // The names and mode point into locked global memory, so the context is created before the
        // unlocking and freeing below.
        dc = CreateDCA(driver, device, port, mode);
        if (mode)
            GlobalUnlock(pd.hDevMode);
        GlobalUnlock(pd.hDevNames);
    }
    if (pd.hDevMode)
        GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    return dc;
}

qzPrinterDC::qzPrinterDC(const char* driver, const char* device, const char* file, Bool isInteractive)
{
    interactive = isInteractive;
    deviceKind = qzDEVICE_WINDOWS;
    outputFile = file ? qzCopyString(file) : nullptr;
    if (interactive) {
        PRINTDLGA pd = {};
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
        pd.nCopies = 1;
        if (!PrintDlgA(&pd) || !pd.hDC) {
            if (pd.hDC)
                DeleteDC(pd.hDC);
            nativeDC = nullptr;
        } else {
            nativeDC = pd.hDC;
        }
        if (pd.hDevMode)
            GlobalFree(pd.hDevMode);
        if (pd.hDevNames)
            GlobalFree(pd.hDevNames);
        if (!nativeDC) {
            ok = FALSE;
            // A cancelled or failed dialog leaves here, before any map mode, brush or pen is set.
            return;
        }
        ok = TRUE;
    } else {
        if (driver && device && file)
            nativeDC = CreateDCA(driver, device, file, nullptr);
        else
            nativeDC = qzDefaultPrinterHDC();
        ok = nativeDC != nullptr;
    }
    if (nativeDC)
        SetMapMode(MM_TEXT);
    SetBrush(StockBlackBrush);
    SetPen(StockBlackPen);
}

qzPrinterDC::qzPrinterDC(HDC dc)
{
    interactive = FALSE;
    deviceKind = qzDEVICE_WINDOWS;
    nativeDC = dc;
    ok = TRUE;
    if (nativeDC)
        SetMapMode(MM_TEXT);
    SetBrush(StockBlackBrush);
    SetPen(StockBlackPen);
}
