// Storage behind clause terms: pools for terms and short texts, and the
// shared copies of the words the reader meets. Used only by the clause
// database and its reader.
#ifndef QZ_FOUNDATION_QZPROLOGPOOL_H
#define QZ_FOUNDATION_QZPROLOGPOOL_H

#include <cstddef>
#include <cstring>

#include "foundation/qzBlockPool.h"
#include "foundation/qzProlog.h"

namespace qzprolog {

// PrologTerm::textKind: where a word's or string's text lives.
enum
{
    TextHeap = 0,  // new[]
    TextShared = 1,  // a shared word, kept for the program's life: never freed
    TextPooled = 2,  // TextPooled + n: the text pool of blocks of 8 << n bytes
    // Not a text's place but the term's: the term came from an arena (TermArena), and so did its
    // text unless it is a shared word; neither is given back on its own.
    TextArena = 100
};

// Texts up to 4 KB come from pools by powers of two: long strings (notes,
// scripts) are common in clause files, and heap blocks of their size are
// slow to come by again once freed.
const int TextPoolCount = 10;
const size_t LargestPooledText = (size_t)8 << (TextPoolCount - 1);

// A narrow term's block: the fields up to next (see PrologTerm).
const size_t NarrowTermBytes = offsetof(PrologTerm, clientData);
static_assert(offsetof(PrologTerm, last) + sizeof(PrologTerm*) == sizeof(PrologTerm),
              "a wide term is a narrow one and the fields past next");

extern qzBlockPool termPool;  // wide terms
extern qzBlockPool narrowTermPool;
extern qzBlockPool textPools[TextPoolCount];  // 8, 16, 32 ... 4096 bytes

// A term's block from the pool of its width; null when no memory is left.
inline void* TakeTermBlock(PrologTerm::Width width)
{
    return width == PrologTerm::Wide ? termPool.Take() : narrowTermPool.Take();
}

// The text kind of a pooled text of the given size (terminator included): the pool of the
// smallest power of two from 8 up that holds it.
inline int TextKindFor(size_t bytes)
{
    if (bytes <= 8)
        return TextPooled;
    unsigned long long below = (unsigned long long)(bytes - 1);
    return TextPooled + (64 - __builtin_clzll(below)) - 3;
}

// NewText for a text too long for the pools; and out of memory for one that fits, fatal as for new.
char* NewLongText(size_t bytes, int& kind);
[[noreturn]] void NoTextMemory();

// A text buffer of the given size: pooled when it fits, else from new[];
// kind receives where it lives. Out of memory is fatal, as for new. Built into
// the reader, which takes one for every string.
inline char* NewText(size_t bytes, int& kind)
{
    if (bytes > LargestPooledText)
        return NewLongText(bytes, kind);
    kind = TextKindFor(bytes);
    char* text = (char*)textPools[kind - TextPooled].Take();
    if (!text)
        NoTextMemory();
    return text;
}
// A copy of the text (empty for null) from the text pools or the heap, its kind set.
char* CopyText(const char* text, int& kind);
void FreeText(char* text, int kind);

// Terms and texts of a database that gives them all back at once: taken from the ends of large
// chunks, and the chunks kept for the next arena when it is reset, so that no term is visited to be
// freed, and a file read after another finds its memory in place (fresh pages of a large file cost
// more than the reading does the first time they are touched).
class TermArena
{
public:
    TermArena() = default;
    TermArena(const TermArena&) = delete;
    TermArena& operator=(const TermArena&) = delete;
    ~TermArena() { Reset(); }

    // A block of the given size, aligned for a term; null when no memory is left.
    void* Take(size_t bytes)
    {
        bytes = (bytes + (Alignment - 1)) & ~(Alignment - 1);
        if ((size_t)(end - next) >= bytes) {
            void* block = next;
            next += bytes;
            return block;
        }
        return TakeSlow(bytes);
    }
    // Every block taken goes back at once.
    void Reset();
    // The blocks taken so far stay (until Reset); Drop gives back those taken after.
    void Hold() { held = {chunks, next, large}; }
    // The blocks taken since the last Hold (or Reset) go back at once, and the next taken lie where
    // they lay: a reader that drops each clause once it is used reads into the same few kilobytes.
    void Drop();

    // What a term needs: a narrow term of a 32-bit build takes 12 bytes, not 16.
    static const size_t Alignment = alignof(PrologTerm);

private:
    struct Chunk
    {
        Chunk* next;
        size_t bytes;  // the whole chunk, this header included
    };

    void* TakeSlow(size_t bytes);
    // The chunks down to the one kept go to the spare chunks, the long texts' blocks down to the
    // one kept are freed.
    static void GiveBack(Chunk*& chunks, Chunk* keptChunk, Chunk*& large, Chunk* keptLarge);
    Chunk* chunks = nullptr;  // newest first
    char* next = nullptr;  // the unused rest of the chunk in use
    char* end = nullptr;
    Chunk* large = nullptr;  // the blocks of long texts, newest first
    struct Held
    {
        Chunk* chunk;
        char* next;
        Chunk* large;
    } held = {nullptr, nullptr, nullptr};
};

// Set by PrologTerm's destructor for the operator delete that follows it: where the term's block
// goes back (nowhere for a term of an arena, which is given back whole).
enum
{
    DeletedToTermPool,
    DeletedToNarrowPool,
    DeletedToArena
};
extern int deletedTermGoesTo;

// A term of the width, type and text kind from the pools, its value and next null.
PrologTerm* NewPooledTerm(PrologTerm::Width width, int type, int kind);
// Narrow numbers, words and strings from the pools, for the database's own makers (the reader
// makes its own, from the pools or an arena). A text is copied.
PrologTerm* NewNarrowTerm(long number);
PrologTerm* NewNarrowTerm(float number);
PrologTerm* NewNarrowTerm(int type, const char* text);

// The hash of a word's text, taken eight bytes at a time: the scanner finds a word's end first
// and hashes a short word in one step (WordBytes, WordHashOfBytes) rather than one step per character.
const unsigned long long WordHashSeed = 0x9e3779b97f4a7c15ULL;
const unsigned long long WordHashMultiplier = 0xff51afd7ed558ccdULL;

inline unsigned long long WordHashMix(unsigned long long hash, unsigned long long bytes)
{
    return (hash ^ bytes) * WordHashMultiplier;
}

inline unsigned WordHash(const char* text, size_t n)
{
    unsigned long long hash = WordHashSeed * (n + 1);
    size_t i = 0;
    // Eight bytes at a time, the first byte lowest; the last one to eight (none for an empty
    // word) make the last step.
    auto eight = [text](size_t at) {
        unsigned long long bytes = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        memcpy(&bytes, text + at, 8);
#else
        for (int b = 0; b < 8; ++b)
            bytes |= (unsigned long long)(unsigned char)text[at + b] << (8 * b);
#endif
        return bytes;
    };
    for (; n - i > 8; i += 8)
        hash = WordHashMix(hash, eight(i));
    if (n - i == 8)
        return (unsigned)(WordHashMix(hash, eight(i)) >> 32);
    unsigned long long bytes = 0;
    for (size_t b = 0; i + b < n; ++b)
        bytes |= (unsigned long long)(unsigned char)text[i + b] << (8 * b);
    return (unsigned)(WordHashMix(hash, bytes) >> 32);
}

// The bytes of a word of up to 8 bytes as one number, the first byte lowest and the bytes past it
// left out: what WordHash takes in its one step and what a shared word of that length is known by.
// The text must be readable 8 bytes wide.
__attribute__((always_inline)) inline unsigned long long WordBytes(const char* text, size_t n)
{
    unsigned long long bytes = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    memcpy(&bytes, text, 8);
    if (n < 8)
        bytes &= (1ULL << (8 * n)) - 1;
#else
    for (size_t b = 0; b < n && b < 8; ++b)
        bytes |= (unsigned long long)(unsigned char)text[b] << (8 * b);
#endif
    return bytes;
}

// WordHash of a word of 1 to 8 bytes given as WordBytes.
__attribute__((always_inline)) inline unsigned WordHashOfBytes(unsigned long long bytes, size_t n)
{
    return (unsigned)(WordHashMix(WordHashSeed * (n + 1), bytes) >> 32);
}

// The shared words (qzProlog.cpp): an open-addressed table, at most half full.
struct SharedEntry
{
    unsigned hash;
    unsigned length;
    char* text;  // null: an empty slot
    // A word of up to 8 bytes: its WordBytes, so that it is found without reading its text.
    unsigned long long bytes;
};

extern SharedEntry* sharedTable;
extern size_t sharedMask;  // slots - 1

// The first slot for a hash: WordHash's bits are mixed already.
inline size_t SharedSlot(unsigned hash)
{
    return hash & sharedMask;
}

// Compares a shared word with a text of the same length. With wide set, 8
// bytes may be read from the text whatever its length (they may be read from
// any shared word), so a short word is compared in one step.
inline bool SameWord(const char* shared, const char* text, size_t n, bool wide)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (wide && n <= 8) {
        unsigned long long a, b;
        memcpy(&a, shared, 8);
        memcpy(&b, text, 8);
        unsigned long long mask = n == 8 ? ~0ULL : (1ULL << (8 * n)) - 1;
        return ((a ^ b) & mask) == 0;
    }
#endif
    for (size_t i = 0; i < n; ++i)
        if (shared[i] != text[i])
            return false;
    return true;
}

// Adds a word that is not in the table; null when the word is too long to
// share or the table is full.
char* AddSharedWord(const char* text, size_t n, unsigned hash);

// The shared copy of a word (n bytes, no terminator needed, hash from
// WordHash), or null when it cannot be shared.
inline char* SharedWord(const char* text, size_t n, unsigned hash, bool wide = false)
{
    if (sharedTable) {
        for (size_t slot = SharedSlot(hash);; slot = (slot + 1) & sharedMask) {
            const SharedEntry& e = sharedTable[slot];
            if (!e.text)
                break;
            if (e.hash == hash && e.length == n && SameWord(e.text, text, n, wide))
                return e.text;
        }
    }
    return AddSharedWord(text, n, hash);
}

// SharedWord for a word of 1 to 8 bytes given as WordBytes and WordHashOfBytes: a word that
// short is matched on its length and bytes alone.
inline char* SharedShortWord(const char* text, size_t n, unsigned long long bytes, unsigned hash)
{
    if (sharedTable) {
        for (size_t slot = SharedSlot(hash);; slot = (slot + 1) & sharedMask) {
            const SharedEntry& e = sharedTable[slot];
            if (!e.text)
                break;
            if (e.bytes == bytes && e.length == n)
                return e.text;
        }
    }
    return AddSharedWord(text, n, hash);
}

}  // namespace qzprolog

#endif
