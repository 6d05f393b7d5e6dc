/*
 * Runs the one window in which diagram types are made, loaded, saved and deleted, along with their
 * node and arc types. The type selected in the first list becomes the current one, and the other
 * two lists and nearly all commands work on it. A node or arc type is edited in a separate editor
 * window, one at a time; while it is open the manager's controls are disabled and the current type
 * is held fixed. Closing the editor reports back, which refills the affected list and enables the
 * controls. The rest of the program reaches the window through hooks set at start-up.
 */
#include "app/definitions/DiagramTypeManager.h"

#include "app/definitions/ArcTypeEditor.h"

#include "app/cards/AppMessages.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/UpperLayerHooks.h"
#include "app/definitions/ArcDefinition.h"
#include "app/definitions/ArcTypeEditor.h"
#include "app/definitions/DiagramDefinition.h"
#include "app/definitions/NodeDefinition.h"
#include "app/definitions/NodeTypeEditor.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzTextDialogs.h"
#include "foundation/qzSysUtils.h"
#include "windows/qzCommonDialogs.h"

#include <cstring>
#include <string>

// Made on first use by GetDiagramTypeManager and null again after EndDiagramTypeManager, so code
// that only closes must test it.
vkDiagramTypeManager* DiagramTypeManager = nullptr;
// A link left null means that kind has no editor, and opening one then does nothing.
vkTypeEditorLinks TypeEditorLinks;

namespace {

const char* const nameInUse = "Sorry, that name is in use.";

// Narrows the global definition list, which is asked by class throughout this window, to diagram
// types.
qzClassRecord* DiagramClass() { return QZ_CLASSINFO(vkDiagramDefinition); }


// Refills a list with the names, keeping the selected name when it is still there.
void FillNames(qzListBox* list, qzStringList* names)
{
    if (!list)
        return;
    int row = list->GetSelection();
    // Kept as text, not as a row, because rows shift: with A, B, C and C selected at row 2,
    // removing A leaves C at row 1. The copy is taken before the list is cleared.
    std::string selected = row >= 0 && list->GetString(row) ? list->GetString(row) : "";
    list->Clear();
    if (names)
        for (qzNode* node = names->First(); node; node = node->Next())
            list->Append(qzStringList::StringAt(node));
    // The definition's name getters return a new list for the caller to delete; with no current
    // type it is null, and deleting null does nothing.
    delete names;
    if (!selected.empty()) {
        // A type that was deleted or renamed is no longer found, and nothing is selected again.
        int again = list->FindString(selected.c_str());
        if (again >= 0)
            list->SetSelection(again, TRUE);
    }
}

// The selected row's text of a list, empty when none.
std::string SelectedName(qzListBox* list)
{
    int row = list ? list->GetSelection() : -1;
    const char* text = row >= 0 ? list->GetString(row) : nullptr;
    return text ? text : "";
}

// A new type's name from the user; empty when cancelled or left empty.
std::string AskNewTypeName(const char* message, qzWindow* parent)
{
    // A null answer and an empty one both come back as the empty string, so callers need a single
    // test.
    char* answer = qzGetTextFromUser(message, "Text input", "", parent);
    return answer ? answer : "";
}

}  // namespace

// ---- The window ----

vkDiagramTypeManager::vkDiagramTypeManager()
    : vkDefinitionManager("Diagram Type Manager", 500, vkGEOMETRY_DIAGRAM_TYPE_MANAGER, "New diagram types")
{
}

void vkDiagramTypeManager::FrameClosing()
{
    // The editor goes first, while the lists it reports back to still exist.
    CloseTypeEditor();
    // CloseTypeEditor returns early if the editor stays open, so the current type is dropped here
    // in either case.
    current = nullptr;
}

void vkDiagramTypeManager::ForgetControls()
{
    // Only the pointers are dropped; no control is deleted here. The null lists make later fills
    // and EnableControls pass over a window that is gone.
    diagramTypes = nodeTypes = arcTypes = nullptr;
    typeButtons.Clear();
}

qzClassRecord* vkDiagramTypeManager::SavedClass() const { return DiagramClass(); }

Bool vkDiagramTypeManager::DefaultAction(qzWindow* item)
{
    // Each list maps to its edit command; FALSE tells the caller that the item is none of the
    // three and was not handled.
    if (item == (qzWindow*)diagramTypes)
        EditTypeName();
    else if (item == (qzWindow*)nodeTypes)
        EditNodeType();
    else if (item == (qzWindow*)arcTypes)
        EditArcType();
    else
        return FALSE;
    return TRUE;
}

void vkDiagramTypeManager::BuildFrame(vkDefinitionManagerFrame* made)
{
    using Manager = vkDiagramTypeManager;
    vkDefinitionManagerPanel* panel = new vkDefinitionManagerPanel(made, 600, 400);
    const vkManagerButton top[] = {{"OK", OnOk, FALSE},
                                   {"Load type", vkManagerCommand<&Manager::LoadDiagramType>, TRUE},
                                   {"Save type", vkManagerCommand<&Manager::SaveDiagramType>, TRUE},
                                   {"Load list", vkManagerCommand<&Manager::LoadTypeList>, TRUE},
                                   {"Save list", vkManagerCommand<&Manager::SaveTypeList>, TRUE},
                                   {"Custom menu", vkManagerCommand<&Manager::EditCustomMenu>, FALSE},
                                   {"Options", vkManagerCommand<&Manager::EditOptions>, FALSE},
                                   {"Help", OnHelp, FALSE}};
    // The button list collected here and below is what EnableControls switches off while an editor
    // is open.
    panel->AddButtons(top, 8, &typeButtons);
    panel->NewLine();
    // Only this list has a selection handler, since choosing a diagram type changes the other
    // lists, while the node and arc rows are read when a command runs.
    diagramTypes = new qzListBox(panel, vkManagerCommand<&Manager::SelectDiagramType>, "Diagram Types", qzSINGLE, -1, -1,
                                 210, 120, 0, nullptr, qzALWAYS_SB, "diagramTypes");
    nodeTypes = new qzListBox(panel, nullptr, "Node Types", qzSINGLE, -1, -1, 150, 120, 0, nullptr, qzALWAYS_SB,
                              "nodeTypes");
    arcTypes = new qzListBox(panel, nullptr, "Arc Types", qzSINGLE, -1, -1, 150, 120, 0, nullptr, qzALWAYS_SB,
                             "arcTypes");
    int nodeX = 0, arcX = 0, unused = 0;
    // Read once the lists are placed, as the panel chose their positions; the button groups below
    // line up with these left edges.
    nodeTypes->GetPosition(&nodeX, &unused);
    arcTypes->GetPosition(&arcX, &unused);
    panel->NewLine();
    const vkManagerButton diagramRow[] = {{"New", vkManagerCommand<&Manager::NewDiagramType>, TRUE},
                                          {"Edit name", vkManagerCommand<&Manager::EditTypeName>, TRUE},
                                          {"Delete", vkManagerCommand<&Manager::DeleteDiagramType>, TRUE}};
    panel->AddButtons(diagramRow, 3, &typeButtons);
    // Each list's buttons start at its left edge.
    int rowX = 0, rowY = 0;
    ((qzButton*)typeButtons.Last()->Data())->GetPosition(&rowX, &rowY);
    // The handlers stand in the order of the labels below, so the two arrays must change together.
    const struct {
        int x;
        qzFunction handlers[3];
    } groups[] = {{nodeX,
                   {vkManagerCommand<&Manager::NewNodeType>, vkManagerCommand<&Manager::EditNodeType>,
                    vkManagerCommand<&Manager::DeleteNodeType>}},
                  {arcX,
                   {vkManagerCommand<&Manager::NewArcType>, vkManagerCommand<&Manager::EditArcType>,
                    vkManagerCommand<&Manager::DeleteArcType>}}};
    const char* const labels[] = {"New", "Edit", "Delete"};
    // Only a group's first button gets a position. For node types, New goes to nodeX at rowY, and
    // Edit and Delete pass -1 for both so that the panel places them after it.
    for (const auto& group : groups)
        for (int i = 0; i < 3; i++)
            typeButtons.Append(new qzButton(panel, group.handlers[i], labels[i], i == 0 ? group.x : -1,
                                            i == 0 ? rowY : -1));
    // The panel is fitted before the frame, because the frame takes its size from its contents.
    panel->Fit();
    made->Fit();
    ShowType(nullptr);
}

// ---- The lists ----

void vkDiagramTypeManager::EnableControls(Bool enable)
{
    // A list may be null after ForgetControls, so each is tested.
    qzWindow* lists[] = {diagramTypes, nodeTypes, arcTypes};
    for (qzWindow* list : lists)
        if (list)
            list->Enable(enable);
    for (qzNode* node = typeButtons.First(); node; node = node->Next())
        ((qzWindow*)node->Data())->Enable(enable);
}

void vkDiagramTypeManager::FillDiagramTypes()
{
    if (frame && diagramTypes)
        GlobalDefinitionList.FillListBox(diagramTypes, DiagramClass());
}

void vkDiagramTypeManager::FillNodeTypes()
{
    // With no current type a null name list is passed, which empties the box.
    if (frame)
        FillNames(nodeTypes, current ? current->GetNodeTypeNames() : nullptr);
}

void vkDiagramTypeManager::FillArcTypes()
{
    if (frame)
        FillNames(arcTypes, current ? current->GetArcTypeNames() : nullptr);
}

void vkDiagramTypeManager::ClearTypeLists()
{
    if (nodeTypes)
        nodeTypes->Clear();
    if (arcTypes)
        arcTypes->Clear();
}

vkDiagramDefinition* vkDiagramTypeManager::SelectedDiagramType() const
{
    return (vkDiagramDefinition*)SelectedRowDefinition(diagramTypes);
}

void vkDiagramTypeManager::SelectDiagramType()
{
    // While an editor is open the current type must not change, since its closing refills the
    // lists from that type.
    if (typeEditor || !diagramTypes || diagramTypes->GetSelection() < 0)
        return;
    if (vkDiagramDefinition* selected = SelectedDiagramType()) {
        current = selected;
        FillNodeTypes();
        FillArcTypes();
    } else {
        ClearTypeLists();
    }
}

void vkDiagramTypeManager::ShowType(vkDiagramDefinition* definition)
{
    if (!frame)
        return;
    // The rows must exist before one can be selected, and the selection must be made before
    // SelectDiagramType reads it to set the current type and the other lists.
    FillDiagramTypes();
    GlobalDefinitionList.SelectInListBox(diagramTypes, definition);
    SelectDiagramType();
}

void vkDiagramTypeManager::CloseTypeEditor()
{
    // The editor's own close reports back (TypeEditorClosed), which forgets it.
    if (typeEditor) {
        // Held in a local because TypeEditorClosed sets the member to null while Close is still
        // running.
        qzFrame* editor = typeEditor;
        // An editor that refuses to close leaves everything as it was. Callers that need it gone
        // test typeEditor afterwards.
        if (!editor->Close(FALSE))
            return;
        // Repeats what the report already did, so the state is also right when a close does not
        // report.
        typeEditor = nullptr;
        EnableControls(TRUE);
    }
    // Cleared before the refills, so the node and arc lists come out empty.
    current = nullptr;
    FillDiagramTypes();
    FillNodeTypes();
    FillArcTypes();
}

void vkDiagramTypeManager::TypeEditorClosed()
{
    // The kind tells which list the editor may have made out of date; the other is left alone.
    int kind = editorKind;
    // Cleared before the refill, so the manager no longer counts an editor as open.
    typeEditor = nullptr;
    if (kind == vkNODE_TYPE_EDITOR)
        FillNodeTypes();
    else
        FillArcTypes();
    EnableControls(TRUE);
}

// Answers no when there is no current type.
Bool vkDiagramTypeManager::CurrentInUse() const { return current && current->IsInUse(); }

// ---- Loading and saving ----

void vkDiagramTypeManager::LoadDiagramType(const char* path)
{
    // A path given by the caller skips the file dialog; an empty choice means the user cancelled.
    std::string chosen =
        path ? path : ChooseDefinitionFile("Open an existing diagram type", nullptr, "def", qzOPEN, frame);
    if (chosen.empty())
        return;
    // Null stands for every kind of failure, and the current type and the lists are then left
    // untouched by this method.
    vkTypeDefinition* loaded = ReadDefinitionFile(new vkDiagramDefinition, chosen.c_str(), DiagramClass());
    if (!loaded)
        return;
    if (frame)
        ShowType((vkDiagramDefinition*)loaded);
    else
        current = (vkDiagramDefinition*)loaded;
}

void vkDiagramTypeManager::ReplacingDefinition(vkTypeDefinition* replaced)
{
    // An editor open on one of its types must not outlive it.
    if (current == replaced)
        CloseTypeEditor();
    // Still equal only when the editor refused to close above; the pointer is dropped anyway,
    // since its definition is about to go.
    if (current == replaced)
        current = nullptr;
}

void vkDiagramTypeManager::SaveDiagramType()
{
    if (current)
        SaveDefinitionFile(current, "Enter filename for diagram definition %s ", TRUE);
}

void vkDiagramTypeManager::LoadTypeList()
{
    // The manager stays: its type editor closes and it forgets its type before the load.
    auto empty = [this] {
        CloseTypeEditor();
        // Gives 0 while an editor is still open, as it would be working on a type the load
        // removes.
        return typeEditor ? 0 : 1;
    };
    // The lists are refilled only after a successful load.
    if (LoadDefinitionList(frame, nullptr, nullptr, vkTOOL_DIAGRAM_TYPE_MANAGER, empty))
        ShowType(nullptr);
}

int vkDiagramTypeManager::SaveTypeList()
{
    return SaveDefinitionList("Enter filename for saving diagram type list", 1, FALSE);
}

void vkDiagramTypeManager::EditCustomMenu()
{
    if (current)
        current->EditCustomMenu(frame);
}

void vkDiagramTypeManager::EditOptions()
{
    if (current)
        current->EditOptions(frame);
}

// ---- Diagram types ----

void vkDiagramTypeManager::NewDiagramType()
{
    qzString typeName, category;
    // Nothing is created until both answers are in, so cancelling leaves no half-made type behind.
    if (!AskNewType(diagramTypes, DiagramClass(), "Adding diagram type", "Diagram card types", typeName, category))
        return;
    vkDiagramDefinition* made = new vkDiagramDefinition;
    made->SetName(typeName);
    if (category.Length() > 0)
        made->SetCategory(category);
    current = made;
    // From here the global list holds the type, and ShowType can find its row.
    GlobalDefinitionList.AddDefinition(made);
    ShowType(made);
    made->modified = 1;
}

void vkDiagramTypeManager::EditTypeName()
{
    vkDiagramDefinition* selected = SelectedDiagramType();
    if (!selected)
        return;
    // Cards are matched to their type by name, so renaming a type in use would cut them off from
    // it.
    if (selected->IsInUse()) {
        ReportWarning("Cannot change the definition name since the definition is in use.", frame);
        return;
    }
    qzString typeName, category;
    if (!AskNewName(selected, DiagramClass(), "Editing diagram type name", "Diagram card types", typeName, category))
        return;
    selected->SetName(typeName);
    selected->SetCategory(category);
    // The row still shows the old name, so the list is rebuilt and the same definition selected
    // again by pointer.
    FillDiagramTypes();
    GlobalDefinitionList.SelectInListBox(diagramTypes, selected);
    selected->modified = 1;
}

void vkDiagramTypeManager::DeleteDiagramType()
{
    vkDiagramDefinition* selected = SelectedDiagramType();
    // An open editor works on a type inside the current definition, so deletion waits until it is
    // closed.
    if (typeEditor || !selected)
        return;
    if (selected->IsInUse()) {
        ReportWarning("Cannot delete this definition since it is being used by a diagram.", frame);
        return;
    }
    if (qzMessageBox(qzString("Delete %s?", selected->GetName() ? selected->GetName() : ""), "Warning", qzYES_NO,
                     frame) != qzYES)
        return;
    // Taken off the global list before it is deleted, so no search can meet a dead pointer.
    GlobalDefinitionList.RemoveDefinition(selected);
    delete selected;
    ClearTypeLists();
    // Cleared before ShowType, which refills and selects from what is left.
    current = nullptr;
    ShowType(nullptr);
}

// ---- Node and arc types ----

void vkDiagramTypeManager::NewNodeType()
{
    if (!current)
        return;
    std::string name = AskNewTypeName("Enter new node type", frame);
    if (name.empty())
        return;
    // The lookup also knows the built-in container region type, so that name is refused too.
    if (current->FindNodeDefinition(name.c_str())) {
        qzMessageBox(nameInUse, "Warning", qzOK, frame);
        return;
    }
    qzBeginBusyCursor();
    if (nodeTypes) {
        nodeTypes->Append(name.c_str());
        // Selected now so that the refill after editing, which keeps the selection by text, comes
        // back to this row.
        nodeTypes->SetSelection(nodeTypes->Number() - 1, TRUE);
    }
    vkNodeDefinition* made = new vkNodeDefinition(current);
    made->SetTypeName(name.c_str());
    // Added before the editor opens, so the type belongs to the diagram type whether or not an
    // editor appears.
    current->AddNodeDefinition(made);
    OpenNodeTypeEditor(made);
    qzEndBusyCursor();
    current->modified = 1;
}

void vkDiagramTypeManager::EditNodeType()
{
    if (!current)
        return;
    std::string name = SelectedName(nodeTypes);
    // An empty name means no row is selected, and nothing is opened.
    vkNodeDefinition* definition = name.empty() ? nullptr : current->FindNodeDefinition(name.c_str());
    if (!definition)
        return;
    qzBeginBusyCursor();
    OpenNodeTypeEditor(definition);
    qzEndBusyCursor();
    current->modified = 1;
}

namespace {

// Opens the editor of the kind on the type through its hook, unless one is open or the kind has
// no editor; the manager's controls wait while it is open.
template <class Definition>
void OpenTypeEditorOfKind(vkDiagramTypeManager* manager, int kind, qzFrame* (*open)(qzFrame*, Definition*),
                          Definition* definition)
{
    // A second request while an editor is open is ignored, not queued.
    if (manager->typeEditor || !open)
        return;
    manager->EnableControls(FALSE);
    // Set before opening, so a close that reports early already finds the right kind.
    manager->editorKind = kind;
    manager->typeEditor = open(manager->frame, definition);
    // No window came back and so no close will report; the controls must be enabled here or they
    // would stay off.
    if (!manager->typeEditor)
        manager->EnableControls(TRUE);
}

}  // namespace

void vkDiagramTypeManager::OpenNodeTypeEditor(vkNodeDefinition* definition)
{
    OpenTypeEditorOfKind(this, vkNODE_TYPE_EDITOR, TypeEditorLinks.openNodeTypeEditor, definition);
}

void vkDiagramTypeManager::DeleteNodeType()
{
    if (!current)
        return;
    // The test covers the diagram type as a whole: one card of it blocks the deletion, even if no
    // diagram has a node of this type.
    if (current->IsInUse()) {
        ReportWarning("Cannot delete this node definition since it is being used by a diagram.", frame);
        return;
    }
    std::string name = SelectedName(nodeTypes);
    if (!name.empty())
        current->DeleteNodeDefinition(name.c_str());
    EnableControls(TRUE);
    // The deleted name is gone from the type, so the refill ends with no row selected.
    FillNodeTypes();
    current->modified = 1;
}

void vkDiagramTypeManager::NewArcType()
{
    if (!current)
        return;
    std::string name = AskNewTypeName("Enter new arc type", frame);
    if (name.empty())
        return;
    // Node and arc types have separate names: an arc type may be called the same as a node type.
    if (current->FindArcDefinition(name.c_str())) {
        qzMessageBox(nameInUse, "Warning", qzOK, frame);
        return;
    }
    qzBeginBusyCursor();
    if (arcTypes) {
        arcTypes->Append(name.c_str());
        arcTypes->SetSelection(arcTypes->Number() - 1, TRUE);
    }
    vkArcDefinition* made = new vkArcDefinition(current);
    made->SetTypeName(name.c_str());
    // Empties the region list first, so the three added below are the only ones and keep the order
    // start, middle, end.
    made->ClearRegions();
    // The text along an arc: only the middle shows an attribute at first.
    const struct {
        const char* name;
        const char* format;
    } regions[] = {{"Start", ""}, {"Middle", "%1"}, {"End", ""}};
    for (const auto& r : regions) {
        vkRegionDefinition* region = new vkRegionDefinition;
        region->SetName(r.name);
        region->SetFormatString(r.format);
        made->AddRegion(region);
    }
    // The regions are complete by now, so the editor opens on a type that already has them.
    current->AddArcDefinition(made);
    OpenArcTypeEditor(made);
    qzEndBusyCursor();
    current->modified = 1;
}

void vkDiagramTypeManager::EditArcType()
{
    if (!current)
        return;
    std::string name = SelectedName(arcTypes);
    vkArcDefinition* definition = name.empty() ? nullptr : current->FindArcDefinition(name.c_str());
    if (!definition)
        return;
    qzBeginBusyCursor();
    OpenArcTypeEditor(definition);
    qzEndBusyCursor();
    current->modified = 1;
}

void vkDiagramTypeManager::OpenArcTypeEditor(vkArcDefinition* definition)
{
    OpenTypeEditorOfKind(this, vkARC_TYPE_EDITOR, TypeEditorLinks.openArcTypeEditor, definition);
}

void vkDiagramTypeManager::DeleteArcType()
{
    if (!current)
        return;
    // As for node types, a card of the diagram type is enough to refuse.
    if (current->IsInUse()) {
        ReportWarning("Cannot delete this arc definition since it is being used by a diagram.", frame);
        return;
    }
    std::string name = SelectedName(arcTypes);
    if (!name.empty())
        current->DeleteArcDefinition(name.c_str());
    EnableControls(TRUE);
    FillArcTypes();
    current->modified = 1;
}

// ---- The one manager ----

vkDiagramTypeManager* GetDiagramTypeManager()
{
    // Creates the manager without showing it, so a type can be loaded before the window was ever
    // opened.
    if (!DiagramTypeManager)
        DiagramTypeManager = new vkDiagramTypeManager;
    return DiagramTypeManager;
}

void ShowDiagramTypeManager()
{
    GetDiagramTypeManager()->Show();
}

int CloseDiagramTypeManagerWindow()
{
    // With no manager there is nothing to close, which counts as success.
    return DiagramTypeManager ? DiagramTypeManager->Close() : 1;
}

void EndDiagramTypeManager()
{
    if (!DiagramTypeManager)
        return;
    // The window is closed while the manager still exists, because closing it calls back into the
    // manager.
    if (DiagramTypeManager->frame)
        DiagramTypeManager->frame->Close(FALSE);
    delete DiagramTypeManager;
    // Reset so that a later call makes a new manager instead of using the deleted one.
    DiagramTypeManager = nullptr;
}

void InstallDiagramTypeManager()
{
    // The editors are installed before the hooks that can bring up the manager, so its edit
    // commands find their links.
    InstallNodeTypeEditor();
    InstallArcTypeEditor();
    UpperLayers.showDiagramTypeManager = ShowDiagramTypeManager;
    UpperLayers.closeDiagramTypeManager = CloseDiagramTypeManagerWindow;
    // Makes the manager if needed but opens no window; the loaded type then simply becomes the
    // current one.
    UpperLayers.loadDiagramType = [](const char* path) { GetDiagramTypeManager()->LoadDiagramType(path); };
}
