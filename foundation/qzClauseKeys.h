// The attribute names a clause holds, for readers that ask one clause for many names it mostly
// lacks (a shape's clause is asked for some forty and holds about fifteen): one walk over the
// clause sets a bit per name held, and a name whose bit is clear is known to be absent without
// walking the clause again. A set bit only says "perhaps": the clause itself answers then.
#ifndef QZ_FOUNDATION_QZCLAUSEKEYS_H
#define QZ_FOUNDATION_QZCLAUSEKEYS_H

#include "foundation/qzProlog.h"

#include <cstdint>

class qzClauseKeys
{
public:
    explicit qzClauseKeys(const PrologTerm* clause) : clause(clause)
    {
        for (const PrologTerm* element = clause ? clause->GetFirst() : nullptr; element; element = element->GetNext()) {
            const PrologTerm* head = element->GetFirst();
            const PrologTerm* name = head ? head->GetNext() : nullptr;
            if (name && name->Type() == PrologWord)
                Mark(name->value.text);
        }
    }

    bool MayHave(const char* name) const
    {
        unsigned bit = Bit(name);
        return (bits[bit >> 5] >> (bit & 31)) & 1;
    }
    PrologTerm* Value(const char* name) const { return MayHave(name) ? clause->AttributeValue(name) : nullptr; }
    // The clause's GetAttributeValue, skipped for a name it does not hold: out keeps its value.
    template <typename T>
    void Get(const char* name, T& out) const
    {
        if (MayHave(name))
            clause->GetAttributeValue(name, out);
    }

private:
    static unsigned Bit(const char* name)
    {
        uint32_t hash = 2166136261u;
        for (const unsigned char* c = (const unsigned char*)name; *c; ++c)
            hash = (hash ^ *c) * 16777619u;
        return (hash ^ (hash >> 16)) & 127;
    }
    void Mark(const char* name)
    {
        unsigned bit = Bit(name);
        bits[bit >> 5] |= 1u << (bit & 31);
    }

    const PrologTerm* clause;
    uint32_t bits[4] = {0, 0, 0, 0};
};

#endif
