// The values of a fixed set of attribute names in many clauses, for a loader that asks every
// clause of a large file for the same few names: each answer is what the clause's
// AttributeValues gives. The clause reader gives a name the shared copy of its text, kept for the
// program's life, so a name is mostly known by that copy's address, and a clause's attributes are
// mostly met in the place they held in the clause before; comparing each attribute's name with
// every name asked by its letters cost more than the rest of placing the clause.
#ifndef QZ_FOUNDATION_QZATTRIBUTENAMES_H
#define QZ_FOUNDATION_QZATTRIBUTENAMES_H

#include "foundation/qzProlog.h"

class qzAttributeNames
{
public:
    // The names (at most 32) must outlive the finder.
    qzAttributeNames(const char* const* names, int count);
    qzAttributeNames(const qzAttributeNames&) = delete;
    qzAttributeNames& operator=(const qzAttributeNames&) = delete;

    // values[i]: the value of the first attribute named names[i], or null.
    void Values(const PrologTerm* clause, PrologTerm** values);

private:
    static const int MostNames = 32;
    static const int Places = 16;
    static const int MostOthers = 16;
    static const int None = -1;

    // The name's index, or None: mostly what the attribute at that place was last.
    int Index(const char* text, int place)
    {
        if (place < Places && byPlace[place].text == text)
            return byPlace[place].index;
        return Learn(text, place);
    }
    int Learn(const char* text, int place);
    int Slow(const char* text);

    const char* const* names;
    int count;
    // A text known by its address (a shared copy, never freed nor moved) and the name's index it
    // gave (None: none of the names).
    struct Known {
        const char* text;
        int index;
    };
    Known byPlace[Places];  // what the attribute at that place was last
    const char* shared[MostNames];  // each name's shared copy, null when it has none
    const char* others[MostOthers];  // shared copies found to be none of the names
    int otherCount = 0;
};

#endif
