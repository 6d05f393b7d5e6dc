// The "window-" and "frame-" script functions against real windows: geometry and visibility,
// the child walk, refreshing, centring, the active window, and script frames' routed events
// (closing, sizing, the key hook), status lines and toolbars.
// The item headers come before the engine's, whose macros take the names SetValue and GetValue.
#include "bindings/ItemScriptFunctions.h"

#include "binding_fixture.h"

#include "support/dialog_answerer.h"
#include "windows/qzCanvas.h"
#include "windows/qzDialogBox.h"
#include "windows/qzFrame.h"
#include "windows/qzKeyCodes.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

// The tests use the result at once, so the id must be that of a live frame. Once a frame may be
// gone they ask FindScriptObject instead.
qzFrame* FrameOf(long id) { return (qzFrame*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzFrame)); }

// A window's pending update rectangle after validating it and running the call.
RECT UpdateAfter(HWND window, const std::string& call)
{
    // Clears what earlier calls left pending, since Windows joins new rectangles to the old ones.
    // No messages may be pumped before GetUpdateRect: a paint would empty the region.
    ValidateRect(window, nullptr);
    CHECK(Integer(call) == 1);
    RECT r = {};
    // Reading the rectangle does not validate it, so it stays pending after the return.
    GetUpdateRect(window, &r, FALSE);
    return r;
}

}  // namespace

TEST_CASE("window geometry, visibility, names and parents of a script frame")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Geometry\" 30 40 320 240 \"qzSDI | qzDEFAULT_FRAME\" \"geo\")");
    // A failed frame-create answers 0. Stopping here keeps FrameOf's result from being used when
    // there is no frame.
    REQUIRE(frame > 1);
    std::string f = Id(frame);
    HWND h = FrameOf(frame)->GetHWND();
    CHECK_FALSE(IsWindowVisible(h));
    CHECK(Integer("(window-is-shown " + f + ")") == 0);
    CHECK(Integer("(window-show " + f + ")") == 1);
    CHECK(IsWindowVisible(h));
    CHECK(Integer("(window-set-size " + f + " 50 60 300 200)") == 1);
    RECT r;
    GetWindowRect(h, &r);
    CHECK(r.left == 50);
    CHECK(r.top == 60);
    // The size set is the outer one, borders and title included, as GetWindowRect measures it.
    CHECK(r.right - r.left == 300);
    CHECK(Integer("(window-get-x " + f + ")") == 50);
    CHECK(Integer("(window-get-y " + f + ")") == 60);
    CHECK(Integer("(window-get-width " + f + ")") == 300);
    CHECK(Integer("(window-get-height " + f + ")") == 200);
    // -1 keeps a value.
    CHECK(Integer("(window-set-size " + f + " -1 -1 280 -1)") == 1);
    CHECK(Integer("(window-get-x " + f + ")") == 50);
    CHECK(Integer("(window-get-width " + f + ")") == 280);
    // This sets the inner area, and the outer size follows from it: the window ends up larger than
    // 200 by 100.
    CHECK(Integer("(window-set-client-size " + f + " 200 100)") == 1);
    CHECK(Integer("(window-get-client-width " + f + ")") == 200);
    CHECK(Integer("(window-get-client-height " + f + ")") == 100);
    CHECK(Text("(window-get-name " + f + ")") == "geo");
    CHECK(Integer("(window-get-parent " + f + ")") == 0);
    CHECK(Integer("(window-enable " + f + " 0)") == 1);
    CHECK_FALSE(IsWindowEnabled(h));
    // Without its second argument window-enable enables.
    CHECK(Integer("(window-enable " + f + ")") == 1);
    CHECK(IsWindowEnabled(h));
    CHECK(Integer("(window-show " + f + " 0)") == 1);
    CHECK_FALSE(IsWindowVisible(h));

    long child = Integer("(frame-create " + f + " \"Child\" 0 0 100 100)");
    CHECK(Integer("(window-get-parent " + Id(child) + ")") == frame);

    // A live id of the wrong class. It earns two lines, the type error and then the function's own
    // complaint, where an unknown id such as 99999 earns only the second.
    long pen = Integer("(pen-create \"RED\" 1 \"qzSOLID\")");
    CheckRows({
        {"(window-show " + Id(pen) + ")", 0,
         "Type error: qzPen found where qzWindow expected.\nError in window-show: could not find window " + Id(pen) +
             ".\n"},
        {"(window-get-width 99999)", 0, "Error in window-get-width: could not find window 99999.\n"},
        {"(window-make-modal 99999 1)", 0, "Error in window-modal: could not find window 99999.\n"},
        {"(window-set-cursor " + f + " 99999)", 0, "Error in window-set-cursor: could not find cursor 99999.\n"},
        {"(window-set-size-hints " + f + " 100 80)", 1, ""},
        {"(window-fit 99999)", 0, "Error in window-fit: could not find window 99999.\n"},
    });
    // window-get-name answers a string, so it cannot be a row of the table above and its error
    // text is checked by hand.
    scriptErrors.clear();
    CHECK(Text("(window-get-name 99999)") == "");
    CHECK(scriptErrors == "Error in window-get-name: could not find window 99999.\n");
}

TEST_CASE("window-get-next-child walks the children scripts can name, then -1")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Children\" 20 20 300 200)");
    // The panel and its buttons are made in C++, not by a script, yet they have ids that scripts
    // can use.
    CommandPanel* panel = new CommandPanel(FrameOf(frame), 0, 0, 280, 180);
    long ids[3];
    // The walk is expected to follow the order in which the buttons are made here.
    for (int i = 0; i < 3; i++)
        ids[i] = ScriptObjectId(new ScriptButton(panel, ButtonCommandCallback, "B", 10, 10 + 30 * i));
    std::string p = Id(panel->id);
    // 0 asks for the first child; after that each answer is passed back in to get the next.
    CHECK(Integer("(window-get-next-child " + p + " 0)") == ids[0]);
    CHECK(Integer("(window-get-next-child " + p + " " + Id(ids[0]) + ")") == ids[1]);
    CHECK(Integer("(window-get-next-child " + p + " " + Id(ids[1]) + ")") == ids[2]);
    scriptErrors.clear();
    CHECK(Integer("(window-get-next-child " + p + " " + Id(ids[2]) + ")") == -1);
    // Not a child, no children, unknown child: -1 without a line.
    CHECK(Integer("(window-get-next-child " + p + " " + Id(frame) + ")") == -1);
    CHECK(Integer("(window-get-next-child " + Id(ids[0]) + " 0)") == -1);
    CHECK(Integer("(window-get-next-child " + p + " 99999)") == -1);
    // Covers all the calls since the errors were cleared: the end of the walk and a wrong child
    // are answers, not errors. Only an unknown window, as in the next call, writes a line.
    CHECK(scriptErrors == "");
    CHECK(Integer("(window-get-next-child 99999 0)") == -1);
    CHECK(scriptErrors == "Error in window-get-next-child: could not find window 99999.\n");
    CHECK(Integer("(window-get-parent " + Id(ids[1]) + ")") == panel->id);
}

TEST_CASE("window-refresh invalidates a rectangle only when given one whole; window-centre checks its direction first")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Refresh\" 20 20 300 240)");
    std::string f = Id(frame);
    CHECK(Integer("(window-show " + f + ")") == 1);
    // Lets the first paint happen now, so it does not mix with the rectangles measured below.
    morvatest::Pump();
    HWND h = FrameOf(frame)->GetHWND();
    RECT client;
    GetClientRect(h, &client);

    // The 1 is followed by x, y, width and height, while the update rectangle has edges: 10 + 30
    // gives right 40 and 20 + 40 gives bottom 60.
    RECT r = UpdateAfter(h, "(window-refresh " + f + " 1 10 20 30 40)");
    CHECK(r.left == 10);
    CHECK(r.top == 20);
    CHECK(r.right == 40);
    CHECK(r.bottom == 60);
    // No rectangle, one with a number short, one with a height of -1 and one with an x of -1: each
    // time the whole client area is invalidated.
    for (const char* args : {" 1", " 0 10 20 30", " 1 10 20 30 -1", " 1 -1 20 30 40"}) {
        CAPTURE(args);
        r = UpdateAfter(h, "(window-refresh " + f + args + ")");
        CHECK(r.right == client.right);
        CHECK(r.bottom == client.bottom);
    }
    ValidateRect(h, nullptr);

    // The first row has both a bad direction and an unknown window, and only the direction is
    // reported. The second gives no direction, which is accepted, so the window is what it
    // complains about.
    CheckRows({
        {"(window-centre 99999 \"horizontal\")", 0,
         "Error in window-centre: unrecognised direction horizontal.\nShould be qzHORIZONTAL, qzVERTICAL or qzBOTH.\n"},
        {"(window-centre 99999)", 0, "Error in window-centre: could not find window 99999.\n"},
        {"(window-refresh 99999)", 0, "Error in window-refresh: could not find window 99999.\n"},
        {"(window-centre " + f + " \"qzHORIZONTAL\")", 1, ""},
    });
    int width = GetSystemMetrics(SM_CXSCREEN);
    // The frame is 300 wide, so on a screen 1920 wide its x would be 810. The y keeps the 20 it
    // was created with, as only the horizontal direction was asked for.
    CHECK(Integer("(window-get-x " + f + ")") == (width - 300) / 2);
    CHECK(Integer("(window-get-y " + f + ")") == 20);
}

TEST_CASE("get-active-window names a script window, and gives -1 while a message box is active")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Active\" 20 20 300 200)");
    CHECK(Integer("(window-show " + Id(frame) + ")") == 1);
    SetActiveWindow(FrameOf(frame)->GetHWND());
    morvatest::Pump();
    CHECK(Integer("(get-active-window)") == frame);

    // Starts as 0, which is not the expected answer, so the check at the end also fails if the
    // question was never asked.
    long during = 0;
    {
        // Asked once the box shows, not while it is being activated.
        morvatest::DialogAnswerer answerer([&](HWND box) {
            morvatest::DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const morvatest::SeenDialog&) {
                // Asked before the press, while the box is still the active window. The press then
                // ends the box and lets MessageBoxA return.
                during = Integer("(get-active-window)");
                morvatest::DialogAnswerer::Press(shown, IDOK);
            });
        });
        MessageBoxA(FrameOf(frame)->GetHWND(), "Active?", "Box", MB_OK);
    }
    // The message box belongs to the system and has no script id, so the answer is -1 and not the
    // frame behind it.
    CHECK(during == -1);
}

TEST_CASE("window-delete deletes what a script made and refuses the program's own windows")
{
    Running run;
    // The program's main frame, known to scripts but not theirs to delete.
    qzFrame* main = new qzFrame(nullptr, "Main", 10, 10, 200, 150);
    // Gives the frame an id that scripts can use, but does not make it theirs: window-delete tells
    // it apart from a frame made by frame-create.
    long mainId = AddScriptObject(main);
    scriptErrors.clear();
    CHECK(Integer("(window-delete " + Id(mainId) + ")") == 0);
    CHECK(scriptErrors == "Error in window-delete: cannot delete window " + Id(mainId) + ".\n");
    // The refusal changes nothing: the id still leads to the frame and its window still exists.
    CHECK(FindScriptObject(mainId) == main);
    CHECK(IsWindow(main->GetHWND()));

    long frame = Integer("(frame-create 0 \"Mine\" 20 20 300 200)");
    CHECK(Integer("(object-add-callback " + Id(frame) + " OnDelete on-delete)") == 1);
    CHECK(Integer("(window-delete " + Id(frame) + ")") == 1);
    CHECK(run.Log() == "deleted " + Id(frame) + ";");
    // Checked without running DeletePendingObjects: for the script, the id is gone as soon as
    // window-delete returns.
    CHECK(FindScriptObject(frame) == nullptr);
    // The test made this frame with new, so it takes the id out of the table and deletes the frame
    // itself.
    RemoveScriptObject(mainId);
    delete main;
}

TEST_CASE("frame-create: the style's complaints first, then the parent, which must be a frame")
{
    Running run;
    // A dialog box is a window but not a frame, so as a parent it fails on its class and not for
    // being unknown.
    qzDialogBox* box = new qzDialogBox(nullptr, "Box", FALSE, 10, 10, 200, 100);
    long boxId = AddScriptObject(box);
    CheckRows({
        {"(frame-create " + Id(boxId) + " \"F\")", 0,
         "Type error: qzDialogBox found where qzFrame expected.\nError in frame-create: could not find parent frame " +
             Id(boxId) + ".\n"},
        {"(frame-create 99999 \"F\" -1 -1 -1 -1 \"qzSDI qzBOGUS\")", 0,
         "Unrecognised flag qzBOGUS\nError in frame-create: could not find parent frame 99999.\n"},
    });
    scriptErrors.clear();
    // An unknown flag is reported and skipped, and the frame is still made. The bars between flags
    // are optional: the row above separates its flags with a space alone.
    long frame = Integer("(frame-create 0 \"Styled\" 10 10 200 150 \"qzCAPTION | qzNOT_A_FLAG | qzSYSTEM_MENU\")");
    CHECK(scriptErrors == "Unrecognised flag qzNOT_A_FLAG\n");
    REQUIRE(frame > 1);
    // Exactly the two known flags: nothing is added to a style that was given.
    CHECK(FrameOf(frame)->GetWindowStyle() == (qzCAPTION | qzSYSTEM_MENU));
    CHECK(Text("(object-get-type " + Id(frame) + ")") == "qzFrame");
    RemoveScriptObject(boxId);
    delete box;
}

TEST_CASE("a script frame's close box: agreed without a callback and deleted at idle time; a callback decides")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Close\" 20 20 300 200)");
    std::string f = Id(frame);
    CHECK(Integer("(window-show " + f + ")") == 1);
    // This callback logs the moment of deletion, which is how the checks below tell a frame that
    // is closed from one that is deleted.
    CHECK(Integer("(object-add-callback " + f + " OnDelete on-delete)") == 1);
    HWND h = FrameOf(frame)->GetHWND();

    // A callback answering 0 keeps it open.
    CHECK(Integer("(object-add-callback " + f + " OnClose refuse-close)") == 1);
    SendMessageA(h, WM_CLOSE, 0, 0);
    CHECK(run.Log() == "close " + f + ";");
    CHECK(IsWindowVisible(h));
    // window-close asks the same callback and answers 0 when it refuses. The next log check shows
    // that it was asked again, since the previous read emptied the log.
    CHECK(Integer("(window-close " + f + ")") == 0);
    CHECK(run.Log() == "close " + f + ";");

    // A callback answering no integer: the complaint, and it closes.
    CHECK(Integer("(object-remove-callback " + f + " OnClose)") == 1);
    CHECK(Integer("(object-add-callback " + f + " OnClose answer-true)") == 1);
    scriptErrors.clear();
    SendMessageA(h, WM_CLOSE, 0, 0);
    CHECK(scriptErrors == "OnClose callback should return an integer (1 or 0)!\n");
    CHECK_FALSE(IsWindowVisible(h));
    // Hidden but not yet deleted: OnDelete has not run, and the object waits for the next idle
    // time.
    CHECK(run.Log() == "");
    // Does by hand what happens at idle time, so the test decides when the waiting objects are
    // deleted.
    run.app.DeletePendingObjects();
    CHECK(run.Log() == "deleted " + f + ";");
    CHECK(FindScriptObject(frame) == nullptr);

    // Without a callback the close box closes it, and it goes once, at idle time.
    long plain = Integer("(frame-create 0 \"Plain\" 20 20 300 200)");
    CHECK(Integer("(object-add-callback " + Id(plain) + " OnDelete on-delete)") == 1);
    CHECK(Integer("(window-show " + Id(plain) + ")") == 1);
    SendMessageA(FrameOf(plain)->GetHWND(), WM_CLOSE, 0, 0);
    CHECK(run.Log() == "");
    run.app.DeletePendingObjects();
    CHECK(run.Log() == "deleted " + Id(plain) + ";");
    // A second pass finds nothing left to do: the frame was not queued twice.
    run.app.DeletePendingObjects();
    CHECK(run.Log() == "");
}

TEST_CASE("an OnSize callback replaces the frame's layout until it calls frame-on-size")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Size\" 20 20 300 200)");
    std::string f = Id(frame);
    // The frame's only child, which its normal layout stretches over the client area. Its size
    // therefore tells whether the layout ran.
    qzCanvas* canvas = new qzCanvas(FrameOf(frame), 0, 0, 50, 40);
    CHECK(Integer("(window-show " + f + ")") == 1);
    morvatest::Pump();
    int width, height;
    auto clientOf = [&](int* w, int* hgt) { FrameOf(frame)->GetClientSize(w, hgt); };

    CHECK(Integer("(object-add-callback " + f + " OnSize keep-layout)") == 1);
    CHECK(Integer("(window-set-size " + f + " -1 -1 360 260)") == 1);
    morvatest::Pump();
    // The log has to begin with the entry; more may follow, as one change of size can bring
    // several events.
    CHECK(run.Log().find("size;") == 0);
    canvas->GetSize(&width, &height);
    int clientW, clientH;
    clientOf(&clientW, &clientH);
    // The canvas has either its own 50 or a width fitted while the frame was 300 wide. Neither is
    // the client width of a frame 360 wide, so equality would mean that the layout had run.
    CHECK(width != clientW);

    CHECK(Integer("(object-remove-callback " + f + " OnSize)") == 1);
    CHECK(Integer("(object-add-callback " + f + " OnSize do-layout)") == 1);
    // A size other than the last one, since an unchanged size would bring no size event.
    CHECK(Integer("(window-set-size " + f + " -1 -1 380 280)") == 1);
    morvatest::Pump();
    canvas->GetSize(&width, &height);
    clientOf(&clientW, &clientH);
    CHECK(width == clientW);
    CHECK(height == clientH);
}

TEST_CASE("a frame deleting itself in its OnSize callback goes at idle time")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Gone\" 20 20 300 200)");
    std::string f = Id(frame);
    // Taken while the id still works: after the callback the id finds nothing, and only this
    // pointer can be looked up among the waiting objects.
    qzFrame* object = FrameOf(frame);
    CHECK(Integer("(object-add-callback " + f + " OnDelete on-delete)") == 1);
    CHECK(Integer("(object-add-callback " + f + " OnSize delete-in-size)") == 1);
    CHECK(Integer("(window-set-size " + f + " -1 -1 310 210)") == 1);
    // Gone for the script at once, the object whole until idle time.
    std::string log = run.Log();
    // The callback goes on after deleting its own frame: the "gone 1;" after the deletion is
    // logged from inside it.
    size_t deleted = log.find("size;deleted " + f + ";gone 1;");
    CHECK(deleted != std::string::npos);
    // Looks for a second deletion. "size;" has 5 characters, so starting 6 further on is one
    // character into the first "deleted", which is not found again.
    CHECK(log.find("deleted", deleted + 6) == std::string::npos);
    CHECK(FindScriptObject(frame) == nullptr);
    // The object has to outlive the callback, because the frame's own code is still running when
    // the script deletes it.
    CHECK(qzPendingDelete.Member(object) != nullptr);
    run.app.DeletePendingObjects();
    // The real deletion is silent: OnDelete ran when the script deleted the frame and does not run
    // again.
    CHECK(run.Log() == "");
}

TEST_CASE("an OnCharHook callback answering 1 keeps the key from the frame's child")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Keys\" 20 20 300 200)");
    std::string f = Id(frame);
    CHECK(Integer("(window-show " + f + ")") == 1);
    SetActiveWindow(FrameOf(frame)->GetHWND());
    morvatest::Pump();
    // The hook works on the active window, so without this the calls below would say nothing about
    // this frame.
    REQUIRE(qzGetActiveWindow() == FrameOf(frame));

    // Without a callback the key goes on.
    CHECK(qzKeyboardHookProc(HC_ACTION, VK_F5, 0) == 0);
    CHECK(Integer("(object-add-callback " + f + " OnCharHook take-key)") == 1);
    CHECK(qzKeyboardHookProc(HC_ACTION, VK_F5, 0) == 1);
    // The callback is given the key by its name, not as a number.
    CHECK(run.Log() == "hook QZK_F5;");
    CHECK(Integer("(object-remove-callback " + f + " OnCharHook)") == 1);
    CHECK(Integer("(object-add-callback " + f + " OnCharHook pass-key)") == 1);
    CHECK(qzKeyboardHookProc(HC_ACTION, VK_F5, 0) == 0);
}

TEST_CASE("status lines, titles, iconizing and toolbars of script frames")
{
    Running run;
    long frame = Integer("(frame-create 0 \"Status\" 20 20 300 200 \"qzMDI_PARENT | qzDEFAULT_FRAME\")");
    std::string f = Id(frame);
    qzFrame* object = FrameOf(frame);
    CHECK(Integer("(window-show " + f + ")") == 1);

    // Before there is a status line: 1, and nothing changes.
    CHECK(Integer("(frame-set-status-text " + f + " \"early\")") == 1);
    CHECK_FALSE(object->StatusLineExists());
    // Two fields, numbered 0 and 1; the text set next goes to the second one.
    CHECK(Integer("(frame-create-status-line " + f + " 2)") == 1);
    CHECK(Integer("(frame-set-status-text " + f + " \"second\" 1)") == 1);
    // Field 5 does not exist. The call still answers 1, and the check below finds field 1
    // unchanged.
    CHECK(Integer("(frame-set-status-text " + f + " \"outside\" 5)") == 1);
    REQUIRE(object->GetStatusWindow(1));
    CHECK(std::string(object->GetStatusWindow(1)->GetText()) == "second");
    CHECK(Integer("(frame-set-title " + f + " \"Renamed\")") == 1);
    CHECK(morvatest::WindowTitle(object->GetHWND()) == "Renamed");
    // A number where the title belongs: the engine complains and the title stays.
    EvaluateScriptCommand(("(frame-set-title " + f + " 12)").c_str());
    CHECK(morvatest::WindowTitle(object->GetHWND()) == "Renamed");
    CHECK(Integer("(frame-iconize " + f + " 1)") == 1);
    CHECK(Integer("(frame-is-iconized " + f + ")") == 1);
    CHECK(Integer("(frame-iconize " + f + " 0)") == 1);
    CHECK(Integer("(frame-is-iconized " + f + ")") == 0);

    // Any window serves as the toolbar; once it is deleted the frame forgets it and still sizes.
    CommandPanel* bar = new CommandPanel(object, 0, 0, 300, 30);
    CHECK(Integer("(frame-set-tool-bar " + f + " " + Id(bar->id) + ")") == 1);
    CHECK(object->GetToolBar() == bar);
    // The client height leaves out the toolbar's 30 pixels, so it grows by exactly 30 once the bar
    // is gone.
    long withBar = Integer("(window-get-client-height " + f + ")");
    delete bar;
    CHECK(object->GetToolBar() == nullptr);
    CHECK(Integer("(window-get-client-height " + f + ")") == withBar + 30);
    // Resizing lays the frame out again, which would reach for the deleted bar if the frame still
    // remembered it.
    CHECK(Integer("(window-set-size " + f + " -1 -1 320 220)") == 1);
    morvatest::Pump();

    CheckRows({
        {"(frame-set-tool-bar " + f + " 99999)", 0, "Error in frame-set-tool-bar: could not find toolbar 99999.\n"},
        {"(frame-set-menu-bar " + f + " 99999)", 0, "Error in frame-set-menu-bar: could not find menu bar 99999.\n"},
        {"(frame-set-icon " + f + " 99999)", 0, "Error in frame-set-icon: could not find icon 99999.\n"},
        {"(frame-set-status-text 99999 \"x\")", 0, "Error in frame-set-status-text: could not find frame 99999.\n"},
        {"(frame-is-iconized 99999)", 0, "Error in frame-is-iconized: could not find frame 99999.\n"},
    });
    // One argument short: the engine's own complaint, nothing of the function's.
    scriptErrors.clear();
    // The engine's messages are collected apart from the functions' own, so both are cleared, and
    // each is checked by itself.
    scripttest::engineErr.clear();
    EvaluateScriptCommand(("(frame-iconize " + f + ")").c_str());
    CHECK(scriptErrors == "");
    // Only the function's name is looked for, so the test does not depend on how the engine words
    // its message.
    CHECK(scripttest::engineErr.find("clipsFrameIconize") != std::string::npos);
}
