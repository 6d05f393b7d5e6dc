// A session that once ended the program without a word, replayed under the heap checker: three
// cards of three kinds, the card tree drawn and clicked, the Browser, both card-type managers with
// a new type whose block mappings were opened and cancelled, the diagram type manager and the card
// search. The program must still answer at the end, with no heap warning on the way.
#include "morva_fixture.h"

#include "support/dialog_answerer.h"

namespace {

using morvarun::patience;

struct Session : morvarun::Morva {
    std::string dir = morvatest::ScratchDir("morva-session-replay");
    HWND main = nullptr;

    Session()
    {
        Start("-nobanner -server -port $SERVICE", {{"MORVA", dir}});
        REQUIRE(Connect());
        main = MainWindow();
    }
    void Command(HWND frame, int id) { PostMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Answers the card-type dialog with the type.
    void ChooseCard(const char* type)
    {
        HWND choice = morvatest::WaitForWindow(Pid(), "Choose a card type", patience);
        REQUIRE(choice != nullptr);
        HWND list = nullptr;
        for (HWND child : morvatest::ChildWindows(choice))
            if (_stricmp(morvatest::WindowClass(child).c_str(), "ListBox") == 0)
                list = child;
        REQUIRE(list != nullptr);
        LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)type);
        REQUIRE(row != LB_ERR);
        SendMessageA(list, LB_SETCURSEL, (WPARAM)row, 0);
        REQUIRE(morvatest::PressButton(choice, "OK"));
        morvatest::WaitGone(choice, patience);
    }
    // The visible child frame of the main frame with the title, waiting for it.
    HWND ChildFrame(const std::string& title)
    {
        HWND found = nullptr;
        morvatest::PumpUntil(
            [&] {
                for (HWND child : morvatest::ChildWindows(main))
                    if (morvatest::WindowTitle(child) == title && IsWindowVisible(child))
                        return (found = child) != nullptr;
                return false;
            },
            patience);
        return found;
    }
    // Clicks the button with the label in the top-level window with the title, once it shows.
    void Click(const std::string& title, const std::string& label)
    {
        CAPTURE(title);
        CAPTURE(label);
        HWND window = morvatest::WaitForWindow(Pid(), title, patience);
        REQUIRE(window != nullptr);
        HWND button = morvatest::DialogAnswerer::FindButton(window, label);
        REQUIRE(button != nullptr);
        PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
    }
    // Answers the box with the caption and text by the button.
    void Answer(const std::string& caption, const std::string& text, const std::string& button)
    {
        morvatest::SeenDialog seen;
        HWND box = morvatest::WaitForBox(Pid(), caption, patience, &seen);
        REQUIRE(box != nullptr);
        CHECK(seen.text == text);
        REQUIRE(morvatest::PressButton(box, button));
        morvatest::WaitGone(box, patience);
    }
    // The manager's frame holds its panel whole: the type list and the buttons below it show.
    void CheckFitted(const std::string& title)
    {
        CAPTURE(title);
        HWND frame = morvatest::WaitForWindow(Pid(), title, patience);
        REQUIRE(frame != nullptr);
        HWND panel = GetWindow(frame, GW_CHILD);
        REQUIRE(panel != nullptr);
        RECT area, inner;
        GetClientRect(frame, &area);
        GetClientRect(panel, &inner);
        CHECK(inner.bottom > 150);
        CHECK(area.right == inner.right);
        CHECK(area.bottom == inner.bottom);
        CHECK(morvatest::DialogAnswerer::FindButton(frame, "Delete") != nullptr);
    }
    void Gone(const std::string& title)
    {
        HWND window = morvatest::WaitForWindow(Pid(), title, 200);
        CHECK((window == nullptr || morvatest::WaitGone(window, patience)));
    }
};

}  // namespace

TEST_CASE_FIXTURE(Session, "cards, the tree, the Browser, the type managers and the search in one session")
{
    // A text card at the top, and a hypertext and a media card linked from it.
    Command(main, 22);
    ChooseCard("Text card");
    HWND top = ChildFrame("A text card");
    REQUIRE(top != nullptr);
    Command(top, 81);
    ChooseCard("Hypertext card");
    REQUIRE(ChildFrame("A hypertext card") != nullptr);
    Command(top, 81);
    ChooseCard("Media card");
    REQUIRE(ChildFrame("A media card") != nullptr);

    // The tree drawn in the Browser, and clicks over where its top node lies.
    Command(main, 26);
    HWND browser = Browser(main);
    REQUIRE(browser != nullptr);
    HWND canvas = nullptr;
    for (HWND child : morvatest::ChildWindows(browser))
        if (morvatest::WindowClass(child) == "qzCanvasClass")
            canvas = child;
    REQUIRE(canvas != nullptr);
    for (int x = 30; x <= 110; x += 40)
        for (int y = 25; y <= 65; y += 20) {
            PostMessageA(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            PostMessageA(canvas, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        }
    CHECK(Eval("(+ 1 1)") == "2");
    // Window > Browser: the first child's entry of the Window menu.
    Command(main, 4100);
    CHECK(morvatest::PumpUntil(
        [&] { return (HWND)SendMessageA(GetParent(browser), WM_MDIGETACTIVE, 0, 0) == browser; }, patience));

    // The hypertext type manager: a new type "Notes", its block mappings opened and cancelled,
    // then OK, and No to saving the type and the list.
    Command(main, 42);
    CheckFitted("Hypertext Type Manager");
    Click("Hypertext Type Manager", "New");
    HWND adding = morvatest::WaitForWindow(Pid(), "Adding hypertext type", patience);
    REQUIRE(adding != nullptr);
    HWND typeField = nullptr;
    for (HWND child : morvatest::ChildWindows(adding))
        if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") == 0)
            typeField = child;  // the last field is the type's
    REQUIRE(typeField != nullptr);
    SendMessageA(typeField, WM_SETTEXT, 0, (LPARAM) "Notes");
    Click("Adding hypertext type", "OK");
    Gone("Adding hypertext type");
    Click("Hypertext Type Manager", "Edit block mappings");
    Click("Editing block types for Notes", "Cancel");
    Gone("Editing block types for Notes");
    Click("Hypertext Type Manager", "OK");
    Answer("Confirm", "Save edits to Notes?", "No");
    Answer("Confirm", "Save changes to list of definitions?", "No");
    Gone("Hypertext Type Manager");

    // The media type manager: OK, and No to saving the list.
    Command(main, 50);
    CheckFitted("Media Type Manager");
    Click("Media Type Manager", "OK");
    Answer("Confirm", "Save changes to list of definitions?", "No");
    Gone("Media Type Manager");

    // The diagram type manager: OK, and No to saving the list; then the card search.
    Command(main, 41);
    CheckFitted("Diagram Type Manager");
    CHECK(Eval("(+ 2 2)") == "4");
    Click("Diagram Type Manager", "OK");
    Answer("Confirm", "Save changes to list of definitions?", "No");
    Gone("Diagram Type Manager");
    Command(main, 27);
    Click("Card Search", "Search");
    CHECK(Eval("(+ 3 3)") == "6");
    Click("Card Search", "OK");
    Gone("Card Search");

    // Still there, answering.
    CHECK(Eval("(+ 4 4)") == "8");
    CHECK(Quit());
}
