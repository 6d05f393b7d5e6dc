// Installs a PostScript printer in a Wine prefix and makes it the default: Wine's PostScript driver
// with a small PPD, on port LPT1:, which the prefix's spooler settings send to a file. The test
// prefix gets "Morva Test Printer"; tools/run.sh names its own (the printer's name is the argument).
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

// Adjacent literals join into one string that main writes out unchanged. Sizes are in points: A4
// is 595 by 842, and its imageable area keeps 18 points free on each side, so 595 - 18 = 577 and
// 842 - 18 = 824. A new paper size needs an entry under PageSize, PageRegion, ImageableArea and
// PaperDimension alike.
static const char ppd[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"MORVATST.PPD\"\n"
    "*Manufacturer: \"Morva\"\n"
    "*Product: \"(Morva Test Printer)\"\n"
    "*ModelName: \"Morva Test Printer\"\n"
    "*ShortNickName: \"Morva Test Printer\"\n"
    "*NickName: \"Morva Test Printer\"\n"
    "*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"2\"\n"
    "*ColorDevice: True\n"
    "*DefaultColorSpace: RGB\n"
    "*FileSystem: False\n"
    "*Throughput: \"1\"\n"
    "*TTRasterizer: Type42\n"
    "*DefaultResolution: 300dpi\n"
    "*OpenUI *PageSize/Media Size: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: A4\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n"
    "*ImageableArea A4/A4: \"18 18 577 824\"\n"
    "*ImageableArea Letter/US Letter: \"18 18 594 774\"\n"
    "*DefaultPaperDimension: A4\n"
    "*PaperDimension A4/A4: \"595 842\"\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n"
    "*DefaultFont: Courier\n"
    "*Font Courier: Standard \"(002.004S)\" Standard ROM\n"
    "*Font Helvetica: Standard \"(001.006S)\" Standard ROM\n"
    "*Font Times-Roman: Standard \"(001.007S)\" Standard ROM\n";

// Works in the order the spooler needs: PPD file, driver, printer, default printer. The first step
// that fails prints its reason and ends with exit code 1; a second run with the same name gets
// through, since an existing driver or printer is accepted.
int main(int argc, char** argv)
{
    // An empty argument counts as none and gives the test printer's name.
    const char* name = argc > 1 && argv[1][0] ? argv[1] : "Morva Test Printer";
    char dir[MAX_PATH];
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, (LPBYTE)dir, sizeof dir, &needed)) {
        std::fprintf(stderr, "no printer driver directory (%lu)\n", GetLastError());
        return 1;
    }
    std::string ppdPath = std::string(dir) + "\\MORVATST.PPD";
    FILE* f = std::fopen(ppdPath.c_str(), "wb");
    // The size less one leaves out the literal's closing NUL, which does not belong in the PPD;
    // binary mode keeps the line ends as plain \n.
    if (!f || std::fwrite(ppd, 1, sizeof ppd - 1, f) != sizeof ppd - 1) {
        std::fprintf(stderr, "cannot write %s\n", ppdPath.c_str());
        return 1;
    }
    // Closing flushes the text to disk before the driver that names this file is registered.
    std::fclose(f);

    DRIVER_INFO_3A di = {};
    di.cVersion = 3;
    // The driver is registered under the printer's own name; pDriverName below must repeat it, or
    // AddPrinter finds no such driver.
    di.pName = (LPSTR)name;
    di.pEnvironment = nullptr;
    di.pDriverPath = (LPSTR) "wineps.drv";
    di.pDataFile = (LPSTR)ppdPath.c_str();
    di.pConfigFile = (LPSTR) "wineps.drv";
    if (!AddPrinterDriverA(nullptr, 3, (LPBYTE)&di) && GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
        std::fprintf(stderr, "AddPrinterDriver failed (%lu)\n", GetLastError());
        return 1;
    }

    PRINTER_INFO_2A pi = {};
    pi.pPrinterName = (LPSTR)name;
    pi.pPortName = (LPSTR) "LPT1:";
    pi.pDriverName = (LPSTR)name;
    pi.pPrintProcessor = (LPSTR) "WinPrint";
    pi.pDatatype = (LPSTR) "RAW";
    pi.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE h = AddPrinterA(nullptr, 2, (LPBYTE)&pi);
    // A handle comes back only for a newly added printer and must be closed; a null one is
    // accepted when the printer is already there.
    if (h)
        ClosePrinter(h);
    else if (GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) {
        std::fprintf(stderr, "AddPrinter failed (%lu)\n", GetLastError());
        return 1;
    }
    // Comes last because only an installed printer can become the default.
    if (!SetDefaultPrinterA(name)) {
        std::fprintf(stderr, "SetDefaultPrinter failed (%lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
