/*
 * Gives a window a thin caption bar along its top or left side, drawn and handled in the
 * non-client area. The window procedure reserves the strip in WM_NCCALCSIZE, paints it after the
 * default frame and turns hits on it into the standard caption and button codes. Painting, hit
 * testing and button tracking take their rectangles from the same functions, which work in screen
 * coordinates, so a change there moves the picture and the mouse areas together. The thickness and
 * the menu flag are window properties that live from WM_NCCREATE to WM_NCDESTROY.
 */
#include "windows/qzTinyCaption.h"

#include "windows/qzWindowPeer.h"

#include <cstring>

static const char* const qzSizeProperty = "ibSize";
// Non-zero once a press on the system menu button has opened the menu; the next press there then
// only clears it.
static const char* const qzFlagProperty = "ibFlag";

// Whether the bar shows the window title (window systems from 3.10 on).
static Bool qzTinyCaptionText = TRUE;

// Both bits lie in the low word of the style, which Windows leaves to the window class, so a class
// using this procedure cannot give them another meaning. If both are set, the bar is vertical.
static const DWORD qzVerticalBar = 0x8000;
static const DWORD qzHorizontalBar = 0x4000;
static const COLORREF qzButtonFace = RGB(192, 192, 192);
static const COLORREF qzButtonShadow = RGB(128, 128, 128);

static DWORD qzStyleOf(HWND h) { return (DWORD)GetWindowLongPtrA(h, GWL_STYLE); }

Bool qzHasTinyCaption(HWND h) { return h && (qzStyleOf(h) & (qzVerticalBar | qzHorizontalBar)) ? TRUE : FALSE; }

static Bool qzIsVertical(HWND h) { return (qzStyleOf(h) & qzVerticalBar) != 0; }

// The bar thickness.
static int qzBarSize(HWND h) { return (int)(intptr_t)GetPropA(h, qzSizeProperty); }

// The property holds one less than the size callers deal in: setting 12 stores 11, and this
// returns 12 again.
int qzGetTinyCaptionSize(HWND h) { return qzBarSize(h) + 1; }

Bool qzSetTinyCaptionSize(HWND h, int size)
{
    if (size == 0)
        return FALSE;
    SetPropA(h, qzSizeProperty, (HANDLE)(intptr_t)(size - 1));
    // Nothing is moved or resized. SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, so that the
    // client area makes room for the new thickness.
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

static void qzFrameWidths(HWND h, int* cx, int* cy)
{
    // The first match decides. Sizing and modal frames often carry WS_BORDER too and would be
    // measured too thin if that were tested first.
    DWORD style = qzStyleOf(h);
    if (style & WS_THICKFRAME) {
        *cx = GetSystemMetrics(SM_CXFRAME);
        *cy = GetSystemMetrics(SM_CYFRAME);
    } else if (style & DS_MODALFRAME) {
        *cx = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME);
        *cy = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        *cx = GetSystemMetrics(SM_CXBORDER);
        *cy = GetSystemMetrics(SM_CYBORDER);
    } else {
        *cx = *cy = 0;
    }
}

// Turns a client rectangle into the window rectangle around it, the reverse of WM_NCCALCSIZE. With
// a frame of 1 and a horizontal bar of 11, (0,0)-(100,50) becomes (-1,-12)-(101,51).
void qzTinyCaptionAdjustWindowRect(HWND h, RECT* r)
{
    int cx, cy;
    qzFrameWidths(h, &cx, &cy);
    InflateRect(r, cx, cy);
    if (qzIsVertical(h))
        r->left -= qzBarSize(h);
    else
        r->top -= qzBarSize(h);
}

// The bar lies just inside the frame. A window at (100,100)-(300,200) with a frame of 4 and a
// horizontal bar of 11 gives (104,104)-(296,115). Without a bar style the result is empty, which
// callers test for.
void qzTinyCaptionBarRect(HWND h, RECT* r)
{
    SetRectEmpty(r);
    if (!qzHasTinyCaption(h))
        return;
    int cx, cy;
    qzFrameWidths(h, &cx, &cy);
    GetWindowRect(h, r);
    InflateRect(r, -cx, -cy);
    int s = qzBarSize(h);
    if (qzIsVertical(h))
        r->right = r->left + s;
    else
        r->bottom = r->top + s;
}

void qzTinyCaptionSysMenuRect(HWND h, RECT* r)
{
    if (!(qzStyleOf(h) & WS_SYSMENU)) {
        SetRectEmpty(r);
        return;
    }
    qzTinyCaptionBarRect(h, r);
    if (IsRectEmpty(r))
        return;
    int s = qzBarSize(h);
    if (qzIsVertical(h))
        r->bottom = r->top + s;
    else
        r->right = r->left + s;
    // Two edges give up a pixel: one for the dividing line drawn beyond the button, the other for
    // the separator along the client side. A bar of 11 leaves a 10x10 button.
    r->right--;
    r->bottom--;
}

// Button slot n counted from the bar's far end.
static void qzButtonSlot(HWND h, int n, RECT* r)
{
    qzTinyCaptionBarRect(h, r);
    if (IsRectEmpty(r))
        return;
    int s = qzBarSize(h);
    if (qzIsVertical(h)) {
        int end = r->bottom;
        r->top = end - n * s + 1;
        r->bottom = end - (n - 1) * s;
    } else {
        // With the bar ending at 296 and a thickness of 11, slot 1 covers 286 to 296 and slot 2
        // covers 275 to 285. The extra 1 keeps the pixel before each slot free for its dividing
        // line.
        int end = r->right;
        r->left = end - n * s + 1;
        r->right = end - (n - 1) * s;
    }
}

void qzTinyCaptionMaximizeRect(HWND h, RECT* r)
{
    if (!(qzStyleOf(h) & WS_MAXIMIZEBOX)) {
        SetRectEmpty(r);
        return;
    }
    qzButtonSlot(h, 1, r);
}

void qzTinyCaptionMinimizeRect(HWND h, RECT* r)
{
    DWORD style = qzStyleOf(h);
    if (!(style & WS_MINIMIZEBOX)) {
        SetRectEmpty(r);
        return;
    }
    // The maximise button has the slot at the very end; without it the minimise button moves
    // there. qzPaintBar reserves space by the same count, so the two must change together.
    qzButtonSlot(h, (style & WS_MAXIMIZEBOX) ? 2 : 1, r);
}

// ---------------------------------------------------------------------------------------------
// Painting

static void qzFill(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A window DC has its origin at the window's top left corner, while the rectangle functions give
// screen coordinates.
static void qzToWindow(HWND h, RECT* r)
{
    RECT w;
    GetWindowRect(h, &w);
    OffsetRect(r, -w.left, -w.top);
}

static void qzDrawSysMenuButton(HDC given, HWND h, Bool pressed)
{
    RECT b;
    qzTinyCaptionSysMenuRect(h, &b);
    if (IsRectEmpty(&b))
        return;
    qzToWindow(h, &b);
    // A DC passed in stays the caller's; one fetched here is released at the end.
    HDC dc = given ? given : GetWindowDC(h);
    int s = qzBarSize(h);
    qzFill(dc, b, GetNearestColor(dc, qzButtonFace));
    RECT line = b;
    if (qzIsVertical(h)) {
        line.top = b.bottom;
        line.bottom = b.bottom + 1;
    } else {
        line.left = b.right;
        line.right = b.right + 1;
    }
    qzFill(dc, line, GetSysColor(COLOR_WINDOWFRAME));
    if (s > 4) {
        // The order builds the dash: shadow first, then a black box one pixel up and left, then
        // its white inside. For a button at (4,4)-(14,14) and a bar of 11, these are
        // (7,9)-(13,12), (6,8)-(12,11) and (7,9)-(11,10).
        RECT dash = {b.left + 3, b.top + (s - 1) / 2, b.right - 1, b.top + (s - 1) / 2 + 3};
        qzFill(dc, dash, qzButtonShadow);
        OffsetRect(&dash, -1, -1);
        qzFill(dc, dash, RGB(0, 0, 0));
        InflateRect(&dash, -1, -1);
        qzFill(dc, dash, RGB(255, 255, 255));
    }
    if (pressed)
        InvertRect(dc, &b);
    if (!given)
        ReleaseDC(h, dc);
}

static void qzDrawGlyphRow(HDC dc, int cx, int i, int y)
{
    // Row i is 2i - 1 pixels wide, so rows 1, 2 and 3 measure 1, 3 and 5 and stack into a triangle
    // around one axis.
    RECT row = {cx - i, y, cx + i - 1, y + 1};
    qzFill(dc, row, RGB(0, 0, 0));
}

static void qzDrawMinMaxButton(HDC given, HWND h, Bool minimise, Bool pressed)
{
    RECT b;
    if (minimise)
        qzTinyCaptionMinimizeRect(h, &b);
    else
        qzTinyCaptionMaximizeRect(h, &b);
    if (IsRectEmpty(&b))
        return;
    qzToWindow(h, &b);
    HDC dc = given ? given : GetWindowDC(h);
    int s = qzBarSize(h);
    int t = s < 20 ? 1 : 2;
    Bool vertical = qzIsVertical(h);
    // The dividing line goes into the pixel that qzButtonSlot left free, and the button gives up
    // its last pixel on the client side, where the bar's separator runs.
    RECT line = b;
    if (vertical) {
        line.bottom = b.top;
        line.top = b.top - 1;
        b.right--;
    } else {
        line.right = b.left;
        line.left = b.left - 1;
        b.bottom--;
    }
    qzFill(dc, line, GetSysColor(COLOR_WINDOWFRAME));
    qzFill(dc, b, qzButtonFace);
    RECT glyph = b;
    if (pressed) {
        RECT band = {b.left, b.top, b.left + t, b.bottom};
        qzFill(dc, band, qzButtonShadow);
        band = {b.left, b.top, b.right, b.top + t};
        qzFill(dc, band, qzButtonShadow);
        // The glyph starts further right and down than on the raised button, which makes the
        // button seem to sink.
        glyph.left += 2 * t;
        glyph.top += 2 * t;
    } else {
        int shadow = s > 20 ? 2 : 1;
        RECT edge = {b.left, b.top, b.left + 1, b.bottom};
        qzFill(dc, edge, RGB(255, 255, 255));
        edge = {b.left, b.top, b.right, b.top + 1};
        qzFill(dc, edge, RGB(255, 255, 255));
        edge = {b.right - shadow, b.top, b.right, b.bottom};
        qzFill(dc, edge, qzButtonShadow);
        edge = {b.left, b.bottom - shadow, b.right, b.bottom};
        qzFill(dc, edge, qzButtonShadow);
        glyph.left += 1;
        glyph.top += 1;
        glyph.right -= t;
        glyph.bottom -= t;
    }
    // Shrinks a glyph area that is at least half a standard caption wide. With a caption height of
    // 20 and an area of 14, c is -4, each side moves in by 3 and 8 pixels remain.
    int c = GetSystemMetrics(SM_CYCAPTION) / 2 - (glyph.right - glyph.left);
    if (c <= 0)
        InflateRect(&glyph, c / 2 - 1, c / 2 - 1);
    int width = glyph.right - glyph.left, height = glyph.bottom - glyph.top;
    int cx = glyph.left + (width + 1) / 2;
    int rows = height / 2;
    if (minimise) {
        // Counting upwards from the bottom puts the narrowest row lowest, so the triangle points
        // down.
        int y0 = glyph.bottom - (height - 1) / 4;
        for (int i = 1; i <= rows; i++)
            qzDrawGlyphRow(dc, cx, i, y0 - i);
    } else if (IsZoomed(h)) {
        // A maximised window shows two triangles, one pointing up above one pointing down. With 3
        // rows they fill y0 + 1 to y0 + 3 and y0 + 5 to y0 + 7, leaving one row between them.
        int y0 = glyph.top + (height - 1) / 8 - 2;
        for (int i = 1; i <= rows; i++) {
            qzDrawGlyphRow(dc, cx, i, y0 + i);
            qzDrawGlyphRow(dc, cx, i, y0 + 2 * rows + 2 - i);
        }
    } else {
        int y0 = glyph.top + (height - 1) / 4;
        for (int i = 1; i <= rows; i++)
            qzDrawGlyphRow(dc, cx, i, y0 + i);
    }
    if (!given)
        ReleaseDC(h, dc);
}

static void qzPaintBar(HDC dc, HWND h, Bool active)
{
    RECT r;
    qzTinyCaptionBarRect(h, &r);
    if (IsRectEmpty(&r))
        return;
    qzToWindow(h, &r);
    DWORD style = qzStyleOf(h);
    Bool vertical = qzIsVertical(h);
    int s = qzBarSize(h);
    COLORREF textColour = GetSysColor(active || !qzTinyCaptionText ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    COLORREF fill = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldText = SetTextColor(dc, textColour);

    // t becomes the stretch between the system menu button and the buttons at the far end; the
    // fill and the title both keep to it.
    RECT t = r;
    if (style & WS_SYSMENU) {
        if (vertical)
            t.top += s;
        else
            t.left += s;
    }
    int buttons = ((style & WS_MAXIMIZEBOX) ? 1 : 0) + ((style & WS_MINIMIZEBOX) ? 1 : 0);
    if (vertical)
        t.bottom -= buttons * s;
    else
        t.right -= buttons * s;

    // The line on the client side belongs to the whole bar, so it also runs past the buttons, and
    // the body below stops one pixel short of it.
    RECT separator = r;
    if (vertical)
        separator.left = r.right - 1;
    else
        separator.top = r.bottom - 1;
    qzFill(dc, separator, GetSysColor(COLOR_WINDOWFRAME));
    RECT body = t;
    if (vertical)
        body.right--;
    else
        body.bottom--;
    qzFill(dc, body, fill);

    if (qzTinyCaptionText) {
        char title[256];
        int length = GetWindowTextA(h, title, sizeof title);
        if (length > 0) {
            LOGFONTA lf;
            memset(&lf, 0, sizeof lf);
            // A negative height asks GDI for a character height instead of a cell height: a bar of
            // 11 gives letters 8 pixels high, which leaves space around them.
            lf.lfHeight = 3 - s;
            lf.lfWeight = s >= 20 ? FW_BOLD : FW_NORMAL;
            lf.lfCharSet = ANSI_CHARSET;
            lf.lfQuality = DEFAULT_QUALITY;
            lf.lfClipPrecision = 0x12;
            if (vertical) {
                lf.lfPitchAndFamily = 0x24;
                // Angles are in tenths of a degree, so 900 turns the title a quarter turn to read
                // from bottom to top.
                lf.lfEscapement = lf.lfOrientation = 900;
                strcpy(lf.lfFaceName, "Arial");
            } else {
                lf.lfPitchAndFamily = 0x20;
            }
            HFONT font = CreateFontIndirectA(&lf);
            HGDIOBJ previous = SelectObject(dc, font);
            SIZE extent;
            GetTextExtentPoint32A(dc, title, length, &extent);
            HRGN clip = CreateRectRgnIndirect(&t);
            // A long title is cut off at t and cannot run over the buttons. The clipping is lifted
            // again before they are drawn.
            SelectClipRgn(dc, clip);
            if (vertical) {
                TEXTMETRICA metrics;
                GetTextMetricsA(dc, &metrics);
                // Only vector and TrueType fonts turn.
                if (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) {
                    // In turned text the extent's height lies across the bar and its width along
                    // it, and y is where the text starts at the bottom. A title of 60 in a stretch
                    // of 100 starts 20 above the end; one that is too long starts at the end, so
                    // its beginning stays visible.
                    int x = t.left + ((t.right - t.left) - extent.cy) / 2 - 1;
                    int y = t.bottom - ((t.bottom - t.top) - extent.cx) / 2;
                    if (t.bottom < y)
                        y = t.bottom;
                    TextOutA(dc, x, y, title, length);
                }
            } else {
                int x = t.left + ((t.right - t.left) - extent.cx) / 2;
                if (x < t.left)
                    x = t.left;
                int y = t.top + ((t.bottom - t.top) - extent.cy) / 2;
                TextOutA(dc, x, y, title, length);
            }
            SelectClipRgn(dc, nullptr);
            DeleteObject(clip);
            // The old font goes back first, because GDI objects must not be deleted while selected
            // into a DC.
            SelectObject(dc, previous);
            DeleteObject(font);
        }
    }
    qzDrawSysMenuButton(dc, h, FALSE);
    qzDrawMinMaxButton(dc, h, TRUE, FALSE);
    qzDrawMinMaxButton(dc, h, FALSE, FALSE);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
}

// ---------------------------------------------------------------------------------------------
// Buttons and the system menu

// Draws the button pressed while the mouse is over it until the left button goes up; TRUE when
// it went up inside. Waits for mouse messages while none is queued, and gives up when the
// capture goes elsewhere.
static Bool qzTrackButton(HWND h, Bool minimise)
{
    RECT b;
    if (minimise)
        qzTinyCaptionMinimizeRect(h, &b);
    else
        qzTinyCaptionMaximizeRect(h, &b);
    Bool pressed = TRUE;
    qzDrawMinMaxButton(nullptr, h, minimise, TRUE);
    SetCapture(h);
    Bool inside = FALSE;
    for (;;) {
        MSG message;
        // Takes the thread's mouse messages off the queue without dispatching them, so no other
        // window reacts to the mouse during tracking.
        if (!PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (GetCapture() != h)
                break;
            WaitMessage();
            continue;
        }
        // The bar lies outside the client area, so client coordinates here can be negative. The
        // short casts keep the sign: without them -5 would read as 65531 and miss the button.
        POINT p = {(short)LOWORD(message.lParam), (short)HIWORD(message.lParam)};
        ClientToScreen(message.hwnd ? message.hwnd : h, &p);
        inside = PtInRect(&b, p);
        if (message.message == WM_LBUTTONUP)
            break;
        // Redraws only when the mouse crosses the button's edge, which avoids flicker on every
        // move.
        if (message.message == WM_MOUSEMOVE && inside != pressed) {
            pressed = inside;
            qzDrawMinMaxButton(nullptr, h, minimise, pressed);
        }
    }
    if (pressed)
        qzDrawMinMaxButton(nullptr, h, minimise, FALSE);
    ReleaseCapture();
    return inside;
}

static Bool qzShowSystemMenu(HWND h)
{
    DWORD style = qzStyleOf(h);
    if (!(style & WS_SYSMENU))
        return FALSE;
    qzDrawSysMenuButton(nullptr, h, TRUE);
    // The popup opens at the client area's top left corner, shifted one pixel onto the bar so that
    // it covers the separator.
    POINT p = qzIsVertical(h) ? POINT{-1, 0} : POINT{0, -1};
    ClientToScreen(h, &p);
    HMENU menu = GetSystemMenu(h, FALSE);
    Bool zoomed = IsZoomed(h), iconic = IsIconic(h);
    Bool plain = !zoomed && !iconic;
    // The item states are worked out again at each opening. A maximised window, for instance, can
    // be restored but not moved or sized.
    auto state = [](Bool on) { return (UINT)(MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    EnableMenuItem(menu, SC_RESTORE, state(zoomed));
    EnableMenuItem(menu, SC_MOVE, state(plain && (style & (WS_BORDER | WS_DLGFRAME))));
    EnableMenuItem(menu, SC_SIZE, state(plain && (style & WS_THICKFRAME)));
    EnableMenuItem(menu, SC_MINIMIZE, state((style & WS_MINIMIZEBOX) != 0));
    EnableMenuItem(menu, SC_MAXIMIZE, state((style & WS_MAXIMIZEBOX) || iconic));
    // The call returns only when the menu has closed, so the button stays pressed for as long as
    // the menu is up.
    TrackPopupMenu(menu, TPM_LEFTBUTTON, p.x, p.y, 0, h, nullptr);
    qzDrawSysMenuButton(nullptr, h, FALSE);
    return TRUE;
}

static void qzSetFlag(HWND h, int value) { SetPropA(h, qzFlagProperty, (HANDLE)(intptr_t)value); }

// ---------------------------------------------------------------------------------------------
// The procedure

LRESULT CALLBACK qzTinyCaptionWndProc(HWND h, UINT message, WPARAM first, LPARAM second)
{
    Bool tiny = qzHasTinyCaption(h);
    switch (message) {
    case WM_NCCREATE: {
        // The default thickness is half a standard caption plus one, so a caption of 23 gives 12.
        // It has to be stored now, since the WM_NCCALCSIZE that follows during creation already
        // reads it.
        SetPropA(h, qzSizeProperty, (HANDLE)(intptr_t)(GetSystemMetrics(SM_CYCAPTION) / 2 + 1));
        qzSetFlag(h, 0);
        DWORD version = GetVersion();
        // GetVersion keeps the major number in the low byte and the minor in the next, so a low
        // word of 0x0A03 reads as 3 and 10.
        int major = LOBYTE(LOWORD(version)), minor = HIBYTE(LOWORD(version));
        qzTinyCaptionText = major > 3 || (major == 3 && minor >= 10);
        // The standard caption goes, the border stays.
        if (tiny && (qzStyleOf(h) & WS_DLGFRAME))
            SetWindowLongPtrA(h, GWL_STYLE, (LONG_PTR)(qzStyleOf(h) & ~(DWORD)WS_DLGFRAME));
        return DefWindowProcA(h, message, first, second);
    }
    case WM_NCDESTROY:
        // Properties have to be removed before the window is gone. WM_NCDESTROY is its last
        // message, so the size remains readable up to here.
        RemovePropA(h, qzSizeProperty);
        RemovePropA(h, qzFlagProperty);
        return DefWindowProcA(h, message, first, second);
    case WM_NCCALCSIZE: {
        LRESULT result = DefWindowProcA(h, message, first, second);
        if (tiny && !IsIconic(h)) {
            // The default procedure has already taken off the frame, so only the bar is left to
            // subtract. The cast suits both forms of the message, as NCCALCSIZE_PARAMS begins with
            // the same rectangle.
            RECT* proposed = (RECT*)second;
            if (qzIsVertical(h))
                proposed->left += qzBarSize(h);
            else
                proposed->top += qzBarSize(h);
        }
        return result;
    }
    case WM_GETMINMAXINFO:
        if (tiny && (qzStyleOf(h) & WS_THICKFRAME)) {
            MINMAXINFO* info = (MINMAXINFO*)second;
            RECT menu, minimise;
            qzTinyCaptionSysMenuRect(h, &menu);
            qzTinyCaptionMinimizeRect(h, &minimise);
            int s = qzBarSize(h);
            // Keeps the buttons from overlapping at the smallest size. With a bar of 11 and both
            // buttons present, B is 10 + 2 * 10 = 30 and the minimum length 22 + 30 = 52. An
            // absent button has an empty rectangle and adds nothing.
            int B = (menu.right - menu.left) + 2 * (minimise.right - minimise.left);
            if (qzIsVertical(h)) {
                info->ptMinTrackSize.x = 2 * GetSystemMetrics(SM_CXFRAME) + s - 1;
                info->ptMinTrackSize.y = 2 * s + B;
            } else {
                info->ptMinTrackSize.x = 2 * s + B;
                info->ptMinTrackSize.y = 2 * GetSystemMetrics(SM_CYFRAME) + s - 1;
            }
        }
        return DefWindowProcA(h, message, first, second);
    case WM_NCHITTEST: {
        LRESULT hit = DefWindowProcA(h, message, first, second);
        // Only points the default procedure cannot place are looked up in the bar, so the borders
        // keep their sizing codes. What is on the bar but on no button counts as caption, which
        // lets the default procedure drag the window.
        if (tiny && !IsIconic(h) && hit == HTNOWHERE) {
            POINT p = {(short)LOWORD(second), (short)HIWORD(second)};
            RECT r;
            qzTinyCaptionBarRect(h, &r);
            if (PtInRect(&r, p)) {
                hit = HTCAPTION;
                qzTinyCaptionSysMenuRect(h, &r);
                if (PtInRect(&r, p)) {
                    hit = HTSYSMENU;
                } else {
                    qzTinyCaptionMinimizeRect(h, &r);
                    if (PtInRect(&r, p)) {
                        hit = HTMINBUTTON;
                    } else {
                        qzTinyCaptionMaximizeRect(h, &r);
                        if (PtInRect(&r, p))
                            hit = HTMAXBUTTON;
                    }
                }
            }
        }
        // Once the mouse is anywhere but on the system menu button the flag is dropped, so the
        // next press there opens the menu again.
        if (hit != HTSYSMENU)
            qzSetFlag(h, 0);
        return hit;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
        if (IsIconic(h))
            return DefWindowProcA(h, message, first, second);
        // The default painting comes first; done afterwards, it could draw over the bar.
        LRESULT result = DefWindowProcA(h, message, first, second);
        if (tiny) {
            // WM_NCACTIVATE carries the coming state in its first parameter, while a plain repaint
            // has to ask which window is active.
            Bool active = message == WM_NCPAINT ? GetActiveWindow() == h : first != 0;
            HDC dc = GetWindowDC(h);
            qzPaintBar(dc, h, active);
            ReleaseDC(h, dc);
        }
        return result;
    }
    case WM_NCLBUTTONDOWN:
        if (!tiny || IsIconic(h))
            return DefWindowProcA(h, message, first, second);
        // Presses on the three buttons end here with 0, which keeps the default procedure from
        // starting its own button handling. Minimise and maximise act only if the mouse button is
        // released inside.
        switch (first) {
        case HTSYSMENU:
            // A second press on the button while its menu is up closes it without reopening.
            if ((intptr_t)GetPropA(h, qzFlagProperty) || !qzShowSystemMenu(h))
                qzSetFlag(h, 0);
            else
                qzSetFlag(h, 1);
            return 0;
        case HTMINBUTTON:
            if (qzTrackButton(h, TRUE))
                SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, second);
            return 0;
        case HTMAXBUTTON:
            if (qzTrackButton(h, FALSE))
                SendMessageA(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, second);
            return 0;
        default:
            return DefWindowProcA(h, message, first, second);
        }
    case WM_NCLBUTTONDBLCLK:
        if (first == HTSYSMENU && tiny && !IsIconic(h)) {
            SendMessageA(h, WM_CLOSE, 0, 0);
            return 0;
        }
        return DefWindowProcA(h, message, first, second);
    case WM_SYSCHAR:
        // Alt+Space arrives as this character and opens the menu at the tiny bar. Other characters
        // go on to the key handling below.
        if (first == ' ' && tiny) {
            qzShowSystemMenu(h);
            return 0;
        }
        [[fallthrough]];
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        // Without the system-menu style the default procedure opens no standard system menu.
        DWORD style = qzStyleOf(h);
        SetWindowLongPtrA(h, GWL_STYLE, (LONG_PTR)(style & ~(DWORD)WS_SYSMENU));
        LRESULT result = DefWindowProcA(h, message, first, second);
        // A key such as Alt+F4 can destroy the window inside the default procedure, so the handle
        // is checked before the style is put back.
        if (IsWindow(h))
            SetWindowLongPtrA(h, GWL_STYLE, (LONG_PTR)style);
        return result;
    }
    case WM_COMMAND:
        // The popup reports its choice as a command. System command numbers start at 0xF000, so
        // these are posted on as WM_SYSCOMMAND, where the default procedure carries them out.
        if (first > 0xEFFF)
            PostMessageA(h, WM_SYSCOMMAND, first, second);
        return DefWindowProcA(h, message, first, second);
    default:
        return DefWindowProcA(h, message, first, second);
    }
}

// Lets a window peer use the same procedure. Whatever is not handled there ends in DefWindowProcA
// and does not come back to the peer.
LRESULT qzTinyCaptionPeerProc(qzWindowPeer* peer, UINT message, WPARAM first, LPARAM second)
{
    return qzTinyCaptionWndProc(peer->GetHWND(), message, first, second);
}
