#include "app/cards/MainFrame.h"

#include "app/cards/CardTree.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/ScriptHostLink.h"
#include "app/cards/ScriptServer.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzDDE.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "scripthost/ScriptEvaluation.h"
#include "scripthost/ScriptObjectTable.h"
#include "windows/qzMenu.h"

namespace {

// Between an agreed close and the last steps of the shut-down.
Bool shutDownPending = FALSE;

long MainFrameStyle(long mdiFlag)
{
    return qzCAPTION | qzTHICK_FRAME | qzRESIZE_BORDER | (MdiMode ? mdiFlag : 0);
}

// The items that need edit level 3.
const int editingCommands[] = {vkCMD_SAVE_INDEX,           vkCMD_SAVE_INDEX_AS,      vkCMD_DEVELOPMENT_WINDOW,
                               vkCMD_CREATE_TOP_CARD,      vkCMD_SELECTION_TO_TOP,   vkCMD_DIAGRAM_TYPE_MANAGER,
                               vkCMD_HYPERTEXT_TYPE_MANAGER, vkCMD_MEDIA_TYPE_MANAGER, vkCMD_SYMBOL_LIBRARIAN,
                               vkCMD_NODE_SYMBOL_EDITOR,   vkCMD_ARC_SYMBOL_EDITOR};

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

void SearchHelp()
{
    char* text = qzGetTextFromUser("String to search for", "Input Text", "", nullptr, -1, -1, TRUE);
    if (!text || !HelpClient)
        return;
    qzString keyword(text);
    HelpClient->LoadFile(Preferences.GetCustomHelpFile());
    HelpClient->KeywordSearch(keyword);
}

}  // namespace

// ---- The main frame ----

vkMainFrame::vkMainFrame(qzFrame* parentFrame, const char* title, int x, int y, int width, int height)
    : qzFrame(parentFrame, title, x, y, width, height, MainFrameStyle(qzMDI_PARENT), "frame")
{
}

vkMainFrame::~vkMainFrame()
{
    RemoveScriptObject(this);
    if (MainFrame == this)
        MainFrame = nullptr;
    SdiToolBar = nullptr;
    if (shutDownPending && !ScriptEvaluationRunning())
        FinishShutDown();
}

qzMenuBar* vkMainFrame::CreateMenuBar()
{
    if (RaiseScriptEvent("Toplevel", "OnCreateMenuBar") && ScriptAnswerId())
        return (qzMenuBar*)FindScriptObjectOfClass(ScriptAnswerId(), QZ_CLASSINFO(qzMenuBar));
    return BuiltInMenuBar();
}

void vkMainFrame::OnMenuCommand(int id)
{
    if (RaiseScriptEvent("Toplevel", "OnMenuCommand", "%ld", (long)id) && ScriptAnswerIs(0))
        return;
    DispatchMainCommand(id);
}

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

Bool vkMainFrame::OnClose()
{
    if (!Iconized()) {
        int x, y, width, height;
        GetPosition(&x, &y);
        GetSize(&width, &height);
        Preferences.Geometry(vkGEOMETRY_MAIN_WINDOW).Set(x, y, width, height);
    }

    CloseDevelopmentWindow();

    if (HelpClient)
        HelpClient->Quit();
    if (MdiMode && BrowserFrame) {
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

void FinishShutDown()
{
    if (!shutDownPending)
        return;
    shutDownPending = FALSE;
    StopApplicationScriptHost();
    vkDdeServer* server = ScriptEvalServer;
    ScriptEvalServer = nullptr;
    delete server;
    qzIPCCleanUp();
}

Bool ShutDownPending()
{
    return shutDownPending;
}

int QuitApplication(int saveMode)
{
    if (!MainFrame)
        return 0;
    IndexSaveMode = saveMode;
    Bool agreed = MainFrame->OnClose();
    IndexSaveMode = 0;
    if (!agreed)
        return 0;
    // Deleted from the idle loop: the script that quits, and a DDE peer's transaction around
    // it, are still running.
    MainFrame->Show(FALSE);
    if (!qzPendingDelete.Member(MainFrame))
        qzPendingDelete.Append(MainFrame);
    return 1;
}

int LoadFileByExtension(const char* fileName)
{
    if (!fileName)
        return 0;
    delete[] CurrentIndexFile;
    CurrentIndexFile = qzCopyString(fileName);
    return 1;
}

// ---- The browser frame ----

vkBrowserFrame::vkBrowserFrame(qzFrame* parentFrame, const char* title, int x, int y, int width, int height)
    : qzFrame(parentFrame, title, x, y, width, height, MainFrameStyle(qzMDI_CHILD), "frame")
{
}

vkBrowserFrame::~vkBrowserFrame()
{
    if (BrowserFrame == this)
        BrowserFrame = nullptr;
}

void vkBrowserFrame::OnMenuCommand(int id)
{
    if (MainFrame)
        MainFrame->OnMenuCommand(id);
}

Bool vkBrowserFrame::OnClose()
{
    return FALSE;
}

void vkBrowserFrame::ExecuteCommand(int id)
{
    DispatchMainCommand(id);
}

// ---- The commands ----

void DispatchMainCommand(int id)
{
    switch (id) {
    case vkCMD_EXIT:
        if (MainFrame)
            MainFrame->Close(FALSE);
        break;
    case vkCMD_PREFERENCES:
        Preferences.ShowDialog(MainFrame);
        break;
    case vkCMD_HELP_CONTENTS:
        ShowHelpContents();
        break;
    case vkCMD_HELP_SEARCH:
        SearchHelp();
        break;
    default:
        RunTopLevelCustomMenuCommand(id);
        break;
    }
}
