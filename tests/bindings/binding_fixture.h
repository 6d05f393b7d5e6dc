// The library and the engine with the bindings installed, and a script of callbacks loaded from
// the fixtures (windows.clp unless a test names another); the callbacks note what they saw in
// ?*log*.
#ifndef MORVA_TESTS_BINDINGS_BINDING_FIXTURE_H
#define MORVA_TESTS_BINDINGS_BINDING_FIXTURE_H

#include "scripthost/script_fixture.h"

#include <string>
#include <vector>

#include "bindings/ScriptBindings.h"
#include "bindings/ScriptRouting.h"
#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "support/library_fixture.h"
#include "windows/qzApp.h"
#include "windows/qzPanel.h"

namespace bindingtest {

struct PlainApp : public qzApp {
    qzWindow* OnInit() override { return nullptr; }
};

// The bindings' registrars are installed before the engine starts, which happens once.
struct Installed {
    Installed() { InstallScriptBindings(); }
};

struct Running {
    Installed installed;
    PlainApp app;
    scripttest::Engine engine;
    explicit Running(const char* script = "windows.clp")
    {
        REQUIRE(qzEntryInit(GetModuleHandleA(nullptr), (LPSTR) "", SW_SHOW));
        EvaluateScriptCommand((std::string("(load \"" MORVA_BINDINGS_FIXTURES "/") + script + "\")").c_str());
        REQUIRE(scripttest::Text("?*log*") == "");
        engine.Clear();
    }
    ~Running()
    {
        EvaluateScriptCommand("(clean-windows)");
        app.DeletePendingObjects();
        qzEntryCleanUp();
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    std::string Log()
    {
        std::string log = scripttest::Text("?*log*");
        EvaluateScriptCommand("(bind ?*log* \"\")");
        return log;
    }
};

inline long Integer(const std::string& expression) { return scripttest::Integer(expression.c_str()); }
inline std::string Text(const std::string& expression) { return scripttest::Text(expression.c_str()); }
inline std::string Id(long id) { return std::to_string(id); }
// A path for a script string: forward slashes need no escaping.
inline std::string ScriptPath(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// A table of calls: each call's result and the error lines it writes.
struct Row {
    std::string call;
    long result;
    std::string errors;
};

inline void CheckRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        CAPTURE(row.call);
        scripttest::scriptErrors.clear();
        CHECK(Integer(row.call) == row.result);
        CHECK(scripttest::scriptErrors == row.errors);
    }
}

// A plain panel that routes its commands as the script panels do, so tests can tell whether an
// item's command reached its panel.
class CommandPanel : public qzPanel
{
public:
    CommandPanel(qzWindow* parent, int x, int y, int width, int height) : qzPanel(parent, x, y, width, height)
    {
        id = EnterRoutingObject(this, QZ_CLASSINFO(qzPanel));
    }
    ~CommandPanel() override { LeaveRoutingObject(this); }
    void OnCommand(qzWindow* item, qzCommandEvent* event) override
    {
        ScriptEventArgs args;
        args.other = item;
        RouteOrRunBase(
            this, QZ_CLASSINFO(qzPanel), "OnCommand", args,
            [&] {
                qzPanel::OnCommand(item, event);
                return 0L;
            },
            (qzObject*)event, QZ_CLASSINFO(qzCommandEvent));
    }
    long id = 0;
};

}  // namespace bindingtest

#endif
