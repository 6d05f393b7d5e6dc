/*
 * Defines the shell's shared state and the few functions that keep it in order. Strings that can
 * be replaced at run time start as null or as heap copies, not as literals, because they are later
 * freed with delete[]. The application name and the search path follow the same rule.
 */
#include "app/cards/MorvaGlobals.h"

#include "windows/qzPanel.h"

#include "foundation/qzUtilities.h"

// Constructed in this order before start-up, destroyed in the reverse order at the end.
qzPathList SearchPath;
qzList CardList;
qzList OpenCardFrames;
qzList LinkList;
namespace {
char* currentApplicationName = qzCopyString("Morva");
}
qzList ItemSelection;

char* VersionText = nullptr;
char* ProgramDirectory = nullptr;
char* ScratchPathBuffer = nullptr;
qzHelpInstance* HelpClient = nullptr;
qzFont* DialogFont = nullptr;
qzFont* DialogBoldFont = nullptr;

void UseDialogFonts(qzPanel* panel, Bool labelsAbove)
{
    // Before start-up has made the fonts, the panel keeps its own.
    if (DialogBoldFont)
        panel->SetLabelFont(DialogBoldFont);
    if (DialogFont)
        panel->SetButtonFont(DialogFont);
    if (labelsAbove)
        panel->SetLabelPosition(qzVERTICAL);
}
qzCursor* HandCursor = nullptr;
qzCursor* CrossCursor = nullptr;
vkMainFrame* MainFrame = nullptr;
vkBrowserFrame* BrowserFrame = nullptr;
qzWindow* SdiToolBar = nullptr;
vkCardTreeCanvas* CardTreeCanvas = nullptr;

int MdiMode = 0;
int EditLevel = 3;
int SplashWanted = 1;
int ScriptServerWanted = 0;
char* ScriptServerPort = qzCopyString("4242");
int StdioTopicAllowed = 0;
int CompatibilityNames = 1;
vkDdeServer* ScriptEvalServer = nullptr;

char* DefinitionListFile = qzCopyString("diagrams.def");

vkCard* TopCard = nullptr;
int IndexModified = 0;
char* CurrentIndexFile = nullptr;
int IndexSaveMode = 0;

const char* GetCurrentApplicationName()
{
    // After a null name was set, callers get an empty string rather than null.
    return currentApplicationName ? currentApplicationName : "";
}

void SetCurrentApplicationName(const char* name)
{
    // The old name goes first, so name must not be the pointer GetCurrentApplicationName returned.
    delete[] currentApplicationName;
    currentApplicationName = name ? qzCopyString(name) : nullptr;
}

void ClearSearchPath()
{
    while (qzNode* node = SearchPath.First()) {
        // The string is freed while its node can still be asked for it.
        delete[] (char*)node->Data();
        SearchPath.DeleteNode(node);
    }
}

void AddSearchDirectory(const char* directory)
{
    if (directory)
        SearchPath.Add(qzCopyString(directory));
}
