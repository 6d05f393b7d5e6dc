// The Node Type Editor: the frame in which the user edits one node type of the Diagram Type
// Manager's current diagram type: its name, attribute names and text regions, and the library
// symbol that draws it, taken from the Symbol Librarian by a click in the editor's canvas. Its
// buttons lead to the node type's image properties, containment and drop sites.
//
// Also here, shared with the arc type editor: the attribute list operations and the region
// properties dialog.
#ifndef MORVA_APP_DEFINITIONS_NODETYPEEDITOR_H
#define MORVA_APP_DEFINITIONS_NODETYPEEDITOR_H

#include "shapes/ObjectCanvas.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"

#include <string>

class CanvasObject;
class qzListBox;
class qzText;
class vkNodeDefinition;
class vkNodeTypeEditor;
class vkObjectDefinition;
class vkRegionDefinition;

// The canvas under the editor's controls: the node type's image and its caption.
class NodeTypeImageCanvas : public ObjectCanvas
{
public:
    NodeTypeImageCanvas(qzWindow* parent, int x, int y, int width, int height);
    void OnPaint() override;
    // A click on the empty canvas: the librarian's node symbol becomes the type's symbol, and the
    // type's drop sites go.
    void OnLeftClick(float x, float y, int keys = 0) override;
    void OnRightClick(float, float, int = 0) override {}
    // "Node image: symbol (library)" under the image.
    void DrawCaption();
    std::string CaptionText() const;

    vkNodeTypeEditor* editor = nullptr;
};

// A double click in "Attributes" renames the attribute, in "Text regions" edits the region.
class vkNodeTypeEditorPanel : public qzPanel
{
public:
    vkNodeTypeEditorPanel(qzFrame* parent, vkNodeTypeEditor* owner);
    void OnDefaultAction(qzWindow* item) override;

    vkNodeTypeEditor* editor;
};

class vkNodeTypeEditor : public qzFrame
{
public:
    // Builds the window and shows it; the image of the type's symbol when it names one.
    vkNodeTypeEditor(qzFrame* parent, vkNodeDefinition* type);
    // Takes the image off the canvas and deletes it.
    ~vkNodeTypeEditor() override;

    // "Name" and "Attributes" from the node type.
    void FillFields();
    // Shows a new copy of the type's symbol; with adopt the type takes over the symbol's look and
    // regions, else the type's look is applied to the image. A library or symbol that cannot be
    // found is reported, and the editor shows no image.
    void RefreshImage(Bool adopt);
    // Lists the type's regions, dropping (and marking modified) those the symbol does not have.
    void FillRegions();
    // Shows the region's name in the image's region of that name, or clears it.
    void HighlightRegion(vkRegionDefinition* region, Bool on);
    // The "Text regions" selection: the old region cleared, the new one highlighted.
    void SelectRegion();
    // "Edit" under the regions: highlighted, then its properties.
    void EditSelectedRegion();
    // The librarian's node symbol becomes the type's (refused while the type is in use); a click
    // on the empty canvas also deletes the drop sites.
    void TakeSelectedSymbol(Bool dropSitesGo);
    // The name typed, applied unless the type is in use or another node type has it.
    void ApplyName();
    void OnSize(int width, int height) override;
    // Applies the name, reports to the manager, closes the drop-sites dialog and drops the image.
    Bool OnClose() override;
    // Whether the manager's current diagram type is in use by a card.
    Bool InUse() const;
    // The cursor that says whether a click would take the librarian's symbol.
    void UpdateCursor();

    vkNodeDefinition* nodeType;
    qzText* nameField = nullptr;
    qzListBox* attributeList = nullptr;
    vkNodeTypeEditorPanel* panel = nullptr;
    NodeTypeImageCanvas* canvas = nullptr;
    qzListBox* regionList = nullptr;
    CanvasObject* image = nullptr;
    qzWindow* dropSitesDialog = nullptr;
    vkRegionDefinition* selectedRegion = nullptr;
};

// The open Node Type Editor (the manager's open type editor when it is one), or null.
vkNodeTypeEditor* OpenNodeTypeEditor();
// A left click on the image of a type editor (mode 3 of the image records).
void NodeTypeEditorLeftClick(CanvasObject* shape, float x, float y, int keys, int attachment);
// The librarian's selection changed: 1 for a node symbol, 0 for a line or none.
void NodeTypeEditorNotifySelection(int on);

// Labels above their items in the dialog fonts.
void TypeEditorStylePanel(qzPanel* panel);
// The help file at the keyword, under the busy cursor.
void TypeEditorHelp(const char* keyword);
// The panel at the top at its own height, the canvas below it filling the rest.
void TypeEditorLayOut(qzPanel* panel, qzWindow* canvas, int width, int height);
// "Attributes" from the type's attribute names.
void TypeEditorFillAttributes(vkObjectDefinition* type, qzListBox* attributeList);
// Whether the manager's current diagram type (else the type's own) is in use by a card.
Bool TypeEditorInUse(vkObjectDefinition* type);

// The attribute list operations of both type editors. "New" asks for a name, which a reserved
// key turns upper-case first and which the type may not have already; "Delete" is refused while
// the type is in use.
void NodeTypeEditorAddAttribute(vkObjectDefinition* type, qzListBox* attributeList, qzWindow* editor);
void NodeTypeEditorDeleteAttribute(vkObjectDefinition* type, qzListBox* attributeList, qzWindow* editor);

// The modal "Properties for region" dialog; 1.
int EditRegionProperties(vkRegionDefinition* region, qzWindow* parent);
// The dialog's texts for the region's codes and back: format mode (without bit 4), font family,
// style and weight. Codes without a name show the default name, names without a code give the
// default code.
const char* RegionFormatModeName(int mode);
int RegionFormatModeCode(const char* name);
const char* RegionFontFamilyName(int family);
int RegionFontFamilyCode(const char* name);
const char* RegionFontStyleName(int style);
int RegionFontStyleCode(const char* name);
const char* RegionFontWeightName(int weight);
int RegionFontWeightCode(const char* name);

// Hands the manager the opening of the editor, the image records of mode 3 their clicks, the
// librarian the editor's notice of its selection, and the node types their drop-sites dialog.
void InstallNodeTypeEditor();

#endif
