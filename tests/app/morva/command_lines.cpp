// The program's command line as a user types it: the boxes of a missing value, an invalid
// option and the old window-mode options, the script server only with "-server", and the script
// file found on the search path that "MORVA" names.
#include "morva_fixture.h"

namespace {

// The box a command line gives, its text, and whether the program went on to its main window.
struct BoxRow {
    const char* arguments;
    const char* caption;
    const char* text;
};

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "wrong command lines are reported and the program starts all the same")
{
    const BoxRow rows[] = {
        {"-nobanner -f", "Morva Error", "-f must take a filename!"},
        {"-nobanner -path", "Morva Error", "-p must take a path!"},
        {"-nobanner -mdi", "Morva warning",
         "Sorry, the -mdi option is no longer valid.\nPlease specify MDI/SDI via the preferences dialog box."},
        {"-nobanner -clips s.clp", "Morva Error", "Could not find CLIPS file s.clp."},
    };
    for (const BoxRow& row : rows) {
        std::string arguments = row.arguments;
        CAPTURE(arguments);
        Start(row.arguments, {{"MORVA", ""}});
        CHECK(AnswerBox(row.caption) == row.text);
        CHECK(MainWindow() != nullptr);
        CHECK(Close());
    }
}

TEST_CASE_FIXTURE(morvarun::Morva, "an invalid option stops the reading: a \"-server\" after it is not read")
{
    Start("-nobanner -p x -server -port $SERVICE");
    CHECK(AnswerBox("Morva Error") == "Invalid command-line option");
    REQUIRE(MainWindow() != nullptr);
    CHECK_FALSE(client.Connect(service, "morva", 1000));
    CHECK(Close());
}

TEST_CASE_FIXTURE(morvarun::Morva, "the script server exists with \"-server\" only")
{
    Start("-nobanner -port $SERVICE");
    REQUIRE(MainWindow() != nullptr);
    CHECK_FALSE(client.Connect(service, "morva", 1000));
    CHECK(Close());

    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    CHECK(Eval("(+ 40 2)") == "42");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "\"-clips\" runs a script file that only the search path of \"MORVA\" holds")
{
    std::string dir = morvatest::ScratchDir("morva-clips");
    REQUIRE(morvatest::WriteFile(dir + "\\s.clp", "(defglobal ?*ran* = 17)\n"));
    Start("-nobanner -server -port $SERVICE -clips s.clp", {{"MORVA", dir}});
    REQUIRE(Connect());
    CHECK(Eval("?*ran*") == "17");
    CHECK(Quit());
}
