/*
 * Implements frames, the windows that carry a menu bar, a status line and child windows, as pairs
 * of a qzFrame with the library's state and a peer with the native window. Native messages reach
 * the peer, which passes them to the frame or its event handler: a size change places the status
 * fields and then lays out the children, and a menu command runs from OnCommand through Command to
 * ProcessCommand. In the other direction the frame calls the system on its peer's handle. Create
 * must come first, since SetSize, SetTitle and CreateStatusLine return at once without a native
 * window.
 */
#include "windows/qzFrame.h"

#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzLayout.h"
#include "windows/qzMDIFrame.h"
#include "windows/qzMenu.h"
#include "windows/qzTinyCaption.h"
#include "windows/qzWindowLists.h"

#include <cstring>

// While this is null, frames with automatic layout fall back to qzLayout.
void (*qzFrameLayoutHook)(qzWindow* frame) = nullptr;

// Frames are what draw small captions, so the frame file hands the procedure to the window core.
static struct qzFrameHookInstaller {
    // Runs during static initialisation, so the hook is in place before main starts.
    qzFrameHookInstaller() { qzTinyCaptionProcHook = qzTinyCaptionPeerProc; }
} qzFrameHooks;

// Picks the control layer's face brush if that layer is present and has one, else the system's
// button-face brush. The system owns the latter, so callers must not delete what they get; the
// status line asks again at each paint instead of keeping a brush of its own.
HBRUSH qzStatusFaceBrush()
{
    HBRUSH face = qzControlLayer.fafaFaceBrush ? qzControlLayer.fafaFaceBrush() : nullptr;
    return face ? face : GetSysColorBrush(COLOR_BTNFACE);
}

// Panels, text windows and canvases are the children a frame lays out; classes of layers the
// program does not link simply match nothing.
static Bool qzIsFrameContent(qzWindow* child)
{
    return qzIsKindOfClass(child, "qzPanel") || qzIsKindOfClass(child, "qzTextWindow") ||
           qzIsKindOfClass(child, "qzCanvas");
}

// ---------------------------------------------------------------------------------------------
// qzFrameBase

qzFrameBase::qzFrameBase()
    : menuBar(nullptr), icon(nullptr), statusLineExists(FALSE), statusWidthsSet(FALSE), statusWidths(nullptr),
      statusFieldCount(0), toolBar(nullptr)
{
}

// Runs after the body of ~qzFrame, so a frame leaves the modeless list before it leaves the
// top-level one.
qzFrameBase::~qzFrameBase() { qzTopLevelWindows.DeleteObject((qzObject*)this); }

// Shows the help of the highlighted menu item in field 0. An id of -1 clears the field, while an
// item without help leaves the text that is there.
void qzFrameBase::OnMenuSelect(int id)
{
    if (!StatusLineExists())
        return;
    if (id == -1) {
        SetStatusText("", 0);
        return;
    }
    qzMenuBar* bar = GetMenuBar();
    const char* help = bar ? bar->GetHelpString(id) : nullptr;
    if (help)
        SetStatusText(help, 0);
}

// Ignores the size passed in and reads the client area itself, so callers may pass outer or client
// sizes. Without automatic layout, a frame with exactly one content child stretches that child
// over the client area; with none, or with two or more, the children stay where they are.
void qzFrameBase::OnSize(int, int)
{
    if (IsMDIParent())
        return;
    if (GetAutoLayout()) {
        if (qzFrameLayoutHook)
            qzFrameLayoutHook(this);
        else
            qzLayout((qzWindow*)this);
        return;
    }
    qzWindow* only = nullptr;
    int count = 0;
    for (qzNode* node = GetChildren()->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        if (child && qzIsFrameContent(child)) {
            // Holds the last match, which is the only one when the count ends at 1.
            only = child;
            count++;
        }
    }
    if (count != 1)
        return;
    int width, height;
    GetClientSize(&width, &height);
    only->SetSize(0, 0, width, height, 3);
}

// A child of the frame that the keys can go to; a toolbar or a static item takes none.
static Bool qzTakesKeys(qzFrameBase* frame, qzWindow* child)
{
    if (!child || child == frame->GetToolBar())
        return FALSE;
    // These refusals must come before the test below: a dialog box is itself a panel, so it would
    // otherwise be accepted and take the focus from the frame's own panels.
    if (qzIsKindOfClass(child, "qzToolBar") || qzIsKindOfClass(child, "qzMessage") ||
        qzIsKindOfClass(child, "qzDialogBox") || qzIsKindOfClass(child, "qzFrame"))
        return FALSE;
    return qzIsKindOfClass(child, "qzPanel") || qzIsKindOfClass(child, "qzCanvas") ||
           qzIsKindOfClass(child, "qzTextWindow");
}

// Gives the focus to the first child in list order that takes keys. An MDI parent is left out, as
// its work happens in its child frames.
void qzFrameBase::OnActivate(Bool active)
{
    if (!active || IsMDIParent())
        return;
    for (qzNode* node = GetChildren()->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        if (qzTakesKeys(this, child)) {
            child->SetFocus();
            return;
        }
    }
}

// Centres on the primary screen in the directions asked for and keeps the other coordinate: a
// frame 800 wide on a screen 1920 wide gets x = 560.
void qzFrameBase::Centre(int direction)
{
    int x, y, width, height;
    GetPosition(&x, &y);
    GetSize(&width, &height);
    if (direction & qzHORIZONTAL)
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    if (direction & qzVERTICAL)
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetSize(x, y, width, height, 3);
}

void qzFrameBase::Command(int id) { ProcessCommand(id); }

// Runs a menu command as if the user had chosen it. The hooks called first can swallow it by
// answering TRUE; those called last only hear of it. Without a menu bar nothing happens after the
// first hooks, but an id the bar does not know still reaches OnMenuCommand.
void qzFrameBase::ProcessCommand(int id)
{
    qzCommandEvent event(qzEVENT_TYPE_MENU_COMMAND);
    event.commandInt = id;
    event.eventObject = this;
    if (qzCallCommandHooks(&event, TRUE))
        return;
    qzMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    qzMenuItem* item = bar->FindItemForId(id);
    // The check mark is flipped before the handler runs, so OnMenuCommand already sees the new
    // state.
    if (item && item->IsCheckable())
        bar->Check(id, !bar->Checked(id));
    // The frame's own handler: menu commands are the frame's business, not a pushed handler's.
    OnMenuCommand(id);
    qzCallCommandHooks(&event, FALSE);
}

// ---------------------------------------------------------------------------------------------
// qzFrame

QZ_IMPLEMENT_DYNAMIC_CLASS(qzFrame, qzWindow)

qzFrame::qzFrame() : iconized(FALSE), focusToRestore(nullptr)
{
    for (auto& field : statusWindows)
        field = nullptr;
}

qzFrame::qzFrame(qzFrame* parentFrame, const char* title, int x, int y, int width, int height, long style,
                 const char* theName)
    : iconized(FALSE), focusToRestore(nullptr)
{
    for (auto& field : statusWindows)
        field = nullptr;
    Create(parentFrame, title, x, y, width, height, style, theName);
}

// Links the frame into the lists and to its parent, then makes the native window with the peer
// that fits the style. The pointers below are reset, not released, so this expects a frame that
// has no menu bar, icon or status line yet.
Bool qzFrame::Create(qzFrame* parentFrame, const char* title, int x, int y, int width, int height, long style,
                     const char* theName)
{
    windowStyle = style;
    // Only a frame without a parent counts as top-level; one with a parent is reached through the
    // parent's child list.
    if (!parentFrame)
        qzTopLevelWindows.Append((qzObject*)this);
    SetName(theName);
    menuBar = nullptr;
    icon = nullptr;
    statusLineExists = FALSE;
    statusWidthsSet = FALSE;
    statusWidths = nullptr;
    peer = nullptr;
    if (parentFrame) {
        parentFrame->AddChild(this);
        SetParent(parentFrame);
    }
    for (auto& field : statusWindows)
        field = nullptr;
    iconized = FALSE;

    qzWindowPeer* parentPeer = parentFrame ? parentFrame->GetWindowPeer() : nullptr;
    qzMDIFramePeer* mdiParent = nullptr;
    if (parentFrame && parentFrame->IsMDIParent() && parentPeer)
        mdiParent = (qzMDIFramePeer*)parentPeer;
    long kind = style & 0x18;
    // A true MDI child needs a parent whose client window already exists. This is the only branch
    // that sets the MDI child kind, and the casts of the parent's peer elsewhere rely on that.
    if (kind == qzMDI_CHILD && mdiParent && mdiParent->GetClientWindow()) {
        windowKind = qzWINDOW_KIND_MDI_CHILD;
        new qzMDIChildPeer(mdiParent, this, title, x, y, width, height, style);
    } else if (kind == qzMDI_PARENT) {
        windowKind = qzWINDOW_KIND_PEER;
        new qzMDIFramePeer(this, title, x, y, width, height, style);
    } else {
        // An MDI child asked for outside an MDI parent becomes a plain frame owned by its parent,
        // instead of a child window of a client window that does not exist.
        if (kind == qzMDI_CHILD)
            windowStyle &= ~(long)qzMDI_CHILD;
        windowKind = qzWINDOW_KIND_PEER;
        new qzFramePeer(parentPeer, this, title, x, y, width, height, style);
    }
    qzModelessWindows.Append((qzObject*)this);
    return TRUE;
}

// Releases what the frame owns: the status widths, menu bar, icon and status fields. The frame's
// own pointer to the menu bar is cleared before the bar is deleted, so nothing reached from the
// bar's destructor finds a half-destroyed bar through the frame.
qzFrame::~qzFrame()
{
    delete[] statusWidths;
    statusWidths = nullptr;
    if (menuBar) {
        qzMenuBar* bar = menuBar;
        menuBar = nullptr;
        delete bar;
    }
    delete icon;
    icon = nullptr;
    for (auto& field : statusWindows) {
        if (field) {
            field->DestroyWindow();
            delete field;
            field = nullptr;
        }
    }
    // The application must not keep a pointer to a deleted frame. Losing the top window also ends
    // the message loop if the application asked for that; deleting any other frame does not.
    if (qzTheApp && qzTheApp->GetTopWindow() == this) {
        qzTheApp->SetTopWindow(nullptr);
        if (qzTheApp->GetExitOnFrameDelete())
            PostQuitMessage(0);
    }
    qzModelessWindows.DeleteObject((qzObject*)this);
    if (parent && parent->GetHWND())
        BringWindowToTop(parent->GetHWND());
}

qzStatusLinePeer* qzFrame::GetStatusWindow(int field) const
{
    return field >= 0 && field < qzMAX_STATUS_FIELDS ? statusWindows[field] : nullptr;
}

// Field 0 speaks for the whole line, since CreateStatusLine gives all fields the same height. The
// answer is 0 without a status line.
int qzFrame::GetStatusHeight() const { return statusWindows[0] ? statusWindows[0]->GetHeight() : 0; }

qzWindow* qzFrame::GetActiveChild() { return peer ? peer->GetActiveChild() : nullptr; }

// The window an MDI child's coordinates are relative to.
static HWND qzMDIClientOf(qzFrame* frame)
{
    // Plain frames answer null here, so GetPosition passes no reference window for them.
    if (frame->GetWindowKind() != qzWINDOW_KIND_MDI_CHILD || !frame->GetParent())
        return nullptr;
    qzWindowPeer* parentPeer = frame->GetParent()->GetWindowPeer();
    return parentPeer ? ((qzMDIFramePeer*)parentPeer)->GetClientWindow() : nullptr;
}

void qzFrame::GetPosition(int* x, int* y) { GetPositionIn(qzMDIClientOf(this), x, y); }

// Reports the room left for children, not the native client area: the status line is taken off,
// and in an MDI parent the toolbar too. A client 400 high with a status line of 27 and a toolbar
// of 30 gives 343. Either pointer may be null.
void qzFrame::GetClientSize(int* width, int* height)
{
    int w, ht;
    qzWindow::GetClientSize(&w, &ht);
    if (statusWindows[0])
        ht -= GetStatusHeight();
    if (IsMDIParent() && toolBar) {
        int tw = 0, th = 0;
        toolBar->GetSize(&tw, &th);
        ht -= th;
    }
    if (width)
        *width = w;
    if (height)
        *height = ht;
}

// A value of -1 keeps the current one, and flag 4 keeps the position whatever x and y say. For an
// MDI child the position read back is relative to the client window, which is also what MoveWindow
// expects.
void qzFrame::SetSize(int x, int y, int width, int height, int flags)
{
    HWND h = GetHWND();
    if (!peer || !h)
        return;
    int currentX, currentY, currentW, currentH;
    GetPosition(&currentX, &currentY);
    GetSize(&currentW, &currentH);
    if (x == -1 || (flags & 4))
        x = currentX;
    if (y == -1 || (flags & 4))
        y = currentY;
    if (width == -1)
        width = currentW;
    if (height == -1)
        height = currentH;
    MoveWindow(h, x, y, width, height, TRUE);
    // The handler is told at once with the outer size; qzFrameBase::OnSize reads the client area
    // for itself.
    GetEventHandler()->OnSize(width, height);
}

// When hiding, the parent is raised first, so that it is in front once this frame is gone. When
// showing, the frame is raised and OnActivate is called directly to place the focus.
Bool qzFrame::Show(Bool show)
{
    HWND h = GetHWND();
    if (!show && parent && parent->GetHWND())
        BringWindowToTop(parent->GetHWND());
    if (h)
        ShowWindow(h, show ? SW_SHOW : SW_HIDE);
    if (show) {
        if (h)
            BringWindowToTop(h);
        // An MDI child shown is the one the user works in: its client makes it the active child
        // (raising it alone leaves another child active, and that one comes back on top).
        HWND client = h && IsMDIChild() ? ::GetParent(h) : nullptr;
        if (client && (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) != h)
            SendMessageA(client, WM_MDIACTIVATE, (WPARAM)h, 0);
        OnActivate(TRUE);
    }
    SetShown(show);
    return TRUE;
}

// The window with this thread's keyboard focus. (Asked through the thread's GUI state: the script
// engine linked into the program has a function of the system's focus call's name.)
static HWND qzFocusedWindow()
{
    GUITHREADINFO info = {};
    // The system rejects the structure unless its size is filled in first.
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) ? info.hwndFocus : nullptr;
}

// On deactivation this remembers which control inside the frame had the focus, and on activation
// gives it back. Without a usable remembered control, the base class chooses a child.
void qzFrame::OnActivate(Bool active)
{
    HWND frame = GetHWND();
    if (!active) {
        HWND focus = qzFocusedWindow();
        if (frame && focus && ::IsChild(frame, focus))
            focusToRestore = focus;
        return;
    }
    if (IsMDIParent())
        return;
    // The remembered handle is used once and then forgotten. The control may have been destroyed,
    // hidden, disabled or moved elsewhere in the meantime, so each of these is tested before it
    // gets the focus.
    HWND keep = focusToRestore;
    focusToRestore = nullptr;
    if (frame && keep && ::IsWindow(keep) && ::IsChild(frame, keep) && ::IsWindowVisible(keep) &&
        ::IsWindowEnabled(keep)) {
        ::SetFocus(keep);
        return;
    }
    qzFrameBase::OnActivate(TRUE);
    // A panel hands the focus on to its first control that takes it.
    HWND focus = qzFocusedWindow();
    if (focus && ::IsChild(frame, focus)) {
        // With no starting control, the search gives the panel's first tab stop. The IsChild test
        // keeps the focus on the panel when no control inside it was found.
        HWND first = ::GetNextDlgTabItem(focus, nullptr, FALSE);
        if (first && ::IsChild(focus, first))
            ::SetFocus(first);
    }
}

void qzFrame::SetTitle(const char* title)
{
    HWND h = GetHWND();
    if (!h)
        return;
    SetWindowTextA(h, title ? title : "");
    // The parent's Window menu lists its children by title; Wine does not follow a retitle.
    if (GetWindowKind() == qzWINDOW_KIND_MDI_CHILD)
        if (HWND client = ::GetParent(h))
            SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
}

// The text lies in a buffer shared across the library, so a caller that needs it for longer must
// copy it. At most 999 characters and the terminator are written; without a native window the text
// is empty.
char* qzFrame::GetTitle()
{
    char* buffer = qzSharedTextBuffer;
    buffer[0] = '\0';
    if (HWND h = GetHWND())
        GetWindowTextA(h, buffer, 1000);
    return buffer;
}

// Sizes the client area to reach the furthest right and bottom edges of its panels. Panels at (0,
// 0) of 200 x 100 and at (0, 100) of 150 x 80 give 200 x 180.
void qzFrame::Fit()
{
    int right = 0, bottom = 0;
    for (qzNode* node = GetChildren()->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        // Every panel is a canvas too: only dialog boxes and text windows are left out.
        if (!child || !qzIsKindOfClass(child, "qzPanel") || qzIsKindOfClass(child, "qzDialogBox") ||
            qzIsKindOfClass(child, "qzTextWindow"))
            continue;
        int x, y, width, height;
        child->GetPosition(&x, &y);
        child->GetSize(&width, &height);
        if (x + width > right)
            right = x + width;
        if (y + height > bottom)
            bottom = y + height;
    }
    SetClientSize(right, bottom);
}

// The frame deletes this icon in its destructor, so it must be heap-allocated and not deleted by
// the caller. Null makes the peer fall back to its default icon.
void qzFrame::SetIcon(qzIcon* newIcon)
{
    icon = newIcon;
    if (peer)
        ((qzFramePeer*)peer)->SetIcon(newIcon ? newIcon->GetHICON() : nullptr);
}

// Restoring shows the frame first, so a hidden frame comes back visible.
void qzFrame::Iconize(Bool iconize)
{
    if (!iconize)
        Show(TRUE);
    if (HWND h = GetHWND())
        ShowWindow(h, iconize ? SW_MINIMIZE : SW_RESTORE);
    iconized = iconize;
}

// Asks the window instead of trusting the flag, as the user can minimise or restore the frame
// without going through Iconize.
Bool qzFrame::Iconized()
{
    HWND h = GetHWND();
    iconized = h && IsIconic(h) ? TRUE : FALSE;
    return iconized;
}

void qzFrame::Maximize(Bool maximize)
{
    Show(TRUE);
    if (HWND h = GetHWND())
        ShowWindow(h, maximize ? SW_SHOWMAXIMIZED : SW_RESTORE);
    iconized = FALSE;
}

// Stores the table in the peer, whose PreTranslate matches key messages against it. If no table of
// that name exists the handle is null and no keys are translated.
void qzFrame::LoadAccelerators(const char* name)
{
    if (!peer || !name)
        return;
    // Tables loaded from resources are the system's to free.
    peer->accelerators = ::LoadAcceleratorsA(qzGetInstance(), name);
}

// Builds a native menu from the bar, puts it on the right window and takes over the bar, which
// ~qzFrame deletes. A bar that already belongs to a frame is refused, and so is setting the same
// bar twice.
void qzFrame::SetMenuBar(qzMenuBar* bar)
{
    if (!bar) {
        menuBar = nullptr;
        return;
    }
    if (bar->GetFrame())
        return;
    HMENU native = CreateMenu();
    for (int i = 0; i < bar->GetMenuCount(); i++) {
        qzMenu* menu = bar->GetMenu(i);
        // Attach must run before the handle is asked for on the next line.
        menu->Attach();
        AppendMenuA(native, MF_POPUP, (UINT_PTR)menu->GetAttachedHandle(), bar->GetMenuTitle(i));
    }
    bar->SetHMENU(native);
    if (menuBar && menuBar != bar) {
        qzMenuBar* old = menuBar;
        menuBar = nullptr;
        delete old;
    }
    HMENU previous = peer ? peer->menu : nullptr;
    if (peer)
        peer->menu = native;

    HWND h = GetHWND();
    // MDI children have no menu of their own on screen: both they and the parent show theirs in
    // the parent frame, so the parent's peer is used in both cases.
    qzMDIFramePeer* mdiPeer = nullptr;
    if (IsMDIParent())
        mdiPeer = (qzMDIFramePeer*)peer;
    else if (windowKind == qzWINDOW_KIND_MDI_CHILD && parent)
        mdiPeer = (qzMDIFramePeer*)parent->GetWindowPeer();
    if (mdiPeer) {
        qzInsertWindowMenu(native, mdiPeer->GetWindowMenu());
        if (mdiPeer->GetClientWindow()) {
            SendMessageA(mdiPeer->GetClientWindow(), WM_MDISETMENU, (WPARAM)native, (LPARAM)mdiPeer->GetWindowMenu());
            // The menu set makes its room in the frame; a hidden frame is drawn whole when it
            // shows (a redraw of a hidden frame cost the window server a round of requests).
            if (IsWindowVisible(mdiPeer->GetHWND()))
                DrawMenuBar(mdiPeer->GetHWND());
        }
        // Records whose menu is now up: TRUE for the parent's own, FALSE for a child's.
        mdiPeer->parentMenuShowing = IsMDIParent();
    } else if (h) {
        SetMenu(h, native);
    }
    // The replaced native bar is no window's any more; the shared Window menu is kept.
    if (previous && previous != native) {
        // DestroyMenu also destroys every submenu still attached, so the Window menu must be taken
        // out first or the new bar would lose it.
        qzRemoveWindowMenu(previous);
        DestroyMenu(previous);
    }
    menuBar = bar;
    bar->SetFrame(this);
}

// Makes the fields once; a second call changes nothing. The number is cut to the limit, and
// SetStatusWidths must later be given that reduced count.
void qzFrame::CreateStatusLine(int number, const char*)
{
    if (statusLineExists)
        return;
    // No fields means no status line (a layout over 0 fields would divide by zero); the frame
    // has room for five.
    if (number <= 0)
        return;
    if (number > qzMAX_STATUS_FIELDS)
        number = qzMAX_STATUS_FIELDS;
    HWND h = GetHWND();
    if (!h)
        return;
    statusLineExists = TRUE;
    // PlaceStatusFields below divides by this count, so it has to be set first.
    statusFieldCount = number;
    HDC dc = GetDC(h);
    HGDIOBJ previous = qzStatusLineFont ? SelectObject(dc, qzStatusLineFont) : nullptr;
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(h, dc);
    int textHeight = metrics.tmHeight + metrics.tmExternalLeading;
    // A third more than the text height plus 6 pixels for the edges: text 16 high gives 27.
    int statusHeight = (int)((double)textHeight * 4.0 / 3.0 + 6.0);
    // Each field is made where the layout would put it, so none is moved or shown afterwards.
    int xs[qzMAX_STATUS_FIELDS], ws[qzMAX_STATUS_FIELDS], top;
    PlaceStatusFields(statusHeight, xs, ws, &top);
    for (int i = 0; i < number; i++) {
        statusWindows[i] = new qzStatusLinePeer(peer, xs[i], top, ws[i], statusHeight);
        // A window is made no higher than its parent's top: in a client lower than the line,
        // the field is put above it as the layout does.
        if (top < 0 && statusWindows[i]->GetHWND())
            qzPlaceChild(statusWindows[i]->GetHWND(), xs[i], top, ws[i], statusHeight);
    }
}

void qzFrame::LayoutStatusLine()
{
    if (!statusLineExists || !GetHWND() || statusFieldCount <= 0)
        return;
    int statusHeight = GetStatusHeight();
    int xs[qzMAX_STATUS_FIELDS], ws[qzMAX_STATUS_FIELDS], top;
    PlaceStatusFields(statusHeight, xs, ws, &top);
    for (int i = 0; i < statusFieldCount; i++)
        if (statusWindows[i] && statusWindows[i]->GetHWND())
            qzPlaceChild(statusWindows[i]->GetHWND(), xs[i], top, ws[i], statusHeight);
}

// Works out the x and width of each field and their common top. Widths below 1 mark variable
// fields, which share what the fixed ones leave. For a client 600 wide and widths 100, -1, -1 the
// fields are 100, 250 and 250 wide at x = 0, 100 and 350.
void qzFrame::PlaceStatusFields(int statusHeight, int* xs, int* ws, int* top)
{
    RECT client;
    GetClientRect(GetHWND(), &client);
    int W = client.right, H = client.bottom;
    int n = statusFieldCount;
    *top = H - statusHeight;
    Bool equal = TRUE;
    if (statusWidthsSet && statusWidths) {
        int fixed = 0, variable = 0;
        for (int i = 0; i < n; i++) {
            if (statusWidths[i] < 1)
                variable++;
            else
                fixed += statusWidths[i];
        }
        // The set widths are used only if each variable field can have at least 20 pixels;
        // otherwise all fields become equal. Any variable field makes the divisor below at least
        // 1.
        if (!(W - 20 * variable < fixed)) {
            equal = FALSE;
            int x = 0;
            for (int i = 0; i < n; i++) {
                xs[i] = x;
                ws[i] = statusWidths[i] < 1 ? (W - fixed) / variable : statusWidths[i];
                x += ws[i];
            }
        }
    }
    if (equal)
        for (int i = 0; i < n; i++) {
            // Whole-number division leaves the remainder unused at the right: 100 over 3 fields
            // gives 33 each and 1 spare pixel.
            xs[i] = (W / n) * i;
            ws[i] = W / n;
        }
}

// Copies the widths, so the caller keeps its array. A count other than the number of fields made
// is ignored, because PlaceStatusFields reads one width for each field.
void qzFrame::SetStatusWidths(int n, const int* widths)
{
    if (!statusLineExists || n != statusFieldCount || !widths)
        return;
    delete[] statusWidths;
    statusWidths = new int[n];
    for (int i = 0; i < n; i++)
        statusWidths[i] = widths[i];
    statusWidthsSet = TRUE;
    LayoutStatusLine();
}

void qzFrame::SetStatusText(const char* text, int field)
{
    if (!statusLineExists || field < 0 || field >= statusFieldCount || !statusWindows[field])
        return;
    statusWindows[field]->SetText(text);
}

// ---------------------------------------------------------------------------------------------
// qzFramePeer

qzFramePeer::qzFramePeer() : iconic(FALSE), icon(nullptr), defaultIcon(nullptr) {}

void qzFramePeer::ChooseDefaultIcon(int ownKind, int libraryKind)
{
    // The library's icon is loaded only for a program without its own.
    HICON own = qzFrameIcon(ownKind);
    defaultIcon = own ? own : qzFrameIcon(libraryKind);
}

// Translates the library's style bits into the system's. A frame always gets a border, thick or
// thin. Staying on top is an extended style, which the constructor passes separately.
static DWORD qzFrameNativeStyle(long style)
{
    DWORD native = WS_POPUP;
    if (style & qzTINY_CAPTION_VERT)
        native |= qzIBS_VERTCAPTION;
    if (style & qzTINY_CAPTION_HORIZ)
        native |= qzIBS_HORZCAPTION;
    if (style & qzMAXIMIZE_BOX)
        native |= WS_MAXIMIZEBOX;
    if (style & qzMINIMIZE_BOX)
        native |= WS_MINIMIZEBOX;
    if (style & qzSYSTEM_MENU)
        native |= WS_SYSMENU;
    native |= (style & qzTHICK_FRAME) ? WS_THICKFRAME : WS_BORDER;
    if (style & qzMAXIMIZE)
        native |= WS_MAXIMIZE;
    if (style & qzICONIZE)
        native |= WS_MINIMIZE;
    if (style & qzCAPTION)
        native |= WS_CAPTION;
    return native;
}

// The first layout is posted, not sent, so it runs after construction. Negative sizes ask for a
// default and are not posted: packed into a 16-bit word, -1 would arrive as 65535.
qzFramePeer::qzFramePeer(qzWindowPeer* parentPeer, qzFrame* frame, const char* title, int x, int y, int width,
                         int height, long style)
    : iconic(FALSE), icon(nullptr), defaultIcon(nullptr)
{
    ChooseDefaultIcon(qzSTD_FRAME_ICON, qzDEFAULT_FRAME_ICON);
    DWORD extended = (style & qzSTAY_ON_TOP) ? WS_EX_TOPMOST : 0;
    Create(parentPeer, "qzFrameClass", frame, title, x, y, width, height, qzFrameNativeStyle(style), nullptr,
           extended);
    // The frame lays its children out once its message loop runs.
    if (handle && width >= 0 && height >= 0)
        PostMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

// Answers TRUE without painting when nothing needs it. BeginPaint marks the area as painted;
// without it the system would keep sending paint messages.
Bool qzFramePeer::OnPaint()
{
    if (!GetUpdateRect(handle, nullptr, FALSE))
        return TRUE;
    PAINTSTRUCT ps;
    BeginPaint(handle, &ps);
    if (iconic) {
        ::DefWindowProcA(handle, WM_ICONERASEBKGND, (WPARAM)ps.hdc, 0);
        RECT client;
        GetClientRect(handle, &client);
        HICON shown = icon ? icon : defaultIcon;
        // Centres a 32-pixel icon: a client 36 wide puts it at x = 2.
        if (shown)
            DrawIcon(ps.hdc, (client.right - 32) / 2, (client.bottom - 32) / 2, shown);
    } else if (window) {
        // The paint context is lent to the window only while its handler runs, and taken back
        // before EndPaint makes it invalid.
        window->SetPaintDC(ps.hdc);
        window->GetEventHandler()->OnPaint();
        window->SetPaintDC(nullptr);
    }
    EndPaint(handle, &ps);
    return FALSE;
}

HICON qzFramePeer::OnQueryDragIcon() { return icon ? icon : defaultIcon; }

// Keeps the minimised state and answers whether layout makes sense. Size types other than the
// three tested leave the state as it was.
Bool qzFramePeer::FollowSizeType(WPARAM sizeType)
{
    if (sizeType == SIZE_RESTORED || sizeType == SIZE_MAXIMIZED)
        iconic = FALSE;
    else if (sizeType == SIZE_MINIMIZED)
        iconic = TRUE;
    return !iconic;
}

// Writes the answer only when it returns TRUE. Menu and accelerator commands carry no control
// handle and so fall through to the caller.
Bool qzFramePeer::ControlCommandOf(HWND control, WORD id, WORD notificationCode, Bool* answer)
{
    qzWindow* item = control ? qzFindSubclassedControl(control) : nullptr;
    if (!item)
        return FALSE;
    *answer = item->ControlCommand(notificationCode, id);
    return TRUE;
}

void qzFramePeer::OnSize(int width, int height, WPARAM sizeType)
{
    if (!FollowSizeType(sizeType) || !window)
        return;
    qzFrame* frame = GetFrame();
    if (frame->statusWindows[0])
        frame->LayoutStatusLine();
    frame->GetEventHandler()->OnSize(width, height);
}

// Tries a pending popup menu first, then a subclassed control, then the menu bar. Codes 0 and 1
// are what menus and accelerators send; higher ones are control notifications and are declined
// here.
Bool qzFramePeer::OnCommand(WORD id, WORD notificationCode, HWND control)
{
    int popup = qzPendingMenuCommand(notificationCode, id);
    if (popup != -1)
        return popup;
    if (notificationCode > 1 || !window)
        return FALSE;
    Bool answer;
    if (ControlCommandOf(control, id, notificationCode, &answer))
        return answer;
    qzFrame* frame = GetFrame();
    qzMenuBar* bar = frame->GetMenuBar();
    // The id arrives as an unsigned word, and the cast restores negative ids: 65535 becomes -1.
    if (bar && bar->FindItemForId((short)id)) {
        frame->Command((short)id);
        return TRUE;
    }
    return FALSE;
}

void qzFramePeer::OnMenuSelect(WORD item, WORD flags, HMENU menu)
{
    if (!window)
        return;
    // For a popup's title the item word is the popup's position, not an id: it has no help, and
    // the status line is cleared as when the menu closes.
    if ((flags == 0xFFFF && !menu) || (flags != 0xFFFF && (flags & MF_POPUP)))
        window->GetEventHandler()->OnMenuSelect(-1);
    else if (flags == MF_SEPARATOR)
        return;
    else
        window->GetEventHandler()->OnMenuSelect(item);
}

// Deletes the frame only if the handler agrees. The answer is TRUE either way, and no member is
// touched after the delete.
Bool qzFramePeer::OnClose()
{
    if (window && window->GetEventHandler()->OnClose())
        delete window;
    return TRUE;
}

// A match is turned into a command message with code 1, which OnCommand accepts, and TRUE says
// that the key has been used up.
Bool qzFramePeer::PreTranslate(MSG* message)
{
    return accelerators && handle && TranslateAcceleratorA(handle, accelerators, message) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// qzStatusLinePeer

qzStatusLinePeer::qzStatusLinePeer(qzWindowPeer* framePeer, int x, int y, int width, int statusHeight)
    : text(nullptr), height(statusHeight), fillBrush(qzStatusFaceBrush())
{
    // A field has no library window behind it, hence the null. It is created visible, so no
    // separate show is needed.
    Create(framePeer, "qzPanelClass", nullptr, nullptr, x, y, width, statusHeight, WS_CHILD | WS_VISIBLE);
}

qzStatusLinePeer::~qzStatusLinePeer()
{
    delete[] text;
    text = nullptr;
}

// Centres the text vertically and clips it inside the edges: text 16 high in a field of 27 starts
// at y = 5. The caller selects the font beforehand, as the measuring depends on it.
void qzStatusLinePeer::PaintText(HDC dc, int width, int fieldHeight)
{
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    int y = (fieldHeight - (metrics.tmHeight + metrics.tmExternalLeading)) / 2;
    HRGN clip = CreateRectRgn(6, y - 1, width - 4, fieldHeight);
    SelectClipRgn(dc, clip);
    if (text)
        TextOutA(dc, 7, y, text, (int)strlen(text));
    // The context works on a copy of the region, so ours can be deleted once the clipping is
    // lifted.
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
}

// Stores a copy and draws it at once instead of waiting for a paint message.
void qzStatusLinePeer::SetText(const char* newText)
{
    fillBrush = qzStatusFaceBrush();
    // Being handed the field's own buffer must not free it before it is copied.
    if (newText != text) {
        delete[] text;
        text = newText ? qzCopyString(newText) : nullptr;
    }
    if (!handle)
        return;
    HDC dc = GetDC(handle);
    HGDIOBJ previousFont = qzStatusLineFont ? SelectObject(dc, qzStatusLineFont) : nullptr;
    RECT r;
    GetClientRect(handle, &r);
    RECT inner = r;
    // Stays inside the edge lines OnPaint draws 3 pixels in, so they survive. A field of 200 x 27
    // is filled from (4, 4) to (196, 23), while the edges lie at 3, 197 and 24.
    InflateRect(&inner, -4, -4);
    FillRect(dc, &inner, fillBrush);
    PaintText(dc, r.right, r.bottom);
    if (previousFont)
        SelectObject(dc, previousFont);
    ReleaseDC(handle, dc);
}

Bool qzStatusLinePeer::OnPaint()
{
    if (!GetUpdateRect(handle, nullptr, FALSE))
        return TRUE;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle, &ps);
    HGDIOBJ previousFont = qzStatusLineFont ? SelectObject(dc, qzStatusLineFont) : nullptr;
    fillBrush = qzStatusFaceBrush();
    RECT r;
    GetClientRect(handle, &r);
    int w = r.right, h = r.bottom;
    HGDIOBJ previousBrush = SelectObject(dc, fillBrush);
    FillRect(dc, &r, fillBrush);
    // A sunk field: light edge right and bottom, shadow left and top.
    HPEN highlight = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ previousPen = SelectObject(dc, highlight);
    MoveToEx(dc, w - 3, 3, nullptr);
    LineTo(dc, w - 3, h - 3);
    LineTo(dc, 3, h - 3);
    // The pen changes but the position stays, so the shadow goes on from the bottom left corner
    // where the light edge ended.
    SelectObject(dc, shadow);
    LineTo(dc, 3, 3);
    LineTo(dc, w - 3, 3);
    PaintText(dc, w, h);
    // The old pen goes back first, because a pen still selected into a context cannot be deleted.
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    DeleteObject(highlight);
    DeleteObject(shadow);
    if (previousFont)
        SelectObject(dc, previousFont);
    EndPaint(handle, &ps);
    return FALSE;
}
