// Packages as files: reading their directives, the stored paths refused before anything is
// written, unpacking below a target, and the writer that leaves out files that would not come
// back as they were.
#include "app/cards/PackageFile.h"
#include "foundation/qzPathUtils.h"
#include "package_fixture.h"

#include <doctest/doctest.h>

#include <string.h>

#include <string>
#include <vector>

using morvatest::ReadFile;
using morvatest::ScratchDir;
using morvatest::WriteFile;
using packagetest::Listing;

namespace {

struct Read {
    std::string text;
    int ok;
    std::vector<std::string> paths, contents, associations, errors;
    int load;
};

Read ReadText(const std::string& text)
{
    vkPackage package;
    Read r{text, package.ReadText(text.data(), text.size()), {}, {}, {}, {}, 0};
    for (const vkPackagedFile& file : package.files) {
        r.paths.push_back(file.path);
        r.contents.push_back(file.content);
    }
    r.associations = package.associations;
    r.errors = package.errors;
    r.load = package.loadIndex;
    return r;
}

typedef std::vector<std::string> Texts;
const Texts none;
const Texts bad = {"Error in .mpk file!"};

}  // namespace

TEST_CASE("package directives read as a table")
{
    const std::string longPath = std::string(600, 'p') + ".txt";
    struct Case {
        std::string text;
        int ok;
        Texts paths, contents, associations, errors;
        int load;
    } cases[] = {
        // An empty package holds nothing, to load or to associate.
        {"", 1, none, none, none, none, -1},
        {"x#FILE USER a\n", 0, none, none, none, bad, -1},
        {"# a comment\n#  another\n", 1, none, none, none, none, -1},
        {"#FILE USER a.txt\nalpha\n", 1, {"a.txt"}, {"alpha\n"}, none, none, -1},
        // "\n\r" ends a directive line once; a lone "\r" ends one too.
        {"#FILE USER a\n\rA\n#FILE USER b\rB\n", 1, {"a", "b"}, {"A\n", "B\n"}, none, none, -1},
        // Further words are ignored; the owner word is read, not used.
        {"#FILE OTHER a more words\nA\n", 1, {"a"}, {"A\n"}, none, none, -1},
        {"#LOADFILE USER one.ind\n1\n#LOADFILE USER two.ind\n2\n", 1, {"one.ind", "two.ind"}, {"1\n", "2\n"}, none,
         none, 1},
        {"#ASSOCIATION tst,Test,-f {MORVADIR}t.ind\n#ASSOCIATION\n", 1, none, none, {"tst,Test,-f {MORVADIR}t.ind", ""},
         none, -1},
        {"#FILE USER a\nA\n#BOGUS x\n", 0, none, none, none, {"Unrecognised directive BOGUS", bad[0]}, -1},
        {"#\n", 0, none, none, none, {"Unrecognised directive ", bad[0]}, -1},
        // A file line needs its three words.
        {"#FILE USER\nA\n", 0, none, none, none, bad, -1},
        {"#LOADFILE\n", 0, none, none, none, bad, -1},
        // A line beginning with "#" inside a file ends it and is read as a directive...
        {"#FILE USER a\nline\n#x\n", 0, none, none, none, {"Unrecognised directive x", bad[0]}, -1},
        // ...but a file may begin with "#", and a "#" inside a line is content.
        {"#FILE USER a\n#x y#\n\n", 1, {"a"}, {"#x y#\n\n"}, none, none, -1},
        // An empty content right before the next directive takes that directive as content.
        {"#FILE USER a\n#FILE USER b\n", 1, {"a"}, {"#FILE USER b\n"}, none, none, -1},
        {"#FILE USER a\n", 1, {"a"}, {""}, none, none, -1},
        // Lines of any length.
        {"#FILE USER " + longPath + "\nA", 1, {longPath}, {"A"}, none, none, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        Read r = ReadText(c.text);
        CHECK(r.ok == c.ok);
        CHECK(r.paths == c.paths);
        CHECK(r.contents == c.contents);
        CHECK(r.associations == c.associations);
        CHECK(r.errors == c.errors);
        CHECK(r.load == c.load);
    }
}

TEST_CASE("a package file is read as text mode reads it")
{
    // CR LF is a line end, a lone CR stays, Ctrl-Z ends the file.
    std::string bytes = "#FILE USER a\r\nx\r\ny\rz\r\n#FILE USER b\r\nB\x1A#BOGUS\r\n";
    vkPackage package;
    REQUIRE(package.Read(bytes.data(), bytes.size()) == 1);
    REQUIRE(package.files.size() == 2);
    CHECK(package.files[0].content == "x\ny\rz\n");
    CHECK(package.files[1].content == "B");
    CHECK(PackageBytesFromText("a\nb\r\n") == "a\r\nb\r\r\n");
    CHECK(PackageTextFromBytes("a\r\r\n\x1A", 5) == "a\r\n");
}

TEST_CASE("stored paths that would leave the target are refused before anything is written")
{
    std::string outer = ScratchDir("package-paths");
    std::string target = outer + "\\target";
    REQUIRE(CreateDirectoryA(target.c_str(), nullptr));
    REQUIRE(WriteFile(target + "\\kept.txt", "kept"));
    std::set<std::string> before = Listing(outer);

    const char* refused[] = {
        // The rule of the format: a leading separator, a drive colon, a ".." component.
        "..\\x", "\\x", "/x", "C:x", "a\\..\\..\\x", "a/../../x", "..",
        // Alternate streams, devices with or without an extension, a trailing dot or blank,
        // wildcards and control characters.
        "a.txt:s", "CON", "lpt1.txt", "sub\\Nul", "com9.a.b", "aux .txt", "a.\\x", "a \\x", "x.", ".", "a\\.\\b",
        "x*", "x?.txt", "a<b", "a\tb", "", "\\\\server\\share\\x"};
    for (const char* path : refused) {
        CAPTURE(std::string(path));
        CHECK_FALSE(IsSafePackagePath(path));
        std::string full;
        CHECK_FALSE(PackageTargetName(target.c_str(), path, full));
        std::string message;
        CHECK(ExtractPackagedFile({path, "evil\n"}, target.c_str(), message) == 0);
        CHECK(message == "Error in .mpk file!");
        // In a package, the whole package is bad and no file of it is kept (a blank ends the path
        // there).
        if (strchr(path, ' '))
            continue;
        std::string text = std::string("#FILE USER good.txt\nG\n#FILE USER ") + path + "\nevil\n";
        Read r = ReadText(text);
        CHECK(r.ok == 0);
        CHECK(r.paths.empty());
        CHECK(r.errors == bad);
    }
    CHECK(Listing(outer) == before);

    const char* accepted[] = {"a.txt", "sub\\a.txt", "sub/deep//a.txt", "console.txt", "com10", "lpt0.txt",
                              "COM1x", ".profile", "a..b"};
    for (const char* path : accepted) {
        CAPTURE(std::string(path));
        CHECK(IsSafePackagePath(path));
    }
    std::string full;
    REQUIRE(PackageTargetName(target.c_str(), "sub/deep//a.txt", full));
    CHECK(full == target + "\\sub\\deep\\a.txt");
    REQUIRE(PackageTargetName((target + "\\").c_str(), "a.txt", full));
    CHECK(full == target + "\\a.txt");
    // A name too long for the system is refused, not cut.
    CHECK_FALSE(PackageTargetName(target.c_str(), std::string(300, 'a').c_str(), full));
}

TEST_CASE("unpacking writes each file below the target with its directories")
{
    std::string target = ScratchDir("package-unpack") + "\\new\\target";
    vkPackage package;
    std::string text = "#FILE USER sub\\deep\\a.txt\none\ntwo\n#LOADFILE USER top.ind\n\n";
    REQUIRE(package.ReadText(text.data(), text.size()) == 1);
    std::string message;
    // The target itself is made when its parent exists; here it does not.
    CHECK(UnpackPackage(package, target.c_str(), FALSE, message) == 0);
    CHECK(message == "Could not create directory for sub\\deep\\a.txt");

    target = ScratchDir("package-unpack") + "\\target";
    REQUIRE(UnpackPackage(package, target.c_str(), FALSE, message) == 1);
    CHECK(ReadFile(target + "\\sub\\deep\\a.txt") == "one\r\ntwo\r\n");
    CHECK(ReadFile(target + "\\top.ind") == "\r\n");

    // An existing file is kept unless replacing was allowed.
    REQUIRE(WriteFile(target + "\\top.ind", "mine"));
    REQUIRE(UnpackPackage(package, target.c_str(), FALSE, message) == 1);
    CHECK(ReadFile(target + "\\top.ind") == "mine");
    REQUIRE(UnpackPackage(package, target.c_str(), TRUE, message) == 1);
    CHECK(ReadFile(target + "\\top.ind") == "\r\n");
}

TEST_CASE("unpacking stops at a file it cannot write; the files before it stay")
{
    std::string target = ScratchDir("package-stop");
    vkPackage package;
    std::string text = "#FILE USER first.txt\n1\n#FILE USER sub\\a.txt\na\n#FILE USER last.txt\nz\n";
    REQUIRE(package.ReadText(text.data(), text.size()) == 1);
    // A file where a directory must go.
    REQUIRE(WriteFile(target + "\\sub", "a file"));
    std::string message;
    CHECK(UnpackPackage(package, target.c_str(), TRUE, message) == 0);
    CHECK(message == "Could not create directory for sub\\a.txt");
    CHECK(ReadFile(target + "\\first.txt") == "1\r\n");
    CHECK(GetFileAttributesA((target + "\\last.txt").c_str()) == INVALID_FILE_ATTRIBUTES);

    // A directory where the file must go.
    DeleteFileA((target + "\\sub").c_str());
    REQUIRE(CreateDirectoryA((target + "\\last.txt").c_str(), nullptr));
    CHECK(UnpackPackage(package, target.c_str(), TRUE, message) == 0);
    CHECK(message == "Could not create file " + target + "\\last.txt");
    CHECK(ReadFile(target + "\\sub\\a.txt") == "a\r\n");
    // No temporary file is left behind.
    std::set<std::string> expected = {"first.txt 3", "sub\\", "sub\\a.txt 3", "last.txt\\"};
    CHECK(Listing(target) == expected);
}

TEST_CASE("unpacking onto a full disk says which file failed and leaves no empty or cut file")
{
    std::string big(40000, 'b');
    std::string text = "#FILE USER small.txt\nsmall\n#FILE USER big.txt\n" + big + "\n#FILE USER after.txt\na\n";
    vkPackage package;
    REQUIRE(package.ReadText(text.data(), text.size()) == 1);
    std::string message;

    // Every write failing, as on a disk with no room at all; an old file stays as it was.
    std::string target = ScratchDir("package-full");
    REQUIRE(WriteFile(target + "\\small.txt", "mine"));
    qzSetReplacementDevice(morvatest::FullDevice());
    CHECK(UnpackPackage(package, target.c_str(), TRUE, message) == 0);
    qzSetReplacementDevice(nullptr);
    CHECK(message == "Could not create file " + target + "\\small.txt");
    CHECK(Listing(target) == std::set<std::string>{"small.txt 4"});

    // A volume with room for the small file but not the big one.
    std::string why;
    std::string volume = morvatest::SmallVolume(&why);
    if (volume.empty()) {
        MESSAGE("skipped the small volume: " << why);
        return;
    }
    REQUIRE(WriteFile(volume + "\\filler", std::string(40000, 'f')));
    CHECK(UnpackPackage(package, volume.c_str(), TRUE, message) == 0);
    CHECK(message == "Could not create file " + volume + "\\big.txt");
    CHECK(Listing(volume) == std::set<std::string>{"filler 40000", "mounted 0", "small.txt 7"});
    DeleteFileA((volume + "\\filler").c_str());
    DeleteFileA((volume + "\\small.txt").c_str());
}

TEST_CASE("the writer keeps only files that come back as they were, with one line end added")
{
    struct Case {
        const char* name;
        std::string bytes;
        bool kept;
        std::string back;  // the unpacked file, when kept
    } cases[] = {
        {"CR LF text", "one\r\ntwo", true, "one\r\ntwo\r\n"},
        {"ending in a line end", "one\r\n", true, "one\r\n\r\n"},
        {"empty", "", true, "\r\n"},
        {"beginning with #", "#first\r\nsecond", true, "#first\r\nsecond\r\n"},
        {"a # inside a line", "a # b\r\n", true, "a # b\r\n\r\n"},
        // Text alone may come back with CR LF line ends.
        {"LF text", "one\ntwo\n", true, "one\r\ntwo\r\n\r\n"},
        {"a line beginning with #", "one\r\n#two\r\n", false, ""},
        {"# after a lone CR", "one\r#two", false, ""},
        {"Ctrl-Z", "one\x1Atwo", false, ""},
        {"beginning with CR", "\rone", false, ""},
        {"binary with a bare LF", std::string("\x01\x00\n\x02", 4), false, ""},
        {"binary without line ends", std::string("\x01\x00\x7F\xFF", 4), true, std::string("\x01\x00\x7F\xFF\r\n", 6)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        vkPackageWriter writer;
        CHECK(writer.AddFile("f.txt", c.bytes, FALSE) == (c.kept ? TRUE : FALSE));
        if (!c.kept) {
            CHECK(writer.text.empty());
            continue;
        }
        std::string bytes = writer.Bytes();
        vkPackage package;
        REQUIRE(package.Read(bytes.data(), bytes.size()) == 1);
        REQUIRE(package.files.size() == 1);
        CHECK(PackageBytesFromText(package.files[0].content) == c.back);
    }

    // A whole package: comment, association, then the files in order.
    vkPackageWriter writer;
    writer.AddComment("made for tests");
    writer.AddAssociation("tst,Test,-f t.ind");
    CHECK(writer.AddFile("sub\\a.txt", "A", FALSE));
    CHECK(writer.AddFile("t.ind", "I", TRUE));
    CHECK_FALSE(writer.AddFile("..\\out.txt", "O", FALSE));
    CHECK(writer.Bytes() == "# made for tests\r\n#ASSOCIATION tst,Test,-f t.ind\r\n"
                            "#FILE USER sub\\a.txt\r\nA\r\n#LOADFILE USER t.ind\r\nI\r\n");
}

TEST_CASE("a package file is read whole")
{
    std::string dir = ScratchDir("package-bytes");
    std::string bytes("#FILE USER a\r\n\0\x1A", 16);
    REQUIRE(WriteFile(dir + "\\p.mpk", bytes));
    std::string read;
    CHECK(ReadPackageBytes((dir + "\\p.mpk").c_str(), read));
    CHECK(read == bytes);
    CHECK_FALSE(ReadPackageBytes((dir + "\\missing.mpk").c_str(), read));
    CHECK_FALSE(ReadPackageBytes(dir.c_str(), read));
    CHECK(read.empty());
}
