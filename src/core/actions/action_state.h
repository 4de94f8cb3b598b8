#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

namespace orvane {

// Where failures of page actions are reported: the widget kit installs the
// error toast here at start-up; without a sink they are only logged.
class ActionFeedback {
public:
    using Sink = std::function<void(const std::exception_ptr &)>;
    static void setErrorSink(Sink sink);
    static void reportError(const std::exception_ptr &error);
    // The sentence a page shows for a failure: an ApiException's user message,
    // a known client failure's message, or the generic failure text.
    static QString userMessage(const std::exception_ptr &error);
};

// The state of one controller action as QML sees it:
//   enabled: !handle.controller.adding.busy
//   Text { text: handle.controller.adding.error; textFormat: Text.PlainText }
// A controller keeps one per action as a member and exposes it as a CONSTANT
// FINAL property; its actions start through runAction below.
class ActionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("an action's state belongs to its controller")
    Q_PROPERTY(bool busy READ busy NOTIFY changed FINAL)
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)

public:
    explicit ActionState(QObject *parent = nullptr) : QObject(parent) {}

    bool busy() const { return m_busy; }
    // The last run's failure as a page shows it; empty after a success.
    QString error() const { return m_error; }

    // For runAction.
    void begin();
    void succeed();
    void fail(const QString &message);

signals:
    void changed();
    void succeeded();
    void failed(const QString &message);

private:
    bool m_busy = false;
    QString m_error;
};

namespace detail {
// Drives one action to its end as a top-level task: nothing escapes to the
// event loop; the outcome lands on the state while it lives.
QCoro::Task<> driveAction(QPointer<ActionState> state, QCoro::Task<> body, bool toast);
void failAction(ActionState &state, const std::exception_ptr &error, bool toast);
} // namespace detail

// Whether a failure goes to the error toast as well as to the state's error.
enum class ActionToast { Yes, No };

namespace detail {
template <typename C, typename... Params, typename... Args>
bool startAction(ActionToast toast, ActionState &state, C *owner, QCoro::Task<> (C::*body)(Params...), Args &&...args)
{
    if (state.busy())
        return false;
    state.begin();
    QCoro::Task<> task;
    try {
        task = (owner->*body)(Params(std::forward<Args>(args))...);
    } catch (...) {
        failAction(state, std::current_exception(), toast == ActionToast::Yes);
        return true;
    }
    driveAction(QPointer<ActionState>(&state), std::move(task), toast == ActionToast::Yes);
    return true;
}
} // namespace detail

// Starts `(owner->*body)(args...)`, a member coroutine of the controller, as
// the action tracked by `state`. Refuses (returns false) while the action is
// busy, so a double click runs it once. A failure becomes the state's error
// text and an error toast, and is logged. The body takes its arguments by
// value and re-checks its controller (a QPointer or mounted()) after every
// co_await, as every member coroutine does.
//
//   Q_INVOKABLE bool add(const QString &title) { return runAction(m_adding, this, &NotesController::addNote, title); }
//   QCoro::Task<> addNote(QString title);
template <typename C, typename... Params, typename... Args>
bool runAction(ActionState &state, C *owner, QCoro::Task<> (C::*body)(Params...), Args &&...args)
{
    return detail::startAction(ActionToast::Yes, state, owner, body, std::forward<Args>(args)...);
}

// The same for an action whose page shows the failure itself (a form's error
// line): the state's error only, no toast.
template <typename C, typename... Params, typename... Args>
bool runQuietAction(ActionState &state, C *owner, QCoro::Task<> (C::*body)(Params...), Args &&...args)
{
    return detail::startAction(ActionToast::No, state, owner, body, std::forward<Args>(args)...);
}

} // namespace orvane
