// qzRegex: a compiled regular expression (GNU regex, default syntax: \( \) group, \| alternates)
// with registers for the whole match and nine groups.
#ifndef QZ_REGEX_H
#define QZ_REGEX_H

#include "foundation/qzObject.h"

struct re_pattern_buffer;
struct re_registers;

typedef void (*qzRegexErrorFunc)(const char* kind, const char* message);
void qzDefaultErrorHandler(const char* kind, const char* message);
extern qzRegexErrorFunc qzRegexErrorHandler;

// The bounds of one compile and of one search or match: wall time in milliseconds, and the
// memory the regex library may hold at once. Past them the pattern is refused (the error
// handler hears why) or the search stops with a failure (-2), reported likewise.
struct qzRegexLimits
{
    unsigned long compileMs;
    unsigned long searchMs;
    unsigned long memoryBytes;
};
extern qzRegexLimits qzRegexBudget;

class qzRegex : public qzObject {
public:
    // fast: build a fast map; bufsize: the first size of the program buffer; transtable: an
    // optional 256-byte character translation table (copied).
    explicit qzRegex(const char* pattern, int fast = 0, int bufsize = 40, const char* transtable = 0);
    ~qzRegex() override;

    // Position of the first match at or after start (a negative start searches backwards from
    // length + start), or a negative value (-2: stopped past its budget); matchlen receives the
    // match's length (0 when none).
    int Search(const char* s, int length, int& matchlen, int startpos = 0) const;
    // Characters matched at pos, or -1.
    int Match(const char* s, int length, int pos = 0) const;
    // Start and length of group n (0: whole match) of the last match.
    Bool MatchInfo(int& start, int& length, int nth = 0) const;
    Bool IsValid() const;

private:
    void Retire() const;
    qzRegex(const qzRegex&);
    qzRegex& operator=(const qzRegex&);

    re_pattern_buffer* buf;
    re_registers* reg;
};

extern const qzRegex qzRxWhite;       // a run of white space
extern const qzRegex qzRxInt;         // -?[0-9]+
extern const qzRegex qzRxDouble;      // optionally negative real with optional exponent
extern const qzRegex qzRxAlpha;       // [A-Za-z]+
extern const qzRegex qzRxLowercase;   // [a-z]+
extern const qzRegex qzRxUppercase;   // [A-Z]+
extern const qzRegex qzRxAlphanum;    // [0-9A-Za-z]+
extern const qzRegex qzRxIdentifier;  // [A-Za-z_][A-Za-z0-9_]*

#endif
