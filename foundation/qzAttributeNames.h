// The values of a fixed set of attribute names in many clauses, for a loader that asks every
// clause of a large file for the same few names: each answer is what the clause's
// AttributeValues gives. The clause reader gives a name the shared copy of its text, kept for the
// program's life, so a name is mostly known by that copy's address, and a clause's attributes are
// mostly met in the place they held in the clause before; comparing each attribute's name with
// every name asked by its letters cost more than the rest of placing the clause.
#ifndef QZ_FOUNDATION_QZATTRIBUTENAMES_H
#define QZ_FOUNDATION_QZATTRIBUTENAMES_H

#include "foundation/qzProlog.h"

#include <cstdint>

// The code a reader gives an attribute's name (which of its keys the name is), remembered for the
// name's shared copy by that copy's address and by the place the attribute held in the clause
// before; a name of its own copy (too long to share, or made by hand) is told by its letters
// every time.
class qzNameCodes
{
public:
    static const int None = -1;
    // The code of a name's text, the same for the same letters always.
    using Classify = int (*)(const char* text, const void* context);

    qzNameCodes(Classify classify, const void* context);
    qzNameCodes(const qzNameCodes&) = delete;
    qzNameCodes& operator=(const qzNameCodes&) = delete;

    // The code of the text of the attribute at that place (counted from 0) of its clause.
    int Code(const char* text, int place)
    {
        if ((unsigned)place < Places && byPlace[place].text == text)
            return byPlace[place].code;
        return Learn(text, place);
    }

private:
    static const unsigned Places = 24;
    static const unsigned Addresses = 64;

    int Learn(const char* text, int place);

    Classify classify;
    const void* context;
    // A text known by its address (a shared copy, never freed nor moved) and its code.
    struct Known {
        const char* text;
        int code;
    };
    Known byPlace[Places];  // what the attribute at that place was last
    Known byAddress[Addresses];  // shared copies met, by their address
};

class qzAttributeNames
{
public:
    // The names (at most 32) must outlive the finder.
    qzAttributeNames(const char* const* names, int count);
    qzAttributeNames(const qzAttributeNames&) = delete;
    qzAttributeNames& operator=(const qzAttributeNames&) = delete;

    // values[i]: the value of the first attribute named names[i], or null.
    void Values(const PrologTerm* clause, PrologTerm** values);
    // Which of the names the text of the attribute at that place of its clause is, or
    // qzNameCodes::None: for a reader that walks the clause itself.
    int Index(const char* text, int place) { return codes.Code(text, place); }

private:
    static const int MostNames = 32;

    static int IndexOf(const char* text, const void* finder);

    const char* const* names;
    int count;
    qzNameCodes codes;
};

#endif
