// Toolbars built by scripts, drawn and native, placed in frames: real clicks and pointer moves
// reach the callbacks, whose answers decide the clicks; tools are laid out as asked.
#include "binding_fixture.h"

#include <commctrl.h>

#include "controls/qzButtonBar.h"
#include "controls/qzToolBar.h"
#include "support/bitmap_dump.h"
#include "support/dialog_answerer.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

// The fixture the toolbar tests share: the engine with canvas.clp loaded, one shown frame and two
// 16 by 16 bitmaps. The bitmaps' ids are kept as text because they are only ever pasted into
// script commands.
struct ToolRun : Running {
    long frame;
    std::string bitmap, other;
    ToolRun() : Running("canvas.clp")
    {
        frame = Integer("(frame-create 0 \"Tools\" 10 10 320 240)");
        // The frame has to be on screen: Repainted copies pixels from the window itself, and a
        // hidden window has none to give.
        CHECK(Integer("(window-show " + Id(frame) + ")") == 1);
        bitmap = Id(Integer("(bitmap-create 16 16)"));
        other = Id(Integer("(bitmap-create 16 16)"));
    }
    // A drawn toolbar in the frame with a plain tool 1 and a toggle tool 2.
    long DrawnBar(const std::string& orientation = "qzHORIZONTAL")
    {
        // With 10 0 at the end the call makes a drawn qzToolBar. The native test stops after a
        // single 1 and gets a qzButtonBar.
        long bar = Integer("(toolbar-create " + Id(frame) + " 0 0 300 40 \"\" \"" + orientation + "\" 10 0)");
        std::string b = Id(bar);
        CHECK(Integer("(toolbar-add-tool " + b + " 1 " + bitmap + ")") == 1);
        // The 1 after the two bitmaps makes this a toggle. The 77 and the two help texts are read
        // back in the details test, so they have to change together with it.
        CHECK(Integer("(toolbar-add-tool " + b + " 2 " + bitmap + " " + other + " 1 -1.0 -1.0 77 \"Short\" \"Long\")") ==
              1);
        // The layout gives the tools their places, so it comes after the last tool is added;
        // ClickTool computes its points from those places.
        CHECK(Integer("(toolbar-layout " + b + ")") == 1);
        CHECK(Integer("(frame-set-tool-bar " + Id(frame) + " " + b + ")") == 1);
        return bar;
    }
};

// The native test sends its qzButtonBar through here too and casts the result further, so the
// lookup has to go on accepting derived classes.
qzToolBar* BarOf(long id) { return (qzToolBar*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzToolBar)); }

// A mouse message at the middle of a tool of a drawn toolbar (or at a point), as the user's.
void Mouse(qzToolBar* bar, UINT message, int x, int y)
{
    // SendMessageA returns only after the window has handled the message, so a callback has
    // already run by then; the Pump delivers whatever was posted meanwhile. The point is in the
    // window's client coordinates.
    SendMessageA(bar->GetHWND(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    morvatest::Pump();
}

// The pointer moved to a point of the toolbar: the window reads where the pointer really is.
void MoveTo(qzToolBar* bar, int x, int y)
{
    // SetCursorPos wants screen coordinates and WM_MOUSEMOVE client ones, hence the converted
    // copy. Moving the real pointer can queue a move message of its own, so one MoveTo may reach
    // the toolbar as two moves to the same point.
    POINT screen = {x, y};
    ClientToScreen(bar->GetHWND(), &screen);
    SetCursorPos(screen.x, screen.y);
    Mouse(bar, WM_MOUSEMOVE, x, y);
}

// What the toolbar shows after repainting it now: its window's pixels read back.
morvatest::Pixels Repainted(qzToolBar* bar)
{
    HWND h = bar->GetHWND();
    // The whole client area is invalidated and UpdateWindow then has it painted at once, without
    // waiting for the message loop, so the copy below shows the current state.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    RECT r;
    GetClientRect(h, &r);
    HDC window = GetDC(h);
    HDC memory = CreateCompatibleDC(window);
    // Made to match the window's DC, not the memory DC: a fresh memory DC holds a monochrome
    // bitmap, and a bitmap made to match it would lose the colours.
    HBITMAP copy = CreateCompatibleBitmap(window, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, r.right, r.bottom, window, 0, 0, SRCCOPY);
    // The bitmap must leave the DC before it is read and deleted: Windows does not delete a bitmap
    // that is still selected, and GetDIBits does not allow one either.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(h, window);
    morvatest::Pixels pixels = morvatest::ReadBitmap(copy);
    DeleteObject(copy);
    return pixels;
}

void ClickTool(qzToolBar* bar, int index)
{
    // The index is the number the tool was added under, not its position. The click goes to the
    // tool's middle, fractions cut off: a tool at x 2 and 16 wide is clicked at x 10.
    qzToolBarTool* tool = bar->FindTool(index);
    REQUIRE(tool);
    int x = (int)(tool->x + tool->width / 2), y = (int)(tool->y + tool->height / 2);
    Mouse(bar, WM_LBUTTONDOWN, x, y);
    Mouse(bar, WM_LBUTTONUP, x, y);
}

}  // namespace

TEST_CASE("a drawn toolbar's clicks reach OnLeftClick, whose answer decides the click")
{
    ToolRun run;
    long bar = run.DrawnBar();
    std::string b = Id(bar);
    qzToolBar* object = BarOf(bar);
    REQUIRE(object);
    CHECK(Text("(object-get-type " + b + ")") == "qzToolBar");
    CHECK(run.frame != 0);

    CHECK(Integer("(object-add-callback " + b + " OnLeftClick accept-click)") == 1);
    ClickTool(object, 1);
    // Reading the log also empties it, so each check sees only what happened since the last one.
    // The last number is the state the click leads to: 0 for the plain tool, 1 for the toggle
    // going down.
    CHECK(run.Log() == "click " + b + " 1 0;");
    ClickTool(object, 2);
    CHECK(run.Log() == "click " + b + " 2 1;");
    CHECK(Integer("(toolbar-get-tool-state " + b + " 2)") == 1);

    // Refused: the toggle tool keeps its state.
    CHECK(Integer("(object-remove-callback " + b + " OnLeftClick)") == 1);
    CHECK(Integer("(object-add-callback " + b + " OnLeftClick refuse-click)") == 1);
    // The toggle is down from the accepted click, so a click that went through would bring it back
    // to 0; a state still at 1 shows the refusal.
    ClickTool(object, 2);
    CHECK(run.Log() == "refused 2;");
    CHECK(Integer("(toolbar-get-tool-state " + b + " 2)") == 1);
    // An answer that is no integer: the complaint, and the click is refused.
    CHECK(Integer("(object-remove-callback " + b + " OnLeftClick)") == 1);
    CHECK(Integer("(object-add-callback " + b + " OnLeftClick true-click)") == 1);
    // The text is compared whole, so anything left from earlier commands would fail the check.
    scriptErrors.clear();
    ClickTool(object, 2);
    CHECK(scriptErrors == "OnLeftClick callback for toolbar should return an integer (1 or 0)!\n");
    CHECK(Integer("(toolbar-get-tool-state " + b + " 2)") == 1);

    // A right click names the tool and where it was clicked.
    CHECK(Integer("(object-add-callback " + b + " OnRightClick on-right)") == 1);
    qzToolBarTool* second = object->FindTool(2);
    // Three pixels in from the corner, so press and release both fall on tool 2. The pair leaves a
    // single entry in the log.
    Mouse(object, WM_RBUTTONDOWN, (int)second->x + 3, (int)second->y + 3);
    Mouse(object, WM_RBUTTONUP, (int)second->x + 3, (int)second->y + 3);
    CHECK(run.Log() == "right 2 FALSE;");

    // The pointer over a tool, then off all tools.
    CHECK(Integer("(object-add-callback " + b + " OnMouseEnter on-enter)") == 1);
    qzToolBarTool* first = object->FindTool(1);
    // Only a top-level window can be brought to the foreground, so the toolbar's root is used. The
    // Pump lets the activation finish before the pointer moves.
    SetForegroundWindow(GetAncestor(object->GetHWND(), GA_ROOT));
    morvatest::Pump();
    MoveTo(object, (int)first->x + 4, (int)first->y + 4);
    // This point is still inside the 300 by 40 toolbar but beyond its two tools, and is reported
    // as tool -1.
    MoveTo(object, 280, 30);
    CHECK(run.Log() == "enter 1;enter -1;");

}

TEST_CASE("a drawn toolbar's OnPaint callback replaces the tool drawing until it calls toolbar-on-paint")
{
    ToolRun run;
    long bar = run.DrawnBar();
    std::string b = Id(bar);
    qzToolBar* object = BarOf(bar);
    qzToolBarTool* tool = object->FindTool(1);
    REQUIRE(tool);
    int x = (int)(tool->x + tool->width / 2), y = (int)(tool->y + tool->height / 2);
    // The tools' bitmaps are black; the toolbar's face is not.
    morvatest::Pixels drawn = Repainted(object);
    REQUIRE(drawn.width > x);
    CHECK(drawn.At(x, y) == 0u);

    CHECK(Integer("(object-add-callback " + b + " OnPaint paint-nothing)") == 1);
    morvatest::Pixels replaced = Repainted(object);
    // Searched, not compared: how many times the window paints is not fixed.
    CHECK(run.Log().find("paint;") != std::string::npos);
    CHECK(replaced.At(x, y) != 0u);

    CHECK(Integer("(object-remove-callback " + b + " OnPaint)") == 1);
    CHECK(Integer("(object-add-callback " + b + " OnPaint paint-tools)") == 1);
    morvatest::Pixels both = Repainted(object);
    // The earlier read emptied the log, so this entry comes from the second callback: the black
    // pixel below was drawn with a callback in place, not for want of one.
    CHECK(run.Log().find("paint;") != std::string::npos);
    CHECK(both.At(x, y) == 0u);
}

TEST_CASE("toolbar details: a missing pushed bitmap, help texts, margins, sizes and orientations")
{
    ToolRun run;
    long bar = run.DrawnBar();
    std::string b = Id(bar);
    qzToolBar* object = BarOf(bar);
    // A row holds a command, the number it answers and its complete error text, empty when there
    // is none.
    CheckRows({
        {"(toolbar-add-tool " + b + " 3 " + run.bitmap + " 99999)", 0,
         "Error in toolbar-add-tool: could not find bitmap 99999.\n"},
        {"(toolbar-add-tool " + b + " 3 88888)", 0, "Error in toolbar-add-tool: could not find bitmap 88888.\n"},
        {"(toolbar-add-tool 99999 3 " + run.bitmap + ")", 0, "Error in toolbar-add-tool: could not find toolbar 99999.\n"},
        {"(toolbar-get-tool-client-data " + b + " 2)", 77, ""},
        {"(toolbar-set-default-size " + b + " 40 40)", 1, ""},
        {"(toolbar-get-tool-state 99999 1)", 0, "Error in toolbar-get-state: could not find toolbar 99999.\n"},
        {"(toolbar-create 99999)", 0, "Error in toolbar-create: could not find parent window 99999.\n"},
    });
    // Both refused calls above left nothing behind: a missing pushed bitmap stops the whole tool
    // from being added, not just its second picture.
    CHECK(object->FindTool(3) == nullptr);
    CHECK(Text("(toolbar-get-tool-short-help " + b + " 1)") == "");
    CHECK(Text("(toolbar-get-tool-short-help " + b + " 2)") == "Short");
    CHECK(Text("(toolbar-get-tool-long-help " + b + " 2)") == "Long");
    CHECK(Integer("(toolbar-set-tool-long-help " + b + " 1 \"Plain\")") == 1);
    CHECK(Text("(toolbar-get-tool-long-help " + b + " 1)") == "Plain");

    CHECK(Integer("(toolbar-set-margins " + b + " 2.7 3.2)") == 1);
    CHECK(Integer("(toolbar-layout " + b + ")") == 1);
    // The margins 2.7 and 3.2 come out as 2 and 3: fractions are cut off, where rounding would
    // have made the first one 3.
    CHECK(object->FindTool(1)->x == 2);
    CHECK(object->FindTool(1)->y == 3);
    // Laid out in a row: the second tool beside the first.
    CHECK(object->FindTool(2)->y == object->FindTool(1)->y);
    CHECK(object->FindTool(2)->x > object->FindTool(1)->x);

    // A word that is neither orientation, such as "across", gives a horizontal toolbar.
    for (const char* orientation : {"qzVERTICAL", "qzHORIZONTAL", "across"}) {
        CAPTURE(orientation);
        long made = Integer("(toolbar-create " + Id(run.frame) + " 0 0 200 40 \"\" \"" + orientation + "\" 10 0)");
        CHECK(BarOf(made)->GetOrientation() == (std::string(orientation) == "qzVERTICAL" ? qzVERTICAL : qzHORIZONTAL));
        CHECK(Integer("(window-delete " + Id(made) + ")") == 1);
    }
}

TEST_CASE("a native button bar: the system's tool bar control, its clicks reaching OnLeftClick")
{
    ToolRun run;
    long bar = Integer("(toolbar-create " + Id(run.frame) + " 0 0 40 300 \"\" \"qzVERTICAL\" 1)");
    std::string b = Id(bar);
    CHECK(Text("(object-get-type " + b + ")") == "qzButtonBar");
    CHECK(Integer("(toolbar-set-default-size " + b + " 16 16)") == 1);
    CHECK(Integer("(toolbar-add-tool " + b + " 1 " + run.bitmap + ")") == 1);
    CHECK(Integer("(toolbar-add-tool " + b + " 2 " + run.bitmap + ")") == 1);
    // A native bar gets its buttons from this call, made once the tools are added, where the drawn
    // bar has toolbar-layout. The button count below depends on it.
    CHECK(Integer("(toolbar-create-tools " + b + ")") == 1);
    CHECK(Integer("(frame-set-tool-bar " + Id(run.frame) + " " + b + ")") == 1);
    qzButtonBar* object = (qzButtonBar*)BarOf(bar);
    HWND control = object->GetHWND();
    REQUIRE(control);
    CHECK(morvatest::WindowClass(control) == TOOLBARCLASSNAMEA);
    CHECK(SendMessageA(control, TB_BUTTONCOUNT, 0, 0) == 2);

    CHECK(Integer("(object-add-callback " + b + " OnLeftClick accept-click)") == 1);
    RECT r = {};
    // The control counts its buttons from 0, so 1 is the second button, while the callback is told
    // the tool's own number, 2.
    SendMessageA(control, TB_GETITEMRECT, 1, (LPARAM)&r);
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(control, WM_LBUTTONUP, 0, at);
    // The control itself turns press and release into a command for its parent window, and the
    // callback is reached from there.
    morvatest::Pump();
    CHECK(run.Log() == "click " + b + " 2 0;");
}
