// Scanner and parser of clause text.
//
// The text is scanned in place, a whole text or a file read a piece at a time
// into a buffer that grows to hold the longest command, so a token has no
// length limit; terms are built straight from the
// term pools (or the database's arena), words sharing one copy of their text
// (qzPrologPool.h). The
// parser is a hand-written shift-reduce loop with an explicit stack of open
// lists: it accepts the clause grammar, detects an error at the first token
// that cannot continue a valid command, and recovers as the classic LALR
// error scheme does (drop the unfinished command, discard tokens up to the
// next ".", do not report again until three tokens have been shifted), so
// error counts stay what users of clause files have always seen.
//
// A quoted word may span lines. Where a command holding such a word does not
// parse (or its error recovery meets one), the command is read again with
// quoted words ending on their line, so a stray quote in a damaged word does
// not pair up with a quote lines or clauses later and lose everything between.
#include "foundation/qzPrologParse.h"

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/qzProlog.h"
#include "foundation/qzPrologPool.h"

namespace {

enum TokenKind
{
    TokEnd,
    TokWord,    // bare word
    TokQuoted,  // '...' word
    TokString,  // "..." string
    TokInteger,
    TokExponent,  // the lone letter e
    TokOpen,      // (
    TokClose,     // )
    TokComma,
    TokOpenBracket,
    TokCloseBracket,
    TokEquals,
    TokPoint,
    TokStray
};

struct Token
{
    int kind;
    // The token's first character; for quoted words and strings the text between the quotes.
    const char* start;
    size_t length;
    bool decode;  // a quoted word or string holding a backslash or a line end to convert
    unsigned hash;  // a bare word: qzprolog::WordHash of its text
    // An integer: the value of its digits, its sign left out; past 2^40 it grows no more (no
    // 32-bit integer is that large).
    unsigned long long digits;
    // A bare word of at most 8 bytes with 8 readable from its start: its qzprolog::WordBytes
    // (never zero, a word's first byte being a letter); zero for other words.
    unsigned long long bytes;

    // The token's first character.
    const char* At() const { return kind == TokQuoted || kind == TokString ? start - 1 : start; }
};

// What a character starts.
enum
{
    StartsStray = 0,
    StartsZero,  // the end of the text, or a zero byte in it
    StartsBlank,
    StartsWord,  // letters and the underscore
    StartsNumber,
    StartsSign,  // + and -
    StartsSingle,  // ( ) , [ ] = and . (token kinds in ClassTable::single)
    StartsComment,  // /
    StartsQuoted,  // '
    StartsString,  // "
    StartsLineEnd  // a carriage return
};

struct ClassTable
{
    unsigned char starts[256];
    unsigned char single[256];
    unsigned char inWord[256];  // letters, digits and the underscore
    // Characters that end a run of plain characters inside quotes: the
    // quote itself, the backslash, the zero byte and the carriage return;
    // inside a quoted word also the line feed.
    unsigned char special[2][256];
    ClassTable()
    {
        memset(this, 0, sizeof(*this));
        starts[0] = StartsZero;
        starts[(unsigned char)' '] = starts[(unsigned char)'\t'] = starts[(unsigned char)'\n'] = StartsBlank;
        for (int c = 0; c < 256; ++c) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            bool digit = c >= '0' && c <= '9';
            if (letter)
                starts[c] = StartsWord;
            if (digit)
                starts[c] = StartsNumber;
            inWord[c] = letter || digit;
        }
        starts[(unsigned char)'+'] = starts[(unsigned char)'-'] = StartsSign;
        starts[(unsigned char)'/'] = StartsComment;
        starts[(unsigned char)'\''] = StartsQuoted;
        starts[(unsigned char)'"'] = StartsString;
        starts[(unsigned char)'\r'] = StartsLineEnd;
        const char singles[] = "(),[]=.";
        const int kinds[] = {TokOpen, TokClose, TokComma, TokOpenBracket, TokCloseBracket, TokEquals, TokPoint};
        for (int i = 0; singles[i]; ++i) {
            starts[(unsigned char)singles[i]] = StartsSingle;
            single[(unsigned char)singles[i]] = (unsigned char)kinds[i];
        }
        for (int q = 0; q < 2; ++q) {
            special[q][(unsigned char)(q == 0 ? '\'' : '"')] = 1;
            special[q][(unsigned char)'\\'] = special[q][0] = special[q][(unsigned char)'\r'] = 1;
        }
        special[0][(unsigned char)'\n'] = 1;  // see Quoted
    }
};

const ClassTable classes;

inline bool IsDigit(char c)
{
    return classes.starts[(unsigned char)c] == StartsNumber;
}

// The text ends in a zero byte past its length, so the scanner looks for
// the end only where it meets a zero byte.
//
// A file is read a piece at a time: its text is then the part read so far,
// and more may follow. A scan that reaches the end of such a part stops
// there and says so (Cut): the token it took there may be the start of a
// longer one, and a quote or comment may close after it, so the command
// being read must be read again once more text is in.
class Scanner
{
public:
    Scanner(const char* text, size_t length, bool fileText, bool whole)
        : p(text), from(text), end(text + length), crlf(fileText), lineWords(false), multiLineWord(nullptr),
          commentOpen(false)
    {
        Reset(text, length, whole);
    }

    // Scans a new text (whole: the end of the text is the end of the input) from its start.
    void Reset(const char* text, size_t length, bool whole)
    {
        p = from = text;
        end = text + length;
        final = whole;
        cut = false;
        commentOpen = false;
        for (int i = 0; i < 3; ++i)
            openFrom[i] = openUntil[i] = text;
    }

    // Scans again from a token's first character; with lineBound set quoted
    // words end on their line.
    void Rewind(const char* at, bool lineBound)
    {
        p = at;
        lineWords = lineBound;
        multiLineWord = nullptr;
    }

    const char* Position() const { return p; }
    // The first character of the last quoted word taken that spans lines
    // (since the last rewind), or null.
    const char* MultiLineWord() const { return multiLineWord; }
    // Whether the text ended inside a comment.
    bool CommentOpen() const { return commentOpen; }
    // Whether a scan reached the end of a text that more may follow.
    bool Cut() const { return cut; }
    // After a scan that was cut (Cut): where it began, before the blanks and comments it skipped.
    const char* From() const { return from; }

    // The next token into t. The cursor is kept in a local while a token is
    // scanned, so it stays in a register; the scan is built into each step
    // of the parser, a call per token being a good part of the cost. The
    // kinds most tokens are (punctuation, words) are tested before the rest
    // is dispatched, and a file's CR LF line ends are passed over with the
    // blanks. Where the scan began is kept only where a scan may be cut.
    __attribute__((always_inline)) void Next(Token& t)
    {
        const char* q = p;
        const char* const began = q;
        for (;;) {
            unsigned char k = classes.starts[(unsigned char)*q];
            for (;;) {
                while (k == StartsBlank)
                    k = classes.starts[(unsigned char)*++q];
                if (k != StartsLineEnd || !crlf || q[1] != '\n')
                    break;
                q += 2;
                k = classes.starts[(unsigned char)*q];
            }
            const char* s = q;
            unsigned char c = (unsigned char)*q++;
            if (k == StartsSingle) {
                p = q;
                return Set(t, classes.single[c], s, 1);
            }
            if (k == StartsWord) {
                const char* const readable = end + 1;
                while (classes.inWord[(unsigned char)*q])
                    ++q;
                size_t n = (size_t)(q - s);
                p = q;
                if (n == 1 && c == 'e')
                    return Set(t, TokExponent, s, 1);
                Set(t, TokWord, s, n);
                if (n <= 8 && readable - s >= 8) {
                    t.bytes = qzprolog::WordBytes(s, n);
                    t.hash = qzprolog::WordHashOfBytes(t.bytes, n);
                } else {
                    t.bytes = 0;
                    t.hash = qzprolog::WordHash(s, n);
                }
                return;
            }
            switch (k) {
            case StartsSign:
                if (!IsDigit(*q))
                    break;
                return Integer(t, s, q, 0);
            case StartsNumber:
                return Integer(t, s, q, c - '0');
            case StartsString:
                from = began;
                p = s;
                return Quoted(t, TokString, 1);
            case StartsQuoted:
                from = began;
                p = s;
                return Quoted(t, TokQuoted, 0);
            case StartsComment:
                if (*q == '*') {
                    from = began;
                    q = SkipComment(q + 1);
                    continue;
                }
                break;
            case StartsZero:
                if (s >= end) {
                    from = began;
                    cut = cut || !final;
                    p = s;
                    return Set(t, TokEnd, s, 0);
                }
                break;
            default:
                break;
            }
            // Any other character stands alone (a carriage return too, but
            // for the first of a file's line end).
            p = q;
            return Set(t, TokStray, s, 1);
        }
    }

private:
    static void Set(Token& t, int kind, const char* start, size_t length, bool decode = false)
    {
        t.kind = kind;
        t.start = start;
        t.length = length;
        t.decode = decode;
    }

    void Stray(Token& t) { Set(t, TokStray, p++, 1); }

    // The first character from s on that ends a run of plain characters inside quotes (the
    // classes' special table): sixteen at a time where sixteen may be read.
    const char* PlainRun(const char* s, char quote, bool lineEnds, const unsigned char* special) const
    {
#if defined(__SSE2__)
        const char* const readable = end + 1;
        const __m128i quotes = _mm_set1_epi8(quote), backslashes = _mm_set1_epi8('\\');
        const __m128i returns = _mm_set1_epi8('\r'), zeros = _mm_setzero_si128();
        const __m128i feeds = _mm_set1_epi8(lineEnds ? '\n' : quote);
        while (readable - s >= 16) {
            __m128i v = _mm_loadu_si128((const __m128i*)s);
            __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quotes), _mm_cmpeq_epi8(v, backslashes)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, returns), _mm_cmpeq_epi8(v, zeros)));
            unsigned found = (unsigned)_mm_movemask_epi8(_mm_or_si128(hit, _mm_cmpeq_epi8(v, feeds)));
            if (found)
                return s + __builtin_ctz(found);
            s += 16;
        }
#else
        (void)quote;
        (void)lineEnds;
#endif
        while (!special[(unsigned char)*s])
            ++s;
        return s;
    }

    // An integer from s, its digits from q on, their value so far given: the value is taken as
    // the digits are passed. Twelve digits stay below 2^40, where the value stops: only a longer
    // integer is taken again with the stop.
    __attribute__((always_inline)) void Integer(Token& t, const char* s, const char* q, unsigned long long value)
    {
        for (; IsDigit(*q); ++q)
            value = value * 10 + (unsigned)(*q - '0');
        if (q - s > 12) {
            value = 0;
            for (const char* d = IsDigit(*s) ? s : s + 1; d < q; ++d)
                if (value < ((unsigned long long)1 << 40))
                    value = value * 10 + (unsigned)(*d - '0');
        }
        p = q;
        Set(t, TokInteger, s, (size_t)(q - s));
        t.digits = value;
    }

    // The text after a comment whose /* lies before s; an unterminated
    // comment runs to the end of the text.
    const char* SkipComment(const char* s)
    {
        for (;;) {
            const char* star = (const char*)memchr(s, '*', (size_t)(end - s));
            if (!star || star + 1 >= end) {
                commentOpen = final;
                cut = cut || !final;
                return end;
            }
            if (star[1] == '/')
                return star + 2;
            s = star + 1;
        }
    }

    // A quoted word or a string: the quote, any characters but the quote and
    // the backslash or a backslash with any one character, and the closing
    // quote; line ends are part of it. A quote that no closing quote follows
    // is a stray character of its own, and scanning goes on right behind it,
    // so the clauses after it are read as usual. A zero byte, which no term
    // text can hold, ends the search for the closing quote. While lineWords
    // is set, a quoted word also ends on its line: a quote that would close
    // it on a later line is no closing quote (the parser's fallback for a
    // command that a multi-line word spoilt).
    //
    // A search that fails stops at a point from which no later quote of the
    // same kind can find its closing quote either: each such quote it passed
    // was the second character of a backslash pair, so a search from there
    // runs in step with this one. Remembering where that holds keeps the scan
    // linear however many open quotes a text holds.
    //
    // Kept out of line: Next is built into every step of the parser.
    __attribute__((noinline)) void Quoted(Token& t, int kind, int which)
    {
        bool lineBound = which == 0 && lineWords;
        int memo = lineBound ? 2 : which;
        if (p >= openFrom[memo] && p < openUntil[memo])
            return Stray(t);
        const unsigned char* special = classes.special[which];
        const char quote = *p;
        bool decode = false, spans = false;
        const char* s = p + 1;
        for (;;) {
            s = PlainRun(s, quote, which == 0, special);
            char c = *s;
            if (c == quote) {
                Set(t, kind, p + 1, (size_t)(s - p - 1), decode);
                t.bytes = 0;
                if (spans)
                    multiLineWord = p;
                p = s + 1;
                return;
            }
            if (c == '\0')  // the end of the text or a zero byte
                break;
            if (c == '\n') {  // only a quoted word stops here
                if (lineBound)
                    break;
                spans = true;
                ++s;
            } else if (c == '\\') {
                if (s[1] == '\0' || (lineBound && s[1] == '\n')) {
                    ++s;
                    break;
                }
                spans = spans || s[1] == '\n';
                decode = true;
                s += 2;
            } else {  // a carriage return: part of the text, or half of a line end
                decode = decode || crlf;
                ++s;
            }
        }
        if (s >= end && !final)
            cut = true;  // the closing quote may be in the text to come
        openFrom[memo] = p;
        openUntil[memo] = s;
        Stray(t);
    }

    const char* p;
    const char* from;
    const char* end;
    bool final;  // the end of the text is the end of the input
    bool cut;
    bool crlf;  // CR LF is a line end
    bool lineWords;  // quoted words end on their line
    const char* multiLineWord;
    bool commentOpen;
    // A quote at or after openFrom and before openUntil has no closing quote:
    // quoted words, strings, quoted words that end on their line.
    const char* openFrom[3];
    const char* openUntil[3];
};

// A file read a piece at a time into one buffer, which holds the command being read and what
// follows it: reading the whole file into memory first touches as many new pages as the file has,
// and on some machines a new page costs more than reading its bytes; a small buffer stays in
// the cache, and one buffer is kept from read to read.
struct Feed
{
    FILE* file;
    char* buffer;
    size_t capacity;  // the buffer's bytes, its end mark included
    size_t filled;  // the text in the buffer
    size_t total;  // bytes read from the file so far
    size_t rest;  // bytes of the file not read yet, as far as its size tells
    bool final;  // the end of the file is in
    bool failed;  // the file could not be read

    // The text from keep on goes to the front of the buffer, and as much of the file as fits
    // follows it. The buffer grows when the text kept is more than half of it: it doubles, so a
    // long command is read again only as often as the buffer doubles, and past a megabyte it
    // takes the rest of the file at once (a quote that no quote closes is looked for up to the
    // end of the file). Answers the buffer; a final Ctrl-Z, the old end mark, is cut off once the
    // end of the file is in.
    char* Refill(const char* keep)
    {
        size_t kept = (size_t)(buffer + filled - keep);
        memmove(buffer, keep, kept);
        if (kept + 1 > capacity / 2) {
            size_t grown = capacity * 2;
            if (grown > ((size_t)1 << 20) && kept + rest + 2 > grown)
                grown = kept + rest + 2;  // room to see the end of the file in the same read
            if (char* bigger = (char*)realloc(buffer, grown)) {
                buffer = bigger;
                capacity = grown;
            }
        }
        size_t room = capacity - 1 - kept;
        size_t n = room ? fread(buffer + kept, 1, room, file) : 0;
        filled = kept + n;
        total += n;
        rest = rest > n ? rest - n : 0;
        if (n < room || !room) {
            failed = ferror(file) != 0 || !room;
            final = failed || n == 0 || feof(file) != 0;
        }
        if (final && filled > 0 && buffer[filled - 1] == 0x1a)
            --filled;
        buffer[filled] = '\0';
        return buffer;
    }
};

// A term's block taken: out of memory is fatal, as for new.
inline void* Held(void* block)
{
    if (!block)
        throw std::bad_alloc();
    return block;
}

// Where the reader's terms and texts come from: the pools, as new does with the pools behind it, or
// the arena of the database read into (each term then marked as the arena's). A term's block is
// never null.
struct FromPools
{
    // Terms are cut from runs of blocks the term pools carve for the read, a run for each width:
    // taking one is a compare and an add, the pool's own checks made once a run.
    __attribute__((always_inline)) static void* Term(PrologTerm::Width width)
    {
        int w = width == PrologTerm::Wide ? 1 : 0;
        const size_t bytes = Bytes(w);
        if ((size_t)(runEnd[w] - runNext[w]) >= bytes) {
            void* block = runNext[w];
            runNext[w] += bytes;
            return block;
        }
        // Freed blocks go first, as they do for every taker.
        qzBlockPool& pool = w ? qzprolog::termPool : qzprolog::narrowTermPool;
        if (pool.HasFreed())
            return Held(pool.Take());
        return NewRun(width);
    }
    static char* Text(size_t bytes, int& kind) { return qzprolog::NewText(bytes, kind); }
    static const int TermKind = 0;
    static const int SharedKind = qzprolog::TextShared;
    static void Resume(PrologDatabase*) {}
    // At the end of a read: the blocks of the runs not handed out go back. A read from inside
    // another's handler shares the runs, and the outer read takes new ones.
    static void Finish()
    {
        for (int w = 0; w < 2; ++w) {
            (w ? qzprolog::termPool : qzprolog::narrowTermPool).GiveRun(runNext[w], runEnd[w]);
            runNext[w] = runEnd[w] = nullptr;
        }
    }

private:
    // A run's first block: from a new run, or from the pool when none can be carved.
    static __attribute__((noinline)) void* NewRun(PrologTerm::Width width)
    {
        int w = width == PrologTerm::Wide ? 1 : 0;
        qzBlockPool& pool = w ? qzprolog::termPool : qzprolog::narrowTermPool;
        pool.GiveRun(runNext[w], runEnd[w]);
        runNext[w] = runEnd[w] = nullptr;
        size_t count = RunBlocks;
        char* first = pool.TakeRun(count);
        if (!first)
            return Held(pool.Take());
        runNext[w] = first + Bytes(w);
        runEnd[w] = first + count * Bytes(w);
        return first;
    }
    // A term's block, as its pool carves them.
    static constexpr size_t Bytes(int wide) { return wide ? sizeof(PrologTerm) : qzprolog::NarrowTermBytes; }

    static const size_t RunBlocks = 256;
    static char* runNext[2];  // narrow, wide
    static char* runEnd[2];
};

char* FromPools::runNext[2] = {nullptr, nullptr};
char* FromPools::runEnd[2] = {nullptr, nullptr};

struct FromArena
{
    static qzprolog::TermArena* arena;  // set for the read

    static void* Term(PrologTerm::Width width)
    {
        return Held(arena->Take(width == PrologTerm::Wide ? sizeof(PrologTerm) : qzprolog::NarrowTermBytes));
    }
    static char* Text(size_t bytes, int& kind)
    {
        kind = qzprolog::TextArena;
        char* text = (char*)arena->Take(bytes);
        if (!text)
            throw std::bad_alloc();
        return text;
    }
    static const int TermKind = qzprolog::TextArena;
    static const int SharedKind = qzprolog::TextArena;
    // After a clause went to the database: a sink that read another arena's file meanwhile set
    // the arena of that read.
    static void Resume(PrologDatabase* database) { arena = database->Arena(); }
    static void Finish() {}
};

qzprolog::TermArena* FromArena::arena = nullptr;

// Lists are wide; numbers, words and strings narrow, but for a clause's functor word (which a
// loader may give client data).
template <class From> inline PrologTerm* NewTerm(int type, int kind, PrologTerm::Width width = PrologTerm::Narrow)
{
    return ::new (From::Term(width)) PrologTerm(width, type, kind);
}

template <class From> inline PrologTerm* NewInteger(long number)
{
    PrologTerm* term = NewTerm<From>(PrologInteger, From::TermKind);
    term->value.integer = number;
    return term;
}

template <class From> inline PrologTerm* NewReal(float number)
{
    PrologTerm* term = NewTerm<From>(PrologReal, From::TermKind);
    term->value.real = number;
    return term;
}

template <class From> inline PrologTerm* NewList()
{
    return NewTerm<From>(PrologList, From::TermKind, PrologTerm::Wide);
}

template <class From>
inline PrologTerm* NewText(int type, char* text, int kind, PrologTerm::Width width = PrologTerm::Narrow)
{
    PrologTerm* term = NewTerm<From>(type, kind, width);
    term->value.text = text;
    return term;
}

inline void Link(PrologTerm* list, PrologTerm* element)
{
    if (list->value.first)
        list->last->next = element;
    else
        list->value.first = element;
    list->last = element;
}

// Copies fewer than sixteen bytes, in two overlapping pieces of the largest power of two they
// hold (no call, and no loop byte by byte).
inline void CopyShort(char* to, const char* from, size_t n)
{
    if (n >= 8) {
        unsigned long long a, b;
        memcpy(&a, from, 8);
        memcpy(&b, from + n - 8, 8);
        memcpy(to, &a, 8);
        memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
        unsigned a, b;
        memcpy(&a, from, 4);
        memcpy(&b, from + n - 4, 4);
        memcpy(to, &a, 4);
        memcpy(to + n - 4, &b, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// The text of a quoted word or string: a backslash before the token's own
// quote or before a backslash gives that character; in a quoted word a
// backslash before n gives a line end (as the writer puts them, so the word
// stays on its line). Before anything
// else a backslash stays with it. In a file's text a CR LF pair is one line
// end. Bytes up to readable may be read (the text and its end mark).
template <class From>
PrologTerm* NewQuotedText(int type, const Token& t, bool fileText, const char* readable, PrologTerm::Width width = PrologTerm::Narrow)
{
    int kind;
    char* text = From::Text(t.length + 1, kind);
    char quote = t.kind == TokQuoted ? '\'' : '"';
    char* out = text;
    const char* s = t.start;
    const char* end = t.start + t.length;
#if defined(__SSE2__)
    // Runs without a backslash (or a carriage return in a file's text) go sixteen bytes at a
    // time, where sixteen may be read and written: the text is never longer than the token.
    char* const outEnd = text + t.length + 1;
    const __m128i backslashes = _mm_set1_epi8('\\');
    const __m128i returns = _mm_set1_epi8(fileText ? '\r' : '\\');
#else
    (void)readable;
#endif
    while (s < end) {
#if defined(__SSE2__)
        if (readable - s >= 16) {
            __m128i v = _mm_loadu_si128((const __m128i*)s);
            unsigned found =
                (unsigned)_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, backslashes), _mm_cmpeq_epi8(v, returns)));
            size_t run = found ? (size_t)__builtin_ctz(found) : 16;
            if (run > (size_t)(end - s))
                run = (size_t)(end - s);
            // The run copied: sixteen bytes at once where they fit (the text is never longer than
            // the token), else in two overlapping halves.
            if (outEnd - out >= 16)
                _mm_storeu_si128((__m128i*)out, v);
            else
                CopyShort(out, s, run);
            s += run;
            out += run;
            if (run == 16 || s >= end)
                continue;
        }
#endif
        if (*s == '\\' && s + 1 < end && (s[1] == quote || s[1] == '\\')) {
            *out++ = s[1];
            s += 2;
        } else if (*s == '\\' && quote == '\'' && s + 1 < end && s[1] == 'n') {
            *out++ = '\n';
            s += 2;
        } else if (*s == '\r' && fileText && s + 1 < end && s[1] == '\n') {
            *out++ = '\n';
            s += 2;
        } else
            *out++ = *s++;
    }
    *out = '\0';
    return NewText<From>(type, text, kind, width);
}

// A word or string holding a copy of the token's text as it stands.
template <class From> PrologTerm* NewCopiedText(int type, const Token& t, PrologTerm::Width width = PrologTerm::Narrow)
{
    int kind;
    char* text = From::Text(t.length + 1, kind);
    memcpy(text, t.start, t.length);
    text[t.length] = '\0';
    return NewText<From>(type, text, kind, width);
}

// A word, bare or quoted: the shared copy of its text where there is one.
// Bytes up to readable may be read (the text and its end mark).
template <class From>
__attribute__((noinline)) PrologTerm* NewLongWord(const Token& t, bool fileText, const char* readable,
                                                  PrologTerm::Width width)
{
    if (t.decode)
        return NewQuotedText<From>(PrologWord, t, fileText, readable, width);
    unsigned hash = t.kind == TokWord ? t.hash : qzprolog::WordHash(t.start, t.length);
    if (char* shared = qzprolog::SharedWord(t.start, t.length, hash, readable - t.start >= 8))
        return NewText<From>(PrologWord, shared, From::SharedKind, width);
    return NewCopiedText<From>(PrologWord, t, width);
}

// The same, most words being bare and short: those are found by their bytes (the scanner's
// Token::bytes), their text not read again, and built into the parser; the rest are NewLongWord's.
template <class From>
__attribute__((always_inline)) inline PrologTerm* NewWord(const Token& t, bool fileText, const char* readable,
                                                         PrologTerm::Width width = PrologTerm::Narrow)
{
    if (t.bytes) {
        if (char* shared = qzprolog::SharedShortWord(t.start, t.length, t.bytes, t.hash))
            return NewText<From>(PrologWord, shared, From::SharedKind, width);
        return NewCopiedText<From>(PrologWord, t, width);
    }
    return NewLongWord<From>(t, fileText, readable, width);
}

template <class From> PrologTerm* NewString(const Token& t, bool fileText, const char* readable)
{
    if (t.decode)
        return NewQuotedText<From>(PrologString, t, fileText, readable);
    return NewCopiedText<From>(PrologString, t);
}

inline bool IsWord(int kind)
{
    return kind == TokWord || kind == TokQuoted;
}

// The text of one token, as the number rules see it.
struct Span
{
    const char* start;
    size_t length;
    unsigned long long digits;  // the integer token's Token::digits
};

// A mantissa below 2^53 times a power of ten up to 22: both are exact in a double, so one multiply
// or divide gives the correctly rounded double that a full conversion gives. FALSE beyond that power.
inline bool ScaledDecimal(unsigned long long mantissa, long scale, bool negative, double& result)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (mantissa == 0)
        result = 0.0;
    else if (scale >= 0 && scale <= 22)
        result = (double)mantissa * powers[scale];
    else if (scale < 0 && scale >= -22)
        result = (double)mantissa / powers[-scale];
    else
        return false;
    if (negative)
        result = -result;
    return true;
}

// The most common decimals, from the values their integer tokens took as they were scanned: a
// whole part and fraction of at most twelve digits each and fifteen together, whose mantissa is
// then below 2^53, and a power of ten up to 22 (once the fraction's last zeros are left out, as
// QuickDecimal does) give the same exact operands as QuickDecimal and so the same rounding.
// FALSE leaves the number to QuickDecimal.
inline bool DecimalOfTokens(const Span& whole, const Span* fraction, const Span* exponent, double& result)
{
    static const unsigned long long tens[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                              10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                              100000000000ULL, 1000000000000ULL};
    bool negative = whole.start[0] == '-';
    size_t wholeDigits = whole.length - (IsDigit(whole.start[0]) ? 0 : 1);
    size_t fractionDigits = fraction ? fraction->length : 0;
    if (wholeDigits > 12 || fractionDigits > 12 || wholeDigits + fractionDigits > 15)
        return false;
    long scale = -(long)fractionDigits;
    if (exponent) {
        bool signedExponent = !IsDigit(exponent->start[0]);
        if (exponent->length - (signedExponent ? 1 : 0) > 4)
            return false;
        scale += exponent->start[0] == '-' ? -(long)exponent->digits : (long)exponent->digits;
    }
    size_t zeros = 0;
    while (zeros < fractionDigits && fraction->start[fractionDigits - 1 - zeros] == '0')
        ++zeros;
    unsigned long long mantissa = whole.digits * tens[fractionDigits] + (fraction ? fraction->digits : 0);
    if (mantissa != 0 && scale + (long)zeros > 22)
        return false;
    return ScaledDecimal(mantissa, scale, negative, result);
}

// The common short decimals without the C library, from their text: up to 15
// significant digits (ScaledDecimal). FALSE leaves the number to the full
// conversion.
bool QuickDecimal(Span whole, const Span* fraction, const Span* exponent, double& result)
{
    const char* s = whole.start;
    const char* end = s + whole.length;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    uint64_t mantissa = 0;
    int digits = 0;
    auto take = [&](const char* p, const char* stop) {
        for (; p < stop; ++p) {
            if (digits == 0 && *p == '0')
                continue;  // leading zeros carry nothing
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + (uint64_t)(*p - '0');
        }
        return true;
    };
    if (!take(s, end))
        return false;
    long scale = 0;
    if (fraction) {
        // Zeros after the last significant digit of the fraction are skipped too.
        const char* f = fraction->start;
        const char* stop = f + fraction->length;
        while (stop > f && stop[-1] == '0')
            --stop;
        if (!take(f, stop))
            return false;
        scale = -(long)(stop - f);
    }
    if (exponent) {
        const char* e = exponent->start;
        const char* stop = e + exponent->length;
        bool minus = false;
        if (*e == '+' || *e == '-')
            minus = *e++ == '-';
        if (stop - e > 4)
            return false;
        long x = 0;
        for (; e < stop; ++e)
            x = x * 10 + (*e - '0');
        scale += minus ? -x : x;
    }
    return ScaledDecimal(mantissa, scale, negative, result);
}

struct Frame
{
    PrologTerm* list;
    int close;              // the token that closes it
    PrologTerm* attribute;  // when set: the attribute ("=", name) whose value the finished list is
};

// The open lists, innermost last: as deep as lists may nest, so that opening one is a store and
// no check of room (every clause opens one and most open more).
struct OpenLists
{
    Frame frames[PrologMaxNesting];
    int count = 0;

    bool empty() const { return count == 0; }
    int size() const { return count; }
    Frame& back() { return frames[count - 1]; }
    void push_back(const Frame& f) { frames[count++] = f; }
    void pop_back() { --count; }
    void clear() { count = 0; }
    Frame* begin() { return frames; }
    Frame* end() { return frames + count; }
};

template <class From> class Parser
{
public:
    // With a feed the text is the part of a file read so far, and the feed reads the rest.
    Parser(PrologDatabase* db, const char* text, size_t textLength, bool isFileText, Feed* more = nullptr)
        : database(db), scanner(text, textLength, isFileText, !more || more->final), fileText(isFileText),
          readable(text + textLength + 1), length(textLength), feed(more), errorFlag(0), lost(0), lineWordsOnly(false)
    {
        equalsText = qzprolog::SharedWord("=", 1, qzprolog::WordHash("=", 1));
    }

    ~Parser()
    {
        DropCommand();
        From::Finish();
    }

    int Run()
    {
        const char* at = scanner.Position();
        for (;;) {
            // One command, from its first token.
            bool lineBound = false;
            for (;;) {
                scanner.Rewind(at, lineBound || lineWordsOnly);
                scanner.Next(look);
                if (look.kind == TokEnd) {
                    if (!scanner.Cut())
                        return 0;
                    at = Refill(at);
                    continue;
                }
                int flagBefore = errorFlag;
                if (Command()) {
                    // A command shifts two tokens at the least: none is left to wait for.
                    errorFlag = 0;
                    break;
                }
                // Error recovery: drop the command, skip to the next ".".
                DropCommand();
                int reports = errorFlag == 0 || Shifted(at, lineBound || lineWordsOnly, errorFlag) >= errorFlag ? 1 : 0;
                errorFlag = ShiftsAfterError;
                while (look.kind != TokPoint && look.kind != TokEnd)
                    scanner.Next(look);
                if (scanner.Cut()) {
                    // What failed may read once the rest of the command is in.
                    errorFlag = flagBefore;
                    at = Refill(at);
                    continue;
                }
                if (!lineBound && !lineWordsOnly && ReadAgain(at)) {
                    lineBound = true;
                    errorFlag = flagBefore;
                    continue;
                }
                if (reports)
                    database->ReportError(2, "syntax error");
                if (look.kind == TokEnd)
                    return 1;
                Shift();
                --errorFlag;
                database->ReportError(2, "syntax error");
                break;
            }
            // The command is done; a cut can only be in the token after its ".".
            at = scanner.Cut() ? Refill(scanner.From()) : look.At();
        }
    }

    // Whether the text ended inside a comment.
    bool CommentOpen() const { return scanner.CommentOpen(); }

private:
    // Keeps the text from keep on and reads more of the file after it; answers where the kept
    // text now begins. At the end of the file the text is whole.
    const char* Refill(const char* keep)
    {
        const char* text = feed->Refill(keep);
        scanner.Reset(text, feed->filled, feed->final);
        readable = text + feed->filled + 1;
        length = feed->total;
        return text;
    }

    // Whether a command that failed is read again with quoted words ending
    // on their line: when it holds a quoted word that spans lines (taken in
    // the command or in its error recovery). The reading that failed is work
    // lost; should it grow beyond twice the text, quoted words end on their
    // line for the rest of it, which keeps a damaged text linear.
    bool ReadAgain(const char* unit)
    {
        const char* word = scanner.MultiLineWord();
        if (!word || word < unit)
            return false;
        lost += (size_t)(scanner.Position() - unit);
        lineWordsOnly = lost > 2 * length + 65536;
        return true;
    }

    // Takes the token, reading the next (the scanner built in).
    __attribute__((always_inline)) void Shift() { scanner.Next(look); }

    // How many tokens a command from at shifted before the lookahead, counting up to most: read
    // again only after an error, so that a shift need not count (errorFlag is the count at the
    // command's start, and a command read whole always leaves none).
    int Shifted(const char* at, bool lineBound, int most) const
    {
        Scanner again = scanner;
        again.Rewind(at, lineBound);
        Token t;
        int shifted = 0;
        while (shifted < most) {
            again.Next(t);
            if (t.kind == TokEnd || t.At() >= look.At())
                break;
            ++shifted;
        }
        return shifted;
    }

    void DropCommand()
    {
        for (Frame& f : stack) {
            delete f.list;
            delete f.attribute;
        }
        stack.clear();
    }

    __attribute__((always_inline)) bool Open(PrologTerm* list, int close, PrologTerm* attribute)
    {
        if ((int)stack.size() >= PrologMaxNesting) {
            delete list;
            delete attribute;
            return false;
        }
        Frame f = {list, close, attribute};
        stack.push_back(f);
        return true;
    }

    void Hand(PrologTerm* clause)
    {
        database->Append(clause);
        From::Resume(database);
    }

    // Terms are made as their first token is met, before the next token
    // tells what they are part of; a syntax error drops what was made.
    __attribute__((always_inline)) PrologTerm* Word(PrologTerm::Width width = PrologTerm::Narrow)
    {
        return NewWord<From>(look, fileText, readable, width);
    }

    // The attribute ("=", name), waiting for its value.
    __attribute__((always_inline)) PrologTerm* StartAttribute(PrologTerm* name)
    {
        PrologTerm* a = NewList<From>();
        PrologTerm* head = equalsText ? NewText<From>(PrologWord, equalsText, From::SharedKind) : UnsharedEquals();
        a->value.first = head;
        head->next = name;
        a->last = name;
        return a;
    }

    // The "=" of an attribute when the shared words are full.
    static __attribute__((noinline)) PrologTerm* UnsharedEquals()
    {
        static const Token equals = {TokWord, "=", 1, false, qzprolog::WordHash("=", 1), 0, 0};
        return NewWord<From>(equals, false, equals.start + 2);
    }

    static PrologTerm* EndAttribute(PrologTerm* attribute, PrologTerm* value)
    {
        Link(attribute, value);
        return attribute;
    }

    // One command, from its first token to its ".". FALSE on a syntax error,
    // with the offending token as the lookahead.
    bool Command()
    {
        if (IsWord(look.kind)) {
            PrologTerm* functor = Word(PrologTerm::Wide);
            Shift();
            if (look.kind != TokPoint && look.kind != TokOpen) {
                delete functor;
                return false;
            }
            PrologTerm* clause = NewList<From>();
            Link(clause, functor);
            if (look.kind == TokPoint) {
                Shift();
                Hand(clause);
                return true;
            }
            Shift();
            Open(clause, TokClose, nullptr);
        } else if (look.kind == TokOpenBracket) {
            Shift();
            Open(NewList<From>(), TokCloseBracket, nullptr);
        } else
            return false;

        // Inside an argument list: at the start of an argument (or its end).
        for (;;) {
            if (look.kind == stack.back().close) {
                if (!CloseList())
                    return false;
                if (stack.empty())
                    return true;
                continue;
            }
            PrologTerm* attribute = nullptr;
            if (IsWord(look.kind)) {
                PrologTerm* word = Word();
                Shift();
                if (look.kind == TokEquals) {
                    attribute = StartAttribute(word);
                    Shift();
                } else if (look.kind == TokOpen) {
                    PrologTerm* term = NewList<From>();
                    Link(term, word);
                    Shift();
                    if (!Open(term, TokClose, nullptr))
                        return false;
                    continue;
                } else {
                    Link(stack.back().list, word);
                    if (!AfterArgument())
                        return false;
                    if (stack.empty())
                        return true;
                    continue;
                }
            }
            // A value, the value of the attribute when one is pending.
            PrologTerm* value = nullptr;
            switch (look.kind) {
            case TokWord:
            case TokQuoted: {
                PrologTerm* word = Word();
                Shift();
                if (look.kind == TokOpen) {
                    PrologTerm* term = NewList<From>();
                    Link(term, word);
                    Shift();
                    if (!Open(term, TokClose, attribute))
                        return false;
                    continue;
                }
                value = word;
                break;
            }
            case TokString:
                value = NewString<From>(look, fileText, readable);
                Shift();
                break;
            case TokInteger:
                value = Number();
                break;
            case TokOpenBracket:
                Shift();
                if (!Open(NewList<From>(), TokCloseBracket, attribute))
                    return false;
                continue;
            default:
                break;
            }
            if (!value) {
                delete attribute;
                return false;
            }
            Link(stack.back().list, attribute ? EndAttribute(attribute, value) : value);
            if (!AfterArgument())
                return false;
            if (stack.empty())
                return true;
        }
    }

    // After an argument: a comma, or the end of the list.
    __attribute__((always_inline)) bool AfterArgument()
    {
        if (look.kind == TokComma) {
            Shift();
            return true;
        }
        if (look.kind == stack.back().close)
            return CloseList();
        return false;
    }

    // The lookahead closes the innermost list: hand it to its parent, or
    // complete the command with its ".".
    bool CloseList()
    {
        Shift();
        Frame f = stack.back();
        stack.pop_back();
        PrologTerm* done = f.attribute ? EndAttribute(f.attribute, f.list) : f.list;
        if (!stack.empty()) {
            Link(stack.back().list, done);
            if (look.kind == TokComma || look.kind == stack.back().close)
                return AfterArgument();
            return false;
        }
        if (look.kind != TokPoint) {
            delete done;
            return false;
        }
        Shift();
        Hand(done);
        return true;
    }

    // integer, integer "." integer, integer e integer or
    // integer "." integer e integer. Null on a syntax error.
    __attribute__((always_inline)) PrologTerm* Number()
    {
        Span whole = {look.start, look.length, look.digits};
        unsigned long long digits = look.digits;
        Shift();
        if (look.kind != TokPoint && look.kind != TokExponent) {
            // Within the 32-bit range, else no number.
            bool negative = whole.start[0] == '-';
            if (digits > (negative ? 2147483648ULL : 2147483647ULL))
                return nullptr;
            return NewInteger<From>(negative ? (long)(0 - (long long)digits) : (long)digits);
        }
        Span fraction = {nullptr, 0, 0}, exponent = {nullptr, 0, 0};
        bool hasFraction = false, hasExponent = false;
        if (look.kind == TokPoint) {
            Shift();
            if (look.kind != TokInteger)
                return nullptr;
            fraction = {look.start, look.length, look.digits};
            hasFraction = true;
            Shift();
        }
        if (look.kind == TokExponent) {
            Shift();
            if (look.kind != TokInteger)
                return nullptr;
            exponent = {look.start, look.length, look.digits};
            hasExponent = true;
            Shift();
        }
        // The mantissa is the two texts joined by a point; a signed fraction
        // ends the number at the point, as a decimal conversion of the
        // joined text does.
        if (hasFraction && (fraction.start[0] == '+' || fraction.start[0] == '-'))
            hasFraction = false;
        double d;
        const Span* fractionSpan = hasFraction ? &fraction : nullptr;
        const Span* exponentSpan = hasExponent ? &exponent : nullptr;
        if (DecimalOfTokens(whole, fractionSpan, exponentSpan, d) ||
            QuickDecimal(whole, fractionSpan, exponentSpan, d)) {
            float f = (float)d;
            if (!std::isfinite(f))
                return nullptr;
            return NewReal<From>(f);
        }
        numberText.assign(whole.start, whole.length);
        if (hasFraction) {
            numberText += '.';
            numberText.append(fraction.start, fraction.length);
        }
        if (hasExponent) {
            numberText += 'e';
            numberText.append(exponent.start, exponent.length);
        }
        d = strtod(numberText.c_str(), nullptr);
        float f = (float)d;
        if (!std::isfinite(f))
            return nullptr;  // outside the single-precision range
        return NewReal<From>(f);
    }

    PrologDatabase* database;
    Scanner scanner;
    bool fileText;
    const char* readable;  // the end of the text and its end mark
    size_t length;
    Feed* feed;
    char* equalsText;  // the shared "=", or null
    Token look;
    // Tokens to shift, from the start of the command being read, before an error is reported again.
    int errorFlag;
    static const int ShiftsAfterError = 3;
    size_t lost;  // text read by readings that failed and were read again
    bool lineWordsOnly;
    OpenLists stack;
    std::string numberText;
};

}  // namespace

namespace {

template <class From>
int Parse(PrologDatabase* database, const char* text, size_t length, bool fileText, bool* commentOpen,
          Feed* feed = nullptr)
{
    Parser<From> parser(database, text, length, fileText, feed);
    int result = parser.Run();
    if (commentOpen)
        *commentOpen = parser.CommentOpen();
    return result;
}

}  // namespace

int PrologParse(PrologDatabase* database, const char* text, size_t length, bool fileText, bool* commentOpen)
{
    if (qzprolog::TermArena* arena = database->Arena()) {
        FromArena::arena = arena;
        return Parse<FromArena>(database, text, length, fileText, commentOpen);
    }
    return Parse<FromPools>(database, text, length, fileText, commentOpen);
}

namespace {

// The buffer of the last file read, kept for the next (a read from inside another's handler
// finds it taken and makes its own).
char* spareBuffer = nullptr;
size_t spareCapacity = 0;

}  // namespace

int PrologParseFile(PrologDatabase* database, FILE* file, size_t chunkBytes, bool* commentOpen, bool* readFailed)
{
    if (chunkBytes < 1)
        chunkBytes = 1;
    Feed feed = {file, nullptr, chunkBytes + 1, 0, 0, 0, false, false};
    long at = ftell(file);
    if (at >= 0 && fseek(file, 0, SEEK_END) == 0) {
        long size = ftell(file);
        if (size > at)
            feed.rest = (size_t)(size - at);
        fseek(file, at, SEEK_SET);
    }
    if (spareBuffer && spareCapacity == feed.capacity) {
        feed.buffer = spareBuffer;
        spareBuffer = nullptr;
    } else
        feed.buffer = (char*)malloc(feed.capacity);
    int result = 1;
    if (feed.buffer) {
        const char* text = feed.Refill(feed.buffer);
        if (qzprolog::TermArena* arena = database->Arena()) {
            FromArena::arena = arena;
            result = Parse<FromArena>(database, text, feed.filled, true, commentOpen, &feed);
        } else
            result = Parse<FromPools>(database, text, feed.filled, true, commentOpen, &feed);
    } else
        feed.failed = true;
    if (readFailed)
        *readFailed = feed.failed;
    if (feed.buffer && !spareBuffer && feed.capacity == chunkBytes + 1) {
        free(spareBuffer);
        spareBuffer = feed.buffer;
        spareCapacity = feed.capacity;
    } else
        free(feed.buffer);
    return result;
}
