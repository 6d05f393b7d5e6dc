#include "foundation/qzAttributeNames.h"

#include "foundation/qzClauseKeys.h"
#include "foundation/qzPrologPool.h"
#include "foundation/qzUtilities.h"

#include <cstdint>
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

qzAttributeNames::qzAttributeNames(const char* const* theNames, int theCount)
    : names(theNames), count(theCount < MostNames ? theCount : MostNames)
{
    for (Known& known : byPlace)
        known = Known{nullptr, None};
    for (int i = 0; i < count; ++i) {
        size_t n = names[i] ? strlen(names[i]) : 0;
        shared[i] = n ? qzprolog::SharedWord(names[i], n, qzprolog::WordHash(names[i], n)) : nullptr;
    }
}

int qzAttributeNames::Slow(const char* text)
{
    int index = None;
    for (int i = 0; i < count; ++i)
        if (names[i] && qzSameText(text, names[i])) {
            index = i;
            break;
        }
    if (index == None && otherCount < MostOthers && IsSharedCopy(text))
        others[otherCount++] = text;
    return index;
}

int qzAttributeNames::Learn(const char* text, int place)
{
    int index = None;
    bool known = false;
    for (int i = 0; i < count && !known; ++i)
        if (shared[i] == text) {
            index = i;
            known = true;
        }
    for (int i = 0; i < otherCount && !known; ++i)
        known = others[i] == text;
    if (!known) {
        index = Slow(text);
        // Known now only when it turned out to be a shared copy.
        known = (index != None && shared[index] == text) || (otherCount > 0 && others[otherCount - 1] == text);
    }
    if (known && place < Places)
        byPlace[place] = Known{text, index};
    return index;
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
        int index = Index(name->value.text, place++);
        if (index != None && !(found & (1u << index))) {
            found |= 1u << index;
            values[index] = name->GetNext();
            --left;
        }
    }
}
