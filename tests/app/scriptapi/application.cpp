// The application as a whole by script: loading, saving and clearing the index, the main frame's
// texts and commands, the help client, event handlers, and the small functions (version, path
// search, validity). Scripts of the fixture "application.clp" run as a user's scripts run.
#include "script_api_fixture.h"

#include "app/cards/MainFrame.h"
#include "app/cards/Preferences.h"
#include "app/scriptapi/ScriptEvalConnection.h"
#include "foundation/qzHelp.h"
#include "support/test_paths.h"
#include "windows/qzMenu.h"

#include <string>
#include <vector>

using apitest::Quoted;
using apitest::Scripts;

namespace {

std::string Fixture(const char* name)
{
    return std::string(MORVA_SCRIPTAPI_FIXTURES) + "/" + name;
}

// The script engine and a main frame with its menu bar, the application's texts put back after.
struct Application : Scripts {
    std::string savedName, savedTitle;
    Application()
    {
        Load("application.clp");
        savedName = Preferences.GetApplicationName() ? Preferences.GetApplicationName() : "";
        savedTitle = Preferences.GetMainFrameTitle() ? Preferences.GetMainFrameTitle() : "";
        MainFrame = new vkMainFrame(nullptr, "Morva", 0, 0, 500, 300);
        MainFrame->SetMenuBar(MainFrame->CreateMenuBar());
        apitest::App().SetTopWindow(MainFrame);
    }
    ~Application()
    {
        apitest::App().SetTopWindow(nullptr);
        delete MainFrame;
        Preferences.SetApplicationName(savedName.c_str());
        Preferences.SetMainFrameTitle(savedTitle.c_str());
    }
};

// What the help client handed the Windows help engine.
struct HelpCall {
    std::string path;
    UINT command;
    std::string data;
};
std::vector<HelpCall> helpCalls;

BOOL RecordHelp(HWND, const char* path, UINT command, ULONG_PTR data)
{
    std::string text = command == HELP_PARTIALKEY ? (const char*)data : std::to_string((unsigned long)data);
    helpCalls.push_back({path, command, text});
    return TRUE;
}

}  // namespace

TEST_CASE_FIXTURE(Application, "the index: loaded by name, saved with the old file kept, cleared")
{
    std::string dir = morvatest::ScratchDir("scriptapi-index");
    char previous[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof previous, previous);
    // "index.bak" goes to the current directory.
    SetCurrentDirectoryA(dir.c_str());

    CHECK(Text("(load-and-list " + Quoted(Fixture("two-cards.ind")) + ")") == "1/Top/Below");
    CHECK(Integer("(morva-get-top-card)") == 900);

    // A missing file: the box, 0, and the index as it was.
    std::string missing = dir + "\\missing.ind";
    CHECK(Integer("(morva-load-index " + Quoted(missing) + ")") == 0);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].find(": Could not open index file " + missing) != std::string::npos);
    CHECK(Text("(card-titles)") == "/Top/Below");

    // A file that is not an index: the boxes, 0, and the index emptied by the load.
    std::string broken = dir + "\\broken.ind";
    REQUIRE(morvatest::WriteFile(broken, "card(id = 900, type = \"Text card\").\n"));
    CHECK(Integer("(morva-load-index " + Quoted(broken) + ")") == 0);
    REQUIRE(boxes.size() == 3);
    CHECK(boxes[2].find(": Could not read index file " + broken) != std::string::npos);
    CHECK(CardList.Number() == 0);
    CHECK(Text("(load-and-list " + Quoted(Fixture("two-cards.ind")) + ")") == "1/Top/Below");

    // Saved over an older file, which is kept as the backup.
    std::string saved = dir + "\\saved.ind";
    REQUIRE(morvatest::WriteFile(saved, "the previous index"));
    CHECK(Integer("(morva-save-index " + Quoted(saved) + ")") == 1);
    CHECK(morvatest::ReadFile(dir + "\\index.bak") == "the previous index");
    CHECK(morvatest::ReadFile(saved).find("title = \"Below\"") != std::string::npos);

    CHECK(Integer("(morva-clear-index)") == 1);
    CHECK(CardList.Number() == 0);
    CHECK(Text("(card-titles)") == "");
    CHECK(Integer("(morva-get-top-card)") == -1);

    // The older names load what was saved, top card included.
    CHECK(Integer("(load-index " + Quoted(saved) + ")") == 1);
    CHECK(Text("(card-titles)") == "/Top/Below");
    CHECK(Integer("(morva-get-top-card)") == 900);
    CHECK(Integer("(save-index " + Quoted(saved) + ")") == 1);
    CHECK(boxes.size() == 3);
    CHECK(apitest::Console().empty());
    SetCurrentDirectoryA(previous);
}

TEST_CASE_FIXTURE(Application, "the application's name relabels About, and the commands run and translate")
{
    CHECK(Integer("(morva-set-name Foo)") == 1);
    char* label = MainFrame->GetMenuBar()->GetLabel(vkCMD_ABOUT);
    CHECK(std::string(label ? label : "") == "&About Foo");
    {
        // The About box is the library's own centred box: its OK button is found by its label.
        morvatest::DialogAnswerer ok("OK");
        CHECK(Integer("(morva-send-command 63)") == 1);
        REQUIRE(ok.Count() == 1);
        CHECK(ok.Seen()[0].caption == "About Foo");
    }

    CHECK(Integer("(morva-set-title \"Retitled by script\")") == 1);
    CHECK(apitest::WindowText(MainFrame->GetHWND()) == "Retitled by script");

    struct {
        const char* name;
        long id;
    } commands[] = {{"MorvaHelpAbout", 63}, {"MorvaExit", 6}, {"MorvaClearIndex", 5}, {"CardQuit", 80}};
    for (const auto& c : commands) {
        CAPTURE(c.name);
        CHECK(Integer(std::string("(morva-command-string-to-int ") + c.name + ")") == c.id);
        CHECK(Text("(morva-command-int-to-string " + Str(c.id) + ")") == c.name);
    }
    // Exact names only; unknown ids and names give nothing.
    CHECK(Integer("(morva-command-string-to-int morvahelpabout)") == 0);
    CHECK(Integer("(morva-command-string-to-int NoSuchCommand)") == 0);
    CHECK(Text("(morva-command-int-to-string 999999)") == "");
    CHECK(Text("(morva-command-int-to-string -1)") == "");
    CHECK(apitest::Console().empty());
}

TEST_CASE_FIXTURE(Application, "the frames: the main frame's id, which SDI also gives for the browser frame")
{
    long top = Integer("(morva-get-top-level-frame)");
    CHECK(top != 0);
    CHECK(FindScriptObject(top) == MainFrame);
    CHECK(Integer("(morva-get-top-level-frame)") == top);
    CHECK(Integer("(morva-get-browser-frame)") == top);
    CHECK(Integer("(morva-get-browser-frame)") == top);
    // No clash warning for the repeated entries.
    CHECK(apitest::Console().empty());
    // MDI without a "Browser" frame: none.
    MdiMode = 1;
    CHECK(Integer("(morva-get-browser-frame)") == 0);
    MdiMode = 0;
    // The frame's id leaves the table with it.
    delete MainFrame;
    CHECK(FindScriptObject(top) == nullptr);
    CHECK(Integer("(morva-get-top-level-frame)") == 0);
    MainFrame = new vkMainFrame(nullptr, "Morva", 0, 0, 500, 300);
    apitest::App().SetTopWindow(MainFrame);
}

TEST_CASE_FIXTURE(Application, "the help functions reach the help engine with the file, block and keyword given")
{
    helpCalls.clear();
    auto savedHook = qzWinHelpHook;
    qzWinHelpHook = RecordHelp;
    HelpClient = new qzHelpInstance(TRUE);
    HelpClient->Initialize("morva", -1);

    CHECK(Integer("(morva-help-load-file guide)") == 1);
    CHECK(Integer("(morva-help-display-contents)") == 1);
    CHECK(Integer("(morva-help-display-block 42)") == 1);
    CHECK(Integer("(morva-help-keyword-search \"Card types\")") == 1);
    // The Windows help engine has no sections.
    CHECK(Integer("(morva-help-display-section 3)") == 0);
    REQUIRE(helpCalls.size() == 3);
    CHECK(helpCalls[0].path == "guide.hlp");
    CHECK(helpCalls[0].command == HELP_FINDER);
    CHECK(helpCalls[1].path == "guide.hlp");
    CHECK(helpCalls[1].command == HELP_CONTEXT);
    CHECK(helpCalls[1].data == "42");
    CHECK(helpCalls[2].command == HELP_PARTIALKEY);
    CHECK(helpCalls[2].data == "Card types");
    // A keyword that is not a text asks for nothing.
    CHECK(ValueOf("(morva-help-keyword-search 5)").integer == 0);
    CHECK(helpCalls.size() == 3);
    TakeConsole();

    delete HelpClient;
    HelpClient = nullptr;
    qzWinHelpHook = savedHook;
    // Without a help client every one answers 0.
    CHECK(Integer("(morva-help-display-contents)") == 0);
    CHECK(Integer("(morva-help-load-file guide)") == 0);
}

TEST_CASE_FIXTURE(Application, "register-event-handler: an unknown type is reported; a second function replaces the first")
{
    CHECK(Integer("(register-event-handler \"CreateCard\" \"Never Loaded\" first-on-create)") == 0);
    CHECK(TakeConsole() == "Error in MorvaRegisterEventHandler: could not find type Never Loaded\n");

    CHECK(Integer("(register-event-handler \"CreateCard\" \"Text card\" first-on-create)") == 1);
    CHECK(Integer("(register-event-handler \"CreateCard\" \"Text card\" second-on-create)") == 1);
    CHECK(Integer("(card-create 0 \"Text card\" 1)") > 0);
    CHECK(Text("?*ran*") == "second ");
    CHECK(apitest::Console().empty());
}

namespace {

// A conversation of the script server that notes each advise; the one told to do so ends
// another conversation inside its advise, as a peer disconnecting in a nested transaction does.
struct NotedConnection : vkDdeConnection {
    static char buffer[64];
    std::string name;
    std::string* notes;
    NotedConnection* endsInsideAdvise = nullptr;
    NotedConnection(const char* name, std::string* notes) : vkDdeConnection(buffer, sizeof buffer), name(name), notes(notes) {}
    Bool Advise(const char* item, const char* data, int, int) override
    {
        *notes += name + ":" + item + "=" + data + ";";
        if (NotedConnection* other = endsInsideAdvise) {
            endsInsideAdvise = nullptr;
            other->OnDisconnect();  // deletes it, and its node of the connection list
        }
        return TRUE;
    }
};
char NotedConnection::buffer[64];

}  // namespace

TEST_CASE_FIXTURE(Application, "dde-advise-global goes on past a conversation that ends inside an advise")
{
    std::string notes;
    NotedConnection* first = new NotedConnection("first", &notes);
    NotedConnection* second = new NotedConnection("second", &notes);
    NotedConnection* third = new NotedConnection("third", &notes);
    NotedConnection* fourth = new NotedConnection("fourth", &notes);
    // The first ends the second (the next in the list); the third ends itself.
    first->endsInsideAdvise = second;
    third->endsInsideAdvise = third;
    CHECK(Integer("(dde-advise-global x hello)") == 1);
    CHECK(notes == "first:x=hello;third:x=hello;fourth:x=hello;");
    CHECK(ScriptEvalConnections.Number() == 2);
    delete first;
    delete fourth;
    CHECK(ScriptEvalConnections.Number() == 0);
}

TEST_CASE_FIXTURE(Application, "the version, validity of links, the search path and advises without peers")
{
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand("(return-result (morva-get-version))");
    REQUIRE(CallbackResult.type == ScriptResultFloat);
    CHECK(CallbackResult.real == 1.8700000047683716);
    // Arguments are ignored.
    EvaluateScriptCommand("(return-result (morva-get-version 1 two))");
    CHECK(CallbackResult.real == 1.8700000047683716);

    long b = Integer("(make-two-cards)");
    long a = Integer("(morva-get-top-card)");
    long link = Integer("(item-get-first-link " + Str(a) + " (card-get-special-item " + Str(a) + "))");
    REQUIRE(link > 0);
    CHECK(Integer("(object-is-valid 0 " + Str(link) + ")") == 1);
    CHECK(Integer("(object-is-valid " + Str(a) + " " + Str(link) + ")") == 0);
    CHECK(Integer("(object-is-valid " + Str(b) + " -1)") == 1);

    std::string existing = Fixture("application.clp");
    for (char& c : existing)
        if (c == '/')
            c = '\\';
    CHECK(Text("(morva-path-search " + Quoted(existing) + ")") == existing);
    CHECK(Text("(morva-path-search \"no such file.xyz\")") == "");

    // No conversations: the advise reaches nobody and succeeds; a number is no text.
    CHECK(Integer("(dde-advise-global x hello)") == 1);
    CHECK(ValueOf("(dde-advise-global x 5)").integer == 0);
    TakeConsole();

    struct {
        const char* call;
        const char* actualName;
        bool text;
    } wrongCounts[] = {
        {"(morva-load-index)", "clipsLoadIndex", false},
        {"(morva-clear-index 1)", "clipsClearIndex", false},
        {"(morva-help-load-file)", "clipsHelpLoadFile", false},
        {"(morva-command-int-to-string)", "clipsMorvaCommandIntToString", true},
        {"(morva-path-search a b)", "clipsMorvaPathSearch", true},
        {"(dde-advise-global x)", "clipsDdeAdviseGlobal", false},
    };
    for (const auto& c : wrongCounts) {
        CAPTURE(c.call);
        apitest::Kept value = ValueOf(c.call);
        if (c.text)
            CHECK(value.text == "");
        else
            CHECK(value.integer == 0);
        CHECK(TakeConsole().find(std::string("Function ") + c.actualName + " expected") != std::string::npos);
    }
}
