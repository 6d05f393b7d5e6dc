// A card's life: made by type name with its special item, shown in a card frame, deleted, and
// the two commands that make a card of the user's chosen type. The one place that raises
// "CreateCard", "DeleteCard" and a card's "OnCreateMenuBar", and keeps CardList, TopCard,
// OpenCardFrames, the card tree and IndexModified in step.
#ifndef MORVA_APP_CARDS_CARDLIFECYCLE_H
#define MORVA_APP_CARDS_CARDLIFECYCLE_H

class vkCard;
class vkCardFrame;

// A new card of the type with a new id and its special item ("Default item", label "Special"),
// in CardList; null for an unknown type or when the card's OnCreate refuses (the half-made card
// is then deleted whole). "CreateCard" is raised once the card is in CardList.
vkCard* CreateNewCard(const char* typeName);

// "DeleteCard" of the card's event class may refuse (the integer 0), and so may the card's
// ConfirmDelete, unless forced. An open card closes its file first: edits that could not be
// saved keep it (unless forced, when the save question comes again until they are saved or
// thrown away). The card goes with its items and their links; its frame is hidden at once and
// deleted when the program is idle (the frame's own menu may be running this). 1 when the card
// was deleted. Without askHandler the "DeleteCard" handler is not raised at all.
int DestroyCard(vkCard* card, int force, int askHandler = 1);

// Shows the card in the frame given when that frame shows it already or shows a card of the same
// kind and handler type that lets go of its file (the frame then gets the card's menu bar), else
// in a new frame. -1 for a coordinate takes the card's own. 1 when the card is shown; 0 when its
// file could not be loaded: the card is then reported and deleted whole.
int DisplayCard(vkCard* card, int iconic, int x, int y, int width, int height, vkCardFrame* reuse);

// Asks before replacing a top card, then makes the new one with ChooseAndCreateCard.
void CreateTopCard();
// Asks for a card type, makes the card and shows it; null when cancelled or refused.
vkCard* ChooseAndCreateCard();

// The event class of the card's "CreateCard" and "DeleteCard" events; null when the event is not
// raised for the card.
const char* CreateCardEventClass(vkCard* card);
const char* DeleteCardEventClass(vkCard* card);

#endif
