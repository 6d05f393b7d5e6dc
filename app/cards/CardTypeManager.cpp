/*
 * Runs the windows that manage hypertext and media card types with one class, vkCardTypeManager.
 * What differs between the two kinds, such as texts, definition class and block-type editing, sits
 * in a vkCardTypeManagerKind table that the methods consult. The definitions live in
 * GlobalDefinitionList, and the list box is refilled from it after each change. Saving and the
 * custom menu act on current, while renaming, block mappings and deleting act on the selected row.
 * Before a definition is deleted, the block-type editor must be closed and current must not be
 * left pointing at it.
 */
#include "app/cards/CardTypeManager.h"

#include "app/cards/AppMessages.h"
#include "app/cards/FileBrowser.h"
#include "app/cards/HypertextBlockTypeEditor.h"
#include "app/cards/HypertextDefinition.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MediaDefinition.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "app/cards/UpperLayerHooks.h"
#include "controls/qzListBox.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "windows/qzCommonDialogs.h"

#include <string>

// Both stay null until a manager is first asked for; Made then fills the slot and later calls
// reuse it.
vkCardTypeManager* HypertextTypeManager = nullptr;
vkCardTypeManager* MediaTypeManager = nullptr;

namespace {


// ---- The hypertext kind ----

vkTypeDefinition* MakeHypertextDefinition(Bool newType)
{
    vkHypertextDefinition* definition = new vkHypertextDefinition;
    // Only a type made with "New" gets the default block types; LoadType asks for a definition
    // without them and hands it to ReadDefinitionFile.
    if (newType)
        definition->SetBlockTypes(DefaultHypertextBlockTypes());
    return definition;
}

int EditHypertextBlockTypes(vkTypeDefinition* definition, qzWindow*)
{
    // The editor is modeless: its edits change the block types in place, unmarked.
    CloseBlockTypeEditor();
    // The editor works on the definition's own block types, not on a copy, so it has to be closed
    // before that definition is deleted. The 0 returned below means EditBlockTypes does not set
    // the modified flag for this kind.
    OpenBlockTypeEditor(((vkHypertextDefinition*)definition)->GetBlockTypes(), definition->GetName());
    return 0;
}

// ---- The media kind ----

vkTypeDefinition* MakeMediaDefinition(Bool newType)
{
    vkMediaDefinition* definition = new vkMediaDefinition;
    if (newType)
        definition->SetBlockTypes(NewDefaultMediaBlockTypes());
    return definition;
}

// The modal editor reports its stores through the mapping's changed flag, which the definition's
// modified flag takes over.
int EditMediaBlockTypes(vkTypeDefinition* definition, qzWindow* parent)
{
    qzFontMapping* blockTypes = ((vkMediaDefinition*)definition)->GetBlockTypes();
    if (!blockTypes)
        return 0;
    blockTypes->Edit(parent);
    // The flag is cleared once read, so that the next edit does not report these stores again. The
    // 1 makes EditBlockTypes mark the definition as modified.
    if (!blockTypes->IsModified())
        return 0;
    blockTypes->SetModified(FALSE);
    return 1;
}

}  // namespace

// The values are matched to the members of vkCardTypeManagerKind by position, so a member added or
// moved there needs the same change in both tables.
const vkCardTypeManagerKind HypertextTypeManagerKind = {
    "Hypertext Type Manager",
    "vkHypertextDefinition",
    "Hypertext Types",
    "New hypertext types",
    "This operation will clear all current diagram, hypertext and library definitions.\nContinue?",
    "Open an existing hypertext type",
    "Enter filename for hypertext definition %s ",
    "Adding hypertext type",
    "Editing hypertext type name",
    "Hypertext card types",
    "Delete existing hypertext cards before deleting their type definition.",
    HypertextCardsOfTypeExist,
    MakeHypertextDefinition,
    EditHypertextBlockTypes,
    CloseBlockTypeEditor,
    vkTOOL_HYPERTEXT_TYPE_MANAGER,
};

// The null entry is closeBlockTypeEditor: the media editor is modal and has ended by the time
// EditMediaBlockTypes returns, so there is nothing to close later.
const vkCardTypeManagerKind MediaTypeManagerKind = {
    "Media Type Manager",
    "vkMediaDefinition",
    "Media Types",
    "New media types",
    "This operation will clear all current diagram, media and library definitions.\nContinue?",
    "Open an existing media type",
    "Enter filename for media definition %s ",
    "Adding media type",
    "Editing media type name",
    "Media card types",
    "Delete existing media cards before deleting their type definition.",
    MediaCardsOfTypeExist,
    MakeMediaDefinition,
    EditMediaBlockTypes,
    nullptr,
    vkTOOL_MEDIA_TYPE_MANAGER,
};

// ---- vkCardTypeManager ----

vkCardTypeManager::vkCardTypeManager(const vkCardTypeManagerKind& managerKind)
    : vkDefinitionManager(managerKind.title, 200, vkGEOMETRY_HYPERTEXT_TYPE_MANAGER, managerKind.helpKeyword),
      kind(managerKind)
{
}

void vkCardTypeManager::BuildFrame(vkDefinitionManagerFrame* made)
{
    using Manager = vkCardTypeManager;
    vkDefinitionManagerPanel* panel = new vkDefinitionManagerPanel(made, 780, 200);
    const vkManagerButton top[] = {{"OK", OnOk, FALSE},
                                   {"Load type", vkManagerCommand<&Manager::LoadType>, FALSE},
                                   {"Save type", vkManagerCommand<&Manager::SaveType>, FALSE},
                                   {"Load list", vkManagerCommand<&Manager::LoadList>, FALSE},
                                   {"Save list", vkManagerCommand<&Manager::SaveList>, FALSE},
                                   {"Custom menu", vkManagerCommand<&Manager::EditCustomMenu>, FALSE},
                                   {"Help", OnHelp, FALSE}};
    // The count is passed by hand and must match the array's length, here 7 and 4 for the lower
    // row.
    panel->AddButtons(top, 7);
    panel->NewLine();
    typeList = new qzListBox(panel, vkManagerCommand<&Manager::TakeSelection>, kind.listLabel, qzSINGLE, -1, -1, 300,
                             120, 0, nullptr, qzALWAYS_SB, "types");
    panel->NewLine();
    const vkManagerButton bottom[] = {{"New", vkManagerCommand<&Manager::NewType>, FALSE},
                                      {"Edit name", vkManagerCommand<&Manager::EditName>, FALSE},
                                      {"Edit block mappings", vkManagerCommand<&Manager::EditBlockTypes>, FALSE},
                                      {"Delete", vkManagerCommand<&Manager::DeleteType>, FALSE}};
    panel->AddButtons(bottom, 4);
    panel->Fit();
    made->Fit();
    // The first fill has to wait until typeList exists, since Refill returns at once without it.
    Refill(nullptr, TRUE);
}

void vkCardTypeManager::FrameClosing()
{
    // Nothing stays chosen once the frame goes, and a block-type editor does not outlive the
    // manager window it was opened from.
    current = nullptr;
    CloseBlockTypeEditor();
}

qzClassRecord* vkCardTypeManager::DefinitionClass() const
{
    // Looked up by name on each call. The record tells the shared list, file and naming functions
    // which of the two kinds of definition is meant.
    return qzClassRecord::FindClass(kind.definitionClass);
}

// Inside the class this name hides the free function of the same name, which is what the hypertext
// table's entry points to. A kind with a null entry is passed over.
void vkCardTypeManager::CloseBlockTypeEditor()
{
    if (kind.closeBlockTypeEditor)
        kind.closeBlockTypeEditor();
}

vkTypeDefinition* vkCardTypeManager::SelectedDefinition() const
{
    return SelectedRowDefinition(typeList);
}

void vkCardTypeManager::TakeSelection()
{
    // Without a selected row current keeps its old value. Code that deletes definitions must
    // therefore set current to null itself and not count on a refill to do it.
    if (vkTypeDefinition* selected = SelectedDefinition())
        current = selected;
}

// With take set, the row selected afterwards also becomes current; without it only the list box
// changes and current is left alone.
void vkCardTypeManager::Refill(vkTypeDefinition* select, Bool take)
{
    if (!typeList)
        return;
    GlobalDefinitionList.FillListBox(typeList, DefinitionClass());
    GlobalDefinitionList.SelectInListBox(typeList, select);
    if (take)
        TakeSelection();
}

void vkCardTypeManager::LoadType(const char* fileName)
{
    // A file name that is given skips the file dialog; an empty path, as from a cancelled dialog,
    // ends the command before anything is closed.
    std::string path = fileName ? fileName : ChooseDefinitionFile(kind.loadTypePrompt, nullptr, "def", qzOPEN, frame);
    if (path.empty())
        return;
    // Closed before the read, because a definition that is being edited may be replaced by the one
    // loaded.
    CloseBlockTypeEditor();
    vkTypeDefinition* loaded = ReadDefinitionFile(kind.makeDefinition(FALSE), path.c_str(), DefinitionClass());
    if (!loaded)
        return;
    current = loaded;
    Refill(loaded, TRUE);
}

void vkCardTypeManager::ReplacingDefinition(vkTypeDefinition* replaced)
{
    // Keeps current from pointing at a definition that is about to give way to another; if a
    // different one is replaced, the choice stays.
    if (current == replaced)
        current = nullptr;
}

void vkCardTypeManager::SaveType()
{
    if (current)
        SaveDefinitionFile(current, kind.saveTypePrompt, FALSE);
}

void vkCardTypeManager::LoadList()
{
    // The manager stays: its block-type editor closes and it forgets its type before the load.
    auto empty = [this] {
        CloseBlockTypeEditor();
        current = nullptr;
        // Refilled without taking a row, so that current stays null while the list is being
        // loaded.
        Refill(nullptr, FALSE);
        return 1;
    };
    // Only a successful load refills the list and takes the selected row as current.
    if (LoadDefinitionList(frame, kind.loadListWarning, nullptr, kind.window, empty))
        Refill(nullptr, TRUE);
}

void vkCardTypeManager::SaveList()
{
    SaveDefinitionList("Enter filename for saving definition list", 0, FALSE);
}

void vkCardTypeManager::EditCustomMenu()
{
    if (current)
        current->EditCustomMenu(frame);
}

void vkCardTypeManager::NewType()
{
    qzString typeName, category;
    if (!AskNewType(typeList, DefinitionClass(), kind.newTitle, kind.typeHelpKeyword, typeName, category))
        return;
    vkTypeDefinition* made = kind.makeDefinition(TRUE);
    made->SetName(typeName);
    // An empty category is not set, so the definition keeps the one it was made with. EditName
    // does set an empty category, which lets the user remove one.
    if (category.Length() > 0)
        made->SetCategory(category);
    current = made;
    GlobalDefinitionList.AddDefinition(made);
    Refill(made, TRUE);
    // A new type exists only in memory, so it counts as modified from the start.
    made->modified = 1;
}

void vkCardTypeManager::EditName()
{
    vkTypeDefinition* selected = SelectedDefinition();
    qzString typeName, category;
    if (!selected ||
        !AskNewName(selected, DefinitionClass(), kind.editNameTitle, kind.typeHelpKeyword, typeName, category))
        return;
    selected->SetName(typeName);
    selected->SetCategory(category);
    // The rows are rebuilt to show the new name, with the renamed type selected again. The
    // definition object stays the same, so cards that hold it are not affected.
    Refill(selected, FALSE);
    selected->modified = 1;
}

void vkCardTypeManager::EditBlockTypes()
{
    vkTypeDefinition* selected = SelectedDefinition();
    // The kind's function returns 1 only when it knows of changes, so looking at the mappings and
    // leaving them alone does not mark the type.
    if (selected && kind.editBlockTypes(selected, frame))
        selected->modified = 1;
}

void vkCardTypeManager::DeleteType()
{
    vkTypeDefinition* selected = SelectedDefinition();
    if (!selected)
        return;
    // Cards of the type hold the definition and its block types, also under a name it had before.
    if (kind.cardsOfTypeExist && kind.cardsOfTypeExist(selected->GetName(), selected)) {
        ReportError(kind.deleteRefusal, frame);
        return;
    }
    // The order matters: the editor lets go of the block types while they still exist, and the
    // definition leaves the list before it is deleted. Then current is cleared ahead of the
    // refill; after the last type is deleted no row is selected, TakeSelection changes nothing,
    // and current would still point at the deleted object.
    CloseBlockTypeEditor();
    GlobalDefinitionList.RemoveDefinition(selected);
    delete selected;
    current = nullptr;
    Refill(nullptr, TRUE);
}

// ---- The two managers ----

namespace {

// The slot is passed by reference so that the new manager is stored in the global variable itself.
vkCardTypeManager* Made(vkCardTypeManager*& slot, const vkCardTypeManagerKind& kind)
{
    if (!slot)
        slot = new vkCardTypeManager(kind);
    return slot;
}

}  // namespace

vkCardTypeManager* GetHypertextTypeManager() { return Made(HypertextTypeManager, HypertextTypeManagerKind); }
void ShowHypertextTypeManager() { GetHypertextTypeManager()->Show(); }
// Closing does not create a manager: when none was ever made, the answer is 1, as for a window
// that is closed.
int CloseHypertextTypeManager() { return HypertextTypeManager ? HypertextTypeManager->Close() : 1; }
void LoadHypertextType(const char* fileName) { GetHypertextTypeManager()->LoadType(fileName); }

vkCardTypeManager* GetMediaTypeManager() { return Made(MediaTypeManager, MediaTypeManagerKind); }
void ShowMediaTypeManager() { GetMediaTypeManager()->Show(); }
int CloseMediaTypeManager() { return MediaTypeManager ? MediaTypeManager->Close() : 1; }
void LoadMediaType(const char* fileName) { GetMediaTypeManager()->LoadType(fileName); }

void InstallHypertextTypeManager()
{
    ShellWindows.showHypertextTypeManager = ShowHypertextTypeManager;
    ShellWindows.closeHypertextTypeManager = CloseHypertextTypeManager;
    // LoadHypertextType returns nothing, so the 1 says only that the path was handed on, not that
    // a type was loaded.
    LoadHypertextTypeHook = [](const char* path) {
        LoadHypertextType(path);
        return 1;
    };
}

void InstallMediaTypeManager()
{
    ShellWindows.showMediaTypeManager = ShowMediaTypeManager;
    ShellWindows.closeMediaTypeManager = CloseMediaTypeManager;
}
