// Scanner and parser of clause text.
//
// The text is scanned in place (the read operations hold the whole file in
// memory), so a token has no length limit. The parser is a hand-written
// shift-reduce loop with an explicit stack of open lists: it accepts the
// clause grammar, detects an error at the first token that cannot continue
// a valid command, and recovers as the classic LALR error scheme does (drop
// the unfinished command, discard tokens up to the next ".", do not report
// again until three tokens have been shifted), so error counts stay what
// users of clause files have always seen.
#include "foundation/qzPrologParse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/qzProlog.h"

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
    const char* start;  // for quoted words and strings: the text between the quotes
    size_t length;
    bool escaped;  // a quoted word or string holding a backslash
};

// Character classes.
enum
{
    ClassOther = 0,
    ClassBlank = 1,
    ClassLetter = 2,  // letters and the underscore
    ClassDigit = 3
};

struct ClassTable
{
    unsigned char of[256];
    ClassTable()
    {
        memset(of, ClassOther, sizeof(of));
        of[(unsigned char)' '] = of[(unsigned char)'\t'] = of[(unsigned char)'\n'] = ClassBlank;
        for (int c = 'a'; c <= 'z'; ++c)
            of[c] = ClassLetter;
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = ClassLetter;
        of[(unsigned char)'_'] = ClassLetter;
        for (int c = '0'; c <= '9'; ++c)
            of[c] = ClassDigit;
    }
};

const ClassTable classes;

inline int ClassOf(char c)
{
    return classes.of[(unsigned char)c];
}

class Scanner
{
public:
    Scanner(const char* text, size_t length) : p(text), end(text + length) {}

    Token Next()
    {
        for (;;) {
            if (p >= end)
                return Make(TokEnd, p, 0);
            char c = *p;
            switch (ClassOf(c)) {
            case ClassBlank:
                ++p;
                continue;
            case ClassLetter: {
                const char* s = p++;
                while (p < end && ClassOf(*p) >= ClassLetter)
                    ++p;
                if (p - s == 1 && c == 'e')
                    return Make(TokExponent, s, 1);
                return Make(TokWord, s, (size_t)(p - s));
            }
            case ClassDigit:
                return Integer(p);
            default:
                break;
            }
            switch (c) {
            case '/':
                if (p + 1 < end && p[1] == '*') {
                    SkipComment();
                    continue;
                }
                return Stray();
            case '+':
            case '-':
                if (p + 1 < end && ClassOf(p[1]) == ClassDigit)
                    return Integer(p);
                return Stray();
            case '\'':
                return Quoted(TokQuoted, '\'');
            case '"':
                return Quoted(TokString, '"');
            case '(':
                return Single(TokOpen);
            case ')':
                return Single(TokClose);
            case ',':
                return Single(TokComma);
            case '[':
                return Single(TokOpenBracket);
            case ']':
                return Single(TokCloseBracket);
            case '=':
                return Single(TokEquals);
            case '.':
                return Single(TokPoint);
            default:
                return Stray();
            }
        }
    }

private:
    static Token Make(int kind, const char* start, size_t length, bool escaped = false)
    {
        Token t;
        t.kind = kind;
        t.start = start;
        t.length = length;
        t.escaped = escaped;
        return t;
    }

    Token Single(int kind) { return Make(kind, p++, 1); }
    Token Stray() { return Make(TokStray, p++, 1); }

    Token Integer(const char* s)
    {
        p = s + 1;  // the sign or the first digit
        while (p < end && ClassOf(*p) == ClassDigit)
            ++p;
        return Make(TokInteger, s, (size_t)(p - s));
    }

    // An unterminated comment runs to the end of the text.
    void SkipComment()
    {
        const char* s = p + 2;
        for (;;) {
            const char* star = (const char*)memchr(s, '*', (size_t)(end - s));
            if (!star || star + 1 >= end) {
                p = end;
                return;
            }
            if (star[1] == '/') {
                p = star + 2;
                return;
            }
            s = star + 1;
        }
    }

    // A quoted word or a string: any characters but the quote and the
    // backslash, or a backslash with any one character. An unterminated one
    // takes the rest of the text as one stray token (so the error is counted
    // once and a stray quote cannot make the scan quadratic); a zero byte,
    // which no term text can hold, makes the token stray up to there.
    Token Quoted(int kind, char quote)
    {
        const char* s = p + 1;
        bool escaped = false;
        while (s < end) {
            char c = *s;
            if (c == quote) {
                Token t = Make(kind, p + 1, (size_t)(s - p - 1), escaped);
                p = s + 1;
                return t;
            }
            if (c == '\\') {
                escaped = true;
                s += 2;
                continue;
            }
            if (c == '\0') {
                Token t = Make(TokStray, p, (size_t)(s - p));
                p = s + 1;
                return t;
            }
            ++s;
        }
        Token t = Make(TokStray, p, (size_t)(end - p));
        p = end;
        return t;
    }

    const char* p;
    const char* end;
};

// The text of a quoted word or string: a backslash before the token's own
// quote or before a backslash gives that character; before anything else it
// stays with it.
char* DecodeText(const Token& t)
{
    char* text = PrologTerm::NewPooledText(t.length + 1);
    if (!t.escaped) {
        memcpy(text, t.start, t.length);
        text[t.length] = '\0';
        return text;
    }
    char quote = t.kind == TokQuoted ? '\'' : '"';
    char* out = text;
    const char* s = t.start;
    const char* end = t.start + t.length;
    while (s < end) {
        if (*s == '\\' && s + 1 < end && (s[1] == quote || s[1] == '\\')) {
            *out++ = s[1];
            s += 2;
        } else
            *out++ = *s++;
    }
    *out = '\0';
    return text;
}

char* CopyText(const char* start, size_t length)
{
    char* text = PrologTerm::NewPooledText(length + 1);
    memcpy(text, start, length);
    text[length] = '\0';
    return text;
}

PrologTerm* NewWord(const Token& t)
{
    char* text = t.kind == TokQuoted ? DecodeText(t) : CopyText(t.start, t.length);
    return PrologTerm::WithPooledText(PrologWord, text, t.length + 1);
}

PrologTerm* NewList()
{
    return new PrologTerm(PrologList, nullptr, FALSE);
}

inline bool IsWord(int kind)
{
    return kind == TokWord || kind == TokQuoted;
}

// A decimal integer token in the 32-bit range.
bool IntegerValue(const Token& t, long& result)
{
    const char* s = t.start;
    const char* end = s + t.length;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    int64_t v = 0;
    for (; s < end; ++s) {
        v = v * 10 + (*s - '0');
        if (v > (int64_t)2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    result = (long)v;
    return true;
}

// The common short decimals without the C library: up to 15 significant
// digits and a power of ten up to 22 are exact in a double, so one multiply
// or divide gives the correctly rounded double that a full conversion gives.
// FALSE leaves the number to the full conversion.
bool QuickDecimal(const Token& whole, const Token* fraction, const Token* exponent, double& result)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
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
    double m = (double)mantissa;
    if (mantissa == 0)
        result = 0.0;
    else if (scale >= 0 && scale <= 22)
        result = m * powers[scale];
    else if (scale < 0 && scale >= -22)
        result = m / powers[-scale];
    else
        return false;
    if (negative)
        result = -result;
    return true;
}

struct Frame
{
    PrologTerm* list;
    int close;             // the token that closes it
    PrologTerm* attribute;  // when set, the finished list is the value of this attribute name
};

class Parser
{
public:
    Parser(PrologDatabase* db, const char* text, size_t length)
        : database(db), scanner(text, length), errorFlag(0)
    {
        stack.reserve(16);
    }

    ~Parser() { DropCommand(); }

    int Run()
    {
        look = scanner.Next();
        for (;;) {
            if (look.kind == TokEnd)
                return 0;
            if (Command())
                continue;
            // Error recovery: drop the command, skip to the next ".".
            DropCommand();
            if (errorFlag == 0)
                database->ReportError(2, "syntax error");
            errorFlag = 3;
            while (look.kind != TokPoint) {
                if (look.kind == TokEnd)
                    return 1;
                look = scanner.Next();
            }
            Shift();
            database->ReportError(2, "syntax error");
        }
    }

private:
    void Shift()
    {
        if (errorFlag > 0)
            --errorFlag;
        look = scanner.Next();
    }

    void DropCommand()
    {
        for (Frame& f : stack) {
            delete f.list;
            delete f.attribute;
        }
        stack.clear();
    }

    bool Open(PrologTerm* list, int close, PrologTerm* attribute)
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

    static PrologTerm* Attribute(PrologTerm* name, PrologTerm* value)
    {
        PrologTerm* a = NewList();
        a->Append(PrologTerm::WithPooledText(PrologWord, CopyText("=", 1), 2));
        a->Append(name);
        a->Append(value);
        return a;
    }

    // One command, from its first token to its ".". FALSE on a syntax error,
    // with the offending token as the lookahead.
    bool Command()
    {
        if (IsWord(look.kind)) {
            Token functor = look;
            Shift();
            if (look.kind == TokPoint) {
                PrologTerm* clause = NewList();
                clause->Append(NewWord(functor));
                Shift();
                database->Append(clause);
                return true;
            }
            if (look.kind != TokOpen)
                return false;
            PrologTerm* clause = NewList();
            clause->Append(NewWord(functor));
            Shift();
            Open(clause, TokClose, nullptr);
        } else if (look.kind == TokOpenBracket) {
            Shift();
            Open(NewList(), TokCloseBracket, nullptr);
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
                Token word = look;
                Shift();
                if (look.kind == TokEquals) {
                    attribute = NewWord(word);
                    Shift();
                } else if (look.kind == TokOpen) {
                    PrologTerm* term = NewList();
                    term->Append(NewWord(word));
                    Shift();
                    if (!Open(term, TokClose, nullptr))
                        return false;
                    continue;
                } else {
                    stack.back().list->Append(NewWord(word));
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
                Token word = look;
                Shift();
                if (look.kind == TokOpen) {
                    PrologTerm* term = NewList();
                    term->Append(NewWord(word));
                    Shift();
                    if (!Open(term, TokClose, attribute))
                        return false;
                    continue;
                }
                value = NewWord(word);
                break;
            }
            case TokString:
                value = PrologTerm::WithPooledText(PrologString, DecodeText(look), look.length + 1);
                Shift();
                break;
            case TokInteger:
                value = Number();
                break;
            case TokOpenBracket:
                Shift();
                if (!Open(NewList(), TokCloseBracket, attribute))
                    return false;
                continue;
            default:
                break;
            }
            if (!value) {
                delete attribute;
                return false;
            }
            stack.back().list->Append(attribute ? Attribute(attribute, value) : value);
            if (!AfterArgument())
                return false;
            if (stack.empty())
                return true;
        }
    }

    // After an argument: a comma, or the end of the list.
    bool AfterArgument()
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
        PrologTerm* done = f.attribute ? Attribute(f.attribute, f.list) : f.list;
        if (!stack.empty()) {
            stack.back().list->Append(done);
            if (look.kind == TokComma || look.kind == stack.back().close)
                return AfterArgument();
            return false;
        }
        if (look.kind != TokPoint) {
            delete done;
            return false;
        }
        Shift();
        database->Append(done);
        return true;
    }

    // integer, integer "." integer, integer e integer or
    // integer "." integer e integer. Null on a syntax error.
    PrologTerm* Number()
    {
        Token whole = look;
        Shift();
        Token fraction, exponent;
        bool hasFraction = false, hasExponent = false;
        if (look.kind == TokPoint) {
            Shift();
            if (look.kind != TokInteger)
                return nullptr;
            fraction = look;
            hasFraction = true;
            Shift();
        }
        if (look.kind == TokExponent) {
            Shift();
            if (look.kind != TokInteger)
                return nullptr;
            exponent = look;
            hasExponent = true;
            Shift();
        }
        if (!hasFraction && !hasExponent) {
            long v;
            if (!IntegerValue(whole, v))
                return nullptr;  // outside the 32-bit range
            return new PrologTerm(v);
        }
        // The mantissa is the two texts joined by a point; a signed fraction
        // ends the number at the point, as a decimal conversion of the
        // joined text does.
        if (hasFraction && (fraction.start[0] == '+' || fraction.start[0] == '-'))
            hasFraction = false;
        double d;
        if (QuickDecimal(whole, hasFraction ? &fraction : nullptr, hasExponent ? &exponent : nullptr, d)) {
            float f = (float)d;
            if (!std::isfinite(f))
                return nullptr;
            return new PrologTerm(f);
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
        return new PrologTerm(f);
    }

    PrologDatabase* database;
    Scanner scanner;
    Token look;
    int errorFlag;  // tokens to shift before an error is reported again
    std::vector<Frame> stack;
    std::string numberText;
};

}  // namespace

int PrologParse(PrologDatabase* database, const char* text, size_t length)
{
    Parser parser(database, text, length);
    return parser.Run();
}
