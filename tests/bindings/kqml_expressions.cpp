// Script functions on KQML messages: parsing, taking apart, texts, and the ids scripts hold.
#include "scripthost/script_fixture.h"

#include <string>

#include "bindings/ScriptBindings.h"

using scripttest::Integer;
using scripttest::Text;

namespace {

// The static instance below runs InstallScriptBindings during static initialization, so the script
// functions are in place before a test case builds its engine.
struct Installed {
    Installed() { InstallScriptBindings(); }
};
Installed installed;

// The engine is a member, so it exists before the constructor body evaluates the defglobal and is
// still there when the destructor body deletes the message.
struct Running {
    scripttest::Engine engine;
    Running()
    {
        // Two layers of escapes come off: C++ leaves \"q\" inside the script string and the script
        // reader leaves "q", so the message holds (price x "q").
        EvaluateScriptCommand("(defglobal ?*m* = (kqml-make-expression "
                              "\"(tell :sender a :content (price x \\\"q\\\") :language KIF :task-id 3)\"))");
    }
    // Deletes whatever ?*m* holds by then: the first message, a later one bound by the test, or an
    // id already deleted, which does nothing.
    ~Running() { EvaluateScriptCommand("(kqml-delete-expression ?*m*)"); }
};

}  // namespace

TEST_CASE("kqml script functions take a message apart")
{
    Running run;
    REQUIRE(Integer("?*m*") != 0);
    // Positions count from 0 after the performative: sender is 0, a is 1, content is 2 and (price
    // x "q") is 3, so 10 runs past the end. Input data likewise skips the functor price, which
    // makes x 0 and q 1.
    const struct {
        const char* expression;
        const char* text;
    } texts[] = {
        {"(kqml-get-performative ?*m*)", "tell"},
        {"(kqml-get-functor ?*m*)", "tell"},
        {"(kqml-get-capability ?*m*)", "price"},
        {"(kqml-get-function ?*m*)", "price"},
        {"(kqml-get-language ?*m*)", "KIF"},
        {"(kqml-get-keyword-value-string sender ?*m*)", "a"},
        {"(kqml-get-keyword-value-string nothing ?*m*)", ""},
        {"(kqml-get-output-data-string ?*m*)", "(price x \"q\")"},
        {"(kqml-get-input-data-string 1 ?*m*)", "q"},
        {"(kqml-get-nth-string 1 ?*m*)", "a"},
        {"(kqml-make-string (kqml-get-content ?*m*))", "(price x \"q\")"},
        {"(kqml-get-type ?*m*)", "FUNCTERM"},
        {"(kqml-get-type 0)", "null"},
        {"(kqml-get-type (kqml-get-nth 10 ?*m*))", "KIFNULLOBJ"},
        {"(kqml-make-string (kqml-get-nth 10 ?*m*))", ""},
    };
    for (const auto& row : texts) {
        INFO(row.expression);
        CHECK(Text(row.expression) == row.text);
    }
    // The length of 9 is the performative plus four keywords and their four values, while the
    // argument count of 2 leaves out the functor price.
    const struct {
        const char* expression;
        long value;
    } numbers[] = {
        {"(kqml-get-task-id ?*m*)", 3},
        {"(kqml-get-input-arg-count ?*m*)", 2},
        {"(kqml-is-performative ?*m*)", 1},
        {"(kqml-is-performative (kqml-get-nth 0 ?*m*))", 0},
        {"(kqml-get-length ?*m*)", 9},
        {"(kqml-get-keyword-value nothing ?*m*)", 0},
        {"(kqml-get-content 0)", 0},
        {"(kqml-make-expression \"(tell\")", 0},
    };
    for (const auto& row : numbers) {
        INFO(row.expression);
        CHECK(Integer(row.expression) == row.value);
    }

    // One node keeps one id, whichever function gives it.
    long content = Integer("(kqml-get-content ?*m*)");
    // Without this, the equalities below would also hold if every call failed with 0.
    CHECK(content != 0);
    CHECK(Integer("(kqml-get-keyword-value content ?*m*)") == content);
    CHECK(Integer("(kqml-get-output-data ?*m*)") == content);
    CHECK(Integer("(kqml-get-nth 3 ?*m*)") == content);
    // Both positions lie past the end, and both functions answer with the same empty expression,
    // which has an id of its own and is not 0.
    CHECK(Integer("(kqml-get-nth 10 ?*m*)") == Integer("(kqml-get-input-data 5 ?*m*)"));

    // The example message of a capability request.
    EvaluateScriptCommand("(defglobal ?*ok* = (kqml-make-expression \"(tell :content (ok) :task-id 3)\"))");
    CHECK(Integer("?*ok*") != 0);
    CHECK(Integer("(kqml-get-task-id ?*ok*)") == 3);
    CHECK(Text("(kqml-get-capability ?*ok*)") == "ok");
    CHECK(Integer("(kqml-get-input-arg-count ?*ok*)") == 0);
    EvaluateScriptCommand("(kqml-delete-expression ?*ok*)");

    // A wrong argument count: the engine's message under the wrapper's name, and the failure value.
    run.engine.Clear();
    DATA_OBJECT result;
    EnvEval(run.engine.env, "(kqml-get-performative 1 2)", &result);
    CHECK((GetType(result) == STRING || GetType(result) == SYMBOL));
    CHECK(std::string(DOToString(result)) == "");
    CHECK(scripttest::engineErr.find("clipsKQMLGetPerformative") != std::string::npos);
}

TEST_CASE("kqml script ids: a message's ids live until the message is deleted")
{
    Running run;
    // Kept as numbers in C++, because the ids are still needed after the message is deleted and
    // ?*m* is bound anew.
    long message = Integer("?*m*");
    long content = Integer("(kqml-get-content ?*m*)");
    long sender = Integer("(kqml-get-keyword-value sender ?*m*)");
    long empty = Integer("(kqml-get-nth 20 ?*m*)");

    // Deleting a part, or the empty expression, leaves the message whole.
    EvaluateScriptCommand(("(kqml-delete-expression " + std::to_string(content) + ")").c_str());
    EvaluateScriptCommand(("(kqml-delete-expression " + std::to_string(empty) + ")").c_str());
    CHECK(Text(("(kqml-make-string " + std::to_string(content) + ")").c_str()) == "(price x \"q\")");
    CHECK(Text("(kqml-get-capability ?*m*)") == "price");
    CHECK(Text(("(kqml-get-type " + std::to_string(empty) + ")").c_str()) == "KIFNULLOBJ");

    // An invented id stands for no expression.
    CHECK(Text("(kqml-get-type 987654321)") == "null");
    CHECK(Text("(kqml-make-string 987654321)") == "");
    CHECK(Integer("(kqml-get-content 987654321)") == 0);
    EvaluateScriptCommand("(kqml-delete-expression 987654321)");

    // Once the message is deleted, its ids and its parts' ids stand for nothing; deleting again
    // does nothing.
    EvaluateScriptCommand("(kqml-delete-expression ?*m*)");
    // Each function answers a dead id with its own failure value: "null" for the type, 0 for a
    // number and an empty text.
    for (long id : {message, content, sender}) {
        std::string n = std::to_string(id);
        CHECK(Text(("(kqml-get-type " + n + ")").c_str()) == "null");
        CHECK(Integer(("(kqml-get-task-id " + n + ")").c_str()) == 0);
        CHECK(Text(("(kqml-get-performative " + n + ")").c_str()) == "");
    }
    EvaluateScriptCommand("(kqml-delete-expression ?*m*)");
    // The empty expression belongs to no message, so its id outlives the deletion that ended the
    // others.
    CHECK(Text(("(kqml-get-type " + std::to_string(empty) + ")").c_str()) == "KIFNULLOBJ");
    // A new message gets new ids, never the old ones.
    EvaluateScriptCommand("(bind ?*m* (kqml-make-expression \"(ask :content (q))\"))");
    // A reused number would let a script holding an old id reach the new message unnoticed.
    CHECK(Integer("?*m*") != message);
    CHECK(Integer("(kqml-get-content ?*m*)") != content);
}
