// The search path: building it and finding files through it.
#include <doctest/doctest.h>

#include "env_guard.h"
#include "foundation/qzPathList.h"
#include "foundation/qzSysUtils.h"
#include "foundation/qzUtilities.h"
#include "support/test_paths.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> directories(const qzPathList& list)
{
    std::vector<std::string> out;
    for (qzNode* node = list.First(); node; node = node->Next())
        out.push_back(qzPathList::StringAt(node));
    return out;
}

// A path list whose strings are freed with it (the list itself never frees them). Add keeps the
// caller's pointer, so everything added here must be a copy made with new[].
struct OwnedPathList : qzPathList {
    qzNode* AddCopy(const char* directory) { return Add(qzCopyString(directory)); }
    ~OwnedPathList() override
    {
        while (First()) {
            char* text = (char*)First()->Data();
            delete First();
            delete[] text;
        }
    }
};

std::string text(const char* found)
{
    return found ? std::string(found) : std::string("<null>");
}

}  // namespace

TEST_CASE("building the search path")
{
    morvatest::EnvGuard env;
    env.Set("MORVA_TEST_DIRS", "c:\\a; c:\\b;;c:\\c  ");
    env.Set("MORVA_TEST_EMPTY", "");
    OwnedPathList list;
    list.AddEnvList("MORVA_TEST_DIRS");
    list.AddEnvList("MORVA_TEST_EMPTY");
    list.AddEnvList("MORVA_TEST_UNSET_VARIABLE");
    CHECK(directories(list) == std::vector<std::string>{"c:\\a", "c:\\b", "c:\\c"});

    list.AddFileDirectory("d:\\defs\\one.def");
    list.AddFileDirectory("D:\\DEFS\\two.def");  // a member already, in other case
    list.AddFileDirectory("e:/lib/sym.slb");
    list.AddFileDirectory("plain.def");          // no directory part
    CHECK(directories(list) == std::vector<std::string>{"c:\\a", "c:\\b", "c:\\c", "d:\\defs", "e:/lib"});
    CHECK(list.Member("C:\\B"));
    CHECK_FALSE(list.Member("c:\\b\\"));

    qzPathList borrowed;
    static char mine[] = "f:\\mine";
    qzNode* node = borrowed.Add(mine);
    CHECK(node->Data() == (qzObject*)mine);
    qzClassRecord::InitializeClasses();
    CHECK(QZ_CLASSINFO(qzPathList)->IsKindOf(QZ_CLASSINFO(qzList)));
    qzObject* made = qzCreateObjectByName("qzPathList");
    REQUIRE(made);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzPathList)));
    delete made;
}

TEST_CASE("search order: the name as given, then each directory front to back")
{
    std::string root = morvatest::ScratchDir("pathlist_search");
    std::string one = root + "\\one", two = root + "\\two";
    CreateDirectoryA(one.c_str(), nullptr);
    CreateDirectoryA(two.c_str(), nullptr);
    CreateDirectoryA((two + "\\sub").c_str(), nullptr);
    REQUIRE(morvatest::WriteFile(one + "\\shared.def", "1"));
    REQUIRE(morvatest::WriteFile(two + "\\shared.def", "2"));
    REQUIRE(morvatest::WriteFile(two + "\\only2.def", "2"));
    REQUIRE(morvatest::WriteFile(two + "\\sub\\deep.def", "2"));

    morvatest::EnvGuard env;
    env.Set("MORVA_TEST_ROOT", root.c_str());
    OwnedPathList list;
    list.AddEnvList("MORVA_TEST_NOTHING");
    list.AddCopy("${MORVA_TEST_ROOT}");  // directories are not expanded
    list.AddCopy(one.c_str());
    list.AddCopy((two + "/").c_str());

    CHECK(text(list.FindValidPath("shared.def")) == one + "\\shared.def");
    CHECK(text(list.FindValidPath("only2.def")) == two + "\\only2.def");
    CHECK(text(list.FindValidPath("sub/deep.def")) == two + "\\sub\\deep.def");
    // An absolute name that does not exist is looked for by its file name.
    CHECK(text(list.FindValidPath("q:\\gone\\only2.def")) == two + "\\only2.def");
    // A name that exists as given wins over every directory.
    CHECK(text(list.FindValidPath("${MORVA_TEST_ROOT}\\two\\shared.def")) == two + "\\shared.def");
    CHECK(text(list.FindValidPath("missing.def")) == "<null>");
    CHECK(text(list.FindValidPath("")) == "<null>");
    CHECK(text(list.FindValidPath(nullptr)) == "<null>");
    CHECK(text(list.FindValidPath(std::string(600, 'x').c_str())) == "<null>");

    CHECK(text(list.FindAbsoluteValidPath("only2.def")) == two + "\\only2.def");
    CHECK(text(list.FindAbsoluteValidPath("missing.def")) == "<null>");

    // A relative find is made absolute against the working directory.
    char saved[MAX_PATH];
    GetCurrentDirectoryA(sizeof saved, saved);
    REQUIRE(SetCurrentDirectoryA(root.c_str()));
    qzPathList relative;
    relative.Add("two");
    CHECK(text(relative.FindValidPath("only2.def")) == "two\\only2.def");
    CHECK(text(relative.FindAbsoluteValidPath("only2.def")) == two + "\\only2.def");
    SetCurrentDirectoryA(saved);
}
