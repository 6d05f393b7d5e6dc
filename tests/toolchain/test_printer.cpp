// A page printed to the prefix's test printer arrives as PostScript.
#include <doctest/doctest.h>

#include "support/test_paths.h"

#include <windows.h>

TEST_CASE("a page printed on the default printer is written as PostScript")
{
    char name[256];
    DWORD size = sizeof name;
    REQUIRE(GetDefaultPrinterA(name, &size));
    CHECK(std::string(name) == "Morva Test Printer");

    HDC dc = CreateDCA(nullptr, name, nullptr, nullptr);
    REQUIRE(dc != nullptr);
    CHECK(GetDeviceCaps(dc, LOGPIXELSX) > 0);
    std::string out = morvatest::PrinterOutputPath();
    DeleteFileA(out.c_str());
    DOCINFOA di = {};
    di.cbSize = sizeof di;
    di.lpszDocName = "toolchain page";
    REQUIRE(StartDocA(dc, &di) > 0);
    REQUIRE(StartPage(dc) > 0);
    MoveToEx(dc, 100, 100, nullptr);
    LineTo(dc, 1000, 1000);
    TextOutA(dc, 200, 200, "MorvaPrinted", 12);
    EndPage(dc);
    CHECK(EndDoc(dc) > 0);
    DeleteDC(dc);

    // The spooler may hand the job over a moment after EndDoc.
    std::string ps = morvatest::FinishedPrinterOutput(out);
    CHECK(ps.rfind("%!PS-Adobe", 0) == 0);
    CHECK(ps.find("%%Page: 1") != std::string::npos);
    CHECK(ps.find("%%EOF") != std::string::npos);
}
