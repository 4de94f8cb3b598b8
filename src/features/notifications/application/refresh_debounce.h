#pragma once

// A trailing debounce for bursts of events: the action runs once, `delayMs`
// after the last call. A call only moves the deadline (one clock read); the
// timer is started once per quiet period and, when it wakes before the
// deadline, sleeps on for the time left. Restarting a timer on every event
// of a burst is what this avoids.

#include "core/time/clock.h"

#include <functional>
#include <memory>

namespace orvane::notifications {

class RefreshDebounce {
public:
    RefreshDebounce(qint64 delayMs, std::function<void()> action);

    // The action runs delayMs after this call, unless another call follows.
    void poke();
    // Drops a pending run.
    void cancel();
    bool pending() const { return m_timer && m_timer->isActive(); }

private:
    void wake();

    qint64 m_delayMs;
    std::function<void()> m_action;
    std::unique_ptr<ClockTimer> m_timer;
    qint64 m_deadline = 0;
};

} // namespace orvane::notifications
