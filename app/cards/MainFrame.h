// The main frame (event class "Toplevel") with its menu bar, and in MDI mode the "Browser" child
// frame that holds the card tree. Every menu command is offered to the "Toplevel" handler of
// "OnMenuCommand" first; the integer 0 vetoes the built-in command.
//
// The frame's close handler is the application's shut-down. Its last steps (the script host,
// the script server and DDE) run once the frame is deleted and no evaluation is running, so a
// script that quits - also one that a DDE peer runs - never pulls the engine or the server from
// under its own call.
#ifndef MORVA_APP_CARDS_MAINFRAME_H
#define MORVA_APP_CARDS_MAINFRAME_H

#include "windows/qzFrame.h"

#include <functional>

class qzMenuBar;
class qzString;

class vkMainFrame : public qzFrame
{
public:
    // Style: caption, thick frame, resize border, and MDI parent in MDI mode; name "frame".
    vkMainFrame(qzFrame* parent, const char* title, int x, int y, int width, int height);
    // Leaves the script object table; after an agreed close, finishes the shut-down.
    ~vkMainFrame() override;

    // "OnMenuCommand" of "Toplevel", then DispatchMainCommand unless vetoed.
    void OnMenuCommand(int id) override;
    // With the SDI toolbar: the toolbar along the top, the card tree below it.
    void OnSize(int width, int height) override;
    // The shut-down sequence: 1 when the program may end, 0 when the close is refused.
    Bool OnClose() override;
    // Back to the state after start-up, the frames, settings and search path kept: the index,
    // the tools' windows, the event handlers, the user definitions and the script engine's
    // constructs go. 0 when a tool or the reset event refused (the index is gone by then).
    // Inside an evaluation the engine is cleared once the outermost evaluation has returned.
    int Reset();

    // The menu bar an "OnCreateMenuBar" handler of "Toplevel" answers (by script id; null when the
    // id is no menu bar), else the built-in one; below edit level 3 the editing commands are
    // disabled.
    qzMenuBar* CreateMenuBar();
};

// The card tree's frame in MDI mode; the user cannot close it.
class vkBrowserFrame : public qzFrame
{
public:
    vkBrowserFrame(qzFrame* parent, const char* title, int x, int y, int width, int height);
    ~vkBrowserFrame() override;

    // Its menu bar's commands are the main frame's.
    void OnMenuCommand(int id) override;
    Bool OnClose() override;
    void ExecuteCommand(int id);
};

// The main commands without the "OnMenuCommand" event.
void DispatchMainCommand(int id);
// The same through the "Browser" frame when there is one ("morva-send-command"); always 1.
int SendMainFrameCommand(int id);

// The menu command ids of the main menu bar.
enum {
    vkCMD_OPEN_INDEX = 2,
    vkCMD_SAVE_INDEX = 3,
    vkCMD_SAVE_INDEX_AS = 4,
    vkCMD_CLEAR_INDEX = 5,
    vkCMD_EXIT = 6,
    vkCMD_BROWSE_FILES = 7,
    vkCMD_PRINT = 9,
    vkCMD_PRINT_SETUP = 10,
    vkCMD_PRINT_PREVIEW = 11,
    vkCMD_LOAD_APPLICATION = 12,
    vkCMD_SHOW_TOP_CARD = 21,
    vkCMD_CREATE_TOP_CARD = 22,
    vkCMD_SELECTION_TO_TOP = 23,
    vkCMD_SHOW_SELECTED_ITEM = 24,
    vkCMD_FIND_ORPHANS = 25,
    vkCMD_DRAW_TREE = 26,
    vkCMD_SEARCH = 27,
    vkCMD_DESELECT_ALL = 28,
    vkCMD_DIAGRAM_TYPE_MANAGER = 41,
    vkCMD_HYPERTEXT_TYPE_MANAGER = 42,
    vkCMD_SYMBOL_LIBRARIAN = 43,
    vkCMD_DEVELOPMENT_WINDOW = 44,
    vkCMD_SYMBOL_EDITOR = 45,
    vkCMD_NODE_SYMBOL_EDITOR = 46,
    vkCMD_ARC_SYMBOL_EDITOR = 47,
    vkCMD_PREFERENCES = 48,
    vkCMD_PACKAGE_TOOL = 49,
    vkCMD_MEDIA_TYPE_MANAGER = 50,
    vkCMD_HELP_CONTENTS = 61,
    vkCMD_HELP_SEARCH = 62,
    vkCMD_ABOUT = 63,
    vkCMD_CUSTOM_MENU_FIRST = 100
};

// Closes the main frame as its close box would, with the index save mode for this close (0 ask,
// 1 save without asking, 2 discard). When the close handler agrees, the frame is hidden and
// deleted once the program is idle, which ends it; 1 then, 0 when the close was refused.
int QuitApplication(int saveMode);

// Opens a file by its extension; 1 when it was handled:
//   - "x.mpk" (any case) is a package: ReadPackageHook unpacks it, then the file it names is
//     opened, else the association it added is run;
//   - an extension with an association of another application resets the application and runs
//     the association's command line; the "Toplevel" handler of "OnLoadFile" is then offered the
//     file, and answering 1 takes it over;
//   - any other file is loaded as an index file.
// A bare extension (the whole name) names an association: it is run, and nothing is loaded.
// Inside an evaluation, a file that needs a reset is opened once the outermost evaluation has
// returned (answer 1), so that the new application never loads over the old.
int LoadFileByExtension(const char* fileName);

// Set by the packages: reads the package (unpacked into the program directory; a package lying in
// a temporary directory is deleted afterwards) and names the file to load and the extension of
// the association it added, each left empty when none. 0 when the package could not be read,
// after its own message. Null until then: opening a package answers 0.
extern int (*ReadPackageHook)(const char* path, qzString* fileToLoad, qzString* associationExtension);

// The "Toplevel" handler of "Exit", else of "OnMorvaReset": 0 when it answers the integer 0,
// else (also without a handler) 1.
int FireResetEvent();
// The reset event, then the main frame's reset; 1 only when both agree.
int ResetApplication();
// Offers the file to the "Toplevel" handler of "OnLoadFile" (the name as a script string);
// *handled is 1 when it answered 1. Always 1.
int FireLoadFileEvent(const char* fileName, int* handled);
// "Load Application...": the default state or one of the associations; 1 when loaded.
int ChooseApplication(qzWindow* parent);
// Reads the options of the vector and, unless they named a single file, loads the files they
// name (not as start-up). While a reset waits for the outermost evaluation, the vector is copied
// and read after it.
int RunCommandLine(int argc, char** argv);

// What other parts of the shell hand the main frame when the program starts. Each may stay null:
// a show does nothing, a closer agrees (1).
//   - The shows run from the main menu's commands (Browse Files with the browse setting's
//     separate bit, Search, the two type managers, Show Package Tool).
//   - Exit and a reset close the file browser first and the card search last, without a say.
//     Between them the managers and editors are asked in this order: the diagram type manager
//     (UpperLayers), the hypertext and media type managers (here), the symbol librarian and the
//     two symbol editors (UpperLayers); the first that answers 0 (it keeps unsaved work) refuses
//     the exit or the reset, and the ones after it are not asked.
struct vkShellWindowHooks {
    void (*showFileBrowser)(qzWindow* parent, int separate) = nullptr;
    void (*closeFileBrowser)() = nullptr;
    void (*showCardSearch)() = nullptr;
    void (*closeCardSearch)() = nullptr;
    void (*showHypertextTypeManager)() = nullptr;
    int (*closeHypertextTypeManager)() = nullptr;
    void (*showMediaTypeManager)() = nullptr;
    int (*closeMediaTypeManager)() = nullptr;
    void (*showPackagingTool)(qzWindow* parent) = nullptr;
};
extern vkShellWindowHooks ShellWindows;

// The managers and editors that hold definitions, in the order exit, reset and a list load ask
// them to close.
enum vkToolWindow {
    vkTOOL_NONE,
    vkTOOL_DIAGRAM_TYPE_MANAGER,  // with the node and arc type editors it opened
    vkTOOL_HYPERTEXT_TYPE_MANAGER,  // with its block-type editor
    vkTOOL_MEDIA_TYPE_MANAGER,
    vkTOOL_SYMBOL_LIBRARIAN,  // with the library windows
    vkTOOL_SYMBOL_EDITOR,
    vkTOOL_ARC_SYMBOL_EDITOR,
};
// Asks each of them but `except` to close; 0 at the first that refuses (it keeps unsaved work),
// and the ones after it are not asked.
int CloseToolWindows(vkToolWindow except = vkTOOL_NONE);

// Loads a definition list in place of the user's definitions, as a type manager, the Symbol
// Librarian or the file browser asks for it: the warning (null: the one naming diagram,
// hypertext and library definitions), Yes or nothing happens; every window that holds
// definitions closes (CloseToolWindows), but the caller's own, which `emptyOwn` empties once a
// file is chosen (it closes what that window opened and forgets its definitions; 0 ends the
// load); the file selector unless a path is given; then the load. No window is left showing a
// definition the load deletes. 1 when the list was loaded: the caller fills its window again.
int LoadDefinitionList(qzWindow* parent, const char* warning, const char* path, vkToolWindow own,
                       const std::function<int()>& emptyOwn);

// The last steps of the shut-down: the script host, the script server and the program's DDE.
// They run once, when the main frame's close has been agreed and no evaluation is running; the
// application calls this again after its main loop for a close agreed during an evaluation.
void FinishShutDown();
// TRUE between an agreed close and FinishShutDown.
Bool ShutDownPending();

#endif
