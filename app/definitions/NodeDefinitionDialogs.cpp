// The Node Type Editor's dialogs on a node type: "Node image properties", "Containment" and the
// opening of the drop sites.
#include "app/definitions/NodeDefinition.h"

#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/DiagramDefinition.h"
#include "controls/qzButton.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "shapes/CompositeObject.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>

namespace {

// The form's values reach the type only through OK: the flag says it was pressed.
class vkNodeImageForm : public vkHelpForm
{
public:
    // The flag is a local of EditImageProperties, so the answer can be read there after ShowModal
    // without asking the form.
    explicit vkNodeImageForm(Bool* okPressed) : vkHelpForm("Node images"), accepted(okPressed) {}
    // Sets the flag before the base class deals with OK, so nothing here touches the form
    // afterwards.
    void OnOk() override
    {
        *accepted = TRUE;
        vkHelpForm::OnOk();
    }
    Bool* accepted;
};

}  // namespace

// Edits copies: each form item is given the address of a local, and the fields are written from
// the locals only when OK was pressed. The image is then restyled through ApplyToImage, so it
// shows what the type now holds.
void vkNodeDefinition::EditImageProperties(qzWindow* editor, CanvasObject* image)
{
    qzBeginBusyCursor();
    // The item gets the address of this pointer, and the delete[] at the end frees whatever it
    // holds by then. A null string is replaced by an empty one so that there is a buffer to edit.
    char* abbreviation = qzCopyString(abbreviationFormatString ? abbreviationFormatString : "");
    double width = defaultWidth;
    double height = defaultHeight;
    // A type without an outline colour is offered "BLACK", and one without a fill colour "WHITE";
    // OK then stores the name shown, so the field is no longer null.
    char* lineColour = qzCopyString(outlineColour ? outlineColour : "BLACK");
    char* fillColour = qzCopyString(colour ? colour : "WHITE");
    char* lineStyle = qzCopyString(PenStyleName(outlineStyle));
    // The form works on names, not codes. A fill code without a name shows as "Solid", so OK turns
    // it into the solid code while Cancel keeps the old one.
    char* fill = qzCopyString(BrushStyleName(fillStyle));
    int lineWidth = outlineWidth;
    // The form's check boxes need Bool addresses, so the integer fields pass through these locals
    // both ways.
    Bool attachments = useAttachments, spacing = spaceAttachments, highlight = highlightIfLinked,
         palette = displayOnPalette, topLevel = forceTopLevelArcs;
    Bool accepted = FALSE;

    vkNodeImageForm* form = new vkNodeImageForm(&accepted);
    const long above = qzFORM_LABEL_ABOVE;
    form->Add(qzMakeFormString("Abbreviation format string", &abbreviation, qzFORM_TEXT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormDouble("Width", &width, qzFORM_TEXT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormDouble("Height", &height, qzFORM_TEXT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormNewLine());
    // Kept in an array as well as in the form, so that these five controls can be disabled
    // together for a composite image.
    qzFormItem* styled[5];
    styled[0] = qzMakeFormString("Outline colour", &lineColour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr, above, 150);
    styled[1] = qzMakeFormString("Fill colour", &fillColour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr, above, 150);
    styled[2] = qzMakeFormString(
        "Outline style", &lineStyle, qzFORM_CHOICE,
ShapeNameChoices(PenStyleNames), nullptr, above, 150);
    styled[3] = qzMakeFormString("Fill style", &fill, qzFORM_CHOICE, ShapeNameChoices(BrushStyleNames), nullptr,
                                 above, 150);
    styled[4] = qzMakeFormInt("Outline width", &lineWidth, qzFORM_TEXT, nullptr, nullptr, above, 150);
    form->Add(styled[0]);
    form->Add(styled[1]);
    form->Add(qzMakeFormNewLine());
    form->Add(styled[2]);
    form->Add(styled[3]);
    form->Add(qzMakeFormNewLine());
    form->Add(styled[4]);
    form->Add(qzMakeFormNewLine());
    const struct {
        const char* label;
        Bool* flag;
    } checks[] = {{"Use attachments", &attachments},
                  {"Space arcs equally", &spacing},
                  {"Highlight if linked", &highlight},
                  {"Display on diagram palette", &palette},
                  {"Arcs connect to top level image", &topLevel}};
    for (const auto& check : checks) {
        form->Add(qzMakeFormBool(check.label, check.flag, qzFORM_CHECKBOX));
        // Each check box gets a line of its own; the last one, found by its flag's address, needs
        // no line break after it.
        if (check.flag != &topLevel)
            form->Add(qzMakeFormNewLine());
    }

    vkPropertyDialog* dialog = vkPropertyDialog::Make(form, editor, "Node image properties", FALSE, 10, 10, 500, 500);
    dialog->TakeForm();
    // A composite takes its outline and fill from its parts.
    if (image && image->IsKindOf(QZ_CLASSINFO(CompositeObject)))
        for (qzFormItem* item : styled)
            if (item->GetControl())
                item->GetControl()->Enable(FALSE);
    // The form's items point at locals of this call, so the call must not return while the dialog
    // is open.
    dialog->ShowModal();

    // Cancel leaves the type and the image as they were: a style the form does not offer stays.
    if (accepted) {
        // The setters have to keep copies of their own, because the buffers are freed below.
        SetAbbreviationFormatString(abbreviation);
        defaultWidth = width;
        defaultHeight = height;
        SetOutlineColour(lineColour);
        SetColour(fillColour);
        outlineStyle = PenStyleFromName(lineStyle);
        fillStyle = BrushStyleCode(fill);
        outlineWidth = lineWidth;
        useAttachments = attachments;
        spaceAttachments = spacing;
        highlightIfLinked = highlight;
        displayOnPalette = palette;
        forceTopLevelArcs = topLevel;
        // The image is erased while it still has its old size and look, since ApplyToImage may
        // change both; erasing afterwards could leave traces of the old outline. An image on no
        // canvas is restyled without drawing.
        if (image) {
            if (image->GetCanvas())
                image->Erase();
            ApplyToImage(image);
            if (image->GetCanvas())
                image->Draw();
        }
    }
    // Reached after OK and Cancel alike, so the buffers are freed on both paths.
    delete[] abbreviation;
    delete[] lineColour;
    delete[] fillColour;
    delete[] lineStyle;
    delete[] fill;
}

// ---- "Containment" ----

namespace {

// OK and Cancel only hide the dialog, ending its modal loop; EditContainment deletes it.
class vkContainmentDialog : public qzDialogBox
{
public:
    vkContainmentDialog(qzWindow* parent, vkNodeDefinition* type)
        : qzDialogBox(parent, "Containment", TRUE, -1, -1, 300, 200), definition(type)
    {
    }
    // Hiding lets Show(TRUE) in EditContainment return. FALSE refuses the close itself, because
    // the dialog is deleted there.
    Bool OnClose() override
    {
        Show(FALSE);
        return FALSE;
    }
    vkNodeDefinition* definition;
    qzChoice* available = nullptr;
    qzListBox* containable = nullptr;
};

// Holds only for items created directly on the dialog, as the buttons in EditContainment are.
vkContainmentDialog* ContainmentOf(qzWindow& item) { return (vkContainmentDialog*)item.GetParent(); }

// Serves both OK and Cancel: Add and Delete have already changed the type, so there is nothing
// left to store or undo.
void OnContainmentClose(qzWindow& item, qzCommandEvent&) { ContainmentOf(item)->Show(FALSE); }

// Changes the type's list and the list box together so that they stay in step. No selection, or a
// name already in the list, ends before either changes. "*" is added like a type name and leaves
// the other entries in place.
void OnContainmentAdd(qzWindow& item, qzCommandEvent&)
{
    vkContainmentDialog* dialog = ContainmentOf(item);
    int chosen = dialog->available->GetSelection();
    const char* name = chosen >= 0 ? dialog->available->GetString(chosen) : nullptr;
    if (!name || dialog->definition->containable.Member(name))
        return;
    qzString copy(name);
    dialog->definition->containable.Add(copy);
    dialog->containable->Append(copy);
}

void OnContainmentDelete(qzWindow& item, qzCommandEvent&)
{
    vkContainmentDialog* dialog = ContainmentOf(item);
    int selected = dialog->containable->GetSelection();
    if (selected < 0)
        return;
    // The type's list is searched by name, the list box by row, so the name is taken before the
    // row goes.
    qzString name(dialog->containable->GetString(selected));
    dialog->definition->containable.Delete(name);
    dialog->containable->Delete(selected);
}

void OnContainmentHelp(qzWindow&, qzCommandEvent&) { ShowHelpKeyword("Containment"); }

}  // namespace

void vkNodeDefinition::EditContainment(qzWindow* editor)
{
    vkContainmentDialog* dialog = new vkContainmentDialog(editor, this);
    UseDialogFonts(dialog, TRUE);
    new qzButton(dialog, OnContainmentClose, "OK");
    new qzButton(dialog, OnContainmentClose, "Cancel");
    new qzButton(dialog, OnContainmentAdd, "Add");
    new qzButton(dialog, OnContainmentDelete, "Delete");
    new qzButton(dialog, OnContainmentHelp, "Help");
    dialog->NewLine();
    dialog->available = new qzChoice(dialog, nullptr, "Available nodes", -1, -1, 200, -1);
    // A type that belongs to no diagram type is offered only "*".
    if (diagramDefinition) {
        qzStringList* names = diagramDefinition->GetNodeTypeNames();
        for (qzNode* node = names->First(); node; node = node->Next())
            dialog->available->Append(qzStringList::StringAt(node));
        // The list returned by GetNodeTypeNames belongs to the caller and goes once its names are
        // in the choice.
        delete names;
    }
    // Added whatever the diagram type holds, so the choice has at least one row and selecting row
    // 0 below is valid.
    dialog->available->Append("*");
    dialog->NewLine();
    dialog->containable = new qzListBox(dialog, nullptr, "Containable nodes", qzSINGLE, -1, -1, 200, 80);
    for (qzNode* node = containable.First(); node; node = node->Next())
        dialog->containable->Append(qzStringList::StringAt(node));
    dialog->available->SetSelection(0);
    // Unlike the choice, this list may be empty, and then there is no row 0 to select.
    if (containable.Number() > 0)
        dialog->containable->SetSelection(0);
    dialog->Fit();
    dialog->Centre(qzBOTH);
    // Returns only when a handler or OnClose has hidden the dialog, which is why it can be deleted
    // on the next line.
    dialog->Show(TRUE);
    delete dialog;
}

void vkNodeDefinition::EditDropSites(qzWindow* editor, CanvasObject* image)
{
    if (!image)
        return;
    if (!image->IsKindOf(QZ_CLASSINFO(CompositeObject))) {
        qzMessageBox("Cannot add drop sites to a non-composite symbol.", "Warning", qzOK, editor);
        return;
    }
    // With no function installed the button does nothing.
    if (NodeTypeEditorLinks.openDropSites)
        NodeTypeEditorLinks.openDropSites(editor, this);
}
