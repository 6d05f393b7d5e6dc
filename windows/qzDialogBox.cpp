/*
 * Implements dialog boxes over native windows, including the nested message loop that makes a box
 * modal. Show(TRUE) on a modal box disables the other listed windows and pumps messages until the
 * box leaves the list of modal dialogs or its loop flag is cleared; Show(FALSE), usually called
 * from a handler inside that loop, does both. Modeless boxes are kept in a list of their own so
 * that a modal one can find and disable them. The peer turns native close, erase and keyboard
 * messages into calls on the box.
 */
#include "windows/qzDialogBox.h"

#include "foundation/qzEvent.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzSysUtils.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzCanvasDC.h"
#include "windows/qzWindowLists.h"

#include <vector>

// The portable part has no record of its own: a dialog box is registered as a kind of panel.
QZ_IMPLEMENT_DYNAMIC_CLASS(qzDialogBox, qzPanel)

qzDialogBoxBase::qzDialogBoxBase() : modal(FALSE) {}

qzDialogBoxBase::~qzDialogBoxBase()
{
    // Runs for every box, although Create lists only those without a parent.
    qzTopLevelWindows.DeleteObject((qzObject*)this);
}

Bool qzDialogBoxBase::Create(qzWindow* parentWindow, const char*, Bool isModal, int, int, int, int, long style,
                             const char*)
{
    windowStyle = style;
    modal = isModal;
    if (!parentWindow && !qzTopLevelWindows.Member((qzObject*)this))
        qzTopLevelWindows.Append((qzObject*)this);
    return TRUE;
}

void qzDialogBoxBase::Centre(int direction)
{
    int refX = 0, refY = 0, refW, refH;
    // With a parent at (100, 50) sized 800 x 600, a 400 x 300 box centred both ways gets x = 200 +
    // 100 and y = 150 + 50. Against the display the reference origin stays 0.
    if ((direction & qzCENTER_FRAME) && parent) {
        parent->GetPosition(&refX, &refY);
        parent->GetSize(&refW, &refH);
    } else {
        qzDisplaySize(&refW, &refH);
    }
    int x, y, w, h;
    GetSize(&w, &h);
    GetPosition(&x, &y);
    if (direction & qzHORIZONTAL)
        x = (refW - w) / 2;
    if (direction & qzVERTICAL)
        y = (refH - h) / 2;
    SetSize(x + refX, y + refY, w, h, 3);
}

// ---------------------------------------------------------------------------------------------

qzDialogBox::qzDialogBox() : modalLoopRunning(FALSE) {}

qzDialogBox::qzDialogBox(qzWindow* parentWindow, const char* title, Bool isModal, int x, int y, int width,
                         int height, long style, const char* dialogName)
    : modalLoopRunning(FALSE)
{
    windowStyle = style;
    modal = isModal;
    Create(parentWindow, title, isModal, x, y, width, height, style, dialogName);
}

Bool qzDialogBox::Create(qzWindow* parentWindow, const char* title, Bool isModal, int x, int y, int width,
                         int height, long style, const char* dialogName)
{
    SetName(dialogName);
    qzDialogBoxBase::Create(parentWindow, title, isModal, x, y, width, height, style, dialogName);
    if (parentWindow)
        parentWindow->AddChild(this);
    parent = parentWindow;
    if (x < 0)
        x = 300;
    if (y < 0)
        y = 300;
    windowKind = qzWINDOW_KIND_PEER;
    windowStyle = style;
    InitPlacement();
    shown = FALSE;
    modalLoopRunning = FALSE;
    if (width < 0)
        width = 500;
    if (height < 0)
        height = 500;
    new qzDialogPeer(parentWindow ? parentWindow->GetWindowPeer() : nullptr, this, x, y, width, height,
                     (style & qzCAPTION) ? "qzCaptionDialog" : "qzNoCaptionDialog");
    if (HWND h = GetHWND())
        SetWindowTextA(h, title ? title : "");
    // Being listed here is what lets a modal box disable this one while it runs. The Member test
    // keeps a repeated Create from adding a second entry.
    if (!isModal && !qzModelessWindows.Member((qzObject*)this))
        qzModelessWindows.Append((qzObject*)this);
    delete dc;
    dc = new qzPanelDC(this);
    modal = isModal;
    return TRUE;
}

Bool qzDialogBox::CreateFromResource(qzWindow* parentWindow, const qzPanelResource& r)
{
    return Create(parentWindow, r.title, r.firstValue != 0, r.x, r.y, r.width, r.height, r.style, r.name);
}

qzDialogBox::~qzDialogBox()
{
    HWND h = GetHWND();
    if (h) {
        // Leaving through Show(FALSE) enables the windows that the modal loop had disabled; merely
        // hiding the box would not.
        if (modalLoopRunning)
            Show(FALSE);
        modalLoopRunning = FALSE;
        ShowWindow(h, SW_HIDE);
    }
    modalLoopRunning = FALSE;
    if (!modal)
        qzModelessWindows.DeleteObject((qzObject*)this);
    // A modal box deleted from inside its own loop leaves the list, so the loop ends.
    qzModalDialogs.DeleteObject((qzObject*)this);
    if (parent && parent->GetHWND())
        BringWindowToTop(parent->GetHWND());
}

Bool qzDialogBox::OnCharHook(qzKeyEvent* event)
{
    if (GetHWND() && event && event->keyCode == 27)
        return Close(FALSE);
    return FALSE;
}

void qzDialogBox::GetPosition(int* x, int* y) { GetPositionIn(nullptr, x, y); }

Bool qzAnswerDialogBox::OnClose()
{
    // Closing counts as a refusal. The FALSE answer stops qzDialogPeer::OnClose from deleting the
    // box, so whoever showed it can still read accepted.
    Answer(FALSE);
    return FALSE;
}

void qzAnswerDialogBox::Answer(Bool accept)
{
    // Stored before the loop is told to end, so the answer is in place when Show(TRUE) returns to
    // its caller.
    accepted = accept;
    Show(FALSE);
}

void qzAnswerDialogBox::AcceptProc(qzWindow& button, qzCommandEvent&)
{
    // The cast is unchecked: the button must be a direct child of a qzAnswerDialogBox, not of a
    // panel nested inside one.
    static_cast<qzAnswerDialogBox*>(button.GetParent())->Answer(TRUE);
}

void qzAnswerDialogBox::RefuseProc(qzWindow& button, qzCommandEvent&)
{
    static_cast<qzAnswerDialogBox*>(button.GetParent())->Answer(FALSE);
}

void qzDialogBox::SetSize(int x, int y, int width, int height, int)
{
    qzWindow::SetSize(x, y, width, height, 3);
}

void qzDialogBox::SetTitle(const char* title)
{
    if (HWND h = GetHWND())
        SetWindowTextA(h, title ? title : "");
}

char* qzDialogBox::GetTitle()
{
    // The buffer is shared, so a caller that keeps the title must copy it. At most 999 characters
    // are returned, and an empty string when there is no window.
    char* buffer = qzGetSharedTextBuffer();
    buffer[0] = 0;
    if (HWND h = GetHWND())
        GetWindowTextA(h, buffer, 1000);
    return buffer;
}

void qzDialogBox::SetModal(Bool flag)
{
    modal = flag;
    // Removing first leaves exactly one entry however often the box is made modeless.
    qzModelessWindows.DeleteObject((qzObject*)this);
    if (!flag)
        qzModelessWindows.Append((qzObject*)this);
}

Bool qzDialogBox::Show(Bool show)
{
    shown = show;
    HWND h = GetHWND();
    HWND parentHandle = parent ? parent->GetHWND() : nullptr;
    if (!modal) {
        if (h) {
            if (show) {
                ShowWindow(h, SW_SHOW);
                BringWindowToTop(h);
            } else {
                if (parentHandle)
                    BringWindowToTop(parentHandle);
                ShowWindow(h, SW_HIDE);
            }
        }
        return TRUE;
    }
    if (show) {
        // A second Show(TRUE) only raises the box; starting another loop would need two endings.
        if (modalLoopRunning) {
            if (h)
                BringWindowToTop(h);
            return TRUE;
        }
        modalLoopRunning = TRUE;
        for (qzNode* node = qzModalDialogs.First(); node; node = node->Next()) {
            qzWindow* other = (qzWindow*)node->Data();
            if (other != this && other->GetHWND())
                EnableWindow(other->GetHWND(), FALSE);
        }
        // Handles are kept rather than objects, because a window may be deleted while the loop
        // runs; IsWindow then filters out the dead ones.
        std::vector<HWND> disabled;
        for (qzNode* node = qzModelessWindows.First(); node; node = node->Next()) {
            qzWindow* other = (qzWindow*)node->Data();
            if (HWND oh = other->GetHWND()) {
                EnableWindow(oh, FALSE);
                disabled.push_back(oh);
            }
        }
        if (h) {
            ShowWindow(h, SW_SHOW);
            EnableWindow(h, TRUE);
            BringWindowToTop(h);
        }
        // Membership is part of the loop condition, so without this entry the loop would end at
        // once.
        if (!qzModalDialogs.Member((qzObject*)this))
            qzModalDialogs.Append((qzObject*)this);

        // The box may be deleted by a handler inside the loop: its leaving qzModalDialogs ends
        // the loop before the flag is read again.
        Bool quit = FALSE;
        WPARAM quitCode = 0;
        MSG message;
        while (qzModalDialogs.Member((qzObject*)this) && modalLoopRunning) {
            if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
                quit = TRUE;
                quitCode = message.wParam;
                break;
            }
            HWND dh = GetHWND();
            // IsDialogMessageA handles keyboard navigation and dispatches what it accepts itself,
            // so only refused messages are dispatched here.
            if (!dh || !IsDialogMessageA(dh, &message)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        // While an outer modal box is still shown the windows stay disabled: its own loop
        // enables them when it ends.
        Bool outerRunning = FALSE;
        // Only addresses are compared, since this box may already be deleted.
        for (qzNode* node = qzModalDialogs.First(); node; node = node->Next())
            if (node->Data() != (qzObject*)this)
                outerRunning = TRUE;
        if (!outerRunning)
            for (HWND oh : disabled)
                if (IsWindow(oh))
                    EnableWindow(oh, TRUE);
        // The quit message belongs to the main loop: taken here it would leave the program
        // running without windows.
        if (quit)
            PostQuitMessage((int)quitCode);
        // TRUE says that the loop has ended, not that the user accepted.
        return TRUE;
    }
    // Removed first, so that Last() is the next outer modal box. If A opened B, closing B enables
    // A alone; closing A then enables the modeless windows.
    qzModalDialogs.DeleteObject((qzObject*)this);
    if (qzNode* last = qzModalDialogs.Last()) {
        qzWindow* other = (qzWindow*)last->Data();
        if (other->IsEnabled() && other->GetHWND())
            EnableWindow(other->GetHWND(), TRUE);
    } else {
        for (qzNode* node = qzModelessWindows.First(); node; node = node->Next()) {
            qzWindow* other = (qzWindow*)node->Data();
            if (other->IsEnabled() && other->GetHWND())
                EnableWindow(other->GetHWND(), TRUE);
        }
    }
    if (parentHandle)
        BringWindowToTop(parentHandle);
    // Hidden only after the others are enabled: hiding the active window while they are disabled
    // could make the system activate another program's window.
    if (h)
        ShowWindow(h, SW_HIDE);
    modalLoopRunning = FALSE;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

qzDialogPeer::qzDialogPeer(qzWindowPeer* parentPeer, qzWindow* dialog, int x, int y, int width, int height,
                           const char* templateName)
    : qzSubWindowPeer(parentPeer, nullptr, dialog, x, y, width, height, 0, templateName)
{
}

Bool qzDialogPeer::OnEraseBkgnd(HDC dc)
{
    if (!backgroundBrush)
        return FALSE;
    RECT r;
    GetClientRect(handle, &r);
    // The client rectangle is in pixels, so the fill needs MM_TEXT; the caller's mapping mode is
    // put back afterwards.
    int previous = SetMapMode(dc, MM_TEXT);
    FillRect(dc, &r, backgroundBrush);
    SetMapMode(dc, previous);
    return TRUE;
}

Bool qzDialogPeer::OnClose()
{
    // A local copy, because deleting the box may take this peer with it; no member is touched
    // after the delete.
    qzWindow* w = window;
    if (!w)
        return FALSE;
    if (!w->GetEventHandler()->OnClose())
        return FALSE;
    // For a modal box this also ends its loop and enables the other windows before the object
    // goes.
    w->Show(FALSE);
    delete w;
    return TRUE;
}

LRESULT qzDialogPeer::DefWindowProc(UINT message, WPARAM first, LPARAM second)
{
    return ::DefWindowProcA(handle, message, first, second);
}

Bool qzDialogPeer::PreTranslate(MSG* message)
{
    // TRUE means the message has already been processed and must not be dispatched again.
    return handle && IsDialogMessageA(handle, message) ? TRUE : FALSE;
}
