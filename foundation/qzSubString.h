// qzSubString: a view of part of a qzString (the string, a position and a length). It owns no
// text and is valid only while its string lives and is not edited.
#ifndef QZ_SUBSTRING_H
#define QZ_SUBSTRING_H

#include "foundation/qzString.h"

#include <iosfwd>

class qzSubString : public qzObject {
public:
    qzSubString(qzString& s, int pos, int len) : str(&s), pos((unsigned short)pos), len((unsigned short)len) {}
    qzSubString(const qzSubString& x) : qzObject(x), str(x.str), pos(x.pos), len(x.len) {}
    ~qzSubString() override {}

    int Length() const { return len; }
    int Position() const { return pos; }
    // Points into the string; the view is not zero-terminated at its end.
    const char* Chars() const { return str->Chars() + pos; }
    const qzString& String() const { return *str; }

    // Replaces the view's characters within its string (count -1: measure them).
    void Assign(const qzStringRep* src, const char* s, int count = -1);
    qzSubString& operator=(const char* s);
    qzSubString& operator=(const qzString& x);
    qzSubString& operator=(const qzSubString& x);

    Bool IsValid() const;

private:
    qzString* str;
    unsigned short pos;
    unsigned short len;
};

// Over the shorter length, then by length. Against a character array: -1 when the characters go
// on past the view, 0 when they end with it; a null array gives the view's length.
int qzStringCompare(const qzSubString& x, const char* y);
int qzStringCompare(const qzSubString& x, const qzString& y);
int qzStringCompare(const qzString& x, const qzSubString& y);
int qzStringCompare(const qzSubString& x, const qzSubString& y);

Bool operator==(const qzSubString& x, const char* y);
Bool operator!=(const qzSubString& x, const char* y);
Bool operator==(const qzSubString& x, const qzString& y);
Bool operator!=(const qzSubString& x, const qzString& y);
Bool operator==(const qzString& x, const qzSubString& y);
Bool operator!=(const qzString& x, const qzSubString& y);
Bool operator==(const qzSubString& x, const qzSubString& y);
Bool operator!=(const qzSubString& x, const qzSubString& y);

std::ostream& operator<<(std::ostream& out, const qzSubString& x);

#endif
