// Menus and menu bars: the library's own records of menu trees next to the native menus that
// show them.
//
// A qzMenu is a popup menu: a list of qzMenuItem entries (commands, separators, submenus and an
// optional title entry) and a native popup. A qzMenuBar is an ordered set of menus with titles
// that becomes a frame's native menu bar when the frame takes it (qzFrame::SetMenuBar). The
// records let items be found by id or by label, carry help strings for the status line and be
// marked checkable; the native menus hold the text, the check marks and the enabled state.
//
// A menu's native popup is its own (owned, destroyed with it) while it is free, and attached
// (owned by the bar or parent menu) once it is part of a bar or of another menu. Exactly one of
// the two handles is set at a time.
#ifndef MORVA_WINDOWS_QZMENU_H
#define MORVA_WINDOWS_QZMENU_H

#include "windows/qzWindow.h"

#include <windows.h>

class qzMenu;
class qzMenuBar;
class qzFrame;

// Ids of the entries that are no commands.
#define qzMENU_SEPARATOR_ID (-1)
#define qzMENU_TITLE_ID (-2)

class qzMenuItem : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMenuItem)
public:
    qzMenuItem();
    // Frees the label and the help string; the submenu is not the item's.
    ~qzMenuItem() override;

    long GetId() const { return itemId; }
    const char* GetLabel() const { return itemName; }
    const char* GetHelpString() const { return helpString; }
    qzMenu* GetSubMenu() const { return subMenu; }
    Bool IsCheckable() const { return checkable; }
    Bool IsSeparator() const { return itemId == qzMENU_SEPARATOR_ID; }

    long itemId;       // -1 separator, -2 title entry
    char* itemName;    // as given, mnemonic marks and accelerator text included; null for a separator
    char* helpString;  // null when none
    qzMenu* subMenu;   // the submenu this entry opens, or null
    Bool checkable;
};

class qzMenuBase : public qzWindow
{
public:
    qzMenuBase();
    // Frees the title and the item list (the items themselves go in the Win32 destructor).
    ~qzMenuBase() override;

    virtual void AppendSeparator() = 0;
    virtual void Append(long id, const char* label, qzMenu* subMenu, const char* helpString) = 0;
    virtual void Append(long id, const char* label, const char* helpString = nullptr, Bool checkable = FALSE) = 0;
    virtual void Enable(long id, Bool enable) = 0;
    virtual void Check(long id, Bool check) = 0;
    virtual Bool Checked(long id) = 0;
    virtual void SetHelpString(long id, const char* text);
    virtual const char* GetHelpString(long id);
    // The id of the first item whose label equals the text once both lose their mnemonic marks
    // and accelerator parts (letter case matters); submenus are searched where they hang. -1 when none.
    virtual int FindItem(const char* label);
    using qzWindow::FindItem;

    void Enable(Bool enable) override;

    // Depth first over the items and their submenus; the out menu is the menu holding the item.
    qzMenuItem* FindItemForId(long id, qzMenu** menu = nullptr);

    int GetEntryCount() const { return entryCount; }
    qzList* GetItems() const { return items; }
    qzMenu* GetTopMenu() const { return topMenu; }
    qzMenuBar* GetMenuBar() const { return menuBar; }
    void SetMenuBar(qzMenuBar* bar) { menuBar = bar; }

    int entryCount;   // entries appended so far; the native position of the next; Delete leaves it
    char* title;      // null when the menu has no title
    qzMenu* topMenu;  // root of the menu tree (itself for a root)
    qzMenuBar* menuBar;
    qzList* items;    // qzMenuItem, in display order; the menu deletes them
};

class qzMenu : public qzMenuBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMenu)
public:
    // With a title the menu starts with a disabled title entry and a separator.
    explicit qzMenu(const char* title = nullptr, qzFunction callback = nullptr);
    // Destroys the own popup and deletes the items; submenus go as children.
    ~qzMenu() override;

    void AppendSeparator() override;
    void Append(long id, const char* label, qzMenu* subMenu, const char* helpString) override;
    void Append(long id, const char* label, const char* helpString = nullptr, Bool checkable = FALSE) override;
    using qzMenuBase::Enable;
    void Enable(long id, Bool enable) override;
    void Check(long id, Bool check) override;
    Bool Checked(long id) override;
    void SetTitle(const char* text) override;
    char* GetTitle() override;
    // A command chosen from the menu shown as a popup.
    Bool ControlCommand(int notificationCode, int id) override;

    // The next appended entry starts a new column.
    void Break() { breakPending = TRUE; }
    void Delete(long id);
    void SetLabel(long id, const char* label);
    // The native text in a static buffer shared by all menus (empty when the menu has no handle).
    char* GetLabel(long id);
    using qzWindowBase::GetLabel;
    // Pre-command hooks, then the callback or the event handler's OnCommand, then post hooks.
    void ProcessCommand(qzCommandEvent& event);

    // The handle native operations use: the own one, else the attached one.
    HMENU GetHMENU() const { return ownHandle ? ownHandle : attachedHandle; }
    HMENU GetOwnHandle() const { return ownHandle; }
    HMENU GetAttachedHandle() const { return attachedHandle; }
    // Moves the own popup to the attached handle (the bar or parent now owns it), and back.
    void Attach();
    void Detach();
    Bool IsBreakPending() const { return breakPending; }

    Bool breakPending;
    HMENU attachedHandle;
    HMENU ownHandle;

private:
    // Position of the item in the top menu's item list, counting every entry; -1 when absent.
    int TopMenuPosition(qzMenuItem* item) const;
    UINT TakeBreakFlag();
};

class qzMenuBarBase : public qzWindow
{
public:
    qzMenuBarBase();
    // Deletes every menu and frees every title and both arrays.
    ~qzMenuBarBase() override;

    virtual Bool Append(qzMenu* menu, const char* title);
    virtual void Enable(long id, Bool enable) = 0;
    virtual void EnableTop(int position, Bool enable) = 0;
    virtual void Check(long id, Bool check) = 0;
    virtual Bool Checked(long id) = 0;
    virtual void SetHelpString(long id, const char* text);
    virtual const char* GetHelpString(long id);
    virtual int FindMenuItem(const char* menuTitle, const char* itemLabel);
    // A menu given is looked up in the bar; otherwise the position says which. The menu object is
    // not deleted: the caller has the menu back.
    virtual void Delete(qzMenu* menu, int position = -1);
    virtual Bool OnAppend(qzMenu* menu, const char* title) = 0;
    virtual Bool OnDelete(qzMenu* menu, int position) = 0;

    void Enable(Bool enable) override;
    qzMenuItem* FindItemForId(long id, qzMenu** menu = nullptr);

    int GetMenuCount() const { return menuCount; }
    qzMenu* GetMenu(int position) const;
    const char* GetMenuTitle(int position) const;
    qzFrame* GetFrame() const { return frame; }
    void SetFrame(qzFrame* f) { frame = f; }

    int menuCount;
    qzMenu** menus;   // owned
    char** titles;    // owned copies
    qzFrame* frame;   // the frame the bar is attached to, null before
};

class qzMenuBar : public qzMenuBarBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzMenuBar)
public:
    qzMenuBar();
    // Adopts the two heap arrays as they are (the bar frees them).
    qzMenuBar(int n, qzMenu* menus[], char* titles[]);
    ~qzMenuBar() override;

    using qzMenuBarBase::Enable;
    void Enable(long id, Bool enable) override;
    void EnableTop(int position, Bool enable) override;
    void Check(long id, Bool check) override;
    Bool Checked(long id) override;
    Bool OnAppend(qzMenu* menu, const char* title) override;
    Bool OnDelete(qzMenu* menu, int position) override;

    // Changes the native text only; the stored label stays.
    void SetLabel(long id, const char* label);
    // New copies that the caller frees; null when nothing holds the id / position.
    char* GetLabel(long id);
    using qzWindowBase::GetLabel;
    void SetLabelTop(int position, const char* label);
    char* GetLabelTop(int position);

    HMENU GetHMENU() const { return handle; }
    void SetHMENU(HMENU h) { handle = h; }

    HMENU handle;  // made by the frame's SetMenuBar

private:
    void RedrawFrame();
};

// Shows the menu as a context menu at client point (x, y) of the window and delivers the
// chosen command to the menu. TRUE.
Bool qzShowPopupMenu(qzWindow* window, qzMenu* menu, float x, float y);
// A command while a popup menu is pending goes to that menu (and the menu stops pending): its
// answer, or -1 when no menu is pending.
int qzPendingMenuCommand(WORD notificationCode, WORD id);
// The menu whose popup is being tracked, or null.
qzMenu* qzGetPendingPopupMenu();

#endif
