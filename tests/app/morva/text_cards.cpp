// Text cards in the running program: the top card and a linked card made from the menus, a file
// chosen for the card and edited in the external editor the environment names, and the card
// showing what the editor wrote.
#include "morva_fixture.h"

#include <dlgs.h>

namespace {

using morvarun::patience;

struct TextCards : morvarun::Morva {
    std::string dir = morvatest::ScratchDir("morva-text-cards");
    HWND main = nullptr;

    TextCards()
    {
        Start("-nobanner -server -port $SERVICE", {{"MORVA", dir},
                                                   {"EDITOR", "testeditor -x"},
                                                   {"MORVA_TESTEDITOR_LOG", dir + "\\editor.log"}});
        REQUIRE(Connect());
        main = MainWindow();
    }
    void Command(HWND frame, int id) { PostMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Answers the "Card Types" dialog (the settings' default) with "Text card" of the standard
    // cards, the types being its second list.
    void ChooseTextCard()
    {
        HWND choice = morvatest::WaitForWindow(Pid(), "Choose a card type", patience);
        REQUIRE(choice != nullptr);
        HWND list = nullptr;
        for (HWND child : morvatest::ChildWindows(choice))
            if (_stricmp(morvatest::WindowClass(child).c_str(), "ListBox") == 0)
                list = child;
        REQUIRE(list != nullptr);
        LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Text card");
        REQUIRE(row != LB_ERR);
        SendMessageA(list, LB_SETCURSEL, (WPARAM)row, 0);
        REQUIRE(morvatest::PressButton(choice, "OK"));
        morvatest::WaitGone(choice, patience);
    }
    // The card frames shown, titled "A text card": children of the main frame in MDI mode (the
    // settings' default).
    std::vector<HWND> TextCardFrames()
    {
        std::vector<HWND> frames;
        for (HWND window : morvatest::ChildWindows(main))
            if (morvatest::WindowTitle(window) == "A text card" && IsWindowVisible(window))
                frames.push_back(window);
        return frames;
    }
    // The text of the frame's text window ("<none>" without one).
    static std::string CardText(HWND frame)
    {
        for (HWND child : morvatest::ChildWindows(frame)) {
            if (_stricmp(morvatest::WindowClass(child).c_str(), "Edit") != 0)
                continue;
            char text[1024] = "";
            DWORD_PTR copied = 0;
            SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_NORMAL, 5000, &copied);
            return text;
        }
        return "<none>";
    }
};

}  // namespace

TEST_CASE_FIXTURE(TextCards, "the top card and a linked card are text cards; Run Editor edits the file chosen for it")
{
    std::string path = dir + "\\top notes.txt";
    REQUIRE(morvatest::WriteFile(path, "first\n"));

    Command(main, 22);
    ChooseTextCard();
    REQUIRE(morvatest::PumpUntil([&] { return TextCardFrames().size() == 1; }, patience));
    HWND top = TextCardFrames()[0];

    Command(top, 550);
    HWND selector = morvatest::WaitForWindow(Pid(), "Select a text file to open", patience, "#32770");
    REQUIRE(selector != nullptr);
    HWND name = GetDlgItem(selector, cmb13) ? GetDlgItem(selector, cmb13) : GetDlgItem(selector, edt1);
    REQUIRE(name != nullptr);
    SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
    PostMessageA(selector, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    CHECK(morvatest::PumpUntil([&] { return CardText(top) == "first\r\nAdded by the editor\r\n"; }, patience));
    CHECK(morvatest::ReadFile(dir + "\\editor.log") == "-x\n" + path + "\n");
    CHECK(morvatest::ReadFile(path) == "first\nAdded by the editor\n");

    Command(top, 81);
    ChooseTextCard();
    REQUIRE(morvatest::PumpUntil([&] { return TextCardFrames().size() == 2; }, patience));
    // The new linked card is the active one, on top of the old.
    HWND linked = TextCardFrames()[0] == top ? TextCardFrames()[1] : TextCardFrames()[0];
    HWND client = GetParent(top);
    CHECK(morvatest::PumpUntil([&] { return (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) == linked; }, patience));
    CHECK(GetWindow(client, GW_CHILD) == linked);
    CHECK(Quit());
}
