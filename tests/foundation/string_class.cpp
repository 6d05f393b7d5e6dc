// The string class: capacity classes, aliasing appends, searches and edits with their
// preconditions, comparisons, case changes, line reading, formatting and the length limit.
#include <doctest/doctest.h>

#include "foundation/qzString.h"
#include "support/test_paths.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Collects what the string class reports instead of printing it.
struct Reports {
    // Static because the handlers below are plain function pointers without captures, so they
    // cannot reach a Reports object. The lists outlive the object, and a second Reports empties
    // what the first has collected.
    static std::vector<std::string> errors;
    static std::vector<std::string> asserts;
    qzStringErrorFunc savedError;
    qzStringAssertFunc savedAssert;

    // The initializer list saves both handlers before the body replaces them. The destructor puts
    // them back even when a failed REQUIRE throws out of the test.
    Reports() : savedError(qzStringErrorHandler), savedAssert(qzStringAssertHandler)
    {
        errors.clear();
        asserts.clear();
        qzStringErrorHandler = [](const char* kind, const char* msg) {
            errors.push_back(std::string(kind) + ": " + msg);
        };
        // This handler returns, so an operation whose precondition is violated carries on. That
        // lets the tests check what it does to the string afterwards.
        qzStringAssertHandler = [](const char*, const char* msg) { asserts.push_back(msg); };
    }
    ~Reports()
    {
        qzStringErrorHandler = savedError;
        qzStringAssertHandler = savedAssert;
    }
};
std::vector<std::string> Reports::errors;
std::vector<std::string> Reports::asserts;

const char* const kOutOfRange = "qzString: Requested length out of range";

}  // namespace

// Each capacity in the table is a power of two less 10: length 6 fits 16 - 10 = 6, while length 7
// needs 32 - 10 = 22. From 32759 on, the string is still built in full, but one error is reported.
TEST_CASE("new representations come in power-of-two capacity classes")
{
    Reports reports;
    struct {
        int length;
        int capacity;
        bool reported;
    } cases[] = {
        {0, 6, false},      {6, 6, false},         {7, 22, false},        {22, 22, false},
        {23, 54, false},    {54, 54, false},       {55, 118, false},      {32758, 32758, false},
        {32759, 65526, true}, {65526, 65526, true},
    };
    for (auto& c : cases) {
        CAPTURE(c.length);
        // The list is emptied for each row, so the size check at the end counts this row's reports
        // alone.
        Reports::errors.clear();
        std::string text(c.length, 'q');
        qzString s(text.c_str());
        CHECK(s.Length() == c.length);
        CHECK(s.Capacity() == c.capacity);
        CHECK(s == text.c_str());
        CHECK(s.IsValid());
        CHECK(Reports::errors.size() == (c.reported ? 1u : 0u));
    }
}

// An operation whose result would be too long leaves the whole old text in place and adds one
// report; nothing is cut to fit.
TEST_CASE("growth past the largest length is refused and keeps the old text")
{
    Reports reports;
    qzString s = qzReplicate('a', qzStringMaxLength);
    REQUIRE(s.Length() == qzStringMaxLength);
    // Drops whatever building such a long string reported, so that only the refusals below are
    // counted.
    Reports::errors.clear();

    s += "b";
    CHECK(s.Length() == qzStringMaxLength);
    // The string holds only 'a', so finding no 'b' shows that the refused append wrote nothing.
    CHECK(s.Last('b') == -1);
    s += s;
    CHECK(s.Length() == qzStringMaxLength);
    s.Insert(1, "zz");
    CHECK(s.Length() == qzStringMaxLength);
    CHECK(s.First('z') == -1);
    // A refused substitution returns 0, although the pattern occurs throughout the text.
    CHECK(s.SubstituteAll("a", "aa") == 0);
    CHECK(s.Length() == qzStringMaxLength);
    // One report each for the two appends, the insertion and the substitution.
    CHECK(Reports::errors.size() == 4);
    for (auto& e : Reports::errors)
        CHECK(e == kOutOfRange);

    Reports::errors.clear();
    // There is no old text to keep here, so a replication that is too long gives an empty string.
    // The second one would need 3 * 30000 = 90000 characters.
    CHECK(qzReplicate('x', 70000).Length() == 0);
    CHECK(qzReplicate(qzString("xyz"), 30000).Length() == 0);
    CHECK(Reports::errors.size() == 2);

    qzString small("keep");
    small.Alloc(70000);
    CHECK(small == "keep");
}

TEST_CASE("appending a string or a piece of it to itself reads the old text first")
{
    // By the capacity classes above, "hello" sits in a block for 6, so doubling it to 10 needs a
    // new block, for 22. The next doubling, to 20, fits in that one, so the two appends take
    // different paths.
    qzString s("hello");
    s += s;
    CHECK(s == "hellohello");
    s += s;  // now there is room in the block: the old text must still be read first
    CHECK(s == "hellohellohellohello");

    qzString t("abc");
    // The same string is both sources and the destination, so storing the result must not destroy
    // the text before it has been read twice.
    qzConcatStrings(t, t, t);
    CHECK(t == "abcabc");
    // The view points into t's own characters, which the append must copy before it lets go of the
    // old block.
    t += t.From(3);
    CHECK(t == "abcabcabc");

    qzString room("xy");
    room.Alloc(40);
    // Asking for less room than before must not lose the text; the append that follows then
    // doubles it.
    room.Alloc(2);
    room += room;
    CHECK(room == "xyxy");

    // The functions on representations return the one to use from then on, so r is reassigned
    // after each call. A length of -1 takes the text up to its terminator.
    qzStringRep* r = qzStringRepAssign(0, "hello", -1, -1);
    // The two characters at offset 3 are "lo", taken from the block that is being changed.
    r = qzStringRepPrepend(r, r->s + 3, 2);
    CHECK(std::string(r->s) == "lohello");
    // Joins all of "lohello", its own first two characters and "!", which makes 7 + 2 + 1 = 10
    // characters. Two of the three sources lie in the block being replaced.
    r = qzStringRepConcat3(r, r->s, r->len, r->s, 2, "!", 1);
    CHECK(std::string(r->s) == "lohellolo!");
    CHECK(r->len == 10);
    // Assigning a null text gives back a null pointer, so r must not be used after this.
    CHECK(qzStringRepAssign(r, 0, -1, -1) == nullptr);
}

TEST_CASE("empty and null strings")
{
    qzString fresh;
    qzString assigned;
    assigned = "";
    // A string never assigned and one assigned "" compare equal, yet only the first counts as
    // null.
    CHECK(fresh == assigned);
    CHECK(fresh.IsNull());
    CHECK_FALSE(assigned.IsNull());
    CHECK(fresh.IsValid());

    qzString none((const char*)nullptr);
    CHECK(none.IsNull());
    CHECK(none.Length() == 0);
    none = "now";
    CHECK(none == "now");
    none = (const char*)nullptr;
    CHECK(none.IsNull());
    {
        // A string without a representation fails the check, and says so.
        Reports reports;
        // IsNull does not tell the two kinds of null string apart: fresh above is null and valid,
        // while a string assigned a null pointer is null and invalid.
        CHECK_FALSE(none.IsValid());
        CHECK(Reports::errors == std::vector<std::string>{"qzString: invariant failure"});
    }

    // The shared empty representation is never written: editing an empty string allocates.
    qzString a, b;
    a += "x";
    CHECK(a == "x");
    // Both strings were default-constructed, so a write into the shared representation would have
    // shown up in b as well.
    CHECK(b == "");
    CHECK(qzEmptyStringRep.len == 0);
    CHECK(qzEmptyStringRep.s[0] == 0);
}

// Index gives the position of the first match at or after the start, or -1. "lo" in "Hello" begins
// at 3, so a search from 4 misses it.
TEST_CASE("searches")
{
    struct {
        const char* text;
        const char* pattern;
        int start;
        CaseCompare mode;
        int index;
    } cases[] = {
        {"Hello", "LL", 0, qzCaseIgnore, 2},
        {"Hello", "LL", 0, qzCaseExact, -1},
        {"Hello", "", 3, qzCaseExact, 3},
        {"Hello", "", 0, qzCaseExact, 0},
        {"Hello", "lo", 4, qzCaseExact, -1},
        {"Hello", "l", 3, qzCaseExact, 3},
        {"Hello", "HELLO", 0, qzCaseIgnore, 0},
        {"ab[", "B{", 0, qzCaseIgnore, -1},               // only a-z fold
        {"x\xe4y", "X\xc4Y", 0, qzCaseIgnore, -1},
        {"aXbxc", "xc", 0, qzCaseIgnore, 3},
    };
    for (auto& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.pattern);
        qzString s(c.text);
        CHECK(s.Index(c.pattern, c.start, c.mode) == c.index);
        // The overload taking a string must agree with the one taking a plain pointer on every
        // row.
        CHECK(s.Index(qzString(c.pattern), c.start, c.mode) == c.index);
    }

    qzString s("abcabc");
    CHECK(s.First("bc") == 1);
    CHECK(s.Last("bc") == 4);
    CHECK(s.First('c') == 2);
    CHECK(s.Last('c') == 5);
    CHECK(s.First('z') == -1);
    CHECK(s.Last('z') == -1);
    // Unlike Index, which finds an empty pattern at the start position, First and Last never find
    // one.
    CHECK(s.First("") == -1);
    CHECK(s.Last("") == -1);
    CHECK(s.First(qzString()) == -1);
    CHECK(s.Contains("CA", qzCaseIgnore));
    CHECK_FALSE(s.Contains("CA"));
    // Occurrences may overlap: "aa" lies at 0 and at 1 in "aaa", and the later one counts.
    CHECK(qzString("aaa").Last("aa") == 1);
}

// Insert accepts positions from 0 to length - 1, so an empty string has no valid position at all.
// Replace overwrites in place and never changes the length: it stops at the count, at the end of
// the text or at the end of the argument, whichever comes first.
TEST_CASE("edits, with violated preconditions naming the operation")
{
    Reports reports;
    const char* insertUndefined = "qzString& qzString::Insert(int pos, const char* cs): insert at undefined position";
    // The insert flag chooses the operation and count matters to Replace alone. A null message
    // means that no precondition is violated.
    struct {
        const char* text;
        bool insert;
        int pos;
        int count;
        const char* arg;
        const char* result;
        const char* message;
    } cases[] = {
        {"ab", true, 0, 0, "x", "xab", nullptr},
        {"ab", true, 1, 0, "xy", "axyb", nullptr},
        {"ab", true, 2, 0, "x", "ab", insertUndefined},  // not even at the very end
        {"ab", true, -1, 0, "x", "ab", insertUndefined},
        {"", true, 0, 0, "x", "", insertUndefined},
        {"ab", true, 0, 0, nullptr, "ab", "qzString& qzString::Insert(int pos, const char* cs): NULL argument"},
        {"abcdef", false, 3, 10, "xyzxyzxyzx", "abcxyz", nullptr},
        {"abcdef", false, 0, 2, "XYZ", "XYcdef", nullptr},
        {"abcdef", false, 1, 3, "x", "axcdef", nullptr},  // a short argument is not read past
        {"abcdef", false, 6, 1, "x", "abcdef", nullptr},
        {"abcdef", false, 2, 0, "x", "abcdef", nullptr},
    };
    for (auto& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.pos);
        Reports::asserts.clear();
        qzString s(c.text);
        if (c.insert)
            s.Insert(c.pos, c.arg);
        else
            s.Replace(c.pos, c.count, c.arg);
        CHECK(s == c.result);
        CHECK(s.Length() == (int)std::strlen(c.result));
        if (c.message) {
            REQUIRE(Reports::asserts.size() == 1);
            CHECK(Reports::asserts[0] == c.message);
        } else {
            CHECK(Reports::asserts.empty());
        }
    }

    Reports::asserts.clear();
    qzString s("text");
    qzString none((const char*)nullptr);
    // The results are ignored here. Only the messages and their order are compared, followed by a
    // check that neither string has changed.
    s.Index((const char*)nullptr);
    s.Contains((const char*)nullptr);
    s.First((const char*)nullptr);
    s.Last((const char*)nullptr);
    none.Insert(0, "x");
    none.Replace(0, 1, "x");
    std::vector<std::string> expected = {
        "int qzString::Index(const char* pattern, int startIndex, CaseCompare cmp) const: NULL argument",
        "Bool qzString::Contains(const char* pat, CaseCompare cmp) const: NULL argument",
        "int qzString::First(const char* cs) const: NULL argument",
        "int qzString::Last(const char* cs) const: NULL argument",
        "qzString& qzString::Insert(int pos, const char* cs): self is NULL",
        "Bool qzString::Replace: self is NULL",
    };
    CHECK(Reports::asserts == expected);
    CHECK(s == "text");
    CHECK(none.IsNull());
}

// Run only as the child of the next test: the violation must end the process.
TEST_CASE("string precondition child")
{
    // In an ordinary run the variable is not set and this test passes at once. Without the guard
    // the violation below would end the whole test program.
    if (!std::getenv("MORVA_STRING_PRECONDITION_CHILD"))
        return;
    // No Reports object is made here, so the handler that the program starts with deals with the
    // violation.
    qzString s("ab");
    s.Insert(2, "x");
    // Reached only if that handler returns; the parent searches the output for this text.
    std::fprintf(stderr, "still running\n");
}

// Runs this same executable again with only the child test selected, collects its output through a
// pipe and then looks at its exit code.
TEST_CASE("a violated precondition stops the program with the operation's message")
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // The quotes keep a path with spaces together as one argument.
    std::string cmd = std::string("\"") + exe + "\" --test-case=\"string precondition child\" --no-version";
    // TRUE makes the pipe's handles inheritable, without which the child could not write to them.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    REQUIRE(CreatePipe(&readEnd, &writeEnd, &sa, 0));
    // The child needs only the write end, so the read end is taken out of inheritance.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    PROCESS_INFORMATION pi = {};
    // The child receives a copy of this process's environment. The variable is removed right after
    // the start, or the child test would go past its guard in this process too.
    SetEnvironmentVariableA("MORVA_STRING_PRECONDITION_CHILD", "1");
    BOOL started = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("MORVA_STRING_PRECONDITION_CHILD", nullptr);
    // The parent's own write end must be closed before reading. While it stays open the pipe never
    // reports its end, and the loop below would wait for ever after the child has gone.
    CloseHandle(writeEnd);
    REQUIRE(started);
    std::string output;
    char chunk[512];
    DWORD got;
    // The pipe is drained before the wait, because a child blocked on a full pipe would never
    // exit.
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        output.append(chunk, got);
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(readEnd);
    CAPTURE(output);
    // doctest ends a run with 0 or 1, so 3 shows that the child did not get as far as finishing
    // its tests normally.
    CHECK(code == 3);
    CHECK(output.find("qzString& qzString::Insert(int pos, const char* cs): insert at undefined position") !=
          std::string::npos);
    CHECK(output.find("still running") == std::string::npos);
}

TEST_CASE("comparisons")
{
    // When the shorter text matches as far as it goes, the result here is the difference in
    // length, 3 - 4 = -1.
    CHECK(qzStringCompareNoCase(qzString("abc"), qzString("ABCD")) == -1);
    // '[' is 91 and '{' is 123, which gives -32. They lie as far apart as a letter's two cases,
    // but they are not folded.
    CHECK(qzStringCompareNoCase(qzString("ab["), qzString("AB{")) == -32);
    CHECK(qzStringCompareNoCase(qzString("Hello"), qzString("hELLO")) == 0);
    CHECK(qzStringCompare(qzString("abc"), "abd") == 'c' - 'd');
    // The terminator takes part in the comparison as 0, so the result is 0 - 'c'.
    CHECK(qzStringCompare(qzString("ab"), "abc") == -'c');
    CHECK(qzStringCompare(qzString("abc"), "ab") == 'c');
    // A null pointer compares equal to an empty string and less than any text; the result is then
    // 1 and not a character difference.
    CHECK(qzStringCompare(qzString("abc"), (const char*)nullptr) == 1);
    CHECK(qzStringCompare(qzString(""), (const char*)nullptr) == 0);
    CHECK(qzStringCompare(qzString("\xe4"), "a") < 0);  // signed characters
    CHECK(qzStringCompare(qzString("ab"), qzString("abc")) < 0);
    CHECK(qzStringCompare(qzString("b"), qzString("abc")) > 0);
    CHECK(qzString("Morva").CompareTo("MORVA", qzCaseIgnore) == 0);
    CHECK(qzString("Morva").CompareTo("MORVA") != 0);
    CHECK(qzString("x") != "y");
    CHECK("x" == qzString("x"));
}

TEST_CASE("tests, case changes, reversal, replication, joining and common runs")
{
    // An empty string passes all three tests, so callers that need at least one character must
    // check the length themselves.
    CHECK(qzString("").IsAscii());
    CHECK(qzString("").IsWord());
    CHECK(qzString("").IsNumber());
    CHECK_FALSE(qzString("a\x80").IsAscii());
    CHECK(qzString("abc").IsWord());
    CHECK_FALSE(qzString("ab1").IsWord());
    CHECK(qzString("0123").IsNumber());
    CHECK_FALSE(qzString("-1").IsNumber());

    // Neither the apostrophe nor the digit starts a new word, so the letters after them stay
    // small.
    CHECK(qzString("hello wORLD it's 3rd").Capitalize() == "Hello World It's 3rd");
    CHECK(qzString("abc\xe4 z").Upcase() == "ABC\xe4 Z");
    CHECK(qzString("ABC\xc4 Z").Downcase() == "abc\xc4 z");
    CHECK(qzString("abcd").Reverse() == "dcba");
    CHECK(qzString("abc").Reverse() == "cba");
    CHECK(qzString().Reverse() == "");

    qzStringRep* src = qzStringRepAssign(0, "MiXed", -1, -1);
    // With a null destination the result is a new representation and the source keeps its text.
    // Both are given up separately below.
    qzStringRep* dst = qzStringRepUpcase(src, 0);
    CHECK(std::string(dst->s) == "MIXED");
    CHECK(std::string(src->s) == "MiXed");
    qzStringRepAssign(src, 0, -1, -1);
    qzStringRepAssign(dst, 0, -1, -1);

    CHECK(qzReplicate('x', 3) == "xxx");
    CHECK(qzReplicate('x', 0) == "");
    CHECK(qzReplicate(qzString("ab"), 3) == "ababab");
    qzString parts[] = {"a", "", "b"};
    // An empty part still gets its separators, so the result has two in a row. No separator
    // follows the last part.
    CHECK(qzJoin(parts, 3, qzString(", ")) == "a, , b");
    CHECK(qzJoin(parts, 1, qzString(",")) == "a");
    CHECK(qzJoin(parts, 0, qzString(",")) == "");
    CHECK(qzCommonPrefix(qzString("abcdef"), qzString("abcxyz")) == "abc");
    CHECK(qzCommonPrefix(qzString("abcdef"), qzString("abcxyz"), 1) == "bc");
    CHECK(qzCommonPrefix(qzString("abc"), qzString("xbc")) == "");
    CHECK(qzCommonSuffix(qzString("xyzabc"), qzString("123abc")) == "abc");
    // A start of -1 leaves out the last character, so the common "abc" becomes "ab". With the
    // default start the last character is included.
    CHECK(qzCommonSuffix(qzString("xyzabc"), qzString("123abc"), -1) == "ab");
    CHECK(qzCommonSuffix(qzString("abc"), qzString("bc")) == "bc");
}

TEST_CASE("formatted construction is bounded by its work area and never overruns")
{
    CHECK(qzString("%d-%s", 42, "x") == "42-x");
    CHECK(qzString("100%") == "100%");  // a lone text is copied, not formatted

    std::string big(3000, 'b');
    qzString s("%s|%d", big.c_str(), 7);
    CHECK(s.Length() == 3002);
    CHECK(s == (big + "|7").c_str());

    // The format alone is 602 characters long. The last 'f' at 599 shows that its literal part
    // arrives whole, ahead of the 2000 characters of the argument.
    std::string longFormat(600, 'f');
    longFormat += "%s";
    std::string arg(2000, 'a');
    qzString t(longFormat.c_str(), arg.c_str());
    CHECK(t.Length() == 2600);
    CHECK(t.Last('f') == 599);
}

TEST_CASE("lines are read from files and streams")
{
    std::string dir = morvatest::ScratchDir("string_readline");
    std::string path = dir + "\\lines.txt";
    std::string longLine(70000, 'L');
    REQUIRE(morvatest::WriteFile(path, "first\nsecond line\n\n" + longLine + "\nlast"));

    FILE* f = std::fopen(path.c_str(), "rb");
    REQUIRE(f);
    qzString line;
    CHECK(qzReadLine(f, line) == 5);
    CHECK(line == "first");
    // The last argument keeps the terminator in the line, which makes the count 11 + 1 = 12. By
    // default it is consumed and dropped.
    CHECK(qzReadLine(f, line, '\n', 0) == 12);
    CHECK(line == "second line\n");
    // An empty line returns 0, and so does the end of the file further down, so the count alone
    // cannot tell a caller when to stop.
    CHECK(qzReadLine(f, line) == 0);
    CHECK(line == "");
    {
        // A line longer than a string can hold comes in two parts, nothing lost.
        Reports reports;
        CHECK(qzReadLine(f, line) == qzStringMaxLength);
        CHECK(std::find(Reports::errors.begin(), Reports::errors.end(), kOutOfRange) != Reports::errors.end());
        // The second call goes on exactly where the first stopped and ends at the newline, so the
        // next call starts on "last".
        CHECK(qzReadLine(f, line) == 70000 - qzStringMaxLength);
    }
    CHECK(qzReadLine(f, line) == 4);
    CHECK(line == "last");
    CHECK(qzReadLine(f, line) == 0);
    std::fclose(f);

    std::istringstream in("one\ntwo;three");
    CHECK(qzReadLine(in, line) == 3);
    CHECK(line == "one");
    CHECK(qzReadLine(in, line, ';') == 3);
    CHECK(line == "two");
    // The second line ended at its ';', so the stream has not yet met its end. The third line has
    // no terminator and runs into it.
    CHECK_FALSE(in.eof());
    CHECK(qzReadLine(in, line) == 5);
    CHECK(line == "three");
    CHECK(in.eof());

    std::istringstream words("  alpha\tbeta  ");
    qzString a, b, c("kept");
    words >> a >> b;
    CHECK(a == "alpha");
    CHECK(b == "beta");
    // The blanks after "beta" stop the word before the end of the stream, so the state is still
    // good. The next extraction finds only blanks, fails and leaves its target alone.
    CHECK(words.good());
    words >> c;
    CHECK(words.fail());
    CHECK(c == "kept");

    std::ostringstream out;
    out << qzString("x y") << '|' << qzString("abc").After(0);
    CHECK(out.str() == "x y|bc");
}
