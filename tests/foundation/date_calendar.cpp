// Dates against an independent calendar, their formats, arithmetic and queries.
#include <doctest/doctest.h>

#include "foundation/qzDate.h"

#include "date_calendar_table.h"

#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

TEST_CASE("day numbers, weekdays and formats agree with an independent calendar")
{
    for (const CalendarRow& row : calendarRows) {
        CAPTURE(row.year);
        CAPTURE(row.month);
        CAPTURE(row.day);
        // The constructor takes month, day, year. Each row is checked from fields to number and
        // from number to fields against the table, so two errors that cancel each other out cannot
        // pass.
        qzDate fromFields(row.month, row.day, row.year);
        CHECK(fromFields.GetJulianDate() == row.dayNumber);
        CHECK(fromFields.GetDayOfWeek() == row.weekday);
        CHECK(fromFields.GetDayOfYear() == row.dayOfYear);
        CHECK(fromFields.GetDaysInMonth() == row.daysInMonth);
        CHECK(std::string(fromFields.FormatDate(3)) == row.longForm);
        CHECK(std::string(fromFields.FormatDate(4)) == row.dayFirst);

        qzDate fromNumber(row.dayNumber);
        CHECK(fromNumber.GetMonth() == row.month);
        CHECK(fromNumber.GetDay() == row.day);
        CHECK(fromNumber.GetYear() == row.year);
        CHECK(fromNumber.GetDayOfWeek() == row.weekday);
        char numeric[40];
        // The numeric format shows no era and pads the year to two digits: year 5 becomes "05" and
        // year -44 becomes "44".
        std::snprintf(numeric, sizeof numeric, "%d/%d/%02d", row.month, row.day, row.year < 0 ? -row.year : row.year);
        CHECK(std::string(fromNumber.FormatDate(0)) == numeric);
    }
}

TEST_CASE("the calendar reform and the turn of the era")
{
    CHECK(qzDate(10, 4, 1582).GetJulianDate() + 1 == qzDate(10, 15, 1582).GetJulianDate());
    // 5 to 14 October 1582 never existed: such input lands ten days later.
    qzDate missing(10, 10, 1582);
    // The tenth is counted in the old calendar, and that same day is the 20th in the new one.
    CHECK(missing.GetDay() == 20);
    CHECK(missing.GetMonth() == 10);
    // There is no year 0: the last day of year -1 is followed directly by the first day of year 1.
    CHECK(qzDate(12, 31, -1).GetJulianDate() == 1721422);
    CHECK(qzDate(1, 1, 1).GetJulianDate() == 1721423);
    // Julian leap years before the reform: 1500, and 1 B.C., 5 B.C. (astronomical 0, -4).
    for (int year : {1500, 1100, -1, -5, -4713 + 4}) {
        CAPTURE(year);
        qzDate feb(2, 1, year);
        // B.C. years are shifted by one before the division by four: -1 counts as 0, and -4713 + 4
        // = -4709 counts as -4708. The years 1500 and 1100 are leap only under the Julian rule.
        CHECK(feb.IsLeapYear());
        CHECK(feb.GetDaysInMonth() == 29);
        CHECK(qzDate(2, 29, year).GetJulianDate() + 1 == qzDate(3, 1, year).GetJulianDate());
    }
    // Year -2 counts as -1, which four does not divide. After the reform a century year needs to
    // be divisible by 400, so 1700 fails and 2000 passes.
    CHECK_FALSE(qzDate(2, 1, -2).IsLeapYear());
    CHECK_FALSE(qzDate(2, 1, 1700).IsLeapYear());
    CHECK(qzDate(2, 1, 2000).IsLeapYear());
    // Every day number of the first centuries B.C. maps to one date and back.
    for (long j = -400; j < 400000; j += 7) {
        // In steps of 7 from -400 the loop goes from -1 to 6, so it never meets 0, the day number
        // of an empty date.
        qzDate date(j);
        CHECK(qzDate(date.GetMonth(), date.GetDay(), date.GetYear()).GetJulianDate() == j);
    }
}

TEST_CASE("format options and invalid dates")
{
    qzDate date(1, 1, 2000);
    CHECK(std::string(date.FormatDate(1)) == "Saturday");
    CHECK(std::string(date.FormatDate(2)) == "January");
    CHECK(std::string(date.FormatDate(-1)) == "1/1/2000");
    CHECK(std::string(date.GetMonthName()) == "January");
    CHECK(std::string(date.GetDayOfWeekName()) == "Saturday");

    CHECK(date.SetOption(qzDATE_OPTION_SHORT_YEAR, TRUE));
    CHECK(std::string(date.FormatDate(0)) == "1/1/00");
    // The short form does not apply to all years: 1899 keeps its four digits with the option set.
    qzDate old(1, 1, 1899);
    old.SetOption(qzDATE_OPTION_SHORT_YEAR, TRUE);
    CHECK(std::string(old.FormatDate(0)) == "1/1/1899");

    // The short-year option is still on, yet formats 3 and 4 go on writing the full year; it
    // affects the numeric form.
    CHECK(date.SetOption(qzDATE_OPTION_ABBREVIATE, TRUE));
    CHECK(std::string(date.FormatDate(3)) == "Sat, Jan 1, 2000");
    CHECK(std::string(date.FormatDate(4)) == "1 Jan 2000");
    CHECK(std::string(date.FormatDate(1)) == "Sat");
    CHECK(date.SetOption(qzDATE_OPTION_ABBREVIATE, FALSE));
    CHECK(std::string(date.FormatDate(1)) == "Saturday");
    CHECK_FALSE(date.SetOption(8, TRUE));
    CHECK_FALSE(date.SetOption(1, TRUE));

    // The stored format is what FormatDate(-1), the stream operator and the conversion to const
    // char* all use.
    date.SetFormat(4);
    CHECK(std::string(date.FormatDate(-1)) == "1 January 2000");
    std::ostringstream stream;
    stream << date;
    CHECK(stream.str() == "1 January 2000");
    CHECK(std::string((const char*)date) == "1 January 2000");

    qzDate caesar(3, 15, -44);
    // The long form marks the era in words, the numeric form drops it, so the latter cannot tell
    // 44 B.C. from A.D. 44.
    CHECK(std::string(caesar.FormatDate(4)) == "15 March 44 B.C.");
    CHECK(std::string(caesar.FormatDate(0)) == "3/15/44");

    // Day number 0 marks a date that was never set; each format then gives a fixed text, even the
    // unlisted format 7.
    qzDate empty;
    CHECK(empty.GetJulianDate() == 0);
    for (int format : {0, 3, 4, 7})
        CHECK(std::string(empty.FormatDate(format)) == "invalid date");
    CHECK(std::string(empty.FormatDate(1)) == "invalid day");
    CHECK(std::string(empty.FormatDate(2)) == "invalid month");
}

TEST_CASE("setting a date limits the day and refuses years past 9999")
{
    qzDate date;
    // SetDate cuts the day back to the end of the month, unlike the constructor, which lets it run
    // on into the next.
    date.SetDate(2, 30, 2001);
    CHECK(date.GetDay() == 28);
    CHECK(date.GetMonth() == 2);
    CHECK(date.GetJulianDate() == qzDate(2, 28, 2001).GetJulianDate());
    // A refused year empties the date instead of keeping the previous value. The next call shows
    // that such an object can be set again.
    date.SetDate(1, 1, 12000);
    CHECK(date.GetYear() == 0);
    CHECK(std::string(date.FormatDate(0)) == "invalid date");
    date.SetDate(12, 25, -10);
    CHECK(date.GetYear() == -10);
    // Day numbers are whole: 1 January 2000 begins at Julian date 2451544.5 and is held as
    // 2451544.
    date.SetJulian(2451544);
    CHECK(date == qzDate(1, 1, 2000));
    // Out-of-range fields given to the constructor run on into the following ones.
    CHECK(qzDate(13, 1, 2000) == qzDate(1, 1, 2001));
    CHECK(qzDate(3, 0, 2000) == qzDate(2, 29, 2000));
}

TEST_CASE("month and year arithmetic carries exactly")
{
    struct Row
    {
        int month, day, year;
        long months;
        int toMonth, toDay, toYear;
    };
    // A day the target month lacks runs on: 31 January 2001 plus one month is 31 February, thus 3
    // March, but 2 March in the leap year 2000. Going back 24000 months from June 2000 would reach
    // year 0, which becomes -1.
    const Row rows[] = {
        {12, 15, 2000, 2, 2, 15, 2001},     {12, 15, 2000, 14, 2, 15, 2002},    {3, 15, 2000, 25, 4, 15, 2002},
        {3, 15, 2000, -15, 12, 15, 1998},   {1, 15, 2000, -1, 12, 15, 1999},    {1, 15, 2000, -13, 12, 15, 1998},
        {1, 31, 2001, 1, 3, 3, 2001},       {1, 31, 2000, 1, 3, 2, 2000},       {6, 1, 2000, 1200, 6, 1, 2100},
        {6, 1, 2000, -24000, 6, 1, -1},   {6, 1, 2000, -23988, 6, 1, 1},      {1, 1, 1, -1, 12, 1, -1},           {12, 1, -1, 1, 1, 1, 1},
        {7, 4, 1776, 12 * 200 + 5, 12, 4, 1976}, {5, 5, 2000, 0, 5, 5, 2000},
    };
    for (const Row& row : rows) {
        CAPTURE(row.year);
        CAPTURE(row.month);
        CAPTURE(row.months);
        qzDate date(row.month, row.day, row.year);
        date.AddMonths(row.months);
        CHECK(date.GetMonth() == row.toMonth);
        CHECK(date.GetDay() == row.toDay);
        CHECK(date.GetYear() == row.toYear);
        // The fields and the day number are separate results, so the number has to be brought up
        // to date as well.
        CHECK(date.GetJulianDate() == qzDate(row.toMonth, row.toDay, row.toYear).GetJulianDate());
    }
    for (long n = -3000; n <= 3000; n += 37) {
        qzDate date(8, 28, 1999);
        // Day 28 exists in all months, so nothing runs on and the way back is exact. Steps of 37
        // months shift the target month by one each time.
        date.AddMonths(n).AddMonths(-n);
        CHECK(date == qzDate(8, 28, 1999));
    }

    qzDate leap(2, 29, 2000);
    leap.AddYears(1);
    CHECK(leap == qzDate(3, 1, 2001));
    qzDate bc(6, 1, -1);
    bc.AddYears(1);
    CHECK(bc.GetYear() == 1);
    bc.AddYears(-2);
    CHECK(bc.GetYear() == -2);
    qzDate week(1, 1, 2000);
    week.AddWeeks(-2);
    CHECK(week == qzDate(12, 18, 1999));
}

TEST_CASE("day arithmetic and comparisons")
{
    qzDate a(2, 28, 2000);
    qzDate b = a + 2;
    CHECK(b == qzDate(3, 1, 2000));
    CHECK(b - a == 2);
    // Subtracting a number gives a date, whereas subtracting a date, as above, gives a count of
    // days.
    CHECK((b - 2L) == a);
    CHECK(a < b);
    CHECK(a <= b);
    CHECK(b > a);
    CHECK(b >= a);
    CHECK(a != b);
    CHECK(qzDate(2, 29, 2000).IsBetween(a, b));
    CHECK(a.IsBetween(a, b));
    CHECK_FALSE(qzDate(3, 2, 2000).IsBetween(a, b));

    qzDate c(12, 31, 1999);
    qzDate before = c++;
    CHECK(before == qzDate(12, 31, 1999));
    CHECK(c == qzDate(1, 1, 2000));
    CHECK(c.GetDayOfWeek() == 7);
    --c;
    CHECK(c.GetYear() == 1999);
    // From 31 December 1999 it takes 366 days to reach the end of 2000, a leap year; going back
    // 365 stops at 1 January.
    c += 366L;
    CHECK(c == qzDate(12, 31, 2000));
    c -= 365L;
    CHECK(c == qzDate(1, 1, 2000));

    qzDate copy(c);
    // The format travels with copying and assignment, but not through arithmetic.
    copy.SetFormat(3);
    qzDate assigned;
    assigned = copy;
    CHECK(assigned == c);
    CHECK(std::string(assigned.FormatDate(-1)) == "Saturday, January 1, 2000");
    // Arithmetic results start with the default format.
    CHECK(std::string((copy + 0).FormatDate(-1)) == "1/1/2000");
}

TEST_CASE("month, year and week queries")
{
    CHECK(qzDate(12, 5, 2001).GetMonthEnd() == qzDate(12, 31, 2001));
    CHECK(qzDate(2, 10, 2000).GetMonthEnd() == qzDate(2, 29, 2000));
    CHECK(qzDate(2, 10, 1900).GetMonthEnd() == qzDate(2, 28, 1900));
    CHECK(qzDate(2, 10, 2000).GetMonthStart() == qzDate(2, 1, 2000));
    CHECK(qzDate(7, 7, 2000).GetYearStart() == qzDate(1, 1, 2000));
    CHECK(qzDate(7, 7, 2000).GetYearEnd() == qzDate(12, 31, 2000));
    CHECK(qzDate(7, 7, -1).GetYearEnd() == qzDate(12, 31, -1));
    CHECK(qzDate(1, 6, 2000).GetWeekOfYear() == 1);
    CHECK(qzDate(1, 7, 2000).GetWeekOfYear() == 2);
    // January 2000 starts on a Saturday: the 1st is in row 1, the 2nd (Sunday) in row 2.
    CHECK(qzDate(1, 1, 2000).GetFirstDayOfMonth() == 7);
    CHECK(qzDate(1, 1, 2000).GetWeekOfMonth() == 1);
    CHECK(qzDate(1, 2, 2000).GetWeekOfMonth() == 2);
    // The month begins in the seventh column, so six cells come before it; 6 + 31 = 37 cells need
    // six rows of seven.
    CHECK(qzDate(1, 31, 2000).GetWeekOfMonth() == 6);

    qzDate sunday(1, 2, 2000);
    // Previous looks for the weekday, 1 for Sunday to 7 for Saturday, on or before the date, so a
    // date that already matches is returned unchanged.
    CHECK(sunday.Previous(1) == sunday);
    qzDate saturday(1, 8, 2000);
    CHECK(saturday.Previous(1) == qzDate(1, 2, 2000));
    CHECK(saturday.Previous(7) == saturday);
    CHECK(saturday.Previous(2) == qzDate(1, 3, 2000));
}

TEST_CASE("dates from text")
{
    CHECK(qzDate("12/25/1999") == qzDate(12, 25, 1999));
    CHECK(qzDate("3-4-2001 and more") == qzDate(3, 4, 2001));
    qzDate assigned(1, 1, 2000);
    // Set to show that assigning text also puts the format back to the default.
    assigned.SetFormat(3);
    assigned = "7/4/1776";
    CHECK(assigned == qzDate(7, 4, 1776));
    CHECK(std::string(assigned.FormatDate(-1)) == "7/4/1776");

    std::time_t now = std::time(nullptr);
    std::tm* local = std::localtime(&now);
    // tm_mon counts from 0 and tm_year from 1900. This clock reading comes first, so the later
    // ones can be ahead of it but not behind.
    qzDate expected(local->tm_mon + 1, local->tm_mday, local->tm_year + 1900);
    qzDate today("today");
    qzDate upper("TODAY");
    // Around midnight the clock may move on between the readings.
    CHECK(today - expected >= 0);
    CHECK(today - expected <= 1);
    CHECK(upper - today <= 1);
    qzDate set;
    set.SetCurrentDate();
    CHECK(set - expected <= 1);
    // Incomplete or overlong text gives some date without harm.
    qzDate partial("5/");
    CHECK(partial.GetJulianDate() != 0);
    std::string longText(300, '7');
    // No result is checked for the long and the null text; it is enough that building and
    // formatting the date returns.
    qzDate overlong(longText.c_str());
    (void)overlong.FormatDate(3);
    qzDate none((const char*)nullptr);
    (void)none.FormatDate(0);
}

TEST_CASE("dates are created by name")
{
    qzObject* object = qzCreateObjectByName("qzDate");
    // Stops the test here on null, since the next line uses the pointer. The new object belongs to
    // the caller and starts as an empty date.
    REQUIRE(object != nullptr);
    CHECK(static_cast<qzDate*>(object)->GetJulianDate() == 0);
    delete object;
}
