// Substring views and the pattern-driven string operations: extraction before, through, after
// and from a match, deletion, global substitution, splitting, counting and stripping.
#include "foundation/qzSubString.h"

#include "foundation/qzRegex.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

// Turns a pattern match, held as a position and a length, into either a view or an edit of the
// string. The pattern forms of the extraction and deletion calls start from such a pair, and
// extraction ends in one range check that also absorbs the not-found case by answering a view of
// the empty string defined here. Edits work inside the current block or swap in a new one, so
// global substitution gathers its whole result first and installs it last. Assigning to a view
// rewrites the string it refers to and then resizes the view.
qzString qzEmptyString;

namespace {

// A negative length asks for a count up to the terminator, and a null pointer then counts as
// empty. Callers with explicit lengths can therefore pass text that holds zero characters or has
// no terminator.
inline int Measure(const char* s, int len)
{
    if (len >= 0)
        return len;
    return s ? (int)std::strlen(s) : 0;
}

// Tells whether r is a block of its own, which may be written to and freed; the shared empty
// representation and null may not be.
inline bool IsBlock(const qzStringRep* r)
{
    return r != 0 && r != &qzEmptyStringRep;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Primitives

int qzString::Search(int start, int length, char c) const
{
    if (length > Length())
        length = Length();
    if (length <= 0)
        return -1;
    const char* s = Chars();
    if (start >= 0) {
        for (int i = start; i < length; ++i)
            if (s[i] == c)
                return i;
    } else {
        // A start of -1 means the last of the length characters, so with length 6 the scan begins
        // at index 5 and runs down to 0.
        for (int i = length + start; i >= 0; --i)
            if (s[i] == c)
                return i;
    }
    return -1;
}

int qzString::Search(int start, int length, const char* t, int tlen) const
{
    if (length > Length())
        length = Length();
    // An empty pattern is never found here, unlike in Match, where it succeeds with length 0.
    tlen = Measure(t, tlen);
    if (length <= 0 || tlen <= 0)
        return -1;
    const char* s = Chars();
    if (start >= 0) {
        // The bound keeps the whole pattern inside the first length characters, so memcmp does not
        // read beyond them. A start past the end skips the loop and answers -1.
        for (int p = start; p + tlen <= length; ++p)
            if (s[p] == t[0] && std::memcmp(s + p, t, tlen) == 0)
                return p;
    } else {
        // The rightmost occurrence whose last character is at or before index length + start.
        int p = length + start - tlen + 1;
        if (p > length - tlen)
            p = length - tlen;
        for (; p >= 0; --p)
            if (s[p] == t[0] && std::memcmp(s + p, t, tlen) == 0)
                return p;
    }
    return -1;
}

// Tests one position only and answers the pattern length, or -1 on a mismatch. Since an empty
// pattern gives 0, callers must test for >= 0 and not for a nonzero result. With exact set, the
// pattern must also reach the far limit: the end of the range for a forward start, index 0 for a
// negative one.
int qzString::Match(int start, int length, int exact, const char* t, int tlen) const
{
    if (length > Length())
        length = Length();
    tlen = Measure(t, tlen);
    int p;
    if (start >= 0) {
        p = start;
        if (p + tlen > length || (exact && p + tlen != length))
            return -1;
    } else {
        // A negative start names the last character of the pattern, not its first: in "abcdef"
        // with length 6, start -1 and "ef", p is 6 - 1 - 2 + 1 = 4.
        p = length + start - tlen + 1;
        if (p < 0 || p + tlen > length || (exact && p != 0))
            return -1;
    }
    return std::memcmp(Chars() + p, t, tlen) == 0 ? tlen : -1;
}

qzSubString qzString::Extract(int pos, int count) const
{
    // The view type needs a non-const string because assigning to a view edits the string behind
    // it, so a view taken from a const string can still change it.
    qzString* self = const_cast<qzString*>(this);
    // Both values are known to be non-negative when they are added, and the unsigned sum of two
    // such ints cannot wrap, so a huge count is rejected instead of slipping past the check. A
    // position equal to the length with count 0 is accepted and gives an empty view at the end.
    if (pos < 0 || count < 0 || (unsigned)pos + (unsigned)count > (unsigned)Length())
        return qzSubString(qzEmptyString, 0, 0);
    return qzSubString(*self, pos, count);
}

// ---------------------------------------------------------------------------------------------
// Extraction families. `first` is where the pattern was found (-1: not found), `len` its length.

namespace {

struct Found {
    int first;
    int len;
};

Found Find(const qzString& s, const char* t, int tlen, int startpos)
{
    Found f;
    f.len = Measure(t, tlen);
    f.first = s.Search(startpos, s.Length(), t, f.len);
    return f;
}

Found Find(const qzString& s, char c, int startpos)
{
    Found f;
    f.len = 1;
    f.first = s.Search(startpos, s.Length(), c);
    return f;
}

Found Find(const qzString& s, const qzRegex& r, int startpos)
{
    Found f;
    f.first = r.Search(s.Chars(), s.Length(), f.len, startpos);
    return f;
}

qzSubString AtOf(const qzString& s, Found f)
{
    return s.Extract(f.first, f.len);
}

qzSubString BeforeOf(const qzString& s, Found f)
{
    // When nothing was found, first is -1 and serves as a negative count, which Extract answers
    // with the empty view.
    return s.Extract(0, f.first);
}

qzSubString ThroughOf(const qzString& s, Found f)
{
    // The not-found case needs its own branch: with first -1 and a pattern of length 3 the sum
    // would be 2, and the first two characters would come back as if they had matched.
    return f.first >= 0 ? s.Extract(0, f.first + f.len) : s.Extract(0, f.first);
}

qzSubString AfterOf(const qzString& s, Found f)
{
    // The same trap as in ThroughOf: -1 plus the pattern length could be a valid position, so a
    // miss passes the bare -1 on to Extract.
    if (f.first >= 0)
        return s.Extract(f.first + f.len, s.Length() - f.first - f.len);
    return s.Extract(f.first, s.Length() - f.first);
}

qzSubString FromOf(const qzString& s, Found f)
{
    return s.Extract(f.first, s.Length() - f.first);
}

}  // namespace

qzSubString qzString::operator()(int pos, int count) const { return Extract(pos, count); }
qzSubString qzString::At(int pos, int count) const { return Extract(pos, count); }
qzSubString qzString::Before(int pos) const { return Extract(0, pos); }
// Through includes the character at pos and After starts behind it. For "hello" and pos 2, Before
// gives "he", Through "hel", After "lo" and From "llo".
qzSubString qzString::Through(int pos) const { return Extract(0, pos + 1); }
qzSubString qzString::After(int pos) const { return Extract(pos + 1, Length() - pos - 1); }
qzSubString qzString::From(int pos) const { return Extract(pos, Length() - pos); }

// Generates the five pattern overloads of one family. They differ only in which Find they select;
// Of then decides which part of the string around the match is returned.
#define QZ_PATTERN_FAMILY(Name, Of)                                                              \
    qzSubString qzString::Name(const qzString& x, int startpos) const                           \
    {                                                                                            \
        return Of(*this, Find(*this, x.Chars(), x.Length(), startpos));                          \
    }                                                                                            \
    qzSubString qzString::Name(const qzSubString& x, int startpos) const                        \
    {                                                                                            \
        return Of(*this, Find(*this, x.Chars(), x.Length(), startpos));                          \
    }                                                                                            \
    qzSubString qzString::Name(const qzRegex& r, int startpos) const                            \
    {                                                                                            \
        return Of(*this, Find(*this, r, startpos));                                              \
    }                                                                                            \
    qzSubString qzString::Name(const char* t, int startpos) const                               \
    {                                                                                            \
        return Of(*this, Find(*this, t, -1, startpos));                                          \
    }                                                                                            \
    qzSubString qzString::Name(char c, int startpos) const                                      \
    {                                                                                            \
        return Of(*this, Find(*this, c, startpos));                                              \
    }

QZ_PATTERN_FAMILY(At, AtOf)
QZ_PATTERN_FAMILY(Before, BeforeOf)
QZ_PATTERN_FAMILY(Through, ThroughOf)
QZ_PATTERN_FAMILY(After, AfterOf)
QZ_PATTERN_FAMILY(From, FromOf)

#undef QZ_PATTERN_FAMILY

// ---------------------------------------------------------------------------------------------
// Deletion

void qzString::Delete(int pos, int count)
{
    int n = Length();
    // Requests that do not fit are ignored whole, not trimmed. On an empty string any positive
    // count fails this test, so the shared empty representation is never written to.
    if (pos < 0 || count <= 0 || (long)pos + count > n)
        return;
    // The extra 1 moves the terminator along with the tail. Deleting 2 characters at position 1 of
    // "abcdef" moves the 4 bytes of "def" and its zero, leaving "adef". The block keeps its
    // capacity.
    std::memmove(rep->s + pos, rep->s + pos + count, n - pos - count + 1);
    rep->len = (unsigned short)(n - count);
}

void qzString::Delete(const qzRegex& r, int startpos)
{
    Found f = Find(*this, r, startpos);
    if (f.first >= 0)
        Delete(f.first, f.len);
}

void qzString::Delete(const char* t, int startpos)
{
    Found f = Find(*this, t, -1, startpos);
    if (f.first >= 0)
        Delete(f.first, f.len);
}

void qzString::Delete(const qzString& x, int startpos)
{
    Found f = Find(*this, x.Chars(), x.Length(), startpos);
    if (f.first >= 0)
        Delete(f.first, f.len);
}

void qzString::Delete(const qzSubString& x, int startpos)
{
    Found f = Find(*this, x.Chars(), x.Length(), startpos);
    if (f.first >= 0)
        Delete(f.first, f.len);
}

void qzString::Delete(char c, int startpos)
{
    Found f = Find(*this, c, startpos);
    if (f.first >= 0)
        Delete(f.first, f.len);
}

// ---------------------------------------------------------------------------------------------
// Global substitution. The result is built beside the old text, so the pattern and the
// replacement may point into this string, and the replacement is never searched again.

namespace {

// Growing output buffer for the substitutions. It owns buf and frees it on destruction, so it must
// not be copied. Once tooLong is set, further additions are ignored, and Finish then leaves the
// string as it was.
struct Builder {
    char* buf = 0;
    long len = 0;
    long cap = 0;
    bool tooLong = false;

    ~Builder() { std::free(buf); }

    void Add(const char* s, long n)
    {
        if (n <= 0 || tooLong)
            return;
        if (len + n > qzStringMaxLength) {
            tooLong = true;
            return;
        }
        if (len + n + 1 > cap) {
            long want = cap ? cap : 64;
            // Doubles until the text and one spare byte fit: from 64, a need of 201 bytes gives
            // 256.
            while (want < len + n + 1)
                want *= 2;
            buf = (char*)std::realloc(buf, want);
            cap = want;
        }
        std::memcpy(buf + len, s, n);
        len += n;
    }

    // Adds the rest of the old text and stores the result, or keeps the old text when the
    // result would be too long; answers the number of replacements made.
    int Finish(qzStringRep*& rep, const char* rest, long n, int count)
    {
        Add(rest, n);
        if (tooLong) {
            qzStringErrorHandler("qzString", "Requested length out of range");
            return 0;
        }
        // This is the first point at which the old representation may be released, so the old
        // text, pattern and replacement must all have been copied into buf by now. buf is still
        // null when everything was replaced by nothing, hence the "" fallback.
        rep = qzStringRepAssign(rep, buf ? buf : "", (int)len, (int)len);
        return count;
    }
};

}  // namespace

int qzString::SubstituteAll(const char* pat, int plen, const char* repl, int rlen)
{
    plen = Measure(pat, plen);
    rlen = Measure(repl, rlen);
    int n = Length();
    if (n == 0 || plen == 0 || plen > n)
        return 0;
    const char* s = Chars();
    Builder out;
    int count = 0;
    int src = 0;
    while (n - src >= plen) {
        int p = Search(src, n, pat, plen);
        if (p < 0)
            break;
        ++count;
        out.Add(s + src, p - src);
        out.Add(repl, rlen);
        // Continuing behind the match makes the replacements non-overlapping: "aaaa" with "aa"
        // replaced by "b" gives "bb" and a count of 2.
        src = p + plen;
    }
    // Without a match the representation is not touched at all, so existing views stay usable.
    return count == 0 ? 0 : out.Finish(rep, s + src, n - src, count);
}

int qzString::SubstituteAll(const qzString& pat, const qzString& repl)
{
    return SubstituteAll(pat.Chars(), pat.Length(), repl.Chars(), repl.Length());
}

int qzString::SubstituteAll(const qzRegex& r, const char* repl, int rlen)
{
    rlen = Measure(repl, rlen);
    int n = Length();
    if (n == 0)
        return 0;
    const char* s = Chars();
    Builder out;
    int count = 0;
    int src = 0;
    while (src < n) {
        int mlen = 0;
        // The search gets the whole text plus a start offset, so p is an index into s and not
        // relative to src.
        int p = r.Search(s, n, mlen, src);
        // An empty match would leave src where it is and loop forever, so substitution stops there
        // and the remaining text is kept unchanged.
        if (p < 0 || mlen <= 0)
            break;
        ++count;
        out.Add(s + src, p - src);
        out.Add(repl, rlen);
        src = p + mlen;
    }
    return count == 0 ? 0 : out.Finish(rep, s + src, n - src, count);
}

// ---------------------------------------------------------------------------------------------
// Counting and stripping

int qzString::Frequency(char c) const
{
    int count = 0;
    const char* s = Chars();
    for (int i = 0; i < Length(); ++i)
        if (s[i] == c)
            ++count;
    return count;
}

int qzString::Frequency(const char* t) const
{
    return CountMatches(t, Measure(t, -1));
}

int qzString::Frequency(const qzString& x) const
{
    return CountMatches(x.Chars(), x.Length());
}

int qzString::Frequency(const qzSubString& x) const
{
    return CountMatches(x.Chars(), x.Length());
}

// Tries each position separately, so "aa" is counted twice in "aaa". An empty pattern matches at
// each position and yields the string's length.
int qzString::CountMatches(const char* t, int tlen) const
{
    int count = 0;
    int n = Length();
    for (int i = 0; i < n; ++i)
        if (Match(i, n, 0, t, tlen) >= 0)
            ++count;
    return count;
}

qzSubString qzString::Strip(int mode, char c) const
{
    const char* s = Chars();
    int first = 0;
    int last = Length();
    if (mode & 1)
        while (first < last && s[first] == c)
            ++first;
    // The test against first stops the trailing scan when the string consists only of c; the
    // result is then a view of length 0.
    if (mode & 2)
        while (last > first && s[last - 1] == c)
            --last;
    return qzSubString(*const_cast<qzString*>(this), first, last - first);
}

// ---------------------------------------------------------------------------------------------
// Splitting

int qzSplit(const qzString& src, qzString results[], int n, const qzString& separator)
{
    if (results == 0 || n <= 0)
        return 0;
    qzString copy(src);  // the results may include the source itself
    int len = copy.Length();
    int slen = separator.Length();
    int stored = 0;
    int pos = 0;
    while (stored < n && pos < len) {
        int p = copy.Search(pos, len, separator.Chars(), slen);
        if (p < 0) {
            // Treats the end of the text as a final separator of length 0, which makes pos equal
            // len and ends the loop.
            p = len;
            slen = 0;
        }
        results[stored++] = copy.At(pos, p - pos);
        pos = p + slen;
    }
    return stored;
}

int qzSplit(const qzString& src, qzString results[], int n, const qzRegex& separator)
{
    if (results == 0 || n <= 0)
        return 0;
    qzString copy(src);
    int len = copy.Length();
    int stored = 0;
    int pos = 0;
    while (stored < n && pos < len) {
        int mlen = 0;
        int p = separator.Search(copy.Chars(), len, mlen, pos);
        if (p < 0) {
            p = len;
            mlen = 0;
        }
        results[stored++] = copy.At(pos, p - pos);
        pos = p + mlen;
    }
    return stored;
}

// ---------------------------------------------------------------------------------------------
// qzSubString

void qzSubString::Assign(const qzStringRep* src, const char* s, int count)
{
    // Out-of-range extractions refer to the shared empty string, so assigning to them must do
    // nothing; otherwise later failed lookups would show the assigned text.
    if (str == &qzEmptyString)
        return;
    count = s ? Measure(s, count) : 0;
    qzStringRep* old = str->rep;
    int oldLen = old ? old->len : 0;
    long newLen = (long)oldLen - len + count;
    if (newLen > qzStringMaxLength) {
        qzStringErrorHandler("qzString", "Requested length out of range");
        return;
    }
    // Detects a source inside the string being edited, by representation or by address. Shifting
    // the tail in place could overwrite such a source before it is copied.
    bool fromSelf = (src != 0 && src == old) ||
                    (s != 0 && IsBlock(old) && s >= old->s && s <= old->s + old->sz);
    if (fromSelf || !IsBlock(old) || newLen >= old->sz) {
        qzStringRep* r = qzStringRepAlloc((int)newLen);
        if (r == 0)
            return;
        // The new text is put together from head, replacement and tail while the old block still
        // exists, because s may point into it; only then is the old block freed. The tail is
        // copied without its terminator, which is written separately.
        const char* t = old ? old->s : "";
        std::memcpy(r->s, t, pos);
        std::memcpy(r->s + pos, s, count);
        std::memcpy(r->s + pos + count, t + pos + len, oldLen - pos - len);
        r->s[newLen] = 0;
        r->len = (unsigned short)newLen;
        if (IsBlock(old))
            std::free(old);
        str->rep = r;
    } else {
        char* t = old->s;
        // The tail must move before the replacement is written, or a longer replacement would
        // overwrite it. Replacing "b" in "abc" with "XY" first moves "c" and the terminator from
        // index 2 to 3. Equal lengths need no move.
        if (count != len)
            std::memmove(t + pos + count, t + pos + len, oldLen - pos - len + 1);
        std::memcpy(t + pos, s, count);
        old->len = (unsigned short)newLen;
    }
    // The view now covers the replacement, so reading it or assigning to it again acts on the new
    // text. Other views of the same string are not adjusted.
    len = (unsigned short)count;
}

qzSubString& qzSubString::operator=(const char* s)
{
    Assign(0, s, -1);
    return *this;
}

qzSubString& qzSubString::operator=(const qzString& x)
{
    Assign(x.rep, x.Chars(), x.Length());
    return *this;
}

qzSubString& qzSubString::operator=(const qzSubString& x)
{
    Assign(x.str->rep, x.Chars(), x.Length());
    return *this;
}

Bool qzSubString::IsValid() const
{
    // The null test must come first, since the later terms dereference str. The last term catches
    // a view whose string has since become too short for it.
    bool ok = str != 0 && qzStringCompare(*str, (const char*)0) != 0 && str->IsValid() &&
              pos + len <= str->Length();
    if (!ok)
        qzStringErrorHandler("qzString", "qzSubString invariant failure");
    return ok ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Comparisons with views

namespace {

// Orders by the first differing character, then by length, so "abc" against "abcde" gives -2. The
// casts fix characters as signed whatever the platform's plain char is, so those from 0x80 up sort
// before ASCII.
int CompareRuns(const char* a, int al, const char* b, int bl)
{
    int n = al < bl ? al : bl;
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return (signed char)a[i] - (signed char)b[i];
    return al - bl;
}

}  // namespace

int qzStringCompare(const qzSubString& x, const char* y)
{
    if (y == 0)
        return x.Length();
    const char* a = x.Chars();
    for (int i = 0; i < x.Length(); ++i) {
        if (a[i] != y[i])
            return (signed char)a[i] - (signed char)y[i];
    }
    // The view matched completely, so y is either equal or longer. The character behind the view
    // is not looked at, because it belongs to the rest of the underlying string.
    return y[x.Length()] != 0 ? -1 : 0;
}

int qzStringCompare(const qzSubString& x, const qzString& y)
{
    return CompareRuns(x.Chars(), x.Length(), y.Chars(), y.Length());
}

int qzStringCompare(const qzString& x, const qzSubString& y)
{
    return CompareRuns(x.Chars(), x.Length(), y.Chars(), y.Length());
}

int qzStringCompare(const qzSubString& x, const qzSubString& y)
{
    return CompareRuns(x.Chars(), x.Length(), y.Chars(), y.Length());
}

Bool operator==(const qzSubString& x, const char* y) { return qzStringCompare(x, y) == 0; }
Bool operator!=(const qzSubString& x, const char* y) { return qzStringCompare(x, y) != 0; }
Bool operator==(const qzSubString& x, const qzString& y) { return qzStringCompare(x, y) == 0; }
Bool operator!=(const qzSubString& x, const qzString& y) { return qzStringCompare(x, y) != 0; }
Bool operator==(const qzString& x, const qzSubString& y) { return qzStringCompare(x, y) == 0; }
Bool operator!=(const qzString& x, const qzSubString& y) { return qzStringCompare(x, y) != 0; }
Bool operator==(const qzSubString& x, const qzSubString& y) { return qzStringCompare(x, y) == 0; }
Bool operator!=(const qzSubString& x, const qzSubString& y) { return qzStringCompare(x, y) != 0; }

std::ostream& operator<<(std::ostream& out, const qzSubString& x)
{
    const char* s = x.Chars();
    // Writes by count because the text behind a view usually continues past its end. put is
    // unformatted output, so a field width set on the stream has no effect here.
    for (int i = 0; i < x.Length(); ++i)
        out.put(s[i]);
    return out;
}
