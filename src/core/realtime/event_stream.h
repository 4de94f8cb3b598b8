#pragma once

#include <QVarLengthArray>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace orvane {

// Ends one listener's subscription to an EventStream when cancelled or
// destroyed. Safe to use after the stream has gone.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    EventSubscription(EventSubscription &&other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    EventSubscription &operator=(EventSubscription &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    EventSubscription(const EventSubscription &) = delete;
    EventSubscription &operator=(const EventSubscription &) = delete;
    ~EventSubscription() { cancel(); }

    void cancel()
    {
        if (auto fn = std::exchange(m_cancel, {}))
            fn();
    }
    bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// A broadcast stream: a listener receives what is added after it subscribed,
// nothing is kept for absent listeners, and close() ends every listener (its
// onDone runs once). Listeners may subscribe or cancel, also themselves,
// while a value is being delivered; one that subscribes during a delivery
// does not receive that value. Lives on the one event loop.
template <typename T> class EventStream {
public:
    using OnValue = std::function<void(const T &)>;
    using OnDone = std::function<void()>;

    EventStream() : m_state(std::make_shared<State>()) {}
    EventStream(const EventStream &) = delete;
    EventStream &operator=(const EventStream &) = delete;
    ~EventStream()
    {
        for (const auto &[id, listener] : m_state->listeners)
            listener->active = false;
        m_state->listeners.clear();
    }

    // A listener on a closed stream is told at once that it has ended.
    [[nodiscard]] EventSubscription listen(OnValue onValue, OnDone onDone = {})
    {
        if (m_state->closed) {
            if (onDone)
                onDone();
            return {};
        }
        const std::uint64_t id = ++m_state->nextId;
        m_state->listeners.emplace(id,
                                   std::make_shared<Listener>(Listener{std::move(onValue), std::move(onDone), true}));
        std::weak_ptr<State> weak = m_state;
        return EventSubscription([weak, id] {
            if (auto state = weak.lock()) {
                auto it = state->listeners.find(id);
                if (it != state->listeners.end()) {
                    it->second->active = false;
                    state->listeners.erase(it);
                }
            }
        });
    }

    // Delivers to every current listener; does nothing once closed.
    void add(const T &value)
    {
        if (m_state->closed)
            return;
        auto state = m_state; // a listener may destroy the stream's owner
        for (const auto &listener : snapshot(*state)) {
            if (state->closed)
                break;
            if (listener->active && listener->onValue)
                listener->onValue(value);
        }
    }

    void close()
    {
        if (m_state->closed)
            return;
        auto state = m_state;
        state->closed = true;
        const auto listeners = snapshot(*state);
        state->listeners.clear();
        for (const auto &listener : listeners) {
            const bool wasActive = std::exchange(listener->active, false);
            if (wasActive && listener->onDone)
                listener->onDone();
        }
    }

    bool isClosed() const { return m_state->closed; }
    std::size_t listenerCount() const { return m_state->listeners.size(); }

private:
    struct Listener {
        OnValue onValue;
        OnDone onDone;
        bool active = true;
    };
    struct State {
        std::map<std::uint64_t, std::shared_ptr<Listener>> listeners;
        std::uint64_t nextId = 0;
        bool closed = false;
    };

    // A few listeners is the usual case: no allocation for those.
    using Snapshot = QVarLengthArray<std::shared_ptr<Listener>, 8>;
    static Snapshot snapshot(const State &state)
    {
        Snapshot out;
        out.reserve(qsizetype(state.listeners.size()));
        for (const auto &[id, listener] : state.listeners)
            out.push_back(listener);
        return out;
    }
    std::shared_ptr<State> m_state;
};

} // namespace orvane
