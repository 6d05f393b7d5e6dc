// The string class: representations, construction, comparison, searching and editing.
#include "foundation/qzString.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

// Stands for the empty text without an allocation. Its constant initializer is in place before any
// constructor runs, so global strings may point here whatever the order of their construction. It
// has no room (sz 0) and must be neither written nor freed, hence the IsBlock tests below.
qzStringRep qzEmptyStringRep = {0, 0, {0}};

void qzDefaultStringErrorHandler(const char* kind, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", kind ? kind : "", message ? message : "");
    std::fflush(stderr);
}

// LengthAllowed reports through this pointer and then returns false, so a handler may return: the
// refusal does not depend on it ending the program.
qzStringErrorFunc qzStringErrorHandler = qzDefaultStringErrorHandler;

void qzDefaultStringAssertHandler(const char* expression, const char* message)
{
    std::fprintf(stderr, "qzstrgnu: assertion failed: %s\n%s\n", expression ? expression : "",
                 message ? message : "");
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers and need not flush streams, which is why the
    // message is flushed by hand first.
    std::_Exit(3);
}

qzStringAssertFunc qzStringAssertHandler = qzDefaultStringAssertHandler;

// Yields true when cond holds. Otherwise the handler gets the text of cond and, should it return,
// the result is false, so the function can leave with its own failure value, such as -1 from
// Index.
#define QZ_REQUIRE(cond, message) ((cond) || (qzStringAssertHandler(#cond, message), false))

namespace {

// The shared empty representation is never written to: treat it like no block at all.
inline bool IsBlock(const qzStringRep* r)
{
    // Null and the shared representation both mean that the string owns no heap memory.
    return r != 0 && r != &qzEmptyStringRep;
}

// Lets a reader take len and s without a null test of its own; a string built from a null pointer
// has a null rep.
inline const qzStringRep* Safe(const qzStringRep* r)
{
    return r ? r : &qzEmptyStringRep;
}

// True when p points into the block of r (its characters or the room behind them).
inline bool Inside(const char* p, const qzStringRep* r)
{
    // The upper end is inclusive, so a pointer to the terminator of a full block still counts as
    // inside.
    return p != 0 && IsBlock(r) && p >= r->s && p <= r->s + r->sz;
}

// A negative len means that the text is counted up to its zero; an explicit one lets the text hold
// zeros of its own.
inline int Measure(const char* s, int len)
{
    if (len >= 0)
        return len;
    return s ? (int)std::strlen(s) : 0;
}

// Folds only ASCII a to z, whatever the locale, so accented characters compare by their own codes.
inline int UpFold(int c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Tests the upper bound only. Sums are formed as long and tested here before they are narrowed to
// the unsigned short len.
bool LengthAllowed(long n)
{
    if (n > qzStringMaxLength) {
        qzStringErrorHandler("qzString", "Requested length out of range");
        return false;
    }
    return true;
}

// What a refused operation hands back: the old block, so the old text stays.
inline qzStringRep* Keep(qzStringRep* old)
{
    return old ? old : &qzEmptyStringRep;
}

void Release(qzStringRep* r)
{
    if (IsBlock(r))
        std::free(r);
}

}  // namespace

// Rounds length + 10 up to a power of two p, at least 16, takes p - 4 bytes and records p - 10 as
// the room in characters, terminator not counted. For length 20, p is 32, 28 bytes are taken and
// sz is 22, which leaves room for a short append. The block starts as an empty text.
qzStringRep* qzStringRepAlloc(int length)
{
    if (length < 0)
        length = 0;
    if (!LengthAllowed(length))
        return 0;
    unsigned long p = 16;
    while (p < (unsigned long)length + 10)
        p <<= 1;
    if (p - 4 >= 32767)
        qzStringErrorHandler("qzString", "Requested length out of range");
    qzStringRep* r = (qzStringRep*)std::malloc(p - 4);
    r->sz = (unsigned short)(p - 10);
    r->len = 0;
    r->s[0] = 0;
    return r;
}

// Puts length characters of s in place of the old text and returns the block to store instead of
// old, which may have been freed. The new length is the larger of length and minCapacity: "ab"
// with minCapacity 5 gives len 5 and zeros at positions 2 to 5. A refused length hands back the
// old text.
qzStringRep* qzStringRepAssign(qzStringRep* old, const char* s, int length, int minCapacity)
{
    // Assignment from a null pointer arrives like this: the block is freed and the representation
    // becomes null. A string that owns no block stays as it is.
    if (s == 0 && length == -1 && minCapacity == -1) {
        if (!IsBlock(old))
            return old;
        std::free(old);
        return 0;
    }
    // From here on old is a heap block or null, so the shared representation is neither reused nor
    // released.
    if (!IsBlock(old))
        old = 0;
    length = Measure(s, length);
    if (s == 0)
        length = 0;
    int want = minCapacity > length ? minCapacity : length;
    if (!LengthAllowed(want))
        return Keep(old);
    qzStringRep* r = old;
    if (r == 0 || r->sz < want) {
        r = qzStringRepAlloc(want);
        if (r == 0)
            return Keep(old);
    }
    // s may lie in the old block. memmove copes with the overlap when the block is reused, and a
    // new block is filled before the old one is released.
    if (length > 0 && r->s != s)
        std::memmove(r->s, s, length);
    // Any room between the copied text and a larger requested length reads as zeros.
    std::memset(r->s + length, 0, want - length + 1);
    r->len = (unsigned short)want;
    if (r != old)
        Release(old);
    return r;
}

// Sets the length itself, not only the room, and keeps as much of the old text as fits. Characters
// between the old length and a larger new one are not set, so the caller has to write them before
// they are read. Length 0 still yields a writable block.
qzStringRep* qzStringRepResize(qzStringRep* old, int length)
{
    if (length < 0)
        length = 0;
    if (!LengthAllowed(length))
        return Keep(old);
    qzStringRep* r = IsBlock(old) ? old : 0;
    if (r == 0 || r->sz < length) {
        qzStringRep* n = qzStringRepAlloc(length);
        if (n == 0)
            return Keep(old);
        if (r) {
            int keep = r->len < length ? r->len : length;
            std::memcpy(n->s, r->s, keep);
            std::free(r);
        }
        r = n;
    }
    r->len = (unsigned short)length;
    r->s[length] = 0;
    return r;
}

// An empty source does not cost dest its block: the block is cut to length 0 and kept for the next
// text. Without a block the result is the shared representation, even when both arguments are
// null.
qzStringRep* qzStringRepCopy(qzStringRep* dest, const qzStringRep* src)
{
    if (src == 0 || src->len == 0) {
        if (IsBlock(dest)) {
            dest->len = 0;
            dest->s[0] = 0;
            return dest;
        }
        return dest ? dest : &qzEmptyStringRep;
    }
    if (dest == src)
        return dest;
    // The explicit length copies zeros inside the text too, where counting would stop at the
    // first.
    return qzStringRepAssign(dest, src->s, src->len, src->len);
}

// Joins three pieces and returns the block that replaces old. A null piece counts as empty, and a
// total beyond the limit leaves the old text. In an append, a is old's own text: it is already in
// place, and only b and c need writing.
qzStringRep* qzStringRepConcat3(qzStringRep* old, const char* a, int alen, const char* b, int blen,
                                const char* c, int clen)
{
    alen = a ? Measure(a, alen) : 0;
    blen = b ? Measure(b, blen) : 0;
    clen = c ? Measure(c, clen) : 0;
    long total = (long)alen + blen + clen;
    if (!LengthAllowed(total))
        return Keep(old);
    qzStringRep* r = IsBlock(old) ? old : 0;
    // The pieces after the first must be read before an old block they lie in is reused.
    bool fresh = r == 0 || r->sz < total || Inside(b, r) || Inside(c, r) ||
                 (Inside(a, r) && a != r->s);
    // Appending a string to itself comes here however much room is left, because b then lies in
    // the block. The old block stays readable until all pieces are copied.
    if (fresh) {
        r = qzStringRepAlloc((int)total);
        if (r == 0)
            return Keep(old);
    }
    if (alen > 0 && r->s != a)
        std::memcpy(r->s, a, alen);
    if (blen > 0)
        std::memcpy(r->s + alen, b, blen);
    if (clen > 0)
        std::memcpy(r->s + alen + blen, c, clen);
    r->len = (unsigned short)total;
    r->s[total] = 0;
    if (fresh)
        Release(old);
    return r;
}

qzStringRep* qzStringRepConcat(qzStringRep* old, const char* a, int alen, const char* b, int blen)
{
    return qzStringRepConcat3(old, a, alen, b, blen, 0, 0);
}

// Puts s in front of the old text. With room in the block, the old text is moved up in place; a
// piece taken from that block would be shifted by the move, so that case builds a new block
// instead.
qzStringRep* qzStringRepPrepend(qzStringRep* old, const char* s, int length)
{
    length = s ? Measure(s, length) : 0;
    const qzStringRep* cur = Safe(old);
    long total = (long)length + cur->len;
    if (!LengthAllowed(total))
        return Keep(old);
    if (!IsBlock(old) || old->sz < total || Inside(s, old)) {
        qzStringRep* r = qzStringRepAlloc((int)total);
        if (r == 0)
            return Keep(old);
        std::memcpy(r->s, s, length);
        std::memcpy(r->s + length, cur->s, cur->len);
        r->len = (unsigned short)total;
        r->s[total] = 0;
        Release(old);
        return r;
    }
    // One character more than len takes the terminator along. The move has to precede the copy,
    // which overwrites the front: "cd" becomes "cdcd" and then, with "ab" copied in, "abcd".
    std::memmove(old->s + length, old->s, old->len + 1);
    std::memcpy(old->s, s, length);
    old->len = (unsigned short)total;
    return old;
}

namespace {

// Copies src into dest unless they are one representation; the result may be written.
qzStringRep* Prepare(const qzStringRep* src, qzStringRep* dest)
{
    if (src != dest)
        dest = qzStringRepCopy(dest, src);
    return dest;
}

}  // namespace

// Swaps characters from both ends toward the middle of dest. src and dest may be one
// representation, as qzString::Reverse passes them.
qzStringRep* qzStringRepReverse(const qzStringRep* src, qzStringRep* dest)
{
    dest = Prepare(src, dest);
    if (IsBlock(dest) && dest->len > 1) {
        char* a = dest->s;
        char* b = dest->s + dest->len - 1;
        while (a < b) {
            char t = *a;
            *a++ = *b;
            *b-- = t;
        }
    }
    return dest;
}

namespace {

// Moves the letters of one ASCII case range to the other; nothing else changes.
qzStringRep* ShiftCase(const qzStringRep* src, qzStringRep* dest, char first, char shift)
{
    // Upcase passes 'a' and 'A' - 'a', which is -32 in ASCII, so 'q' (113) becomes 'Q' (81). The
    // range is compared directly, without the locale that Capitalize depends on.
    dest = Prepare(src, dest);
    if (IsBlock(dest))
        for (int i = 0; i < dest->len; ++i)
            if (dest->s[i] >= first && dest->s[i] <= first + 25)
                dest->s[i] = (char)(dest->s[i] + shift);
    return dest;
}

}  // namespace

qzStringRep* qzStringRepUpcase(const qzStringRep* src, qzStringRep* dest)
{
    return ShiftCase(src, dest, 'a', 'A' - 'a');
}

qzStringRep* qzStringRepDowncase(const qzStringRep* src, qzStringRep* dest)
{
    return ShiftCase(src, dest, 'A', 'a' - 'A');
}

// A word starts at a letter or digit and runs on through letters, digits and apostrophes; its
// first letter is raised and the later ones lowered. "don't STOP 3RD" becomes "Don't Stop 3rd":
// the digit starts the third word, so its letters are all lowered.
qzStringRep* qzStringRepCapitalize(const qzStringRep* src, qzStringRep* dest)
{
    dest = Prepare(src, dest);
    if (!IsBlock(dest))
        return dest;
    char* p = dest->s;
    char* end = p + dest->len;
    while (p < end) {
        unsigned char c = (unsigned char)*p;
        bool starts = false;
        if (std::islower(c)) {
            *p = (char)std::toupper(c);
            starts = true;
        } else if (std::isupper(c) || std::isdigit(c)) {
            starts = true;
        }
        ++p;
        if (!starts)
            continue;
        // This loop leaves p on the character that ended the word, and the outer loop then
        // examines it in turn.
        while (p < end) {
            unsigned char d = (unsigned char)*p;
            if (std::isupper(d))
                *p = (char)std::tolower(d);
            else if (!(std::islower(d) || std::isdigit(d) || d == '\''))
                break;
            ++p;
        }
    }
    return dest;
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

qzString::qzString() : rep(&qzEmptyStringRep) {}

// A null s leaves a null rep, distinct from the shared empty one: IsValid answers FALSE for it,
// and Insert and Replace report it to the assertion handler.
qzString::qzString(const char* s) : rep(s ? qzStringRepAssign(0, s, -1, -1) : 0) {}

qzString::qzString(const qzString& x) : qzObject(x), rep(qzStringRepCopy(0, x.rep)) {}

qzString::qzString(const qzSubString& x)
    : rep(x.Length() ? qzStringRepAssign(0, x.Chars(), x.Length(), x.Length()) : &qzEmptyStringRep)
{
}

// The arguments may point into this string's own text, because formatting goes to a separate area
// and rep is replaced only at the end.
void qzString::Format(const char* format, ...)
{
    // The text is formatted with bounds: a work area of 1,024 bytes for formats of up to 512
    // characters, twice the format's length beyond; a longer result is measured and formatted
    // again into a heap area of its own size.
    size_t flen = format ? std::strlen(format) : 0;
    // A format of 300 characters uses the 1,024 bytes on the stack; one of 600 takes 1,200 bytes
    // from the heap.
    size_t area = flen <= 512 ? 1024 : 2 * flen;
    char local[1024];
    char* work = area <= sizeof local ? local : (char*)std::malloc(area);
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(work, area, format ? format : "", args);
    va_end(args);
    // A run-time library that answers -1 on truncation gets larger areas until the text fits.
    while (n < 0 && area < (size_t)qzStringMaxLength + 1) {
        if (work != local)
            std::free(work);
        area *= 2;
        work = (char*)std::malloc(area);
        // Every pass needs a new va_start, since vsnprintf uses up the argument list.
        va_start(args, format);
        n = std::vsnprintf(work, area, format ? format : "", args);
        va_end(args);
    }
    // A conforming vsnprintf answers with the full length of a truncated result. Equality counts
    // as truncated because the terminator needs a byte too: n = 1,024 in 1,024 bytes leads to a
    // second pass with 1,025.
    if (n >= 0 && (size_t)n >= area) {
        if (work != local)
            std::free(work);
        area = (size_t)n + 1;
        work = (char*)std::malloc(area);
        va_start(args, format);
        n = std::vsnprintf(work, area, format, args);
        va_end(args);
    }
    // Only a result of at least one character replaces the text; after an empty or failed one the
    // string keeps what it had. qzStringRepAssign refuses a result beyond the limit, with the same
    // effect.
    if (n > 0)
        rep = qzStringRepAssign(rep, work, n < (int)area ? n : (int)area - 1, -1);
    if (work != local)
        std::free(work);
}

qzString::~qzString()
{
    Release(rep);
}

// s may be the tail of this string's own text; qzStringRepAssign then moves it to the front of the
// same block.
qzString& qzString::operator=(const char* s)
{
    rep = qzStringRepAssign(rep, s, -1, -1);
    return *this;
}

qzString& qzString::operator=(const qzString& x)
{
    qzObject::operator=(x);
    rep = qzStringRepCopy(rep, x.rep);
    return *this;
}

qzString& qzString::operator=(const qzSubString& x)
{
    rep = qzStringRepAssign(rep, x.Chars(), x.Length(), x.Length());
    return *this;
}

// The string is both operand and result, so the join finds its first piece in place and, given
// room, writes only s behind it.
qzString& qzString::operator+=(const char* s)
{
    return qzStringConcat(*this, s, *this);
}

qzString& qzString::operator+=(const qzString& x)
{
    return qzConcatStrings(*this, x, *this);
}

qzString& qzString::operator+=(const qzSubString& x)
{
    const qzStringRep* r = Safe(rep);
    rep = qzStringRepConcat(rep, r->s, r->len, x.Chars(), x.Length());
    return *this;
}

qzString& qzString::operator+=(char c)
{
    // The block grows by powers of two, so appending single characters seldom allocates: a block
    // with sz 22 is replaced at the 23rd character by one with sz 54.
    const qzStringRep* r = Safe(rep);
    rep = qzStringRepConcat(rep, r->s, r->len, &c, 1);
    return *this;
}

// Makes n the length as well as the room. qzReplicate and qzJoin call it first and then fill the
// text through GetData.
void qzString::Alloc(int n)
{
    rep = qzStringRepResize(rep, n);
}

qzString qzString::Copy() const
{
    return qzString(*this);
}

// result may be x itself, as in operator+=, because the text pointer and length of x are read
// before result gets its new representation.
qzString& qzStringConcat(const qzString& x, const char* s, qzString& result)
{
    const qzStringRep* r = Safe(x.rep);
    result.rep = qzStringRepConcat(result.rep, r->s, r->len, s, -1);
    return result;
}

qzString& qzConcatStrings(const qzString& x, const qzString& y, qzString& result)
{
    const qzStringRep* a = Safe(x.rep);
    const qzStringRep* b = Safe(y.rep);
    result.rep = qzStringRepConcat(result.rep, a->s, a->len, b->s, b->len);
    return result;
}

qzString operator+(const qzString& x, const qzString& y)
{
    qzString r;
    return qzConcatStrings(x, y, r);
}

qzString operator+(const qzString& x, const char* s)
{
    qzString r;
    return qzStringConcat(x, s, r);
}

qzString operator+(const char* s, const qzString& y)
{
    qzString r(s ? s : "");
    r += y;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Comparison

int qzStringCompare(const qzString& x, const char* y)
{
    // Compares signed characters up to and including x's terminator. Codes above 127 count as
    // negative and so sort before the terminator: "ab" against "ab\xE4" gives 0 - (-28) = 28. A
    // null y equals only an empty x.
    int xlen = x.Length();
    if (y == 0)
        return xlen == 0 ? 0 : 1;
    const char* xs = x.Chars();
    for (int i = 0;; ++i) {
        int a = (signed char)xs[i];
        int b = (signed char)y[i];
        if (a != b)
            return a - b;
        if (i >= xlen)
            return 0;
        if (b == 0)  // x holds a zero of its own here and goes on
            return 1;
    }
}

int qzStringCompare(const qzString& x, const qzString& y)
{
    int xl = x.Length(), yl = y.Length();
    int n = xl < yl ? xl : yl;
    const char* a = x.Chars();
    const char* b = y.Chars();
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return (signed char)a[i] - (signed char)b[i];
    // Past the shorter text its terminating zero meets the longer text's next character.
    if (a[n] != b[n])
        return (signed char)a[n] - (signed char)b[n];
    // Reached with equal lengths, or when the longer text holds a zero of its own where the
    // shorter one ends: "ab" against "ab", a zero and "c" gives 2 - 4 = -2.
    return xl - yl;
}

int qzStringCompareNoCase(const qzString& x, const qzString& y)
{
    int xl = x.Length(), yl = y.Length();
    int n = xl < yl ? xl : yl;
    const char* a = x.Chars();
    const char* b = y.Chars();
    for (int i = 0; i < n; ++i) {
        int ca = UpFold((unsigned char)a[i]);
        int cb = UpFold((unsigned char)b[i]);
        if (ca != cb)
            return (signed char)ca - (signed char)cb;
    }
    // Here a longer text sorts after its own prefix whatever its next character is; the exact
    // comparison lets that character decide.
    return xl - yl;
}

int qzString::CompareTo(const char* s, CaseCompare cmp) const
{
    if (cmp == qzCaseIgnore)
        return qzStringCompareNoCase(*this, qzString(s ? s : ""));
    return qzStringCompare(*this, s);
}

int qzString::CompareTo(const qzString& x, CaseCompare cmp) const
{
    if (cmp == qzCaseIgnore)
        return qzStringCompareNoCase(*this, x);
    return qzStringCompare(*this, x);
}

Bool operator==(const qzString& x, const char* y) { return qzStringCompare(x, y) == 0; }
Bool operator!=(const qzString& x, const char* y) { return qzStringCompare(x, y) != 0; }
// The operands are swapped to reuse the one comparison, which makes no difference to equality.
Bool operator==(const char* x, const qzString& y) { return qzStringCompare(y, x) == 0; }
Bool operator!=(const char* x, const qzString& y) { return qzStringCompare(y, x) != 0; }
Bool operator==(const qzString& x, const qzString& y) { return qzStringCompare(x, y) == 0; }
Bool operator!=(const qzString& x, const qzString& y) { return qzStringCompare(x, y) != 0; }
Bool operator<(const qzString& x, const qzString& y) { return qzStringCompare(x, y) < 0; }

// ---------------------------------------------------------------------------------------------
// Searching

int qzString::Index(const char* pattern, int startIndex, CaseCompare cmp) const
{
    if (!QZ_REQUIRE(pattern != 0, "int qzString::Index(const char* pattern, int startIndex, "
                                  "CaseCompare cmp) const: NULL argument"))
        return -1;
    if (startIndex < 0)
        startIndex = 0;
    int m = (int)std::strlen(pattern);
    int n = Length();
    if (n < startIndex + m)
        return -1;
    // An empty pattern is found at startIndex itself, even right at the end of the text but not
    // beyond it.
    if (m == 0)
        return startIndex;
    const char* s = Chars();
    // The last start that leaves room for m characters is n - m. A text of 5 and a pattern of 2
    // are tried up to position 3, so no comparison reads past the text.
    for (int i = startIndex; i <= n - m; ++i) {
        if (cmp == qzCaseExact) {
            if (s[i] == pattern[0] && std::memcmp(s + i + 1, pattern + 1, m - 1) == 0)
                return i;
        } else if (UpFold((unsigned char)s[i]) == UpFold((unsigned char)pattern[0])) {
            int k = 1;
            while (k < m && UpFold((unsigned char)s[i + k]) == UpFold((unsigned char)pattern[k]))
                ++k;
            if (k == m)
                return i;
        }
    }
    return -1;
}

int qzString::Index(const qzString& pattern, int startIndex, CaseCompare cmp) const
{
    // The pattern goes on as a zero-terminated text, so a zero inside it ends it there.
    return Index(pattern.Chars(), startIndex, cmp);
}

Bool qzString::Contains(const char* pat, CaseCompare cmp) const
{
    if (!QZ_REQUIRE(pat != 0, "Bool qzString::Contains(const char* pat, CaseCompare cmp) const: NULL argument"))
        return FALSE;
    // An empty pat is contained in every string, since Index finds it at 0.
    return Index(pat, 0, cmp) != -1;
}

Bool qzString::Contains(const qzString& pat, CaseCompare cmp) const
{
    return Index(pat.Chars(), 0, cmp) != -1;
}

// Compares by length, so t may hold zeros. An empty t gives -1 here, and so in the First overloads
// for texts, whereas Index finds an empty pattern.
int qzString::SearchFirst(int start, const char* t, int tlen) const
{
    int n = Length();
    if (tlen <= 0 || n <= 0 || start < 0)
        return -1;
    const char* s = Chars();
    for (int i = start; i + tlen <= n; ++i)
        if (s[i] == t[0] && std::memcmp(s + i, t, tlen) == 0)
            return i;
    return -1;
}

int qzString::First(char c) const
{
    const char* s = Chars();
    // The search covers Length() characters, so looking for a zero finds one inside the text but
    // not the terminator.
    const void* p = std::memchr(s, c, Length());
    return p ? (int)((const char*)p - s) : -1;
}

int qzString::First(const char* cs) const
{
    if (!QZ_REQUIRE(cs != 0, "int qzString::First(const char* cs) const: NULL argument"))
        return -1;
    return SearchFirst(0, cs, (int)std::strlen(cs));
}

int qzString::First(const qzString& x) const
{
    return SearchFirst(0, x.Chars(), x.Length());
}

int qzString::Last(char c) const
{
    const char* s = Chars();
    for (int i = Length() - 1; i >= 0; --i)
        if (s[i] == c)
            return i;
    return -1;
}

int qzString::Last(const char* cs) const
{
    if (!QZ_REQUIRE(cs != 0, "int qzString::Last(const char* cs) const: NULL argument"))
        return -1;
    int m = (int)std::strlen(cs);
    if (m == 0)
        return -1;
    const char* s = Chars();
    // A pattern longer than the text makes i negative at once, and nothing is compared.
    for (int i = Length() - m; i >= 0; --i)
        if (std::memcmp(s + i, cs, m) == 0)
            return i;
    return -1;
}

int qzString::Last(const qzString& x) const
{
    int m = x.Length();
    if (m == 0)
        return -1;
    const char* s = Chars();
    // The full length of x is compared, including any zeros it holds.
    for (int i = Length() - m; i >= 0; --i)
        if (std::memcmp(s + i, x.Chars(), m) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Tests

namespace {

int IsAsciiChar(int c)
{
    return c < 128;
}

// TRUE when every character passes the test (so always for the empty text).
Bool All(const qzString& x, int (*test)(int))
{
    const char* s = x.Chars();
    // The cast gives the cctype functions a value they are defined for, which a negative char
    // would not be.
    for (int i = 0; i < x.Length(); ++i)
        if (!test((unsigned char)s[i]))
            return FALSE;
    return TRUE;
}

}  // namespace

Bool qzString::IsAscii() const
{
    return All(*this, IsAsciiChar);
}

Bool qzString::IsWord() const
{
    return All(*this, [](int c) { return std::isalpha(c); });
}

Bool qzString::IsNumber() const
{
    // Digits alone count: a sign or a decimal point makes the answer FALSE.
    return All(*this, [](int c) { return std::isdigit(c); });
}

Bool qzString::IsValid() const
{
    // The length is checked against the room first, so that s[len] is read only within it. A null
    // rep fails as well.
    if (rep != 0 && rep->len <= rep->sz && rep->s[rep->len] == 0)
        return TRUE;
    qzStringErrorHandler("qzString", "invariant failure");
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Editing

qzString& qzString::Insert(int pos, const char* cs)
{
    if (!QZ_REQUIRE(cs != 0, "qzString& qzString::Insert(int pos, const char* cs): NULL argument"))
        return *this;
    if (!QZ_REQUIRE(rep != 0, "qzString& qzString::Insert(int pos, const char* cs): self is NULL"))
        return *this;
    int len = (int)std::strlen(rep->s);
    // pos has to name an existing character: in "abc" 0 to 2 are accepted and 3 is not, and an
    // empty string accepts none.
    if (!QZ_REQUIRE(pos >= 0 && pos < len,
                    "qzString& qzString::Insert(int pos, const char* cs): insert at undefined position"))
        return *this;
    int ilen = (int)std::strlen(cs);
    if (!LengthAllowed((long)len + ilen))
        return *this;
    // The result is built apart from the string, so cs may point into the string's own text.
    // Inserting "xy" at 1 in "abc" joins "a", "xy" and "bc".
    char* work = (char*)std::malloc(len + ilen + 1);
    std::memcpy(work, rep->s, pos);
    std::memcpy(work + pos, cs, ilen);
    std::memcpy(work + pos + ilen, rep->s + pos, len - pos);
    work[len + ilen] = 0;
    rep = qzStringRepAssign(rep, work, len + ilen, -1);
    std::free(work);
    return *this;
}

qzString& qzString::Insert(int pos, const qzString& x)
{
    return Insert(pos, x.Chars());
}

qzString& qzString::Replace(int pos, int count, const char* cs)
{
    if (!QZ_REQUIRE(rep != 0, "Bool qzString::Replace: self is NULL"))
        return *this;
    // Requiring pos to lie inside the text also turns away the shared empty representation, whose
    // len is 0, before anything is written.
    if (cs == 0 || pos < 0 || pos >= rep->len || count <= 0)
        return *this;
    // The text never grows; the replacement's own end is not read past.
    for (int i = 0; i < count && pos + i < rep->len && cs[i] != 0; ++i)
        rep->s[pos + i] = cs[i];
    return *this;
}

qzString& qzString::Replace(int pos, int count, const qzString& x)
{
    if (!QZ_REQUIRE(rep != 0, "Bool qzString::Replace: self is NULL"))
        return *this;
    if (pos < 0 || pos >= rep->len || count <= 0)
        return *this;
    // The smallest of count, the length of x and the rest of the text is replaced. In "abcde" at
    // 3, count 4 and "wxyz" give 4, cut to 2, and the text becomes "abcwx".
    int n = count < x.Length() ? count : x.Length();
    if (n > rep->len - pos)
        n = rep->len - pos;
    // x may be this very string, so the two ranges can overlap, which memmove allows.
    std::memmove(rep->s + pos, x.Chars(), n);
    return *this;
}

qzString& qzString::Upcase()
{
    // Source and destination are one representation, so nothing is copied and the letters change
    // in place.
    rep = qzStringRepUpcase(rep, rep);
    return *this;
}

qzString& qzString::Downcase()
{
    rep = qzStringRepDowncase(rep, rep);
    return *this;
}

qzString& qzString::Capitalize()
{
    rep = qzStringRepCapitalize(rep, rep);
    return *this;
}

qzString& qzString::Reverse()
{
    rep = qzStringRepReverse(rep, rep);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Replication, joining, common runs

qzString qzReplicate(char c, int n)
{
    qzString r;
    if (n <= 0 || !LengthAllowed(n))
        return r;
    // Alloc may put the text into another block, so GetData has to be called after it.
    r.Alloc(n);
    std::memset(r.GetData(), c, n);
    return r;
}

qzString qzReplicate(const qzString& x, int n)
{
    qzString r;
    int m = x.Length();
    // The product is tested as a long before the int product below is formed; a refused length
    // gives the empty string.
    if (n <= 0 || m == 0 || !LengthAllowed((long)m * n))
        return r;
    r.Alloc(m * n);
    char* p = r.GetData();
    for (int i = 0; i < n; ++i, p += m)
        std::memcpy(p, x.Chars(), m);
    return r;
}

qzString qzJoin(const qzString src[], int n, const qzString& separator)
{
    qzString r;
    if (n < 1 || src == 0)
        return r;
    // Adds up the exact length first, so that one allocation suffices. "a", "bc" and "d" joined by
    // ", " need 2 * 2 + 4 = 8 characters: "a, bc, d".
    long total = (long)(n - 1) * separator.Length();
    for (int i = 0; i < n; ++i)
        total += src[i].Length();
    if (total == 0 || !LengthAllowed(total))
        return r;
    r.Alloc((int)total);
    char* p = r.GetData();
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            std::memcpy(p, separator.Chars(), separator.Length());
            p += separator.Length();
        }
        std::memcpy(p, src[i].Chars(), src[i].Length());
        p += src[i].Length();
    }
    return r;
}

qzString qzCommonPrefix(const qzString& x, const qzString& y, int startpos)
{
    if (startpos < 0)
        startpos = 0;
    const char* a = x.Chars();
    const char* b = y.Chars();
    // Both texts are compared from the same position: "abcde" and "abxde" share "ab" from 0 and
    // "de" from 3. A start past either end gives the empty string.
    int i = startpos;
    while (i < x.Length() && i < y.Length() && a[i] == b[i])
        ++i;
    qzString r;
    if (i > startpos)
        r = x.At(startpos, i - startpos);
    return r;
}

qzString qzCommonSuffix(const qzString& x, const qzString& y, int startpos)
{
    if (startpos > 0)
        startpos = 0;
    // startpos is 0 or negative and counts back from both ends. For "testing" and "king" with 0, i
    // is 6 and j is 3; three characters match, and x.At(4, 3) is "ing". With -1 the last character
    // is left out and the result is "in".
    int i = x.Length() + startpos - 1;
    int j = y.Length() + startpos - 1;
    const char* a = x.Chars();
    const char* b = y.Chars();
    int n = 0;
    while (i - n >= 0 && j - n >= 0 && a[i - n] == b[j - n])
        ++n;
    qzString r;
    if (n > 0)
        r = x.At(i - n + 1, n);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Line reading and streams

namespace {

// Appends one character, growing the block by doubling; false when the string is full.
bool PutChar(qzStringRep*& rep, int& n, char c)
{
    if (n >= qzStringMaxLength) {
        qzStringErrorHandler("qzString", "Requested length out of range");
        return false;
    }
    if (n >= rep->sz) {
        // The step fits the block sizes of qzStringRepAlloc: a block with sz 118 asks for 246,
        // which is exactly the room of the next power of two.
        int want = 2 * (int)rep->sz + 10;
        if (want > qzStringMaxLength)
            want = qzStringMaxLength;
        // The resize copies only len characters, and len is out of date while n does the counting,
        // so it has to be set first.
        rep->len = (unsigned short)n;
        rep = qzStringRepResize(rep, want);
    }
    rep->s[n++] = c;
    return true;
}

// Ends a run of PutChar calls, which keep neither the length nor the terminator up to date.
void Finish(qzStringRep* rep, int n)
{
    rep->len = (unsigned short)n;
    rep->s[n] = 0;
}

}  // namespace

int qzReadLine(FILE* f, qzString& x, char terminator, int discard)
{
    // A null file or an earlier error returns 0 and leaves x as it was.
    if (f == 0 || std::ferror(f))
        return 0;
    // Also gives x a block of its own, which PutChar needs because it writes through rep.
    x.rep = qzStringRepResize(x.rep, 80);
    int n = 0;
    int c;
    while ((c = std::getc(f)) != EOF) {
        // c stays an int so that EOF differs from the character 255; the cast lets a terminator
        // above 127 match as well.
        if ((char)c == terminator && discard)
            break;
        if (!PutChar(x.rep, n, (char)c)) {
            std::ungetc(c, f);  // the rest of the line stays for the next read
            break;
        }
        if ((char)c == terminator)
            break;
    }
    Finish(x.rep, n);
    // The count includes the terminator if it was kept. With discard set, an empty line returns 0
    // just as the end of the file does.
    return n;
}

int qzReadLine(std::istream& in, qzString& x, char terminator, int discard)
{
    // The true argument keeps the sentry from skipping white space, so leading blanks and empty
    // lines are read as they stand.
    std::istream::sentry ok(in, true);
    if (!ok)
        return 0;
    x.rep = qzStringRepResize(x.rep, 80);
    int n = 0;
    std::streambuf* sb = in.rdbuf();
    bool eof = false;
    for (;;) {
        // Looks at the character without taking it. It is taken only after PutChar has stored it,
        // so one that no longer fits stays in the stream.
        int c = sb->sgetc();
        if (c == EOF) {
            eof = true;
            break;
        }
        if ((char)c == terminator && discard) {
            sb->sbumpc();
            break;
        }
        if (!PutChar(x.rep, n, (char)c))
            break;
        sb->sbumpc();
        if ((char)c == terminator)
            break;
    }
    Finish(x.rep, n);
    // Only eofbit is set, so a last line without a terminator is still delivered without a
    // failure.
    if (eof)
        in.setstate(std::ios::eofbit);
    return n;
}

std::istream& operator>>(std::istream& in, qzString& x)
{
    std::istream::sentry ok(in, false);
    if (!ok) {
        in.setstate(std::ios::failbit);
        return in;
    }
    // The sentry skips leading white space only while skipws is set; this does it for the other
    // case, so a word may follow blanks either way.
    if (!(in.flags() & std::ios::skipws)) {
        in >> std::ws;
        if (in.fail()) {
            in.setstate(std::ios::failbit);
            return in;
        }
    }
    x.rep = qzStringRepResize(x.rep, 20);
    int n = 0;
    std::streambuf* sb = in.rdbuf();
    bool eof = false;
    for (;;) {
        int c = sb->sgetc();
        if (c == EOF) {
            eof = true;
            break;
        }
        if (std::isspace(c)) {
            // The white space that ends the word is consumed, unlike in the extraction of a
            // std::string, which leaves it in the stream.
            sb->sbumpc();
            break;
        }
        if (!PutChar(x.rep, n, (char)c))
            break;
        sb->sbumpc();
    }
    Finish(x.rep, n);
    // The state is set last, with x already complete, because setstate throws if the stream has
    // exceptions enabled for these bits. Reading no character counts as failure.
    std::ios::iostate st = std::ios::goodbit;
    if (n == 0)
        st |= std::ios::failbit;
    if (eof)
        st |= std::ios::eofbit;
    if (st != std::ios::goodbit)
        in.setstate(st);
    return in;
}

std::ostream& operator<<(std::ostream& out, const qzString& x)
{
    // write sends exactly Length() characters, zeros included, and pays no heed to the stream's
    // field width or fill.
    out.write(x.Chars(), x.Length());
    return out;
}
