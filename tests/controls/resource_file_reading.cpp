// Reading resource files and texts: the statement tokenizer with its warnings, include files,
// style strings, and the dialog, control, menu and bitmap clauses as table entries.
#include <doctest/doctest.h>

#include "foundation/qzProlog.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzBrush.h"
#include "graphics/qzColour.h"
#include "graphics/qzFont.h"
#include "graphics/qzPen.h"
#include "resource_fixture.h"
#include "support/test_paths.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"
#include "windows/qzPanel.h"
#include "windows/qzWindow.h"

#include <cstring>
#include <string>
#include <vector>

using namespace restest;

namespace {

// The part of the warning that follows the offending word. A full message is "Found ", the word,
// then this text, including its line feed.
const char* const kFound = ", expected static, #include or #define\nwhilst parsing resource.";

// One menu clause that names #define ids, to tell whether reading reached a statement.
std::string MenuDeclaration(const char* name)
{
    // For "one" this gives a complete declaration ending in a semicolon and a line feed, so calls
    // can be joined with +. The declared name and the name inside the clause are the same, but
    // FindResource looks up the one inside the clause.
    return std::string("static char *") + name + " = \"menu(name = '" + name + "', menu = ['M', 0, '', ['A', 7]]).\";\n";
}

}  // namespace

TEST_CASE("resource text statements: what each reads and the warning that stops it")
{
    Library library;
    // One text and its full expected outcome. Names listed in neither vector are not checked, so a
    // row must list each entry that matters to it.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> warnings;
        std::vector<const char*> present;  // entries read
        std::vector<const char*> absent;   // entries reading never reached
    };
    // The rows share one rule: reading goes on until the first statement it cannot accept, warns,
    // and keeps the entries read so far. Tokens are split at blanks, which explains several
    // messages. In "char * one" the lone star already counts as the name, so "one" stands where =
    // is expected, and in `="menu` the = is not a token of its own. The 36-character word is cut
    // after 30, that is after a to z and 0123.
    const std::vector<Case> cases = {
        {"plain declarations and defines", "#define idm_a 12\n" + MenuDeclaration("one") + MenuDeclaration("two"), {},
         {"one", "two"}, {}},
        {"block comments are skipped, also around tokens",
         "/* leading\n comment */ static /* x */ char *one = \"menu(name = 'one', menu = ['M', 1]).\" /**/ ;\n" +
             MenuDeclaration("two"),
         {}, {"one", "two"}, {}},
        {"an open comment ends the text", MenuDeclaration("one") + "/* never closed\n" + MenuDeclaration("two"), {},
         {"one"}, {"two"}},
        {"a line comment is no comment: reading stops at its first word",
         MenuDeclaration("one") + "// a note\n" + MenuDeclaration("two"),
         {std::string("Found a") + kFound}, {"one"}, {"two"}},
        {"a slash skips the character after it", MenuDeclaration("one") + "/x" + MenuDeclaration("two"), {},
         {"one", "two"}, {}},
        {"an unknown word is quoted with at most 30 characters",
         MenuDeclaration("one") + "abcdefghijklmnopqrstuvwxyz0123456789 " + MenuDeclaration("two"),
         {std::string("Found abcdefghijklmnopqrstuvwxyz0123") + kFound}, {"one"}, {"two"}},
        {"a #define value must be a number", "#define idm_open open\n" + MenuDeclaration("two"),
         {"#define idm_open must be an integer."}, {}, {"two"}},
        {"static without char", "static int *one = \"menu(name = 'one', menu = ['M', 1]).\";\n" +
                                     MenuDeclaration("two"),
         {"Expected 'char' whilst parsing resource."}, {}, {"one", "two"}},
        {"the name without its star", "static char one = \"menu(name = 'one', menu = ['M', 1]).\";\n",
         {"Expected '*' whilst parsing resource."}, {}, {"one"}},
        {"the star apart from the name", "static char * one = \"menu(name = 'one', menu = ['M', 1]).\";\n",
         {"Expected '=' whilst parsing resource."}, {}, {"one"}},
        {"= joined to the text", "static char *one =\"menu(name = 'one', menu = ['M', 1]).\";\n",
         {"Expected '=' whilst parsing resource."}, {}, {"one"}},
        {"the text ends after static", MenuDeclaration("one") + "static",
         {}, {"one"}, {}},
        {"the text ends after char", MenuDeclaration("one") + "static char ",
         {"Unexpected end of file whilst parsing resource."}, {"one"}, {}},
        {"the text ends after the name", "static char *one ",
         {"Unexpected end of file whilst parsing resource."}, {}, {"one"}},
        {"the text ends after =", "static char *one = ",
         {"Unexpected end of file whilst parsing resource."}, {}, {"one"}},
        {"a quoted string cut off by the end", "static char *one = \"menu(name = 'one'",
         {"Unexpected end of file whilst parsing resource."}, {}, {"one"}},
        {"ill-formed clause text names its declaration",
         "static char *broken = \"menu(name = 'broken', menu = ['M', 1]\";\n" + MenuDeclaration("two"),
         {"broken: ill-formed resource file syntax."}, {}, {"broken", "two"}},
        {"after = only the first string counts: the second is the terminator, the ; a stray word",
         "static char *one = \"menu(name = 'one', menu = ['M', 1]).\" \"menu(name = 'two', menu = ['M', 1]).\";\n" +
             MenuDeclaration("three"),
         {std::string("Found ;") + kFound}, {"one"}, {"two", "three"}},
        {"no terminator at the end of the text", "static char *one = \"menu(name = 'one', menu = ['M', 1]).\"", {},
         {"one"}, {}},
        {"strings continue over lines with a backslash and quote with \\\"",
         "static char *one = \"menu(name = 'one',\\\n menu = [\\\"Title\\\", 1]).\";\n", {}, {"one"}, {}},
        {"#include is no statement of a text", MenuDeclaration("one") + "#include \"x.h\"\n" + MenuDeclaration("two"),
         {std::string("Found #include") + kFound}, {"one"}, {"two"}},
    };
    for (const Case& c : cases) {
        std::string shown_what = c.what;
        // All rows run through the same CHECK lines, so the captured description is what tells
        // which row failed.
        CAPTURE(shown_what);
        // A fresh table for each row. With a shared one, an entry "one" from an earlier row would
        // satisfy "present" and break "absent" in a later row.
        qzResourceTable table;
        // The result is true for every row, also for those that stop at a bad statement. It does
        // not tell whether the whole text was read; the warnings and the entries do.
        std::vector<std::string> warnings = Warnings([&] { CHECK(qzResourceParseString(c.text.c_str(), &table)); });
        // Comparing the vectors fixes number, order and exact wording, so a second message after
        // the first one would fail as well.
        CHECK(warnings == c.warnings);
        for (const char* name : c.present)
            CHECK_MESSAGE(table.FindResource(name) != nullptr, name);
        // These names stand in a statement that was refused or after the place where reading
        // ended.
        for (const char* name : c.absent)
            CHECK_MESSAGE(table.FindResource(name) == nullptr, name);
    }
}

TEST_CASE("quoted strings keep their escapes and line feeds; the caller's text stays as it was")
{
    Library library;
    qzResourceTable table;
    // Backslash-carriage return inside the text becomes blanks in the private copy only.
    std::string text = "static char *one = \"menu(name = 'one', menu = [\\\"A\\\\B\\\", 1,\\\r\n \\\"x\\\ny\\\"]).\";\n";
    // The compiler removes one level of escapes first. What the parser gets is \"A\\B\", then 1,
    // then a backslash with carriage return and line feed, then \"x, a backslash, a line feed and
    // y\".
    const std::string before = text;
    std::vector<std::string> warnings = Warnings([&] { CHECK(qzResourceParseString(text.c_str(), &table)); });
    CHECK(warnings.empty());
    // The parser takes a const pointer and does its blanking in a copy, so the text must compare
    // equal byte for byte.
    CHECK(text == before);
    qzItemResource* menu = table.FindResource("one");
    REQUIRE(menu);
    // \" gave a quote to the clause reader; \\ stayed for it, which made one backslash of it.
    CHECK(Text(menu->GetTitle()) == "A\\B");
    // The id after the title was read although the broken line follows directly after its comma,
    // so the continuation counted as blank space.
    CHECK(menu->GetValue1() == 1);
    // The backslash before a line feed went and the line feed stayed.
    CHECK(Text(menu->GetStringValue()) == "x\ny");
    // Null is refused with false, unlike a text with bad statements, which still answers true.
    CHECK_FALSE(qzResourceParseString(nullptr, &table));
}

TEST_CASE("resource files: include files give ids, missing ones warn, unreadable files answer 0")
{
    Library library;
    std::string dir = morvatest::ScratchDir("resource_files");
    // An include file is read more leniently than a resource text. The #define with a word as
    // value and the line "int x;" are passed over without a warning, where a resource text would
    // stop. The last line has no line feed, so idm_save also checks that the end of the file
    // closes a number.
    REQUIRE(morvatest::WriteFile(dir + "\\ids.h",
                                 "/* ids */\n#define idm_open 101\n#define idm_text hello\nint x;\n#define idm_save 102"));
    // The include path stands in the file with single backslashes, because it is taken as written.
    // Only text inside a clause string needs them doubled.
    std::string resource = "#include \"" + dir + "\\ids.h\"\n#include \"" + dir +
                           "\\missing.h\"\n"
                           "static char *menu1 = \"menu(name = 'menu1', menu = ['File', 0, '', ['Open', idm_open], "
                           "['Save', idm_save]]).\";\n";
    REQUIRE(morvatest::WriteFile(dir + "\\app.wxr", resource));

    qzResourceTable table;
    std::vector<std::string> warnings =
        Warnings([&] { CHECK(qzResourceParseFile((dir + "\\app.wxr").c_str(), &table)); });
    // A REQUIRE, since the next line indexes element 0. A single warning also means that the
    // skipped lines of ids.h gave none.
    REQUIRE(warnings.size() == 1);
    // A missing include file warns but does not stop the reading: the menu declared after it is
    // found below, with both of its ids resolved.
    CHECK(warnings[0] == "Could not find resource include file " + dir + "\\missing.h.");
    CHECK(qzResourceGetIdentifier("idm_open", &table) == 101);
    CHECK(qzResourceGetIdentifier("idm_save", &table) == 102);
    // A #define without a number leaves no identifier behind, and the lookup answers 0, the same
    // as for a name that was not defined.
    CHECK(qzResourceGetIdentifier("idm_text", &table) == 0);
    qzItemResource* menu = table.FindResource("menu1");
    REQUIRE(menu);
    // The ids are resolved while the menu is read, so the include must come before the menu that
    // uses its names.
    CHECK(Child(menu, 0)->GetValue1() == 101);
    CHECK(Child(menu, 1)->GetValue1() == 102);

    // Opening an unreadable file directly gives false and no message. The warning above belongs to
    // the #include statement, not to the function that reads include files.
    warnings = Warnings([&] {
        CHECK_FALSE(qzResourceParseFile((dir + "\\nothere.wxr").c_str(), &table));
        CHECK_FALSE(qzResourceParseIncludeFile((dir + "\\nothere.h").c_str(), &table));
    });
    CHECK(warnings.empty());

    // A file that stops on a bad statement keeps what was read before it.
    REQUIRE(morvatest::WriteFile(dir + "\\stop.wxr", "static char *early = \"menu(name = 'early', menu = ['A', 1]).\";\n"
                                                      "#define later x\n"
                                                      "static char *late = \"menu(name = 'late', menu = ['A', 1]).\";\n"));
    // The call answers true although the file stopped halfway, as with texts. The bad #define in
    // the middle separates "early", which is kept, from "late", which is not reached.
    warnings = Warnings([&] { CHECK(qzResourceParseFile((dir + "\\stop.wxr").c_str(), &table)); });
    CHECK(warnings == std::vector<std::string>{"#define later must be an integer."});
    CHECK(table.FindResource("early"));
    CHECK_FALSE(table.FindResource("late"));
}

TEST_CASE("bare clause text: read and interpreted, or refused whole with one warning")
{
    Library library;
    qzResourceTable table;
    std::vector<std::string> warnings = Warnings([&] {
        CHECK(qzResourceParseData("menu(name = 'a', menu = ['A', 1]). menu(name = 'b', menu = ['B', 2]).", &table));
        // The first clause is complete and the second breaks off. Since nothing is stored for "c",
        // the whole text is checked for syntax before any clause becomes an entry. In a resource
        // text each declaration stands on its own, so there the earlier ones stay.
        CHECK_FALSE(qzResourceParseData("menu(name = 'c', menu = ['C', 1]). menu(name = ", &table));
    });
    CHECK(warnings == std::vector<std::string>{"Ill-formed resource file syntax."});
    CHECK(table.FindResource("a"));
    CHECK(table.FindResource("b"));
    CHECK_FALSE(table.FindResource("c"));
    CHECK(table.SaveResource("anything") == 0);
}

TEST_CASE("style strings: every name of the table, separators, and unknown words")
{
    Library library;
    // The expected numbers are written out where the row does not use a library constant. Several
    // names share a value, such as qzVSCROLL's neighbours qzALIGN_CENTER and qzALIGN_CENTRE, both
    // 256, so the value alone does not identify a name.
    struct Row {
        const char* name;
        long value;
    };
    // Each name with the value it must mean; the library's own constants where the code has them.
    const Row rows[] = {
        {"qzSINGLE", 0}, {"qzMULTIPLE", 1}, {"qzEXTENDED", 2}, {"qzLB_SINGLE", 0}, {"qzLB_MULTIPLE", 64},
        {"qzLB_EXTENDED", 128}, {"qzNEEDED_SB", 0}, {"qzALWAYS_SB", 8}, {"qzLB_NEEDED_SB", 0}, {"qzLB_ALWAYS_SB", 8},
        {"qzLB_SORT", 16}, {"qzCB_SIMPLE", 4}, {"qzCB_DROPDOWN", 0}, {"qzCB_SORT", 8}, {"qzGA_PROGRESSBAR", 4},
        {"qzPASSWORD", 8}, {"qzPROCESS_ENTER", 4}, {"qzTE_PASSWORD", 8}, {"qzTE_READONLY", 0x10000000},
        {"qzTE_PROCESS_ENTER", 4}, {"qzRB_GROUP", 4}, {"qzFIXED_LENGTH", 0x400}, {"qzALIGN_LEFT", 0},
        {"qzALIGN_CENTER", 256}, {"qzALIGN_CENTRE", 256}, {"qzALIGN_RIGHT", 512}, {"qzTB_3DBUTTONS", 0x8000},
        {"qzVSCROLL", (long)0x80000000UL}, {"qzHSCROLL", qzHSCROLL}, {"qzCAPTION", qzCAPTION},
        {"qzSTAY_ON_TOP", 0x8000}, {"qzICONIZE", qzICONIZE}, {"qzMINIMIZE", qzMINIMIZE}, {"qzMAXIMIZE", qzMAXIMIZE},
        {"qzSDI", 0}, {"qzMDI_PARENT", qzMDI_PARENT}, {"qzMDI_CHILD", qzMDI_CHILD}, {"qzTHICK_FRAME", qzTHICK_FRAME},
        {"qzRESIZE_BORDER", 64}, {"qzSYSTEM_MENU", qzSYSTEM_MENU}, {"qzMINIMIZE_BOX", qzMINIMIZE_BOX},
        {"qzMAXIMIZE_BOX", qzMAXIMIZE_BOX}, {"qzRESIZE_BOX", 512}, {"qzDEFAULT_FRAME", qzDEFAULT_FRAME},
        {"qzDEFAULT_DIALOG_STYLE", 0x20001800}, {"qzBORDER", qzBORDER}, {"qzRETAINED", 1}, {"qzEDITABLE", 0},
        {"qzREADONLY", 0x10000000}, {"qzNATIVE_IMPL", 0x1000000}, {"qzEXTENDED_IMPL", 0}, {"qzBACKINGSTORE", 1},
        {"qzFLAT", 0x200000}, {"qzCOLOURED", 0x800}, {"qzTINY_CAPTION_HORIZ", 256}, {"qzTINY_CAPTION_VERT", 128},
        {"qzDEFAULT", qzDEFAULT}, {"qzDECORATIVE", qzDECORATIVE}, {"qzROMAN", qzROMAN}, {"qzSCRIPT", 73},
        {"qzSWISS", qzSWISS}, {"qzMODERN", qzMODERN}, {"qzTELETYPE", 76}, {"qzVARIABLE", 80}, {"qzFIXED", 81},
        {"qzNORMAL", qzNORMAL}, {"qzLIGHT", qzLIGHT}, {"qzBOLD", qzBOLD}, {"qzITALIC", qzITALIC}, {"qzSLANT", 94},
        {"qzSOLID", qzSOLID}, {"qzDOT", qzDOT}, {"qzLONG_DASH", qzLONG_DASH}, {"qzSHORT_DASH", qzSHORT_DASH},
        {"qzDOT_DASH", qzDOT_DASH}, {"qzUSER_DASH", 105}, {"qzTRANSPARENT", qzTRANSPARENT}, {"qzSTIPPLE", 110},
        {"qzBDIAGONAL_HATCH", qzBDIAGONAL_HATCH}, {"qzCROSSDIAG_HATCH", qzCROSSDIAG_HATCH},
        {"qzFDIAGONAL_HATCH", qzFDIAGONAL_HATCH}, {"qzCROSS_HATCH", qzCROSS_HATCH},
        {"qzHORIZONTAL_HATCH", qzHORIZONTAL_HATCH}, {"qzVERTICAL_HATCH", 116}, {"qzJOIN_BEVEL", qzJOIN_BEVEL},
        {"qzJOIN_MITER", qzJOIN_MITER}, {"qzJOIN_ROUND", qzJOIN_ROUND}, {"qzCAP_ROUND", qzCAP_ROUND},
        {"qzCAP_PROJECTING", qzCAP_PROJECTING}, {"qzCAP_BUTT", qzCAP_BUTT}, {"qzCLEAR", 0}, {"qzXOR", 1},
        {"qzINVERT", 2}, {"qzOR_REVERSE", 3}, {"qzAND_REVERSE", 4}, {"qzCOPY", 5}, {"qzAND", 6}, {"qzAND_INVERT", 7},
        {"qzNO_OP", 8}, {"qzNOR", 9}, {"qzEQUIV", 10}, {"qzSRC_INVERT", 11}, {"qzOR_INVERT", 12}, {"qzNAND", 13},
        {"qzOR", 14}, {"qzSET", 15}, {"qzFLOOD_SURFACE", 1}, {"qzFLOOD_BORDER", 2}, {"qzODDEVEN_RULE", 1},
        {"qzWINDING_RULE", 2}, {"qzHORIZONTAL", qzHORIZONTAL}, {"qzVERTICAL", qzVERTICAL}, {"qzBOTH", qzBOTH},
        {"qzCENTER_FRAME", qzCENTER_FRAME}, {"qzOK", qzOK}, {"qzYES_NO", qzYES_NO}, {"qzCANCEL", qzCANCEL},
        {"qzYES", qzYES}, {"qzNO", qzNO}, {"qzICON_EXCLAMATION", qzICON_EXCLAMATION}, {"qzICON_HAND", qzICON_HAND},
        {"qzICON_QUESTION", qzICON_QUESTION}, {"qzICON_INFORMATION", qzICON_INFORMATION},
        {"qzICON_STOP", qzICON_STOP}, {"qzICON_ASTERISK", qzICON_ASTERISK}, {"qzICON_MASK", 480},
        {"qzCENTRE", qzCENTRE}, {"qzCENTER", 512}, {"qzUSER_COLOURS", 0x800000},
        {"qzVERTICAL_LABEL", qzVERTICAL_LABEL}, {"qzHORIZONTAL_LABEL", qzHORIZONTAL_LABEL},
        {"qzBITMAP_TYPE_XPM", qzBITMAP_TYPE_XPM}, {"qzBITMAP_TYPE_XBM", qzBITMAP_TYPE_XBM},
        {"qzBITMAP_TYPE_BMP", qzBITMAP_TYPE_BMP}, {"qzBITMAP_TYPE_RESOURCE", qzBITMAP_TYPE_RESOURCE},
        {"qzBITMAP_TYPE_BMP_RESOURCE", qzBITMAP_TYPE_BMP_RESOURCE}, {"qzBITMAP_TYPE_GIF", qzBITMAP_TYPE_GIF},
        {"qzBITMAP_TYPE_TIF", qzBITMAP_TYPE_TIF}, {"qzBITMAP_TYPE_ICO", qzBITMAP_TYPE_ICO},
        {"qzBITMAP_TYPE_ICO_RESOURCE", qzBITMAP_TYPE_ICO_RESOURCE}, {"qzBITMAP_TYPE_CUR", qzBITMAP_TYPE_CUR},
        {"qzBITMAP_TYPE_CUR_RESOURCE", qzBITMAP_TYPE_CUR_RESOURCE},
        {"qzBITMAP_TYPE_XBM_DATA", qzBITMAP_TYPE_XBM_DATA}, {"qzBITMAP_TYPE_XPM_DATA", qzBITMAP_TYPE_XPM_DATA},
        {"qzBITMAP_TYPE_ANY", qzBITMAP_TYPE_ANY},
    };
    std::vector<std::string> warnings = Warnings([&] {
        for (const Row& row : rows) {
            // Names the row in a failure message, because the loop has one CHECK for the whole
            // table.
            std::string shown_name = row.name;
        CAPTURE(shown_name);
            CHECK(qzResourceParseStyle(row.name) == row.value);
        }
    });
    // Needed beside the value check: an unknown name gives 0 as well, so a row that expects 0,
    // such as qzSINGLE, would pass even if the name were missing from the table. Only the warning
    // tells them apart.
    CHECK(warnings.empty());

    struct Case {
        const char* text;
        long value;
        const char* warning;  // null: none
    };
    // Known words are combined by OR: 0x20000000 for qzCAPTION and 0x1800 for the two others give
    // 0x20001800. Blanks, commas and bars separate words in any mixture. A leading blank, a word
    // starting with a digit, or a tab ends the reading silently with what was collected so far. An
    // unknown word warns and makes the whole result 0, even after known ones. Words are
    // case-sensitive, and an overlong one is cut to 63 characters.
    const Case cases[] = {
        {"qzCAPTION qzSYSTEM_MENU qzTHICK_FRAME", 0x20001800, nullptr},
        {"qzCAPTION|qzSYSTEM_MENU|qzTHICK_FRAME", 0x20001800, nullptr},
        {"qzCAPTION, qzSYSTEM_MENU | , qzTHICK_FRAME", 0x20001800, nullptr},
        {"", 0, nullptr},
        {" qzCAPTION", 0, nullptr},
        {"qzCAPTION 3 qzBORDER", 0x20000000, nullptr},
        {"qzCAPTION\tqzBORDER", 0x20000000, nullptr},
        {"qzCAPTION qzNOSUCH qzBORDER", 0, "Unrecognized style qzNOSUCH whilst parsing resource."},
        {"qzcaption", 0, "Unrecognized style qzcaption whilst parsing resource."},
        // A word longer than the word buffer is cut in the warning and still unknown.
        {"qzCAPTION_ABCDEFGHIJKLMNOPQRSTUVWXYZ_ABCDEFGHIJKLMNOPQRSTUVWXYZ_ABCDEFGHIJ", 0,
         "Unrecognized style qzCAPTION_ABCDEFGHIJKLMNOPQRSTUVWXYZ_ABCDEFGHIJKLMNOPQRSTUVWXYZ whilst parsing resource."},
        // Digits belong to a word after its first character, so that qzTB_3DBUTTONS is a name.
        {"qzTB_3DBUTTONS|qzFLAT", 0x208000, nullptr},
        {"qzTB_3DBUTTONS2", 0, "Unrecognized style qzTB_3DBUTTONS2 whilst parsing resource."},
    };
    for (const Case& c : cases) {
        std::string shown_text = c.text;
        CAPTURE(shown_text);
        // No row expects -1, so a value left unset by the lambda cannot pass for a result.
        long value = -1;
        warnings = Warnings([&] { value = qzResourceParseStyle(c.text); });
        CHECK(value == c.value);
        // A null warning means that silence is part of the expectation, not that the messages are
        // ignored.
        if (c.warning)
            CHECK(warnings == std::vector<std::string>{c.warning});
        else
            CHECK(warnings.empty());
    }
}

TEST_CASE("dialog and panel clauses: attributes, defaults, colours and fonts")
{
    Library library;
    qzResourceTable table;
    // The text mixes single quotes, double quotes and bare words, which are all accepted as
    // strings. The clauses go from full to nearly empty, so that d1 checks the reading and d2 the
    // defaults.
    const char* text =
        "dialog(name = 'd1', title = \"A dialog\", style = 'qzCAPTION | qzBORDER', x = 10, y = 20, width = 300.7,\n"
        "  height = 200, modal = 1, background_colour = 'FF8000', label_colour = \"00FF10\",\n"
        "  button_colour = 'A0B0C0', label_font = [12, 'qzROMAN', 'qzITALIC', 'qzBOLD', 1, 'Arial'],\n"
        "  button_font = [9]).\n"
        "dialog(name = d2).\n"
        "panel(name = p1, title = 'Panel title').\n"
        "panel(name = p2, background_colour = 'ff8000', label_font = 12).\n";
    std::vector<std::string> warnings = Warnings([&] { CHECK(qzResourceParseData(text, &table)); });
    // Only the lower-case colour of p2 is reported. Its label_font = 12, a number where a list
    // belongs, is dropped without a message.
    CHECK(warnings ==
          std::vector<std::string>{"Colour ff8000 should be six upper-case hexadecimal digits whilst parsing resource."});

    qzItemResource* d1 = table.FindResource("d1");
    REQUIRE(d1);
    // The type of an entry is the class name to build, not the clause word "dialog".
    CHECK(Text(d1->GetType()) == "qzDialogBox");
    CHECK(Text(d1->GetTitle()) == "A dialog");
    // Given styles replace the default: 0x20000000 for the caption and 0x2000000 for the border,
    // without the default's 0x1800.
    CHECK(d1->GetStyle() == (0x20000000 | 0x2000000));
    CHECK(d1->GetX() == 10);
    CHECK(d1->GetY() == 20);
    // The real 300.7 is truncated, not rounded.
    CHECK(d1->GetWidth() == 300);
    CHECK(d1->GetHeight() == 200);
    // The first value of a dialog entry holds the modal flag.
    CHECK(d1->GetValue1() == 1);
    REQUIRE(d1->GetBackgroundColour());
    // The digits are read in pairs as red, green, blue: FF is 255, 80 is 128 and 00 is 0.
    CHECK(d1->GetBackgroundColour()->Red() == 255);
    CHECK(d1->GetBackgroundColour()->Green() == 128);
    CHECK(d1->GetBackgroundColour()->Blue() == 0);
    REQUIRE(d1->GetLabelColour());
    CHECK(d1->GetLabelColour()->Green() == 255);
    // The last pair, 10, is hexadecimal and so means 16.
    CHECK(d1->GetLabelColour()->Blue() == 16);
    REQUIRE(d1->GetButtonColour());
    CHECK(d1->GetButtonColour()->Red() == 0xA0);
    qzFont* label = d1->GetLabelFont();
    REQUIRE(label);
    // The font list is read by position: size, family, style, weight, underlining and face name.
    CHECK(label->GetPointSize() == 12);
    CHECK(label->GetFamily() == qzROMAN);
    CHECK(label->GetStyle() == qzITALIC);
    CHECK(label->GetWeight() == qzBOLD);
    CHECK(label->GetUnderlined());
    qzFont* button = d1->GetButtonFont();
    REQUIRE(button);
    CHECK(button->GetPointSize() == 9);
    // [9] gives only a size. The missing positions fall back to the qzSWISS family with normal
    // style and weight, not underlined.
    CHECK(button->GetFamily() == qzSWISS);
    CHECK(button->GetStyle() == qzNORMAL);
    CHECK(button->GetWeight() == qzNORMAL);
    // Fonts are shared from the global list.
    CHECK(button == GlobalFontList->FindOrCreateFont(9, qzSWISS, qzNORMAL, qzNORMAL, FALSE, nullptr));

    qzItemResource* d2 = table.FindResource("d2");
    REQUIRE(d2);
    // Without a style attribute a dialog gets qzDEFAULT_DIALOG_STYLE, 0x20001800 in the style
    // table above. A panel gets 0, as p1 shows below.
    CHECK(d2->GetStyle() == 0x20001800);
    // A missing size is -1 while a missing position is 0, so code that uses entries must not take
    // 0 as "not given" for a width.
    CHECK(d2->GetWidth() == -1);
    CHECK(d2->GetHeight() == -1);
    CHECK(d2->GetX() == 0);
    CHECK(d2->GetValue1() == 0);
    // Attributes held by pointer stay null when they are absent, so readers of an entry have to
    // test before use.
    CHECK(d2->GetTitle() == nullptr);
    CHECK(d2->GetBackgroundColour() == nullptr);
    CHECK(d2->GetLabelFont() == nullptr);

    qzItemResource* p1 = table.FindResource("p1");
    REQUIRE(p1);
    CHECK(Text(p1->GetType()) == "qzPanel");
    CHECK(p1->GetStyle() == 0);
    CHECK(Text(p1->GetTitle()) == "Panel title");
    qzItemResource* p2 = table.FindResource("p2");
    REQUIRE(p2);
    // The refused colour leaves null rather than black, and the entry itself is still made.
    CHECK(p2->GetBackgroundColour() == nullptr);
    CHECK(p2->GetLabelFont() == nullptr);
}

TEST_CASE("control lists: the common positions and each type's own")
{
    Library library;
    qzResourceTable table;
    // Each list starts with type, title, style, name, x, y, width and height; what follows depends
    // on the type. The last four clauses are wrong on purpose: an unknown type, an empty type, a
    // number as type, and a word instead of a list.
    const char* text =
        "dialog(name = d,\n"
        " control = [qzButton, 'Press', 'qzFLAT', 'b1', 1, 2, 3, 4],\n"
        " control = [qzButton, 'Pic', '', 'b2', 1, 2, 3, 4, 'bitmapName', [8]],\n"
        " control = [qzButton, 'Font', '', 'b3', 1, 2, 3, 4, [11]],\n"
        " control = [qzMessage, 'Msg', '', 'm1', 5, 6, 7, 8, \"msgBitmap\", [13]],\n"
        " control = [qzMessage, 'Msg', '', 'm2', 5, 6, 7, 8, [14]],\n"
        " control = [qzGroupBox, 'Group', '', 'g', 0, 0, 100, 50, [15]],\n"
        " control = [qzText, 'Name', 'qzPROCESS_ENTER', 't', 1, 1, 80, -1, 'default', [10], [11]],\n"
        " control = [qzMultiText, 'Notes', '', 'mt', 1, 1, 80, 60, \"line\", [10], [11]],\n"
        " control = [qzCheckBox, 'Check', '', 'c', 1, 1, -1, -1, 1, [10]],\n"
        " control = [qzRadioButton, 'Radio', '', 'r', 1, 1, -1, -1, 1],\n"
        " control = [qzGauge, 'Gauge', '', 'ga', 1, 1, 100, 20, 30, 200, [10], [11]],\n"
        " control = [qzSlider, 'Slider', 'qzHORIZONTAL', 's', 1, 1, 150, -1, 5, 1, 10, [10], [11]],\n"
        " control = [qzScrollBar, '', 'qzVERTICAL', 'sb', 1, 1, 20, 100, 5, 10, 100, 20],\n"
        " control = [qzListBox, 'List', '', 'l1', 1, 1, 100, 80, [one, \"two\", 3, three], qzMULTIPLE, [10], [11]],\n"
        " control = [qzListBox, 'List', '', 'l2', 1, 1, 100, 80, [one], 'qzEXTENDED'],\n"
        " control = [qzListBox, 'List', '', 'l3', 1, 1, 100, 80, [one], qzSINGLE],\n"
        " control = [qzChoice, 'Choice', '', 'ch', 1, 1, 100, -1, [a, b], [10], [11]],\n"
        " control = [qzRadioBox, 'Box', '', 'rb', 1, 1, -1, -1, [x, y, z], 2, [10], [11]],\n"
        " control = [qzRadioBox, 'Box', '', 'rb2', 1, 1, -1, -1, [x]],\n"
        " control = [qzButton, 'Bare'],\n"
        " control = [qzCheckBox, 'Odd', '', 'odd', 1.9, word, 3, 4, 2.5, 7],\n"
        " control = [qzUnknown, 'x', '', 'u'],\n"
        " control = ['', 'x'],\n"
        " control = [5, 'x'],\n"
        " control = qzButton).\n";
    std::vector<std::string> warnings = Warnings([&] { CHECK(qzResourceParseData(text, &table)); });
    // Malformed control clauses are left out silently, so only the count below shows that they
    // were dropped.
    CHECK(warnings.empty());
    qzItemResource* d = table.FindResource("d");
    REQUIRE(d);
    // Twenty-five clauses less the four unusable ones at the end. Because those come last, the
    // indices used below equal the order of the clauses in the text.
    REQUIRE(d->GetChildren().Number() == 21);

    auto at = [&](int i) { return Child(d, i); };
    qzItemResource* b1 = at(0);
    CHECK(Text(b1->GetType()) == "qzButton");
    CHECK(Text(b1->GetTitle()) == "Press");
    CHECK(b1->GetStyle() == 0x200000);
    CHECK(Text(b1->GetName()) == "b1");
    CHECK(b1->GetX() == 1);
    CHECK(b1->GetY() == 2);
    CHECK(b1->GetWidth() == 3);
    CHECK(b1->GetHeight() == 4);
    // No ninth term, so no bitmap name. Null here tells a plain button from a bitmap button.
    CHECK(b1->GetStringValue() == nullptr);

    CHECK(Text(at(1)->GetStringValue()) == "bitmapName");
    REQUIRE(at(1)->GetButtonFont());
    CHECK(at(1)->GetButtonFont()->GetPointSize() == 8);
    // The ninth term is judged by its kind: a string is the bitmap name, a list is the font. Here
    // [11] comes directly after the size and must not be taken for a name.
    CHECK(at(2)->GetStringValue() == nullptr);
    REQUIRE(at(2)->GetButtonFont());
    CHECK(at(2)->GetButtonFont()->GetPointSize() == 11);
    CHECK(at(2)->GetLabelFont() == nullptr);

    CHECK(Text(at(3)->GetStringValue()) == "msgBitmap");
    // The same position means another font by type: a button's single font is its button font, a
    // message's is its label font.
    REQUIRE(at(3)->GetLabelFont());
    CHECK(at(3)->GetLabelFont()->GetPointSize() == 13);
    CHECK(at(3)->GetButtonFont() == nullptr);
    REQUIRE(at(4)->GetLabelFont());
    CHECK(at(4)->GetLabelFont()->GetPointSize() == 14);

    REQUIRE(at(5)->GetLabelFont());
    CHECK(at(5)->GetLabelFont()->GetPointSize() == 15);

    qzItemResource* t = at(6);
    // qzPROCESS_ENTER is 4, read from the third position like any style string.
    CHECK(t->GetStyle() == 4);
    CHECK(t->GetHeight() == -1);
    CHECK(Text(t->GetStringValue()) == "default");
    // With two font lists the first is for the label and the second for the control itself: 10 and
    // 11 points.
    REQUIRE(t->GetLabelFont());
    REQUIRE(t->GetButtonFont());
    CHECK(t->GetLabelFont()->GetPointSize() == 10);
    CHECK(t->GetButtonFont()->GetPointSize() == 11);
    CHECK(Text(at(7)->GetStringValue()) == "line");
    CHECK(Text(at(7)->GetType()) == "qzMultiText");

    CHECK(at(8)->GetValue1() == 1);
    REQUIRE(at(8)->GetLabelFont());
    CHECK(at(9)->GetValue1() == 1);
    CHECK(Text(at(9)->GetType()) == "qzRadioButton");

    qzItemResource* gauge = at(10);
    // Value first, then range, and the two fonts after them.
    CHECK(gauge->GetValue1() == 30);
    CHECK(gauge->GetValue2() == 200);
    CHECK(gauge->GetLabelFont());
    CHECK(gauge->GetButtonFont());

    qzItemResource* slider = at(11);
    CHECK(slider->GetStyle() == 1);
    CHECK(slider->GetWidth() == 150);
    // Value, minimum and maximum go to the first, second and third value in the order of the text.
    CHECK(slider->GetValue1() == 5);
    CHECK(slider->GetValue2() == 1);
    CHECK(slider->GetValue3() == 10);
    CHECK(slider->GetLabelFont());
    CHECK(slider->GetButtonFont());

    qzItemResource* scroll = at(12);
    // A scroll bar fills all four values: position, page length, object length and view length.
    CHECK(scroll->GetValue1() == 5);
    CHECK(scroll->GetValue2() == 10);
    CHECK(scroll->GetValue3() == 100);
    CHECK(scroll->GetValue4() == 20);

    qzItemResource* l1 = at(13);
    REQUIRE(l1->GetStringValues());
    char** strings = l1->GetStringValues()->ListToArray(FALSE);
    // The list holds four terms, but the integer 3 is not a string and is left out. So "three"
    // moves up to index 2.
    REQUIRE(l1->GetStringValues()->Number() == 3);
    CHECK(std::string(strings[0]) == "one");
    CHECK(std::string(strings[1]) == "two");
    CHECK(std::string(strings[2]) == "three");
    // Frees the array of pointers only, not the strings it points to.
    delete[] strings;
    // The selection mode follows the strings and may be a bare word or quoted: qzMULTIPLE gives 1
    // here, 'qzEXTENDED' gives 2 and qzSINGLE gives 0 in the next two entries.
    CHECK(l1->GetValue1() == 1);
    CHECK(l1->GetLabelFont());
    CHECK(l1->GetButtonFont());
    CHECK(at(14)->GetValue1() == 2);
    CHECK(at(15)->GetValue1() == 0);

    CHECK(at(16)->GetStringValues()->Number() == 2);
    CHECK(at(16)->GetLabelFont());
    CHECK(at(17)->GetStringValues()->Number() == 3);
    // The number after the strings of a radio box is kept as it stands. Without it the value is 0,
    // as the next entry shows.
    CHECK(at(17)->GetValue1() == 2);
    CHECK(at(18)->GetValue1() == 0);

    // Type and title are enough for an entry. The rest takes its default: style 0, no name,
    // position 0, 0 and size -1, -1.
    qzItemResource* bare = at(19);
    CHECK(Text(bare->GetTitle()) == "Bare");
    CHECK(bare->GetStyle() == 0);
    CHECK(bare->GetName() == nullptr);
    CHECK(bare->GetX() == 0);
    CHECK(bare->GetY() == 0);
    CHECK(bare->GetWidth() == -1);
    CHECK(bare->GetHeight() == -1);

    // Reals truncated and other terms 0 in the geometry; the value takes only integers.
    qzItemResource* odd = at(20);
    CHECK(odd->GetX() == 1);
    CHECK(odd->GetY() == 0);
    CHECK(odd->GetValue1() == 0);
    // The term after the value is 7, not a list, so no font is made from it.
    CHECK(odd->GetLabelFont() == nullptr);
}

TEST_CASE("menus: ids through #define, separators, submenus and help strings")
{
    Library library;
    qzResourceTable table;
    // The backslashes at the line ends sit inside the quoted declaration and let it run over
    // several lines. The two #define lines must come first, because ids are looked up while the
    // menus are read.
    std::string text =
        "#define idm_open 101\n"
        "#define idm_zero 0\n"
        "static char *bar = \"menubar(name = 'bar', menu = [\\\n"
        "  ['&File', 0, '', ['&Open', idm_open, 'Opens a file'], [], 'sep', ['&Recent', 5, 'Recent files',\\\n"
        "     ['One', 201], ['Two', 202]], ['E&xit', 102]],\\\n"
        "  ['&Edit', 0, '', ['Cut', idm_cut], ['Zero', idm_zero], ['Real', 2.0]]]).\";\n"
        "static char *popup = \"menu(name = 'popup', menu = ['Popup', 9, 'help', ['A', 1], [['Inner', 3]]]).\";\n"
        "static char *nomenu = \"menu(name = 'nomenu'). menubar(name = 'nobar').\";\n";
    std::vector<std::string> warnings = Warnings([&] { CHECK(qzResourceParseString(text.c_str(), &table)); });
    const std::string tail = "'. Use (non-zero) integer instead\n or provide #define (see manual for caveats)";
    // A defined id of 0 draws the same warning as an undefined one, since the lookup answers 0 in
    // both cases. 'Real' with 2.0 is not listed: it is no name to resolve, so it becomes 0 without
    // a message.
    CHECK(warnings == std::vector<std::string>{"Could not resolve menu id 'idm_cut" + tail,
                                                "Could not resolve menu id 'idm_zero" + tail});

    qzItemResource* bar = table.FindResource("bar");
    REQUIRE(bar);
    // Menu bars and menus get the same type. The bar has no title of its own, and its children are
    // the pull-down menus.
    CHECK(Text(bar->GetType()) == "qzMenu");
    REQUIRE(bar->GetChildren().Number() == 2);
    qzItemResource* file = Child(bar, 0);
    CHECK(Text(file->GetTitle()) == "&File");
    // Five children: Open, two separators, Recent and Exit.
    REQUIRE(file->GetChildren().Number() == 5);
    CHECK(Child(file, 0)->GetValue1() == 101);
    CHECK(Text(Child(file, 0)->GetStringValue()) == "Opens a file");
    // An empty list and a plain word in the place of an item both become separators, whatever the
    // word is.
    CHECK(Text(Child(file, 1)->GetType()) == "qzMenuSeparator");
    CHECK(Text(Child(file, 2)->GetType()) == "qzMenuSeparator");
    qzItemResource* recent = Child(file, 3);
    // An item with a submenu can have an id and a help string of its own. The lists after them,
    // One and Two, are its children.
    CHECK(recent->GetValue1() == 5);
    CHECK(Text(recent->GetStringValue()) == "Recent files");
    CHECK(recent->GetChildren().Number() == 2);
    CHECK(Child(recent, 1)->GetValue1() == 202);
    qzItemResource* edit = Child(bar, 1);
    // An unresolved id does not remove the item: it stays in the menu with id 0.
    CHECK(Child(edit, 0)->GetValue1() == 0);
    CHECK(Child(edit, 1)->GetValue1() == 0);
    CHECK(Child(edit, 2)->GetValue1() == 0);

    // The first list ends the description: here the inner list, which is a child, not the help.
    qzItemResource* popup = table.FindResource("popup");
    REQUIRE(popup);
    CHECK(Text(popup->GetTitle()) == "Popup");
    CHECK(popup->GetValue1() == 9);
    REQUIRE(popup->GetChildren().Number() == 2);
    // The second child is the outer list of [['Inner', 3]]. It has no title or id before its first
    // list, so Inner is its child at index 0.
    CHECK(Child(Child(popup, 1), 0)->GetValue1() == 3);

    // A clause without a menu attribute leaves no entry and, as the list of warnings shows, says
    // nothing.
    CHECK(table.FindResource("nomenu") == nullptr);
    CHECK(table.FindResource("nobar") == nullptr);

    // Identifiers outlive the entries.
    table.ClearTable();
    CHECK(table.FindResource("bar") == nullptr);
    warnings = Warnings([&] {
        // This text has no #define. idm_open is resolved to 101 from the identifiers read before
        // ClearTable.
        CHECK(qzResourceParseData("menu(name = m, menu = ['M', 0, '', ['Open', idm_open]]).", &table));
    });
    CHECK(warnings.empty());
    CHECK(Child(table.FindResource("m"), 0)->GetValue1() == 101);
}

TEST_CASE("bitmap and icon clauses: alternatives with platform, colours and size")
{
    Library library;
    qzResourceTable table;
    // The alternatives are lists of file or resource name, type, platform, colours, width and
    // height, and may end after any of the first four or with the size. The icon list inside the
    // bitmap clause is there to show that it counts as an alternative as well.
    const char* text = "bitmap(name = pic, bitmap = ['pic16.bmp', 'qzBITMAP_TYPE_BMP', 'WINDOWS', 16, 32, 24],\n"
                       "  bitmap = [pic256, 'qzBITMAP_TYPE_BMP_RESOURCE', windows, 256],\n"
                       "  bitmap = ['pic.xpm', 'qzBITMAP_TYPE_XPM', 'X'], icon = ['mac.pict', '', mac],\n"
                       "  bitmap = ['any.bmp'], bitmap = notalist).\n"
                       "icon(name = ico, icon = [fafa_icn, 'qzBITMAP_TYPE_ICO_RESOURCE', 'Windows']).\n";
    CHECK(qzResourceParseData(text, &table));
    qzItemResource* pic = table.FindResource("pic");
    REQUIRE(pic);
    CHECK(Text(pic->GetType()) == "qzBitmap");
    // Six attributes, but "notalist" is not a list and is skipped, which leaves five.
    REQUIRE(pic->GetChildren().Number() == 5);
    struct Expect {
        const char* name;
        long style, platform, colours, width, height;
    };
    // Platforms become numbers: 1 for windows or WINDOWS, 2 for X, 3 for mac and 4 when none is
    // given. Missing colours and sizes are 0, not the -1 that dialogs and controls use for a
    // missing size.
    const Expect expected[] = {{"pic16.bmp", 2, 1, 16, 32, 24},
                               {"pic256", 4, 1, 256, 0, 0},
                               {"pic.xpm", 0x400, 2, 0, 0, 0},
                               {"mac.pict", 0, 3, 0, 0, 0},
                               {"any.bmp", 0, 4, 0, 0, 0}};
    // The bound matches the REQUIRE on the child count, so Child is asked only for entries that
    // exist.
    for (int i = 0; i < 5; i++) {
        qzItemResource* a = Child(pic, i);
        CAPTURE(i);
        // The type comes from the clause, not from the attribute, so mac.pict is a qzBitmap
        // although it was written as an icon.
        CHECK(Text(a->GetType()) == "qzBitmap");
        CHECK(Text(a->GetName()) == expected[i].name);
        CHECK(a->GetStyle() == expected[i].style);
        CHECK(a->GetValue2() == expected[i].platform);
        CHECK(a->GetValue3() == expected[i].colours);
        CHECK(a->GetWidth() == expected[i].width);
        CHECK(a->GetHeight() == expected[i].height);
    }
    qzItemResource* ico = table.FindResource("ico");
    REQUIRE(ico);
    CHECK(Text(ico->GetType()) == "qzIcon");
    REQUIRE(ico->GetChildren().Number() == 1);
    // "Windows" is neither spelling: any platform.
    CHECK(Child(ico, 0)->GetValue2() == 4);
}

TEST_CASE("the table: replacing, deleting, keys, data entries and clearing")
{
    Library library;
    qzResourceTable table;
    CHECK(qzResourceParseData("dialog(name = same, title = first). dialog(name = same, title = second).", &table));
    // The duplicate name leaves one entry, the one read last, and the replacement gives no second
    // hit under the same key.
    CHECK(Count(table) == 1);
    CHECK(Text(table.FindResource("same")->GetTitle()) == "second");
    // A later read of the same name replaces the entry too.
    CHECK(qzResourceParseData("panel(name = same, title = third).", &table));
    CHECK(Count(table) == 1);
    CHECK(Text(table.FindResource("same")->GetType()) == "qzPanel");

    // Keys: the name, else the title, else "no name".
    qzItemResource* titled = new qzItemResource;
    titled->SetTitle("By title");
    // The test does not delete these two entries; once added they are left to the table.
    table.AddResource(titled);
    qzItemResource* anonymous = new qzItemResource;
    table.AddResource(anonymous);
    CHECK(table.FindResource("By title") == titled);
    CHECK(table.FindResource("no name") == anonymous);

    // Static storage, because the table stores the caller's pointer: the checks below compare
    // addresses. Registered data must stay alive as long as its entry may be used.
    static const char* xpm[] = {"1 1 1 1", "a c #000000", "a"};
    static const char bits[] = {0x55, 0x2a};
    CHECK(qzResourceRegisterBitmapData("xpm", xpm, &table));
    // Width 8 and height 2 end up in the second and third value. One byte holds a row of eight
    // pixels, so two rows match the two bytes.
    CHECK(qzResourceRegisterBitmapData("xbm", bits, 8, 2, &table));
    CHECK(Text(table.FindResource("xpm")->GetType()) == "qzXPMData");
    CHECK(table.FindResource("xpm")->GetData() == xpm);
    qzItemResource* xbm = table.FindResource("xbm");
    CHECK(Text(xbm->GetType()) == "qzXBMData");
    CHECK(xbm->GetData() == bits);
    CHECK(xbm->GetValue2() == 8);
    CHECK(xbm->GetValue3() == 2);

    CHECK(table.DeleteResource("By title"));
    // A second delete of the same key answers false and does no harm to the other entries, so the
    // result tells whether something was removed.
    CHECK_FALSE(table.DeleteResource("By title"));
    CHECK(table.FindResource("By title") == nullptr);
    CHECK(qzResourceAddIdentifier("idm_kept", 44, &table));
    CHECK(qzResourceClear(&table));
    CHECK(Count(table) == 0);
    // Clearing empties the entries but keeps the identifiers, so ids from an include file can
    // serve several rounds of reading.
    CHECK(qzResourceGetIdentifier("idm_kept", &table) == 44);
    CHECK(qzResourceGetIdentifier("idm_never", &table) == 0);

    // The setters copy, ignore their own pointer, and clear with null.
    qzItemResource entry;
    entry.SetTitle("abc");
    const char* stored = entry.GetTitle();
    // The setter is given the pointer it already holds. Freeing the old string before copying the
    // new one would read freed memory, so the address must stay the same and the text must be
    // intact.
    entry.SetTitle(stored);
    CHECK(entry.GetTitle() == stored);
    CHECK(Text(entry.GetTitle()) == "abc");
    entry.SetTitle(nullptr);
    CHECK(entry.GetTitle() == nullptr);

    // Both classes come from the class registry.
    qzObject* made = qzCreateObjectByName("qzResourceTable");
    REQUIRE(made);
    CHECK(made->IsKindOf(QZ_CLASSINFO(qzHashTable)));
    delete made;
    made = qzCreateObjectByName("qzItemResource");
    REQUIRE(made);
    delete made;
}

TEST_CASE("the global table is used without a table and is cleared by the library's clean-up")
{
    {
        // The inner block ends the library's lifetime before the last check. Without it the
        // clean-up would run after the count was taken.
        Library library;
        // A null table means the global one, which is where the next line finds the entry.
        CHECK(qzResourceParseData("menu(name = globalMenu, menu = ['M', 1]).", nullptr));
        CHECK(qzTheResourceTable.FindResource("globalMenu"));
        // Both names must denote one object; comparing addresses excludes two tables with the same
        // content.
        CHECK(&GlobalResourceTable == &qzTheResourceTable);
    }
    // The table object itself outlives the library, so it can still be counted here. An entry left
    // in it would be visible to the next test that starts the library again.
    CHECK(Count(qzTheResourceTable) == 0);
}
