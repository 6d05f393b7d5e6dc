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
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "foundation/qzHelp.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "textwidgets/enhanced/qzFontMapping.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzPanel.h"

#include <string>

vkCardTypeManager* HypertextTypeManager = nullptr;
vkCardTypeManager* MediaTypeManager = nullptr;

namespace {

vkCardTypeManager* ManagerOf(qzWindow& item)
{
    // Button -> panel -> frame.
    return ((vkCardTypeManagerFrame*)item.GetParent()->GetParent())->manager;
}

// The file selector for definition list and type files, started at the path given.
std::string ChooseFile(const char* prompt, const char* path, long flags, qzWindow* parent)
{
    return ChooseDefinitionFile(prompt, path, "def", flags, parent);
}

#define MANAGER_BUTTON(handler, command)                                                                               \
    void handler(qzWindow& item, qzCommandEvent&) { ManagerOf(item)->command; }
MANAGER_BUTTON(OnOk, frame->Close(FALSE))
MANAGER_BUTTON(OnLoadType, LoadType(nullptr))
MANAGER_BUTTON(OnSaveType, SaveType())
MANAGER_BUTTON(OnLoadList, LoadList())
MANAGER_BUTTON(OnSaveList, SaveList())
MANAGER_BUTTON(OnCustomMenu, EditCustomMenu())
MANAGER_BUTTON(OnHelp, ShowHelp())
MANAGER_BUTTON(OnNew, NewType())
MANAGER_BUTTON(OnEditName, EditName())
MANAGER_BUTTON(OnEditBlockTypes, EditBlockTypes())
MANAGER_BUTTON(OnDelete, DeleteType())
MANAGER_BUTTON(OnTypeSelected, TakeSelection())
#undef MANAGER_BUTTON

// ---- The hypertext kind ----

vkTypeDefinition* MakeHypertextDefinition(Bool newType)
{
    vkHypertextDefinition* definition = new vkHypertextDefinition;
    if (newType)
        definition->SetBlockTypes(DefaultHypertextBlockTypes());
    return definition;
}

int EditHypertextBlockTypes(vkTypeDefinition* definition, qzWindow*)
{
    // The editor is modeless: its edits change the block types in place, unmarked.
    CloseBlockTypeEditor();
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
    if (!blockTypes->IsModified())
        return 0;
    blockTypes->SetModified(FALSE);
    return 1;
}

}  // namespace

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

// ---- vkCardTypeManagerFrame ----

vkCardTypeManagerFrame::vkCardTypeManagerFrame(vkCardTypeManager* owner, qzFrame* parent, int x, int y)
    : qzFrame(parent, owner->kind.title, x, y, 600, 200, qzDEFAULT_FRAME), manager(owner)
{
    qzBeginBusyCursor();
    SetIcon(new qzIcon("rolo_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));
    qzPanel* panel = new qzPanel(this, 0, 0, 780, 200);
    panel->SetLabelPosition(qzVERTICAL);
    if (DialogBoldFont)
        panel->SetLabelFont(DialogBoldFont);
    if (DialogFont)
        panel->SetButtonFont(DialogFont);
    new qzButton(panel, OnOk, "OK");
    new qzButton(panel, OnLoadType, "Load type");
    new qzButton(panel, OnSaveType, "Save type");
    new qzButton(panel, OnLoadList, "Load list");
    new qzButton(panel, OnSaveList, "Save list");
    new qzButton(panel, OnCustomMenu, "Custom menu");
    new qzButton(panel, OnHelp, "Help");
    panel->NewLine();
    manager->typeList = new qzListBox(panel, OnTypeSelected, manager->kind.listLabel, qzSINGLE, -1, -1, 300, 120, 0,
                                      nullptr, qzALWAYS_SB, "types");
    panel->NewLine();
    new qzButton(panel, OnNew, "New");
    new qzButton(panel, OnEditName, "Edit name");
    new qzButton(panel, OnEditBlockTypes, "Edit block mappings");
    new qzButton(panel, OnDelete, "Delete");
    panel->Fit();
    Fit();
    manager->frame = this;
    manager->Refill(nullptr, TRUE);
    qzEndBusyCursor();
}

vkCardTypeManagerFrame::~vkCardTypeManagerFrame()
{
    if (manager->frame == this) {
        manager->frame = nullptr;
        manager->typeList = nullptr;
    }
}

Bool vkCardTypeManagerFrame::OnClose()
{
    if (!Iconized()) {
        vkWindowGeometry& place = Preferences.Geometry(vkGEOMETRY_HYPERTEXT_TYPE_MANAGER);
        GetPosition(&place.x, &place.y);
    }
    manager->current = nullptr;
    manager->CloseBlockTypeEditor();
    manager->typeList = nullptr;
    manager->frame = nullptr;
    GlobalDefinitionList.QuerySaveChanges(manager->DefinitionClass(), 0);
    return TRUE;
}

// ---- vkCardTypeManager ----

qzClassRecord* vkCardTypeManager::DefinitionClass() const
{
    return qzClassRecord::FindClass(kind.definitionClass);
}

void vkCardTypeManager::CloseBlockTypeEditor()
{
    if (kind.closeBlockTypeEditor)
        kind.closeBlockTypeEditor();
}

void vkCardTypeManager::Show()
{
    if (!frame) {
        const vkWindowGeometry& place = Preferences.Geometry(vkGEOMETRY_HYPERTEXT_TYPE_MANAGER);
        new vkCardTypeManagerFrame(this, MainFrame, place.x, place.y);
    }
    frame->Iconize(FALSE);
    frame->Show(TRUE);
}

int vkCardTypeManager::Close()
{
    if (frame && !frame->Close(FALSE))
        return 0;
    frame = nullptr;
    typeList = nullptr;
    return 1;
}

vkTypeDefinition* vkCardTypeManager::SelectedDefinition() const
{
    if (!typeList)
        return nullptr;
    int row = typeList->GetSelection();
    return row >= 0 ? (vkTypeDefinition*)typeList->GetClientData(row) : nullptr;
}

void vkCardTypeManager::TakeSelection()
{
    if (vkTypeDefinition* selected = SelectedDefinition())
        current = selected;
}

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
    std::string path = fileName ? fileName : ChooseFile(kind.loadTypePrompt, nullptr, qzOPEN, frame);
    if (path.empty())
        return;
    CloseBlockTypeEditor();
    vkTypeDefinition* loaded = kind.makeDefinition(FALSE);
    loaded->SetFileName(path.c_str());
    qzClassRecord* cls = DefinitionClass();
    qzStringList* names = GlobalDefinitionList.GetNames(cls);
    int read = loaded->ReadDefinition(names);
    delete names;
    if (!read) {
        delete loaded;
        return;
    }
    if (vkTypeDefinition* replaced = GlobalDefinitionList.FindDefinition(loaded->GetName(), cls)) {
        if (current == replaced)
            current = nullptr;
        GlobalDefinitionList.RemoveDefinition(replaced);
        delete replaced;
    }
    GlobalDefinitionList.AddDefinition(loaded);
    current = loaded;
    Refill(loaded, TRUE);
}

void vkCardTypeManager::SaveType()
{
    if (!current)
        return;
    qzString prompt(kind.saveTypePrompt, current->GetName() ? current->GetName() : "");
    std::string chosen = ChooseFile(prompt, current->GetFileName(), qzSAVE | qzOVERWRITE_PROMPT, frame);
    if (!chosen.empty())
        current->SetFileName(chosen.c_str());
    if (!current->GetFileName() || !*current->GetFileName())
        return;
    if (!SaveDefinition(current, frame))
        return;
    GlobalDefinitionList.SaveList();
}

void vkCardTypeManager::LoadList()
{
    // The manager stays: its block-type editor closes and it forgets its type before the load.
    auto empty = [this] {
        CloseBlockTypeEditor();
        current = nullptr;
        Refill(nullptr, FALSE);
        return 1;
    };
    if (LoadDefinitionList(frame, kind.loadListWarning, nullptr, kind.window, empty))
        Refill(nullptr, TRUE);
}

void vkCardTypeManager::SaveList()
{
    std::string chosen = ChooseFile("Enter filename for saving definition list", GlobalDefinitionList.GetFileName(),
                                    qzSAVE | qzOVERWRITE_PROMPT, frame);
    if (chosen.empty())
        return;
    GlobalDefinitionList.SetFileName(chosen.c_str());
    GlobalDefinitionList.QuerySaveChanges(nullptr, 0);
}

void vkCardTypeManager::EditCustomMenu()
{
    if (current)
        current->EditCustomMenu(frame);
}

void vkCardTypeManager::ShowHelp()
{
    if (!HelpClient)
        return;
    qzBeginBusyCursor();
    HelpClient->LoadFile("morva");
    HelpClient->KeywordSearch(kind.helpKeyword);
    qzEndBusyCursor();
}

void vkCardTypeManager::NewType()
{
    qzString category("No category");
    if (typeList) {
        int row = typeList->GetSelection();
        if (vkTypeDefinition* selected = SelectedDefinition())
            category = selected->GetCategory() ? selected->GetCategory() : "";
        else if (row >= 0)
            category = typeList->GetString(row);
    }
    qzString typeName("");
    qzClassRecord* cls = DefinitionClass();
    if (!AskTypeNameAndCategory(frame, cls, typeName, category, kind.newTitle, kind.typeHelpKeyword))
        return;
    if (typeName.Length() == 0)
        return;
    if (GlobalDefinitionList.FindDefinition(typeName, nullptr)) {
        qzMessageBox("Sorry, that name is in use.", "Warning", qzOK, frame);
        return;
    }
    vkTypeDefinition* made = kind.makeDefinition(TRUE);
    made->SetName(typeName);
    if (category.Length() > 0)
        made->SetCategory(category);
    current = made;
    GlobalDefinitionList.AddDefinition(made);
    Refill(made, TRUE);
    made->modified = 1;
}

void vkCardTypeManager::EditName()
{
    vkTypeDefinition* selected = SelectedDefinition();
    if (!selected)
        return;
    qzString typeName(selected->GetName() ? selected->GetName() : "");
    qzString category(selected->GetCategory() ? selected->GetCategory() : "");
    if (!AskTypeNameAndCategory(frame, DefinitionClass(), typeName, category, kind.editNameTitle,
                                kind.typeHelpKeyword))
        return;
    selected->SetName(typeName);
    selected->SetCategory(category);
    Refill(selected, FALSE);
    selected->modified = 1;
}

void vkCardTypeManager::EditBlockTypes()
{
    vkTypeDefinition* selected = SelectedDefinition();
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
    CloseBlockTypeEditor();
    GlobalDefinitionList.RemoveDefinition(selected);
    delete selected;
    current = nullptr;
    Refill(nullptr, TRUE);
}

// ---- The Hypertext Type Manager ----

vkCardTypeManager* GetHypertextTypeManager()
{
    if (!HypertextTypeManager)
        HypertextTypeManager = new vkCardTypeManager(HypertextTypeManagerKind);
    return HypertextTypeManager;
}

void ShowHypertextTypeManager()
{
    GetHypertextTypeManager()->Show();
}

int CloseHypertextTypeManager()
{
    return HypertextTypeManager ? HypertextTypeManager->Close() : 1;
}

void LoadHypertextType(const char* fileName)
{
    GetHypertextTypeManager()->LoadType(fileName);
}

void InstallHypertextTypeManager()
{
    ShellWindows.showHypertextTypeManager = ShowHypertextTypeManager;
    ShellWindows.closeHypertextTypeManager = CloseHypertextTypeManager;
    LoadHypertextTypeHook = [](const char* path) {
        LoadHypertextType(path);
        return 1;
    };
}

// ---- The Media Type Manager ----

vkCardTypeManager* GetMediaTypeManager()
{
    if (!MediaTypeManager)
        MediaTypeManager = new vkCardTypeManager(MediaTypeManagerKind);
    return MediaTypeManager;
}

void ShowMediaTypeManager()
{
    GetMediaTypeManager()->Show();
}

int CloseMediaTypeManager()
{
    return MediaTypeManager ? MediaTypeManager->Close() : 1;
}

void LoadMediaType(const char* fileName)
{
    GetMediaTypeManager()->LoadType(fileName);
}

void InstallMediaTypeManager()
{
    ShellWindows.showMediaTypeManager = ShowMediaTypeManager;
    ShellWindows.closeMediaTypeManager = CloseMediaTypeManager;
}
