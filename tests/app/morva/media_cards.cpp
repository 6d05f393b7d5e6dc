// Media cards in the running program: a top card made from the menu, text typed into its window,
// a block type applied from the Style menu, the file saved, and the file opened again in a linked
// media card, which writes back the same blocks and text.
#include "morva_fixture.h"

#include <dlgs.h>

namespace {

using morvarun::patience;

struct MediaCards : morvarun::Morva {
    std::string dir = morvatest::ScratchDir("morva-media-cards");
    HWND main = nullptr;

    MediaCards()
    {
        Start("-nobanner -server -port $SERVICE", {{"MORVA", dir}});
        REQUIRE(Connect());
        main = MainWindow();
    }
    void Command(HWND frame, int id) { PostMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Answers the "Card Types" dialog (the settings' default) with "Media card" of the standard
    // cards, the types being its second list.
    void ChooseMediaCard()
    {
        HWND choice = morvatest::WaitForWindow(Pid(), "Choose a card type", patience);
        REQUIRE(choice != nullptr);
        HWND list = nullptr;
        for (HWND child : morvatest::ChildWindows(choice))
            if (_stricmp(morvatest::WindowClass(child).c_str(), "ListBox") == 0)
                list = child;
        REQUIRE(list != nullptr);
        LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Media card");
        REQUIRE(row != LB_ERR);
        SendMessageA(list, LB_SETCURSEL, (WPARAM)row, 0);
        REQUIRE(morvatest::PressButton(choice, "OK"));
        morvatest::WaitGone(choice, patience);
    }
    // The media card frames shown: children of the main frame in MDI mode (the settings' default).
    std::vector<HWND> MediaCardFrames()
    {
        std::vector<HWND> frames;
        for (HWND window : morvatest::ChildWindows(main))
            if (morvatest::WindowTitle(window) == "A media card" && IsWindowVisible(window))
                frames.push_back(window);
        return frames;
    }
    // The frame's media window: its canvas.
    static HWND Canvas(HWND frame)
    {
        for (HWND child : morvatest::ChildWindows(frame))
            if (morvatest::WindowClass(child) == "qzCanvasClass")
                return child;
        return nullptr;
    }
    // Answers the file selector with the caption by the path.
    void Select(const std::string& caption, const std::string& path)
    {
        HWND selector = morvatest::WaitForWindow(Pid(), caption, patience, "#32770");
        REQUIRE(selector != nullptr);
        HWND name = GetDlgItem(selector, cmb13) ? GetDlgItem(selector, cmb13) : GetDlgItem(selector, edt1);
        REQUIRE(name != nullptr);
        SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
        PostMessageA(selector, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        morvatest::WaitGone(selector, patience);
    }
    // The block header's data: version, count and each block's id, marks, type and extra value
    // (one byte each while they are small).
    static std::string Blocks(const std::string& file)
    {
        size_t at = file.find("ENHMEDIA");
        return at == std::string::npos ? "<none>" : file.substr(at + 9, 7);
    }
    // The file the program saved, once it can be read: the program puts its new file in place while
    // it still holds it open for a moment, and a reader opening it then is refused.
    bool Saved(const std::string& path, std::string& contents)
    {
        return morvatest::PumpUntil([&] { return !(contents = morvatest::ReadFile(path)).empty(); }, patience);
    }
};

}  // namespace

TEST_CASE_FIXTURE(MediaCards, "a media card: typed text with a block type saved, and opened again in a linked card")
{
    std::string first = dir + "\\typed.med", second = dir + "\\again.med";

    Command(main, 22);
    ChooseMediaCard();
    // The frame shows before its media window is made: wait for both.
    REQUIRE(morvatest::PumpUntil([&] { return MediaCardFrames().size() == 1 && Canvas(MediaCardFrames()[0]); },
                                 patience));
    HWND top = MediaCardFrames()[0];
    HWND canvas = Canvas(top);
    REQUIRE(canvas != nullptr);
    for (char c : std::string("Hello media"))
        PostMessageA(canvas, WM_CHAR, (WPARAM)(unsigned char)c, 1);
    Command(top, 614);  // Select All
    Command(top, 655);  // Large heading
    Command(top, 88);   // Save File: the card has no file yet
    Select("Select a media file to save to", first);
    std::string saved;
    REQUIRE(Saved(first, saved));
    CHECK(saved.compare(0, 4, "QZME") == 0);
    // One block (id 1) over the typed text, of type 5.
    CHECK(Blocks(saved) == std::string("\x01\x01\x01\x02\x02\x05\x01", 7));
    CHECK(saved.find("Hello media") != std::string::npos);

    // A linked media card opens the file and writes back its blocks and text (its style list may
    // gain entries of the window's own).
    Command(top, 81);
    ChooseMediaCard();
    REQUIRE(morvatest::PumpUntil([&] { return MediaCardFrames().size() == 2; }, patience));
    HWND linked = MediaCardFrames()[0] == top ? MediaCardFrames()[1] : MediaCardFrames()[0];
    Command(linked, 87);
    Select("Select a media card filename to open", first);
    Command(linked, 89);
    Select("Select a text file to save to", second);
    std::string again;
    REQUIRE(Saved(second, again));
    CHECK(again.compare(0, 4, "QZME") == 0);
    CHECK(Blocks(again) == Blocks(saved));
    CHECK(again.find("Hello media") != std::string::npos);
    CHECK(Quit());
}
