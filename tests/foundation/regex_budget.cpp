// Regular expressions that would compile or search for minutes, or overrun the stack: each is
// refused or stopped within its budget, reported through the error handler, and the program
// goes on. Each costly shape runs in a child process (this program, started on the child case
// with the shape's number in the environment), so a shape that ends the process shows as a
// failure instead of ending the run.
#include <doctest/doctest.h>

#include "child_run.h"
#include "env_guard.h"
#include "foundation/qzRegex.h"
#include "support/test_paths.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> reported;
void Report(const char*, const char* message) { reported.push_back(message); }

struct ReportGuard
{
    qzRegexErrorFunc saved;
    qzRegexLimits limits;
    ReportGuard() : saved(qzRegexErrorHandler), limits(qzRegexBudget)
    {
        reported.clear();
        qzRegexErrorHandler = Report;
    }
    ~ReportGuard()
    {
        qzRegexErrorHandler = saved;
        qzRegexBudget = limits;
    }
};

std::string Repeat(const char* unit, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

struct Shape
{
    const char* what;
    std::string pattern;
    std::string text;  // searched when the pattern compiles
    const char* report;  // what the error handler hears
};

std::vector<Shape> Shapes()
{
    return {
        // Overran the stack and ended the process.
        {"7,000 empty groups", Repeat("\\(\\)", 7000), "", "Regular expression too long"},
        {"30,000 starred letters", Repeat("a*", 30000), "", "Regular expression too long"},
        // Compiled for more than 20 seconds.
        {"100 word boundaries", Repeat("\\b", 100), "", "Regular expression too costly to compile"},
        {"40 starred groups ending in boundaries", Repeat("\\(a*\\b\\)", 40), "",
         "Regular expression too costly to compile"},
        // Searched for more than a minute.
        {"a back reference repeated", "\\(a*\\)\\1*b", std::string(29, 'a') + "b",
         "Regular expression search stopped: too costly"},
    };
}


}  // namespace

TEST_CASE("regex budget child: one costly shape")
{
    char number[16];
    if (!GetEnvironmentVariableA("MORVA_REGEX_SHAPE", number, sizeof number))
        return;
    char out[MAX_PATH];
    REQUIRE(GetEnvironmentVariableA("MORVA_REGEX_SHAPE_OUT", out, sizeof out));
    Shape shape = Shapes()[(size_t)std::atoi(number)];
    ReportGuard guard;
    DWORD started = GetTickCount();
    qzRegex regex(shape.pattern.c_str(), 1);
    int found = -1, matched = 0;
    if (regex.IsValid())
        found = regex.Search(shape.text.c_str(), (int)shape.text.size(), matched);
    std::string result = std::to_string(found) + "|" + std::to_string(GetTickCount() - started);
    for (const std::string& message : reported)
        result += "|" + message;
    REQUIRE(morvatest::WriteFile(out, result));
}

TEST_CASE("costly patterns are refused, and costly searches stopped, within their budgets")
{
    std::string dir = morvatest::ScratchDir("regex_budget");
    std::vector<Shape> shapes = Shapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::string what = shapes[i].what;
        CAPTURE(what);
        std::string out = dir + "\\shape" + std::to_string(i) + ".txt";
        DeleteFileA(out.c_str());
        morvatest::EnvGuard env;
        env.Set("MORVA_REGEX_SHAPE", std::to_string(i).c_str());
        env.Set("MORVA_REGEX_SHAPE_OUT", out.c_str());
        CHECK(morvatest::RunChildCase("regex budget child: one costly shape") == 0);  // alive to the end
        // found|milliseconds|what was reported
        std::string result = morvatest::ReadFile(out);
        MESSAGE(what << ": " << result);
        size_t bar = result.find('|');
        REQUIRE(bar != std::string::npos);
        CHECK(std::atoi(result.c_str()) < 0);
        std::string first = result.substr(result.find('|', bar + 1) + 1);
        CHECK(first.substr(0, first.find('|')) == shapes[i].report);
    }
}

TEST_CASE("ordinary patterns compile and match as before under the budgets")
{
    ReportGuard guard;
    struct Row
    {
        const char* pattern;
        const char* text;
        int at;
        int length;
    } rows[] = {
        {"\\([a-z]+\\) \\1", "say hello hello world", 4, 11},
        {"\\(ab\\|cd\\)*e", "xxababcde", 2, 7},
        {"ca?t+", "the cattle", 4, 4},
        {"\\bword\\b", "swords word", 7, 4},
        {"^[A-Z][a-z]*$", "Title", 0, 5},
        {"\\(a*\\)\\1b", "aaaab", 0, 5},
        {"x*", "abc", 0, 0},
        {"[0-9]+\\.[0-9]*", "pi is 3.14", 6, 4},
    };
    for (const Row& row : rows) {
        CAPTURE(row.pattern);
        qzRegex regex(row.pattern, 1);
        REQUIRE(regex.IsValid());
        int matched = -1;
        CHECK(regex.Search(row.text, (int)strlen(row.text), matched) == row.at);
        CHECK(matched == row.length);
    }
    // Patterns up to the operator bound compile; the bound refuses more. The bound is what is
    // checked here, not the clock: a loaded machine may take longer than a second for the largest.
    qzRegexBudget.compileMs = 60000;
    qzRegex many((Repeat("\\(a\\|b\\)", 1333) + "c").c_str(), 1);
    CHECK(many.IsValid());
    CHECK(reported.empty());
    qzRegex tooMany(Repeat("\\(a\\|b\\)", 1334).c_str(), 1);
    CHECK_FALSE(tooMany.IsValid());
    REQUIRE(reported.size() >= 1);
    CHECK(reported[0] == "Regular expression too long");
}

TEST_CASE("searches over long texts find matches across the clock's chunks, both ways")
{
    ReportGuard guard;
    std::string text(20000, '.');
    text.replace(4094, 5, "k=123");  // across the first chunk's end
    text.replace(15000, 5, "z=987");
    qzRegex pair("[a-z]=\\([0-9]+\\)", 1);
    int matched = 0;
    CHECK(pair.Search(text.c_str(), (int)text.size(), matched) == 4094);
    CHECK(matched == 5);
    CHECK(pair.Search(text.c_str(), (int)text.size(), matched, 4095) == 15000);
    CHECK(pair.Search(text.c_str(), (int)text.size(), matched, -1) == 15000);
    CHECK(pair.Search(text.c_str(), (int)text.size(), matched, -5001) == 4094);
    int start = 0, length = 0;
    CHECK(pair.MatchInfo(start, length, 1));
    CHECK(start == 4096);
    CHECK(length == 3);
    CHECK(pair.Search(text.c_str(), (int)text.size(), matched, 15001) < 0);
    CHECK(reported.empty());
}

TEST_CASE("the memory a compile may hold is bounded too")
{
    ReportGuard guard;
    qzRegexBudget.memoryBytes = 64 * 1024;
    qzRegex large(Repeat("\\(word\\|other\\)", 300).c_str(), 1);
    CHECK_FALSE(large.IsValid());
    REQUIRE(reported.size() >= 1);
    CHECK(reported[0] == "Regular expression too costly to compile");
    // Only the memory bound is under test: under the heap checker on a loaded machine this compile
    // can take longer than the default time budget, which would refuse it with the same message.
    qzRegexBudget = guard.limits;
    qzRegexBudget.compileMs = 60000;
    reported.clear();
    qzRegex again(Repeat("\\(word\\|other\\)", 300).c_str(), 1);
    CHECK(again.IsValid());
    CHECK(reported.empty());
}

TEST_CASE("a compile, search or match stopped at any of its allocations frees what it took")
{
    // Every memory bound from nothing upwards stops the call at another point inside the library;
    // the heap checker sees each stop. A search that was stopped leaves its pattern matching
    // nothing; the next pattern made compiles and matches as usual.
    ReportGuard guard;
    const char* const patterns[][2] = {
        {"\\([a-z]+\\) \\1", "hello hello world"}, {"\\(ab\\|cd\\)*e", "ababcde abe"},
        {"\\(a*\\)\\1*b", "aaaaab"},                {"[ \\t]+\\<wo", "hello   world"},
        {"\\(\\(a\\)\\|b\\)+c", "xabac"},
    };
    for (auto& p : patterns) {
        CAPTURE(p[0]);
        int length = (int)strlen(p[1]);
        int stoppedCompiles = 0, stoppedSearches = 0;
        for (unsigned long limit = 0; limit < 12000; limit += 8) {
            qzRegexBudget = guard.limits;
            qzRegex forward(p[0], 1), backward(p[0], 1), anchored(p[0], 0);
            REQUIRE(forward.IsValid());
            qzRegexBudget.memoryBytes = limit;
            int matched = 0;
            bool stopped = forward.Search(p[1], length, matched) == -2;
            backward.Search(p[1], length, matched, -1);
            anchored.Match(p[1], length, 0);
            qzRegex compiled(p[0], 1);
            stoppedCompiles += !compiled.IsValid();
            qzRegexBudget = guard.limits;
            if (stopped) {
                stoppedSearches++;
                CHECK(forward.Search(p[1], length, matched) == -1);
            }
        }
        CHECK(stoppedCompiles > 0);
        CHECK(stoppedSearches > 0);
        qzRegexBudget = guard.limits;
        qzRegex whole(p[0], 1);
        int matched = 0;
        CHECK(whole.Search(p[1], length, matched) >= 0);
    }
}

