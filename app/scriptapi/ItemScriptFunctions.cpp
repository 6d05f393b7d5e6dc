/*
 * Lets scripts read and change the hypertext network by numeric id. A script call enters a clips
 * wrapper, which checks the argument count, reads the ids and texts from the engine and hands them
 * to a Morva implementation; that one looks the object up, writes a line to the script error
 * stream when it is missing, and answers an id, a text or a success flag. The two walks are state
 * shared by all scripts: a "first" call fills a walk and the "next" calls draw from it, so the
 * order matters. The tables near the end tie script names to wrappers, and registration chooses
 * between them.
 */
#include "app/scriptapi/ItemScriptFunctions.h"

#include "app/cards/Card.h"
#include "app/cards/Items.h"
#include "app/scriptapi/ScriptFunctionSupport.h"
#include "app/scriptapi/ScriptWalk.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ClipsEngine.h"

// The engine names a macro after the links' type getter.
#undef GetType

#include <vector>

namespace {

// One walk for items and one for links serve the whole program. A script can therefore walk the
// links of each item while it walks the items of a card, but a second item walk started inside the
// first replaces it, and the outer loop then goes on with the inner one's ids.
ScriptIdWalk itemWalk, linkWalk;

// The name passed in is the one printed in the error line, so callers give their own. They are
// left with turning the null into their own failure value and must not write a second line.
vkItem* FindItemOrSay(const char* implementation, int32_t cardId, int32_t itemId)
{
    vkItem* item = LookUpItem(cardId, itemId);
    if (!item)
        WriteCouldNotFind(implementation, "item ", itemId);
    return item;
}

vkLink* FindLinkOrSay(const char* implementation, int32_t linkId)
{
    vkLink* link = LookUpLink(linkId);
    if (!link)
        WriteCouldNotFind(implementation, "link ", linkId);
    return link;
}

// Takes null so that a link end or special item that is not there becomes -1. No line is written
// in that case, because the object the script named was found.
long IdOf(vkItem* item) { return item ? item->GetId() : -1; }
// Both steps can fail, a missing item and an item that belongs to no card, and both answer -1.
long CardIdOf(vkItem* item) { return item && item->card ? item->card->GetId() : -1; }

}  // namespace

// ---- Implementations ----

long MorvaItemGoto(int32_t cardId, int32_t itemId, int iconic)
{
    vkCard* card = LookUpCard(cardId);
    // -1 asks for the card without a particular item: no lookup is made and Display gets a null
    // item. Any other id must resolve, so item 12 asked of a card that does not hold it ends in
    // the error branch below and the card is not shown.
    vkItem* item = card && itemId != -1 ? LookUpItem(cardId, itemId) : nullptr;
    if (!card || (itemId != -1 && !item)) {
        scriptErrorStream << "Error in MorvaItemGoto: could not find card or item.\n";
        return 0;
    }
    card->Display(item, iconic, -1, -1, -1, -1, nullptr);
    return 1;
}

long MorvaLinkCards(int32_t fromCardId, int32_t toCardId)
{
    vkCard* from = LookUpCard(fromCardId);
    vkCard* to = LookUpCard(toCardId);
    // One line covers either end or both; it does not say which id was wrong.
    if (!from || !to) {
        scriptErrorStream << "Error in MorvaLinkCards: could not find one or both cards to link.\n";
        return -1;
    }
    vkLink* link = from->LinkToCard(to);
    // Both cards exist here, so a -1 without an error line means that LinkToCard gave no link.
    return link ? link->GetId() : -1;
}

// Each end needs its own card id, since an item id is looked up within a card. The result follows
// MorvaLinkCards: -1 with a line for a missing end, -1 without one when no link came back.
long MorvaLinkItems(int32_t fromCardId, int32_t fromItemId, int32_t toCardId, int32_t toItemId)
{
    vkItem* from = LookUpItem(fromCardId, fromItemId);
    vkItem* to = LookUpItem(toCardId, toItemId);
    if (!from || !to) {
        scriptErrorStream << "Error in MorvaLinkItems: could not find one or both items to link.\n";
        return -1;
    }
    vkLink* link = from->LinkToItem(to);
    return link ? link->GetId() : -1;
}

long MorvaCardGetSpecialItem(int32_t cardId)
{
    vkCard* card = FindCardOrSay("MorvaCardGetSpecialItem", cardId);
    return card ? IdOf(card->GetSpecialItem()) : -1;
}

long MorvaLinkGetItemFrom(int32_t linkId)
{
    vkLink* link = FindLinkOrSay("MorvaLinkGetItemFrom", linkId);
    return link ? IdOf(link->GetFromItem()) : -1;
}

long MorvaLinkGetItemTo(int32_t linkId)
{
    vkLink* link = FindLinkOrSay("MorvaLinkGetItemTo", linkId);
    return link ? IdOf(link->GetToItem()) : -1;
}

long MorvaLinkGetCardFrom(int32_t linkId)
{
    // Its line names the script function, as it always has.
    vkLink* link = FindLinkOrSay("get-link-card-from", linkId);
    // Two different failures answer -1: an unknown link, which has had its line, and a link whose
    // end or end's card is missing, which is silent.
    return link ? CardIdOf(link->GetFromItem()) : -1;
}

long MorvaLinkGetCardTo(int32_t linkId)
{
    vkLink* link = FindLinkOrSay("MorvaLinkGetCardTo", linkId);
    return link ? CardIdOf(link->GetToItem()) : -1;
}

const char* MorvaLinkGetType(int32_t linkId)
{
    vkLink* link = FindLinkOrSay("MorvaLinkGetType", linkId);
    return link ? link->GetType() : "";
}

const char* MorvaLinkGetKind(int32_t linkId)
{
    vkLink* link = FindLinkOrSay("MorvaLinkGetKind", linkId);
    return link ? link->GetKind() : "";
}

long MorvaLinkSetKind(int32_t linkId, const char* kind)
{
    // A null kind is refused before the lookup, so it answers 0 without a line even if the link id
    // is wrong too.
    if (!kind)
        return 0;
    vkLink* link = FindLinkOrSay("MorvaLinkSetKind", linkId);
    if (!link)
        return 0;
    link->SetKind(kind);
    return 1;
}

const char* MorvaItemGetType(int32_t cardId, int32_t itemId)
{
    vkItem* item = FindItemOrSay("MorvaItemGetType", cardId, itemId);
    return item ? item->GetTypeName() : "";
}

const char* MorvaItemGetKind(int32_t cardId, int32_t itemId)
{
    vkItem* item = FindItemOrSay("MorvaItemGetKind", cardId, itemId);
    return item ? item->GetKind() : "";
}

long MorvaItemSetKind(int32_t cardId, int32_t itemId, const char* kind)
{
    vkItem* item = FindItemOrSay("MorvaItemSetKind", cardId, itemId);
    if (!item)
        return 0;
    // The kind is passed on even when null, unlike in MorvaLinkSetKind, because null has a meaning
    // for items.
    item->SetKind(kind);
    return 1;
}

long MorvaCardGetFirstItem(int32_t cardId)
{
    // A card that is not found leaves the walk under way as it was.
    vkCard* card = FindCardOrSay("MorvaCardGetFirstItem", cardId);
    return card ? itemWalk.StartOver<vkItem>(card->GetItems()) : -1;
}

long MorvaCardGetNextItem()
{
    // Takes no card: it continues the walk of whichever card was last given successfully to
    // MorvaCardGetFirstItem.
    return itemWalk.Next();
}

long MorvaItemGetFirstLink(int32_t cardId, int32_t itemId)
{
    vkItem* item = FindItemOrSay("MorvaItemGetFirstLink", cardId, itemId);
    // As with the items, an item that is not found leaves the earlier link walk where it stood, so
    // a script that ignores this -1 would go on reading the previous item's links.
    return item ? linkWalk.StartOver<vkLink>(item->GetLinks()) : -1;
}

long MorvaItemGetNextLink()
{
    return linkWalk.Next();
}

// ---- Wrappers ----

namespace {

long clipsItemGoto(void* env)
{
    // A wrong argument count answers -1, while a card or item that is not found answers 0 from the
    // implementation, so a script testing for success should compare with 1. The third argument,
    // iconic, may be left out and is then 0.
    if (!ArgumentsAtLeast(env, "clipsItemGoto", 2))
        return -1;
    return MorvaItemGoto(IndexIdArgument(env, 1), IndexIdArgument(env, 2), (int)OptionalInteger(env, 3, 0));
}

long clipsLinkCards(void* env)
{
    if (!ArgumentsExactly(env, "clipsLinkCards", 2))
        return -1;
    return MorvaLinkCards(IndexIdArgument(env, 1), IndexIdArgument(env, 2));
}

long clipsLinkItems(void* env)
{
    if (!ArgumentsExactly(env, "clipsLinkItems", 4))
        return -1;
    return MorvaLinkItems(IndexIdArgument(env, 1), IndexIdArgument(env, 2), IndexIdArgument(env, 3),
                          IndexIdArgument(env, 4));
}

// The wrappers of one id answering an id.

long clipsCardGetSpecialItem(void* env) { return OneId<MorvaCardGetSpecialItem, -1>(env, "clipsCardGetSpecialItem"); }
long clipsLinkGetItemFrom(void* env) { return OneId<MorvaLinkGetItemFrom, -1>(env, "clipsLinkGetItemFrom"); }
long clipsLinkGetItemTo(void* env) { return OneId<MorvaLinkGetItemTo, -1>(env, "clipsLinkGetItemTo"); }
long clipsLinkGetCardFrom(void* env) { return OneId<MorvaLinkGetCardFrom, -1>(env, "clipsLinkGetCardFrom"); }
long clipsLinkGetCardTo(void* env) { return OneId<MorvaLinkGetCardTo, -1>(env, "clipsLinkGetCardTo"); }
long clipsCardGetFirstItem(void* env) { return OneId<MorvaCardGetFirstItem, -1>(env, "clipsCardGetFirstItem"); }

void* clipsLinkGetType(void* env)
{
    // The failure path also goes through TextResult, because the engine expects one of its own
    // text values from a function declared 's', not a plain C string.
    if (!ArgumentsExactly(env, "clipsLinkGetType", 1))
        return TextResult(env, "");
    return TextResult(env, MorvaLinkGetType(IndexIdArgument(env, 1)));
}

void* clipsLinkGetKind(void* env)
{
    if (!ArgumentsExactly(env, "clipsLinkGetKind", 1))
        return TextResult(env, "");
    return TextResult(env, MorvaLinkGetKind(IndexIdArgument(env, 1)));
}

long clipsLinkSetKind(void* env)
{
    // The helper is named for a card id, but the first argument here is a link id; only the shape,
    // an id followed by a text, has to fit.
    return CardAndText<MorvaLinkSetKind>(env, "clipsLinkSetKind");
}

void* clipsItemGetType(void* env)
{
    // The type given to the template must match the implementation's second parameter: int32_t for
    // an item id here, long for the block ids of media cards.
    return CardAndIdText<int32_t, MorvaItemGetType>(env, "clipsItemGetType");
}

void* clipsItemGetKind(void* env)
{
    return CardAndIdText<int32_t, MorvaItemGetKind>(env, "clipsItemGetKind");
}

long clipsItemSetKind(void* env)
{
    // Answers 0 and not -1 on a wrong count, the same value the setter gives for a missing item.
    if (!ArgumentsExactly(env, "clipsItemSetKind", 3))
        return 0;
    return MorvaItemSetKind(IndexIdArgument(env, 1), IndexIdArgument(env, 2), EnvRtnLexeme(env, 3));
}

long clipsCardGetNextItem(void* env)
{
    return ArgumentsExactly(env, "clipsCardGetNextItem", 0) ? MorvaCardGetNextItem() : -1;
}

long clipsItemGetFirstLink(void* env)
{
    if (!ArgumentsExactly(env, "clipsItemGetFirstLink", 2))
        return -1;
    return MorvaItemGetFirstLink(IndexIdArgument(env, 1), IndexIdArgument(env, 2));
}

long clipsItemGetNextLink(void* env)
{
    return ArgumentsExactly(env, "clipsItemGetNextLink", 0) ? MorvaItemGetNextLink() : -1;
}

// The letter tells the engine how to read the result and must agree with the wrapper: 'l' for
// those returning long, 's' for those returning a text through void*. A mismatch would not be
// caught by the wrapper itself.
const ScriptFunctionEntry itemFunctions[] = {
    SCRIPT_FUNCTION("item-goto", 'l', clipsItemGoto),
    SCRIPT_FUNCTION("link-cards", 'l', clipsLinkCards),
    SCRIPT_FUNCTION("link-items", 'l', clipsLinkItems),
    SCRIPT_FUNCTION("card-get-special-item", 'l', clipsCardGetSpecialItem),
    SCRIPT_FUNCTION("link-get-item-from", 'l', clipsLinkGetItemFrom),
    SCRIPT_FUNCTION("link-get-item-to", 'l', clipsLinkGetItemTo),
    SCRIPT_FUNCTION("link-get-card-from", 'l', clipsLinkGetCardFrom),
    SCRIPT_FUNCTION("link-get-card-to", 'l', clipsLinkGetCardTo),
    SCRIPT_FUNCTION("link-get-type", 's', clipsLinkGetType),
    SCRIPT_FUNCTION("link-get-kind", 's', clipsLinkGetKind),
    SCRIPT_FUNCTION("link-set-kind", 'l', clipsLinkSetKind),
    SCRIPT_FUNCTION("item-get-type", 's', clipsItemGetType),
    SCRIPT_FUNCTION("item-get-kind", 's', clipsItemGetKind),
    SCRIPT_FUNCTION("item-set-kind", 'l', clipsItemSetKind),
    SCRIPT_FUNCTION("card-get-first-item", 'l', clipsCardGetFirstItem),
    SCRIPT_FUNCTION("card-get-next-item", 'l', clipsCardGetNextItem),
    SCRIPT_FUNCTION("item-get-first-link", 'l', clipsItemGetFirstLink),
    SCRIPT_FUNCTION("item-get-next-link", 'l', clipsItemGetNextLink),
};

// Not a mirror of the table above. Two older names lead to clipsItemGoto, and link-cards,
// link-items, link-set-kind and item-set-kind have no older name. A new function needs an entry
// here only if it must also answer to an old name.
const ScriptFunctionEntry olderItemNames[] = {
    SCRIPT_FUNCTION("card-goto", 'l', clipsItemGoto),
    SCRIPT_FUNCTION("goto-item", 'l', clipsItemGoto),
    SCRIPT_FUNCTION("get-card-special-item", 'l', clipsCardGetSpecialItem),
    SCRIPT_FUNCTION("get-link-from", 'l', clipsLinkGetItemFrom),
    SCRIPT_FUNCTION("get-link-to", 'l', clipsLinkGetItemTo),
    SCRIPT_FUNCTION("get-link-card-from", 'l', clipsLinkGetCardFrom),
    SCRIPT_FUNCTION("get-link-card-to", 'l', clipsLinkGetCardTo),
    SCRIPT_FUNCTION("get-link-type", 's', clipsLinkGetType),
    SCRIPT_FUNCTION("get-link-kind", 's', clipsLinkGetKind),
    SCRIPT_FUNCTION("get-item-type", 's', clipsItemGetType),
    SCRIPT_FUNCTION("get-item-kind", 's', clipsItemGetKind),
    SCRIPT_FUNCTION("get-first-card-item", 'l', clipsCardGetFirstItem),
    SCRIPT_FUNCTION("get-next-card-item", 'l', clipsCardGetNextItem),
    SCRIPT_FUNCTION("get-first-item-link", 'l', clipsItemGetFirstLink),
    SCRIPT_FUNCTION("get-next-item-link", 'l', clipsItemGetNextLink),
};

}  // namespace

void RegisterItemScriptFunctions(Bool legacy)
{
    DefineFamily(itemFunctions, olderItemNames, legacy);
}
