// Regular expressions: a pattern (up to the first NUL byte of the input) compiled with and without
// the fast map, then searched for forwards and backwards and matched in the rest of the input.
#include "fuzz_harness.h"

#include "foundation/qzRegex.h"

#include <string.h>

namespace {

const char* const dictionary[] = {"\\(", "\\)", "\\|", "*", "+", "?", "[", "]", "^", "$", ".", "\\{", "\\}",
                                  "\\{2,5\\}", "\\1", "\\2", "[^a-z]", "[[:alpha:]]", "[[:digit:]]", "\\w", "\\W",
                                  "\\<", "\\>", "\\b", "\\`", "\\'", "\\(\\(\\(", "\\)\\)\\)", "[]a]", "[a-]",
                                  nullptr};

void Seeds(std::vector<fuzz::Bytes>& out)
{
    const char* cases[][2] = {
        {"-?[0-9]+", "x = -42, y = 7"},
        {"\\(ab\\|cd\\)*e", "ababcde abe"},
        {"^[A-Za-z_][A-Za-z0-9_]*$", "identifier_1"},
        {"\\([a-z]+\\) \\1", "hello hello world"},
        {"a\\{2,4\\}b.c", "aaab-c aab c"},
        {"[[:space:]]+\\<wo", "hello   world"},
        {"[^]x-z]*\\.txt\\'", "file.txt"},
        {"\\(\\(a\\)\\(b\\)\\(c\\)\\(d\\)\\(e\\)\\(f\\)\\(g\\)\\(h\\)\\(i\\)\\(j\\)\\)", "abcdefghij"},
    };
    for (auto& c : cases)
        out.push_back(std::string(c[0]) + '\0' + c[1]);
}

// Compile errors are the reader's clear answer; they are counted, not printed.
int errors = 0;
void CountError(const char*, const char*) { errors++; }
// Far shorter budgets than the program's: the findings include shapes that compile or search
// until their budgets end, and each of their mutants may do the same.
qzRegexLimits savedBudget;
void SetUp()
{
    qzRegexErrorHandler = CountError;
    savedBudget = qzRegexBudget;
    qzRegexBudget.compileMs = qzRegexBudget.searchMs = 20;
}
void TearDown()
{
    qzRegexErrorHandler = qzDefaultErrorHandler;
    qzRegexBudget = savedBudget;
}

void Run(fuzz::Input& input)
{
    std::string pattern((const char*)input.data, strnlen((const char*)input.data, input.size));
    const char* text = (const char*)input.data + pattern.size() + (pattern.size() < input.size);
    int length = (int)(input.data + input.size - (const unsigned char*)text);

    for (int fast = 0; fast < 2; fast++) {
        qzRegex regex(pattern.c_str(), fast);
        if (!regex.IsValid()) {
            input.Refused();
            return;
        }
        int matched = 0;
        int at = regex.Search(text, length, matched);
        if (at == -2) {  // stopped past its budget (or out of memory): the rest would be too
            input.Refused();
            return;
        }
        if (at >= 0) {
            if (at > length || matched < 0 || matched > length - at)
                input.Fail("a match at %d of %d characters in a text of %d", at, matched, length);
            for (int group = 0; group < 10; group++) {
                int start = 0, size = 0;
                if (regex.MatchInfo(start, size, group) && (start < 0 || size < 0 || start + size > length))
                    input.Fail("group %d at %d of %d characters in a text of %d", group, start, size, length);
            }
        }
        regex.Search(text, length, matched, -1);
        regex.Match(text, length, length / 2);
    }
}

const fuzz::Reader reader = {"regex", ".txt", 3000, Seeds, nullptr, dictionary, Run, SetUp, TearDown, false};
fuzz::Registration registration(reader);

}  // namespace
