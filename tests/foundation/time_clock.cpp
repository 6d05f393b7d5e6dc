// Times: local clock readings, their formats and the system's time-zone rules.
#include <doctest/doctest.h>

#include "foundation/qzTime.h"
#include "foundation/qzTimer.h"

#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

TEST_CASE("local clock readings format as hours, minutes and seconds")
{
    struct Row
    {
        int hour, minute, second;
        const char* text;
    };
    const Row rows[] = {{13, 5, 9, "1:5:9 pm"}, {0, 30, 0, "0:30:0 am"}, {12, 0, 0, "12:0:0 pm"},
                        {11, 59, 59, "11:59:59 am"}, {23, 1, 2, "11:1:2 pm"}};
    qzDate date(1, 15, 2001);
    for (const Row& row : rows) {
        CAPTURE(row.text);
        qzTime time(date, row.hour, row.minute, row.second, FALSE);
        CHECK(std::string(time.FormatTime()) == row.text);
        CHECK(time.GetHour() == row.hour);
        CHECK(time.GetMinute() == row.minute);
        CHECK(time.GetSecond() == row.second);
        std::unique_ptr<qzDate> back(time.GetDate());
        CHECK(*back == date);
    }
}

TEST_CASE("stored seconds count from 1901 in universal time")
{
    qzTime now;
    unsigned long expected = (unsigned long)(uint32_t)((long long)std::time(nullptr) + 2177452800LL);
    CHECK(now.GetSeconds() - expected <= 2UL);
    CHECK(qzTime(12345UL).GetSeconds() == 12345UL);
    qzObject* made = qzCreateObjectByName("qzTime");
    REQUIRE(made != nullptr);
    CHECK(static_cast<qzTime*>(made)->GetSeconds() - expected <= 2UL);
    delete made;

    // The local reading and the stored moment differ by the zone's offset at that moment.
    qzDate date(7, 1, 2010);
    qzTime noon(date, 12, 0, 0, FALSE);
    long long universal = (long long)noon.GetSeconds() - 2177452800LL;
    long long localSeconds = (long long)(date.GetJulianDate() - qzDate(1, 1, 1970).GetJulianDate()) * 86400 + 12 * 3600;
    CHECK(universal + qzLocalOffsetAt(universal) == localSeconds);
}

// The system's own conversion of a moment to the local clock, for comparison.
static SYSTEMTIME SystemLocal(long long unixSeconds)
{
    long long ticks = unixSeconds * 10000000LL + 116444736000000000LL;
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)(ticks & 0xFFFFFFFF);
    ft.dwHighDateTime = (DWORD)(ticks >> 32);
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&ft, &utc);
    SystemTimeToTzSpecificLocalTime(NULL, &utc, &local);
    return local;
}

TEST_CASE("local fields follow the system's zone over the whole range and read back")
{
    // Moments from 1902 to 2037, an odd step so that every hour and season comes up.
    for (unsigned long s = 40000000UL; s < 4290000000UL; s += 9876543UL) {
        CAPTURE(s);
        qzTime time(s);
        SYSTEMTIME expected = SystemLocal((long long)s - 2177452800LL);
        std::unique_ptr<qzDate> date(time.GetDate());
        CHECK(date->GetYear() == expected.wYear);
        CHECK(date->GetMonth() == expected.wMonth);
        CHECK(date->GetDay() == expected.wDay);
        CHECK(time.GetHour() == expected.wHour);
        CHECK(time.GetMinute() == expected.wMinute);
        qzTime back(*date, time.GetHour(), time.GetMinute(), time.GetSecond(), time.IsDST());
        CHECK(back.GetSeconds() == s);
    }
}

TEST_CASE("comparisons, between, max and min")
{
    qzTime early(1000UL), late(2000UL), same(1000UL);
    CHECK(early < late);
    CHECK(early <= same);
    CHECK(late > early);
    CHECK(late >= late);
    CHECK(early.IsBetween(early, late));
    CHECK_FALSE(qzTime(2001UL).IsBetween(early, late));
    CHECK(early.Max(late).GetSeconds() == 2000UL);
    CHECK(early.Min(late).GetSeconds() == 1000UL);
    CHECK(early.Max(same).GetSeconds() == 1000UL);
    qzTime copy(late);
    qzTime assigned;
    assigned = copy;
    CHECK(assigned.GetSeconds() == 2000UL);
}

TEST_CASE("a time of day alone is taken on today's date")
{
    qzDate today;
    today.SetCurrentDate();
    qzTime time(10, 20, 30, FALSE);
    std::unique_ptr<qzDate> date(time.GetDate());
    CHECK(*date - today >= 0);
    CHECK(*date - today <= 1);
    CHECK(time.GetHour() == 10);
    CHECK(time.GetMinute() == 20);
    CHECK(time.GetSecond() == 30);
}

TEST_CASE("daylight saving follows the zone")
{
    TIME_ZONE_INFORMATION zone;
    DWORD kind = GetTimeZoneInformation(&zone);
    bool zoneHasDaylight = kind != TIME_ZONE_ID_UNKNOWN && zone.DaylightDate.wMonth != 0;
    int daylightSeen = 0;
    for (int month = 1; month <= 12; ++month) {
        qzTime time(qzDate(month, 15, 2015), 12, 0, 0, FALSE);
        if (time.IsDST())
            ++daylightSeen;
    }
    if (!zoneHasDaylight)
        CHECK(daylightSeen == 0);
    else
        CHECK((daylightSeen > 0 && daylightSeen < 12));
}

// ---- a zone with daylight saving ----------------------------------------------------------
//
// A stand-in for New York's zone under the rules in force since 2007 (second Sunday of
// March to first Sunday of November, at 2:00 local time), which a fixed older rule gets
// wrong in March and at the start of November.

static long long UnixDay(int month, int day, int year)
{
    return (long long)(qzDate(month, day, year).GetJulianDate() - qzDate(1, 1, 1970).GetJulianDate());
}

static long long NthSunday(int month, int year, int n)
{
    qzDate first(month, 1, year);
    int toSunday = (8 - first.GetDayOfWeek()) % 7;
    return UnixDay(month, 1, year) + toSunday + 7 * (n - 1);
}

static long NewYorkOffset(long long universal, Bool* daylight)
{
    qzDate date(qzDate(1, 1, 1970).GetJulianDate() + (long)(universal / 86400));
    int year = date.GetYear();
    long long begin = NthSunday(3, year, 2) * 86400 + 7 * 3600;  // 2:00 EST
    long long end = NthSunday(11, year, 1) * 86400 + 6 * 3600;   // 2:00 EDT
    bool dst = universal >= begin && universal < end;
    *daylight = dst ? TRUE : FALSE;
    return dst ? -4 * 3600 : -5 * 3600;
}

// Runs a case in the stand-in zone.
struct NewYorkZone
{
    NewYorkZone() { qzLocalOffsetHook = NewYorkOffset; }
    ~NewYorkZone() { qzLocalOffsetHook = nullptr; }
};

TEST_CASE_FIXTURE(NewYorkZone, "daylight saving by the zone's own rules, both readings of the repeated hour")
{
    struct Row
    {
        int month, day, year, hour, minute;
        Bool daylightFlag;
        int universalHour, universalMinute;
        bool isDst;
    };
    const Row rows[] = {
        {1, 15, 2010, 12, 0, FALSE, 17, 0, false},   // winter: five hours behind
        {7, 1, 2010, 12, 0, FALSE, 16, 0, true},     // summer: four
        {7, 1, 2010, 12, 0, TRUE, 16, 0, true},      // the flag matters only in the repeated hour
        {3, 15, 2010, 12, 0, FALSE, 16, 0, true},    // after the second Sunday of March
        {11, 2, 2010, 12, 0, FALSE, 16, 0, true},    // before the first Sunday of November
        {11, 7, 2010, 1, 30, TRUE, 5, 30, true},     // the hour that comes twice: first time
        {11, 7, 2010, 1, 30, FALSE, 6, 30, false},   // second time
        {3, 14, 2010, 2, 30, FALSE, 7, 30, true},    // the hour that is skipped: taken as standard
    };
    for (const Row& row : rows) {
        CAPTURE(row.month);
        CAPTURE(row.day);
        CAPTURE(row.hour);
        CAPTURE(row.daylightFlag);
        qzTime time(qzDate(row.month, row.day, row.year), row.hour, row.minute, 0, row.daylightFlag);
        unsigned long s = time.GetSeconds();
        CHECK((int)(s % 86400UL / 3600UL) == row.universalHour);
        CHECK((int)(s % 3600UL / 60UL) == row.universalMinute);
        CHECK(bool(time.IsDST()) == row.isDst);
    }
    // Read back, the local fields are the ones given; the skipped hour reads as 3:30.
    qzTime summer(qzDate(7, 1, 2010), 12, 0, 0, FALSE);
    CHECK(summer.GetHour() == 12);
    CHECK(std::string(summer.FormatTime()) == "12:0:0 pm");
    std::unique_ptr<qzDate> date(summer.GetDate());
    CHECK(*date == qzDate(7, 1, 2010));
    qzTime skipped(qzDate(3, 14, 2010), 2, 30, 0, FALSE);
    CHECK(skipped.GetHour() == 3);
    CHECK(skipped.GetMinute() == 30);
    // Late evening local is already the next day in universal time.
    qzTime evening(qzDate(12, 31, 2010), 22, 0, 0, FALSE);
    std::unique_ptr<qzDate> eveningDate(evening.GetDate());
    CHECK(*eveningDate == qzDate(12, 31, 2010));
    CHECK(evening.GetHour() == 22);
}

TEST_CASE_FIXTURE(NewYorkZone, "every moment reads back from its local fields in a zone with daylight saving")
{
    for (unsigned long s = 40000000UL; s < 4290000000UL; s += 987654UL) {
        CAPTURE(s);
        qzTime time(s);
        std::unique_ptr<qzDate> date(time.GetDate());
        qzTime back(*date, time.GetHour(), time.GetMinute(), time.GetSecond(), time.IsDST());
        CHECK(back.GetSeconds() == s);
    }
}
