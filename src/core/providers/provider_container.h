#pragma once

#include "core/providers/provider_element.h"
#include "core/providers/provider_registry.h"

#include <QHashFunctions>
#include <QObject>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QQmlEngine;

namespace orvane {

namespace detail {

// Hashes family keys: std::hash when the key has one, else qHash.
template <typename Key> struct KeyHash {
    std::size_t operator()(const Key &key) const
    {
        if constexpr (requires { std::hash<Key>{}(key); })
            return std::hash<Key>{}(key);
        else
            return static_cast<std::size_t>(qHash(key));
    }
};

class FamilyTableBase {
public:
    virtual ~FamilyTableBase() = default;
    virtual std::vector<std::shared_ptr<Element>> elements() const = 0;
    virtual void clear() = 0;
};

// The live members of one family in one container, and their overrides.
template <typename Key> class FamilyTable final : public FamilyTableBase {
public:
    std::unordered_map<Key, std::shared_ptr<Element>, KeyHash<Key>> members;
    std::unordered_map<Key, std::shared_ptr<const void>, KeyHash<Key>> overrides;

    std::vector<std::shared_ptr<Element>> elements() const override
    {
        std::vector<std::shared_ptr<Element>> out;
        out.reserve(members.size());
        for (const auto &[key, element] : members)
            out.push_back(element);
        return out;
    }
    void clear() override
    {
        members.clear();
        overrides.clear();
    }
};

} // namespace detail

// A container-level subscription to a provider: while it lives, the provider
// counts as watched (an auto-dispose member stays). Closing it (or destroying
// it) lets an auto-dispose member go after the current turn.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::shared_ptr<detail::Element> element, quint64 listenerId)
        : m_element(std::move(element)), m_id(listenerId)
    {}
    Subscription(Subscription &&other) noexcept
        : m_element(std::exchange(other.m_element, {})), m_id(std::exchange(other.m_id, 0))
    {}
    Subscription &operator=(Subscription &&other) noexcept
    {
        if (this != &other) {
            close();
            m_element = std::exchange(other.m_element, {});
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { close(); }

    void close();
    // The subscribed element while it and its container live.
    std::shared_ptr<detail::Element> element() const { return m_element.lock(); }

protected:
    std::shared_ptr<detail::Element> lockedElement() const;

private:
    std::weak_ptr<detail::Element> m_element;
    quint64 m_id = 0;
};

template <typename V> class ProviderSubscription : public Subscription {
public:
    using Subscription::Subscription;
    // The current value (built first when needed).
    V read() const { return static_cast<detail::TypedElement<V> &>(*lockedElement()).value(); }
};

// The one container of every provider's state. The client makes one at
// start-up; each test makes its own and may override providers in it before
// their first use. Values are built on first use; rebuilds and auto-disposals
// are batched to the next turn of the event loop.
class ProviderContainer {
public:
    ProviderContainer();
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The value once (an auto-dispose member read only this way goes after the turn).
    template <typename P> typename P::Value read(const P &provider)
    {
        auto &element = provider.elementIn(*this);
        element.ensureBuilt();
        element.maybeScheduleDispose();
        return element.current();
    }

    // The provider's controller object; valid until it is rebuilt or disposed.
    template <typename P> typename P::NotifierType *notifier(const P &provider)
    {
        auto &element = provider.elementIn(*this);
        auto *n = element.notifier();
        element.maybeScheduleDispose();
        return n;
    }

    // Watches the provider for code outside providers; read() gives the value.
    template <typename P> ProviderSubscription<typename P::Value> watch(const P &provider)
    {
        return listen(provider, {});
    }

    // Calls onChange with every new value while the subscription lives.
    template <typename P>
    ProviderSubscription<typename P::Value>
    listen(const P &provider, std::function<void(const typename P::Value &)> onChange, bool fireImmediately = false)
    {
        auto &element = provider.elementIn(*this);
        element.ensureBuilt();
        quint64 id = 0;
        if (onChange) {
            id = element.addListener([&element, onChange] {
                try {
                    onChange(element.current());
                } catch (...) {
                    // A failed synchronous build has no value to pass on.
                }
            });
            if (fireImmediately)
                onChange(element.current());
        } else {
            id = element.addListener([] {});
        }
        return ProviderSubscription<typename P::Value>(element.shared_from_this(), id);
    }

    // Asks a provider, one family member or a whole family to build again. The
    // rebuild runs in the next turn, once however often it was asked for, and
    // keeps an asynchronous value's data on screen while it reloads.
    template <typename P> void invalidate(const P &provider) { provider.invalidateIn(*this); }

    // Replaces a provider (or a family, or one member) in this container with a
    // value or a factory; before its first use only.
    template <typename P, typename With> void override(const P &provider, With &&with)
    {
        provider.overrideIn(*this, std::forward<With>(with));
    }

    // The providers known by name in this container (filled by the feature
    // modules' registration functions).
    ProviderRegistry &registry() { return m_registry; }
    const ProviderRegistry &registry() const { return m_registry; }

    // Makes this container the one that the provider handles of the engine use.
    void exposeTo(QQmlEngine &engine);
    static ProviderContainer *of(const QQmlEngine *engine);

    // ---- for provider definitions ----
    detail::Element &obtain(const void *identity, const std::function<std::shared_ptr<detail::Element>()> &make);
    detail::Element *find(const void *identity) const;
    template <typename Key> detail::FamilyTable<Key> &familyTable(const void *family)
    {
        auto &slot = m_families[family];
        if (!slot)
            slot = std::make_unique<detail::FamilyTable<Key>>();
        return static_cast<detail::FamilyTable<Key> &>(*slot);
    }
    template <typename Key> detail::FamilyTable<Key> *existingFamilyTable(const void *family) const
    {
        auto it = m_families.find(family);
        return it == m_families.end() ? nullptr : static_cast<detail::FamilyTable<Key> *>(it->second.get());
    }
    // Registers a member in its family table and forgets it there on disposal.
    template <typename Key>
    detail::Element &obtainMember(const void *family, const Key &key,
                                  const std::function<std::shared_ptr<detail::Element>()> &make)
    {
        auto &table = familyTable<Key>(family);
        auto it = table.members.find(key);
        if (it != table.members.end())
            return *it->second;
        checkOpen();
        auto element = make();
        element->setForget([&table, key] { table.members.erase(key); });
        table.members.emplace(key, element);
        return *element;
    }
    // Overrides are kept as the definition's own recipe type.
    void setOverride(const void *identity, std::shared_ptr<const void> recipe);
    const void *overrideFor(const void *identity) const;

    void scheduleRebuild(const std::shared_ptr<detail::Element> &element);
    void scheduleDisposeCheck(const std::shared_ptr<detail::Element> &element);
    bool tearingDown() const { return m_tearingDown; }

private:
    void checkOpen() const;
    void scheduleFlush();
    void flush();

    std::unordered_map<const void *, std::shared_ptr<detail::Element>> m_elements;
    std::unordered_map<const void *, std::unique_ptr<detail::FamilyTableBase>> m_families;
    std::unordered_map<const void *, std::shared_ptr<const void>> m_overrides;
    std::vector<std::weak_ptr<detail::Element>> m_dirty;
    std::vector<std::weak_ptr<detail::Element>> m_disposeCandidates;
    ProviderRegistry m_registry{*this};
    QObject m_context; // receiver of the queued flush; dies with the container
    bool m_flushScheduled = false;
    bool m_tearingDown = false;
};

} // namespace orvane
