// The Node Type Editor: the frame in which the user edits one node type of the Diagram Type
// Manager's current diagram type: its name, attribute names and text regions, and the library
// symbol that draws it, taken from the Symbol Librarian by a click in the editor's canvas. Its
// buttons lead to the node type's image properties, containment and drop sites.
#ifndef MORVA_APP_DEFINITIONS_NODETYPEEDITOR_H
#define MORVA_APP_DEFINITIONS_NODETYPEEDITOR_H

#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/TypeEditor.h"

#include <string>

class CanvasObject;
class qzListBox;
class qzText;
class vkNodeDefinition;
class vkNodeTypeEditor;
class vkObjectDefinition;

// The canvas's height when the editor opens.
constexpr int NodeTypeCanvasHeight = 200;
class vkRegionDefinition;

// The canvas under the editor's controls: the node type's image and its caption.
class NodeTypeImageCanvas : public vkTypeEditorCanvasOf<vkNodeTypeEditor>
{
public:
    using vkTypeEditorCanvasOf::vkTypeEditorCanvasOf;
    // A click on the empty canvas: the librarian's node symbol becomes the type's symbol, and the
    // type's drop sites go.
    void OnLeftClick(float x, float y, int keys = 0) override;
    // "Node image: symbol (library)" under the image.
    void DrawCaptions() override;
    std::string CaptionText() const;
};

class vkNodeTypeEditor : public vkTypeEditor
{
public:
    // Builds the window and shows it; the image of the type's symbol when it names one.
    vkNodeTypeEditor(qzFrame* parent, vkNodeDefinition* type);
    // Takes the image off the canvas and deletes it.
    ~vkNodeTypeEditor() override;

    // Shows a new copy of the type's symbol; with adopt the type takes over the symbol's look and
    // regions, else the type's look is applied to the image. A library or symbol that cannot be
    // found is reported, and the editor shows no image.
    void RefreshImage(Bool adopt);
    // Lists the type's regions, dropping (and marking modified) those the symbol does not have.
    void FillRegions();
    // Shows the region's name in the image's region of that name, or clears it.
    void HighlightRegion(vkRegionDefinition* region, Bool on);
    // The "Text regions" selection: the old region cleared, the new one highlighted.
    void SelectRegion() override;
    // "Edit" under the regions: highlighted, then its properties.
    void EditSelectedRegion() override;
    // The librarian's node symbol becomes the type's (refused while the type is in use); a click
    // on the empty canvas also deletes the drop sites.
    void TakeSelectedSymbol(Bool dropSitesGo);
    // A node symbol chosen in the librarian.
    Bool ClickPlaces() const override;
    ObjectCanvas* ImageCanvas() const override { return canvas; }

    vkNodeDefinition* nodeType;
    NodeTypeImageCanvas* canvas = nullptr;
    CanvasObject* image = nullptr;
    qzWindow* dropSitesDialog = nullptr;
    vkRegionDefinition* selectedRegion = nullptr;

protected:
    // The drop-sites dialog closes and the image goes.
    void CloseParts() override;
    // The image stays in the middle of the canvas.
    void Rearrange() override;
};

// The open Node Type Editor (the manager's open type editor when it is one), or null.
inline vkNodeTypeEditor* OpenNodeTypeEditor()
{
    return static_cast<vkNodeTypeEditor*>(OpenTypeEditor(vkNODE_TYPE_EDITOR));
}
// A left click on the image of a type editor (mode 3 of the image records).
void NodeTypeEditorLeftClick(CanvasObject* shape, float x, float y, int keys, int attachment);
// The librarian's selection changed: 1 for a node symbol, 0 for a line or none.
void NodeTypeEditorNotifySelection(int on);

// Hands the manager the opening of the editor, the image records of mode 3 their clicks, the
// librarian the editor's notice of its selection, and the node types their drop-sites dialog.
void InstallNodeTypeEditor();

#endif
