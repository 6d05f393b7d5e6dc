// The type editors' base, with the Node and the Arc Type Editor as kinds over it: the frame on one
// type of the Diagram Type Manager's current diagram type, its panel's common rows (OK, the kind's
// buttons, the Symbol Librarian and Help; "Name"; "Attributes" and "Text regions" with their
// buttons), the canvas under the panel, the name applied when the editor closes, and the lookup of
// the open editor of a kind. Also the attribute list operations and the panels' style, which the
// type editors' dialogs share.
#ifndef MORVA_APP_DEFINITIONS_TYPEEDITOR_H
#define MORVA_APP_DEFINITIONS_TYPEEDITOR_H

#include "shapes/ObjectCanvas.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"

#include <initializer_list>

class CanvasObject;
class qzButton;
class qzListBox;
class qzText;
class vkObjectDefinition;
class vkRegionDefinition;
class vkTypeEditor;

// The canvas under a type editor's panel: its images, a caption under each.
class vkTypeEditorCanvas : public ObjectCanvas
{
public:
    vkTypeEditorCanvas(qzWindow* parent, int x, int y, int width, int height);
    void OnPaint() override;
    void OnRightClick(float, float, int = 0) override {}
    virtual void DrawCaptions() = 0;
    // The text centred under the shape, near the canvas's foot, in the dialogs' bold font.
    void DrawCaption(CanvasObject* shape, const char* text);
};

// The canvas of a kind's editor, which knows the editor while the editor lives.
template <class Editor>
class vkTypeEditorCanvasOf : public vkTypeEditorCanvas
{
public:
    using vkTypeEditorCanvas::vkTypeEditorCanvas;

    Editor* editor = nullptr;
};

// A double click in "Attributes" renames the attribute, in "Text regions" edits the region; a
// kind's editor takes the others.
class vkTypeEditorPanel : public qzPanel
{
public:
    vkTypeEditorPanel(qzFrame* parent, vkTypeEditor* owner);
    void OnDefaultAction(qzWindow* item) override;

    vkTypeEditor* editor;
};

// A button the kind puts on the panel's first row, between OK and "Symbol librarian".
struct vkTypeEditorButton {
    const char* label;
    qzFunction press;
};
// The editor of a button or list of its panel.
vkTypeEditor* TypeEditorOf(qzWindow& item);

class vkTypeEditor : public qzFrame
{
public:
    // The frame with the panel's common rows; the kind adds its own rows, then its canvas
    // (PlaceCanvas), and shows the frame.
    vkTypeEditor(qzFrame* parent, const char* title, vkObjectDefinition* type, int kind, const char* helpKeyword,
                 std::initializer_list<vkTypeEditorButton> buttons);

    // "Name" and "Attributes" from the type.
    void FillFields();
    // The name typed, applied unless the type is in use or another type of the kind has it.
    void ApplyName();
    // Applies the name, tells the manager, and closes what the kind opened.
    Bool OnClose() override;
    // The panel at the top, the canvas below it filling the rest; the kind then rearranges.
    void OnSize(int width, int height) override;
    // Whether the manager's current diagram type (else the type's own) is in use by a card.
    Bool InUse() const;
    // TRUE, after the warning "Cannot <action> since the definition is in use.", when it is.
    Bool RefusedInUse(const char* action);
    // The cross-hair while a click would place the librarian's choice, else the hand.
    void UpdateCursor();
    void ShowHelp();

    // OK: the editor closes.
    virtual void OnOk();
    // The "Text regions" selection, and its "Edit" (the selected region's properties).
    virtual void SelectRegion() {}
    virtual void EditSelectedRegion();
    // A double click in a list of the kind's; FALSE when it is none of them.
    virtual Bool OnListDefault(qzWindow*) { return FALSE; }
    // Whether a click on the canvas would place the librarian's choice.
    virtual Bool ClickPlaces() const = 0;
    virtual ObjectCanvas* ImageCanvas() const = 0;

    vkObjectDefinition* type;
    int kind;  // vkNODE_TYPE_EDITOR or vkARC_TYPE_EDITOR
    const char* helpKeyword;
    qzText* nameField = nullptr;
    qzListBox* attributeList = nullptr;
    vkTypeEditorPanel* panel = nullptr;
    qzListBox* regionList = nullptr;
    int rightColumn = 0;  // the x of "Text regions", where the kind's right-hand lists go

protected:
    // Fits the panel; the canvas of the given height goes below it (made by the kind at that
    // place) and the frame is fitted around both.
    void PanelSize(int* width, int* height);
    void PlaceCanvas(int canvasHeight);
    // What the kind opened beside the editor closes with it.
    virtual void CloseParts() {}
    // The canvas's images arranged again after a resize.
    virtual void Rearrange() {}
};

// The manager's open type editor when it is of the kind, else null.
vkTypeEditor* OpenTypeEditor(int kind);

// The manager's opening of an editor of the kind on a type: made, filled and shown.
template <class Editor, class Type>
qzFrame* MakeTypeEditor(qzFrame* parent, Type* type)
{
    Editor* editor = new Editor(parent, type);
    editor->FillFields();
    editor->Iconize(FALSE);
    editor->Show(TRUE);
    return editor;
}

// The help file at the keyword, under the busy cursor.
void TypeEditorHelp(const char* keyword);
// "Attributes" from the type's attribute names.
void TypeEditorFillAttributes(vkObjectDefinition* type, qzListBox* attributeList);
// Whether the manager's current diagram type (else the type's own) is in use by a card.
Bool TypeEditorInUse(vkObjectDefinition* type);
// TRUE, after the warning "Cannot <action> since the definition is in use." over the parent, when
// the type is in use.
Bool TypeEditorRefusesInUse(vkObjectDefinition* type, const char* action, qzWindow* parent);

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

#endif
