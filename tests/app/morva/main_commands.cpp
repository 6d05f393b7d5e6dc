// The main menu's commands in the running program: "OnMenuCommand" of "Toplevel" sees the menu
// commands of both frames and may veto them, "morva-send-command" goes round it, and closing
// runs the close sequence, which a refusing "Exit" handler stops.
#include "morva_fixture.h"

namespace {

// Records the ids the menu handler sees and vetoes Exit and the commands it sends on: Deselect
// All sends About, Draw Tree sends Load Application. The "Exit" handler answers ?*exit*.
const char* const script =
    "(defglobal ?*seen* = (create$) ?*exit* = 1)\n"
    "(deffunction on-menu (?id)\n"
    "  (bind ?*seen* (create$ ?*seen* ?id))\n"
    "  (if (= ?id 28) then (morva-send-command 63))\n"
    "  (if (= ?id 26) then (morva-send-command MorvaLoadApplication))\n"
    "  (if (or (= ?id 6) (= ?id 63) (= ?id 28) (= ?id 26)) then 0 else 1))\n"
    "(deffunction on-exit () ?*exit*)\n"
    "(register-event-handler \"OnMenuCommand\" \"Toplevel\" \"on-menu\")\n"
    "(register-event-handler \"Exit\" \"Toplevel\" \"on-exit\")\n";

struct Commands : morvarun::Morva {
    HWND main = nullptr;
    Commands()
    {
        std::string dir = morvatest::ScratchDir("morva-main-commands");
        REQUIRE(morvatest::WriteFile(dir + "\\commands.clp", script));
        Start("-nobanner -server -port $SERVICE -clips commands.clp", {{"MORVA", dir}});
        REQUIRE(Connect());
        main = MainWindow();
    }
    void Command(HWND frame, int id) { PostMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void Settle() { morvatest::PumpUntil([] { return false; }, 500); }
};

}  // namespace

TEST_CASE_FIXTURE(Commands, "a veto of Exit keeps the program, in both frames' menus; \"quit\" still closes it")
{
    Command(main, 6);
    HWND browser = Browser(main);
    REQUIRE(browser != nullptr);
    Command(browser, 6);
    Settle();
    REQUIRE(run->Running());
    CHECK(Eval("(implode$ ?*seen*)") == "6 6");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(Commands, "\"morva-send-command\" goes round the handler: About and Load Application")
{
    Command(main, 63);
    Command(main, 28);
    std::string about = AnswerBox("About Morva");
    CHECK(about.find("Morva is a hypertext-based diagram editor") != std::string::npos);
    CHECK(about.find("CLIPS 6.30") != std::string::npos);
    CHECK(about.find("K free memory") != std::string::npos);
    Command(main, 26);
    CHECK(AnswerBox("Applications") ==
          "No application assocations have been defined.\nPlease edit the associations from the Preferences dialog.");
    Settle();
    REQUIRE(run->Running());
    // 63 itself was vetoed: one About box only.
    CHECK(Eval("(implode$ ?*seen*)") == "63 28 26");
    CHECK(morvatest::WaitForBox(Pid(), "About Morva", 200) == nullptr);
    CHECK(Quit());
}

TEST_CASE_FIXTURE(Commands, "a refusing \"Exit\" handler keeps the program running; agreeing, the close ends it")
{
    Eval("(bind ?*exit* 0)");
    PostMessageA(main, WM_CLOSE, 0, 0);
    Settle();
    REQUIRE(run->Running());
    CHECK(Eval("(+ 1 2)") == "3");
    Eval("(bind ?*exit* 1)");
    client.Disconnect();
    CHECK(Close());
}

TEST_CASE_FIXTURE(Commands, "Show Development Window opens it; the close takes it down with the program")
{
    Command(main, 44);
    CHECK(morvatest::WaitForWindow(Pid(), "Morva Developer", morvarun::patience) != nullptr);
    CHECK(Eval("(implode$ ?*seen*)") == "44");
    client.Disconnect();
    CHECK(Close());
}
