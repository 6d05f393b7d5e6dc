// The Diagram Type Manager: the window in which the user creates, renames, deletes, loads and saves
// diagram types, creates, edits and deletes their node and arc types, edits a type's custom menu
// and options, and loads and saves the definition list. It opens one type editor at a time; while
// one is open its own type controls rest, and the editor reports back when it closes.
#ifndef MORVA_APP_DEFINITIONS_DIAGRAMTYPEMANAGER_H
#define MORVA_APP_DEFINITIONS_DIAGRAMTYPEMANAGER_H

#include "app/cards/DefinitionManager.h"
#include "foundation/qzList.h"

class qzButton;
class qzListBox;
class vkArcDefinition;
class vkDiagramDefinition;
class vkNodeDefinition;

// Kinds of the open type editor.
enum { vkARC_TYPE_EDITOR = 0, vkNODE_TYPE_EDITOR = 1 };

// The type editors, installed by their own files; without one, types of its kind are made and
// deleted without being opened.
struct vkTypeEditorLinks {
    // Each opens its editor on the type under the manager's frame, filled and shown.
    qzFrame* (*openNodeTypeEditor)(qzFrame* parent, vkNodeDefinition* definition) = nullptr;
    qzFrame* (*openArcTypeEditor)(qzFrame* parent, vkArcDefinition* definition) = nullptr;
};
extern vkTypeEditorLinks TypeEditorLinks;

// The manager's window. Closing it, never refused, remembers its place (not when iconized),
// closes the type editor and offers to save the modified diagram types and the list.
using vkDiagramTypeManagerFrame = vkDefinitionManagerFrame;

// One instance, made on first use and kept until the program ends; it may exist without a frame.
// A double click in a list is "Edit name", "Edit" for node or arc types.
class vkDiagramTypeManager : public vkDefinitionManager
{
public:
    vkDiagramTypeManager();

    // The lists and the type buttons, enabled or disabled together; "OK", "Custom menu", "Options"
    // and "Help" always work.
    void EnableControls(Bool enable);
    // The list refills; each does nothing without a frame.
    void FillDiagramTypes();
    void FillNodeTypes();
    void FillArcTypes();
    void ClearTypeLists();
    // The selected "Diagram Types" row's type becomes current (a category row leaves the current
    // type and empties the type lists); nothing while a type editor is open.
    void SelectDiagramType();
    // Closes the open type editor, forgets the current type and refills the lists.
    void CloseTypeEditor();
    // What a type editor's close reports: it is forgotten, its kind's list refilled and the
    // controls enabled.
    void TypeEditorClosed();
    // Open the editor of the type (nothing while one is open or without that editor).
    void OpenNodeTypeEditor(vkNodeDefinition* definition);
    void OpenArcTypeEditor(vkArcDefinition* definition);
    // The type of the selected "Diagram Types" row; null for a category row or none.
    vkDiagramDefinition* SelectedDiagramType() const;
    // Refills "Diagram Types", selects the type's row (null: the first type) and takes it.
    void ShowType(vkDiagramDefinition* definition);

    // The commands. LoadDiagramType asks for the file when given none, and works without a frame.
    void LoadDiagramType(const char* path);
    // Writes the current type through a temporary file and then the definition list; a failed
    // write is reported and the type stays modified.
    void SaveDiagramType();
    void LoadTypeList();
    int SaveTypeList();
    // Refused for a name that any loaded definition already has.
    void NewDiagramType();
    // Refused while the type is in use, and for a name another definition has.
    void EditTypeName();
    void DeleteDiagramType();
    void NewNodeType();
    void EditNodeType();
    void DeleteNodeType();
    void NewArcType();
    void EditArcType();
    void DeleteArcType();
    void EditCustomMenu();
    void EditOptions();

    // Whether the current diagram type is in use by a card (the test of every refusal).
    Bool CurrentInUse() const;

    vkDiagramDefinition* current = nullptr;
    qzListBox* diagramTypes = nullptr;
    qzListBox* nodeTypes = nullptr;
    qzListBox* arcTypes = nullptr;
    qzList typeButtons;            // the thirteen buttons enabled with the lists, not owned
    qzFrame* typeEditor = nullptr;  // the open type editor, or null
    int editorKind = vkNODE_TYPE_EDITOR;

protected:
    void BuildFrame(vkDefinitionManagerFrame* made) override;
    void FrameClosing() override;
    void ForgetControls() override;
    qzClassRecord* SavedClass() const override;
    Bool DefaultAction(qzWindow* item) override;
    void ReplacingDefinition(vkTypeDefinition* replaced) override;
};

// The manager, null until first used.
extern vkDiagramTypeManager* DiagramTypeManager;
vkDiagramTypeManager* GetDiagramTypeManager();
// The main menu's command and the file browser's: builds the frame when there is none, then
// shows it de-iconized.
void ShowDiagramTypeManager();
// 1 when there is no frame or it closed, 0 when it refused.
int CloseDiagramTypeManagerWindow();
// Hands the application shell the show, the closer and the file browser's loading of ".def" files.
void InstallDiagramTypeManager();
// Deletes the manager at exit (its window first).
void EndDiagramTypeManager();

#endif
