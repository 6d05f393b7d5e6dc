// The key-code mapping both ways and the splitting of the command line into the argument list.
#include <doctest/doctest.h>

#include "windows/qzApp.h"
#include "windows/qzKeyCodes.h"

#include <windows.h>

#include <string>
#include <vector>

TEST_CASE("virtual keys map to the library's key codes")
{
    // A code of 0 stands for a key that has no library code, so the rows for letters, digits and
    // caps lock expect 0 and not the character.
    struct Case {
        int vk;
        int code;
    };
    const Case cases[] = {
        {VK_CANCEL, QZK_CANCEL},   {VK_BACK, 8},           {VK_TAB, 9},
        {VK_RETURN, 13},           {VK_ESCAPE, 27},        {VK_SPACE, 32},
        {VK_CLEAR, 305},           {VK_SHIFT, 306},        {VK_CONTROL, 307},
        {VK_MENU, 308},            {VK_PAUSE, 309},        {VK_PRIOR, 311},
        {VK_NEXT, 312},            {VK_END, 313},          {VK_HOME, 314},
        {VK_LEFT, 315},            {VK_UP, 316},           {VK_RIGHT, 317},
        {VK_DOWN, 318},            {VK_SELECT, 319},       {VK_PRINT, 320},
        {VK_EXECUTE, 321},         {VK_INSERT, 323},       {VK_DELETE, QZK_DELETE},
        {VK_HELP, 324},            {VK_NUMPAD0, 325},      {VK_NUMPAD9, 334},
        {VK_MULTIPLY, 335},        {VK_ADD, 336},          {VK_SUBTRACT, 338},
        {VK_DECIMAL, 339},         {VK_DIVIDE, 340},       {VK_F1, 341},
        {VK_F12, 352},             {VK_F24, 364},          {VK_NUMLOCK, 365},
        {VK_SCROLL, 366},
        // No key code: letters, digits, caps lock, print screen, the separator key.
        {'A', 0},                  {'0', 0},               {VK_CAPITAL, 0},
        {VK_SNAPSHOT, 0},          {VK_SEPARATOR, 0},      {VK_LBUTTON, 0},
    };
    for (const Case& c : cases) {
        INFO("virtual key " << c.vk);
        CHECK(qzKeyCodeFromVirtualKey(c.vk) == c.code);
    }
    // The named codes that no virtual key reaches keep their numbers.
    CHECK(QZK_START == 300);
    // These three numbers are the gaps in the table above: 309 is followed by 311, 321 by 323 and
    // 336 by 338, and the keys that would fill them map to 0.
    CHECK(QZK_CAPITAL == 310);
    CHECK(QZK_SNAPSHOT == 322);
    CHECK(QZK_SEPARATOR == 337);
    CHECK(QZK_SCROLL == 366);
}

TEST_CASE("key codes map back to virtual keys for special keys only")
{
    // Starting at -1, a value that is neither TRUE nor FALSE, makes the first check fail if the
    // call leaves the flag unwritten.
    int isVirtual = -1;
    CHECK(qzVirtualKeyFromKeyCode(QZK_DELETE, &isVirtual) == VK_DELETE);
    CHECK(isVirtual == TRUE);
    CHECK(qzVirtualKeyFromKeyCode(65, &isVirtual) == 65);
    CHECK(isVirtual == FALSE);
    // Return comes back as the plain character 13, so the flag is FALSE although VK_RETURN has the
    // same number.
    CHECK(qzVirtualKeyFromKeyCode(QZK_RETURN, &isVirtual) == 13);
    CHECK(isVirtual == FALSE);
    // Every special key code that a virtual key produces goes back to that key.
    for (int vk = 1; vk < 256; vk++) {
        int code = qzKeyCodeFromVirtualKey(vk);
        // Skips keys without a code and those that give plain characters such as 8 or 32, which
        // come back unflagged. QZK_DELETE is tested by name so that the range test cannot drop it.
        if (code < 300 && code != QZK_DELETE)
            continue;
        INFO("virtual key " << vk);
        // This also demands that no two virtual keys share a special code: were VK_LSHIFT to give
        // 306 as VK_SHIFT does, one of the two would fail to come back.
        CHECK(qzVirtualKeyFromKeyCode(code, &isVirtual) == vk);
        CHECK(isVirtual == TRUE);
    }
    // A code that no virtual key produces is returned unchanged and unflagged, as a character is.
    CHECK(qzVirtualKeyFromKeyCode(QZK_CAPITAL, &isVirtual) == QZK_CAPITAL);
    CHECK(isVirtual == FALSE);
}

static std::vector<std::string> Split(const char* line)
{
    int count = -1;
    char** argv = qzBuildArguments("C:\\morva\\morva.exe", line, &count);
    std::vector<std::string> words;
    for (int i = 0; i < count; i++)
        words.push_back(argv[i] ? argv[i] : "<null>");
    // The list ends in a null pointer after the last counted entry, which has to be read before
    // the list is freed. The words were copied into strings for the same reason.
    CHECK(argv[count] == nullptr);
    qzFreeArguments(argv);
    return words;
}

TEST_CASE("the command line is split at blanks, tabs and line ends, quotes read as Windows reads them")
{
    using V = std::vector<std::string>;
    // Has to equal the module path that Split passes, since that path is entry 0 of each result.
    const char* exe = "C:\\morva\\morva.exe";
    CHECK(Split("") == V{exe});
    CHECK(Split(nullptr) == V{exe});
    CHECK(Split("   \t\r\n ") == V{exe});
    CHECK(Split("-f index.ind") == V{exe, "-f", "index.ind"});
    CHECK(Split("  a\t\tb\r\nc  ") == V{exe, "a", "b", "c"});
    // The shell passes a file it opens quoted: the quotes go, the blanks inside stay.
    struct {
        const char* line;
        // Expected words without the module path, which the loop puts in front. In the C:\dir row
        // with a closing quote, the two backslashes before that quote halve to one and the quote
        // still closes.
        V words;
    } rows[] = {
        {"\"C:\\x\\p.mpk\"", {"C:\\x\\p.mpk"}},
        {"\"my file.ind\" x", {"my file.ind", "x"}},
        {"-f \"C:\\My Files\\a.ind\" -level 2", {"-f", "C:\\My Files\\a.ind", "-level", "2"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"\"unclosed quote", {"unclosed quote"}},
        // Backslashes are literal except before a quote: pairs halve, an odd one quotes it.
        {"C:\\dir\\ x", {"C:\\dir\\", "x"}},
        {"a\\\\b", {"a\\\\b"}},
        {"\\\"q\\\"", {"\"q\""}},
        {"\"C:\\dir\\\\\" y", {"C:\\dir\\", "y"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"'q' \\\"", {"'q'", "\""}},
    };
    for (const auto& row : rows) {
        std::string line = row.line;
        CAPTURE(line);
        V expected{exe};
        expected.insert(expected.end(), row.words.begin(), row.words.end());
        CHECK(Split(row.line) == expected);
    }
}

TEST_CASE("the argument list keeps room for 50 entries and drops further words")
{
    std::string line;
    for (int i = 1; i <= 60; i++)
        line += "w" + std::to_string(i) + " ";
    int count = 0;
    char** argv = qzBuildArguments("m.exe", line.c_str(), &count);
    // The 50 entries include the closing null: the module path and w1 to w48 make 49, entry 49 is
    // the null, and w49 to w60 are dropped.
    CHECK(count == 49);
    CHECK(std::string(argv[48]) == "w48");
    CHECK(argv[49] == nullptr);
    // Frees the first list before argv is reused for the second.
    qzFreeArguments(argv);

    // The module path is cut to 199 characters.
    std::string path(300, 'p');
    argv = qzBuildArguments(path.c_str(), "", &count);
    CHECK(std::string(argv[0]).size() == 199);
    qzFreeArguments(argv);
}
