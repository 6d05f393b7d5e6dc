// Style flags parsed from their names, and key codes named.
#include "script_fixture.h"

#include <cstring>
#include <string>

#include "controls/qzItem.h"
#include "graphics/qzBitmap.h"
#include "graphics/qzGDIObject.h"
#include "scripthost/ScriptStyleNames.h"
#include "windows/qzCommonDialogs.h"
#include "windows/qzFrame.h"
#include "windows/qzKeyCodes.h"
#include "windows/qzWindow.h"

using scripttest::scriptErrors;

// Covers the turning of style texts into flag bits and of key names into codes and back.
// ParseStyleFlags is tried on whole texts first, then the sorted table behind the names, the
// splitting of a text by NextStyleFlagName, and last the key names. Unknown style names are
// reported on the script error stream, which the first test reads through scriptErrors; the later
// tests look only at returned values and need no engine.
TEST_CASE("style texts give the OR of their names")
{
    // Starting the engine installs the sink that brings the reports into scriptErrors.
    scripttest::Engine engine;
    struct {
        const char* text;
        // For example qzCAPTION is 0x20000000 and qzSYSTEM_MENU 0x800, together 0x20000800.
        unsigned long value;
        const char* written;
    } cases[] = {
        {"qzCAPTION|qzSYSTEM_MENU", 0x20000800, ""},
        {"qzCAPTION, qzSYSTEM_MENU", 0x20000800, ""},
        {"qzCAPTION qzSYSTEM_MENU", 0x20000800, ""},
        {"qzCAPTION | , qzSYSTEM_MENU  ", 0x20000800, ""},
        {"qzDEFAULT_FRAME", 0x20001E40, ""},
        {"qzYES_NO|qzCANCEL", 6, ""},
        {"qzVSCROLL|qzHSCROLL", 0xC0000000, ""},
        // A leading separator copies no name: nothing is parsed.
        {" qzCAPTION", 0, ""},
        // Any other character ends the parse there.
        {"qzCAPTION-qzBORDER", 0x20000000, ""},
        {"qzCAPTION|qzNOSUCH", 0x20000000, "Unrecognised flag qzNOSUCH\n"},
        {"12", 0, "Unrecognised flag 12\n"},
        {"qzcaption", 0, "Unrecognised flag qzcaption\n"},
        // The first and the last names of the sorted table.
        {"MM_ANISOTROPIC", 8, ""},
        {"qzYES_NO", 2, ""},
        {"", 0, ""},
    };
    for (auto& c : cases) {
        CAPTURE(c.text);
        scriptErrors.clear();
        // Compared unsigned, because flags such as 0xC0000000 use the top bit and would be
        // negative in a 32-bit long.
        CHECK((unsigned long)ParseStyleFlags(c.text) == c.value);
        CHECK(scriptErrors == c.written);
    }
    CHECK(ParseStyleFlags(nullptr) == 0);
    // A name of any length is looked up whole.
    std::string longName(400, 'q');
    scriptErrors.clear();
    // The result 1 comes from qzOK: an unknown name is reported and skipped, and parsing goes on.
    CHECK(ParseStyleFlags((longName + "|qzOK").c_str()) == 1);
    CHECK(scriptErrors == "Unrecognised flag " + longName + "\n");
}

TEST_CASE("the style table is sorted byte-wise, every name is found, and the values are the library's")
{
    int count = 0;
    const ScriptNamedValue* table = StyleFlagTable(&count);
    CHECK(count == 186);
    CHECK(std::string(table[0].name) == "MM_ANISOTROPIC");
    CHECK(std::string(table[count - 1].name) == "qzYES_NO");
    for (int i = 0; i < count; i++) {
        CAPTURE(table[i].name);
        // Equal neighbours are allowed, but the lookup below must then give the same value for
        // both.
        if (i > 0)
            CHECK(strcmp(table[i - 1].name, table[i].name) <= 0);
        // A marker, so that a lookup which succeeds without storing a value shows up.
        unsigned long value = 0xDEAD;
        CHECK(FindNamedValue(table[i].name, &value, table, count));
        CHECK(value == table[i].value);
    }
    unsigned long value = 0;
    // Misses before the first entry, after the last, and one letter short of or beyond a real
    // name, so a prefix must not count as a match.
    for (const char* missing : {"", "A", "MM_A", "qzZZZ", "zz", "qzCAPTIO", "qzCAPTIONS"}) {
        CAPTURE(missing);
        CHECK_FALSE(FindNamedValue(missing, &value, table, count));
    }
    CHECK_FALSE(FindNamedValue(nullptr, &value, table, count));
    // Scripts hand the values straight to the library.
    struct {
        const char* name;
        unsigned long library;
    } library[] = {{"qzCAPTION", qzCAPTION},       {"qzVSCROLL", qzVSCROLL},   {"qzDEFAULT_FRAME", qzDEFAULT_FRAME},
                   {"qzTE_READONLY", qzTE_READONLY}, {"qzSOLID", qzSOLID},       {"qzYES_NO", qzYES_NO},
                   {"qzBITMAP_TYPE_ANY", qzBITMAP_TYPE_ANY}};
    for (auto& l : library) {
        CAPTURE(l.name);
        CHECK((unsigned long)ParseStyleFlags(l.name) == l.library);
    }
}

TEST_CASE("the next name and its position")
{
    // Kept by the caller and moved on by each call, so one text is walked by repeated calls.
    int position = 0;
    const char* text = "qzA | qzB,qzC";
    CHECK(std::string(NextStyleFlagName(text, &position)) == "qzA");
    // The separators are skipped along with the name: in "qzA | qzB,qzC" index 6 is the q of qzB.
    CHECK(position == 6);
    CHECK(std::string(NextStyleFlagName(text, &position)) == "qzB");
    CHECK(std::string(NextStyleFlagName(text, &position)) == "qzC");
    CHECK(NextStyleFlagName(text, &position) == nullptr);
    CHECK(NextStyleFlagName(nullptr, &position) == nullptr);
}

TEST_CASE("key codes by name and names by code")
{
    // The numbers run on within a group: QZK_NUMPAD0 at 325 puts QZK_NUMPAD9 at 334, and QZK_F1 at
    // 341 puts QZK_F24 at 364.
    struct {
        long code;
        const char* name;
    } cases[] = {{8, "QZK_BACK"},        {127, "QZK_DELETE"},  {300, "QZK_START"},    {301, "QZK_LBUTTON"},
                 {311, "QZK_PRIOR"},     {325, "QZK_NUMPAD0"}, {334, "QZK_NUMPAD9"},  {341, "QZK_F1"},
                 {364, "QZK_F24"},       {365, "QZK_NUMLOCK"}, {366, "QZK_SCROLL"}};
    for (auto& c : cases) {
        CAPTURE(c.code);
        // Stops the test on null, from which no std::string may be built.
        REQUIRE(KeyCodeToName(c.code) != nullptr);
        CHECK(std::string(KeyCodeToName(c.code)) == c.name);
        CHECK(KeyNameToCode(c.name) == c.code);
    }
    // 97 is the letter a, which has no key name; 367 is one past QZK_SCROLL.
    CHECK(KeyCodeToName(97) == nullptr);
    CHECK(KeyCodeToName(367) == nullptr);
    CHECK(KeyNameToCode("QZK_F25") == -1);
    CHECK(KeyNameToCode(nullptr) == -1);
    // Every code from the start to the scroll lock has its name.
    for (long code = QZK_START; code <= QZK_SCROLL; code++)
        CHECK(KeyCodeToName(code) != nullptr);
}
