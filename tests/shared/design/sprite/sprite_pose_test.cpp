/*
 * Checks the pose maths of the sprite: how long an action lasts, how the easing helpers shape a
 * value, and which pose poseAt returns for a mood, an accessory, an optional loop value and a
 * progress through the action. Rest poses are read at progress 1 with no loop, peaks at the
 * fraction where a segment tops out. The expected numbers are tied to the timelines, so retuning a
 * timeline means changing them here as well.
 */
#include "shared/design/sprite/sprite_pose.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace orvane {
namespace {

using namespace sprite;
using std::numbers::pi;

// The accessory outranks the mood: thinking alone lasts 1900 ms but 1700 with dots, and sleepy
// gives 1800, 1600 or 2400 depending on what it carries.
TEST(SpritePoseTest, ActionDurationsTakeTheFirstMatchingRow)
{
    struct Case {
        SpriteMood mood;
        SpriteAccessory accessory;
        qint64 ms;
    };
    const Case cases[] = {
        {SpriteMood::sleepy, SpriteAccessory::wave, 1800}, // the accessory rows come first
        {SpriteMood::laugh, SpriteAccessory::partyHat, 1900},   {SpriteMood::idle, SpriteAccessory::tears, 2000},
        {SpriteMood::thinking, SpriteAccessory::dots, 1700},    {SpriteMood::sleepy, SpriteAccessory::arms, 1600},
        {SpriteMood::sleepy, SpriteAccessory::hearts, 2400},    {SpriteMood::thinking, SpriteAccessory::none, 1900},
        {SpriteMood::laugh, SpriteAccessory::sunglasses, 1500}, {SpriteMood::idle, SpriteAccessory::none, 1600},
        {SpriteMood::happy, SpriteAccessory::check, 1600},
    };
    for (const auto &c : cases)
        EXPECT_EQ(durationOf(c.mood, c.accessory), c.ms)
            << spriteMoodName(c.mood).toStdString() << "/" << spriteAccessoryName(c.accessory).toStdString();
}

TEST(SpritePoseTest, HelpersClampTheirInput)
{
    EXPECT_EQ(seg(-1, 0.2, 0.6), 0.0);
    EXPECT_EQ(seg(2, 0.2, 0.6), 1.0);
    // Linear progress inside the segment: (0.4 - 0.2) / (0.6 - 0.2) = 0.5. Input outside the
    // segment gives exactly 0 or 1, as above.
    EXPECT_DOUBLE_EQ(seg(0.4, 0.2, 0.6), 0.5);
    EXPECT_NEAR(bell(0.5), 1.0, 1e-12);
    // Input past 1 acts like 1, where the bell is back at its foot. The tolerance absorbs the
    // rounding there.
    EXPECT_NEAR(bell(1.5), 0.0, 1e-12);
    EXPECT_EQ(easeOut(-3), 0.0);
    // The clamp must work on the input, not on the result: the curve ends on exactly 1 but
    // overshoots it on the way, as the next check shows.
    EXPECT_EQ(backOut(7), 1.0);
    EXPECT_NEAR(backOut(0.5), 1.078, 0.0005); // the pop spring
}

// Between actions the mascot holds some deviations: these are its rest poses.
TEST(SpritePoseTest, RestPosesKeepOnlyTheMoodsLastingDeviation)
{
    for (SpriteMood mood : allSpriteMoods()) {
        SCOPED_TRACE(spriteMoodName(mood).toStdString());
        const SpritePose p = poseAt(mood, SpriteAccessory::none, std::nullopt, 1.0);
        const double lift = mood == SpriteMood::sad ? -0.03 : 0.0;
        // The sway stops off centre: 2.4 pi is 1.2 turns, so its sine is that of 0.4 pi, about
        // 0.951, and the head rests at 0.08 * 0.951 = 0.076.
        const double tilt = mood == SpriteMood::sleepy  ? 0.08 * std::sin(2.4 * pi)
                            : mood == SpriteMood::smirk ? -0.12
                                                        : 0.0;
        EXPECT_NEAR(p.lift, lift, 1e-9);
        EXPECT_NEAR(p.tilt, tilt, 1e-9);
        EXPECT_NEAR(p.blush, mood == SpriteMood::shy ? 0.2 : 0.0, 1e-9);
        EXPECT_NEAR(p.stretch, 1.0, 1e-9);
        EXPECT_NEAR(p.shift, 0.0, 1e-9);
        EXPECT_NEAR(p.scale, 1.0, 1e-9);
        EXPECT_NEAR(p.eyeScale, 1.0, 1e-9);
        EXPECT_NEAR(p.gaze.x(), 0.0, 1e-9);
        EXPECT_EQ(p.reveal, 1.0);
    }
    // The same sleepy rest as a plain number, so that it does not depend on the formula above.
    EXPECT_NEAR(poseAt(SpriteMood::sleepy, SpriteAccessory::none, {}, 1).tilt, 0.076, 0.0005);
}

TEST(SpritePoseTest, EveryAccessoryRestsInItsFinalState)
{
    for (SpriteAccessory a : allSpriteAccessories()) {
        SCOPED_TRACE(spriteAccessoryName(a).toStdString());
        // Idle has no lasting deviation of its own, so whatever remains here comes from the
        // accessory. Only questionMark keeps a tilt.
        const SpritePose p = poseAt(SpriteMood::idle, a, std::nullopt, 1.0);
        EXPECT_EQ(p.reveal, 1.0);
        EXPECT_NEAR(p.tilt, a == SpriteAccessory::questionMark ? 0.14 : 0.0, 1e-9);
        EXPECT_NEAR(p.lift, 0.0, 1e-9);
        EXPECT_NEAR(p.stretch, 1.0, 1e-9);
        EXPECT_NEAR(p.scale, 1.0, 1e-9);
    }
}

TEST(SpritePoseTest, TimelinesPeakWhereTheirSegmentsSay)
{
    // idle: one hop of 0.1 that peaks halfway through its half of the action.
    EXPECT_NEAR(poseAt(SpriteMood::idle, SpriteAccessory::none, {}, 0.25).lift, 0.1, 1e-9);
    // surprised: the eyes grow by a quarter at 30 % of the action.
    EXPECT_NEAR(poseAt(SpriteMood::surprised, SpriteAccessory::none, {}, 0.3).eyeScale, 1.25, 1e-9);
    // sorry: tilts 0.26 at 35 %.
    EXPECT_NEAR(poseAt(SpriteMood::sorry, SpriteAccessory::none, {}, 0.35).tilt, 0.26, 1e-9);
    // hop stretches at take-off: 1.08 at an eighth of idle's hop.
    EXPECT_NEAR(poseAt(SpriteMood::idle, SpriteAccessory::none, {}, 0.0625).stretch, 1.08, 1e-9);
    // an accessory replaces the mood's timeline: a sad mascot with hearts does not sink.
    EXPECT_NEAR(poseAt(SpriteMood::sad, SpriteAccessory::hearts, {}, 0.6).lift, 0.0, 1e-12);
    // sweat depends on the mood: sorry tilts and sinks, others quiver.
    const SpritePose sorry = poseAt(SpriteMood::sorry, SpriteAccessory::sweat, {}, 0.35);
    EXPECT_NEAR(sorry.tilt, 0.26, 1e-9);
    EXPECT_NEAR(sorry.lift, -0.05, 1e-9);
    const SpritePose other = poseAt(SpriteMood::idle, SpriteAccessory::sweat, {}, 0.3);
    // Exact on purpose: the quiver branch has to leave the tilt alone.
    EXPECT_EQ(other.tilt, 0.0);
    // The sine is at its top here, so the stretch is 1 - 0.03 = 0.97.
    EXPECT_NEAR(other.stretch, 1 - 0.03 * std::sin(pi * 0.5), 1e-9);
}

// One loop takes the gaze from -1.15 up to 0.25 and back, a span of 1.4. At 0.25 it is halfway up,
// -1.15 + 0.7 = -0.45, and at 0.75 halfway down with the same value. At 0.999 it is 0.0028 above
// the start, so the wave closes without a jump when the loop wraps.
TEST(SpritePoseTest, ThinkingLoopGazeIsATriangleWave)
{
    struct Case {
        double v, gaze;
    };
    for (const Case c : {Case{0, -1.15}, Case{0.25, -0.45}, Case{0.5, 0.25}, Case{0.75, -0.45}, Case{0.999, -1.1472}})
        EXPECT_NEAR(poseAt(SpriteMood::thinking, SpriteAccessory::check, c.v, 0.4).gaze.x(), c.gaze, 1e-9) << c.v;
    // Only the thinking mood reads the loop.
    EXPECT_EQ(poseAt(SpriteMood::happy, SpriteAccessory::none, 0.3, 1.0).gaze, QPointF());
}

TEST(SpritePoseTest, NamesRoundTripAndUnknownNamesAreRefused)
{
    for (SpriteMood m : allSpriteMoods())
        EXPECT_EQ(spriteMoodFromName(spriteMoodName(m)), m);
    for (SpriteAccessory a : allSpriteAccessories())
        EXPECT_EQ(spriteAccessoryFromName(spriteAccessoryName(a)), a);
    EXPECT_EQ(spriteAccessoryName(SpriteAccessory::questionMark), "questionMark");
    // Lookup is case-sensitive and wants the exact spelling; a miss is an empty optional, not a
    // default mood.
    EXPECT_FALSE(spriteMoodFromName("Happy"));
    EXPECT_FALSE(spriteAccessoryFromName("party_hat"));
}

} // namespace
} // namespace orvane
