// Canvases and text windows built by scripts, checked against the real windows: the device
// context's id, scroll ranges and view starts, keys and scrolls routed to callbacks, and the
// edit control's text as scripts write, save, load and type into it.
#include "binding_fixture.h"

#include "controls/qzTextWindow.h"
#include "support/test_paths.h"
#include "windows/qzCanvas.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

struct CanvasRun : Running {
    long frame;
    CanvasRun() : Running("canvas.clp")
    {
        frame = Integer("(frame-create 0 \"Canvas\" 10 10 320 240)");
        CHECK(Integer("(window-show " + Id(frame) + ")") == 1);
    }
};

template <class Window> Window* WindowOf(long id)
{
    return (Window*)FindScriptObjectOfClass(id, QZ_CLASSINFO(Window));
}

}  // namespace

TEST_CASE("a script canvas: its device context's id, scroll bars, and scrolls and keys routed to callbacks")
{
    CanvasRun run;
    long canvas = Integer("(canvas-create " + Id(run.frame) + " 0 0 200 150 \"qzRETAINED qzHSCROLL qzVSCROLL\")");
    REQUIRE(canvas > 1);
    std::string c = Id(canvas);
    long dc = Integer("(canvas-get-dc " + c + ")");
    CHECK(dc > 1);
    CHECK(Integer("(canvas-get-dc " + c + ")") == dc);
    CHECK(Text("(object-get-type " + Id(dc) + ")") == "qzCanvasDC");
    scriptErrors.clear();
    CHECK(Integer("(object-delete " + Id(dc) + ")") == 0);
    CHECK(scriptErrors == "Error in object-delete: cannot delete object " + Id(dc) + ".\n");

    CHECK(Integer("(canvas-set-scrollbars " + c + " 10 10 100 100 5 5)") == 1);
    CHECK(Integer("(canvas-view-start-x " + c + ")") == 0);
    CHECK(Integer("(canvas-view-start-y " + c + ")") == 0);
    CHECK(Integer("(canvas-get-scroll-pixels-per-unit-y " + c + ")") == 10);

    // A callback that hands the scroll on: the view moves.
    CHECK(Integer("(object-add-callback " + c + " OnScroll scroll-too)") == 1);
    HWND h = WindowOf<qzCanvas>(canvas)->GetHWND();
    SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    morvatest::Pump();
    CHECK(run.Log() == "scroll;");
    CHECK(Integer("(canvas-view-start-y " + c + ")") > 0);

    EvaluateScriptCommand(("(canvas-set-scroll-range-y " + c + " 77)").c_str());
    CHECK(Integer("(canvas-get-scroll-range-y " + c + ")") == 77);

    // A key for the canvas reaches its "OnChar" callback with the key's code.
    CHECK(Integer("(object-add-callback " + c + " OnChar on-key)") == 1);
    SendMessageA(h, WM_CHAR, 'a', 0);
    morvatest::Pump();
    CHECK(run.Log() == "key 97;");

    // The canvas's own key handling wants a key event, not a mouse event.
    qzMouseEvent mouse(qzEVENT_TYPE_LEFT_DOWN);
    ScriptEventRegistration registration(&mouse, QZ_CLASSINFO(qzMouseEvent));
    std::string m = Id(registration.Id());
    CheckRows({
        {"(canvas-on-char " + c + " " + m + ")", 1,
         "Type error: qzMouseEvent found where qzKeyEvent expected.\nError in canvas-on-char: not find key event " + m +
             ".\n"},
        {"(canvas-on-scroll 99999 " + m + ")", 1, "Error in canvas-on-scroll: not find canvas 99999.\n"},
        {"(canvas-scroll 99999 1 1)", 0, "Error in canvas-scroll: could not find canvas 99999.\n"},
        {"(canvas-create 99999)", 0, "Error in canvas-create: could not find parent window 99999.\n"},
    });

    // The device context goes with its canvas.
    CHECK(Integer("(window-delete " + c + ")") == 1);
    CHECK(FindScriptObject(dc) == nullptr);
}

TEST_CASE("text-window-write appends each value; unknown types and ids are reported per value")
{
    CanvasRun run;
    long window = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200)");
    std::string w = Id(window);
    EvaluateScriptCommand(("(text-window-write " + w + " 3 2.5 abc)").c_str());
    CHECK(Text("(text-window-get-contents " + w + ")") == "32.50abc");
    scriptErrors.clear();
    EvaluateScriptCommand(("(text-window-write " + w + " (create$ x y) def)").c_str());
    CHECK(scriptErrors == "Error in text-window-write: unrecognized type.\n");
    CHECK(Text("(text-window-get-contents " + w + ")") == "32.50abcdef");
    scriptErrors.clear();
    EvaluateScriptCommand("(text-window-write 99999 a b)");
    CHECK(scriptErrors == "Error in text-window-write: could not find text window 99999.\n"
                          "Error in text-window-write: could not find text window 99999.\n");
    CheckRows({
        {"(text-window-xy-to-position 99999 0 0)", -1,
         "Error in text-window-XY-to-position: could not find window 99999.\n"},
        {"(text-window-get-last-position 99999)", -1,
         "Error in text-window-get-last-position: could not find window 99999.\n"},
        {"(text-window-set-insertion-point 99999 0)", 1,
         "Error in text-window-set-insertion-point: could not find window 99999.\n"},
        {"(text-window-create 99999)", 0, "Error in text-window-create: could not find parent window 99999.\n"},
    });
}

TEST_CASE("text windows save and load files, track typed edits, and give lines cut to fit")
{
    CanvasRun run;
    long window = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200)");
    std::string w = Id(window);
    std::string text = "first line\r\nsecond line\r\n";
    CHECK(Integer("(text-window-clear " + w + ")") == 1);
    EvaluateScriptCommand(("(text-window-write " + w + " \"first line\nsecond line\n\")").c_str());
    std::string dir = morvatest::ScratchDir("text_window_files");
    std::string file = ScriptPath(dir + "\\saved.txt");
    CHECK(Integer("(text-window-save-file " + w + " \"" + file + "\")") == 1);
    // The file holds the text with plain line feeds; loaded again, the text is the same.
    std::string contents = Text("(text-window-get-contents " + w + ")");
    std::string plain;
    for (char c : contents)
        if (c != '\r')
            plain += c;
    CHECK(morvatest::ReadFile(dir + "\\saved.txt") == plain);
    long other = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200)");
    CHECK(Integer("(text-window-load-file " + Id(other) + " \"" + file + "\")") == 1);
    CHECK(Text("(text-window-get-contents " + Id(other) + ")") == contents);
    CHECK(Integer("(text-window-load-file " + Id(other) + " \"" + ScriptPath(dir + "\\missing.txt") + "\")") == 0);

    // A typed key marks the window modified; discarding the edits clears the mark.
    EvaluateScriptCommand(("(text-window-discard-edits " + w + ")").c_str());
    CHECK(Integer("(text-window-modified " + w + ")") == 0);
    HWND control = WindowOf<qzTextWindow>(window)->GetControlHWND();
    SendMessageA(control, WM_CHAR, 'z', 0);
    morvatest::Pump();
    CHECK(Integer("(text-window-modified " + w + ")") == 1);
    EvaluateScriptCommand(("(text-window-discard-edits " + w + ")").c_str());
    CHECK(Integer("(text-window-modified " + w + ")") == 0);

    // A long line of the native control (scrolled, not wrapped) reads as its first 128
    // characters; a drawn window's line is cut to fit the 256 characters the family hands back.
    long wide = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200 \"qzNATIVE_IMPL qzHSCROLL\")");
    EvaluateScriptCommand(("(text-window-write " + Id(wide) + " \"" + std::string(300, 'n') + "\")").c_str());
    CHECK(Text("(text-window-get-line-text " + Id(wide) + " 0)") == std::string(128, 'n'));
    long drawn = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200 \"\")");
    EvaluateScriptCommand(("(text-window-write " + Id(drawn) + " \"" + std::string(400, 'd') + "\")").c_str());
    std::string line = Text("(text-window-get-line-text " + Id(drawn) + " 0)");
    CHECK(line.size() == 255);
    CHECK(line == std::string(255, 'd'));
}

TEST_CASE("a text window's OnChar callback swallows the key unless it hands it on")
{
    CanvasRun run;
    long window = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200)");
    std::string w = Id(window);
    HWND control = WindowOf<qzTextWindow>(window)->GetControlHWND();
    CHECK(Integer("(object-add-callback " + w + " OnChar on-key)") == 1);
    SendMessageA(control, WM_CHAR, 'x', 0);
    morvatest::Pump();
    CHECK(run.Log() == "key 120;");
    CHECK(Text("(text-window-get-contents " + w + ")") == "");
    CHECK(Integer("(object-remove-callback " + w + " OnChar)") == 1);
    CHECK(Integer("(object-add-callback " + w + " OnChar key-through)") == 1);
    SendMessageA(control, WM_CHAR, 'y', 0);
    morvatest::Pump();
    CHECK(run.Log() == "key 121;");
    CHECK(Text("(text-window-get-contents " + w + ")") == "y");
}
