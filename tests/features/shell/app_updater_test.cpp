/*
 * Tests the throttle on automatic update checks and the schedule that triggers them, on a clock
 * moved by hand so that hours pass at once. The first tests call `autoCheck` directly; the fixture
 * wires the schedule's triggers to one updater, so `checksStarted` shows what is left after both
 * have had their say. Each test builds the clock before the objects that depend on the time.
 */
#include "features/shell/application/app_updater.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

constexpr qint64 minute = 60 * 1000;

int failingChecks = 0;

QCoro::Task<> failingCheck()
{
    ++failingChecks;
    throw std::runtime_error("no route");
    // Never reached, but it makes this function a coroutine, so the exception is kept in the task
    // instead of leaving the call directly.
    co_return;
}

TEST(AppUpdater, AsksAtMostOncePerThirtyMinutesUnlessForced)
{
    test::ManualClock clock;
    AppUpdater updater;
    EXPECT_TRUE(updater.autoCheck());
    clock.advance(29 * minute);
    EXPECT_FALSE(updater.autoCheck()) << "within 30 minutes of the last check";
    EXPECT_TRUE(updater.autoCheck(true)) << "forced checks ignore the throttle";
    clock.advance(29 * minute);
    EXPECT_FALSE(updater.autoCheck()) << "the forced check counts as the last one";
    // Exactly 30 minutes after the forced check, 59 after the first: the limit itself is enough.
    clock.advance(1 * minute);
    EXPECT_TRUE(updater.autoCheck());
    EXPECT_EQ(updater.checksStarted(), 3);
}

TEST(AppUpdater, NeverChecksWhileAPromptIsOpen)
{
    test::ManualClock clock;
    AppUpdater updater;
    updater.setPromptOpen(true);
    EXPECT_FALSE(updater.autoCheck());
    EXPECT_FALSE(updater.autoCheck(true));
    updater.setPromptOpen(false);
    EXPECT_TRUE(updater.autoCheck()) << "a skipped check does not start the throttle";
}

TEST(AppUpdater, AFailingCheckIsLoggedAndSwallowed)
{
    test::LogCapture log;
    test::ManualClock clock;
    AppUpdater updater;
    failingChecks = 0;
    updater.setCheck(&failingCheck);
    EXPECT_TRUE(updater.autoCheck());
    EXPECT_EQ(failingChecks, 1) << "the check ran and its failure stayed inside";
    EXPECT_TRUE(log.has(QtDebugMsg, QStringLiteral("自动检查更新失败：no route"))) << log.joined().toStdString();
}

struct ScheduleFixture : ::testing::Test {
    test::ManualClock clock;
    AppUpdater updater;
    bool foreground = true;
    // The second callback is read at each use, so a test can change `foreground` midway.
    UpdateCheckSchedule schedule{[this](bool force) { updater.autoCheck(force); }, [this] { return foreground; }};
};

TEST_F(ScheduleFixture, StartupHourlyResumeAndReleaseTogetherAskOncePerThirtyMinutes)
{
    schedule.firstFrame();
    clock.advance(2999);
    EXPECT_EQ(updater.checksStarted(), 0);
    clock.advance(1);
    EXPECT_EQ(updater.checksStarted(), 1) << "three seconds after the first frame";

    schedule.resumed();
    clock.advance(10 * minute);
    schedule.resumed();
    EXPECT_EQ(updater.checksStarted(), 1) << "two returns within 30 minutes: no more checks";

    schedule.releaseAnnounced(QStringLiteral("ios"));
    EXPECT_EQ(updater.checksStarted(), 1) << "another platform's release does nothing";
    schedule.releaseAnnounced(QStringLiteral("macos"));
    EXPECT_EQ(updater.checksStarted(), 2) << "a release for this platform checks at once";

    // 60 min less 10 min and 3 s is 49 min 57 s, which brings the clock to one hour after the
    // first frame. The forced check was at 10 min 3 s, so the throttle no longer blocks.
    clock.advance(60 * minute - 10 * minute - 3000);
    EXPECT_EQ(updater.checksStarted(), 3) << "the hourly tick";
    foreground = false;
    clock.advance(60 * minute);
    EXPECT_EQ(updater.checksStarted(), 3) << "no hourly check while in the background";
    foreground = true;
    schedule.resumed();
    EXPECT_EQ(updater.checksStarted(), 4);
}

} // namespace
} // namespace orvane
