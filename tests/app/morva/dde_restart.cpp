// The development DDE server's "R" as another program sends it: the application is reset and
// started again with the command line that follows the letter. A refusing reset handler keeps
// the application; "R" served while a script is running (in its yield) clears the engine and
// reads the new command line only once that script has returned, never over the old one.
#include "morva_fixture.h"

namespace {

// The first application: answers its reset with ?*allow*, and (wait-for-file) starts a timer
// whose handler yields until the file named by ?*stop* exists.
const char* const firstApplication =
    "(defglobal ?*allow* = 0 ?*waiting* = 0 ?*stop* = \"\" ?*timer* = 0)\n"
    "(deffunction first-app () 1)\n"
    "(deffunction on-reset () ?*allow*)\n"
    "(register-event-handler \"OnMorvaReset\" \"Toplevel\" \"on-reset\")\n"
    "(deffunction on-tick (?id)\n"
    "  (timer-stop ?id)\n"
    "  (bind ?*waiting* 1)\n"
    "  (while (= (file-exists ?*stop*) 0) do (yield))\n"
    "  (bind ?*waiting* 2))\n"
    "(deffunction wait-for-file (?file)\n"
    "  (bind ?*stop* ?file)\n"
    "  (bind ?*timer* (timer-create))\n"
    "  (object-add-callback ?*timer* \"Notify\" \"on-tick\")\n"
    "  (timer-start ?*timer* 50))\n";

const char* const secondApplication = "(deffunction second-app () 2)\n";

struct Restart : morvarun::Morva {
    std::string dir;
    HWND main = nullptr;
    // The development server's conversation.
    morvatest::DdeClient developer;
    Restart()
    {
        dir = morvatest::ScratchDir("morva-dde-restart");
        REQUIRE(morvatest::WriteFile(dir + "\\first.clp", firstApplication));
        REQUIRE(morvatest::WriteFile(dir + "\\second.clp", secondApplication));
        // The development server runs only when switched on.
        WriteProfileStringA("morva", "devServer", "1");
        Start("-nobanner -server -port $SERVICE -clips first.clp", {{"MORVA", dir}});
        REQUIRE(Connect());
        main = MainWindow();
        REQUIRE(developer.Connect("MORVA", "MORVA", morvarun::patience));
    }
    ~Restart() { developer.Disconnect(); }
};

}  // namespace

TEST_CASE_FIXTURE(Restart, "\"R\" resets the application and runs the new command line; a refused reset keeps it")
{
    CHECK_FALSE(developer.Execute("R -nobanner -clips second.clp"));
    CHECK(Eval("(first-app)") == "1");
    CHECK(Eval("(second-app)") == "<no data>");

    Eval("(bind ?*allow* 1)");
    CHECK(developer.Execute("R -nobanner -clips second.clp"));
    CHECK(Eval("(second-app)") == "2");
    CHECK(Eval("(first-app)") == "<no data>");
    CHECK(Eval("?*allow*") == "<no data>");
    // The frames stay: the main frame with its "Browser" child.
    CHECK(MainWindow(0) == main);
    CHECK(Browser(main) != nullptr);
    developer.Disconnect();
    CHECK(Quit());
}

TEST_CASE_FIXTURE(Restart, "\"R\" served while a script runs waits for it to return before clearing the engine")
{
    std::string stop = dir + "\\stop";
    for (char& c : stop)
        if (c == '\\')
            c = '/';
    Eval("(bind ?*allow* 1)");
    Eval("(wait-for-file \"" + stop + "\")");
    REQUIRE(morvatest::PumpUntil([this] { return Eval("?*waiting*") == "1"; }, morvarun::patience));

    CHECK(developer.Execute("R -nobanner -clips second.clp"));
    // The old application still runs; the new one is not loaded over it.
    CHECK(Eval("(first-app)") == "1");
    CHECK(Eval("(second-app)") == "<no data>");

    REQUIRE(morvatest::WriteFile(stop, "stop"));
    CHECK(morvatest::PumpUntil([this] { return Eval("(second-app)") == "2"; }, morvarun::patience));
    CHECK(Eval("(first-app)") == "<no data>");
    CHECK(Browser(main) != nullptr);
    developer.Disconnect();
    CHECK(Quit());
}
