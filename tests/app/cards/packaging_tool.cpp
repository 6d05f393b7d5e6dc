// The Packaging Tool: its package file lists, generating a package from its entries, and the
// dialog itself, driven as the user would.
#include "cards_fixture.h"
// The engine's value macros would stand for the controls' own.
#undef GetValue
#undef SetValue

#include "app/cards/PackageFile.h"
#include "app/cards/PackagingTool.h"
#include "controls/qzCheckBox.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "foundation/qzSysUtils.h"
#include "package_fixture.h"

#include <functional>
#include <string>
#include <vector>

using cardstest::Boxes;
using morvatest::DialogAnswerer;
using morvatest::ReadFile;
using morvatest::ScratchDir;
using morvatest::WriteFile;

namespace {

// The library run is declared before the tool, so it is up when the tool is constructed. The
// destructor's body deletes the tool before the members go, so the library also outlives it.
struct Tool {
    morvatest::LibraryRun library;
    // Held by pointer so that a test can swap in a second tool. The destructor deletes whichever
    // tool is here at the end; the one swapped out is left to the test.
    vkPackageTool* tool = new vkPackageTool(nullptr);
    ~Tool() { delete tool; }

    void Set(const char* package, const char* root, const char* association, const char* comment)
    {
        tool->packageText->SetValue(package);
        tool->rootText->SetValue(root);
        tool->associationText->SetValue(association);
        tool->commentText->SetValue(comment);
    }
    // The fields come in the same order as the parameters of Set, so a test can compare them with
    // the list of values it passed in.
    std::vector<std::string> Texts() const
    {
        return {tool->packageText->GetValue(), tool->rootText->GetValue(), tool->associationText->GetValue(),
                tool->commentText->GetValue()};
    }
    // "file flag" per entry, and the rows of "Files".
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        // Goes through the tool's own list rather than the list box. A node's data is untyped,
        // hence the cast. Together with Rows this shows whether entries and visible rows still
        // agree in number and order.
        for (qzNode* node = tool->entries.First(); node; node = node->Next()) {
            vkPackageFileEntry* entry = (vkPackageFileEntry*)node->Data();
            out.push_back(std::string((const char*)entry->file) + " " + std::to_string(entry->loadable));
        }
        return out;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        // Reads the control, not the entries, so a row left behind after its entry went would show
        // up here.
        for (int i = 0; i < tool->filesList->Number(); i++)
            out.push_back(tool->filesList->GetString(i));
        return out;
    }
};

// Keeps the working directory of a test that changes it.
struct WorkingDirectory {
    char saved[MAX_PATH] = "";
    explicit WorkingDirectory(const std::string& to)
    {
        // Must come before the change, or the destructor would return to the new directory. If the
        // change fails, REQUIRE leaves the constructor by an exception and the destructor does not
        // run; the directory is then still the old one.
        GetCurrentDirectoryA(sizeof saved, saved);
        REQUIRE(SetCurrentDirectoryA(to.c_str()));
    }
    ~WorkingDirectory() { SetCurrentDirectoryA(saved); }
};

}  // namespace

TEST_CASE_FIXTURE(Tool, "a package file list is written clause by clause and read back")
{
    std::string dir = ScratchDir("package-list");
    // The comment is left empty on purpose: the file must still carry its clause, as comment = "".
    // "{MORVADIR}" has to pass through both ways as plain text, not replaced by a directory.
    Set("C:\\out\\app.mpk", "C:\\apps", "tst,Test,-f {MORVADIR}t.ind", "");
    tool->AddFile("C:\\apps\\t.ind");
    // Setting the box from code does not touch the entry; TakeLoadFlag copies it to the selected
    // one, here the row just added. The next file is added while the box was last set to 1, yet
    // its entry must start with 0.
    tool->loadCheck->SetValue(1);
    tool->TakeLoadFlag();
    tool->AddFile("C:\\apps\\sub\\a \"quoted\".txt");
    {
        Boxes boxes;
        CHECK(tool->SaveFileList((dir + "\\list.pfl").c_str()) == 1);
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].caption == "Information");
        CHECK(boxes.seen[0].text == "Morva package file saved.");
    }
    // In the file a backslash is doubled and a quote gets a backslash before it, so C:\apps stands
    // there as C:\\apps and as four backslashes in this literal. Lines end in CR LF, and an empty
    // line follows each clause.
    CHECK(ReadFile(dir + "\\list.pfl") ==
          "pack_definition(comment = \"\",\r\n"
          "  association = \"tst,Test,-f {MORVADIR}t.ind\",\r\n"
          "  filename = \"C:\\\\out\\\\app.mpk\",\r\n"
          "  root = \"C:\\\\apps\").\r\n\r\n"
          "pack_file(file = \"C:\\\\apps\\\\t.ind\",\r\n"
          "  loadable = 1).\r\n\r\n"
          "pack_file(file = \"C:\\\\apps\\\\sub\\\\a \\\"quoted\\\".txt\",\r\n"
          "  loadable = 0).\r\n\r\n");

    // The file is read into a fresh tool, so nothing found afterwards can be left over from the
    // one that wrote it. After the swap the helpers look at the new tool, and "other" is the
    // writer, deleted at the end of the test.
    vkPackageTool* other = new vkPackageTool(nullptr);
    std::swap(other, tool);
    CHECK(tool->LoadFileList((dir + "\\list.pfl").c_str()) == 1);
    CHECK(Texts() == std::vector<std::string>{"C:\\out\\app.mpk", "C:\\apps", "tst,Test,-f {MORVADIR}t.ind", ""});
    // The escapes are undone again: single backslashes, plain quotes, and each flag with its own
    // file.
    CHECK(Entries() == std::vector<std::string>{"C:\\apps\\t.ind 1", "C:\\apps\\sub\\a \"quoted\".txt 0"});
    CHECK(Rows() == std::vector<std::string>{"C:\\apps\\t.ind", "C:\\apps\\sub\\a \"quoted\".txt"});
    // The first row is selected and its flag shown.
    CHECK(tool->filesList->GetSelection() == 0);
    CHECK(tool->loadCheck->GetValue() == 1);
    delete other;
}

TEST_CASE_FIXTURE(Tool, "a list that cannot be read leaves the tool as it was")
{
    std::string dir = ScratchDir("package-list-errors");
    // Well-formed, but without a pack_definition clause, which is what makes a file a package file
    // list.
    REQUIRE(WriteFile(dir + "\\other.pfl", "pack_file(file = \"x\", loadable = 1).\n"));
    // The string is never closed, so reading stops in the middle of a clause. This gives the same
    // message as the third case, whose file is never created.
    REQUIRE(WriteFile(dir + "\\broken.pfl", "pack_definition(comment = \"unfinished"));
    Set("keep.mpk", "root", "ext,Name,cmd", "note");
    tool->AddFile("root\\kept.txt");
    struct Case {
        std::string file, message;
    } cases[] = {
        {"other.pfl", "Not a package file list."},
        {"broken.pfl", "Could not read package file list."},
        {"missing.pfl", "Could not read package file list."},
    };
    // One tool goes through all cases, with an entry and four filled fields. Loading must not
    // clear or overwrite any of them before the whole file has proved readable.
    for (const Case& c : cases) {
        CAPTURE(c.file);
        Boxes boxes;
        CHECK(tool->LoadFileList((dir + "\\" + c.file).c_str()) == 0);
        CHECK(boxes.Texts("Morva Error") == std::vector<std::string>{c.message});
        CHECK(Texts() == std::vector<std::string>{"keep.mpk", "root", "ext,Name,cmd", "note"});
        CHECK(Entries() == std::vector<std::string>{"root\\kept.txt 0"});
    }
}

TEST_CASE_FIXTURE(Tool, "rows, the Load flag and deleting entries")
{
    tool->AddFile("a");
    tool->AddFile("b");
    // AddFile selects the row it adds, which is why the flag taken next goes to "b" and not to
    // "a".
    CHECK(tool->filesList->GetSelection() == 1);
    tool->loadCheck->SetValue(1);
    tool->TakeLoadFlag();
    // Selecting a row shows its entry's flag in the check box: 0 for "a", although the box was
    // just set to 1 for "b".
    tool->SelectRow(0);
    CHECK(tool->loadCheck->GetValue() == 0);
    tool->SelectRow(1);
    CHECK(tool->loadCheck->GetValue() == 1);
    tool->DeleteSelected();
    CHECK(Entries() == std::vector<std::string>{"a 0"});
    CHECK(Rows() == std::vector<std::string>{"a"});
    // Nothing is selected after the list was filled again: neither the flag nor Delete act.
    tool->loadCheck->SetValue(1);
    // The box holds 1 at this point, so a flag taken without a selection would turn "a 0" into "a
    // 1".
    tool->TakeLoadFlag();
    tool->DeleteSelected();
    CHECK(Entries() == std::vector<std::string>{"a 0"});
    // Clear also resets the check box, which was left at 1 above.
    tool->Clear();
    CHECK(Entries().empty());
    CHECK(Rows().empty());
    CHECK(Texts() == std::vector<std::string>{"", "", "", ""});
    CHECK(tool->loadCheck->GetValue() == 0);
}

namespace {

// The root, the files and the entries of a package: two that go in, and one left out for each
// reason.
struct Generating : Tool {
    // The order of these members matters: the directory is made first, then "here" moves into it,
    // and only then does the constructor's body run, which uses relative paths throughout.
    std::string dir = ScratchDir("package-generate");
    WorkingDirectory here{dir};
    Generating()
    {
        // CreateDirectoryA makes one level at a time, so each parent has to come before its child.
        REQUIRE(CreateDirectoryA("apps", nullptr));
        REQUIRE(CreateDirectoryA("apps\\one", nullptr));
        REQUIRE(CreateDirectoryA("apps\\one\\two", nullptr));
        REQUIRE(CreateDirectoryA("apps\\one\\two\\sub", nullptr));
        // Has no line end after its last line, while t.ind below has one. The two show what
        // packing adds in either case.
        REQUIRE(WriteFile("apps\\one\\two\\sub\\a.txt", "alpha\r\nbeta"));
        REQUIRE(WriteFile("apps\\one\\two\\t.ind", "index\r\n"));
        // The second line begins with "#", as the package's own #FILE and #LOADFILE lines do, so
        // it could not be told from them when unpacking.
        REQUIRE(WriteFile("apps\\one\\two\\hash.txt", "one\r\n#two\r\n"));
        // The length is given because the text holds a zero byte after its first eight characters,
        // where a plain literal would end. One of its lines begins with "#" as well, yet the
        // reason reported is that it is not text, so that reason takes precedence.
        REQUIRE(WriteFile("apps\\one\\two\\card.med", std::string("QZME0102\0\x01\x1A\r\n#x", 16)));
        // This file exists and is plain text; its place above the root is the one thing that keeps
        // it out.
        REQUIRE(WriteFile("apps\\outside.txt", "o"));
        // A root of three components; the entry five deep is stored by its last two.
        Set("out.mpk", "apps\\one\\two", "tst,Test,-f {MORVADIR}t.ind", "test package");
        // The empty name is passed over without a word: it is neither in the package nor in the
        // box. t.ind is added last so that it is the selected row when the Load flag is taken
        // below.
        for (const char* file : {"apps\\one\\two\\sub\\a.txt", "apps\\one\\two\\missing.txt", "apps\\one\\two\\hash.txt",
                                 "", "apps\\one\\two\\card.med", "apps\\outside.txt", "apps\\one\\two\\t.ind"})
            tool->AddFile(file);
        tool->loadCheck->SetValue(1);
        tool->TakeLoadFlag();
    }
};

// The reasons stand in the order of the entries, not grouped by kind. Both tests that use this
// text rely on the entries made by Generating.
const char* const leftOutBox =
    "These files are left out of the package:\n\n"
    "Could not open file apps\\one\\two\\missing.txt\n"
    "Could not package file apps\\one\\two\\hash.txt: a line begins with \"#\"\n"
    "Could not package file apps\\one\\two\\card.med: it is not a text file\n"
    "Could not package file apps\\outside.txt: it does not lie below the root directory\n\n"
    "A package holds only text files below the root directory, whose lines come back unchanged. "
    "Generate the package without them?";

}  // namespace

TEST_CASE_FIXTURE(Generating, "generating a package lists the files left out, with their reasons, in one box first")
{
    {
        Boxes boxes;
        tool->WritePackageFile();
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].caption == "Morva Warning");
        CHECK(boxes.seen[0].text == leftOutBox);
    }
    // The comment becomes the first line, and each path is stored without its root:
    // apps\one\two\sub\a.txt less apps\one\two gives sub\a.txt. A line end follows each file's
    // text, so t.ind, which already ended in one, is followed by an empty line.
    CHECK(ReadFile("out.mpk") == "# test package\r\n#ASSOCIATION tst,Test,-f {MORVADIR}t.ind\r\n"
                                 "#FILE USER sub\\a.txt\r\nalpha\r\nbeta\r\n"
                                 "#LOADFILE USER t.ind\r\nindex\r\n\r\n");

    // Unpacked again, the first stored component becomes a directory and each file comes back
    // with one line end added.
    std::string bytes = ReadFile("out.mpk");
    vkPackage package;
    REQUIRE(package.Read(bytes.data(), bytes.size()) == 1);
    std::string message;
    REQUIRE(UnpackPackage(package, (dir + "\\target").c_str(), FALSE, message) == 1);
    CHECK(ReadFile(dir + "\\target\\sub\\a.txt") == "alpha\r\nbeta\r\n");
    CHECK(ReadFile(dir + "\\target\\t.ind") == "index\r\n\r\n");
    // The index counts from 0 over the packed files: a.txt is 0 and t.ind, the #LOADFILE entry, is
    // 1.
    CHECK(package.loadIndex == 1);
    CHECK(package.associations == std::vector<std::string>{"tst,Test,-f {MORVADIR}t.ind"});

    // With every file packed, no box is shown.
    for (qzNode* node = tool->entries.First(); node;) {
        // Taken before the node may be deleted, since the node cannot be asked for its successor
        // afterwards.
        qzNode* next = node->Next();
        std::string file = (const char*)((vkPackageFileEntry*)node->Data())->file;
        if (file != "apps\\one\\two\\t.ind") {
            // The entry is deleted here and its node after it, as the node only points to it. The
            // rows of the list box are left alone: the package is made from the entries.
            delete (vkPackageFileEntry*)node->Data();
            tool->entries.DeleteNode(node);
        }
        node = next;
    }
    Boxes none;
    tool->WritePackageFile();
    CHECK(none.seen.empty());
    // The second package replaces the first one whole; nothing of sub\a.txt is left in the file.
    CHECK(ReadFile("out.mpk") ==
          "# test package\r\n#ASSOCIATION tst,Test,-f {MORVADIR}t.ind\r\n#LOADFILE USER t.ind\r\nindex\r\n\r\n");
}

TEST_CASE_FIXTURE(Generating, "Cancel in the box of files left out writes nothing")
{
    // Neither a new package nor over an old one.
    for (bool old : {false, true}) {
        // The pass without an old package has to come first: both share one directory, and the
        // package written for the second pass would still be there.
        CAPTURE(old);
        if (old)
            REQUIRE(WriteFile("out.mpk", "#FILE USER old.txt\r\nold\r\n"));
        std::set<std::string> before = packagetest::Listing(dir);
        Boxes boxes(IDCANCEL);
        tool->WritePackageFile();
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].text == leftOutBox);
        // Comparing the whole listing also catches a stray file under another name, not just
        // out.mpk.
        CHECK(packagetest::Listing(dir) == before);
        if (old)
            CHECK(ReadFile("out.mpk") == "#FILE USER old.txt\r\nold\r\n");
    }
}

TEST_CASE_FIXTURE(Tool, "a package that cannot be written is reported, and nothing is generated")
{
    std::string dir = ScratchDir("package-generate-errors");
    REQUIRE(WriteFile(dir + "\\a.txt", "a"));
    // The entry could be packed without trouble, as the root is set to its directory below.
    // Whatever is reported therefore comes from the package's name alone.
    tool->AddFile((dir + "\\a.txt").c_str());
    struct Case {
        // A missing name is only a warning, while a name that cannot be opened is an error. In
        // each case exactly one box is expected.
        std::string package, caption, message;
    } cases[] = {
        {"", "Morva Warning", "Please enter a .MPK file to save to!"},
        {dir + "\\no\\such\\dir\\p.mpk", "Morva Error", "Could not open .MPK file."},
        // A directory stands where the package would go.
        {dir, "Morva Error", "Could not open .MPK file."},
    };
    std::set<std::string> before = packagetest::Listing(dir);
    for (const Case& c : cases) {
        CAPTURE(c.package);
        Set(c.package.c_str(), dir.c_str(), "", "");
        Boxes boxes;
        tool->WritePackageFile();
        REQUIRE(boxes.seen.size() == 1);
        CHECK(boxes.seen[0].caption == c.caption);
        CHECK(boxes.seen[0].text == c.message);
    }
    // Checked once after all cases: the missing directories were not created on the way, and no
    // half-written package stayed behind.
    CHECK(packagetest::Listing(dir) == before);
}

namespace {

// Clicks as the user would, from inside the dialog's loop.
void ClickButton(HWND dialog, const char* label)
{
    HWND button = DialogAnswerer::FindButton(dialog, label);
    REQUIRE(button);
    // This is the message a button's click sends to its parent: control id and notification code
    // in one parameter, the window in the other. SendMessageA returns only when the click is
    // handled, so a file dialog opened by "Add" has been answered by then.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
}

void ClickRow(HWND dialog, HWND list, int row)
{
    // LB_SETCURSEL moves the selection without notifying the parent, so the notification a real
    // click would cause is sent by hand after it. Without it the dialog would not show the row's
    // flag.
    SendMessageA(list, LB_SETCURSEL, row, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), (LPARAM)list);
}

HWND Child(HWND dialog, const char* windowClass, const char* text = nullptr)
{
    // Looks at direct children only and returns the first match. A null text matches a window with
    // any title.
    return FindWindowExA(dialog, nullptr, windowClass, text);
}

// Answers the file dialogs with the names given, in turn, and message boxes with OK, and hands
// the tool to the script.
struct ToolRun {
    // Used up from the front, one for each file dialog, so the names must stand in the order in
    // which the script opens the dialogs.
    std::vector<std::string> names;
    std::vector<std::string> fileCaptions;
    std::vector<std::string> boxes;  // "caption: text"
    std::function<void(HWND)> script;
    // Declared last because its callback uses the members above: they exist before it can be
    // called and are still there when it is destroyed.
    DialogAnswerer answerer{[this](HWND h) {
        // A file dialog is known by its file name control, which is cmb13 or edt1 depending on the
        // dialog's style. The same choice decides below which one receives the name.
        if (GetDlgItem(h, cmb13) || GetDlgItem(h, edt1)) {
            fileCaptions.push_back(morvatest::WindowTitle(h));
            // A file dialog the test did not expect fails here instead of taking the front of an
            // empty vector.
            REQUIRE(!names.empty());
            DialogAnswerer::SetText(h, GetDlgItem(h, cmb13) ? cmb13 : edt1, names.front());
            names.erase(names.begin());
            DialogAnswerer::Press(h, IDOK);
        } else if (morvatest::WindowTitle(h) == "Packaging Tool") {
            // The script has to close the dialog itself, by a button or WM_CLOSE; nothing here
            // does it for the script.
            DialogAnswerer::DescribeWhenFilled(h, [this](HWND shown, const morvatest::SeenDialog&) { script(shown); });
        } else {
            DialogAnswerer::DescribeWhenFilled(h, [this](HWND shown, const morvatest::SeenDialog& box) {
                boxes.push_back(box.caption + ": " + box.text);
                DialogAnswerer::Press(shown, IDOK);
            });
        }
    }};
};

}  // namespace

TEST_CASE("the tool's dialog: adding files, rows and the Load flag, then OK")
{
    morvatest::LibraryRun library;
    std::string dir = ScratchDir("package-dialog");
    REQUIRE(WriteFile(dir + "\\one.txt", "1"));
    REQUIRE(WriteFile(dir + "\\two.txt", "2"));
    ToolRun run;
    run.names = {dir + "\\one.txt", dir + "\\two.txt"};
    std::vector<std::string> seen;
    // Has to be set before the dialog is shown, as it runs from inside ShowPackagingTool. What it
    // finds is collected in "seen" and compared once the dialog is gone.
    run.script = [&](HWND dialog) {
        REQUIRE(PackagingTool);
        HWND list = Child(dialog, "ListBox");
        // The check box, not the button of the same label.
        HWND check = PackagingTool->loadCheck->GetHWND();
        REQUIRE(list);
        REQUIRE(check);
        ClickButton(dialog, "Add");
        ClickButton(dialog, "Add");
        seen.push_back(std::to_string(SendMessageA(list, LB_GETCOUNT, 0, 0)) + " rows, row " +
                       std::to_string(SendMessageA(list, LB_GETCURSEL, 0, 0)));
        // Checking "Load" flags the selected entry only.
        SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
        // BM_SETCHECK changes the box without telling the dialog, so the click is reported by
        // hand; only then is the flag taken into the entry.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(check), BN_CLICKED), (LPARAM)check);
        ClickRow(dialog, list, 0);
        seen.push_back("row 0 checked " + std::to_string(SendMessageA(check, BM_GETCHECK, 0, 0)));
        ClickRow(dialog, list, 1);
        seen.push_back("row 1 checked " + std::to_string(SendMessageA(check, BM_GETCHECK, 0, 0)));
        // The last entry is two.txt, the row selected after the second "Add". It is read directly
        // to show that the flag reached the entry and not only the check box.
        vkPackageFileEntry* second = (vkPackageFileEntry*)PackagingTool->entries.Last()->Data();
        seen.push_back(std::string((const char*)second->file) + " " + std::to_string(second->loadable));
        ClickButton(dialog, "OK");
    };
    ShowPackagingTool(nullptr, TRUE);
    // The global is set while the dialog is open, as the script requires, and is null again once
    // it has closed.
    CHECK(PackagingTool == nullptr);
    CHECK(run.fileCaptions == std::vector<std::string>{"Add a file", "Add a file"});
    CHECK(seen == std::vector<std::string>{"2 rows, row 1", "row 0 checked 0", "row 1 checked 1",
                                           dir + "\\two.txt 1"});
}

TEST_CASE("the tool's dialog: Load, Save and the close box")
{
    morvatest::LibraryRun library;
    std::string dir = ScratchDir("package-dialog-files");
    // Leaves out the comment and the association, and uses bare line feeds. Saved again, both
    // clauses appear with empty texts and the lines end in CR LF.
    REQUIRE(WriteFile(dir + "\\in.pfl", "pack_definition(filename = \"p.mpk\", root = \"r\").\n"
                                        "pack_file(file = \"r\\\\a.txt\", loadable = 1).\n"));
    ToolRun run;
    // The first name answers the dialog of "Load", the second that of "Save".
    run.names = {dir + "\\in.pfl", dir + "\\out.pfl"};
    std::string loaded;
    run.script = [&](HWND dialog) {
        ClickButton(dialog, "Load");
        REQUIRE(PackagingTool);
        loaded = PackagingTool->packageText->GetValue();
        ClickButton(dialog, "Save");
        // Posted, not sent, so the script returns before the dialog begins to close.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    ShowPackagingTool(nullptr, TRUE);
    CHECK(PackagingTool == nullptr);
    CHECK(run.fileCaptions == std::vector<std::string>{"Load package file list", "Save package file list"});
    CHECK(loaded == "p.mpk");
    // The one box comes from saving; loading a readable list shows none.
    CHECK(run.boxes == std::vector<std::string>{"Information: Morva package file saved."});
    CHECK(ReadFile(dir + "\\out.pfl") == "pack_definition(comment = \"\",\r\n  association = \"\",\r\n"
                                         "  filename = \"p.mpk\",\r\n  root = \"r\").\r\n\r\n"
                                         "pack_file(file = \"r\\\\a.txt\",\r\n  loadable = 1).\r\n\r\n");
}
