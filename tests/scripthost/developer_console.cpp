// The development window's console: the command line, the line buffer, and when output opens
// the window or is dropped.
#include "host_fixture.h"

#include "scripthost/ScriptErrorStream.h"

using hosttest::Console;
using hosttest::Host;
using hosttest::Type;

TEST_CASE("console: a typed command is echoed after the prompt, its value follows, the line empties")
{
    Host host;
    ShowDeveloperWindow();
    REQUIRE(DeveloperWindowOpen());
    Type("(+ 1 2)");
    CHECK(Console() == "CLIPS> (+ 1 2)\n3\n");
    CHECK(std::string(DeveloperFrame()->GetCommandLine()->GetValue()).empty());
}
