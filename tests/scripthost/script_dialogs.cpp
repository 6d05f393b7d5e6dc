// The dialog functions of scripts: message boxes, text entry and choices, answered headless.
#include "script_fixture.h"

#include <string>
#include <vector>

#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "windows/qzFrame.h"

using morvatest::DialogAnswerer;
using morvatest::SeenDialog;
using scripttest::engineErr;
using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

// Runs the dialog functions of scripts with nobody at the screen. A test sets up an answerer, then
// evaluates a script call through Text, and while that call waits on its dialog the answerer's
// callback notes what is shown and presses a button. The call then returns and the test compares
// its answer, the noted descriptions and the shared scriptErrors text. Running has to be built
// before any call: its members are constructed in order, so the library is up when the engine
// starts. Callbacks write into objects of the test, which must therefore outlive the answerer.
struct Running {
    morvatest::LibraryRun library;
    scripttest::Engine engine;
};

// Answers each dialog with the button of that label once its text is in place, and keeps what
// it saw.
struct Answering {
    // Both callbacks hold this, so the object must stay where it was built. The label is captured
    // by value because the parameter is gone by the time a dialog appears.
    explicit Answering(std::string label)
        : answerer([this, label](HWND box) {
              DialogAnswerer::DescribeWhenFilled(box, [this, label](HWND shown, const SeenDialog& description) {
                  seen.push_back(description);
                  HWND button = DialogAnswerer::FindButton(shown, label);
                  // Press takes a control id, which only an existing button can give. A box
                  // without the label is posted WM_CLOSE instead.
                  if (button)
                      DialogAnswerer::Press(shown, GetDlgCtrlID(button));
                  else
                      PostMessageA(shown, WM_CLOSE, 0, 0);
              });
          })
    {
    }
    // Declared before the answerer, so it is constructed first and destroyed last, and the
    // callback has a live vector to fill.
    std::vector<SeenDialog> seen;
    DialogAnswerer answerer;
};

// Carries the handle out of EnumChildWindows through its LPARAM; it stays null when no icon
// control turns up.
struct IconSearch {
    HICON icon = nullptr;
};

BOOL CALLBACK FindIcon(HWND child, LPARAM data)
{
    char name[32];
    GetClassNameA(child, name, sizeof name);
    // The control type sits in the low bits beside other style flags, so it is masked out before
    // the comparison: 0x50000003 & 0x1F is 3, SS_ICON.
    if (lstrcmpiA(name, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        ((IconSearch*)data)->icon = (HICON)SendMessageA(child, STM_GETICON, 0, 0);
    // TRUE goes on to the next child, so with several icon controls the last one would be kept.
    return TRUE;
}

}  // namespace

TEST_CASE("message-box: the buttons text chooses the buttons, the pressed one is answered by name")
{
    Running run;
    struct Case {
        const char* buttons;
        const char* press;
        std::vector<std::string> shown;
        const char* answer;
    };
    // YES-NO-CANCEL is there three times so that each of its buttons is pressed once. The last row
    // gives a style name in place of the hyphenated form.
    const Case cases[] = {
        {"OK", "OK", {"OK"}, "OK"},
        {"OK-CANCEL", "Cancel", {"OK", "Cancel"}, "CANCEL"},
        {"YES-NO", "No", {"Yes", "No"}, "NO"},
        {"YES-NO-CANCEL", "Yes", {"Yes", "No", "Cancel"}, "YES"},
        {"YES-NO-CANCEL", "No", {"Yes", "No", "Cancel"}, "NO"},
        {"YES-NO-CANCEL", "Cancel", {"Yes", "No", "Cancel"}, "CANCEL"},
        {"qzYES_NO", "Yes", {"Yes", "No"}, "YES"},
    };
    for (int centre = 0; centre <= 1; centre++) {
        for (const Case& c : cases) {
            INFO(std::string(c.buttons));
            INFO(std::string(c.press));
            CAPTURE(centre);
            // A new answerer for each call starts with nothing seen, so a count of 1 below means
            // this very call showed one box.
            Answering answering(c.press);
            // The third row with centre 1 gives (message-box "Go on?" "YES-NO" 1 0 "Question"),
            // where 0 stands for no parent.
            std::string call = std::string("(message-box \"Go on?\" \"") + c.buttons + "\" " +
                               std::to_string(centre) + " 0 \"Question\")";
            CHECK(Text(call.c_str()) == c.answer);
            REQUIRE(answering.seen.size() == 1);
            CHECK(answering.seen[0].caption == "Question");
            CHECK(answering.seen[0].text.find("Go on?") != std::string::npos);
            CHECK(answering.seen[0].buttons == c.shown);
        }
    }
}

TEST_CASE("message-box: defaults, the empty caption, style names with an icon, and a parent that is no window")
{
    Running run;
    {
        Answering answering("OK");
        CHECK(Text("(message-box \"Plain\")") == "OK");
        REQUIRE(answering.seen.size() == 1);
        CHECK(answering.seen[0].caption == "Message");
        CHECK(answering.seen[0].buttons == std::vector<std::string>{"OK"});
    }
    {
        // An empty caption argument gives the same "Message" as leaving the caption out.
        Answering answering("OK");
        CHECK(Text("(message-box \"No caption\" \"OK\" 0 0 \"\")") == "OK");
        REQUIRE(answering.seen.size() == 1);
        CHECK(answering.seen[0].caption == "Message");
    }
    {
        // The icon can only be read while the box is open, so this block has its own callback,
        // which searches first and presses OK last.
        HICON shownIcon = nullptr;
        std::vector<std::string> buttons;
        DialogAnswerer answerer([&](HWND box) {
            DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const SeenDialog& description) {
                IconSearch search;
                EnumChildWindows(shown, FindIcon, (LPARAM)&search);
                shownIcon = search.icon;
                buttons = description.buttons;
                DialogAnswerer::Press(shown, IDOK);
            });
        });
        CHECK(Text("(message-box \"Careful\" \"qzOK|qzICON_EXCLAMATION\" 0)") == "OK");
        CHECK(buttons == std::vector<std::string>{"OK"});
        CHECK(shownIcon != nullptr);
        // LoadIcon hands out a shared handle for a system icon, so equal handles mean the same
        // icon.
        CHECK(shownIcon == LoadIconA(nullptr, IDI_EXCLAMATION));
    }
    {
        // No box is expected, but the answerer is still installed: a box that did appear would be
        // recorded and fail the empty check.
        Answering answering("OK");
        CHECK(Text("(message-box \"Lost\" \"OK\" 1 31337)") == "");
        CHECK(answering.seen.empty());
        CHECK(scriptErrors == "Error in message-box: could not find parent window 31337.\n");
    }
}

TEST_CASE("get-text-from-user: the typed text; without arguments the dialog still asks for a string")
{
    Running run;
    std::vector<SeenDialog> seen;
    std::string defaultShown;
    // The callback reads this when a dialog appears. Setting it to null later turns the answer
    // from typing and OK into leaving the field alone and pressing Cancel.
    const char* typed = "typed text";
    DialogAnswerer answerer([&](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const SeenDialog& description) {
            seen.push_back(description);
            HWND edit = FindWindowExA(shown, nullptr, "Edit", nullptr);
            if (edit) {
                char text[200];
                // Read before the typed text replaces it, or defaultShown would hold "typed text"
                // and not "Ann".
                GetWindowTextA(edit, text, sizeof text);
                defaultShown = text;
                if (typed)
                    SetWindowTextA(edit, typed);
            }
            HWND ok = DialogAnswerer::FindButton(shown, typed ? "OK" : "Cancel");
            DialogAnswerer::Press(shown, GetDlgCtrlID(ok));
        });
    });
    CHECK(Text("(get-text-from-user \"Your name:\" \"Ann\")") == "typed text");
    REQUIRE(seen.size() == 1);
    CHECK(seen[0].caption == "Input text");
    CHECK(seen[0].text.find("Your name:") != std::string::npos);
    CHECK(defaultShown == "Ann");

    // The failed count stops the evaluation around the call: only the dialog shows.
    typed = nullptr;
    // Evaluated directly, since Text would check for a string result.
    EvaluateScriptCommand("(get-text-from-user)");
    REQUIRE(seen.size() == 2);
    CHECK(seen[1].text.find("Enter a string") != std::string::npos);
    CHECK(engineErr.find("expected at least 1 argument") != std::string::npos);

    scriptErrors.clear();
    CHECK(Text("(get-text-from-user \"Where?\" \"\" 1 31337)") == "");
    // Still two: the call with the unknown parent opened no dialog.
    CHECK(seen.size() == 2);
    CHECK(scriptErrors == "Error in get-text-from-user: could not find parent window 31337.\n");
}

TEST_CASE("get-choice: the chosen string; a parent that is no window or a bad list shows nothing")
{
    Running run;
    std::vector<SeenDialog> seen;
    DialogAnswerer answerer([&](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [&](HWND shown, const SeenDialog& description) {
            seen.push_back(description);
            HWND list = FindWindowExA(shown, nullptr, "ListBox", nullptr);
            if (list) {
                SendMessageA(list, LB_SETCURSEL, 1, 0);
                // LB_SETCURSEL sends the parent no notification, so the selection change is
                // reported by hand as a click would do it. Index 1 counts from zero and picks
                // "beta".
                SendMessageA(shown, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), (LPARAM)list);
            }
            DialogAnswerer::Press(shown, GetDlgCtrlID(DialogAnswerer::FindButton(shown, "OK")));
        });
    });
    CHECK(Text("(get-choice \"Pick one\" (create$ alpha \"beta\" gamma))") == "beta");
    REQUIRE(seen.size() == 1);
    CHECK(seen[0].caption == "Menu");

    struct Case {
        const char* call;
        const char* message;
    };
    // Elements are counted from 1 in the message: in (create$ a 2 c) the number is element 2.
    const Case failures[] = {
        {"(get-choice \"Pick\" (create$ a b) 1 31337)", "Error in get-choice: could not find parent window 31337.\n"},
        {"(get-choice \"Pick\" alpha)", "Error in get-choice: 2nd argument must be a multifield of strings.\n"},
        {"(get-choice \"Pick\" (create$ a 2 c))",
         "Error in get-choice: 2nd argument, multifield element 2 must be a string or symbol.\n"},
    };
    for (const Case& c : failures) {
        INFO(std::string(c.call));
        scriptErrors.clear();
        CHECK(Text(c.call) == "");
        CHECK(scriptErrors == c.message);
    }
    CHECK(seen.size() == 1);
}
