#include "foundation/qzAttributeNames.h"

#include "foundation/qzClauseKeys.h"
#include "foundation/qzPrologPool.h"
#include "foundation/qzUtilities.h"

#include <cstring>

namespace {

// Whether the text is the shared copy of its word (a copy of its own may come and go at any
// address, and only the shared one may be known by its address).
bool IsSharedCopy(const char* text)
{
    using namespace qzprolog;
    if (!sharedTable)
        return false;
    size_t n = strlen(text);
    unsigned hash = WordHash(text, n);
    for (size_t slot = SharedSlot(hash); sharedTable[slot].text; slot = (slot + 1) & sharedMask)
        if (sharedTable[slot].text == text)
            return true;
    return false;
}

}  // namespace

qzNameCodes::qzNameCodes(Classify theClassify, const void* theContext) : classify(theClassify), context(theContext)
{
    for (Known& known : byPlace)
        known = Known{nullptr, None};
    for (Known& known : byAddress)
        known = Known{nullptr, None};
}

int qzNameCodes::Learn(const char* text, int place)
{
    // Shared copies lie packed one after another: the address is mixed for its slot.
    Known& cached = byAddress[(uint32_t)(((uintptr_t)text * 0x9E3779B97F4A7C15ull) >> 32) % Addresses];
    if (cached.text != text) {
        const int code = classify(text, context);
        if (!IsSharedCopy(text))
            return code;
        cached = Known{text, code};
    }
    if ((unsigned)place < Places)
        byPlace[place] = cached;
    return cached.code;
}

qzAttributeNames::qzAttributeNames(const char* const* theNames, int theCount)
    : names(theNames), count(theCount < MostNames ? theCount : MostNames), codes(IndexOf, this)
{
}

int qzAttributeNames::IndexOf(const char* text, const void* finder)
{
    const qzAttributeNames* self = (const qzAttributeNames*)finder;
    for (int i = 0; i < self->count; ++i)
        if (self->names[i] && qzSameText(text, self->names[i]))
            return i;
    return qzNameCodes::None;
}

void qzAttributeNames::Values(const PrologTerm* clause, PrologTerm** values)
{
    for (int i = 0; i < count; ++i)
        values[i] = nullptr;
    if (!clause || clause->Type() != PrologList)
        return;
    // The first attribute of a name holds, as for AttributeValue.
    uint32_t found = 0;
    int left = count, place = 0;
    for (const PrologTerm* element = clause->GetFirst(); element && left > 0; element = element->GetNext()) {
        const PrologTerm* name = qzClauseKeys::AttributeName(element);
        if (!name)
            continue;
        int index = codes.Code(name->value.text, place++);
        if (index != qzNameCodes::None && !(found & (1u << index))) {
            found |= 1u << index;
            values[index] = name->GetNext();
            --left;
        }
    }
}
