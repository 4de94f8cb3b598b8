// The chart's spring rig: its shape for a data count, when it may stop
// ticking, the live frames it hands the painter, and what each gesture does to
// the springs. A tick allocates nothing (counted by the replaced global
// allocation functions below).

#include "features/settings/presentation/stocking_chart/leg_physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// Checks the spring rig that animates the legs, and counts heap allocations to show that ticking
// makes none. Gestures such as a poke, hover, rub or stocking pull write velocities and targets
// into per-leg and per-pair springs, tick advances the springs and reports whether to go on, and
// frameOf turns their state into the offsets used for drawing. A held leg blocks hover until the
// matching end call releases it. The replaced operators new and delete serve the whole test
// program, so the counter sees allocations from every thread; it is atomic for that reason.
std::atomic<long> g_allocations{0};

// Counts the attempt and then allocates. A request for 0 bytes becomes 1, because malloc(0) may
// return null while operator new has to return a usable pointer. Failure throws, and the nothrow
// forms turn that into null.
void *countedAlloc(std::size_t size)
{
    // Relaxed order is enough, as only the total matters and no other data is published through
    // the counter.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void *countedAlignedAlloc(std::size_t size, std::align_val_t align)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc may demand: 20 bytes
    // at alignment 16 become (20 + 15) / 16 × 16 = 32.
    const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    if (void *p = std::aligned_alloc(a, rounded))
        return p;
    throw std::bad_alloc();
}

} // namespace

// Every form is replaced, so that what one form allocates the matching form
// frees (the sanitizer checks the pairs).
void *operator new(std::size_t size)
{
    return countedAlloc(size);
}
void *operator new[](std::size_t size)
{
    return countedAlloc(size);
}
// The catch is essential: the function is noexcept, so an escaping bad_alloc would end the program
// instead of giving the caller null.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return countedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return countedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new(std::size_t size, std::align_val_t align)
{
    return countedAlignedAlloc(size, align);
}
void *operator new[](std::size_t size, std::align_val_t align)
{
    return countedAlignedAlloc(size, align);
}
void *operator new(std::size_t size, std::align_val_t align, const std::nothrow_t &) noexcept
{
    try {
        return countedAlignedAlloc(size, align);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t &) noexcept
{
    try {
        return countedAlignedAlloc(size, align);
    } catch (...) {
        return nullptr;
    }
}
// free accepts memory from both malloc and aligned_alloc, so all the delete forms share this body
// and ignore size and alignment. Null is allowed and does nothing.
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}

namespace orvane::settings {
namespace {

TEST(LegRig, HasOneLegPerDatumAndOnePairPerTwoLegs)
{
    struct Case {
        int count;
        std::size_t legs;
        std::size_t pairs;
    };
    // A count of zero or less still makes one leg and one pair, so the vectors are never empty.
    // Odd counts round up: five legs need three pairs, the last with a single leg.
    for (const Case c : {Case{0, 1, 1}, Case{-3, 1, 1}, Case{1, 1, 1}, Case{5, 5, 3}, Case{6, 6, 3}}) {
        SCOPED_TRACE(c.count);
        LegRig rig(c.count);
        EXPECT_EQ(rig.legs().size(), c.legs);
        EXPECT_EQ(rig.pairs().size(), c.pairs);
    }
    LegRig five(5);
    EXPECT_EQ(five.pairOf(3), 1);
    EXPECT_EQ(five.pairOf(4), 2);
    LegRig two(2);
    // Index 7 would belong to pair 3, but a rig of two legs has one pair, so the result is limited
    // to pair 0.
    EXPECT_EQ(two.pairOf(7), 0);
}

TEST(LegRig, ResizeDropsMotionAndTheHoldButKeepsTheIdleClock)
{
    LegRig rig(4);
    rig.setIdleEnabled(true);
    rig.tick(0.05);
    rig.poke(1, 1, 1, 1, 0.5);
    rig.startPan(1, 0.2, 0.5);
    // The resize comes in the middle of a hold and with kicked springs. All of that is dropped,
    // while the idle clock keeps its 0.05 so that the sway carries on without a jump.
    rig.resize(6);
    EXPECT_FALSE(rig.isDragging());
    EXPECT_EQ(rig.legs().size(), 6u);
    EXPECT_EQ(rig.legs()[1].sway.velocity, 0);
    EXPECT_DOUBLE_EQ(rig.idleTime(), 0.05);
    EXPECT_TRUE(rig.idleEnabled());
}

TEST(LegRig, TickKeepsGoingOnlyWhileSomethingMovesOrIdleSwayIsOn)
{
    LegRig still(3);
    int changes = 0;
    QObject::connect(&still, &LegRig::changed, [&] { ++changes; });
    // A tick with nothing moving still announces one change, and its false result tells the caller
    // to stop. Pure idle needs idle sway switched on, so a still rig is not in that state.
    EXPECT_FALSE(still.tick(0.016));
    EXPECT_FALSE(still.isPureIdle());
    EXPECT_EQ(changes, 1);

    LegRig idle(3);
    idle.setIdleEnabled(true);
    EXPECT_TRUE(idle.tick(0.05));
    EXPECT_TRUE(idle.isPureIdle());
    EXPECT_DOUBLE_EQ(idle.idleTime(), 0.05);

    // A poke keeps a rig without idle sway ticking until it has settled.
    still.poke(0, 0, 0, 1, 0.5);
    EXPECT_TRUE(still.tick(0.016));
    idle.poke(0, 0, 0, 1, 0.5);
    EXPECT_FALSE(idle.isPureIdle());
    int ticks = 0;
    // The limit ends the test when a spring never settles; the count then reaches 2000 and the
    // next check fails.
    while (still.tick(0.033) && ticks < 2000)
        ++ticks;
    EXPECT_LT(ticks, 2000);
    // Settling returns every term to rest except the contact height, which keeps the value from
    // the last poke.
    LegLiveFrame settled;
    settled.contactT = 0.5;
    EXPECT_EQ(still.frameOf(0, false), settled);

    // A held leg is never pure idle.
    LegRig held(2);
    held.setIdleEnabled(true);
    held.startPan(0, 0, 0.5);
    // The hover exit is sent on purpose: it must not end the hold, so the rig stays out of pure
    // idle.
    held.onHoverExitAll();
    EXPECT_FALSE(held.isPureIdle());
}

TEST(LegRig, FrameOfAnIndexOutsideTheLegsIsTheRestFrame)
{
    // The idle sway and the poke put leg 3 in motion, so an index that was clamped to a neighbour
    // instead of refused would show up as a frame that is not at rest.
    LegRig rig(4);
    rig.setIdleEnabled(true);
    rig.tick(0.4);
    rig.poke(3, 1, 1, 1, 0.3);
    for (int index : {-1, 4}) {
        const LegLiveFrame f = rig.frameOf(index, true);
        EXPECT_EQ(f, LegLiveFrame{});
        EXPECT_EQ(f.contactT, 0.72);
    }
}

TEST(LegRig, IdleTermsFollowTheIdleClock)
{
    LegRig rig(4);
    rig.setIdleEnabled(true);
    rig.tick(0.5);
    const double tau = 0.5;
    // Leg 3: pair 1, odd.
    const double f = tau * (1.25 - 0.14);
    const double g = 2.15;
    const LegLiveFrame frame = rig.frameOf(3, true);
    EXPECT_NEAR(frame.sway, 0.026 * std::sin(f + g) + 0.009 * std::sin(1.6 * f + g + 0.7), 1e-12);
    // The leading −1 is the odd leg's direction, toward its partner, and 0.045 is the reduced
    // share that pair 1 takes of any squeeze.
    EXPECT_NEAR(frame.squeeze, -1 * 0.036 * (0.5 * std::sin(tau + g + 0.4) + 0.5) * 0.045, 1e-12);
    EXPECT_NEAR(frame.jiggle, 0.04 * std::sin(2 * tau + 1.4 * 3), 1e-12);

    // Switching idle off removes its terms at once, without another tick, even though the clock
    // has already advanced.
    rig.setIdleEnabled(false);
    EXPECT_EQ(rig.frameOf(3, true), LegLiveFrame{});
}

TEST(LegSpring, StepsInTwoHalvesAndSnapsOnceSettled)
{
    // Both the distance to the target and the velocity are tiny, so the step snaps to exact
    // values. Without the snap a spring would creep toward its target and keep the rig ticking.
    LegSpring nearly{155, 6.8, 0.00005, 0.00005, 0};
    nearly.step(1.0 / 60);
    EXPECT_EQ(nearly.value, 0.0);
    EXPECT_EQ(nearly.velocity, 0.0);
    EXPECT_FALSE(nearly.active());

    // The initialiser order is stiffness, damping, value, velocity, target. Velocity is updated
    // first in each half step, and the new velocity then moves the value.
    LegSpring s{100, 10, 1, 0, 0};
    s.step(0.02);
    // h = 0.01: v1 = −1, x1 = 0.99; v2 = −1 + (−99 + 10) × 0.01 = −1.89, x2 = 0.99 − 0.0189.
    EXPECT_NEAR(s.velocity, -1.89, 1e-12);
    EXPECT_NEAR(s.value, 0.9711, 1e-12);

    // A kick adds to the velocity and then limits the sum: 0 + 5 stops at 3, and 3 − 10 = −7 stops
    // at −3.
    LegSpring k{1, 1};
    k.kick(5, -3, 3);
    EXPECT_EQ(k.velocity, 3);
    k.kick(-10, -3, 3);
    EXPECT_EQ(k.velocity, -3);
}

TEST(LegRig, PokeKicksTowardTheLegsOwnSideAndBlushesThePair)
{
    LegRig rig(6);
    // Leg 2 is even, so its kick is positive. Side 0 gives no press, while the squeeze and the
    // blush go to pair 1, that is to legs 2 and 3: 0.48 × 0.85 = 0.408. The blush target stays 0,
    // so the blush is a flash that fades.
    rig.poke(2, 0, 0, 0.85, 0.68);
    const LegPhysics &leg = rig.legs()[2];
    EXPECT_DOUBLE_EQ(leg.sway.velocity, 1.45 * 0.85);
    EXPECT_DOUBLE_EQ(leg.jiggle.velocity, 3.6 * 0.85);
    EXPECT_EQ(leg.press.velocity, 0);
    EXPECT_EQ(leg.pressSide, 0);
    EXPECT_DOUBLE_EQ(leg.contactT, 0.68);
    EXPECT_DOUBLE_EQ(rig.pairs()[1].squeeze.velocity, 3.2 * 0.85);
    for (int i : {2, 3}) {
        EXPECT_DOUBLE_EQ(rig.legs()[i].blush, 0.408);
        EXPECT_EQ(rig.legs()[i].blushTarget, 0);
    }
    EXPECT_EQ(rig.legs()[1].blush, 0);
    EXPECT_EQ(rig.legs()[4].blush, 0);

    // An odd leg flinches left; a side presses in; kicks stay in their ranges.
    rig.poke(5, -1, 0, 3, 0.05);
    const LegPhysics &odd = rig.legs()[5];
    EXPECT_EQ(odd.sway.velocity, -3);
    EXPECT_EQ(odd.jiggle.velocity, -8);
    EXPECT_EQ(odd.pressSide, -1);
    EXPECT_EQ(odd.press.velocity, 7);
    EXPECT_EQ(odd.contactT, 0.2);
    EXPECT_EQ(rig.pairs()[2].squeeze.velocity, 6);
    EXPECT_DOUBLE_EQ(odd.blush, 0.48 * 1.1);

    // Index 6 is one past the last leg. Both pokes are ignored and not redirected to a leg at the
    // end of the row.
    rig.poke(6, 1, 1, 1, 0.5);
    rig.poke(-1, 1, 1, 1, 0.5);
    EXPECT_EQ(rig.legs()[0].sway.velocity, 0);
}

TEST(LegRig, PressSideClearsOnceThePressHasSettledAtZero)
{
    LegRig rig(2);
    rig.poke(0, 1, 1, 1, 0.5);
    EXPECT_EQ(rig.legs()[0].pressSide, 1);
    // The side must outlive the first tick, because a press without a side makes no dent and the
    // leg would jump back while its spring was still moving.
    rig.tick(0.016);
    EXPECT_EQ(rig.legs()[0].pressSide, 1);
    for (int i = 0; i < 400; ++i)
        rig.tick(0.033);
    EXPECT_EQ(rig.legs()[0].press.value, 0);
    EXPECT_EQ(rig.legs()[0].pressSide, 0);
}

TEST(LegRig, HoverLeansTheLegAndIsIgnoredWhileALegIsHeld)
{
    LegRig rig(4);
    // The sway target is 0.065 times the offset, limited to 0.08: an offset of 2 would give 0.13
    // and is cut, while −0.5 below gives −0.0325. The blush and the squeeze appear at height 0.6
    // but not at 0.3.
    rig.onHover(1, 2, 0.6);
    EXPECT_DOUBLE_EQ(rig.legs()[1].sway.target, 0.08);
    EXPECT_DOUBLE_EQ(rig.legs()[1].tiltTarget, 0.16);
    EXPECT_DOUBLE_EQ(rig.legs()[1].blushTarget, 0.2);
    EXPECT_DOUBLE_EQ(rig.pairs()[0].squeeze.target, 0.14);

    // Moving to a low point of another pair's leg releases the first leg only.
    rig.onHover(2, -0.5, 0.3);
    EXPECT_EQ(rig.legs()[1].sway.target, 0);
    EXPECT_EQ(rig.legs()[1].blushTarget, 0);
    EXPECT_DOUBLE_EQ(rig.legs()[2].sway.target, -0.0325);
    EXPECT_EQ(rig.legs()[2].blushTarget, 0);
    EXPECT_DOUBLE_EQ(rig.pairs()[0].squeeze.target, 0.14);
    EXPECT_EQ(rig.pairs()[1].squeeze.target, 0);

    rig.startPan(0, 0.5, 0.5);
    // A copy of the legs, so that the values from before the two ignored hover calls can be
    // compared with those after them.
    const std::vector<LegPhysics> legs = rig.legs();
    const double squeeze = rig.pairs()[0].squeeze.target;
    rig.onHover(3, 1, 0.9);
    rig.onHoverExitAll();
    for (std::size_t i = 0; i < legs.size(); ++i) {
        EXPECT_EQ(rig.legs()[i].sway.target, legs[i].sway.target);
        EXPECT_EQ(rig.legs()[i].tiltTarget, legs[i].tiltTarget);
        EXPECT_EQ(rig.legs()[i].blushTarget, legs[i].blushTarget);
    }
    EXPECT_EQ(rig.pairs()[0].squeeze.target, squeeze);
    EXPECT_DOUBLE_EQ(squeeze, 0.36);
    EXPECT_DOUBLE_EQ(rig.legs()[1].blushTarget, 0.52);

    // Ending the hold lets hover exit work again, and the tilt returns to 0.
    rig.endDirectionalRub(0, 0);
    rig.onHoverExitAll();
    EXPECT_EQ(rig.legs()[0].tiltTarget, 0);
}

TEST(LegRig, RubPressesOnlyFromASideTowardTheMiddleAndFlingsOnRelease)
{
    struct Case {
        double dx;
        double side;
        double press;
        double pressSide;
    };
    // A press needs dx and side of opposite sign, meaning a stroke from the touched side toward
    // the middle. It is 0.65 × |dx|, limited to 0.85: 0.5 gives 0.325, and −2 would give 1.3 and
    // is cut. Strokes away from the middle leave both press and side at 0.
    for (const Case c : {Case{0.5, -1, 0.325, -1}, Case{-2, 1, 0.85, 1}, Case{0.5, 1, 0, 0}, Case{-0.5, -1, 0, 0}}) {
        SCOPED_TRACE(c.dx * c.side);
        LegRig rig(2);
        rig.updateDirectionalRub(1, c.dx, c.side, 0.5, 0.95);
        const LegPhysics &leg = rig.legs()[1];
        EXPECT_TRUE(rig.isDragging());
        EXPECT_DOUBLE_EQ(leg.press.target, c.press);
        EXPECT_EQ(leg.pressSide, c.pressSide);
        EXPECT_EQ(leg.contactT, 0.88);
        EXPECT_DOUBLE_EQ(leg.sway.target, std::clamp(0.16 * c.dx, -0.22, 0.22));
        EXPECT_DOUBLE_EQ(leg.jiggle.velocity, 1.1);
        EXPECT_DOUBLE_EQ(rig.pairs()[0].squeeze.target, std::clamp(0.28 * std::abs(c.dx) + 0.35, 0.32, 0.72));
        // Read from leg 0 although leg 1 is rubbed, because both legs of a pair blush together.
        EXPECT_DOUBLE_EQ(rig.legs()[0].blushTarget, std::clamp(0.28 * std::abs(c.dx) + 0.48, 0.45, 0.8));
    }

    LegRig rig(2);
    // The rub is made with velocity 0, so the speeds checked below come from the release alone.
    rig.updateDirectionalRub(0, 1, -1, 0, 0.5);
    // Release sets the targets to 0 and puts the fling into the velocities: 2 gives a sway of 1.5
    // and a jiggle of 5.6. The springs then swing out and come back by themselves.
    rig.endDirectionalRub(0, 2);
    EXPECT_FALSE(rig.isDragging());
    EXPECT_EQ(rig.legs()[0].press.target, 0);
    EXPECT_EQ(rig.legs()[0].sway.target, 0);
    EXPECT_EQ(rig.legs()[1].blushTarget, 0);
    EXPECT_EQ(rig.pairs()[0].squeeze.target, 0);
    EXPECT_DOUBLE_EQ(rig.legs()[0].sway.velocity, 1.5);
    EXPECT_DOUBLE_EQ(rig.legs()[0].jiggle.velocity, 5.6);
}

TEST(LegRig, AReleasedStockingSpringsBackOnlyFromAFarEnoughPull)
{
    LegRig small(4);
    // An offset of 0.02 is too short for a snap. The release clears the targets without a kick,
    // and the stocking drifts home from where it was left.
    small.updateStockingPull(2, 0.5, 0.02, 0, 0.6);
    EXPECT_TRUE(small.isDragging());
    small.endStockingPull(2);
    const LegPhysics &s = small.legs()[2];
    EXPECT_FALSE(small.isDragging());
    EXPECT_EQ(s.pull.value, 0.02);
    EXPECT_EQ(s.pull.target, 0);
    EXPECT_EQ(s.pull.velocity, 0);
    EXPECT_EQ(s.jiggle.target, 0);
    EXPECT_EQ(s.jiggle.velocity, 0);
    EXPECT_EQ(small.pairs()[1].squeeze.velocity, 0);
    EXPECT_EQ(small.pairs()[1].squeeze.target, 0);

    struct Case {
        double offset;
        double pullVelocity;
        double jiggleVelocity;
    };
    // The spring-back is −6.5 × offset, limited to 4.5: 0.3 gives −1.95, and 1.0 would give −6.5
    // and is cut. The jiggle depends on the direction of the pull and not on its length, so 0.3
    // and 1.0 both give −4.8.
    for (const Case c : {Case{0.3, -1.95, -4.8}, Case{-0.2, 1.3, 6.4}, Case{1.0, -4.5, -4.8}}) {
        SCOPED_TRACE(c.offset);
        LegRig rig(4);
        rig.updateStockingPull(2, 0, c.offset, 0, 0.6);
        const LegPhysics &leg = rig.legs()[2];
        // Value and target are set together, so the stocking sits at the pulled offset with no
        // spring lag.
        EXPECT_EQ(leg.pull.value, c.offset);
        EXPECT_EQ(leg.pull.target, c.offset);
        rig.endStockingPull(2);
        EXPECT_DOUBLE_EQ(leg.pull.velocity, c.pullVelocity);
        EXPECT_EQ(leg.pull.target, 0);
        EXPECT_DOUBLE_EQ(leg.jiggle.velocity, c.jiggleVelocity);
        EXPECT_DOUBLE_EQ(rig.pairs()[1].squeeze.velocity, 2.2);
    }

    // A pull whose leg has gone still ends the hold and releases the targets.
    LegRig shrunk(4);
    shrunk.updateStockingPull(3, 0, 0.4, 0, 0.6);
    shrunk.endStockingPull(9);
    EXPECT_FALSE(shrunk.isDragging());
    EXPECT_EQ(shrunk.pairs()[1].squeeze.target, 0);
    // With no valid leg to spring back, leg 3 gets no kick even though its offset of 0.4 was long
    // enough for one.
    EXPECT_EQ(shrunk.legs()[3].pull.velocity, 0);
}

TEST(LegRig, StockingPullFollowsTheFingerAndSetsThePairsTargets)
{
    LegRig rig(4);
    rig.updateStockingPull(3, 1, -0.1, 2, 0.1);
    const LegPhysics &leg = rig.legs()[3];
    EXPECT_EQ(leg.contactT, 0.18);
    EXPECT_DOUBLE_EQ(leg.sway.target, 0.11);
    EXPECT_DOUBLE_EQ(leg.jiggle.target, 0.24);
    EXPECT_DOUBLE_EQ(leg.jiggle.velocity, 3.6);
    EXPECT_DOUBLE_EQ(leg.tiltTarget, 0.14);
    EXPECT_DOUBLE_EQ(rig.pairs()[1].squeeze.target, 0.53);
    EXPECT_DOUBLE_EQ(rig.legs()[2].blushTarget, 0.67);
    // No tick has run, yet the frame already carries the full offset, since the pull writes the
    // spring's value directly.
    EXPECT_EQ(rig.frameOf(3, true).stockingPull, -0.1);
}

TEST(LegRig, PairedLegsSqueezeTowardEachOther)
{
    LegRig rig(6);
    rig.poke(0, 0, 0, 1, 0.5);
    rig.poke(2, 0, 0, 1, 0.5);
    rig.tick(0.05);
    const LegLiveFrame left = rig.frameOf(0, true);
    const LegLiveFrame right = rig.frameOf(1, true);
    EXPECT_GT(left.squeeze, 0);
    // Equal sizes with opposite signs bring the legs together evenly, so the middle of the pair
    // stays in place.
    EXPECT_DOUBLE_EQ(right.squeeze, -left.squeeze);
    // The middle pair squeezes far less than the outer ones.
    const double amount = std::clamp(rig.pairs()[1].squeeze.value, -0.12, 0.95);
    EXPECT_DOUBLE_EQ(rig.frameOf(2, true).squeeze, amount * 0.045);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rig.frameOf(i, false).squeeze, 0);
}

TEST(LegRig, DataChangeNudgesNeighboursInOppositeDirections)
{
    LegRig rig(3);
    // Called twice to show that nudges add up: the jiggle is 2 × 2.2 = 4.4 and the sway 2 × 0.55 =
    // 1.1. Even legs go one way and odd legs the other.
    rig.nudgeAllOnDataChange();
    rig.nudgeAllOnDataChange();
    EXPECT_DOUBLE_EQ(rig.legs()[0].jiggle.velocity, 4.4);
    EXPECT_DOUBLE_EQ(rig.legs()[1].jiggle.velocity, -4.4);
    EXPECT_DOUBLE_EQ(rig.legs()[2].sway.velocity, 1.1);
}

TEST(LegRig, ATickAllocatesNothing)
{
    LegRig rig(6);
    rig.setIdleEnabled(true);
    int changes = 0;
    QObject::connect(&rig, &LegRig::changed, [&] { ++changes; });
    // A poke on one leg and a held pull on another, with idle sway on, keep several springs at
    // work while the allocations are counted.
    rig.poke(1, 1, 1, 1, 0.5);
    rig.updateStockingPull(4, 0.3, 0.2, 1, 0.7);
    // These warm-up ticks run before the count starts, so any setup done on first use stays out of
    // it. With the 100 ticks below they make up the 105 changes.
    for (int i = 0; i < 5; ++i)
        rig.tick(1.0 / 60);

    // Between the two readings there must be nothing but ticks, as an allocation anywhere in the
    // program would be counted.
    const long before = g_allocations.load();
    for (int i = 0; i < 100; ++i)
        rig.tick(1.0 / 60);
    const long after = g_allocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_EQ(changes, 105);

    // The counter does see allocations.
    auto *probe = new LegRig(1);
    delete probe;
    EXPECT_GT(g_allocations.load(), after);
}

} // namespace
} // namespace orvane::settings
