// The two-way slider's state machine: the commit threshold, the arming
// hysteresis, the spring back, busy, and reduced motion.
#include "features/bots/presentation/wave_slider.h"
#include "support/manual_clock.h"
#include "support/run_until.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using Slider = bots::BidirectionalWaveSlider;

// Drives the slider through its drag methods and moves its animation with the manual clock, so no
// window, pointer or real waiting is involved. With 100 px of travel, one pixel is one percent of
// fill.
class WaveSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.setWidth(62 + 100); // a travel of 100 px
        slider.setHeight(62);
    }
    // Drags the approve knob to `fill` of its travel (leftwards).
    void dragApproveTo(double fill) { slider.updateDrag(500 - fill * 100); }
    // Advances frame by frame until the slider stops its clock. The limit of 200 frames keeps a
    // spring that never comes to rest from hanging the test; the checks after it fail instead.
    void settleSpring()
    {
        for (int i = 0; i < 200 && slider.clockRunning(); ++i)
            clock.advance(Slider::frameMs);
    }
    // Declared before the slider, so it is in place when the slider is built and outlives it.
    ManualClock clock;
    Slider slider;
};

TEST_F(WaveSliderTest, OnlyAReleaseAtEightyFivePercentCommitsOnce)
{
    QSignalSpy approved(&slider, &Slider::approved);
    QSignalSpy impact(&slider, &Slider::commitImpact);
    slider.beginDrag(Slider::Side::approve, 500);
    dragApproveTo(0.84);
    // At 84 px of 100 the threshold is just missed, so the text still asks to go on.
    EXPECT_EQ(slider.centerMode(), Slider::CenterMode::continueApprove);
    slider.endDrag(0);
    EXPECT_EQ(approved.count(), 0);
    settleSpring();
    EXPECT_EQ(slider.progress(), 0);
    EXPECT_EQ(slider.side(), Slider::Side::none);
    EXPECT_FALSE(slider.clockRunning()); // at rest: no frames

    slider.setProperty("approveReleaseHint", QStringLiteral("松手允许执行"));
    slider.beginDrag(Slider::Side::approve, 500);
    // The pointer goes from 500 to 415, which is exactly the threshold: 0.85 itself already counts
    // as armed.
    dragApproveTo(0.85);
    EXPECT_EQ(slider.centerText(), "松手允许执行");
    slider.endDrag(-2000); // a fast release is still one commit
    EXPECT_EQ(approved.count(), 1);
    EXPECT_EQ(impact.count(), 1);
    settleSpring();
    EXPECT_EQ(slider.progress(), 1);
    EXPECT_EQ(slider.side(), Slider::Side::approve);
}

TEST_F(WaveSliderTest, ArmingTicksOnceUntilTheFillFallsBelowEightyPercent)
{
    QSignalSpy ticks(&slider, &Slider::selectionTick);
    slider.beginDrag(Slider::Side::approve, 500);
    ASSERT_EQ(ticks.count(), 1); // the drag's own click
    // 0.90 arms and ticks. 0.82 is below the commit threshold but above 0.80, so the slider stays
    // armed and the return to 0.90 is silent.
    for (double f : {0.90, 0.82, 0.90})
        dragApproveTo(f);
    EXPECT_EQ(ticks.count(), 2);
    // 0.79 falls below the lower limit and disarms, so reaching 0.90 again gives the third tick.
    for (double f : {0.79, 0.90})
        dragApproveTo(f);
    EXPECT_EQ(ticks.count(), 3);
}

TEST_F(WaveSliderTest, RejectSideFillsFromTheLeftAndHidesTheOtherKnob)
{
    slider.beginDrag(Slider::Side::reject, 100);
    slider.updateDrag(100 + 40);
    EXPECT_DOUBLE_EQ(slider.progress(), 0.4);
    EXPECT_DOUBLE_EQ(slider.rejectKnobX(), 40);
    // The approve knob keeps its resting place at the right end of the travel; it is hidden by its
    // opacity, not moved.
    EXPECT_DOUBLE_EQ(slider.approveKnobX(), 100);
    EXPECT_DOUBLE_EQ(slider.approveKnobOpacity(), 0);
    EXPECT_FALSE(slider.approveEnabled());
    // Dragging past the resting place keeps the fill at 0.
    slider.updateDrag(50);
    // The pointer is 50 px left of where the drag began, which would be a fill of -0.5 without the
    // lower bound.
    EXPECT_EQ(slider.progress(), 0);
}

TEST_F(WaveSliderTest, BusyHoldsTheSideFullAndItsEndSpringsBack)
{
    QSignalSpy rejected(&slider, &Slider::rejected);
    slider.beginDrag(Slider::Side::reject, 0);
    slider.updateDrag(100);
    slider.endDrag(0);
    ASSERT_EQ(rejected.count(), 1);
    slider.setBusy(true);
    EXPECT_EQ(slider.progress(), 1);
    EXPECT_EQ(slider.centerText(), "正在提交…");
    EXPECT_FALSE(slider.approveEnabled());
    EXPECT_FALSE(slider.rejectEnabled());
    slider.beginDrag(Slider::Side::approve, 0); // ignored while busy
    EXPECT_FALSE(slider.dragging());
    // The end of busy returns the slider to idle even though the release had committed, so the
    // user can choose again.
    slider.setBusy(false);
    settleSpring();
    EXPECT_EQ(slider.progress(), 0);
    EXPECT_EQ(slider.side(), Slider::Side::none);
    EXPECT_EQ(slider.centerMode(), Slider::CenterMode::idle);
}

TEST_F(WaveSliderTest, ReducedMotionJumpsAndNeverRunsTheWave)
{
    slider.setReducedMotion(true);
    slider.beginDrag(Slider::Side::approve, 500);
    dragApproveTo(0.5);
    slider.endDrag(0);
    EXPECT_EQ(slider.progress(), 0); // at once
    EXPECT_EQ(slider.side(), Slider::Side::none);
    slider.beginDrag(Slider::Side::approve, 500);
    dragApproveTo(1);
    // Half a second at full fill would give a running wave time to move; its phase must stay at 0.
    clock.advance(500);
    EXPECT_EQ(slider.wavePhase(), 0);
    slider.endDrag(0);
    EXPECT_EQ(slider.progress(), 1);
    EXPECT_FALSE(slider.clockRunning());
}

TEST_F(WaveSliderTest, CancelSpringsBackAndAOneSlotTrackHasOnePixelOfTravel)
{
    slider.beginDrag(Slider::Side::approve, 500);
    // 0.95 is beyond the commit threshold, so a plain release here would keep the side; cancelling
    // lets it go back.
    dragApproveTo(0.95);
    slider.cancelDrag();
    settleSpring();
    EXPECT_EQ(slider.side(), Slider::Side::none);

    // The track is as wide as the knob, which leaves no travel. It counts as one pixel, so the
    // single step from 10 to 9 fills it completely and the release commits.
    slider.setWidth(62);
    QSignalSpy approved(&slider, &Slider::approved);
    slider.beginDrag(Slider::Side::approve, 10);
    slider.updateDrag(9);
    EXPECT_EQ(slider.progress(), 1);
    slider.endDrag(0);
    EXPECT_EQ(approved.count(), 1);
}

} // namespace
} // namespace orvane::test
