#include "textwidgets/enhanced/qzFontMappingEditor.h"

#include "controls/qzButton.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzGDIObject.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"

#include <string.h>

namespace {

qzFontMappingEditor* openEditor = nullptr;

const char* const DefaultName = "Default";

// A value and the name the form shows for it; "Default" stands for every other value.
struct Named {
    int value;
    const char* name;
};

const Named Families[] = {{qzSWISS, "Swiss"}, {qzROMAN, "Roman"}, {qzMODERN, "Modern"}};
// "Normal" is offered but stores -1, like "Default": the style is left as the text has it.
const Named Styles[] = {{qzITALIC, "Italic"}};
const Named Weights[] = {{qzNORMAL, "Normal"}, {qzBOLD, "Bold"}, {qzLIGHT, "Light"}};

const char* const FamilyChoices[] = {"Swiss", "Roman", "Modern", DefaultName, nullptr};
const char* const StyleChoices[] = {"Normal", "Italic", DefaultName, nullptr};
const char* const WeightChoices[] = {"Normal", "Bold", "Light", DefaultName, nullptr};
// "Default" (no colour: the text keeps its own) ends the list, as it does the others.
const char* const ColourChoices[] = {"BLACK",     "BLUE",    "BROWN",   "CORAL",      "CYAN",       "DARK GREY",
                                     "DARK GREEN", "DIM GREY", "GREY",   "GREEN",      "LIGHT BLUE", "LIGHT GREY",
                                     "MAGENTA",   "MAROON",  "NAVY",    "ORANGE",     "PURPLE",     "RED",
                                     "TURQUOISE", "VIOLET",  "WHITE",   "YELLOW",     DefaultName,  nullptr};

template <size_t N> const char* NameOf(const Named (&table)[N], int value)
{
    for (const Named& row : table)
        if (row.value == value)
            return row.name;
    return DefaultName;
}

template <size_t N> int ValueOf(const Named (&table)[N], const char* name)
{
    for (const Named& row : table)
        if (name && strcmp(row.name, name) == 0)
            return row.value;
    return -1;
}

// Replaces a form's string value with a copy of the text.
void SetValue(char** variable, const char* text)
{
    char* copy = qzCopyString(text);
    delete[] *variable;
    *variable = copy;
}

// The constraint list of a choice among the names.
qzList* Choices(const char* const names[])
{
    qzList* strings = new qzList;
    for (int i = 0; names[i]; ++i)
        strings->Append((qzObject*)qzCopyString(names[i]));
    qzFormItemConstraint* constraint = qzMakeConstraintStringList(strings);
    constraint->localList = TRUE;  // the constraint frees the strings and the list
    qzList* constraints = new qzList;
    constraints->Append(constraint);
    return constraints;
}

qzFormItem* ChoiceItem(const char* label, char** variable, const char* const names[])
{
    return qzMakeFormString(label, variable, qzFORM_CHOICE, Choices(names), nullptr, qzFORM_LABEL_ABOVE, 150);
}

// A close from the window menu works as Cancel.
class EditorDialog : public qzDialogBox
{
public:
    explicit EditorDialog(qzWindow* parent) : qzDialogBox(parent, "Editing block types", TRUE, 50, 50) {}
    Bool OnClose() override
    {
        if (openEditor && openEditor->GetDialog() == this)
            openEditor->OnCancel();
        return TRUE;
    }
};

// The callback of the list and of the editor's own buttons: the action on the open editor.
template <void (qzFontMappingEditor::*Action)()> void EditorProc(qzWindow&, qzCommandEvent&)
{
    if (openEditor)
        (openEditor->*Action)();
}

}  // namespace

void qzFontMapping::Edit(qzWindow* parent) { qzFontMappingEditor::Run(this, parent); }

qzFontMappingEditor* qzFontMappingEditor::GetOpenEditor() { return openEditor; }

void qzFontMappingEditor::Run(qzFontMapping* mapping, qzWindow* parent)
{
    if (openEditor) {
        openEditor->dialog->Show(TRUE);
        return;
    }
    if (!mapping)
        return;
    openEditor = new qzFontMappingEditor(mapping);
    openEditor->Build(parent);
    // The modal loop runs until OK, Cancel or the window menu closes the editor.
    openEditor->dialog->Show(TRUE);
}

qzFontMappingEditor::qzFontMappingEditor(qzFontMapping* theMapping)
    : qzForm(qzFORM_BUTTON_OK | qzFORM_BUTTON_CANCEL | qzFORM_BUTTON_UPDATE | qzFORM_BUTTON_REVERT,
             qzFORM_BUTTON_AT_TOP),
      mapping(theMapping), current(nullptr), dialog(nullptr), blockList(nullptr), colourChoice(nullptr),
      blockType(-1), pointSize(-1), section(FALSE), underlined(FALSE), family(qzCopyString(DefaultName)),
      style(qzCopyString(DefaultName)), weight(qzCopyString(DefaultName)), colour(qzCopyString(DefaultName))
{
}

qzFontMappingEditor::~qzFontMappingEditor()
{
    delete[] family;
    delete[] style;
    delete[] weight;
    delete[] colour;
}

void qzFontMappingEditor::Build(qzWindow* parent)
{
    Add(qzMakeFormInt("Block type", &blockType, qzFORM_TEXT, nullptr, nullptr, qzFORM_LABEL_ABOVE, 70));
    Add(qzMakeFormInt("Size", &pointSize, qzFORM_TEXT, nullptr, nullptr, qzFORM_LABEL_ABOVE, 70));
    Add(qzMakeFormBool("Section", &section, qzFORM_CHECKBOX, nullptr, nullptr, qzFORM_LABEL_ABOVE));
    Add(qzMakeFormBool("Underline", &underlined, qzFORM_CHECKBOX, nullptr, nullptr, qzFORM_LABEL_ABOVE));
    Add(qzMakeFormNewLine());
    Add(ChoiceItem("Family", &family, FamilyChoices));
    Add(ChoiceItem("Style", &style, StyleChoices));
    Add(qzMakeFormNewLine());
    Add(ChoiceItem("Weight", &weight, WeightChoices));
    qzFormItem* colourItem = ChoiceItem("Colour", &colour, ColourChoices);
    Add(colourItem);
    Add(qzMakeFormNewLine());

    dialog = new EditorDialog(parent);
    AssociatePanel(dialog);
    colourChoice = (qzChoice*)colourItem->GetControl();

    dialog->SetLabelPosition(qzVERTICAL);
    blockList =
        new qzListBox(dialog, EditorProc<&qzFontMappingEditor::OnSelect>, "Blocks", qzSINGLE, -1, -1, 300, 180);
    dialog->SetLabelPosition(qzHORIZONTAL);
    FillList();
    dialog->NewLine();
    new qzButton(dialog, EditorProc<&qzFontMappingEditor::OnAdd>, "Add");
    new qzButton(dialog, EditorProc<&qzFontMappingEditor::OnDelete>, "Delete");
    new qzButton(dialog, EditorProc<&qzFontMappingEditor::OnChangeName>, "Change name");

    dialog->Fit();
    dialog->Centre(qzBOTH);
}

void qzFontMappingEditor::FillList()
{
    blockList->Clear();
    for (qzNode* node = mapping->First(); node; node = node->Next()) {
        const char* name = ((qzFontMappingStructure*)node->Data())->name;
        if (name && strcmp(name, qzRESERVED_BLOCK_NAME) != 0)
            blockList->Append(name);
    }
}

Bool qzFontMappingEditor::Store()
{
    if (!UpdateValues())
        return FALSE;
    mapping->SetModified(TRUE);
    if (!current)
        return TRUE;
    mapping->SetEntryType(current, blockType);
    current->pointSize = pointSize;
    current->underline = underlined ? 1 : -1;
    current->sectionFlag = section ? 1 : -1;
    current->family = ValueOf(Families, family);
    current->style = ValueOf(Styles, style);
    current->weight = ValueOf(Weights, weight);
    delete[] current->colourName;
    current->colourName = colour && strcmp(colour, DefaultName) != 0 ? qzCopyString(colour) : nullptr;
    return TRUE;
}

void qzFontMappingEditor::Load()
{
    qzFontMappingStructure* entry = mapping->FindByName(blockList->GetStringSelection());
    if (!entry)
        return;
    current = entry;
    blockType = entry->blockType;
    pointSize = entry->pointSize;
    section = entry->sectionFlag == 1;
    underlined = entry->underline == 1;
    SetValue(&family, NameOf(Families, entry->family));
    SetValue(&style, NameOf(Styles, entry->style));
    SetValue(&weight, NameOf(Weights, entry->weight));
    SetValue(&colour, entry->colourName ? entry->colourName : DefaultName);
    // A colour read from a definition that the list does not offer is offered too, so that
    // storing keeps it.
    if (colourChoice && colourChoice->FindString(colour) < 0)
        colourChoice->Append(colour);
    RevertValues();
}

void qzFontMappingEditor::SelectAndLoad(const char* name)
{
    blockList->SetStringSelection(name);
    Load();
}

void qzFontMappingEditor::OnSelect()
{
    Store();
    Load();
}

Bool qzFontMappingEditor::NameIsFree(const char* name)
{
    if (!mapping->FindByName(name))
        return TRUE;
    qzMessageBox("That name already exists!", "Warning", qzOK, dialog);
    return FALSE;
}

void qzFontMappingEditor::OnAdd()
{
    const char* answer = qzGetTextFromUser("Block type name", "Input text", "", dialog);
    if (!answer)
        return;
    // The answer lives only until the next dialog.
    qzString name(answer);
    if (!NameIsFree(name))
        return;
    Store();
    mapping->AddMapping(mapping->GetLargestType() + 1, -1, -1, -1, -1, nullptr, name, -1, -1);
    blockList->Append(name);
    SelectAndLoad(name);
}

void qzFontMappingEditor::OnDelete()
{
    const char* selected = blockList->GetStringSelection();
    if (!selected)
        return;
    qzString name(selected);
    if (qzMessageBox(qzString("Delete %s?", name.Chars()), "Message", qzYES_NO, dialog) != qzYES)
        return;
    mapping->DeleteEntry(mapping->FindByName(name));
    current = nullptr;
    FillList();
}

void qzFontMappingEditor::OnChangeName()
{
    const char* selected = blockList->GetStringSelection();
    if (!selected)
        return;
    qzString oldName(selected);
    const char* answer = qzGetTextFromUser("New name", "Edit", oldName, dialog);
    if (!answer || strcmp(answer, oldName) == 0)
        return;
    qzString newName(answer);
    // Two entries of one name: the second could no longer be selected, nor applied by name.
    if (!NameIsFree(newName))
        return;
    Store();
    qzFontMappingStructure* entry = mapping->FindByName(oldName);
    if (!entry)
        return;
    entry->SetName(newName);
    int index = blockList->FindString(oldName);
    if (index >= 0)
        blockList->Delete(index);
    blockList->Append(newName);
    SelectAndLoad(newName);
}

void qzFontMappingEditor::OnOk()
{
    Store();
    Close();
}

void qzFontMappingEditor::OnCancel() { Close(); }

void qzFontMappingEditor::OnUpdate() { Store(); }

void qzFontMappingEditor::OnRevert() { Load(); }

void qzFontMappingEditor::Close()
{
    // The button whose callback runs now is the dialog's: the dialog is hidden, which ends its
    // modal loop, and goes when the program is next idle; the editor goes now.
    openEditor = nullptr;
    dialog = nullptr;
    Dismiss();
}
