// Calendar dates: a day number kept together with its month, day, year and weekday.
#ifndef MORVA_FOUNDATION_QZDATE_H
#define MORVA_FOUNDATION_QZDATE_H

#include "foundation/qzObject.h"

#include <iosfwd>

// Display options of a date.
#define qzDATE_OPTION_SHORT_YEAR 2   // two-digit years in the numeric format
#define qzDATE_OPTION_ABBREVIATE 4   // names cut to three characters

class qzDate : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzDate)
public:
    qzDate();
    explicit qzDate(long dayNumber);
    qzDate(int month, int day, int year);
    explicit qzDate(const char* text);
    qzDate(const qzDate& other);
    ~qzDate() override;

    qzDate& operator=(const qzDate& other);
    qzDate& operator=(const char* text);

    qzDate operator+(int days) const;
    qzDate operator+(long days) const;
    qzDate operator-(int days) const;
    qzDate operator-(long days) const;
    long operator-(const qzDate& other) const;

    qzDate& operator+=(long days);
    qzDate& operator-=(long days);
    qzDate& operator++();
    qzDate operator++(int);
    qzDate& operator--();
    qzDate operator--(int);

    qzDate& AddWeeks(long weeks);
    qzDate& AddMonths(long months);
    qzDate& AddYears(long years);

    bool operator<(const qzDate& other) const { return julian < other.julian; }
    bool operator<=(const qzDate& other) const { return julian <= other.julian; }
    bool operator>(const qzDate& other) const { return julian > other.julian; }
    bool operator>=(const qzDate& other) const { return julian >= other.julian; }
    bool operator==(const qzDate& other) const { return julian == other.julian; }
    bool operator!=(const qzDate& other) const { return julian != other.julian; }
    Bool IsBetween(const qzDate& first, const qzDate& last) const;

    long GetJulianDate() const { return julian; }
    int GetDay() const { return day; }
    int GetMonth() const { return month; }
    int GetYear() const { return year; }
    int GetDayOfWeek() const { return dayOfWeek; }
    int GetDayOfYear() const;
    Bool IsLeapYear() const;
    int GetDaysInMonth() const;
    int GetFirstDayOfMonth() const;
    int GetWeekOfMonth() const;
    int GetWeekOfYear() const;
    qzDate GetMonthStart() const;
    qzDate GetMonthEnd() const;
    qzDate GetYearStart() const;
    qzDate GetYearEnd() const;
    qzDate Previous(int weekday) const;
    const char* GetMonthName() const;
    const char* GetDayOfWeekName() const;

    void SetDate(int month, int day, int year);
    void SetJulian(long dayNumber);
    void SetCurrentDate();
    void SetFormat(int format) { displayFormat = format; }
    Bool SetOption(int option, Bool enable);

    // The text lives in one static buffer shared by all dates, overwritten by the next call.
    const char* FormatDate(int format = -1) const;
    operator const char*() const { return FormatDate(-1); }

    // Day number of a month, day and year (B.C. years negative, no year 0); out-of-range
    // months and days run on into the following ones.
    static long DayNumber(int month, int day, int year);
    static void FromDayNumber(long dayNumber, int* month, int* day, int* year);

private:
    void FromMDY();      // day number and weekday from month, day, year
    void FromJulian();   // month, day, year and weekday from the day number
    void Normalise();    // both directions, so out-of-range fields become a real date
    void ParseText(const char* text);

    long julian;
    int year;
    int month;
    int day;
    int dayOfWeek;
    int displayFormat;
    int displayOptions;
};

std::ostream& operator<<(std::ostream& out, const qzDate& date);

#endif
