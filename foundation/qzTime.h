// A moment held as seconds since 1 January 1901, 00:00 universal time.
#ifndef MORVA_FOUNDATION_QZTIME_H
#define MORVA_FOUNDATION_QZTIME_H

#include "foundation/qzDate.h"
#include "foundation/qzObject.h"

#include <iosfwd>

// Seconds between 1 January 1901 and 1 January 1970.
#define qzTIME_1901_TO_1970 2177452800UL

class qzTime : public qzObject
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTime)
public:
    qzTime();                          // now
    explicit qzTime(unsigned long seconds);
    // A local clock reading; in the hour that occurs twice when clocks go back, the daylight
    // flag picks the first (daylight-saving) occurrence.
    qzTime(const qzDate& date, int hour, int minute, int second, Bool daylight = FALSE);
    // Today's local date at that time of day.
    qzTime(int hour, int minute, int second, Bool daylight = FALSE);
    qzTime(const qzTime& other);
    ~qzTime() override;

    qzTime& operator=(const qzTime& other);

    unsigned long GetSeconds() const { return seconds; }

    // Local fields follow the system's time-zone rules for that moment.
    qzDate* GetDate() const;  // a new date, freed by the caller
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    Bool IsDST() const;

    bool operator<(const qzTime& other) const { return seconds < other.seconds; }
    bool operator<=(const qzTime& other) const { return seconds <= other.seconds; }
    bool operator>(const qzTime& other) const { return seconds > other.seconds; }
    bool operator>=(const qzTime& other) const { return seconds >= other.seconds; }
    bool operator==(const qzTime& other) const { return seconds == other.seconds; }
    bool operator!=(const qzTime& other) const { return seconds != other.seconds; }
    Bool IsBetween(const qzTime& first, const qzTime& last) const;
    qzTime Max(const qzTime& other) const;
    qzTime Min(const qzTime& other) const;

    // "h:m:s am" in one static buffer shared by all times.
    const char* FormatTime() const;
    operator const char*() const { return FormatTime(); }

private:
    void SetLocal(const qzDate& date, int hour, int minute, int second, Bool daylight);
    unsigned long LocalSeconds() const;  // seconds since 1901 on the local clock

    unsigned long seconds;  // 32 bits of it are used; all arithmetic wraps there
};

std::ostream& operator<<(std::ostream& out, const qzTime& time);

#endif
