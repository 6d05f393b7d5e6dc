/*
 * Carries what the definition managers share: a frame that can come and go while the manager
 * stays, and the reading, saving and naming of definitions in GlobalDefinitionList. Show builds
 * the frame on demand and the derived manager fills it in BuildFrame; button callbacks find their
 * way back through Of. Frame and manager point at each other, and whichever goes first must clear
 * the other's pointer. Closing drops those pointers before it offers to save changes, as the
 * answer cannot keep the frame open.
 */
#include "app/cards/DefinitionManager.h"

#include "app/cards/Card.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "app/cards/TypeDefinition.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "foundation/qzList.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "windows/qzCommonDialogs.h"

#include <string>

// ---- The frame ----

vkDefinitionManagerFrame::vkDefinitionManagerFrame(vkDefinitionManager* owner, qzFrame* parent, const char* title,
                                                   int x, int y, int height)
    : qzFrame(parent, title, x, y, 600, height, qzDEFAULT_FRAME), manager(owner)
{
    SetIcon(new qzIcon("rolo_icn", qzBITMAP_TYPE_ICO_RESOURCE | 1));
}

vkDefinitionManagerFrame::~vkDefinitionManagerFrame()
{
    // After OnClose the manager is null and nothing happens; this serves a frame deleted without
    // it. The comparison protects a newer frame the manager may already hold.
    if (manager && manager->frame == this)
        manager->ForgetFrame();
}

Bool vkDefinitionManagerFrame::OnClose()
{
    // Already closed, or the manager is being destroyed: there is nothing left to save or forget.
    if (!manager)
        return TRUE;
    // The position of an iconized frame is not where the window belongs, so the stored place is
    // left alone.
    if (!Iconized()) {
        vkWindowGeometry& place = Preferences.Geometry(manager->geometry);
        GetPosition(&place.x, &place.y);
    }
    vkDefinitionManager* owner = manager;
    // Runs while the frame and its controls are still known to the manager.
    owner->FrameClosing();
    // Forgotten before the questions: the frame is going whatever is answered, and a show
    // asked for in the meantime builds a new one rather than the one that is being deleted.
    // The frame is deleted in idle time, perhaps after its manager: it no longer calls back.
    if (owner->frame == this)
        owner->ForgetFrame();
    manager = nullptr;
    // Goes through the local pointer, as the member is already null. The result is not used.
    GlobalDefinitionList.QuerySaveChanges(owner->SavedClass(), 0);
    return TRUE;
}

// ---- The panel ----

vkDefinitionManagerPanel::vkDefinitionManagerPanel(vkDefinitionManagerFrame* parent, int width, int height)
    : qzPanel(parent, 0, 0, width, height), manager(parent->manager)
{
    SetLabelPosition(qzVERTICAL);
    if (DialogBoldFont)
        SetLabelFont(DialogBoldFont);
    if (DialogFont)
        SetButtonFont(DialogFont);
}

void vkDefinitionManagerPanel::OnDefaultAction(qzWindow* item)
{
    // The manager gets the first chance; what it does not handle falls to the library's panel.
    if (!item || !manager || !manager->DefaultAction(item))
        qzPanel::OnDefaultAction(item);
}

// Buttons marked as resting are also gathered in the list, when one is given. The list remains the
// caller's.
void vkDefinitionManagerPanel::AddButtons(const vkManagerButton* buttons, int count, qzList* resting)
{
    for (int i = 0; i < count; i++) {
        qzButton* button = new qzButton(this, buttons[i].handler, buttons[i].label);
        if (buttons[i].rests && resting)
            resting->Append(button);
    }
}

// ---- The manager ----

vkDefinitionManager::vkDefinitionManager(const char* title, int height, int place, const char* keyword)
    : frameTitle(title), frameHeight(height), geometry(place), helpKeyword(keyword)
{
}

vkDefinitionManager::~vkDefinitionManager()
{
    // The frame must not call back into a manager that is gone.
    if (vkDefinitionManagerFrame* left = frame) {
        // Cleared before Close, so that OnClose returns at once and neither calls the
        // half-destroyed manager nor asks about changes.
        left->manager = nullptr;
        frame = nullptr;
        left->Close(TRUE);
    }
}

// Holds just for controls placed directly on the panel. The result is null once the frame has
// closed, which is why the callbacks test it.
vkDefinitionManager* vkDefinitionManager::Of(qzWindow& item)
{
    // Button or list -> panel -> frame.
    return ((vkDefinitionManagerFrame*)item.GetParent()->GetParent())->manager;
}

void vkDefinitionManager::OnOk(qzWindow& item, qzCommandEvent&)
{
    vkDefinitionManager* manager = Of(item);
    if (manager && manager->frame)
        manager->frame->Close(FALSE);
}

void vkDefinitionManager::OnHelp(qzWindow& item, qzCommandEvent&)
{
    if (vkDefinitionManager* manager = Of(item))
        manager->ShowHelp();
}

void vkDefinitionManager::CreateFrame(qzFrame* parent)
{
    qzBeginBusyCursor();
    const vkWindowGeometry& place = Preferences.Geometry(geometry);
    // Stored before BuildFrame, so that the derived manager's code can already use the member.
    frame = new vkDefinitionManagerFrame(this, parent, frameTitle, place.x, place.y, frameHeight);
    BuildFrame(frame);
    FramePlaced();
    qzEndBusyCursor();
}

void vkDefinitionManager::Show()
{
    if (!frame)
        CreateFrame(MainFrame);
    frame->Iconize(FALSE);
    frame->Show(TRUE);
}

// Gives 0 when the frame refuses to close, and 1 when it closes or there was none.
int vkDefinitionManager::Close()
{
    if (frame && !frame->Close(FALSE))
        return 0;
    ForgetFrame();
    return 1;
}

// Drops pointers and deletes nothing. ForgetControls lets the derived manager clear its own, as
// vkCardTypeManager does with its list.
void vkDefinitionManager::ForgetFrame()
{
    frame = nullptr;
    ForgetControls();
}

void vkDefinitionManager::ShowHelp()
{
    ShowHelpKeyword(helpKeyword);
}

// Gives 0 with the list's file name unchanged when no file is chosen; otherwise the result is that
// of QuerySaveChanges.
int vkDefinitionManager::SaveDefinitionList(const char* prompt, int saveList, Bool storedForm)
{
    std::string chosen = ChooseDefinitionFile(prompt, GlobalDefinitionList.GetFileName(), "def",
                                              qzSAVE | qzOVERWRITE_PROMPT, frame);
    if (chosen.empty())
        return 0;
    if (storedForm)
        qzToUnixPath(&chosen[0]);
    GlobalDefinitionList.SetFileName(chosen.c_str());
    return GlobalDefinitionList.QuerySaveChanges(nullptr, saveList);
}

// Takes over the definition passed in: it ends up in the global list, or is deleted and null
// returned when the read fails. The caller must use the result, not its own pointer.
vkTypeDefinition* vkDefinitionManager::ReadDefinitionFile(vkTypeDefinition* loaded, const char* path,
                                                          qzClassRecord* cls)
{
    qzBeginBusyCursor();
    loaded->SetFileName(path);
    qzStringList* names = GlobalDefinitionList.GetNames(cls);
    int read = loaded->ReadDefinition(names);
    delete names;
    qzEndBusyCursor();
    if (!read) {
        delete loaded;
        return nullptr;
    }
    // The derived manager hears of the replacement first, while the old definition still exists,
    // so that it can let go of it. The old one leaves the list before the new one enters, so the
    // two never share it.
    if (vkTypeDefinition* replaced = GlobalDefinitionList.FindDefinition(loaded->GetName(), cls)) {
        ReplacingDefinition(replaced);
        GlobalDefinitionList.RemoveDefinition(replaced);
        delete replaced;
    }
    GlobalDefinitionList.AddDefinition(loaded);
    return loaded;
}

void vkDefinitionManager::SaveDefinitionFile(vkTypeDefinition* definition, const char* prompt, Bool backslashes)
{
    qzString asked(prompt, definition->GetName() ? definition->GetName() : "");
    std::string chosen =
        ChooseDefinitionFile(asked, definition->GetFileName(), "def", qzSAVE | qzOVERWRITE_PROMPT, frame);
    // Without a choice the definition keeps its present file name and is still written there; it
    // is left unwritten here just when it has no name at all.
    if (!chosen.empty())
        definition->SetFileName(chosen.c_str());
    if (!definition->GetFileName() || !*definition->GetFileName())
        return;
    if (backslashes) {
        std::string fileName = definition->GetFileName();
        for (char& c : fileName)
            if (c == '/')
                c = '\\';
        definition->SetFileName(fileName.c_str());
    }
    // Written through a temporary file.
    if (SaveDefinition(definition, frame))
        GlobalDefinitionList.SaveList();
}

// A definition may keep its own name, which lets the user change the category alone. The search
// covers every kind of definition, and an empty name is refused with the same message.
Bool vkDefinitionManager::NameFree(const char* name, vkTypeDefinition* definition)
{
    vkTypeDefinition* holder = name && *name ? GlobalDefinitionList.FindDefinition(name, nullptr) : nullptr;
    if (name && *name && (!holder || holder == definition))
        return TRUE;
    qzMessageBox("Sorry, that name is in use.", "Warning", qzOK, frame);
    return FALSE;
}

Bool vkDefinitionManager::AskNewType(qzListBox* list, qzClassRecord* cls, const char* title,
                                     const char* keyword, qzString& typeName, qzString& category)
{
    category = "No category";
    int row = list ? list->GetSelection() : -1;
    // Proposes the category of the selected definition, or the text of a selected category row;
    // with no selection "No category" stands.
    if (vkTypeDefinition* selected = SelectedRowDefinition(list))
        category = selected->GetCategory() ? selected->GetCategory() : "";
    else if (row >= 0)
        category = list->GetString(row);
    typeName = "";
    // An empty name ends the command without a message, before NameFree could show one.
    if (!AskTypeNameAndCategory(frame, cls, typeName, category, title, keyword) || typeName.Length() == 0)
        return FALSE;
    return NameFree(typeName, nullptr);
}

Bool vkDefinitionManager::AskNewName(vkTypeDefinition* definition, qzClassRecord* cls, const char* title,
                                     const char* keyword, qzString& typeName, qzString& category)
{
    typeName = definition->GetName() ? definition->GetName() : "";
    category = definition->GetCategory() ? definition->GetCategory() : "";
    if (!AskTypeNameAndCategory(frame, cls, typeName, category, title, keyword))
        return FALSE;
    return NameFree(typeName, definition);
}

// A category row carries no client data and so gives null, as do a missing list and no selection.
vkTypeDefinition* SelectedRowDefinition(qzListBox* list)
{
    int row = list ? list->GetSelection() : -1;
    return row >= 0 ? (vkTypeDefinition*)list->GetClientData(row) : nullptr;
}
