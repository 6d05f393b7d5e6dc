// Menus and menu bars: the library's item records against the native menus that show them.
#include "frametest_support.h"

#include "windows/qzWindowLookup.h"

#include <cstring>
#include <string>

using namespace frametest;

namespace {

// Reads by position because title entries, separators and submenu entries are checked here too.
// The buffer starts empty, so a position without text gives an empty string. Text beyond 127
// characters is cut.
std::string NativeText(HMENU menu, UINT position)
{
    char text[128] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// For an entry that opens a submenu, Windows puts the flags in the low byte and the number of
// entries in the high byte, so a mask such as MF_GRAYED still works. A position that does not
// exist answers with all bits set, so the tests also check counts, ids or texts.
UINT NativeState(HMENU menu, UINT position) { return GetMenuState(menu, position, MF_BYPOSITION); }

}  // namespace

TEST_CASE("a titled menu starts with a disabled title entry and a separator")
{
    qzMenu menu("Tools");
    menu.Append(10, "&Copy");
    HMENU h = menu.GetOwnHandle();
    REQUIRE(h);
    // The title and its separator count as entries: 1 + 1 + the one appended item makes 3, which
    // puts "&Copy" at native position 2.
    CHECK(menu.GetEntryCount() == 3);
    CHECK(GetMenuItemCount(h) == 3);
    CHECK(NativeText(h, 0) == "Tools");
    CHECK((NativeState(h, 0) & (MF_DISABLED | MF_GRAYED)) != 0);
    CHECK((NativeState(h, 1) & MF_SEPARATOR) != 0);
    CHECK(GetMenuItemID(h, 2) == 10);
    CHECK(NativeText(h, 2) == "&Copy");
    // The title is no command that FindItem would answer.
    CHECK(menu.FindItem("Tools") == -1);

    SUBCASE("SetTitle rewrites the first entry; a null title becomes a blank")
    {
        menu.SetTitle("Extras");
        CHECK(std::string(menu.GetTitle()) == "Extras");
        CHECK(NativeText(h, 0) == "Extras");
        // The stored title becomes a string of one space, not null or empty, so GetTitle still has
        // text to answer.
        menu.SetTitle(nullptr);
        CHECK(std::string(menu.GetTitle()) == " ");
    }
}

TEST_CASE("FindItem ignores mnemonic marks and accelerator text but not letter case")
{
    qzMenu menu;
    menu.Append(1, "&Save\tCtrl+S");
    menu.Append(2, "Save &As...");
    menu.AppendSeparator();
    qzMenu* sub = new qzMenu;
    sub->Append(31, "&Zoom in");
    sub->Append(32, "Fish && Chips");
    menu.Append(3, "&View", sub, nullptr);
    // Both the stored label and the one asked for are reduced before they are compared. "Save\tF2"
    // is cut at the tab to "Save", and "&Save\tCtrl+S" reduces to the same, so the answer is 1
    // although the accelerators differ. "Zoom in" is found inside the submenu, and "View" answers
    // the id of the entry that opens it.
    struct Case {
        const char* label;
        int id;
    } cases[] = {
        {"Save", 1},           {"&Save", 1},       {"Save\tF2", 1},  {"Save As...", 2}, {"save", -1},
        {"SAVE AS...", -1},    {"Zoom in", 31},    {"&Zoom In", -1}, {"Fish & Chips", -1},
        {"Fish && Chips", 32}, {"View", 3},  // "&&" is a literal '&', a single '&' a mark        {"", -1},         {"Nothing", -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.label);
        CHECK(menu.FindItem(c.label) == c.id);
    }
    // A null label is answered like an unknown one, with -1.
    CHECK(menu.FindItem((const char*)nullptr) == -1);
}

TEST_CASE("help strings, enabling and check marks reach items in submenus")
{
    // Items 2 and 21 are made checkable by the last argument, one in the top menu and one in the
    // submenu, so each kind of call below can be tried at both depths.
    qzMenu menu;
    menu.Append(1, "Plain", "help one");
    menu.Append(2, "Checkable", nullptr, TRUE);
    qzMenu* sub = new qzMenu;
    sub->Append(21, "Inner", "inner help", TRUE);
    sub->Append(22, "Other");
    menu.Append(3, "Sub", sub, "sub help");
    HMENU h = menu.GetOwnHandle();

    CHECK(std::string(menu.GetHelpString(1)) == "help one");
    CHECK(std::string(menu.GetHelpString(21)) == "inner help");
    CHECK(std::string(menu.GetHelpString(3)) == "sub help");
    // Null stands both for an item without help text and for an id that is nowhere in the tree, so
    // callers cannot tell the two apart by it.
    CHECK(menu.GetHelpString(2) == nullptr);
    CHECK(menu.GetHelpString(99) == nullptr);
    menu.SetHelpString(21, "changed");
    menu.SetHelpString(99, "nowhere");
    CHECK(std::string(menu.GetHelpString(21)) == "changed");

    // The second argument receives the menu that directly holds the item, here the submenu and not
    // the menu that was asked. The failed search for 99 has to reset it: holder still points to
    // sub from the call before.
    qzMenu* holder = nullptr;
    qzMenuItem* item = menu.FindItemForId(22, &holder);
    REQUIRE(item);
    CHECK(holder == sub);
    CHECK(menu.FindItemForId(99, &holder) == nullptr);
    CHECK(holder == nullptr);

    // Each subcase runs the test case again from its top with newly built menus, so marks, states
    // and labels changed in one do not reach the next.
    SUBCASE("only checkable items take a check mark")
    {
        menu.Check(1, TRUE);
        CHECK_FALSE(menu.Checked(1));
        menu.Check(2, TRUE);
        CHECK(menu.Checked(2));
        menu.Check(21, TRUE);
        CHECK(menu.Checked(21));
        CHECK((GetMenuState(sub->GetHMENU(), 21, MF_BYCOMMAND) & MF_CHECKED) != 0);
        menu.Check(2, FALSE);
        CHECK_FALSE(menu.Checked(2));
        CHECK_FALSE(menu.Checked(99));
    }
    SUBCASE("enabling by command, and a submenu's entry by its position in the top menu")
    {
        menu.Enable(22, FALSE);
        CHECK((GetMenuState(sub->GetHMENU(), 22, MF_BYCOMMAND) & MF_GRAYED) != 0);
        menu.Enable(22, TRUE);
        CHECK((GetMenuState(sub->GetHMENU(), 22, MF_BYCOMMAND) & MF_GRAYED) == 0);
        // Item 3 is the third entry, so its state is read at position 2. Position 0 is read as
        // well to show that a neighbouring entry keeps its state.
        menu.Enable(3, FALSE);
        CHECK((NativeState(h, 2) & MF_GRAYED) != 0);
        CHECK((NativeState(h, 0) & MF_GRAYED) == 0);
        menu.Enable(99, FALSE);  // nothing to do
    }
    SUBCASE("labels: the native text changes and the stored label follows")
    {
        // The mark is set before the label changes, so that there is a flag the new text could
        // lose.
        menu.Check(2, TRUE);
        menu.SetLabel(2, "&Renamed");
        CHECK(std::string(menu.GetLabel(2)) == "&Renamed");
        CHECK(menu.Checked(2));  // the flags survive the new text
        CHECK(menu.FindItem("Renamed") == 2);
        // Changing the text of an entry that opens a submenu must keep the submenu attached, which
        // the handle comparison below confirms.
        menu.SetLabel(3, "Sub&menu");
        CHECK(NativeText(h, 2) == "Sub&menu");
        CHECK(GetSubMenu(h, 2) == sub->GetHMENU());
        CHECK(std::string(menu.GetLabel(99)) == "");
    }
}

// Break only sets a pending flag, and the next append uses it up, even if that is a separator. So
// position 1 carries both the break and the separator flag, and position 2 has no break.
TEST_CASE("a break starts a new column with the next entry only")
{
    qzMenu menu;
    menu.Append(1, "One");
    menu.Break();
    CHECK(menu.IsBreakPending());
    menu.AppendSeparator();
    CHECK_FALSE(menu.IsBreakPending());
    menu.Append(2, "Two");
    HMENU h = menu.GetOwnHandle();
    CHECK((NativeState(h, 1) & MF_MENUBREAK) != 0);
    CHECK((NativeState(h, 1) & MF_SEPARATOR) != 0);
    CHECK((NativeState(h, 2) & MF_MENUBREAK) == 0);
}

TEST_CASE("deleting a submenu entry hands the submenu back, usable elsewhere")
{
    qzMenu menu;
    menu.Append(1, "First");
    qzMenu* sub = new qzMenu;
    sub->Append(21, "Inner");
    menu.Append(2, "Sub", sub, nullptr);
    menu.Append(3, "Last");
    // An attached submenu has no own handle, though GetHMENU still answers its native menu.
    // GetOwnHandle is therefore null exactly while this submenu hangs in another menu, and answers
    // again after Delete.
    CHECK(sub->GetOwnHandle() == nullptr);
    CHECK(sub->GetTopMenu() == &menu);

    // A menu that already hangs somewhere is not taken again.
    qzMenu other;
    // The refused append leaves no item record in the second menu. The same call succeeds further
    // down, once Delete has cleared the submenu's parent.
    other.Append(5, "Twice", sub, nullptr);
    CHECK(other.GetItems()->Number() == 0);

    menu.Delete(2);
    CHECK(GetMenuItemCount(menu.GetOwnHandle()) == 2);
    CHECK(menu.GetItems()->Number() == 2);
    CHECK(menu.GetEntryCount() == 3);  // the count of appended entries stays
    REQUIRE(sub->GetOwnHandle());
    CHECK(IsMenu(sub->GetOwnHandle()));
    CHECK(sub->GetParent() == nullptr);
    CHECK(sub->GetTopMenu() == sub);
    CHECK_FALSE(menu.GetChildren()->Member(sub));

    other.Append(5, "Again", sub, nullptr);
    CHECK(other.FindItem("Inner") == 21);
    CHECK(GetSubMenu(other.GetOwnHandle(), 0) == sub->GetHMENU());

    // With items 1 and 2 gone, item 3 moves up to position 0. The unknown id 77 then changes
    // nothing, so one item is left.
    menu.Delete(1);
    CHECK(GetMenuItemID(menu.GetOwnHandle(), 0) == 3);
    menu.Delete(77);  // no such item
    CHECK(menu.GetItems()->Number() == 1);
}

TEST_CASE("menu bars: titles with or without marks, help strings and labels across menus")
{
    qzMenuBar* bar = MakeBar();
    CHECK(bar->GetMenuCount() == 2);
    // The title picks the menu and the label is searched only inside it, so "Open..." under Help
    // gives -1. Marks are ignored in both names, but letter case counts, as "file" shows.
    CHECK(bar->FindMenuItem("&File", "Open...") == 102);
    CHECK(bar->FindMenuItem("File", "&Open...") == 102);
    CHECK(bar->FindMenuItem("File", "New") == 101);
    CHECK(bar->FindMenuItem("Help", "About") == 901);
    CHECK(bar->FindMenuItem("Help", "Open...") == -1);
    CHECK(bar->FindMenuItem("Edit", "Open...") == -1);
    CHECK(bar->FindMenuItem("file", "Open...") == -1);
    CHECK(std::string(bar->GetHelpString(102)) == "Open a file");
    CHECK(bar->GetHelpString(901) == nullptr);
    bar->SetHelpString(901, "About the program");
    CHECK(std::string(bar->GetHelpString(901)) == "About the program");

    // Item 103 takes the mark, while the same call on 101 has no effect, as with an item that is
    // not checkable in a single menu.
    bar->Check(103, TRUE);
    CHECK(bar->Checked(103));
    bar->Check(101, TRUE);
    CHECK_FALSE(bar->Checked(101));
    CHECK_FALSE(bar->Checked(555));

    bar->SetLabel(101, "&Fresh");
    // The bar's GetLabel answers an array that the caller must free with delete[], and null for an
    // unknown id, where a menu's own GetLabel answers an empty string.
    char* label = bar->GetLabel(101);
    REQUIRE(label);
    CHECK(std::string(label) == "&Fresh");
    delete[] label;
    // The stored label stays as it was.
    CHECK(bar->FindMenuItem("File", "New") == 101);
    CHECK(bar->GetLabel(555) == nullptr);

    // Removing a menu gives it back to the caller; a second menu can take its place.
    qzMenu* help = bar->GetMenu(1);
    bar->Delete(help);
    CHECK(bar->GetMenuCount() == 1);
    CHECK(bar->FindMenuItem("Help", "About") == -1);
    CHECK(help->GetParent() == nullptr);
    CHECK(bar->Append(help, "&Help"));
    CHECK(bar->FindMenuItem("Help", "About") == 901);
    bar->Delete(nullptr, 7);  // out of range: nothing
    CHECK(bar->GetMenuCount() == 2);
    delete bar;
}

TEST_CASE("a menu bar attached to a frame: native bar, appending and removing menus, top labels")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Menus", 10, 10, 400, 300);
    qzMenuBar* bar = MakeBar();
    frame->SetMenuBar(bar);
    // This handle is kept for the checks below: appending, relabelling and deleting menus change
    // the same native bar in place.
    HMENU native = GetMenu(frame->GetHWND());
    REQUIRE(native);
    CHECK(native == bar->GetHMENU());
    CHECK(TopLabels(native) == std::vector<std::string>{"&File", "&Help"});
    CHECK(bar->GetFrame() == frame);
    CHECK(bar->GetMenu(0)->GetOwnHandle() == nullptr);

    // Another frame does not take a bar that is attached already.
    RecordingFrame* other = new RecordingFrame(nullptr, "Other", 10, 10, 200, 100);
    other->SetMenuBar(bar);
    CHECK(other->GetMenuBar() == nullptr);
    CHECK(GetMenu(other->GetHWND()) == nullptr);
    delete other;

    qzMenu* edit = new qzMenu;
    edit->Append(201, "&Undo");
    CHECK(bar->Append(edit, "&Edit"));
    CHECK(TopLabels(native) == std::vector<std::string>{"&File", "&Help", "&Edit"});
    CHECK(edit->GetOwnHandle() == nullptr);
    CHECK(qzFindMenuItemId(frame, "Edit", "Undo") == 201);

    // The calls for top entries take a position in the bar, not a command id. The new label must
    // leave the entry's submenu attached.
    bar->EnableTop(0, FALSE);
    CHECK((GetMenuState(native, 0, MF_BYPOSITION) & MF_GRAYED) != 0);
    bar->EnableTop(0, TRUE);
    bar->SetLabelTop(1, "&Aid");
    char* top = bar->GetLabelTop(1);
    CHECK(std::string(top) == "&Aid");
    delete[] top;
    CHECK(GetSubMenu(native, 1) == bar->GetMenu(1)->GetHMENU());

    // A null menu means that the position decides; 2 is Edit, the third menu. Once removed it has
    // its own handle back and belongs to the caller, who deletes it.
    bar->Delete(nullptr, 2);
    CHECK(GetMenuItemCount(native) == 2);
    REQUIRE(edit->GetOwnHandle());
    delete edit;

    // A new bar replaces the old one, which goes with its menus.
    qzMenuBar* second = new qzMenuBar;
    qzMenu* view = new qzMenu;
    view->Append(301, "&Zoom");
    second->Append(view, "&View");
    // From here on bar and native must not be used, since the old bar is gone.
    frame->SetMenuBar(second);
    CHECK(frame->GetMenuBar() == second);
    CHECK(TopLabels(GetMenu(frame->GetHWND())) == std::vector<std::string>{"&View"});
    CHECK(qzFindMenuItemId(frame, "View", "Zoom") == 301);
    CHECK(qzFindMenuItemId(frame, "File", "New") == -1);
    delete frame;
}

namespace {

struct PopupRecord {
    int calls = 0;
    int id = 0;
    int type = 0;
    qzObject* object = nullptr;
};
// The callback is a plain function without access to the test's locals, so it reports through this
// global, which the test resets before use.
PopupRecord popupRecord;

void PopupCallback(qzWindow& menu, qzCommandEvent& event)
{
    popupRecord.calls++;
    popupRecord.id = event.commandInt;
    popupRecord.type = event.GetEventType();
    popupRecord.object = &menu;
}

// Answers a menu command sent to the menu itself when it has no callback.
class HandledMenu : public qzMenu
{
public:
    void OnCommand(qzWindow* window, qzCommandEvent* event) override
    {
        seen.push_back(event->commandInt);
        (void)window;
    }
    std::vector<int> seen;
};

}  // namespace

TEST_CASE("a command chosen from a popup menu reaches the menu's callback, not the frame")
{
    Library library;
    RecordingFrame* frame = new RecordingFrame(nullptr, "Popup", 10, 10, 400, 300);
    frame->SetMenuBar(MakeBar());
    frame->Show(TRUE);
    Pump();
    popupRecord = PopupRecord();

    // Id 101 is also used by the frame's bar, so a popup command that went astray would show up in
    // frame->commands.
    qzMenu* menu = new qzMenu(nullptr, PopupCallback);
    menu->Append(101, "Same id as the bar's New");
    menu->Append(502, "Second");
    // The keys wait in the queue for the menu's own loop: down to the first entry, down again
    // to the second, then choose it.
    HWND h = frame->GetHWND();
    PostMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
    // The call returns only after the menu has closed and its command was delivered, so the record
    // can be checked without pumping messages.
    CHECK(frame->PopupMenu(menu, 20, 20));
    CHECK(popupRecord.calls == 1);
    CHECK(popupRecord.id == 502);
    CHECK(popupRecord.type == qzEVENT_TYPE_MENU_COMMAND);
    CHECK(popupRecord.object == menu);
    CHECK(frame->commands.empty());
    CHECK(qzGetPendingPopupMenu() == nullptr);

    // Without a callback the menu's event handler gets the command.
    HandledMenu* plain = new HandledMenu;
    plain->Append(101, "First");
    // One step down selects the first entry, so Return chooses 101.
    PostMessageA(h, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
    frame->PopupMenu(plain, 5, 5);
    CHECK(plain->seen == std::vector<int>{101});
    CHECK(frame->commands.empty());

    // A menu command after the popup is gone goes to the frame again.
    PostMessageA(h, WM_COMMAND, MAKEWPARAM(101, 0), 0);
    // The command was only posted, so it reaches the frame when the queue is pumped.
    Pump();
    CHECK(frame->commands == std::vector<int>{101});
    // The popup menus were never attached to the frame's bar, so the test deletes them itself.
    delete menu;
    delete plain;
    delete frame;
}
