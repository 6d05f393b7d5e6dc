// Timers driven by pumping the thread's messages: one-shot, repeating, restarted, and
// deleted while a tick is queued.
#include <doctest/doctest.h>

#include "foundation/qzTimer.h"

#include <windows.h>

#include <ctime>
#include <functional>

namespace {

// Dispatches waiting messages until the condition holds; the deadline only keeps a broken
// timer from hanging the test.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 20000)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction gives the elapsed time correctly even when the tick count wraps to
        // zero between the two readings.
        if (GetTickCount() - start > limitMs)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        // The condition can run twice in one pass, here and at the top of the loop, so a condition
        // with side effects has to tolerate being repeated.
        if (!done())
            Sleep(1);
    }
    return true;
}

// Dispatches whatever arrives for a while.
void PumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
}

// Records what Notify sees. Interval() is read inside the callback because a one-shot timer
// already reports 0 there, while a repeating one still reports its interval.
struct CountingTimer : qzTimer
{
    int ticks = 0;
    int intervalSeen = -1;
    int restartsLeft = 0;
    void Notify() override
    {
        ++ticks;
        intervalSeen = Interval();
        // Counting down before the restart bounds the chain: with restartsLeft at 2, the first and
        // second ticks each start another one-shot and the third does not, giving three ticks.
        if (restartsLeft > 0) {
            --restartsLeft;
            Start(5, TRUE);
        }
    }
};

// Kept outside the timer so the count can still be read after the object is deleted.
int deletedTicks = 0;
struct DeletedTimer : qzTimer
{
    void Notify() override { ++deletedTicks; }
};

struct SelfDeletingTimer : qzTimer
{
    static int notified;
    void Notify() override
    {
        // The count is static and goes up first, since no member may be touched once delete this
        // has run.
        ++notified;
        delete this;
    }
};
int SelfDeletingTimer::notified = 0;

}  // namespace

TEST_CASE("starting needs a positive interval; -1 reuses the previous one")
{
    CountingTimer timer;
    CHECK(timer.Interval() == 0);
    CHECK_FALSE(timer.Start(0, FALSE));
    // -1 is refused here because no earlier start has left an interval to reuse.
    CHECK_FALSE(timer.Start(-1, FALSE));
    CHECK(timer.GetTimerId() == 0);
    CHECK(timer.Start(500, FALSE));
    CHECK(timer.Interval() == 500);
    CHECK(timer.GetTimerId() != 0);
    timer.Stop();
    CHECK(timer.Interval() == 0);
    CHECK(timer.GetTimerId() == 0);
    // Stop made Interval() report 0, yet the 500 is still remembered and comes back through -1.
    CHECK(timer.Start(-1, FALSE));
    CHECK(timer.Interval() == 500);
    CHECK_FALSE(timer.Start(0, TRUE));  // refused: the running timer is left as it was
    CHECK(timer.Interval() == 500);
    timer.Stop();
}

TEST_CASE("a one-shot timer notifies once and is stopped inside Notify")
{
    CountingTimer timer;
    REQUIRE(timer.Start(5, TRUE));
    REQUIRE(PumpUntil([&] { return timer.ticks >= 1; }));
    CHECK(timer.intervalSeen == 0);
    CHECK(timer.GetTimerId() == 0);
    // Sixty milliseconds leave room for several more ticks of a 5 ms timer, so an unwanted second
    // one would show up in the count.
    PumpFor(60);
    CHECK(timer.ticks == 1);
}

TEST_CASE("a one-shot timer may start itself again from Notify")
{
    CountingTimer timer;
    timer.restartsLeft = 2;
    REQUIRE(timer.Start(5, TRUE));
    REQUIRE(PumpUntil([&] { return timer.ticks >= 3; }));
    PumpFor(60);
    CHECK(timer.ticks == 3);
}

TEST_CASE("a repeating timer ticks until stopped")
{
    CountingTimer timer;
    REQUIRE(timer.Start(5, FALSE));
    REQUIRE(PumpUntil([&] { return timer.ticks >= 3; }));
    CHECK(timer.intervalSeen == 5);
    timer.Stop();
    // Taken after Stop, because one round of pumping may have delivered more than the three ticks
    // waited for.
    int after = timer.ticks;
    PumpFor(60);
    CHECK(timer.ticks == after);
}

TEST_CASE("starting a running timer restarts it with the new interval")
{
    CountingTimer timer;
    // An hour is far beyond the deadline in PumpUntil, so the ticks awaited below can come only
    // from the restart at 5 ms.
    REQUIRE(timer.Start(3600 * 1000, FALSE));
    uintptr_t id = timer.GetTimerId();
    REQUIRE(timer.Start(5, FALSE));
    CHECK(timer.Interval() == 5);
    CHECK(timer.GetTimerId() == id);
    REQUIRE(PumpUntil([&] { return timer.ticks >= 2; }));
    timer.Stop();
}

TEST_CASE("two timers tick independently")
{
    CountingTimer a, b;
    REQUIRE(a.Start(5, FALSE));
    REQUIRE(b.Start(5, TRUE));
    CHECK(a.GetTimerId() != b.GetTimerId());
    REQUIRE(PumpUntil([&] { return a.ticks >= 3 && b.ticks >= 1; }));
    a.Stop();
    CHECK(b.ticks == 1);
}

TEST_CASE("a timer deleted while its tick is queued is never called")
{
    deletedTicks = 0;
    DeletedTimer* timer = new DeletedTimer();
    // Repeating, because the condition below removes a message each time it finds one and
    // PumpUntil may evaluate it again at once; a later tick then takes the place of the one
    // consumed.
    REQUIRE(timer->Start(1, FALSE));
    uintptr_t id = timer->GetTimerId();
    MSG tick;
    bool got = false;
    REQUIRE(PumpUntil([&] {
        // The filter takes only WM_TIMER, whose wParam holds the timer id. The message is kept in
        // tick instead of being dispatched, so it outlives the timer.
        got = PeekMessageA(&tick, NULL, WM_TIMER, WM_TIMER, PM_REMOVE) && tick.wParam == (WPARAM)id;
        return got;
    }));
    deletedTicks = 0;  // ticks that arrived while waiting for one to hold back
    delete timer;
    DispatchMessageA(&tick);  // the tick taken before the deletion
    qzTimer::Tick(id);        // and one that names the old id directly
    PumpFor(30);
    CHECK(deletedTicks == 0);
}

TEST_CASE("a timer may delete itself in Notify")
{
    SelfDeletingTimer::notified = 0;
    SelfDeletingTimer* timer = new SelfDeletingTimer();
    REQUIRE(timer->Start(5, FALSE));
    REQUIRE(PumpUntil([&] { return SelfDeletingTimer::notified >= 1; }));
    // The timer was started as repeating, so one that survived its own deletion would notify again
    // in this time.
    PumpFor(40);
    CHECK(SelfDeletingTimer::notified == 1);
}

TEST_CASE("timers are created by name, stopped")
{
    // The object comes back as a qzObject pointer, and the caller deletes it through that base.
    qzObject* object = qzCreateObjectByName("qzTimer");
    REQUIRE(object != nullptr);
    CHECK(static_cast<qzTimer*>(object)->Interval() == 0);
    delete object;
}

TEST_CASE("elapsed time, current time and time zone")
{
    qzStartTimer();
    // The sleep is three times the least elapsed time accepted, which leaves slack for a coarse
    // clock.
    Sleep(30);
    long first = qzGetElapsedTime(TRUE);
    CHECK(first >= 10);
    long second = qzGetElapsedTime(TRUE);
    CHECK(second >= 0);
    CHECK(second < first + 1000);

    // Read before qzGetCurrentTime so the difference cannot be negative on a steady clock; up to 2
    // allows for a second turning over between the calls.
    long now = (long)std::time(nullptr);
    long current = qzGetCurrentTime();
    CHECK(current - now >= 0);
    CHECK(current - now <= 2);

    // Both starting values lie outside what is accepted below (99999 is above 14 * 3600 = 50400,
    // and 7 is neither TRUE nor FALSE), so an output left unwritten fails.
    long offset = 99999;
    Bool daylight = 7;
    CHECK(qzGetLocalTimeZone(&offset, &daylight));
    CHECK(offset >= -14 * 3600);
    CHECK(offset <= 14 * 3600);
    CHECK((daylight == TRUE || daylight == FALSE));
}
