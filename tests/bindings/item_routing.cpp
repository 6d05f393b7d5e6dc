// Commands of script items reach their "OnCommand" callbacks with the current command event,
// and the functions every item shares, run as a user's script runs them against real controls.
// The item headers come before the engine's, whose macros take the names SetValue and GetValue.
#include "bindings/ItemScriptFunctions.h"
#include "windows/qzFrame.h"

#include "binding_fixture.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

// (test-set-value <text item> "<value>"): sets a text item's value the way the item functions
// will, which makes the control report a change as a command of its own.
long TestSetValue(void* env)
{
    // Argument 1 is looked up with a class check, so the id of another kind of item gives no text
    // item and the function answers 0 without touching anything.
    qzText* text = (qzText*)FindScriptObjectOfClass(ScriptIdArgument(env, 1), QZ_CLASSINFO(qzText));
    const char* value = EnvRtnLexeme(env, 2);
    if (!text || !value)
        return 0;
    (text->SetValue)(value);
    return 1;
}

// The frame owns the panel, and the panel owns the items the tests create with new. That is why
// the tests never delete their items and the destructor deletes the frame alone.
struct ItemRun : Running {
    qzFrame* frame;
    CommandPanel* panel;
    ItemRun()
    {
        // The function is defined once for the whole test program, while an ItemRun is built for
        // each test; the static flag skips the later definitions. The "22" restriction demands
        // exactly two arguments.
        static bool defined = false;
        if (!defined) {
            defined = true;
            EnvDefineFunction2(engine.env, "test-set-value", 'l', PTIEF TestSetValue, "TestSetValue", "22");
        }
        frame = new qzFrame(nullptr, "Items", 20, 20, 360, 260);
        panel = new CommandPanel(frame, 0, 0, 340, 220);
        frame->Show(TRUE);
        morvatest::Pump();
    }
    // This body runs before the Running base is taken down, so the items go while the base is
    // still there for their callbacks.
    ~ItemRun() { delete frame; }
};

void Click(qzWindow* button)
{
    // BM_CLICK makes the control act as if the user had pressed it, so the command takes the real
    // route through the parent window. It is sent, so the command has been handled on return, and
    // Pump clears what was posted.
    SendMessageA(button->GetHWND(), BM_CLICK, 0, 0);
    morvatest::Pump();
}

}  // namespace

TEST_CASE("an item's command calls its callback with the command event known for that call only")
{
    ItemRun run;
    ScriptButton* button = new ScriptButton(run.panel, ButtonCommandCallback, "OK", 10, 10);
    long id = ScriptObjectId(button);
    REQUIRE(id > 1);
    CHECK(Integer("(object-add-callback " + Id(id) + " OnCommand on-command)") == 1);
    // The panel gets a callback too. The log below holds the button's entry alone, which shows
    // that the command was not passed on to the panel as well.
    CHECK(Integer("(object-add-callback " + Id(run.panel->id) + " OnCommand on-panel-command)") == 1);

    CHECK(Integer("(panel-item-get-command-event)") == 0);
    Click(button);
    CHECK(run.Log() == "command " + Id(id) + " qzEVENT_TYPE_BUTTON_COMMAND;");
    // The callback leaves the event's id in this global, so it can be tried again after the event
    // has ended.
    long event = Integer("?*event*");
    CHECK(event > 1);
    CHECK(event != id);
    // After the callback: no current event, and the event's id names nothing.
    CHECK(Integer("(panel-item-get-command-event)") == 0);
    scriptErrors.clear();
    CHECK(Text("(event-get-event-type ?*event*)") == "");
    CHECK(scriptErrors.find("could not find") != std::string::npos);

    // A script item without a callback runs nothing, and its panel hears nothing either.
    ScriptButton* silent = new ScriptButton(run.panel, ButtonCommandCallback, "Silent", 10, 50);
    Click(silent);
    CHECK(run.Log() == "");
}

TEST_CASE("after a nested command inside a callback, the outer callback reads no command event")
{
    ItemRun run;
    ScriptText* text = new ScriptText(run.panel, TextCommandCallback, "Name", "abc", 10, 10, 200, -1);
    ScriptButton* button = new ScriptButton(run.panel, ButtonCommandCallback, "Set", 10, 60);
    long textId = ScriptObjectId(text), buttonId = ScriptObjectId(button);
    // Tells the script which text item to change from inside the button's callback.
    EvaluateScriptCommand(("(bind ?*nested-text* " + Id(textId) + ")").c_str());
    CHECK(Integer("(object-add-callback " + Id(textId) + " OnCommand on-text)") == 1);
    CHECK(Integer("(object-add-callback " + Id(buttonId) + " OnCommand set-text-then-read)") == 1);
    Click(button);
    // The button's callback finds its event first (TRUE). It then sets the text, whose own command
    // runs on-text before the outer callback goes on.
    CHECK(run.Log() == "outer TRUE;text " + Id(textId) + " qzEVENT_TYPE_TEXT_COMMAND;");
    // Ending the nested command clears the current event and does not bring the outer one back. A
    // callback must read its event before doing anything that raises another command.
    CHECK(Integer("?*after-nested*") == 0);
    // The parentheses around the member keep the engine's GetValue macro from expanding, as a
    // function-like macro needs its "(" right after the name.
    CHECK(std::string((text->GetValue)()) == "changed");
}

TEST_CASE("the functions of every item: default button, labels, and their failures")
{
    ItemRun run;
    ScriptButton* button = new ScriptButton(run.panel, ButtonCommandCallback, "OK", 10, 10);
    ScriptText* text = new ScriptText(run.panel, TextCommandCallback, "Name", "", 10, 50, 200, -1);
    ScriptMessage* message = new ScriptMessage(run.panel, "Note", 10, 100);
    std::string b = Id(ScriptObjectId(button)), t = Id(ScriptObjectId(text)), m = Id(ScriptObjectId(message));

    CHECK(Integer("(panel-item-set-default " + b + ")") == 1);
    CHECK(run.panel->GetDefaultItem() == button);

    struct Row {
        std::string call;
        long result;
        std::string errors;
    };
    // The rows run in order and change the real items: the two labels set by the last rows are
    // read back after the loop.
    const Row rows[] = {
        {"(panel-item-set-default " + t + ")", 0,
         "Type error: qzText found where qzButton expected.\nError in panel-item-set-default: could not find item " +
             t + ".\n"},
        {"(panel-item-set-label 99999 \"x\")", 0, "Error in panel-item-set-label: could not find item 99999.\n"},
        {"(panel-item-set-label " + b + " \"Apply\")", 1, ""},
        {"(panel-item-set-label " + t + " \"Surname\")", 1, ""},
    };
    for (const Row& row : rows) {
        CAPTURE(row.call);
        scriptErrors.clear();
        CHECK(Integer(row.call) == row.result);
        CHECK(scriptErrors == row.errors);
    }
    CHECK(Text("(panel-item-get-label " + b + ")") == "Apply");
    // A number where the text belongs: the engine complains, the function adds nothing.
    scriptErrors.clear();
    // The two error texts are separate: engineErr takes the engine's own complaints, scriptErrors
    // the lines the script functions write. A wrong argument type shows in the first only.
    scripttest::engineErr.clear();
    EvaluateScriptCommand(("(panel-item-set-label " + b + " 12)").c_str());
    CHECK(scriptErrors == "");
    CHECK(scripttest::engineErr != "");
    // The refused call left the label from the table in place.
    CHECK(Text("(panel-item-get-label " + b + ")") == "Apply");
    CHECK(Text("(panel-item-get-label " + t + ")") == "Surname");
    scriptErrors.clear();
    CHECK(Text("(panel-item-get-label 99999)") == "");
    CHECK(scriptErrors == "Error in panel-item-get-label: could not find item 99999.\n");

    // Labels read back at most 300 characters, messages at most 1000.
    std::string longLabel(1200, 'w');
    CHECK(Integer("(panel-item-set-label " + b + " \"" + longLabel + "\")") == 1);
    CHECK(Integer("(panel-item-set-label " + m + " \"" + longLabel + "\")") == 1);
    std::string buttonLabel = Text("(panel-item-get-label " + b + ")");
    std::string messageLabel = Text("(panel-item-get-label " + m + ")");
    CHECK(buttonLabel.size() <= 300);
    // More than 300 shows that a message is read with its own larger limit and not with the one
    // for other items.
    CHECK(messageLabel.size() > 300);
    CHECK(messageLabel.size() <= 1000);
    // Every character must be the original letter, so a cut text has no stray bytes at its end.
    CHECK(messageLabel == std::string(messageLabel.size(), 'w'));
}

TEST_CASE("deleting a panel deletes its items, each raising OnDelete once")
{
    ItemRun run;
    ScriptButton* button = new ScriptButton(run.panel, ButtonCommandCallback, "OK", 10, 10);
    ScriptCheckBox* box = new ScriptCheckBox(run.panel, CheckBoxCommandCallback, "Check", 10, 50);
    ScriptGauge* gauge = new ScriptGauge(run.panel, "Gauge", 100, 10, 90, 150, 20);
    // Filled in creation order, which is the order in which the panel deletes its items.
    std::string expected;
    for (qzObject* item : {(qzObject*)button, (qzObject*)box, (qzObject*)gauge}) {
        long id = ScriptObjectId(item);
        CHECK(Integer("(object-add-callback " + Id(id) + " OnDelete on-delete)") == 1);
        expected += "deleted " + Id(id) + ";";
    }
    // The ids are copied out first, because the panel and button pointers are dead after the
    // delete.
    long panelId = run.panel->id, buttonId = ScriptObjectId(button);
    CHECK(Integer("(object-add-callback " + Id(panelId) + " OnDelete on-delete)") == 1);
    delete run.panel;
    // The panel's entry comes before those of its items. One entry for each object also shows that
    // none was deleted twice.
    CHECK(run.Log() == "deleted " + Id(panelId) + ";" + expected);
    CHECK(FindScriptObject(buttonId) == nullptr);
}
