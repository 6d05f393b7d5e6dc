/*
 * Creates and updates a panel's message window, which shows either a text or a bitmap. Both Create
 * overloads go through the same steps: begin the item, take the panel's colours, make the native
 * window, give it its font or picture, then position it and register it as the panel's last item.
 * Later label changes work on that same window and resize it around its old top-left corner.
 * messageBitmap and isBitmap are kept in step, so they tell which kind of label was set last.
 */
#include "controls/qzMessage.h"

#include "controls/qzFafa.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzFont.h"

QZ_IMPLEMENT_DYNAMIC_CLASS(qzMessage, qzItem)

qzMessage::qzMessage() : messageBitmap(nullptr) { windowKind = qzWINDOW_KIND_OWN; }

// Create's answer is lost here, so a failed creation shows only in the item having no window.
qzMessage::qzMessage(qzPanel* panel, const char* label, int x, int y, long style, const char* name)
    : qzMessageBase(panel, label, x, y, style, name), messageBitmap(nullptr)
{
    Create(panel, label, x, y, -1, -1, style, name);
}

qzMessage::qzMessage(qzPanel* panel, const char* label, int x, int y, int width, int height, long style,
                     const char* name)
    : qzMessageBase(panel, label, x, y, width, height, style, name), messageBitmap(nullptr)
{
    Create(panel, label, x, y, width, height, style, name);
}

qzMessage::qzMessage(qzPanel* panel, qzBitmap* bitmap, int x, int y, long style, const char* name)
    : qzMessageBase(panel, bitmap, x, y, style, name), messageBitmap(nullptr)
{
    Create(panel, bitmap, x, y, -1, -1, style, name);
}

qzMessage::qzMessage(qzPanel* panel, qzBitmap* bitmap, int x, int y, int width, int height, long style,
                     const char* name)
    : qzMessageBase(panel, bitmap, x, y, width, height, style, name), messageBitmap(nullptr)
{
    Create(panel, bitmap, x, y, width, height, style, name);
}

Bool qzMessage::Create(qzPanel* panel, const char* label, int x, int y, int width, int height, long style,
                       const char* name)
{
    messageBitmap = nullptr;
    isBitmap = FALSE;
    if (!BeginCreate(panel, name, style, FALSE, TRUE))
        return FALSE;
    TakePanelColours(panel, TRUE);
    // Centring wins when a style carries both alignment bits; with neither, the text is
    // left-aligned.
    DWORD align = (style & qzALIGN_CENTRE) ? SS_CENTER : (style & qzALIGN_RIGHT) ? SS_RIGHT : SS_LEFT;
    HWND control = CreateControlWindow(panel, "STATIC", label, WS_CHILD | WS_VISIBLE | align);
    if (!control)
        return FALSE;
    SendFont(control, labelFont, FALSE);
    // The position is passed by address because the panel may replace it, so this has to come
    // before SetSize uses x and y.
    panel->GetValidPosition(&x, &y);
    SetSize(x, y, width, height, 3);
    panel->SetLastItem(this);
    return TRUE;
}

Bool qzMessage::Create(qzPanel* panel, qzBitmap* bitmap, int x, int y, int, int, long style, const char* name)
{
    messageBitmap = bitmap;
    isBitmap = TRUE;
    if (!BeginCreate(panel, name, style, FALSE, TRUE))
        return FALSE;
    TakePanelColours(panel, FALSE);
    HWND control = CreateControlWindow(panel, "FafaStatic", "", WS_CHILD | WS_VISIBLE | WS_GROUP | 0x51, FALSE);
    if (!control)
        return FALSE;
    SendBitmap(control, bitmap);
    panel->GetValidPosition(&x, &y);
    // The size comes from the bitmap and the caller's width and height are ignored; a null bitmap
    // gives a window of 0 by 0.
    SetSize(x, y, bitmap ? bitmap->GetWidth() : 0, bitmap ? bitmap->GetHeight() : 0, 3);
    panel->SetLastItem(this);
    return TRUE;
}

qzBitmap* qzMessage::GetBitmapLabel() { return messageBitmap; }

void qzMessage::SetSize(int x, int y, int width, int height, int flags)
{
    SizeToText(x, y, width, height, flags, labelFont, 1, 1.0f, TRUE);
}

// The top-left corner of a native window in its parent's client coordinates.
static POINT qzWindowCorner(HWND window, RECT* outer)
{
    // The outer rectangle stays in screen coordinates and only the corner is converted, because
    // MoveWindow expects a child's position relative to its parent. Callers may use the rectangle
    // for differences, such as its width, but not as a position.
    GetWindowRect(window, outer);
    POINT corner = {outer->left, outer->top};
    ScreenToClient(GetParent(window), &corner);
    return corner;
}

void qzMessage::SetLabel(const char* label)
{
    // The fields change before the window is looked up, so they are right even for an item that
    // has no window yet.
    messageBitmap = nullptr;
    isBitmap = FALSE;
    HWND control = GetHWND();
    if (!control)
        return;
    float tw = 0, th = 0;
    MeasureText(label ? label : "", labelFont, &tw, &th);
    RECT outer;
    POINT corner = qzWindowCorner(control, &outer);
    // The measured width is cut to whole pixels before the margin is added: 80.6 gives 80 + 10 =
    // 90.
    MoveWindow(control, corner.x, corner.y, (int)tw + 10, (int)th, TRUE);
    SetWindowTextA(control, label ? label : "");
}

void qzMessage::SetLabel(qzBitmap* bitmap)
{
    messageBitmap = bitmap;
    isBitmap = TRUE;
    HWND control = GetHWND();
    if (!control || !bitmap)
        return;
    RECT outer;
    POINT corner = qzWindowCorner(control, &outer);
    // The old area is noted before the move. Going from 100 by 50 to 60 by 30 uncovers a strip
    // that belongs to the parent, and as MoveWindow is told not to repaint, the parent is asked to
    // redraw the whole old rectangle afterwards.
    RECT previous = {corner.x, corner.y, corner.x + outer.right - outer.left, corner.y + outer.bottom - outer.top};
    MoveWindow(control, corner.x, corner.y, bitmap->GetWidth(), bitmap->GetHeight(), FALSE);
    SendBitmap(control, bitmap);
    InvalidateRect(::GetParent(control), &previous, TRUE);
}

void qzMessage::SetLabelFont(qzFont* font) { SetControlLabelFont(font); }
