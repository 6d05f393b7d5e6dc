#include "controls/qzDocPrintout.h"

#include "controls/qzDocument.h"
#include "graphics/qzDC.h"

QZ_IMPLEMENT_DYNAMIC_CLASS_ARGS(qzDocPrintout, qzPrintout, (nullptr, "Printout"))

qzDocPrintout::qzDocPrintout(qzView* view, const char* title) : qzPrintout(title), printoutView(view) {}

Bool qzDocPrintout::OnBeginDocument(int startPage, int endPage)
{
    return qzPrintout::OnBeginDocument(startPage, endPage) ? TRUE : FALSE;
}

Bool qzDocPrintout::OnPrintPage(int)
{
    qzDC* dc = GetDC();
    if (!dc)
        return FALSE;
    int screenX, screenY, printerX, printerY, pageWidth, pageHeight;
    GetScreenPixelsPerInch(&screenX, &screenY);
    GetPrinterPixelsPerInch(&printerX, &printerY);
    GetPageSizePixels(&pageWidth, &pageHeight);
    // Printer pixels per screen pixel, times how much of the page the context shows (the preview
    // draws a page smaller than the printer's). Resolutions not known yet count as the same.
    float scale = screenX > 0 && printerX > 0 ? (float)printerX / (float)screenX : 1.0f;
    float width = 0, height = 0;
    dc->GetSize(&width, &height);
    float overall = pageWidth > 0 && width > 0 ? scale * width / (float)pageWidth : scale;
    dc->SetUserScale(overall, overall);
    if (printoutView)
        printoutView->OnDraw(dc);
    return TRUE;
}

void qzDocPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = 1;
    *pageFrom = 1;
    *pageTo = 1;
}
