/*
 * Keeps each menu both as a list of item records and as a native Win32 menu. A menu's native popup
 * sits in ownHandle while the menu is free and in attachedHandle while it hangs in a bar or
 * another menu; Attach and Detach move it, and this decides who destroys it. Lookups by id or
 * label walk the records down through submenus, while check marks and enabled states live in the
 * native menu alone. A command chosen from a popup comes back through the pending menu to
 * ControlCommand and ProcessCommand, which runs the hooks and then the callback or the event
 * handler.
 */
#include "windows/qzMenu.h"

#include "foundation/qzEvent.h"
#include "foundation/qzUtilities.h"
#include "windows/qzApp.h"
#include "windows/qzFrame.h"
#include "windows/qzWindowPeer.h"

#include <cstring>

// The menu whose popup TrackPopupMenu is showing: the command it produces belongs to the menu,
// not to the window that receives it.
static qzMenu* qzPendingPopupMenu = nullptr;

qzMenu* qzGetPendingPopupMenu() { return qzPendingPopupMenu; }

// Hands a command to the popup menu on display, if there is one. -1 says that none was pending and
// the caller should route the command itself.
int qzPendingMenuCommand(WORD notificationCode, WORD id)
{
    qzMenu* menu = qzPendingPopupMenu;
    if (!menu)
        return -1;
    // Cleared before the command runs, so one popup takes one command and a handler may show
    // another popup without its pending mark being wiped afterwards.
    qzPendingPopupMenu = nullptr;
    return menu->ControlCommand(notificationCode, id);
}

// The window core asks through its hook; this file is linked whenever menus are used.
static struct qzMenuHookInstaller {
    qzMenuHookInstaller() { qzPopupMenuCommandHook = qzPendingMenuCommand; }
} qzMenuHooks;

// Native item ids are the command ids; the title entry keeps its -2.
static UINT_PTR qzNativeId(long id) { return (UINT_PTR)(UINT)id; }

// ---------------------------------------------------------------------------------------------
// qzMenuItem

QZ_IMPLEMENT_DYNAMIC_CLASS(qzMenuItem, qzObject)

qzMenuItem::qzMenuItem() : itemId(0), itemName(nullptr), helpString(nullptr), subMenu(nullptr), checkable(FALSE) {}

// The submenu is not deleted here; qzMenu::Delete relies on that when it gives the submenu back to
// the caller.
qzMenuItem::~qzMenuItem()
{
    delete[] itemName;
    delete[] helpString;
}

// Both strings are copied, so the caller keeps its own. A null label stays null, which is how
// separators are kept out of label searches.
static qzMenuItem* qzNewMenuItem(long id, const char* label, const char* help, qzMenu* subMenu, Bool checkable)
{
    qzMenuItem* item = new qzMenuItem;
    item->itemId = id;
    item->itemName = label ? qzCopyString(label) : nullptr;
    item->helpString = help ? qzCopyString(help) : nullptr;
    item->subMenu = subMenu;
    item->checkable = checkable;
    return item;
}

// ---------------------------------------------------------------------------------------------
// qzMenuBase

qzMenuBase::qzMenuBase()
    : entryCount(0), title(nullptr), topMenu(nullptr), menuBar(nullptr), items(new qzList)
{
    windowKind = qzWINDOW_KIND_MENU;
}

// Frees the list itself; the records in it have already been deleted by the qzMenu destructor,
// which runs first.
qzMenuBase::~qzMenuBase()
{
    delete[] title;
    title = nullptr;
    delete items;
    items = nullptr;
}

void qzMenuBase::Enable(Bool enable) { qzWindow::Enable(enable); }

// Searches depth first, testing an entry before the submenu it opens. With duplicate ids the first
// in this order wins, and holder is written only on a match.
static qzMenuItem* qzFindMenuItemIn(qzMenu* menu, long id, qzMenu** holder)
{
    for (qzNode* node = menu->GetItems()->First(); node; node = node->Next()) {
        qzMenuItem* item = (qzMenuItem*)node->Data();
        if (item->itemId == id) {
            if (holder)
                *holder = menu;
            return item;
        }
        if (item->subMenu) {
            qzMenuItem* found = qzFindMenuItemIn(item->subMenu, id, holder);
            if (found)
                return found;
        }
    }
    return nullptr;
}

// The menu reported back is the one that directly holds the item, which may be a submenu several
// levels down; it is null when nothing is found.
qzMenuItem* qzMenuBase::FindItemForId(long id, qzMenu** menu)
{
    if (menu)
        *menu = nullptr;
    return qzFindMenuItemIn((qzMenu*)this, id, menu);
}

void qzMenuBase::SetHelpString(long id, const char* text)
{
    qzMenuItem* item = FindItemForId(id);
    if (!item)
        return;
    delete[] item->helpString;
    item->helpString = text ? qzCopyString(text) : nullptr;
}

// The pointer belongs to the item and lasts until its help string is replaced or the item is
// deleted. Null can mean an unknown id or an item without help.
const char* qzMenuBase::GetHelpString(long id)
{
    qzMenuItem* item = FindItemForId(id);
    return item ? item->helpString : nullptr;
}

// Unlike the search by id, this one looks into an entry's submenu before it compares the entry's
// own label.
static int qzFindItemStripped(qzMenu* menu, const char* stripped)
{
    for (qzNode* node = menu->GetItems()->First(); node; node = node->Next()) {
        qzMenuItem* item = (qzMenuItem*)node->Data();
        if (item->subMenu) {
            int found = qzFindItemStripped(item->subMenu, stripped);
            if (found >= 0)
                return found;
        }
        // Negative ids are passed over, as -1 has to mean not found; this also keeps the title
        // entry with its -2 out of the results.
        if (item->itemId >= 0 && item->itemName) {
            char* own = qzStripMenuCodes(item->itemName);
            Bool same = strcmp(own, stripped) == 0;
            delete[] own;
            if (same)
                return (int)item->itemId;
        }
    }
    return -1;
}

// The codes are stripped from both labels before the comparison, so a caller may pass the label
// with or without them.
int qzMenuBase::FindItem(const char* label)
{
    if (!label)
        return -1;
    char* stripped = qzStripMenuCodes(label);
    int id = qzFindItemStripped((qzMenu*)this, stripped);
    delete[] stripped;
    return id;
}

// ---------------------------------------------------------------------------------------------
// qzMenu

QZ_IMPLEMENT_DYNAMIC_CLASS(qzMenu, qzWindow)

qzMenu::qzMenu(const char* theTitle, qzFunction function)
    : breakPending(FALSE), attachedHandle(nullptr), ownHandle(CreatePopupMenu())
{
    title = theTitle ? qzCopyString(theTitle) : nullptr;
    // A new menu is its own top menu until it is appended to another one.
    topMenu = this;
    // A title takes up two entries, the text at position 0 and a separator at 1, so the first real
    // item of a titled menu is at position 2.
    if (theTitle) {
        Append(qzMENU_TITLE_ID, theTitle);
        AppendSeparator();
    }
    SetCallback(function);
}

qzMenu::~qzMenu()
{
    // Without this, a command arriving later would be sent to a deleted menu.
    if (qzPendingPopupMenu == this)
        qzPendingPopupMenu = nullptr;
    // An attached popup is left alone: Windows destroys it together with the menu or bar it hangs
    // in, and destroying it here too would free it twice.
    if (ownHandle)
        DestroyMenu(ownHandle);
    ownHandle = nullptr;
    for (qzNode* node = items->First(); node; node = node->Next())
        delete (qzMenuItem*)node->Data();
    items->Clear();
}

// Hands out a requested break once, so it applies to a single entry.
UINT qzMenu::TakeBreakFlag()
{
    if (!breakPending)
        return 0;
    breakPending = FALSE;
    return MF_MENUBREAK;
}

// Moves the popup to the attached state. The null ownHandle it leaves is what makes Append and
// OnAppend refuse the menu a second time.
void qzMenu::Attach()
{
    if (!ownHandle)
        return;
    attachedHandle = ownHandle;
    ownHandle = nullptr;
}

// Makes the popup the menu's own again, to be destroyed by its destructor. The popup must have
// been taken out of its native parent before, or both would destroy it.
void qzMenu::Detach()
{
    if (!attachedHandle)
        return;
    ownHandle = attachedHandle;
    attachedHandle = nullptr;
}

void qzMenu::Append(long id, const char* label, const char* helpString, Bool checkable)
{
    items->Append(qzNewMenuItem(id, label, helpString, nullptr, checkable));
    HMENU h = GetHMENU();
    if (h) {
        AppendMenuA(h, MF_STRING | TakeBreakFlag(), qzNativeId(id), label ? label : "");
        // entryCount has not been raised yet, so for the title added by the constructor it is 0,
        // the position of the entry just made.
        if (id == qzMENU_TITLE_ID)
            EnableMenuItem(h, (UINT)entryCount, MF_BYPOSITION | MF_DISABLED);
    } else {
        // The break is used up even without a native menu, so it cannot slip on to a later entry.
        TakeBreakFlag();
    }
    entryCount++;
}

void qzMenu::Append(long id, const char* label, qzMenu* subMenu, const char* helpString)
{
    // A menu that already hangs somewhere is not taken twice.
    if (!subMenu || !subMenu->ownHandle)
        return;
    // The submenu gets the top of the chain, not its direct holder: with B hanging in A, a menu C
    // appended to B has A as its top menu.
    subMenu->topMenu = topMenu;
    subMenu->SetParent(this);
    AddChild(subMenu);
    items->Append(qzNewMenuItem(id, label, helpString, subMenu, FALSE));
    // Has to precede AppendMenuA, which reads attachedHandle. From here on the native popup
    // belongs to the menu it hangs in.
    subMenu->Attach();
    HMENU h = GetHMENU();
    UINT breakFlag = TakeBreakFlag();
    if (h)
        AppendMenuA(h, MF_POPUP | breakFlag, (UINT_PTR)subMenu->attachedHandle, label ? label : "");
    entryCount++;
}

void qzMenu::AppendSeparator()
{
    UINT breakFlag = TakeBreakFlag();
    if (HMENU h = GetHMENU())
        AppendMenuA(h, MF_SEPARATOR | breakFlag, 0, nullptr);
    // Separators get a record as well, because Delete and TopMenuPosition take an item's place in
    // the list for its native position.
    items->Append(qzNewMenuItem(qzMENU_SEPARATOR_ID, nullptr, nullptr, nullptr, FALSE));
    entryCount++;
}

// Counts through the direct entries of the top menu. An item held further down gives -1, and
// Enable and SetLabel then leave the native menu untouched.
int qzMenu::TopMenuPosition(qzMenuItem* item) const
{
    qzMenu* top = topMenu ? topMenu : (qzMenu*)this;
    int position = 0;
    for (qzNode* node = top->items->First(); node; node = node->Next(), position++)
        if (node->Data() == item)
            return position;
    return -1;
}

void qzMenu::Enable(long id, Bool enable)
{
    qzMenuItem* item = FindItemForId(id);
    if (!item)
        return;
    UINT state = enable ? MF_ENABLED : MF_GRAYED;
    if (!item->subMenu) {
        // By command, Windows also looks through the submenus, so the item need not be a direct
        // entry of this menu.
        if (HMENU h = GetHMENU())
            EnableMenuItem(h, (UINT)qzNativeId(id), MF_BYCOMMAND | state);
        return;
    }
    // Entries that open submenus have no command: they are reached by position in the top menu.
    qzMenu* top = topMenu ? topMenu : this;
    int position = TopMenuPosition(item);
    // The top menu may be free or hanging in a bar, so whichever of its two handles is set is
    // used.
    HMENU h = top->attachedHandle ? top->attachedHandle : top->ownHandle;
    if (position >= 0 && h)
        EnableMenuItem(h, (UINT)position, MF_BYPOSITION | state);
}

// Items not created as checkable are ignored. The mark is kept in the native menu alone, which is
// where Checked reads it.
void qzMenu::Check(long id, Bool check)
{
    qzMenuItem* item = FindItemForId(id);
    if (!item || !item->checkable)
        return;
    if (HMENU h = GetHMENU())
        CheckMenuItem(h, (UINT)qzNativeId(id), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

Bool qzMenu::Checked(long id)
{
    HMENU h = GetHMENU();
    if (!h)
        return FALSE;
    UINT state = GetMenuState(h, (UINT)qzNativeId(id), MF_BYCOMMAND);
    // For an unknown id the state is 0xFFFFFFFF, in which the MF_CHECKED bit is set too, so that
    // value must be excluded before the bit is tested.
    return state != (UINT)-1 && (state & MF_CHECKED) ? TRUE : FALSE;
}

// Changes the native text and then the record, so FindItem finds the item under its new label.
void qzMenu::SetLabel(long id, const char* label)
{
    qzMenuItem* item = FindItemForId(id);
    if (!item)
        return;
    if (item->subMenu) {
        // ModifyMenuA replaces the whole entry, so the popup handle has to be passed again or the
        // entry would no longer open its submenu.
        qzMenu* top = topMenu ? topMenu : this;
        int position = TopMenuPosition(item);
        HMENU h = top->attachedHandle ? top->attachedHandle : top->ownHandle;
        if (position >= 0 && h)
            ModifyMenuA(h, (UINT)position, MF_BYPOSITION | MF_POPUP, (UINT_PTR)item->subMenu->GetHMENU(),
                        label ? label : "");
    } else if (HMENU h = GetHMENU()) {
        // The old state goes into the new entry, which would otherwise lose it: a grayed and
        // checked item has 0x1 | 0x8 = 0x9 and keeps both.
        UINT state = GetMenuState(h, (UINT)qzNativeId(id), MF_BYCOMMAND);
        if (state != (UINT)-1)
            ModifyMenuA(h, (UINT)qzNativeId(id), MF_BYCOMMAND | MF_STRING | (state & 0xFF), qzNativeId(id),
                        label ? label : "");
    }
    delete[] item->itemName;
    item->itemName = label ? qzCopyString(label) : nullptr;
}

// Returns one static buffer shared by all menus: the next call overwrites it and the caller must
// not free it. At most 126 characters fit, and an unknown id gives an empty string.
char* qzMenu::GetLabel(long id)
{
    static char label[128];
    label[0] = '\0';
    HMENU h = GetHMENU();
    if (h && GetMenuStringA(h, (UINT)qzNativeId(id), label, 127, MF_BYCOMMAND) <= 0)
        label[0] = '\0';
    return label;
}

// Looks at the direct entries of this menu alone; an item inside a submenu has to be deleted
// through that submenu.
void qzMenu::Delete(long id)
{
    int position = 0;
    qzNode* node = items->First();
    for (; node; node = node->Next(), position++)
        if (((qzMenuItem*)node->Data())->itemId == id)
            break;
    if (!node)
        return;
    qzMenuItem* item = (qzMenuItem*)node->Data();
    HMENU h = GetHMENU();
    if (item->subMenu) {
        // The popup survives: the submenu is free again and belongs to the caller.
        if (h)
            RemoveMenu(h, (UINT)position, MF_BYPOSITION);
        qzMenu* sub = item->subMenu;
        // Follows RemoveMenu, so the popup has left the native menu before the submenu owns it
        // again.
        sub->Detach();
        sub->SetParent(nullptr);
        sub->topMenu = sub;
        RemoveChild(sub);
    } else if (h) {
        // By position, because a deletion by command would also search the submenus and could hit
        // another entry with the same id.
        DeleteMenu(h, (UINT)position, MF_BYPOSITION);
    }
    items->DeleteNode(node);
    delete item;
}

// Expects entry 0 to be the title entry that the constructor makes when it is given a title. A
// null text becomes a single blank.
void qzMenu::SetTitle(const char* text)
{
    delete[] title;
    title = qzCopyString(text ? text : " ");
    if (HMENU h = GetHMENU())
        ModifyMenuA(h, 0, MF_BYPOSITION | MF_STRING | MF_DISABLED, qzNativeId(qzMENU_TITLE_ID), title);
}

char* qzMenu::GetTitle() { return title; }

// The mask gives the event the 16-bit form of the id, so -2 would appear as 65534. The answer is
// TRUE whatever the handler does, so the sender stops routing the command.
Bool qzMenu::ControlCommand(int, int id)
{
    qzCommandEvent event(qzEVENT_TYPE_MENU_COMMAND);
    event.eventObject = this;
    event.commandInt = id & 0xFFFF;
    ProcessCommand(event);
    return TRUE;
}

// The hooks asked first can consume the event, and then neither the handler nor the closing hooks
// run. A callback takes precedence over the event handler.
void qzMenu::ProcessCommand(qzCommandEvent& event)
{
    if (qzCallCommandHooks(&event, TRUE))
        return;
    if (callback)
        callback(*this, event);
    else
        GetEventHandler()->OnCommand(this, &event);
    qzCallCommandHooks(&event, FALSE);
}

// ---------------------------------------------------------------------------------------------
// Popup menus

Bool qzShowPopupMenu(qzWindow* window, qzMenu* menu, float x, float y)
{
    if (!window || !menu)
        return FALSE;
    HWND h = window->GetHWND();
    // Fractions are cut off, and the point is converted because TrackPopupMenu expects screen
    // coordinates. Without a native window the values are used as they are.
    POINT point = {(int)x, (int)y};
    if (h)
        ::ClientToScreen(h, &point);
    qzPendingPopupMenu = menu;
    // Only a free menu has an own handle; one that hangs in a bar or another menu is not shown,
    // though the function still returns TRUE.
    if (menu->GetOwnHandle())
        TrackPopupMenu(menu->GetOwnHandle(), TPM_RIGHTBUTTON, point.x, point.y, 0, h, nullptr);
    // The chosen command is waiting as a WM_COMMAND: deliver it while the menu is pending.
    qzYield();
    // If the user chose nothing the mark is still set, and the next ordinary command would go to
    // this menu by mistake.
    qzPendingPopupMenu = nullptr;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// qzMenuBarBase

qzMenuBarBase::qzMenuBarBase() : menuCount(0), menus(nullptr), titles(nullptr), frame(nullptr)
{
    windowKind = qzWINDOW_KIND_MENU;
}

// The bar owns its menus and titles, so a menu still in it dies with it. Each menu is cut loose
// from its parent before it is deleted.
qzMenuBarBase::~qzMenuBarBase()
{
    for (int i = 0; i < menuCount; i++) {
        if (menus[i]) {
            menus[i]->SetParent(nullptr);
            delete menus[i];
        }
        delete[] titles[i];
    }
    delete[] menus;
    delete[] titles;
    menus = nullptr;
    titles = nullptr;
    menuCount = 0;
}

void qzMenuBarBase::Enable(Bool enable) { qzWindow::Enable(enable); }

qzMenu* qzMenuBarBase::GetMenu(int position) const
{
    return position >= 0 && position < menuCount ? menus[position] : nullptr;
}

const char* qzMenuBarBase::GetMenuTitle(int position) const
{
    return position >= 0 && position < menuCount ? titles[position] : nullptr;
}

// Takes the menu over on success. OnAppend is asked before anything changes, so a refusal leaves
// the bar as it was and the menu with the caller.
Bool qzMenuBarBase::Append(qzMenu* menu, const char* title)
{
    if (!menu || !OnAppend(menu, title))
        return FALSE;
    // The arrays grow by one slot per call: with two menus present, new arrays of three are made
    // and the menu goes to index 2.
    qzMenu** newMenus = new qzMenu*[menuCount + 1];
    char** newTitles = new char*[menuCount + 1];
    for (int i = 0; i < menuCount; i++) {
        newMenus[i] = menus[i];
        newTitles[i] = titles[i];
    }
    newMenus[menuCount] = menu;
    newTitles[menuCount] = qzCopyString(title);
    delete[] menus;
    delete[] titles;
    menus = newMenus;
    titles = newTitles;
    menuCount++;
    menu->SetMenuBar((qzMenuBar*)this);
    menu->SetParent(this);
    return TRUE;
}

// A given menu takes precedence over the position; one that is not in this bar turns it into -1,
// and nothing happens.
void qzMenuBarBase::Delete(qzMenu* menu, int position)
{
    if (menu) {
        position = -1;
        for (int i = 0; i < menuCount; i++)
            if (menus[i] == menu) {
                position = i;
                break;
            }
    }
    if (position < 0 || position >= menuCount)
        return;
    menu = menus[position];
    // The native bar comes first: if it refuses the removal, the arrays still describe what is on
    // display.
    if (!OnDelete(menu, position))
        return;
    menu->SetParent(nullptr);
    menu->SetMenuBar(nullptr);
    // The menu object is the caller's again; the bar's copy of the title has no other owner.
    delete[] titles[position];
    menuCount--;
    // Closes the gap without shrinking the arrays. Deleting 1 out of four lowers menuCount to 3,
    // moves 2 to 1 and 3 to 2, and leaves a stale last slot that menuCount keeps out of reach.
    for (int i = position; i < menuCount; i++) {
        menus[i] = menus[i + 1];
        titles[i] = titles[i + 1];
    }
}

qzMenuItem* qzMenuBarBase::FindItemForId(long id, qzMenu** menu)
{
    if (menu)
        *menu = nullptr;
    for (int i = 0; i < menuCount; i++) {
        // Each search resets the holder to null, so it is set only when the item returned was
        // found.
        qzMenuItem* item = menus[i]->FindItemForId(id, menu);
        if (item)
            return item;
    }
    return nullptr;
}

void qzMenuBarBase::SetHelpString(long id, const char* text)
{
    // Stops at the first menu that knows the id; the same id in a later menu keeps its own help
    // string.
    for (int i = 0; i < menuCount; i++)
        if (menus[i]->FindItemForId(id)) {
            menus[i]->SetHelpString(id, text);
            return;
        }
}

const char* qzMenuBarBase::GetHelpString(long id)
{
    for (int i = 0; i < menuCount; i++)
        if (menus[i]->FindItemForId(id))
            return menus[i]->GetHelpString(id);
    return nullptr;
}

// Compares the titles without their codes and searches the first menu that matches. If the label
// is not in it the answer is -1, even when a later menu has the same title.
int qzMenuBarBase::FindMenuItem(const char* menuTitle, const char* itemLabel)
{
    if (!menuTitle)
        return -1;
    char* wanted = qzStripMenuCodes(menuTitle);
    int answer = -1;
    for (int i = 0; i < menuCount; i++) {
        char* own = qzStripMenuCodes(titles[i] ? titles[i] : "");
        Bool same = strcmp(own, wanted) == 0;
        delete[] own;
        if (same) {
            answer = menus[i]->FindItem(itemLabel);
            break;
        }
    }
    delete[] wanted;
    return answer;
}

// ---------------------------------------------------------------------------------------------
// qzMenuBar

QZ_IMPLEMENT_DYNAMIC_CLASS(qzMenuBar, qzWindow)

qzMenuBar::qzMenuBar() : handle(nullptr) {}

// Takes over both arrays instead of copying them. They and the title strings must come from new[],
// since the base class frees them with delete[] in its destructor and in Append.
qzMenuBar::qzMenuBar(int n, qzMenu* theMenus[], char* theTitles[]) : handle(nullptr)
{
    menuCount = n;
    menus = theMenus;
    titles = theTitles;
    for (int i = 0; i < n; i++)
        if (menus[i]) {
            menus[i]->SetMenuBar(this);
            menus[i]->SetParent(this);
        }
}

// The native bar belongs to the frame's window once attached, and goes with it.
qzMenuBar::~qzMenuBar() = default;

// Windows does not repaint a changed menu bar by itself. Before the bar belongs to a frame with a
// window this does nothing.
void qzMenuBar::RedrawFrame()
{
    HWND h = frame ? frame->GetHWND() : nullptr;
    if (h)
        DrawMenuBar(h);
}

// Refuses a menu that already hangs somewhere. While the bar has no native handle the menu is
// accepted but stays unattached and keeps its own popup.
Bool qzMenuBar::OnAppend(qzMenu* menu, const char* title)
{
    if (!menu->GetOwnHandle())
        return FALSE;
    if (!frame || !handle)
        return TRUE;
    menu->Attach();
    AppendMenuA(handle, MF_POPUP, (UINT_PTR)menu->GetAttachedHandle(), title ? title : "");
    RedrawFrame();
    return TRUE;
}

// RemoveMenu leaves the popup alive so that Detach can return it to the menu. If the removal
// fails, the menu stays attached and the base class keeps its entry.
Bool qzMenuBar::OnDelete(qzMenu* menu, int position)
{
    if (!frame || !handle)
        return TRUE;
    if (!RemoveMenu(handle, (UINT)position, MF_BYPOSITION))
        return FALSE;
    menu->Detach();
    RedrawFrame();
    return TRUE;
}

void qzMenuBar::Enable(long id, Bool enable)
{
    qzMenu* menu = nullptr;
    if (!FindItemForId(id, &menu) || !menu)
        return;
    // Works on the menu that holds the item, which the search has filled in, and not on the bar's
    // own handle.
    if (HMENU h = menu->GetHMENU())
        EnableMenuItem(h, (UINT)qzNativeId(id), MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void qzMenuBar::EnableTop(int position, Bool enable)
{
    if (handle)
        EnableMenuItem(handle, (UINT)position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    RedrawFrame();
}

void qzMenuBar::Check(long id, Bool check)
{
    qzMenu* menu = nullptr;
    qzMenuItem* item = FindItemForId(id, &menu);
    if (!item || !menu || !item->checkable)
        return;
    if (HMENU h = menu->GetHMENU())
        CheckMenuItem(h, (UINT)qzNativeId(id), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

Bool qzMenuBar::Checked(long id)
{
    qzMenu* menu = nullptr;
    if (!FindItemForId(id, &menu) || !menu)
        return FALSE;
    return menu->Checked(id);
}

void qzMenuBar::SetLabel(long id, const char* label)
{
    qzMenu* menu = nullptr;
    if (!FindItemForId(id, &menu) || !menu)
        return;
    HMENU h = menu->GetHMENU();
    if (!h)
        return;
    // Read first so that graying and check mark survive the new label; the failure value also
    // filters out ids the native menu does not know.
    UINT state = GetMenuState(h, (UINT)qzNativeId(id), MF_BYCOMMAND);
    if (state != (UINT)-1)
        ModifyMenuA(h, (UINT)qzNativeId(id), MF_BYCOMMAND | MF_STRING | (state & 0xFF), qzNativeId(id),
                    label ? label : "");
}

// Returns a new copy that the caller frees with delete[], unlike the static buffer of
// qzMenu::GetLabel. An unknown id gives null, while a text that cannot be read gives an empty
// string.
char* qzMenuBar::GetLabel(long id)
{
    qzMenu* menu = nullptr;
    if (!FindItemForId(id, &menu) || !menu)
        return nullptr;
    char text[128];
    text[0] = '\0';
    HMENU h = menu->GetHMENU();
    if (!h || GetMenuStringA(h, (UINT)qzNativeId(id), text, 127, MF_BYCOMMAND) <= 0)
        text[0] = '\0';
    return qzCopyString(text);
}

void qzMenuBar::SetLabelTop(int position, const char* label)
{
    if (!handle)
        return;
    // For an entry with a popup the high byte counts the popup's entries, so the mask below keeps
    // just the flags: five entries put 0x05 there, which must not be passed on as style bits.
    UINT state = GetMenuState(handle, (UINT)position, MF_BYPOSITION);
    if (state == (UINT)-1)
        return;
    // The popup is handed back to ModifyMenuA, so the relabelled entry goes on opening it; an
    // entry without one becomes a plain string item.
    HMENU popup = GetSubMenu(handle, position);
    if (popup)
        ModifyMenuA(handle, (UINT)position, MF_BYPOSITION | MF_POPUP | (state & 0xFF), (UINT_PTR)popup,
                    label ? label : "");
    else
        ModifyMenuA(handle, (UINT)position, MF_BYPOSITION | MF_STRING | (state & 0xFF), (UINT_PTR)position,
                    label ? label : "");
    RedrawFrame();
}

// The caller frees the copy with delete[]. A missing native bar or a bad position gives an empty
// string here, not null.
char* qzMenuBar::GetLabelTop(int position)
{
    char text[128];
    text[0] = '\0';
    if (!handle || GetMenuStringA(handle, (UINT)position, text, 127, MF_BYPOSITION) <= 0)
        text[0] = '\0';
    return qzCopyString(text);
}
