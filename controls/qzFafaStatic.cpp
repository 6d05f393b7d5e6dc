// "FafaStatic": static texts, bitmaps, sunken fields and group frames. It never takes the mouse.
#include "controls/qzFafa.h"

// Paints a passive control whose look is chosen by the kind bits of its window style, with
// alignment codes packed into the same word. FafaStaticProc answers a few messages itself and
// offers the rest to FafaCommonMessage, passing FafaPaintStatic as the painter. The painter
// selects the font first, since text is measured with whatever font the DC holds, and draws
// border, field or frame before the content that goes on top. FafaAlign places texts and bitmaps
// alike, and the frame drawing repeats its offsets.
static int FafaHorizontal(LONG_PTR style) { return (int)((style >> 4) & 3); }
// Both codes are two bits, 0 to 3: for 0x90, (0x90 >> 4) & 3 gives horizontal 1 (centred) and
// (0x90 >> 6) & 3 gives vertical 2 (bottom).
static int FafaVertical(LONG_PTR style) { return (int)((style >> 6) & 3); }

// Places a box of the size at the alignment: 6 pixels from the edges it is aligned to; flush
// places use the given values.
static POINT FafaAlign(const RECT& r, int width, int height, int horizontal, int vertical, int flushX, int flushY,
                       int topInset)
{
    POINT p;
    switch (horizontal) {
    case 0: p.x = r.left + 6; break;
    // With r from 0 to 100 and width 40, code 0 gives x 6, code 1 gives 30 and code 2 gives 54.
    case 1: p.x = (r.left + r.right - width) / 2; break;
    case 2: p.x = r.right - width - 6; break;
    default: p.x = flushX; break;
    }
    switch (vertical) {
    // topInset is a final y, not an offset, so a caller that wants it relative to the rectangle
    // adds r.top itself.
    case 0: p.y = topInset; break;
    case 1: p.y = (r.top + r.bottom - height) / 2; break;
    case 2: p.y = r.bottom - height - 6; break;
    default: p.y = flushY; break;
    }
    return p;
}

static SIZE FafaMeasure(HDC dc, const char* text)
{
    RECT m = {0, 0, 0, 0};
    // DT_CALCRECT measures without drawing. DT_NOPREFIX has to match the later drawing call,
    // otherwise an ampersand would be measured differently from how it is shown.
    DrawTextA(dc, text, -1, &m, DT_CALCRECT | DT_NOPREFIX);
    SIZE s = {m.right - m.left, m.bottom - m.top};
    return s;
}

static void FafaDrawStaticText(HDC dc, const RECT& r, const char* text, LONG_PTR style)
{
    if (!*text)
        return;
    SIZE s = FafaMeasure(dc, text);
    // Top alignment is 6 from the client top and flush top the very top, whatever the rectangle.
    POINT p = FafaAlign(r, s.cx, s.cy, FafaHorizontal(style), FafaVertical(style), r.left, 0, 6);
    RECT box = {p.x, p.y, p.x + s.cx, p.y + s.cy};
    // Blanks the area behind the text, which is how a caption interrupts the frame line drawn
    // before it.
    FillRect(dc, &box, fafaWindowBrush);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, fafaWindowTextColour);
    DrawTextA(dc, text, -1, &box, DT_NOPREFIX | DT_NOCLIP);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

static void FafaDrawAlignedBitmap(HDC dc, const RECT& r, HBITMAP bitmap, int width, int height, LONG_PTR style)
{
    POINT p = FafaAlign(r, width, height, FafaHorizontal(style), FafaVertical(style), 3, 3, r.top + 6);
    FafaDrawBitmap(dc, bitmap, p.x, p.y, width, height);
}

static void FafaDrawAlignedResourceBitmap(HDC dc, const RECT& r, const char* text, LONG_PTR style)
{
    HBITMAP bitmap = FafaLoadBitmap(FafaParseNumber(text));
    if (!bitmap)
        return;
    BITMAP bm;
    // This bitmap was loaded for one painting and is deleted below; the one from FafaGetBitmap is
    // drawn without being deleted.
    if (GetObjectA(bitmap, sizeof bm, &bm))
        FafaDrawAlignedBitmap(dc, r, bitmap, bm.bmWidth, bm.bmHeight, style);
    DeleteObject(bitmap);
}

static void FafaDrawBox(HDC dc, const RECT& r, HPEN pen)
{
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, fafaWindowBrush);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

static void FafaDrawBorderBox(HDC dc, const RECT& r) { FafaDrawBox(dc, r, fafaDarkPen); }

static void FafaDrawField(HDC dc, const RECT& r)
{
    FafaDrawBox(dc, r, fafaLightPen);
    HGDIOBJ oldPen = SelectObject(dc, fafaMidPen);
    // Goes over the left and top edges; the bottom and right ones keep fafaLightPen, which makes
    // the field look sunken.
    POINT p[3] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}};
    Polyline(dc, p, 3);
    SelectObject(dc, oldPen);
}

static void FafaDrawFrame(HDC dc, const RECT& r, const char* text, LONG_PTR style)
{
    // Without a caption the frame takes its full height, as if the caption were centred, and hh
    // goes unused.
    int position = *text ? FafaVertical(style) : 1;
    int hh = FafaMeasure(dc, text).cy / 2;
    RECT f = {4, 4, r.right - 2, r.bottom - 2};
    // The lines run through the middle of the caption. A text 16 pixels high spans y 6 to 22: hh
    // is 8, f.top 15, and the second rectangle starts at 14. At the bottom, with r.bottom 100, the
    // text spans 78 to 94 and the lines fall at 86 and 85.
    if (position == 0)
        f.top = hh + 7;
    else if (position == 2)
        f.bottom = r.bottom - hh - 5;
    BOOL etched = (style & FAFA_KIND_MASK) == FS_FRAME_ETCHED;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, etched ? fafaLightPen : fafaMidPen);
    Rectangle(dc, f.left, f.top, f.right, f.bottom);
    // The second rectangle lies one pixel up and left of the first; swapping the two pens is what
    // turns etched into raised.
    SelectObject(dc, etched ? fafaMidPen : fafaLightPen);
    Rectangle(dc, f.left - 1, f.top - 1, f.right - 1, f.bottom - 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

static void FafaPaintStatic(HWND window, HDC dc)
{
    RECT r;
    GetClientRect(window, &r);
    HFONT font = FafaGetFont(window);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    char text[257];
    FafaReadText(window, text);
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    // Frame captions lie 3 pixels further in at both sides. FafaRedrawCaption narrows by the same
    // amount, so a new caption lands where painting would put it.
    RECT narrowed = {r.left + 3, r.top, r.right - 3, r.bottom};
    switch (style & FAFA_KIND_MASK) {
    case FS_TEXT:
        if (style & WS_BORDER)
            FafaDrawBorderBox(dc, r);
        FafaDrawStaticText(dc, r, text, style);
        break;
    case FS_BITMAP: {
        if (style & WS_BORDER)
            FafaDrawBorderBox(dc, r);
        int w, h;
        if (HBITMAP stored = FafaGetBitmap(window, &w, &h))
            FafaDrawAlignedBitmap(dc, r, stored, w, h, style);
        else
            FafaDrawAlignedResourceBitmap(dc, r, text, style);
        break;
    }
    case FS_FIELD_TEXT:
        FafaDrawField(dc, r);
        FafaDrawStaticText(dc, r, text, style);
        break;
    case FS_FIELD_BITMAP:
        FafaDrawField(dc, r);
        FafaDrawAlignedResourceBitmap(dc, r, text, style);
        break;
    case FS_FRAME_ETCHED:
    case FS_FRAME_RAISED:
        FafaDrawFrame(dc, r, text, style);
        FafaDrawStaticText(dc, narrowed, text, style);
        break;
    default:
        break;
    }
    if (style & WS_DISABLED)
        FafaGreyOut(window, dc, 6);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// Draws a new caption of a frame at once, over the old one.
static void FafaRedrawCaption(HWND window, const char* text)
{
    HDC dc = GetDC(window);
    if (!dc)
        return;
    HFONT font = FafaGetFont(window);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    RECT r;
    GetClientRect(window, &r);
    r.left += 3;
    r.right -= 3;
    FafaDrawStaticText(dc, r, text ? text : "", GetWindowLongPtrA(window, GWL_STYLE));
    if (oldFont)
        SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
}

LRESULT CALLBACK FafaStaticProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    switch (message) {
    case WM_CREATE:
        FafaSetFont(window, nullptr);
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case FAFA_GETKIND:
        return FAFA_KIND_STATIC;
    case FAFA_SETBITMAP:
        FafaSetBitmap(window, first, second, FafaPaintStatic);
        return 0;
    case WM_SETTEXT:
        // Relies on the frame kinds having the highest numbers. Other kinds are merely marked for
        // repainting, which happens after DefWindowProcA has stored the new text; a frame draws
        // from the message's text because the window still holds the old one.
        if ((GetWindowLongPtrA(window, GWL_STYLE) & FAFA_KIND_MASK) < FS_FRAME_ETCHED)
            InvalidateRect(window, nullptr, TRUE);
        else
            FafaRedrawCaption(window, (const char*)second);
        return DefWindowProcA(window, message, first, second);
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    LRESULT result;
    if (FafaCommonMessage(window, message, first, second, &result, FafaPaintStatic, TRUE, TRUE))
        return result;
    return DefWindowProcA(window, message, first, second);
}
