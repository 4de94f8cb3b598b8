#pragma once

#include <functional>
#include <map>
#include <utility>

namespace orvane {

// A process-wide value that tells its listeners when it changes.
// Setting an equal value notifies nobody. Lives on the one event loop.
template <typename T> class Observable {
public:
    using Listener = std::function<void(const T &)>;

    explicit Observable(T initial = T{}) : m_value(std::move(initial)) {}
    Observable(const Observable &) = delete;
    Observable &operator=(const Observable &) = delete;

    const T &value() const { return m_value; }
    operator const T &() const { return m_value; }

    // Returns true when the value changed (and listeners ran).
    bool set(T next)
    {
        if (next == m_value)
            return false;
        m_value = std::move(next);
        // Copy so that a listener may unsubscribe (or subscribe) while we notify.
        auto listeners = m_listeners;
        for (auto &[id, fn] : listeners) {
            if (m_listeners.count(id))
                fn(m_value);
        }
        return true;
    }

    // Returns a token for unsubscribe().
    int subscribe(Listener fn)
    {
        const int id = ++m_nextId;
        m_listeners.emplace(id, std::move(fn));
        return id;
    }
    void unsubscribe(int token) { m_listeners.erase(token); }
    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    T m_value;
    std::map<int, Listener> m_listeners;
    int m_nextId = 0;
};

} // namespace orvane
