// The program against deep scripts and long executes from a DDE peer, from "-clips" and from a
// batch file: every one answers, or is refused with an error line, and the program serves on.
#include "morva_fixture.h"

#include <string>

namespace {

// (+ 1 (+ 1 ... 0)): its value is the depth.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; i++)
        text += "(+ 1 ";
    text += "0";
    text.append((size_t)depth, ')');
    return text;
}

const char* const recursion = "(deffunction rr (?n) (if (> ?n 0) then (rr (- ?n 1)) else 0))";

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "a DDE peer's deep scripts answer or fail, and the next execute works")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    CHECK(Eval(std::string("(build \"") + recursion + "\")") == "TRUE");
    CHECK(Eval("(rr 3000)") == "0");
    for (const char* tooDeep : {"(rr 100000)", "(rr 1000000)"}) {
        CAPTURE(tooDeep);
        CHECK(Eval(tooDeep) == "<no data>");
        std::string type;
        CHECK(client.Request("type", &type));
        CHECK(type == "unknown");
        CHECK(Eval("(+ 1 2)") == "3");
    }
    CHECK(Eval(Nested(10000)) == "10000");
    // Deeper than the stack allows, yet under the largest execute the server takes (7 bytes a level).
    CHECK(Eval(Nested(140000)) == "<no data>");
    CHECK(Eval("(* 6 7)") == "42");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "an execute longer than the transfer buffer is evaluated whole")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    // A cut string would not parse: the length proves the whole text was read.
    CHECK(Eval("(str-length \"" + std::string(4990, 'x') + "\")") == "4990");
    // Refused when short, it stays refused when padded past where the text used to be cut.
    std::string padded = "(+ 40 2 nonsense" + std::string(5000, ' ') + ")";
    CHECK(Eval(padded) == "<no data>");
    std::string megabyte = "(+ 40 2" + std::string(1000000, ' ') + ")";
    CHECK(Eval(megabyte) == "42");
    CHECK(Eval("(+ 1 2)") == "3");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "deep scripts of a \"-clips\" batch file show their error lines and the file goes on")
{
    std::string dir = morvatest::ScratchDir("morva-deep-clips");
    // The deep expression first: its line is echoed into the console before it is read. No
    // watch trace: the calls on the way down would fill the console past its limit.
    REQUIRE(morvatest::WriteFile(dir + "\\deep.clp", "(unwatch all)\n(defglobal ?*nested* = 0)\n"
                                                    "(bind ?*nested* " + Nested(100000) + ")\n"
                                                    "(defglobal ?*after-nested* = 1)\n" +
                                                    recursion + "\n(rr 100000)\n(defglobal ?*after-recursion* = 2)\n"));
    WriteProfileStringA("morva", "showErrors", "1");
    Start("-nobanner -server -port $SERVICE -clips deep.clp", {{"MORVA", dir}});
    REQUIRE(Connect());
    CHECK(Eval("?*nested*") == "0");
    CHECK(Eval("(+ ?*after-nested* ?*after-recursion*)") == "3");
    std::string console = morvarun::DeveloperConsole(Pid());
    size_t text = console.find("[MORVA2] Script text nested too deeply for the program's stack; reading stopped.");
    size_t calls = console.find("[MORVA1] Script nested too deeply for the program's stack; evaluation halted.");
    CHECK(text != std::string::npos);
    CHECK(calls != std::string::npos);
    CHECK(text < calls);
    CHECK(Quit());
}
