// Regular expressions on GNU regex, and the predefined patterns.
#include "foundation/qzRegex.h"

#include <gnuregex.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <malloc.h>
#include <windows.h>

qzRegexLimits qzRegexBudget = {1000, 2000, 64UL * 1024 * 1024};

// ---- The budget of one compile, search or match
//
// The regex library has no limits of its own: a pattern of a few hundred bytes can compile for
// minutes, and a search with back references can take exponential time. Its allocations come
// here (the build renames them in a copy of the library), where the clock and the memory the
// call holds are checked. Past its budget the call is abandoned: the allocation jumps back to
// the call's start (the library is C and holds no locks), and every block the call took is
// freed. Refusing the block instead would send the library down its out-of-memory paths, some
// of which crash.

namespace {

struct Budget
{
    DWORD start;  // GetTickCount at the start; the difference survives the counter's wrap
    DWORD ms;
    size_t limit;
    size_t held;  // bytes the library took, less what it gave back, during this budget
    bool exceeded;
    std::unordered_map<void*, size_t> blocks;  // taken during the budget and not given back
    std::jmp_buf abandon;
};

thread_local Budget* currentBudget = nullptr;

bool OverTime(Budget* budget)
{
    if (!budget->exceeded && GetTickCount() - budget->start > budget->ms)
        budget->exceeded = true;
    return budget->exceeded;
}

// Takes the bytes from the budget, or abandons the call.
void Charge(Budget* budget, size_t bytes)
{
    if (OverTime(budget) || bytes > budget->limit - budget->held) {
        budget->exceeded = true;
        std::longjmp(budget->abandon, 1);
    }
    budget->held += bytes;
}

// The size of a block the library gives back or resizes, forgotten by the budget.
size_t Forget(Budget* budget, void* block)
{
    size_t size;
    auto found = budget->blocks.find(block);
    if (found != budget->blocks.end()) {
        size = found->second;
        budget->blocks.erase(found);
    } else {
        size = _msize(block);  // taken before the budget began
    }
    budget->held = budget->held > size ? budget->held - size : 0;
    return size;
}

void Remember(Budget* budget, void* block, size_t bytes)
{
    if (block)
        budget->blocks[block] = bytes;
    else
        budget->held -= bytes;
}

// One compile, search or match: the budget holds while the scope lives. The call itself runs
// in Run (a function of its own, so that nothing of the caller's frame is live across the jump).
class BudgetScope
{
public:
    BudgetScope(unsigned long ms, unsigned long bytes) : saved(currentBudget)
    {
        budget.start = GetTickCount();
        budget.ms = ms;
        budget.limit = bytes;
        budget.held = 0;
        budget.exceeded = false;
        currentBudget = &budget;
    }
    ~BudgetScope() { currentBudget = saved; }
    bool Exceeded() { return OverTime(&budget); }
    // Runs the call; FALSE when it was abandoned, the blocks it took freed. A block the call
    // took that *watched points at when it was abandoned is freed too, and *watched cleared.
    template <class Call> bool Run(Call call, void** watched = nullptr)
    {
        if (setjmp(budget.abandon)) {
            if (watched && budget.blocks.count(*watched))
                *watched = nullptr;
            for (auto& block : budget.blocks)
                std::free(block.first);
            budget.blocks.clear();
            return false;
        }
        call();
        return true;
    }

private:
    BudgetScope(const BudgetScope&);
    BudgetScope& operator=(const BudgetScope&);
    Budget budget;
    Budget* saved;
};

}  // namespace

extern "C" void* qzRegexMalloc(size_t bytes)
{
    Budget* budget = currentBudget;
    if (!budget)
        return std::malloc(bytes);
    Charge(budget, bytes);
    void* block = std::malloc(bytes);
    Remember(budget, block, bytes);
    return block;
}

extern "C" void* qzRegexCalloc(size_t count, size_t size)
{
    if (size && count > (size_t)-1 / size)
        return nullptr;
    Budget* budget = currentBudget;
    if (!budget)
        return std::calloc(count, size);
    Charge(budget, count * size);
    void* block = std::calloc(count, size);
    Remember(budget, block, count * size);
    return block;
}

extern "C" void* qzRegexRealloc(void* block, size_t bytes)
{
    Budget* budget = currentBudget;
    if (!budget)
        return std::realloc(block, bytes);
    if (!block)
        return qzRegexMalloc(bytes);
    auto found = budget->blocks.find(block);
    const bool tracked = found != budget->blocks.end();
    const size_t old = tracked ? found->second : _msize(block);
    if (bytes > old)
        Charge(budget, bytes - old);  // the block is still whole if this abandons the call
    void* moved = std::realloc(block, bytes);
    if (!moved) {
        if (bytes > old)
            budget->held -= bytes - old;
        return nullptr;
    }
    if (tracked)
        budget->blocks.erase(block);
    if (bytes < old)
        budget->held = budget->held > old - bytes ? budget->held - (old - bytes) : 0;
    budget->blocks[moved] = bytes;
    return moved;
}

extern "C" void qzRegexFree(void* block)
{
    Budget* budget = currentBudget;
    if (block && budget)
        Forget(budget, block);
    std::free(block);
}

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

// The regex compiler also follows chains of parts that may match nothing (empty groups, starred
// atoms, anchors) by recursion, about 100 bytes of stack a part in the 32-bit build: 10,000
// empty groups or 30,000 starred letters overran the 2 MB stack. Counting every operator and
// escape, patterns with more than this many are refused; the worst shape measured overran the
// stack at about 20,000.
const int kMaxOperators = 4000;

struct PatternShape
{
    int nesting;  // the deepest nesting of groups
    int operators;  // operators and escapes outside bracket expressions
};

// The pattern read with the syntax it will be compiled with. Bracket expressions and escaped
// characters open no group.
PatternShape Shape(const char* p, size_t len, reg_syntax_t syntax)
{
    const bool bareParens = (syntax & RE_NO_BK_PARENS) != 0;
    PatternShape shape = {0, 0};
    int depth = 0;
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
        if (escaped || strchr("*+?^${(|", c))
            ++shape.operators;
        if (escaped == bareParens)
            continue;
        if (c == '(' && ++depth > shape.nesting)
            shape.nesting = depth;
        else if (c == ')' && depth > 0)
            --depth;
    }
    return shape;
}

// Starting positions a search tries between two readings of the clock.
const int kSearchChunk = 4096;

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
    PatternShape shape = Shape(pattern, plen, re_syntax_options);
    if (shape.nesting > kMaxGroupNesting || shape.operators > kMaxOperators) {
        err = shape.nesting > kMaxGroupNesting ? "Regular expression nested too deeply"
                                               : "Regular expression too long";
        std::free(buf->buffer);  // left without a program, as after the library's own errors
        buf->buffer = 0;
        buf->allocated = 0;
    } else {
        BudgetScope budget(qzRegexBudget.compileMs, qzRegexBudget.memoryBytes);
        bool finished = budget.Run(
            [&] {
                err = re_compile_pattern(pattern ? pattern : "", plen, buf);
                if (!err && fast)
                    re_compile_fastmap(buf);
            },
            (void**)&buf->buffer);
        if (!finished) {
            // What the compiler took is freed; the program buffer, unless it was among that.
            std::free(buf->buffer);
            buf->buffer = 0;
            buf->allocated = 0;
            err = "Regular expression too costly to compile";
        } else if (budget.Exceeded()) {
            err = "Regular expression too costly to compile";
            if (buf->buffer) {
                regfree(buf);  // also the fast map and the translation table
                buf->buffer = 0;
                buf->allocated = 0;
            }
        }
    }
    if (err) {
        qzRegexErrorHandler("qzRegex", err);
        return;
    }
    // Matches fill our ten registers; groups past the ninth are not recorded.
    buf->regs_allocated = REGS_FIXED;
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
    // In chunks of starting positions, the clock read between them: a search over a long text
    // may run long without taking any memory.
    BudgetScope budget(qzRegexBudget.searchMs, qzRegexBudget.memoryBytes);
    regoff_t r = -1;
    for (;;) {
        int chunk = range >= 0 ? (range < kSearchChunk ? range : kSearchChunk - 1)
                               : (range > -kSearchChunk ? range : 1 - kSearchChunk);
        if (!budget.Run([&] { r = re_search_2(buf, 0, 0, s, length, start, chunk, reg, length); })) {
            Retire();
            r = -2;
            break;
        }
        if (r >= 0)
            break;
        if (r != -1 || budget.Exceeded()) {
            r = -2;
            break;
        }
        if (chunk == range)
            break;
        int step = chunk + (range >= 0 ? 1 : -1);
        start += step;
        range -= step;
    }
    if (r >= 0)
        matchlen = (int)(reg->end[0] - reg->start[0]);
    else if (r == -2 && budget.Exceeded())
        qzRegexErrorHandler("qzRegex", "Regular expression search stopped: too costly");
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
    BudgetScope budget(qzRegexBudget.searchMs, qzRegexBudget.memoryBytes);
    regoff_t r = -1;
    if (!budget.Run([&] { r = re_match_2(buf, 0, 0, s, length, pos, reg, length); })) {
        Retire();
        r = -2;
    }
    if (r < 0 && budget.Exceeded()) {
        qzRegexErrorHandler("qzRegex", "Regular expression match stopped: too costly");
        r = -2;
    }
    return (int)r;
}

// A search abandoned inside the library may leave the program half changed (the library adds
// to it while it searches): the pattern matches nothing from then on. Its memory is given up,
// never freed, as it may no longer be whole.
void qzRegex::Retire() const
{
    buf->buffer = 0;
    buf->allocated = 0;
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
