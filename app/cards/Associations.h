// Application associations: a file extension tied to an application built on Morva (its name and
// the command line that loads it), the argument vector made from such a command line, and the
// dialog that edits the list.
//
// An association's settings key holds "extension,name,command"; the command may name files in
// the program's directory as "{MORVADIR}script.clp":
//
//     ext1=tst,Test,-clips {MORVADIR}test.clp -f test.ind
//
// Opening "x.tst" (LoadFileByExtension) then resets the application and runs that command line
// before the file is loaded.
#ifndef MORVA_APP_CARDS_ASSOCIATIONS_H
#define MORVA_APP_CARDS_ASSOCIATIONS_H

#include "foundation/qzString.h"
#include "windows/qzDialogBox.h"

class qzListBox;
class qzText;

class vkAssociation : public qzObject
{
public:
    // The extension is the key; FindAssociation lower-cases the text it looks for.
    qzString extension;
    qzString command;
    qzString name;

    // BuildArgumentVector on the command.
    char** BuildArgumentVector(int* count);
};

// A new vector of the words of the command line (argument 0 "morva"): the text split at blanks,
// tabs and line ends without quoting, then "{MORVADIR}" expanded within each word, so blanks in
// the program directory split nothing. Ended by a null entry; *count gets the number of
// arguments. The caller frees the vector with delete[]; the words live in one buffer of this
// routine that the next call overwrites. Any length and any number of words.
char** BuildArgumentVector(int* count, const char* commandText);

// The source with every "{MORVADIR}" (case as written) replaced by ProgramDirectory.
qzString ExpandProgramDirectory(const char* source);

// The associations dialog, on the settings' list: OK and Cancel close it (what was stored by
// selecting, adding and deleting stays either way); closing from the window menu is allowed.
class vkAssociationsDialog : public qzDialogBox
{
public:
    vkAssociationsDialog(qzWindow* parent, const char* title, int x, int y, int width, int height);
    Bool OnClose() override { return TRUE; }

    // The list box shows every association; the first is selected and shown.
    void FillList();
    // Stores the fields into the association shown, then shows the one selected.
    void TakeSelection();
    void Add();
    void Delete();
    // Hides the dialog; it is deleted once the program is idle (its button is still in its callback).
    void End(Bool store);

    qzText* extensionField;
    qzText* nameField;
    qzText* commandField;
    qzListBox* list;
    int shown = -1;  // the list entry whose association the fields show

private:
    vkAssociation* Shown();
};

#endif
