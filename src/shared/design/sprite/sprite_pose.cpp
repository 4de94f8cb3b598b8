/*
 * Turns action progress into a body pose by evaluating closed formulas, with no state kept between
 * calls, so the same inputs give the same pose and frames may be computed in any order. poseAt
 * starts from a default SpritePose and lets either the mood's or the accessory's timeline write to
 * it, then may replace the gaze with a looping one. The timelines are built from seg, which cuts a
 * window out of the progress, and bell or easeOut, which shape it. durationOf separately gives the
 * time over which that progress is meant to run.
 */
#include "shared/design/sprite/sprite_pose.h"

#include "shared/design/motion/curves.h"
#include "shared/design/motion/spring_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::sprite {

using std::numbers::pi;

namespace {

using curves::unit;

// Lifts the body by h over [a, b], stretched at take-off and squashed at landing.
void hop(SpritePose &p, double x, double a, double b, double h)
{
    // Adds to the lift instead of setting it, so several hops can share one timeline; outside its
    // window a hop contributes nothing beyond rounding.
    p.lift += h * bell(seg(x, a, b));
    const double span = b - a;
    // The squash straddles the landing and peaks just after it. For a = 0 and b = 0.42 it runs
    // from about 0.37 to 0.504, deepest near 0.437. Leave about a fifth of the span free after b,
    // or progress 1 cuts the recovery short.
    p.stretch *= 1 + 0.08 * bell(seg(x, a, a + 0.25 * span)) - 0.08 * bell(seg(x, b - 0.12 * span, b + 0.2 * span));
}

// Expects a default pose, since many cases assign fields outright. Not every mood returns to
// neutral: at x = 1 sad stays 0.03 low, shy keeps 0.2 of blush and smirk keeps its tilt of -0.12.
void moodPose(SpritePose &p, SpriteMood mood, double x)
{
    switch (mood) {
    case SpriteMood::idle:
        hop(p, x, 0, 0.5, 0.1);
        break;
    case SpriteMood::happy:
        hop(p, x, 0, 0.42, 0.2);
        hop(p, x, 0.48, 0.85, 0.12);
        break;
    case SpriteMood::thinking:
        // Starts at -0.45 and swings while that offset fades; the factor over 0.8..1 brings the
        // swing to zero as well, so the gaze ends centred.
        p.gaze = QPointF(0.6 * std::sin(3 * pi * x) * (1 - seg(x, 0.8, 1)) - 0.45 * (1 - x), 0);
        p.tilt = 0.08 * bell(x);
        break;
    case SpriteMood::sad:
        p.shift = 0.03 * std::sin(14 * pi * x) * (1 - seg(x, 0, 0.35));
        p.lift = -(0.07 * easeOut(seg(x, 0.2, 0.7)) - 0.04 * seg(x, 0.75, 1));
        p.stretch = 1 - 0.06 * bell(seg(x, 0.2, 1));
        break;
    case SpriteMood::sleepy:
        p.tilt = 0.08 * std::sin(2.4 * pi * x);
        p.lift = -(0.04 * bell(seg(x, 0.2, 0.5)) + 0.05 * bell(seg(x, 0.6, 0.95)));
        p.reveal = x;
        break;
    case SpriteMood::surprised:
        p.lift = 0.2 * bell(seg(x, 0, 0.4));
        p.stretch = 1 + 0.14 * bell(seg(x, 0, 0.25)) - 0.06 * bell(seg(x, 0.35, 0.5));
        p.eyeScale = 1 + 0.25 * bell(seg(x, 0, 0.6));
        break;
    case SpriteMood::laugh:
        p.tilt = 0.16 * std::sin(8 * pi * x) * (1 - x);
        hop(p, x, 0, 0.3, 0.08);
        // Must add to the lift, because the hop above has already written to it.
        p.lift += 0.03 * std::abs(std::sin(12 * pi * x)) * (1 - x);
        break;
    case SpriteMood::angry:
        p.shift = 0.05 * std::sin(12 * pi * x) * (1 - x);
        break;
    case SpriteMood::shy:
        p.tilt = 0.11 * std::sin(4 * pi * x) * (1 - x);
        p.blush = 0.5 * bell(x) + 0.2 * seg(x, 0, 0.3);
        break;
    case SpriteMood::smirk:
        p.tilt = -0.12 * easeOut(seg(x, 0, 0.45));
        p.gaze = QPointF(0.3 * bell(seg(x, 0.3, 0.9)), 0);
        p.lift += 0.03 * bell(seg(x, 0.5, 0.8));
        break;
    case SpriteMood::speechless:
        p.stretch = 1 - 0.04 * bell(seg(x, 0.1, 0.9));
        break;
    case SpriteMood::sorry:
        p.tilt = 0.26 * bell(seg(x, 0, 0.7));
        break;
    }
}

// Also expects a default pose. In cases that call hop, a plain assignment to lift or stretch has
// to come before the call, or it would wipe out the hop's share.
void accessoryPose(SpritePose &p, SpriteMood mood, SpriteAccessory accessory, double x)
{
    switch (accessory) {
    case SpriteAccessory::none:
        break;
    case SpriteAccessory::hearts:
        p.scale = 1 + 0.09 * bell(seg(x, 0.05, 0.25)) + 0.07 * bell(seg(x, 0.3, 0.5));
        p.tilt = 0.1 * std::sin(3 * pi * x) * (1 - x);
        p.reveal = x;
        break;
    case SpriteAccessory::sparkles:
        p.stretch = 1 - 0.1 * bell(seg(x, 0, 0.18));
        hop(p, x, 0.15, 0.6, 0.28);
        p.reveal = seg(x, 0.25, 1);
        break;
    case SpriteAccessory::check: {
        // Two separate nods, deepest at 0.45 and 0.72. Their windows don't overlap, so the body
        // sinks by at most 0.05 at a time.
        const double first = bell(seg(x, 0.35, 0.55));
        const double second = bell(seg(x, 0.62, 0.82));
        p.lift = -(0.05 * first + 0.05 * second);
        p.stretch *= 1 - 0.05 * first - 0.05 * second;
        p.reveal = seg(x, 0.05, 0.4);
        break;
    }
    case SpriteAccessory::tears:
        p.shift = 0.012 * std::sin(18 * pi * x) * (1 - seg(x, 0.75, 1));
        p.lift -= 0.03 * std::abs(std::sin(8 * pi * x)) * (1 - x);
        p.reveal = x;
        break;
    case SpriteAccessory::anger:
        p.shift = 0.06 * std::sin(12 * pi * x) * (1 - x);
        hop(p, x, 0, 0.25, 0.06);
        p.reveal = x;
        break;
    case SpriteAccessory::sunglasses:
        p.reveal = seg(x, 0, 0.45);
        // Waits until the reveal has finished at 0.45 before the body tilts and rises.
        p.tilt = -0.14 * bell(seg(x, 0.5, 0.85));
        p.lift += 0.04 * bell(seg(x, 0.5, 0.85));
        break;
    case SpriteAccessory::partyHat:
        p.reveal = x;
        hop(p, x, 0.2, 0.55, 0.22);
        hop(p, x, 0.6, 0.9, 0.14);
        break;
    case SpriteAccessory::rosette:
        p.tilt = 0.3 * bell(seg(x, 0, 0.65));
        p.lift -= 0.06 * bell(seg(x, 0, 0.65));
        p.reveal = seg(x, 0.25, 0.7);
        break;
    case SpriteAccessory::sweat:
        // The mood's own timeline doesn't run when an accessory is set, so the sorry bow is
        // repeated here with the same tilt and window, plus a slight dip.
        if (mood == SpriteMood::sorry) {
            p.tilt = 0.26 * bell(seg(x, 0, 0.7));
            p.lift -= 0.05 * bell(seg(x, 0, 0.7));
        } else {
            p.shift = 0.014 * std::sin(22 * pi * x) * (1 - seg(x, 0.5, 0.8));
            p.stretch *= 1 - 0.03 * bell(seg(x, 0, 0.6));
        }
        p.reveal = x;
        break;
    case SpriteAccessory::arms:
        p.reveal = seg(x, 0.05, 0.45);
        p.stretch *= 1 - 0.08 * bell(seg(x, 0.4, 0.8));
        p.scale = 1 + 0.04 * bell(seg(x, 0.4, 0.8));
        break;
    case SpriteAccessory::wave:
        p.reveal = x;
        p.tilt = -0.07 * std::sin(3 * pi * x) * (1 - x);
        hop(p, x, 0, 0.3, 0.05);
        break;
    case SpriteAccessory::questionMark:
        // Settles at 0.14, not upright: 0.24 less the 0.1 given back after 0.75.
        p.tilt = 0.24 * easeOut(seg(x, 0, 0.35)) - 0.1 * seg(x, 0.75, 1);
        p.reveal = seg(x, 0.2, 0.55);
        break;
    case SpriteAccessory::dots:
        p.reveal = x;
        p.stretch = 1 - 0.05 * easeOut(seg(x, 0.1, 0.5)) + 0.05 * seg(x, 0.85, 1);
        break;
    case SpriteAccessory::starEyes:
        p.reveal = x;
        p.lift = 0.14 * bell(seg(x, 0, 0.8));
        p.scale = 1 + 0.05 * bell(seg(x, 0.1, 0.6));
        break;
    case SpriteAccessory::salute:
        p.stretch = 1 + 0.07 * bell(seg(x, 0, 0.3));
        p.reveal = seg(x, 0.2, 0.55);
        break;
    }
}

} // namespace

// Position of x within the window a..b, held at 0 before it and 1 after it: seg(0.35, 0.2, 0.5) is
// 0.5. The two ends must differ, as their distance is the divisor.
double seg(double x, double a, double b)
{
    return unit((unit(x) - a) / (b - a));
}
// Half a sine wave: 0 at both ends and 1 at u = 0.5, so a movement scaled by it returns to where
// it began.
double bell(double u)
{
    return std::sin(pi * unit(u));
}
double easeOut(double u)
{
    return curves::easeOutCubic.transform(unit(u));
}
// Only the input is clamped here; the spring's result is passed on as it comes.
double backOut(double u)
{
    return SpringCurve::pop.transform(unit(u));
}

SpritePose poseAt(SpriteMood mood, SpriteAccessory accessory, std::optional<double> loop, double x)
{
    x = unit(x);
    SpritePose p;
    // One timeline runs, never both: an accessory replaces the mood's movement instead of adding
    // to it.
    if (accessory == SpriteAccessory::none)
        moodPose(p, mood, x);
    else
        accessoryPose(p, mood, accessory, x);
    // Applies with or without an accessory and overrides just the gaze, leaving the rest of the
    // pose as the timeline set it.
    if (mood == SpriteMood::thinking && loop) {
        const double v = *loop;
        // A triangle wave: -1 at v = 0, 1 at 0.5 and -1 again at 1, so a loop restarting from 0
        // doesn't jump. The gaze then sweeps between -1.15 and 0.25.
        const double wave = v < 0.5 ? 4 * v - 1 : 3 - 4 * v;
        p.gaze = QPointF(wave * 0.7 - 0.45, 0);
    }
    return p;
}

// The accessory is asked first, so sleepy with a party hat takes 1900, not 2400. Accessories
// without a time of their own fall through to the mood's.
qint64 durationOf(SpriteMood mood, SpriteAccessory accessory)
{
    switch (accessory) {
    case SpriteAccessory::wave:
        return 1800;
    case SpriteAccessory::partyHat:
        return 1900;
    case SpriteAccessory::tears:
        return 2000;
    case SpriteAccessory::dots:
        return 1700;
    case SpriteAccessory::arms:
        return 1600;
    default:
        break;
    }
    switch (mood) {
    case SpriteMood::sleepy:
        return 2400;
    case SpriteMood::thinking:
        return 1900;
    case SpriteMood::laugh:
        return 1500;
    default:
        return 1600;
    }
}

} // namespace orvane::sprite
