// The "File Browser": walks the directories and lists the system's own files of the current one
// (diagram files, diagram and hypertext definitions, definition lists, index files, symbol
// libraries), each described by what it holds rather than by its extension, and loads the one
// chosen the way its kind needs. The main window's browser lets the user pick the kinds (the
// setting "browseFlags"); a diagram card's browser is restricted to diagram files of its type.
//
// The browser is modal: ShowFileBrowser makes it, runs it and deletes it once its loop is over.
// Everything that closes it (its buttons, a load, its close box, CloseFileBrowser) only hides it,
// which ends the loop, so it is never deleted under its own callbacks.
#ifndef MORVA_APP_CARDS_FILEBROWSER_H
#define MORVA_APP_CARDS_FILEBROWSER_H

#include "foundation/qzList.h"
#include "windows/qzDialogBox.h"

#include <string>

class PrologDatabase;
class qzCheckBox;
class qzListBox;
class qzMultiText;
class qzText;
class vkCard;

// The kinds of file: bits of a caller's kind flags, of "browseFlags" and the kind of a record.
enum {
    vkBROWSE_DIAGRAM = 1,
    vkBROWSE_DIAGRAM_DEFINITION = 2,
    vkBROWSE_HYPERTEXT_DEFINITION = 4,
    vkBROWSE_DEFINITION_LIST = 8,
    vkBROWSE_INDEX = 16,
    vkBROWSE_SYMBOL_LIBRARY = 32,
    // The main window's browser.
    vkBROWSE_MAIN_KINDS = 51,
    // "Show detail", stored in "browseFlags" beside the kinds.
    vkBROWSE_SHOW_DETAIL = 128
};

// One listed file.
class vkFileRecord : public qzObject
{
public:
    vkFileRecord(int recordKind, const char* filePath, const std::string& text, const char* diagramType);
    ~vkFileRecord() override;

    int kind;
    char* path;         // the full path
    char* description;  // what "Description" shows
    char* type;         // a diagram file's diagram type; else null
};

// The records of the current directory, sorted by path (owned), and the browser's directory
// (owned; the working directory when the browser is first shown). Both outlive the browser.
extern qzList FileRecords;
extern char* BrowserDirectory;

// The clauses of a file, hashed on "id". Detail: the whole file; quick: only its start when it
// is longer than 1,000 characters (cut after the last ")." followed by a line end within them;
// the whole file when there is no such place or that part does not parse). FALSE when the file
// cannot be opened or parsed.
Bool ReadFileForDescription(const char* path, int detail, PrologDatabase& database);
// The record of a file of an allowed kind, or null (unreadable, unparsable, of no allowed kind,
// a diagram file without a type or of another type than the filter).
vkFileRecord* DescribeFile(const char* path, int kindFlags, const char* typeFilter, int restricted, int detail);
// Makes the directory the browser's, replaces FileRecords with the records of its files.
void ScanDirectory(const char* directory, int kindFlags, const char* typeFilter, int restricted, int detail);
// The path with its last component cut; "\" and a drive root ("c:\") stay as they are.
std::string ParentDirectory(const char* path);
// Whether the path is a drive root: a letter, ":" and "\" and nothing after.
Bool IsDriveRoot(const char* path);

class vkFileBrowserDialog : public qzDialogBox
{
public:
    // The modal dialog with its items, "Files" and "Directories" filled, fitted and centred; not
    // shown yet. Sets FileBrowserDialog.
    vkFileBrowserDialog(qzWindow* parent, int kindFlags, const char* typeFilter, vkCard* card, int restricted,
                        int detailBoxWanted, int detail);
    // Clears FileBrowserDialog.
    ~vkFileBrowserDialog() override;

    // The close box: as "Close".
    Bool OnClose() override;
    // A double click: on "Files" loads the file, on "Directories" changes to the directory.
    void OnDefaultAction(qzWindow* item) override;

    // Hides the browser (its loop ends) and clears FileBrowserDialog; whoever showed it deletes it.
    void CloseBrowser();
    // One row of "Files" per record (its name without the directory); "Description" emptied.
    void RefillFiles();
    // ".", "..", then the subdirectories of BrowserDirectory sorted by name.
    void FillDirectoryList();
    // Scans BrowserDirectory again with the browser's arguments and refills "Files".
    void Rescan();
    // Goes to the directory selected in "Directories" (nothing without a selection).
    void ChangeDirectory();
    // Loads the file of the record as its kind needs; most kinds close the browser then.
    void LoadRecord(vkFileRecord* record);
    // The record of the selected row of "Files", or null.
    vkFileRecord* SelectedRecord();

    vkCard* card;
    char* typeFilter;
    int kindFlags;
    int restricted;
    int detail;
    int detailBoxWanted;
    qzListBox* filesList = nullptr;
    qzListBox* directoriesList = nullptr;
    qzMultiText* descriptionText = nullptr;
    qzText* directoryText = nullptr;
    qzCheckBox* detailBox = nullptr;
    // ".dia", ".ind", ".def", ".slb" (null when not made) and the kind bit each stands for.
    qzCheckBox* kindBoxes[4] = {};
    int kindBits[4] = {};
};

// The open browser, or null.
extern vkFileBrowserDialog* FileBrowserDialog;

// Shows the open browser again, or scans BrowserDirectory and runs a new browser until it is
// closed. The main window: its frame, 51, no filter, no card, 0, 1 and the "Show detail" state; a
// diagram card: its frame, 1, its diagram type, itself, 1, 0, 0.
void ShowFileBrowser(qzWindow* parent, int kindFlags, const char* typeFilter, vkCard* card, int restricted,
                     int detailBoxWanted, int detail);
// Closes the open browser as its close box would; nothing when none is open.
void CloseFileBrowser();

// Loading a hypertext definition into the Hypertext Type Manager; set by the manager's code, and
// until then such a file is listed and loading it does nothing.
extern int (*LoadHypertextTypeHook)(const char* path);

// Hands the main frame its "Browse files" command and the browser's closer.
void InstallFileBrowser();

#endif
