/*
 * Looks cards up by title, for the modeless dialog and for the script functions. Titles and search
 * text pass through ToCapitals before they are compared, while results keep the title as the card
 * has it. In the dialog, Search fills the list from FindCardsMatching with the card pointer behind
 * each row, and OnTitle reads that pointer back. CardSearchDialog is shared by the callbacks,
 * ShowCardSearch and CloseCardSearch, and is set and cleared by the dialog itself or by "OK".
 */
#include "app/cards/CardSearch.h"

#include "app/cards/Card.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "controls/qzButton.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzGlobals.h"
#include "foundation/qzHelp.h"
#include "foundation/qzUtilities.h"

#include <algorithm>
#include <cstring>
#include <string>

vkCardSearchDialog* CardSearchDialog = nullptr;

namespace {

// Capitals for the letters a to z; every other byte stays.
void ToCapitals(const char* text, std::string& out)
{
    // Null becomes the empty string, so a card's title can be passed unchecked.
    out.assign(text ? text : "");
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
}

vkCardSearchDialog* DialogOf(qzWindow& item)
{
    // The cast is unchecked: it holds because the dialog makes its items with itself as parent.
    return (vkCardSearchDialog*)item.GetParent();
}

// "OK": the dialog goes once the button's own message is over.
void OnOk(qzWindow& item, qzCommandEvent&)
{
    vkCardSearchDialog* dialog = DialogOf(item);
    dialog->Show(FALSE);
    // Cleared now rather than at the delayed deletion, so that ShowCardSearch makes a new dialog
    // meanwhile instead of showing the dying one.
    if (CardSearchDialog == dialog)
        CardSearchDialog = nullptr;
    // A second entry for the same dialog would have it deleted twice.
    if (!qzPendingDelete.Member(dialog))
        qzPendingDelete.Append(dialog);
}

void OnSearch(qzWindow& item, qzCommandEvent&)
{
    DialogOf(item)->Search();
}

void OnHelp(qzWindow&, qzCommandEvent&)
{
    if (!HelpClient)
        return;
    HelpClient->LoadFile("morva");
    HelpClient->KeywordSearch("Browsing");
}

// A title chosen: its card shown at its special item. A card deleted since the search is still
// listed, and is passed over.
void OnTitle(qzWindow& item, qzCommandEvent& event)
{
    vkCardSearchDialog* dialog = DialogOf(item);
    int row = event.commandInt;
    if (row < 0)
        return;
    vkCard* card = (vkCard*)dialog->titleList->GetClientData(row);
    // Member only compares the pointer, so it must come before the first use of the card.
    if (card && CardList.Member(card))
        card->Display(card->GetSpecialItem(), FALSE, -1, -1, -1, -1, nullptr);
}

}  // namespace

std::vector<vkCardSearchEntry> FindCardsMatching(const char* searchString)
{
    std::string wanted;
    ToCapitals(searchString, wanted);
    Bool everyCard = !wanted.empty() && wanted[0] == '*';
    std::vector<vkCardSearchEntry> found;
    std::string title;
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        ToCapitals(card->GetTitle(), title);
        if (everyCard || qzStringMatch(wanted.c_str(), title.c_str(), TRUE))
            found.push_back({card->GetTitle() ? card->GetTitle() : "", card});
    }
    // Equal titles keep their CardList order. "Zoo" comes before "apple", as 'Z' is 90 and 'a' is
    // 97; titles are never null here, because a null one was stored as "".
    std::stable_sort(found.begin(), found.end(), [](const vkCardSearchEntry& a, const vkCardSearchEntry& b) {
        return strcmp(a.title, b.title) < 0;
    });
    return found;
}

vkCardSearchDialog::vkCardSearchDialog()
    : qzDialogBox((qzWindow*)MainFrame, "Card Search", FALSE, 150, 150, 500, 300, qzDEFAULT_DIALOG_STYLE, "dialog")
{
    CardSearchDialog = this;
    UseDialogFonts(this, TRUE);
    new qzButton(this, OnOk, "OK");
    new qzButton(this, OnSearch, "Search");
    new qzButton(this, OnHelp, "Help");
    NewLine();
    searchText = new qzText(this, nullptr, "Search string", "*", -1, -1, 400, -1, 0, "search");
    NewLine();
    titleList = new qzListBox(this, OnTitle, "Card titles", qzSINGLE, -1, -1, 400, 250, 0, nullptr, 0, "titles");
    Fit();
}

vkCardSearchDialog::~vkCardSearchDialog()
{
    // After "OK" the global may already hold a newer dialog, which must stay registered.
    if (CardSearchDialog == this)
        CardSearchDialog = nullptr;
}

void vkCardSearchDialog::Search()
{
    std::vector<vkCardSearchEntry> found = FindCardsMatching(searchText->GetValue());
    titleList->Show(FALSE);
    titleList->Clear();
    for (const vkCardSearchEntry& entry : found)
        titleList->Append(entry.title, (char*)entry.card);
    titleList->Show(TRUE);
}

void ShowCardSearch()
{
    // A dialog that is still open keeps its search string and its earlier results; no new search
    // is run.
    if (CardSearchDialog) {
        CardSearchDialog->Show(TRUE);
        return;
    }
    vkCardSearchDialog* dialog = new vkCardSearchDialog;
    dialog->Centre(qzBOTH);
    dialog->Show(TRUE);
    dialog->Search();
}

void CloseCardSearch()
{
    vkCardSearchDialog* dialog = CardSearchDialog;
    if (!dialog)
        return;
    dialog->Show(FALSE);
    dialog->GetEventHandler()->OnClose();
    delete dialog;
}

// Scans in CardList order. "plan" finds "Floor Plan" only with substring set; an empty text with
// substring set finds the first card, and "*" has no special meaning here.
vkCard* FindCardByTitle(const char* text, int substring)
{
    if (!text)
        return nullptr;
    std::string wanted, title;
    ToCapitals(text, wanted);
    for (qzNode* node = CardList.First(); node; node = node->Next()) {
        vkCard* card = (vkCard*)node->Data();
        ToCapitals(card->GetTitle(), title);
        if (substring ? strstr(title.c_str(), wanted.c_str()) != nullptr : title == wanted)
            return card;
    }
    return nullptr;
}

void InstallCardSearch()
{
    ShellWindows.showCardSearch = ShowCardSearch;
    ShellWindows.closeCardSearch = CloseCardSearch;
}
