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
class vkSymbolLibrary;
class vkSymbolEditorCanvas;

// Menu ids.
enum {
    vkSYMBOL_EDITOR_EXIT = 1,
    vkSYMBOL_EDITOR_HELP = 2,
    vkSYMBOL_EDITOR_DELETE_OBJECTS = 5,
    vkSYMBOL_EDITOR_RENAME = 9,
    vkSYMBOL_EDITOR_ADD_CONSTRAINT = 10,
    vkSYMBOL_EDITOR_STORE = 11,
    vkSYMBOL_EDITOR_REFRESH = 13,
    vkSYMBOL_EDITOR_DESELECT_ALL = 14,
    vkSYMBOL_EDITOR_EDIT_OBJECT = 15,
    vkSYMBOL_EDITOR_ADD_POINT = 16,
    vkSYMBOL_EDITOR_DELETE_POINT = 17,
    vkSYMBOL_EDITOR_DELETE_CONSTRAINT = 18,
    vkSYMBOL_EDITOR_EDIT_CONSTRAINT = 19,
    vkSYMBOL_EDITOR_CONTAINER = 20
};

class vkSymbolEditor : public vkSymbolEditorBase
{
public:
    vkSymbolEditor(qzFrame* parent, const char* title, int x, int y, int width, int height,
                   long style = qzDEFAULT_FRAME);
    void OnMenuCommand(int id) override;
    using qzFrame::OnSize;
    // The canvas on the left, the panel of the two lists on the right.
    void OnSize(int width, int height) override;
    Bool StoreSymbol() override;
    void ForgetFrame() override;

    // Forgets the symbol, its name, the library symbol and the selection.
    void ClearSymbol() override;
    // An empty composite in the middle of the canvas.
    void NewSymbol();
    // A copy of the library symbol's shape.
    void EditSymbol(vkSymbol* symbol);
    // Each TRUE when the symbol went into its library.
    Bool AddToLibrary();
    Bool UpdateSymbol();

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
    void RenameSymbol();
    void AddConstraint();
    void ToggleContainer();
    void EditImageProperties(CanvasObject* shape);
    static void EditAttachmentPoints(CanvasObject* shape, qzWindow* parent);
    static void AssignMetafileColours(CanvasObject* shape, qzWindow* parent);

    vkSymbolEditorCanvas* canvas;
    qzPanel* panel;
    qzListBox* objectList;
    qzListBox* constraintList;
};

class vkSymbolEditorCanvas : public vkSymbolEditorCanvasBase
{
public:
    vkSymbolEditorCanvas(qzWindow* parent, int x, int y, int width, int height);
    // With a node symbol chosen in the librarian: a copy of it joins the top composite.
    void OnLeftClick(float x, float y, int keys = 0) override;
};

// The editor's module state.
extern vkSymbolEditor* SymbolEditorFrame;
extern char* symbolName;
extern CanvasObject* symbolShape;
extern vkSymbol* editedSymbol;
extern qzList symbolSelection;

// "Text, Circle centred w.r.t. Rectangle": the constrained shapes, the kind's phrase and the
// constraining shape.
std::string DescribeConstraint(ObjectConstraint* constraint);
// The "Constraint properties" dialog: the spacing OK stores.
void EditConstraintProperties(qzWindow* parent, ObjectConstraint* constraint);

// Opens (or raises) the editor; with a symbol, loads it unless another one is being changed.
void OpenSymbolEditor(vkSymbol* symbol);
// 1 when the editor closed or never existed, 0 when closing was refused.
int CloseSymbolEditorWindow();
void SymbolEditorLeftClick(float x, float y, int keys);
void SymbolEditorSelectImage(CanvasObject* shape, Bool flag);
void SymbolEditorEditImage(CanvasObject* shape);
int SymbolEditorIsEditing(vkSymbol* symbol);
int SymbolEditorUsesLibrary(vkSymbolLibrary* library);
void SetSymbolEditorCursor(int on);
// Hands the shell, the librarian, the library windows and the image records the editor.
void InstallSymbolEditor();

#endif
