// The event-handler tables and the raising of events: registration, lookup by exact names, the
// answers that veto and those that do not, and calls built whole whatever their texts hold.
#include "app/cards/EventHandlers.h"
#include "foundation/qzProlog.h"
#include "scripthost/script_fixture.h"

#include <string>

namespace {

// Every case starts from a freshly rebuilt registry and a set of script functions named after the
// answer they give. The registry is global, so the destructor clears it rather than leave one
// case's handlers to the next.
struct Tables : scripttest::Engine {
    Tables()
    {
        RebuildEventHandlerRegistry();
        // The global has to exist first: CLIPS refuses a function whose body names an undefined
        // global.
        EvaluateScriptCommand("(defglobal ?*got* = none)");
        // The wildcard $?args takes however many arguments an event sends. The closing 1 is the
        // function's value, so a recorded event is not taken for a veto.
        EvaluateScriptCommand("(deffunction record ($?args) (bind ?*got* ?args) 1)");
        EvaluateScriptCommand("(deffunction answer-zero ($?args) 0)");
        EvaluateScriptCommand("(deffunction answer-one ($?args) 1)");
        EvaluateScriptCommand("(deffunction answer-false ($?args) FALSE)");
        // The string "0" here, FALSE above and the float 0.0 below look like zero but are of other
        // types, which the veto case must tell from the integer.
        EvaluateScriptCommand("(deffunction answer-string ($?args) \"0\")");
        EvaluateScriptCommand("(deffunction answer-float ($?args) 0.0)");
        // printout returns no value, so this handler runs to its end and still gives no answer.
        EvaluateScriptCommand("(deffunction answer-nothing ($?args) (printout t \"\"))");
        EvaluateScriptCommand("(deffunction answer-id ($?args) 4711)");
    }
    ~Tables() { ClearEventHandlerRegistry(); }

    vkEventHandlerTable* Toplevel() { return FindEventHandlerTable("Toplevel"); }
    // What the last "record" call received, as one text.
    std::string Got() { return scripttest::Text("(implode$ ?*got*)"); }
};

}  // namespace

TEST_CASE_FIXTURE(Tables, "the standard tables exist, in order, and names are matched exactly")
{
    const char* expected[] = {"Text card", "Hypertext card", "Toplevel"};
    int i = 0;
    for (qzNode* node = EventHandlerRegistry.First(); node; node = node->Next(), i++) {
        // Stops before a fourth table would read past the end of expected; the count after the
        // loop catches a registry that is too short.
        REQUIRE(i < 3);
        CHECK(std::string(node->key.string) == expected[i]);
    }
    CHECK(i == 3);
    CHECK(FindEventHandlerTable("Hypertext card") != nullptr);
    // Each near miss differs from the real name in one way: the first letter's case, the second
    // word's case, a trailing space.
    CHECK(FindEventHandlerTable("hypertext card") == nullptr);
    CHECK(FindEventHandlerTable("Hypertext Card") == nullptr);
    CHECK(FindEventHandlerTable("Hypertext card ") == nullptr);
    CHECK(FindEventHandlerTable(nullptr) == nullptr);

    Toplevel()->RegisterHandler("OnMenuCommand", "record");
    CHECK(FindEventHandler("Toplevel", "OnMenuCommand") != nullptr);
    CHECK(FindEventHandler("Toplevel", "onmenucommand") == nullptr);
    CHECK(FindEventHandler("Toplevel", "OnLoadFile") == nullptr);
    CHECK(FindEventHandler("No such class", "OnMenuCommand") == nullptr);
}

TEST_CASE_FIXTURE(Tables, "registering again replaces the handler: one entry remains")
{
    vkEventHandlerTable* table = Toplevel();
    CHECK(table->RegisterHandler("OnMorvaInit", "answer-zero") == 1);
    CHECK(table->RegisterHandler("OnMorvaInit", "answer-one") == 1);
    // The second registration also returns 1 but adds no entry, and the answer 1 below shows that
    // the later function is the one that runs.
    CHECK(table->Number() == 1);
    CHECK(std::string(table->FindHandler("OnMorvaInit")) == "answer-one");
    CHECK(RaiseScriptEvent("Toplevel", "OnMorvaInit"));
    CHECK(ScriptAnswerIs(1));
}

TEST_CASE_FIXTURE(Tables, "an event nobody handles is not raised and leaves the result record alone")
{
    // The record is set to the very value that means a veto, so it would show if an event that is
    // not raised wrote to it. The second event fails earlier, as no table is called "Media card".
    CallbackResult.type = ScriptResultInteger;
    CallbackResult.integer = 0;
    CHECK_FALSE(RaiseScriptEvent("Toplevel", "OnMenuCommand", "%ld", 2L));
    CHECK_FALSE(RaiseScriptEvent("Media card", "OnMenuCommand", "%ld", 2L));
    CHECK(CallbackResult.type == ScriptResultInteger);
}

TEST_CASE_FIXTURE(Tables, "only the integer 0 vetoes")
{
    struct Row {
        const char* handler;
        bool vetoes;
    } rows[] = {
        {"answer-zero", true},    {"answer-one", false},     {"answer-false", false},
        {"answer-string", false}, {"answer-float", false},   {"answer-nothing", false},
        {"no-such-function", false},
    };
    for (const Row& row : rows) {
        std::string handler = row.handler;
        CAPTURE(handler);
        Toplevel()->RegisterHandler("OnMenuCommand", row.handler);
        // True means that a handler was registered, not that it worked: the row with
        // no-such-function counts as raised too. Registering replaces the previous row's handler,
        // so one table serves the whole loop.
        CHECK(RaiseScriptEvent("Toplevel", "OnMenuCommand", "%ld", 2L));
        CHECK(ScriptAnswerIs(0) == row.vetoes);
    }
}

TEST_CASE_FIXTURE(Tables, "a handler without an answer does not inherit the 0 of the handler before it")
{
    Toplevel()->RegisterHandler("OnCreateToolBar", "answer-zero");
    Toplevel()->RegisterHandler("OnMorvaInit", "answer-nothing");
    REQUIRE(RaiseScriptEvent("Toplevel", "OnCreateToolBar", "%ld", 7L));
    REQUIRE(ScriptAnswerIs(0));
    CHECK(RaiseScriptEvent("Toplevel", "OnMorvaInit"));
    // Raising an event resets the record before the handler can answer; otherwise the 0 left by
    // OnCreateToolBar would read as a veto of OnMorvaInit.
    CHECK(CallbackResult.type == ScriptResultNone);
    CHECK_FALSE(ScriptAnswerIs(0));

    // The same when the handler fails before it can answer.
    REQUIRE(RaiseScriptEvent("Toplevel", "OnCreateToolBar", "%ld", 7L));
    Toplevel()->RegisterHandler("OnMorvaInit", "no-such-function");
    CHECK(RaiseScriptEvent("Toplevel", "OnMorvaInit"));
    CHECK_FALSE(ScriptAnswerIs(0));
}

TEST_CASE_FIXTURE(Tables, "the answering form hands the arguments over and reads non-zero ids")
{
    Toplevel()->RegisterHandler("OnMenuCommand", "record");
    // The format builds the argument text of the call: 2.5 goes in as 2.50 and comes back from the
    // script as the float 2.5, while the quoted "a b" stays one string despite its space.
    CHECK(RaiseScriptEvent("Toplevel", "OnMenuCommand", "%ld %.2f \"%s\"", 61L, 2.5, "a b"));
    CHECK(Got() == "61 2.5 \"a b\"");

    Toplevel()->RegisterHandler("OnCreateMenuBar", "answer-id");
    CHECK(RaiseScriptEvent("Toplevel", "OnCreateMenuBar"));
    CHECK(ScriptAnswerId() == 4711);
    Toplevel()->RegisterHandler("OnCreateMenuBar", "answer-zero");
    CHECK(RaiseScriptEvent("Toplevel", "OnCreateMenuBar"));
    CHECK(ScriptAnswerId() == 0);

    // The call form without "return-result": the function's value is not stored.
    FindEventHandlerTable("Text card")->RegisterHandler("CreateCard", "answer-id");
    // Cleared beforehand, since a stored 4711 would change the type to integer and fail the check
    // below.
    CallbackResult.type = ScriptResultNone;
    CHECK(RaiseScriptEventCall("Text card", "CreateCard", "%ld", 12L));
    CHECK(CallbackResult.type == ScriptResultNone);
}

TEST_CASE_FIXTURE(Tables, "notification calls are built whole, their strings quoted and escaped")
{
    Toplevel()->RegisterHandler("CustomMenu", "record");
    // A menu text with quotes, parentheses and a backslash stays one argument, however long.
    std::string text = "Say \"hi\") (bind ?*got* broken) \\ end";
    // Unescaped, the first quote would end the string, the parenthesis would close the call and
    // the bind would overwrite ?*got*. The 600 further characters test the length.
    text += std::string(600, 'x');
    // The terms pass to the callee, which deletes them whether or not a handler exists; the null
    // pointer ends the list.
    CHECK(RaiseScriptNotification("Toplevel", "CustomMenu", new PrologTerm(PrologString, text.c_str()),
                                  new PrologTerm(12L), nullptr));
    CHECK(scripttest::Integer("(length$ ?*got*)") == 2);
    CHECK(scripttest::Text("(nth$ 1 ?*got*)") == text);
    CHECK(scripttest::Integer("(nth$ 2 ?*got*)") == 12);

    // Without a handler the terms are deleted and nothing runs.
    EvaluateScriptCommand("(bind ?*got* (create$ none))");
    CHECK_FALSE(RaiseScriptNotification("Toplevel", "NoSuchEvent", new PrologTerm(PrologString, "x"), nullptr));
    CHECK(Got() == "none");
}

TEST_CASE_FIXTURE(Tables, "a second table of one name: handlers go to and come from the first")
{
    // Adding a table does not look for one of the same name, so both calls return a new one and
    // lookup by name stops at the earlier.
    vkEventHandlerTable* first = AddEventHandlerTable("Flowchart");
    vkEventHandlerTable* second = AddEventHandlerTable("Flowchart");
    REQUIRE(first != second);
    CHECK(FindEventHandlerTable("Flowchart") == first);
    FindEventHandlerTable("Flowchart")->RegisterHandler("NodeLeftClick", "answer-zero");
    CHECK(first->Number() == 1);
    CHECK(second->Number() == 0);
    CHECK(RaiseScriptEvent("Flowchart", "NodeLeftClick", "%ld %ld", 1L, 2L));
    CHECK(ScriptAnswerIs(0));
}

TEST_CASE_FIXTURE(Tables, "a rebuild empties the standard tables and drops the others")
{
    // Each standard table gets a handler first, so the zero counts below can only come from the
    // rebuild.
    FindEventHandlerTable("Text card")->RegisterHandler("CreateCard", "record");
    FindEventHandlerTable("Hypertext card")->RegisterHandler("DeleteCard", "record");
    Toplevel()->RegisterHandler("Exit", "record");
    AddEventHandlerTable("Flowchart")->RegisterHandler("NodeLeftClick", "record");
    RebuildEventHandlerRegistry();
    CHECK(EventHandlerRegistry.Number() == 3);
    for (std::string name : {"Text card", "Hypertext card", "Toplevel"}) {
        CAPTURE(name);
        REQUIRE(FindEventHandlerTable(name.c_str()) != nullptr);
        CHECK(FindEventHandlerTable(name.c_str())->Number() == 0);
    }
    CHECK(FindEventHandlerTable("Flowchart") == nullptr);
}
