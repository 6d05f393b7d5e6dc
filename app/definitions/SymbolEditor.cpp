#include "app/definitions/SymbolEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/Card.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ApplicationShapes.h"
#include "app/definitions/ImageRecord.h"
#include "app/definitions/SymbolEditorCommon.h"
#include "app/definitions/SymbolLibrarian.h"
#include "app/definitions/SymbolLibrary.h"
#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzString.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "foundation/qzUtilities.h"
#include "shapes/CompositeObject.h"
#include "shapes/DivisionObject.h"
#include "shapes/LineObject.h"
#include "shapes/ObjectConstraint.h"
#include "shapes/PolygonObject.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

vkSymbolEditor* SymbolEditorFrame = nullptr;
char* symbolName = nullptr;
CanvasObject* symbolShape = nullptr;
vkSymbol* editedSymbol = nullptr;
qzList symbolSelection;

namespace {

const char* const untitled = "Editing symbol [unnamed]";

Bool IsComposite(CanvasObject* shape)
{
    return shape && shape->IsKindOf(QZ_CLASSINFO(CompositeObject));
}

// A composite with at least one division.
Bool IsContainer(CanvasObject* shape)
{
    return IsComposite(shape) && ((CompositeObject*)shape)->GetDivisions().Number() > 0;
}

CompositeObject* TopComposite()
{
    return IsComposite(symbolShape) ? (CompositeObject*)symbolShape : nullptr;
}

vkImageRecord* OwnRecord(CanvasObject* shape)
{
    return (vkImageRecord*)shape->GetClientData();
}

// A composite by its image name, else "Composite"; any other shape by its image name, else its
// library symbol's name, else the fallback.
std::string ShapeName(CanvasObject* shape, const char* unnamed)
{
    if (!shape)
        return unnamed;
    vkImageRecord* record = OwnRecord(shape);
    if (record && record->GetImageName())
        return record->GetImageName();
    if (IsComposite(shape))
        return "Composite";
    if (record && record->symbol && record->symbol->GetName())
        return record->symbol->GetName();
    return unnamed;
}

void SetMenuLabel(int id, const char* label)
{
    if (SymbolEditorFrame && SymbolEditorFrame->GetMenuBar())
        SymbolEditorFrame->GetMenuBar()->SetLabel(id, label);
}

void EnableMenuItem(int id, Bool on)
{
    if (SymbolEditorFrame && SymbolEditorFrame->GetMenuBar())
        SymbolEditorFrame->GetMenuBar()->Enable(id, on);
}

// Copies get ids of their own: every id of the shape and its descendants is made again.
void FreshIds(CanvasObject* shape)
{
    std::vector<CanvasObject*> pending{shape};
    while (!pending.empty()) {
        CanvasObject* next = pending.back();
        pending.pop_back();
        next->SetId(0);
        for (qzNode* node = next->GetChildren().First(); node; node = node->Next())
            pending.push_back((CanvasObject*)node->Data());
    }
    shape->AssignNewIds();
}

void OnObjectList(qzWindow&, qzCommandEvent&)
{
    if (SymbolEditorFrame)
        SymbolEditorFrame->OnObjectListSelect();
}

void OnConstraintList(qzWindow&, qzCommandEvent&)
{
    if (SymbolEditorFrame)
        SymbolEditorFrame->OnConstraintListSelect();
}

// Clicks on the editor's shapes. Shift, or click-to-select while nothing is chosen for placing,
// toggles the shape's selection; any other left click places as a click on the canvas does.
vkImageRecordHandlers::Click previousLeftClick = nullptr;
vkImageRecordHandlers::Click previousRightClick = nullptr;

Bool InEditor(CanvasObject* shape)
{
    return SymbolEditorFrame && shape && shape->GetCanvas() == (ObjectCanvas*)SymbolEditorFrame->canvas;
}

Bool OnEditorShapeLeftClick(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    if (!InEditor(shape))
        return previousLeftClick ? previousLeftClick(record, shape, x, y, keys, attachment) : FALSE;
    if ((keys & KEY_SHIFT) || (Preferences.clickToSelect && !LibrarianChoice())) {
        if (shape->Selected()) {
            SymbolEditorSelectImage(shape, FALSE);
            SymbolEditorFrame->canvas->Redraw();
        } else {
            SymbolEditorSelectImage(shape, TRUE);
        }
    } else {
        SymbolEditorLeftClick(x, y, keys);
    }
    return TRUE;
}

Bool OnEditorShapeRightClick(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    if (!InEditor(shape))
        return previousRightClick ? previousRightClick(record, shape, x, y, keys, attachment) : FALSE;
    SymbolEditorEditImage(shape);
    return TRUE;
}

// The symbol's library let it go: the shape stays in the editor as a new symbol. The arc symbol
// editor is told too.
void (*previousSymbolDeleted)(vkSymbol* symbol) = nullptr;

void ForgetDeletedSymbol(vkSymbol* symbol)
{
    if (previousSymbolDeleted)
        previousSymbolDeleted(symbol);
    if (!symbol || symbol != editedSymbol)
        return;
    editedSymbol = nullptr;
    if (symbolShape && OwnRecord(symbolShape) && OwnRecord(symbolShape)->symbol == symbol)
        OwnRecord(symbolShape)->symbol = nullptr;
    SetMenuLabel(vkSYMBOL_EDITOR_STORE, "Add to &Library");
    EnableMenuItem(vkSYMBOL_EDITOR_CONTAINER, FALSE);
}

}  // namespace

// ---- Describing constraints ----

std::string DescribeConstraint(ObjectConstraint* constraint)
{
    std::string text;
    for (qzNode* node = constraint->constrainedObjects.First(); node; node = node->Next()) {
        if (!text.empty())
            text += ", ";
        text += ShapeName((CanvasObject*)node->Data(), "unnamed");
    }
    text += text.empty() ? "None " : " ";
    for (qzNode* node = ObjectConstraintTypes.First(); node; node = node->Next()) {
        ObjectConstraintType* kind = (ObjectConstraintType*)node->Data();
        if (kind->code == constraint->kind) {
            text += kind->phrase ? kind->phrase : "";
            break;
        }
    }
    text += " ";
    text += ShapeName(constraint->constrainingObject, "unnamed");
    if (text[0] >= 'a' && text[0] <= 'z')
        text[0] = (char)(text[0] - 'a' + 'A');
    return text;
}

void EditConstraintProperties(qzWindow* parent, ObjectConstraint* constraint)
{
    qzBeginBusyCursor();
    vkHelpForm* form = new vkHelpForm("Node symbol constraints");
    form->Add(qzMakeFormMessage(DescribeConstraint(constraint).c_str()));
    form->Add(qzMakeFormNewLine());
    form->Add(qzMakeFormFloat("Spacing X", &constraint->xSpacing, qzFORM_DEFAULT, nullptr, nullptr,
                              qzFORM_LABEL_ABOVE, 150));
    form->Add(qzMakeFormFloat("Spacing Y", &constraint->ySpacing, qzFORM_DEFAULT, nullptr, nullptr,
                              qzFORM_LABEL_ABOVE, 150));
    ShowSymbolPropertyDialog(form, parent, "Constraint properties");
}

// ---- The frame ----

vkSymbolEditor::vkSymbolEditor(qzFrame* parent, const char* title, int x, int y, int width, int height, long style)
    : vkSymbolEditorBase(parent, title, x, y, width, height, style, vkGEOMETRY_NODE_SYMBOL_EDITOR), canvas(nullptr),
      panel(nullptr),
      objectList(nullptr), constraintList(nullptr)
{
}

void vkSymbolEditor::OnSize(int, int)
{
    if (!canvas || !panel)
        return;
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    int canvasWidth = w - 180 > 10 ? w - 180 : 10;
    canvas->SetSize(0, 0, canvasWidth, h, 3);
    panel->SetSize(canvasWidth, 0, 180, h, 3);
    int half = (int)((h - 5) / 2.0);
    if (objectList)
        objectList->SetSize(5, 0, 170, half, 3);
    if (constraintList)
        constraintList->SetSize(5, 5 + half, 170, half, 3);
}

void vkSymbolEditor::ClearSymbol()
{
    DeselectAll();
    modified = FALSE;
    if (canvas) {
        canvas->RemoveAllShapes();
        canvas->Clear();
    }
    ReplaceSymbolName(symbolName, nullptr);
    delete symbolShape;
    symbolShape = nullptr;
    editedSymbol = nullptr;
    symbolSelection.Clear();
    SetTitle(untitled);
}

void vkSymbolEditor::NewSymbol()
{
    ClearSymbol();
    vkCompositeShape* composite = new vkCompositeShape;
    symbolShape = composite;
    composite->Show(TRUE);
    vkImageRecord* record = new vkImageRecord(vkIMAGE_NODE, composite, nullptr);
    record->mode = vkIMAGE_MODE_SYMBOL;
    composite->SetClientData(record);
    canvas->AddShape(composite);
    int w = 0, h = 0;
    canvas->GetClientSize(&w, &h);
    composite->Move((float)w / 2.0f, (float)h / 2.0f, FALSE);
    RefreshObjectList();
    RefreshConstraintList();
    SetMenuLabel(vkSYMBOL_EDITOR_CONTAINER, "&Make symbol a container");
    EnableMenuItem(vkSYMBOL_EDITOR_CONTAINER, FALSE);
}

void vkSymbolEditor::EditSymbol(vkSymbol* symbol)
{
    ClearSymbol();
    if (!symbol || !symbol->GetShape())
        return;
    editedSymbol = symbol;
    symbolShape = symbol->GetShape()->CreateNewCopy();
    canvas->AddShape(symbolShape);
    vkImageRecord* record = OwnRecord(symbolShape);
    if (!record) {
        record = new vkImageRecord(vkIMAGE_NODE, symbolShape, nullptr);
        symbolShape->SetClientData(record);
    }
    record->SetChildrenSelectable(TRUE);
    record->symbol = symbol;
    record->mode = vkIMAGE_MODE_SYMBOL;
    int w = 0, h = 0;
    canvas->GetClientSize(&w, &h);
    symbolShape->Move((float)w / 2.0f, (float)h / 2.0f, FALSE);
    symbolShape->Recompute();
    RefreshObjectList();
    RefreshConstraintList();
    ReplaceSymbolName(symbolName, symbol->GetName());
    SetTitle(qzString("Editing symbol %s", symbolName ? symbolName : ""));
}

// ---- Selection and the lists ----

void vkSymbolEditor::SelectImage(CanvasObject* shape, Bool flag)
{
    if (!shape)
        return;
    if (objectList)
        for (int i = 0; i < objectList->Number(); i++)
            if ((CanvasObject*)objectList->GetClientData(i) == shape) {
                if ((objectList->Selected(i) ? TRUE : FALSE) != (flag ? TRUE : FALSE))
                    objectList->SetSelection(i, flag);
                break;
            }
    if (!flag)
        symbolSelection.DeleteObject((qzObject*)shape);
    else if (!symbolSelection.Member((qzObject*)shape))
        symbolSelection.Append((qzObject*)shape);
    shape->Select(flag);
}

void vkSymbolEditor::DeselectAll()
{
    while (qzNode* node = symbolSelection.First())
        SelectImage((CanvasObject*)node->Data(), FALSE);
}

void vkSymbolEditor::RefreshObjectList()
{
    if (!objectList)
        return;
    objectList->Clear();
    if (symbolShape)
        AddObjectEntries(0, symbolShape);
    for (int i = 0; i < objectList->Number(); i++) {
        CanvasObject* shape = (CanvasObject*)objectList->GetClientData(i);
        if (shape && shape->Selected())
            objectList->SetSelection(i, TRUE);
    }
}

void vkSymbolEditor::AddObjectEntries(int depth, CanvasObject* shape)
{
    if (shape->IsKindOf(QZ_CLASSINFO(DivisionObject)))
        return;
    std::string text(2 * depth, ' ');
    text += ShapeName(shape, "Unnamed");
    objectList->Append(text.c_str(), (char*)shape);
    if (depth == 0 && IsComposite(shape))
        for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
            AddObjectEntries(1, (CanvasObject*)node->Data());
}

void vkSymbolEditor::RefreshConstraintList()
{
    if (!constraintList)
        return;
    constraintList->Clear();
    if (CompositeObject* top = TopComposite())
        for (qzNode* node = top->GetConstraints().First(); node; node = node->Next()) {
            ObjectConstraint* constraint = (ObjectConstraint*)node->Data();
            constraintList->Append(DescribeConstraint(constraint).c_str(), (char*)constraint);
        }
}

void vkSymbolEditor::OnObjectListSelect()
{
    if (!objectList)
        return;
    std::vector<CanvasObject*> chosen;
    for (int i = 0; i < objectList->Number(); i++)
        if (objectList->Selected(i))
            chosen.push_back((CanvasObject*)objectList->GetClientData(i));
    for (CanvasObject* shape : chosen)
        if (shape && !shape->Selected())
            SelectImage(shape, TRUE);
    std::vector<CanvasObject*> dropped;
    for (qzNode* node = canvas->GetShapeList()->First(); node; node = node->Next()) {
        CanvasObject* shape = (CanvasObject*)node->Data();
        if (shape->GetClientData() && shape->Selected() &&
            std::find(chosen.begin(), chosen.end(), shape) == chosen.end())
            dropped.push_back(shape);
    }
    for (CanvasObject* shape : dropped)
        SelectImage(shape, FALSE);
    canvas->Redraw();
}

void vkSymbolEditor::OnConstraintListSelect()
{
    int row = constraintList ? constraintList->GetSelection() : -1;
    if (row >= 0) {
        if (ObjectConstraint* constraint = (ObjectConstraint*)constraintList->GetClientData(row)) {
            DeselectAll();
            SelectImage(constraint->constrainingObject, TRUE);
            for (qzNode* node = constraint->constrainedObjects.First(); node; node = node->Next())
                SelectImage((CanvasObject*)node->Data(), TRUE);
            SetStatusText(DescribeConstraint(constraint).c_str(), 0);
        }
    }
    canvas->Redraw();
}

// ---- Commands ----

void vkSymbolEditor::DeleteSelectedObjects()
{
    for (;;) {
        CanvasObject* victim = nullptr;
        for (qzNode* node = canvas->GetShapeList()->First(); node && !victim; node = node->Next()) {
            CanvasObject* shape = (CanvasObject*)node->Data();
            if (shape->Selected() && shape != symbolShape)
                victim = shape;
        }
        if (!victim)
            break;
        SelectImage(victim, FALSE);
        victim->Erase();
        modified = TRUE;
        if (CanvasObject* parent = victim->GetParent())
            if (IsComposite(parent))
                ((CompositeObject*)parent)->RemoveChild(victim);
        while (qzNode* node = victim->GetLines().First()) {
            LineObject* line = (LineObject*)node->Data();
            line->Erase();
            line->Unlink();
            victim->GetLines().DeleteObject(line);
            delete line;
        }
        // Selected descendants go with it.
        for (qzNode* node = symbolSelection.First(); node;) {
            qzNode* next = node->Next();
            if (victim->HasDescendant((CanvasObject*)node->Data()))
                SelectImage((CanvasObject*)node->Data(), FALSE);
            node = next;
        }
        delete victim;
    }
    if (symbolShape)
        symbolShape->Recompute();
    RefreshObjectList();
    RefreshConstraintList();
    canvas->Redraw();
}

void vkSymbolEditor::RenameSymbol()
{
    if (!AskSymbolRename(this, symbolName, editedSymbol))
        return;
    SetTitle(qzString("Editing symbol %s", symbolName));
    modified = TRUE;
}

void vkSymbolEditor::AddConstraint()
{
    CompositeObject* top = TopComposite();
    if (!top) {
        SymbolEditorWarn("Current symbol is not a composite, cannot add constraint.", this);
        return;
    }
    CanvasObject* constraining = nullptr;
    qzList constrained;
    std::vector<CanvasObject*> walked;
    for (qzNode* node = symbolSelection.First(); node; node = node->Next())
        walked.push_back((CanvasObject*)node->Data());
    for (CanvasObject* shape : walked) {
        if (!top->GetChildren().Member(shape)) {
            canvas->Redraw();
            qzMessageBox("Participants in a new constraint must be children of top-level composite!", "Error", qzOK,
                         this);
            return;
        }
        if (!constraining)
            constraining = shape;
        else
            constrained.Append(shape);
        SelectImage(shape, FALSE);
    }
    canvas->Redraw();
    if (!constraining) {
        qzMessageBox("Must specify one constraining image and one or more constrained images!", "Error", qzOK, this);
        return;
    }
    if (constrained.Number() == 0 &&
        qzMessageBox("Really add a constraint with no constrained images?\nThis would only be useful for a drop site.",
                     "Warning", qzYES_NO, this) != qzYES)
        return;
    std::vector<char*> names;
    std::vector<char*> codes;
    for (qzNode* node = ObjectConstraintTypes.First(); node; node = node->Next()) {
        ObjectConstraintType* kind = (ObjectConstraintType*)node->Data();
        names.push_back(kind->name);
        codes.push_back((char*)(intptr_t)kind->code);
    }
    char* answer = qzGetSingleChoiceData("Pick a constraint", "Choice", (int)names.size(), names.data(), codes.data(),
                                         this, -1, -1, TRUE, 200, 150);
    int kind = (int)(intptr_t)answer;
    if (kind <= 0) {
        canvas->Redraw();
        return;
    }
    ObjectConstraint* constraint = top->AddConstraint(kind, constraining, constrained);
    modified = TRUE;
    EditConstraintProperties(this, constraint);
    top->Erase();
    if (!top->Recompute()) {
        qzMessageBox("Constraint could not be satisfied - deleting.\n", "Error", qzOK, this);
        top->DeleteConstraint(constraint);
        top->Recompute();
    }
    RefreshObjectList();
    RefreshConstraintList();
    canvas->Redraw();
}

void vkSymbolEditor::ToggleContainer()
{
    if (!editedSymbol || !symbolShape)
        return;
    CanvasObject* top = symbolShape;
    top->Erase();
    DeselectAll();
    top->RemoveFromCanvas(canvas);
    if (IsContainer(top)) {
        CanvasObject* body = GetNodeBodyShape(top);
        if (!body || body == top) {
            top->AddToCanvas(canvas);
            return;
        }
        if (vkImageRecord* topRecord = OwnRecord(top))
            topRecord->symbol = nullptr;
        vkImageRecord* record = OwnRecord(body);
        if (!record) {
            record = new vkImageRecord(vkIMAGE_NODE, body, nullptr);
            body->SetClientData(record);
        }
        record->symbol = editedSymbol;
        record->mode = vkIMAGE_MODE_SYMBOL;
        body->SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT | OP_DRAG_LEFT, FALSE);
        ((CompositeObject*)top)->RemoveChild(body);
        body->SetParent(nullptr);
        delete top;
        symbolShape = body;
        canvas->AddShape(body);
        record->SetChildrenSelectable(TRUE);
        body->Draw();
        SetMenuLabel(vkSYMBOL_EDITOR_CONTAINER, "&Make symbol a container");
    } else {
        top->SetSensitivityFilter(0, FALSE);
        vkCompositeShape* composite = new vkCompositeShape;
        vkImageRecord* record = new vkImageRecord(vkIMAGE_NODE, composite, nullptr);
        record->mode = vkIMAGE_MODE_SYMBOL;
        record->symbol = editedSymbol;
        composite->SetClientData(record);
        if (vkImageRecord* old = OwnRecord(top)) {
            old->symbol = nullptr;
            old->SetImageName("Unnamed");
        }
        composite->ClearRegions();
        composite->AddChild(top);
        composite->Recompute();
        composite->MakeContainer();
        symbolShape = composite;
        canvas->AddShape(composite);
        FreshIds(composite);
        composite->Show(TRUE);
        record->SetChildrenSelectable(TRUE);
        composite->Draw();
        SetMenuLabel(vkSYMBOL_EDITOR_CONTAINER, "&Make symbol not a container");
    }
    RefreshObjectList();
    RefreshConstraintList();
    modified = TRUE;
}

Bool vkSymbolEditor::AddToLibrary()
{
    vkSymbolLibrary* library = SymbolLibrarianInstance ? SymbolLibrarianInstance->GetSelectedLibrary() : nullptr;
    if (!library || !library->IsUserDefined()) {
        ShowSymbolLibrarian();
        SymbolEditorWarn(library ? "You cannot add symbols to the standard symbol library."
                                 : "You must select a library in the Symbol Library Manager!",
                         this);
        return FALSE;
    }
    if (!symbolName) {
        char* answer = qzGetTextFromUser("Enter symbol name", "Adding symbol", "", nullptr);
        if (!answer)
            return FALSE;
        ReplaceSymbolName(symbolName, answer);
    }
    if (library->FindSymbol(symbolName)) {
        SymbolEditorWarn("This library already has a symbol with that name!", this);
        return FALSE;
    }
    if (editedSymbol) {
        SymbolEditorWarn("This symbol already belongs to a library!", this);
        return FALSE;
    }
    if (!symbolShape)
        return FALSE;
    CompositeObject* top = TopComposite();
    if (top) {
        int children = top->GetChildren().Number();
        if (children == 0) {
            SymbolEditorWarn("Nothing to add!", this);
            return FALSE;
        }
        if (top->GetConstraints().Number() == 0 && children > 1) {
            SymbolEditorWarn("You must define some constraints!", this);
            return FALSE;
        }
    }
    library->ShowWindow(TRUE);
    DeselectAll();
    CanvasObject* shape = symbolShape;
    canvas->RemoveAllShapes();
    if (top && top->GetChildren().Number() == 1 && top->GetConstraints().Number() == 0) {
        // One placed symbol without constraints is stored alone.
        CanvasObject* child = (CanvasObject*)top->GetChildren().First()->Data();
        if (vkImageRecord* record = OwnRecord(child))
            record->SetChildrenSelectable(FALSE);
        child->SetDraggable(TRUE, FALSE);
        child->SetParent(nullptr);
        top->GetChildren().Clear();
        delete top;
        shape = child;
    }
    shape->NameRegions("");
    library->AddSymbol(symbolName, shape);
    library->RefreshWindow();
    library->modified = 1;
    symbolShape = nullptr;
    modified = FALSE;
    return TRUE;
}

Bool vkSymbolEditor::UpdateSymbol()
{
    if (!modified || !editedSymbol)
        return TRUE;
    if (!symbolShape)
        return FALSE;
    if (CompositeObject* top = TopComposite()) {
        int children = top->GetChildren().Number();
        if (children == 0) {
            SymbolEditorWarn("There should be one or more children of the composite!", this);
            return FALSE;
        }
        if (top->GetDivisions().Number() == 0 && top->GetConstraints().Number() == 0 && children > 1) {
            SymbolEditorWarn("You must define some constraints!", this);
            return FALSE;
        }
    }
    DeselectAll();
    CanvasObject* shape = symbolShape;
    canvas->RemoveAllShapes();
    shape->NameRegions("");
    vkSymbol* symbol = editedSymbol;
    symbol->SetShape(shape);
    symbol->MakeBitmap();
    if (vkSymbolLibrary* library = symbol->GetLibrary()) {
        library->ShowWindow(TRUE);
        library->RefreshWindow();
        library->modified = 1;
    }
    if (vkImageRecord* record = OwnRecord(shape))
        record->SetChildrenSelectable(FALSE);
    symbolShape = nullptr;
    editedSymbol = nullptr;
    modified = FALSE;
    return TRUE;
}

void vkSymbolEditor::OnMenuCommand(int id)
{
    switch (id) {
    case vkSYMBOL_EDITOR_EXIT:
        Close(FALSE);
        break;
    case vkSYMBOL_EDITOR_HELP:
        ShowHelpKeyword("Node Symbols");
        break;
    case vkSYMBOL_EDITOR_DELETE_OBJECTS:
        DeleteSelectedObjects();
        break;
    case vkSYMBOL_EDITOR_RENAME:
        RenameSymbol();
        break;
    case vkSYMBOL_EDITOR_ADD_CONSTRAINT:
        AddConstraint();
        break;
    case vkSYMBOL_EDITOR_STORE:
        if (StoreSymbol())
            Close(FALSE);
        break;
    case vkSYMBOL_EDITOR_REFRESH:
        canvas->Clear();
        if (symbolShape)
            symbolShape->Recompute();
        canvas->Redraw();
        break;
    case vkSYMBOL_EDITOR_DESELECT_ALL:
        DeselectAll();
        canvas->Redraw();
        break;
    case vkSYMBOL_EDITOR_EDIT_OBJECT:
        if (symbolSelection.Number() != 1) {
            qzMessageBox("One object needs to be selected for editing.", "Error", qzOK, this);
            break;
        }
        EditImageProperties((CanvasObject*)symbolSelection.First()->Data());
        break;
    case vkSYMBOL_EDITOR_ADD_POINT:
    case vkSYMBOL_EDITOR_DELETE_POINT: {
        qzNode* first = symbolSelection.First();
        CanvasObject* shape = first ? (CanvasObject*)first->Data() : nullptr;
        if (!shape || !shape->IsKindOf(QZ_CLASSINFO(PolygonObject)))
            break;
        PolygonObject* polygon = (PolygonObject*)shape;
        if (id == vkSYMBOL_EDITOR_DELETE_POINT && !(polygon->GetPoints() && polygon->GetPoints()->Number() > 1))
            break;
        polygon->Erase();
        if (id == vkSYMBOL_EDITOR_ADD_POINT)
            polygon->AddPolygonPoint(0);
        else
            polygon->DeletePolygonPoint(0);
        polygon->Draw();
        modified = TRUE;
        canvas->Redraw();
        break;
    }
    case vkSYMBOL_EDITOR_DELETE_CONSTRAINT:
    case vkSYMBOL_EDITOR_EDIT_CONSTRAINT: {
        CompositeObject* top = TopComposite();
        if (!top) {
            SymbolEditorWarn("The symbol being edited is not a composite.", this);
            break;
        }
        int row = constraintList ? constraintList->GetSelection() : -1;
        ObjectConstraint* constraint = row >= 0 ? (ObjectConstraint*)constraintList->GetClientData(row) : nullptr;
        if (!constraint)
            break;
        if (id == vkSYMBOL_EDITOR_EDIT_CONSTRAINT)
            EditConstraintProperties(this, constraint);
        top->Erase();
        if (id == vkSYMBOL_EDITOR_DELETE_CONSTRAINT)
            top->DeleteConstraint(constraint);
        top->Recompute();
        if (id == vkSYMBOL_EDITOR_DELETE_CONSTRAINT)
            RefreshConstraintList();
        modified = TRUE;
        canvas->Redraw();
        break;
    }
    case vkSYMBOL_EDITOR_CONTAINER:
        ToggleContainer();
        break;
    default:
        break;
    }
}

Bool vkSymbolEditor::StoreSymbol()
{
    return editedSymbol ? UpdateSymbol() : AddToLibrary();
}

void vkSymbolEditor::ForgetFrame()
{
    if (SymbolEditorFrame == this)
        SymbolEditorFrame = nullptr;
}

// ---- The canvas ----

vkSymbolEditorCanvas::vkSymbolEditorCanvas(qzWindow* parent, int x, int y, int width, int height)
    : vkSymbolEditorCanvasBase(parent, x, y, width, height)
{
}

void vkSymbolEditorCanvas::OnLeftClick(float x, float y, int keys)
{
    vkSymbol* chosen = LibrarianChoice();
    if (!chosen) {
        ObjectCanvas::OnLeftClick(x, y, keys);
        return;
    }
    CompositeObject* top = TopComposite();
    CanvasObject* from = chosen->GetShape();
    if (!from || from->IsKindOf(QZ_CLASSINFO(LineObject)) || !top)
        return;
    top->Erase();
    CanvasObject* copy = from->CreateNewCopy(this);
    if (vkImageRecord* record = OwnRecord(copy))
        record->SetChildrenSelectable(FALSE);
    FreshIds(copy);
    copy->SetDraggable(FALSE, FALSE);
    copy->Move(x, y, FALSE);
    copy->SetDC(GetDC());
    top->AddChild(copy);
    top->Recompute();
    Redraw();
    if (SymbolEditorFrame) {
        SymbolEditorFrame->RefreshObjectList();
        SymbolEditorFrame->RefreshConstraintList();
        SymbolEditorFrame->modified = TRUE;
    }
    DropLibrarianChoice();
}

// ---- Module operations ----

void OpenSymbolEditor(vkSymbol* symbol)
{
    vkSymbolEditor* editor = SymbolEditorFrame;
    if (editor) {
        editor->Iconize(FALSE);
        editor->Show(TRUE);
        if (symbol && editor->modified) {
            SymbolEditorWarn("Please finish editing existing symbol before editing another.", editor);
            return;
        }
    } else {
        qzBeginBusyCursor();
        const vkWindowGeometry& place = Preferences.Geometry(vkGEOMETRY_NODE_SYMBOL_EDITOR);
        editor = new vkSymbolEditor(MainFrame, untitled, place.x, place.y, place.width, place.height);
        SymbolEditorFrame = editor;
        editor->Show(FALSE);
        editor->CreateStatusLine(1);
        editor->SetIcon(new qzIcon("symb_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));
        qzMenu* file = new qzMenu;
        file->Append(vkSYMBOL_EDITOR_STORE, "Add to &Library");
        file->Append(vkSYMBOL_EDITOR_EXIT, "E&xit");
        qzMenu* edit = new qzMenu;
        edit->Append(vkSYMBOL_EDITOR_ADD_CONSTRAINT, "Add &Constraint...");
        edit->AppendSeparator();
        edit->Append(vkSYMBOL_EDITOR_RENAME, "Edit Symbol &Name...");
        edit->Append(vkSYMBOL_EDITOR_EDIT_OBJECT, "Edit Selected &Object...");
        edit->Append(vkSYMBOL_EDITOR_EDIT_CONSTRAINT, "Edit Selected Const&raint...");
        edit->AppendSeparator();
        edit->Append(vkSYMBOL_EDITOR_DELETE_OBJECTS, "&Delete Selected Object");
        edit->Append(vkSYMBOL_EDITOR_DELETE_CONSTRAINT, "Delete Selected Co&nstraint");
        edit->AppendSeparator();
        edit->Append(vkSYMBOL_EDITOR_ADD_POINT, "&Add Control Point");
        edit->Append(vkSYMBOL_EDITOR_DELETE_POINT, "Dele&te Control Point");
        edit->AppendSeparator();
        edit->Append(vkSYMBOL_EDITOR_CONTAINER, "&Make Symbol a Container");
        edit->AppendSeparator();
        edit->Append(vkSYMBOL_EDITOR_DESELECT_ALL, "Deselect &All");
        edit->Append(vkSYMBOL_EDITOR_REFRESH, "&Refresh");
        qzMenu* help = new qzMenu;
        help->Append(vkSYMBOL_EDITOR_HELP, "&Help on Symbol Editor");
        qzMenuBar* bar = new qzMenuBar;
        bar->Append(file, "&File");
        bar->Append(edit, "&Edit");
        bar->Append(help, "&Help");
        editor->SetMenuBar(bar);
        editor->canvas = new vkSymbolEditorCanvas(editor, 0, 0, -1, -1);
        editor->canvas->SetScrollbars(20, 20, 50, 50, 4, 4, 0, 0);
        SetSymbolEditorCursor(LibrarianChoice() != nullptr);
        qzPanel* panel = new qzPanel(editor, 0, 0, 180, -1, 0, "panel");
        panel->SetLabelPosition(qzVERTICAL);
        if (DialogBoldFont)
            panel->SetLabelFont(DialogBoldFont);
        if (DialogFont)
            panel->SetButtonFont(DialogFont);
        editor->panel = panel;
        editor->objectList =
            new qzListBox(panel, OnObjectList, "Objects", qzMULTIPLE, 0, 0, 100, 75, 0, nullptr, 0, "objects");
        editor->constraintList =
            new qzListBox(panel, OnConstraintList, "Constraints", qzSINGLE, 0, 75, 100, 75, 0, nullptr, 0, "constraints");
        int w = 0, h = 0;
        editor->GetClientSize(&w, &h);
        editor->OnSize(w, h);
        editor->SetStatusText("Morva Symbol Editor");
        editor->Show(TRUE);
    }
    if (symbol)
        editor->ClearSymbol();
    else if (!symbolShape)
        editor->NewSymbol();
    Bool composite = !symbol || IsComposite(symbol->GetShape());
    qzMenuBar* bar = editor->GetMenuBar();
    for (int id : {vkSYMBOL_EDITOR_ADD_CONSTRAINT, vkSYMBOL_EDITOR_EDIT_CONSTRAINT, vkSYMBOL_EDITOR_DELETE_OBJECTS,
                   vkSYMBOL_EDITOR_DELETE_CONSTRAINT})
        bar->Enable(id, composite);
    if (symbol) {
        bar->SetLabel(vkSYMBOL_EDITOR_STORE, "&Update");
        bar->SetLabel(vkSYMBOL_EDITOR_CONTAINER, IsContainer(symbol->GetShape()) ? "&Make Symbol Not a Container"
                                                                                : "&Make Symbol a Container");
        bar->Enable(vkSYMBOL_EDITOR_CONTAINER, TRUE);
        editor->EditSymbol(symbol);
    } else {
        bar->SetLabel(vkSYMBOL_EDITOR_STORE, "Add to &Library");
        bar->Enable(vkSYMBOL_EDITOR_CONTAINER, FALSE);
    }
    qzEndBusyCursor();
}

int CloseSymbolEditorWindow()
{
    if (!CloseSymbolEditorFrame(SymbolEditorFrame))
        return 0;
    SymbolEditorFrame = nullptr;
    return 1;
}

void SymbolEditorLeftClick(float x, float y, int keys)
{
    if (SymbolEditorFrame && SymbolEditorFrame->canvas)
        SymbolEditorFrame->canvas->OnLeftClick(x, y, keys);
}

void SymbolEditorSelectImage(CanvasObject* shape, Bool flag)
{
    if (SymbolEditorFrame)
        SymbolEditorFrame->SelectImage(shape, flag);
}

void SymbolEditorEditImage(CanvasObject* shape)
{
    if (SymbolEditorFrame && shape)
        SymbolEditorFrame->EditImageProperties(shape);
}

int SymbolEditorIsEditing(vkSymbol* symbol)
{
    return symbol && symbol == editedSymbol ? 1 : 0;
}

int SymbolEditorUsesLibrary(vkSymbolLibrary* library)
{
    return library && editedSymbol && editedSymbol->GetLibrary() == library ? 1 : 0;
}

void SetSymbolEditorCursor(int on)
{
    if (SymbolEditorFrame)
        SetEditorCanvasCursor(SymbolEditorFrame->canvas, on);
}

void InstallSymbolEditor()
{
    UpperLayers.openSymbolEditor = OpenSymbolEditor;
    UpperLayers.closeSymbolEditor = CloseSymbolEditorWindow;
    SymbolEditorLinks.openSymbolEditor = OpenSymbolEditor;
    SymbolEditorLinks.symbolEditorIsEditing = SymbolEditorIsEditing;
    SymbolEditorLinks.symbolEditorUsesLibrary = SymbolEditorUsesLibrary;
    SymbolEditorLinks.setSymbolEditorCursor = SetSymbolEditorCursor;
    if (SymbolEditorLinks.symbolDeleted != ForgetDeletedSymbol) {
        previousSymbolDeleted = SymbolEditorLinks.symbolDeleted;
        SymbolEditorLinks.symbolDeleted = ForgetDeletedSymbol;
    }
    vkImageRecordHandlers& handlers = ImageRecordModes[vkIMAGE_MODE_SYMBOL];
    if (handlers.onLeftClick != OnEditorShapeLeftClick) {
        previousLeftClick = handlers.onLeftClick;
        handlers.onLeftClick = OnEditorShapeLeftClick;
    }
    if (handlers.onRightClick != OnEditorShapeRightClick) {
        previousRightClick = handlers.onRightClick;
        handlers.onRightClick = OnEditorShapeRightClick;
    }
}
