// Script functions on calendar dates, run from a script as a user's script runs them.
#include "scripthost/script_fixture.h"

#include <cstdlib>
#include <new>
#include <string>

#include "bindings/ScriptBindings.h"
#include "foundation/qzDate.h"
#include "scripthost/GuiScriptFunctions.h"
#include "scripthost/ScriptObjectTable.h"

using scripttest::Integer;
using scripttest::scriptErrors;
using scripttest::Text;

namespace {

// Live heap blocks of a date's size, so a test can see dates being freed.
long liveDateSizedBlocks = 0;

// Constructing the one global object registers the bindings during static initialisation, so they
// are in place before a test case sets up its engine.
struct Installed {
    Installed() { InstallScriptBindings(); }
};
Installed installed;

struct Running {
    scripttest::Engine engine;
    // The engine is a member, so it already exists when this body evaluates the load command.
    Running()
    {
        EvaluateScriptCommand("(load \"" MORVA_BINDINGS_FIXTURES "/dates.clp\")");
        engine.Clear();
    }
    // Empties the fixture's log after reading it, so a later call returns only what was written
    // since.
    std::string Log()
    {
        std::string log = scripttest::Text("?*log*");
        EvaluateScriptCommand("(bind ?*log* \"\")");
        return log;
    }
};

// Call("date-le", 7, "8") gives "(date-le 7 8)"; without a rest the id is the only argument. The
// rest is pasted in unchanged, so a string argument must bring its own quotes.
std::string Call(const char* name, long id, const std::string& rest = "")
{
    return "(" + std::string(name) + " " + std::to_string(id) + (rest.empty() ? "" : " " + rest) + ")";
}

}  // namespace

// Replaces the global operator new for the whole test program, not just for dates.
void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would be taken for exhausted memory below, so at least one
    // byte is requested.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    // Only the size is compared, so a block of another type with the same size counts too. Tests
    // therefore compare two readings and allow some slack.
    if (size == sizeof(qzDate))
        ++liveDateSizedBlocks;
    return block;
}

// The size passed here must match the one given to operator new for the count to balance.
void operator delete(void* block, std::size_t size) noexcept
{
    if (block && size == sizeof(qzDate))
        --liveDateSizedBlocks;
    std::free(block);
}

// Without a size a date's block cannot be told from others, so the count stays as it is.
void operator delete(void* block) noexcept { std::free(block); }

TEST_CASE("dates are made from numbers, day numbers and text, and read back")
{
    Running run;
    struct Row {
        const char* expression;
        const char* value;
    };
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Written without leading zeros, as mdy-of writes its dates. The string must outlive the rows,
    // which keep a pointer to its characters.
    const std::string today = std::to_string(now.wMonth) + "/" + std::to_string(now.wDay) + "/" + std::to_string(now.wYear);
    // Weekdays count from Sunday as 1. days-between takes the second date from the first: March 1
    // less February 1 is 29 in the leap year 1996, 28 in 1995, and -28 with the dates swapped.
    const Row rows[] = {
        {"(weekday-of 12 25 1995)", "2"},  // a Monday
        {"(weekday-of 1 1 2000)", "7"},    // a Saturday
        {"(days-between 3 1 1996 2 1 1996)", "29"},
        {"(days-between 3 1 1995 2 1 1995)", "28"},
        {"(days-between 2 1 1995 3 1 1995)", "-28"},
        {"(leap 1900)", "0"},
        {"(leap 2000)", "1"},
        {"(leap 1996)", "1"},
        {"(leap 1500)", "1"},  // before the Gregorian reform every fourth year leaps
        {"(mdy-of (date-create-string \"12/25/1995\"))", "12/25/1995"},
        {"(mdy-of (date-create-string \"12-25-1995\"))", "12/25/1995"},
        {"(mdy-of (date-create-string \"today\"))", today.c_str()},
        {"(mdy-of (date-create-string \"TODAY\"))", today.c_str()},
        {"(mdy-of (date-create-julian (date-get-julian-date (date-create 7 4 1976))))", "7/4/1976"},
        {"(date-get-julian-date (date-create))", "0"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.expression);
        // str-cat turns integers and strings alike into text, so one table can hold both kinds of
        // result.
        CHECK(scripttest::Text(("(str-cat " + std::string(row.expression) + ")").c_str()) == row.value);
    }
    CHECK(scriptErrors == "");
}

TEST_CASE("new dates leave the given date alone; the self functions move it")
{
    Running run;
    EvaluateScriptCommand("(shifts)");
    // The first two entries pair a new date with the untouched 12/15/1995: 20 days on is 1/4/1996,
    // 15 days back is 11/30/1995. In the last entry, 41 is the day of the year of 2/10/1996, 31 +
    // 10.
    CHECK(run.Log() == "1/4/1996 12/15/1995;"
                       "11/30/1995 12/15/1995;"
                       "1 1/4/1996;"
                       "1 12/15/1995;"
                       "1 1/15/1996;"
                       "1 1/1/1996;"
                       "1 1/1/2000;"
                       "1 0;"
                       "1 2/10/1996;"
                       "2/1/1996 2/29/1996 1/1/1996 12/31/1996 2/10/1996;"
                       "29 41 5 6;");
    CHECK(scriptErrors == "");
}

TEST_CASE("comparisons of the same day and of the next")
{
    Running run;
    EvaluateScriptCommand("(compare-same-day)");
    // Six answers for equal days, then six for the next day. The first, fourth and sixth hold on
    // equal days; only the fourth holds in both groups, as less-or-equal does.
    CHECK(run.Log() == "1 0 0 1 0 1;0 1 1 1 0 0;");
}

TEST_CASE("display formats and options")
{
    Running run;
    long date = Integer("(date-create 12 25 1995)");
    CHECK(Integer(Call("date-set-format", date, "\"qzFULL\"").c_str()) == 1);
    std::string full = Text(Call("date-format", date).c_str());
    CAPTURE(full);
    // Only the parts are looked for, which leaves their order and separators open.
    for (const char* part : {"Monday", "December", "25", "1995"})
        CHECK(full.find(part) != std::string::npos);
    CHECK(Text(Call("date-get-day-of-week-name", date).c_str()) == "Monday");
    CHECK(Text(Call("date-get-month-name", date).c_str()) == "December");

    // An unknown format is refused and the format stays.
    CHECK(Integer(Call("date-set-format", date, "\"qzfull\"").c_str()) == 0);
    // Format names are matched by case: qzFULL was accepted above, qzfull is not.
    CHECK(scriptErrors == "Error in date-set-format: unrecognised format qzfull.\n");
    CHECK(Text(Call("date-format", date).c_str()) == full);
    scriptErrors.clear();
    CHECK(Integer(Call("date-set-option", date, "\"qzBOLD\" 1").c_str()) == 0);
    CHECK(scriptErrors == "Error in date-set-option: unrecognised option qzBOLD.\n");

    CHECK(Integer(Call("date-set-option", date, "\"qzDATE_ABBR\" 1").c_str()) == 1);
    CHECK(Text(Call("date-get-month-name", date).c_str()) == "Dec");
    CHECK(Integer(Call("date-set-option", date, "\"qzDATE_ABBR\" 0").c_str()) == 1);
    CHECK(Text(Call("date-get-month-name", date).c_str()) == "December");

    // An unknown date: only the could-not-find line, the name not looked at.
    scriptErrors.clear();
    CHECK(Integer("(date-set-format 99999 \"nonsense\")") == 0);
    CHECK(scriptErrors == "Error in date-set-format: could not find date 99999.\n");
    CHECK(Integer(Call("date-delete", date).c_str()) == 1);
}

TEST_CASE("missing dates, other objects and the wrong number of arguments")
{
    Running run;
    long date = Integer("(date-create 1 2 2003)");
    long other = Integer("(date-create 1 3 2003)");
    CHECK(Integer(Call("date-delete", date).c_str()) == 1);
    scriptErrors.clear();
    CHECK(Integer(Call("date-get-day", date).c_str()) == 0);
    CHECK(scriptErrors == "Error in date-get-day: could not find date " + std::to_string(date) + ".\n");
    scriptErrors.clear();
    // A function that returns text fails with an empty string, the others with 0. The errors are
    // not cleared between these three calls, so they pile up in call order.
    CHECK(Text(Call("date-format", date).c_str()) == "");
    CHECK(Integer(Call("date-add-days", date, "3").c_str()) == 0);
    CHECK(Integer(Call("date-delete", date).c_str()) == 0);
    CHECK(scriptErrors == "Error in date-format: could not find date " + std::to_string(date) +
                              ".\nError in date-add-days: could not find date " + std::to_string(date) +
                              ".\nError in date-delete: could not find date " + std::to_string(date) + ".\n");

    scriptErrors.clear();
    // The message names both ids in argument order, whichever of them is missing; the subtraction
    // below has the missing one second.
    CHECK(Integer(Call("date-le", date, std::to_string(other)).c_str()) == 0);
    CHECK(scriptErrors == "Error in date-le: could not find one or both dates " + std::to_string(date) + ", " +
                              std::to_string(other) + ".\n");
    scriptErrors.clear();
    CHECK(Integer(Call("date-subtract", other, std::to_string(date)).c_str()) == 0);
    CHECK(scriptErrors == "Error in date-subtract: could not find one or both dates " + std::to_string(other) +
                              ", " + std::to_string(date) + ".\n");

    // An id that belongs to another class gives two lines: the type error first, then the same
    // not-found line as an unused id.
    long pen = Integer("(pen-create 255 1 \"qzSOLID\")");
    scriptErrors.clear();
    CHECK(Integer(Call("date-get-year", pen).c_str()) == 0);
    CHECK(scriptErrors == "Type error: qzPen found where qzDate expected.\nError in date-get-year: could not find date " +
                              std::to_string(pen) + ".\n");

    // The engine's count message names the wrapper; the date is untouched.
    run.engine.Clear();
    // The number of days is left out. The engine refuses the call before the wrapper's own code
    // runs, so the script error text stays empty and the day stays 3.
    EvaluateScriptCommand(Call("date-add-self", other).c_str());
    CHECK(scripttest::engineErr.find("clipsDateAddSelf") != std::string::npos);
    CHECK(scriptErrors == "");
    CHECK(Integer(Call("date-get-day", other).c_str()) == 3);
    CHECK(Integer(Call("object-delete", other).c_str()) == 1);
    CHECK(Integer(Call("pen-delete", pen).c_str()) == 1);
}

TEST_CASE("a text of any length is read up to its 99th character")
{
    Running run;
    // The text is 8 + 200 = 208 characters long, but the date lies within the first 99, so cutting
    // the rest loses nothing.
    std::string text = "5/6/1997" + std::string(200, ' ');
    CHECK(Text(("(mdy-of (date-create-string \"" + text + "\"))").c_str()) == "5/6/1997");
}

TEST_CASE("deleting dates frees them, by either deleter")
{
    Running run;
    for (const char* deleter : {"date-delete", "object-delete"}) {
        CAPTURE(deleter);
        // A short run first, so that blocks allocated once and then kept are already in the count
        // taken next.
        EvaluateScriptCommand((std::string("(churn 5 ") + deleter + ")").c_str());
        long before = liveDateSizedBlocks;
        EvaluateScriptCommand((std::string("(churn 200 ") + deleter + ")").c_str());
        // Dates left behind by the 200 rounds would push the count far past 20; the slack is for
        // unrelated blocks of the same size.
        CHECK(liveDateSizedBlocks - before < 20);
        CHECK(scriptErrors == "");
    }
}
