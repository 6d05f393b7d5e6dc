/*
 * Creates push buttons on a panel as one of two control classes, chosen by whether the label is a
 * text or a bitmap, and turns their clicks into command events. Both Create methods follow the
 * same path: record the label kind, begin on the panel, take its colours and a position, make the
 * control, then finish with font, size and callback. The recorded kind and bitmap pointer change
 * again whenever a label is replaced.
 */
#include "controls/qzButton.h"

#include "controls/qzFafa.h"
#include "graphics/qzBitmap.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzButton, qzItem)

qzButton::qzButton() : buttonBitmap(nullptr)
{
    // Only fields are set here, so Create has to follow before there is a control to label, size
    // or press.
    windowKind = qzWINDOW_KIND_OWN;
    windowId = 0;
}

qzButton::qzButton(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                   long style, const char* name)
    : qzButtonBase(panel, callback, label, x, y, width, height, style, name), buttonBitmap(nullptr)
{
    Create(panel, callback, label, x, y, width, height, style, name);
}

qzButton::qzButton(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x, int y, int width, int height,
                   long style, const char* name)
    : qzButtonBase(panel, callback, bitmap, x, y, width, height, style, name), buttonBitmap(nullptr)
{
    Create(panel, callback, bitmap, x, y, width, height, style, name);
}

Bool qzButton::Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                      long style, const char* name)
{
    // The label kind is recorded before any step that can fail, so after a FALSE answer these
    // fields still describe a text button.
    buttonBitmap = nullptr;
    isBitmap = FALSE;
    if (!BeginCreate(panel, name, style, TRUE, FALSE))
        return FALSE;
    TakePanelColours(panel, FALSE);
    // The position is rewritten in place, so this must come before EndCreate uses x and y.
    panel->GetValidPosition(&x, &y);
    HWND control = CreateControlWindow(panel, "BUTTON", label, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON);
    if (!control)
        return FALSE;
    EndCreate(panel, buttonFont, x, y, width, height, callback);
    return TRUE;
}

Bool qzButton::Create(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x, int y, int width, int height,
                      long style, const char* name)
{
    buttonBitmap = bitmap;
    isBitmap = TRUE;
    if (!BeginCreate(panel, name, style, TRUE, FALSE))
        return FALSE;
    TakePanelColours(panel, FALSE);
    panel->GetValidPosition(&x, &y);
    // The size is settled from the picture first and the border added after: a width of 32 at this
    // point gives a control 37 wide.
    DefaultToBitmapSize(bitmap, &width, &height);
    // Room for the button's raised border around the picture.
    width += 5;
    height += 5;
    HWND control = CreateControlWindow(panel, "FafaButton", "?", WS_CHILD | WS_TABSTOP | FB_BITMAP, FALSE);
    if (!control)
        return FALSE;
    SendBitmap(control, bitmap);
    EndCreate(panel, buttonFont, x, y, width, height, callback);
    return TRUE;
}

Bool qzButton::ControlCommand(int notificationCode, int)
{
    // Any other notification is answered FALSE, which reports it as not handled.
    if (notificationCode != BN_CLICKED)
        return FALSE;
    qzCommandEvent event(qzEVENT_TYPE_BUTTON_COMMAND);
    event.eventObject = this;
    ProcessCommand(event);
    return TRUE;
}

void qzButton::SetLabel(const char* label)
{
    buttonBitmap = nullptr;
    isBitmap = FALSE;
    if (HWND control = GetHWND()) {
        // A native button ignores the message; a 3-D button drops its picture.
        SendMessageA(control, FAFA_SETBITMAP, 0, 0);
        SetWindowTextA(control, label ? label : "");
    }
}

void qzButton::SetLabel(qzBitmap* bitmap)
{
    buttonBitmap = bitmap;
    isBitmap = TRUE;
    SendBitmap(GetHWND(), bitmap);
}

qzBitmap* qzButton::GetBitmapLabel() { return buttonBitmap; }
char* qzButton::GetLabel() { return GetHWND() ? ReadWindowText(GetHWND(), 299) : nullptr; }
void qzButton::SetFocus() { qzItem::SetFocus(); }

void qzButton::SetDefault()
{
    qzPanel* panel = GetPanel();
    if (!panel)
        return;
    // The panel remembers the item even when it has no window yet; the message below only informs
    // an existing one.
    panel->SetDefaultItem(this);
    if (HWND h = panel->GetHWND())
        SendMessageA(h, DM_SETDEFID, (WPARAM)windowId, 0);
}

void qzButton::SetSize(int x, int y, int width, int height, int flags)
{
    SizeToText(x, y, width, height, flags, buttonFont, 3, 1.65f, FALSE);
}
