// What the application's script functions share: the argument checks under the wrapper's
// actual name, the readers of ids and optional arguments, text results, and the one form of
// the line about a missing card, item or link.
//
// Each function is a wrapper (clipsCardGetX) over an implementation (MorvaCardGetX). The
// wrapper checks the count of its arguments under its own name, which the engine prints when
// the count is wrong, and answers the function's failure value at once; otherwise it converts
// the arguments and returns what the implementation answers. Nothing is raised into the engine.
#ifndef MORVA_APP_SCRIPTAPI_SCRIPTFUNCTIONSUPPORT_H
#define MORVA_APP_SCRIPTAPI_SCRIPTFUNCTIONSUPPORT_H

#include "foundation/qzObject.h"

#include <cstdint>

class vkCard;
class vkItem;
class vkLink;

// The count checks; FALSE when the engine has printed its message.
Bool ArgumentsExactly(void* env, const char* actualName, int count);
Bool ArgumentsAtLeast(void* env, const char* actualName, int count);

// An index id (card, item or link) from an integer argument. A value outside 32 bits names
// nothing: it gives INT32_MIN, which no object of the index has.
int32_t IndexIdArgument(void* env, int position);
// An integer argument when it was given, else the default.
long OptionalArgument(void* env, int position, long fallback);
// The engine's symbol of a text handed to the script as a string; null gives "".
void* TextResult(void* env, const char* text);

// "Error in <implementation>: could not find <what><id>\n", written in three pieces; what is
// "card ", "item " or "link ".
void WriteCouldNotFind(const char* implementation, const char* what, long id);

// The lookups of the index objects: a card is (card, -1) of any card kind, an item (card, item)
// of any item kind, a link (0, link). A kind mismatch writes the type error line; an unknown
// pair writes nothing.
vkCard* LookUpCard(int32_t cardId);
vkItem* LookUpItem(int32_t cardId, int32_t itemId);
vkLink* LookUpLink(int32_t linkId);

// The card looked up, or the card line of the implementation and null.
vkCard* FindCardOrSay(const char* implementation, int32_t cardId);

#endif
