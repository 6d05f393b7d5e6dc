// The shape library's property form: help from a property form, filling a list box, and the form's OK and Cancel, which close the dialog without touching the
// pressed button after it is gone.
#include "controls/qzListBox.h"
#include "foundation/qzHelp.h"
#include "foundation/qzSysUtils.h"
#include "shape_fixture.h"
#include "shapes/ShapePropertyForm.h"
#include "support/dialog_answerer.h"
#include "windows/qzDialogBox.h"
#include "windows/qzPanel.h"

using namespace shapetest;

namespace {

// A global, so its entries outlive a test run. RecordHelp appends in call order and HelpRun
// empties it before installing the hook.
std::vector<std::string> helpCalls;

BOOL RecordHelp(HWND, const char* path, UINT command, ULONG_PTR data)
{
    std::string call = std::string(path) + " " + std::to_string(command);
    // Only with this command is data read as a pointer to the keyword text. For any other command
    // it may be a plain number, so the cast must stay behind this check.
    if (command == HELP_PARTIALKEY)
        call += std::string(" ") + (const char*)data;
    helpCalls.push_back(call);
    return TRUE;
}

// The help client and file of the library, the help engine stood in for.
struct HelpRun : ShapeRun {
    qzHelpInstance* help;
    HelpRun()
    {
        // The help engine is called with the application's top window.
        qzTheApp->SetTopWindow(frame);
        help = new qzHelpInstance(TRUE);
        help->Initialize("shapes", -1);
        // Calls left by an earlier run go first, and the hook goes in only after Initialize, so
        // the tests see just what OnHelp sends.
        helpCalls.clear();
        qzWinHelpHook = RecordHelp;
    }
    ~HelpRun()
    {
        qzWinHelpHook = nullptr;
        qzTheApp->SetTopWindow(nullptr);
        CleanUpObjectGraphics();
        // The library is set up again without a help instance before the one Use gave it is
        // deleted.
        InitObjectGraphics(nullptr, nullptr, nullptr, nullptr);
        delete help;
    }
    void Use(const char* file) { InitObjectGraphics(help, file, nullptr, nullptr); }
};

// A form that reports its deletion.
class TracedForm : public ShapePropertyForm
{
public:
    // The flag belongs to the caller and must outlive the form, since the destructor writes
    // through the pointer.
    TracedForm(const char* keyword, bool* gone) : ShapePropertyForm(keyword), deleted(gone) {}
    ~TracedForm() override { *deleted = true; }
    bool* deleted;
};

}  // namespace

TEST_CASE("help opens the library's help file at the form's keyword, or does nothing")
{
    HelpRun run;
    HCURSOR before = GetCursor();
    {
        // Two ways to do nothing: this form has a keyword but Use has not been called yet, the
        // next has the library's help but a null keyword.
        ShapePropertyForm form("Containers");
        form.OnHelp();
        ShapePropertyForm none(nullptr);
        run.Use("shapes");
        none.OnHelp();
    }
    CHECK(helpCalls.empty());
    CHECK_FALSE(qzIsBusy());
    CHECK(GetCursor() == before);

    // Use was called in the block above and still holds here. Only the last call is compared, so
    // OnHelp may send others before it; the name "shapes" must have gained ".hlp".
    ShapePropertyForm form("Divided nodes");
    form.OnHelp();
    REQUIRE(helpCalls.size() >= 1);
    CHECK(helpCalls.back() == "shapes.hlp " + std::to_string(HELP_PARTIALKEY) + " Divided nodes");
    CHECK_FALSE(qzIsBusy());
}

TEST_CASE("OK and Cancel close the dialog, which goes once the program is idle, and delete the form")
{
    ShapeRun run;
    for (const char* button : {"Cancel", "OK", "Help"}) {
        CAPTURE(std::string(button));
        int value = 5;
        bool formGone = false;
        // The form is on the heap because the dialog deletes it. After ShowShapePropertyDialog
        // returns only the flag and the value may be looked at.
        TracedForm* form = new TracedForm(nullptr, &formGone);
        form->Add(qzMakeFormInt("Value", &value));
        morvatest::DialogAnswerer answerer([&](HWND h) {
            for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0)
                    SetWindowTextA(child, "8");
            if (std::string(button) == "Help") {
                // Help leaves the dialog open; the window menu's close then works as Cancel.
                morvatest::DialogAnswerer::Press(h, GetDlgCtrlID(morvatest::DialogAnswerer::FindButton(h, "Help")));
                // Posted, not sent, so the close is handled after this callback has returned.
                PostMessageA(h, WM_CLOSE, 0, 0);
                return;
            }
            morvatest::DialogAnswerer::Press(h, GetDlgCtrlID(morvatest::DialogAnswerer::FindButton(h, button)));
        });
        ShowShapePropertyDialog(form, run.frame, "Properties");
        REQUIRE(answerer.Count() == 1);
        CHECK(answerer.Seen()[0].caption == "Properties");
        // Checked before OnIdle: the form is already gone when the call returns, while the dialog
        // waits for the idle step below.
        CHECK(formGone);
        CHECK(value == (std::string(button) == "OK" ? 8 : 5));
        qzTheApp->OnIdle();
    }
}

TEST_CASE("a list box is filled from a string list, or emptied without one")
{
    ShapeRun run;
    qzPanel* panel = new qzPanel(run.frame, 0, 0, 300, 200);
    qzListBox* list = new qzListBox(panel, nullptr, "Names");
    // An entry from before, to show that filling replaces the contents: two names must give two
    // entries, not three.
    list->Append("old");
    qzStringList names;
    names.Add("alpha");
    names.Add("beta");
    FillListBoxFromList(list, &names);
    REQUIRE(list->Number() == 2);
    CHECK(std::string(list->GetString(0)) == "alpha");
    CHECK(std::string(list->GetString(1)) == "beta");
    FillListBoxFromList(list, nullptr);
    CHECK(list->Number() == 0);
}
