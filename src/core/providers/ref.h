#pragma once

#include "core/providers/provider_element.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace orvane {

class NotifierObject;

// Holds an auto-dispose member alive while the link lives (or until close()).
// A link belongs to one build: when the member is rebuilt or disposed it stops
// counting, and the new build asks for its own link if it still wants one.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    explicit KeepAliveLink(std::weak_ptr<detail::BuildScope> scope) : m_scope(std::move(scope)) {}
    KeepAliveLink(KeepAliveLink &&other) noexcept : m_scope(std::exchange(other.m_scope, {})) {}
    KeepAliveLink &operator=(KeepAliveLink &&other) noexcept
    {
        if (this != &other) {
            close();
            m_scope = std::exchange(other.m_scope, {});
        }
        return *this;
    }
    KeepAliveLink(const KeepAliveLink &) = delete;
    KeepAliveLink &operator=(const KeepAliveLink &) = delete;
    ~KeepAliveLink() { close(); }

    void close();

private:
    std::weak_ptr<detail::BuildScope> m_scope;
};

// What a provider's build sees: its way to other providers and to its own lifetime.
// A Ref is a cheap handle; coroutines take it by value. Once the build it
// belongs to is over (rebuilt or disposed), every call but mounted() throws
// ProviderDisposedError, so late work after a co_await cannot touch new state.
class Ref {
public:
    Ref() = default;
    explicit Ref(std::shared_ptr<detail::BuildScope> scope) : m_scope(std::move(scope)) {}

    // The value, and a rebuild of this provider whenever it changes.
    template <typename P> typename P::Value watch(const P &provider) const
    {
        detail::Element &owner = ownerElement();
        auto &element = provider.elementIn(owner.container());
        element.ensureBuilt();
        owner.dependOn(element);
        return element.current();
    }

    // The value once; no rebuild when it changes.
    template <typename P> typename P::Value read(const P &provider) const
    {
        detail::Element &owner = ownerElement();
        auto &element = provider.elementIn(owner.container());
        element.ensureBuilt();
        element.maybeScheduleDispose();
        return element.current();
    }

    // A value derived from the provider's value; this provider is rebuilt only
    // when the derived value compares unequal to the one returned here.
    template <typename P, typename F> auto select(const P &provider, F selector) const
    {
        using R = std::decay_t<std::invoke_result_t<F &, const typename P::Value &>>;
        static_assert(std::equality_comparable<R>, "a selection must compare with ==");
        detail::Element &owner = ownerElement();
        auto &element = provider.elementIn(owner.container());
        element.ensureBuilt();
        auto last = std::make_shared<std::optional<R>>();
        std::weak_ptr<detail::Element> weakOwner = owner.weak_from_this();
        owner.listenTo(element, [&element, selector, last, weakOwner]() mutable {
            auto self = weakOwner.lock();
            if (!self)
                return;
            std::optional<R> next;
            try {
                next.emplace(selector(element.current()));
            } catch (...) {
                // A failed value is a change: the rebuild sees the error itself.
            }
            if (!next || !*last || !(*next == **last))
                self->markDirty(true);
        });
        last->emplace(selector(element.current()));
        return **last;
    }

    // Calls onChange with each new value; no rebuild. Ends with this build.
    template <typename P>
    void listen(const P &provider, std::function<void(const typename P::Value &)> onChange,
                bool fireImmediately = false) const
    {
        detail::Element &owner = ownerElement();
        auto &element = provider.elementIn(owner.container());
        element.ensureBuilt();
        owner.listenTo(element, [&element, onChange] {
            try {
                onChange(element.current());
            } catch (...) {
                // A failed value has nothing to pass on; the next change will.
            }
        });
        if (fireImmediately)
            onChange(element.current());
    }

    // The provider's controller object, without watching it. Valid until that
    // provider is rebuilt or disposed; read it again rather than keep it.
    template <typename P> typename P::NotifierType *notifier(const P &provider) const
    {
        detail::Element &owner = ownerElement();
        auto &element = provider.elementIn(owner.container());
        auto *n = element.notifier();
        element.maybeScheduleDispose();
        return n;
    }

    // Asks a provider, a family member or a whole family to build again.
    template <typename P> void invalidate(const P &provider) const
    {
        provider.invalidateIn(ownerElement().container());
    }
    void invalidateSelf() const;

    // Runs when this build ends (rebuild or disposal), last registered first.
    void onDispose(std::function<void()> fn) const;
    // Holds this auto-dispose provider alive while the link lives.
    KeepAliveLink keepAlive() const;

    // False once the build this Ref belongs to is over.
    bool mounted() const { return m_scope && m_scope->element; }
    ProviderContainer &container() const { return ownerElement().container(); }

private:
    friend class NotifierObject;
    detail::Element &ownerElement() const;

    std::shared_ptr<detail::BuildScope> m_scope;
};

} // namespace orvane
