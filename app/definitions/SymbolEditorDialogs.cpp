/*
 * Builds and runs the three dialogs that edit one node symbol: its general properties, its
 * attachment points and its metafile colour lists. The properties dialog fills local variables
 * through a form and applies them to the shape after the modal call returns, if the form was
 * accepted. Its extra buttons reach the shape through a file-level pointer and open the other two
 * dialogs on top. Those two keep their pending edits in their own lists, write them to the shape
 * on OK, and are hidden first and deleted later through the pending-delete list.
 */
#include "app/definitions/SymbolEditorDialogs.h"

#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolEditor.h"
#include "app/definitions/SymbolEditorCommon.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzMessage.h"
#include "controls/qzText.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzDC.h"
#include "graphics/qzPen.h"
#include "graphics/qzStockObjects.h"
#include "shapes/CanvasObject.h"
#include "shapes/DrawOp.h"
#include "shapes/DrawnObject.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzCommonDialogs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The outline styles in the order the dialog offers them.
const char* const OutlineStyleNames[] = {"Solid", "Dot", "Short Dash", "Long Dash", "Dot Dash", nullptr};

// A dialog closed by one of its own buttons goes once the program is idle.
void Dismiss(qzDialogBox* dialog)
{
    // The button whose callback is running is a child of this dialog, so the dialog is only hidden
    // here and its deletion is left to qzPendingDelete. Deleting it at once would destroy the
    // button in the middle of its own call.
    dialog->Show(FALSE);
    // The membership test keeps the dialog from being queued, and so deleted, twice.
    if (!qzPendingDelete.Member(dialog))
        qzPendingDelete.Append(dialog);
}

// Gives an empty string for a null colour, for a missing colour database and for a colour the
// database has no name for. The form therefore starts from a valid string, and EditImageProperties
// tests for the empty one when it looks up pens and brushes.
std::string ColourName(const qzColour* colour)
{
    const char* name = colour && GlobalColourDatabase ? GlobalColourDatabase->FindName(*colour) : nullptr;
    return name ? name : "";
}

// The shape of the "Image properties" dialog that is open: its buttons open the sub-dialogs.
CanvasObject* propertiesShape = nullptr;

// The button's parent is the open properties dialog, which becomes the parent of the sub-dialog.
// With no properties dialog open the pointer is null and nothing happens.
void OnAttachmentPointsButton(qzWindow& button, qzCommandEvent&)
{
    if (propertiesShape)
        vkSymbolEditor::EditAttachmentPoints(propertiesShape, button.GetParent());
}

void OnMetafileColoursButton(qzWindow& button, qzCommandEvent&)
{
    if (propertiesShape)
        vkSymbolEditor::AssignMetafileColours(propertiesShape, button.GetParent());
}

// Turns a dialog's member function into a plain function that a control accepts as its callback.
// The member is a template argument, so each use gets a function of its own. The cast is
// unchecked: use it only for controls whose direct parent is a Dialog of exactly the named type.
template <class Dialog, void (Dialog::*action)()>
void Forward(qzWindow& item, qzCommandEvent&)
{
    if (qzWindow* parent = item.GetParent())
        (((Dialog*)parent)->*action)();
}

void ShowHelpBusy(const char* keyword)
{
    qzBeginBusyCursor();
    ShowHelpKeyword(keyword);
    qzEndBusyCursor();
}

void OnAttachmentHelp(qzWindow&, qzCommandEvent&)
{
    ShowHelpBusy("Attachment Points");
}

void OnMetafileHelp(qzWindow&, qzCommandEvent&)
{
    ShowHelpBusy("Metafiles");
}

// Stands in as the callback of list boxes whose selection needs no immediate reaction. The Add
// buttons read the selection later through SelectedOp.
void NoSelectionWork(qzWindow&, qzCommandEvent&)
{
}

}  // namespace

// ---- "Image properties" ----

void vkSymbolEditor::EditImageProperties(CanvasObject* shape)
{
    // The form is given the addresses of the locals below, so they must outlive ShowModal. The
    // shape itself is not touched until the accepted branch near the end.
    if (!shape)
        return;
    qzBeginBusyCursor();
    qzPen* pen = shape->GetPen();
    qzBrush* brush = shape->GetBrush();
    // The four strings are heap copies because the form edits them through char** and may leave a
    // different pointer behind. Whatever the variables hold at the end is freed with delete[], on
    // both the accepted and the cancelled path.
    char* outlineColour = qzCopyString(ColourName(pen ? &pen->GetColour() : nullptr).c_str());
    char* fillColour = qzCopyString(ColourName(brush ? &brush->GetColour() : nullptr).c_str());
    // A shape without a pen or brush shows width 1 and the solid style.
    int outlineWidth = pen ? pen->GetWidth() : 1;
    char* outlineStyle = qzCopyString(PenStyleName(pen ? pen->GetStyle() : qzSOLID));
    char* fillStyle = qzCopyString(BrushStyleName(brush ? brush->GetStyle() : qzSOLID));
    // The checkbox stands for shadow mode 2 alone. A shape in another mode shows it unticked, and
    // accepting the form then writes mode 0.
    Bool shadow = shape->GetShadowMode() == 2;
    Bool fixedWidth = shape->GetFixedWidth(), fixedHeight = shape->GetFixedHeight();
    Bool useAttachments = shape->GetAttachmentMode(), spaceAttachments = shape->GetSpaceAttachments();
    float width = 0, height = 0;
    shape->GetBoundingBoxMax(&width, &height);
    // Kept so that the accepted branch can tell a real size change from an untouched field and
    // skip the resize when neither value moved.
    const float oldWidth = width, oldHeight = height;
    Bool accepted = FALSE;

    vkHelpForm* form = NewAnsweredForm("Node symbols", &accepted);
    const long above = qzFORM_LABEL_ABOVE;
    form->Add(qzMakeFormString("Outline colour", &outlineColour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames),
                               nullptr, above, 150));
    form->Add(qzMakeFormString("Fill colour", &fillColour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr,
                               above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Outline style", &outlineStyle, qzFORM_CHOICE, ShapeNameChoices(OutlineStyleNames),
                               nullptr, above, 150));
    form->Add(qzMakeFormString("Fill style", &fillStyle, qzFORM_CHOICE, ShapeNameChoices(BrushStyleNames), nullptr,
                               above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormInt("Outline width", &outlineWidth, qzFORM_TEXT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormFloat("Width", &width, qzFORM_TEXT, nullptr, nullptr, above, 150));
    form->Add(qzMakeFormFloat("Height", &height, qzFORM_TEXT, nullptr, nullptr, above, 150));
    // One row per checkbox, in display order. The flag pointers refer to the locals above, which
    // are read back after the dialog closes.
    const struct {
        const char* label;
        Bool* flag;
    } checks[] = {{"Use attachments", &useAttachments},
                  {"Space attachments", &spaceAttachments},
                  {"Shadow", &shadow},
                  {"Fixed width", &fixedWidth},
                  {"Fixed height", &fixedHeight}};
    for (const auto& check : checks) {
        form->Add(qzMakeFormNewLine());
        form->Add(qzMakeFormBool(check.label, check.flag, qzFORM_CHECKBOX, nullptr, nullptr, above));
    }

    // The record found for the shape may describe a different shape, in which case the shape's own
    // client data is used instead. The record serves only to put the image's name in the title.
    vkImageRecord* record = GetImageRecord(shape);
    if (record && record->shape != shape)
        record = (vkImageRecord*)shape->GetClientData();
    std::string title = record && record->GetImageName() ? std::string(qzString("Properties for %s", record->GetImageName()))
                                                         : std::string("Image properties");
    vkPropertyDialog* dialog = vkPropertyDialog::Make(form, this, title.c_str());
    dialog->TakeForm();
    dialog->NewLine();
    // The previous pointer is saved and put back after ShowModal, so a properties dialog opened
    // while another is open does not leave the outer one's buttons without their shape.
    CanvasObject* outerShape = propertiesShape;
    propertiesShape = shape;
    new qzButton(dialog, OnAttachmentPointsButton, "Attachment points...");
    // The colour assignment dialog works on a DrawnObject's metafile, so other kinds of shape do
    // not get the button.
    if (shape->IsKindOf(QZ_CLASSINFO(DrawnObject)))
        new qzButton(dialog, OnMetafileColoursButton, "Metafile colour assignment...");
    dialog->ShowModal();
    propertiesShape = outerShape;

    // Cancel leaves the shape as it was: a style the dialog does not offer, or a colour without a
    // name, stays, and the symbol is not modified.
    if (accepted) {
        shape->SetShadowMode(shadow ? 2 : 0, FALSE);
        shape->SetFixedSize(fixedWidth, fixedHeight);
        shape->SetAttachmentMode(useAttachments);
        shape->SetSpaceAttachments(spaceAttachments);
        // The form works with style names, while the pen and brush lists take codes, so both names
        // are translated back here.
        int penCode = PenStyleFromName(outlineStyle);
        int brushCode = BrushStyleCode(fillStyle);
        // An empty colour name, which is what an unnamed colour starts with, skips the lookup. The
        // shape then gets the stock black pen, and by the same rule the stock white brush for its
        // fill.
        qzPen* newPen = GlobalPenList && *outlineColour ? GlobalPenList->FindOrCreatePen(outlineColour, outlineWidth, penCode)
                                                        : nullptr;
        qzBrush* newBrush =
            GlobalBrushList && *fillColour ? GlobalBrushList->FindOrCreateBrush(fillColour, brushCode) : nullptr;
        shape->SetPen(newPen ? newPen : StockBlackPen);
        shape->SetBrush(newBrush ? newBrush : StockWhiteBrush);
        qzDC* dc = canvas ? canvas->GetDC() : nullptr;
        if (dc)
            dc->BeginDrawing();
        // The shape is erased while it still has its old size. After SetSize the old area could no
        // longer be worked out from the shape.
        if (shape->GetCanvas())
            shape->Erase();
        // A resize redraws the whole canvas, while a change of colour or style alone redraws just
        // this shape. Changing a width from 60 to 80, for instance, takes the first branch.
        if (width != oldWidth || height != oldHeight) {
            shape->SetSize(width, height, TRUE);
            if (canvas)
                canvas->Redraw();
        } else if (shape->GetCanvas()) {
            shape->Draw();
        }
        if (dc)
            dc->EndDrawing();
        // Set on acceptance even if every value stayed the same, because the fields are not
        // compared one by one.
        modified = TRUE;
    }
    delete[] outlineColour;
    delete[] fillColour;
    delete[] outlineStyle;
    delete[] fillStyle;
}

// The dialog is not deleted here: its OK and Cancel handlers queue it through Dismiss. The busy
// cursor covers only the construction and ends before the dialog is shown.
void vkSymbolEditor::EditAttachmentPoints(CanvasObject* shape, qzWindow* parent)
{
    qzBeginBusyCursor();
    vkAttachmentPointDialog* dialog =
        new vkAttachmentPointDialog(shape, parent, "Attachment point editor", TRUE, 10, 10, 500, 500);
    qzEndBusyCursor();
    dialog->Show(TRUE);
}

void vkSymbolEditor::AssignMetafileColours(CanvasObject* shape, qzWindow* parent)
{
    // This check makes the cast to DrawnObject below valid, whichever caller supplies the shape.
    if (!shape || !shape->IsKindOf(QZ_CLASSINFO(DrawnObject)))
        return;
    qzBeginBusyCursor();
    vkMetafileColourDialog* dialog =
        new vkMetafileColourDialog((DrawnObject*)shape, parent, "Metafile colour assignment", TRUE, 10, 10, 500, 500);
    qzEndBusyCursor();
    dialog->Show(TRUE);
}

// ---- "Attachment point editor" ----

vkAttachmentPointDialog::vkAttachmentPointDialog(CanvasObject* editedShape, qzWindow* parent, const char* title,
                                                 Bool modal, int x, int y, int width, int height)
    : qzDialogBox(parent, title, modal, x, y, width, height), pointList(nullptr), idText(nullptr), xText(nullptr),
      yText(nullptr), shape(editedShape), currentPoint(nullptr), nextAttachmentId(0)
{
    UseDialogFonts(this, TRUE);
    new qzButton(this, Forward<vkAttachmentPointDialog, &vkAttachmentPointDialog::OnOk>, "OK");
    new qzButton(this, Forward<vkAttachmentPointDialog, &vkAttachmentPointDialog::OnCancel>, "Cancel");
    new qzButton(this, OnAttachmentHelp, "Help");
    NewLine();
    float w = 0, h = 0;
    // The image size is shown as a guide for choosing the X and Y offsets. It is read once, when
    // the dialog is built.
    shape->GetBoundingBoxMax(&w, &h);
    new qzMessage(this, qzString("Image is %.2f units wide and %.2f units high", w, h));
    NewLine();
    pointList = new qzListBox(this, Forward<vkAttachmentPointDialog, &vkAttachmentPointDialog::OnSelectEntry>,
                              "Attachment points", qzSINGLE, -1, -1, 200, 150);
    NewLine();
    idText = new qzText(this, nullptr, "Attachment id", "", -1, -1, 100, -1);
    xText = new qzText(this, nullptr, "X offset", "", -1, -1, 100, -1);
    yText = new qzText(this, nullptr, "Y offset", "", -1, -1, 100, -1);
    NewLine();
    new qzButton(this, Forward<vkAttachmentPointDialog, &vkAttachmentPointDialog::OnNew>, "New");
    new qzButton(this, Forward<vkAttachmentPointDialog, &vkAttachmentPointDialog::OnDelete>, "Delete");

    // A starting value for a shape with no points, where the count of 0 gives -1 and is raised to
    // 0. As soon as there are points, the loop below overwrites it.
    nextAttachmentId = shape->GetNumberOfAttachments() - 1;
    if (nextAttachmentId < 0)
        nextAttachmentId = 0;
    // Each point is copied into the dialog's own list, so editing and deleting leave the shape
    // alone. The counter ends at the id of the last point in the list: ids 0, 1, 2 leave it at 2,
    // and New then hands out 3.
    for (qzNode* node = shape->GetAttachments().First(); node; node = node->Next()) {
        AttachmentPoint* point = (AttachmentPoint*)node->Data();
        points.Append(new AttachmentPoint(point->id, point->x, point->y));
        nextAttachmentId = point->id;
    }
    // Needs both the copied points and the created text fields, since it also selects the first
    // point and shows its values.
    FillList();
    Fit();
    Centre(qzBOTH);
}

vkAttachmentPointDialog::~vkAttachmentPointDialog()
{
    DiscardPoints();
}

// Unlinks each node before freeing its point, and leaves the list empty. It can therefore run more
// than once, as it does when Cancel is followed by the destructor. Clearing currentPoint stops
// StoreFields from writing to freed memory.
void vkAttachmentPointDialog::DiscardPoints()
{
    while (qzNode* node = points.First()) {
        AttachmentPoint* point = (AttachmentPoint*)node->Data();
        points.DeleteNode(node);
        delete point;
    }
    currentPoint = nullptr;
}

Bool vkAttachmentPointDialog::OnClose()
{
    DiscardPoints();
    return qzDialogBox::OnClose();
}

// Each row carries its point as client data, which is how OnSelectEntry and OnDelete get from a
// row to a point. currentPoint is set here directly, to match the selected first row, or to null
// when there are no points.
void vkAttachmentPointDialog::FillList()
{
    pointList->Clear();
    for (qzNode* node = points.First(); node; node = node->Next()) {
        AttachmentPoint* point = (AttachmentPoint*)node->Data();
        pointList->Append(qzString("%d", point->id), (char*)point);
    }
    if (qzNode* first = points.First()) {
        pointList->SetSelection(0, TRUE);
        currentPoint = (AttachmentPoint*)first->Data();
    } else {
        currentPoint = nullptr;
    }
    ShowFields();
}

// Without a current point the fields are only disabled and keep their old text. That is why
// OnDelete blanks them itself.
void vkAttachmentPointDialog::ShowFields()
{
    if (currentPoint) {
        idText->SetValue(qzString("%d", currentPoint->id));
        xText->SetValue(qzString("%.2f", currentPoint->x));
        yText->SetValue(qzString("%.2f", currentPoint->y));
    }
    idText->Enable(currentPoint != nullptr);
    xText->Enable(currentPoint != nullptr);
    yText->Enable(currentPoint != nullptr);
}

// Copies the fields into the point they were shown for, so it must run before currentPoint
// changes. An empty field leaves the old value in place, while text that does not begin with a
// number is read by atoi and atof as 0.
void vkAttachmentPointDialog::StoreFields()
{
    if (!currentPoint)
        return;
    const char* id = idText->GetValue();
    if (id && *id)
        currentPoint->id = atoi(id);
    const char* x = xText->GetValue();
    if (x && *x)
        currentPoint->x = (float)atof(x);
    const char* y = yText->GetValue();
    if (y && *y)
        currentPoint->y = (float)atof(y);
}

void vkAttachmentPointDialog::OnSelectEntry()
{
    // The fields still belong to the previously selected point here. Storing them after the switch
    // would write its values into the newly chosen one.
    StoreFields();
    int row = pointList->GetSelection();
    currentPoint = row >= 0 ? (AttachmentPoint*)pointList->GetClientData(row) : nullptr;
    ShowFields();
}

void vkAttachmentPointDialog::OnNew()
{
    StoreFields();
    // Raised before use, so the counter holds the id given out last. With 3 as the last id, the
    // new point gets 4 and starts at offset (0, 0).
    nextAttachmentId++;
    AttachmentPoint* point = new AttachmentPoint(nextAttachmentId, 0.0f, 0.0f);
    points.Append(point);
    pointList->Append(qzString("%d", point->id), (char*)point);
    pointList->SetSelection(pointList->Number() - 1, TRUE);
    // Set directly together with the selection, so that ShowFields shows the new point and the
    // next StoreFields writes to it.
    currentPoint = point;
    ShowFields();
}

void vkAttachmentPointDialog::OnDelete()
{
    int row = pointList->GetSelection();
    if (row < 0)
        return;
    AttachmentPoint* point = (AttachmentPoint*)pointList->GetClientData(row);
    if (point) {
        // The counter steps back only when the point with the latest id goes and that id is above
        // 4. Deleting 7 while the counter is 7 makes New give 7 again, whereas deleting 4 leaves
        // the counter at 4 and New gives 5.
        if (point->id == nextAttachmentId && point->id > 4)
            nextAttachmentId--;
        points.DeleteObject(point);
        delete point;
    }
    // Cleared before the row goes, so nothing that follows can store the fields into the freed
    // point. No other row is selected in its place, and the fields end up blank and disabled.
    currentPoint = nullptr;
    pointList->Delete(row);
    idText->SetValue("");
    xText->SetValue("");
    yText->SetValue("");
    ShowFields();
}

void vkAttachmentPointDialog::OnOk()
{
    Show(FALSE);
    // Picks up edits still in the text fields, which otherwise reach the point only when another
    // row is chosen or New is pressed. It must come before the points leave the list.
    StoreFields();
    shape->ClearAttachments();
    // The points themselves move to the shape, not copies of them. Each node is taken out of the
    // working list first, so the destructor's DiscardPoints finds nothing left to free.
    while (qzNode* node = points.First()) {
        AttachmentPoint* point = (AttachmentPoint*)node->Data();
        points.DeleteNode(node);
        shape->GetAttachments().Append(point);
    }
    currentPoint = nullptr;
    Dismiss(this);
}

void vkAttachmentPointDialog::OnCancel()
{
    DiscardPoints();
    Dismiss(this);
}

// ---- "Metafile colour assignment" ----

std::string DescribeDrawOp(int number, DrawOp* op)
{
    // Only operations in this range of kinds are read as OpSetGDI, so the test relies on the
    // enumerators from DRAWOP_SET_PEN to DRAWOP_SET_BK_MODE staying together. As an example,
    // operation 3 setting the pen with index 2 reads "3) Set pen (2)".
    long index = op->GetKind() >= DRAWOP_SET_PEN && op->GetKind() <= DRAWOP_SET_BK_MODE ? ((OpSetGDI*)op)->gdiIndex : 0;
    switch (op->GetKind()) {
    case DRAWOP_SET_PEN:
        return (const char*)qzString("%d) Set pen (%ld)", number, index);
    case DRAWOP_SET_BRUSH:
        return (const char*)qzString("%d) Set brush (%ld)", number, index);
    case DRAWOP_SET_FONT:
        return (const char*)qzString("%d) Set font (UNSUPPORTED)", number);
    case DRAWOP_SET_TEXT_COLOUR:
        return (const char*)qzString("%d) Set text colour", number);
    case DRAWOP_SET_BK_MODE:
        return (const char*)qzString("%d) Set background mode", number);
    case DRAWOP_SET_CLIPPING_RECT:
        return (const char*)qzString("%d) Set clipping rectangle", number);
    case DRAWOP_DESTROY_CLIPPING_RECT:
        return (const char*)qzString("%d) Destroy clipping rectangle", number);
    case DRAWOP_DRAW_LINE:
        return (const char*)qzString("%d) Draw line", number);
    case DRAWOP_DRAW_POLYLINE:
        return (const char*)qzString("%d) Draw polyline", number);
    case DRAWOP_DRAW_POLYGON:
        return (const char*)qzString("%d) Draw polygon", number);
    case DRAWOP_DRAW_RECT:
        return (const char*)qzString("%d) Draw rectangle", number);
    case DRAWOP_DRAW_ROUNDED_RECT:
        return (const char*)qzString("%d) Draw rounded rectangle", number);
    case DRAWOP_DRAW_ELLIPSE:
        return (const char*)qzString("%d) Draw ellipse", number);
    case DRAWOP_DRAW_POINT:
        return (const char*)qzString("%d) Draw point", number);
    case DRAWOP_DRAW_ARC:
        return (const char*)qzString("%d) Draw arc (UNSUPPORTED)", number);
    case DRAWOP_DRAW_TEXT:
        return (const char*)qzString("%d) Draw text", number);
    default:
        return (const char*)qzString("%d) Unrecognised operation", number);
    }
}

vkMetafileColourDialog::vkMetafileColourDialog(DrawnObject* drawn, qzWindow* parent, const char* title, Bool modal,
                                               int x, int y, int width, int height)
    : qzDialogBox(parent, title, modal, x, y, width, height), operationList(nullptr), outlineList(nullptr),
      fillList(nullptr), shape(drawn)
{
    UseDialogFonts(this, TRUE);
    new qzButton(this, Forward<vkMetafileColourDialog, &vkMetafileColourDialog::OnOk>, "OK");
    new qzButton(this, Forward<vkMetafileColourDialog, &vkMetafileColourDialog::OnCancel>, "Cancel");
    new qzButton(this, OnMetafileHelp, "Help");
    NewLine();
    operationList = new qzListBox(this, NoSelectionWork, "Operations", qzSINGLE, -1, -1, 200, 150);
    outlineList = new qzListBox(this, NoSelectionWork, "Outline operations", qzSINGLE, -1, -1, 150, 150);
    fillList = new qzListBox(this, NoSelectionWork, "Fill operations", qzSINGLE, -1, -1, 150, 150);
    NewLine();
    // The Add buttons are lined up under their lists by reusing the lists' x positions. The first
    // one is placed with a y of -1, and its actual y is then read back so that the second lands on
    // the same row.
    int outlineX = 0, fillX = 0, unused = 0;
    outlineList->GetPosition(&outlineX, &unused);
    fillList->GetPosition(&fillX, &unused);
    int buttonY = -1;
    qzButton* add = new qzButton(this, Forward<vkMetafileColourDialog, &vkMetafileColourDialog::AddToOutline>, "Add",
                                 outlineX, buttonY);
    add->GetPosition(&unused, &buttonY);
    // Clear empties only the list box. The metafile keeps its indices until OnOk copies the lists
    // over.
    new qzButton(this,
                 [](qzWindow& item, qzCommandEvent&) { ((vkMetafileColourDialog*)item.GetParent())->outlineList->Clear(); },
                 "Clear");
    new qzButton(this, Forward<vkMetafileColourDialog, &vkMetafileColourDialog::AddToFill>, "Add", fillX, buttonY);
    new qzButton(this,
                 [](qzWindow& item, qzCommandEvent&) { ((vkMetafileColourDialog*)item.GetParent())->fillList->Clear(); },
                 "Clear");

    DrawnMetaFile& metafile = shape->GetMetaFile();
    int number = 1;
    // The rows number the operations from 1 and point at the metafile's own DrawOp objects, which
    // this dialog must not delete.
    for (qzNode* node = metafile.GetOps().First(); node; node = node->Next(), number++)
        operationList->Append(DescribeDrawOp(number, (DrawOp*)node->Data()).c_str(), (char*)node->Data());
    // In these two lists the client data is the object index itself, stored in the pointer value
    // rather than pointing at anything. It must never be dereferenced, and OnOk casts it back the
    // same way.
    for (long index : metafile.GetOutlineObjects())
        outlineList->Append(qzString("%ld", index), (char*)(intptr_t)index);
    for (long index : metafile.GetFillObjects())
        fillList->Append(qzString("%ld", index), (char*)(intptr_t)index);
    Fit();
    Centre(qzBOTH);
}

vkMetafileColourDialog::~vkMetafileColourDialog() = default;

Bool vkMetafileColourDialog::OnClose()
{
    return qzDialogBox::OnClose();
}

namespace {

// Appends the operation's object index to the list unless it is there.
void AddObjectIndex(qzListBox* list, DrawOp* op)
{
    // The cast is valid only for operations that set a GDI object, which both callers check first.
    // The duplicate test compares the index's text, so two operations setting the same object, say
    // index 2, produce one row.
    long index = ((OpSetGDI*)op)->gdiIndex;
    std::string text = (const char*)qzString("%ld", index);
    if (list->FindString(text.c_str()) >= 0)
        return;
    list->Append(text.c_str(), (char*)(intptr_t)index);
}

DrawOp* SelectedOp(qzListBox* list)
{
    int row = list->GetSelection();
    return row >= 0 ? (DrawOp*)list->GetClientData(row) : nullptr;
}

}  // namespace

void vkMetafileColourDialog::AddToOutline()
{
    DrawOp* op = SelectedOp(operationList);
    if (!op)
        return;
    // Both pen and brush indices are accepted for the outline, and this check also guards the cast
    // in AddObjectIndex.
    if (op->GetKind() != DRAWOP_SET_PEN && op->GetKind() != DRAWOP_SET_BRUSH) {
        qzMessageBox("Can only assign pen and brush operations to outline!", "Warning", qzOK, this);
        return;
    }
    AddObjectIndex(outlineList, op);
}

void vkMetafileColourDialog::AddToFill()
{
    DrawOp* op = SelectedOp(operationList);
    if (!op)
        return;
    // Stricter than AddToOutline: a pen operation is refused here with a warning, and the list
    // stays unchanged.
    if (op->GetKind() != DRAWOP_SET_BRUSH) {
        qzMessageBox("Can only assign brush operations to fill!", "Warning", qzOK, this);
        return;
    }
    AddObjectIndex(fillList, op);
}

void vkMetafileColourDialog::OnOk()
{
    Show(FALSE);
    DrawnMetaFile& metafile = shape->GetMetaFile();
    std::vector<long>& outline = metafile.GetOutlineObjects();
    // The vectors are references into the metafile, so clearing and refilling them changes the
    // shape directly. An empty list box therefore removes every assignment of its kind.
    outline.clear();
    for (int i = 0; i < outlineList->Number(); i++)
        outline.push_back((long)(intptr_t)outlineList->GetClientData(i));
    std::vector<long>& fill = metafile.GetFillObjects();
    fill.clear();
    for (int i = 0; i < fillList->Number(); i++)
        fill.push_back((long)(intptr_t)fillList->GetClientData(i));
    Dismiss(this);
}

void vkMetafileColourDialog::OnCancel()
{
    // Nothing needs undoing, because additions and clearing touched only the list boxes, and their
    // rows own no memory.
    Dismiss(this);
}
