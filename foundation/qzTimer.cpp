/*
 * Drives notifications from window-less system timers and supplies clock and time-zone arithmetic.
 * Start obtains a system id and files the timer under it in a table; the system's callback passes
 * the id to Tick, which looks the timer up there and calls Notify. Stop and the destructor take
 * the timer out again, so a late tick finds no entry. The elapsed-time functions share one start
 * value, and the zone functions work independently of the timers.
 */
#include "foundation/qzTimer.h"

#include "foundation/qzList.h"

#include <windows.h>

#include <ctime>
#include <new>

// ---- qzTimerBase -------------------------------------------------------------------

qzTimerBase::qzTimerBase() : oneShot(FALSE), milliseconds(0), lastMilliseconds(-1)
{
}

qzTimerBase::~qzTimerBase() = default;

void qzTimerBase::Notify()
{
}

int qzTimerBase::Interval()
{
    return milliseconds;
}

// ---- the timer table -----------------------------------------------------------------

// Running timers keyed by their system id. Timers that outlive the table (statics
// destroyed later) find it gone and skip it.
namespace {
struct TimerTable
{
    qzList list;
    bool alive;
    TimerTable() : list(qzListKeyInteger), alive(true) {}
    ~TimerTable() { alive = false; }
};
TimerTable timerTable;
}  // namespace

static void qzTimerTableRemove(qzTimer* timer)
{
    if (timerTable.alive)
        timerTable.list.DeleteObject(timer);
}

static VOID CALLBACK qzTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    qzTimer::Tick((uintptr_t)id);
}

// ---- qzTimer ---------------------------------------------------------------------------

QZ_IMPLEMENT_DYNAMIC_CLASS(qzTimer, qzObject)

qzTimer::qzTimer() : timerId(0)
{
}

qzTimer::~qzTimer()
{
    Stop();
    qzTimerTableRemove(this);
}

// The one-shot flag is stored even when the call then fails for want of a positive interval; a
// timer already running keeps running in that case.
Bool qzTimer::Start(int ms, Bool once)
{
    oneShot = once;
    if (ms < 0)
        ms = lastMilliseconds;
    if (ms <= 0)
        return FALSE;
    milliseconds = ms;
    lastMilliseconds = ms;
    // Drops the entry under the old id first, so a restart leaves one entry per timer and a failed
    // start leaves none.
    qzTimerTableRemove(this);
    // A running timer passes its own id so the system restarts that timer; a stopped one
    // passes 0 and gets a fresh id, never one that another timer holds.
    UINT_PTR id = SetTimer(NULL, (UINT_PTR)timerId, (UINT)ms, qzTimerProc);
    if (id == 0) {
        if (timerId)
            KillTimer(NULL, (UINT_PTR)timerId);
        timerId = 0;
        milliseconds = 0;
        return FALSE;
    }
    timerId = (uintptr_t)id;
    if (timerTable.alive)
        timerTable.list.Append((intptr_t)timerId, this);
    return TRUE;
}

void qzTimer::Stop()
{
    if (timerId) {
        KillTimer(NULL, (UINT_PTR)timerId);
        qzTimerTableRemove(this);
    }
    timerId = 0;
    milliseconds = 0;
}

void qzTimer::Tick(uintptr_t id)
{
    if (!timerTable.alive)
        return;
    qzNode* node = timerTable.list.Find((intptr_t)id);
    if (!node)
        return;
    qzTimer* timer = static_cast<qzTimer*>(node->Data());
    // A stopped timer has id 0 and gets no Notify.
    if (!timer->timerId)
        return;
    // Stopping before Notify lets Notify call Start again; Stop leaves lastMilliseconds alone, so
    // Start() repeats the same interval.
    if (timer->oneShot)
        timer->Stop();
    // Notify may delete the timer: nothing touches it afterwards.
    timer->Notify();
}

// ---- timing functions ------------------------------------------------------------------

static long qzElapsedStart = 0;

// Milliseconds since 1970, narrowed to 32 bits so the count wraps.
static long qzMillisecondsNow()
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULONGLONG ticks = ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // FILETIME counts 100-nanosecond ticks from 1601: 10000 make a millisecond, and the subtracted
    // constant moves the origin to 1970.
    ULONGLONG ms = ticks / 10000ULL - 11644473600000ULL;
    return (long)(uint32_t)ms;
}

long qzStartTimer()
{
    qzElapsedStart = qzMillisecondsNow();
    return qzElapsedStart;
}

long qzGetElapsedTime(Bool reset)
{
    long now = qzMillisecondsNow();
    // Unsigned subtraction survives one wrap of the count: start 0xFFFFFFF0 and now 0x10 give 32
    // ms.
    long elapsed = (long)((uint32_t)now - (uint32_t)qzElapsedStart);
    if (reset)
        qzElapsedStart = now;
    return elapsed;
}

Bool qzGetLocalTimeZone(long* offsetSecondsWest, Bool* daylight)
{
    _tzset();
    if (offsetSecondsWest)
        *offsetSecondsWest = _timezone;
    // _daylight tells whether the zone has daylight saving at all, not whether it is in force now.
    if (daylight)
        *daylight = _daylight ? TRUE : FALSE;
    return TRUE;
}

long qzGetCurrentTime()
{
    return (long)std::time(nullptr);
}

// 100-nanosecond ticks between 1601 and 1970.
static const long long qzFileTimeUnixEpoch = 116444736000000000LL;

long (*qzLocalOffsetHook)(long long universalSeconds, Bool* daylight) = nullptr;

long qzLocalOffsetAt(long long universalSeconds, Bool* daylight)
{
    if (qzLocalOffsetHook) {
        Bool ignored = FALSE;
        return qzLocalOffsetHook(universalSeconds, daylight ? daylight : &ignored);
    }
    TIME_ZONE_INFORMATION zone;
    DWORD kind = GetTimeZoneInformation(&zone);
    // Bias is in minutes and is added to local time to reach universal time, hence the sign: -60
    // gives 3600 seconds. This offset stays when the moment precedes 1601 or a conversion fails.
    long standard = -(zone.Bias + zone.StandardBias) * 60L;
    long offset = standard;
    long long ticks = universalSeconds * 10000000LL + qzFileTimeUnixEpoch;
    SYSTEMTIME utc, local;
    FILETIME ft;
    if (ticks >= 0) {
        ft.dwLowDateTime = (DWORD)(ticks & 0xFFFFFFFFULL);
        ft.dwHighDateTime = (DWORD)((unsigned long long)ticks >> 32);
        if (FileTimeToSystemTime(&ft, &utc) && SystemTimeToTzSpecificLocalTime(NULL, &utc, &local)) {
            FILETIME lft;
            if (SystemTimeToFileTime(&local, &lft)) {
                long long lticks = ((long long)lft.dwHighDateTime << 32) | lft.dwLowDateTime;
                // Local minus universal ticks, in seconds; a zone at 3600 standard yields 7200 in
                // summer, which differs from standard and so sets the daylight flag below.
                offset = (long)((lticks - ticks) / 10000000LL);
            }
        }
    }
    if (daylight)
        *daylight = (kind != TIME_ZONE_ID_UNKNOWN && kind != TIME_ZONE_ID_INVALID && offset != standard)
                        ? TRUE : FALSE;
    return offset;
}
