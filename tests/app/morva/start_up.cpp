// The program's start-up as scripts see it: the script runs before the menu bar is built,
// "OnMorvaInit" may end the program before its main loop, and the window mode comes from the
// settings.
#include "morva_fixture.h"

namespace {

// A script that records the events it sees, in order, and answers "OnMorvaInit" with the
// expression given.
std::string StartupScript(const std::string& initAnswer, const std::string& toolbarAnswer = "0")
{
    return "(defglobal ?*seen* = (create$ script))\n"
           "(deffunction on-menu-bar () (bind ?*seen* (create$ ?*seen* menu-bar)) 0)\n"
           "(deffunction on-toolbar (?frame) (bind ?*seen* (create$ ?*seen* toolbar)) " + toolbarAnswer + ")\n"
           "(deffunction on-init () (bind ?*seen* (create$ ?*seen* init)) " + initAnswer + ")\n"
           "(register-event-handler \"OnCreateMenuBar\" \"Toplevel\" \"on-menu-bar\")\n"
           "(register-event-handler \"OnCreateToolBar\" \"Toplevel\" \"on-toolbar\")\n"
           "(register-event-handler \"OnMorvaInit\" \"Toplevel\" \"on-init\")\n";
}

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "the script runs first, then the menu bar, the toolbar and \"OnMorvaInit\"")
{
    std::string dir = morvatest::ScratchDir("morva-order");
    REQUIRE(morvatest::WriteFile(dir + "\\order.clp", StartupScript("1")));
    Start("-nobanner -server -port $SERVICE -clips order.clp", {{"MORVA", dir}});
    REQUIRE(Connect());
    // MDI: the main frame and the "Browser" frame each build a menu bar.
    CHECK(Eval("(implode$ ?*seen*)") == "script menu-bar toolbar menu-bar init");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "\"OnMorvaInit\" answering 0 ends the program before its main loop")
{
    std::string dir = morvatest::ScratchDir("morva-veto");
    REQUIRE(morvatest::WriteFile(dir + "\\veto.clp", StartupScript("0")));
    Start("-nobanner -clips veto.clp", {{"MORVA", dir}});
    CHECK(run->WaitExit(morvarun::patience));
    // The close sequence ran: the settings were written.
    CHECK(WinIni("mainWindowX") == "50");
    CHECK(WinIni("mdi") == "1");
}

TEST_CASE_FIXTURE(morvarun::Morva, "\"OnMorvaInit\" answering 1 or nothing lets the program run")
{
    std::string dir = morvatest::ScratchDir("morva-init");
    // Nothing, after a toolbar handler that answered 0: the 0 is not taken for the answer.
    const char* answers[] = {"1", "(printout t \"\")"};
    for (const char* answer : answers) {
        std::string expression = answer;
        CAPTURE(expression);
        REQUIRE(morvatest::WriteFile(dir + "\\init.clp", StartupScript(answer, "0")));
        Start("-nobanner -server -port $SERVICE -clips init.clp", {{"MORVA", dir}});
        REQUIRE(Connect());
        CHECK(Eval("(implode$ ?*seen*)") == "script menu-bar toolbar menu-bar init");
        CHECK(Quit());
    }
}

TEST_CASE_FIXTURE(morvarun::Morva, "MDI puts the card tree in a \"Browser\" frame; SDI has none")
{
    for (const char* mdi : {"1", "0"}) {
        CAPTURE(std::string(mdi));
        WriteProfileStringA("morva", "mdi", mdi);
        Start("-nobanner");
        HWND main = MainWindow();
        REQUIRE(main != nullptr);
        CHECK((Browser(main) != nullptr) == (std::string(mdi) == "1"));
        if (HWND browser = Browser(main)) {
            // The main frame opens large enough to show the Browser whole.
            HWND client = GetParent(browser);
            RECT area, child;
            GetClientRect(client, &area);
            GetWindowRect(browser, &child);
            MapWindowPoints(nullptr, client, (POINT*)&child, 2);
            CHECK(child.left >= 0);
            CHECK(child.top >= 0);
            CHECK(child.right <= area.right);
            CHECK(child.bottom <= area.bottom);
        }
        CHECK(Close());
    }
}
