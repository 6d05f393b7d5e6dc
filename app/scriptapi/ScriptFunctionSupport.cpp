#include "app/scriptapi/ScriptFunctionSupport.h"

#include "app/cards/Card.h"
#include "app/cards/IndexObjects.h"
#include "app/cards/Items.h"
#include "app/cards/TypeRegistry.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptErrorStream.h"

Bool ArgumentsExactly(void* env, const char* actualName, int count)
{
    return EnvArgCountCheck(env, actualName, EXACTLY, count) != -1;
}

Bool ArgumentsAtLeast(void* env, const char* actualName, int count)
{
    return EnvArgCountCheck(env, actualName, AT_LEAST, count) != -1;
}

int32_t IndexIdArgument(void* env, int position)
{
    long long value = EnvRtnLong(env, position);
    return value < INT32_MIN || value > INT32_MAX ? INT32_MIN : (int32_t)value;
}

long OptionalArgument(void* env, int position, long fallback)
{
    if (EnvRtnArgCount(env) < position)
        return fallback;
    long long value = EnvRtnLong(env, position);
    return value < INT32_MIN || value > INT32_MAX ? fallback : (long)value;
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
    return (vkLink*)MorvaFindObject(0, linkId, vkKIND_LINK);
}

vkCard* FindCardOrSay(const char* implementation, int32_t cardId)
{
    vkCard* card = LookUpCard(cardId);
    if (!card)
        WriteCouldNotFind(implementation, "card ", cardId);
    return card;
}
