// Associations: adding and finding them, their settings keys, the argument vectors made from
// their command lines, and the dialog that edits them.
#include "app/cards/Associations.h"
#include "app/cards/MainFrame.h"
#include "app/cards/MorvaGlobals.h"
#include "app/cards/Preferences.h"
#include "controls/qzListBox.h"
#include "controls/qzText.h"
#include "cards_fixture.h"
#include "foundation/qzGlobals.h"
#include "windows/qzWindowPeer.h"
#include "foundation/qzUtilities.h"
#include "support/morva_driver.h"
#include "support/settings_guard.h"

#include <functional>
#include <string>
#include <vector>

// The engine's header names a macro after the text items' setter.
#undef SetValue
#undef GetValue

namespace {

// The list holds bare pointers and does not delete what they point to, so each association is
// deleted here before its node goes.
void ClearAssociations()
{
    // Every pass starts again from the first node, because the one just handled no longer exists
    // and cannot lead to the next.
    while (qzNode* node = Preferences.associations.First()) {
        delete node->Data();
        Preferences.associations.DeleteNode(node);
    }
}

// Each association as "extension|name|command", in list order.
std::vector<std::string> Listed()
{
    std::vector<std::string> rows;
    for (qzNode* node = Preferences.associations.First(); node; node = node->Next()) {
        vkAssociation* a = (vkAssociation*)node->Data();
        rows.push_back(std::string(a->extension) + "|" + a->name.Chars() + "|" + a->command.Chars());
    }
    return rows;
}

std::string WinIni(const char* key)
{
    char buf[1024];
    GetProfileStringA("morva", key, "<none>", buf, sizeof buf);
    return buf;
}

// Runs the free function and copies its null-terminated vector into strings, checking on the way
// that the count it reports leaves out the closing null. The words include the leading "morva".
std::vector<std::string> Arguments(const std::string& command)
{
    // No vector has -1 words, so a count that was never filled in fails the check below.
    int count = -1;
    char** vector = BuildArgumentVector(&count, command.c_str());
    std::vector<std::string> words;
    for (int i = 0; vector[i]; i++)
        words.push_back(vector[i]);
    CHECK(count == (int)words.size());
    // The words were copied first, so the result does not depend on the vector any more.
    delete[] vector;
    return words;
}

// Starts and ends each test with an empty association list. As a member, the guard is constructed
// before the constructor's body runs and destroyed only after the destructor's body has emptied
// the list.
struct Associations {
    morvatest::SettingsGuard guard;
    Associations()
    {
        // The tests rely on keys they did not write being absent: the reading test, for one, needs
        // a gap at ext4.
        guard.Clear();
        ClearAssociations();
    }
    ~Associations() { ClearAssociations(); }
};

}  // namespace

TEST_CASE_FIXTURE(Associations, "adding keeps the first association of an extension unless asked to replace it")
{
    // The text is extension, name and command, separated by commas.
    vkAssociation* first = Preferences.AddAssociation("tst,Test,-f t.ind", FALSE);
    REQUIRE(first != nullptr);
    // A refused addition returns the association already there, not null, so the result alone does
    // not tell a caller whether its text was taken.
    CHECK(Preferences.AddAssociation("tst,Other,-f o.ind", FALSE) == first);
    CHECK(Listed() == std::vector<std::string>{"tst|Test|-f t.ind"});

    // With TRUE the new association takes the place of the old one, and the list still holds one
    // entry for "tst".
    vkAssociation* replaced = Preferences.AddAssociation("tst,Other,-f o.ind", TRUE);
    CHECK(replaced != first);
    CHECK(Listed() == std::vector<std::string>{"tst|Other|-f o.ind"});

    // Empty pieces are skipped, a comma ends the command, and a text without pieces adds nothing.
    Preferences.AddAssociation("abc,,Abc,-clips a.clp,-f b.ind", FALSE);
    // The pieces are "abc", an empty one that is passed over, "Abc" and "-clips a.clp"; "-f b.ind"
    // comes after the comma that ends the command and is dropped.
    CHECK(Listed().back() == "abc|Abc|-clips a.clp");
    CHECK(Preferences.AddAssociation(",,,", FALSE) == nullptr);
    CHECK(Preferences.AddAssociation("", FALSE) == nullptr);
    // Just "tst" and "abc" are there: the two texts without pieces left no blank entry behind.
    CHECK(Preferences.associations.Number() == 2);
}

TEST_CASE_FIXTURE(Associations, "an extension is found whatever its case, also one added in capitals")
{
    Preferences.AddAssociation("TST,Test,-f t.ind", FALSE);
    vkAssociation* found = Preferences.FindAssociation("tst");
    REQUIRE(found != nullptr);
    // The extension is stored in small letters although it was added as "TST", so the list and the
    // written keys show it that way too.
    CHECK(std::string(found->extension) == "tst");
    CHECK(Preferences.FindAssociation("Tst") == found);
    // The whole extension has to match; the beginning of one is not enough.
    CHECK(Preferences.FindAssociation("ts") == nullptr);
    CHECK(Preferences.FindAssociation(nullptr) == nullptr);
}

TEST_CASE_FIXTURE(Associations, "reading stops at the first missing key, and the first key of an extension wins")
{
    WriteProfileStringA("morva", "ext1", "tst,Test,-f t.ind");
    // A repeated extension is passed over without ending the read, so ext3 after it still arrives.
    WriteProfileStringA("morva", "ext2", "tst,Second,-f s.ind");
    // Nothing follows the last comma, which gives an association with an empty command instead of
    // a refusal.
    WriteProfileStringA("morva", "ext3", "abc,Abc,");
    // There is no ext4, so this key is never reached.
    WriteProfileStringA("morva", "ext5", "xyz,Xyz,-f x.ind");
    Preferences.SetDefaults();
    ReadPreferences();
    CHECK(Listed() == std::vector<std::string>{"tst|Test|-f t.ind", "abc|Abc|"});
}

TEST_CASE_FIXTURE(Associations, "writing numbers the associations from 1 and removes the keys after them")
{
    Preferences.AddAssociation("one,One,-f 1.ind", FALSE);
    Preferences.AddAssociation("two,Two,-f 2.ind", FALSE);
    Preferences.AddAssociation("three,Three,-f 3.ind", FALSE);
    WritePreferences();
    CHECK(WinIni("ext3") == "three,Three,-f 3.ind");

    // Taking the association off the list does not free it, hence the separate delete. The pointer
    // has to be fetched first, while the list can still find it.
    vkAssociation* middle = Preferences.FindAssociation("two");
    Preferences.associations.DeleteObject(middle);
    delete middle;
    WritePreferences();
    CHECK(WinIni("ext1") == "one,One,-f 1.ind");
    // "three" moves from ext3 to ext2, since the numbers follow the position in the list and not
    // the key an association was read from.
    CHECK(WinIni("ext2") == "three,Three,-f 3.ind");
    // Left in place, it would bring the deleted association back at the next start.
    CHECK(WinIni("ext3") == "<none>");

    // Without this the list would already hold both associations, and the check below would pass
    // even if nothing had been read.
    ClearAssociations();
    ReadPreferences();
    CHECK(Listed() == std::vector<std::string>{"one|One|-f 1.ind", "three|Three|-f 3.ind"});

    // A key past a gap goes too: it would come back once the associations grow to reach it. Keys
    // that only begin like ours stay.
    WriteProfileStringA("morva", "ext4", nullptr);
    // Two associations are stored, so ext3 and ext4 are both absent here. Removing keys upwards
    // from ext3 until one is missing would never get to ext5.
    WriteProfileStringA("morva", "ext5", "stale,Stale,");
    // Profile key names ignore case, so this is the same key as the ext12 checked below.
    WriteProfileStringA("morva", "EXT12", "stale,Stale,");
    // The "x" after the digit makes this a key of some other use, which writing must not touch.
    WriteProfileStringA("morva", "ext9x", "kept");
    WritePreferences();
    CHECK(WinIni("ext5") == "<none>");
    CHECK(WinIni("ext12") == "<none>");
    CHECK(WinIni("ext9x") == "kept");
    // Writing leaves this key alone, so the test takes it out itself.
    WriteProfileStringA("morva", "ext9x", nullptr);
    CHECK(WinIni("ext2") == "three,Three,-f 3.ind");
}

TEST_CASE("argument vectors: the program directory expanded, words split at blanks, any length")
{
    // The directory is a global that other code reads, so the test puts its own copy there and
    // restores the old pointer at the end.
    char* saved = ProgramDirectory;
    ProgramDirectory = qzCopyString("C:\\Morva\\");

    // Every vector begins with "morva", where a C program expects its own name, and the words of
    // the command follow.
    CHECK(Arguments("-clips {MORVADIR}s.clp -f t.ind") ==
          std::vector<std::string>{"morva", "-clips", "C:\\Morva\\s.clp", "-f", "t.ind"});
    // Tabs and line ends separate words just as spaces do, and runs of them, also at either end,
    // make no empty words.
    CHECK(Arguments(" \t-f\r\n  a.ind  ") == std::vector<std::string>{"morva", "-f", "a.ind"});
    CHECK(Arguments("") == std::vector<std::string>{"morva"});
    // The placeholder is case-sensitive.
    CHECK(Arguments("{morvadir}x") == std::vector<std::string>{"morva", "{morvadir}x"});
    // Each occurrence is replaced, not just the first.
    CHECK(std::string(ExpandProgramDirectory("{MORVADIR}{MORVADIR}")) == "C:\\Morva\\C:\\Morva\\");

    // Far past the old 500 bytes and 50 words: nothing is cut.
    std::string longWord(2000, 'w');
    std::vector<std::string> words = Arguments("-f " + longWord);
    REQUIRE(words.size() == 3);
    CHECK(words[2] == longWord);
    std::string many;
    for (int i = 0; i < 100; i++)
        many += "a" + std::to_string(i) + " ";
    words = Arguments(many);
    // "morva" and a0 to a99 make 101 words, so the last one, a99, has index 100.
    REQUIRE(words.size() == 101);
    CHECK(words[100] == "a99");

    // The member function takes the command from the association itself and gives the same kind of
    // vector as the free one: "morva", "-f" and the expanded path, hence 3.
    vkAssociation association;
    association.command = "-f {MORVADIR}t.ind";
    int count = 0;
    char** vector = association.BuildArgumentVector(&count);
    CHECK(count == 3);
    CHECK(std::string(vector[2]) == "C:\\Morva\\t.ind");
    delete[] vector;

    delete[] ProgramDirectory;
    ProgramDirectory = saved;
}

TEST_CASE("argument vectors: a program directory holding blanks stays within its one argument")
{
    using Words = std::vector<std::string>;
    struct Case {
        const char* directory;
        const char* command;
        Words expected;
    };
    // Words are divided at the blanks of the command, not at those the directory brings in.
    // Splitting after a plain replacement would turn "-f {MORVADIR}t.ind" into "-f", "C:\Program"
    // and "Files\Morva\t.ind". An empty directory adds no separator, so "t.ind" stays relative,
    // and a forward slash at the end counts as a separator too.
    const Case cases[] = {
        {"C:\\Morva\\", "-clips {MORVADIR}s.clp -f t.ind", {"morva", "-clips", "C:\\Morva\\s.clp", "-f", "t.ind"}},
        {"C:\\Program Files\\Morva\\", "-clips {MORVADIR}s.clp -f t.ind",
         {"morva", "-clips", "C:\\Program Files\\Morva\\s.clp", "-f", "t.ind"}},
        {"C:\\Program Files\\Morva\\", "-f {MORVADIR}t.ind", {"morva", "-f", "C:\\Program Files\\Morva\\t.ind"}},
        // Runs of blanks, a tab and line ends inside the directory are kept as they are.
        {"D:\\a  b\\\tc\r\n\\", "-f {MORVADIR}t.ind", {"morva", "-f", "D:\\a  b\\\tc\r\n\\t.ind"}},
        {"C:\\My Apps\\", " \t-path {MORVADIR}\r\n-dir  {MORVADIR}work ",
         {"morva", "-path", "C:\\My Apps\\", "-dir", "C:\\My Apps\\work"}},
        {"C:\\My Apps\\", "-f {MORVADIR}{MORVADIR}t.ind", {"morva", "-f", "C:\\My Apps\\C:\\My Apps\\t.ind"}},
        // Blanks of the command's own still separate words, wherever the placeholder stands.
        {"C:\\My Apps\\", "-f x{MORVADIR} y", {"morva", "-f", "xC:\\My Apps\\", "y"}},
        {"C:\\My Apps\\", "-f t.ind -nobanner", {"morva", "-f", "t.ind", "-nobanner"}},
        {"", "-f {MORVADIR}t.ind", {"morva", "-f", "t.ind"}},
        {"C:\\My Apps\\", "", {"morva"}},
        // A directory without a separator at the end (the module's own directory) is joined to the
        // name after it with one; one written in the command is not doubled.
        {"C:\\Program Files\\Morva", "-f {MORVADIR}t.ind", {"morva", "-f", "C:\\Program Files\\Morva\\t.ind"}},
        {"C:\\Morva", "-f {MORVADIR}\\t.ind -path {MORVADIR}", {"morva", "-f", "C:\\Morva\\t.ind", "-path", "C:\\Morva"}},
        {"C:/Morva/", "-f {MORVADIR}t.ind", {"morva", "-f", "C:/Morva/t.ind"}},
    };
    char* saved = ProgramDirectory;
    for (const Case& c : cases) {
        // Each case gets a copy of its own, freed at the end of the pass; the saved pointer
        // returns only after the last one.
        ProgramDirectory = qzCopyString(c.directory);
        CAPTURE(c.directory);
        CAPTURE(c.command);
        // Joined, so that a failure shows the words.
        auto joined = [](const Words& words) {
            // The brackets keep word boundaries visible: one word "a b" gives "[a b]", while two
            // words give "[a][b]".
            std::string text;
            for (const std::string& word : words)
                text += "[" + word + "]";
            return text;
        };
        CHECK(joined(Arguments(c.command)) == joined(c.expected));
        delete[] ProgramDirectory;
    }
    ProgramDirectory = saved;
}

namespace {

// The associations dialog shown, with the steps run inside its modal loop once it shows.
struct Dialog : Associations, cardstest::Shell {
    // Collects over all calls of Show within a test, so a second dialog is added behind the first.
    std::vector<morvatest::SeenDialog> seen;
    // The answerer has to exist before the dialog opens, because the opening call returns only
    // once the dialog is closed. For the same reason the steps must end by pressing OK or Cancel.
    void Show(std::function<void(vkAssociationsDialog*, HWND)> steps)
    {
        morvatest::DialogAnswerer answerer([&](HWND shown) {
            seen.push_back(morvatest::DialogAnswerer::Describe(shown));
            // The answerer hands over a bare window handle; the peer leads from it to the dialog
            // object, whose fields the steps read and fill.
            qzWindowPeer* peer = qzFindPeer(shown);
            REQUIRE(peer != nullptr);
            steps((vkAssociationsDialog*)peer->GetWindow(), shown);
        });
        Preferences.ShowAssociationsDialog(nullptr);
        morvatest::Pump();
    }
    static void Press(HWND dialog, const char* label)
    {
        HWND button = morvatest::DialogAnswerer::FindButton(dialog, label);
        REQUIRE(button != nullptr);
        // This is the message a real button sends its parent when clicked: its id in the low word,
        // BN_CLICKED in the high word and its handle in lParam. SendMessageA returns after the
        // dialog has handled it, so the effects can be checked on the next line.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), (LPARAM)button);
    }
};

}  // namespace

TEST_CASE_FIXTURE(Dialog, "the dialog edits the list: Add, typing and OK store; Delete removes; Cancel keeps what was stored")
{
    Preferences.AddAssociation("one,One,-f 1.ind", FALSE);
    Preferences.AddAssociation("two,Two,-f 2.ind", FALSE);

    Show([](vkAssociationsDialog* dialog, HWND window) {
        // The first association is shown.
        CHECK(std::string(dialog->extensionField->GetValue()) == "one");
        CHECK(std::string(dialog->commandField->GetValue()) == "-f 1.ind");
        CHECK(dialog->list->Number() == 2);
        // A row shows the extension and the name, but not the command.
        CHECK(std::string(dialog->list->GetString(1)) == "two: Two");
        Press(window, "Add");
        CHECK(std::string(dialog->extensionField->GetValue()).empty());
        // Typed in capitals, yet listed as "new" afterwards: the dialog stores extensions in small
        // letters, as adding from a text does.
        dialog->extensionField->SetValue("NEW");
        dialog->nameField->SetValue("New");
        dialog->commandField->SetValue("-f n.ind");
        Press(window, "OK");
    });
    CHECK(seen.size() == 1);
    CHECK(seen[0].caption == "Morva application associations");
    CHECK(seen[0].buttons == std::vector<std::string>{"OK", "Cancel", "Add", "Delete", "Help"});
    CHECK(Listed() == std::vector<std::string>{"one|One|-f 1.ind", "two|Two|-f 2.ind", "new|New|-f n.ind"});
    CHECK(Preferences.FindAssociation("new") != nullptr);

    // Delete the selected (first) one, then Cancel: the deletion stays.
    Show([](vkAssociationsDialog* dialog, HWND window) {
        Press(window, "Delete");
        CHECK(dialog->list->Number() == 2);
        // With "one" gone, the fields move on to the association that followed it.
        CHECK(std::string(dialog->extensionField->GetValue()) == "two");
        Press(window, "Cancel");
    });
    CHECK(Listed() == std::vector<std::string>{"two|Two|-f 2.ind", "new|New|-f n.ind"});

    // Add and OK without typing leaves an empty association.
    Show([](vkAssociationsDialog*, HWND window) {
        Press(window, "Add");
        Press(window, "OK");
    });
    // Extension, name and command are all empty, which leaves just the two separators of the
    // listing.
    CHECK(Listed().back() == "||");
}

TEST_CASE_FIXTURE(Dialog, "Preferences' \"Associations...\" edits the list, and leaving Preferences writes it: the deleted key is gone")
{
    for (const char* text : {"one,One,-f 1.ind", "two,Two,-f 2.ind", "three,Three,-f 3.ind"})
        Preferences.AddAssociation(text, FALSE);
    // Puts ext1 to ext3 in place beforehand, so that there is an ext3 to be removed when
    // Preferences is left.
    Preferences.WriteAssociations();
    REQUIRE(WinIni("ext3") == "three,Three,-f 3.ind");

    // The handler runs once for each of the two dialogs, and the second run needs the first one's
    // window, so the handle is kept outside it.
    HWND preferences = nullptr;
    std::vector<std::string> entries;
    bool pressed = false;
    {
        morvatest::DialogAnswerer answerer([&](HWND shown) {
            seen.push_back(morvatest::DialogAnswerer::Describe(shown));
            if (seen.back().caption == "Morva Preferences") {
                preferences = shown;
                // This button brings up the associations dialog, which arrives here as a second
                // call and takes the path below.
                pressed = morvatest::PressButton(shown, "Associations...");
                return;
            }
            // The associations dialog over it: the first association deleted, then OK in both.
            vkAssociationsDialog* dialog = (vkAssociationsDialog*)qzFindPeer(shown)->GetWindow();
            for (int i = 0; i < dialog->list->Number(); i++)
                entries.push_back(dialog->list->GetString(i));
            // The order matters: the associations dialog is closed first, then the Preferences
            // dialog beneath it, whose OK leads to the writing.
            Press(shown, "Delete");
            Press(shown, "OK");
            morvatest::PressButton(preferences, "OK");
        });
        DispatchMainCommand(vkCMD_PREFERENCES);
        morvatest::Pump();
    }
    CHECK(pressed);
    REQUIRE(seen.size() == 2);
    CHECK(seen[1].caption == "Morva application associations");
    CHECK(entries == std::vector<std::string>{"one: One", "two: Two", "three: Three"});
    CHECK(Listed() == std::vector<std::string>{"two|Two|-f 2.ind", "three|Three|-f 3.ind"});
    // The two that remain are numbered again from 1, so "two" takes over the key of the deleted
    // "one".
    CHECK(WinIni("ext1") == "two,Two,-f 2.ind");
    CHECK(WinIni("ext2") == "three,Three,-f 3.ind");
    CHECK(WinIni("ext3") == "<none>");
    // The next start reads the two.
    ClearAssociations();
    Preferences.ReadAssociations();
    CHECK(Listed() == std::vector<std::string>{"two|Two|-f 2.ind", "three|Three|-f 3.ind"});
}
