// The engine starts on its first use, not with the script host: a host that ends before any use
// never makes it, and the first use brings the engine up as the host's start did (the router
// that opens the development window on an error, every watch on). The host ends here, so the
// file runs on its own.
#include "host_fixture.h"

TEST_CASE("engine start: waits for the first use; an unused host ends without one")
{
    hosttest::App();
    REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
    InitScriptHost();
    REQUIRE(ScriptHostRunning());
    CHECK(!StartedScriptEnvironment());
    // Clearing garbage and closing the window have nothing to do in an engine that never ran.
    CleanScriptGarbage();
    CloseDeveloperWindow();
    CHECK(!StartedScriptEnvironment());

    ExitScriptHost();
    CHECK(!StartedScriptEnvironment());
    CHECK(!ScriptEnvironment());

    // Started again, the first use makes the engine, set up as the host sets it up.
    InitScriptHost();
    CHECK(!StartedScriptEnvironment());
    void* env = ScriptEnvironment();
    REQUIRE(env);
    CHECK(StartedScriptEnvironment() == env);
    CHECK(EnvGetWatchItem(env, "rules") == 1);
    CHECK(EnvGetWatchItem(env, "compilations") == 1);
    scriptHostSettings->showErrors = 1;
    EvaluateScriptCommand("(printout werror \"seen\" crlf)");
    CHECK(DeveloperWindowOpen());
    CHECK(hosttest::Console().find("seen") != std::string::npos);
    CloseDeveloperWindow();
    morvatest::Pump();
    ExitScriptHost();
}
