// Canvases and text windows built by scripts, checked against the real windows: the device
// context's id, scroll ranges and view starts, keys and scrolls routed to callbacks, and the
// edit control's text as scripts write, save, load and type into it.
#include "binding_fixture.h"

#include "controls/qzTextWindow.h"
#include "support/test_paths.h"
#include "windows/qzCanvas.h"
#include "windows/qzFrame.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

// The base starts the engine and loads canvas.clp before the frame is made, because the creation
// goes through the script functions. Every test builds its windows inside this shown frame. Its id
// is a script id, not a pointer, and goes back into calls through Id.
struct CanvasRun : Running {
    long frame;
    CanvasRun() : Running("canvas.clp")
    {
        // The leading 0 is the parent id and means no parent; the four numbers after the title are
        // position and size.
        frame = Integer("(frame-create 0 \"Canvas\" 10 10 320 240)");
        CHECK(Integer("(window-show " + Id(frame) + ")") == 1);
    }
};

template <class Window> Window* WindowOf(long id)
{
    // Looks the id up for the class asked for, so a test can reach the C++ object and its native
    // handle behind a script id. The callers dereference the result at once, so the id must name a
    // live window of that class.
    return (Window*)FindScriptObjectOfClass(id, QZ_CLASSINFO(Window));
}

}  // namespace

TEST_CASE("a script canvas: its device context's id, scroll bars, and scrolls and keys routed to callbacks")
{
    CanvasRun run;
    long canvas = Integer("(canvas-create " + Id(run.frame) + " 0 0 200 150 \"qzRETAINED qzHSCROLL qzVSCROLL\")");
    // An id above 1 cannot be mistaken for the 0 of a failed creation or for the 1 that many of
    // these functions answer on success. The rest of the test needs the canvas, hence REQUIRE and
    // not CHECK.
    REQUIRE(canvas > 1);
    std::string c = Id(canvas);
    long dc = Integer("(canvas-get-dc " + c + ")");
    CHECK(dc > 1);
    // Asking twice must give the same id: the device context is registered once for its canvas and
    // not anew for each call, so a script may ask again instead of keeping the id.
    CHECK(Integer("(canvas-get-dc " + c + ")") == dc);
    CHECK(Text("(object-get-type " + Id(dc) + ")") == "qzCanvasDC");
    scriptErrors.clear();
    // A script may use the device context but not delete it, since it belongs to the canvas. The
    // refusal answers 0 and writes a line, and the id stays valid until the canvas itself goes at
    // the end of the test.
    CHECK(Integer("(object-delete " + Id(dc) + ")") == 0);
    CHECK(scriptErrors == "Error in object-delete: cannot delete object " + Id(dc) + ".\n");

    // The first pair is pixels per scroll unit, which the getter below reads back as 10. View
    // starts count in these units and begin at 0, so the later check for a value above 0 proves
    // that a scroll took place.
    CHECK(Integer("(canvas-set-scrollbars " + c + " 10 10 100 100 5 5)") == 1);
    CHECK(Integer("(canvas-view-start-x " + c + ")") == 0);
    CHECK(Integer("(canvas-view-start-y " + c + ")") == 0);
    CHECK(Integer("(canvas-get-scroll-pixels-per-unit-y " + c + ")") == 10);

    // A callback that hands the scroll on: the view moves.
    CHECK(Integer("(object-add-callback " + c + " OnScroll scroll-too)") == 1);
    HWND h = WindowOf<qzCanvas>(canvas)->GetHWND();
    // The message goes straight to the native window, so the scroll takes the way a user's click
    // on the bar's arrow would take: window procedure, routing, then the script's callback. Pump
    // then handles whatever that left in the queue before the log is read.
    SendMessageA(h, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    morvatest::Pump();
    // Log also empties ?*log*, so the key check further down sees the key's note without this one
    // in front.
    CHECK(run.Log() == "scroll;");
    CHECK(Integer("(canvas-view-start-y " + c + ")") > 0);

    // Run without reading a value, because this setter answers nothing; the getter on the next
    // line shows whether it worked.
    EvaluateScriptCommand(("(canvas-set-scroll-range-y " + c + " 77)").c_str());
    CHECK(Integer("(canvas-get-scroll-range-y " + c + ")") == 77);

    // A key for the canvas reaches its "OnChar" callback with the key's code.
    CHECK(Integer("(object-add-callback " + c + " OnChar on-key)") == 1);
    // WM_CHAR carries the character code in its first parameter, and 'a' is 97, the number the
    // callback must note.
    SendMessageA(h, WM_CHAR, 'a', 0);
    morvatest::Pump();
    CHECK(run.Log() == "key 97;");

    // The canvas's own key handling wants a key event, not a mouse event.
    qzMouseEvent mouse(qzEVENT_TYPE_LEFT_DOWN);
    // Gives the event on the stack an id that a script can pass. Being declared after the event,
    // the registration is destroyed before it.
    ScriptEventRegistration registration(&mouse, QZ_CLASSINFO(qzMouseEvent));
    std::string m = Id(registration.Id());
    // The first row writes two lines: the lookup tells of the wrong class, then the function says
    // it has no key event. In the second row both ids are unfit, yet one line comes out, so the
    // canvas is looked up before the event. The handler functions answer 1 even on failure, while
    // canvas-scroll and canvas-create answer 0.
    CheckRows({
        {"(canvas-on-char " + c + " " + m + ")", 1,
         "Type error: qzMouseEvent found where qzKeyEvent expected.\nError in canvas-on-char: not find key event " + m +
             ".\n"},
        {"(canvas-on-scroll 99999 " + m + ")", 1, "Error in canvas-on-scroll: not find canvas 99999.\n"},
        {"(canvas-scroll 99999 1 1)", 0, "Error in canvas-scroll: could not find canvas 99999.\n"},
        {"(canvas-create 99999)", 0, "Error in canvas-create: could not find parent window 99999.\n"},
    });
    // A key event handed to the canvas's own key handling, and to a canvas not there.
    qzKeyEvent key(qzEVENT_TYPE_CHAR);
    // No native message stands behind this event, so the key code has to be filled in by hand.
    key.keyCode = 'b';
    ScriptEventRegistration keyRegistration(&key, QZ_CLASSINFO(qzKeyEvent));
    const std::string k = Id(keyRegistration.Id());
    // Both rows answer 1, so the error text alone tells the handled key from the missing canvas.
    CheckRows({
        {"(canvas-on-char " + c + " " + k + ")", 1, ""},
        {"(canvas-on-char 99999 " + k + ")", 1, "Error in canvas-on-char: not find canvas 99999.\n"},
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
    // The three values are joined with nothing between them: the integer 3 gives "3", the float
    // 2.5 gives "2.50" with two decimals, and the symbol gives "abc", hence "32.50abc".
    CHECK(Text("(text-window-get-contents " + w + ")") == "32.50abc");
    scriptErrors.clear();
    // create$ gives a multifield, a type the function does not write. It is reported and skipped,
    // and the loop over the values goes on, so "def" still lands behind the earlier text.
    EvaluateScriptCommand(("(text-window-write " + w + " (create$ x y) def)").c_str());
    CHECK(scriptErrors == "Error in text-window-write: unrecognized type.\n");
    CHECK(Text("(text-window-get-contents " + w + ")") == "32.50abcdef");
    scriptErrors.clear();
    // Two values for a missing window give the same line twice, because the failure is reported
    // for each value and not once per call.
    EvaluateScriptCommand("(text-window-write 99999 a b)");
    CHECK(scriptErrors == "Error in text-window-write: could not find text window 99999.\n"
                          "Error in text-window-write: could not find text window 99999.\n");
    // The failure values differ by function. The two that answer a position give -1, since 0 is a
    // real position (the last one of an empty window). Setting the insertion point answers 1 all
    // the same, and creation answers 0. The first line spells XY in capitals although the script
    // name is in lower case.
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
    // The C++ escapes put real line feeds inside the quoted script string, so the script sees one
    // string that spans several lines.
    EvaluateScriptCommand(("(text-window-write " + w + " \"first line\nsecond line\n\")").c_str());
    std::string dir = morvatest::ScratchDir("text_window_files");
    // The same path in two spellings: this one with forward slashes goes into script strings,
    // while ReadFile below gets the native one.
    std::string file = ScriptPath(dir + "\\saved.txt");
    CHECK(Integer("(text-window-save-file " + w + " \"" + file + "\")") == 1);
    // The file holds the text with plain line feeds; loaded again, the text is the same.
    std::string contents = Text("(text-window-get-contents " + w + ")");
    // The expected file text is built from what the window hands back, with each carriage return
    // dropped, so "first line\r\n" would become "first line\n". The check therefore holds
    // whichever line ends the window itself uses.
    std::string plain;
    for (char c : contents)
        if (c != '\r')
            plain += c;
    CHECK(morvatest::ReadFile(dir + "\\saved.txt") == plain);
    // The file is loaded into a second, fresh window, so text left over in the first one cannot
    // make the comparison succeed.
    long other = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200)");
    CHECK(Integer("(text-window-load-file " + Id(other) + " \"" + file + "\")") == 1);
    CHECK(Text("(text-window-get-contents " + Id(other) + ")") == contents);
    // A file that does not exist makes the load answer 0, so a script can test the result.
    CHECK(Integer("(text-window-load-file " + Id(other) + " \"" + ScriptPath(dir + "\\missing.txt") + "\")") == 0);

    // A typed key marks the window modified; discarding the edits clears the mark.
    EvaluateScriptCommand(("(text-window-discard-edits " + w + ")").c_str());
    // The text was written and saved before this point, so the mark is cleared first. The check
    // after the key then depends on the key alone and not on what writing or saving did to the
    // mark.
    CHECK(Integer("(text-window-modified " + w + ")") == 0);
    // Typed characters must be sent to the inner edit control, which has a handle of its own, and
    // not to the text window around it.
    HWND control = WindowOf<qzTextWindow>(window)->GetControlHWND();
    SendMessageA(control, WM_CHAR, 'z', 0);
    morvatest::Pump();
    CHECK(Integer("(text-window-modified " + w + ")") == 1);
    EvaluateScriptCommand(("(text-window-discard-edits " + w + ")").c_str());
    CHECK(Integer("(text-window-modified " + w + ")") == 0);

    // A long line of the native control (scrolled, not wrapped) reads as its first 128
    // characters; a drawn window's line is cut to fit the 256 characters the family hands back.
    long wide = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200 \"qzNATIVE_IMPL qzHSCROLL\")");
    // 300 characters are well past the limit of 128, so a line read back in full, or cut at 255
    // like the drawn one below, would fail the check.
    EvaluateScriptCommand(("(text-window-write " + Id(wide) + " \"" + std::string(300, 'n') + "\")").c_str());
    CHECK(Text("(text-window-get-line-text " + Id(wide) + " 0)") == std::string(128, 'n'));
    // An empty style string, without qzNATIVE_IMPL, gives the drawn kind of text window, which has
    // the other limit.
    long drawn = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200 \"\")");
    EvaluateScriptCommand(("(text-window-write " + Id(drawn) + " \"" + std::string(400, 'd') + "\")").c_str());
    std::string line = Text("(text-window-get-line-text " + Id(drawn) + " 0)");
    // The 256 characters include the terminating zero, so 255 of the 400 letters are left. The
    // length is checked apart from the content, which makes a failure easier to read.
    CHECK(line.size() == 255);
    CHECK(line == std::string(255, 'd'));
}

TEST_CASE("a text window's OnChar callback swallows the key unless it hands it on")
{
    CanvasRun run;
    long window = Integer("(text-window-create " + Id(run.frame) + " 0 0 300 200)");
    std::string w = Id(window);
    HWND control = WindowOf<qzTextWindow>(window)->GetControlHWND();
    // on-key notes the key and stops there, so the 'x' (code 120) appears in the log but not in
    // the window's text.
    CHECK(Integer("(object-add-callback " + w + " OnChar on-key)") == 1);
    SendMessageA(control, WM_CHAR, 'x', 0);
    morvatest::Pump();
    CHECK(run.Log() == "key 120;");
    CHECK(Text("(text-window-get-contents " + w + ")") == "");
    // The first callback is taken off before key-through is added, so the next key meets that one
    // alone. It notes the key and passes it on to the window's own handling, and since 'x' was
    // swallowed the text ends as just "y".
    CHECK(Integer("(object-remove-callback " + w + " OnChar)") == 1);
    CHECK(Integer("(object-add-callback " + w + " OnChar key-through)") == 1);
    SendMessageA(control, WM_CHAR, 'y', 0);
    morvatest::Pump();
    CHECK(run.Log() == "key 121;");
    CHECK(Text("(text-window-get-contents " + w + ")") == "y");
}

namespace {

// The value a wrapper answered, kept by "(keep-value <call>)" even when the engine stops the
// evaluation around a wrong argument count.
DATA_OBJECT keptValue;
// EnvRtnUnknown evaluates the argument at position 1, which is the wrapper's call, and stores its
// value whatever its type. The result goes to a file-level variable because the engine passes a
// user function nothing but the environment.
void KeepValue(void* env) { EnvRtnUnknown(env, 1, &keptValue); }

}  // namespace

// Two failures are kept apart here. With a wrong argument count the wrapper answers a plain 0 or
// an empty string; with the right count and an unknown window, the position functions answer -1.
TEST_CASE("a wrong argument count gives the wrapper's failure value; a window or record set not found its own")
{
    Running run("canvas.clp");
    // The engine must already be running to take a new function, so this follows the Running
    // object. It must also come before the rows, whose commands are read with keep-value in them.
    // The 'v' declares a function without a result.
    EnvDefineFunction2(ScriptEnvironment(), "keep-value", 'v', PTIEF KeepValue, "KeepValue", nullptr);
    // Hides the fixture's Row, since these rows compare the type of the value as well. The integer
    // is read for INTEGER rows alone; a STRING row expects the empty string. Both table name rows
    // expect the complaint to carry the same name, clipsRecordSetTableName.
    struct Row {
        const char* call;
        const char* check;  // the name the engine's complaint gives; null: the count is right
        int type;
        long integer;
    } rows[] = {
        {"(text-window-get-last-position)", "clipsTextWindowGetLastPosition", INTEGER, 0},
        {"(text-window-xy-to-position 1 2)", "clipsTextWindowXYToPosition", INTEGER, 0},
        {"(text-window-get-last-position 99999)", nullptr, INTEGER, -1},
        {"(text-window-xy-to-position 99999 1 1)", nullptr, INTEGER, -1},
        {"(recordset-get-table-name)", "clipsRecordSetTableName", STRING, 0},
        {"(recordset-set-table-name 1)", "clipsRecordSetTableName", INTEGER, 0},
    };
    for (const Row& row : rows) {
        INFO(row.call);
        scripttest::engineErr.clear();
        scriptErrors.clear();
        // No engine type has the number -1, so if the evaluation stopped before KeepValue stored
        // anything, the type check fails instead of passing on the value of the row before.
        keptValue.type = -1;
        EvaluateScriptCommand((std::string("(keep-value ") + row.call + ")").c_str());
        CHECK(keptValue.type == row.type);
        // The value is read by the accessor that fits its type, because the DATA_OBJECT macros do
        // no check of their own.
        if (row.type == INTEGER)
            CHECK(DOToLong(keptValue) == row.integer);
        else if (row.type == STRING)
            CHECK(std::string(DOToString(keptValue)) == "");
        // The two failures are reported in different places: the engine writes its count complaint
        // to engineErr, and the bindings write their line to scriptErrors.
        if (row.check)
            CHECK(scripttest::engineErr.find(std::string("Function ") + row.check + " expected") != std::string::npos);
        else
            CHECK(scriptErrors.find("could not find window 99999") != std::string::npos);
    }
}

// Positions count in scroll units. With a page of 7 the native range reads 56, and the highest
// position a scroll bar then allows is 56 - (7 - 1) = 50. So setting 60 reads back as 50, while 20
// lies within the range and is kept.
TEST_CASE("the canvas's scroll bar functions, each on its main path and on a canvas that is not there")
{
    CanvasRun run;
    long canvas = Integer("(canvas-create " + Id(run.frame) + " 0 0 200 150 \"qzRETAINED qzHSCROLL qzVSCROLL\")");
    REQUIRE(canvas > 1);
    const std::string c = Id(canvas);
    // The setters answer nothing, but a Row needs an integer, so the call is wrapped in a progn
    // that ends in 1. That 1 says nothing about the setter; the error text and the getter in a
    // following row do the checking.
    auto set = [&](const std::string& call) { return "(progn " + call + " 1)"; };
    // In order: each setter, then what the getters read back.
    CheckRows({
        {"(canvas-set-scrollbars " + c + " 4 6 100 80 10 8)", 1, ""},
        {"(canvas-get-scroll-pixels-per-unit-x " + c + ")", 4, ""},
        {"(canvas-get-scroll-pixels-per-unit-y " + c + ")", 6, ""},
        {"(canvas-scroll " + c + " 7 3)", 1, ""},
        {"(canvas-view-start-x " + c + ")", 7, ""},
        {"(canvas-view-start-y " + c + ")", 3, ""},
        {set("(canvas-set-scroll-range-x " + c + " 50)"), 1, ""},
        {"(canvas-get-scroll-range-x " + c + ")", 50, ""},
        // A page of 7 makes the native range 0..56 with a page of 7: the positions a user can
        // scroll to stay 0..50, the range set.
        {set("(canvas-set-scroll-page-x " + c + " 7)"), 1, ""},
        {"(canvas-get-scroll-page-x " + c + ")", 7, ""},
        {"(canvas-get-scroll-range-x " + c + ")", 56, ""},
        {set("(canvas-set-scroll-pos-x " + c + " 60)"), 1, ""},
        {"(canvas-get-scroll-pos-x " + c + ")", 50, ""},
        {set("(canvas-set-scroll-pos-x " + c + " 20)"), 1, ""},
        {"(canvas-get-scroll-pos-x " + c + ")", 20, ""},
        {set("(canvas-set-scroll-range-y " + c + " 30)"), 1, ""},
        {set("(canvas-set-scroll-page-y " + c + " 5)"), 1, ""},
        {"(canvas-get-scroll-page-y " + c + ")", 5, ""},
        {set("(canvas-set-scroll-pos-y " + c + " 12)"), 1, ""},
        {"(canvas-get-scroll-pos-y " + c + ")", 12, ""},
    });
    // Not there: the failure value and the line; the setters answer nothing.
    std::vector<Row> missing;
    // Each getter answers 0 for a canvas it cannot find, and canvas-get-dc does the same although
    // it answers an id. A script cannot tell a missing canvas from a real 0 by the value alone.
    for (const char* getter : {"canvas-get-scroll-page-x", "canvas-get-scroll-page-y", "canvas-get-scroll-pos-x",
                               "canvas-get-scroll-pos-y", "canvas-get-scroll-range-x", "canvas-get-scroll-range-y",
                               "canvas-get-scroll-pixels-per-unit-x", "canvas-get-scroll-pixels-per-unit-y",
                               "canvas-view-start-x", "canvas-view-start-y", "canvas-get-dc"})
        missing.push_back({"(" + std::string(getter) + " 99999)", 0,
                           "Error in " + std::string(getter) + ": could not find canvas 99999.\n"});
    // The 1 expected here comes from the progn in set, so in these rows the error line is the
    // actual check.
    for (const char* setter : {"canvas-set-scroll-page-x", "canvas-set-scroll-page-y", "canvas-set-scroll-pos-x",
                               "canvas-set-scroll-pos-y", "canvas-set-scroll-range-x", "canvas-set-scroll-range-y"})
        missing.push_back({set("(" + std::string(setter) + " 99999 1)"), 1,
                           "Error in " + std::string(setter) + ": could not find canvas 99999.\n"});
    missing.push_back({"(canvas-set-scrollbars 99999 1 1 1 1 1 1)", 0,
                       "Error in canvas-set-scrollbars: could not find canvas 99999.\n"});
    // A mouse event handed on does nothing and answers 1, whatever is missing.
    qzMouseEvent mouse(qzEVENT_TYPE_LEFT_DOWN);
    ScriptEventRegistration registration(&mouse, QZ_CLASSINFO(qzMouseEvent));
    const std::string m = Id(registration.Id());
    missing.push_back({"(canvas-on-event " + c + " " + m + ")", 1, ""});
    missing.push_back({"(canvas-on-event 99999 " + m + ")", 1, "Error in canvas-on-event: not find canvas 99999.\n"});
    // The canvas exists this time and the event does not, which shows that the two lookups are
    // reported apart.
    missing.push_back({"(canvas-on-event " + c + " 99999)", 1, "Error in canvas-on-event: not find mouse event 99999.\n"});
    // The rows hold the mouse event's id as text, so they must run while the registration above is
    // still in scope.
    CheckRows(missing);
}

TEST_CASE("the text window's editing functions, each on its main path and on a window that is not there")
{
    CanvasRun run;
    long window = Integer("(text-window-create " + Id(run.frame) + " 0 0 200 150)");
    REQUIRE(window > 1);
    const std::string t = Id(window);
    std::string file = morvatest::ScratchDir("bindings_text_window_lines") + "\\two.txt";
    // The file has no line end after "second", so the third line counted below can only come from
    // the load.
    REQUIRE(morvatest::WriteFile(file, "first line\r\nsecond"));
    std::string path = file;
    for (char& ch : path)
        if (ch == '\\')
            ch = '/';
    CheckRows({
        {"(text-window-load-file " + t + " \"" + path + "\")", 1, ""},
        // The load ends the text with a line end: an empty third line.
        {"(text-window-get-number-of-lines " + t + ")", 3, ""},
        {"(text-window-get-line-length " + t + " 1)", 6, ""},
        {"(str-length (text-window-get-line-text " + t + " 0))", 10, ""},
        {"(text-window-xy-to-position " + t + " 2 1)", 14, ""},
        {"(text-window-position-to-line " + t + " 14)", 1, ""},
        {"(text-window-position-to-char " + t + " 14)", 2, ""},
        {"(text-window-set-insertion-point " + t + " 3)", 1, ""},
        {"(text-window-get-insertion-point " + t + ")", 3, ""},
        {"(text-window-show-position " + t + " 14)", 1, ""},
        {"(text-window-set-selection " + t + " 0 5)", 1, ""},
        {"(text-window-replace " + t + " 0 5 \"1st\")", 1, ""},
        {"(str-compare (text-window-get-line-text " + t + " 0) \"1st line\")", 0, ""},
        {"(text-window-remove " + t + " 0 4)", 1, ""},
        {"(text-window-get-last-position " + t + ")", 14, ""},
        // Through the clipboard: "line" copied, cut, and pasted back at the start.
        {"(text-window-set-selection " + t + " 0 4)", 1, ""},
        {"(text-window-copy " + t + ")", 1, ""},
        {"(text-window-cut " + t + ")", 1, ""},
        {"(text-window-get-last-position " + t + ")", 10, ""},
        {"(text-window-set-insertion-point " + t + " 0)", 1, ""},
        {"(text-window-paste " + t + ")", 1, ""},
        {"(str-compare (text-window-get-line-text " + t + " 0) \"line\")", 0, ""},
        {"(text-window-set-editable " + t + " 0)", 1, ""},
        {"(text-window-clear " + t + ")", 1, ""},
        {"(text-window-get-last-position " + t + ")", 0, ""},
    });
    // The groups below follow the number of arguments, the failure value and the wording, since
    // some functions say "window" and others "text window". CheckRows compares whole error texts,
    // so a function put in the wrong group fails.
    std::vector<Row> missing;
    for (const char* name : {"text-window-get-number-of-lines", "text-window-get-insertion-point"})
        missing.push_back({"(" + std::string(name) + " 99999)", 0,
                           "Error in " + std::string(name) + ": could not find window 99999.\n"});
    for (const char* name : {"text-window-get-line-length", "text-window-position-to-line",
                             "text-window-position-to-char", "text-window-show-position", "text-window-set-editable"})
        missing.push_back({"(" + std::string(name) + " 99999 1)", 0,
                           "Error in " + std::string(name) + ": could not find window 99999.\n"});
    // Stands apart from its neighbours because it answers 1 even when the window is missing.
    missing.push_back({"(text-window-set-insertion-point 99999 1)", 1,
                       "Error in text-window-set-insertion-point: could not find window 99999.\n"});
    for (const char* name : {"text-window-remove", "text-window-set-selection"})
        missing.push_back({"(" + std::string(name) + " 99999 0 1)", 0,
                           "Error in " + std::string(name) + ": could not find window 99999.\n"});
    missing.push_back({"(text-window-replace 99999 0 1 \"x\")", 0,
                       "Error in text-window-replace: could not find window 99999.\n"});
    missing.push_back({"(text-window-clear 99999)", 0, "Error in text-window-clear: could not find text window 99999.\n"});
    for (const char* name : {"text-window-copy", "text-window-cut", "text-window-paste", "text-window-modified"})
        missing.push_back({"(" + std::string(name) + " 99999)", 0,
                           "Error in " + std::string(name) + ": could not find text window 99999.\n"});
    for (const char* name : {"text-window-load-file", "text-window-save-file"})
        missing.push_back({"(" + std::string(name) + " 99999 \"x.txt\")", 0,
                           "Error in " + std::string(name) + ": could not find text window 99999.\n"});
    // This function answers nothing, so the progn supplies the integer that the row compares.
    missing.push_back({"(progn (text-window-discard-edits 99999) 1)", 1,
                       "Error in text-window-discard-edits: could not find text window 99999.\n"});
    // Functions that answer text are measured with str-length, because a row can hold no string; 0
    // stands for the empty string given on failure.
    missing.push_back({"(str-length (text-window-get-contents 99999))", 0,
                       "Error in text-window-get-contents: could not find window 99999.\n"});
    missing.push_back({"(str-length (text-window-get-line-text 99999 0))", 0,
                       "Error in text-window-get-line-text: could not find window 99999.\n"});
    // The position functions fail with -1, as 0 would be a valid answer for an empty window.
    missing.push_back({"(text-window-get-last-position 99999)", -1,
                       "Error in text-window-get-last-position: could not find window 99999.\n"});
    missing.push_back({"(text-window-xy-to-position 99999 0 0)", -1,
                       "Error in text-window-XY-to-position: could not find window 99999.\n"});
    // A key event for a text window not there.
    qzKeyEvent key(qzEVENT_TYPE_CHAR);
    ScriptEventRegistration keyRegistration(&key, QZ_CLASSINFO(qzKeyEvent));
    missing.push_back({"(text-window-on-char 99999 " + Id(keyRegistration.Id()) + ")", 1,
                       "Error in text-window-on-char: not find text window 99999.\n"});
    CheckRows(missing);
}

TEST_CASE("every window creator reads its parent, style and name alike")
{
    CanvasRun run;
    struct Creator {
        // The text placed between the parent id and the end of the call. It is empty but for
        // dialog-box-create, which gets a title there: (dialog-box-create -5 "Box").
        std::string name, before;
    };
    const Creator creators[] = {{"canvas-create", ""},  {"text-window-create", ""}, {"toolbar-create", ""},
                                {"grid-create", ""},    {"html-create", ""},        {"panel-create", ""},
                                {"dialog-box-create", " \"Box\""}};
    for (const Creator& creator : creators) {
        CAPTURE(creator.name);
        // An id names a parent or nothing, whatever its sign: only 0 means none.
        CheckRows({{"(" + creator.name + " -5" + creator.before + ")", 0,
                    "Error in " + creator.name + ": could not find parent window -5.\n"}});
    }
    // A style or name given as a number makes nothing: the engine has reported the argument and
    // the script gets no id, so a window made all the same could never be named.
    std::string f = Id(run.frame);
    // The list is fetched once and counted around each call, so the test relies on the pointer
    // being the frame's live list of children.
    qzList* children = WindowOf<qzFrame>(run.frame)->GetChildren();
    // The 7 stands in the style's place for the canvas, toolbar and grid, and in the name's place
    // for the text and html windows, after an empty style.
    for (std::string call : {"(canvas-create " + f + " 0 0 50 50 7)", "(text-window-create " + f + " 0 0 50 50 \"\" 7)",
                             "(toolbar-create " + f + " 0 0 50 50 7)", "(grid-create " + f + " 0 0 50 50 7)",
                             "(html-create " + f + " 0 0 50 50 \"\" 7)"}) {
        CAPTURE(call);
        int before = children->Number();
        EvaluateScriptCommand(call.c_str());
        // The count is compared and not the call's answer, because a window made in spite of the
        // bad argument would show up nowhere else.
        CHECK(children->Number() == before);
    }
}
