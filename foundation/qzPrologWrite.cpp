// Writers of the clause database: the clause file format, S-expressions and
// CLIPS facts and templates. Clauses are built in a string and handed to the
// stream whole, a batch of them at a time.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "foundation/qzHashTable.h"
#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzPrologPool.h"
#include "foundation/qzUtilities.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Appends a run of text. Most runs of a clause are a few bytes (a separator, a name, a number, a
// short text): those go byte by byte into room made once, where a copy call costs more than the
// bytes.
inline void AppendRun(PrologText& out, const char* text, size_t length)
{
    if (length > 32) {
        out.append(text, length);
        return;
    }
    char* to = out.Room(length);
    for (size_t i = 0; i < length; ++i)
        to[i] = text[i];
    out.Commit(to + length);
}

// The same for a literal.
template <size_t N> inline void AppendRun(PrologText& out, const char (&text)[N])
{
    AppendRun(out, text, N - 1);
}

// A run of the clause layout, its line ends as the text has them.
template <size_t N> inline void AppendLayout(PrologText& out, const char (&text)[N])
{
    if (!out.CrLf()) {
        AppendRun(out, text);
        return;
    }
    char* to = out.Room(2 * N);
    for (size_t i = 0; i + 1 < N; ++i) {
        if (text[i] == '\n')
            *to++ = '\r';
        *to++ = text[i];
    }
    out.Commit(to);
}

// The digits of a number written at to, two at a time from a table (room for a sign and 20
// digits); the end of what was written.
inline char* PutInteger(char* to, long number)
{
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    unsigned long long magnitude =
        number < 0 ? 0ULL - (unsigned long long)(long long)number : (unsigned long long)(long long)number;
    if (number < 0)
        *to++ = '-';
    // Most numbers of a file are below a hundred.
    if (magnitude < 100) {
        if (magnitude >= 10)
            *to++ = pairs[magnitude * 2];
        *to++ = pairs[magnitude * 2 + 1];
        return to;
    }
    int digits = 1;
    for (unsigned long long rest = magnitude; rest >= 10; rest /= 10)
        ++digits;
    char* p = to + digits;
    while (magnitude >= 100) {
        unsigned pair = (unsigned)(magnitude % 100) * 2;
        magnitude /= 100;
        *--p = pairs[pair + 1];
        *--p = pairs[pair];
    }
    if (magnitude >= 10) {
        *--p = pairs[magnitude * 2 + 1];
        *--p = pairs[magnitude * 2];
    } else {
        *--p = (char)('0' + magnitude);
    }
    return to + digits;
}

// The most a number takes with the separator before it.
const size_t NumberRoom = 24;

void AppendInteger(PrologText& out, long number)
{
    out.Commit(PutInteger(out.Room(NumberRoom), number));
}

// Whole numbers below a million, most of what files hold, are what "%.6g" writes for them: the
// integer's digits. False for any other value (not a number, infinite, fractional or large).
inline bool WholeReal(double d)
{
    return d > -1e6 && d < 1e6 && d == (double)(long)d;
}

// "%.6g" with the exponent in three digits (1e+006), whatever digits the C
// runtime writes, so files are the same from every build.
void AppendRealByLibrary(PrologText& out, double d)
{
    char buf[40];
    snprintf(buf, sizeof(buf), "%.6g", d);
    char* e = strchr(buf, 'e');
    if (!e) {
        out += buf;
        return;
    }
    out.append(buf, (size_t)(e - buf) + 1);
    const char* digits = e + 1;
    if (*digits == '+' || *digits == '-')
        out += *digits++;
    else
        out += '+';
    while (*digits == '0' && strlen(digits) > 3)
        ++digits;
    for (size_t n = strlen(digits); n < 3; ++n)
        out += '0';
    out += digits;
}

// The same text without the C library for the values files hold, a real
// costing far more than the rest of its clause through the library: one
// multiply or divide by an exact power of ten gives the six significant
// digits, unless the value lies so close to halfway between two of them
// that the rounding is in doubt, which the library then settles.
bool AppendRealQuickly(PrologText& out, double d)
{
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Zero of either sign is written 0: "-0" would read back as the integer 0 and be written 0
    // the next time.
    if (d == 0) {
        out += '0';
        return true;
    }
    char buf[24];
    char* p = buf;
    if (d < 0) {
        *p++ = '-';
        d = -d;
    }
    // The decimal exponent: 10^x <= d < 10^(x+1), within the exact powers.
    if (!(d >= 1e-17 && d < 1e22))
        return false;
    int x = 0;
    if (d >= 1) {
        while (x < 22 && powers[x + 1] <= d)
            ++x;
    } else {
        while (powers[-x] * d < 1)  // exact enough: a doubtful case fails the test below
            --x;
    }
    int shift = 5 - x;
    double m = shift >= 0 ? d * powers[shift] : d / powers[-shift];
    if (m < 99999.5 || m >= 999999.5 + 1)
        return false;  // the exponent guess was off
    double whole = std::floor(m);
    double fraction = m - whole;
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;  // too close to halfway to round without doubt
    long digits = (long)whole + (fraction > 0.5 ? 1 : 0);
    if (digits >= 1000000) {
        digits /= 10;
        ++x;
    }
    if (digits < 100000)
        return false;
    char d6[6];
    for (int i = 5; i >= 0; --i) {
        d6[i] = (char)('0' + digits % 10);
        digits /= 10;
    }
    int last = 5;  // the last digit to write: trailing zeros go
    while (last > 0 && d6[last] == '0')
        --last;
    if (x < -4 || x >= 6) {
        *p++ = d6[0];
        if (last > 0) {
            *p++ = '.';
            for (int i = 1; i <= last; ++i)
                *p++ = d6[i];
        }
        *p++ = 'e';
        *p++ = x < 0 ? '-' : '+';
        int e = x < 0 ? -x : x;
        *p++ = (char)('0' + e / 100);
        *p++ = (char)('0' + e / 10 % 10);
        *p++ = (char)('0' + e % 10);
    } else if (x >= 0) {
        for (int i = 0; i <= x; ++i)
            *p++ = d6[i];
        if (last > x) {
            *p++ = '.';
            for (int i = x + 1; i <= last; ++i)
                *p++ = d6[i];
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = x + 1; i < 0; ++i)
            *p++ = '0';
        for (int i = 0; i <= last; ++i)
            *p++ = d6[i];
    }
    // Not AppendRun: its branch for long runs, built in here, drew an out-of-bounds warning on this
    // short buffer.
    out.append(buf, (size_t)(p - buf));
    return true;
}

void AppendReal(PrologText& out, float number)
{
    if (std::isnan(number)) {
        out += '0';
        return;
    }
    double d = number;
    // The largest finite value stands for an infinity: the reader takes no
    // out-of-range numbers.
    if (std::isinf(d))
        d = d < 0 ? -3.40282e38 : 3.40282e38;
    if (WholeReal(d)) {
        AppendInteger(out, (long)d);
        return;
    }
    if (!AppendRealQuickly(out, d))
        AppendRealByLibrary(out, d);
}

// A run of numbers in a list, each after the separator but the list's first (begun: whether the
// list has an element), in room made once. put writes a number at to and answers where it ended;
// it may write through the text instead, and then makes room again for the numbers left.
template <class Number, class Put>
void PutNumbers(PrologText& text, char& begun, const Number* numbers, int count, Put put)
{
    if (count <= 0)
        return;
    char* to = text.Room((size_t)count * NumberRoom);
    for (int i = 0; i < count; ++i) {
        if (begun) {
            *to++ = ',';
            *to++ = ' ';
        }
        begun = true;
        to = put(to, numbers[i], count - i - 1);
    }
    text.Commit(to);
}

inline bool IsLetterDigitOrUnderscore(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A word written bare: it must read back as the same word, so not empty, no
// upper-case first letter (the format's own convention), no digit first
// (that reads as a number) and not the lone e (the exponent mark).
// The length of such a word, else 0.
size_t PlainWordLength(const char* word)
{
    unsigned char first = (unsigned char)word[0];
    if (!((first >= 'a' && first <= 'z') || first == '_'))
        return 0;
    if (first == 'e' && word[1] == '\0')
        return 0;
    const char* c = word + 1;
    for (; *c; ++c)
        if (!IsLetterDigitOrUnderscore((unsigned char)*c))
            return 0;
    return (size_t)(c - word);
}

// Between quotes, with a backslash before the quote character and before
// every backslash. A quoted word's line ends are written as a backslash and
// n: a word kept on its line still reads where a damaged quote before it
// makes the reader fall back on words that end on their line.
void AppendQuoted(PrologText& out, const char* text, char quote)
{
    // Most texts hold nothing to escape: measured in one walk, then copied whole.
    const char* c = text;
    for (; *c; ++c)
        if (*c == quote || *c == '\\' || *c == '\n')
            break;
    if (!*c) {
        size_t length = (size_t)(c - text);
        out += quote;
        AppendRun(out, text, length);
        out += quote;
        return;
    }
    out += quote;
    const char* run = text;
    for (; *c; ++c) {
        if (*c == quote || *c == '\\') {
            AppendRun(out, run, (size_t)(c - run));
            out += '\\';
            run = c;
        } else if (*c == '\n' && quote == '\'') {
            AppendRun(out, run, (size_t)(c - run));
            AppendRun(out, "\\n");
            run = c + 1;
        } else if (*c == '\n' && out.CrLf()) {
            AppendRun(out, run, (size_t)(c - run));
            out += '\r';
            run = c;
        }
    }
    AppendRun(out, run, (size_t)(c - run));
    out += quote;
}

void AppendWord(PrologText& out, const char* word)
{
    // Most words are short plain names: copied as they are checked, the copy kept when the word
    // is plain and whole.
    unsigned char first = (unsigned char)word[0];
    if ((first >= 'a' && first <= 'z') || first == '_') {
        char* to = out.Room(32);
        size_t length = 0;
        while (length < 32 && IsLetterDigitOrUnderscore((unsigned char)word[length])) {
            to[length] = word[length];
            ++length;
        }
        if (!word[length] && !(first == 'e' && length == 1)) {
            out.Commit(to + length);
            return;
        }
    }
    if (size_t length = PlainWordLength(word))
        AppendRun(out, word, length);
    else
        AppendQuoted(out, word, '\'');
}

// Numbers are written alike in every form.
bool AppendNumber(PrologText& out, const PrologTerm* term)
{
    if (term->type == PrologInteger)
        AppendInteger(out, term->value.integer);
    else if (term->type == PrologReal)
        AppendReal(out, term->value.real);
    else
        return false;
    return true;
}

// inArguments: the term stands where the reader takes an argument (an element of a clause or a
// list). Only there does "name = value" read back as an attribute: the value of an attribute
// is no argument, so an attribute-headed list in it is written as the list it is.
void AppendValue(PrologText& out, const PrologTerm* term, bool inArguments = true)
{
    if (AppendNumber(out, term))
        return;
    switch (term->type) {
    case PrologWord:
        AppendWord(out, term->value.text);
        break;
    case PrologString:
        AppendQuoted(out, term->value.text, '"');
        break;
    case PrologList: {
        const PrologTerm* first = term->value.first;
        if (!first) {
            out += "[]";
            break;
        }
        // The attribute form only where it reads back as the same term: in an argument, three
        // elements and a word as the name; other lists headed by "=" are written as lists
        // ('=' is quoted there).
        if (inArguments && first->type == PrologWord && strcmp(first->value.text, "=") == 0 && first->next &&
            first->next->type == PrologWord && first->next->next && !first->next->next->next) {
            AppendValue(out, first->next);
            AppendRun(out, " = ");
            AppendValue(out, first->next->next, false);
            break;
        }
        out += '[';
        for (const PrologTerm* element = first; element; element = element->next) {
            if (element != first)
                AppendRun(out, ", ");
            AppendValue(out, element);
        }
        out += ']';
        break;
    }
    default:
        break;
    }
}

void AppendClause(PrologText& out, const PrologTerm* clause)
{
    if (clause->type != PrologList || !clause->value.first)
        return;
    const PrologTerm* first = clause->value.first;
    // A clause read from a list whose head is no word ("[1, b].") would not read again as
    // head(...): it is written as the list it was read from.
    if (first->type != PrologWord) {
        AppendValue(out, clause);
        AppendLayout(out, ".\n\n");
        return;
    }
    AppendValue(out, first);
    out += '(';
    for (const PrologTerm* element = first->next; element; element = element->next) {
        if (element != first->next)
            AppendLayout(out, ",\n  ");
        AppendValue(out, element);
    }
    AppendLayout(out, ").\n\n");
}

// --- the script engine's forms

// Would the engine read this word as a number (or something close to one)?
// Words starting like a number are taken as such.
bool LooksLikeNumber(const char* s)
{
    if (*s == '+' || *s == '-')
        ++s;
    if (*s == '.')
        ++s;
    return *s >= '0' && *s <= '9';
}

inline bool IsSymbolCharacter(unsigned char c)
{
    return c > ' ' && c < 127 && !strchr("\"()&|<~;", c);
}

// A word the engine reads back as one symbol: printable, no delimiters, not
// a variable and not a number.
bool EngineSymbol(const char* word)
{
    if (!word[0] || word[0] == '?' || (word[0] == '$' && word[1] == '?'))
        return false;
    for (const char* c = word; *c; ++c)
        if (!IsSymbolCharacter((unsigned char)*c))
            return false;
    return !LooksLikeNumber(word);
}

// Inside facts, a list whose head is a symbol would be taken by the engine as
// a function call; the fact writers pass asData so that head is a string.
void AppendLisp(PrologText& out, const PrologTerm* term, bool asData = false)
{
    if (AppendNumber(out, term))
        return;
    switch (term->type) {
    case PrologWord:
        if (EngineSymbol(term->value.text))
            out += term->value.text;
        else
            AppendQuoted(out, term->value.text, '"');
        break;
    case PrologString:
        AppendQuoted(out, term->value.text, '"');
        break;
    case PrologList:
        out += '(';
        for (const PrologTerm* element = term->value.first; element; element = element->next) {
            if (element != term->value.first)
                out += ' ';
            if (asData && element == term->value.first && element->type == PrologWord)
                AppendQuoted(out, element->value.text, '"');
            else
                AppendLisp(out, element, asData);
        }
        out += ')';
        break;
    default:
        break;
    }
}

void AppendMultiField(PrologText& out, const PrologTerm* term)
{
    if (term->type != PrologList) {
        AppendLisp(out, term, true);
        return;
    }
    for (const PrologTerm* element = term->value.first; element; element = element->next) {
        if (element != term->value.first)
            out += ' ';
        AppendLisp(out, element, true);
    }
}

// ordered: the fact has no template, so the engine would read "(name value)"
// as a call of the function name; the name is then written as a string.
void AppendSlot(PrologText& out, const PrologTerm* element, FactTemplate* factTemplate, bool ordered)
{
    if (element->type != PrologList || element->Number() < 3)
        return;
    const PrologTerm* name = element->value.first->next;
    const PrologTerm* slotValue = name->next;
    FactTemplateSlot* slot = nullptr;
    if (factTemplate && name->type == PrologWord) {
        slot = factTemplate->FindSlot(name->value.text);
        if (!slot)
            return;
    }
    out += "   (";
    if (ordered && name->type == PrologWord)
        AppendQuoted(out, name->value.text, '"');
    else
        AppendLisp(out, name, true);
    out += ' ';
    if (slot && slot->multiField)
        AppendMultiField(out, slotValue);
    else
        AppendLisp(out, slotValue, true);
    out += ")\n";
}

// The relation name must be one symbol: characters the engine takes as
// delimiters are replaced.
void AppendRelation(PrologText& out, const PrologTerm* head)
{
    PrologText name;
    AppendValue(name, head);
    for (size_t i = 0; i < name.size(); ++i)
        if (!IsSymbolCharacter((unsigned char)name.data()[i]))
            name.data()[i] = '_';
    out.append(name.data(), name.size());
}

void AppendFact(PrologText& out, const PrologTerm* clause, bool filtered, PrologDatabase* database)
{
    if (clause->type != PrologList || !clause->value.first)
        return;
    FactTemplate* factTemplate = nullptr;
    if (filtered) {
        factTemplate = database ? database->FindTemplate(clause->Functor()) : nullptr;
        if (!factTemplate)
            return;
    }
    bool ordered = !factTemplate && !(database && database->FindTemplate(clause->Functor()));
    out += "(deffacts fact-";
    AppendInteger(out, qzNewId());
    out += "\n (";
    AppendRelation(out, clause->value.first);
    out += '\n';
    for (const PrologTerm* element = clause->value.first->next; element; element = element->next)
        AppendSlot(out, element, factTemplate, ordered);
    out += " ))\n\n";
}

inline void Flush(std::ostream& stream, const PrologText& text)
{
    stream.write(text.data(), (std::streamsize)text.size());
}

inline void Flush(std::ostream& stream, const std::string& text)
{
    stream.write(text.data(), (std::streamsize)text.size());
}

// Whole clauses are gathered and handed to the stream some 64 KB at a time:
// a file stream's own buffer is small, and each of its writes costs a call
// to the system.
const size_t WriteBatch = 1 << 16;

inline void FlushBatch(std::ostream& stream, PrologText& text)
{
    if (text.size() >= WriteBatch) {
        Flush(stream, text);
        text.clear();
    }
}

inline PrologTerm* ClauseOf(qzNode* node)
{
    return reinterpret_cast<PrologTerm*>(node->Data());
}

}  // namespace

void PrologTerm::WriteClause(std::ostream& stream) const
{
    PrologText out;
    AppendClause(out, this);
    Flush(stream, out);
}

void PrologTerm::WriteValue(std::ostream& stream) const
{
    PrologText out;
    AppendValue(out, this);
    Flush(stream, out);
}

void PrologTerm::WriteLispExpr(std::ostream& stream) const
{
    PrologText out;
    AppendLisp(out, this);
    Flush(stream, out);
}

void PrologTerm::WriteClipsFact(std::ostream& stream, Bool filtered, PrologDatabase* database) const
{
    PrologText out;
    AppendFact(out, this, filtered != FALSE, database);
    Flush(stream, out);
}

void PrologTerm::WriteClipsSlot(std::ostream& stream, FactTemplate* factTemplate) const
{
    PrologText out;
    AppendSlot(out, this, factTemplate, false);
    Flush(stream, out);
}

void PrologTerm::WriteClipsMultiField(std::ostream& stream) const
{
    PrologText out;
    AppendMultiField(out, this);
    Flush(stream, out);
}

void FactTemplateSlot::Write(std::ostream& stream) const
{
    std::string out = "  (";
    if (multiField)
        out += "multi";  // the engine knows "multifield" (and "multislot"), not "multi-field"
    out += "field ";
    out += name;
    if (defaultValue) {
        out += "\n   (default ";
        out += defaultValue;
        out += ')';
    }
    out += ")\n";
    Flush(stream, out);
}

void FactTemplate::Write(std::ostream& stream) const
{
    std::string out = "(deftemplate ";
    out += name;
    out += '\n';
    Flush(stream, out);
    for (qzNode* node = slots.First(); node; node = node->Next())
        static_cast<FactTemplateSlot*>(node->Data())->Write(stream);
    stream.write(")\n\n", 3);
}

void PrologDatabase::Write(std::ostream& stream)
{
    errorCount = 0;
    PrologText out;
    out.reserve(WriteBatch * 2);
    for (qzNode* node = First(); node; node = node->Next()) {
        AppendClause(out, ClauseOf(node));
        FlushBatch(stream, out);
    }
    Flush(stream, out);
}

void PrologDatabase::WriteLisp(std::ostream& stream)
{
    errorCount = 0;
    PrologText out;
    for (qzNode* node = First(); node; node = node->Next()) {
        AppendLisp(out, ClauseOf(node));
        out += "\n\n";
        FlushBatch(stream, out);
    }
    Flush(stream, out);
}

namespace {

void WriteFacts(PrologDatabase* database, std::ostream& stream, bool filtered)
{
    for (qzNode* node = database->templates.First(); node; node = node->Next())
        static_cast<FactTemplate*>(node->Data())->Write(stream);
    PrologText out;
    for (qzNode* node = database->First(); node; node = node->Next()) {
        AppendFact(out, ClauseOf(node), filtered, database);
        FlushBatch(stream, out);
    }
    Flush(stream, out);
}

}  // namespace

void PrologDatabase::WriteClips(std::ostream& stream)
{
    errorCount = 0;
    WriteFacts(this, stream, false);
}

void PrologDatabase::WriteClipsWithTemplates(std::ostream& stream)
{
    errorCount = 0;
    WriteFacts(this, stream, true);
}

Bool PrologDatabase::WriteToFile(const char* path)
{
    if (!path || !*path)
        return FALSE;
    std::ostringstream text;
    Write(text);
    if (!text)
        return FALSE;
    // Text mode: line ends are written as the platform's (CR LF on Windows).
    std::string bytes = text.str();
    return qzWriteFileReplacing(path, bytes.data(), bytes.size(), TRUE);
}

// ---------------------------------------------------------------- clause writers

void PrologText::Grow(size_t bytes)
{
    size_t held = size();
    size_t capacity = (size_t)(limit - begin);
    size_t wanted = held + bytes;
    size_t grown = capacity < 256 ? 256 : capacity * 2;
    store.resize(grown > wanted ? grown : wanted);
    begin = &store[0];
    end = begin + held;
    limit = begin + store.size();
}

void PrologText::append(const char* text, size_t length)
{
    if (length == 0)
        return;
    char* to = Room(length);
    std::memcpy(to, text, length);
    end = to + length;
}

PrologText& PrologText::operator+=(const char* text)
{
    append(text, std::strlen(text));
    return *this;
}

void PrologClauseWriter::AddAttributeValueStringList(const char* name, qzList* texts)
{
    if (!name || !texts)
        return;
    BeginList(name);
    for (qzNode* node = texts->First(); node; node = node->Next())
        AppendString((const char*)node->Data());
    EndList();
}

PrologTermWriter::~PrologTermWriter()
{
    while (!open.empty())
        EndList();
}

void PrologTermWriter::Begin(const char* functor)
{
    if (database)
        clause = new PrologTerm(functor);
}

void PrologTermWriter::End()
{
    while (!open.empty())
        EndList();
    if (database && clause)
        database->Append(clause);
    if (database)
        clause = nullptr;
}

void PrologTermWriter::AddClause(PrologTerm* made)
{
    if (database && made)
        database->Append(made);
    else
        delete made;
}

void PrologTermWriter::AddAttributeValue(const char* name, long number)
{
    if (Attributable())
        clause->AddAttributeValue(name, number);
}

void PrologTermWriter::AddAttributeValue(const char* name, float number)
{
    if (Attributable())
        clause->AddAttributeValue(name, number);
}

void PrologTermWriter::AddAttributeValue(const char* name, PrologTerm* term)
{
    if (Attributable() && name)
        clause->AddAttributeValue(name, term);
    else
        delete term;
}

void PrologTermWriter::AddAttributeValueString(const char* name, const char* text)
{
    if (Attributable())
        clause->AddAttributeValueString(name, text);
}

void PrologTermWriter::AddAttributeValueWord(const char* name, const char* text)
{
    if (Attributable())
        clause->AddAttributeValueWord(name, text);
}

void PrologTermWriter::AddElement(const PrologTerm* element)
{
    if (Attributable() && element)
        clause->Append(element->Copy());
}

void PrologTermWriter::AddAttributeCopy(const char* name, const PrologTerm* value)
{
    if (Attributable() && name && value)
        clause->AddAttributeValue(name, value->Copy());
}

void PrologTermWriter::BeginList(const char* name)
{
    PrologTerm* list = new PrologTerm(PrologList, nullptr, FALSE);
    bool attached = false;
    if (!open.empty()) {
        open.back().list->Append(list);
        attached = true;
    } else if (clause && name) {
        clause->AddAttributeValue(name, list);
        attached = true;
    }
    open.push_back(Open{list, !attached});
}

void PrologTermWriter::EndList()
{
    if (open.empty())
        return;
    if (open.back().owned)
        delete open.back().list;
    open.pop_back();
}

void PrologTermWriter::AddToList(PrologTerm* term)
{
    if (open.empty())
        delete term;
    else
        open.back().list->Append(term);
}

void PrologTermWriter::Append(long number)
{
    AddToList(qzprolog::NewNarrowTerm(number));
}

void PrologTermWriter::Append(float number)
{
    AddToList(qzprolog::NewNarrowTerm(number));
}

void PrologClauseWriter::AppendNumbers(const float* numbers, int count)
{
    for (int i = 0; i < count; ++i)
        Append(numbers[i]);
}

void PrologClauseWriter::AppendNumbers(const long* numbers, int count)
{
    for (int i = 0; i < count; ++i)
        Append(numbers[i]);
}

void PrologTermWriter::AppendString(const char* text)
{
    AddToList(qzprolog::NewNarrowTerm(PrologString, text));
}

PrologTextWriter::PrologTextWriter(std::ostream& stream, bool crLf) : stream(stream)
{
    text.SetCrLf(crLf);
    text.reserve(WriteBatch * 2);
}

PrologTextWriter::~PrologTextWriter()
{
    Flush();
}

void PrologTextWriter::Flush()
{
    ::Flush(stream, text);
    text.clear();
}

// The layout is AppendClause's: "functor(" and the elements one to a line after the first.
void PrologTextWriter::Begin(const char* functor)
{
    started.clear();
    skipped = 0;
    AppendWord(text, functor ? functor : "");
    text += '(';
    started.push_back(false);
}

void PrologTextWriter::End()
{
    if (started.empty())
        return;
    while (started.size() > 1)
        EndList();
    started.clear();
    AppendLayout(text, ").\n\n");
    FlushBatch(stream, text);
}

void PrologTextWriter::AddClause(PrologTerm* made)
{
    if (made)
        AppendClause(text, made);
    delete made;
    FlushBatch(stream, text);
}

void PrologTextWriter::NextElement()
{
    if (!started.back())
        started.back() = true;
    else if (started.size() == 1)
        AppendLayout(text, ",\n  ");
    else
        AppendRun(text, ", ");
}

// Attributes and elements come while no list is open (and only after Begin).
bool PrologTextWriter::StartAttribute(const char* name)
{
    if (!name || started.size() != 1)
        return false;
    NextElement();
    AppendWord(text, name);
    AppendRun(text, " = ");
    return true;
}

void PrologTextWriter::AddAttributeValue(const char* name, long number)
{
    if (!StartAttribute(name))
        return;
    AppendInteger(text, number);
}

void PrologTextWriter::AddAttributeValue(const char* name, float number)
{
    if (!StartAttribute(name))
        return;
    AppendReal(text, number);
}

void PrologTextWriter::AddAttributeValue(const char* name, PrologTerm* term)
{
    if (term && StartAttribute(name))
        AppendValue(text, term, false);
    delete term;
}

void PrologTextWriter::AddAttributeValueString(const char* name, const char* value)
{
    if (!value || !StartAttribute(name))
        return;
    AppendQuoted(text, value, '"');
}

void PrologTextWriter::AddAttributeValueWord(const char* name, const char* value)
{
    if (!value || !StartAttribute(name))
        return;
    AppendWord(text, value);
}

void PrologTextWriter::AddElement(const PrologTerm* element)
{
    if (!element || started.size() != 1)
        return;
    NextElement();
    AppendValue(text, element);
}

void PrologTextWriter::AddAttributeCopy(const char* name, const PrologTerm* value)
{
    if (value && StartAttribute(name))
        AppendValue(text, value, false);
}

void PrologTextWriter::BeginList(const char* name)
{
    if (skipped || started.empty() || (started.size() == 1 && !StartAttribute(name))) {
        ++skipped;
        return;
    }
    if (started.size() > 1)
        NextElement();
    text += '[';
    started.push_back(false);
}

void PrologTextWriter::EndList()
{
    if (skipped) {
        --skipped;
        return;
    }
    if (started.size() <= 1)
        return;
    text += ']';
    started.pop_back();
}

void PrologTextWriter::Append(long number)
{
    if (skipped || started.size() < 2)
        return;
    NextElement();
    AppendInteger(text, number);
}

void PrologTextWriter::Append(float number)
{
    if (skipped || started.size() < 2)
        return;
    NextElement();
    AppendReal(text, number);
}

void PrologTextWriter::AppendString(const char* value)
{
    if (skipped || started.size() < 2)
        return;
    NextElement();
    AppendQuoted(text, value ? value : "", '"');
}

void PrologTextWriter::AppendNumbers(const float* numbers, int count)
{
    if (skipped || started.size() < 2)
        return;
    PutNumbers(text, started.back(), numbers, count, [this](char* to, float number, int left) {
        if (WholeReal(number))
            return PutInteger(to, (long)number);
        text.Commit(to);
        AppendReal(text, number);
        return text.Room((size_t)left * NumberRoom);
    });
}

void PrologTextWriter::AppendNumbers(const long* numbers, int count)
{
    if (skipped || started.size() < 2)
        return;
    PutNumbers(text, started.back(), numbers, count, [](char* to, long number, int) { return PutInteger(to, number); });
}
