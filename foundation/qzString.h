// qzString: the class library's value string. The text lives in a separately allocated,
// counted representation that grows in powers of two; every empty string shares one static
// representation that is never written to.
#ifndef QZ_STRING_H
#define QZ_STRING_H

#include "foundation/qzObject.h"

#include <cstdio>
#include <iosfwd>

class qzString;
class qzSubString;
class qzRegex;

// Case mode of comparisons and searches. Only the letters a-z / A-Z are folded.
enum CaseCompare { qzCaseExact = 0, qzCaseIgnore = 1 };

// One heap block: two 16-bit counts and the characters; chars[len] is always zero.
struct qzStringRep {
    unsigned short len;
    unsigned short sz;  // the largest length the block holds without reallocation
    char s[1];
};

// The 16-bit counts limit a string to this many characters (the capacity of the largest block
// whose size still fits them); growth beyond it is refused with "Requested length out of range".
const int qzStringMaxLength = 65526;
// Lengths above this are reported as out of range even though they are still stored.
const int qzStringWarnLength = 32758;

extern qzStringRep qzEmptyStringRep;

// Error reporting: (kind, message). The default writes "kind: message" to the error stream.
typedef void (*qzStringErrorFunc)(const char* kind, const char* message);
void qzDefaultStringErrorHandler(const char* kind, const char* message);
extern qzStringErrorFunc qzStringErrorHandler;

// A violated precondition of a string operation is a programming error: the default handler
// writes the expression and the operation's message and ends the program. Should a replaced
// handler return, the operation leaves everything unchanged.
typedef void (*qzStringAssertFunc)(const char* expression, const char* message);
void qzDefaultStringAssertHandler(const char* expression, const char* message);
extern qzStringAssertFunc qzStringAssertHandler;

// Representation-level operations: each takes the old representation, may reuse or release it,
// and returns the one to store. Lengths of -1 mean "measure the characters".
qzStringRep* qzStringRepAlloc(int length);
qzStringRep* qzStringRepAssign(qzStringRep* old, const char* s, int length = -1, int minCapacity = -1);
qzStringRep* qzStringRepResize(qzStringRep* old, int length);
qzStringRep* qzStringRepCopy(qzStringRep* dest, const qzStringRep* src);
qzStringRep* qzStringRepConcat(qzStringRep* old, const char* a, int alen, const char* b, int blen);
qzStringRep* qzStringRepConcat3(qzStringRep* old, const char* a, int alen, const char* b, int blen,
                                const char* c, int clen);
qzStringRep* qzStringRepPrepend(qzStringRep* old, const char* s, int length);
qzStringRep* qzStringRepReverse(const qzStringRep* src, qzStringRep* dest);
qzStringRep* qzStringRepUpcase(const qzStringRep* src, qzStringRep* dest);
qzStringRep* qzStringRepDowncase(const qzStringRep* src, qzStringRep* dest);
qzStringRep* qzStringRepCapitalize(const qzStringRep* src, qzStringRep* dest);

qzString& qzStringConcat(const qzString& x, const char* s, qzString& result);
qzString& qzConcatStrings(const qzString& x, const qzString& y, qzString& result);

// Reads one line; the terminator ends it and is dropped when discard is set. Returns the
// number of characters stored.
int qzReadLine(FILE* f, qzString& x, char terminator = '\n', int discard = 1);
int qzReadLine(std::istream& in, qzString& x, char terminator = '\n', int discard = 1);
std::istream& operator>>(std::istream& in, qzString& x);

class qzString : public qzObject {
public:
    qzString();
    qzString(const char* s);
    qzString(const qzString& x);
    qzString(const qzSubString& x);
    // printf-style formatted text from a format and at least one argument (a lone character
    // array is copied as it is, so a '%' in it is kept).
    template <typename A, typename... Rest>
    qzString(const char* format, A a, Rest... rest) : rep(&qzEmptyStringRep)
    {
        Format(format, a, rest...);
    }
    ~qzString() override;

    qzString& operator=(const char* s);
    qzString& operator=(const qzString& x);
    qzString& operator=(const qzSubString& x);
    qzString& operator+=(const char* s);
    qzString& operator+=(const qzString& x);
    qzString& operator+=(const qzSubString& x);
    qzString& operator+=(char c);

    int Length() const { return rep ? rep->len : 0; }
    int Capacity() const { return rep ? rep->sz : 0; }
    const char* Chars() const { return rep ? rep->s : qzEmptyStringRep.s; }
    char* GetData() { return rep ? rep->s : qzEmptyStringRep.s; }
    operator const char*() const { return Chars(); }
    char operator[](int i) const { return Chars()[i]; }
    char& operator[](int i) { return GetData()[i]; }
    void Alloc(int n);
    qzString Copy() const;

    int CompareTo(const char* s, CaseCompare cmp = qzCaseExact) const;
    int CompareTo(const qzString& x, CaseCompare cmp = qzCaseExact) const;

    // Searches: 0-based positions, -1 when absent.
    int Index(const char* pattern, int startIndex = 0, CaseCompare cmp = qzCaseExact) const;
    int Index(const qzString& pattern, int startIndex = 0, CaseCompare cmp = qzCaseExact) const;
    Bool Contains(const char* pat, CaseCompare cmp = qzCaseExact) const;
    Bool Contains(const qzString& pat, CaseCompare cmp = qzCaseExact) const;
    int First(char c) const;
    int First(const char* cs) const;
    int First(const qzString& x) const;
    int Last(char c) const;
    int Last(const char* cs) const;
    int Last(const qzString& x) const;

    Bool IsAscii() const;
    Bool IsWord() const;
    Bool IsNumber() const;
    Bool IsNull() const { return rep == 0 || rep == &qzEmptyStringRep; }
    Bool IsValid() const;

    qzString& Insert(int pos, const char* cs);
    qzString& Insert(int pos, const qzString& x);
    qzString& Replace(int pos, int count, const char* cs);
    qzString& Replace(int pos, int count, const qzString& x);

    // In-place case changes and reversal.
    qzString& Upcase();
    qzString& Downcase();
    qzString& Capitalize();
    qzString& Reverse();

    // Search and match primitives over the first `length` characters. A negative start counts
    // from that end and searches backwards.
    int Search(int start, int length, char c) const;
    int Search(int start, int length, const char* t, int tlen = -1) const;
    int Match(int start, int length, int exact, const char* t, int tlen = -1) const;

    // Views: a qzSubString refers to this string and is valid only until it is edited.
    qzSubString Extract(int pos, int count) const;
    qzSubString operator()(int pos, int count) const;
    qzSubString At(int pos, int count) const;
    qzSubString At(const qzString& x, int startpos = 0) const;
    qzSubString At(const qzSubString& x, int startpos = 0) const;
    qzSubString At(const qzRegex& r, int startpos = 0) const;
    qzSubString At(const char* t, int startpos = 0) const;
    qzSubString At(char c, int startpos = 0) const;
    qzSubString Before(int pos) const;
    qzSubString Before(const qzString& x, int startpos = 0) const;
    qzSubString Before(const qzSubString& x, int startpos = 0) const;
    qzSubString Before(const qzRegex& r, int startpos = 0) const;
    qzSubString Before(const char* t, int startpos = 0) const;
    qzSubString Before(char c, int startpos = 0) const;
    qzSubString Through(int pos) const;
    qzSubString Through(const qzString& x, int startpos = 0) const;
    qzSubString Through(const qzSubString& x, int startpos = 0) const;
    qzSubString Through(const qzRegex& r, int startpos = 0) const;
    qzSubString Through(const char* t, int startpos = 0) const;
    qzSubString Through(char c, int startpos = 0) const;
    qzSubString After(int pos) const;
    qzSubString After(const qzString& x, int startpos = 0) const;
    qzSubString After(const qzSubString& x, int startpos = 0) const;
    qzSubString After(const qzRegex& r, int startpos = 0) const;
    qzSubString After(const char* t, int startpos = 0) const;
    qzSubString After(char c, int startpos = 0) const;
    qzSubString From(int pos) const;
    qzSubString From(const qzString& x, int startpos = 0) const;
    qzSubString From(const qzSubString& x, int startpos = 0) const;
    qzSubString From(const qzRegex& r, int startpos = 0) const;
    qzSubString From(const char* t, int startpos = 0) const;
    qzSubString From(char c, int startpos = 0) const;

    void Delete(int pos, int count);
    void Delete(const qzRegex& r, int startpos = 0);
    void Delete(const char* t, int startpos = 0);
    void Delete(const qzString& x, int startpos = 0);
    void Delete(const qzSubString& x, int startpos = 0);
    void Delete(char c, int startpos = 0);

    // Replaces every occurrence, left to right, in the text as it was; returns the count.
    int SubstituteAll(const char* pat, int plen, const char* repl, int rlen);
    int SubstituteAll(const char* pat, const char* repl) { return SubstituteAll(pat, -1, repl, -1); }
    int SubstituteAll(const qzString& pat, const qzString& repl);
    int SubstituteAll(const qzRegex& r, const char* repl, int rlen = -1);

    // Occurrences, overlapping ones counted.
    int Frequency(char c) const;
    int Frequency(const char* t) const;
    int Frequency(const qzString& x) const;
    int Frequency(const qzSubString& x) const;

    // The view without the leading (mode bit 1) and/or trailing (mode bit 2) run of c.
    qzSubString Strip(int mode, char c = ' ') const;

private:
    friend class qzSubString;
    friend qzString& qzStringConcat(const qzString& x, const char* s, qzString& result);
    friend qzString& qzConcatStrings(const qzString& x, const qzString& y, qzString& result);
    friend std::istream& operator>>(std::istream& in, qzString& x);
    friend int qzReadLine(FILE* f, qzString& x, char terminator, int discard);
    friend int qzReadLine(std::istream& in, qzString& x, char terminator, int discard);
    int SearchFirst(int start, const char* t, int tlen) const;  // forward search or -1
    void Format(const char* format, ...);
    int CountMatches(const char* t, int tlen) const;

    qzStringRep* rep;
};

// The shared empty string; views out of range refer to it.
extern qzString qzEmptyString;

qzString operator+(const qzString& x, const qzString& y);
qzString operator+(const qzString& x, const char* s);
qzString operator+(const char* s, const qzString& y);

int qzStringCompare(const qzString& x, const char* y);
int qzStringCompare(const qzString& x, const qzString& y);
int qzStringCompareNoCase(const qzString& x, const qzString& y);

Bool operator==(const qzString& x, const char* y);
Bool operator!=(const qzString& x, const char* y);
Bool operator==(const char* x, const qzString& y);
Bool operator!=(const char* x, const qzString& y);
Bool operator==(const qzString& x, const qzString& y);
Bool operator!=(const qzString& x, const qzString& y);
Bool operator<(const qzString& x, const qzString& y);

qzString qzReplicate(char c, int n);
qzString qzReplicate(const qzString& x, int n);
qzString qzJoin(const qzString src[], int n, const qzString& separator);
qzString qzCommonPrefix(const qzString& x, const qzString& y, int startpos = 0);
qzString qzCommonSuffix(const qzString& x, const qzString& y, int startpos = 0);

std::ostream& operator<<(std::ostream& out, const qzString& x);

// Splits at each separator into at most n strings; returns how many were stored.
int qzSplit(const qzString& src, qzString results[], int n, const qzString& separator);
int qzSplit(const qzString& src, qzString results[], int n, const qzRegex& separator);

#include "foundation/qzSubString.h"

#endif
