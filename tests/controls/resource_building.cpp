// Building from resource entries: the bitmap and icon alternative for the display, menus and
// menu bars, and dialog boxes and panels with their colours.
#include <doctest/doctest.h>

#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "resource_fixture.h"
#include "support/test_paths.h"
#include "windows/qzDialogBox.h"
#include "windows/qzMenu.h"
#include "windows/qzPanel.h"
#include "windows/qzWindowLists.h"

#include <climits>
#include <string>
#include <vector>

using namespace restest;

namespace {

// A BMP file of that width, to tell the alternatives apart by what was loaded.
void WriteBitmap(const std::string& path, int width)
{
    // Only the width differs between the files written; the height is always 10.
    qzBitmap bitmap(width, 10, -1);
    // Stop here if the file cannot be made, since the later failure to load it would point to the
    // wrong place.
    REQUIRE(bitmap.Ok());
    REQUIRE(qzSaveBitmap(path.c_str(), &bitmap));
}

std::string Escaped(const std::string& path)
{
    // A backslash starts an escape inside the quoted strings of the resource text, so each one in
    // a path is doubled: C:\tmp becomes C:\\tmp and is read back as C:\tmp.
    std::string out;
    for (char c : path) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

std::string MenuLabel(HMENU menu, int position)
{
    // The buffer starts empty, so a position without text, such as a separator, gives an empty
    // string. Positions count from 0 and include separators.
    char text[200] = "";
    GetMenuStringA(menu, (UINT)position, text, sizeof text, MF_BYPOSITION);
    return text;
}

}  // namespace

TEST_CASE("the display's colour count saturates instead of overflowing")
{
    struct Case {
        int depth;
        long colours;
    };
    // The count is 2 to the power of the depth, from 1 at depth 0 up to 1073741824 at depth 30.
    // The next power does not fit the 32-bit long of Windows, so from 31 on the answer is
    // LONG_MAX.
    const Case cases[] = {{1, 2}, {4, 16}, {8, 256}, {16, 65536}, {24, 16777216L}, {30, 1L << 30},
                          {31, LONG_MAX}, {32, LONG_MAX}, {64, LONG_MAX}, {0, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.depth);
        CHECK(qzResourceDisplayColours(c.depth) == c.colours);
    }
}

TEST_CASE("the alternative chosen by platform and colours")
{
    // Declared before the table so that it is destroyed after it.
    Library library;
    qzResourceTable table;
    // The first element of each alternative is only a label here and tells which one was chosen.
    // Platform and colour count may both be left out.
    const char* text =
        "bitmap(name = a, bitmap = [w16, '', windows, 16], bitmap = [w256, '', windows, 256],\n"
        "  bitmap = [x256, '', x, 256], bitmap = [mac, '', mac]).\n"
        "bitmap(name = b, bitmap = [w16, '', windows, 16], bitmap = [anyPlain, ''], bitmap = [w256, '', windows, 256]).\n"
        "bitmap(name = c, bitmap = [w256, '', windows, 256], bitmap = [w16, '', windows, 16], bitmap = [late, '']).\n"
        "bitmap(name = tie, bitmap = [first, '', windows, 256], bitmap = [second, '', any, 256]).\n"
        "bitmap(name = none, bitmap = [x, '', x], bitmap = [m, '', mac, 0]).\n"
        "bitmap(name = empty).\n";
    REQUIRE(qzResourceParseData(text, &table));
    struct Case {
        const char* entry;
        int depth;
        const char* chosen;  // null: none
    };
    // Trace of "a": 256 colours admit w16 and w256 and the larger count wins; 16 colours admit
    // only w16; 2 colours admit neither. In "b" at 16 colours w16 fits first, but the uncounted
    // anyPlain after it takes its place. In "c" late replaces w256 the same way. Equal counts, as
    // in "tie", keep the first. Alternatives for other platforms never count, and an entry with
    // none gives null.
    const Case cases[] = {
        {"a", 8, "w256"},  {"a", 4, "w16"},      {"a", 1, nullptr},  {"a", 32, "w256"},
        // An uncounted alternative suits any display; a later counted one that fits still beats it.
        {"b", 1, "anyPlain"}, {"b", 8, "w256"}, {"b", 4, "anyPlain"},
        {"c", 8, "late"},  {"c", 1, "late"},
        {"tie", 8, "first"}, {"tie", 4, nullptr},
        {"none", 32, nullptr}, {"empty", 32, nullptr},
    };
    for (const Case& c : cases) {
        std::string shown_entry = c.entry;
        CAPTURE(shown_entry);
        CAPTURE(c.depth);
        // Depth 32 turns into LONG_MAX colours, so every counted alternative for this platform
        // fits.
        qzItemResource* chosen =
            qzResourceChooseAlternative(table.FindResource(c.entry), qzResourceDisplayColours(c.depth));
        if (c.chosen) {
            REQUIRE(chosen);
            CHECK(Text(chosen->GetName()) == c.chosen);
        } else {
            CHECK(chosen == nullptr);
        }
    }
}

TEST_CASE("bitmaps and icons from resources, and the warnings of the wrong ones")
{
    Library library;
    std::string dir = morvatest::ScratchDir("resource_bitmaps");
    // The widths 16, 25 and 40 identify the files after loading; the 256-colour picture is the one
    // 25 wide.
    WriteBitmap(dir + "\\pic16.bmp", 16);
    WriteBitmap(dir + "\\pic256.bmp", 25);
    WriteBitmap(dir + "\\other.bmp", 40);
    qzResourceTable table;
    // The platform is written once as windows and once as WINDOWS; the second must match too,
    // because that is the alternative expected below. Each remaining entry leads to one particular
    // failure or one other kind of source.
    std::string text = "bitmap(name = pic, bitmap = [\"" + Escaped(dir) +
                       "\\\\pic16.bmp\", 'qzBITMAP_TYPE_BMP', windows, 16],\n"
                       "  bitmap = [\"" + Escaped(dir) + "\\\\pic256.bmp\", 'qzBITMAP_TYPE_BMP', WINDOWS, 256],\n"
                       "  bitmap = [\"" + Escaped(dir) + "\\\\other.bmp\", 'qzBITMAP_TYPE_BMP', X]).\n"
                       "bitmap(name = xbm, bitmap = [bits, 'qzBITMAP_TYPE_XBM_DATA']).\n"
                       "bitmap(name = xpm, bitmap = [data, 'qzBITMAP_TYPE_XPM_DATA']).\n"
                       "bitmap(name = missing, bitmap = [\"" + Escaped(dir) + "\\\\nothere.bmp\", 'qzBITMAP_TYPE_BMP']).\n"
                       "bitmap(name = nowhere, bitmap = [a, 'qzBITMAP_TYPE_BMP', mac]).\n"
                       "bitmap(name = res, bitmap = ['#9100', 'qzBITMAP_TYPE_BMP_RESOURCE']).\n"
                       "icon(name = ico, icon = [fafa_icn, 'qzBITMAP_TYPE_ICO_RESOURCE', windows]).\n"
                       "icon(name = icoxpm, icon = [data, 'qzBITMAP_TYPE_XPM_DATA']).\n"
                       "icon(name = icoxbm, icon = [data, 'qzBITMAP_TYPE_XBM_DATA']).\n"
                       "menu(name = notbitmap, menu = ['M', 1]).\n";
    REQUIRE(qzResourceParseData(text.c_str(), &table));

    // Wine's display has 32 bits: the largest counted Windows alternative is the one.
    CHECK(qzDisplayDepth() >= 24);
    qzBitmap* bitmap = nullptr;
    // The call is wrapped so that the warnings it gives are collected and can be compared, while
    // the bitmap comes out through the captured reference.
    std::vector<std::string> warnings = Warnings([&] { bitmap = qzResourceCreateBitmap("pic", &table); });
    CHECK(warnings.empty());
    REQUIRE(bitmap);
    CHECK(bitmap->GetWidth() == 25);
    // The caller owns the bitmap that was created and has to delete it.
    delete bitmap;

    // Numbered program resources, as the 3-D control set's grey picture.
    bitmap = qzResourceCreateBitmap("res", &table);
    REQUIRE(bitmap);
    CHECK(bitmap->Ok());
    delete bitmap;

    struct Case {
        const char* name;
        bool icon;
        std::vector<std::string> warnings;
    };
    // Three kinds of failure warn: an unknown name, an entry of the wrong type and a format
    // without support. A file that cannot be loaded and an entry with no fitting alternative
    // return null silently. The wording depends on the function asked, so "nosuch" appears once
    // for bitmaps and once for icons.
    const std::vector<Case> failing = {
        {"nosuch", false, {"Bitmap resource specification nosuch not found."}},
        {"notbitmap", false, {"notbitmap not a bitmap resource specification."}},
        {"ico", false, {"ico not a bitmap resource specification."}},
        {"xbm", false, {"No XBM facility available!"}},
        {"xpm", false, {"No XPM facility available!"}},
        {"missing", false, {}},
        {"nowhere", false, {}},
        {"nosuch", true, {"Icon resource specification nosuch not found."}},
        {"pic", true, {"pic not an icon resource specification."}},
        {"icoxpm", true, {"No XPM icon facility available!"}},
        {"icoxbm", true, {"No XBM facility available!"}},
    };
    for (const Case& c : failing) {
        std::string shown_name = c.name;
        CAPTURE(shown_name);
        CAPTURE(c.icon);
        // The null result is checked inside the wrapped call and the warnings after it, so a row
        // passes only when both are right.
        warnings = Warnings([&] {
            if (c.icon)
                CHECK(qzResourceCreateIcon(c.name, &table) == nullptr);
            else
                CHECK(qzResourceCreateBitmap(c.name, &table) == nullptr);
        });
        // The whole list is compared, so an extra warning or a repeated one fails as well.
        CHECK(warnings == c.warnings);
    }

    qzIcon* icon = qzResourceCreateIcon("ico", &table);
    REQUIRE(icon);
    CHECK(icon->Ok());
    CHECK(icon->GetHICON() != nullptr);
    delete icon;

    // Without a table the global one answers.
    REQUIRE(qzResourceParseData(text.c_str(), nullptr));
    // The table argument is left out, so the entry must come from the global table just filled by
    // parsing with a null table.
    bitmap = qzResourceCreateBitmap("pic");
    REQUIRE(bitmap);
    CHECK(bitmap->GetWidth() == 25);
    delete bitmap;
}

TEST_CASE("menus and menu bars from resources")
{
    Library library;
    qzResourceTable table;
    // This text is in the form of C source, with #define lines and strings continued by
    // backslashes, which is why it goes to qzResourceParseString. A menu entry lists label, id,
    // help text and then its sub-entries; an empty list is a separator. The name idm_open is
    // replaced by its 101.
    std::string text =
        "#define idm_open 101\n"
        "static char *bar = \"menubar(name = 'bar', menu = [\\\n"
        "  ['&File', 0, '', ['&Open', idm_open, 'Opens a file'], [], ['&Recent', 5, 'Recent files',\\\n"
        "     ['One', 201], ['Two', 202, 'Second']], ['E&xit', 102]],\\\n"
        "  ['&Edit', 0, '', ['Cut', 103]]]).\";\n"
        "static char *popup = \"menu(name = 'popup', menu = ['Ignored title', 9, 'ignored', ['A', 1], ['B', 2]]).\";\n"
        "static char *dlg = \"dialog(name = 'dlg').\";\n";
    REQUIRE(qzResourceParseString(text.c_str(), &table));

    qzMenuBar* bar = qzResourceCreateMenuBar("bar", &table);
    REQUIRE(bar);
    // The counts are required, not just checked, because the lines after them index into the
    // lists.
    REQUIRE(bar->GetMenuCount() == 2);
    CHECK(std::string(bar->GetMenuTitle(0)) == "&File");
    CHECK(std::string(bar->GetMenuTitle(1)) == "&Edit");
    qzMenu* file = bar->GetMenu(0);
    // Open, the separator, Recent and Exit; the two entries under Recent belong to its submenu and
    // are not counted here.
    REQUIRE(file->GetItems()->Number() == 4);
    // The list nodes hold untyped data, so every item has to be cast back to qzMenuItem.
    qzMenuItem* open = (qzMenuItem*)file->GetItems()->Nth(0)->Data();
    CHECK(open->GetId() == 101);
    CHECK(std::string(open->GetLabel()) == "&Open");
    CHECK(std::string(open->GetHelpString()) == "Opens a file");
    CHECK_FALSE(open->IsCheckable());
    CHECK(((qzMenuItem*)file->GetItems()->Nth(1)->Data())->IsSeparator());
    qzMenuItem* recent = (qzMenuItem*)file->GetItems()->Nth(2)->Data();
    // An entry with sub-entries keeps its own id and help text besides the submenu.
    REQUIRE(recent->GetSubMenu());
    CHECK(recent->GetId() == 5);
    CHECK(std::string(recent->GetHelpString()) == "Recent files");
    CHECK(recent->GetSubMenu()->GetItems()->Number() == 2);
    // Id 202 lies two levels down, under File and Recent, so the search from the bar has to enter
    // submenus.
    CHECK(bar->FindItemForId(202) != nullptr);
    CHECK(std::string(bar->GetHelpString(202)) == "Second");
    // The native popups hold the same entries.
    HMENU native = file->GetHMENU();
    REQUIRE(native);
    CHECK(GetMenuItemCount(native) == 4);
    CHECK(MenuLabel(native, 0) == "&Open");
    CHECK(MenuLabel(native, 3) == "E&xit");
    // Position 2 counts the separator at 1. The native submenu must be the same handle that the
    // library object holds, not a copy.
    CHECK(GetSubMenu(native, 2) == recent->GetSubMenu()->GetHMENU());
    // The pointers file, open and recent lead into this bar and are not used after this line.
    delete bar;

    // A popup menu: the entry's own title, id and help are not used.
    qzMenu* popup = qzResourceCreateMenu("popup", &table);
    REQUIRE(popup);
    CHECK(popup->GetItems()->Number() == 2);
    // The resource does name a title, yet the popup is made without one; only the entries A and B
    // are taken over.
    CHECK(popup->title == nullptr);
    CHECK(GetMenuItemCount(popup->GetHMENU()) == 2);
    delete popup;

    // A menu bar given is filled; unknown or non-menu names leave it as it was.
    qzMenuBar given;
    // The bar passed in is itself the return value. It lives on the stack, so it must not be
    // deleted.
    CHECK(qzResourceCreateMenuBar("bar", &table, &given) == &given);
    CHECK(given.GetMenuCount() == 2);
    CHECK(qzResourceCreateMenuBar("nosuch", &table, &given) == nullptr);
    CHECK(qzResourceCreateMenuBar("dlg", &table, &given) == nullptr);
    // Both failed calls returned null and left the two menus from before in place.
    CHECK(given.GetMenuCount() == 2);
    CHECK(qzResourceCreateMenu("nosuch", &table) == nullptr);
    CHECK(qzResourceCreateMenu("dlg", &table) == nullptr);
}

TEST_CASE("dialog boxes and panels from resources: class of the object, colours, unknown names")
{
    Library library;
    qzResourceTable table;
    // Colours are six hexadecimal digits in the order red, green, blue: '20A040' is red 0x20,
    // green 0xA0, blue 0x40. The first element of a font list is its point size.
    REQUIRE(qzResourceParseData("dialog(name = coloured, title = 'Coloured', x = 30, y = 40, width = 200, height = 150,\n"
                                "  background_colour = '20A040', label_colour = '0000FF', button_colour = 'FF0000',\n"
                                "  label_font = [11], button_font = [13]).\n"
                                "panel(name = plain, title = 'Plain panel', width = 120, height = 80).\n"
                                "menu(name = notpanel, menu = ['M', 1]).\n",
                                &table));

    qzDialogBox* box = new qzDialogBox;
    // The object is constructed empty and gets its window only by loading; everything after this
    // needs the load to have succeeded.
    REQUIRE(box->LoadFromResource(nullptr, "coloured", &table));
    REQUIRE(box->GetHWND());
    CHECK(std::string(box->GetTitle()) == "Coloured");
    CHECK(box->GetBackgroundColour()->Red() == 0x20);
    CHECK(box->GetBackgroundColour()->Green() == 0xA0);
    // '0000FF' has its only non-zero part at the end, so a mix-up of red and blue would show here
    // and in the next line.
    CHECK(box->GetLabelColour()->Blue() == 0xFF);
    CHECK(box->GetButtonColour()->Red() == 0xFF);
    REQUIRE(box->GetLabelFont());
    CHECK(box->GetLabelFont()->GetPointSize() == 11);
    REQUIRE(box->GetButtonFont());
    CHECK(box->GetButtonFont()->GetPointSize() == 13);
    // The device context paints with the shared solid brush of that colour.
    REQUIRE(box->GetDC());
    qzBrush* background = box->GetDC()->GetBackground();
    REQUIRE(background);
    CHECK(background->GetStyle() == qzSOLID);
    // All three parts are compared, so the brush must follow the dialog's background colour and
    // not a default one.
    CHECK(background->GetColour().Red() == 0x20);
    CHECK(background->GetColour().Green() == 0xA0);
    CHECK(background->GetColour().Blue() == 0x40);

    // A panel resource loaded into a dialog box object makes a dialog box.
    qzDialogBox* fromPanel = new qzDialogBox;
    // The class of the object decides what is made, not the type of the entry: "plain" is a panel
    // resource, but the result is a top-level window without a parent.
    REQUIRE(fromPanel->LoadFromResource(nullptr, "plain", &table));
    CHECK(fromPanel->GetHWND());
    CHECK(GetParent(fromPanel->GetHWND()) == nullptr);

    // And into a panel object, a child panel.
    qzPanel* panel = new qzPanel;
    REQUIRE(panel->LoadFromResource(box, "plain", &table));
    // The same entry, loaded into a qzPanel, becomes a child window inside the given parent.
    CHECK(GetParent(panel->GetHWND()) == box->GetHWND());

    qzDialogBox refused;
    // Two ways to be refused: an unknown name, and a known entry that is a menu. The same object
    // serves for both, and no window may be left from either attempt.
    CHECK_FALSE(refused.LoadFromResource(nullptr, "nosuch", &table));
    CHECK_FALSE(refused.LoadFromResource(nullptr, "notpanel", &table));
    CHECK(refused.GetHWND() == nullptr);

    delete fromPanel;
    // The panel is a child of this box and gets no delete of its own.
    delete box;
    // The list of modeless windows is global and outlives this test, so it is emptied before the
    // next one runs.
    qzModelessWindows.Clear();
}
