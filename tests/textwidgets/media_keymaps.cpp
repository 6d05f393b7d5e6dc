// Keymaps: key strings and their problems, prefix sequences, shifted keys, multi-click counting
// with made-up time stamps, mouse functions that follow a press, and chained keymaps.
#include <doctest/doctest.h>

#include "foundation/qzEvent.h"
#include "textwidgets/media/qzKeymap.h"

#include <string>
#include <vector>

namespace {

// What ran, in order: "name" for key functions, "name@x" for mouse functions.
struct Log {
    std::vector<std::string> calls;
    std::vector<std::string> messages;
    int answer = 1;
};

int KeyFunction(qzMediaBuffer*, qzKeyEvent*, void* data)
{
    auto* entry = (std::pair<Log*, std::string>*)data;
    entry->first->calls.push_back(entry->second);
    return entry->first->answer;
}

int MouseFunction(qzMediaBuffer*, qzMouseEvent* event, void* data)
{
    auto* entry = (std::pair<Log*, std::string>*)data;
    entry->first->calls.push_back(entry->second + "@" + std::to_string(event->GetEventType()));
    return entry->first->answer;
}

void Message(void* data, const char* text) { ((Log*)data)->messages.push_back(text); }

// A keymap whose functions log into one log.
struct Keys {
    qzKeymap keymap;
    Log log;
    std::vector<std::pair<Log*, std::string>*> entries;

    Keys() { keymap.SetMessageHandler(Message, &log); }
    ~Keys()
    {
        for (auto* e : entries)
            delete e;
    }
    void Key(const char* name)
    {
        entries.push_back(new std::pair<Log*, std::string>(&log, name));
        keymap.RegisterKeyFunction(name, KeyFunction, entries.back());
    }
    void Mouse(const char* name)
    {
        entries.push_back(new std::pair<Log*, std::string>(&log, name));
        keymap.RegisterMouseFunction(name, MouseFunction, entries.back());
    }
};

long now = 1000;

int Type(qzKeymap& keymap, long code, bool control = false, bool shift = false, bool alt = false)
{
    qzKeyEvent event(qzEVENT_TYPE_CHAR);
    event.keyCode = code;
    event.controlDown = control;
    event.shiftDown = shift;
    event.altDown = alt;
    event.timeStamp = now += 10;
    return keymap.DispatchKey(nullptr, &event);
}

// A mouse event at a point; the time moves on by the given step (0: the same time stamp again).
int Mouse(qzKeymap& keymap, int type, float x, float y, long step = 300, bool shift = false)
{
    qzMouseEvent event(type);
    event.x = x;
    event.y = y;
    event.shiftDown = shift;
    event.leftButtonDown = type == qzEVENT_TYPE_LEFT_DOWN || type == qzEVENT_TYPE_MOTION;
    event.timeStamp = now += step;
    return keymap.DispatchMouse(nullptr, &event);
}

}  // namespace

TEST_CASE("a prefix sequence: c:x;c:f")
{
    Keys k;
    k.Key("find-file");
    k.keymap.BindKeyString("c:x;c:f", "find-file");
    CHECK(Type(k.keymap, 'x', true) == -1);
    CHECK(Type(k.keymap, 'f', true) == 1);
    CHECK(k.log.calls == std::vector<std::string>{"find-file"});
    // Control-f alone is not bound.
    CHECK(Type(k.keymap, 'f', true) == 0);
    // A key without a binding after the prefix ends the sequence.
    CHECK(Type(k.keymap, 'x', true) == -1);
    CHECK(Type(k.keymap, 'q') == 0);
    CHECK(Type(k.keymap, 'f', true) == 0);
    // Shift and Control pressed alone neither complete nor break a sequence.
    CHECK(Type(k.keymap, 'x', true) == -1);
    CHECK(Type(k.keymap, 307, true) == 0);
    CHECK(Type(k.keymap, 'f', true) == 1);
    // ClearPrefix forgets a sequence under way.
    CHECK(Type(k.keymap, 'x', true) == -1);
    k.keymap.ClearPrefix();
    CHECK(Type(k.keymap, 'f', true) == 0);
    CHECK(k.log.calls.size() == 2);
    CHECK(k.log.messages.empty());
}

TEST_CASE("functions by name: replaced, unknown, and one that declines")
{
    Keys k;
    k.Key("first");
    k.keymap.BindKeyString("a:home", "first");
    k.keymap.BindKeyString("F5", "missing");
    CHECK(Type(k.keymap, 314, false, false, true) == 1);
    // Registering a name again replaces the function.
    k.Key("first");
    k.entries.back()->second = "second";
    CHECK(Type(k.keymap, 314, false, false, true) == 1);
    CHECK(k.log.calls == std::vector<std::string>{"first", "second"});
    // A binding to a name nobody registered shows only when used.
    CHECK(k.log.messages.empty());
    CHECK(Type(k.keymap, 345) == 0);
    CHECK(k.log.messages == std::vector<std::string>{"keymap: no key function \"missing\""});
    CHECK(k.keymap.RunMouseFunction("nothing", nullptr, nullptr) == 0);
    CHECK(k.log.messages.back() == "keymap: no mouse function \"nothing\"");
    // A function that answers 0 makes the dispatch answer 0.
    k.log.answer = 0;
    CHECK(Type(k.keymap, 314, false, false, true) == 0);
    // Binding a key again gives it the new name.
    k.log.answer = 1;
    k.Key("other");
    k.keymap.BindKeyString("a:Home", "other");
    CHECK(Type(k.keymap, 314, false, false, true) == 1);
    CHECK(k.log.calls.back() == "other");
}

TEST_CASE("Shift: s:a binds the capital without Shift until A is a shifted key")
{
    Keys k;
    k.Key("upper");
    k.keymap.BindKeyString("s:a", "upper");
    CHECK(Type(k.keymap, 'A') == 1);
    CHECK(Type(k.keymap, 'A', false, true) == 0);
    CHECK(Type(k.keymap, 'a') == 0);

    Keys shifted;
    shifted.Key("upper");
    shifted.keymap.AddShiftedKey("A");
    shifted.keymap.BindKeyString("s:a", "upper");
    CHECK(Type(shifted.keymap, 'A', false, true) == 1);
    CHECK(Type(shifted.keymap, 'A') == 0);
    // A key given as shifted takes Shift even when the string does not say it.
    shifted.keymap.AddShiftedKey("colon");
    shifted.keymap.BindKeyString("colon", "upper");
    CHECK(Type(shifted.keymap, ':', false, true) == 1);
    shifted.keymap.AddShiftedKey("nonsense");
    CHECK(shifted.log.messages == std::vector<std::string>{"implies-shift: bad key: \"nonsense\""});
    // The list grows past its first 40 entries and keeps them.
    for (int i = 0; i < 100; i++)
        shifted.keymap.AddShiftedKey(std::string(1, (char)('!' + i % 90)).c_str());
    shifted.keymap.BindKeyString("A", "upper");
    CHECK(Type(shifted.keymap, 'A', false, true) == 1);
}

TEST_CASE("key names")
{
    struct Case {
        const char* name;
        long code;
    } cases[] = {
        {"a", 97},           {"A", 65},         {";", 0},           {"F1", 341},      {"f24", 364},
        {"PageUp", 311},     {"pagedown", 312}, {"numpad1", 326},   {"NUMPAD9", 334}, {"del", 127},
        {"Delete", 127},     {"insert", 323},   {"ins", 323},       {"return", 13},   {"space", 32},
        {"leftbutton", -2},  {"rightbuttondouble", -4},              {"middlebuttontriple", -9},
        {"semicolon", 59},   {"colon", 58},     {"backspace", 8},   {"esc", 27},      {"divide", 340},
        {"numpad0", 0},      {"f25", 0},        {"", 0},            {"ctrl", 0},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        CAPTURE(name);
        CHECK(qzKeymap::ParseKeyName(c.name) == c.code);
    }
    CHECK(KeymapKeyNameCount == 66);
    // The name runs to the next ';'.
    CHECK(qzKeymap::ParseKeyName("home;end") == 314);
    CHECK(qzKeymap::ParseKeyName(std::string(255, 'x').c_str()) == 0);
    CHECK(qzKeymap::ParseKeyName(std::string(300, 'x').c_str()) == 0);
}

TEST_CASE("problems in key strings are reported with the part, and what came before stays bound")
{
    struct Case {
        const char* keys;
        const char* message;
    } cases[] = {
        {"x:a", "keymap: bad modifier in keystring: \"x:a\", part 1"},
        {"c:s:", "keymap: no non-modifier key in keystring: \"c:s:\", part 1"},
        {"c:x;  ", "keymap: no non-modifier key in keystring: \"c:x;  \", part 2"},
        {"c:nokey", "keymap: bad keyname in keystring: \"c:nokey\", part 1"},
        {"c:x;q:f", "keymap: bad modifier in keystring: \"c:x;q:f\", part 2"},
        {"c:x;home ", "keymap: bad keyname in keystring: \"c:x;home \", part 2"},
    };
    for (const Case& c : cases) {
        std::string keys = c.keys;
        CAPTURE(keys);
        Keys k;
        k.Key("f");
        k.keymap.BindKeyString(c.keys, "f");
        CHECK(k.log.messages == std::vector<std::string>{c.message});
    }
    // Blanks before modifiers and names are skipped, and modifiers take either case.
    Keys k;
    k.Key("f");
    k.keymap.BindKeyString("  C: A:  f1", "f");
    CHECK(k.log.messages.empty());
    CHECK(Type(k.keymap, 341, true, false, true) == 1);
    // The part before a bad one stays bound as a prefix.
    k.keymap.BindKeyString("c:x;q:f", "f");
    CHECK(Type(k.keymap, 'x', true) == -1);
    // A long key string is cut in the message.
    std::string longKeys = "c:" + std::string(200, 'z');
    k.keymap.BindKeyString(longKeys.c_str(), "f");
    CHECK(k.log.messages.back() ==
          "keymap: bad keyname in keystring: \"" + longKeys.substr(0, 100) + "\", part 1");
}

TEST_CASE("a key cannot be both a prefix and a function")
{
    Keys k;
    k.Key("f");
    k.keymap.BindKeyString("c:x;c:f", "f");
    k.keymap.BindKeyString("c:x", "f");
    CHECK(k.log.messages == std::vector<std::string>{"keymap: key x + control is a prefix key"});
    CHECK(Type(k.keymap, 'x', true) == -1);

    Keys other;
    other.Key("f");
    other.keymap.BindKeyString("c:x", "f");
    other.keymap.BindKeyString("c:x;c:f", "f");
    CHECK(other.log.messages == std::vector<std::string>{"keymap: key x + control is not a prefix key"});
    CHECK(Type(other.keymap, 'x', true) == 1);
    CHECK(Type(other.keymap, 'f', true) == 0);

    // Keys that are no printable character are named by their code, with every modifier.
    Keys codes;
    codes.keymap.BindKeyString("s:c:a:m:f2;x", "f");
    codes.keymap.BindKeyString("s:c:a:m:f2", "f");
    CHECK(codes.log.messages ==
          std::vector<std::string>{"keymap: key code 342 + shift + control + alt + meta is a prefix key"});
}

TEST_CASE("clicks: double and triple by time and place, and what ends a run of clicks")
{
    Keys k;
    k.Mouse("single");
    k.Mouse("double");
    k.Mouse("triple");
    k.Mouse("right");
    k.keymap.BindKeyString("leftbutton", "single");
    k.keymap.BindKeyString("leftbuttondouble", "double");
    k.keymap.BindKeyString("leftbuttontriple", "triple");
    k.keymap.BindKeyString("rightbutton", "right");
    CHECK(k.keymap.GetMultiClickTime() == 500);
    const int down = qzEVENT_TYPE_LEFT_DOWN;

    CHECK(Mouse(k.keymap, down, 10, 10, 1000) == 1);
    CHECK(Mouse(k.keymap, down, 10, 10, 300) == 1);
    CHECK(Mouse(k.keymap, down, 10, 10, 300) == 1);
    // A fourth click has no code of its own: the single click's binding runs.
    CHECK(Mouse(k.keymap, down, 10, 10, 300) == 1);
    CHECK(k.log.calls == std::vector<std::string>{"single@10030", "double@10030", "triple@10030", "single@10030"});

    k.log.calls.clear();
    // Too slow, elsewhere, another button, or a key between: a single click again.
    CHECK(Mouse(k.keymap, down, 10, 10, 1000) == 1);
    CHECK(Mouse(k.keymap, down, 10, 10, 500) == 1);
    CHECK(Mouse(k.keymap, down, 11, 10, 100) == 1);
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_RIGHT_DOWN, 11, 10, 100) == 1);
    CHECK(Mouse(k.keymap, down, 11, 10, 100) == 1);
    Type(k.keymap, 'q');
    CHECK(Mouse(k.keymap, down, 11, 10, 100) == 1);
    CHECK(Mouse(k.keymap, down, 11, 10, 100) == 1);
    CHECK(k.log.calls == std::vector<std::string>{"single@10030", "single@10030", "single@10030", "right@10034",
                                                  "single@10030", "single@10030", "double@10030"});

    // A double click the window reports as one counts as a press.
    k.log.calls.clear();
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_LEFT_DCLICK, 11, 10, 100) == 1);
    CHECK(k.log.calls == std::vector<std::string>{"triple@10039"});

    // A shorter multi-click time.
    k.log.calls.clear();
    k.keymap.SetMultiClickTime(200);
    Mouse(k.keymap, down, 5, 5, 1000);
    Mouse(k.keymap, down, 5, 5, 250);
    CHECK(k.log.calls == std::vector<std::string>{"single@10030", "single@10030"});
}

TEST_CASE("without a double-click binding the second press runs the single click's")
{
    Keys k;
    k.Mouse("select");
    k.keymap.BindKeyString("leftbutton", "select");
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_LEFT_DOWN, 3, 4, 1000) == 1);
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_LEFT_DOWN, 3, 4, 300) == 1);
    CHECK(k.log.calls == std::vector<std::string>{"select@10030", "select@10030"});
    // Shift-click has no binding.
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_LEFT_DOWN, 3, 4, 1000, true) == 0);
}

TEST_CASE("the press's mouse function gets the drags and the release, then no more")
{
    Keys k;
    k.Mouse("drag");
    k.keymap.BindKeyString("leftbutton", "drag");
    // Motion without a press goes nowhere.
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_MOTION, 1, 1) == 0);
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_LEFT_DOWN, 1, 1) == 1);
    // An event with the time stamp of the last one is the same event again.
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_MOTION, 5, 5, 0) == 0);
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_MOTION, 5, 5, 10) == 1);
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_LEFT_UP, 6, 6, 10) == 1);
    CHECK(Mouse(k.keymap, qzEVENT_TYPE_MOTION, 7, 7, 10) == 0);
    CHECK(k.log.calls == std::vector<std::string>{"drag@10030", "drag@10036", "drag@10031"});
}

namespace {

struct CountedKeymap : public qzKeymap {
    explicit CountedKeymap(int* deleted) : deleted(deleted) {}
    ~CountedKeymap() override { ++*deleted; }
    int* deleted;
};

}  // namespace

TEST_CASE("chained keymaps: fall-through, sequences across the chain, cycles and uses")
{
    int deleted = 0;
    Keys first;
    auto* second = new CountedKeymap(&deleted);
    second->AdjustUseCount(1);  // the test's own use
    std::pair<Log*, std::string> save(&first.log, "save"), quit(&first.log, "quit");
    second->RegisterKeyFunction("save", KeyFunction, &save);
    second->RegisterKeyFunction("quit", KeyFunction, &quit);
    second->BindKeyString("c:s", "save");
    second->BindKeyString("c:x;c:c", "quit");
    first.Key("local");
    first.keymap.BindKeyString("c:l", "local");
    first.keymap.BindKeyString("c:x;c:l", "local");

    first.keymap.SetNextKeymap(second);
    CHECK(first.keymap.GetNextKeymap() == second);
    CHECK(Type(first.keymap, 's', true) == 1);
    CHECK(Type(first.keymap, 'l', true) == 1);
    CHECK(Type(first.keymap, 'z', true) == 0);
    // Both know c:x as a prefix: the next key finds its binding in either.
    CHECK(Type(first.keymap, 'x', true) == -1);
    CHECK(Type(first.keymap, 'c', true) == 1);
    CHECK(Type(first.keymap, 'x', true) == -1);
    CHECK(Type(first.keymap, 'l', true) == 1);
    CHECK(first.log.calls == std::vector<std::string>{"save", "local", "quit", "local"});

    // Chaining into a cycle leaves the keymap without a next one.
    second->SetNextKeymap(&first.keymap);
    CHECK(second->GetNextKeymap() == nullptr);
    first.keymap.SetNextKeymap(&first.keymap);
    CHECK(first.keymap.GetNextKeymap() == nullptr);
    CHECK(deleted == 0);  // the test still uses it
    CHECK(second->IsInUse());

    // The keymap let go of is deleted when nothing uses it.
    first.keymap.SetNextKeymap(second);
    second->AdjustUseCount(0);
    CHECK(second->IsInUse());
    first.keymap.SetNextKeymap(nullptr);
    CHECK(deleted == 1);
}
