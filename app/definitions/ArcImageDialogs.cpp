/*
 * Lets the user edit how an arc image is drawn, the settings of its annotations, and the junction
 * settings of an arc type. EditArcImage lends the form local copies of the values and writes them
 * back once the modal dialog has closed. The annotation dialog holds one edit per annotation: list
 * rows carry annotation pointers, StoreRow and LoadRow move values between the fields and the
 * edits, and Accept copies the edits to the annotations. The junction dialog is modeless and
 * writes into the arc type when it closes, except for its two-way box, which writes on each click.
 */
#include "app/definitions/ArcImageDialogs.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ArcTypeEditor.h"
#include "app/definitions/NodeTypeEditor.h"
#include "app/definitions/SymbolEditorCommon.h"
#include "controls/qzButton.h"
#include "controls/qzCheckBox.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzText.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "shapes/LineObject.h"
#include "shapes/ShapePropertyForm.h"

#include <cstdlib>
#include <cstring>

namespace {

// ---- "Arc image properties" ----

const char* const SplineChoices[] = {"Use line", "Use spline", "Use spline if reflexive", nullptr};

// The spline flag wins over the reflexive one, so an image with both set shows "Use spline". The
// result points into the static table, so the caller copies it before lending it to the form.
const char* SplineChoiceOf(const vkArcImage* image)
{
    if (image->GetSpline())
        return SplineChoices[1];
    return image->GetUseSplineIfReflexive() ? SplineChoices[2] : SplineChoices[0];
}

void OnAnnotationPropertiesButton(qzWindow& button, qzCommandEvent&)
{
    // EditArcImage put the image in the button's client data; the button's parent is the property
    // dialog, over which the annotation dialog opens.
    auto* image = (vkArcImage*)button.GetClientData();
    qzWindow* dialog = button.GetParent();
    vkArcTypeEditor* editor = OpenArcTypeEditor();
    if (!editor || !image)
        return;
    ShowAnnotationProperties(editor, image, dialog);
    dialog->Show(TRUE);  // a modal dialog already running only comes to the top
}

// ---- "Annotation Properties" ----

vkAnnotationPropertiesDialog* AnnotationDialogOf(qzWindow& item) { return (vkAnnotationPropertiesDialog*)item.GetParent(); }

void OnAnnotationOk(qzWindow& item, qzCommandEvent&) { AnnotationDialogOf(item)->Accept(); }
// Hiding without Accept drops the edits: the modal Show in ShowAnnotationProperties returns and
// the dialog is deleted with them.
void OnAnnotationCancel(qzWindow& item, qzCommandEvent&) { AnnotationDialogOf(item)->Show(FALSE); }
void OnAnnotationHelp(qzWindow&, qzCommandEvent&) { TypeEditorHelp("Arc type annotations"); }
void OnAnnotationSelected(qzWindow& item, qzCommandEvent&)
{
    vkAnnotationPropertiesDialog* dialog = AnnotationDialogOf(item);
    // The list selection has already moved, but currentRow still names the row the fields belong
    // to. Storing must come first, because LoadRow changes currentRow and overwrites the fields.
    dialog->StoreRow();
    dialog->LoadRow();
}

// ---- "Junction Editor" ----

vkJunctionEditor* JunctionEditorOf(qzWindow& item) { return (vkJunctionEditor*)item.GetParent(); }

// Not forced: a forced close would skip OnClose, which stores the fields and ends junction mode.
void OnJunctionOk(qzWindow& item, qzCommandEvent&) { JunctionEditorOf(item)->Close(FALSE); }
void OnJunctionClear(qzWindow& item, qzCommandEvent&) { JunctionEditorOf(item)->ClearJunction(); }
void OnJunctionTwoWay(qzWindow& item, qzCommandEvent&)
{
    vkJunctionEditor* dialog = JunctionEditorOf(item);
    // Written at once, while the dialog is still open; StoreFields writes the same flag again on
    // closing.
    dialog->typeEditor->arcType->junctionUseTwoWay = dialog->twoWayBox->GetValue() ? 1 : 0;
}

// Returns a copy, with a null value read as empty text, so callers can parse it without a null
// test.
std::string FieldText(qzText* field)
{
    const char* text = field->GetValue();
    return text ? text : "";
}

// The whole text as a number (blanks around it allowed).
Bool ReadReal(const std::string& text, double* value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    double read = strtod(start, &end);
    // No digits were consumed, as with empty text or "abc".
    if (end == start)
        return FALSE;
    // strtod skips leading blanks itself, so only trailing ones need a loop: " 12.5 " reads as
    // 12.5, while "12.5cm" stops at the "c" and is refused.
    while (*end == ' ' || *end == '\t')
        end++;
    if (*end)
        return FALSE;
    *value = read;
    return TRUE;
}

// Text that is not a number reads as 0: 0 is a valid attachment point.
int ReadAttachment(qzText* field) { return atoi(FieldText(field).c_str()); }

// A size that is not a number above 0 would make junction images of no size: the old one stays.
void StoreSize(qzText* field, double& size)
{
    double read = 0;
    // "20" is stored; "0", "-3" and "abc" leave the size untouched.
    if (ReadReal(FieldText(field), &read) && read > 0)
        size = read;
}

}  // namespace

// Edits one arc image, and the abbreviation format of its type, in a modal form. Nothing happens
// for a null image.
void vkArcTypeEditor::EditArcImage(vkArcImage* image)
{
    if (!image)
        return;
    qzBeginBusyCursor();
    const char* abbreviationNow = arcType->GetAbbreviationFormatString();
    // The form gets the addresses of these string pointers and may put other text in them, so each
    // must be a heap copy of its own. Whatever they hold at the end is released with delete[].
    char* abbreviation = qzCopyString(abbreviationNow ? abbreviationNow : "");
    int lineWidth = image->GetLineWidth();
    // A missing style or colour is shown as "Solid" or "BLACK", and OK then stores that text in
    // the image.
    char* lineStyle = qzCopyString(image->GetLineStyle() ? image->GetLineStyle() : "Solid");
    char* lineColour = qzCopyString(image->GetLineColour() ? image->GetLineColour() : "BLACK");
    char* splineChoice = qzCopyString(SplineChoiceOf(image));
    Bool divisible = image->GetAnnotationsDivisible() != 0, palette = image->GetDisplayOnPalette() != 0;
    Bool accepted = FALSE;

    vkHelpForm* form = NewAnsweredForm("Arc images", &accepted);
    const long above = qzFORM_LABEL_ABOVE;
    form->Add(qzMakeFormString("Abbreviation format string", &abbreviation, qzFORM_TEXT, nullptr, nullptr, above, 200));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormInt("Line width", &lineWidth, qzFORM_TEXT, nullptr, nullptr, above, 100));
    form->Add(qzMakeFormString("Line style", &lineStyle, qzFORM_CHOICE, ShapeNameChoices(PenStyleNames), nullptr, above,
                               100));
    form->Add(qzMakeFormString("Line colour", &lineColour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr,
                               above, 100));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Line/Spline choice", &splineChoice, qzFORM_RADIOBOX, ShapeNameChoices(SplineChoices),
                               nullptr, above));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormBool("Annotations are divisible", &divisible, qzFORM_CHECKBOX));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormBool("Display on diagram palette", &palette, qzFORM_CHECKBOX));

    vkPropertyDialog* dialog = vkPropertyDialog::Make(form, this, "Arc image properties", TRUE, -1, -1, 500, 500);
    dialog->TakeForm();
    dialog->NewLine();
    // The annotation dialog writes to the image on its own OK, so those changes stay even when
    // this form is cancelled afterwards.
    qzButton* annotations = new qzButton(dialog, OnAnnotationPropertiesButton, "Annotation properties...");
    annotations->SetClientData((intptr_t)image);
    dialog->ShowModal();

    // The radio text is the initial one unless OK read it back, so Cancel keeps the choice.
    image->SetSpline(strcmp(splineChoice, SplineChoices[1]) == 0 ? 1 : 0);
    // Both flags come from one text, so at most one ends up set: "Use line" gives 0 and 0, "Use
    // spline" 1 and 0, "Use spline if reflexive" 0 and 1.
    image->SetUseSplineIfReflexive(strcmp(splineChoice, SplineChoices[2]) == 0 ? 1 : 0);
    if (accepted) {
        // This belongs to the arc type, so the change reaches beyond the image being edited.
        arcType->SetAbbreviationFormatString(abbreviation);
        image->SetLineWidth(lineWidth);
        image->SetLineStyle(lineStyle);
        image->SetLineColour(lineColour);
        image->SetAnnotationsDivisible(divisible ? 1 : 0);
        image->SetDisplayOnPalette(palette ? 1 : 0);
    }
    // The sample line shows the selected image: restyle it when that is the one edited.
    if (sampleLine && image == SelectedArcImage()) {
        // Erased while it still has its old pen and arrowheads, then restyled and drawn again. The
        // spline flag is set separately because ApplyArcImage covers only the pen, brush,
        // arrowheads and regions.
        sampleLine->Erase();
        arcType->ApplyArcImage(image, sampleLine);
        sampleLine->SetSpline(image->GetSpline());
        sampleLine->Draw();
    }
    delete[] abbreviation;
    delete[] lineStyle;
    delete[] lineColour;
    delete[] splineChoice;
}

// ---- "Annotation Properties" ----

vkAnnotationPropertiesDialog::vkAnnotationPropertiesDialog(qzWindow* parent, vkArcImage* arcImage)
    : qzDialogBox(parent, "Annotation Properties", TRUE, -1, -1, 600, 600, qzDEFAULT_DIALOG_STYLE, "dialogBox"),
      image(arcImage)
{
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnAnnotationOk, "OK");
    new qzButton(this, OnAnnotationCancel, "Cancel");
    new qzButton(this, OnAnnotationHelp, "Help");
    NewLine();
    annotationList =
        new qzListBox(this, OnAnnotationSelected, "Annotations", qzSINGLE, -1, -1, 300, 200, 0, nullptr, 0, "annotations");
    NewLine();
    logicalNameField = new qzText(this, nullptr, "(None)", "", -1, -1, 300, -1, 0, "logicalName");
    mandatoryBox = new qzCheckBox(this, nullptr, "Mandatory");

    // Every annotation has its edit before any row points at it: the vector does not move again.
    for (qzNode* node = image->GetAnnotations().First(); node; node = node->Next()) {
        auto* annotation = (vkArcImageAnnotation*)node->Data();
        edits.push_back(Edit{annotation, annotation->GetLogicalName() ? annotation->GetLogicalName() : "",
                             annotation->IsMandatory() ? TRUE : FALSE});
    }
    // Fixes the order of the groups in the list: middle comes before end, unlike the numeric end
    // codes.
    const struct {
        const char* heading;
        int end;
    } groups[] = {{"Start annotations", vkARC_START}, {"Middle annotations", vkARC_MIDDLE}, {"End annotations", vkARC_END}};
    int first = -1;
    for (const auto& group : groups) {
        annotationList->Append(group.heading);
        for (Edit& edit : edits)
            if (edit.annotation->GetPosition() == group.end) {
                // The row count before the append is the index the new row will get. With no start
                // annotations and one middle one, the headings take rows 0 and 1, and first
                // becomes 2.
                if (first < 0)
                    first = annotationList->Number();
                // The annotation pointer ties the row to its edit; headings are appended without
                // one, which is how EditOfRow tells them apart.
                annotationList->Append(qzString("   %s", edit.annotation->GetName() ? edit.annotation->GetName() : ""),
                                       (char*)edit.annotation);
            }
    }
    // Without annotations nothing is selected and currentRow stays -1, so StoreRow has nothing to
    // write to.
    if (first >= 0) {
        annotationList->SetSelection(first, TRUE);
        LoadRow();
    }
}

// Looks the edit up by annotation pointer, since the headings make row numbers differ from
// positions in the vector. The pointer returned goes into that vector, so edits must not be added
// or removed while it is in use.
vkAnnotationPropertiesDialog::Edit* vkAnnotationPropertiesDialog::EditOfRow(int row)
{
    if (row < 0 || row >= annotationList->Number())
        return nullptr;
    auto* annotation = (vkArcImageAnnotation*)annotationList->GetClientData(row);
    for (Edit& edit : edits)
        if (annotation && edit.annotation == annotation)
            return &edit;
    return nullptr;
}

void vkAnnotationPropertiesDialog::LoadRow()
{
    currentRow = annotationList->GetSelection();
    if (currentRow < 0)
        return;
    Edit* edit = EditOfRow(currentRow);
    if (!edit) {
        // A heading is selected but has no edit. With -1 here, text still standing in the fields
        // is not stored into any annotation by the next StoreRow.
        currentRow = -1;
        return;
    }
    // The label names the arrowhead being edited, in place of the initial "(None)".
    logicalNameField->SetLabel(edit->annotation->GetName() ? edit->annotation->GetName() : "");
    logicalNameField->SetValue(edit->logicalName.c_str());
    mandatoryBox->SetValue(edit->mandatory);
}

void vkAnnotationPropertiesDialog::StoreRow()
{
    Edit* edit = EditOfRow(currentRow);
    if (!edit)
        return;
    const char* text = logicalNameField->GetValue();
    edit->logicalName = text ? text : "";
    edit->mandatory = mandatoryBox->GetValue() ? TRUE : FALSE;
}

void vkAnnotationPropertiesDialog::Accept()
{
    // Fields are otherwise stored only when the selection changes, so without this the last row's
    // changes would be lost.
    StoreRow();
    for (Edit& edit : edits) {
        // Every edit is written, changed or not. SetLogicalName copies the text, so the edits can
        // go with the dialog.
        edit.annotation->SetLogicalName(edit.logicalName.c_str());
        edit.annotation->SetMandatory(edit.mandatory ? 1 : 0);
    }
    accepted = TRUE;
    Show(FALSE);
}

Bool vkAnnotationPropertiesDialog::OnClose()
{
    Show(FALSE);
    // FALSE keeps the toolkit from deleting the window, which ShowAnnotationProperties deletes
    // itself; TRUE would lead to a second delete.
    return FALSE;
}

void ShowAnnotationProperties(vkArcTypeEditor*, vkArcImage* image, qzWindow* parent)
{
    if (!image)
        return;
    qzBeginBusyCursor();
    auto* dialog = new vkAnnotationPropertiesDialog(parent, image);
    dialog->Fit();
    dialog->Centre(qzBOTH);
    qzEndBusyCursor();
    // Modal, so this returns only once OK, Cancel or the close box has hidden the dialog, and the
    // delete can follow directly.
    dialog->Show(TRUE);
    delete dialog;
}

// ---- "Junction Editor" ----

vkJunctionEditor::vkJunctionEditor(vkArcTypeEditor* editor)
    : qzDialogBox(editor, "Junction Editor", FALSE, -1, -1, 400, 400, qzDEFAULT_DIALOG_STYLE, "dialogBox"),
      typeEditor(editor)
{
    qzBeginBusyCursor();
    vkArcDefinition* type = typeEditor->arcType;
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnJunctionOk, "OK");
    new qzButton(this, OnJunctionClear, "Clear Junction");
    NewLine();
    // StoreFields reads this text back on closing, so sizes are kept to the two decimals shown:
    // 12.346 comes back as 12.35.
    widthField = new qzText(this, nullptr, "Width", qzString("%.2f", type->junctionWidth), -1, -1, 150, -1, 0, "width");
    heightField =
        new qzText(this, nullptr, "Height", qzString("%.2f", type->junctionHeight), -1, -1, 150, -1, 0, "height");
    NewLine();
    twoWayBox = new qzCheckBox(this, OnJunctionTwoWay, "Use junction for two-way arcs");
    twoWayBox->SetValue(type->junctionUseTwoWay ? 1 : 0);
    doglegBox = new qzCheckBox(this, nullptr, "Auto dog-leg");
    doglegBox->SetValue(type->junctionAutoDogleg ? 1 : 0);
    NewLine();
    new qzMessage(this, "Attachments");
    NewLine();
    auto attachment = [this](const char* label, int value, const char* name) {
        return new qzText(this, nullptr, label, qzString("%d", value), -1, -1, 100, -1, 0, name);
    };
    inputField = attachment("Input", type->junctionAttachmentInput, "input");
    oneField = attachment("One output", type->junctionAttachmentOne, "one");
    NewLine();
    twoFirstField = attachment("Two outputs (1)", type->junctionAttachmentTwo1, "twoFirst");
    twoSecondField = attachment("Two outputs (2)", type->junctionAttachmentTwo2, "twoSecond");
    threeField = attachment("Three outputs", type->junctionAttachmentThree, "three");
    NewLine();
    // Chosen once, on opening. The size and attachment fields are stored on closing in either
    // case.
    new qzMessage(this, typeEditor->InUse() ? "Editing disabled since definition is in use"
                                            : "Select a library symbol and click on canvas");
    // Must precede GetSize, because the final height decides the position.
    Fit();
    int editorX = 0, editorY = 0, editorWidth = 0, editorHeight = 0, width = 0, height = 0;
    typeEditor->GetPosition(&editorX, &editorY);
    typeEditor->GetSize(&editorWidth, &editorHeight);
    GetSize(&width, &height);
    // For an editor at 100, 50 of size 600 by 400 and a dialog 300 high, this gives 700, 150: the
    // left edge meets the editor's right edge and both bottoms lie at 450.
    Move(editorX + editorWidth, editorY + editorHeight - height);
    qzEndBusyCursor();
    // Modeless, so the constructor returns with the dialog open and the editor stays usable beside
    // it.
    Show(TRUE);
}

void vkJunctionEditor::ClearJunction()
{
    // The refusal comes before any change, so the junction image stays as it was.
    if (typeEditor->InUse()) {
        ReportWarning("Cannot clear the junction image since the definition is in use.", this);
        return;
    }
    typeEditor->RemoveJunctionImage(TRUE);
    typeEditor->Arrange();
}

void vkJunctionEditor::StoreFields()
{
    vkArcDefinition* type = typeEditor->arcType;
    StoreSize(widthField, type->junctionWidth);
    StoreSize(heightField, type->junctionHeight);
    // Attachments are read more loosely than sizes: "2x" gives 2 here, while a width of "2x" is
    // refused.
    type->junctionAttachmentInput = ReadAttachment(inputField);
    type->junctionAttachmentOne = ReadAttachment(oneField);
    type->junctionAttachmentTwo1 = ReadAttachment(twoFirstField);
    type->junctionAttachmentTwo2 = ReadAttachment(twoSecondField);
    type->junctionAttachmentThree = ReadAttachment(threeField);
    type->junctionUseTwoWay = twoWayBox->GetValue() ? 1 : 0;
    type->junctionAutoDogleg = doglegBox->GetValue() ? 1 : 0;
}

Bool vkJunctionEditor::OnClose()
{
    // Must run while the controls still exist, as it reads their values directly.
    StoreFields();
    // The editor must not keep a pointer to a dialog about to be deleted; the test leaves a
    // pointer to another junction dialog alone.
    if (typeEditor->junctionEditor == this)
        typeEditor->junctionEditor = nullptr;
    typeEditor->UpdateCursor();
    // TRUE lets the toolkit delete the dialog, which has no opener waiting to do it.
    return TRUE;
}
