#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {

class ClockTimer;

// The one source of time and timers. Production uses the system clock and Qt
// timers; tests install a ManualClock and move time by hand, so minutes of
// back-off or watchdog behaviour run in milliseconds.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    // Wall-clock time (UTC instant).
    virtual TimePoint now() const = 0;
    // Monotonic milliseconds, for measuring durations.
    virtual qint64 monotonicMs() const = 0;
    // A new stopped timer whose callback runs on the event loop.
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;

    // The process-wide clock. Defaults to the system clock.
    static Clock &instance();
    // Replaces the process-wide clock (tests). Pass nullptr to restore the system clock.
    static void setInstance(Clock *clock);
};

class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void setCallback(std::function<void()> fn) = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    // (Re)starts the timer; an active timer is restarted with the new interval.
    virtual void start(qint64 intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// A coroutine-friendly delay on the process-wide clock.
QCoro::Task<> sleepFor(qint64 ms);

// Runs fn once after ms on the process-wide clock. The returned timer owns the
// pending call: destroying it cancels the call.
std::unique_ptr<ClockTimer> singleShot(qint64 ms, std::function<void()> fn);

} // namespace orvane
