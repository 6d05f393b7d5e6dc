// The library-drawn text-entry, choice and message dialogs, answered headless: results,
// preselection, Enter, cancel and the close box.
#include "item_fixture.h"

#include "controls/qzTextDialogs.h"
#include "support/dialog_answerer.h"

#include <functional>
#include <string>
#include <vector>

using morvatest::DialogAnswerer;
using namespace itemtest;

namespace {

// The dialog functions take plain char pointers, hence the casts. The strings are literals and
// must not be written to.
char* letters[] = {(char*)"alpha", (char*)"beta", (char*)"gamma", (char*)"delta"};

// The controls of one dialog, sorted by window class. A handle stays null when the dialog has no
// such control, and the statics keep the order in which they were enumerated.
struct Children {
    HWND edit = nullptr, list = nullptr;
    std::vector<HWND> statics;
};

BOOL CALLBACK NoteChild(HWND h, LPARAM p)
{
    Children* c = (Children*)p;
    char cls[32];
    // Class names are compared without regard to case, as Windows itself treats them.
    GetClassNameA(h, cls, sizeof cls);
    if (lstrcmpiA(cls, "Edit") == 0)
        c->edit = h;
    else if (lstrcmpiA(cls, "ListBox") == 0)
        c->list = h;
    else if (lstrcmpiA(cls, "Static") == 0)
        c->statics.push_back(h);
    // Returning FALSE would end the enumeration at the first child.
    return TRUE;
}

Children Find(HWND dialog)
{
    Children c;
    // The enumeration finishes before the call returns, so passing the address of a local is fine.
    // It also visits children of children, so controls nested in a panel are found too.
    EnumChildWindows(dialog, NoteChild, (LPARAM)&c);
    return c;
}

void PressLabel(HWND dialog, const char* label)
{
    // Buttons are found by label, so the tests depend on no control ids. The check comes first
    // because the id is read from the handle.
    HWND button = DialogAnswerer::FindButton(dialog, label);
    REQUIRE(button);
    DialogAnswerer::Press(dialog, GetDlgCtrlID(button));
}

// Posted rather than sent, so the answering callback returns before the dialog starts to close.
void CloseBox(HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

// Selects exactly these entries of a multiple-selection list, as the user would.
void SelectOnly(HWND list, std::vector<int> indices)
{
    // Index -1 addresses every entry. Clearing first removes any preselection, and an empty list
    // of indices therefore leaves nothing chosen.
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int i : indices)
        SendMessageA(list, LB_SETSEL, TRUE, i);
}

std::vector<int> Selected(HWND list)
{
    // LB_GETSEL gives a positive number for a selected entry, 0 for an unselected one and -1 on
    // error, so the test is for more than 0 and not just for nonzero.
    std::vector<int> out;
    int n = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
        if (SendMessageA(list, LB_GETSEL, i, 0) > 0)
            out.push_back(i);
    return out;
}

// Runs a step once the dialog's own loop is going.
std::function<void()> laterStep;
// A timer procedure has no room for a captured state, so the step waits in laterStep. There is a
// single slot: a second Later before the timer fires replaces the first step.
void CALLBACK RunLater(HWND, UINT, UINT_PTR id, DWORD)
{
    // Windows timers repeat until killed. Stopping it before the step keeps it from firing again
    // if the step pumps messages itself.
    KillTimer(nullptr, id);
    laterStep();
}
void Later(std::function<void()> step)
{
    laterStep = std::move(step);
    // Without a window Windows ignores the id passed in and makes up its own, which is the one
    // RunLater receives and kills.
    SetTimer(nullptr, 0, 50, RunLater);
}

// Escape as the application's key hook hands it to the dialog shown last.
void Escape()
{
    // The dialog is looked up when the timer fires, not when Escape is called. The key event goes
    // straight to its handler, so the test needs no keyboard focus.
    Later([] {
        qzNode* last = qzModalDialogs.Last();
        REQUIRE(last);
        qzKeyEvent key(qzEVENT_TYPE_CHAR);
        key.keyCode = 27;
        ((qzWindow*)last->Data())->GetEventHandler()->OnCharHook(&key);
    });
}

// Screen coordinates, as needed to compare a dialog's place with the size of the screen.
RECT ScreenRect(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

}  // namespace

TEST_CASE("text entry: typed text on OK or Enter, null on Cancel and the close box")
{
    Running run;

    // The test case runs again from the top for each SUBCASE, so each one starts with its own
    // Running.
    SUBCASE("OK returns the typed text; the default value is shown first")
    {
        std::string shown;
        // The answerer must exist before the dialog call, which does not return until the dialog
        // is answered. The callback fills the captured locals meanwhile, and they are read
        // afterwards.
        DialogAnswerer answerer([&](HWND h) {
            Children c = Find(h);
            REQUIRE(c.edit);
            char text[100];
            GetWindowTextA(c.edit, text, sizeof text);
            // The default has to be copied before the next line overwrites the field.
            shown = text;
            SetWindowTextA(c.edit, "typed here");
            PressLabel(h, "OK");
        });
        char* text = qzGetTextFromUser("Name of the card:", "New card", "untitled");
        REQUIRE(text);
        CHECK(std::string(text) == "typed here");
        CHECK(shown == "untitled");
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].caption == "New card");
        CHECK(answerer.Seen()[0].buttons == std::vector<std::string>{"OK", "Cancel"});
    }
    SUBCASE("Enter in the field answers like OK")
    {
        // The key is posted so that it passes through the dialog's message loop. Sent directly to
        // the field, it would skip the navigation that looks for Enter.
        DialogAnswerer answerer([&](HWND h) {
            Children c = Find(h);
            SetWindowTextA(c.edit, "entered");
            // The dialog's navigation turns the key into the default button's command.
            PostMessageA(c.edit, WM_KEYDOWN, VK_RETURN, 0);
        });
        char* text = qzGetTextFromUser("Name:", "Enter", "");
        REQUIRE(text);
        CHECK(std::string(text) == "entered");
    }
    SUBCASE("Cancel, the close box and Escape give null")
    {
        for (int way = 0; way < 3; way++) {
            CAPTURE(way);
            // A new answerer for each round keeps the count at 1. The field is changed first, so a
            // null result shows that typed text is discarded too.
            DialogAnswerer answerer([&](HWND h) {
                SetWindowTextA(Find(h).edit, "dropped");
                if (way == 0)
                    PressLabel(h, "Cancel");
                else if (way == 1)
                    CloseBox(h);
                else
                    Escape();
            });
            CHECK(qzGetTextFromUser("Name:", "Cancel", "x") == nullptr);
            CHECK(answerer.Count() == 1);
        }
    }
}

TEST_CASE("text entry: message lines and placement")
{
    Running run;
    // A newline starts another static even when nothing follows it, so "Ends here\n" makes two
    // lines, the second empty. An empty message makes none at all.
    struct Case {
        const char* message;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"First line\nSecond line", {"First line", "Second line"}},
        {"Ends here\n", {"Ends here", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.message);
        std::vector<std::string> lines;
        // The lines are compared in order, so the statics must be enumerated in the order of the
        // message's lines.
        DialogAnswerer answerer([&](HWND h) {
            for (HWND s : Find(h).statics) {
                char text[100];
                GetWindowTextA(s, text, sizeof text);
                lines.push_back(text);
            }
            PressLabel(h, "Cancel");
        });
        qzGetTextFromUser(c.message, "Lines", "");
        CHECK(lines == c.lines);
    }

    // x given, y below 0: x kept, centred vertically on the screen.
    RECT r = {0, 0, 0, 0};
    DialogAnswerer answerer([&](HWND h) {
        r = ScreenRect(h);
        PressLabel(h, "Cancel");
    });
    qzGetTextFromUser("Where?", "Placed", "", nullptr, 100, -1);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CHECK(r.left == 100);
    // Halving can lose a pixel. On a screen 1080 high, a dialog 201 high sits at 439 to 640, whose
    // middle comes out as 539 against 540.
    CHECK(abs((r.top + r.bottom) / 2 - screenHeight / 2) <= 1);
}

TEST_CASE("single choice: string, index and client data; entry 0 preselected; cancel")
{
    Running run;

    SUBCASE("OK without a change answers entry 0")
    {
        // -2 is neither an index nor the -1 a list returns when nothing is selected, so a callback
        // that never ran can be told apart.
        int preselected = -2;
        DialogAnswerer answerer([&](HWND h) {
            preselected = (int)SendMessageA(Find(h).list, LB_GETCURSEL, 0, 0);
            PressLabel(h, "OK");
        });
        CHECK(qzGetSingleChoiceIndex("Pick one", "Choice", 4, letters) == 0);
        CHECK(preselected == 0);
    }
    SUBCASE("the chosen entry as string, index and data")
    {
        // The data runs parallel to letters. The check compares pointers, so the very pointer
        // stored for entry 2 must come back, not a copy of its text.
        static char data0[] = "d0", data1[] = "d1", data2[] = "d2", data3[] = "d3";
        char* data[] = {data0, data1, data2, data3};
        for (int form = 0; form < 3; form++) {
            CAPTURE(form);
            DialogAnswerer answerer([&](HWND h) {
                // LB_SETCURSEL sends the dialog no selection notice, so the answer has to come
                // from the list's state when OK is pressed.
                SendMessageA(Find(h).list, LB_SETCURSEL, 2, 0);
                PressLabel(h, "OK");
            });
            if (form == 0) {
                char* chosen = qzGetSingleChoice("Pick", "Choice", 4, letters);
                REQUIRE(chosen);
                CHECK(std::string(chosen) == "gamma");
            } else if (form == 1) {
                CHECK(qzGetSingleChoiceIndex("Pick", "Choice", 4, letters) == 2);
            } else {
                CHECK(qzGetSingleChoiceData("Pick", "Choice", 4, letters, data) == data2);
            }
        }
    }
    SUBCASE("a double click on an entry chooses it")
    {
        DialogAnswerer answerer([&](HWND h) {
            HWND list = Find(h).list;
            SendMessageA(list, LB_SETCURSEL, 3, 0);
            // Packed as a list box reports it: control id in the low word, notification code in
            // the high word, list handle in lParam. No other button is pressed, so the double
            // click alone must end the dialog.
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK), (LPARAM)list);
        });
        CHECK(qzGetSingleChoiceIndex("Pick", "Choice", 4, letters) == 3);
    }
    SUBCASE("Cancel and the close box")
    {
        for (int way = 0; way < 2; way++) {
            CAPTURE(way);
            // One answerer serves the three dialogs of a round. Entry 1 is selected before
            // leaving, so an ignored cancel would show up as 1, "beta" or a data lookup instead of
            // -1 or null.
            DialogAnswerer answerer([&](HWND h) {
                SendMessageA(Find(h).list, LB_SETCURSEL, 1, 0);
                if (way == 0)
                    PressLabel(h, "Cancel");
                else
                    CloseBox(h);
            });
            CHECK(qzGetSingleChoiceIndex("Pick", "Choice", 4, letters) == -1);
            CHECK(qzGetSingleChoice("Pick", "Choice", 4, letters) == nullptr);
            CHECK(qzGetSingleChoiceData("Pick", "Choice", 4, letters, nullptr) == nullptr);
        }
    }
}

TEST_CASE("multiple choice: preselection, the chosen indices written back, cancel")
{
    Running run;
    // The array goes in and comes back out. On the way in only the first two numbers count, as the
    // call passes 2; on the way out it needs room for all four entries, since all of them could be
    // chosen.
    int selection[4] = {1, 3, 0, 0};

    std::vector<int> preselected;
    {
        // The inner block ends this answerer before the next one is made.
        DialogAnswerer answerer([&](HWND h) {
            HWND list = Find(h).list;
            preselected = Selected(list);
            SelectOnly(list, {0, 3});
            PressLabel(h, "OK");
        });
        CHECK(qzGetMultipleChoice("Pick some", "Several", 4, letters, 2, selection) == 2);
    }
    CHECK(preselected == std::vector<int>{1, 3});
    CHECK(selection[0] == 0);
    CHECK(selection[1] == 3);

    // Nothing chosen is a choice too; cancel is -1 and leaves the array.
    {
        DialogAnswerer answerer([&](HWND h) {
            // The array now holds 0 and 3 from the first dialog, so these two are preselected and
            // must be cleared to reach an answer of 0.
            SelectOnly(Find(h).list, {});
            PressLabel(h, "OK");
        });
        CHECK(qzGetMultipleChoice("Pick some", "Several", 4, letters, 2, selection) == 0);
    }
    int kept[4] = {2, 1, 0, 0};
    DialogAnswerer cancel([&](HWND h) { CloseBox(h); });
    CHECK(qzGetMultipleChoice("Pick some", "Several", 4, letters, 1, kept) == -1);
    CHECK(kept[0] == 2);
}

TEST_CASE("a press that reaches an ended dialog late leaves the next dialog's answer alone")
{
    Running run;
    int selection[4] = {0, 0, 0, 0};
    {
        // Two presses queued at once: the first ends the dialog, the second arrives while the
        // next dialog runs.
        DialogAnswerer answerer([&](HWND h) {
            SelectOnly(Find(h).list, {});
            PressLabel(h, "OK");
            PressLabel(h, "OK");
        });
        // Both presses mean OK with nothing chosen. The first gives the 0 checked here, and the
        // second is left over for the dialog below.
        CHECK(qzGetMultipleChoice("Pick some", "Several", 4, letters, 0, selection) == 0);
    }
    int kept[4] = {2, 1, 0, 0};
    DialogAnswerer cancel([&](HWND h) { CloseBox(h); });
    // Entry 2 is preselected, so a stray OK taken by this dialog would return 1. The -1 therefore
    // shows that only the close box answered it.
    CHECK(qzGetMultipleChoice("Pick some", "Several", 4, letters, 1, kept) == -1);
    CHECK(kept[0] == 2);
}

TEST_CASE("library-drawn message box: buttons by style, the default, every answer, the close box")
{
    Running run;
    struct Case {
        long style;
        std::vector<std::string> buttons;
        const char* press;  // null: the close box
        int answer;
    };
    // The buttons keep a fixed order whatever the style: Yes, No, OK, Cancel. The close box
    // answers qzCANCEL even when the style has no Cancel button, or no buttons at all.
    const Case cases[] = {
        {qzYES_NO | qzCANCEL, {"Yes", "No", "Cancel"}, "Yes", qzYES},
        {qzYES_NO | qzCANCEL, {"Yes", "No", "Cancel"}, "No", qzNO},
        {qzYES_NO | qzCANCEL, {"Yes", "No", "Cancel"}, "Cancel", qzCANCEL},
        {qzYES_NO | qzCANCEL, {"Yes", "No", "Cancel"}, nullptr, qzCANCEL},
        {qzOK | qzCANCEL, {"OK", "Cancel"}, "OK", qzOK},
        {qzOK, {"OK"}, nullptr, qzCANCEL},
        {qzOK | qzYES_NO, {"Yes", "No", "OK"}, "OK", qzOK},
        {0, {}, nullptr, qzCANCEL},
    };
    for (const Case& c : cases) {
        CAPTURE(c.style);
        CAPTURE(c.press);
        std::string defaultLabel;
        DialogAnswerer answerer([&](HWND h) {
            // The reply holds DC_HASDEFID in its high word and the button's id in the low word.
            // Without that mark there is no id to look up, and defaultLabel stays empty.
            LRESULT id = SendMessageA(h, DM_GETDEFID, 0, 0);
            if (HIWORD(id) == DC_HASDEFID) {
                char text[50];
                GetDlgItemTextA(h, LOWORD(id), text, sizeof text);
                defaultLabel = text;
            }
            if (c.press)
                PressLabel(h, c.press);
            else
                CloseBox(h);
        });
        CHECK(qzGenericMessageBox("Keep the changes?", "Question", c.style) == c.answer);
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].buttons == c.buttons);
        CHECK(answerer.Seen()[0].caption == "Question");
        // OK is tested before Yes because it wins when both are present: qzOK | qzYES_NO has OK as
        // its default. Style 0 has no default to check.
        if (c.style & qzOK)
            CHECK(defaultLabel == "OK");
        else if (c.style & qzYES_NO)
            CHECK(defaultLabel == "Yes");
    }
}

TEST_CASE("library-drawn message box: a lone OK and centred lines sit in the middle; qzCENTRE reaches it")
{
    Running run;
    // The positions are checked inside the callback because the windows exist only while the
    // dialog is up. A client area starts at 0, so half of client.right is its middle, and one
    // pixel is allowed for rounding.
    DialogAnswerer answerer([&](HWND h) {
        RECT client;
        GetClientRect(h, &client);
        HWND ok = DialogAnswerer::FindButton(h, "OK");
        REQUIRE(ok);
        RECT b = ChildRect(ok);
        CHECK(abs((b.left + b.right) / 2 - client.right / 2) <= 1);
        for (HWND s : Find(h).statics) {
            RECT m = ChildRect(s);
            CHECK(abs((m.left + m.right) / 2 - client.right / 2) <= 1);
        }
        PressLabel(h, "OK");
    });
    // Through the message box, as every centred box of the system goes.
    CHECK(qzMessageBox("A short line\nand a much longer second line", "Note", qzOK | qzCENTRE) == qzOK);
    // This also guards the checks in the callback: without a box they would not have run at all.
    REQUIRE(answerer.Count() == 1);
    CHECK(answerer.Seen()[0].text == "A short line\nand a much longer second line");
}
