// Dialog boxes, panels and their items built by scripts, item by item and from resources, checked
// against the real controls: texts, selections and check states through their messages, the
// child walk, visibility, and the commands the controls report.
// The item headers come before the engine's, whose macros take the names SetValue and GetValue.
#include "bindings/ItemScriptFunctions.h"
#include "bindings/ListItemScriptFunctions.h"
#include "windows/qzDialogBox.h"

#include "binding_fixture.h"

#include <commctrl.h>

#include "scripthost/ScriptTables.h"
#include "support/dialog_answerer.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

struct ItemsRun : Running {
    ItemsRun() : Running("items.clp") {}
};

// Looks an id up as the wanted class, to reach the real control behind it. The tests use the
// result without a null test, so the id must be live and of that class.
template <class Item> Item* ItemOf(long id) { return (Item*)FindScriptObjectOfClass(id, QZ_CLASSINFO(Item)); }

std::string NativeText(HWND window)
{
    // Starts empty, so a call that copies nothing yields an empty string. Texts beyond 599
    // characters are cut.
    char text[600] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

TEST_CASE("a user's first dialog: text, choice and list items read and set, then closed")
{
    ItemsRun run;
    long dialog = Integer("(build-dialog)");
    REQUIRE(dialog > 1);
    // The script function answers the dialog's id and leaves the ids of its items in globals.
    std::string d = Id(dialog), t = Id(Integer("?*text*")), c = Id(Integer("?*choice*")), l = Id(Integer("?*list*"));
    CHECK(Text("(object-get-type " + d + ")") == "qzDialogBox");

    CHECK(Text("(text-get-value " + t + ")") == "abc");
    // The same text is asked of the native control, so a value merely remembered on the script's
    // side would not pass.
    CHECK(NativeText(ItemOf<qzText>(std::stol(t))->GetHWND()) == "abc");
    run.Log();
    CHECK(Integer("(text-set-value " + t + " \"xyz\")") == 1);
    // Setting the value from a script raises the text command as well, so a callback that sets its
    // own item's value will be entered again.
    CHECK(run.Log() == "item " + t + " qzEVENT_TYPE_TEXT_COMMAND;");
    CHECK(NativeText(ItemOf<qzText>(std::stol(t))->GetHWND()) == "xyz");

    CHECK(Integer("(choice-set-selection " + c + " 1)") == 1);
    CHECK(Text("(choice-get-string-selection " + c + ")") == "b");
    CHECK(Integer("(choice-get-selection " + c + ")") == 1);
    CHECK(SendMessageA(ItemOf<qzChoice>(std::stol(c))->GetHWND(), CB_GETCURSEL, 0, 0) == 1);

    // The first selection stays when the second is made, so entries 0 and 2 are both selected in
    // what follows.
    CHECK(Integer("(list-box-set-selection " + l + " 0)") == 1);
    CHECK(Integer("(list-box-set-selection " + l + " 2)") == 1);
    HWND list = ItemOf<qzListBox>(std::stol(l))->GetHWND();
    CHECK(SendMessageA(list, LB_GETSEL, 0, 0) > 0);
    CHECK(SendMessageA(list, LB_GETSEL, 1, 0) == 0);
    CHECK(Integer("(list-box-get-first-selection " + l + ")") == 0);
    // The walk takes no list id: it goes on from the last list-box-get-first-selection call. It
    // answers 0, then 2, then -1 at the end.
    CHECK(Integer("(list-box-get-next-selection)") == 2);
    CHECK(Integer("(list-box-get-next-selection)") == -1);
    // With two entries selected there is no single selection to report, so the answer is -1 and
    // not the first of them.
    CHECK(Integer("(list-box-get-selection " + l + ")") == -1);

    // Closed without an "OnClose" callback: hidden now, and each part goes once at idle time.
    CHECK(Integer("(window-show " + d + ")") == 1);
    CHECK(Integer("(window-close " + d + ")") == 1);
    // The dialog is still looked up by its id here: closing has only hidden it, and its window
    // still exists.
    CHECK_FALSE(IsWindowVisible(ItemOf<qzDialogBox>(dialog)->GetHWND()));
    // Focus commands of the text item may come and go meanwhile; nothing is deleted yet.
    CHECK(run.Log().find("deleted") == std::string::npos);
    // Does by hand what happens when the program is idle. Until then the ids stay valid.
    run.app.DeletePendingObjects();
    // The dialog's callback runs first, followed by those of its items in the order they were
    // made.
    CHECK(run.Log() == "deleted " + d + ";deleted " + t + ";deleted " + c + ";deleted " + l + ";");
}

TEST_CASE("item creators and functions: failures as a table")
{
    ItemsRun run;
    long dialog = Integer("(dialog-box-create 0 \"Failures\" 0 10 10 300 200)");
    std::string d = Id(dialog);
    long choice = Integer("(choice-create " + d + " \"\" \"Pick\" -1 -1 -1 -1 (create$ a b))");
    std::string c = Id(choice);
    // Counted before the failing calls and compared after them, to show that a refused creator
    // leaves no half-made item in the dialog.
    int children = ItemOf<qzDialogBox>(dialog)->GetChildren()->Number();
    // Failure values and wording differ from function to function, and both are compared exactly;
    // dialog-box-set-modal even answers 1 for an unknown id. A creator given a callback name logs
    // a second line, because it goes on to add the callback to its failed result: object 0 for
    // button-create, object -1 for button-create-from-bitmap.
    CheckRows({
        {"(window-show 12345)", 0, "Error in window-show: could not find window 12345.\n"},
        {"(button-create 999 \"cb\" \"X\")", 0,
         "Error in button-create: could not find parent panel 999.\nError in object-add-callback: could not find "
         "object 0.\n"},
        {"(choice-create " + d + " \"\" \"Pick\" -1 -1 -1 -1 (create$ a 1))", -1,
         "Error in choice-create: 8th argument, multifield element 2 must be a string or symbol.\n"},
        {"(radio-box-create " + d + " \"\" \"Pick\" -1 -1 -1 -1 a)", -1,
         "Error in radio-box-create: 8th argument must be a multifield of strings.\n"},
        {"(button-create-from-bitmap 999 \"cb\" 777)", -1,
         "Error in button-create-from-bitmap: could not find bitmap 777.\nError in object-add-callback: could not "
         "find object -1.\n"},
        {"(message-create-from-bitmap " + d + " 777)", -1,
         "Error in message-create-from-bitmap: could not find bitmap 777.\n"},
        {"(dialog-box-create 999 \"T\")", 0, "Error in dialog-box-create: could not find parent window 999.\n"},
        {"(panel-create 999)", 0, "Error in panel-create: could not find parent window 999.\n"},
        {"(dialog-box-set-modal 999 1)", 1, "Error in dialog-box-set-modal: could not find dialog box 999.\n"},
        {"(check-box-set-value 999 1)", 0, "Error in check-box-set-value: could not find check box 999.\n"},
        {"(slider-get-value 999)", -1, "Error in slider-get-value: could not find slider 999.\n"},
        {"(multi-text-get-last-position 999)", -1,
         "Error in multi-text-get-last-position: could not find window 999.\n"},
        {"(multi-text-xy-to-position 999 0 0)", -1,
         "Error in multi-text-XY-to-position: could not find window 999.\n"},
        {"(multi-text-set-insertion-point 999 0)", 0,
         "Error in multi-text-set-insertion-point: could not find window 999.\n"},
        {"(gauge-set-value 999 1)", 0, "Error in gauge-set-value: could not find gauge item 999.\n"},
        {"(list-box-number 999)", -1, "Error in list-box-number: could not find list box 999.\n"},
        {"(choice-number 999)", 0, "Error in choice-number: could not find choice 999.\n"},
        {"(radio-box-set-selection 999 0)", 0, "Error in radio-box-set-selection: could not find RadioBox 999.\n"},
        {"(radio-box-get-selection 999)", -1, "Error in radio-box-get-selection: could not find radiobox 999.\n"},
        {"(panel-new-line 999)", 0, "Error in panel-new-line: not find panel 999.\n"},
        {"(panel-set-label-position " + d + " \"qzBOTH\")", 0,
         "Error in panel-set-label-position: argument should be qzVERTICAL or qzHORIZONTAL.\n"},
        {"(panel-set-label-position " + d + " \"qzVERTICAL\")", 1, ""},
        {"(panel-set-label-font " + d + " 999)", 0, "Error in panel-set-label-font: could not find font 999.\n"},
    });
    scriptErrors.clear();
    long group = Integer("(group-box-create " + d + " \"G\" 10 10 100 50 \"qzBOGUS\")");
    // An unknown style flag is reported but does not stop the group box from being made.
    CHECK(group > 1);
    CHECK(scriptErrors == "Unrecognised flag qzBOGUS\n");
    // Without a title: nothing made and no line of the function's own, even with a bad parent.
    int tops = ScriptTopLevelWindows().Number();
    scriptErrors.clear();
    // 12 stands where the title belongs. The title is checked before the parent, so the unknown
    // parent 999 draws no line either.
    EvaluateScriptCommand("(dialog-box-create 999 12)");
    CHECK(scriptErrors == "");
    CHECK(ScriptTopLevelWindows().Number() == tops);
    // The bad string lists made nothing; the group box did (after its style complaint).
    CHECK(ItemOf<qzDialogBox>(dialog)->GetChildren()->Number() == children + 1);
    scriptErrors.clear();
    // The choice is alive but of another class, so the type error comes before the "could not
    // find" line.
    CHECK(Text("(text-get-value " + c + ")") == "");
    CHECK(scriptErrors == "Type error: qzChoice found where qzText expected.\nError in text-get-value: could not find "
                          "text item " + c + ".\n");
    // The group box was created without a name, and this is what such a window answers.
    CHECK(Text("(window-get-name " + Id(group) + ")") == "name");
}

TEST_CASE("multi-line text items: line feeds, positions, lines, selection, and focus commands")
{
    ItemsRun run;
    long dialog = Integer("(dialog-box-create 0 \"Text\" 0 10 10 400 300)");
    std::string d = Id(dialog);
    // Scrolled sideways rather than wrapped, so lines are the text's own.
    long multi = Integer("(multi-text-create " + d + " on-item \"Notes\" \"\" 10 10 300 150 \"qzHSCROLL\")");
    long single = Integer("(text-create " + d + " on-item \"Name\" \"\" 10 200 200 -1)");
    std::string m = Id(multi), s = Id(single);
    CHECK(Integer("(multi-text-set-value " + m + " \"a\nb\")") == 1);
    // The line feed in the script's string comes back as a carriage return and line feed, the form
    // the native control keeps. Positions below count both characters.
    CHECK(Text("(multi-text-get-value " + m + ")") == "a\r\nb");
    // "a", the carriage return, the line feed and "b" make 4.
    CHECK(Integer("(multi-text-get-last-position " + m + ")") == 4);
    CHECK(Integer("(multi-text-position-to-line " + m + " 3)") == 1);
    CHECK(Integer("(multi-text-position-to-char " + m + " 3)") == 0);
    CHECK(Integer("(multi-text-xy-to-position " + m + " 1 1)") == 4);
    CHECK(Integer("(multi-text-get-number-of-lines " + m + ")") == 2);
    // The plain text function accepts a multi-line item too, but the next check shows that the
    // multi-line function refuses a plain one.
    CHECK(Text("(text-get-value " + m + ")") == "a\r\nb");
    scriptErrors.clear();
    CHECK(Text("(multi-text-get-value " + s + ")") == "");
    CHECK(scriptErrors == "Type error: qzText found where qzMultiText expected.\nError in multi-text-get-value: could "
                          "not find text item " + s + ".\n");

    std::string longLine(200, 'q');
    CHECK(Integer("(multi-text-set-value " + m + " \"" + longLine + "\nend\")") == 1);
    CHECK(Integer("(multi-text-get-line-length " + m + " 0)") == 200);
    // A line's text is read back to 128 characters at most, although its length is reported in
    // full as 200.
    CHECK(Text("(multi-text-get-line-text " + m + " 0)") == std::string(128, 'q'));
    CHECK(Text("(multi-text-get-line-text " + m + " 1)") == "end");
    // -1 -1 selects the whole text.
    CHECK(Integer("(multi-text-set-selection " + m + " -1 -1)") == 1);
    DWORD from = 0, to = 0;
    SendMessageA(ItemOf<qzMultiText>(multi)->GetHWND(), EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    CHECK(from == 0);
    // 200 letters, 2 characters of line end and the 3 of "end" make 205.
    CHECK(to == 205);
    // Writing replaces the selection, here the whole text, so one character remains.
    EvaluateScriptCommand(("(multi-text-write " + m + " \"+\")").c_str());
    CHECK(Integer("(multi-text-get-last-position " + m + ")") == 1);

    // Focus gained and lost are commands of their own.
    CHECK(Integer("(window-show " + d + ")") == 1);
    SetActiveWindow(ItemOf<qzDialogBox>(dialog)->GetHWND());
    morvatest::Pump();
    // The single-line item must have the focus first, or moving to the other one would give it no
    // focus to lose.
    CHECK(Integer("(window-set-focus " + s + ")") == 1);
    morvatest::Pump();
    run.Log();
    CHECK(Integer("(window-set-focus " + m + ")") == 1);
    morvatest::Pump();
    std::string log = run.Log();
    // Searched for one by one, so neither the order of the two commands nor other entries between
    // them matter.
    CHECK(log.find("item " + s + " qzEVENT_TYPE_KILL_FOCUS;") != std::string::npos);
    CHECK(log.find("item " + m + " qzEVENT_TYPE_SET_FOCUS;") != std::string::npos);
}

TEST_CASE("list boxes, choices and radio boxes: ends of the lists, the copied selection and client data")
{
    ItemsRun run;
    long dialog = Integer("(dialog-box-create 0 \"Lists\" 0 10 10 400 300)");
    std::string d = Id(dialog);
    long list = Integer("(list-box-create " + d + " \"\" \"List\" 1 10 10 120 120)");
    long choice = Integer("(choice-create " + d + " \"\" \"Pick\" 150 10 100 -1 (create$ red green))");
    long radio = Integer("(radio-box-create " + d + " \"\" \"Size\" 150 60 -1 -1 (create$ small large))");
    std::string l = Id(list), c = Id(choice), r = Id(radio);
    // The script function adds the entry with client data built from its text, so "c" carries
    // "data-c".
    for (const char* text : {"a", "b", "c", "d"})
        CHECK(Integer("(append-with-data " + l + " " + text + ")") == 1);
    CHECK(Integer("(list-box-number " + l + ")") == 4);
    CHECK(Text("(list-box-get-string " + l + " 3)") == "d");
    // One past the last entry gives an empty string, as does the same request to the choice below.
    CHECK(Text("(list-box-get-string " + l + " 4)") == "");
    CHECK(Text("(choice-get-string " + c + " 2)") == "");
    CHECK(Integer("(choice-number " + c + ")") == 2);
    CHECK(Integer("(list-box-find-string " + l + " \"c\")") == 2);
    // 0 here says that no entry matched, whereas the find functions answer with a position, where
    // 0 is the first entry.
    CHECK(Integer("(list-box-set-string-selection " + l + " \"nothing\")") == 0);
    // The script's strings are gone; each entry still has its own copy.
    EvaluateScriptCommand("(clear)");
    // The clear also removed the fixture's own functions and globals, so the file is loaded again.
    EvaluateScriptCommand("(load \"" MORVA_BINDINGS_FIXTURES "/items.clp\")");
    CHECK(std::string(ItemOf<qzListBox>(list)->GetClientData(2)) == "data-c");

    // The selection walk reads its own copy, even after the list box drops its array.
    CHECK(Integer("(list-box-set-selection " + l + " 1)") == 1);
    CHECK(Integer("(list-box-set-selection " + l + " 3)") == 1);
    CHECK(Integer("(list-box-get-first-selection " + l + ")") == 1);
    // This call in the middle of the walk is deliberate: it makes the list box drop the array that
    // the walk began from. The next step must still answer 3.
    CHECK(Integer("(list-box-get-selection " + l + ")") == -1);
    CHECK(Integer("(list-box-get-next-selection)") == 3);
    CHECK(Integer("(list-box-get-next-selection)") == -1);
    // Three kinds of answer: above 0 for a selected entry, 0 for an unselected one, -1 for a
    // position outside the list.
    CHECK(Integer("(list-box-is-selected " + l + " 3)") > 0);
    CHECK(Integer("(list-box-is-selected " + l + " 0)") == 0);
    CHECK(Integer("(list-box-is-selected " + l + " 9)") == -1);
    CHECK(Integer("(list-box-delete " + l + " 0)") == 1);
    CHECK(Integer("(list-box-number " + l + ")") == 3);
    CHECK(Integer("(list-box-clear " + l + ")") == 1);
    CHECK(Integer("(list-box-number " + l + ")") == 0);

    CHECK(Integer("(radio-box-set-selection " + r + " 1)") == 1);
    // There are two buttons, so 5 is out of range. The call still answers 1, but the selection
    // stays at 1: the result says that the radio box was found, not that the selection moved.
    CHECK(Integer("(radio-box-set-selection " + r + " 5)") == 1);
    CHECK(Integer("(radio-box-get-selection " + r + ")") == 1);
    CHECK(Integer("(choice-set-string-selection " + c + " \"green\")") == 1);
    CHECK(Integer("(choice-get-selection " + c + ")") == 1);
    CHECK(Integer("(choice-append " + c + " \"blue\")") == 1);
    // "red" and "green" hold 0 and 1, so the appended entry is at 2.
    CHECK(Integer("(choice-find-string " + c + " \"blue\")") == 2);
}

TEST_CASE("a dialog from a resource: every control has an id, a missing bitmap drops its button, clicks reach the dialog")
{
    ItemsRun run;
    REQUIRE(Integer("(load-resource-file \"" MORVA_BINDINGS_FIXTURES "/dialogs.wxr\")") == 1);
    long dialog = 0;
    {
        // The library warns of the missing bitmap in a box of its own.
        std::string warning;
        // Has to exist before the dialog is created: the warning box is modal, and the creating
        // call would wait in it for a user. The handler keeps the box's text for the check below
        // and presses OK.
        morvatest::DialogAnswerer answerer([&](HWND box) {
            morvatest::DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const morvatest::SeenDialog& seen) {
                warning += seen.text;
                morvatest::DialogAnswerer::Press(shown, IDOK);
            });
        });
        dialog = Integer("(dialog-box-create-from-resource 0 \"form\")");
        CHECK(warning.find("nopic") != std::string::npos);
    }
    REQUIRE(dialog > 1);
    std::string d = Id(dialog);
    qzDialogBox* box = ItemOf<qzDialogBox>(dialog);
    CHECK(NativeText(box->GetHWND()) == "Form");
    // Five controls: the bitmap button whose bitmap is missing is left out.
    std::vector<long> ids;
    // The walk starts from 0, passes each child's id back to get the next, and ends at -1.
    for (long child = Integer("(window-get-next-child " + d + " 0)"); child != -1;
         child = Integer("(window-get-next-child " + d + " " + Id(child) + ")"))
        ids.push_back(child);
    REQUIRE(ids.size() == 5);
    // The walk must agree with the dialog's own list of children, so no control was missed or met
    // twice.
    CHECK(ids.size() == (size_t)box->GetChildren()->Number());
    // The ids come in the order button, text, check box, list box, choice, and the checks below
    // rely on it.
    CHECK(Text("(window-get-name " + Id(ids[0]) + ")") == "press");
    CHECK(Text("(text-get-value " + Id(ids[1]) + ")") == "Fred");
    CHECK(Integer("(check-box-get-value " + Id(ids[2]) + ")") == 1);
    CHECK(Integer("(list-box-number " + Id(ids[3]) + ")") == 3);
    CHECK(Text("(choice-get-string " + Id(ids[4]) + " 1)") == "green");

    // The callback goes on the dialog, as the controls made from the resource have none of their
    // own.
    CHECK(Integer("(object-add-callback " + d + " OnCommand on-dialog-command)") == 1);
    CHECK(Integer("(window-show " + d + ")") == 1);
    morvatest::Pump();
    run.Log();
    SendMessageA(ItemOf<qzButton>(ids[0])->GetHWND(), BM_CLICK, 0, 0);
    morvatest::Pump();
    // The entry names the dialog that hears the command first, then the control that raised it.
    CHECK(run.Log() == "dialog " + d + " " + Id(ids[0]) + " qzEVENT_TYPE_BUTTON_COMMAND;");

    // An unknown resource: nothing is left behind.
    int tops = ScriptTopLevelWindows().Number();
    {
        // Presses OK on whatever box the library may show for the unknown name, so the test cannot
        // hang.
        morvatest::DialogAnswerer answerer(IDOK);
        CHECK(Integer("(dialog-box-create-from-resource 0 \"no_such_form\")") == -1);
    }
    // The count of top-level windows is unchanged, so the failed call did not leave an empty
    // dialog registered.
    CHECK(ScriptTopLevelWindows().Number() == tops);
    // A panel made from the dialog's resource.
    long frame = Integer("(frame-create 0 \"Panel\" 10 10 400 300)");
    long panel = 0;
    {
        morvatest::DialogAnswerer answerer(IDOK);
        // The same resource serves as a plain panel inside a frame. The answerer is needed again
        // because its bitmap is still missing.
        panel = Integer("(panel-create-from-resource " + Id(frame) + " \"form\")");
    }
    REQUIRE(panel > 1);
    CHECK(Text("(object-get-type " + Id(panel) + ")") == "qzPanel");
    CHECK(Integer("(window-get-parent " + Id(panel) + ")") == frame);
    CHECK(Integer("(window-get-next-child " + Id(panel) + " 0)") > 1);
}

TEST_CASE("sliders show their value; check boxes and gauges set and read theirs")
{
    ItemsRun run;
    long dialog = Integer("(dialog-box-create 0 \"Values\" 0 10 10 400 300)");
    std::string d = Id(dialog);
    long slider = Integer("(slider-create " + d + " \"\" \"Level\" 5 0 20 150 10 10)");
    std::string s = Id(slider);
    CHECK(Integer("(slider-get-value " + s + ")") == 5);
    CHECK(Integer("(slider-set-value " + s + " 12)") == 1);
    CHECK(Integer("(slider-get-value " + s + ")") == 12);
    // The slider shows its number in a separate native window, which must follow a value set by a
    // script.
    CHECK(NativeText(ItemOf<qzSlider>(slider)->valueBox) == "12");

    long box = Integer("(check-box-create " + d + " \"\" \"Tick\" 10 60)");
    CHECK(Integer("(check-box-set-value " + Id(box) + " 1)") == 1);
    CHECK(Integer("(check-box-get-value " + Id(box) + ")") == 1);
    CHECK(SendMessageA(ItemOf<qzCheckBox>(box)->GetHWND(), BM_GETCHECK, 0, 0) != 0);

    long gauge = Integer("(gauge-create " + d + " \"Done\" 100 10 100 200 20)");
    CHECK(Integer("(gauge-set-value " + Id(gauge) + " 40)") == 1);
    // Parenthesised so that the engine's GetValue macro does not take over the call.
    CHECK((ItemOf<qzGauge>(gauge)->GetValue)() == 40);
    CHECK(Integer("(gauge-set-shadow-width " + Id(gauge) + " 2)") == 1);
    CHECK(Integer("(gauge-set-bezel-face " + Id(gauge) + " 3)") == 1);
    CHECK(Text("(panel-item-get-label " + Id(gauge) + ")") == "Done");

    // With qzGA_PROGRESSBAR the gauge is the system's progress bar, and its value moves the bar.
    long bar = Integer("(gauge-create " + d + " \"Busy\" 50 10 140 200 20 \"qzGA_PROGRESSBAR\")");
    HWND native = ItemOf<qzGauge>(bar)->GetHWND();
    CHECK(morvatest::WindowClass(native) == PROGRESS_CLASSA);
    CHECK(Integer("(gauge-set-value " + Id(bar) + " 30)") == 1);
    CHECK(SendMessageA(native, PBM_GETPOS, 0, 0) == 30);
    // With FALSE the message answers the upper end of the range, here the 50 given when the gauge
    // was created.
    CHECK(SendMessageA(native, PBM_GETRANGE, FALSE, 0) == 50);
}

TEST_CASE("a dialog box's close box: closed without an OnClose callback, kept by one answering 0")
{
    ItemsRun run;
    long dialog = Integer("(dialog-box-create 0 \"Close\" 0 10 10 200 100)");
    std::string d = Id(dialog);
    // Kept in a variable so that the same window can be checked after each close.
    HWND h = ItemOf<qzDialogBox>(dialog)->GetHWND();
    CHECK(Integer("(window-show " + d + ")") == 1);
    CHECK(Integer("(object-add-callback " + d + " OnDelete on-delete)") == 1);
    CHECK(Integer("(object-add-callback " + d + " OnClose keep-open)") == 1);
    // The message a window gets from its close box. It is sent, so the callback has answered
    // before the next line looks at the window.
    SendMessageA(h, WM_CLOSE, 0, 0);
    CHECK(IsWindowVisible(h));
    CHECK(Integer("(object-remove-callback " + d + " OnClose)") == 1);
    SendMessageA(h, WM_CLOSE, 0, 0);
    CHECK_FALSE(IsWindowVisible(h));
    // Hidden but not yet deleted: OnDelete waits for the pending objects to be deleted below.
    CHECK(run.Log() == "");
    run.app.DeletePendingObjects();
    CHECK(run.Log() == "deleted " + d + ";");
}

TEST_CASE("the list box wrappers that no script name reaches: deselect, client data, first item")
{
    ItemsRun run;
    // Not registered: the names are unknown to scripts; the test gives them names of its own.
    CHECK(FindFunction(ScriptEnvironment(), (char*)"list-box-deselect") == nullptr);
    CHECK(FindFunction(ScriptEnvironment(), (char*)"list-box-get-client-data") == nullptr);
    CHECK(FindFunction(ScriptEnvironment(), (char*)"list-box-set-first-item") == nullptr);
    void* env = ScriptEnvironment();
    // No argument restrictions are given, so the engine passes the arguments on unchecked and the
    // wrappers deal with them.
    EnvDefineFunction2(env, "test-deselect", 'l', PTIEF clipsListBoxDeselect, "clipsListBoxDeselect", nullptr);
    EnvDefineFunction2(env, "test-client-data", 's', PTIEF clipsListBoxGetClientData, "clipsListBoxGetClientData", nullptr);
    EnvDefineFunction2(env, "test-first-item", 'l', PTIEF clipsListBoxSetFirstItem, "clipsListBoxSetFirstItem", nullptr);

    long dialog = Integer("(dialog-box-create 0 \"Lists\" 0 10 10 400 300)");
    const std::string l = Id(Integer("(list-box-create " + Id(dialog) + " \"\" \"List\" 1 10 10 120 60)"));
    // Twelve entries are more than a list 60 high can show, so it can scroll and entry 5 can
    // become the first one visible.
    for (int i = 0; i < 12; i++)
        CHECK(Integer("(append-with-data " + l + " e" + std::to_string(i) + ")") == 1);
    CHECK(Integer("(list-box-set-selection " + l + " 1)") == 1);
    CHECK(Integer("(list-box-set-selection " + l + " 3)") == 1);
    // The rows depend on their order: entry 1 is deselected and then read as 0, while entry 3 must
    // stay selected. The "if" turns any positive answer into 1, since a row compares exact
    // numbers, and a str-compare of 0 means equal texts. Position 12 is one past the end and gives
    // an empty string without an error. The error lines name the wrappers' own list-box functions,
    // not the names this test gave them.
    CheckRows({
        {"(test-deselect " + l + " 1)", 1, ""},
        {"(list-box-is-selected " + l + " 1)", 0, ""},
        {"(if (> (list-box-is-selected " + l + " 3) 0) then 1 else 0)", 1, ""},
        {"(str-compare (test-client-data " + l + " 2) \"data-e2\")", 0, ""},
        {"(str-length (test-client-data " + l + " 12))", 0, ""},
        {"(test-first-item " + l + " 5)", 1, ""},
        {"(test-deselect 99999 1)", 0, "Error in list-box-deselect: could not find list box 99999.\n"},
        {"(str-length (test-client-data 99999 1))", 0, "Error in list-box-get-client-data: could not find list box 99999.\n"},
        {"(test-first-item 99999 1)", 0, "Error in list-box-set-first-item: could not find list box 99999.\n"},
    });
    // Asked of the native list box, to show that it really scrolled and did not just answer 1.
    CHECK(SendMessageA(ItemOf<qzListBox>(std::stol(l))->GetHWND(), LB_GETTOPINDEX, 0, 0) == 5);
}
