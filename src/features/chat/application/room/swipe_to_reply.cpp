/*
 * Turns the drag's steps into a clamped offset and an armed flag. Each update moves the offset
 * before it reports arming, and end hands the decision back.
 */
#include "features/chat/application/room/swipe_to_reply.h"

#include "shared/design/motion/haptics.h"

#include <algorithm>

namespace orvane::chat {

void ChatSwipeToReply::setOffset(double offset)
{
    offset = std::clamp(offset, -kMaxShown, 0.0);
    if (offset == m_offset)
        return;
    m_offset = offset;
    emit offsetChanged();
}

double ChatSwipeToReply::progress() const
{
    return std::clamp(-m_offset / kArmDistance, 0.0, 1.0);
}

void ChatSwipeToReply::update(double dx)
{
    double raw = std::clamp(m_offset + dx, -kMaxRaw, 0.0);
    // Past -64 only 0.45 of the excess counts: from -60, a step of -10 gives -70, shown as -66.7.
    if (raw < -kArmDistance)
        raw = (raw + kArmDistance) * kResistance - kArmDistance;
    const bool armedNow = raw <= kArmedFrom;
    const bool tick = armedNow && !m_armed;
    setOffset(raw);
    if (armedNow != m_armed) {
        m_armed = armedNow;
        emit armedChanged();
    }
    if (tick) {
        Haptics::play(Haptics::Kind::selectionClick);
        emit armedTick();
    }
}

bool ChatSwipeToReply::end()
{
    // Read before the flag clears, so a second call returns false.
    const bool reply = m_armed;
    if (m_armed) {
        m_armed = false;
        emit armedChanged();
    }
    m_offsetAtRelease = m_offset;
    emit released();
    return reply;
}

} // namespace orvane::chat
