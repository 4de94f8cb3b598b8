#pragma once

#include "core/errors/client_errors.h"
#include "core/time/clock.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

namespace orvane {

namespace detail {

struct TimeoutWait {
    std::exception_ptr error;
    bool settled = false;
    bool timedOut = false;
    std::coroutine_handle<> waiter;

    // The task ended first: the waiter goes on at once, on this stack.
    void settle()
    {
        settled = true;
        if (auto h = std::exchange(waiter, {}); h && !timedOut)
            h.resume();
    }
    // The time ran out first: the waiter goes on from the event loop, so that
    // it never destroys the timer from inside the timer's own callback.
    void expire()
    {
        if (settled || timedOut)
            return;
        timedOut = true;
        if (auto h = std::exchange(waiter, {})) {
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [h] { h.resume(); }, Qt::QueuedConnection);
            else
                h.resume();
        }
    }
};

template <typename T> struct TimeoutState : TimeoutWait {
    std::optional<T> value;
};

template <> struct TimeoutState<void> : TimeoutWait {};

struct TimeoutAwaiter {
    TimeoutWait *wait;
    bool await_ready() const noexcept { return wait->settled || wait->timedOut; }
    void await_suspend(std::coroutine_handle<> h) noexcept { wait->waiter = h; }
    void await_resume() const noexcept {}
};

template <typename T> QCoro::Task<> settleWhenDone(QCoro::Task<T> task, std::shared_ptr<TimeoutState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            T v = co_await task;
            state->value.emplace(std::move(v));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->settle();
}

} // namespace detail

// Awaits `task` for at most `ms` on the process-wide clock and fails with
// TimeoutException(message) when the time runs out first. A task cannot be
// cancelled: it runs on after a time-out and its late outcome is dropped.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, qint64 ms, QString message = QStringLiteral("timed out"))
{
    auto state = std::make_shared<detail::TimeoutState<T>>();
    // Detached: the driver keeps the state alive until the task ends.
    detail::settleWhenDone<T>(std::move(task), state);

    if (!state->settled) {
        std::weak_ptr<detail::TimeoutState<T>> weak = state;
        std::unique_ptr<ClockTimer> timer = singleShot(ms, [weak] {
            if (auto s = weak.lock())
                s->expire();
        });
        detail::TimeoutAwaiter done{state.get()};
        co_await done;
    }

    if (state->timedOut)
        throw TimeoutException(message);
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

} // namespace orvane
