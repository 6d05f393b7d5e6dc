/*
 * Runs the application's main window and the browser window, carries out their menu commands,
 * opens files by extension, and resets or shuts the program down. A menu choice is first offered
 * to the scripts through OnMenuCommand and then goes to DispatchMainCommand, which calls the
 * functions here or optional hooks that may be null. Opening a file of another application resets
 * the current one and runs the new one's command line; what cannot happen inside a script
 * evaluation is queued through RunAfterScriptEvaluation. Shutting down has two stages:
 * vkMainFrame::OnClose asks, saves and closes windows, then FinishShutDown stops the script host
 * and DDE once the frame is deleted. The flags shutDownPending, closeAsking and engineResetPending
 * tell nested calls which stage is under way.
 */
#include "app/cards/MainFrame.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Associations.h"
#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/CardLifecycle.h"
#include "app/cards/CardTree.h"
#include "app/cards/CommandLine.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/IndexFile.h"
#include "app/cards/ItemSelection.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/ScriptHostLink.h"
#include "app/cards/ScriptServer.h"
#include "app/cards/UpperLayerHooks.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzDDE.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"

#include <cstring>
#include <string>
#include <vector>

vkShellWindowHooks ShellWindows;
// Reads a package and may name a file to load or an extension whose application is to be started.
// Zero means failure; while the hook is null, OpenPackage opens nothing.
int (*ReadPackageHook)(const char* path, qzString* fileToLoad, qzString* associationExtension) = nullptr;

namespace {

// Between an agreed close and the last steps of the shut-down.
Bool shutDownPending = FALSE;

// The MDI flag counts only in MDI mode, so the same constructors serve both layouts: the main
// frame passes the parent flag, the browser frame the child flag.
long MainFrameStyle(long mdiFlag)
{
    return qzCAPTION | qzTHICK_FRAME | qzRESIZE_BORDER | (MdiMode ? mdiFlag : 0);
}

// The items that need edit level 3.
const int editingCommands[] = {vkCMD_SAVE_INDEX,           vkCMD_SAVE_INDEX_AS,      vkCMD_DEVELOPMENT_WINDOW,
                               vkCMD_CREATE_TOP_CARD,      vkCMD_SELECTION_TO_TOP,   vkCMD_DIAGRAM_TYPE_MANAGER,
                               vkCMD_HYPERTEXT_TYPE_MANAGER, vkCMD_MEDIA_TYPE_MANAGER, vkCMD_SYMBOL_LIBRARIAN,
                               vkCMD_NODE_SYMBOL_EDITOR,   vkCMD_ARC_SYMBOL_EDITOR};

// Used when no script supplies a menu bar. The custom menu and the edit level are read while the
// bar is built, so a later change of either needs a new bar or its own update.
qzMenuBar* BuiltInMenuBar()
{
    qzMenu* file = new qzMenu;
    file->Append(vkCMD_OPEN_INDEX, "&Open Index File...", "Open an index file");
    file->Append(vkCMD_SAVE_INDEX, "&Save Index File", "Save an index file");
    file->Append(vkCMD_SAVE_INDEX_AS, "Save Index File &As...", "Save an index file");
    file->Append(vkCMD_CLEAR_INDEX, "&Clear Index", "Clear the current index");
    file->AppendSeparator();
    file->Append(vkCMD_BROWSE_FILES, "&Browse Files...", "Browse diagram, definition and index files");
    file->Append(vkCMD_LOAD_APPLICATION, "&Load Application...", "Load an application");
    file->AppendSeparator();
    file->Append(vkCMD_PRINT, "&Print...", "Print Morva diagrams");
    file->Append(vkCMD_PRINT_SETUP, "Print &Setup...", "Setup printer properties");
    file->Append(vkCMD_PRINT_PREVIEW, "Print Pre&view", "Preview");
    file->AppendSeparator();
    file->Append(vkCMD_EXIT, "E&xit", "Exit Morva");

    qzMenu* cards = new qzMenu;
    cards->Append(vkCMD_SHOW_TOP_CARD, "&Show Top Card", "Display the top card");
    cards->Append(vkCMD_CREATE_TOP_CARD, "&Create Top Card...", "Create the top card");
    cards->Append(vkCMD_SELECTION_TO_TOP, "&Make Selection the Top Card", "Assign new top card");
    cards->Append(vkCMD_SHOW_SELECTED_ITEM, "Show Selected &Item", "Show the selected item");
    cards->Append(vkCMD_DESELECT_ALL, "&Deselect All Card Items", "Deselect items on all cards");
    cards->AppendSeparator();
    cards->Append(vkCMD_FIND_ORPHANS, "&Find Orphans", "Find orphan (unlinked) cards");
    cards->Append(vkCMD_SEARCH, "S&earch...", "Search cards by title");
    cards->Append(vkCMD_DRAW_TREE, "&Draw Tree", "Redraw the card tree display");

    qzMenu* symbolEditors = new qzMenu;
    symbolEditors->Append(vkCMD_NODE_SYMBOL_EDITOR, "&Node Symbol Editor", "Show the node symbol editor");
    symbolEditors->Append(vkCMD_ARC_SYMBOL_EDITOR, "&Arc Symbol Editor", "Show the arc symbol editor");
    qzMenu* tools = new qzMenu;
    tools->Append(vkCMD_DIAGRAM_TYPE_MANAGER, "Show &Diagram Type Manager", "Show the diagram type manager");
    tools->Append(vkCMD_HYPERTEXT_TYPE_MANAGER, "Show &Hypertext Type Manager", "Show the hypertext type manager");
    tools->Append(vkCMD_MEDIA_TYPE_MANAGER, "Show &Media Type Manager", "Show the media type manager");
    tools->Append(vkCMD_SYMBOL_LIBRARIAN, "Show &Symbol Librarian", "Show the symbol librarian");
    tools->Append(vkCMD_SYMBOL_EDITOR, "Show Symbol &Editor", symbolEditors, "Show the node or arc symbol editor");
    tools->Append(vkCMD_DEVELOPMENT_WINDOW, "Show Development &Window", "Show the development window");
    tools->Append(vkCMD_PACKAGE_TOOL, "Show Pac&kage Tool", "Show the .MPK file generation tool");
    tools->AppendSeparator();
    tools->Append(vkCMD_PREFERENCES, "&Preferences...", "Edit user preferences");

    qzMenu* help = new qzMenu;
    help->Append(vkCMD_HELP_CONTENTS, "Help &Contents", "Show help");
    help->Append(vkCMD_HELP_SEARCH, "Help &Search", "Keyword help file search");
    help->AppendSeparator();
    qzString about("&About %s", Preferences.GetApplicationName());
    help->Append(vkCMD_ABOUT, about, "Display author and version information");

    qzMenuBar* bar = new qzMenuBar;
    bar->Append(file, "&File");
    bar->Append(cards, "&Cards");
    bar->Append(tools, "&Tools");
    if (qzMenu* custom = CreateTopLevelCustomMenu())
        bar->Append(custom, GlobalDefinitionList.customMenuName);
    bar->Append(help, "&Help");
    // Comes after the menus are on the bar, because Enable looks the ids up there, including the
    // two inside the symbol editor submenu.
    if (EditLevel < 3)
        for (int id : editingCommands)
            bar->Enable(id, FALSE);
    return bar;
}

void ShowHelpContents()
{
    if (!HelpClient)
        return;
    HelpClient->LoadFile(Preferences.GetCustomHelpFile());
    HelpClient->DisplayContents();
}

// Calls an optional hook; a null one counts as nothing to do.
void Run(void (*step)())
{
    if (step)
        step();
}

// A window without a closer has nothing to refuse, so null answers 1, the same as an agreed close.
int Ask(int (*closer)())
{
    return closer ? closer() : 1;
}


// Every open card frame goes; the cards stay.
void CloseCardFrames()
{
    // The head is fetched anew in each round instead of stepping with Next, since the node is
    // freed here and deleting a frame may change the list further. The frame is taken off the list
    // before it is deleted, so the list does not hold a dead pointer.
    while (qzNode* node = OpenCardFrames.First()) {
        vkCardFrame* frame = (vkCardFrame*)node->Data();
        OpenCardFrames.DeleteNode(node);
        frame->DetachCard(FALSE);
        delete frame;
    }
}

void SearchHelp()
{
    char* text = qzGetTextFromUser("String to search for", "Input Text", "", nullptr, -1, -1, TRUE);
    // Null stands for a cancelled dialog, and without a help client there is nothing to search.
    if (!text || !HelpClient)
        return;
    qzString keyword(text);
    HelpClient->LoadFile(Preferences.GetCustomHelpFile());
    HelpClient->KeywordSearch(keyword);
}

}  // namespace

// ---- The windows that hold definitions ----

int CloseToolWindows(vkToolWindow except)
{
    // The lambdas read ShellWindows when they are called, not when the table is built, and put the
    // null test of Ask in front of the hooks. They capture nothing, which is what lets them
    // convert to plain function pointers.
    const struct {
        vkToolWindow window;
        int (*close)();
    } closers[] = {{vkTOOL_DIAGRAM_TYPE_MANAGER, CloseDiagramTypeManager},
                   {vkTOOL_HYPERTEXT_TYPE_MANAGER, [] { return Ask(ShellWindows.closeHypertextTypeManager); }},
                   {vkTOOL_MEDIA_TYPE_MANAGER, [] { return Ask(ShellWindows.closeMediaTypeManager); }},
                   {vkTOOL_SYMBOL_LIBRARIAN, CloseSymbolLibrarian},
                   {vkTOOL_SYMBOL_EDITOR, CloseSymbolEditor},
                   {vkTOOL_ARC_SYMBOL_EDITOR, CloseArcSymbolEditor}};
    // Stops at the first window that refuses; those before it in the table stay closed. The window
    // named by except is neither asked nor closed, so a tool window can call this for the others.
    for (const auto& closer : closers)
        if (closer.window != except && !closer.close())
            return 0;
    return 1;
}

// Returns 0 without loading when the user declines, a tool window refuses to close, no file is
// chosen or emptyOwn refuses. The calling window names itself in own, which keeps it open, and
// clears its contents through emptyOwn.
int LoadDefinitionList(qzWindow* parent, const char* warning, const char* path, vkToolWindow own,
                       const std::function<int()>& emptyOwn)
{
    if (!warning)
        warning = "This operation will clear all current diagram, hypertext and library definitions.\nContinue?";
    if (qzMessageBox(warning, "Warning", qzYES_NO | qzICON_EXCLAMATION, parent) != qzYES)
        return 0;
    if (!CloseToolWindows(own))
        return 0;
    // A given path skips the dialog. An empty result, whether from the dialog or from an empty
    // path, ends the operation below.
    std::string chosen = path ? path
                              : ChooseDefinitionFile("Enter filename for loading definition list",
                                                     GlobalDefinitionList.GetFileName(), "def", qzOPEN, parent);
    if (chosen.empty())
        return 0;
    // Comes last before the load, so a cancelled file choice leaves the calling window's contents
    // as they were. An empty std::function tests false and is skipped.
    if (emptyOwn && !emptyOwn())
        return 0;
    return GlobalDefinitionList.LoadList(chosen.c_str());
}

// ---- The main frame ----

vkMainFrame::vkMainFrame(qzFrame* parentFrame, const char* title, int x, int y, int width, int height)
    : qzFrame(parentFrame, title, x, y, width, height, MainFrameStyle(qzMDI_PARENT), "frame")
{
}

// Takes the frame out of the script object table first, so scripts holding its id no longer reach
// it, and clears the globals that refer to it.
vkMainFrame::~vkMainFrame()
{
    RemoveScriptObject(this);
    if (MainFrame == this)
        MainFrame = nullptr;
    SdiToolBar = nullptr;
    // The second stage of an agreed close. If an evaluation is still running, the script host
    // cannot be stopped under it, so the flag stays set and FinishShutDown has to be called later.
    if (shutDownPending && !ScriptEvaluationRunning())
        FinishShutDown();
}

// A script handler may answer with the id of a menu bar it has made; with no handler or a zero id
// the built-in bar is used.
qzMenuBar* vkMainFrame::CreateMenuBar()
{
    if (RaiseScriptEvent("Toplevel", "OnCreateMenuBar") && ScriptAnswerId())
        return (qzMenuBar*)FindScriptObjectOfClass(ScriptAnswerId(), QZ_CLASSINFO(qzMenuBar));
    return BuiltInMenuBar();
}

void vkMainFrame::OnMenuCommand(int id)
{
    // Only a handler that answers 0 swallows the command; any other answer, or no handler, lets
    // the built-in action follow.
    if (RaiseScriptEvent("Toplevel", "OnMenuCommand", "%ld", (long)id) && ScriptAnswerIs(0))
        return;
    DispatchMainCommand(id);
}

// In SDI mode with a toolbar, the bar takes the full width at its own height and the card tree
// gets the rest: in a client area of 600 by 400 with a bar 30 high, the tree starts at y 30 and is
// 370 high. Otherwise the base class does the layout.
void vkMainFrame::OnSize(int width, int height)
{
    if (MdiMode || !SdiToolBar) {
        qzFrameBase::OnSize(width, height);
        return;
    }
    int clientWidth, clientHeight, barWidth, barHeight;
    GetClientSize(&clientWidth, &clientHeight);
    SdiToolBar->GetSize(&barWidth, &barHeight);
    SdiToolBar->SetSize(0, 0, clientWidth, barHeight, 3);
    if (CardTreeCanvas)
        ((qzWindow*)CardTreeCanvas)->SetSize(0, barHeight, clientWidth, clientHeight - barHeight, 3);
}

namespace {

// While the main frame's close asks its questions: a quit or close arriving meanwhile (a DDE
// peer's "quit", the close box) is refused, so the user is asked once.
Bool closeAsking = FALSE;

}  // namespace

// TRUE means the close is agreed and shutDownPending is set; FALSE leaves the application running.
// Saving is settled before any window is closed. IndexSaveMode steers it: 0 asks, 1 saves without
// asking, 2 skips both the index and the cards.
Bool vkMainFrame::OnClose()
{
    if (closeAsking)
        return FALSE;
    // The destructor clears the flag on each of the many returns below; a flag left set would make
    // later closes be refused.
    struct Asking {
        Asking() { closeAsking = TRUE; }
        ~Asking() { closeAsking = FALSE; }
    } asking;
    // An iconized frame would report the geometry of its icon, so the stored one is kept.
    if (!Iconized()) {
        int x, y, width, height;
        GetPosition(&x, &y);
        GetSize(&width, &height);
        Preferences.Geometry(vkGEOMETRY_MAIN_WINDOW).Set(x, y, width, height);
    }

    // The index, when it has changes to keep: the user says whether and where.
    Bool saveIndex = IndexModified && EditLevel > 1 && IndexSaveMode != 2;
    std::string target;
    if (saveIndex) {
        // Mode 1 does not ask and keeps this yes.
        int answer = qzYES;
        if (IndexSaveMode == 0) {
            answer = qzMessageBox("Save Morva index changes?", "Warning", qzYES_NO | qzCANCEL, this);
            if (answer == qzCANCEL)
                return FALSE;
        }
        // A no turns only the index saving off; the close itself goes on, while Cancel has already
        // ended it above.
        saveIndex = answer == qzYES;
        // Mode 1 writes to the current index file. If there is none, or the dialog of mode 0 is
        // cancelled, target stays empty and the close is refused below.
        if (saveIndex && IndexSaveMode == 1 && CurrentIndexFile)
            target = CurrentIndexFile;
        else if (saveIndex && IndexSaveMode == 0)
            AskForFileAt("Hypertext index file to save to", CurrentIndexFile, "ind", "*.ind",
                         qzSAVE | qzOVERWRITE_PROMPT, this, target);
    }
    // Cards are saved before the index is written, so a card that refuses stops the close with the
    // index file untouched. The argument is true in mode 1, the mode that saves without asking.
    if (EditLevel > 1 && IndexSaveMode != 2)
        for (qzNode* node = CardList.First(); node; node = node->Next())
            if (!((vkCard*)node->Data())->SaveIfModified(IndexSaveMode == 1))
                return FALSE;
    // A close that would lose the changes is refused: no file chosen, or the writing failed.
    if (saveIndex && (target.empty() || !WriteIndexReplacing(target.c_str(), (target + ".bak").c_str())))
        return FALSE;
    CloseCardFrames();
    Run(UpperLayers.closeDiagramPalettes);

    CloseDevelopmentWindow();
    Run(ShellWindows.closeFileBrowser);
    if (!CloseToolWindows())
        return FALSE;
    Run(ShellWindows.closeCardSearch);
    if (!FireResetEvent())
        return FALSE;

    if (HelpClient)
        HelpClient->Quit();
    if (MdiMode && BrowserFrame) {
        // The global is cleared before the delete, so code that runs while the frame goes, such as
        // SendMainFrameCommand, no longer finds it.
        vkBrowserFrame* browser = BrowserFrame;
        BrowserFrame = nullptr;
        delete browser;
    }
    PlaySoundEvent("MORVAExit");
    WritePreferences();
    delete[] ScratchPathBuffer;
    ScratchPathBuffer = nullptr;
    // The rest waits until this frame is deleted and nothing is being evaluated.
    shutDownPending = TRUE;
    return TRUE;
}

// Does nothing unless a close was agreed, so it may be called from several places. The flag is
// cleared first, which keeps a call made during these steps from running them twice.
void FinishShutDown()
{
    if (!shutDownPending)
        return;
    shutDownPending = FALSE;
    StopApplicationScriptHost();
    vkDdeServer* server = ScriptEvalServer;
    // Cleared before the delete, so nothing reached from the server's destructor can use the dying
    // server through the global.
    ScriptEvalServer = nullptr;
    delete server;
    qzIPCCleanUp();
}

Bool ShutDownPending()
{
    return shutDownPending;
}

// Quits with the given save mode in place of the current one. Returns 1 once the close is agreed,
// though the frame still exists then, and 0 if it is refused or there is no main frame.
int QuitApplication(int saveMode)
{
    if (!MainFrame)
        return 0;
    // A quit arriving while another one asks (nested) leaves the outer one's mode as it was.
    int outerMode = IndexSaveMode;
    IndexSaveMode = saveMode;
    Bool agreed = MainFrame->OnClose();
    IndexSaveMode = outerMode;
    if (!agreed)
        return 0;
    // Deleted from the idle loop: the script that quits, and a DDE peer's transaction around
    // it, are still running.
    MainFrame->Show(FALSE);
    // A second quit may arrive before the idle loop has run; listing the frame twice would delete
    // it twice.
    if (!qzPendingDelete.Member(MainFrame))
        qzPendingDelete.Append(MainFrame);
    return 1;
}

// ---- Reset ----

namespace {

// Between a reset whose engine clearing waits for the outermost evaluation and that clearing.
Bool engineResetPending = FALSE;

// The flag is cleared last: while a postponed clearing runs its commands, RunCommandLine still
// queues new command lines instead of running them on a half-cleared engine.
void ResetScriptEngine()
{
    EvaluateScriptCommand("(halt)");
    EvaluateScriptCommand("(clean-windows)");
    EvaluateScriptCommand("(clear)");
    CleanScriptGarbage();
    engineResetPending = FALSE;
}

}  // namespace

// A handler for Exit takes precedence, and OnMorvaReset is raised only when there is none. Returns
// 0 only if the handler answered 0, which both Reset and OnClose take as a refusal.
int FireResetEvent()
{
    const char* event = FindEventHandler("Toplevel", "Exit") ? "Exit" : "OnMorvaReset";
    return RaiseScriptEvent("Toplevel", event) && ScriptAnswerIs(0) ? 0 : 1;
}

// Returns 0 as soon as the index, a tool window or a script refuses; steps already done are not
// undone. A return of 1 may come before the engine is cleared, which is why RunCommandLine looks
// at engineResetPending.
int vkMainFrame::Reset()
{
    if (!ClearIndex())
        return 0;
    // Cleared only once ClearIndex has agreed, since until then the changes still exist.
    IndexModified = 0;
    CloseDevelopmentWindow();
    Run(ShellWindows.closeFileBrowser);
    if (!CloseToolWindows())
        return 0;
    Run(ShellWindows.closeCardSearch);
    if (!FireResetEvent())
        return 0;
    WritePreferences();
    RebuildEventHandlerRegistry();
    GlobalDefinitionList.DeleteUserDefinitions();
    // The engine refuses "(clear)" while its constructs are in use: inside an evaluation (a
    // script opening another application's file) it waits for the outermost one to return.
    if (ScriptEvaluationRunning()) {
        // Several resets within one evaluation need only one clearing, so the step is registered
        // once.
        if (!engineResetPending) {
            engineResetPending = TRUE;
            RunAfterScriptEvaluation(ResetScriptEngine);
        }
    } else {
        ResetScriptEngine();
    }
    return 1;
}

int ResetApplication()
{
    if (!FireResetEvent())
        return 0;
    return MainFrame ? MainFrame->Reset() : 0;
}

// ---- Command lines ----

namespace {

// A command line waiting for the engine to be cleared.
std::vector<std::vector<std::string>> waitingCommandLines;

void RunCommandLineNow(int argc, char** argv)
{
    if (ParseCommandLine(argc, argv))
        LoadStartupFiles(FALSE);
}

// Runs one line per call. RunCommandLine registers a call for each line it queues, so the lines
// are taken in the order they came.
void RunWaitingCommandLine()
{
    if (waitingCommandLines.empty())
        return;
    // Copied and removed before it runs, because the command line may queue another and so change
    // the vector. The copy also owns the characters that the argument pointers refer to.
    std::vector<std::string> words = waitingCommandLines.front();
    waitingCommandLines.erase(waitingCommandLines.begin());
    std::vector<char*> vector;
    for (std::string& word : words)
        vector.push_back(&word[0]);
    // Ends the array with a null as argv does, without counting it: two words give three pointers
    // and an argc of 2.
    vector.push_back(nullptr);
    RunCommandLineNow((int)words.size(), vector.data());
}

}  // namespace

// Runs the line at once, or after the engine is cleared if a reset is pending. The 1 means that
// the line was accepted, not that its files were loaded.
int RunCommandLine(int argc, char** argv)
{
    if (!engineResetPending) {
        RunCommandLineNow(argc, argv);
        return 1;
    }
    // The words are copied because the caller may free its array on return, as LoadFileByExtension
    // does.
    std::vector<std::string> words;
    for (int i = 0; i < argc && argv[i]; i++)
        words.push_back(argv[i]);
    waitingCommandLines.push_back(words);
    RunAfterScriptEvaluation(RunWaitingCommandLine);
    return 1;
}

// ---- Opening files ----

namespace {

// Files whose opening needs a reset, asked for inside an evaluation.
std::vector<std::string> waitingFiles;

void OpenWaitingFile()
{
    if (waitingFiles.empty())
        return;
    // Taken off the queue before it is opened, since LoadFileByExtension may queue the same name
    // again if an evaluation is running.
    std::string name = waitingFiles.front();
    waitingFiles.erase(waitingFiles.begin());
    LoadFileByExtension(name.c_str());
}

void ShowTopCard()
{
    if (TopCard)
        TopCard->Display(nullptr, 0, -1, -1, -1, -1, nullptr);
}

// A file named by the package takes precedence over an extension. With an extension alone only
// that application is started, and with neither, reading the package was all there was to do and
// counts as success.
int OpenPackage(const char* fileName)
{
    if (!ReadPackageHook)
        return 0;
    qzString fileToLoad, extension;
    if (!ReadPackageHook(fileName, &fileToLoad, &extension))
        return 0;
    if (fileToLoad.Length() > 0) {
        int loaded = LoadFileByExtension(fileToLoad);
        if (loaded && TopCard) {
            ShowTopCard();
            RedrawCardTree();
        }
        return loaded;
    }
    if (extension.Length() > 0)
        return LoadFileByExtension(extension);
    return 1;
}

}  // namespace

// The return value is 1 in every case; the outcome is in handled, set to 1 only when a script
// answered 1 and so took over the loading.
int FireLoadFileEvent(const char* fileName, int* handled)
{
    *handled = 0;
    // The name goes as a script string: a name such as "a (system x).ind" stays one argument.
    if (RaiseScriptEvent("Toplevel", "OnLoadFile", "\"%s\"", QuoteScriptText(fileName).Chars()) &&
        ScriptAnswerIs(1))
        *handled = 1;
    return 1;
}

// Takes a file name or a bare extension. For "tours/city.ind" the key is "ind": its application is
// started if it is not the current one, and the file is then offered to scripts and otherwise
// loaded as an index. "ind" alone, when associated, only starts the application. A return of 1 may
// also mean that the file was queued.
int LoadFileByExtension(const char* fileName)
{
    if (!fileName)
        return 0;
    // Kept: the name may live in a buffer that the steps below reuse.
    qzString name(fileName);
    qzString key;
    Bool wholeName = FALSE;
    if (Preferences.FindAssociation(name)) {
        key = name;
        wholeName = TRUE;
    } else {
        // Only the last dot counts, so "a.b.ind" gives "ind". A name without a dot, or with its
        // only dot in first place, keeps an empty key, finds no association and goes to LoadIndex.
        int dot = name.Last('.');
        if (dot > 0)
            key = name.Chars() + dot + 1;
    }

    // Packages leave here, so an association for either spelling plays no part in what follows.
    if (strcmp(key, "mpk") == 0 || strcmp(key, "MPK") == 0)
        return OpenPackage(name);

    vkAssociation* association = key.Length() > 0 ? Preferences.FindAssociation(key) : nullptr;
    if (association) {
        // A file of the current application needs no reset and goes straight on to the load event.
        if (strcmp(association->name, GetCurrentApplicationName()) != 0) {
            if (ScriptEvaluationRunning()) {
                // The reset has to wait for the evaluation to return, so the whole opening is
                // repeated from the start then, by name.
                waitingFiles.push_back(name.Chars());
                RunAfterScriptEvaluation(OpenWaitingFile);
                return 1;
            }
            // Copied: the reset may write the settings, and the command line may add or
            // replace associations.
            qzString command(association->command), applicationName(association->name);
            if (!ResetApplication())
                return 0;
            // Named before its command line runs: a command line opening a file of its own
            // association would otherwise reset and run again, without end.
            SetCurrentApplicationName(applicationName);
            int count = 0;
            char** vector = BuildArgumentVector(&count, command);
            RunCommandLine(count, vector);
            // Frees only the array built here; a postponed command line has its own copies of the
            // words by now.
            delete[] vector;
        }
        // Offered every real file, not a bare extension.
        if (!wholeName) {
            int handled = 0;
            FireLoadFileEvent(name, &handled);
            if (handled)
                return 1;
        }
    }
    // A bare extension names no file, so there is nothing left to load.
    if (wholeName)
        return 1;
    return LoadIndex(name, 0);
}

// Entry 0 of the list restores the default state, so the associations are shifted by one: choice 3
// is the association at position 2.
int ChooseApplication(qzWindow* parent)
{
    int count = Preferences.associations.Number();
    if (count == 0) {
        qzMessageBox("No application assocations have been defined.\nPlease edit the associations from the "
                     "Preferences dialog.",
                     "Applications", qzOK | qzICON_INFORMATION, parent);
        return 0;
    }
    std::vector<qzString> labels;
    labels.push_back("Restore default Morva state");
    for (qzNode* node = Preferences.associations.First(); node; node = node->Next())
        labels.push_back(((vkAssociation*)node->Data())->name);
    // The pointers lead into the strings of labels, so they are taken only after the last
    // push_back, which could have moved the strings.
    std::vector<char*> choices;
    for (qzString& label : labels)
        choices.push_back(label.GetData());
    int chosen = qzGetSingleChoiceIndex("Please choose an application to load.", "Applications", (int)choices.size(),
                                        choices.data(), parent, -1, -1, FALSE, 200, 150);
    if (chosen < 0)
        return 0;
    if (chosen == 0) {
        if (!ResetApplication())
            return 0;
        SetCurrentApplicationName("Morva");
        return 1;
    }
    qzNode* node = Preferences.associations.Nth(chosen - 1);
    vkAssociation* association = node ? (vkAssociation*)node->Data() : nullptr;
    if (!association || association->extension.Length() == 0)
        return 0;
    qzString extension(association->extension);
    // The bare extension makes LoadFileByExtension start the application without opening a file.
    return LoadFileByExtension(extension);
}

// ---- The browser frame ----

vkBrowserFrame::vkBrowserFrame(qzFrame* parentFrame, const char* title, int x, int y, int width, int height)
    : qzFrame(parentFrame, title, x, y, width, height, MainFrameStyle(qzMDI_CHILD), "frame")
{
}

vkBrowserFrame::~vkBrowserFrame()
{
    // Scripts may hold its id ("morva-get-browser-frame").
    RemoveScriptObject(this);
    // The main frame's close has already cleared the global, so this matters when the frame is
    // deleted in another way.
    if (BrowserFrame == this)
        BrowserFrame = nullptr;
}

// Goes through the main frame so that scripts get their OnMenuCommand event for this window too;
// ExecuteCommand below skips that event.
void vkBrowserFrame::OnMenuCommand(int id)
{
    if (MainFrame)
        MainFrame->OnMenuCommand(id);
}

// Refuses to be closed by itself; the main frame's OnClose deletes this frame directly instead.
Bool vkBrowserFrame::OnClose()
{
    return FALSE;
}

void vkBrowserFrame::ExecuteCommand(int id)
{
    DispatchMainCommand(id);
}

// ---- The commands ----

namespace {

// Lists the cards, other than the top card, that no link leads to, and displays the one chosen.
void FindOrphans()
{
    std::vector<vkCard*> orphans;
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        if (card == TopCard)
            continue;
        Bool linkedTo = FALSE;
        for (qzNode* i = card->GetItems()->First(); i && !linkedTo; i = i->Next()) {
            vkItem* item = (vkItem*)i->Data();
            // An item's list holds links in both directions, so only those whose destination is
            // the item count. With one link from card A to card B, A is an orphan unless something
            // links to it, and B is not. A link between two items of the same card also counts.
            for (qzNode* l = item->GetLinks()->First(); l && !linkedTo; l = l->Next())
                linkedTo = ((vkLink*)l->Data())->GetToItem() == item;
        }
        if (!linkedTo)
            orphans.push_back(card);
    }
    if (orphans.empty()) {
        qzMessageBox("No orphans.", "Message", qzOK | qzCENTRE, MainFrame);
        return;
    }
    std::vector<qzString> titles;
    // A card without a title gets an empty entry, so positions in the list still match those in
    // orphans.
    for (vkCard* card : orphans)
        titles.push_back(card->GetTitle() ? card->GetTitle() : "");
    std::vector<char*> choices;
    for (qzString& title : titles)
        choices.push_back(title.GetData());
    int chosen = qzGetSingleChoiceIndex("Choose an orphan", "Choose one", (int)choices.size(), choices.data(),
                                        MainFrame, -1, -1, TRUE, 200, 150);
    // The dialog's loop may have served a script that deleted cards.
    if (chosen >= 0 && CardList.Member(orphans[chosen]))
        orphans[chosen]->Display(nullptr, 0, -1, -1, -1, -1, nullptr);
}

vkItem* SelectedItem()
{
    qzNode* node = ItemSelection.First();
    return node ? (vkItem*)node->Data() : nullptr;
}

void OpenIndexFile()
{
    std::string chosen;
    if (!AskForFileAt("Hypertext index file to load from", CurrentIndexFile, "ind",
                      "Index files (*.ind)|*.ind|Package files (*.mpk)|*.mpk|All files (*.*)|*.*", qzOPEN, MainFrame,
                      chosen))
        return;
    ReplaceOwnedText(CurrentIndexFile, chosen.c_str());
    if (LoadFileByExtension(chosen.c_str()) && TopCard)
        RedrawCardTree();
}

void ShowAbout()
{
    Preferences.RebuildAboutText();
    qzString caption("About %s", Preferences.GetApplicationName());
    qzMessageBox(Preferences.GetAboutText(), caption, qzOK | qzCENTRE, MainFrame);
}

}  // namespace

// Carries out a command without asking the scripts first. Hooks that are not set make their
// commands do nothing, and ids not listed here are taken as entries of the custom menu.
void DispatchMainCommand(int id)
{
    switch (id) {
    case vkCMD_EXIT:
        // Close asks OnClose, so the saving questions come before the frame goes.
        if (MainFrame)
            MainFrame->Close(FALSE);
        break;
    case vkCMD_OPEN_INDEX:
        OpenIndexFile();
        break;
    case vkCMD_SAVE_INDEX:
        SaveIndex(CurrentIndexFile, 0);
        break;
    case vkCMD_SAVE_INDEX_AS:
        SaveIndex(CurrentIndexFile, 1);
        break;
    case vkCMD_CLEAR_INDEX:
        if (qzMessageBox("Delete current hypertext index?", "Confirm", qzYES_NO, MainFrame) == qzYES) {
            if (ClearIndex())
                IndexModified = 0;
        }
        break;
    case vkCMD_BROWSE_FILES:
        if (ShellWindows.showFileBrowser)
            ShellWindows.showFileBrowser(MainFrame, Preferences.browseExtraFlag);
        break;
    case vkCMD_PRINT:
        if (UpperLayers.printCards)
            UpperLayers.printCards(1, -1, -1);
        break;
    case vkCMD_PRINT_SETUP:
        Run(UpperLayers.showPrintSetup);
        break;
    case vkCMD_PRINT_PREVIEW:
        if (UpperLayers.previewCards)
            UpperLayers.previewCards(-1, -1);
        break;
    case vkCMD_LOAD_APPLICATION:
        ChooseApplication(MainFrame);
        break;
    case vkCMD_SHOW_TOP_CARD:
        ShowTopCard();
        break;
    case vkCMD_CREATE_TOP_CARD:
        CreateTopCard();
        break;
    case vkCMD_SELECTION_TO_TOP:
        if (vkItem* item = SelectedItem())
            if (item->card) {
                // Only the global and the drawn tree change; the card is not displayed until asked
                // for.
                TopCard = item->card;
                RedrawCardTree();
            }
        break;
    case vkCMD_SHOW_SELECTED_ITEM:
        if (vkItem* item = SelectedItem())
            if (item->card)
                item->card->Display(item, 0, -1, -1, -1, -1, nullptr);
        break;
    case vkCMD_FIND_ORPHANS:
        FindOrphans();
        break;
    case vkCMD_DRAW_TREE:
        RedrawCardTree();
        break;
    case vkCMD_SEARCH:
        Run(ShellWindows.showCardSearch);
        break;
    case vkCMD_DESELECT_ALL:
        DeselectAll();
        break;
    case vkCMD_DIAGRAM_TYPE_MANAGER:
        Run(UpperLayers.showDiagramTypeManager);
        break;
    case vkCMD_HYPERTEXT_TYPE_MANAGER:
        Run(ShellWindows.showHypertextTypeManager);
        break;
    case vkCMD_SYMBOL_LIBRARIAN:
        Run(UpperLayers.showSymbolLibrarian);
        break;
    case vkCMD_NODE_SYMBOL_EDITOR:
        if (UpperLayers.openSymbolEditor)
            UpperLayers.openSymbolEditor(nullptr);
        break;
    case vkCMD_ARC_SYMBOL_EDITOR:
        Run(UpperLayers.openArcSymbolEditor);
        break;
    case vkCMD_DEVELOPMENT_WINDOW:
        ShowDevelopmentWindow();
        break;
    case vkCMD_PREFERENCES:
        Preferences.ShowDialog(MainFrame);
        break;
    case vkCMD_PACKAGE_TOOL:
        if (ShellWindows.showPackagingTool)
            ShellWindows.showPackagingTool(MainFrame);
        break;
    case vkCMD_MEDIA_TYPE_MANAGER:
        Run(ShellWindows.showMediaTypeManager);
        break;
    case vkCMD_HELP_CONTENTS:
        ShowHelpContents();
        break;
    case vkCMD_HELP_SEARCH:
        SearchHelp();
        break;
    case vkCMD_ABOUT:
        ShowAbout();
        break;
    default:
        RunTopLevelCustomMenuCommand(id);
        break;
    }
}

// Both paths end in DispatchMainCommand without raising OnMenuCommand, unlike a choice from the
// menu. The 1 says nothing about whether the command succeeded.
int SendMainFrameCommand(int id)
{
    if (BrowserFrame)
        BrowserFrame->ExecuteCommand(id);
    else
        DispatchMainCommand(id);
    return 1;
}
