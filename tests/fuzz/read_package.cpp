// Packages (".mpk"): read whole and checked; every stored path accepted must name a file below
// the target, small packages are unpacked there for real, and each file written again by the
// package writer must read back as it went in.
#include "fuzz_harness.h"

#include "app/cards/PackageFile.h"
#include "support/test_paths.h"

#include <windows.h>

#include <string>

namespace {

// Gives the fuzz harness a reader for packages: sample texts, a dictionary of fragments and Run,
// which takes one input at a time. Run reads the input into a package and stops there if it is
// refused. Otherwise it checks each path, sends each file through the writer and back, and then
// unpacks small packages into a folder that all inputs share. That folder is emptied after each
// unpacking, so one input's files cannot vouch for the next.
const char* const dictionary[] = {"#FILE USER ", "#LOADFILE USER ", "#ASSOCIATION ", "# ", "\r\n", "\n\r", "\r",
                                  "\n#", "\x1A", "..", "\\", "/", ":", "CON", "lpt1.", "a.\\", " \\", "*", "USER",
                                  "{MORVADIR}", ",", nullptr};

void Seeds(std::vector<fuzz::Bytes>& out)
{
    out.push_back("# a package\r\n#ASSOCIATION tst,Test,-f {MORVADIR}t.ind\r\n#FILE USER sub\\a.txt\r\nalpha\r\n"
                  "beta\r\n\r\n#LOADFILE USER t.ind\r\nindex\r\n\r\n");
    out.push_back("#FILE USER a/b/c.clp\n(defrule r => (printout t x))\n\n#LOADFILE USER x.ind\n#first\n\n"
                  "#LOADFILE USER y.ind\n\n");
    // Mixes "\n\r", "\r" and "\n" line ends, an owner other than USER and an #ASSOCIATION with
    // nothing after it.
    out.push_back("#FILE USER one\n\r1\r#FILE OWNER two extra\n2\n#ASSOCIATION\n");
}

std::string Target()
{
    // Kept between calls, so the folder is made here only on the first one; Run has to make it
    // again whenever it removes it.
    static std::string target;
    if (target.empty()) {
        target = fuzz::ScratchPath("package-target");
        CreateDirectoryA(target.c_str(), nullptr);
    }
    return target;
}

void Run(fuzz::Input& input)
{
    vkPackage package;
    if (!package.Read((const char*)input.data, input.size)) {
        if (package.errors.empty() || package.errors.back() != vkPACKAGE_ERROR_TEXT || !package.files.empty())
            input.Fail("a bad package without its message, or with files kept");
        input.Refused();
        return;
    }
    // -1 is allowed even with files present. The size is cast because an unsigned comparison would
    // turn -1 into a huge number and fail it.
    if (package.loadIndex < -1 || package.loadIndex >= (int)package.files.size())
        input.Fail("file to load %d of %d files", package.loadIndex, (int)package.files.size());

    std::string target = Target();
    size_t contentBytes = 0;
    for (const vkPackagedFile& file : package.files) {
        std::string name;
        // A target of "C:\t" accepts "C:\t\a" but not "C:\t2\a", which differs at the added
        // backslash, nor "C:\t\" alone, which is too short. Case is ignored.
        if (!IsSafePackagePath(file.path.c_str()))
            input.Fail("an unsafe path was accepted: %.200s", file.path.c_str());
        else if (PackageTargetName(target.c_str(), file.path.c_str(), name) &&
                 (name.size() <= target.size() + 1 || _strnicmp(name.c_str(), (target + "\\").c_str(),
                                                                   target.size() + 1) != 0))
            input.Fail("%.200s names %.200s, outside the target", file.path.c_str(), name.c_str());
        contentBytes += file.content.size();

        // Written again, a file the writer keeps reads back with its one added line end.
        vkPackageWriter writer;
        std::string bytes = PackageBytesFromText(file.content);
        // A file the writer turns down is not checked. For "alpha", either bytes of "alpha\r\n" or
        // content of "alpha\n" will do; only when both differ is it a failure.
        if (writer.AddFile(file.path.c_str(), bytes, FALSE)) {
            std::string written = writer.Bytes();
            vkPackage back;
            if (!back.Read(written.data(), written.size()) || back.files.size() != 1)
                input.Fail("a written file does not read again: %.200s", writer.text.c_str());
            else if (PackageBytesFromText(back.files[0].content) != bytes + "\r\n" &&
                     back.files[0].content != file.content + "\n")
                input.Fail("a written file reads back changed: %.200s", writer.text.c_str());
        }
    }

    // Small packages are unpacked for real: every file must then be where its name says.
    if (package.files.size() <= 4 && contentBytes < 4096) {
        std::string message;
        // A refused unpacking is no failure.
        if (UnpackPackage(package, target.c_str(), TRUE, message)) {
            for (const vkPackagedFile& file : package.files) {
                std::string name;
                if (PackageTargetName(target.c_str(), file.path.c_str(), name) &&
                    GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES)
                    input.Fail("unpacked %.200s is not at %.200s", file.path.c_str(), name.c_str());
            }
        }
        // Done after a failed unpacking too, since some files may already have been written.
        morvatest::RemoveTree(target);
        CreateDirectoryA(target.c_str(), nullptr);
    }
}

// Must stay above the registration, which is built from it: objects in one file are initialised in
// order.
const fuzz::Reader reader = {"package", ".mpk", 1500, Seeds, nullptr, dictionary, Run, nullptr, nullptr, false};
fuzz::Registration registration(reader);

}  // namespace
