// The 3-D push button, the auto-repeat button and the dialog class: mnemonics, mouse and key
// handling, the commands they send, and what the button painter draws.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>

#include "fafa_fixture.h"

using namespace fafatest;

namespace {

// The control keeps its flags in its extra window bytes, so they can be read from outside without
// sending a message.
WORD StateOf(HWND control) { return (WORD)GetWindowWord(control, FAFA_STATE); }

// Holds or releases Ctrl in the thread's key state, which GetKeyState reads.
void SetKeyDown(int key, bool down)
{
    BYTE keys[256];
    // The whole table is read first and written back, so the other keys keep their state. The high
    // bit, 0x80, means that the key is down.
    GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Pumps messages until the control has seen the number of ticks of its repeat timer, calling
// after(tick) after each; gives up after a few seconds so a stopped timer fails instead of hanging.
template <class F> int PumpTicks(HWND control, int ticks, F after)
{
    int seen = 0;
    // The unsigned difference of two tick counts stays right even when the counter wraps around to
    // zero.
    DWORD start = GetTickCount();
    while (seen < ticks && GetTickCount() - start < 5000) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // With the queue empty, waits at most 100 ms, so the loop gets back to its time limit
            // even if no message arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        // Only the control's own timer messages count. Other messages are still dispatched, so the
        // rest of the windows keep working during the wait.
        bool tick = msg.message == WM_TIMER && msg.hwnd == control;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // The callback runs after the dispatch, so it sees what the control did on this very tick.
        if (tick)
            after(++seen);
    }
    // A result below the requested number means that the time ran out.
    return seen;
}

}  // namespace

TEST_CASE("mnemonics come from the character after the first ampersand")
{
    struct Case {
        const char* text;
        WORD key;
    };
    // The keys are virtual key codes, which for letters and digits equal the upper-case character:
    // the "v" of "Sa&ve" gives 'V'. Without an ampersand, or with nothing after it, the result is
    // 0.
    const Case cases[] = {
        {"&Save", 'S'},
        {"Sa&ve", 'V'},
        {"No mnemonic", 0},
        {"Ends with &", 0},
        {"A&&b", (WORD)(VkKeyScanA('&') & 0xFF)},  // the second "&" is the character
        {"&1st", '1'},
    };
    Host host;
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(FafaMnemonicOf(c.text) == c.key);
        HWND button = host.Create("FafaButton", c.text, FB_TEXT, 10, 10, 80, 30, 7);
        // The control must have stored the same key in its window words on creation.
        CHECK(GetWindowWord(button, FAFA_MNEMONIC) == (short)c.key);
        DestroyWindow(button);
    }
}

TEST_CASE("the mnemonic key presses a button unless Ctrl is held, and follows a new label")
{
    Host host;
    HWND button = host.Create("FafaButton", "&Save", FB_TEXT, 10, 10, 80, 30, 12);
    // Sent straight to the window procedure, so the command has arrived when the call returns. The
    // bare letter is enough; Alt is not needed.
    SendMessageA(button, WM_KEYDOWN, 'S', 0);
    REQUIRE(host.Commands().size() == 1);
    CHECK(host.Commands()[0].id == 12);
    CHECK(host.Commands()[0].code == 0);
    CHECK(host.Commands()[0].from == button);
    // The mnemonic is a complete press: no key-up is needed to send the command or to release the
    // look.
    CHECK((StateOf(button) & FAFA_PRESSED) == 0);

    SetKeyDown(VK_CONTROL, true);
    SendMessageA(button, WM_KEYDOWN, 'S', 0);
    // Ctrl is released at once, since the key state belongs to the thread and would otherwise stay
    // set for the steps that follow.
    SetKeyDown(VK_CONTROL, false);
    CHECK(host.Commands().size() == 1);

    SendMessageA(button, WM_KEYDOWN, 'X', 0);
    CHECK(host.Commands().size() == 1);

    // The stored key has to follow the text: 'S' stops working and 'X', refused a moment ago,
    // starts to. The 'X' arrives as WM_SYSKEYDOWN, the message Windows sends while Alt is held.
    SetWindowTextA(button, "E&xit");
    SendMessageA(button, WM_KEYDOWN, 'S', 0);
    CHECK(host.Commands().size() == 1);
    SendMessageA(button, WM_SYSKEYDOWN, 'X', 0);
    CHECK(host.Commands().size() == 2);
}

TEST_CASE("a push button sends its command on a release inside it only")
{
    Host host;
    HWND button = host.Create("FafaButton", "Push", FB_TEXT, 10, 10, 80, 30, 3);
    CHECK(SendMessageA(button, FAFA_GETKIND, 0, 0) == FAFA_KIND_BUTTON);

    SUBCASE("press and release inside")
    {
        // The press alone takes the capture and the focus and sets the flags. The command waits
        // for the release, so the user can still back out.
        Mouse(button, WM_LBUTTONDOWN, 40, 15);
        CHECK((StateOf(button) & FAFA_PRESSED) != 0);
        CHECK((StateOf(button) & FAFA_MOUSE) != 0);
        CHECK(GetCapture() == button);
        CHECK(GetFocus() == button);
        CHECK(host.Commands().empty());
        Mouse(button, WM_LBUTTONUP, 40, 15);
        CHECK(host.CountFrom(button, 0) == 1);
        CHECK((StateOf(button) & (FAFA_PRESSED | FAFA_MOUSE)) == 0);
        CHECK(GetCapture() == nullptr);
    }
    SUBCASE("moving out releases the look, moving back presses it, releasing outside sends nothing")
    {
        Mouse(button, WM_LBUTTONDOWN, 40, 15);
        // The button is 80 wide, so x = 200 is outside. The message still reaches the button, as
        // it would in real use through the capture.
        Mouse(button, WM_MOUSEMOVE, 200, 15);
        CHECK((StateOf(button) & FAFA_PRESSED) == 0);
        Mouse(button, WM_MOUSEMOVE, 40, 15);
        CHECK((StateOf(button) & FAFA_PRESSED) != 0);
        // The border itself counts as outside; left of the control wraps to a large x.
        Mouse(button, WM_MOUSEMOVE, 0, 15);
        CHECK((StateOf(button) & FAFA_PRESSED) == 0);
        Mouse(button, WM_MOUSEMOVE, -5, 15);
        CHECK((StateOf(button) & FAFA_PRESSED) == 0);
        Mouse(button, WM_LBUTTONUP, -5, 15);
        // The last move left the look released, so the button-up only ends the hold and gives back
        // the capture.
        CHECK(host.Commands().empty());
        CHECK(GetCapture() == nullptr);
    }
    SUBCASE("a double click sends a second command unless the style refuses it")
    {
        // Windows reports a double click as down, up, double click, up, the third message taking
        // the place of the second down. The default button treats it as a press and so sends two
        // commands.
        Mouse(button, WM_LBUTTONDOWN, 40, 15);
        Mouse(button, WM_LBUTTONUP, 40, 15);
        Mouse(button, WM_LBUTTONDBLCLK, 40, 15);
        Mouse(button, WM_LBUTTONUP, 40, 15);
        CHECK(host.CountFrom(button) == 2);

        // With this style the double click starts no press, so the last button-up finds nothing to
        // release and the count stays at 1.
        HWND single = host.Create("FafaButton", "Once", FB_TEXT | FB_NO_DOUBLE_CLICK, 100, 10, 80, 30, 4);
        Mouse(single, WM_LBUTTONDOWN, 40, 15);
        Mouse(single, WM_LBUTTONUP, 40, 15);
        Mouse(single, WM_LBUTTONDBLCLK, 40, 15);
        Mouse(single, WM_LBUTTONUP, 40, 15);
        CHECK(host.CountFrom(single) == 1);
    }
    SUBCASE("the right button acts only with its style bit")
    {
        // Without the style bit the right button must leave no trace, so the same pair of messages
        // is sent to both kinds of button.
        Mouse(button, WM_RBUTTONDOWN, 40, 15);
        Mouse(button, WM_RBUTTONUP, 40, 15);
        CHECK(host.Commands().empty());
        HWND right = host.Create("FafaButton", "Right", FB_TEXT | FB_RIGHT_BUTTON, 100, 10, 80, 30, 5);
        Mouse(right, WM_RBUTTONDOWN, 40, 15);
        CHECK((StateOf(right) & FAFA_PRESSED) != 0);
        Mouse(right, WM_RBUTTONUP, 40, 15);
        CHECK(host.CountFrom(right, 0) == 1);
    }
    SUBCASE("the space bar presses on key down and sends on key up; the mouse waits meanwhile")
    {
        // The space bar reaches a control only when it has the focus, so the focus is set before
        // the key is sent.
        SetFocus(button);
        SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
        CHECK((StateOf(button) & FAFA_PRESSED) != 0);
        // A separate flag tells a hold by the keyboard from one by the mouse. While it is set, a
        // mouse press is ignored, so one hold cannot be ended by the other device.
        CHECK((StateOf(button) & FAFA_KEYBOARD) != 0);
        Mouse(button, WM_LBUTTONDOWN, 40, 15);
        CHECK((StateOf(button) & FAFA_MOUSE) == 0);
        SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);  // auto-repeat of the key
        // A repeated key-down neither sends a command nor ends the hold. However long the key is
        // held, the single command comes with the key-up.
        CHECK(host.Commands().empty());
        SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
        CHECK(host.CountFrom(button, 0) == 1);
        CHECK((StateOf(button) & (FAFA_PRESSED | FAFA_KEYBOARD)) == 0);
        CHECK(GetCapture() == nullptr);
    }
    SUBCASE("losing the focus while held clears the flags and gives up the capture")
    {
        Mouse(button, WM_LBUTTONDOWN, 40, 15);
        // Moving the focus to the host abandons the press. The button-up that follows finds no
        // hold and must not send a command.
        SetFocus(host.Window());
        CHECK((StateOf(button) & 0x0F) == 0);
        CHECK(GetCapture() == nullptr);
        Mouse(button, WM_LBUTTONUP, 40, 15);
        CHECK(host.Commands().empty());
    }
}

namespace {

// Colours of the button painter, as the pixel reader gives them.
struct Palette {
    // Read from the system when the test runs, so the expected colours follow the user's colour
    // scheme.
    unsigned face = SysRGB(COLOR_BTNFACE);
    unsigned frame = SysRGB(COLOR_WINDOWFRAME);
    unsigned shadow = SysRGB(COLOR_BTNSHADOW);
    unsigned highlight = SysRGB(COLOR_BTNHIGHLIGHT);
};

}  // namespace

TEST_CASE("the bevel of a released and a pressed button")
{
    Host host;
    Palette c;
    HWND button = host.Create("FafaButton", "", FB_TEXT, 10, 10, 60, 30, 1);
    morvatest::Pixels up = Snapshot(button);
    // The button's width and height: R - 1 is its last column and B - 1 its last row.
    const int R = 60, B = 30;
    CHECK(up.At(0, 0) == c.face);  // corners are left out of the frame
    CHECK(up.At(R - 1, B - 1) == c.face);
    CHECK(up.At(1, 0) == c.frame);
    CHECK(up.At(0, 1) == c.frame);
    CHECK(up.At(R - 1, 5) == c.frame);
    CHECK(up.At(5, B - 1) == c.frame);
    // Released, the light edge is one pixel wide at the top and left, while the shadow is two
    // pixels wide at the bottom and right.
    CHECK(up.At(5, 1) == c.highlight);
    CHECK(up.At(1, 5) == c.highlight);
    CHECK(up.At(5, B - 2) == c.shadow);
    CHECK(up.At(R - 2, 5) == c.shadow);
    CHECK(up.At(5, B - 3) == c.shadow);
    CHECK(up.At(R - 3, 5) == c.shadow);
    CHECK(up.At(30, 15) == c.face);

    Mouse(button, WM_LBUTTONDOWN, 30, 15);
    morvatest::Pixels down = Snapshot(button);
    // Pressed, the shadow moves to the top and left edges, and the row and column that held the
    // outer shadow take the face colour.
    CHECK(down.At(5, 1) == c.shadow);
    CHECK(down.At(1, 5) == c.shadow);
    CHECK(down.At(5, B - 2) == c.face);
    CHECK(down.At(R - 2, 5) == c.face);
    // Ends the hold, so the button does not keep the capture when the test finishes.
    Mouse(button, WM_LBUTTONUP, 30, 15);
}

TEST_CASE("a text label is centred and moves by one pixel when pressed")
{
    Host host;
    Palette c;
    HWND button = host.Create("FafaButton", "MM", FB_TEXT, 10, 10, 80, 30, 1);
    // Finds the smallest rectangle around the pixels in the text colour. Three pixels are skipped
    // on each side, because the frame may have the same colour as the text and would widen the
    // box.
    auto inkBox = [&](const morvatest::Pixels& p) {
        // The box starts inside out. If no ink is found, right stays at -1 and left at 1000, and
        // the REQUIRE on the released label fails.
        RECT box = {1000, 1000, -1, -1};
        for (int y = 3; y < p.height - 3; y++)
            for (int x = 3; x < p.width - 3; x++)
                if (p.At(x, y) == ToRGB(GetSysColor(COLOR_BTNTEXT))) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    };
    RECT up = inkBox(Snapshot(button));
    REQUIRE(up.right > up.left);
    // Centred: equal margins left and right within a pixel.
    CHECK(std::abs((up.left - 0) - (79 - up.right)) <= 2);
    Mouse(button, WM_LBUTTONDOWN, 40, 15);
    RECT down = inkBox(Snapshot(button));
    // The label moves right and down together. The box is compared with the released one, so the
    // test holds for whatever size the text is drawn at.
    CHECK(down.left == up.left + 1);
    CHECK(down.top == up.top + 1);
    Mouse(button, WM_LBUTTONUP, 40, 15);
    (void)c;
}

TEST_CASE("bitmap kinds: stored bitmap, resource number, bitmap beside and above a label, pairs")
{
    Host host;
    Palette c;
    SUBCASE("FAFA_SETBITMAP makes a bitmap button and clearing it a text button again")
    {
        HWND button = host.Create("FafaButton", "text", FB_TEXT, 10, 10, 40, 40, 1);
        HDC screen = GetDC(nullptr);
        // Made compatible with the screen, because a new memory context holds a monochrome bitmap
        // and one made to match it could not be red.
        HBITMAP red = CreateCompatibleBitmap(screen, 10, 8);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, red);
        RECT all = {0, 0, 10, 8};
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        // The bitmap has to leave this context before the button can paint it, since GDI lets a
        // bitmap be selected into only one context at a time.
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);

        // The size travels in the low word, the width in its low byte and the height in the next:
        // 10 | (8 << 8) = 0x080A. The bitmap handle goes in lParam.
        SendMessageA(button, FAFA_SETBITMAP, MAKEWPARAM(10 | (8 << 8), 0), (LPARAM)red);
        // The message rewrites the kind bits of the window style, so the painter takes the bitmap
        // branch although the button was created with a text label.
        CHECK((GetWindowLongPtrA(button, GWL_STYLE) & FAFA_KIND_MASK) == FB_BITMAP);
        morvatest::Pixels shot = Snapshot(button);
        // Centred: x = (40 - 10)/2 = 15, y = (40 - 8)/2 = 16.
        CHECK(shot.At(15, 16) == 0xFF0000);
        CHECK(shot.At(24, 23) == 0xFF0000);
        CHECK(shot.At(14, 16) == c.face);
        CHECK(shot.At(25, 23) == c.face);
        // 10 * 8 = 80 pixels, so the bitmap is drawn once, neither stretched nor cut.
        CHECK(shot.CountOf(0xFF0000) == 80);

        // A null bitmap returns the style to the text kind, and no red may be left after the
        // repaint.
        SendMessageA(button, FAFA_SETBITMAP, 0, 0);
        CHECK((GetWindowLongPtrA(button, GWL_STYLE) & FAFA_KIND_MASK) == FB_TEXT);
        CHECK(Snapshot(button).CountOf(0xFF0000) == 0);
        // The bitmap stays the sender's.
        CHECK(GetObjectType(red) == OBJ_BITMAP);
        DeleteObject(red);
    }
    SUBCASE("a resource bitmap numbered by the text, centred")
    {
        // The text is the resource number. 41 - 13 = 28 leaves an exact margin of 14 on each side,
        // which becomes 15 when the pressed picture moves right and down.
        HWND button = host.Create("FafaButton", "9005", FB_BITMAP, 10, 10, 41, 41, 1);
        morvatest::Pixels picture = Resource(9005);
        CHECK(Shows(Snapshot(button), picture, (41 - 13) / 2, (41 - 13) / 2));
        Mouse(button, WM_LBUTTONDOWN, 20, 20);
        CHECK(Shows(Snapshot(button), picture, (41 - 13) / 2 + 1, (41 - 13) / 2 + 1));
        Mouse(button, WM_LBUTTONUP, 20, 20);
    }
    SUBCASE("a bitmap left of the label and above it")
    {
        // For the kinds with a label, the text holds the resource number, a semicolon and then the
        // label.
        HWND beside = host.Create("FafaButton", "9004;Go", FB_BITMAP_LEFT, 10, 10, 90, 40, 1);
        HDC dc = GetDC(nullptr);
        // The label is measured here in the system font because its size depends on the machine,
        // so the expected positions are computed and not written as constants.
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        RECT m = {0, 0, 0, 0};
        DrawTextA(dc, "Go", -1, &m, DT_SINGLELINE | DT_CALCRECT);
        SelectObject(dc, oldFont);
        ReleaseDC(nullptr, dc);
        int tw = m.right, th = m.bottom;
        morvatest::Pixels picture = Resource(9004);
        // The spare width is split into three equal gaps: before the bitmap, between it and the
        // label, and after the label. With a label 20 wide, x = (90 - 20 - 13) / 3 = 19, and the
        // label starts at 2 * 19 + 13 = 51.
        int x = (90 - tw - 13) / 3, y = (40 - 13) / 2;
        morvatest::Pixels shot = Snapshot(beside);
        CHECK(Shows(shot, picture, x, y));
        // The label's ink lies right of the bitmap.
        unsigned ink = SysRGB(COLOR_BTNTEXT);
        // The starting value lies beyond the button, so a label that was not drawn at all fails
        // the upper bound below.
        int inkLeft = 1000;
        for (int yy = 3; yy < 37; yy++)
            for (int xx = x + 13; xx < 87; xx++)
                if (shot.At(xx, yy) == ink)
                    inkLeft = std::min(inkLeft, xx);
        CHECK(inkLeft >= 2 * x + 13);
        CHECK(inkLeft < 2 * x + 13 + tw);

        HWND above = host.Create("FafaButton", "9004;Go", FB_BITMAP_ABOVE, 10, 60, 60, 60, 2);
        // The same three-way split applies to the height here, while the bitmap is centred across
        // the width at (60 - 13) / 2 = 23.
        CHECK(Shows(Snapshot(above), picture, (60 - 13) / 2, (60 - th - 13) / 3));
    }
    SUBCASE("a number that names no bitmap draws nothing but the bevel")
    {
        HWND button = host.Create("FafaButton", "12;Label", FB_BITMAP_LEFT, 10, 10, 90, 40, 1);
        morvatest::Pixels shot = Snapshot(button);
        // The label must be absent too, not just the picture. The scan stays 4 pixels inside so
        // that it misses the bevel, and REQUIRE stops at the first wrong pixel instead of
        // reporting thousands.
        for (int y = 4; y < 36; y++)
            for (int x = 4; x < 86; x++)
                REQUIRE(shot.At(x, y) == c.face);
    }
    SUBCASE("a pair of bitmaps: the number when released, the next when pressed")
    {
        HWND button = host.Create("FafaButton", "9002", FB_BITMAP_PAIR, 10, 10, 40, 40, 1);
        // (40 - 14) / 2 = 13. The same position is expected in both states: a pair shows the press
        // by changing the picture, not by moving it.
        int at = (40 - 14) / 2;
        CHECK(Shows(Snapshot(button), Resource(9002), at, at));
        Mouse(button, WM_LBUTTONDOWN, 20, 20);
        CHECK(Shows(Snapshot(button), Resource(9003), at, at));
        Mouse(button, WM_LBUTTONUP, 20, 20);
    }
    SUBCASE("a round button fills with the highlight brush when pressed")
    {
        HWND button = host.Create("FafaButton", "", FB_ROUND, 10, 10, 40, 30, 1);
        // The sample is the centre of the 40 by 30 button, far from its outline, so it shows the
        // fill alone.
        CHECK(Snapshot(button).At(20, 15) == c.face);
        Mouse(button, WM_LBUTTONDOWN, 20, 15);
        CHECK(Snapshot(button).At(20, 15) == c.highlight);
        Mouse(button, WM_LBUTTONUP, 20, 15);
    }
}

TEST_CASE("focus and disabled marks of a button")
{
    Host host;
    Palette c;
    HWND button = host.Create("FafaButton", "", FB_TEXT, 10, 10, 60, 30, 1);
    SetFocus(button);
    CHECK((StateOf(button) & FAFA_FOCUS) != 0);
    morvatest::Pixels focused = Snapshot(button);
    // The dotted focus rectangle 6 pixels inside: some of its pixels differ from the face.
    int marked = 0;
    // Looks along the top side of the rectangle. It is dotted, so only part of the 48 pixels
    // differ, and the test asks for more than 10 and not for an exact pattern.
    for (int x = 6; x < 54; x++)
        marked += focused.At(x, 6) != c.face;
    CHECK(marked > 10);
    SetFocus(host.Window());
    CHECK((StateOf(button) & FAFA_FOCUS) == 0);
    CHECK(Snapshot(button).At(7, 6) == c.face);

    // Destination OR the checkerboard: black ink turns light grey on every other pixel, the
    // light face stays, and the bevel 6 pixels inside is untouched.
    SetWindowTextA(button, "MMMM");
    // A label with much ink is drawn enabled and then disabled at the same place, so the two
    // snapshots can be compared pixel by pixel.
    unsigned ink = SysRGB(COLOR_BTNTEXT);
    morvatest::Pixels enabled = Snapshot(button);
    EnableWindow(button, FALSE);
    morvatest::Pixels grey = Snapshot(button);
    // With too few ink pixels the proportions checked below would mean little.
    REQUIRE(enabled.CountOf(ink) > 20);
    size_t lightened = 0;
    for (size_t i = 0; i < enabled.rgb.size(); i++)
        if (enabled.rgb[i] == ink && grey.rgb[i] != ink) {
            lightened++;
            CHECK(grey.rgb[i] == (ink | 0xC0C0C0));
        }
    // Between one third and two thirds of the ink must have changed: for 300 ink pixels, from 101
    // to 199. Exact bounds would depend on how the letters fall on the checkerboard.
    CHECK(lightened * 3 > enabled.CountOf(ink));
    CHECK(lightened * 3 < enabled.CountOf(ink) * 2);
    CHECK(grey.At(30, 3) == c.face);
    CHECK(grey.At(1, 10) == c.highlight);
    CHECK((GetWindowWord(button, FAFA_STATE) & FAFA_FOCUS) == 0);
}

TEST_CASE("the auto-repeat button: one command at once, the next on the eighth tick, then every tick")
{
    Host host;
    HWND cont = host.Create("FafaCont", "&Up", FB_TEXT, 20, 20, 60, 30, 9);
    CHECK(SendMessageA(cont, FAFA_GETKIND, 0, 0) == FAFA_KIND_CONT);
    // SetCursorPos takes screen coordinates, so both points are converted. (30, 15) is the middle
    // of the 60 by 30 control and (300, 200) lies well outside it.
    POINT inside = {30, 15};
    ClientToScreen(cont, &inside);
    POINT outside = {300, 200};
    ClientToScreen(cont, &outside);

    SUBCASE("held by the mouse")
    {
        // The steps below depend on the real cursor being over the button, so the test stops here
        // if it cannot be moved.
        REQUIRE(SetCursorPos(inside.x, inside.y));
        Mouse(cont, WM_LBUTTONDOWN, 30, 15);
        // Unlike the push button, this one sends its first command on the press and does not wait
        // for the release.
        CHECK(host.CountFrom(cont, 0) == 1);
        CHECK((StateOf(cont) & FAFA_PRESSED) != 0);
        CHECK(GetCapture() == cont);

        std::vector<int> afterTick;
        CHECK(PumpTicks(cont, 12, [&](int) { afterTick.push_back(host.CountFrom(cont, 0)); }) == 12);
        // The press accounts for the first command. Seven ticks add nothing, the eighth brings the
        // count to 2 and each later tick adds one, so 12 ticks end at 1 + 5 = 6.
        const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6};
        CHECK(afterTick == expected);

        // Moving out pauses the commands and the pressed look.
        SetCursorPos(outside.x, outside.y);
        int before = host.CountFrom(cont, 0);
        // The hold and its timer go on while the cursor is outside; the ticks still arrive but
        // send nothing.
        PumpTicks(cont, 3, [](int) {});
        CHECK(host.CountFrom(cont, 0) == before);
        CHECK((StateOf(cont) & FAFA_PRESSED) == 0);
        SetCursorPos(inside.x, inside.y);
        PumpTicks(cont, 2, [](int) {});
        // Coming back does not start the delay of eight ticks again: two ticks bring two commands.
        CHECK(host.CountFrom(cont, 0) == before + 2);
        CHECK((StateOf(cont) & FAFA_PRESSED) != 0);

        Mouse(cont, WM_LBUTTONUP, 30, 15);
        // The release is reported with a code of its own, so the parent can tell the end of a hold
        // from another repeat, which has code 0.
        CHECK(host.CountFrom(cont, FAFA_CONT_RELEASED) == 1);
        CHECK(GetCapture() == nullptr);
        CHECK((StateOf(cont) & (FAFA_PRESSED | FAFA_MOUSE)) == 0);
        // The timer is gone: killing it again fails.
        CHECK_FALSE(KillTimer(cont, 1));
    }
    SUBCASE("held by the space bar")
    {
        SetFocus(cont);
        // The cursor is not placed in this subcase: a hold by the key repeats on the same schedule
        // as one by the mouse.
        SendMessageA(cont, WM_KEYDOWN, VK_SPACE, 0);
        CHECK(host.CountFrom(cont, 0) == 1);
        CHECK((StateOf(cont) & FAFA_PRESSED) != 0);
        std::vector<int> afterTick;
        PumpTicks(cont, 9, [&](int) { afterTick.push_back(host.CountFrom(cont, 0)); });
        const std::vector<int> expected = {1, 1, 1, 1, 1, 1, 1, 2, 3};
        CHECK(afterTick == expected);
        SendMessageA(cont, WM_KEYUP, VK_SPACE, 0);
        CHECK(host.CountFrom(cont, FAFA_CONT_RELEASED) == 1);
        CHECK_FALSE(KillTimer(cont, 1));
    }
    SUBCASE("losing the focus while held ends the repeat")
    {
        REQUIRE(SetCursorPos(inside.x, inside.y));
        Mouse(cont, WM_LBUTTONDOWN, 30, 15);
        SetFocus(host.Window());
        // Losing the focus ends the hold like a release does, including the message to the parent.
        // The later button-up must not report it a second time, so the count stays at 1.
        CHECK(host.CountFrom(cont, FAFA_CONT_RELEASED) == 1);
        CHECK(GetCapture() == nullptr);
        CHECK_FALSE(KillTimer(cont, 1));
        Mouse(cont, WM_LBUTTONUP, 30, 15);
        CHECK(host.CountFrom(cont, FAFA_CONT_RELEASED) == 1);
    }
    SUBCASE("a double click sends a plain command")
    {
        // No button-down comes before it here, so the single command with code 0 is the work of
        // the double-click message alone.
        Mouse(cont, WM_LBUTTONDBLCLK, 30, 15);
        CHECK(host.CountFrom(cont, 0) == 1);
    }
}

TEST_CASE("every class answers its kind; the dialog class colours its dialogs with the window brush")
{
    Host host;
    struct Case {
        const char* name;
        LRESULT kind;
    };
    const Case cases[] = {{"FafaButton", FAFA_KIND_BUTTON}, {"FafaStatic", FAFA_KIND_STATIC},
                          {"FafaCheck", FAFA_KIND_CHECK}, {"FafaCont", FAFA_KIND_CONT}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The style is 0, so the answer can only come from the window class, not from a kind
        // chosen by style bits.
        HWND control = host.Create(c.name, "x", 0, 0, 0, 20, 20, 1);
        REQUIRE(control);
        CHECK(SendMessageA(control, FAFA_GETKIND, 0, 0) == c.kind);
        DestroyWindow(control);
    }

    WNDCLASSA dialog;
    REQUIRE(GetClassInfoA(GetModuleHandleA(nullptr), "FafaDialog", &dialog));
    // The dialog manager keeps its own data in these extra bytes, so a window class meant for
    // dialogs has to reserve them.
    CHECK(dialog.cbWndExtra == DLGWINDOWEXTRA);
    CHECK(dialog.hIcon != nullptr);
    CHECK(dialog.hCursor != nullptr);
    // An ordinary window of the class is enough, since the message is sent to its window procedure
    // directly and no dialog template is needed.
    HWND window = CreateWindowA("FafaDialog", "dialog", WS_POPUP, 0, 0, 100, 100, host.Window(), nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    REQUIRE(window);
    HDC dc = GetDC(window);
    // An unlikely colour is set first, so the check on the background colour below can pass only
    // if the handler has changed it.
    SetBkColor(dc, RGB(1, 2, 3));
    // The reply must be the shared brush itself, not merely one of the same colour.
    CHECK((HBRUSH)SendMessageA(window, WM_CTLCOLORDLG, (WPARAM)dc, (LPARAM)window) == fafaWindowBrush);
    CHECK(GetBkColor(dc) == GetSysColor(COLOR_WINDOW));
    ReleaseDC(window, dc);
    DestroyWindow(window);
}
