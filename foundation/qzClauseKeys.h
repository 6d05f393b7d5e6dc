// The attributes a clause holds, for readers that ask one clause for many names it mostly lacks
// (a shape's clause is asked for some forty and holds about fifteen): one walk over the clause
// files each attribute under a slot picked by its name's hash, the first of the slot kept. A name
// whose slot is empty is absent; a slot that only one name reached answers at once; a slot two
// names reached leaves the answer to the clause itself. Each answer is AttributeValue's.
#ifndef QZ_FOUNDATION_QZCLAUSEKEYS_H
#define QZ_FOUNDATION_QZCLAUSEKEYS_H

#include "foundation/qzProlog.h"
#include "foundation/qzUtilities.h"

#include <cstdint>

class qzClauseKeys
{
public:
    explicit qzClauseKeys(const PrologTerm* clause) : clause(clause)
    {
        for (const PrologTerm* element = clause ? clause->GetFirst() : nullptr; element; element = element->GetNext())
            if (const PrologTerm* name = AttributeName(element))
                File(name);
    }

    // The name of an attribute element (a list of a word beginning with '=', then a word), or
    // null for any other element; its value follows it.
    static const PrologTerm* AttributeName(const PrologTerm* element)
    {
        if (element->Type() != PrologList)
            return nullptr;
        const PrologTerm* head = element->GetFirst();
        if (!head || head->Type() != PrologWord || head->value.text[0] != '=')
            return nullptr;
        const PrologTerm* name = head->GetNext();
        return name && name->Type() == PrologWord ? name : nullptr;
    }

    bool MayHave(const char* name) const { return Marked(used, Slot(name)); }
    PrologTerm* Value(const char* name) const
    {
        unsigned slot = Slot(name);
        if (!Marked(used, slot))
            return nullptr;
        if (Marked(shared, slot))
            return clause->AttributeValue(name);
        return qzSameText(first[slot]->value.text, name) ? first[slot]->GetNext() : nullptr;
    }
    // What the clause's GetAttributeValue does: out keeps its value when the name is absent.
    template <typename T>
    void Get(const char* name, T& out) const
    {
        Read(Value(name), out);
    }

    // A value found into out, as GetAttributeValue reads it: out keeps its value when v is null
    // or of another kind (other key finders read their values so too).
    static void Read(const PrologTerm* v, long& out) { PrologTerm::ReadValue(v, out); }
    static void Read(const PrologTerm* v, int& out) { PrologTerm::ReadValue(v, out); }
    static void Read(const PrologTerm* v, char*& out) { PrologTerm::ReadValue(v, out); }
    static void Read(const PrologTerm* v, float& out)
    {
        if (v && (v->Type() == PrologInteger || v->Type() == PrologReal))
            out = v->RealValue();
    }
    static void Read(PrologTerm* v, PrologTerm*& out)
    {
        if (v)
            out = v;
    }

private:
    static const unsigned Slots = 128;

    static unsigned Slot(const char* name)
    {
        uint32_t hash = 2166136261u;
        for (const unsigned char* c = (const unsigned char*)name; *c; ++c)
            hash = (hash ^ *c) * 16777619u;
        return (hash ^ (hash >> 16)) & (Slots - 1);
    }
    static bool Marked(const uint32_t* bits, unsigned slot) { return (bits[slot >> 5] >> (slot & 31)) & 1; }
    static void Mark(uint32_t* bits, unsigned slot) { bits[slot >> 5] |= 1u << (slot & 31); }
    void File(const PrologTerm* name)
    {
        unsigned slot = Slot(name->value.text);
        if (!Marked(used, slot)) {
            Mark(used, slot);
            first[slot] = name;
        } else if (!qzSameText(first[slot]->value.text, name->value.text))
            Mark(shared, slot);
    }

    const PrologTerm* clause;
    uint32_t used[Slots / 32] = {0, 0, 0, 0};
    uint32_t shared[Slots / 32] = {0, 0, 0, 0};
    // The first attribute name of each used slot (the others are not set).
    const PrologTerm* first[Slots];
};

#endif
