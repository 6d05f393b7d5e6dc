// Commands evaluated through the script host's router: sources of their own, silent evaluation,
// the echo of constants, malformed input, nesting and the engine's temporary values.
#include "script_fixture.h"

#include <string>

#include "foundation/qzString.h"
#include "scripthost/ScriptTimer.h"

using scripttest::engineErr;
using scripttest::engineOut;

TEST_CASE("each evaluation reads from a source named after the moved counter, also a null command")
{
    scripttest::Engine engine;
    long before = ScriptCommandCount();
    CHECK(RouteCommand(nullptr) == 0);
    CHECK(ScriptCommandCount() == before + 1);

    // The running call's own source is open while it runs; the previous one is closed.
    qzString ask("(return-result (source-open \"command%ld\"))", before + 2);
    EvaluateScriptCommand(ask);
    CHECK(CallbackResult.type == ScriptResultInteger);
    CHECK(CallbackResult.integer == 1);
    CHECK(ScriptCommandCount() == before + 2);
    EvaluateScriptCommand(ask);
    CHECK(CallbackResult.integer == 0);
    CHECK(ScriptCommandCount() == before + 3);
}

TEST_CASE("silent evaluation echoes no value; the router echoes the value of a call")
{
    scripttest::Engine engine;
    EvaluateScriptCommand("(+ 1 2)");
    CHECK(engineOut == "");
    CHECK(RouteCommand("(+ 1 2)") == 1);
    CHECK(engineOut == "3\n");
    engine.Clear();
    CHECK(RouteCommand("(create$ a \"b\" 3)") == 1);
    CHECK(engineOut == "(a \"b\" 3)\n");
    engine.Clear();
    // A void value is not echoed; what the call prints itself is.
    CHECK(RouteCommand("(printout t \"x\" crlf)") == 1);
    CHECK(engineOut == "x\n");
    CHECK(scriptPrintResult == 1);
}

TEST_CASE("constants and global variables are echoed even by a silent evaluation")
{
    scripttest::Engine engine;
    RouteCommand("(defglobal ?*g* = (create$ 1 2))");
    struct {
        const char* command;
        const char* echo;
    } cases[] = {
        {"hello", "hello\n"}, {"42", "42\n"}, {"2.5", "2.5\n"}, {"\"a text\"", "\"a text\"\n"}, {"?*g*", "(1 2)\n"},
    };
    for (auto& c : cases) {
        CAPTURE(c.command);
        engine.Clear();
        EvaluateScriptCommand(c.command);
        CHECK(engineOut == c.echo);
        CHECK(RouteCommand(c.command) == 1);
    }
}

TEST_CASE("input that is no command gives the two COMMLINE messages and 0")
{
    scripttest::Engine engine;
    CHECK(RouteCommand("") == 0);
    CHECK(engineErr == "[COMMLINE1] Expected a '(', constant, or global variable\n");
    engine.Clear();
    EvaluateScriptCommand(")");
    CHECK(engineErr == "[COMMLINE1] Expected a '(', constant, or global variable\n");
    engine.Clear();
    CHECK(RouteCommand("(1 2)") == 0);
    CHECK(engineErr == "[COMMLINE2] Expected a command.\n");
    engine.Clear();
    // A call that does not parse.
    CHECK(RouteCommand("(no-such-function 1)") == 0);
    CHECK(engineErr != "");
    CHECK(engineOut == "");
}

TEST_CASE("constructs are defined through the router; a faulty one reports its text")
{
    scripttest::Engine engine;
    CHECK(RouteCommand("(deffunction twice (?x) (* 2 ?x))") == 0);
    CHECK(scripttest::Integer("(twice 21)") == 42);
    engine.Clear();
    CHECK(RouteCommand("(deffunction broken (?x) (no-such-function ?x))") == 1);
    CHECK(engineErr.find("\nERROR:\n") != std::string::npos);
    CHECK(engineErr.find("(deffunction MAIN::broken") != std::string::npos);
}

TEST_CASE("only the first of two calls in one text is evaluated")
{
    scripttest::Engine engine;
    RouteCommand("(defglobal ?*a* = 0 ?*b* = 0)");
    EvaluateScriptCommand("(bind ?*a* 1) (bind ?*b* 2)");
    CHECK(scripttest::Integer("?*a*") == 1);
    CHECK(scripttest::Integer("?*b*") == 0);
}

TEST_CASE("a nested halt or error does not stop the evaluation it interrupted")
{
    scripttest::Engine engine;
    RouteCommand("(defglobal ?*after* = 0)");
    const char* inner[] = {"(halt)", "(no-such-function)", "(+ a 1)", ")"};
    for (const char* command : inner) {
        CAPTURE(command);
        EvaluateScriptCommand("(bind ?*after* 0)");
        EvaluateScriptCommand(qzString("(progn (nested \"%s\") (bind ?*after* 1))", command));
        CHECK(scripttest::Integer("?*after*") == 1);
    }
    // The shut-down's halt is a call like any other; it stops the rules.
    CHECK(HaltScriptEngine() == 1);
    CHECK(EnvGetHaltRules(engine.env));
    EnvSetHaltRules(engine.env, FALSE);
    // An inner silent evaluation leaves the outer echo as it was.
    engine.Clear();
    CHECK(RouteCommand("(progn (nested \"(+ 1 1)\") 7)") == 1);
    CHECK(engineOut == "7\n");
}

TEST_CASE("an evaluation runs nested through the yield in the middle of a running loop")
{
    scripttest::Engine engine;
    RouteCommand("(defglobal ?*ticks* = 0 ?*passes* = 0)");
    RouteCommand("(deffunction tick (?timer) (bind ?*ticks* (+ ?*ticks* 1)))");
    ScriptTimer timer;
    REQUIRE(qzcObjectAddCallback(ScriptObjectId(&timer), "Notify", "tick") == 1);
    REQUIRE(timer.Start(2));
    // Nothing but the yield dispatches the timer's message while the loop runs; the cap keeps a
    // fault from hanging the test.
    EvaluateScriptCommand("(while (and (= ?*ticks* 0) (< ?*passes* 20000000)) do (bind ?*passes* (+ ?*passes* 1)))");
    timer.Stop();
    CHECK(scripttest::Integer("?*ticks*") >= 1);
    CHECK(scripttest::Integer("?*passes*") < 20000000);
}

namespace {

// Steps run after the outermost evaluation; the first evaluates a command of its own.
std::string stepsSeen;
void FirstStep()
{
    stepsSeen += "first(";
    EvaluateScriptCommand("(+ 1 2)");
    stepsSeen += ")";
}
void SecondStep() { stepsSeen += "second"; }
void QueueSteps(void*)
{
    RunAfterScriptEvaluation(FirstStep);
    RunAfterScriptEvaluation(SecondStep);
    stepsSeen += ScriptEvaluationRunning() ? "queued " : "ran ";
}

}  // namespace

TEST_CASE("steps asked for inside an evaluation run after it, in order, each to its end")
{
    scripttest::Engine engine;
    EnvDefineFunction2(ScriptEnvironment(), "queue-steps", 'v', PTIEF QueueSteps, "QueueSteps", "00");
    stepsSeen.clear();
    EvaluateScriptCommand("(progn (queue-steps) (+ 1 1))");
    // The first step's own evaluation returning does not start the second inside it.
    CHECK(stepsSeen == "queued first()second");

    // Outside an evaluation a step runs at once.
    stepsSeen.clear();
    RunAfterScriptEvaluation(SecondStep);
    CHECK(stepsSeen == "second");
}

TEST_CASE("the engine's memory stays flat over many evaluations that make strings")
{
    scripttest::Engine engine;
    RouteCommand("(deffunction label (?n) (str-cat \"label-\" ?n \"-\" (* ?n 3)))");
    auto run = [](int from, int count) {
        for (int i = from; i < from + count; i++)
            EvaluateScriptCommand(qzString("(return-result (label %d))", i));
    };
    run(0, 2000);
    long before = EnvMemUsed(engine.env);
    run(2000, 20000);
    long after = EnvMemUsed(engine.env);
    CHECK(std::string(CallbackResult.text) == "label-21999-65997");
    // Every call leaves new strings behind unless the engine's temporaries are freed.
    CHECK(after - before < 16 * 1024);
}
