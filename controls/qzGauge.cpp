/*
 * Shows a number within a range as a bar on a panel, through either the system progress bar or the
 * zYzGauge control. Create takes the panel's colours and fonts, makes the optional label window
 * and then the control, and sizes both. Later calls become window messages, and the style bit
 * tested by qzIsProgressBar picks the message set, so that bit has to stay as it was at creation.
 * The setters for range and value also keep the number in a field, while the getters ask the
 * control. Size and position are those of label and bar together.
 */
#include "controls/qzGauge.h"

#include "controls/qzListBox.h"
#include "controls/zYzGauge.h"
#include "windows/qzApp.h"
#include "windows/qzCtl3d.h"

#include <commctrl.h>

// With qzGA_PROGRESSBAR the gauge is the system's progress bar instead of the 3-D gauge control.
static Bool qzIsProgressBar(const qzGauge* gauge) { return (gauge->GetWindowStyle() & qzGA_PROGRESSBAR) != 0; }

QZ_IMPLEMENT_DYNAMIC_CLASS(qzGauge, qzItem)

qzGauge::qzGauge() : range(100), value(0) { windowKind = qzWINDOW_KIND_OWN; }

// The result of Create is dropped here. After a failure GetHWND tells whether there is a control;
// without one the setters send nothing and the getters answer 0.
qzGauge::qzGauge(qzPanel* panel, const char* label, int rangeValue, int x, int y, int width, int height, long style,
                 const char* name)
    : qzGaugeBase(panel, label, rangeValue, x, y, width, height, style, name), range(100), value(0)
{
    Create(panel, label, rangeValue, x, y, width, height, style, name);
}

// Set before the base destructors run, so that qzSubclassedGenericControlProc hands messages
// straight to the control's own procedure.
qzGauge::~qzGauge() { beingDestroyed = TRUE; }

Bool qzGauge::Create(qzPanel* panel, const char* label, int rangeValue, int x, int y, int width, int height,
                     long style, const char* itemName)
{
    windowKind = qzWINDOW_KIND_OWN;
    // Sets the parent, the fonts and windowStyle, which the steps below read; it has to come
    // first.
    if (!BeginCreate(panel, itemName, style, TRUE, TRUE))
        return FALSE;
    range = rangeValue;
    // The control does not exist yet: the panel's background does not reach it.
    SetBackgroundColour(*panel->GetBackgroundColour());
    // Written straight to the fields, because SetButtonColour only messages the control; the
    // creation messages below read them.
    labelColour = *panel->GetLabelColour();
    buttonColour = *panel->GetButtonColour();
    InitLabelPosition();
    panel->GetValidPosition(&x, &y);
    if (label) {
        // The label takes the 3-D look whatever the panel's colours.
        if (CreateLabelWindow(panel, label) && (panel->GetWindowStyle() & qzUSER_COLOURS))
            Ctl3dSubclassCtl(labelHWND);
    }
    if (qzIsProgressBar(this)) {
        HWND bar = CreateControlWindow(panel, PROGRESS_CLASSA, "",
                                       WS_CHILD | WS_VISIBLE | ((style & qzVERTICAL) ? PBS_VERTICAL : 0), FALSE);
        if (!bar)
            return FALSE;
        // The low limit travels in the first message parameter and the high one in the second,
        // unlike ZGM_SETRANGE, which takes the range in the first.
        SendMessageA(bar, PBM_SETRANGE32, 0, range);
        SetSize(x, y, width == -1 ? 50 : width, height == -1 ? 50 : height, 3);
        panel->SetLastItem(this);
        return TRUE;
    }
    // The class is registered with the first gauge.
    if (!zYzGaugeInitialize(qzGetInstance()))
        return FALSE;
    HWND gauge = CreateControlWindow(panel, "zYzGauge", label ? label : "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ZGS_3D,
                                     FALSE);
    if (!gauge)
        return FALSE;
    SendMessageA(gauge, ZGM_SETORIENTATION, (style & qzHORIZONTAL) ? ZGO_LEFT_TO_RIGHT : ZGO_BOTTOM_TO_TOP, 0);
    SendMessageA(gauge, ZGM_SETRANGE, range, 0);
    SendMessageA(gauge, ZGM_SETBARCOLOUR, 0, RGB(buttonColour.Red(), buttonColour.Green(), buttonColour.Blue()));
    SendMessageA(gauge, ZGM_SETBACKCOLOUR, 0,
                 RGB(backgroundColour.Red(), backgroundColour.Green(), backgroundColour.Blue()));
    SendFont(gauge, buttonFont, FALSE);
    // The default is settled here because SetSize with flags 3 would turn a width of -1 into 200
    // and a height of -1 into 80.
    if (width == -1)
        width = 50;
    if (height == -1)
        height = 50;
    SetSize(x, y, width, height, 3);
    ShowWindow(gauge, SW_SHOW);
    panel->SetLastItem(this);
    return TRUE;
}

void qzGauge::SetShadowWidth(int width)
{
    if (HWND gauge = qzIsProgressBar(this) ? nullptr : GetHWND())
        SendMessageA(gauge, ZGM_SETSHADOWWIDTH, width, 0);
}

void qzGauge::SetBezelFace(int width)
{
    if (HWND gauge = qzIsProgressBar(this) ? nullptr : GetHWND())
        SendMessageA(gauge, ZGM_SETBEZELFACE, width, 0);
}

// The field is set even without a control, but GetRange then still answers 0.
void qzGauge::SetRange(int rangeValue)
{
    range = rangeValue;
    HWND gauge = GetHWND();
    if (gauge && qzIsProgressBar(this))
        SendMessageA(gauge, PBM_SETRANGE32, 0, rangeValue);
    else if (gauge)
        SendMessageA(gauge, ZGM_SETRANGE, rangeValue, 0);
}

void qzGauge::SetValue(int position)
{
    value = position;
    if (HWND gauge = GetHWND())
        SendMessageA(gauge, qzIsProgressBar(this) ? PBM_SETPOS : ZGM_SETPOSITION, position, 0);
}

int qzGauge::GetShadowWidth()
{
    return GetHWND() && !qzIsProgressBar(this) ? (int)SendMessageA(GetHWND(), ZGM_GETSHADOWWIDTH, 0, 0) : 0;
}

int qzGauge::GetBezelFace()
{
    return GetHWND() && !qzIsProgressBar(this) ? (int)SendMessageA(GetHWND(), ZGM_GETBEZELFACE, 0, 0) : 0;
}

int qzGauge::GetRange()
{
    if (!GetHWND())
        return 0;
    // PBM_GETRANGE answers the high limit for FALSE and the low one for TRUE.
    if (qzIsProgressBar(this))
        return (int)SendMessageA(GetHWND(), PBM_GETRANGE, FALSE, 0);
    return (int)SendMessageA(GetHWND(), ZGM_GETRANGE, 0, 0);
}

int qzGauge::GetValue()
{
    if (!GetHWND())
        return 0;
    return (int)SendMessageA(GetHWND(), qzIsProgressBar(this) ? PBM_GETPOS : ZGM_GETPOSITION, 0, 0);
}

void qzGauge::SetButtonColour(const qzColour& colour)
{
    if (HWND gauge = GetHWND())
        SendMessageA(gauge, qzIsProgressBar(this) ? PBM_SETBARCOLOR : ZGM_SETBARCOLOUR, 0, RGB(colour.Red(), colour.Green(), colour.Blue()));
}

void qzGauge::SetBackgroundColour(const qzColour& colour)
{
    if (HWND gauge = GetHWND())
        SendMessageA(gauge, qzIsProgressBar(this) ? PBM_SETBKCOLOR : ZGM_SETBACKCOLOUR, 0, RGB(colour.Red(), colour.Green(), colour.Blue()));
}

void qzGauge::GetSize(int* width, int* height) { GetUnionSize(width, height); }
void qzGauge::GetPosition(int* x, int* y) { qzLabelledItemPosition(this, x, y); }

// Places label and bar inside one rectangle. With a label taking 60 pixels on the left, an item at
// x 10 and 200 wide gets its bar at x 70, 140 wide.
void qzGauge::SetSize(int x, int y, int width, int height, int flags)
{
    ResolvePosition(&x, &y, flags);
    // Only a pair of -1 keeps the present size; a single one falls through to the default, so -1
    // by 30 becomes 200 by 30. Flags 3, as passed by Create, skip this because the new windows
    // have no size yet.
    if (width == -1 && height == -1 && flags != 3)
        GetSize(&width, &height);
    if (width < 1)
        width = 200;
    if (height < 1)
        height = 80;
    HWND gauge = GetHWND();
    int controlX = x, controlY = y, controlW = width, controlH = height;
    qzPlaceItemLabel(this, x, y, 300, 0, labelFont, &controlX, &controlY, &controlW, &controlH);
    if (gauge)
        MoveWindow(gauge, controlX, controlY, controlW, controlH, TRUE);
    // Reports the size of the whole item, label included, not that of the bar.
    GetEventHandler()->OnSize(width, height);
}
