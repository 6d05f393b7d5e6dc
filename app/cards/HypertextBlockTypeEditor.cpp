/*
 * Edits the entries of a hypertext block mapping in place, through one modeless dialog. Selecting
 * a row copies its entry into the form's variables and from there into the controls; storing goes
 * the other way, into the entry remembered in currentEntry. Each button or list callback finds its
 * form through the dialog that is its parent. Entries are stored when the user moves to another
 * row, adds, renames, or presses Update or OK, so Cancel drops just the edits made since the last
 * store.
 */
#include "app/cards/HypertextBlockTypeEditor.h"

#include "app/cards/MorvaGlobals.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzUtilities.h"
#include "textwidgets/hypertext/qzHyperTextMapping.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"

#include <cstring>
#include <string>

namespace {

// The form of the editor now on screen, or null. It is cleared as soon as closing starts, so a new
// editor can open while the old dialog still waits to be deleted.
vkBlockTypeForm* openEditor = nullptr;

// The editor's dialog owns the form: whoever deletes the dialog (the idle loop after OK or
// Cancel, or CloseBlockTypeEditor) deletes both, and never from inside a button's callback.
class vkBlockTypeDialog : public qzDialogBox
{
public:
    vkBlockTypeDialog(const char* title) : qzDialogBox(nullptr, title, FALSE, 50, 50) {}
    ~vkBlockTypeDialog() override
    {
        if (form && qzFormExists(form)) {
            // Compared first, because a newer editor may have taken the variable while this dialog
            // was waiting for deletion.
            if (openEditor == form)
                openEditor = nullptr;
            delete form;
        }
    }
    vkBlockTypeForm* form = nullptr;
};

struct Code {
    int code;
    const char* text;
};
const Code families[] = {{72, "Roman"}, {74, "Swiss"}, {75, "Modern"}};
const Code styles[] = {{93, "Italic"}};
const Code weights[] = {{90, "Normal"}, {91, "Light"}, {92, "Bold"}};

// A code without a row in the table, such as -1, reads as "Default"; in families, 74 gives
// "Swiss".
template <size_t N> const char* TextOf(const Code (&table)[N], int code)
{
    for (const Code& c : table)
        if (c.code == code)
            return c.text;
    return "Default";
}

// The reverse of TextOf: "Bold" in weights gives 92, while "Default", null or a text not in the
// table gives -1.
template <size_t N> int CodeOf(const Code (&table)[N], const char* text)
{
    for (const Code& c : table)
        if (text && strcmp(c.text, text) == 0)
            return c.code;
    return -1;
}

void SetString(char*& variable, const char* text)
{
    // Copied before the old string is freed, so text may point into the variable being replaced.
    // Null is stored as an empty string, which leaves the variable non-null.
    char* copy = qzCopyString(text ? text : "");
    delete[] variable;
    variable = copy;
}

qzList* OneOf(qzFormItemConstraint* constraint)
{
    qzList* list = new qzList;
    list->Append(constraint);
    return list;
}

// The cast holds only for items placed directly on a vkBlockTypeDialog. Null comes back when the
// form is already gone, and the callbacks then do nothing.
vkBlockTypeForm* FormOf(qzWindow& item)
{
    vkBlockTypeDialog* dialog = (vkBlockTypeDialog*)item.GetParent();
    return dialog && qzFormExists(dialog->form) ? dialog->form : nullptr;
}

void OnBlockSelected(qzWindow& item, qzCommandEvent&)
{
    if (vkBlockTypeForm* form = FormOf(item)) {
        // StoreEntry writes to currentEntry, which is still the entry being left, although the
        // list already shows the new row as selected. In the other order the pending edits would
        // be overwritten by the new entry's values.
        form->StoreEntry();
        form->LoadEntry();
    }
}

void OnAdd(qzWindow& item, qzCommandEvent&)
{
    if (vkBlockTypeForm* form = FormOf(item))
        form->AddEntry();
}

void OnDelete(qzWindow& item, qzCommandEvent&)
{
    if (vkBlockTypeForm* form = FormOf(item))
        form->DeleteEntry();
}

void OnChangeName(qzWindow& item, qzCommandEvent&)
{
    if (vkBlockTypeForm* form = FormOf(item))
        form->RenameEntry();
}

// The form's colour choice offers a few names; an entry of another colour gets its name added, so
// that showing and storing the entry keeps its colour.
void OfferColour(vkBlockTypeForm* form)
{
    for (qzNode* node = form->formItems.First(); node; node = node->Next()) {
        qzFormItem* item = (qzFormItem*)node->Data();
        // The colour item is recognised by the address of the variable it edits, not by its label.
        if (item->value != &form->colour || !item->control)
            continue;
        qzChoice* choice = (qzChoice*)item->control;
        // A name is added only when the choice lacks it, so loading the same entry again adds no
        // second row.
        if (form->colour && choice->FindString(form->colour) < 0)
            choice->Append(form->colour);
    }
}

}  // namespace

vkBlockTypeForm::vkBlockTypeForm(qzHyperTextMapping* mapping)
    : qzForm(qzFORM_BUTTON_OK | qzFORM_BUTTON_UPDATE | qzFORM_BUTTON_REVERT | qzFORM_BUTTON_CANCEL,
             qzFORM_BUTTON_AT_TOP),
      dialog(nullptr), blockType(0), size(0), style(nullptr), weight(nullptr), family(nullptr), colour(nullptr),
      name(nullptr), section(FALSE), blockTypes(mapping), blockList(nullptr), currentEntry(nullptr)
{
}

vkBlockTypeForm::~vkBlockTypeForm()
{
    if (openEditor == this)
        openEditor = nullptr;
    delete[] style;
    delete[] weight;
    delete[] family;
    delete[] colour;
    delete[] name;
}

void vkBlockTypeForm::FillBlockList()
{
    blockList->Clear();
    for (qzNode* node = blockTypes->First(); node; node = node->Next()) {
        qzHTMappingStructure* entry = (qzHTMappingStructure*)node->Data();
        // The reserved entry is left out, so it cannot be picked for editing, renaming or
        // deletion. An entry without a name still gets an empty row.
        if (!entry->name || strcmp(entry->name, qzRESERVED_BLOCK_NAME) != 0)
            blockList->Append(entry->name ? entry->name : "");
    }
}

// Looks the selected row up by its text, so the list and the entry names have to stay in step.
// Without a selection or a matching entry, the form and currentEntry stay as they were.
void vkBlockTypeForm::LoadEntry()
{
    char* row = blockList->GetStringSelection();
    qzHTMappingStructure* entry = row ? blockTypes->FindByName(row) : nullptr;
    if (!entry)
        return;
    currentEntry = entry;
    SetString(name, entry->name);
    blockType = entry->blockType;
    size = entry->pointSize;
    section = entry->sectionFlag == 1;
    SetString(family, TextOf(families, entry->family));
    SetString(style, TextOf(styles, entry->style));
    SetString(weight, TextOf(weights, entry->weight));
    SetString(colour, entry->colourName ? entry->colourName : "Default");
    // The choice needs a row for this colour before RevertValues copies the variables into the
    // controls.
    OfferColour(this);
    RevertValues();
}

// Reads the controls into the variables, then writes those into currentEntry. Before a first entry
// is loaded, or just after a deletion, there is none and nothing happens.
void vkBlockTypeForm::StoreEntry()
{
    if (!currentEntry)
        return;
    UpdateValues();
    qzHTMappingStructure* entry = currentEntry;
    if (entry->blockType != blockType)
        blockTypes->SetEntryType(entry, blockType);
    char* newName = qzCopyString(name ? name : "");
    delete[] entry->name;
    entry->name = newName;
    entry->pointSize = size;
    // The flag is stored as 1 or -1, and LoadEntry takes only 1 as set.
    entry->sectionFlag = section ? 1 : -1;
    entry->family = CodeOf(families, family);
    entry->style = CodeOf(styles, style);
    entry->weight = CodeOf(weights, weight);
    delete[] entry->colourName;
    // "Default" is stored as a null colour name, which LoadEntry turns back into "Default".
    entry->colourName = colour && strcmp(colour, "Default") != 0 ? qzCopyString(colour) : nullptr;
}

void vkBlockTypeForm::OnOk()
{
    StoreEntry();
    OnCancel();
}

void vkBlockTypeForm::OnCancel()
{
    // The dialog holds the button whose callback runs now: it is hidden now and deleted, with
    // this form, once the program is idle.
    if (openEditor == this)
        openEditor = nullptr;
    if (dialog)
        dialog->Close(TRUE);
}

void vkBlockTypeForm::OnRevert()
{
    // Reloading the entry discards what was typed since it was last stored.
    LoadEntry();
}

void vkBlockTypeForm::OnUpdate()
{
    StoreEntry();
}

void vkBlockTypeForm::AddEntry()
{
    char* typed = qzGetTextFromUser("Block type name", "Input text", "", dialog);
    if (!typed)
        return;
    std::string entryName(typed);
    if (blockTypes->FindByName(entryName.c_str())) {
        qzMessageBox("That name already exists!", "Warning", qzOK, dialog);
        return;
    }
    // Stored before the search below, so a type number just typed counts: with 12 typed over the
    // largest number, the new entry gets 13.
    StoreEntry();
    // Starting at -1 gives the first entry of an empty mapping type 0. Gaps are not reused: types
    // 0, 3 and 7 lead to 8.
    int largest = -1;
    for (qzNode* node = blockTypes->First(); node; node = node->Next()) {
        int type = ((qzHTMappingStructure*)node->Data())->blockType;
        if (type > largest)
            largest = type;
    }
    blockTypes->AddMapping(largest + 1, -1, -1, -1, -1, nullptr, entryName.c_str(), -1, -1);
    blockList->Append(entryName.c_str());
    blockList->SetSelection(blockList->Number() - 1, TRUE);
    // The new row is selected by now, so this makes the new entry the current one; its -1 codes
    // show as "Default".
    LoadEntry();
}

void vkBlockTypeForm::DeleteEntry()
{
    int row = blockList->GetSelection();
    if (row < 0)
        return;
    std::string rowText(blockList->GetString(row));
    std::string question = "Delete " + rowText + "?";
    if (qzMessageBox(question.c_str(), "Message", qzYES_NO, dialog) != qzYES)
        return;
    qzHTMappingStructure* entry = blockTypes->FindByName(rowText.c_str());
    if (!entry)
        return;
    blockTypes->DeleteEntry(entry);
    // Forgotten at once, so that a later StoreEntry cannot write into the deleted entry.
    currentEntry = nullptr;
    FillBlockList();
    LoadEntry();
}

void vkBlockTypeForm::RenameEntry()
{
    int row = blockList->GetSelection();
    if (row < 0)
        return;
    std::string rowText(blockList->GetString(row));
    char* typed = qzGetTextFromUser("New name", "Edit", rowText.c_str(), dialog);
    if (!typed || rowText == typed)
        return;
    std::string newName(typed);
    // No form item edits name, so UpdateValues inside StoreEntry leaves this new text alone and it
    // reaches the entry.
    SetString(name, newName.c_str());
    StoreEntry();
    // The row takes the new text before LoadEntry runs, as that finds the entry by the row's text.
    blockList->SetString(row, newName.c_str());
    blockList->SetSelection(row, TRUE);
    LoadEntry();
}

void OpenBlockTypeEditor(qzHyperTextMapping* blockTypes, const char* typeName)
{
    // An open editor is only shown again; the mapping and type name passed now are ignored until
    // it is closed.
    if (openEditor) {
        if (openEditor->dialog)
            openEditor->dialog->Show(TRUE);
        return;
    }
    if (!blockTypes)
        return;
    std::string title = std::string("Editing block types for ") + (typeName ? typeName : "");
    vkBlockTypeDialog* dialog = new vkBlockTypeDialog(title.c_str());
    UseDialogFonts(dialog, FALSE);

    vkBlockTypeForm* form = new vkBlockTypeForm(blockTypes);
    dialog->form = form;
    form->dialog = dialog;
    // The four choice variables start as "Default", a value each choice offers, so they hold valid
    // text even while no entry is loaded.
    SetString(form->style, "Default");
    SetString(form->weight, "Default");
    SetString(form->family, "Default");
    SetString(form->colour, "Default");
    form->Add(qzMakeFormInt("Block type", &form->blockType, qzFORM_TEXT, nullptr, nullptr, qzFORM_LABEL_ABOVE, 100));
    form->Add(qzMakeFormInt("Size", &form->size, qzFORM_TEXT, nullptr, nullptr, qzFORM_LABEL_ABOVE, 100));
    form->Add(qzMakeFormBool("Section", &form->section, qzFORM_CHECKBOX));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Family", &form->family, qzFORM_CHOICE,
                               OneOf(qzMakeConstraintStrings("Swiss", "Roman", "Modern", "Default", nullptr)), nullptr,
                               qzFORM_LABEL_ABOVE, 150));
    form->Add(qzMakeFormString("Style", &form->style, qzFORM_CHOICE,
                               OneOf(qzMakeConstraintStrings("Normal", "Italic", "Default", nullptr)), nullptr,
                               qzFORM_LABEL_ABOVE, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Weight", &form->weight, qzFORM_CHOICE,
                               OneOf(qzMakeConstraintStrings("Normal", "Bold", "Light", "Default", nullptr)), nullptr,
                               qzFORM_LABEL_ABOVE, 150));
    form->Add(qzMakeFormString(
        "Colour", &form->colour, qzFORM_CHOICE,
        OneOf(qzMakeConstraintStrings("BLACK", "RED", "FOREST GREEN", "BLUE", "CYAN", "Default", nullptr)), nullptr,
        qzFORM_LABEL_ABOVE, 150));
    form->Add(qzMakeFormNewLine());
    form->AssociatePanel(dialog);

    dialog->SetLabelPosition(qzVERTICAL);
    form->blockList =
        new qzListBox(dialog, OnBlockSelected, "Blocks", qzSINGLE, -1, -1, 300, 180, 0, nullptr, 0, "blocks");
    dialog->NewLine();
    new qzButton(dialog, OnAdd, "Add");
    new qzButton(dialog, OnDelete, "Delete");
    new qzButton(dialog, OnChangeName, "Change name");
    // Needs the list box made above, and the mapping given to the form's constructor.
    form->FillBlockList();

    openEditor = form;
    dialog->Fit();
    dialog->Centre(qzBOTH);
    form->LoadEntry();
    dialog->Show(TRUE);
}

void CloseBlockTypeEditor()
{
    vkBlockTypeForm* form = openEditor;
    if (!form)
        return;
    // Cleared before the deletes, so nothing can reach the form through it while it is being
    // destroyed.
    openEditor = nullptr;
    // The dialog deletes the form with it.
    if (form->dialog)
        delete form->dialog;
    else
        delete form;
}

vkBlockTypeForm* OpenBlockTypeForm()
{
    return openEditor;
}
