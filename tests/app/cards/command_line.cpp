// The command line: each option's value and its message when the value is missing, the
// warnings of the old window-mode options, the edit level in the menu bar, the end of reading at
// an invalid option, a single file, and the script file found on the search path.
#include "app/cards/CommandLine.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "cards_fixture.h"
#include "foundation/env_guard.h"
#include "foundation/qzUtilities.h"
#include "support/test_paths.h"
#include "windows/qzMenu.h"

#include <string>
#include <vector>

namespace {

// The globals the options set, back to how the program starts.
void ResetOptions()
{
    EditLevel = 3;
    ScriptServerWanted = 0;
    StdioTopicAllowed = 0;
    CompatibilityNames = 1;
    // The string is owned by the global and freed with delete[], so it must be a heap copy and
    // never a literal.
    delete[] ScriptServerPort;
    ScriptServerPort = qzCopyString("4242");
    Preferences.openingScreen = 0;
}

// Splits a command line as the library does and parses it; answers ParseCommandLine's result.
int Parse(const std::string& line)
{
    // Every parse starts from the defaults, so nothing carries over from an earlier call in the
    // same test: after a line with "-server", a second line without it finds ScriptServerWanted at
    // 0 again.
    ResetOptions();
    int argc = 0;
    char** argv = qzBuildArguments("morva.exe", line.c_str(), &argc);
    int result = ParseCommandLine(argc, argv);
    // The tests read ScriptServerPort and the file names after this call, so the parser has to
    // keep copies and not pointers into the argument list.
    qzFreeArguments(argv);
    return result;
}

// The parser ends by reading the definition list: an empty one of the test's own, unless "-def"
// names another.
struct CommandLine : cardstest::Shell {
    // As a member, this outlives the destructor's body, so a message box raised by the loading
    // there is still answered and cannot block the run.
    cardstest::Boxes boxes;
    std::string definitionList;
    CommandLine()
    {
        definitionList = morvatest::ScratchDir("cards-command-line-list") + "\\list.def";
        // The menu name "Own" serves as a mark: the last test looks for it to tell that this list
        // was read.
        morvatest::WriteFile(definitionList, "definitions(morva_version = 1.87).\n"
                                             "custom(custom_menu_name = \"Own\", custom_menu_strings = [\"One\"]).\n");
        // The name has to be replaced before the first Parse, since the parser itself reads the
        // list.
        delete[] DefinitionListFile;
        DefinitionListFile = qzCopyString(definitionList.c_str());
    }
    ~CommandLine()
    {
        delete[] DefinitionListFile;
        DefinitionListFile = qzCopyString("diagrams.def");
        // The busy cursor begun by the parser ends with the loading.
        LoadStartupFiles(FALSE);
        ResetOptions();
    }
};

}  // namespace

TEST_CASE_FIXTURE(CommandLine, "an option without its value reports its own message")
{
    struct Row {
        const char* option;
        const char* message;
    } rows[] = {
        {"-f", "-f must take a filename!"},
        {"-path", "-p must take a path!"},
        {"-def", "-def must take a diagram definition file!"},
        {"-dir", "-dir must take a directory name!"},
        {"-port", "-port must take an integer argument!"},
        {"-level", "-level must take an integer argument!"},
        {"-clips", "-clips must take a CLIPS source file"},
        {"-load", "-load must take a CLIPS source file"},
    };
    for (const Row& row : rows) {
        std::string option = row.option;
        CAPTURE(option);
        boxes.seen.clear();
        // The leading "-nobanner" keeps the tested option from being the only argument, because a
        // lone argument is opened as a file. The option still stands last, so its value is
        // missing. The parser reports this and answers 1 all the same.
        CHECK(Parse("-nobanner " + option) == 1);
        CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{row.message});
    }
    CHECK(IndexFileToLoad == nullptr);
    CHECK(ScriptFileToLoad == nullptr);
}

TEST_CASE_FIXTURE(CommandLine, "options set their globals; a value is taken whatever it looks like")
{
    std::string dir = morvatest::ScratchDir("cards-options");
    CHECK(Parse("-server -port 5000 -pipe -level 2 -f " + dir + "\\x.ind -clips -load") == 1);
    CHECK(boxes.seen.empty());
    CHECK(ScriptServerWanted == 1);
    CHECK(std::string(ScriptServerPort) == "5000");
    CHECK(StdioTopicAllowed == 1);
    CHECK(EditLevel == 2);
    REQUIRE(IndexFileToLoad != nullptr);
    CHECK(std::string(IndexFileToLoad) == dir + "\\x.ind");
    // The option "-f" does more than store the name: the file's folder joins the search path as
    // well.
    CHECK(SearchPath.Member(dir.c_str()));
    // "-clips" took "-load" as its file.
    REQUIRE(ScriptFileToLoad != nullptr);
    CHECK(std::string(ScriptFileToLoad) == "-load");
    // Both "-clips" and "-load" fill ScriptFileToLoad; this flag tells them apart, 0 for "-clips"
    // and 1 for "-load".
    CHECK(ScriptFileIsConstructs == 0);

    // Without "-server" there is no server, whatever "-port" says.
    CHECK(Parse("-port 6000") == 1);
    CHECK(ScriptServerWanted == 0);
    CHECK(std::string(ScriptServerPort) == "6000");
    // "-nobanner" and the others need no value.
    Preferences.openingScreen = 1;
    int argc = 0;
    // The parser is called directly because Parse would first set openingScreen back to 0, and the
    // check on SplashWanted would then say nothing about "-nobanner".
    char** argv = qzBuildArguments("morva.exe", "-nobanner -compatibility", &argc);
    CHECK(ParseCommandLine(argc, argv) == 1);
    qzFreeArguments(argv);
    CHECK(SplashWanted == 0);
    CHECK(CompatibilityNames == 1);
}

TEST_CASE_FIXTURE(CommandLine, "an invalid option ends the reading: the options after it are not read")
{
    // With more than one argument "-p" is an unknown option. Reading stops there, so the server
    // flag and the port keep the values from ResetOptions, yet the result is still 1.
    CHECK(Parse("-p x -server -port 5000") == 1);
    CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Invalid command-line option"});
    CHECK(ScriptServerWanted == 0);
    CHECK(std::string(ScriptServerPort) == "4242");

    boxes.seen.clear();
    // Two file names are not the single-file case: the first is taken for an option and refused,
    // and the one message shows that the second is not looked at.
    CHECK(Parse("one.ind two.ind") == 1);
    CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Invalid command-line option"});
}

TEST_CASE_FIXTURE(CommandLine, "a single argument that is no option is opened as a file")
{
    // The answer 0 marks the single-file case: the file is opened during the parse and not left
    // for LoadStartupFiles. CurrentIndexFile takes the name even when the opening fails.
    CHECK(Parse("plain.ind") == 0);
    // Opened as an index file, which is not there.
    CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Could not open index file plain.ind"});
    REQUIRE(CurrentIndexFile != nullptr);
    CHECK(std::string(CurrentIndexFile) == "plain.ind");
    CHECK(Parse("-p") == 0);  // even one that looks like an option

    // As the shell passes it: quoted, with blanks inside.
    boxes.seen.clear();
    // The quotes hold the blanks together and are then dropped, so this is still one argument and
    // the name arrives without them.
    CHECK(Parse("\"C:\\My Files\\quoted.ind\"") == 0);
    CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{"Could not open index file C:\\My Files\\quoted.ind"});
    REQUIRE(CurrentIndexFile != nullptr);
    CHECK(std::string(CurrentIndexFile) == "C:\\My Files\\quoted.ind");
}

TEST_CASE_FIXTURE(CommandLine, "\"-mdi\" and \"-sdi\" only warn")
{
    // The preference starts at 1 so that the check at the end can tell whether "-sdi" changed it.
    Preferences.mdi = 1;
    CHECK(Parse("-mdi -sdi -level 1") == 1);
    // Captions are compared exactly, small "w" included. The count is required first because the
    // next checks index into the list.
    REQUIRE(boxes.Texts("Morva warning").size() == 2);
    CHECK(boxes.Texts("Morva warning")[0] ==
          "Sorry, the -mdi option is no longer valid.\nPlease specify MDI/SDI via the preferences dialog box.");
    CHECK(boxes.Texts("Morva warning")[1] ==
          "Sorry, the -sdi option is no longer valid.\nPlease specify MDI/SDI via the preferences dialog box.");
    CHECK(Preferences.mdi == 1);
    // The options after them were read.
    CHECK(EditLevel == 1);
}

TEST_CASE_FIXTURE(CommandLine, "below edit level 3 the main menu's editing commands are disabled")
{
    const int disabled[] = {3, 4, 44, 22, 23, 41, 42, 50, 43, 46, 47};
    const int enabled[] = {2, 5, 6, 7, 9, 10, 11, 12, 21, 24, 25, 26, 27, 28, 48, 49, 61, 62, 63};
    for (int level : {1, 2, 3}) {
        CAPTURE(level);
        // The level is set before the menu bar is made, and each round builds a new frame and bar,
        // so every level is judged on a menu of its own.
        Parse("-level " + std::to_string(level));
        REQUIRE(EditLevel == level);
        vkMainFrame frame(nullptr, "Morva", 0, 0, 300, 200);
        qzMenuBar* bar = frame.CreateMenuBar();
        frame.SetMenuBar(bar);
        for (int id : disabled) {
            CAPTURE(id);
            UINT state = GetMenuState(bar->GetHMENU(), (UINT)id, MF_BYCOMMAND);
            // GetMenuState answers -1 for an id that is not in the menu. That value has every bit
            // set, MF_GRAYED too, so without this line a missing command would pass for a disabled
            // one.
            REQUIRE(state != (UINT)-1);
            // Levels 1 and 2 must show the command grayed and level 3 must not, so one line checks
            // both directions.
            CHECK(((state & MF_GRAYED) != 0) == (level < 3));
        }
        for (int id : enabled) {
            CAPTURE(id);
            UINT state = GetMenuState(bar->GetHMENU(), (UINT)id, MF_BYCOMMAND);
            REQUIRE(state != (UINT)-1);
            CHECK((state & MF_GRAYED) == 0);
        }
    }
}

TEST_CASE_FIXTURE(CommandLine, "the script file is found on the search path, or reported")
{
    std::string dir = morvatest::ScratchDir("cards-morva-path");
    // The two files need different loading: the first is run as a batch and leaves a global
    // behind, the second holds a construct that defines a function. Each is proved by asking the
    // engine for its value.
    REQUIRE(morvatest::WriteFile(dir + "\\s.clp", "(defglobal ?*from-batch* = 42)\n"));
    REQUIRE(morvatest::WriteFile(dir + "\\c.clp", "(deffunction from-constructs () 7)\n"));
    morvatest::EnvGuard env;
    env.Set("MORVA", dir.c_str());

    CHECK(Parse("-clips s.clp") == 1);
    // Parse only notes the file's name. The search and the running happen here, so the engine can
    // be asked only after this call.
    CHECK(LoadStartupFiles(TRUE) == 1);
    CHECK(boxes.seen.empty());
    CHECK(scripttest::Integer("?*from-batch*") == 42);

    CHECK(Parse("-load c.clp") == 1);
    CHECK(ScriptFileIsConstructs == 1);
    LoadStartupFiles(TRUE);
    CHECK(scripttest::Integer("(from-constructs)") == 7);

    // Not on the search path without "MORVA".
    env.Set("MORVA", "");
    CHECK(Parse("-clips s.clp -f missing.ind") == 1);
    LoadStartupFiles(TRUE);
    // The order matters: the script file is looked for before the index file is opened, and a
    // missing script does not keep the index file from being tried.
    CHECK(boxes.Texts("Morva Error") ==
          std::vector<std::string>{"Could not find CLIPS file s.clp.", "Could not open index file missing.ind"});
}

TEST_CASE_FIXTURE(CommandLine, "the program directory: \"MORVA\" when set and not empty, else the program's folder")
{
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string folder = module;
    // Everything from the last backslash on is cut off: "C:\build\tests.exe" gives "C:\build",
    // with no backslash at the end.
    folder = folder.substr(0, folder.find_last_of('\\'));

    morvatest::EnvGuard env;
    env.Set("MORVA", "C:\\somewhere\\morva");
    char* directory = FindProgramDirectory();
    CHECK(std::string(directory) == "C:\\somewhere\\morva");
    // The caller owns the returned string, also when it comes from the environment.
    delete[] directory;
    for (const char* value : {"", (const char*)nullptr}) {
        env.Set("MORVA", value);
        directory = FindProgramDirectory();
        // Windows paths ignore the case of letters, so the comparison does too.
        CHECK(_stricmp(directory, folder.c_str()) == 0);
        delete[] directory;
    }
}

TEST_CASE_FIXTURE(CommandLine, "the definition list is read last, from \"-def\" or the list's own file")
{
    CHECK(Parse("-nobanner") == 1);
    CHECK(boxes.seen.empty());
    // Without "-def" the name comes from DefinitionListFile, which the fixture pointed at its own
    // list.
    CHECK(std::string(GlobalDefinitionList.GetFileName()) == definitionList);
    CHECK(std::string(GlobalDefinitionList.customMenuName) == "Own");

    std::string missing = morvatest::ScratchDir("cards-command-line-def") + "\\missing.def";
    // The folder exists but the file was never written. A list that cannot be opened brings a
    // warning only, and the parse still answers 1.
    CHECK(Parse("-def " + missing) == 1);
    CHECK(boxes.Texts("Morva Warning") == std::vector<std::string>{"Could not open definition list " + missing});
    CHECK(std::string(GlobalDefinitionList.customMenuName) == "Own");  // the list read before stays
}
