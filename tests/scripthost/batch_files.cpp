// Batch files of engine commands run to their end before RunBatchFile returns.
#include "script_fixture.h"
#include "scripthost/ScriptStackGuard.h"

#include <string>
#include <vector>

#include "support/dialog_answerer.h"
#include "support/test_paths.h"
#include "windows/qzCommonDialogs.h"

namespace {

std::string Write(const std::string& dir, const char* name, const std::string& text)
{
    std::string path = dir + "\\" + name;
    REQUIRE(morvatest::WriteFile(path, text));
    return path;
}

}  // namespace

TEST_CASE("a batch file runs whole before the call returns; a failing or halting command stops nothing")
{
    scripttest::Engine engine;
    std::string dir = morvatest::ScratchDir("batch_whole");
    std::string path = Write(dir, "steps.clp",
                             "(defglobal ?*x* = 0)\n"
                             "(bind ?*x* 1)\n"
                             "(no-such-function)\n"
                             "(halt)\n"
                             "; a comment line\n"
                             "(deffunction add-two (?n)\r\n"
                             "   (+ ?n 2))\r\n"
                             "(bind ?*x* (add-two ?*x*))\n"
                             "(bind ?*x* (* ?*x* 10))");  // no line end after the last command
    CHECK(RunBatchFile(path.c_str()) == 0);
    CHECK(scripttest::Integer("?*x*") == 30);
    // The lines are echoed as they are read, like the engine's own batch; values are echoed
    // only while the print-result flag is on (it is, outside silent evaluations).
    CHECK(scripttest::engineOut.find("(bind ?*x* 1)\n1\n") != std::string::npos);
    CHECK(scripttest::engineErr.find("no-such-function") != std::string::npos);
}

TEST_CASE("a batch started inside a batch runs its file whole, and the outer file goes on where it was")
{
    scripttest::Engine engine;
    std::string dir = morvatest::ScratchDir("batch_nested");
    std::string inner = Write(dir, "inner.clp", "(bind ?*order* (str-cat ?*order* \"b\"))\n"
                                                "(bind ?*order* (str-cat ?*order* \"c\"))\n");
    // Forward slashes: inside a script string a backslash escapes the next character.
    std::string innerPath = inner;
    for (char& c : innerPath)
        if (c == '\\')
            c = '/';
    std::string outer = Write(dir, "outer.clp",
                              "(defglobal ?*order* = \"a\")\n"
                              "(run-batch \"" + innerPath + "\")\n"
                              "(bind ?*order* (str-cat ?*order* \"d\"))\n");
    CHECK(RunBatchFile(outer.c_str()) == 0);
    CHECK(scripttest::Text("?*order*") == "abcd");
}

TEST_CASE("a missing batch file shows the box and runs nothing")
{
    scripttest::Engine engine;
    std::vector<morvatest::SeenDialog> boxes;
    morvatest::DialogAnswerer answerer([&](HWND box) {
        morvatest::DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const morvatest::SeenDialog& seen) {
            boxes.push_back(seen);
            morvatest::DialogAnswerer::Press(shown, IDOK);
        });
    });
    CHECK(RunBatchFile("C:\\no\\such\\file.clp") == qzOK);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "Brintle problem");
    CHECK(boxes[0].text == "Cannot find CLIPS file C:\\no\\such\\file.clp");
    CHECK(boxes[0].buttons == std::vector<std::string>{"OK"});
}

TEST_CASE("every stop of a batch says where and why")
{
    scripttest::Engine engine;
    std::string dir = morvatest::ScratchDir("batch_stops");
    // A file that runs itself stops at the nesting limit, once, naming the file and its line.
    std::string self = Write(dir, "self.clp", "");
    std::string selfPath = self;
    for (char& c : selfPath)
        c = c == '\\' ? '/' : c;
    Write(dir, "self.clp", "(bind ?*depth* (+ ?*depth* 1))\n(run-batch \"" + selfPath + "\")\n");
    EvaluateScriptCommand("(defglobal ?*depth* = 0)");
    CHECK(RunBatchFile(self.c_str()) == 0);
    CHECK(scripttest::Integer("?*depth*") == ScriptBatchNestingLimit);
    std::string refusal = "[MORVA3] Batch file " + selfPath + " not run from line 2 of " + selfPath +
                          ": batch files nest at most 64 deep.\n";
    CHECK(scripttest::engineErr == refusal);

    // A command cut off by the end of the file is not run, and said.
    engine.Clear();
    std::string cut = Write(dir, "cut.clp", "(defglobal ?*x* = 1)\n\n(bind ?*x*\n   (+ 1 ; a comment\n");
    CHECK(RunBatchFile(cut.c_str()) == 0);
    CHECK(scripttest::Integer("?*x*") == 1);
    CHECK(scripttest::engineErr == "[MORVA4] Batch file " + cut +
                                       " ended inside the command that starts at line 3; it was not run.\n");
    // Blanks and comments after the last command are no command.
    engine.Clear();
    std::string tail = Write(dir, "tail.clp", "(bind ?*x* 2)\n; done\n\n");
    CHECK(RunBatchFile(tail.c_str()) == 0);
    CHECK(scripttest::Integer("?*x*") == 2);
    CHECK(scripttest::engineErr.empty());
}

TEST_CASE("a command nested deeper than the stack holds fails alone; the batch goes on after it")
{
    scripttest::Engine engine;
    std::string deep;
    for (int i = 0; i < 20000; i++)
        deep += "(+ 1 ";
    deep += "0" + std::string(20000, ')');
    std::string path = Write(morvatest::ScratchDir("batch_deep"), "deep.clp",
                             "(defglobal ?*after* = 0 ?*deep* = 0)\n(bind ?*deep* " + deep + ")\n(bind ?*after* 1)\n");
    // 2 MB less room than the test program has: the command needs more.
    size_t saved = scriptStackReserve;
    scriptStackReserve = ScriptStackRoom() - 2 * 1024 * 1024;
    CHECK(RunBatchFile(path.c_str()) == 0);
    scriptStackReserve = saved;
    CHECK(scripttest::engineErr.find("[MORVA2] Script text nested too deeply") != std::string::npos);
    CHECK(scripttest::Integer("?*after*") == 1);
    CHECK(scripttest::Integer("?*deep*") == 0);
}
