// The registration of every family of script functions: their order, the one engine name the
// script host replaces, and "batch" running its file before the call returns.
#include "script_fixture.h"

#include <string>
#include <vector>

#include "scripthost/GuiScriptFunctions.h"
#include "support/test_paths.h"

using scripttest::Integer;

namespace {

std::vector<std::string> order;

// Each family notes its name, and whether the general functions were there when it ran.
void Note(const char* family)
{
    Bool general = FindFunction(ScriptEnvironment(), "timer-create") != nullptr;
    Bool general2 = FindFunction(ScriptEnvironment(), "string-sort") != nullptr;
    order.push_back(std::string(family) + (general2 ? " after both" : general ? " after one" : ""));
}

}  // namespace

TEST_CASE("registration: the families in their order, the general registrars after the toolbar's")
{
    scripttest::Engine engine;
    GuiScriptFamilies saved = guiScriptFamilies;
    guiScriptFamilies = {
        [] { Note("gdi"); },      [] { Note("dde"); },  [] { Note("dc"); },   [] { Note("items"); },
        [] { Note("windows"); },  [] { Note("toolbar"); }, [] { Note("database"); }, [] { Note("grid"); },
        [] { Note("html"); },     [] { Note("kqml"); }, [] { Note("date"); },
    };
    order.clear();
    // A second environment runs the whole registration again while the test watches.
    void* second = CreateEnvironment();
    REQUIRE(second);
    guiScriptFamilies = saved;
    CHECK(order == std::vector<std::string>{"gdi", "dde", "dc", "items", "windows", "toolbar", "database after both",
                                            "grid after both", "html after both", "kqml after both",
                                            "date after both"});
    DestroyEnvironment(second);
    // Making an environment made it the engine's current one.
    SetCurrentEnvironment(ScriptEnvironment());
    // The default window family registers the callback functions.
    CHECK(FindFunction(ScriptEnvironment(), "window-add-callback") != nullptr);
    CHECK(FindFunction(ScriptEnvironment(), "return-result") != nullptr);
}

TEST_CASE("registration: of every name registered here only \"batch\" was the engine's, and it is replaced")
{
    scripttest::Engine engine;
    int count = 0;
    const char* const* names = ReplacedScriptFunctions(&count);
    std::vector<std::string> replaced(names, names + count);
    CHECK(replaced == std::vector<std::string>{"batch"});
    struct FunctionDefinition* batch = FindFunction(ScriptEnvironment(), "batch");
    REQUIRE(batch);
    CHECK(std::string(batch->actualFunctionName) == "clipsBatch");
}

TEST_CASE("batch runs its file to the end before the call returns")
{
    scripttest::Engine engine;
    std::string dir = morvatest::ScratchDir("script_batch");
    REQUIRE(morvatest::WriteFile(dir + "\\set.clp", "(bind ?*x* 42)\n(bind ?*x* (+ ?*x* 1))\n"));
    std::string path = dir + "\\set.clp";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    EvaluateScriptCommand("(defglobal ?*x* = 0)");
    // The engine's own batch would only queue the file: the value read right after it would
    // still be 0.
    CHECK(Integer(("(progn (batch \"" + path + "\") ?*x*)").c_str()) == 43);
}
