/*
 * Builds the window for editing one node or arc type, and the modal dialog for one text region.
 * Button presses reach free callbacks, which find the editor through the button's parent panel and
 * call its methods or the shared attribute functions. Attributes added or deleted reach the type
 * at once, while a typed name stays in its field until OnClose runs ApplyName. A kind's editor
 * adds its rows, calls PanelSize, makes its canvas at that height and ends with PlaceCanvas; later
 * resizes go through OnSize. The region dialog edits local copies of the region's settings and
 * turns codes into names and back through small tables.
 */
#include "app/definitions/TypeEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/ObjectDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "shapes/CanvasObject.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <string>

namespace {

void OnOkButton(qzWindow& item, qzCommandEvent&) { TypeEditorOf(item)->OnOk(); }
void OnLibrarian(qzWindow&, qzCommandEvent&) { ShowSymbolLibrarian(); }
void OnHelpButton(qzWindow& item, qzCommandEvent&) { TypeEditorOf(item)->ShowHelp(); }
void OnRegionSelected(qzWindow& item, qzCommandEvent&) { TypeEditorOf(item)->SelectRegion(); }
void OnRegionEdit(qzWindow& item, qzCommandEvent&) { TypeEditorOf(item)->EditSelectedRegion(); }
// Unlike deletion, adding an attribute is not refused while the definition is in use.
void OnAttributeNew(qzWindow& item, qzCommandEvent&)
{
    vkTypeEditor* editor = TypeEditorOf(item);
    NodeTypeEditorAddAttribute(editor->type, editor->attributeList, editor);
}
void OnAttributeEdit(qzWindow& item, qzCommandEvent&)
{
    vkTypeEditor* editor = TypeEditorOf(item);
    editor->type->RenameAttribute(editor->attributeList, editor);
}
void OnAttributeDelete(qzWindow& item, qzCommandEvent&)
{
    vkTypeEditor* editor = TypeEditorOf(item);
    NodeTypeEditorDeleteAttribute(editor->type, editor->attributeList, editor);
}

// ---- The region dialog's names ----

struct CodeName {
    int code;
    const char* name;
};

// Returns the table's own text or the fallback itself, so the caller must not free the result;
// callers that need to change it make a copy.
const char* NameOf(const CodeName* table, int count, int code, const char* otherwise)
{
    for (int i = 0; i < count; i++)
        if (table[i].code == code)
            return table[i].name;
    return otherwise;
}

// A null name skips the loop and gives the fallback. The comparison is exact, capitals included,
// so a choice spelled differently from its table entry would silently turn into the default code.
int CodeOf(const CodeName* table, int count, const char* name, int otherwise)
{
    for (int i = 0; name && i < count; i++)
        if (strcmp(table[i].name, name) == 0)
            return table[i].code;
    return otherwise;
}

// The defaults "None" (0), "Swiss" (74) and "Normal" (90) are left out of these tables and come
// from the fallbacks instead. Code 74, for example, matches no row of families, so it shows as
// "Swiss"; on the way back "Swiss" matches no row either and gives 74 again.
const CodeName formatModes[] = {{1, "Centre horizontally"}, {2, "Centre vertically"}, {3, "Centre both"}};
const CodeName families[] = {{71, "Decorative"}, {72, "Roman"}, {73, "Script"}, {75, "Modern"}};
const CodeName styles[] = {{93, "Italic"}, {94, "Slant"}};
const CodeName weights[] = {{91, "Light"}, {92, "Bold"}};
// Works on true arrays only: given a pointer, sizeof would measure the pointer and the count would
// be wrong.
#define COUNT(table) (int)(sizeof(table) / sizeof(table[0]))

// The texts offered in the dialog, each list ended by a null because no count goes with it. A new
// choice needs a row with the same spelling in the matching table above, or it is read back as the
// default.
const char* const formatModeChoices[] = {"Centre both", "Centre horizontally", "Centre vertically", "None", nullptr};
const char* const familyChoices[] = {"Roman", "Decorative", "Modern", "Swiss", "Script", nullptr};
const char* const styleChoices[] = {"Italic", "Slant", "Normal", nullptr};
const char* const weightChoices[] = {"Light", "Bold", "Normal", nullptr};

}  // namespace

// The casts are unchecked, so the item must sit directly on a vkTypeEditorPanel; a control of
// another window must not be passed.
vkTypeEditor* TypeEditorOf(qzWindow& item)
{
    // Button -> panel -> frame.
    return ((vkTypeEditorPanel*)item.GetParent())->editor;
}

// ---- The canvas ----

vkTypeEditorCanvas::vkTypeEditorCanvas(qzWindow* parent, int x, int y, int width, int height)
    : ObjectCanvas(parent, x, y, width, height)
{
}

void vkTypeEditorCanvas::OnPaint()
{
    // The base paints first, so that the captions land on top of the images and are not painted
    // over.
    ObjectCanvas::OnPaint();
    DrawCaptions();
}

void vkTypeEditorCanvas::DrawCaption(CanvasObject* shape, const char* text)
{
    qzDC* dc = GetDC();
    if (!shape || !dc)
        return;
    // The font has to be set before the text is measured, since the extent depends on it.
    if (DialogBoldFont)
        dc->SetFont(DialogBoldFont);
    float width = 0, height = 0;
    dc->GetTextExtent(text, &width, &height);
    int canvasWidth = 0, canvasHeight = 0;
    GetClientSize(&canvasWidth, &canvasHeight);
    // The x follows the shape and the y only the canvas height. Text 60 wide and 16 high, for a
    // shape at x 100 in a canvas 200 high, starts at 70 across and 164 down, which leaves 20 below
    // it.
    dc->DrawText(text, shape->GetX() - width / 2, canvasHeight - height - 20);
}

// ---- The panel ----

vkTypeEditorPanel::vkTypeEditorPanel(qzFrame* parent, vkTypeEditor* owner)
    : qzPanel(parent, 0, 0, 500, 500), editor(owner)
{
}

void vkTypeEditorPanel::OnDefaultAction(qzWindow* item)
{
    // The two common lists are handled here; other items are offered to the kind through
    // OnListDefault, and what it declines, like a null item, falls through to the base class.
    if (item && item == (qzWindow*)editor->attributeList)
        editor->type->RenameAttribute(editor->attributeList, editor);
    else if (item && item == (qzWindow*)editor->regionList)
        editor->EditSelectedRegion();
    else if (!item || !editor->OnListDefault(item))
        qzPanel::OnDefaultAction(item);
}

// ---- The editor ----

vkTypeEditor::vkTypeEditor(qzFrame* parent, const char* title, vkObjectDefinition* edited, int editorKind,
                           const char* keyword, std::initializer_list<vkTypeEditorButton> buttons)
    : qzFrame(parent, title, -1, -1, 600, 500, qzDEFAULT_FRAME), type(edited), kind(editorKind),
      helpKeyword(keyword)
{
    SetIcon(new qzIcon("symb_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));
    panel = new vkTypeEditorPanel(this, this);
    UseDialogFonts(panel, TRUE);
    new qzButton(panel, OnOkButton, "OK");
    for (const vkTypeEditorButton& button : buttons)
        new qzButton(panel, button.press, button.label);
    new qzButton(panel, OnLibrarian, "Symbol librarian");
    new qzButton(panel, OnHelpButton, "Help");
    panel->NewLine();
    nameField = new qzText(panel, nullptr, "Name", "", -1, -1, 250, -1, 0, "name");
    // Usage can change while the editor is open, so ApplyName tests it again before it changes the
    // type.
    if (InUse())
        nameField->Enable(FALSE);
    panel->NewLine();
    attributeList = new qzListBox(panel, nullptr, "Attributes", qzSINGLE, -1, -1, 240, 100, 0, nullptr, qzALWAYS_SB,
                                  "attributes");
    regionList = new qzListBox(panel, OnRegionSelected, "Text regions", qzSINGLE, -1, -1, 240, 100, 0, nullptr,
                               qzALWAYS_SB, "regions");
    // GetPosition wants both coordinates, but only the x of the region list is kept: its "Edit"
    // button and the kind's right-hand lists line up on it.
    int unused = 0;
    regionList->GetPosition(&rightColumn, &unused);
    panel->NewLine();
    new qzButton(panel, OnAttributeNew, "New");
    new qzButton(panel, OnAttributeEdit, "Edit");
    qzButton* last = new qzButton(panel, OnAttributeDelete, "Delete");
    int rowX = 0, rowY = 0;
    // The y of "Delete" puts the regions' "Edit" on the same row as the attribute buttons, but
    // under its own list.
    last->GetPosition(&rowX, &rowY);
    new qzButton(panel, OnRegionEdit, "Edit", rightColumn, rowY);
    panel->NewLine();
}

// To be called after the kind's last row and before its canvas is made: the height given back is
// where the canvas starts, and PlaceCanvas reads the same panel size again.
void vkTypeEditor::PanelSize(int* width, int* height)
{
    panel->NewLine();
    panel->Fit();
    panel->GetSize(width, height);
}

void vkTypeEditor::PlaceCanvas(int canvasHeight)
{
    // The canvas must exist by now, or the cursor is set on nothing.
    UpdateCursor();
    // The frame's own Fit counts its panels only, which would leave the canvas no room.
    int panelWidth = 0, panelHeight = 0;
    panel->GetSize(&panelWidth, &panelHeight);
    // A panel 180 high with a canvas of 250 gives a client height of 430.
    SetClientSize(panelWidth, panelHeight + canvasHeight);
}

void vkTypeEditor::OnSize(int, int)
{
    ObjectCanvas* canvas = ImageCanvas();
    // A resize may come before the kind has made its canvas; there is nothing to lay out then.
    if (!panel || !canvas)
        return;
    // The size OnSize is given may be the outer one (SetClientSize passes that): the client's counts.
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    int panelWidth = 0, panelHeight = 0;
    panel->GetSize(&panelWidth, &panelHeight);
    panel->SetSize(0, 0, width, panelHeight, 0);
    // The canvas takes what the panel leaves, but no negative height: with a client 150 high and a
    // panel of 180 it gets 0, not -30.
    canvas->SetSize(0, panelHeight, width, height > panelHeight ? height - panelHeight : 0, 0);
    // Comes last because the images are arranged for the canvas's new size.
    Rearrange();
}

Bool vkTypeEditor::InUse() const { return TypeEditorInUse(type); }

Bool vkTypeEditor::RefusedInUse(const char* action) { return TypeEditorRefusesInUse(type, action, this); }

void vkTypeEditor::UpdateCursor()
{
    // If the chosen cursor was not loaded, the canvas keeps the one it has.
    qzCursor* cursor = ClickPlaces() ? CrossCursor : HandCursor;
    if (ImageCanvas() && cursor)
        ImageCanvas()->SetCursor(cursor);
}

void vkTypeEditor::ShowHelp() { TypeEditorHelp(helpKeyword); }

// Applies nothing itself: the typed name is taken up in OnClose.
void vkTypeEditor::OnOk() { Close(FALSE); }

void vkTypeEditor::EditSelectedRegion()
{
    // The row is negative when nothing is selected. Whoever fills the list must attach the
    // vkRegionDefinition to each row as client data, since the cast below relies on it.
    int row = regionList->GetSelection();
    if (row >= 0)
        EditRegionProperties((vkRegionDefinition*)regionList->GetClientData(row), this);
}

void vkTypeEditor::FillFields()
{
    // A type without a name leaves the field empty, as the constructor made it.
    if (type->GetTypeName())
        nameField->SetValue(type->GetTypeName());
    TypeEditorFillAttributes(type, attributeList);
}

void vkTypeEditor::ApplyName()
{
    if (InUse())
        return;
    std::string typed = nameField->GetValue() ? nameField->GetValue() : "";
    vkDiagramDefinition* owner = type->GetDiagramDefinition();
    if (owner && !typed.empty()) {
        // The search covers the edited kind only, so a node type and an arc type may share a name.
        // Finding the edited type itself just means that the name was not changed.
        vkObjectDefinition* holder = kind == vkNODE_TYPE_EDITOR
                                         ? (vkObjectDefinition*)owner->FindNodeDefinition(typed.c_str())
                                         : (vkObjectDefinition*)owner->FindArcDefinition(typed.c_str());
        // Objects and handlers find types by name: two of one kind and name cannot be.
        if (holder && holder != type) {
            qzMessageBox("Sorry, that name is in use.", "Warning", qzOK, this);
            // The type keeps its former name. Nothing is returned to OnClose, so the editor still
            // closes after the warning.
            return;
        }
    }
    type->SetTypeName(typed.c_str());
    if (owner)
        owner->RebuildAnnotations();
}

Bool vkTypeEditor::OnClose()
{
    // Done first, while the name field and the type are both still there to be read.
    ApplyName();
    // Only the editor the manager has on record reports its closing; another one must not do so in
    // its place.
    if (DiagramTypeManager && DiagramTypeManager->typeEditor == this)
        DiagramTypeManager->TypeEditorClosed();
    CloseParts();
    return TRUE;
}

vkTypeEditor* OpenTypeEditor(int kind)
{
    // The kind must match because callers may cast the result on to that kind's own class.
    if (!DiagramTypeManager || !DiagramTypeManager->typeEditor || DiagramTypeManager->editorKind != kind)
        return nullptr;
    return (vkTypeEditor*)DiagramTypeManager->typeEditor;
}

// ---- Both editors' windows ----

void TypeEditorHelp(const char* keyword)
{
    qzBeginBusyCursor();
    ShowHelpKeyword(keyword);
    qzEndBusyCursor();
}

// ---- Attributes ----

void TypeEditorFillAttributes(vkObjectDefinition* type, qzListBox* list)
{
    // Emptying the list first lets this be called again after any change, but the selection is
    // lost with the old rows.
    list->Clear();
    for (qzNode* node = type->attributes.First(); node; node = node->Next())
        list->Append(qzStringList::StringAt(node));
}

Bool TypeEditorInUse(vkObjectDefinition* type)
{
    vkDiagramDefinition* current = DiagramTypeManager ? DiagramTypeManager->current : nullptr;
    if (!current && type)
        current = type->GetDiagramDefinition();
    // With neither a current diagram type nor an owner the answer is FALSE, and nothing is
    // refused.
    return current && current->IsInUse();
}

void NodeTypeEditorAddAttribute(vkObjectDefinition* type, qzListBox* attributeList, qzWindow* editor)
{
    char* answer = qzGetTextFromUser("Enter new attribute name", "Text input", "", editor);
    if (!answer)
        return;
    // FixReservedAttributeName changes the characters in place, so it works on a copy. The
    // duplicate test, the list and the type must all use the name as it stands after that call.
    qzString name(answer);
    FixReservedAttributeName(name.GetData());
    // Two attributes of one name cannot both keep their values in an object clause.
    if (type->attributes.Member(name)) {
        qzMessageBox("That name has already been used.", "Warning", qzOK, editor);
        return;
    }
    attributeList->Append(name);
    // Rows count from 0: after a third name is appended, row 2 is selected.
    attributeList->SetSelection(attributeList->Number() - 1, TRUE);
    type->attributes.Add(name);
}

Bool TypeEditorRefusesInUse(vkObjectDefinition* type, const char* action, qzWindow* parent)
{
    if (!TypeEditorInUse(type))
        return FALSE;
    // The action is a verb phrase that completes the sentence: "delete an attribute" gives "Cannot
    // delete an attribute since the definition is in use."
    ReportWarning(qzString("Cannot %s since the definition is in use.", action), parent);
    return TRUE;
}

void NodeTypeEditorDeleteAttribute(vkObjectDefinition* type, qzListBox* attributeList, qzWindow* editor)
{
    if (TypeEditorRefusesInUse(type, "delete an attribute", editor))
        return;
    int row = attributeList->GetSelection();
    if (row < 0)
        return;
    // The row's text is the key for the deletion, which works because NodeTypeEditorAddAttribute
    // lets no name in twice.
    qzString name(attributeList->GetString(row));
    type->attributes.Delete(name);
    TypeEditorFillAttributes(type, attributeList);
}


// ---- The region dialog ----

const char* RegionFormatModeName(int mode) { return NameOf(formatModes, COUNT(formatModes), mode, "None"); }
// Gives the mode without bit 4; EditRegionProperties adds that bit from the "Fit to contents" box.
int RegionFormatModeCode(const char* name) { return CodeOf(formatModes, COUNT(formatModes), name, 0); }
const char* RegionFontFamilyName(int family) { return NameOf(families, COUNT(families), family, "Swiss"); }
int RegionFontFamilyCode(const char* name) { return CodeOf(families, COUNT(families), name, 74); }
const char* RegionFontStyleName(int style) { return NameOf(styles, COUNT(styles), style, "Normal"); }
int RegionFontStyleCode(const char* name) { return CodeOf(styles, COUNT(styles), name, 90); }
const char* RegionFontWeightName(int weight) { return NameOf(weights, COUNT(weights), weight, "Normal"); }
int RegionFontWeightCode(const char* name) { return CodeOf(weights, COUNT(weights), name, 90); }

int EditRegionProperties(vkRegionDefinition* region, qzWindow* parent)
{
    // One number holds the centring mode and the fit flag. A formatMode of 6 splits into fit and
    // 2, "Centre vertically", and is put together again below as 2 | 4.
    Bool fit = (region->formatMode & 4) != 0;
    // The form gets the addresses of these variables and may put other strings in them. Each
    // therefore starts as a heap copy, even of a constant, so that the delete[] calls at the end
    // suit whatever they hold.
    char* format = qzCopyString(region->GetFormatString() ? region->GetFormatString() : "");
    char* mode = qzCopyString(RegionFormatModeName(region->formatMode & ~4));
    // A region without a font starts from 10 points, family 74 and 90 for style and weight, the
    // same defaults the name tables fall back on.
    int pointSize = region->font ? region->font->GetPointSize() : 10;
    char* colour = qzCopyString(region->GetTextColour() ? region->GetTextColour() : "BLACK");
    char* family = qzCopyString(RegionFontFamilyName(region->font ? region->font->GetFamily() : 74));
    char* style = qzCopyString(RegionFontStyleName(region->font ? region->font->GetStyle() : 90));
    char* weight = qzCopyString(RegionFontWeightName(region->font ? region->font->GetWeight() : 90));

    vkHelpForm* form = new vkHelpForm("Regions");
    const long above = qzFORM_LABEL_ABOVE;
    form->Add(qzMakeFormString("Format string", &format, qzFORM_TEXT, nullptr, nullptr, above, 350));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Format mode", &mode, qzFORM_CHOICE, ShapeNameChoices(formatModeChoices), nullptr,
                               above, 180));
    form->Add(qzMakeFormInt("Point size", &pointSize, qzFORM_TEXT, nullptr, nullptr, above, 180));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Text colour", &colour, qzFORM_CHOICE, ShapeNameChoices(ShapeColourNames), nullptr,
                               above, 180));
    form->Add(qzMakeFormString("Font family", &family, qzFORM_CHOICE, ShapeNameChoices(familyChoices), nullptr,
                               above, 180));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormString("Font style", &style, qzFORM_CHOICE, ShapeNameChoices(styleChoices), nullptr, above,
                               180));
    form->Add(qzMakeFormString("Font weight", &weight, qzFORM_CHOICE, ShapeNameChoices(weightChoices), nullptr,
                               above, 180));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormBool("Fit to contents", &fit, qzFORM_CHECKBOX));

    const char* name = region->GetName() ? region->GetName() : "[unknown]";
    // The dialog must be modal: the form points at local variables, which are read as soon as this
    // call returns.
    vkPropertyDialog::ShowForm(form, parent, qzString("Properties for region %s", name), FALSE, 10, 10, 500, 500);

    // Cancel leaves the variables as they were, so the region is rebuilt unchanged.
    region->formatMode = RegionFormatModeCode(mode) | (fit ? 4 : 0);
    // The font comes from the shared list, which may hand the same one to other users, so the
    // region's former font is replaced but not deleted. Without a list the region keeps the font
    // it has.
    if (GlobalFontList)
        region->font = GlobalFontList->FindOrCreateFont(pointSize, RegionFontFamilyCode(family),
                                                        RegionFontStyleCode(style), RegionFontWeightCode(weight),
                                                        FALSE);
    region->SetFormatString(format);
    region->SetTextColour(colour);
    delete[] format;
    delete[] mode;
    delete[] colour;
    delete[] family;
    delete[] style;
    delete[] weight;
    // The result is the same after OK and after Cancel, so a caller cannot tell them apart by it.
    return 1;
}
