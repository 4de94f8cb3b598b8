/*
 * Runs timers on simulated time: starting one stamps it with a due time and a sequence number, and
 * advance() steps from one due time to the next, running callbacks on the caller's thread. Clock
 * and timers hold raw pointers to each other, so whichever is destroyed first unlinks itself from
 * the other.
 */
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <algorithm>

namespace orvane::test {

class ManualTimer final : public ClockTimer {
public:
    explicit ManualTimer(ManualClock *clock) : m_clock(clock) { m_clock->m_timers.push_back(this); }
    ~ManualTimer() override
    {
        if (!m_clock)
            return; // the clock went first and detached this timer
        auto &v = m_clock->m_timers;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    void setCallback(std::function<void()> fn) override { m_fn = std::move(fn); }
    void setSingleShot(bool s) override { m_singleShot = s; }
    void start(qint64 intervalMs) override
    {
        if (!m_clock)
            return;
        m_interval = std::max<qint64>(0, intervalMs);
        m_due = m_clock->m_monotonic + m_interval;
        // Breaks ties between equal due times: the timer started first fires first, and a restart
        // goes to the back.
        m_order = ++m_clock->m_sequence;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    ManualClock *m_clock;
    std::function<void()> m_fn;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_interval = 0;
    qint64 m_due = 0;
    quint64 m_order = 0;
};

ManualClock::ManualClock(TimePoint start) : m_now(start)
{
    Clock::setInstance(this);
}

ManualClock::~ManualClock()
{
    Clock::setInstance(nullptr);
    // Timers still alive belong to objects that outlive the clock; detach them.
    for (auto *t : m_timers) {
        t->m_active = false;
        t->m_clock = nullptr;
    }
}

std::unique_ptr<ClockTimer> ManualClock::createTimer()
{
    return std::make_unique<ManualTimer>(this);
}

int ManualClock::activeTimerCount() const
{
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](ManualTimer *t) { return t->m_active; }));
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_monotonic + std::max<qint64>(0, ms);
    QCoreApplication::processEvents();
    for (;;) {
        // Searched afresh each round, since a callback or posted event may start, stop or destroy
        // timers.
        ManualTimer *next = nullptr;
        for (auto *t : m_timers) {
            if (!t->m_active || t->m_due > target)
                continue;
            if (!next || t->m_due < next->m_due || (t->m_due == next->m_due && t->m_order < next->m_order))
                next = t;
        }
        if (!next)
            break;
        const qint64 step = next->m_due - m_monotonic;
        m_monotonic = next->m_due;
        m_now += std::chrono::milliseconds(step);
        // Rearmed before the callback runs, so a stop() or start() made inside it holds.
        if (next->m_singleShot) {
            next->m_active = false;
        } else {
            // At least 1 ms, or a repeating timer of interval 0 would stay due forever; started at
            // 0, it fires four times in advance(3).
            next->m_due += std::max<qint64>(1, next->m_interval);
            next->m_order = ++m_sequence;
        }
        auto fn = next->m_fn; // the timer may be destroyed by its own callback
        if (fn)
            fn();
        QCoreApplication::processEvents();
    }
    // The rest after the last firing: with a 10 ms repeating timer, advance(25) fires at 10 and
    // 20, then adds 5.
    m_now += std::chrono::milliseconds(target - m_monotonic);
    m_monotonic = target;
    QCoreApplication::processEvents();
}

} // namespace orvane::test
