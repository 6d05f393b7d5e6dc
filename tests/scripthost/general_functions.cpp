// The general script functions of strings and numbers, the system, files and profile entries,
// native windows, sound, the instance table and the fact test, called from scripts.
#include "script_fixture.h"

#include <mmsystem.h>

#include <string>
#include <vector>

#include "foundation/qzString.h"
#include "scripthost/GeneralScriptFunctions.h"
#include "foundation/qzSysUtils.h"
#include "support/test_paths.h"
#include "general_counts.h"
#include "support/wrong_counts.h"

using scripttest::engineErr;
using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

// A path that can stand inside a script string: backslashes escape there.
std::string ScriptPath(std::string path)
{
    // The string came in by value, so the caller's copy keeps its backslashes for the C++ file
    // helpers. A path such as C:\tmp\made becomes C:/tmp/made; left alone, the engine would take
    // each backslash as an escape and drop it from the path.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The text of a multifield answer: its elements as the engine prints them, strings quoted.
std::string Elements(const std::string& expression)
{
    // Quotes stand around strings and not around symbols, so a comparison with this text also
    // tests the type of the elements. An empty multifield gives the empty string.
    return Text(("(implode$ " + expression + ")").c_str());
}

// The last message of the application's range a window of the test received.
UINT lastMessage = 0;
// The two parameters belong to the message in lastMessage; RecordingProc sets the three together.
WPARAM lastFirst = 0;
LPARAM lastSecond = 0;
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM first, LPARAM second)
{
    // WM_USER is 1024. The show, move, size and close messages lie below it, so the other calls of
    // the window test do not overwrite the recorded message.
    if (message >= WM_USER) {
        lastMessage = message;
        lastFirst = first;
        lastSecond = second;
    }
    // Recorded messages are passed on as well. The default handling is needed for the window to
    // exist at all: a procedure that answered 0 to WM_NCCREATE would make CreateWindowExA fail.
    return DefWindowProcA(window, message, first, second);
}

}  // namespace

TEST_CASE("conversions between strings, symbols and numbers")
{
    scripttest::Engine engine;
    struct Case {
        const char* expression;
        const char* answer;
    };
    // Numeric answers are wrapped in str-cat because Text compares text. Parsing skips leading
    // blanks and stops at the first character that does not fit: "3.25abc" gives 3.25, "12.9" as
    // an integer stops at the point and gives 12, and "0x10" gives 0 because the x ends the
    // number. Floats are written with four decimals, so -0.00004 rounds to zero but keeps its
    // sign.
    const Case cases[] = {
        {"(long-to-string 42)", "42"},
        {"(long-to-string -7)", "-7"},
        {"(float-to-string 2.5)", "2.5000"},
        {"(float-to-string -0.00004)", "-0.0000"},
        {"(symbol-to-string abc)", "abc"},
        {"(string-to-symbol \"two words\")", "two words"},
        {"(str-cat (string-to-float \"3.25abc\"))", "3.25"},
        {"(str-cat (string-to-float \"  -1.5e2 units\"))", "-150.0"},
        {"(str-cat (string-to-float \"0x10\"))", "0.0"},
        {"(str-cat (string-to-float \"none\"))", "0.0"},
        {"(str-cat (string-to-long \"  -17x\"))", "-17"},
        {"(str-cat (string-to-long \"12.9\"))", "12"},
        {"(str-cat (string-to-long \"abc\"))", "0"},
        // Script integers are 32 bits: a longer number is held at the bound.
        {"(str-cat (string-to-long \"99999999999\"))", "2147483647"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.expression));
        CHECK(Text(c.expression) == c.answer);
    }
    // A symbol and a string with the same characters look alike in the table above, so the type of
    // the answer is asked separately.
    CHECK(Text("(type (string-to-symbol \"x\"))") == "SYMBOL");
    CHECK(Text("(type (symbol-to-string x))") == "STRING");
    // Text without a number, such as "none" or "abc", is not reported as an error: the script gets
    // 0 and cannot tell it from a real zero.
    CHECK(scriptErrors.empty());

    // A number far too long for a fixed buffer comes out whole.
    std::string big = Text("(float-to-string 1e300)");
    // 1e300 has 301 digits before the point; the point and four decimals add 5, which makes 306
    // characters.
    CHECK(big.size() == 301 + 5);
    CHECK(big.substr(0, 4) == "1000");
    CHECK(big.substr(big.size() - 5) == ".0000");
}

TEST_CASE("conversions: a wrong count writes the engine's message, then the function's own")
{
    scripttest::Engine engine;
    struct Case {
        const char* expression;
        const char* message;
    };
    // The engine stops the evaluation around a call whose count is wrong: the messages are what
    // shows.
    const Case cases[] = {
        {"(long-to-string)", "Error in long-to-string: one integer argument required.\n"},
        {"(float-to-string 1.0 2.0)", "Error in float-to-string: one floating point argument required.\n"},
        {"(string-to-symbol)", "Error in string-to-symbol: one string argument required.\n"},
        {"(symbol-to-string a b)", "Error in symbol-to-string: one symbol argument required.\n"},
        {"(string-to-long)", "Error in string-to-long: one string argument required.\n"},
        {"(string-to-float)", "Error in string-to-float: one string argument required.\n"},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.expression));
        // Both texts are compared per call, so what the previous row wrote has to go first; the
        // check for the function's own message is an exact match.
        engine.Clear();
        EvaluateScriptCommand(c.expression);
        // The engine's complaint and the function's own line arrive in different texts: engineErr
        // holds the first, scriptErrors the second. The engine's is only searched for its fixed
        // part, since the wording around it is not the matter of this test.
        CHECK(engineErr.find("expected exactly 1 argument") != std::string::npos);
        CHECK(scriptErrors == c.message);
    }
}

TEST_CASE("string-sort: byte order, every element a string; wrong arguments give an empty multifield")
{
    scripttest::Engine engine;
    // The input holds symbols, yet the answer is quoted: the elements come back as strings.
    // Capital A (65) sorts before small b (98) by its byte value.
    CHECK(Elements("(string-sort (create$ b A c))") == "\"A\" \"b\" \"c\"");
    CHECK(Elements("(string-sort (create$ \"b\" \"A\" \"c\"))") == "\"A\" \"b\" \"c\"");
    CHECK(Elements("(string-sort (create$))") == "");
    CHECK(scriptErrors.empty());

    struct Case {
        const char* expression;
        const char* message;
    };
    // The message counts elements from 1, so the integer in (create$ b 1 c) is element 2. One bad
    // element fails the whole sort; no partly sorted list comes back.
    const Case failures[] = {
        {"(string-sort (create$ b 1 c))", "Error in string-sort: multifield element 2 must be a string or symbol.\n"},
        {"(string-sort abc)", "Error in string-sort: 1st argument must be a multifield of strings or symbols.\n"},
    };
    for (const Case& c : failures) {
        INFO(std::string(c.expression));
        engine.Clear();
        // length$ needs a multifield, so the 0 shows that the failure value has the right type and
        // is empty. A script that walks over the answer simply finds no elements.
        CHECK(Integer((std::string("(length$ ") + c.expression + ")").c_str()) == 0);
        CHECK(scriptErrors == c.message);
    }
    engine.Clear();
    // A call without arguments gets the same line as one whose argument is of the wrong type. The
    // answer is not looked at here, only the message.
    EvaluateScriptCommand("(string-sort)");
    CHECK(scriptErrors == "Error in string-sort: 1st argument must be a multifield of strings or symbols.\n");
}

TEST_CASE("system: the fixed platform, the system's kind by name, and the debugger text taken as data")
{
    scripttest::Engine engine;
    CHECK(Text("(get-platform)") == "Windows 3.1");
    std::string kind = Text("(get-os-version)");
    // The answer depends on the system the test runs on, so each of the four names is accepted.
    // The extra parentheses are needed: doctest cannot take apart an expression joined with ||,
    // and they hand it over as one Bool.
    CHECK((kind == "qzWINDOWS_NT" || kind == "qzWIN95" || kind == "qzWINDOWS" || kind == "qzWIN32S"));
    CHECK(Integer("(yield)") == 1);
    CHECK(Integer("(sleep 0)") == 1);
    // A format directive in the text stays text.
    CHECK(Integer("(debug-msg \"100%s done %n\")") == 1);
    CHECK(Integer("(execute \"\")") == 0);
}

TEST_CASE("files, directories and profile entries")
{
    scripttest::Engine engine;
    std::string dir = morvatest::ScratchDir("script_files");
    // The directory has two spellings: sub, with forward slashes, goes into script text, while the
    // C++ helpers below use dir with backslashes. Both name the same place.
    std::string sub = ScriptPath(dir + "\\made");
    auto call = [](const std::string& text) { return Integer(text.c_str()); };

    // This needs a scratch directory without "made" in it; a leftover from an earlier run would
    // fail here, before mkdir is tried.
    CHECK(call("(dir-exists \"" + sub + "\")") == 0);
    CHECK(call("(mkdir \"" + sub + "\")") == 1);
    CHECK(call("(dir-exists \"" + sub + "\")") == 1);
    // The file is written from C++ and then looked for by the script; the copy further down is
    // made by the script and read back from C++. Each side is thus checked against the other and
    // not against itself.
    REQUIRE(morvatest::WriteFile(dir + "\\made\\a.txt", "alpha"));
    CHECK(call("(file-exists \"" + sub + "/a.txt\")") == 1);
    CHECK(call("(copy-file \"" + sub + "/a.txt\" \"" + sub + "/b.txt\")") == 1);
    CHECK(morvatest::ReadFile(dir + "\\made\\b.txt") == "alpha");
    // A missing source makes the copy answer 0.
    CHECK(call("(copy-file \"" + sub + "/none.txt\" \"" + sub + "/c.txt\")") == 0);
    // Not empty: the directory stays.
    CHECK(call("(rmdir \"" + sub + "\")") == 0);

    char before[1000];
    // The working directory belongs to the whole process. It is saved here and put back below, or
    // later tests that use relative paths would run inside the scratch directory.
    qzGetWorkingDirectory(before, sizeof before);
    CHECK(call("(chdir \"" + sub + "\")") == 1);
    // The bare name is found only if chdir really changed the directory; the 1 it answered would
    // not prove that alone.
    CHECK(call("(file-exists \"b.txt\")") == 1);
    CHECK(call("(chdir \"" + sub + "/none\")") == 0);
    CHECK(qzSetWorkingDirectory(before));

    std::string ini = ScriptPath(dir + "\\settings.ini");
    // The arguments are section, key, value and file. The file is given with its full path, as the
    // Windows profile calls look for a bare name in the Windows directory.
    CHECK(call("(write-resource \"Morva\" \"colour\" \"blue\" \"" + ini + "\")") == 1);
    CHECK(Text(("(get-resource \"Morva\" \"colour\" \"" + ini + "\")").c_str()) == "blue");
    // A key that is not there gives the empty string, so a script cannot tell a missing entry from
    // an empty one.
    CHECK(Text(("(get-resource \"Morva\" \"missing\" \"" + ini + "\")").c_str()) == "");
    // Reading the file itself shows that the entry reached the disk; get-resource alone could be
    // answered from a cache.
    CHECK(morvatest::ReadFile(dir + "\\settings.ini").find("colour=blue") != std::string::npos);
    // Section and key are the least the function takes, so the section alone is refused by the
    // engine's count check.
    EvaluateScriptCommand("(get-resource \"Morva\")");
    CHECK(engineErr.find("expected at least 2 argument") != std::string::npos);
}

TEST_CASE("mci-send-string: the empty string, or the system's text for the failure")
{
    scripttest::Engine engine;
    struct Case {
        const char* command;
    };
    // No sound device here: playing a missing file and an unknown command both fail.
    const char* commands[] = {"play C:/no/such/sound.wav wait", "frobnicate everything"};
    for (const char* command : commands) {
        INFO(std::string(command));
        // The same command goes to the system directly first, and its error text becomes the
        // expected answer. The test therefore holds in whatever language Windows words its
        // messages.
        MCIERROR code = mciSendStringA(command, nullptr, 0, nullptr);
        // Without a failure there would be no error text to compare, so a command that succeeds
        // ends the test here.
        REQUIRE(code != 0);
        char expected[1001] = "";
        REQUIRE(mciGetErrorStringA(code, expected, 1000));
        CHECK(Text((std::string("(mci-send-string \"") + command + "\")").c_str()) == expected);
    }
}

TEST_CASE("native windows: a window of the test found, shown, hidden, moved, iconised, sent messages and closed")
{
    scripttest::Engine engine;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "MorvaHwndTest";
    RegisterClassA(&windowClass);
    // The style lacks WS_VISIBLE, so the window starts hidden and the first visibility check below
    // can only pass through hwnd-show.
    HWND window = CreateWindowExA(0, "MorvaHwndTest", "hwnd test window", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    REQUIRE(window);
    // Scripts carry a window handle as a plain integer. Going through intptr_t keeps the
    // conversion from pointer to number well defined in width, and %lld then writes it into the
    // call.
    long long handle = (long long)(intptr_t)window;
    auto call = [&](const char* format) { return Integer(qzString(format, handle)); };

    CHECK(Integer("(hwnd-find \"hwnd test window\")") == handle);
    CHECK(Integer("(hwnd-find \"no window has this title\")") == 0);
    // Without a second argument the window is shown; with one, 0 hides it and 1 shows it.
    CHECK(call("(hwnd-show %lld)") == 1);
    CHECK(IsWindowVisible(window));
    // Only the effect of hiding is checked, not the answer; the same goes for the showing that
    // follows.
    call("(hwnd-show %lld 0)");
    CHECK(!IsWindowVisible(window));
    call("(hwnd-show %lld 1)");
    // The four numbers are left, top, width and height: the window must start at 30, 40 and its
    // right edge lie 150 further on. Read as a corner, 150 would give a width of 120.
    CHECK(call("(hwnd-move %lld 30 40 150 90)") == 1);
    RECT r;
    GetWindowRect(window, &r);
    CHECK(r.left == 30);
    CHECK(r.top == 40);
    CHECK(r.right - r.left == 150);
    CHECK(call("(hwnd-refresh %lld)") == 1);
    CHECK(call("(hwnd-iconize %lld)") == 1);
    CHECK(IsIconic(window));
    // A second argument of 0 undoes the iconising, in the same way as 0 reverses hwnd-show.
    CHECK(call("(hwnd-iconize %lld 0)") == 1);
    CHECK(!IsIconic(window));
    // 1025 is WM_USER + 1, the lowest range RecordingProc keeps. The test runs no message loop
    // before it reads the record, so the message must have been handled by the time the call
    // returns.
    CHECK(call("(hwnd-send-message %lld 1025 7 99)") == 1);
    CHECK(lastMessage == WM_USER + 1);
    CHECK(lastFirst == 7);
    CHECK(lastSecond == 99);
    CHECK(call("(hwnd-quit %lld)") == 1);
    CHECK(!IsWindow(window));

    // A null handle does nothing and answers 0.
    const char* nulls[] = {"(hwnd-show 0)",    "(hwnd-show 0 0)",  "(hwnd-iconize 0)",
                           "(hwnd-refresh 0)", "(hwnd-move 0 1 2 3 4)", "(hwnd-send-message 0 1025 0 0)",
                           "(hwnd-quit 0)"};
    for (const char* text : nulls) {
        INFO(std::string(text));
        CHECK(Integer(text) == 0);
    }
}

TEST_CASE("the instance table: entries stand behind each other under one key")
{
    scripttest::Engine engine;
    // An instance may be named by a symbol or by a string; both kinds are entered under key 5, and
    // the second does not replace the first.
    CHECK(Integer("(instance-table-add-entry 5 first)") == 1);
    CHECK(Integer("(instance-table-add-entry 5 \"second\")") == 1);
    CHECK(Integer("(instance-table-add-entry 6 sixth)") == 1);
    // The integer 8 is neither symbol nor string, so nothing is entered and key 7 answers with an
    // empty name.
    EvaluateScriptCommand("(instance-table-add-entry 7 8)");
    CHECK(Text("(str-cat (instance-table-get-instance 7))") == "");
    // The answer is an instance name, not a symbol or string, which is why the other checks pass
    // it through str-cat before comparing.
    CHECK(Text("(instance-namep (instance-table-get-instance 5))") == "TRUE");
    CHECK(Text("(str-cat (instance-table-get-instance 5))") == "first");
    // Deleting takes away the entry that is currently found, the oldest one: "first" goes and
    // "second" becomes visible. The third delete finds the key empty and answers 0.
    CHECK(Integer("(instance-table-delete-entry 5)") == 1);
    CHECK(Text("(str-cat (instance-table-get-instance 5))") == "second");
    CHECK(Integer("(instance-table-delete-entry 5)") == 1);
    CHECK(Integer("(instance-table-delete-entry 5)") == 0);
    CHECK(Text("(str-cat (instance-table-get-instance 5))") == "");
    CHECK(Text("(str-cat (instance-table-get-instance 6))") == "sixth");
    // This takes out the last entry made here, so none stays behind for later tests.
    CHECK(Integer("(instance-table-delete-entry 6)") == 1);
}

TEST_CASE("fact-string-existp: the fact list is asked, nothing is asserted")
{
    scripttest::Engine engine;
    EvaluateScriptCommand("(deftemplate reading (slot sensor) (multislot values))");
    struct Case {
        const char* fact;
        const char* before;
        const char* after;
    };
    // A match must be exact. (a b) and (a b c d) differ in length from the asserted (a b c), the
    // string "b" is not the symbol b, and 3.0 is not 3. For a template the order of the slots does
    // not matter, but each slot's values must agree in full.
    const Case cases[] = {
        {"(a b c)", "FALSE", "TRUE"},
        {"(a b)", "FALSE", "FALSE"},
        {"(a b c d)", "FALSE", "FALSE"},
        {"(a \"b\" c)", "FALSE", "FALSE"},
        {"(count 3)", "FALSE", "TRUE"},
        {"(count 3.0)", "FALSE", "FALSE"},
        {"(reading (sensor s1) (values 1 2.5 x))", "FALSE", "TRUE"},
        {"(reading (values 1 2.5 x) (sensor s1))", "FALSE", "TRUE"},
        {"(reading (sensor s1) (values 1 2.5))", "FALSE", "FALSE"},
        {"(reading (sensor s2) (values 1 2.5 x))", "FALSE", "FALSE"},
        // A text that does not parse is no fact: the engine says why, the answer is FALSE.
        {"(a b", "FALSE", "FALSE"},
        {"a b c", "FALSE", "FALSE"},
    };
    // The fact stands inside a script string, so its own quotes have to be escaped: without
    // QuoteScriptText the fact (a "b" c) would end the string at its first inner quote.
    auto ask = [](const char* fact) {
        return Text((std::string("(fact-string-existp \"") + QuoteScriptText(fact).Chars() + "\")").c_str());
    };
    for (const Case& c : cases) {
        INFO(std::string(c.fact));
        CHECK(ask(c.fact) == c.before);
    }
    // The count is taken relative to this point, so it does not matter which facts the engine
    // holds after it is cleared.
    long factsBefore = Integer("(length$ (get-fact-list))");
    EvaluateScriptCommand("(assert (a b c))");
    EvaluateScriptCommand("(assert (count 3))");
    EvaluateScriptCommand("(assert (reading (sensor s1) (values 1 2.5 x)))");
    for (const Case& c : cases) {
        INFO(std::string(c.fact));
        CHECK(ask(c.fact) == c.after);
    }
    // The second round of questions lies between the two counts, so only the three asserts may
    // have added facts; a question that asserted its text would push the number higher.
    CHECK(Integer("(length$ (get-fact-list))") == factsBefore + 3);
}

namespace {

// Reads argument 1 with -7 as the default, a value that no row passes itself, so that answer can
// only come from the missing argument.
long ReadOptional(void* env) { return OptionalInteger(env, 1, -7); }

}  // namespace

TEST_CASE("optional integer arguments: the default when left out, held at the ends of 32 bits beyond them")
{
    scripttest::Engine engine;
    // The 'l' declares a long answer. No argument restriction is given, so the engine lets the
    // call without arguments through and OptionalInteger gets to supply the default.
    EnvDefineFunction2(ScriptEnvironment(), "read-optional", 'l', PTIEF ReadOptional, "ReadOptional", nullptr);
    // The engine's integers are wider than 32 bits, so 4294967297 arrives whole. Cut to its low
    // half it would be 1; held at the bound it is 2147483647.
    struct {
        const char* call;
        long value;
    } rows[] = {
        {"(read-optional)", -7},
        {"(read-optional 5)", 5},
        {"(read-optional -2147483648)", INT32_MIN},
        {"(read-optional 4294967296)", INT32_MAX},  // its low 32 bits are 0: a flag would have cleared
        {"(read-optional 4294967297)", INT32_MAX},
        {"(read-optional -4294967296)", INT32_MIN},
    };
    for (const auto& row : rows) {
        CAPTURE(row.call);
        CHECK(Integer(row.call) == row.value);
    }
}

TEST_CASE("the general functions refuse a wrong argument count, naming their wrapper and answering their failure value")
{
    scripttest::Engine engine;
    // The conversions write their own line after the engine's complaint.
    morvatest::CheckWrongCounts(generalcounts::generalCounts, [] {
        // Both texts are joined, engine first, and emptied at once, so each call checked by
        // CheckWrongCounts is judged by its own messages alone.
        std::string text = engineErr + scriptErrors;
        engineErr.clear();
        scriptErrors.clear();
        return text;
    });
}
