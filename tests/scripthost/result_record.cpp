// "return-result" and the result record: the answers handlers give their raisers.
#include "script_fixture.h"

#include <climits>
#include <string>

TEST_CASE("return-result stores by the value's type")
{
    scripttest::Engine engine;
    // The argument is pasted into the call as text, so an empty one makes a call without arguments
    // and "7 (halt)" makes one with two. Symbols are stored as strings: FALSE arrives as the text
    // "FALSE", not as the integer 0.
    struct {
        const char* argument;
        int type;
        long integer;
        double real;
        const char* text;
    } cases[] = {
        {"0", ScriptResultInteger, 0, 0, nullptr},           // the veto
        {"-7", ScriptResultInteger, -7, 0, nullptr},
        {"4294967296", ScriptResultInteger, INT32_MAX, 0, nullptr},  // held at the bound, not cut to 0
        {"-4294967296", ScriptResultInteger, INT32_MIN, 0, nullptr},
        {"2147483647", ScriptResultInteger, INT32_MAX, 0, nullptr},
        {"FALSE", ScriptResultString, 0, 0, "FALSE"},
        {"\"a string\"", ScriptResultString, 0, 0, "a string"},
        {"2.5", ScriptResultFloat, 0, 2.5, nullptr},
        {"(create$ 1 2)", ScriptResultNone, 0, 0, nullptr},
        {"(create$)", ScriptResultNone, 0, 0, nullptr},
        {"", ScriptResultNone, 0, 0, nullptr},  // no argument at all
        {"+ 1 2", ScriptResultString, 0, 0, "+"},  // arguments after the first are not looked at
        {"7 (halt)", ScriptResultInteger, 7, 0, nullptr},
    };
    for (auto& c : cases) {
        CAPTURE(c.argument);
        // The type is spoiled before each row, so a result left by the row before cannot pass for
        // a fresh one; a row that expects ScriptResultNone must really have stored it.
        CallbackResult.type = -1;
        EvaluateScriptCommand((std::string("(return-result ") + c.argument + ")").c_str());
        CHECK(CallbackResult.type == c.type);
        // Only the field that belongs to the type is compared. The others may still hold an
        // earlier answer.
        if (c.type == ScriptResultInteger)
            CHECK(CallbackResult.integer == c.integer);
        if (c.type == ScriptResultFloat)
            CHECK(CallbackResult.real == c.real);
        if (c.type == ScriptResultString)
            CHECK(std::string(CallbackResult.text) == c.text);
    }
    // The missing argument is the engine's own complaint.
    CHECK(scripttest::engineErr.find("return-result") != std::string::npos);
}

TEST_CASE("a string stays allocated under a later integer until the next string replaces it")
{
    scripttest::Engine engine;
    EvaluateScriptCommand("(return-result \"first\")");
    // This keeps the pointer itself, not a copy, so the check below can tell whether the record
    // still uses the same memory. It must not be read once the next string has been stored.
    const char* first = CallbackResult.text;
    EvaluateScriptCommand("(return-result 12)");
    CHECK(CallbackResult.type == ScriptResultInteger);
    // Storing 12 changed the type and left the text alone, so code that reads the text without
    // looking at the type first would get a stale answer.
    CHECK(CallbackResult.text == first);
    CHECK(std::string(CallbackResult.text) == "first");
    EvaluateScriptCommand("(return-result second)");
    CHECK(CallbackResult.type == ScriptResultString);
    CHECK(std::string(CallbackResult.text) == "second");
}

TEST_CASE("a handler that fails leaves the record as it was")
{
    scripttest::Engine engine;
    // Adding a symbol to a number is an error, so the function fails while it runs.
    EvaluateScriptCommand("(deffunction bad (?x) (+ ?x nonsense))");
    // Three ways to fail: inside the handler, by calling a function that does not exist, and by
    // leaving out the handler's argument.
    for (const char* call : {"(return-result (bad 1))", "(return-result (no-such-handler 1))",
                             "(return-result (bad))"}) {
        CAPTURE(call);
        // A known answer is stored before each call. It must survive, because return-result stores
        // nothing when its argument could not be evaluated.
        EvaluateScriptCommand("(return-result 5)");
        EvaluateScriptCommand(call);
        CHECK(CallbackResult.type == ScriptResultInteger);
        CHECK(CallbackResult.integer == 5);
    }
}

TEST_CASE("a handler that answers with its own return-result still vetoes")
{
    scripttest::Engine engine;
    // Both of the first two handlers evaluate to 0, one through its own return-result and one as a
    // plain value, so a raiser that wraps the call in return-result gets the veto either way.
    EvaluateScriptCommand("(deffunction ends-with-answer (?x) (return-result 0))");
    EvaluateScriptCommand("(deffunction returns-zero (?x) 0)");
    EvaluateScriptCommand("(deffunction answers-nothing (?x) (printout t \"\"))");
    CHECK(scripttest::Integer("(ends-with-answer 1)") == 0);
    CHECK(scripttest::Integer("(returns-zero 1)") == 0);
    // A handler that answers nothing leaves what its raiser put there.
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand("(return-result (answers-nothing 1))");
    CHECK(CallbackResult.type == ScriptResultNone);
}

TEST_CASE("an inner answer overwrites the outer one: the raiser reads right after its call")
{
    scripttest::Engine engine;
    // There is a single record for the nested calls: 1 is stored first, then the inner command
    // stores 2 over it. A raiser that lets other script code run before it reads would see that
    // code's answer.
    EvaluateScriptCommand("(deffunction outer () (return-result 1) (nested \"(return-result 2)\"))");
    EvaluateScriptCommand("(outer)");
    CHECK(CallbackResult.integer == 2);
}
