/*
 * Runs the window that ties a node type to a library symbol and shows the result as one image in
 * the middle of a canvas. A symbol selected in the librarian is taken by a click: its names go
 * into the type, and RefreshImage replaces the image with a new copy and refills the region list.
 * The image and the region rows point at objects that are deleted and remade, so each refresh
 * resets the selected region as well. Clicks on the image arrive through the image record handlers
 * installed at the end, clicks on empty canvas through the canvas class.
 */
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

// The cast is sound because the handlers using it are attached only to the buttons this editor's
// constructor names.
vkNodeTypeEditor* EditorOf(qzWindow& item) { return static_cast<vkNodeTypeEditor*>(TypeEditorOf(item)); }

// The librarian's selected symbol when it is a node symbol, else null.
vkSymbol* SelectedNodeSymbol()
{
    vkSymbol* symbol = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
    // Symbols drawn by a line object are left out, as is a symbol that has no shape.
    if (!symbol || !symbol->GetShape() || symbol->GetShape()->IsKindOf(QZ_CLASSINFO(LineObject)))
        return nullptr;
    return symbol;
}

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
}  // namespace

// ---- The canvas ----

std::string NodeTypeImageCanvas::CaptionText() const
{
    vkNodeDefinition* type = editor ? editor->nodeType : nullptr;
    if (!type)
        return "";
    return std::string("Node image: ") + (type->GetSymbolName() ? type->GetSymbolName() : "") + " (" +
           (type->GetLibraryName() ? type->GetLibraryName() : "") + ")";
}

void NodeTypeImageCanvas::DrawCaptions()
{
    if (editor)
        DrawCaption(editor->image, CaptionText().c_str());
}

void NodeTypeImageCanvas::OnLeftClick(float, float, int)
{
    if (editor)
        editor->TakeSelectedSymbol(TRUE);
}

// ---- The editor ----

vkNodeTypeEditor::vkNodeTypeEditor(qzFrame* parent, vkNodeDefinition* type)
    : vkTypeEditor(parent, "Node Type Editor", type, vkNODE_TYPE_EDITOR, "Node Type Editor",
                   {{"Image properties", OnImageProperties},
                    {"Drop sites", OnDropSites},
                    {"Containment", OnContainment}}),
      nodeType(type)
{
    // The size of the controls is needed first: the canvas starts at their lower edge and takes
    // their width.
    int panelWidth = 0, panelHeight = 0;
    PanelSize(&panelWidth, &panelHeight);
    canvas = new NodeTypeImageCanvas(this, 0, panelHeight, panelWidth, NodeTypeCanvasHeight);
    canvas->editor = this;
    PlaceCanvas(NodeTypeCanvasHeight);
    // FALSE keeps the type's stored look and applies it to the image; opening the editor must not
    // overwrite it with the symbol's.
    if (nodeType->GetLibraryName() && nodeType->GetSymbolName())
        RefreshImage(FALSE);
    Centre(qzBOTH);
    Show(TRUE);
}

vkNodeTypeEditor::~vkNodeTypeEditor()
{
    // CloseParts sets the pointer to null after deleting the image, so it is not deleted twice
    // when both run.
    if (image) {
        if (canvas)
            canvas->RemoveShape(image);
        delete image;
        image = nullptr;
    }
}

Bool vkNodeTypeEditor::ClickPlaces() const { return SelectedNodeSymbol() != nullptr; }

void vkNodeTypeEditor::Rearrange()
{
    if (image && canvas) {
        int canvasWidth = 0, canvasHeight = 0;
        canvas->GetClientSize(&canvasWidth, &canvasHeight);
        // Divides as floating point to keep half units: a canvas 301 wide puts the centre at
        // 150.5.
        image->Move(canvasWidth / 2.0f, canvasHeight / 2.0f, FALSE);
        canvas->Redraw();
    }
}

// Replaces the image in a fixed order: remove the old one, find the symbol, copy it, settle type
// and look, list the regions, then place and show it. When a name is missing it returns before
// touching anything; when the lookup fails the old image is already gone.
void vkNodeTypeEditor::RefreshImage(Bool adopt)
{
    const char* libraryName = nodeType->GetLibraryName();
    const char* symbolName = nodeType->GetSymbolName();
    if (!libraryName || !symbolName)
        return;
    if (image) {
        canvas->Clear();
        // The canvas must let go of the shape before it is deleted, or it would keep a dangling
        // pointer.
        canvas->RemoveShape(image);
        delete image;
        image = nullptr;
    }
    // Cleared before the regions may be remade, so it cannot point at a deleted one.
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
    // A copy, so that styling it and writing region names into it leave the library's shape alone.
    image = symbol->GetShape()->CreateNewCopy(canvas);
    vkImageRecord* record = GetImageRecord(image);
    if (!record) {
        record = new vkImageRecord(vkIMAGE_NODE, image, nullptr);
        image->SetClientData(record);
    }
    // Selects the entry of ImageRecordModes that InstallNodeTypeEditor fills, which decides what
    // clicks on this image do.
    record->mode = vkIMAGE_MODE_TYPE_EDITOR;
    if (adopt)
        nodeType->ReadFromImage(image);
    else
        nodeType->ApplyToImage(image);
    // Comes after ReadFromImage, which remakes the regions; rows filled earlier would hold
    // pointers to the old ones.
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
    // Without a symbol shape there is nothing to compare with, so every region is kept. Regions
    // without a name are kept too.
    CanvasObject* symbol = nodeType->GetSymbolShape();
    qzNode* node = nodeType->regions.First();
    while (node) {
        // Taken before the node can be deleted below.
        qzNode* next = node->Next();
        auto* region = (vkRegionDefinition*)node->Data();
        int regionId = 0;
        if (!symbol || !region->GetName() || symbol->FindRegion(region->GetName(), &regionId)) {
            // The row carries the region's pointer, which SelectRegion reads back, so the list
            // must be refilled whenever regions are deleted.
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
    // The region may belong to a child of the image, so the text is set on the object that
    // FindRegion returns, with the id it fills in.
    CanvasObject* holder = image->FindRegion(region->GetName(), &regionId);
    if (!holder)
        return;
    // Erased with the old text and drawn with the new, so that no part of the old text remains.
    image->Erase();
    holder->FormatText(on ? region->GetName() : "", regionId);
    image->Draw();
}

void vkNodeTypeEditor::SelectRegion()
{
    int row = regionList->GetSelection();
    if (row < 0)
        return;
    // On the first selection there is no old region, and HighlightRegion returns at once for null.
    HighlightRegion(selectedRegion, FALSE);
    selectedRegion = (vkRegionDefinition*)regionList->GetClientData(row);
    HighlightRegion(selectedRegion, TRUE);
}

void vkNodeTypeEditor::EditSelectedRegion()
{
    if (regionList->GetSelection() < 0)
        return;
    // Brings selectedRegion into line with the list's current row before its properties open.
    SelectRegion();
    if (selectedRegion)
        EditRegionProperties(selectedRegion, this);
}

void vkNodeTypeEditor::TakeSelectedSymbol(Bool dropSitesGo)
{
    vkSymbol* symbol = SelectedNodeSymbol();
    if (!symbol)
        return;
    // Asked only once there is a symbol to take, and before anything in the type changes.
    if (RefusedInUse("change the node type image"))
        return;
    nodeType->SetSymbolName(symbol->GetName());
    nodeType->SetLibraryName(symbol->GetLibrary() ? symbol->GetLibrary()->GetName() : nullptr);
    if (dropSitesGo)
        nodeType->DeleteAllDropSites();
    // Ends the choice once its names are stored, so a further click does not take the same symbol
    // again.
    SymbolLibrarianInstance->SelectSymbol(nullptr);
    // TRUE makes the type take over the new symbol's look and regions in place of those of the old
    // symbol.
    RefreshImage(TRUE);
}

void vkNodeTypeEditor::CloseParts()
{
    if (dropSitesDialog) {
        // The dialog is closed through a local pointer and before the image goes; the member is
        // then null, so a second call skips it.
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
}

// ---- Outside calls ----

void NodeTypeEditorLeftClick(CanvasObject* shape, float, float, int keys, int)
{
    vkNodeTypeEditor* editor = OpenNodeTypeEditor();
    if (!editor)
        return;
    // A selected symbol takes precedence over selecting the image. Taking it here passes FALSE, so
    // the drop sites stay, unlike a click on empty canvas.
    vkSymbol* chosen = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedSymbol() : nullptr;
    if (chosen) {
        // A line symbol is no node type's.
        editor->TakeSelectedSymbol(FALSE);
        return;
    }
    // Only a click with this bit set in keys toggles the image's selection; other clicks do
    // nothing.
    if (!(keys & 1))
        return;
    Bool selected = shape->Selected();
    shape->Select(!selected);
    // Deselecting needs a redraw to remove the selection marks, except in quick edit mode.
    if (selected && !editor->canvas->GetQuickEditMode())
        editor->canvas->Redraw();
}

void NodeTypeEditorNotifySelection(int)
{
    if (vkNodeTypeEditor* editor = OpenNodeTypeEditor())
        editor->UpdateCursor();
}

namespace {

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
    TypeEditorLinks.openNodeTypeEditor = MakeTypeEditor<vkNodeTypeEditor, vkNodeDefinition>;
    SymbolEditorLinks.nodeTypeEditorNotifySelection = NodeTypeEditorNotifySelection;
    // A reference, so the assignments below fill the shared table entry itself and apply to every
    // image record in this mode.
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
