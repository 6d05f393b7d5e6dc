/*
 * Turns the program's arguments into application globals, then loads the files they name.
 * ParseCommandLine clears what an earlier run left, rebuilds the search path, reads the options
 * and loads the definition list. LoadStartupFiles then runs the script before it reads the index,
 * looking both up on that search path. The two share one busy cursor, begun in the first and ended
 * in the second, so after a result of 1 the caller has to go on to LoadStartupFiles.
 */
#include "app/cards/CommandLine.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/CardTree.h"
#include "app/cards/IndexFile.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptEvaluation.h"
#include "windows/qzApp.h"
#include "windows/qzCommonDialogs.h"

#include <cstdlib>
#include <cstring>

char* IndexFileToLoad = nullptr;
char* ScriptFileToLoad = nullptr;
int ScriptFileIsConstructs = 0;
char* WorkingDirectory = nullptr;

namespace {

void Forget(char** text)
{
    delete[] *text;
    *text = nullptr;
}

// The old text is freed before the new one is copied, so the value must not point into the text
// being replaced. When an option is repeated, the last value stays.
void Replace(char** text, const char* value)
{
    delete[] *text;
    *text = qzCopyString(value);
}

void SetStatus(const char* text)
{
    if (MainFrame)
        MainFrame->SetStatusText(text);
}

// The options that take a value, with the message shown when it is missing.
struct ValueOption {
    const char* name;
    const char* missing;
};
// TakeValue tests for the same names: an entry added here without a branch there would have its
// value read and dropped.
const ValueOption valueOptions[] = {
    {"-f", "-f must take a filename!"},
    {"-path", "-p must take a path!"},
    {"-def", "-def must take a diagram definition file!"},
    {"-dir", "-dir must take a directory name!"},
    {"-port", "-port must take an integer argument!"},
    {"-level", "-level must take an integer argument!"},
    {"-clips", "-clips must take a CLIPS source file"},
    {"-load", "-load must take a CLIPS source file"},
};

const ValueOption* FindValueOption(const char* argument)
{
    for (const ValueOption& option : valueOptions)
        if (strcmp(argument, option.name) == 0)
            return &option;
    return nullptr;
}

void TakeValue(const char* option, const char* value)
{
    if (strcmp(option, "-f") == 0) {
        Replace(&IndexFileToLoad, value);
        SearchPath.AddFileDirectory(value);
    } else if (strcmp(option, "-path") == 0) {
        AddSearchDirectory(value);
    } else if (strcmp(option, "-def") == 0) {
        // A bare file name has no directory part, so it adds nothing to the search path.
        Replace(&DefinitionListFile, value);
        if (const char* directory = qzPathOnly(value))
            if (*directory)
                AddSearchDirectory(directory);
    } else if (strcmp(option, "-dir") == 0) {
        Replace(&WorkingDirectory, value);
        AddSearchDirectory(value);
    } else if (strcmp(option, "-port") == 0) {
        Replace(&ScriptServerPort, value);
    } else if (strcmp(option, "-level") == 0) {
        EditLevel = (int)strtol(value, nullptr, 10);
    } else if (strcmp(option, "-clips") == 0 || strcmp(option, "-load") == 0) {
        // Both options fill one slot: "-load a.clp -clips b.clp" ends with b.clp and the flag at
        // 0, so b.clp runs as a batch file.
        Replace(&ScriptFileToLoad, value);
        ScriptFileIsConstructs = strcmp(option, "-load") == 0;
    }
}

// The options without a value; FALSE when the argument is none of them.
Bool TakeFlag(const char* argument)
{
    if (strcmp(argument, "-mdi") == 0 || strcmp(argument, "-sdi") == 0) {
        qzString text("Sorry, the %s option is no longer valid.\nPlease specify MDI/SDI via the preferences dialog box.",
                      argument);
        qzMessageBox(text, "Morva warning", qzOK, nullptr, -1, -1);
    } else if (strcmp(argument, "-nobanner") == 0) {
        SplashWanted = 0;
    } else if (strcmp(argument, "-compatibility") == 0) {
        CompatibilityNames = 1;
    } else if (strcmp(argument, "-pipe") == 0) {
        StdioTopicAllowed = 1;
    } else if (strcmp(argument, "-server") == 0) {
        ScriptServerWanted = 1;
    } else {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int ParseCommandLine(int argc, char** argv, int)
{
    // A re-run starts without the earlier file names, but the definition list file, edit level,
    // server port and the compatibility, pipe and server flags keep what an earlier line gave
    // them.
    IndexModified = 0;
    TopCard = nullptr;
    Forget(&WorkingDirectory);
    Forget(&ScriptFileToLoad);
    Forget(&CurrentIndexFile);
    Forget(&IndexFileToLoad);
    ScriptFileIsConstructs = 0;
    // Set before the options are read, so that "-nobanner" can override the preference.
    SplashWanted = Preferences.openingScreen;

    qzBeginBusyCursor();

    ClearSearchPath();
    char* here = new char[500];
    // On success the buffer is handed to the search path and not freed here.
    if (qzGetWorkingDirectory(here, 500))
        SearchPath.Add(here);
    else
        delete[] here;
    SearchPath.AddEnvList("MORVA");
    SearchPath.AddEnvList("PATH");

    for (int i = 1; i < argc && argv[i]; i++) {
        const char* argument = argv[i];
        if (const ValueOption* option = FindValueOption(argument)) {
            // The next argument is the value whatever it looks like: "-f -server" names an index
            // file "-server" and leaves the server flag alone.
            if (i + 1 < argc && argv[i + 1])
                TakeValue(option->name, argv[++i]);
            else
                ReportError(option->missing);
        } else if (!TakeFlag(argument)) {
            // A count of 2 means the program's name and this one argument. The busy cursor ends
            // here because LoadStartupFiles will not run. With more arguments the reading stops,
            // but the steps after the loop still use the options read so far.
            if (argc == 2) {
                qzString file(argument);
                LoadFileByExtension(file);
                qzEndBusyCursor();
                return 0;
            }
            ReportError("Invalid command-line option");
            break;
        }
    }

    if (WorkingDirectory)
        qzSetWorkingDirectory(WorkingDirectory);
    if (SplashWanted)
        ShowSplash(TRUE);
    // Comes after the loop because "-def" may have changed the file name; without it the name
    // already set is used.
    GlobalDefinitionList.SetFileName(DefinitionListFile);
    GlobalDefinitionList.LoadList(nullptr);
    return 1;
}

int LoadStartupFiles(Bool startup)
{
    // Remembered so that the status text is cleared at the end just when a file was asked for.
    Bool named = ScriptFileToLoad || IndexFileToLoad;
    if (ScriptFileToLoad) {
        const char* found = SearchPath.FindValidPath(ScriptFileToLoad);
        if (!found) {
            ReportError(qzString("Could not find CLIPS file %s.", ScriptFileToLoad));
        } else {
            qzString path(found);
            SetStatus("Loading CLIPS file...");
            qzYield();
            if (ScriptFileIsConstructs) {
                LoadScriptConstructs(path);
            } else {
                RunBatchFile(path);
            }
        }
    }
    if (IndexFileToLoad) {
        const char* found = SearchPath.FindValidPath(IndexFileToLoad);
        if (!found) {
            ReportError(qzString("Could not open index file %s", IndexFileToLoad));
        } else {
            // The path found becomes the current index file before the read, and stays so when the
            // read fails.
            Replace(&CurrentIndexFile, found);
            SetStatus("Reading index file...");
            qzYield();
            if (!ReadIndexFile(CurrentIndexFile))
                ReportError(qzString("Could not open index file %s", CurrentIndexFile));
            // At start-up the application shows the top card itself, once its windows stand.
            if (TopCard && !startup) {
                SetStatus("Loading top card...");
                qzYield();
                ShowStartupTopCard();
            }
        }
    }
    qzEndBusyCursor();
    qzSetCursor(StockArrowCursor);
    if (named) {
        SetStatus("");
        qzYield();
    }
    if (SplashWanted)
        ShowSplash(FALSE);
    if (startup)
        SetStatus(qzString("Welcome to %s %s%s", Preferences.GetApplicationName(), "", Preferences.GetAuthorText()));
    return 1;
}

void ShowStartupTopCard()
{
    if (!TopCard)
        return;
    TopCard->Display(nullptr, FALSE, -1, -1, -1, -1, nullptr);
    RedrawCardTree();
}

char* FindProgramDirectory()
{
    char value[400];
    if (qzGetEnv("MORVA", value, sizeof value) && value[0])
        return qzCopyString(value);
    char path[400];
    // One byte is held back for the terminator: a path that fills all 399 bytes gets its zero at
    // index 399. A failed call returns 0, which leaves an empty path.
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path - 1);
    path[n < sizeof path - 1 ? n : sizeof path - 1] = 0;
    const char* directory = qzPathOnly(path);
    return qzCopyString(directory ? directory : "");
}
