// The development window's console: the command line, the line buffer, and when output opens
// the window or is dropped.
#include "host_fixture.h"

#include "scripthost/ScriptErrorStream.h"

using hosttest::Console;
using hosttest::Host;
using hosttest::Type;

TEST_CASE("console: a typed command is echoed after the prompt, its value follows, the line empties")
{
    // A fresh Host at the top of each test, followed by ShowDeveloperWindow, is the pattern here.
    // Where the window is not shown first, the test is about what happens while it is closed.
    Host host;
    ShowDeveloperWindow();
    REQUIRE(DeveloperWindowOpen());
    Type("(+ 1 2)");
    // The whole console is compared, so the prompt, the echo, the value and both line ends must
    // match with nothing between them.
    CHECK(Console() == "CLIPS> (+ 1 2)\n3\n");
    CHECK(std::string(DeveloperFrame()->GetCommandLine()->GetValue()).empty());

    // An error of the command shows too, and the next command still runs.
    Type("(no-such-function)");
    CHECK(Console().find("no-such-function") != std::string::npos);
    Type("(* 2 21)");
    // The tail is 19 characters: 7 for the prompt with its space, 8 for the command, a line end, 2
    // digits and a line end. Comparing just the tail leaves the wording of the earlier error open.
    CHECK(Console().substr(Console().size() - 19) == "CLIPS> (* 2 21)\n42\n");
}

TEST_CASE("start-up: every watch item of the engine is on")
{
    Host host;
    for (const char* item : {"facts", "rules", "activations", "compilations", "statistics", "globals", "deffunctions",
                             "instances", "focus"}) {
        INFO(std::string(item));
        // The engine answers 1 for on, 0 for off and -1 for a name it does not know, so comparing
        // with 1 also catches a misspelt item.
        CHECK(EnvGetWatchItem(ScriptEnvironment(), item) == 1);
    }
}

TEST_CASE("console: output without a line end goes in pieces of 200; a command's last partial line is flushed")
{
    Host host;
    ShowDeveloperWindow();
    // Of 450 characters two pieces of 200 reach the console at once and 50 wait in the buffer for
    // the flush. The returned count covers the waiting ones too.
    std::string long_text(450, 'x');
    CHECK(WriteDeveloperOutput(long_text.c_str()) == 450);
    CHECK(Console() == std::string(400, 'x'));
    FlushDeveloperOutput();
    CHECK(Console() == long_text);

    ClearDeveloperConsole();
    Type("(printout t \"no end\")");
    // The test itself does not flush here, so the partial line can show only because running the
    // command flushed it.
    CHECK(Console() == "CLIPS> (printout t \"no end\")\nno end");
}

TEST_CASE("console: with the window closed output is dropped; errors open it while showErrors is on")
{
    // doctest runs the test body again for each SUBCASE, so each one starts with its own Host and
    // a closed window.
    Host host;
    SUBCASE("showErrors off: everything is dropped")
    {
        scriptHostSettings->showErrors = 0;
        EvaluateScriptCommand("(printout t \"to stdout\" crlf)");
        EvaluateScriptCommand("(printout werror \"to werror\" crlf)");
        EvaluateScriptCommand("(no-such-function)");
        CHECK(!DeveloperWindowOpen());
        // Opened only after the three outputs: text that had been held back instead of dropped
        // would turn up in this window.
        ShowDeveloperWindow();
        CHECK(Console() == "");
    }
    SUBCASE("showErrors on: standard output is dropped, error output opens the window")
    {
        EvaluateScriptCommand("(printout t \"to stdout\" crlf)");
        CHECK(!DeveloperWindowOpen());
        EvaluateScriptCommand("(printout werror \"to werror\" crlf)");
        REQUIRE(DeveloperWindowOpen());
        // The exact match also proves that the earlier standard output was not kept for the window
        // that the error opened.
        CHECK(Console() == "to werror\n");
        // Open now: every routed name reaches it, the engine's warnings among them.
        EvaluateScriptCommand("(printout wwarning \"a warning\" crlf)");
        EvaluateScriptCommand("(printout wdisplay \"shown\" crlf)");
        CHECK(Console() == "to werror\na warning\nshown\n");
    }
    SUBCASE("the script error stream always opens the window")
    {
        scriptHostSettings->showErrors = 0;
        scriptErrorStream << "Error in something: could not find object " << 12L << ".\n";
        REQUIRE(DeveloperWindowOpen());
        CHECK(Console() == "Error in something: could not find object 12.\n");
    }
    SUBCASE("a partial line pending when the window closes is not shown by the next window")
    {
        ShowDeveloperWindow();
        // Eleven characters without a line end stay below the 200 that force a piece out, so they
        // are still in the buffer at the close.
        WriteDeveloperOutput("half a line");
        CloseDeveloperWindow();
        CHECK(!DeveloperWindowOpen());
        ShowDeveloperWindow();
        // Without this flush a leftover would stay hidden in the buffer and the check below would
        // prove nothing.
        FlushDeveloperOutput();
        CHECK(Console() == "");
    }
}

TEST_CASE("console: closing stores the geometry unless iconised; showing again restores an iconised window")
{
    Host host;
    // Set before the window is shown, because the frame takes its position from the settings as it
    // opens.
    scriptHostSettings->devWindowX = 120;
    scriptHostSettings->devWindowY = 130;
    ShowDeveloperWindow();
    vkDeveloperFrame* frame = DeveloperFrame();
    int x = 0, y = 0;
    frame->GetPosition(&x, &y);
    CHECK(x == 120);
    CHECK(y == 130);
    frame->SetSize(50, 60, 420, 330, 0);
    CloseDeveloperWindow();
    CHECK(!DeveloperWindowOpen());
    CHECK(scriptHostSettings->devWindowX == 50);
    CHECK(scriptHostSettings->devWindowY == 60);
    CHECK(scriptHostSettings->devWindowWidth == 420);
    CHECK(scriptHostSettings->devWindowHeight == 330);

    ShowDeveloperWindow();
    frame = DeveloperFrame();
    frame->Iconize(TRUE);
    REQUIRE(frame->Iconized());
    ShowDeveloperWindow();
    // The same pointer shows that the second call brought back the existing frame and made no new
    // one.
    CHECK(DeveloperFrame() == frame);
    CHECK(!frame->Iconized());
    frame->Iconize(TRUE);
    // These numbers differ from the stored ones, so a store made while iconised would be seen
    // below; 50 and 420 must survive from the first close.
    frame->SetSize(1, 2, 300, 200, 0);
    CloseDeveloperWindow();
    CHECK(scriptHostSettings->devWindowX == 50);
    CHECK(scriptHostSettings->devWindowWidth == 420);
}

TEST_CASE("console: the layout keeps the toolbar, the command line and the console stacked")
{
    Host host;
    ShowDeveloperWindow();
    vkDeveloperFrame* frame = DeveloperFrame();
    frame->SetSize(10, 10, 600, 500, 0);
    int w = 0, h = 0;
    frame->GetClientSize(&w, &h);
    int lineX = 0, lineY = 0, lineWidth = 0, lineHeight = 0;
    frame->GetCommandLine()->GetPosition(&lineX, &lineY);
    frame->GetCommandLine()->GetSize(&lineWidth, &lineHeight);
    CHECK(lineX == 2);
    CHECK(lineWidth == w - 2 - 5);
    // The command line keeps 5 pixels below it within the panel. With lineY 30 and lineHeight 20,
    // for instance, the panel height is 55.
    int panelHeight = lineY + lineHeight + 5;
    int consoleX = -1, consoleY = -1, consoleWidth = 0, consoleHeight = 0;
    frame->GetConsole()->GetPosition(&consoleX, &consoleY);
    frame->GetConsole()->GetSize(&consoleWidth, &consoleHeight);
    CHECK(consoleX == 0);
    CHECK(consoleY == 28 + panelHeight);
    CHECK(consoleWidth == w);
    // Start and height add up to the client height, 28 + panelHeight + (h - panelHeight - 28) = h,
    // so the console reaches the bottom edge without a gap.
    CHECK(consoleHeight == h - panelHeight - 28);
}
