// Timers that call Notify on the GUI thread, and the timing and time-zone functions.
#ifndef MORVA_FOUNDATION_QZTIMER_H
#define MORVA_FOUNDATION_QZTIMER_H

#include "foundation/qzObject.h"

#include <stdint.h>

// The portable part: interval bookkeeping and the operations a timer offers.
class qzTimerBase : public qzObject
{
public:
    qzTimerBase();
    ~qzTimerBase() override;

    // A negative interval means the previous one; FALSE when there is no positive interval
    // or the system gives no timer.
    virtual Bool Start(int milliseconds = -1, Bool oneShot = FALSE) = 0;
    virtual void Stop() = 0;
    // Called at each tick; a one-shot timer is already stopped when it runs.
    virtual void Notify();
    virtual int Interval();

protected:
    Bool oneShot;
    int milliseconds;      // 0 while stopped
    int lastMilliseconds;  // -1 until first started
};

// Runs on window-less system timers; ticks arrive through the message loop.
class qzTimer : public qzTimerBase
{
    QZ_DECLARE_DYNAMIC_CLASS(qzTimer)
public:
    qzTimer();
    ~qzTimer() override;

    Bool Start(int milliseconds = -1, Bool oneShot = FALSE) override;
    void Stop() override;

    uintptr_t GetTimerId() const { return timerId; }
    Bool IsOneShot() const { return oneShot; }

    // The system's tick for a timer id: a timer that no longer exists is never called.
    static void Tick(uintptr_t id);

private:
    uintptr_t timerId;  // 0 when none
};

// Milliseconds since 1970 in a wrapping 32-bit count; also the start of the elapsed-time clock.
long qzStartTimer();
// Milliseconds since qzStartTimer (or since 0 when it was never called).
long qzGetElapsedTime(Bool reset = TRUE);
// The run-time library's zone: seconds west of universal time and its daylight-saving flag.
Bool qzGetLocalTimeZone(long* offsetSecondsWest, Bool* daylight);
// Seconds since 1 January 1970, universal time.
long qzGetCurrentTime();

// The system's time-zone rules: local time minus universal time, in seconds, at the moment
// given as seconds since 1970; *daylight (when given) tells whether daylight saving is in
// force then.
long qzLocalOffsetAt(long long universalSeconds, Bool* daylight = nullptr);
// Replaces the system's rules when set (tests use it to stand in a zone of their own).
extern long (*qzLocalOffsetHook)(long long universalSeconds, Bool* daylight);

#endif
