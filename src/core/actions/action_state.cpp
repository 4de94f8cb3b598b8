#include "core/actions/action_state.h"

#include "core/errors/error_messages.h"
#include "core/errors/network_failure.h"

#include <QDebug>

namespace orvane {
namespace {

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

void ActionState::begin()
{
    m_busy = true;
    m_error.clear();
    emit changed();
}

void ActionState::succeed()
{
    m_busy = false;
    m_error.clear();
    emit changed();
    emit succeeded();
}

void ActionState::fail(const QString &message)
{
    m_busy = false;
    m_error = message;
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

QCoro::Task<> driveAction(QPointer<ActionState> state, QCoro::Task<> body, bool toast)
{
    std::exception_ptr failure;
    try {
        co_await body;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (state) {
            failAction(*state, failure, toast);
        } else {
            // The page and its controller are gone: nobody to tell but the log.
            qWarning().noquote() << "action failed after its page closed:" << NetworkFailure::describe(failure);
        }
        co_return;
    }
    if (state)
        state->succeed();
}

} // namespace detail
} // namespace orvane
