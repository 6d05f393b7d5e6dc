/*
 * Keeps a date as a running day number together with the month, day, year and weekday that belong
 * to it. Arithmetic and comparison work on the day number while the text output reads the fields,
 * so a change to one side has to be carried to the other by FromMDY, FromJulian or Normalise.
 * DayNumber and FromDayNumber are the conversions behind these, and both change from the Julian to
 * the Gregorian calendar at 15 October 1582. Years B.C. are stored as negative numbers without a
 * year 0, and are shifted by one before year arithmetic.
 */
#include "foundation/qzDate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzDate, qzObject)

static const char* const qzDayNames[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
static const char* const qzMonthNames[12] = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
static const int qzMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// First day of the Gregorian calendar: 15 October 1582.
static const long qzGregorianStartKey = 15821015L;
// One more than DayNumber gives for that day (2299160), because FromDayNumber compares it with j +
// 1.
static const long qzGregorianStartDay = 2299161L;

long qzDate::DayNumber(int m, int d, int y)
{
    if (y < 0)
        y = y + 1;  // astronomical numbering: 1 B.C. is year 0
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year, where it cannot shift later months.
    if (m == 1 || m == 2) {
        y = y - 1;
        m = m + 12;
    }
    long b = 0;
    // Only Gregorian dates get the century correction. For 15 October 1582, a is 15 and b is 2 -
    // 15 + 3 = -10, the ten days dropped. 5 to 14 October 1582 still count as Julian, so 5 October
    // gets the same number as 15 October.
    if ((double)y * 10000.0 + m * 100 + d >= (double)qzGregorianStartKey) {
        long a = (long)(y / 100.0);
        b = 2 - a + a / 4;
    }
    // Floors, not truncations: for years before the era, truncating toward zero gave 29
    // February and 1 March of leap years one number and skipped the next year's.
    return (long)std::floor((m + 1) * 30.6001) + (long)std::floor(y * 365.25) + d + b + 1720994L;
}

void qzDate::FromDayNumber(long j, int* month, int* dayOut, int* yearOut)
{
    // Undoes DayNumber. For j = 2299160, a is 2299161, alpha 11 and b 2299171; then c is 2300695,
    // d 6298, e 2300344 and f 11, which gives day 351 - 336 = 15, month 10 and year 6298 - 4716 =
    // 1582.
    long a = j + 1;
    long b;
    if (a < qzGregorianStartDay) {
        b = a;
    } else {
        long alpha = (long)std::floor((a - 1867216.25) / 36524.25);
        b = a + 1 + alpha - alpha / 4;
    }
    long c = b + 1524;
    long d = (long)std::floor((c - 122.1) / 365.25);
    long e = (long)std::floor(d * 365.25);
    long f = (long)std::floor((c - e) / 30.6001);
    int dd = (int)(c - e - (long)std::floor(f * 30.6001));
    int mm = (int)(f < 13.5 ? f - 1 : f - 13);
    int yy = (int)(mm > 2.5 ? d - 4716 : d - 4715);
    if (yy <= 0)
        yy -= 1;  // astronomical year 0 is 1 B.C.
    // Each result pointer may be null when the caller does not need that part.
    if (month)
        *month = mm;
    if (dayOut)
        *dayOut = dd;
    if (yearOut)
        *yearOut = yy;
}

// Weekday 1 (Sunday) to 7 (Saturday); a floored remainder keeps it in range for day
// numbers below zero as well.
static int qzWeekdayOf(long j)
{
    // Day number 2299160 gives (2299160 + 2) % 7 = 5 and so weekday 6, a Friday.
    long r = (j + 2) % 7;
    if (r < 0)
        r += 7;
    return (int)r + 1;
}

// Years counted without a year 0 ↔ astronomical years, so carries across 1 B.C. are exact.
static long qzToAstronomical(long y)
{
    return y < 0 ? y + 1 : y;
}

static long qzFromAstronomical(long y)
{
    return y <= 0 ? y - 1 : y;
}

// An unset date: all fields are zero and are not normalised, so the numeric format shows "invalid
// date".
qzDate::qzDate()
    : julian(0), year(0), month(0), day(0), dayOfWeek(0), displayFormat(0), displayOptions(0)
{
}

qzDate::qzDate(long dayNumber)
    : julian(dayNumber), year(0), month(0), day(0), dayOfWeek(0), displayFormat(0), displayOptions(0)
{
    FromJulian();
}

qzDate::qzDate(int m, int d, int y)
    : julian(0), year(y), month(m), day(d), dayOfWeek(0), displayFormat(0), displayOptions(0)
{
    // Out-of-range parts run on into a real date: 2/30/2023 becomes 3/2/2023. SetDate cuts the day
    // to the month's length instead.
    Normalise();
}

qzDate::qzDate(const char* text)
    : julian(0), year(0), month(0), day(0), dayOfWeek(0), displayFormat(0), displayOptions(0)
{
    ParseText(text);
}

qzDate::qzDate(const qzDate& other)
    : qzObject(other), julian(0), year(other.year), month(other.month), day(other.day), dayOfWeek(0),
      displayFormat(other.displayFormat), displayOptions(other.displayOptions)
{
    // The day number and weekday are not copied but worked out again from the copied fields.
    FromMDY();
}

qzDate::~qzDate() = default;

qzDate& qzDate::operator=(const qzDate& other)
{
    if (this != &other) {
        qzObject::operator=(other);
        year = other.year;
        month = other.month;
        day = other.day;
        displayFormat = other.displayFormat;
        displayOptions = other.displayOptions;
        FromMDY();
    }
    return *this;
}

qzDate& qzDate::operator=(const char* text)
{
    // Assigning a text also drops the display settings; assigning another date takes over that
    // date's settings.
    displayFormat = 0;
    displayOptions = 0;
    ParseText(text);
    return *this;
}

void qzDate::FromMDY()
{
    julian = DayNumber(month, day, year);
    dayOfWeek = qzWeekdayOf(julian);
}

void qzDate::FromJulian()
{
    FromDayNumber(julian, &month, &day, &year);
    dayOfWeek = qzWeekdayOf(julian);
}

void qzDate::Normalise()
{
    // The order matters: the day number is taken from the fields as given, then the fields are
    // rewritten from it.
    FromMDY();
    FromJulian();
}

// Month up to the first '/' or '-', day up to the next, year up to a blank. A missing
// part reads as 0.
void qzDate::ParseText(const char* text)
{
    if (text && (std::strcmp(text, "TODAY") == 0 || std::strcmp(text, "today") == 0)) {
        SetCurrentDate();
        return;
    }
    char copy[100];
    // Works on a copy because the loop writes a NUL after each part; text beyond 99 characters is
    // dropped. A null text reads as an empty one, and its three zero parts are still normalised
    // rather than left as an unset date.
    std::snprintf(copy, sizeof copy, "%s", text ? text : "");
    int parts[3] = {0, 0, 0};
    char* p = copy;
    for (int i = 0; i < 3 && *p; ++i) {
        char* end = p;
        // Only the first two parts end at '-', so a year may carry a minus sign: "3/15/-44" is 15
        // March 44 B.C.
        if (i < 2) {
            while (*end && *end != '/' && *end != '-')
                ++end;
        } else {
            while (*end && *end != ' ')
                ++end;
        }
        char saved = *end;
        *end = '\0';
        parts[i] = (int)std::strtol(p, nullptr, 10);
        *end = saved;
        p = *end ? end + 1 : end;
    }
    month = parts[0];
    day = parts[1];
    year = parts[2];
    Normalise();
}

qzDate qzDate::operator+(int days) const
{
    // The result is built from the day number alone, so it has the default display settings; +=
    // changes the object in place and keeps them.
    return qzDate(julian + days);
}

qzDate qzDate::operator+(long days) const
{
    return qzDate(julian + days);
}

qzDate qzDate::operator-(int days) const
{
    return qzDate(julian - days);
}

qzDate qzDate::operator-(long days) const
{
    return qzDate(julian - days);
}

long qzDate::operator-(const qzDate& other) const
{
    return julian - other.julian;
}

qzDate& qzDate::operator+=(long days)
{
    julian += days;
    FromJulian();
    return *this;
}

qzDate& qzDate::operator-=(long days)
{
    julian -= days;
    FromJulian();
    return *this;
}

qzDate& qzDate::operator++()
{
    return *this += 1L;
}

qzDate qzDate::operator++(int)
{
    qzDate before(*this);
    *this += 1L;
    return before;
}

qzDate& qzDate::operator--()
{
    return *this -= 1L;
}

qzDate qzDate::operator--(int)
{
    qzDate before(*this);
    *this -= 1L;
    return before;
}

qzDate& qzDate::AddWeeks(long weeks)
{
    return *this += 7 * weeks;
}

// Months carry into years exactly, however many are added; the day of the month is kept
// and runs on into the next month when the new month is shorter.
qzDate& qzDate::AddMonths(long months)
{
    // Counts months from astronomical year 0 so that one division splits off the year. 31 January
    // 2023 plus one month becomes 31 February, which Normalise turns into 3 March.
    long long total = (long long)qzToAstronomical(year) * 12 + (month - 1) + months;
    long long y = total / 12;
    long long m = total % 12;
    // C++ division truncates toward zero, so a negative remainder borrows a year. January of 1
    // B.C. less one month gives total -1, hence m = 11 and y = -1: December of 2 B.C.
    if (m < 0) {
        m += 12;
        y -= 1;
    }
    year = (int)qzFromAstronomical((long)y);
    month = (int)m + 1;
    Normalise();
    return *this;
}

qzDate& qzDate::AddYears(long years)
{
    // Going through astronomical years makes 1 B.C. plus one year 1 A.D. A 29 February that lands
    // in a common year becomes 1 March.
    year = (int)qzFromAstronomical(qzToAstronomical(year) + years);
    Normalise();
    return *this;
}

Bool qzDate::IsBetween(const qzDate& first, const qzDate& last) const
{
    // Both ends count as inside; if first is later than last, the answer is FALSE for any date.
    return first.julian <= julian && julian <= last.julian;
}

int qzDate::GetDayOfYear() const
{
    // A difference of day numbers, so the days dropped in 1582 are not counted: 15 October of that
    // year is day 278.
    return (int)(julian - DayNumber(1, 1, year) + 1);
}

// Julian rule before 1582, Gregorian from then on. B.C. years are taken astronomically,
// as the day numbers are: 1 B.C. and 5 B.C. are leap years.
Bool qzDate::IsLeapYear() const
{
    long y = qzToAstronomical(year);
    if (year < 1582)
        return y % 4 == 0;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int qzDate::GetDaysInMonth() const
{
    // 0 stands for a month without a length, such as that of an unset date; SetDate then leaves
    // the day as given.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear())
        return 29;
    return qzMonthLengths[month - 1];
}

int qzDate::GetFirstDayOfMonth() const
{
    return qzWeekdayOf(DayNumber(month, 1, year));
}

int qzDate::GetWeekOfMonth() const
{
    // Weeks begin on Sunday, and the first may be partial. May 2024 begins on a Wednesday (4), so
    // Sunday the 5th gives (4 + 5 - 1 - 1) / 7 + 1 = 2.
    return (GetFirstDayOfMonth() + day - 1 - dayOfWeek) / 7 + 1;
}

int qzDate::GetWeekOfYear() const
{
    return GetDayOfYear() / 7 + 1;
}

qzDate qzDate::GetMonthStart() const
{
    return qzDate(DayNumber(month, 1, year));
}

qzDate qzDate::GetMonthEnd() const
{
    // The day before the first of the next month. In December this passes month 13, which
    // DayNumber counts just like January of the following year.
    return qzDate(DayNumber(month + 1, 1, year) - 1);
}

qzDate qzDate::GetYearStart() const
{
    return qzDate(DayNumber(1, 1, year));
}

qzDate qzDate::GetYearEnd() const
{
    return qzDate(DayNumber(1, 1, (int)qzFromAstronomical(qzToAstronomical(year) + 1)) - 1);
}

qzDate qzDate::Previous(int weekday) const
{
    // Always 0 to 6 days back, so a date already on that weekday is its own answer. From a
    // Wednesday (4) to Friday (6) the remainder -2 becomes 5.
    int back = ((dayOfWeek - weekday) % 7 + 7) % 7;
    return qzDate(julian - back);
}

const char* qzDate::GetMonthName() const
{
    // The name lies in FormatDate's shared buffer, is cut to three characters under the abbreviate
    // option, and lasts until the next formatting call.
    return FormatDate(2);
}

const char* qzDate::GetDayOfWeekName() const
{
    return FormatDate(1);
}

void qzDate::SetDate(int m, int d, int y)
{
    month = m;
    // The year has to be stored before the day is checked, because GetDaysInMonth reads month and
    // year to find the length of February.
    year = y > 9999 ? 0 : y;
    day = d;
    int length = GetDaysInMonth();
    if (length > 0 && day > length)
        day = length;
    FromMDY();
}

void qzDate::SetJulian(long dayNumber)
{
    julian = dayNumber;
    FromJulian();
}

void qzDate::SetCurrentDate()
{
    std::time_t now = std::time(nullptr);
    std::tm* local = std::localtime(&now);
    // If the local time cannot be had, the fields keep their former values.
    if (local) {
        month = local->tm_mon + 1;
        day = local->tm_mday;
        year = local->tm_year + 1900;
    }
    FromMDY();
}

Bool qzDate::SetOption(int option, Bool enable)
{
    // Takes one option at a time; both bits combined (6) are refused as well.
    if (option != qzDATE_OPTION_SHORT_YEAR && option != qzDATE_OPTION_ABBREVIATE)
        return FALSE;
    if (enable)
        displayOptions |= option;
    else
        displayOptions &= ~option;
    return TRUE;
}

const char* qzDate::FormatDate(int format) const
{
    static char buffer[40];
    if (format == -1)
        format = displayFormat;
    // Nine characters hold the longest names, Wednesday and September, so that precision cuts
    // nothing.
    int nameLength = (displayOptions & qzDATE_OPTION_ABBREVIATE) ? 3 : 9;
    bool monthOk = month >= 1 && month <= 12;
    bool dayOk = dayOfWeek >= 1 && dayOfWeek <= 7;
    int absYear = year < 0 ? -year : year;
    const char* bc = year < 0 ? " B.C." : "";
    switch (format) {
    case 1:
        if (!dayOk)
            return std::strcpy(buffer, "invalid day");
        std::snprintf(buffer, sizeof buffer, "%.*s", nameLength, qzDayNames[dayOfWeek - 1]);
        break;
    case 2:
        if (!monthOk)
            return std::strcpy(buffer, "invalid month");
        std::snprintf(buffer, sizeof buffer, "%.*s", nameLength, qzMonthNames[month - 1]);
        break;
    case 3:
        if (!monthOk || !dayOk)
            return std::strcpy(buffer, "invalid date");
        std::snprintf(buffer, sizeof buffer, "%.*s, %.*s %d, %d%s", nameLength, qzDayNames[dayOfWeek - 1],
                      nameLength, qzMonthNames[month - 1], day, absYear, bc);
        break;
    case 4:
        if (!monthOk || !dayOk)
            return std::strcpy(buffer, "invalid date");
        std::snprintf(buffer, sizeof buffer, "%d %.*s %d%s", day, nameLength, qzMonthNames[month - 1],
                      absYear, bc);
        break;
    default:
        if (day == 0 || month == 0 || year == 0)
            return std::strcpy(buffer, "invalid date");
        // Two-digit years apply from 1900 on: 2005 is shown as 05, while 1805 stays in full.
        std::snprintf(buffer, sizeof buffer, "%1d/%1d/%02d", month, day,
                      ((displayOptions & qzDATE_OPTION_SHORT_YEAR) && absYear >= 1900) ? absYear % 100
                                                                                      : absYear);
        break;
    }
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const qzDate& date)
{
    return out << date.FormatDate(-1);
}
