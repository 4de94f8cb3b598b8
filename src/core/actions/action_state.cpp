/*
 * Tracks the runs of an action and routes their failures. begin() counts a run in and clears the
 * last outcome; succeed() or fail() counts it out, updates note or error, and then signals.
 * settleAction picks between the two from the caught exception, or only logs when the state is
 * gone. Detached tasks have no state: their supervisor catches and logs what they throw, and may
 * pass it to the shared error sink.
 */
#include "core/actions/action_state.h"

#include "core/errors/error_messages.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"

#include <QDebug>

namespace orvane {
namespace {

// A function-local static is built on first use, so installing a sink does not depend on the
// initialization order of other statics.
ActionFeedback::Sink &sink()
{
    static ActionFeedback::Sink installed;
    return installed;
}

} // namespace

void ActionFeedback::setErrorSink(Sink next)
{
    sink() = std::move(next);
}

void ActionFeedback::reportError(const std::exception_ptr &error)
{
    if (!error || !sink())
        return;
    // An exception from the sink stops here, so reporting one failure does not raise another in
    // the caller.
    try {
        sink()(error);
    } catch (...) {
        qWarning().noquote() << "action error sink failed:" << NetworkFailure::describe(std::current_exception());
    }
}

QString ActionFeedback::userMessage(const std::exception_ptr &error)
{
    if (!error)
        return {};
    // An ApiException comes back as it is; known client failures as their codes.
    if (auto known = NetworkFailure::classifyKnownClientError(error))
        return known->userMessage();
    return ErrorMessages::messageFor(QStringLiteral("INTERNAL_ERROR"));
}

void ActionState::setNote(const QString &text)
{
    // Set even when the text is unchanged, so that succeed() does not replace this run's note with
    // the success note.
    m_noteSetThisRun = true;
    if (m_note == text)
        return;
    m_note = text;
    emit noteChanged();
    emit changed();
}

void ActionState::setError(const QString &message)
{
    if (m_error == message)
        return;
    m_error = message;
    emit errorChanged();
}

void ActionState::begin()
{
    const bool wasBusy = busy();
    const bool hadNote = !m_note.isEmpty();
    const bool hadError = !m_error.isEmpty();
    ++m_running;
    m_noteSetThisRun = false;
    // Cleared directly, since setNote() would mark the new run as having set its own note.
    m_note.clear();
    setError(QString());
    emit busyChanged();
    if (hadNote)
        emit noteChanged();
    if (wasBusy != busy() || hadNote || hadError)
        emit changed();
}

void ActionState::succeed()
{
    // An end without a matching begin is ignored, which keeps the count from going negative.
    if (m_running == 0)
        return;
    const QString before = m_note;
    --m_running;
    if (!m_noteSetThisRun && !m_successNote.isEmpty())
        m_note = m_successNote;
    setError(QString());
    emit busyChanged();
    if (m_note != before)
        emit noteChanged();
    emit changed();
    emit succeeded();
}

void ActionState::fail(const QString &message)
{
    if (m_running == 0)
        return;
    // Counted out before any signal, so a listener already sees the new busy value and can start
    // the next run.
    --m_running;
    setError(message);
    emit busyChanged();
    emit changed();
    emit failed(message);
}

namespace detail {

void failAction(ActionState &state, const std::exception_ptr &error, bool toast)
{
    qWarning().noquote() << "action failed:" << NetworkFailure::describe(error);
    state.fail(ActionFeedback::userMessage(error));
    if (toast)
        ActionFeedback::reportError(error);
}

void settleAction(const QPointer<ActionState> &state, const std::exception_ptr &failure, bool toast)
{
    if (!state) {
        // The page and its controller are gone: nobody to tell but the log.
        if (failure)
            qWarning().noquote() << "action failed after its page closed:" << NetworkFailure::describe(failure);
        return;
    }
    if (failure)
        failAction(*state, failure, toast);
    else
        state->succeed();
}

QCoro::Task<> superviseDetached(QPointer<QObject> guard, QCoro::Task<> task, QByteArray what, DetachedFailure failure)
{
    // Remembers whether there was a guard at the start. A task started without one also has a null
    // guard here, but its owner is not gone and its failure can still be reported.
    const bool guarded = !guard.isNull();
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    const bool gone = guarded && !guard;
    QString detail = QString::fromUtf8(what) + QStringLiteral(": ") + NetworkFailure::describe(error);
    if (gone)
        detail += QStringLiteral(" (after its owner closed)");
    AppLogger::instance().error(QStringLiteral("未捕获的异步错误"), detail);
    if (failure == DetachedFailure::Report && !gone)
        ActionFeedback::reportError(error);
}

} // namespace detail

void spawnDetached(QObject *guard, QCoro::Task<> task, const char *what, DetachedFailure failure)
{
    // The supervisor catches everything, so nobody needs to await it.
    detail::superviseDetached(QPointer<QObject>(guard), std::move(task), // NOLINT(discarded-task)
                              QByteArray(what ? what : "unnamed task"), failure);
}

} // namespace orvane
