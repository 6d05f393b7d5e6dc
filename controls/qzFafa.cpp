/*
 * Registers and runs a family of Win32 window classes whose names start with "Fafa", among them a
 * dialog, a push button and a button that repeats its command while held. FafaStart builds the
 * shared pens and brushes from the system colours, and registration follows either at once through
 * FafaInitialize or when FafaClassWanted sees a matching class name. Each control keeps its state
 * flags, mnemonic, font and bitmap in its window's extra bytes, so the procedures hold little of
 * their own. A message goes first to the shared handlers, then to the control's own switch, then
 * to the default procedure. State changes mostly just invalidate the window, and the painter later
 * reads flags, style and caption afresh. Commands reach the parent synchronously as WM_COMMAND, so
 * a control may be gone when FafaNotify returns.
 */
#include "controls/qzFafa.h"

#include <cstdlib>
#include <cstring>

// These pens, brushes and text colours are replaced as a set whenever the system colours are
// rebuilt. Paint code must read the globals each time and must not keep a handle from one message
// to the next.
HPEN fafaFramePen = nullptr;
HPEN fafaShadowPen = nullptr;
HPEN fafaHighlightPen = nullptr;
HBRUSH fafaHighlightBrush = nullptr;
COLORREF fafaButtonTextColour = 0;
COLORREF fafaWindowTextColour = 0;
HBRUSH fafaFaceBrush = nullptr;
HBRUSH fafaWorkspaceBrush = nullptr;
HBRUSH fafaWindowBrush = nullptr;
HPEN fafaMidPen = nullptr;
HBRUSH fafaMidBrush = nullptr;
HPEN fafaDarkPen = nullptr;
HPEN fafaLightPen = nullptr;
// Kept apart from the colour objects: it comes from a bitmap resource during registration,
// survives colour changes and is freed in FafaTerminate.
HBRUSH fafaGreyBrush = nullptr;
// The module whose resources supply the button bitmaps; registration falls back to the program's
// own module when this is null.
HINSTANCE fafaInstance = nullptr;
// Whether the classes and the pattern are in place since the last start.
static bool fafaClassesReady = false;

// ---- Colour objects ----

COLORREF FafaMidColour(COLORREF c)
{
    // Takes 45 percent off each channel in integer arithmetic: 255 loses 114 and becomes 141.
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return RGB(r - r * 45 / 100, g - g * 45 / 100, b - b * 45 / 100);
}

COLORREF FafaDarkColour(COLORREF c)
{
    // Darkens the mid colour by a further 40 percent, so a white channel goes from 255 to 141 and
    // then, losing 56, to 85.
    COLORREF m = FafaMidColour(c);
    int r = GetRValue(m), g = GetGValue(m), b = GetBValue(m);
    return RGB(r - r * 4 / 10, g - g * 4 / 10, b - b * 4 / 10);
}

static int FafaLighter(int c)
{
    // Adds 40 percent and stops at 255: 100 becomes 140, while 200 would become 280 and is held at
    // 255. Without the limit RGB would keep just the low byte, turning 280 into 24, nearly black.
    int v = c + c * 4 / 10;
    return v > 255 ? 255 : v;
}

COLORREF FafaLightColour(COLORREF c)
{
    return RGB(FafaLighter(GetRValue(c)), FafaLighter(GetGValue(c)), FafaLighter(GetBValue(c)));
}

// Takes the handle by reference so that the global itself becomes null; a second call then does
// nothing, and cleanup can run at any stage of start-up.
template <class T> static void FafaDeleteObject(T& object)
{
    if (object)
        DeleteObject(object);
    object = nullptr;
}

static void FafaDeleteGdiObjects()
{
    // The grey brush is left out on purpose of this list: this also runs on each colour change,
    // and once the classes are ready nothing would build that brush again.
    FafaDeleteObject(fafaFramePen);
    FafaDeleteObject(fafaShadowPen);
    FafaDeleteObject(fafaHighlightPen);
    FafaDeleteObject(fafaHighlightBrush);
    FafaDeleteObject(fafaFaceBrush);
    FafaDeleteObject(fafaWorkspaceBrush);
    FafaDeleteObject(fafaWindowBrush);
    FafaDeleteObject(fafaMidPen);
    FafaDeleteObject(fafaMidBrush);
    FafaDeleteObject(fafaDarkPen);
    FafaDeleteObject(fafaLightPen);
}

void FafaUpdateSystemColours()
{
    // The old set must go first, or each colour change would leak a full set of GDI objects. GDI
    // does not delete a pen that is still selected into a device context, which is why the
    // painters put back what they found.
    FafaDeleteGdiObjects();
    fafaFramePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    fafaShadowPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    fafaHighlightPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    fafaHighlightBrush = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    fafaButtonTextColour = GetSysColor(COLOR_BTNTEXT);
    fafaWindowTextColour = GetSysColor(COLOR_WINDOWTEXT);
    fafaFaceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    fafaWorkspaceBrush = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    // The mid, dark and light shades are derived from the window colour, not from the button
    // colours.
    COLORREF window = GetSysColor(COLOR_WINDOW);
    fafaWindowBrush = CreateSolidBrush(window);
    COLORREF mid = FafaMidColour(window);
    fafaMidPen = CreatePen(PS_SOLID, 1, mid);
    fafaMidBrush = CreateSolidBrush(mid);
    fafaDarkPen = CreatePen(PS_SOLID, 1, FafaDarkColour(window));
    fafaLightPen = CreatePen(PS_SOLID, 1, FafaLightColour(window));
}

// ---- Registration ----

int FafaInitialize(HINSTANCE instance)
{
    // Starts and registers in one step. When registration fails, the colour objects just made are
    // released again and the answer is 0.
    FafaStart(instance);
    if (FafaRegisterClasses())
        return 1;
    FafaDeleteGdiObjects();
    return 0;
}

void FafaStart(HINSTANCE instance)
{
    fafaInstance = instance;
    // Forgetting the earlier registration makes the next request go through the class table again,
    // with the new instance.
    fafaClassesReady = false;
    FafaUpdateSystemColours();
}

int FafaRegisterClasses()
{
    // FafaClassWanted comes here for each matching name, so repeated calls have to be cheap.
    if (fafaClassesReady)
        return 1;
    HINSTANCE instance = fafaInstance ? fafaInstance : GetModuleHandleA(nullptr);
    struct ClassEntry {
        const char* name;
        WNDPROC procedure;
        UINT style;
        int extra;
        bool dialog;
    };
    const UINT redraw = CS_VREDRAW | CS_HREDRAW;
    // The dialog entry asks for DLGWINDOWEXTRA because DefDlgProc keeps its own data in those
    // bytes; the controls reserve room for their state instead. FafaStatic has no CS_DBLCLKS, so a
    // fast second click reaches it as an ordinary press.
    const ClassEntry classes[] = {
        {"FafaDialog", FafaDialogProc, redraw | CS_DBLCLKS, DLGWINDOWEXTRA, true},
        {"FafaButton", FafaButtonProc, redraw | CS_DBLCLKS, FAFA_EXTRA_BYTES, false},
        {"FafaCheck", FafaCheckProc, redraw | CS_DBLCLKS, FAFA_EXTRA_BYTES, false},
        {"FafaCont", FafaContProc, redraw | CS_DBLCLKS, FAFA_EXTRA_BYTES, false},
        {"FafaStatic", FafaStaticProc, redraw, FAFA_EXTRA_BYTES, false},
    };
    for (const ClassEntry& entry : classes) {
        WNDCLASSA wc;
        // Zeroing leaves the fields not set below empty, including the cursor and icon of the
        // entries that are not dialogs.
        std::memset(&wc, 0, sizeof wc);
        wc.style = entry.style;
        wc.lpfnWndProc = entry.procedure;
        wc.cbWndExtra = entry.extra;
        wc.hInstance = instance;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = entry.name;
        if (entry.dialog) {
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.hIcon = LoadIconA(instance, "fafa_icn");
        }
        // A second start-up in the same program finds its classes in place.
        WNDCLASSA existing;
        if (GetClassInfoA(instance, entry.name, &existing))
            continue;
        // Leaving here keeps fafaClassesReady false, so a later call tries again and passes over
        // the classes already in place.
        if (!RegisterClassA(&wc))
            return 0;
    }

    // A missing pattern does not fail the registration: the brush stays null and FafaGreyOut then
    // draws nothing. The bitmap can be deleted at once because the pattern brush keeps its own
    // copy.
    if (!fafaGreyBrush) {
        if (HBITMAP pattern = LoadBitmap(instance, MAKEINTRESOURCE(FAFA_GREY_PATTERN))) {
            fafaGreyBrush = CreatePatternBrush(pattern);
            DeleteObject(pattern);
        }
    }
    fafaClassesReady = true;
    return 1;
}

void FafaClassWanted(const char* className)
{
    // Registers on first need: "FafaCont" triggers it, "Button" or a null name does not. The
    // comparison is case-sensitive, and the outcome of the registration is not reported to the
    // caller.
    if (className && strncmp(className, "Fafa", 4) == 0)
        FafaRegisterClasses();
}

void FafaTerminate()
{
    // The window classes themselves stay registered; with the flag cleared, a later start looks
    // them up again and rebuilds the grey brush.
    fafaClassesReady = false;
    FafaDeleteObject(fafaGreyBrush);
    FafaDeleteGdiObjects();
}

// ---- Per-window data ----

WORD FafaGetState(HWND window) { return (WORD)GetWindowWord(window, FAFA_STATE); }
void FafaSetState(HWND window, WORD state) { SetWindowWord(window, FAFA_STATE, state); }
// A virtual key code, or 0 when the caption names no mnemonic.
WORD FafaGetMnemonic(HWND window) { return (WORD)GetWindowWord(window, FAFA_MNEMONIC); }
HFONT FafaGetFont(HWND window) { return (HFONT)GetWindowLongPtrA(window, FAFA_FONT); }
// Just the handle is stored. The font is not deleted here, so whoever set it must keep it alive
// while the control uses it.
void FafaSetFont(HWND window, HFONT font) { SetWindowLongPtrA(window, FAFA_FONT, (LONG_PTR)font); }

HBITMAP FafaGetBitmap(HWND window, int* width, int* height)
{
    // Either size pointer may be null when the caller does not need it.
    if (width)
        *width = (WORD)GetWindowWord(window, FAFA_BITMAP_WIDTH);
    if (height)
        *height = (WORD)GetWindowWord(window, FAFA_BITMAP_HEIGHT);
    return (HBITMAP)GetWindowLongPtrA(window, FAFA_BITMAP);
}

void FafaStoreBitmap(HWND window, WPARAM sizes, LPARAM bitmap)
{
    // Width is the low byte of sizes and height the next one, so neither can exceed 255: 0x2018
    // means 24 wide and 32 high. A bitmap stored earlier is replaced without being deleted and
    // remains its owner's business.
    SetWindowLongPtrA(window, FAFA_BITMAP, (LONG_PTR)bitmap);
    SetWindowWord(window, FAFA_BITMAP_WIDTH, (WORD)(sizes & 0xFF));
    SetWindowWord(window, FAFA_BITMAP_HEIGHT, (WORD)((sizes >> 8) & 0xFF));
}

void FafaSetBitmap(HWND window, WPARAM sizes, LPARAM bitmap, void (*paint)(HWND, HDC))
{
    FafaStoreBitmap(window, sizes, bitmap);
    // Kind 1 shows the bitmap, kind 0 the text, for buttons and statics alike.
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE) & ~(LONG_PTR)FAFA_KIND_MASK;
    SetWindowLongPtrA(window, GWL_STYLE, style | (bitmap ? FB_BITMAP : FB_TEXT));
    // Must come after the style change, since the painter picks what to draw from the kind bits in
    // the style.
    FafaRepaintNow(window, paint);
}

int FafaReadText(HWND window, char* buffer)
{
    // The buffer must hold 257 characters: 256 of text and the terminator. Clearing the first one
    // means that a failed read leaves an empty string; longer captions are cut.
    buffer[0] = 0;
    return GetWindowTextA(window, buffer, 257);
}

WORD FafaMnemonicOf(const char* text)
{
    // "&Save" yields the key code of S, 0x53. The mask drops the shift state that VkKeyScan
    // returns in the high byte, so "&save" gives the same key. No ampersand, or one at the very
    // end, gives 0.
    const char* amp = text ? std::strchr(text, '&') : nullptr;
    if (!amp || !amp[1])
        return 0;
    return (WORD)(VkKeyScanA(amp[1]) & 0xFF);
}

void FafaInitControl(HWND window)
{
    // Clears the flags in the low byte and keeps the high byte. This runs at WM_CREATE, when the
    // caption has already been stored by WM_NCCREATE and can be searched for its mnemonic.
    FafaSetState(window, FafaGetState(window) & 0xFF00);
    FafaSetFont(window, nullptr);
    FafaStoreBitmap(window, 0, 0);
    char text[257];
    FafaReadText(window, text);
    SetWindowWord(window, FAFA_MNEMONIC, FafaMnemonicOf(text));
}

int FafaParseNumber(const char* text)
{
    // Reads leading digits and stops at the first other character, so "120;Open" gives 120. Null
    // or a text without leading digits gives 0.
    int n = 0;
    while (text && *text >= '0' && *text <= '9')
        n = n * 10 + (*text++ - '0');
    return n;
}

HBITMAP FafaLoadBitmap(int number)
{
    // Falls back to a placeholder picture when the number has no resource; the result can still be
    // null if that is absent too. The caller owns the bitmap and must delete it.
    HBITMAP bitmap = LoadBitmap(fafaInstance, MAKEINTRESOURCE(number));
    if (!bitmap)
        bitmap = LoadBitmap(fafaInstance, MAKEINTRESOURCE(FAFA_MISSING_BITMAP));
    return bitmap;
}

static BOOL FafaBitmapSize(HBITMAP bitmap, int* width, int* height)
{
    BITMAP bm;
    // On failure the sizes are left untouched, so callers must test the result before using them.
    if (!GetObjectA(bitmap, sizeof bm, &bm))
        return FALSE;
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    return TRUE;
}

void FafaDrawBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height)
{
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    // A bitmap can be selected into one device context at a time and cannot be deleted while
    // selected. Restoring the old one leaves the caller free to delete or reuse it.
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

BOOL FafaIsInside(HWND window, LPARAM point)
{
    RECT r;
    GetClientRect(window, &r);
    // Taken unsigned, so points left of or above the control fall outside.
    unsigned x = LOWORD(point), y = HIWORD(point);
    // A captured pointer at x = -1 arrives as 65535 and fails the right-hand test. The comparisons
    // are strict, so in a control 80 wide x counts as inside from 1 to 79, and the first row and
    // column are outside.
    return (int)x > r.left && (int)x < r.right && (int)y > r.top && (int)y < r.bottom;
}

void FafaNotify(HWND window, WORD code)
{
    // SendMessage returns only after the parent has handled the command, which may destroy this
    // window. Callers therefore settle their state first, or check IsWindow before touching the
    // control again.
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), (LPARAM)window);
}

void FafaGreyOut(HWND window, HDC dc, int inset)
{
    if (!fafaGreyBrush)
        return;
    // Where the pattern has white bits the picture turns white, and where it has black bits it
    // shows through. The inset spares the border: with 6, a client area of 80 by 30 is greyed over
    // 68 by 18.
    RECT r;
    GetClientRect(window, &r);
    HGDIOBJ old = SelectObject(dc, fafaGreyBrush);
    PatBlt(dc, r.left + inset, r.top + inset, r.right - r.left - 2 * inset, r.bottom - r.top - 2 * inset,
           0x00FA0089);  // destination OR pattern
    SelectObject(dc, old);
}

void FafaRepaintNow(HWND window, void (*paint)(HWND, HDC))
{
    // Paints at once, outside WM_PAINT. It does not validate the window, so a repaint already
    // pending still follows.
    if (HDC dc = GetDC(window)) {
        paint(window, dc);
        ReleaseDC(window, dc);
    }
}

BOOL FafaIsActionKey(HWND window, WPARAM key)
{
    // Space works for each control; the mnemonic counts only without Ctrl, so a control with
    // mnemonic S leaves Ctrl+S alone.
    if (key == VK_SPACE)
        return TRUE;
    WORD mnemonic = FafaGetMnemonic(window);
    return mnemonic && key == mnemonic && !(GetKeyState(VK_CONTROL) & 0x8000);
}

static BOOL FafaMnemonicDown(HWND window)
{
    // Asks the keyboard directly: when a mnemonic moves the focus here, the key is already down
    // and its key message went to another window.
    WORD mnemonic = FafaGetMnemonic(window);
    return mnemonic && (GetKeyState(mnemonic) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000);
}

BOOL FafaCommonMessage(HWND window, UINT message, WPARAM first, LPARAM second, LRESULT* result,
                       void (*paint)(HWND, HDC), BOOL repaintOnFont, BOOL colourChanges)
{
    // TRUE means the message is finished and result is set; on FALSE result has not been written
    // and the caller must go on. The two BOOL parameters let each control choose whether a new
    // font repaints it and whether it rebuilds the shared colours.
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(window, &ps))
            paint(window, dc);
        EndPaint(window, &ps);
        *result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        // The caller supplies the device context in the first parameter, so there is no BeginPaint
        // here.
        paint(window, (HDC)first);
        *result = 0;
        return TRUE;
    case WM_SETFONT:
        FafaSetFont(window, (HFONT)first);
        if (repaintOnFont)
            FafaRepaintNow(window, paint);
        *result = 0;
        return TRUE;
    case WM_GETFONT:
        *result = (LRESULT)FafaGetFont(window);
        return TRUE;
    case WM_ENABLE: {
        // The style is already changed when this arrives; repaint only when it agrees.
        BOOL disabled = (GetWindowLongPtrA(window, GWL_STYLE) & WS_DISABLED) != 0;
        // When disabling, first is 0 and the style bit is set, so both sides are 1 and the control
        // repaints; when enabling, both are 0.
        if (disabled == !first)
            InvalidateRect(window, nullptr, FALSE);
        *result = 0;
        return TRUE;
    }
    case WM_SETTEXT:
        InvalidateRect(window, nullptr, FALSE);
        *result = DefWindowProcA(window, message, first, second);
        // A new label brings its own mnemonic; the old one must not press the control.
        SetWindowWord(window, FAFA_MNEMONIC, FafaMnemonicOf((const char*)second));
        return TRUE;
    case WM_SYSCOLORCHANGE:
        if (!colourChanges)
            return FALSE;
        FafaUpdateSystemColours();
        *result = 0;
        return TRUE;
    }
    return FALSE;
}

// ---- The button painter ----

static void FafaDrawLine(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

static void FafaDrawPolyline(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3)
{
    POINT p[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    Polyline(dc, p, 3);
}

static void FafaDrawBevel(HDC dc, const RECT& r, BOOL pressed)
{
    int L = r.left, T = r.top, R = r.right, B = r.bottom;
    // The controls do not erase their background, so the painter has to cover the whole client
    // area itself.
    FillRect(dc, &r, fafaFaceBrush);
    HGDIOBJ oldPen = SelectObject(dc, fafaFramePen);
    // LineTo leaves out its end point. In an area of 80 by 30 the top line covers x from 1 to 78
    // and the left line y from 1 to 28, so the four corner pixels keep the face colour and the
    // frame looks slightly rounded.
    FafaDrawLine(dc, L + 1, T, R - 1, T);
    FafaDrawLine(dc, L, T + 1, L, B - 1);
    FafaDrawLine(dc, L + 1, B - 1, R - 1, B - 1);
    FafaDrawLine(dc, R - 1, T + 1, R - 1, B - 1);
    // Raised means two shadow lines at the right and bottom with a highlight at the left and top;
    // pressed means a single shadow line at the left and top.
    if (!pressed) {
        SelectObject(dc, fafaShadowPen);
        FafaDrawPolyline(dc, L + 1, B - 2, R - 2, B - 2, R - 2, T);
        FafaDrawPolyline(dc, L + 2, B - 3, R - 3, B - 3, R - 3, T + 1);
        SelectObject(dc, fafaHighlightPen);
        FafaDrawPolyline(dc, L + 1, B - 2, L + 1, T + 1, R - 2, T + 1);
    } else {
        SelectObject(dc, fafaShadowPen);
        FafaDrawPolyline(dc, L + 1, B - 2, L + 1, T + 1, R - 2, T + 1);
    }
    // The first SelectObject returned the context's own pen, so that one goes back; the pens
    // returned later were the shared ones.
    SelectObject(dc, oldPen);
}

static void FafaDrawButtonText(HDC dc, const RECT& r, const char* text, int offset)
{
    RECT m = {r.left + 5, r.top, r.right - 5, r.top};
    // DT_CALCRECT draws nothing and only measures. Just the height is used: text 16 high in a
    // button 30 high starts at 7, and a pressed button moves it by the offset.
    DrawTextA(dc, text, -1, &m, DT_SINGLELINE | DT_CALCRECT);
    int height = m.bottom - m.top;
    int top = (r.top + r.bottom - height) / 2;
    RECT box = {r.left + 5 + offset, top + offset, r.right - 5 + offset, top + height + offset};
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, fafaButtonTextColour);
    DrawTextA(dc, text, -1, &box, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

static void FafaDrawResourceBitmap(HDC dc, const RECT& r, int number, int offset)
{
    HBITMAP bitmap = FafaLoadBitmap(number);
    int w, h;
    if (!bitmap)
        return;
    if (FafaBitmapSize(bitmap, &w, &h))
        FafaDrawBitmap(dc, bitmap, (r.left + r.right - w) / 2 + offset, (r.top + r.bottom - h) / 2 + offset, w, h);
    DeleteObject(bitmap);
}

static void FafaDrawBitmapAndText(HDC dc, const RECT& r, const char* text, int kind, int pressed)
{
    // The caption has the form "120;Open": resource number, semicolon, label. Without a semicolon
    // the label is empty and the picture stands alone.
    const char* semicolon = std::strchr(text, ';');
    const char* label = semicolon ? semicolon + 1 : "";
    HBITMAP bitmap = FafaLoadBitmap(FafaParseNumber(text));
    int w, h;
    if (!bitmap)
        return;
    if (FafaBitmapSize(bitmap, &w, &h)) {
        SIZE t = {0, 0};
        // Measured from the origin, so right and bottom are directly the label's width and height.
        RECT m = {0, 0, 0, 0};
        if (*label) {
            DrawTextA(dc, label, -1, &m, DT_SINGLELINE | DT_CALCRECT);
            t.cx = m.right;
            t.cy = m.bottom;
        }
        int x, y, lx, ly;
        if (kind == FB_BITMAP_ABOVE) {
            // The free height is split into three equal gaps. With a client area of 80 by 60, a
            // picture of 24 by 24 and a label of 30 by 15, y is 7 and the label starts at 38,
            // leaving 7 above, between and below. The formulas use right and bottom as sizes, so
            // the rectangle must start at 0,0. Since y already contains the pressed offset and is
            // doubled, one is taken off again to move the label by a single pixel.
            x = (r.right - w) / 2 + pressed;
            y = (r.bottom - t.cy - h) / 3 + pressed;
            lx = x + (w - t.cx) / 2;
            ly = 2 * y + h - pressed;
        } else {
            // The same split across the width: 90 wide with a picture of 24 and a label of 36 puts
            // the picture at 10 and the label at 44, with three gaps of 10.
            x = (r.right - t.cx - w) / 3 + pressed;
            y = (r.bottom - h) / 2 + pressed;
            lx = 2 * x + w - pressed;
            ly = y + (h - t.cy) / 2;
        }
        FafaDrawBitmap(dc, bitmap, x, y, w, h);
        if (*label) {
            RECT box = {lx, ly, lx + t.cx, ly + t.cy};
            int oldMode = SetBkMode(dc, TRANSPARENT);
            COLORREF oldColour = SetTextColor(dc, fafaButtonTextColour);
            DrawTextA(dc, label, -1, &box, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
            SetTextColor(dc, oldColour);
            SetBkMode(dc, oldMode);
        }
    }
    DeleteObject(bitmap);
}

void FafaDrawFocus(HWND window, HDC dc, BOOL pressed)
{
    RECT r;
    GetClientRect(window, &r);
    // DrawFocusRect inverts pixels, so drawing the same rectangle again removes it. That works
    // only if the pressed shift matches the one used before.
    InflateRect(&r, -6, -6);
    if (pressed)
        OffsetRect(&r, 1, 1);
    DrawFocusRect(dc, &r);
}

void FafaPaintButton(HWND window, HDC dc)
{
    RECT r;
    GetClientRect(window, &r);
    HFONT font = FafaGetFont(window);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    char text[257];
    FafaReadText(window, text);
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    int kind = (int)(style & FAFA_KIND_MASK);
    // Kept as 0 or 1 because it doubles as a pixel offset and, for picture pairs, as a step in the
    // resource number.
    int pressed = (FafaGetState(window) & FAFA_PRESSED) ? 1 : 0;

    switch (kind) {
    case FB_TEXT:
        FafaDrawBevel(dc, r, pressed);
        FafaDrawButtonText(dc, r, text, pressed);
        break;
    case FB_BITMAP: {
        FafaDrawBevel(dc, r, pressed);
        int w, h;
        // A bitmap handed over by message takes precedence; otherwise the caption is read as a
        // resource number.
        if (HBITMAP stored = FafaGetBitmap(window, &w, &h))
            FafaDrawBitmap(dc, stored, (r.left + r.right - w) / 2 + pressed, (r.top + r.bottom - h) / 2 + pressed,
                           w, h);
        else
            FafaDrawResourceBitmap(dc, r, FafaParseNumber(text), pressed);
        break;
    }
    case FB_BITMAP_LEFT:
    case FB_BITMAP_ABOVE:
        FafaDrawBevel(dc, r, pressed);
        FafaDrawBitmapAndText(dc, r, text, kind, pressed);
        break;
    case FB_ROUND: {
        // This kind shows the press by its fill alone, so its text does not move.
        HGDIOBJ oldBrush = SelectObject(dc, pressed ? fafaHighlightBrush : fafaFaceBrush);
        RoundRect(dc, r.left, r.top, r.right, r.bottom, 8, 8);
        SelectObject(dc, oldBrush);
        FafaDrawButtonText(dc, r, text, 0);
        break;
    }
    case FB_BITMAP_PAIR:
        FafaDrawBevel(dc, r, pressed);
        // The pressed picture is the resource after the normal one: caption "200" shows 200 when
        // up and 201 when down, without any shift.
        FafaDrawResourceBitmap(dc, r, FafaParseNumber(text) + pressed, 0);
        break;
    default:
        break;
    }

    // Disabled comes first, so a greyed button shows no focus rectangle.
    if (style & WS_DISABLED)
        FafaGreyOut(window, dc, 6);
    else if (FafaGetState(window) & FAFA_FOCUS)
        FafaDrawFocus(window, dc, pressed);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// ---- Push button ----

static void FafaSetPressed(HWND window, BOOL pressed, BOOL erase)
{
    WORD state = FafaGetState(window);
    WORD updated = pressed ? (state | FAFA_PRESSED) : (state & ~FAFA_PRESSED);
    // Repaints only on a real change; otherwise each mouse move during a hold would invalidate the
    // button.
    if (updated != state) {
        FafaSetState(window, updated);
        InvalidateRect(window, nullptr, erase);
    }
}

static void FafaButtonRelease(HWND window, LPARAM point)
{
    ReleaseCapture();
    WORD state = FafaGetState(window);
    // The hold is fully undone before the command goes out. Releasing outside the control sends
    // nothing, which lets the user cancel by dragging away.
    FafaSetState(window, state & ~FAFA_MOUSE);
    FafaSetPressed(window, FALSE, FALSE);
    if (FafaIsInside(window, point))
        FafaNotify(window, 0);
}

static void FafaButtonMnemonic(HWND window)
{
    FafaSetPressed(window, TRUE, FALSE);
    FafaNotify(window, 0);
    // The command may have destroyed the control.
    if (IsWindow(window))
        FafaSetPressed(window, FALSE, FALSE);
}

static void FafaFocusGained(HWND window)
{
    FafaSetState(window, FafaGetState(window) | FAFA_FOCUS);
    if (HDC dc = GetDC(window)) {
        FafaDrawFocus(window, dc, (FafaGetState(window) & FAFA_PRESSED) != 0);
        ReleaseDC(window, dc);
    }
}

static void FafaFocusLost(HWND window)
{
    // The old flags are kept for the decisions below. A pressed button needs a full repaint, while
    // an unpressed one just has its focus rectangle inverted away.
    WORD state = FafaGetState(window);
    FafaSetState(window, state & ~(FAFA_PRESSED | FAFA_MOUSE | FAFA_FOCUS | FAFA_KEYBOARD));
    if (state & FAFA_PRESSED) {
        InvalidateRect(window, nullptr, FALSE);
    } else if (state & FAFA_FOCUS) {
        if (HDC dc = GetDC(window)) {
            FafaDrawFocus(window, dc, FALSE);
            ReleaseDC(window, dc);
        }
    }
    // A control that held the pointer gives it up, or the capture would outlive the hold.
    if ((state & (FAFA_MOUSE | FAFA_KEYBOARD)) && GetCapture() == window)
        ReleaseCapture();
}

static BOOL FafaIsLeftLike(HWND window, UINT message, UINT left, UINT right, LONG_PTR rightBit)
{
    if (message == left)
        return TRUE;
    // The right button counts as the left one only when the control's style has the given bit.
    return message == right && (GetWindowLongPtrA(window, GWL_STYLE) & rightBit);
}

// What push and auto-repeat buttons share: creation, painting, no erasing, the command of a
// double click. Only the push button repaints on a new font and rebuilds the colours itself.
static BOOL FafaButtonFamilyMessage(HWND window, UINT message, WPARAM first, LPARAM second, LRESULT* result,
                                    BOOL pushButton)
{
    if (FafaCommonMessage(window, message, first, second, result, FafaPaintButton, pushButton, pushButton))
        return TRUE;
    *result = 0;
    switch (message) {
    case WM_CREATE:
        FafaInitControl(window);
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_GETDLGCODE:
        *result = DLGC_BUTTON;
        return TRUE;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (!FafaIsLeftLike(window, message, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, FB_RIGHT_BUTTON))
            return FALSE;
        // In a fast double click the second press arrives as this message instead of a
        // button-down, so without the command here it would be lost. The button-up that follows
        // finds no mouse flag and sends nothing.
        if (!(GetWindowLongPtrA(window, GWL_STYLE) & FB_NO_DOUBLE_CLICK))
            FafaNotify(window, 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK FafaButtonProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    LRESULT result;
    if (FafaButtonFamilyMessage(window, message, first, second, &result, TRUE))
        return result;
    WORD state = FafaGetState(window);
    switch (message) {
    case FAFA_GETKIND:
        return FAFA_KIND_BUTTON;
    case FAFA_SETBITMAP:
        FafaSetBitmap(window, first, second, FafaPaintButton);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (!FafaIsLeftLike(window, message, WM_LBUTTONDOWN, WM_RBUTTONDOWN, FB_RIGHT_BUTTON))
            break;
        SetFocus(window);
        // SetFocus has just run the WM_SETFOCUS code, which sets the focus flag. Writing back the
        // state read earlier would erase it.
        state = FafaGetState(window);
        if (!(state & FAFA_KEYBOARD)) {
            SetCapture(window);
            FafaSetState(window, state | FAFA_MOUSE);
            FafaSetPressed(window, TRUE, FALSE);
        }
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button lets it up and dragging back presses it again, while the hold
        // itself goes on.
        if (state & FAFA_MOUSE)
            FafaSetPressed(window, FafaIsInside(window, second), FALSE);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (!FafaIsLeftLike(window, message, WM_LBUTTONUP, WM_RBUTTONUP, FB_RIGHT_BUTTON))
            break;
        if (state & FAFA_MOUSE)
            FafaButtonRelease(window, second);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (first == VK_SPACE) {
            // A held key keeps sending key-down messages; the flags let just the first one start
            // the hold. The command waits for the key to be released.
            if (!(state & (FAFA_MOUSE | FAFA_KEYBOARD))) {
                SetCapture(window);
                FafaSetState(window, state | FAFA_KEYBOARD | FAFA_PRESSED);
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        }
        if (FafaIsActionKey(window, first)) {
            FafaButtonMnemonic(window);
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (first == VK_SPACE && (state & FAFA_KEYBOARD)) {
            ReleaseCapture();
            FafaSetState(window, state & ~(FAFA_KEYBOARD | FAFA_PRESSED));
            InvalidateRect(window, nullptr, TRUE);
            FafaNotify(window, 0);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        FafaFocusGained(window);
        if (FafaMnemonicDown(window))
            FafaButtonMnemonic(window);
        return 0;
    case WM_KILLFOCUS:
        FafaFocusLost(window);
        return 0;
    }
    return DefWindowProcA(window, message, first, second);
}

// ---- Auto-repeat button ----

// One auto-repeat button is active at a time (it holds the mouse capture), so they share these.
static int fafaRepeatCountdown = 0;
// In screen coordinates, to be compared directly with GetCursorPos.
static RECT fafaRepeatRect;
static const UINT_PTR FAFA_REPEAT_TIMER = 1;
static const int FAFA_REPEAT_DELAY = 8;  // ticks before the second command
static const UINT FAFA_REPEAT_TICK = 20;  // ms

static void CALLBACK FafaMouseRepeat(HWND window, UINT, UINT_PTR, DWORD)
{
    // Counts down even while the pointer is outside. Starting from 8 with ticks of 20 ms, commands
    // resume after about 160 ms and then come on each tick, as the count stays at 0.
    if (fafaRepeatCountdown)
        fafaRepeatCountdown--;
    POINT p;
    GetCursorPos(&p);
    BOOL inside = p.x > fafaRepeatRect.left && p.x < fafaRepeatRect.right && p.y > fafaRepeatRect.top &&
                  p.y < fafaRepeatRect.bottom;
    WORD state = FafaGetState(window);
    if (inside) {
        if (!(state & FAFA_PRESSED)) {
            FafaSetState(window, state | FAFA_PRESSED);
            InvalidateRect(window, nullptr, FALSE);
            // Paints immediately, so the pressed look is visible before the parent's command
            // handler runs.
            UpdateWindow(window);
        }
        if (fafaRepeatCountdown == 0)
            FafaNotify(window, 0);
    } else if (state & FAFA_PRESSED) {
        FafaSetState(window, state & ~FAFA_PRESSED);
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
}

static void CALLBACK FafaKeyRepeat(HWND window, UINT, UINT_PTR, DWORD)
{
    if (fafaRepeatCountdown)
        fafaRepeatCountdown--;
    if (fafaRepeatCountdown == 0)
        FafaNotify(window, 0);
}

static void FafaStartRepeat(HWND window, BOOL mouse)
{
    SetCapture(window);
    GetClientRect(window, &fafaRepeatRect);
    // Treats the rectangle as two points and converts both from client to screen coordinates.
    MapWindowPoints(window, nullptr, (POINT*)&fafaRepeatRect, 2);
    // A count of 0 makes the direct call below send the first command at once. The timer and the
    // longer delay are set up only afterwards, if the window has survived that command.
    fafaRepeatCountdown = 0;
    if (mouse) {
        FafaMouseRepeat(window, WM_TIMER, FAFA_REPEAT_TIMER, 0);
    } else {
        FafaSetState(window, FafaGetState(window) | FAFA_PRESSED);
        InvalidateRect(window, nullptr, FALSE);
        FafaKeyRepeat(window, WM_TIMER, FAFA_REPEAT_TIMER, 0);
    }
    if (!IsWindow(window))
        return;
    SetTimer(window, FAFA_REPEAT_TIMER, FAFA_REPEAT_TICK, mouse ? FafaMouseRepeat : FafaKeyRepeat);
    fafaRepeatCountdown = FAFA_REPEAT_DELAY;
}

static void FafaStopRepeat(HWND window)
{
    // Timer, flags and capture are cleared before the release notice goes out, because the
    // parent's handler may destroy the control.
    KillTimer(window, FAFA_REPEAT_TIMER);
    WORD state = FafaGetState(window);
    FafaSetState(window, state & ~(FAFA_PRESSED | FAFA_MOUSE | FAFA_KEYBOARD));
    if (GetCapture() == window)
        ReleaseCapture();
    if (state & FAFA_PRESSED)
        InvalidateRect(window, nullptr, FALSE);
    FafaNotify(window, FAFA_CONT_RELEASED);
}

LRESULT CALLBACK FafaContProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    LRESULT result;
    if (FafaButtonFamilyMessage(window, message, first, second, &result, FALSE))
        return result;
    WORD state = FafaGetState(window);
    switch (message) {
    case FAFA_GETKIND:
        return FAFA_KIND_CONT;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (!FafaIsLeftLike(window, message, WM_LBUTTONDOWN, WM_RBUTTONDOWN, FB_RIGHT_BUTTON))
            break;
        if (!(state & FAFA_KEYBOARD)) {
            SetFocus(window);
            // Reads the state again because taking the focus has changed it. The mouse flag is set
            // before the repeat starts, since the first command is sent from inside that call.
            FafaSetState(window, FafaGetState(window) | FAFA_MOUSE);
            FafaStartRepeat(window, TRUE);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (!FafaIsLeftLike(window, message, WM_LBUTTONUP, WM_RBUTTONUP, FB_RIGHT_BUTTON))
            break;
        if (state & FAFA_MOUSE)
            FafaStopRepeat(window);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Unlike on the push button, the mnemonic is held here just as Space is: it repeats until
        // released. Key-down messages during a hold are swallowed.
        if (FafaIsActionKey(window, first)) {
            if (!(state & (FAFA_MOUSE | FAFA_KEYBOARD))) {
                FafaSetState(window, state | FAFA_KEYBOARD);
                FafaStartRepeat(window, FALSE);
            }
            return 0;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if ((state & FAFA_KEYBOARD) && (first == VK_SPACE || first == FafaGetMnemonic(window))) {
            FafaStopRepeat(window);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        FafaFocusGained(window);
        // The mnemonic that brought the focus is still down, so it begins a keyboard hold that its
        // key-up will end.
        if (FafaMnemonicDown(window) && !(FafaGetState(window) & (FAFA_MOUSE | FAFA_KEYBOARD))) {
            FafaSetState(window, FafaGetState(window) | FAFA_KEYBOARD);
            FafaStartRepeat(window, FALSE);
        }
        return 0;
    case WM_KILLFOCUS:
        // A held button ends its repeat (and says so) before it loses its hold.
        if (state & (FAFA_MOUSE | FAFA_KEYBOARD))
            FafaStopRepeat(window);
        FafaFocusLost(window);
        return 0;
    }
    return DefWindowProcA(window, message, first, second);
}

// ---- Dialog class ----

LRESULT CALLBACK FafaDialogProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Goes around DefDlgProc, so the background is filled with the class brush.
        return DefWindowProcA(window, message, first, second);
    case WM_CTLCOLORDLG:
        SetBkColor((HDC)first, GetSysColor(COLOR_WINDOW));
        // The brush remains the shared one; the receiver must not delete it.
        return (LRESULT)fafaWindowBrush;
    case WM_SYSCOLORCHANGE:
        FafaUpdateSystemColours();
        SetClassLongPtrA(window, GCLP_HBRBACKGROUND, (LONG_PTR)fafaWindowBrush);
        return 0;
    }
    // DefDlgProc, not DefWindowProc, supplies the dialog behaviour, such as calling the dialog's
    // own procedure and handling the focus.
    return DefDlgProcA(window, message, first, second);
}
