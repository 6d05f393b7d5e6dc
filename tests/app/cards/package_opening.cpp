// Opening a package: the questions asked before anything is written, unpacking below the
// program directory with the association the package declares, bad packages refused whole, and
// packages in the temporary directory deleted afterwards.
#include "app/cards/Associations.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/PackageOpening.h"
#include "app/cards/PackagingTool.h"
#include "app/cards/Preferences.h"
#include "cards_fixture.h"
#include "foundation/qzUtilities.h"
#include "package_fixture.h"

#include <string>
#include <vector>

using morvatest::DialogAnswerer;
using morvatest::ReadFile;
using morvatest::ScratchDir;
using morvatest::WriteFile;
using packagetest::Listing;

namespace {

typedef std::vector<std::string> Texts;

// Takes the first node afresh each round, since the node is gone after DeleteNode. The entry is
// deleted first because it is reached through the node.
void ClearAssociations()
{
    while (qzNode* node = Preferences.associations.First()) {
        delete node->Data();
        Preferences.associations.DeleteNode(node);
    }
}

// Gives each association back in the "extension,name,command" form that AddAssociation takes, in
// list order, so one comparison checks the contents and the order together.
std::vector<std::string> Associations()
{
    std::vector<std::string> out;
    for (qzNode* node = Preferences.associations.First(); node; node = node->Next()) {
        vkAssociation* a = (vkAssociation*)node->Data();
        out.push_back(std::string((const char*)a->extension) + "," + (const char*)a->name + "," +
                      (const char*)a->command);
    }
    return out;
}

// A program directory of its own, packages beside it, and the boxes answered: the questions
// ("Morva Package") with the answers queued, anything else with OK.
struct Unpacking {
    // Members are built in the order they stand here and destroyed in reverse: target needs dir,
    // and the answerer needs answers and seen, which its callback uses through this.
    morvatest::LibraryRun library;
    std::string dir = ScratchDir("package-opening");
    std::string target = dir + "\\prog";
    // Packages lie apart from the folders whose listings must not change.
    std::string source = ScratchDir("package-opening-source");
    // Taken before the constructor body puts the test's own directory in place, so the destructor
    // can put the old pointer back.
    char* savedProgramDirectory = ProgramDirectory;
    std::vector<int> answers;
    std::vector<cardstest::Box> seen;
    // The box is recorded and answered only once it is filled, so seen holds the caption and text
    // as shown, in the order the boxes came up.
    DialogAnswerer answerer{[this](HWND box) {
        DialogAnswerer::DescribeWhenFilled(box, [this](HWND shown, const morvatest::SeenDialog& d) {
            seen.push_back({d.caption, d.text});
            int id = IDOK;
            if (d.caption == "Morva Package") {
                // A question beyond the queued answers gets No. With {IDYES}, the first question
                // is answered Yes and a second one would be answered No, so nothing existing is
                // replaced by accident.
                id = answers.empty() ? IDNO : answers.front();
                if (!answers.empty())
                    answers.erase(answers.begin());
            }
            DialogAnswerer::Press(shown, id);
        });
    }};
    char* load = nullptr;
    char* extension = nullptr;

    // Preferences is shared by the whole program, so its associations are emptied here as well as
    // in the destructor; each test starts with none, whatever ran before it.
    Unpacking()
    {
        REQUIRE(CreateDirectoryA(target.c_str(), nullptr));
        ProgramDirectory = qzCopyString(target.c_str());
        ClearAssociations();
    }
    // Only the copy made by the constructor is freed; the saved pointer is put back untouched. The
    // strings from the last Read are freed here too.
    ~Unpacking()
    {
        delete[] ProgramDirectory;
        ProgramDirectory = savedProgramDirectory;
        ClearAssociations();
        delete[] load;
        delete[] extension;
    }

    std::string Package(const std::string& name, const std::string& text)
    {
        std::string path = source + "\\" + name;
        REQUIRE(WriteFile(path, text));
        return path;
    }
    // Runs one opening with its own answers and an empty record of boxes, so checks after it
    // concern this call alone. The two strings handed back belong to the caller: those of the
    // previous call are freed before the next one.
    int Read(const std::string& path, std::vector<int> given)
    {
        answers = given;
        seen.clear();
        delete[] load;
        delete[] extension;
        return ReadPackageFile(path.c_str(), target.c_str(), &load, &extension);
    }
    std::string Load() const { return load ? load : "<none>"; }
    std::string Extension() const { return extension ? extension : "<none>"; }
    Texts Captions() const
    {
        Texts out;
        for (const cardstest::Box& b : seen)
            out.push_back(b.caption);
        return out;
    }
    // Keeps just the texts of the error boxes, in the order shown; questions are left out, so
    // tests that care about them check Captions() as well.
    Texts Errors() const
    {
        Texts out;
        for (const cardstest::Box& b : seen)
            if (b.caption == "Morva Error")
                out.push_back(b.text);
        return out;
    }
};

// The blank line before the next directive, and the one at the end, belong to the file contents:
// the files come out as "alpha\r\n\r\n" and "index\r\n\r\n".
const std::string testPackage = "# test\r\n#ASSOCIATION tst,Test,-f {MORVADIR}t.ind\r\n"
                                "#FILE USER sub\\a.txt\r\nalpha\r\n\r\n#LOADFILE USER t.ind\r\nindex\r\n\r\n";

}  // namespace

TEST_CASE_FIXTURE(Unpacking, "the package is shown and asked about, then unpacked with its association")
{
    std::string path = Package("p.mpk", testPackage);
    Preferences.AddAssociation("tst,Old,old command", FALSE);
    Preferences.AddAssociation("doc,Docs,-f docs.ind", FALSE);
    // The first Yes unpacks, the second allows replacing. The target is still empty, so the second
    // question arises from the "tst" association alone.
    REQUIRE(Read(path, {IDYES, IDYES}) == 1);
    REQUIRE(seen.size() == 2);
    CHECK(seen[0].caption == "Morva Package");
    CHECK(seen[0].text == "Unpack the package " + path + " into " + target +
                              "?\n\nFiles:\n    sub\\a.txt\n    t.ind  (loaded)\n\n"
                              "Application association: tst,Test,-f {MORVADIR}t.ind");
    // The association of the same extension would be replaced: asked again.
    CHECK(seen[1].text == "These exist already:\n    the association of \"tst\" with Old\n\n"
                          "Replace them? No keeps them and unpacks the rest.");
    CHECK(ReadFile(target + "\\sub\\a.txt") == "alpha\r\n\r\n");
    CHECK(ReadFile(target + "\\t.ind") == "index\r\n\r\n");
    // The file to load comes back as a full path below the target, the extension without a dot.
    CHECK(Load() == target + "\\t.ind");
    CHECK(Extension() == "tst");
    // "tst" was added before "doc" but now stands after it: the replaced association leaves its
    // place and the new one goes to the end. {MORVADIR} is stored as written, not expanded.
    CHECK(Associations() == Texts{"doc,Docs,-f docs.ind", "tst,Test,-f {MORVADIR}t.ind"});

    // The same again: the files are there, so the second question names them; the association
    // is the same and is not named.
    REQUIRE(Read(path, {IDYES, IDYES}) == 1);
    REQUIRE(seen.size() == 2);
    CHECK(seen[1].text == "These exist already:\n    sub\\a.txt\n    t.ind\n\n"
                          "Replace them? No keeps them and unpacks the rest.");
}

TEST_CASE_FIXTURE(Unpacking, "answering No writes nothing and adds no association")
{
    std::string path = Package("p.mpk", testPackage);
    std::set<std::string> before = Listing(dir);
    // No to the first question ends the opening with 0, and the second question is not asked.
    CHECK(Read(path, {IDNO}) == 0);
    CHECK(Captions() == Texts{"Morva Package"});
    CHECK(Listing(dir) == before);
    CHECK(Associations().empty());
    CHECK(Load() == "<none>");
    CHECK(Extension() == "<none>");
}

TEST_CASE_FIXTURE(Unpacking, "what exists already is kept unless the second question allows replacing it")
{
    std::string path = Package("p.mpk", testPackage);
    REQUIRE(WriteFile(target + "\\t.ind", "mine"));
    Preferences.AddAssociation("tst,Mine,my command", FALSE);
    // No to the second question is still a success (1): sub\a.txt did not exist and is written,
    // while t.ind and the association stay.
    REQUIRE(Read(path, {IDYES, IDNO}) == 1);
    CHECK(Captions() == Texts{"Morva Package", "Morva Package"});
    CHECK(seen[1].text == "These exist already:\n    t.ind\n    the association of \"tst\" with Mine\n\n"
                          "Replace them? No keeps them and unpacks the rest.");
    CHECK(ReadFile(target + "\\t.ind") == "mine");
    CHECK(ReadFile(target + "\\sub\\a.txt") == "alpha\r\n\r\n");
    CHECK(Associations() == Texts{"tst,Mine,my command"});
    // The file to load and the association are still handed back: the ones kept.
    CHECK(Load() == target + "\\t.ind");
    CHECK(Extension() == "tst");

    // The same package with Yes twice now replaces both things the first round kept.
    REQUIRE(Read(path, {IDYES, IDYES}) == 1);
    CHECK(ReadFile(target + "\\t.ind") == "index\r\n\r\n");
    CHECK(Associations() == Texts{"tst,Test,-f {MORVADIR}t.ind"});
}

TEST_CASE_FIXTURE(Unpacking, "a bad package is refused whole, before any question")
{
    const Texts bad = {"Error in .mpk file!"};
    // Apart from the first case, each begins with a good a.txt, so an unchanged listing shows that
    // a later fault keeps even the good file from being written.
    struct Case {
        std::string text;
        Texts errors;
    } cases[] = {
        {"x", bad},
        {"#FILE USER a.txt\r\nA\r\n#BOGUS\r\n", {"Unrecognised directive BOGUS", bad[0]}},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER ..\\x\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#LOADFILE USER \\x\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER /x\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER C:x\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER a\\..\\..\\x\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER a.txt:s\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER CON\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER lpt1.txt\r\nX\r\n", bad},
        {"#FILE USER a.txt\r\nA\r\n#FILE USER a.\\x\r\nX\r\n", bad},
    };
    std::string path = Package("bad.mpk", "");
    std::set<std::string> before = Listing(dir);
    for (const Case& c : cases) {
        CAPTURE(c.text);
        REQUIRE(WriteFile(path, c.text));
        // Yes is queued twice so that a question asked by mistake would let the unpacking go ahead
        // and show up in the listing.
        CHECK(Read(path, {IDYES, IDYES}) == 0);
        // Exactly one error box for each expected text and no question among them: two boxes for
        // the BOGUS case, one for the others.
        CHECK(Captions() == Texts(c.errors.size(), "Morva Error"));
        CHECK(Errors() == c.errors);
        CHECK(Listing(dir) == before);
    }
    CHECK(Associations().empty());

    CHECK(Read(dir + "\\nosuch.mpk", {}) == 0);
    CHECK(Errors() == Texts{"Could not find file " + dir + "\\nosuch.mpk"});
    CHECK(Listing(dir) == before);

    // An empty package asks, then succeeds with nothing to load and no association.
    REQUIRE(WriteFile(path, ""));
    CHECK(Read(path, {IDYES}) == 1);
    CHECK(Captions() == Texts{"Morva Package"});
    CHECK(Load() == "<none>");
    CHECK(Extension() == "<none>");
}

TEST_CASE_FIXTURE(Unpacking, "a file that cannot be written stops the unpacking; the files before it stay")
{
    std::string path = Package("p.mpk", testPackage);
    // A directory holds the name of the second file. sub\a.txt comes first in the package, so it
    // is already written when the unpacking stops.
    REQUIRE(CreateDirectoryA((target + "\\t.ind").c_str(), nullptr));
    REQUIRE(Read(path, {IDYES, IDYES}) == 0);
    CHECK(Errors() == Texts{"Could not create file " + target + "\\t.ind"});
    CHECK(ReadFile(target + "\\sub\\a.txt") == "alpha\r\n\r\n");
    // The association comes only with a package unpacked whole.
    CHECK(Associations().empty());
}

namespace {

// Sets an environment variable for one test.
struct Variable {
    std::string name;
    std::string old;
    bool had;
    Variable(const char* variable, const char* value) : name(variable)
    {
        char buffer[1024];
        // The result is the length without the terminator when the value fits, the size needed
        // when it does not, and 0 when the variable is not set; hence both bounds in the next
        // line.
        DWORD n = GetEnvironmentVariableA(variable, buffer, sizeof buffer);
        had = n > 0 && n < sizeof buffer;
        if (had)
            old = buffer;
        // A null value removes the variable, which is how a test runs without "TEMP" or "TMP".
        SetEnvironmentVariableA(variable, value);
    }
    ~Variable() { SetEnvironmentVariableA(name.c_str(), had ? old.c_str() : nullptr); }
};

// Changes a to z only, independent of the locale; other characters stay as they are.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return text;
}

// True for a directory as well as for a file.
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST_CASE_FIXTURE(Unpacking, "a package in the temporary directory is deleted after opening, also after a failure")
{
    std::string temp = dir + "\\Temp";
    REQUIRE(CreateDirectoryA(temp.c_str(), nullptr));
    // Compared without regard to case, and with a separator at the end.
    Variable tempVariable("TEMP", (Upper(temp) + "\\").c_str());
    qzString file, association;

    std::string good = temp + "\\good.mpk";
    REQUIRE(WriteFile(good, testPackage));
    // One Yes is enough, as nothing exists in the target yet and no second question comes.
    answers = {IDYES};
    CHECK(OpenPackageFile(good.c_str(), &file, &association) == 1);
    CHECK(std::string(file) == target + "\\t.ind");
    CHECK(std::string(association) == "tst");
    CHECK_FALSE(Exists(good));

    std::string bad = temp + "\\bad.mpk";
    REQUIRE(WriteFile(bad, "not a package"));
    CHECK(OpenPackageFile(bad.c_str(), &file, &association) == 0);
    // The string still held the path from the opening before, so this shows that a failed opening
    // empties it.
    CHECK(std::string(file).empty());
    CHECK_FALSE(Exists(bad));
    // Answered No: deleted too.
    REQUIRE(WriteFile(good, testPackage));
    answers = {IDNO};
    CHECK(OpenPackageFile(good.c_str(), &file, &association) == 0);
    CHECK_FALSE(Exists(good));

    std::string elsewhere = source + "\\kept.mpk";
    REQUIRE(WriteFile(elsewhere, testPackage));
    // The first opening left its files in the target, so this one asks about replacing them and
    // needs a second Yes.
    answers = {IDYES, IDYES};
    CHECK(OpenPackageFile(elsewhere.c_str(), &file, &association) == 1);
    CHECK(Exists(elsewhere));

    // Without "TEMP", "TMP" names the temporary directory, and without either "C:\TEMP".
    {
        Variable noTemp("TEMP", nullptr);
        Variable tmp("TMP", temp.c_str());
        REQUIRE(WriteFile(good, ""));
        CHECK(DeletePackageIfTemporary(good.c_str()) == 1);
        CHECK(DeletePackageIfTemporary(elsewhere.c_str()) == 0);
        // Saves the value set by tmp just above. The three variables are restored in reverse order
        // at the end of the block, so each gets back what it had before.
        Variable noTmp("TMP", nullptr);
        // Written again because the successful call above deleted it.
        REQUIRE(WriteFile(good, ""));
        CHECK(DeletePackageIfTemporary(good.c_str()) == 0);
        CHECK(Exists(good));
    }
    // A bare name without a directory does not count as lying in the temporary directory.
    CHECK(DeletePackageIfTemporary("good.mpk") == 0);
}

TEST_CASE_FIXTURE(Unpacking, "the file opener unpacks a package into the program directory and loads its file")
{
    InstallPackages();
    std::string path = Package("p.mpk", testPackage);
    answers = {IDYES};
    // Its "t.ind" is no index ("index" alone): unpacked and loaded all the same, the read that
    // failed is told (0).
    CHECK(LoadFileByExtension(path.c_str()) == 0);
    // The null check is needed because a std::string must not be built from a null pointer.
    CHECK(std::string(CurrentIndexFile ? CurrentIndexFile : "") == target + "\\t.ind");
    CHECK(ReadFile(target + "\\sub\\a.txt") == "alpha\r\n\r\n");
    CHECK(Associations() == Texts{"tst,Test,-f {MORVADIR}t.ind"});
    // Freed and set to null so that later tests do not meet a path from this one.
    delete[] CurrentIndexFile;
    CurrentIndexFile = nullptr;

    // Main menu command 49 shows the Packaging Tool.
    {
        DialogAnswerer closer([](HWND h) {
            // The close is posted, not sent, so it is handled only after this callback has
            // returned.
            if (morvatest::WindowTitle(h) == "Packaging Tool")
                PostMessageA(h, WM_CLOSE, 0, 0);
        });
        DispatchMainCommand(vkCMD_PACKAGE_TOOL);
        // Checked right after the command: by the time it returns, the tool must have been shown
        // once and closed, with its pointer back to null.
        CHECK(closer.Count() == 1);
        CHECK(PackagingTool == nullptr);
    }
    // Both pointers are global and would outlive this test; they are cleared so that tests after
    // it run without the package functions installed.
    ReadPackageHook = nullptr;
    ShellWindows.showPackagingTool = nullptr;
}
