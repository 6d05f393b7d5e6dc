#include "foundation/qzTime.h"

#include "foundation/qzTimer.h"

#include <cstdio>
#include <ctime>
#include <new>
#include <ostream>

QZ_IMPLEMENT_DYNAMIC_CLASS(qzTime, qzObject)

static const long qzDay1901 = 2415385L;  // day number of 1 January 1901

static unsigned long qzWrap32(long long value)
{
    return (unsigned long)(uint32_t)value;
}

// Stored seconds as seconds since 1970 (the stored range 1901-2037 fits a signed 64-bit).
static long long qzUnixSeconds(unsigned long stored)
{
    return (long long)(uint32_t)stored - (long long)qzTIME_1901_TO_1970;
}

qzTime::qzTime() : seconds(qzWrap32((long long)std::time(nullptr) + (long long)qzTIME_1901_TO_1970))
{
}

qzTime::qzTime(unsigned long s) : seconds(qzWrap32((long long)s))
{
}

qzTime::qzTime(const qzDate& date, int hour, int minute, int second, Bool daylight) : seconds(0)
{
    SetLocal(date, hour, minute, second, daylight);
}

qzTime::qzTime(int hour, int minute, int second, Bool daylight) : seconds(0)
{
    qzDate today;
    today.SetCurrentDate();
    SetLocal(today, hour, minute, second, daylight);
}

qzTime::qzTime(const qzTime& other) : qzObject(other), seconds(other.seconds)
{
}

qzTime::~qzTime() = default;

qzTime& qzTime::operator=(const qzTime& other)
{
    qzObject::operator=(other);
    seconds = other.seconds;
    return *this;
}

// The local reading L maps to a universal moment u with u + offset(u) = L. Offsets in
// force half a day either side are the candidates; where two fit (clocks went back) the
// daylight flag picks the earlier, daylight-saving one; where none fits (clocks went
// forward) the reading is taken as standard time.
void qzTime::SetLocal(const qzDate& date, int hour, int minute, int second, Bool daylight)
{
    long long local = (long long)hour * 3600 + (long long)minute * 60 +
                      (long long)(date.GetJulianDate() - qzDay1901) * 86400 + second -
                      (long long)qzTIME_1901_TO_1970;
    Bool dstA = FALSE, dstB = FALSE;
    long offA = qzLocalOffsetAt(local - 43200, &dstA);
    long offB = qzLocalOffsetAt(local + 43200, &dstB);
    bool fitsA = qzLocalOffsetAt(local - offA) == offA;
    bool fitsB = qzLocalOffsetAt(local - offB) == offB;
    long offset;
    if (fitsA && fitsB && offA != offB) {
        // Both readings exist: the larger offset is the daylight-saving one.
        long dstOffset = offA > offB ? offA : offB;
        long stdOffset = offA > offB ? offB : offA;
        offset = daylight ? dstOffset : stdOffset;
    } else if (fitsA) {
        offset = offA;
    } else if (fitsB) {
        offset = offB;
    } else {
        offset = dstA ? offB : offA;  // the standard-time offset
    }
    seconds = qzWrap32(local - offset + (long long)qzTIME_1901_TO_1970);
}

unsigned long qzTime::LocalSeconds() const
{
    return qzWrap32((long long)(uint32_t)seconds + qzLocalOffsetAt(qzUnixSeconds(seconds)));
}

qzDate* qzTime::GetDate() const
{
    return new qzDate(qzDay1901 + (long)(LocalSeconds() / 86400UL));
}

int qzTime::GetHour() const
{
    return (int)(LocalSeconds() % 86400UL / 3600UL);
}

int qzTime::GetMinute() const
{
    return (int)(LocalSeconds() % 86400UL % 3600UL / 60UL);
}

int qzTime::GetSecond() const
{
    return (int)(seconds % 60UL);
}

Bool qzTime::IsDST() const
{
    Bool daylight = FALSE;
    qzLocalOffsetAt(qzUnixSeconds(seconds), &daylight);
    return daylight;
}

Bool qzTime::IsBetween(const qzTime& first, const qzTime& last) const
{
    return first.seconds <= seconds && seconds <= last.seconds;
}

qzTime qzTime::Max(const qzTime& other) const
{
    return seconds > other.seconds ? *this : other;
}

qzTime qzTime::Min(const qzTime& other) const
{
    return seconds < other.seconds ? *this : other;
}

const char* qzTime::FormatTime() const
{
    static char buffer[32];
    int hour = GetHour();
    std::snprintf(buffer, sizeof buffer, "%d:%d:%d %s", hour < 13 ? hour : hour - 12, GetMinute(), GetSecond(),
                  hour < 12 ? "am" : "pm");
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const qzTime& time)
{
    return out << time.FormatTime();
}
