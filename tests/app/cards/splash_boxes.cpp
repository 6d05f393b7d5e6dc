// The splash window with its picture and lines, the error and warning boxes that remove it
// first, and the forms with a Help button on their property dialogs.
#include "app/cards/AppMessages.h"
#include "app/cards/HelpForm.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "controls/qzMessage.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzHelp.h"
#include "graphics/qzBitmap.h"
#include "support/dialog_answerer.h"
#include "support/library_fixture.h"
#include "support/morva_driver.h"
#include "support/test_paths.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"

#include <string>
#include <vector>

namespace {

// Runs the library with the opening screen switched on. The library is a member, so it starts
// before the constructor's body and ends after the destructor's, which means the splash is taken
// down while the library still runs.
struct Splash {
    morvatest::LibraryRun library;
    Splash()
    {
        Preferences.openingScreen = 1;
        ClearSearchPath();
    }
    ~Splash()
    {
        ShowSplash(FALSE);
        ClearSearchPath();
    }
    // The splash panel's items: "picture" for a bitmap, else the text.
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        REQUIRE(SplashFrame != nullptr);
        // The frame's first child is taken to be the panel, and the panel's children are listed in
        // their order there. A new child put before the panel, or items created in another order,
        // would change what the tests compare.
        qzWindow* panel = (qzWindow*)SplashFrame->GetChildren()->First()->Data();
        for (qzNode* node = panel->GetChildren()->First(); node; node = node->Next()) {
            qzWindow* item = (qzWindow*)node->Data();
            if (!item->IsKindOf(QZ_CLASSINFO(qzMessage)))
                continue;
            qzMessage* message = (qzMessage*)item;
            items.push_back(message->messageBitmap ? "picture" : std::string(message->GetLabel()));
        }
        return items;
    }
};

}  // namespace

TEST_CASE_FIXTURE(Splash, "the splash shows the picture and the non-empty lines of \"mostart.txt\"")
{
    std::string dir = morvatest::ScratchDir("cards-splash");
    // The sample has two empty lines and one line ending in CR LF. Three texts are expected, so an
    // empty line must give no item and the CR must not stay at the end of "Second line".
    REQUIRE(morvatest::WriteFile(dir + "\\mostart.txt", "First line\n\nSecond line\r\n\nThird line\n"));
    AddSearchDirectory(dir.c_str());
    ShowSplash(TRUE);
    CHECK(Items() == std::vector<std::string>{"picture", "First line", "Second line", "Third line"});
    CHECK(SplashFrame->IsShown());
    // The program's own picture, as no "mostart.bmp" is on the path.
    REQUIRE(SplashBitmap != nullptr);
    CHECK(SplashBitmap->GetWidth() == 240);
    CHECK(SplashBitmap->GetHeight() == 120);
    // Centred on the screen.
    int x, y, width, height;
    SplashFrame->GetPosition(&x, &y);
    SplashFrame->GetSize(&width, &height);
    // Halving the window's width and the screen's each drops a remainder, so the two centres may
    // differ by a pixel. Only the horizontal position is checked.
    CHECK(std::abs(x + width / 2 - GetSystemMetrics(SM_CXSCREEN) / 2) <= 1);

    ShowSplash(FALSE);
    CHECK(SplashFrame == nullptr);
}

TEST_CASE_FIXTURE(Splash, "without \"mostart.txt\" the splash has its own lines; without the setting none shows")
{
    ShowSplash(TRUE);
    std::vector<std::string> items = Items();
    // The picture and four lines. The size is required first because the checks below index up to
    // 4.
    REQUIRE(items.size() == 5);
    CHECK(items[0] == "picture");
    CHECK(items[1] == " Welcome to Morva,");
    CHECK(items[4] == " Loading...");
    ShowSplash(FALSE);

    Preferences.openingScreen = 0;
    ShowSplash(TRUE);
    CHECK(SplashFrame == nullptr);
}

TEST_CASE_FIXTURE(Splash, "an error or warning box never hides behind the splash")
{
    // What one box showed, and whether the splash was gone while that box was still open; after
    // the box has closed it would be too late to tell.
    struct Seen {
        std::string caption, text;
        bool splashGone;
    };
    std::vector<Seen> seen;
    morvatest::DialogAnswerer answerer([&](HWND dialog) {
        morvatest::DialogAnswerer::DescribeWhenFilled(dialog, [&](HWND shown, const morvatest::SeenDialog& d) {
            bool visible = false;
            // The global pointer could be null while the window still exists, so the process's top
            // windows are searched for the frame class too. This works because the fixture opens
            // no other frame.
            for (HWND w : morvatest::TopWindows(GetCurrentProcessId()))
                visible = visible || morvatest::WindowClass(w) == "qzFrameClass";
            seen.push_back({d.caption, d.text, SplashFrame == nullptr && !visible});
            morvatest::DialogAnswerer::Press(shown, IDOK);
        });
    });
    ShowSplash(TRUE);
    REQUIRE(SplashFrame != nullptr);
    CHECK(ReportError("Something failed") == qzOK);
    // The error box took the first splash away, so the warning needs a new one to remove.
    ShowSplash(TRUE);
    ReportWarning("Something odd");
    REQUIRE(seen.size() == 2);
    CHECK(seen[0].caption == "Morva Error");
    CHECK(seen[0].text == "Something failed");
    CHECK(seen[0].splashGone);
    CHECK(seen[1].caption == "Morva Warning");
    CHECK(seen[1].splashGone);
}

// ---- Forms with a Help button ----

namespace {

std::vector<std::string> helpCalls;

// Takes the place of the WinHelp call and writes it down as "path command", with the keyword added
// for HELP_PARTIALKEY. Only for that command is the data read as a string; for another it may be a
// plain number, and reading it as a pointer could crash.
BOOL RecordHelp(HWND, const char* path, UINT command, ULONG_PTR data)
{
    std::string call = std::string(path) + " " + std::to_string(command);
    if (command == HELP_PARTIALKEY)
        call += std::string(" ") + (const char*)data;
    helpCalls.push_back(call);
    return TRUE;
}

// Reports its own deletion through a flag the caller owns. The flag must outlive the object, so it
// belongs to the test and not to Run.
class TracedForm : public vkHelpForm
{
public:
    TracedForm(const char* keyword, bool* gone) : vkHelpForm(keyword), deleted(gone) {}
    ~TracedForm() override { *deleted = true; }
    bool* deleted;
};

// The same for the dialog, which can live on after Run has returned; its flag has to stay in scope
// until the idle call that deletes it.
class TracedDialog : public vkPropertyDialog
{
public:
    TracedDialog(qzForm* form, bool* gone) : vkPropertyDialog(form, nullptr, "Options", TRUE, 10, 10, 300, 200), deleted(gone) {}
    ~TracedDialog() override { *deleted = true; }
    bool* deleted;
};

struct Forms {
    morvatest::LibraryRun library;
    qzFrame* top;
    int value = 5;
    Forms()
    {
        top = new qzFrame(nullptr, "Top", 0, 0, 200, 100);
        qzTheApp->SetTopWindow(top);
        HelpClient = new qzHelpInstance(TRUE);
        HelpClient->Initialize("morva", -1);
        // Differs from the "morva" given to Initialize, so a recorded "shell.hlp" proves that the
        // file name came from the settings.
        Preferences.SetHelpFile("shell");
        helpCalls.clear();
        qzWinHelpHook = RecordHelp;
    }
    ~Forms()
    {
        // The hook goes first, then the help instance, and the application forgets the top window
        // before the frame is deleted, so it is not left with a dangling pointer.
        qzWinHelpHook = nullptr;
        delete HelpClient;
        HelpClient = nullptr;
        qzTheApp->SetTopWindow(nullptr);
        delete top;
    }
    // A form with one number field on its dialog, shown modally; the button is pressed (after
    // Help, when asked) inside the dialog's loop. The dialog is hidden when Show returns.
    void Run(const char* keyword, const char* button, bool pressHelp, bool* formGone, bool* dialogGone)
    {
        TracedForm* form = new TracedForm(keyword, formGone);
        TracedDialog* dialog = new TracedDialog(form, dialogGone);
        // The field is bound to the fixture's value: it starts at 5, the callback below types 8,
        // and only a stored edit changes the member.
        form->Add(qzMakeFormInt("Value", &value));
        form->AssociatePanel(dialog);
        form->SetWindow(dialog);
        dialog->Fit();
        // Must exist before Show, which does not return until the callback has pressed a button.
        morvatest::DialogAnswerer answerer([&](HWND h) {
            if (pressHelp)
                morvatest::PressButton(h, "Help");
            for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0)
                    SetWindowTextA(child, "8");
            morvatest::PressButton(h, button);
        });
        // The form is already deleted when this returns, as the tests check through its flag, so
        // neither pointer may be used for the form after this line.
        dialog->Show(TRUE);
    }
};

}  // namespace

TEST_CASE_FIXTURE(Forms, "OK stores and Cancel does not; both delete the form, and the dialog once idle")
{
    // Cancel has to come first: the value is still 5 then and must stay 5. After OK it is 8, and
    // the check for Cancel would fail.
    for (const char* button : {"Cancel", "OK"}) {
        CAPTURE(std::string(button));
        bool formGone = false, dialogGone = false;
        Run("Preferences", button, false, &formGone, &dialogGone);
        CHECK(formGone);
        // The dialog holds the button whose callback ran: it goes when the program is next idle.
        CHECK_FALSE(dialogGone);
        qzTheApp->OnIdle();
        CHECK(dialogGone);
        CHECK(value == (std::string(button) == "OK" ? 8 : 5));
    }
    CHECK(helpCalls.empty());
}

TEST_CASE_FIXTURE(Forms, "Help searches the form's keyword in the settings' help file; without one it does nothing")
{
    bool formGone = false, dialogGone = false;
    Run("Preferences", "Cancel", true, &formGone, &dialogGone);
    // Deletes the closed dialog while dialogGone is in scope, as its destructor writes to that
    // flag.
    qzTheApp->OnIdle();
    REQUIRE(helpCalls.size() == 1);
    CHECK(helpCalls[0] == "shell.hlp " + std::to_string(HELP_PARTIALKEY) + " Preferences");

    helpCalls.clear();
    // With a null keyword the Help button is pressed just as before, but no call may reach the
    // hook.
    Run(nullptr, "OK", true, &formGone, &dialogGone);
    qzTheApp->OnIdle();
    CHECK(helpCalls.empty());
}

TEST_CASE_FIXTURE(Forms, "closing the property dialog from its window menu deletes the form with it")
{
    bool formGone = false, dialogGone = false;
    TracedForm* form = new TracedForm("x", &formGone);
    TracedDialog* dialog = new TracedDialog(form, &dialogGone);
    form->AssociatePanel(dialog);
    form->SetWindow(dialog);
    // Posted so that the close is handled by the dialog's own loop once this callback has
    // returned.
    morvatest::DialogAnswerer answerer([&](HWND h) { PostMessageA(h, WM_CLOSE, 0, 0); });
    dialog->Show(TRUE);
    morvatest::Pump();
    qzTheApp->OnIdle();
    CHECK(formGone);
    CHECK(dialogGone);
}
