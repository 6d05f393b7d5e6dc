// The main menu's commands on the index: "Find Orphans" lists the cards no link leads into (never
// the top card) and shows the one chosen; and the tools' commands reach the windows the layers
// above hand the main frame.
#include "card_fixture.h"

#include "app/cards/MainFrame.h"
#include "app/cards/Preferences.h"
#include "app/cards/UpperLayerHooks.h"

#include <string>
#include <vector>

using namespace cardtest;

namespace {

// Tells which card was shown.
class ShownCard : public TestCard
{
public:
    using TestCard::TestCard;
    // Records the title in place of opening a frame, so the command's choice can be read from the
    // events.
    void Display(vkItem*, int, int, int, int, int, vkCardFrame*) override
    {
        events.push_back(std::string("display ") + title);
    }
};

// Four cards and two links, both into "Linked to". That leaves "Top", "Only links out" and "Alone"
// with nothing leading in, and the top card is the one the command must leave out.
struct Orphans : Index {
    vkCard* top;
    vkCard* linkedTo;
    vkCard* linkingOut;
    vkCard* alone;
    Orphans()
    {
        top = TopCard = Card<ShownCard>("Top");
        linkedTo = Card<ShownCard>("Linked to");
        linkingOut = Card<ShownCard>("Only links out");
        alone = Card<ShownCard>("Alone");
        // Nothing leads into the top card either.
        Link(top->specialItem, linkedTo->specialItem);
        // This link starts at an ordinary item, not the special one. Having a link out does not
        // save a card from being an orphan.
        Link(Item(linkingOut, "out"), linkedTo->specialItem);
        // Drops whatever the set-up recorded, so the tests see only what the command causes.
        events.clear();
    }
    // Runs before the base fixture is torn down, so the global does not point to a card of this
    // test during or after that.
    ~Orphans() { TopCard = nullptr; }
};

}  // namespace

TEST_CASE_FIXTURE(Orphans, "Find Orphans offers the cards no link leads into, never the top card, and shows the one chosen")
{
    cardstest::Choice choice;
    {
        // Choices count from 0, so 1 picks "Alone", the second entry. The block ends this
        // answerer's life before the next one is made.
        auto answerer = cardstest::Choose(1, &choice);
        DispatchMainCommand(vkCMD_FIND_ORPHANS);
    }
    CHECK(choice.caption == "Choose one");
    CHECK(choice.text == "Choose an orphan");
    CHECK(choice.entries == std::vector<std::string>{"Only links out", "Alone"});
    CHECK(events == std::vector<std::string>{"display Alone"});

    // Cancelled: nothing is shown.
    events.clear();
    {
        // -1 stands for cancelling the list.
        auto answerer = cardstest::Choose(-1, &choice);
        DispatchMainCommand(vkCMD_FIND_ORPHANS);
    }
    CHECK(events.empty());

    // Once links lead into every card but the top one: "No orphans.".
    Link(top->specialItem, linkingOut->specialItem);
    // With these two links "Only links out" and "Alone" are led into as well; only "Top" is not,
    // and it does not count.
    Link(linkedTo->specialItem, alone->specialItem);
    events.clear();
    morvatest::DialogAnswerer ok("OK");
    DispatchMainCommand(vkCMD_FIND_ORPHANS);
    REQUIRE(ok.Count() == 1);
    CHECK(ok.Seen()[0].caption == "Message");
    CHECK(ok.Seen()[0].text == "No orphans.");
    CHECK(events.empty());
}

namespace {

// What the commands reached, and the hook tables put back afterwards.
std::vector<std::string> reached;
// Each hook is replaced by one that records a text, so a command's whole path can be checked
// without opening a window. The tables are copied before the constructor body changes them.
struct Hooks : cardstest::Shell {
    vkShellWindowHooks savedShell = ShellWindows;
    vkUpperLayerHooks savedUpper = UpperLayers;
    Hooks()
    {
        reached.clear();
        ShellWindows.showFileBrowser = [](qzWindow*, int separate) {
            reached.push_back("file browser " + std::to_string(separate));
        };
        ShellWindows.showCardSearch = [] { reached.push_back("card search"); };
        ShellWindows.showHypertextTypeManager = [] { reached.push_back("hypertext types"); };
        ShellWindows.showMediaTypeManager = [] { reached.push_back("media types"); };
        ShellWindows.showPackagingTool = [](qzWindow*) { reached.push_back("packaging tool"); };
        UpperLayers.showDiagramTypeManager = [] { reached.push_back("diagram types"); };
        UpperLayers.showSymbolLibrarian = [] { reached.push_back("symbol librarian"); };
        // The text depends on whether a symbol came along, so the plain name in the table below
        // also checks that the menu command passes none.
        UpperLayers.openSymbolEditor = [](vkSymbol* symbol) { reached.push_back(symbol ? "node symbol editor with a symbol" : "node symbol editor"); };
        UpperLayers.openArcSymbolEditor = [] { reached.push_back("arc symbol editor"); };
        // Only a prompt of 1 and a range of -1 to -1 give the plain "print"; other values give a
        // text that matches no row. The preview hook checks its range likewise.
        UpperLayers.printCards = [](int prompt, int from, int to) {
            reached.push_back(prompt == 1 && from == -1 && to == -1 ? "print" : "print with other arguments");
        };
        UpperLayers.showPrintSetup = [] { reached.push_back("print setup"); };
        UpperLayers.previewCards = [](int from, int to) {
            reached.push_back(from == -1 && to == -1 ? "preview" : "preview with other arguments");
        };
    }
    ~Hooks()
    {
        ShellWindows = savedShell;
        UpperLayers = savedUpper;
    }
};

}  // namespace

TEST_CASE_FIXTURE(Hooks, "the tools' and printing commands reach the windows handed to the main frame, or do nothing")
{
    struct {
        int id;
        const char* window;
    } rows[] = {
        {vkCMD_BROWSE_FILES, "file browser 1"},         {vkCMD_SEARCH, "card search"},
        {vkCMD_DIAGRAM_TYPE_MANAGER, "diagram types"},  {vkCMD_HYPERTEXT_TYPE_MANAGER, "hypertext types"},
        {vkCMD_MEDIA_TYPE_MANAGER, "media types"},      {vkCMD_SYMBOL_LIBRARIAN, "symbol librarian"},
        {vkCMD_NODE_SYMBOL_EDITOR, "node symbol editor"}, {vkCMD_ARC_SYMBOL_EDITOR, "arc symbol editor"},
        {vkCMD_PACKAGE_TOOL, "packaging tool"},         {vkCMD_PRINT, "print"},
        {vkCMD_PRINT_SETUP, "print setup"},             {vkCMD_PRINT_PREVIEW, "preview"},
    };
    int savedFlag = Preferences.browseExtraFlag;
    // Set to a known value, because the file browser's row expects the argument 1 in its text.
    Preferences.browseExtraFlag = 1;
    for (const auto& row : rows) {
        CAPTURE(row.id);
        // Cleared for each row, so the comparison with a list of one also fails if a command
        // reaches a second window or the same one twice.
        reached.clear();
        DispatchMainCommand(row.id);
        CHECK(reached == std::vector<std::string>{row.window});
    }
    // The fixture restores the hook tables but not the preferences, so the test puts the flag back
    // itself.
    Preferences.browseExtraFlag = savedFlag;

    // Without them the commands do nothing.
    ShellWindows = vkShellWindowHooks();
    // Default tables hold none of the recording hooks. Hooks' destructor still restores the saved
    // ones after this.
    UpperLayers = vkUpperLayerHooks();
    reached.clear();
    for (const auto& row : rows)
        DispatchMainCommand(row.id);
    CHECK(reached.empty());
}
