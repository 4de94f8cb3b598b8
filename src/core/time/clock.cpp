/*
 * Supplies the process-wide clock, by default one built on Qt timers, and the two delays that run
 * on it. Both delays ask Clock::instance() for a timer when they begin, so a replaced clock
 * affects only delays begun afterwards.
 */
#include "core/time/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <coroutine>

namespace orvane {
namespace {

class QtClockTimer final : public ClockTimer {
public:
    QtClockTimer() : m_timer(new QTimer)
    {
        // Qt's default coarse timers may be off by about five percent of the interval.
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
            if (m_fn)
                m_fn();
        });
    }
    // The callback may destroy its own timer (a finished sleep does), so the
    // QTimer goes away through the event loop, never inside its own signal.
    ~QtClockTimer() override
    {
        // The QTimer outlives this object until the event loop deletes it, and its lambda holds
        // `this`, so it must be stopped and disconnected first.
        m_timer->stop();
        QObject::disconnect(m_timer, nullptr, nullptr, nullptr);
        m_timer->deleteLater();
    }
    void setCallback(std::function<void()> fn) override { m_fn = std::move(fn); }
    void setSingleShot(bool singleShot) override { m_timer->setSingleShot(singleShot); }
    void start(qint64 intervalMs) override
    {
        // A negative interval becomes 0, which fires on a coming pass of the event loop.
        m_timer->start(std::chrono::milliseconds(std::max<qint64>(0, intervalMs)));
    }
    void stop() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }

private:
    QTimer *m_timer;
    std::function<void()> m_fn;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    TimePoint now() const override { return std::chrono::system_clock::now(); }
    qint64 monotonicMs() const override { return m_elapsed.elapsed(); }
    std::unique_ptr<ClockTimer> createTimer() override { return std::make_unique<QtClockTimer>(); }

private:
    QElapsedTimer m_elapsed;
};

SystemClock &systemClock()
{
    // Built on first use, so monotonicMs() counts from then; only differences between two readings
    // mean anything.
    static SystemClock clock;
    return clock;
}

Clock *g_clock = nullptr;

// Lives in the frame of the suspended sleepFor and owns the timer, so destroying that frame also
// cancels the resume. As await_ready is false, even a sleep of 0 ms goes through a timer.
struct SleepAwaiter {
    qint64 ms;
    std::unique_ptr<ClockTimer> timer;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        timer = Clock::instance().createTimer();
        timer->setSingleShot(true);
        timer->setCallback([h] { h.resume(); });
        timer->start(ms);
    }
    void await_resume() noexcept {}
};

} // namespace

Clock &Clock::instance()
{
    return g_clock ? *g_clock : systemClock();
}
void Clock::setInstance(Clock *clock)
{
    // The pointer is not owned: the caller keeps the clock alive for as long as it is installed.
    g_clock = clock;
}

QCoro::Task<> sleepFor(qint64 ms)
{
    co_await SleepAwaiter{ms, nullptr};
}

std::unique_ptr<ClockTimer> singleShot(qint64 ms, std::function<void()> fn)
{
    auto timer = Clock::instance().createTimer();
    timer->setSingleShot(true);
    timer->setCallback(std::move(fn));
    timer->start(ms);
    return timer;
}

} // namespace orvane
