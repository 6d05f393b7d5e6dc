// Path expansion, normalisation, splitting and contraction.
#include <doctest/doctest.h>

#include "foundation/qzPathUtils.h"
#include "foundation/qzSysUtils.h"
#include "env_guard.h"

#include <string>

namespace {

std::string expand(const char* name)
{
    // The result is copied into the returned string before this buffer goes out of scope.
    char out[qzPATH_BUFFER_SIZE];
    return qzExpandPath(out, name);
}

std::string real(const char* path)
{
    // qzRealPath takes a writable buffer, so the literal is copied first.
    char buf[qzPATH_BUFFER_SIZE];
    strcpy(buf, path);
    return qzRealPath(buf);
}

}  // namespace

TEST_CASE("qzExpandPath replaces variables and home directories")
{
    morvatest::EnvGuard env;
    env.Set("HOME", "D:\\u");
    env.Set("USER", "bob");
    // Null removes the variable, whereas EMPTYVAR below exists with no text. The table relies on
    // the difference: an unset name stays as written, an empty one vanishes.
    env.Set("NOPE", nullptr);
    env.Set("EMPTYVAR", "");
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {" ${HOME}\\x ", "D:\\u\\x"},
        {"\t$(HOME)\\x\r\n", "D:\\u\\x"},
        {"${HOME)\\x", "D:\\u\\x"},         // either bracket closes either
        {"${NOPE}\\x", "${NOPE}\\x"},       // unset: stays as written
        {"$HOME\\x", "$HOME\\x"},           // no unbracketed form
        {"${HOME", "D:\\u"},                // not closed: the value replaces the rest
        {"a${EMPTYVAR}b", "ab"},
        {"~\\x", "D:\\u\\x"},
        {"~", "D:\\u\\"},
        {"~bob\\x", "D:\\u\\x"},            // the current user by name
        {"~BOB", "D:\\u\\"},
        {"~alice\\x", "~alice\\x"},         // someone else: unknown
        {"~/x", "~\\x"},                    // '/' after '~' is part of a user name
        {"c:/a/b/../c", "c:\\a\\c"},
        {"${HOME}/../v/./w", "D:\\v\\w"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(expand(c.name) == c.expected);
    }
    // The old content must go: a null name yields an empty string, not what the buffer held
    // before.
    char out[qzPATH_BUFFER_SIZE] = "junk";
    CHECK(std::string(qzExpandPath(out, nullptr)) == "");
}

TEST_CASE("qzExpandPath of '~' with various home directories")
{
    morvatest::EnvGuard env;
    // A home that already ends in a separator must not produce a second one before the x.
    env.Set("HOME", "D:\\");
    CHECK(expand("~\\x") == "D:\\x");
    env.Set("HOME", "D:/u/");
    CHECK(expand("~\\x") == "D:\\u\\x");
    // Without a home there is nothing to put in place of '~', so it stays.
    env.Set("HOME", nullptr);
    CHECK(expand("~\\x") == "~\\x");
}

TEST_CASE("qzExpandPath refuses what does not fit instead of cutting it")
{
    morvatest::EnvGuard env;
    std::string big(450, 'b');
    env.Set("BIGVAR", big.c_str());
    // One copy makes 3 + 450 + 2 = 455 characters and fits; two copies make 3 + 450 + 1 + 450 =
    // 904 and the whole result is dropped.
    CHECK(expand("c:\\${BIGVAR}\\x") == "c:\\" + big + "\\x");
    CHECK(expand("c:\\${BIGVAR}\\${BIGVAR}") == "");
    env.Set("HUGEVAR", std::string(700, 'h').c_str());  // longer than the expansion itself
    CHECK(expand("c:\\${HUGEVAR}\\x") == "");
    CHECK(expand("$(HUGEVAR)") == "");
    std::string longName(600, 'a');
    CHECK(expand(longName.c_str()) == "");
    // Eight bytes hold seven characters and the terminator: "c:\\abc" has 6 and fits,
    // "c:\\abcdefgh" has 11 and does not.
    char small[8];
    CHECK(std::string(qzExpandPath(small, "c:\\abcdefgh", sizeof small)) == "");
    CHECK(std::string(qzExpandPath(small, "c:\\abc", sizeof small)) == "c:\\abc");
}

TEST_CASE("qzRealPath folds '.' and '..'")
{
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"c:\\a\\b\\..\\c", "c:\\a\\c"},
        {"c:\\a\\..", "c:\\"},
        {"\\a\\..", "\\"},
        {"c:\\a\\.\\.\\b", "c:\\a\\b"},
        {"a\\..\\..\\b", "a\\..\\..\\b"},  // first component not examined; '..' does not fold '..'
        {"c:/x/./y", "c:\\x\\y"},
        {"a\\\\b\\..", "a\\\\b\\.."},      // doubled separator
        {"c:\\a\\b\\.", "c:\\a\\b"},
        {"c:\\a\\b\\..\\..\\c", "c:\\c"},
        {".\\a\\..\\b", ".\\b"},
        {"c:\\..", "c:\\.."},
        {"c:x\\..\\y", "c:x\\..\\y"},  // drive-relative: the first component is not examined
        {"c:x\\y\\..", "c:x"},
        {"c:x\\.\\y", "c:x\\y"},
        {"c:\\a\\..b\\c", "c:\\a\\..b\\c"},
        {"x", "x"},
        {"", ""},
    };
    // Each ".." takes away the component before it: in "c:\\a\\b\\..\\..\\c" the first removes b
    // and the second a, leaving "c:\\c". At the root there is nothing to remove, so "c:\\.."
    // stays.
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(real(c.path) == c.expected);
    }
}

TEST_CASE("splitting paths")
{
    // Null must be told apart from an empty result: "file.txt" has no directory part and gives
    // null, while "\\file" gives "". A std::string cannot be built from null either.
    auto only = [](const char* p) {
        const char* r = qzPathOnly(p);
        return r ? std::string(r) : std::string("<null>");
    };
    CHECK(only("c:\\dir\\file.txt") == "c:\\dir");
    CHECK(only("c:/dir/sub/file.txt") == "c:/dir/sub");
    CHECK(only("file.txt") == "<null>");
    // A bare drive prefix means the current directory of that drive, hence the added dot.
    CHECK(only("c:file") == "c:.");
    CHECK(only("\\file") == "");
    CHECK(only("") == "<null>");
    CHECK(only(nullptr) == "<null>");
    CHECK(only((std::string(600, 'a') + "\\f").c_str()) == "<null>");

    CHECK(std::string(qzFileNameFromPath("c:file")) == "file");
    CHECK(std::string(qzFileNameFromPath("c:\\d/e\\f.txt")) == "f.txt");
    CHECK(std::string(qzFileNameFromPath("plain")) == "plain");
    CHECK(std::string(qzFileNameFromPath("c:\\d\\")) == "");
    CHECK(qzFileNameFromPath((const char*)nullptr) == nullptr);

    struct Case {
        const char* path;
        const char* expected;
    } strip[] = {{"a.b.c", "a.b"}, {".profile", ".profile"}, {"c:\\x.d\\file", "c:\\x"}, {"none", "none"}};
    // The extension is cut in place, so each path needs a writable copy. One extension goes at a
    // time, and a name that merely begins with a dot keeps it.
    for (const Case& c : strip) {
        char buf[64];
        strcpy(buf, c.path);
        qzStripExtension(buf);
        CHECK(std::string(buf) == c.expected);
    }

    CHECK(qzIsAbsolutePath("c:"));
    CHECK(qzIsAbsolutePath("/x"));
    CHECK(qzIsAbsolutePath("\\x"));
    CHECK(qzIsAbsolutePath("Z:\\x"));
    CHECK_FALSE(qzIsAbsolutePath("x\\y"));
    CHECK_FALSE(qzIsAbsolutePath("1:"));
    CHECK_FALSE(qzIsAbsolutePath(nullptr));

    char dos[] = "a/b/c";
    qzToDosPath(dos);
    CHECK(std::string(dos) == "a\\b\\c");
    // Lower-casing covers accented letters as well: C0, C9 and DE each rise by 0x20, while D7,
    // which is no letter in Windows-1252, keeps its value.
    char unix[] = "C:\\Dir\\\xC0\xC9\xD7\xDE.TXT";
    qzToUnixPath(unix);
    CHECK(std::string(unix) == "c:/dir/\xE0\xE9\xD7\xFE.txt");
}

TEST_CASE("qzGetUserHome")
{
    morvatest::EnvGuard env;
    env.Set("HOME", "D:/home/bob");
    env.Set("USER", "bob");
    CHECK(std::string(qzGetUserHome()) == "D:\\home\\bob");
    CHECK(std::string(qzGetUserHome("BOB")) == "D:\\home\\bob");
    // A named user other than USER has no known home here.
    CHECK(qzGetUserHome("alice") == nullptr);

    // With USER set to anonymous, a request for another name is answered from the temporary
    // directory instead of being refused.
    env.Set("USER", "anonymous");
    env.Set("TMP", "C:\\tmp");
    CHECK(std::string(qzGetUserHome("alice")) == "C:\\tmp");
    env.Set("TMP", "");
    CHECK(std::string(qzGetUserHome("alice")) == "\\");
    // All three variables are removed so that no inherited temporary directory can answer.
    env.Set("TMP", nullptr);
    env.Set("TMPDIR", nullptr);
    env.Set("TEMP", nullptr);
    CHECK(qzGetUserHome("alice") == nullptr);

    env.Set("HOME", nullptr);
    CHECK(qzGetUserHome() == nullptr);
}

TEST_CASE("qzContractPath")
{
    morvatest::EnvGuard env;
    env.Set("HOME", "D:\\u");
    env.Set("USER", "bob");
    env.Set("MORVA", "C:\\morva");
    auto contract = [](const char* p, const char* var, const char* user) {
        const char* r = qzContractPath(p, var, user);
        return r ? std::string(r) : std::string("<null>");
    };
    CHECK(contract("D:\\u\\x", nullptr, nullptr) == "~\\x");
    CHECK(contract("D:/u/x", nullptr, nullptr) == "~\\x");
    CHECK(contract("D:\\u\\x", nullptr, "bob") == "~bob\\x");
    // alice has no known home to compare with, so the path comes back unchanged.
    CHECK(contract("D:\\u\\x", nullptr, "alice") == "D:\\u\\x");
    CHECK(contract("d:\\u\\x", nullptr, nullptr) == "d:\\u\\x");  // case-sensitive
    CHECK(contract("C:\\morva\\defs\\a.def", "MORVA", nullptr) == "${MORVA}\\defs\\a.def");
    CHECK(contract("C:\\morva\\defs\\a.def", "NOSUCHVAR", nullptr) == "C:\\morva\\defs\\a.def");
    CHECK(contract(nullptr, nullptr, nullptr) == "<null>");
    CHECK(contract(std::string(600, 'a').c_str(), nullptr, nullptr) == "<null>");

    env.Set("HOME", "D:");
    CHECK(contract("D:\\x", nullptr, nullptr) == "D:\\x");  // too short a home to stand for '~'

    // Contraction and expansion are inverse.
    env.Set("HOME", "D:\\u");
    char out[qzPATH_BUFFER_SIZE];
    // The contracted form is "${MORVA}\\x", so expanding it depends on MORVA still having the
    // value it was contracted with.
    CHECK(std::string(qzExpandPath(out, qzContractPath("C:\\morva\\x", "MORVA", nullptr))) == "C:\\morva\\x");
}

TEST_CASE("qzGetAbsolutePath joins the working directory")
{
    // The working directory belongs to the whole process, so it is saved here and put back at the
    // end for the cases that follow.
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof saved, saved);
    REQUIRE(SetCurrentDirectoryA("C:\\windows"));
    // The join gives "C:\\windows\\system32\\..\\fonts/x.ttf", which is then folded and given
    // backslashes.
    char* a = qzGetAbsolutePath("system32\\..\\fonts/x.ttf");
    REQUIRE(a);
    CHECK(_stricmp(a, "C:\\windows\\fonts\\x.ttf") == 0);
    // The result is allocated with new[] and belongs to the caller.
    delete[] a;
    // An absolute path gets no prefix but is folded all the same.
    char* b = qzGetAbsolutePath("d:\\abs\\.\\y");
    REQUIRE(b);
    CHECK(std::string(b) == "d:\\abs\\y");
    delete[] b;
    CHECK(qzGetAbsolutePath(nullptr) == nullptr);
    // The prefix "C:\\windows\\" adds 11 characters to these 495, and the 506 in total are refused
    // with null.
    CHECK(qzGetAbsolutePath(std::string(495, 'a').c_str()) == nullptr);
    SetCurrentDirectoryA(saved);
}
