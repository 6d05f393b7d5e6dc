/*
 * Runs the editor window for node symbols, in which a composite is built from library symbols,
 * tied together by constraints and handed back for storing. EditSymbol works on a copy of the
 * library shape and NewSymbol on an empty composite; PlaceChoice, AddConstraint and the menu
 * commands change that shape, and CanStore and TakeShape check it and release it from the canvas.
 * Selection is kept in three places, the shape's own flag, symbolSelection and the object list,
 * and SelectImage is what keeps them in step. Both list boxes hold raw pointers to shapes or
 * constraints, so they are rebuilt after a deletion. InstallSymbolEditor hooks the editor into the
 * rest of the program.
 */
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

// The selected shapes in the order they were selected, not owned. The order matters: AddConstraint
// takes the first as the constraining image.
qzList symbolSelection;

namespace {

const vkSymbolEditorKind nodeKind = {vkGEOMETRY_NODE_SYMBOL_EDITOR, "Editing symbol [unnamed]", "Editing symbol %s",
                                      "Adding symbol", "Node Symbols", "&Help on Symbol Editor",
                                      "Morva Symbol Editor"};

Bool IsComposite(CanvasObject* shape)
{
    // Null counts as not composite, so callers may pass a shape they have not tested.
    return shape && shape->IsKindOf(QZ_CLASSINFO(CompositeObject));
}

// A composite with at least one division.
Bool IsContainer(CanvasObject* shape)
{
    return IsComposite(shape) && ((CompositeObject*)shape)->GetDivisions().Number() > 0;
}

// Null when there is no shape or it is a single plain one; constraint commands use this to turn
// such symbols away.
CompositeObject* TopComposite(CanvasObject* shape)
{
    return IsComposite(shape) ? (CompositeObject*)shape : nullptr;
}

vkImageRecord* OwnRecord(CanvasObject* shape)
{
    // The shape must not be null, but the result may be: a shape need not carry a record, so
    // callers test it.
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
    // Tested before the library symbol, so a composite without an image name is not listed under
    // the symbol it came from.
    if (IsComposite(shape))
        return "Composite";
    if (record && record->symbol && record->symbol->GetName())
        return record->symbol->GetName();
    return unnamed;
}

void SetMenuLabel(int id, const char* label)
{
    // Does nothing while there is no frame or the frame has no menu bar yet.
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
    // Clears the ids of the whole tree before any new one is given out, with a list of pending
    // shapes in place of recursion. Without this, placing one symbol twice would leave two
    // children with the same ids.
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
    // List box callbacks are plain functions, so this one finds the editor through the global
    // frame pointer.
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
// The handlers that were in place before InstallSymbolEditor; clicks on shapes outside the
// editor's canvas still go to them.
vkImageRecordHandlers::Click previousRightClick = nullptr;

Bool InEditor(CanvasObject* shape)
{
    // The click handlers belong to a record mode rather than to a window, so the canvas tells
    // whether a shape is the editor's.
    return SymbolEditorFrame && shape && shape->GetCanvas() == (ObjectCanvas*)SymbolEditorFrame->canvas;
}

Bool OnEditorShapeLeftClick(vkImageRecord* record, CanvasObject* shape, float x, float y, int keys, int attachment)
{
    if (!InEditor(shape))
        return previousLeftClick ? previousLeftClick(record, shape, x, y, keys, attachment) : FALSE;
    // Shift selects even while a library symbol is chosen. With click-to-select on and a symbol
    // chosen, a plain click falls through to placing it.
    if ((keys & KEY_SHIFT) || (Preferences.clickToSelect && !LibrarianChoice())) {
        if (shape->Selected()) {
            SymbolEditorSelectImage(shape, FALSE);
            SymbolEditorFrame->canvas->Redraw();
        } else {
            SymbolEditorSelectImage(shape, TRUE);
        }
    } else {
        vkSymbolEditor::LeftClick(x, y, keys);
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

}  // namespace

// ---- Describing constraints ----

std::string DescribeConstraint(ObjectConstraint* constraint)
{
    // Builds "constrained images, phrase, constraining image". With "box" and "circle"
    // constrained, the phrase "are beside" and "frame" constraining, the result is "Box, circle
    // are beside frame".
    std::string text;
    for (qzNode* node = constraint->constrainedObjects.First(); node; node = node->Next()) {
        if (!text.empty())
            text += ", ";
        text += ShapeName((CanvasObject*)node->Data(), "unnamed");
    }
    // A constraint without constrained images starts with "None", so the phrase still has a
    // subject.
    text += text.empty() ? "None " : " ";
    for (qzNode* node = ObjectConstraintTypes.First(); node; node = node->Next()) {
        ObjectConstraintType* kind = (ObjectConstraintType*)node->Data();
        // A constraint stores only a code; its wording is looked up in the table of constraint
        // types.
        if (kind->code == constraint->kind) {
            text += kind->phrase ? kind->phrase : "";
            break;
        }
    }
    text += " ";
    text += ShapeName(constraint->constrainingObject, "unnamed");
    // Only a plain lower-case letter is raised, so names starting with a digit or a capital stay
    // as they are.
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
    // The form is given the addresses of the constraint's own fields, so the constraint has to
    // outlive the form. Nothing is laid out again here: the callers recompute the composite
    // afterwards.
    form->Add(qzMakeFormFloat("Spacing X", &constraint->xSpacing, qzFORM_DEFAULT, nullptr, nullptr,
                              qzFORM_LABEL_ABOVE, 150));
    form->Add(qzMakeFormFloat("Spacing Y", &constraint->ySpacing, qzFORM_DEFAULT, nullptr, nullptr,
                              qzFORM_LABEL_ABOVE, 150));
    ShowSymbolPropertyDialog(form, parent, "Constraint properties");
}

// ---- The frame ----

vkSymbolEditor::vkSymbolEditor()
    : vkSymbolEditorOf(nodeKind), panel(nullptr), objectList(nullptr), constraintList(nullptr)
{
}

void vkSymbolEditor::AddEditCommands(qzMenu* edit)
{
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
    // Only the starting label: it is replaced whenever a symbol is opened or converted, to say
    // what the command would do next.
    edit->Append(vkSYMBOL_EDITOR_CONTAINER, "&Make Symbol a Container");
    edit->AppendSeparator();
    edit->Append(vkSYMBOL_EDITOR_DESELECT_ALL, "Deselect &All");
    edit->Append(vkSYMBOL_EDITOR_REFRESH, "&Refresh");
}

void vkSymbolEditor::AddWindows()
{
    // The canvas has to exist by now. The sizes given to the panel and the lists here are
    // provisional, as OnSize lays them out to fit the frame.
    canvas->SetScrollbars(20, 20, 50, 50, 4, 4, 0, 0);
    panel = new qzPanel(this, 0, 0, 180, -1, 0, "panel");
    UseDialogFonts(panel, TRUE);
    objectList = new qzListBox(panel, OnObjectList, "Objects", qzMULTIPLE, 0, 0, 100, 75, 0, nullptr, 0, "objects");
    constraintList =
        new qzListBox(panel, OnConstraintList, "Constraints", qzSINGLE, 0, 75, 100, 75, 0, nullptr, 0, "constraints");
}

void vkSymbolEditor::SymbolForgotten(vkSymbol* symbol)
{
    // Only the link to the library symbol is cut; the copy being edited stays on the canvas.
    // Converting to or from a container needs the library symbol, so that command is turned off.
    if (vkImageRecord* record = shape ? OwnRecord(shape) : nullptr)
        if (record->symbol == symbol)
            record->symbol = nullptr;
    EnableMenuItem(vkSYMBOL_EDITOR_CONTAINER, FALSE);
}

void vkSymbolEditor::OnSize(int, int)
{
    // A size event can come before AddWindows has made the panel.
    if (!canvas || !panel)
        return;
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // The panel keeps 180 and the canvas takes the rest, but at least 10: a client width of 600
    // gives a canvas of 420, and a width of 150 gives 10.
    int canvasWidth = w - 180 > 10 ? w - 180 : 10;
    canvas->SetSize(0, 0, canvasWidth, h, 3);
    panel->SetSize(canvasWidth, 0, 180, h, 3);
    // The lists share the height with a gap of 5 between them: for a height of 405 each gets 200,
    // and the second starts at 205.
    int half = (int)((h - 5) / 2.0);
    if (objectList)
        objectList->SetSize(5, 0, 170, half, 3);
    if (constraintList)
        constraintList->SetSize(5, 5 + half, 170, half, 3);
}

void vkSymbolEditor::ClearSymbol()
{
    // Deselecting writes to the shapes, so it has to happen while they still exist.
    DeselectAll();
    vkSymbolEditorBase::ClearSymbol();
    symbolSelection.Clear();
}

void vkSymbolEditor::NewSymbol()
{
    ClearSymbol();
    vkCompositeShape* composite = new vkCompositeShape;
    shape = composite;
    composite->Show(TRUE);
    vkImageRecord* record = new vkImageRecord(vkIMAGE_NODE, composite, nullptr);
    // The mode picks the set of click handlers that InstallSymbolEditor has changed, so without it
    // clicks on the shape would not reach the editor.
    record->mode = vkIMAGE_MODE_SYMBOL;
    composite->SetClientData(record);
    canvas->AddShape(composite);
    int w = 0, h = 0;
    canvas->GetClientSize(&w, &h);
    // Centres the composite in the visible canvas: a client area of 420 by 400 puts it at 210,
    // 200.
    composite->Move((float)w / 2.0f, (float)h / 2.0f, FALSE);
    RefreshObjectList();
    RefreshConstraintList();
    SetMenuLabel(vkSYMBOL_EDITOR_CONTAINER, "&Make symbol a container");
    // ToggleContainer works only on a symbol taken from a library, which a new one is not yet.
    EnableMenuItem(vkSYMBOL_EDITOR_CONTAINER, FALSE);
}

void vkSymbolEditor::EditSymbol(vkSymbol* symbol)
{
    ClearSymbol();
    // With no symbol, or one without a shape, the editor is left empty.
    if (!symbol || !symbol->GetShape())
        return;
    // Edits go to a copy, so the library's shape is untouched until the symbol is stored.
    shape = symbol->GetShape()->CreateNewCopy();
    canvas->AddShape(shape);
    vkImageRecord* record = OwnRecord(shape);
    if (!record) {
        record = new vkImageRecord(vkIMAGE_NODE, shape, nullptr);
        shape->SetClientData(record);
    }
    // Lets the parts be picked one by one while editing; TakeShape turns this off again on an
    // update.
    record->SetChildrenSelectable(TRUE);
    record->symbol = symbol;
    record->mode = vkIMAGE_MODE_SYMBOL;
    int w = 0, h = 0;
    canvas->GetClientSize(&w, &h);
    shape->Move((float)w / 2.0f, (float)h / 2.0f, FALSE);
    shape->Recompute();
    RefreshObjectList();
    RefreshConstraintList();
    TakeName(symbol);
}

// ---- Selection and the lists ----

void vkSymbolEditor::SelectImage(CanvasObject* shape, Bool flag)
{
    // Brings the list row, symbolSelection and the shape's own flag to the same state. Code that
    // calls Select on a shape directly would leave the other two behind.
    if (!shape)
        return;
    if (objectList)
        for (int i = 0; i < objectList->Number(); i++)
            if ((CanvasObject*)objectList->GetClientData(i) == shape) {
                // Both sides are reduced to TRUE or FALSE before comparing, and the row is touched
                // only when it differs.
                if ((objectList->Selected(i) ? TRUE : FALSE) != (flag ? TRUE : FALSE))
                    objectList->SetSelection(i, flag);
                break;
            }
    // The membership test keeps a shape from being listed twice, which would make a constraint
    // count it as two participants.
    if (!flag)
        symbolSelection.DeleteObject((qzObject*)shape);
    else if (!symbolSelection.Member((qzObject*)shape))
        symbolSelection.Append((qzObject*)shape);
    shape->Select(flag);
}

void vkSymbolEditor::DeselectAll()
{
    // Ends because SelectImage takes the shape out of the list; the first node is fetched afresh
    // each time, since the previous one is gone.
    while (qzNode* node = symbolSelection.First())
        SelectImage((CanvasObject*)node->Data(), FALSE);
}

void vkSymbolEditor::RefreshObjectList()
{
    if (!objectList)
        return;
    objectList->Clear();
    if (shape)
        AddObjectEntries(0, shape);
    // Clearing the list lost its highlighted rows, so they are set again from the shapes' own
    // flags.
    for (int i = 0; i < objectList->Number(); i++) {
        CanvasObject* shape = (CanvasObject*)objectList->GetClientData(i);
        if (shape && shape->Selected())
            objectList->SetSelection(i, TRUE);
    }
}

void vkSymbolEditor::AddObjectEntries(int depth, CanvasObject* shape)
{
    // Divisions are part of how a container is laid out, not images to pick, so they get no row.
    if (shape->IsKindOf(QZ_CLASSINFO(DivisionObject)))
        return;
    std::string text(2 * depth, ' ');
    text += ShapeName(shape, "Unnamed");
    objectList->Append(text.c_str(), (char*)shape);
    // Only the top composite is opened up: a child that is itself a composite gets one row,
    // indented by two spaces, and its own children none.
    if (depth == 0 && IsComposite(shape))
        for (qzNode* node = shape->GetChildren().First(); node; node = node->Next())
            AddObjectEntries(1, (CanvasObject*)node->Data());
}

void vkSymbolEditor::RefreshConstraintList()
{
    if (!constraintList)
        return;
    constraintList->Clear();
    if (CompositeObject* top = TopComposite(shape))
        for (qzNode* node = top->GetConstraints().First(); node; node = node->Next()) {
            // The row carries the constraint's pointer, through which the edit and delete commands
            // find it again.
            ObjectConstraint* constraint = (ObjectConstraint*)node->Data();
            constraintList->Append(DescribeConstraint(constraint).c_str(), (char*)constraint);
        }
}

void vkSymbolEditor::OnObjectListSelect()
{
    if (!objectList)
        return;
    // The chosen rows are noted before anything changes, because SelectImage can itself alter rows
    // of this list.
    std::vector<CanvasObject*> chosen;
    for (int i = 0; i < objectList->Number(); i++)
        if (objectList->Selected(i))
            chosen.push_back((CanvasObject*)objectList->GetClientData(i));
    for (CanvasObject* shape : chosen)
        if (shape && !shape->Selected())
            SelectImage(shape, TRUE);
    // Gathered first and deselected afterwards, so the walk does not depend on a canvas list that
    // deselecting may change. Shapes without client data are passed over.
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
    // A row of -1 stands for no selection; then the canvas is only redrawn.
    int row = constraintList ? constraintList->GetSelection() : -1;
    if (row >= 0) {
        if (ObjectConstraint* constraint = (ObjectConstraint*)constraintList->GetClientData(row)) {
            // The old selection goes first, then the constraining image is selected ahead of the
            // constrained ones, the same order in which AddConstraint reads a selection.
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
    // Takes one shape per pass and searches again from the start, because deleting a shape may
    // remove others from the canvas list as well.
    for (;;) {
        CanvasObject* victim = nullptr;
        for (qzNode* node = canvas->GetShapeList()->First(); node && !victim; node = node->Next()) {
            CanvasObject* shape = (CanvasObject*)node->Data();
            // The local shape hides the member, so this->shape is the top shape, which is never
            // deleted by this command.
            if (shape->Selected() && shape != this->shape)
                victim = shape;
        }
        if (!victim)
            break;
        // Done while the shape is still alive, so that symbolSelection is not left with a pointer
        // to a deleted shape.
        SelectImage(victim, FALSE);
        victim->Erase();
        modified = TRUE;
        if (CanvasObject* parent = victim->GetParent())
            if (IsComposite(parent))
                ((CompositeObject*)parent)->RemoveChild(victim);
        // Lines attached to the shape cannot outlive it. Each is taken out of the shape's list
        // before it is deleted, which also brings the loop to its end.
        while (qzNode* node = victim->GetLines().First()) {
            LineObject* line = (LineObject*)node->Data();
            line->Erase();
            line->Unlink();
            victim->GetLines().DeleteObject(line);
            delete line;
        }
        // Selected descendants go with it.
        for (qzNode* node = symbolSelection.First(); node;) {
            // Fetched in advance, since SelectImage may remove the current node from the list.
            qzNode* next = node->Next();
            if (victim->HasDescendant((CanvasObject*)node->Data()))
                SelectImage((CanvasObject*)node->Data(), FALSE);
            node = next;
        }
        delete victim;
    }
    if (shape)
        shape->Recompute();
    // Until both lists are rebuilt, their rows may still point to shapes and constraints that are
    // gone.
    RefreshObjectList();
    RefreshConstraintList();
    canvas->Redraw();
}

void vkSymbolEditor::AddConstraint()
{
    CompositeObject* top = TopComposite(shape);
    if (!top) {
        SymbolEditorWarn("Current symbol is not a composite, cannot add constraint.", this);
        return;
    }
    // The first shape selected becomes the constraining one and the rest are constrained: picking
    // frame, box and circle in that order places box and circle relative to frame.
    CanvasObject* constraining = nullptr;
    qzList constrained;
    // A copy of the selection, because the loop below deselects shapes and so removes nodes from
    // symbolSelection.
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
    // Names and codes run in parallel, with each code carried in a pointer-sized slot because the
    // choice dialog returns pointers.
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
    // A null answer becomes 0, so a constraint type needs a code above 0 to be usable here.
    if (kind <= 0) {
        canvas->Redraw();
        return;
    }
    ObjectConstraint* constraint = top->AddConstraint(kind, constraining, constrained);
    modified = TRUE;
    // The spacings are asked for before the first layout, so the test below is made with the
    // values the user wants.
    EditConstraintProperties(this, constraint);
    top->Erase();
    // A layout that cannot be solved takes the new constraint back out and is computed again with
    // the remaining ones.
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
    // Needs the library symbol as well as the shape, because the record of the new top shape is
    // linked to it.
    if (!edited || !shape)
        return;
    CanvasObject* top = shape;
    top->Erase();
    // The shape is erased, deselected and taken off the canvas before the tree is rebuilt, so that
    // neither the selection nor the canvas holds on to a shape that is deleted or becomes a child.
    DeselectAll();
    top->RemoveFromCanvas(canvas);
    if (IsContainer(top)) {
        CanvasObject* body = GetNodeBodyShape(top);
        // With no separate body to keep there is nothing to unwrap, so the shape goes back on the
        // canvas and stays a container.
        if (!body || body == top) {
            top->AddToCanvas(canvas);
            return;
        }
        // The library link moves from the container's record to that of the body, which becomes
        // the new top shape.
        if (vkImageRecord* topRecord = OwnRecord(top))
            topRecord->symbol = nullptr;
        vkImageRecord* record = OwnRecord(body);
        if (!record) {
            record = new vkImageRecord(vkIMAGE_NODE, body, nullptr);
            body->SetClientData(record);
        }
        record->symbol = edited;
        record->mode = vkIMAGE_MODE_SYMBOL;
        // As a child the body may have been closed to the mouse, as the other branch does; on its
        // own it has to take clicks and left drags again.
        body->SetSensitivityFilter(OP_CLICK_LEFT | OP_CLICK_RIGHT | OP_DRAG_LEFT, FALSE);
        ((CompositeObject*)top)->RemoveChild(body);
        // The body is fully detached before its former container is deleted, so that it is not
        // deleted along with it.
        body->SetParent(nullptr);
        delete top;
        shape = body;
        canvas->AddShape(body);
        record->SetChildrenSelectable(TRUE);
        body->Draw();
        SetMenuLabel(vkSYMBOL_EDITOR_CONTAINER, "&Make symbol a container");
    } else {
        // From here on the old top shape is only a child, so it stops taking mouse events itself.
        top->SetSensitivityFilter(0, FALSE);
        vkCompositeShape* composite = new vkCompositeShape;
        vkImageRecord* record = new vkImageRecord(vkIMAGE_NODE, composite, nullptr);
        record->mode = vkIMAGE_MODE_SYMBOL;
        record->symbol = edited;
        composite->SetClientData(record);
        if (vkImageRecord* old = OwnRecord(top)) {
            // The link now belongs to the new composite's record. The image name makes the old
            // shape appear as "Unnamed" in the lists.
            old->symbol = nullptr;
            old->SetImageName("Unnamed");
        }
        composite->ClearRegions();
        // The order counts: the composite first gets its content, then its size, and only then
        // becomes a container.
        composite->AddChild(top);
        composite->Recompute();
        composite->MakeContainer();
        shape = composite;
        canvas->AddShape(composite);
        // The old shape brought its ids with it, so the whole new tree is numbered again.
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

Bool vkSymbolEditor::CanStore(Bool update)
{
    CompositeObject* top = TopComposite(shape);
    // A plain shape has nothing to arrange and may be stored as it is.
    if (!top)
        return TRUE;
    int children = top->GetChildren().Number();
    if (children == 0) {
        SymbolEditorWarn(update ? "There should be one or more children of the composite!" : "Nothing to add!", this);
        return FALSE;
    }
    // A container's divisions place its children.
    Bool placed = top->GetConstraints().Number() > 0 || (update && top->GetDivisions().Number() > 0);
    // Several children need something that fixes their positions: two without a constraint are
    // refused, while a single one passes.
    if (!placed && children > 1) {
        SymbolEditorWarn("You must define some constraints!", this);
        return FALSE;
    }
    return TRUE;
}

CanvasObject* vkSymbolEditor::TakeShape(Bool update)
{
    // Deselecting comes first, while the shapes are still on the canvas.
    DeselectAll();
    canvas->RemoveAllShapes();
    CanvasObject* stored = shape;
    CompositeObject* top = TopComposite(shape);
    if (!update && top && top->GetChildren().Number() == 1 && top->GetConstraints().Number() == 0) {
        // One placed symbol without constraints is stored alone.
        CanvasObject* child = (CanvasObject*)top->GetChildren().First()->Data();
        if (vkImageRecord* record = OwnRecord(child))
            record->SetChildrenSelectable(FALSE);
        child->SetDraggable(TRUE, FALSE);
        // The child is cut loose from both sides, its parent pointer and the composite's child
        // list, so that deleting the composite leaves it alive.
        child->SetParent(nullptr);
        top->GetChildren().Clear();
        delete top;
        stored = child;
    }
    stored->NameRegions("");
    // Reverses what EditSymbol set, so the stored shape behaves as one image again.
    if (update)
        if (vkImageRecord* record = OwnRecord(stored))
            record->SetChildrenSelectable(FALSE);
    return stored;
}

void vkSymbolEditor::OnMenuCommand(int id)
{
    switch (id) {
    case vkSYMBOL_EDITOR_DELETE_OBJECTS:
        DeleteSelectedObjects();
        break;
    case vkSYMBOL_EDITOR_ADD_CONSTRAINT:
        AddConstraint();
        break;
    case vkSYMBOL_EDITOR_REFRESH:
        canvas->Clear();
        if (shape)
            shape->Recompute();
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
        // Only the first selected shape counts, and the command does nothing unless that is a
        // polygon.
        qzNode* first = symbolSelection.First();
        CanvasObject* picked = first ? (CanvasObject*)first->Data() : nullptr;
        if (!picked || !picked->IsKindOf(QZ_CLASSINFO(PolygonObject)))
            break;
        PolygonObject* polygon = (PolygonObject*)picked;
        // At least one point has to remain: with two points one may go, with one the command is
        // ignored.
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
        CompositeObject* top = TopComposite(shape);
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
        // Erased while the old layout still holds, since recomputing can move the children away
        // from where they were drawn.
        top->Erase();
        if (id == vkSYMBOL_EDITOR_DELETE_CONSTRAINT)
            top->DeleteConstraint(constraint);
        top->Recompute();
        // Only a deletion changes the rows, as the spacings do not appear in a constraint's
        // description.
        if (id == vkSYMBOL_EDITOR_DELETE_CONSTRAINT)
            RefreshConstraintList();
        modified = TRUE;
        canvas->Redraw();
        break;
    }
    case vkSYMBOL_EDITOR_CONTAINER:
        ToggleContainer();
        break;
    // Commands without a case here, such as renaming and storing the symbol, are left to the base
    // class.
    default:
        vkSymbolEditorBase::OnMenuCommand(id);
        break;
    }
}

Bool vkSymbolEditor::PlaceChoice(vkSymbol* chosen, float x, float y)
{
    CompositeObject* top = TopComposite(shape);
    CanvasObject* from = chosen->GetShape();
    // Lines cannot be part of a node symbol, and only a composite can take children. In these
    // cases nothing is placed and the librarian's choice is kept.
    if (!from || from->IsKindOf(QZ_CLASSINFO(LineObject)) || !top)
        return TRUE;
    top->Erase();
    CanvasObject* copy = from->CreateNewCopy(canvas);
    // The placed symbol acts as one image, even if it is itself a composite.
    if (vkImageRecord* record = OwnRecord(copy))
        record->SetChildrenSelectable(FALSE);
    FreshIds(copy);
    // Its place is left to the composite's layout; TakeShape makes it draggable again if it ends
    // up stored alone.
    copy->SetDraggable(FALSE, FALSE);
    copy->Move(x, y, FALSE);
    copy->SetDC(canvas->GetDC());
    top->AddChild(copy);
    top->Recompute();
    canvas->Redraw();
    RefreshObjectList();
    RefreshConstraintList();
    modified = TRUE;
    // A choice is good for one placement; the next click needs a new choice.
    DropLibrarianChoice();
    return TRUE;
}

// ---- Module operations ----

void OpenSymbolEditor(vkSymbol* symbol)
{
    vkSymbolEditor* editor = vkSymbolEditor::OpenFrame(symbol);
    if (!editor)
        return;
    // A given symbol replaces whatever was being edited, while opening without one keeps a shape
    // that is already there.
    if (symbol)
        editor->ClearSymbol();
    else if (!editor->shape)
        editor->NewSymbol();
    // No symbol counts as composite, since NewSymbol starts with one. Plain symbols have the
    // constraint and delete commands turned off.
    Bool composite = !symbol || IsComposite(symbol->GetShape());
    qzMenuBar* bar = editor->GetMenuBar();
    for (int id : {vkSYMBOL_EDITOR_ADD_CONSTRAINT, vkSYMBOL_EDITOR_EDIT_CONSTRAINT, vkSYMBOL_EDITOR_DELETE_OBJECTS,
                   vkSYMBOL_EDITOR_DELETE_CONSTRAINT})
        bar->Enable(id, composite);
    if (symbol) {
        bar->SetLabel(vkSYMBOL_EDITOR_STORE, "&Update");
        // The label is taken from the library's shape, because the editor's own copy is made only
        // by EditSymbol below.
        bar->SetLabel(vkSYMBOL_EDITOR_CONTAINER, IsContainer(symbol->GetShape()) ? "&Make Symbol Not a Container"
                                                                                : "&Make Symbol a Container");
        bar->Enable(vkSYMBOL_EDITOR_CONTAINER, TRUE);
        editor->EditSymbol(symbol);
    } else {
        bar->SetLabel(vkSYMBOL_EDITOR_STORE, "Add to &Library");
        bar->Enable(vkSYMBOL_EDITOR_CONTAINER, FALSE);
    }
}

void SymbolEditorSelectImage(CanvasObject* shape, Bool flag)
{
    // Callers need not know whether the editor is open; without a frame this does nothing.
    if (SymbolEditorFrame)
        SymbolEditorFrame->SelectImage(shape, flag);
}

void SymbolEditorEditImage(CanvasObject* shape)
{
    if (SymbolEditorFrame && shape)
        SymbolEditorFrame->EditImageProperties(shape);
}

int SymbolEditorUsesLibrary(vkSymbolLibrary* library)
{
    // Without an open editor or a library symbol being edited, the answer is 0 for every library.
    vkSymbol* edited = SymbolEditorFrame ? SymbolEditorFrame->edited : nullptr;
    return library && edited && edited->GetLibrary() == library ? 1 : 0;
}

void InstallSymbolEditor()
{
    // The rest of the program calls the editor through these function pointers, so it does not
    // have to depend on this code.
    UpperLayers.openSymbolEditor = OpenSymbolEditor;
    UpperLayers.closeSymbolEditor = vkSymbolEditor::CloseWindow;
    SymbolEditorLinks.openSymbolEditor = OpenSymbolEditor;
    SymbolEditorLinks.symbolEditorIsEditing = vkSymbolEditor::IsEditing;
    SymbolEditorLinks.symbolEditorUsesLibrary = SymbolEditorUsesLibrary;
    SymbolEditorLinks.setSymbolEditorCursor = vkSymbolEditor::SetCursor;
    vkSymbolEditor::InstallSymbolDeleted(SymbolEditorLinks.symbolDeleted);
    vkImageRecordHandlers& handlers = ImageRecordModes[vkIMAGE_MODE_SYMBOL];
    // The test makes a second call harmless. Without it the editor's handler would be saved as its
    // own predecessor and would call itself without end for shapes on other canvases.
    if (handlers.onLeftClick != OnEditorShapeLeftClick) {
        previousLeftClick = handlers.onLeftClick;
        handlers.onLeftClick = OnEditorShapeLeftClick;
    }
    if (handlers.onRightClick != OnEditorShapeRightClick) {
        previousRightClick = handlers.onRightClick;
        handlers.onRightClick = OnEditorShapeRightClick;
    }
}
