// Event records: command hooks, mouse-button queries, the stream form and the registries.
#include <doctest/doctest.h>

#include "foundation/qzEvent.h"
#include "foundation/qzList.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks event objects and the global lists around them by what they leave behind. The hook
// functions append to `calls`, so a case can verify which hooks ran and in what order, while their
// answers show how a result is chosen. Hook lists and registries belong to the whole process, so
// cases that fill them use CleanEvents, which empties them before and after. The stream cases
// write and read through string streams and then look at what is left over, which shows how far a
// read went.
std::vector<std::string> calls;

// Each name tells the hook's answer, One or Zero, and the letter it leaves in `calls`.
int HookOneA(qzEvent*, int) { calls.push_back("A"); return 1; }
int HookZeroB(qzEvent*, int) { calls.push_back("B"); return 0; }
int HookOneC(qzEvent*, int) { calls.push_back("C"); return 1; }
// Records "type:argument" and answers 7, which differs from the 0 of an empty list, so a caller
// can see that the answer is passed on.
int HookArgument(qzEvent* event, int argument)
{
    calls.push_back(std::to_string(event->GetEventType()) + ":" + std::to_string(argument));
    return 7;
}

// Each case starts and ends with empty registries and hook lists.
struct CleanEvents
{
    // Cleaning at the start as well keeps entries made by cases without this fixture from changing
    // the counts.
    CleanEvents() { qzCleanUpEvents(); calls.clear(); }
    ~CleanEvents() { qzCleanUpEvents(); }
};

}  // namespace

TEST_CASE_FIXTURE(CleanEvents, "command hooks: the last answer counts unless a final hook answers 1")
{
    qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
    // Without hooks both lists answer 0. The test body runs once for each subcase with a new
    // fixture, so the lists are empty again every time.
    CHECK(qzCallCommandHooks(&event, TRUE) == 0);
    CHECK(qzCallCommandHooks(&event, FALSE) == 0);

    SUBCASE("a non-final 1 does not stop the run")
    {
        // The flags after the function are: pre list (TRUE) or post list, final or not, and append
        // at the end (TRUE) or insert at the front.
        qzAddCommandHook(HookOneA, TRUE, FALSE, TRUE);
        qzAddCommandHook(HookZeroB, TRUE, FALSE, TRUE);
        // A answers 1 but is not final, so B runs too and its 0 replaces the 1.
        CHECK(qzCallCommandHooks(&event, TRUE) == 0);
        CHECK(calls == std::vector<std::string>{"A", "B"});
    }
    SUBCASE("a final 1 stops the run")
    {
        qzAddCommandHook(HookOneA, TRUE, TRUE, TRUE);
        qzAddCommandHook(HookZeroB, TRUE, FALSE, TRUE);
        CHECK(qzCallCommandHooks(&event, TRUE) == 1);
        CHECK(calls == std::vector<std::string>{"A"});
    }
    SUBCASE("a final hook that answers 0 lets the run go on")
    {
        qzAddCommandHook(HookZeroB, TRUE, TRUE, TRUE);
        qzAddCommandHook(HookOneC, TRUE, FALSE, TRUE);
        // Being final matters only together with the answer 1. B answers 0, so C still runs and
        // its 1 is the last answer.
        CHECK(qzCallCommandHooks(&event, TRUE) == 1);
        CHECK(calls == std::vector<std::string>{"B", "C"});
    }
    SUBCASE("pre and post lists are separate; insertion at the front")
    {
        qzAddCommandHook(HookZeroB, FALSE, FALSE, TRUE);
        qzAddCommandHook(HookOneA, TRUE, FALSE, TRUE);
        // FALSE as the last flag puts C in front of A, which gives the order C, A although A was
        // added first.
        qzAddCommandHook(HookOneC, TRUE, FALSE, FALSE);
        CHECK(qzCallCommandHooks(&event, TRUE) == 1);
        CHECK(calls == std::vector<std::string>{"C", "A"});
        calls.clear();
        // TRUE in the call runs the pre list and FALSE the post list, which holds only B.
        CHECK(qzCallCommandHooks(&event, FALSE) == 0);
        CHECK(calls == std::vector<std::string>{"B"});
    }
}

TEST_CASE_FIXTURE(CleanEvents, "removing command hooks")
{
    qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
    CHECK_FALSE(qzRemoveCommandHook(HookOneA, TRUE));
    qzAddCommandHook(HookOneA, TRUE, FALSE, TRUE);
    qzAddCommandHook(HookZeroB, TRUE, FALSE, TRUE);
    qzAddCommandHook(HookOneA, TRUE, FALSE, TRUE);
    CHECK_FALSE(qzRemoveCommandHook(HookOneA, FALSE));  // the other list
    // The list A, B, A loses its first A and becomes B, A, so the order of calls below shows which
    // of the two went.
    CHECK(qzRemoveCommandHook(HookOneA, TRUE));         // only the first of two
    CHECK(qzPreCommandHooks.Number() == 2);
    CHECK(qzCallCommandHooks(&event, TRUE) == 1);
    CHECK(calls == std::vector<std::string>{"B", "A"});
}

TEST_CASE_FIXTURE(CleanEvents, "general event hooks receive the argument")
{
    qzMouseEvent event(qzEVENT_TYPE_MOTION);
    CHECK(qzCallEventHooks(&event, 5) == 0);
    qzAddEventHook(HookArgument);
    CHECK(qzCallEventHooks(&event, 5) == 7);
    // 10036 is the number behind qzEVENT_TYPE_MOTION, and 5 is the argument handed through.
    CHECK(calls == std::vector<std::string>{"10036:5"});
}

namespace {
// The target and type of the latest send; a case sets `sentTo` to null to find out whether the
// sender is called again.
qzObject* sentTo = nullptr;
int sentType = 0;
int RecordSend(qzObject* target, qzCommandEvent* event)
{
    sentTo = target;
    sentType = event->GetEventType();
    return 9;
}
}  // namespace

TEST_CASE("sending a command event goes through the installed sender, for command events only")
{
    // The sender is a global and this case has no fixture, so the old one is kept here and put
    // back on the last line.
    qzCommandSenderFunction saved = qzCommandSender;
    qzObject target;
    qzCommandEvent command(qzEVENT_TYPE_MENU_COMMAND);
    command.eventObject = &target;
    CHECK(qzSendCommandEvent(&command) == 0);  // no sender: nothing happens
    qzCommandSender = RecordSend;
    // RecordSend answers 9, yet the result is 0: the sender's answer is not passed back to the
    // caller.
    CHECK(qzSendCommandEvent(&command) == 0);
    CHECK(sentTo == &target);
    CHECK(sentType == qzEVENT_TYPE_MENU_COMMAND);
    sentTo = nullptr;
    // The mouse event has a target as well, so only its class can keep it from the sender;
    // `sentTo` was cleared to make a call visible.
    qzMouseEvent mouse(qzEVENT_TYPE_LEFT_DOWN);
    mouse.eventObject = &target;
    qzSendCommandEvent(&mouse);
    CHECK(sentTo == nullptr);
    qzCommandSender = saved;
}

TEST_CASE("new events are all zero apart from type and class")
{
    qzCommandEvent command(qzEVENT_TYPE_TEXT_COMMAND);
    CHECK(command.GetEventType() == qzEVENT_TYPE_TEXT_COMMAND);
    CHECK(command.GetEventClass() == qzEVENT_CLASS_COMMAND);
    CHECK(command.eventObject == nullptr);
    CHECK(command.GetTimestamp() == 0);
    CHECK(command.GetString() == nullptr);
    CHECK(command.GetClientData() == 0);
    CHECK(command.IsSelection() == 0);
    // Checked and GetSelection must agree for a value other than 0 and 1 too.
    command.commandInt = 3;
    CHECK(command.Checked() == command.GetSelection());
    command.SetTimestamp(123456);
    CHECK(command.GetTimestamp() == 123456);

    qzMouseEvent mouse(qzEVENT_TYPE_LEFT_DOWN);
    CHECK(mouse.GetEventClass() == qzEVENT_CLASS_MOUSE);
    // Starting from 1 proves that Position writes both zeros.
    float x = 1, y = 1;
    mouse.Position(&x, &y);
    CHECK(x == 0.0f);
    CHECK(y == 0.0f);
    CHECK_FALSE(mouse.ButtonIsDown(-1));
    CHECK_FALSE(mouse.ControlDown());

    qzKeyEvent key(qzEVENT_TYPE_CHAR);
    CHECK(key.GetEventClass() == qzEVENT_CLASS_KEY);
    CHECK(key.KeyCode() == 0);
    CHECK_FALSE(key.ShiftDown());
}

TEST_CASE("mouse button queries over every mouse type")
{
    // The expected answers are kept as data, so each query is tested on the types it must accept
    // and also on those it must refuse.
    struct Row
    {
        int type;
        int button;  // the button the type concerns, 0 for none
        int kind;    // 1 down, 2 up, 3 double click, 0 none
    };
    const Row rows[] = {
        {qzEVENT_TYPE_LEFT_DOWN, 1, 1},   {qzEVENT_TYPE_LEFT_UP, 1, 2},     {qzEVENT_TYPE_LEFT_DCLICK, 1, 3},
        {qzEVENT_TYPE_MIDDLE_DOWN, 2, 1}, {qzEVENT_TYPE_MIDDLE_UP, 2, 2},   {qzEVENT_TYPE_MIDDLE_DCLICK, 2, 3},
        {qzEVENT_TYPE_RIGHT_DOWN, 3, 1},  {qzEVENT_TYPE_RIGHT_UP, 3, 2},    {qzEVENT_TYPE_RIGHT_DCLICK, 3, 3},
        {qzEVENT_TYPE_MOTION, 0, 0},      {qzEVENT_TYPE_ENTER_WINDOW, 0, 0}, {qzEVENT_TYPE_LEAVE_WINDOW, 0, 0},
    };
    for (const Row& row : rows) {
        CAPTURE(row.type);
        qzMouseEvent event(row.type);
        for (int b = 1; b <= 3; ++b) {
            CAPTURE(b);
            // The conversion to bool lets any nonzero answer count as true before the comparison.
            CHECK(bool(event.ButtonDown(b)) == (row.button == b && row.kind == 1));
            CHECK(bool(event.ButtonUp(b)) == (row.button == b && row.kind == 2));
            CHECK(bool(event.ButtonDClick(b)) == (row.button == b && row.kind == 3));
            CHECK(bool(event.Button(b)) == (row.button == b));
        }
        // -1 asks about any button: a left-up event answers true to ButtonUp(-1) and false to
        // ButtonDown(-1).
        CHECK(bool(event.ButtonDown(-1)) == (row.kind == 1));
        CHECK(bool(event.ButtonUp(-1)) == (row.kind == 2));
        CHECK(bool(event.ButtonDClick(-1)) == (row.kind == 3));
        CHECK(bool(event.IsButton()) == (row.button != 0));
        // Valid numbers are 1 to 3 and -1; anything else must answer false, even for an event of
        // the matching kind.
        for (int bad : {0, 4, -2}) {
            CHECK_FALSE(event.ButtonDown(bad));
            CHECK_FALSE(event.ButtonUp(bad));
            CHECK_FALSE(event.ButtonDClick(bad));
            CHECK_FALSE(event.Button(bad));
        }
        CHECK(bool(event.Moving()) == (row.type == qzEVENT_TYPE_MOTION));
        CHECK(bool(event.Entering()) == (row.type == qzEVENT_TYPE_ENTER_WINDOW));
        CHECK(bool(event.Leaving()) == (row.type == qzEVENT_TYPE_LEAVE_WINDOW));
    }
}

TEST_CASE("dragging is motion with a button held; held buttons are separate from the type")
{
    qzMouseEvent motion(qzEVENT_TYPE_MOTION);
    // No button is held yet, so the motion alone is not a drag.
    CHECK_FALSE(motion.Dragging());
    motion.rightButtonDown = TRUE;
    CHECK(motion.Dragging());
    CHECK(motion.ButtonIsDown(3));
    CHECK(motion.ButtonIsDown(-1));
    CHECK_FALSE(motion.ButtonIsDown(1));
    CHECK_FALSE(motion.ButtonIsDown(4));
    // Button looks at the event type, not at the held buttons, so a motion concerns no button even
    // while the right one is down.
    CHECK_FALSE(motion.Button(-1));

    qzMouseEvent press(qzEVENT_TYPE_LEFT_DOWN);
    press.leftButtonDown = TRUE;
    // A button is held, but the type is a press and not a motion.
    CHECK_FALSE(press.Dragging());
}

TEST_CASE("stream form of command events")
{
    SUBCASE("a text command round-trips quotes and backslashes")
    {
        // The final backslash is the hard case: written carelessly, it would make the closing
        // quote look like part of the text.
        const char* texts[] = {"plain", "", "say \"hi\"", "ends in a backslash\\", "a\\\"b", "\\\\"};
        for (const char* text : texts) {
            CAPTURE(text);
            qzCommandEvent out(qzEVENT_TYPE_TEXT_COMMAND);
            // The field is a plain char*, hence the cast. `out` only borrows the text, while the
            // one read into `in` comes from new[] and is deleted by the test.
            out.commandString = const_cast<char*>(text);
            std::stringstream stream;
            CHECK(out.WriteEvent(stream));
            // Reading this word back afterwards shows that ReadEvent stopped at the closing quote
            // and took nothing beyond it.
            stream << " tail";
            qzCommandEvent in(qzEVENT_TYPE_TEXT_COMMAND);
            REQUIRE(in.ReadEvent(stream));
            REQUIRE(in.commandString != nullptr);
            CHECK(std::string(in.commandString) == text);
            delete[] in.commandString;
            std::string rest;
            stream >> rest;
            CHECK(rest == "tail");
        }
    }
    SUBCASE("the written form")
    {
        qzCommandEvent out(qzEVENT_TYPE_TEXT_COMMAND);
        out.commandString = const_cast<char*>("a\"b");
        std::ostringstream stream;
        out.WriteEvent(stream);
        // The text a"b gets a quote at each end and a backslash before the inner quote, six
        // characters in all.
        CHECK(stream.str() == "\"a\\\"b\"");
    }
    SUBCASE("button commands carry nothing; other types and classes have no stream form")
    {
        // The stream starts with a readable quoted text, so a stray write would change its content
        // and a stray read would move its position; both are checked at the end.
        std::stringstream stream("\"x\"");
        qzCommandEvent button(qzEVENT_TYPE_BUTTON_COMMAND);
        // A button command has nothing to carry, so writing and reading succeed without touching
        // the stream; the types below answer false instead.
        CHECK(button.WriteEvent(stream));
        CHECK(button.ReadEvent(stream));
        qzCommandEvent menu(qzEVENT_TYPE_MENU_COMMAND);
        CHECK_FALSE(menu.WriteEvent(stream));
        CHECK_FALSE(menu.ReadEvent(stream));
        qzMouseEvent mouse(qzEVENT_TYPE_LEFT_DOWN);
        CHECK_FALSE(mouse.WriteEvent(stream));
        CHECK_FALSE(mouse.ReadEvent(stream));
        qzKeyEvent key(qzEVENT_TYPE_CHAR);
        CHECK_FALSE(key.WriteEvent(stream));
        CHECK_FALSE(key.ReadEvent(stream));
        CHECK(stream.str() == "\"x\"");
        CHECK(stream.tellg() == 0);
    }
    SUBCASE("reading fails without a quote and consumes only blanks")
    {
        // Blank, tab and newline are skipped in search of a quote. The w is seen but stays in the
        // stream, and `text` is left null.
        std::istringstream stream(" \t\n word");
        char* text = nullptr;
        CHECK_FALSE(qzReadQuotedString(stream, &text));
        CHECK(text == nullptr);
        std::string rest;
        stream >> rest;
        CHECK(rest == "word");
    }
    SUBCASE("an unclosed text ends with the stream")
    {
        std::istringstream stream("\"open end");
        char* text = nullptr;
        // The end of the stream serves as the closing quote, so the read succeeds; the caller owns
        // the text and deletes it.
        REQUIRE(qzReadQuotedString(stream, &text));
        CHECK(std::string(text) == "open end");
        delete[] text;
    }
    SUBCASE("a text longer than 1000 characters is cut; the rest stays in the stream")
    {
        std::string longText(1005, 'x');
        std::istringstream stream("\"" + longText + "\"");
        char* text = nullptr;
        REQUIRE(qzReadQuotedString(stream, &text));
        CHECK(std::strlen(text) == 1000);
        delete[] text;
        std::string rest;
        std::getline(stream, rest);
        // Of 1005 letters 1000 were returned, so five and the closing quote remain for whoever
        // reads next.
        CHECK(rest == "xxxxx\"");
    }
}

TEST_CASE("number helpers of the stream form")
{
    std::stringstream stream;
    qzWriteInt(stream, -4);
    // Without the space, -4 and 70000 would run together and be read as -470000.
    qzWriteSpace(stream);
    qzWriteLong(stream, 70000L);
    qzWriteSpace(stream);
    qzWriteFloat(stream, 2.5f);
    int i = 0;
    long l = 0;
    float f = 0;
    CHECK(qzReadInt(stream, &i));
    CHECK(qzReadLong(stream, &l));
    CHECK(qzReadFloat(stream, &f));
    CHECK(i == -4);
    CHECK(l == 70000L);
    CHECK(f == 2.5f);
}

TEST_CASE_FIXTURE(CleanEvents, "registries: start-up entries, null names, clean-up")
{
    qzInitializeEvents();
    REQUIRE(qzEventClassRegistry.Number() == 3);
    const int codes[] = {qzEVENT_CLASS_COMMAND, qzEVENT_CLASS_MOUSE, qzEVENT_CLASS_KEY};
    const char* names[] = {"command event", "mouse event", "keyboard event"};
    for (int i = 0; i < 3; ++i) {
        // The key is the integer class code itself, not the name.
        qzNode* node = qzEventClassRegistry.Find((intptr_t)codes[i]);
        REQUIRE(node != nullptr);
        auto* record = static_cast<qzSystemEventClassStruc*>(node->Data());
        CHECK(record->eventClass == codes[i]);
        CHECK(std::string(record->name) == names[i]);
        // The record holds a function that builds an event from a class and a type; the new event
        // belongs to the caller, which deletes it.
        qzEvent* made = record->constructor(codes[i], 10001);
        REQUIRE(made != nullptr);
        CHECK(made->GetEventClass() == codes[i]);
        CHECK(made->GetEventType() == 10001);
        delete made;
    }
    // The name registry is keyed by event type, and each record also tells the class of the event.
    qzNode* button = qzEventNameRegistry.Find((intptr_t)qzEVENT_TYPE_BUTTON_COMMAND);
    REQUIRE(button != nullptr);
    auto* name = static_cast<qzSystemEventNameStruc*>(button->Data());
    CHECK(std::string(name->name) == "ButtonCommand");
    CHECK(name->eventClass == qzEVENT_CLASS_COMMAND);

    qzRegisterEventClass(40, 25, nullptr, nullptr);
    auto* unnamed = static_cast<qzSystemEventClassStruc*>(qzEventClassRegistry.Find((intptr_t)40)->Data());
    // A class may be registered without a name; the record then holds null, so code that reads
    // names has to allow for it.
    CHECK(unnamed->name == nullptr);

    // One entry goes into each of the three hook lists, so that the zero counts after the clean-up
    // prove something.
    qzAddEventHook(HookArgument);
    qzAddCommandHook(HookOneA, TRUE, FALSE, TRUE);
    qzAddCommandHook(HookOneA, FALSE, FALSE, TRUE);
    qzCleanUpEvents();
    CHECK(qzEventClassRegistry.Number() == 0);
    CHECK(qzEventNameRegistry.Number() == 0);
    CHECK(qzEventHooks.Number() == 0);
    CHECK(qzPreCommandHooks.Number() == 0);
    CHECK(qzPostCommandHooks.Number() == 0);
}

TEST_CASE("event classes are created by name and are kinds of qzEvent")
{
    qzClassRecord::InitializeClasses();
    // The base class cannot be created by name, so the answer is null.
    CHECK(qzCreateObjectByName("qzEvent") == nullptr);
    for (const char* name : {"qzCommandEvent", "qzMouseEvent", "qzKeyEvent"}) {
        CAPTURE(name);
        qzObject* object = qzCreateObjectByName(name);
        REQUIRE(object != nullptr);
        // The kind is checked ahead of the cast below, which is valid only for a qzEvent.
        CHECK(object->IsKindOf(QZ_CLASSINFO(qzEvent)));
        // Creation by name passes no event type, so it starts as 0.
        CHECK(static_cast<qzEvent*>(object)->GetEventType() == 0);
        delete object;
    }
}
