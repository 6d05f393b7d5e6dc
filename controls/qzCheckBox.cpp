/*
 * Runs one check box over two kinds of window: the system's button control showing a text, or a
 * "FafaCheck" control showing a bitmap. The Create that ran sets threeD, and SetValue and GetValue
 * use it to pick the messages that window understands. A notification arrives in ControlCommand,
 * which reads the state back through GetValue and sends it on as a command. Without a window,
 * setting the value or size does nothing and GetValue returns 0.
 */
#include "controls/qzCheckBox.h"

#include "controls/qzFafa.h"
#include "foundation/qzUtilities.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzFont.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzCheckBox, qzItem)

qzCheckBox::qzCheckBox() : checkWidth(-1), checkHeight(-1)
{
    windowKind = qzWINDOW_KIND_OWN;
    threeD = FALSE;
}

qzCheckBox::qzCheckBox(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                       long style, const char* name)
    : qzCheckBoxBase(panel, callback, label, x, y, width, height, style, name), checkWidth(-1), checkHeight(-1)
{
    Create(panel, callback, label, x, y, width, height, style, name);
}

qzCheckBox::qzCheckBox(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x, int y, int width, int height,
                       long style, const char* name)
    : qzCheckBoxBase(panel, callback, bitmap, x, y, width, height, style, name), checkWidth(-1), checkHeight(-1)
{
    Create(panel, callback, bitmap, x, y, width, height, style, name);
}

Bool qzCheckBox::Create(qzPanel* panel, qzFunction callback, const char* label, int x, int y, int width, int height,
                        long style, const char* name)
{
    if (!BeginCreate(panel, name, style, FALSE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    // A null label becomes a blank, which SetSize still measures as text; an empty string would
    // take its fixed 20 by 20 branch instead.
    if (!label)
        label = " ";
    panel->GetValidPosition(&x, &y);
    threeD = FALSE;
    checkWidth = checkHeight = -1;
    HWND control = CreateControlWindow(panel, "BUTTON", label, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | BS_RIGHT);
    if (!control)
        return FALSE;
    EndCreate(panel, labelFont, x, y, width, height, callback);
    return TRUE;
}

Bool qzCheckBox::Create(qzPanel* panel, qzFunction callback, qzBitmap* bitmap, int x, int y, int width, int height,
                        long style, const char* name)
{
    if (!BeginCreate(panel, name, style, FALSE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    panel->GetValidPosition(&x, &y);
    DefaultToBitmapSize(bitmap, &width, &height);
    // Recorded before the margin of 5 is added: a size of 16 by 16 leaves 16 in both fields and
    // asks for a window of 21 by 21.
    checkWidth = width;
    checkHeight = height;
    width += 5;
    height += 5;
    HWND control =
        CreateControlWindow(panel, "FafaCheck", "toggle", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x81, FALSE);
    if (!control)
        return FALSE;
    SendBitmap(control, bitmap);
    threeD = TRUE;
    EndCreate(panel, labelFont, x, y, width, height, callback);
    return TRUE;
}

Bool qzCheckBox::ControlCommand(int, int)
{
    qzCommandEvent event(qzEVENT_TYPE_CHECKBOX_COMMAND);
    event.eventObject = this;
    event.commandInt = GetValue();
    ProcessCommand(event);
    return TRUE;
}

void qzCheckBox::SetValue(int state)
{
    if (HWND control = GetHWND())
        SendMessageA(control, threeD ? FAFA_SETCHECK : BM_SETCHECK, (WPARAM)state, 0);
}

int qzCheckBox::GetValue()
{
    HWND control = GetHWND();
    if (!control)
        return 0;
    // The mask keeps the two low bits, which is enough for the states 0 to 2.
    return (int)(SendMessageA(control, threeD ? FAFA_GETCHECK : BM_GETCHECK, 0, 0) & 3);
}

void qzCheckBox::SetLabel(const char* label)
{
    if (HWND control = GetHWND())
        SetWindowTextA(control, label ? label : "");
}

void qzCheckBox::SetLabel(qzBitmap* bitmap)
{
    HWND control = GetHWND();
    // A null bitmap leaves both the picture and the recorded size as they were.
    if (!bitmap)
        return;
    checkWidth = bitmap->GetWidth();
    checkHeight = bitmap->GetHeight();
    SendBitmap(control, bitmap);
}

char* qzCheckBox::GetLabel()
{
    HWND control = GetHWND();
    return qzCopyString(control ? ReadWindowText(control, 299) : "");
}

void qzCheckBox::SetLabelFont(qzFont* font) { SetControlLabelFont(font); }

void qzCheckBox::SetSize(int x, int y, int width, int height, int flags)
{
    HWND control = GetHWND();
    if (!control)
        return;
    ResolvePosition(&x, &y, flags);
    const char* text = ReadWindowText(control, 299);
    // A text 50 wide and 14 high gives 70 by 20 when both sizes are negative. A size of 0 or more
    // is used as given, even if the text does not fit in it.
    if (*text) {
        float tw = 0, th = 0;
        MeasureText(text, labelFont, &tw, &th);
        if (width < 0)
            width = (int)(tw + 20);
        if (height < 0) {
            height = (int)th;
            if (height < 20)
                height = 20;
        }
    } else {
        if (width < 0)
            width = 20;
        if (height < 0)
            height = 20;
    }
    MoveWindow(control, x, y, width, height, TRUE);
    // The handler hears the sizes with the defaults filled in, not the negative values passed in.
    GetEventHandler()->OnSize(width, height);
}
