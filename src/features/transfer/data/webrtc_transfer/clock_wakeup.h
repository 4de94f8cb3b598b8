#pragma once

// Waits of the file engine: a coroutine sleeps until something it waits for
// may have happened (notify()) or its deadline on the project's Clock passes,
// then looks again. No polling: a wait costs one timer and one wake-up per
// event.

#include "core/time/clock.h"

#include <QtGlobal>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane::transfer {

class ClockWakeup {
public:
    ClockWakeup() = default;
    ClockWakeup(const ClockWakeup &) = delete;
    ClockWakeup &operator=(const ClockWakeup &) = delete;
    ~ClockWakeup();

    // Every waiting coroutine goes on, on a later turn of the event loop.
    void notify();

    // True once done() holds; false when timeoutMs pass first (no deadline
    // when timeoutMs < 0). done() is checked first and after every wake-up.
    // The owner of this object must outlive the wait (its caller keeps it).
    QCoro::Task<bool> until(qint64 timeoutMs, std::function<bool()> done);

private:
    struct Entry {
        std::coroutine_handle<> handle;
        std::unique_ptr<ClockTimer> timer;
        bool woken = false;
    };
    struct Awaiter {
        ClockWakeup *owner;
        qint64 ms;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}
    };

    void wake(const std::shared_ptr<Entry> &entry);

    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace orvane::transfer
