#pragma once

// Providers: how every feature obtains its services and its state.
//
// A provider is a named, process-wide definition of how to build one value
// from others; its value lives in a ProviderContainer (one at start-up, one
// per test) and is built on first use.
//
//   inline const Provider<TaskRepository> taskRepositoryProvider{"taskRepository", [](Ref &ref) {
//       return std::make_shared<TaskRepository>(ref.watch(apiClientProvider));
//   }};
//
//   // A value that can be set; watchers rebuild only when it really changes.
//   inline const StateProvider<std::optional<QString>> selectedTaskProvider{"selectedTask", std::nullopt};
//   container.notifier(selectedTaskProvider)->set(taskId);
//
//   // A controller owns mutable state and publishes it as an AsyncValue
//   // (loading, data or error, keeping earlier data while reloading or after
//   // a failure). Its QObject side is what QML binds to.
//   class TaskDetailController : public ORVANE_ASYNC_NOTIFIER(TaskSnapshot, QString) {
//       Q_OBJECT
//       QML_ELEMENT
//       QML_UNCREATABLE("obtained through TaskDetailHandle")
//       Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
//   public:
//       QCoro::Task<TaskSnapshot> build(Ref ref, QString taskId) override
//       {
//           auto repository = ref.watch(taskRepositoryProvider);   // before the first co_await
//           TaskSnapshot snapshot = co_await repository->fetch(taskId);
//           co_return snapshot;
//       }
//       QString title() const;
//   };
//   // A family keys state by an argument; with auto-dispose a member lives
//   // while something watches it (a page's handle, a subscription, a
//   // dependent provider or a keep-alive link) and goes after the turn in
//   // which the last one left.
//   inline const AsyncNotifierFamily<TaskDetailController, QString> taskDetailProvider{
//       "taskDetail", AutoDispose::Yes};
//   ORVANE_PROVIDER_HANDLE(TaskDetailHandle, orvane::tasks::TaskDetailController, taskDetailProvider)
//
//   // The feature's registration function enters it in the container:
//   registry.add(taskDetailProvider);
//
//   // Elsewhere: ask for a refresh, never reach into a controller.
//   container.invalidate(taskDetailProvider(taskId));   // one member
//   container.invalidate(taskDetailProvider);           // every live member
//
//   // QML (the feature's module; see typed_handle.h and docs/architecture.md):
//   //   TaskDetailHandle { id: detail; key: root.taskId }
//   //   Text { text: detail.controller ? detail.controller.title : ""; textFormat: Text.PlainText }
//
// Rules of the house:
// - Rebuilds and auto-disposals run in the next turn of the event loop, a
//   value after the values it watches, once however often it was asked for.
// - An invalidation reloads a controller in place (the same instance, its
//   data kept while loading); a change of what it watches replaces it.
// - A rebuild ends the old build first (its onDispose callbacks run, its
//   watches, listeners and keep-alive links end, an old controller instance
//   is destroyed with its timers), then builds anew.
// - An invalidation keeps an asynchronous value's data while it reloads; a
//   change of a watched value drops it (the old state is about other inputs:
//   a provider that watches the signed-in user's id forgets the last user).
// - A synchronous build that throws keeps the error, and read/watch rethrow
//   it; an asynchronous build that throws turns into the error state.
// - A Ref dies with its build: after a co_await, check ref.mounted() (or the
//   controller's mounted()) before using it; a late answer changes nothing.
// - Everything runs on the one event loop; nothing here is thread-safe.

#include "core/providers/async_value.h"
#include "core/providers/notifier.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_element.h"
#include "core/providers/provider_registry.h"
#include "core/providers/ref.h"

#include <QPointer>
#include <QVariant>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

namespace orvane {
namespace detail {

// A build's result as the shared value a Provider<T> holds.
template <typename T, typename R> std::shared_ptr<T> toShared(R &&result)
{
    if constexpr (std::is_convertible_v<std::decay_t<R>, std::shared_ptr<T>>)
        return std::shared_ptr<T>(std::forward<R>(result));
    else
        return std::make_shared<T>(std::forward<R>(result));
}

template <typename T> QCoro::Task<T> readyTask(T value)
{
    co_return value;
}

// ---- element kinds ----

// The value of a Provider<T>: built synchronously, held as shared_ptr<T>.
template <typename T> class ValueElement final : public TypedElement<std::shared_ptr<T>> {
public:
    using Value = std::shared_ptr<T>;
    using Recipe = std::function<std::shared_ptr<T>(Ref &)>;
    static constexpr bool isNotifier = false;

    ValueElement(ProviderContainer &container, QString name, AutoDispose autoDispose, Recipe recipe)
        : TypedElement<Value>(container, std::move(name), autoDispose), m_recipe(std::move(recipe))
    {}

    Value current() const override
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return m_value;
    }

protected:
    bool performBuild(const Ref &ref, bool) override
    {
        Value previous = std::move(m_value);
        const bool failedBefore = std::exchange(m_error, nullptr) != nullptr;
        // Only an equality-comparable value is kept for the comparison below.
        if constexpr (!std::equality_comparable<T>)
            previous.reset();
        try {
            Ref r = ref;
            m_value = m_recipe(r);
        } catch (...) {
            m_value.reset();
            m_error = std::current_exception();
        }
        if (failedBefore || m_error || !previous || !m_value)
            return true;
        if constexpr (std::equality_comparable<T>)
            return !(previous == m_value || *previous == *m_value);
        else
            return true;
    }
    void releaseValue() override
    {
        m_value.reset();
        m_error = nullptr;
    }

private:
    Recipe m_recipe;
    Value m_value;
    std::exception_ptr m_error;
};

template <typename N, bool = std::is_base_of_v<AsyncNotifierObject, N>> struct BuildResultOf {
    using type = typename N::StateType;
};
template <typename N> struct BuildResultOf<N, true> {
    using type = QCoro::Task<typename N::ValueType>;
};

// The controller of a notifier provider and the state it publishes.
template <typename N> class NotifierElement final : public TypedElement<typename N::StateType> {
public:
    using Value = typename N::StateType;
    using NotifierType = N;
    static constexpr bool isNotifier = true;
    static constexpr bool isAsync = std::is_base_of_v<AsyncNotifierObject, N>;
    struct Recipe {
        std::function<std::shared_ptr<N>()> create;
        std::function<typename BuildResultOf<N>::type(N &, Ref &)> build;
    };

    NotifierElement(ProviderContainer &container, QString name, AutoDispose autoDispose, Recipe recipe)
        : TypedElement<Value>(container, std::move(name), autoDispose), m_recipe(std::move(recipe))
    {}

    Value current() const override
    {
        if constexpr (isAsync) {
            if (m_error)
                return Value::failure(m_error);
        } else if (m_error) {
            std::rethrow_exception(m_error);
        }
        if (!m_notifier)
            throw ProviderDisposedError("provider '" + this->name().toStdString() + "' has no controller");
        return stateOf(*m_notifier);
    }

    // The controller, built first when needed.
    N *notifier()
    {
        this->ensureBuilt();
        if (m_error)
            std::rethrow_exception(m_error);
        return m_notifier.get();
    }
    QObject *notifierObject() const override { return m_notifier.get(); }

protected:
    bool performBuild(const Ref &ref, bool keepPrevious) override
    {
        // A refresh (an invalidation) reloads the same controller in place, so
        // QML keeps its bindings, delegates and scroll positions.
        if (keepPrevious && m_notifier && !m_error)
            return reloadInPlace(ref);
        std::optional<Value> previous;
        if (m_notifier) {
            if constexpr (isAsync)
                previous = m_notifier->m_state;
            else if (m_notifier->m_state)
                previous = std::move(*m_notifier->m_state);
        }
        const bool failedBefore = std::exchange(m_error, nullptr) != nullptr;
        // The old instance goes first, with its members and timers. A build
        // of it still running keeps it until that build ends, publishing nothing.
        m_notifier.reset();
        try {
            std::shared_ptr<N> notifier = m_recipe.create();
            notifier->attach(ref);
            m_notifier = notifier;
            Ref r = ref;
            if constexpr (isAsync) {
                if (keepPrevious && previous)
                    notifier->m_state = previous->toLoading();
                startAsyncBuild(notifier, r);
            } else {
                notifier->m_state = m_recipe.build(*notifier, r);
            }
        } catch (...) {
            m_notifier.reset();
            m_error = std::current_exception();
        }
        if (failedBefore || m_error || !previous)
            return true;
        if constexpr (std::equality_comparable<Value>)
            return !(*previous == stateOf(*m_notifier));
        else
            return true;
    }
    void afterRebuild(bool valueChanged) override
    {
        // A controller reloaded in place tells QML itself; a new one is announced as a new instance.
        if (m_reloadedInPlace && valueChanged && m_notifier) {
            QPointer<N> notifier(m_notifier.get());
            emit m_notifier->changed();
            if constexpr (isAsync) {
                if (notifier && m_faceBeforeReload)
                    notifier->emitFaceChanges(*m_faceBeforeReload);
            }
        }
        m_reloadedInPlace = false;
        if constexpr (isAsync)
            m_faceBeforeReload.reset();
    }
    void releaseValue() override
    {
        auto notifier = std::move(m_notifier);
        notifier.reset();
        m_error = nullptr;
    }

private:
    bool reloadInPlace(const Ref &ref)
    {
        std::shared_ptr<N> notifier = m_notifier;
        std::optional<Value> previous;
        if constexpr (isAsync)
            previous = notifier->m_state;
        else if (notifier->m_state)
            previous = *notifier->m_state;
        notifier->attach(ref);
        this->setInstanceKept(true);
        m_reloadedInPlace = true;
        Ref r = ref;
        if constexpr (isAsync) {
            m_faceBeforeReload = notifier->face();
            notifier->m_state = notifier->m_state.toLoading();
            startAsyncBuild(notifier, r);
        } else {
            try {
                notifier->m_state = m_recipe.build(*notifier, r);
            } catch (...) {
                // A failed synchronous build keeps no controller, as on a first build.
                m_notifier.reset();
                m_error = std::current_exception();
                this->setInstanceKept(false);
                m_reloadedInPlace = false;
                return true;
            }
        }
        if (!previous)
            return true;
        if constexpr (std::equality_comparable<Value>)
            return !(*previous == stateOf(*notifier));
        else
            return true;
    }

    static Value stateOf(const N &notifier)
    {
        if constexpr (isAsync)
            return notifier.m_state;
        else
            return notifier.state();
    }

    void startAsyncBuild(const std::shared_ptr<N> &notifier, Ref &ref)
    {
        using T = typename N::ValueType;
        QCoro::Task<T> task;
        ++notifier->m_buildGeneration; // an earlier build still running publishes nothing now
        try {
            task = m_recipe.build(*notifier, ref);
        } catch (...) {
            notifier->m_state = notifier->m_state.toError(std::current_exception());
            return;
        }
        runAsyncBuild<N, T>(notifier, std::move(task), notifier->m_buildGeneration);
    }

    Recipe m_recipe;
    std::shared_ptr<N> m_notifier;
    std::exception_ptr m_error;
    // Before a reload in place of an asynchronous controller: what QML saw.
    struct NoFace {};
    std::optional<std::conditional_t<isAsync, AsyncNotifierObject::Face, NoFace>> m_faceBeforeReload;
    bool m_reloadedInPlace = false;
};

template <typename E, typename = void> struct NotifierTypeOf {};
template <typename E> struct NotifierTypeOf<E, std::void_t<typename E::NotifierType>> {
    using NotifierType = typename E::NotifierType;
};

// ---- definitions ----

// An unkeyed provider of element kind E.
template <typename E> class PlainProvider : public NotifierTypeOf<E> {
public:
    using ElementType = E;
    using Value = typename E::Value;
    using Recipe = typename E::Recipe;

    PlainProvider(const PlainProvider &) = delete;
    PlainProvider &operator=(const PlainProvider &) = delete;
    ~PlainProvider() = default;

    const QString &name() const { return m_name; }
    AutoDispose autoDispose() const { return m_autoDispose; }

    // The built element for a registry or a handle; a provider has no key.
    std::shared_ptr<Element> resolveIn(ProviderContainer &container, const QVariant &) const
    {
        auto &element = elementIn(container);
        element.ensureBuilt();
        return element.shared_from_this();
    }

    E &elementIn(ProviderContainer &container) const
    {
        return static_cast<E &>(container.obtain(this, [&] {
            const auto *overridden = static_cast<const Recipe *>(container.overrideFor(this));
            return std::make_shared<E>(container, m_name, m_autoDispose, overridden ? *overridden : m_recipe);
        }));
    }
    void invalidateIn(ProviderContainer &container) const
    {
        if (auto *element = container.find(this))
            element->markDirty(false);
    }

protected:
    PlainProvider(QString name, Recipe recipe, AutoDispose autoDispose)
        : m_name(std::move(name)), m_autoDispose(autoDispose), m_recipe(std::move(recipe))
    {}
    void overrideRecipe(ProviderContainer &container, Recipe recipe) const
    {
        if (container.find(this))
            throw std::logic_error("provider '" + m_name.toStdString() + "' overridden after its first use");
        container.setOverride(this, std::make_shared<const Recipe>(std::move(recipe)));
    }

    QString m_name;
    AutoDispose m_autoDispose;
    Recipe m_recipe;
};

template <typename Family> class FamilyMember : public NotifierTypeOf<typename Family::ElementType> {
public:
    using Key = typename Family::Key;
    using ElementType = typename Family::ElementType;
    using Value = typename Family::Value;

    FamilyMember(const Family *family, Key key) : m_family(family), m_key(std::move(key)) {}

    const Key &key() const { return m_key; }
    ElementType &elementIn(ProviderContainer &container) const { return m_family->memberIn(container, m_key); }
    void invalidateIn(ProviderContainer &container) const { m_family->invalidateMemberIn(container, m_key); }
    template <typename With> void overrideIn(ProviderContainer &container, With &&with) const
    {
        m_family->overrideMemberIn(container, m_key, std::forward<With>(with));
    }

private:
    const Family *m_family;
    Key m_key;
};

// A family of providers of element kind E keyed by K.
template <typename Derived, typename E, typename K> class FamilyBase : public NotifierTypeOf<E> {
public:
    using Key = K;
    using ElementType = E;
    using Value = typename E::Value;
    using Recipe = typename E::Recipe;
    using MemberRecipe = std::function<Recipe(const Key &)>;

    FamilyBase(const FamilyBase &) = delete;
    FamilyBase &operator=(const FamilyBase &) = delete;
    ~FamilyBase() = default;

    const QString &name() const { return m_name; }

    // The built member for a key given by QML: null while no key is set;
    // std::invalid_argument for a key of the wrong type.
    std::shared_ptr<Element> resolveIn(ProviderContainer &container, const QVariant &key) const
    {
        if (!key.isValid() || key.isNull())
            return nullptr; // not keyed yet
        if constexpr (std::is_default_constructible_v<Key>) {
            if (!key.canConvert<Key>())
                throw std::invalid_argument("wrong key type for '" + m_name.toStdString() + "'");
            auto &element = memberIn(container, key.value<Key>());
            element.ensureBuilt();
            return element.shared_from_this();
        } else {
            throw std::invalid_argument("'" + m_name.toStdString() + "' has no QML key");
        }
    }
    FamilyMember<Derived> operator()(Key key) const
    {
        return FamilyMember<Derived>(static_cast<const Derived *>(this), std::move(key));
    }

    E &memberIn(ProviderContainer &container, const Key &key) const
    {
        return static_cast<E &>(container.obtainMember<Key>(this, key, [&] {
            return std::make_shared<E>(container, m_name, m_autoDispose, recipeFor(container, key));
        }));
    }
    // The whole family: every live member builds again.
    void invalidateIn(ProviderContainer &container) const
    {
        if (auto *table = container.existingFamilyTable<Key>(this)) {
            for (const auto &element : table->elements())
                element->markDirty(false);
        }
    }
    void invalidateMemberIn(ProviderContainer &container, const Key &key) const
    {
        if (auto *table = container.existingFamilyTable<Key>(this)) {
            auto it = table->members.find(key);
            if (it != table->members.end())
                it->second->markDirty(false);
        }
    }

protected:
    FamilyBase(QString name, MemberRecipe recipe, AutoDispose autoDispose)
        : m_name(std::move(name)), m_autoDispose(autoDispose), m_memberRecipe(std::move(recipe))
    {}

    Recipe recipeFor(ProviderContainer &container, const Key &key) const
    {
        if (auto *table = container.existingFamilyTable<Key>(this)) {
            auto it = table->overrides.find(key);
            if (it != table->overrides.end())
                return *static_cast<const Recipe *>(it->second.get());
        }
        if (const auto *overridden = static_cast<const MemberRecipe *>(container.overrideFor(this)))
            return (*overridden)(key);
        return m_memberRecipe(key);
    }
    void overrideFamily(ProviderContainer &container, MemberRecipe recipe) const
    {
        if (auto *table = container.existingFamilyTable<Key>(this); table && !table->members.empty())
            throw std::logic_error("family '" + m_name.toStdString() + "' overridden after its first use");
        container.setOverride(this, std::make_shared<const MemberRecipe>(std::move(recipe)));
    }
    void overrideMember(ProviderContainer &container, const Key &key, Recipe recipe) const
    {
        auto &table = container.familyTable<Key>(this);
        if (table.members.count(key))
            throw std::logic_error("member of '" + m_name.toStdString() + "' overridden after its first use");
        table.overrides[key] = std::make_shared<const Recipe>(std::move(recipe));
    }

    QString m_name;
    AutoDispose m_autoDispose;
    MemberRecipe m_memberRecipe;
};

// A Provider<T> recipe from a build function (Ref&) or from a value.
template <typename T, typename With> std::function<std::shared_ptr<T>(Ref &)> valueRecipe(With &&with)
{
    if constexpr (std::is_invocable_v<std::decay_t<With> &, Ref &>) {
        return [build = std::forward<With>(with)](Ref &ref) mutable { return toShared<T>(build(ref)); };
    } else {
        auto value = toShared<T>(std::forward<With>(with));
        return [value](Ref &) { return value; };
    }
}

template <typename N, typename With> std::function<std::shared_ptr<N>()> notifierFactory(With &&factory)
{
    return [factory = std::forward<With>(factory)]() mutable { return std::shared_ptr<N>(factory()); };
}

template <typename T, typename With> typename StateController<T>::Initial stateInitial(With &&with)
{
    if constexpr (std::is_invocable_v<std::decay_t<With> &, Ref &>) {
        return [build = std::forward<With>(with)](Ref &ref) mutable { return T(build(ref)); };
    } else {
        return [value = T(std::forward<With>(with))](Ref &) { return value; };
    }
}

template <typename T>
typename NotifierElement<StateController<T>>::Recipe stateRecipe(typename StateController<T>::Initial initial)
{
    return {[initial] { return std::make_shared<StateController<T>>(initial); },
            [](StateController<T> &n, Ref &ref) { return n.build(ref); }};
}

template <typename T, typename With> typename FutureController<T>::Build futureBuild(With &&with)
{
    if constexpr (std::is_invocable_v<std::decay_t<With> &, Ref>) {
        return typename FutureController<T>::Build(std::forward<With>(with));
    } else {
        return [value = T(std::forward<With>(with))](Ref) { return readyTask<T>(value); };
    }
}

template <typename T>
typename NotifierElement<FutureController<T>>::Recipe futureRecipe(typename FutureController<T>::Build build)
{
    return {[build] { return std::make_shared<FutureController<T>>(build); },
            [](FutureController<T> &n, Ref &ref) { return n.build(ref); }};
}

} // namespace detail

// ---- the providers features declare ----

// A value built from other providers, held as shared_ptr<T>. The build may
// return a shared_ptr<T> (or unique_ptr) or a T. Override with a value or a build.
template <typename T> class Provider : public detail::PlainProvider<detail::ValueElement<T>> {
public:
    template <typename F>
    requires std::invocable<F &, Ref &> Provider(QString name, F build, AutoDispose autoDispose = AutoDispose::No)
        : detail::PlainProvider<detail::ValueElement<T>>(std::move(name), detail::valueRecipe<T>(std::move(build)),
                                                         autoDispose)
    {}
    template <typename With> void overrideIn(ProviderContainer &container, With &&with) const
    {
        this->overrideRecipe(container, detail::valueRecipe<T>(std::forward<With>(with)));
    }
};

// Provider<T> values keyed by an argument: build(Ref &, const Key &).
template <typename T, typename Key>
class ProviderFamily : public detail::FamilyBase<ProviderFamily<T, Key>, detail::ValueElement<T>, Key> {
    using Base = detail::FamilyBase<ProviderFamily<T, Key>, detail::ValueElement<T>, Key>;

public:
    template <typename F>
    requires std::invocable<F &, Ref &, const Key &> ProviderFamily(QString name, F build,
                                                                    AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), memberRecipes(std::move(build)), autoDispose)
    {}
    // Every member: a build(Ref &, const Key &).
    template <typename F> void overrideIn(ProviderContainer &container, F build) const
    {
        this->overrideFamily(container, memberRecipes(std::move(build)));
    }
    // One member: a value or a build(Ref &).
    template <typename With> void overrideMemberIn(ProviderContainer &container, const Key &key, With &&with) const
    {
        this->overrideMember(container, key, detail::valueRecipe<T>(std::forward<With>(with)));
    }

private:
    template <typename F> static typename Base::MemberRecipe memberRecipes(F build)
    {
        return [build](const Key &key) {
            return
                typename Base::Recipe([build, key](Ref &ref) mutable { return detail::toShared<T>(build(ref, key)); });
        };
    }
};

// A value that can be set through its controller: container.notifier(p)->set(v).
template <typename T> class StateProvider : public detail::PlainProvider<detail::NotifierElement<StateController<T>>> {
    using Base = detail::PlainProvider<detail::NotifierElement<StateController<T>>>;

public:
    StateProvider(QString name, T initial, AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), detail::stateRecipe<T>(detail::stateInitial<T>(std::move(initial))), autoDispose)
    {}
    template <typename F>
    requires std::invocable<F &, Ref &> StateProvider(QString name, F initial,
                                                      AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), detail::stateRecipe<T>(detail::stateInitial<T>(std::move(initial))), autoDispose)
    {}
    // An initial value or an initial build(Ref &).
    template <typename With> void overrideIn(ProviderContainer &container, With &&with) const
    {
        this->overrideRecipe(container, detail::stateRecipe<T>(detail::stateInitial<T>(std::forward<With>(with))));
    }
};

// Settable values keyed by an argument: initial(Ref &, const Key &).
template <typename T, typename Key>
class StateProviderFamily
    : public detail::FamilyBase<StateProviderFamily<T, Key>, detail::NotifierElement<StateController<T>>, Key> {
    using Base = detail::FamilyBase<StateProviderFamily<T, Key>, detail::NotifierElement<StateController<T>>, Key>;

public:
    template <typename F>
    requires std::invocable<F &, Ref &, const Key &> StateProviderFamily(QString name, F initial,
                                                                         AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), memberRecipes(std::move(initial)), autoDispose)
    {}
    template <typename F> void overrideIn(ProviderContainer &container, F initial) const
    {
        this->overrideFamily(container, memberRecipes(std::move(initial)));
    }
    template <typename With> void overrideMemberIn(ProviderContainer &container, const Key &key, With &&with) const
    {
        this->overrideMember(container, key, detail::stateRecipe<T>(detail::stateInitial<T>(std::forward<With>(with))));
    }

private:
    template <typename F> static typename Base::MemberRecipe memberRecipes(F initial)
    {
        return [initial](const Key &key) {
            return detail::stateRecipe<T>([initial, key](Ref &ref) mutable { return T(initial(ref, key)); });
        };
    }
};

// A value built asynchronously: build(Ref ref) -> QCoro::Task<T>; watchers see an AsyncValue<T>.
template <typename T>
class FutureProvider : public detail::PlainProvider<detail::NotifierElement<FutureController<T>>> {
    using Base = detail::PlainProvider<detail::NotifierElement<FutureController<T>>>;

public:
    template <typename F>
    requires std::invocable<F &, Ref> FutureProvider(QString name, F build, AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), detail::futureRecipe<T>(detail::futureBuild<T>(std::move(build))), autoDispose)
    {}
    // A value (ready at once) or a build(Ref).
    template <typename With> void overrideIn(ProviderContainer &container, With &&with) const
    {
        this->overrideRecipe(container, detail::futureRecipe<T>(detail::futureBuild<T>(std::forward<With>(with))));
    }
};

// Asynchronous values keyed by an argument: build(Ref ref, Key key) -> QCoro::Task<T>.
template <typename T, typename Key>
class FutureProviderFamily
    : public detail::FamilyBase<FutureProviderFamily<T, Key>, detail::NotifierElement<FutureController<T>>, Key> {
    using Base = detail::FamilyBase<FutureProviderFamily<T, Key>, detail::NotifierElement<FutureController<T>>, Key>;

public:
    template <typename F>
    requires std::invocable<F &, Ref, Key> FutureProviderFamily(QString name, F build,
                                                                AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), memberRecipes(std::move(build)), autoDispose)
    {}
    template <typename F> void overrideIn(ProviderContainer &container, F build) const
    {
        this->overrideFamily(container, memberRecipes(std::move(build)));
    }
    template <typename With> void overrideMemberIn(ProviderContainer &container, const Key &key, With &&with) const
    {
        this->overrideMember(container, key, detail::futureRecipe<T>(detail::futureBuild<T>(std::forward<With>(with))));
    }

private:
    // The key is bound by a plain (non-coroutine) wrapper, so no coroutine
    // frame ever refers to a lambda's captures.
    template <typename F> static typename Base::MemberRecipe memberRecipes(F build)
    {
        return [build](const Key &key) {
            return detail::futureRecipe<T>([build, key](Ref ref) mutable { return build(std::move(ref), key); });
        };
    }
};

// A controller (Notifier<State> or AsyncNotifier<T>) without a key. The
// controller is default-constructed; override with a factory of a subclass:
//   container.override(orvaneListProvider, [] { return std::make_unique<FakeOrvaneList>(); });
template <typename N> class NotifierProvider : public detail::PlainProvider<detail::NotifierElement<N>> {
    using Base = detail::PlainProvider<detail::NotifierElement<N>>;

public:
    explicit NotifierProvider(QString name, AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), recipe([] { return std::make_shared<N>(); }), autoDispose)
    {}
    template <typename F> void overrideIn(ProviderContainer &container, F factory) const
    {
        this->overrideRecipe(container, recipe(detail::notifierFactory<N>(std::move(factory))));
    }

private:
    static typename Base::Recipe recipe(std::function<std::shared_ptr<N>()> create)
    {
        return {std::move(create), [](N &n, Ref &ref) { return n.build(ref); }};
    }
};
template <typename N> using AsyncNotifierProvider = NotifierProvider<N>;

// Controllers keyed by an argument; N's build takes the key after the Ref.
template <typename N, typename Key>
class NotifierFamily : public detail::FamilyBase<NotifierFamily<N, Key>, detail::NotifierElement<N>, Key> {
    using Base = detail::FamilyBase<NotifierFamily<N, Key>, detail::NotifierElement<N>, Key>;
    static_assert(
        requires(N & n, Ref &ref, const Key &key) { n.build(ref, key); },
        "a family's controller builds from (Ref, Key): derive from Notifier<State, Key> or AsyncNotifier<T, Key>");

public:
    explicit NotifierFamily(QString name, AutoDispose autoDispose = AutoDispose::No)
        : Base(std::move(name), memberRecipes([] { return std::make_shared<N>(); }), autoDispose)
    {}
    // Every member: a factory of a subclass.
    template <typename F> void overrideIn(ProviderContainer &container, F factory) const
    {
        this->overrideFamily(container, memberRecipes(detail::notifierFactory<N>(std::move(factory))));
    }
    // One member: a factory of a subclass.
    template <typename F> void overrideMemberIn(ProviderContainer &container, const Key &key, F factory) const
    {
        this->overrideMember(container, key, memberRecipes(detail::notifierFactory<N>(std::move(factory)))(key));
    }

private:
    static typename Base::MemberRecipe memberRecipes(std::function<std::shared_ptr<N>()> create)
    {
        return [create](const Key &key) {
            return typename Base::Recipe{create, [key](N &n, Ref &ref) { return n.build(ref, key); }};
        };
    }
};
template <typename N, typename Key> using AsyncNotifierFamily = NotifierFamily<N, Key>;

} // namespace orvane
