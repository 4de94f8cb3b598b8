// Leg silhouettes: the drawn rest poses through their spline, the fuller and
// slimmer forms, the stocking band's pinch and the live deformation.

#include "features/settings/presentation/stocking_chart/leg_poses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvane::settings {
namespace {

// Checks how a leg's outline is built up in layers, from a fixed rest pose through an optional
// fuller or slimmer form to an optional live motion frame. Each wrapper returns a new pose that
// still answers for the rest pose beneath it, so the tests compare a wrapped pose with its base at
// the same height t, where 0 is the foot and 1 the top. sampleRaw gives the edges without the
// stocking band, and sample adds the band for a given stocking level. Edges are signed offsets
// from the leg's centre, left being the smaller, so this helper's difference is the leg's width.
double width(LegEdges e)
{
    return e.right - e.left;
}

TEST(LegPose, RestPoseRunsThroughItsStationsAndClampsT)
{
    const LegPose pose = LegPose::rest(0);
    // 0.52 is a station, so the drawn edges must come back exactly, without spline rounding.
    // Heights outside 0 to 1 give the edges of the nearest end.
    EXPECT_EQ(pose.sampleRaw(0.52), (LegEdges{-0.4, 0.84}));
    EXPECT_EQ(pose.sampleRaw(1.7), (LegEdges{-0.95, 0.92}));
    EXPECT_EQ(pose.sampleRaw(1.7), pose.sampleRaw(1.0));
    EXPECT_EQ(pose.sampleRaw(-0.3), (LegEdges{0.0, 0.52}));

    // Every pose passes through every station, pose 3 with its seventh at 0.525.
    for (int p = 0; p < 6; ++p) {
        const LegPose rest = LegPose::rest(p);
        ASSERT_EQ(rest.stations().size(), 13u);
        for (const LegStation &s : rest.stations()) {
            SCOPED_TRACE(testing::Message() << "pose " << p << " t " << s.t);
            const LegEdges e = rest.sampleRaw(s.t);
            EXPECT_EQ(e.left, s.left);
            EXPECT_EQ(e.right, s.right);
        }
    }
    EXPECT_EQ(LegPose::rest(3).stations()[6].t, 0.525);
    EXPECT_EQ(LegPose::rest(2).stations()[6].t, 0.52);

    // Between stations the spline is smooth: halfway it is near the chord's
    // middle, not at either end.
    const LegEdges mid = pose.sampleRaw(0.57);
    EXPECT_LT(mid.left, -0.4);
    EXPECT_GT(mid.left, -0.6);
}

TEST(LegPose, CarriesTheDrawnPosesConstants)
{
    EXPECT_EQ(LegPose::rest(3).kneeT(), 0.524);
    EXPECT_EQ(LegPose::rest(5).scale(), -0.82);
    EXPECT_EQ(LegPose::rest(2).footShift(), 0.12);
    // A plump or live pose answers with the pose it wraps.
    LegLiveFrame frame;
    frame.sway = 0.1;
    // The sway of 0.1 is large enough for withLive to wrap the pose, so the getters are read
    // through both layers at once.
    const LegPose wrapped = LegPose::rest(5).withPlumpness(true, 0.9).withLive(frame);
    EXPECT_EQ(wrapped.kneeT(), 0.522);
    EXPECT_EQ(wrapped.scale(), -0.82);
    EXPECT_EQ(wrapped.footShift(), 0.08);
}

TEST(LegPose, PlumpnessWidensTheThighUnevenlyAndSlimsItEvenly)
{
    const LegEdges rest = LegPose::rest(0).sampleRaw(0.91);
    EXPECT_NEAR(width(rest), 2.12, 1e-12);
    struct Case {
        double plumpness;
        bool mirrored;
        double leftOut;
        double rightOut;
    };
    // Positive numbers mean an edge moved outward. At plumpness 0 both edges come in by about
    // 0.072, so the width drops from 2.12 to 1.975. At 1 the edges go out by 0.222 and 0.104,
    // which makes 2.446, and mirroring swaps the two sides. At this height 0.65 already gives the
    // full widening.
    for (const Case c : {Case{0, false, -0.072, -0.072}, Case{0, true, -0.072, -0.072}, Case{1, false, 0.222, 0.104},
                         Case{1, true, 0.104, 0.222}, Case{0.65, false, 0.222, 0.104}}) {
        SCOPED_TRACE(testing::Message() << c.plumpness << (c.mirrored ? " mirrored" : ""));
        const LegPose plump = LegPose::rest(0).withPlumpness(c.mirrored, c.plumpness);
        ASSERT_TRUE(plump.isPlump());
        const LegEdges e = plump.sampleRaw(0.91);
        EXPECT_NEAR(rest.left - e.left, c.leftOut, 0.001);
        EXPECT_NEAR(e.right - rest.right, c.rightOut, 0.001);
    }
    EXPECT_NEAR(width(LegPose::rest(0).withPlumpness(false, 0).sampleRaw(0.91)), 1.975, 0.001);
    EXPECT_NEAR(width(LegPose::rest(0).withPlumpness(false, 1).sampleRaw(0.91)), 2.446, 0.001);
    // Out-of-range plumpness is clamped.
    EXPECT_EQ(LegPose::rest(0).withPlumpness(false, 7).sampleRaw(0.91),
              LegPose::rest(0).withPlumpness(false, 1).sampleRaw(0.91));
}

TEST(LegPose, PlumpnessNearThePlainShapeKeepsTheRestPose)
{
    // Plumpness 0.2 is the drawn shape, and values within about 0.005 of it count as plain: 0.1951
    // is 0.0049 away and stays, 0.206 is 0.006 away and wraps. NaN also falls back to the rest
    // pose.
    EXPECT_FALSE(LegPose::rest(1).withPlumpness(true, 0.203).isPlump());
    EXPECT_FALSE(LegPose::rest(1).withPlumpness(true, 0.1951).isPlump());
    EXPECT_TRUE(LegPose::rest(1).withPlumpness(true, 0.206).isPlump());
    EXPECT_FALSE(LegPose::rest(1).withPlumpness(true, std::nan("")).isPlump());
    // Plain again after a plump form.
    EXPECT_EQ(LegPose::rest(1).withPlumpness(true, 0.9).withPlumpness(true, 0.2).sampleRaw(0.9),
              LegPose::rest(1).sampleRaw(0.9));

    // Leg 7 uses pose 7 mod 6 = 1. At 0.2 the pairing makes no difference to the pose index or to
    // plainness.
    const LegPose a = poseFor(7, false, 0.2);
    const LegPose b = poseFor(7, true, 0.2);
    for (const LegPose &p : {a, b}) {
        EXPECT_EQ(p.restIndex(), 1);
        EXPECT_FALSE(p.isPlump());
    }
    // Mirroring needs a paired layout and an odd index, so that the wider side of the thigh swaps
    // within a pair. Leg 7 alone is left unmirrored.
    const LegPose pairedPlump = poseFor(7, true, 0.6);
    EXPECT_TRUE(pairedPlump.isPlump());
    EXPECT_TRUE(pairedPlump.mirrored());
    EXPECT_EQ(pairedPlump.restIndex(), 1);
    const LegPose single = poseFor(7, false, 0.6);
    EXPECT_TRUE(single.isPlump());
    EXPECT_FALSE(single.mirrored());
    // Even legs of a pair are never mirrored; poses cycle every six legs.
    EXPECT_FALSE(poseFor(8, true, 0.6).mirrored());
    EXPECT_EQ(poseFor(8, true, 0.6).restIndex(), 2);
    EXPECT_EQ(poseFor(11, true, 0.2).restIndex(), 5);
}

TEST(LegPose, TheStockingBandPinchesOnlyStockingsThatReachTheThigh)
{
    // Up to a level of 0.42 the band must leave the edges bit for bit as they were, at heights
    // above the stocking as well as below it, hence the exact comparison.
    for (double level : {0.0, 0.14, 0.3, 0.42}) {
        for (double t : {0.0, 0.2, 0.3, 0.31, 0.5, 0.9}) {
            SCOPED_TRACE(testing::Message() << level << " at " << t);
            EXPECT_EQ(LegPose::rest(0).sample(t, level), LegPose::rest(0).sampleRaw(t));
            EXPECT_EQ(LegPose::rest(2).withPlumpness(false, 0.8).sample(t, level),
                      LegPose::rest(2).withPlumpness(false, 0.8).sampleRaw(t));
        }
    }

    const LegPose pose = LegPose::rest(0);
    struct Case {
        double t;
        double change; // of each edge, as a share of the half width (+ = out)
    };
    // With the stocking at 0.8, the band cuts in just below its edge, by 9.5% of the half width at
    // 0.796, and the flesh swells out by 3.4% just above it at 0.85. Both edges move by the same
    // share.
    for (const Case c : {Case{0.796, -0.095}, Case{0.85, 0.034}}) {
        SCOPED_TRACE(c.t);
        const LegEdges raw = pose.sampleRaw(c.t);
        const LegEdges band = pose.sample(c.t, 0.8);
        const double half = width(raw) / 2;
        EXPECT_NEAR((raw.left - band.left) / half, c.change, 0.001);
        EXPECT_NEAR((band.right - raw.right) / half, c.change, 0.001);
    }
    // Well below the band the stocking compresses the leg a little.
    EXPECT_LT(width(pose.sample(0.7, 0.8)), width(pose.sampleRaw(0.7)));

    // A plump leg's band bites deeper, by its own factor.
    const auto share = [](const LegPose &p, double t) {
        return (p.sampleRaw(t).left - p.sample(t, 0.8).left) / (width(p.sampleRaw(t)) / 2);
    };
    EXPECT_NEAR(share(LegPose::rest(0).withPlumpness(false, 1), 0.796) / share(pose, 0.796), 1.24, 1e-9);
}

TEST(LegPose, OnlyMotionThatChangesTheSilhouetteWrapsThePose)
{
    // Each of these fields is far above the wrapping threshold and still must not wrap the pose,
    // because none of them moves an edge.
    LegLiveFrame quiet;
    quiet.blush = 0.8;
    quiet.jiggle = 0.5;
    quiet.tilt = 0.2;
    quiet.stockingPull = 0.1;
    quiet.press = 1; // without a side, a press is no dent
    EXPECT_FALSE(LegPose::rest(0).withLive(quiet).isLive());
    LegLiveFrame faint;
    // The threshold lies between 0.00009 and 0.0002 for sway, squeeze and press, and it applies to
    // the size of the value, so the negative squeeze is tested too.
    faint.sway = 0.00009;
    faint.squeeze = -0.00009;
    faint.pressSide = 1;
    faint.press = 0.00009;
    EXPECT_FALSE(LegPose::rest(0).withLive(faint).isLive());

    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // three would have different closure types and the braced list could not be deduced.
    for (auto set : {+[](LegLiveFrame &f) { f.sway = 0.0002; }, +[](LegLiveFrame &f) { f.squeeze = -0.0002; },
                     +[](LegLiveFrame &f) {
                         f.pressSide = -1;
                         f.press = 0.0002;
                     }}) {
        LegLiveFrame f;
        set(f);
        EXPECT_TRUE(LegPose::rest(0).withLive(f).isLive());
    }
}

TEST(LegPose, LiveFrameSwaysSqueezesAndDentsTheLeg)
{
    const LegPose base = LegPose::rest(4).withPlumpness(false, 0.5);
    LegLiveFrame sway;
    sway.sway = 0.2;
    // The foot is planted, so sway is 0 at t = 0. At the top both edges shift by the same 0.2 ×
    // sin(0.62π), about 0.186, which leaves the width and the band's pinch as they were.
    const LegPose swaying = base.withLive(sway);
    EXPECT_EQ(swaying.sample(0), base.sample(0));
    const LegEdges top = swaying.sample(1, 0.8);
    const LegEdges still = base.sample(1, 0.8);
    EXPECT_NEAR(top.left - still.left, 0.2 * std::sin(0.62 * std::numbers::pi), 1e-12);
    EXPECT_NEAR(top.right - still.right, 0.2 * std::sin(0.62 * std::numbers::pi), 1e-12);

    LegLiveFrame squeeze;
    squeeze.squeeze = 0.1;
    // The squeeze acts almost in full at the knee, where the left edge moves by about 0.1.
    const LegPose squeezed = base.withLive(squeeze);
    EXPECT_NEAR(squeezed.sample(base.kneeT()).left - base.sample(base.kneeT()).left, 0.1 * (1 - 0.18 * 0), 1e-3);
    EXPECT_LT(squeezed.sample(0).left, base.sample(0).left); // the feet move slightly away

    for (double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side);
        LegLiveFrame press;
        press.pressSide = side;
        press.press = 0.5;
        press.contactT = 0.6;
        const LegEdges dent = base.withLive(press).sample(0.6);
        const LegEdges raw = base.sample(0.6);
        // At the contact point the dent is 0.17 × 0.5 = 0.085 less about 5%, which is 0.0808. The
        // far edge gives way outward by 0.04 / 0.17 of that, about 0.019, so the leg is pushed
        // aside as well as thinned, by about 0.062 in all.
        const double deep = 0.17 * 0.5 * (1 - 0.26 * 2 * std::exp(-std::pow(0.095 / 0.062, 2)));
        if (side < 0) {
            EXPECT_NEAR(dent.left - raw.left, deep, 1e-9);
            EXPECT_NEAR(dent.right - raw.right, deep * 0.04 / 0.17, 1e-9);
        } else {
            EXPECT_NEAR(raw.right - dent.right, deep, 1e-9);
            EXPECT_NEAR(raw.left - dent.left, deep * 0.04 / 0.17, 1e-9);
        }
        // No dent on the foot.
        EXPECT_EQ(base.withLive(press).sample(0.1), base.sample(0.1));
    }
}

TEST(LegPose, AStrongPressNeverLeavesTheLegThinnerThanTheMinimum)
{
    // Takes the slimmest form with a full press, at contact heights on the thin lower part of the
    // leg, and scans 101 heights for each of the six poses and both sides. The small slack allows
    // for rounding where the width is held at exactly 0.36.
    for (int p = 0; p < 6; ++p) {
        for (double side : {-1.0, 1.0}) {
            for (double contact : {0.2, 0.3, 0.5}) {
                LegLiveFrame press;
                press.pressSide = side;
                press.press = 1;
                press.contactT = contact;
                const LegPose pose = LegPose::rest(p).withPlumpness(false, 0).withLive(press);
                for (int i = 0; i <= 100; ++i) {
                    const double t = i / 100.0;
                    ASSERT_GE(width(pose.sample(t)), 0.36 - 1e-12) << "pose " << p << " t " << t;
                }
            }
        }
    }
}

} // namespace
} // namespace orvane::settings
