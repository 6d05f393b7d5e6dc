#include "textwidgets/media/qzWordBreakMap.h"

#include <cstdlib>
#include <cstring>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzWordBreakMap, qzObject)

// Only the ASCII letters and digits count: the map is the same under every code page.
static Bool qzIsAsciiAlphanumeric(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

static Bool qzIsBlank(int c) { return c == ' ' || (c >= 9 && c <= 13); }

qzWordBreakMap::qzWordBreakMap() : useCount(0)
{
    memset(map, 0, sizeof(map));
    for (int c = 0; c < 256; c++) {
        if (qzIsAsciiAlphanumeric(c))
            map[c] = 7;
        else if (!qzIsBlank(c))
            map[c] = 2;
    }
    map['-'] -= 2;
}

void qzWordBreakMap::SetClass(int code, int value)
{
    if (code >= 0 && code < 256)
        map[code] = (signed char)value;
}

int qzWordBreakMap::GetClass(int code) const { return code >= 0 && code < 256 ? map[code] : 0; }

void qzWordBreakMap::AdjustUseCount(int up)
{
    if (up)
        useCount++;
    else if (useCount > 0)
        useCount--;
}

Bool qzWordBreakMap::IsWordCharacter(int character, int reason) const
{
    return character >= 0 && (GetClass(character & 0xFF) & reason) != 0;
}

namespace {

// Reads around a position, refusing to pass a newline once the allowance is spent.
struct BoundedReader {
    qzCharacterReader read;
    void* data;
    int newlinesLeft;
    Bool atLimit;

    // Whether the scan may step from p back to p - 1; atLimit says when it may not.
    Bool CanStepBack(int p)
    {
        int c = p > 0 ? read(data, p - 1) : -1;
        atLimit = c < 0 || (c == '\n' && newlinesLeft <= 0);
        if (c == '\n' && !atLimit)
            newlinesLeft--;
        return !atLimit;
    }
    // The character at p when the scan may read it, else -1.
    int At(int p)
    {
        int c = read(data, p);
        if (c == '\n') {
            if (newlinesLeft <= 0)
                return -1;
            newlinesLeft--;
        }
        return c;
    }
};

}  // namespace

void qzWordBreakMap::FindWordBounds(qzCharacterReader read, void* data, int* start, int* end, int reason) const
{
    if (!read)
        return;
    int extra = reason == qzWORD_BREAK_FOR_CARET ? 1 : 0;
    if (start) {
        int from = *start, p = from;
        BoundedReader back = {read, data, extra, FALSE};
        // The character after the start belongs to its paragraph unless it is the newline that
        // ends it.
        int after = read(data, from);
        auto inWord = [&](int at) {
            int c = at == from ? after : read(data, at);
            return (at != from || c != '\n') && IsWordCharacter(c, reason);
        };
        if (inWord(p) && back.CanStepBack(p))
            p--;
        if (reason != 4)
            while (!inWord(p) && back.CanStepBack(p))
                p--;
        while (inWord(p) && back.CanStepBack(p))
            p--;
        // Stopped on what separates words: the word starts after it. At the limit of the scan
        // (the paragraph's start or the text's) blanks keep the scan there, but the newline of
        // an empty paragraph does not: the word starts after it.
        if (p != from && !inWord(p) && (!back.atLimit || read(data, p) == '\n'))
            p++;
        *start = p;
    }
    if (end) {
        int p = *end;
        BoundedReader forward = {read, data, extra, FALSE};
        int c;
        while ((c = forward.At(p)) >= 0 && !IsWordCharacter(c, reason))
            p++;
        while ((c = forward.At(p)) >= 0 && IsWordCharacter(c, reason))
            p++;
        *end = p;
    }
}

// ---- The default map ----

static qzWordBreakMap* qzDefaultMap = nullptr;

static void qzDeleteDefaultMap()
{
    delete qzDefaultMap;
    qzDefaultMap = nullptr;
}

qzWordBreakMap* qzGetDefaultWordBreakMap()
{
    if (!qzDefaultMap) {
        qzDefaultMap = new qzWordBreakMap;
        atexit(qzDeleteDefaultMap);
    }
    return qzDefaultMap;
}

namespace {
// Made while the program starts, before any buffer asks for it.
struct DefaultMapMaker {
    DefaultMapMaker() { qzGetDefaultWordBreakMap(); }
} defaultMapMaker;
}  // namespace
