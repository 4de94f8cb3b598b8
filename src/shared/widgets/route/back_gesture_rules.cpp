/*
 * Holds the arithmetic and state of the swipe-back gesture without touching any item or window. A
 * recognizer first decides whether a drag is a rightward swipe, a velocity tracker measures its
 * release, and the backgesture functions turn these numbers into an outcome. The set of blocked
 * pointers is shared by the whole process.
 */
#include "shared/widgets/route/back_gesture_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane {
namespace backgesture {

// A speed of at least 1 decides by direction, a slower one by position. Value 0.3 at velocity 2
// goes away in 150 ms; value 0.7 at -0.5 stays, with 0.3 left at the minimum speed of 1, so 300
// ms.
Settle settle(double value, double velocity)
{
    Settle s;
    if (velocity != 0 && std::abs(velocity) >= 1)
        s.goesAway = velocity > 0;
    else
        s.goesAway = value < 0.5;
    const double speed = std::abs(velocity) >= 1 ? std::abs(velocity) : 1.0;
    const double remaining = s.goesAway ? value : 1.0 - value;
    s.durationMs = int(std::lround(std::clamp(remaining / speed * 1000.0, 120.0, 380.0)));
    return s;
}

bool delegatedSwipeDecides(double travel, double velocity)
{
    return travel > delegatedDistance || velocity > delegatedVelocity;
}

bool swipeMayDriveRoute(bool isFirst, bool popRefused, bool animationSettled)
{
    return !isFirst && !popRefused && animationSettled;
}

bool swipeDelegates(bool isCurrent, bool isFirst, bool popRefused)
{
    return isCurrent && !isFirst && popRefused;
}

} // namespace backgesture

void RightSwipeRecognizer::down(QPointF pos)
{
    m_state = State::possible;
    m_start = m_last = pos;
    m_travel = 0;
}

RightSwipeRecognizer::State RightSwipeRecognizer::move(QPointF pos)
{
    // A decision holds until the next down() or reset(); later moves only update the last
    // position.
    if (m_state != State::possible) {
        m_last = pos;
        return m_state;
    }
    m_travel += pos.x() - m_last.x();
    m_last = pos;
    if (m_travel < backgesture::leftwardRejection) {
        m_state = State::rejected;
        return m_state;
    }
    const double dy = std::abs(pos.y() - m_start.y());
    // The horizontal test comes first, so a diagonal move that passes the slop both ways at once
    // is accepted.
    if (m_travel > m_slop)
        m_state = State::accepted;
    else if (dy > m_slop)
        m_state = State::rejected;
    return m_state;
}

void VelocityTracker::add(qint64 ms, QPointF pos)
{
    m_samples.push_back({ms, pos});
    // The newest sample always stays. With samples at 0, 50 and 120 ms, the first is dropped and
    // the velocity spans 70 ms.
    while (m_samples.size() > 1 && ms - m_samples.front().ms > 100)
        m_samples.pop_front();
}

QPointF VelocityTracker::velocity() const
{
    if (m_samples.size() < 2)
        return {};
    const Sample &a = m_samples.front();
    const Sample &b = m_samples.back();
    const qint64 dt = b.ms - a.ms;
    // Samples with the same time give zero velocity instead of a division by zero.
    if (dt <= 0)
        return {};
    return (b.pos - a.pos) * (1000.0 / double(dt));
}

namespace {
std::set<int> &blockedPointers()
{
    static std::set<int> set;
    return set;
}
} // namespace

void BackGestureBlockers::add(int pointId)
{
    blockedPointers().insert(pointId);
}
void BackGestureBlockers::remove(int pointId)
{
    blockedPointers().erase(pointId);
}
bool BackGestureBlockers::take(int pointId)
{
    return blockedPointers().erase(pointId) > 0;
}
bool BackGestureBlockers::contains(int pointId)
{
    return blockedPointers().count(pointId) > 0;
}

} // namespace orvane
