#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

namespace orvane {

// Where failures of page actions are reported: the widget kit installs the
// error toast here at start-up; without a sink they are only logged.
class ActionFeedback {
public:
    using Sink = std::function<void(const std::exception_ptr &)>;
    static void setErrorSink(Sink sink);
    static void reportError(const std::exception_ptr &error);
    // Keeps the failure's own type, so that the toast reads its code.
    template <typename E> static void reportException(const E &error) { reportError(std::make_exception_ptr(error)); }
    // The sentence a page shows for a failure: an ApiException's user message,
    // a known client failure's message, or the generic failure text.
    static QString userMessage(const std::exception_ptr &error);
};

// The state of one controller action as QML sees it:
//   enabled: !controller.adding.busy
//   Text { text: controller.adding.error; textFormat: Text.PlainText }
// A controller keeps one per action as a member and exposes it as a CONSTANT
// FINAL property; its actions start through runAction below.
//
// An Exclusive action (the default) refuses to start while it runs, so a
// double click runs it once. A Counted action (one per list of rows: remove
// this row, star that one) lets runs overlap; it is busy while any is in flight.
class ActionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an action's state belongs to its controller")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    Q_PROPERTY(int running READ running NOTIFY busyChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged FINAL)

public:
    enum class Mode { Exclusive, Counted };
    Q_ENUM(Mode)

    explicit ActionState(QObject *parent = nullptr) : QObject(parent) {}
    explicit ActionState(Mode mode, QObject *parent = nullptr) : QObject(parent), m_mode(mode) {}

    Mode mode() const { return m_mode; }
    bool busy() const { return m_running > 0; }
    // How many runs are in flight (at most one for an Exclusive action).
    int running() const { return m_running; }
    // The last run's failure as a page shows it; empty after a success.
    QString error() const { return m_error; }
    // What the last success has to say ("已保存"), if anything; cleared when a run begins.
    QString note() const { return m_note; }

    // The note every success of this action leaves (empty: none).
    void setSuccessNote(QString text) { m_successNote = std::move(text); }
    // A note for this run, from its body or its result callback; it wins
    // over the success note.
    void setNote(const QString &text);

    // Whether a run may start now.
    bool canBegin() const { return m_mode == Mode::Counted || m_running == 0; }

    // For runAction.
    void begin();
    void succeed();
    void fail(const QString &message);

signals:
    void busyChanged();
    void errorChanged();
    void noteChanged();
    // Any of the above changed (for C++ watchers; QML binds to the signals per concern).
    void changed();
    // One run ended.
    void succeeded();
    void failed(const QString &message);

private:
    void setError(const QString &message);

    Mode m_mode = Mode::Exclusive;
    int m_running = 0;
    QString m_error;
    QString m_note;
    QString m_successNote;
    bool m_noteSetThisRun = false;
};

// Whether a failure goes to the error toast as well as to the state's error.
enum class ActionToast { Yes, No };

namespace detail {

void failAction(ActionState &state, const std::exception_ptr &error, bool toast);
// The end of one run: success, or the failure on the state (and the toast);
// only the log once the state is gone.
void settleAction(const QPointer<ActionState> &state, const std::exception_ptr &failure, bool toast);

// Where a run's result goes: `(owner->*method)(result)`, while the owner lives
// (and, for a controller, is still its provider's value).
template <typename C, typename M> struct ResultTarget {
    QPointer<C> owner;
    M method;

    bool alive() const
    {
        if (!owner)
            return false;
        if constexpr (requires(const C &c) { c.mounted(); })
            return owner->mounted();
        return true;
    }
    template <typename... V> void operator()(V &&...value) const
    {
        if (alive())
            (owner.data()->*method)(std::forward<V>(value)...);
    }
};

// No result callback.
struct NoTarget {
    template <typename... V> void operator()(V &&...) const {}
};

// Drives one run to its end as a top-level task: nothing escapes to the
// event loop; the result reaches its target, the outcome lands on the state
// while it lives.
template <typename T, typename Target>
QCoro::Task<> driveAction(QPointer<ActionState> state, QCoro::Task<T> body, Target target, bool toast)
{
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await body;
            target();
        } else {
            T value = co_await body;
            target(std::move(value));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    settleAction(state, failure, toast);
}

template <typename C, typename T, typename Target, typename... Params, typename... Args>
bool startAction(ActionToast toast, ActionState &state, C *owner, QCoro::Task<T> (C::*body)(Params...), Target target,
                 Args &&...args)
{
    if (!state.canBegin())
        return false;
    state.begin();
    QCoro::Task<T> task;
    try {
        task = (owner->*body)(Params(std::forward<Args>(args))...);
    } catch (...) {
        failAction(state, std::current_exception(), toast == ActionToast::Yes);
        return true;
    }
    // The driver catches everything, so nobody needs to await it.
    driveAction(QPointer<ActionState>(&state), std::move(task), std::move(target), // NOLINT(discarded-task)
                toast == ActionToast::Yes);
    return true;
}

template <typename T, typename R>
concept ResultFor = (std::is_void_v<T> && std::is_void_v<R>) || (!std::is_void_v<T> && std::constructible_from<R, T>);

} // namespace detail

// Starts `(owner->*body)(args...)`, a member coroutine of the controller, as
// a run of the action tracked by `state`. An Exclusive action refuses
// (returns false) while it runs. A failure becomes the state's error text and
// an error toast, and is logged; a success leaves the state's note. The body
// takes its arguments by value and re-checks its controller (a QPointer or
// mounted()) after every co_await, as every member coroutine does.
//
//   Q_INVOKABLE bool add(const QString &title) { return runAction(m_adding, this, &NotesController::addNote, title); }
//   QCoro::Task<> addNote(QString title);
template <typename C, typename T, typename... Params, typename... Args>
bool runAction(ActionState &state, C *owner, QCoro::Task<T> (C::*body)(Params...),
               Args &&...args) requires(sizeof...(Params) == sizeof...(Args))
{
    return detail::startAction(ActionToast::Yes, state, owner, body, detail::NoTarget{}, std::forward<Args>(args)...);
}

// The same with the body's result handed to `(owner->*onResult)(result)`
// (for a Task<>: `(owner->*onResult)()`) before the state reports success;
// not called once the owner is gone or, for a controller, replaced.
//
//   runAction(m_saving, this, &C::save, &C::onSaved, draft);
//   QCoro::Task<Saved> save(Draft draft);
//   void onSaved(Saved saved);
template <typename C, typename T, typename R, typename... Params, typename... Args>
bool runAction(ActionState &state, C *owner, QCoro::Task<T> (C::*body)(Params...), void (C::*onResult)(R),
               Args &&...args) requires(sizeof...(Params) == sizeof...(Args) && detail::ResultFor<T, R>)
{
    return detail::startAction(ActionToast::Yes, state, owner, body,
                               detail::ResultTarget<C, void (C::*)(R)>{QPointer<C>(owner), onResult},
                               std::forward<Args>(args)...);
}
template <typename C, typename T, typename... Params, typename... Args>
bool runAction(ActionState &state, C *owner, QCoro::Task<T> (C::*body)(Params...), void (C::*onResult)(),
               Args &&...args) requires(sizeof...(Params) == sizeof...(Args) && std::is_void_v<T>)
{
    return detail::startAction(ActionToast::Yes, state, owner, body,
                               detail::ResultTarget<C, void (C::*)()>{QPointer<C>(owner), onResult},
                               std::forward<Args>(args)...);
}

// The same for an action whose page shows the failure itself (a form's error
// line): the state's error only, no toast.
template <typename C, typename T, typename... Params, typename... Args>
bool runQuietAction(ActionState &state, C *owner, QCoro::Task<T> (C::*body)(Params...),
                    Args &&...args) requires(sizeof...(Params) == sizeof...(Args))
{
    return detail::startAction(ActionToast::No, state, owner, body, detail::NoTarget{}, std::forward<Args>(args)...);
}
template <typename C, typename T, typename R, typename... Params, typename... Args>
bool runQuietAction(ActionState &state, C *owner, QCoro::Task<T> (C::*body)(Params...), void (C::*onResult)(R),
                    Args &&...args) requires(sizeof...(Params) == sizeof...(Args) && detail::ResultFor<T, R>)
{
    return detail::startAction(ActionToast::No, state, owner, body,
                               detail::ResultTarget<C, void (C::*)(R)>{QPointer<C>(owner), onResult},
                               std::forward<Args>(args)...);
}
template <typename C, typename T, typename... Params, typename... Args>
bool runQuietAction(ActionState &state, C *owner, QCoro::Task<T> (C::*body)(Params...), void (C::*onResult)(),
                    Args &&...args) requires(sizeof...(Params) == sizeof...(Args) && std::is_void_v<T>)
{
    return detail::startAction(ActionToast::No, state, owner, body,
                               detail::ResultTarget<C, void (C::*)()>{QPointer<C>(owner), onResult},
                               std::forward<Args>(args)...);
}

// What becomes of a detached task's failure besides the log.
enum class DetachedFailure {
    LogOnly, // nobody is told (a background refresh, a best-effort write)
    Report,  // the error toast too (ActionFeedback), while the guard lives
};

namespace detail {
QCoro::Task<> superviseDetached(QPointer<QObject> guard, QCoro::Task<> task, QByteArray what, DetachedFailure failure);
template <typename T> QCoro::Task<> discardResult(QCoro::Task<T> task)
{
    co_await task;
}
} // namespace detail

// The one way to start a task that nobody awaits (a refresh from a signal,
// a fire-and-forget write). Everything it throws is caught and logged under
// `what` (a literal, e.g. "refresh members"); nothing reaches the event loop
// and, unless asked for, the user. `guard` is the object the task works for:
// a failure after it is gone is only logged. The task re-checks its own
// object after every co_await as usual; the guard does not stop it.
//
//   spawnDetached(this, refreshMembers(orvaneId), "refresh members");
void spawnDetached(QObject *guard, QCoro::Task<> task, const char *what,
                   DetachedFailure failure = DetachedFailure::LogOnly);
template <typename T>
void spawnDetached(QObject *guard, QCoro::Task<T> task, const char *what,
                   DetachedFailure failure = DetachedFailure::LogOnly) requires(!std::is_void_v<T>)
{
    spawnDetached(guard, detail::discardResult(std::move(task)), what, failure);
}

} // namespace orvane
