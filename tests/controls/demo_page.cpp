// The demo program: its page printed on the test printer and shown by the print preview (the
// ghostscript check compares the two pictures), and its frame closed from the system menu.
#include "print_fixture.h"

#include "controls/qzPrintPreview.h"
#include "demo/DemoPrintout.h"
#include "graphics/qzBitmap.h"
#include "support/bitmap_dump.h"
#include "support/test_paths.h"

#include <string>

using printtest::Running;

TEST_CASE("the demo's page prints on a white page with the items its preview shows")
{
    Running run(1);
    const std::string dir = morvatest::ScratchDir("demo_page");
    std::string out = morvatest::PrinterOutputPath();
    // A file left by an earlier run would otherwise be taken for this run's output.
    DeleteFileA(out.c_str());
    DemoPrintout printout;
    qzPrinter printer;
    Bool printed = FALSE;
    // The spooler's port may still be busy with another job for a moment.
    for (int i = 0; i < 20 && !printed; ++i) {
        printed = printer.Print(nullptr, &printout, FALSE);
        if (!printed)
            Sleep(200);
    }
    REQUIRE(printed);
    std::string ps = printtest::FinishedPrinterOutput(out);
    // The end mark of a PostScript document shows that the whole job has arrived and not just its
    // start.
    REQUIRE(ps.find("%%EOF") != std::string::npos);
    CHECK(morvatest::WriteFile(dir + "\\printed.ps", ps));

    // The preview at 100 percent: a white page, kept for the comparison.
    qzPrintPreview* preview = new qzPrintPreview(new DemoPrintout, nullptr);
    REQUIRE(preview->Ok());
    qzPreviewFrame* frame = new qzPreviewFrame(preview, nullptr, "Demo preview", 0, 0, 600, 650);
    frame->Initialize();
    frame->Show(TRUE);
    qzYield();
    preview->SetZoom(100);
    REQUIRE(preview->previewBitmap != nullptr);
    morvatest::Pixels page = morvatest::ReadBitmap((HBITMAP)preview->previewBitmap->GetHBITMAP());
    REQUIRE(page.width > 100);
    // More than eight tenths of the pixels must be pure white: of 100,000 pixels, at least 80,001.
    // A page left black or grey fails here before it is dumped.
    CHECK(page.CountOf(0xFFFFFF) > page.rgb.size() * 8 / 10);
    CHECK(morvatest::DumpPixels(page, dir + "\\preview.ppm"));
    frame->Close(TRUE);
    // Closing the frame leaves its deletion pending, so it is carried out here while the library
    // is still running.
    qzTheApp->DeletePendingObjects();
}

namespace {

// Carries the process id into the enumeration and the window found back out.
struct DemoWindow {
    DWORD pid;
    HWND found;
};

// The title alone could match another program's window, so the process must match too. Returning
// FALSE ends the enumeration at the first hit.
BOOL CALLBACK FindDemoWindow(HWND h, LPARAM p)
{
    DemoWindow* f = (DemoWindow*)p;
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char title[64] = "";
    GetWindowTextA(h, title, sizeof title);
    if (pid == f->pid && IsWindowVisible(h) && std::string(title) == "Morva") {
        f->found = h;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

TEST_CASE("the demo program ends when its frame is closed from the system menu, as Alt+F4 does")
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string program = self;
    // The demo is expected beside the test program: everything up to and including the last
    // separator is kept and the file name replaced.
    program = program.substr(0, program.find_last_of("\\/") + 1) + "qzdemo.exe";
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    std::string line = "\"" + program + "\"";
    // The command line is passed as a writable buffer, as CreateProcess asks, and is quoted in
    // case the path has spaces.
    REQUIRE(CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process));
    // Its frame, once it shows.
    DemoWindow find = {process.dwProcessId, nullptr};
    // Looks up to 100 times, 100 ms apart, so the demo has about ten seconds to show its frame.
    for (int i = 0; i < 100 && !find.found; ++i) {
        EnumWindows(FindDemoWindow, (LPARAM)&find);
        if (!find.found)
            Sleep(100);
    }
    REQUIRE(find.found != nullptr);
    PostMessageA(find.found, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD waited = WaitForSingleObject(process.hProcess, 10000);
    CHECK(waited == WAIT_OBJECT_0);
    // A demo that did not end by itself is stopped here, so that a failed check leaves no process
    // behind.
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
