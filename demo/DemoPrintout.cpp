#include "demo/DemoPrintout.h"

#include "graphics/qzDC.h"
#include "graphics/qzStockObjects.h"

DemoPrintout::DemoPrintout() : qzPrintout("Morva page") {}

void DemoPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

Bool DemoPrintout::OnPrintPage(int)
{
    qzDC* dc = GetDC();
    if (!dc)
        return FALSE;
    float w = 0, h = 0;
    dc->GetSize(&w, &h);
    if (w > 0 && h > 0)
        dc->SetUserScale(w / 600.0f, h / 800.0f);
    // A context starts with whatever its device gives: a printer's brush is black and its font
    // is sized for the printer's resolution. The page says what it draws with.
    dc->SetPen(StockBlackPen);
    dc->SetBrush(StockWhiteBrush);
    dc->SetFont(StockSwiss12Font);
    dc->SetTextForeground(StockBlackColour);
    dc->SetBackgroundMode(qzTRANSPARENT);
    dc->DrawRectangle(40, 40, 520, 720);
    dc->DrawText("Morva", 60, 60);
    dc->DrawText("A page drawn by the class library's printout.", 60, 90);
    dc->DrawRectangle(100, 200, 140, 70);
    dc->DrawRectangle(360, 400, 140, 70);
    dc->DrawLine(240, 235, 360, 435);
    dc->DrawText("Card", 150, 225);
    dc->DrawText("Node", 410, 425);
    return TRUE;
}
