/*
 * Shares one repeating timer among any number of listeners. Changes to the listener set and
 * foreground changes both update the state and then call sync(), which creates or drops the timer
 * to match. Timer ticks and a return to the foreground reach the listeners through notify().
 */
#include "features/presence/application/presence_minute_clock.h"

#include "core/time/clock.h"
#include "shared/design/motion/app_foreground.h"

namespace orvane::presence {

PresenceMinuteClock &PresenceMinuteClock::instance()
{
    static PresenceMinuteClock clock;
    return clock;
}

int PresenceMinuteClock::addListener(std::function<void()> fn)
{
    const int token = ++m_next;
    m_listeners.emplace(token, std::move(fn));
    // The flag is read afresh here because foreground reports are not followed while nobody
    // listens, so m_foreground may be stale.
    if (m_listeners.size() == 1 && !m_following) {
        m_following = true;
        m_foreground = AppForeground::isForeground();
        m_foregroundToken = AppForeground::subscribe(
            [] { PresenceMinuteClock::instance().setForeground(AppForeground::isForeground()); });
    }
    sync();
    return token;
}

void PresenceMinuteClock::removeListener(int token)
{
    if (m_listeners.erase(token) == 0)
        return;
    if (m_listeners.empty() && m_following) {
        AppForeground::unsubscribe(m_foregroundToken);
        m_following = false;
    }
    sync();
}

bool PresenceMinuteClock::running() const
{
    return m_timer && m_timer->isActive();
}

void PresenceMinuteClock::setForeground(bool foreground)
{
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    sync();
    if (m_foreground && !m_listeners.empty())
        notify();
}

void PresenceMinuteClock::sync()
{
    if (m_listeners.empty() || !m_foreground) {
        m_timer.reset();
        return;
    }
    // A running timer keeps its phase, so a listener that joins late may hear its first tick in
    // under a minute.
    if (m_timer)
        return;
    m_timer = Clock::instance().createTimer();
    m_timer->setSingleShot(false);
    m_timer->setCallback([this] {
        if (!m_listeners.empty() && m_foreground)
            notify();
    });
    m_timer->start(periodMs);
}

void PresenceMinuteClock::notify()
{
    // A copy: a listener may leave while the others hear the tick.
    const auto listeners = m_listeners;
    // The token is looked up in the live map, so a listener removed earlier in this round is
    // skipped.
    for (const auto &[token, fn] : listeners) {
        if (m_listeners.count(token))
            fn();
    }
}

} // namespace orvane::presence
