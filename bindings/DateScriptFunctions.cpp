/*
 * Lets CLIPS scripts make, change, compare and read calendar dates held as qzDate objects. A
 * script holds only the id that EnterDate returned; the wrappers turn it back into an object
 * through DateArgument or, for two dates, TwoDates. Small templates share that lookup and the
 * result on failure, while a lambda supplies the one call that differs. Some operations leave the
 * date alone and enter a new one under its own id, others change the date in place and return 1.
 * Number functions return 0 on failure and text functions the empty symbol, so a 0 may be a
 * failure or a real answer. A date is freed here only by date-delete, so a script has to delete
 * the results of date arithmetic too.
 */
#include "bindings/DateScriptFunctions.h"

#include <cstring>

#include "foundation/qzDate.h"
#include "scripthost/ClipsEngine.h"
#include "scripthost/ScriptEngine.h"
#include "scripthost/ScriptErrorStream.h"
#include "scripthost/ScriptObjectTable.h"
#include "scripthost/ScriptStyleNames.h"

namespace {

// Names compared exactly, case included.
const ScriptNamedValue dateFormats[] = {
    {"qzMDY", 0}, {"qzDAY", 1}, {"qzMONTH", 2}, {"qzFULL", 3}, {"qzEUROPEAN", 4}};
// These values come from constants in qzDate.h, while the format numbers above are written out by
// hand and go unchanged to SetFormat, so they have to agree with the numbering qzDate uses.
const ScriptNamedValue dateOptions[] = {{"qzNO_CENTURY", qzDATE_OPTION_SHORT_YEAR},
                                        {"qzDATE_ABBR", qzDATE_OPTION_ABBREVIATE}};

// Taking the table by reference lets the compiler deduce its row count, so a table can grow
// without a separate size to keep in step. A null name matches no row. On FALSE the caller's value
// is left untouched.
template <int count> Bool LookupName(const ScriptNamedValue (&table)[count], const char* name, int* value)
{
    for (const ScriptNamedValue& row : table)
        if (name && strcmp(row.name, name) == 0) {
            *value = (int)row.value;
            return TRUE;
        }
    return FALSE;
}

// The date of the id, or null after "Error in <function>: could not find date <id>.".
qzDate* FindDate(long id, const char* function)
{
    // The cast relies on the class passed to the lookup: the table holds objects of other classes
    // as well, so the class argument and the cast type must stay the same.
    qzDate* date = (qzDate*)FindScriptObjectOfClass(id, QZ_CLASSINFO(qzDate));
    if (!date)
        scriptErrorStream << "Error in " << function << ": could not find date " << id << ".\n";
    return date;
}

// Objects entered here must come from new, because clipsDateDelete ends their life with delete.
long EnterDate(qzDate* date) { return AddScriptCreatedObject(date); }

// The date named by the first argument, after the argument-count check; null on either failure.
qzDate* DateArgument(void* env, const char* wrapper, int arguments, const char* function)
{
    // The expected count includes the id itself, so a wrapper taking an id and a number of days
    // passes 2. CLIPS prints its own message when the count is wrong, which is why nothing is
    // added here.
    if (EnvArgCountCheck(env, wrapper, EXACTLY, arguments) == -1)
        return nullptr;
    return FindDate(ScriptIdArgument(env, 1), function);
}

// ---- Creation and deletion ----

long clipsDateCreate(void* env)
{
    // The count is read rather than checked because the arguments are optional. With none, the
    // default constructor is used; otherwise the order is month, day, year, and missing ones are
    // passed as 0. For example, (date-create 5 12) calls qzDate(5, 12, 0). Arguments after the
    // third are ignored.
    int count = EnvRtnArgCount(env);
    if (count == 0)
        return EnterDate(new qzDate());
    int month = (int)EnvRtnLong(env, 1);
    int day = count >= 2 ? (int)EnvRtnLong(env, 2) : 0;
    int year = count >= 3 ? (int)EnvRtnLong(env, 3) : 0;
    return EnterDate(new qzDate(month, day, year));
}

long clipsDateCreateJulian(void* env)
{
    if (EnvArgCountCheck(env, "clipsDateCreateJulian", EXACTLY, 1) == -1)
        return 0;
    // The number is handed on as given; no range is checked here.
    return EnterDate(new qzDate((long)EnvRtnLong(env, 1)));
}

long clipsDateCreateString(void* env)
{
    if (EnvArgCountCheck(env, "clipsDateCreateString", EXACTLY, 1) == -1)
        return 0;
    // A missing text gives 0 with no message and no object entered.
    const char* text = EnvRtnLexeme(env, 1);
    if (!text)
        return 0;
    // Only the first 99 characters are read.
    char buffer[100];
    // strncpy writes no terminator when the text fills the space, so the next line puts one in the
    // last element. A text of 120 characters fills elements 0 to 98 and the terminator goes in
    // element 99; a shorter text is copied whole.
    strncpy(buffer, text, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    return EnterDate(new qzDate(buffer));
}

long clipsDateDelete(void* env)
{
    long id = ScriptIdArgument(env, 1);
    qzDate* date = DateArgument(env, "clipsDateDelete", 1, "date-delete");
    if (!date)
        return 0;
    // A date has no users besides the script, so it goes at once.
    RemoveScriptObject(id);
    // The entry leaves the table before the object is freed, so the id cannot lead a later lookup
    // to freed memory.
    delete date;
    return 1;
}

// ---- Arithmetic ----

// A new date made from the given one; the given one stays as it was.
template <class Make> long NewDate(void* env, const char* wrapper, int arguments, const char* function, Make make)
{
    // The maker runs only once the argument count has passed and the date is found, so a lambda
    // may read argument 2 without checking again. Its result is copied into a new heap object,
    // which gets an id of its own.
    qzDate* date = DateArgument(env, wrapper, arguments, function);
    return date ? EnterDate(new qzDate(make(*date))) : 0;
}

// The result is a second date under a new id. To move the existing date and keep its id, scripts
// use date-add-self.
long clipsDateAddDays(void* env)
{
    return NewDate(env, "clipsDateAddDays", 2, "date-add-days",
                   [env](const qzDate& d) { return d + (long)EnvRtnLong(env, 2); });
}

long clipsDateSubtractDays(void* env)
{
    return NewDate(env, "clipsDateSubtractDays", 2, "date-subtract-days",
                   [env](const qzDate& d) { return d - (long)EnvRtnLong(env, 2); });
}

long clipsDateGetMonthStart(void* env)
{
    return NewDate(env, "clipsDateGetMonthStart", 1, "date-get-month-start",
                   [](const qzDate& d) { return d.GetMonthStart(); });
}

long clipsDateGetMonthEnd(void* env)
{
    return NewDate(env, "clipsDateGetMonthEnd", 1, "date-get-month-end",
                   [](const qzDate& d) { return d.GetMonthEnd(); });
}

long clipsDateGetYearStart(void* env)
{
    return NewDate(env, "clipsDateGetYearStart", 1, "date-get-year-start",
                   [](const qzDate& d) { return d.GetYearStart(); });
}

long clipsDateGetYearEnd(void* env)
{
    return NewDate(env, "clipsDateGetYearEnd", 1, "date-get-year-end",
                   [](const qzDate& d) { return d.GetYearEnd(); });
}

// A change made to the date in place; 1.
template <class Change> long ChangeDate(void* env, const char* wrapper, int arguments, const char* function, Change change)
{
    // As in NewDate, the lambda runs only after the count check and the lookup, which is what lets
    // it read the later arguments directly.
    qzDate* date = DateArgument(env, wrapper, arguments, function);
    if (!date)
        return 0;
    change(*date);
    // The 1 means that the date was found and the change was called; what the change did with its
    // values is not reported.
    return 1;
}

long clipsDateAddSelf(void* env)
{
    return ChangeDate(env, "clipsDateAddSelf", 2, "date-add-self", [env](qzDate& d) { d += (long)EnvRtnLong(env, 2); });
}

long clipsDateSubtractSelf(void* env)
{
    return ChangeDate(env, "clipsDateSubtractSelf", 2, "date-subtract-self",
                      [env](qzDate& d) { d -= (long)EnvRtnLong(env, 2); });
}

long clipsDateSetCurrentDate(void* env)
{
    return ChangeDate(env, "clipsDateSetCurrentDate", 1, "date-set-current-date",
                      [](qzDate& d) { d.SetCurrentDate(); });
}

long clipsDateSetJulian(void* env)
{
    return ChangeDate(env, "clipsDateSetJulian", 2, "date-set-julian",
                      [env](qzDate& d) { d.SetJulian((long)EnvRtnLong(env, 2)); });
}

long clipsDateSetDate(void* env)
{
    return ChangeDate(env, "clipsDateSetDate", 4, "date-set-date", [env](qzDate& d) {
        // The count of 4 is the id plus three numbers in the order month, day, year. For example,
        // (date-set-date ?id 3 15 1999) calls SetDate(3, 15, 1999).
        d.SetDate((int)EnvRtnLong(env, 2), (int)EnvRtnLong(env, 3), (int)EnvRtnLong(env, 4));
    });
}

long clipsDateAddWeeks(void* env)
{
    return ChangeDate(env, "clipsDateAddWeeks", 2, "date-add-weeks",
                      [env](qzDate& d) { d.AddWeeks((long)EnvRtnLong(env, 2)); });
}

long clipsDateAddMonths(void* env)
{
    return ChangeDate(env, "clipsDateAddMonths", 2, "date-add-months",
                      [env](qzDate& d) { d.AddMonths((long)EnvRtnLong(env, 2)); });
}

long clipsDateAddYears(void* env)
{
    return ChangeDate(env, "clipsDateAddYears", 2, "date-add-years",
                      [env](qzDate& d) { d.AddYears((long)EnvRtnLong(env, 2)); });
}

// ---- Two dates ----

template <class Compare> long TwoDates(void* env, const char* wrapper, const char* function, Compare compare)
{
    if (EnvArgCountCheck(env, wrapper, EXACTLY, 2) == -1)
        return 0;
    // Both ids are read and looked up before either result is tested, so that one message can name
    // the pair. It does not say which of them failed. Passing the same id twice is allowed and
    // compares the date with itself.
    long firstId = ScriptIdArgument(env, 1);
    long secondId = ScriptIdArgument(env, 2);
    qzDate* first = (qzDate*)FindScriptObjectOfClass(firstId, QZ_CLASSINFO(qzDate));
    qzDate* second = (qzDate*)FindScriptObjectOfClass(secondId, QZ_CLASSINFO(qzDate));
    if (!first || !second) {
        scriptErrorStream << "Error in " << function << ": could not find one or both dates " << firstId << ", "
                          << secondId << ".\n";
        // This 0 equals the answer of a comparison that is false, so only the error message tells
        // the two apart.
        return 0;
    }
    return compare(*first, *second);
}

long clipsDateSubtract(void* env)
{
    // The first date minus the second, so the order of the arguments matters.
    return TwoDates(env, "clipsDateSubtract", "date-subtract", [](const qzDate& a, const qzDate& b) { return a - b; });
}

long clipsDateLE(void* env)
{
    // Strictly earlier: two equal dates give 0 here and 1 from date-leq.
    return TwoDates(env, "clipsDateLE", "date-le", [](const qzDate& a, const qzDate& b) { return (long)(a < b); });
}

long clipsDateLEQ(void* env)
{
    return TwoDates(env, "clipsDateLEQ", "date-leq", [](const qzDate& a, const qzDate& b) { return (long)(a <= b); });
}

long clipsDateGE(void* env)
{
    // Strictly later, the mirror of date-le; date-geq is the one that also accepts equal dates.
    return TwoDates(env, "clipsDateGE", "date-ge", [](const qzDate& a, const qzDate& b) { return (long)(a > b); });
}

long clipsDateGEQ(void* env)
{
    return TwoDates(env, "clipsDateGEQ", "date-geq", [](const qzDate& a, const qzDate& b) { return (long)(a >= b); });
}

long clipsDateEQ(void* env)
{
    return TwoDates(env, "clipsDateEQ", "date-eq", [](const qzDate& a, const qzDate& b) { return (long)(a == b); });
}

long clipsDateNEQ(void* env)
{
    return TwoDates(env, "clipsDateNEQ", "date-neq", [](const qzDate& a, const qzDate& b) { return (long)(a != b); });
}

// ---- Formats and options ----

void* EmptySymbol(void* env) { return EnvAddSymbol(env, ""); }

// CLIPS expects a symbol from these functions, even on failure, so a date that is not found gives
// the empty symbol instead of a null pointer. A null text from the date is turned into the same
// empty symbol.
template <class Text> void* DateText(void* env, const char* wrapper, const char* function, Text text)
{
    qzDate* date = DateArgument(env, wrapper, 1, function);
    if (!date)
        return EmptySymbol(env);
    const char* value = text(*date);
    return EnvAddSymbol(env, value ? value : "");
}

void* clipsDateFormat(void* env)
{
    return DateText(env, "clipsDateFormat", "date-format", [](const qzDate& d) { return d.FormatDate(); });
}

void* clipsDateGetDayOfWeekName(void* env)
{
    return DateText(env, "clipsDateGetDayOfWeekName", "date-get-day-of-week-name",
                    [](const qzDate& d) { return d.GetDayOfWeekName(); });
}

void* clipsDateGetMonthName(void* env)
{
    return DateText(env, "clipsDateGetMonthName", "date-get-month-name",
                    [](const qzDate& d) { return d.GetMonthName(); });
}

long clipsDateSetFormat(void* env)
{
    // The date is looked up before the name is examined, so when both are wrong only the date is
    // reported.
    qzDate* date = DateArgument(env, "clipsDateSetFormat", 2, "date-set-format");
    if (!date)
        return 0;
    const char* name = EnvRtnLexeme(env, 2);
    int format = 0;
    // An unknown name leaves the date's format as it was. For example, "qzDAY" sets format 1,
    // while "qzday" finds no row and returns 0 with a message.
    if (!LookupName(dateFormats, name, &format)) {
        scriptErrorStream << "Error in date-set-format: unrecognised format " << (name ? name : "") << ".\n";
        return 0;
    }
    date->SetFormat(format);
    return 1;
}

long clipsDateSetOption(void* env)
{
    qzDate* date = DateArgument(env, "clipsDateSetOption", 3, "date-set-option");
    if (!date)
        return 0;
    const char* name = EnvRtnLexeme(env, 2);
    int option = 0;
    if (!LookupName(dateOptions, name, &option)) {
        scriptErrorStream << "Error in date-set-option: unrecognised option " << (name ? name : "") << ".\n";
        return 0;
    }
    // Any number other than 0 switches the option on, so 5 works like 1.
    date->SetOption(option, EnvRtnLong(env, 3) != 0);
    return 1;
}

// ---- Parts ----

template <class Query> long QueryDate(void* env, const char* wrapper, const char* function, Query query)
{
    qzDate* date = DateArgument(env, wrapper, 1, function);
    // The cast brings the differing return types of the queries to the one type CLIPS is told to
    // expect. A date that is not found gives 0, which for date-is-leap-year reads the same as
    // "no".
    return date ? (long)query(*date) : 0;
}

long clipsDateGetJulianDate(void* env)
{
    return QueryDate(env, "clipsDateGetJulianDate", "date-get-julian-date",
                     [](const qzDate& d) { return d.GetJulianDate(); });
}

long clipsDateGetDayOfYear(void* env)
{
    return QueryDate(env, "clipsDateGetDayOfYear", "date-get-day-of-year",
                     [](const qzDate& d) { return d.GetDayOfYear(); });
}

long clipsDateIsLeapYear(void* env)
{
    return QueryDate(env, "clipsDateIsLeapYear", "date-is-leap-year", [](const qzDate& d) { return d.IsLeapYear(); });
}

long clipsDateGetDay(void* env)
{
    return QueryDate(env, "clipsDateGetDay", "date-get-day", [](const qzDate& d) { return d.GetDay(); });
}

long clipsDateGetMonth(void* env)
{
    return QueryDate(env, "clipsDateGetMonth", "date-get-month", [](const qzDate& d) { return d.GetMonth(); });
}

long clipsDateGetYear(void* env)
{
    return QueryDate(env, "clipsDateGetYear", "date-get-year", [](const qzDate& d) { return d.GetYear(); });
}

long clipsDateGetDaysInMonth(void* env)
{
    return QueryDate(env, "clipsDateGetDaysInMonth", "date-get-days-in-month",
                     [](const qzDate& d) { return d.GetDaysInMonth(); });
}

long clipsDateGetFirstDayOfMonth(void* env)
{
    return QueryDate(env, "clipsDateGetFirstDayOfMonth", "date-get-first-day-of-month",
                     [](const qzDate& d) { return d.GetFirstDayOfMonth(); });
}

long clipsDateGetDayOfWeek(void* env)
{
    return QueryDate(env, "clipsDateGetDayOfWeek", "date-get-day-of-week",
                     [](const qzDate& d) { return d.GetDayOfWeek(); });
}

long clipsDateGetWeekOfYear(void* env)
{
    return QueryDate(env, "clipsDateGetWeekOfYear", "date-get-week-of-year",
                     [](const qzDate& d) { return d.GetWeekOfYear(); });
}

}  // namespace

// Makes the wrappers above callable from scripts; being in an unnamed namespace, they are reached
// from elsewhere only through this table.
void RegisterDateScriptFunctions()
{
    // Each row ties a script name to its wrapper. The letter must match the wrapper's C++ return
    // type, since CLIPS reads the result by it: 'l' for those returning long, 's' for those
    // returning the void* of EnvAddSymbol. A new wrapper needs a row here, and its script name
    // should be the one it uses in its error messages.
    static const ScriptFunctionEntry functions[] = {
        SCRIPT_FUNCTION("date-create", 'l', clipsDateCreate),
        SCRIPT_FUNCTION("date-create-julian", 'l', clipsDateCreateJulian),
        SCRIPT_FUNCTION("date-create-string", 'l', clipsDateCreateString),
        SCRIPT_FUNCTION("date-delete", 'l', clipsDateDelete),
        SCRIPT_FUNCTION("date-add-days", 'l', clipsDateAddDays),
        SCRIPT_FUNCTION("date-subtract-days", 'l', clipsDateSubtractDays),
        SCRIPT_FUNCTION("date-subtract", 'l', clipsDateSubtract),
        SCRIPT_FUNCTION("date-subtract-self", 'l', clipsDateSubtractSelf),
        SCRIPT_FUNCTION("date-add-self", 'l', clipsDateAddSelf),
        SCRIPT_FUNCTION("date-le", 'l', clipsDateLE),
        SCRIPT_FUNCTION("date-leq", 'l', clipsDateLEQ),
        SCRIPT_FUNCTION("date-ge", 'l', clipsDateGE),
        SCRIPT_FUNCTION("date-geq", 'l', clipsDateGEQ),
        SCRIPT_FUNCTION("date-eq", 'l', clipsDateEQ),
        SCRIPT_FUNCTION("date-neq", 'l', clipsDateNEQ),
        SCRIPT_FUNCTION("date-format", 's', clipsDateFormat),
        SCRIPT_FUNCTION("date-set-format", 'l', clipsDateSetFormat),
        SCRIPT_FUNCTION("date-set-option", 'l', clipsDateSetOption),
        SCRIPT_FUNCTION("date-get-julian-date", 'l', clipsDateGetJulianDate),
        SCRIPT_FUNCTION("date-get-day-of-year", 'l', clipsDateGetDayOfYear),
        SCRIPT_FUNCTION("date-is-leap-year", 'l', clipsDateIsLeapYear),
        SCRIPT_FUNCTION("date-set-current-date", 'l', clipsDateSetCurrentDate),
        SCRIPT_FUNCTION("date-set-julian", 'l', clipsDateSetJulian),
        SCRIPT_FUNCTION("date-set-date", 'l', clipsDateSetDate),
        SCRIPT_FUNCTION("date-add-weeks", 'l', clipsDateAddWeeks),
        SCRIPT_FUNCTION("date-add-months", 'l', clipsDateAddMonths),
        SCRIPT_FUNCTION("date-add-years", 'l', clipsDateAddYears),
        SCRIPT_FUNCTION("date-get-day", 'l', clipsDateGetDay),
        SCRIPT_FUNCTION("date-get-month", 'l', clipsDateGetMonth),
        SCRIPT_FUNCTION("date-get-year", 'l', clipsDateGetYear),
        SCRIPT_FUNCTION("date-get-days-in-month", 'l', clipsDateGetDaysInMonth),
        SCRIPT_FUNCTION("date-get-first-day-of-month", 'l', clipsDateGetFirstDayOfMonth),
        SCRIPT_FUNCTION("date-get-day-of-week", 'l', clipsDateGetDayOfWeek),
        SCRIPT_FUNCTION("date-get-week-of-year", 'l', clipsDateGetWeekOfYear),
        SCRIPT_FUNCTION("date-get-day-of-week-name", 's', clipsDateGetDayOfWeekName),
        SCRIPT_FUNCTION("date-get-month-name", 's', clipsDateGetMonthName),
        SCRIPT_FUNCTION("date-get-month-start", 'l', clipsDateGetMonthStart),
        SCRIPT_FUNCTION("date-get-month-end", 'l', clipsDateGetMonthEnd),
        SCRIPT_FUNCTION("date-get-year-start", 'l', clipsDateGetYearStart),
        SCRIPT_FUNCTION("date-get-year-end", 'l', clipsDateGetYearEnd),
    };
    DefineScriptFunctions(functions);
}
