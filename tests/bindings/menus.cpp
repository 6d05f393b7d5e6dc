// Popup menus and menu bars built by scripts: choices reach the menu's callback or the frame's
// "OnMenuCommand", the native menus show what the script built, and menus handed to a bar or a
// frame belong to it.
#include "binding_fixture.h"

#include "bindings/MenuScriptFunctions.h"
#include "support/menu_keys.h"
#include "windows/qzFrame.h"
#include "windows/qzMenu.h"

using namespace bindingtest;
using scripttest::scriptErrors;

namespace {

// Reads by position, since a title or submenu entry is easier to find by its place than by a
// command id. The buffer starts empty, so a failed read gives "", and a label is cut at 99
// characters.
std::string MenuString(HMENU menu, int position)
{
    char text[100] = "";
    GetMenuStringA(menu, (UINT)position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Gives each test a shown frame made by script, known both by its script id and as the C++ object,
// so that a test can call script functions on it and then look at its native window.
struct MenuRun : Running {
    long frameId;
    qzFrame* frame;
    MenuRun()
    {
        frameId = Integer("(frame-create 0 \"Menus\" 20 20 300 200)");
        // The lookup checks the class as well as the id, and the REQUIRE stops the test before a
        // null frame is used for its window handle.
        frame = (qzFrame*)FindScriptObjectOfClass(frameId, QZ_CLASSINFO(qzFrame));
        REQUIRE(frame);
        CHECK(Integer("(window-show " + Id(frameId) + ")") == 1);
        morvatest::Pump();
    }
};

}  // namespace

TEST_CASE("a popup menu's choice calls its callback with the chosen item in the command event")
{
    MenuRun run;
    // An empty title makes an untitled menu, with the callback.
    long menu = Integer("(menu-create \"\" on-menu)");
    // Usable ids lie above 1: 0 is the failure value, and 1 is what a symbol given in place of an
    // id reads as.
    REQUIRE(menu > 1);
    for (int item = 1; item <= 4; item++)
        CHECK(Integer("(menu-append " + Id(menu) + " " + Id(item) + " \"Item " + Id(item) + "\")") == 1);
    // The count of 4 shows that an untitled menu gets no title row and no separator; a titled one
    // already has 2 entries before the first append.
    CHECK(GetMenuItemCount(((qzMenu*)FindScriptObject(menu))->GetHMENU()) == 4);

    // The choice must be waiting before the menu opens, because the popup call on the next line
    // returns only when the menu has closed.
    morvatest::PostMenuChoice(run.frame->GetHWND(), 3);
    CHECK(Integer("(window-popup-menu " + Id(run.frameId) + " " + Id(menu) + " 10.0 10.0)") == 1);
    // Reading the log also empties it, so the later check for an empty log sees only what happened
    // after this one.
    CHECK(run.Log() == "menu " + Id(menu) + " 3;");
    scriptErrors.clear();
    // The script variable still holds the event's id, but the record was known only while the
    // callback ran, so the lookup fails and gives 0.
    CHECK(Integer("(command-event-get-selection ?*event*)") == 0);
    CHECK(scriptErrors.find("could not find") != std::string::npos);

    // Without a callback the menu's commands run no script.
    long plain = Integer("(menu-create)");
    CHECK(Integer("(menu-append " + Id(plain) + " 7 \"Seven\")") == 1);
    morvatest::PostMenuChoice(run.frame->GetHWND(), 1);
    CHECK(Integer("(window-popup-menu " + Id(run.frameId) + " " + Id(plain) + " 5.0 5.0)") == 1);
    CHECK(run.Log() == "");

    // The menu's id, not the window's, is named when the menu is unknown.
    scriptErrors.clear();
    CHECK(Integer("(window-popup-menu " + Id(run.frameId) + " 99999 5.0 5.0)") == 0);
    CHECK(scriptErrors == "Error in window-popup-menu: could not find menu 99999.\n");
}

TEST_CASE("menu items: submenus, check marks, labels and enabling, and their failures")
{
    MenuRun run;
    long menu = Integer("(menu-create \"Title\")");
    long sub = Integer("(menu-create)");
    std::string m = Id(menu), s = Id(sub);
    // This handle stays good for the whole test: the appends below change the same native menu, so
    // it is fetched once.
    HMENU native = ((qzMenu*)FindScriptObject(menu))->GetHMENU();
    // The title is a greyed first entry with a separator after it.
    REQUIRE(GetMenuItemCount(native) == 2);
    CHECK(MenuString(native, 0) == "Title");
    CHECK((GetMenuState(native, 0, MF_BYPOSITION) & (MF_DISABLED | MF_GRAYED)) != 0);

    struct Row {
        std::string call;
        long result;
        std::string errors;
    };
    // The rows run in order on the same two menus, so "Sub" must come before "Again" and "Loop".
    // Those two return 1 without an error although they add nothing, and only the entry counts
    // below reveal it. In a long append, -1 means no submenu, followed by the help text and the
    // checkable flag.
    const Row rows[] = {
        {"(menu-append " + m + " 10 \"Plain\")", 1, ""},
        {"(menu-append " + m + " 11 \"Checkable\" -1 \"Help\" 1)", 1, ""},
        {"(menu-append " + s + " 21 \"Inner\")", 1, ""},
        {"(menu-append " + m + " 12 \"Sub\" " + s + ")", 1, ""},
        // Hung once only; and never inside itself.
        {"(menu-append " + m + " 13 \"Again\" " + s + ")", 1, ""},
        {"(menu-append " + s + " 14 \"Loop\" " + m + ")", 1, ""},
        {"(menu-append " + m + " 15 \"Nothing\" 99999)", 0, "Error in menu-append: could not find submenu 99999\n"},
        {"(menu-append 99999 15 \"Nothing\")", 0, "Error in menu-append: could not find menu 99999.\n"},
        {"(menu-check " + m + " 10 1)", 1, ""},
        {"(menu-check " + m + " 11 1)", 1, ""},
        {"(menu-enable " + m + " 10 0)", 1, ""},
        {"(menu-set-label " + m + " 11 \"Renamed\")", 1, ""},
        {"(menu-enable 99999 10 0)", 0, "Error in menu-enable: could not find menu 99999.\n"},
        {"(menu-check 99999 10 0)", 0, "Error in menu-check: could not find menu 99999.\n"},
        {"(menu-set-label 99999 10 \"x\")", 0, "Error in menu-set-label: could not find menu 99999.\n"},
        {"(menu-break 99999)", 0, "Error in menu-break: could not find menu 99999.\n"},
        {"(menu-append-separator 99999)", 0, "Error in menu-append-separator: could not find menu 99999.\n"},
        {"(menu-append-separator " + Id(run.frameId) + ")", 0,
         "Type error: qzFrame found where qzMenu expected.\nError in menu-append-separator: could not find menu " +
             Id(run.frameId) + ".\n"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.call);
        // Cleared for each row, so that the comparison is with the exact text of one call and an
        // unexpected message fails the row that caused it.
        scriptErrors.clear();
        CHECK(Integer(row.call) == row.result);
        CHECK(scriptErrors == row.errors);
    }
    // Title, separator, Plain, Checkable, Sub: the second submenu append and the loop added nothing.
    REQUIRE(GetMenuItemCount(native) == 5);
    // Item 10 was appended without the checkable flag, so menu-check returned 1 for it but set no
    // mark; item 11 has the flag and shows one.
    CHECK((GetMenuState(native, 10, MF_BYCOMMAND) & MF_CHECKED) == 0);
    CHECK((GetMenuState(native, 11, MF_BYCOMMAND) & MF_CHECKED) != 0);
    CHECK((GetMenuState(native, 10, MF_BYCOMMAND) & MF_GRAYED) != 0);
    // Position 3 is item 11: the title is 0, the separator 1, Plain 2 and Checkable 3.
    CHECK(MenuString(native, 3) == "Renamed");
    CHECK(GetSubMenu(native, 4) == ((qzMenu*)FindScriptObject(sub))->GetHMENU());
    // Only "Inner" is in the submenu, so the attempt to hang the outer menu inside it left no
    // entry.
    CHECK(GetMenuItemCount(((qzMenu*)FindScriptObject(sub))->GetHMENU()) == 1);

    // The submenu now belongs to its menu: scripts cannot delete it, and it goes with its owner.
    CHECK(Integer("(object-add-callback " + s + " OnDelete on-delete)") == 1);
    scriptErrors.clear();
    CHECK(Integer("(object-delete " + s + ")") == 0);
    CHECK(scriptErrors == "Error in object-delete: cannot delete object " + s + ".\n");
    CHECK(Integer("(object-delete " + m + ")") == 1);
    // Only the submenu was given an OnDelete callback, so its name alone in the log shows that
    // deleting the owner deleted it too.
    CHECK(run.Log() == "deleted " + s + ";");
}

TEST_CASE("a menu bar from a resource shows in its frame, and its items reach the frame's OnMenuCommand")
{
    MenuRun run;
    REQUIRE(Integer("(load-resource-file \"" MORVA_BINDINGS_FIXTURES "/menus.wxr\")") == 1);
    scriptErrors.clear();
    // An unknown name and a resource of the wrong kind both give 0 and leave the error text empty,
    // so a script has only the 0 to go by.
    CHECK(Integer("(menu-bar-create-from-resource \"no_such_bar\")") == 0);
    CHECK(Integer("(menu-bar-create-from-resource \"not_a_menu\")") == 0);
    CHECK(scriptErrors == "");

    long bar = Integer("(menu-bar-create-from-resource \"main_bar\")");
    REQUIRE(bar > 1);
    CHECK(Integer("(frame-set-menu-bar " + Id(run.frameId) + " " + Id(bar) + ")") == 1);
    // GetMenu gives null for a window without a menu bar, so this also proves that the frame took
    // the bar over.
    HMENU native = GetMenu(run.frame->GetHWND());
    REQUIRE(native);
    REQUIRE(GetMenuItemCount(native) == 2);
    // The ampersand marks the access key and stays part of the text that Windows returns.
    CHECK(MenuString(native, 0) == "&File");
    CHECK(MenuString(native, 1) == "&Edit");
    HMENU file = GetSubMenu(native, 0);
    CHECK(MenuString(file, 0) == "&Open");
    CHECK(MenuString(file, 3) == "E&xit");
    CHECK(GetMenuItemCount(GetSubMenu(file, 2)) == 2);

    CHECK(Integer("(object-add-callback " + Id(run.frameId) + " OnMenuCommand on-menu-command)") == 1);
    // A menu choice arrives as WM_COMMAND with the item id in the low word, 0 in the high word and
    // no control handle. It is only posted, so the queue has to be worked off before the log is
    // read.
    PostMessageA(run.frame->GetHWND(), WM_COMMAND, MAKEWPARAM(103, 0), 0);
    morvatest::Pump();
    CHECK(run.Log() == "menu-command " + Id(run.frameId) + " 103;");

    struct Row {
        std::string call;
        long result;
    };
    // An unchecked item and an unknown bar both give 0 from menu-bar-checked, so the result alone
    // does not tell them apart.
    const Row rows[] = {
        {"(menu-bar-enable " + Id(bar) + " 102 0)", 1},
        {"(menu-bar-checked " + Id(bar) + " 101)", 0},
        {"(menu-bar-enable 99999 102 0)", 0},
        {"(menu-bar-checked 99999 101)", 0},
    };
    for (const Row& row : rows) {
        CAPTURE(row.call);
        CHECK(Integer(row.call) == row.result);
    }
    // The script named only the bar and the item id, yet the item inside the File menu is greyed:
    // the bar searches its menus for the id.
    CHECK((GetMenuState(file, 102, MF_BYCOMMAND) & MF_GRAYED) != 0);
}

TEST_CASE("a frame deletes its bar and the bar's script menus, each raising OnDelete once")
{
    MenuRun run;
    long bar = Integer("(menu-bar-create)");
    long file = Integer("(menu-create)");
    long view = Integer("(menu-create)");
    std::string b = Id(bar), f = Id(file), v = Id(view);
    CHECK(Integer("(menu-append " + f + " 1 \"Open\")") == 1);
    // Zoom is made checkable and Open is not, which the check marks further down depend on.
    CHECK(Integer("(menu-append " + v + " 2 \"Zoom\" -1 \"\" 1)") == 1);
    CHECK(Integer("(menu-bar-append " + b + " " + f + " \"&File\")") == 1);
    CHECK(Integer("(menu-bar-append " + b + " " + v + " \"&View\")") == 1);
    scriptErrors.clear();
    CHECK(Integer("(menu-bar-append 99999 " + f + " \"x\")") == 0);
    CHECK(Integer("(menu-bar-append " + b + " 99999 \"x\")") == 0);
    CHECK(scriptErrors == "Error in menu-bar-append: could not find menu bar 99999.\n"
                          "Error in menu-bar-append: could not find menu 99999.\n");
    CHECK(Integer("(frame-set-menu-bar " + Id(run.frameId) + " " + b + ")") == 1);
    CHECK(GetMenuItemCount(GetMenu(run.frame->GetHWND())) == 2);

    // menu-bar-check returns 1 for both items, but only the checkable Zoom reads back as checked;
    // Open stays at 0.
    CHECK(Integer("(menu-bar-check " + b + " 2 1)") == 1);
    CHECK(Integer("(menu-bar-checked " + b + " 2)") == 1);
    CHECK(Integer("(menu-bar-check " + b + " 1 1)") == 1);
    CHECK(Integer("(menu-bar-checked " + b + " 1)") == 0);

    // Handed over: neither the menus nor the bar can be deleted by the script.
    scriptErrors.clear();
    CHECK(Integer("(object-delete " + f + ")") == 0);
    CHECK(Integer("(object-delete " + b + ")") == 0);
    // The bar is refused by window-delete as well as by object-delete, so neither way around its
    // owner is open to a script.
    CHECK(Integer("(window-delete " + b + ")") == 0);
    CHECK(scriptErrors == "Error in object-delete: cannot delete object " + f +
                              ".\nError in object-delete: cannot delete object " + b +
                              ".\nError in window-delete: cannot delete window " + b + ".\n");

    for (const std::string& id : {b, f, v})
        CHECK(Integer("(object-add-callback " + id + " OnDelete on-delete)") == 1);
    CHECK(Integer("(window-delete " + Id(run.frameId) + ")") == 1);
    // The bar reports first and then its menus in the order they were appended. Each name appears
    // once, so no object is deleted both by its owner and on its own.
    CHECK(run.Log() == "deleted " + b + ";deleted " + f + ";deleted " + v + ";");
}

TEST_CASE("the second form of menu-append, which no script name reaches, appends a plain item")
{
    MenuRun run;
    void* env = ScriptEnvironment();
    // Registers the function under a name used only here, returning a long. The null restrictions
    // leave the argument count and types to the function itself.
    EnvDefineFunction2(env, "test-menu-append-item", 'l', PTIEF clipsMenuAppendItem, "clipsMenuAppendItem", nullptr);
    long menu = Integer("(menu-create)");
    const std::string m = Id(menu);
    // In this form the help text comes straight after the label and the checkable flag after that,
    // with no place for a submenu. The failure is reported under menu-append, not under the name
    // registered above.
    CheckRows({
        {"(test-menu-append-item " + m + " 5 \"Five\" \"the fifth\" 1)", 1, ""},
        {"(test-menu-append-item " + m + " 6 \"Six\")", 1, ""},
        {"(test-menu-append-item 99999 7 \"Seven\")", 0, "Error in menu-append: could not find menu 99999.\n"},
    });
    qzMenu* found = (qzMenu*)FindScriptObjectOfClass(menu, QZ_CLASSINFO(qzMenu));
    REQUIRE(found);
    qzMenuItem* five = found->FindItemForId(5);
    REQUIRE(five);
    CHECK(std::string(five->GetLabel()) == "Five");
    CHECK(std::string(five->GetHelpString()) == "the fifth");
    CHECK(five->IsCheckable());
    qzMenuItem* six = found->FindItemForId(6);
    REQUIRE(six);
    // A help text left out is a null pointer and not an empty string, so it must be compared as a
    // pointer; building a std::string from it would be undefined.
    CHECK(six->GetHelpString() == nullptr);
    CHECK(!six->IsCheckable());
    CHECK(six->GetSubMenu() == nullptr);
}
