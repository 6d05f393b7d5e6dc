// The command processor (limits, cutting off undone commands, the Undo and Redo labels) and the
// file history (menu items relabelled in order of recency, saved to and loaded from an INI file).
#include <doctest/doctest.h>

#include <windows.h>

#include "controls/qzCommand.h"
#include "controls/qzFileHistory.h"
#include "support/test_paths.h"
#include "windows/qzMenu.h"

#include <string>
#include <vector>

namespace {

// Adds its amount to a counter; the journal shows what ran.
class AddCommand : public qzCommand
{
public:
    // The counter is shared by reference, so several commands add to one total. The optional
    // deletions counter lets a test see when the processor deletes a command, without touching the
    // command afterwards.
    AddCommand(int& counter, int amount, const char* name, Bool canUndo = TRUE, int* deletions = nullptr)
        : qzCommand(canUndo, name), total(counter), by(amount), deleted(deletions)
    {
    }
    ~AddCommand() override
    {
        if (deleted)
            (*deleted)++;
    }
    // A failing run leaves the total alone, so the total counts only commands that succeeded.
    Bool Do() override
    {
        if (failDo)
            return FALSE;
        total += by;
        return TRUE;
    }
    Bool Undo() override
    {
        undoCalls++;
        total -= by;
        return TRUE;
    }
    int& total;
    int by;
    int* deleted;
    bool failDo = false;
    int undoCalls = 0;
};

// Gives an empty string when the menu has no item with this id.
std::string LabelOf(qzMenu* menu, int id)
{
    char text[200] = "";
    GetMenuStringA(menu->GetHMENU(), (UINT)id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// GetMenuState answers -1 for an item that does not exist, and such an item counts as not enabled.
bool EnabledOf(qzMenu* menu, int id)
{
    UINT state = GetMenuState(menu->GetHMENU(), (UINT)id, MF_BYCOMMAND);
    return state != (UINT)-1 && !(state & (MF_GRAYED | MF_DISABLED));
}

// The menu is never attached to a window, so the caller has to delete it.
qzMenu* MakeEditMenu()
{
    qzMenu* menu = new qzMenu;
    menu->Append(qzID_UNDO, "&Undo");
    menu->Append(qzID_REDO, "&Redo");
    return menu;
}

}  // namespace

TEST_CASE("command processor: the limit drops the oldest command, and a new command cuts off undone ones")
{
    int total = 0, deleted = 0;
    SUBCASE("the 101st stored command of a processor for 100 deletes the oldest")
    {
        qzCommandProcessor processor(100);
        // Keeps the pointers for comparing only: made[0] is deleted by the 101st Submit and must
        // not be followed after that.
        std::vector<AddCommand*> made;
        for (int i = 0; i < 101; i++) {
            made.push_back(new AddCommand(total, 1, "add", TRUE, &deleted));
            REQUIRE(processor.Submit(made.back()));
        }
        CHECK(total == 101);
        CHECK(deleted == 1);
        CHECK(processor.GetCommands()->Number() == 100);
        // The list runs from oldest to newest, so with made[0] gone it begins with made[1] and the
        // current command is the last one.
        CHECK(processor.GetCommands()->First()->Data() == made[1]);
        CHECK(processor.GetCurrentCommand() == made[100]);
        // Only the 100 kept commands can be undone.
        int undone = 0;
        while (processor.Undo())
            undone++;
        CHECK(undone == 100);
        // The dropped command's effect stays for good: 101 additions less 100 undone ones leave 1.
        CHECK(total == 1);
    }
    SUBCASE("the oldest command dropped at the limit may be the current one")
    {
        qzCommandProcessor processor(2);
        processor.Submit(new AddCommand(total, 1, "a", TRUE, &deleted));
        processor.Submit(new AddCommand(total, 2, "b", TRUE, &deleted));
        REQUIRE(processor.Undo());
        // Current is "a", "b" is undone; a new command at the limit drops "a" and cuts "b".
        processor.Submit(new AddCommand(total, 4, "c", TRUE, &deleted));
        // Both deletions come from one Submit: "a" goes because the list is full with two, "b"
        // because it was undone. Had "b" been cut first there would have been room for "a", so the
        // number pins down the order of the two steps.
        CHECK(deleted == 2);
        CHECK(processor.GetCommands()->Number() == 1);
        CHECK(std::string(processor.GetCurrentCommand()->GetName()) == "c");
    }
    SUBCASE("submit, undo, submit: the undone command is deleted and redo has nothing")
    {
        qzCommandProcessor processor;
        processor.Submit(new AddCommand(total, 1, "one", TRUE, &deleted));
        REQUIRE(processor.Undo());
        processor.Submit(new AddCommand(total, 10, "ten", TRUE, &deleted));
        CHECK(deleted == 1);
        CHECK_FALSE(processor.Redo());
        // 1 added, 1 taken back, 10 added. The undone command has no part in the total.
        CHECK(total == 10);
    }
    SUBCASE("undo of every command, then submit: only the new command stays")
    {
        qzCommandProcessor processor;
        for (int i = 0; i < 3; i++)
            processor.Submit(new AddCommand(total, 1, "add", TRUE, &deleted));
        while (processor.Undo()) {
        }
        // No current command while the list still holds three means that the processor stands
        // before the first one; Redo then has to begin at the head of the list.
        CHECK(processor.GetCurrentCommand() == nullptr);
        REQUIRE(processor.Redo());
        REQUIRE(processor.Undo());
        processor.Submit(new AddCommand(total, 5, "five", TRUE, &deleted));
        // All three old commands lay ahead of the current position, so submitting cuts off every
        // one of them, including the one redone and undone again.
        CHECK(deleted == 3);
        CHECK(processor.GetCommands()->Number() == 1);
        CHECK(total == 5);
    }
    SUBCASE("a failing or unstored command is not kept and stays the caller's")
    {
        qzCommandProcessor processor;
        // These two commands live on the stack, so the test would break if the processor kept or
        // deleted either of them.
        AddCommand failing(total, 1, "fails");
        failing.failDo = true;
        CHECK_FALSE(processor.Submit(&failing));
        AddCommand once(total, 7, "once");
        // FALSE runs the command without storing it: its 7 reaches the total, but there is nothing
        // to undo afterwards.
        CHECK(processor.Submit(&once, FALSE));
        CHECK(processor.GetCommands()->Number() == 0);
        CHECK(total == 7);
        CHECK_FALSE(processor.Undo());
    }
    SUBCASE("redo runs the undone commands again in order")
    {
        qzCommandProcessor processor;
        processor.Submit(new AddCommand(total, 1, "a"));
        processor.Submit(new AddCommand(total, 2, "b"));
        processor.Undo();
        processor.Undo();
        CHECK(total == 0);
        // Redo starts with the command undone last, "a", so the total goes 0, 1, 3; the other
        // order would pass through 2.
        CHECK(processor.Redo());
        CHECK(total == 1);
        CHECK(processor.Redo());
        CHECK(total == 3);
        CHECK_FALSE(processor.Redo());
        processor.ClearCommands();
        CHECK(processor.GetCommands()->Number() == 0);
        CHECK_FALSE(processor.CanUndo());
    }
}

TEST_CASE("command processor: the Undo and Redo items follow the commands")
{
    int total = 0;
    qzMenu* menu = MakeEditMenu();
    qzCommandProcessor processor;
    processor.SetEditMenu(menu);
    // Sets the items to match a processor without commands, which greys both of them.
    processor.Initialize();
    CHECK(LabelOf(menu, qzID_UNDO) == "&Undo");
    CHECK_FALSE(EnabledOf(menu, qzID_UNDO));
    CHECK(LabelOf(menu, qzID_REDO) == "&Redo");
    CHECK_FALSE(EnabledOf(menu, qzID_REDO));

    processor.Submit(new AddCommand(total, 1, "Move"));
    CHECK(LabelOf(menu, qzID_UNDO) == "&Undo Move");
    CHECK(EnabledOf(menu, qzID_UNDO));
    CHECK_FALSE(EnabledOf(menu, qzID_REDO));

    // A command may have no name, and the labels then use a fixed text in its place.
    processor.Submit(new AddCommand(total, 1, nullptr));
    CHECK(LabelOf(menu, qzID_UNDO) == "&Undo Unnamed command");
    // Undo names the command that would be undone next and Redo the one just undone, so one step
    // back changes both labels.
    processor.Undo();
    CHECK(LabelOf(menu, qzID_UNDO) == "&Undo Move");
    CHECK(LabelOf(menu, qzID_REDO) == "&Redo Unnamed command");
    CHECK(EnabledOf(menu, qzID_REDO));
    processor.Undo();
    CHECK(LabelOf(menu, qzID_UNDO) == "&Undo");
    CHECK_FALSE(EnabledOf(menu, qzID_UNDO));
    CHECK(LabelOf(menu, qzID_REDO) == "&Redo Move");

    SUBCASE("a command that cannot be undone is named but disabled, and its Undo is never called")
    {
        // Both earlier commands are undone by now and the total is back to 0, so the 3 checked
        // below is this command's alone. The processor owns it, but keeps it stored, so its call
        // count can still be read.
        AddCommand* fixed = new AddCommand(total, 3, "Delete", FALSE);
        processor.Submit(fixed);
        CHECK(LabelOf(menu, qzID_UNDO) == "Can't &Undo Delete");
        CHECK_FALSE(EnabledOf(menu, qzID_UNDO));
        CHECK_FALSE(processor.CanUndo());
        CHECK_FALSE(processor.Undo());
        CHECK(fixed->undoCalls == 0);
        CHECK(total == 3);
    }
    SUBCASE("clearing leaves the labels as they were")
    {
        processor.ClearCommands();
        // The label still names a command that has been deleted, since clearing does not refresh
        // the menu.
        CHECK(LabelOf(menu, qzID_REDO) == "&Redo Move");
    }
    // The processor outlives the menu in this scope, so it is made to let go of the menu before
    // that is deleted.
    processor.SetEditMenu(nullptr);
    delete menu;
}

TEST_CASE("command processor and file history: the factories make a processor for 100 and a history for 9")
{
    qzObject* processor = QZ_CLASSINFO(qzCommandProcessor)->CreateObject();
    REQUIRE(processor);
    CHECK(((qzCommandProcessor*)processor)->GetMaxCommands() == 100);
    delete processor;
    qzObject* history = QZ_CLASSINFO(qzFileHistory)->CreateObject();
    REQUIRE(history);
    CHECK(((qzFileHistory*)history)->GetMaxFiles() == 9);
    delete history;
    // A plain command has no work of its own to do, so its class offers no factory and creating
    // one gives null.
    CHECK(QZ_CLASSINFO(qzCommand)->CreateObject() == nullptr);
}

TEST_CASE("file history: newest first on the menu, duplicates ignored, the oldest dropped when full")
{
    qzMenu* menu = new qzMenu;
    menu->Append(qzID_OPEN, "&Open...");
    qzFileHistory history(9);

    SUBCASE("without a menu nothing is recorded")
    {
        history.AddFileToHistory("c:\\a.txt");
        CHECK(history.GetNoHistoryFiles() == 0);
        CHECK(GetMenuItemCount(menu->GetHMENU()) == 1);
    }
    SUBCASE("files go first, the menu gains a separator and one item per file")
    {
        history.UseMenu(menu);
        // UseMenu alone adds nothing.
        CHECK(GetMenuItemCount(menu->GetHMENU()) == 1);
        history.AddFileToHistory("c:\\one.txt");
        history.AddFileToHistory("c:\\two.txt");
        // The item already there, the separator and two files make four. The separator comes with
        // the first file and is not added again with the second.
        CHECK(GetMenuItemCount(menu->GetHMENU()) == 4);
        CHECK((GetMenuState(menu->GetHMENU(), 1, MF_BYPOSITION) & MF_SEPARATOR) != 0);
        // The ids stay in place and only the texts move: the newest file takes the first id, and
        // the older one is relabelled from 1 to 2.
        CHECK(LabelOf(menu, qzID_FILE1) == "&1 c:\\two.txt");
        CHECK(LabelOf(menu, qzID_FILE1 + 1) == "&2 c:\\one.txt");

        // Again: neither the order nor the labels change.
        history.AddFileToHistory("c:\\one.txt");
        CHECK(history.GetNoHistoryFiles() == 2);
        CHECK(std::string(history.GetHistoryFile(0)) == "c:\\two.txt");
        CHECK(LabelOf(menu, qzID_FILE1) == "&1 c:\\two.txt");
        CHECK(history.GetHistoryFile(2) == nullptr);
        CHECK(history.GetHistoryFile(-1) == nullptr);
    }
    SUBCASE("a tenth file drops the oldest and items 5050 to 5058 are numbered 1 to 9")
    {
        history.UseMenu(menu);
        for (int i = 1; i <= 10; i++)
            history.AddFileToHistory(("c:\\f" + std::to_string(i) + ".txt").c_str());
        // Of f1 to f10 the first is dropped, so the top item reads "&1 c:\f10.txt" and the ninth
        // "&9 c:\f2.txt".
        CHECK(history.GetNoHistoryFiles() == 9);
        CHECK(GetMenuItemCount(menu->GetHMENU()) == 1 + 1 + 9);
        for (int i = 0; i < 9; i++) {
            CAPTURE(i);
            CHECK(LabelOf(menu, qzID_FILE1 + i) ==
                  "&" + std::to_string(i + 1) + " c:\\f" + std::to_string(10 - i) + ".txt");
        }
        // The id after the ninth must not exist, which shows that the tenth file reused an item
        // and did not append one.
        CHECK(GetMenuState(menu->GetHMENU(), qzID_FILE9 + 1, MF_BYCOMMAND) == (UINT)-1);
    }
    delete menu;
}

TEST_CASE("file history: saved as file1, file2, ... and loaded up to the first missing key")
{
    std::string ini = morvatest::ScratchDir("docview_history") + "\\history.ini";
    qzMenu* menu = new qzMenu;
    {
        qzFileHistory history(9);
        // The history needs a menu even here, where only saving matters, because without one it
        // records nothing.
        history.UseMenu(menu);
        history.AddFileToHistory("c:\\data\\first.txt");
        history.AddFileToHistory("c:\\data\\second.txt");
        history.AddFileToHistory("c:\\data\\third.txt");
        history.Save(ini.c_str(), "Recent");
    }
    char value[200];
    // The newest file is saved under the first key, so loading the keys in order restores the
    // order of recency.
    GetPrivateProfileStringA("Recent", "file1", "", value, sizeof value, ini.c_str());
    CHECK(std::string(value) == "c:\\data\\third.txt");
    GetPrivateProfileStringA("Recent", "file3", "", value, sizeof value, ini.c_str());
    CHECK(std::string(value) == "c:\\data\\first.txt");

    SUBCASE("keys 1 to 3 present and 4 missing give three files; the menu is not touched")
    {
        qzMenu* other = new qzMenu;
        qzFileHistory loaded(9);
        loaded.UseMenu(other);
        loaded.Load(ini.c_str(), "Recent");
        CHECK(loaded.GetNoHistoryFiles() == 3);
        CHECK(std::string(loaded.GetHistoryFile(0)) == "c:\\data\\third.txt");
        CHECK(std::string(loaded.GetHistoryFile(2)) == "c:\\data\\first.txt");
        CHECK(GetMenuItemCount(other->GetHMENU()) == 0);
        // Loading again replaces the files rather than adding to them.
        loaded.Load(ini.c_str(), "Recent");
        CHECK(loaded.GetNoHistoryFiles() == 3);
        delete other;
    }
    SUBCASE("a smaller history stops at its maximum; a gap ends loading")
    {
        qzFileHistory small(2);
        small.Load(ini.c_str(), "Recent");
        CHECK(small.GetNoHistoryFiles() == 2);
        // A null value deletes the key. With file1 and file3 left, loading stops at the missing
        // second key and never reaches the third, so one file is loaded.
        WritePrivateProfileStringA("Recent", "file2", nullptr, ini.c_str());
        qzFileHistory gap(9);
        gap.Load(ini.c_str(), "Recent");
        CHECK(gap.GetNoHistoryFiles() == 1);
        qzFileHistory none(9);
        none.Load(ini.c_str(), "NoSuchSection");
        CHECK(none.GetNoHistoryFiles() == 0);
    }
    SUBCASE("saving fewer files removes the keys beyond them, so a removed file stays removed")
    {
        qzFileHistory two(9);
        two.UseMenu(menu);
        two.AddFileToHistory("c:\\x.txt");
        // The section still holds three keys from the save above, so saving a single file has to
        // delete file2 and file3 as well as overwrite file1.
        two.Save(ini.c_str(), "Recent");
        GetPrivateProfileStringA("Recent", "file1", "", value, sizeof value, ini.c_str());
        CHECK(std::string(value) == "c:\\x.txt");
        for (const char* key : {"file2", "file3"}) {
            // The default text is returned only when the key is missing, so this tells a removed
            // key from one left with an empty value.
            GetPrivateProfileStringA("Recent", key, "(none)", value, sizeof value, ini.c_str());
            CHECK(std::string(value) == "(none)");
        }
        qzFileHistory loaded(9);
        loaded.Load(ini.c_str(), "Recent");
        CHECK(loaded.GetNoHistoryFiles() == 1);
    }
    delete menu;
}
