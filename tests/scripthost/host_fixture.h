// The class library and the whole script host, started once for the test program as the
// application starts them: the development window's console then shows what the engine and
// the script functions print.
#ifndef MORVA_TESTS_SCRIPTHOST_HOST_FIXTURE_H
#define MORVA_TESTS_SCRIPTHOST_HOST_FIXTURE_H

#include <doctest/doctest.h>

#include <string>

#include "controls/qzText.h"
#include "controls/qzTextWindow.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/DeveloperWindow.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptHost.h"
#include "support/library_fixture.h"
#include "windows/qzApp.h"

// The engine's accessor macros take the names of the text items' own.
#undef GetValue
#undef SetValue

namespace hosttest {

inline morvatest::NoWindowApp& App()
{
    static morvatest::NoWindowApp app;
    return app;
}

// Starts the library and the script host on first use; each test begins with the window
// closed, the engine cleared and the settings at their defaults.
struct Host {
    Host()
    {
        static bool started = false;
        if (!started) {
            started = true;
            App();
            REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
            InitScriptHost();
        }
        REQUIRE(ScriptHostRunning());
        Reset();
    }
    ~Host() { Reset(); }
    static void Reset()
    {
        CloseDeveloperWindow();
        morvatest::Pump();
        App().DeletePendingObjects();
        *scriptHostSettings = ScriptHostSettings();
        EvaluateScriptCommand("(clear)");
    }
};

// The console's text with the control's line ends made plain; empty while the window is closed.
inline std::string Console()
{
    vkDeveloperFrame* frame = DeveloperFrame();
    if (!frame)
        return "";
    ShowDeveloperOutput();
    char* text = frame->GetConsole()->GetContents();
    std::string plain;
    for (const char* c = text; *c; c++)
        if (*c != '\r')
            plain += *c;
    delete[] text;
    return plain;
}

// Types the text at the command line and presses Enter.
inline void Type(const char* text)
{
    vkDeveloperFrame* frame = DeveloperFrame();
    REQUIRE(frame);
    frame->GetCommandLine()->SetValue(text);
    frame->RunCommandLine();
}

}  // namespace hosttest

#endif
