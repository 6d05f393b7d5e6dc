// "FafaCheck": check boxes and radio buttons drawn from bitmap images, or, in button look, as a
// button that stays pressed while checked.
#include "controls/qzFafa.h"

#include <cstring>

// Handles the messages of a two-state control whose state flags live in the window's extra bytes,
// with FAFA_PRESSED doubling as the check mark. A mouse press or action key flips that flag at
// once; the release clears the rest of the radio group and then sends the command to the parent.
// FAFA_SETCHECK takes a shorter path, flipping the flag and clearing the group without a command.
// Painting reads the same flags and picks either the shared button look or a numbered image with a
// label.
static BOOL FafaIsButtonLook(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & FC_BUTTON) != 0; }
static BOOL FafaIsRadio(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & FC_RADIO) != 0; }
static BOOL FafaIsChecked(HWND window) { return (FafaGetState(window) & FAFA_PRESSED) != 0; }

// The label's measured box, moved to x = 20 and centred on the line through middle.
static void FafaCheckLabelBox(HDC dc, const char* text, int middle, RECT* box)
{
    RECT m = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &m, DT_SINGLELINE | DT_CALCRECT);
    int th = m.bottom - m.top;
    box->left = 20;
    box->right = 20 + (m.right - m.left);
    // With middle 10 and a text height of 13, top is 10 - 6 = 4 and bottom 17.
    box->top = middle - th / 2;
    box->bottom = box->top + th;
}

// The label's focus rectangle: the text box at (20, (B - th)/2), 2 pixels larger all round.
static void FafaDrawCheckFocus(HWND window, HDC dc)
{
    char text[257];
    FafaReadText(window, text);
    RECT r;
    GetClientRect(window, &r);
    HFONT font = FafaGetFont(window);
    // The measurement depends on the selected font, so this must be the font the label was painted
    // with.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    RECT m = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &m, DT_SINGLELINE | DT_CALCRECT);
    int th = m.bottom - m.top;
    RECT box = {20, (r.bottom - th) / 2, 20 + (m.right - m.left), (r.bottom - th) / 2 + th};
    InflateRect(&box, 2, 2);
    // DrawFocusRect inverts, so a second call with the same box removes the mark.
    DrawFocusRect(dc, &box);
    if (oldFont)
        SelectObject(dc, oldFont);
}

static void FafaPaintCheck(HWND window, HDC dc)
{
    RECT r;
    GetClientRect(window, &r);
    HFONT font = FafaGetFont(window);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    int kind = (int)(style & FAFA_KIND_MASK);
    int middle = (r.top + r.bottom) / 2;
    // A checked box of kind 2 loads 9000 + 4 + 1 = 9005. The loaded bitmap belongs to this
    // function, which deletes it after drawing.
    if (HBITMAP image = FafaLoadBitmap(FAFA_CHECK_IMAGES + 2 * kind + (FafaIsChecked(window) ? 1 : 0))) {
        BITMAP bm;
        if (GetObjectA(image, sizeof bm, &bm))
            FafaDrawBitmap(dc, image, 0, middle - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight);
        DeleteObject(image);
        char text[257];
        if (FafaReadText(window, text) > 0) {
            RECT box;
            FafaCheckLabelBox(dc, text, middle, &box);
            FillRect(dc, &box, fafaWindowBrush);
            int oldMode = SetBkMode(dc, TRANSPARENT);
            COLORREF oldColour = SetTextColor(dc, fafaButtonTextColour);
            DrawTextA(dc, text, -1, &box, DT_SINGLELINE | DT_NOCLIP);
            SetTextColor(dc, oldColour);
            SetBkMode(dc, oldMode);
        }
    }
    if (oldFont)
        SelectObject(dc, oldFont);
    // A disabled control shows no focus mark. Otherwise the painted mark has to agree with
    // FAFA_FOCUS, because FafaCheckFocus later removes it by inverting it again.
    if (style & WS_DISABLED)
        FafaGreyOut(window, dc, 0);
    else if (FafaGetState(window) & FAFA_FOCUS)
        FafaDrawCheckFocus(window, dc);
}

static void FafaCheckPaint(HWND window, HDC dc)
{
    if (FafaIsButtonLook(window))
        FafaPaintButton(window, dc);
    else
        FafaPaintCheck(window, dc);
}

static void FafaToggle(HWND window)
{
    FafaSetState(window, FafaGetState(window) ^ FAFA_PRESSED);
    InvalidateRect(window, nullptr, TRUE);
}

static BOOL FafaIsRadioSibling(HWND sibling)
{
    char name[32];
    if (!GetClassNameA(sibling, name, sizeof name))
        return FALSE;
    // A window of another class, or a check box without FC_RADIO, therefore ends the walk in
    // FafaClearGroup.
    return lstrcmpiA(name, "FafaCheck") == 0 && (GetWindowLongPtrA(sibling, GWL_STYLE) & FC_RADIO);
}

// Clears the radios of this control's group: the following siblings up to the next group, then,
// unless this is the group's first, the preceding ones down to the group's first.
static void FafaClearGroup(HWND window)
{
    if (!FafaIsRadio(window))
        return;
    // For siblings A (WS_GROUP), B, C, D (WS_GROUP), checking B clears C here and stops before D;
    // the backward loop then clears A. Clearing with FAFA_SETCHECK 0 never re-enters this
    // function, since FafaSetCheck calls it only when checking.
    for (HWND next = GetWindow(window, GW_HWNDNEXT); next && FafaIsRadioSibling(next) &&
                                                     !(GetWindowLongPtrA(next, GWL_STYLE) & WS_GROUP);
         next = GetWindow(next, GW_HWNDNEXT))
        SendMessageA(next, FAFA_SETCHECK, 0, 0);
    if (GetWindowLongPtrA(window, GWL_STYLE) & WS_GROUP)
        return;
    for (HWND previous = GetWindow(window, GW_HWNDPREV); previous && FafaIsRadioSibling(previous);
         previous = GetWindow(previous, GW_HWNDPREV)) {
        SendMessageA(previous, FAFA_SETCHECK, 0, 0);
        // Tested after the clearing, because the radio that carries WS_GROUP is itself a member of
        // the group.
        if (GetWindowLongPtrA(previous, GWL_STYLE) & WS_GROUP)
            break;
    }
}

static void FafaSetCheck(HWND window, BOOL check)
{
    // The negations reduce both sides to 0 or 1, so any non-zero check counts as checked. An
    // unchanged state causes neither a repaint nor a walk through the group.
    if (!check == !FafaIsChecked(window))
        return;
    FafaToggle(window);
    if (check)
        FafaClearGroup(window);
}

static void FafaCheckPress(HWND window)
{
    SetFocus(window);
    // Read after SetFocus, whose WM_SETFOCUS handler changes the focus flag and may start a
    // keyboard press.
    WORD state = FafaGetState(window);
    // A checked radio cannot be unchecked by pressing it; without FAFA_MOUSE set, its release
    // sends no command either.
    if ((state & FAFA_KEYBOARD) || ((state & FAFA_PRESSED) && FafaIsRadio(window)))
        return;
    // Capture keeps moves and the release coming here while the pointer is outside the window.
    SetCapture(window);
    FafaSetState(window, (state ^ FAFA_PRESSED) | FAFA_MOUSE | FAFA_INSIDE);
    InvalidateRect(window, nullptr, TRUE);
}

static void FafaCheckTrack(HWND window, LPARAM point)
{
    WORD state = FafaGetState(window);
    BOOL inside = FafaIsInside(window, point);
    if (!inside == !(state & FAFA_INSIDE))
        return;
    // Both flags flip together, so leaving restores the check mark from before the press and
    // returning applies the change again. An unchecked, focused box goes from 0x04 to 0x17 on the
    // press, to 0x06 outside and back to 0x17 inside.
    FafaSetState(window, (state ^ FAFA_INSIDE) ^ FAFA_PRESSED);
    InvalidateRect(window, nullptr, TRUE);
}

static void FafaCheckRelease(HWND window, LPARAM point)
{
    // Settles the check mark for the release point, which may differ from the last move; it needs
    // FAFA_INSIDE, so the flags are cleared afterwards.
    FafaCheckTrack(window, point);
    ReleaseCapture();
    FafaSetState(window, FafaGetState(window) & ~(FAFA_MOUSE | FAFA_INSIDE));
    if (FafaIsChecked(window))
        FafaClearGroup(window);
    FafaNotify(window, 0);
}

static void FafaCheckKey(HWND window)
{
    WORD state = FafaGetState(window);
    // Key repeat sends further key-down messages; FAFA_KEYBOARD stops them from toggling again.
    if ((state & (FAFA_MOUSE | FAFA_KEYBOARD)) || ((state & FAFA_PRESSED) && FafaIsRadio(window)))
        return;
    FafaSetState(window, (state ^ FAFA_PRESSED) | FAFA_KEYBOARD);
    InvalidateRect(window, nullptr, TRUE);
}

// Draws the focus mark by inverting when the focus flag differs from the new state.
static void FafaCheckFocus(HWND window, BOOL focus)
{
    WORD state = FafaGetState(window);
    if (!focus == !(state & FAFA_FOCUS))
        return;
    if (HDC dc = GetDC(window)) {
        if (FafaIsButtonLook(window))
            FafaDrawFocus(window, dc, (state & FAFA_PRESSED) != 0);
        else
            FafaDrawCheckFocus(window, dc);
        ReleaseDC(window, dc);
    }
    FafaSetState(window, state ^ FAFA_FOCUS);
}

LRESULT CALLBACK FafaCheckProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    LRESULT result;
    if (FafaCommonMessage(window, message, first, second, &result, FafaCheckPaint, TRUE, TRUE))
        return result;
    WORD state = FafaGetState(window);
    switch (message) {
    case WM_CREATE:
        FafaInitControl(window);
        // Must follow FafaInitControl, which clears the low byte holding FAFA_PRESSED.
        if (GetWindowLongPtrA(window, GWL_STYLE) & FC_CHECKED)
            FafaSetState(window, FafaGetState(window) | FAFA_PRESSED);
        return 0;
    case FAFA_GETKIND:
        return FAFA_KIND_CHECK;
    case FAFA_GETCHECK:
        return FafaIsChecked(window) ? 1 : 0;
    case FAFA_SETCHECK:
        FafaSetCheck(window, first != 0);
        return 0;
    case FAFA_SETBITMAP: {
        FafaStoreBitmap(window, first, second);
        // FC_RADIO survives the mask: a radio of style bits 0x40 becomes 0xC1 with a bitmap and
        // returns to 0x40 without one. A flat kind comes back as the 3-D one.
        LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE) & ~(LONG_PTR)(FAFA_KIND_MASK | FC_BUTTON);
        if (second)
            style |= FC_BUTTON | FB_BITMAP;
        else
            style |= (style & FC_RADIO) ? FC_RADIO_3D : FC_CHECK_3D;
        SetWindowLongPtrA(window, GWL_STYLE, style);
        FafaRepaintNow(window, FafaCheckPaint);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (message == WM_RBUTTONDOWN && !(GetWindowLongPtrA(window, GWL_STYLE) & FC_RIGHT_BUTTON))
            break;
        FafaCheckPress(window);
        return 0;
    case WM_MOUSEMOVE:
        if (state & FAFA_MOUSE)
            FafaCheckTrack(window, second);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (message == WM_RBUTTONUP && !(GetWindowLongPtrA(window, GWL_STYLE) & FC_RIGHT_BUTTON))
            break;
        if (state & FAFA_MOUSE)
            FafaCheckRelease(window, second);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FafaIsActionKey(window, first)) {
            FafaCheckKey(window);
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Ctrl is not tested here, so pressing it during the hold does not keep the release from
        // ending it.
        if ((state & FAFA_KEYBOARD) && (first == VK_SPACE || first == FafaGetMnemonic(window))) {
            FafaSetState(window, state & ~FAFA_KEYBOARD);
            if (FafaIsChecked(window))
                FafaClearGroup(window);
            FafaNotify(window, 0);
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        FafaCheckFocus(window, TRUE);
        WORD mnemonic = FafaGetMnemonic(window);
        // When the mnemonic moved the focus here, its key-down went to another window. The key is
        // still held, so the press starts now and the coming key-up completes it.
        if (mnemonic && (GetKeyState(mnemonic) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000))
            FafaCheckKey(window);
        return 0;
    }
    case WM_KILLFOCUS:
        FafaCheckFocus(window, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (FafaIsRadio(window) ? DLGC_RADIOBUTTON : 0);
    }
    return DefWindowProcA(window, message, first, second);
}
