/*
 * Implements the window classes. The base class keeps what needs no native handle: the child list,
 * the chain of event handlers, the name and delayed deletion. qzWindow adds size, focus, cursor,
 * caret, text measuring and device contexts on top of a Win32 handle, which GetHWND finds
 * according to the window kind. Destruction starts in the qzWindow destructor, which takes the
 * window out of its parent and ends its children and native window, and finishes in the base
 * destructor, which frees the list. At the end stand an iterator over the rectangles to repaint
 * and the functions through which device contexts reach their windows.
 */
#include "windows/qzWindow.h"
#include "windows/qzLayout.h"

#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzRectangle.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzDC.h"
#include "graphics/qzFont.h"
#include "graphics/qzStockObjects.h"
#include "windows/qzApp.h"
#include "windows/qzControlServices.h"
#include "windows/qzMenu.h"
#include "windows/qzWindowPeer.h"

#include <cstring>

// The class is given by name, so that MakeModal, Close and the item search can ask about frames,
// dialog boxes and panels without needing their types here.
Bool qzIsKindOfClass(const qzObject* object, const char* className)
{
    if (!object)
        return FALSE;
    // A class of a layer the program does not link has no record: nothing is a kind of it.
    qzClassRecord* record = qzClassRecord::FindClass(className);
    return record && object->IsKindOf(record);
}

// ---------------------------------------------------------------------------------------------
// qzWindowBase

qzWindowBase::qzWindowBase()
    : editMode(FALSE), windowStyle(0), eventHandler(this), font(nullptr), children(new qzList), parent(nullptr),
      shown(TRUE), doubleClickAllowed(FALSE), cursor(StockArrowCursor), constraints(nullptr),
      constraintsInvolvedIn(nullptr), sizer(nullptr), sizerParent(nullptr), autoLayout(FALSE), windowFlag(1),
      mouseCaptured(FALSE), peer(nullptr), name(nullptr), callback(nullptr)
{
}

qzWindowBase::~qzWindowBase()
{
    // Only the list itself is left to free: the qzWindow destructor has already run
    // DestroyChildren. The pointer is cleared because AddChild, RemoveChild and DestroyChildren
    // test it.
    delete children;
    children = nullptr;
    // A window that Close queued may be deleted earlier by other means, for example by its parent.
    // Taking it off the list keeps a dead pointer from staying there.
    qzPendingDelete.DeleteObject((qzObject*)this);
    delete[] name;
    name = nullptr;
}

// A null function is ignored, so a callback once set can be replaced but not cleared here.
void qzWindowBase::SetCallback(qzFunction function)
{
    if (function)
        callback = function;
}

// In both shorthands -1 stands for "keep the current value", which the five-argument SetSize fills
// in.
void qzWindowBase::SetSize(int width, int height) { SetSize(-1, -1, width, height, 0); }
void qzWindowBase::Move(int x, int y) { SetSize(x, y, -1, -1, 0); }

// Works by disabling the other top-level windows, not this one. Ending the modal state enables all
// of them, including any that were disabled beforehand. The result is 0 either way.
int qzWindowBase::MakeModal(Bool modal)
{
    if (!qzIsKindOfClass(this, "qzFrame") && !qzIsKindOfClass(this, "qzDialogBox"))
        return 0;
    for (qzNode* node = qzTopLevelWindows.First(); node; node = node->Next()) {
        qzWindow* other = (qzWindow*)node->Data();
        if (other && other != (qzWindow*)this)
            other->Enable(!modal);
    }
    return 0;
}

qzWindow* qzWindowBase::GetGrandParent() const { return parent ? parent->GetParent() : nullptr; }

void qzWindowBase::GetTextExtent(const char*, float*, float*, float*, float*, qzFont*, Bool) {}
void qzWindowBase::SetTitle(const char*) {}
char* qzWindowBase::GetTitle() { return nullptr; }
char* qzWindowBase::GetLabel() { return GetTitle(); }

void qzWindowBase::SetName(const char* newName)
{
    // This compares pointers, not text. Handing the window its own name back must stop here, since
    // the delete below would free the string before it could be copied.
    if (newName == name)
        return;
    delete[] name;
    // The window owns a private copy, which the base destructor frees.
    name = newName ? qzCopyString(newName) : nullptr;
}

void qzWindowBase::Fit() {}
void qzWindowBase::Centre(int) {}
void qzWindowBase::Paint() { OnPaint(); }
void qzWindowBase::SetScrollPos(int, int) {}
void qzWindowBase::SetScrollRange(int, int) {}
int qzWindowBase::GetScrollPos(int) { return 0; }
int qzWindowBase::GetScrollRange(int) { return 0; }
void qzWindowBase::CreateCaret(void*) {}
void qzWindowBase::CreateCaret(int, int) {}
void qzWindowBase::DestroyCaret() {}
void qzWindowBase::ShowCaret(Bool) {}
void qzWindowBase::SetCaretPos(int, int) {}
void qzWindowBase::GetCaretPos(int*, int*) {}

void qzWindowBase::AddChild(qzWindow* child)
{
    if (children)
        children->Append(child);
}

// Takes the child off the list only; the window object itself is not deleted.
void qzWindowBase::RemoveChild(qzWindow* child)
{
    if (children)
        children->DeleteObject(child);
}

void qzWindowBase::DestroyChildren()
{
    if (!children)
        return;
    // Starts again from the first node each time, because a child's destructor unlinks its own
    // node through RemoveChild and a saved next pointer could go stale. With children A and B,
    // deleting A leaves B first, and the next round takes B.
    while (qzNode* node = children->First()) {
        qzWindow* child = (qzWindow*)node->Data();
        delete child;
        // A child whose destructor did not take it off (it had another parent) goes anyway.
        if (children->First() == node)
            children->DeleteNode(node);
    }
}

// Answers TRUE only for a frame or dialog box that really closes. Without force the OnClose
// handler can refuse, and then nothing changes.
Bool qzWindowBase::Close(Bool force)
{
    if (!qzIsKindOfClass(this, "qzFrame") && !qzIsKindOfClass(this, "qzDialogBox"))
        return FALSE;
    if (!force && !GetEventHandler()->OnClose())
        return FALSE;
    Show(FALSE);
    // The object is queued rather than deleted, so it stays valid for the callers still running
    // inside it. The membership test keeps a second Close from queueing it twice, which would lead
    // to a double delete.
    if (objectType == 0 && !qzPendingDelete.Member((qzObject*)this))
        qzPendingDelete.Append((qzObject*)this);
    return TRUE;
}

void qzWindowBase::OnMenuSelect(int) {}

// Passes an unhandled command up, parent by parent, until some handler takes it. At a window
// without a parent it is dropped.
void qzWindowBase::OnCommand(qzWindow* window, qzCommandEvent* event)
{
    if (parent)
        parent->GetEventHandler()->OnCommand(window, event);
}

void qzWindowBase::OnSize(int, int)
{
    if (autoLayout)
        qzLayout((qzWindow*)this);
}

// Puts the handler in front of the present one. Starting from window W, pushing A and then B gives
// the chain B, A, W, and events enter at B.
void qzWindowBase::PushEventHandler(qzEvtHandler* handler)
{
    if (!handler)
        return;
    qzEvtHandler* current = GetEventHandler();
    handler->SetNextHandler(current);
    current->SetPreviousHandler(handler);
    SetEventHandler(handler);
}

// Undoes the latest push and hands the handler back to the caller without deleting it. The window
// itself ends the chain and cannot be popped: nullptr is the answer then.
qzEvtHandler* qzWindowBase::PopEventHandler()
{
    qzEvtHandler* front = GetEventHandler();
    if (front == this || !front)
        return nullptr;
    qzEvtHandler* next = front->GetNextHandler();
    // Both links are cut, so that the popped handler no longer passes events into this chain and
    // can be pushed elsewhere.
    front->SetNextHandler(nullptr);
    if (next)
        next->SetPreviousHandler(nullptr);
    SetEventHandler(next ? next : this);
    return front;
}

// ---------------------------------------------------------------------------------------------
// qzWindow

QZ_IMPLEMENT_DYNAMIC_CLASS(qzWindow, qzEvtHandler)

qzWindow::qzWindow()
    : inOnSize(FALSE), handle_(nullptr), windowKind(qzWINDOW_KIND_NONE), windowId(0), dcWord(0), enabled(TRUE),
      minWidth(-1), minHeight(-1), maxWidth(-1), maxHeight(-1), updateRect{0, 0, 0, 0}, updateRegion(nullptr),
      caretWidth(0), caretHeight(0), caretRequested(FALSE), caretShown(FALSE), paintDC(nullptr), windowDC(nullptr),
      hdcCount(0)
{
}

// Called first in the qzWindow destructor, while the parent, the children and the native window
// are still in place. It stays unused while null.
void (*qzWindowGoneHook)(qzWindow* window) = nullptr;

qzWindow::~qzWindow()
{
    if (qzWindowGoneHook)
        qzWindowGoneHook(this);
    // Before the children go: a top sizer names some of them.
    qzDeleteWindowLayout(this);
    // Unlinking comes first, so that a parent running DestroyChildren finds its next child at the
    // head of the list.
    if (parent)
        parent->RemoveChild(this);
    // The children must go before the native window: destroying a native parent also destroys its
    // native child windows, and the child objects would be left with dead handles.
    DestroyChildren();
    switch (windowKind) {
    case qzWINDOW_KIND_PEER:
        if (peer) {
            HWND h = peer->GetHWND();
            if (h) {
                HDC dc = ::GetDC(h);
                ResetDC(dc);
                ::ReleaseDC(h, dc);
            }
            peer->DestroyWindow();
            delete peer;
            peer = nullptr;
        }
        break;
    case qzWINDOW_KIND_OWN:
        if (handle_) {
            // The field is cleared before the call because DestroyWindow sends messages
            // synchronously; code reached through them then gets null from GetHWND instead of a
            // window half gone.
            HWND h = handle_;
            handle_ = nullptr;
            ::DestroyWindow(h);
            // Done after DestroyWindow, so the control's entry still exists while the last
            // messages arrive.
            qzRemoveSubclassedControl(h);
        }
        peer = nullptr;
        break;
    case qzWINDOW_KIND_MDI_CHILD:
        if (peer) {
            peer->DestroyWindow();
            delete peer;
            peer = nullptr;
        }
        break;
    default:
        break;
    }
}

// For the two peer kinds the handle belongs to the peer; for all others it is handle_. Null means
// there is no native window yet or any more, and callers must allow for that.
HWND qzWindow::GetHWND() const
{
    if (windowKind == qzWINDOW_KIND_PEER || windowKind == qzWINDOW_KIND_MDI_CHILD)
        return peer ? peer->GetHWND() : nullptr;
    return handle_;
}

// The outer size, with borders and caption. Without a native window both values are 0, and either
// pointer may be null.
void qzWindow::GetSize(int* width, int* height)
{
    RECT r = {0, 0, 0, 0};
    if (HWND h = GetHWND())
        GetWindowRect(h, &r);
    if (width)
        *width = r.right - r.left;
    if (height)
        *height = r.bottom - r.top;
}

// Gives the top left corner in the client coordinates of the reference window, or in screen
// coordinates when the reference is null. A window at screen 150,120 with a reference whose client
// area starts at 100,80 is at 50,40.
void qzWindow::GetPositionIn(HWND reference, int* x, int* y)
{
    RECT r = {0, 0, 0, 0};
    if (HWND h = GetHWND()) {
        GetWindowRect(h, &r);
        if (reference) {
            POINT corner = {r.left, r.top};
            ::ScreenToClient(reference, &corner);
            r.left = corner.x;
            r.top = corner.y;
        }
    }
    if (x)
        *x = r.left;
    if (y)
        *y = r.top;
}

void qzWindow::GetPosition(int* x, int* y) { GetPositionIn(parent ? parent->GetHWND() : nullptr, x, y); }

void qzWindow::GetClientSize(int* width, int* height)
{
    RECT r = {0, 0, 0, 0};
    if (HWND h = GetHWND())
        GetClientRect(h, &r);
    if (width)
        *width = r.right;
    if (height)
        *height = r.bottom;
}

// Any argument of -1 keeps its current value. The flag bit of value 4 keeps the position whatever
// x and y hold, so then only the size changes.
void qzWindow::SetSize(int x, int y, int width, int height, int flags)
{
    int currentX, currentY, currentW, currentH;
    GetPosition(&currentX, &currentY);
    if (x == -1 || (flags & 4))
        x = currentX;
    if (y == -1 || (flags & 4))
        y = currentY;
    GetSize(&currentW, &currentH);
    if (width == -1)
        width = currentW;
    if (height == -1)
        height = currentH;
    if (HWND h = GetHWND())
        MoveWindow(h, x, y, width, height, TRUE);
    // Called directly, so the handler hears of the size even when there is no native window. It
    // gets the outer size, not the client size.
    GetEventHandler()->OnSize(width, height);
}

void qzWindow::SetClientSize(int width, int height)
{
    HWND h = GetHWND();
    if (!h)
        return;
    // The client size and position as the kind answers them (a frame's client leaves out its bars,
    // a dialog box stands on the screen), so that the size set is the size read back.
    RECT outer;
    GetWindowRect(h, &outer);
    int clientW = 0, clientH = 0, x = 0, y = 0;
    GetClientSize(&clientW, &clientH);
    GetPosition(&x, &y);
    // What the frame takes up is the outer size less the client size, and it is added to the size
    // asked for. An outer width of 208 around a client width of 200 makes 8, so asking for 300
    // sets 308.
    int outerW = width + (outer.right - outer.left - clientW);
    int outerH = height + (outer.bottom - outer.top - clientH);
    MoveWindow(h, x, y, outerW, outerH, TRUE);
    GetEventHandler()->OnSize(outerW, outerH);
}

// Maps a point through the system's ClientToScreen or ScreenToClient; either coordinate may be null.
static void MapPointWith(BOOL(WINAPI* map)(HWND, LPPOINT), HWND h, int* x, int* y)
{
    // Without a window the coordinates are left as they are.
    if (!h)
        return;
    // A coordinate the caller left out counts as 0 in the mapping and is not written back.
    POINT p = {x ? *x : 0, y ? *y : 0};
    map(h, &p);
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
}

void qzWindow::ClientToScreen(int* x, int* y) { MapPointWith(::ClientToScreen, GetHWND(), x, y); }

void qzWindow::ScreenToClient(int* x, int* y) { MapPointWith(::ScreenToClient, GetHWND(), x, y); }

void qzWindow::Enable(Bool enable)
{
    // Remembered even without a native window.
    enabled = enable;
    if (HWND h = GetHWND())
        EnableWindow(h, enable);
}

void qzWindow::SetFocus()
{
    if (HWND h = GetHWND())
        ::SetFocus(h);
}

void qzWindow::CaptureMouse()
{
    HWND h = GetHWND();
    // The flag makes a repeated capture do nothing. Captures are not counted, so a single
    // ReleaseMouse ends them however often CaptureMouse was called.
    if (h && !mouseCaptured) {
        SetCapture(h);
        mouseCaptured = TRUE;
    }
}

void qzWindow::ReleaseMouse()
{
    // Releases only a capture made through CaptureMouse, so that one held by another window is not
    // taken away.
    if (mouseCaptured) {
        ReleaseCapture();
        mouseCaptured = FALSE;
    }
}

void qzWindow::DragAcceptFiles(Bool accept)
{
    if (HWND h = GetHWND())
        ::DragAcceptFiles(h, accept);
}

// Showing also raises the window above its siblings. The result is TRUE even when there is no
// native window to show.
Bool qzWindow::Show(Bool show)
{
    HWND h = GetHWND();
    if (h) {
        ShowWindow(h, show ? SW_SHOW : SW_HIDE);
        if (show)
            BringWindowToTop(h);
    }
    return TRUE;
}

// The system's answer also takes the parents into account: a window inside a hidden parent counts
// as not shown.
Bool qzWindow::IsShown()
{
    HWND h = GetHWND();
    return h && IsWindowVisible(h);
}

// Stores the cursor and answers the previous one, so that a caller can put it back later.
qzCursor* qzWindow::SetCursor(qzCursor* newCursor)
{
    qzCursor* previous = cursor;
    cursor = newCursor;
    HWND h = GetHWND();
    // The pointer on screen changes at once only if it stands over this window and the program is
    // not busy; otherwise the busy cursor would be overwritten. A null cursor is stored without
    // touching the screen.
    if (newCursor && h && !qzIsBusy()) {
        POINT pointer;
        RECT outer;
        GetCursorPos(&pointer);
        GetWindowRect(h, &outer);
        if (PtInRect(&outer, pointer)) {
            HCURSOR native = newCursor->GetHCURSOR();
            if (native)
                ::SetCursor(native);
        }
    }
    return previous;
}

void qzWindow::SetColourMap(qzColourMap*) {}

// The text metrics of the window's own context; all 0 without a window.
static TEXTMETRICA qzWindowTextMetrics(HWND h)
{
    TEXTMETRICA metrics = {};
    if (!h)
        return metrics;
    HDC dc = ::GetDC(h);
    GetTextMetricsA(dc, &metrics);
    ::ReleaseDC(h, dc);
    return metrics;
}

// Measures the font the context comes with. The window's font field plays no part here, unlike in
// GetTextExtent.
float qzWindow::GetCharWidth() { return (float)qzWindowTextMetrics(GetHWND()).tmAveCharWidth; }

float qzWindow::GetCharHeight() { return (float)qzWindowTextMetrics(GetHWND()).tmHeight; }

// Selects a font's native font into a context for measuring; answers the previous font.
static HGDIOBJ qzSelectMeasuringFont(HDC dc, qzFont* font)
{
    if (!font)
        return nullptr;
    // Use is paired with the Release in qzDeselectMeasuringFont, so each selection must be
    // followed by that call, even when no native font was selected and the answer is null.
    font->Use();
    font->CreateNative();
    HFONT native = (HFONT)font->GetNativeHandle();
    return native ? SelectObject(dc, native) : nullptr;
}

static void qzDeselectMeasuringFont(HDC dc, qzFont* font, HGDIOBJ previous)
{
    // The previous font goes back before Release, since a native font must not be freed while a
    // context still has it selected.
    if (previous)
        SelectObject(dc, previous);
    if (font)
        font->Release();
}

void qzWindow::GetTextExtent(const char* text, float* width, float* height, float* descent, float* externalLeading,
                             qzFont* theFont, Bool)
{
    // The font passed in wins over the window's own. With neither, the context's default font is
    // measured.
    qzFont* useFont = theFont ? theFont : font;
    HWND h = GetHWND();
    // With a null handle GetDC answers the context of the whole screen, so text can be measured
    // before the native window exists.
    HDC dc = ::GetDC(h);
    HGDIOBJ previous = qzSelectMeasuringFont(dc, useFont);
    SIZE extent = {0, 0};
    const char* s = text ? text : "";
    GetTextExtentPoint32A(dc, s, (int)strlen(s), &extent);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    qzDeselectMeasuringFont(dc, useFont, previous);
    ::ReleaseDC(h, dc);
    if (width)
        *width = (float)extent.cx;
    if (height)
        *height = (float)extent.cy;
    if (descent)
        *descent = (float)metrics.tmDescent;
    if (externalLeading)
        *externalLeading = (float)metrics.tmExternalLeading;
}

// Average character width and line height for a font. The height includes the external leading: a
// font of height 13 with leading 2 gives 15, whereas GetCharHeight leaves the leading out.
void qzGetCharSize(HWND h, int* width, int* height, qzFont* font)
{
    HDC dc = ::GetDC(h);
    HGDIOBJ previous = qzSelectMeasuringFont(dc, font);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    qzDeselectMeasuringFont(dc, font, previous);
    ::ReleaseDC(h, dc);
    if (width)
        *width = metrics.tmAveCharWidth;
    if (height)
        *height = metrics.tmHeight + metrics.tmExternalLeading;
}

Bool qzWindow::PopupMenu(qzMenu* menu, float x, float y) { return qzShowPopupMenu(this, menu, x, y); }

void qzWindow::CreateCaret(void*) {}

void qzWindow::CreateCaret(int width, int height)
{
    // The caret itself is made when the window gets the focus.
    caretWidth = width;
    caretHeight = height;
    caretRequested = TRUE;
}

void qzWindow::DestroyCaret() { caretRequested = FALSE; }

void qzWindow::ShowCaret(Bool show)
{
    // Without an earlier CreateCaret the call is ignored and caretShown keeps its value.
    if (!caretRequested)
        return;
    HWND h = GetHWND();
    if (h) {
        if (show)
            ::ShowCaret(h);
        else
            ::HideCaret(h);
    }
    caretShown = show;
}

// The system has one caret per message queue, so this moves whichever caret the thread owns at
// that time, not necessarily one of this window.
void qzWindow::SetCaretPos(int x, int y) { ::SetCaretPos(x, y); }

void qzWindow::GetCaretPos(int* x, int* y)
{
    POINT p = {0, 0};
    ::GetCaretPos(&p);
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
}

void qzWindow::GetCaretSize(int* width, int* height) const
{
    if (width)
        *width = caretWidth;
    if (height)
        *height = caretHeight;
}

// While inOnSize is set the call returns at once, so no automatic layout is started from it.
void qzWindow::OnSize(int width, int height)
{
    if (inOnSize)
        return;
    qzWindowBase::OnSize(width, height);
    // Kind-1 windows recompute their scroll bars here (canvas layer).
}

void qzWindow::OnScroll(qzCommandEvent*)
{
    // Scrolling the contents belongs to the canvas layer.
}

Bool qzWindow::ControlCommand(int, int) { return FALSE; }
Bool qzWindow::ControlNotify(WPARAM, LPARAM) { return FALSE; }

// Searches the children in order, panels recursively, for a control that matches the key.
template <class Key>
static qzWindow* qzFindChildItem(qzList* children, Key key, qzWindow* (qzWindow::*search)(Key),
                                 Bool (qzWindow::*matches)(Key))
{
    for (qzNode* node = children->First(); node; node = node->Next()) {
        qzWindow* child = (qzWindow*)node->Data();
        if (!child)
            continue;
        // A panel's contents are searched before the panel itself is compared, so a control inside
        // wins over a panel with the same key. The search goes back through the public Find method
        // on the child. Children that are neither panels nor items are passed over, along with
        // anything in them.
        if (qzIsKindOfClass(child, "qzPanel")) {
            if (qzWindow* found = (child->*search)(key))
                return found;
        }
        if (qzIsKindOfClass(child, "qzItem") && (child->*matches)(key))
            return child;
    }
    return nullptr;
}

// Answers the first match among the descendants, or nullptr; this window itself is not compared.
qzWindow* qzWindow::FindItem(long id)
{
    return qzFindChildItem<long>(children, id, &qzWindow::FindItem, &qzWindow::ItemHasId);
}

qzWindow* qzWindow::FindItemByHWND(HWND h)
{
    return qzFindChildItem<HWND>(children, h, &qzWindow::FindItemByHWND, &qzWindow::ItemOwnsHWND);
}

qzWindow* qzWindow::FindItemByLabelHWND(HWND h)
{
    return qzFindChildItem<HWND>(children, h, &qzWindow::FindItemByLabelHWND, &qzWindow::ItemHasLabelHWND);
}

Bool qzWindow::ItemHasId(long id) { return id == windowId; }
// A null handle must match nothing; otherwise a search for null would find the first item without
// a native control.
Bool qzWindow::ItemOwnsHWND(HWND h) { return h && h == handle_; }
HWND qzWindow::ItemLabelHWND() { return nullptr; }

Bool qzWindow::ItemHasLabelHWND(HWND h)
{
    HWND label = ItemLabelHWND();
    return label && label == h;
}

HBRUSH qzWindow::ItemBackgroundBrush() { return nullptr; }

void qzWindow::ItemColours(COLORREF* background, COLORREF* label, COLORREF* button)
{
    if (background)
        *background = GetSysColor(COLOR_BTNFACE);
    if (label)
        *label = GetSysColor(COLOR_BTNTEXT);
    if (button)
        *button = GetSysColor(COLOR_BTNTEXT);
}

LRESULT qzWindow::ItemDrawItem(DRAWITEMSTRUCT*) { return 0; }
LRESULT qzWindow::ItemMeasureItem(MEASUREITEMSTRUCT*) { return 0; }
void qzWindow::SetPaintRecord(PAINTSTRUCT*) {}

void qzWindow::ResetDC(HDC) { dcWord = 0; }

// During painting the paint context is handed out and not counted. Otherwise the first call
// fetches a context and later calls share it, so every GetHDC needs its ReleaseHDC: after two
// calls the first release only lowers the count to 1, and the second gives the context back.
HDC qzWindow::GetHDC()
{
    if (paintDC)
        return paintDC;
    if (hdcCount == 0)
        windowDC = ::GetDC(GetHWND());
    hdcCount++;
    return windowDC;
}

void qzWindow::ReleaseHDC()
{
    // The same paintDC test as in GetHDC, so that uncounted calls are not counted down. A surplus
    // release is ignored.
    if (paintDC || hdcCount <= 0)
        return;
    if (--hdcCount == 0) {
        ::ReleaseDC(GetHWND(), windowDC);
        windowDC = nullptr;
    }
}

// Only marks the area as invalid; the painting follows with a later paint message. Without a
// rectangle the whole client area is marked.
void qzWindow::Refresh(Bool erase, const qzRectangle* rectangle)
{
    HWND h = GetHWND();
    if (!h)
        return;
    if (rectangle) {
        // Turns width and height into right and bottom edges, which the system takes as exclusive:
        // 10,20 with size 30 by 40 becomes 10,20,40,60.
        RECT r = {rectangle->x, rectangle->y, rectangle->x + rectangle->width, rectangle->y + rectangle->height};
        InvalidateRect(h, &r, erase);
    } else {
        InvalidateRect(h, nullptr, erase);
    }
}

// The limits are only stored here; SetSize does not apply them.
void qzWindow::SetSizeHints(int minW, int minH, int maxW, int maxH)
{
    minWidth = minW;
    minHeight = minH;
    maxWidth = maxW;
    maxHeight = maxH;
}

void qzWindow::GetSizeHints(int* minW, int* minH, int* maxW, int* maxH) const
{
    *minW = minWidth;
    *minH = minHeight;
    *maxW = maxWidth;
    *maxH = maxHeight;
}

// ---------------------------------------------------------------------------------------------
// qzUpdateIterator

qzUpdateIterator::qzUpdateIterator(qzWindow* window) : data(nullptr), single(window->GetUpdateRect()), count(1), index(0)
{
    HRGN region = window->GetUpdateRegion();
    // Called without a buffer, GetRegionData answers the number of bytes needed. With no region,
    // or on failure, size is 0 and the iterator keeps its starting state: the one update rectangle
    // with a count of 1.
    DWORD size = region ? GetRegionData(region, 0, nullptr) : 0;
    if (size) {
        data = (RGNDATA*)new char[size];
        if (GetRegionData(region, size, data) && data->rdh.nCount > 0) {
            count = (int)data->rdh.nCount;
        } else {
            // An empty or unreadable region falls back to the single rectangle as well. Current
            // chooses by whether data is null, so it must be cleared here.
            delete[] (char*)data;
            data = nullptr;
        }
    }
}

// Freed as a char array because it was allocated as one; null is harmless.
qzUpdateIterator::~qzUpdateIterator() { delete[] (char*)data; }

// The buffer of the region data is an array of RECT, and index must stay below count.
const RECT& qzUpdateIterator::Current() const { return data ? ((const RECT*)data->Buffer)[index] : single; }
int qzUpdateIterator::GetX() const { return Current().left; }
int qzUpdateIterator::GetY() const { return Current().top; }
int qzUpdateIterator::GetW() const { return Current().right - Current().left; }
int qzUpdateIterator::GetH() const { return Current().bottom - Current().top; }

// ---------------------------------------------------------------------------------------------
// What device contexts need of the windows they draw on

static HDC qzDCGetHDC(qzWindow* window) { return window ? window->GetHDC() : nullptr; }

static void qzDCReleaseHDC(qzWindow* window)
{
    if (window)
        window->ReleaseHDC();
}

static int qzDCHDCCount(qzWindow* window) { return window ? window->GetHDCCount() : 0; }
static HWND qzDCGetHWND(qzWindow* window) { return window ? window->GetHWND() : nullptr; }

static void qzDCScrollOffset(qzWindow* window, int* dx, int* dy)
{
    *dx = 0;
    *dy = 0;
    // The offset is where the peer maps the point 0,0. Windows of other kinds, or without a peer,
    // count as unscrolled and give 0,0.
    if (window && window->GetWindowKind() == qzWINDOW_KIND_PEER && window->GetWindowPeer())
        window->GetWindowPeer()->CalcScrolledPosition(0, 0, dx, dy);
}

static void qzDCSetPeerBackground(qzWindow* window, HBRUSH brush, COLORREF colour, Bool transparent)
{
    if (!window || !window->GetWindowPeer())
        return;
    // A panel keeps its own background unless it asked for user colours.
    if (qzIsKindOfClass(window, "qzPanel") && !(window->GetWindowStyle() & qzUSER_COLOURS))
        return;
    qzWindowPeer* peer = window->GetWindowPeer();
    peer->SetBackgroundBrush(brush, FALSE);
    peer->transparentBackground = transparent;
    // With a transparent background the peer keeps its earlier colour; only the brush and the flag
    // change.
    if (!transparent)
        peer->backgroundColour = colour;
}

// The constructor of this one static object fills the table during static initialisation, before
// the entry point runs, so that device contexts can call into windows through pointers without
// depending on this layer.
static struct qzDCWindowServicesInstaller {
    qzDCWindowServicesInstaller()
    {
        qzDCWindow.getHDC = qzDCGetHDC;
        qzDCWindow.releaseHDC = qzDCReleaseHDC;
        qzDCWindow.hdcCount = qzDCHDCCount;
        qzDCWindow.getHWND = qzDCGetHWND;
        qzDCWindow.scrollOffset = qzDCScrollOffset;
        qzDCWindow.setPeerBackground = qzDCSetPeerBackground;
    }
} qzDCWindowServicesInstalled;
