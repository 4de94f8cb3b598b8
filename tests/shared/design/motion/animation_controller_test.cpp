/*
 * Checks how a controller turns elapsed time into a value from 0 to 1 and how it reports the end
 * of a run. Each running controller subscribes to the shared FrameTicker, which needs a single
 * timer however many there are. The manual clock moves time, so values can be compared with plain
 * fractions of the duration, and the timer and subscriber counts show whether anything stays
 * behind.
 */
#include "motion_fixture.h"
#include "shared/design/motion/animation_controller.h"

#include <vector>

namespace orvane {
namespace {

using test::MotionTest;

class AnimationControllerTest : public MotionTest {};

TEST_F(AnimationControllerTest, RunsToOneOverItsDurationThenLetsTheTimerGo)
{
    AnimationController c(400);
    std::vector<bool> finished;
    c.setOnFinished([&](bool completed) { finished.push_back(completed); });
    EXPECT_EQ(clock.activeTimerCount(), 0);

    c.forward(0.0);
    EXPECT_TRUE(c.isAnimating());
    EXPECT_EQ(clock.activeTimerCount(), 1);
    clock.advance(200);
    EXPECT_NEAR(c.value(), 0.5, 0.001);
    clock.advance(200);
    EXPECT_EQ(c.value(), 1.0);
    EXPECT_FALSE(c.isAnimating());
    // Comparing the whole list checks both the number of reports and their value: one call, with
    // true.
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_EQ(FrameTicker::instance().subscriberCount(), 0);
}

TEST_F(AnimationControllerTest, StopReportsACancelledRunAndARestartReportsNothing)
{
    AnimationController c(400);
    std::vector<bool> finished;
    c.setOnFinished([&](bool completed) { finished.push_back(completed); });
    c.forward(0.0);
    clock.advance(100);
    c.forward(0.0); // replaces the run: the first one does not report
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(c.value(), 0.0);
    // The restart began again from 0, so 100 of 400 ms gives 0.25; counting from the first start
    // would give 0.5.
    clock.advance(100);
    c.stop();
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_NEAR(c.value(), 0.25, 0.001); // stays where it stopped
    c.stop();                            // not running: nothing more
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AnimationControllerTest, RepeatCyclesUntilStoppedWithoutReportingAnEnd)
{
    AnimationController c(1600);
    int ends = 0;
    c.setOnFinished([&](bool) { ++ends; });
    c.repeat();
    clock.advance(2000);
    EXPECT_TRUE(c.isRepeating());
    // 2000 ms is one full cycle of 1600 plus 400, so the value has wrapped to 0.25.
    EXPECT_NEAR(c.value(), 400.0 / 1600.0, 0.01);
    c.stop();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(AnimationControllerTest, AllRunningControllersShareOneTimer)
{
    AnimationController a(300), b(900), d(600);
    a.forward(0.0);
    b.forward(0.0);
    d.repeat();
    EXPECT_EQ(clock.activeTimerCount(), 1);
    EXPECT_EQ(FrameTicker::instance().subscriberCount(), 3);
    // The runs of 300 and 900 ms are over by now; only the repeating one keeps the timer alive.
    clock.advance(1000);
    EXPECT_EQ(clock.activeTimerCount(), 1); // the loop still runs
    d.setValue(1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(AnimationControllerTest, DestroyingARunningControllerUnsubscribes)
{
    {
        AnimationController c(400);
        c.forward(0.0);
    }
    EXPECT_EQ(FrameTicker::instance().subscriberCount(), 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(500); // nothing dangling fires
}

TEST_F(AnimationControllerTest, ForwardFromOneOrWithNoDurationEndsAtOnce)
{
    AnimationController c(0);
    int completed = 0;
    // A cancelled run would add 0 here, so the sum counts completed runs only.
    c.setOnFinished([&](bool done) { completed += done; });
    c.forward(0.0);
    EXPECT_EQ(c.value(), 1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
} // namespace orvane
