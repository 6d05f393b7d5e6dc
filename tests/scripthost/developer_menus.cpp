// The development window's menus and toolbar: running the engine, its listings, the Watches
// dialog, the text dialogs, saving the console, help and exit.
#include "help_calls.h"
#include "host_fixture.h"

#include <string>
#include <vector>

#include "foundation/qzHelp.h"
#include "foundation/qzSysUtils.h"
#include "support/dialog_answerer.h"
#include "support/test_paths.h"

using hosttest::Console;
using hosttest::helpCalls;
using hosttest::Host;
using hosttest::RecordHelp;
using hosttest::Type;
using morvatest::DialogAnswerer;
using morvatest::SeenDialog;

namespace {

// Calls the handler directly, so the command, with any dialog it opens, has finished on return. An
// answerer for that dialog must therefore exist before the call. Without a window the test case
// stops here instead of using a null frame.
void Menu(int id)
{
    REQUIRE(DeveloperFrame());
    DeveloperFrame()->OnMenuCommand(id);
}

// Takes any expression, not just a global's name: "(seven)" calls a function. The result type is
// cleared first, so an evaluation that fails before return-result yields -999 and not the answer
// of an earlier call; a result that is not an integer yields -999 too.
long Global(const char* name)
{
    CallbackResult.type = ScriptResultNone;
    EvaluateScriptCommand((std::string("(return-result ") + name + ")").c_str());
    return CallbackResult.type == ScriptResultInteger ? CallbackResult.integer : -999;
}

// Answers a file dialog with a path (null: Cancel), keeping its caption and the file name it
// offered.
struct FileAnswer {
    // Only the pointer is kept, so the caller's string must outlive the answer.
    const char* path;
    std::vector<std::string> captions;
    std::vector<std::string> offered;
    // Declared after the members its callback uses, so they are constructed before it and
    // destroyed after it. The callback holds this, so the object must stay where it was built and
    // not be copied.
    DialogAnswerer answerer{[this](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const SeenDialog& description) {
            captions.push_back(description.caption);
            // The file name field is the combo box cmb13 in some forms of the common dialog and
            // the edit control edt1 in others; the one that is present is used for both reading
            // and writing.
            int name = GetDlgItem(shown, cmb13) ? cmb13 : edt1;
            char text[MAX_PATH] = "";
            GetDlgItemTextA(shown, name, text, sizeof text);
            // Read before the path is typed, which would overwrite the name the dialog offered.
            offered.push_back(text);
            if (path) {
                DialogAnswerer::SetText(shown, name, path);
                DialogAnswerer::Press(shown, IDOK);
            } else {
                DialogAnswerer::Press(shown, IDCANCEL);
            }
        });
    }};
    explicit FileAnswer(const char* answer) : path(answer) {}
};

// Answers a text dialog with a text (null: Cancel), keeping what it showed.
struct TextAnswer {
    const char* typed;
    std::vector<SeenDialog> seen;
    std::vector<std::string> defaults;
    // As in FileAnswer, declared last because its callback fills the vectors above through this.
    DialogAnswerer answerer{[this](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const SeenDialog& description) {
            seen.push_back(description);
            HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr);
            char text[200] = "";
            if (edit)
                GetWindowTextA(edit, text, sizeof text);
            // Recorded for each dialog, as an empty string if it has no edit control, so defaults
            // and seen keep matching indexes.
            defaults.push_back(text);
            if (edit && typed)
                SetWindowTextA(edit, typed);
            // The button is found by its label and then turned into the control id that Press
            // takes. On Cancel the edit control keeps the offered text.
            HWND button = DialogAnswerer::FindButton(shown, typed ? "OK" : "Cancel");
            DialogAnswerer::Press(shown, GetDlgCtrlID(button));
        });
    }};
    explicit TextAnswer(const char* text) : typed(text) {}
};

// A script function of the test that runs a menu command of the window: (dev-menu <id>).
void DevMenu(void* env)
{
    // The engine counts arguments from 1. The definition string given where the function is
    // registered admits exactly one integer, so there is no check here.
    int id = (int)EnvRtnLong(env, 1);
    if (DeveloperFrame())
        DeveloperFrame()->OnMenuCommand(id);
}

qzHelpInstance* TestHelpClient()
{
    // Created on the first call and kept until the process ends, so each request for the client
    // gets the same instance.
    static qzHelpInstance* client = new qzHelpInstance(TRUE);
    return client;
}

}  // namespace

TEST_CASE("menus: reset and run, run with a limit, assert a fact, the listings; Matches does nothing")
{
    Host host;
    ShowDeveloperWindow();
    Type("(defglobal ?*count* = 0)");
    Type("(deftemplate colour (slot name))");
    Type("(deffacts start (step 1))");
    // Each firing replaces (step n) by (step n+1) and stores n in the global; the guard stops at
    // 5. From (step 1) a full run fires for 1, 2, 3 and 4 and leaves the count at 4, so the count
    // tells how many firings there were.
    Type("(defrule count-up ?f <- (step ?n&:(< ?n 5)) => (retract ?f) (bind ?*count* ?n) (assert (step (+ ?n 1))))");
    Type("(defrule seen-colour (colour (name ?c)) => (printout t \"colour \" ?c crlf))");
    // Quieter listings: the start-up watches trace every firing.
    EvaluateScriptCommand("(unwatch all)");
    ClearDeveloperConsole();

    // Puts (step 1) from the deffacts into working memory; until then count-up has nothing to
    // match.
    Menu(DeveloperReset);
    {
        // The answerer lives only for this block, so the next dialog meets the next answerer
        // alone.
        TextAnswer answer("2");
        Menu(DeveloperRunWithLimit);
        REQUIRE(answer.seen.size() == 1);
        CHECK(answer.seen[0].caption == "Respond please");
        CHECK(answer.seen[0].text.find("Enter limit value:") != std::string::npos);
        CHECK(answer.defaults == std::vector<std::string>{"-1"});
    }
    // Limit 2 allows the firings for step 1 and step 2, and (step 3) is left waiting.
    CHECK(Global("?*count*") == 2);
    {
        // The last limit is offered again; Cancel runs nothing.
        TextAnswer answer(nullptr);
        Menu(DeveloperRunWithLimit);
        CHECK(answer.defaults == std::vector<std::string>{"2"});
    }
    CHECK(Global("?*count*") == 2);
    Menu(DeveloperRun);
    // The run goes on from (step 3) without a reset: firings for 3 and 4, then (step 5) fails the
    // guard.
    CHECK(Global("?*count*") == 4);
    Menu(DeveloperResetAndRun);
    CHECK(Global("?*count*") == 4);

    ClearDeveloperConsole();
    {
        TextAnswer answer("colour (name red)");
        Menu(DeveloperAssertFact);
        REQUIRE(answer.seen.size() == 1);
        CHECK(answer.seen[0].text.find("Enter fact (no outer brackets):") != std::string::npos);
    }
    // The exact match relies on the watches being off; with facts watched, the engine would add a
    // trace line for the new fact.
    CHECK(Console() == "Asserting fact colour (name red)\n");
    // The agenda has to be listed before the run, since firing seen-colour takes its activation
    // off the agenda.
    Menu(DeveloperAgenda);
    CHECK(Console().find("seen-colour") != std::string::npos);
    Menu(DeveloperRun);
    CHECK(Console().find("colour red\n") != std::string::npos);

    struct Listing {
        int id;
        const char* shows;
    };
    // For the Facts command the expected text is "start", the name of the deffacts construct and
    // not a fact in working memory. Each text comes from a definition typed at the top of the
    // test.
    const Listing listings[] = {
        {DeveloperRules, "count-up"},     {DeveloperFacts, "start"},       {DeveloperTemplates, "colour"},
        {DeveloperGlobals, "count"},
    };
    for (const Listing& listing : listings) {
        CAPTURE(listing.id);
        ClearDeveloperConsole();
        Menu(listing.id);
        CHECK(Console().find(listing.shows) != std::string::npos);
    }
    Menu(DeveloperBreakpoints);
    // Clears what the Breakpoints command may have written, so that the empty console below speaks
    // for Matches alone.
    ClearDeveloperConsole();
    Menu(DeveloperMatches);
    CHECK(Console() == "");
    CHECK(DeveloperWindowOpen());
    // Undoes the unwatch from the start of the test, so later tests find the watches on.
    EvaluateScriptCommand("(watch all)");
}

TEST_CASE("menus: the file commands save, load, binary save and load and batch the chosen file; Cancel does nothing")
{
    Host host;
    ShowDeveloperWindow();
    std::string dir = morvatest::ScratchDir("developer_files");
    std::string defs = dir + "\\defs.clp", binary = dir + "\\image.bin", steps = dir + "\\steps.clp";
    // The second line sets a global that the file does not define, so the global must exist before
    // the batch runs.
    REQUIRE(morvatest::WriteFile(steps, "(printout t \"from batch\" crlf)\n(bind ?*stepped* 1)\n"));
    Type("(deffunction seven () 7)");
    Type("(defglobal ?*stepped* = 0)");

    struct Command {
        int id;
        // A reference to one of the strings above, which must outlive the arrays.
        const std::string& path;
        const char* caption;
    };
    const Command saves[] = {{DeveloperSave, defs, "CLIPS file to save to"},
                             {DeveloperBsave, binary, "CLIPS file to binary save to"}};
    // Both saves are made while seven is still defined; the load loop clears the engine and
    // depends on these two files.
    for (const Command& save : saves) {
        FileAnswer answer(save.path.c_str());
        Menu(save.id);
        CHECK(answer.captions == std::vector<std::string>{save.caption});
    }
    // The saved text is the engine's own rendering, which adds the module name, and not the line
    // as it was typed.
    CHECK(morvatest::ReadFile(defs).find("(deffunction MAIN::seven") != std::string::npos);
    CHECK(!morvatest::ReadFile(binary).empty());

    const Command loads[] = {{DeveloperLoad, defs, "CLIPS file to load"},
                             {DeveloperBload, binary, "CLIPS file to binary load"}};
    for (const Command& load : loads) {
        CAPTURE(load.caption);
        EvaluateScriptCommand("(clear)");
        // With seven gone the call fails, and Global reports that as -999. This proves that a
        // later 7 comes from the file.
        CHECK(Global("(seven)") == -999);
        {
            // Cancelled: nothing is loaded.
            FileAnswer answer(nullptr);
            Menu(load.id);
            CHECK(answer.captions == std::vector<std::string>{load.caption});
        }
        CHECK(Global("(seven)") == -999);
        // The cancelling answerer went out of scope with its block, so this one alone meets the
        // second dialog.
        FileAnswer answer(load.path.c_str());
        Menu(load.id);
        CHECK(Global("(seven)") == 7);
    }
    // Needed after the binary load: while a binary image is loaded the engine refuses new
    // constructs, and the defglobal below would fail.
    EvaluateScriptCommand("(clear)");

    Type("(defglobal ?*stepped* = 0)");
    ClearDeveloperConsole();
    {
        FileAnswer answer(steps.c_str());
        Menu(DeveloperBatch);
        CHECK(answer.captions == std::vector<std::string>{"CLIPS batch file to execute"});
    }
    CHECK(Console().find("from batch\n") != std::string::npos);
    // The global shows that the second command of the file ran too, not just the printout.
    CHECK(Global("?*stepped*") == 1);
    {
        // The next batch dialog offers the last file; Cancel runs nothing.
        FileAnswer answer(nullptr);
        // Set back to 0 so that a batch run in spite of Cancel would show as 1 at the end.
        EvaluateScriptCommand("(bind ?*stepped* 0)");
        Menu(DeveloperBatch);
        // The dialog offers the bare file name, without the directory of the path chosen before.
        CHECK(answer.offered == std::vector<std::string>{"steps.clp"});
    }
    CHECK(Global("?*stepped*") == 0);
}

TEST_CASE("menus: Clear refused while rules run is reported, and the rules stay")
{
    Host host;
    ShowDeveloperWindow();
    // 'v' declares no return value and "11i" at least one and at most one argument, an integer.
    EnvDefineFunction2(ScriptEnvironment(), "dev-menu", 'v', PTIEF DevMenu, "DevMenu", "11i");
    // The script needs the menu id as a number: 24 is the command sent below as DeveloperClear. If
    // the ids are renumbered, this text must follow.
    Type("(defrule clear-inside (go) => (dev-menu 24))");
    Type("(assert (go))");
    Type("(run)");
    CHECK(Console().find("Some constructs are still in use") != std::string::npos);
    // The rule that asks for the clear is itself executing, so its construct is in use and the
    // engine refuses. The lookup proves that the refusal left it in place.
    CHECK(EnvFindDefrule(ScriptEnvironment(), "clear-inside") != nullptr);
    // Outside a run the same command clears.
    Menu(DeveloperClear);
    CHECK(EnvFindDefrule(ScriptEnvironment(), "clear-inside") == nullptr);
}

TEST_CASE("menus: the Watches dialog shows only Compilations at first; confirming it leaves only compilations")
{
    Host host;
    ShowDeveloperWindow();
    void* env = ScriptEnvironment();
    std::vector<std::string> checked;
    SeenDialog seen;
    // The callback writes to checked and seen by reference, so both are declared before the
    // answerer and outlive it.
    DialogAnswerer answerer([&](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const SeenDialog& description) {
            seen = description;
            // Visits the dialog's direct children and keeps the label of each one that reports
            // itself ticked.
            for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                char label[64] = "";
                GetWindowTextA(child, label, sizeof label);
                if (SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    checked.push_back(label);
            }
            // OK is pressed without touching a box, so the state checked below is the effect of
            // the initial ticks alone.
            DialogAnswerer::Press(shown, GetDlgCtrlID(DialogAnswerer::FindButton(shown, "OK")));
        });
    });
    Menu(DeveloperWatch);
    CHECK(seen.caption == "Watches");
    CHECK(seen.text.find("Edit watches") != std::string::npos);
    CHECK(checked == std::vector<std::string>{"Compilations"});
    for (const char* item : {"facts", "rules", "activations", "statistics", "globals", "deffunctions"}) {
        INFO(std::string(item));
        CHECK(EnvGetWatchItem(env, item) == 0);
    }
    CHECK(EnvGetWatchItem(env, "compilations") == 1);
    // The watches of the next tests are the start-up ones again.
    EvaluateScriptCommand("(watch all)");
}

TEST_CASE("menus: save the console's text, clear the window, the About box, help through the application's client")
{
    Host host;
    ShowDeveloperWindow();
    Type("(printout t \"saved line\" crlf)");
    std::string path = morvatest::ScratchDir("developer_save") + "\\console.txt";
    {
        FileAnswer answer(path.c_str());
        Menu(DeveloperSaveWindow);
        CHECK(answer.captions == std::vector<std::string>{"Text file for window contents"});
    }
    std::string saved = morvatest::ReadFile(path);
    CHECK(saved.find("saved line") != std::string::npos);
    // The file holds the echoed command as well as its output, so the saved text is the whole
    // console and not just results.
    CHECK(saved.find("CLIPS> (printout t \"saved line\" crlf)") != std::string::npos);

    Menu(DeveloperClearWindow);
    CHECK(Console() == "");
    // Gives the toolbar something to clear; after the menu's clear the console is empty.
    Type("(printout t again crlf)");
    // The toolbar's Clear tool is the same command; its status text says so.
    DeveloperFrame()->GetDeveloperToolBar()->OnMouseEnter(4);
    // Moving the mouse over the tool must not clear anything; only the click does.
    CHECK(Console() != "");
    DeveloperFrame()->GetDeveloperToolBar()->OnLeftClick(4, FALSE);
    CHECK(Console() == "");

    {
        std::vector<SeenDialog> seen;
        DialogAnswerer answerer([&](HWND box) {
            DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const SeenDialog& description) {
                seen.push_back(description);
                DialogAnswerer::Press(shown, GetDlgCtrlID(DialogAnswerer::FindButton(shown, "OK")));
            });
        });
        Menu(DeveloperAbout);
        REQUIRE(seen.size() == 1);
        CHECK(seen[0].caption == "About CLIPS for MORVA");
        CHECK(seen[0].text.find("CLIPS version " VERSION_STRING) != std::string::npos);
    }

    // From here help requests go to the recorder, which keeps them as text that can be compared.
    // The hooks are globals, so the end of the test has to put them back.
    qzWinHelpHook = RecordHelp;
    HWND (*savedTop)() = qzTopWindowHook;
    // The lambda captures nothing and can thus serve as a plain function pointer. It looks the
    // frame up at each call, so it is valid only while the window exists.
    qzTopWindowHook = [] { return DeveloperFrame()->GetHWND(); };
    // The list is shared with other tests and may hold their calls.
    helpCalls.clear();
    // No help client: nothing happens.
    Menu(DeveloperFunctionsReference);
    CHECK(helpCalls.empty());
    scriptHostApplication.helpClient = TestHelpClient;
    Menu(DeveloperFunctionsReference);
    Menu(DeveloperInterfaceReference);
    Menu(DeveloperProgramming);
    Menu(DeveloperClipsReference);
    // Tool 2 stands for the functions reference, so the fifth recorded call must equal the first.
    DeveloperFrame()->GetDeveloperToolBar()->OnLeftClick(2, FALSE);
    std::string key = std::to_string(HELP_PARTIALKEY);
    // Each entry is the help file, the numeric help command and, for a keyword search, the
    // keyword. The CLIPS reference opens the finder of its own file and so has no keyword.
    CHECK(helpCalls == std::vector<std::string>{"morva.hlp " + key + " Morva functions reference",
                                                "morva.hlp " + key + " Interface functions reference",
                                                "morva.hlp " + key + " Programming MORVA",
                                                "clips6.hlp " + std::to_string(HELP_FINDER),
                                                "morva.hlp " + key + " Morva functions reference"});
    scriptHostApplication.helpClient = nullptr;
    qzWinHelpHook = nullptr;
    // The earlier hook is put back because the lambda would use a null frame once the window is
    // gone.
    qzTopWindowHook = savedTop;
}

TEST_CASE("menus: Exit stores the geometry and closes the window once its handler has returned")
{
    Host host;
    ShowDeveloperWindow();
    vkDeveloperFrame* frame = DeveloperFrame();
    frame->SetSize(70, 80, 450, 350, 0);
    frame->OnMenuCommand(DeveloperExit);
    // The window already counts as closed although the frame object still exists: it cannot be
    // deleted inside its own menu handler.
    CHECK(!DeveloperWindowOpen());
    CHECK(scriptHostSettings->devWindowX == 70);
    CHECK(scriptHostSettings->devWindowY == 80);
    CHECK(scriptHostSettings->devWindowWidth == 450);
    CHECK(scriptHostSettings->devWindowHeight == 350);
    // Output meanwhile is dropped; the frame is deleted at idle time.
    EvaluateScriptCommand("(printout t \"nobody sees this\" crlf)");
    // Does at once what the idle loop would do later, so the old frame is gone before the window
    // is shown again.
    hosttest::App().DeletePendingObjects();
    ShowDeveloperWindow();
    // An empty console shows that the text printed between closing and deletion was neither kept
    // nor passed to the new window.
    CHECK(Console() == "");
}
