#pragma once

#include "core/providers/async_value.h"
#include "core/providers/ref.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <qcoro/qcorotask.h>

// A controller that QML sees names its base through these macros:
//
//   class TaskDetailController : public ORVANE_ASYNC_NOTIFIER(TaskSnapshot, QString) { Q_OBJECT ... };
//
// moc cannot read templates, so for moc the base is the non-template QObject
// face (AsyncNotifierObject or NotifierObject), which is exactly the
// meta-object the template adds nothing to; QML's type tools then know that
// the controller has `loading`, `hasValue`, `error` and `changed`.
#ifdef Q_MOC_RUN
#define ORVANE_ASYNC_NOTIFIER(...) orvane::AsyncNotifierObject
#define ORVANE_NOTIFIER(...) orvane::NotifierObject
#else
#define ORVANE_ASYNC_NOTIFIER(...) orvane::AsyncNotifier<__VA_ARGS__>
#define ORVANE_NOTIFIER(...) orvane::Notifier<__VA_ARGS__>
#endif

namespace orvane {

namespace detail {
template <typename N> class NotifierElement;
template <typename N, typename T>
QCoro::Task<> runAsyncBuild(std::shared_ptr<N> notifier, QCoro::Task<T> build, quint64 generation);
} // namespace detail

// The QObject side of every controller: QML binds to its properties and
// reacts to changed(). The instance stays while its provider is refreshed
// (an invalidation reloads it in place, keeping its data while it loads); a
// change of what its build watches (another user, another key's inputs)
// replaces it, and the old one (with its timers and members) goes first.
class NotifierObject : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    ~NotifierObject() override = default;

    // True while this instance is its provider's current value. Action
    // coroutines check it (through a QPointer) after every co_await.
    bool mounted() const { return m_ref.mounted(); }

signals:
    // The state changed.
    void changed();

protected:
    NotifierObject() = default;

    // The Ref of the build that made this instance (dead once it is replaced).
    const Ref &ref() const { return m_ref; }
    // Tells watchers and QML that the state changed.
    void announce();

private:
    template <typename> friend class detail::NotifierElement;
    void attach(Ref ref) { m_ref = std::move(ref); }

    Ref m_ref;
};

// A controller that owns synchronous state. Args is the family key, if any:
//   class ThemeStyleController : public Notifier<ThemeStyle> { ... ThemeStyle build(Ref &ref) override; };
template <typename State, typename... Args> class Notifier : public NotifierObject {
public:
    using StateType = State;

    virtual State build(Ref &ref, Args... args) = 0;

    const State &state() const
    {
        if (!m_state)
            throw std::logic_error("notifier state read before its build returned");
        return *m_state;
    }

protected:
    // Publishes a new state; an equal one notifies nobody. Ignored once this
    // instance is no longer its provider's value.
    void setState(State next)
    {
        if (!mounted())
            return;
        if constexpr (std::equality_comparable<State>) {
            if (m_state && *m_state == next)
                return;
        }
        m_state = std::move(next);
        announce();
    }

private:
    template <typename> friend class detail::NotifierElement;

    std::optional<State> m_state;
};

// The QML face of asynchronous controllers: loading, error, hasValue.
class AsyncNotifierObject : public orvane::NotifierObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY hasValueChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)

public:
    virtual bool loading() const = 0;
    virtual bool hasValue() const = 0;
    // The last failure as a page shows it; empty when the last load did not fail.
    virtual QString error() const = 0;

signals:
    // Each only when its value changed; changed() follows every new state.
    void loadingChanged();
    void hasValueChanged();
    void errorChanged();

protected:
    AsyncNotifierObject() = default;
    // How a failure reads on a page; controllers map their error codes here.
    virtual QString describeError(const std::exception_ptr &error) const { return describeException(error); }

    // What loading, hasValue and error were before a new state.
    struct Face {
        bool loading;
        bool hasValue;
        QString error;
    };
    Face face() const { return {loading(), hasValue(), error()}; }
    // Tells watchers and QML about a new state: changed(), then the signal of
    // each of loading, hasValue and error that differs from `before`.
    void announceFrom(const Face &before);

private:
    template <typename> friend class detail::NotifierElement;
    // The signals of those of loading, hasValue and error that differ from `before`.
    void emitFaceChanges(const Face &before);
};

// A controller whose build is asynchronous; its state is an AsyncValue<T>.
// Args is the family key, if any:
//   class TaskDetailController : public AsyncNotifier<TaskSnapshot, QString> {
//       Q_OBJECT
//   public:
//       QCoro::Task<TaskSnapshot> build(Ref ref, QString taskId) override;
//   };
// The build's failure becomes the error state (keeping earlier data); an
// answer that arrives after the instance was replaced or disposed is dropped.
// The instance lives until its own build ends, so the build may use members
// after a co_await; other member coroutines guard `this` with a QPointer.
template <typename T, typename... Args> class AsyncNotifier : public AsyncNotifierObject {
    static_assert(!std::is_void_v<T>, "an asynchronous notifier needs a value type");

public:
    using StateType = AsyncValue<T>;
    using ValueType = T;

    virtual QCoro::Task<T> build(Ref ref, Args... args) = 0;

    const AsyncValue<T> &state() const { return m_state; }
    bool loading() const override { return m_state.isLoading(); }
    bool hasValue() const override { return m_state.hasValue(); }
    QString error() const override { return m_state.hasError() ? describeError(m_state.error()) : QString(); }

protected:
    // Publishes a new state (ignored once this instance is no longer current).
    void setState(AsyncValue<T> next)
    {
        if (!mounted() || next == m_state)
            return;
        const Face before = face();
        m_state = std::move(next);
        announceFrom(before);
    }
    void setData(T value) { setState(AsyncValue<T>::data(std::move(value))); }
    // Loading again, keeping the data on screen.
    void setLoading() { setState(m_state.toLoading()); }
    // Failed, keeping the data on screen.
    void setFailure(std::exception_ptr error) { setState(m_state.toError(std::move(error))); }

private:
    template <typename> friend class detail::NotifierElement;
    template <typename N, typename U>
    friend QCoro::Task<> detail::runAsyncBuild(std::shared_ptr<N>, QCoro::Task<U>, quint64);

    AsyncValue<T> m_state;
    quint64 m_buildGeneration = 0; // the build whose outcome counts
};

// The controller behind a StateProvider: a value that can be set.
template <typename T> class StateController final : public Notifier<T> {
public:
    using Initial = std::function<T(Ref &)>;

    explicit StateController(Initial initial) : m_initial(std::move(initial)) {}
    T build(Ref &ref) override { return m_initial(ref); }

    // An equal value changes nothing and rebuilds nobody.
    void set(T value) { this->setState(std::move(value)); }
    template <typename F> void update(F &&f) { this->setState(std::forward<F>(f)(this->state())); }

private:
    Initial m_initial;
};

// The controller behind a FutureProvider.
template <typename T> class FutureController final : public AsyncNotifier<T> {
public:
    using Build = std::function<QCoro::Task<T>(Ref)>;

    explicit FutureController(Build build) : m_build(std::move(build)) {}
    QCoro::Task<T> build(Ref ref) override { return m_build(std::move(ref)); }

private:
    Build m_build;
};

namespace detail {

// Drives one asynchronous build to its end and publishes the outcome, unless
// the notifier was replaced or disposed meanwhile. Holds the notifier so that
// the build may use its members after every co_await; nothing escapes.
template <typename N, typename T>
QCoro::Task<> runAsyncBuild(std::shared_ptr<N> notifier, QCoro::Task<T> build, quint64 generation)
{
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        T v = co_await build;
        value.emplace(std::move(v));
    } catch (...) {
        failure = std::current_exception();
    }
    // A reload in place started a newer build: this outcome is stale.
    if (notifier->m_buildGeneration != generation)
        co_return;
    if (value)
        notifier->setState(AsyncValue<T>::data(std::move(*value)));
    else
        notifier->setState(notifier->state().toError(failure));
}

} // namespace detail
} // namespace orvane
