// The Arc Type Editor: the frame in which the user edits one arc type of the Diagram Type
// Manager's current diagram type: its name, attribute names and text regions, the pairs of node
// types its arcs may join, and its arc images, each shown as a sample line whose start, middle and
// end symbols are placed by clicking left of, near or right of the line's centre. While the
// junction editor is open a click places the junction symbol instead.
#ifndef MORVA_APP_DEFINITIONS_ARCTYPEEDITOR_H
#define MORVA_APP_DEFINITIONS_ARCTYPEEDITOR_H

#include "app/definitions/DiagramTypeManager.h"
#include "app/definitions/TypeEditor.h"

#include <string>

class CanvasObject;
class LineObject;
class qzListBox;
class qzText;
class vkArcDefinition;
class vkArcImage;
class vkArcTypeEditor;
class vkJunctionEditor;

// The sample line is this long; a click within this distance of its centre places the middle.
constexpr float ArcSampleLineLength = 300.0f;
constexpr float ArcMiddleZone = 15.0f;
// The canvas's height when the editor opens.
constexpr int ArcTypeCanvasHeight = 150;

// The canvas under the editor's controls: the sample line, the junction image and their captions.
class ArcTypeImageCanvas : public vkTypeEditorCanvasOf<vkArcTypeEditor>
{
public:
    using vkTypeEditorCanvasOf::vkTypeEditorCanvasOf;
    // Places the librarian's symbol: an end of the selected arc image, or the junction symbol.
    void OnLeftClick(float x, float y, int keys = 0) override;
    void DrawCaptions() override;
    // "Arc image '%s'" for the selected image, "Arc image" with no row selected.
    std::string LineCaption() const;
};

class vkArcTypeEditor : public vkTypeEditor
{
public:
    // Builds the window and shows it; a type without images gets "Default".
    vkArcTypeEditor(qzFrame* parent, vkArcDefinition* type);
    // Takes the sample line and the junction image off the canvas and deletes them.
    ~vkArcTypeEditor() override;

    // OK: the constraints are confirmed first.
    void OnOk() override;
    // A double click in "Arc images" edits the image.
    Bool OnListDefault(qzWindow* item) override;
    // A line symbol chosen in the librarian, or a node symbol while the junction editor is open.
    Bool ClickPlaces() const override;
    ObjectCanvas* ImageCanvas() const override { return canvas; }

    void FillRegions();
    void FillConstraints();
    void FillArcImages();
    // Shows a copy of the image's end symbol as the sample line; with adopt the image first takes
    // the copy's line width and colour.
    void ShowArcImage(vkArcImage* arcImage, Bool adopt);
    void ShowJunctionImage();
    // With forget the junction symbol is cleared too.
    void RemoveJunctionImage(Bool forget);
    // The line and the junction image centred, with three equal gaps when both are shown.
    void Arrange();
    // The "Add arc constraint" dialog.
    void AddConstraint();
    // Appends the pair unless the type has it already; false when it had.
    Bool AddConstraintPair(const char* from, const char* to);
    void DeleteSelectedConstraint();
    void NewArcImage();
    void DeleteArcImage(vkArcImage* arcImage);
    // "Delete" under the images: refused while the type is in use.
    void DeleteSelectedArcImage();
    // The modal "Arc image properties" form; the sample line is restyled after it.
    void EditArcImage(vkArcImage* arcImage);
    // Shows the junction editor, made when there is none.
    void OpenJunctionEditor();
    // The image of the selected row, or null.
    vkArcImage* SelectedArcImage() const;

    vkArcDefinition* arcType;
    ArcTypeImageCanvas* canvas = nullptr;
    qzListBox* imageList = nullptr;
    qzListBox* constraintList = nullptr;
    LineObject* sampleLine = nullptr;
    CanvasObject* junctionImage = nullptr;
    vkJunctionEditor* junctionEditor = nullptr;  // while set, clicks place the junction symbol

protected:
    // The junction editor closes.
    void CloseParts() override;
    // The line and the junction stay arranged.
    void Rearrange() override;
};

// The open Arc Type Editor (the manager's open type editor when it is one), or null.
inline vkArcTypeEditor* OpenArcTypeEditor()
{
    return static_cast<vkArcTypeEditor*>(OpenTypeEditor(vkARC_TYPE_EDITOR));
}
// Clicks on the sample line, passed to the canvas; a click on the junction image does nothing.
void ArcTypeEditorLeftClick(CanvasObject* shape, float x, float y, int keys, int attachment);
void ArcTypeEditorRightClick(CanvasObject* shape, float x, float y, int keys, int attachment);
// The librarian's selection changed: 1 when a symbol is selected, 0 when none.
void ArcTypeEditorNotifySelection(int on);

// Hands the manager the opening of the editor and the librarian the editor's notice of its
// selection; the type editors' image clicks go to whichever editor is open.
void InstallArcTypeEditor();

#endif
