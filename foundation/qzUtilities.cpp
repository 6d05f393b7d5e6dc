#include "foundation/qzUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

char* qzCopyString(const char* text)
{
    if (!text)
        text = "";
    size_t length = strlen(text);
    char* copy = new char[length + 1];
    memcpy(copy, text, length + 1);
    return copy;
}

static long qzIdCounter = 100;

long qzNewId()
{
    return qzIdCounter++;
}

long qzGetCurrentId()
{
    return qzIdCounter;
}

void qzRegisterId(long id)
{
    if (id >= qzIdCounter)
        qzIdCounter = id + 1;
}

void qzRestoreCurrentId(long id)
{
    qzIdCounter = id;
}

void qzStringToFloat(const char* text, float* number)
{
    if (text && *text && number)
        *number = (float)strtod(text, nullptr);
}

void qzStringToDouble(const char* text, double* number)
{
    if (text && *text && number)
        *number = strtod(text, nullptr);
}

void qzStringToLong(const char* text, long* number)
{
    if (text && *text && number)
        *number = strtol(text, nullptr, 10);
}

void qzStringToInt(const char* text, int* number)
{
    if (text && *text && number)
        *number = (int)strtol(text, nullptr, 10);
}

char* qzFloatToString(float number, const char* format)
{
    static char buffer[256];
    snprintf(buffer, sizeof buffer, format ? format : "%.2f", (double)number);
    return buffer;
}

char* qzDoubleToString(double number, const char* format)
{
    static char buffer[256];
    snprintf(buffer, sizeof buffer, format ? format : "%.2f", number);
    return buffer;
}

char* qzIntToString(int number)
{
    static char buffer[24];
    snprintf(buffer, sizeof buffer, "%d", number);
    return buffer;
}

char* qzLongToString(long number)
{
    static char buffer[24];
    snprintf(buffer, sizeof buffer, "%ld", number);
    return buffer;
}

static int qzHexDigitValue(char c)
{
    // Codes up to '@' count as digits, everything above as 'A' to 'F'.
    return (unsigned char)c <= 64 ? c - '0' : c - 'A' + 10;
}

int qzHexToByte(const char* hex)
{
    return qzHexDigitValue(hex[0]) * 16 + qzHexDigitValue(hex[1]);
}

void qzByteToHex(int byte, char* buf)
{
    static const char digits[] = "0123456789ABCDEF";
    buf[0] = digits[(byte >> 4) & 15];
    buf[1] = digits[byte & 15];
    buf[2] = 0;
}

static inline int qzFold(int c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

static Bool qzEqualFolded(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (qzFold((unsigned char)a[i]) != qzFold((unsigned char)b[i]))
            return FALSE;
    return TRUE;
}

Bool qzStringMatch(const char* one, const char* two, Bool subString, Bool exact)
{
    if (!one || !two)
        return FALSE;
    if (one == two)
        return TRUE;
    size_t len1 = strlen(one), len2 = strlen(two);
    if (subString) {
        if (len1 > len2)
            return FALSE;
        for (size_t i = 0; i + len1 <= len2; i++)
            if (qzEqualFolded(one, two + i, len1))
                return TRUE;
        return FALSE;
    }
    if (exact)
        return len1 == len2 && qzEqualFolded(one, two, len1);
    return qzEqualFolded(one, two, len1 < len2 ? len1 : len2);
}

Bool qzIsWild(const char* pattern)
{
    if (!pattern)
        return FALSE;
    for (; *pattern; pattern++)
        if (*pattern == '*' || *pattern == '?')
            return TRUE;
    return FALSE;
}

namespace {

// The wildcard match M(t, p): a recursive procedure whose answer depends only
// on the text and pattern positions. Plain backtracking is exponential in the
// number of '*', so every M(t, p) and every "some M(u, p) with u >= t" is
// remembered; the answers are those of the unmemoised procedure.
class qzWildMatcher
{
public:
    qzWildMatcher(const char* thePattern, const char* theText)
        : pattern(thePattern), text(theText), plen(strlen(thePattern)), tlen(strlen(theText)),
          matchMemo((tlen + 1) * (plen + 1), unknown), anyMemo((tlen + 1) * (plen + 1), unknown)
    {
    }

    Bool Match(size_t t, size_t p)
    {
        unsigned char& memo = matchMemo[t * (plen + 1) + p];
        if (memo == unknown)
            memo = Step(t, p) ? yes : no;
        return memo == yes;
    }

private:
    enum : unsigned char { unknown, no, yes };

    // Whether M(u, p) holds for some u from t to the end of the text. The
    // procedure tries u upward and stops at the first hit; the answer is the same.
    Bool AnyFrom(size_t t, size_t p)
    {
        size_t u = t;
        while (u < tlen && anyMemo[u * (plen + 1) + p] == unknown)
            u++;
        Bool found = u < tlen && anyMemo[u * (plen + 1) + p] == yes;
        while (u > t) {
            u--;
            if (!found)
                found = Match(u, p);
            anyMemo[u * (plen + 1) + p] = found ? yes : no;
        }
        return found;
    }

    Bool Step(size_t t, size_t p)
    {
        Bool matched = FALSE;
        while (p < plen && t < tlen) {
            if (qzFold((unsigned char)text[t]) == qzFold((unsigned char)pattern[p]) || pattern[p] == '?') {
                matched = TRUE;
                p++;
                t++;
            } else if (pattern[p] == '*') {
                p++;
                if (p == plen) {
                    matched = TRUE;
                    t = tlen;
                } else {
                    // The procedure goes on from the last position it tried,
                    // where the next round repeats that attempt: its answer is
                    // the answer of the attempts.
                    return AnyFrom(t, p);
                }
            } else {
                matched = FALSE;
                break;
            }
        }
        if (p == plen && t == tlen && matched)
            return TRUE;
        if (t == tlen && p < plen && pattern[p] == '*' && matched) {
            for (; p < plen; p++)
                if (pattern[p] != '*')
                    return FALSE;
            return TRUE;
        }
        return FALSE;
    }

    const char* pattern;
    const char* text;
    size_t plen;
    size_t tlen;
    std::vector<unsigned char> matchMemo;
    std::vector<unsigned char> anyMemo;
};

} // namespace

Bool qzMatchWild(const char* pattern, const char* text)
{
    if (!pattern || !text || !*pattern || !*text)
        return FALSE;
    qzWildMatcher matcher(pattern, text);
    return matcher.Match(0, 0);
}

char* qzStripMenuCodes(const char* label, char* out, int size)
{
    if (!label)
        return nullptr;
    if (!out) {
        out = qzCopyString(label);
        size = -1;
    }
    if (size == 0)
        return out;
    // The result is never longer than the label; a given size bounds it further.
    char* limit = size > 0 ? out + size - 1 : nullptr;
    // Writing never runs ahead of reading, so out may be a copy of label.
    const char* in = label;
    char* dest = out;
    while (*in && *in != '\t' && dest != limit) {
        if (*in == '&') {
            in++;
            if (*in == '&')
                *dest++ = *in++;
            continue;
        }
        *dest++ = *in++;
    }
    *dest = 0;
    return out;
}

char* qzNow()
{
    time_t now = time(nullptr);
    char* text = ctime(&now);
    if (!text)
        return nullptr;
    size_t length = strlen(text);
    if (length > 0 && text[length - 1] == '\n')
        text[length - 1] = 0;
    return text;
}
