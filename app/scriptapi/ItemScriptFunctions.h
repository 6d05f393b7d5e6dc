// The script functions on the hypertext network: the items of a card, the links of an item, the
// ends, types and kinds of items and links, linking cards and items, and going to an item.
#ifndef MORVA_APP_SCRIPTAPI_ITEMSCRIPTFUNCTIONS_H
#define MORVA_APP_SCRIPTAPI_ITEMSCRIPTFUNCTIONS_H

#include "foundation/qzObject.h"

#include <cstdint>

// Registers the family's current names, or (legacy set) its older names for the same wrappers.
void RegisterItemScriptFunctions(Bool legacy);

// The implementations. An item is named by (card id, item id), a link by its id. A missing one
// gives its line ("Error in MorvaItemGetType: could not find item 12") and the failure value.

// Shows the card at the item (-1: its special item); 1, or 0 with "Error in MorvaItemGoto: could
// not find card or item.".
long MorvaItemGoto(int32_t cardId, int32_t itemId, int iconic);
// A new "Default link" between the two cards' special items, or between the two items; its id,
// or -1.
long MorvaLinkCards(int32_t fromCardId, int32_t toCardId);
long MorvaLinkItems(int32_t fromCardId, int32_t fromItemId, int32_t toCardId, int32_t toItemId);
long MorvaCardGetSpecialItem(int32_t cardId);
// The ids of the link's ends and of their cards; -1.
long MorvaLinkGetItemFrom(int32_t linkId);
long MorvaLinkGetItemTo(int32_t linkId);
long MorvaLinkGetCardFrom(int32_t linkId);
long MorvaLinkGetCardTo(int32_t linkId);
// Type names and kind texts; "" when missing or unset.
const char* MorvaLinkGetType(int32_t linkId);
const char* MorvaLinkGetKind(int32_t linkId);
long MorvaLinkSetKind(int32_t linkId, const char* kind);
const char* MorvaItemGetType(int32_t cardId, int32_t itemId);
const char* MorvaItemGetKind(int32_t cardId, int32_t itemId);
// A null kind clears it.
long MorvaItemSetKind(int32_t cardId, int32_t itemId, const char* kind);
// The walks take a snapshot of the ids at "first": deleting an item or link meanwhile does not
// disturb them, and an id handed out may name an object that has gone since. -1 at the end.
long MorvaCardGetFirstItem(int32_t cardId);
long MorvaCardGetNextItem();
long MorvaItemGetFirstLink(int32_t cardId, int32_t itemId);
long MorvaItemGetNextLink();

#endif
