/*
 * Edits one arc type in place through lists, dialogs and clicks on a canvas. A symbol chosen in
 * the librarian becomes the start, middle or end of the selected arc image, or the junction symbol
 * while the junction editor is open. The arc type holds the data; the sample line and the junction
 * image are shapes made from it, owned by the editor and replaced when a placement changes them.
 * List rows carry pointers or indexes back into the type, so they must be refilled when its lists
 * shrink. Clicks on the sample line come through the image record handlers and end in the same
 * canvas method as clicks beside it.
 */
#include "app/definitions/ArcTypeEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ArcImageDialogs.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeTypeEditor.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzButton.h"
#include "controls/qzChoice.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "shapes/CanvasObject.h"
#include "shapes/CompositeObject.h"
#include "shapes/LineObject.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzDialogBox.h"

#include <cstring>
#include <string>

namespace {

// The cast is unchecked, so the handlers that use it belong only on controls of an arc type
// editor.
vkArcTypeEditor* EditorOf(qzWindow& item) { return static_cast<vkArcTypeEditor*>(TypeEditorOf(item)); }

// A symbol without a shape counts as no selection. Callers can therefore use GetShape() without a
// test, as IsLineSymbol does.
vkSymbol* SelectedSymbol()
{
    vkSymbol* symbol = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
    return symbol && symbol->GetShape() ? symbol : nullptr;
}

Bool IsLineSymbol(vkSymbol* symbol) { return symbol->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject)); }

// A record the shape already carries is kept and only its mode changes; kind is used just for a
// new one. The mode is what sends clicks on the shape to the handlers set in InstallArcTypeEditor.
void SetImageRecordMode(CanvasObject* shape, int kind)
{
    vkImageRecord* record = GetImageRecord(shape);
    if (!record) {
        record = new vkImageRecord(kind, shape, nullptr);
        shape->SetClientData(record);
    }
    record->mode = vkIMAGE_MODE_TYPE_EDITOR;
}

void OnJunctionEditor(qzWindow& item, qzCommandEvent&) { EditorOf(item)->OpenJunctionEditor(); }
void OnImageSelected(qzWindow& item, qzCommandEvent&)
{
    vkArcTypeEditor* editor = EditorOf(item);
    // Selecting a row only displays the image. With adopt set, looking at an image would overwrite
    // its line width and colour.
    if (vkArcImage* image = editor->SelectedArcImage())
        editor->ShowArcImage(image, FALSE);
}
void OnConstraintNew(qzWindow& item, qzCommandEvent&) { EditorOf(item)->AddConstraint(); }
void OnConstraintDelete(qzWindow& item, qzCommandEvent&) { EditorOf(item)->DeleteSelectedConstraint(); }
void OnImageNew(qzWindow& item, qzCommandEvent&) { EditorOf(item)->NewArcImage(); }
void OnImageEdit(qzWindow& item, qzCommandEvent&)
{
    vkArcTypeEditor* editor = EditorOf(item);
    if (vkArcImage* image = editor->SelectedArcImage())
        editor->EditArcImage(image);
}
void OnImageDelete(qzWindow& item, qzCommandEvent&) { EditorOf(item)->DeleteSelectedArcImage(); }

// ---- "Add arc constraint" ----

class vkConstraintDialog : public qzAnswerDialogBox
{
public:
    explicit vkConstraintDialog(qzWindow* parent)
        : qzAnswerDialogBox(parent, "Add arc constraint", TRUE, -1, -1, 300, 200, qzDEFAULT_DIALOG_STYLE, "dialogBox")
    {
    }
    // Both choices are created by AddConstraint after the dialog exists, and are read before the
    // dialog is deleted.
    qzChoice* from = nullptr;
    qzChoice* to = nullptr;
};

void OnConstraintHelp(qzWindow&, qzCommandEvent&) { ShowHelpKeyword("Arc constraints"); }

// No selected row gives an empty string, which AddConstraint takes as no answer.
std::string ChoiceText(qzChoice* choice)
{
    int row = choice->GetSelection();
    const char* text = row >= 0 ? choice->GetString(row) : nullptr;
    return text ? text : "";
}

}  // namespace

// ---- The canvas ----

std::string ArcTypeImageCanvas::LineCaption() const
{
    vkArcImage* image = editor ? editor->SelectedArcImage() : nullptr;
    if (!image)
        return "Arc image";
    return std::string("Arc image '") + (image->GetName() ? image->GetName() : "") + "'";
}

void ArcTypeImageCanvas::DrawCaptions()
{
    // The editor's destructor clears this pointer while the canvas can still be asked to paint.
    if (!editor)
        return;
    DrawCaption(editor->sampleLine, LineCaption().c_str());
    DrawCaption(editor->junctionImage, "Junction image");
}

void ArcTypeImageCanvas::OnLeftClick(float x, float, int)
{
    vkSymbol* symbol = SelectedSymbol();
    if (!editor || !symbol)
        return;
    vkArcTypeEditor* owner = editor;
    // The click changes the type itself at once; there is no separate copy waiting for OK.
    vkArcDefinition* type = owner->arcType;
    const char* libraryName = symbol->GetLibrary() ? symbol->GetLibrary()->GetName() : nullptr;
    if (!owner->junctionEditor) {
        if (!IsLineSymbol(symbol))
            return;
        if (owner->RefusedInUse("change the arc type image"))
            return;
        vkArcImage* image = owner->SelectedArcImage();
        // Without a sample line the click cannot be told from the line's centre.
        if (!image || !owner->sampleLine)
            return;
        // With the centre at x 200 and a zone of 15, a click at 184 sets the start, 185 to 215 the
        // middle and 216 the end. Both borders belong to the middle.
        float centre = owner->sampleLine->GetX();
        int end = vkARC_MIDDLE;
        if (x < centre - ArcMiddleZone) {
            end = vkARC_START;
            image->SetStartLibrary(libraryName);
            image->SetStartSymbol(symbol->GetName());
        } else if (x > centre + ArcMiddleZone) {
            end = vkARC_END;
            image->SetEndLibrary(libraryName);
            image->SetEndSymbol(symbol->GetName());
        } else {
            image->SetMiddleLibrary(libraryName);
            image->SetMiddleSymbol(symbol->GetName());
        }
        // Only the annotations of the changed position are rebuilt, and this comes before
        // ShowArcImage, which applies the image to the new sample line.
        image->RebuildAnnotations(end);
        // Adopting gives the image the line width and colour of its end symbol, also when the
        // click set the start or the middle.
        owner->ShowArcImage(image, TRUE);
        // The choice is used up, so the next placement needs a new one in the librarian.
        SymbolLibrarianInstance->SelectSymbol(nullptr);
        return;
    }
    if (IsLineSymbol(symbol) || owner->InUse())
        return;
    if (symbol->GetShape()->IsKindOf(QZ_CLASSINFO(CompositeObject))) {
        qzMessageBox("Sorry, cannot use composites for junction symbols.", "Warning", qzOK, owner);
        return;
    }
    // The names are copied before RemoveJunctionImage clears those held by the type. The new ones
    // are set after it and before ShowJunctionImage, which builds the image from the type.
    std::string library = libraryName ? libraryName : "";
    std::string name = symbol->GetName() ? symbol->GetName() : "";
    owner->RemoveJunctionImage(TRUE);
    type->SetJunctionLibrary(library.c_str());
    type->SetJunctionSymbol(name.c_str());
    owner->ShowJunctionImage();
    owner->Arrange();
}

// ---- The editor ----

vkArcTypeEditor::vkArcTypeEditor(qzFrame* parent, vkArcDefinition* type)
    : vkTypeEditor(parent, "Arc Type Editor", type, vkARC_TYPE_EDITOR, "Arc type editor",
                   {{"Junction editor", OnJunctionEditor}}),
      arcType(type)
{
    constraintList = new qzListBox(panel, nullptr, "Arc constraints", qzSINGLE, -1, -1, 240, 100, 0, nullptr,
                                   qzALWAYS_SB, "constraints");
    imageList = new qzListBox(panel, OnImageSelected, "Arc images", qzSINGLE, rightColumn, -1, 240, 100, 0, nullptr,
                              qzALWAYS_SB, "images");
    panel->NewLine();
    new qzButton(panel, OnConstraintNew, "New");
    qzButton* last = new qzButton(panel, OnConstraintDelete, "Delete");
    // The position of the last button on the left gives the row for the image buttons in the right
    // column.
    int rowX = 0, rowY = 0;
    last->GetPosition(&rowX, &rowY);
    new qzButton(panel, OnImageNew, "New", rightColumn, rowY);
    new qzButton(panel, OnImageEdit, "Edit");
    new qzButton(panel, OnImageDelete, "Delete");
    // The panel is measured after its last control was added, because the canvas starts at its
    // lower edge.
    int panelWidth = 0, panelHeight = 0;
    PanelSize(&panelWidth, &panelHeight);
    canvas = new ArcTypeImageCanvas(this, 0, panelHeight, panelWidth, ArcTypeCanvasHeight);
    canvas->editor = this;
    PlaceCanvas(ArcTypeCanvasHeight);
    // Gives the canvas something to show and the user a row to select. The end symbol is set
    // because ShowArcImage returns at once for an image without one.
    if (arcType->arcImages.Number() == 0) {
        auto* image = new vkArcImage(arcType);
        image->SetEndLibrary("Standard");
        image->SetEndSymbol("No arrowhead");
        arcType->AddArcImage(image);
    }
    // The junction image comes before the arc images: FillArcImages shows the first image, and the
    // Arrange at the end of that has to find both shapes to space them.
    ShowJunctionImage();
    FillRegions();
    FillConstraints();
    FillArcImages();
    Centre(qzBOTH);
    Show(TRUE);
}

vkArcTypeEditor::~vkArcTypeEditor()
{
    // The canvas outlives this body (the frame deletes its children later) and may still paint.
    if (canvas)
        canvas->editor = nullptr;
    // Each shape is taken off the canvas before it is deleted, so the canvas, which lives longer,
    // holds no pointer to a deleted shape. The junction symbol stays in the type, as FALSE removes
    // only its image.
    if (sampleLine) {
        if (canvas)
            canvas->RemoveShape(sampleLine);
        delete sampleLine;
        sampleLine = nullptr;
    }
    RemoveJunctionImage(FALSE);
}

void vkArcTypeEditor::OnOk()
{
    // Not forced: a forced close would skip OnClose, which applies the name and tells the manager.
    if (arcType->ConfirmConstraints(this))
        Close(FALSE);
}

// Other lists are left to the caller by returning FALSE. A double click in the image list counts
// as handled even when no row is selected.
Bool vkArcTypeEditor::OnListDefault(qzWindow* item)
{
    if (item != (qzWindow*)imageList)
        return FALSE;
    if (vkArcImage* image = SelectedArcImage())
        EditArcImage(image);
    return TRUE;
}

// Mirrors the choice OnLeftClick makes between line symbols and junction symbols, so a change to
// one of them needs the same change in the other.
Bool vkArcTypeEditor::ClickPlaces() const
{
    vkSymbol* symbol = SelectedSymbol();
    return symbol && (junctionEditor ? !IsLineSymbol(symbol) : IsLineSymbol(symbol));
}

void vkArcTypeEditor::FillRegions()
{
    regionList->Clear();
    for (qzNode* node = arcType->regions.First(); node; node = node->Next()) {
        auto* region = (vkRegionDefinition*)node->Data();
        // Regions without a name get no row. The others carry their region as client data.
        if (region->GetName())
            regionList->Append(region->GetName(), (char*)region);
    }
}

// The two lists are parallel: entry i of one belongs to entry i of the other. If their lengths
// differ, only the complete pairs are shown. Each row carries its index, which
// DeleteSelectedConstraint uses to find the pair again.
void vkArcTypeEditor::FillConstraints()
{
    constraintList->Clear();
    int count = arcType->canConnectFrom.Number();
    if (arcType->canConnectTo.Number() < count)
        count = arcType->canConnectTo.Number();
    for (int i = 0; i < count; i++)
        constraintList->Append(qzString("%s -> %s", qzStringList::StringAt(arcType->canConnectFrom.Nth(i)),
                                        qzStringList::StringAt(arcType->canConnectTo.Nth(i))),
                               (char*)(intptr_t)i);
}

void vkArcTypeEditor::FillArcImages()
{
    imageList->Clear();
    for (qzNode* node = arcType->arcImages.First(); node; node = node->Next()) {
        auto* image = (vkArcImage*)node->Data();
        imageList->Append(image->GetName() ? image->GetName() : "", (char*)image);
    }
    // The first row and the first image in the type's list belong together, since the rows were
    // added in list order. With no images left, the canvas is not touched here.
    if (imageList->Number() > 0) {
        imageList->SetSelection(0, TRUE);
        ShowArcImage((vkArcImage*)arcType->arcImages.First()->Data(), FALSE);
    }
}

vkArcImage* vkArcTypeEditor::SelectedArcImage() const
{
    int row = imageList ? imageList->GetSelection() : -1;
    return row >= 0 ? (vkArcImage*)imageList->GetClientData(row) : nullptr;
}

void vkArcTypeEditor::ShowArcImage(vkArcImage* arcImage, Bool adopt)
{
    // An image without an end symbol leaves the present sample line where it is.
    if (!arcImage || !arcImage->GetEndLibrary() || !arcImage->GetEndSymbol())
        return;
    canvas->Clear();
    if (sampleLine) {
        sampleLine->Erase();
        canvas->RemoveShape(sampleLine);
        delete sampleLine;
        sampleLine = nullptr;
    }
    CanvasObject* shape = arcImage->GetEndSymbolShape(vkARC_END);
    // The old line is already gone here and sampleLine is null, so clicks place no arc symbols
    // until an image is shown again.
    if (!shape || !shape->IsKindOf(QZ_CLASSINFO(LineObject))) {
        regionList->Clear();
        ReportError("Cannot find end symbol!");
        return;
    }
    // The editor owns this copy and may restyle and delete it without touching the library's
    // symbol.
    sampleLine = (LineObject*)shape->CreateNewCopy(canvas);
    SetImageRecordMode(sampleLine, vkIMAGE_ARC);
    // Reading must come before applying. The other way round the line would first take the image's
    // old width and colour, and the image would only read back its own values.
    if (adopt)
        arcType->ReadArcImageFromLine(arcImage, sampleLine);
    arcType->ApplyArcImage(arcImage, sampleLine);
    canvas->AddShape(sampleLine);
    sampleLine->SetEnds(0.0f, 0.0f, ArcSampleLineLength, 0.0f);
    sampleLine->InitialiseLineControlPoints();
    sampleLine->Show(TRUE);
    Arrange();
}

void vkArcTypeEditor::ShowJunctionImage()
{
    // The pointer is overwritten without deleting what it held, so an earlier image has to go
    // through RemoveJunctionImage first.
    junctionImage = arcType->CreateJunctionImage(nullptr, nullptr);
    if (!junctionImage)
        return;
    junctionImage->SetCanvas(canvas);
    canvas->AddShape(junctionImage);
    junctionImage->Show(TRUE);
    SetImageRecordMode(junctionImage, vkIMAGE_JUNCTION);
}

void vkArcTypeEditor::RemoveJunctionImage(Bool forget)
{
    if (junctionImage) {
        if (canvas)
            canvas->RemoveShape(junctionImage);
        delete junctionImage;
        junctionImage = nullptr;
    }
    if (forget) {
        arcType->SetJunctionLibrary(nullptr);
        arcType->SetJunctionSymbol(nullptr);
    }
}

void vkArcTypeEditor::Arrange()
{
    canvas->Clear();
    float junctionWidth = 0, junctionHeight = 0;
    if (junctionImage)
        junctionImage->GetBoundingBoxMax(&junctionWidth, &junctionHeight);
    int width = 0, height = 0;
    canvas->GetClientSize(&width, &height);
    float middle = height / 2.0f;
    if (sampleLine && junctionImage) {
        // In a canvas 500 wide with a junction 50 wide, the gap is (500 - 350) / 3 = 50. The line
        // is centred at 200 and covers 50 to 350; the junction is centred at 425 and covers 400 to
        // 450, which leaves 50 on the right.
        float gap = (width - (junctionWidth + ArcSampleLineLength)) / 3.0f;
        sampleLine->Move(ArcSampleLineLength / 2 + gap, middle, TRUE);
        junctionImage->Move(junctionWidth / 2 + 2 * gap + ArcSampleLineLength, middle, TRUE);
    } else if (sampleLine) {
        sampleLine->Move(width / 2.0f, middle, TRUE);
    } else if (junctionImage) {
        junctionImage->Move(width / 2.0f, middle, TRUE);
    }
    canvas->DrawCaptions();
}

// Compares exact text on both sides, so A to B and B to A are different pairs. Adding to both
// lists together keeps them parallel.
Bool vkArcTypeEditor::AddConstraintPair(const char* from, const char* to)
{
    int count = arcType->canConnectFrom.Number();
    for (int i = 0; i < count && i < arcType->canConnectTo.Number(); i++)
        if (strcmp(qzStringList::StringAt(arcType->canConnectFrom.Nth(i)), from) == 0 &&
            strcmp(qzStringList::StringAt(arcType->canConnectTo.Nth(i)), to) == 0)
            return FALSE;
    arcType->canConnectFrom.Add(qzString(from));
    arcType->canConnectTo.Add(qzString(to));
    // The row carries the index of the pair just added: with three pairs before, the count is now
    // 4 and the index 3.
    constraintList->Append(qzString("%s -> %s", from, to), (char*)(intptr_t)(arcType->canConnectFrom.Number() - 1));
    return TRUE;
}

void vkArcTypeEditor::AddConstraint()
{
    auto* dialog = new vkConstraintDialog(this);
    UseDialogFonts(dialog, TRUE);
    new qzButton(dialog, qzAnswerDialogBox::AcceptProc, "OK");
    new qzButton(dialog, qzAnswerDialogBox::RefuseProc, "Cancel");
    new qzButton(dialog, OnConstraintHelp, "Help");
    dialog->NewLine();
    dialog->from = new qzChoice(dialog, nullptr, "Constrain from");
    dialog->to = new qzChoice(dialog, nullptr, "Constrain to");
    if (vkDiagramDefinition* owner = arcType->GetDiagramDefinition()) {
        qzStringList* names = owner->GetNodeTypeNames();
        for (qzNode* node = names->First(); node; node = node->Next()) {
            dialog->from->Append(qzStringList::StringAt(node));
            dialog->to->Append(qzStringList::StringAt(node));
        }
        // The list of names is deleted here, after its strings have been put into the choices.
        delete names;
    }
    // Because "*" is added in every case, row 0 exists even for a diagram type without node types.
    dialog->from->Append("*");
    dialog->to->Append("*");
    dialog->from->SetSelection(0);
    dialog->to->SetSelection(0);
    dialog->Fit();
    dialog->Centre(qzBOTH);
    dialog->Show(TRUE);
    Bool accepted = dialog->accepted;
    // The texts are copied out while the dialog still exists, as its choices go with it.
    std::string from = ChoiceText(dialog->from), to = ChoiceText(dialog->to);
    delete dialog;
    if (accepted && !from.empty() && !to.empty())
        AddConstraintPair(from.c_str(), to.c_str());
}

void vkArcTypeEditor::DeleteSelectedConstraint()
{
    int row = constraintList->GetSelection();
    if (row < 0)
        return;
    // Both nodes are looked up before either is deleted, so a missing partner leaves the two lists
    // unchanged.
    int index = (int)(intptr_t)constraintList->GetClientData(row);
    qzNode* from = arcType->canConnectFrom.Nth(index);
    qzNode* to = arcType->canConnectTo.Nth(index);
    if (!from || !to)
        return;
    delete[] (char*)from->Data();
    arcType->canConnectFrom.DeleteNode(from);
    delete[] (char*)to->Data();
    arcType->canConnectTo.DeleteNode(to);
    // The rows are rebuilt because later pairs move down by one: after pair 1 of 0, 1, 2 is
    // deleted, the last row must carry 1 and no longer 2.
    FillConstraints();
}

void vkArcTypeEditor::NewArcImage()
{
    char* answer = qzGetTextFromUser("Enter name for new image", "Enter text", "Default", nullptr);
    // A null answer means the user cancelled, and nothing has been created yet.
    if (!answer)
        return;
    auto* image = new vkArcImage(arcType);
    image->SetName(answer);
    image->SetEndLibrary("Standard");
    image->SetEndSymbol("Normal arrowhead");
    arcType->AddArcImage(image);
    imageList->Append(image->GetName(), (char*)image);
    imageList->SetSelection(imageList->Number() - 1, TRUE);
    // The sample line is shown before the form opens, so the user sees the image being edited and
    // EditArcImage has a line to restyle.
    ShowArcImage(image, FALSE);
    EditArcImage(image);
}

// Does not ask whether the type is in use; DeleteSelectedArcImage does that first. The image
// leaves the type's list before it is deleted, and FillArcImages then shows the first one that
// remains.
void vkArcTypeEditor::DeleteArcImage(vkArcImage* arcImage)
{
    if (sampleLine) {
        canvas->RemoveShape(sampleLine);
        delete sampleLine;
        sampleLine = nullptr;
    }
    arcType->arcImages.DeleteObject(arcImage);
    delete arcImage;
    canvas->Clear();
    FillArcImages();
    // Needed when no image is left: FillArcImages then shows nothing, and the junction image has
    // to be centred alone.
    Arrange();
}

void vkArcTypeEditor::DeleteSelectedArcImage()
{
    vkArcImage* image = SelectedArcImage();
    if (!image)
        return;
    if (RefusedInUse("delete this image"))
        return;
    DeleteArcImage(image);
}

void vkArcTypeEditor::OpenJunctionEditor()
{
    if (junctionEditor)
        junctionEditor->Show(TRUE);
    else
        junctionEditor = new vkJunctionEditor(this);
    // ClickPlaces answers by whether a junction editor is open, so the cursor is brought up to
    // date after the change.
    UpdateCursor();
}

void vkArcTypeEditor::Rearrange()
{
    if (canvas && (sampleLine || junctionImage))
        Arrange();
}

void vkArcTypeEditor::CloseParts()
{
    if (junctionEditor) {
        vkJunctionEditor* open = junctionEditor;
        // Cleared before Close, so whatever runs during the closing already finds no junction
        // editor and a second call does nothing.
        junctionEditor = nullptr;
        open->Close(FALSE);
    }
}

// ---- Outside calls ----

void ArcTypeEditorLeftClick(CanvasObject* shape, float x, float y, int keys, int)
{
    vkArcTypeEditor* editor = OpenArcTypeEditor();
    // Only the sample line passes. The coordinates go on unchanged, because the canvas compares x
    // with the line's centre.
    if (editor && shape == editor->sampleLine)
        editor->canvas->OnLeftClick(x, y, keys);
}

void ArcTypeEditorRightClick(CanvasObject* shape, float x, float y, int keys, int)
{
    vkArcTypeEditor* editor = OpenArcTypeEditor();
    if (editor && shape == editor->sampleLine)
        editor->canvas->OnRightClick(x, y, keys);
}

void ArcTypeEditorNotifySelection(int)
{
    if (vkArcTypeEditor* editor = OpenArcTypeEditor())
        editor->UpdateCursor();
}

namespace {

// The type editors share the image mode: the open one takes the click.
Bool EditorLeftClick(vkImageRecord*, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    // An open arc type editor takes every left click, even one on a shape that is not its sample
    // line, which it then ignores. The node type editor gets clicks only when there is none.
    if (OpenArcTypeEditor())
        ArcTypeEditorLeftClick(shape, x, y, keys, attachment);
    else
        NodeTypeEditorLeftClick(shape, x, y, keys, attachment);
    return TRUE;
}
Bool EditorRightClick(vkImageRecord*, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    ArcTypeEditorRightClick(shape, x, y, keys, attachment);
    return TRUE;
}

}  // namespace

void InstallArcTypeEditor()
{
    TypeEditorLinks.openArcTypeEditor = MakeTypeEditor<vkArcTypeEditor, vkArcDefinition>;
    SymbolEditorLinks.arcTypeEditorNotifySelection = ArcTypeEditorNotifySelection;
    // A reference, so the assignments below change the entry in the shared table itself.
    vkImageRecordHandlers& handlers = ImageRecordModes[vkIMAGE_MODE_TYPE_EDITOR];
    handlers.onLeftClick = EditorLeftClick;
    handlers.onRightClick = EditorRightClick;
}
