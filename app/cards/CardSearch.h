// Finding cards by title: the modeless "Card Search" dialog of the main window, which lists the
// cards whose titles hold a search string and opens the one chosen, and the title lookup the
// script functions use. Letters compare without case (a to z only); the lists are sorted by the
// titles as they stand, byte by byte, so capitals come before small letters.
#ifndef MORVA_APP_CARDS_CARDSEARCH_H
#define MORVA_APP_CARDS_CARDSEARCH_H

#include "windows/qzDialogBox.h"

#include <vector>

class qzListBox;
class qzText;
class vkCard;

// One match of a search: the card's own title (not a copy) and the card.
struct vkCardSearchEntry {
    const char* title;
    vkCard* card;
};

// The cards of CardList that match the search string, sorted by title with strcmp: every card
// when the string begins with "*", else those whose titles contain it (an empty string is in
// every title).
std::vector<vkCardSearchEntry> FindCardsMatching(const char* searchString);

class vkCardSearchDialog : public qzDialogBox
{
public:
    // Parent MainFrame; the buttons, "Search string" holding "*" and "Card titles", fitted.
    vkCardSearchDialog();
    // Clears CardSearchDialog.
    ~vkCardSearchDialog() override;

    // Refills "Card titles" with the matches of "Search string", each with its card.
    void Search();

    qzText* searchText = nullptr;
    qzListBox* titleList = nullptr;
};

// The open dialog, or null.
extern vkCardSearchDialog* CardSearchDialog;

// Shows the open dialog again, or makes one, centres and shows it and searches once.
void ShowCardSearch();
// Hides the open dialog, runs its close handler and deletes it; nothing when none is open.
void CloseCardSearch();

// The first card of CardList whose title equals the text (substring 0) or contains it
// (substring 1), letters compared without case; null for null text or when none matches.
vkCard* FindCardByTitle(const char* text, int substring);

// Hands the main frame its "Search cards" command and the dialog's closer.
void InstallCardSearch();

#endif
