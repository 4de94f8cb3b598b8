/*
 * Checks timers and coroutine sleeps, first on a clock moved by hand with advance and then in real
 * time. The free functions take no clock argument, so the manual tests construct their ManualClock
 * before making a timer or a sleep.
 */
#include "core/time/clock.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {
QCoro::Task<int> sleepThenReturn(qint64 ms, int value)
{
    co_await sleepFor(ms);
    co_return value;
}
} // namespace

TEST(ManualClockTest, TimersFireInDueOrderAndRepeat)
{
    ManualClock clock;
    QList<QString> fired;
    auto a = singleShot(300, [&] { fired << "a"; });
    auto b = singleShot(100, [&] { fired << "b"; });
    auto rep = clock.createTimer();
    rep->setCallback([&] { fired << "r"; });
    rep->start(150);
    const auto start = clock.now();
    // Due times are b at 100, r at 150, then a and the second r both at 300; the tie is expected
    // to go to a.
    clock.advance(320);
    EXPECT_EQ(fired, (QList<QString>{"b", "r", "a", "r"}));
    EXPECT_EQ(clock.now() - start, std::chrono::milliseconds(320));
    EXPECT_EQ(clock.activeTimerCount(), 1);
    rep.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(ManualClockTest, CancelledTimerNeverFires)
{
    ManualClock clock;
    bool fired = false;
    auto t = singleShot(50, [&] { fired = true; });
    t.reset();
    clock.advance(100);
    EXPECT_FALSE(fired);
}

TEST(ManualClockTest, SleepResumesCoroutineOnAdvance)
{
    ManualClock clock;
    auto task = sleepThenReturn(90'000, 7);
    clock.advance(89'999);
    EXPECT_FALSE(task.isReady());
    clock.advance(1);
    EXPECT_EQ(runUntil(std::move(task), 1000), 7);
}

TEST(SystemClockTest, RealSleepAndRunUntilDeadline)
{
    EXPECT_EQ(runUntil(sleepThenReturn(5, 3)), 3);
    EXPECT_THROW(runUntil(sleepThenReturn(200, 1), 20), DeadlineExceeded);
    // About 180 of the 200 ms remain after the 20 ms deadline.
    runFor(250); // let the abandoned sleep finish so nothing outlives the test
}
