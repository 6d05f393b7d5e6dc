// The Packaging Tool: a dialog that keeps a list of files, each with a "Load" flag, saves and
// loads that list as a package file list (".pfl", a clause file) and generates the package
// (".mpk", see PackageFile.h) from it.
//
// A package file list holds one "pack_definition" clause (comment, association, filename: the
// package to generate, root: the directory the stored paths are relative to) and one
// "pack_file" clause (file, loadable) per entry, in list order.
#ifndef MORVA_APP_CARDS_PACKAGINGTOOL_H
#define MORVA_APP_CARDS_PACKAGINGTOOL_H

#include "foundation/qzList.h"
#include "foundation/qzString.h"
#include "windows/qzDialogBox.h"

class qzCheckBox;
class qzListBox;
class qzText;

// One file of the tool's list: the full path as chosen, and whether it is the file to load.
class vkPackageFileEntry : public qzObject
{
public:
    vkPackageFileEntry(const char* name, int load) : file(name ? name : ""), loadable(load) {}

    qzString file;
    int loadable;
};

class vkPackageTool : public qzDialogBox
{
public:
    // The modal dialog "Packaging Tool" with its items, filled from the entries (none yet).
    explicit vkPackageTool(qzWindow* parent);
    // Clears PackagingTool.
    ~vkPackageTool() override;

    // The close box: clears the tool and hides it; whoever showed it deletes it.
    Bool OnClose() override;

    // Deletes every entry, empties "Files" and the four texts, unchecks "Load".
    void Clear();
    // One row per entry (the file name, the entry as client data).
    void FillFiles();
    // Reads a package file list into the tool; 1, or 0 after its error box (the tool then keeps
    // its contents).
    int LoadFileList(const char* path);
    // Writes the package file list (through a temporary file); 1, or 0 after an error box.
    int SaveFileList(const char* path);
    // Appends an entry (loadable 0), selects its row and shows its flag.
    void AddFile(const char* name);
    // Removes the selected row's entry; nothing without a selection.
    void DeleteSelected();
    // Selects the row (as the user would) and shows its entry's flag in "Load".
    void SelectRow(int row);
    // The selected entry's flag becomes the check box's value; nothing without a selection.
    void TakeLoadFlag();
    // "Generate MPK": writes the package named by "MPK Filename" from the entries. A file that
    // cannot be read, lies outside the root or would not come back as it is is left out: all of
    // them are listed, each with its reason, in one box first, whose Cancel writes nothing. The
    // package is replaced only once complete.
    void WritePackageFile();

    vkPackageFileEntry* SelectedEntry();

    qzListBox* filesList = nullptr;
    qzText* rootText = nullptr;
    qzText* packageText = nullptr;
    qzText* associationText = nullptr;
    qzText* commentText = nullptr;
    qzCheckBox* loadCheck = nullptr;
    int selection = -1;
    qzList entries;  // vkPackageFileEntry, owned
};

// The open tool, or null.
extern vkPackageTool* PackagingTool;

// With show set: shows the open tool, or makes one under the parent and shows it (modal: returns
// once it is closed, and deletes it). Without: hides the open tool, which ends its loop.
void ShowPackagingTool(qzWindow* parent, Bool show);

#endif
