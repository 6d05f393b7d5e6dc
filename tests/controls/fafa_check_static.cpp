// The 3-D check control (check boxes, radio groups, button look) and the 3-D static control
// (text alignment, fields, frames, bitmaps, mouse transparency).
#include <doctest/doctest.h>

#include <algorithm>

#include "fafa_fixture.h"

using namespace fafatest;

namespace {

// Drives the check and static window classes with real window messages and judges them by the
// state FAFA_GETCHECK returns, the WM_COMMAND messages the host records and the pixels Snapshot
// reads back. Each test case builds a Host first, because the Host constructor gets the window
// classes registered. doctest runs a test case afresh for each SUBCASE, so the windows and
// recorded commands set up above the subcases are new every time. Expected text positions come
// from SystemFontExtent, and pixels left at the marker colour 0x010203 count as unpainted.
LRESULT Checked(HWND control) { return SendMessageA(control, FAFA_GETCHECK, 0, 0); }

// The box of pixels that differ from the snapshot's marker colour.
RECT PaintedBox(const morvatest::Pixels& p)
{
    // The box starts inside out, so the first painted pixel sets all four sides. When nothing was
    // painted it comes back unchanged, with left 10000 and right -1, and matches no real position.
    RECT box = {10000, 10000, -1, -1};
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            if (p.At(x, y) != 0x010203) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                // Right and bottom lie one past the last painted pixel, so right minus left is the
                // width. A single pixel at (6, 6) gives 6, 6, 7, 7.
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// Measures with the stock system font, so the result fits a control only while that control has
// been given no other font by WM_SETFONT. DT_CALCRECT computes the rectangle without drawing, and
// DT_NOPREFIX makes an ampersand count as an ordinary character.
SIZE SystemFontExtent(const char* text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT m = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &m, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The rectangle began at (0, 0), so its right and bottom are the width and height.
    SIZE s = {m.right, m.bottom};
    return s;
}

}  // namespace

TEST_CASE("a check box toggles on a click, follows the pointer while held, and reports every release")
{
    Host host;
    // The control is 120 by 24, so (5, 12) in the subcases is inside it and x = 300 is outside.
    HWND check = host.Create("FafaCheck", "Bold", FC_CHECK_3D, 10, 10, 120, 24, 21);
    CHECK(Checked(check) == 0);

    SUBCASE("a click checks, another clears")
    {
        Mouse(check, WM_LBUTTONDOWN, 5, 12);
        CHECK(Checked(check) == 1);
        // Mouse sends straight to the control and would reach it without capture. A real pointer
        // would not once it left the window, hence the separate check.
        CHECK(GetCapture() == check);
        Mouse(check, WM_LBUTTONUP, 5, 12);
        CHECK(Checked(check) == 1);
        CHECK(host.CountFrom(check, 0) == 1);
        Mouse(check, WM_LBUTTONDOWN, 5, 12);
        Mouse(check, WM_LBUTTONUP, 5, 12);
        CHECK(Checked(check) == 0);
        CHECK(host.CountFrom(check, 0) == 2);
    }
    SUBCASE("out and back in toggles twice; a release outside restores the state and still reports")
    {
        Mouse(check, WM_LBUTTONDOWN, 5, 12);
        CHECK(Checked(check) == 1);
        Mouse(check, WM_MOUSEMOVE, 300, 12);
        CHECK(Checked(check) == 0);
        Mouse(check, WM_MOUSEMOVE, 5, 12);
        CHECK(Checked(check) == 1);
        // No move comes before this release, so the control must judge the release's own position:
        // the state drops from 1 to 0 and only then is the single command counted.
        Mouse(check, WM_LBUTTONUP, 300, 12);
        CHECK(Checked(check) == 0);
        CHECK(host.CountFrom(check, 0) == 1);
        CHECK(GetCapture() == nullptr);
    }
    SUBCASE("the space bar toggles on key down and reports on key up")
    {
        SetFocus(check);
        SendMessageA(check, WM_KEYDOWN, VK_SPACE, 0);
        CHECK(Checked(check) == 1);
        CHECK(host.Commands().empty());
        SendMessageA(check, WM_KEYDOWN, VK_SPACE, 0);  // key repeat does nothing
        CHECK(Checked(check) == 1);
        SendMessageA(check, WM_KEYUP, VK_SPACE, 0);
        CHECK(host.CountFrom(check, 0) == 1);
    }
    SUBCASE("FAFA_SETCHECK sets the state without a command; a double click toggles once")
    {
        // Any nonzero value must read back as exactly 1, hence the 5.
        SendMessageA(check, FAFA_SETCHECK, 5, 0);
        CHECK(Checked(check) == 1);
        SendMessageA(check, FAFA_SETCHECK, 0, 0);
        CHECK(Checked(check) == 0);
        CHECK(host.Commands().empty());
        Mouse(check, WM_LBUTTONDOWN, 5, 12);
        Mouse(check, WM_LBUTTONUP, 5, 12);
        // Windows sends a double click as down, up, double click, up. The second pair must add
        // neither a toggle nor a command, and CountFrom without a code would count a command of
        // any code.
        Mouse(check, WM_LBUTTONDBLCLK, 5, 12);
        Mouse(check, WM_LBUTTONUP, 5, 12);
        CHECK(Checked(check) == 1);
        CHECK(host.CountFrom(check) == 1);
    }
    SUBCASE("the right button only with its style bit")
    {
        Mouse(check, WM_RBUTTONDOWN, 5, 12);
        Mouse(check, WM_RBUTTONUP, 5, 12);
        CHECK(Checked(check) == 0);
        // The first control lacks FC_RIGHT_BUTTON and ignored the same two messages, so this style
        // bit alone makes the difference.
        HWND right = host.Create("FafaCheck", "R", FC_CHECK_3D | FC_RIGHT_BUTTON, 10, 40, 120, 24, 22);
        Mouse(right, WM_RBUTTONDOWN, 5, 12);
        Mouse(right, WM_RBUTTONUP, 5, 12);
        CHECK(Checked(right) == 1);
    }
    SUBCASE("created checked with its style bit")
    {
        HWND preset = host.Create("FafaCheck", "On", FC_CHECK_3D | FC_CHECKED, 10, 40, 120, 24, 23);
        CHECK(Checked(preset) == 1);
    }
}

TEST_CASE("radio groups: checking one clears its neighbours up to the group boundaries")
{
    Host host;
    // WS_GROUP on A and D splits the five buttons, in creation order, into A, B, C and D, E. Each
    // group starts with its first button checked, so the states begin as 1, 0, 0, 1, 0.
    const DWORD radio = FC_RADIO_3D | FC_RADIO;
    HWND a = host.Create("FafaCheck", "A", radio | WS_GROUP | FC_CHECKED, 10, 10, 100, 20, 1);
    HWND b = host.Create("FafaCheck", "B", radio, 10, 30, 100, 20, 2);
    HWND c = host.Create("FafaCheck", "&C", radio, 10, 50, 100, 20, 3);
    HWND d = host.Create("FafaCheck", "D", radio | WS_GROUP | FC_CHECKED, 10, 70, 100, 20, 4);
    HWND e = host.Create("FafaCheck", "E", radio, 10, 90, 100, 20, 5);
    // Asks all five controls again on every call, in the order A to E, so that one comparison
    // covers both groups.
    auto states = [&] {
        return std::vector<LRESULT>{Checked(a), Checked(b), Checked(c), Checked(d), Checked(e)};
    };

    SUBCASE("by a click")
    {
        Mouse(c, WM_LBUTTONDOWN, 5, 10);
        Mouse(c, WM_LBUTTONUP, 5, 10);
        // C is set and A, two places back, is cleared, while D keeps its check because it starts
        // the next group.
        CHECK(states() == std::vector<LRESULT>{0, 0, 1, 1, 0});
        CHECK(host.CountFrom(c, 0) == 1);
        // Checking the group's first clears the rest of its group only.
        Mouse(a, WM_LBUTTONDOWN, 5, 10);
        Mouse(a, WM_LBUTTONUP, 5, 10);
        CHECK(states() == std::vector<LRESULT>{1, 0, 0, 1, 0});
        // The last of a group clears backwards to the group's first and stops there.
        Mouse(e, WM_LBUTTONDOWN, 5, 10);
        Mouse(e, WM_LBUTTONUP, 5, 10);
        CHECK(states() == std::vector<LRESULT>{1, 0, 0, 0, 1});
    }
    SUBCASE("a checked radio cannot be cleared by a click or the space bar")
    {
        Mouse(a, WM_LBUTTONDOWN, 5, 10);
        // A press that cannot change anything must not take the capture either. The empty command
        // list below covers the click and the space bar together.
        CHECK(GetCapture() != a);
        Mouse(a, WM_LBUTTONUP, 5, 10);
        SetFocus(a);
        SendMessageA(a, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(a, WM_KEYUP, VK_SPACE, 0);
        CHECK(Checked(a) == 1);
        CHECK(host.Commands().empty());
    }
    SUBCASE("by the space bar, the mnemonic and FAFA_SETCHECK")
    {
        SetFocus(b);
        SendMessageA(b, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(b, WM_KEYUP, VK_SPACE, 0);
        CHECK(states() == std::vector<LRESULT>{0, 1, 0, 1, 0});
        SetFocus(c);
        // The mnemonic comes from the ampersand in the caption "&C". B was checked just before, so
        // the key must both set C and clear B.
        SendMessageA(c, WM_SYSKEYDOWN, 'C', 0);
        SendMessageA(c, WM_SYSKEYUP, 'C', 0);
        CHECK(states() == std::vector<LRESULT>{0, 0, 1, 1, 0});
        // The clicks of the keys above left commands behind. Without this the check for an empty
        // list could not show that FAFA_SETCHECK itself sends none, even though it also clears D.
        host.ClearCommands();
        SendMessageA(e, FAFA_SETCHECK, 1, 0);
        CHECK(states() == std::vector<LRESULT>{0, 0, 1, 0, 1});
        CHECK(host.Commands().empty());
    }
    SUBCASE("a window of another class ends the walk even when its class name starts the same")
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        // Gives the foreign class the same extra bytes as the controls, since SetWindowWord fails
        // for an offset outside a window's extra memory.
        wc.cbWndExtra = FAFA_EXTRA_BYTES;
        wc.hInstance = GetModuleHandleA(nullptr);
        // "FafaC" is a leading part of "FafaCheck", so a comparison of just the first characters
        // would take it for a check control.
        wc.lpszClassName = "FafaC";
        RegisterClassA(&wc);
        HWND f = host.Create("FafaCheck", "F", radio | WS_GROUP | FC_CHECKED, 200, 10, 100, 20, 6);
        // It carries FC_RADIO and no WS_GROUP, which leaves the class name as the reason for the
        // walk to stop here.
        HWND other = host.Create("FafaC", "", FC_RADIO, 200, 30, 100, 20, 7);
        HWND g = host.Create("FafaCheck", "G", radio | FC_CHECKED, 200, 50, 100, 20, 8);
        // A nonzero state word shows whether the walk wrote to this window. It must still hold the
        // same value at the end.
        SetWindowWord(other, FAFA_STATE, FAFA_PRESSED);
        // G was created checked. Clearing it first makes the next message a real change, which is
        // what starts the walk back towards F.
        SendMessageA(g, FAFA_SETCHECK, 0, 0);
        SendMessageA(g, FAFA_SETCHECK, 1, 0);
        CHECK(Checked(f) == 1);
        CHECK(GetWindowWord(other, FAFA_STATE) == FAFA_PRESSED);
    }
}

TEST_CASE("check images, label and button look")
{
    Host host;
    struct Case {
        DWORD kind;
        int size;
    };
    const Case cases[] = {{FC_RADIO_3D, 13}, {FC_RADIO_FLAT, 14}, {FC_CHECK_3D, 13}, {FC_CHECK_FLAT, 14}};
    for (const Case& k : cases) {
        CAPTURE(k.kind);
        HWND check = host.Create("FafaCheck", "", k.kind, 10, 10, 40, 30, 1);
        // The image is centred on the middle of the 30 pixel high control: size 13 gives 15 - 6 =
        // 9 and size 14 gives 15 - 7 = 8.
        int y = 15 - k.size / 2;
        // Each kind owns two neighbouring bitmap resources, the unchecked one at 9000 + 2 * kind
        // and the checked one right after it. A kind of 1 would use 9002 and 9003.
        CHECK(Shows(Snapshot(check), Resource(9000 + 2 * k.kind), 0, y));
        SendMessageA(check, FAFA_SETCHECK, 1, 0);
        CHECK(Shows(Snapshot(check), Resource(9000 + 2 * k.kind + 1), 0, y));
        DestroyWindow(check);
    }

    SUBCASE("the label stands at x = 20 on the window colour, centred on the image's middle")
    {
        HWND check = host.Create("FafaCheck", "Label", FC_CHECK_3D, 10, 10, 120, 30, 1);
        morvatest::Pixels shot = Snapshot(check);
        SIZE t = SystemFontExtent("Label");
        int top = 15 - t.cy / 2;
        CHECK(shot.At(20, top) == SysRGB(COLOR_WINDOW));
        // The columns just left and right of the label keep the marker, so the background box is
        // exactly as wide as the text.
        CHECK(shot.At(19, top) == 0x010203);
        CHECK(shot.At(20 + t.cx, top) == 0x010203);
        int ink = 0;
        for (int x = 20; x < 20 + t.cx; x++)
            for (int y = top; y < top + t.cy; y++)
                ink += shot.At(x, y) == SysRGB(COLOR_BTNTEXT);
        CHECK(ink > 10);
    }
    SUBCASE("disabled: the grey overlay covers the whole area")
    {
        HWND check = host.Create("FafaCheck", "", FC_CHECK_3D | WS_DISABLED, 10, 10, 40, 30, 1);
        morvatest::Pixels shot = Snapshot(check);
        // The marker colour OR light grey shows where the control painted nothing.
        CHECK(shot.CountOf(0x010203 | 0xC0C0C0) > 0);
        // These are the last two pixels of the bottom row in a 40 by 30 control. They differ only
        // if the checkerboard reaches the corner.
        CHECK(shot.At(39, 29) != shot.At(38, 29));
    }
    SUBCASE("button look: a button that stays pressed while checked")
    {
        HWND check = host.Create("FafaCheck", "", FC_BUTTON | FB_TEXT, 10, 10, 60, 30, 1);
        // The point (5, 1) lies in the upper bevel, which is highlight coloured while the button
        // is up and shadow coloured while it is down.
        CHECK(Snapshot(check).At(5, 1) == SysRGB(COLOR_BTNHIGHLIGHT));
        Mouse(check, WM_LBUTTONDOWN, 20, 15);
        Mouse(check, WM_LBUTTONUP, 20, 15);
        CHECK(Checked(check) == 1);
        CHECK(Snapshot(check).At(5, 1) == SysRGB(COLOR_BTNSHADOW));
    }
    SUBCASE("FAFA_SETBITMAP switches between the button look and the images")
    {
        HWND box = host.Create("FafaCheck", "", FC_CHECK_FLAT, 10, 10, 60, 30, 1);
        HWND radio = host.Create("FafaCheck", "", FC_RADIO_FLAT | FC_RADIO, 10, 50, 60, 30, 2);
        HBITMAP bitmap = LoadBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCE(9100));
        // Both sides of the bitmap travel in one parameter, a byte each: 32 | (32 << 8) is 0x2020.
        SendMessageA(box, FAFA_SETBITMAP, 32 | (32 << 8), (LPARAM)bitmap);
        CHECK((GetWindowLongPtrA(box, GWL_STYLE) & (FC_BUTTON | FAFA_KIND_MASK)) == (FC_BUTTON | FB_BITMAP));
        SendMessageA(box, FAFA_SETBITMAP, 0, 0);
        // The box began as FC_CHECK_FLAT but comes back as FC_CHECK_3D, so the flat look is not
        // remembered.
        CHECK((GetWindowLongPtrA(box, GWL_STYLE) & (FC_BUTTON | FAFA_KIND_MASK)) == FC_CHECK_3D);
        SendMessageA(radio, FAFA_SETBITMAP, 0, 0);
        // The same message with no bitmap gives a radio its round 3-D image instead, and the
        // FC_RADIO bit must survive the change of kind.
        CHECK((GetWindowLongPtrA(radio, GWL_STYLE) & (FC_BUTTON | FAFA_KIND_MASK)) == FC_RADIO_3D);
        CHECK((GetWindowLongPtrA(radio, GWL_STYLE) & FC_RADIO) != 0);
        DeleteObject(bitmap);
    }
}

TEST_CASE("static text alignment: 6 pixels from the edges it is aligned to")
{
    Host host;
    const int W = 200, H = 60;
    SIZE t = SystemFontExtent("Text");
    struct Case {
        DWORD alignment;
        int left, top;
    };
    // Each side keeps a margin of 6 unless a flush style drops it to 0. For a text of 30 by 16,
    // centred left is (200 - 30) / 2 = 85, right is 200 - 30 - 6 = 164 and bottom is 60 - 16 - 6 =
    // 38.
    const Case cases[] = {
        {FS_LEFT | FS_TOP, 6, 6},
        {FS_CENTRE | FS_TOP, (W - t.cx) / 2, 6},
        {FS_RIGHT | FS_TOP, W - t.cx - 6, 6},
        {FS_FLUSH_LEFT | FS_TOP, 0, 6},
        {FS_LEFT | FS_VCENTRE, 6, (H - t.cy) / 2},
        {FS_LEFT | FS_BOTTOM, 6, H - t.cy - 6},
        {FS_RIGHT | FS_FLUSH_TOP, W - t.cx - 6, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.alignment);
        HWND text = host.Create("FafaStatic", "Text", FS_TEXT | c.alignment, 10, 10, W, H, 1);
        // The painted box can equal the full text extent because the text's background is painted
        // too. Ink alone would give a tighter box.
        RECT box = PaintedBox(Snapshot(text));
        CHECK(box.left == c.left);
        CHECK(box.top == c.top);
        CHECK(box.right == c.left + t.cx);
        CHECK(box.bottom == c.top + t.cy);
        DestroyWindow(text);
    }
}

TEST_CASE("static fields, frames and bitmaps")
{
    Host host;
    COLORREF window = GetSysColor(COLOR_WINDOW);
    // ToRGB swaps the byte order, since a COLORREF keeps red in its low byte while the snapshot's
    // pixels are 0xRRGGBB. For a white window mid is 141 in each channel and light is white as
    // well.
    unsigned mid = ToRGB(FafaMidColour(window)), light = ToRGB(FafaLightColour(window));
    const int W = 120, H = 80;

    SUBCASE("a sunken field: light outline, mid line along the left and the top")
    {
        HWND field = host.Create("FafaStatic", "", FS_FIELD_TEXT, 10, 10, W, H, 1);
        morvatest::Pixels shot = Snapshot(field);
        // The samples sit at the middle of each side, away from the corners where mid and light
        // lines meet.
        CHECK(shot.At(0, 40) == mid);
        CHECK(shot.At(60, 0) == mid);
        CHECK(shot.At(W - 1, 40) == light);
        CHECK(shot.At(60, H - 1) == light);
        CHECK(shot.At(60, 40) == ToRGB(window));
    }
    SUBCASE("a frame with an empty caption draws the full rectangle")
    {
        HWND frame = host.Create("FafaStatic", "", FS_FRAME_ETCHED | FS_TOP, 10, 10, W, H, 1);
        morvatest::Pixels shot = Snapshot(frame);
        // An etched frame is a mid rectangle and a light one moved right and down by one pixel:
        // with W = 120 mid has its sides at 3 and 116, light at 4 and 117.
        CHECK(shot.At(4, 40) == light);
        CHECK(shot.At(3, 40) == mid);
        CHECK(shot.At(60, 3) == mid);
        CHECK(shot.At(W - 3, 40) == light);   // light outline's right column is R - 3
        CHECK(shot.At(W - 4, 40) == mid);
        CHECK(shot.At(60, H - 4) == mid);
        CHECK(shot.At(60, 40) == 0x010203);   // no fill
    }
    SUBCASE("a caption at the top sits over the top line; at the bottom over the bottom line")
    {
        SIZE t = SystemFontExtent("Cap");
        // The frame line runs through the middle of the caption, which starts 6 pixels down. A
        // text height of 16 gives hh = 8, so mid is at row 14 and light at row 15.
        int hh = t.cy / 2;
        HWND top = host.Create("FafaStatic", "Cap", FS_FRAME_ETCHED | FS_TOP, 10, 10, W, H, 1);
        morvatest::Pixels shot = Snapshot(top);
        CHECK(shot.At(W - 10, hh + 6) == mid);
        CHECK(shot.At(W - 10, hh + 7) == light);
        // The caption box (x from 3 + 6) covers the line: window colour or ink there.
        CHECK(shot.At(9, hh + 6) != mid);
        // The first column after the caption shows the line again, so the caption covers no more
        // than its own width.
        CHECK(shot.At(9 + t.cx, hh + 6) == mid);

        HWND bottom = host.Create("FafaStatic", "Cap", FS_FRAME_RAISED | FS_BOTTOM, 10, 100, W, H, 2);
        shot = Snapshot(bottom);
        // Raised: mid outline, light one moved up and left.
        CHECK(shot.At(W - 10, H - hh - 6) == mid);
        CHECK(shot.At(W - 10, H - hh - 7) == light);
        // With a text height of 16 the caption takes rows 58 to 73 and the mid line is at row 66,
        // inside it.
        int captionTop = H - t.cy - 6;
        CHECK(captionTop <= H - hh - 6);
        CHECK(captionTop + t.cy > H - hh - 6);
    }
    SUBCASE("bitmaps: a stored bitmap at its alignment, a numbered resource in a field")
    {
        HWND picture = host.Create("FafaStatic", "", FS_TEXT | FS_RIGHT | FS_BOTTOM, 10, 10, W, H, 1);
        HBITMAP bitmap = LoadBitmap(GetModuleHandleA(nullptr), MAKEINTRESOURCE(9003));
        // The control was created as FS_TEXT. Storing a bitmap changes only the kind, so the right
        // and bottom alignment still applies and puts the 14 pixel image at (100, 60).
        SendMessageA(picture, FAFA_SETBITMAP, 14 | (14 << 8), (LPARAM)bitmap);
        CHECK((GetWindowLongPtrA(picture, GWL_STYLE) & FAFA_KIND_MASK) == FS_BITMAP);
        CHECK(Shows(Snapshot(picture), Resource(9003), W - 14 - 6, H - 14 - 6));
        SendMessageA(picture, FAFA_SETBITMAP, 0, 0);
        CHECK((GetWindowLongPtrA(picture, GWL_STYLE) & FAFA_KIND_MASK) == FS_TEXT);
        DeleteObject(bitmap);

        // For a bitmap field the window text is the resource number. Flush top means row 3 here
        // and not 0, and the centred left edge is (120 - 14) / 2 = 53.
        HWND field = host.Create("FafaStatic", "9006", FS_FIELD_BITMAP | FS_CENTRE | FS_FLUSH_TOP, 10, 100, W, H, 2);
        CHECK(Shows(Snapshot(field), Resource(9006), (W - 14) / 2, 3));
    }
    SUBCASE("disabled statics are greyed 6 pixels inside")
    {
        // The overlay ORs a checkerboard in: dark ink turns grey on every other pixel, while the
        // field's outline at the edge stays.
        HWND text = host.Create("FafaStatic", "MMMM", FS_FIELD_TEXT, 10, 10, W, H, 2);
        unsigned ink = ToRGB(GetSysColor(COLOR_WINDOWTEXT));
        // Taken while the control is still enabled, as the baseline for the comparisons below.
        size_t inkBefore = Snapshot(text).CountOf(ink);
        EnableWindow(text, FALSE);
        morvatest::Pixels shot = Snapshot(text);
        CHECK(inkBefore > 20);
        CHECK(shot.CountOf(ink) < inkBefore);
        CHECK(shot.CountOf(ink) > 0);
        CHECK(shot.At(0, 40) == mid);
    }
}

TEST_CASE("a static control lets the mouse through to the window underneath")
{
    Host host;
    HWND text = host.Create("FafaStatic", "Through", FS_TEXT, 20, 20, 100, 30, 1);
    // HTTRANSPARENT tells Windows to go on looking among the windows underneath that belong to the
    // same thread, which is how the host gets the mouse.
    CHECK(SendMessageA(text, WM_NCHITTEST, 0, MAKELPARAM(70, 70)) == HTTRANSPARENT);
    POINT p = {50, 15};
    // WindowFromPoint works in screen coordinates, so the middle of the 100 by 30 control has to
    // be converted first.
    ClientToScreen(text, &p);
    CHECK(WindowFromPoint(p) == host.Window());
    // WM_SETFONT keeps the font for WM_GETFONT.
    HFONT font = (HFONT)GetStockObject(ANSI_VAR_FONT);
    SendMessageA(text, WM_SETFONT, (WPARAM)font, 0);
    CHECK((HFONT)SendMessageA(text, WM_GETFONT, 0, 0) == font);
}
