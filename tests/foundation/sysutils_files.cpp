// Files and directories: listing, copying, joining, renaming, temporary files.
#include <doctest/doctest.h>

#include "foundation/qzPathUtils.h"
#include "foundation/qzProlog.h"
#include "foundation/qzSysUtils.h"
#include "support/test_paths.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Collects the full result of one search. qzFindNextFile takes no handle, so there is a single
// current search: a loop must not start another one inside it. The names are copied at once and
// sorted, because the order in which a file system lists them is not fixed.
std::vector<std::string> listAll(const std::string& pattern, int flags)
{
    std::vector<std::string> names;
    for (char* f = qzFindFirstFile(pattern.c_str(), flags); f; f = qzFindNextFile())
        names.push_back(f);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_CASE("directory listing by flags")
{
    std::string dir = morvatest::ScratchDir("sysutils_list");
    REQUIRE(morvatest::WriteFile(dir + "\\a.txt", "a"));
    REQUIRE(morvatest::WriteFile(dir + "\\b.txt", "b"));
    REQUIRE(morvatest::WriteFile(dir + "\\c.dat", "c"));
    // The directory's name ends in .txt on purpose: the pattern *.txt then matches it as well as
    // the two files, and only the flags decide what is listed.
    REQUIRE(qzMkdir((dir + "\\sub.txt").c_str()));

    using V = std::vector<std::string>;
    CHECK(listAll(dir + "\\*.txt", qzFILE) == V{dir + "\\a.txt", dir + "\\b.txt"});
    // Flags of 0 mean the same as qzFILE: plain files, no directories.
    CHECK(listAll(dir + "\\*.txt", 0) == V{dir + "\\a.txt", dir + "\\b.txt"});
    CHECK(listAll(dir + "\\*.txt", qzDIR) == V{dir + "\\sub.txt"});
    // Directories include the entries "." and "..". They sort first because '.' comes before the
    // letters.
    CHECK(listAll(dir + "\\*", qzFILE | qzDIR) ==
          V{dir + "\\.", dir + "\\..", dir + "\\a.txt", dir + "\\b.txt", dir + "\\c.dat", dir + "\\sub.txt"});
    CHECK(listAll(dir + "\\*.none", 0).empty());

    // Without a directory part the names come alone.
    char saved[MAX_PATH];
    // The working directory belongs to the whole process, so it is saved here and put back after
    // the checks on relative names.
    GetCurrentDirectoryA(sizeof saved, saved);
    REQUIRE(qzSetWorkingDirectory(dir.c_str()));
    CHECK(listAll("*.dat", 0) == V{"c.dat"});
    // Called without a buffer, the function returns memory that the caller releases with delete[].
    // The comparison ignores case, as Windows paths do.
    char* cwd = qzGetWorkingDirectory();
    CHECK(_stricmp(cwd, dir.c_str()) == 0);
    delete[] cwd;
    char small[4];
    // Four bytes cannot hold the path. The result is an empty string, not a shortened path that
    // would name some other directory.
    CHECK(std::string(qzGetWorkingDirectory(small, sizeof small)) == "");
    SetCurrentDirectoryA(saved);

    // A finished search stays finished; a new one ends the old.
    CHECK(qzFindNextFile() == nullptr);
    REQUIRE(qzFindFirstFile((dir + "\\*.txt").c_str(), qzFILE));
    REQUIRE(qzFindFirstFile((dir + "\\*.dat").c_str(), qzFILE));
    // The .dat search has one match, already returned by qzFindFirstFile. A b.txt here would mean
    // the earlier .txt search was still running.
    CHECK(qzFindNextFile() == nullptr);

    CHECK(qzDirExists((dir + "\\sub.txt").c_str()));
    CHECK_FALSE(qzDirExists((dir + "\\a.txt").c_str()));
    CHECK_FALSE(qzDirExists((dir + "\\missing").c_str()));
    // Separators at the end, and roots, name the directory too; a file stays no directory.
    CHECK(qzDirExists((dir + "\\sub.txt\\").c_str()));
    CHECK(qzDirExists((dir + "\\sub.txt//").c_str()));
    CHECK(qzDirExists((dir + "\\").c_str()));
    CHECK(qzDirExists("C:\\"));
    CHECK(qzDirExists("\\"));
    CHECK_FALSE(qzDirExists((dir + "\\a.txt\\").c_str()));
    CHECK_FALSE(qzDirExists((dir + "\\missing\\").c_str()));
    CHECK(qzRmdir((dir + "\\sub.txt").c_str()));
    CHECK_FALSE(qzDirExists((dir + "\\sub.txt").c_str()));
    CHECK(qzRemoveFile((dir + "\\a.txt").c_str()));
    CHECK_FALSE(qzFileExists((dir + "\\a.txt").c_str()));
    // The file is already gone, so removing it a second time must report failure.
    CHECK_FALSE(qzRemoveFile((dir + "\\a.txt").c_str()));
}

TEST_CASE("copying, joining and renaming files")
{
    std::string dir = morvatest::ScratchDir("sysutils_copy");
    std::string one = dir + "\\one.bin", two = dir + "\\two.bin";
    // The length 7 is given because the zero byte would otherwise end the string after "x". The CR
    // LF pair and the 0x1A byte, which text mode treats as end of file when reading, would not
    // survive a copy made in text mode.
    std::string binary("x\0\r\n\x1a y", 7);
    REQUIRE(morvatest::WriteFile(one, binary));
    REQUIRE(morvatest::WriteFile(two, "second"));

    SUBCASE("copy replaces the destination")
    {
        // The old contents are longer than the 7 bytes copied over them, so a destination that was
        // not cut to size would show a leftover tail.
        REQUIRE(morvatest::WriteFile(dir + "\\copy.bin", "old contents that are longer"));
        CHECK(qzCopyFile(one.c_str(), (dir + "\\copy.bin").c_str()));
        CHECK(morvatest::ReadFile(dir + "\\copy.bin") == binary);
    }
    SUBCASE("a failed copy leaves the destination as it was and no stray files")
    {
        REQUIRE(morvatest::WriteFile(dir + "\\keep.bin", "keep"));
        CHECK_FALSE(qzCopyFile((dir + "\\missing").c_str(), (dir + "\\keep.bin").c_str()));
        CHECK(morvatest::ReadFile(dir + "\\keep.bin") == "keep");
        CHECK_FALSE(qzCopyFile(one.c_str(), (dir + "\\nodir\\x.bin").c_str()));
        // The three files are one.bin, two.bin and keep.bin. A fourth would be a partial copy left
        // by one of the two failures.
        CHECK(listAll(dir + "\\*", qzFILE).size() == 3);
    }
    SUBCASE("concatenation")
    {
        CHECK(qzConcatFiles(one.c_str(), two.c_str(), (dir + "\\cat.bin").c_str()));
        CHECK(morvatest::ReadFile(dir + "\\cat.bin") == binary + "second");
        // The destination may be one of the sources.
        CHECK(qzConcatFiles(one.c_str(), two.c_str(), two.c_str()));
        // This only holds if the second source is read before the destination is replaced.
        // Emptying two.bin first would lose "second".
        CHECK(morvatest::ReadFile(two) == binary + "second");
        // The first source can be read and the second cannot, so the failure may come after some
        // output was written. Even then no destination may appear.
        CHECK_FALSE(qzConcatFiles(one.c_str(), (dir + "\\missing").c_str(), (dir + "\\cat2.bin").c_str()));
        CHECK_FALSE(qzFileExists((dir + "\\cat2.bin").c_str()));
    }
    SUBCASE("rename replaces an existing destination")
    {
        CHECK(qzRenameFile(one.c_str(), two.c_str()));
        CHECK_FALSE(qzFileExists(one.c_str()));
        CHECK(morvatest::ReadFile(two) == binary);
        // The source was moved away by the rename above, so this one has nothing to rename and
        // must fail.
        CHECK_FALSE(qzRenameFile(one.c_str(), (dir + "\\three.bin").c_str()));
    }
}

TEST_CASE("a replacement that cannot be written whole leaves the file as it was, and no other file")
{
    std::string dir = morvatest::ScratchDir("sysutils_replace");
    std::string target = dir + "\\target.txt", source = dir + "\\source.txt";
    // The source is far larger than the few bytes of the other writers, so a copy or join may fail
    // in the middle of writing and not only at the final flush.
    REQUIRE(morvatest::WriteFile(source, std::string(100000, 's')));
    // The device fails writes as a full disk does; the runtime's close alone would not tell.
    {
        // Checks what the rest of the case relies on: the device opens, fputs merely fills the
        // buffer, and the error first shows in fflush.
        FILE* full = fopen(morvatest::FullDevice(), "wb");
        REQUIRE(full);
        fputs("x", full);
        CHECK(fflush(full) != 0);
        fclose(full);
    }
    PrologDatabase clauses;
    clauses.Append(new PrologTerm("fact"));
    // One way of writing the target, with a name for failure reports. The functions in the table
    // capture the paths and the clauses by reference, so they must not outlive this test case.
    struct Writer {
        const char* name;
        std::function<Bool()> write;
    };
    const Writer writers[] = {
        {"bytes", [&] { return qzWriteFileReplacing(target.c_str(), "new", 3); }},
        {"text", [&] { return qzWriteFileReplacing(target.c_str(), "new\n", 4, TRUE); }},
        {"copy", [&] { return qzCopyFile(source.c_str(), target.c_str()); }},
        {"join", [&] { return qzConcatFiles(source.c_str(), source.c_str(), target.c_str()); }},
        {"clauses", [&] { return clauses.WriteToFile(target.c_str()); }},
    };
    for (const Writer& writer : writers) {
        CAPTURE(writer.name);
        REQUIRE(morvatest::WriteFile(target, "old"));
        // The device stands in for the replacement only between this call and the reset to null
        // below. The reset has to come before the second write, which needs a real file.
        qzSetReplacementDevice(morvatest::FullDevice());
        CHECK_FALSE(writer.write());
        qzSetReplacementDevice(nullptr);
        CHECK(morvatest::ReadFile(target) == "old");
        // The two files are source.txt and target.txt, so a third would be a replacement that was
        // not removed after the failure.
        CHECK(listAll(dir + "\\*", qzFILE).size() == 2);
        // Written again with room, it replaces the file.
        CHECK(writer.write());
        // Each writer produces different contents, so the check shared by all of them is only that
        // the old text is gone.
        CHECK(morvatest::ReadFile(target) != "old");
        CHECK(listAll(dir + "\\*", qzFILE).size() == 2);
    }
}

TEST_CASE("a replacement left by a killed save goes with the next save, and only that file")
{
    std::string dir = morvatest::ScratchDir("sysutils_leftover");
    std::string target = dir + "\\index.ind";
    REQUIRE(morvatest::WriteFile(target, "old"));
    // This leftover has the name a save of index.ind uses for its own replacement. The two files
    // after it have similar names but belong to others, and the listing below shows that both
    // survive.
    REQUIRE(morvatest::WriteFile(target + ".$$$", "half a save"));
    REQUIRE(morvatest::WriteFile(dir + "\\other.ind.$$$", "someone else's"));
    REQUIRE(morvatest::WriteFile(dir + "\\index.tmp", "not ours"));
    char name[MAX_PATH];
    REQUIRE(qzReplacementName(target.c_str(), name));
    CHECK(std::string(name) == target + ".$$$");
    CHECK(qzWriteFileReplacing(target.c_str(), "new", 3));
    CHECK(morvatest::ReadFile(target) == "new");
    CHECK(listAll(dir + "\\*", qzFILE) ==
          std::vector<std::string>{dir + "\\index.ind", dir + "\\index.tmp", dir + "\\other.ind.$$$"});

    // A replacement another writer is still writing is not taken from it.
    HANDLE busy = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
    // CREATE_NEW fails if the file exists, so success here also shows that the last save removed
    // its replacement. The handle shares reading only: while it is open, no one else can write to
    // the file or delete it.
    REQUIRE(busy != INVALID_HANDLE_VALUE);
    CHECK_FALSE(qzWriteFileReplacing(target.c_str(), "newer", 5));
    CloseHandle(busy);
    CHECK(morvatest::ReadFile(target) == "new");
    // A read-only file is not replaced.
    REQUIRE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    CHECK_FALSE(qzWriteFileReplacing(target.c_str(), "newer", 5));
    // The attribute is taken off again because Windows refuses to delete a read-only file, which
    // would get in the way of clearing the directory.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    CHECK(morvatest::ReadFile(target) == "new");
}

TEST_CASE("a replacement goes in place under its name however written, and never over a file held open")
{
    std::string dir = morvatest::ScratchDir("sysutils_place");
    std::string target = dir + "\\placed.txt";
    std::string slashed = target;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    char previous[MAX_PATH];
    REQUIRE(GetCurrentDirectoryA(sizeof previous, previous));
    // The last two names in the loop are relative and only reach the target from this directory.
    REQUIRE(SetCurrentDirectoryA(dir.c_str()));
    // The same file is written four ways: with backslashes, with forward slashes, as a bare name,
    // and through "sub\..". Windows resolves ".." in the text of the path, so no directory called
    // sub is needed.
    for (const std::string& name : {target, slashed, std::string("placed.txt"), std::string(".\\sub\\..\\placed.txt")}) {
        CAPTURE(name);
        REQUIRE(morvatest::WriteFile(target, "old"));
        CHECK(qzWriteFileReplacing(name.c_str(), "new", 3));
        CHECK(morvatest::ReadFile(target) == "new");
        // Exactly one file may remain. A name resolved wrongly would leave a second file, or a
        // replacement that was never moved.
        CHECK(listAll(dir + "\\*", qzFILE) == std::vector<std::string>{target});
    }
    // Goes back before the directory is needed for anything else. Windows does not remove a
    // directory that is a process's current one.
    SetCurrentDirectoryA(previous);

    // Another program reading the file without letting it go: the save fails, the file stays
    // whole and its replacement goes.
    REQUIRE(morvatest::WriteFile(target, "old"));
    HANDLE reader = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The reader shares reading but neither writing nor deleting, so the target can be neither
    // overwritten nor moved aside until the handle is closed.
    REQUIRE(reader != INVALID_HANDLE_VALUE);
    CHECK_FALSE(qzWriteFileReplacing(target.c_str(), "new", 3));
    CloseHandle(reader);
    CHECK(morvatest::ReadFile(target) == "old");
    CHECK(listAll(dir + "\\*", qzFILE) == std::vector<std::string>{target});
}

TEST_CASE("a replacement placed with a backup: the file before becomes it; a failure keeps both as they were")
{
    std::string dir = morvatest::ScratchDir("sysutils_backup");
    std::string target = dir + "\\card.dia", backup = target + ".bak";
    char leftover[MAX_PATH];
    // Asks for the name a replacement of the backup itself would have, so that the third case
    // below can plant a leftover there.
    REQUIRE(qzReplacementName(backup.c_str(), leftover));
    // The state before a commit and the result expected after it. Each null means that the file
    // does not exist, which is different from an empty one.
    struct Case {
        const char* name;
        const char* target;  // null: none
        const char* backup;  // null: none
        bool leftover;       // the backup's own replacement, left by a killed save
        bool placed;
        const char* backupAfter;  // null: none
    };
    const Case cases[] = {
        {"no backup yet", "old", nullptr, false, true, "old"},
        {"an older backup", "old", "older", false, true, "old"},
        {"a killed save's second name for it", "old", "older", true, true, "old"},
        {"no file to keep: the backup stays", nullptr, "older", false, true, "older"},
        {"neither", nullptr, nullptr, false, true, nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Every round starts with an empty directory, so files from the round before cannot pass
        // for a target or backup that the case says is missing.
        for (const std::string& name : listAll(dir + "\\*", qzFILE))
            DeleteFileA(name.c_str());
        if (c.target)
            REQUIRE(morvatest::WriteFile(target, c.target));
        if (c.backup)
            REQUIRE(morvatest::WriteFile(backup, c.backup));
        if (c.leftover)
            REQUIRE(morvatest::WriteFile(leftover, "half a backup"));
        char temporary[MAX_PATH];
        // Opens the stream for the new contents and fills temporary with its file's name. Both are
        // handed to qzCommitReplacement, which takes the stream over: the test does not close it.
        FILE* out = qzOpenReplacement(target.c_str(), temporary);
        REQUIRE(out);
        CHECK(fwrite("new", 1, 3, out) == 3);
        // TRUE reports that all writes went well. For "an older backup", the target goes from
        // "old" to "new", the backup from "older" to "old", and "older" is gone.
        CHECK(qzCommitReplacement(out, temporary, target.c_str(), TRUE, backup.c_str()) == (Bool)c.placed);
        CHECK(morvatest::ReadFile(target) == "new");
        // The files expected at the end, in sorted order: card.dia comes before card.dia.bak. When
        // no backup is expected, pop_back drops the second name. Comparing the whole list also
        // shows that the planted leftover is gone.
        std::vector<std::string> files{target, backup};
        if (c.backupAfter)
            CHECK(morvatest::ReadFile(backup) == c.backupAfter);
        else
            files.pop_back();
        CHECK(listAll(dir + "\\*", qzFILE) == files);
    }

    // Failures after the bytes are written: the file and its backup as they were, nothing beside.
    struct Failure {
        // An obstacle to the commit: before sets it up, after clears it, and ok is what the caller
        // tells the commit about its writes.
        const char* name;
        std::function<void()> before, after;
        Bool ok;
    };
    // Declared outside the table because two functions share it by reference: one opens the handle
    // and the other closes it.
    HANDLE reader = INVALID_HANDLE_VALUE;
    const Failure failures[] = {
        {"a write that failed", [] {}, [] {}, FALSE},
        {"a read-only backup", [&] { SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_READONLY); },
         [&] { SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL); }, TRUE},
        // Another program reads the backup without letting it go: neither its second name nor a
        // copy can take its place.
        {"a backup held open",
         [&] {
             reader = CreateFileA(backup.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
             REQUIRE(reader != INVALID_HANDLE_VALUE);
         },
         [&] { CloseHandle(reader); }, TRUE},
    };
    for (const Failure& f : failures) {
        CAPTURE(f.name);
        REQUIRE(morvatest::WriteFile(target, "old"));
        REQUIRE(morvatest::WriteFile(backup, "older"));
        // The obstacle comes after both files are written, since a read-only backup, or one held
        // open, could not be written itself.
        f.before();
        char temporary[MAX_PATH];
        FILE* out = qzOpenReplacement(target.c_str(), temporary);
        REQUIRE(out);
        CHECK(fwrite("new", 1, 3, out) == 3);
        // In the first case the three bytes did reach the stream and only the FALSE passed in
        // makes the commit give up. In the others ok is TRUE and the backup stands in the way.
        CHECK_FALSE(qzCommitReplacement(out, temporary, target.c_str(), f.ok, backup.c_str()));
        f.after();
        CHECK(morvatest::ReadFile(target) == "old");
        CHECK(morvatest::ReadFile(backup) == "older");
        CHECK(listAll(dir + "\\*", qzFILE) == std::vector<std::string>{target, backup});
    }
}

TEST_CASE("temporary file names")
{
    char buffer[MAX_PATH];
    // With a buffer the result is that same buffer. Without one, as below, it is new memory that
    // the caller releases with delete[].
    char* name = qzGetTempFileName("qzt", buffer);
    REQUIRE(name == buffer);
    // The name comes with a file already created. That keeps the name taken, so the second call
    // gives another one, and it is why both files are removed at the end.
    CHECK(qzFileExists(buffer));
    CHECK(std::string(qzFileNameFromPath(buffer)).substr(0, 3) == "qzt");
    char* copy = qzGetTempFileName("qzt");
    REQUIRE(copy);
    CHECK(std::string(copy) != buffer);
    qzRemoveFile(buffer);
    qzRemoveFile(copy);
    delete[] copy;
}
