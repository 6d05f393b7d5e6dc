// The main menu's printing and tool commands in the running program, each sent to the main frame
// as its menu sends it and followed to what the user sees: the print dialog and the pages on the
// test printer, the printer setup, the preview (which hides the card frames while it shows), the
// Diagram Type Manager and the Symbol Librarian listing what the definition list loaded, and the
// two symbol editors opening empty.
#include "morva_fixture.h"

#include <functional>

using morvarun::patience;

namespace {

const char* const library =
    "symbol_library(program_version = 1.87, name = \"Menu Shapes\").\n\n"
    "node_image(type = \"rectangle\", id = 1, width = 60, height = 40, symbol_name = \"Box\").\n";

const char* const flowType =
    "diagram_definition(type = \"Flow\").\n"
    "node_definition(type = \"Step\", library_name = \"Menu Shapes\", symbol_name = \"Box\","
    " attributes = [\"name\"], colour = \"RED\", default_width = 60.0, default_height = 40.0).\n";

const char* const definitionList =
    "definitions(morva_version = 1.87).\n\n"
    "symbol_library(file = \"shapes.slb\").\n"
    "diagram_definition(file = \"flow.def\").\n";

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        n++;
    return n;
}

}  // namespace

TEST_CASE_FIXTURE(morvarun::Morva, "the main menu's printing and tool commands reach their windows")
{
    std::string dir = morvatest::ScratchDir("morva-main-menu-tools");
    REQUIRE(morvatest::WriteFile(dir + "\\shapes.slb", library));
    REQUIRE(morvatest::WriteFile(dir + "\\flow.def", flowType));
    REQUIRE(morvatest::WriteFile(dir + "\\types.def", definitionList));
    WriteProfileStringA("morva", "mdi", "0");
    Start("-nobanner -server -port $SERVICE -def types.def", {{"MORVA", dir}});
    REQUIRE(Connect());
    HWND main = MainWindow();

    // Two diagram cards, whose frames show on their own.
    for (int at : {40, 300})
        REQUIRE(std::atol(Eval("(card-create 0 \"Diagram card\" 0 " + std::to_string(at) + " 240 300 260)").c_str()) >
                0);
    std::vector<HWND> cards;
    morvatest::PumpUntil(
        [&] {
            cards.clear();
            for (HWND top : morvatest::TopWindows(Pid()))
                if (morvatest::WindowTitle(top) == "Diagram card: Flow")
                    cards.push_back(top);
            return cards.size() == 2;
        },
        patience);
    REQUIRE(cards.size() == 2);
    auto cardsShown = [&] {
        for (HWND card : cards)
            if (!IsWindowVisible(card))
                return false;
        return true;
    };

    const std::string out = morvatest::PrinterOutputPath();
    const struct {
        int id;
        const char* caption;
        // A box is answered with the button; a window is looked at, then closed.
        const char* button;
        std::function<void(HWND)> looked;
        std::function<void()> after;
    } commands[] = {
        {9, "Print", "OK", [&](HWND) {},
         [&] {
             // Every diagram card prints on a page of its own.
             CHECK(Count(morvarun::PrintedPages(out), "%%Page: ") == 2);
         }},
        {10, "Print Setup", "Cancel", [&](HWND) {}, [&] {}},
        {11, "Morva Print Preview", nullptr,
         [&](HWND) {
             // The previewed cards' frames are out of the way while it shows.
             CHECK_FALSE(IsWindowVisible(cards[0]));
             CHECK_FALSE(IsWindowVisible(cards[1]));
         },
         [&] { CHECK(morvatest::PumpUntil(cardsShown, patience)); }},
        {41, "Diagram Type Manager", nullptr,
         [&](HWND window) {
             // The types by category: Flow names none.
             CHECK(morvarun::FirstListRows(window) == std::vector<std::string>{"No category", "   Flow"});
         },
         [&] {}},
        {43, "Symbol Librarian", nullptr,
         [&](HWND window) {
             CHECK(morvarun::FirstListRows(window) == std::vector<std::string>{"Standard", "Menu Shapes"});
         },
         [&] {}},
        {46, "Editing symbol [unnamed]", nullptr, [&](HWND) {}, [&] {}},
        {47, "Editing arc symbol [unnamed]", nullptr, [&](HWND) {}, [&] {}},
    };
    for (const auto& command : commands) {
        CAPTURE(command.id);
        CAPTURE(command.caption);
        DeleteFileA(out.c_str());  // a left-over printout would pass for this one's
        PostMessageA(main, WM_COMMAND, MAKEWPARAM(command.id, 0), 0);
        HWND shown = command.button ? morvatest::WaitForBox(Pid(), command.caption, patience)
                                    : morvatest::WaitForWindow(Pid(), command.caption, patience);
        REQUIRE(shown != nullptr);
        command.looked(shown);
        if (command.button)
            CHECK(morvatest::PressButton(shown, command.button));
        else
            PostMessageA(shown, WM_CLOSE, 0, 0);
        CHECK(morvatest::WaitGone(shown, patience));
        command.after();
    }
    CHECK(cardsShown());
    // The palettes the cards showed go before the window system does: the program ends cleanly.
    DWORD exitCode = 1;
    CHECK(Quit(&exitCode));
    CHECK(exitCode == 0);
}
