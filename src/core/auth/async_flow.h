#pragma once

// Two small building blocks for the session's asynchronous work on the one
// event loop: a first-come-first-served queue that runs operations on one
// resource one after another, and the shared outcome of one running operation
// that any number of callers can await (single-flight).

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane::detail {

// Operations that must not interleave (writes and deletes of one file)
// co_await queue.acquire() and hold the returned Turn until they are done.
class SerialQueue {
public:
    class Turn {
    public:
        Turn() = default;
        explicit Turn(SerialQueue *queue) : m_queue(queue) {}
        Turn(Turn &&other) noexcept : m_queue(std::exchange(other.m_queue, nullptr)) {}
        Turn &operator=(Turn &&other) noexcept
        {
            if (this != &other) {
                release();
                m_queue = std::exchange(other.m_queue, nullptr);
            }
            return *this;
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn() { release(); }

        void release()
        {
            if (auto *q = std::exchange(m_queue, nullptr))
                q->handOver();
        }

    private:
        SerialQueue *m_queue = nullptr;
    };

    struct Awaiter {
        SerialQueue *queue;
        bool await_ready() noexcept
        {
            if (queue->m_busy)
                return false;
            queue->m_busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> h) { queue->m_waiting.push_back(h); }
        Turn await_resume() noexcept { return Turn(queue); }
    };

    // Resumes with a Turn once every earlier holder has released its own.
    Awaiter acquire() { return Awaiter{this}; }
    bool busy() const { return m_busy; }

private:
    void handOver()
    {
        if (m_waiting.empty()) {
            m_busy = false;
            return;
        }
        // The turn passes straight to the next waiter; the queue stays busy.
        const auto next = m_waiting.front();
        m_waiting.pop_front();
        next.resume();
    }

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};

// The outcome of one operation, shared by everyone who awaits it.
template <typename T> class SharedFlight {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        std::function<void()> onDone;
        std::vector<std::coroutine_handle<>> waiting;
    };

    struct Awaiter {
        State *state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->waiting.push_back(h); }
        void await_resume() const noexcept {}
    };

public:
    SharedFlight() = default;

    // Runs the work; onDone is called when it ends, before any waiter resumes.
    static SharedFlight start(QCoro::Task<T> work, std::function<void()> onDone = {})
    {
        SharedFlight flight;
        flight.m_state = std::make_shared<State>();
        flight.m_state->onDone = std::move(onDone);
        // The driver keeps the outcome for the waiters and lets nothing escape.
        drive(std::move(work), flight.m_state); // NOLINT(discarded-task)
        return flight;
    }

    bool isValid() const { return m_state != nullptr; }
    bool isDone() const { return m_state && m_state->done; }
    // The outcome: the work's value or its exception.
    QCoro::Task<T> wait() const { return waitOn(m_state); }

    friend bool operator==(const SharedFlight &a, const SharedFlight &b) { return a.m_state == b.m_state; }

private:
    static QCoro::Task<> drive(QCoro::Task<T> work, std::shared_ptr<State> state)
    {
        try {
            T value = co_await work;
            state->value.emplace(std::move(value));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        if (auto onDone = std::exchange(state->onDone, {}))
            onDone();
        const auto waiting = std::exchange(state->waiting, {});
        for (const auto h : waiting)
            h.resume();
    }

    static QCoro::Task<T> waitOn(std::shared_ptr<State> state)
    {
        if (!state->done)
            co_await Awaiter{state.get()};
        if (state->error)
            std::rethrow_exception(state->error);
        // A copy for each waiter: co_return of a non-const lvalue moves from it.
        const T value = *state->value;
        co_return value;
    }

    std::shared_ptr<State> m_state;
};

} // namespace orvane::detail
