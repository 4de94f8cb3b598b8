#pragma once

#include <QCoreApplication>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace orvane::test {

// An answer a test gives by hand to the coroutine that awaits it. Copies
// share one answer, so a build can hand its copy to the test and await it.
template <typename T> class Deferred {
public:
    Deferred() : m_state(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return m_state->value || m_state->error; }
    void await_suspend(std::coroutine_handle<> waiter) { m_state->waiter = waiter; }
    T await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

    bool waiting() const { return bool(m_state->waiter); }
    void resolve(T value)
    {
        m_state->value = std::move(value);
        resume();
    }
    template <typename E> void reject(E error)
    {
        m_state->error = std::make_exception_ptr(std::move(error));
        resume();
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
    };
    void resume()
    {
        if (auto waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    std::shared_ptr<State> m_state;
};

// Lets the container run what it batched for the next turn (rebuilds, disposals).
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace orvane::test
