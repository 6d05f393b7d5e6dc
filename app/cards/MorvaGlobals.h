// The application's global objects and state, shared by the whole application shell.
//
// The lists and the search path exist from static initialisation until the program ends; the
// pointers are null until start-up (vkApp::OnInit) makes what they point at, and the main frame's
// shut-down takes most of it down again.
#ifndef MORVA_APP_CARDS_MORVAGLOBALS_H
#define MORVA_APP_CARDS_MORVAGLOBALS_H

#include "foundation/qzList.h"
#include "foundation/qzPathList.h"

// The system's headers map SearchPath to SearchPathA (qzObject.h has included them by now).
#undef SearchPath

class qzCursor;
class qzFont;
class qzHelpInstance;
class qzPanel;
class qzWindow;
class vkBrowserFrame;
class vkCard;
class vkCardTreeCanvas;
class vkDdeServer;
class vkMainFrame;

// The one search path for every file of the application. Its directories are heap strings the
// application owns (ClearSearchPath frees them).
extern qzPathList SearchPath;
// All cards of the index, the open card frames, all links, the selected items: none owns its members.
extern qzList CardList;
extern qzList OpenCardFrames;
extern qzList LinkList;
extern qzList ItemSelection;

// The name of the application (association) currently loaded; "Morva" by default.
const char* GetCurrentApplicationName();
// A copy replaces the name; null only frees the old one.
void SetCurrentApplicationName(const char* name);

// Made by start-up.
extern char* VersionText;        // 150 bytes: "1.87 (Windows 95)"
extern char* ProgramDirectory;   // "MORVA", else the program file's directory
extern char* ScratchPathBuffer;  // 512 bytes for the savers' file names
extern qzHelpInstance* HelpClient;
extern qzFont* DialogFont;
extern qzFont* DialogBoldFont;
// The dialog fonts on a panel or dialog box: labels in the bold one, buttons in the other (each
// only when it exists); labels above their items when asked.
void UseDialogFonts(qzPanel* panel, Bool labelsAbove);
extern qzCursor* HandCursor;
extern qzCursor* CrossCursor;
extern vkMainFrame* MainFrame;
extern vkBrowserFrame* BrowserFrame;  // MDI mode only
extern qzWindow* SdiToolBar;          // the main toolbar in SDI mode
extern vkCardTreeCanvas* CardTreeCanvas;

// Read from the settings and the command line.
extern int MdiMode;
extern int EditLevel;  // 1 none, 2 card level only, 3 unrestricted
extern int SplashWanted;
extern int ScriptServerWanted;
extern char* ScriptServerPort;  // owned; "4242" until "-port"
extern int StdioTopicAllowed;
extern int CompatibilityNames;
extern vkDdeServer* ScriptEvalServer;

// The definition list's file: the setting "definitionList" or "-def", else "diagrams.def".
extern char* DefinitionListFile;

// The index.
extern vkCard* TopCard;
extern int IndexModified;
extern char* CurrentIndexFile;
// How the close sequence treats the index: 0 ask, 1 save without asking, 2 discard.
extern int IndexSaveMode;

// Empties the search path and frees its directories.
void ClearSearchPath();
// Appends a copy of the directory.
void AddSearchDirectory(const char* directory);

#endif
