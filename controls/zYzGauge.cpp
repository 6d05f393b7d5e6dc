/*
 * Registers and runs a window class that paints a value as a bar with its percentage.
 * zYzGaugeInitialize must succeed before a gauge is created; it also takes the default colours
 * from the display. From then on zYzGaugeProc handles every message, keeping the window's settings
 * in a heap record whose pointer sits in the window's extra bytes. Range, position, direction and
 * bezel setters change the record and repaint at once, while colour setters only store.
 * zYzGaugePaint works inwards from the client edge through the bezel to the bar, and
 * zYzGaugeBarRect repeats those insets, so the two must change together.
 */
#include "controls/zYzGauge.h"

#include <cstdio>
#include <cstring>
#include <new>

COLORREF zYzGaugeDefaultBarColour = RGB(0, 0, 255);
COLORREF zYzGaugeDefaultBackColour = RGB(255, 255, 255);
BOOL zYzGauge3DAllowed = TRUE;
static BOOL zYzGaugeRegistered = FALSE;
static const char zYzGaugeClass[] = "zYzGauge";

BOOL zYzGaugeInitialize(HINSTANCE instance)
{
    // The flag is set only at the very end, so a failed attempt can be repeated and a later call
    // after success does nothing.
    if (zYzGaugeRegistered)
        return TRUE;
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = zYzGaugeProc;
    // Room for one pointer at offset 0, the zYzGaugeData record. Windows zeroes extra bytes, so
    // the slot reads as null until WM_CREATE fills it.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = zYzGaugeClass;
    if (!RegisterClassA(&wc))
        return FALSE;
    // An information context is enough to query the display, since nothing is drawn. If it fails,
    // the class is unregistered so that the next call can register it anew.
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic) {
        UnregisterClassA(zYzGaugeClass, instance);
        return FALSE;
    }
    // One bit per pixel in one plane means two colours only, so the defaults become white on black
    // instead of blue on white.
    BOOL monochrome = GetDeviceCaps(ic, BITSPIXEL) == 1 && GetDeviceCaps(ic, PLANES) == 1;
    zYzGaugeDefaultBarColour = monochrome ? RGB(255, 255, 255) : RGB(0, 0, 255);
    zYzGaugeDefaultBackColour = monochrome ? RGB(0, 0, 0) : RGB(255, 255, 255);
    // Displays of more than 256 colours report no colour count (-1).
    int colours = GetDeviceCaps(ic, NUMCOLORS);
    zYzGauge3DAllowed = colours < 0 || colours >= 8;
    DeleteDC(ic);
    zYzGaugeRegistered = TRUE;
    return TRUE;
}

static zYzGaugeData* zYzGaugeGetData(HWND window) { return (zYzGaugeData*)GetWindowLongPtrA(window, 0); }

// True only if the window asks for the bezel and the display allows it. Painting and
// zYzGaugeBarRect both decide through this test, which keeps their geometry in step.
static BOOL zYzGaugeHasBezel(HWND window)
{
    return (GetWindowLongPtrA(window, GWL_STYLE) & ZGS_3D) && zYzGauge3DAllowed;
}

// The bar's rectangle: inside the black frame, and with the bezel inside the bezel and its
// inner frame.
static RECT zYzGaugeBarRect(HWND window, const zYzGaugeData* data)
{
    RECT r;
    GetClientRect(window, &r);
    InflateRect(&r, -1, -1);
    if (zYzGaugeHasBezel(window)) {
        // The sum of the steps zYzGaugePaint takes: each bevel plus one pixel, the face plus one,
        // and one for the inner frame. With the default widths of 2 this is 2 * 3 + 2 + 1 + 1 =
        // 10, so with the outer frame the bar starts 11 pixels in.
        int inner = 2 * (data->shadowWidth + 1) + data->bezelFace + 1 + 1;
        InflateRect(&r, -inner, -inner);
    }
    return r;
}

static void zYzGaugeDrawBevelEdge(HDC dc, const POINT* points, HBRUSH brush)
{
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Polygon(dc, points, 4);
    SelectObject(dc, oldBrush);
}

// Draws a bevel of width w just inside rect as four slanted polygons meeting at the corners.
// Raised puts white at the top and left and grey at the bottom and right; sunken swaps them. A
// zero width draws nothing.
static void zYzGaugeDrawBevel(HDC dc, const RECT& rect, int w, BOOL raised)
{
    if (w == 0 || !RectVisible(dc, &rect))
        return;
    int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // At width 1 the top and left edges stop one pixel short of the corners they share with the
    // right and bottom edges.
    int e = w == 1 ? 1 : 0;
    HBRUSH light = (HBRUSH)GetStockObject(WHITE_BRUSH), dark = (HBRUSH)GetStockObject(GRAY_BRUSH);
    // Polygon outlines its shape with the current pen; the null pen leaves just the fill.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const POINT top[4] = {{L, T}, {R - e, T}, {R - w, T + w}, {L + w, T + w}};
    const POINT right[4] = {{R, T}, {R, B}, {R - w, B - w}, {R - w, T + w}};
    const POINT bottom[4] = {{L, B}, {R, B}, {R - w, B - w}, {L + w, B - w}};
    const POINT left[4] = {{L, T}, {L, B - e}, {L + w, B - w}, {L + w, T + w}};
    zYzGaugeDrawBevelEdge(dc, top, raised ? light : dark);
    zYzGaugeDrawBevelEdge(dc, right, raised ? dark : light);
    zYzGaugeDrawBevelEdge(dc, bottom, raised ? dark : light);
    zYzGaugeDrawBevelEdge(dc, left, raised ? light : dark);
    SelectObject(dc, oldPen);
}

static void zYzGaugeDrawFace(HDC dc, const RECT& rect, int f)
{
    if (f == 0)
        return;
    int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    COLORREF old = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    const RECT bands[4] = {{L, T, R, T + f}, {R - f, T, R, B}, {L, T, L + f, B}, {L, B - f, R, B}};
    // With ETO_OPAQUE and a length of zero this fills the band with the background colour and
    // prints no text, so no brush has to be made. The bands overlap at the corners, which does not
    // show in a single colour.
    for (const RECT& band : bands)
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &band, "", 0, nullptr);
    SetBkColor(dc, old);
}

// Paints the whole control into dc, which comes from WM_PAINT or from the sender of
// WM_PRINTCLIENT. The colours and font are put back at the end because that sender goes on using
// its context.
static void zYzGaugePaint(HWND window, HDC dc)
{
    zYzGaugeData* data = zYzGaugeGetData(window);
    if (!data)
        return;
    COLORREF oldText = SetTextColor(dc, data->barColour);
    COLORREF oldBack = SetBkColor(dc, data->backColour);
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RECT r;
    GetClientRect(window, &r);
    FrameRect(dc, &r, black);
    InflateRect(&r, -1, -1);
    if (zYzGaugeHasBezel(window)) {
        int shadow = data->shadowWidth, face = data->bezelFace;
        zYzGaugeDrawBevel(dc, r, shadow, TRUE);
        InflateRect(&r, -(shadow + 1), -(shadow + 1));
        zYzGaugeDrawFace(dc, r, face);
        InflateRect(&r, -(face + 1), -(face + 1));
        zYzGaugeDrawBevel(dc, r, shadow, FALSE);
        InflateRect(&r, -(shadow + 1), -(shadow + 1));
        FrameRect(dc, &r, black);
        InflateRect(&r, -1, -1);
    }

    // A range of 0 counts as 1 to avoid dividing by zero, and a position beyond the range counts
    // as full. The stored values stay as they were set.
    unsigned range = data->range ? data->range : 1;
    unsigned position = data->position < range ? data->position : range;
    int L = r.left, T = r.top, R = r.right, B = r.bottom;
    unsigned W = R > L ? unsigned(R - L) : 0, H = B > T ? unsigned(B - T) : 0;
    // Position 40 of 100 in a bar 200 wide gives dx = 40 * 200 / 100 = 80. As position is at most
    // range, the filled part cannot outgrow the bar.
    int dx = int(position * W / range), dy = int(position * H / range);
    RECT filled, empty;
    // Each case splits the bar at one edge into two rectangles that together cover it completely,
    // which is why repaints need no background erase.
    switch (data->orientation) {
    case ZGO_RIGHT_TO_LEFT:
        filled = {R - dx, T, R, B};
        empty = {L, T, R - dx, B};
        break;
    case ZGO_BOTTOM_TO_TOP:
        filled = {L, B - dy, R, B};
        empty = {L, T, R, B - dy};
        break;
    case ZGO_TOP_TO_BOTTOM:
        filled = {L, T, R, T + dy};
        empty = {L, T + dy, R, B};
        break;
    default:
        filled = {L, T, L + dx, B};
        empty = {L + dx, T, R, B};
        break;
    }

    HGDIOBJ oldFont = SelectObject(dc, data->font);
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", int(position * 100 / range));
    int length = (int)std::strlen(text);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &size);
    int x = L + (int(W) - size.cx) / 2, y = T + (int(H) - size.cy) / 2;
    // The same text twice, so that the part over the bar shows in the opposite colours.
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &empty, text, length, nullptr);
    SetBkColor(dc, data->barColour);
    SetTextColor(dc, data->backColour);
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &filled, text, length, nullptr);
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

static void zYzGaugeRepaintBar(HWND window, const zYzGaugeData* data)
{
    RECT bar = zYzGaugeBarRect(window, data);
    // UpdateWindow then sends WM_PAINT at once, so progress shows even while the caller is busy
    // and not fetching messages.
    InvalidateRect(window, &bar, FALSE);
    UpdateWindow(window);
}

static void zYzGaugeRepaintAll(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

LRESULT CALLBACK zYzGaugeProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    zYzGaugeData* data = zYzGaugeGetData(window);
    // Handled before the null test below, since the record does not exist yet.
    if (message == WM_CREATE) {
        data = new (std::nothrow) zYzGaugeData;
        if (!data)
            return -1;  // no window without its record
        data->range = 100;
        data->position = 0;
        data->orientation = ZGO_LEFT_TO_RIGHT;
        data->shadowWidth = 2;
        data->bezelFace = 2;
        data->font = (HFONT)GetStockObject(SYSTEM_FONT);
        data->barColour = zYzGaugeDefaultBarColour;
        data->backColour = zYzGaugeDefaultBackColour;
        // Must come before the WM_SETFONT below: that message re-enters this procedure, which
        // finds the record through this slot.
        SetWindowLongPtrA(window, 0, (LONG_PTR)data);
        SendMessageA(window, WM_SETFONT, 0, 0);
        return DefWindowProcA(window, message, first, second);
    }
    // Windows sends some messages before WM_CREATE and after WM_DESTROY, when there is no record;
    // they get default handling.
    if (!data)
        return DefWindowProcA(window, message, first, second);

    switch (message) {
    case WM_DESTROY:
        // The slot is cleared first so that later messages, such as WM_NCDESTROY, do not reach the
        // freed record.
        SetWindowLongPtrA(window, 0, 0);
        delete data;
        return 0;
    case ZGM_SETRANGE:
        data->range = (WORD)first;
        zYzGaugeRepaintBar(window, data);
        return 0;
    case ZGM_GETRANGE:
        return data->range;
    case ZGM_SETPOSITION:
        data->position = (WORD)first;
        zYzGaugeRepaintBar(window, data);
        return 0;
    case ZGM_GETPOSITION:
        return data->position;
    case ZGM_DELTAPOSITION:
        // The cast keeps the low 16 bits, so a negative step works as well: position 40 with -5 in
        // wParam becomes 35.
        data->position = (WORD)(data->position + first);
        zYzGaugeRepaintBar(window, data);
        return 0;
    case ZGM_SETORIENTATION:
        data->orientation = (WORD)first;
        zYzGaugeRepaintBar(window, data);
        return 0;
    case ZGM_GETORIENTATION:
        return data->orientation;
    case ZGM_SETBARCOLOUR:
        data->barColour = (COLORREF)second;
        return 0;
    case ZGM_GETBARCOLOUR:
        return data->barColour;
    case ZGM_SETBACKCOLOUR:
        data->backColour = (COLORREF)second;
        return 0;
    case ZGM_GETBACKCOLOUR:
        return data->backColour;
    case ZGM_SETSHADOWWIDTH:
        data->shadowWidth = (WORD)first;
        zYzGaugeRepaintAll(window);
        return 0;
    case ZGM_GETSHADOWWIDTH:
        return data->shadowWidth;
    case ZGM_SETBEZELFACE:
        data->bezelFace = (WORD)first;
        zYzGaugeRepaintAll(window);
        return 0;
    case ZGM_GETBEZELFACE:
        return data->bezelFace;
    case WM_SETFONT:
        data->font = first ? (HFONT)first : (HFONT)GetStockObject(SYSTEM_FONT);
        if (second) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
        return 0;
    case WM_GETFONT:
        // By convention a reply of 0 to WM_GETFONT means the system font.
        return data->font == (HFONT)GetStockObject(SYSTEM_FONT) ? 0 : (LRESULT)data->font;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(window, &ps))
            zYzGaugePaint(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        zYzGaugePaint(window, (HDC)first);
        return 0;
    }
    return DefWindowProcA(window, message, first, second);
}
