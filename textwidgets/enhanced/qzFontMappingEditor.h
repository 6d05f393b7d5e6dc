// The block-type editor of a font mapping: a modal dialog "Editing block types" holding a form
// (block type, size, section, underline, family, style, weight, colour), the list "Blocks" of
// the mapping's names and the buttons "Add", "Delete" and "Change name".
//
// The entry whose name is selected in the list is the current one. Its values go into the form
// when it is selected (Load) and the form's values go back into it before another is selected,
// on Update and on OK (Store). Only one editor is open at a time.
#ifndef MORVA_TEXTWIDGETS_ENHANCED_QZFONTMAPPINGEDITOR_H
#define MORVA_TEXTWIDGETS_ENHANCED_QZFONTMAPPINGEDITOR_H

#include "controls/qzForm.h"

class qzChoice;
class qzDialogBox;
class qzFontMapping;
class qzFontMappingStructure;
class qzListBox;

class qzFontMappingEditor : public qzForm
{
public:
    // Shows the editor on the mapping and returns once it is closed; while one is open, only
    // brings that one to the front.
    static void Run(qzFontMapping* mapping, qzWindow* parent);
    // The open editor, or null.
    static qzFontMappingEditor* GetOpenEditor();

    // Selecting a name: store, then load.
    void OnSelect();
    // Asks for a new name and appends an entry of the next free type.
    void OnAdd();
    // Asks, then removes and deletes the selected entry.
    void OnDelete();
    // Asks for another name for the selected entry.
    void OnChangeName();
    // Store, then close.
    void OnOk() override;
    // Close without storing.
    void OnCancel() override;
    void OnUpdate() override;
    // The form's items have their values back: load the current entry again.
    void OnRevert() override;

    // The form's items into its values and, with a current entry, into that entry; sets the
    // mapping's modified flag. FALSE, with the entry untouched, when an item refuses its text.
    Bool Store();
    // The entry named by the list's selection becomes current and its values show in the form;
    // nothing without a selection.
    void Load();

    qzFontMapping* GetMapping() const { return mapping; }
    qzFontMappingStructure* GetCurrentEntry() const { return current; }
    qzDialogBox* GetDialog() const { return dialog; }
    qzListBox* GetBlockList() const { return blockList; }

private:
    explicit qzFontMappingEditor(qzFontMapping* mapping);
    ~qzFontMappingEditor() override;
    void Build(qzWindow* parent);
    // Fills the list with the entries' names but "RESERVED".
    void FillList();
    // Selects the name in the list and loads its entry.
    void SelectAndLoad(const char* name);
    // Hides the dialog, has it deleted when the program is next idle, and deletes the editor.
    void Close();
    // FALSE, after a warning, when an entry already has the name.
    Bool NameIsFree(const char* name);

    qzFontMapping* mapping;
    qzFontMappingStructure* current;
    qzDialogBox* dialog;
    qzListBox* blockList;
    qzChoice* colourChoice;

    // The form's values.
    int blockType;
    int pointSize;
    Bool section;
    Bool underlined;
    char* family;
    char* style;
    char* weight;
    char* colour;
};

#endif
