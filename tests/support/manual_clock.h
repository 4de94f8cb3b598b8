#pragma once

#include "core/time/clock.h"

#include <vector>

namespace orvane::test {

// A clock that moves only when told. Installs itself as the process-wide clock
// for its lifetime. Timers fire in due order inside advance(); posted events
// are processed after each one so that resumed coroutines run too.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint(std::chrono::seconds(1'790'000'000)));
    ~ManualClock() override;

    TimePoint now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonic; }
    std::unique_ptr<ClockTimer> createTimer() override;

    void advance(qint64 ms);
    // Moves the wall clock only (as when the user changes the system time).
    void setWallTime(TimePoint t) { m_now = t; }
    int activeTimerCount() const;

private:
    friend class ManualTimer;
    TimePoint m_now;
    qint64 m_monotonic = 0;
    std::vector<class ManualTimer *> m_timers;
    quint64 m_sequence = 0;
};

} // namespace orvane::test
