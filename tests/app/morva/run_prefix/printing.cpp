// Print Preview and Print of a diagram card in the Wine prefix tools/run.sh makes, run there by
// tests/app/morva/run_prefix_check.sh (the case does nothing elsewhere): the preview opens, and the
// printed page lands in the file the prefix's printer writes (MORVA_RUN_PAGES), which the script
// then has ghostscript read. The program finds the shipped types in MORVA_RUN_FOLDER, a folder
// seeded as run.sh seeds a new user's.
#include "../diagram_driving.h"

#include <cstdlib>

using namespace morvarun;

TEST_CASE_FIXTURE(Morva, "in the run prefix a flow chart card previews and prints to the prefix's printer file")
{
    char pages[MAX_PATH] = "", folder[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("MORVA_RUN_PAGES", pages, sizeof pages) ||
        !GetEnvironmentVariableA("MORVA_RUN_FOLDER", folder, sizeof folder)) {
        MESSAGE("not in the run prefix: nothing to do");
        return;
    }
    REQUIRE(morvatest::WriteFile(std::string(folder) + "\\print.clp", CommandScript));
    Start("-nobanner -server -port $SERVICE -clips print.clp", {{"MORVA", folder}});
    REQUIRE(Connect());
    HWND main = MainWindow();
    std::string card = Eval("(card-create 0 \"Flow chart\" 0 40 40 640 440)");
    REQUIRE(std::atol(card.c_str()) > 0);
    DiagramWindows windows(main, Pid(), "Diagram card: Flow chart");
    REQUIRE(windows.Complete());
    Click(windows.tools, 18, 34);
    Click(windows.canvas, 120, 100);
    PrepareCommands(*this, card);

    // File > Print Preview: the preview frame, not the box that says there is no printer.
    Command(*this, 239);
    HWND preview = morvatest::WaitForWindow(Pid(), "Morva Print Preview", patience);
    CHECK(preview != nullptr);
    for (HWND top : morvatest::TopWindows(Pid()))
        CHECK_MESSAGE(morvatest::WindowClass(top) != "#32770", morvatest::WindowTitle(top));
    if (preview) {
        PostMessageA(preview, WM_CLOSE, 0, 0);
        morvatest::WaitGone(preview, patience);
    }

    // File > Print..., OK in the print dialog: the page is written to the printer's file.
    std::string ps = PrintCard(*this, pages);
    CHECK(ps.find("%%Page: ") != std::string::npos);
    CHECK(Quit());
}
