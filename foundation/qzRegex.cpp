// Regular expressions on GNU regex, and the predefined patterns.
#include "foundation/qzRegex.h"

#include <gnuregex.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int kRegisters = 10;

// The regex compiler parses each group by recursion, about 370 bytes of stack a level in the
// 32-bit build and 670 in the 64-bit one; nesting past a few thousand levels overruns a 1 MB
// stack and ends the program. Deeper patterns are refused before they reach it, with room
// left for whatever the caller already has on the stack.
const int kMaxGroupNesting = 500;

// Skips a bracket expression starting at p[i] == '['; returns the index after its ']', or len.
size_t SkipBracket(const char* p, size_t len, size_t i, reg_syntax_t syntax)
{
    ++i;
    if (i < len && p[i] == '^')
        ++i;
    if (i < len && p[i] == ']')  // a leading ']' is an ordinary member
        ++i;
    while (i < len && p[i] != ']') {
        if (p[i] == '[' && i + 1 < len && (p[i + 1] == ':' || p[i + 1] == '.' || p[i + 1] == '=')) {
            char end = p[i + 1];
            i += 2;
            while (i + 1 < len && !(p[i] == end && p[i + 1] == ']'))
                ++i;
            i += 2;
            continue;
        }
        if (p[i] == '\\' && (syntax & RE_BACKSLASH_ESCAPE_IN_LISTS))
            ++i;
        ++i;
    }
    return i < len ? i + 1 : len;
}

// The deepest nesting of groups in the pattern, read with the syntax it will be compiled with.
// Bracket expressions and escaped characters open no group.
int GroupNesting(const char* p, size_t len, reg_syntax_t syntax)
{
    const bool bareParens = (syntax & RE_NO_BK_PARENS) != 0;
    int depth = 0, deepest = 0;
    size_t i = 0;
    while (i < len) {
        char c = p[i];
        bool escaped = false;
        if (c == '[') {
            i = SkipBracket(p, len, i, syntax);
            continue;
        }
        if (c == '\\' && i + 1 < len) {
            escaped = true;
            c = p[++i];
        }
        ++i;
        if (escaped == bareParens)
            continue;
        if (c == '(' && ++depth > deepest)
            deepest = depth;
        else if (c == ')' && depth > 0)
            --depth;
    }
    return deepest;
}

}  // namespace

void qzDefaultErrorHandler(const char* kind, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", kind ? kind : "", message ? message : "");
    std::fflush(stderr);
}

qzRegexErrorFunc qzRegexErrorHandler = qzDefaultErrorHandler;

qzRegex::qzRegex(const char* pattern, int fast, int bufsize, const char* transtable)
{
    buf = (re_pattern_buffer*)std::calloc(1, sizeof(re_pattern_buffer));
    reg = (re_registers*)std::calloc(1, sizeof(re_registers));
    reg->num_regs = kRegisters;
    reg->start = (regoff_t*)std::malloc(kRegisters * sizeof(regoff_t));
    reg->end = (regoff_t*)std::malloc(kRegisters * sizeof(regoff_t));
    for (int i = 0; i < kRegisters; ++i)
        reg->start[i] = reg->end[i] = -1;

    size_t plen = pattern ? std::strlen(pattern) : 0;
    size_t size = bufsize > 0 && (size_t)bufsize > plen ? (size_t)bufsize : plen;
    if (size == 0)
        size = 1;
    buf->buffer = (struct re_dfa_t*)std::malloc(size);
    buf->allocated = size;
    if (fast)
        buf->fastmap = (char*)std::malloc(256);
    if (transtable) {
        // The library frees the table with the pattern, so it gets a copy of its own.
        buf->translate = (RE_TRANSLATE_TYPE)std::malloc(256);
        std::memcpy(buf->translate, transtable, 256);
    }
    const char* err = 0;
    if (GroupNesting(pattern, plen, re_syntax_options) > kMaxGroupNesting) {
        err = "Regular expression nested too deeply";
        std::free(buf->buffer);  // left without a program, as after the library's own errors
        buf->buffer = 0;
        buf->allocated = 0;
    } else {
        err = re_compile_pattern(pattern ? pattern : "", plen, buf);
    }
    if (err) {
        qzRegexErrorHandler("qzRegex", err);
        return;
    }
    // Matches fill our ten registers; groups past the ninth are not recorded.
    buf->regs_allocated = REGS_FIXED;
    if (fast)
        re_compile_fastmap(buf);
}

qzRegex::~qzRegex()
{
    regfree(buf);  // program, fast map and translation table
    std::free(buf);
    std::free(reg->start);
    std::free(reg->end);
    std::free(reg);
}

int qzRegex::Search(const char* s, int length, int& matchlen, int startpos) const
{
    matchlen = 0;
    // A pattern that failed to compile matches nothing.
    if (buf->buffer == 0 || s == 0 || length < 0)
        return -1;
    int start, range;
    if (startpos >= 0) {
        start = startpos;
        range = length - startpos;
    } else {
        start = length + startpos;
        range = -start;
    }
    if (start < 0 || start > length)
        return -1;
    regoff_t r = re_search_2(buf, 0, 0, s, length, start, range, reg, length);
    if (r >= 0)
        matchlen = (int)(reg->end[0] - reg->start[0]);
    return (int)r;
}

int qzRegex::Match(const char* s, int length, int pos) const
{
    if (buf->buffer == 0 || s == 0 || length < 0)
        return -1;
    if (pos < 0) {
        length += pos;
        pos = 0;
        if (length < 0)
            return -1;
    } else if (pos > length) {
        return -1;
    }
    return (int)re_match_2(buf, 0, 0, s, length, pos, reg, length);
}

Bool qzRegex::MatchInfo(int& start, int& length, int nth) const
{
    if (nth < 0 || nth >= kRegisters)
        return FALSE;
    start = (int)reg->start[nth];
    length = (int)(reg->end[nth] - reg->start[nth]);
    return start >= 0 && length >= 0;
}

Bool qzRegex::IsValid() const
{
    if (buf != 0 && buf->buffer != 0)
        return TRUE;
    qzRegexErrorHandler("qzRegex", "invariant failure");
    return FALSE;
}

const qzRegex qzRxWhite("[ \n\t\r\v\f]+", 1);
const qzRegex qzRxInt("-?[0-9]+", 1);
const qzRegex qzRxDouble("-?\\(\\([0-9]+\\.[0-9]*\\)\\|\\([0-9]+\\)\\|\\(\\.[0-9]+\\)\\)\\([eE][---+]?[0-9]+\\)?", 1, 200);
const qzRegex qzRxAlpha("[A-Za-z]+", 1);
const qzRegex qzRxLowercase("[a-z]+", 1);
const qzRegex qzRxUppercase("[A-Z]+", 1);
const qzRegex qzRxAlphanum("[0-9A-Za-z]+", 1);
const qzRegex qzRxIdentifier("[A-Za-z_][A-Za-z0-9_]*", 1);
