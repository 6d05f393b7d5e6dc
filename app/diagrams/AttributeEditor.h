// The attribute editor: a modeless dialog in which the user edits the values of a node or arc
// object, adds and deletes its user attributes and hands a long value to an external editor.
// Edited values stay in the editor's entries until OK or closing the window applies them; added
// and deleted user attributes change the object at once.
#ifndef MORVA_APP_DIAGRAMS_ATTRIBUTEEDITOR_H
#define MORVA_APP_DIAGRAMS_ATTRIBUTEEDITOR_H

#include "windows/qzDialogBox.h"

#include <string>

class qzButton;
class qzListBox;
class qzMultiText;
class vkDiagramObject;

// One attribute being edited.
class vkAttributeEntry : public qzObject
{
public:
    vkAttributeEntry(const char* attributeName, const char* attributeValue, bool valueSet)
        : name(attributeName), value(attributeValue ? attributeValue : ""), hasValue(valueSet)
    {
    }
    std::string name;
    std::string value;
    bool hasValue;  // false: the values term had no text for it (counts as "")
};

class vkAttributeEditor : public qzDialogBox
{
public:
    vkAttributeEditor(qzWindow* parent, vkDiagramObject* object, const char* title);
    ~vkAttributeEditor() override;

    // Copies the value field into the current entry, applies the entries and lets the window go.
    Bool OnClose() override;

    void Refill();
    void OnSelect();
    // The value field's text into the current entry.
    void TakeValueField();
    // Writes the value to a temporary file, runs the external editor on it and reads it back
    // with CR LF line ends into the text. 0, reported, when the file went or cannot be read.
    int EditExternally(const std::string& value, std::string& edited);

    void OnOKButton();
    void OnCancelButton();
    void OnHelpButton();
    void OnAddButton();
    void OnEditButton();
    void OnDeleteButton();

    vkDiagramObject* editedObject;
    vkAttributeEntry* currentEntry = nullptr;
    qzList entries;  // of vkAttributeEntry, owned
    qzMultiText* valueText = nullptr;
    qzListBox* attributeList = nullptr;
    qzButton* deleteButton = nullptr;
};

// Ends an editor: hidden at once, deleted when the program is idle (its own button may be running).
void DiscardAttributeEditor(vkAttributeEditor* editor);

#endif
