/*
 * Publishes the session manager's sessions as the controller's state, starting with the restored
 * one, and derives the signed-in flag and user id from that state.
 */
#include "core/auth/auth_controller.h"

#include "core/auth/auth_providers.h"

#include <QPointer>

namespace orvane {

QCoro::Task<std::optional<AuthSession>> AuthController::build(Ref ref)
{
    const std::shared_ptr<SessionManager> manager = ref.watch(sessionManagerProvider);
    const QPointer<AuthController> self(this);
    // Subscribed before the restore starts, so a session published while it is suspended is not
    // missed.
    const int token = manager->changes().subscribe([self](const std::optional<AuthSession> &session) {
        if (self)
            self->setData(session);
    });
    // A weak pointer keeps the dispose callback from prolonging the manager's life.
    const std::weak_ptr<SessionManager> weak = manager;
    ref.onDispose([weak, token] {
        if (const auto m = weak.lock())
            m->changes().unsubscribe(token);
    });
    auto restoring = manager->restore();
    const std::optional<AuthSession> session = co_await restoring;
    co_return session;
}

bool AuthController::signedIn() const
{
    const auto *value = state().valueOrNull();
    return value && value->has_value();
}

QString AuthController::userId() const
{
    const auto *value = state().valueOrNull();
    return value && *value ? (*value)->user.id : QString();
}

} // namespace orvane
