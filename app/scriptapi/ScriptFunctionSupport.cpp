/*
 * Reads script arguments and finds cards, items and links in the object index on behalf of the
 * script functions. Lookups that name a wanted kind go through MorvaFindObject, and the "OrSay"
 * forms add the error line when nothing comes back. Showing a card can delete it, so the opening
 * path carries the card's id across the call and looks it up again through CardStillThere.
 */
#include "app/scriptapi/ScriptFunctionSupport.h"

#include "app/cards/Card.h"
#include "app/cards/CardFrame.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/TypeRegistry.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptErrorStream.h"

#include <string>

Bool ArgumentsExactly(void* env, const char* actualName, int count)
{
    // The engine's check gives -1 for a wrong count.
    return EnvArgCountCheck(env, actualName, EXACTLY, count) != -1;
}

Bool ArgumentsAtLeast(void* env, const char* actualName, int count)
{
    return EnvArgCountCheck(env, actualName, AT_LEAST, count) != -1;
}

int32_t IndexIdArgument(void* env, int position)
{
    // Taken in 64 bits so that the range is checked before narrowing: a plain cast would turn
    // 4294967297 into 1 and name another object.
    long long value = EnvRtnLong(env, position);
    return value < INT32_MIN || value > INT32_MAX ? INT32_MIN : (int32_t)value;
}

const char* TextArgument(void* env, int position)
{
    return EnvRtnLexeme(env, position);
}

void* TextResult(void* env, const char* text)
{
    return EnvAddSymbol(env, text ? text : "");
}

void WriteCouldNotFind(const char* implementation, const char* what, long id)
{
    scriptErrorStream << "Error in " << implementation << ": could not find " << what;
    scriptErrorStream << id;
    scriptErrorStream << "\n";
}

vkCard* LookUpCard(int32_t cardId)
{
    return (vkCard*)MorvaFindObject(cardId, -1, vkKIND_CARD);
}

vkItem* LookUpItem(int32_t cardId, int32_t itemId)
{
    return (vkItem*)MorvaFindObject(cardId, itemId, vkKIND_ITEM);
}

vkLink* LookUpLink(int32_t linkId)
{
    // Links belong to no card, so they are looked up under card 0.
    return (vkLink*)MorvaFindObject(0, linkId, vkKIND_LINK);
}

vkCard* FindCardOrSay(const char* implementation, int32_t cardId)
{
    vkCard* card = LookUpCard(cardId);
    if (!card)
        WriteCouldNotFind(implementation, "card ", cardId);
    return card;
}

vkCard* FindCardOfKindOrSay(const char* implementation, int32_t cardId, int kind)
{
    // A card of another kind also comes back null, so its type error is followed by the card line.
    vkCard* card = (vkCard*)MorvaFindObject(cardId, -1, kind);
    if (!card)
        WriteCouldNotFind(implementation, "card ", cardId);
    return card;
}

vkCard* CardStillThere(long id)
{
    int kind = 0;
    // This lookup reports the kind it found instead of being given a wanted one, so the kind must
    // be tested before the cast.
    qzObject* object = FindIndexObject((int32_t)id, -1, &kind);
    return object && IsObjectKindOf(kind, vkKIND_CARD) ? (vkCard*)object : nullptr;
}

vkCardFrame* OpenedFrame(vkCard* card, int iconic)
{
    if (card->GetFrame())
        return card->GetFrame();
    // Taken before Display, since the card may be gone afterwards and its pointer must not be
    // used.
    long id = card->GetId();
    card->Display(nullptr, iconic, -1, -1, -1, -1, nullptr);
    card = CardStillThere(id);
    return card ? card->GetFrame() : nullptr;
}

vkCard* FindOpenCardOfKind(const char* implementation, int32_t cardId, int kind, Bool openIconized)
{
    vkCard* card = FindCardOfKindOrSay(implementation, cardId, kind);
    if (!card)
        return nullptr;
    if (openIconized)
        // Showing may fail and delete the card: OpenedFrame looks it up again.
        return OpenedFrame(card, TRUE) ? card : nullptr;
    return card->GetCanvas() ? card : nullptr;
}

vkItem* FindBlockItemOrSay(const char* implementation, vkCard* card, int32_t itemId, int blockItemKind)
{
    int32_t cardId = (int32_t)card->GetId();
    // Looked up as any kind of item first, so the special item is recognised and answered quietly
    // before the narrower lookup below.
    vkItem* item = (vkItem*)MorvaFindObject(cardId, itemId, vkKIND_ITEM);
    if (item && item == card->GetSpecialItem())
        return nullptr;
    vkItem* block = (vkItem*)MorvaFindObject(cardId, itemId, blockItemKind);
    if (!block)
        WriteCouldNotFind(implementation, "item ", itemId);
    return block;
}

long LoadFoundFile(vkCard* card, const char* fileName, bool (*readable)(vkCard* card, const char* path))
{
    const char* found = SearchPath.FindValidPath(fileName);
    if (!found)
        return 0;
    // The search path's answer lives in a shared buffer.
    std::string path = found;
    // Tried before the card is touched: when the file cannot be read, the card still has its old
    // file name.
    if (!readable(card, path.c_str()))
        return 0;
    // LoadFile is given no path, so the name must be set before it is called.
    card->SetFilename(path.c_str());
    card->LoadFile(TRUE);
    return 1;
}
