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
#include "scripthost/GeneralScriptFunctions.h"
#include "scripthost/ScriptEngine.h"

#include <cstdint>
#include <type_traits>
#include <utility>

class vkCard;
class vkCardFrame;
class vkItem;
class vkLink;

// The count checks; FALSE when the engine has printed its message.
Bool ArgumentsExactly(void* env, const char* actualName, int count);
Bool ArgumentsAtLeast(void* env, const char* actualName, int count);

// An index id (card, item or link) from an integer argument. A value outside 32 bits names
// nothing: it gives INT32_MIN, which no object of the index has.
int32_t IndexIdArgument(void* env, int position);
// A text argument; null when the argument is not a text.
const char* TextArgument(void* env, int position);
// An integer argument; one left out gives the fallback.
inline int IntArgument(void* env, int position, long fallback = 0)
{
    return (int)OptionalInteger(env, position, fallback);
}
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
// The card of the kind (vkKIND_...), or the type error when it is of another kind, the card line
// of the implementation and null.
vkCard* FindCardOfKindOrSay(const char* implementation, int32_t cardId, int kind);

// What the families of cards with a content window share: the card of the kind (after its card
// line when missing), opened iconized first when asked; null when it is missing, or not open
// (without a line) unless opened.
vkCard* FindOpenCardOfKind(const char* implementation, int32_t cardId, int kind, Bool openIconized);
// The item of a block of the card, of the block item kind: null without a line for the card's
// special item, null after the item line for an id that names no such item of the card.
vkItem* FindBlockItemOrSay(const char* implementation, vkCard* card, int32_t itemId, int blockItemKind);

// The card's load of a file the script names: the file found for the name on the search path,
// tried by readable (the card's window reading it), then named by the card, whose own load shows
// it and gives its blocks their items. 0, the card's file name and text kept, when nothing is found
// or it cannot be read.
long LoadFoundFile(vkCard* card, const char* fileName, bool (*readable)(vkCard* card, const char* path));

// ---- The wrappers the families share ----

// An image id from an integer argument, as the image families read it: a value beyond 32 bits
// stands at the nearest end, and names no image.
inline long ImageIdArgument(void* env, int position) { return OptionalInteger(env, position, INT32_MIN); }
// An index id (an object's, a block's) as the implementations take it.
inline long IndexIdLong(void* env, int position) { return IndexIdArgument(env, position); }

// The wrappers of no argument, of one id (a card, item or link), and of a card and a second id
// read by the family's reader; each answers the family's failure value when the count is wrong.
template <long (*Implementation)(), long failure = -1>
long NoArgument(void* env, const char* actualName)
{
    return ArgumentsExactly(env, actualName, 0) ? Implementation() : failure;
}
template <long (*Implementation)(int32_t), long failure>
long OneId(void* env, const char* actualName)
{
    return ArgumentsExactly(env, actualName, 1) ? Implementation(IndexIdArgument(env, 1)) : failure;
}
template <long (*Implementation)(int32_t, long), long failure, long (*second)(void*, int) = IndexIdLong>
long CardAndId(void* env, const char* actualName)
{
    return ArgumentsExactly(env, actualName, 2) ? Implementation(IndexIdArgument(env, 1), second(env, 2)) : failure;
}

// The wrappers of an index id (a card's, a link's) and a text, and of a card and a number.
template <long (*Implementation)(int32_t, const char*), long failure = 0>
long CardAndText(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 2))
        return failure;
    return Implementation(IndexIdArgument(env, 1), TextArgument(env, 2));
}
template <long (*Implementation)(int32_t, int), long failure>
long CardAndNumber(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 2))
        return failure;
    return Implementation(IndexIdArgument(env, 1), IntArgument(env, 2));
}

// The wrappers of a card and an optional number (the fallback when left out), answering 0 when the
// count is wrong.
template <long (*Implementation)(int32_t, int), long fallback>
long CardAndOption(void* env, const char* actualName)
{
    if (!ArgumentsAtLeast(env, actualName, 1))
        return 0;
    return Implementation(IndexIdArgument(env, 1), IntArgument(env, 2, fallback));
}

// A card, an image and a flag: optional (at least the two, the fallback when left out) or required
// (exactly the three).
template <long (*Implementation)(int32_t, long, int), long failure = 0>
long CardImageFlag(void* env, const char* actualName, bool optional = false, long fallback = 0)
{
    if (optional ? !ArgumentsAtLeast(env, actualName, 2) : !ArgumentsExactly(env, actualName, 3))
        return failure;
    return Implementation(IndexIdArgument(env, 1), ImageIdArgument(env, 2), (int)OptionalInteger(env, 3, fallback));
}

// The same answering a text ("" when the count is wrong).
template <const char* (*Implementation)()>
void* NoArgumentText(void* env, const char* actualName)
{
    return TextResult(env, ArgumentsExactly(env, actualName, 0) ? Implementation() : "");
}
template <const char* (*Implementation)(int32_t)>
void* OneIdText(void* env, const char* actualName)
{
    return TextResult(env, ArgumentsExactly(env, actualName, 1) ? Implementation(IndexIdArgument(env, 1)) : "");
}
// A card and a second index id (an item's, a block's), the second taken as Second.
template <class Second, const char* (*Implementation)(int32_t, Second)>
void* CardAndIdText(void* env, const char* actualName)
{
    if (!ArgumentsExactly(env, actualName, 2))
        return TextResult(env, "");
    return TextResult(env, Implementation(IndexIdArgument(env, 1), IndexIdArgument(env, 2)));
}

// A family's current names, or with legacy its older ones.
template <int current, int older>
void DefineFamily(const ScriptFunctionEntry (&currentNames)[current], const ScriptFunctionEntry (&olderNames)[older],
                  bool legacy)
{
    if (legacy)
        DefineScriptFunctions(olderNames);
    else
        DefineScriptFunctions(currentNames);
}

// The content window of a card of a kind with one (Card: its class, with Window(); kind: its
// kind code), looked up for a script: null after the card line for a missing card, and silently
// for a card that is not open; Iconized opens a closed card iconized first. The card found goes
// into card when asked.
template <class Card, int kind>
struct CardWindows {
    using Window = typename std::remove_pointer<decltype(std::declval<Card*>()->Window())>::type;
    static Window* Find(const char* implementation, int32_t cardId, Bool openIconized, Card** card)
    {
        auto* found = (Card*)FindOpenCardOfKind(implementation, cardId, kind, openIconized);
        if (card)
            *card = found;
        return found ? found->Window() : nullptr;
    }
    static Window* Open(const char* implementation, int32_t cardId, Card** card = nullptr)
    {
        return Find(implementation, cardId, FALSE, card);
    }
    static Window* Iconized(const char* implementation, int32_t cardId, Card** card = nullptr)
    {
        return Find(implementation, cardId, TRUE, card);
    }

    // For a card of a block kind, open: the id of the block's item, and the block of an item of
    // the kind's items (itemKind); -1 when there is none (after the item's line for a missing
    // item).
    using BlockItem = typename std::remove_pointer<decltype(std::declval<Card*>()->FindBlockItem(0L))>::type;
    static long BlockItemId(const char* implementation, int32_t cardId, long blockId)
    {
        Card* card = nullptr;
        if (!Open(implementation, cardId, &card))
            return -1;
        BlockItem* item = card->FindBlockItem(blockId);
        return item ? item->GetId() : -1;
    }
    static long ItemBlockId(const char* implementation, int32_t cardId, int32_t itemId, int itemKind)
    {
        Card* card = nullptr;
        if (!Open(implementation, cardId, &card))
            return -1;
        auto* item = (BlockItem*)FindBlockItemOrSay(implementation, card, itemId, itemKind);
        return item ? item->blockId : -1;
    }
};

// The card by id without a word: for a card that may have gone while it was being shown.
vkCard* CardStillThere(long id);
// The card's frame, the card opened first when it has none. Showing can fail (the card's file
// cannot be read), and the card is then reported and deleted: look it up again after.
vkCardFrame* OpenedFrame(vkCard* card, int iconic);

#endif
