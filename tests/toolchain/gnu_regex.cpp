// GNU regex, built for the target, finds a match.
#include <doctest/doctest.h>

#include <gnuregex.h>

#include <cstdlib>
#include <cstring>

TEST_CASE("GNU regex compiles and searches")
{
    re_pattern_buffer buf;
    std::memset(&buf, 0, sizeof buf);
    re_syntax_options = RE_SYNTAX_EMACS;
    const char* pat = "[0-9]+";
    CHECK(re_compile_pattern(pat, std::strlen(pat), &buf) == nullptr);
    re_registers regs;
    std::memset(&regs, 0, sizeof regs);
    const char* text = "abc 123 x";
    int n = (int)std::strlen(text);
    CHECK(re_search(&buf, text, n, 0, n, &regs) == 4);
    CHECK(regs.start[0] == 4);
    CHECK(regs.end[0] == 7);
    CHECK(re_match(&buf, text, n, 0, &regs) == -1);
    regfree(&buf);
    std::free(regs.start);
    std::free(regs.end);
}
