#include "features/notifications/application/refresh_debounce.h"

namespace orvane::notifications {

RefreshDebounce::RefreshDebounce(qint64 delayMs, std::function<void()> action)
    : m_delayMs(delayMs), m_action(std::move(action))
{}

void RefreshDebounce::poke()
{
    Clock &clock = Clock::instance();
    m_deadline = clock.monotonicMs() + m_delayMs;
    if (!m_timer) {
        m_timer = clock.createTimer();
        m_timer->setSingleShot(true);
        m_timer->setCallback([this] { wake(); });
    }
    if (!m_timer->isActive())
        m_timer->start(m_delayMs);
}

void RefreshDebounce::cancel()
{
    if (m_timer)
        m_timer->stop();
}

void RefreshDebounce::wake()
{
    const qint64 left = m_deadline - Clock::instance().monotonicMs();
    if (left > 0) {
        m_timer->start(left);
        return;
    }
    // The action may destroy this debounce: nothing is touched after it.
    const auto action = m_action;
    action();
}

} // namespace orvane::notifications
