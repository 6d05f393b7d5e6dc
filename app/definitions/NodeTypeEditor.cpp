#include "app/definitions/NodeTypeEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/DropSiteEditor.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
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
#include "shapes/LineObject.h"
#include "shapes/ShapePropertyForm.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <string>

namespace {

vkNodeTypeEditor* EditorOf(qzWindow& item)
{
    // Button -> panel -> frame.
    return ((vkNodeTypeEditorPanel*)item.GetParent())->editor;
}

// The librarian's selected symbol when it is a node symbol, else null.
vkSymbol* SelectedNodeSymbol()
{
    vkSymbol* symbol = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
    if (!symbol || !symbol->GetShape() || symbol->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject)))
        return nullptr;
    return symbol;
}

void OnOk(qzWindow& item, qzCommandEvent&) { EditorOf(item)->Close(FALSE); }
void OnImageProperties(qzWindow& item, qzCommandEvent&)
{
    vkNodeTypeEditor* editor = EditorOf(item);
    editor->nodeType->EditImageProperties(editor, editor->image);
}
void OnDropSites(qzWindow& item, qzCommandEvent&)
{
    vkNodeTypeEditor* editor = EditorOf(item);
    editor->nodeType->EditDropSites(editor, editor->image);
}
void OnContainment(qzWindow& item, qzCommandEvent&)
{
    vkNodeTypeEditor* editor = EditorOf(item);
    editor->nodeType->EditContainment(editor);
}
void OnLibrarian(qzWindow&, qzCommandEvent&) { ShowSymbolLibrarian(); }
void OnHelp(qzWindow&, qzCommandEvent&)
{
    TypeEditorHelp("Node Type Editor");
}
void OnRegionSelected(qzWindow& item, qzCommandEvent&) { EditorOf(item)->SelectRegion(); }
void OnRegionEdit(qzWindow& item, qzCommandEvent&) { EditorOf(item)->EditSelectedRegion(); }
void OnAttributeNew(qzWindow& item, qzCommandEvent&)
{
    vkNodeTypeEditor* editor = EditorOf(item);
    NodeTypeEditorAddAttribute(editor->nodeType, editor->attributeList, editor);
}
void OnAttributeEdit(qzWindow& item, qzCommandEvent&)
{
    vkNodeTypeEditor* editor = EditorOf(item);
    editor->nodeType->RenameAttribute(editor->attributeList, editor);
}
void OnAttributeDelete(qzWindow& item, qzCommandEvent&)
{
    vkNodeTypeEditor* editor = EditorOf(item);
    NodeTypeEditorDeleteAttribute(editor->nodeType, editor->attributeList, editor);
}

// ---- The region dialog's names ----

struct CodeName {
    int code;
    const char* name;
};

const char* NameOf(const CodeName* table, int count, int code, const char* otherwise)
{
    for (int i = 0; i < count; i++)
        if (table[i].code == code)
            return table[i].name;
    return otherwise;
}

int CodeOf(const CodeName* table, int count, const char* name, int otherwise)
{
    for (int i = 0; name && i < count; i++)
        if (strcmp(table[i].name, name) == 0)
            return table[i].code;
    return otherwise;
}

const CodeName formatModes[] = {{1, "Centre horizontally"}, {2, "Centre vertically"}, {3, "Centre both"}};
const CodeName families[] = {{71, "Decorative"}, {72, "Roman"}, {73, "Script"}, {75, "Modern"}};
const CodeName styles[] = {{93, "Italic"}, {94, "Slant"}};
const CodeName weights[] = {{91, "Light"}, {92, "Bold"}};
#define COUNT(table) (int)(sizeof(table) / sizeof(table[0]))

const char* const formatModeChoices[] = {"Centre both", "Centre horizontally", "Centre vertically", "None", nullptr};
const char* const familyChoices[] = {"Roman", "Decorative", "Modern", "Swiss", "Script", nullptr};
const char* const styleChoices[] = {"Italic", "Slant", "Normal", nullptr};
const char* const weightChoices[] = {"Light", "Bold", "Normal", nullptr};

}  // namespace

const char* RegionFormatModeName(int mode) { return NameOf(formatModes, COUNT(formatModes), mode, "None"); }
int RegionFormatModeCode(const char* name) { return CodeOf(formatModes, COUNT(formatModes), name, 0); }
const char* RegionFontFamilyName(int family) { return NameOf(families, COUNT(families), family, "Swiss"); }
int RegionFontFamilyCode(const char* name) { return CodeOf(families, COUNT(families), name, 74); }
const char* RegionFontStyleName(int style) { return NameOf(styles, COUNT(styles), style, "Normal"); }
int RegionFontStyleCode(const char* name) { return CodeOf(styles, COUNT(styles), name, 90); }
const char* RegionFontWeightName(int weight) { return NameOf(weights, COUNT(weights), weight, "Normal"); }
int RegionFontWeightCode(const char* name) { return CodeOf(weights, COUNT(weights), name, 90); }

int EditRegionProperties(vkRegionDefinition* region, qzWindow* parent)
{
    Bool fit = (region->formatMode & 4) != 0;
    char* format = qzCopyString(region->GetFormatString() ? region->GetFormatString() : "");
    char* mode = qzCopyString(RegionFormatModeName(region->formatMode & ~4));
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
    vkPropertyDialog* dialog = new vkPropertyDialog(form, parent, qzString("Properties for region %s", name), TRUE, 10,
                                                    10, 500, 500, qzDEFAULT_DIALOG_STYLE, "dialogBox");
    if (DialogBoldFont)
        dialog->SetLabelFont(DialogBoldFont);
    if (DialogFont)
        dialog->SetButtonFont(DialogFont);
    form->AssociatePanel(dialog);
    form->SetWindow(dialog);
    dialog->Fit();
    dialog->Show(TRUE);

    // Cancel leaves the variables as they were, so the region is rebuilt unchanged.
    region->formatMode = RegionFormatModeCode(mode) | (fit ? 4 : 0);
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
    return 1;
}

// ---- Both editors' windows ----

void TypeEditorStylePanel(qzPanel* panel)
{
    panel->SetLabelPosition(qzVERTICAL);
    if (DialogBoldFont)
        panel->SetLabelFont(DialogBoldFont);
    if (DialogFont)
        panel->SetButtonFont(DialogFont);
}

void TypeEditorHelp(const char* keyword)
{
    qzBeginBusyCursor();
    ShowHelpKeyword(keyword);
    qzEndBusyCursor();
}

void TypeEditorLayOut(qzPanel* panel, qzWindow* canvas, int width, int height)
{
    if (!panel || !canvas)
        return;
    int panelWidth = 0, panelHeight = 0;
    panel->GetSize(&panelWidth, &panelHeight);
    panel->SetSize(0, 0, width, panelHeight, 0);
    canvas->SetSize(0, panelHeight, width, height > panelHeight ? height - panelHeight : 0, 0);
}

// ---- Attributes ----

void TypeEditorFillAttributes(vkObjectDefinition* type, qzListBox* list)
{
    list->Clear();
    for (qzNode* node = type->attributes.First(); node; node = node->Next())
        list->Append(qzStringList::StringAt(node));
}

Bool TypeEditorInUse(vkObjectDefinition* type)
{
    vkDiagramDefinition* current = DiagramTypeManager ? DiagramTypeManager->current : nullptr;
    if (!current && type)
        current = type->GetDiagramDefinition();
    return current && current->IsInUse();
}

void NodeTypeEditorAddAttribute(vkObjectDefinition* type, qzListBox* attributeList, qzWindow* editor)
{
    char* answer = qzGetTextFromUser("Enter new attribute name", "Text input", "", editor);
    if (!answer)
        return;
    qzString name(answer);
    FixReservedAttributeName(name.GetData());
    // Two attributes of one name cannot both keep their values in an object clause.
    if (type->attributes.Member(name)) {
        qzMessageBox("That name has already been used.", "Warning", qzOK, editor);
        return;
    }
    attributeList->Append(name);
    attributeList->SetSelection(attributeList->Number() - 1, TRUE);
    type->attributes.Add(name);
}

void NodeTypeEditorDeleteAttribute(vkObjectDefinition* type, qzListBox* attributeList, qzWindow* editor)
{
    if (TypeEditorInUse(type)) {
        ReportWarning("Cannot delete an attribute since the definition is in use.", editor);
        return;
    }
    int row = attributeList->GetSelection();
    if (row < 0)
        return;
    qzString name(attributeList->GetString(row));
    type->attributes.Delete(name);
    TypeEditorFillAttributes(type, attributeList);
}

// ---- The canvas ----

NodeTypeImageCanvas::NodeTypeImageCanvas(qzWindow* parent, int x, int y, int width, int height)
    : ObjectCanvas(parent, x, y, width, height)
{
}

void NodeTypeImageCanvas::OnPaint()
{
    ObjectCanvas::OnPaint();
    DrawCaption();
}

std::string NodeTypeImageCanvas::CaptionText() const
{
    vkNodeDefinition* type = editor ? editor->nodeType : nullptr;
    if (!type)
        return "";
    return std::string("Node image: ") + (type->GetSymbolName() ? type->GetSymbolName() : "") + " (" +
           (type->GetLibraryName() ? type->GetLibraryName() : "") + ")";
}

void NodeTypeImageCanvas::DrawCaption()
{
    if (!editor || !editor->image || !GetDC())
        return;
    std::string text = CaptionText();
    const char* caption = text.c_str();
    qzDC* dc = GetDC();
    if (DialogBoldFont)
        dc->SetFont(DialogBoldFont);
    float width = 0, height = 0;
    dc->GetTextExtent(caption, &width, &height);
    int canvasWidth = 0, canvasHeight = 0;
    GetClientSize(&canvasWidth, &canvasHeight);
    dc->DrawText(caption, editor->image->GetX() - width / 2, canvasHeight - height - 20);
}

void NodeTypeImageCanvas::OnLeftClick(float, float, int)
{
    if (editor)
        editor->TakeSelectedSymbol(TRUE);
}

// ---- The panel ----

vkNodeTypeEditorPanel::vkNodeTypeEditorPanel(qzFrame* parent, vkNodeTypeEditor* owner)
    : qzPanel(parent, 0, 0, 500, 500), editor(owner)
{
}

void vkNodeTypeEditorPanel::OnDefaultAction(qzWindow* item)
{
    if (item && item == (qzWindow*)editor->attributeList)
        editor->nodeType->RenameAttribute(editor->attributeList, editor);
    else if (item && item == (qzWindow*)editor->regionList)
        editor->EditSelectedRegion();
    else
        qzPanel::OnDefaultAction(item);
}

// ---- The editor ----

vkNodeTypeEditor::vkNodeTypeEditor(qzFrame* parent, vkNodeDefinition* type)
    : qzFrame(parent, "Node Type Editor", -1, -1, 600, 500, qzDEFAULT_FRAME), nodeType(type)
{
    SetIcon(new qzIcon("symb_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));
    panel = new vkNodeTypeEditorPanel(this, this);
    TypeEditorStylePanel(panel);
    new qzButton(panel, OnOk, "OK");
    new qzButton(panel, OnImageProperties, "Image properties");
    new qzButton(panel, OnDropSites, "Drop sites");
    new qzButton(panel, OnContainment, "Containment");
    new qzButton(panel, OnLibrarian, "Symbol librarian");
    new qzButton(panel, OnHelp, "Help");
    panel->NewLine();
    nameField = new qzText(panel, nullptr, "Name", "", -1, -1, 250, -1, 0, "name");
    if (InUse())
        nameField->Enable(FALSE);
    panel->NewLine();
    attributeList = new qzListBox(panel, nullptr, "Attributes", qzSINGLE, -1, -1, 240, 100, 0, nullptr, qzALWAYS_SB,
                                  "attributes");
    regionList = new qzListBox(panel, OnRegionSelected, "Text regions", qzSINGLE, -1, -1, 240, 100, 0, nullptr,
                               qzALWAYS_SB, "regions");
    int regionX = 0, unused = 0;
    regionList->GetPosition(&regionX, &unused);
    panel->NewLine();
    new qzButton(panel, OnAttributeNew, "New");
    new qzButton(panel, OnAttributeEdit, "Edit");
    qzButton* last = new qzButton(panel, OnAttributeDelete, "Delete");
    int rowX = 0, rowY = 0;
    last->GetPosition(&rowX, &rowY);
    new qzButton(panel, OnRegionEdit, "Edit", regionX, rowY);
    panel->NewLine();
    panel->NewLine();
    panel->Fit();
    int panelWidth = 0, panelHeight = 0;
    panel->GetSize(&panelWidth, &panelHeight);
    canvas = new NodeTypeImageCanvas(this, 0, panelHeight, panelWidth, 200);
    canvas->editor = this;
    UpdateCursor();
    Fit();
    int width = 0, height = 0;
    GetClientSize(&width, &height);
    OnSize(width, height);
    if (nodeType->GetLibraryName() && nodeType->GetSymbolName())
        RefreshImage(FALSE);
    Centre(qzBOTH);
    Show(TRUE);
}

vkNodeTypeEditor::~vkNodeTypeEditor()
{
    if (image) {
        if (canvas)
            canvas->RemoveShape(image);
        delete image;
        image = nullptr;
    }
}

Bool vkNodeTypeEditor::InUse() const { return TypeEditorInUse(nodeType); }

void vkNodeTypeEditor::UpdateCursor()
{
    Bool chosen = SymbolLibrarianInstance && SymbolLibrarianInstance->GetSelectedSymbol();
    qzCursor* cursor = chosen ? CrossCursor : HandCursor;
    if (canvas && cursor)
        canvas->SetCursor(cursor);
}

void vkNodeTypeEditor::FillFields()
{
    if (nodeType->GetTypeName())
        nameField->SetValue(nodeType->GetTypeName());
    TypeEditorFillAttributes(nodeType, attributeList);
}

void vkNodeTypeEditor::OnSize(int width, int height)
{
    TypeEditorLayOut(panel, canvas, width, height);
}

void vkNodeTypeEditor::RefreshImage(Bool adopt)
{
    const char* libraryName = nodeType->GetLibraryName();
    const char* symbolName = nodeType->GetSymbolName();
    if (!libraryName || !symbolName)
        return;
    if (image) {
        canvas->Clear();
        canvas->RemoveShape(image);
        delete image;
        image = nullptr;
    }
    selectedRegion = nullptr;
    vkSymbolLibrary* library = SymbolLibrarianInstance ? SymbolLibrarianInstance->FindLibrary(libraryName) : nullptr;
    if (!library) {
        regionList->Clear();
        ReportError("Cannot find symbol library!");
        return;
    }
    vkSymbol* symbol = library->FindSymbol(symbolName);
    if (!symbol || !symbol->GetShape()) {
        regionList->Clear();
        ReportError(qzString("Cannot find symbol %s in library %s.", symbolName, libraryName));
        return;
    }
    image = symbol->GetShape()->CreateNewCopy(canvas);
    vkImageRecord* record = GetImageRecord(image);
    if (!record) {
        record = new vkImageRecord(vkIMAGE_NODE, image, nullptr);
        image->SetClientData(record);
    }
    record->mode = vkIMAGE_MODE_TYPE_EDITOR;
    if (adopt)
        nodeType->ReadFromImage(image);
    else
        nodeType->ApplyToImage(image);
    FillRegions();
    canvas->AddShape(image);
    int width = 0, height = 0;
    canvas->GetClientSize(&width, &height);
    image->Move(width / 2.0f, height / 2.0f, FALSE);
    image->Show(TRUE);
    canvas->Redraw();
}

void vkNodeTypeEditor::FillRegions()
{
    regionList->Clear();
    selectedRegion = nullptr;
    CanvasObject* symbol = nodeType->GetSymbolShape();
    qzNode* node = nodeType->regions.First();
    while (node) {
        qzNode* next = node->Next();
        auto* region = (vkRegionDefinition*)node->Data();
        int regionId = 0;
        if (!symbol || !region->GetName() || symbol->FindRegion(region->GetName(), &regionId)) {
            regionList->Append(qzString("Region %s", region->GetName() ? region->GetName() : ""), (char*)region);
        } else {
            // The symbol no longer has it.
            nodeType->regions.DeleteNode(node);
            delete region;
            if (vkDiagramDefinition* owner = nodeType->GetDiagramDefinition())
                owner->modified = 1;
        }
        node = next;
    }
}

void vkNodeTypeEditor::HighlightRegion(vkRegionDefinition* region, Bool on)
{
    if (!region || !region->GetName() || !image)
        return;
    int regionId = 0;
    CanvasObject* holder = image->FindRegion(region->GetName(), &regionId);
    if (!holder)
        return;
    image->Erase();
    holder->FormatText(on ? region->GetName() : "", regionId);
    image->Draw();
}

void vkNodeTypeEditor::SelectRegion()
{
    int row = regionList->GetSelection();
    if (row < 0)
        return;
    HighlightRegion(selectedRegion, FALSE);
    selectedRegion = (vkRegionDefinition*)regionList->GetClientData(row);
    HighlightRegion(selectedRegion, TRUE);
}

void vkNodeTypeEditor::EditSelectedRegion()
{
    if (regionList->GetSelection() < 0)
        return;
    SelectRegion();
    if (selectedRegion)
        EditRegionProperties(selectedRegion, this);
}

void vkNodeTypeEditor::TakeSelectedSymbol(Bool dropSitesGo)
{
    vkSymbol* symbol = SelectedNodeSymbol();
    if (!symbol)
        return;
    if (InUse()) {
        ReportWarning("Cannot change the node type image since the definition is in use.", this);
        return;
    }
    nodeType->SetSymbolName(symbol->GetName());
    nodeType->SetLibraryName(symbol->GetLibrary() ? symbol->GetLibrary()->GetName() : nullptr);
    if (dropSitesGo)
        nodeType->DeleteAllDropSites();
    SymbolLibrarianInstance->SelectSymbol(nullptr);
    RefreshImage(TRUE);
}

void vkNodeTypeEditor::ApplyName()
{
    if (InUse())
        return;
    std::string typed = nameField->GetValue() ? nameField->GetValue() : "";
    vkDiagramDefinition* owner = nodeType->GetDiagramDefinition();
    if (owner && !typed.empty()) {
        vkNodeDefinition* holder = owner->FindNodeDefinition(typed.c_str());
        // Objects and handlers find node types by name: two of one name cannot be.
        if (holder && holder != nodeType) {
            qzMessageBox("Sorry, that name is in use.", "Warning", qzOK, this);
            return;
        }
    }
    nodeType->SetTypeName(typed.c_str());
    if (owner)
        owner->RebuildAnnotations();
}

Bool vkNodeTypeEditor::OnClose()
{
    ApplyName();
    if (DiagramTypeManager && DiagramTypeManager->typeEditor == this)
        DiagramTypeManager->TypeEditorClosed();
    if (dropSitesDialog) {
        qzWindow* open = dropSitesDialog;
        open->Close(FALSE);
        dropSitesDialog = nullptr;
    }
    if (image) {
        image->Select(FALSE);
        canvas->RemoveShape(image);
        delete image;
        image = nullptr;
    }
    return TRUE;
}

// ---- Outside calls ----

vkNodeTypeEditor* OpenNodeTypeEditor()
{
    if (!DiagramTypeManager || !DiagramTypeManager->typeEditor || DiagramTypeManager->editorKind != vkNODE_TYPE_EDITOR)
        return nullptr;
    return (vkNodeTypeEditor*)DiagramTypeManager->typeEditor;
}

void NodeTypeEditorLeftClick(CanvasObject* shape, float, float, int keys, int)
{
    vkNodeTypeEditor* editor = OpenNodeTypeEditor();
    if (!editor)
        return;
    vkSymbol* chosen = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
    if (chosen) {
        // A line symbol is no node type's.
        editor->TakeSelectedSymbol(FALSE);
        return;
    }
    if (!(keys & 1))
        return;
    Bool selected = shape->Selected();
    shape->Select(!selected);
    if (selected && !editor->canvas->GetQuickEditMode())
        editor->canvas->Redraw();
}

void NodeTypeEditorNotifySelection(int on)
{
    vkNodeTypeEditor* editor = OpenNodeTypeEditor();
    if (!editor || !editor->canvas)
        return;
    if (!on) {
        if (HandCursor)
            editor->canvas->SetCursor(HandCursor);
        return;
    }
    if (SelectedNodeSymbol() && CrossCursor)
        editor->canvas->SetCursor(CrossCursor);
}

namespace {

qzFrame* OpenEditor(qzFrame* parent, vkNodeDefinition* definition)
{
    vkNodeTypeEditor* editor = new vkNodeTypeEditor(parent, definition);
    editor->FillFields();
    editor->Iconize(FALSE);
    editor->Show(TRUE);
    return editor;
}

// A type editor's image neither moves nor sizes: its clicks and drags stop at the record.
Bool EditorLeftClick(vkImageRecord*, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    NodeTypeEditorLeftClick(shape, x, y, keys, attachment);
    return TRUE;
}
Bool Ignore(vkImageRecord*, CanvasObject*, float, float, int, int) { return TRUE; }
Bool IgnoreDrag(vkImageRecord*, CanvasObject*, Bool, float, float, int, int) { return TRUE; }

}  // namespace

void InstallNodeTypeEditor()
{
    InstallDropSiteEditor();
    TypeEditorLinks.openNodeTypeEditor = OpenEditor;
    SymbolEditorLinks.nodeTypeEditorNotifySelection = NodeTypeEditorNotifySelection;
    vkImageRecordHandlers& handlers = ImageRecordModes[vkIMAGE_MODE_TYPE_EDITOR];
    handlers.onLeftClick = EditorLeftClick;
    handlers.onRightClick = Ignore;
    handlers.onBeginDragLeft = Ignore;
    handlers.onDragLeft = IgnoreDrag;
    handlers.onEndDragLeft = Ignore;
    handlers.onBeginDragRight = Ignore;
    handlers.onDragRight = IgnoreDrag;
    handlers.onEndDragRight = Ignore;
}
