// Printer device contexts on the prefix's PostScript test printer.
#include <doctest/doctest.h>

#include <string>

#include "dc_fixture.h"
#include "graphics/qzPoint.h"
#include "graphics/qzPrinterDC.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

namespace {

// Waits for the spooler to finish a PostScript file that contains the marker.
std::string WaitForPostScript(const std::string& path, const std::string& marker)
{
    std::string ps;
    // Polls for up to 100 x 100 ms, about ten seconds. On time-out the last text read is returned
    // anyway, so the caller's checks show what is missing.
    for (int i = 0; i < 100; ++i) {
        ps = morvatest::ReadFile(path);
        if (ps.find("%%EOF") != std::string::npos && ps.find(marker) != std::string::npos)
            break;
        Sleep(100);
    }
    return ps;
}

void DrawPage(qzDC& dc)
{
    dc.SetPen(StockBlackPen);
    // A printer context starts with the black brush, which would fill the rectangle and the
    // ellipse solid.
    dc.SetBrush(StockTransparentBrush);
    dc.DrawRectangle(100, 100, 1000, 500);
    dc.DrawEllipse(200, 200, 300, 300);
    dc.SetFont(StockSwiss12Font);
    dc.DrawText("Morva page", 150, 150);
    qzPoint points[3] = {qzPoint(100, 800), qzPoint(500, 1200), qzPoint(900, 800)};
    dc.DrawSpline(3, points);
}

}  // namespace

TEST_CASE("the default printer: its resolution sets the mapping, a page prints as PostScript")
{
    dctest::EnsureStockObjects();
    qzPrinterDC dc(nullptr, nullptr, nullptr, FALSE);
    REQUIRE(dc.Ok());
    CHECK(dc.IsKindOf(QZ_CLASSINFO(qzPrinterDC)));
    CHECK(dc.GetBrush() == StockBlackBrush);  // printers start with the black brush
    CHECK(dc.GetPen() == StockBlackPen);
    CHECK(dc.CanDrawBitmap());

    // The printer's own resolution, not the screen's, decides the metric scale.
    float px = (float)GetDeviceCaps(dc.nativeDC, HORZRES) / GetDeviceCaps(dc.nativeDC, HORZSIZE);
    dc.SetMapMode(MM_METRIC);
    CHECK(dc.logicalScaleX == doctest::Approx(px));
    CHECK(px > 5);  // 300 dpi is about 11.8 pixels per mm; a screen has about 4
    float wmm, hmm, wpx, hpx;
    dc.GetSizeMM(&wmm, &hmm);
    dc.GetSize(&wpx, &hpx);
    CHECK(wmm == (float)GetDeviceCaps(dc.nativeDC, HORZSIZE));
    CHECK(wmm > 150);  // the printable width of A4 paper
    CHECK(wmm < 211);
    CHECK(hmm > wmm);
    CHECK(wpx == (float)GetDeviceCaps(dc.nativeDC, HORZRES));
    // DrawPage's coordinates are then printer pixels; left in MM_METRIC, its 1000-unit rectangle
    // would be a metre wide on paper under 211 mm.
    dc.SetMapMode(MM_TEXT);

    std::string out = morvatest::PrinterOutputPath();
    // A file left by an earlier run would hold the same title and %%EOF, so WaitForPostScript
    // would accept it at once.
    DeleteFileA(out.c_str());
    // The spooler's port may still be busy with another job for a moment.
    Bool started = FALSE;
    for (int i = 0; i < 50 && !started; ++i) {
        started = dc.StartDoc("Morva default printer page");
        if (!started)
            Sleep(200);
    }
    REQUIRE(started);
    dc.StartPage();
    DrawPage(dc);
    dc.EndPage();
    dc.EndDoc();
    std::string ps = WaitForPostScript(out, "Morva default printer page");
    // rfind from position 0 can match only at the start, so this asks whether the file begins with
    // the header.
    CHECK(ps.rfind("%!PS-Adobe", 0) == 0);
    CHECK(ps.find("Morva default printer page") != std::string::npos);
    CHECK(ps.find("%%Page: 1") != std::string::npos);
    CHECK(ps.find("%%EOF") != std::string::npos);
}

TEST_CASE("a printer named with driver, device and output file prints into that file")
{
    dctest::EnsureStockObjects();
    std::string file = morvatest::ScratchDir("dc_printer") + "\\named.ps";
    {
        // The inner scope destroys the context before the file is read.
        qzPrinterDC dc("wineps.drv", "Morva Test Printer", file.c_str(), FALSE);
        REQUIRE(dc.Ok());
        CHECK(std::string(dc.outputFile) == file);
        REQUIRE(dc.StartDoc("Morva named printer page"));
        // Two pages within one StartDoc and EndDoc pair must come out in one file, which the
        // %%Page: 2 check looks for.
        for (int page = 0; page < 2; ++page) {
            dc.StartPage();
            DrawPage(dc);
            dc.EndPage();
        }
        dc.EndDoc();
    }
    std::string ps = WaitForPostScript(file, "Morva named printer page");
    CHECK(ps.rfind("%!PS-Adobe", 0) == 0);
    CHECK(ps.find("%%Page: 2") != std::string::npos);
    CHECK(ps.find("%%EOF") != std::string::npos);
}

TEST_CASE("a driver and device without an output file open the default printer")
{
    dctest::EnsureStockObjects();
    // Without an output file the two names do not choose the printer, so even this device name
    // gives a working context.
    qzPrinterDC dc("wineps.drv", "No Such Printer", nullptr, FALSE);
    CHECK(dc.Ok());
    CHECK(dc.outputFile == nullptr);
}

TEST_CASE("cancelling the print dialog leaves the context not ok")
{
    dctest::EnsureStockObjects();
    // Must exist before the context: TRUE makes the constructor itself show the dialog, which
    // would otherwise wait for a user.
    morvatest::DialogAnswerer answerer(IDCANCEL);
    qzPrinterDC dc(nullptr, nullptr, nullptr, TRUE);
    CHECK_FALSE(dc.Ok());
    CHECK(dc.nativeDC == nullptr);
    CHECK(dc.GetPen() == nullptr);  // no pen or brush was selected
    CHECK_FALSE(dc.StartDoc("never"));
    // Shows that the dialog did appear, so the context failed through the cancel and not for
    // another reason.
    CHECK(answerer.Count() >= 1);
}

TEST_CASE("a printer context wrapping a native context")
{
    dctest::EnsureStockObjects();
    HDC native = qzDefaultPrinterHDC();
    REQUIRE(native != nullptr);
    qzPrinterDC dc(native);
    CHECK(dc.Ok());
    // Wrapping takes the handle as it is: no dialog is asked for, and the mapping starts at
    // MM_TEXT.
    CHECK_FALSE(dc.interactive);
    CHECK(dc.nativeDC == native);
    CHECK(dc.GetMapMode() == MM_TEXT);
}
