// The device context of a printer: chosen by the user, named by the caller or the default one.
#ifndef MORVA_GRAPHICS_QZPRINTERDC_H
#define MORVA_GRAPHICS_QZPRINTERDC_H

#include "graphics/qzDC.h"

class qzPrinterDC : public qzDC {
    QZ_DECLARE_DYNAMIC_CLASS(qzPrinterDC)
public:
    // Interactive: the print dialog chooses (Cancel leaves the context not Ok). Otherwise driver,
    // device and output file name a printer when all three are given, else the default printer.
    qzPrinterDC(const char* driver, const char* device, const char* outputFile, Bool interactive = TRUE);
    // Wraps a native printer context, which the device context then owns.
    explicit qzPrinterDC(HDC dc);
};

// A native context for the default printer, or null (the print dialog's silent default mode).
HDC qzDefaultPrinterHDC();

#endif
