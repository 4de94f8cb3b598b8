#pragma once

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

namespace orvane {
class ClockTimer;
}

namespace orvane::presence {

// One 60-second tick for every label that shows a relative last-seen time.
// It runs only while some label listens and the application is in the
// foreground; on returning to the foreground the listeners hear at once.
// Ticks count from the start of the timer, not from wall-clock minutes.
class PresenceMinuteClock {
public:
    static constexpr qint64 periodMs = 60'000;

    static PresenceMinuteClock &instance();

    int addListener(std::function<void()> fn);
    void removeListener(int token);
    int listenerCount() const { return int(m_listeners.size()); }
    bool running() const;

    // What the application's foreground reports reach (tests call it too).
    void setForeground(bool foreground);
    bool foreground() const { return m_foreground; }

private:
    void sync();
    void notify();

    std::map<int, std::function<void()>> m_listeners;
    std::unique_ptr<ClockTimer> m_timer;
    int m_next = 0;
    int m_foregroundToken = 0;
    bool m_following = false;
    bool m_foreground = true;
};

} // namespace orvane::presence
