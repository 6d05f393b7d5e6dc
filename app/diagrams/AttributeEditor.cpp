// Controls first: the script engine's headers define macros that clash with their names.
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzMultiText.h"
#include "controls/qzTextDialogs.h"

#include "app/diagrams/AttributeEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/EventHandlers.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TextCard.h"
#include "app/definitions/ObjectDefinition.h"
#include "app/diagrams/DiagramCard.h"
#include "app/diagrams/DiagramObject.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "windows/qzCommonDialogs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The controls sit directly on the dialog, with no panel between, so one step up is the editor.
// The cast is unchecked and holds only for controls made that way.
vkAttributeEditor* EditorOf(qzWindow& item) { return (vkAttributeEditor*)item.GetParent(); }

void OnOK(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OnOKButton(); }
void OnCancel(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OnCancelButton(); }
void OnHelp(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OnHelpButton(); }
void OnAdd(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OnAddButton(); }
void OnEdit(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OnEditButton(); }
void OnDelete(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OnDeleteButton(); }
void OnList(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OnSelect(); }

// Tells the attributes added to this one object from those its definition names; only the former
// may be deleted here.
bool IsUserAttribute(vkDiagramObject* object, const std::string& name)
{
    return object->GetUserAttributes().Member(name.c_str()) != FALSE;
}

}  // namespace

// ---- The editor ----

vkAttributeEditor::vkAttributeEditor(qzWindow* parent, vkDiagramObject* object, const char* title)
    : qzDialogBox(parent, title, FALSE, 150, 150, 1000, 1000, qzDEFAULT_DIALOG_STYLE, "dialog"), editedObject(object)
{
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnOK, "OK");
    new qzButton(this, OnCancel, "Cancel");
    new qzButton(this, OnHelp, "Help");
    NewLine();
    attributeList = new qzListBox(this, OnList, "Attributes", qzSINGLE, -1, -1, 350, 200, 0, nullptr, 0, "listBox");
    NewLine();
    valueText = new qzMultiText(this, nullptr, "Value", "", -1, -1, 350, 100, 0, "multitext");
    NewLine();
    new qzButton(this, OnAdd, "Add attribute");
    new qzButton(this, OnEdit, "Edit");
    deleteButton = new qzButton(this, OnDelete, "Delete attribute");

    // The entry notes whether the object had a value at all, so that a missing value can be told
    // from an empty one.
    auto add = [&](const char* name) {
        const char* value = object->ValueOf(name);
        entries.Append(new vkAttributeEntry(name, value, value != nullptr));
    };
    // The definition's names come first and may be missing altogether; the object's own additions
    // follow.
    if (const qzStringList* names = object->GetAttributeNames())
        for (qzNode* node = names->First(); node; node = node->Next())
            add(qzStringList::StringAt(node));
    for (qzNode* node = object->GetUserAttributes().First(); node; node = node->Next())
        add(qzStringList::StringAt(node));
    // Needs the entries and all the controls in place, since it selects the first row and so
    // reaches the value field and the delete button.
    Refill();
    Fit();
    Centre(qzBOTH);
}

vkAttributeEditor::~vkAttributeEditor()
{
    // The object's pointer is cleared only if it still names this editor. After
    // DiscardAttributeEditor the object may have opened a new one, which must stay registered.
    if (editedObject && editedObject->GetEditor() == this)
        editedObject->SetEditor(nullptr);
    // Until now the list has not owned its entries; the switch has to come before Clear so that
    // they are freed with it.
    entries.DeleteContents(TRUE);
    entries.Clear();
}

void DiscardAttributeEditor(vkAttributeEditor* editor)
{
    if (!editor)
        return;
    if (editor->editedObject && editor->editedObject->GetEditor() == editor)
        editor->editedObject->SetEditor(nullptr);
    // Cut off from the object, the hidden window can no longer change it, nor can its destructor.
    editor->editedObject = nullptr;
    editor->Show(FALSE);
    // Deletion is put off because this can be called from one of the editor's own buttons, whose
    // handler is still running. The membership test keeps a second call from queuing the window
    // for deletion twice.
    if (!qzPendingDelete.Member(editor))
        qzPendingDelete.Append(editor);
}

void vkAttributeEditor::Refill()
{
    attributeList->Clear();
    valueText->SetValue("");
    for (qzNode* node = entries.First(); node; node = node->Next()) {
        auto* entry = (vkAttributeEntry*)node->Data();
        attributeList->Append(entry->name.c_str(), (char*)entry);
    }
    // Must be null before OnSelect, which first stores the field's text in the current entry: the
    // field was just emptied, and that entry's value would be lost.
    currentEntry = nullptr;
    if (entries.Number() > 0) {
        attributeList->SetSelection(0);
        OnSelect();
    }
}

// Stores the text in currentEntry, not in the selected row's entry: when a selection event arrives
// the list has already moved on, while the field still shows the former entry.
void vkAttributeEditor::TakeValueField()
{
    if (!currentEntry)
        return;
    const char* text = valueText->GetValue();
    currentEntry->value = text ? text : "";
    currentEntry->hasValue = true;
}

void vkAttributeEditor::OnSelect()
{
    // What was typed for the former entry is saved before the field is overwritten with the new
    // one's value.
    TakeValueField();
    int row = attributeList->GetSelection();
    if (row < 0)
        return;
    currentEntry = (vkAttributeEntry*)attributeList->GetClientData(row);
    if (!currentEntry)
        return;
    valueText->SetValue(currentEntry->value.c_str());
    deleteButton->Enable(editedObject && IsUserAttribute(editedObject, currentEntry->name));
}

void vkAttributeEditor::OnOKButton()
{
    // AttributesUpdated reads the entries, not the field, so the text on show has to be stored
    // first.
    TakeValueField();
    if (editedObject)
        editedObject->AttributesUpdated(1);
}

void vkAttributeEditor::OnCancelButton() { DiscardAttributeEditor(this); }

void vkAttributeEditor::OnHelpButton() { ShowHelpKeyword("Object attributes"); }

void vkAttributeEditor::OnAddButton()
{
    if (!editedObject)
        return;
    // The answer is the dialogs' shared text: copied, not freed.
    const char* answer = qzGetTextFromUser("New attribute name", "Enter text", "", this, -1, -1, TRUE);
    std::string name = answer ? answer : "";
    if (name.empty())
        return;
    // FixReservedAttributeName changes its argument in place, so it gets a writable, terminated
    // buffer; the name is then read back before the duplicate test.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    FixReservedAttributeName(buffer.data());
    name = buffer.data();
    if (editedObject->GetValues() && editedObject->GetValues()->AttributeValue(name.c_str())) {
        qzMessageBox("That name has already been used.", "Warning", qzOK, this);
        return;
    }
    // Has to happen here, because currentEntry is set to null further down and OnSelect then has
    // nothing to save into.
    TakeValueField();
    // The object receives the new attribute at once, with an empty value; text typed for it
    // afterwards waits in the entry until the editor's values are applied.
    editedObject->GetUserAttributes().Add(name.c_str());
    editedObject->ReplaceValue(name.c_str(), "");
    auto* entry = new vkAttributeEntry(name.c_str(), "", true);
    entries.Append(entry);
    attributeList->Append(name.c_str(), (char*)entry);
    attributeList->SetStringSelection(name.c_str());
    // The new line's entry becomes current without the field's text going into it.
    currentEntry = nullptr;
    OnSelect();
}

void vkAttributeEditor::OnEditButton()
{
    int row = attributeList->GetSelection();
    if (row < 0)
        return;
    // What was typed since the line was selected goes to the editor too.
    TakeValueField();
    auto* entry = (vkAttributeEntry*)attributeList->GetClientData(row);
    if (!entry)
        return;
    // Both controls are off during the external edit, so that neither the selection nor the text
    // changes under the entry being edited.
    attributeList->Enable(FALSE);
    valueText->Enable(FALSE);
    std::string edited;
    // On failure the entry keeps its value, and the controls are switched on again either way.
    if (EditExternally(entry->value, edited)) {
        entry->value = edited;
        entry->hasValue = true;
        // The field must show the new text as well, or the next TakeValueField would put the old
        // text back over it.
        if (entry == currentEntry)
            valueText->SetValue(edited.c_str());
    }
    attributeList->Enable(TRUE);
    valueText->Enable(TRUE);
}

void vkAttributeEditor::OnDeleteButton()
{
    if (!editedObject || !currentEntry || !IsUserAttribute(editedObject, currentEntry->name))
        return;
    std::string name = currentEntry->name;
    editedObject->GetUserAttributes().Delete(name.c_str());
    if (editedObject->GetValues())
        editedObject->GetValues()->DeleteAttribute(name.c_str());
    // The entry leaves the list before it is freed, because the list does not delete its contents
    // at this stage. The pointer is then cleared, as TakeValueField would otherwise write through
    // it.
    entries.DeleteObject(currentEntry);
    delete currentEntry;
    currentEntry = nullptr;
    Refill();
}

// Closing the window keeps the changes, unlike Cancel, which drops the values still held in the
// entries.
Bool vkAttributeEditor::OnClose()
{
    TakeValueField();
    vkDiagramObject* object = editedObject;
    if (object) {
        // The 0 leaves the editor alone, since it is already closing. The object must still point
        // to it during this call, which finds the entries through that pointer; only afterwards is
        // the link cut on both sides.
        object->AttributesUpdated(0);
        object->SetEditor(nullptr);
    }
    editedObject = nullptr;
    return TRUE;
}

int vkAttributeEditor::EditExternally(const std::string& value, std::string& edited)
{
    char name[MAX_PATH] = "";
    if (!qzGetTempFileName("attr", name)) {
        ReportError("Error reading temporary file");
        return 0;
    }
    std::string file = name;
    // As text: every line ends in CR LF in the file the user edits.
    std::string text;
    // A line feed gets a return only where none stands before it: "a\nb" becomes "a\r\nb", while
    // "a\r\nb" stays as it is.
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\n' && (i == 0 || value[i - 1] != '\r'))
            text += '\r';
        text += value[i];
    }
    if (!qzWriteFileReplacing(file.c_str(), text.data(), text.size())) {
        qzRemoveFile(file.c_str());
        ReportError(("Could not write temporary file " + file).c_str());
        return 0;
    }
    // No command interpreter, and the file name one argument of its own whatever it holds.
    RunExternalEditor(file.c_str(), this, "notepad.exe");
    if (!qzFileExists(file.c_str())) {
        ReportError("Temporary file not found!");
        return 0;
    }
    // Text mode on Windows reads CR LF as a single line feed, so the loop below puts the return
    // back: the file's "a\r\nb" arrives as "a\nb" and is stored as "a\r\nb". A return that does
    // come through is remembered in afterReturn and not doubled.
    FILE* in = fopen(file.c_str(), "rt");
    if (!in) {
        qzRemoveFile(file.c_str());
        ReportError("Error reading temporary file");
        return 0;
    }
    edited.clear();
    bool afterReturn = false;
    // An int, not a char, so that a byte of value 255 is not taken for the end of the file.
    for (int c; (c = fgetc(in)) != EOF;) {
        if (c == '\n' && !afterReturn)
            edited += '\r';
        edited += (char)c;
        afterReturn = c == '\r';
    }
    fclose(in);
    qzRemoveFile(file.c_str());
    return 1;
}

// ---- The object's side ----

void vkDiagramObject::CloseEditor()
{
    vkAttributeEditor* open = editor;
    // Cleared first, so the object already counts as having no editor while the old window is put
    // away. A null editor is accepted by the call below.
    editor = nullptr;
    DiscardAttributeEditor(open);
}

void vkDiagramObject::EditAttributes(qzWindow* parent)
{
    if (!card)
        return;
    const qzStringList* names = GetAttributeNames();
    if (!names || names->Number() == 0) {
        card->SetStatusText("No attributes to edit.");
        return;
    }
    // An object has at most one editor; asking again brings back the open one with whatever was
    // typed in it.
    if (editor) {
        editor->Show(TRUE);
        return;
    }
    qzBeginBusyCursor();
    std::string text = definition ? Expand(definition->GetAbbreviationFormatString()) : std::string();
    // Only the first 50 characters of the expanded text go into the title, so a text of 60 loses
    // its last 10.
    std::string title = text.empty() ? "Editing object attributes" : "Editing attributes for " + text.substr(0, 50);
    editor = new vkAttributeEditor(parent ? parent : (qzWindow*)card->GetFrame(), this, title.c_str());
    qzEndBusyCursor();
    editor->Show(TRUE);
}

void vkDiagramObject::AttributesUpdated(int deleteEditor)
{
    if (!card)
        return;
    qzBeginBusyCursor();
    if (editor) {
        for (qzNode* node = editor->entries.First(); node; node = node->Next()) {
            auto* entry = (vkAttributeEntry*)node->Data();
            const char* current = ValueOf(entry->name.c_str());
            // A copy, because the pointer from ValueOf may not outlast ReplaceValue, and the
            // second notification still needs the former text.
            std::string former = current ? current : "";
            const std::string& wanted = entry->value;  // an entry without a value holds ""
            // An attribute without a value and an empty entry count as equal, so merely opening
            // the editor creates no empty values and sends no notifications.
            if (former == wanted)
                continue;
            // Called with 1 before the change, when a zero answer keeps the former value of this
            // attribute only, and with 0 once the value is in place.
            if (!NotifyAttributeModified(entry->name.c_str(), 1, former.c_str(), wanted.c_str()))
                continue;
            ReplaceValue(entry->name.c_str(), wanted.c_str());
            NotifyAttributeModified(entry->name.c_str(), 0, former.c_str(), wanted.c_str());
        }
    }
    // Comes after the loop, since CloseEditor clears the pointer through which the entries are
    // reached.
    if (deleteEditor)
        CloseEditor();
    card->SetModified(1);
    // The text is formatted and the script told only after the values are stored, so both work
    // from the new ones.
    FormatText(1);
    RaiseScriptNotification(card->GetHandlerTypeName(), "AttributesUpdated", new PrologTerm(card->GetId()),
                            new PrologTerm(id), new PrologTerm(PrologString, typeName ? typeName : ""), nullptr);
    qzEndBusyCursor();
}
