// Scripts nested deeper than the stack holds: every kind of recursion and nesting ends in an
// error line and a halted evaluation, never a crash, and the engine serves the next command.
#include "script_fixture.h"

#include <string>

#include "scripthost/ScriptStackGuard.h"
#include "support/test_paths.h"

namespace {

// An expression of the given depth: (+ 1 (+ 1 ... 0)), whose value is the depth.
std::string Nested(int depth, const char* inner = "0")
{
    std::string text;
    text.reserve((size_t)depth * 7 + 16);
    for (int i = 0; i < depth; i++)
        text += "(+ 1 ";
    text += inner;
    text.append((size_t)depth, ')');
    return text;
}

// The engine still evaluates after the refusal, and the refusal is said.
void CheckRefusedAndServing(const char* message)
{
    CHECK(scripttest::engineErr.find(message) != std::string::npos);
    CHECK(scripttest::Integer("(+ 1 2)") == 3);
    CHECK_FALSE(GetHaltExecution(ScriptEnvironment()));
}

const char* const callsTooDeep = "[MORVA1] Script nested too deeply for the program's stack";
const char* const textTooDeep = "[MORVA2] Script text nested too deeply for the program's stack";

}  // namespace

TEST_CASE("the test program has the stack the scripts are sized for")
{
    scripttest::Engine engine;
    // 16 MB reserved at link time; this frame is near its top.
    CHECK(ScriptStackRoom() > (size_t)15 * 1024 * 1024);
    CHECK(scriptStackReserve == DefaultScriptStackReserve());
}

TEST_CASE("a deffunction recursing deeper than the stack holds is halted; shallower ones answer")
{
    scripttest::Engine engine;
    EvaluateScriptCommand("(deffunction rr (?n) (if (> ?n 0) then (rr (- ?n 1)) else 0))");
    CHECK(scripttest::Integer("(rr 3000)") == 0);
    CHECK(scripttest::engineErr.empty());

    CallbackResult.type = ScriptResultInteger;
    CallbackResult.integer = 77;
    EvaluateScriptCommand("(return-result (rr 1000000))");
    // Halted: the raiser's answer is what it was.
    CHECK(CallbackResult.type == ScriptResultInteger);
    CHECK(CallbackResult.integer == 77);
    CheckRefusedAndServing(callsTooDeep);

    // The development window's command line echoes; the halt does not outlive the command.
    engine.Clear();
    CHECK(RouteCommand("(rr 1000000)") == 1);
    SetHaltExecution(ScriptEnvironment(), FALSE);
    SetEvaluationError(ScriptEnvironment(), FALSE);
    CheckRefusedAndServing(callsTooDeep);
}

TEST_CASE("every road to recursion is stopped: methods, message handlers, instance creation, eval")
{
    scripttest::Engine engine;
    struct {
        const char* definitions;
        const char* call;
    } rows[] = {
        {"(deffunction bare () (bare))", "(bare)"},
        {"(defgeneric gg) (defmethod gg ((?n INTEGER)) (gg (+ ?n 1)))", "(gg 1)"},
        {"(defclass A (is-a USER)) (defmessage-handler A deeper (?n) (send ?self deeper (+ ?n 1)))",
         "(send (make-instance a of A) deeper 1)"},
        {"(defclass B (is-a USER)) (defmessage-handler B init after () (make-instance of B))", "(make-instance of B)"},
        {"(deffunction ev (?n) (eval (str-cat \"(ev \" (+ ?n 1) \")\")))", "(ev 1)"},
        {"(deffunction fc (?n) (funcall fc (+ ?n 1)))", "(fc 1)"},
    };
    for (const auto& row : rows) {
        std::string call = row.call;
        CAPTURE(call);
        engine.Clear();
        std::string definitions = row.definitions;
        // One construct per evaluation: only the first command of a text is read.
        for (size_t start = 0; start < definitions.size();) {
            size_t depth = 0, end = start;
            for (; end < definitions.size(); end++) {
                depth += definitions[end] == '(';
                if (definitions[end] == ')' && --depth == 0)
                    break;
            }
            CHECK(RouteCommand(definitions.substr(start, end + 1 - start).c_str()) == 0);
            start = end + 2;
        }
        REQUIRE(scripttest::engineErr.empty());
        EvaluateScriptCommand(row.call);
        // Recursion through eval may reach the end of the stack while it reads.
        CheckRefusedAndServing("nested too deeply for the program's stack");
        EvaluateScriptCommand("(clear)");
    }
}

TEST_CASE("an expression nested deeper than the stack holds is refused as it is read; 10,000 levels answer")
{
    scripttest::Engine engine;
    CHECK(scripttest::Integer(Nested(10000).c_str()) == 10000);
    CHECK(scripttest::engineErr.empty());

    std::string deep = Nested(300000);
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand(("(return-result " + deep + ")").c_str());
    CHECK(CallbackResult.type == ScriptResultNone);
    CheckRefusedAndServing(textTooDeep);

    // Text handed to the engine's own readers: eval, build, and a file loaded. The engine reads
    // a long string token in time that grows with its square, so these run with 2 MB less room
    // and a text that needs more than that.
    struct ReserveRaised {
        size_t saved = scriptStackReserve;
        ReserveRaised() { scriptStackReserve = ScriptStackRoom() - 2 * 1024 * 1024; }
        ~ReserveRaised() { scriptStackReserve = saved; }
    } raised;
    std::string tooDeep = Nested(20000);
    engine.Clear();
    EvaluateScriptCommand(("(eval \"" + tooDeep + "\")").c_str());
    CheckRefusedAndServing(textTooDeep);
    engine.Clear();
    EvaluateScriptCommand(("(build \"(deffunction too-deep () " + tooDeep + ")\")").c_str());
    CheckRefusedAndServing(textTooDeep);
    engine.Clear();
    std::string dir = morvatest::ScratchDir("deep_load");
    std::string path = dir + "\\deep.clp";
    REQUIRE(morvatest::WriteFile(path, "(deffunction too-deep () " + tooDeep + ")\n(deffunction after-it () 5)\n"));
    CHECK(LoadScriptConstructs(path.c_str()) == -1);
    CheckRefusedAndServing(textTooDeep);
}

TEST_CASE("a deep body run at the end of a deep recursion is halted too")
{
    scripttest::Engine engine;
    // The body parses at the top of the stack; it is evaluated with little room left.
    std::string body = Nested(20000);
    CHECK(RouteCommand(("(deffunction down (?n) (if (> ?n 0) then (down (- ?n 1)) else " + body + "))").c_str()) == 0);
    REQUIRE(scripttest::engineErr.empty());
    CHECK(scripttest::Integer("(down 10)") == 20000);
    EvaluateScriptCommand("(down 1000000)");
    CheckRefusedAndServing(callsTooDeep);
}

TEST_CASE("load and load* read their files as the engine did")
{
    scripttest::Engine engine;
    std::string dir = morvatest::ScratchDir("guarded_load");
    std::string good = dir + "\\good.clp";
    std::string bad = dir + "\\bad.clp";
    REQUIRE(morvatest::WriteFile(good, "(deffunction five () 5)\r\n(defglobal ?*g* = 7)\r\n"));
    REQUIRE(morvatest::WriteFile(bad, "(deffunction six () 6)\n\n(deffunction broken (\n"));
    for (std::string* path : {&good, &bad})
        for (char& c : *path)
            c = c == '\\' ? '/' : c;
    CHECK(RouteCommand(("(load \"" + good + "\")").c_str()) == 1);
    CHECK(scripttest::engineOut.find("TRUE") != std::string::npos);
    CHECK(scripttest::Integer("(+ (five) ?*g*)") == 12);
    engine.Clear();
    CHECK(RouteCommand(("(load* \"" + bad + "\")").c_str()) == 1);
    CHECK(scripttest::engineOut.find("FALSE") != std::string::npos);
    CHECK(scripttest::Integer("(six)") == 6);
    CHECK(scripttest::engineErr.find("(deffunction MAIN::broken") != std::string::npos);
    engine.Clear();
    CHECK(RouteCommand("(load \"no/such/file.clp\")") == 1);
    CHECK(scripttest::engineErr.find("no/such/file.clp") != std::string::npos);
}
