// The development window: the script programmer's console. A frame "Morva Developer" with a
// toolbar, a command line into which engine commands are typed, and a read-only console that
// shows everything the engine and the script functions print; menus load, save and run batch
// files, reset and run the engine, list its constructs, set the watch items and open help.
//
// ShowDeveloperWindow and its kin (ScriptHost.h) are the way in; the classes are here for the
// tests and the program's own menus.
#ifndef MORVA_SCRIPTHOST_DEVELOPERWINDOW_H
#define MORVA_SCRIPTHOST_DEVELOPERWINDOW_H

#include "controls/qzButtonBar.h"
#include "windows/qzFrame.h"

class qzPanel;
class qzText;
class qzTextWindow;

// Menu command ids of the window (the toolbar's clicks run some of them).
enum {
    DeveloperLoad = 1,
    DeveloperSave = 2,
    DeveloperBload = 3,
    DeveloperBsave = 4,
    DeveloperExit = 5,
    DeveloperBatch = 6,
    DeveloperSaveWindow = 7,
    DeveloperResetAndRun = 20,
    DeveloperRun = 21,
    DeveloperRunWithLimit = 22,
    DeveloperReset = 23,
    DeveloperClear = 24,
    DeveloperWatch = 26,
    DeveloperAssertFact = 30,
    DeveloperAgenda = 50,
    DeveloperRules = 51,
    DeveloperFacts = 52,
    DeveloperMatches = 53,
    DeveloperBreakpoints = 54,
    DeveloperTemplates = 55,
    DeveloperGlobals = 56,
    DeveloperClearWindow = 58,
    DeveloperAbout = 70,
    DeveloperFunctionsReference = 72,
    DeveloperInterfaceReference = 73,
    DeveloperProgramming = 74,
    DeveloperClipsReference = 75,
};

// The toolbar: tools 1 load, 3 batch, 7 run, 6 reset, 8 copy, 4 clear, 2 help.
class vkDeveloperToolBar : public qzButtonBar
{
public:
    explicit vkDeveloperToolBar(qzFrame* frame);

    // The bar, then a black line along its bottom edge.
    void OnPaint() override;
    using qzButtonBar::OnLeftClick;
    Bool OnLeftClick(int tool, Bool toggleDown) override;
    void OnMouseEnter(int tool) override;
};

class vkDeveloperFrame : public qzFrame
{
public:
    // At the geometry of the settings; shown.
    vkDeveloperFrame();
    ~vkDeveloperFrame() override;

    void OnMenuCommand(int id) override;
    void OnSize(int width, int height) override;
    // Stores the geometry into the settings unless iconised; always accepts.
    Bool OnClose() override;
    void OnActivate(Bool active) override;

    // The command line's Enter: echoes "CLIPS> <text>", evaluates it with its value echoed,
    // empties the command line.
    void RunCommandLine();

    qzTextWindow* GetConsole() const { return console; }
    qzText* GetCommandLine() const { return commandLine; }
    vkDeveloperToolBar* GetDeveloperToolBar() const { return tools; }

    // Non-zero while one of the window's own handlers runs; the window is then closed by
    // queueing it for deletion, never deleted under the handler.
    int busy;

private:
    void RunEngineCommand(int id);
    void ShowWatches();
    void ShowHelp(const char* file, const char* keyword);

    vkDeveloperToolBar* tools;
    qzPanel* panel;
    qzText* commandLine;
    qzTextWindow* console;
};

// The open development window, or null.
vkDeveloperFrame* DeveloperFrame();

// The Watches dialog's check marks, in the order All, Facts, Rules, Activations, Compilations,
// Statistics, Globals (initially only Compilations).
extern Bool developerWatchMarks[7];
// The Watches dialog: modal, answered by the user; the marks are stored and the engine's watch
// items switched to match them.
void ShowDeveloperWatches();

// ---- Between the window and the script host's output (ScriptHost.cpp) ----

// Appends text at the console's end; nothing while the window is closed. The text shows once
// the message loop is idle, or at once with ShowDeveloperOutput; the console keeps its last
// 128 K characters.
void AppendToDeveloperConsole(const char* text);
// Shows the output waiting for the console now. Whatever reads or writes the console directly
// calls it first.
void ShowDeveloperOutput();
// Empties the console, output waiting for it included.
void ClearDeveloperConsole();
// Forgets a pending partial line (the window closed).
void DropDeveloperOutput();
// The seven toolbar pictures, loaded by the first development window (once) and deleted at exit.
void LoadDeveloperToolBitmaps();
void DeleteDeveloperToolBitmaps();

#endif
