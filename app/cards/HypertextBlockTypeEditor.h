// The block-type editor: a modeless dialog on which the user adds, deletes, renames and restyles
// the block types of one hypertext type. At most one is open. Its form shows one entry of the
// type's block types at a time, the "Blocks" list chooses the entry; every change is made to the
// entries in place, so it reaches the definition file with the type's next save.
#ifndef MORVA_APP_CARDS_HYPERTEXTBLOCKTYPEEDITOR_H
#define MORVA_APP_CARDS_HYPERTEXTBLOCKTYPEEDITOR_H

#include "controls/qzForm.h"

class qzDialogBox;
class qzHTMappingStructure;
class qzHyperTextMapping;
class qzListBox;

class vkBlockTypeForm : public qzForm
{
public:
    vkBlockTypeForm(qzHyperTextMapping* blockTypes);
    ~vkBlockTypeForm() override;

    // Shows the entry named by the selected row of "Blocks"; nothing without a row or an entry of
    // that name.
    void LoadEntry();
    // Reads the controls (an invalid number is reported and it and the fields after it keep their
    // values) and writes the form into the current entry; nothing without one.
    void StoreEntry();
    // Fills "Blocks" with the entries' names in list order, the reserved entry left out.
    void FillBlockList();

    // OK stores the entry (the controls were read and found valid), Cancel does not; both close
    // the editor. Update stores, Revert shows the selected entry again.
    void OnOk() override;
    void OnCancel() override;
    void OnRevert() override;
    void OnUpdate() override;

    // The buttons beside "Blocks".
    void AddEntry();
    void DeleteEntry();
    void RenameEntry();

    qzDialogBox* dialog;
    int blockType;
    int size;
    char* style;
    char* weight;
    char* family;
    char* colour;
    char* name;
    Bool section;
    qzHyperTextMapping* blockTypes;
    qzListBox* blockList;
    qzHTMappingStructure* currentEntry;
};

// Opens the editor on the block types of the type named (the title names it); when one is open
// already, shows that one instead.
void OpenBlockTypeEditor(qzHyperTextMapping* blockTypes, const char* typeName);
// Deletes the open editor, if any; what it stored into entries stays.
void CloseBlockTypeEditor();
// The open editor's form, or null.
vkBlockTypeForm* OpenBlockTypeForm();

#endif
