// The script functions on the cards of the index: create, show, move, iconize, close, delete
// and find cards, read and set their attributes, and walk the card list.
#ifndef MORVA_APP_SCRIPTAPI_CARDSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_CARDSCRIPTFUNCTIONS_H

#include "foundation/qzObject.h"

#include <cstdint>

// Registers the family's current names, or (legacy set) its older names for the same wrappers.
void RegisterCardScriptFunctions(Bool legacy);

// The implementations. A card is named by its id; a missing one gives the card line
// ("Error in MorvaCardGetX: could not find card 7") and the failure value, except where said.

// A card of the type, linked from the parent when that names a card (else the top card when
// there is none yet), shown as asked (-1 keeps the card's own geometry); its id, or -1.
long MorvaCardCreate(int32_t parentId, const char* typeName, int iconic, int x, int y, int width, int height);
// What card-create does for any card kind; the failure line is written when no card was made.
long CreateCardForScript(int32_t parentId, const char* typeName, int iconic, int x, int y, int width, int height,
                         const char* failureLine);
// The same for a card kind with user types (hypertext, media): the pending type slot holds the
// type name while the card is made.
long CreateTypedCard(int32_t parentId, const char* cardType, char** pendingType, const char* typeName, int iconic,
                     const char* failureLine);
// Deleted unless the card's "DeleteCard" handler or the card itself refuses (only asked when
// mayRefuse is set); 1 when deleted.
long MorvaCardDelete(int32_t cardId, int mayRefuse);
// These four answer 0 without a line of their own when the card is missing.
long MorvaCardIsValid(int32_t cardId);
long MorvaCardShow(int32_t cardId, int iconic);
long MorvaCardIconize(int32_t cardId, int iconize);
// The frame takes the icon over: it leaves the script object table and goes with the frame.
long MorvaCardSetIcon(int32_t cardId, long iconId);
// Closes the frame as its close box would, saving as the mode says (0 ask, 1 save, 2 discard)
// for this close only; 1 when closed.
long MorvaCardQuit(int32_t cardId, int saveMode);
// The frame's place and size; a card that is not open is opened first.
long MorvaCardMove(int32_t cardId, int x, int y);
long MorvaCardGetX(int32_t cardId);
long MorvaCardGetY(int32_t cardId);
long MorvaCardGetWidth(int32_t cardId);
long MorvaCardGetHeight(int32_t cardId);
long MorvaCardIsShown(int32_t cardId);
long MorvaCardIsModified(int32_t cardId);
long MorvaCardSetModified(int32_t cardId, int modified);
// Script ids of the open card's frame, content window and tool bar; 0 when not open.
long MorvaCardGetFrame(int32_t cardId);
long MorvaCardGetCanvas(int32_t cardId);
long MorvaCardGetToolbar(int32_t cardId);
long MorvaCardSendCommand(int32_t cardId, int commandId);
// "type", "title", "filename", "diagram-type", "print-file"; "" for another key or on failure.
const char* MorvaCardGetStringAttribute(int32_t cardId, const char* key);
// "title" and "filename" can be set; 1 when set.
long MorvaCardSetStringAttribute(int32_t cardId, const char* key, const char* value);
long MorvaCardSetStatusText(int32_t cardId, const char* text);
// Opens the card iconized when it is closed, then its ChangeFile; 0 when the file stayed.
long MorvaTextCardLoadFile(int32_t cardId, const char* fileName);
// The first card of the card list whose title contains the text (or equals it, substring 0),
// letters compared without case; -1 when none.
long MorvaCardFindByTitle(const char* text, int substring);
long MorvaGetTopCard();
// The card list from its start; -1 at the end. "next" after the cursor's card was deleted writes
// "Error in MorvaGetNextCard: a card was deleted before get-next-card was called." and answers -1.
long MorvaGetFirstCard();
long MorvaGetNextCard();

#endif
