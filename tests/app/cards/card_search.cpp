// Card search: the matches of a search string and their order, the "Card Search" dialog driven as
// the user would, the main menu's command, and the title lookup of the scripts.
#include "card_fixture.h"
// The engine's value macros would stand for the controls' own.
#undef GetValue
#undef SetValue

#include "app/cards/CardSearch.h"
#include "app/cards/MainFrame.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "definition_fixture.h"
#include "foundation/qzGlobals.h"
#include "windows/qzApp.h"

#include <string>
#include <vector>

using namespace cardtest;

namespace {

std::vector<std::string> Titles(const char* search)
{
    std::vector<std::string> out;
    for (const vkCardSearchEntry& entry : FindCardsMatching(search))
        out.push_back(entry.title);
    return out;
}

std::vector<std::string> Rows(qzListBox* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->Number(); i++)
        out.push_back(list->GetString(i));
    return out;
}

// The index of these tests, and no search dialog left behind.
struct Search : Index {
    Search()
    {
        // Each card's special item carries its title, so the card shown can be told.
        for (const char* title : {"b", "Network plan", "B", "a", "Data flow", "networks"})
            Card(title)->specialItem->SetLabel(title);
    }
    ~Search()
    {
        CloseCardSearch();
        qzTheApp->DeletePendingObjects();
    }
    void Select(const char* title)
    {
        qzListBox* list = CardSearchDialog->titleList;
        int row = 0;  // the list's own lookup ignores case
        while (row < list->Number() && std::string(list->GetString(row)) != title)
            row++;
        REQUIRE(row < list->Number());
        list->SetSelection(row, TRUE);
        deftest::Command(CardSearchDialog, list, LBN_SELCHANGE);
    }
};

}  // namespace

TEST_CASE_FIXTURE(Search, "a search lists the matching titles in byte order of the titles")
{
    struct Case {
        const char* search;
        std::vector<std::string> titles;
    };
    const std::vector<std::string> every = {"B", "Data flow", "Network plan", "a", "b", "networks"};
    const Case cases[] = {
        {"*", every},
        {"*zzz", every},  // a leading star lists every card, whatever follows it
        {"", every},      // an empty string is in every title
        {"NETwork", {"Network plan", "networks"}},
        {"network", {"Network plan", "networks"}},
        {"b", {"B", "b"}},
        {"A", {"Data flow", "Network plan", "a"}},
        {"flow plan", {}},
        {"z*", {}},  // a star elsewhere is a character like any other
    };
    for (const Case& c : cases) {
        CAPTURE(c.search);
        CHECK(Titles(c.search) == c.titles);
    }
}

TEST_CASE_FIXTURE(Search, "the dialog searches, opens the chosen card, and goes on OK")
{
    ShowCardSearch();
    REQUIRE(CardSearchDialog != nullptr);
    vkCardSearchDialog* dialog = CardSearchDialog;
    CHECK(std::string(dialog->GetTitle()) == "Card Search");
    CHECK(std::string(dialog->searchText->GetValue()) == "*");
    CHECK(Rows(dialog->titleList) == std::vector<std::string>{"B", "Data flow", "Network plan", "a", "b", "networks"});

    // A second show brings up the same dialog.
    ShowCardSearch();
    CHECK(CardSearchDialog == dialog);

    dialog->searchText->SetValue("works");
    deftest::Click(dialog, "Search");
    CHECK(Rows(dialog->titleList) == std::vector<std::string>{"networks"});

    dialog->searchText->SetValue("b");
    deftest::Click(dialog, "Search");
    CHECK(Rows(dialog->titleList) == std::vector<std::string>{"B", "b"});
    events.clear();
    Select("b");
    CHECK(events == std::vector<std::string>{"display b"});

    // A card deleted after the search stays listed until the next search; choosing it does nothing.
    TestCard* gone = cards[0];  // "b"
    cards.erase(cards.begin());
    delete gone;
    events.clear();
    Select("b");
    CHECK(events.empty());
    deftest::Click(dialog, "Search");
    CHECK(Rows(dialog->titleList) == std::vector<std::string>{"B"});

    // OK hides the dialog; it is deleted once its button's message is over.
    deftest::Click(dialog, "OK");
    CHECK(CardSearchDialog == nullptr);
    CHECK(!dialog->IsShown());
    CHECK(qzPendingDelete.Member(dialog));
    qzTheApp->DeletePendingObjects();
    ShowCardSearch();
    CHECK(CardSearchDialog != nullptr);
}

TEST_CASE_FIXTURE(Search, "the main menu's command shows the dialog, the close sequence's closer deletes it")
{
    vkShellWindowHooks saved = ShellWindows;
    InstallCardSearch();
    DispatchMainCommand(vkCMD_SEARCH);
    REQUIRE(CardSearchDialog != nullptr);
    CHECK(CardSearchDialog->IsShown());
    // The close box keeps the library's answer: the dialog stays.
    PostMessageA(CardSearchDialog->GetHWND(), WM_CLOSE, 0, 0);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    REQUIRE(CardSearchDialog != nullptr);
    ShellWindows.closeCardSearch();
    CHECK(CardSearchDialog == nullptr);
    ShellWindows.closeCardSearch();  // none open: nothing to do
    ShellWindows = saved;
}

TEST_CASE_FIXTURE(Search, "scripts find a card by its whole title or a part of it, letters in any case")
{
    Card("Network");
    struct Case {
        const char* text;
        int substring;
        const char* title;  // null: no card
    };
    const Case cases[] = {
        {"NETWORK PLAN", 0, "Network plan"},
        {"network", 0, "Network"},    // the whole title, though an earlier one contains it
        {"network", 1, "Network plan"},  // the first card containing it
        {"WORKS", 1, "networks"},
        {"work", 0, nullptr},
        {"", 1, "b"},
        {"", 0, nullptr},
        {nullptr, 1, nullptr},
        {nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text ? c.text : "(null)");
        CAPTURE(c.substring);
        vkCard* card = FindCardByTitle(c.text, c.substring);
        CHECK(std::string(card ? card->GetTitle() : "(none)") == std::string(c.title ? c.title : "(none)"));
    }
}
