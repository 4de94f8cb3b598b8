/*
 * Moves the chart's legs with damped springs and eased values. The gesture methods mostly set
 * targets or kick velocities on a leg and its pair; tick() then advances all of them by dt, emits
 * changed() and tells whether motion goes on. frameOf() reads that state, adds the idle motion
 * from m_idleTime and limits the result, without changing anything. A hold sets m_dragging, and
 * hover calls are ignored until the hold ends or resize() starts afresh.
 */
#include "features/settings/presentation/stocking_chart/leg_physics.h"

#include <algorithm>
#include <cmath>

namespace orvane::settings {

namespace {

constexpr double kSpringRest = 0.0001;
constexpr double kEaseRest = 0.001;

double sign(double v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

} // namespace

bool LegSpring::active() const
{
    // Both tests are needed: a spring rushing through its target is not at rest, nor is one
    // standing still at its turning point.
    return std::abs(value - target) > kSpringRest || std::abs(velocity) > kSpringRest;
}

void LegSpring::step(double dt)
{
    // Two half steps, each updating velocity first and moving by the new velocity, which is
    // steadier than one full step. With stiffness 100, damping 10, dt 0.02 and a value 1 above its
    // target at rest, velocity goes to -1 and then -1.89, and the value to 0.99 and then 0.9711.
    const double h = dt / 2;
    for (int i = 0; i < 2; ++i) {
        velocity += (-stiffness * (value - target) - damping * velocity) * h;
        value += velocity * h;
    }
    // Snaps to the exact target, so that active() turns false and the test for a press value of
    // exactly 0 in LegPhysics::step can succeed.
    if (std::abs(value - target) < kSpringRest && std::abs(velocity) < kSpringRest) {
        value = target;
        velocity = 0;
    }
}

void LegSpring::kick(double dv, double lo, double hi)
{
    // The limits apply to the resulting velocity, not to the kick: 6 plus a kick of 4 under a
    // limit of 7 gives 7, so quick repeats do not pile up.
    velocity = std::clamp(velocity + dv, lo, hi);
}

bool LegPhysics::step(double dt)
{
    press.step(dt);
    // The side is kept while the press fades out, and forgotten only once the press has come to
    // rest at 0.
    if (!press.active() && press.value == 0)
        pressSide = 0;
    sway.step(dt);
    pull.step(dt);
    jiggle.step(dt);

    // Blush rises quickly and fades slowly.
    const double k = blushTarget > blush ? 8.0 : 2.3;
    blush += (blushTarget - blush) * (1 - std::exp(-k * dt));
    // Easing only approaches its target, so the last bit is snapped.
    if (std::abs(blush - blushTarget) < kEaseRest)
        blush = blushTarget;

    tilt += (tiltTarget - tilt) * (1 - std::exp(-10 * dt));
    if (std::abs(tilt - tiltTarget) < kEaseRest)
        tilt = tiltTarget;

    // A blush or tilt held away from 0 counts as motion, while a spring resting on a non-zero
    // target does not. isPureIdle() repeats these tests, so change both together.
    return press.active() || sway.active() || pull.active() || jiggle.active() || blush > kEaseRest ||
           std::abs(blush - blushTarget) > kEaseRest || std::abs(tilt) > kEaseRest ||
           std::abs(tilt - tiltTarget) > kEaseRest;
}

LegRig::LegRig(int count, QObject *parent) : QObject(parent)
{
    resize(count);
}

void LegRig::resize(int count)
{
    // Resizing ends a hold and puts every leg and pair back at rest.
    m_dragging = false;
    const int legs = std::max(count, 1);
    m_legs.assign(static_cast<std::size_t>(legs), LegPhysics{});
    // Rounds up: five legs make three pairs, the last with a single leg.
    m_pairs.assign(static_cast<std::size_t>(std::max((legs + 1) / 2, 1)), PairPhysics{});
}

int LegRig::pairOf(int index) const
{
    // Legs 4 and 5 give pair 2; an index outside the chart lands on the nearest pair.
    return std::clamp(index / 2, 0, static_cast<int>(m_pairs.size()) - 1);
}

bool LegRig::tick(double dt)
{
    bool result = m_idleEnabled;
    if (m_idleEnabled)
        m_idleTime += dt;
    // No early return on the first moving leg, since the remaining ones must be stepped too.
    for (LegPhysics &leg : m_legs) {
        if (leg.step(dt))
            result = true;
    }
    for (PairPhysics &pair : m_pairs) {
        pair.squeeze.step(dt);
        if (pair.squeeze.active())
            result = true;
    }
    emit changed();
    return result;
}

bool LegRig::isPureIdle() const
{
    // With the idle motion switched off this is false even when all is still.
    if (!m_idleEnabled || m_dragging)
        return false;
    for (const LegPhysics &leg : m_legs) {
        if (leg.press.active() || leg.sway.active() || leg.pull.active() || leg.jiggle.active() ||
            leg.blush > kEaseRest || std::abs(leg.blush - leg.blushTarget) > kEaseRest ||
            std::abs(leg.tilt) > kEaseRest || std::abs(leg.tilt - leg.tiltTarget) > kEaseRest)
            return false;
    }
    for (const PairPhysics &pair : m_pairs) {
        if (pair.squeeze.active())
            return false;
    }
    return true;
}

LegLiveFrame LegRig::frameOf(int index, bool paired) const
{
    if (index < 0 || index >= static_cast<int>(m_legs.size()))
        return {};
    const LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    const int p = pairOf(index);
    const PairPhysics &pair = m_pairs[static_cast<std::size_t>(p)];
    const bool odd = index % 2 != 0;

    double idleSway = 0;
    double idleSqueeze = 0;
    double idleJiggle = 0;
    if (m_idleEnabled) {
        const double tau = m_idleTime;
        // Later pairs sway more slowly (factors 1.25, 1.11, 0.97) and g shifts their phase, so the
        // pairs do not move in step.
        const double f = tau * (1.25 - 0.14 * p);
        const double g = 2.15 * p;
        idleSway = 0.026 * std::sin(f + g);
        if (odd)
            idleSway += 0.009 * std::sin(1.6 * f + g + 0.7);
        // The sine is mapped to 0..1, so idling adds between 0 and 0.036 of squeeze and does not
        // push the legs apart.
        idleSqueeze = 0.036 * (0.5 * std::sin(tau + g + 0.4) + 0.5);
        idleJiggle = 0.04 * std::sin(2 * tau + 1.4 * index);
    }

    const double squeezeAmount = std::clamp(pair.squeeze.value + idleSqueeze, -0.12, 0.95);
    // The two legs of a pair move in opposite directions; an unpaired chart has no squeeze.
    const double direction = !paired ? 0.0 : (odd ? -1.0 : 1.0);

    LegLiveFrame frame;
    frame.sway = leg.sway.value + idleSway;
    // Pair 1 (legs 2 and 3) moves much less: a squeeze of 0.36 gives 0.0522 for leg 0 but -0.0162
    // for leg 3.
    frame.squeeze = direction * squeezeAmount * (p == 1 ? 0.045 : 0.145);
    frame.press = leg.press.value;
    frame.pressSide = leg.pressSide;
    frame.contactT = leg.contactT;
    frame.stockingPull = leg.pull.value;
    frame.blush = std::clamp(leg.blush, 0.0, 1.0);
    frame.tilt = std::clamp(leg.tilt, -0.2, 0.2);
    frame.jiggle = std::clamp(leg.jiggle.value + idleJiggle, -0.65, 0.65);
    return frame;
}

void LegRig::poke(int index, double side, double direction, double strength, double contactHeight)
{
    if (index < 0 || index >= static_cast<int>(m_legs.size()))
        return;
    LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    leg.contactT = std::clamp(contactHeight, 0.2, 0.88);
    // Without a direction, even legs swing the positive way and odd ones the negative.
    const double dir = direction != 0 ? sign(direction) : (index % 2 != 0 ? -1.0 : 1.0);
    leg.sway.kick(dir * 1.45 * strength, -3, 3);
    // Side 0 means no side was hit: the leg sways and jiggles but is not pressed in.
    if (side != 0) {
        leg.pressSide = sign(side);
        leg.press.kick(4.2 * strength, -7, 7);
    }
    leg.jiggle.kick(dir * 3.6 * strength, -8, 8);
    const int p = pairOf(index);
    m_pairs[static_cast<std::size_t>(p)].squeeze.kick(3.2 * strength, -5, 6);

    // Strength counts as 0.5 to 1.1 here, giving a blush of 0.24 to 0.528.
    const double blush = 0.48 * std::clamp(strength, 0.5, 1.1);
    // Covers both legs of the pair; the size check handles a last pair with one leg.
    for (int i = 2 * p; i <= 2 * p + 1 && i < static_cast<int>(m_legs.size()); ++i) {
        LegPhysics &member = m_legs[static_cast<std::size_t>(i)];
        // Raises the blush at once but does not dim a stronger one; the target of 0 then lets it
        // fade.
        member.blush = std::max(member.blush, blush);
        member.blushTarget = 0;
    }
}

void LegRig::onHover(int index, double relX, double t)
{
    // A hold owns the targets, and a hover during it would overwrite them.
    if (m_dragging || index < 0 || index >= static_cast<int>(m_legs.size()))
        return;
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        if (static_cast<int>(i) == index)
            continue;
        m_legs[i].sway.target = 0;
        m_legs[i].tiltTarget = 0;
        m_legs[i].blushTarget = 0;
    }
    LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    leg.sway.target = std::clamp(0.065 * relX, -0.08, 0.08);
    leg.tiltTarget = std::clamp(0.14 * relX, -0.16, 0.16);
    LegSpring &squeeze = m_pairs[static_cast<std::size_t>(pairOf(index))].squeeze;
    // Only the part of the leg above 0.42 answers with a blush and a squeeze.
    if (t > 0.42) {
        leg.blushTarget = 0.2;
        squeeze.target = 0.14;
    } else {
        leg.blushTarget = 0;
        squeeze.target = 0;
    }
}

void LegRig::onHoverExitAll()
{
    if (m_dragging)
        return;
    for (LegPhysics &leg : m_legs) {
        leg.sway.target = 0;
        leg.tiltTarget = 0;
        leg.blushTarget = 0;
    }
    for (PairPhysics &pair : m_pairs)
        pair.squeeze.target = 0;
}

void LegRig::startPan(int index, double relX, double t)
{
    if (index < 0 || index >= static_cast<int>(m_legs.size()))
        return;
    // From here on hover is ignored.
    m_dragging = true;
    LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    leg.contactT = std::clamp(t, 0.2, 0.88);
    leg.tiltTarget = std::clamp(0.14 * relX, -0.16, 0.16);
    const int p = pairOf(index);
    m_pairs[static_cast<std::size_t>(p)].squeeze.target = 0.36;
    for (int i = 2 * p; i <= 2 * p + 1 && i < static_cast<int>(m_legs.size()); ++i)
        m_legs[static_cast<std::size_t>(i)].blushTarget = 0.52;
}

void LegRig::updateDirectionalRub(int index, double dx, double side, double velocityX, double t)
{
    if (index < 0 || index >= static_cast<int>(m_legs.size()))
        return;
    m_dragging = true;
    LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    leg.contactT = std::clamp(t, 0.2, 0.88);
    leg.sway.target = std::clamp(0.16 * dx, -0.22, 0.22);
    // Rubbing from a side toward the middle presses into the leg.
    if (side < 0 && dx > 0) {
        leg.pressSide = -1;
        leg.press.target = std::clamp(0.65 * dx, 0.0, 0.85);
    } else if (side > 0 && dx < 0) {
        leg.pressSide = 1;
        leg.press.target = std::clamp(-0.65 * dx, 0.0, 0.85);
    } else {
        // pressSide is left alone so that the fading press stays on its side; LegPhysics::step
        // clears it.
        leg.press.target = 0;
    }
    leg.tiltTarget = std::clamp(0.16 * dx, -0.18, 0.18);
    leg.jiggle.kick(2.2 * velocityX, -8, 8);

    const int p = pairOf(index);
    // The squeeze is 0.35 at dx 0 and stops growing at 0.72, from a dx of about 1.32 either way.
    m_pairs[static_cast<std::size_t>(p)].squeeze.target = std::clamp(0.28 * std::abs(dx) + 0.35, 0.32, 0.72);
    const double blush = std::clamp(0.28 * std::abs(dx) + 0.48, 0.45, 0.8);
    for (int i = 2 * p; i <= 2 * p + 1 && i < static_cast<int>(m_legs.size()); ++i)
        m_legs[static_cast<std::size_t>(i)].blushTarget = blush;
}

void LegRig::endDirectionalRub(int index, double fling)
{
    if (index < 0 || index >= static_cast<int>(m_legs.size()))
        return;
    m_dragging = false;
    // Clears targets only; positions and speeds stay, so the leg swings back from where it was,
    // with the fling added.
    resetAllTargets();
    LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    leg.sway.kick(0.75 * fling, -3.2, 3.2);
    leg.jiggle.kick(2.8 * fling, -8.5, 8.5);
}

void LegRig::updateStockingPull(int index, double dx, double offset, double velocityX, double t)
{
    if (index < 0 || index >= static_cast<int>(m_legs.size()))
        return;
    m_dragging = true;
    LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    // The pull follows the pointer directly: with value and target equal and no velocity, the
    // spring adds nothing until the release.
    leg.pull.value = offset;
    leg.pull.target = offset;
    leg.pull.velocity = 0;
    leg.contactT = std::clamp(t, 0.18, 0.88);
    leg.sway.target = std::clamp(0.11 * dx, -0.16, 0.16);
    leg.jiggle.target = std::clamp(0.24 * dx, -0.42, 0.42);
    leg.jiggle.kick(1.8 * velocityX, -8, 8);
    leg.tiltTarget = std::clamp(0.14 * dx, -0.18, 0.18);

    const int p = pairOf(index);
    m_pairs[static_cast<std::size_t>(p)].squeeze.target = std::clamp(1.1 * std::abs(offset) + 0.42, 0.4, 0.8);
    const double blush = std::clamp(1.2 * std::abs(offset) + 0.55, 0.5, 0.88);
    for (int i = 2 * p; i <= 2 * p + 1 && i < static_cast<int>(m_legs.size()); ++i)
        m_legs[static_cast<std::size_t>(i)].blushTarget = blush;
}

void LegRig::endStockingPull(int index)
{
    // The hold ends even when its leg is gone.
    m_dragging = false;
    const bool known = index >= 0 && index < static_cast<int>(m_legs.size());
    const double x = known ? m_legs[static_cast<std::size_t>(index)].pull.value : 0.0;
    resetAllTargets();
    // An unknown index has x 0 and leaves here, which also keeps the access below within range.
    if (std::abs(x) <= 0.025)
        return;
    LegPhysics &leg = m_legs[static_cast<std::size_t>(index)];
    // Springs back toward 0 from the released offset, overshooting a little.
    leg.pull.kick(-6.5 * x, -4.5, 4.5);
    leg.jiggle.kick(x < 0 ? 6.4 : -4.8, -9, 9);
    m_pairs[static_cast<std::size_t>(pairOf(index))].squeeze.velocity += 2.2;
}

void LegRig::nudgeAllOnDataChange()
{
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        // Neighbouring legs get opposite pushes. Only velocities change, so targets set by a hover
        // or a hold stay in force.
        const double s = i % 2 == 0 ? 1.0 : -1.0;
        m_legs[i].jiggle.velocity += 2.2 * s;
        m_legs[i].sway.velocity += 0.55 * s;
    }
}

void LegRig::resetAllTargets()
{
    // Values and velocities are untouched; the next ticks bring the legs back. The hold flag is
    // left to the callers.
    for (LegPhysics &leg : m_legs) {
        leg.press.target = 0;
        leg.sway.target = 0;
        leg.pull.target = 0;
        leg.jiggle.target = 0;
        leg.tiltTarget = 0;
        leg.blushTarget = 0;
    }
    for (PairPhysics &pair : m_pairs)
        pair.squeeze.target = 0;
}

} // namespace orvane::settings
