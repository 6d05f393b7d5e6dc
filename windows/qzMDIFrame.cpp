/*
 * Runs the native windows of MDI frames: the parent with its client window, the children made
 * inside that client, and the traffic of size, command, menu and accelerator messages between
 * them. The parent's activeChild and parentMenuShowing decide where a command or menu selection
 * goes, and the child's OnMDIActivate changes both together with the bar on display. A child is
 * created by a message to the parent's client window, so the parent must have been built first.
 * While a child is destroyed its handle is kept in a file static, which its own handlers test.
 */
#include "windows/qzMDIFrame.h"

#include "windows/qzApp.h"
#include "windows/qzMenu.h"

#include <cstring>

// The MDI child whose window is being destroyed: its size and activation messages during the
// destruction must not reach a frame that is half gone.
static HWND qzMDIChildBeingDestroyed = nullptr;

// Insertion writes this text and removal finds the popup by comparing with it, so both must go on
// using the same string.
static const char* const qzWindowMenuTitle = "&Window";

// Looks for the Help entry among the top-level labels and inserts at its position. With File,
// Edit, &Help the match is at i = 2, so the Window menu becomes entry 2 and Help moves to 3.
void qzInsertWindowMenu(HMENU menuBar, HMENU windowMenu)
{
    if (!menuBar || !windowMenu)
        return;
    int n = GetMenuItemCount(menuBar);
    for (int i = 0; i < n; i++) {
        char label[100];
        // An entry without text, such as a bitmap, gives 0 and cannot be the Help menu.
        if (GetMenuStringA(menuBar, (UINT)i, label, 100, MF_BYPOSITION) <= 0)
            continue;
        // The comparison is exact and case-sensitive; a help menu labelled otherwise sends the
        // Window menu to the end of the bar.
        if (!strcmp(label, "&Help") || !strcmp(label, "Help")) {
            InsertMenuA(menuBar, (UINT)i, MF_BYPOSITION | MF_POPUP, (UINT_PTR)windowMenu, qzWindowMenuTitle);
            return;
        }
    }
    AppendMenuA(menuBar, MF_POPUP, (UINT_PTR)windowMenu, qzWindowMenuTitle);
}

void qzRemoveWindowMenu(HMENU menuBar)
{
    if (!menuBar)
        return;
    int n = GetMenuItemCount(menuBar);
    for (int i = 0; i < n; i++) {
        char label[101];
        if (GetMenuStringA(menuBar, (UINT)i, label, 100, MF_BYPOSITION) > 0 && !strcmp(label, qzWindowMenuTitle)) {
            // RemoveMenu detaches the popup and leaves its handle valid, where DeleteMenu would
            // destroy it. Positions shift after the removal, so the loop ends here.
            RemoveMenu(menuBar, (UINT)i, MF_BYPOSITION);
            return;
        }
    }
}

// Each library flag adds its native counterpart, and flags without a line here are dropped:
// qzCAPTION | qzSYSTEM_MENU gives WS_CAPTION | WS_SYSMENU.
DWORD qzMDINativeStyle(long style)
{
    DWORD native = 0;
    if (style & qzMINIMIZE_BOX)
        native |= WS_MINIMIZEBOX;
    if (style & qzMAXIMIZE_BOX)
        native |= WS_MAXIMIZEBOX;
    if (style & qzTHICK_FRAME)
        native |= WS_THICKFRAME;
    if (style & qzSYSTEM_MENU)
        native |= WS_SYSMENU;
    if (style & qzICONIZE)
        native |= WS_MINIMIZE;
    if (style & qzMAXIMIZE)
        native |= WS_MAXIMIZE;
    if (style & qzCAPTION)
        native |= WS_CAPTION;
    return native;
}

// Both ends belong to the range: 4100 and 4600 are entries of the child list, 4099 and 4601 are
// not.
static Bool qzIsMDIChildListId(WORD id) { return id >= qzMDI_FIRST_CHILD_ID && id <= qzMDI_LAST_CHILD_ID; }

// ---------------------------------------------------------------------------------------------
// qzMDIFramePeer

qzMDIFramePeer::qzMDIFramePeer(qzFrame* frame, const char* title, int x, int y, int width, int height, long style)
    : clientWindow(nullptr), activeChild(nullptr), defaultMenu(nullptr), parentMenuShowing(TRUE)
{
    ChooseDefaultIcon(qzSTD_MDIPARENTFRAME_ICON, qzDEFAULT_MDIPARENTFRAME_ICON);
    // Loaded before Create, because OnCreate runs while the window is being made and already reads
    // defaultMenu.
    defaultMenu = LoadMenuA(qzGetInstance(), "qzDefaultMenu");
    Create(nullptr, "qzMDIFrameClass", frame, title, x, y, width, height, qzMDINativeStyle(style), nullptr, 0);
}

qzMDIFramePeer::~qzMDIFramePeer()
{
    // DestroyMenu takes the submenus along, so a handle obtained from GetWindowMenu is dead after
    // this.
    if (defaultMenu)
        DestroyMenu(defaultMenu);
    defaultMenu = nullptr;
}

void qzMDIFramePeer::OnCreate(CREATESTRUCT*)
{
    CLIENTCREATESTRUCT creation;
    creation.hWindowMenu = defaultMenu;
    creation.idFirstChild = qzMDI_FIRST_CHILD_ID;
    // The client starts with no extent; it gets its real size in OnSize, either placed there
    // directly or by the default frame procedure.
    clientWindow = CreateWindowExA(0, "mdiclient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                   handle, nullptr, qzGetInstance(), &creation);
}

void qzMDIFramePeer::OnSize(int width, int height, WPARAM sizeType)
{
    if (!FollowSizeType(sizeType))
        return;
    qzFrame* frame = GetFrame();
    qzWindow* toolBar = frame ? frame->GetToolBar() : nullptr;
    Bool status = frame && frame->statusWindows[0];
    if (status || toolBar) {
        RECT client;
        GetClientRect(handle, &client);
        int W = client.right, H = client.bottom, top = 0;
        int toolWidth = 0, toolHeight = 0;
        if (toolBar) {
            toolBar->GetSize(&toolWidth, &toolHeight);
            top = toolHeight;
            H -= toolHeight;
        }
        if (status)
            H -= frame->GetStatusHeight();
        if (clientWindow)
            qzPlaceChild(clientWindow, 0, top, W, H);
        if (toolBar)
            toolBar->SetSize(0, 0, W, toolHeight, 3);
        if (status)
            frame->LayoutStatusLine();
    } else {
        // With neither bar, DefFrameProcA stretches the MDI client over the whole area. It is not
        // called in the other branch, where that would cover the bars.
        DefWindowProc(lastMessage, lastFirst, lastSecond);
    }
    // Told last, so the frame's handler finds the client and the bars already in place.
    if (frame)
        frame->GetEventHandler()->OnSize(width, height);
}

// Tries the receivers in a fixed order: a pending popup menu, the four Window menu commands, then
// the frame whose menu is on display. Ids of the child list are left unhandled in either menu
// mode.
Bool qzMDIFramePeer::OnCommand(WORD id, WORD notificationCode, HWND control)
{
    int popup = qzPendingMenuCommand(notificationCode, id);
    // -1 means that no popup was pending; any other value is the popup menu's answer and ends the
    // routing.
    if (popup != -1)
        return popup;
    if (notificationCode != 0)
        return FALSE;
    switch (id) {
    case qzMDI_CASCADE_ID:
        SendMessageA(clientWindow, WM_MDICASCADE, MDITILE_SKIPDISABLED, 0);
        return TRUE;
    case qzMDI_TILE_ID:
        SendMessageA(clientWindow, WM_MDITILE, MDITILE_HORIZONTAL, 0);
        return TRUE;
    case qzMDI_ARRANGE_ICONS_ID:
        SendMessageA(clientWindow, WM_MDIICONARRANGE, 0, 0);
        return TRUE;
    case qzMDI_NEXT_ID:
        SendMessageA(clientWindow, WM_MDINEXT, 0, 0);
        return TRUE;
    default:
        break;
    }
    // Ids from 0xF000 up are the system menu's SC_ commands; they must not reach a frame as menu
    // commands.
    if (id >= 0xF000)
        return FALSE;
    if (parentMenuShowing && !qzIsMDIChildListId(id)) {
        // The cast makes ids above 32767 negative: 40000 arrives in Command as -25536.
        if (qzFrame* frame = GetFrame())
            frame->Command((short)id);
        return TRUE;
    }
    // The child asks for a pending popup again, but the call above has already taken it, so the
    // command goes on to the child's own handling.
    if (activeChild && !qzIsMDIChildListId(id))
        return activeChild->OnCommand(id, notificationCode, control);
    return FALSE;
}

// Reports the background as erased without painting it, since the MDI client and the bars cover
// the frame's area.
Bool qzMDIFramePeer::OnEraseBkgnd(HDC) { return TRUE; }

// Follows the same flag as OnCommand, so a selection is reported to the frame that would get the
// command.
void qzMDIFramePeer::OnMenuSelect(WORD item, WORD flags, HMENU menu)
{
    if (parentMenuShowing)
        qzFramePeer::OnMenuSelect(item, flags, menu);
    else if (activeChild)
        activeChild->OnMenuSelect(item, flags, menu);
}

Bool qzMDIFramePeer::OnDestroy() { return FALSE; }

// An MDI frame needs DefFrameProcA in place of the plain default procedure, because it also serves
// the client window; OnSize relies on that.
LRESULT qzMDIFramePeer::DefWindowProc(UINT message, WPARAM first, LPARAM second)
{
    return DefFrameProcA(handle, clientWindow, message, first, second);
}

// The active child's accelerators come before the frame's, so a key bound in both runs the child's
// command. The MDI keys, such as Ctrl+F4 and Ctrl+F6, come last and can be overridden by either
// table.
Bool qzMDIFramePeer::PreTranslate(MSG* message)
{
    if (activeChild && activeChild->GetHWND() && activeChild->PreTranslate(message))
        return TRUE;
    if (accelerators && handle && TranslateAcceleratorA(handle, accelerators, message))
        return TRUE;
    if ((message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) && clientWindow &&
        TranslateMDISysAccel(clientWindow, message))
        return TRUE;
    return FALSE;
}

// Asks the client window itself instead of reading activeChild. The answer is null without a
// client or when the reported window has no peer.
qzWindow* qzMDIFramePeer::GetActiveChild()
{
    if (!clientWindow)
        return nullptr;
    HWND active = (HWND)SendMessageA(clientWindow, WM_MDIGETACTIVE, 0, 0);
    qzWindowPeer* childPeer = qzFindPeer(active);
    return childPeer ? childPeer->GetWindow() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// qzMDIChildPeer

qzMDIChildPeer::qzMDIChildPeer(qzMDIFramePeer* theParentPeer, qzFrame* frame, const char* title, int x, int y,
                               int width, int height, long style)
    : active(FALSE), parentPeer(theParentPeer)
{
    ChooseDefaultIcon(qzSTD_MDICHILDFRAME_ICON, qzDEFAULT_MDICHILDFRAME_ICON);
    window = frame;
    // Frame and peer are linked before WM_MDICREATE is sent, since messages arrive at this peer
    // while that call is still running.
    frame->SetWindowPeer(this);
    isDialog = FALSE;
    // Messages sent while the client makes the window find this peer through the pointer.
    qzWindowPeer* outer = qzPeerBeingCreated;
    qzPeerBeingCreated = this;
    MDICREATESTRUCTA creation;
    creation.szClass = "qzMDIChildFrameClass";
    creation.szTitle = title ? title : "";
    creation.hOwner = qzGetInstance();
    // A negative value asks Windows for its default, so -1 gives CW_USEDEFAULT while 0 is a real
    // coordinate.
    creation.x = x < 0 ? CW_USEDEFAULT : x;
    creation.y = y < 0 ? CW_USEDEFAULT : y;
    creation.cx = width < 0 ? CW_USEDEFAULT : width;
    creation.cy = height < 0 ? CW_USEDEFAULT : height;
    creation.style = qzMDINativeStyle(style);
    creation.lParam = 0;
    HWND made = (HWND)SendMessageA(parentPeer->GetClientWindow(), WM_MDICREATE, 0, (LPARAM)&creation);
    // The previous value comes back rather than null, so an outer window whose creation is still
    // under way can again be found.
    qzPeerBeingCreated = outer;
    // If the client makes no window, handle becomes null and nothing is registered; OnSize,
    // OnCommand and OnClose test for that.
    handle = made;
    if (made) {
        qzAddPeer(made, this);
        // Offset 0 lies in the window's extra bytes, so the window class has to reserve room for a
        // pointer there.
        SetWindowLongPtrA(made, 0, (LONG_PTR)this);
    }
}

qzMDIChildPeer::~qzMDIChildPeer()
{
    // Keeps the parent from routing commands to a deleted peer, also when DestroyWindow was not
    // called before.
    if (parentPeer && parentPeer->activeChild == this)
        parentPeer->activeChild = nullptr;
}

void qzMDIChildPeer::OnSize(int width, int height, WPARAM sizeType)
{
    if (!handle || handle == qzMDIChildBeingDestroyed)
        return;
    // DefMDIChildProcA has to see the size message too, as it uses it to keep track of the
    // maximised state of the children.
    DefMDIChildProcA(handle, lastMessage, lastFirst, lastSecond);
    qzFramePeer::OnSize(width, height, sizeType);
}

Bool qzMDIChildPeer::OnCommand(WORD id, WORD notificationCode, HWND control)
{
    int popup = qzPendingMenuCommand(notificationCode, id);
    if (popup != -1)
        return popup;
    if (notificationCode != 0 || !handle || !window)
        return FALSE;
    Bool answer;
    // A button click also carries code 0, just like a menu choice, so controls are asked before
    // the id is taken for a menu command.
    if (ControlCommandOf(control, id, notificationCode, &answer))
        return answer;
    GetFrame()->Command((short)id);
    return TRUE;
}

Bool qzMDIChildPeer::OnClose()
{
    if (!handle)
        return TRUE;
    return qzFramePeer::OnClose();
}

// Windows sends this to the child losing activation and to the one gaining it. In a switch from A
// to B, A clears activeChild and brings back the parent's bar if there is one, and B then records
// itself and shows its own menu.
LRESULT qzMDIChildPeer::OnMDIActivate(Bool activate, HWND, HWND)
{
    Bool dying = handle && handle == qzMDIChildBeingDestroyed;
    qzMDIFramePeer* P = parentPeer;
    HMENU childMenu = menu;
    HMENU parentMenu = P ? P->menu : nullptr;
    HMENU windowMenu = P ? P->GetWindowMenu() : nullptr;
    // A child being destroyed gets no handler, so its frame hears nothing of the deactivation; the
    // menu bar is still put right.
    qzEvtHandler* handler = window && !dying ? window->GetEventHandler() : nullptr;
    if (activate) {
        active = TRUE;
        if (P)
            P->activeChild = this;
        // A child without a menu leaves the bar and parentMenuShowing as they were.
        if (childMenu && P) {
            P->parentMenuShowing = FALSE;
            SendMessageA(P->GetClientWindow(), WM_MDISETMENU, (WPARAM)childMenu, (LPARAM)windowMenu);
            DrawMenuBar(P->GetHWND());
        }
        if (handler)
            handler->OnActivate(TRUE);
    } else {
        // Cleared only if it still names this child, so a late deactivation cannot erase its
        // successor.
        if (P && P->activeChild == this)
            P->activeChild = nullptr;
        if (handler)
            handler->OnActivate(FALSE);
        // Cleared between the two notifications: IsActive still answers TRUE during the first and
        // FALSE during the second.
        active = FALSE;
        if (P && parentMenu) {
            P->parentMenuShowing = TRUE;
            SendMessageA(P->GetClientWindow(), WM_MDISETMENU, (WPARAM)parentMenu, (LPARAM)windowMenu);
            DrawMenuBar(P->GetHWND());
        } else if (P && childMenu && dying && GetMenu(P->GetHWND()) == childMenu) {
            // The parent has no bar of its own: do not leave it showing a menu about to be destroyed.
            SetMenu(P->GetHWND(), nullptr);
            P->parentMenuShowing = TRUE;
        }
    }
    // Each change reaches the frame twice, as frames have always been told.
    if (handler)
        handler->OnActivate(activate);
    return 0;
}

LRESULT qzMDIChildPeer::DefWindowProc(UINT message, WPARAM first, LPARAM second)
{
    return handle ? DefMDIChildProcA(handle, message, first, second) : 0;
}

// The key is translated against the parent's window, so the resulting command is sent to the
// parent and not to this child.
Bool qzMDIChildPeer::PreTranslate(MSG* message)
{
    if (!accelerators || !handle || !parentPeer || !parentPeer->GetHWND())
        return FALSE;
    return TranslateAcceleratorA(parentPeer->GetHWND(), accelerators, message) ? TRUE : FALSE;
}

// Takes the window down first and the menu afterwards. A repeated call finds handle and menu null
// and has nothing left to destroy.
void qzMDIChildPeer::DestroyWindow()
{
    // The Window menu is shared by every MDI frame: it must survive this child's menu.
    qzRemoveWindowMenu(menu);
    if (handle) {
        HWND h = handle;
        // Set before the destroying message, because OnSize and OnMDIActivate can run inside it
        // and must recognise this window.
        qzMDIChildBeingDestroyed = h;
        // WM_MDIDESTROY lets the client close the child itself, so that its window list and the
        // activation stay correct; a direct DestroyWindow serves only when there is no client.
        if (parentPeer && parentPeer->GetClientWindow())
            SendMessageA(parentPeer->GetClientWindow(), WM_MDIDESTROY, (WPARAM)h, 0);
        else
            ::DestroyWindow(h);
        qzMDIChildBeingDestroyed = nullptr;
        handle = nullptr;
    }
    if (parentPeer && parentPeer->activeChild == this)
        parentPeer->activeChild = nullptr;
    // Destroyed after the window, since the deactivation during its destruction has to take this
    // menu off the parent's bar first.
    if (menu)
        DestroyMenu(menu);
    menu = nullptr;
}
