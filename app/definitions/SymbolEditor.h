// The node symbol editor: one window at most, in which the user builds the symbols that draw node
// types. A new symbol is a composite whose children are copies of library symbols, placed by
// clicks on the canvas while a symbol is chosen in the Symbol Librarian, selected on the canvas
// or in the "Objects" list, and tied together by layout constraints ("Constraints" list). Each
// shape is styled in "Image properties"; a library symbol opened for editing can be made a
// container and back. The result goes into the library selected in the librarian, or back into
// the library symbol that was opened.
#ifndef MORVA_APP_DEFINITIONS_SYMBOLEDITOR_H
#define MORVA_APP_DEFINITIONS_SYMBOLEDITOR_H

#include "app/definitions/SymbolEditorCommon.h"

#include <string>

class CanvasObject;
class ObjectConstraint;
class qzListBox;
class qzPanel;
class vkSymbol;
class qzMenu;
class vkSymbolLibrary;

// Menu ids beside the shared ones.
enum {
    vkSYMBOL_EDITOR_DELETE_OBJECTS = 5,
    vkSYMBOL_EDITOR_ADD_CONSTRAINT = 10,
    vkSYMBOL_EDITOR_DESELECT_ALL = 14,
    vkSYMBOL_EDITOR_EDIT_OBJECT = 15,
    vkSYMBOL_EDITOR_ADD_POINT = 16,
    vkSYMBOL_EDITOR_DELETE_POINT = 17,
    vkSYMBOL_EDITOR_DELETE_CONSTRAINT = 18,
    vkSYMBOL_EDITOR_EDIT_CONSTRAINT = 19,
    vkSYMBOL_EDITOR_CONTAINER = 20
};

class vkSymbolEditor : public vkSymbolEditorOf<vkSymbolEditor>
{
public:
    vkSymbolEditor();
    void OnMenuCommand(int id) override;
    using qzFrame::OnSize;
    // The canvas on the left, the panel of the two lists on the right.
    void OnSize(int width, int height) override;

    // The selection goes too.
    void ClearSymbol() override;
    // An empty composite in the middle of the canvas.
    void NewSymbol() override;
    // A copy of the library symbol's shape.
    void EditSymbol(vkSymbol* symbol);
    // With a node symbol chosen in the librarian: a copy of it joins the top composite.
    Bool PlaceChoice(vkSymbol* chosen, float x, float y) override;

    // The one way the selection changes: the list entry, the selection list and the shape.
    void SelectImage(CanvasObject* shape, Bool flag);
    void DeselectAll();
    void RefreshObjectList();
    void RefreshConstraintList();
    void AddObjectEntries(int depth, CanvasObject* shape);
    // The lists' callbacks' work: the canvas follows the list.
    void OnObjectListSelect();
    void OnConstraintListSelect();

    void DeleteSelectedObjects();
    void AddConstraint();
    void ToggleContainer();
    void EditImageProperties(CanvasObject* shape);
    static void EditAttachmentPoints(CanvasObject* shape, qzWindow* parent);
    static void AssignMetafileColours(CanvasObject* shape, qzWindow* parent);

    qzPanel* panel;
    qzListBox* objectList;
    qzListBox* constraintList;

protected:
    void AddEditCommands(qzMenu* edit) override;
    void AddWindows() override;
    Bool CanStore(Bool update) override;
    CanvasObject* TakeShape(Bool update) override;
    void SymbolForgotten(vkSymbol* symbol) override;
};

// The editor's one frame, or null; the shapes selected in it.
inline vkSymbolEditor*& SymbolEditorFrame = vkSymbolEditor::frame;
extern qzList symbolSelection;

// "Text, Circle centred w.r.t. Rectangle": the constrained shapes, the kind's phrase and the
// constraining shape.
std::string DescribeConstraint(ObjectConstraint* constraint);
// The "Constraint properties" dialog: the spacing OK stores.
void EditConstraintProperties(qzWindow* parent, ObjectConstraint* constraint);

// Opens (or raises) the editor; with a symbol, loads it unless another one is being changed.
void OpenSymbolEditor(vkSymbol* symbol);
void SymbolEditorSelectImage(CanvasObject* shape, Bool flag);
void SymbolEditorEditImage(CanvasObject* shape);
inline int SymbolEditorIsEditing(vkSymbol* symbol) { return vkSymbolEditor::IsEditing(symbol); }
int SymbolEditorUsesLibrary(vkSymbolLibrary* library);
// Hands the shell, the librarian, the library windows and the image records the editor.
void InstallSymbolEditor();

#endif
