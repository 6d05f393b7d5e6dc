/*
 * Brings the application up, passes key presses to the scripts and completes the shut-down.
 * Start-up runs in stages: settings, then fonts, cursors and help, then card types and packages,
 * then the main frame, and after it the command line, start-up files, menus and card tree. The
 * main results go into the globals of MorvaGlobals.h. A script can still end start-up at its last
 * stage, and then no frame is returned.
 */
#include "app/cards/MorvaApp.h"

#include "app/cards/AppMessages.h"
#include "app/cards/CardSearch.h"
#include "app/cards/CardTree.h"
#include "app/cards/CardTypeManager.h"
#include "app/cards/CommandLine.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/FileBrowser.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MainToolBar.h"
#include "app/cards/MediaCard.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/PackageOpening.h"
#include "app/cards/Preferences.h"
#include "app/cards/ScriptHostLink.h"
#include "app/cards/ScriptServer.h"
#include "app/cards/HypertextCard.h"
#include "app/cards/TextCard.h"
#include "app/cards/TypeRegistry.h"
#include "app/cards/UpperLayerHooks.h"
#include "foundation/qzDDE.h"
#include "foundation/qzHashTable.h"
#include "foundation/qzHelp.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzStockObjects.h"
#include "scripthost/ScriptCallbacks.h"
#include "scripthost/ScriptObjectTable.h"
#include "shapes/ShapeLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The card tree keeps its drawing.
const long retainedCanvasStyle = 1;

// Frees the old string and stores a copy of the new one, or null. The old string goes first, so
// value must not point into it.
void Replace(char** text, const char* value)
{
    delete[] *text;
    *text = value ? qzCopyString(value) : nullptr;
}

// Enlarges the frame until its client area is at least width by height.
void GrowClientTo(qzFrame* frame, int width, int height)
{
    // Adds to the outer size what the client area lacks: a client of 480 by 520 asked for 600 by
    // 500 gains 120 in width and max(0, -20) = 0 in height, so neither side shrinks.
    int clientWidth = 0, clientHeight = 0, outerWidth = 0, outerHeight = 0;
    frame->GetClientSize(&clientWidth, &clientHeight);
    if (clientWidth >= width && clientHeight >= height)
        return;
    frame->GetSize(&outerWidth, &outerHeight);
    frame->SetSize(-1, -1, outerWidth + std::max(0, width - clientWidth),
                   outerHeight + std::max(0, height - clientHeight), 0);
}

}  // namespace

vkApp::vkApp() : qzApp(qzLANGUAGE_ENGLISH)
{
    SetAppName("morva");
}

qzWindow* vkApp::OnInit()
{
    delete[] VersionText;
    VersionText = new char[150];
    snprintf(VersionText, 150, "%.2f%s", 1.87, " (Windows 95)");
    // Frees an old directory before the next line overwrites the pointer.
    Replace(&ProgramDirectory, nullptr);
    ProgramDirectory = FindProgramDirectory();
    delete[] ScratchPathBuffer;
    ScratchPathBuffer = new char[512];
    ScratchPathBuffer[0] = 0;

    // Defaults come first; in the reverse order they would overwrite the settings just read.
    Preferences.SetDefaults();
    ReadPreferences();

    qzSetCursor(StockArrowCursor);
    // Ended at the bottom of this method for both outcomes, so nothing in between may return
    // early.
    qzBeginBusyCursor(StockWaitCursor);
    CreateIndexObjectTable();
    HelpClient = new qzHelpInstance(TRUE);
    // Both fonts must exist before InitObjectGraphics, which is handed them.
    DialogFont = new qzFont(11, qzROMAN, qzNORMAL, qzNORMAL, FALSE, nullptr);
    DialogBoldFont = new qzFont(12, qzROMAN, qzNORMAL, qzBOLD, FALSE, nullptr);
    HelpClient->Initialize(Preferences.GetHelpFile(), -1);
    InitObjectGraphics(HelpClient, Preferences.GetHelpFile(), DialogFont, DialogBoldFont);
    HandCursor = new qzCursor(qzCURSOR_HAND);
    CrossCursor = new qzCursor(qzCURSOR_CROSS);

    InitSymbolEditor();
    RegisterStandardTypes();
    InstallItemAndLinkMakers();
    InstallTextCardMaker();
    InstallHypertextCardMakers();
    InstallMediaCardMakers();
    InstallPackages();
    InstallCardSearch();
    InstallFileBrowser();
    InstallHypertextTypeManager();
    InstallMediaTypeManager();
    CreateSymbolLibrarian();
    CreateContainerRegionDefinition();
    StartApplicationScriptHost();
    CreateImagePopupMenus();

    CreateStandardEventHandlerTables();
    // An empty or missing setting keeps the "diagrams.def" the global starts with, a heap copy
    // that Replace can free.
    if (Preferences.definitionList && Preferences.definitionList[0])
        Replace(&DefinitionListFile, Preferences.definitionList);
    MdiMode = Preferences.mdi;
    PlaySoundEvent("MORVAStart");

    qzIcon* icon = new qzIcon("morva", qzBITMAP_TYPE_ICO_RESOURCE | 1);
    const vkWindowGeometry& place = Preferences.Geometry(vkGEOMETRY_MAIN_WINDOW);
    MainFrame = new vkMainFrame(nullptr, Preferences.GetMainFrameTitle(), place.x, place.y, place.width,
                                place.height);
    MainFrame->CreateStatusLine(1, "status_line");
    AddScriptObject(MainFrame, QZ_CLASSINFO(qzFrame));
    MainFrame->SetIcon(icon);

    // Parsed after the settings have reached the globals, so that an option such as "-def" can
    // override them.
    int loadFiles = ParseCommandLine(argc, argv);
    if (ScriptServerWanted) {
        ScriptEvalServer = new vkDdeServer;
        // A port that cannot be opened is reported, and start-up then goes on.
        if (!ScriptEvalServer->Create(ScriptServerPort))
            ReportError(qzString("Could not create port %s - MORVA may be running already.\n"
                                 "Try using a different port number with -port N.",
                                 ScriptServerPort));
    }
    if (loadFiles)
        LoadStartupFiles(TRUE);

    MainFrame->SetMenuBar(MainFrame->CreateMenuBar());
    qzWindow* treeParent;
    if (MdiMode) {
        MainFrame->SetToolBar(CreateMainToolBar());
        BrowserFrame = new vkBrowserFrame(MainFrame, "Browser", 50, 50, 500, 400);
        BrowserFrame->SetMenuBar(MainFrame->CreateMenuBar());
        BrowserFrame->Show(TRUE);
        // The main frame opens large enough to hold its first child whole, with a margin as wide
        // on the right and at the bottom as on the left and at the top.
        GrowClientTo(MainFrame, 50 + 500 + 50, 50 + 400 + 50);
        treeParent = BrowserFrame;
    } else {
        SdiToolBar = CreateMainToolBar();
        treeParent = MainFrame;
    }
    CardTreeCanvas = new vkCardTreeCanvas(treeParent, 0, 0, 500, 400, retainedCanvasStyle);
    CardTreeCanvas->SetScrollbars(20, 20, 100, 100, 20, 20, 0, 0, TRUE);
    if (qzCanvasDC* dc = CardTreeCanvas->GetDC())
        dc->SetUserScale(0.9f, 0.9f);

    MainFrame->OnSize(500, 400);
    if (MdiMode && BrowserFrame)
        BrowserFrame->OnSize(500, 400);
    ShowStartupTopCard();

    Bool failed = FALSE;
    // The answer is read only when RaiseScriptEvent returns true, so an answer left from earlier
    // is not taken for a refusal.
    if (RaiseScriptEvent("Toplevel", "OnMorvaInit") && ScriptAnswerIs(0)) {
        MainFrame->OnClose();
        failed = TRUE;
    }
    // A script that quit during start-up has closed the frame already.
    if (failed || ShutDownPending()) {
        // The frame is gone after this, so the method returns null instead of MainFrame.
        delete MainFrame;
        FinishShutDown();
        failed = TRUE;
    }
    qzEndBusyCursor();
    return failed ? nullptr : MainFrame;
}

Bool vkApp::OnCharHook(qzKeyEvent* event)
{
    return ScriptCharHook(this, event) != 0;
}

int vkApp::MainLoop()
{
    // The result is kept across FinishShutDown, which has to wait until the loop has ended.
    int result = qzApp::MainLoop();
    FinishShutDown();
    return result;
}
