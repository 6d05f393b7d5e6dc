// The application's own script functions in the running program: advises to every peer of the
// script-evaluation server, an index saved by one run and loaded by the next, and "quit" with
// each save mode on a modified index.
#include "morva_fixture.h"

#include "foundation/env_guard.h"
#include "foundation/qzDDE.h"
#include "support/dde_test_support.h"

#include <string>
#include <vector>

namespace {

// A conversation that keeps what the server advised.
class Listener : public qzConnection
{
public:
    Bool OnAdvise(const char*, const char* item, char* data, int, int) override
    {
        received += std::string(item) + "=" + (data ? data : "") + "\n";
        return TRUE;
    }
    std::string received;
};

class ListenerClient : public qzClient
{
public:
    qzConnectionBase* OnMakeConnection() override { return new Listener; }
};

void Settle(DWORD ms = 700)
{
    morvatest::PumpUntil([] { return false; }, ms);
}

// One peer of the server in a process of its own (a process holds one conversation with a
// service): this test program run on the child case below, which starts an advise loop on the
// item, says "ready", and writes what it received; one that leaves ends its conversation at once.
struct Peer {
    std::string dir;
    ddetest::Child* child = nullptr;
    Peer(const std::string& service, const char* name, const char* item, bool leaves)
    {
        dir = morvatest::ScratchDir(std::string("morva-advise-") + name);
        morvatest::EnvGuard env;
        env.Set("MORVA_ADVISE_DIR", dir.c_str());
        env.Set("MORVA_ADVISE_SERVICE", service.c_str());
        env.Set("MORVA_ADVISE_ITEM", item);
        env.Set("MORVA_ADVISE_LEAVES", leaves ? "1" : "0");
        child = new ddetest::Child("advise peer (a child process)");
    }
    ~Peer() { delete child; }
    bool Ready() { return ddetest::PumpUntil([this] { return ddetest::FileExists(dir + "\\ready"); }); }
    std::string Received()
    {
        child->Wait();
        return morvatest::ReadFile(dir + "\\received");
    }
};

}  // namespace

TEST_CASE("advise peer (a child process)")
{
    std::string dir = ddetest::Env("MORVA_ADVISE_DIR");
    std::string service = ddetest::Env("MORVA_ADVISE_SERVICE");
    std::string item = ddetest::Env("MORVA_ADVISE_ITEM");
    if (dir.empty() || service.empty())
        return;
    REQUIRE(qzIPCInitialize());
    ListenerClient client;
    Listener* listener = (Listener*)client.MakeConnection("", service.c_str(), "morva");
    REQUIRE(listener);
    REQUIRE(listener->StartAdvise(item.c_str()));
    if (ddetest::Env("MORVA_ADVISE_LEAVES") == "1") {
        listener->Disconnect();
        delete listener;
        morvatest::WriteFile(dir + "\\ready", "ready");
        return;
    }
    morvatest::WriteFile(dir + "\\ready", "ready");
    // Until the parent says it is done: whatever came, once each.
    ddetest::PumpUntil([&] { return ddetest::FileExists(dir + "\\done"); }, 60000);
    morvatest::WriteFile(dir + "\\received", listener->received);
}

TEST_CASE_FIXTURE(morvarun::Morva, "dde-advise-global reaches every peer advised on the item, not one that left")
{
    Start("-nobanner -server -port $SERVICE");
    REQUIRE(Connect());
    // One at a time: each is in its advise loop before the next connects.
    Peer first(service, "first", "x", false);
    REQUIRE(first.Ready());
    Peer second(service, "second", "x", false);
    REQUIRE(second.Ready());
    Peer other(service, "other", "y", false);
    REQUIRE(other.Ready());
    Peer leaving(service, "leaving", "x", true);
    REQUIRE(leaving.Ready());
    CHECK(leaving.child->Wait() == 0);
    // The server learns of the end within its next check of the conversations.
    Settle();

    CHECK(Eval("(dde-advise-global \"x\" \"hello\")") == "1");
    CHECK(Eval("(dde-advise-global y \"second text\")") == "1");
    Settle(500);
    for (Peer* peer : {&first, &second, &other})
        morvatest::WriteFile(peer->dir + "\\done", "done");
    CHECK(first.Received() == "x=hello\n");
    CHECK(second.Received() == "x=hello\n");
    CHECK(other.Received() == "y=second text\n");
    CHECK(Quit());
}

TEST_CASE_FIXTURE(morvarun::Morva, "an index saved by script loads into a fresh run with the same cards")
{
    std::string dir = morvatest::ScratchDir("morva-script-index");
    std::string path = dir + "\\saved.ind";
    const char* titles =
        "(bind ?t \"\") (bind ?c (morva-get-first-card))"
        " (while (<> ?c -1) (bind ?t (str-cat ?t \"/\" (card-get-string-attribute ?c \"title\")))"
        " (bind ?c (morva-get-next-card))) ?t";
    Start("-nobanner -server -port $SERVICE", {{"MORVA", dir}});
    REQUIRE(Connect());
    CHECK(Eval("(card-set-string-attribute (card-create 0 \"Text card\" 1) \"title\" \"Alpha\")") == "1");
    CHECK(Eval("(card-set-string-attribute (card-create (morva-get-top-card) \"Text card\" 1) \"title\" \"Beta\")") ==
          "1");
    std::string before = Eval("(progn " + std::string(titles) + ")");
    CHECK(before == "/Alpha/Beta");
    CHECK(Eval("(morva-save-index \"" + morvarun::ScriptPath(path) + "\")") == "1");
    CHECK(Quit());

    Start("-nobanner -server -port $SERVICE", {{"MORVA", dir}});
    REQUIRE(Connect());
    CHECK(Eval("(morva-load-index \"" + morvarun::ScriptPath(path) + "\")") == "1");
    CHECK(Eval("(progn " + std::string(titles) + ")") == before);
    CHECK(Eval("(card-get-string-attribute (morva-get-top-card) \"title\")") == "Alpha");
    CHECK(Eval("(morva-clear-index)") == "1");
    CHECK(Eval("(morva-get-first-card)") == "-1");
    CHECK(Quit());
}

namespace {

// "quit" with the save mode ?*mode*, run from a timer once the DDE transaction that armed it is
// over, so that the box it may show is answered from here; its answer lands in ?*quit*. The
// "Exit" handler answers ?*exit*.
const char* const quitScript =
    "(defglobal ?*mode* = 0 ?*exit* = 1 ?*quit* = -1)\n"
    "(deffunction on-timer (?timer) (timer-stop ?timer) (bind ?*quit* (quit ?*mode*)))\n"
    "(deffunction arm-quit ()\n"
    "  (bind ?timer (timer-create))\n"
    "  (object-add-callback ?timer \"Notify\" \"on-timer\")\n"
    "  (timer-start ?timer 100))\n"
    "(deffunction on-exit () ?*exit*)\n"
    "(register-event-handler \"Exit\" \"Toplevel\" \"on-exit\")\n";

const char* const quitIndex =
    "header(morva_version = 1.87, top_card = 900, no_cards = 1, no_links = 0).\n"
    "card(id = 900, type = \"Text card\", title = \"Top\", special_item = 901).\n"
    "item(id = 901, type = \"Default item\", card = 900).\n";

struct Quitting : morvarun::Morva {
    std::string dir, index;
    Quitting()
    {
        dir = morvatest::ScratchDir("morva-script-quit");
        index = dir + "\\quit.ind";
        REQUIRE(morvatest::WriteFile(dir + "\\quit.clp", quitScript));
    }
    // A run on the index, which a new card has modified.
    void StartModified(int mode)
    {
        REQUIRE(morvatest::WriteFile(index, quitIndex));
        Start("-nobanner -server -port $SERVICE -clips quit.clp -f " + index, {{"MORVA", dir}});
        REQUIRE(Connect());
        REQUIRE(Eval("(card-set-string-attribute (card-create 900 \"Text card\" 1) \"title\" \"Added\")") == "1");
        Eval("(bind ?*mode* " + std::to_string(mode) + ")");
    }
    // Only the execute is awaited: the timer may quit the program before a request for the
    // value would be served. Answers whether the execute was acknowledged: on a loaded machine
    // the timer may fire inside the execute's own evaluation (scripts yield to messages), and a
    // box the quit shows then holds the execute past this client's time-out; the client leaves
    // meanwhile and the quit goes on.
    bool PostQuit()
    {
        bool acknowledged = client.Execute("(arm-quit)");
        client.Disconnect();
        return acknowledged;
    }
    bool Saved() { return morvatest::ReadFile(index).find("title = \"Added\"") != std::string::npos; }
};

}  // namespace

TEST_CASE_FIXTURE(Quitting, "quit: each save mode on a modified index")
{
    struct {
        int mode;
        bool asks;
        bool saved;
    } rows[] = {{0, true, false}, {1, false, true}, {2, false, false}};
    for (const auto& row : rows) {
        CAPTURE(row.mode);
        StartModified(row.mode);
        // Unacknowledged only when the quit's question held it.
        CHECK((PostQuit() || row.asks));
        morvatest::SeenDialog seen;
        HWND box = morvatest::WaitForBox(Pid(), "Warning", row.asks ? morvarun::patience : 1500, &seen);
        CHECK((box != nullptr) == row.asks);
        if (box) {
            CHECK(seen.text == "Save Morva index changes?");
            morvatest::PressButton(box, "No");
        }
        // Ended, and not by a fault.
        DWORD code = 99;
        CHECK(run->WaitExit(morvarun::patience, &code));
        CHECK(code == 0);
        CHECK(Saved() == row.saved);
    }
}

TEST_CASE_FIXTURE(Quitting, "quit refused by the \"Exit\" handler gives 0, and the next close asks again")
{
    StartModified(2);
    Eval("(bind ?*exit* 0)");
    CHECK(PostQuit());
    Settle();
    REQUIRE(run->Running());
    REQUIRE(Connect());
    CHECK(Eval("?*quit*") == "0");
    // The discard asked for held for that close only: the user's close asks about the changes.
    Eval("(bind ?*exit* 1)");
    client.Disconnect();
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
    morvatest::SeenDialog seen;
    HWND box = morvatest::WaitForBox(Pid(), "Warning", morvarun::patience, &seen);
    REQUIRE(box != nullptr);
    CHECK(seen.text == "Save Morva index changes?");
    morvatest::PressButton(box, "No");
    CHECK(run->WaitExit(morvarun::patience));
    CHECK_FALSE(Saved());
}

TEST_CASE_FIXTURE(Quitting, "a quit that arrives while the close asks about the changes is refused: one question")
{
    StartModified(0);
    // The close box asks; while its question is up a peer's quit is served.
    PostMessageA(MainWindow(), WM_CLOSE, 0, 0);
    HWND box = morvatest::WaitForBox(Pid(), "Warning", morvarun::patience);
    REQUIRE(box != nullptr);
    CHECK(Eval("(quit 0)") == "0");
    Settle(500);
    int questions = 0;
    for (HWND window : morvatest::TopWindows(Pid()))
        if (morvatest::WindowTitle(window) == "Warning")
            questions++;
    CHECK(questions == 1);
    client.Disconnect();
    morvatest::PressButton(box, "No");
    CHECK(run->WaitExit(morvarun::patience));
    CHECK_FALSE(Saved());
}
