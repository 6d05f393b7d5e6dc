/*
 * Ties native windows to the library's windows. The two shared procedures find the peer of a
 * native handle and hand it the message, which WindowProc unpacks and passes to a virtual handler.
 * The base handlers mostly answer a default, while the child peers turn paint, size, mouse and key
 * messages into calls on the window's event handler. Create links window, peer and handle in that
 * order, because messages arrive before the native creation call returns; DestroyWindow cuts the
 * handle before the native window goes.
 */
#include "windows/qzWindowPeer.h"

#include "foundation/qzEvent.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzClipboard.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzCtl3d.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzWindow.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

// Keyed by the native handle as an integer, with the peer as data. An entry is added when Create
// succeeds and goes in the peer's destructor.
qzList* qzWindowHandleTable = nullptr;
// Create sets this around the native creation call, so that the shared procedures can give the
// first messages to a peer whose handle is not yet known.
qzWindowPeer* qzPeerBeingCreated = nullptr;

// The signed coordinates of a mouse message (windowsx.h would bring macros that clash with
// member names).
#define GET_X_LPARAM(second) ((int)(short)LOWORD(second))
// The cast to short keeps the sign: a high word of 0xFFFB gives -5, where the plain word would
// give 65531.
#define GET_Y_LPARAM(second) ((int)(short)HIWORD(second))

// These hooks let other layers add behaviour without this code depending on them. They start as
// null, and each use below tests for that first.
Bool (*qzCanvasDeviceToLogicalHook)(qzWindow* canvas, float* x, float* y) = nullptr;
Bool (*qzCanvasWindowExtentsHook)(qzWindow* canvas, int* x, int* y) = nullptr;
int (*qzPopupMenuCommandHook)(WORD notificationCode, WORD id) = nullptr;
LRESULT (*qzTinyCaptionProcHook)(qzWindowPeer* peer, UINT message, WPARAM first, LPARAM second) = nullptr;
void (*qzChildScrollHook)(qzWindowPeer* peer, int orientation, WORD code, WORD position, HWND control) = nullptr;

// Answers null for a null handle, for one without an entry, and as long as there is no table.
qzWindowPeer* qzFindPeer(HWND handle)
{
    if (!qzWindowHandleTable || !handle)
        return nullptr;
    qzNode* node = qzWindowHandleTable->Find((intptr_t)handle);
    return node ? (qzWindowPeer*)node->Data() : nullptr;
}

void qzAddPeer(HWND handle, qzWindowPeer* peer)
{
    // Start-up makes the table; windows made before it (or without it, in tests of single
    // windows) still need their entry.
    if (!qzWindowHandleTable)
        qzWindowHandleTable = new qzList(qzListKeyInteger);
    qzWindowHandleTable->Append((intptr_t)handle, peer);
}

// ---------------------------------------------------------------------------------------------
// The shared procedures

LRESULT CALLBACK qzWndProc(HWND h, UINT message, WPARAM first, LPARAM second)
{
    // Any window may own the clipboard, until its last message.
    if (qzClipboardOwnerMessage(h, message, first))
        return 0;
    // The class must reserve room for a pointer in its extra window bytes. Create stores the peer
    // there after the native call has returned, so the word is still 0 during creation.
    qzWindowPeer* peer = (qzWindowPeer*)GetWindowLongPtrA(h, 0);
    if (!peer) {
        // A zero word means either that the window is being made or that DestroyWindow has cleared
        // it. In the first case the peer takes the handle now, so its handlers can use it from the
        // first message; in the second the table still knows the peer.
        if (qzPeerBeingCreated) {
            peer = qzPeerBeingCreated;
            peer->handle = h;
        } else {
            peer = qzFindPeer(h);
        }
    }
    if (peer && !peer->handle) {
        // The native window is being torn down: only the default procedure runs.
        peer->handle = h;
        LRESULT result = peer->DefWindowProc(message, first, second);
        // The handle was lent for one call because the peer's DefWindowProc works on the member.
        // If it stayed set, the next message of the teardown would go to WindowProc again.
        peer->handle = nullptr;
        return result;
    }
    if (peer) {
        // A message sent from inside a handler overwrites these three, so they hold the latest
        // message delivered, which need not be the one an outer handler is still working on.
        peer->lastMessage = message;
        peer->lastFirst = first;
        peer->lastSecond = second;
        return peer->WindowProc(message, first, second);
    }
    return DefWindowProcA(h, message, first, second);
}

// The counterpart of qzWndProc for windows made from a dialog template. The peer comes from the
// table, since Create stores no pointer in a dialog box's extra bytes. FALSE leaves a message to
// the dialog manager.
INT_PTR CALLBACK qzDlgProc(HWND h, UINT message, WPARAM first, LPARAM second)
{
    if (qzClipboardOwnerMessage(h, message, first)) {
        // What a dialog procedure returns only says whether the message was handled; the result of
        // the message itself travels in DWLP_MSGRESULT.
        SetWindowLongPtrA(h, DWLP_MSGRESULT, 0);
        return TRUE;
    }
    qzWindowPeer* peer = qzFindPeer(h);
    // The table is asked first, so a dialog box that is already registered is not mistaken for the
    // one being created.
    if (!peer && qzPeerBeingCreated) {
        peer = qzPeerBeingCreated;
        peer->handle = h;
    }
    if (peer) {
        peer->lastMessage = message;
        peer->lastFirst = first;
        peer->lastSecond = second;
    }
    // FALSE for WM_INITDIALOG keeps the dialog manager from setting the default keyboard focus.
    // Leaving here without a peer also means that the cases below need not test for one.
    if (message == WM_SETFONT || message == WM_INITDIALOG || !peer)
        return FALSE;
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_ERASEBKGND:
    case WM_SYSCOLORCHANGE:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_DROPFILES:
        // The dialog manager reads this answer as handled or not handled, so 0 lets its own
        // processing follow. For the WM_CTLCOLOR messages it is the brush itself.
        return (INT_PTR)peer->WindowProc(message, first, second);
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        // With user colours the frame is left to the dialog manager; otherwise Ctl3d draws it and
        // its result is handed over through DWLP_MSGRESULT.
        if (peer->userColours)
            return FALSE;
        SetWindowLongPtrA(h, DWLP_MSGRESULT, (LONG_PTR)Ctl3dDlgFramePaint(h, message, first, second));
        return TRUE;
    case WM_KEYDOWN:
    case WM_KEYUP:
        return (INT_PTR)DefWindowProcA(h, message, first, second);
    default:
        return FALSE;
    }
}

// Places a child in its parent's client coordinates, and does nothing when it is already there,
// which saves the repaint that MoveWindow would cause.
void qzPlaceChild(HWND child, int x, int y, int width, int height)
{
    RECT r;
    if (GetWindowRect(child, &r)) {
        // A RECT is laid out as two points, so a count of 2 maps both corners. With the parent's
        // client origin at screen (100, 50), a child at (110, 70) to (160, 90) becomes (10, 20) to
        // (60, 40); a request for 10, 20, 50, 20 then returns at once.
        MapWindowPoints(nullptr, GetParent(child), (POINT*)&r, 2);
        if (r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height)
            return;
    }
    MoveWindow(child, x, y, width, height, TRUE);
}

// Run on a system colour change. The background brush is taken off the window class, not off this
// one window, so the other windows of the same class lose it too. Classes other than the four
// named here keep theirs.
void qzResetClassBackground(HWND h)
{
    if (qzControlLayer.fafaUpdateSystemColours)
        qzControlLayer.fafaUpdateSystemColours();
    char className[128];
    if (GetClassNameA(h, className, 127) > 0) {
        if (!strcmp(className, "qzCanvasClass") || !strcmp(className, "qzMDIChildFrameClass") ||
            !strcmp(className, "qzFrameClass") || !strcmp(className, "qzMDIFrameClass"))
            SetClassLongPtrA(h, GCLP_HBRBACKGROUND, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// qzWindowPeer

qzWindowPeer::qzWindowPeer()
    : lastMessage(0), lastFirst(0), lastSecond(0), scrollsMoveContentsX(TRUE), scrollsMoveContentsY(TRUE),
      virtualSize(TRUE), pixelsPerUnitX(0), pixelsPerUnitY(0), unitsX(0), unitsY(0), pageX(0), pageY(0),
      positionX(0), positionY(0), lastMouseX(-1.0f), lastMouseY(-1.0f), lastMouseEventType(-1), handle(nullptr),
      accelerators(nullptr), menu(nullptr), isCanvas(FALSE), isDialog(FALSE), userColours(FALSE),
      backgroundBrush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))), backgroundColour(GetSysColor(COLOR_BTNFACE)),
      transparentBackground(FALSE), brushOwned(TRUE), window(nullptr)
{
}

// The table entry goes with the peer, so qzFindPeer cannot answer a deleted one. The native window
// is not destroyed here; DestroyWindow has to come first, since a living window would still hold
// this pointer in its extra word.
qzWindowPeer::~qzWindowPeer()
{
    if (qzWindowHandleTable)
        qzWindowHandleTable->DeleteObject(this);
    if (brushOwned && backgroundBrush)
        DeleteObject(backgroundBrush);
}

// With owned set, the peer deletes the brush when another replaces it or when the peer goes; pass
// FALSE for stock, system or shared brushes. Setting the same brush again changes only the
// ownership. The colour in backgroundColour is separate and stays as it was.
void qzWindowPeer::SetBackgroundBrush(HBRUSH brush, Bool owned)
{
    if (brushOwned && backgroundBrush && backgroundBrush != brush)
        DeleteObject(backgroundBrush);
    backgroundBrush = brush;
    brushOwned = owned;
}

// Makes the native window and binds it to this peer. The window and the two flags are set first,
// because handlers already run during the native call. A dialog box that cannot be made leaves the
// peer without a handle after a message; for any other window the failure is reported as fatal.
void qzWindowPeer::Create(qzWindowPeer* parentPeer, const char* className, qzWindow* theWindow, const char* title,
                          int x, int y, int width, int height, DWORD style, const char* dialogTemplate,
                          DWORD extendedStyle)
{
    window = theWindow;
    if (window)
        window->SetWindowPeer(this);
    isDialog = dialogTemplate != nullptr;
    userColours = window && (window->GetWindowStyle() & qzUSER_COLOURS) != 0;

    // Negative values, such as -1, become 0 here and do not reach the system.
    int left = x >= 0 ? x : 0;
    int top = y >= 0 ? y : 0;
    int w = width >= 0 ? width : 0;
    int h = height >= 0 ? height : 0;
    HWND parentHandle = parentPeer ? parentPeer->handle : nullptr;

    // Messages sent during creation reach this peer through the pointer; a window created from
    // inside another's creation restores the outer one afterwards.
    qzWindowPeer* outer = qzPeerBeingCreated;
    qzPeerBeingCreated = this;
    HWND made;
    if (dialogTemplate) {
        // The template brings its own place and size, so the dialog box is moved to the requested
        // ones afterwards, without a repaint.
        made = CreateDialogParamA(qzGetInstance(), dialogTemplate, parentHandle, qzDlgProc, 0);
        if (made)
            MoveWindow(made, left, top, w, h, FALSE);
        else
            MessageBoxA(nullptr, "Can't find dummy dialog template!\nCheck resource include path for finding qz.rc.",
                        "Vintrel Error", MB_OK | MB_ICONEXCLAMATION);
    } else {
        // For a child window the menu argument of CreateWindowExA carries the control id. Other
        // windows pass 0, and DestroyWindow gives the id of a child back.
        long id = (style & WS_CHILD) ? qzNewControlId() : 0;
        made = CreateWindowExA(extendedStyle, className, title ? title : "", style, left, top, w, h, parentHandle,
                               (HMENU)(intptr_t)id, qzGetInstance(), nullptr);
        if (!made) {
            char text[300];
            snprintf(text, sizeof text, "Can't create window of class %s! Weird.\nPossible Windows 3.x compatibility problem?",
                     className ? className : "");
            // Put back before the error is reported, so that no message handled meanwhile is taken
            // for one to this peer.
            qzPeerBeingCreated = outer;
            qzFatalError(text, "Fatal Vintrel Error");
            return;
        }
    }
    qzPeerBeingCreated = outer;
    handle = made;
    if (!made)
        return;
    qzAddPeer(made, this);
    // From now on qzWndProc finds the peer without the table. A dialog box is left out because
    // offset 0 of its extra bytes is DWLP_MSGRESULT, which the dialog manager uses.
    if (!isDialog)
        SetWindowLongPtrA(made, 0, (LONG_PTR)this);
}

// Destroys the native window but not the peer, which stays in the table until its destructor. A
// second call finds no handle and skips the native part.
void qzWindowPeer::DestroyWindow()
{
    if (menu) {
        int n = GetMenuItemCount(menu);
        for (int i = 0; i < n; i++) {
            char text[101];
            if (GetMenuStringA(menu, i, text, 100, MF_BYPOSITION) > 0 && !strcmp(text, "&Window")) {
                // RemoveMenu detaches the popup without destroying it, so it does not go down with
                // the menu it hung in. The positions behind it have now shifted, which is why the
                // loop ends here.
                RemoveMenu(menu, i, MF_BYPOSITION);
                break;
            }
        }
    }
    if (handle) {
        HWND h = handle;
        // Both links are cut before the native call, because that call sends further messages.
        // qzWndProc then finds the peer through the table, sees the null handle and runs only the
        // default procedure.
        if (!isDialog)
            SetWindowLongPtrA(h, 0, 0);
        handle = nullptr;
        // The control id handed out when the child was made is free again.
        if (!isDialog && (GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD))
            qzReleaseControlId(GetDlgCtrlID(h));
        ::DestroyWindow(h);
    }
}

qzWindow* qzWindowPeer::GetActiveChild() { return nullptr; }

// Turns a position in the contents into one in the window by taking off the scroll offset. At
// scroll position 3 with 10 pixels per unit, x = 50 gives 20. Without virtualSize the values pass
// unchanged, and either result pointer may be null.
void qzWindowPeer::CalcScrolledPosition(int x, int y, int* deviceX, int* deviceY)
{
    if (virtualSize) {
        x -= positionX * pixelsPerUnitX;
        y -= positionY * pixelsPerUnitY;
    }
    if (deviceX)
        *deviceX = x;
    if (deviceY)
        *deviceY = y;
}

// The inverse of CalcScrolledPosition: with the same scroll position 3 and 10 pixels per unit, x =
// 20 gives 50.
void qzWindowPeer::CalcUnscrolledPosition(int x, int y, float* logicalX, float* logicalY)
{
    if (virtualSize) {
        x += positionX * pixelsPerUnitX;
        y += positionY * pixelsPerUnitY;
    }
    if (logicalX)
        *logicalX = (float)x;
    if (logicalY)
        *logicalY = (float)y;
}

void qzWindowPeer::OnCreate(CREATESTRUCT*) {}
Bool qzWindowPeer::OnPaint() { return TRUE; }
HICON qzWindowPeer::OnQueryDragIcon() { return nullptr; }
void qzWindowPeer::OnSize(int, int, WPARAM) {}
void qzWindowPeer::OnHScroll(WORD, WORD, HWND) {}
void qzWindowPeer::OnVScroll(WORD, WORD, HWND) {}
Bool qzWindowPeer::OnCommand(WORD, WORD, HWND) { return FALSE; }

// Offers the notification to the direct children in list order until one takes it. FALSE makes
// WindowProc run the default procedure.
Bool qzWindowPeer::OnNotify(WPARAM first, LPARAM second)
{
    if (!window)
        return FALSE;
    for (qzNode* node = window->GetChildren()->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        if (child && child->ControlNotify(first, second))
            return TRUE;
    }
    return FALSE;
}

// Sets the text and background colours for a control about to paint and answers its background
// brush. WindowProc numbers the messages through kind: 0 message box, 1 edit, 2 list box, 3
// button, 4 dialog, 5 scroll bar, 6 static. Without user colours Ctl3d decides, and the default
// procedure does if Ctl3d gives no brush.
HBRUSH qzWindowPeer::OnCtlColor(HDC dc, HWND control, int kind, UINT message, WPARAM first, LPARAM second)
{
    if (!userColours || !window) {
        SetBkMode(dc, transparentBackground ? TRANSPARENT : OPAQUE);
        HBRUSH brush = Ctl3dCtlColorEx(message, first, second);
        if (brush)
            return brush;
        return (HBRUSH)::DefWindowProcA(handle, message, first, second);
    }
    SetBkMode(dc, OPAQUE);
    COLORREF background = 0, label = 0, button = 0;
    qzWindow* item = window->FindItemByHWND(control);
    if (!item) {
        item = window->FindItemByLabelHWND(control);
        if (!item)
            return nullptr;
        item->ItemColours(&background, &label, &button);
        // An edit window that belongs to an item as its label window is painted like a control,
        // with the item's own background or white. Other label windows take the background of the
        // window around them.
        if (kind == 1) {
            SetTextColor(dc, button);
            HBRUSH brush = item->ItemBackgroundBrush();
            if (brush) {
                SetBkColor(dc, background);
                return brush;
            }
            SetBkColor(dc, RGB(255, 255, 255));
            return (HBRUSH)GetStockObject(WHITE_BRUSH);
        }
        SetBkMode(dc, transparentBackground ? TRANSPARENT : OPAQUE);
        SetBkColor(dc, backgroundColour);
        SetTextColor(dc, label);
        return backgroundBrush;
    }
    item->ItemColours(&background, &label, &button);
    SetTextColor(dc, button);
    // Lets a control blend into the window it stands on by giving it the peer's own background;
    // the text colour set before the call stays.
    auto peerBackground = [&]() {
        SetBkMode(dc, transparentBackground ? TRANSPARENT : OPAQUE);
        SetBkColor(dc, backgroundColour);
        return backgroundBrush;
    };
    if (kind == 6 && qzIsKindOfClass(item, "qzMessage"))
        return peerBackground();
    if (kind == 3) {
        // A radio box has several native windows. Its main window takes the label colour here,
        // while its buttons fail this test, keep the button colour set above and get the peer's
        // background just below.
        if (qzIsKindOfClass(item, "qzCheckBox") || qzIsKindOfClass(item, "qzGroupBox") ||
            (qzIsKindOfClass(item, "qzRadioBox") && item->GetHWND() == control)) {
            SetTextColor(dc, label);
            return peerBackground();
        }
        if (qzIsKindOfClass(item, "qzRadioBox"))
            return peerBackground();
    }
    // These kinds show the item's own background. Without an item brush, buttons fall back to the
    // face brush of the control layer or the system, and the others to white.
    if (kind == 3 || kind == 2 || kind == 5 || kind == 1) {
        SetBkColor(dc, background);
        HBRUSH brush = item->ItemBackgroundBrush();
        if (brush)
            return brush;
        if (kind == 3) {
            HBRUSH face = qzControlLayer.fafaFaceBrush ? qzControlLayer.fafaFaceBrush() : nullptr;
            return face ? face : GetSysColorBrush(COLOR_BTNFACE);
        }
        SetBkColor(dc, RGB(255, 255, 255));
        return (HBRUSH)GetStockObject(WHITE_BRUSH);
    }
    // Reached for kinds 0 and 4, and for static windows whose item is not a qzMessage.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, backgroundColour);
    return backgroundBrush;
}

// TRUE tells WindowProc to run the system's default procedure as well, FALSE that the message is
// done. The window's event handler is asked first and can end the matter by answering TRUE.
Bool qzWindowPeer::OnSysColourChange(HWND, UINT, WPARAM, LPARAM)
{
    if (window && window->GetEventHandler()->OnSysColourChange())
        return FALSE;
    if (userColours)
        return TRUE;
    qzResetClassBackground(handle);
    Ctl3dColorChange();
    return FALSE;
}

Bool qzWindowPeer::OnEraseBkgnd(HDC) { return FALSE; }
void qzWindowPeer::OnMenuSelect(WORD, WORD, HMENU) {}

void qzWindowPeer::OnInitMenuPopup(HMENU, int index, Bool systemMenu)
{
    if (window && !systemMenu)
        window->OnInitMenuPopup(index);
}

Bool qzWindowPeer::OnClose() { return FALSE; }
Bool qzWindowPeer::OnDestroy() { return TRUE; }

// The system has one caret per message queue, so a window creates its caret on getting the focus
// and destroys it on losing it, working from the size the window remembers. A new native caret is
// hidden until it is shown. This happens before the event handler runs, so the handler can already
// place the caret.
Bool qzWindowPeer::OnSetFocus(HWND)
{
    if (!window)
        return FALSE;
    if (window->CaretRequested()) {
        int w, h;
        window->GetCaretSize(&w, &h);
        if (w > 0 && h > 0) {
            ::CreateCaret(handle, nullptr, w, h);
            if (window->CaretShown())
                ::ShowCaret(handle);
        }
    }
    window->GetEventHandler()->OnSetFocus();
    return TRUE;
}

Bool qzWindowPeer::OnKillFocus(HWND)
{
    if (!window)
        return FALSE;
    if (window->CaretRequested())
        ::DestroyCaret();
    window->GetEventHandler()->OnKillFocus();
    return TRUE;
}

// Copies the names out and releases the drop before the event handler is called. The array and its
// strings are deleted when the handler returns, so a handler must copy what it wants to keep.
void qzWindowPeer::OnDropFiles(WPARAM first)
{
    HDROP drop = (HDROP)first;
    POINT point = {0, 0};
    DragQueryPoint(drop, &point);
    // The index 0xFFFFFFFF asks for the number of files, not for a name.
    int count = (int)DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    char** files = new char*[count > 0 ? count : 1];
    for (int i = 0; i < count; i++) {
        char name[1001];
        UINT n = DragQueryFileA(drop, (UINT)i, name, sizeof name);
        name[n < sizeof name ? n : sizeof name - 1] = '\0';
        files[i] = new char[strlen(name) + 1];
        strcpy(files[i], name);
    }
    DragFinish(drop);
    if (window)
        window->GetEventHandler()->OnDropFiles(count, files, point.x, point.y);
    for (int i = 0; i < count; i++)
        delete[] files[i];
    delete[] files;
}

void qzWindowPeer::OnLButtonDown(int, int, UINT) {}
void qzWindowPeer::OnLButtonUp(int, int, UINT) {}
void qzWindowPeer::OnLButtonDClick(int, int, UINT) {}
void qzWindowPeer::OnMButtonDown(int, int, UINT) {}
void qzWindowPeer::OnMButtonUp(int, int, UINT) {}
void qzWindowPeer::OnMButtonDClick(int, int, UINT) {}
void qzWindowPeer::OnRButtonDown(int, int, UINT) {}
void qzWindowPeer::OnRButtonUp(int, int, UINT) {}
void qzWindowPeer::OnRButtonDClick(int, int, UINT) {}
void qzWindowPeer::OnMouseMove(int, int, UINT) {}
void qzWindowPeer::OnMouseEnter(int, int, UINT) {}
void qzWindowPeer::OnMouseLeave(int, int, UINT) {}
void qzWindowPeer::OnChar(WPARAM, LPARAM, Bool) {}

LRESULT qzWindowPeer::OnActivate(int state, Bool, HWND)
{
    if (!window)
        return TRUE;
    Bool active = state == WA_ACTIVE || state == WA_CLICKACTIVE;
    window->GetEventHandler()->OnActivate(active);
    // The system sends an MDI child no new WM_MDIACTIVATE when its frame becomes active, so the
    // activation is passed on here. Deactivation goes to the frame's handler only.
    if (active && (window->GetWindowStyle() & qzMDI_PARENT) && qzIsKindOfClass(window, "qzFrame")) {
        qzWindow* child = GetActiveChild();
        if (child)
            child->GetEventHandler()->OnActivate(TRUE);
    }
    return FALSE;
}

LRESULT qzWindowPeer::OnMDIActivate(Bool, HWND, HWND) { return TRUE; }

LRESULT qzWindowPeer::OnDrawItem(int id, DRAWITEMSTRUCT* record)
{
    qzWindow* item = window ? window->FindItem(id) : nullptr;
    return item ? item->ItemDrawItem(record) : 0;
}

LRESULT qzWindowPeer::OnMeasureItem(int id, MEASUREITEMSTRUCT* record)
{
    qzWindow* item = window ? window->FindItem(id) : nullptr;
    return item ? item->ItemMeasureItem(record) : 0;
}

// For windows with a tiny caption the hook stands in for the default procedure, and its answer is
// final. Handlers that call ::DefWindowProcA themselves pass the hook by.
LRESULT qzWindowPeer::DefWindowProc(UINT message, WPARAM first, LPARAM second)
{
    if (window && (window->GetWindowStyle() & (qzTINY_CAPTION_HORIZ | qzTINY_CAPTION_VERT)) && qzTinyCaptionProcHook)
        return qzTinyCaptionProcHook(this, message, first, second);
    return ::DefWindowProcA(handle, message, first, second);
}

// IsDialogMessageA gives panels their Tab and arrow key navigation. TRUE means that it has already
// processed the message, so the caller must not dispatch it again.
Bool qzWindowPeer::PreTranslate(MSG* message)
{
    if (window && handle && qzIsKindOfClass(window, "qzPanel"))
        return IsDialogMessageA(handle, message) ? TRUE : FALSE;
    return FALSE;
}

// Unpacks the parameters of each message for its virtual handler. Where a handler answers a Bool,
// TRUE mostly means done and becomes the result 0, and FALSE runs the default procedure. The cases
// that turn the answer into something else are those where the message result has a meaning of its
// own.
LRESULT qzWindowPeer::WindowProc(UINT message, WPARAM first, LPARAM second)
{
    switch (message) {
    case WM_CREATE:
        OnCreate((CREATESTRUCT*)second);
        return 0;
    case WM_DESTROY:
        return OnDestroy() ? 0 : DefWindowProc(message, first, second);
    case WM_SIZE:
        OnSize(LOWORD(second), HIWORD(second), first);
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(first), HIWORD(first) != 0, (HWND)second);
        return 0;
    case WM_SETFOCUS:
        return OnSetFocus((HWND)first) ? 0 : DefWindowProc(message, first, second);
    case WM_KILLFOCUS:
        return OnKillFocus((HWND)second) ? 0 : DefWindowProc(message, first, second);
    case WM_PAINT:
        return OnPaint() ? 0 : DefWindowProc(message, first, second);
    case WM_CLOSE:
        // Never the default: it would destroy the native window behind the library's back.
        return OnClose() ? 0 : 1;
    case WM_QUERYENDSESSION:
        // Here the answer goes back unchanged: TRUE lets the session end and FALSE, which the base
        // OnClose gives, refuses.
        return OnClose();
    case WM_ERASEBKGND:
        // An iconic window reports its background as erased without painting anything.
        if (IsIconic(handle))
            return 1;
        return OnEraseBkgnd((HDC)first) ? 1 : DefWindowProc(message, first, second);
    case WM_SYSCOLORCHANGE:
        return OnSysColourChange(handle, message, first, second) ? ::DefWindowProcA(handle, message, first, second)
                                                                : 0;
    case WM_GETMINMAXINFO:
        if (window) {
            MINMAXINFO* info = (MINMAXINFO*)second;
            int minW, minH, maxW, maxH;
            window->GetSizeHints(&minW, &minH, &maxW, &maxH);
            // A hint of -1 leaves the system's own limit in place: with hints 200, -1, -1, -1 only
            // the minimum width changes.
            if (minW != -1)
                info->ptMinTrackSize.x = minW;
            if (minH != -1)
                info->ptMinTrackSize.y = minH;
            if (maxW != -1)
                info->ptMaxTrackSize.x = maxW;
            if (maxH != -1)
                info->ptMaxTrackSize.y = maxH;
        }
        return DefWindowProc(message, first, second);
    case WM_DRAWITEM:
        return OnDrawItem((int)first, (DRAWITEMSTRUCT*)second);
    case WM_MEASUREITEM:
        return OnMeasureItem((int)first, (MEASUREITEMSTRUCT*)second);
    case WM_QUERYDRAGICON: {
        HICON icon = OnQueryDragIcon();
        return icon ? (LRESULT)icon : DefWindowProc(message, first, second);
    }
    case WM_NOTIFY:
        return OnNotify(first, second) ? 0 : DefWindowProc(message, first, second);
    case WM_KEYDOWN:
        // These arrive again as the character message that translation makes.
        switch (first) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_ESCAPE:
        case VK_SPACE:
            break;
        default:
            // FALSE marks a virtual key, not a character. The child peers drop the keys for which
            // qzKeyCodeFromVirtualKey answers 0.
            OnChar(first, second, FALSE);
            break;
        }
        return 0;
    case WM_KEYUP:
        return 0;
    case WM_CHAR:
        OnChar(first, second, TRUE);
        return 0;
    case WM_COMMAND:
        return OnCommand(LOWORD(first), HIWORD(first), (HWND)second) ? 0 : DefWindowProc(message, first, second);
    case WM_HSCROLL:
        OnHScroll(LOWORD(first), HIWORD(first), (HWND)second);
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(first), HIWORD(first), (HWND)second);
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup((HMENU)first, LOWORD(second), HIWORD(second) != 0);
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(first), HIWORD(first), (HMENU)second);
        return 0;
    case WM_CTLCOLORMSGBOX:
        return (LRESULT)OnCtlColor((HDC)first, (HWND)second, 0, message, first, second);
    case WM_CTLCOLOREDIT:
        return (LRESULT)OnCtlColor((HDC)first, (HWND)second, 1, message, first, second);
    case WM_CTLCOLORLISTBOX:
        return (LRESULT)OnCtlColor((HDC)first, (HWND)second, 2, message, first, second);
    case WM_CTLCOLORBTN:
        return (LRESULT)OnCtlColor((HDC)first, (HWND)second, 3, message, first, second);
    case WM_CTLCOLORDLG:
        return (LRESULT)OnCtlColor((HDC)first, (HWND)second, 4, message, first, second);
    case WM_CTLCOLORSCROLLBAR:
        return (LRESULT)OnCtlColor((HDC)first, (HWND)second, 5, message, first, second);
    case WM_CTLCOLORSTATIC:
        return (LRESULT)OnCtlColor((HDC)first, (HWND)second, 6, message, first, second);
    // Mouse positions are signed: under capture the pointer can be left of or above the window.
    case WM_MOUSEMOVE:
        OnMouseMove(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDClick(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_MBUTTONDBLCLK:
        OnMButtonDClick(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDClick(GET_X_LPARAM(second), GET_Y_LPARAM(second), (UINT)first);
        return 0;
    case WM_MDIACTIVATE:
        // The message names the activated child in its second parameter and the deactivated one in
        // its first. The leading argument says whether this window is the one being activated.
        return OnMDIActivate((HWND)second == handle, (HWND)second, (HWND)first);
    case WM_DROPFILES:
        OnDropFiles(first);
        return 0;
    case WM_SETFONT:
        return 0;
    case WM_INITDIALOG:
        return 1;
    default:
        return DefWindowProc(message, first, second);
    }
}

// ---------------------------------------------------------------------------------------------
// Input of the child peers

void qzWindowPeer::EventPosition(int x, int y, float* ex, float* ey)
{
    float fx = (float)x, fy = (float)y;
    // A canvas has its own device mapping, which is undone before the scroll offset is added.
    if (isCanvas && window && qzCanvasDeviceToLogicalHook)
        qzCanvasDeviceToLogicalHook(window, &fx, &fy);
    // The position is cut to whole numbers before the offset goes on: 12.7 with a scroll offset of
    // 30 pixels gives 42.
    CalcUnscrolledPosition((int)fx, (int)fy, ex, ey);
}

// Leaves the cursor alone while the program is busy, so moving the mouse does not replace the busy
// cursor.
void qzWindowPeer::ShowWindowCursor()
{
    if (window && window->GetCursor() && !qzIsBusy()) {
        HCURSOR native = window->GetCursor()->GetHCURSOR();
        if (native)
            ::SetCursor(native);
    }
}

void qzWindowPeer::SendMouseEvent(int type, int x, int y, UINT keys)
{
    qzMouseEvent event(type);
    EventPosition(x, y, &event.x, &event.y);
    event.leftButtonDown = (keys & MK_LBUTTON) != 0;
    event.rightButtonDown = (keys & MK_RBUTTON) != 0;
    event.shiftDown = (keys & MK_SHIFT) != 0;
    event.controlDown = (keys & MK_CONTROL) != 0;
    event.middleButtonDown = (keys & MK_MBUTTON) != 0;
    event.SetTimestamp(qzLastMessageTime);
    event.eventObject = window;
    // Stored before the handler runs, because OnMouseMove compares the next motion with these
    // values, in event coordinates and not in pixels.
    lastMouseX = event.x;
    lastMouseY = event.y;
    lastMouseEventType = type;
    if (window)
        window->GetEventHandler()->OnEvent(&event);
}

qzSubWindowPeer::qzSubWindowPeer() : mouseInside(FALSE) {}

// Create runs inside this constructor, so messages sent during creation reach the handlers of this
// class and not those of a class derived from it.
qzSubWindowPeer::qzSubWindowPeer(qzWindowPeer* parentPeer, const char* className, qzWindow* theWindow, int x, int y,
                                 int width, int height, DWORD style, const char* dialogTemplate)
    : mouseInside(FALSE)
{
    Create(parentPeer, className, theWindow, nullptr, x, y, width, height, style, dialogTemplate, 0);
}

// Lends the window the paint context, the update rectangle and the update region while its event
// handler paints, and withdraws the context and the region afterwards. A handler must not keep
// either of them.
Bool qzSubWindowPeer::OnPaint()
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // The region has to be copied before BeginPaint, which empties the window's update region.
    if (GetUpdateRgn(handle, region, FALSE) == ERROR) {
        DeleteObject(region);
        return FALSE;
    }
    Bool panel = window && qzIsKindOfClass(window, "qzPanel");
    PAINTSTRUCT ps;
    BeginPaint(handle, &ps);
    if (window) {
        window->SetPaintDC(ps.hdc);
        window->SetUpdateRect(ps.rcPaint);
        window->SetUpdateRegion(region);
        if (panel)
            window->SetPaintRecord(&ps);
        window->GetEventHandler()->OnPaint();
        if (panel)
            window->SetPaintRecord(nullptr);
        window->SetUpdateRegion(nullptr);
        window->SetPaintDC(nullptr);
    }
    EndPaint(handle, &ps);
    DeleteObject(region);
    // A panel's controls still need the default painting.
    return panel ? FALSE : TRUE;
}

void qzSubWindowPeer::OnSize(int width, int height, WPARAM)
{
    if (handle && window)
        window->GetEventHandler()->OnSize(width, height);
}

void qzSubWindowPeer::OnHScroll(WORD code, WORD position, HWND control)
{
    if (qzChildScrollHook)
        qzChildScrollHook(this, qzHORIZONTAL, code, position, control);
}

void qzSubWindowPeer::OnVScroll(WORD code, WORD position, HWND control)
{
    if (qzChildScrollHook)
        qzChildScrollHook(this, qzVERTICAL, code, position, control);
}

Bool qzSubWindowPeer::OnCommand(WORD id, WORD notificationCode, HWND)
{
    if (qzPopupMenuCommandHook) {
        // The hook takes the notification code before the id, the reverse of this method's order.
        // Its answer -1 means that the command is not its own, and the search goes on among the
        // controls.
        int answer = qzPopupMenuCommandHook(notificationCode, id);
        if (answer != -1)
            return answer;
    }
    qzWindow* item = window ? window->FindItem(id) : nullptr;
    return item ? item->ControlCommand(notificationCode, id) : FALSE;
}

void qzSubWindowPeer::Press(int button, int x, int y, UINT keys)
{
    // The three tables are indexed by the button that OnLButtonDown and its siblings pass: 0 left,
    // 1 middle, 2 right. Index 1 thus picks the middle button's two messages and event type 10032.
    static const UINT doubleClicks[] = {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK};
    static const UINT ups[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    static const int downs[] = {10030, 10032, 10034};
    // Windows that do not allow double clicks skip the wait and report the press at once.
    if (window && window->GetDoubleClickAllowed()) {
        // Wait to see whether this press is the first half of a double click; if so, the
        // release in between goes and the double-click message stands for both.
        Sleep(GetDoubleClickTime());
        MSG waiting;
        // PM_NOREMOVE leaves the double click in the queue, where it later reaches DoubleClick;
        // only the release is taken out.
        if (PeekMessageA(&waiting, handle, doubleClicks[button], doubleClicks[button], PM_NOREMOVE)) {
            PeekMessageA(&waiting, handle, ups[button], ups[button], PM_REMOVE);
            return;
        }
    }
    SendMouseEvent(downs[button], x, y, keys);
}

// In a window that does not allow double clicks the second press is reported as an ordinary press,
// so quick clicking loses none.
void qzSubWindowPeer::DoubleClick(int button, int x, int y, UINT keys)
{
    static const int dclicks[] = {10039, 10040, 10041};
    static const int downs[] = {10030, 10032, 10034};
    Bool allowed = window && window->GetDoubleClickAllowed();
    SendMouseEvent(allowed ? dclicks[button] : downs[button], x, y, keys);
    // Remembered as a double click either way, so the motion that follows is not dropped.
    lastMouseEventType = dclicks[button];
}

void qzSubWindowPeer::OnLButtonDown(int x, int y, UINT keys) { Press(0, x, y, keys); }
void qzSubWindowPeer::OnMButtonDown(int x, int y, UINT keys) { Press(1, x, y, keys); }
void qzSubWindowPeer::OnRButtonDown(int x, int y, UINT keys) { Press(2, x, y, keys); }
void qzSubWindowPeer::OnLButtonUp(int x, int y, UINT keys) { SendMouseEvent(10031, x, y, keys); }
void qzSubWindowPeer::OnMButtonUp(int x, int y, UINT keys) { SendMouseEvent(10033, x, y, keys); }
void qzSubWindowPeer::OnRButtonUp(int x, int y, UINT keys) { SendMouseEvent(10035, x, y, keys); }
void qzSubWindowPeer::OnLButtonDClick(int x, int y, UINT keys) { DoubleClick(0, x, y, keys); }
void qzSubWindowPeer::OnMButtonDClick(int x, int y, UINT keys) { DoubleClick(1, x, y, keys); }
void qzSubWindowPeer::OnRButtonDClick(int x, int y, UINT keys) { DoubleClick(2, x, y, keys); }

// Without mouse capture this first settles whether the pointer is over the window and turns a
// change into an enter or a leave event, which takes the place of the motion. With capture each
// move goes straight to the motion part, wherever the pointer is.
void qzSubWindowPeer::OnMouseMove(int x, int y, UINT keys)
{
    if (window && !window->IsMouseCaptured()) {
        POINT pointer;
        GetCursorPos(&pointer);
        Bool over = FALSE;
        // A child window lying under the pointer is a different handle, so the pointer then counts
        // as outside this one.
        if (WindowFromPoint(pointer) == handle) {
            RECT outer, client;
            GetWindowRect(handle, &outer);
            GetClientRect(handle, &client);
            POINT relative = {pointer.x - outer.left, pointer.y - outer.top};
            // The margin lets a leave be noticed while moves still arrive, since none come once
            // the pointer is off the window. A client area of 100 by 50 leaves 3 to 96 across and
            // 3 to 46 down, counted from the window's outer corner.
            InflateRect(&client, -3, -3);
            over = PtInRect(&client, relative);
        }
        if (!over) {
            if (mouseInside) {
                mouseInside = FALSE;
                OnMouseLeave(x, y, keys);
            }
            return;
        }
        if (!mouseInside) {
            mouseInside = TRUE;
            ShowWindowCursor();
            OnMouseEnter(x, y, keys);
            return;
        }
    }
    ShowWindowCursor();
    float ex, ey;
    EventPosition(x, y, &ex, &ey);
    // Event types 10030, 10032 and 10034 are the three presses. Only one motion is dropped, as the
    // type then becomes 10036 and a second motion at the same point is sent. The exact comparison
    // of floats works because both positions come from EventPosition.
    Bool afterPress = lastMouseEventType == 10030 || lastMouseEventType == 10032 || lastMouseEventType == 10034;
    if (afterPress && ex == lastMouseX && ey == lastMouseY) {
        // The motion that the system sends right after a press, at the press point.
        lastMouseEventType = 10036;
        return;
    }
    SendMouseEvent(10036, x, y, keys);
}

void qzSubWindowPeer::OnMouseEnter(int x, int y, UINT keys)
{
    ShowWindowCursor();
    SendMouseEvent(10037, x, y, keys);
}

void qzSubWindowPeer::OnMouseLeave(int x, int y, UINT keys)
{
    ShowWindowCursor();
    SendMouseEvent(10038, x, y, keys);
}

// Makes one key event from either source: a character from WM_CHAR or a virtual key from
// WM_KEYDOWN. Keys without a library code are dropped.
void qzSubWindowPeer::OnChar(WPARAM key, LPARAM keyData, Bool isCharacter)
{
    int code;
    if (isCharacter) {
        // Ctrl+A arrives as 1 and becomes 97, the letter a. The codes 8, 9 and 13 stay, since
        // Backspace, Tab and Enter send them too.
        code = LOWORD(key);
        // Control-letter combinations arrive as 1 to 26: give the letter.
        if (code >= 1 && code <= 26 && code != 8 && code != 9 && code != 13)
            code += 96;
    } else {
        code = qzKeyCodeFromVirtualKey((int)key);
        if (!code)
            return;
    }
    if (!window)
        return;
    qzKeyEvent event(10050);
    event.shiftDown = GetKeyState(VK_SHIFT) < 0;
    event.controlDown = GetKeyState(VK_CONTROL) < 0;
    // Bit 29 of the key data is set while Alt is held down.
    event.altDown = (keyData & (1 << 29)) != 0;
    event.eventObject = window;
    event.keyCode = code;
    event.SetTimestamp(qzLastMessageTime);
    // A key message has no position, so the event gets the pointer's place, counted from the
    // window's outer corner.
    POINT pointer;
    GetCursorPos(&pointer);
    RECT outer;
    GetWindowRect(handle, &outer);
    EventPosition(pointer.x - outer.left, pointer.y - outer.top, &event.x, &event.y);
    window->GetEventHandler()->OnChar(&event);
}

qzCanvasPeer::qzCanvasPeer(qzWindowPeer* parentPeer, const char* className, qzWindow* theWindow, int x, int y,
                           int width, int height, DWORD style)
{
    // Set before Create, since messages during creation may already ask for it. The base part is
    // made by its default constructor, so Create runs once, with the overrides of this class in
    // force.
    isCanvas = TRUE;
    Create(parentPeer, className, theWindow, nullptr, x, y, width, height, style, nullptr, 0);
}

Bool qzCanvasPeer::OnEraseBkgnd(HDC dc)
{
    if (!backgroundBrush)
        return FALSE;
    RECT client;
    GetClientRect(handle, &client);
    // The client rectangle is in pixels, so the fill needs MM_TEXT; any scaling in the context
    // would make it cover the wrong area.
    int oldMode = SetMapMode(dc, MM_TEXT);
    FillRect(dc, &client, backgroundBrush);
    SetMapMode(dc, oldMode);
    // Equal extents of 1000 mean a scale of 1, which stays when the hook is absent or changes
    // nothing. In a scalable mapping mode a window extent of 500 would double sizes, so that 100
    // logical units cover 200 pixels.
    int extentX = 1000, extentY = 1000;
    if (window && qzCanvasWindowExtentsHook)
        qzCanvasWindowExtentsHook(window, &extentX, &extentY);
    SetViewportExtEx(dc, 1000, 1000, nullptr);
    SetWindowExtEx(dc, extentX, extentY, nullptr);
    return TRUE;
}
