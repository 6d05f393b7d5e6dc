// Opening files by their extension (packages, associations of another application, index files),
// the "OnLoadFile" event, the application reset with its event, and "Load Application...".
#include "app/cards/Associations.h"
#include "app/cards/CommandLine.h"
#include "app/cards/MainFrame.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "card_fixture.h"
#include "definition_fixture.h"
#include "support/morva_driver.h"
#include "support/settings_guard.h"
#include "support/test_paths.h"

#include <string>
#include <vector>

namespace {

// (test-register "<event>" "<function>") registers a "Toplevel" handler, as scripts do;
// (test-open "<file>") and (test-reset) open a file and reset from inside an evaluation.
long TestRegister(void* env)
{
    vkEventHandlerTable* table = FindEventHandlerTable("Toplevel");
    return table ? table->RegisterHandler(EnvRtnLexeme(env, 1), EnvRtnLexeme(env, 2)) : 0;
}
long TestOpen(void* env) { return LoadFileByExtension(EnvRtnLexeme(env, 1)); }
long TestReset(void*) { return ResetApplication(); }

// What the package reader was asked, and what it answers.
std::vector<std::string> packagesRead;
std::string packageFile, packageExtension;
int packageAnswer = 1;
// Takes the package reader's place: notes the path, hands out the file and extension the test has
// set, and gives its answer. The path is never opened, so the packages named in the tests need not
// exist.
int ReadTestPackage(const char* path, qzString* fileToLoad, qzString* extension)
{
    packagesRead.push_back(path);
    *fileToLoad = packageFile.c_str();
    *extension = packageExtension.c_str();
    return packageAnswer;
}

void ClearAssociations()
{
    // Takes the first node each time, as going on from a deleted node would read freed memory. The
    // association is deleted before the node that holds the pointer to it.
    while (qzNode* node = Preferences.associations.First()) {
        delete node->Data();
        Preferences.associations.DeleteNode(node);
    }
}

// An application "Test": a script in the program directory and an index file.
struct Opening : cardtest::Index {
    morvatest::SettingsGuard guard;
    cardstest::Boxes boxes;
    std::string dir;
    char* savedProgramDirectory;
    Opening()
    {
        // The functions go into the script environment, which outlasts one fixture, so they are
        // defined once for the whole run.
        static bool registered = false;
        if (!registered) {
            registered = true;
            EnvDefineFunction2(env, "test-register", 'l', PTIEF TestRegister, "TestRegister", "22s");
            EnvDefineFunction2(env, "test-open", 'l', PTIEF TestOpen, "TestOpen", "11s");
            EnvDefineFunction2(env, "test-reset", 'l', PTIEF TestReset, "TestReset", "00");
        }
        guard.Clear();
        Preferences.SetDefaults();
        Preferences.openingScreen = 0;
        MdiMode = 0;
        MainFrame = new vkMainFrame(nullptr, "Morva", 0, 0, 500, 300);
        dir = morvatest::ScratchDir("cards-opening-files");
        savedProgramDirectory = ProgramDirectory;
        // The program directory holds a blank, as "C:\Program Files\Morva\" does: the
        // association's "{MORVADIR}t.clp" must still reach the script as one argument.
        std::string program = dir + "\\my app";
        CreateDirectoryA(program.c_str(), nullptr);
        // The old pointer is kept, and the destructor deletes this copy before putting it back.
        // DefinitionListFile below is handled differently: its old value is deleted and the
        // destructor sets a new "diagrams.def".
        ProgramDirectory = qzCopyString((program + "\\").c_str());
        REQUIRE(morvatest::WriteFile(dir + "\\list.def", "definitions(morva_version = 1.87).\n"));
        delete[] DefinitionListFile;
        DefinitionListFile = qzCopyString((dir + "\\list.def").c_str());
        // on-load stores the name it is given and answers ?*answer*, at first 0, which leaves the
        // file to be loaded as an index. in-test-app shows that this script has run.
        REQUIRE(morvatest::WriteFile(program + "\\t.clp",
                                     "(defglobal ?*loaded* = none ?*answer* = 0)\n"
                                     "(deffunction in-test-app () 1)\n"
                                     "(deffunction on-load (?file) (bind ?*loaded* ?file) ?*answer*)\n"
                                     "(test-register \"OnLoadFile\" \"on-load\")\n"));
        for (const char* name : {"t.ind", "x.ind", "inner.ind", "c.Mpk", "f.tst", "g.tst", "h.tst"})
            REQUIRE(morvatest::WriteFile(dir + "\\" + name, "header(morva_version = 1.87).\n"));
        ClearAssociations();
        // The parts are the extension, the application's name and the command line to run. That
        // line loads the script and then t.ind, so a current index of t.ind means that no other
        // was loaded after it.
        Preferences.AddAssociation(("tst,Test,-clips {MORVADIR}t.clp -f " + dir + "\\t.ind").c_str(), FALSE);
        SetCurrentApplicationName("Morva");
        EvaluateScriptCommand("(defglobal ?*answer* = 0)");
        // A mark in the script engine: a reset clears it away, so whether it is still defined
        // tells whether one took place.
        EvaluateScriptCommand("(deffunction before-reset () 1)");
        packagesRead.clear();
        packageFile.clear();
        packageExtension.clear();
        packageAnswer = 1;
    }
    ~Opening()
    {
        ReadPackageHook = nullptr;
        delete MainFrame;
        ClearAssociations();
        SetCurrentApplicationName("Morva");
        delete[] ProgramDirectory;
        ProgramDirectory = savedProgramDirectory;
        delete[] DefinitionListFile;
        DefinitionListFile = qzCopyString("diagrams.def");
        delete[] CurrentIndexFile;
        CurrentIndexFile = nullptr;
        ClearSearchPath();
        // Drops the handlers that the test's scripts registered, which could otherwise be called
        // in the next test.
        RebuildEventHandlerRegistry();
    }
    static std::string Functions() { return scripttest::Text("(implode$ (get-deffunction-list))"); }
    // The blanks around both make the match a whole name, so that "on-load" is not found inside
    // "on-load-file".
    static bool Defined(const std::string& name) { return (" " + Functions() + " ").find(" " + name + " ") != std::string::npos; }
    static std::string Current() { return CurrentIndexFile ? CurrentIndexFile : ""; }
    // Cards the reset has deleted are no longer the fixture's to delete.
    void Forget() { cards.clear(); }
};

}  // namespace

TEST_CASE_FIXTURE(Opening, "a file without association is loaded as an index, without a reset")
{
    CHECK(LoadFileByExtension((dir + "\\x.ind").c_str()) == 1);
    CHECK(Current() == dir + "\\x.ind");
    CHECK(Defined("before-reset"));
    CHECK(std::string(GetCurrentApplicationName()) == "Morva");
    CHECK(LoadFileByExtension(nullptr) == 0);
}

TEST_CASE_FIXTURE(Opening, "\"mpk\" and \"MPK\" are packages: the file they name is opened, else their association run")
{
    ReadPackageHook = ReadTestPackage;
    packageFile = dir + "\\inner.ind";
    CHECK(LoadFileByExtension("a.mpk") == 1);
    CHECK(LoadFileByExtension("b.MPK") == 1);
    CHECK(packagesRead == std::vector<std::string>{"a.mpk", "b.MPK"});
    CHECK(Current() == dir + "\\inner.ind");
    // Another case is no package.
    CHECK(LoadFileByExtension((dir + "\\c.Mpk").c_str()) == 1);
    CHECK(packagesRead.size() == 2);
    CHECK(Current() == dir + "\\c.Mpk");

    // Only an association: it is run.
    packageFile.clear();
    // A package that names no file but the extension "tst" is opened as that bare extension would
    // be, which runs the association and makes Test current.
    packageExtension = "tst";
    CHECK(LoadFileByExtension("d.mpk") == 1);
    CHECK(std::string(GetCurrentApplicationName()) == "Test");
    CHECK(Defined("in-test-app"));

    packageExtension.clear();
    // With neither a file nor an extension the reader's own success is still enough for 1; a
    // reader that fails, or no reader, gives 0.
    CHECK(LoadFileByExtension("e.mpk") == 1);
    packageAnswer = 0;
    CHECK(LoadFileByExtension("f.mpk") == 0);
    ReadPackageHook = nullptr;
    CHECK(LoadFileByExtension("g.mpk") == 0);
}

TEST_CASE_FIXTURE(Opening, "a file of another application's association resets, runs its command line, then loads the file")
{
    std::string f = dir + "\\f.tst", g = dir + "\\g.tst";
    // The order matters: the reset clears the engine, the command line then loads t.clp with its
    // handler, and only after that can f.tst be offered to on-load.
    CHECK(LoadFileByExtension(f.c_str()) == 1);
    CHECK_FALSE(Defined("before-reset"));
    CHECK(Defined("in-test-app"));
    CHECK(std::string(GetCurrentApplicationName()) == "Test");
    CHECK(scripttest::Text("?*loaded*") == f);
    // The handler answered 0: the file is loaded as an index after the association's own.
    CHECK(Current() == f);

    // The same application again: no reset.
    EvaluateScriptCommand("(deffunction after-first () 1)");
    CHECK(LoadFileByExtension(g.c_str()) == 1);
    CHECK(Defined("after-first"));
    CHECK(scripttest::Text("?*loaded*") == g);
}

TEST_CASE_FIXTURE(Opening, "\"OnLoadFile\" answering 1 takes the file over; a name with blanks and parentheses is one string")
{
    REQUIRE(LoadFileByExtension("tst") == 1);
    // A bare extension names the association: nothing is offered or loaded as an index.
    CHECK(scripttest::Text("?*loaded*") == "none");
    CHECK(Current() == dir + "\\t.ind");

    EvaluateScriptCommand("(bind ?*answer* 1)");
    // The fixture makes no such file; with the handler answering 1 it is not loaded, and t.ind
    // stays current. Passed on without quoting, (system x) would be read by the engine as a call.
    CHECK(LoadFileByExtension("a (system x).tst") == 1);
    CHECK(scripttest::Text("?*loaded*") == "a (system x).tst");
    CHECK(Current() == dir + "\\t.ind");
    // The name is q"uote\d.tst: quote and backslash are both special in a script string and must
    // arrive unchanged.
    CHECK(LoadFileByExtension("q\"uote\\d.tst") == 1);
    CHECK(scripttest::Text("?*loaded*") == "q\"uote\\d.tst");
}

TEST_CASE_FIXTURE(Opening, "a refusing reset event keeps everything; the reset empties the handlers, definitions and engine")
{
    Card("Kept");
    GlobalDefinitionList.AddDefinition(deftest::Make<deftest::TestHypertextDefinition>("User type"));
    // A null exitAnswer leaves the "Exit" handler unregistered, and then "OnMorvaReset" decides.
    // The rows expect a registered "Exit" to decide in either case: its 0 stops the reset although
    // the other answers 1, and its 1 lets it through although the other answers 0. The row that
    // resets comes last, as it takes away the card and the definition the others need.
    struct Row {
        const char* exitAnswer;
        const char* resetAnswer;
        int result;
    } rows[] = {{"0", "1", 0}, {nullptr, "0", 0}, {"1", "0", 1}};
    for (const Row& row : rows) {
        CAPTURE(row.result);
        // Removes the handlers of the previous row, so that only this row's answers count.
        RebuildEventHandlerRegistry();
        EvaluateScriptCommand(qzString("(deffunction exit-answer () %s)", row.exitAnswer ? row.exitAnswer : "1"));
        EvaluateScriptCommand(qzString("(deffunction reset-answer () %s)", row.resetAnswer));
        EvaluateScriptCommand("(deffunction before-reset () 1)");
        if (row.exitAnswer)
            EvaluateScriptCommand("(test-register \"Exit\" \"exit-answer\")");
        EvaluateScriptCommand("(test-register \"OnMorvaReset\" \"reset-answer\")");
        CHECK(ResetApplication() == row.result);
        CHECK(Defined("before-reset") == (row.result == 0));
        CHECK(CardList.Number() == (row.result == 0 ? 1 : 0));
        CHECK((GlobalDefinitionList.FindDefinition("User type") != nullptr) == (row.result == 0));
    }
    Forget();
    CHECK(TopCard == nullptr);
    for (const char* name : {"Text card", "Hypertext card", "Toplevel"}) {
        CAPTURE(std::string(name));
        REQUIRE(FindEventHandlerTable(name) != nullptr);
        CHECK(FindEventHandlerTable(name)->Number() == 0);
    }
    CHECK(EventHandlerRegistry.Number() == 3);
    // The settings were written.
    char value[20];
    GetProfileStringA("morva", "mdi", "<none>", value, sizeof value);
    CHECK(std::string(value) == "1");
}

TEST_CASE_FIXTURE(Opening, "a reset or an opening begun inside an evaluation finishes once the evaluation has returned")
{
    // The reset is asked for while progn is still running, when the engine cannot be cleared, so
    // it has to wait; by the time EvaluateScriptCommand returns it must be done.
    EvaluateScriptCommand("(progn (test-reset) (+ 1 2))");
    CHECK_FALSE(Defined("before-reset"));

    EvaluateScriptCommand("(deffunction before-reset () 1)");
    std::string h = dir + "\\h.tst", quoted;
    // A backslash escapes the next character in a script string, so each is doubled: dir\h.tst
    // becomes dir\\h.tst.
    for (char c : h)
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EvaluateScriptCommand(("(progn (test-open \"" + quoted + "\") (+ 1 2))").c_str());
    CHECK_FALSE(Defined("before-reset"));
    CHECK(Defined("in-test-app"));
    CHECK(std::string(GetCurrentApplicationName()) == "Test");
    CHECK(scripttest::Text("?*loaded*") == h);
    CHECK(Current() == h);
}

TEST_CASE_FIXTURE(Opening, "\"Load Application...\": none defined, the default state, or an association")
{
    ClearAssociations();
    CHECK(ChooseApplication(nullptr) == 0);
    REQUIRE(boxes.Texts("Applications").size() == 1);
    CHECK(boxes.Texts("Applications")[0] ==
          "No application assocations have been defined.\nPlease edit the associations from the Preferences dialog.");

    Preferences.AddAssociation(("tst,Test,-clips {MORVADIR}t.clp -f " + dir + "\\t.ind").c_str(), FALSE);
    cardstest::Choice choice;
    {
        // Entry 0 restores the default state and the associations follow, so 1 is Test. The
        // answerer lives only inside the braces, which leaves each later choice to an answerer of
        // its own.
        auto answerer = cardstest::Choose(1, &choice);
        CHECK(ChooseApplication(nullptr) == 1);
    }
    CHECK(choice.caption == "Applications");
    CHECK(choice.text == "Please choose an application to load.");
    CHECK(choice.entries == std::vector<std::string>{"Restore default Morva state", "Test"});
    CHECK(std::string(GetCurrentApplicationName()) == "Test");
    CHECK(Defined("in-test-app"));
    {
        // -1 chooses nothing: 0 is returned and the running application stays.
        auto answerer = cardstest::Choose(-1, &choice);
        CHECK(ChooseApplication(nullptr) == 0);
    }
    CHECK(Defined("in-test-app"));
    {
        // Entry 0 resets without running an association: the name goes back to Morva and the
        // script's functions are gone.
        auto answerer = cardstest::Choose(0, &choice);
        CHECK(ChooseApplication(nullptr) == 1);
    }
    CHECK(std::string(GetCurrentApplicationName()) == "Morva");
    CHECK_FALSE(Defined("in-test-app"));
}
