// A running application with one frame that scripts know by id, the bindings installed and a
// fixture of script functions loaded: the setting of the window families' script tests.
#ifndef MORVA_TESTS_BINDINGS_FRAME_FIXTURE_H
#define MORVA_TESTS_BINDINGS_FRAME_FIXTURE_H

#include "scripthost/script_fixture.h"

#include <string>

#include "bindings/ScriptBindings.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"

namespace bindingtest {

struct PlainApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

inline void Pump()
{
    for (int i = 0; i < 20; i++)
        qzYield();
}

struct WithFrame {
    PlainApp app;
    scripttest::Engine engine;
    qzFrame* frame = nullptr;
    long frameId = 0;
    // Loads the fixture file of that name from the bindings' fixtures.
    WithFrame(const char* fixture, int width, int height)
    {
        InstallScriptBindings();
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        frame = new qzFrame(nullptr, "Scripts", 20, 20, width, height);
        frame->Show(TRUE);
        frameId = AddScriptObject(frame);
        EvaluateScriptCommand(("(load \"" MORVA_BINDINGS_FIXTURES "/" + std::string(fixture) + "\")").c_str());
        engine.Clear();
    }
    ~WithFrame()
    {
        DeleteFrame();
        app.DeletePendingObjects();
        qzEntryCleanUp();
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // The frame goes, with the windows inside it.
    void DeleteFrame()
    {
        if (!frame)
            return;
        RemoveScriptObject(frame);
        delete frame;
        frame = nullptr;
    }
    // What the fixture's callbacks noted in ?*log* since the last call.
    std::string Log()
    {
        std::string log = scripttest::Text("?*log*");
        EvaluateScriptCommand("(bind ?*log* \"\")");
        return log;
    }
};

// "(name id rest)".
inline std::string Call(const char* name, long id, const std::string& rest = "")
{
    return "(" + std::string(name) + " " + std::to_string(id) + (rest.empty() ? "" : " " + rest) + ")";
}

}  // namespace bindingtest

#endif
